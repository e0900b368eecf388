// Weight-map painting: the paint actions and their tool bar, the rules that
// keep colour, tool, stamp and size consistent, the brush sent to the
// preview, entering and leaving paint mode, and applying a finished stroke
// to the painted weight maps. Also the add-on menu entries.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/fusion/mp_weight_brush.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/cursors.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/alignment_thread.h"
#include "model/exposure_series.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Change of the relative slider position for one click on plus or minus. About 40 clicks cross the
// whole range, and each one changes the brush size sent to the preview by about 0.1.
constexpr float kSizeStep = 0.025025025f;

// A missing action counts as not checked, so callers need no null test of their own.
bool IsChecked(const QAction* action)
{
    return action && action->isChecked();
}

// setChecked() emits toggled but not triggered, so slots that are connected to triggered do not
// run from here.
void Uncheck(std::initializer_list<QAction*> actions)
{
    for (QAction* action : actions)
        if (action)
            action->setChecked(false);
}

// The sender, when now checked, unchecks its group; a click on the checked
// one checks it again.
void KeepOneChecked(QAction* sender, std::initializer_list<QAction*> group)
{
    // sender() is null when the slot is called directly and not through a signal; the group is
    // then left alone.
    if (!sender)
        return;
    // Qt has already switched the action when the slot runs. Unchecked here means the user clicked
    // the active one, so it is checked again and the group keeps a choice.
    if (!sender->isChecked()) {
        sender->setChecked(true);
        return;
    }
    for (QAction* action : group)
        if (action && action != sender)
            action->setChecked(false);
}

} // namespace

// ---- Actions and tool bar -----------------------------------------------------------------

void HDRMainWindow::createPaintActions()
{
    struct SPaintAction
    {
        // Pointer to the window's member that receives the new action, so a single loop can fill
        // all the members from the table.
        QAction* HDRMainWindow::*member;
        const char* icon;
        const char* text;
        void (HDRMainWindow::*slot)();
        bool checkable, checked;
    };
    using M = HDRMainWindow;
    // The table is static and built once, so its texts are merely marked with QT_TR_NOOP; tr() in
    // the loop below does the translation. The medium size is the one entry that starts checked. A
    // new action needs its row here and its member in the class.
    static const SPaintAction c_Actions[] = {
        {&M::paintColorRedAct, "PaintRed", QT_TR_NOOP("paintColorRedAct"), &M::paintColorSelect, true, false},
        {&M::paintColorGreenAct, "PaintGreen", QT_TR_NOOP("paintColorGreenAct"), &M::paintColorSelect, true, false},
        {&M::paintColorBlueAct, "PaintBlue", QT_TR_NOOP("paintColorBlueAct"), &M::paintColorSelect, true, false},
        {&M::paintBrushAct, "PaintBrush", QT_TR_NOOP("paintBrushAct"), &M::paintBrush, true, false},
        {&M::paintSoftenAct, "PaintSoften", QT_TR_NOOP("paintSoftenAct"), &M::paintSoften, true, false},
        {&M::paintFlatAct, "PaintFlat", QT_TR_NOOP("paintFlatAct"), &M::paintFlat, true, false},
        {&M::paintStampAct, "PaintStamp", QT_TR_NOOP("paintStampAct"), &M::paintStamp, true, false},
        {&M::paintEraseAct, "PaintErase", QT_TR_NOOP("paintEraseAct"), &M::paintErase, true, false},
        {&M::paintSizeMinusAct, "PaintMinus", QT_TR_NOOP("Pinsel verkleinern"), &M::paintSizePlusMinus, false, false},
        {&M::paintSizePlusAct, "PaintPlus", QT_TR_NOOP("Pinsel vergrößern"), &M::paintSizePlusMinus, false, false},
        {&M::paintSizeSmallAct, "PaintSmall", QT_TR_NOOP("paintSizeSmallAct"), &M::paintSizeSelect, true, false},
        {&M::paintSizeSmallMediumAct, "PaintSmallMedium", QT_TR_NOOP("paintSizeSmallMediumAct"), &M::paintSizeSelect,
         true, false},
        {&M::paintSizeMediumAct, "PaintMedium", QT_TR_NOOP("paintSizeMediumAct"), &M::paintSizeSelect, true, true},
        {&M::paintSizeMediumLargeAct, "PaintMediumLarge", QT_TR_NOOP("paintSizeMediumLargeAct"), &M::paintSizeSelect,
         true, false},
        {&M::paintSizeLargeAct, "PaintLarge", QT_TR_NOOP("paintSizeLargeAct"), &M::paintSizeSelect, true, false},
        {&M::paintFullDeGhostAct, "PaintDeGhostFull", QT_TR_NOOP("paintFullDeGhostAct"), &M::paintDeGhostFull, true,
         false},
        {&M::paintPanoramaAct, "PaintPanorama", QT_TR_NOOP("painter Panorama Mode"), &M::paintPanoramaClicked, true,
         false},
        {&M::paintFullEraseAct, "PaintEraseFull", QT_TR_NOOP("paintFullEraseAct"), &M::paintEraseFull, true, false},
    };
    // Plain texts: menus and the tool bar's overflow list show them as they are;
    // the tool tips are made from them with the shortcut.
    for (const SPaintAction& a : c_Actions) {
        QAction* action = makeAction(a.icon, tr(a.text), a.slot);
        // Made checkable first, since a check state has a meaning only on a checkable action.
        action->setCheckable(a.checkable);
        action->setChecked(a.checked);
        this->*a.member = action;
    }
}

