/*
 * Opens the keypad window over a plain opener window on a screen too small for it and checks that
 * it is shrunk in proportion rather than clipped. Each test gets a new Calculator owned by
 * m_opener: init creates it and cleanup deletes it. initTestCase refuses to run unless the screen
 * really is at a ratio of 1.5 and short enough. The checks compare key sides, key positions,
 * client size and display font against the drawn sizes scaled by side / CmdPictureBox::kSide. They
 * then press keys with the mouse and measure each option's caption against its style's contents
 * rectangle.
 */
#include "app/screen_fit.h"
#include "keypad/calculator.h"
#include "keypad/cmd_buttons.h"
#include "keypad/key_table.h"
#include "keypad/output_display.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using vq::CmdPictureBox;

// The keypad window on a screen too small for it as drawn, at 150 % (run with QT_SCALE_FACTOR=1.5
// and a screen of 1366 x 768, which leaves 911 x 512 pixels for 372 x 516 pixels of client area
// under a menu bar, or of 768 x 432, where the keypad is drawn at half size).
class CalculatorSmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Fails at once on the wrong setup, because every later check assumes the keypad cannot fit at
    // its drawn size.
    void initTestCase();
    void init();
    void cleanup();
    void laidOutSmallerInProportionAndWhollyOnTheScreen();
    void everyKeyIsVisibleAndPressesWithTheMouse();
    void everyCaptionShowsWhole();

private:
    // Keys are found by object name "pbButton(n)", n being the index into kKeypadButtons;
    // findChild gives null for an index with no such key.
    CmdPictureBox* key(int index) const
    {
        return m_window->findChild<CmdPictureBox*>(QString("pbButton(%1)").arg(index));
    }
    // Maps the widget's top-left corner to global coordinates and keeps its size, so rectangles of
    // widgets with different parents can be compared with the screen's available area.
    QRect onScreen(const QWidget* widget) const
    {
        return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
    }

    // The keypad's owner for every test, shown once, so each new Calculator opens as an owned
    // window rather than a top-level one.
    QWidget m_opener;
    // Null once the window is deleted, so cleanup's delete does nothing if the window is already
    // gone.
    QPointer<vq::Calculator> m_window;
};

void CalculatorSmallScreenTest::initTestCase()
{
    QScreen* screen = QApplication::primaryScreen();
    // QT_SCALE_FACTOR=1.5 must be in effect; QCOMPARE on doubles is fuzzy, so a ratio computed as
    // 1.5 still matches.
    QCOMPARE(screen->devicePixelRatio(), 1.5);
    // 512 pixels is below the 516 pixels of client area alone, so the window cannot fit without
    // shrinking.
    QVERIFY(screen->availableGeometry().height() <= 512);
    m_opener.setGeometry(100, 100, 300, 200);
    m_opener.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_opener));
}

void CalculatorSmallScreenTest::init()
{
    // Created for each test so that every layout check starts from a window placed fresh on the
    // small screen.
    m_window = new vq::Calculator(&m_opener);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void CalculatorSmallScreenTest::cleanup()
{
    // Deleting the window between tests forces the next one to lay itself out again.
    delete m_window;
}

void CalculatorSmallScreenTest::laidOutSmallerInProportionAndWhollyOnTheScreen()
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.contains(m_window->frameGeometry()),
             qPrintable(QString("frame %1,%2 %3x%4")
                            .arg(m_window->frameGeometry().x())
                            .arg(m_window->frameGeometry().y())
                            .arg(m_window->frameGeometry().width())
                            .arg(m_window->frameGeometry().height())));
    // Centred across, where there is room.
    QVERIFY(std::abs(m_window->frameGeometry().center().x() - area.center().x()) <= 1);

    // The side of the first key sets the scale for every other size checked below.
    const int side = key(0)->width();
    QVERIFY2(side < CmdPictureBox::kSide, qPrintable(QString::number(side)));
    QVERIFY(side >= CmdPictureBox::kSide * vq::kLeastKeypadScale);
    // At a ratio of 1.5 an even side is a whole number of device pixels: 40 gives 60, while 41
    // would give 61.5.
    QCOMPARE(side % 2, 0); // whole device pixels at 1.5
    const double scale = static_cast<double>(side) / CmdPictureBox::kSide;
    const QSize client = m_window->centralWidget()->size();
    // The client area is scaled by the same factor as the keys: a side of three quarters of kSide
    // gives 279 x 387.
    QCOMPARE(client, QSize(qRound(372 * scale), qRound(516 * scale)));

    // The keys stand on their grid as drawn, only smaller: neighbours touch.
    for (int index = 0; index < vq::kKeypadButtonCount; ++index) {
        const vq::KeypadButton& button = vq::kKeypadButtons[static_cast<std::size_t>(index)];
        QCOMPARE(key(index)->size(), QSize(side, side));
        // The left margin is side / 6 and the top offset is side * 1.5, both rounded, with rows
        // and columns counted from 1. At a side of 48 these are 8 and 72.
        QCOMPARE(key(index)->pos(), QPoint(qRound(side / 6.0) + (button.column - 1) * side,
                                           qRound(side * 1.5) + (button.row - 1) * side));
    }
    // Fonts shrink with it.
    const auto* display = m_window->findChild<vq::OutputDisplay*>("OutputWindow");
    // Drawn at 8.25 points, the display font is scaled by exactly the key factor; QCOMPARE of
    // doubles allows rounding noise.
    QCOMPARE(display->font().pointSizeF(), 8.25 * scale);
}

