/*
 * Drives the sunrise calculator window through Qt Test as a user would, by typing, clicking,
 * tabbing and accessible actions. It checks the three result fields, the notice label, the
 * announcer, the window's layout and the time-format helpers. Before each test, init sets a US
 * English default locale and opens a fresh window. After each test, cleanup deletes that window
 * and all others and clears the Main and Sunrise factories, so every test starts from the window's
 * own defaults. Controls are found by object name through control and field, and results reads the
 * three result fields with every blank folded to a plain space.
 */
#include "app/accessibility.h"
#include "app/start.h"
#include "app/windows.h"
#include "sunrise/frm_sunrisecalc.h"
#include "sunrise/result_text.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

using vq::WindowKind;

namespace {

// Default locale for every test unless a row overrides it; the expected strings here use its
// month/day/year dates and 12-hour AM/PM times.
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
// Sunrise, noon and sunset for the window's defaults (latitude 30.05, longitude -31.25, zone -2,
// daylight saving on, 13 May 2006); comparing against them shows that nothing changed.
const QStringList kDefaultTimes = {"5/13/2006 6:02:49 AM", "5/13/2006 12:51:05 PM",
                                   "5/13/2006 7:39:43 PM"};

} // namespace

// QTest runs each private slot as a test, with init before it and cleanup after it; a slot ending
// in _data supplies the rows for the slot of the same name without that suffix.
class FrmSunrisecalcTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadsWithItsDefaultsInTheLocalesFormat_data();
    void loadsWithItsDefaultsInTheLocalesFormat();
    void typingInAFieldRecomputesAtOnce_data();
    void typingInAFieldRecomputesAtOnce();
    void aFieldWithoutANumberKeepsTheResults();
    void untakenFieldsAreShownAndNewTimesHeardOnce();
    void daylightSavingAndTheDayRecompute();
    void polarDayAndNightAreNamed_data();
    void polarDayAndNightAreNamed();
    void unrepresentableResultsKeepTheLabels_data();
    void unrepresentableResultsKeepTheLabels();
    void timeFormatsDropTheZoneNameAndItsPunctuation_data();
    void timeFormatsDropTheZoneNameAndItsPunctuation();
    void everyLocaleWritesFourDigitYearsAndNoZone();
    void controlsKeepTheirPlacesAndCaptionsFit();
    void closeUnloadsTheWindow_data();
    void closeUnloadsTheWindow();

private:
    // Looks up a child of the current window by object name and type; Q_ASSERT_X stops a build
    // with asserts when nothing matches, and a build without them returns the null as is.
    template <class T> T* control(const char* name) const
    {
        T* found = m_window->findChild<T*>(name);
        Q_ASSERT_X(found, "control", name);
        return found;
    }
    // The three result fields are QLineEdits too, so results reads them through this helper as
    // well.
    QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
    QStringList results() const;
    void openWindow();

    // QPointer becomes null once the window is deleted, which closeUnloadsTheWindow uses to see
    // that closing unloaded it; deleting a null QPointer does nothing, so init and cleanup may
    // always delete.
    QPointer<QWidget> m_window;
};

void FrmSunrisecalcTest::init()
{
    // The locale is set before the window is built, because the window's texts follow the default
    // locale it finds then; loadsWithItsDefaultsInTheLocalesFormat reopens the window after
    // changing it for the same reason.
    QLocale::setDefault(kUnitedStates);
    openWindow();
}

void FrmSunrisecalcTest::openWindow()
{
    // Drops the window from init, so a test that changed the locale gets exactly one window built
    // under it.
    delete m_window;
    m_window = new vq::frmSunrisecalc;
    m_window->show();
    m_window->activateWindow();
    // Key clicks and focus checks need the window active; a failed QVERIFY here returns from this
    // helper only, with the failure recorded.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void FrmSunrisecalcTest::cleanup()
{
    delete m_window;
    // Removing every window and both factories keeps anything a test opened through startProgram
    // from reaching the next test.
    vq::deleteWindows();
    vq::registerWindowFactory(WindowKind::Main, {});
    vq::registerWindowFactory(WindowKind::Sunrise, {});
}

// The locale's data decides the blank before "AM": a plain one in Qt 6.4, a narrow no-break
// space (U+202F) in Qt 6.8's. The tests compare the times the window chose, so any blank is one.
QStringList FrmSunrisecalcTest::results() const
{
    QStringList shown;
    for (const char* name : {"lblSunrise", "lblSunNoon", "lblSunset"}) {
        QString text = field(name)->text();
        // For example, sunrise written with a narrow no-break space before "AM" reads as "6:02:49
        // AM" here.
        for (QChar& c : text) {
            if (c.isSpace()) {
                c = u' ';
            }
        }
        shown << text;
    }
    return shown;
}

void FrmSunrisecalcTest::loadsWithItsDefaultsInTheLocalesFormat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QString>("pickerText");
    // The picker shows the date in the same format as the results, without a time.
    QTest::newRow("US English") << kUnitedStates << kDefaultTimes << "5/13/2006";
    // German writes day.month.year with 24-hour times, so sunset reads 19:39:43 where US English
    // reads 7:39:43 PM.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringList{"13.05.2006 06:02:49", "13.05.2006 12:51:05",
                                           "13.05.2006 19:39:43"}
                            << "13.05.2006";
}

