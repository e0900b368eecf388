// The comparison view: canvas layout, centre, radar, magnifier and mouse.

#include "engine/display/mp_render.h"
#include "engine/display/mp_views.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/widgets/gui_support.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Marks a rectangle as not computed yet. The width and height of -1 make isEmpty() true, so
// SuReValid rejects it until a layout step fills it in.
const QRect c_SuReEmpty(0, 0, -1, -1);

bool SuReValid(const QRect& r)
{
    return !r.isEmpty();
}

QColor SuReRgb(unsigned int rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The QImage uses the caller's pixels without copying them, with a row stride of 4 * w bytes. The
// buffer therefore has to outlive the image, and an image has to be wrapped anew once its buffer
// has been set up for another size.
QImage SuReWrap(unsigned int* pixels, int w, int h)
{
    return QImage(reinterpret_cast<uchar*>(pixels), w, h, 4 * w, QImage::Format_ARGB32);
}

} // namespace

CSuRe_Image::CSuRe_Image(CSRCompareWindow* window)
    : GUI::CBaseLabel(window)
    , m_pWindow(window)
{
    // Without mouse tracking, move events arrive only while a button is down, and the magnifier
    // could not follow a hovering mouse.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    Init();
}

// True for modes 2 and 3, where the canvas is two images wide. Much of the arithmetic below
// depends on this answer. Mode 1 is assumed while the window has no top controls.
bool CSuRe_Image::IsSideBySide() const
{
    const int mode = m_pWindow->m_pTopControls ? m_pWindow->m_pTopControls->m_iDisplayMode : 1;
    return mode == 2 || mode == 3;
}

// Decides whether the radar takes part in mouse hit tests. Its conditions match those for painting
// it, except that painting also needs a radar image and a valid indicator.
bool CSuRe_Image::RadarActive() const
{
    const CSuRe_TopControls* c = m_pWindow->m_pTopControls;
    return m_bPartialView && c != nullptr && c->m_bRadarShown && SuReValid(m_Radar);
}

// Resets everything, including the centre and the radar and magnifier areas, which ResetView alone
// leaves as they are.
void CSuRe_Image::Init()
{
    for (QRect* r : {&m_LabelArea, &m_ImageArea, &m_Canvas, &m_PlacedCanvas, &m_View, &m_Visible, &m_RadarFrame,
                     &m_Radar, &m_RadarIndicator, &m_MagnifierFrame, &m_MagnifierSize, &m_MagnifierContent})
        *r = c_SuReEmpty;
    std::fill(std::begin(m_adMagnifierRel), std::end(m_adMagnifierRel), 0.0);
    m_MousePos = QPoint(-1, -1);
    m_dCenterX = 0.5;
    m_dCenterY = 0.5;
    ResetView();
    m_iMagnifierSplit = 0;
    m_bMagnifierShown = false;
    m_aiMagnifierSide[0] = m_aiMagnifierSide[1] = 1;
    m_iMagnifierShift[0] = m_iMagnifierShift[1] = 0;
}

// Drops the layout and ends any drag in progress. The centre is deliberately not touched here:
// Update lays the canvas out again around the centre in force.
void CSuRe_Image::ResetView()
{
    for (QRect* r : {&m_Canvas, &m_PlacedCanvas, &m_View, &m_Visible, &m_RadarIndicator})
        *r = c_SuReEmpty;
    std::fill(std::begin(m_adViewRel), std::end(m_adViewRel), 0.0);
    m_LastDrag = QPoint(0, 0);
    m_iDragMode = 0;
    m_bPartialView = false;
    m_bMagnifierShown = false;
    m_CanvasOffset = QPoint(0, 0);
}

// Images go before buffers because they point into the buffers' memory.
void CSuRe_Image::ReleaseImages()
{
    m_CheckerImage = QImage();
    m_CompareImage = QImage();
    m_RadarImage = QImage();
    m_MagnifierImage = QImage();
    m_MagnifierCheckerImage = QImage();
    m_CheckerBuffer.Destroy();
    m_CompareBuffer.Destroy();
    m_RadarBuffer.Destroy();
    m_MagnifierBuffer.Destroy();
    m_MagnifierCheckerBuffer.Destroy();
}

