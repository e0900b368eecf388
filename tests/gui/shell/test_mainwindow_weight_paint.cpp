/*
 * Paints strokes into the manual weight maps of an exposure series and checks the maps, the log
 * lines and the state of the paint actions. A stroke test gives an exposure a colour, checks a
 * tool and sends label points through weightDrawEnded; expected maps are built separately with
 * MP_StampWeightBrush. Other tests trigger the actions themselves and answer the question boxes of
 * the whole-series buttons. SetUp and TearDown put the paint actions, the dock's colour slots and
 * the panorama flag into a known state.
 */
#include "tests/gui/shell/calc_fixture.h"

#include "engine/fusion/mp_weight_brush.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QPushButton>
#include <QWidgetAction>

#include <string>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;

class MainWindowWeightPaint : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        g_Options.m_bPreviewMode = false;
        MP_UI_SetPanoramaSource(0);
        HDRMainWindow& w = window();
        for (QAction* a : {w.paintBrushAct, w.paintSoftenAct, w.paintFlatAct, w.paintEraseAct, w.paintStampAct,
                           w.paintColorRedAct, w.paintColorGreenAct, w.paintColorBlueAct}) {
            a->setEnabled(true);
            a->setChecked(false);
        }
    }
    void TearDown() override
    {
        MP_UI_SetPanoramaSource(0);
        // The slots are emptied before the base class tears down, so the dock keeps no pointer to
        // an exposure of this test's series.
        for (int c = 0; c < 3; ++c)
            window().m_pExposureSeriesDock->setWeightColorExposure(c, nullptr);
        CCalcWindowTest::TearDown();
    }
    // The target carries green; brush, stamp and colour chosen directly.
    CExposure* Target(CExposureSeries* s, int index)
    {
        HDRMainWindow& w = window();
        // Slot 1 belongs to green, the colour checked on the next line. Both are needed, because
        // without a checked colour a stroke changes nothing.
        w.m_pExposureSeriesDock->setWeightColorExposure(1, s->m_vExposures[index]);
        w.paintColorGreenAct->setChecked(true);
        return s->m_vExposures[index];
    }
    static std::vector<int16_t> Map(const CExposure* e)
    {
        return {e->m_pManualWeight, e->m_pManualWeight + size_t(e->m_iWidth) * e->m_iHeight};
    }
    // A map of the exposure's size stamped once at (x, y).
    static std::vector<int16_t> Stamped(const CExposure* e, float x, float y, float radius, float strength)
    {
        std::vector<int16_t> map(size_t(e->m_iWidth) * e->m_iHeight, 0);
        MP_StampWeightBrush(e->m_iWidth, e->m_iHeight, x, y, map.data(), radius, strength);
        return map;
    }
    // Points are in label pixels and size is a diameter: at zoom 1 a stroke at (3000, 2500) with
    // size 60 lands at image point (300, 250) with radius 30. A strength of 1 becomes a step of
    // 0.1 for the brush and 0.03 for erase. The returned text is what was printed during the
    // stroke, including the count of skipped points.
    std::string Stroke(const std::vector<QPoint>& points, float size, float strength)
    {
        QVarLengthArray<QPoint> list;
        for (const QPoint& p : points)
            list.append(p);
        // zoom 1: a label pixel is a tenth of an image pixel (set here: the
        // first fusion after a project reset fits the view to the screen)
        window().m_pImagePreview->zoomSlider()->setValueRel(1.0f);
        testing::internal::CaptureStdout();
        window().weightDrawEnded(list, size, strength);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(MainWindowWeightPaint, StampedBrushRaisesTheTargetAndLowersTheOthers)
{
    HDRMainWindow& w = window();
    ASSERT_EQ(MP_GetImageReductionFactor(), 1);
    struct SCase
    {
        int n;
        float lowered;
    };
    // The lowering of the others is not the raise shared out among them: four others at -0.0625
    // sum to -0.25, a single other gets -0.1, against a raise of 0.1 for the target. With one
    // exposure there is nothing to lower.
    for (const SCase& c : {SCase{5, -0.0625f}, SCase{2, -0.1f}, SCase{1, 0.0f}}) {
        SCOPED_TRACE(c.n);
        CExposureSeries* s = MakeSeries(c.n);
        s->ClearWeightMaps();
        CExposure* target = Target(s, c.n / 2);
        w.paintBrushAct->setChecked(true);
        w.paintStampAct->setChecked(true);
        const std::string log = Stroke({QPoint(3000, 2500)}, 60.0f, 1.0f);
        EXPECT_NE(log.find("Paint 1 Brushes to MWeight, 0 skipped"), std::string::npos) << log;
        EXPECT_EQ(Map(target), Stamped(target, 300.0f, 250.0f, 30.0f, 0.1f));
        for (const CExposure* e : s->m_vExposures)
            if (e != target)
                EXPECT_EQ(Map(e), Stamped(e, 300.0f, 250.0f, 30.0f, c.lowered));
        // the preview maps follow
        const int pw = target->m_iPreviewWidth, ph = target->m_iPreviewHeight;
        EXPECT_GT(target->m_pManualWeightPreview[size_t(ph / 2) * pw + pw / 2], 0);
        if (c.n > 1)
            EXPECT_GT(Calls(kFusion), 0);
        // The old series goes before the next round makes one of another length. The green slot is
        // emptied with it, since it still names an exposure of the old series.
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
        w.m_pExposureSeriesDock->setWeightColorExposure(1, nullptr);
    }

    // without stamp the others stay; erase lowers only the target by 0.03
    CExposureSeries* s = MakeSeries(3);
    s->ClearWeightMaps();
    CExposure* target = Target(s, 1);
    w.paintBrushAct->setChecked(false);
    w.paintStampAct->setChecked(false);
    w.paintEraseAct->setChecked(true);
    Stroke({QPoint(3000, 2500)}, 60.0f, 1.0f);
    EXPECT_EQ(Map(target), Stamped(target, 300.0f, 250.0f, 30.0f, -0.03f));
    EXPECT_EQ(Map(s->m_vExposures[0]), std::vector<int16_t>(Map(target).size(), 0));

    // no colour chosen: nothing changes, nothing is computed
    w.paintColorGreenAct->setChecked(false);
    // Cleared so that the zero below counts the fusions of this stroke only; earlier strokes have
    // already run some.
    DispatchCounts().clear();
    const std::vector<int16_t> before = Map(target);
    Stroke({QPoint(1000, 1000)}, 60.0f, 1.0f);
    EXPECT_EQ(Map(target), before);
    EXPECT_EQ(Calls(kFusion), 0);
}

TEST_F(MainWindowWeightPaint, SoftenFlatAndEraseSkipNearbyPointsTheBrushAppliesAll)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(3);
    Target(s, 1);
    // image points (100, 100), (102, 101), (104, 100), (110, 100)
    const std::vector<QPoint> points{{1000, 1000}, {1020, 1010}, {1040, 1000}, {1100, 1000}};
    struct SCase
    {
        QAction* HDRMainWindow::*tool;
        const char* line;
    };
    for (const SCase& c : {SCase{&HDRMainWindow::paintBrushAct, "Paint 4 Brushes to MWeight, 0 skipped"},
                           SCase{&HDRMainWindow::paintSoftenAct, "Smooth 4 Brushes to MWeight, 1 skipped"},
                           SCase{&HDRMainWindow::paintFlatAct, "Flat 4 Brushes to MWeight, 1 skipped"},
                           SCase{&HDRMainWindow::paintEraseAct, "Erase 4 Brushes to MWeight, 1 skipped"}}) {
        SCOPED_TRACE(c.line);
        for (QAction* a : {w.paintBrushAct, w.paintSoftenAct, w.paintFlatAct, w.paintEraseAct})
            a->setChecked(a == w.*c.tool);
        const std::string log = Stroke(points, 20.0f, 1.0f);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
}

TEST_F(MainWindowWeightPaint, PanoramaStrokesWrapAroundTheLeftAndRightEdges)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(3);
    for (int panorama : {0, 1}) {
        SCOPED_TRACE(panorama);
        s->ClearWeightMaps();
        CExposure* target = Target(s, 1);
        MP_UI_SetPanoramaSource(panorama);
        for (QAction* tool : {w.paintBrushAct, w.paintEraseAct}) {
            for (QAction* a : {w.paintBrushAct, w.paintEraseAct})
                a->setChecked(a == tool);
            // Cleared for each tool, so that erase is judged by its own mark and not by the one
            // the brush left.
            s->ClearWeightMaps();
            // The brush reaches from x = -28 to 32. Column 5 is inside in both modes; the part
            // left of 0 reaches column kW - 5 only when the panorama flag joins the edges, because
            // that column then stands for x = -5.
            Stroke({QPoint(20, 2500)}, 60.0f, 1.0f);   // image x = 2
            const int16_t right = target->m_pManualWeight[size_t(250) * kW + kW - 5];
            const int16_t left = target->m_pManualWeight[size_t(250) * kW + 5];
            EXPECT_NE(left, 0);
            EXPECT_EQ(right != 0, panorama == 1);
        }
    }
}

