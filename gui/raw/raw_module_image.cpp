// The RAW adjust window's image view: zoom and panning, the before/after view,
// the display brightness, the grid overlay and the two pick modes.

#include "engine/runtime/mp_tasks.h"
#include "foundation/cursors.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/raw_module_statics.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_custom.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/raw/raw_module_widgets.h"
#include "gui/widgets/global_state.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

constexpr float kZoomInStep = 1.1f;
// The reciprocal of kZoomInStep, so one step in followed by one step out returns to the same zoom,
// apart from rounding and the limits in SetZoom.
constexpr float kZoomOutStep = 0.90909088f;
constexpr int kGridItem = 72;
constexpr int kRotateSliderItem = 75;
constexpr int kRotatePickerItem = 76;
const QColor kShadowColor(0x2E, 0x2E, 0x2E);

// The brightness table on the colour channels of ARGB32 rows.
struct SGammaJob
{
    uchar* pBits;
    qsizetype iBytesPerLine;
    int iWidth;
    // 256 entries, each 0..255: GammaBand shifts them straight into the channels, so a larger
    // value would spill into the neighbouring one.
    const int* pTable;
};

// Handles rows y0 up to but not including y1. Bands share only the read-only table and write
// separate rows, so they can run in parallel without locking. The alpha byte is kept as it is.
void GammaBand(TaskFuncParams params)
{
    const auto* const job = static_cast<const SGammaJob*>(params.job);
    const int* const table = job->pTable;
    for (int y = params.y0; y < params.y1; ++y) {
        auto* const row = reinterpret_cast<QRgb*>(job->pBits + job->iBytesPerLine * y);
        for (int x = 0; x < job->iWidth; ++x) {
            const QRgb p = row[x];
            row[x] = (p & 0xFF000000u) | (unsigned(table[(p >> 16) & 0xFF]) << 16) |
                     (unsigned(table[(p >> 8) & 0xFF]) << 8) | unsigned(table[p & 0xFF]);
        }
    }
}

bool AtMinZoom(float fZoom)
{
    return Helper::FuzzyEqual(fZoom, GUI::MinZoom());
}

} // namespace

// ---- Construction and state -----------------------------------------------------------------

CRawModuleImage::CRawModuleImage(QWidget* pParent)
    : CRawModuleLabel(pParent, false)
    , m_pRawModule(qobject_cast<CRawModule*>(pParent))
{
    // Move events must arrive without a pressed button too, since the colour readout and the pick
    // cursors depend on m_bMouseInImage, which mouseMoveEvent keeps up to date.
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    SetBorder(3.0f);
    Reset();
}

CRawModuleImage::~CRawModuleImage()
{
    m_Image = QImage();
    m_OverlayImage = QImage();
}

Helper::CGrowingBuffer<unsigned short int>& CRawModuleImage::GetResultBuffer()
{
    return RawModule::g_LabelBuffer16A;
}

void CRawModuleImage::Reset()
{
    ClearImages();
    m_eMode = eMODE_NORMAL;
    m_bMouseInImage = false;
    m_bResetZoom = false;
    m_bGridDrawn = false;
    m_fZoom = GUI::MinZoom();
    m_fGamma = 1.0f;
    m_CenterPos = QPointF(0.5, 0.5);
    m_Scale = QPointF(1.0, 1.0);
    m_LastMousePos = QPointF(0.0, 0.0);
    m_TargetRect = QRectF();
    m_eRotateState = 1;
    m_iRotateStart = 0;
    m_iRotateValue = 0;
    m_iRotateMax = 0;
    m_iRotateSector = 0;
    m_bRotateValid = false;
    m_RotateLine = QLineF();
    std::fill(std::begin(m_GammaTable), std::end(m_GammaTable), 0);
    // SetBrightness yields no gamma below 0.36, so 0 matches none of them and the next
    // ApplyBrightness that needs the table rebuilds it.
    m_fTableGamma = 0.0f;
}

void CRawModuleImage::ClearImages()
{
    m_Image = QImage();
    m_OverlayImage = QImage();
    ResetLabelState();
}

void CRawModuleImage::SetUpShortcuts(CShortcutManager* pManager)
{
    if (!pManager)
        return;
    if (QShortcut* zoomIn = pManager->CreateShortcut(this, QStringLiteral("zoomIn"), 0))
        connect(zoomIn, &QShortcut::activated, this, &CRawModuleImage::OnZoomIn);
    if (QShortcut* zoomOut = pManager->CreateShortcut(this, QStringLiteral("zoomOut"), 0))
        connect(zoomOut, &QShortcut::activated, this, &CRawModuleImage::OnZoomOut);
}

