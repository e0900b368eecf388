/*
 * Shows the painter's result, or the unedited picture, and converts between widget, display and
 * image coordinates. UpdateDisplayImageFrom() fills a 32-bit buffer that the display image points
 * into, then UpdateGeometry() derives the display rectangle, offset and scales from the picture,
 * the zoom and the zoom centre. The conversion methods read those derived values, so they are only
 * right after UpdateGeometry() has run. The zoom slots go through SetZoom(), which bounds the
 * zoom, refreshes the geometry and then signals the visible part and an update. The override
 * cursor, the brush rectangles and the light handles are kept in step with the mouse and the
 * painter's mode.
 */
#include "gui/tools/selectivepainter/sepa_image.h"

#include "engine/display/mp_render.h"
#include "foundation/cursors.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"

#include <QApplication>
#include <QCursor>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

double SePaClamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Half-open test: 0 is inside and 1 is outside. A NaN coordinate fails it as well.
bool SePaInUnitRange(const QPointF& p)
{
    return p.x() >= 0.0 && p.x() < 1.0 && p.y() >= 0.0 && p.y() < 1.0;
}

bool SePaSameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    if (a.shape() != Qt::BitmapCursor)
        return true;
    // Bitmap cursors all have the same shape value, so the pixmap and the hot spot decide. The
    // cache key identifies the pixmap data, not its look: two separately built pixmaps with equal
    // pixels count as different.
    return a.pixmap().cacheKey() == b.pixmap().cacheKey() && a.hotSpot() == b.hotSpot();
}

} // namespace

CSePa_Image::CSePa_Image(CSelectivePainter* owner, QWidget* parent)
    : GUI::iCBaseLabel(parent)
    , m_pOwner(owner)
{
    Helper::RegisterRectFMetaType();
    // Move events are also wanted while no button is held.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    SetBorder(0);
    for (int i = 0; i < kLightCount; ++i)
        m_pLightHandles[i] = new CSePa_LightHandle(this, i);
    ResetView();
}

CSePa_Image::~CSePa_Image()
{
    // The handles are owned through these raw pointers. Each slot is cleared after the delete,
    // which the null tests of the IsAnyLightHandle methods rely on.
    for (CSePa_LightHandle*& handle : m_pLightHandles) {
        delete handle;
        handle = nullptr;
    }
    m_imgDisplay = QImage();
    m_bufDisplay.Destroy();
}

// Back to the fitted view, with (-1, -1) standing for no position. The picture itself stays, but
// its display rectangle is emptied, so UpdateGeometry() has to run before a kept picture has valid
// coordinates again.
void CSePa_Image::ResetView()
{
    m_bPanning = false;
    m_bPanMoved = false;
    m_bShowUnedited = false;
    m_fZoom = 1.0f;
    m_fDisplayScale = 1.0f;
    m_fFitScale = 1.0f;
    m_pntMouse = QPoint(-1, -1);
    m_pntPanStart = QPoint(0, 0);
    m_fPntPanRel = QPointF(0.0, 0.0);
    m_fPntZoomCenterRel = QPointF(0.5, 0.5);
    m_fSizeAreaToFit = QSizeF(1.0, 1.0);
    m_pntHover = QPoint(-1, -1);
    m_pntOffset = QPoint(0, 0);
    m_pntLastPress = QPoint(-1, -1);
    m_rectDisplay = QRect();
    m_fRectZoomAeraRel = Helper::CRectF();
    m_rectCursorPrev = QRect();
    m_rectCursor = QRect();
}

void CSePa_Image::ClearDisplayImage()
{
    // The image only points into m_bufDisplay, so it is dropped before the buffer is destroyed.
    m_imgDisplay = QImage();
    m_bufDisplay.Destroy();
    ResetView();
}

