// The measuring module's elements, image view and overview.

#include "gui/windows/measure_module.h"

#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "foundation/file_helpers.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace MeasureModule {

namespace {

// One wheel notch in and one out nearly cancel, because kZoomOut is 1 / 1.1. kZoomIn is also the
// logarithm base that GetZoomRel() and SetZoomRel() share, so changing one of the pair means
// changing both.
constexpr float kZoomIn = 1.1f;
constexpr float kZoomOut = 0.9090909f;
// In widget pixels, independent of the zoom. It sets both the drawn size of the handles and the
// distance within which a press hits a handle or a line.
constexpr float kHandleRadius = 6.0f;

} // namespace

// ---- elements ------------------------------------------------------------------------------

CPoint::CPoint() : QWidget(nullptr) {}
// QWidget cannot be copied, so a copy starts with a fresh parentless widget base and takes over
// just the selection flag and the relative position. This is what lets elements live by value in a
// list.
CPoint::CPoint(const CPoint& other) : QWidget(nullptr), m_bSelected(other.m_bSelected), m_PntPosRel(other.m_PntPosRel) {}
CPoint& CPoint::operator=(const CPoint& other)
{
    m_bSelected = other.m_bSelected;
    m_PntPosRel = other.m_PntPosRel;
    return *this;
}
CPoint::~CPoint() = default;

CLine::CLine() : QWidget(nullptr) {}
// As with the point, the widget base starts fresh. The two end points are members, so they are
// constructed by default first and then assigned.
CLine::CLine(const CLine& other) : QWidget(nullptr), m_bSelected(other.m_bSelected)
{
    m_Points[0] = other.m_Points[0];
    m_Points[1] = other.m_Points[1];
}
CLine& CLine::operator=(const CLine& other)
{
    m_bSelected = other.m_bSelected;
    m_Points[0] = other.m_Points[0];
    m_Points[1] = other.m_Points[1];
    return *this;
}
CLine::~CLine() = default;

// Measured between relative positions, so the result does not change with zoom or window size, and
// it is not a length in picture pixels.
float CLine::Length() const
{
    return Helper::Distance(m_Points[0].m_PntPosRel, m_Points[1].m_PntPosRel);
}

CElement::CElement() = default;
// The CLine part brings the selection and both end points. The image pointer is copied as it is,
// so a copy refers to the same view as its source.
CElement::CElement(const CElement& other) : CLine(other), m_pImage(other.m_pImage), m_iKind(other.m_iKind) {}
CElement& CElement::operator=(const CElement& other)
{
    CLine::operator=(other);
    m_pImage = other.m_pImage;
    m_iKind = other.m_iKind;
    return *this;
}
CElement::~CElement() = default;

bool CElement::IsSelected() const
{
    // A press on a handle marks just that point and a press on the line marks just the line, so
    // all three flags have to be asked.
    return m_bSelected || m_Points[0].m_bSelected || m_Points[1].m_bSelected;
}

// ---- image view ----------------------------------------------------------------------------

CImage::CImage(CMeasureModule* pModule, QWidget* parent) : GUI::CBaseLabel(parent), m_pModule(pModule)
{
    setObjectName(QStringLiteral("MeasureImage"));
    // Moves then arrive with no button held as well, which is why mouseMoveEvent() tests the
    // buttons itself.
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // Owned by this widget through Qt's parent link, so the destructor has nothing to delete.
    m_pInfoLabel = new QLabel(this);
    m_pInfoLabel->hide();
}

CImage::~CImage() = default;

// Index into the per-picture arrays for centre, zoom and zoom area: 1 while the reference picture
// is shown, else 0. Each picture so keeps its own zoom when the user switches. Without a module or
// its top controls the answer is 0.
int CImage::Mode() const
{
    return m_pModule && m_pModule->m_pTopControls && m_pModule->m_pTopControls->m_bShowReferenceImage ? 1 : 0;
}