// Carries out a zoom reset requested by OnResetZoom. The reset waits until here because SetZoom
// and ZoomToPixel do nothing without valid image and pixmap rectangles. Preview mode goes to the
// minimum zoom, otherwise the middle of the picture is shown at one image pixel per view pixel.
void CRawModuleImage::OnImageShown(const Helper::SImageDataRef& image)
{
    CRawModuleHistogramm* const histogram =
        m_pRawModule && m_pRawModule->m_pHistogrammAera ? m_pRawModule->m_pHistogrammAera->GetHistogramm() : nullptr;
    if (histogram)
        histogram->Update(image);
    if (m_bResetZoom) {
        const bool previewMode = m_pRawModule && m_pRawModule->m_pOptionsAera &&
                                 m_pRawModule->m_pOptionsAera->IsPreviewMode();
        if (previewMode)
            SetZoom(GUI::MinZoom());
        else
            ZoomToPixel(0.5, 0.5, 1.0f);
        m_bResetZoom = false;
    }
}

void CRawModuleImage::Update(bool bRecalculate, int iExposure, const SRawModuleData& data)
{
    RequestUpdate(bRecalculate);
    // Read only after RequestUpdate. While a pick is active and nothing has to be calculated, the
    // cursor is refreshed instead. changeOverrideCursor replaces the top of Qt's override stack,
    // so it is called only when an override cursor exists.
    if (m_bCalcPending) {
        Calculate(iExposure, data);
    } else if (m_eMode == eMODE_PICK_COLOR || m_eMode == eMODE_PICK_ROTATE) {
        if (QApplication::overrideCursor()) {
            const QCursor& inside = m_eMode == eMODE_PICK_COLOR ? g_CursorPipette : g_CursorCross;
            QApplication::changeOverrideCursor(m_bMouseInImage ? inside : QCursor(Qt::ForbiddenCursor));
        }
    }
    EmitMouseColor();
}

// ---- Zoom -----------------------------------------------------------------------------------

bool CRawModuleImage::RectsValid() const
{
    // The zoom calculations divide by these sizes, so each of them checks here first and gives up
    // without touching the zoom when one is empty.
    const QRectF image = GetImageRectF();
    const QRectF pixmapRect = GetPixmapRectF();
    return image.width() > 0.0 && image.height() > 0.0 && pixmapRect.width() > 0.0 && pixmapRect.height() > 0.0;
}

// The zoom at which one image pixel covers MaxPixelZoom view pixels, or 0 without valid
// rectangles. A 6000 x 4000 pixmap in a 1200 x 800 view gives 5 * MaxPixelZoom, as zoom 1 is the
// fitted size. The result is not below MinZoom, which the clamp in SetZoom requires of its upper
// bound.
float CRawModuleImage::GetMaxZoom() const
{
    if (!RectsValid())
        return 0.0f;
    const QRectF image = GetImageRectF();
    const QRectF pixmapRect = GetPixmapRectF();
    const float maxPixel = GUI::MaxPixelZoom();
    return std::max({GUI::MinZoom(), maxPixel * float(pixmapRect.width()) / float(image.width()),
                     maxPixel * float(pixmapRect.height()) / float(image.height())});
}

void CRawModuleImage::SetZoom(float fZoom)
{
    // NaN has to be refused here, because std::clamp would pass it through and m_fZoom would then
    // spoil every later calculation.
    if (!RectsValid() || std::isnan(fZoom))
        return;
    m_fZoom = std::clamp(fZoom, GUI::MinZoom(), GetMaxZoom());
}

void CRawModuleImage::ZoomBy(float fFactor)
{
    if (!RectsValid())
        return;
    SetZoom(fFactor * m_fZoom);
}

// fX and fY are fractions of the picture, fFactor is view pixels per image pixel. The larger ratio
// is the one that decided the fit: a 6000 x 3000 pixmap in a 1200 x 800 view has 5 and 3.75, is
// fitted by its width, and reaches 1:1 at zoom 5. The centre is stored as given, and
// UpdateTargetRect limits it at the next paint.
void CRawModuleImage::ZoomToPixel(double fX, double fY, float fFactor)
{
    if (!RectsValid())
        return;
    const QRectF image = GetImageRectF();
    const QRectF pixmapRect = GetPixmapRectF();
    SetZoom(std::max(float(pixmapRect.width() / image.width()) * fFactor,
                     float(pixmapRect.height() / image.height()) * fFactor));
    m_CenterPos = QPointF(fX, fY);
}

// The position on a logarithmic scale, so that each zoom step moves it equally far. With a maximum
// of 6.73, about 1.1^20, a zoom of 2.59, about 1.1^10, gives 0.5. A maximum of 1 or less leaves no
// range and gives 0.
float CRawModuleImage::GetZoomRel() const
{
    const float p = Helper::LogBase(kZoomInStep, GetMaxZoom());
    if (p <= 0.0f)
        return 0.0f;
    return std::clamp(Helper::LogBase(kZoomInStep, m_fZoom) / p, 0.0f, 1.0f);
}