// An absent owner or painter reads as the inactive mode, so callers need no null test of their
// own.
int CSePa_Image::PainterMode() const
{
    const CSePa_Painter* painter = m_pOwner ? m_pOwner->GetPainter() : nullptr;
    return painter ? painter->Mode() : CSePa_Painter::eMODE_INACTIVE;
}

int CSePa_Image::PainterBlockState() const
{
    const CSePa_Painter* painter = m_pOwner ? m_pOwner->GetPainter() : nullptr;
    return painter ? painter->BlockState() : CSePa_Painter::eBLOCK_NONE;
}

void CSePa_Image::UpdateGeometry()
{
    // The derived values are reset first, so each early return below leaves an empty display
    // rectangle and scales of 1. m_pntOffset and the zoom centre keep their last values in that
    // case.
    m_rectDisplay = QRect();
    m_fDisplayScale = 1.0f;
    m_fFitScale = 1.0f;
    m_fSizeAreaToFit = QSizeF(1.0, 1.0);
    m_fRectZoomAeraRel = Helper::CRectF();

    const QRect area = GetImageRect();
    const QSize image = m_imgDisplay.size();
    // The negated comparison also turns away a NaN zoom.
    if (area.isEmpty() || !(m_fZoom > 0.0f) || m_imgDisplay.isNull() || image.isEmpty())
        return;

    const QSize fit = Helper::ScaleToAspect(area.size(), image, 0);
    QRect r(area.topLeft(), fit);
    if (r.isEmpty())
        return;

    // How many times the area is larger than the fitted picture on each axis, taken before the
    // zoom is applied.
    m_fSizeAreaToFit = QSizeF(double(area.width()) / fit.width(), double(area.height()) / fit.height());
    const QSize zoomed(Helper::Round(float(fit.width()) * m_fZoom), Helper::Round(float(fit.height()) * m_fZoom));
    r.setSize(zoomed);

    // Space left over on each axis; negative when the zoomed picture is larger than the area. The
    // offset may run from lx to hx, a span equal to the zoomed width: area 800 and zoomed 1600
    // give ex = -800, hx = 400, nx = -400 and lx = -1200.
    const int ex = area.width() - zoomed.width();
    const int ey = area.height() - zoomed.height();
    const int hx = Helper::Round(float(area.width()) * 0.5f);
    const int nx = Helper::Round(-float(area.width()) * 0.5f);
    const int lx = ex + nx;
    const int hy = Helper::Round(float(area.height()) * 0.5f);
    const int ny = Helper::Round(-float(area.height()) * 0.5f);
    const int ly = ey + ny;

    // A picture that fits on an axis is pinned to the centre 0.5 there. Otherwise the centre is
    // limited so that no gap opens at an edge: with area 800 and zoomed 1600 the limits are 400 /
    // 1600 = 0.25 and 1200 / 1600 = 0.75.
    double minX = 0.5, maxX = 0.5, minY = 0.5, maxY = 0.5;
    if (ex < 0) {
        const double span = double(hx - lx);
        minX = SePaClamp01(-double(nx) / span);
        maxX = SePaClamp01(-double(lx) / span);
    }
    if (ey < 0) {
        const double span = double(hy - ly);
        minY = SePaClamp01(-double(ny) / span);
        maxY = SePaClamp01(-double(ly) / span);
    }
    // NaN (a NaN centre from a caller) goes to the middle of the range
    const double cx = std::isnan(m_fPntZoomCenterRel.x()) ? 0.5 * (minX + maxX)
                                                          : std::clamp(m_fPntZoomCenterRel.x(), minX, maxX);
    const double cy = std::isnan(m_fPntZoomCenterRel.y()) ? 0.5 * (minY + maxY)
                                                          : std::clamp(m_fPntZoomCenterRel.y(), minY, maxY);
    // The bounded centre is written back, so later zoom steps start from a position that can
    // really be shown.
    m_fPntZoomCenterRel = QPointF(cx, cy);

    // The offset moves against the centre. In the 800 / 1600 example centre 0.25 gives 0 (left
    // edges flush), 0.5 gives -400 and 0.75 gives -800 (right edges flush). A 600 wide picture
    // gets lx = -200 and hx = 400, and its centre 0.5 gives 100, half the free space. The offset
    // counts from the corner of the area, not of the widget.
    m_pntOffset = QPoint(Helper::LerpInt(lx, hx, float(1.0 - cx)), Helper::LerpInt(ly, hy, float(1.0 - cy)));
    r.translate(m_pntOffset);
    if (r.isEmpty())
        return;

    const int dx = r.left() - area.left();
    const int dy = r.top() - area.top();
    // The visible part as fractions of the zoomed picture. With dx = -400 and width 1600 the
    // hidden part is 0.25 and the visible width 800 / 1600 = 0.5. With free space on both sides,
    // dx = 100 in 800, the width is 600 / 600 = 1.
    double hiddenX = 0.0, hiddenY = 0.0;
    double visibleW = area.width(), visibleH = area.height();
    if (dx < 0)
        hiddenX = -double(dx) / r.width();
    else
        visibleW = area.width() - 2.0 * dx;
    if (dy < 0)
        hiddenY = -double(dy) / r.height();
    else
        visibleH = area.height() - 2.0 * dy;

    m_rectDisplay = r;
    m_fDisplayScale = GetScaleToImage(r.size());
    m_fFitScale = GetScaleToImage(fit);
    m_fRectZoomAeraRel = Helper::CRectF(hiddenX, hiddenY, visibleW / r.width(), visibleH / r.height());
}