// Bit 1 of the flags asks for a reload of the picture, bit 2 for an immediate repaint. The zoom is
// applied again in both cases, since the mode or the picture size may have changed.
void CImage::Update(unsigned int uiUpdateFlags)
{
    GUI::LogLine(QStringLiteral("MeasureModule::CImage::Update()"));
    // The && keeps UpdateImage() from running unless the reload bit is set. A reload that finds no
    // valid source counts as not reloaded.
    const bool bReloaded = (uiUpdateFlags & 1u) != 0 && UpdateImage();
    const int mode = Mode();
    // Has to follow the reload: the zoom limits depend on the size of m_Image, so the stored
    // values are clamped again against the new picture.
    SetZoomParamRel(m_PntCenterRel[mode], m_fZoom[mode]);
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_pInfoLabel->hide();
    // SetZoomParamRel() has already scheduled an update(); repaint() draws at once instead of
    // waiting for the event loop.
    if (bReloaded || (uiUpdateFlags & 2u) != 0)
        repaint();
    emit SigMouseColor(true, QColor(0, 0, 0, 255));
}

// Without a main window this yields a null pointer with a size of 0 x 0, so callers test IsValid()
// before they read pixels.
Helper::SImageDataRef CImage::GetSourceImage()
{
    if (Mode() == 1)
        return GetReferenceImage();
    int w = 0, h = 0;
    unsigned short* pixels = g_pMainWindow ? g_pMainWindow->getPostProcessedImage(&w, &h) : nullptr;
    return Helper::SImageDataRef(pixels, QSize(w, h));
}

bool CImage::UpdateImage()
{
    return UpdateImageFrom(GetSourceImage());
}

// Converts the 16 bit source into the display buffer and wraps that in m_Image. An invalid source
// returns false and leaves the previous picture on display.
bool CImage::UpdateImageFrom(const Helper::SImageDataRef& source)
{
    if (!source.IsValid())
        return false;
    const QSize size = source.m_Size;
    // m_Image points into m_DisplayBuffer without owning the pixels, so it is dropped before the
    // buffer is created anew. Otherwise it would refer to memory that may already be released.
    m_Image = QImage();
    m_DisplayBuffer.Create(size, Helper::eCP_ON_CREATE);
    MP_MT_ConvertRGB48ToARGB32(size.width(), size.height(), source.m_pData, m_DisplayBuffer.HandleClearPolicy());
    // This QImage constructor copies nothing: the buffer must outlive the image. The rows lie
    // without padding, hence 4 * width bytes per line.
    m_Image = QImage(reinterpret_cast<uchar*>(m_DisplayBuffer.GetRawData()), size.width(), size.height(),
                     4 * size.width(), QImage::Format_ARGB32);
    CalcGeometry();
    return true;
}

// Zoom 1 means the picture is fitted into the view. The limit is where one picture pixel covers
// MaxPixelZoom() widget pixels; the larger axis value belongs to the side that limits the fit. The
// result is 0 without a picture or view area.
float CImage::GetMaxZoom() const
{
    const QRectF r = GetImageRectF();
    if (r.width() <= 0.0 || r.height() <= 0.0 || m_Image.isNull())
        return 0.0f;
    const float m = GUI::MaxPixelZoom();
    const float zx = m * float(m_Image.width()) / float(r.width());
    const float zy = m * float(m_Image.height()) / float(r.height());
    return std::max({zx, zy, GUI::MinZoom()});
}

// The zoom at which a picture pixel covers one widget pixel when fFactor is 1. A 4000 x 3000
// picture in a 1000 x 800 view gives 4 and 3.75, so 4: fitted to 1000 x 750, it grows to 4000 x
// 3000. Pictures smaller than the view stay at 1, the fitted size.
float CImage::GetZoom1To1(float fFactor) const
{
    const QRectF r = GetImageRectF();
    if (r.width() <= 0.0 || r.height() <= 0.0 || m_Image.isNull())
        return 1.0f;
    const float zx = float(m_Image.width()) / float(r.width()) * fFactor;
    const float zy = float(m_Image.height()) / float(r.height()) * fFactor;
    return std::max({zx, zy, 1.0f});
}

// Widget pixels per picture pixel, averaged over both axes to even out rounding. A 4000 x 3000
// picture shown at 2000 x 1500 gives 0.5.
float CImage::GetDisplayScale(const QSizeF& size) const
{
    if (size.width() <= 0.0 || size.height() <= 0.0 || m_Image.isNull())
        return 1.0f;
    return float((size.width() / m_Image.width() + size.height() / m_Image.height()) / 2.0);
}