// The inverse of GetZoomRel: 0 leads to zoom 1 and 1 to the maximum. Both must use the same base,
// or setting a position and reading it back would differ.
void CRawModuleImage::SetZoomRel(float t)
{
    const float p = Helper::LogBase(kZoomInStep, GetMaxZoom());
    const float e = std::clamp(p * t, 0.0f, std::max(0.0f, p));
    SetZoom(std::pow(kZoomInStep, e));
}

bool CRawModuleImage::IsZoomUseful() const
{
    if (!RectsValid())
        return false;
    const QRectF image = GetImageRectF();
    const QRectF pixmapRect = GetPixmapRectF();
    // View pixels per image pixel at the fitted size. Zooming counts as useful only while this is
    // below three quarters of the limit: if the limit were 8, a picture already fitted at 6 or
    // more would not qualify.
    const double fitted = std::min(image.width() / pixmapRect.width(), image.height() / pixmapRect.height());
    return double(GUI::MaxPixelZoom()) * 0.75 > fitted;
}

void CRawModuleImage::OnWheel(int iDelta)
{
    if (m_eMode != eMODE_NORMAL)
        return;
    // Only the zoom changes and m_CenterPos stays, so the view grows or shrinks around its centre
    // and not around the pointer.
    ZoomBy(iDelta < 0 ? kZoomOutStep : kZoomInStep);
    emit SigUpdate(4);
}

void CRawModuleImage::OnZoomIn()
{
    if (m_eMode != eMODE_NORMAL)
        return;
    ZoomBy(kZoomInStep);
    emit SigUpdate(4);
}

void CRawModuleImage::OnZoomOut()
{
    if (m_eMode != eMODE_NORMAL)
        return;
    ZoomBy(kZoomOutStep);
    emit SigUpdate(4);
}

void CRawModuleImage::OnResetZoom()
{
    // Only a request: OnImageShown performs it once and clears the flag.
    m_bResetZoom = true;
}

// ---- Brightness -----------------------------------------------------------------------------

void CRawModuleImage::SetBrightness(float t)
{
    // Maps 0..1 to about 0.6..1.4, with 0.5 landing at about 1, the neutral setting.
    float b = t * 0.79999995f + 0.6f;
    // NaN becomes the darkest setting instead of poisoning the table.
    if (!(b >= 0.6f))
        b = 0.6f;
    if (b > 1.4f)
        b = 1.4f;
    // The two branches meet at 1. The ends become 0.6^2 = 0.36 and 1.4^4 = 3.84, so the result
    // stays positive and ApplyBrightness can divide by it.
    m_fGamma = b < 1.0f ? b * b : b * b * b * b;
}

// Changes m_OverlayImage in place, so it may run only once per refill; DrawImage redraws the
// overlay before each call. Neutral gamma skips the work altogether.
void CRawModuleImage::ApplyBrightness()
{
    if (Helper::FuzzyEqual(m_fGamma, 1.0f) || m_OverlayImage.isNull())
        return;
    // The table is rebuilt only when the gamma has changed, not on each paint. For gamma 0.36 the
    // exponent is 2.78 and entry 128 becomes 37; for gamma 3.84 it is 0.26 and the entry becomes
    // 213.
    if (!Helper::FuzzyEqual(m_fGamma, m_fTableGamma)) {
        const float inverse = 1.0f / m_fGamma;
        for (int i = 0; i < 256; ++i)
            m_GammaTable[i] = std::min(255, int(std::pow(float(i) / 255.0f, inverse) * 255.0f));
        m_fTableGamma = m_fGamma;
    }
    // bits() detaches the image here, before the bands start, so they write to pixels that no
    // other QImage shares. The job and its template live on this stack frame and must outlast all
    // bands.
    SGammaJob job{m_OverlayImage.bits(), m_OverlayImage.bytesPerLine(), m_OverlayImage.width(), m_GammaTable};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(GammaBand, &tmpl, m_OverlayImage.height(), std::max(1, MP_MT_GetBandCount()));
}

// ---- Geometry -------------------------------------------------------------------------------

