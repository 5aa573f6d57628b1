#include "sunrise/frm_sunrisecalc.h"

#include "app/accessibility.h"
#include "app/artwork.h"
#include "app/date_time.h"
#include "app/number_text.h"
#include "app/twips.h"
#include "app/windows.h"
#include "sunrise/result_text.h"

#include <functional>
#include <utility>

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vq {
namespace {

void fillBackground(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

QLabel* addGreyLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width)
{
    QLabel* label = addLabel(parent, name, caption, left, top, width, 255);
    fillBackground(label, lightGrey());
    return label;
}

// Read-only and in the Tab order, so a keyboard and a screen reader reach the times; on the
// system's tooltip colours, whose text colour goes with its background in every theme.
QLineEdit* addResultField(QWidget* parent, const char* name, const QString& spokenName, int left,
                          int top)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(spokenName);
    field->setGeometry(twipsRect(left, top, 3555, 255));
    field->setReadOnly(true);
    field->setFrame(false);
    field->setTextMargins(0, 0, 0, 0);
    QPalette tooltip = field->palette();
    tooltip.setColor(QPalette::Base, tooltip.color(QPalette::ToolTipBase));
    tooltip.setColor(QPalette::Text, tooltip.color(QPalette::ToolTipText));
    field->setPalette(tooltip);
    return field;
}

QLineEdit* addTextBox(QWidget* parent, const char* name, int top)
{
    auto* textBox = new QLineEdit(parent);
    textBox->setObjectName(name);
    textBox->setGeometry(twipsRect(1380, top, 1455, 315));
    return textBox;
}

// A label that acts like a button: a left click, its access key, Space or Enter.
class CommandLabel : public PressableLabel
{
public:
    CommandLabel(const QString& caption, std::function<void()> clicked, QWidget* parent)
        : PressableLabel(caption, parent)
        , m_clicked(std::move(clicked))
    {}

    void press() override { m_clicked(); }

private:
    std::function<void()> m_clicked;
};

std::optional<double> numberIn(const QLineEdit* field)
{
    return strictToDouble(field->text().toStdString());
}

} // namespace

frmSunrisecalc::frmSunrisecalc(QWidget* parent)
    : QWidget(parent)
{
    exposeAsWindow(this, false);
    setObjectName("frmSunrisecalc");
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads, the class with it
    setWindowTitle("Vanzo Quantovista-Sunrise Calculator");
    setWindowIcon(programIcon());
    setFont(sansSerif());
    keepTextDark(this); // the captions lie on the graph paper and the grey frame
    resize(fromTwips(4875), fromTwips(5325));

    createControls();
    arrangeTabOrder();
    Form_Load();
}