// Needs the actions from createPaintActions(), so that method has to run first.
void HDRMainWindow::createPaintToolBar()
{
    toolBarPaint = new QToolBar(tr("Zeichenutensilien"), this);
    toolBarPaint->setObjectName(QStringLiteral("toolBarPaint"));
    toolBarPaint->setOrientation(Qt::Horizontal);
    toolBarPaint->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBarPaint->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    const int w = MP_GetScreenWidth(), h = MP_GetScreenHeight();
    // Either dimension is enough to reach the next icon size: 1920 x 1080 gives 38, 2560 x 1440
    // gives 42 and 3840 x 2160 gives 50.
    const int icon = (w >= 3264 || h > 1835) ? 50 : (w >= 2176 || h > 1223) ? 42 : 38;
    toolBarPaint->setIconSize(QSize(icon, icon));
    // An empty widget that takes all the spare width and so pushes the buttons to the far end of
    // the bar.
    auto* spacer = new QWidget(toolBarPaint);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacer->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    toolBarPaint->addWidget(spacer);
    toolBarPaint->addActions({paintColorRedAct, paintColorGreenAct, paintColorBlueAct});
    toolBarPaint->addSeparator();
    toolBarPaint->addActions(
        {paintBrushAct, paintSoftenAct, paintFlatAct, paintStampAct, paintEraseAct, paintSizeMinusAct, paintSizePlusAct});
    toolBarPaint->addSeparator();
    toolBarPaint->addAction(paintFullEraseAct);
    toolBarPaint->addSeparator();
    toolBarPaint->toggleViewAction()->setEnabled(true);
    toolBarPaint->hide();
    // Connected after hide(), so hiding the new bar does not already call editWeightMaps().
    // qOverload picks the version without arguments, which means the visibility flag of the signal
    // is dropped and the slot has to look at the bar itself.
    connect(toolBarPaint, &QToolBar::visibilityChanged, this, qOverload<>(&HDRMainWindow::editWeightMaps));
}

// ---- Tool slots ---------------------------------------------------------------------------

void HDRMainWindow::paintColorSelect()
{
    KeepOneChecked(qobject_cast<QAction*>(sender()), {paintColorRedAct, paintColorGreenAct, paintColorBlueAct});
    updatePaintCursor(true);
}

