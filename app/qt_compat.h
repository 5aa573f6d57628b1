#pragma once

class QObject;
class QString;

// The few places where Qt 6.4 (Debian 12) and Qt 6.8 (Debian 13) need different code. Each
// choice is made here, once, and says which version needs which branch.
namespace vq {

// Says text to a screen reader as an announcement from source, where the Qt the program was
// built with has them (6.8 on: AT-SPI's object:announcement, which Orca 48 says as it is, with
// no role word). Gives false where it has none (6.4): the caller then says it another way.
bool sendAnnouncement(QObject* source, const QString& text);

} // namespace vq
