#pragma once

#include "gui/widgets/gui_support.h"
// Sizes and texts shared by the parts of the fusion operator dock.

#include "foundation/screen.h"

#include <QIcon>
#include <QString>

namespace OperatorDock {

// The size step of the screen class: 250, 150 or 80.
inline int Step()
{
    return GUI::ScreenBaseSize();
}
// 1 on a large screen, else 0.
inline int L() { return GUI::GetScreenClass() == GUI::eSCREEN_LARGE ? 1 : 0; }
// 1 on a medium or large screen, else 0.
inline int M() { return GUI::GetScreenClass() != GUI::eSCREEN_SMALL ? 1 : 0; }

inline QString Wrapped(const QString& text)
{
    return GUI::RichToolTip(text);
}

// The program's own theme icon, an empty icon when the theme has none.
inline QIcon ThemeIcon(const char* name) { return GUI::FromTheme(QString::fromLatin1(name), QIcon()); }

} // namespace OperatorDock