// Brings the areas, renderings and flags up to date, in dependent order: the areas come from the
// widget's size, the canvas from the areas, the visible part from canvas and offset, the magnifier
// from the visible part. The flags choose the costly steps. The areas, the radar's place and the
// visible part are recomputed on each call, so a caller that only moved the centre passes
// eSRU_VIEW.
void CSuRe_Image::Update(quint32 uiFlags)
{
    const SSRCompareData& d = m_pWindow->m_Data;
    const int mode = m_pWindow->m_pTopControls->m_iDisplayMode;
    bool repaint = false;
    // 1. Areas.
    m_LabelArea = QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1));
    // Corners are inclusive, which leaves a 6 pixel border on each side. A widget of 1012 x 812
    // gets an image area of 1000 x 800 and a magnifier of 340 x 272.
    m_ImageArea = QRect(QPoint(6, 6), QPoint(width() - 7, height() - 7));
    m_MagnifierSize = QRect(QPoint(0, 0), QPoint(Helper::Round(0.34f * float(m_ImageArea.width())) - 1,
                                                 Helper::Round(0.34f * float(m_ImageArea.height())) - 1));
    // 2. Backgrounds.
    if (uiFlags & eSRU_CHECKERS) {
        RenderChecker(m_ImageArea, 60, &m_CheckerBuffer, &m_CheckerImage);
        RenderChecker(m_MagnifierSize, 45, &m_MagnifierCheckerBuffer, &m_MagnifierCheckerImage);
    }
    // 3. Canvas and centre.
    if (uiFlags & eSRU_LAYOUT) {
        // The initial centre comes from the window's data; any other layout, such as one after a
        // resize, keeps the current centre. Both are passed by value.
        if (uiFlags & eSRU_INITIAL_CENTER)
            LayoutCanvas(d.fCenterX, d.fCenterY);
        else
            LayoutCanvas(m_dCenterX, m_dCenterY);
    }
    // 4. Magnifier hidden.
    if (uiFlags & eSRU_HIDE_MAGNIFIER) {
        m_bMagnifierShown = false;
        m_MagnifierFrame = c_SuReEmpty;
        m_iMagnifierSplit = 0;
        m_aiMagnifierSide[0] = m_aiMagnifierSide[1] = 1;
    }
    // 5. Radar placement.
    if (SuReValid(m_ImageArea) && d.iProcessedWidth > 0 && d.iProcessedHeight > 0) {
        const int iaW = m_ImageArea.width();
        const int iaH = m_ImageArea.height();
        // The radar gets at most a quarter of the image area in each direction. It sits at the
        // left in modes 1 and 3, otherwise at the right: with an area 1000 wide and a radar 250
        // wide, left is 999 - 250 - 29 = 720.
        const QSize maxSize(Helper::Round(0.25f * float(iaW)), Helper::Round(0.25f * float(iaH)));
        const QSize size = Helper::ScaleToAspect(maxSize, QSize(d.iProcessedWidth, d.iProcessedHeight), 0);
        const int left = (mode == 1 || mode == 3) ? 42 : (iaW - 1) - size.width() - 29;
        const int top = (iaH - 1) - size.height() - 29;
        m_Radar = QRect(left, top, size.width(), size.height());
        m_RadarFrame = m_Radar.adjusted(-6, -6, 6, 6);
        if ((uiFlags & eSRU_RADAR) && RenderRadar())
            repaint = true;
    }
    // 6. Visible part, comparison and the partial-view flag.
    if (SuReValid(m_Canvas) && SuReValid(m_View)) {
        // The offset moves the canvas under a fixed view, and the intersection is the part to
        // render, in view coordinates. RenderView also refreshes m_adViewRel, which PlaceMagnifier
        // reads in step 7, so this step has to come first.
        m_PlacedCanvas = m_Canvas.translated(m_CanvasOffset);
        m_Visible = m_PlacedCanvas & m_View;
        if ((uiFlags & eSRU_VIEW) && RenderView())
            repaint = true;
        QPoint p1, p2;
        // Tests both ends of the offset range, so the flag does not flip while the user drags. In
        // a split mode, a canvas 1000 wide in a view 800 wide can move to -600, where less than
        // 0.4 of it remains: the view is partial and the radar is offered. The limit of 0.95
        // leaves room for the pixel that CalcRelRect takes off.
        GetOffsetRange(&p1, &p2);
        double r1[4], r2[4];
        CalcRelRect(m_Canvas.translated(p1), false, r1);
        CalcRelRect(m_Canvas.translated(p2), false, r2);
        m_bPartialView = std::min({r1[2], r1[3], r2[2], r2[3]}) < 0.95;
    }
    // 7. Magnifier.
    if (uiFlags & eSRU_MAGNIFIER) {
        // The result is also true when the magnifier has just been hidden. It then needs a repaint
        // but no rendering, hence the inner test.
        if (PlaceMagnifier(m_MousePos)) {
            if (m_bMagnifierShown)
                RenderMagnifier();
            repaint = true;
        }
    }
    if ((uiFlags & eSRU_REPAINT) || repaint)
        update();
}

