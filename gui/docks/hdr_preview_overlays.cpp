// What the preview label paints over the picture: the radius circle, the
// navigator while the view is dragged, the film strip of real-time playback,
// the thumbnail and gallery progress and the brush stamps. Texts and the
// navigator are placed in view coordinates, so they stay put while the
// picture scrolls under them.

#include "gui/docks/hdr_preview_label.h"

#include "engine/display/mp_brush.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "model/exposure_pixmaps.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

QFont Arial(int size)
{
    return QFont(QStringLiteral("Arial"), size);
}

// A text and its black shadow, both centred in their rectangles.
void ShadowText(QPainter& painter, const QRect& shadow, const QRect& text, const QColor& colour, const QString& s)
{
    // The shadow is drawn first so that the coloured text lies over it.
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(shadow, Qt::AlignCenter, s);
    painter.setPen(colour);
    painter.drawText(text, Qt::AlignCenter, s);
}

} // namespace

QString PreviewRemainingTimeText(float p, float elapsedMs)
{
    // Written as negated comparisons so that a NaN also gives an empty text; p = 0 would divide by
    // zero below.
    if (!(p > 0.0f) || !(elapsedMs > 0.0f))
        return QString();
    const double pd = double(p);
    // Extrapolates the elapsed time to the part still to do, adds a tenth and rounds up by one
    // second. With p = 0.25 after 25000 ms this is 1.1 * 25 * 0.75 / 0.25 = 82.5, so S = 83 and
    // the text says 1 Minute 23 Sekunden. At p = 1 one second remains.
    const int S = 1 + int(1.1 * double(elapsedMs) / 1000.0 * (1.0 - pd) / pd);
    const int M = S / 60, rest = S - 60 * M;
    QString text = QCoreApplication::translate("_QPreviewLabel", "verbleibende Berechnungszeit") + QStringLiteral(": ");
    const QString seconds = QCoreApplication::translate("_QPreviewLabel", "Sekunden");
    if (M > 1)
        text += QString::asprintf("%d ", M) + QCoreApplication::translate("_QPreviewLabel", "Minuten") +
                QString::asprintf(" %d ", rest) + seconds;
    else if (M == 1)
        text += QString::asprintf("%d ", M) + QCoreApplication::translate("_QPreviewLabel", "Minute") +
                QString::asprintf(" %d ", rest) + seconds;
    else
        text += QString::asprintf("%d ", rest) + seconds;
    return text;
}

bool _QPreviewLabel::viewOverlaysActive() const
{
    // m_bNavigatorShown holds what the last paint decided, so this answer can lag behind a press
    // or release until the label is painted again.
    return MP_GetRadiusDisplay() != 0 || MP_GetRealtimePreview() != 0 || MP_GetBrowserMode() > 0 ||
           m_bNavigatorShown;
}

