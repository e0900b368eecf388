/*
 * Shows the undo points as a row of entries and keeps that row in step with numbered folders on
 * disk. An entry is spread over seven parallel lists, and its position in them is also its folder
 * number, so adding and deleting must touch all the lists together. Button slots find their entry
 * by looking up the signal's sender, then restore, annotate or delete it. Deleting renames the
 * later folders down, and if that fails the row is built again from disk. The title and the
 * trimming both work from the size and free space measured at the time of the call.
 */
#include "gui/docks/hdr_timeline_dock.h"

#include "engine/display/mp_render.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/progress.h"
#include "foundation/running_work.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/threadsafe_pixmap.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kTrimStep = 17;
constexpr int kCaptionLength = 25;
// Cut captions get three dots, so 22 + 3 makes 25 again: a caption of 26 characters is shown with
// its first 22.
constexpr int kCaptionCut = 22;
// Folder numbers looked at when the entries are built again from disk.
constexpr int kMaxRebuiltFolders = 50000;

// Without a main window the path comes from the helper, so the static folder functions also work
// before that window exists.
QString UserFolder()
{
    return g_pMainWindow != nullptr ? g_pMainWindow->getUserDataPath() : Helper::GetUserFolder();
}

// The path without its closing slash, so that file queries, removal and renaming address the
// folder itself as a name.
QString FolderPath(int index)
{
    QString folder = HDRTimelineDockWidget::undoFolder(index);
    folder.chop(1);
    return folder;
}

void DeleteWidget(QWidget* widget)
{
    if (widget == nullptr)
        return;
    // A button may be deleting its own entry from its clicked() signal.
    widget->hide();
    // The widget is freed once control is back in the event loop; callers take it out of their
    // lists first, so no list keeps a pointer to it.
    widget->deleteLater();
}

} // namespace

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(640);
    setFixedHeight(GUI::IsLargeScreen() ? 203 : 193);

    m_pEntriesLayout = new QHBoxLayout();
    m_pEntriesLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Scroll area, content widget and row layout are nested: addEntry puts each box into the
    // layout, and the scroll area shows what does not fit in the width.
    m_pEntriesWidget = new QWidget(this);
    m_pEntriesWidget->setLayout(m_pEntriesLayout);
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setWidget(m_pEntriesWidget);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setWidgetResizable(true);
    setWidget(m_pScrollArea);

    for (auto* list : { &m_vecTexts, &m_vecToolTips })
        list->reserve(100);
    m_vecLabels.reserve(100);
    m_vecLoadButtons.reserve(100);
    m_vecNoteButtons.reserve(100);
    m_vecDeleteButtons.reserve(100);
    m_vecGroupBoxes.reserve(100);

    m_iMaxUndoIndex = -1;
    // updateTitle builds on m_strTitle, so the plain title has to be stored first; with no entries
    // yet the window shows just that.
    m_strTitle = title;
    updateTitle();
    m_bKeepEntries = false;
}

// ---- Folders ------------------------------------------------------------------------

QString HDRTimelineDockWidget::undoFolder(int index)
{
    return UserFolder() + QString::asprintf("temp%d/", index);
}

QString HDRTimelineDockWidget::readUndoFolder(const QString& folder, unsigned short* thumbnail)
{
    // The caller's buffer must hold 160 x 120 x 3 = 57600 values. All are zeroed first, so a short
    // or missing file leaves black pixels and a reused buffer keeps nothing of the folder read
    // before.
    constexpr int values = c_iThumbnailBytes / 2;
    std::fill(thumbnail, thumbnail + values, 0);
    QFile file;
    QString error;
    const QString thumbnailPath = folder + QStringLiteral("undo.dat");
    if (QFileInfo::exists(thumbnailPath) &&
        !Helper::OpenForReading(file, thumbnailPath, Helper::ReadLimit::Settings, &error))
        GUI::LogLine(error);
    if (file.isOpen()) {
        // At most 115200 bytes are read, an even number. An odd size therefore means a shorter
        // file, and the index of the lone last byte stays inside the buffer.
        const QByteArray bytes = file.read(c_iThumbnailBytes);
        for (int i = 0; i < int(bytes.size()) / 2; ++i)
            thumbnail[i] = qFromLittleEndian<quint16>(bytes.constData() + 2 * i);
        if (bytes.size() % 2 != 0)   // a lone last byte is the low byte of its value
            thumbnail[bytes.size() / 2] = static_cast<unsigned char>(bytes.back());
    }
    const QString notePath = folder + QStringLiteral("datetime.ini");
    // A failed check is logged and gives an empty caption; the thumbnail read above remains valid
    // for the caller.
    if (!Helper::CheckSettingsFile(notePath, Helper::ReadLimit::Settings, &error)) {
        GUI::LogLine(error);
        return QString();
    }
    return Helper::CSettingsFile(notePath).value(QStringLiteral("datetime")).toString();
}

