// Options accessors that many windows use, kept beside the main window.

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/neighbour_optionswindow.h"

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

QString HDROptionsWindow::getEditorName(int index) const
{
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
    static const int c_Points[] = { 1, 5, 10, 20, 50, 134217727 };
    const int index = m_pUndoMaxAmount->currentIndex();
    return index >= 0 && index < 6 ? c_Points[index] : 1;
}