void _QPreviewLabel::paintRadiusCircle(QPainter& painter)
{
    const float r = MP_GetDisplayRadius();
    if (MP_GetRadiusDisplay() == 0 || !(r >= 1.0f) || !g_pPostProcessingDock || !g_pPostProcessingDock->isVisible())
        return;
    // Converts r from pixmap to label pixels. A pixmap 3000 wide in a label 1500 wide gives s = 2,
    // so r = 200 is drawn as a circle 100 across; the preview mode factor may change that further.
    const float s = float(pixmap().width()) / float(std::max(1, width()));
    float D = r / s;
    if (g_pImagePreview && g_pImagePreview->previewModeButton()->isChecked())
        D *= MP_GetPreviewScalingFactor();
    // The centre of the view is mapped into the label, which keeps the circle in the middle of the
    // view at every scroll position.
    const QPoint C = mapFromParent(QPoint(m_pScrollArea->width() / 2, m_pScrollArea->height() / 2));
    const int cx = C.x(), cy = C.y();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen = painter.pen();
    pen.setWidth(2);
    // Leg of the 45 degree line from the centre. Dividing by 2.02 instead of 2 ends it just inside
    // the circle: D = 100 gives t = 35, a length of 49.5 against a radius of 50.
    const int t = int(D / 2.02f / std::sqrt(2.0f));
    pen.setStyle(Qt::DashLine);
    pen.setColor(QColor(32, 32, 32));
    painter.setPen(pen);
    // Each shape is drawn twice, first dark and shifted by one pixel, then light, so that it
    // stands out on bright and dark pictures alike.
    painter.drawLine(cx, cy + 1, cx + t, cy - t + 1);
    pen.setColor(QColor(255, 255, 192));
    painter.setPen(pen);
    painter.drawLine(cx, cy, cx + t, cy - t);
    pen.setStyle(Qt::SolidLine);
    pen.setColor(QColor(32, 32, 32));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(int(cx + 1 - D / 2), int(cy + 1 - D / 2), int(D), int(D));
    pen.setColor(QColor(224, 224, 224));
    painter.setPen(pen);
    painter.drawEllipse(int(cx - D / 2), int(cy - D / 2), int(D), int(D));
    pen.setWidth(1);
    pen.setColor(QColor(255, 255, 255));
    painter.setPen(pen);
    // A scale as wide as the circle, with longer ticks at its ends and a short one in the middle.
    // Its ends are labelled 0 and r, the value before the conversion to label pixels.
    const int y = int(cy + D / 2 + 4);
    const int x0 = int(cx - D / 2), x1 = int(cx + D / 2);
    painter.drawLine(x0, y, x1, y);
    painter.drawLine(x0, y, x0, y - 5);
    painter.drawLine(x1, y, x1, y - 5);
    painter.drawLine(cx, y, cx, y - 3);
    painter.setFont(Arial(10));
    const QColor light(255, 255, 192);
    const QRect zero(int(cx - D / 2 - 20 + 1), int(cy + D / 2 - 17 + 1), 40, 20);
    ShadowText(painter, zero, zero.translated(-1, -1), light, QStringLiteral("0"));
    const QRect value(int(cx + D / 2 - 20 + 1), int(cy + D / 2 - 17 + 1), 40, 20);
    ShadowText(painter, value, value.translated(-1, -1), light, QString::asprintf("%i", int(r)));
    painter.setFont(Arial(14));
    const int ty = int(cy + D / 2 + 3);
    const QString title = g_pImagePreview ? g_pImagePreview->getRadiusTitle() : QString();
    ShadowText(painter, QRect(cx - 49, ty + 1, 100, 20), QRect(cx - 50, ty, 100, 20), light, title);
    // The overlays that follow share this painter, so hint and composition mode are set back.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void _QPreviewLabel::paintNavigator(QPainter& painter)
{
    const int Wv = m_pScrollArea->width(), Hv = m_pScrollArea->height();
    const int Wl = width(), Hl = height();
    const bool larger = Wl > Wv || Hl > Hv;
    // The left button shows the navigator at once, other buttons after a drag of 5 pixels (3
    // across and 4 down give 9 + 16 = 25). Once shown it stays until the release, even if the
    // pointer returns to its start.
    const bool show = m_pScrollArea->m_bPressed && larger &&
                      (m_bNavigatorShown || m_pScrollArea->m_bLeftButton || m_pScrollArea->m_iDragDistance2 >= 25);
    // Stored before the return, because the next paint and viewOverlaysActive read it.
    m_bNavigatorShown = show;
    if (!show)
        return;
    const QPixmap pm = pixmap();
    int bw = std::clamp(int(0.3 * Wv), 0, pm.width());
    int bh = std::clamp(int(0.3 * Hv), 0, pm.height());
    // The box starts as 30 % of the view, limited to the pixmap size. It may be changed here, so
    // the test for an empty box has to come afterwards.
    FitSizeIntoBox(&bw, &bh, unsigned(pm.width()), unsigned(pm.height()));
    if (bw <= 0 || bh <= 0)
        return;
    // The place is 25 pixels from the lower left corner of the view. If the label begins further
    // right or ends higher, that point is outside it and P moves to 25 pixels from the label's own
    // edge: a label 200 pixels into the view gives x = -175, which becomes 25.
    QPoint P = mapFromParent(QPoint(25, Hv - bh - 25));
    if (P.x() < 0)
        P.setX(25);
    if (P.y() > Hl - bh - 25 + 3)
        P.setY(Hl - bh - 25);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(Qt::gray, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(P.x() - 6, P.y() - 6, bw + 11, bh + 11);
    pen.setColor(Qt::darkGray);
    painter.setPen(pen);
    const QRect inner(P.x() - 5, P.y() - 5, bw + 10, bh + 10);
    painter.drawRect(inner);
    const unsigned bg = MP_GetBackgroundColor();
    painter.fillRect(inner, QColor(int((bg >> 16) & 255), int((bg >> 8) & 255), int(bg & 255)).darker(300));

    // The fast step to twice the target size keeps the cost low for large pixmaps, and the smooth
    // step then halves the result without the roughness of pure fast scaling.
    const QPixmap thumb = pm.scaled(2 * bw, 2 * bh, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .scaled(bw, bh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(P, thumb);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The whole thumbnail is darkened by half; the visible part is drawn again undimmed further
    // down.
    painter.fillRect(QRect(P, thumb.size()), QColor(0, 0, 0, 128));

    QPoint V0 = mapFromParent(QPoint(0, 0));
    QPoint V1 = mapFromParent(QPoint(Wv, Hv));
    // Limits the visible area to the label, since the view can extend past it along one axis.
    V0 = QPoint(std::max(0, V0.x()), std::max(0, V0.y()));
    V1 = QPoint(std::min(Wl, V1.x()), std::min(Hl, V1.y()));
    // Visible area in thumbnail pixels. For a label 4000 wide, a thumbnail 300 wide and a view
    // covering 1000 to 2000, a = 75 and c = 150.
    const int a = int(float(V0.x()) / float(Wl) * float(bw)), b = int(float(V0.y()) / float(Hl) * float(bh));
    const int c = int(float(V1.x()) / float(Wl) * float(bw)), d = int(float(V1.y()) / float(Hl) * float(bh));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(P + QPoint(a, b), thumb, QRect(a, b, c - a, d - b));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen frame(QColor(224, 224, 255), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(frame);
    // A QRect built from two points includes the second one, hence c - 1 and d - 1.
    painter.drawRect(QRect(P + QPoint(a, b), P + QPoint(c - 1, d - 1)));
}

void _QPreviewLabel::paintRealtime(QPainter& painter)
{
    if (MP_GetRealtimePreview() == 0) {
        // Starts the strip from its first position at the next playback.
        m_iFilmFrame = 0;
        return;
    }
    const int Wl = width(), Hl = height();
    const int tw = m_FilmStripImage.width(), th = m_FilmStripImage.height();
    // An image that failed to load has width 0, which would divide by zero in the remainder and
    // leave the loop without an end.
    if (tw > 0) {
        for (int k = 0;; ++k) {
            // The strip moves one pixel to the left per paint and repeats after its own width.
            // With tw = 100 and frame 250 the copies start at -50, 50, 150 and so on, until one
            // lies beyond the right edge.
            const int x = k * tw - (m_iFilmFrame % tw);
            if (x >= Wl + tw)
                break;
            painter.drawImage(x, 0, m_FilmStripImage);
            painter.drawImage(x, Hl - th, m_FilmStripImage);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int Wv = m_pScrollArea->width();
    // Height by which the view exceeds the label. A spare 200 pixels makes the text rectangles 200
    // higher and so lowers the centred text by 100.
    const int R = std::max(0, m_pScrollArea->height() - Hl);
    const QPoint s = mapFromParent(QPoint(0, 30)), t = mapFromParent(QPoint(-2, 28));
    painter.setFont(Arial(18));
    const QString text = g_pImagePreview ? g_pImagePreview->getRealtimeText() : QString();
    ShadowText(painter, QRect(s, QSize(Wv + 1, R + 31)), QRect(t, QSize(Wv + 1, R + 31)), QColor(255, 255, 255), text);
    painter.setFont(Arial(12));
    ShadowText(painter, QRect(s, QSize(Wv + 1, R + 73)), QRect(t, QSize(Wv + 1, R + 73)), QColor(255, 255, 192),
               tr("Leertaste zum stoppen"));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Counted per paint and not by time, so the strip runs as fast as the label is repainted.
    ++m_iFilmFrame;
}

void _QPreviewLabel::paintBrowserProgress(QPainter& painter)
{
    const int mode = MP_GetBrowserMode();
    if (mode <= 0)
        return;
    const float p = MP_GetBrowserProgress();
    const int Wv = m_pScrollArea->width();
    const int R = std::max(0, m_pScrollArea->height() - height());
    const QPoint s = mapFromParent(QPoint(2, 32)), t = mapFromParent(QPoint(0, 30));
    // All lines share the same top and differ in height only, so the centred texts fall below one
    // another: with R = 0 the heights 26, 73 and 115 put them about 13, 36 and 57 pixels down. The
    // first rectangle is the shadow's, two pixels right and down.
    auto rects = [&](int h) { return std::make_pair(QRect(s, QSize(Wv + 1, h)), QRect(t, QSize(Wv + 1, h))); };
    painter.setCompositionMode(QPainter::CompositionMode_Source);

    QString title;
    if (mode == 1 || mode == 2)
        title = (mode == 1 ? tr("Vorschaubilder werden erzeugt") : tr("Galerie wird erstellt")) +
                QString::asprintf(" ... %3.0f", double(p) * 100.0) + QLatin1Char('%');
    painter.setFont(Arial(18));
    auto r = rects(R + 26);
    ShadowText(painter, r.first, r.second, QColor(255, 255, 255), title);

    QString hint = mode == 1 ? tr("Bitte einen Moment Geduld") : mode == 2 ? tr("ESC zum abbrechen") : QString();
    // The hint grows by one dot on each side per tenth done: p = 0.35 gives three on either side.
    // Modes above 2 have neither title nor hint text and show the dots alone.
    const int dots = int(p * 10.0f);
    for (int i = 0; i < dots; ++i)
        hint = QStringLiteral(". ") + hint + QStringLiteral(" .");
    painter.setFont(Arial(12));
    r = rects(R + 73);
    ShadowText(painter, r.first, r.second, QColor(255, 255, 192), hint);

    const QString remaining = PreviewRemainingTimeText(p, MP_GetBrowserElapsedTime());
    if (!remaining.isEmpty()) {
        painter.setFont(Arial(11));
        r = rects(R + 115);
        ShadowText(painter, r.first, r.second, QColor(255, 255, 255), remaining);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void _QPreviewLabel::paintBrushStamps(QPainter& painter)
{
    if (!m_bBrushMode)
        return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    MP_UI_RenderBrushStamp(129, 129, int(m_iBrushRed), int(m_iBrushGreen), int(m_iBrushBlue), m_fBrushOpacity);
    const unsigned int* stamp = MP_GetBrushStampImage();
    if (!stamp)
        return;
    // The engine's buffer is wrapped again only after it was rebuilt.
    if (m_BrushImage.isNull() || m_iBrushImageBuild != MP_GetBrushStampBuildCount() || m_pBrushImageSource != stamp) {
        // 516 is the row length in bytes, 129 pixels of 4 bytes. The copy gives m_BrushImage its
        // own pixels, so it does not depend on the engine's buffer afterwards.
        m_BrushImage = QImage(reinterpret_cast<const uchar*>(stamp), 129, 129, 516, QImage::Format_ARGB32).copy();
        m_iBrushImageBuild = MP_GetBrushStampBuildCount();
        m_pBrushImageSource = stamp;
    }
    const float L = stampSide();
    const int side = int(L);
    const QRect source(0, 1, 129, 128);
    const bool panorama = MP_GetPanoramaSource() == 1;
    const int Wd = width();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    auto stampAt = [&](const QPoint& p) {
        // Same rounding as in stampRect, which determines the area repainted for a hovering stamp;
        // the two have to change together.
        const QRect target(int(float(p.x()) - L / 2.0f), int(float(p.y()) - L / 2.0f), side, side);
        painter.drawImage(target, m_BrushImage, source);
        if (panorama) {
            painter.drawImage(target.translated(Wd, 0), m_BrushImage, source);
            painter.drawImage(target.translated(-Wd, 0), m_BrushImage, source);
        }
    };
    if (m_PointList.isEmpty()) {
        const QPoint at = mapFromGlobal(QCursor::pos());
        // Without a stroke the stamp follows the pointer. Painting it three times makes it denser:
        // a pixel of half opacity ends at 1 - 0.5 * 0.5 * 0.5 = 0.875.
        for (int i = 0; i < 3; ++i)
            stampAt(at);
        return;
    }
    // Far enough outside that the first point of a stroke inside the label is always drawn.
    QPoint last(-10, -10);
    for (const QPoint& p : m_PointList) {
        // Points less than 3 pixels away on both axes are left out: after (50, 50), (52, 52) is
        // skipped and (53, 50) is drawn. This thins the display only; drawEnded still delivers
        // every point.
        if (std::abs(p.x() - last.x()) < 3 && std::abs(p.y() - last.y()) < 3)
            continue;
        stampAt(p);
        last = p;
    }
}