double HDRTimelineDockWidget::freeDiskSpace()
{
    // The preset -1 is what callers see as "unknown" when the query delivers no value; they test
    // for it before using the number.
    double freeGB = -1.0;
    MP_GetDiskSpaceGB(QFile::encodeName(UserFolder()).constData(), nullptr, &freeGB);
    return freeGB;
}

double HDRTimelineDockWidget::getUndoDataSize() const
{
    // With no folders or only empty files the sum stays below zero, so the callers' tests for a
    // size above 0 fail and nothing is shown or trimmed.
    double bytes = -1.0;
    for (int i = 0; i <= m_iMaxUndoIndex; ++i) {
        QDirIterator it(FolderPath(i), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            // Folders and links are left out: only the bytes of real files count, and a link's
            // target is not added to the undo data.
            if (!info.isDir() && !info.isSymLink())
                bytes += double(info.size());
        }
    }
    return bytes / 1024.0 / 1024.0 / 1024.0;
}

// ---- Entries -----------------------------------------------------------------------

QString HDRTimelineDockWidget::shortCaption(const QString& caption)
{
    return caption.size() <= kCaptionLength ? caption : caption.left(kCaptionCut) + QStringLiteral("...");
}

QString HDRTimelineDockWidget::buildToolTip(int index, const QString& caption) const
{
    // The PNG wins when it exists; otherwise the JPG path is used without a check. The path
    // contains the folder number, so the text is outdated as soon as folders are renumbered.
    QString path = undoFolder(index) + QStringLiteral("undo.png");
    if (!QFileInfo::exists(path))
        path = undoFolder(index) + QStringLiteral("undo.jpg");
    return QStringLiteral("<H3>") + caption + QStringLiteral("<br/>") + QStringLiteral("</H3>") +
           QStringLiteral("<img src = '") + path + QStringLiteral("'") + QStringLiteral(">");
}

void HDRTimelineDockWidget::updateToolTips()
{
    // List position i stands for folder i here, which is why this runs after entries have moved.
    for (int i = 0; i < int(m_vecToolTips.size()) && i < int(m_vecTexts.size()); ++i)
        m_vecToolTips[i] = buildToolTip(i, m_vecTexts[i]);
}

