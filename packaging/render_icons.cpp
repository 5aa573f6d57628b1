#include "app/artwork.h"

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

// Writes the program's icon into an icon theme folder, drawn by the same code as the window icon,
// so the menu and the title bar always show one picture:
//   vq_render_icons <theme folder> <icon name> <side>...
// Each side gives <side>x<side>/apps/<icon name>.png; scalable/apps/<icon name>.svg is always made.
namespace {

constexpr int kDesignSide = 64; // the icon's design grid, so the SVG keeps its numbers

bool writePng(const QIcon& icon, int side, const QString& fileName)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    painter.end();
    return image.save(fileName, "PNG");
}

bool writeSvg(const QIcon& icon, const QString& fileName)
{
    QSvgGenerator generator;
    generator.setFileName(fileName);
    generator.setSize(QSize(kDesignSide, kDesignSide));
    generator.setViewBox(QRect(0, 0, kDesignSide, kDesignSide));
    generator.setTitle(QStringLiteral("Vanzo Quantovista"));
    QPainter painter;
    if (!painter.begin(&generator)) {
        return false;
    }
    icon.paint(&painter, QRect(0, 0, kDesignSide, kDesignSide));
    return painter.end();
}

// Empty when the folder cannot be made.
QString pathIn(const QDir& theme, const QString& folder, const QString& fileName)
{
    return theme.mkpath(folder) ? theme.filePath(folder + u'/' + fileName) : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a build step has no display and needs none
    // Nor a desktop's theme: the files must not change with it, and Qt's GTK theme ends a process
    // that has no display.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: vq_render_icons <theme folder> <icon name> <side>...\n", stderr);
        return 2;
    }
    const QDir theme(arguments[1]);
    const QString& name = arguments[2];
    const QIcon icon = vq::programIcon();

    for (qsizetype index = 3; index < arguments.size(); ++index) {
        bool isNumber = false;
        const int side = arguments[index].toInt(&isNumber);
        if (!isNumber || side <= 0) {
            std::fprintf(stderr, "vq_render_icons: not a size: %s\n", qPrintable(arguments[index]));
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        const QString file = pathIn(theme, folder, name + QStringLiteral(".png"));
        if (file.isEmpty() || !writePng(icon, side, file)) {
            std::fprintf(stderr, "vq_render_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    const QString svgFile =
        pathIn(theme, QStringLiteral("scalable/apps"), name + QStringLiteral(".svg"));
    if (svgFile.isEmpty() || !writeSvg(icon, svgFile)) {
        std::fputs("vq_render_icons: cannot write scalable/apps\n", stderr);
        return 1;
    }
    return 0;
}
