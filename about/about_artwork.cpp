#include "about/about_artwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <QIconEngine>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace vq {
namespace {

// The sixteen colours the icon may use, by the names they had on early colour displays.
const QColor kBlack(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);
const QColor kWhite(255, 255, 255);
const QColor kAqua(0, 255, 255);

double distance(double x, double y, double centreX, double centreY)
{
    return std::hypot(x - centreX, y - centreY);
}

// Distance from (x, y) to the segment from (x1, y1) to (x2, y2).
double distanceToSegment(double x, double y, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return distance(x, y, x1 + t * dx, y1 + t * dy);
}

// Each pixel takes one colour from the shape its centre falls in; the shapes are laid out on a
// unit square so both sizes come from the same drawing.
QColor iconPixel(double x, double y, double pixel)
{
    constexpr double kRim = 0.47;
    const double fromCentre = distance(x, y, 0.5, 0.5);
    const bool tail = distanceToSegment(x, y, 0.62, 0.62, 0.86, 0.86) < 0.075;
    const double letter = distance(x, y, 0.47, 0.47);
    if (tail) {
        return y - x > 0.03 ? kOlive : kYellow; // lit from the upper left
    }
    if (fromCentre > kRim) {
        return Qt::transparent;
    }
    if (fromCentre > kRim - pixel) {
        return kBlack;
    }
    if (letter > 0.19 && letter < 0.3) {
        return x + y > 1.2 ? kOlive : kYellow;
    }
    if (distance(x, y, 0.22, 0.24) < 0.05) {
        return kWhite;
    }
    if (distance(x, y, 0.36, 0.34) < 0.3) {
        return letter < 0.19 ? kAqua : kBlue;
    }
    return kNavy;
}

// The rim is a thirty-second of the icon wide, and at least a pixel.
QImage iconArt(int side)
{
    QImage art(side, side, QImage::Format_ARGB32);
    const double pixel = std::max(1.0 / side, 1.0 / 32);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            art.setPixelColor(column, row,
                              iconPixel((column + 0.5) / side, (row + 0.5) / side, pixel));
        }
    }
    return art;
}

// Paints the drawing pixel by pixel at the size it takes in device pixels, so it is as sharp at
// a ratio of 1.5 or 2 as the 16 x 16 and 32 x 32 drawings are at 1.
class AboutIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        static std::map<int, QImage> arts;
        const double scale = painter->device()->devicePixelRatioF();
        const int side = std::max(1, static_cast<int>(std::lround(rect.width() * scale)));
        auto [art, added] = arts.try_emplace(side);
        if (added) {
            art->second = iconArt(side);
        }
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(rect, art->second);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent); // the globe is round
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new AboutIconEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32)};
    }
};

// Signs a calculator shows, set on a staggered lattice of the picture's own units.
constexpr std::array kSigns{u"+",      u"\u2212", u"\u00d7", u"\u00f7", u"\u03c0",
                            u"\u221a", u"\u03a3", u"\u221e", u"=",      u"%"};
constexpr double kPictureWidth = 800.0;
constexpr double kPictureHeight = 600.0;
constexpr double kLatticeX = 46.0;
constexpr double kLatticeY = 56.0;

} // namespace

QIcon aboutIcon()
{
    return QIcon(new AboutIconEngine);
}

AboutBackground::AboutBackground(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Only the signs near the exposed rectangle are drawn: most of the picture lies beyond the
// window's edges.
void AboutBackground::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(width() / kPictureWidth, height() / kPictureHeight);
    const QRectF shown =
        painter.transform().inverted().mapRect(QRectF(event->rect())).adjusted(-30, -30, 30, 30);

    QFont font = painter.font();
    font.setPixelSize(17);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 38));
    const int firstRow = std::max(0, static_cast<int>(shown.top() / kLatticeY));
    const int lastRow = static_cast<int>(shown.bottom() / kLatticeY);
    const int firstColumn = std::max(0, static_cast<int>(shown.left() / kLatticeX) - 1);
    const int lastColumn = static_cast<int>(shown.right() / kLatticeX);
    for (int row = firstRow; row <= lastRow; ++row) {
        const double shift = row % 2 == 0 ? 0.0 : kLatticeX / 2;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto sign =
                kSigns[static_cast<std::size_t>(row * 3 + column * 7) % kSigns.size()];
            const QRectF cell(column * kLatticeX + shift, row * kLatticeY, kLatticeX, kLatticeY);
            painter.drawText(cell, Qt::AlignCenter, QString::fromUtf16(sign));
        }
    }
}

} // namespace vq
