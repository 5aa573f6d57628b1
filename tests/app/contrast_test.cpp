/*
 * Measures, for every window under a light palette and several dark ones, the contrast of each
 * visible, enabled text control with what lies behind it, and fails any figure below 4.5:1. The
 * data function crosses palettes with window kinds. Each row sets the application palette and
 * opens the window through openWindow. measure then picks a way to hide each control's text and
 * hands it to textContrast, which grabs the window with and without the text and compares the
 * pixels. initTestCase saves the starting palette and cleanup restores it after every row.
 * platformThemeGivesTheDarkPalette compares a live theme's palette with the stored copies and
 * prints it as a table row when they differ or no copy exists.
 */
#include "about/frm_about_box.h"
#include "expression/frm_main.h"
#include "keypad/calculator.h"
#include "keypad/cmd_buttons.h"
#include "keypad/output_display.h"
#include "sunrise/frm_sunrisecalc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QTest>
#include <QTimer>

// Every text of every window against what is drawn behind it, under the palettes desktops give:
// the contrast of its ink with the background under each of its pixels must reach 4.5:1.
class ContrastTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void platformThemeGivesTheDarkPalette();
    void everyTextStandsOutFromWhatIsBehindIt_data();
    void everyTextStandsOutFromWhatIsBehindIt();

private:
    // The application palette before any row changed it; the light rows set it and cleanup
    // restores it.
    QPalette m_light;
};

