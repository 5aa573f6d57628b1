#include "keypad/calculator.h"

#include "app/accessibility.h"
#include "app/artwork.h"
#include "app/screen_fit.h"
#include "app/twips.h"
#include "app/typed_decimal.h"
#include "app/windows.h"
#include "keypad/output_display.h"
#include "keypad/spoken_keypad.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace vq {
namespace {

// "Inv" has no key of its own: from the display it would take three Tabs and Space.
constexpr char kInvShortcut[] = "Ctrl+I";

// Light grey brushed metal: fine horizontal grain in long streaks under broad soft sheens.
QImage brushedMetal(qreal ratio)
{
    static std::map<qreal, QImage> made;
    auto [found, added] = made.try_emplace(ratio);
    if (!added) {
        return found->second;
    }
    const int width = static_cast<int>(std::lround(800 * ratio));
    const int height = static_cast<int>(std::lround(600 * ratio));
    QImage image(width, height, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);

    std::minstd_rand random(1977); // the same sheet every time
    std::uniform_real_distribution<float> spread(-1.0F, 1.0F);
    const int reach = std::max(2, static_cast<int>(std::lround(16 * ratio)));
    std::vector<float> grain(static_cast<std::size_t>(width));
    std::vector<float> sums(static_cast<std::size_t>(width) + 1);
    float rowShade = 0;
    for (int y = 0; y < height; ++y) {
        rowShade = 0.6F * rowShade + 0.4F * 8 * spread(random);
        for (std::size_t x = 0; x < grain.size(); ++x) {
            grain[x] = spread(random);
            sums[x + 1] = sums[x] + grain[x];
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float down = static_cast<float>(y) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const int from = std::max(0, x - reach);
            const int to = std::min(width, x + reach + 1);
            const float streak =
                (sums[static_cast<std::size_t>(to)] - sums[static_cast<std::size_t>(from)]) /
                static_cast<float>(to - from);
            const float across = static_cast<float>(x) / static_cast<float>(width);
            const float sheen = 12 * std::cos((across * 1.4F - down * 0.8F) * 6.2832F);
            const float value =
                204 + rowShade + 36 * streak + 3 * grain[static_cast<std::size_t>(x)] + sheen;
            const int grey = std::clamp(static_cast<int>(std::lround(value)), 4, 249);
            line[x] = qRgb(grey - 3, grey, grey + 5);
        }
    }
    found->second = image;
    return image;
}

// The picture behind every other control.
class BrushedMetalPicture : public QWidget
{
public:
    explicit BrushedMetalPicture(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QImage picture = brushedMetal(devicePixelRatioF());
        QPainter painter(this);
        painter.scale(width() / 800.0, height() / 600.0);
        const QRectF shown = painter.transform().inverted().mapRect(QRectF(event->rect()));
        painter.drawImage(shown, picture,
                          QRectF(shown.topLeft() * picture.devicePixelRatio(),
                                 shown.size() * picture.devicePixelRatio()));
    }
};

// An image control with a single border that acts on a left click, and on Space or Enter while
// it has the focus.
class IconImage : public PressableWidget
{
public:
    IconImage(QWidget* parent, std::function<void()> clicked)
        : PressableWidget(parent)
        , m_clicked(std::move(clicked))
    {}

    void press() override { m_clicked(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        programIcon().paint(&painter, rect().adjusted(1, 1, -1, -1));
        paintFocus(painter);
    }

private:
    std::function<void()> m_clicked;
};

// What a screen reader announces as the keys that press a key: its characters and shortcut.
QStringList keyBindings(const KeypadButton& key)
{
    QStringList keys;
    for (const char c : key.characters) {
        switch (c) {
        case '\b':
            keys << QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText);
            break;
        case '\r':
            keys << QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText);
            break;
        case '\x1b':
            keys << QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText);
            break;
        default:
            if (!keys.contains(QString(QChar(c)), Qt::CaseInsensitive)) {
                keys << QString(QChar(c));
            }
        }
    }
    if (!key.shortcut.empty()) {
        keys << QKeySequence(QString::fromUtf8(key.shortcut.data(),
                                               static_cast<qsizetype>(key.shortcut.size())),
                             QKeySequence::PortableText)
                    .toString(QKeySequence::NativeText);
    }
    return keys;
}

