/*
 * Runs a file dialog and maps the file type shown in one back to its full filter entry.
 */
#include "gui/widgets/gui_filedialog.h"

#include <QFileDialog>

namespace GUI {

QString AskExistingFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // value(0) yields an empty string for an empty list, where indexing would be invalid.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString SelectedNameFilter(const QFileDialog& dialog)
{
    const QString shown = dialog.selectedNameFilter();
    // With "Images" shown, the entry "Images (*.png)" matches by its prefix.
    for (const QString& entry : dialog.nameFilters())
        if (entry == shown || entry.startsWith(shown + QStringLiteral(" (")))
            return entry;
    return shown;
}

} // namespace GUI
