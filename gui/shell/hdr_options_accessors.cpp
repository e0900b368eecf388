// Options accessors that many windows use, kept beside the main window.

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/neighbour_optionswindow.h"

#include <QFileDialog>
#include <QLineEdit>

QString HDROptionsWindow::getSingleImagesPath() const
{
    return getDefaultPath(PATH_SINGLE);
}

QString HDROptionsWindow::getPresetsPath() const
{
    return getDefaultPath(PATH_PRESETS);
}

QString HDROptionsWindow::getSelectedEditorPath() const
{
    return getEditorPath(m_iSelectedExternalEditor);
}

QString HDROptionsWindow::getResultVideosPath() const
{
    return getDefaultPath(PATH_RESULTVIDEOS);
}

void HDROptionsWindow::selectExternalClicked()
{
    const int index = m_iSelectedExternalEditor;
    // The index must fit the editor array and the slot must hold a line edit; otherwise the click
    // does nothing and no dialog opens.
    if (index < 0 || index >= c_iEditorCount || !m_pExternalEditorPathLineEdit[index])
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Programm auswählen"),
                                                      m_pExternalEditorPathLineEdit[index]->text(),
                                                      tr("EXE (*.exe)"));
    // A cancelled dialog returns an empty string, so the path entered before stays. The choice
    // goes only into the line edit here.
    if (!path.isEmpty())
        m_pExternalEditorPathLineEdit[index]->setText(path);
}

QString HDROptionsWindow::getEditorName(int index) const
{
    // An index outside 0 to c_iEditorCount - 1 gives a null QString instead of reading past the
    // array.
    return index >= 0 && index < c_iEditorCount ? m_strExternalEditorName[index] : QString();
}

QString HDROptionsWindow::getFileNamePrefix() const
{
    return m_pExportPrefixLineEdit->text();
}

QString HDROptionsWindow::getFileNameSuffix() const
{
    return m_pExportSuffixLineEdit->text();
}

int HDROptionsWindow::getMaxUndoPoints() const
{
    // The position in the list picks the number, so the box's entries must keep this order: index
    // 2 gives 10, index 5 gives 134217727.
    static const int c_Points[] = { 1, 5, 10, 20, 50, 134217727 };
    const int index = m_pUndoMaxAmount->currentIndex();
    // The 6 is the length of c_Points and must change with it. An index outside the table, such as
    // -1, falls back to 1, the smallest amount.
    return index >= 0 && index < 6 ? c_Points[index] : 1;
}