template <class Control>
Control* place(Control* control, const char* name, const QRect& geometry, const char* toolTip)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    if (toolTip != nullptr) {
        control->setToolTip(toolTip);
    }
    return control;
}

// Option buttons, the check box and their frames: black text on light grey.
void paintLightGrey(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, lightGrey());
    palette.setColor(QPalette::Button, lightGrey()); // the buttons' background role
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The desktop's own style for options and check boxes, their marks and the gap after them drawn
// at the layout's scale: at full size they would crowd out the captions of a smaller layout.
class ScaledMarkStyle : public QProxyStyle
{
public:
    explicit ScaledMarkStyle(double scale)
        : QProxyStyle(QApplication::style()->name())
        , m_scale(scale)
    {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        const int full = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return static_cast<int>(std::lround(full * m_scale));
        default:
            return full;
        }
    }

private:
    double m_scale;
};

// Where the caption still does not fit (the smallest layouts), the control grows into the free
// room beside it, and where that is not enough its font shrinks, until the caption shows whole.
void keepCaptionWhole(QAbstractButton* button, int room)
{
    if (button->sizeHint().width() <= button->width()) {
        return;
    }
    button->resize(std::max(button->width(), std::min(room, button->sizeHint().width())),
                   button->height());
    QFont font = button->font();
    constexpr qreal kSmallest = 3;
    while (button->sizeHint().width() > button->width() && font.pointSizeF() > kSmallest) {
        font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.25));
        button->setFont(font);
    }
}

} // namespace

Calculator::Calculator(QWidget* owner)
    : QMainWindow(nullptr)
    , m_owner(owner)
{
    setObjectName("Calculator");
    setWindowTitle("Vanzo Quantovista-Conversions Calculator ");
    setWindowIcon(programIcon());
    setFont(sansSerif());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    createMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    qApp->installEventFilter(this); // key preview: the window sees each key before its controls
}

Calculator::~Calculator()
{
    qApp->removeEventFilter(this);
    unloadControls();
}

void Calculator::createMenus()
{
    QMenu* mnufile = menuBar()->addMenu("&File");
    mnufile->setObjectName("mnufile");
    QAction* mnuq = mnufile->addAction("&Quit", this, &Calculator::mnuq_triggered);
    mnuq->setObjectName("mnuq");
    mnuq->setShortcut(Qt::Key_F4);

    QMenu* mnuhelpQuantovista = menuBar()->addMenu("&Help");
    mnuhelpQuantovista->setObjectName("mnuhelpQuantovista");
    mnuQuantovista = mnuhelpQuantovista->addAction("&About Quantovista...", this,
                                                   &Calculator::mnuQuantovista_triggered);
    mnuQuantovista->setObjectName("mnuQuantovista");
}

void Calculator::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        fitToScreen();
        loadControls();
        centreOnScreen();
    }
    QMainWindow::setVisible(visible);
}

void Calculator::loadControls()
{
    unloadControls(); // a previous opening's controls, should they still be here
    m_client = new QWidget;
    m_client->setObjectName("client");
    m_client->setFixedSize(scaled(5580), scaled(7740));
    m_client->setFont(sansSerif(8.25 * m_layoutScale));
    QPalette black = m_client->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_client->setPalette(black);
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    createControls();
    m_loaded = true;
    Form_Load();
}

