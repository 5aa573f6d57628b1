#include "about/frm_about_box.h"

#include "about/about_artwork.h"
#include "about/gradient_painter.h"
#include "about/scrolling_text.h"
#include "app/accessibility.h"
#include "app/screen_fit.h"
#include "app/twips.h"

#include <cstdint>

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#ifdef VQ_HAVE_XCB
#include <array>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace vq {
namespace {

constexpr int kTwipsPerPixel = 15;

constexpr int kClientWidth = 3765;
constexpr int kClientHeight = 3420;
constexpr int kLabelLeft = 120;
constexpr ScrollLayout kScroll{240, 1815, 1995, 15};

constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kPureBlue = 16711680;

const char* const kFeatures = "Quantovista-a Scientific Calculator\r\n"
                              "\r\n"
                              "* Roman, Hex, Decimal, Octal and Binary\r\n"
                              "* Degs, Rads and Grads.\r\n"
                              "* Standard Trig functions.\r\n"
                              "* Factorial, Sqr, Inverse, Square, Cube, X^Y.";

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

#ifdef VQ_HAVE_XCB
// Window managers on X11 read what the user may do with a window from its Motif hints; Qt always
// allows moving, so the hints are written again without it before the window is mapped.
void forbidMovingOnX11(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || x11 == nullptr ||
        x11->connection() == nullptr) {
        return; // the offscreen platform answers too, without a connection
    }
    xcb_connection_t* connection = x11->connection();
    constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr) {
        return;
    }
    enum : std::uint32_t {
        kHintFunctions = 1,
        kHintDecorations = 2,
        kFunctionClose = 32,
        kDecorBorder = 2,
        kDecorTitle = 8,
        kDecorMenu = 16
    };
    const std::array<std::uint32_t, 5> hints{kHintFunctions | kHintDecorations, kFunctionClose,
                                             kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom->atom, atom->atom, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
    std::free(atom);
}
#endif

} // namespace

frmAboutBox::frmAboutBox(QWidget* owner)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_owner(owner)
{
    exposeAsWindow(this, true);
    setObjectName("frmAboutBox");
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads: the next showing loads afresh
    setWindowTitle("About Quantovista");
    setWindowIcon(aboutIcon());
    setFont(sansSerif(8.25));
    setFixedSize(fromTwips(kClientWidth), fromTwips(kClientHeight));
    setColour(this, QPalette::Window, QColor(192, 192, 192));
    setAutoFillBackground(true);

    m_keepInPlace = new QTimer(this);
    m_keepInPlace->setSingleShot(true);
    m_keepInPlace->setInterval(250); // a drag ends before the window goes back
    connect(m_keepInPlace, &QTimer::timeout, this, &frmAboutBox::keepInPlace);

    createControls();
    frmAboutBox_load();
}