namespace {

// Brush, soften and flat: checked unchecks the other tools and enables the
// stamp; unchecked stops painting.
bool ChooseTool(QAction* tool, std::initializer_list<QAction*> others, QAction* stamp, bool stampAllowed)
{
    // Returns whether painting should be on, and the tool slots pass that straight to
    // updatePaintCursor(). Clicking the active tool has unchecked it by now, so it takes the lower
    // path and painting stops.
    if (tool && tool->isChecked()) {
        Uncheck(others);
        if (stampAllowed) {
            // The stamp keeps its check state here, so a change from brush to soften carries it
            // along. Erase is the tool that does not allow it and clears it.
            stamp->setEnabled(true);
        } else {
            stamp->setChecked(false);
            stamp->setEnabled(false);
        }
        return true;
    }
    // The stamp modifies a tool and means nothing alone, so it is cleared and locked when no tool
    // is active.
    stamp->setChecked(false);
    stamp->setEnabled(false);
    return false;
}

} // namespace

void HDRMainWindow::paintBrush()
{
    // The list must name every other tool, as ChooseTool() unchecks just what it is given and two
    // checked tools would break the one-tool rule.
    updatePaintCursor(ChooseTool(paintBrushAct, {paintSoftenAct, paintFlatAct, paintEraseAct}, paintStampAct, true));
}

void HDRMainWindow::paintSoften()
{
    updatePaintCursor(ChooseTool(paintSoftenAct, {paintBrushAct, paintFlatAct, paintEraseAct}, paintStampAct, true));
}

void HDRMainWindow::paintFlat()
{
    updatePaintCursor(ChooseTool(paintFlatAct, {paintBrushAct, paintSoftenAct, paintEraseAct}, paintStampAct, true));
}

void HDRMainWindow::paintErase()
{
    updatePaintCursor(ChooseTool(paintEraseAct, {paintBrushAct, paintSoftenAct, paintFlatAct}, paintStampAct, false));
}

void HDRMainWindow::paintStamp()
{
    // Asking for true is enough: updatePaintCursor() turns painting off by itself when no tool is
    // checked.
    updatePaintCursor(true);
}

void HDRMainWindow::brushSliderUpdated()
{
    updatePaintCursor(true);
}

void HDRMainWindow::brushOpacitySliderUpdated()
{
    updatePaintCursor(true);
}

void HDRMainWindow::paintSizeSelect()
{
    KeepOneChecked(qobject_cast<QAction*>(sender()), {paintSizeSmallAct, paintSizeSmallMediumAct, paintSizeMediumAct,
                                                      paintSizeMediumLargeAct, paintSizeLargeAct});
    updatePaintCursor(true);
}

void HDRMainWindow::paintSizePlusMinus()
{
    const QObject* from = sender();
    // The direction comes from the button that sent the signal. Any other caller leaves the slider
    // alone and gets just the refresh below.
    if (m_pImagePreview && (from == paintSizeMinusAct || from == paintSizePlusAct)) {
        HDRSlider* slider = m_pImagePreview->brushSizeSlider();
        const float step = from == paintSizeMinusAct ? -kSizeStep : kSizeStep;
        // Keeps the slider from announcing the change, so the brush is updated once, by the call
        // at the end. The new position is held within 0 to 1: from 0.99, plus leads to 1.0.
        const QSignalBlocker block(slider);
        slider->setValueRel(std::clamp(slider->valueRel() + step, 0.0f, 1.0f));
    }
    updatePaintCursor(true);
}

// Ends painting: all tools are cleared, the stamp is locked until a tool is chosen again, and the
// preview gets its normal cursor back. The chosen colour is kept.
void HDRMainWindow::weightDrawQuit()
{
    Uncheck({paintBrushAct, paintStampAct, paintSoftenAct, paintFlatAct, paintEraseAct});
    if (paintStampAct)
        paintStampAct->setEnabled(false);
    updatePaintCursor(false);
}

