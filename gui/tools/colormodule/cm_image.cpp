/*
 * Shows the colour module's result, the input image or the colour wheel, with zooming, panning,
 * mask overlays and colour picking. Update turns the eUPDATE bits into work, and CalcGeometry
 * derives the image rectangle and pixel scale that painting, hit tests and picking share. Mouse
 * handlers change the state first and then emit SigUpdate or a picked colour; the layers
 * themselves are only read here. The QImage members are views onto the buffer members, so an image
 * must be released before its buffer is recreated or destroyed.
 */
#include "gui/tools/colormodule/cm_image.h"

#include "engine/display/mp_render.h"
#include "engine/editing/mp_color_layers.h"
#include "engine/editing/mp_mask_ops.h"
#include "foundation/cursors.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/widgets/gui_support.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ColorModule {

namespace {

constexpr float kZoomStep = 1.1f;
// 1/1.1, so one step out undoes one step in.
constexpr float kZoomStepOut = 0.90909088f;

bool ImageHasArea(const QRectF& r)
{
    return r.width() > 0.0 && r.height() > 0.0;
}

CColorModule* ImageModule(const CImageControls* controls)
{
    return controls != nullptr ? controls->m_pOwner : nullptr;
}

CColorControls* ImageLayers(const CImageControls* controls)
{
    CColorModule* m = ImageModule(controls);
    return m != nullptr ? m->m_pColorControls : nullptr;
}

bool ImageBufferValid(const Helper::CRGB48Buffer& b)
{
    return b.GetRawData() != nullptr && b.GetWidth() > 0 && b.GetHeight() > 0;
}

} // namespace

// A window of its own rather than a child area, so it can follow the cursor beyond the edge of the
// image view. The 141 pixels hold seven cells of 20 plus one closing grid line.
CImage::CNestedCursorZoomLabel::CNestedCursorZoomLabel(CImage* image)
    : QLabel(image, Qt::ToolTip | Qt::WindowStaysOnTopHint), m_pImage(image), m_ZoomImage(7, 7, QImage::Format_RGB32)
{
    setFixedSize(141, 141);
    m_ZoomImage.fill(Qt::black);
    hide();
}

// Samples a 7 by 7 block of view positions around pos, one view pixel apart. Cells outside the
// view or the image stay black, and cells that cannot be picked take the mask colour, so the
// magnifier shows the same limits as the overlay.
void CImage::CNestedCursorZoomLabel::Refill(const QPointF& pos)
{
    m_ZoomImage.fill(Qt::black);
    const QRectF contents = m_pImage->GetContentsRectF();
    const QColor maskColor = m_pImage->m_pImageControls != nullptr &&
                                     m_pImage->m_pImageControls->m_pOwner != nullptr &&
                                     m_pImage->m_pImageControls->m_pOwner->m_pDisplayControls != nullptr
                                 ? m_pImage->m_pImageControls->m_pOwner->m_pDisplayControls->GetPMColor()
                                 : QColor(0, 0, 0);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            // Column j and row i run from -3 to +3 around pos, which puts pos itself into cell (3,
            // 3), the one paintEvent frames in white.
            const QPointF p(pos.x() - 3 + j, pos.y() - 3 + i);
            if (!contents.contains(p) || !m_pImage->m_rectImage.contains(p))
                continue;
            const QPointF rel = m_pImage->ToImagePosRel(p);
            QColor c = maskColor;
            if (m_pImage->IsPickable(rel) && !m_pImage->m_Image.isNull()) {
                const QPoint px = m_pImage->ToImagePixel(rel);
                c = QColor(m_pImage->m_Image.pixel(px));
            }
            m_ZoomImage.setPixel(j, i, c.rgb());
        }
    repaint();
}

void CImage::CNestedCursorZoomLabel::paintEvent(QPaintEvent* event)
{
    const QRect r = contentsRect();
    // With 141 pixels this is Round(20.14) = 20, so the eight grid lines fall at 0, 20, and so on
    // up to 140.
    const int cw = Helper::Round(float(r.width()) / 7.0f);
    const int ch = Helper::Round(float(r.height()) / 7.0f);
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(r, m_ZoomImage);
        painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine));
        for (int k = 0; k < 8; ++k) {
            painter.drawLine(r.left() + k * cw, r.top(), r.left() + k * cw, r.bottom());
            painter.drawLine(r.left(), r.top() + k * ch, r.right(), r.top() + k * ch);
        }
        painter.setPen(QPen(Qt::white, 1.0, Qt::SolidLine));
        // The white frame sits just inside the centre cell: with 20-pixel cells it runs from 61 to
        // 78, between the grid lines at 60 and 80.
        painter.drawRect(QRect(QPoint(r.left() + 3 * cw + 1, r.top() + 3 * ch + 1),
                               QPoint(r.left() + 4 * cw - 2, r.top() + 4 * ch - 2)));
        painter.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom() - 1);
        painter.drawLine(r.left(), r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    }
    QLabel::paintEvent(event);
}