void CSePa_Image::SetZoom(const QPointF& center, float zoom)
{
    m_fPntZoomCenterRel = center;
    const float maxZoom = GetMaxZoom();
    // With a picture the maximum is at least 1, so the bounds are 1 and the maximum. Without one
    // it is 0, and taking min and max keeps the bounds of std::clamp in order.
    const float lo = std::min(1.0f, maxZoom);
    const float hi = std::max(1.0f, maxZoom);
    m_fZoom = std::isnan(zoom) ? lo : std::clamp(zoom, lo, hi);
    // Has to come before the signals, since the visible part that is sent is computed here.
    UpdateGeometry();
    emit SigSetZoomAera(m_fRectZoomAeraRel);
    const int mode = PainterMode();
    quint32 flags = 0;
    // The range test relies on the brush modes lying next to each other in the enum, from
    // eMODE_ADD to eMODE_SMOOTH.
    if (mode >= CSePa_Painter::eMODE_ADD && mode <= CSePa_Painter::eMODE_SMOOTH)
        flags = 4;
    else if (mode == CSePa_Painter::eMODE_PICK)
        flags = 8;
    emit SigUpdate(flags);
}

float CSePa_Image::GetMaxZoom() const
{
    const QRect area = GetImageRect();
    const QSize image = m_imgDisplay.size();
    if (area.isEmpty() || m_imgDisplay.isNull() || image.isEmpty())
        return 0.0f;
    const float m = GUI::MaxPixelZoom();
    // Zoom 1 is the fitted picture, so the larger of the two ratios is what undoes the fit. A 4000
    // x 3000 picture in a 1000 x 1000 area is fitted at 0.25, and a pixel zoom of 1 needs max(4,
    // 3) = 4. The floor of 1 keeps small pictures from getting a maximum below the fit.
    return std::max({1.0f, m * float(image.width()) / float(area.width()),
                     m * float(image.height()) / float(area.height())});
}

// Same rule as GetMaxZoom() for a given pixel scale. A 500 x 400 picture in a 1000 x 1000 area
// would need 0.5 for scale 1 and gets 1, so it stays fitted. The result is not bounded above;
// SetZoom() does that.
float CSePa_Image::GetZoomForPixelScale(float pixelScale) const
{
    const QRect area = GetImageRect();
    const QSize image = m_imgDisplay.size();
    if (area.isEmpty() || m_imgDisplay.isNull() || image.isEmpty())
        return 1.0f;
    return std::max({1.0f, pixelScale * float(image.width()) / float(area.width()),
                     pixelScale * float(image.height()) / float(area.height())});
}

