/*
 * Saves painter masks and composite pictures into temporary project folders and checks what lands
 * on disk, what loads back and what survives a failure. The containers are filled with known
 * pixels, go through CSePa_ProjectFiles::Save, and the folder is then edited or obstructed where a
 * case calls for it. A refused load is judged by the open containers, which must still hold
 * another project's pixels; a failed save is judged by comparing the folder's bytes with an
 * earlier snapshot. The tests share helpers but no state, since each one makes its own folders and
 * containers.
 */
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_project_files.h"
#include "gui/tools/selectivepainter/sepa_settings_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 24 pixels, so a mask file has 48 bytes and a picture with three values per pixel has 144. The
// sides differ on purpose: 4 x 6 has the same byte count, and only a comparison of the sides can
// tell it apart.
const QSize kProjSize(6, 4);

// The low byte is 2 + i and the high byte 1 + i, so the two always differ and swapped bytes would
// show. Pixel 0 is 0x0102 and pixel 23 is 0x1819, well within 16 bits.
unsigned short ProjRamp(int i)
{
    return (unsigned short)(0x0102 + 0x0101 * i);
}

// The painted state the tests save: Standard 4 a ramp with its layer
// values, Standard 3 occupied but never painted, Colorize 2 allocated and
// unoccupied, the disabled Standard 5 holding an occupied block of its own,
// Composite 1's source size and composite picture 0.
void FillProjPainter(CSePa_MaskContainer& masks, CSePa_ImageContainer& images)
{
    masks.tCreateMasks(kProjSize);
    CSePa_MaskBuffer& ramp = *masks.GetMask(CSePa_MaskDescription::eSTANDARD, 4);
    unsigned short* p = ramp.HandleClearPolicy();
    for (int i = 0; i < kProjSize.width() * kProjSize.height(); ++i)
        p[i] = ProjRamp(i);
    // Writing pixels is not enough to get a slot saved; the occupied flag decides, so it is set by
    // hand.
    ramp.GetParam()->bOccupied = true;
    ramp.GetParam()->bActive = true;
    // 0.25 has an exact binary form, so the trip through the text settings need not cost any
    // precision.
    ramp.GetParam()->fIntensityRel = 0.25f;
    ramp.GetParam()->iLayerFX = 5;
    // No pixels are written here, yet the flag alone must produce a full file of zeros.
    masks.GetMask(CSePa_MaskDescription::eSTANDARD, 3)->GetParam()->bOccupied = true;
    // The opposite case: a pixel is written but the flag stays off, so no file may appear for this
    // slot.
    masks.GetMask(CSePa_MaskDescription::eCOLORIZE, 2)->HandleClearPolicy()[0] = 9;
    CSePa_MaskBuffer& disabled = *masks.GetMask(CSePa_MaskDescription::eSTANDARD, 5);
    // The block is created on the buffer itself. With pixels and flag both present, only the slot
    // being disabled can keep it out of the save.
    disabled.Create(kProjSize, Helper::eCP_ON_CREATE);
    disabled.GetParam()->bOccupied = true;
    // This slot gets no mask file, so the value can come back only through the settings file.
    masks.GetEffectParamAt(CSePa_MaskDescription::eCOMPOSITE, 1)->iCOM_OriginalWidth = 77;

    images.tCreateImages(kProjSize);
    CSePa_ImageBuffer& picture = images.GetImage(0);
    unsigned short* q = picture.HandleClearPolicy();
    // 72 values running from 60000 down to 59929, all of them different, so a shifted or cut
    // picture would show.
    for (int i = 0; i < kProjSize.width() * kProjSize.height() * 3; ++i)
        q[i] = (unsigned short)(60000 - i);
    picture.GetParam()->bOccupied = true;
}