void HDRTimelineDockWidget::addEntry(const unsigned short* thumbnail, int undoIndex, const QString& caption,
                                     bool bUpdateTitle)
{
    const bool large = GUI::IsLargeScreen();
    auto* entryLayout = new QHBoxLayout();
    entryLayout->setContentsMargins(1, large ? 11 : 6, 1, 1);
    auto* box = new QGroupBox(this);
    box->setLayout(entryLayout);
    box->setTitle(shortCaption(caption));
    m_pEntriesLayout->addWidget(box);
    m_vecGroupBoxes.append(box);

    auto* label = new HDRExposureLabel(this);
    entryLayout->addWidget(label);
    label->setFixedSize(c_iThumbnailWidth, c_iThumbnailHeight);
    label->setHighlighted(false);

    QString toolTip;
    // A null thumbnail or a failed allocation leaves the block null. The entry is still made, with
    // an empty label that is not connected to the hover slots, so the lists keep equal lengths.
    const std::unique_ptr<unsigned int[]> block(
        thumbnail != nullptr ? new (std::nothrow) unsigned int[c_iThumbnailWidth * c_iThumbnailHeight] : nullptr);
    if (block) {
        MP_MT_ConvertRGB48ToARGB32(c_iThumbnailWidth, c_iThumbnailHeight, thumbnail, block.get());
        // The image uses the block's memory without copying it, with 160 x 4 = 640 bytes a row.
        // The block is declared earlier and so outlives the image.
        const QImage image(reinterpret_cast<const uchar*>(block.get()), c_iThumbnailWidth, c_iThumbnailHeight,
                           c_iThumbnailWidth * 4, QImage::Format_ARGB32);
        label->setPixmap(CreatePixmapThreadSafe(&image).m_Pixmap);
        label->setScaledContents(true);
        label->m_iFrameWidth = 2;
        label->m_bKeepHighlight = true;
        label->m_bClicksDisabled = true;
        toolTip = buildToolTip(undoIndex, caption);
        connect(label, &HDRExposureLabel::entered, this, &HDRTimelineDockWidget::labelEntered);
        connect(label, &HDRExposureLabel::left, this, &HDRTimelineDockWidget::labelLeft);
    }
    // Refreshes the entries already present; the new one is not in the lists yet and brings its
    // own text.
    updateToolTips();
    m_vecLabels.append(label);
    m_vecTexts.append(caption);
    m_vecToolTips.append(toolTip);

    struct SButton
    {
        Qt::Alignment alignment;
        const char* icon;
        const char* toolTip;
        void (HDRTimelineDockWidget::*slot)();
        QVector<GUI::CPushButton*>* list;
    };
    // One row per button: place in the column, icon, tool tip, slot and the list that takes the
    // button. The tool tips are only marked for translation here and translated in the loop by
    // tr().
    const SButton buttons[] = {
        { Qt::AlignHCenter | Qt::AlignTop, "TimelineLoad", QT_TR_NOOP("tooltip Timeline-Punkt einladen"),
          &HDRTimelineDockWidget::loadButtonClicked, &m_vecLoadButtons },
        { Qt::AlignHCenter | Qt::AlignVCenter, "TimelineEdit", QT_TR_NOOP("tooltip Timeline-Notiz editieren"),
          &HDRTimelineDockWidget::noteButtonClicked, &m_vecNoteButtons },
        { Qt::AlignHCenter | Qt::AlignBottom, "TimelineDelete", QT_TR_NOOP("tooltip Timeline-Punkt löschen"),
          &HDRTimelineDockWidget::deleteButtonClicked, &m_vecDeleteButtons },
    };
    auto* column = new QVBoxLayout();
    entryLayout->addLayout(column);
    const int side = large ? 32 : 26;
    for (const SButton& b : buttons) {
        auto* button = new GUI::CPushButton(this);
        button->setCheckable(false);
        button->setFixedSize(side, side);
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(b.icon), QIcon()));
        button->setToolTip(GUI::RichToolTip(tr(b.toolTip)));
        column->addWidget(button, 0, b.alignment);
        connect(button, &QPushButton::clicked, this, b.slot);
        // Each pass appends one button to its own list, so the new buttons get the same index as
        // the label and the box.
        b.list->append(button);
    }

    for (HDRExposureLabel* l : m_vecLabels)
        l->setHighlighted(l == label);

    m_pEntriesWidget->adjustSize();
    // The layout settles before the scroll bar's end is read.
    ProcessWorkEvents();
    m_pScrollArea->horizontalScrollBar()->setValue(m_pScrollArea->horizontalScrollBar()->maximum());

    // Must be set before updateTitle, which sums the folders from 0 up to this index; otherwise
    // the new point's size would be missing from the title.
    m_iMaxUndoIndex = undoIndex;
    if (bUpdateTitle)
        updateTitle();
}