namespace {

// Only figures strictly below this fail, so a contrast of exactly 4.5 passes.
constexpr double kLeastContrast = 4.5;

// The roles in QPalette::ColorRole order, Active, Inactive and Disabled, as the platform themes
// give them under Xvfb: the GTK platform theme with GTK_THEME=Adwaita:dark, and qt6ct with its
// "darker" colour scheme, in Qt 6.4 (Debian 12) and Qt 6.8 (Debian 13). Every copy is a palette
// some desktop really has, so each is tried; VQ_PLATFORM_PALETTE makes the test compare the copy
// of the running Qt with the palette the platform theme really set.
constexpr std::size_t kRoles = 22; // Qt 6.6 added Accent after PlaceholderText
using RoleColours = std::array<QRgb, kRoles>;
// One stored palette: a name matched against VQ_PLATFORM_PALETTE, the Qt major.minor it was taken
// under, and each group's colours indexed by QPalette::ColorRole value.
struct DarkPalette
{
    const char* name;
    const char* qtVersion; // major.minor
    // Slots at or past roleCount are never read or set.
    RoleColours active;
    RoleColours inactive;
    RoleColours disabled;
};

// clang-format off
const DarkPalette kDarkPalettes[] = {
    {"adwaita-dark", "6.4",
     {0xfff0f0f0, 0xff323232, 0xff4b4b4b, 0xff2a2a2a, 0xff212121, 0xff262626, 0xfff0f0f0, 0xff4b4b4b, 0xfff0f0f0, 0xff242424, 0xff323232, 0xff191919, 0xff308cc6, 0xfff0f0f0, 0xff308cc6, 0xffff00ff, 0xff2b2b2b, 0xff000000, 0xffffffdc, 0xff000000, 0x80f0f0f0, 0},
     {0xfff0f0f0, 0xff323232, 0xff4b4b4b, 0xff2a2a2a, 0xff212121, 0xff262626, 0xfff0f0f0, 0xff4b4b4b, 0xfff0f0f0, 0xff242424, 0xff323232, 0xff191919, 0xff308cc6, 0xfff0f0f0, 0xff308cc6, 0xffff00ff, 0xff2b2b2b, 0xff000000, 0xffffffdc, 0xff000000, 0x80f0f0f0, 0},
     {0xff828282, 0xff323232, 0xff4b4b4b, 0xff2a2a2a, 0xffbebebe, 0xff262626, 0xff828282, 0xff4b4b4b, 0xff828282, 0xff323232, 0xff323232, 0xff252525, 0xff919191, 0xfff0f0f0, 0xff308cc6, 0xffff00ff, 0xff2b2b2b, 0xff000000, 0xffffffdc, 0xff000000, 0x80f0f0f0, 0}},
    {"qt6ct-darker", "6.4",
     {0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff, 0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9, 0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff, 0},
     {0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff, 0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9, 0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff, 0},
     {0xff808080, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xff808080, 0xffffffff, 0xff808080, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xff808080, 0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff, 0}},
    {"adwaita-dark", "6.8",
     {0xffffffff, 0xff323232, 0xff3e3e3e, 0xff383838, 0xff2c2c2c, 0xff383838, 0xffffffff, 0xffffffff, 0xffffffff, 0xff323232, 0xff323232, 0xff020202, 0xff15539e, 0xffffffff, 0xff308cc6, 0xffff00ff, 0xff2f2f2f, 0xff000000, 0xffffffdc, 0xff000000, 0xff9b9b9b, 0xff308cc6},
     {0xff919190, 0xff323232, 0xff3e3e3e, 0xff383838, 0xff2c2c2c, 0xff383838, 0xffffffff, 0xffffffff, 0xffffffff, 0xff323232, 0xff323232, 0xff020202, 0xff15539e, 0xffffffff, 0xff308cc6, 0xffff00ff, 0xff2f2f2f, 0xff000000, 0xffffffdc, 0xff000000, 0xff9b9b9b, 0xff308cc6},
     {0xff989898, 0xff323232, 0xff3e3e3e, 0xff383838, 0xff2c2c2c, 0xff383838, 0xff989898, 0xffffffff, 0xff989898, 0xff323232, 0xff323232, 0xff020202, 0xff15539e, 0xffffffff, 0xff308cc6, 0xffff00ff, 0xff2f2f2f, 0xff000000, 0xffffffdc, 0xff000000, 0xff9b9b9b, 0xff919191}},
    {"qt6ct-darker", "6.8",
     {0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff, 0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9, 0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff, 0xff12608a},
     {0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff, 0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9, 0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff, 0xff12608a},
     {0xff808080, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xff808080, 0xffffffff, 0xff808080, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xff808080, 0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff, 0xff12608a}},
};
// clang-format on

int roleCount()
{
    // Taking the smaller count keeps both sides in bounds: a Qt with fewer roles never sees the
    // extra slots, and a Qt with more never indexes past the array (its extra roles are left
    // untouched).
    return std::min(static_cast<int>(QPalette::NColorRoles), static_cast<int>(kRoles));
}

// Starts from a default QPalette, so any role past roleCount keeps its default, then sets each
// stored role in all three groups.
QPalette paletteOf(const DarkPalette& dark)
{
    QPalette palette;
    for (int role = 0; role < roleCount(); ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        const auto at = static_cast<std::size_t>(role);
        palette.setColor(QPalette::Active, r, QColor::fromRgba(dark.active[at]));
        palette.setColor(QPalette::Inactive, r, QColor::fromRgba(dark.inactive[at]));
        palette.setColor(QPalette::Disabled, r, QColor::fromRgba(dark.disabled[at]));
    }
    return palette;
}

// Cuts qVersion() to major.minor so it compares with DarkPalette::qtVersion; "a.b.c" gives "a.b",
// and value() yields an empty string for a missing part instead of failing.
QString runningQt()
{
    const QStringList parts = QString::fromLatin1(qVersion()).split('.');
    return parts.value(0) + '.' + parts.value(1);
}

// A palette written as a row of kDarkPalettes, for a Qt version that has no copy yet.
QString copyReady(const QPalette& palette, const QByteArray& name)
{
    QStringList groups;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QStringList colours;
        for (int role = 0; role < roleCount(); ++role) {
            // Each colour is written as 0x plus eight zero-padded hex digits of its ARGB value,
            // the form the table uses, so the output can be pasted in as a row.
            colours << QString("0x%1").arg(
                palette.color(group, static_cast<QPalette::ColorRole>(role)).rgba(), 8, 16,
                QChar('0'));
        }
        groups << "{" + colours.join(", ") + "}";
    }
    // The raw string keeps the quotes, so the name and the running Qt come out as quoted strings,
    // as in kDarkPalettes.
    return QString(R"({"%1", "%2", %3})")
        .arg(QString::fromLatin1(name), runningQt(), groups.join(", "));
}

// The data row's label, for example "adwaita-dark (Qt 6.4)"; the test body finds the palette again
// by comparing with this label.
QString rowName(const DarkPalette& dark)
{
    return QString("%1 (Qt %2)").arg(dark.name, dark.qtVersion);
}