// Position of the zoom on a logarithmic 0 to 1 scale, so equal steps on it are equal zoom factors.
// With a maximum of 6.73, which is 1.1 to the power 20, a zoom of 2.59, the power 10, gives 0.5.
float CImage::GetZoomRel() const
{
    const float p = Helper::LogBase(kZoomIn, GetMaxZoom());
    // Written as a negation so that NaN ends here too. A maximum zoom of 1 or less leaves no range
    // to divide by.
    if (!(p > 0.0f))
        return 0.0f;
    return std::clamp(Helper::LogBase(kZoomIn, GetZoom()) / p, 0.0f, 1.0f);
}

void CImage::SetZoomRel(float t)
{
    const float p = Helper::LogBase(kZoomIn, GetMaxZoom());
    // The inverse of GetZoomRel(). The upper bound is raised to at least 0 because std::clamp
    // needs ordered bounds, and p is negative when the maximum zoom is below 1.
    const float q = std::clamp(p * t, 0.0f, std::max(p, 0.0f));
    SetZoomParamRel(GetZoomCenter(), std::pow(kZoomIn, q));
    emit SigUpdate(0);
}

// The zoom slots and Update() all end here. It stores centre and zoom for the current mode, has
// CalcGeometry() correct the centre, and then announces the visible area.
void CImage::SetZoomParamRel(QPointF fPntCenterRel, float fZoom)
{
    GUI::LogLine(QStringLiteral("MeasureModule::CImage::SetZoomParamRel()"));
    const int mode = Mode();
    m_PntCenterRel[mode] = fPntCenterRel;
    const float maxZoom = GetMaxZoom();
    // GetMaxZoom() is 0 without a picture and can then lie below MinZoom(). The bounds are sorted
    // because std::clamp is undefined when the lower one is larger.
    const float lo = std::min(GUI::MinZoom(), maxZoom);
    const float hi = std::max(GUI::MinZoom(), maxZoom);
    // std::clamp lets NaN through, and the zoom steps multiply the stored value, so a NaN kept
    // here would never go away again.
    m_fZoom[mode] = std::isnan(fZoom) ? lo : std::clamp(fZoom, lo, hi);
    CalcGeometry();
    // Comes after CalcGeometry(), which clears and refills the rectangle sent here.
    emit SigSetZoomArea(m_RectZoomAreaRel[mode]);
    update();
}

