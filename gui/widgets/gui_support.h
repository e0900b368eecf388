#pragma once
// Small services shared by the widget library: diagnostic lines, the program's
// icons and the resolution of style sheets through the main window.

#include <QIcon>
#include <QString>

namespace GUI {

// Writes one diagnostic line (plus newline) to the standard output stream.
void LogLine(const QString& line);

// Registers the library's embedded resources; safe to call more than once.
void InitWidgetResources();

// The icon of the current icon theme, else the library's own drawing of it,
// else a null icon.
QIcon ThemeIcon(const QString& name);

// QIcon::fromTheme(name), looked up once per theme and name (the theme's
// folders are searched file by file for every lookup); GUI thread only.
QIcon FromTheme(const QString& name);
// QIcon::fromTheme(name, fallback) over that lookup.
QIcon FromTheme(const QString& name, const QIcon& fallback);

// The sheet with its style tokens resolved by the main window; unchanged while
// there is no main window.
QString ResolveStyleSheet(const QString& sheet);

// A tool tip in the program's form: the text as a small heading.
QString RichToolTip(const QString& text);

// Moves the mouse pointer dy pixels vertically so that the widgets under it
// see a hover move. Where the platform does not let programs place the
// pointer (Wayland), the widget under it gets a synthetic move instead.
void NudgePointer(int dy);

} // namespace GUI
