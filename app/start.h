#pragma once

class QWidget;

namespace vq {

// Registers the factory of every window the program can open, then shows the expression
// calculator; nothing else is created until the user opens it. Needs a QApplication.
QWidget* startProgram();

} // namespace vq