// Open masks of another project: Standard 0 filled with 4242.
void FillProjOpenPainter(CSePa_MaskContainer& masks, CSePa_ImageContainer& images)
{
    masks.tCreateMasks(kProjSize);
    CSePa_MaskBuffer& m = *masks.GetMask(CSePa_MaskDescription::eSTANDARD, 0);
    std::fill_n(m.HandleClearPolicy(), kProjSize.width() * kProjSize.height(), (unsigned short)4242);
    m.GetParam()->bOccupied = true;
    images.tCreateImages(kProjSize);
    // One marked value is enough here, because the check afterwards reads only this first one.
    images.GetImage(5).HandleClearPolicy()[0] = 777;
    images.GetImage(5).GetParam()->bOccupied = true;
}

// Looks for the marks left by FillProjOpenPainter and also at Standard 4 and picture 0, which the
// saved project would fill. Those two still being unoccupied shows that a refused load did not get
// halfway.
void ExpectProjOpenPainterUntouched(CSePa_MaskContainer& masks, CSePa_ImageContainer& images)
{
    // The assertion ends this helper before the mask pointers are followed; the calling test
    // itself goes on.
    ASSERT_TRUE(masks.IsCreated());
    EXPECT_EQ(masks.GetSize(), kProjSize);
    CSePa_MaskBuffer& m = *masks.GetMask(CSePa_MaskDescription::eSTANDARD, 0);
    EXPECT_TRUE(m.GetParam()->bOccupied);
    EXPECT_EQ(std::vector<unsigned short>(m.GetRawData(), m.GetRawData() + 24), std::vector<unsigned short>(24, 4242));
    EXPECT_FALSE(masks.GetMask(CSePa_MaskDescription::eSTANDARD, 4)->GetParam()->bOccupied);
    ASSERT_TRUE(images.IsCreated());
    EXPECT_EQ(images.GetImage(5).GetRawData()[0], 777);
    EXPECT_FALSE(images.GetImage(0).GetParam()->bOccupied);
}

QStringList ProjEntries(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file, a fifo or a broken
    // link cannot go unnoticed.
    QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The sort is case sensitive, which puts capitals first: "StandardMask04.dat" comes before
    // "notes.txt" in the expected lists.
    list.sort();
    return list;
}