// The palette column's value when VQ_PLATFORM_PALETTE is set; the test body then leaves the
// palette as the theme installed it.
const char* const kPlatformPalette = "platform theme";

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(QRgb colour)
{
    // Turns a 0–255 channel into linear light: small values are divided by 12.92, larger ones
    // follow the 2.4 power curve. For example, 255 gives exactly 1 and 0 gives 0.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Green weighs most, so white has luminance 1 and black 0.
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // Lighter over darker, each plus 0.05, so the ratio runs from 1 for equal colours to 21 for
    // white on black: (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The largest gap in any one channel, with alpha ignored; 0 means the two pixels match in colour.
int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QImage rendered(QWidget* window, const QRect& area)
{
    // RGB32 drops alpha, so the grabs with and without text compare on colour alone.
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Renders the widget's part of the window with its text and without it. The ink is the colour
// of the pixel the text changed most; the figure is its contrast with the lowest-contrast
// background under the text's pixels (those changed by at least half as much). Children are
// left out: they are measured on their own. Nothing, when no text pixel shows.
std::optional<double> textContrast(QWidget* window, QWidget* widget,
                                   const std::function<void(bool)>& showText)
{
    // The widget's rectangle in window coordinates, cut to the window.
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    QRegion own = QRegion(area).intersected(QRegion(window->rect()));
    // Intersecting each ancestor's rectangle, up to the window, keeps only the part of the widget
    // its ancestors leave showing.
    for (QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
         parent = parent->parentWidget()) {
        own &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size()); // clipped by parents
    }
    // Visible direct children are subtracted so their text is not credited to this widget; hidden
    // children draw nothing and are kept.
    for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            own -= QRect(child->mapTo(window, QPoint(0, 0)), child->size());
        }
    }
    // A widget fully covered by children or clipped away leaves nothing to grab.
    const QRect bounds = own.boundingRect();
    if (bounds.isEmpty()) {
        return std::nullopt;
    }
    // Order matters: grab with the text, hide it, grab again, then show it, so the widget ends as
    // it began for the next measurement.
    const QImage with = rendered(window, bounds);
    showText(false);
    const QImage without = rendered(window, bounds);
    showText(true);
    const qreal ratio = with.devicePixelRatio();

    int most = 0;
    QRgb ink = 0;
    std::vector<QPoint> changed;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            // The grabs are in device pixels and own is in logical ones, so each pixel is mapped
            // back; at a ratio of 2, device pixel (4, 6) becomes offset (2, 3) from the bounds'
            // corner.
            const QPoint logical = bounds.topLeft() + QPoint(x, y) / ratio;
            if (!own.contains(logical)) {
                continue;
            }
            const int by = difference(with.pixel(x, y), without.pixel(x, y));
            if (by > 0) {
                changed.emplace_back(x, y);
            }
            // The ink is the pixel the text changed most. On a tie the first in row order stays,
            // because only a strictly larger change replaces it.
            if (by > most) {
                most = by;
                ink = with.pixel(x, y);
            }
        }
    }
    // Hiding the text changed no pixel, so this widget gives no figure.
    if (most == 0) {
        return std::nullopt;
    }
    // Starts at 21, the highest possible ratio, so any pixel that counts can only lower it.
    double least = 21;
    for (const QPoint& p : changed) {
        // Only pixels changed by at least half the largest change count as text: with most = 120,
        // a change of 60 counts and 59 does not. Each counted pixel is judged against the
        // background beneath it.
        if (2 * difference(with.pixel(p), without.pixel(p)) >= most) {
            least = std::min(least, contrast(ink, without.pixel(p)));
        }
    }
    return least;
}

// Hides the text by making the colours it is drawn in transparent, in this widget only.
std::function<void(bool)> hideByPalette(QWidget* widget, std::vector<QPalette::ColorRole> roles)
{
    // The palette is saved once, when the function is made, so showing always restores that
    // palette, however many times hiding ran. Hiding copies the saved palette and makes the given
    // roles transparent.
    return [widget, roles = std::move(roles), saved = widget->palette()](bool show) {
        if (show) {
            widget->setPalette(saved);
            return;
        }
        QPalette hidden = saved;
        for (const QPalette::ColorRole role : roles) {
            hidden.setColor(role, Qt::transparent);
        }
        widget->setPalette(hidden);
    };
}

// A drawn key is drawn again without its caption.
std::function<void(bool)> hideCaption(vq::CmdPictureBox* key)
{
    // The init-capture copies the key's record once; each call redraws from that copy and clears
    // the caption only when hiding, so showing brings the caption back unchanged.
    return [key, record = key->shown()](bool show) {
        vq::CmdButtonInfo drawn = record;
        if (!show) {
            drawn.Caption.clear();
        }
        vq::CmdButtons::DrawCmdButton(drawn, *key);
    };
}

