// Stand-in for the variant browser of the film types, which comes with the
// dock's other preview browsers: nothing to do without a main window or a
// film type to show.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"

void HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked()
{
    if (!g_pMainWindow || !m_pFilmTypComboBox || m_pFilmTypComboBox->count() == 0)
        return;
}