void FrmSunrisecalcTest::loadsWithItsDefaultsInTheLocalesFormat()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, times);
    QFETCH(QString, pickerText);
    QLocale::setDefault(locale);
    openWindow();

    // These inputs are what kDefaultTimes were computed from.
    QCOMPARE(field("txtLatitude")->text(), "30.05");
    QCOMPARE(field("txtLongitude")->text(), "-31.25");
    QCOMPARE(field("txtTimeZone")->text(), "-2");
    QVERIFY(control<QCheckBox>("chkDaySavings")->isChecked());
    const auto* picker = control<QDateEdit>("dtpDay");
    QCOMPARE(picker->date(), QDate(2006, 5, 13));
    QCOMPARE(picker->text(), pickerText);
    QCOMPARE(picker->minimumDate(), QDate(1601, 1, 1));
    QCOMPARE(picker->maximumDate(), QDate(9999, 12, 31));
    QVERIFY(picker->calendarPopup());
    QCOMPARE(results(), times);
    // Focus starts in the latitude field.
    QCOMPARE(QApplication::focusWidget(), field("txtLatitude"));
}

// The text from position keep on is selected and typed over, key by key.
void FrmSunrisecalcTest::typingInAFieldRecomputesAtOnce_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QStringList>("times");
    // Letters are not a number, so the zone becomes 0, and every time moves two hours earlier than
    // at -2: 6:02:49 becomes 4:02:49.
    QTest::newRow("letters in the time zone turn into 0")
        << QByteArray("txtTimeZone") << 0 << "abc"
        << "0"
        << QStringList{"5/13/2006 4:02:49 AM", "5/13/2006 10:51:05 AM", "5/13/2006 5:39:43 PM"};
    QTest::newRow("time zone 3 is five hours earlier than -2")
        << QByteArray("txtTimeZone") << 0 << "3"
        << "3"
        << QStringList{"5/13/2006 1:02:49 AM", "5/13/2006 7:51:05 AM", "5/13/2006 2:39:43 PM"};
    // keep is 1, so the minus of "-2" stays and "5.5" replaces the 2, giving -5.5, which is 3.5
    // hours later than -2: 6:02:49 becomes 9:32:49.
    QTest::newRow("half-hour zone keeps its fraction")
        << QByteArray("txtTimeZone") << 1 << "5.5"
        << "-5.5"
        << QStringList{"5/13/2006 9:32:49 AM", "5/13/2006 4:21:05 PM", "5/13/2006 11:09:43 PM"};
    // Zone 10.8513889 is 12.8513889 hours, or 12:51:05, past -2, so noon lands on 00:00:00 and
    // shows as the date alone, while sunrise 6:02:49 − 12:51:05 falls at 5:11:44 PM the day
    // before.
    QTest::newRow("an event at midnight shows the date alone")
        << QByteArray("txtTimeZone") << 0 << "10.8513889"
        << "10.8513889" << QStringList{"5/12/2006 5:11:44 PM", "5/13/2006", "5/13/2006 6:48:38 AM"};
    // Latitude changes when the sun rises and sets, but noon stays 12:51:05.
    QTest::newRow("a southern latitude moves sunrise and sunset, not noon")
        << QByteArray("txtLatitude") << 0 << "-33.87"
        << "-33.87"
        << QStringList{"5/13/2006 7:38:08 AM", "5/13/2006 12:51:05 PM", "5/13/2006 6:03:44 PM"};
}

