/*
 * Shows the history as a gliding strip of thumbnails with reflections, composed in software and
 * redrawn by a timer. showEvent loads and filters the entry lists, times a few frames and starts
 * the timer; from then on calcView moves the active position towards its target, lays out the
 * thumbnails, fills the frame in bands and paints captions and timeline over it. Mouse and
 * shortcut handlers change the target, not the position, which makes the movement smooth. Images
 * and projects keep separate positions, targets and maxima, and the checked state of the image
 * button selects the set in use. The frame also records the entry under the mouse, which a double
 * click turns into the selection before closing.
 */
#include "gui/docks/hdr_history_view.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/cursors.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/shared_services.h"
#include "gui/docks/hdr_viewer_frame.h"
#include "gui/widgets/gui_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Below lo gives lo, else above hi gives hi (also when hi < lo: an empty
// list has the maximum -1).
float ClampTo(float v, float lo, float hi)
{
    // std::clamp requires lo <= hi, which an empty list does not give. Here v = 0 with lo = 0 and
    // hi = -1 returns -1.
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}


// A style colour token resolved by the main window, as 0xRRGGBB.
QRgb StyleColour(const char* token, QRgb fallback)
{
    bool ok = false;
    // The token is passed without a leading '#', because toUInt with base 16 accepts hex digits
    // but not that sign. Text that does not parse selects the fallback.
    const uint value = GUI::ResolveStyleSheet(QString::fromLatin1(token)).trimmed().toUInt(&ok, 16);
    return ok ? (value & 0xffffffu) : fallback;
}

// Rows y0 .. y1 - 1 of the background: above the middle in the first
// colour, below it fading to the second.
void FillBackground(QRgb* frame, int w, int h, int y0, int y1, QRgb first, QRgb second)
{
    // For h = 400 the fade starts at row 200 with the first colour unchanged; at row 300 a channel
    // going from 64 to 128 is 64 + 100 * 64 / 200 = 96. The test half > 0 keeps a one-row frame
    // from dividing by zero.
    const int half = h / 2;
    for (int y = y0; y < y1; ++y) {
        QRgb c = first;
        if (y >= half && half > 0) {
            const int t = y - half;
            const auto mix = [&](int a, int b) { return a + t * (b - a) / half; };
            c = qRgb(mix(qRed(first), qRed(second)), mix(qGreen(first), qGreen(second)),
                     mix(qBlue(first), qBlue(second)));
        }
        // The alpha byte is forced to opaque because the style colours carry only 24 bits.
        std::fill_n(frame + size_t(y) * size_t(w), size_t(w), c | 0xff000000u);
    }
}

const QColor kWhite240(255, 255, 255, 240);

using SThumbnailBlit = HDRHistoryView::SThumbnailBlit;

// Input shared by all bands of one frame. The pointers are borrowed from calcView and must stay
// valid until the last band is done; bands write only to their own rows of frame.
struct SHistoryFrameJob
{
    QRgb* frame;
    int w, h;
    QRgb first, second;
    const SThumbnailBlit* blits;
    int count;
};

// A band of rows of the frame: background, then the thumbnails in order.
// Every pixel depends on its position only, so any banding gives the same
// bytes.
void HistoryFrameBand(TaskFuncParams t)
{
    const SHistoryFrameJob& j = *static_cast<const SHistoryFrameJob*>(t.job);
    FillBackground(j.frame, j.w, j.h, t.y0, t.y1, j.first, j.second);
    // Each band walks the whole list and clips it to its rows. Later blits blend over earlier
    // ones, so the list order is the stacking order.
    for (int b = 0; b < j.count; ++b) {
        const SThumbnailBlit& blit = j.blits[b];
        const int iw = blit.image->width(), ih = blit.image->height();
        // Clips the blit to the band's rows and the frame's columns. A blit that passes the test
        // below has a positive width and height, so the divisions by blit.w and blit.h cannot hit
        // zero.
        const int r0 = std::max(t.y0, blit.top), r1 = std::min(t.y1, blit.top + blit.h);
        const int x0 = std::max(0, blit.left), x1 = std::min(j.w, blit.left + blit.w);
        if (r0 >= r1 || x0 >= x1 || blit.alpha == 0)
            continue;
        // Source step per target pixel in 16.16 fixed point: 300 source pixels on 200 target
        // pixels give 98304, or 1.5. Offset 199 then reads column 298, and truncation keeps the
        // index below iw. The product stays under iw << 16, so it fits 32 bits for images narrower
        // than 65536.
        const quint32 step = quint32((quint64(iw) << 16) / quint64(blit.w));
        const quint32 a = blit.alpha, na = 256u - a;
        for (int r = r0; r < r1; ++r) {
            // Computed from the row itself instead of being added up, so a band starting in the
            // middle of a thumbnail reads the same source row as any other split would.
            const int sy = int(qint64(r - blit.top) * ih / blit.h);
            const auto* src = reinterpret_cast<const QRgb*>(blit.image->constScanLine(sy));
            QRgb* dst = j.frame + size_t(r) * size_t(j.w);
            for (int x = x0; x < x1; ++x) {
                const quint32 s = src[(quint32(x - blit.left) * step) >> 16], d = dst[x];
                // Red and blue are blended together in one word and green on its own, with room
                // for the product between them. The weights sum to 256, so no channel spills into
                // the next: source 200 over 40 with a = 192 gives (38400 + 2560) >> 8 = 160.
                const quint32 rb = (((s & 0xff00ffu) * a + (d & 0xff00ffu) * na) >> 8) & 0xff00ffu;
                const quint32 g = (((s & 0x00ff00u) * a + (d & 0x00ff00u) * na) >> 8) & 0x00ff00u;
                dst[x] = 0xff000000u | rb | g;
            }
        }
    }
}

} // namespace