void Calculator::createControls()
{
    Image1 = place(new BrushedMetalPicture(m_client), "Image1", scaledRect(-840, -120, 12000, 9000),
                   nullptr);
    About = place(new IconImage(m_client, [this] { About_clicked(); }), "About",
                  scaledRect(4440, 0, 750, 750), "Vidizod Icon");
    About->setAccessibleName("About Quantovista");

    lblCopyright = place(new QLabel("Copyright \u00a9 Vanzo\nAll rights reserved", m_client),
                         "lblCopyright", scaledRect(3480, 720, 2085, 405), nullptr);
    lblCopyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCopyright->setFont(layoutFont("Small Fonts", 6.75 * m_layoutScale, true));
    lblCopyright->setAttribute(Qt::WA_TransparentForMouseEvents); // the icon above stays clickable
    QPalette blackText = lblCopyright->palette();
    blackText.setColor(QPalette::WindowText, Qt::black);
    lblCopyright->setPalette(blackText);

    OutputWindow = place(new OutputDisplay(m_client), "OutputWindow",
                         scaledRect(120, 120, 4215, 285), "Calculator Output Window");
    OutputWindow->setAccessibleName("Display");
    connect(OutputWindow, &OutputDisplay::pasteRequested, this,
            [this] { OutputWindow_paste(true); });
    m_announcer = new Announcer(m_client);

    RadixFrame = place(new ControlGroup("Radix", m_client), "RadixFrame",
                       scaledRect(120, 480, 4215, 255), "Radix");
    RadixFrame->setAccessibleDescription("How the display is written and read");
    paintLightGrey(RadixFrame);
    const auto option = [this](QWidget* frame, const char* name, const char* caption,
                               const QRect& geometry, const char* toolTip, auto handler) {
        auto* button = place(new OptionButton(caption, frame), name, geometry, toolTip);
        paintLightGrey(button);
        connect(button, &QRadioButton::clicked, this, handler);
        return button;
    };
    Roman = option(RadixFrame, "Roman", "Rom", scaledRect(120, 0, 735, 255), "Roman Numeral Input",
                   [this] { Radix_clicked(kRadixRoman); });
    Hex = option(RadixFrame, "Hex", "Hex", scaledRect(960, 0, 615, 255), "Hex Input",
                 [this] { Radix_clicked(kRadixHex); });
    Dec = option(RadixFrame, "Dec", "Dec", scaledRect(1800, 0, 615, 255), "Decimal Input",
                 [this] { Radix_clicked(kRadixDec); });
    Oct = option(RadixFrame, "Oct", "Oct", scaledRect(2640, 0, 615, 255), "Octal Input",
                 [this] { Radix_clicked(kRadixOct); });
    Bin = option(RadixFrame, "Bin", "Bin", scaledRect(3360, 0, 615, 315), "Binary Input",
                 [this] { Radix_clicked(kRadixBin); });
    Dec->setChecked(true);

    DegRadGradFrame = place(new ControlGroup("Angle unit", m_client), "DegRadGradFrame",
                            scaledRect(240, 840, 2415, 255), nullptr);
    paintLightGrey(DegRadGradFrame);
    Deg = option(DegRadGradFrame, "Deg", "Deg", scaledRect(120, 0, 615, 255), "Degrees",
                 [this] { Angle_clicked(kAngleDeg); });
    Rad = option(DegRadGradFrame, "Rad", "Rad", scaledRect(840, 0, 615, 255), "Radians",
                 [this] { Angle_clicked(kAngleRad); });
    Grad = option(DegRadGradFrame, "Grad", "Grad", scaledRect(1560, 0, 735, 255), "Gradients",
                  [this] { Angle_clicked(kAngleGrad); });
    Deg->setChecked(true);

    InvCheckBox =
        place(new OptionCheckBox("Inv", m_client), "InvCheckBox", scaledRect(2760, 840, 615, 255),
              "Inverse - Causes some keys to perform the inverse of what's on the key");
    paintLightGrey(InvCheckBox);
    connect(InvCheckBox, &QCheckBox::clicked, this, &Calculator::InvCheckBox_clicked);

    // Room to the next control (or the frame's end), in twips.
    const std::pair<QAbstractButton*, int> rooms[] = {
        {Roman, 840}, {Hex, 840}, {Dec, 840},  {Oct, 720},        {Bin, 855},
        {Deg, 720},   {Rad, 720}, {Grad, 855}, {InvCheckBox, 720}};
    QStyle* marks = nullptr;
    if (m_layoutScale < 1) {
        marks = new ScaledMarkStyle(m_layoutScale);
        marks->setParent(m_client);
    }
    for (const auto& [button, room] : rooms) {
        if (marks != nullptr) {
            button->setStyle(marks);
        }
        keepCaptionWhole(button, scaled(room));
    }

    createKeys();

    // The display, the options, then the keys row by row; the about picture last.
    QWidget* previous = OutputWindow;
    for (QWidget* next :
         std::initializer_list<QWidget*>{Roman, Hex, Dec, Oct, Bin, Deg, Rad, Grad, InvCheckBox}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (CmdPictureBox* pb : pbButton) {
        setTabOrder(previous, pb);
        previous = pb;
    }
    setTabOrder(previous, About);
}

void Calculator::createKeys()
{
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(i)];
        auto* pb = new CmdPictureBox(key.face, m_client, m_layoutScale);
        pb->setObjectName(QString("pbButton(%1)").arg(i));
        pb->move(scaled(key.leftTwips()), scaled(key.topTwips()));
        pbButton[static_cast<std::size_t>(i)] = pb;
        connect(pb, &CmdPictureBox::mouseDown, this, [this, i] { pbButton_MouseDown(i); });
        connect(pb, &CmdPictureBox::mouseMove, this, [this, i](int mask, int, double x, double y) {
            pbButton_MouseMove(i, mask, x, y);
        });
        connect(pb, &CmdPictureBox::mouseUp, this, [this, i] { pbButton_MouseUp(i); });
        connect(pb, &CmdPictureBox::doubleClicked, this, [this, i] { pbButton_DblClick(i); });
        connect(pb, &CmdPictureBox::gotFocus, this, [this, i] { pbButton_GotFocus(i); });
        connect(pb, &CmdPictureBox::lostFocus, this, [this, i] { pbButton_LostFocus(i); });
        connect(pb, &CmdPictureBox::accessiblePress, this, [this, i] { PressButton(i); });
        connect(pb, &CmdPictureBox::spaceDown, this, [this, i] { pbButton_MouseDown(i); });
        connect(pb, &CmdPictureBox::spaceUp, this, [this, i] { pbButton_MouseUp(i); });
        connect(pb, &CmdPictureBox::spaceCancelled, this,
                [this, i] { pbButton_MouseMove(i, kMouseLeft, -1, -1); }); // drawn up, no press
        connect(pb, &CmdPictureBox::arrow, this, [this, i](int direction) {
            const GridStep steps[] = {GridStep::Left, GridStep::Right, GridStep::Up,
                                      GridStep::Down};
            if (const auto next = m_keypad.neighbour(i, steps[direction])) {
                pbButton[static_cast<std::size_t>(*next)]->setFocus(Qt::TabFocusReason);
            }
        });
        pb->setKeyBindings(keyBindings(key));
    }
}

