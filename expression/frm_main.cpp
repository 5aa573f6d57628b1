#include "expression/frm_main.h"

#include "app/accessibility.h"
#include "app/artwork.h"
#include "app/twips.h"
#include "app/typed_decimal.h"
#include "app/windows.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QValidator>

namespace vq {
namespace {

constexpr int kButtonWidth = 735;
constexpr int kButtonHeight = 375;

struct TokenButton
{
    const char* name;
    const char* caption;
    const char* token;
    int left, top;
};

constexpr TokenButton kTokenButtons[] = {
    {"cmdRecip", "1 / x", "1/(", 600, 1680},
    {"cmdAns", "Ans", "Ans", 1440, 1680},
    {"cmdMod", "Mod", " Mod ", 2280, 1680},
    {"cmdFactorial", "x!", "!", 600, 2160},
    {"cmdEPlus", "E+", "E+", 1440, 2160},
    {"cmdENeg", "E-", "E-", 2280, 2160},
    {"cmdLog", "Log", "Log(", 3120, 2160},
    {"cmdLn", "Ln", "Ln(", 3960, 2160},
    {"cmdExp", "e^x", "Exp(", 4800, 2160},
    {"cmdSin", "Sin", "Sin(", 600, 2640},
    {"cmdAsn", "Sin^-1", "Asn(", 1440, 2640},
    {"cmdCos", "Cos", "Cos(", 2280, 2640},
    {"cmdAcs", "Cos^-1", "Acs(", 3120, 2640},
    {"cmdTan", "Tan", "Tan(", 3960, 2640},
    {"cmdAtn", "Tan^-1", "Atn(", 4800, 2640},
    {"cmdSqr", "Sqr", "Sqr(", 600, 3120},
    {"cmdGetBase", "x^1/y", "^(1/(", 1440, 3120},
    {"cmdSquared", "x^2", "^2", 2280, 3120},
    {"cmdNeg1Power", "x^-1", "^-1", 3120, 3120},
    {"cmdXtoYpower", "x^y", "^(", 3960, 3120},
    {"cmdToFraction", "> Frac", ">Frac", 600, 3600},
    {"cmdNum7", "7", "7", 1440, 3600},
    {"cmdNum8", "8", "8", 2280, 3600},
    {"cmdNum9", "9", "9", 3120, 3600},
    {"cmdMinusOrNeg", "-", "-", 3960, 3600},
    {"cmdTimes", "\u00d7", "*", 4800, 3600},
    {"cmdOpenPar", "(", "(", 600, 4080},
    {"cmdNum4", "4", "4", 1440, 4080},
    {"cmdNum5", "5", "5", 2280, 4080},
    {"cmdNum6", "6", "6", 3120, 4080},
    {"cmdPlus", "+", "+", 3960, 4080},
    {"cmdDividedBy", "\u00f7", "/", 4800, 4080},
    {"cmdClosedPar", ")", ")", 600, 4560},
    {"cmdNum1", "1", "1", 1440, 4560},
    {"cmdNum2", "2", "2", 2280, 4560},
    {"cmdNum3", "3", "3", 3120, 4560},
    {"cmdPercent", "%", "%", 3960, 4560},
    {"cmdInt", "Int", "Int(", 600, 5040},
    {"cmdNum0", "0", "0", 1440, 5040},
    {"cmdDecPoint", ".", ".", 2280, 5040},
    {"cmdRound", "Round", ">RoundTo(", 3120, 5040},
    {"cmdPi", "Pi", "Pi", 3960, 5040},
};

// Refuses a change that would make the text longer than the limit, so the input line keeps what
// it had instead of keeping the part of a paste that fits.
class LengthLimit : public QValidator
{
public:
    LengthLimit(int limit, QObject* parent)
        : QValidator(parent)
        , m_limit(limit)
    {}

    State validate(QString& input, int&) const override
    {
        return input.size() > m_limit ? Invalid : Acceptable;
    }

private:
    int m_limit;
};

QLineEdit* addTextBox(QWidget* parent, const char* name, int left, int top)
{
    auto* textBox = new QLineEdit(parent);
    textBox->setObjectName(name);
    textBox->setGeometry(twipsRect(left, top, 4935, 285));
    return textBox;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                       int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, top, width, height));
    button->setAutoDefault(true); // Enter presses the focused button, as Space does
    return button;
}

