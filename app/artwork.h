#pragma once

#include <QIcon>
#include <QWidget>

// The program's own pictures, drawn at run time so they stay sharp at any scale.
namespace vq {

// The program's icon: a small blue calculator with a curve on its display.
QIcon programIcon();

// The picture behind all other controls of a window (`Image1`): pale graph paper with two faint
// curves, stretched over the widget's whole rectangle.
class BackgroundPicture : public QWidget
{
public:
    explicit BackgroundPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vq
