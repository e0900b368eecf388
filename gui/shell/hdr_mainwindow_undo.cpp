// Undo points: the whole work saved as a project into the user folder's
// "temp%d/" with a picture of the result, a 160 x 120 thumbnail and the time,
// made the current work again, and the clean-up of those folders.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "gui/docks/hdr_timeline_dock.h"
#include "gui/widgets/gui_support.h"
#include "model/buffer_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kCleanStep = 17;
// The size comes from the timeline dock, which receives the same pixels in addEntry, so picture,
// dock and "undo.dat" stay in step.
constexpr int kThumbWidth = HDRTimelineDockWidget::c_iThumbnailWidth;
constexpr int kThumbHeight = HDRTimelineDockWidget::c_iThumbnailHeight;

// Date and time of a point in Qt's text formats.
QString DateText()
{
    return QDate::currentDate().toString(Qt::TextDate) + QStringLiteral(" - ") +
           QTime::currentTime().toString(Qt::TextDate);
}

// "undo.dat": the values little-endian, exactly 115,200 bytes; nothing when
// the file cannot be opened.
void WriteThumbnail(const QString& path, const std::vector<unsigned short>& thumbnail)
{
    // The buffer starts uninitialised and is sized apart from the vector, so the vector must hold
    // exactly 160 x 120 x 3 = 57,600 values: fewer would leave random bytes in the file, more
    // would write past the end.
    QByteArray bytes(HDRTimelineDockWidget::c_iThumbnailBytes, Qt::Uninitialized);
    for (size_t i = 0; i < thumbnail.size(); ++i)
        qToLittleEndian<quint16>(thumbnail[i], bytes.data() + 2 * i);
    Helper::SaveFileSafely(path, bytes);
}

} // namespace

using GUI::LogLine;

// ---- The picture --------------------------------------------------------------------

bool HDRMainWindow::fitUndoPicture(int width, int height, int canvasWidth, int canvasHeight, int* w, int* h,
                                   int* left, int* top)
{
    // The loop below would never end on an empty canvas.
    if (canvasWidth <= 0 || canvasHeight <= 0)
        return false;
    // Negative sizes count as 0. Both sides shrink by the same factor, which keeps the
    // proportions, and a picture that already fits is never enlarged.
    float x = float(std::max(0, width));
    float y = float(std::max(0, height));
    // Shrinks in steps of 0.01 percent until both sides fit. 200 x 100 on a canvas of 100 x 100
    // ends at 100 x 50 after rounding, with left 0 and top 25; 40 x 30 stays as it is, with left
    // 30 and top 35.
    while (x > float(canvasWidth) || y > float(canvasHeight)) {
        x *= 0.9999f;
        y *= 0.9999f;
    }
    *w = int(std::floor(x + 0.5f));
    *h = int(std::floor(y + 0.5f));
    *left = (canvasWidth - *w) / 2;
    *top = (canvasHeight - *h) / 2;
    return true;
}

// Fills the canvas with the background colour and puts the scaled picture in its middle. The
// canvas must hold canvasWidth x canvasHeight x 3 values. Without an image the plain background
// counts as success; false means an unusable canvas, missing memory or a failed resampling.
bool HDRMainWindow::renderUndoCanvas(const unsigned short* image, int width, int height, int canvasWidth,
                                     int canvasHeight, unsigned short* canvas)
{
    int w = 0, h = 0, left = 0, top = 0;
    if (canvas == nullptr || !fitUndoPicture(image ? width : 0, image ? height : 0, canvasWidth, canvasHeight, &w,
                                             &h, &left, &top))
        return false;
    const unsigned int background = MP_GetBackgroundColor();
    // Each colour byte moves to the upper half of a 16-bit value: 0x102030 gives 4096, 8192 and
    // 12288.
    const unsigned short colour[3] = { static_cast<unsigned short>(((background >> 16) & 255u) * 256u),
                                       static_cast<unsigned short>(((background >> 8) & 255u) * 256u),
                                       static_cast<unsigned short>((background & 255u) * 256u) };
    const size_t pixels = size_t(canvasWidth) * size_t(canvasHeight);
    for (size_t i = 0; i < pixels; ++i)
        std::copy(colour, colour + 3, canvas + 3 * i);
    // Reached without an image, but also when a very flat picture rounds to nothing: 10000 x 1 on
    // a canvas 100 wide leaves a height of about 0.01, hence 0.
    if (w <= 0 || h <= 0)
        return true;
    const std::unique_ptr<unsigned short[]> scaled(new (std::nothrow) unsigned short[size_t(w) * size_t(h) * 3]);
    if (!scaled)
        return false;
    if (MP_MT_ResampleRegion(float(w), float(h), float(w), float(width), float(height), 0.0f, 0.0f, float(width),
                             float(height), image, scaled.get()) != 0)
        return false;
    // Copies row by row because the row lengths differ: w x 3 values in the scaled picture,
    // canvasWidth x 3 on the canvas. The fit guarantees that w and h do not exceed the canvas, so
    // no row runs over its edge.
    for (int row = 0; row < h; ++row)
        std::copy(scaled.get() + size_t(row) * w * 3, scaled.get() + size_t(row + 1) * w * 3,
                  canvas + (size_t(row + top) * canvasWidth + left) * 3);
    return true;
}

