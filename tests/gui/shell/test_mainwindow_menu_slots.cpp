#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/neighbour_infodock.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

class MenuSlots : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_InitSettings(1, 1920, 1080);
        s_pHome = new TestSupport::CMainWindowHome();
        s_pWindow = TestSupport::BuildQuietWindow().release();
        s_pWindow->show();
    }
    static void TearDownTestSuite()
    {
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
    }
    HDRMainWindow& w() { return *s_pWindow; }

    static HDRMainWindow* s_pWindow;
    static TestSupport::CMainWindowHome* s_pHome;
};

HDRMainWindow* MenuSlots::s_pWindow = nullptr;
TestSupport::CMainWindowHome* MenuSlots::s_pHome = nullptr;

// ---- Full screen ----------------------------------------------------------------------

std::array<QWidget*, 11> ElevenWidgets(HDRMainWindow& w)
{
    return { w.m_pExposureSeriesDock, w.m_pHDROperatorDock, w.m_pPresetsDockWidget, w.m_pPostProcessingDockWidget,
             w.m_pHistogramDock,      w.m_pExifDock,        w.m_pInfoDockWidget,    w.toolBarPaint,
             w.toolBar,               w.m_pCompareDock,     w.m_pTimelineDock };
}

std::array<QAction*, 8> EightActions(HDRMainWindow& w)
{
    return { w.editExposureLatitudeAct, w.editWeightMapsAct, w.postProcessingAct,    w.showInfoAct,
             w.showExifAct,             w.showHistogramAct,  w.showHistogramMenuAct, w.restoreDefaultWindowStateAct };
}

TEST_F(MenuSlots, FullScreenHidesTheInterfaceAndLeavingBringsBackWhatWasThere)
{
    // The first four are the fusion and the post-processing dock pairs, of
    // which the view shows one (mode 1: exposure dock active, 4: post-processing).
    struct SCase
    {
        bool maximized;
        int mode;
        std::array<bool, 11> visible;
    };
    const SCase cases[] = {
        { false, 1, { true, true, false, false, true, false, true, false, true, true, false } },
        { true, 4, { false, false, true, true, false, true, false, true, false, false, true } },
    };
    std::array<bool, 8> enabledBefore{};
    for (size_t i = 0; i < enabledBefore.size(); ++i)
        enabledBefore[i] = EightActions(w())[i]->isEnabled();
    w().showFullscreenAct->setEnabled(true);
    for (const SCase& c : cases) {
        w().showNormal();
        const QRect normal(60, 70, 1400, 800);
        w().setGeometry(normal);
        if (c.maximized)
            w().showMaximized();
        QApplication::processEvents();
        const QRect before = w().geometry();
        const auto widgets = ElevenWidgets(w());
        w().updateDockWidgets(c.mode);
        for (size_t i = 4; i < widgets.size(); ++i)
            widgets[i]->setVisible(c.visible[i]);
        const bool exposureViewChecked = w().editExposureLatitudeAct->isChecked();
        ASSERT_EQ(exposureViewChecked, c.mode == 1);
        for (size_t i = 0; i < widgets.size(); ++i)
            ASSERT_EQ(widgets[i]->isVisible(), c.visible[i]) << i;
        for (QAction* a : EightActions(w()))
            a->setEnabled(true);
        w().m_pImagePreview->actualSizeClicked();

        w().showFullscreenAct->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(w().isFullScreen());
        EXPECT_EQ(w().m_rectNormalGeometry, before);
        EXPECT_EQ(w().m_bWasMaximized, c.maximized);
        EXPECT_TRUE(w().m_pImagePreview->isFitChecked());
        for (size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_EQ(w().m_abVisibleBeforeFullScreen[i], c.visible[i]) << i;
            EXPECT_FALSE(widgets[i]->isVisible()) << i;
        }
        for (QAction* a : EightActions(w()))
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        EXPECT_TRUE(w().showFullscreenAct->isEnabled());

        w().showFullscreenAct->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(w().isFullScreen());
        EXPECT_EQ(w().isMaximized(), c.maximized);
        if (!c.maximized)
            EXPECT_EQ(w().geometry(), before);
        EXPECT_FALSE(w().m_pImagePreview->isFitChecked()); // back at actual size
        for (size_t i = 0; i < widgets.size(); ++i)
            EXPECT_EQ(widgets[i]->isVisible(), c.visible[i]) << i;
        // the view and its active dock are the ones from before
        EXPECT_EQ(w().editExposureLatitudeAct->isChecked(), exposureViewChecked);
        EXPECT_EQ(w().postProcessingAct->isChecked(), c.mode == 4);
        for (QAction* a : EightActions(w()))
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    for (QWidget* widget : ElevenWidgets(w()))
        widget->hide();
    for (size_t i = 0; i < enabledBefore.size(); ++i)
        EightActions(w())[i]->setEnabled(enabledBefore[i]);
    w().showFullscreenAct->setEnabled(false);
    w().showNormal();
}

} // namespace
