#include "app/start.h"

#include "app/artwork.h"
#include "app/windows.h"
#include "expression/frm_main.h"

#include <QApplication>

namespace vq {

QWidget* startProgram()
{
    QApplication::setApplicationName("Vanzo Quantovista");
    QApplication::setWindowIcon(programIcon());
    registerWindowFactory(WindowKind::Main, [](QWidget*) { return new frmMain; });
    return showWindow(WindowKind::Main);
}

} // namespace vq
