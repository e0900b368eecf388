/*
 * Draws a colour wheel in a smooth and a grated form and turns one click on it into a picked
 * colour. The page sizes its label to three quarters of its own shorter side; the label's resize
 * and show events rebuild both images and then search the selected one for the spot nearest the
 * page's current colour. Painting, picking and the cursor all read the image chosen by the same
 * index. A press travels up as a signal, gains the page's colour id and is followed by the close
 * signal. The current colour has to be set before the page is shown, because its setter only
 * stores it.
 */
#include "gui/tools/selectivepainter/sepa_color_wheel.h"

#include "foundation/cursors.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

QString SePaWheelTooltip(const QString& text)
{
    // The markup makes Qt treat the tip as rich text. The text goes in unescaped, so markup
    // characters inside a translation take effect.
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// Red at 0, blue at 1, green at 2, red again at 3.
QColor SePaWheelHue(float t)
{
    static const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    if (t < 1.0f)
        return Helper::LerpColor(red, blue, t);
    // Each third of the circle blends two neighbouring primaries. An angle of 150 degrees arrives
    // as 1.25 and gives a colour a quarter of the way from blue to green.
    if (t < 2.0f)
        return Helper::LerpColor(blue, green, t - 1.0f);
    return Helper::LerpColor(green, red, t - 2.0f);
}

// Tells whether two cursors are the same, so that UpdateCursor can skip needless changes on every
// mouse move.
bool SePaSamePixmapCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    // Bitmap cursors all share one shape value, so they are told apart by pixmap and hot spot. The
    // cache key compares identity, not pixels: equal pictures loaded separately count as
    // different.
    return a.shape() != Qt::BitmapCursor
        || (a.pixmap().cacheKey() == b.pixmap().cacheKey() && a.hotSpot() == b.hotSpot());
}

} // namespace

// ---- the wheel label

CSePa_ColorWheelLabel::CSePa_ColorWheelLabel(CSePa_ColorWheel* wheel, QWidget* parent)
    : GUI::iCBaseLabel(parent)
    , m_pWheel(wheel)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking, moves arrive only while a button is held, and the pipette cursor would not
    // follow plain hovering.
    setMouseTracking(true);
    SetBorder(0);
}

CSePa_ColorWheelLabel::~CSePa_ColorWheelLabel()
{
    // The images only wrap the memory of the buffers, so each image is dropped before its buffer
    // is destroyed.
    for (int i = 0; i < 2; ++i) {
        m_imgWheel[i] = QImage();
        m_bufWheel[i].Destroy();
    }
}

// Rebuilds both wheels from the current size. It does not ask for a repaint; a caller outside a
// resize or show has to call update() itself, as OnGrating does.
void CSePa_ColorWheelLabel::CreateImage()
{
    QElapsedTimer timer;
    timer.start();
    const int a = std::min(width(), height());
    if (a < 1) {
        // nothing to draw on: an empty wheel, no marker
        for (QImage& image : m_imgWheel)
            image = QImage();
        m_iRadius = 0;
        m_pntCurrentColor = QPoint(0, 0);
        m_bOverWheel = false;
        return;
    }
    // The margin is taken off the radius, not the image. A side of 302 gives a radius of 151 - 16
    // = 135; sides below 34 give 0 or less and leave the images transparent.
    m_iRadius = a / 2 - kMargin;
    m_pntCenter = QPoint(width() / 2, height() / 2);
    const QPointF center(m_pntCenter);
    const QColor white(255, 255, 255);
    for (int i = 0; i < 2; ++i) {
        const bool grated = i == 1;
        m_bufWheel[i].Create(QSize(a, a), Helper::eCP_ON_CREATE);
        unsigned int* pixels = m_bufWheel[i].HandleClearPolicy();
        // Clears to alpha 0, which picking, the marker search and the cursor all read as "not on
        // the wheel". Pixels beyond the radius are skipped below and keep this value.
        std::memset(pixels, 0, size_t(a) * size_t(a) * sizeof(unsigned int));
        // No pixels are copied here, so the buffer must live at least as long as the image.
        m_imgWheel[i] = QImage(reinterpret_cast<uchar*>(pixels), a, a, a * 4, QImage::Format_ARGB32);
        // a radius of 0 leaves the wheel empty (no division by it)
        if (m_iRadius <= 0)
            continue;
        for (int y = 0; y < a; ++y) {
            unsigned int* row = pixels + size_t(y) * size_t(a);
            for (int x = 0; x < a; ++x) {
                const QPointF p(x, y);
                // 1 at the centre, 0 on the rim and negative outside; used below as the share of
                // white.
                float o = 1.0f - Helper::Distance(p, center) / float(m_iRadius);
                if (o < 0.0f)
                    continue;
                // Cuts the share of white into steps of 0.2; 0.5 becomes trunc(2.75) / 5 = 0.4.
                // The factor 5.5 gives pure white a disc of its own, from about 0.91 upwards; with
                // 5 only the exact centre would reach it.
                if (grated)
                    o = std::trunc(o * 5.5f) / 5.0f;
                float t = Helper::NormalizeAngle(Helper::AngleBetween(center, p) - 90.0f);
                // Snaps to the nearest multiple of 12, so sectors are centred on those multiples:
                // 17.8 becomes 17 / 12 = 1.42, then 1, then 12. An angle of 355 snaps to 360,
                // which is hue 3 and thus the same red as 0.
                if (grated)
                    t = float(Helper::Round(std::trunc(t) / 12.0f) * 12);
                const QColor c = Helper::LerpColor(SePaWheelHue(t / 120.0f), white, o);
                row[x] = qRgba(c.red(), c.green(), c.blue(), 255);
            }
        }
    }
    SetCurrentColorPos();
    GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::CreateImage() -> Time: %1 ms").arg(timer.elapsed()));
}