// The input line as a screen reader should hear it after a button changed it: whole when short,
// its end when long.
QString spokenInput(const QString& input)
{
    constexpr int kWhole = 80;
    constexpr int kEnd = 40;
    if (input.isEmpty()) {
        return QStringLiteral("Input empty");
    }
    return input.size() <= kWhole ? input : QStringLiteral("ending ") + input.right(kEnd);
}

QString spokenUnit(const QString& caption)
{
    if (caption == "RAD") {
        return QStringLiteral("Radians");
    }
    if (caption == "GRAD") {
        return QStringLiteral("Grads");
    }
    return QStringLiteral("Degrees");
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    installAccessibility(); // the fields' own interfaces, before the fields exist
    setObjectName("frmMain");
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads: reopened, it starts afresh
    setWindowTitle("Vanzo Quantovista");
    setWindowIcon(programIcon());
    setFont(sansSerif());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    createControls();
    createMenus();
    arrangeTabOrder();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    txtInput->setFocus();
}

void frmMain::createControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName("client");
    m_client->setFixedSize(fromTwips(6255), fromTwips(5520));
    setCentralWidget(m_client);

    Image1 = new BackgroundPicture(m_client);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, fromTwips(14520), fromTwips(11475));

    lblInput = addLabel(m_client, "lblInput", "Input:", 600, 120, 495, 255);
    keepTextDark(lblInput);
    txtInput = addTextBox(m_client, "txtInput", 600, 360);
    txtInput->installEventFilter(this);
    // No length of its own, which would cut a paste short: the validator refuses it whole.
    txtInput->setMaxLength(std::numeric_limits<int>::max());
    txtInput->setValidator(new LengthLimit(kInputLimit, txtInput));
    connect(txtInput, &QLineEdit::inputRejected, this, &frmMain::txtInput_inputRejected);
    connect(txtInput, &QLineEdit::textChanged, this, &frmMain::txtInput_textChanged);
    // Beside "Input:", in the space above the input line: seen where the eyes are.
    lblInputNotice = addLabel(m_client, "lblInputNotice", "", 1155, 120, 4380, 255);
    QPalette red = lblInputNotice->palette();
    red.setColor(QPalette::WindowText, errorRed());
    lblInputNotice->setPalette(red);
    lblOutput = addLabel(m_client, "lblOutput", "Output:", 600, 840, 615, 255);
    keepTextDark(lblOutput);
    txtOutput = addTextBox(m_client, "txtOutput", 600, 1080);
    txtOutput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtOutput->setReadOnly(true);
    txtOutput->installEventFilter(this);
    // The captions name the fields for assistive technology.
    lblInput->setBuddy(txtInput);
    lblOutput->setBuddy(txtOutput);
    m_announcer = new Announcer(m_client);

    framAngleUnits = new QGroupBox("Unit of Angles", m_client);
    framAngleUnits->setObjectName("framAngleUnits");
    framAngleUnits->setGeometry(twipsRect(3090, 1470, 1665, 645));
    QPalette greyFrame = framAngleUnits->palette();
    greyFrame.setColor(QPalette::Window, QColor(224, 224, 224));
    framAngleUnits->setPalette(greyFrame);
    framAngleUnits->setAutoFillBackground(true);
    keepTextDark(framAngleUnits); // its caption; the label and button inside draw their own ground

    lblDRG = addLabel(framAngleUnits, "lblDRG", "DEG", 150, 275, 495, 255);
    lblDRG->setAlignment(Qt::AlignCenter);
    lblDRG->setBackgroundRole(QPalette::Base); // the system's window background, as text boxes
    lblDRG->setAutoFillBackground(true);
    cmdChange =
        addButton(framAngleUnits, "cmdChange", "Change", 870, 210, kButtonWidth, kButtonHeight);
    connect(cmdChange, &QPushButton::clicked, this, &frmMain::cmdChange_clicked);

    for (const TokenButton& button : kTokenButtons) {
        QPushButton* tokenButton =
            addButton(m_client, button.name, QString::fromUtf8(button.caption), button.left,
                      button.top, kButtonWidth, kButtonHeight);
        const QString token = QString::fromLatin1(button.token);
        connect(tokenButton, &QPushButton::clicked, this,
                [this, token] { cmdToken_clicked(token); });
        if (tokenButton->objectName() == "cmdRound") {
            tokenButton->setToolTip(">RoundTo([how many decimal places?])");
        }
    }

    cmdClear = addButton(m_client, "cmdClear", "Clear", 4800, 1680, kButtonWidth, kButtonHeight);
    cmdClear->setFont(sansSerif(8.25, true));
    connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_clicked);
    cmdBackspace =
        addButton(m_client, "cmdBackspace", "Bksp", 4800, 3120, kButtonWidth, kButtonHeight);
    connect(cmdBackspace, &QPushButton::clicked, this, &frmMain::cmdBackspace_clicked);
    cmdEquals = addButton(m_client, "cmdEquals", "=", 4800, 4560, kButtonWidth, 855);
    connect(cmdEquals, &QPushButton::clicked, this, &frmMain::cmdEquals_clicked);
}

