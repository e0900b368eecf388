// Texture slots of the main window: the loader every texture file goes
// through, the system texture set, the user textures 800..863 and their
// database files.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/display/mp_render.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_paths.h"
#include "foundation/file_guard.h"
#include "foundation/progress.h"
#include "foundation/running_work.h"
#include "gui/shell/hdr_system_textures.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kTexFirstUserSlot = 800;
constexpr int kTexUserSlots = 64;
constexpr int kTexUserSide = 1024;
// 1024 x 1024 x 3 = 3,145,728 bytes, the size of one entry in a texture database. The single files
// hold 16-bit values and are twice as large, 6,291,456 bytes.
constexpr qint64 kTexUserBytes8 = qint64(kTexUserSide) * kTexUserSide * 3;
constexpr qint64 kTexUserBytes16 = kTexUserBytes8 * 2;
// Upper bound for slot numbers: loadTextureSlot accepts 0 to 1279, and ReportSlotProgress scans
// the same range.
constexpr int kTexSlotCount = 1280;

// The upper end is exclusive: 863 is the last user slot, 864 is refused.
bool IsUserSlot(int slot)
{
    return slot >= kTexFirstUserSlot && slot < kTexFirstUserSlot + kTexUserSlots;
}

QString UserSlotFileName(int slot)
{
    // Three digits padded with zeros: slot 800 gives "sp_000.dat" and slot 863 "sp_063.dat".
    // createUserTexture builds the same name on its own, so both have to change together.
    return QStringLiteral("sp_%1.dat").arg(slot - kTexFirstUserSlot, 3, 10, QLatin1Char('0'));
}

// A regular file (after links); FIFOs, devices and folders are never opened.
bool IsReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The first candidate of the add-on, user and program folders, each in the
// order ".tif", ".jpg", ".dat"; empty when there is none. Last comes the
// program's own "textures/" (scripts/run and the installed program start
// outside it).
QString FindTextureFile(const QString& userFolder, const QString& name)
{
    // The base name is needed to try the image formats: "sp_005.dat" becomes "sp_005", to which
    // ".tif" and ".jpg" are added.
    QString base = name;
    base.remove(QStringLiteral(".dat"), Qt::CaseSensitive);
    const QString folders[] = {userFolder + QStringLiteral("Addons/textures/"), userFolder + QStringLiteral("textures/"),
                               QDir::currentPath() + QStringLiteral("/textures/"),
                               Helper::GetAppDataSubfolder(QStringLiteral("textures"))};
    // The folder counts before the format: a ".dat" in the add-on folder wins over a ".tif" in the
    // user folder. Names are appended directly, so every folder string has to end with a slash.
    for (const QString& folder : folders)
        for (const QString& candidate :
             {folder + base + QStringLiteral(".tif"), folder + base + QStringLiteral(".jpg"), folder + name})
            if (IsReadableFile(candidate))
                return candidate;
    return QString();
}

// Copies at most `bytes` of the file into the block and zeroes the rest.
void ReadRawTexture(const QString& path, char* block, qint64 bytes)
{
    QFile file;
    qint64 done = 0;
    if (Helper::OpenForReading(file, path, Helper::ReadLimit::Image)) {
        // A read may deliver less than asked for, so it is repeated until the block is full; 0
        // (end of file) or a negative value (error) stops it.
        while (done < bytes) {
            const qint64 got = file.read(block + done, bytes - done);
            if (got <= 0)
                break;
            done += got;
        }
    }
    // If the file could not be opened, done is still 0 and the whole block is cleared; after a
    // full read the length is 0 and nothing changes.
    std::memset(block + done, 0, size_t(bytes - done));
}

void ReportSlotProgress()
{
    // The share is recounted over all slots on each call instead of being kept in a counter: 10
    // filled and 40 marked slots give 0.25. The max below prevents a division by zero when nothing
    // is marked.
    int marked = 0;
    int loaded = 0;
    for (int i = 0; i < kTexSlotCount; ++i) {
        marked += MP_GetTextureSlotMark(i) != 0;
        loaded += MP_GetImageSlotData(i) != nullptr;
    }
    SetProgressOfStep(1, float(loaded) / float(std::max(1, marked)));
}

