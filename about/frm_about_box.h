#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace vq {

class AboutBackground;

// Names the program and scrolls its features up through a framed box until it is closed. Closing
// unloads it, so each showing starts afresh. It sits centred on the window it was opened from
// and stays there.
class frmAboutBox : public QWidget
{
    Q_OBJECT

public:
    // owner is the window it is opened from: the window sits on it and is transient for it, but
    // stays a top-level window of its own that the owner neither hides nor deletes.
    explicit frmAboutBox(QWidget* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void createControls();
    void frmAboutBox_load();
    void belongToOwner();
    void placeOnOwner();
    void keepInPlace();
    int scrollTop() const;

    void cbClose_clicked();
    void ScrollingText_timeout();

    QPointer<QWidget> m_owner;
    bool m_placed = false;
    QPoint m_place;        // where the window belongs, frame included
    QPoint m_refusedPlace; // where the window was last taken back from, and when
    QElapsedTimer m_sinceRefused;
    QTimer* m_keepInPlace = nullptr;

    AboutBackground* Image1 = nullptr;
    QLabel* imgAboutBox = nullptr;
    QLabel* lblCopyright = nullptr;
    QFrame* pbScrollTextBG = nullptr;
    QLabel* lblScrollingText = nullptr;
    QPushButton* cbClose = nullptr;
    QTimer* ScrollingText = nullptr;
};

} // namespace vq
