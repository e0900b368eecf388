#pragma once
// The program's own (non-native) file dialogs.

#include <QString>

class QWidget;

namespace GUI {

// One existing file chosen in a non-native dialog; empty when cancelled.
QString AskExistingFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

} // namespace GUI