// Clears a flag when it goes out of scope.
class CFlagScope
{
public:
    // Sets the flag at once and keeps a reference to it, so the flag must outlive the object.
    explicit CFlagScope(bool& flag)
        : m_rFlag(flag)
    {
        m_rFlag = true;
    }
    // The flag becomes false, not its earlier value. The object may therefore only be made while
    // the flag is false, as LoadAllTextures checks beforehand.
    ~CFlagScope() { m_rFlag = false; }
    // A copy would clear the flag at its own end while the first object is still in scope.
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_rFlag;
};

} // namespace

// ---- texture slots ----------------------------------------------------------------------

void HDRMainWindow::loadTextureSlot(QString name, int slot, int width, int height, int channels, int id, bool to8Bit)
{
    // An unmarked slot is left alone and gets no memory. Callers have to mark it first, as
    // loadUserTextureSlot does.
    if (slot < 0 || slot >= kTexSlotCount || MP_GetTextureSlotMark(slot) == 0)
        return;
    MP_UI_AllocImageSlot(slot, width, height, channels, id);
    void* block = MP_GetImageSlotData(slot);
    // channels counts bytes per pixel here: the callers pass 6 for 16-bit RGB, which makes
    // 6,291,456 bytes for a user texture.
    const qint64 bytes = qint64(width) * height * channels;
    if (block != nullptr) {
        // A missing, unreadable or short file leaves zeros, never old memory
        // (the slot comes cleared: a missing file writes none of it).
        const QString path = FindTextureFile(m_strUserDataPath, name);
        const bool missing = path.isEmpty();
        // Raw files are copied as they are, while ".tif" and ".jpg" go through the image loader.
        // If that reports an error, the whole block is cleared, since part of it may already be
        // written. An empty path takes neither branch.
        if (path.endsWith(QStringLiteral(".dat")))
            ReadRawTexture(path, static_cast<char*>(block), bytes);
        else if (!missing
                 && loadImageIntoBuffer(path, width, height, static_cast<unsigned short*>(block), nullptr, nullptr,
                                        false)
                        != 0)
            std::memset(block, 0, size_t(bytes));
        // Replaces the 16-bit block by an 8-bit one of half the size, for example 3,145,728
        // instead of 6,291,456 bytes. This needs a source with three 16-bit channels. If the small
        // block cannot be allocated, the slot keeps its 16-bit data.
        if (to8Bit) {
            const size_t smallBytes = size_t(width) * size_t(height) * 3;
            // For a missing file the zeroed block is already the black result, so the conversion
            // is skipped; otherwise the conversion fills the block.
            auto* small = static_cast<unsigned char*>(missing ? std::calloc(smallBytes, 1) : std::malloc(smallBytes));
            if (small != nullptr) {
                if (!missing)
                    MP_MT_ConvertRGB48ToRGB24(width, height, width, height, static_cast<const unsigned short*>(block),
                                              small);
                MP_UI_SetImageSlot(slot, width, height, small, 3);
            }
        }
    }
    ReportSlotProgress();
    ProcessWorkEvents();
}