CImage::CImage(CImageControls* controls, QWidget* parent) : GUI::CBaseLabel(parent), m_pImageControls(controls)
{
    setObjectName(QStringLiteral("ColorModuleImage"));
    SetBorder(0.0f);
    // Without tracking, move events arrive only while a button is held, and the cursor, magnifier
    // and mouse colour would not follow a plain hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pCursorZoomLabel = new CNestedCursorZoomLabel(this);
    Init();
}

CImage::~CImage()
{
    CleanUp();
}

void CImage::Init()
{
    m_bMouseOnImage = m_bShowOriginal = m_bPanning = m_bPanned = m_bColorWheelMode = false;
    m_fZoom = 1.0f;
    // A value not above zero means that no zoom is kept; UpdateImage restores only a positive one.
    m_fKeptZoom = -1.0f;
    m_fPixelScale = 1.0f;
    m_pntMousePos = m_pntImageOffset = QPointF();
    m_pntZoomCenterRel = QPointF(0.5, 0.5);
    m_sizeFitRatio = QSizeF(1.0, 1.0);
    m_pntPressPosRel = QPointF();
    m_rectImage = m_rectZoomAreaRel = QRectF();
}

void CImage::CleanUp()
{
    GUI::LogLine(QStringLiteral("ColorModule::CImage::CleanUp()"));
    // m_Image goes first because it may be a view onto m_bufImage or share the picture in
    // m_bufColorWheel. The mask and wheel images likewise go before their buffers.
    m_Image = QImage();
    m_bufImage.Destroy();
    m_MaskImage = QImage();
    m_bufMask.Destroy();
    m_bufMaskImage.Destroy();
    m_ColorWheelImage = QImage();
    m_bufColorWheel.Destroy();
}

bool CImage::PickingSrc() const
{
    const CColorControls* c = ImageLayers(m_pImageControls);
    return c != nullptr && c->IsPickingSrcColor();
}

bool CImage::PickingDst() const
{
    const CColorControls* c = ImageLayers(m_pImageControls);
    return c != nullptr && c->IsPickingDstColor();
}

// ---- geometry and zoom

void CImage::CalcGeometry()
{
    // Everything is reset before the checks, so an early return leaves empty rectangles. IsOnImage
    // is then false and ToImagePosRel gives (-1, -1), instead of both working with stale geometry.
    m_fPixelScale = 1.0f;
    m_pntImageOffset = QPointF();
    m_sizeFitRatio = QSizeF(1.0, 1.0);
    m_rectImage = QRectF(0, 0, 0, 0);
    m_rectZoomAreaRel = QRectF(0, 0, 0, 0);
    const QRectF r = GetImageRectF();
    if (m_fZoom <= 0.0f || !ImageHasArea(r) || m_Image.isNull())
        return;
    const QSizeF f = Helper::ScaleToAspectF(r.size(), QSizeF(m_Image.size()), 0);
    if (!(f.width() > 0.0 && f.height() > 0.0))
        return;
    // View size over fitted size per axis. Divided by the zoom it is the share of the image that
    // fills the view, which mouseMoveEvent uses to turn a drag into a shift of the centre.
    m_sizeFitRatio = QSizeF(r.width() / f.width(), r.height() / f.height());
    const QSizeF z = f * double(m_fZoom);
    // Limits of the relative centre that keep the view filled. For a view of 400 and a zoomed
    // width of 1000 the centre may run from 0.2 to 0.8; an image no larger than the view is pinned
    // to 0.5.
    auto range = [](double view, double zoomed, double* lo, double* hi) {
        if (view - zoomed < 0.0) {
            *lo = std::clamp(0.5 * view / zoomed, 0.0, 1.0);
            *hi = std::clamp(1.0 - 0.5 * view / zoomed, 0.0, 1.0);
        } else {
            *lo = *hi = 0.5;
        }
    };
    double x0, x1, y0, y1;
    range(r.width(), z.width(), &x0, &x1);
    range(r.height(), z.height(), &y0, &y1);
    m_pntZoomCenterRel = Helper::ClampPointF(m_pntZoomCenterRel, QPointF(x0, y0), QPointF(x1, y1));
    // Offset of the image's edge that puts the chosen centre in the middle of the view: view 400,
    // zoomed 1000 and centre 0.5 give 200 - 500 = -300. A smaller image gets a positive offset,
    // its margin.
    auto offset = [](double view, double zoomed, double centre) {
        return std::clamp(0.5 * view - centre * zoomed, 0.5 * view - zoomed, 0.5 * view);
    };
    const double ox = offset(r.width(), z.width(), m_pntZoomCenterRel.x());
    const double oy = offset(r.height(), z.height(), m_pntZoomCenterRel.y());
    m_pntImageOffset = QPointF(ox, oy);
    m_rectImage = QRectF(r.x() + ox, r.y() + oy, z.width(), z.height());
    // View pixels per image pixel, averaged over both axes because the fitted size may not have
    // exactly the image's proportions.
    m_fPixelScale = float((z.width() / m_Image.width() + z.height() / m_Image.height()) / 2.0);
    // The visible part as a fraction of the image. An offset of -300 with view 400 and zoomed 1000
    // starts at 0.3 and spans 0.4. With a margin the whole image is visible: offset 100, view 400
    // and zoomed 200 give a span of (400 - 200) / 200 = 1.
    auto area = [](double view, double zoomed, double o, double* start, double* span) {
        if (o >= 0.0) {
            *start = 0.0;
            *span = (view - 2.0 * o) / zoomed;
        } else {
            *start = -o / zoomed;
            *span = view / zoomed;
        }
    };
    double sx, wx, sy, wy;
    area(r.width(), z.width(), ox, &sx, &wx);
    area(r.height(), z.height(), oy, &sy, &wy);
    m_rectZoomAreaRel = QRectF(sx, sy, wx, wy);
}