// Expects the folder of point N to exist already; writeUndoPoint calls this only after the project
// files are written.
void HDRMainWindow::writeUndoPicture(int N)
{
    const QString folder = m_strUserDataPath + QString::asprintf("temp%d/", N);
    int width = 0, height = 0;
    const unsigned short* image = m_pExposureSeries != nullptr ? getDisplayedImage(&width, &height) : nullptr;
    int canvasWidth = 0, canvasHeight = 0;
    GetTimelinePreviewSize(&canvasWidth, &canvasHeight);

    // Black where no picture could be made; the point is listed all the same.
    std::vector<unsigned short> thumbnail(size_t(kThumbWidth) * kThumbHeight * 3, 0);
    // Stays null for an empty preview size as well as for missing memory; both lead to the black
    // thumbnail below.
    const std::unique_ptr<unsigned short[]> canvas(
        canvasWidth > 0 && canvasHeight > 0
            ? new (std::nothrow) unsigned short[size_t(canvasWidth) * size_t(canvasHeight) * 3]
            : nullptr);
    if (canvas && renderUndoCanvas(image, width, height, canvasWidth, canvasHeight, canvas.get())) {
        writeImageFile(folder + QStringLiteral("undo.pn8"), canvas.get(), 98, false, nullptr, canvasWidth,
                       canvasHeight, QString(), nullptr);
        // The thumbnail is made from the canvas, not from the image, so it shows the background
        // margins too. The whole canvas is stretched to 160 x 120, whatever its proportions.
        MP_MT_ResampleRegion(float(kThumbWidth), float(kThumbHeight), float(kThumbWidth), float(canvasWidth),
                             float(canvasHeight), 0.0f, 0.0f, float(canvasWidth), float(canvasHeight), canvas.get(),
                             thumbnail.data());
    } else {
        LogLine(QStringLiteral("Undo point without picture: ") + folder);
    }
    WriteThumbnail(folder + QStringLiteral("undo.dat"), thumbnail);
    // One text for the entry and the file, so both name the same second.
    const QString dateText = DateText();
    if (m_pTimelineDock != nullptr)
        m_pTimelineDock->addEntry(thumbnail.data(), N, dateText, true);
    Helper::CSettingsFile(folder + QStringLiteral("datetime.ini"))
        .setValue(QStringLiteral("datetime"), dateText);
}

// ---- Writing and restoring ----------------------------------------------------------------