void CSuRe_Image::LayoutCanvas(double cx, double cy)
{
    // Comes before the early return, so an empty area or missing image leaves no stale canvas
    // behind.
    ResetView();
    const SSRCompareData& d = m_pWindow->m_Data;
    if (!SuReValid(m_ImageArea) || d.iProcessedWidth <= 0 || d.iProcessedHeight <= 0)
        return;
    const int w = d.iProcessedWidth;
    const int h = d.iProcessedHeight;
    const int wc = IsSideBySide() ? 2 * w : w;
    m_Canvas = QRect(0, 0, wc, h);
    // The view may be up to two images wide even in the split modes. The spare width lets a narrow
    // image slide until either of its edges reaches the split line in the middle.
    m_View = QRect(0, 0, std::min(2 * w, m_ImageArea.width()), std::min(h, m_ImageArea.height()));
    SetCenter(cx, cy);
}

// Gives the smallest (p1) and largest (p2) allowed canvas offset, or zero for both without a
// layout. Vertically the image always fills the view, as the view is never higher than the canvas.
// In the split modes the image can slide from wholly left of the view's middle to wholly right of
// it. Side by side, a 1000 wide image in a 1200 wide view may move from 600 - 1000 = -400 to 0.
void CSuRe_Image::GetOffsetRange(QPoint* p1, QPoint* p2) const
{
    *p1 = QPoint(0, 0);
    *p2 = QPoint(0, 0);
    if (!SuReValid(m_Canvas) || !SuReValid(m_View))
        return;
    const int w = m_View.width();
    const int h = m_View.height();
    const int wc = m_Canvas.width();
    const int hc = m_Canvas.height();
    if (IsSideBySide()) {
        *p1 = QPoint(w / 2 - wc / 2, h - hc);
        *p2 = QPoint(0, 0);
    } else {
        *p1 = QPoint(w / 2 - wc, h - hc);
        *p2 = QPoint(w / 2, 0);
    }
}

// Moves the canvas so that the image point (cx, cy), in fractions of one image, lies on the
// anchor, as far as the offset range allows. Values outside 0..1 are accepted and clamped.
// Rendering is left to the caller.
void CSuRe_Image::SetCenter(double cx, double cy)
{
    if (!SuReValid(m_Canvas) || !SuReValid(m_View))
        return;
    const bool side = IsSideBySide();
    const int wi = side ? m_Canvas.width() / 2 : m_Canvas.width();
    const int hi = m_Canvas.height();
    // Where the centre belongs in the view: the middle, or side by side the middle of the left
    // half, since each half shows the image.
    const QPoint anchor(side ? m_View.width() / 4 : m_View.width() / 2, m_View.height() / 2);
    if (wi <= 0 || hi <= 0 || anchor == QPoint(0, 0))
        return;
    // NaN or infinity cannot be rounded to a pixel, so the middle is taken instead.
    if (!std::isfinite(cx))
        cx = 0.5;
    if (!std::isfinite(cy))
        cy = 0.5;
    const QPoint p = Helper::ClampPoint(QPoint(Helper::Round(float(wi * cx)), Helper::Round(float(hi * cy))),
                                       QPoint(0, 0), QPoint(wi - 1, hi - 1));
    QPoint p1, p2;
    GetOffsetRange(&p1, &p2);
    m_CanvasOffset = Helper::ClampPoint(anchor - p, p1, p2);
    // The centre is stored as reached, not as requested. Side by side with an image 1000 wide and
    // a view 1200 wide, cx = 0 asks for offset 300, is held at 0 and is stored as 0.3. Storing the
    // request would make later drags start from a place not on screen.
    const QPoint q = Helper::ClampPoint(anchor - m_CanvasOffset, QPoint(0, 0), QPoint(wi - 1, hi - 1));
    m_dCenterX = double(q.x()) / double(wi);
    m_dCenterY = double(q.y()) / double(hi);
}

// Writes left, top, width and height of the visible part as fractions of the whole canvas, which
// side by side means of both images together. The position comes from placed but the size from
// m_Visible, so Update can ask about offsets that are not in use.
void CSuRe_Image::CalcRelRect(const QRect& placed, bool inclusive, double* rel) const
{
    rel[0] = rel[1] = rel[2] = rel[3] = 0.0;
    if (!SuReValid(placed) || !SuReValid(m_Canvas))
        return;
    QRect a = m_Canvas;
    QRect b = SuReValid(m_Visible) ? m_Visible : QRect(0, 0, 0, 0);
    // Without inclusive, the far edge is the last pixel's index rather than the pixel count. For a
    // canvas 1000 wide placed at -200 with 800 visible, the width is 0.799, and 0.8 with
    // inclusive.
    if (!inclusive) {
        a.adjust(0, 0, -1, -1);
        b.adjust(0, 0, -1, -1);
    }
    const int aw = std::max(a.width(), 0);
    const int ah = std::max(a.height(), 0);
    const int bw = std::max(b.width(), 0);
    const int bh = std::max(b.height(), 0);
    // A negative position means that many canvas pixels are cut off at the left or top; a positive
    // one means none are.
    const int top = std::clamp(std::max(-placed.top(), 0), 0, ah);
    const int left = std::clamp(std::max(-placed.left(), 0), 0, aw);
    const int bottom = std::clamp(top + bh, 0, ah);
    const int right = std::clamp(left + bw, 0, aw);
    const double cw = double(m_Canvas.width());
    const double ch = double(m_Canvas.height());
    const double l = std::clamp(left / cw, 0.0, 1.0);
    const double t = std::clamp(top / ch, 0.0, 1.0);
    const double r = std::clamp(right / cw, 0.0, 1.0);
    const double bo = std::clamp(bottom / ch, 0.0, 1.0);
    rel[0] = l;
    rel[1] = t;
    rel[2] = r - l;
    rel[3] = bo - t;
}

