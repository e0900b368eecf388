// The geometry painter's view: rendering through the engine, the shapes
// drawn over it and the mouse handed to the slots.

#include "gui/tools/geometry/gepa_label.h"

#include "engine/display/mp_render.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "model/threadsafe_pixmap.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstring>

using namespace GePa;

CGeometryLabel::CGeometryLabel(CGeometryPainter* window)
    : GUI::CBaseLabel(window)
    , m_pWindow(window)
{
    // Without tracking, Qt sends move events only while a button is held, and the slots would not
    // hear of a hovering pointer.
    setMouseTracking(true);
    for (int i = 0; i < c_iGeometryCount; ++i) {
        auto* g = new CGeometry(i, this);
        m_apGeometries[size_t(i)] = g;
        // Without a window the slots' signals stay unconnected, and the label falls back on its
        // own display values.
        if (window) {
            connect(g, &CGeometry::SigUpdateGeometry, window, &CGeometryPainter::OnUpdateGeometry);
            connect(g, &CGeometry::SigSelectionChanged, window, &CGeometryPainter::OnSelectionChanged);
        }
    }
    ResetAll();
}

CGeometryLabel::~CGeometryLabel()
{
    // The loop variable is a reference to the pointer, so the array entry itself becomes null.
    for (CGeometry*& g : m_apGeometries) {
        delete g;
        g = nullptr;
    }
    m_ViewBuffer.Destroy();
}

CGeometryLabel::ImageSource& CGeometryLabel::ImageSourceHook()
{
    // One static object serves all labels and is returned by reference, so a caller sets the
    // source by assigning to the result. While it is empty, UpdateImage asks the main window
    // instead.
    static ImageSource hook;
    return hook;
}

void CGeometryLabel::ResetAll()
{
    // The pixmap is left alone, so HasPicture can still be true afterwards. The zeroed expected
    // size makes UpdateImage return early until SetExpectedImageSize is called again.
    m_fPhase = 0.0f;
    m_iExpectedWidth = m_iExpectedHeight = 0;
    m_rectHitArea = Helper::CClampedRect();
    m_rectImage = Helper::CClampedRect();
    for (CGeometry* g : m_apGeometries)
        g->Clear();
    std::memset(m_afOverlay, 0, sizeof(m_afOverlay));
}

void CGeometryLabel::SetExpectedImageSize(int width, int height)
{
    m_iExpectedWidth = width;
    m_iExpectedHeight = height;
}

bool CGeometryLabel::HasPicture() const
{
    const QPixmap p = pixmap();
    return GUI::IsValidPixmap(&p);
}

EDisplayGeometries CGeometryLabel::DisplayMode() const
{
    return m_pWindow ? m_pWindow->DisplayMode() : m_eOwnDisplayMode;
}

float CGeometryLabel::DisplayStrength() const
{
    return m_pWindow ? m_pWindow->DisplayStrength() : m_fOwnDisplayStrength;
}

bool CGeometryLabel::PointerInside() const
{
    return m_pWindow ? m_pWindow->m_bPointerInside : m_bOwnPointerInside;
}

bool CGeometryLabel::Large() const
{
    return GUI::IsLargeScreen();
}

void CGeometryLabel::AdvancePhase(float ms)
{
    if (!HasPicture())
        return;
    float phase = m_fPhase + ms;
    // Wraps the phase into 0 to below 2000: 1990 plus 25 gives 15, and floor also brings -5 up to
    // 1995. A NaN fails the comparison below and becomes 0.
    phase -= std::floor(phase / 2000.0f) * 2000.0f;
    m_fPhase = phase > 0.0f ? phase : 0.0f;
}

