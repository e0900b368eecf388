// The image view's mouse handling and painting: strokes, picks and fills
// through the painter, panning with the unpainted image on the right button,
// the light handles' drags, and the image, mask overlay, pick preview, brush
// cursor and light handles on screen.

#include "gui/tools/selectivepainter/sepa_image.h"

#include "foundation/helper_math.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_buttongroup.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Squared distance a pan in a brush mode moves before it hides the brush.
constexpr int kPanMovedSquared = 8;

bool SePaIsBrushMode(int mode)
{
    return mode >= CSePa_Painter::eMODE_ADD && mode <= CSePa_Painter::eMODE_SMOOTH;
}

} // namespace

bool CSePa_Image::IsLightMode() const
{
    const CSePa_MaskContainer* masks = m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
    return masks != nullptr && masks->IsReady() && masks->GetSelectedMask().isValid() && !m_bPanning &&
           PainterMode() == CSePa_Painter::eMODE_INACTIVE;
}

void CSePa_Image::StartPan(const QPoint& position)
{
    m_pntPanStart = position;
    m_fPntPanRel = ToRelativePos(position);
    m_bPanning = true;
}

void CSePa_Image::mousePressEvent(QMouseEvent* event)
{
    if (m_bPanning) {
        GUI::iCBaseLabel::mousePressEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    CSePa_Painter* painter = m_pOwner != nullptr ? m_pOwner->GetPainter() : nullptr;
    // A light hovered before a paint mode was chosen or the 3D mask left
    // must not take the press.
    if (!IsLightMode())
        for (CSePa_LightHandle* handle : m_pLightHandles)
            handle->ClearHover();
    quint32 flags = 0;
    if (GetVisibleImageRect().contains(position)) {
        if (event->button() == Qt::RightButton) {
            if (!IsAnyLightHandleActive()) {
                m_bShowUnedited = true;
                StartPan(position);
                flags = 1;
            }
        } else if (event->button() == Qt::LeftButton) {
            const int mode = PainterMode();
            if (IsAnyLightHandleActive()) {
                for (CSePa_LightHandle* handle : m_pLightHandles)
                    handle->OnMousePress(position);
            } else if (SePaIsBrushMode(mode)) {
                if (painter != nullptr && painter->BeginDrawBlock())
                    painter->Draw();
            } else if (mode == CSePa_Painter::eMODE_PICK) {
                // the second press of a double click starts nothing
                if (painter != nullptr && position != m_pntLastPress)
                    painter->BeginPickBlock();
            } else if (mode == CSePa_Painter::eMODE_FILL) {
                if (painter != nullptr && position != m_pntLastPress)
                    painter->BeginFillBlock();
            } else if (mode == CSePa_Painter::eMODE_INACTIVE) {
                StartPan(position);
            }
        }
    }
    m_pntLastPress = position;
    emit SigUpdate(flags);
    GUI::iCBaseLabel::mousePressEvent(event);
}

void CSePa_Image::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    m_pntHover = GetVisibleImageRect().contains(position) ? position : QPoint(-1, -1);
    SetMousePos(position);
    const int mode = PainterMode();
    if (!m_bPanning) {
        if (SePaIsBrushMode(mode)) {
            emit SigUpdate(36);
        } else if (mode == CSePa_Painter::eMODE_PICK) {
            emit SigUpdate(8);
        } else if (mode == CSePa_Painter::eMODE_FILL) {
            emit SigUpdate(0);
        } else if (mode == CSePa_Painter::eMODE_INACTIVE && IsLightMode()) {
            for (CSePa_LightHandle* handle : m_pLightHandles)
                handle->OnMouseMove(position);
            emit SigUpdate(0);
        }
    } else if (m_fZoom > 0.0f) {
        if (SePaIsBrushMode(mode)) {
            const QPoint d = position - m_pntPanStart;
            if (d.x() * d.x() + d.y() * d.y() > kPanMovedSquared)
                m_bPanMoved = true;
        }
        const QPointF r = ToRelativePos(position);
        const QPointF delta = r - m_fPntPanRel;
        const QPointF center(m_fPntZoomCenterRel.x() - delta.x() * m_fSizeAreaToFit.width() / double(m_fZoom),
                             m_fPntZoomCenterRel.y() - delta.y() * m_fSizeAreaToFit.height() / double(m_fZoom));
        m_fPntPanRel = r;
        SetZoom(center, m_fZoom);
    }
    GUI::iCBaseLabel::mouseMoveEvent(event);
}