void HDRMainWindow::writeUndoPoint()
{
    // For the time of writing, the window acts as if the undo folder were its project. Path,
    // settings and save state are remembered first and put back at the end, so the function must
    // not return in between.
    const QString projectPath = m_strProjectPath;
    const bool modified = saveProjectAct != nullptr && saveProjectAct->isEnabled();
    const int undoSave = MP_GetUndoSave();
    MP_UI_SetUndoSave(0);
    // The level is -1 when there is no point, so the first one goes to "temp0". The level is
    // raised before writing and taken back if writing fails.
    const int N = m_iUndoLevel + 1;
    setUndoLevel(N);
    m_iChangeCounter = 2;
    m_bIsActualProjectUndo = true;
    const QString folder = m_strUserDataPath + QString::asprintf("temp%d", N);
    m_strProjectPath = folder + QStringLiteral("/undo") + QStringLiteral(".tarvoProject");

    // A folder left from before a reset is replaced as a whole.
    bool written = removeDir(folder) && QDir().mkpath(folder);
    const int compression = MP_GetBufferCompression();
    const int parallelCompression = MP_GetMultithreadCompression();
    // Buffer compression is forced to 1 whatever the user has set; readUndoPoint forces the same
    // value while it opens the point.
    MP_UI_SetBufferCompression(1);
    MP_UI_SetMultithreadCompression(1);
    // A point lives only as long as the session (the window clears them on
    // closing): its side files are not flushed to the disk one by one.
    const bool sync = BufferFileSync();
    SetBufferFileSync(false);
    // The images are stored without the lossy transform: going back gives
    // the very pixels the point was set on.
    const bool transform = ExposureStorageTransform();
    SetExposureStorageTransform(false);
    QString failedPath;
    // If the folder could not be replaced or created, the project is not written at all, but the
    // settings are still restored by the lines that follow.
    written = written && writeProjectFiles(m_strProjectPath, &failedPath);
    SetExposureStorageTransform(transform);
    SetBufferFileSync(sync);
    MP_UI_SetBufferCompression(compression);
    MP_UI_SetMultithreadCompression(parallelCompression);

    if (getUndoAct != nullptr)
        getUndoAct->setEnabled(true);
    // An undo point does not save the user's own project, so the save action returns to the state
    // it had before.
    if (saveProjectAct != nullptr)
        saveProjectAct->setEnabled(modified);
    if (written) {
        writeUndoPicture(N);
        countStatistic(QStringLiteral("m_iUndoSaved"), 1);
    } else {
        // A point that cannot be restored is not kept.
        LogLine(QStringLiteral("Undo point not written: ") + folder);
        // Removes the partly written folder and goes back to the previous level, so that getUndo
        // does not meet an unusable point.
        removeDir(folder);
        setUndoLevel(N - 1);
    }

    m_bIsActualProjectUndo = false;
    MP_UI_SetUndoSave(undoSave);
    // The user's path is back in place before the title is refreshed, which would otherwise run
    // with the path of the undo folder.
    m_strProjectPath = projectPath;
    refreshWindowTitle();
    syncTimelineAction();
}