// ---- historyviewQScrollArea ----------------------------------------------------------

historyviewQScrollArea::historyviewQScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

void historyviewQScrollArea::mousePressEvent(QMouseEvent* event)
{
    // The press position becomes the start of the first drag step, so a drag does not jump from
    // wherever the pointer was last seen.
    m_ptPrevious = event->position().toPoint();
    m_bPressed = true;
    emit mousePressed(m_ptPrevious.x(), m_ptPrevious.y());
    QScrollArea::mousePressEvent(event);
}

void historyviewQScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    QScrollArea::mouseReleaseEvent(event);
}

void historyviewQScrollArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClick();
    QScrollArea::mouseDoubleClickEvent(event);
}

void historyviewQScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    m_ptCurrent = event->position().toPoint();
    if (m_bPressed) {
        // Previous minus current makes a drag to the left positive, which moves forward in the
        // list. mousePressed follows so that the timeline can be scrubbed: inside it, the absolute
        // target replaces the step cursorDrag has just added.
        emit cursorDrag(m_ptPrevious.x() - m_ptCurrent.x(), m_ptPrevious.y() - m_ptCurrent.y());
        emit mousePressed(m_ptCurrent.x(), m_ptCurrent.y());
    }
    m_ptPrevious = m_ptCurrent;
    QScrollArea::mouseMoveEvent(event);
}

void historyviewQScrollArea::wheelEvent(QWheelEvent* event)
{
    // The wheel never scrolls the picture.
    if (!(event->buttons() & Qt::LeftButton))
        emit wheelZoom(event->angleDelta().y());
    event->accept();
}

void historyviewQScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
}

// ---- historyviewQLabel ------------------------------------------------------------------

void historyviewQLabel::paintEvent(QPaintEvent*)
{
    GUI::PaintViewerFrame(this);
}

// ---- HDRHistoryView -----------------------------------------------------------------------

