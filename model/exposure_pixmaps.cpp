/*
 * Draws RGB48 pictures, weight maps and histograms into QPixmaps. A getter picks the preview or
 * the full buffers, fits the requested box to the picture and passes a lambda with the matching
 * engine renderer to Build, which does the steps common to all: lock the shared display buffer,
 * render, update the shared border colour, convert. The box must be final before Build is called,
 * because the lock is taken for exactly that size. Pictures, weight colours and histograms use the
 * preview buffer for a box with a short side, even while the full picture is the working one.
 */
#include "model/exposure_pixmaps.h"

#include "model/exposure.h"
#include "model/exposure_services.h"
#include "model/threadsafe_pixmap.h"

#include "engine/display/mp_plots.h"
#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"

#include <QImage>

#include <algorithm>
#include <array>

namespace {

// Below this side a pixmap is drawn from the preview buffer.
constexpr int kPreviewBoxLimit = 500;

enum class EBorder
{
    // Leaves the shared border colour as the last build stored it.
    Keep,
    Measure,   // mean colour of the picture's border strips
    Dark       // the fixed frame of weight colours and histograms
};

bool DisplayGamma()
{
    return ExposureServices::DisplayGammaOption() && MP_GetExposureEditMode() != 0;
}

// Common tail of every builder: the renderer draws into the display buffer
// (held for the whole build), which is wrapped without copying and turned
// into a pixmap.
template <typename Render>
QPixmap Build(int w, int h, EBorder border, Render render)
{
    if (w <= 0 || h <= 0)
        return QPixmap();
    IExposure::CDisplayBufferLock lock(w, h);
    if (!lock.Data())
        return QPixmap();
    unsigned int* pixels = reinterpret_cast<unsigned int*>(lock.Data());
    render(pixels);
    // c points at the static colour itself, so what is written here outlasts this build and is
    // seen by later readers.
    uint8_t* c = IExposure::s_aBorderColor;
    if (border == EBorder::Measure)
        MP_CalcBorderColorRGBA8(w, h, pixels, &c[0], &c[1], &c[2]);
    else if (border == EBorder::Dark)
        c[0] = c[1] = c[2] = 46;
    // The rows are w * 4 bytes apart, 800 bytes for 200 pixels. The QImage only borrows the
    // buffer, so the pixmap must be made before lock goes out of scope.
    const QImage image(lock.Data(), w, h, w * 4, QImage::Format_ARGB32);
    return CreatePixmapThreadSafe(&image).m_Pixmap;
}

void LimitBox(int* w, int* h)
{
    MP_UI_LimitImageSize(*w, *h, w, h);
}

// A bad source returns before LimitBox, so the caller's box is unchanged then. The whole source is
// stretched over the box; a caller that wants the aspect kept runs FitSizeIntoBox first.
QPixmap RenderRGB48(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH, EBorder border)
{
    if (!source || srcW <= 0 || srcH <= 0)
        return QPixmap();
    LimitBox(boxW, boxH);
    const bool gamma = DisplayGamma();
    const int w = *boxW, h = *boxH;
    return Build(w, h, border, [&](unsigned int* pixels) {
        MP_RenderRegionToARGB32(float(w), float(h), float(w), float(srcW), float(srcH), 0.0f, 0.0f, float(srcW),
                                float(srcH), source, pixels, gamma ? 1 : 0);
    });
}

// Working size and buffers of an exposure: preview while the application
// preview mode is on.
struct SWorking
{
    int w, h;
    const uint16_t* image;
};

// Size and pointer are from the same set, since a renderer steps through the pixels by the size it
// is given. Nothing is checked here: the callers clamp or test the sides and the pointer.
SWorking Working(const IExposure& e)
{
    if (ExposureServices::PreviewMode())
        return {e.m_iPreviewWidth, e.m_iPreviewHeight, e.m_pPreview};
    return {e.m_iWidth, e.m_iHeight, e.m_pImage};
}

// The exposure's maps at a size: preview or full, whichever has that size.
void MapsOfSize(const CExposure* e, int w, int h, const uint16_t** weights, const int16_t** manual)
{
    *weights = nullptr;
    *manual = nullptr;
    if (!e)
        return;
    // The preview size is tested first, so a picture whose preview is as large as itself gets the
    // preview maps. A size that matches neither leaves both pointers null.
    if (w == e->m_iPreviewWidth && h == e->m_iPreviewHeight) {
        *weights = e->m_pWeightPreview;
        *manual = e->m_pManualWeightPreview;
    } else if (w == e->m_iWidth && h == e->m_iHeight) {
        *weights = e->m_pWeight;
        *manual = e->m_pManualWeight;
    }
}

// The renderer gets one source size for the picture and all maps, which is why the maps are looked
// up by srcW and srcH and not by the preview mode. The order of exposures decides the colour each
// one is drawn in.
QPixmap RenderWeightColors(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH, float blend,
                           std::array<CExposure*, 3> exposures, EBorder border)
{
    if (!source || srcW <= 0 || srcH <= 0)
        return QPixmap();
    LimitBox(boxW, boxH);
    const uint16_t* weights[3];
    const int16_t* manual[3];
    for (int i = 0; i < 3; ++i)
        MapsOfSize(exposures[size_t(i)], srcW, srcH, &weights[i], &manual[i]);
    const bool gamma = DisplayGamma();
    const int w = *boxW, h = *boxH;
    return Build(w, h, border, [&](unsigned int* pixels) {
        MP_UI_RenderExposureWeightsARGB(w, h, w, srcW, srcH, 0.0f, 0.0f, float(srcW), float(srcH), source, blend,
                                        weights[0], weights[1], weights[2], manual[0], manual[1], manual[2], pixels,
                                        gamma ? 1 : 0);
    });
}

// One short side is enough: a box of 2000 x 400 counts as small.
bool SmallBox(int w, int h)
{
    return w < kPreviewBoxLimit || h < kPreviewBoxLimit;
}

}  // namespace