void CSePa_Image::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    CSePa_Painter* painter = m_pOwner != nullptr ? m_pOwner->GetPainter() : nullptr;
    const bool inside = GetVisibleImageRect().contains(position);
    quint32 flags = 0;
    if (m_bPanning) {
        m_bPanning = false;
        m_bPanMoved = false;
        flags = 4;
    } else if (IsAnyLightHandleActive()) {
        for (CSePa_LightHandle* handle : m_pLightHandles)
            handle->OnMouseRelease(position);
        if (IsAnyLightHandleChanged()) {
            if (painter != nullptr)
                painter->CalcResult(nullptr);
            flags = 1;
        }
    } else if (painter != nullptr) {
        const int mode = PainterMode();
        const int block = painter->BlockState();
        if (SePaIsBrushMode(mode) && block == CSePa_Painter::eBLOCK_DRAW) {
            flags = painter->EndDrawBlock() ? 1 : 0;
        } else if (mode == CSePa_Painter::eMODE_PICK && block == CSePa_Painter::eBLOCK_PICK) {
            if (inside)
                painter->Pick(WidgetToImagePos(position), false);
            flags = painter->EndPickBlock() ? 1 : 0;
        } else if (mode == CSePa_Painter::eMODE_FILL && block == CSePa_Painter::eBLOCK_FILL) {
            if (inside)
                painter->Fill(WidgetToImagePos(position));
            flags = painter->EndFillBlock() ? 1 : 0;
        }
    }
    if (m_bShowUnedited) {
        m_bShowUnedited = false;
        flags |= 1;
    }
    emit SigUpdate(flags);
    GUI::iCBaseLabel::mouseReleaseEvent(event);
}

void CSePa_Image::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    for (const CSePa_LightHandle* handle : m_pLightHandles)
        if (handle->IsOnCenter(position) || handle->IsOnRing(position)) {
            GUI::iCBaseLabel::mouseDoubleClickEvent(event);
            return;
        }
    const int mode = PainterMode();
    const Qt::MouseButton button = event->button();
    bool counts = false;
    if (mode >= CSePa_Painter::eMODE_ADD && mode <= CSePa_Painter::eMODE_PICK)
        counts = button == Qt::RightButton;
    else if (mode == CSePa_Painter::eMODE_INACTIVE || mode == CSePa_Painter::eMODE_FILL)
        counts = button == Qt::LeftButton || button == Qt::RightButton;
    if (counts)
        OnDoubleClick(WidgetToRelPos(position));
    GUI::iCBaseLabel::mouseDoubleClickEvent(event);
}

void CSePa_Image::Update(quint32 flags)
{
    const int mode = PainterMode();
    CSePa_Painter* painter = m_pOwner != nullptr ? m_pOwner->GetPainter() : nullptr;
    if (painter != nullptr && SePaIsBrushMode(mode) && (flags & 4u) != 0) {
        painter->PrepareBrush(m_pntMouse, WidgetToImagePos(m_pntMouse));
        painter->Draw();
    }
    if (painter != nullptr && mode == CSePa_Painter::eMODE_PICK && (flags & 8u) != 0)
        painter->Pick(WidgetToImagePos(m_pntMouse), true);
    if ((flags & 1u) != 0)
        UpdateDisplayImage();
    for (CSePa_LightHandle* handle : m_pLightHandles)
        handle->Clamp();
    UpdateCursor();
    UpdateBrushCursorRect();
    if ((flags & 32u) != 0 && (flags & 1u) == 0) {
        const QRegion region = GetBrushCursorRegion();
        if (!region.isEmpty()) {
            update(region);
            return;
        }
    }
    update();
}