void HDRTimelineDockWidget::deleteEntryWidgets(int index)
{
    // The index must be valid for all seven lists. Each is cut at the same place, so later entries
    // move down by one, just as their folders do in removeEntry.
    DeleteWidget(m_vecLabels.takeAt(index));
    DeleteWidget(m_vecLoadButtons.takeAt(index));
    DeleteWidget(m_vecNoteButtons.takeAt(index));
    DeleteWidget(m_vecDeleteButtons.takeAt(index));
    QGroupBox* box = m_vecGroupBoxes.takeAt(index);
    m_pEntriesLayout->removeWidget(box);
    DeleteWidget(box);
    m_vecTexts.removeAt(index);
    m_vecToolTips.removeAt(index);
}

void HDRTimelineDockWidget::dropAllEntries()
{
    // Going from the end spares the remaining list elements from being moved at each step.
    while (!m_vecLabels.isEmpty())
        deleteEntryWidgets(int(m_vecLabels.size()) - 1);
}

void HDRTimelineDockWidget::clearEntries()
{
    // The flag holds for one call only: restoreEntry sets it so that a clearing during the restore
    // leaves the row standing.
    if (!m_bKeepEntries)
        dropAllEntries();
    m_iMaxUndoIndex = -1;
    m_bKeepEntries = false;
    updateTitle();
}

void HDRTimelineDockWidget::clearHighlights()
{
    for (HDRExposureLabel* label : m_vecLabels)
        label->setHighlighted(false);
}

void HDRTimelineDockWidget::highlightEntry(int index)
{
    if (index >= 0 && index < int(m_vecLabels.size()))
        m_vecLabels[index]->setHighlighted(true);
}

void HDRTimelineDockWidget::updateTitle()
{
    // Three entries under the title "Timeline" could read "Timeline - 3 Undo-Einträge - 0.42 GB
    // (118.20 GB verfügbar)". Size and free space are each left out when they are not known, and
    // an empty row shows the plain title.
    QString title = m_strTitle;
    const int count = getEntryCount();
    if (count > 0) {
        title += QString::asprintf(" - %d ", count) + (count == 1 ? tr("Undo-Eintrag") : tr("Undo-Einträge"));
        const double size = getUndoDataSize();
        if (size > 0.0)
            title += QString::asprintf(" - %.2f GB ", size);
        const double freeGB = freeDiskSpace();
        if (freeGB >= 0.0)
            title += QStringLiteral("(") + QString::asprintf("%.2f GB ", freeGB) + tr("verfügbar") +
                     QStringLiteral(")");
    }
    setWindowTitle(title);
}

// ---- Removing and trimming ------------------------------------------------------------

void HDRTimelineDockWidget::removeEntry(int index)
{
    if (index < 0 || index >= getEntryCount())
        return;
    HDRMainWindow* const w = g_pMainWindow;
    bool ok = true;
    if (w != nullptr) {
        // Each step is checked: removeDir leaves a file standing at the name.
        const QString folder = FolderPath(index);
        // exists() follows links and is false for a broken one, so the link test is needed as well
        // to be sure the name is free for the rename below.
        ok = w->removeDir(folder) && !QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink();
        // Deleting point 1 of 0 to 3 renames temp2 to temp1, then temp3 to temp2. The rising order
        // matters, since each step frees the name the next one needs; the first failure ends the
        // loop.
        for (int i = index; ok && i < m_iMaxUndoIndex; ++i)
            ok = QDir().rename(FolderPath(i + 1), FolderPath(i));
    }
    deleteEntryWidgets(index);
    if (w != nullptr)
        w->setUndoLevel(w->m_iUndoLevel - 1);
    // Lowered only after the renaming, whose loop needs the old highest number, and before the
    // title sums up the folders.
    --m_iMaxUndoIndex;
    if (!ok) {
        GUI::LogLine(QStringLiteral("removeEntry: undo folders changed only in part; entries read again"));
        // This replaces all entries and sets the highest index and the undo level from what is on
        // disk, overriding the values lowered just above.
        rebuildFromFolders();
    }
    updateTitle();
    if (w != nullptr)
        w->syncTimelineAction();
    // The later entries now belong to folders with a lower number, so their picture paths have to
    // be built again.
    updateToolTips();
}

