/*
 * Picks at build time whether announcements are sent or refused.
 */
#include "app/qt_compat.h"

#include <QAccessible>
#include <QtGlobal>

namespace vq {

bool sendAnnouncement(QObject* source, const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Sends nothing when no assistive technology is active, yet still returns true.
    if (QAccessible::isActive()) {
        QAccessibleAnnouncementEvent announcement(source, text);
        QAccessible::updateAccessibility(&announcement);
    }
    return true;
#else
    Q_UNUSED(source);
    Q_UNUSED(text);
    return false;
#endif
}

} // namespace vq