// The one place that passes the brush to the preview. It reads tool, stamp, colour and sliders
// afresh on each call, so slots change their state first and call this last. With paint false it
// switches the brush off whatever is checked.
void HDRMainWindow::updatePaintCursor(bool paint)
{
    if (!m_pImagePreview)
        return;
    const bool stamp = IsChecked(paintStampAct);
    const QCursor* cursor = nullptr;
    if (IsChecked(paintBrushAct))
        cursor = stamp ? &g_CursorPaintStamp : &g_CursorPaint;
    else if (IsChecked(paintSoftenAct))
        cursor = stamp ? &g_CursorSmoothStamp : &g_CursorSmooth;
    else if (IsChecked(paintFlatAct))
        cursor = stamp ? &g_CursorClearStamp : &g_CursorClear;
    else if (IsChecked(paintEraseAct))
        cursor = &g_CursorDeGhost;
    // Also taken when paint is true but no tool is checked, since there is then no cursor to show.
    if (!paint || !cursor) {
        m_pImagePreview->setBrushMode(false, QCursor(), 1.0f, 1.0f, 0, 0, 0);
        return;
    }
    // The slider positions from 0 to 1 become a size from 0.04 to 4.0 and a strength from 0.1 to
    // 2.0, so neither reaches zero. In the middle they give 2.02 and 1.05.
    const float size = (m_pImagePreview->brushSizeSlider()->valueRel() * 0.99f + 0.01f) * 4.0f;
    const float strength = m_pImagePreview->brushOpacitySlider()->valueRel() * 1.9f + 0.1f;
    m_pImagePreview->setBrushMode(true, *cursor, size, strength, IsChecked(paintColorRedAct) ? 255 : 0,
                                   IsChecked(paintColorGreenAct) ? 255 : 0, IsChecked(paintColorBlueAct) ? 255 : 0);
}

// ---- Applying a stroke --------------------------------------------------------------------

namespace {

enum EPaintTool { eBRUSH, eSOFTEN, eFLAT, eERASE };

// One brush point in two coordinate systems: the full-size weight map and the smaller preview map.
struct SStroke
{
    float fFullX, fFullY, fPrevX, fPrevY;
};

// Runs job 13 or 14 at one point on each map, in parallel, and waits.
void RunBrushJobs(int job, const std::vector<CExposure*>& exposures, const std::vector<float>& strengths,
                  const SStroke& p, float radius)
{
    // Adds one thread per map. They can run side by side because each writes to the weight map of
    // its own exposure, so an exposure must not be listed twice. strengths needs an entry for each
    // exposure, in the same order. Only the full-size maps are painted here; RebuildPreviewMaps()
    // brings the preview maps up to date afterwards.
    CAlignmentThreadPool pool;
    for (size_t i = 0; i < exposures.size(); ++i) {
        CExposure* e = exposures[i];
        CAlignmentThread* t = pool.AddThread(job);
        t->m_pExposure = e;
        t->m_pWeightMap = e->m_pManualWeight;
        t->m_iWidth = e->m_iWidth;
        t->m_iHeight = e->m_iHeight;
        t->m_fBrushX = p.fFullX;
        t->m_fBrushY = p.fFullY;
        t->m_fBrushRadius = radius;
        t->m_fBrushStrength = strengths[i];
    }
    pool.Run();
}

// Called once after a whole stroke and not per point, for the tools that paint the full-size maps
// alone.
void RebuildPreviewMaps(const std::vector<CExposure*>& exposures)
{
    CAlignmentThreadPool pool;
    for (CExposure* e : exposures)
        pool.AddThread(eJOB_REBUILD_PREVIEW_WEIGHTS)->m_pExposure = e;
    pool.Run();
}

// The flat and erase brushes directly on both maps, repeated one map width to
// each side on a panorama source.
void DirectBrush(EPaintTool tool, CExposure* e, const SStroke& p, float radius, float previewRadius, float strength)
{
    const bool panorama = MP_GetPanoramaSource() == 1;
    for (int k = 0; k < (panorama ? 3 : 1); ++k) {
        // The passes use shifts of 0, -1 and +1 map widths. On a map 1000 wide, a point at x 990
        // is painted at -10 and 1990 as well, so the part of the brush that crosses the right edge
        // appears at the left one.
        const float shift = k == 0 ? 0.0f : (k == 1 ? -1.0f : 1.0f);
        const float px = p.fPrevX + shift * float(e->m_iPreviewWidth);
        const float fx = p.fFullX + shift * float(e->m_iWidth);
        // Both branches paint the preview map and the full-size map with matching points and
        // radii, which is why these tools need no rebuild afterwards. Flattening takes no
        // strength.
        if (tool == eFLAT) {
            MP_FlattenWeightBrush(e->m_iPreviewWidth, e->m_iPreviewHeight, px, p.fPrevY, e->m_pManualWeightPreview,
                                  previewRadius);
            MP_FlattenWeightBrush(e->m_iWidth, e->m_iHeight, fx, p.fFullY, e->m_pManualWeight, radius);
        } else {
            MP_StampWeightBrush(e->m_iPreviewWidth, e->m_iPreviewHeight, px, p.fPrevY, e->m_pManualWeightPreview,
                                previewRadius, strength);
            MP_StampWeightBrush(e->m_iWidth, e->m_iHeight, fx, p.fFullY, e->m_pManualWeight, radius, strength);
        }
    }
}

} // namespace

