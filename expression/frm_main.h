#pragma once

#include "expression/evaluator.h"
#include "expression/expression_history.h"

#include <optional>
#include <string_view>

#include <QMainWindow>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vq {

class Announcer;
class BackgroundPicture;

// The expression calculator: the user builds one line of expression with the keyboard or the
// buttons, and "=" or Enter shows its value. The window keeps its whole state in its controls: the
// input line, the output field (the previous answer) and the angle label.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    // Characters the input line holds at most. It lays out its whole text at every key, which
    // stays quick up to about this length; an insertion beyond it is refused and said so, never
    // cut short.
    static constexpr int kInputLimit = 256 * 1024;

    explicit frmMain(QWidget* parent = nullptr);

    // Appends at the end of the input line whatever the caret or selection.
    void AppendToInput(const QString& token);
    // Focus to the input line, caret after its last character, nothing selected.
    void FocusInputEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenus();
    void arrangeTabOrder();
    AngleUnit angleUnit() const;
    bool menuOwnsShortcut(const QKeyEvent& event) const;

    void cmdEquals_clicked();
    void cmdClear_clicked();
    void cmdBackspace_clicked();
    void cmdChange_clicked();
    void cmdToken_clicked(const QString& token);
    bool txtInput_keyPress(const QKeyEvent& event);
    void txtInput_recall(std::optional<std::string_view> expression, const QString& none);
    void txtInput_inputRejected();
    void txtInput_textChanged();
    void MNUFqt_triggered();
    void mnustd_triggered();

    QWidget* m_client = nullptr;
    BackgroundPicture* Image1 = nullptr;
    QLabel* lblInput = nullptr;
    QLineEdit* txtInput = nullptr;
    QLabel* lblInputNotice = nullptr; // why the input line refused an insertion
    QLabel* lblOutput = nullptr;
    QLineEdit* txtOutput = nullptr;
    Announcer* m_announcer = nullptr;
    QGroupBox* framAngleUnits = nullptr;
    QLabel* lblDRG = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdBackspace = nullptr;
    QPushButton* cmdEquals = nullptr;
    QList<QAction*> m_menuCommands;
    ExpressionHistory m_history;
};

} // namespace vq