void FrmSunrisecalcTest::typingInAFieldRecomputesAtOnce()
{
    QFETCH(QByteArray, name);
    QFETCH(int, keep);
    QFETCH(QString, typed);
    QFETCH(QString, fieldText);
    QFETCH(QStringList, times);
    QLineEdit* edited = field(name.constData());
    edited->setFocus();
    // Selecting from keep to the end makes the first typed key replace that text; the following
    // keys append, and only the final text and times are compared.
    edited->setSelection(keep, static_cast<int>(edited->text().size()) - keep);
    QTest::keyClicks(edited, typed);
    QCOMPARE(edited->text(), fieldText);
    QCOMPARE(results(), times);
}

// While the latitude or longitude is no number nothing is computed, not even by "Calculate";
// a time zone that is no number, a lone minus sign included, becomes 0 at once.
void FrmSunrisecalcTest::aFieldWithoutANumberKeepsTheResults()
{
    // For each of latitude and longitude, the field is emptied; then toggling daylight saving,
    // clicking Calculate and typing a lone "-" must all leave the default times. Unticking back
    // and retyping the old number restores the original inputs, so kDefaultTimes hold again.
    for (const char* name : {"txtLatitude", "txtLongitude"}) {
        QLineEdit* place = field(name);
        const QString number = place->text();
        place->selectAll();
        QTest::keyClick(place, Qt::Key_Backspace);
        QTest::mouseClick(control<QCheckBox>("chkDaySavings"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdCalculate"), Qt::LeftButton);
        QCOMPARE(results(), kDefaultTimes);
        QTest::keyClicks(place, "-");
        QCOMPARE(place->text(), "-");
        QCOMPARE(results(), kDefaultTimes);
        QTest::keyClick(place, Qt::Key_Backspace);
        QTest::mouseClick(control<QCheckBox>("chkDaySavings"), Qt::LeftButton);
        QTest::keyClicks(place, number);
        QCOMPARE(results(), kDefaultTimes);
    }

    QLineEdit* zone = field("txtTimeZone");
    // Deleting the last character of "-2" leaves a lone "-", which turns into 0, giving the same
    // times as zone 0 in typingInAFieldRecomputesAtOnce.
    zone->end(false);
    QTest::keyClick(zone, Qt::Key_Backspace);
    QCOMPARE(zone->text(), "0");
    QCOMPARE(results(), (QStringList{"5/13/2006 4:02:49 AM", "5/13/2006 10:51:05 AM",
                                     "5/13/2006 5:39:43 PM"}));
}

// "40,7" is no number: the old times stay, but nobody may take them for the new input.
void FrmSunrisecalcTest::untakenFieldsAreShownAndNewTimesHeardOnce()
{
    auto* notice = control<QLabel>("lblNotice");
    const auto* announcer = m_window->findChild<vq::Announcer*>();
    QVERIFY(notice->text().isEmpty());
    QCOMPARE(announcer->said(), ""); // the first times come with the window

    QLineEdit* latitude = field("txtLatitude");
    latitude->selectAll();
    QTest::keyClicks(latitude, "40");
    // Times for latitude 40, kept to show that the invalid ",7" leaves them as they are.
    const QStringList forForty = results();
    QTest::keyClicks(latitude, ",7");
    QCOMPARE(results(), forForty);
    QCOMPARE(notice->text(), "Latitude not a number: times not updated");
    // The stale times are set in italics and described as not for the input, and the latitude
    // field is described as not a number, for sighted and screen-reader users alike.
    QVERIFY(field("lblSunset")->font().italic());
    QCOMPARE(field("lblSunset")->accessibleDescription(), "Not for the input");
    QCOMPARE(latitude->accessibleDescription(), "Not a number");
    QTRY_COMPARE(announcer->said(), notice->text()); // once the typing has paused

    // Two backspaces remove ",7", and ".7" gives the valid 40.7, which clears the notice, the
    // italics and the field's description.
    QTest::keyClick(latitude, Qt::Key_Backspace);
    QTest::keyClick(latitude, Qt::Key_Backspace);
    QTest::keyClicks(latitude, ".7");
    QVERIFY(notice->text().isEmpty());
    QVERIFY(!field("lblSunset")->font().italic());
    QVERIFY(latitude->accessibleDescription().isEmpty());
    QVERIFY(results() != forForty);
    QTRY_VERIFY(announcer->said().startsWith("Sunrise "));
    QVERIFY2(!announcer->said().contains("2006"),
             qPrintable(announcer->said())); // the day is known
    // The announcement leaves out the date and holds three parts split by two ", " separators.
    QCOMPARE(announcer->said().count(", "), 2);

    // The three times are read-only fields the keyboard reaches, named for a screen reader.
    for (const auto& [name, spoken] :
         {std::pair("lblSunrise", "Sunrise"), std::pair("lblSunNoon", "Noon"),
          std::pair("lblSunset", "Sunset")}) {
        QLineEdit* result = field(name);
        // Read-only, yet reachable with Tab.
        QVERIFY(result->isReadOnly() && (result->focusPolicy() & Qt::TabFocus));
        QCOMPARE(QAccessible::queryAccessibleInterface(result)->text(QAccessible::Name), spoken);
    }
    field("lblSunrise")->setFocus();
    // Tab must go from sunrise through noon and sunset to Calculate, in that order.
    for (const char* next : {"lblSunNoon", "lblSunset", "cmdCalculate"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(control<QWidget>(next)->hasFocus(), next);
    }
}

void FrmSunrisecalcTest::daylightSavingAndTheDayRecompute()
{
    auto* daySavings = control<QCheckBox>("chkDaySavings");
    // Unticking daylight saving moves each time one hour earlier, 6:02:49 to 5:02:49; Space ticks
    // the box again and brings back the defaults.
    QTest::mouseClick(daySavings, Qt::LeftButton);
    QCOMPARE(results(), (QStringList{"5/13/2006 5:02:49 AM", "5/13/2006 11:51:05 AM",
                                     "5/13/2006 6:39:43 PM"}));
    QTest::keyClick(daySavings, Qt::Key_Space);
    QCOMPARE(results(), kDefaultTimes);

    // Up on the month section of the picker, as the user would step it.
    auto* picker = control<QDateEdit>("dtpDay");
    picker->setFocus();
    picker->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(picker, Qt::Key_Up);
    QCOMPARE(picker->date(), QDate(2006, 6, 13));
    const QStringList june = results();
    for (qsizetype i = 0; i < june.size(); ++i) {
        // mid(10) skips the ten characters of "6/13/2006 " or "5/13/2006 ", so each June time must
        // differ from the May time at the same index.
        QVERIFY2(june[i].startsWith("6/13/2006 ") && june[i].mid(10) != kDefaultTimes[i].mid(10),
                 qPrintable(june[i]));
    }
}

void FrmSunrisecalcTest::polarDayAndNightAreNamed_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("texts");
    // At 80 degrees on 21 December the sun never rises, so sunrise and sunset name polar night
    // while noon still has a time.
    QTest::newRow("polar night") << "80" << QDate(2006, 12, 21)
                                 << QStringList{"Sun down all day (polar night)",
                                                "12/21/2006 11:58:03 AM",
                                                "Sun down all day (polar night)"};
    QTest::newRow("polar day") << "80" << QDate(2006, 6, 21)
                               << QStringList{"Sun up all day (polar day)", "6/21/2006 12:01:26 PM",
                                              "Sun up all day (polar day)"};
    // At 89.8 on 18 March, sunrise is still named polar night but sunset has a time.
    QTest::newRow("polar night ends before sunset")
        << "89.8" << QDate(2006, 3, 18)
        << QStringList{"Sun down all day (polar night)", "3/18/2006 12:08:38 PM",
                       "3/18/2006 12:32:49 PM"};
}

void FrmSunrisecalcTest::polarDayAndNightAreNamed()
{
    QFETCH(QString, latitude);
    QFETCH(QDate, day);
    QFETCH(QStringList, texts);
    // The inputs are set in code and Calculate is never clicked, so the comparison shows that
    // these changes alone update the results.
    field("txtLatitude")->setText(latitude);
    field("txtLongitude")->setText("-15");
    field("txtTimeZone")->setText("-1");
    control<QCheckBox>("chkDaySavings")->setChecked(false);
    control<QDateEdit>("dtpDay")->setDate(day);
    QCOMPARE(results(), texts);
}

void FrmSunrisecalcTest::unrepresentableResultsKeepTheLabels_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    // Each value is a valid number whose result the window cannot show as a date and time: the
    // field keeps its text (the zone does not turn into 0) and the results stay at the defaults.
    QTest::newRow("huge time zone") << QByteArray("txtTimeZone") << "1e12";
    QTest::newRow("time zone beyond its minutes") << QByteArray("txtTimeZone") << "-1e308";
    QTest::newRow("longitude whose hour overflows") << QByteArray("txtLongitude") << "1e11";
    QTest::newRow("longitude past the year 9999") << QByteArray("txtLongitude") << "1e10";
}

void FrmSunrisecalcTest::unrepresentableResultsKeepTheLabels()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    field(name.constData())->setText(text);
    QTest::mouseClick(control<QPushButton>("cmdCalculate"), Qt::LeftButton);
    QCOMPARE(field(name.constData())->text(), text);
    QCOMPARE(results(), kDefaultTimes);
}

