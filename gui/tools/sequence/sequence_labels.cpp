// The sequence player's picture and its film-strip timeline.

#include "engine/display/mp_views.h"
#include "foundation/helper_math.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/widgets/global_state.h"
#include "gui/widgets/gui_support.h"
#include "model/threadsafe_pixmap.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A longer series contributes just its first 2000 images to the film strip.
constexpr int kSeqMaxStripImages = 2000;

// The pixmap of an opaque ARGB32 buffer of w x h (read as RGB32: the same
// pixels without the conversion to premultiplied alpha). The copy keeps the
// pixmap's pixels apart from the buffer, which the next render overwrites.
QPixmap SeqPixmapOf(unsigned int* pixels, int w, int h)
{
    // This constructor only wraps the caller's memory; 4 * w is the row length in bytes, with no
    // padding between rows.
    const QImage image =
        QImage(reinterpret_cast<const uchar*>(pixels), w, h, 4 * w, QImage::Format_RGB32).copy();
    return CreatePixmapThreadSafe(&image).m_Pixmap;
}

} // namespace

// ---- Picture --------------------------------------------------------------------------------

CSequenceImageLabel::CSequenceImageLabel(CSequencePlayer* player)
    : GUI::CBaseLabel(player)
    , m_pPlayer(player)
{
    SetBorder(3.0f);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An explicit minimum overrides the size hint, so the pixmap shown does not stop the layout
    // from shrinking the label.
    setMinimumSize(1, 1);
}

// Renders the current frame pair into m_Buffer and makes it the label's pixmap. CalcFrames must
// have run for the current position first. An early return leaves the previous pixmap in place;
// before m_DrawRect is set again, it also leaves paintEvent with the border frame alone.
void CSequenceImageLabel::UpdateImage()
{
    m_DrawRect = QRectF();
    const QRectF area = GetImageRectF();
    // Written as negated comparisons so that NaN sizes are turned away too.
    if (!(area.width() > 0.0) || !(area.height() > 0.0))
        return;
    const ISequenceSource* source = m_pPlayer->Source();
    if (source == nullptr)
        return;
    const QSize imageSize = source->ImageSize();
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return;
    const QSizeF fitted = Helper::ScaleToAspectF(area.size(), QSizeF(imageSize), 0);
    const int w = Helper::Round(float(fitted.width()));
    const int h = Helper::Round(float(fitted.height()));
    if (w <= 0 || h <= 0)
        return;
    // Centres the fitted picture: an area 1000 wide and a fitted width of 800 leave (1000 - 800) /
    // 2 = 100 on the left. std::max stops a slightly larger fitted size from giving a negative
    // offset.
    const QRectF rect(area.x() + std::max(area.width() - fitted.width(), 0.0) / 2.0,
                      area.y() + std::max(area.height() - fitted.height(), 0.0) / 2.0, fitted.width(),
                      fitted.height());
    // Set before rendering, so if a step below gives up, the old pixmap is still drawn, stretched
    // to the new rectangle.
    m_DrawRect = rect;
    m_Buffer.tCreate(unsigned(w) * unsigned(h), Helper::eCP_ON_CREATE);
    unsigned int* pixels = m_Buffer.HandleClearPolicy();
    if (pixels == nullptr || !m_pPlayer->HasValidPair())
        return;
    const SSequenceFrames& f = m_pPlayer->m_Frames;
    const int a = int(f.uiFrameA);
    const int b = int(f.uiFrameB);
    const uint16_t* imageA = source->Image(a);
    const uint16_t* lumA = source->LuminanceMap(a);
    const int16_t* weightA = source->WeightMap(a);
    const uint16_t* imageB = source->Image(b);
    const uint16_t* lumB = source->LuminanceMap(b);
    const int16_t* weightB = source->WeightMap(b);
    // Both frames need all three buffers; if one is missing the last picture stays.
    if (!imageA || !lumA || !weightA || !imageB || !lumB || !weightB)
        return;
    const SSequencePlayerState& s = m_pPlayer->m_State;
    // The inputs have the source's size and the output is w x h, so this call scales as well as
    // blends. A nonzero result counts as failure.
    if (MP_UI_RenderSequenceBlend(imageSize.width(), imageSize.height(), imageA, lumA, weightA, imageB, lumB,
                                  weightB, w, h, pixels, f.fFrameBlend, s.fWeightBlendRel, 1,
                                  s.bImageBlend ? 1 : 0) != 0)
        return;
    setPixmap(SeqPixmapOf(pixels, w, h));
}

