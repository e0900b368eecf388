// The history store: every loaded series and saved project as a small INI
// entry with a thumbnail in the user folder's "History/".

#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "gui/docks/hdr_view_docks.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

// Keeps the entries as numbered files: index.ini holds the last number given out, and
// addHistoryEntry takes the next one, writes the entry and its thumbnail, then drops older
// duplicates and whatever exceeds the limits. CreateHistoryLists walks the numbers from 1 up to
// the index and sorts the valid entries into projects and image series. A number whose file is
// gone is passed over, so gaps are normal, and a lower number means an older entry. The small
// readers below open one entry by its path and supply a default for a key that is not there.
constexpr int kProductFamily = 3;
constexpr int kMaxProjectEntries = 100;
constexpr int kMaxImageEntries = 250;
// Stands in for an entry without a stored day. It is far above a present-day Julian day number
// (about 2.46 million), so the two cannot be mixed up.
constexpr int kMissingDayNumber = 134217727;
constexpr float kThumbnailPixels = 50000.0f;

// Image 7 gets the key "ImagePath_00007". The writer and the readers all build their keys here;
// another width would make the paths in existing entries unreadable.
QString ImagePathKey(int i)
{
    return QStringLiteral("ImagePath_%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Entry 42 becomes "000000042", so file names sort in the order of their numbers. The entry and
// its thumbnail share this number.
QString NineDigits(unsigned n)
{
    return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
}

void Log(const QString& line)
{
    std::cout << line.toUtf8().constData() << std::endl;
}

// The fields two entries must share to be duplicates.
struct SEntryKey
{
    bool bProject = false;
    int iImages = 0;
    QString strProject;
    QStringList lstImages;
};

// Reads as many paths as the caller asks for, whatever the entry's own "Images" says; an absent
// path becomes an empty string. Entries compared with each other must therefore be read with the
// same imageKeys.
SEntryKey ReadEntryKey(const QString& path, int imageKeys)
{
    const Helper::CSettingsFile ini(path);
    SEntryKey key;
    key.bProject = ini.value(QStringLiteral("IsProject"), false).toBool();
    key.iImages = ini.value(QStringLiteral("Images"), 0).toInt();
    key.strProject = ini.value(QStringLiteral("ProjectPath")).toString();
    for (int i = 0; i < imageKeys; ++i)
        key.lstImages.append(ini.value(ImagePathKey(i)).toString());
    return key;
}

} // namespace

QString HDRMainWindow::getHistoryFolder() const
{
    return m_strUserDataPath + QStringLiteral("History/");
}

// 0 without an index file, which makes 1 the first number given out.
int HDRMainWindow::readHistoryIndex() const
{
    const Helper::CSettingsFile ini(getHistoryFolder() + QStringLiteral("index.ini"));
    return ini.value(QStringLiteral("Index"), 0).toInt();
}

void HDRMainWindow::writeHistoryIndex(unsigned index)
{
    Helper::CSettingsFile ini(getHistoryFolder() + QStringLiteral("index.ini"));
    ini.setValue(QStringLiteral("Index"), index);
}

QString HDRMainWindow::historyEntryPath(unsigned entry) const
{
    return getHistoryFolder() + QStringLiteral("hist_") + NineDigits(entry) + QStringLiteral(".ini");
}

bool HDRMainWindow::isHistoryProject(unsigned entry) const
{
    const Helper::CSettingsFile ini(historyEntryPath(entry));
    return ini.value(QStringLiteral("IsProject"), false).toBool();
}

// A project entry needs its project file and nothing else, even if it lists images. A series needs
// each listed image to exist: one moved or deleted picture makes the whole entry invalid. The
// check only reads, so an invalid entry stays on the disk.
bool HDRMainWindow::isHistoryFileValid(const QString& path) const
{
    if (!QFileInfo::exists(path))
        return false;
    const Helper::CSettingsFile ini(path);
    if (!ini.contains(QStringLiteral("IsProject")))
        return false;
    if (!ini.contains(QStringLiteral("ProductFamily"))
        || ini.value(QStringLiteral("ProductFamily")).toInt() != kProductFamily)
        return false;
    if (ini.value(QStringLiteral("IsProject")).toBool()) {
        return ini.contains(QStringLiteral("ProjectPath"))
               && QFileInfo::exists(ini.value(QStringLiteral("ProjectPath")).toString());
    }
    if (!ini.contains(QStringLiteral("Images")))
        return false;
    const int images = ini.value(QStringLiteral("Images")).toInt();
    for (int i = 0; i < images; ++i) {
        const QString key = ImagePathKey(i);
        if (!ini.contains(key) || !QFileInfo::exists(ini.value(key).toString()))
            return false;
    }
    return true;
}

bool HDRMainWindow::isHistoryEntryValid(unsigned entry) const
{
    return isHistoryFileValid(historyEntryPath(entry));
}

QString HDRMainWindow::readHistoryDateTime(const QString& path) const
{
    const Helper::CSettingsFile ini(path);
    return ini.value(QStringLiteral("Date")).toString() + QStringLiteral(", ")
           + ini.value(QStringLiteral("Time")).toString();
}

// The default here is 1, while readHistoryImagePaths assumes 0: an entry without "Images" counts
// as one image but yields an empty path list.
int HDRMainWindow::readHistoryImageCount(const QString& path) const
{
    return Helper::CSettingsFile(path).value(QStringLiteral("Images"), 1).toInt();
}

// The Julian day on which the entry was written, a plain number that can be compared without
// parsing the localized date text.
int HDRMainWindow::readHistoryDayNumber(const QString& path) const
{
    return Helper::CSettingsFile(path).value(QStringLiteral("NumberOfDay"), kMissingDayNumber).toInt();
}

QString HDRMainWindow::readHistoryCameraData(const QString& path) const
{
    return Helper::CSettingsFile(path).value(QStringLiteral("CameraData")).toString();
}

// -1 when the entry was written without a master exposure, as only then are the size keys left out
// of a series entry.
int HDRMainWindow::readHistoryWidth(const QString& path) const
{
    return Helper::CSettingsFile(path).value(QStringLiteral("Width"), -1).toInt();
}

int HDRMainWindow::readHistoryHeight(const QString& path) const
{
    return Helper::CSettingsFile(path).value(QStringLiteral("Height"), -1).toInt();
}

QString HDRMainWindow::readHistoryProjectPath(const QString& path) const
{
    return Helper::CSettingsFile(path).value(QStringLiteral("ProjectPath")).toString();
}

// Returns the paths in the order of the series. A missing key leaves an empty string in its place,
// so the list is as long as "Images" says.
QStringList HDRMainWindow::readHistoryImagePaths(const QString& path) const
{
    const Helper::CSettingsFile ini(path);
    const int images = ini.value(QStringLiteral("Images"), 0).toInt();
    QStringList paths;
    for (int i = 0; i < images; ++i)
        paths.append(ini.value(ImagePathKey(i)).toString());
    return paths;
}

// Appends to the lists without clearing them, oldest entry first; CleanupHistoryEntries relies on
// that order. A null list or a false take flag skips that kind. Invalid entries are neither listed
// nor removed.
void HDRMainWindow::CreateHistoryLists(QStringList* projects, QStringList* images, bool takeProjects,
                                       bool takeImages, bool showProgress)
{
    const double stamp = MP_GetTimestamp();
    const int count = readHistoryIndex();
    std::unique_ptr<HDRProgressThread> progress;
    if (showProgress) {
        progress = std::make_unique<HDRProgressThread>(1, 125);
        PlanProgressStep(27);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Verlauf aktualisieren"));
    }
    for (int i = 1; i <= count; ++i) {
        const QString path = historyEntryPath(unsigned(i));
        if (isHistoryFileValid(path)) {
            if (isHistoryProject(unsigned(i))) {
                if (takeProjects && projects)
                    projects->append(path);
            } else if (takeImages && images) {
                images->append(path);
            }
        }
        // Reports at every 64th entry and at the last: with 200 entries at 64, 128, 192 and 200.
        if (showProgress && (i % 64 == 0 || i == count))
            SetProgressOfStep(27, float(i) / float(count));
    }
    if (showProgress) {
        // Completes the step for an empty history too, where the loop above never ran.
        SetProgressOfStep(27, 1.0f);
        progress.reset();
    }
    if (MP_GetDebugOutput())
        Log(QStringLiteral("CreateHistoryLists: %1 ms").arg(qint64(MP_GetElapsedMs(stamp))));
}

// Does nothing in batch mode or while recording is off; loadHistoryEntry switches it off so that
// reopening an entry does not add another.
void HDRMainWindow::addHistoryEntry(bool isProject)
{
    if (MP_GetBatchMode() || MP_GetHistoryRecording() != 1)
        return;
    const QString folder = getHistoryFolder();
    QDir().mkpath(folder);
    const unsigned entry = unsigned(readHistoryIndex()) + 1;
    // The number is taken before the entry is written. If a later step fails, a gap remains, which
    // the readers skip, and the number is not given out twice.
    writeHistoryIndex(entry);

    CExposureSeries* const series = m_pExposureSeries;
    {
        // The block ends the life of this settings object before the duplicate search and the
        // cleanup open the same file through objects of their own.
        Helper::CSettingsFile ini(historyEntryPath(entry));
        ini.setValue(QStringLiteral("IsProject"), isProject);
        if (isProject)
            ini.setValue(QStringLiteral("ProjectPath"), m_strProjectPath);
        const QLocale locale = QLocale::system();
        ini.setValue(QStringLiteral("Date"), locale.toString(QDate::currentDate(), QLocale::LongFormat));
        ini.setValue(QStringLiteral("Time"), locale.toString(QTime::currentTime(), QLocale::LongFormat));
        ini.setValue(QStringLiteral("NumberOfDay"), QDate::currentDate().toJulianDay());
        ini.setValue(QStringLiteral("ProductFamily"), kProductFamily);
        if (series) {
            const QString automatic = tr("Automatic exposure");
            // Counts the paths written, not the exposures seen, so the keys have no gaps. With the
            // second of three exposures synthetic, the keys are 00000 and 00001 and "Images" is 2.
            int k = 0;
            for (const CExposure* exposure : series->m_vExposures) {
                if (exposure->m_bSynthetic)
                    continue;
                const QString path = exposure->GetFilePath();
                if (path.contains(automatic))
                    continue;
                ini.setValue(ImagePathKey(k++), path);
            }
            ini.setValue(QStringLiteral("Images"), k);
            if (const CExposure* master = series->m_pMaster) {
                ini.setValue(QStringLiteral("CameraData"), series->GetCameraName(false));
                ini.setValue(QStringLiteral("Width"), unsigned(master->m_iWidth));
                ini.setValue(QStringLiteral("Height"), unsigned(master->m_iHeight));
            }
        }
    }

    int w = 0, h = 0;
    const unsigned short* source = series ? getDisplayedImage(&w, &h) : nullptr;
    if (source && w > 0 && h > 0) {
        // Scales to about 50000 pixels and keeps the proportions: 6000 x 4000 gives s = 21.9 and a
        // thumbnail of 273 x 182. A smaller image is enlarged by the same formula.
        const float s = std::sqrt(float(w) * float(h) / kThumbnailPixels);
        const int tw = std::max(1, int(float(w) / s));
        const int th = std::max(1, int(float(h) / s));
        auto* thumb = static_cast<unsigned short*>(std::malloc(size_t(tw) * size_t(th) * 3 * sizeof(unsigned short)));
        if (thumb) {
            MP_MT_ResampleRegion(float(tw), float(th), float(tw), float(w), float(h), 0.0f, 0.0f, float(w), float(h),
                                 source, thumb);
            // The ".pn8" ending selects the 8-bit PNG format of writeImageFile, which writes the
            // file under the ending ".png".
            writeImageFile(folder + QStringLiteral("image_") + NineDigits(entry) + QStringLiteral(".pn8"), thumb, 100,
                           false, nullptr, tw, th, QString(), nullptr);
            std::free(thumb);
        }
    }

    // Duplicates go first, so they do not take up places when the cleanup counts the entries.
    removeDuplicateHistoryEntries(unsigned(readHistoryIndex()));
    CleanupHistoryEntries();
    if (m_pHistoryView)
        m_pHistoryView->resetListPosition(isProject);
}

// Keeps the given entry and removes the others with the same kind, image count, project path and
// image paths in the same order. Date, camera and size do not count: loading one series as entry
// 41 and again as entry 42 leaves only 42.
void HDRMainWindow::removeDuplicateHistoryEntries(unsigned entry)
{
    const QString path = historyEntryPath(entry);
    const int count = Helper::CSettingsFile(path).value(QStringLiteral("Images"), 0).toInt();
    const SEntryKey key = ReadEntryKey(path, count);
    const int last = readHistoryIndex();
    for (int i = 0; i <= last; ++i) {
        if (unsigned(i) == entry)
            continue;
        const QString other = historyEntryPath(unsigned(i));
        if (!QFileInfo::exists(other))
            continue;
        const SEntryKey candidate = ReadEntryKey(other, count);
        if (candidate.bProject == key.bProject && candidate.iImages == key.iImages
            && candidate.strProject == key.strProject && candidate.lstImages == key.lstImages)
            QFile::remove(other);
    }
}

void HDRMainWindow::CleanupHistoryEntries()
{
    const bool debug = MP_GetDebugOutput() != 0;
    const QString rule(63, QLatin1Char('-'));
    if (debug) {
        Log(rule);
        Log(QStringLiteral("CleanupHistoryEntries"));
    }
    QStringList projects, images;
    CreateHistoryLists(&projects, &images, true, true, false);
    Log(QStringLiteral("Project entries found: %1 - %2 allowed").arg(projects.size()).arg(kMaxProjectEntries));
    Log(QStringLiteral("Image entries found: %1 - %2 allowed").arg(images.size()).arg(kMaxImageEntries));
    // The lists start with the oldest entry, so the surplus is cut from the front: 103 projects
    // with a limit of 100 lose the first three. Below the limit the bound is negative and the loop
    // does not run.
    const auto trim = [](const QStringList& list, int limit) {
        for (int i = 0; i < list.size() - limit; ++i) {
            const QString thumbnail = HDRHistoryView::thumbnailPathOf(list[i]);
            Log(QStringLiteral("Remove: ") + list[i]);
            Log(QStringLiteral("Remove: ") + thumbnail);
            QFile::remove(list[i]);
            QFile::remove(thumbnail);
        }
    };
    trim(projects, kMaxProjectEntries);
    trim(images, kMaxImageEntries);
    if (debug)
        Log(rule);
}

// The pattern also matches index.ini, so numbering starts again at 1. Subfolders are left alone.
void HDRMainWindow::clearHistory()
{
    const QDir dir(getHistoryFolder());
    for (const QString& name : dir.entryList({QStringLiteral("*.*")}, QDir::Files, QDir::Name))
        QFile::remove(dir.filePath(name));
}