// Receives the finished stroke, paints it into the weight map of the exposure that carries the
// chosen colour, and with the stamp into the other maps too, then recalculates the HDR image.
// Points arrive in preview widget scale and are converted to map coordinates below.
void HDRMainWindow::weightDrawEnded(QVarLengthArray<QPoint> points, f32 size, f32 strength)
{
    std::cout << "Size: " << size << " - Opacity: " << strength << std::endl;
    CExposureSeries* series = m_pExposureSeries;
    CExposure* target = nullptr;
    if (m_pExposureSeriesDock) {
        if (IsChecked(paintColorBlueAct))
            target = m_pExposureSeriesDock->getWeightColorExposure(2);
        else if (IsChecked(paintColorGreenAct))
            target = m_pExposureSeriesDock->getWeightColorExposure(1);
        else if (IsChecked(paintColorRedAct))
            target = m_pExposureSeriesDock->getWeightColorExposure(0);
    }
    // The target needs both maps, as the tools write to the full-size one and the preview one.
    if (!series || !target || !target->m_pManualWeight || !target->m_pManualWeightPreview)
        return;

    const float scale = MP_GetPreviewScalingFactor();
    const int sw = MP_GetScreenWidth(), sh = MP_GetScreenHeight();
    const float a = (sw >= 2176 || sh > 1223) ? 1.0f : 0.0f;
    const float b = (sw >= 3264 || sh > 1835) ? 1.0f : 0.0f;
    const float zoom = m_pImagePreview ? m_pImagePreview->zoomSlider()->valueRel() : 0.0f;
    // Factor between the points and the image. With a reduction factor of 1 and zoom 0 it is 0.05;
    // at zoom 1 it is 10 on a small screen and 20 on the largest, where a and b are both 1. A
    // point is divided by it, so 10 becomes 200 at 0.05. The lower limit of 1 prevents a division
    // by zero.
    const float l =
        (5.0f + zoom * (995.0f + 500.0f * a + 500.0f * b)) / 100.0f / float(std::max(1, MP_GetImageReductionFactor()));
    // size is a diameter in full-size pixels. The preview map is smaller by the factor scale, and
    // so is its radius.
    const float radius = size * 0.5f;
    const float previewRadius = radius * scale;
    const bool previewMode = g_Options.m_bPreviewMode;

    EPaintTool tool;
    const char* name;
    // Tools are tested in the same order as in updatePaintCursor(), so the stroke uses the tool
    // whose cursor was shown.
    if (IsChecked(paintBrushAct)) {
        tool = eBRUSH;
        name = "Paint";
    } else if (IsChecked(paintSoftenAct)) {
        tool = eSOFTEN;
        name = "Smooth";
    } else if (IsChecked(paintFlatAct)) {
        tool = eFLAT;
        name = "Flat";
    } else if (IsChecked(paintEraseAct)) {
        tool = eERASE;
        name = "Erase";
    } else {
        // No tool is checked. The null name skips the painting, but the recalculation and the
        // refresh at the end still run.
        tool = EPaintTool(-1);
        name = nullptr;
    }
    const bool stamp = IsChecked(paintStampAct) && tool != eERASE;

    // The maps a pass touches: the target first, then the others with the stamp.
    std::vector<CExposure*> maps{target};
    if (stamp)
        for (CExposure* e : series->m_vExposures)
            if (e != target && e->m_pManualWeight && e->m_pManualWeightPreview)
                maps.push_back(e);
    const int n = int(series->m_vExposures.size());
    const float brush = strength * 0.1f;
    // With the stamp, the target is raised and the others are lowered. The amount shrinks as the
    // series grows: for a brush of 0.1 it is 0.1 with two exposures and 0.025 + 0.05 = 0.075 with
    // three, and it approaches 0.05. The test for fewer than two avoids dividing by zero.
    const float lowered = n < 2 ? brush : brush / 2.0f / float(n - 1) + brush / 2.0f;
    std::vector<float> strengths(maps.size(), -lowered);
    // Entry 0 belongs to the target, which was put first in maps; the two lists must keep the same
    // order.
    strengths[0] = brush;

    if (name) {
        const double start = MP_GetTimestamp();
        int skipped = 0;
        // Lies outside the image, so the first point inside it is far enough away to be used.
        float lastX = -10.0f, lastY = -10.0f;
        for (const QPoint& point : points) {
            const float x = float(point.x()) / l, y = float(point.y()) / l;
            // The brush uses every point. The other tools skip a point that is less than 3 away
            // from the last used one in both directions: after (100, 100), the point (102, 101) is
            // skipped and (104, 100) is used. The last position changes only with used points, so
            // a slow movement still adds up.
            if (tool != eBRUSH && std::fabs(x - lastX) < 3.0f && std::fabs(y - lastY) < 3.0f) {
                ++skipped;
                continue;
            }
            lastX = x;
            lastY = y;
            // In preview mode the points refer to the preview map, otherwise to the full-size one,
            // and the other pair is derived. With a scale of 0.25, x 100 in preview mode gives 400
            // in full size; without preview mode x 400 gives 100 for the preview.
            const SStroke p = previewMode ? SStroke{x / scale, y / scale, x, y} : SStroke{x, y, x * scale, y * scale};
            switch (tool) {
            case eBRUSH:
                RunBrushJobs(eJOB_STAMP_BRUSH, maps, strengths, p, radius);
                break;
            case eSOFTEN:
                RunBrushJobs(eJOB_SMOOTH_BRUSH, maps, strengths, p, radius);
                break;
            case eFLAT:
                for (CExposure* e : maps)
                    DirectBrush(eFLAT, e, p, radius, previewRadius, 0.0f);
                break;
            case eERASE:
                // The negative strength lowers the weights, and it acts on the target alone since
                // erasing excludes the stamp.
                DirectBrush(eERASE, target, p, radius, previewRadius, -(strength * 0.03f));
                break;
            }
        }
        const double elapsed = MP_GetElapsedMs(start);
        std::printf("%6.4f ms %s %d Brushes to MWeight, %d skipped\n", elapsed, name, int(points.size()), skipped);
        // The test keeps an empty stroke from dividing by zero.
        if (tool != eERASE && int(points.size()) > skipped)
            std::printf("%6.4f ms per Brush\n", elapsed / double(int(points.size()) - skipped));
        // These two tools have changed the full-size maps only; flat and erase have already
        // painted both.
        if (tool == eBRUSH || tool == eSOFTEN) {
            const double zoomStart = MP_GetTimestamp();
            RebuildPreviewMaps(maps);
            std::printf("%6.4f ms Zoom MWeight\n", MP_GetElapsedMs(zoomStart));
        }
        std::fflush(stdout);
    }

    {
        // The block ends the progress display before the view is refreshed. The series is marked
        // as changed first, then calculated.
        const HDRProgressThread progress(1, getProgressDelay());
        series->HasCalcStateChanged(true);
        series->CalcHDR(false, true);
    }
    updateExposureDisplay(true, true, true);
}