TEST_F(MainWindowWeightPaint, ToolColourAndSizeRulesKeepTheActionsConsistent)
{
    HDRMainWindow& w = window();
    HDRImagePreview* preview = w.m_pImagePreview;
    // erase disables the stamp, brush enables it again unchecked
    w.paintStampAct->setChecked(true);
    // trigger() toggles the action and emits triggered as a click does, so the rules that tie the
    // actions together take part.
    w.paintEraseAct->trigger();
    EXPECT_TRUE(w.paintEraseAct->isChecked());
    EXPECT_FALSE(w.paintStampAct->isChecked());
    EXPECT_FALSE(w.paintStampAct->isEnabled());
    w.paintBrushAct->trigger();
    EXPECT_TRUE(w.paintBrushAct->isChecked());
    EXPECT_FALSE(w.paintEraseAct->isChecked());
    EXPECT_TRUE(w.paintStampAct->isEnabled());
    EXPECT_FALSE(w.paintStampAct->isChecked());
    EXPECT_TRUE(preview->previewLabel()->brushMode());

    // clicking the checked colour or size keeps it
    w.paintColorRedAct->trigger();
    w.paintColorBlueAct->trigger();
    EXPECT_FALSE(w.paintColorRedAct->isChecked());
    w.paintColorBlueAct->trigger();
    EXPECT_TRUE(w.paintColorBlueAct->isChecked());
    EXPECT_EQ(qBlue(preview->previewLabel()->brushColor()), 255);
    EXPECT_EQ(qRed(preview->previewLabel()->brushColor()), 0);
    ASSERT_TRUE(w.paintSizeMediumAct->isChecked());
    // A second click would uncheck a plain checkable action. Sizes and colours have to undo that,
    // whereas the tools below use it to stop painting.
    w.paintSizeMediumAct->trigger();
    EXPECT_TRUE(w.paintSizeMediumAct->isChecked());
    w.paintSizeLargeAct->trigger();
    EXPECT_FALSE(w.paintSizeMediumAct->isChecked());
    EXPECT_TRUE(w.paintSizeLargeAct->isChecked());

    // clicking the checked tool stops painting
    w.paintBrushAct->trigger();
    EXPECT_FALSE(w.paintBrushAct->isChecked());
    EXPECT_FALSE(w.paintStampAct->isEnabled());
    EXPECT_FALSE(preview->previewLabel()->brushMode());

    // size steps of 25 / 999, stopping at the ends of 1..1000
    HDRSlider* size = preview->brushSizeSlider();
    struct SCase
    {
        QAction* HDRMainWindow::*step;
        int from, to;
    };
    // A step is 25 on the slider's range of 1 to 1000. From 10 a full step would give -15 and from
    // 990 it would give 1015, so the results stop at 1 and 1000.
    for (const SCase& c : {SCase{&HDRMainWindow::paintSizeMinusAct, 500, 475},
                           SCase{&HDRMainWindow::paintSizePlusAct, 500, 525},
                           SCase{&HDRMainWindow::paintSizeMinusAct, 10, 1},
                           SCase{&HDRMainWindow::paintSizePlusAct, 990, 1000}}) {
        size->setValueSilently(c.from);
        (w.*c.step)->trigger();
        EXPECT_EQ(size->value(), c.to);
    }
    // the brush follows the sliders
    w.paintSoftenAct->trigger();
    // Both sliders are moved silently, so that brushSliderUpdated is the call that hands the
    // values to the brush. An opacity of 0 still gives 0.1, so a stroke keeps some effect.
    size->setValueSilently(1000);
    preview->brushOpacitySlider()->setValueSilently(0);
    w.brushSliderUpdated();
    EXPECT_FLOAT_EQ(preview->previewLabel()->brushSize(), 4.0f);
    EXPECT_FLOAT_EQ(preview->previewLabel()->brushOpacity(), 0.1f);
    w.weightDrawQuit();
    EXPECT_FALSE(w.paintSoftenAct->isChecked());
    EXPECT_FALSE(preview->previewLabel()->brushMode());
}