QMap<QString, QByteArray> ProjSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : ProjEntries(folder)) {
        QFile f(folder + "/" + name);
        // An entry that cannot be opened gets a marker text, so it does not compare equal to an
        // empty file.
        files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

bool SaveProjPainter(const QString& dataFolder, CSePa_MaskContainer& masks, CSePa_ImageContainer& images,
                     QString* error = nullptr)
{
    return CSePa_ProjectFiles::Save(dataFolder, masks, images, nullptr, error);
}

// The photo size is what the saved resolution is checked against. A default QSize() stands for a
// photo of unknown size, which leaves only the file sizes to check by.
bool LoadProjPainter(const QString& dataFolder, CSePa_MaskContainer& masks, CSePa_ImageContainer& images,
                     const QSize& photo, QString* error = nullptr)
{
    return CSePa_ProjectFiles::Load(dataFolder, masks, images, photo, nullptr, error);
}

void EditProjSettings(const QString& folder, const std::function<void(QSettings&)>& edit)
{
    QSettings settings(CSePa_SettingsFile::GetSettingsFilePath(folder), QSettings::IniFormat);
    edit(settings);
    // Writes the edit to disk, so that the load that follows reads the changed table.
    settings.sync();
}

TEST(SePaProjectFiles, SaveWritesOccupiedEnabledSlotsAndLoadsThemBack)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString folder = CSePa_ProjectFiles::PainterFolder(data.path());
    {
        // The saving containers are gone before the load, so whatever is checked afterwards came
        // from disk.
        CSePa_MaskContainer masks;
        CSePa_ImageContainer images;
        FillProjPainter(masks, images);
        QString error;
        ASSERT_TRUE(SaveProjPainter(data.path(), masks, images, &error)) << error.toStdString();
    }
    EXPECT_EQ(ProjEntries(folder), (QStringList{"CompositeImage00.dat", "SelectivePainter.ini", "StandardMask03.dat",
                                                "StandardMask04.dat"}));
    // Nothing else may remain beside the painter's folder: a finished save leaves no working
    // folder behind.
    EXPECT_EQ(ProjEntries(data.path()), QStringList{"SelectivePainter"});

    // raw little-endian pixels, w x h x 2 bytes
    QFile ramp(folder + "/StandardMask04.dat");
    ASSERT_TRUE(ramp.open(QIODevice::ReadOnly));
    const QByteArray bytes = ramp.readAll();
    ASSERT_EQ(bytes.size(), 6 * 4 * 2);
    for (int i = 0; i < 24; ++i) {
        // For pixel 0 the file must hold 02 and then 01, the low byte first.
        ASSERT_EQ((unsigned char)bytes[2 * i], ProjRamp(i) & 0xFF) << i;
        ASSERT_EQ((unsigned char)bytes[2 * i + 1], ProjRamp(i) >> 8) << i;
    }
    // A mask that was never painted still takes its full 48 bytes.
    EXPECT_EQ(QFileInfo(folder + "/StandardMask03.dat").size(), 48);
    EXPECT_EQ(QFileInfo(folder + "/CompositeImage00.dat").size(), 6 * 4 * 6);
    {
        QSettings settings(CSePa_SettingsFile::GetSettingsFilePath(folder), QSettings::IniFormat);
        EXPECT_EQ(settings.value("MaskResolution").toSize(), kProjSize);
        EXPECT_EQ(settings.value("CompositeImageResolution").toSize(), kProjSize);
        // Compared as text, since an ini file stores the flag as the word itself.
        EXPECT_EQ(settings.value("MaskDataCompression").toString(), "false");
        EXPECT_EQ(settings.value("MaskDataPieces").toInt(), 1);
        EXPECT_EQ(settings.value("VersionMajor").toInt(), 2);
        // The disabled slot leaves no trace in the settings either, while its occupied neighbour 4
        // has its group.
        EXPECT_FALSE(settings.childGroups().contains(SSePa_ParamBase::sGroupName(SSePa_ParamBase::eKIND_MASK_FIRST, 5)));
        EXPECT_TRUE(settings.childGroups().contains(SSePa_ParamBase::sGroupName(SSePa_ParamBase::eKIND_MASK_FIRST, 4)));
    }
    EXPECT_TRUE(CSePa_SettingsFile::Check(CSePa_SettingsFile::GetSettingsFilePath(folder)));

    CSePa_MaskContainer masks;
    CSePa_ImageContainer images;
    QString error;
    ASSERT_TRUE(LoadProjPainter(data.path(), masks, images, kProjSize, &error)) << error.toStdString();
    ASSERT_TRUE(masks.IsCreated());
    CSePa_MaskBuffer& back = *masks.GetMask(CSePa_MaskDescription::eSTANDARD, 4);
    EXPECT_TRUE(back.GetParam()->bOccupied);
    EXPECT_TRUE(back.GetParam()->bActive);
    EXPECT_FLOAT_EQ(back.GetParam()->fIntensityRel, 0.25f);
    EXPECT_EQ(back.GetParam()->iLayerFX, 5);
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(back.GetRawData()[i], ProjRamp(i)) << i;
    CSePa_MaskBuffer& zeros = *masks.GetMask(CSePa_MaskDescription::eSTANDARD, 3);
    EXPECT_TRUE(zeros.GetParam()->bOccupied);
    // The two ends of the range come from two separate calls, so the second must return the same
    // block as the first.
    EXPECT_EQ(std::vector<unsigned short>(zeros.HandleClearPolicy(), zeros.HandleClearPolicy() + 24),
              std::vector<unsigned short>(24, 0));
    EXPECT_FALSE(masks.GetMask(CSePa_MaskDescription::eCOLORIZE, 2)->GetParam()->bOccupied);
    EXPECT_FALSE(masks.GetMask(CSePa_MaskDescription::eSTANDARD, 5)->GetParam()->bOccupied);
    EXPECT_EQ(masks.GetEffectParamAt(CSePa_MaskDescription::eCOMPOSITE, 1)->iCOM_OriginalWidth, 77);
    ASSERT_TRUE(images.IsCreated());
    EXPECT_TRUE(images.GetImage(0).GetParam()->bOccupied);
    EXPECT_EQ(images.GetImage(0).GetRawData()[0], 60000);
    // Index 71 is the last of the 72 values, so the picture was read to its end.
    EXPECT_EQ(images.GetImage(0).GetRawData()[71], 60000 - 71);
    EXPECT_FALSE(images.GetImage(1).GetParam()->bOccupied);
}

