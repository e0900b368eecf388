// The compare dock, its split picture and its luminance bar.

#include "gui/tools/compare/compare_dock.h"

#include "engine/display/mp_render.h"
#include "engine/display/mp_views.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/windows/hdr_options_window.h"
#include "model/threadsafe_pixmap.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>

namespace {

// The QRgb constructor of QColor ignores the alpha byte, so the overlay colours come out opaque.
QColor CompareOverlay(int variant)
{
    return QColor(QRgb(MP_GetOverlayColor(variant)));
}

// Truncating quotient, 0 for a divisor of 0.
float SafeRatio(float a, float b)
{
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

// ---- Split state -------------------------------------------------------------------------

void SCompareSplit::Clear()
{
    m_bHover = false;
    m_bDragging = false;
    // Without a mode there is no line and no travel; the dock's Reset picks a mode and the middle
    // position right after this.
    m_eMode = eCS_NONE;
    m_DragOffset = QPoint();
    m_fPosition.Set(0.0f);
    m_ImageRect.Set(0, 0, 0, 0);
}

// Gives the split line for the middle position. The direction of each line matters: SplitLine and
// Distance derive their sign from it, so swapping the end points would reverse the movement under
// the mouse.
QLine SCompareSplit::CenterLine() const
{
    if (IsEmpty())
        return QLine();
    const int l = m_ImageRect.Left(), t = m_ImageRect.Top(), r = m_ImageRect.Right(), b = m_ImageRect.Bottom();
    const int w = std::max(0, r - l), h = std::max(0, b - t);
    switch (m_eMode) {
    case eCS_VERTICAL: return QLine(l + w / 2, t, l + w / 2, b);
    case eCS_HORIZONTAL: return QLine(l, t + h / 2, r, t + h / 2);
    case eCS_DIAGONAL1: return QLine(r, t, l, b);
    case eCS_DIAGONAL2: return QLine(l, t, r, b);
    case eCS_NONE: break;
    }
    return QLine();
}

// Length of the path the line covers, at right angles to itself, between position 0 and 1. For a
// diagonal this is twice the distance of a corner from it: with width 300 and height 400 the
// diagonal is 500 long and the travel is 2 * 300 * 400 / 500 = 480.
float SCompareSplit::TravelLength() const
{
    if (IsEmpty())
        return 0.0f;
    const float w = float(std::max(0, m_ImageRect.Width())), h = float(std::max(0, m_ImageRect.Height()));
    switch (m_eMode) {
    case eCS_VERTICAL: return w;
    case eCS_HORIZONTAL: return h;
    case eCS_DIAGONAL1:
    case eCS_DIAGONAL2: return w > 0.0f && h > 0.0f ? 2.0f * w * h / std::sqrt(w * w + h * h) : 0.0f;
    case eCS_NONE: break;
    }
    return 0.0f;
}

// Pixels kept free at both ends of the travel, so the line cannot vanish into a side. A diagonal
// gets more because it would end in a corner.
int SCompareSplit::Margin() const
{
    return m_eMode == eCS_DIAGONAL1 || m_eMode == eCS_DIAGONAL2 ? 20 : 10;
}

// Shifts the centre line along its normal according to the position and cuts it to the image
// rectangle. Painting, hit testing and rendering all use this result, so they agree on where the
// line is.
QLine SCompareSplit::SplitLine() const
{
    const QLine centre = CenterLine();
    const float dx = float(centre.dx()), dy = float(centre.dy());
    const float length = std::sqrt(dx * dx + dy * dy);
    if (IsEmpty() || length == 0.0f)
        return QLine();
    const float mx = 0.5f * float(m_ImageRect.Left() + m_ImageRect.Right());
    const float my = 0.5f * float(m_ImageRect.Top() + m_ImageRect.Bottom());
    // The normal gives the direction of a rising position: to the right for a vertical line,
    // upwards for a horizontal one, to the lower right for DIAGONAL1 and to the upper right for
    // DIAGONAL2.
    const float nx = dy / length, ny = -dx / length;
    const float travel = TravelLength();
    const float margin = float(Margin());
    float sx = mx, sy = my;
    // std::clamp needs its lower bound not to exceed the upper one, so a rectangle too small for
    // both margins keeps the line in the middle. With a vertical line and a travel of 200,
    // position 0.1 lies 20 pixels from the left and position 0 is held at 10.
    if (travel > 2.0f * margin) {
        const float along = std::clamp(travel * m_fPosition.Get(), margin, travel - margin);
        sx = mx - nx * travel / 2.0f + nx * along;
        sy = my - ny * travel / 2.0f + ny * along;
    }
    // Both ends move by the same offset, which keeps the direction of the line.
    int x[2] = { Helper::Round(float(centre.x1()) + sx - mx), Helper::Round(float(centre.x2()) + sx - mx) };
    int y[2] = { Helper::Round(float(centre.y1()) + sy - my), Helper::Round(float(centre.y2()) + sy - my) };
    // Change of y for one step in x and the reverse. For a vertical or horizontal line one divisor
    // is 0, and SafeRatio then leaves the other coordinate alone.
    const float dydx = SafeRatio(dy, dx), dxdy = SafeRatio(dx, dy);
    const int l = m_ImageRect.Left(), t = m_ImageRect.Top(), r = m_ImageRect.Right(), b = m_ImageRect.Bottom();
    // An end that lies outside slides along the line to the border. The diagonal 0,0 - 300,400
    // moved by 96,-72 starts at 96,-72, which becomes 150,0, and ends at 396,328, which becomes
    // 300,200.
    for (int i = 0; i < 2; ++i) {
        if (x[i] < l) {
            y[i] -= int(float(x[i] - l) * dydx);
            x[i] = l;
        }
        if (y[i] < t) {
            x[i] -= int(float(y[i] - t) * dxdy);
            y[i] = t;
        }
        if (x[i] > r) {
            y[i] -= int(float(x[i] - r) * dydx);
            x[i] = r;
        }
        if (y[i] > b) {
            x[i] -= int(float(y[i] - b) * dxdy);
            y[i] = b;
        }
    }
    return QLine(x[0], y[0], x[1], y[1]);
}

// Middle of the visible, already cut line. It serves as the reference point for the drag offset.
QPoint SCompareSplit::SplitCenter() const
{
    const QLine line = SplitLine();
    return QPoint((line.x1() + line.x2()) / 2, (line.y1() + line.y2()) / 2);
}

// Signed distance in pixels, positive on the side a falling position moves towards. For a vertical
// line at x = 50 a pointer at 70 gives -20, so subtracting distance / travel from the position
// brings the line to the pointer.
float SCompareSplit::Distance(const QPoint& p) const
{
    const QLine line = SplitLine();
    const float x1 = float(line.x1()), y1 = float(line.y1()), x2 = float(line.x2()), y2 = float(line.y2());
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Without a line the distance is out of reach of the hover test.
    if (length == 0.0f)
        return FLT_MAX;
    return ((y1 - float(p.y())) * (x1 - x2) - (x1 - float(p.x())) * (y1 - y2)) / length;
}

// Clears the rectangle first, so a picture under 10 pixels in either direction leaves an empty
// split, which the other methods treat as having no line.
void SCompareSplit::SetImageRect(const Helper::CClampedRect& rect)
{
    m_ImageRect.Set(0, 0, 0, 0);
    if (rect.Width() < 10 || rect.Height() < 10)
        return;
    m_ImageRect = rect;
    // Right and bottom come in by one, so that lines drawn up to them end on the last pixel and
    // not behind it.
    m_ImageRect.SetRight(rect.Right() - 1);
    m_ImageRect.SetBottom(rect.Bottom() - 1);
    m_ImageRect.LimitRangesToValues();
}

// Either moves the line or updates the hover state. With no drag running and allowHover false,
// nothing changes.
void SCompareSplit::UpdateDrag(const QPoint& pointer, bool allowHover)
{
    const float travel = TravelLength();
    if (m_bDragging) {
        // The stored offset is taken off first, so the line keeps its distance to the pointer
        // instead of jumping to it when a drag starts. Only the part of the movement across the
        // line counts.
        if (travel > 0.0f)
            m_fPosition.Set(m_fPosition.Get() - Distance(pointer - m_DragOffset) / travel);
    } else if (allowHover) {
        const bool inside = m_ImageRect.GetRect().contains(pointer);
        const float d = Distance(pointer);
        // The line can be grabbed from 12 pixels away on either side. The float tests come first
        // because Distance may return FLT_MAX, which does not fit an int.
        m_bHover = inside && d >= -12.0f && d <= 12.0f && int(d) >= -12 && int(d) <= 12;
    }
}

// ---- Compare picture ---------------------------------------------------------------------

CCompareLabel::CCompareLabel(QWidget* parent)
    : GUI::CBaseLabel(parent)
    , m_pSplit(new SCompareSplit)
{
}

// The label owns the split state; the dock reaches it through the same pointer to set mode and
// position.
CCompareLabel::~CCompareLabel()
{
    delete m_pSplit;
}

// The mouse handlers use this as their gate: before the first rendered picture they leave
// everything to the base class.
bool CCompareLabel::HasPicture() const
{
    return !pixmap().isNull();
}

// Picks the two images, fits them into the label, renders both sides of the split into m_Buffer
// and sets the result as pixmap. Each early return leaves the picture shown so far in place.
void CCompareLabel::UpdateImage(int iLuminanceMode, bool bFlip, bool bGrey, const CLuminanceLabel* pLuminance)
{
    HDRMainWindow* main = g_pMainWindow;
    if (main == nullptr)
        return;
    // With post-processing on, its input and output are compared; otherwise the master image and
    // the fusion result.
    const bool post = main->postProcessingAct && main->postProcessingAct->isChecked();
    int wa = 0, ha = 0, wb = 0, hb = 0;
    const unsigned short* a = post ? main->getFusionResult(&wa, &ha) : main->getMasterImage(&wa, &ha);
    const unsigned short* b = post ? main->getPostProcessedImage(&wb, &hb) : main->getFusionResult(&wb, &hb);
    // The renderer takes one width and height for both images, so a pair of different size cannot
    // be compared.
    if (a == nullptr || b == nullptr || wa != wb || ha != hb || wa <= 0 || ha <= 0)
        return;
    const int W = contentsRect().width(), H = contentsRect().height();
    // A label without area has nothing to draw; a negative size would read
    // as a huge count when the buffer grows.
    if (W <= 0 || H <= 0)
        return;
    float fl = 0.0f, ft = 0.0f, fr = 0.0f, fb = 0.0f;
    // The fit comes back relative to the label and is turned into pixels by FromRelative. The
    // split then works on the picture's area alone, without the bare strips beside or above it.
    MP_UI_CalcFitRect(W, H, wa, ha, &fl, &ft, &fr, &fb);
    Helper::CClampedRectF fit;
    fit.Set(fl, ft, fr, fb);
    Helper::CClampedRect full;
    full.SetHorizontalRange(0, W);
    full.SetVerticalRange(0, H);
    full.SetToFullRange();
    m_pSplit->SetImageRect(Helper::CClampedRect::FromRelative(full, fit));

    // One 32-bit value per pixel; the rows follow each other without padding, as the QImage below
    // expects.
    m_Buffer.tCreate(unsigned(W) * unsigned(H), Helper::eCP_ON_CREATE);
    unsigned int* buffer = m_Buffer.GetRawData();
    if (buffer == nullptr)
        return;
    Helper::CClampedPointF p1, p2;
    const Helper::CClampedRect& r = m_pSplit->m_ImageRect;
    // The end points are passed relative to the image rectangle, so they do not depend on the
    // label size: a vertical line at x = 110 in a rectangle with left 10 and width 200 gives 0.5.
    // With an empty rectangle both points keep their defaults.
    if (!r.IsEmpty()) {
        const QLine line = m_pSplit->SplitLine();
        const float rw = float(r.Width()), rh = float(r.Height());
        p1.Set(float(line.x1() - r.Left()) / rw, float(line.y1() - r.Top()) / rh);
        p2.Set(float(line.x2() - r.Left()) / rw, float(line.y2() - r.Top()) / rh);
    }
    const HDROptionsWindow* options = main->m_pOptionsWindow;
    const bool gammaView = options && options->m_pGammaViewCheckBox && options->m_pGammaViewCheckBox->isChecked();
    // The first image follows the gamma view option. The second one follows it when it is the
    // fusion result, but not when it is the post-processed image.
    const int gammaA = gammaView ? 1 : 0, gammaB = gammaView && !post ? 1 : 0;
    // Without a bar the default thresholds apply, the same ones its handles start with.
    const float lo = pLuminance ? pLuminance->Low() : CLuminanceLabel::c_fDefaultLow;
    const float hi = pLuminance ? pLuminance->High() : CLuminanceLabel::c_fDefaultHigh;
    // The last argument has the opposite sense of bGrey: grey on passes 0.
    MP_UI_RenderSplitCompare(W, H, buffer, wa, ha, a, b, gammaA, gammaB, p1.X(), p1.Y(), p2.X(), p2.Y(),
                             bFlip ? 1 : 0, lo, hi, iLuminanceMode, bGrey ? 0 : 1);
    // QImage uses the buffer without copying it, so m_Buffer must stay unchanged until the pixmap
    // has been created from it.
    const QImage picture(reinterpret_cast<const uchar*>(buffer), W, H, 4 * W, QImage::Format_ARGB32);
    setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
}

// A left click on the line starts a drag. A click elsewhere in the picture first brings the line
// to the pointer and can then drag it with the same press.
void CCompareLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        SCompareSplit& s = *m_pSplit;
        const QPoint p = event->position().toPoint();
        if (!s.IsEmpty() && event->button() == Qt::LeftButton && s.m_ImageRect.GetRect().contains(p) &&
            !s.m_bDragging) {
            if (!s.m_bHover) {
                const float travel = s.TravelLength();
                if (travel > 0.0f)
                    s.m_fPosition.Set(s.m_fPosition.Get() - s.Distance(p) / travel);
                // Tests the hover state again for the moved line. The margin may hold the line
                // back: a vertical one stops 10 pixels from the side and is still in reach of a
                // click there, while a diagonal stops at 20 and is not grabbed by a click right in
                // the corner.
                s.UpdateDrag(p, true);
            }
            if (s.m_bHover) {
                s.m_bDragging = true;
                // With the pointer at 60,40 and the line's centre at 50,100 the offset is 10,-60;
                // UpdateDrag takes it off each later pointer position.
                s.m_DragOffset = p - s.SplitCenter();
            }
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

// A held button switches the hover test off, so dragging something else across the line does not
// light it up. A running drag goes on regardless.
void CCompareLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        if (!m_pSplit->IsEmpty())
            m_pSplit->UpdateDrag(event->position().toPoint(), event->buttons() == Qt::NoButton);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCompareLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        if (!m_pSplit->IsEmpty() && event->button() == Qt::LeftButton) {
            // The drag flag has to go before UpdateDrag is called, which would otherwise move the
            // line once more instead of testing for hover.
            m_pSplit->m_bHover = false;
            m_pSplit->m_bDragging = false;
            m_pSplit->m_DragOffset = QPoint();
            m_pSplit->UpdateDrag(event->position().toPoint(), true);
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

// Without a pointer over the label neither highlight nor drag may remain; the position reached so
// far is kept.
void CCompareLabel::leaveEvent(QEvent* event)
{
    if (HasPicture()) {
        if (!m_pSplit->IsEmpty()) {
            m_pSplit->m_bHover = false;
            m_pSplit->m_bDragging = false;
            m_pSplit->m_DragOffset = QPoint();
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// Paints the picture itself and leaves the base class the case without one. The line is drawn here
// as an overlay, so a change of highlight does not depend on the rendered pixels.
void CCompareLabel::paintEvent(QPaintEvent* event)
{
    if (!HasPicture()) {
        GUI::CBaseLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Copies the picture's pixels as they are, without blending them into the background.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPixmap picture = pixmap();
    painter.drawPixmap(0, 0, picture);
    const SCompareSplit& s = *m_pSplit;
    if (s.IsEmpty())
        return;
    const Helper::CClampedRect& r = s.m_ImageRect;
    painter.save();
    // The smoothed edges of the line need blending; plain copying would write their partial alpha
    // into the widget.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(r.GetRect());
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QLine line = s.SplitLine();
    // A stroke of 3 pixels with one of 1 pixel on top gives a line with an outline that shows on
    // light and dark pictures. Under the pointer both move on to the next overlay colour.
    QPen wide(CompareOverlay(s.m_bHover ? 1 : 0), 3, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(wide);
    painter.drawLine(line);
    QPen thin(CompareOverlay(s.m_bHover ? 2 : 1), 1, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(thin);
    painter.drawLine(line);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(CompareOverlay(0), 1));
    // drawRect paints its right and bottom edge one pixel beyond the QRect. The inner frame thus
    // runs from left + 1 to right - 1, and the outer one below from left to right.
    painter.drawRect(QRect(QPoint(r.Left() + 1, r.Top() + 1), QPoint(r.Right() - 2, r.Bottom() - 2)));
    painter.setPen(QPen(CompareOverlay(1), 1));
    painter.drawRect(QRect(QPoint(r.Left(), r.Top()), QPoint(r.Right() - 1, r.Bottom() - 1)));
    painter.restore();
}

// ---- Luminance bar -----------------------------------------------------------------------

CLuminanceLabel::CLuminanceLabel(QWidget* parent)
    : GUI::CBaseLabel(parent)
{
    // The loop variable is a reference to the array element, so the new handle is stored in the
    // array itself.
    for (SLuminanceHandle*& h : m_pHandles) {
        h = new SLuminanceHandle;
        h->m_pOwner = this;
    }
    // Needs the handles created above.
    Reset();
}

CLuminanceLabel::~CLuminanceLabel()
{
    for (SLuminanceHandle* h : m_pHandles)
        delete h;
}

bool CLuminanceLabel::HasPicture() const
{
    return !pixmap().isNull();
}

// Handle 0 is the low threshold and handle 1 the high one, an order that the other methods rely
// on. No signal is sent, so the caller has to refresh the views.
void CLuminanceLabel::Reset()
{
    m_pHandles[0]->m_fValue.Set(c_fDefaultLow);
    m_pHandles[1]->m_fValue.Set(c_fDefaultHigh);
    for (SLuminanceHandle* h : m_pHandles) {
        h->m_bHover = false;
        h->m_bDragging = false;
        h->m_iDragOffset = 0;
    }
}

void CLuminanceLabel::SetThreshold(int iIndex, float fValue)
{
    const float v = std::clamp(fValue, 0.0f, 1.0f);
    if (iIndex == 0) {
        m_pHandles[0]->m_fValue.Set(v);
        m_pHandles[1]->m_fValue.Set(std::min(1.0f, std::max(m_pHandles[1]->m_fValue.Get(), v + 0.05f)));
    } else if (iIndex == 1) {
        m_pHandles[1]->m_fValue.Set(v);
        m_pHandles[0]->m_fValue.Set(std::max(0.0f, std::min(m_pHandles[0]->m_fValue.Get(), v - 0.05f)));
    }
}

// Maps a threshold to a column of the widget, with 4 pixels left at each side. In a width of 208,
// 0.5 gives 104, and 1.0 gives 204, which is limited to 203. The limits keep the handle's
// triangles, 4 pixels to either side, within the widget.
int CLuminanceLabel::HandleX(float value) const
{
    const int w = width();
    const int x = Helper::Round(float(w - 8) * value + 4.0f);
    return std::max(4, std::min(x, w - 5));
}

void CLuminanceLabel::UpdateImage(int iLuminanceMode)
{
    // Leaves 4 pixels at the left and right, 8 above and 7 below for frame and handles. paintEvent
    // uses the same measures, so they must be changed together.
    const int bw = width() - 8, bh = height() - 15;
    // a bar narrower than 9 or lower than 16 px has no area
    if (bw <= 0 || bh <= 0)
        return;
    m_Buffer.tCreate(unsigned(bw) * unsigned(bh), Helper::eCP_ON_CREATE);
    unsigned int* buffer = m_Buffer.GetRawData();
    // If rendering fails, the bar shown so far stays.
    if (buffer == nullptr || !MP_UI_RenderLuminanceSelectBar(bw, bh, buffer, Low(), High(), iLuminanceMode, 2))
        return;
    const QImage picture(reinterpret_cast<const uchar*>(buffer), bw, bh, 4 * bw, QImage::Format_ARGB32);
    setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
}

// A handle counts as touched within 8 pixels of its column, so two handles close together can both
// be touched. With a button held, the state stays as it was at the press.
void CLuminanceLabel::UpdateHover(int x, Qt::MouseButtons buttons)
{
    if (buttons != Qt::NoButton)
        return;
    for (SLuminanceHandle* h : m_pHandles)
        if (!h->m_bDragging)
            h->m_bHover = std::abs(x - HandleX(h->m_fValue)) <= 8;
}

void CLuminanceLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        const int px = event->position().toPoint().x();
        const int w = width();
        int dragged = -1;
        // Stops at the first handle being dragged. If both were grabbed because they lay close
        // together, the low one moves and pushes the high one along through SetThreshold.
        for (int i = 0; i < 2 && dragged < 0; ++i)
            if (m_pHandles[i]->m_bDragging)
                dragged = i;
        if (dragged >= 0) {
            const int x = std::max(4, std::min(px + m_pHandles[dragged]->m_iDragOffset, w - 5));
            // Reverses HandleX: in a width of 208 column 104 gives 100 / 200 = 0.5. The width test
            // avoids a division by 0.
            float value = w > 8 ? float(x - 4) / float(w - 8) : 0.0f;
            // Each handle stops 0.05 short of the far end, which leaves SetThreshold room to keep
            // the gap.
            value = dragged == 0 ? std::clamp(value, 0.0f, 0.95f) : std::clamp(value, 0.05f, 1.0f);
            SetThreshold(dragged, value);
        } else {
            UpdateHover(px, event->buttons());
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CLuminanceLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        if (event->button() == Qt::LeftButton) {
            const int px = event->position().toPoint().x();
            // Grabs what the pointer already touches; a press elsewhere on the bar leaves the
            // thresholds alone.
            for (SLuminanceHandle* h : m_pHandles)
                if (h->m_bHover) {
                    h->m_bDragging = true;
                    // Keeps the handle from jumping to the pointer: a handle at 104 pressed at 107
                    // stores -3, and a move to 117 puts it at 114.
                    h->m_iDragOffset = HandleX(h->m_fValue) - px;
                }
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CLuminanceLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        if (event->button() == Qt::LeftButton) {
            for (SLuminanceHandle* h : m_pHandles) {
                h->m_bDragging = false;
                h->m_iDragOffset = 0;
            }
            // In a release event buttons() no longer contains the released button, so the hover
            // test runs unless another one is still held.
            UpdateHover(event->position().toPoint().x(), event->buttons());
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

// Puts the touched threshold back to its default. When both are touched the low one wins.
// SetThreshold may push the other handle to keep the gap.
void CLuminanceLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        for (int i = 0; i < 2; ++i)
            if (m_pHandles[i]->m_bHover) {
                SetThreshold(i, i == 0 ? c_fDefaultLow : c_fDefaultHigh);
                emit SigUpdate();
                break;
            }
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

// Ends highlight and drag as soon as the pointer is gone; the thresholds keep their last values.
void CLuminanceLabel::leaveEvent(QEvent* event)
{
    if (HasPicture()) {
        for (SLuminanceHandle* h : m_pHandles) {
            h->m_bHover = false;
            h->m_bDragging = false;
            h->m_iDragOffset = 0;
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// Draws the rendered bar, then the marks for the default thresholds, the frame and last the
// handles, so the handles lie on top. A disabled bar shows neither marks nor handles.
void CLuminanceLabel::paintEvent(QPaintEvent* event)
{
    if (!HasPicture()) {
        GUI::CBaseLabel::paintEvent(event);
        return;
    }
    const int w = width(), h = height();
    const int bw = w - 8, bh = h - 15;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Drawn into a rectangle of the current size, so a pixmap rendered for an earlier width is
    // stretched until the next UpdateImage.
    painter.drawPixmap(QRect(4, 8, bw, bh), pixmap());
    const bool enabled = isEnabled();
    if (enabled) {
        painter.setPen(QPen(QColor(192, 0, 255), 1));
        const int xl = HandleX(c_fDefaultLow), xh = HandleX(c_fDefaultHigh);
        painter.drawLine(xl, 8, xl, 8 + bh - 1);
        painter.setPen(QPen(QColor(255, 192, 0), 1));
        painter.drawLine(xh, 8, xh, 8 + bh - 1);
    }
    QColor frame = CompareOverlay(1);
    if (!enabled)
        frame = frame.darker(255);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(Qt::NoBrush);
    // Runs one pixel outside the bar, which covers columns 4 to w - 5 and rows 8 to h - 8.
    painter.drawRect(3, 7, bw + 1, bh + 1);
    if (!enabled)
        return;
    for (const SLuminanceHandle* handle : m_pHandles) {
        const int x = HandleX(handle->m_fValue);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(handle->m_bHover ? QColor(255, 0, 0) : QColor(192, 0, 0), 1));
        painter.drawLine(x, 9, x, h - 8);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(CompareOverlay(handle->m_bHover ? 1 : 0), 1));
        painter.setBrush(CompareOverlay(handle->m_bHover ? 2 : 1));
        // The tips meet the ends of the handle's line, and the bases lie on the upper and lower
        // border of the widget, where the bar leaves room for them.
        const QPoint top[3] = { { x, 7 }, { x - 4, 0 }, { x + 4, 0 } };
        const QPoint bottom[3] = { { x, h - 8 }, { x - 4, h - 1 }, { x + 4, h - 1 } };
        painter.drawPolygon(top, 3, Qt::OddEvenFill);
        painter.drawPolygon(bottom, 3, Qt::OddEvenFill);
    }
}

// ---- Dock --------------------------------------------------------------------------------

namespace {

// The macro marks the texts for translation without translating them; tr looks them up when the
// dock is built. The order matches the button ids and the modes in OnOrientationChanged.
const char* const c_aCompareOrientationTips[4] = {
    QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Vertikal"),
    QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Horizontal"),
    QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal1"),
    QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal2"),
};
// Theme icon names in the same order as the tips; SetOrientationIcons adds a suffix when the sides
// are swapped.
const char* const c_aCompareIcons[4] = { "CompareVertikal", "CompareHorizontal", "CompareDiagonal1",
                                         "CompareDiagonal2" };

// Creates the square buttons of both rows unchecked, before their signals are connected, so
// building the dock triggers no update through them.
GUI::CPushButton* MakeCompareButton(QWidget* parent, int side, bool checkable)
{
    auto* b = new GUI::CPushButton(parent);
    b->setFixedSize(side, side);
    b->setCheckable(checkable);
    b->setChecked(false);
    return b;
}

} // namespace

int CCompareDockWidget::DefaultSide()
{
    return GUI::ScreenBaseSize() + 282;
}

// Builds three rows: orientation and flip buttons, the picture, and the luminance controls. Both
// labels report through the same OnUpdate slot.
CCompareDockWidget::CCompareDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
    , m_strTitle(tr("Compare Window"))
{
    setWindowTitle(m_strTitle);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(DefaultSide(), DefaultSide());

    const int side = GUI::ScaleToScreen(26, 1.0f);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);

    auto* top = new QHBoxLayout;
    top->addStretch();
    m_pOrientationGroup = new QButtonGroup(this);
    m_pOrientationGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        m_pOrientationButtons[i] = MakeCompareButton(content, side, true);
        m_pOrientationButtons[i]->setToolTip(GUI::RichToolTip(tr(c_aCompareOrientationTips[i])));
        // The index doubles as the id that OnOrientationChanged receives.
        m_pOrientationGroup->addButton(m_pOrientationButtons[i], i);
        top->addWidget(m_pOrientationButtons[i], 0, Qt::AlignHCenter);
    }
    // idPressed follows the user's press and not setChecked. Pressing the orientation already
    // chosen therefore works too and puts the split back to the middle.
    connect(m_pOrientationGroup, &QButtonGroup::idPressed, this, &CCompareDockWidget::OnOrientationChanged);
    top->addSpacing(10);
    m_pFlipButton = MakeCompareButton(content, side, true);
    m_pFlipButton->setIcon(QIcon::fromTheme(QStringLiteral("CompareBufferFlip")));
    m_pFlipButton->setToolTip(GUI::RichToolTip(tr("tooltip Compare Window Buffer Flip")));
    connect(m_pFlipButton, &QPushButton::toggled, this, &CCompareDockWidget::OnFlipSide);
    top->addWidget(m_pFlipButton, 0, Qt::AlignHCenter);
    top->addStretch();
    layout->addLayout(top);

    m_pCompareLabel = new CCompareLabel(content);
    // Without tracking, Qt sends move events only while a button is held, and the line would not
    // light up under the pointer.
    m_pCompareLabel->setMouseTracking(true);
    m_pCompareLabel->setMinimumSize(100, 100);
    // The label's own size hint follows its pixmap. Ignoring it lets the layout decide the size,
    // so the rendered picture cannot in turn push the dock larger.
    m_pCompareLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(m_pCompareLabel, &CCompareLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    layout->addWidget(m_pCompareLabel, 0);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_pLuminanceButton = MakeCompareButton(content, side, true);
    m_pLuminanceButton->setIcon(QIcon::fromTheme(QStringLiteral("CompareLuminanceSelectOnOff")));
    m_pLuminanceButton->setToolTip(GUI::RichToolTip(tr("tooltip Compare Window Luminance Toggle")));
    connect(m_pLuminanceButton, &QPushButton::toggled, this, &CCompareDockWidget::OnLuminanceEnable);
    bottom->addWidget(m_pLuminanceButton, 0, Qt::AlignRight);
    m_pLuminanceModeButton = MakeCompareButton(content, side, false);
    m_pLuminanceModeButton->setToolTip(GUI::RichToolTip(tr("tooltip Compare Window Luminance Mode")));
    connect(m_pLuminanceModeButton, &QPushButton::pressed, this, &CCompareDockWidget::OnLuminanceMode);
    bottom->addWidget(m_pLuminanceModeButton, 0, Qt::AlignRight);
    m_pLuminanceLabel = new CLuminanceLabel(content);
    m_pLuminanceLabel->setFixedHeight(side - 1);
    m_pLuminanceLabel->setMinimumWidth(side);
    m_pLuminanceLabel->setMaximumWidth(20 * side);
    m_pLuminanceLabel->setMouseTracking(true);
    m_pLuminanceLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pLuminanceLabel->setToolTip(GUI::RichToolTip(tr("tooltip Compare Window Luminance Thresholds")));
    connect(m_pLuminanceLabel, &CLuminanceLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    bottom->addWidget(m_pLuminanceLabel, 1, Qt::AlignBottom);
    bottom->addStretch();
    layout->addLayout(bottom);

    setWidget(content);
    // Comes last because it reaches into all the buttons and labels created above.
    Reset();
}

// Qt deletes the child widgets together with the dock.
CCompareDockWidget::~CCompareDockWidget() = default;

// Does no work for a hidden dock and says so by returning false; showEvent renders the current
// state when it appears.
bool CCompareDockWidget::Refresh()
{
    if (!isVisible())
        return false;
    UpdateViews();
    return true;
}

// While locked, UpdateViews returns at once, so several changes can be made at the cost of one
// rendering. Unlocking draws when bUpdate is set and the dock is visible. Setting the same state
// again has no effect; calls do not count up.
void CCompareDockWidget::SetUpdateLocked(bool bLocked, bool bUpdate)
{
    if (bLocked == m_bUpdateLocked)
        return;
    m_bUpdateLocked = bLocked;
    if (!bLocked && bUpdate && isVisible())
        UpdateViews();
    std::cout << "CCompareDockWidget::SetUpdateLocked(): " << (bLocked ? 1 : 0) << std::endl;
}

// Restores the starting state and also lifts an update lock. It does not end with a rendering of
// its own.
void CCompareDockWidget::Reset()
{
    m_pCompareLabel->m_pSplit->Clear();
    m_pLuminanceLabel->Reset();
    m_pOrientationButtons[0]->setChecked(true);
    // Clear has set the mode to NONE and the position to 0, so both are chosen after it. They are
    // set by hand because setChecked on the button does not emit idPressed.
    m_pCompareLabel->m_pSplit->m_eMode = eCS_VERTICAL;
    m_pCompareLabel->m_pSplit->m_fPosition.Set(0.5f);
    // If the button was down, this emits toggled and runs OnFlipSide at once, with an update; the
    // luminance button does likewise. The flags below are set regardless, for the case where no
    // signal comes.
    m_pFlipButton->setChecked(false);
    m_pLuminanceButton->setChecked(false);
    m_bFlipSide = false;
    m_bLuminanceEnabled = false;
    m_bGreyEnabled = false;
    m_bUpdateLocked = false;
    m_iLuminanceMode = 0;
    SetOrientationIcons();
    m_pLuminanceModeButton->setIcon(QIcon::fromTheme(QStringLiteral("CompareLuminanceSelect1")));
}

// A docked window has a fixed square size. setFixedSize also sets the maximum, so a floating one
// must have that limit lifted before it can be enlarged. bAdjust matters for the floating case
// alone.
void CCompareDockWidget::ApplySizeRule(bool bAdjust)
{
    const int s = DefaultSide();
    if (isFloating()) {
        setMinimumSize(s, s);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (bAdjust)
            adjustSize();
    } else {
        setFixedSize(s, s);
    }
}

void CCompareDockWidget::ApplyDefaultSize(bool bAdjust)
{
    ApplySizeRule(bAdjust);
}

// Renders the bar and the picture with the same mode and thresholds, then enables the controls to
// match. Nearly every slot of the dock ends here.
void CCompareDockWidget::UpdateViews()
{
    if (m_bUpdateLocked)
        return;
    // The renderers take 0 for off, so the modes are passed one higher: choice 2 becomes 3 when
    // enabled.
    const int mode = m_bLuminanceEnabled ? m_iLuminanceMode + 1 : 0;
    setWindowTitle(m_strTitle);
    m_pLuminanceLabel->UpdateImage(mode);
    m_pCompareLabel->UpdateImage(mode, m_bFlipSide, m_bGreyEnabled, m_pLuminanceLabel);
    // The split rectangle is filled by a successful UpdateImage if the picture is large enough.
    // Without it there is no line to turn or flip.
    const bool picture = !m_pCompareLabel->m_pSplit->IsEmpty();
    for (GUI::CPushButton* b : m_pOrientationButtons)
        b->setEnabled(picture);
    m_pFlipButton->setEnabled(picture);
    m_pLuminanceModeButton->setEnabled(m_bLuminanceEnabled);
    m_pLuminanceLabel->setEnabled(m_bLuminanceEnabled);
    // Paints immediately instead of queueing, so the line follows the pointer during a drag.
    repaint();
}

void CCompareDockWidget::SetOrientationIcons()
{
    for (int i = 0; i < 4; ++i) {
        QString name = QString::fromLatin1(c_aCompareIcons[i]);
        // The flipped state has its own set of icons, for example CompareVertikalFlipped.
        if (m_bFlipSide)
            name += QStringLiteral("Flipped");
        m_pOrientationButtons[i]->setIcon(QIcon::fromTheme(name));
    }
}

// Both labels are rendered again whichever of them sent the signal, because the thresholds of the
// bar also shape the picture.
void CCompareDockWidget::OnUpdate()
{
    UpdateViews();
}

void CCompareDockWidget::OnOrientationChanged(int iOrientationId)
{
    static const ECompareSplit c_Modes[4] = { eCS_VERTICAL, eCS_HORIZONTAL, eCS_DIAGONAL1, eCS_DIAGONAL2 };
    if (iOrientationId >= 0 && iOrientationId < 4) {
        // The old position is not carried over: the same value means another place for another
        // direction, so the new line starts in the middle.
        m_pCompareLabel->m_pSplit->m_eMode = c_Modes[iOrientationId];
        m_pCompareLabel->m_pSplit->m_fPosition.Set(0.5f);
    }
    UpdateViews();
}

void CCompareDockWidget::OnFlipSide(bool bChecked)
{
    m_bFlipSide = bChecked;
    // Changes the icons before the update, so buttons and picture switch sides in the same
    // repaint.
    SetOrientationIcons();
    UpdateViews();
}

void CCompareDockWidget::OnGreyEnable(bool bChecked)
{
    m_bGreyEnabled = bChecked;
    UpdateViews();
}

void CCompareDockWidget::OnLuminanceEnable(bool bChecked)
{
    // The chosen mode is kept while the selection is off and applies again when it is switched on.
    m_bLuminanceEnabled = bChecked;
    UpdateViews();
}

void CCompareDockWidget::OnLuminanceMode()
{
    // Steps through 0, 1, 2 and back to 0. The icon names count from 1, hence the + 1 below.
    m_iLuminanceMode = (m_iLuminanceMode + 1) % 3;
    m_pLuminanceModeButton->setIcon(
        QIcon::fromTheme(QStringLiteral("CompareLuminanceSelect%1").arg(m_iLuminanceMode + 1)));
    UpdateViews();
}

void CCompareDockWidget::showEvent(QShowEvent* event)
{
    // The dock may have been docked or floated since it was last shown. Passing false keeps the
    // size the user gave a floating window.
    ApplySizeRule(false);
    UpdateViews();
    QDockWidget::showEvent(event);
}

void CCompareDockWidget::resizeEvent(QResizeEvent* event)
{
    // The picture is rendered in the label's own pixel size, so a new size needs a new rendering
    // and a new split rectangle.
    UpdateViews();
    QDockWidget::resizeEvent(event);
}

// Receivers of SigClosed run before the base class handles the event, so they still see the dock
// as it was.
void CCompareDockWidget::closeEvent(QCloseEvent* event)
{
    emit SigClosed();
    QDockWidget::closeEvent(event);
}