void CSequenceImageLabel::OnShowFileName(bool bState)
{
    // The label's own enter event and the timeline's signal both end here, and a repeated state
    // costs no repaint.
    if (m_bShowFileName == bState)
        return;
    m_bShowFileName = bState;
    update();
}

void CSequenceImageLabel::enterEvent(QEnterEvent* event)
{
    OnShowFileName(true);
    GUI::CBaseLabel::enterEvent(event);
}

void CSequenceImageLabel::leaveEvent(QEvent* event)
{
    OnShowFileName(false);
    GUI::CBaseLabel::leaveEvent(event);
}

void CSequenceImageLabel::paintEvent(QPaintEvent*)
{
    if (pixmap().isNull())
        return;
    QPainter painter(this);
    // Source mode overwrites the pixels instead of blending them. DrawFileName switches to
    // SourceOver, because the smoothed edges of the text have to mix with the picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    GUI::DrawBorderFrame(this, &painter);
    if (!m_DrawRect.isEmpty())
        painter.drawPixmap(m_DrawRect, pixmap(), QRectF(pixmap().rect()));
    if (m_bShowFileName)
        DrawFileName(&painter);
}

void CSequenceImageLabel::DrawFileName(QPainter* painter)
{
    const QRect contents = contentsRect();
    if (contents.isEmpty() || !m_pPlayer->HasValidPair() || m_pPlayer->Source() == nullptr)
        return;
    const SSequenceFrames& f = m_pPlayer->m_Frames;
    // Names the frame that weighs more: a blend of 0.3 gives frame A, 0.5 and above gives frame B.
    const QString name = m_pPlayer->Source()->FileName(int(f.fFrameBlend < 0.5f ? f.uiFrameA : f.uiFrameB));
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    painter->setFont(font);
    const QRect text = contents.adjusted(16, 16, -16, -16);
    const int align = Qt::AlignBottom | Qt::AlignHCenter;
    // A dark copy one pixel down and right keeps the white name readable on bright pictures.
    painter->setPen(QColor(0x2E, 0x2E, 0x2E));
    painter->drawText(text.translated(1, 1), align, name);
    painter->setPen(Qt::white);
    painter->drawText(text, align, name);
    painter->restore();
}

// ---- Timeline -------------------------------------------------------------------------------

CSequenceTimelineLabel::CSequenceTimelineLabel(CSequencePlayer* player)
    : GUI::CBaseLabel(player)
    , m_pPlayer(player)
{
    SetBorder(3.0f);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The player must have set m_iHeight before it creates this label. A height of 864 gives a
    // strip label of 54 pixels.
    setFixedHeight(std::max(player->m_iHeight / 16, 1));
}

// For changes that alter the strip's pixels, such as switching image blending; UpdateTimeline
// alone would keep the old strip.
void CSequenceTimelineLabel::OnUpdateTimeline()
{
    GUI::LogLine(QStringLiteral("CSequenceTimelineLabel::OnUpdateTimeline:"));
    RequestRebuild();
    UpdateTimeline();
}