void HDRMainWindow::LoadAllTextures()
{
    // A call that arrives while the textures are still loading, for instance out of
    // ProcessWorkEvents, returns at once instead of filling the same slots twice.
    if (m_bSystemTexturesLoading)
        return;
    const CFlagScope running(m_bSystemTexturesLoading);
    ProcessWorkEvents();
    {
        // The inner block ends the progress display before the loading flag is cleared.
        HDRProgressThread progress(1, getProgressDelay());
        PlanProgressStep(1, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Systemtexturen werden geladen..."));
        SetProgressOfStep(1, 0.0f);
        const double start = MP_GetTimestamp();

        bool on[eTEXGROUP_COUNT] = {};
        for (const SAddonInfo& addon : m_aAddons) {
            if (!addon.bActive)
                continue;
            // The flags are joined with "or": a group is loaded as soon as one active add-on needs
            // it, and inactive add-ons count for nothing.
            on[eTEXGROUP_2D] |= addon.bTextures2D;
            on[eTEXGROUP_CD0] |= addon.bTexturesCD0;
            on[eTEXGROUP_CD2] |= addon.bTexturesCD2;
            on[eTEXGROUP_AN] |= addon.bTexturesAN;
            on[eTEXGROUP_NAT] |= addon.bTexturesNAT;
            on[eTEXGROUP_LI] |= addon.bTexturesLI;
        }
        // This group is loaded even when no add-on is active.
        on[eTEXGROUP_ALWAYS] = true;

        for (std::size_t r = 0; r < g_nSystemTextureRows; ++r) {
            const SSystemTextureRow& row = g_aSystemTextureRows[r];
            if (!on[row.group])
                continue;
            // One row stands for count neighbouring slots: a row with slot 100 and count 3 covers
            // 100, 101 and 102. Rows without a name have no file to load, so their slots are only
            // marked.
            for (int k = 0; k < row.count; ++k) {
                if (row.name == nullptr)
                    MP_UI_MarkTextureSlot(row.slot + k, 1);
                else
                    loadTextureSlot(SystemTextureFileName(row, k), row.slot + k, row.width, row.height, 6, row.id,
                                    row.to8Bit);
            }
        }

        if (MP_GetDebugOutput()) {
            std::printf("%lld ms - LoadAllTextures - Texture Memory: %.2f MB\n",
                        static_cast<long long>(MP_GetElapsedMs(start)),
                        MP_GetImageSlotMemory() / 1048576.0);
            std::fflush(stdout);
        }
        // Tells that the run is over, not that every file was found: loadTextureSlot returns no
        // result and leaves black textures for missing files.
        m_bSystemTexturesLoaded = true;
        SetProgressOfStep(1, 1.0f);
    }
}

// ---- user textures ----------------------------------------------------------------------

void HDRMainWindow::loadUserTextureSlot(int slot)
{
    if (!IsUserSlot(slot))
        return;
    // Marking has to come first, because loadTextureSlot ignores unmarked slots. The file holds
    // 16-bit values, but the slot ends up with 8-bit ones.
    MP_UI_MarkTextureSlot(slot, 1);
    loadTextureSlot(UserSlotFileName(slot), slot, kTexUserSide, kTexUserSide, 6, 1, true);
}

void HDRMainWindow::reloadUserTextureSlots()
{
    // All 64 slots are released before the first one is loaded, so the old and the new set are
    // never held together. Slots without a file are loaded as well and become black.
    for (int slot = kTexFirstUserSlot; slot < kTexFirstUserSlot + kTexUserSlots; ++slot)
        MP_FreeImageSlot(slot);
    for (int slot = kTexFirstUserSlot; slot < kTexFirstUserSlot + kTexUserSlots; ++slot)
        loadUserTextureSlot(slot);
}

namespace {

QString WithDatabaseSuffix(QString path)
{
    // The comparison ignores case: "set.TDB" stays as it is, "set" becomes "set.tdb" and "set.dat"
    // becomes "set.dat.tdb".
    if (!path.endsWith(QStringLiteral(".tdb"), Qt::CaseInsensitive))
        path += QStringLiteral(".tdb");
    return path;
}

// Count and presence bytes of a whole database: false unless 0 <= N <= 64
// and the file is exactly 4 + N + 3145728 x (present entries) bytes long.
bool ReadDatabaseHead(QFile& file, QByteArray* presence)
{
    const qint64 size = file.size();
    char count[4];
    if (size < 4 || file.read(count, 4) != 4)
        return false;
    const qint32 n = qFromLittleEndian<qint32>(count);
    // The count is checked before it is used as a read length, so a damaged file cannot ask for a
    // negative or huge block.
    if (n < 0 || n > kTexUserSlots || size < 4 + qint64(n))
        return false;
    *presence = file.read(n);
    if (presence->size() != n)
        return false;
    // Any byte other than 0 means present, the same test replaceUserTextures uses.
    qint64 present = 0;
    for (char c : *presence)
        present += c != 0;
    // With 64 entries of which 2 are present, the file must have 4 + 64 + 2 x 3,145,728 =
    // 6,291,524 bytes. On success the read position stands at the first picture, where
    // replaceUserTextures goes on reading.
    return size == 4 + qint64(n) + present * kTexUserBytes8;
}

} // namespace

int HDRMainWindow::readTextureDatabase(QString path)
{
    if (path.isEmpty())
        return -8;
    int result = 0;
    {
        // The block closes the progress display before a message box can appear. Step 30 is also
        // reported from within replaceUserTextures, so the number must be the same in both.
        HDRProgressThread progress(1, 0);
        PlanProgressStep(30, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Texturdatenbank einladen"));
        SetProgressOfStep(30, 0.0f);
        result = replaceUserTextures(path);
        SetProgressOfStep(30, 1.0f);
    }
    if (result != 0) {
        GUI::ShowCriticalMessage(
            this, tr("Texturdatenbank einladen"),
            tr("Die Datei ist keine vollständige Texturdatenbank. Die Texturen bleiben unverändert."), tr("OK"), true);
        return result;
    }
    // The slots are refreshed only after the files have been exchanged; after a failure the
    // textures in memory stay as they were.
    reloadUserTextureSlots();
    return 0;
}

int HDRMainWindow::replaceUserTextures(const QString& path)
{
    if (!IsReadableFile(path))
        return -1;
    QFile file(path);
    QByteArray presence;
    if (!file.open(QIODevice::ReadOnly) || !ReadDatabaseHead(file, &presence))
        return -1;
    // One buffer pair serves all entries in turn. Both have 3,145,728 elements, one byte each in
    // narrow and two bytes each in wide.
    std::vector<unsigned char> narrow;
    std::vector<unsigned short> wide;
    try {
        narrow.resize(size_t(kTexUserBytes8));
        wide.resize(size_t(kTexUserBytes8));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    // The new set is written beside the old one and swapped in only when
    // every entry is complete.
    const QString folder = m_strUserDataPath + QStringLiteral("textures/");
    QDir().mkpath(folder);
    // Lying inside the target folder, the staging folder is on the same volume, so the later
    // renames need not copy data. QTemporaryDir deletes it with its contents on every return,
    // including the failures below.
    QTemporaryDir staging(folder + QStringLiteral("incoming-XXXXXX"));
    if (!staging.isValid())
        return -1;
    const int n = int(presence.size());
    for (int i = 0; i < n; ++i) {
        // Absent entries take no bytes in the database, so skipping them leaves the read position
        // at the next present one.
        if (presence[i] != 0) {
            if (file.read(reinterpret_cast<char*>(narrow.data()), kTexUserBytes8) != kTexUserBytes8)
                return -1;
            // Multiplying by 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes
            // 32,896 and 255 becomes 65,535.
            for (size_t k = 0; k < narrow.size(); ++k)
                wide[k] = static_cast<unsigned short>(narrow[k] * 257);
            QFile out(staging.filePath(UserSlotFileName(kTexFirstUserSlot + i)));
            // The flush belongs to the test because a full disk may show only when the buffered
            // bytes are really written.
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || out.write(reinterpret_cast<const char*>(wide.data()), kTexUserBytes16) != kTexUserBytes16
                || !out.flush())
                return -1;
        }
        SetProgressOfStep(30, float(i + 1) / float(n));
    }
    // From here on the old set is given up, which is why every entry had to be staged first. The
    // removal also has to come before the renames, since QFile::rename does not overwrite an
    // existing file. With N = 0 only the removal takes place.
    removeAllUserTextures();
    for (int i = 0; i < n; ++i) {
        const QString name = UserSlotFileName(kTexFirstUserSlot + i);
        if (presence[i] != 0)
            QFile::rename(staging.filePath(name), folder + name);
    }
    return 0;
}

int HDRMainWindow::importTextureDatabase(QString path)
{
    if (path.isEmpty())
        path = askTextureDatabaseOpenName();
    if (path.isEmpty())
        return -8;
    // The suffix is added to passed paths as well as chosen ones: "wood" opens "wood.tdb".
    return readTextureDatabase(WithDatabaseSuffix(path));
}

// Works like the import: an empty path leads to the dialog, a name still empty gives -8, and the
// suffix is completed before saving.
int HDRMainWindow::exportTextureDatabase(QString path)
{
    if (path.isEmpty())
        path = askTextureDatabaseSaveName();
    if (path.isEmpty())
        return -8;
    return saveTextureDatabase(WithDatabaseSuffix(path));
}
