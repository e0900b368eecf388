// The main window's menu command slots: tool windows, docks, full screen,
// web pages, the logo button, the clipboard and the interface reset.

#include "gui/shell/hdr_mainwindow.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/neighbour_infodock.h"

#include <QAction>
#include <QToolBar>

#include <array>

namespace {

// The widgets that full screen hides, in the order their visibility is kept.
std::array<QWidget*, 11> FullScreenWidgets(HDRMainWindow& w)
{
    return { w.m_pExposureSeriesDock, w.m_pHDROperatorDock, w.m_pPresetsDockWidget, w.m_pPostProcessingDockWidget,
             w.m_pHistogramDock,      w.m_pExifDock,        w.m_pInfoDockWidget,    w.toolBarPaint,
             w.toolBar,               w.m_pCompareDock,     w.m_pTimelineDock };
}

// The actions that full screen disables.
std::array<QAction*, 8> FullScreenActions(HDRMainWindow& w)
{
    return { w.editExposureLatitudeAct, w.editWeightMapsAct, w.postProcessingAct,    w.showInfoAct,
             w.showExifAct,             w.showHistogramAct,  w.showHistogramMenuAct, w.restoreDefaultWindowStateAct };
}

} // namespace

void HDRMainWindow::showFullscreenClicked()
{
    const bool enter = showFullscreenAct->isChecked();
    if (enter) {
        m_rectNormalGeometry = geometry();
        m_bWasMaximized = isMaximized();
        showFullScreen();
        if (m_pImagePreview != nullptr && !m_pImagePreview->isFitChecked())
            m_pImagePreview->fitToScreen();
        const auto widgets = FullScreenWidgets(*this);
        for (size_t i = 0; i < widgets.size(); ++i) {
            m_abVisibleBeforeFullScreen[i] = widgets[i] != nullptr && widgets[i]->isVisible();
            if (widgets[i] != nullptr)
                widgets[i]->hide();
        }
    } else {
        setGeometry(m_rectNormalGeometry);
        if (m_bWasMaximized) {
            showMaximized();
        } else {
            showNormal();
            setGeometry(m_rectNormalGeometry);
        }
        if (m_pImagePreview != nullptr)
            m_pImagePreview->actualSizeClicked();
        // Signals blocked: showing a dock again must not switch the active
        // dock or the view (the docks come back exactly as they were).
        const auto widgets = FullScreenWidgets(*this);
        for (size_t i = 0; i < widgets.size(); ++i) {
            if (widgets[i] == nullptr)
                continue;
            const bool blocked = widgets[i]->blockSignals(true);
            widgets[i]->setVisible(m_abVisibleBeforeFullScreen[i]);
            widgets[i]->blockSignals(blocked);
        }
    }
    for (QAction* action : FullScreenActions(*this))
        if (action != nullptr)
            action->setEnabled(!enter);
}