// One measured control: its object name, or its class name when it has none, with its lowest
// contrast.
struct Figure
{
    QString control;
    double contrast;
};

// Each visible, enabled control that shows text: disabled controls are exempt, as they are for
// the guidelines, and the keypad's disabled keys are grey by design.
std::vector<Figure> measure(QWidget* window)
{
    std::vector<Figure> figures;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !widget->isEnabled() || widget->isWindow()) {
            continue;
        }
        std::function<void(bool)> showText;
        // The first matching branch wins, so drawn keys, output displays and line edits are
        // handled before the general label and button cases.
        if (auto* key = qobject_cast<vq::CmdPictureBox*>(widget)) {
            showText = hideCaption(key);
        } else if (qobject_cast<vq::OutputDisplay*>(widget) != nullptr ||
                   qobject_cast<QLineEdit*>(widget) != nullptr) {
            // These are hidden through the Text role alone.
            showText = hideByPalette(widget, {QPalette::Text});
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            // Labels and buttons are hidden through whatever role they draw in; empty ones are
            // skipped because they show no text.
            showText = hideByPalette(widget, {widget->foregroundRole()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button && !button->text().isEmpty()) {
            showText = hideByPalette(widget, {widget->foregroundRole()});
        } else if (qobject_cast<QGroupBox*>(widget) != nullptr) {
            // Group boxes have both WindowText and Text cleared, and menu bars WindowText and
            // ButtonText.
            showText = hideByPalette(widget, {QPalette::WindowText, QPalette::Text});
        } else if (qobject_cast<QMenuBar*>(widget) != nullptr) {
            showText = hideByPalette(widget, {QPalette::WindowText, QPalette::ButtonText});
        } else {
            continue;
        }
        // A control with no visible text pixel gives no figure and is left out.
        if (const auto figure = textContrast(window, widget, showText)) {
            figures.push_back({widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                              : widget->objectName(),
                               *figure});
        }
    }
    return figures;
}

// Each window as a user sees it with every kind of text it can show.
QWidget* openWindow(const QString& kind)
{
    QWidget* window = nullptr;
    // Fills the input, the output and the notice so all three show text while measured.
    if (kind == "main") {
        auto* main = new vq::frmMain;
        main->findChild<QLineEdit*>("txtInput")->setText("Sin(30)");
        main->findChild<QLineEdit*>("txtOutput")->setText("0.5");
        main->findChild<QLabel*>("lblInputNotice")->setText("Not inserted: too long");
        window = main;
    } else if (kind.startsWith("keypad")) {
        window = new vq::Calculator;
    } else if (kind.startsWith("sunrise")) {
        window = new vq::frmSunrisecalc;
        if (kind == "sunrise notice") { // a field not taken: the notice and the italic times
            window->findChild<QLineEdit*>("txtLatitude")->setText("40,7");
        }
    } else {
        window = new vq::frmAboutBox;
    }
    // Grabs need an exposed window; if it never appears, it is deleted and null is returned, which
    // the test body fails on.
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        delete window;
        return nullptr;
    }
    // Typed only after exposure, so the key clicks reach a displayed widget.
    if (kind == "keypad error") {
        QTest::keyClicks(window->findChild<vq::OutputDisplay*>("OutputWindow"), "1/0=");
    }
    // Stopping the timer and putting the label at a fixed place keeps it in the same spot in both
    // grabs, so its movement is not counted as changed pixels.
    if (auto* scrolling = window->findChild<QTimer*>("ScrollingText")) {
        scrolling->stop();
        window->findChild<QLabel*>("lblScrollingText")->move(8, 0); // the features in view
    }
    return window;
}

} // namespace

void ContrastTest::initTestCase()
{
    // Runs before any row sets a palette, so this is the palette the application started with.
    m_light = QApplication::palette();
}

void ContrastTest::cleanup()
{
    // Runs after every row, so one row's dark palette never reaches the next.
    QApplication::setPalette(m_light);
}