// For a source of 4000 x 3000, a box of 1000 x 500 is wider than the source (2.0 against 1.33), so
// the height rules and the width becomes 666. A box of 600 x 900 is narrower, so the width rules
// and the height becomes 450.
bool FitSizeIntoBox(int* w, int* h, unsigned srcW, unsigned srcH)
{
    const bool given = *w > 0 || *h > 0;
    // Passing this test means both box sides are at least 1 and the source sides are no smaller,
    // so none of the divisions below is by zero. A box with just one side set fails it and gets
    // the source size, yet still counts as given.
    if (*w > 0 && unsigned(*w) <= srcW && *h > 0 && unsigned(*h) <= srcH) {
        if (float(*w) / float(*h) >= float(srcW) / float(srcH))
            *w = int(float(*h) / float(srcH) * float(srcW));
        else
            *h = int(float(*w) / float(srcW) * float(srcH));
    } else {
        *w = int(srcW);
        *h = int(srcH);
    }
    return given;
}

QPixmap CreatePixmapFromRGB48(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH)
{
    return RenderRGB48(source, srcW, srcH, boxW, boxH, EBorder::Keep);
}

QPixmap CreateWeightColorPixmap(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH, float blend,
                                CExposure* e1, CExposure* e2, CExposure* e3)
{
    return RenderWeightColors(source, srcW, srcH, boxW, boxH, blend, {e1, e2, e3}, EBorder::Keep);
}

QPixmap CreateHistogramPixmap(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH, bool luminance,
                              bool red, bool green, bool blue, bool cumulative)
{
    if (!source || srcW <= 0 || srcH <= 0)
        return QPixmap();
    // compared as unsigned: a negative side becomes the source side
    *boxW = int(std::min(unsigned(*boxW), unsigned(srcW)));
    *boxH = int(std::min(unsigned(*boxH), unsigned(srcH)));
    LimitBox(boxW, boxH);
    const int w = *boxW, h = *boxH;
    return Build(w, h, EBorder::Dark, [&](unsigned int* pixels) {
        MP_UI_RenderHistogram(source, pixels, w, srcW, srcH, w, h, luminance, red, green, blue, cumulative, 1);
    });
}