TEST(SePaProjectFiles, ZeroResolutionOrNoFolderReadsNothing)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    CSePa_MaskContainer masks;
    CSePa_ImageContainer images;
    FillProjPainter(masks, images);
    ASSERT_TRUE(SaveProjPainter(data.path(), masks, images));
    EditProjSettings(CSePa_ProjectFiles::PainterFolder(data.path()), [](QSettings& s) {
        // One resolution is set to zero and the other key is removed, which covers both ways of
        // having no size.
        s.setValue("MaskResolution", QSize(0, 0));
        s.remove("CompositeImageResolution");
    });
    CSePa_MaskContainer loaded;
    CSePa_ImageContainer loadedImages;
    // The target starts out filled, because containers that were empty from the beginning could
    // not show that the load cleared them.
    FillProjOpenPainter(loaded, loadedImages);
    // Having nothing to read counts as success, unlike the damaged projects, and the mask files
    // still lying in the folder are ignored.
    EXPECT_TRUE(LoadProjPainter(data.path(), loaded, loadedImages, kProjSize));
    EXPECT_FALSE(loaded.IsCreated());
    EXPECT_FALSE(loadedImages.IsCreated());
    EXPECT_EQ(loaded.GetMask(CSePa_MaskDescription::eSTANDARD, 4)->GetRawData(), nullptr);

    // a project without the painter's folder clears the open painter
    QTemporaryDir empty;
    // Filled again, since the load before has just cleared these containers.
    FillProjOpenPainter(loaded, loadedImages);
    EXPECT_TRUE(LoadProjPainter(empty.path(), loaded, loadedImages, kProjSize));
    EXPECT_FALSE(loaded.IsCreated());
}