void HDRTimelineDockWidget::rebuildFromFolders()
{
    dropAllEntries();
    m_iMaxUndoIndex = -1;
    m_bKeepEntries = false;
    int count = 0;
    // Counting stops at the first folder without a project file; points beyond such a gap get no
    // entry, as entry and folder numbers must agree.
    while (count < kMaxRebuiltFolders && QFileInfo(undoFolder(count) + QStringLiteral("undo.tarvoProject")).isFile())
        ++count;
    std::vector<unsigned short> thumbnail(c_iThumbnailBytes / 2);
    for (int i = 0; i < count; ++i) {
        const QString caption = readUndoFolder(undoFolder(i), thumbnail.data());
        // The title is not updated per entry, because each update walks through all undo folders;
        // once after the loop is enough.
        addEntry(thumbnail.data(), i, caption, false);
    }
    if (g_pMainWindow != nullptr)
        g_pMainWindow->setUndoLevel(count - 1);
    updateTitle();
}

int HDRTimelineDockWidget::countEntriesToTrim(int maxCount, double minFreeSpace) const
{
    const double total = getUndoDataSize();
    const double freeGB = freeDiskSpace();
    // Both measurements must be positive, which also keeps the division below away from zero, and
    // at least two points must exist, so that one can stay.
    if (!(total > 0.0 && freeGB > 0.0 && (minFreeSpace > freeGB || m_iMaxUndoIndex >= maxCount) &&
          m_iMaxUndoIndex >= 1))
        return -1;
    // With a maximum of 50 and a highest index of 52 there are 53 points, and 52 - 50 + 1 = 3 have
    // to go, leaving 50.
    const int byCount = m_iMaxUndoIndex >= maxCount ? m_iMaxUndoIndex - maxCount + 1 : 0;
    int bySpace = 0;
    if (minFreeSpace > freeGB) {
        // Missing space over the average point; never more than can go.
        const double points = (minFreeSpace - freeGB) / (total / double(m_iMaxUndoIndex + 1));
        // If 10 GB are wanted, 4 are free and 8 points take 12 GB, the average point is 1.5 GB and
        // 6 / 1.5 = 4 points go. The limit is applied before the conversion, so a huge quotient
        // cannot overflow the int.
        bySpace = int(std::min(points, double(m_iMaxUndoIndex)));
    }
    // The larger number is taken, not the sum, because each removed point counts towards both
    // limits.
    return MP_Max(byCount, bySpace);
}

void HDRTimelineDockWidget::trimEntries(int maxCount, double minFreeSpace, int expectedCount)
{
    // The expected count switches the trimming on and scales the progress; how many points really
    // go is decided by measuring again in each round, since points differ in size.
    if (expectedCount <= 0)
        return;
    int removed = 0;
    for (;;) {
        const double total = getUndoDataSize();
        const double freeGB = freeDiskSpace();
        if (!(total > 0.0 && freeGB > 0.0 && (minFreeSpace > freeGB || m_iMaxUndoIndex >= maxCount) &&
              m_iMaxUndoIndex > 0))
            break;
        const int before = getEntryCount();
        // Index 0 is the oldest point each time, because the others move down after every removal.
        removeEntry(0);
        ++removed;
        SetProgressOfStep(kTrimStep, float(removed) / float(expectedCount));
        // A failed removal may bring the entry back from disk. Without this exit the loop would
        // try the same folder forever.
        if (getEntryCount() >= before)
            break;
    }
    SetProgressOfStep(kTrimStep, 1.0f);
}

void HDRTimelineDockWidget::adjustSizeIfFloating(bool adjust)
{
    if (adjust && isFloating())
        adjustSize();
}

// ---- Slots ------------------------------------------------------------------------------

template <class T>
int HDRTimelineDockWidget::senderIndex(const QVector<T*>& list) const
{
    // Comparing pointers gives the current position even after earlier entries were deleted, which
    // a number stored in the button would not. It works only inside a slot called by a signal, as
    // sender() is null otherwise.
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i] == sender())
            return i;
    return -1;
}