// The long time formats of locales as Qt 6.4's and Qt 6.8's locale data give them.
void FrmSunrisecalcTest::timeFormatsDropTheZoneNameAndItsPunctuation_data()
{
    QTest::addColumn<QString>("longFormat");
    QTest::addColumn<QString>("format");
    // Each row pairs a long time format with what timeFormatWithoutZone must return: the zone
    // letters t or tttt go, along with the blank, comma or brackets around them, and quoted
    // literal text stays.
    QTest::newRow("name after a blank (en_US, Qt 6.4)") << "h:mm:ss AP t"
                                                        << "h:mm:ss AP";
    QTest::newRow("name after a blank (en_US, Qt 6.8)")
        << QStringLiteral("h:mm:ss\u202FAp tttt") << QStringLiteral("h:mm:ss\u202FAp");
    QTest::newRow("name in brackets (nds_DE)") << "'Klock' H.mm:ss (t)"
                                               << "'Klock' H.mm:ss";
    QTest::newRow("name after a comma (be_BY)") << "HH:mm:ss, tttt"
                                                << "HH:mm:ss";
    QTest::newRow("name in square brackets (zh_HK)") << "Aph:mm:ss [tttt]"
                                                     << "Aph:mm:ss";
    QTest::newRow("no-break spaces (kok_Latn_IN, Qt 6.8)")
        << QStringLiteral("Ap\u202Fh:mm:ss\u202Ftttt") << QStringLiteral("Ap\u202Fh:mm:ss");
    // A zone name between two parts takes one of its two blanks with it, so one blank remains
    // between minutes and seconds.
    QTest::newRow("name between parts") << "HH:mm t ss"
                                        << "HH:mm ss";
}