// Derives the display rectangle, the visible area and the grid spacing from view size, picture
// size, zoom and centre. It must run again after a change to one of these. Without a picture the
// rectangles stay empty, which the painting and coordinate methods take as nothing shown.
void CImage::CalcGeometry()
{
    const int mode = Mode();
    m_fDisplayScale = 1.0f;
    m_fFitScale = 1.0f;
    m_PntOffset = QPointF(0.0, 0.0);
    m_PntFitRatio = QPointF(1.0, 1.0);
    m_RectDisplay = QRectF(0.0, 0.0, 0.0, 0.0);
    // Both modes are cleared but just the current one is filled below, so the other mode's area is
    // empty until it is shown again.
    m_RectZoomAreaRel[0] = m_RectZoomAreaRel[1] = QRectF(0.0, 0.0, 0.0, 0.0);

    const QRectF r = GetImageRectF();
    const float z = m_fZoom[mode];
    if (z > 0.0f && r.width() > 0.0 && r.height() > 0.0 && !m_Image.isNull()) {
        const QSizeF fit = Helper::ScaleToAspectF(r.size(), QSizeF(m_Image.size()), 0);
        const float fw = float(fit.width()), fh = float(fit.height());
        if (fw > 0.0f && fh > 0.0f) {
            m_PntFitRatio = QPointF(r.width() / fw, r.height() / fh);
            const float zw = fw * z, zh = fh * z;
            const float rw = float(r.width()), rh = float(r.height());
            // the centre's range per axis: fixed in the middle unless the zoomed picture is larger than the view
            auto range = [](float view, float zoomed, float* t1, float* t2) {
                // With a view of 1000 and a zoomed width of 4000 the centre may run from 500 /
                // 4000 = 0.125 to 3500 / 4000 = 0.875. At either end the picture's edge meets the
                // edge of the view.
                if (zoomed > view) {
                    *t1 = std::clamp((view / 2.0f) / zoomed, 0.0f, 1.0f);
                    *t2 = std::clamp((zoomed - view / 2.0f) / zoomed, 0.0f, 1.0f);
                } else {
                    *t1 = *t2 = 0.5f;
                }
            };
            float x1 = 0.5f, x2 = 0.5f, y1 = 0.5f, y2 = 0.5f;
            range(rw, zw, &x1, &x2);
            range(rh, zh, &y1, &y2);
            // std::clamp would not repair a NaN centre, so it is replaced by the middle before the
            // limits are applied.
            QPointF c = m_PntCenterRel[mode];
            if (std::isnan(c.x()) || std::isnan(c.y()))
                c = QPointF(0.5, 0.5);
            c = Helper::ClampPointF(c, QPointF(x1, y1), QPointF(x2, y2));
            // The corrected centre is written back, so the next zoom step starts from what is
            // really visible and not from a position outside the limits.
            m_PntCenterRel[mode] = c;
            // Amounts to view / 2 - zoomed * centre. For 1000, 4000 and 0.5, lo is -3500 and hi is
            // 500, which gives -1500: the picture starts 1500 pixels left of the view. For a
            // zoomed width of 500 the result is 250, so the picture sits in the middle.
            auto offset = [](float view, float zoomed, float centre) {
                const float lo = (view - zoomed) - view / 2.0f;
                const float hi = view / 2.0f;
                return std::clamp(lo + (hi - lo) * (1.0f - centre), lo, hi);
            };
            const float ox = offset(rw, zw, float(c.x()));
            const float oy = offset(rh, zh, float(c.y()));
            m_PntOffset = QPointF(ox, oy);
            m_RectDisplay = QRectF(r.x() + ox, r.y() + oy, zw, zh);
            if (zw > 0.0f && zh > 0.0f) {
                // The visible part of the picture as start and length in 0 to 1. An offset of
                // -1500 with a view of 1000 and a width of 4000 gives 0.375 and 0.25. A positive
                // offset means margins on both sides, so the whole picture is visible: (1000 - 2 *
                // 250) / 500 = 1.
                auto area = [](float view, float zoomed, float off, float* start, float* length) {
                    if (off >= 0.0f) {
                        *start = 0.0f;
                        *length = (view - 2.0f * off) / zoomed;
                    } else {
                        *start = -off / zoomed;
                        *length = view / zoomed;
                    }
                };
                float sx = 0.0f, lx = 0.0f, sy = 0.0f, ly = 0.0f;
                area(rw, zw, ox, &sx, &lx);
                area(rh, zh, oy, &sy, &ly);
                m_RectZoomAreaRel[mode] = QRectF(sx, sy, lx, ly);
                m_fDisplayScale = GetDisplayScale(QSizeF(zw, zh));
                m_fFitScale = GetDisplayScale(QSizeF(fw, fh));
            }
        }
    }

    // grid spacing
    const float sizeRel = m_pModule && m_pModule->m_pRadarControls ? m_pModule->m_pRadarControls->m_fGridSizeRel : 0.0f;
    // A control value of 0 or less gives 0.5 and 1 gives 1. Squaring it below makes t run from
    // 0.25 to 1, so the spacing grows slowly at first.
    const float g = std::clamp(0.5f + 0.5f * sizeRel, 0.5f, 1.0f);
    const float t = g * g;
    const QRectF contents = GetContentsRectF();
    const int m = int(std::min(contents.width(), contents.height()));
    // The finest and the coarsest spacing follow the shorter side of the view, never below 3. For
    // 600 pixels they are 10 and 120, and a control value of 0 picks about 37.
    const int a = std::max(3, m / 60);
    const int b = std::max(3, m / 5);
    // Multiplied by the display scale, so the grid widens with the picture when zooming in.
    m_fGridSpacing = float(Helper::LerpInt(a, b, t)) * m_fDisplayScale;
    m_PntGridSpacingRel = ToRelativePos(QPointF(m_fGridSpacing, m_fGridSpacing));
}

