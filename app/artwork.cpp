#include "app/artwork.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QIconEngine>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace vq {
namespace {

// Both pictures are drawn in a design space of their own and scaled to the target.
constexpr double kIconSide = 64.0;
constexpr double kBackgroundWidth = 968.0;
constexpr double kBackgroundHeight = 765.0;

QPainterPath wave(double left, double right, double middle, double amplitude, double period,
                  double damping)
{
    QPainterPath path;
    const double step = period / 48; // smooth enough once antialiased
    for (double x = left; x <= right + step; x += step) {
        const double y = middle - amplitude * std::exp(-damping * x) *
                                      std::sin(2.0 * std::numbers::pi * x / period);
        if (x == left) {
            path.moveTo(x, y);
        } else {
            path.lineTo(x, y);
        }
    }
    return path;
}

// The graph paper's lines, every 12 units with a darker one every 60, each one unit wide as
// drawn. They are set on whole device pixels, one wide (two from a ratio of 2), so they stay
// sharp at any scale; a line narrower than its unit is the less faint, so the paper looks alike.
// unitsToDevice: device pixels to a unit across and down; shown: the device pixels to cover.
void drawGrid(QPainter& painter, QPointF unitsToDevice, const QRect& shown)
{
    const auto draw = [&](double pixelsPerUnit, int from, int to, auto fill) {
        const int width = std::max(1, static_cast<int>(std::floor(pixelsPerUnit)));
        const double weight = pixelsPerUnit / width;
        constexpr int kStep = 12;
        for (int unit = static_cast<int>(std::floor(from / pixelsPerUnit / kStep)) * kStep;
             unit * pixelsPerUnit <= to; unit += kStep) {
            const int alpha = unit % 60 == 0 ? 42 : 20;
            const QColor line(70, 110, 160, std::min(255, static_cast<int>(alpha * weight)));
            fill(static_cast<int>(std::lround(unit * pixelsPerUnit)), width, line);
        }
    };
    draw(unitsToDevice.x(), shown.left(), shown.right(), [&](int at, int width, const QColor& c) {
        painter.fillRect(QRect(at, shown.top(), width, shown.height()), c);
    });
    draw(unitsToDevice.y(), shown.top(), shown.bottom(), [&](int at, int width, const QColor& c) {
        painter.fillRect(QRect(shown.left(), at, shown.width(), width), c);
    });
}

void drawIcon(QPainter& painter, const QRectF& target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / kIconSide, target.height() / kIconSide);

    QLinearGradient body(0, 0, 0, kIconSide);
    body.setColorAt(0, QColor(64, 132, 204));
    body.setColorAt(1, QColor(26, 64, 120));
    painter.setPen(QPen(QColor(18, 44, 84), 1.5));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(6, 2, 52, 60), 9, 9);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(222, 242, 228));
    painter.drawRoundedRect(QRectF(12, 8, 40, 16), 3, 3);
    painter.setPen(QPen(QColor(22, 110, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.translate(15, 0);
    painter.drawPath(wave(0, 34, 16, 5, 34, 0));
    painter.translate(-15, 0);

    painter.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool equals = row == 2 && column == 2;
            painter.setBrush(equals ? QColor(245, 160, 60) : QColor(232, 238, 246));
            painter.drawRoundedRect(QRectF(12 + column * 14, 29 + row * 11, 12, 9), 2, 2);
        }
    }
    painter.restore();
}

// Draws each size when it is first asked for and keeps it: the window system asks for every
// size again for each window that shows the icon.
class IconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        drawIcon(*painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QString key = QStringLiteral("vq-icon-%1x%2").arg(size.width()).arg(size.height());
        QPixmap drawn;
        if (!QPixmapCache::find(key, &drawn)) {
            drawn = QIconEngine::pixmap(size, mode, state); // the same picture in every mode
            QPixmapCache::insert(key, drawn);
        }
        return drawn;
    }

    QIconEngine* clone() const override { return new IconEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
};

} // namespace

QIcon programIcon()
{
    return QIcon(new IconEngine);
}

BackgroundPicture::BackgroundPicture(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Only the part inside the exposed rectangle is drawn: most of the picture lies beyond the
// window's edges, and the first paint counts towards start-up.
void BackgroundPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.scale(width() / kBackgroundWidth, height() / kBackgroundHeight);
    const QRectF shown = painter.transform().inverted().mapRect(QRectF(event->rect()));

    QLinearGradient paper(0, 0, kBackgroundWidth * 0.45, kBackgroundHeight);
    paper.setColorAt(0, QColor(246, 249, 252));
    paper.setColorAt(1, QColor(206, 220, 234));
    painter.fillRect(shown, paper);

    // In device pixels, from the widget's corner.
    const qreal ratio = devicePixelRatioF();
    painter.save();
    painter.resetTransform();
    painter.scale(1 / ratio, 1 / ratio);
    const QRectF exposed(QRectF(event->rect()).topLeft() * ratio,
                         QRectF(event->rect()).size() * ratio);
    drawGrid(painter, {width() / kBackgroundWidth * ratio, height() / kBackgroundHeight * ratio},
             exposed.toAlignedRect());
    painter.restore();

    const double left = std::max(0.0, shown.left() - 8);
    const double right = std::min(kBackgroundWidth, shown.right() + 8);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 120, 190, 60), 5.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(wave(left, right, 330, 150, 420, 0));
    painter.setPen(QPen(QColor(220, 120, 40, 55), 4.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(wave(left, right, 210, 180, 260, 0.0035));
}

} // namespace vq