void CRawModuleImage::UpdateTargetRect()
{
    // Cleared first, so that each early return leaves an empty rectangle. MapToImage then answers
    // (-1, -1) and DrawImage draws nothing.
    m_TargetRect = QRectF();
    if (!RectsValid() || m_fZoom <= 0.0f)
        return;
    const QRectF image = GetImageRectF();
    const QRectF pixmapRect = GetPixmapRectF();
    m_TargetRect = image;
    const float W = float(image.width());
    const float H = float(image.height());
    const QSizeF fitted = Helper::ScaleToAspectF(image.size(), pixmapRect.size(), 0);
    const float fw = float(fitted.width());
    const float fh = float(fitted.height());
    if (fw <= 0.0f || fh <= 0.0f) {
        m_TargetRect = QRectF();
        return;
    }
    // View size per fitted size for each axis, which mouseMoveEvent needs to turn a pointer
    // movement into a shift of m_CenterPos.
    m_Scale = QPointF(W / fw, H / fh);
    const float tw = fw * m_fZoom;
    const float th = fh * m_fZoom;

    // Limits the centre so that no gap opens beside the picture. If 2400 pixels are shown in a
    // view of 1200, it stays within 0.25..0.75, and at 0.25 the left edge lies exactly on the
    // view's edge. A picture no larger than the view is centred.
    auto centre = [](double c, float view, float shown) {
        if (shown <= view)
            return 0.5;
        const double lo = double(view) / (2.0 * double(shown));
        return std::clamp(c, lo, 1.0 - lo);
    };
    m_CenterPos.setX(centre(m_CenterPos.x(), W, tw));
    m_CenterPos.setY(centre(m_CenterPos.y(), H, th));

    // Where the picture's edge lies relative to the view: for a view of 1200, centre 0.5 and 800
    // shown pixels it is 600 - 400 = 200. The bounds correspond to centres 1 and 0, so they do not
    // cut off a centre limited above.
    auto offset = [](float view, float c, float shown) {
        const float o = view / 2.0f - c * shown;
        const float lo = (view - shown) - view / 2.0f;
        const float hi = view / 2.0f;
        return std::max(std::min(o, hi), std::min(lo, hi));
    };
    const float ox = offset(W, float(m_CenterPos.x()), tw);
    const float oy = offset(H, float(m_CenterPos.y()), th);
    m_TargetRect = QRectF(image.x() + ox, image.y() + oy, tw, th);
}

// Gives fractions of the picture, 0..1 inside and beyond that outside, without clamping. It relies
// on m_TargetRect from the last paint, so it describes what is on screen and does not reflect a
// new zoom before the next paint.
QPointF CRawModuleImage::MapToImage(const QPoint& position) const
{
    const QRectF image = GetImageRectF();
    if (image.isEmpty() || m_TargetRect.isEmpty())
        return QPointF(-1.0, -1.0);
    const QPointF rel = ToRelativePos(position);
    const QRectF contents = GetContentsRectF();
    return QPointF((contents.width() * rel.x() - m_TargetRect.left()) / m_TargetRect.width(),
                   (contents.height() * rel.y() - m_TargetRect.top()) / m_TargetRect.height());
}

bool CRawModuleImage::IsInImage(const QPoint& position) const
{
    if (!contentsRect().contains(position, true))
        return false;
    const QPointF p = MapToImage(position);
    // The upper bound is exclusive because a fraction of 1 would already be the column or row
    // after the last one.
    return p.x() >= 0.0 && p.x() < 1.0 && p.y() >= 0.0 && p.y() < 1.0;
}

// Reads the label's pixmap and not the overlay, so the display brightness has no effect on the
// colour. Fractions outside 0..1 take the nearest edge pixel, so callers that care must check the
// position themselves. On failure Color is black.
bool CRawModuleImage::GetPixelColor(const QLabel* pLabel, QColor& Color, double fX, double fY)
{
    Color = QColor(0, 0, 0);
    if (!pLabel)
        return false;
    const QPixmap shown = pLabel->pixmap();
    if (shown.isNull() || shown.width() < 1 || shown.height() < 1)
        return false;
    auto index = [](double f, int size) {
        const float v = float(size) * float(f);
        // Checked and clamped while still a float, since converting NaN or a value too large for
        // int is undefined. With 100 columns, a fraction of 1 gives 100 and is clamped to 99.
        if (!std::isfinite(v))
            return 0;
        return int(std::clamp(v, 0.0f, float(size - 1)));
    };
    // Cutting out the single pixel first avoids converting the whole pixmap to a QImage on each
    // pointer update.
    const QImage pixel = shown.copy(index(fX, shown.width()), index(fY, shown.height()), 1, 1).toImage();
    if (pixel.width() != 1 || pixel.height() != 1)
        return false;
    const QRgb rgb = pixel.pixel(0, 0);
    Color = QColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
    return true;
}

void CRawModuleImage::EmitMouseColor()
{
    const bool visible = (m_eMode == eMODE_NORMAL || m_eMode == eMODE_PICK_COLOR) && m_bMouseInImage;
    QColor color(0, 0, 0);
    if (visible) {
        // Asks for the current cursor position because Update calls this without a mouse event,
        // for example after the picture below a resting pointer has changed.
        const QPointF p = MapToImage(mapFromGlobal(QCursor::pos()));
        GetPixelColor(this, color, p.x(), p.y());
    }
    emit SigMouseColor(visible, color);
}

// ---- Picking --------------------------------------------------------------------------------

void CRawModuleImage::EndPick()
{
    // The mode is back to normal before the capture is released, so code reached from
    // EndInputCapture already sees the pick as over.
    m_eMode = eMODE_NORMAL;
    if (m_pRawModule)
        m_pRawModule->EndInputCapture();
}