void Calculator::Form_Load()
{
    m_keypad.load();
    SetupCommandButtons();
    showKeypad();
    mnuQuantovista->setEnabled(hasWindowFactory(WindowKind::About));
    OutputWindow->setFocus(Qt::OtherFocusReason);
}

QScreen* Calculator::homeScreen() const
{
    return m_owner ? m_owner->screen() : screen();
}

// What the desktop adds around the window, title bar included: its own frame once it has been
// shown framed, otherwise the opener's, which the same window manager drew, or another window's
// of the program; nothing where none is known.
QSize Calculator::frameExtent() const
{
    const auto extent = [](const QWidget* window) {
        return (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0));
    };
    const QSize own = extent(this);
    if (own != QSize(0, 0)) {
        return own;
    }
    if (m_owner && m_owner->isVisible()) {
        return extent(m_owner->window());
    }
    // Opened without an opener: any shown window of the program has the desktop's frame.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && window->isWindow() &&
            window->windowType() == Qt::Window && extent(window) != QSize(0, 0)) {
            return extent(window);
        }
    }
    return own;
}

// On a screen too small for the window as drawn (1366 x 768 at 150 % leaves about 911 x 485
// pixels), the client area and its fonts are laid out smaller, in proportion, so that every key
// stays on the screen and within reach; the menu bar and the frame keep their size.
void Calculator::fitToScreen()
{
    const QRect area = homeScreen()->availableGeometry();
    const QSize fixed = frameExtent() + QSize(0, menuBar()->sizeHint().height());
    const double fitting =
        fitScale({fromTwips(5580), fromTwips(7740)}, {fixed.width(), fixed.height()},
                 {area.width(), area.height()}, kLeastKeypadScale);
    m_layoutScale = KeypadLayoutScale(fitting, homeScreen()->devicePixelRatio());
}