float CImage::GetMaxZoom() const
{
    const QRectF r = GetImageRectF();
    if (!ImageHasArea(r) || m_Image.isNull())
        return 0.0f;
    // The zoom counts from the fitted size, so the larger ratio of image to view is the zoom at
    // which one image pixel covers one view pixel. An image of 4000 by 3000 in a view of 1000 by
    // 1000 gives 4, which is then multiplied by the largest pixel zoom.
    const float m = std::max(float(m_Image.width()) / float(r.width()), float(m_Image.height()) / float(r.height()));
    return std::max(GUI::MinZoom(), GUI::MaxPixelZoom() * m);
}

// The zoom at which one image pixel covers n view pixels, never below MinZoom. Without an image or
// an area it is 1.
float CImage::GetZoomForPixelScale(float n) const
{
    const QRectF r = GetImageRectF();
    if (!ImageHasArea(r) || m_Image.isNull())
        return 1.0f;
    return std::max({GUI::MinZoom(), n * float(m_Image.width()) / float(r.width()),
                     n * float(m_Image.height()) / float(r.height())});
}

// The zoom commands, the wheel and panning all end here. The zoom is limited first, CalcGeometry
// then limits the centre for that zoom, and only after that is the visible area announced, so
// listeners get the corrected rectangle.
void CImage::SetZoom(const QPointF& centre, float zoom)
{
    m_pntZoomCenterRel = centre;
    const float a = GUI::MinZoom();
    const float b = GetMaxZoom();
    // GetMaxZoom is 0 without an image or an area, which puts it below a positive MinZoom. The
    // bounds are ordered because std::clamp is undefined when the lower one exceeds the upper.
    m_fZoom = std::clamp(zoom, std::min(a, b), std::max(a, b));
    CalcGeometry();
    emit SigSetZoomArea(m_rectZoomAreaRel);
    update();
}

// Zoom position on a logarithmic scale from 0 to 1, so equal distances are equal numbers of zoom
// steps. With a maximum of 1.1^20 (about 6.7), a zoom of 1.1^10 (about 2.6) gives 0.5.
float CImage::GetZoomRel() const
{
    const float l = Helper::LogBase(kZoomStep, GetMaxZoom());
    // Written as a negated test so that a NaN logarithm is caught as well as zero and negative
    // ones.
    if (!(l > 0.0f))
        return 0.0f;
    return std::clamp(Helper::LogBase(kZoomStep, m_fZoom) / l, 0.0f, 1.0f);
}

// The inverse of GetZoomRel: t selects a share of the steps up to the maximum, and the power turns
// it back into a factor. The centre stays where it is.
void CImage::SetZoomRel(float t)
{
    const float l = Helper::LogBase(kZoomStep, GetMaxZoom());
    const float p = std::clamp(t * l, 0.0f, std::max(l, 0.0f));
    SetZoom(m_pntZoomCenterRel, std::pow(kZoomStep, p));
    emit SigUpdate(0);
}

void CImage::ZoomBy(float factor)
{
    SetZoom(m_pntZoomCenterRel, m_fZoom * factor);
}