// Starts and ends the colour pick. PickColor and OnAbort only emit SigPickColor(false) and leave
// m_eMode alone, so the pick and its input capture end when false arrives here. A false in another
// mode is ignored, which keeps this from releasing the capture of a rotate pick.
void CRawModuleImage::OnPickColor(bool bState)
{
    std::cout << "CRawModuleImage::OnPickColor: " << (bState ? 1 : 0) << std::endl;
    if (bState) {
        if (m_eMode != eMODE_NORMAL)
            return;
        // Another capture (a running job) keeps its own: no pick then, and
        // the panel's button goes back.
        if (m_pRawModule && !m_pRawModule->BeginInputCapture(this)) {
            std::cout << "CRawModuleImage::OnPickColor -> Input is captured, no pick." << std::endl;
            emit SigPickColor(false);
            return;
        }
        m_eMode = eMODE_PICK_COLOR;
        return;
    }
    if (m_eMode != eMODE_PICK_COLOR)
        return;
    EndPick();
    if (QWidget* const under = QApplication::widgetAt(QCursor::pos()))
        under->update();
}

// Announces the end of the pick before sending the colour, so directly connected receivers handle
// them in that order. If no pixel can be read nothing is emitted and the pick goes on.
void CRawModuleImage::PickColor(const QPoint& position)
{
    const QPointF p = MapToImage(position);
    QColor color;
    if (!GetPixelColor(this, color, p.x(), p.y()))
        return;
    emit SigPickColor(false);
    emit SigSetColor(color);
}

void CRawModuleImage::OnPickRotate(bool bState)
{
    std::cout << "CRawModuleImage::OnPickRotate: " << (bState ? 1 : 0) << std::endl;
    if (bState) {
        if (m_eMode == eMODE_NORMAL)
            StartPickingRotate();
        return;
    }
    if (m_eMode != eMODE_PICK_ROTATE)
        return;
    EndPick();
    // No line is open any more. PickRotate answers any further call in this state by just emitting
    // SigPickRotate(false).
    m_eRotateState = 0;
    if (QWidget* const under = QApplication::widgetAt(QCursor::pos()))
        under->update();
}

void CRawModuleImage::StartPickingRotate()
{
    // The capture comes before any state change, so a refusal leaves the mode and the previous
    // line untouched.
    if (m_pRawModule && !m_pRawModule->BeginInputCapture(this)) {
        std::cout << "CRawModuleImage::StartPickingRotate -> Input is captured, no pick." << std::endl;
        emit SigPickRotate(false);
        return;
    }
    m_iRotateStart = 0;
    m_iRotateValue = 0;
    m_iRotateMax = 0;
    m_iRotateSector = 0;
    m_bRotateValid = false;
    m_eRotateState = 1;
    m_eMode = eMODE_PICK_ROTATE;
    m_RotateLine = QLineF();
    CRawModuleControls* const controls = m_pRawModule ? m_pRawModule->m_pControls : nullptr;
    auto* const slider = controls ? dynamic_cast<CRawModuleSlider*>(controls->FindControl(kRotateSliderItem)) : nullptr;
    if (slider) {
        m_iRotateStart = slider->GetValue();
        // The smaller of the two ends, so the same limit holds in both directions: a range of
        // -2700..1800 allows 1800 either way. Without the slider the limit stays 0 and only a
        // rotation of exactly 0 counts as valid.
        m_iRotateMax = std::min(std::abs(slider->GetMinimum()), std::abs(slider->GetMaximum()));
        std::cout << "CRawModuleImage::StartPickingRotate() -> Max rotate: +-" << m_iRotateMax << std::endl;
    }
}

// Finds the rotation, in sixtieths of a degree, that brings a drawn line onto the nearest
// horizontal or vertical axis, added to the rotation already set. a is QLineF's angle: degrees
// counterclockwise from the right, 0 up to 360. With iStart 120, a line at 10 degrees gives d =
// -10 and 120 + 600 = 720; one at 80 degrees gives d = 10 and 120 - 600 = -480.
int CRawModuleImage::RotationForLine(float a, int iStart, int* pSector)
{
    const int q = a < 90.0f ? 1 : a < 180.0f ? 2 : a < 270.0f ? 3 : a < 360.0f ? 4 : 0;
    const float s = float(iStart) / 60.0f + a;
    // The axis nearest to the line once the existing rotation is added, as a count of quarter
    // turns: start 120 and angle 44 make 46 degrees and so sector 1. Sums below 45 or from 315 up
    // belong to sector 0. DrawRotateOverlay places its pie by this number.
    if (pSector)
        *pSector = (s >= 45.0f && s < 135.0f) ? 1 : (s >= 135.0f && s < 225.0f) ? 2 : (s >= 225.0f && s < 315.0f) ? 3 : 0;
    float d = 0.0f;
    switch (q) {
    case 1: d = a < 45.0f ? -a : 90.0f - a; break;
    case 2: d = a < 135.0f ? 90.0f - a : 180.0f - a; break;
    case 3: d = a < 225.0f ? 180.0f - a : 270.0f - a; break;
    case 4: d = a < 315.0f ? 270.0f - a : 360.0f - a; break;
    default: break;
    }
    return iStart - Helper::Round(d * 60.0f);
}