// Common path of the view and the magnifier. It renders the source region x0..x1, y0..y1, given in
// fractions of one image, to width x height pixels, with the split at that output column. The
// ratio of output size to region sets the magnification. On failure it returns false and the image
// is not reassigned.
bool CSuRe_Image::RenderRecord(int width, int height, int split, float x0, float y0, float x1, float y1,
                               Helper::CGrowingBuffer<unsigned int>* buffer, QImage* image)
{
    if (width <= 0 || height <= 0)
        return false;
    buffer->tCreate(unsigned(width) * unsigned(height), Helper::eCP_ON_CREATE);
    unsigned int* pixels = buffer->HandleClearPolicy();
    if (pixels == nullptr)
        return false;
    // The output fields are written into the window's shared record, so they describe the latest
    // rendering, be it view or magnifier.
    SSRCompareData& d = m_pWindow->m_Data;
    d.pOutput = pixels;
    d.iOutputWidth = width;
    d.iOutputHeight = height;
    d.iSplit = split;
    d.fY0 = y0;
    d.fX0 = x0;
    d.fY1 = y1;
    d.fX1 = x1;
    d.iDisplayMode = m_pWindow->m_pTopControls->m_iDisplayMode;
    d.iSampling = m_pWindow->m_pTopControls->m_iSampling;
    // The engine's record has a layout of its own: filled field by field.
    MP_CompareViewData view{};
    view.title = nullptr;
    view.reserved = nullptr;
    view.original = d.pOriginal;
    view.originalWidth = d.iOriginalWidth;
    view.originalHeight = d.iOriginalHeight;
    view.zoomed = d.pProcessed;
    view.zoomedWidth = d.iProcessedWidth;
    view.zoomedHeight = d.iProcessedHeight;
    view.display = d.pOutput;
    view.displayWidth = d.iOutputWidth;
    view.displayHeight = d.iOutputHeight;
    view.split = d.iSplit;
    view.top = d.fY0;
    view.left = d.fX0;
    view.bottom = d.fY1;
    view.right = d.fX1;
    view.mode = d.iDisplayMode;
    view.interpolate = d.iSampling;
    // Zero means success. The image is wrapped only after that.
    if (MP_UI_RenderCompareView(&view) != 0)
        return false;
    *image = SuReWrap(pixels, width, height);
    return true;
}

bool CSuRe_Image::RenderView()
{
    if (!SuReValid(m_View) || !SuReValid(m_Visible) || !SuReValid(m_Canvas))
        return false;
    // The split line stands in the middle of the view, while the renderer counts from the visible
    // part's left edge. With a view 800 wide and the image starting at 150, the split is 399 - 150
    // = 249.
    const int split = std::clamp((m_View.left() + m_View.right()) / 2 - m_Visible.left(), 0, m_Canvas.width() - 1);
    CalcRelRect(m_PlacedCanvas, false, m_adViewRel);
    // Side by side the canvas is two images wide, so its horizontal fractions are doubled to count
    // in image widths.
    const double f = IsSideBySide() ? 2.0 : 1.0;
    // Radar indicator.
    if (SuReValid(m_Radar)) {
        double r[4];
        CalcRelRect(m_PlacedCanvas, true, r);
        // The width is not doubled, because each half shows half of the visible columns. An image
        // 1000 wide in a view 1200 wide at offset -400 gives left 0.2 and width 0.6; on a radar
        // 200 wide, the indicator is 120 wide and starts at 200 * 0.2 * 2 = 80.
        const int iw = Helper::Round(float(m_Radar.width() * r[2]));
        const int ih = Helper::Round(float(m_Radar.height() * r[3]));
        const int dx = std::clamp(Helper::Round(float(m_Radar.width() * r[0] * f)), 0,
                                  std::max(m_Radar.width() - iw, 0));
        const int dy = std::clamp(Helper::Round(float(m_Radar.height() * r[1])), 0,
                                  std::max(m_Radar.height() - ih, 0));
        m_RadarIndicator = QRect(m_Radar.left() + dx, m_Radar.top() + dy, iw, ih);
    }
    const float x0 = float(f * m_adViewRel[0]);
    const float y0 = float(m_adViewRel[1]);
    const float x1 = float(f * (m_adViewRel[0] + m_adViewRel[2]));
    const float y1 = float(m_adViewRel[1] + m_adViewRel[3]);
    return RenderRecord(m_Visible.width(), m_Visible.height(), split, x0, y0, x1, y1, &m_CompareBuffer,
                        &m_CompareImage);
}

