#pragma once
// The style and font-size action members in menu order, shared by the code
// that builds the actions and the code that checks them.

#include "gui/shell/hdr_mainwindow.h"

namespace MainWindowTables {

using FActionMember = QAction* HDRMainWindow::*;

inline constexpr FActionMember c_StyleActs[7] = {
    &HDRMainWindow::styleSheet1Act, &HDRMainWindow::styleSheet2Act, &HDRMainWindow::styleSheet3Act,
    &HDRMainWindow::styleSheet4Act, &HDRMainWindow::styleSheet5Act, &HDRMainWindow::styleSheet6Act,
    &HDRMainWindow::styleSheet7Act,
};
inline constexpr FActionMember c_FontSizeActs[5] = {
    &HDRMainWindow::fontSize1Act, &HDRMainWindow::fontSize2Act, &HDRMainWindow::fontSize3Act,
    &HDRMainWindow::fontSize4Act, &HDRMainWindow::fontSize5Act,
};

} // namespace MainWindowTables