// ---- painting

void CSePa_Image::DrawImageLayers(QPainter& painter)
{
    if (m_imgDisplay.isNull())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_fDisplayScale < 1.0f);
    painter.drawImage(QRectF(m_rectDisplay), m_imgDisplay);
    CSePa_MaskContainer* masks = m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
    if (masks == nullptr)
        return;
    const QImage& overlay = masks->GetMaskImage();
    if (!overlay.isNull() && overlay.size() == m_imgDisplay.size()) {
        const CSePa_MaskDisplayControls* display = m_pOwner->GetMaskDisplayControls();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(display != nullptr ? display->GetDisplayOpacity()
                                              : CSePa_MaskDisplayControls::kDefaultMaskOpacity);
        painter.drawImage(QRectF(m_rectDisplay), overlay);
    }
    const QImage& preview = masks->GetOverlayImage();
    if (PainterMode() == CSePa_Painter::eMODE_PICK && masks->IsOverlayImageValid() && !preview.isNull() &&
        preview.size() == m_imgDisplay.size()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        painter.drawImage(QRectF(m_rectDisplay), preview);
    }
    painter.setOpacity(1.0);
}

void CSePa_Image::DrawBrushCursor(QPainter& painter)
{
    const SSePa_BrushArea* area = m_pOwner != nullptr ? m_pOwner->GetBrushArea() : nullptr;
    const QRect visible = GetVisibleImageRect();
    if (area == nullptr || !area->IsValid() || m_rectDisplay.isEmpty() || visible.isEmpty() || m_imgDisplay.isNull())
        return;
    const float s = m_fDisplayScale;
    const int b = Helper::Round(float(CSePa_PaintParam::kBrushImageSide) * s);
    const int c = Helper::Round(float(CSePa_PaintParam::kBrushImageSide / 2) * s);
    const int d = Helper::Round(float(area->m_iAreaSizePx) * s * 0.5f);
    const QPoint at = area->m_AreaViewPos;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(visible);
    painter.setPen(QColor(210, 210, 210));
    painter.setBrush(QBrush(QColor(46, 46, 46), Qt::SolidPattern));
    painter.setOpacity(0.25);
    painter.drawEllipse(QRectF(double(s) * 0.5 + at.x() - d, double(s) * 0.5 + at.y() - d, 2.0 * d, 2.0 * d));
    painter.setOpacity(1.0);
    painter.drawImage(QRect(at.x() - c, at.y() - c, b, b), area->m_AreaBrushImage);
    painter.setClipping(false);
}

void CSePa_Image::DrawLightHandles(QPainter& painter)
{
    const QRect visible = GetVisibleImageRect();
    if (visible.isEmpty() || m_pLightHandles[0]->GetEffect() == nullptr)
        return;
    const CSePa_MaskControls* controls = m_pOwner->GetMaskControls();
    if (controls != nullptr && controls->SectionButtons() != nullptr &&
        controls->SectionButtons()->GetSelectedId() != CSePa_MaskControls::e3D_SECTION_LIGHT)
        return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(visible);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const CSePa_LightHandle* handle : m_pLightHandles)
        handle->Draw(painter, visible);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipping(false);
}

void CSePa_Image::paintEvent(QPaintEvent*)
{
    const QRect contents = GetContentsRect();
    if (contents.isEmpty())
        return;
    QPainter painter(this);
    const QColor background = GetBackgroundColor();
    painter.fillRect(contents, background.isValid() ? background : QColor(Qt::black));
    painter.setClipRect(contents);
    DrawImageLayers(painter);
    painter.setClipping(false);
    const int mode = PainterMode();
    if (SePaIsBrushMode(mode)) {
        if (!m_bPanMoved)
            DrawBrushCursor(painter);
    } else if (IsLightMode()) {
        DrawLightHandles(painter);
    }
}