// Works out the source region under the mouse, the size and split of its enlargement and the
// frame's place on screen. It renders nothing. Returns true when a repaint is needed, which
// includes the case where a magnifier shown before disappears.
bool CSuRe_Image::PlaceMagnifier(const QPoint& m)
{
    bool result = false;
    if (m_bMagnifierShown) {
        m_bMagnifierShown = false;
        result = true;
    }
    if (!SuReValid(m_LabelArea) || !SuReValid(m_MagnifierSize) || !IsOverPicture(m))
        return result;
    if (RadarActive() && m_Radar.contains(m))
        return result;
    const SSRCompareData& d = m_pWindow->m_Data;
    const CSuRe_TopControls* c = m_pWindow->m_pTopControls;
    const int W = d.iProcessedWidth;
    const int H = d.iProcessedHeight;
    if (W <= 0 || H <= 0)
        return result;
    const bool side = IsSideBySide();
    const float s = float(std::clamp(c->m_iZoomStrength, 2, 10));
    const double f = side ? 2.0 : 1.0;
    const int mw = m_MagnifierSize.width();
    const int mh = m_MagnifierSize.height();
    // Size of the source region in image pixels: a magnifier of 340 x 272 at strength 5 covers 68
    // x 54.
    int srcW = Helper::Round(float(mw) / s);
    int srcH = Helper::Round(float(mh) / s);
    // Mouse positions are widget coordinates and m_Visible is in view coordinates, so the view's
    // origin is added before they are compared.
    const QRect visibleOnScreen = m_Visible.translated(GetViewOrigin());
    int dxMouse = m.x() - visibleOnScreen.left();
    int c2 = 0;
    if (side) {
        // Both halves show the same columns: the column under the mouse goes
        // to the middle of each half (the whole magnifier width before the
        // first content exists).
        const int previous = SuReValid(m_MagnifierContent) ? m_MagnifierContent.width() : mw;
        // A quarter of the source width. Each half shows only half of the region, so its middle
        // lies a quarter from the left: 340 / (4 * 5) = 17 of 68 columns.
        c2 = int(float(std::min(mw, previous)) / (4.0f * s));
        const int centre = m_LabelArea.left() + m_LabelArea.width() / 2;
        if (m.x() >= centre)
            dxMouse = m.x() - centre;
    }
    // First visible column plus the mouse's distance from it, less half the region. With 1000
    // columns, the view starting at 0.2, the mouse 300 further right and a region 68 wide, left is
    // 200 + 300 - 34 = 466.
    int left = Helper::Round(float(f * W * m_adViewRel[0])) + dxMouse - Helper::Round(float(srcW) / 2.0f) + c2;
    int top = Helper::Round(float(H * m_adViewRel[1])) + (m.y() - visibleOnScreen.top()) -
              Helper::Round(float(srcH) / 2.0f);
    int shiftX = 0;
    int shiftY = 0;
    // Vertically, and horizontally in the split modes, the rectangle is cut
    // at the image; the mouse pixel keeps its place.
    if (top < 0) {
        // The shift has to be taken before top is set to 0. With top = -10 at strength 5, the
        // region loses 10 rows and the content moves down 50 pixels inside the frame.
        shiftY = Helper::Round(s * float(-top));
        srcH += top;
        top = 0;
    }
    srcH = std::min(srcH, H - top);
    if (!side) {
        if (left < 0) {
            shiftX = Helper::Round(s * float(-left));
            srcW += left;
            left = 0;
        }
        srcW = std::min(srcW, W - left);
    } else {
        left = std::max(left, 0);
        // The region may reach 2 * c2 columns past the image, as each half needs only half of it.
        // With W = 1000, c2 = 17 and srcW = 68, left stops at 966, and 966..999 fills one half. In
        // a small image this limit can be negative, so the lower bound is applied again
        // afterwards.
        left = std::min(left, W + 2 * c2 - srcW);
        left = std::max(left, 0);
        srcW = std::min(srcW, W - left + 2 * c2);
    }
    if (srcW <= 0 || srcH <= 0)
        return result;
    m_MagnifierContent = QRect(QPoint(0, 0), QPoint(Helper::Round(float(srcW) * s) - 1,
                                                    Helper::Round(float(srcH) * s) - 1));
    const int right = left + srcW - 1;
    const int bottom = top + srcH - 1;
    m_adMagnifierRel[0] = double(left) / W;
    m_adMagnifierRel[1] = double(top) / H;
    // Measured from the first to the last pixel, matching the exclusive form of CalcRelRect:
    // columns 466..533 of 1000 give 0.067.
    m_adMagnifierRel[2] = double(right) / W - double(left) / W;
    m_adMagnifierRel[3] = double(bottom) / H - double(top) / H;
    if (side) {
        m_iMagnifierSplit = m_MagnifierContent.width() / 2;
        shiftX += std::max(mw - m_MagnifierContent.width(), 0) / 2;
    } else {
        // The split stays in the middle of the frame, but the renderer counts from the content's
        // edge. Content pushed 50 pixels right in a magnifier 340 wide has its split at 170 - 50 =
        // 120.
        m_iMagnifierSplit = mw / 2 - shiftX;
    }
    // Placement.
    const int mwi = mw - 1;
    const int mhi = mh - 1;
    int dx = 0;
    int dy = 0;
    if (c->m_iZoomMode == 0) {
        // Centres the frame on the mouse. The frame is the magnifier plus a 6 pixel border on each
        // side, so a width of 340 makes it 352 wide, starting 176 left of the mouse.
        dx = -((mwi + 13) / 2);
        dy = -((mhi + 13) / 2);
    } else {
        // Here the frame stands 20 pixels beside the mouse. The side (1 right or below, -1 left or
        // above) is remembered between calls and changes when the room on it falls under the
        // limit, so the frame does not jump about the middle of the window. A magnifier 340 wide
        // needs 20 + 352 = 372 pixels and changes side below 402.
        int& sx = m_aiMagnifierSide[0];
        int& sy = m_aiMagnifierSide[1];
        if (sx == -1 && m.x() - m_LabelArea.left() < mwi + 63)
            sx = 1;
        else if (sx == 1 && m_LabelArea.right() - m.x() < mwi + 63)
            sx = -1;
        if (sy == -1 && m.y() - m_LabelArea.top() < mhi + 63)
            sy = 1;
        else if (sy == 1 && m_LabelArea.bottom() - m.y() < mhi + 63)
            sy = -1;
        dx = 20 * sx - (sx == -1 ? mwi + 13 : 0);
        dy = 20 * sy - (sy == -1 ? mhi + 13 : 0);
    }
    m_MagnifierFrame = QRect(QPoint(m.x() + dx, m.y() + dy), QPoint(m.x() + dx + mwi + 12, m.y() + dy + mhi + 12));
    // The frame's 6 pixel border is not included here; paintEvent adds it when drawing.
    m_MagnifierContent.translate(m.x() + dx + shiftX, m.y() + dy + shiftY);
    m_iMagnifierShift[0] = shiftX;
    m_iMagnifierShift[1] = shiftY;
    m_bMagnifierShown = true;
    return true;
}

