// The preview's scroll area and picture label: mouse handling, the picture
// (drawn from a scaled copy kept per pixmap, size and quality), the
// magnifier of a colour pick and the brush strokes. The overlays are in
// hdr_preview_overlays.cpp.

#include "gui/docks/hdr_preview_label.h"

#include "engine/display/mp_brush.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/cursors.h"
#include "gui/docks/hdr_image_preview.h"
#include "model/exposure_series.h"
#include "model/threadsafe_pixmap.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitPreviewImages()
{
    // Resources linked in from a static library may stay unregistered until this macro runs, so
    // the constructor calls this before it loads the film strip by its resource path.
    Q_INIT_RESOURCE(preview_images);
}

int g_iGlobalPickKind = -1;

namespace {

// A scaled copy is kept while the label is smaller than the pixmap and at
// most this many pixels (larger views draw their visible part directly).
constexpr qint64 kScaledCopyMaxPixels = qint64(32) << 20;

// 105 is 15 x 7, so the 7 x 7 block divides the magnifier into cells of whole pixels.
constexpr int kMagnifierSide = 105;
constexpr int kMagnifierCells = 7;

bool PickingColour()
{
    // Kind 4 alone is not enough: without an application-wide override cursor the preview counts
    // as not picking.
    return QApplication::overrideCursor() != nullptr && g_iGlobalPickKind == 4;
}

} // namespace

// ---- Scroll area ----------------------------------------------------------------------------

_QScrollArea::_QScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

void _QScrollArea::mousePressEvent(QMouseEvent* event)
{
    // Records where the drag starts: pointer, both scroll values and button. Later moves are
    // measured from this point and not from the previous move, so rounding cannot add up over a
    // long drag.
    if (!m_bBrushMode) {
        setCursor(g_CursorClosedHand);
        m_PressPos = event->position().toPoint();
        m_iDragDistance2 = 0;
        m_bLeftButton = event->button() == Qt::LeftButton;
        m_iScrollStartX = horizontalScrollBar()->value();
        m_iScrollStartY = verticalScrollBar()->value();
        // The repaint lets paintNavigator read the new m_bPressed; the flag keeps a second button
        // pressed during a drag from asking for another one.
        if (!m_bPressed) {
            m_bPressed = true;
            if (widget())
                widget()->update();
        }
    }
    if (event->button() == Qt::RightButton)
        emit SigSwapImage(true);
    QScrollArea::mousePressEvent(event);
}

void _QScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bBrushMode)
        setCursor(g_CursorOpenHand);
    // Checked outside the brush mode test, so a press that began before brush mode was switched on
    // is still ended here.
    if (m_bPressed) {
        m_bPressed = false;
        if (widget())
            widget()->update();
    }
    if (event->button() == Qt::RightButton)
        emit SigSwapImage(false);
    QScrollArea::mouseReleaseEvent(event);
}

void _QScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without a button come from the label's mouse tracking.
    if (!m_bBrushMode && QApplication::overrideCursor() == nullptr && event->buttons() != Qt::NoButton) {
        const QPoint p = event->position().toPoint();
        // Press position minus current position: a pointer pressed at x = 100 and now at 80 gives
        // dx = 20, the amount to add to the scroll start for the picture to follow the hand.
        const int dx = m_PressPos.x() - p.x(), dy = m_PressPos.y() - p.y();
        m_iDragDistance2 = dx * dx + dy * dy;
        emit cursorDrag(dx, dy, quint32(m_iScrollStartX), quint32(m_iScrollStartY));
    }
    QScrollArea::mouseMoveEvent(event);
}

void _QScrollArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_bBrushMode && event->button() == Qt::LeftButton)
        emit doubleClick();
    QScrollArea::mouseDoubleClickEvent(event);
}

void _QScrollArea::resizeEvent(QResizeEvent* event)
{
    emit sizeUpdated();
    QScrollArea::resizeEvent(event);
}

// ---- Label ----------------------------------------------------------------------------------

