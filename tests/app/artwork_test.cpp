#include "about/about_artwork.h"
#include "app/artwork.h"

#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

// The pictures drawn for the device pixel ratio the test runs at (QT_SCALE_FACTOR): the
// graph paper's lines on whole device pixels, the about icon drawn at its size in them.
class ArtworkTest : public QObject
{
    Q_OBJECT

private slots:
    void gridLinesFallOnWholeDevicePixels();
    void aboutIconIsDrawnAtItsSizeInDevicePixels();
};

namespace {

int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Along a line of pixels across the grid lines, up to the one at lastUnit: each line is its
// width of darker pixels, and the paper on either side of it is alike, untouched by it.
void checkLinesAlong(const QImage& paper, bool across, int at, int lastUnit, qreal ratio)
{
    const int width = std::max(1, static_cast<int>(std::floor(ratio)));
    const auto pixel = [&](int along) {
        return across ? paper.pixel(along, at) : paper.pixel(at, along);
    };
    for (int unit = 12; unit <= lastUnit; unit += 12) {
        const int first = static_cast<int>(std::lround(unit * ratio));
        const QRgb before = pixel(first - 1);
        const QRgb after = pixel(first + width);
        QVERIFY2(difference(before, after) <= 2, qPrintable(QString("line at %1").arg(unit)));
        for (int x = first; x < first + width; ++x) {
            QVERIFY2(qGray(pixel(x)) < qGray(before) - 2 && qGray(pixel(x)) < qGray(after) - 2,
                     qPrintable(QString("line at %1, pixel %2").arg(unit).arg(x)));
        }
    }
}

} // namespace

void ArtworkTest::gridLinesFallOnWholeDevicePixels()
{
    // As large as the picture is drawn: one unit to a pixel.
    vq::BackgroundPicture picture;
    picture.resize(968, 765);
    const QImage paper = picture.grab().toImage();
    const qreal ratio = qApp->devicePixelRatio();
    QCOMPARE(paper.size(), QSize(qRound(968 * ratio), qRound(765 * ratio)));
    // Between grid lines and clear of the curves: row 6 all across, column 906 down to 168.
    checkLinesAlong(paper, true, static_cast<int>(6 * ratio), 948, ratio);
    checkLinesAlong(paper, false, static_cast<int>(906 * ratio), 168, ratio);
}

void ArtworkTest::aboutIconIsDrawnAtItsSizeInDevicePixels()
{
    const qreal ratio = qApp->devicePixelRatio();
    const QPixmap icon = vq::aboutIcon().pixmap(QSize(32, 32), ratio);
    QCOMPARE(icon.deviceIndependentSize(), QSizeF(32, 32));
    QCOMPARE(icon.size(), QSize(qRound(32 * ratio), qRound(32 * ratio)));
    if (ratio == 1) {
        return;
    }
    // Not the 32 x 32 drawing blown up, which gives stair steps at 1.5 and blocks at 2.
    const QImage blownUp = vq::aboutIcon()
                               .pixmap(QSize(32, 32), 1.0)
                               .toImage()
                               .scaled(icon.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            differing += drawn.pixel(x, y) != blownUp.pixel(x, y) ? 1 : 0;
        }
    }
    QVERIFY2(differing > drawn.width() * 4, qPrintable(QString::number(differing)));
}

QTEST_MAIN(ArtworkTest)
#include "artwork_test.moc"