// Widget position to picture position, where 0 to 1 spans the picture. Points beside the picture
// give values outside that range, so callers clamp. The answer is (-1, -1) when nothing is
// displayed.
QPointF CImage::GetRelativePos(QPointF fPnt) const
{
    const QRectF contents = GetContentsRectF();
    if (m_RectDisplay.width() <= 0.0 || m_RectDisplay.height() <= 0.0 || contents.width() <= 0.0 ||
        contents.height() <= 0.0)
        return QPointF(-1.0, -1.0);
    const QPointF rel = ToRelativePos(fPnt);
    return QPointF((rel.x() * contents.width() - m_RectDisplay.left()) / m_RectDisplay.width(),
                   (rel.y() * contents.height() - m_RectDisplay.top()) / m_RectDisplay.height());
}

bool CImage::IsOnImage(QPointF fPnt) const
{
    // When zoomed in, the display rectangle reaches beyond the widget, so the point must lie in
    // the visible contents as well.
    const QPoint p = fPnt.toPoint();
    return GetContentsRectF().toRect().contains(p) && m_RectDisplay.contains(QPointF(p));
}

// The way back from picture positions to widget positions. Elements are stored relative to the
// picture and pass through here for drawing and picking, so they follow zoom and pan.
QPointF CImage::ToWidget(const QPointF& fPntRel) const
{
    return QPointF(m_RectDisplay.left() + fPntRel.x() * m_RectDisplay.width(),
                   m_RectDisplay.top() + fPntRel.y() * m_RectDisplay.height());
}

void CImage::AddElement()
{
    CElement element;
    element.m_pImage = this;
    // Kind 1 is the one that painting and picking handle; elements of another kind are skipped
    // there.
    element.m_iKind = 1;
    element.m_Points[0].m_PntPosRel = QPointF(0.5 - 0.25, 0.5 - 0.25);
    element.m_Points[1].m_PntPosRel = QPointF(0.5 + 0.25, 0.5 + 0.25);
    m_Elements.append(element);
}

// Hands out a copy, so changes to it do not reach the list. With nothing selected it returns a
// default element, whose image pointer is not set by this method.
CElement CImage::GetSelectedElement() const
{
    for (const CElement& element : m_Elements)
        if (element.IsSelected())
            return element;
    return CElement();
}

// ---- zoom slots ----

void CImage::OnSetZoomCenter(QPointF fPntCenterRel)
{
    if (!isVisible())
        return;
    // Keeps the zoom and moves the centre. No SigUpdate follows, unlike in the wheel and button
    // slots.
    SetZoomParamRel(fPntCenterRel, GetZoom());
}

void CImage::OnDoubleClick(QPointF rfPntPos)
{
    if (!isVisible() || !IsOnImage(rfPntPos))
        return;
    // Toggles between the fitted picture and 1:1 around the clicked spot. The comparison is fuzzy
    // because a zoom reached by repeated factors of 1.1 seldom returns to exactly 1.
    if (Helper::FuzzyEqual(GetZoom(), 1.0f))
        SetZoomParamRel(GetRelativePos(rfPntPos), GetZoom1To1(1.0f));
    else
        SetZoomParamRel(GetZoomCenter(), 1.0f);
}

void CImage::OnWheel(int iDelta)
{
    if (!isVisible())
        return;
    // Just the sign of the delta counts, one step per event. The limits are applied in
    // SetZoomParamRel().
    SetZoomParamRel(GetZoomCenter(), GetZoom() * (iDelta < 0 ? kZoomOut : kZoomIn));
    emit SigUpdate(0);
}

void CImage::OnZoomIn()
{
    if (!isVisible())
        return;
    SetZoomParamRel(GetZoomCenter(), GetZoom() * kZoomIn);
    emit SigUpdate(0);
}

void CImage::OnZoomOut()
{
    if (!isVisible())
        return;
    SetZoomParamRel(GetZoomCenter(), GetZoom() * kZoomOut);
    emit SigUpdate(0);
}

void CImage::OnZoom1To1()
{
    if (!isVisible())
        return;
    SetZoomParamRel(GetZoomCenter(), GetZoom1To1(1.0f));
    emit SigUpdate(0);
}

// ---- mouse and drawing ----

void CImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    OnDoubleClick(event->position());
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CImage::mousePressEvent(QMouseEvent* event)
{
    // picks the point under the pointer, else the line; everything else is deselected
    m_iDragElement = -1;
    m_iDragPoint = -1;
    const QPointF p = event->position();
    for (int i = 0; i < m_Elements.size(); ++i) {
        CElement& e = m_Elements[i];
        e.m_bSelected = false;
        for (int k = 0; k < 2; ++k) {
            e.m_Points[k].m_bSelected = false;
            // The first handle hit wins, but the loop runs on so that the flags of the remaining
            // elements are cleared too.
            if (m_iDragElement < 0 && e.m_iKind == 1 &&
                Helper::Distance(ToWidget(e.m_Points[k].m_PntPosRel), p) <= kHandleRadius) {
                e.m_Points[k].m_bSelected = true;
                m_iDragElement = i;
                m_iDragPoint = k;
            }
        }
    }
    // Lines are tried after all the handles, so a handle can still be grabbed where another
    // element's line crosses it.
    if (m_iDragElement < 0)
        for (int i = 0; i < m_Elements.size(); ++i) {
            CElement& e = m_Elements[i];
            const QPointF a = ToWidget(e.m_Points[0].m_PntPosRel), b = ToWidget(e.m_Points[1].m_PntPosRel);
            const QPointF d = b - a;
            const double len2 = QPointF::dotProduct(d, d);
            // A line whose ends coincide has no direction and would divide by zero below. Its
            // handles can still be picked.
            if (e.m_iKind != 1 || len2 <= 0.0)
                continue;
            // Nearest point on the segment by projection. For a line from (0, 0) to (100, 0) and a
            // press at (30, 4), u is 0.3 and the distance 4, so it is hit. The clamp makes presses
            // beyond an end measure to that end.
            const double u = std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0);
            if (Helper::Distance(a + d * u, p) <= kHandleRadius) {
                e.m_bSelected = true;
                // m_iDragPoint stays -1, so a press on the line selects it but mouseMoveEvent()
                // does not move it.
                m_iDragElement = i;
                break;
            }
        }
    emit SigUpdate(2);
    GUI::CBaseLabel::mousePressEvent(event);
}

