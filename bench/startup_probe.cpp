// Starts like the program and prints the monotonic clock, in nanoseconds, once the first window
// has been painted; then ends at once. "main" shows the expression calculator the way the program
// does, "bare" an empty Qt Widgets window of the same size, as the baseline.
#include "app/start.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Fires after the whole window has been painted and flushed.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode != "main" && mode != "bare") {
        std::fputs("usage: vq_startup_probe main | bare\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);
    QWidget bare;
    if (mode == "main") {
        vq::startProgram();
    } else {
        bare.setWindowTitle("Bare");
        bare.resize(417, 390);
        bare.show();
    }
    return QApplication::exec();
}