// Called for both the press and the release of the left button. State 1 waits for the first point,
// state 2 has a line open and state 0 is finished, so one drag runs through all three.
void CRawModuleImage::PickRotate(const QPoint& position)
{
    const QPixmap shown = pixmap();
    if (shown.isNull() || shown.width() < 1 || shown.height() < 1) {
        emit SigPickRotate(false);
        return;
    }
    switch (m_eRotateState) {
    case 1:
        m_eRotateState = 2;
        m_RotateLine = QLineF(position, position);
        break;
    case 2:
        m_eRotateState = 0;
        // The value comes from the last mouseMoveEvent, not from this position. The flag starts
        // out false, so a click without any movement sets no rotation.
        if (m_bRotateValid)
            emit SigSetRotate(m_iRotateValue);
        else
            std::cout << "CRawModuleImage::PickRotate -> Skipping rotate since angle is out of bounds." << std::endl;
        emit SigPickRotate(false);
        break;
    default:
        emit SigPickRotate(false);
        break;
    }
}

void CRawModuleImage::OnAbort()
{
    std::cout << "CRawModuleImage::OnAbort - m_eMode: " << m_eMode << std::endl;
    // Only signals the end, as the mode is changed by OnPickColor and OnPickRotate. In the normal
    // and move modes there is nothing to abort.
    if (m_eMode == eMODE_PICK_COLOR)
        emit SigPickColor(false);
    else if (m_eMode == eMODE_PICK_ROTATE)
        emit SigPickRotate(false);
}

// ---- Mouse ----------------------------------------------------------------------------------

void CRawModuleImage::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && IsInImage(position)) {
        switch (m_eMode) {
        case eMODE_NORMAL:
            m_eMode = eMODE_MOVE;
            m_LastMousePos = ToRelativePos(position);
            break;
        case eMODE_PICK_COLOR: PickColor(position); break;
        case eMODE_PICK_ROTATE: PickRotate(position); break;
        default: break;
        }
    } else if (event->button() == Qt::RightButton) {
        if (m_eMode == eMODE_NORMAL) {
            // The source picture is shown while the right button is held, and mouseReleaseEvent
            // puts the result back. m_iShownImage records which one is up: 1 for the source, 2 for
            // the result.
            ShowImage(m_SourceImage);
            m_iShownImage = 1;
        } else if (m_eMode == eMODE_PICK_ROTATE) {
            emit SigPickRotate(false);
        }
    }
    emit SigUpdate(4);
    QLabel::mousePressEvent(event);
}

void CRawModuleImage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A drag ends wherever the button is released, inside the picture or not; otherwise the
        // view would stay in eMODE_MOVE.
        if (m_eMode == eMODE_MOVE) {
            m_eMode = eMODE_NORMAL;
        } else if (m_eMode == eMODE_PICK_ROTATE) {
            if (IsInImage(position))
                PickRotate(position);
            else
                emit SigPickRotate(false);
        }
    } else if (event->button() == Qt::RightButton && m_eMode == eMODE_NORMAL) {
        // With a calculation pending or running, the stored result is not put back from here.
        if (!m_bCalcPending && !m_bCalcRunning) {
            ShowImage(m_ResultImage);
            m_iShownImage = 2;
        }
    }
    emit SigUpdate(4);
    QLabel::mouseReleaseEvent(event);
}

void CRawModuleImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint position = event->position().toPoint();
        // Toggles between the minimum zoom and 1:1 at the clicked point. From a higher zoom the
        // click may be anywhere, as no picture position is needed.
        if (!AtMinZoom(m_fZoom)) {
            SetZoom(GUI::MinZoom());
        } else if (IsInImage(position)) {
            const QPointF p = MapToImage(position);
            ZoomToPixel(p.x(), p.y(), 1.0f);
        }
        emit SigUpdate(4);
    }
    // Qt's default handler forwards to mousePressEvent. The second press therefore also starts a
    // drag in normal mode, and the release that follows ends it.
    QWidget::mouseDoubleClickEvent(event);
}

void CRawModuleImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    m_bMouseInImage = IsInImage(position);
    if (m_eMode == eMODE_MOVE && m_fZoom > 0.0f) {
        const QPointF now = ToRelativePos(position);
        const QPointF d = now - m_LastMousePos;
        // Updated even while the pointer is outside the picture, so the view does not jump by the
        // skipped distance when it comes back in.
        m_LastMousePos = now;
        // Subtracted because the picture follows the pointer: moving right brings parts further
        // left to the centre. For a view 1200 wide and a picture fitted at 800, m_Scale is 1.5; at
        // zoom 2, a movement of 0.1 gives 0.075 of 1600 shown pixels, the same 120 pixels, leaving
        // the border aside.
        if (m_bMouseInImage)
            m_CenterPos -= QPointF(d.x() * m_Scale.x() / m_fZoom, d.y() * m_Scale.y() / m_fZoom);
    } else if (m_eMode == eMODE_PICK_ROTATE && m_eRotateState == 2) {
        m_RotateLine.setP2(position);
        m_iRotateValue = RotationForLine(float(m_RotateLine.angle()), m_iRotateStart, &m_iRotateSector);
        m_bRotateValid = std::abs(m_iRotateValue) <= m_iRotateMax;
    }
    emit SigUpdate(0);
    QLabel::mouseMoveEvent(event);
}