HDRHistoryView::HDRHistoryView(QWidget* parent)
    : HDRInfoDialog(parent)
{
    // 90 % of the screen width, half as high, smaller in 5 % steps while it
    // would not fit the screen height.
    const QRect screen = GetScreenGeometry();
    const float w0 = float(screen.width());
    const float h0 = float(screen.height());
    float f = 0.9f;
    // A 1920 x 1080 screen accepts the first size, 1728 x 864. On 3440 x 1440 the heights of about
    // 1548 and 1462 are too large and the loop stops near 1376. The lower limit on f ends the loop
    // whatever the screen reports.
    do {
        m_iViewWidth = int(w0 * f);
        m_iViewHeight = int(w0 * f * 0.5f);
        f -= 0.05f;
    } while (!(float(m_iViewHeight) < h0) && f > 0.05f);

    setWindowTitle(tr("History Viewer"));
    const bool large = GUI::IsLargeScreen();
    // Large screens add 100 px of width and 8 px of height, so 116 x 34 becomes 216 x 42.
    const auto size = [large](QWidget* widget, int w, int h) { widget->setFixedSize(large ? w + 100 : w, large ? h + 8 : h); };

    auto* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(0, column);
    m_pMainLayout->setAlignment(column, Qt::AlignTop | Qt::AlignHCenter);

    auto* top = new QHBoxLayout();
    m_pSearchLineEdit = new GUI::CLineEdit(1, QStringLiteral("LineeditSearch"), this);
    m_pSearchLineEdit->setMaxLength(100);
    m_pSearchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pSearchLineEdit->setFixedSize(large ? 326 : 226, large ? 32 : 24);
    m_pSearchLineEdit->setToolTip(GUI::RichToolTip(tr("Tooltip Historyview Suchfilter")));
    connect(m_pSearchLineEdit, &QLineEdit::textChanged, this, &HDRHistoryView::filterEntryLists);

    m_pImageButton = new QPushButton(tr("Bilder"), this);
    m_pImageButton->setCheckable(true);
    // imageListActive() reads this checked state, so the window starts with the image list. The
    // two click slots keep this button and the project button exclusive.
    m_pImageButton->setChecked(true);
    size(m_pImageButton, 116, 34);
    m_pImageButton->setToolTip(GUI::RichToolTip(tr("tooltip Histoyview ImageButton")));
    connect(m_pImageButton, &QPushButton::clicked, this, &HDRHistoryView::imageButtonClicked);

    m_pProjectButton = new QPushButton(tr("Projekte"), this);
    m_pProjectButton->setCheckable(true);
    size(m_pProjectButton, 116, 34);
    m_pProjectButton->setToolTip(GUI::RichToolTip(tr("tooltip Histoyview ProjectButton")));
    connect(m_pProjectButton, &QPushButton::clicked, this, &HDRHistoryView::projectButtonClicked);

    m_pDaysBackComboBox = new GUI::CComboBox(this);
    // The row order must match the limits in daysBackLimit(), which receives the index of the
    // chosen item.
    static const char* const c_Days[][2] = {
        {"HistoryDays_1", QT_TR_NOOP("heute")},         {"HistoryDays_7", QT_TR_NOOP("1 Woche")},
        {"HistoryDays_30", QT_TR_NOOP("1 Monat")},      {"HistoryDays_90", QT_TR_NOOP("3 Monate")},
        {"HistoryDays_365", QT_TR_NOOP("1 Jahr")},      {"HistoryDays_all", QT_TR_NOOP("alle")},
    };
    for (const auto& day : c_Days)
        m_pDaysBackComboBox->addItem(QIcon::fromTheme(QString::fromLatin1(day[0])), QStringLiteral("  ") + tr(day[1]));
    m_pDaysBackComboBox->setMaxVisibleItems(20);
    m_pDaysBackComboBox->setCurrentIndex(5);
    size(m_pDaysBackComboBox, 130, 34);
    m_pDaysBackComboBox->setToolTip(GUI::RichToolTip(tr("Tooltip History Daysback")));
    // Connected after the preset index is set, so filling the box does not run the filter while
    // the window is still being built.
    connect(m_pDaysBackComboBox, &QComboBox::currentIndexChanged, this, &HDRHistoryView::daysBackIndexChanged);

    top->addWidget(m_pSearchLineEdit, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(m_pImageButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_pProjectButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(m_pDaysBackComboBox, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);

    m_pScrollArea = new historyviewQScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);   // label and mouse share one coordinate system
    m_pScrollArea->setCursor(g_CursorOpenHand);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would arrive only while a button is held, and the area's mouse
    // position would go stale between drags.
    m_pScrollArea->setMouseTracking(true);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    connect(m_pScrollArea, &historyviewQScrollArea::doubleClick, this, &HDRHistoryView::doubleClick);
    connect(m_pScrollArea, &historyviewQScrollArea::wheelZoom, this, &HDRHistoryView::wheelZoom);
    connect(m_pScrollArea, &historyviewQScrollArea::cursorDrag, this, &HDRHistoryView::cursorDrag);
    connect(m_pScrollArea, &historyviewQScrollArea::mousePressed, this, &HDRHistoryView::mousePressed);
    m_pViewLabel = new historyviewQLabel(m_pScrollArea);
    m_pViewLabel->setMouseTracking(false);
    m_pScrollArea->setWidget(m_pViewLabel);
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pViewLabel->setMouseTracking(true);
    column->addWidget(m_pScrollArea);

    auto* bottom = new QHBoxLayout();
    const auto button = [&](const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        size(b, 106, 34);
        b->setToolTip(GUI::RichToolTip(tip));
        return b;
    };
    m_pClearButton = button(tr("History löschen"), tr("tooltip History löschen"));
    connect(m_pClearButton, &QPushButton::clicked, this, &HDRHistoryView::clearClicked);
    m_pAutoButton = button(tr("Automatisch"), tr("tooltip History automatisch"));
    // No slot is connected: calcView reads the checked state in every frame, and the mouse
    // handlers uncheck it to take over.
    m_pAutoButton->setCheckable(true);
    m_pExitButton = button(tr("History Exit"), tr("tooltip Historyview verlassen"));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRHistoryView::exitClicked);
    bottom->addWidget(m_pClearButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addWidget(m_pAutoButton, 0, Qt::AlignHCenter | Qt::AlignBottom);
    bottom->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(bottom);

    clearThumbnailCache();
}

HDRHistoryView::~HDRHistoryView() = default;

void HDRHistoryView::createShortcuts(CShortcutManager* manager)
{
    if (!manager)
        return;
    manager->SetGroup(QStringLiteral("HistoryViewer"));
    using Slot = void (HDRHistoryView::*)();
    static const struct
    {
        const char* name;
        Slot slot;
    } c_Steps[] = {
        {"previousPage", &HDRHistoryView::previousPage}, {"nextPage", &HDRHistoryView::nextPage},
        {"toStart", &HDRHistoryView::toStart},           {"toEnd", &HDRHistoryView::toEnd},
        {"toPrev", &HDRHistoryView::toPrev},             {"toNext", &HDRHistoryView::toNext},
    };
    for (int i = 0; i < 6; ++i) {
        m_pShortcuts[i] = manager->CreateShortcut(this, QString::fromLatin1(c_Steps[i].name), 0);
        // A null shortcut from the manager is skipped, which leaves that step without a key.
        if (m_pShortcuts[i])
            connect(m_pShortcuts[i], &QShortcut::activated, this, c_Steps[i].slot);
    }
}

// A negative position marks the list as not yet placed, and the next filterEntryLists() then sets
// both position and target to the end of the list. calcView clamps positions, so the mark is lost
// if frames are drawn before that filter run.
void HDRHistoryView::resetListPosition(bool project)
{
    (project ? m_fProjectPos : m_fImagePos) = -1.0f;
}

QString HDRHistoryView::thumbnailPathOf(const QString& entryPath)
{
    // Only the file name is rewritten: "history/hist_12.ini" becomes "history/image_12.png" and
    // the folder keeps its name. Without a slash the index is -1, so mid(0) takes the whole text
    // and left(0) adds no folder.
    const int slash = int(entryPath.lastIndexOf(QLatin1Char('/')));
    QString name = entryPath.mid(slash + 1);
    name.replace(QStringLiteral("hist"), QStringLiteral("image"));
    name.replace(QStringLiteral(".ini"), QStringLiteral(".png"));
    return entryPath.left(slash + 1) + name;
}

float HDRHistoryView::chooseSyncTime(float measuredMs)
{
    // Picks a period the measured cost fits into, in steps of a 60 Hz frame: 20 ms selects 33.33.
    // From 65 ms on, the period is 100 ms.
    if (measuredMs < 16.0f)
        return 16.66f;
    if (measuredMs < 32.0f)
        return 33.33f;
    if (measuredMs < 49.0f)
        return 50.0f;
    if (measuredMs < 65.0f)
        return 66.66f;
    return 100.0f;
}

int HDRHistoryView::daysBackLimit(int index)
{
    static const int c_Limits[] = {0, 7, 30, 90, 365, c_iAllDays};
    // Index 0 gives a limit of 0 days, which means today. An index outside the table, such as -1
    // for no selection, applies no narrower limit than c_iAllDays.
    return index >= 0 && index < 6 ? c_Limits[index] : c_iAllDays;
}

bool HDRHistoryView::imageListActive() const
{
    return m_pImageButton->isChecked();
}

const QStringList& HDRHistoryView::activeEntries() const
{
    return imageListActive() ? m_lstImageEntries : m_lstProjectEntries;
}

float& HDRHistoryView::activePos()
{
    return imageListActive() ? m_fImagePos : m_fProjectPos;
}

float& HDRHistoryView::activeTarget()
{
    return imageListActive() ? m_fImageTarget : m_fProjectTarget;
}

float HDRHistoryView::activeMax() const
{
    return imageListActive() ? m_fImageMax : m_fProjectMax;
}

void HDRHistoryView::clampTargets()
{
    // Both lists are clamped, not just the active one, so the hidden list is in range when the
    // user switches to it.
    m_fImageTarget = ClampTo(m_fImageTarget, 0.0f, m_fImageMax);
    m_fProjectTarget = ClampTo(m_fProjectTarget, 0.0f, m_fProjectMax);
}

// ---- Showing and filtering --------------------------------------------------------------------

void HDRHistoryView::showEvent(QShowEvent* event)
{
    m_strCaption.clear();
    m_fCaptionOpacity = 0.0f;
    // An inverted rectangle: mousePressed() rejects every normal position until the first
    // calcView() has stored the real timeline area.
    m_iTimelineLeft = m_iTimelineTop = 2147483647;
    m_iTimelineRight = m_iTimelineBottom = 0;
    m_strHoveredEntry.clear();
    m_strSelectedEntry.clear();
    // Entry data is cached for one showing and read again at the next. The thumbnail cache is not
    // dropped here, so pictures stay loaded between showings.
    m_HoverInfo.clear();
    m_FilterInfo.clear();
    m_bBackgroundResolved = false;
    m_lstAllImageEntries.clear();
    m_lstAllProjectEntries.clear();
    if (g_pMainWindow)
        g_pMainWindow->CreateHistoryLists(&m_lstAllProjectEntries, &m_lstAllImageEntries, true, true, true);
    // Has to run after the full lists are filled and before the first frame, which draws from the
    // filtered lists and their maxima.
    filterEntryLists();
    m_pAutoButton->setChecked(false);
    m_fAutoPhase = 0.01f;
    const bool debug = MP_GetDebugOutput() != 0;
    if (debug) {
        std::printf("History Viewer initialized... \n");
        std::printf("Image Entries found: %d\n", int(m_lstImageEntries.size()));
        std::printf("Project Entries found: %d\n", int(m_lstProjectEntries.size()));
    }

    // Frame period from the mean of five frames after a first one.
    calcView();
    // The frame drawn before the loop is left out of the mean because it may have to load
    // thumbnails and resolve the background colours, which later frames find cached.
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        calcView();
        sum += m_pViewLabel->m_fRenderTime;
    }
    // The factor leaves half the cost as headroom: a mean of 10 ms counts as 15 and still selects
    // 16.66, while 12 ms counts as 18 and selects 33.33.
    const float measured = sum / 5.0f * 1.5f;
    m_fSyncTime = chooseSyncTime(measured);
    if (debug)
        std::printf("Synctime %f to %f\n", double(measured), double(m_fSyncTime));
    // Deleting a null pointer does nothing; a timer left from an earlier show would otherwise
    // drive calcView alongside the new one.
    delete m_pRefreshTimer;
    m_pRefreshTimer = new QTimer(this);
    connect(m_pRefreshTimer, &QTimer::timeout, this, &HDRHistoryView::calcView);
    // The timer takes whole milliseconds, so 33.33 runs as 33, while calcView scales its movement
    // by the untruncated value.
    m_pRefreshTimer->start(int(m_fSyncTime));
    m_pExitButton->setFocus();
    QDialog::showEvent(event);
}