void frmMain::createMenus()
{
    QMenu* mnufile = menuBar()->addMenu("&File");
    mnufile->setObjectName("mnufile");
    QAction* MNUFqt = mnufile->addAction("&Quit", this, &frmMain::MNUFqt_triggered);
    MNUFqt->setObjectName("MNUFqt");
    MNUFqt->setShortcut(Qt::Key_F4);

    QMenu* MNUview = menuBar()->addMenu("&Calculators");
    MNUview->setObjectName("MNUview");
    QAction* mnustd = MNUview->addAction("&Standard", this, &frmMain::mnustd_triggered);
    mnustd->setObjectName("mnustd");
    mnustd->setShortcut(Qt::CTRL | Qt::Key_S);
    QAction* sunset = MNUview->addAction("Sunrise/Sunset", [] { showWindow(WindowKind::Sunrise); });
    sunset->setObjectName("sunset");
    sunset->setEnabled(hasWindowFactory(WindowKind::Sunrise));
    // The keypad fits itself to the screen by this window's frame, title bar included.
    QAction* mb =
        MNUview->addAction("&Conversions", [this] { showWindow(WindowKind::Conversions, this); });
    mb->setObjectName("mb");
    mb->setShortcut(Qt::CTRL | Qt::Key_C);
    mb->setEnabled(hasWindowFactory(WindowKind::Conversions));

    QMenu* mnuQuantovista = menuBar()->addMenu("&Help");
    mnuQuantovista->setObjectName("mnuQuantovista");
    QAction* mnuHelpAboutQuantovista = mnuQuantovista->addAction(
        "&About Vanzo Quantovista...", [this] { showWindow(WindowKind::About, this); });
    mnuHelpAboutQuantovista->setObjectName("mnuHelpAboutQuantovista");
    mnuHelpAboutQuantovista->setEnabled(hasWindowFactory(WindowKind::About));

    m_menuCommands = {MNUFqt, mnustd, sunset, mb, mnuHelpAboutQuantovista};
}

// Reading order: the two fields, then the buttons row by row, "Change" in its place in the first.
void frmMain::arrangeTabOrder()
{
    QList<QPushButton*> buttons = m_client->findChildren<QPushButton*>();
    const auto position = [this](const QWidget* widget) {
        const QPoint topLeft = widget->mapTo(m_client, QPoint(0, 0));
        return std::pair(topLeft.y(), topLeft.x());
    };
    std::ranges::sort(buttons, {}, position);
    QWidget* previous = txtOutput;
    QWidget::setTabOrder(txtInput, txtOutput);
    for (QPushButton* button : buttons) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

// Edits go through the line edit's own commands so that Ctrl+Z can take them back.
void frmMain::AppendToInput(const QString& token)
{
    txtInput->end(false);
    txtInput->insert(token);
    FocusInputEnd();
}

void frmMain::FocusInputEnd()
{
    txtInput->setFocus(Qt::OtherFocusReason);
    txtInput->end(false);
}

AngleUnit frmMain::angleUnit() const
{
    const QString caption = lblDRG->text();
    if (caption == "RAD") {
        return AngleUnit::Radians;
    }
    if (caption == "GRAD") {
        return AngleUnit::Grads;
    }
    return AngleUnit::Degrees;
}

void frmMain::cmdEquals_clicked()
{
    if (!txtInput->text().isEmpty()) {
        // The pending events may close this window; the guard sees it go.
        const QPointer<frmMain> alive(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents(); // lets the wait cursor show before the work starts
        if (alive) {
            const std::string expression = txtInput->text().toStdString();
            m_history.remember(expression);
            const std::string result =
                EvaluateExpression(expression, txtOutput->text().toStdString(), angleUnit());
            txtOutput->setText(QString::fromStdString(result));
            // The focus stays in the input line, so a screen reader is told the result.
            m_announcer->announce(txtOutput->text());
        }
        QApplication::restoreOverrideCursor();
        QApplication::processEvents();
        if (!alive) {
            return;
        }
    }
    FocusInputEnd();
}

void frmMain::cmdClear_clicked()
{
    txtInput->clear();
    txtOutput->clear();
    lblDRG->setText("DEG");
    m_history.restart(); // the expressions stay; Up starts again from the newest
    FocusInputEnd();
    m_announcer->announce("Cleared, Degrees");
}

void frmMain::cmdBackspace_clicked()
{
    txtInput->end(false);
    txtInput->backspace();
    FocusInputEnd();
    m_announcer->announce(spokenInput(txtInput->text()));
}

// The line takes the text and the caret before it takes the focus, so a screen reader hears
// neither: what went in is said.
void frmMain::cmdToken_clicked(const QString& token)
{
    const qsizetype before = txtInput->text().size();
    AppendToInput(token);
    if (txtInput->text().size() != before) {
        m_announcer->announce(token.trimmed());
    }
}

void frmMain::cmdChange_clicked()
{
    const QString caption = lblDRG->text();
    if (caption == "DEG") {
        lblDRG->setText("RAD");
    } else if (caption == "RAD") {
        lblDRG->setText("GRAD");
    } else if (caption == "GRAD") {
        lblDRG->setText("DEG");
    }
    FocusInputEnd();
    m_announcer->announce(spokenUnit(lblDRG->text()));
}

bool frmMain::txtInput_keyPress(const QKeyEvent& event)
{
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event.key() == Qt::Key_Up) {
        txtInput_recall(m_history.older(txtInput->text().toStdString()), "No earlier expression");
        return true;
    }
    if (plain && event.key() == Qt::Key_Down) {
        txtInput_recall(m_history.newer(), "No later expression");
        return true;
    }
    if (const char32_t taken = typedCharacter(event);
        taken != 0 && taken != event.text().front().unicode()) {
        // Typed as the point itself, so that the line edit's undo and limit apply.
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, event.modifiers(), QString(QChar(taken)),
                        event.isAutoRepeat(), static_cast<quint16>(event.count()));
        QCoreApplication::sendEvent(txtInput, &point);
        return true;
    }
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter || txtInput->text().isEmpty()) {
        return false;
    }
    cmdEquals_clicked();
    return true;
}

