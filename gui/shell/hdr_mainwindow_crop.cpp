// The series crop: the crop window's relative rectangle turned into pixels
// (also used by the result writer) and every image of the series cut to it.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_series.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns the crop window's relative rectangle into pixel edges and cuts the series with them.
// calcCropRect does the geometry from its arguments alone; calcCropSize and
// CalcCropRectCoordsFromCropData feed it the series size, and the latter also enforces a shortest
// side. OnImageCrop runs the whole path: dialog, edges, cut of the series, then the same edges for
// the selective painter. Spans are half-open, so right minus left is the width.
constexpr int kMinCropSide = 500;

int ClampLow(int v, int lo, int hi)
{
    return v < lo ? lo : std::min(v, hi);
}

// One axis of the rectangle from two relative edges: ordered, inside
// [0, size) and at least one pixel long.
void CropSpan(float a, float b, int size, int* lo, int* hi)
{
    // The edges may come in either order: 0.75 and 0.25 of 4000 pixels give 1000 and 3000.
    const float first = std::min(a, b), second = std::max(a, b);
    *lo = ClampLow(static_cast<int>(float(size) * first), 0, size - 1);
    *hi = ClampLow(static_cast<int>(float(size) * second), 1, size);
    // Equal edges still leave one pixel: 0.5 and 0.5 of 4000 become [2000, 2001). As lo is at most
    // size - 1, the new hi stays within size.
    if (*hi <= *lo)
        *hi = *lo + 1;
}

// Moves [lo, hi) back into [0, size) keeping its length, then clamps.
void ShiftInside(int size, int* lo, int* hi)
{
    // With size 4000, [-100, 500) becomes [0, 600).
    if (*lo < 0) {
        *hi -= *lo;
        *lo = 0;
    }
    // A span longer than the side pushes lo below zero here; the clamps that follow cut it to [0,
    // size).
    if (*hi > size) {
        *lo += size - *hi;
        *hi = size;
    }
    *lo = std::clamp(*lo, 0, size);
    *hi = std::clamp(*hi, 0, size);
}

// Grows [lo, hi) one pixel on each side per step until it is min long or
// fills the whole side.
void GrowToMinimum(int size, int min, int* lo, int* hi)
{
    // An end at the border stays there while the other goes on. For a minimum of 500, [0, 100)
    // ends as [0, 500) and [1000, 1100) as [800, 1300). An odd length can end one pixel over, as
    // 101 does at 501.
    while (*hi - *lo < min && (*lo > 0 || *hi < size)) {
        *lo = std::max(0, *lo - 1);
        *hi = std::min(size, *hi + 1);
    }
}

void Store(int* target, int value)
{
    if (target)
        *target = value;
}

} // namespace

// Without data, or with a side below 1, the result is the full area. Each output pointer may be
// null.
void HDRMainWindow::calcCropRect(const SCropData* data, int w, int h, int* x1, int* x2, int* y1, int* y2, int* width,
                                 int* height)
{
    int left = 0, right = w, top = 0, bottom = h;
    if (data && w > 0 && h > 0) {
        CropSpan(data->rectCrop.Left(), data->rectCrop.Right(), w, &left, &right);
        CropSpan(data->rectCrop.Top(), data->rectCrop.Bottom(), h, &top, &bottom);
        const float r = data->fAspectRatio;
        if (r > 0.0f) {
            const int cw = right - left, ch = bottom - top;
            const float cx = float(left + right) * 0.5f, cy = float(top + bottom) * 0.5f;
            if (std::fabs(r - 1.0f) < 0.001f) {
                if (cw > ch) {
                    left = static_cast<int>(cx - float(ch) * 0.5f);
                    right = static_cast<int>(cx + float(ch) * 0.5f);
                } else if (ch > cw) {
                    top = static_cast<int>(cy - float(cw) * 0.5f);
                    bottom = static_cast<int>(cy + float(cw) * 0.5f);
                }
            } else {
                // The ratio only shrinks the rectangle, around its centre. Too wide cuts the
                // width: 3000 x 1000 at r = 1.5 becomes 1500 x 1000. Too tall cuts the height:
                // 1000 x 1000 at r = 2 becomes 1000 x 500.
                const float ratio = float(cw) / float(ch);
                if (ratio > r) {
                    left = static_cast<int>(cx - float(ch) * 0.5f * r);
                    right = static_cast<int>(cx + float(ch) * 0.5f * r);
                } else if (r > ratio) {
                    top = static_cast<int>(cy - float(cw) * 0.5f / r);
                    bottom = static_cast<int>(cy + float(cw) * 0.5f / r);
                }
            }
            ShiftInside(w, &left, &right);
            ShiftInside(h, &top, &bottom);
        }
    }
    Store(x1, left);
    Store(x2, right);
    Store(y1, top);
    Store(y2, bottom);
    Store(width, right - left);
    Store(height, bottom - top);
}