void frmAboutBox::createControls()
{
    Image1 = new AboutBackground(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(twipsRect(-240, -240, 12000, 9000));

    imgAboutBox = new QLabel(this);
    imgAboutBox->setObjectName("imgAboutBox");
    imgAboutBox->setAccessibleName("Quantovista");
    imgAboutBox->setGeometry(twipsRect(480, 2640, 510, 510));
    imgAboutBox->setFrameShape(QFrame::Box);
    imgAboutBox->setLineWidth(1);
    imgAboutBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColour(imgAboutBox, QPalette::WindowText, Qt::black);
    imgAboutBox->setPixmap(aboutIcon().pixmap(QSize(32, 32), devicePixelRatioF()));

    lblCopyright = new QLabel("\u00a9 Vanzo Software", this);
    lblCopyright->setObjectName("lblCopyright");
    lblCopyright->setGeometry(twipsRect(1028, 2160, 1695, 375));
    lblCopyright->setWordWrap(true);
    lblCopyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColour(lblCopyright, QPalette::WindowText, Qt::white);

    pbScrollTextBG = new ControlGroup("Features", this);
    pbScrollTextBG->setObjectName("pbScrollTextBG");
    pbScrollTextBG->setGeometry(twipsRect(240, 240, 3255, 1815));
    pbScrollTextBG->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Inside the border the box measures from its own corner and clips the label.
    auto* inside = new QWidget(pbScrollTextBG);
    inside->setObjectName("pbScrollTextBGInside");
    inside->setGeometry(pbScrollTextBG->contentsRect());
    setColour(inside, QPalette::Window, QColor(58, 110, 165)); // the classic desktop colour
    inside->setAutoFillBackground(true);

    lblScrollingText = new QLabel(" Scientific Calculator", inside);
    lblScrollingText->setObjectName("lblScrollingText");
    lblScrollingText->setGeometry(twipsRect(kLabelLeft, 0, 3015, 1995));
    lblScrollingText->setFont(sansSerif(9.75));
    lblScrollingText->setWordWrap(true);
    lblScrollingText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColour(lblScrollingText, QPalette::Window, Qt::white);
    // A deeper light blue than (128, 128, 255), which reaches only 3.3:1 on the white.
    setColour(lblScrollingText, QPalette::WindowText, QColor(80, 80, 255));
    lblScrollingText->setAutoFillBackground(true);

    cbClose = new QPushButton("&Close", this);
    cbClose->setObjectName("cbClose");
    cbClose->setGeometry(twipsRect(2040, 2640, 1335, 375));
    cbClose->setAutoDefault(true); // Enter presses it, as on every dialog
    connect(cbClose, &QPushButton::clicked, this, &frmAboutBox::cbClose_clicked);
    cbClose->setFocus();

    ScrollingText = new QTimer(this);
    ScrollingText->setObjectName("ScrollingText");
    ScrollingText->setInterval(100);
    connect(ScrollingText, &QTimer::timeout, this, &frmAboutBox::ScrollingText_timeout);
}

void frmAboutBox::frmAboutBox_load()
{
    Gradient::PaintGradient(this, kBlack, kPureBlue, 0);
    lblScrollingText->setText(QString::fromUtf8(kFeatures));
    lblScrollingText->move(fromTwips(kLabelLeft), fromTwips(ScrollTopAtLoad(kScroll)));
    ScrollingText->start();
}

// The label's position is the scrolling state; every position it takes is a whole pixel.
int frmAboutBox::scrollTop() const
{
    return lblScrollingText->y() * kTwipsPerPixel;
}

void frmAboutBox::ScrollingText_timeout()
{
    lblScrollingText->move(fromTwips(kLabelLeft),
                           fromTwips(ScrollTopAfterTick(kScroll, scrollTop())));
}

void frmAboutBox::cbClose_clicked()
{
    close();
}

// Esc reaches the window whichever control has the focus, as the cancel button of a dialog.
void frmAboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        cbClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmAboutBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        belongToOwner();
        placeOnOwner();
        m_placed = true;
    }
#ifdef VQ_HAVE_XCB
    forbidMovingOnX11(this);
#endif
}

// Tells the desktop whose window this is (X11's WM_TRANSIENT_FOR, a Wayland toplevel's parent),
// so it stays above its opener and goes with it. Only the native windows are tied: the opener may
// close or unload while this window stays open, which then has no owner.
void frmAboutBox::belongToOwner()
{
    QWindow* native = windowHandle();
    QWindow* owner = m_owner ? m_owner->window()->windowHandle() : nullptr;
    if (native != nullptr && owner != nullptr && owner != native && m_owner->isVisible()) {
        native->setTransientParent(owner);
        m_owner->window()->installEventFilter(this);
    }
}

// A closing window loses its native window, and Qt on Wayland then closes every window that is
// transient for it: this one lets go of its owner as the owner is hidden, and stays open.
bool frmAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && !event->spontaneous() && m_owner &&
        watched == m_owner->window() && windowHandle() != nullptr) {
        windowHandle()->setTransientParent(nullptr);
        watched->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

// Centred on the opener's frame, this window's frame taken to be like the opener's, and kept on
// the opener's screen. Placed by its inner area, which every platform positions the same way
// before and after the window manager has framed it.
void frmAboutBox::placeOnOwner()
{
    QSize frame = size();
    QPoint inset;
    QRect area;
    QScreen* home = screen();
    if (m_owner) {
        area = m_owner->frameGeometry();
        frame += area.size() - m_owner->size();
        inset = m_owner->geometry().topLeft() - area.topLeft();
        home = m_owner->screen();
    } else if (home != nullptr) {
        area = home->availableGeometry();
    }
    QPoint place(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
    if (home != nullptr) {
        const QRect screen = home->availableGeometry();
        const ScreenPoint inside =
            keepInside({place.x(), place.y()}, {frame.width(), frame.height()},
                       {screen.x(), screen.y(), screen.width(), screen.height()});
        place = QPoint(inside.x, inside.y);
    }
    m_place = place + inset;
    setGeometry(QRect(m_place, size()));
}

void frmAboutBox::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_placed && geometry().topLeft() != m_place) {
        m_keepInPlace->start();
    }
}

// Where the window manager lets the user move the window anyway, it goes back once the move
// ends; a window manager that at once puts it back where the user left it has the last word.
void frmAboutBox::keepInPlace()
{
    const QPoint now = geometry().topLeft();
    if (now == m_place) {
        return;
    }
    if (now == m_refusedPlace && m_sinceRefused.isValid() && m_sinceRefused.elapsed() < 1000) {
        m_place = now;
        return;
    }
    m_refusedPlace = now;
    m_sinceRefused.start();
    setGeometry(QRect(m_place, size()));
}

} // namespace vq