void CGeometryLabel::UpdateImage()
{
    int w = 0, h = 0;
    const unsigned short* image = nullptr;
    if (ImageSourceHook())
        image = ImageSourceHook()(&w, &h);
    else if (auto* main = dynamic_cast<HDRMainWindow*>(m_pWindow ? m_pWindow->parentWidget() : nullptr))
        image = main->getDisplayedImage(&w, &h);
    // A picture of another size than expected is not rendered; rectangles, handles and pixmap then
    // keep their last state.
    if (m_iExpectedWidth < 1 || m_iExpectedHeight < 1 || image == nullptr || w != m_iExpectedWidth ||
        h != m_iExpectedHeight)
        return;
    const QRect contents = contentsRect();
    const int W = contents.width(), H = contents.height();
    // The view keeps a margin of 6 pixels on each side, so at least one pixel must remain after
    // taking off 12.
    if (W <= 12 || H <= 12)
        return;
    const int vw = W - 12, vh = H - 12;

    float fl = 0.0f, ft = 0.0f, fr = 0.0f, fb = 0.0f;
    MP_UI_CalcFitRect(vw, vh, w, h, &fl, &ft, &fr, &fb);
    Helper::CClampedRect rect;
    rect.SetHorizontalRange(6, W - 7);
    rect.SetVerticalRange(6, H - 7);
    rect.SetToFullRange();
    // The fit fractions are scaled by the distance between the first and last view pixel. With W =
    // 112 the view spans 6 to 105, so fraction 0 gives 6 and fraction 1 gives 6 + 99 = 105.
    rect.Set(6 + Helper::Round(float(W - 13) * fl), 6 + Helper::Round(float(H - 13) * ft),
             6 + Helper::Round(float(W - 13) * fr), 6 + Helper::Round(float(H - 13) * fb));
    rect.LimitRangesToValues();
    m_rectImage = rect;

    Helper::CClampedRect hit;
    hit.SetHorizontalRange(0, W - 1);
    hit.SetVerticalRange(0, H - 1);
    hit.Set(rect.Left() - 6, rect.Top() - 6, rect.Right() + 6, rect.Bottom() + 6);
    hit.LimitRangesToValues();
    m_rectHitArea = hit;

    // Handles are placed once both rectangles are current and before rendering, so they follow a
    // resize even if the render fails.
    for (CGeometry* g : m_apGeometries)
        g->PlaceHandles();

    const EDisplayGeometries mode = DisplayMode();
    const float* overlay = nullptr;
    m_iOverlayPassed = 0;
    if (PointerInside() && mode != eDG_NONE) {
        // Slots that are skipped below must read as zero, not as values of an earlier render.
        std::memset(m_afOverlay, 0, sizeof(m_afOverlay));
        for (const CGeometry* g : m_apGeometries)
            if (mode == eDG_ALL || g->m_eState != eGS_IDLE)
                g->WriteOverlay(m_afOverlay);
        overlay = m_afOverlay;
        // The whole row is passed even if a single slot wrote to it; outside the view or with
        // eDG_NONE the engine gets null and 0.
        m_iOverlayPassed = c_iGeometryCount * c_iGeometryValues;
    }

    m_ViewBuffer.tCreate(unsigned(vw) * unsigned(vh), Helper::eCP_ON_CREATE);
    unsigned int* buffer = m_ViewBuffer.GetRawData();
    if (buffer == nullptr ||
        MP_UI_RenderGeometryPreview(vw, vh, buffer, w, h, image, overlay, m_iOverlayPassed, DisplayStrength()) != 1)
        return;
    // QImage wraps the buffer without copying it, so m_ViewBuffer must stay untouched until the
    // pixmap has been made.
    const QImage picture(reinterpret_cast<const uchar*>(buffer), vw, vh, 4 * vw, QImage::Format_ARGB32);
    setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
}

void CGeometryLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        const QPoint pos = event->position().toPoint();
        for (CGeometry* g : m_apGeometries)
            g->OnMousePress(pos, event->button());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CGeometryLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        const QPoint pos = event->position().toPoint();
        // For a move Qt reports no single button, hence the set of held buttons.
        for (CGeometry* g : m_apGeometries)
            g->OnMouseMove(pos, event->buttons());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CGeometryLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        const QPoint pos = event->position().toPoint();
        for (CGeometry* g : m_apGeometries)
            g->OnMouseRelease(pos, event->button(), event->buttons());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CGeometryLabel::leaveEvent(QEvent* event)
{
    if (HasPicture()) {
        for (CGeometry* g : m_apGeometries)
            g->ClearHandleHover();
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CGeometryLabel::paintEvent(QPaintEvent* event)
{
    if (!HasPicture()) {
        GUI::CBaseLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPixmap picture = pixmap();
    // The offset of 6 matches the margin used in UpdateImage, which keeps picture and m_rectImage
    // aligned.
    painter.drawPixmap(6, 6, picture);
    if (!PointerInside())
        return;
    for (const CGeometry* g : m_apGeometries)
        g->Draw(painter, m_fPhase);
}
