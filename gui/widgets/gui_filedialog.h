#pragma once
// The program's own (non-native) file dialogs.

#include <QString>

class QFileDialog;
class QWidget;

namespace GUI {

// One existing file chosen in a non-native dialog; empty when cancelled.
QString AskExistingFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
// The whole entry of the chosen file type, patterns included, also when the
// type box shows names only.
QString SelectedNameFilter(const QFileDialog& dialog);

} // namespace GUI