// From the smallest zoom it jumps to one image pixel per view pixel around pos; from any other
// zoom it returns to the smallest. The comparison is fuzzy because m_fZoom is the product of
// repeated float steps.
void CImage::ToggleZoom(const QPointF& pos)
{
    if (Helper::FuzzyEqual(m_fZoom, GUI::MinZoom()))
        SetZoom(ToImagePosRel(pos), GetZoomForPixelScale(1.0f));
    else
        SetZoom(m_pntZoomCenterRel, GUI::MinZoom());
}

void CImage::OnSetZoomCenter(QPointF fPntCenterRel)
{
    if (isVisible())
        SetZoom(fPntCenterRel, m_fZoom);
}

void CImage::OnDoubleClick(QPointF rfPntPos)
{
    if (isVisible() && IsOnImage(rfPntPos))
        ToggleZoom(rfPntPos);
}

void CImage::OnWheel(int iDelta)
{
    if (!isVisible())
        return;
    ZoomBy(iDelta >= 0 ? kZoomStep : kZoomStepOut);
    // No bits are set because nothing has to be recomputed. Update still refreshes the cursor, the
    // magnifier and the mouse colour when it is called with 0.
    emit SigUpdate(0);
}

void CImage::OnZoomIn()
{
    if (!isVisible())
        return;
    ZoomBy(kZoomStep);
    emit SigUpdate(0);
}

void CImage::OnZoomOut()
{
    if (!isVisible())
        return;
    ZoomBy(kZoomStepOut);
    emit SigUpdate(0);
}

void CImage::OnZoom1To1()
{
    if (!isVisible())
        return;
    SetZoom(m_pntZoomCenterRel, GetZoomForPixelScale(1.0f));
    emit SigUpdate(0);
}

// ---- coordinates

bool CImage::IsOnImage(const QPointF& pos) const
{
    // The position must lie in the view and on the image: a zoomed image reaches beyond the view,
    // and a small one leaves margins within it.
    const QRect contents = GetContentsRectF().toRect();
    return contents.contains(pos.toPoint()) && m_rectImage.contains(pos);
}

// Maps a view position to fractions of the image, (-1, -1) when there is no geometry. Only the
// view bounds are clamped, so a position in a margin gives values below 0 or above 1.
QPointF CImage::ToImagePosRel(const QPointF& pos) const
{
    const QRectF contents = GetContentsRectF();
    if (!ImageHasArea(m_rectImage) || !ImageHasArea(contents))
        return QPointF(-1.0, -1.0);
    const double x = std::clamp(pos.x(), 0.0, contents.width());
    const double y = std::clamp(pos.y(), 0.0, contents.height());
    return QPointF((x - m_rectImage.left()) / m_rectImage.width(), (y - m_rectImage.top()) / m_rectImage.height());
}

QPoint CImage::ToImagePixel(const QPointF& rel) const
{
    if (m_Image.isNull())
        return QPoint(0, 0);
    const int w = m_Image.width();
    const int h = m_Image.height();
    // The cast truncates, so 0.999 of 100 columns is column 99. The clamp catches 1.0, which would
    // be column 100, as well as negative fractions from the margins.
    return QPoint(std::clamp(int(rel.x() * w), 0, w - 1), std::clamp(int(rel.y() * h), 0, h - 1));
}

bool CImage::IsPickable(const QPointF& rel) const
{
    // A source pick is decided by the overlay: the pixel counts as pickable where the tint is less
    // than half opaque. Without an overlay nothing can be picked, so UpdateMaskImage has to
    // succeed first.
    if (PickingSrc()) {
        if (m_MaskImage.isNull())
            return false;
        const QPoint p = ToImagePixel(rel);
        if (!m_MaskImage.valid(p))
            return false;
        return qAlpha(m_MaskImage.pixel(p)) < 128;
    }
    if (PickingDst()) {
        if (m_Image.isNull())
            return false;
        const QPoint p = ToImagePixel(rel);
        // A destination pick refuses pure black. On the colour wheel that rules out pixels still
        // zero from the cleared buffer.
        return QColor(m_Image.pixel(p)).valueF() > 0.0f;
    }
    return false;
}

// Reads the displayed 8-bit picture, not the 16-bit result, so the colour is the one on screen,
// including the original or the wheel. On failure the caller's colour is left alone.
bool CImage::ReadPixel(const QPointF& rel, QColor* color) const
{
    if (m_Image.isNull())
        return false;
    const QPoint p = ToImagePixel(rel);
    if (!m_Image.valid(p))
        return false;
    *color = QColor(m_Image.pixel(p));
    color->setAlpha(255);
    return true;
}