// Finds the marker position by comparing the current colour with each opaque pixel of the selected
// image. The point (0, 0) stands for "no marker"; it can never be a hit, as the corner lies
// outside the radius.
void CSePa_ColorWheelLabel::SetCurrentColorPos()
{
    m_pntCurrentColor = QPoint(0, 0);
    if (m_pWheel == nullptr || !IsValidImageIdx())
        return;
    QColor c = m_pWheel->GetCurrentColor();
    // Black gets no marker. This also covers the page's initial colour, whose components are all
    // 0.
    if (c.red() <= 0 && c.green() <= 0 && c.blue() <= 0)
        return;
    if (m_iImageIdx == 1)
        c = Helper::NormalizeColorBrightness(c);
    const QImage& image = m_imgWheel[m_iImageIdx];
    if (image.isNull())
        return;
    const int cr = c.red(), cg = c.green(), cb = c.blue();
    int best = INT_MAX;
    long long count = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            if (qAlpha(p) == 0)
                continue;
            // Sum of the three channel differences; the alpha of the current colour plays no part.
            const int d = std::abs(qRed(p) - cr) + std::abs(qGreen(p) - cg) + std::abs(qBlue(p) - cb);
            if (d < best) {
                best = d;
                count = 1;
                sumX = x;
                sumY = y;
            } else if (d == best) {
                // Pixels with the same distance are averaged, which puts the marker in the middle
                // of a flat grated field instead of at its first pixel.
                ++count;
                sumX += x;
                sumY += y;
            }
        }
    }
    if (count > 0) {
        // Mean rounded to the nearest pixel in whole numbers: a sum of 7 over 2 pixels gives (14 +
        // 2) / 4 = 4.
        m_pntCurrentColor = QPoint(int((2 * sumX + count) / (2 * count)), int((2 * sumY + count) / (2 * count)));
        GUI::LogLine(
            QStringLiteral("CSePa_ColorWheelLabel::SetCurrentColorPos() -> Found color with distance of: %1").arg(best));
    }
}

QColor CSePa_ColorWheelLabel::GetColorAt(const QPoint& position) const
{
    if (!IsValidImageIdx())
        return QColor(0, 0, 0, 0);
    const QImage& image = m_imgWheel[m_iImageIdx];
    if (image.isNull() || !image.rect().contains(position))
        return QColor(0, 0, 0, 0);
    // fromRgba keeps the alpha, which callers test to see whether the point is on the wheel.
    return QColor::fromRgba(image.pixel(position));
}

// Keeps at most one override cursor from this label. Qt stacks overrides, so a new one is pushed
// only when none is active; pushing on every move would leave entries that a single restore cannot
// remove.
void CSePa_ColorWheelLabel::UpdateCursor()
{
    const QCursor* active = QApplication::overrideCursor();
    if (!m_bOverWheel) {
        if (active != nullptr) {
            QApplication::restoreOverrideCursor();
            GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::UpdateCursor() -> Cursor restored."));
        }
    } else if (active != nullptr) {
        if (!SePaSamePixmapCursor(*active, g_CursorPipette)) {
            QApplication::changeOverrideCursor(g_CursorPipette);
            GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::UpdateCursor() -> Cursor changed."));
        }
    } else {
        QApplication::setOverrideCursor(g_CursorPipette);
        GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::UpdateCursor() -> Cursor set."));
    }
}

void CSePa_ColorWheelLabel::mousePressEvent(QMouseEvent* event)
{
    GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::mousePressEvent()"));
    // a press without a move before it still picks what lies under it
    const QPoint position = event->position().toPoint();
    // The button is not checked, so any mouse button picks.
    m_bOverWheel = GetColorAt(position).alpha() > 0;
    if (m_bOverWheel && IsValidImageIdx()) {
        QColor color = GetColorAt(position);
        color.setAlpha(255);
        emit SigColorSelect(color);
    }
    GUI::iCBaseLabel::mousePressEvent(event);
}

void CSePa_ColorWheelLabel::mouseMoveEvent(QMouseEvent* event)
{
    m_bOverWheel = GetColorAt(event->position().toPoint()).alpha() > 0;
    UpdateCursor();
    GUI::iCBaseLabel::mouseMoveEvent(event);
}

void CSePa_ColorWheelLabel::leaveEvent(QEvent* event)
{
    GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::leaveEvent()"));
    m_bOverWheel = false;
    UpdateCursor();
    GUI::iCBaseLabel::leaveEvent(event);
}