bool HDRMainWindow::readUndoPoint(int N)
{
    const QString path = m_strUserDataPath + QString::asprintf("temp%d/", N) + QStringLiteral("undo") +
                         QStringLiteral(".tarvoProject");
    // Judged before the open work is reset.
    QString detail;
    // A negative N counts as incomplete without looking at the disk. On refusal the open work, its
    // path and its settings are still untouched.
    const EProjectCheck check = N >= 0 ? checkProjectFiles(path, &detail) : ePC_INCOMPLETE;
    if (check != ePC_OK) {
        if (m_pTimelineDock != nullptr)
            m_pTimelineDock->m_bKeepEntries = false;
        showProjectRefusal(check, detail);
        return false;
    }

    // What follows is remembered because the work is about to be reset and another project opened,
    // while the session around it has to go on unchanged.
    const QString projectPath = m_strProjectPath;
    const bool exampleProject = m_bExampleProject;
    const bool modified = saveProjectAct != nullptr && saveProjectAct->isEnabled();
    const int askToSave = MP_GetAskToSave();
    MP_UI_SetAskToSave(0);
    const int compression = MP_GetBufferCompression();
    MP_UI_SetBufferCompression(1);
    // Reading a point does not use it up: level and highest index are written back below, and it
    // is left to getUndo to drop the point.
    const int level = m_iUndoLevel;
    const int maxIndex = m_pTimelineDock != nullptr ? m_pTimelineDock->m_iMaxUndoIndex : -1;
    const QString handOff[] = { m_strImportApplication, m_strPluginSourcePath, m_strPluginExportImage,
                                m_strPluginType,        m_strPluginImportPath, m_strPluginExportPath };

    // If the reset fails, nothing is opened and the hand-off strings are not rewritten, but the
    // settings below are restored all the same.
    const bool reset = lockedResetProject();
    if (m_pTimelineDock != nullptr)
        m_pTimelineDock->m_bKeepEntries = false;
    if (reset) {
        // The indices follow the order of the handOff array; 0 and 3 are also passed to
        // setImportApplication. A change in the array has to be repeated here.
        m_strImportApplication = handOff[0];
        m_strPluginSourcePath = handOff[1];
        m_strPluginExportImage = handOff[2];
        m_strPluginType = handOff[3];
        m_strPluginImportPath = handOff[4];
        m_strPluginExportPath = handOff[5];
        setImportApplication(handOff[0], handOff[3]);
        openProject(path);
    }

    if (m_pTimelineDock != nullptr)
        m_pTimelineDock->m_iMaxUndoIndex = maxIndex;
    m_iUndoLevel = level;
    MP_UI_SetBufferCompression(compression);
    MP_UI_SetAskToSave(askToSave);
    if (getUndoAct != nullptr)
        getUndoAct->setEnabled(level >= 0);
    if (saveProjectAct != nullptr)
        saveProjectAct->setEnabled(modified);
    if (reset)
        countStatistic(QStringLiteral("m_iUndoLoaded"), 1);
    // The restored work stays attached to the project file that was open.
    m_strProjectPath = projectPath;
    m_bExampleProject = exampleProject;
    refreshWindowTitle();
    if (m_pTimelineDock != nullptr)
        m_pTimelineDock->updateTitle();
    // getUndo deletes the point only on true, so after a failed reset it is still there for
    // another try.
    return reset;
}

void HDRMainWindow::setUndo()
{
    writeUndoPoint();
    // Runs after a failed write too, since writeUndoPoint returns no result.
    checkUndoStorage(true);
}

void HDRMainWindow::getUndo()
{
    if (m_iUndoLevel < 0)
        return;
    // Has to be set before the point is read, because the reset happens in there. readUndoPoint
    // clears it again whether it succeeds or refuses.
    if (m_pTimelineDock != nullptr)
        m_pTimelineDock->m_bKeepEntries = true;
    if (!readUndoPoint(m_iUndoLevel))
        return;
    if (m_pTimelineDock != nullptr) {
        // With a dock the point is dropped through its entry; only without one are folder and
        // level handled here.
        m_pTimelineDock->removeEntry(m_iUndoLevel);
    } else {
        // The folder name is built from the level, so the folder has to go before the level is
        // lowered: at level 3 "temp3" is removed and the level becomes 2.
        removeDir(m_strUserDataPath + QString::asprintf("temp%d", m_iUndoLevel));
        setUndoLevel(m_iUndoLevel - 1);
    }
}

// ---- Clearing ----------------------------------------------------------------------------

void HDRMainWindow::clearUndo()
{
    // Only the undo folders themselves: "templates" or "temp_old" stay.
    static const QRegularExpression undoName(QStringLiteral("^temp[0-9]+$"));
    // The list is complete before anything is deleted, so removing folders cannot disturb the
    // loop. It holds folders only, hidden ones included.
    const QFileInfoList entries =
        QDir(m_strUserDataPath).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(kCleanStep);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Undo-Daten bereinigen"));
        const int n = int(entries.size());
        for (int i = 0; i < n; ++i) {
            // "temp0" and "temp12" match; "temp" without a number and "temp1a" do not.
            if (undoName.match(entries[i].fileName()).hasMatch()) {
                removeDir(entries[i].filePath());
                LogLine(QStringLiteral("removeDir: ") + entries[i].filePath());
            }
            // Counts every folder, also the ones left alone, so the bar reaches 1.0. With no
            // folders the loop is not entered and n = 0 is never a divisor.
            SetProgressOfStep(kCleanStep, float(i + 1) / float(n));
        }
    }
    // -1 stands for no point at all. The timeline entries are cleared along with it, since their
    // folders are gone.
    m_iHighestUndoLevel = -1;
    if (m_pTimelineDock != nullptr)
        m_pTimelineDock->clearEntries();
}
