/*
 * Shows preview pictures as a grid of tiles in a dialog, where the user can compare them, drop
 * some and pick one. The caller sets the count and the preview pointers for each run; done()
 * forgets the pointers again. While the dialog is open a timer calls calcView(), which renders a
 * complete frame and puts it on the label. Input handlers mostly change targets and tile states,
 * and renderFrame() moves zoom, pan and opacity towards them. A tile's m_fState drives its life:
 * 100 is kept, 25 to below 100 is marked for removal, below 25 is on its way out, and 0.5 or less
 * is gone.
 */
#include "gui/windows/variant_browser.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/cursors.h"
#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/shared_services.h"
#include "model/threadsafe_pixmap.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// ---- formulas --------------------------------------------------------------------------

namespace {

// One step of the grid table: for up to iUpTo tiles, the columns and then the rows, for landscape
// and for portrait previews.
struct SGridRow
{
    int iUpTo;
    unsigned char landscape[2];
    unsigned char portrait[2];
};

// Must stay sorted by iUpTo, because VariantBrowserGrid() takes the first row that is large
// enough. The last row also serves counts beyond its own.
const SGridRow c_GridTable[] = {
    { 1, { 1, 1 }, { 1, 1 } },      { 2, { 2, 1 }, { 2, 1 } },      { 3, { 2, 2 }, { 3, 1 } },
    { 4, { 2, 2 }, { 4, 1 } },      { 6, { 3, 2 }, { 4, 2 } },      { 8, { 4, 2 }, { 4, 2 } },
    { 10, { 4, 3 }, { 5, 2 } },     { 12, { 4, 3 }, { 6, 2 } },     { 14, { 5, 3 }, { 7, 2 } },
    { 15, { 5, 3 }, { 7, 3 } },     { 18, { 6, 3 }, { 7, 3 } },     { 20, { 5, 4 }, { 7, 3 } },
    { 21, { 6, 4 }, { 7, 3 } },     { 24, { 6, 4 }, { 8, 3 } },     { 27, { 6, 5 }, { 9, 3 } },
    { 30, { 6, 5 }, { 10, 3 } },    { 35, { 7, 5 }, { 10, 4 } },    { 40, { 8, 5 }, { 10, 4 } },
    { 45, { 9, 5 }, { 12, 4 } },    { 48, { 8, 6 }, { 12, 4 } },    { 54, { 9, 6 }, { 14, 4 } },
    { 56, { 10, 6 }, { 14, 4 } },   { 60, { 10, 6 }, { 15, 4 } },   { 66, { 11, 6 }, { 15, 5 } },
    { 72, { 12, 6 }, { 15, 5 } },   { 75, { 12, 7 }, { 15, 5 } },   { 80, { 12, 7 }, { 16, 5 } },
    { 84, { 12, 7 }, { 18, 5 } },   { 90, { 14, 7 }, { 18, 5 } },   { 98, { 14, 7 }, { 20, 6 } },
    { 105, { 15, 7 }, { 20, 6 } },  { 120, { 15, 8 }, { 20, 6 } },  { 128, { 16, 8 }, { 25, 7 } },
    { 136, { 17, 8 }, { 25, 7 } },  { 144, { 18, 8 }, { 25, 7 } },  { 162, { 18, 9 }, { 25, 7 } },
    { 175, { 19, 9 }, { 25, 7 } },  { 181, { 19, 9 }, { 25, 8 } },  { 200, { 21, 10 }, { 25, 8 } },
    { 210, { 21, 10 }, { 30, 9 } }, { 220, { 22, 10 }, { 30, 9 } }, { 242, { 22, 11 }, { 30, 9 } },
    { 253, { 23, 11 }, { 30, 9 } }, { 270, { 25, 12 }, { 30, 9 } }, { 300, { 25, 12 }, { 35, 9 } },
    { 312, { 26, 12 }, { 35, 9 } }, { 315, { 26, 13 }, { 35, 9 } }, { 338, { 26, 13 }, { 35, 10 } },
    { 350, { 27, 13 }, { 35, 10 } }, { 351, { 27, 13 }, { 40, 10 } }, { 378, { 27, 14 }, { 40, 10 } },
    { 392, { 28, 14 }, { 40, 10 } }, { 400, { 30, 15 }, { 40, 10 } }, { 440, { 30, 15 }, { 40, 11 } },
    { 450, { 30, 15 }, { 40, 12 } }, { 480, { 32, 16 }, { 40, 12 } }, { 512, { 32, 16 }, { 42, 13 } },
};

QString Wrapped(const QString& text)
{
    // The markup makes Qt treat the tip as rich text, which is wrapped to several lines instead of
    // shown as one long one.
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

bool LargeScreen()
{
    return MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
}

bool MediumScreen()
{
    // Also true on large screens, so callers ask LargeScreen() first.
    return MP_GetScreenWidth() > 2175 || MP_GetScreenHeight() > 1223;
}

// A style token's colour, read as hexadecimal RGB; the fallback when it is not.
QColor StyleColor(const char* token, QColor fallback)
{
    if (g_pMainWindow == nullptr)
        return fallback;
    const QString text = g_pMainWindow->resolveStyleSheet(QLatin1String(token), 0).trimmed();
    bool ok = false;
    // The text must be bare hexadecimal digits: "2E2E2E" gives (46, 46, 46), while a leading #
    // makes the conversion fail and the fallback is used. The colour is always opaque.
    const uint value = text.toUInt(&ok, 16);
    return ok && !text.isEmpty() ? QColor::fromRgb(QRgb(value)) : fallback;
}

// Paired by position with the slots in initShortcuts(), so both lists must keep the same order and
// length.
const char* const c_ShortcutNames[12] = { "zoomIn",  "zoomOut",  "moveLeft", "moveRight", "moveUp", "moveDown",
                                          "toStart", "toCenter", "select",   "delete",    "compress", "reset" };

} // namespace

// Columns and rows for f tiles. A count of 0 takes the first row, so the result has at least one
// column and one row.
QSize VariantBrowserGrid(int f, bool landscape)
{
    const SGridRow* row = &c_GridTable[std::size(c_GridTable) - 1];
    for (const SGridRow& r : c_GridTable)
        if (r.iUpTo >= f) {
            row = &r;
            break;
        }
    const unsigned char* cr = landscape ? row->landscape : row->portrait;
    // Every tile gets a cell: a grid short of cells (19 x 9 for up to 181
    // landscape tiles) gets another row instead of tiles below the view.
    int rows = cr[1];
    // For 181 landscape tiles 19 * 9 = 171 is too few, so a tenth row makes it 190. The count is
    // capped because there are no tiles beyond c_iVariantBrowserMax.
    while (cr[0] * rows < std::min(f, c_iVariantBrowserMax))
        ++rows;
    return QSize(cr[0], rows);
}

// Picks the timer interval in milliseconds from a measured frame time, in steps of about 16.66. A
// frame of 20 ms gets 33.33, and slow ones end at 100.
float VariantBrowserRate(double rateMs)
{
    if (rateMs < 16.0)
        return 16.66f;
    if (rateMs < 32.0)
        return 33.33f;
    if (rateMs < 49.0)
        return 50.0f;
    if (rateMs < 65.0)
        return 66.66f;
    return 100.0f;
}

// The view is twice as wide as it is high, starting at 90 percent of the screen width. A 1920 x
// 1080 screen gives 1728 x 864. On 2560 x 1080 the heights 1152 and 1088 do not fit, so it ends at
// 80 percent with 2048 x 1024.
QSize VariantBrowserViewSize(const QRect& screen)
{
    // f = percent / 100 in exact steps of 0.05 (no drift from repeated subtraction).
    int percent = 90;
    int width = screen.width() * percent / 100;
    int height = screen.width() * percent / 200;
    while (height >= screen.height() && percent - 5 > 5) {
        percent -= 5;
        width = screen.width() * percent / 100;
        height = screen.width() * percent / 200;
    }
    return QSize(std::max(width, 1), std::max(height, 1));
}

// Scales a preview of tightly packed RGB bytes to rect and blends it over the frame. It writes 32
// bit pixels directly, hence the format test.
void DrawVariantTile(QImage* frame, const QRect& rect, const unsigned char* rgb, int w, int h, float opacity)
{
    if (frame == nullptr || rgb == nullptr || w <= 0 || h <= 0 || rect.width() <= 0 || rect.height() <= 0 ||
        frame->format() != QImage::Format_RGB32)
        return;
    // Tiles reach beyond the frame when zoomed in. Just the overlap is written, while source
    // positions are still counted from the uncut rect.
    const QRect clip = rect.intersected(frame->rect());
    if (clip.isEmpty())
        return;
    // Opacity in 256ths rather than 255ths, so that the blend can divide with a shift by 8.
    const int alpha = std::clamp(int(opacity * 256.0f + 0.5f), 0, 256);
    const size_t stride = size_t(w) * 3;
    // Source column of every target column (nearest pixel, as an unsmoothed painter).
    QVarLengthArray<int, 1024> columns(clip.width());
    // Worked out once, since it is the same for all rows. A preview 400 wide in a tile 100 wide
    // reads every fourth pixel. The product is formed in 64 bits because a zoomed tile times the
    // source width could exceed an int.
    for (int x = 0; x < clip.width(); ++x)
        columns[x] = 3 * std::min(w - 1, int((qint64(clip.left() + x - rect.left()) * w) / rect.width()));
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const int sy = std::min(h - 1, int((qint64(y - rect.top()) * h) / rect.height()));
        const unsigned char* line = rgb + size_t(sy) * stride;
        QRgb* out = reinterpret_cast<QRgb*>(frame->scanLine(y)) + clip.left();
        if (alpha == 256) {
            for (int x = 0; x < clip.width(); ++x) {
                const unsigned char* p = line + columns[x];
                out[x] = 0xFF000000u | (uint(p[0]) << 16) | (uint(p[1]) << 8) | uint(p[2]);
            }
        } else {
            const int keep = 256 - alpha;
            for (int x = 0; x < clip.width(); ++x) {
                const unsigned char* p = line + columns[x];
                const QRgb d = out[x];
                // Adding 128 rounds to nearest. With alpha 128, a source of 200 over 100 gives
                // (25600 + 12800 + 128) >> 8 = 150.
                const uint r = (uint(p[0]) * alpha + uint(qRed(d)) * keep + 128) >> 8;
                const uint g = (uint(p[1]) * alpha + uint(qGreen(d)) * keep + 128) >> 8;
                const uint b = (uint(p[2]) * alpha + uint(qBlue(d)) * keep + 128) >> 8;
                out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
        }
    }
}

// ---- picture area ------------------------------------------------------------------------

algorithmviewQLabel::algorithmviewQLabel(QWidget* parent)
    : QLabel(parent)
{
    // The pixmap is stretched to the label's fixed size, whatever size it has itself.
    setScaledContents(true);
    setMouseTracking(true);
}

algorithmviewQScrollArea::algorithmviewQScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    // Qt passes a move without a button up to a parent just when that one tracks the mouse too.
    // Label, viewport and area all do, so m_LastPos follows a hovering pointer and the tile under
    // it can be found.
    viewport()->setMouseTracking(true);
}

