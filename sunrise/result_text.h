#pragma once

#include "sunrise/cls_sunrise.h"

#include <optional>

#include <QLocale>
#include <QString>

// The texts of the sunrise window's result labels, in the user's regional format.
namespace vq {

// The locale's short date with the year in four digits: the picker reaches from 1601 to 9999,
// so two digits would not tell the century.
QString resultDateFormat(const QLocale& locale);

// The locale's long time, seconds included, without the time-zone name: the results are clock
// times of the zone the user typed, not of the machine's.
QString resultTimeFormat(const QLocale& locale);

// A Qt time format without its time-zone name ("t" to "tttt") and the blank, comma or brackets
// around it.
QString timeFormatWithoutZone(const QString& format);

// The date, a blank and the time; the date alone at exactly 00:00:00. No text for a value that
// is no writable date-time.
std::optional<QString> dateTimeText(double value, const QLocale& locale);

// As dateTimeText, or the words for a sun that neither rises nor sets on that day.
std::optional<QString> sunEventText(double value, PolarCase polarCase, const QLocale& locale);

} // namespace vq