void CRawModuleImage::wheelEvent(QWheelEvent* event)
{
    if (m_eMode == eMODE_NORMAL)
        OnWheel(event->angleDelta().y());
    QWidget::wheelEvent(event);
}

void CRawModuleImage::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer has left, so the flag would stay true and the colour
    // readout would go on.
    m_bMouseInImage = false;
    emit SigUpdate(0);
    QWidget::leaveEvent(event);
}

// ---- Painting -------------------------------------------------------------------------------

int CRawModuleImage::GridSpacing(int iShortSide, float fGridSize)
{
    // Squaring gives finer control over narrow grids. For a short side of 900 the range is
    // 15..180: size 0.5 gives b = 0.575, b * b = 0.33 and a spacing of about 70, size 1 gives 180.
    // The lower limit of 3 also keeps the line loops in DrawGrid moving forward.
    const float b = std::clamp(fGridSize * 0.85f + 0.15f, 0.15f, 1.0f);
    return Helper::LerpInt(std::max(3, iShortSide / 60), std::max(3, iShortSide / 5), b * b);
}

bool CRawModuleImage::DrawGrid(QPainter& painter)
{
    const QRect contents = contentsRect();
    CRawModuleControls* const controls = m_pRawModule ? m_pRawModule->m_pControls : nullptr;
    if (!contents.isValid() || !controls || !controls->IsGridVisible())
        return false;
    const auto* const grid = dynamic_cast<const CRawModuleGridControl*>(controls->FindControl(kGridItem));
    if (!grid)
        return false;
    const int spacing = GridSpacing(std::min(contents.width(), contents.height()), grid->m_fGridSize);
    const float opacity = grid->m_fGridOpacity;

    painter.save();
    painter.setClipRect(GetImageRectF());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(opacity);
    const int cx = (contents.left() + contents.right()) / 2;
    const int cy = (contents.top() + contents.bottom()) / 2;
    // The dotted centre lines appear only at the minimum zoom. The grid is laid out in view
    // coordinates, so it does not move along with a zoomed picture.
    if (AtMinZoom(m_fZoom)) {
        QPen dotted(Qt::white, 1, Qt::DotLine);
        painter.setPen(dotted);
        GUI::DrawShadowedLine(painter, QLine(contents.left(), cy, contents.right(), cy), 1);
        GUI::DrawShadowedLine(painter, QLine(cx, contents.top(), cx, contents.bottom()), 1);
    }
    auto lines = [&](const QColor& color, int shift) {
        painter.setPen(QPen(color, 1, Qt::SolidLine));
        for (int s : {-1, 1}) {
            for (int k = 0;; ++k) {
                // Lines run outwards from half a spacing on either side, which puts the centre in
                // the middle of a cell. With cx 400 and spacing 60 they lie at 430, 490, ... and
                // 370, 310, ... until one leaves the contents.
                const int x = cx + s * (spacing / 2) + k * s * spacing;
                if (x < contents.left() || x > contents.right())
                    break;
                painter.drawLine(x + shift, contents.top() + shift, x + shift, contents.bottom() + shift);
            }
            for (int k = 0;; ++k) {
                const int y = cy + s * (spacing / 2) + k * s * spacing;
                if (y < contents.top() || y > contents.bottom())
                    break;
                painter.drawLine(contents.left() + shift, y + shift, contents.right() + shift, y + shift);
            }
        }
    };
    // A faint dark line on one side and a stronger one on the other keep the white grid visible on
    // bright pictures. White comes last, so it lies on top where lines cross.
    painter.setOpacity(opacity * 0.33f);
    lines(Qt::black, -1);
    painter.setOpacity(opacity);
    lines(Qt::black, 1);
    lines(Qt::white, 0);
    painter.restore();
    return true;
}

void CRawModuleImage::DrawImage(QPainter& painter)
{
    if (!RectsValid() || m_OverlayImage.isNull() || m_TargetRect.isEmpty())
        return;
    const QRectF image = GetImageRectF();
    // Cleared on each paint, so the brightness is applied to fresh pixels and does not build up,
    // and areas beside the picture stay transparent.
    m_OverlayImage.fill(Qt::transparent);
    {
        // This painter must be gone before ApplyBrightness writes to the pixels directly, hence
        // the inner block. Smoothing is off so that enlarged pixels keep hard edges.
        QPainter overlay(&m_OverlayImage);
        overlay.setCompositionMode(QPainter::CompositionMode_Source);
        overlay.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QPixmap shown = pixmap();
        // The overlay begins at the image rectangle's corner while m_TargetRect is in widget
        // coordinates, so the corner is subtracted. Parts that reach beyond the overlay are cut
        // off.
        overlay.drawPixmap(QRectF(m_TargetRect.left() - image.x(), m_TargetRect.top() - image.y(),
                                  m_TargetRect.width(), m_TargetRect.height()),
                           shown, QRectF(shown.rect()));
    }
    ApplyBrightness();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.drawImage(image.topLeft(), m_OverlayImage);
    painter.restore();
}