// ---- Exposure getters ------------------------------------------------------------

QPixmap CExposure::GetPixmap(int maxW, int maxH)
{
    const SWorking work = Working(*this);
    int w = maxW, h = maxH;
    // The sides are clamped before the cast, since a negative one would become a huge unsigned
    // size.
    const bool given = FitSizeIntoBox(&w, &h, unsigned(std::max(0, work.w)), unsigned(std::max(0, work.h)));
    // Without a box the picture is drawn at its working size and its border colour is measured; a
    // build for a given box leaves the colour alone.
    const EBorder border = given ? EBorder::Keep : EBorder::Measure;
    // The box was fitted to the working size and is kept; only the pixels come from the preview,
    // which is scaled into it.
    if (SmallBox(w, h))
        return RenderRGB48(m_pPreview, m_iPreviewWidth, m_iPreviewHeight, &w, &h, border);
    return RenderRGB48(work.image, work.w, work.h, &w, &h, border);
}

// Draws from the working maps whatever the box, without the preview shortcut of the other getters.
// Without calculated weights there is no pixmap, while the manual map is handed on as it is, null
// or not.
QPixmap CExposure::GetWeightMapPixmap(int maxW, int maxH)
{
    const bool preview = ExposureServices::PreviewMode();
    const SWorking work = Working(*this);
    const uint16_t* weights = preview ? m_pWeightPreview : m_pWeight;
    const int16_t* manual = preview ? m_pManualWeightPreview : m_pManualWeight;
    if (!weights || work.w <= 0 || work.h <= 0)
        return QPixmap();
    int w = maxW, h = maxH;
    const bool given = FitSizeIntoBox(&w, &h, unsigned(work.w), unsigned(work.h));
    LimitBox(&w, &h);
    return Build(w, h, given ? EBorder::Keep : EBorder::Measure, [&](unsigned int* pixels) {
        MP_UI_RenderWeightMapARGB(float(w), float(h), float(w), float(work.w), 0.0f, 0.0f, float(work.w),
                                  float(work.h), weights, manual, pixels);
    });
}

// The frame is dark with or without a given box, so the result of FitSizeIntoBox is not used.
QPixmap IExposure::GetWeightColorPixmap(int maxW, int maxH, float blend, CExposure* e1, CExposure* e2,
                                        CExposure* e3)
{
    const SWorking work = Working(*this);
    int w = maxW, h = maxH;
    FitSizeIntoBox(&w, &h, unsigned(std::max(0, work.w)), unsigned(std::max(0, work.h)));
    if (SmallBox(w, h))
        return RenderWeightColors(m_pPreview, m_iPreviewWidth, m_iPreviewHeight, &w, &h, blend, {e1, e2, e3},
                                  EBorder::Dark);
    return RenderWeightColors(work.image, work.w, work.h, &w, &h, blend, {e1, e2, e3}, EBorder::Dark);
}

QPixmap CExposure::GetHistogramPixmap(int boxW, int boxH, bool luminance, bool red, bool green, bool blue,
                                      bool cumulative)
{
    const SWorking work = Working(*this);
    // Two negative sides ask for the working size. With a single negative side SmallBox is true,
    // so the preview is drawn and that side becomes the preview's in CreateHistogramPixmap.
    if (boxW < 0 && boxH < 0) {
        boxW = work.w;
        boxH = work.h;
    }
    if (SmallBox(boxW, boxH))
        return CreateHistogramPixmap(m_pPreview, m_iPreviewWidth, m_iPreviewHeight, &boxW, &boxH, luminance, red,
                                     green, blue, cumulative);
    return CreateHistogramPixmap(work.image, work.w, work.h, &boxW, &boxH, luminance, red, green, blue,
                                 cumulative);
}