bool CSuRe_Image::RenderMagnifier()
{
    if (!SuReValid(m_MagnifierSize) || !SuReValid(m_MagnifierContent))
        return false;
    const float x0 = float(m_adMagnifierRel[0]);
    const float y0 = float(m_adMagnifierRel[1]);
    return RenderRecord(m_MagnifierContent.width(), m_MagnifierContent.height(), m_iMagnifierSplit, x0, y0,
                        x0 + float(m_adMagnifierRel[2]), y0 + float(m_adMagnifierRel[3]), &m_MagnifierBuffer,
                        &m_MagnifierImage);
}

// Scales the whole processed image down to the radar's size in 16 bits per channel, then converts
// it to screen pixels. The result does not depend on the view, so panning moves only the
// indicator.
bool CSuRe_Image::RenderRadar()
{
    const SSRCompareData& d = m_pWindow->m_Data;
    if (!SuReValid(m_Radar) || d.pProcessed == nullptr || d.iProcessedWidth <= 0 || d.iProcessedHeight <= 0)
        return false;
    const int w = m_Radar.width();
    const int h = m_Radar.height();
    std::vector<unsigned short> rgb(size_t(w) * size_t(h) * 3u);
    if (MP_MT_ResampleRegion(float(w), float(h), float(w), float(d.iProcessedWidth), float(d.iProcessedHeight), 0.0f,
                             0.0f, float(d.iProcessedWidth), float(d.iProcessedHeight), d.pProcessed,
                             rgb.data()) != 0)
        return false;
    m_RadarBuffer.tCreate(unsigned(w) * unsigned(h), Helper::eCP_ON_CREATE);
    unsigned int* pixels = m_RadarBuffer.HandleClearPolicy();
    if (pixels == nullptr)
        return false;
    MP_MT_ConvertRGB48ToARGB32(w, h, rgb.data(), pixels);
    m_RadarImage = SuReWrap(pixels, w, h);
    return true;
}