void HDRHistoryView::filterEntryLists()
{
    m_lstImageEntries.clear();
    m_lstProjectEntries.clear();
    const qint64 limit = daysBackLimit(m_pDaysBackComboBox->currentIndex());
    const qint64 today = QDate::currentDate().toJulianDay();
    const QString search = m_pSearchLineEdit->text();
    const auto filter = [&](const QStringList& all, QStringList& shown) {
        // filterInfo() dereferences the main window without a test, so the check has to be made
        // here.
        if (!g_pMainWindow)
            return;
        for (const QString& entry : all) {
            const SFilterInfo& info = filterInfo(entry);
            // With a limit of 7 an entry exactly seven days old stays and one of eight days goes.
            // A day in the future gives a negative age and passes.
            if (today - qint64(info.iDayNumber) > limit)
                continue;
            const QStringList& paths = info.lstImagePaths;
            // One matching image path is enough, and the case of the letters is ignored. An empty
            // search field matches any path, but an entry without image paths is dropped even
            // then.
            if (std::any_of(paths.begin(), paths.end(),
                            [&](const QString& p) { return p.contains(search, Qt::CaseInsensitive); }))
                shown.append(entry);
        }
    };
    filter(m_lstAllImageEntries, m_lstImageEntries);
    filter(m_lstAllProjectEntries, m_lstProjectEntries);
    // The maximum is the last index, so it is 0 for one entry and -1 for an empty list.
    m_fImageMax = float(m_lstImageEntries.size()) - 1.0f;
    m_fProjectMax = float(m_lstProjectEntries.size()) - 1.0f;
    // A list not yet placed glides the last quarter step onto its newest entry.
    const auto place = [](float& pos, float& target, float max) {
        if (pos < 0.0f) {
            // With 20 entries the list starts at 18.75 and glides to 19. With one entry the start
            // would be -0.25, which the clamp below lifts to 0.
            pos = max - 0.25f;
            target = max;
        }
        // A stricter filter can leave the old position behind the new end of the list; it is then
        // pulled back to the last entry.
        pos = ClampTo(pos, 0.0f, max);
        target = ClampTo(target, 0.0f, max);
    };
    place(m_fImagePos, m_fImageTarget, m_fImageMax);
    place(m_fProjectPos, m_fProjectTarget, m_fProjectMax);
    m_pImageButton->setText(tr("Bilder") + QStringLiteral(" (%1)").arg(m_lstImageEntries.size()));
    m_pProjectButton->setText(tr("Projekte") + QStringLiteral(" (%1)").arg(m_lstProjectEntries.size()));
}

