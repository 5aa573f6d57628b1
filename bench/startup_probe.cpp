// Starts like the program and prints two readings of the monotonic clock, in nanoseconds: when
// the first window was exposed on the screen (mapped) and when its first frame had been painted
// and flushed to the window system; then ends at once. "main" shows the expression calculator the
// way the program does; "bare" is the baseline, a plain Qt Widgets window of the same size with a
// menu bar, a line edit and a button, so that it loads the font database and lays out text as the
// program does, and nothing else.
#include "app/start.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The first frame is painted and flushed while the first exposure of the window is handled;
// the clock is read before and after that handling, so whatever the program queues for later
// does not count.
class FirstFrame : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_painted = true;
        }
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || window == nullptr || !window->isExposed() ||
            m_handling) {
            return QObject::eventFilter(watched, event);
        }
        const long long mapped = monotonicNanoseconds();
        m_handling = true;
        watched->event(event); // QWindow::event, through the public QObject one
        m_handling = false;
        if (m_painted) {
            std::printf("%lld %lld\n", mapped, monotonicNanoseconds());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return true;
    }

private:
    bool m_handling = false;
    bool m_painted = false;
};

// The size and the kinds of controls of the expression calculator, without its own code.
void showBareWindow(QMainWindow& window)
{
    window.setWindowTitle("Bare");
    for (const char* title : {"&File", "&Calculators", "&Help"}) {
        window.menuBar()->addMenu(title)->addAction("&Item");
    }
    auto* client = new QWidget;
    client->setFixedSize(417, 368);
    auto* edit = new QLineEdit(client);
    edit->setGeometry(40, 24, 329, 19);
    auto* button = new QPushButton("Change", client);
    button->setGeometry(40, 112, 49, 25);
    window.setCentralWidget(client);
    edit->setFocus();
    window.show();
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode != "main" && mode != "bare") {
        std::fputs("usage: vq_startup_probe main | bare\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    FirstFrame firstFrame;
    app.installEventFilter(&firstFrame);
    QMainWindow bare;
    if (mode == "main") {
        vq::startProgram();
    } else {
        showBareWindow(bare);
    }
    return QApplication::exec();
}