void algorithmviewQScrollArea::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_PrevPos = pos;
        if (!m_bDragging) {
            m_bDragging = true;
            m_PressPos = pos;
        }
        emit mousePressed(pos.x(), pos.y());
    } else if (event->button() == Qt::RightButton) {
        // Just a flag: renderFrame() reads it and shows the reference in the tile under the
        // pointer for as long as the button is held.
        m_bRightButton = true;
    }
    event->accept();
}

void algorithmviewQScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    m_LastPos = pos;
    if (m_bDragging) {
        // Previous minus current, so a move to the right gives a negative x. cursorDrag()
        // subtracts it, which turns the sign back.
        emit cursorDrag(m_PrevPos.x() - pos.x(), m_PrevPos.y() - pos.y());
        emit mousePressed(pos.x(), pos.y());
    }
    // Updated after the signal, which needs the old position for its delta.
    m_PrevPos = pos;
    event->accept();
}

void algorithmviewQScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const bool wasDragging = m_bDragging;
        m_bDragging = false;
        // A release less than 5 pixels from the press in both axes counts as a click, otherwise as
        // the end of a drag. Just the two end positions are compared, not the path between them.
        if (wasDragging && std::abs(pos.x() - m_PressPos.x()) < 5 && std::abs(pos.y() - m_PressPos.y()) < 5)
            emit mouseReferenceReleased(pos.x(), pos.y());
    } else if (event->button() == Qt::RightButton) {
        m_bRightButton = false;
    }
    event->accept();
}

void algorithmviewQScrollArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClick();
    event->accept();
}

void algorithmviewQScrollArea::wheelEvent(QWheelEvent* event)
{
    // Ignored while the left button is down, so the zoom does not change during a drag.
    if (!(event->buttons() & Qt::LeftButton))
        emit wheelZoom(event->angleDelta().y());
    event->accept();
}

// ---- browser ------------------------------------------------------------------------------

HDRAlgorithmBrowser::HDRAlgorithmBrowser(QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Varianten-Browser"));
    // 0.5 is the value for a tile that is not there; a tile is counted and drawn above it.
    std::fill(std::begin(m_fState), std::end(m_fState), 0.5f);
    std::fill(std::begin(m_fGrowth), std::end(m_fGrowth), 0.05f);

    // Falls back to the engine's screen size and then to a fixed one, because an empty rectangle
    // would shrink the view to a single pixel.
    QRect screen = GetScreenGeometry();
    if (screen.isEmpty())
        screen = QRect(0, 0, MP_GetScreenWidth(), MP_GetScreenHeight());
    if (screen.isEmpty())
        screen = QRect(0, 0, 1920, 1080);
    const QSize view = VariantBrowserViewSize(screen);
    m_iViewWidth = view.width();
    m_iViewHeight = view.height();

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);

    m_pScrollArea = new algorithmviewQScrollArea(this);
    m_pScrollArea->setCursor(g_CursorOpenHand);
    m_pScrollArea->setFixedSize(view);
    m_pLabel = new algorithmviewQLabel();
    m_pLabel->setFixedSize(view);
    // The scroll area takes ownership of the label, which is why that was created without a
    // parent.
    m_pScrollArea->setWidget(m_pLabel);
    column->addWidget(m_pScrollArea);
    connect(m_pScrollArea, &algorithmviewQScrollArea::doubleClick, this, &HDRAlgorithmBrowser::doubleClick);
    connect(m_pScrollArea, &algorithmviewQScrollArea::wheelZoom, this, &HDRAlgorithmBrowser::wheelZoom);
    connect(m_pScrollArea, &algorithmviewQScrollArea::cursorDrag, this, &HDRAlgorithmBrowser::cursorDrag);
    connect(m_pScrollArea, &algorithmviewQScrollArea::mousePressed, this, &HDRAlgorithmBrowser::mousePressed);
    connect(m_pScrollArea, &algorithmviewQScrollArea::mouseReferenceReleased, this,
            &HDRAlgorithmBrowser::mouseReferenceReleased);

    auto* row = new QHBoxLayout();
    column->addLayout(row);
    auto* hint = new QLabel(tr("Taste [Entf] zum Entfernen einer Variante"), this);
    row->addWidget(hint, 0, Qt::AlignLeft | Qt::AlignBottom);
    const QSize buttonSize = LargeScreen() ? QSize(156, 42) : QSize(106, 34);
    // Builds a button, adds it to the row and connects it. It captures local variables by
    // reference, so it must not be kept beyond the constructor.
    auto button = [&](const QString& text, const QString& tip, Qt::Alignment align, void (HDRAlgorithmBrowser::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(Wrapped(tip));
        b->setFixedSize(buttonSize);
        row->addWidget(b, 0, align);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_pCompressButton = button(tr("Komprimieren"), tr("tooltip VariantenBrowser komprimieren"),
                               Qt::AlignRight | Qt::AlignBottom, &HDRAlgorithmBrowser::compressClicked);
    m_pResetButton = button(tr("Zurücksetzen"), tr("tooltip VariantenBrowser zurücksetzen"),
                            Qt::AlignLeft | Qt::AlignBottom, &HDRAlgorithmBrowser::resetClicked);
    m_pExitButton = button(tr("Browser schließen"), tr("tooltip VariantenBrowser schließen"),
                           Qt::AlignRight | Qt::AlignBottom, &HDRAlgorithmBrowser::exitClicked);
    // renderFrame() enables it as soon as a tile is marked for removal.
    m_pCompressButton->setEnabled(false);
}

HDRAlgorithmBrowser::~HDRAlgorithmBrowser() = default;

// Milliseconds from an arbitrary start, so just differences between two calls mean something. A
// clock set in m_fnClock replaces the timer.
double HDRAlgorithmBrowser::now() const
{
    if (m_fnClock)
        return m_fnClock();
    static const double origin = MP_GetTimestamp();
    return MP_GetElapsedMs(origin);
}

// Stores the pointer, not the pixels: the caller must keep them alive until done() has run. The
// data is read as three bytes per pixel without row padding. Until a picture is set, its tile is
// drawn as an empty frame.
void HDRAlgorithmBrowser::setVariantImage(const unsigned char* pixels, int index, int width, int height)
{
    // A negative index would write before the tables, an empty size would
    // divide by zero when the tile is fitted into its cell.
    if (pixels == nullptr || index < 0 || index >= c_iVariantBrowserMax || width <= 0 || height <= 0)
        return;
    m_pImages[index] = pixels;
    m_iWidth[index] = width;
    m_iHeight[index] = height;
    // The tile starts at a twentieth of its size and grows from there, also when its picture is
    // replaced.
    m_fGrowth[index] = 0.05f;
}

// Starts a new selection: the first n tiles become fully visible, undoing earlier removals, and
// the rest are switched off. Pictures already set below n are kept.
void HDRAlgorithmBrowser::setVariantCount(int n)
{
    m_iCount = std::clamp(n, 0, c_iVariantBrowserMax);
    for (int i = 0; i < c_iVariantBrowserMax; ++i) {
        m_fState[i] = i < m_iCount ? 100.0f : 0.5f;
        // Pointers outside this run may belong to previews already freed.
        if (i >= m_iCount) {
            m_pImages[i] = nullptr;
            m_iWidth[i] = m_iHeight[i] = 0;
        }
    }
}

void HDRAlgorithmBrowser::abort()
{
    // -2 tells the caller of an abort, as opposed to -1 for nothing chosen. showEvent() resets it
    // when the dialog is shown.
    m_iSelectedVariant = -2;
    reject();
}

void HDRAlgorithmBrowser::initShortcuts(CShortcutManager* manager)
{
    // Old shortcuts go first, so the method can be called repeatedly without one key firing twice.
    // A null manager just removes them.
    for (QShortcut*& s : m_pShortcuts) {
        delete s;
        s = nullptr;
    }
    if (manager == nullptr)
        return;
    manager->SetGroup(QStringLiteral("HDRAlgorithmBrowser"));
    using FSlot = void (HDRAlgorithmBrowser::*)();
    static const FSlot c_Slots[12] = {
        &HDRAlgorithmBrowser::shortcutZoomIn,   &HDRAlgorithmBrowser::shortcutZoomOut,
        &HDRAlgorithmBrowser::shortcutMoveLeft, &HDRAlgorithmBrowser::shortcutMoveRight,
        &HDRAlgorithmBrowser::shortcutMoveUp,   &HDRAlgorithmBrowser::shortcutMoveDown,
        &HDRAlgorithmBrowser::shortcutToStart,  &HDRAlgorithmBrowser::shortcutToCenter,
        &HDRAlgorithmBrowser::shortcutSelect,   &HDRAlgorithmBrowser::shortcutDelete,
        &HDRAlgorithmBrowser::compressClicked,  &HDRAlgorithmBrowser::resetClicked,
    };
    for (int k = 0; k < 12; ++k) {
        m_pShortcuts[k] = manager->CreateShortcut(this, QLatin1String(c_ShortcutNames[k]));
        // Shortcuts the manager did not create stay null and are skipped here; shortcutCount()
        // leaves them out as well.
        if (m_pShortcuts[k] != nullptr)
            connect(m_pShortcuts[k], &QShortcut::activated, this, c_Slots[k]);
    }
}

int HDRAlgorithmBrowser::shortcutCount() const
{
    return int(std::count_if(std::begin(m_pShortcuts), std::end(m_pShortcuts), [](QShortcut* s) { return s; }));
}

// Tiles that are fading out still count, so the grid keeps its layout until they have gone
// completely.
int HDRAlgorithmBrowser::visibleVariantCount() const
{
    return int(std::count_if(std::begin(m_fState), std::end(m_fState), [](float s) { return s > 0.5f; }));
}

void HDRAlgorithmBrowser::showEvent(QShowEvent* event)
{
    m_iUnderCursor = -1;
    m_iSelectedVariant = -1;
    m_pScrollArea->m_bRightButton = false;
    m_fZoomMax = 2.2f;
    m_fZoomTarget = m_fZoom = 1.0f;
    m_fPanXTarget = m_fPanYTarget = m_fPanX = m_fPanY = 0.5f;

    // The first frame is drawn but not counted: the loop draws five more and measures those.
    calcView();
    double total = 0.0;
    for (int k = 0; k < 5; ++k) {
        calcView();
        total += m_pLabel->m_fFrameTime;
    }
    // The average with half as much again as reserve. Frames of 12 ms give 18, which selects an
    // interval of 33.33 ms.
    const double measured = total / 5.0 * 1.5;
    if (MP_GetDebugOutput())
        qInfo().noquote() << QStringLiteral("Synctime ") + QString::number(measured);
    m_fRate = VariantBrowserRate(measured);
    if (MP_GetDebugOutput())
        qInfo().noquote() << QStringLiteral(" to ") + QString::number(m_fRate);

    // The widget can be shown again without done() in between, and a second timer would double the
    // frame rate.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRAlgorithmBrowser::calcView);
    m_pTimer->start(int(m_fRate));
    HDRInfoDialog::showEvent(event);
}

void HDRAlgorithmBrowser::calcView()
{
    const double start = now();
    QImage frame(m_iViewWidth, m_iViewHeight, QImage::Format_RGB32);
    // Null if the image could not be created; the label then keeps its last picture.
    if (!frame.isNull()) {
        renderFrame(&frame);
        m_pLabel->setPixmap(CreatePixmapThreadSafe(&frame).m_Pixmap);
    }
    // Covers rendering and setting the pixmap. showEvent() adds up these values to choose the
    // frame rate.
    m_pLabel->m_fFrameTime = float(now() - start);
}

// Moves the animation on by one step and draws it. It also refreshes what the input handlers rely
// on: columns, rows, margins, the zoom limit, the tile rectangles and the tile under the pointer.
void HDRAlgorithmBrowser::renderFrame(QImage* frame)
{
    if (frame == nullptr || frame->isNull())
        return;
    frame->fill(StyleColor("STYLE_BACKGROUND+1", QColor(46, 46, 46)));
    const QColor border = StyleColor("STYLE_BORDERCOLOR", QColor(46, 46, 46));
    const int vw = frame->width();
    const int vh = frame->height();

    // Covers a share of the remaining way: at 16.66 ms about 8 percent for the zoom and 13 percent
    // for the pan. Slower rates take larger steps, so the motion lasts about equally long. Even at
    // 100 ms the shares are 0.5 and 0.8, so nothing overshoots.
    m_fZoom += (m_fZoomTarget - m_fZoom) * m_fRate * 0.005f;
    m_fPanX += (m_fPanXTarget - m_fPanX) * m_fRate * 0.008f;
    m_fPanY += (m_fPanYTarget - m_fPanY) * m_fRate * 0.008f;

    bool landscape = true;
    for (int j = 0; j < c_iVariantBrowserMax; ++j)
        if (m_pImages[j] != nullptr) {
            // The first picture that is set decides the layout for the whole grid; before one
            // arrives landscape is assumed.
            landscape = m_iWidth[j] >= m_iHeight[j];
            break;
        }
    const QSize grid = VariantBrowserGrid(visibleVariantCount(), landscape);
    m_iColumns = grid.width();
    m_iRows = grid.height();
    // Half a cell. As the limit for the pan it lets the centre of an outer tile reach the middle
    // of the view, but no further.
    m_fMarginX = 0.5f / std::max(1, m_iColumns);
    m_fMarginY = 0.5f / std::max(1, m_iRows);

    const bool large = LargeScreen();
    const int baseFont = large ? vw / 480 : (MediumScreen() ? vw / 320 : vw / 240);
    const int shadow = large ? 3 : 2;
    const int cellWidth = vw / std::max(1, m_iColumns);
    const int cellHeight = vh / std::max(1, m_iRows);
    const bool comparing = m_pScrollArea->m_bRightButton;
    const QPoint mouse = m_pScrollArea->m_LastPos;

    // First the previews straight into the frame, then one painter pass for
    // the empty frames, the marks and the captions.
    struct STile
    {
        int j;
        QRect r;
        float cx, cy, opacity;
        bool empty, compare;
    };
    QVarLengthArray<STile, 64> tiles;
    // Empty tiles have no size of their own and take that of the last picture before them, at
    // first 95 percent of a cell.
    int lastW = int(cellWidth * 0.95f), lastH = int(cellHeight * 0.95f);
    int underCursor = -1;
    int o = 0;
    for (int j = 0; j < c_iVariantBrowserMax; ++j) {
        m_TileRects[j] = QRect();
        if (!(m_fState[j] > 0.5f))
            continue;
        float& state = m_fState[j];
        // A marked tile loses a tenth of its distance to 25 per frame, so it settles at about a
        // quarter of its opacity and waits there to be restored or compressed away.
        if (state >= 25.0f && state < 100.0f)
            state -= (state - 25.0f) * 0.1f;
        // Below 25 the state shrinks by a tenth per frame towards zero. From 24.999 it takes about
        // 38 frames to reach 0.5, when the tile drops out of the grid.
        if (state < 25.0f)
            state -= state * 0.1f;

        // Cells are handed out by o, which counts visible tiles alone, so the others close up when
        // one disappears. The index j still names the variant.
        const int row = o / m_iColumns;
        const int col = o % m_iColumns;
        ++o;
        STile tile { j, QRect(), 0.0f, 0.0f, state / 100.0f, m_pImages[j] == nullptr, false };
        // Cell centre, shifted by the pan and scaled around the middle of the view. With 4
        // columns, a view of 1000 and pan 0.5, column 0 lies at 125 for zoom 1 and at -250 for
        // zoom 2. A pan of 0.875 brings it to 500 at either zoom.
        tile.cx = (((col + 0.5f) / m_iColumns - (1.0f - m_fPanX)) * m_fZoom + 0.5f) * vw;
        tile.cy = (((row + 0.5f) / m_iRows - (1.0f - m_fPanY)) * m_fZoom + 0.5f) * vh;

        if (tile.empty) {
            tile.r = QRect(int(tile.cx - lastW / 2), int(tile.cy - lastH / 2), lastW, lastH);
        } else {
            const int w = m_iWidth[j];
            const int h = m_iHeight[j];
            // Scale at which the preview just fills its cell. The zoom limit follows from it: a
            // preview 1000 wide in a cell 250 wide gives 0.25 and a limit of 1 / 0.25 / 0.95 =
            // 4.21, where its pixels are shown 1:1.
            const float fit = std::min(float(cellWidth) / w, float(cellHeight) / h);
            // Previews smaller than their cells give no room to zoom, never a
            // maximum below 1.
            if (fit > 0.0f)
                m_fZoomMax = std::max(1.0f, 1.0f / fit / 0.95f);
            // Capped at 1, so a preview is never enlarged beyond its own pixels.
            const float scale = std::clamp(fit * 0.95f * m_fZoom, 0.0f, 1.0f);
            // Earlier tiles grow faster. At 16.66 ms the first gains 0.033 per frame and is full
            // after about 29 frames. The last of ten has a lead of 0.1, gains 0.021 and needs
            // about 46.
            const float lead = float(m_iCount - j) / float(std::max(1, m_iCount));
            m_fGrowth[j] = std::min(
                std::max(m_fGrowth[j] + std::pow(std::max(lead, 0.0f), 0.2f) * m_fRate * 0.002f, 0.05f), 1.0f);
            lastW = int(scale * m_fGrowth[j] * w);
            lastH = int(scale * m_fGrowth[j] * h);
            tile.r = QRect(int(tile.cx - lastW / 2.0f), int(tile.cy - lastH / 2.0f), lastW, lastH);
        }
        m_TileRects[j] = tile.r;
        // Later tiles are drawn on top, so where rectangles overlap the last match is the one the
        // user sees.
        if (tile.r.contains(mouse))
            underCursor = j;
        if (!tile.empty) {
            // Needs the right button, the pointer on this tile and a reference with a picture that
            // is not the tile itself.
            tile.compare = comparing && underCursor == j && m_iReferenceVariant >= 0 && m_iReferenceVariant != j &&
                           m_iReferenceVariant < c_iVariantBrowserMax && m_pImages[m_iReferenceVariant] != nullptr;
            // The reference is drawn into this tile's rectangle, in the same place and size, so
            // that differences stand out.
            const int shown = tile.compare ? m_iReferenceVariant : j;
            if (tile.r.intersects(frame->rect()))
                DrawVariantTile(frame, tile.r, m_pImages[shown], m_iWidth[shown], m_iHeight[shown], tile.opacity);
        }
        tiles.append(tile);
    }

    QPainter painter(frame);
    QFont font(QStringLiteral("Arial"));
    font.setStyleStrategy(QFont::NoAntialias);
    for (const STile& tile : tiles) {
        const QRect& r = tile.r;
        if (tile.empty) {
            painter.setOpacity(0.1);
            painter.fillRect(r, border);
            painter.setOpacity(1.0);
            painter.setPen(border);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
        const bool isUnder = underCursor == tile.j;
        if (tile.j == m_iReferenceVariant) {
            painter.setOpacity(0.5);
            painter.setPen(QPen(QColor(128, 255, 128), 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            // Drawn 4 pixels outside the tile, so it stays visible when the white frame marks the
            // same tile.
            painter.drawRect(r.adjusted(-4, -4, 4, 4));
        }
        if (isUnder) {
            painter.setOpacity(0.75);
            painter.setPen(QPen(Qt::white, 2, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
        // value() gives an empty string for an index beyond the list, so unnamed variants have no
        // caption.
        const QString caption = m_lstNames.value(tile.compare ? m_iReferenceVariant : tile.j);
        if (!caption.isEmpty()) {
            // Captions grow with the tile by one point per 70 pixels of width, up to a limit that
            // is higher under the pointer. The font size is kept at 1 or more because Qt rejects
            // smaller values.
            const int e = std::min(isUnder ? 14 : 12, r.width() / 70);
            font.setPointSize(std::max(1, baseFont + e));
            painter.setFont(font);
            const QRectF box(tile.cx - vw * 0.4f, (tile.cy - 0.45f * r.height()) - 0.05f * vh, vw * 0.8f,
                             vh * 0.1f);
            painter.setOpacity(tile.opacity);
            // A dark copy, shifted by the shadow width, keeps the text readable on bright
            // previews.
            painter.setPen(QColor(16, 16, 16));
            painter.drawText(box.translated(shadow, shadow), Qt::AlignCenter, caption);
            painter.setPen(tile.compare ? QColor(128, 255, 128) : (isUnder ? QColor(176, 176, 176) : QColor(255, 255, 255)));
            painter.drawText(box, Qt::AlignCenter, caption);
        }
        painter.setOpacity(1.0);
    }
    painter.end();
    // Clicks and shortcuts act on this value, so they refer to the tile marked in the last frame
    // drawn.
    m_iUnderCursor = underCursor;

    bool fading = false;
    // True while a tile is marked but not yet sent away; after compressing, the states lie below
    // 25 and the button goes off again.
    for (int j = 0; j < m_iCount; ++j)
        fading = fading || (m_fState[j] >= 25.0f && m_fState[j] < 100.0f);
    m_pCompressButton->setEnabled(fading);
}

void HDRAlgorithmBrowser::compressClicked()
{
    // The shortcut calls this slot directly and does not pass through the button, so the button's
    // state has to be asked here.
    if (!m_pCompressButton->isEnabled())
        return;
    bool referenceRemoved = false;
    for (int j = 0; j < c_iVariantBrowserMax; ++j)
        if (m_fState[j] >= 25.0f && m_fState[j] < 100.0f) {
            // Just below 25, where renderFrame() switches to the fade towards zero. The opacity
            // goes on from the quarter where a settled tile was waiting.
            m_fState[j] = 24.999f;
            referenceRemoved = referenceRemoved || j == m_iReferenceVariant;
        }
    // The reference must not point to a tile that is leaving, so the first fully visible one takes
    // over. If there is none it stays as it is.
    if (referenceRemoved)
        for (int j = 0; j < c_iVariantBrowserMax; ++j)
            if (m_fState[j] >= 100.0f) {
                m_iReferenceVariant = j;
                break;
            }
}

void HDRAlgorithmBrowser::resetClicked()
{
    // Brings back tiles that have disappeared as well: their pictures are kept until done(), so
    // raising the state is enough.
    for (int j = 0; j < m_iCount; ++j)
        m_fState[j] = 100.0f;
    m_fZoomTarget = 1.0f;
    m_fPanXTarget = m_fPanYTarget = 0.5f;
}

void HDRAlgorithmBrowser::exitClicked()
{
    close();
}

void HDRAlgorithmBrowser::doubleClick()
{
    // Stores the choice before closing. Outside the tiles this is -1 and the dialog stays open.
    m_iSelectedVariant = m_iUnderCursor;
    if (m_iSelectedVariant >= 0)
        close();
}

void HDRAlgorithmBrowser::wheelZoom(qint32 iDelta)
{
    // A usual wheel notch of 120 changes the zoom target by about 0.2 at 16.66 ms, and by more at
    // slower rates.
    m_fZoomTarget = std::min(std::max(m_fZoomTarget + iDelta * m_fRate * 0.0001f, 1.0f), m_fZoomMax);
}

void HDRAlgorithmBrowser::cursorDrag(qint32 iDeltaX, qint32 iDeltaY)
{
    // The movement as a share of the view, divided by the zoom, so the tiles keep up with the
    // pointer. Moving 100 pixels right in a view of 1000 at zoom 2 adds 0.05, which shifts the
    // tiles by 0.05 * 2 * 1000 = 100.
    m_fPanXTarget = std::min(std::max(m_fPanXTarget - float(iDeltaX) / m_iViewWidth / m_fZoom, m_fMarginX),
                             1.0f - m_fMarginX);
    m_fPanYTarget = std::min(std::max(m_fPanYTarget - float(iDeltaY) / m_iViewHeight / m_fZoom, m_fMarginY),
                             1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::mousePressed(qint32, qint32) {}

void HDRAlgorithmBrowser::mouseReferenceReleased(qint32, qint32)
{
    if (m_iUnderCursor >= 0)
        m_iReferenceVariant = m_iUnderCursor;
}

void HDRAlgorithmBrowser::zoomBy(float sign)
{
    // Half of the zoom range per key press, or a quarter with more than 150 variants. With a limit
    // of 4.21 a step is about 1.6.
    const float step = m_iCount <= 150 ? 0.5f : 0.25f;
    m_fZoomTarget = std::clamp(m_fZoomTarget + sign * (m_fZoomMax - 1.0f) * step, 1.0f, std::max(1.0f, m_fZoomMax));
}

void HDRAlgorithmBrowser::shortcutZoomIn()
{
    zoomBy(1.0f);
}

void HDRAlgorithmBrowser::shortcutZoomOut()
{
    zoomBy(-1.0f);
}

void HDRAlgorithmBrowser::shortcutMoveLeft()
{
    // One column per press at any zoom. Raising the pan shifts the tiles to the right, so the view
    // moves left. With 4 columns it goes from 0.5 to 0.75 and then stops at 0.875, where the first
    // column is in the middle.
    m_fPanXTarget = std::clamp(m_fPanXTarget + 1.0f / std::max(1, m_iColumns), m_fMarginX, 1.0f - m_fMarginX);
}

void HDRAlgorithmBrowser::shortcutMoveRight()
{
    m_fPanXTarget = std::clamp(m_fPanXTarget - 1.0f / std::max(1, m_iColumns), m_fMarginX, 1.0f - m_fMarginX);
}

void HDRAlgorithmBrowser::shortcutMoveUp()
{
    m_fPanYTarget = std::clamp(m_fPanYTarget + 1.0f / std::max(1, m_iRows), m_fMarginY, 1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::shortcutMoveDown()
{
    m_fPanYTarget = std::clamp(m_fPanYTarget - 1.0f / std::max(1, m_iRows), m_fMarginY, 1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::shortcutToStart()
{
    m_fZoomTarget = 1.0f;
    m_fPanXTarget = m_fPanYTarget = 0.5f;
}

void HDRAlgorithmBrowser::shortcutToCenter()
{
    // Unlike shortcutToStart(), this leaves the zoom as it is.
    m_fPanXTarget = m_fPanYTarget = 0.5f;
}

void HDRAlgorithmBrowser::shortcutSelect()
{
    doubleClick();
}

void HDRAlgorithmBrowser::shortcutDelete()
{
    const int j = m_iUnderCursor;
    if (j < 0 || j >= c_iVariantBrowserMax)
        return;
    int full = 0;
    for (int k = 0; k < c_iVariantBrowserMax; ++k)
        full += m_fState[k] >= 100.0f ? 1 : 0;
    // The last fully visible tile cannot be marked, so at least one variant remains after
    // compressing.
    if (full == 1 && m_fState[j] >= 100.0f)
        return;
    // Toggles the mark. 100 is assigned and not computed, so the exact comparison holds; 99.999 is
    // just enough to start the fade. A tile that is already fading is restored.
    m_fState[j] = m_fState[j] == 100.0f ? 99.999f : 100.0f;
}

void HDRAlgorithmBrowser::done(int r)
{
    // The timer goes first, so no further frame is drawn once the pointers are cleared.
    delete m_pTimer;
    m_pTimer = nullptr;
    // The caller frees its previews after the run: no pointer survives it.
    std::fill(std::begin(m_pImages), std::end(m_pImages), nullptr);
    std::fill(std::begin(m_iWidth), std::end(m_iWidth), 0);
    std::fill(std::begin(m_iHeight), std::end(m_iHeight), 0);
    HDRInfoDialog::done(r);
}
