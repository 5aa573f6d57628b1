#include "sunrise/result_text.h"

#include "app/date_time.h"

#include <QDate>
#include <QTime>

namespace vq {
namespace {

// One run of a pattern letter ("yy", "t") or one literal character of a Qt date or time format;
// quote marks and what they enclose are literal.
struct FormatPart
{
    QString text;
    bool pattern;
};

QList<FormatPart> splitFormat(const QString& format)
{
    QList<FormatPart> parts;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        const bool pattern = !quoted && c.isLetter();
        if (pattern) {
            while (end < format.size() && format[end] == c) {
                ++end;
            }
        } else if (c == u'\'') {
            quoted = !quoted;
        }
        parts.append({format.mid(i, end - i), pattern});
        i = end;
    }
    return parts;
}

bool isOneOf(const QString& literal, QStringView characters)
{
    return literal.size() == 1 && characters.contains(literal[0]);
}

} // namespace

QString resultDateFormat(const QLocale& locale)
{
    QString widened;
    for (const FormatPart& part : splitFormat(locale.dateFormat(QLocale::ShortFormat))) {
        widened += part.pattern && part.text == u"yy" ? QStringLiteral("yyyy") : part.text;
    }
    return widened;
}

QString resultTimeFormat(const QLocale& locale)
{
    return timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
}

QString timeFormatWithoutZone(const QString& format)
{
    QString kept;
    bool afterZone = false;
    for (const FormatPart& part : splitFormat(format)) {
        if (part.pattern && part.text.front() == u't') {
            // The blank, comma or bracket that led up to the zone name goes with it; locale
            // data may write the blank as a no-break space.
            while (!kept.isEmpty() &&
                   (kept.back().isSpace() || QStringView(u",([").contains(kept.back()))) {
                kept.chop(1);
            }
            afterZone = true;
            continue;
        }
        if (afterZone && !part.pattern &&
            (isOneOf(part.text, u")]") || (part.text.size() == 1 && part.text[0].isSpace()))) {
            continue;
        }
        if (afterZone && !kept.isEmpty()) {
            kept += u' '; // the name stood between two parts of the time
        }
        afterZone = false;
        kept += part.text;
    }
    return kept;
}

std::optional<QString> dateTimeText(double value, const QLocale& locale)
{
    const auto when = fromDateTimeValue(value);
    if (!when) {
        return std::nullopt;
    }
    QString text =
        locale.toString(QDate(when->year, when->month, when->day), resultDateFormat(locale));
    if (when->hour != 0 || when->minute != 0 || when->second != 0) {
        text += u' ';
        text += locale.toString(QTime(when->hour, when->minute, when->second),
                                resultTimeFormat(locale));
    }
    return text;
}

std::optional<QString> sunEventText(double value, PolarCase polarCase, const QLocale& locale)
{
    switch (polarCase) {
    case PolarCase::PolarDay:
        return QStringLiteral("Sun up all day (polar day)");
    case PolarCase::PolarNight:
        return QStringLiteral("Sun down all day (polar night)");
    case PolarCase::None:
        break;
    }
    return dateTimeText(value, locale);
}

} // namespace vq