// ---- update

void CImage::Update(unsigned int uiUpdateFlags)
{
    // The order matters: the wheel and the result are the inputs of UpdateImage, and the mask is
    // built from the result. Doing the display first would show the previous state.
    CColorModule* module = ImageModule(m_pImageControls);
    if ((uiUpdateFlags & eUPDATE_WHEEL) != 0)
        CreateColorWheelImage();
    if ((uiUpdateFlags & eUPDATE_RESULT) != 0 && module != nullptr) {
        // A layer picking its source passes its own index, otherwise the first open layer passes
        // one more than its index. With layer 2 that is 2 while picking and 3 while merely open;
        // -1 stands when neither is found.
        int limit = -1;
        if (CColorControls* c = module->m_pColorControls) {
            const int n = int(c->m_vecLayers.size());
            for (int i = 0; i < n && limit < 0; ++i)
                if (c->m_vecLayers[i]->m_bPickSrc)
                    limit = i;
            for (int i = 0; i < n && limit < 0; ++i)
                if (c->m_vecLayers[i]->m_bOpen)
                    limit = i + 1;
        }
        module->CalcImage(module->PrepareParams(limit, false));
    }
    bool changed = false;
    if ((uiUpdateFlags & eUPDATE_DISPLAY) != 0)
        changed = UpdateImage() || changed;
    if ((uiUpdateFlags & eUPDATE_MASK) != 0)
        changed = UpdateMaskImage() || changed;
    // These run whatever the bits are, so an update with 0 is enough after a mouse move or a zoom.
    UpdateCursor();
    UpdateCursorZoom();
    if (changed || (uiUpdateFlags & eUPDATE_REPAINT) != 0)
        repaint();
    // Asks for the real cursor position, since an update can also come from a control or a zoom
    // command without a mouse event.
    const QPointF pos = mapFromGlobal(QCursor::pos().toPointF());
    QColor color(0, 0, 0);
    bool found = false;
    if (m_bMouseOnImage)
        found = ReadPixel(ToImagePosRel(pos), &color);
    emit SigMouseColor(found, found ? color : QColor(0, 0, 0));
}

bool CImage::UpdateImage()
{
    if (m_bColorWheelMode) {
        if (m_ColorWheelImage.isNull())
            return false;
        m_fKeptZoom = m_fZoom;
        m_fZoom = 1.0f;
        m_Image = m_ColorWheelImage;
    } else {
        // Takes back the zoom stored by the last wheel-mode update and clears it, so that later
        // display updates leave the current zoom alone.
        if (m_fKeptZoom > 0.0f) {
            m_fZoom = m_fKeptZoom;
            m_fKeptZoom = -1.0f;
        }
        int w = 0, h = 0;
        const unsigned short* source = nullptr;
        CColorModule* module = ImageModule(m_pImageControls);
        // The original is shown straight from the input image, so it works even while there is no
        // valid result.
        if (m_bShowOriginal) {
            source = CColorModule::InputImage(&w, &h);
        } else if (module != nullptr && ImageBufferValid(module->m_bufResult)) {
            source = module->m_bufResult.GetRawData();
            w = module->m_bufResult.GetWidth();
            h = module->m_bufResult.GetHeight();
        }
        if (source == nullptr || w <= 0 || h <= 0)
            return false;
        // The old view is released before Create may replace the memory under it. If no source was
        // found, the code has already returned and the previous picture stays.
        m_Image = QImage();
        m_bufImage.Create(QSize(w, h), Helper::eCP_ON_CREATE);
        MP_MT_ConvertRGB48ToARGB32(w, h, source, m_bufImage.HandleClearPolicy());
        m_Image = QImage(reinterpret_cast<uchar*>(m_bufImage.GetRawData()), w, h, 4 * w, QImage::Format_ARGB32);
    }
    CalcGeometry();
    return true;
}

// ---- masks

bool CImage::GeneratePickableMask()
{
    GUI::LogLine(QStringLiteral("ColorModule::CImage::GeneratePickableMask()"));
    CColorModule* module = ImageModule(m_pImageControls);
    if (module == nullptr || !ImageBufferValid(module->m_bufResult))
        return false;
    const QSize size = module->m_bufResult.GetSize();
    m_bufMask.Create(size, Helper::eCP_ON_CREATE);
    unsigned short* mask = m_bufMask.HandleClearPolicy();
    std::memset(mask, 0, std::size_t(size.width()) * std::size_t(size.height()) * sizeof(unsigned short));
    // The engine call reports success with 0. The mask was zeroed beforehand because it is handed
    // over as the target.
    return MP_CM_CreateGrey16MaskByPickablilty(0.1f, 1.0f, 0.1f, 1.0f, module->m_bufResult.GetRawData(), mask,
                                               size.width(), size.height()) == 0;
}