// Runs on each timer tick, so the costly strip is rendered only while m_bRebuild is set. Otherwise
// it refreshes the rectangle and repaints, which moves the position line.
void CSequenceTimelineLabel::UpdateTimeline()
{
    m_StripRect = GetImageRectF();
    if (m_StripRect.isEmpty())
        return;
    const int w = Helper::Round(float(m_StripRect.width()));
    const int h = Helper::Round(float(m_StripRect.height()));
    if (w > 0 && h > 0)
        m_Buffer.tCreate(unsigned(w) * unsigned(h), Helper::eCP_ON_CREATE);
    if (m_bRebuild) {
        const ISequenceSource* source = m_pPlayer->Source();
        const int n = source ? std::min(source->Count(), kSeqMaxStripImages) : 0;
        unsigned int* pixels = m_Buffer.HandleClearPolicy();
        const QSize size = source ? source->ImageSize() : QSize();
        if (n > 1 && pixels != nullptr && w > 0 && h > 0) {
            std::vector<const unsigned short*> images(size_t(n), nullptr);
            for (int i = 0; i < n; ++i)
                images[size_t(i)] = source->Image(i);
            if (MP_CreateFilmStripARGB32(size.width(), size.height(), w, h, n, images.data(), pixels,
                                         m_pPlayer->m_State.bImageBlend ? 1 : 0) == 0)
                setPixmap(SeqPixmapOf(pixels, w, h));
        }
        // Cleared even when no strip came out, so a failure is not repeated on every tick. The
        // early return for an empty rectangle keeps the request pending.
        m_bRebuild = false;
    }
    update();
}

// Maps the relative position to label coordinates: a strip at x = 3 with width 1000 and position
// 0.25 gives 253. The result -1 means there is no strip, and DrawPosition then draws nothing.
float CSequenceTimelineLabel::GetPositionX() const
{
    if (m_StripRect.isEmpty())
        return -1.0f;
    const float x = float(m_StripRect.x()) + m_pPlayer->m_State.fSequencePosRel * float(m_StripRect.width());
    return std::clamp(x, float(m_StripRect.left()), float(m_StripRect.right()));
}

void CSequenceTimelineLabel::DrawPosition(QPainter* painter)
{
    const float x = GetPositionX();
    if (x < 0.0f)
        return;
    painter->save();
    QPen pen(Qt::white);
    // A cosmetic pen keeps its width in device pixels under any painter scaling.
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLine(QPointF(x, m_StripRect.top()), QPointF(x, m_StripRect.top() + m_StripRect.height()));
    painter->restore();
}

void CSequenceTimelineLabel::paintEvent(QPaintEvent*)
{
    if (pixmap().isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    GUI::DrawBorderFrame(this, &painter);
    if (!m_StripRect.isEmpty())
        painter.drawPixmap(m_StripRect, pixmap(), QRectF(pixmap().rect()));
    DrawPosition(&painter);
}

// The inverse of GetPositionX: with a strip at x = 3 and width 1000, a mouse at 503 gives 0.5.
// Dragging past either end gives 0 or 1.
float CSequenceTimelineLabel::RelativeX(float x) const
{
    if (m_StripRect.isEmpty())
        return 0.0f;
    return std::clamp(float((x - m_StripRect.x()) / m_StripRect.width()), 0.0f, 1.0f);
}

void CSequenceTimelineLabel::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    // A drag starts only inside the strip. Qt then sends the moves to this label until the button
    // is released, even from outside it.
    if (!m_StripRect.isEmpty() && m_StripRect.toRect().contains(p.toPoint())) {
        // CSequencePlayer::OnTimer reads this flag and holds playback still while the user drags.
        m_bDragging = true;
        emit SigSequencePosRel(RelativeX(float(p.x())));
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CSequenceTimelineLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        emit SigSequencePosRel(RelativeX(float(event->position().x())));
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CSequenceTimelineLabel::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CSequenceTimelineLabel::enterEvent(QEnterEvent* event)
{
    // The player connects this to the picture label, so hovering over the timeline shows the name
    // on the picture.
    emit SigShowFileName(true);
    GUI::CBaseLabel::enterEvent(event);
}

void CSequenceTimelineLabel::leaveEvent(QEvent* event)
{
    emit SigShowFileName(false);
    GUI::CBaseLabel::leaveEvent(event);
}