// ---- Entering and leaving paint mode ------------------------------------------------------

void HDRMainWindow::editWeightMapsAction(bool enter)
{
    editWeightMaps(enter);
}

void HDRMainWindow::editWeightMapsAction()
{
    editWeightMaps(true);
}

void HDRMainWindow::editWeightMaps()
{
    editWeightMaps(true);
}

// Both entering and leaving come through here. The argument is ignored: the sender and the check
// state of editWeightMapsAct decide, so passing false does not by itself leave paint mode.
void HDRMainWindow::editWeightMaps(bool /*enter*/)
{
    MP_UI_SetExposureEditMode(1);
    const QObject* from = sender();
    if (!toolBarPaint || !editWeightMapsAct)
        return;
    // The signal for a bar that has just been hidden also arrives here, and it must not start
    // paint mode again.
    if (from == toolBarPaint && toolBarPaint->isHidden())
        return;
    // A hidden bar means the painter is not open yet, so the undo point and the statistics are not
    // repeated by calls made while it is showing.
    if (toolBarPaint->isHidden()) {
        if (m_pOptionsWindow)
            writeOptionalUndoPoint(m_pOptionsWindow->m_pAutoUndoHDRpaintCheckBox);
        countStatistic(QStringLiteral("m_iHDRPainterOpened"), 1);
        onUsageEvent(QStringLiteral("0301_WeightPainter"));
    }
    if (m_pImagePreview) {
        m_pImagePreview->hideShowLimitsButton();
        m_pImagePreview->showDepthMapButton();
    }
    updateExposureDisplay(false, true, false);
    clearAllSelectedExposureStates();
    // Only the menu action can ask to leave; any other caller counts as wanting to paint.
    const bool wanted = from == editWeightMapsAct ? editWeightMapsAct->isChecked() : true;
    if (wanted) {
        if (m_pExposureSeriesDock && m_pExposureSeriesDock->isHidden())
            editExposureLatitude();
        // The default colours have to be assigned before weightColorSelected(), which looks up
        // which exposure carries which colour. It gets false because paint mode is already being
        // entered, and true could call back into this method.
        if (from == editWeightMapsAct && m_pExposureSeriesDock && m_pExposureSeries)
            m_pExposureSeriesDock->assignDefaultWeightColors(m_pExposureSeries);
        weightColorSelected(false);
    } else {
        updatePaintCursor(false);
    }
    {
        // Without the blocker, showing or hiding the bar would emit visibilityChanged and call
        // this method again from within itself.
        const QSignalBlocker block(toolBarPaint);
        toolBarPaint->setVisible(editWeightMapsAct->isChecked());
    }
    if (toolBarPaint->isHidden() && m_pExposureSeriesDock)
        m_pExposureSeriesDock->clearWeightColors();
    if (!IsChecked(postProcessingAct))
        updateExposureDisplay(true, true, false);
    if (m_pExposureSeriesDock) {
        m_pExposureSeriesDock->show();
        m_pExposureSeriesDock->raise();
    }
    refreshCompareDock();
}

