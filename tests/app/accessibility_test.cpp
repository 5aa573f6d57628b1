/*
 * Checks what installAccessibility and the Announcer give assistive technology: field text is
 * answered by line, word or character with the last character included and long text cut into
 * lines of at most 80; attributes span the whole field as one run; edits through the accessible
 * interface still pass the validator and the read-only state; each announcement is told on a
 * notification child of its own; and an open menu survives a late Alt pair. initTestCase installs
 * once, before any interface is queried, so every test meets the installed answers.
 */
#include "app/accessibility.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QtTest>

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsAnswerByBoundaryWholeAndAtTheEnd_data();
    void fieldsAnswerByBoundaryWholeAndAtTheEnd();
    void fieldTextIsOneRunOfAttributes();
    void editsFromAssistiveTechnologyFollowTheFieldsRules();
    void eachAnnouncementIsToldOnANoticeOfItsOwn();
    void aMenuOpenedByItsAccessKeyOutlivesTheLateAlt();
};

namespace {

// Null when the widget has no accessible interface or that has no text interface; callers check
// before use.
QAccessibleTextInterface* textOf(QLineEdit& field)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&field);
    return face != nullptr ? face->textInterface() : nullptr;
}

} // namespace

void AccessibilityTest::initTestCase()
{
    vq::installAccessibility();
}

void AccessibilityTest::fieldsAnswerByBoundaryWholeAndAtTheEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");

    const int line = QAccessible::LineBoundary;
    const int word = QAccessible::WordBoundary;
    const int character = QAccessible::CharBoundary;
    const QString digits = QString("1234567890").repeated(20); // 200: told as 80, 80, 40
    QTest::newRow("line at the caret after the last character")
        << "0.5" << 3 << line << 0 << "0.5" << 0;
    QTest::newRow("line at -1, the end") << "Error" << -1 << line << 0 << "Error" << 0;
    QTest::newRow("word at the end of a number") << "0.5" << 3 << word << 0 << "0.5" << 0;
    QTest::newRow("word at the end after a sign") << "2+3" << 3 << word << 0 << "3" << 2;
    QTest::newRow("word before the last") << "2+3" << 3 << word << -1 << "+" << 1;
    QTest::newRow("word after the first") << "2+3" << 1 << word << 1 << "3" << 2;
    // Nothing found is an empty string with start and end both -1.
    QTest::newRow("no word after the last") << "2+3" << 2 << word << 1 << "" << -1;
    QTest::newRow("character at the end") << "2+3" << 3 << character << 0 << "" << -1;
    QTest::newRow("character before the end") << "2+3" << 3 << character << -1 << "3" << 2;
    // The character is two UTF-16 units at 1 and 2; offset 2, its second unit, still answers the
    // whole pair from 1.
    QTest::newRow("a surrogate pair is one character")
        << QString::fromUtf8("a\xF0\x9D\x90\x80") << 2 << character << 0
        << QString::fromUtf8("\xF0\x9D\x90\x80") << 1;
    QTest::newRow("empty field") << "" << 0 << line << 0 << "" << 0;
    QTest::newRow("long text: its last line")
        << digits << 200 << line << 0 << digits.mid(160) << 160;
    QTest::newRow("long text: the line before")
        << digits << 200 << line << -1 << digits.mid(80, 80) << 80;
    // Two hundred digits are a single word, but a word ends with its line, so offset 10 gives the
    // first 80.
    QTest::newRow("long text: a word ends with its line")
        << digits << 10 << word << 0 << digits.left(80) << 0;
}

// Qt's own answers leave the last character out or, for a word at the end, never return.
void AccessibilityTest::fieldsAnswerByBoundaryWholeAndAtTheEnd()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QFETCH(int, start);

    QLineEdit field(text);
    QAccessibleTextInterface* face = textOf(field);
    QVERIFY(face != nullptr);
    // -2 is no value the interface hands back, so an out-parameter left untouched fails the
    // comparisons.
    int from = -2;
    int to = -2;
    const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
    const QString found = step < 0   ? face->textBeforeOffset(offset, type, &from, &to)
                          : step > 0 ? face->textAfterOffset(offset, type, &from, &to)
                                     : face->textAtOffset(offset, type, &from, &to);
    QCOMPARE(found, expected);
    QCOMPARE(from, start);
    // The end is the start plus the length found, or -1 when nothing was found.
    QCOMPARE(to, start < 0 ? -1 : start + static_cast<int>(expected.size()));
}

// A screen reader joins the runs of attributes to find what to say.
void AccessibilityTest::fieldTextIsOneRunOfAttributes()
{
    QLineEdit field("-0.988031624092862");
    QAccessibleTextInterface* face = textOf(field);
    // The loop includes the offset after the last character.
    for (int offset = 0; offset <= field.text().size(); ++offset) {
        int from = -1;
        int to = -1;
        face->attributes(offset, &from, &to);
        QCOMPARE(from, 0);
        QCOMPARE(to, field.text().size());
    }
}

void AccessibilityTest::editsFromAssistiveTechnologyFollowTheFieldsRules()
{
    QLineEdit field("12");
    field.setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), &field));
    QSignalSpy refused(&field, &QLineEdit::inputRejected);
    auto* edit = QAccessible::queryAccessibleInterface(&field)->editableTextInterface();
    edit->insertText(2, "3");
    QCOMPARE(field.text(), "123");
    // A fourth digit breaks the three-digit validator: the text stays and inputRejected fires
    // once, as for a typed key.
    edit->insertText(3, "4");
    QCOMPARE(field.text(), "123");
    QCOMPARE(refused.count(), 1);

    field.setReadOnly(true);
    // Read-only refuses the deletion, and the interface reports the state.
    edit->deleteText(0, 3);
    QCOMPARE(field.text(), "123");
    QVERIFY(QAccessible::queryAccessibleInterface(&field)->state().readOnly);
}

void AccessibilityTest::eachAnnouncementIsToldOnANoticeOfItsOwn()
{
    QWidget window;
    auto* announcer = new vq::Announcer(&window);
    // Gathers the names of the children that answer with the Notification role.
    const auto noticeTexts = [announcer] {
        QStringList texts;
        for (QWidget* notice : announcer->findChildren<QWidget*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(notice);
            if (face->role() == QAccessible::Notification) {
                texts << face->text(QAccessible::Name);
            }
        }
        return texts;
    };
    announcer->announce("12");
    announcer->announce("12 point");
    // said() holds the latest text at once, before any notice tells it.
    QCOMPARE(announcer->said(), "12 point");
    QVERIFY(!noticeTexts().contains("12")); // not before the focus has settled
    QTRY_VERIFY(noticeTexts().contains("12 point"));
    // Asked for later, the earlier notice still says its own text.
    QVERIFY(noticeTexts().contains("12"));
    // The announcer itself answers as a status bar.
    QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::StatusBar);
}

// The copy of Alt that Qt delivers once a listening screen reader has seen the key.
void AccessibilityTest::aMenuOpenedByItsAccessKeyOutlivesTheLateAlt()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu menu;
    menu.addAction("Sunrise/Sunset");
    menu.popup(window.mapToGlobal(QPoint()));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent late(type, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(&menu, &late); // sent, so not spontaneous
    }
    // The late pair must not close the menu; Esc afterwards shows it still takes keys.
    QVERIFY(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Escape);
    QVERIFY(!menu.isVisible());
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