void HDRMainWindow::calcCropSize(const SCropData* data, int* width, int* height)
{
    // Without a series both outputs keep the caller's values. The size given is the one before any
    // growth to the minimum side.
    if (!m_pExposureSeries)
        return;
    calcCropRect(data, m_pExposureSeries->m_iWidth, m_pExposureSeries->m_iHeight, nullptr, nullptr, nullptr,
                 nullptr, width, height);
}

// Returns 0 for a rectangle that is large enough, -9 when a side was too short and -2 without data
// or series, when the outputs still get 0 and 500.
qint32 HDRMainWindow::CalcCropRectCoordsFromCropData(const SCropData* data, qint32* x1, qint32* x2, qint32* y1,
                                                     qint32* y2)
{
    int left = 0, right = kMinCropSide, top = 0, bottom = kMinCropSide;
    qint32 result = -2;
    if (data && m_pExposureSeries) {
        const int w = m_pExposureSeries->m_iWidth, h = m_pExposureSeries->m_iHeight;
        calcCropRect(data, w, h, &left, &right, &top, &bottom, nullptr, nullptr);
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, w);
        bottom = std::min(bottom, h);
        // Judged before the growth, which would hide the short side from the caller.
        result = (right - left < kMinCropSide || bottom - top < kMinCropSide) ? -9 : 0;
        // Each axis grows by itself, so 600 x 400 becomes 600 x 500 and a fixed ratio need not
        // survive.
        GrowToMinimum(w, kMinCropSide, &left, &right);
        GrowToMinimum(h, kMinCropSide, &top, &bottom);
    }
    Store(x1, left);
    Store(x2, right);
    Store(y1, top);
    Store(y2, bottom);
    return result;
}

void HDRMainWindow::CropExposureSeriesFromCropData(const SCropData* data)
{
    if (!data || !m_pExposureSeries)
        return;
    qint32 x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const qint32 result = CalcCropRectCoordsFromCropData(data, &x1, &x2, &y1, &y2);
    std::printf("Crop to (%d,%d) - (%d,%d) \r\n", x1, y1, x2, y2);
    if (result == -2)
        return;
    // This is a notice, not a refusal: the crop goes on with the enlarged rectangle once the box
    // closes.
    if (result == -9) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                          tr("Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst")
                              .arg(kMinCropSide, 0, 10),
                          QString(), QStringLiteral("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
    }
    if (m_pExposureSeries->Resize(x1, y1, x2, y2, true) != 0)
        return;
    m_pExposureSeries->UpdateSyntheticExposures();
    if (m_pImagePreview)
        m_pImagePreview->setPreviewModeButtonVisible(MP_GetPreviewScalingFactor() < 1.0f);
}

void HDRMainWindow::OnImageCrop()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(0);
        return;
    }
    countStatistic(QStringLiteral("m_iOriginalImageCropOpened"), 1);
    const bool postProcessingOn = postProcessingAct && postProcessingAct->isChecked();
    // Preview calculation stops before the dialog opens; leaving the dialog without accepting
    // refreshes the previews.
    if (postProcessingOn && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (!m_pCropWindow)
        return;
    const SCropResult answer = m_pCropWindow->Show(CCropWindow::eMODE_EXPOSURE_SERIES);
    if (answer.eResult != GUI::CDialog::eACCEPTED) {
        if (postProcessingOn && m_pPresetsDockWidget)
            m_pPresetsDockWidget->refreshPresetPreviews(true);
        return;
    }
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(24);
        SetProgressTitle(QCoreApplication::translate("HDRMainWindow", "Bilddaten werden zugeschnitten"));
        SetProgressOfStep(24, 0.0f);
        qint32 x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        // Fetched before the cut, because the edges derive from the current series size and the
        // painter needs the same ones.
        CalcCropRectCoordsFromCropData(&answer.settings, &x1, &x2, &y1, &y2);
        SetProgressOfStep(24, 0.01f);
        CropExposureSeriesFromCropData(&answer.settings);
        SetProgressOfStep(24, 0.5f);
        if (m_pSelectivePainter)
            m_pSelectivePainter->Crop(x1, y1, x2, y2);
        SetProgressOfStep(24, 1.0f);
    }
    geometryClicked();
}