void HDRTimelineDockWidget::labelEntered()
{
    const int index = senderIndex(m_vecLabels);
    if (index < 0)
        return;
    int w = 0, h = 0;
    GetTimelinePreviewSize(&w, &h);
    const QRect frame = g_pMainWindow != nullptr ? g_pMainWindow->geometry() : window()->geometry();
    const int cx = frame.left() + (frame.right() - frame.left() + 1) / 2;
    const int cy = frame.top() + (frame.bottom() - frame.top() + 1) / 2;
    // The point is the top left corner of a preview centred on the window, with 20 and 30 pixels
    // added for the frame and caption. With the centre at x = 600 and w = 400 it starts at 600 -
    // 210 = 390.
    QToolTip::showText(QPoint(cx - (w + 20) / 2, cy - (h + 30) / 2), m_vecToolTips[index], m_vecLabels[index]);
}

void HDRTimelineDockWidget::labelLeft() {}

void HDRTimelineDockWidget::restoreEntry(int index, int protectAbove)
{
    HDRMainWindow* const w = g_pMainWindow;
    if (w != nullptr && w->m_iChangeCounter > protectAbove) {
        // The current state first becomes the newest point; without it the
        // restore would lose the work.
        const int level = w->m_iUndoLevel;
        w->writeUndoPoint();
        // An unchanged undo level is the sign that no point was written; the restore is then given
        // up and the current state stays.
        if (w->m_iUndoLevel == level)
            return;
    }
    if (index < 0 || w == nullptr)
        return;
    // Has to be set before reading, so that a clearEntries call made during the restore keeps the
    // row.
    m_bKeepEntries = true;
    if (!w->readUndoPoint(index))
        return;
    clearHighlights();
    highlightEntry(index);
}

void HDRTimelineDockWidget::loadButtonClicked()
{
    // The button saves the current state first from a change counter of 4 on, the double click
    // below already from 3.
    restoreEntry(senderIndex(m_vecLoadButtons), 3);
}

void HDRTimelineDockWidget::labelDoubleClicked()
{
    restoreEntry(senderIndex(m_vecLabels), 2);
}

void HDRTimelineDockWidget::labelClicked()
{
    const int index = senderIndex(m_vecLabels);
    if (index < 0)
        return;
    // A single click only moves the highlight; nothing is restored.
    clearHighlights();
    highlightEntry(index);
}

void HDRTimelineDockWidget::noteButtonClicked()
{
    const int index = senderIndex(m_vecNoteButtons);
    if (index < 0 || index >= int(m_vecGroupBoxes.size()) || m_vecGroupBoxes[index] == nullptr)
        return;
    HDRInputDialog dialog(this, tr("Notiz eintragen"), tr("Geben Sie eine Notiz ein:"), m_vecTexts[index], tr("OK"),
                          tr("Abbrechen"));
    dialog.setStyleSheet(GUI::IsLargeScreen()
                             ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
                             : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString note = dialog.textValue();
    // The note goes under the key that readUndoFolder reads as the caption, so it replaces the
    // date and time and is found again when the row is rebuilt.
    Helper::CSettingsFile(undoFolder(index) + QStringLiteral("datetime.ini"))
        .setValue(QStringLiteral("datetime"), note);
    m_vecGroupBoxes[index]->setTitle(shortCaption(note));
    m_vecTexts[index] = note;
    updateToolTips();
}

void HDRTimelineDockWidget::deleteButtonClicked()
{
    const int index = senderIndex(m_vecDeleteButtons);
    if (index < 0)
        return;
    const HDRMainWindow* const w = g_pMainWindow;
    // The question is asked only while this option is checked; without a main or options window
    // the point is deleted at once.
    if (w != nullptr && w->m_pOptionsWindow != nullptr && w->m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Löschen eines Undo-Punktes"),
                          tr("Soll dieser Undo-Punkt wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        if (!box.isYesClicked())
            return;
    }
    removeEntry(index);
}

void HDRTimelineDockWidget::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, so receivers run while the dock is still
    // visible.
    emit SigClosed();
    QDockWidget::closeEvent(event);
}

void HDRTimelineDockWidget::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
}