float CSePa_Image::GetZoomRel() const
{
    // The relative zoom is logarithmic, so equal zoom factors cover equal distances: with a
    // maximum of 16, zoom 4 is 0.5. A maximum of 1 gives a logarithm of 0, and the test below
    // avoids that division.
    const float denominator = Helper::LogBase(kZoomStepIn, GetMaxZoom());
    if (!(denominator > 0.0f))
        return 0.0f;
    return std::clamp(Helper::LogBase(kZoomStepIn, m_fZoom) / denominator, 0.0f, 1.0f);
}

void CSePa_Image::SetZoomRel(float t)
{
    const float l = Helper::LogBase(kZoomStepIn, GetMaxZoom());
    float p = l * t;
    // The inverse of GetZoomRel(): with a maximum of 16, t = 0.5 gives zoom 4. The upper bound is
    // raised to 0 when the logarithm is negative, because std::clamp needs ordered bounds.
    p = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, std::max(l, 0.0f));
    SetZoom(m_fPntZoomCenterRel, std::pow(kZoomStepIn, p));
}

float CSePa_Image::GetScaleToImage(const QSize& size) const
{
    const QSize image = m_imgDisplay.size();
    if (size.width() < 1 || size.height() < 1 || image.width() < 1 || image.height() < 1)
        return 1.0f;
    // Rounding to whole pixels can make the two axis scales differ slightly, so their mean is
    // used.
    return (float(size.width()) / float(image.width()) + float(size.height()) / float(image.height())) * 0.5f;
}

QRect CSePa_Image::GetVisibleImageRect() const
{
    const QRect area = GetImageRect();
    if (area.isEmpty() || m_rectDisplay.isEmpty())
        return QRect();
    return area.intersected(m_rectDisplay);
}

// The result counts from the corner of the image area. Without withZoom the display scale is left
// out but the offset is still added.
QPoint CSePa_Image::RelToPixel(const QPointF& rel, bool withZoom) const
{
    const QSize image = m_imgDisplay.size();
    if (image.isEmpty())
        return m_pntOffset;
    float x = float(image.width() * rel.x());
    float y = float(image.height() * rel.y());
    if (withZoom && m_fDisplayScale > 0.0f) {
        x *= m_fDisplayScale;
        y *= m_fDisplayScale;
    }
    return QPoint(Helper::Round(x) + m_pntOffset.x(), Helper::Round(y) + m_pntOffset.y());
}

QPointF CSePa_Image::PixelToRel(const QPoint& pixel, bool withZoom) const
{
    const QSize image = m_imgDisplay.size();
    if (image.isEmpty())
        return QPointF(0.0, 0.0);
    double x = double(pixel.x() - m_pntOffset.x()) / image.width();
    double y = double(pixel.y() - m_pntOffset.y()) / image.height();
    if (withZoom && m_fDisplayScale > 0.0f) {
        x /= m_fDisplayScale;
        y /= m_fDisplayScale;
    }
    // Bounded to 0..1, so this undoes RelToPixel() only for pixels on the picture; others land on
    // its edge.
    return QPointF(SePaClamp01(x), SePaClamp01(y));
}

QPointF CSePa_Image::WidgetToRelPos(const QPoint& position) const
{
    const QRect contents = GetContentsRect();
    if (position.x() < 0 || position.y() < 0 || m_rectDisplay.isEmpty() || contents.isEmpty())
        return QPointF(-1.0, -1.0);
    const int cw = contents.width();
    const int ch = contents.height();
    const QRect& d = m_rectDisplay;
    // Shifts the widget position into the display rectangle, with positions beyond the contents
    // held at the last pixel. With left -400 and width 1600, position 0 gives 400 / 1600 = 0.25.
    // The result is not bounded: beside the picture it is below 0 or reaches 1 and more, which
    // OnDoubleClick() uses to ignore such clicks.
    const int x = Helper::LerpInt(-d.left(), cw - 1 - d.left(), float(SePaClamp01(double(position.x()) / cw)));
    const int y = Helper::LerpInt(-d.top(), ch - 1 - d.top(), float(SePaClamp01(double(position.y()) / ch)));
    return QPointF(double(x) / d.width(), double(y) / d.height());
}