bool CSuRe_Image::RenderChecker(const QRect& rect, int shade, Helper::CGrowingBuffer<unsigned int>* buffer,
                                QImage* image)
{
    // An empty rectangle (a window too small for its view) skips the step.
    if (!SuReValid(rect))
        return false;
    const int w = rect.width();
    const int h = rect.height();
    buffer->tCreate(unsigned(w) * unsigned(h), Helper::eCP_ON_CREATE);
    unsigned int* pixels = buffer->HandleClearPolicy();
    if (pixels == nullptr)
        return false;
    // The background shades supply only the colour; the alpha byte is forced to opaque.
    const unsigned int base = 0xFF000000u | (MP_GetBackgroundShade(shade - 10) & 0xFFFFFFu);
    const unsigned int cell = 0xFF000000u | (MP_GetBackgroundShade(shade) & 0xFFFFFFu);
    for (int y = 0; y < h; ++y) {
        unsigned int* row = pixels + size_t(y) * size_t(w);
        // Squares of 10 pixels: (15, 5) gives 1 + 0, odd, and takes the cell shade; (15, 15) gives
        // 1 + 1, even, and takes the base shade.
        for (int x = 0; x < w; ++x)
            row[x] = ((x / 10 + y / 10) & 1) ? cell : base;
    }
    *image = SuReWrap(pixels, w, h);
    return true;
}

// Pans by the distance moved since the last call. The centre moves against the mouse so that the
// picture follows it: 50 pixels to the right on an image 1000 wide lowers cx by 0.05.
void CSuRe_Image::DragView(const QPoint& p)
{
    if (p == m_LastDrag)
        return;
    const QPoint last = m_LastDrag;
    // Updated even when the canvas is already at its limit. As SetCenter stores the clamped
    // centre, no overshoot builds up, and the picture moves as soon as the mouse turns back.
    m_LastDrag = p;
    const int wi = IsSideBySide() ? m_Canvas.width() / 2 : m_Canvas.width();
    const int hi = m_Canvas.height();
    if (wi < 1 || hi < 1)
        return;
    const double cx = m_dCenterX + double(last.x() - p.x()) / wi;
    const double cy = m_dCenterY + double(last.y() - p.y()) / hi;
    SetCenter(cx, cy);
}

// Centres the view on the image point under p. A radar drag may leave the radar; SetCenter then
// clamps to the image's edge.
void CSuRe_Image::RadarNavigate(const QPoint& p)
{
    if (!SuReValid(m_Radar))
        return;
    SetCenter(double(p.x() - m_Radar.left()) / m_Radar.width(), double(p.y() - m_Radar.top()) / m_Radar.height());
}

// Top left corner of the view in widget coordinates, with the view centred in the image area. An
// area 1000 wide and a view 800 wide give 100 + 6 = 106.
QPoint CSuRe_Image::GetViewOrigin() const
{
    return QPoint(std::max((m_ImageArea.width() - m_View.width()) / 2 + 6, 0),
                  std::max((m_ImageArea.height() - m_View.height()) / 2 + 6, 0));
}

bool CSuRe_Image::IsOverPicture(const QPoint& p) const
{
    // The second argument of contains() excludes the outermost pixels of the picture.
    return SuReValid(m_Visible) && m_Visible.translated(GetViewOrigin()).contains(p, true);
}