_QPreviewLabel::_QPreviewLabel(_QScrollArea* scrollArea)
    : QLabel(scrollArea)
    , m_pScrollArea(scrollArea)
{
    InitPreviewImages();
    // Without a parent this label is a window of its own that can reach beyond the preview; the
    // destructor has to delete it.
    m_pMagnifierLabel = new QLabel();
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // The conditional covers the whole right side: Wayland gets ToolTip alone, other platforms get
    // both remaining flags. Wayland does not let a client place an ordinary top-level window, and
    // showMagnifier positions this one by global coordinates.
    m_pMagnifierLabel->setWindowFlags(wayland ? Qt::ToolTip : Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    m_pMagnifierLabel->setFixedSize(kMagnifierSide, kMagnifierSide);
    m_pMagnifierLabel->hide();
    // Longer strokes than the 256 built-in points get their memory here once; clear() keeps that
    // capacity for the next stroke.
    m_PointList.reserve(1000);
    m_FilmStripImage = QImage(QStringLiteral(":/images/Filmstreifen.png"));
    // Moves without a pressed button are needed for the pixel report, the magnifier and the
    // hovering brush stamp.
    setMouseTracking(true);
}

_QPreviewLabel::~_QPreviewLabel()
{
    delete m_pMagnifierLabel;
}

bool _QPreviewLabel::hasPicture() const
{
    return !pixmap().isNull();
}

void _QPreviewLabel::setBrushMode(bool on, float size, float opacity, unsigned red, unsigned green, unsigned blue)
{
    // Points of an unfinished stroke are dropped, so no drawEnded follows for them. The scroll
    // area has a brush flag of its own, which is not touched here.
    m_bBrushMode = on;
    m_fBrushSize = size;
    m_fBrushOpacity = opacity;
    m_PointList.clear();
    m_iBrushRed = red;
    m_iBrushGreen = green;
    m_iBrushBlue = blue;
    m_LastStampRect = QRect();
    update();
}

QPoint _QPreviewLabel::pixmapPosition(const QPointF& labelPos) const
{
    const double s = double(pixmap().width()) / double(std::max(1, width()));
    return QPoint(int(labelPos.x() * s), int(labelPos.y() * s));
}

float _QPreviewLabel::stampSide() const
{
    const CExposureSeries* series = g_pExposureSeries;
    const QPixmap pm = pixmap();
    if (!series || pm.isNull() || width() <= 0)
        return 0.0f;
    // The stamp measures 5 % of the longer series side at brush size 1. With a 6000 x 4000 series
    // that is 300 pixels; a 6000 pixel wide pixmap shown 1500 wide divides it by 4, which leaves
    // 75 label pixels if preview mode is off and the reduction factor is 1.
    float L = float(std::max(series->m_iWidth, series->m_iHeight)) * 0.1f * 0.5f;
    if (g_Options.m_bPreviewMode)
        L *= MP_GetPreviewScalingFactor();
    L /= float(pm.width()) / float(width());
    L *= m_fBrushSize;
    return L / float(std::max(1, MP_GetImageReductionFactor()));
}

// ---- Picture --------------------------------------------------------------------------------

QPixmap _QPreviewLabel::scaledPicture()
{
    const QPixmap pm = pixmap();
    if (pm.isNull() || width() <= 0 || height() <= 0)
        return QPixmap();
    const bool smooth = MP_GetDisplayQuality() == 1;
    // The copy is reused only while pixmap, label size and quality are all unchanged. A new pixmap
    // brings a new cacheKey, so setting a picture needs no explicit reset.
    if (m_iScaledKey == pm.cacheKey() && m_ScaledSize == size() && m_bScaledSmooth == smooth &&
        !m_ScaledPicture.isNull())
        return m_ScaledPicture;
    QImage scaled(size(), QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved into the pixmap. Source mode
        // copies the pixels with their alpha and does not blend them with the transparent fill.
        QPainter painter(&scaled);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawPixmap(QRect(QPoint(0, 0), size()), pm);
    }
    m_ScaledPicture = QPixmap::fromImage(std::move(scaled));
    m_iScaledKey = pm.cacheKey();
    m_ScaledSize = size();
    m_bScaledSmooth = smooth;
    return m_ScaledPicture;
}

void _QPreviewLabel::paintPicture(QPainter& painter, const QRect& exposed)
{
    const QPixmap pm = pixmap();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Chooses the cheapest way to paint: a direct copy at equal size, the cached copy for reduced
    // views, otherwise scaling on the fly. A label of 8000 x 4000 has 32,000,000 pixels and still
    // uses the cache, whose limit is 33,554,432.
    if (pm.size() == size()) {
        painter.drawPixmap(exposed, pm, exposed);
    } else if (pm.width() >= width() && pm.height() >= height() &&
               qint64(width()) * height() <= kScaledCopyMaxPixels) {
        const QPixmap scaled = scaledPicture();
        painter.drawPixmap(exposed, scaled, exposed);
    } else {
        // Enlarged (or huge) views: only the exposed part is sampled.
        painter.save();
        // The target rectangle is the whole label, so the scale is the same for every exposed part
        // and neighbouring repaints fit together; the clip limits the work.
        painter.setClipRect(exposed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, MP_GetDisplayQuality() == 1);
        painter.drawPixmap(QRect(QPoint(0, 0), size()), pm);
        painter.restore();
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void _QPreviewLabel::paintEvent(QPaintEvent* event)
{
    if (!hasPicture())
        return;
    QPainter painter(this);
    // The picture has to come first, since the overlays lie on top of it. Painting also changes
    // state: paintNavigator updates m_bNavigatorShown and paintRealtime advances the film strip.
    paintPicture(painter, event->rect());
    paintRadiusCircle(painter);
    paintNavigator(painter);
    paintRealtime(painter);
    paintBrowserProgress(painter);
    paintBrushStamps(painter);
}

// ---- Pointer --------------------------------------------------------------------------------

void _QPreviewLabel::enterEvent(QEnterEvent* event)
{
    m_bMouseInside = true;
    if (!m_bBrushMode)
        m_pMagnifierLabel->setVisible(PickingColour());
    QLabel::enterEvent(event);
}

void _QPreviewLabel::leaveEvent(QEvent* event)
{
    m_bMouseInside = false;
    emit leaveSignal();
    if (!m_bBrushMode)
        m_pMagnifierLabel->hide();
    // Repainting the last stamp area removes the hovering stamp; the empty rectangle then tells
    // updateHoverStamp that there is no old position to add.
    if (m_bBrushMode && m_LastStampRect.isValid()) {
        update(m_LastStampRect);
        m_LastStampRect = QRect();
    }
    QLabel::leaveEvent(event);
}

void _QPreviewLabel::showMagnifier(const QPoint& pixel, const QPoint& globalPos)
{
    const QPixmap pm = pixmap();
    // A pixmap narrower or lower than the 7 x 7 block has no magnifier.
    if (pm.width() < kMagnifierCells || pm.height() < kMagnifierCells) {
        m_pMagnifierLabel->hide();
        return;
    }
    const int half = kMagnifierCells / 2;
    // The centre is kept 3 pixels from each edge so that the block lies fully inside the pixmap.
    // At a width of 100, pixel 0 gives cx = 3 and columns 0 to 6, pixel 99 gives cx = 96 and
    // columns 93 to 99.
    const int cx = std::clamp(pixel.x(), half, pm.width() - half - 1);
    const int cy = std::clamp(pixel.y(), half, pm.height() - half - 1);
    const QImage block =
        pm.copy(cx - half, cy - half, kMagnifierCells, kMagnifierCells).toImage().convertToFormat(QImage::Format_ARGB32);
    unsigned int patch[kMagnifierCells * kMagnifierCells];
    for (int y = 0; y < kMagnifierCells; ++y)
        for (int x = 0; x < kMagnifierCells; ++x)
            patch[y * kMagnifierCells + x] = block.pixel(x, y);
    QImage out(kMagnifierSide, kMagnifierSide, QImage::Format_ARGB32);
    if (!out.isNull()) {
        MP_UI_RenderPixelLoupe(kMagnifierSide, kMagnifierSide, kMagnifierCells, kMagnifierCells, patch,
                               reinterpret_cast<unsigned int*>(out.bits()));
        m_pMagnifierLabel->setPixmap(CreatePixmapThreadSafe(&out).m_Pixmap);
    }
    m_pMagnifierLabel->move(globalPos + QPoint(10, 10));
    m_pMagnifierLabel->show();
}

QRect _QPreviewLabel::stampRect(const QPoint& at) const
{
    const float L = stampSide();
    // Has to match the target rectangle in paintBrushStamps. For x = 100 and a side of 75 the
    // stamp starts at 62 and is 75 wide; with the slack the rectangle runs from 61 to 137.
    const QRect r(int(float(at.x()) - L / 2.0f), int(float(at.y()) - L / 2.0f), int(L), int(L));
    // One pixel of slack for the smooth edge of the scaled stamp.
    return r.adjusted(-1, -1, 1, 1);
}

void _QPreviewLabel::updateHoverStamp(const QPoint& at)
{
    // Old and new place are repainted together, otherwise the old stamp would stay behind. For a
    // panorama, paintBrushStamps repeats each stamp one label width to either side, so the region
    // is repeated too.
    QRect now = stampRect(at);
    QRegion region(now);
    if (m_LastStampRect.isValid())
        region += m_LastStampRect;
    if (MP_GetPanoramaSource() == 1) {
        const QRegion base = region;
        region += base.translated(width(), 0);
        region += base.translated(-width(), 0);
    }
    m_LastStampRect = now;
    update(region);
}

void _QPreviewLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPixmap pm = pixmap();
    if (!pm.isNull()) {
        const QPoint P = pixmapPosition(event->position());
        // While a button is held the pointer can leave the label, so the colour is read at the
        // nearest pixel inside. moveSignal still carries the unclamped position P.
        const QPoint inside(std::clamp(P.x(), 0, pm.width() - 1), std::clamp(P.y(), 0, pm.height() - 1));
        const QRgb rgb = pm.copy(inside.x(), inside.y(), 1, 1).toImage().pixel(0, 0);
        emit moveSignal(P, rgb);
        if (m_bBrushMode) {
            if (event->buttons() & Qt::LeftButton)
                m_PointList.append(event->position().toPoint());
            updateHoverStamp(event->position().toPoint());
        } else if (PickingColour()) {
            showMagnifier(P, event->globalPosition().toPoint());
        } else {
            m_pMagnifierLabel->hide();
        }
    }
    QLabel::mouseMoveEvent(event);
}

void _QPreviewLabel::mousePressEvent(QMouseEvent* event)
{
    if (m_bBrushMode && (event->buttons() & Qt::LeftButton)) {
        // With a point stored at the press, a click without any movement is a stroke too.
        m_PointList.append(event->position().toPoint());
        updateHoverStamp(event->position().toPoint());
    }
    QLabel::mousePressEvent(event);
}

void _QPreviewLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bBrushMode) {
        if (!m_PointList.isEmpty()) {
            const CExposureSeries* series = g_pExposureSeries;
            // The stroke goes out with its points in label coordinates but its size in full series
            // pixels, without the zoom that stampSide applies: 300 for a 6000 pixel side at brush
            // size 1. Without a series the size is 0.
            const float full = series ? float(std::max(series->m_iWidth, series->m_iHeight)) : 0.0f;
            const QVarLengthArray<QPoint> points(m_PointList.begin(), m_PointList.end());
            emit drawEnded(points, full * 0.1f * 0.5f * m_fBrushSize, m_fBrushOpacity);
            m_PointList.clear();
        }
        update();
    }
    QLabel::mouseReleaseEvent(event);
}

void _QPreviewLabel::wheelEvent(QWheelEvent* event)
{
    // Accepted before any return, so the scroll area never scrolls by the wheel over the label.
    // During a stroke zooming is ignored, because the collected points are label positions that a
    // new label size would displace.
    event->accept();
    if (m_bBrushMode && (event->buttons() & Qt::LeftButton))
        return;
    if (!hasPicture())
        return;
    emit wheelZoom(event->angleDelta().y(), pixmapPosition(event->position()));
}