// Each damage of a saved project is refused before any open mask changes.
TEST(SePaProjectFiles, HostileTablesAndFilesLeaveTheOpenMasks)
{
    // The damage gets the painter's folder and a second folder outside the project; photo is the
    // size that is then handed to the load.
    struct SProjDamage
    {
        const char* name;
        std::function<void(const QString& folder, const QString& outside)> damage;
        QSize photo;
    };
    const QString mask4 = "/StandardMask04.dat";
    // An assertion inside a lambda only leaves the lambda, but it still marks the test as failed
    // when the damage could not be done.
    auto resize = [](const QString& path, qint64 size) { ASSERT_TRUE(QFile::resize(path, size)); };
    // Sound files have 48 bytes for a mask and 144 for the picture, so 47, 49 and 143 each miss by
    // a single byte.
    const std::vector<SProjDamage> damages = {
        {"one byte short", [&](const QString& f, const QString&) { resize(f + mask4, 47); }, kProjSize},
        {"one byte long", [&](const QString& f, const QString&) { resize(f + mask4, 49); }, kProjSize},
        {"picture one byte short",
         [&](const QString& f, const QString&) { resize(f + "/CompositeImage00.dat", 143); }, kProjSize},
        {"missing", [&](const QString& f, const QString&) { ASSERT_TRUE(QFile::remove(f + mask4)); }, kProjSize},
        {"link",
         [&](const QString& f, const QString& outside) {
             // The file behind the link keeps its right size and content, so the only reason left
             // to refuse it is that it is a link.
             ASSERT_TRUE(QFile::rename(f + mask4, outside + "/elsewhere.dat"));
             ASSERT_TRUE(QFile::link(outside + "/elsewhere.dat", f + mask4));
         },
         kProjSize},
        {"folder",
         [&](const QString& f, const QString&) {
             ASSERT_TRUE(QFile::remove(f + mask4));
             ASSERT_TRUE(QDir(f).mkdir("StandardMask04.dat"));
         },
         kProjSize},
        {"fifo",
         [&](const QString& f, const QString&) {
             ASSERT_TRUE(QFile::remove(f + mask4));
             // An ordinary open for reading waits until a fifo has a writer. The load has to
             // recognise the type beforehand or the test would hang.
             ASSERT_EQ(::mkfifo(QFile::encodeName(f + mask4).constData(), 0600), 0);
         },
         kProjSize},
        {"resolution raised by one",
         [&](const QString& f, const QString&) {
             EditProjSettings(f, [](QSettings& s) { s.setValue("MaskResolution", QSize(7, 4)); });
         },
         kProjSize},
        {"resolution raised by one, photo size unknown",
         [&](const QString& f, const QString&) {
             // 6 x 5 needs 60 bytes and the file has 48. Without a photo size, only the length of
             // the file gives this away.
             EditProjSettings(f, [](QSettings& s) { s.setValue("MaskResolution", QSize(6, 5)); });
         },
         QSize()},
        {"resolution of gigabytes",
         [&](const QString& f, const QString&) {
             // This would need 7.2 GB for one mask, and its 3.6 billion pixels no longer fit a
             // signed 32-bit int. The mismatch with the 48 bytes on disk has to be found by wide
             // arithmetic, before anything is allocated.
             EditProjSettings(f, [](QSettings& s) { s.setValue("MaskResolution", QSize(60000, 60000)); });
         },
         QSize()},
        {"compression flag flipped",
         [&](const QString& f, const QString&) {
             EditProjSettings(f, [](QSettings& s) { s.setValue("MaskDataCompression", true); });
         },
         kProjSize},
        {"pieces changed",
         [&](const QString& f, const QString&) {
             // The settings now announce two pieces, while the picture lies on disk as one file.
             EditProjSettings(f, [](QSettings& s) { s.setValue("CompositeImageDataPieces", 2); });
         },
         kProjSize},
        {"photo of another size", [](const QString&, const QString&) {}, QSize(4, 6)},
        {"masks turned against the photo",
         [&](const QString& f, const QString&) {
             // 4 x 6 also makes 48 bytes, so every mask file still has the right length and only
             // the photo's sides reveal the turn.
             EditProjSettings(f, [](QSettings& s) { s.setValue("MaskResolution", QSize(4, 6)); });
         },
         kProjSize},
    };
    for (const SProjDamage& d : damages) {
        SCOPED_TRACE(d.name);
        QTemporaryDir data, outside;
        ASSERT_TRUE(data.isValid() && outside.isValid());
        {
            CSePa_MaskContainer masks;
            CSePa_ImageContainer images;
            FillProjPainter(masks, images);
            ASSERT_TRUE(SaveProjPainter(data.path(), masks, images));
        }
        d.damage(CSePa_ProjectFiles::PainterFolder(data.path()), outside.path());
        CSePa_MaskContainer masks;
        CSePa_ImageContainer images;
        // The open painter belongs to another project, so pixels from the damaged one would stand
        // out at once.
        FillProjOpenPainter(masks, images);
        QString error;
        EXPECT_FALSE(LoadProjPainter(data.path(), masks, images, d.photo, &error));
        EXPECT_FALSE(error.isEmpty());
        ExpectProjOpenPainterUntouched(masks, images);
    }
}