void HDRMainWindow::weightColorSelected()
{
    weightColorSelected(true);
}

// Brings the colour and tool buttons into line with the colours the exposures carry. A colour that
// no exposure carries cannot be chosen, and without any colour there is nothing to paint on, so
// the tools are locked too.
void HDRMainWindow::weightColorSelected(bool startPaintMode)
{
    QAction* const colours[3] = {paintColorRedAct, paintColorGreenAct, paintColorBlueAct};
    if (!colours[0] || !colours[1] || !colours[2])
        return;
    bool chooseAnew = true, anyEnabled = false;
    for (int c = 0; c < 3; ++c) {
        const bool carried = m_pExposureSeriesDock && m_pExposureSeriesDock->getWeightColorExposure(c);
        // Must be worked out before the next line changes the enabled state, as it asks whether
        // the button was enabled until now.
        const bool justDisabled = colours[c]->isEnabled() && !carried && colours[c]->isChecked();
        colours[c]->setEnabled(carried);
        anyEnabled = anyEnabled || carried;
        // The present choice stays if its colour is still carried. If red is checked and loses its
        // exposure while green has one, red is disabled and the loop below picks green.
        if (colours[c]->isChecked() && carried)
            chooseAnew = false;
        if (justDisabled)
            chooseAnew = true;
    }
    if (chooseAnew)
        for (QAction* colour : colours)
            if (colour->isEnabled()) {
                // trigger() flips the state, so the button is unchecked first and ends up checked.
                // paintColorSelect() then sees a checked sender and clears the other colours.
                // Starting from checked, it would merely check the button again and leave the
                // others as they were. The first enabled colour wins, in the order red, green,
                // blue.
                colour->setChecked(false);
                colour->trigger();
                break;
            }
    if (anyEnabled) {
        // No tool is active yet, so the tools are offered, while the stamp stays locked until one
        // of them is chosen.
        if (!IsChecked(paintBrushAct) && !IsChecked(paintSoftenAct) && !IsChecked(paintFlatAct) &&
            !IsChecked(paintEraseAct)) {
            for (QAction* tool : {paintBrushAct, paintSoftenAct, paintFlatAct, paintEraseAct})
                tool->setEnabled(true);
            paintStampAct->setEnabled(false);
        } else if (IsChecked(paintBrushAct)) {
            // The slot is called directly, since trigger() would uncheck the active tool. With the
            // tool still checked, ChooseTool() sets up the stamp again and the brush is sent to
            // the preview with the new colour.
            paintBrush();
        } else if (IsChecked(paintSoftenAct)) {
            paintSoften();
        } else if (IsChecked(paintEraseAct)) {
            paintErase();
        } else {
            paintFlat();
        }
        if (startPaintMode && editWeightMapsAct && !editWeightMapsAct->isChecked()) {
            // Setting the check state does not emit triggered, so editWeightMaps() is called
            // explicitly. It has to come second because it shows the bar according to this state.
            editWeightMapsAct->setChecked(true);
            editWeightMaps(true);
        }
    } else {
        for (QAction* tool : {paintBrushAct, paintStampAct, paintSoftenAct, paintFlatAct, paintEraseAct}) {
            tool->setChecked(false);
            tool->setEnabled(false);
        }
        updatePaintCursor(false);
    }
    showResultImage();
}