QPoint CSePa_Image::WidgetToImagePos(const QPoint& position) const
{
    const QSize image = m_imgDisplay.size();
    if (position.x() < 0 || position.y() < 0 || image.isEmpty())
        return QPoint(-1, -1);
    const QPointF r = WidgetToRelPos(position);
    // no display rectangle: no pixel (not pixel (0, 0))
    if (m_rectDisplay.isEmpty() || GetContentsRect().isEmpty())
        return QPoint(-1, -1);
    const int x = Helper::Round(float(image.width() * r.x()));
    const int y = Helper::Round(float(image.height() * r.y()));
    // Rounding can reach the width or height itself, and points beside the picture lie outside, so
    // both go to the nearest edge pixel.
    return QPoint(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
}

// Relative lengths are measured against 0.4 of the picture's diagonal, which makes them
// independent of its resolution: 4000 x 3000 has the diagonal 5000 and the reference 2000.
float CSePa_Image::GetReferenceLength() const
{
    const QSize image = m_imgDisplay.size();
    return 0.4f * std::sqrt(float(image.width()) * float(image.width()) + float(image.height()) * float(image.height()));
}

int CSePa_Image::LengthRelToPixel(float length, bool withZoom) const
{
    if (m_imgDisplay.isNull())
        return 0;
    float v = length * GetReferenceLength();
    if (withZoom && m_fDisplayScale > 0.0f)
        v *= m_fDisplayScale;
    // Truncated toward zero; the bounds keep the value within int. With reference 2000 a length of
    // 0.5 is 1000 pixels, or 250 at display scale 0.25.
    return int(std::trunc(std::clamp(v, -2.0e9f, 2.0e9f)));
}

float CSePa_Image::PixelToLengthRel(int pixels, bool withZoom) const
{
    const float reference = GetReferenceLength();
    if (m_imgDisplay.isNull() || !(reference > 0.0f))
        return 0.0f;
    float v = float(pixels) / reference;
    if (withZoom && m_fDisplayScale > 0.0f)
        v /= m_fDisplayScale;
    return v;
}

float CSePa_Image::PixelToLengthRelAtFit(int pixels) const
{
    const float reference = GetReferenceLength();
    if (m_imgDisplay.isNull() || !(reference > 0.0f) || !(m_fFitScale > 0.0f))
        return 0.0f;
    // Uses the scale of the fitted picture, so the result does not change with the zoom. The
    // factor 2 makes it half of what PixelToLengthRel() gives at zoom 1: 100 pixels at fit scale
    // 0.25 and reference 2000 give 0.1.
    return float(pixels) / reference / (2.0f * m_fFitScale);
}

QPointF CSePa_Image::GetBorderIntersection(const QRectF& inner, const QLineF& line, const QRectF& border)
{
    QPointF result(0.0, 0.0);
    const QPointF start = line.p1();
    // Counts a hit only when it lies within both segments. Each later hit replaces the earlier
    // one, so the bottom or top edge wins over a side edge; with no hit the result stays (0, 0).
    auto cross = [&](const QLineF& edge) {
        QPointF hit;
        if (line.intersects(edge, &hit) == QLineF::BoundedIntersection)
            result = hit;
    };
    if (start.x() > inner.right())
        cross(QLineF(border.topRight(), border.bottomRight()));
    if (start.x() < inner.left())
        cross(QLineF(border.topLeft(), border.bottomLeft()));
    if (start.y() > inner.bottom())
        cross(QLineF(border.bottomLeft(), border.bottomRight()));
    if (start.y() < inner.top())
        cross(QLineF(border.topLeft(), border.topRight()));
    return result;
}

void CSePa_Image::SetMousePos(const QPoint& position)
{
    m_pntMouse = QPoint(-1, -1);
    m_pntLastPress = QPoint(-1, -1);
    const QRect visible = GetVisibleImageRect();
    if (visible.isEmpty())
        return;
    // While drawing, a position outside the picture is pulled to its edge so the stroke can go on;
    // otherwise it leaves the mouse at (-1, -1). In the drawing state even (-1, -1) would be
    // pulled in, so leaveEvent() tests that state first.
    if (PainterBlockState() == CSePa_Painter::eBLOCK_DRAW || visible.contains(position))
        m_pntMouse = Helper::ClampPoint(position, visible.topLeft(), visible.bottomRight());
}

void CSePa_Image::UpdateDisplayImage()
{
    Helper::SImageDataRef source;
    if (m_bShowUnedited) {
        if (g_pMainWindow != nullptr) {
            int w = 0, h = 0;
            unsigned short* data = g_pMainWindow->getDisplayedImage(&w, &h);
            source.Set(data, QSize(w, h));
        }
    } else if (m_pOwner != nullptr) {
        source = m_pOwner->GetResultImage();
    }
    UpdateDisplayImageFrom(source);
}

void CSePa_Image::UpdateDisplayImageFrom(const Helper::SImageDataRef& source)
{
    // An invalid source keeps the picture shown so far.
    if (!source.IsValid())
        return;
    const QSize size = source.m_Size;
    m_bufDisplay.Create(size, Helper::eCP_ON_CREATE);
    unsigned int* pixels = m_bufDisplay.HandleClearPolicy();
    if (pixels == nullptr)
        return;
    MP_MT_ConvertRGB48ToARGB32(size.width(), size.height(), source.m_pData, pixels);
    // The QImage wraps the buffer without copying or owning it, so m_bufDisplay has to outlive it.
    // Four bytes per pixel make the line length, and Format_RGB32 ignores the alpha byte.
    m_imgDisplay = QImage(reinterpret_cast<uchar*>(pixels), size.width(), size.height(), size.width() * 4,
                          QImage::Format_RGB32);
    UpdateGeometry();
}

void CSePa_Image::UpdateBrushCursorRect()
{
    const int mode = PainterMode();
    const SSePa_BrushArea* area = m_pOwner ? m_pOwner->GetBrushArea() : nullptr;
    if (mode >= CSePa_Painter::eMODE_ADD && mode <= CSePa_Painter::eMODE_SMOOTH && area != nullptr && area->IsValid()) {
        // The previous rectangle is kept so that GetBrushCursorRegion() covers both the old and
        // the new place of the cursor. A second call before the repaint drops the older of the
        // two.
        m_rectCursorPrev = m_rectCursor;
        // Brush size plus 40 image pixels, scaled to the display: size 60 at scale 0.5 gives side
        // 50 and half 25, centred on the view position.
        const float x = float(area->m_iAreaSizePx + 40) * m_fDisplayScale;
        const int side = Helper::Round(x);
        const int half = Helper::Round(x * 0.5f);
        m_rectCursor = QRect(area->m_AreaViewPos - QPoint(half, half), QSize(side, side));
    } else {
        m_rectCursorPrev = QRect();
        m_rectCursor = QRect();
    }
}

QRegion CSePa_Image::GetBrushCursorRegion() const
{
    QRegion region;
    for (const QRect& r : {m_rectCursorPrev, m_rectCursor}) {
        if (!r.isEmpty())
            region += r.adjusted(-2, -2, 2, 2);
    }
    return region;
}

void CSePa_Image::SetOverrideCursor(const QCursor& cursor)
{
    // Qt keeps override cursors on a stack. Pushing only when none is active and otherwise
    // replacing the top means this class adds at most one entry, which the single pop in
    // RestoreOverrideCursor() takes off again.
    const QCursor* active = QApplication::overrideCursor();
    if (active == nullptr)
        QApplication::setOverrideCursor(cursor);
    else if (!SePaSameCursor(*active, cursor))
        QApplication::changeOverrideCursor(cursor);
}

void CSePa_Image::RestoreOverrideCursor()
{
    if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

void CSePa_Image::UpdateCursor()
{
    const int mode = PainterMode();
    // Asks for the current cursor position rather than m_pntMouse, so it also works when the mode
    // changes without a mouse move.
    const bool inside = GetVisibleImageRect().contains(mapFromGlobal(QCursor::pos()));
    if ((mode == CSePa_Painter::eMODE_PICK || mode == CSePa_Painter::eMODE_PICK_MASK) && inside)
        SetOverrideCursor(g_CursorPipette);
    else if (mode == CSePa_Painter::eMODE_FILL && inside)
        SetOverrideCursor(g_CursorFill);
    else
        RestoreOverrideCursor();
}

bool CSePa_Image::IsAnyLightHandleActive() const
{
    return std::any_of(std::begin(m_pLightHandles), std::end(m_pLightHandles),
                       [](const CSePa_LightHandle* h) { return h && h->m_iDragMode != 0; });
}

bool CSePa_Image::IsAnyLightHandleHighlighted() const
{
    return std::any_of(std::begin(m_pLightHandles), std::end(m_pLightHandles),
                       [](const CSePa_LightHandle* h) { return h && h->m_bHighlighted; });
}

bool CSePa_Image::IsAnyLightHandleChanged() const
{
    return std::any_of(std::begin(m_pLightHandles), std::end(m_pLightHandles),
                       [](const CSePa_LightHandle* h) { return h && h->m_bChanged; });
}

CSePa_LightHandle* CSePa_Image::GetLightHandle(int index) const
{
    return (index >= 0 && index < kLightCount) ? m_pLightHandles[index] : nullptr;
}

void CSePa_Image::SetLightHandlesVisible(bool visible)
{
    for (CSePa_LightHandle* handle : m_pLightHandles)
        handle->m_bVisible = visible;
    update();
}

// ---- slots

void CSePa_Image::OnSetZoomCenter(const QPointF& rfPntCenterRel)
{
    if (IsZoomBlocked())
        return;
    SetZoom(rfPntCenterRel, m_fZoom);
}

void CSePa_Image::OnDoubleClick(QPointF rfPntImageRel)
{
    if (IsZoomBlocked())
        return;
    // Toggles between fitted and one picture pixel per screen pixel, centred on the clicked point.
    // From any other zoom it returns to the fit, wherever the click was.
    if (Helper::FuzzyEqual(m_fZoom, 1.0f)) {
        if (SePaInUnitRange(rfPntImageRel))
            SetZoom(rfPntImageRel, GetZoomForPixelScale(1.0f));
    } else {
        SetZoom(m_fPntZoomCenterRel, 1.0f);
    }
}

void CSePa_Image::OnWheel(int iDelta)
{
    if (IsZoomBlocked())
        return;
    // Only the sign of the delta counts, one step per event. SetZoom() bounds the result, so steps
    // past either end have no effect on the zoom.
    SetZoom(m_fPntZoomCenterRel, m_fZoom * (iDelta < 0 ? kZoomStepOut : kZoomStepIn));
}

void CSePa_Image::OnZoomIn()
{
    if (IsZoomBlocked())
        return;
    SetZoom(m_fPntZoomCenterRel, m_fZoom * kZoomStepIn);
}

void CSePa_Image::OnZoomOut()
{
    if (IsZoomBlocked())
        return;
    SetZoom(m_fPntZoomCenterRel, m_fZoom * kZoomStepOut);
}

void CSePa_Image::OnZoom1To1()
{
    if (IsZoomBlocked())
        return;
    // A centre of exactly 1 or a NaN fails the range test and is replaced by the middle.
    const QPointF center = SePaInUnitRange(m_fPntZoomCenterRel) ? m_fPntZoomCenterRel : QPointF(0.5, 0.5);
    SetZoom(center, GetZoomForPixelScale(1.0f));
}

void CSePa_Image::OnZoomMin()
{
    // Does not ask IsZoomBlocked(), unlike the other zoom slots, so the fit can be restored at any
    // time.
    SetZoom(m_fPntZoomCenterRel, 1.0f);
}

void CSePa_Image::OnHideOnMaskControls()
{
    SetLightHandlesVisible(false);
}

void CSePa_Image::OnShowOnMaskControls()
{
    SetLightHandlesVisible(true);
}

void CSePa_Image::OnHighlightLight(int iIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_Image::OnHighlightLight(): %1").arg(iIdx));
    for (CSePa_LightHandle* handle : m_pLightHandles)
        handle->m_bHighlighted = false;
    // An index outside the range, such as -1, just clears the highlight of all handles.
    if (iIdx >= 0 && iIdx < kLightCount)
        m_pLightHandles[iIdx]->m_bHighlighted = true;
    update();
}

// ---- events

void CSePa_Image::wheelEvent(QWheelEvent* event)
{
    // Tilt wheels and touchpads send horizontal-only events: no zoom for them.
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        // The mouse position is updated first, because OnWheel() leads to SigUpdate and its
        // receivers may read it.
        SetMousePos(event->position().toPoint());
        OnWheel(delta);
    }
    GUI::iCBaseLabel::wheelEvent(event);
}

void CSePa_Image::enterEvent(QEnterEvent* event)
{
    OnShowOnMaskControls();
    emit SigImageEntered();
    GUI::iCBaseLabel::enterEvent(event);
}

void CSePa_Image::leaveEvent(QEvent* event)
{
    m_pntHover = QPoint(-1, -1);
    OnHideOnMaskControls();
    if (PainterMode() == CSePa_Painter::eMODE_PICK) {
        CSePa_MaskContainer* masks = m_pOwner ? m_pOwner->GetMaskContainer() : nullptr;
        if (masks != nullptr)
            masks->ClearOverlayMask();
    }
    // During a stroke the last mouse position is kept, so drawing can continue outside the widget.
    // Otherwise it is cleared before the update is signalled.
    if (PainterBlockState() == CSePa_Painter::eBLOCK_DRAW) {
        emit SigUpdate(0);
    } else {
        SetMousePos(QPoint(-1, -1));
        emit SigUpdate(4);
    }
    RestoreOverrideCursor();
    GUI::iCBaseLabel::leaveEvent(event);
}

void CSePa_Image::hideEvent(QHideEvent* event)
{
    // The override cursor applies to the whole application and would stay over other windows if
    // the widget were hidden under the mouse.
    RestoreOverrideCursor();
    GUI::iCBaseLabel::hideEvent(event);
}

void ConnectZoomShortcuts(QObject* target, CShortcutManager* manager)
{
    QWidget* parent = qobject_cast<QWidget*>(target);
    if (manager == nullptr || parent == nullptr)
        return;
    // The string-based SLOT form lets any widget with slots of these names be the target. The
    // names are matched at run time, so renaming a slot breaks its shortcut without a compile
    // error.
    const struct
    {
        const char* name;
        const char* slot;
    } actions[] = {{"zoomIn", SLOT(OnZoomIn())}, {"zoomOut", SLOT(OnZoomOut())}, {"zoom1To1", SLOT(OnZoom1To1())}};
    for (const auto& action : actions) {
        QShortcut* shortcut = manager->CreateShortcut(parent, QString::fromLatin1(action.name), 0);
        if (shortcut != nullptr)
            QObject::connect(shortcut, SIGNAL(activated()), target, action.slot);
    }
}