void HDRHistoryView::daysBackIndexChanged()
{
    filterEntryLists();
}

void HDRHistoryView::done(int r)
{
    // Stops the drawing before the dialog finishes. The pointer is cleared because showEvent
    // deletes it again.
    delete m_pRefreshTimer;
    m_pRefreshTimer = nullptr;
    QDialog::done(r);
}

void HDRHistoryView::exitClicked()
{
    close();
}

// ---- Input ------------------------------------------------------------------------------------

void HDRHistoryView::mousePressed(qint32 iPosX, qint32 iPosY)
{
    if (iPosY < m_iTimelineTop || iPosY > m_iTimelineBottom)
        return;
    m_pAutoButton->setChecked(false);
    const float span = float(m_iTimelineRight - m_iTimelineLeft);
    // Maps the x position to a share of the line: x = 250 on a 1000 px wide timeline gives 0.25,
    // and with 11 entries the target 2.5. The target may lie between two entries. A zero span
    // counts as the start.
    const float at = span > 0.0f ? ClampTo(float(iPosX - m_iTimelineLeft) / span, 0.0f, 1.0f) : 0.0f;
    activeTarget() = (float(activeEntries().size()) - 1.0f) * at;
}

void HDRHistoryView::cursorDrag(qint32 iDeltaX, qint32 /*iDeltaY*/)
{
    m_pAutoButton->setChecked(false);
    // Dragging 350 px moves the target by 1.25 entries, 35 px by 0.125.
    activeTarget() += float(iDeltaX) / 350.0f * 1.25f;
    clampTargets();
}

void HDRHistoryView::wheelZoom(qint32)
{
}

void HDRHistoryView::doubleClick()
{
    // Takes the entry found under the mouse by the last frame. With none there the window stays
    // open; otherwise the selection remains readable after closing, until the next show clears it.
    m_strSelectedEntry = m_strHoveredEntry;
    if (m_strSelectedEntry.isEmpty())
        return;
    m_pAutoButton->setChecked(false);
    close();
}

void HDRHistoryView::imageButtonClicked()
{
    // A checkable button flips itself on a click, so clicking the active one would switch it off;
    // setting both states restores the pair.
    m_pImageButton->setChecked(true);
    m_pProjectButton->setChecked(false);
    clampTargets();
}

void HDRHistoryView::projectButtonClicked()
{
    m_pProjectButton->setChecked(true);
    m_pImageButton->setChecked(false);
    clampTargets();
}

void HDRHistoryView::stepTarget(float offset)
{
    // The conversion truncates towards zero: a fractional target snaps first.
    activeTarget() = float(int(activeTarget() + offset));
    clampTargets();
}

void HDRHistoryView::previousPage()
{
    // From 5 the sum 2.49 truncates to 2, three entries back like the three forward of nextPage().
    // From 1 it becomes -1 and is clamped to 0.
    stepTarget(-2.51f);
}

void HDRHistoryView::nextPage()
{
    stepTarget(3.0f);
}

void HDRHistoryView::toPrev()
{
    // From 5 this gives 4, and from 4.6 it also gives 4, the entry just passed; a full step of -1
    // would skip to 3.
    stepTarget(-0.51f);
}

void HDRHistoryView::toNext()
{
    stepTarget(1.0f);
}

void HDRHistoryView::toStart()
{
    activeTarget() = 0.0f;
}

void HDRHistoryView::toEnd()
{
    activeTarget() = activeMax();
}