void FrmSunrisecalcTest::timeFormatsDropTheZoneNameAndItsPunctuation()
{
    QFETCH(QString, longFormat);
    QFETCH(QString, format);
    QCOMPARE(vq::timeFormatWithoutZone(longFormat), format);
}

void FrmSunrisecalcTest::everyLocaleWritesFourDigitYearsAndNoZone()
{
    // Qt 6.4 and 6.8 both have this form; the Qt::TimeSpec one is deprecated in 6.8.
    const QDateTime utc(QDate(2006, 5, 13), QTime(6, 2, 49), QTimeZone::utc());
    // Checks every locale Qt has; without group separators, the year is written as four digits in
    // the locale's own numerals.
    for (QLocale any : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                QLocale::AnyTerritory)) {
        any.setNumberOptions(QLocale::OmitGroupSeparator);
        const QString date = any.toString(utc, vq::resultDateFormat(any));
        const QString text = date + ' ' + any.toString(utc, vq::resultTimeFormat(any));
        // A leftover UTC name, an empty () or [], an outer blank or a trailing comma would show
        // that part of the zone name survived.
        const bool clean = !text.contains("UTC") && !text.contains("()") && !text.contains("[]") &&
                           text == text.trimmed() && !text.endsWith(',');
        QVERIFY2(clean, qPrintable(any.name() + ": " + text));
        QVERIFY2(date.contains(any.toString(2006)), qPrintable(any.name() + ": " + date));
    }
}

