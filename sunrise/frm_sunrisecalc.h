#pragma once

#include "sunrise/cls_sunrise.h"

#include <optional>

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vq {

class BackgroundPicture;

// The sunrise calculator: a place, a time zone, daylight saving and a day in; the local times of
// sunrise, solar noon and sunset out, recomputed on every change. The inputs live in the fields,
// the results in the three labels, which keep what they show while the fields cannot be used.
// Results are written in the widget's locale, the system's unless it is changed.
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

    clsSunrise m_sun; // unloaded with the window
    BackgroundPicture* Image1 = nullptr;
    QLineEdit* txtLatitude = nullptr;
    QLineEdit* txtLongitude = nullptr;
    QLineEdit* txtTimeZone = nullptr;
    QCheckBox* chkDaySavings = nullptr;
    QDateEdit* dtpDay = nullptr;
    QLabel* lblSunrise = nullptr;
    QLabel* lblSunNoon = nullptr;
    QLabel* lblSunset = nullptr;
    QPushButton* cmdCalculate = nullptr;
    QLabel* Label10 = nullptr;
};

} // namespace vq