bool CImage::GenerateModifiedMask()
{
    // Builds the selection mask of the first open layer into m_bufMask. It fails when no layer is
    // open, when the open one is inactive or when the mask source is empty. m_bufMask is shared
    // with GeneratePickableMask, so whichever ran last owns its content.
    CColorModule* module = ImageModule(m_pImageControls);
    if (module == nullptr || module->m_pColorControls == nullptr)
        return false;
    const CColorControls* c = module->m_pColorControls;
    const std::vector<SColorLayerSettings> all = c->GetLayerSettings();
    int open = -1;
    for (int i = 0; i < int(c->m_vecLayers.size()) && open < 0; ++i)
        if (c->m_vecLayers[i]->m_bOpen)
            open = i;
    if (open < 0 || open >= int(all.size()) || !all[open].m_bActive || !ImageBufferValid(module->m_bufMaskSource))
        return false;
    const QSize size = module->m_bufMaskSource.GetSize();
    m_bufMask.Create(size, Helper::eCP_ON_CREATE);
    unsigned short* mask = m_bufMask.HandleClearPolicy();
    std::memset(mask, 0, std::size_t(size.width()) * std::size_t(size.height()) * sizeof(unsigned short));
    // The module calculates for this layer before the selection reads m_bufMaskSource; if that
    // fails, no mask is made.
    if (!module->CalcImage(module->PrepareParams(open, true)))
        return false;
    const SColorLayerSettings& s = all[open];
    return MP_CM_CreateGrey16MaskBySelection(s.m_fSrcHueMin, s.m_fSrcHueMax, s.m_fSrcSatMin, s.m_fSrcSatMax,
                                             s.m_fSrcVal, s.m_fSrcSoftness, s.m_bInverted ? 1 : 0,
                                             module->m_bufMaskSource.GetRawData(), mask, size.width(),
                                             size.height()) == 0;
}

bool CImage::UpdateMaskImage()
{
    // Builds the tinted overlay. A source pick takes precedence over the shown modified mask, and
    // the two use different colours from the display controls. On false the old overlay image
    // stays, but paintEvent draws it only while a pick or the shown mask calls for it.
    CColorModule* module = ImageModule(m_pImageControls);
    if (module == nullptr || !ImageBufferValid(module->m_bufResult) || !ImageBufferValid(module->m_bufMaskSource) ||
        module->m_bufResult.GetSize() != module->m_bufMaskSource.GetSize())
        return false;
    QColor tint;
    if (PickingSrc()) {
        if (!GeneratePickableMask())
            return false;
        tint = module->m_pDisplayControls != nullptr ? module->m_pDisplayControls->GetPMColor() : QColor(0, 0, 0);
    } else if (module->m_pColorControls != nullptr && module->m_pColorControls->IsModifiedMaskShown() &&
               GenerateModifiedMask()) {
        tint = module->m_pDisplayControls != nullptr ? module->m_pDisplayControls->GetMMColor()
                                                     : QColor(255, 255, 255);
    } else {
        return false;
    }
    const QSize size = m_bufMask.GetSize();
    if (m_bufMask.GetRawData() == nullptr || size.width() <= 0 || size.height() <= 0)
        return false;
    m_MaskImage = QImage();
    m_bufMaskImage.Create(size, Helper::eCP_ON_CREATE);
    MP_MT_DrawGrey16MaskARGB32(size.width(), size.height(), 0, 0, size.width(), size.height(), size.width(),
                               size.height(), m_bufMask.GetRawData(), m_bufMaskImage.HandleClearPolicy(), 1, 1.0f,
                               tint.red(), tint.green(), tint.blue());
    m_MaskImage = QImage(reinterpret_cast<uchar*>(m_bufMaskImage.GetRawData()), size.width(), size.height(),
                         4 * size.width(), QImage::Format_ARGB32);
    return true;
}

void CImage::OnSaveModifiedMask()
{
    // The mask is generated afresh, because m_bufMask may still hold the pickable mask or an older
    // selection.
    if (!GenerateModifiedMask())
        return;
    const QSize size = m_bufMask.GetSize();
    if (m_bufMask.GetRawData() == nullptr || size.width() <= 0 || size.height() <= 0)
        return;
    if (g_pMainWindow != nullptr)
        g_pMainWindow->saveMaskImage(size.width(), size.height(), reinterpret_cast<const short*>(m_bufMask.GetRawData()));
}