void ContrastTest::platformThemeGivesTheDarkPalette()
{
    // This check only means something when a real theme set the palette; the variable names the
    // stored palette to compare with.
    const QByteArray expected = qgetenv("VQ_PLATFORM_PALETTE");
    if (expected.isEmpty()) {
        QSKIP("run under a real platform theme with VQ_PLATFORM_PALETTE naming its palette");
    }
    const QPalette given = QApplication::palette();
    // lighter(front, back) holds when the front colour is brighter. For the theme's palette to
    // count as dark, text must be lighter than both the window and the base.
    const auto lighter = [&given](QPalette::ColorRole front, QPalette::ColorRole back) {
        return luminance(given.color(front).rgba()) > luminance(given.color(back).rgba());
    };
    QVERIFY2(lighter(QPalette::WindowText, QPalette::Window) &&
                 lighter(QPalette::Text, QPalette::Base),
             qPrintable("the theme gives no dark palette: " + copyReady(given, expected)));

    // A copy must match both the name and the running major.minor, since the stored rows show the
    // same theme giving different colours under different Qt versions.
    const auto* dark = std::ranges::find_if(kDarkPalettes, [&expected](const DarkPalette& p) {
        return expected == p.name && runningQt() == p.qtVersion;
    });
    if (dark == std::end(kDarkPalettes)) {
        // The texts are still measured under the theme's own palette below.
        qInfo().noquote() << "no copy of this theme's palette for Qt" << runningQt()
                          << "yet; it gives" << copyReady(given, expected);
        return;
    }
    const QPalette made = paletteOf(*dark);
    // Every group and role must match exactly, alpha included. The first mismatch fails and prints
    // the theme's whole palette as a row to store.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < roleCount(); ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            QVERIFY2(given.color(group, r).rgba() == made.color(group, r).rgba(),
                     qPrintable(QString("group %1 role %2: the theme gives %3, the test has %4; "
                                        "the theme's palette: %5")
                                    .arg(group)
                                    .arg(role)
                                    .arg(given.color(group, r).name(QColor::HexArgb),
                                         made.color(group, r).name(QColor::HexArgb),
                                         copyReady(given, expected))));
        }
    }
}

void ContrastTest::everyTextStandsOutFromWhatIsBehindIt_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("window");
    QStringList palettes;
    // With a live theme, only its own palette is tried. Otherwise light and every stored dark copy
    // are tried, each with the six window kinds: with four copies, that is 5 × 6 = 30 rows.
    if (qEnvironmentVariableIsSet("VQ_PLATFORM_PALETTE")) {
        palettes << kPlatformPalette;
    } else {
        palettes << "light";
        for (const DarkPalette& dark : kDarkPalettes) {
            palettes << rowName(dark);
        }
    }
    for (const QString& palette : palettes) {
        for (const char* window :
             {"main", "keypad", "keypad error", "sunrise", "sunrise notice", "about"}) {
            // Row names read "palette, window", for example "light, main".
            QTest::addRow("%s, %s", qPrintable(palette), window) << palette << QString(window);
        }
    }
}

void ContrastTest::everyTextStandsOutFromWhatIsBehindIt()
{
    QFETCH(QString, palette);
    QFETCH(QString, window);
    // Set as a platform theme sets it: the application's palette, before any window is made.
    if (palette == "light") {
        QApplication::setPalette(m_light);
    } else if (palette != kPlatformPalette) {
        // A stored palette is found by its row label; the platform theme row sets nothing and
        // keeps what the theme installed.
        for (const DarkPalette& dark : kDarkPalettes) {
            if (palette == rowName(dark)) {
                QApplication::setPalette(paletteOf(dark));
            }
        }
    }
    // The window is deleted when the row ends, before cleanup restores the palette.
    const std::unique_ptr<QWidget> shown(openWindow(window));
    QVERIFY(shown != nullptr);

    const std::vector<Figure> figures = measure(shown.get());
    // An empty list means nothing was measured, so a window with no measurable text fails instead
    // of passing with nothing checked.
    QVERIFY(!figures.empty());
    QStringList report;
    QStringList failures;
    for (const Figure& figure : figures) {
        // One decimal place: a contrast of 4.449 prints as 4.4 and fails.
        const QString line = QString("%1 %2").arg(figure.control).arg(figure.contrast, 0, 'f', 1);
        report << line;
        if (figure.contrast < kLeastContrast) {
            failures << line;
        }
    }
    // Every figure is logged, passing or not, so each control's margin shows in the output.
    qInfo().noquote() << report.join(", ");
    QVERIFY2(failures.isEmpty(), qPrintable("below 4.5:1: " + failures.join(", ")));
}

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
