/*
 * Paints a two-colour blend behind a window's controls and keeps it there. PaintGradient finds or
 * creates the window's single PersistentDrawing child, fits it to the window, lowers it, computes
 * one line per twip of the window's height or width, and hands the lines over. The drawing caches
 * a device-pixel image of those lines and rebuilds it only when its pixel size or ratio changes.
 */
#include "about/gradient_painter.h"

#include "about/gradient.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace vq::Gradient {
namespace {

// For example, a window 100 pixels high gives 1500 lines, and at a ratio of 1 each row of pixels
// shows the last of its 15 lines.
constexpr double kTwipsPerPixel = 15.0;

// What is drawn on a window stays: the lines are kept, lowest of the window's children, and
// turned into device pixels whenever the pixel ratio is new, so each pixel shows its own last
// line on any screen.
class PersistentDrawing : public QWidget
{
public:
    explicit PersistentDrawing(QWidget* window)
        : QWidget(window)
    {
        setObjectName("persistentDrawing");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Dropping the cached picture forces the next paint to render the new lines.
    void setLines(std::vector<ColourParts> lines, bool acrossRows)
    {
        m_lines = std::move(lines);
        m_acrossRows = acrossRows;
        m_picture = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_lines.empty()) {
            return;
        }
        const double ratio = devicePixelRatioF();
        const QSize pixels(static_cast<int>(std::lround(width() * ratio)),
                           static_cast<int>(std::lround(height() * ratio)));
        // For example, a width of 101 at a ratio of 1.25 rounds to 126 device pixels; a change in
        // either size or ratio re-renders the picture.
        if (m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio) {
            m_picture = render(pixels, ratio);
        }
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_picture);
    }

private:
    QImage render(QSize pixels, double ratio) const
    {
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent); // where no line lies, the window's own background shows
        const auto bands = PixelRowColours(m_lines, kTwipsPerPixel, ratio);
        const int count = m_acrossRows ? pixels.height() : pixels.width();
        QPainter painter(&picture);
        // The bands are rows for a vertical blend and columns otherwise, and the loop stops at
        // whichever runs out first, the image or the bands.
        for (int band = 0; band < count && static_cast<std::size_t>(band) < bands.size(); ++band) {
            if (const auto& colour = bands[static_cast<std::size_t>(band)]) {
                const QRect line = m_acrossRows ? QRect(0, band, pixels.width(), 1)
                                                : QRect(band, 0, 1, pixels.height());
                painter.fillRect(line, QColor(colour->red, colour->green, colour->blue));
            }
        }
        painter.end();
        // Setting the ratio makes drawing at (0, 0) cover the widget's logical size with device
        // pixels one to one.
        picture.setDevicePixelRatio(ratio);
        return picture;
    }

    std::vector<ColourParts> m_lines;
    bool m_acrossRows = true;
    QImage m_picture;
};

} // namespace

void PaintGradient(QWidget* window, std::int32_t startColour, std::int32_t endColour,
                   std::int16_t direction)
{
    // The lookup by object name among direct children lets repeated calls reuse one drawing, and
    // the cast skips any other child that carries that name.
    auto* drawing = dynamic_cast<PersistentDrawing*>(
        window->findChild<QWidget*>("persistentDrawing", Qt::FindDirectChildrenOnly));
    if (drawing == nullptr) {
        drawing = new PersistentDrawing(window);
    }
    drawing->setGeometry(window->rect());
    drawing->lower();
    drawing->show();
    const bool acrossRows = direction == 0;
    const int extent = acrossRows ? window->height() : window->width();
    auto lines = LineColours(startColour, endColour, extent * kTwipsPerPixel);
    // No lines come back for a window without extent, so the earlier drawing stays as it was.
    if (!lines.empty()) {
        drawing->setLines(std::move(lines), acrossRows);
    }
}

} // namespace vq::Gradient