bool CImage::CreateColorWheelImage()
{
    const QRectF area = GetImageRectF();
    // The wheel is square, so the shorter side of the area sets its size.
    const int side = int(std::min(area.width(), area.height()));
    GUI::LogLine(QStringLiteral("ColorModule::CImage::CreateColorWheelImage() -> Size: %1").arg(side));
    // possible while the window is still being laid out: keep the old wheel
    if (side <= 0)
        return false;
    // The view is dropped before the buffer is recreated at the new size. The pixels are then
    // zeroed, so whatever the painting leaves out stays black.
    m_ColorWheelImage = QImage();
    m_bufColorWheel.Create(QSize(side, side), Helper::eCP_ON_CREATE);
    unsigned int* pixels = m_bufColorWheel.HandleClearPolicy();
    std::memset(pixels, 0, std::size_t(side) * std::size_t(side) * sizeof(unsigned int));
    m_ColorWheelImage =
        QImage(reinterpret_cast<uchar*>(m_bufColorWheel.GetRawData()), side, side, 4 * side, QImage::Format_RGB32);
    GUI::SSaturationPair sat;
    // Full saturation at the rim, falling to none in the centre.
    sat.fOuter = 1.0f;
    sat.fInner = 0.0f;
    return GUI::PaintColorWheel(m_ColorWheelImage, 10.0f, 0.0f, sat, 1.0f, true, true);
}

// ---- cursor and magnifier

void CImage::UpdateCursor()
{
    // Override cursors form an application-wide stack. One is pushed only when the stack is empty
    // and otherwise the top is replaced, so repeated mouse moves do not pile up entries and a
    // single restore takes this one back.
    const bool picking = PickingSrc() || PickingDst();
    if (m_bMouseOnImage && picking) {
        const QCursor wanted =
            IsPickable(ToImagePosRel(m_pntMousePos)) ? g_CursorPipette : QCursor(Qt::ForbiddenCursor);
        const QCursor* current = QApplication::overrideCursor();
        if (current == nullptr)
            QApplication::setOverrideCursor(wanted);
        else if (current->shape() != wanted.shape() ||
                 (wanted.shape() == Qt::BitmapCursor &&
                  current->pixmap().cacheKey() != wanted.pixmap().cacheKey()))
            QApplication::changeOverrideCursor(wanted);
        return;
    }
    if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

void CImage::UpdateCursorZoom()
{
    if (m_pCursorZoomLabel == nullptr)
        return;
    // The magnifier helps only while a source colour is picked and image pixels are small; above
    // five view pixels per image pixel it stays hidden.
    if (m_bMouseOnImage && m_fPixelScale <= 5.0f && PickingSrc()) {
        // Moved ten pixels off the cursor so that it does not cover the spot being picked.
        m_pCursorZoomLabel->move(QCursor::pos() + QPoint(10, 10));
        m_pCursorZoomLabel->show();
        m_pCursorZoomLabel->Refill(m_pntMousePos);
    } else {
        m_pCursorZoomLabel->hide();
    }
}

// ---- painting and events

void CImage::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!m_Image.isNull() && ImageHasArea(m_rectImage) && ImageHasArea(GetImageRectF())) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setOpacity(1.0);
        painter.drawImage(m_rectImage, m_Image);
    }
    const CColorControls* c = ImageLayers(m_pImageControls);
    if (c == nullptr)
        return;
    const bool src = c->IsPickingSrcColor();
    const bool dst = c->IsPickingDstColor();
    // A destination pick hides the overlay, even if the modified mask is switched on.
    if (!dst && (src || c->IsModifiedMaskShown()) && !m_MaskImage.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(m_rectImage, m_MaskImage);
    }
    // Stays outside 0..1 unless a picking layer supplies a position, and the range test below then
    // draws no cross.
    QPointF marker(-1.0, -1.0);
    for (const CColorLayer* layer : c->m_vecLayers)
        if (src && layer->m_bPickSrc) {
            marker = layer->m_sSettings.m_pntSrcImagePosRel;
            break;
        } else if (!src && dst && layer->m_bPickDst) {
            marker = layer->m_sSettings.m_pntDstImagePosRel;
            break;
        }
    if (marker.x() >= 0.0 && marker.x() < 1.0 && marker.y() >= 0.0 && marker.y() < 1.0 &&
        !(m_rectImage.width() == 0.0 && m_rectImage.height() == 0.0)) {
        // The stored position is snapped to a whole image pixel and the cross set on that pixel's
        // middle. At a scale of 4, pixel 10 gives 10 * 4 + 2 = 42 from the image's left edge, so
        // the cross stays on its pixel at any zoom.
        const QPoint px = ToImagePixel(marker);
        const QPointF at = m_rectImage.topLeft() + QPointF(px) * m_fPixelScale +
                           QPointF(m_fPixelScale * 0.5, m_fPixelScale * 0.5);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(Qt::white, 1.0));
        GUI::DrawShadowedCross(painter, at, 16.0f, 0);
    }
}