// ---- Whole-series buttons -----------------------------------------------------------------

bool HDRMainWindow::confirmWeightMapQuestion(const QString& title, const QString& text)
{
    // Without the options window, or with its check box off, the answer is yes and no question is
    // shown.
    if (!m_pOptionsWindow || !m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked())
        return true;
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

void HDRMainWindow::paintDeGhostFull()
{
    // The question comes up only if the button is now checked, and a no ends the chain before the
    // weights are replaced.
    if (IsChecked(paintFullDeGhostAct) &&
        confirmWeightMapQuestion(tr("automatische Geisterbildkorrektur"),
                                 tr("Sollen die aktuellen Gewichte wirklich gelöscht und durch eine automatische "
                                    "Geisterbildkorrektur ersetzt werden?")) &&
        m_pExposureSeries)
        applyDeGhostSettings(true);
    // The button works like a push button: its check is removed after a yes and a no alike, so
    // that the next click checks it again and the slot acts.
    if (paintFullDeGhostAct)
        paintFullDeGhostAct->setChecked(false);
}

void HDRMainWindow::paintEraseFull()
{
    // Clears the weight maps only after the button is checked and the question is confirmed; the
    // check is then removed in either case, as for the ghost correction.
    if (IsChecked(paintFullEraseAct) &&
        confirmWeightMapQuestion(tr("Weightmaps löschen"), tr("Sollen die aktuellen Gewichte wirklich gelöscht werden?")))
        clearWeightMapsAndUpdate(true);
    if (paintFullEraseAct)
        paintFullEraseAct->setChecked(false);
}
