#pragma once

#include "sunrise/cls_sunrise.h"

#include <optional>

#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vq {

class Announcer;
class BackgroundPicture;

// The sunrise calculator: a place, a time zone, daylight saving and a day in; the local times of
// sunrise, solar noon and sunset out, recomputed on every change. The inputs live in the fields,
// the results in three read-only fields, which keep what they show while the inputs cannot be
// used: a notice then says which field was not taken and the results show as not current.
// Results are written in the widget's locale, the system's unless it is changed; a screen reader
// hears new times once the typing has paused.
class frmSunrisecalc : public QWidget
{
    Q_OBJECT

public:
    explicit frmSunrisecalc(QWidget* parent = nullptr);

private:
    void createControls();
    void arrangeTabOrder();
    void Form_Load();
    void cmdCalculate_clicked();
    void Label10_clicked();
    void calculate();
    void showResultsCurrent(const QString& notice);
    void announceResults();
    QString spokenResults() const;

    clsSunrise m_sun; // unloaded with the window
    BackgroundPicture* Image1 = nullptr;
    QLineEdit* txtLatitude = nullptr;
    QLineEdit* txtLongitude = nullptr;
    QLineEdit* txtTimeZone = nullptr;
    QCheckBox* chkDaySavings = nullptr;
    QDateEdit* dtpDay = nullptr;
    QLineEdit* lblSunrise = nullptr;
    QLineEdit* lblSunNoon = nullptr;
    QLineEdit* lblSunset = nullptr;
    QLabel* lblNotice = nullptr; // why the results are not for the fields as they are
    QPushButton* cmdCalculate = nullptr;
    QLabel* Label10 = nullptr;
    Announcer* m_announcer = nullptr;
    QTimer* m_announceResults = nullptr;
    QString m_spokenResults; // as last heard
    bool m_sayAgain = false; // "Calculate" says the times even when they stay
};

} // namespace vq