TEST_F(MainWindowWeightPaint, WholeSeriesButtonsAskEndUncheckedAndKeepMapsWhenDeclined)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(3);
    CExposure* e = s->m_vExposures[0];
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    const TestSupport::CModalWatchdog watchdog;
    for (QAction* HDRMainWindow::*button : {&HDRMainWindow::paintFullEraseAct, &HDRMainWindow::paintFullDeGhostAct}) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            // Filled anew in each round, because a round answered with yes replaces the map.
            std::fill(e->m_pManualWeight, e->m_pManualWeight + size_t(e->m_iWidth) * e->m_iHeight, int16_t(500));
            int questions = 0;
            // The answer is set up first, because the trigger below does not return until the box
            // is closed. A failing ASSERT leaves only the lambda, so a wrong window also shows up
            // in the count of questions.
            TestSupport::AnswerNextModal([&](QWidget* modal) {
                auto* box = dynamic_cast<HDRMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                ++questions;
                (yes ? box->yesButton() : box->noButton())->click();
            });
            (w.*button)->trigger();
            EXPECT_EQ(questions, 1);
            EXPECT_FALSE((w.*button)->isChecked());
            // Yes replaces the maps (cleared, or de-ghosted when the RAW window
            // holds de-ghost settings); no keeps them.
            const std::vector<int16_t> kept(size_t(e->m_iWidth) * e->m_iHeight, int16_t(500));
            if (yes)
                EXPECT_NE(Map(e), kept);
            else
                EXPECT_EQ(Map(e), kept);
        }
    }
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(MainWindowWeightPaint, ActionsAndToolBarAreBuilt)
{
    HDRMainWindow& w = window();
    EXPECT_EQ(w.toolBarPaint->windowTitle(), QStringLiteral("Zeichenutensilien"));
    EXPECT_EQ(w.toolBarPaint->iconSize(), QSize(38, 38));
    const QList<QAction*> bar = w.toolBarPaint->actions();
    QList<QAction*> named;
    for (QAction* a : bar)
        if (!a->isSeparator() && a->text() != QString() && !a->text().isEmpty())
            named << a;
    EXPECT_TRUE(bar.contains(w.paintStampAct));
    EXPECT_TRUE(bar.contains(w.paintFullEraseAct));
    EXPECT_FALSE(bar.contains(w.paintFullDeGhostAct));
    EXPECT_FALSE(bar.contains(w.paintSizeMediumAct));
    // Plain texts (no markup in menus); every button, the size steps too, has a tip.
    EXPECT_EQ(w.paintBrushAct->text(), QStringLiteral("paintBrushAct"));
    EXPECT_EQ(w.paintSizePlusAct->text(), QStringLiteral("Pinsel vergrößern"));
    // Separators and widget actions are left out; the remaining buttons must have a plain tip, and
    // the '<' test catches markup.
    for (QAction* a : bar)
        if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a))
            EXPECT_FALSE(a->toolTip().isEmpty() || a->toolTip().contains(QLatin1Char('<'))) << a->toolTip().toStdString();
    EXPECT_FALSE(w.paintSizePlusAct->isCheckable());
}

} // namespace
