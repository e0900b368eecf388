/*
 * Draws thumbnails as icons of a push button and lays small hover buttons over the texture ones.
 * Setters record a requested state, and UpdateIcon redraws only when it differs from the displayed
 * one. The overlay buttons are plain objects, not widgets: the texture thumbnail forwards its
 * paint and mouse events to them, and they report a completed click by a signal. Opening swaps the
 * open button for the close, load, save and delete ones; closing swaps them back.
 */
#include "gui/tools/selectivepainter/sepa_thumbnail.h"

#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_style_colors.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"
#include "model/threadsafe_pixmap.h"

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

// Scratch space shared by all thumbnails, so two of them must not draw at the same time. Each draw
// calls Create before writing, which is why a destructor can free the buffers while other
// thumbnails live on.
Helper::CARGB32Buffer CSePa_Thumbnail::s_bufIconARGB;
Helper::CRGB48Buffer CSePa_Thumbnail::s_bufIconRGB48;

namespace {

constexpr unsigned int kEmptyBase = 0x585858u;
constexpr unsigned int kEmptyCell = 0xA8A8A8u;
constexpr unsigned int kFrameDark = 0x2E2E2Eu;

// Draws the 1-pixel outline at inset k of a width x height ARGB image.
void DrawOutline(unsigned int* pixels, int width, int height, int k, unsigned int rgb)
{
    // Inset 1 in a width of 10 gives columns 1 to 8. An inset past the middle makes x0 > x1 (width
    // 4, k 2: 2 and 1) and draws nothing.
    const int x0 = k, y0 = k, x1 = width - 1 - k, y1 = height - 1 - k;
    if (x0 > x1 || y0 > y1)
        return;
    const unsigned int argb = 0xFF000000u | rgb;
    for (int x = x0; x <= x1; ++x) {
        pixels[size_t(y0) * width + x] = argb;
        pixels[size_t(y1) * width + x] = argb;
    }
    for (int y = y0; y <= y1; ++y) {
        pixels[size_t(y) * width + x0] = argb;
        pixels[size_t(y) * width + x1] = argb;
    }
}

QColor FromRgb(unsigned int rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

// ---- CSePa_Thumbnail ------------------------------------------------------------------------

CSePa_Thumbnail::CSePa_Thumbnail(int placeholder, QWidget* parent)
    : GUI::COpacityPushButton(parent)
    , m_bPlaceholder(placeholder)
{
    SetSize(QSize(kMinSide, kMinSide));
}

CSePa_Thumbnail::~CSePa_Thumbnail()
{
    s_bufIconARGB.Destroy();
    s_bufIconRGB48.Destroy();
}

void CSePa_Thumbnail::SetSize(const QSize& requested)
{
    if (requested.width() <= 0 || requested.height() <= 0)
        return;
    const QSize size(std::max(requested.width(), kMinSide), std::max(requested.height(), kMinSide));
    // Minimum and maximum are compared too, since a widget can happen to have this size without
    // being fixed to it.
    if (size == this->size() && minimumSize() == size && maximumSize() == size)
        return;
    setFixedSize(size);
    m_IconSize = QSize(size.width() - kIconInset, size.height() - kIconInset);
    setIconSize(m_IconSize);
    // The requested state has not changed, so without this reset UpdateIcon would return and keep
    // the icon of the old size.
    m_iDisplayState = eSTATE_NONE;
    UpdateIcon();
}

void CSePa_Thumbnail::SetImage(const Helper::SImageDataRef& image)
{
    if (!image.IsValid()) {
        Clear();
        return;
    }
    m_imgRef = image;
    m_iRequestedState = eSTATE_IMAGE;
    // A second image requests the same state as the first; the reset forces the redraw.
    m_iDisplayState = eSTATE_NONE;
    UpdateIcon();
}

void CSePa_Thumbnail::SetTexture(int textureIdx, bool selected, bool deletable)
{
    if (textureIdx < 0) {
        Clear();
        return;
    }
    m_iTextureIdx = textureIdx;
    m_bSelected = selected;
    m_bDeletable = deletable;
    m_iRequestedState = eSTATE_TEXTURE;
    m_iDisplayState = eSTATE_NONE;
    UpdateIcon();
}

void CSePa_Thumbnail::Clear()
{
    m_iTextureIdx = -1;
    m_bSelected = false;
    m_bDeletable = false;
    m_imgRef.Clear();
    m_iRequestedState = m_bPlaceholder ? eSTATE_EMPTY : eSTATE_NO_ICON;
    // m_iDisplayState is not reset here, so clearing an already cleared thumbnail draws nothing.
    UpdateIcon();
}

void CSePa_Thumbnail::UpdateIcon()
{
    if (m_iRequestedState == m_iDisplayState)
        return;
    switch (m_iRequestedState) {
    case eSTATE_NO_ICON:
        if (!icon().isNull())
            setIcon(QIcon());
        break;
    case eSTATE_EMPTY:
        DrawEmptyIcon();
        break;
    case eSTATE_IMAGE:
        DrawImageIcon();
        break;
    case eSTATE_TEXTURE:
        DrawTextureIcon();
        break;
    default:
        break;
    }
    // Recorded even when a draw function returned early, so the next attempt comes only with a new
    // request or a reset of the displayed state.
    m_iDisplayState = m_iRequestedState;
}

void CSePa_Thumbnail::SetIconFromBuffer(const QSize& size)
{
    // The QImage only wraps the buffer, which must therefore hold the pixels without gaps between
    // rows (4 bytes each) and stay untouched until the pixmap is made.
    const QImage image(reinterpret_cast<const uchar*>(s_bufIconARGB.GetRawData()), size.width(), size.height(),
                       qsizetype(size.width()) * 4, QImage::Format_ARGB32);
    const CThreadSafePixmap pixmap = CreatePixmapThreadSafe(&image);
    setIcon(QIcon(pixmap.m_Pixmap));
}

void CSePa_Thumbnail::DrawEmptyIcon()
{
    if (m_IconSize.width() < kMinIconSide || m_IconSize.height() < kMinIconSide)
        return;
    s_bufIconARGB.Create(m_IconSize, Helper::eCP_ON_CREATE);
    QImage image(reinterpret_cast<uchar*>(s_bufIconARGB.GetRawData()), m_IconSize.width(), m_IconSize.height(),
                 qsizetype(m_IconSize.width()) * 4, QImage::Format_ARGB32);
    GUI::DrawCheckerboard(image, 8, FromRgb(kEmptyBase), FromRgb(kEmptyCell));
    SetIconFromBuffer(m_IconSize);
}

void CSePa_Thumbnail::DrawImageIcon()
{
    if (m_IconSize.width() < kMinIconSide || m_IconSize.height() < kMinIconSide || !m_imgRef.IsValid())
        return;
    // The icon gets the fitted size rather than m_IconSize, so an image of other proportions has
    // no bars drawn beside it.
    const QSize target = Helper::ScaleToAspect(m_IconSize, m_imgRef.m_Size, 0);
    // A very long image can fit to a side of 0: then there is nothing to draw.
    if (target.width() <= 0 || target.height() <= 0) {
        GUI::LogLine(QStringLiteral("CSePa_Thumbnail::DrawImageIcon() -> Nothing to draw: %1 x %2")
                         .arg(target.width())
                         .arg(target.height()));
        return;
    }
    // Resampling works on 16 bits per channel; only the small result is converted to 8 bits for
    // the icon.
    s_bufIconRGB48.Create(target, Helper::eCP_ON_CREATE);
    s_bufIconARGB.Create(target, Helper::eCP_ON_CREATE);
    const float w = float(m_imgRef.m_Size.width()), h = float(m_imgRef.m_Size.height());
    MP_MT_ResampleRegion(float(target.width()), float(target.height()), float(target.width()), w, h, 0.0f, 0.0f, w,
                         h, m_imgRef.m_pData, s_bufIconRGB48.GetRawData());
    MP_MT_ConvertRGB48ToARGB32(target.width(), target.height(), s_bufIconRGB48.GetRawData(),
                               s_bufIconARGB.GetRawData());
    SetIconFromBuffer(target);
}

void CSePa_Thumbnail::DrawTextureIcon()
{
    if (m_IconSize.width() < kMinIconSide || m_IconSize.height() < kMinIconSide || m_iTextureIdx < 0)
        return;
    s_bufIconARGB.Create(m_IconSize, Helper::eCP_ON_CREATE);
    const int w = m_IconSize.width(), h = m_IconSize.height();
    unsigned int* pixels = s_bufIconARGB.GetRawData();
    // Any result but 1 leaves the icon that was set before.
    if (MP_UI_RenderImageSlotARGB(w, h, pixels, m_iTextureIdx) != 1)
        return;
    if (m_bSelected) {
        bool ok = false;
        // Read as hexadecimal digits; a value that does not parse leaves out the frame, and the
        // icon is still set.
        const unsigned int select = GUI::ResolveStyleSheet(QStringLiteral("STYLE_SELECTCOLOR")).toUInt(&ok, 16);
        if (ok) {
            const int frame = GUI::IsLargeScreen() ? 4 : 2;
            for (int k = 0; k < frame; ++k)
                DrawOutline(pixels, w, h, k, select);
            // The dark lines continue inside the coloured ones: with frame 2, insets 0 and 1 are
            // coloured and 2 is dark; with 4, 0 to 3 are coloured and 4 and 5 dark.
            for (int k = frame; k < frame + frame / 2; ++k)
                DrawOutline(pixels, w, h, k, kFrameDark);
        }
    }
    SetIconFromBuffer(m_IconSize);
}

// ---- CSePa_ThumbnailButton ------------------------------------------------------------------

CSePa_ThumbnailButton::CSePa_ThumbnailButton(QWidget* parent, bool delayed)
    : QObject(nullptr)
    , m_pParent(parent)
    , m_bDelayed(delayed)
    , m_pShowTimer(new QTimer(this))
{
    m_pShowTimer->setSingleShot(true);
    m_pShowTimer->setInterval(kShowDelayMs);
    connect(m_pShowTimer, &QTimer::timeout, this, &CSePa_ThumbnailButton::OnShowTimer);
}

CSePa_ThumbnailButton::~CSePa_ThumbnailButton() = default;

void CSePa_ThumbnailButton::SetSize(int side)
{
    m_rect = QRect(0, 0, side, side);
    // Centres the icon; a side below kIconSide gives a margin of 0, and the icon area shrinks with
    // the button. The rectangle is back at the origin now, so MoveTo has to follow.
    m_iMargin = std::max(0, (side - kIconSide) / 2);
    m_rectIcon = m_rect.adjusted(m_iMargin, m_iMargin, -m_iMargin, -m_iMargin);
}

void CSePa_ThumbnailButton::MoveTo(const QPoint& topLeft)
{
    m_rect.moveTopLeft(topLeft);
    m_rectIcon = m_rect.adjusted(m_iMargin, m_iMargin, -m_iMargin, -m_iMargin);
}

bool CSePa_ThumbnailButton::Contains(const QPoint& position) const
{
    // The second argument leaves out the border pixels: a button of 20 pixels at 0 takes positions
    // 1 to 18 on each axis.
    return m_rect.contains(position, true);
}

void CSePa_ThumbnailButton::RepaintArea() const
{
    if (m_pParent != nullptr)
        m_pParent->update(m_rect);
}

void CSePa_ThumbnailButton::Show()
{
    if (m_bVisible)
        return;
    if (m_bDelayed) {
        // Show is called again on mouse moves. Restarting a running timer each time would put off
        // the button for as long as the mouse moves.
        if (!m_pShowTimer->isActive())
            m_pShowTimer->start();
        return;
    }
    m_bVisible = true;
    RepaintArea();
}

void CSePa_ThumbnailButton::Hide()
{
    // A pending show has to be cancelled too, or the button would appear after it was hidden.
    if (m_pShowTimer->isActive())
        m_pShowTimer->stop();
    if (m_bVisible) {
        m_bVisible = false;
        RepaintArea();
    }
}

void CSePa_ThumbnailButton::OnShowTimer()
{
    if (!m_bEnabled)
        return;
    m_bVisible = true;
    // The mouse may already rest where the button appears, with no move event to follow, so the
    // hover state is taken from the cursor, mapped to the parent's coordinates in which m_rect is
    // kept.
    if (m_pParent != nullptr)
        UpdateHover(m_pParent->mapFromGlobal(QCursor::pos()));
    RepaintArea();
}

// Switches between 0 (idle) and 1 (hovered) and shows or hides the tool tip with it. State 2
// (pressed) is left alone, so dragging off a held button changes nothing before the release.
// Repainting is up to the caller.
void CSePa_ThumbnailButton::UpdateHover(const QPoint& position)
{
    const bool inside = Contains(position);
    if (m_iState == 1 && !inside) {
        m_iState = 0;
        if (m_bToolTipShown) {
            QToolTip::hideText();
            m_bToolTipShown = false;
        }
    } else if (m_iState == 0 && inside) {
        m_iState = 1;
        if (!m_bToolTipShown && m_pParent != nullptr) {
            QToolTip::showText(QCursor::pos(), m_strToolTip, m_pParent);
            m_bToolTipShown = true;
        }
    }
}

// Ends a press: state 2 drops to 0, and UpdateHover lifts it to 1 if the mouse is still inside.
// Only that case counts as a click.
void CSePa_ThumbnailButton::HandleRelease(const QPoint& position)
{
    if (!m_bEnabled || !m_bVisible)
        return;
    const int before = m_iState;
    bool pressed = false;
    if (m_iState == 2) {
        m_iState = 0;
        UpdateHover(position);
        pressed = Contains(position);
    }
    if (m_iState != before)
        RepaintArea();
    // Emitted last, since the connected slot may hide this button or show others; its own state
    // and repaint are settled by then.
    if (pressed)
        emit SigPressed();
}

void CSePa_ThumbnailButton::Paint(QPainter& painter) const
{
    if (!m_bEnabled || !m_bVisible)
        return;
    if (m_iState < 0 || m_iState > 2)
        return;
    const QColor edge(Qt::darkGray);
    const QColor shadow = edge.darker(200);
    painter.fillRect(m_rect, FromRgb(m_iState == 0 ? MP_GetStyleShadeColor() : MP_GetStyleMainColor()));
    // Swapping the two edge colours makes a pressed button look sunken.
    const QColor topLeft = m_iState == 2 ? shadow : edge;
    const QColor bottomRight = m_iState == 2 ? edge : shadow;
    const QRect r = m_rect.adjusted(0, 0, -1, -1);
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    if (!m_icon.isNull()) {
        const QIcon::Mode mode = m_iState == 0 ? QIcon::Normal : (m_iState == 1 ? QIcon::Active : QIcon::Selected);
        painter.drawPixmap(m_rectIcon, m_icon.pixmap(m_rectIcon.size(), mode));
    }
}

// ---- CSePa_TextureThumbnail -----------------------------------------------------------------

namespace {

struct SSePaOverlayButton
{
    bool bDelayed;
    const char* szIcon;
    const char* szToolTip;
};

// Rows are indexed by the eBUTTON_ values, so their order must follow the enum. The context named
// in QT_TRANSLATE_NOOP must be the class whose tr looks the text up, or the translation is not
// found.
const SSePaOverlayButton c_OverlayButtons[CSePa_TextureThumbnail::eBUTTON_COUNT] = {
    {true, "SP_texture_additional", QT_TRANSLATE_NOOP("CSePa_TextureThumbnail",
                                                      "tooltip Selective Painter Window Texture Open Additional")},
    {true, "SP_texture_hide", QT_TRANSLATE_NOOP("CSePa_TextureThumbnail",
                                                "tooltip Selective Painter Window Texture Close Additional")},
    {false, "SP_texture_Load", QT_TRANSLATE_NOOP("CSePa_TextureThumbnail",
                                                 "tooltip Selective Painter Window Texture Load")},
    {false, "SP_texture_Save", QT_TRANSLATE_NOOP("CSePa_TextureThumbnail",
                                                 "tooltip Selective Painter Window Texture Save")},
    {false, "SP_texture_Delete", QT_TRANSLATE_NOOP("CSePa_TextureThumbnail",
                                                   "tooltip Selective Painter Window Texture Delete")},
};

} // namespace

CSePa_TextureThumbnail::CSePa_TextureThumbnail(int placeholder, QWidget* parent)
    : CSePa_Thumbnail(placeholder, parent)
{
    // Without tracking, Qt sends move events only while a mouse button is down, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    for (int i = 0; i < eBUTTON_COUNT; ++i) {
        auto* button = new CSePa_ThumbnailButton(this, c_OverlayButtons[i].bDelayed);
        button->m_icon = GUI::ThemeIcon(QLatin1String(c_OverlayButtons[i].szIcon));
        button->m_strToolTip = GUI::RichToolTip(tr(c_OverlayButtons[i].szToolTip));
        m_vecButtons.append(button);
    }
    connect(m_vecButtons[eBUTTON_OPEN], &CSePa_ThumbnailButton::SigPressed, this,
            &CSePa_TextureThumbnail::OnOpenPresssed);
    connect(m_vecButtons[eBUTTON_CLOSE], &CSePa_ThumbnailButton::SigPressed, this,
            &CSePa_TextureThumbnail::OnClosePresssed);
    connect(m_vecButtons[eBUTTON_LOAD], &CSePa_ThumbnailButton::SigPressed, this,
            &CSePa_TextureThumbnail::OnLoadPresssed);
    connect(m_vecButtons[eBUTTON_SAVE], &CSePa_ThumbnailButton::SigPressed, this,
            &CSePa_TextureThumbnail::OnSavePressed);
    connect(m_vecButtons[eBUTTON_DELETE], &CSePa_ThumbnailButton::SigPressed, this,
            &CSePa_TextureThumbnail::OnDeletePresssed);
    LayoutButtons();
}

CSePa_TextureThumbnail::~CSePa_TextureThumbnail()
{
    // The buttons have no QObject parent that would delete them; their timers are their children
    // and go with them.
    qDeleteAll(m_vecButtons);
    m_vecButtons.clear();
}

void CSePa_TextureThumbnail::LayoutButtons()
{
    const QSize icon = GetIconSize();
    // A third of the shorter side, held to 10..24 and rounded down to even: 57 gives 19, then 18;
    // 90 gives 30, then 24.
    int s = std::clamp(std::min(icon.width(), icon.height()) / 3, 10, 24);
    s = (s / 2) * 2;
    const int c = GUI::ScaleToScreen(s, 2.0f);
    const int iw = icon.width(), ih = icon.height();
    // Open and close share the upper right corner because they take turns there; load is upper
    // left, save lower left, delete lower right.
    const QPoint places[eBUTTON_COUNT] = {{iw - c, 10}, {iw - c, 10}, {10, 10}, {10, ih - c}, {iw - c, ih - c}};
    for (int i = 0; i < m_vecButtons.size() && i < eBUTTON_COUNT; ++i) {
        m_vecButtons[i]->SetSize(c);
        m_vecButtons[i]->MoveTo(places[i]);
    }
}

bool CSePa_TextureThumbnail::AdditionalClosed() const
{
    const CSePa_ThumbnailButton* close = m_vecButtons[eBUTTON_CLOSE];
    // A running timer counts as open: between the click on open and the appearance of close, a
    // mouse move would otherwise call up the open button again.
    return !close->m_bVisible && !close->m_pShowTimer->isActive();
}

void CSePa_TextureThumbnail::paintEvent(QPaintEvent* event)
{
    // The base paints first so that the overlay lies on top of the icon, and it must be done
    // before another QPainter opens on this widget.
    GUI::COpacityPushButton::paintEvent(event);
    // SetTexture and Clear can change m_bDeletable, so the delete button picks it up at each
    // paint.
    for (int i = 0; i < m_vecButtons.size(); ++i)
        m_vecButtons[i]->m_bEnabled = i != eBUTTON_DELETE || m_bDeletable;
    QPainter painter(this);
    for (const CSePa_ThumbnailButton* button : m_vecButtons)
        button->Paint(painter);
}

void CSePa_TextureThumbnail::mouseMoveEvent(QMouseEvent* event)
{
    if (AdditionalClosed()) {
        m_vecButtons[eBUTTON_OPEN]->Show();
        m_vecButtons[eBUTTON_CLOSE]->Hide();
    }
    const QPoint position = event->position().toPoint();
    for (CSePa_ThumbnailButton* button : m_vecButtons) {
        if (!button->m_bEnabled || !button->m_bVisible)
            continue;
        const int before = button->m_iState;
        button->UpdateHover(position);
        if (button->m_iState != before)
            button->RepaintArea();
    }
    CSePa_Thumbnail::mouseMoveEvent(event);
}

void CSePa_TextureThumbnail::leaveEvent(QEvent* event)
{
    // An opened row stays when the mouse leaves. Otherwise pending shows are cancelled, and tool
    // tip and hover state are reset here because no further move event would do it.
    if (AdditionalClosed()) {
        for (CSePa_ThumbnailButton* button : m_vecButtons) {
            button->Hide();
            if (!button->m_bEnabled)
                continue;
            if (button->m_bToolTipShown) {
                QToolTip::hideText();
                button->m_bToolTipShown = false;
            }
            if (button->m_iState != 0) {
                button->m_iState = 0;
                button->RepaintArea();
            }
        }
    }
    CSePa_Thumbnail::leaveEvent(event);
}

void CSePa_TextureThumbnail::mousePressEvent(QMouseEvent* event)
{
    // The accepted flag doubles as the result of the search: a hit is accepted and kept from the
    // base class, so it does not press the thumbnail itself.
    event->setAccepted(false);
    const QPoint position = event->position().toPoint();
    for (CSePa_ThumbnailButton* button : m_vecButtons) {
        // State 1 is required, so a button takes a press only once UpdateHover has marked it
        // hovered.
        if (button->m_bEnabled && button->m_bVisible && button->m_iState == 1 && button->Contains(position)) {
            button->m_iState = 2;
            button->RepaintArea();
            event->accept();
            break;
        }
    }
    if (event->isAccepted())
        return;
    CSePa_Thumbnail::mousePressEvent(event);
}

void CSePa_TextureThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Each button is told wherever the release happens, so one that was pressed and then left
    // returns to idle without a click.
    for (CSePa_ThumbnailButton* button : m_vecButtons)
        button->HandleRelease(position);
    CSePa_Thumbnail::mouseReleaseEvent(event);
}