TEST(SePaProjectFiles, FailedSaveKeepsTheLastGoodCopy)
{
    struct SProjObstacle
    {
        // An obstacle without functions marks the case where nothing has been saved before; the
        // loop handles it separately.
        const char* name;
        // false when the obstacle cannot be built here (root ignores modes)
        std::function<bool(const QString& data)> block;
        // Also called when block reports false, so it has to cope with an obstacle that is only
        // half built.
        std::function<void(const QString& data)> unblock;
    };
    const std::vector<SProjObstacle> obstacles = {
        {"read-only data folder",
         [](const QString& data) {
             ::chmod(QFile::encodeName(data).constData(), 0555);
             // Changing the mode does not stop root from writing, so the real access is tested and
             // the case is skipped if the folder is still writable.
             return ::access(QFile::encodeName(data).constData(), W_OK) != 0;
         },
         [](const QString& data) { ::chmod(QFile::encodeName(data).constData(), 0755); }},
        {"a file at the new folder's name",
         [](const QString& data) {
             QFile f(CSePa_ProjectFiles::SavingFolder(data));
             return f.open(QIODevice::WriteOnly) && f.write("mine") == 4;
         },
         [](const QString& data) { QFile::remove(CSePa_ProjectFiles::SavingFolder(data)); }},
        {"someone's file in a folder left at the new folder's name",
         [](const QString& data) {
             QDir(data).mkdir(QFileInfo(CSePa_ProjectFiles::SavingFolder(data)).fileName());
             // The folder could be taken for the remains of an earlier save, but the file in it is
             // not the painter's, so the save must fail rather than clear it away.
             QFile f(CSePa_ProjectFiles::SavingFolder(data) + "/letter.txt");
             return f.open(QIODevice::WriteOnly) && f.write("mine") == 4;
         },
         [](const QString& data) { QDir(CSePa_ProjectFiles::SavingFolder(data)).removeRecursively(); }},
        {"a file in place of the painter's folder", nullptr, nullptr},
    };
    int built = 0;
    for (const SProjObstacle& o : obstacles) {
        SCOPED_TRACE(o.name);
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        CSePa_MaskContainer masks;
        CSePa_ImageContainer images;
        FillProjPainter(masks, images);
        const QString folder = CSePa_ProjectFiles::PainterFolder(data.path());
        if (!o.block) {
            // nothing saved yet: a file of the user's sits at the folder's name
            QFile f(folder);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("mine") == 4);
            // Closed before the save, so that the four bytes are on disk when they are read again
            // below.
            f.close();
            EXPECT_FALSE(SaveProjPainter(data.path(), masks, images));
            QFile g(folder);
            ASSERT_TRUE(g.open(QIODevice::ReadOnly));
            EXPECT_EQ(g.readAll(), QByteArray("mine"));
            ++built;
            continue;
        }
        ASSERT_TRUE(SaveProjPainter(data.path(), masks, images));
        // The first save is taken byte by byte as the state that the failed one must leave behind.
        const QMap<QString, QByteArray> good = ProjSnapshot(folder);
        ASSERT_EQ(good.size(), 4);

        // the painter changes, then the save runs into the obstacle
        std::fill_n(masks.GetMask(CSePa_MaskDescription::eSTANDARD, 4)->HandleClearPolicy(), 24, (unsigned short)1);
        // Together with the overwritten ramp, this makes a new save differ in content and in its
        // list of files, so even a partial replacement would show in the comparison.
        masks.GetMask(CSePa_MaskDescription::eSTANDARD, 3)->GetParam()->bOccupied = false;
        if (!o.block(data.path())) {
            o.unblock(data.path());
            continue;
        }
        ++built;
        QString error;
        EXPECT_FALSE(SaveProjPainter(data.path(), masks, images, &error));
        EXPECT_FALSE(error.isEmpty());
        // Removed before the folder is compared, and in time for the temporary folder to be
        // deleted and for the retry at the end.
        o.unblock(data.path());
        EXPECT_EQ(ProjSnapshot(folder), good);

        // the last good copy still loads; the next save goes through
        CSePa_MaskContainer loaded;
        CSePa_ImageContainer loadedImages;
        ASSERT_TRUE(LoadProjPainter(data.path(), loaded, loadedImages, kProjSize));
        // Pixel 1 must be 0x0203 from the first save and not the 1 painted since.
        EXPECT_EQ(loaded.GetMask(CSePa_MaskDescription::eSTANDARD, 4)->GetRawData()[1], ProjRamp(1));
        EXPECT_TRUE(SaveProjPainter(data.path(), masks, images));
        // The retry now drops the file of the slot that was freed before the failed save.
        EXPECT_FALSE(QFileInfo::exists(folder + "/StandardMask03.dat"));
    }
    // Only the read-only case can drop out, when run as root, so at least three of the four must
    // really have been tried.
    EXPECT_GE(built, 3);
}

