/*
 * Tests the window registry of app/windows.h by registering a factory for the About kind that
 * builds a plain QWidget and counts or records its calls. The cases cover modal showing, which
 * blocks until the window closes and leaves it modeless afterwards, and modal showing of a window
 * that is already open. A third case covers a window reopened while the deletion of its
 * predecessor is still queued. cleanup deletes every window and clears the factory after each
 * test, so no test sees another test's window.
 */
#include "app/windows.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using vq::WindowKind;

class WindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void modalShowingWaitsUntilTheWindowCloses_data();
    void modalShowingWaitsUntilTheWindowCloses();
    void modalShowingOfAnOpenWindowOnlyRaisesIt();
    void aWindowReopenedBeforeItsUnloadIsANewOne();
};

void WindowsTest::cleanup()
{
    vq::deleteWindows();
    // An empty factory unregisters About again.
    vq::registerWindowFactory(WindowKind::About, {});
}

void WindowsTest::modalShowingWaitsUntilTheWindowCloses_data()
{
    QTest::addColumn<bool>("unloadOnClose");
    QTest::newRow("unloaded on close") << true;
    QTest::newRow("hidden on close") << false;
}

void WindowsTest::modalShowingWaitsUntilTheWindowCloses()
{
    QFETCH(bool, unloadOnClose);
    QWidget owner;
    QWidget* givenOwner = nullptr;
    vq::registerWindowFactory(WindowKind::About, [&](QWidget* opener) {
        givenOwner = opener;
        auto* window = new QWidget;
        // The data row decides whether closing unloads the window or only hides it.
        window->setAttribute(Qt::WA_DeleteOnClose, unloadOnClose);
        return window;
    });
    bool wasModal = false;
    // showWindowModal blocks in its own event loop, so the check and the close are queued to run
    // from inside that loop.
    QTimer::singleShot(0, [&] {
        QWidget* window = vq::loadedWindow(WindowKind::About);
        wasModal = window->isVisible() && window->windowModality() == Qt::ApplicationModal;
        window->close();
    });
    vq::showWindowModal(WindowKind::About, &owner);

    QVERIFY(wasModal);
    QCOMPARE(givenOwner, &owner);
    // Runs the deletion that closing a delete-on-close window only schedules.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* window = vq::loadedWindow(WindowKind::About);
    // Only the unloading variant is gone; the hidden one stays loaded.
    QCOMPARE(window == nullptr, unloadOnClose);
    if (window != nullptr) {
        QCOMPARE(window->windowModality(), Qt::NonModal); // a later modeless showing stays so
    }
}

void WindowsTest::modalShowingOfAnOpenWindowOnlyRaisesIt()
{
    int created = 0;
    vq::registerWindowFactory(WindowKind::About, [&](QWidget*) {
        ++created;
        return new QWidget;
    });
    QWidget* window = vq::showWindow(WindowKind::About);
    // The window is already open, so no second one is built and no modal loop runs.
    vq::showWindowModal(WindowKind::About, nullptr); // returns at once
    QCOMPARE(created, 1);
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(window->isVisible());
}

// Closing a window that unloads itself only schedules its deletion, which any later event loop
// runs, a menu's too: the window reopened meanwhile must not be the one about to go.
void WindowsTest::aWindowReopenedBeforeItsUnloadIsANewOne()
{
    int created = 0;
    vq::registerWindowFactory(WindowKind::About, [&](QWidget*) {
        ++created;
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    QPointer<QWidget> closed = vq::showWindow(WindowKind::About);
    closed->close();
    // The registry forgets the closed window at once, even though the window still exists until
    // its deletion runs.
    QCOMPARE(vq::loadedWindow(WindowKind::About), nullptr);
    QPointer<QWidget> reopened = vq::showWindow(WindowKind::About);
    QCOMPARE(created, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    QVERIFY(reopened && reopened->isVisible());
    QCOMPARE(vq::loadedWindow(WindowKind::About), reopened.data());

    reopened->close(); // the program ends before the deletion runs: nothing is left behind
    vq::deleteWindows();
    // deleteWindows must also destroy a window that is closed and only waiting for its deferred
    // deletion.
    QVERIFY(reopened.isNull());
}

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