void CSePa_ColorWheelLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Drawn unscaled at the origin, so mouse positions index the image directly in GetColorAt.
    if (IsValidImageIdx() && !m_imgWheel[m_iImageIdx].isNull())
        painter.drawImage(QPoint(0, 0), m_imgWheel[m_iImageIdx]);
    if (m_pntCurrentColor != QPoint(0, 0)) {
        painter.setPen(QPen(Qt::white));
        GUI::DrawShadowedCross(painter, QPointF(m_pntCurrentColor), 16.0f, 0);
    }
}

void CSePa_ColorWheelLabel::resizeEvent(QResizeEvent* event)
{
    GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::resizeEvent()"));
    CreateImage();
    GUI::iCBaseLabel::resizeEvent(event);
}

void CSePa_ColorWheelLabel::showEvent(QShowEvent* event)
{
    GUI::LogLine(QStringLiteral("CSePa_ColorWheelLabel::showEvent()"));
    // Needed even at an unchanged size: the current colour may have been replaced while the label
    // was hidden.
    CreateImage();
    GUI::iCBaseLabel::showEvent(event);
}

// ---- the wheel page

CSePa_ColorWheel::CSePa_ColorWheel(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CreateLabel(layout);
    CreateButtons(layout);
}

CSePa_ColorWheel::~CSePa_ColorWheel()
{
    // Deleted here and not left to the QWidget destructor, so the label goes while the page it
    // points back to is still whole. Deleting a child also removes it from its parent.
    delete m_pLabel;
    m_pLabel = nullptr;
}

void CSePa_ColorWheel::CreateLabel(QVBoxLayout* layout)
{
    // This spacer and the one below the label share the spare height and keep the wheel vertically
    // centred.
    layout->addItem(new QSpacerItem(1, 0, QSizePolicy::Fixed, QSizePolicy::MinimumExpanding));
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    m_pLabel = new CSePa_ColorWheelLabel(this, this);
    row->addWidget(m_pLabel, 0, Qt::AlignHCenter);
    layout->addLayout(row);
    connect(m_pLabel, &CSePa_ColorWheelLabel::SigColorSelect, this, &CSePa_ColorWheel::OnColorSelect);
    layout->addItem(new QSpacerItem(1, 0, QSizePolicy::Fixed, QSizePolicy::MinimumExpanding));
}

void CSePa_ColorWheel::CreateButtons(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);

    m_pGratingButton = new GUI::CPushButton(this);
    const int side = GUI::ScaleToScreen(34);
    m_pGratingButton->setFixedSize(side, side);
    m_pGratingButton->setIcon(GUI::ThemeIcon(QStringLiteral("SP_3D_ColorCircle")));
    m_pGratingButton->setCheckable(true);
    m_pGratingButton->setChecked(false);
    m_pGratingButton->setToolTip(SePaWheelTooltip(tr("tooltip Selective Painter Window Color Wheel Grating")));
    // clicked comes after the check state has flipped, so OnGrating reads the new state.
    connect(m_pGratingButton, &QPushButton::clicked, this, &CSePa_ColorWheel::OnGrating);
    row->addWidget(m_pGratingButton, 0, Qt::AlignLeft);

    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedWidth(int(float(GUI::ScaleToScreen(76)) * 2.5f));
    m_pCloseButton->setFixedHeight(GUI::ScaleToScreen(34));
    m_pCloseButton->setToolTip(SePaWheelTooltip(tr("tooltip Selective Painter Window Close Color Wheel")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &CSePa_ColorWheel::OnClose);
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight);

    layout->addLayout(row);
}

// Keeps the label square; a page of 500 x 403 gives int(302.25) = 302. A changed size triggers the
// label's resize event and with it new images.
void CSePa_ColorWheel::FitLabel()
{
    const int s = std::min(width(), height());
    const int side = int(float(s) * 0.75f);
    if (m_pLabel != nullptr)
        m_pLabel->setFixedSize(side, side);
}

void CSePa_ColorWheel::OnClose()
{
    emit SigClose();
}

void CSePa_ColorWheel::OnColorSelect(QColor color)
{
    // The colour goes out before the close signal, so directly connected receivers have it before
    // the page is dismissed.
    emit SigColorSelect(m_iColorId, color);
    emit SigClose();
}

void CSePa_ColorWheel::OnGrating()
{
    const int index = (m_pGratingButton != nullptr && m_pGratingButton->isChecked()) ? 1 : 0;
    if (m_pLabel == nullptr || index == m_pLabel->GetImageIdx())
        return;
    // The index comes first, because CreateImage places the marker by searching the image that the
    // index selects.
    m_pLabel->SetImageIdx(index);
    m_pLabel->CreateImage();
    m_pLabel->update();
}

void CSePa_ColorWheel::resizeEvent(QResizeEvent* event)
{
    FitLabel();
    QWidget::resizeEvent(event);
}

void CSePa_ColorWheel::showEvent(QShowEvent* event)
{
    FitLabel();
    QWidget::showEvent(event);
}