// Centred by its frame, and never partly off the screen's available area.
void Calculator::centreOnScreen()
{
    layout()->activate();
    const QRect area = homeScreen()->availableGeometry();
    const QSize frame = size() + frameExtent();
    const ScreenPoint place = centreInside({frame.width(), frame.height()},
                                           {area.x(), area.y(), area.width(), area.height()});
    move(place.x, place.y);
}

int Calculator::scaled(int twips) const
{
    return static_cast<int>(std::lround(twips * m_layoutScale / 15.0));
}

QRect Calculator::scaledRect(int left, int top, int width, int height) const
{
    return {scaled(left), scaled(top), scaled(width), scaled(height)};
}

void Calculator::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        m_loaded = false;
        // The controls go once the window is hidden; the engine, and with it the memory, stays.
        QTimer::singleShot(0, this, [this] {
            if (!m_loaded) {
                unloadControls();
            }
        });
    }
}

void Calculator::unloadControls()
{
    // Deleting controls moves the focus among the keys: their handlers must not hear of it.
    for (CmdPictureBox* pb : pbButton) {
        if (pb != nullptr) {
            pb->disconnect(this);
        }
    }
    delete takeCentralWidget();
    m_client = nullptr;
    Image1 = nullptr;
    About = nullptr;
    lblCopyright = nullptr;
    OutputWindow = nullptr;
    m_announcer = nullptr;
    RadixFrame = nullptr;
    Roman = Hex = Dec = Oct = Bin = nullptr;
    DegRadGradFrame = nullptr;
    Deg = Rad = Grad = nullptr;
    InvCheckBox = nullptr;
    pbButton.fill(nullptr);
}

void Calculator::SetupCommandButtons()
{
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        InitCmdButton(udtButtons[at], *pbButton[at], kKeypadButtons[at].caption);
        udtButtons[at].Font.FontSize = static_cast<std::int16_t>(kKeypadButtons[at].pointSize);
        nameKey(i);
        CmdButtons::DrawCmdButton(udtButtons[at], *pbButton[at]);
    }
}