void CImage::mouseMoveEvent(QMouseEvent* event)
{
    // The index is checked against the list again, because the list can change between the press
    // and this move.
    if (m_iDragElement >= 0 && m_iDragElement < m_Elements.size() && (event->buttons() & Qt::LeftButton) &&
        m_iDragPoint >= 0) {
        const QPointF rel = GetRelativePos(event->position());
        if (rel.x() >= 0.0) {
            // The clamp keeps the end point on the picture while the pointer runs past its border.
            m_Elements[m_iDragElement].m_Points[m_iDragPoint].m_PntPosRel =
                Helper::ClampPointF(rel, QPointF(0.0, 0.0), QPointF(1.0, 1.0));
            emit SigUpdate(2);
        }
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CImage::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends the drag but leaves the selection flags, so the element stays highlighted until the
    // next press.
    m_iDragPoint = -1;
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CImage::wheelEvent(QWheelEvent* event)
{
    OnWheel(event->angleDelta().y());
    // Accepted so that a parent widget does not react to the same wheel turn.
    event->accept();
}

void CImage::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(contentsRect(), palette().window());
    if (m_Image.isNull() || m_RectDisplay.width() <= 0.0 || m_RectDisplay.height() <= 0.0)
        return;
    // Just the visible part is drawn, given in picture pixels. An area of 0.375 with length 0.25
    // on a picture 4000 wide reads columns 1500 to 2500.
    const QRectF area = m_RectZoomAreaRel[Mode()];
    const QRectF source(area.x() * m_Image.width(), area.y() * m_Image.height(), area.width() * m_Image.width(),
                        area.height() * m_Image.height());
    // The matching place on the widget: the display rectangle cut to the view. Both rectangles
    // come from the same CalcGeometry() run, so the scale stays right.
    const QRectF target = m_RectDisplay.intersected(GetImageRectF());
    const int gridType = m_pModule && m_pModule->m_pRadarControls ? m_pModule->m_pRadarControls->m_iGridType : 0;
    const bool gridOnly = m_pModule && m_pModule->m_pRadarControls && m_pModule->m_pRadarControls->m_bGridOnly;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Grid only hides the picture just when a grid is chosen; otherwise the view would be blank.
    if (!(gridOnly && gridType != 0))
        painter.drawImage(target, m_Image, source);
    // Lines closer than 2 pixels would merge into a surface, and a spacing of 0 would keep the
    // loops below from ending.
    if (gridType != 0 && m_fGridSpacing >= 2.0f) {
        painter.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
        const QPointF c = target.center();
        if (gridType == 1) {
            for (double x = c.x(); x <= target.right(); x += m_fGridSpacing)
                painter.drawLine(QPointF(x, target.top()), QPointF(x, target.bottom()));
            // Starts one step before the centre because the first loop has drawn the centre line.
            // The pen is translucent, so a second pass would make that line brighter.
            for (double x = c.x() - m_fGridSpacing; x >= target.left(); x -= m_fGridSpacing)
                painter.drawLine(QPointF(x, target.top()), QPointF(x, target.bottom()));
            for (double y = c.y(); y <= target.bottom(); y += m_fGridSpacing)
                painter.drawLine(QPointF(target.left(), y), QPointF(target.right(), y));
            for (double y = c.y() - m_fGridSpacing; y >= target.top(); y -= m_fGridSpacing)
                painter.drawLine(QPointF(target.left(), y), QPointF(target.right(), y));
        } else {
            // The circles go on to half the diagonal so that they reach the corners. They
            // therefore stick out at the sides and need the clip, which is lifted again before the
            // handles are drawn.
            painter.setClipRect(target);
            const double reach = std::hypot(target.width(), target.height()) / 2.0;
            for (double radius = m_fGridSpacing; radius <= reach; radius += m_fGridSpacing)
                painter.drawEllipse(c, radius, radius);
            painter.setClipping(false);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const CElement& e : m_Elements) {
        if (e.m_iKind != 1)
            continue;
        const QPointF a = ToWidget(e.m_Points[0].m_PntPosRel), b = ToWidget(e.m_Points[1].m_PntPosRel);
        painter.setPen(QPen(e.m_bSelected ? QColor(255, 200, 0) : QColor(255, 255, 255), 2.0));
        painter.drawLine(a, b);
        for (int k = 0; k < 2; ++k) {
            painter.setBrush(e.m_Points[k].m_bSelected ? QColor(255, 200, 0) : QColor(40, 40, 40));
            painter.drawEllipse(k == 0 ? a : b, kHandleRadius, kHandleRadius);
        }
    }
}

// ---- radar ---------------------------------------------------------------------------------

CRadarImage::CRadarImage(CMeasureModule* pModule, QWidget* parent) : GUI::CBaseLabel(parent), m_pModule(pModule)
{
    setObjectName(QStringLiteral("MeasureRadar"));
    SetBorder(2.0f);
}

CRadarImage::~CRadarImage() = default;

// Takes the picture the main view is using, so the small picture switches to the reference along
// with it.
bool CRadarImage::UpdateImage()
{
    CImage* image = m_pModule ? m_pModule->Image() : nullptr;
    return image && UpdateImageFrom(image->GetSourceImage());
}

bool CRadarImage::UpdateImageFrom(const Helper::SImageDataRef& source)
{
    const QRectF contents = GetContentsRectF();
    if (!source.IsValid() || contents.width() <= 0.0 || contents.height() <= 0.0)
        return false;
    // Shrunk to the widget's size once here, so a paint does not have to scale the full picture
    // each time.
    const QSize target = Helper::ScaleToAspect(contents.size().toSize(), source.m_Size, 0);
    // a very thin picture fits to no whole pixel on one side: keep the old overview
    if (target.width() < 1 || target.height() < 1)
        return false;
    Helper::CRGB48Buffer small;
    small.Create(target, Helper::eCP_ON_CREATE);
    // As in the large view, the image lets go of the display buffer before that is created anew.
    m_Image = QImage();
    m_DisplayBuffer.Create(target, Helper::eCP_ON_CREATE);
    MP_MT_ResampleRegion(float(target.width()), float(target.height()), float(target.width()),
                         float(source.m_Size.width()), float(source.m_Size.height()), 0.0f, 0.0f,
                         float(source.m_Size.width()), float(source.m_Size.height()), source.m_pData,
                         small.HandleClearPolicy());
    MP_MT_ConvertRGB48ToARGB32(target.width(), target.height(), small.GetRawData(), m_DisplayBuffer.HandleClearPolicy());
    // The image borrows the buffer here too. RGB32 makes Qt ignore the fourth byte and draw the
    // picture opaque.
    m_Image = QImage(reinterpret_cast<uchar*>(m_DisplayBuffer.GetRawData()), target.width(), target.height(),
                     4 * target.width(), QImage::Format_RGB32);
    CalcImageRect();
    small.Destroy();
    return true;
}

// Centres the fitted picture. In an area of 200 x 100 a square picture becomes 100 x 100 and
// starts 50 pixels from the left. It needs m_Image, so it runs after the image is set.
void CRadarImage::CalcImageRect()
{
    m_RectDisplay = QRectF(0.0, 0.0, 0.0, 0.0);
    const QRectF r = GetImageRectF();
    if (r.width() <= 0.0 || r.height() <= 0.0 || m_Image.isNull())
        return;
    const QSizeF s = Helper::ScaleToAspectF(r.size(), QSizeF(m_Image.size()), 0);
    m_RectDisplay = QRectF(r.x() + std::max(0.0, r.width() - s.width()) * 0.5,
                           r.y() + std::max(0.0, r.height() - s.height()) * 0.5, s.width(), s.height());
}

void CRadarImage::OnSetZoomArea(QRectF fRectZoomAreaRel)
{
    m_RectZoomAreaRel = fRectZoomAreaRel;
    update();
}

// Values outside 0 to 1 mean the point lies beside the picture; (-1, -1) is also the answer when
// there is no picture.
QPointF CRadarImage::ToPictureRel(const QPointF& fPnt) const
{
    if (m_RectDisplay.width() <= 0.0 || m_RectDisplay.height() <= 0.0)
        return QPointF(-1.0, -1.0);
    return QPointF((fPnt.x() - m_RectDisplay.left()) / m_RectDisplay.width(),
                   (fPnt.y() - m_RectDisplay.top()) / m_RectDisplay.height());
}

void CRadarImage::mousePressEvent(QMouseEvent* event)
{
    const QPointF rel = ToPictureRel(event->position());
    if (rel.x() >= 0.0) {
        emit SigSetZoomCenter(Helper::ClampPointF(rel, QPointF(0.0, 0.0), QPointF(1.0, 1.0)));
        emit SigUpdate(0);
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CRadarImage::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        const QPointF rel = ToPictureRel(event->position());
        // A drag may leave the picture on the left by up to one picture width, and the clamp then
        // holds the centre at the edge. The answer for no picture also has x = -1, so the width is
        // tested separately.
        if (rel.x() >= -1.0 && m_RectDisplay.width() > 0.0) {
            emit SigSetZoomCenter(Helper::ClampPointF(rel, QPointF(0.0, 0.0), QPointF(1.0, 1.0)));
            emit SigUpdate(0);
        }
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CRadarImage::wheelEvent(QWheelEvent* event)
{
    // The zoom is not changed here; the turn is passed on as a signal.
    emit SigWheel(event->angleDelta().y());
    event->accept();
}

void CRadarImage::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(contentsRect(), palette().window());
    if (m_Image.isNull() || m_RectDisplay.width() <= 0.0 || m_RectDisplay.height() <= 0.0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(m_RectDisplay, m_Image);
    const QRectF z(m_RectDisplay.left() + m_RectZoomAreaRel.left() * m_RectDisplay.width(),
                   m_RectDisplay.top() + m_RectZoomAreaRel.top() * m_RectDisplay.height(),
                   m_RectZoomAreaRel.width() * m_RectDisplay.width(),
                   m_RectZoomAreaRel.height() * m_RectDisplay.height());
    if (z.width() > 0.0 && z.height() > 0.0) {
        painter.setPen(QPen(Qt::white, 1.0));
        painter.setBrush(Qt::NoBrush);
        // One pixel less each way, because drawRect() with a pen 1 wide covers one more pixel than
        // the rectangle's width and height.
        painter.drawRect(z.adjusted(0.0, 0.0, -1.0, -1.0));
    }
}

} // namespace MeasureModule