TEST(SePaProjectFiles, SaveKeepsOthersFilesAndDropsStaleOwnOnes)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString folder = CSePa_ProjectFiles::PainterFolder(data.path());
    ASSERT_TRUE(QDir(data.path()).mkdir("SelectivePainter"));
    // Two of the names follow the painter's own pattern, but for slots that are not occupied now;
    // notes.txt follows none. Each file holds its own name as content, so a replaced one can be
    // recognised.
    for (const char* name : {"notes.txt", "StandardMask09.dat", "CompositeImage07.dat"}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    ASSERT_TRUE(QDir(folder).mkdir("sketches"));
    CSePa_MaskContainer masks;
    CSePa_ImageContainer images;
    FillProjPainter(masks, images);
    ASSERT_TRUE(SaveProjPainter(data.path(), masks, images));
    // The two stale painter files are gone, while the foreign file and the subfolder have come
    // through the save.
    EXPECT_EQ(ProjEntries(folder), (QStringList{"CompositeImage00.dat", "SelectivePainter.ini", "StandardMask03.dat",
                                                "StandardMask04.dat", "notes.txt", "sketches"}));
    QFile notes(folder + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("notes.txt"));
    EXPECT_EQ(ProjEntries(data.path()), QStringList{"SelectivePainter"});
}

TEST(SePaProjectFiles, SaveCutOffBetweenTheRenamesIsRecovered)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    CSePa_MaskContainer masks;
    CSePa_ImageContainer images;
    FillProjPainter(masks, images);
    ASSERT_TRUE(SaveProjPainter(data.path(), masks, images));
    const QString folder = CSePa_ProjectFiles::PainterFolder(data.path());
    // the old folder stepped aside, the new one never arrived
    ASSERT_TRUE(QDir(data.path()).rename("SelectivePainter", "SelectivePainter.previous"));
    CSePa_MaskContainer loaded;
    CSePa_ImageContainer loadedImages;
    // The painter's folder is missing under its usual name, so the load has to find the copy that
    // was set aside instead of treating the project as empty.
    ASSERT_TRUE(LoadProjPainter(data.path(), loaded, loadedImages, kProjSize));
    EXPECT_EQ(loaded.GetMask(CSePa_MaskDescription::eSTANDARD, 4)->GetRawData()[2], ProjRamp(2));
    // Saving the recovered data restores the usual folder and also removes the one that was set
    // aside, as the single entry below shows.
    ASSERT_TRUE(SaveProjPainter(data.path(), loaded, loadedImages));
    EXPECT_EQ(ProjEntries(data.path()), QStringList{"SelectivePainter"});
    EXPECT_EQ(QFileInfo(folder + "/StandardMask04.dat").size(), 48);
}

} // namespace
