// The presets dock in the real main window on a real series: a click on a
// tile applies its preset once, the preview ticks render into the tiles, and
// a stop reached from inside a running preview returns at once and drops
// that preview, with its working image kept valid until the preview ends.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/runtime/mp_tasks.h"
#include "gui/docks/hdr_exposure_label.h"

#include <QTest>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::ProgressWindowsMade;

class PresetsInMainWindow : public CCalcWindowTest
{
protected:
    void TearDown() override
    {
        HDRPresetsDockWidget& d = dock();
        window().m_pCurrentPostProcessing = nullptr;
        window().m_pPostProcessingDockWidget->setPostProcessing(nullptr);
        for (HDRPresetGroupBox* tile : m_vAdded) {
            d.m_vPresetGroupBoxes.removeOne(tile);
            delete tile;
        }
        d.stopPreviewCalculation();
        CCalcWindowTest::TearDown();
    }
    static HDRPresetsDockWidget& dock() { return *window().m_pPresetsDockWidget; }
    HDRPresetGroupBox* AddBrighteningTile()
    {
        HDRPresetGroupBox* tile = dock().addPresetGroupBox(QString(), true);
        tile->m_pPostProcessing->m_vecOperators.push_back(TestSupport::BrightenOperator());
        m_vAdded.push_back(tile);
        return tile;
    }
    // Every other tile counts as previewed, so the ticks reach ours.
    void OnlyOursWaitForPreviews()
    {
        for (HDRPresetGroupBox* tile : dock().m_vPresetGroupBoxes)
            tile->m_bPreviewDone = !m_vAdded.contains(tile);
    }
    void Tick() { QMetaObject::invokeMethod(&dock(), "createOnePreview", Qt::DirectConnection); }

    QVector<HDRPresetGroupBox*> m_vAdded;
};

// What the observer does inside the preview's first operator.
struct SInside
{
    HDRPresetsDockWidget* dock = nullptr;
    int calls = 0;
    double stopMs = -1.0;
    int runningSeen = 0;
};

void StopFromInside(const char*, int, int, const MP_Params*, void* ctx)
{
    auto* inside = static_cast<SInside*>(ctx);
    if (inside->calls++ > 0)
        return;
    inside->runningSeen = inside->dock->runningPreviewCount();
    const double stamp = MP_GetTimestamp();
    inside->dock->stopPreviewCalculation();
    inside->stopMs = MP_GetElapsedMs(stamp);
    // the caller frees the working images under the suspended preview
    ReleasePostProcessingImages();
}

TEST_F(PresetsInMainWindow, AClickOnATileAppliesItsPresetOnceAndMarksItCalculated)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    HDRPresetGroupBox* first = AddBrighteningTile();
    HDRPresetGroupBox* second = AddBrighteningTile();
    first->setHighlighted(true);
    QTest::mouseClick(second->m_pPreviewLabel, Qt::LeftButton);
    EXPECT_GT(Calls(kChain), 0);
    EXPECT_EQ(ProgressWindowsMade(), 1);
    EXPECT_EQ(w.m_pCurrentPostProcessing, second->m_pPostProcessing);
    EXPECT_TRUE(second->m_bCalculated);
    EXPECT_FALSE(first->m_bCalculated);
    EXPECT_TRUE(second->m_pPreviewLabel->m_bHighlighted);
    EXPECT_FALSE(first->m_pPreviewLabel->m_bHighlighted);
    EXPECT_EQ(dock().getHighlightedPreset(), second);
}

TEST_F(PresetsInMainWindow, RefreshAndTicksRenderPreviewsIntoTheTiles)
{
    MakeSeries(3);
    HDRPresetGroupBox* a = AddBrighteningTile();
    HDRPresetGroupBox* b = AddBrighteningTile();
    dock().show();
    ASSERT_TRUE(dock().isVisible());
    a->m_bCalculated = true;
    dock().refreshPresetPreviews(true);
    EXPECT_FALSE(a->m_pPreviewLabel->pixmap().isNull());
    EXPECT_TRUE(a->m_bPreviewDone);
    EXPECT_TRUE(a->m_bCalculated);
    OnlyOursWaitForPreviews();
    a->m_bPreviewDone = true;
    EXPECT_TRUE(b->m_pPreviewLabel->pixmap().isNull());
    Tick();
    EXPECT_TRUE(b->m_bPreviewDone);
    EXPECT_FALSE(b->m_pPreviewLabel->pixmap().isNull());
    EXPECT_LE(b->m_pPreviewLabel->pixmap().width(), b->m_pPreviewLabel->width());
    EXPECT_TRUE(dock().previewTimer()->isActive());
}

TEST_F(PresetsInMainWindow, AStopFromInsideARunningPreviewReturnsAtOnceAndDropsThePreview)
{
    MakeSeries(3);
    HDRPresetGroupBox* tile = AddBrighteningTile();
    dock().show();
    OnlyOursWaitForPreviews();
    SInside inside;
    inside.dock = &dock();
    MP_SetDispatchObserver(&StopFromInside, &inside);
    Tick();
    MP_SetDispatchObserver(nullptr, nullptr);
    ASSERT_GT(inside.calls, 0);
    EXPECT_EQ(inside.runningSeen, 1);
    EXPECT_LT(inside.stopMs, 100.0);   // no wait for the running preview
    EXPECT_FALSE(tile->m_bPreviewDone);
    EXPECT_TRUE(tile->m_pPreviewLabel->pixmap().isNull());
    EXPECT_FALSE(dock().previewTimer()->isActive());
    EXPECT_EQ(dock().runningPreviewCount(), 0);

    // the next tick renders it
    Tick();
    EXPECT_TRUE(tile->m_bPreviewDone);
    EXPECT_FALSE(tile->m_pPreviewLabel->pixmap().isNull());
}

} // namespace