void CalculatorSmallScreenTest::everyKeyIsVisibleAndPressesWithTheMouse()
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const QRect client = onScreen(m_window->centralWidget());
    for (int index = 0; index < vq::kKeypadButtonCount; ++index) {
        QVERIFY(area.contains(onScreen(key(index))));
        QVERIFY(client.contains(onScreen(key(index))));
        // The visible region equals the whole rectangle only when no sibling covers the key and
        // the client area clips none of it.
        QVERIFY(key(index)->visibleRegion() == QRegion(key(index)->rect()));
    }
    // 1 + 2 =, the last on the bottom row, and a press dragged off a key runs nothing.
    for (const int index : {42, 45, 43}) {
        // The display shows the last operand, "2", once these three clicks are done.
        QTest::mouseClick(key(index), Qt::LeftButton);
    }
    // A press on "=" starts a drag that is never completed as a click.
    QTest::mousePress(key(51), Qt::LeftButton);
    // The move keeps the left button held and goes 5 pixels past the key's right edge, so the key
    // sees the press leave it.
    QMouseEvent away(QEvent::MouseMove, QPointF(key(51)->width() + 5, 5),
                     key(51)->mapToGlobal(QPointF(key(51)->width() + 5, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key(51), &away);
    // The release also lands outside the key; the display must still show "2", proving "=" did not
    // run.
    QTest::mouseRelease(key(51), Qt::LeftButton, {}, QPoint(key(51)->width() + 5, 5));
    QCOMPARE(m_window->findChild<vq::OutputDisplay*>("OutputWindow")->text(), "2");
    // Pressed 3 pixels inside the bottom-right corner, this shows that the shrunk key still
    // answers near its edge; 1 + 2 then gives 3.
    QTest::mouseClick(key(51), Qt::LeftButton, {},
                      QPoint(key(51)->width() - 3, key(51)->height() - 3));
    QCOMPARE(m_window->findChild<vq::OutputDisplay*>("OutputWindow")->text(), "3");
}

// The options' marks keep their size when the layout shrinks; their captions must not lose letters.
void CalculatorSmallScreenTest::everyCaptionShowsWhole()
{
    // Only the client area's buttons are counted, so the keys, which are not QAbstractButtons, do
    // not appear.
    const auto buttons = m_window->centralWidget()->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 9); // five radix options, three angle options, "Inv"
    for (const QAbstractButton* button : buttons) {
        // The size hint includes the mark and spacing; a button narrower than its hint would cut
        // off part of its caption.
        QVERIFY2(button->sizeHint().width() <= button->width(),
                 qPrintable(QString("%1: %2 of %3 pixels")
                                .arg(button->text())
                                .arg(button->sizeHint().width())
                                .arg(button->width())));
        const QFontMetrics metrics(button->font());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The contents rectangle excludes the mark. Check boxes and radio buttons use different
        // elements, so the Inv box is told apart with a cast.
        const QRect contents = button->style()->subElementRect(
            qobject_cast<const QCheckBox*>(button) != nullptr ? QStyle::SE_CheckBoxContents
                                                              : QStyle::SE_RadioButtonContents,
            &option, button);
        // The caption, in the button's own font, must fit in the room left beside the unscaled
        // mark.
        QVERIFY2(metrics.horizontalAdvance(button->text()) <= contents.width(),
                 qPrintable(button->text()));
    }
    // Nothing grew over its neighbour.
    for (const QAbstractButton* button : buttons) {
        for (const QAbstractButton* other : buttons) {
            // Geometry is relative to the parent, so only buttons sharing a parent can be
            // compared; each pair is checked in both orders.
            if (button != other && button->parentWidget() == other->parentWidget()) {
                QVERIFY(!button->geometry().intersects(other->geometry()));
            }
        }
    }
}

QTEST_MAIN(CalculatorSmallScreenTest)
#include "calculator_small_screen_test.moc"