void Calculator::nameKey(int index)
{
    const std::string_view name = m_keypad.spokenName(index);
    pbButton[static_cast<std::size_t>(index)]->setSpokenName(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// The picture box keeps its drawings and measures in pixels by its nature.
void Calculator::InitCmdButton(CmdButtonInfo& r, CmdPictureBox&, std::string_view caption)
{
    r.State = kCmdButtonUp;
    r.BevelWidth = 0;
    r.Font.FontName = "MS Sans Serif";
    r.Font.FontSize = 8;
    r.Font.FontBold = true;
    r.Font.FontItalic = false;
    r.Font.FontUnderline = 0;
    r.Font.ForeColor = kCmdColourWhite;
    r.Caption = caption;
    r.VAlign = "center";
    r.HAlign = "center";
    r.WordWrap = false;
    r.HasFocus = false;
}

void Calculator::DisableCmdButton(CmdButtonInfo& r, CmdPictureBox& pb)
{
    pb.repaint();
    r.State = kCmdButtonDisabled;
    CmdButtons::DrawCmdButton(r, pb);
    pb.setEnabled(false);
}

void Calculator::EnableCmdButton(CmdButtonInfo& r, CmdPictureBox& pb)
{
    pb.repaint();
    r.State = kCmdButtonUp;
    CmdButtons::DrawCmdButton(r, pb);
    pb.setEnabled(true);
}

void Calculator::follow(int index, const PressStep& step)
{
    const auto at = static_cast<std::size_t>(index);
    if (step.repaintFirst) {
        pbButton[at]->repaint();
    }
    if (step.redraw) {
        CmdButtons::DrawCmdButton(udtButtons[at], *pbButton[at]);
    }
    if (step.run) {
        runOperation(index);
    }
}

void Calculator::pbButton_MouseDown(int index)
{
    follow(index, pressMouseDown(udtButtons[static_cast<std::size_t>(index)]));
}

void Calculator::pbButton_MouseMove(int index, int buttonMask, double x, double y)
{
    const auto at = static_cast<std::size_t>(index);
    follow(index, pressMouseMove(udtButtons[at], buttonMask, x, y, pbButton[at]->scaleWidth(),
                                 pbButton[at]->scaleHeight()));
}

void Calculator::pbButton_MouseUp(int index)
{
    follow(index, pressMouseUp(udtButtons[static_cast<std::size_t>(index)]));
}

void Calculator::pbButton_DblClick(int index)
{
    follow(index, pressDoubleClick(udtButtons[static_cast<std::size_t>(index)]));
}

void Calculator::pbButton_GotFocus(int index)
{
    follow(index, pressFocus(udtButtons[static_cast<std::size_t>(index)], true));
}

void Calculator::pbButton_LostFocus(int index)
{
    follow(index, pressFocus(udtButtons[static_cast<std::size_t>(index)], false));
}

void Calculator::PressButton(int index)
{
    if (!m_loaded || index < 0 || index >= kKeypadButtonCount) {
        return;
    }
    pbButton_MouseDown(index);
    pbButton_GotFocus(index);
    pbButton_MouseUp(index);
    pbButton_LostFocus(index);
}

void Calculator::runOperation(int index)
{
    OutputWindow->setNotice({});
    const KeypadSnapshot before = snapshot(m_keypad);
    const bool displayHadFocus = OutputWindow->hasFocus();
    const bool handBack = m_keypad.dispatch(index);
    showKeypad();
    if (handBack) {
        OutputWindow->setFocus(Qt::OtherFocusReason);
    }
    // A screen reader reads the display when the focus moves to it; only what it does not show
    // is then announced beside.
    const bool displayTold = !displayHadFocus && OutputWindow->hasFocus();
    announce(spokenPress(m_keypad, index, before, displayTold));
}

void Calculator::announce(const std::string& text)
{
    if (!text.empty()) {
        m_announcer->announce(QString::fromStdString(text));
    }
}

void Calculator::showKeypad()
{
    OutputWindow->setText(m_keypad.display());
    OutputWindow->setTextColour(fromColourValue(m_keypad.displayColour()));
    if (InvCheckBox->isChecked() != m_keypad.invChecked()) {
        const QSignalBlocker quiet(InvCheckBox);
        InvCheckBox->setChecked(m_keypad.invChecked());
        relabelInvKeys();
    }
    showEnabledKeys();
}

void Calculator::relabelInvKeys()
{
    for (const int index : kInvRelabelledButtons) {
        const auto at = static_cast<std::size_t>(index);
        udtButtons[at].Caption = m_keypad.caption(index);
        nameKey(index);
        CmdButtons::DrawCmdButton(udtButtons[at], *pbButton[at]);
    }
}

// Only keys whose look must change are redrawn; those to disable go first.
void Calculator::showEnabledKeys()
{
    for (std::size_t i = 0; i < udtButtons.size(); ++i) {
        if (!m_keypad.enabled(static_cast<int>(i)) && udtButtons[i].State != kCmdButtonDisabled) {
            DisableCmdButton(udtButtons[i], *pbButton[i]);
        }
    }
    for (std::size_t i = 0; i < udtButtons.size(); ++i) {
        if (m_keypad.enabled(static_cast<int>(i)) && udtButtons[i].State == kCmdButtonDisabled) {
            EnableCmdButton(udtButtons[i], *pbButton[i]);
        }
    }
}

void Calculator::Radix_clicked(std::int16_t radix)
{
    QRadioButton* clicked = radixOption(radix);
    const bool focused = clicked->hasFocus();
    if (!m_keypad.clickRadix(radix)) {
        // The check goes back to the mode in force, and the focus with it where the keyboard
        // moved it, so that what is seen, heard and typed agree.
        QRadioButton* inForce = radixOption(m_keypad.state().iCurrentRadix);
        inForce->setChecked(true);
        if (focused) {
            inForce->setFocus(Qt::OtherFocusReason);
        }
    }
    showKeypad();
    announce(spokenRadixClick(m_keypad, radix));
}

QRadioButton* Calculator::radixOption(std::int16_t radix) const
{
    switch (radix) {
    case kRadixRoman:
        return Roman;
    case kRadixHex:
        return Hex;
    case kRadixOct:
        return Oct;
    case kRadixBin:
        return Bin;
    default:
        return Dec;
    }
}

void Calculator::Angle_clicked(std::int16_t unit)
{
    m_keypad.clickAngle(unit);
    // A screen reader reads the option that takes the focus, tooltip "Radians" and all (an arrow
    // clicks the next option before moving the focus there); it is told only a change made from
    // outside the group, as by its own action.
    if (!DegRadGradFrame->isAncestorOf(QApplication::focusWidget())) {
        announce(std::string(angleName(unit)));
    }
}

void Calculator::InvCheckBox_clicked(bool checked)
{
    // A screen reader says the new state of the box that has the focus; from a shortcut it
    // does not.
    const bool toldByBox = InvCheckBox->hasFocus();
    m_keypad.clickInv(checked);
    relabelInvKeys();
    OutputWindow->setFocus(Qt::OtherFocusReason);
    if (!toldByBox) {
        announce(checked ? "Inv on" : "Inv off");
    }
}

// A refused paste changes nothing: its reason is shown over the display, where the eyes are,
// until the next key, and said.
void Calculator::OutputWindow_paste(bool fromMenu)
{
    const bool displayHadFocus = OutputWindow->hasFocus();
    const PasteResult pasted =
        m_keypad.TryPaste(QGuiApplication::clipboard()->text().toStdString());
    if (!pasted.taken) {
        OutputWindow->setNotice(
            QString::fromUtf8(pasted.why.data(), static_cast<qsizetype>(pasted.why.size())));
        announce(std::string(pasted.why));
        return;
    }
    showKeypad();
    OutputWindow->setFocus(Qt::OtherFocusReason);
    // A screen reader reads the display itself when the focus moves onto it, also when it comes
    // back from the menu the paste was chosen on.
    if (displayHadFocus && !fromMenu) {
        announce(spokenDisplay(m_keypad.display()));
    }
}

void Calculator::About_clicked()
{
    showWindowModal(WindowKind::About, this);
}

void Calculator::mnuq_triggered()
{
    close();
}

void Calculator::mnuQuantovista_triggered()
{
    showWindow(WindowKind::About, this);
}

bool Calculator::Form_KeyPress(const QKeyEvent& event)
{
    // Alt and Meta combinations belong to menus and the desktop, not to the keypad.
    if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    char32_t character = 0;
    switch (event.key()) {
    case Qt::Key_Backspace:
        character = 8;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        character = 13;
        break;
    case Qt::Key_Escape:
        character = 27;
        break;
    default:
        character = typedCharacter(event);
        if (character == 0) {
            return false;
        }
    }
    // With Ctrl a letter types its control character (Ctrl+M is Enter), whatever text the
    // platform reports with it; Ctrl+R and the like are then free to be shortcuts.
    if ((event.modifiers() & Qt::ControlModifier) && character < 0x80 &&
        std::isalpha(static_cast<int>(character))) {
        character &= 0x1F;
    }

    if (const std::optional<int> index = m_keypad.keyButton(character)) {
        PressButton(*index);
    } else if (const std::optional<int> refused = characterKey(character)) {
        announce(spokenRefusal(m_keypad, *refused));
    }
    return false; // the character goes on to the focused control
}

bool Calculator::shortcutPress(const QKeyEvent& event)
{
    const std::string combination =
        QKeySequence(event.keyCombination()).toString(QKeySequence::PortableText).toStdString();
    if (const std::optional<int> index = m_keypad.shortcutButton(combination)) {
        PressButton(*index);
        return true;
    }
    if (const std::optional<int> refused = shortcutKey(combination)) {
        announce(spokenRefusal(m_keypad, *refused));
        return true;
    }
    if (combination == kInvShortcut) {
        InvCheckBox->click();
        return true;
    }
    return false;
}

// Enter is "=" where the number is, on the display; on a key, an option, "Inv" or the About
// picture it works the focused control, as Enter does on a focused button everywhere else.
bool Calculator::focusedControlActs(const QKeyEvent& event, QWidget* focus)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || !plain || focus == nullptr || focus == OutputWindow || !m_client ||
        !m_client->isAncestorOf(focus)) {
        return false;
    }
    if (event.isAutoRepeat()) {
        return true; // one press per press, as with Space
    }
    if (const auto found = std::find(pbButton.begin(), pbButton.end(), focus);
        found != pbButton.end()) {
        PressButton(static_cast<int>(found - pbButton.begin()));
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
        button->click();
        return true;
    }
    if (auto* pressable = qobject_cast<PressableWidget*>(focus)) {
        pressable->press();
        return true;
    }
    return false;
}