void CSePa_TextureThumbnail::resizeEvent(QResizeEvent* event)
{
    CSePa_Thumbnail::resizeEvent(event);
    LayoutButtons();
}

void CSePa_TextureThumbnail::showEvent(QShowEvent* event)
{
    CSePa_Thumbnail::showEvent(event);
    LayoutButtons();
}

void CSePa_TextureThumbnail::OnOpenPresssed()
{
    GUI::LogLine(QStringLiteral("CSePa_TextureThumbnail::OnOpenPresssed()"));
    // Open vanishes at once, while close, being delayed, comes up at the same spot later; load and
    // save show immediately.
    m_vecButtons[eBUTTON_OPEN]->Hide();
    // Relies on the enum placing close and the rest of the row after open.
    for (int i = eBUTTON_CLOSE; i < eBUTTON_COUNT; ++i)
        if (i != eBUTTON_DELETE || m_bDeletable)
            m_vecButtons[i]->Show();
}

void CSePa_TextureThumbnail::OnClosePresssed()
{
    GUI::LogLine(QStringLiteral("CSePa_TextureThumbnail::OnClosePresssed()"));
    // Open is delayed as well, so its corner stays empty until the timer fires. Hide in the loop
    // also stops a close button still waiting to appear.
    m_vecButtons[eBUTTON_OPEN]->Show();
    for (int i = eBUTTON_CLOSE; i < eBUTTON_COUNT; ++i)
        m_vecButtons[i]->Hide();
}

void CSePa_TextureThumbnail::OnLoadPresssed()
{
    GUI::LogLine(QStringLiteral("CSePa_TextureThumbnail::OnLoadPresssed()"));
    // Only passes the request on; the row of buttons stays open.
    emit SigLoad();
}

void CSePa_TextureThumbnail::OnSavePressed()
{
    GUI::LogLine(QStringLiteral("CSePa_TextureThumbnail::OnSavePressed()"));
    emit SigSave();
}

void CSePa_TextureThumbnail::OnDeletePresssed()
{
    GUI::LogLine(QStringLiteral("CSePa_TextureThumbnail::OnDeletePresssed()"));
    emit SigDelete();
}