void CRawModuleImage::DrawRotateOverlay(QPainter& painter)
{
    const auto* const picker = m_pRawModule && m_pRawModule->m_pControls
                                   ? dynamic_cast<const CRawModuleRotatePicker*>(
                                         m_pRawModule->m_pControls->FindControl(kRotatePickerItem))
                                   : nullptr;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const double length = m_RotateLine.length();
    if ((!picker || picker->m_bRotateCircle) && length >= 50.0) {
        // Beyond 50 pixels the radius grows by only a fifth of the line's length: 50 gives 50, and
        // 150 gives 70.
        const double r = std::max(0.0, length - 50.0) * 0.2 + 50.0;
        const QRectF square(m_RotateLine.p1() - QPointF(r, r), QSizeF(2.0 * r, 2.0 * r));
        // drawPie counts sixteenths of a degree counterclockwise from the right, so 640 is a 40
        // degree wedge, starting 20 degrees before the axis. Sector 1 with start value 120 gives
        // 16 * (90 - 20 - 2) = 1088: the wedge runs from 68 to 108 degrees, around the axis turned
        // by the existing 2 degrees.
        const int start = 16 * (90 * m_iRotateSector - 20 - Helper::Round(float(m_iRotateStart) / 60.0f));
        painter.setPen(QPen(kShadowColor, 3, Qt::SolidLine));
        painter.drawPie(square, start, 640);
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        painter.drawPie(square, start, 640);
    }
    const int width = picker ? picker->m_iLineWidth : 1;
    painter.setPen(QPen(kShadowColor, width + 2, Qt::SolidLine));
    painter.drawLine(m_RotateLine);
    // Red tells the user that the angle exceeds the limit and that releasing the button will set
    // no rotation.
    painter.setPen(QPen(m_bRotateValid ? QColor(Qt::white) : QColor(Qt::red), width, Qt::SolidLine));
    painter.drawLine(m_RotateLine);
    painter.restore();
}

void CRawModuleImage::paintEvent(QPaintEvent* event)
{
    // Must come first: drawing, clipping and later mouse positions all read m_TargetRect, and zoom
    // or size may have changed since the last paint.
    UpdateTargetRect();
    const QRect contents = contentsRect();
    const QColor background = GUI::GetBackgroundColor();
    if (contents.width() > 0 && contents.height() > 0 && (m_Image.isNull() || m_Image.size() != contents.size())) {
        m_Image = QImage(contents.size(), QImage::Format_RGB32);
        m_Image.fill(background);
        std::cout << "CRawModuleImage::paintEvent -> Image created ( " << m_Image.width() << " x "
                  << m_Image.height() << " )" << std::endl;
    }
    const QSize overlaySize = GetImageRectF().size().toSize();
    // Kept between paints and recreated only when the size changes. Its ARGB32 format is what
    // GammaBand expects, and it covers just the image rectangle, without the border.
    if (!overlaySize.isEmpty() && (m_OverlayImage.isNull() || m_OverlayImage.size() != overlaySize)) {
        m_OverlayImage = QImage(overlaySize, QImage::Format_ARGB32);
        m_OverlayImage.fill(background);
        std::cout << "CRawModuleImage::paintEvent -> Overlay image created ( " << m_OverlayImage.width() << " x "
                  << m_OverlayImage.height() << " )" << std::endl;
    }
    m_bGridDrawn = false;
    if (!m_Image.isNull()) {
        QPainter painter(&m_Image);
        // Lets the drawing methods use widget coordinates although m_Image starts at the contents'
        // corner.
        painter.translate(-contents.topLeft());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // While a calculation is pending the buffer is not redrawn, so the last finished picture
        // stays on screen instead of an empty view.
        if (!m_bCalcPending) {
            m_Image.fill(background);
            GUI::DrawBorderFrame(this, &painter);
            DrawImage(painter);
            m_bGridDrawn = DrawGrid(painter);
        }
        if (m_eMode == eMODE_PICK_ROTATE) {
            // Keeps the line and its pie within the visible picture.
            painter.setClipRect(m_TargetRect);
            if (m_eRotateState == 2 && m_bMouseInImage && !m_RotateLine.isNull())
                DrawRotateOverlay(painter);
        }
        painter.end();
        // Ends with this block, before the base class paints: Qt allows only one active painter
        // per widget at a time.
        QPainter widget(this);
        widget.drawImage(contents.topLeft(), m_Image);
    }
    CRawModuleLabel::paintEvent(event);
}