// An arrow in the radix options selects the next one; while an error shows, no mode can be
// selected, so the focus stays with the check on the mode in force and the reason is said.
bool Calculator::radixArrowRefused(const QKeyEvent& event, QWidget* focus)
{
    const bool arrow = event.key() == Qt::Key_Left || event.key() == Qt::Key_Right ||
                       event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
    if (!arrow || !m_keypad.state().bError || focus == nullptr ||
        !RadixFrame->isAncestorOf(focus)) {
        return false;
    }
    announce(std::string(kRadixRefused));
    return true;
}

bool Calculator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_loaded && watched->isWidgetType()) {
        auto* receiver = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // A key goes first to the focused control (or the window without one), then up to the
        // parents while it is ignored: preview it at its first stop only, even when the press
        // has moved the focus meanwhile.
        const bool first = receiver == (focus != nullptr ? focus : this);
        if (receiver->window() == this && first) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            OutputWindow->setNotice({}); // a refused paste's reason stays until the next key
            if (key.matches(QKeySequence::Paste)) {
                OutputWindow_paste(false);
                return true;
            }
            if (focusedControlActs(key, focus) || radixArrowRefused(key, focus)) {
                return true;
            }
            // A combination that presses a key of its own is used up here, so that Del and F9
            // do nothing more in the focused control.
            return Form_KeyPress(key) || shortcutPress(key);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vq