void CImage::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (IsOnImage(pos)) {
        const bool left = GUI::IsLeftButton(event->button());
        const bool right = GUI::IsRightButton(event->button());
        // A second button pressed during a drag does not restart it, so the reference position and
        // m_bPanned survive.
        if ((left || right) && !m_bPanning) {
            m_pntPressPosRel = ToRelativePos(pos);
            m_bPanning = true;
            m_bPanned = false;
        }
        // The original is shown as long as the right button is held; mouseReleaseEvent switches
        // back.
        if (right && !m_bShowOriginal) {
            m_bShowOriginal = true;
            emit SigUpdate(eUPDATE_DISPLAY);
        }
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // Position and hover state are stored before SigUpdate, because UpdateCursor, the magnifier
    // and the mouse colour read them.
    m_pntMousePos = pos;
    m_bMouseOnImage = IsOnImage(pos);
    if (m_bPanning) {
        if (m_fZoom > 0.0f) {
            const QPointF r = ToRelativePos(pos);
            const QPointF d = r - m_pntPressPosRel;
            // The image follows the mouse, so the centre moves the opposite way. Dragging right by
            // 0.1 at zoom 2 with a fit ratio of 1 moves the centre left by 0.05.
            const QPointF centre(m_pntZoomCenterRel.x() - d.x() * m_sizeFitRatio.width() / m_fZoom,
                                 m_pntZoomCenterRel.y() - d.y() * m_sizeFitRatio.height() / m_fZoom);
            // The reference moves along with the mouse, so each event adds only the distance since
            // the last one.
            m_pntPressPosRel = r;
            SetZoom(centre, m_fZoom);
        }
        // Set by a move during a press even if the image could not shift, which keeps the release
        // from counting as a pick.
        m_bPanned = true;
    }
    emit SigUpdate(0);
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CImage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // Only a left click without movement picks a colour: the release must lie where the press was
    // and no move may have come between. Otherwise the end of a drag would change a layer's
    // colour.
    if (IsOnImage(pos) && GUI::IsLeftButton(event->button()) &&
        Helper::FuzzyEqualPoint(ToRelativePos(pos), m_pntPressPosRel) && !m_bPanned) {
        const QPointF rel = ToImagePosRel(pos);
        QColor color;
        if (PickingSrc()) {
            if (m_bMouseOnImage && IsPickable(rel) && ReadPixel(rel, &color))
                emit SigSetSrcColor(color, rel);
        } else if (PickingDst()) {
            if (m_bMouseOnImage && IsPickable(rel) && ReadPixel(rel, &color))
                emit SigSetDstColor(color, rel);
        }
    }
    // Releasing either button, even outside the image, ends both the drag and the view of the
    // original.
    m_bPanning = false;
    if (m_bShowOriginal) {
        m_bShowOriginal = false;
        emit SigUpdate(eUPDATE_DISPLAY);
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // The wheel picture is shown at its fitted size, so double click and mouse wheel do not zoom
    // it.
    if (!m_bColorWheelMode && IsOnImage(pos)) {
        if (isVisible())
            ToggleZoom(pos);
        emit SigUpdate(0);
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CImage::wheelEvent(QWheelEvent* event)
{
    // tilt wheels and touchpads send horizontal-only steps: no zoom
    const int delta = event->angleDelta().y();
    if (!m_bColorWheelMode && delta != 0 && isVisible()) {
        ZoomBy(delta >= 0 ? kZoomStep : kZoomStepOut);
        emit SigUpdate(0);
    }
    GUI::CBaseLabel::wheelEvent(event);
}

void CImage::leaveEvent(QEvent* event)
{
    // Cleared first, so that the two calls below find the mouse gone and take back the cursor and
    // the magnifier.
    m_bMouseOnImage = false;
    UpdateCursor();
    UpdateCursorZoom();
    emit SigUpdate(0);
    GUI::CBaseLabel::leaveEvent(event);
}

void CImage::hideEvent(QHideEvent* event)
{
    // The magnifier is a separate window and the override cursor belongs to the whole application,
    // so both are taken back here rather than left to the hiding of this widget.
    if (m_pCursorZoomLabel != nullptr)
        m_pCursorZoomLabel->hide();
    if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    GUI::CBaseLabel::hideEvent(event);
}

} // namespace ColorModule