// The whole line is replaced in one edit, so Ctrl+Z brings back what it held.
void frmMain::txtInput_recall(std::optional<std::string_view> expression, const QString& none)
{
    if (!expression) {
        m_announcer->announce(none);
        return;
    }
    const int caretBefore = txtInput->cursorPosition();
    txtInput->selectAll();
    txtInput->insert(
        QString::fromUtf8(expression->data(), static_cast<qsizetype>(expression->size())));
    FocusInputEnd();
    // A screen reader reads the line again when Up or Down moves its caret; announcing it too
    // would say it twice. Where the caret stays (a recalled text as long as the line, caret at
    // the end) nothing moves and it would say nothing, so the text is told. Otherwise only what
    // that reading leaves out: that the line is now empty, or the length of a long expression.
    const std::string spoken = spokenExpression(*expression);
    if (spoken != *expression || txtInput->cursorPosition() == caretBefore) {
        m_announcer->announce(QString::fromStdString(spoken));
    }
}

// The notice is shown beside the input line, given to the input line as its description and
// announced, since the focus stays where it was.
void frmMain::txtInput_inputRejected()
{
    const QString notice = QString("Not inserted: at most %L1 characters").arg(kInputLimit);
    lblInputNotice->setText(notice);
    txtInput->setAccessibleDescription(notice);
    m_announcer->announce(notice);
}

void frmMain::txtInput_textChanged()
{
    if (!lblInputNotice->text().isEmpty()) {
        lblInputNotice->clear();
        txtInput->setAccessibleDescription({});
    }
}

void frmMain::MNUFqt_triggered()
{
    QApplication::exit(0); // at once: no window is asked whether it may close
}

void frmMain::mnustd_triggered()
{
    raise();
    activateWindow();
    FocusInputEnd();
}

// The menu's shortcuts win over the text boxes' own keys, so Ctrl+C opens the keypad calculator
// once it exists; copying stays on the context menu and Ctrl+Insert.
bool frmMain::menuOwnsShortcut(const QKeyEvent& event) const
{
    const QKeySequence pressed(event.keyCombination());
    return std::ranges::any_of(m_menuCommands, [&pressed](const QAction* command) {
        return command->isEnabled() && command->shortcut() == pressed;
    });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        return menuOwnsShortcut(static_cast<QKeyEvent&>(*event));
    }
    if (watched == txtInput && event->type() == QEvent::KeyPress) {
        return txtInput_keyPress(static_cast<QKeyEvent&>(*event));
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vq
