#pragma once

#include <QIcon>
#include <QWidget>

// The about window's own pictures, drawn at run time.
namespace vq {

// The about window's icon: a blue globe with a yellow Q, drawn pixel by pixel in sixteen colours
// at the size it takes in device pixels (32 x 32 or 16 x 16 at a ratio of 1), so it stays crisp
// at any scale.
QIcon aboutIcon();

// The about window's background picture (`Image1`): faint white calculator signs scattered over
// a see-through ground, so whatever is painted behind it shows.
class AboutBackground : public QWidget
{
public:
    explicit AboutBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vq