void FrmSunrisecalcTest::controlsKeepTheirPlacesAndCaptionsFit()
{
    // Positions below are checked at the window's opening size of 325 by 355; it can also be
    // resized and maximized.
    QCOMPARE(m_window->size(), QSize(325, 355));
    QVERIFY(m_window->minimumSize() != m_window->maximumSize());
    QVERIFY(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(m_window->windowTitle(), "Vanzo Quantovista-Sunrise Calculator");
    // The image is larger than the window and starts 8 pixels to the left of it.
    QCOMPARE(control<QWidget>("Image1")->geometry(), QRect(-8, 0, 800, 597));
    QCOMPARE(control<QWidget>("dtpDay")->geometry(), QRect(92, 160, 125, 21));
    // mapTo gives the sunset field's place in window coordinates, however deeply it is nested.
    QCOMPARE(control<QWidget>("lblSunset")->mapTo(m_window, QPoint()), QPoint(60, 296));
    QCOMPARE(control<QWidget>("Label10")->geometry(), QRect(232, 328, 57, 17));

    // After the resize, Calculate keeps its original place and size.
    m_window->resize(600, 500);
    QCOMPARE(control<QWidget>("cmdCalculate")->geometry(), QRect(116, 328, 89, 21));

    for (const QLabel* label : m_window->findChildren<QLabel*>()) {
        const QFontMetrics metrics = label->fontMetrics();
        // Each label's text, wrapped to its width and with & mnemonics hidden, must fit its
        // rectangle.
        const QRect needed = metrics.boundingRect(
            label->rect(), Qt::TextWordWrap | Qt::TextShowMnemonic, label->text());
        // The title's second line, "Calculator", has no descenders to lose at the label's foot.
        const int inked = label->wordWrap() ? needed.height() - metrics.descent() : needed.height();
        QVERIFY2(needed.width() <= label->width() && inked <= label->height(),
                 qPrintable(label->objectName()));
    }
    const auto* calculate = control<QPushButton>("cmdCalculate");
    // The caption plus 4 pixels must fit the button's width, and the field's line height plus 4
    // must fit its height.
    QVERIFY(calculate->fontMetrics().horizontalAdvance(calculate->text()) + 4 <=
            calculate->width());
    const auto* latitude = field("txtLatitude");
    QVERIFY(latitude->fontMetrics().height() + 4 <= latitude->height());
    const auto* picker = control<QDateEdit>("dtpDay");
    QVERIFY(picker->sizeHint().width() <= picker->width());
}

void FrmSunrisecalcTest::closeUnloadsTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("showsMain");
    // Every way except the title bar brings the main window back; closing from the title bar
    // leaves it unloaded.
    QTest::newRow("click on Close") << "click" << true;
    QTest::newRow("Alt+C") << "key" << true;
    QTest::newRow("Tab to Close, Space") << "tab" << true;
    QTest::newRow("accessible press") << "accessible" << true;
    QTest::newRow("title bar") << "title bar" << false;
}

// Opened from the main window's menu as the program does; the main window has gone meanwhile.
void FrmSunrisecalcTest::closeUnloadsTheWindow()
{
    QFETCH(QString, how);
    QFETCH(bool, showsMain);
    delete m_window;
    // startProgram returns the main window, and triggering its "sunset" action loads the
    // calculator, which loadedWindow then returns.
    QWidget* main = vq::startProgram();
    main->findChild<QAction*>("sunset")->trigger();
    m_window = vq::loadedWindow(WindowKind::Sunrise);
    QVERIFY(qobject_cast<vq::frmSunrisecalc*>(m_window));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Flushing deferred deletes unloads the main window before the calculator closes, so any main
    // window seen afterwards must have been brought back by closing the calculator.
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(vq::loadedWindow(WindowKind::Main) == nullptr);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    if (how == "click") {
        // Label10 is the Close control: it takes a click, Alt+C, Tab focus followed by Space, and
        // the accessible press action.
        QTest::mouseClick(control<QLabel>("Label10"), Qt::LeftButton);
    } else if (how == "key") {
        QTest::keyClick(field("txtTimeZone"), Qt::Key_C, Qt::AltModifier);
    } else if (how == "tab") {
        control<QWidget>("cmdCalculate")->setFocus();
        QTest::keyClick(control<QWidget>("cmdCalculate"), Qt::Key_Tab);
        QVERIFY(control<QLabel>("Label10")->hasFocus());
        QTest::keyClick(control<QLabel>("Label10"), Qt::Key_Space);
    } else if (how == "accessible") {
        QAccessibleInterface* close =
            QAccessible::queryAccessibleInterface(control<QLabel>("Label10"));
        QCOMPARE(close->role(), QAccessible::Button);
        QCOMPARE(close->text(QAccessible::Name), "Close");
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Polls until the window is deleted or hidden, since the press may be handled only after
        // events are processed.
        QTRY_VERIFY(m_window == nullptr || !m_window->isVisible());
    } else {
        m_window->close();
    }
    // Runs deferred deletes, so a window scheduled for deletion is gone before m_window is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window == nullptr);
    QVERIFY(vq::loadedWindow(WindowKind::Sunrise) == nullptr);
    QWidget* shown = vq::loadedWindow(WindowKind::Main);
    QCOMPARE(shown != nullptr && shown->isVisible(), showsMain);
}

QTEST_MAIN(FrmSunrisecalcTest)
#include "frm_sunrisecalc_test.moc"