void frmSunrisecalc::createControls()
{
    Image1 = new BackgroundPicture(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(twipsRect(-120, 0, 12000, 8955));

    QLabel* Label1 =
        addLabel(this, "Label1", "Vanzo Quantovista-Sunrise Calculator", 120, 60, 4635, 615);
    Label1->setFont(layoutFont("Arial", 13.5, true));
    Label1->setWordWrap(true); // two lines, from the top as the layout was drawn
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtLatitude = addTextBox(this, "txtLatitude", 840);
    addLabel(this, "Label2", "Latitude:", 120, 840, 915, 255)->setBuddy(txtLatitude);
    txtLongitude = addTextBox(this, "txtLongitude", 1260);
    addLabel(this, "Label3", "Longitude:", 120, 1260, 915, 255)->setBuddy(txtLongitude);
    txtTimeZone = addTextBox(this, "txtTimeZone", 1680);
    addLabel(this, "Label7", "Time Zone:", 120, 1680, 915, 255)->setBuddy(txtTimeZone);

    chkDaySavings = new QCheckBox(this);
    chkDaySavings->setObjectName("chkDaySavings");
    chkDaySavings->setGeometry(twipsRect(1680, 2100, 255, 255));
    fillBackground(chkDaySavings, lightGrey());
    addLabel(this, "Label8", "Daylight  Savings:", 120, 2100, 1335, 195)->setBuddy(chkDaySavings);

    dtpDay = new QDateEdit(QDate(2006, 5, 13), this);
    dtpDay->setObjectName("dtpDay");
    dtpDay->setGeometry(twipsRect(1380, 2400, 1875, 315));
    dtpDay->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    dtpDay->setDisplayFormat(resultDateFormat(locale()));
    dtpDay->setCalendarPopup(true);
    addLabel(this, "Label9", "Day:", 120, 2460, 975, 195)->setBuddy(dtpDay);

    // Its caption "Sun" is not drawn: the frame has no border to carry it.
    auto* Frame1 = new ControlGroup("Sun", this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(twipsRect(60, 3120, 4635, 1695));
    fillBackground(Frame1, lightGrey());
    // Named by themselves: a label as buddy would make a screen reader say "Sunrise:" instead.
    addGreyLabel(Frame1, "Label4", "Sunrise:", 120, 360, 675);
    lblSunrise = addResultField(Frame1, "lblSunrise", "Sunrise", 840, 360);
    addGreyLabel(Frame1, "Label5", "Noon:", 120, 840, 615);
    lblSunNoon = addResultField(Frame1, "lblSunNoon", "Noon", 840, 840);
    addGreyLabel(Frame1, "Label6", "Sunset", 120, 1380, 555);
    lblSunset = addResultField(Frame1, "lblSunset", "Sunset", 840, 1320);

    // Between the day and the results, on the graph paper: dark red whatever the theme.
    lblNotice = addLabel(this, "lblNotice", QString(), 120, 2790, 4635, 255);
    QPalette darkRed = lblNotice->palette();
    darkRed.setColor(QPalette::WindowText, QColor(150, 0, 0));
    lblNotice->setPalette(darkRed);
    m_announcer = new Announcer(this);
    m_announceResults = new QTimer(this);
    m_announceResults->setSingleShot(true);
    m_announceResults->setInterval(700); // a pause in typing, so a number is heard once
    connect(m_announceResults, &QTimer::timeout, this, &frmSunrisecalc::announceResults);

    cmdCalculate = new QPushButton("Calculate", this);
    cmdCalculate->setObjectName("cmdCalculate");
    cmdCalculate->setGeometry(twipsRect(1740, 4920, 1335, 315));
    cmdCalculate->setAutoDefault(true); // Enter presses it, as Space does

    const auto close = [this] { Label10_clicked(); };
    Label10 = new CommandLabel("&Close", close, this);
    Label10->setObjectName("Label10");
    Label10->setGeometry(twipsRect(3480, 4920, 855, 255));

    // Each change only runs the calculation, whether the user or the code made it.
    connect(txtLatitude, &QLineEdit::textChanged, this, &frmSunrisecalc::calculate);
    connect(txtLongitude, &QLineEdit::textChanged, this, &frmSunrisecalc::calculate);
    connect(txtTimeZone, &QLineEdit::textChanged, this, &frmSunrisecalc::calculate);
    connect(chkDaySavings, &QCheckBox::toggled, this, &frmSunrisecalc::calculate);
    connect(dtpDay, &QDateEdit::dateChanged, this, &frmSunrisecalc::calculate);
    connect(cmdCalculate, &QPushButton::clicked, this, &frmSunrisecalc::cmdCalculate_clicked);
}

void frmSunrisecalc::arrangeTabOrder()
{
    QWidget::setTabOrder(txtLatitude, txtLongitude);
    QWidget::setTabOrder(txtLongitude, txtTimeZone);
    QWidget::setTabOrder(txtTimeZone, chkDaySavings);
    QWidget::setTabOrder(chkDaySavings, dtpDay);
    QWidget::setTabOrder(dtpDay, lblSunrise);
    QWidget::setTabOrder(lblSunrise, lblSunNoon);
    QWidget::setTabOrder(lblSunNoon, lblSunset);
    QWidget::setTabOrder(lblSunset, cmdCalculate);
    QWidget::setTabOrder(cmdCalculate, Label10);
    txtLatitude->setFocus();
}

// Every step goes through the controls' change handlers, as the user's own edits would.
void frmSunrisecalc::Form_Load()
{
    txtLatitude->setText(QString::fromStdString(numberToText(30.05).value_or("")));
    txtLongitude->setText(QString::fromStdString(numberToText(-31.25).value_or("")));
    txtTimeZone->setText(QString::fromStdString(numberToText(-2).value_or("")));
    chkDaySavings->setChecked(true);
    calculate();
    // The first times are read with the window, not announced.
    m_announceResults->stop();
    m_spokenResults = spokenResults();
}

void frmSunrisecalc::cmdCalculate_clicked()
{
    m_sayAgain = true;
    calculate();
}

// The calculation routine; each field's change runs it, and "Calculate".
void frmSunrisecalc::calculate()
{
    m_announceResults->start();
    const auto latitude = numberIn(txtLatitude);
    const auto longitude = numberIn(txtLongitude);
    txtLatitude->setAccessibleDescription(latitude ? QString() : QStringLiteral("Not a number"));
    txtLongitude->setAccessibleDescription(longitude ? QString() : QStringLiteral("Not a number"));
    if (!latitude || !longitude) {
        const QString which = !latitude && !longitude ? QStringLiteral("Latitude and longitude")
                              : !latitude             ? QStringLiteral("Latitude")
                                                      : QStringLiteral("Longitude");
        showResultsCurrent(which + " not a number: times not updated");
        return;
    }
    if (!numberIn(txtTimeZone)) {
        txtTimeZone->setText("0"); // runs this routine once more before this run goes on
    }
    const QDate day = dtpDay->date();
    const auto dateDay = toDateTimeValue({day.year(), day.month(), day.day()});
    if (!dateDay) {
        return;
    }
    m_sun.SetLatitude(*latitude);
    m_sun.SetLongitude(*longitude);
    m_sun.SetTimeZone(numberIn(txtTimeZone).value_or(0)); // fraction kept: UTC+5:30 is -5.5
    m_sun.SetDateDay(*dateDay);
    m_sun.SetDaySavings(chkDaySavings->isChecked());
    if (!m_sun.CalculateSun()) {
        // Results the class cannot represent: the fields keep what they show.
        showResultsCurrent(QStringLiteral("No times for this place and day: times not updated"));
        return;
    }

    const QLocale shownIn = locale();
    const auto sunrise = sunEventText(m_sun.Sunrise(), m_sun.sunrisePolarCase(), shownIn);
    const auto noon = dateTimeText(m_sun.SolarNoon(), shownIn);
    const auto sunset = sunEventText(m_sun.sunset(), m_sun.sunsetPolarCase(), shownIn);
    if (!sunrise || !noon || !sunset) {
        showResultsCurrent(QStringLiteral("No times for this place and day: times not updated"));
        return;
    }
    lblSunrise->setText(*sunrise);
    lblSunNoon->setText(*noon);
    lblSunset->setText(*sunset);
    showResultsCurrent({});
}

// An empty notice: the results are for the fields as they are. Otherwise the notice says why
// not, and the results show in italics and tell a screen reader they are old.
void frmSunrisecalc::showResultsCurrent(const QString& notice)
{
    lblNotice->setText(notice);
    for (QLineEdit* result : {lblSunrise, lblSunNoon, lblSunset}) {
        QFont font = result->font();
        font.setItalic(!notice.isEmpty());
        result->setFont(font);
        result->setAccessibleDescription(notice.isEmpty() ? QString()
                                                          : QStringLiteral("Not for the input"));
    }
}

// The times without the day when it is the picked one: "Sunrise 6:02:49 AM, noon ...".
QString frmSunrisecalc::spokenResults() const
{
    const QString day = dtpDay->text() + u' ';
    const auto time = [&day](const QLineEdit* result) {
        return result->text().startsWith(day) ? result->text().mid(day.size()) : result->text();
    };
    return QStringLiteral("Sunrise %1, noon %2, sunset %3")
        .arg(time(lblSunrise), time(lblSunNoon), time(lblSunset));
}

void frmSunrisecalc::announceResults()
{
    const bool sayAgain = std::exchange(m_sayAgain, false);
    if (!lblNotice->text().isEmpty()) {
        m_announcer->announce(lblNotice->text());
        m_spokenResults.clear(); // the times are heard again once they are current
        return;
    }
    const QString spoken = spokenResults();
    if (spoken != m_spokenResults || sayAgain) {
        m_spokenResults = spoken;
        m_announcer->announce(spoken);
    }
}

void frmSunrisecalc::Label10_clicked()
{
    close();
    showWindow(WindowKind::Main);
}

} // namespace vq