void CSuRe_Image::DrawSplitLine(QPainter* painter, const QRect& rect) const
{
    if (!SuReValid(rect))
        return;
    const int x = rect.left() + rect.width() / 2;
    painter->save();
    // A 3 pixel line in one overlay colour with a 1 pixel line in another on top leaves an outline
    // on both sides. Flat caps do not cover the end point, hence bottom() + 1.
    QPen pen(SuReRgb(MP_GetOverlayColor(1)), 3, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    painter->drawLine(x, rect.top(), x, rect.bottom() + 1);
    pen = QPen(SuReRgb(MP_GetOverlayColor(2)), 1, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    painter->drawLine(x, rect.top(), x, rect.bottom() + 1);
    painter->restore();
}

void CSuRe_Image::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the pixels below instead of blending with them. The layers are painted
    // from back to front: background, checkers, comparison, radar, magnifier.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QColor bg = SuReRgb(MP_GetBackgroundColor()).darker(300);
    painter.fillRect(m_LabelArea, bg);
    if (!m_CheckerImage.isNull() && SuReValid(m_ImageArea))
        painter.drawImage(m_ImageArea.topLeft(), m_CheckerImage, QRect(QPoint(0, 0), m_ImageArea.size()));
    if (SuReValid(m_Visible) && SuReValid(m_LabelArea) && !m_CompareImage.isNull()) {
        painter.drawImage(m_Visible.translated(GetViewOrigin()), m_CompareImage);
        DrawSplitLine(&painter, m_LabelArea);
        GUI::DrawBevelRect(painter, m_LabelArea, QColor(Qt::gray), QColor(Qt::darkGray));
    }
    const CSuRe_TopControls* c = m_pWindow->m_pTopControls;
    if (!m_RadarImage.isNull() && SuReValid(m_Radar) && SuReValid(m_RadarIndicator) && m_bPartialView &&
        c->m_bRadarShown) {
        painter.fillRect(m_RadarFrame, bg);
        painter.drawImage(m_Radar, m_RadarImage);
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        // Darkens all of the radar except the indicator. Multiplying by grey 128 roughly halves
        // the brightness, so 200 becomes about 100.
        painter.setClipRegion(QRegion(m_RadarFrame).subtracted(QRegion(m_RadarIndicator)));
        painter.fillRect(m_RadarFrame, QColor(128, 128, 128));
        painter.restore();
        GUI::DrawRectOutline(painter, m_RadarIndicator, Qt::white);
        GUI::DrawBevelRect(painter, m_RadarFrame, QColor(Qt::gray), QColor(Qt::darkGray));
    }
    // A magnifier still marked as shown is left out during a drag, because its content is not
    // updated then.
    if (SuReValid(m_MagnifierFrame) && SuReValid(m_MagnifierContent) && !m_MagnifierImage.isNull() &&
        c->m_bZoomOn && m_bMagnifierShown && m_iDragMode == 0) {
        painter.save();
        painter.setClipRect(m_ImageArea);
        painter.fillRect(m_MagnifierFrame, bg);
        if (!m_MagnifierCheckerImage.isNull())
            painter.drawImage(m_MagnifierFrame.adjusted(6, 6, -6, -6), m_MagnifierCheckerImage);
        painter.drawImage(m_MagnifierContent.translated(6, 6), m_MagnifierImage);
        DrawSplitLine(&painter, m_MagnifierFrame);
        GUI::DrawBevelRect(painter, m_MagnifierFrame, QColor(Qt::gray), QColor(Qt::darkGray));
        painter.restore();
    }
}

void CSuRe_Image::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_MousePos = p;
    if (!m_ImageArea.contains(p, true))
        return;
    // The radar lies on top of the picture and is tested first. A press on its border is
    // swallowed, so it does not start panning the picture underneath.
    if (RadarActive() && m_RadarFrame.contains(p)) {
        if (m_Radar.contains(p)) {
            RadarNavigate(p);
            Update(eSRU_VIEW);
            m_iDragMode = 2;
        }
        return;
    }
    if (IsOverPicture(p)) {
        // Drag mode 1 pans the picture and 2 steers through the radar; 0 means no drag.
        m_iDragMode = 1;
        m_LastDrag = p;
    }
}

void CSuRe_Image::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_MousePos = p;
    quint32 flags = 0;
    if (m_iDragMode == 1) {
        DragView(p);
        flags |= eSRU_VIEW;
    } else if (m_iDragMode == 2) {
        RadarNavigate(p);
        flags |= eSRU_VIEW;
    }
    // Tested after the drag handling, so panning does not also pay for rendering the magnifier.
    if (m_pWindow->m_pTopControls->m_bZoomOn && m_iDragMode == 0)
        flags |= eSRU_MAGNIFIER;
    if (flags != 0)
        Update(flags);
}

void CSuRe_Image::mouseReleaseEvent(QMouseEvent* event)
{
    m_MousePos = event->position().toPoint();
    quint32 flags = 0;
    if (m_iDragMode != 0) {
        // Cleared before the update, since paintEvent draws the magnifier only in drag mode 0.
        m_iDragMode = 0;
        flags |= eSRU_VIEW;
    }
    if (m_pWindow->m_pTopControls->m_bZoomOn)
        flags |= eSRU_MAGNIFIER;
    Update(flags);
}

void CSuRe_Image::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A double click on the radar is ignored; it would otherwise undo the position just chosen
    // there.
    if (!m_ImageArea.contains(p, true) || (RadarActive() && m_RadarFrame.contains(p)))
        return;
    SetCenter(0.5, 0.5);
    Update(eSRU_VIEW);
}

void CSuRe_Image::leaveEvent(QEvent* event)
{
    GUI::LogLine(QStringLiteral("CSuRe_Image::leaveEvent()"));
    if (m_pWindow->m_pTopControls->m_bZoomOn && m_bMagnifierShown) {
        // No further move events come once the mouse has left, so the magnifier would stay on
        // screen without this.
        m_bMagnifierShown = false;
        Update(eSRU_REPAINT);
    }
    GUI::CBaseLabel::leaveEvent(event);
}