void HDRHistoryView::clearClicked()
{
    // The question is left out only when the option's check box exists and is unchecked; a missing
    // options window or box means asking.
    const bool ask = !g_pOptionsWindow || !g_pOptionsWindow->m_pAutoSafeBoxCheckBox ||
                     g_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked();
    if (ask) {
        HDRMessageBox box(this, QMessageBox::Question, tr("History löschen?"),
                          tr("Wollen Sie alle History Einträge endgültig löschen?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.setYesDefault();
        box.exec();
        if (!box.isYesClicked())
            return;
    }
    if (g_pMainWindow)
        g_pMainWindow->clearHistory();
    // Slots are found by path, so a new entry that reuses an old file name would otherwise show
    // the deleted picture.
    clearThumbnailCache();
    close();
}

// ---- Thumbnail cache --------------------------------------------------------------------------

int HDRHistoryView::findThumbnail(const QString& path) const
{
    const auto it = std::find(m_aThumbnailPaths.begin(), m_aThumbnailPaths.end(), path);
    // Free slots have an empty key, so an empty path has to be refused or it would match one of
    // them.
    return path.isEmpty() || it == m_aThumbnailPaths.end() ? -1 : int(it - m_aThumbnailPaths.begin());
}

int HDRHistoryView::getThumbnail(const QString& path)
{
    if (path.isEmpty())
        return -1;
    const int found = findThumbnail(path);
    if (found >= 0)
        return found;
    // Free slots are used first; once all are taken, slots are overwritten in turn, regardless of
    // how recently they were used. m_vBlits points into the slots until the frame is drawn, so the
    // slot count has to stay well above the 11 entries one frame can ask for.
    const auto empty = std::find_if(m_aThumbnailPaths.begin(), m_aThumbnailPaths.end(),
                                    [](const QString& key) { return key.isEmpty(); });
    int slot;
    if (empty != m_aThumbnailPaths.end()) {
        slot = int(empty - m_aThumbnailPaths.begin());
    } else {
        slot = m_iNextThumbnailSlot;
        m_iNextThumbnailSlot = (m_iNextThumbnailSlot + 1) % c_iThumbnailSlots;
    }
    // The band function reads pixels as QRgb, hence the fixed format. A file that cannot be read
    // leaves a null image stored under its path, so it is not tried again in every frame;
    // layoutThumbnails() skips it.
    m_aThumbnails[size_t(slot)] = QImage(path).convertToFormat(QImage::Format_RGB32);
    m_aMirroredThumbnails[size_t(slot)] = m_aThumbnails[size_t(slot)].mirrored(false, true);
    m_aThumbnailPaths[size_t(slot)] = path;
    return slot;
}

void HDRHistoryView::clearThumbnailCache()
{
    // Clearing the keys is enough to free the slots; the images stay in memory until they are
    // overwritten.
    for (QString& key : m_aThumbnailPaths)
        key.clear();
    m_iNextThumbnailSlot = 0;
}

// ---- Frame ------------------------------------------------------------------------------------

const HDRHistoryView::SFilterInfo& HDRHistoryView::filterInfo(const QString& entry)
{
    // Callers must have checked g_pMainWindow, as a miss reads through it. The returned reference
    // points into the cache, so use it before looking up further entries.
    auto it = m_FilterInfo.find(entry);
    if (it == m_FilterInfo.end()) {
        SFilterInfo info;
        info.iDayNumber = g_pMainWindow->readHistoryDayNumber(entry);
        info.lstImagePaths = g_pMainWindow->readHistoryImagePaths(entry);
        it = m_FilterInfo.insert(entry, info);
    }
    return *it;
}

const HDRHistoryView::SHoverInfo& HDRHistoryView::hoverInfo(const QString& entry)
{
    static const SHoverInfo c_None;
    if (!g_pMainWindow)
        return c_None;
    auto it = m_HoverInfo.find(entry);
    if (it != m_HoverInfo.end())
        return *it;
    HDRMainWindow& w = *g_pMainWindow;
    SHoverInfo info;
    info.strEntry = entry;
    info.iImages = w.readHistoryImageCount(entry);
    info.strCaption = w.readHistoryProjectPath(entry);
    // An entry without a project path is captioned with its first image path; three images add "
    // (+2)". value(0) returns an empty string when there are no paths.
    if (info.strCaption.isEmpty()) {
        info.strCaption = filterInfo(entry).lstImagePaths.value(0);
        if (info.iImages >= 2)
            info.strCaption += QStringLiteral(" (+%1)").arg(info.iImages - 1);
    }
    info.iWidth = w.readHistoryWidth(entry);
    info.iHeight = w.readHistoryHeight(entry);
    info.strCamera = w.readHistoryCameraData(entry);
    info.strDateTime = w.readHistoryDateTime(entry);
    return *m_HoverInfo.insert(entry, info);
}

void HDRHistoryView::layoutThumbnails(float g, const QStringList& list, int* hovered)
{
    m_vBlits.clear();
    const float W = float(m_iViewWidth), H = float(m_iViewHeight);
    const int c = int(list.size());
    const float frac = g - float(int(g));
    const QPoint mouse = m_pScrollArea->currentMousePos();
    // Looks at up to 11 entries around the position. Neighbours are W / 6 apart before spreading,
    // so three steps from the centre reach the frame's edge.
    for (int i = -5; i <= 5; ++i) {
        const int n = int(g) + i;
        if (n < 0 || n >= c)
            continue;
        const int slot = getThumbnail(thumbnailPathOf(list[n]));
        if (slot < 0 || m_aThumbnails[size_t(slot)].isNull())
            continue;
        const QImage& thumb = m_aThumbnails[size_t(slot)];
        const float w = float(thumb.width()), h = float(thumb.height());
        // With W = 1200 and g = 4.25, entry 4 is placed at 550 and entry 5 at 750, before the
        // spread below.
        float x = (float(i) - frac) * W / 6.0f + W / 2.0f;
        // A parabola that is 1 in the centre, 0 at the edges and negative outside; it drives
        // spread, height, size and opacity. For x = 750 and W = 1200 it is 0.9375, and the next
        // line moves x out to about 820.
        const float a = 1.0f - (x - W / 2.0f) * (x - W / 2.0f) / (W * W / 4.0f);
        x = x + (x - W / 2.0f) * a * 0.5f;
        // This is the bottom edge of the picture: 65 % of the height in the centre, rising to 50 %
        // at the sides.
        const float y = H * a * 0.15f + H * 0.5f;
        // Evens out the shapes: 4:3 gives 1, while a panorama of 16:3 gives 0.25 to the power of
        // 0.25, about 0.71, so it does not cover its neighbours.
        const float aspect = ClampTo(std::pow(1.3333334f / (w / h), 0.25f), 0.5f, 1.5f);
        // In the centre of a 1500 px wide view a 4:3 thumbnail is scaled by 1.295, from 320 to 414
        // px. Outside the edges a is negative and the scale falls to 0.001, which truncates small
        // thumbnails to size 0 and drops them.
        const float scale = ClampTo(aspect * 2.59f * a * W / 3000.0f, 0.001f, 999.0f);
        const int qw = int(w * scale), qh = int(h * scale);
        if (qw <= 0 || qh <= 0)
            continue;
        float opacity = 0.75f - (1.0f - a) * 0.7f;
        const int left = int(x - float(qw) * 0.5f);
        // Tests the rectangle the picture is drawn in. Where pictures overlap the last match stays
        // in *hovered, and that is the one drawn on top.
        if (left <= mouse.x() && mouse.x() < int(float(qw) * 0.5f + x) && int(y - float(qh)) <= mouse.y() &&
            mouse.y() < int(y)) {
            *hovered = n;
            opacity = 1.0f;
        }
        // Scaled while drawn, the reflection from the cached upside-down
        // copy: no image is made per frame.
        const auto alpha = [](float o) { return quint32(std::clamp(int(std::lround(o * 256.0f)), 0, 256)); };
        // Opacity becomes a weight from 0 to 256, so 1.0 replaces the background completely and
        // 0.75 gives 192. The blit stores a pointer to the cached image, not a copy.
        m_vBlits.push_back({&thumb, left, int(y - float(qh)), qw, qh, alpha(opacity)});
        // The reflection squeezes the whole picture to half its height. It starts 40 px below the
        // picture in the centre and closes up towards the edges, where its opacity drops from 0.09
        // to 0.005.
        const int rh = int(float(qh) * 0.5f);
        if (rh > 0)
            m_vBlits.push_back({&m_aMirroredThumbnails[size_t(slot)], left, int(a * 40.0f + y), qw, rh,
                                alpha(0.09f - (1.0f - a) * 0.085f)});
    }
}

void HDRHistoryView::drawCaption(QPainter& painter, int hovered, int count)
{
    const SHoverInfo& info = hoverInfo(activeEntries()[hovered]);
    const int W = m_iViewWidth, H = m_iViewHeight;
    QString caption = info.strCaption;
    // At W = 1400 captions over 100 characters are shortened to 48 from each end around " ... ".
    // Keeping both ends preserves the file name of a long path.
    if (caption.size() > W / 14) {
        const int m = std::max(3, W / 28 - 2);
        caption = caption.left(m) + QStringLiteral(" ... ") + caption.right(m);
    }
    // The same caption as in the last frame fades in by render time: 10 ms adds 0.05. A new
    // caption starts at 0 and is invisible in its first frame.
    if (caption == m_strCaption) {
        m_fCaptionOpacity = ClampTo(m_fCaptionOpacity + m_pViewLabel->m_fRenderTime * 0.005f, 0.0f, 1.0f);
    } else {
        m_strCaption = caption;
        m_fCaptionOpacity = 0.0f;
    }
    // Opacity, font and pen are put back at the end, because calcView goes on drawing with the
    // same painter.
    painter.save();
    painter.setOpacity(m_fCaptionOpacity);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("Arial"), W / 240 + 12);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(kWhite240);
    // Each line of text is centred in a strip 5 % of the view high, starting at the fraction f of
    // its height.
    const auto line = [&](float f, const QString& text) {
        painter.drawText(QRect(0, int(float(H) * f), W, int(float(H) * 0.05f)), Qt::AlignCenter, text);
    };
    line(0.03f, tr("Eintrag") + QStringLiteral(" %1 / %2").arg(hovered + 1).arg(count));
    line(0.08f, caption);
    if (info.iWidth > 0 && info.iHeight > 0)
        line(0.13f, tr("Auflösung") + QString::asprintf(": %d x %d ", info.iWidth, info.iHeight) +
                        QString::asprintf(" - %.2f ", double(info.iWidth) * double(info.iHeight) / 1000000.0) +
                        tr("Megapixel"));
    if (info.iImages > 1)
        line(0.18f, tr("Focus-Stack mit %1 Bildern").arg(info.iImages));
    if (!info.strCamera.isEmpty() && !info.strCamera.contains(QStringLiteral("unknown"), Qt::CaseInsensitive))
        line(0.85f, tr("Kameradaten") + QStringLiteral(": ") + info.strCamera);
    line(0.90f, tr("Hinzugefügt") + QStringLiteral(": ") + info.strDateTime);
    painter.restore();
}

void HDRHistoryView::calcView()
{
    const double start = MP_GetTimestamp();
    const int W = m_iViewWidth, H = m_iViewHeight;
    // Scales movement by the frame period, so slow and fast machines glide at about the same
    // speed: 33.33 ms gives 1.11 and 16.66 ms gives 0.56.
    const float k = m_fSyncTime / 30.0f;
    float& pos = activePos();
    float& target = activeTarget();
    const float max = activeMax();
    const QStringList& list = activeEntries();

    if (m_pAutoButton->isChecked()) {
        // The cosine swings the target between the last entry at phase 0 and the first at phase
        // 0.5. It replaces the target in every frame while the button is checked, which is why the
        // mouse handlers uncheck it first.
        target = (std::cos(m_fAutoPhase * kTwoPi) + 1.0f) * 0.5f * max;
        // Dividing by the maximum keeps the pace per entry alike for long and short lists: with k
        // = 1 and max = 14 a full swing takes 2000 frames. The lower bound of 1 covers lists with
        // one entry or none.
        m_fAutoPhase += (k * 0.007f) / std::max(1.0f, max);
        if (m_fAutoPhase > 1.0f)
            m_fAutoPhase -= 1.0f;
    }
    // Closes a tenth of the remaining distance per frame at k = 1, so from 4 towards 5 the next
    // position is 4.1 and the movement slows as it arrives.
    pos = ClampTo(pos - (pos - target) * k * 0.1f, 0.0f, max);

    int hovered = -1;
    if (W > 0 && H > 0) {
        // Resolved once per showing, since it goes through style text; showEvent clears the flag,
        // so a changed style appears at the next show.
        if (!m_bBackgroundResolved) {
            m_aBackground[0] = StyleColour("STYLE_BACKGROUND", 0x404040);
            m_aBackground[1] = StyleColour("STYLE_BACKGROUND+6", 0x808080);
            m_bBackgroundResolved = true;
        }
        QImage& frame = m_Frames.next(W, H);
        const float g = pos;
        const int c = int(list.size());
        // Has to come before the job is built, because the job takes the data pointer and size of
        // m_vBlits.
        layoutThumbnails(g, list, &hovered);
        SHistoryFrameJob job{reinterpret_cast<QRgb*>(frame.bits()), W, H, m_aBackground[0], m_aBackground[1],
                             m_vBlits.data(), int(m_vBlits.size())};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        // job lives on this stack frame and the painter opens on the same image right afterwards,
        // so all bands must have finished when this call returns.
        MP_MT_RunBands(HistoryFrameBand, &tmpl, H);
        QPainter painter(&frame);
        if (hovered >= 0) {
            drawCaption(painter, hovered, c);
        } else {
            // Forgetting the caption lets the same entry fade in from 0 when the mouse comes back
            // to it.
            m_strCaption.clear();
            m_fCaptionOpacity = 0.0f;
        }
        if (list.isEmpty()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QFont font(QStringLiteral("Arial"), 24);
            font.setStyleStrategy(QFont::NoAntialias);
            painter.setFont(font);
            painter.setPen(kWhite240);
            painter.drawText(QRect(0, int(float(H) * 0.45f), W, int(float(H) * 0.1f)), Qt::AlignCenter,
                             tr("keine Einträge gefunden"));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        const int lineY = int(float(H) * 0.98f);
        // one row of rectangle: a drawn line of a translucent pen takes the
        // painter's slow path
        painter.setOpacity(0.5);
        painter.fillRect(QRect(0, lineY, W, 1), kWhite240);
        painter.setOpacity(1.0);
        if (c >= 2) {
            // The range W - 11 keeps the 6 px dot inside the frame: at W = 1000 the last entry
            // puts it at 990. The test for two entries avoids dividing by c - 1 = 0.
            const int x1 = int(float(W - 11) * g / float(c - 1)) + 1;
            painter.setPen(Qt::NoPen);
            painter.setBrush(kWhite240);
            painter.drawEllipse(QRect(x1, lineY - 3, 6, 6));
        }
        // The painter has to release the image before it is handed to the label below.
        painter.end();
        m_iTimelineLeft = 0;
        // The area that reacts to the mouse is taller than the drawn line: at H = 800 it runs from
        // about 758 to 810 around the line near 784.
        m_iTimelineTop = int(float(H) * 0.96f) - 10;
        m_iTimelineRight = W;
        m_iTimelineBottom = H + 10;
        m_Frames.show(m_pViewLabel);
    }
    m_strHoveredEntry = hovered >= 0 ? list[hovered] : QString();
    // Covers the whole frame including the text. showEvent averages this value, and the next frame
    // uses it to fade the caption.
    m_pViewLabel->m_fRenderTime = float(MP_GetElapsedMs(start));
}
