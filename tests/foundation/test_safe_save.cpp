/*
 * Checks that saving a file either replaces it as a whole or reports an error and leaves the
 * earlier content in place. The cases go through a byte writer, a settings writer and the settings
 * object that reads, changes and saves one file. They put links, pipes, sparse files and folders
 * at the target name, or use a small mount that is full or read-only. Results are then read back
 * from disk, mostly as raw bytes, file type or mode.
 */
#include "foundation/safe_save.h"

#include "tests/support/hostile_files.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Every case gets its own temporary folder, removed together with the fixture. SetUp stops a case
// whose folder could not be created, before any path is built from it.
class SafeSave : public testing::Test
{
protected:
    QTemporaryDir tmp;
    QString Path(const char* name) const { return tmp.filePath(QString::fromLatin1(name)); }
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
};

// Saved through either writer; true when it reports success.
bool SaveBoth(bool settings, const QString& path, QString* error)
{
    if (!settings)
        return Helper::SaveFileSafely(path, QByteArrayLiteral("new content\n"), error);
    // The settings writer passes a QSettings to the callback, which only sets keys; storing them
    // is left to the writer. 7 differs from the 1 used in earlier files, so an old value cannot
    // pass for a new one.
    return Helper::SaveSettingsSafely(path, [](QSettings& s) { s.setValue(QStringLiteral("Key"), 7); }, true, error);
}

TEST_F(SafeSave, ALinkOrPipeAtTheNameIsReplacedAndNeverFollowed)
{
    for (const bool settings : {false, true}) {
        // The same two names serve all six rounds, so MakeHostile has to succeed on top of what
        // the previous round left there.
        for (const EHostile kind : {EHostile::Link, EHostile::Fifo, EHostile::Sparse}) {
            SCOPED_TRACE(std::string(settings ? "settings: " : "bytes: ") + HostileName(kind));
            const QString path = Path("target.ini"), outside = Path("outside.txt");
            // The bytes are valid settings text. If the settings writer had read through the link,
            // the key Outside would turn up in the saved file.
            const QByteArray outsideBytes = "[General]\nOutside=1\n";
            ASSERT_TRUE(MakeHostile(kind, path, outside, outsideBytes));
            QString error;
            ASSERT_TRUE(SaveBoth(settings, path, &error)) << error.toStdString();
            EXPECT_TRUE(IsRegularNotLink(path));
            const QByteArray written = FileBytes(path);
            EXPECT_TRUE(written.contains(settings ? "Key=7" : "new content")) << written.constData();
            // Nothing of the outside file came in, and it is untouched.
            EXPECT_FALSE(written.contains("Outside"));
            if (kind == EHostile::Link)
                EXPECT_EQ(FileBytes(outside), outsideBytes);
            // Looks for a temporary file left beside the target. Names starting with a dot are
            // listed only with QDir::Hidden.
            EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".target")).size(), 0);
        }
    }
}

TEST_F(SafeSave, SettingsKeepThePresentKeysOfARegularFile)
{
    const QString path = Path("keep.ini");
    ASSERT_TRUE(WriteBytes(path, "[General]\nOther=abc\nKey=1\n"));
    // A restrictive mode is set first, so the check at the end shows that the saved file keeps it
    // and does not get the usual default for new files.
    ASSERT_TRUE(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    // Passing no error string must be accepted.
    ASSERT_TRUE(SaveBoth(true, path, nullptr));
    const QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Other")).toString(), QStringLiteral("abc"));
    EXPECT_EQ(s.value(QStringLiteral("Key")).toInt(), 7);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask strips the file type bits from st_mode, leaving the permissions alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SafeSave, AFolderThatTakesNoWriteReportsAndKeepsTheEarlierFile)
{
    for (const bool settings : {false, true}) {
        for (const EBlocked kind : {EBlocked::Full, EBlocked::ReadOnly}) {
            SCOPED_TRACE(std::string(settings ? "settings: " : "bytes: ") + BlockedName(kind));
            const QString folder = Path(kind == EBlocked::Full ? "full" : "ro");
            SmallMount mount(folder, 1 << 20);
            // The skip leaves the whole test, including the rounds not yet run.
            if (!mount.mounted())
                GTEST_SKIP() << "mounting a tmpfs is refused here";
            const QString path = folder + QStringLiteral("/earlier.ini");
            const QByteArray earlier = "[General]\nKey=1\n";
            ASSERT_TRUE(WriteBytes(path, earlier));
            ASSERT_TRUE(BlockFolder(mount, kind));
            QString error;
            // 256 KiB against 16 bytes in the earlier file. A writer that truncated the target
            // before writing would lose those 16 bytes, which the last check of the round would
            // show.
            const QByteArray big(256 * 1024, 'x');
            const bool saved = settings ? Helper::SaveSettingsSafely(
                                              path, [&](QSettings& s) { s.setValue(QStringLiteral("Big"), big); }, true, &error)
                                        : Helper::SaveFileSafely(path, big, &error);
            EXPECT_FALSE(saved);
            EXPECT_TRUE(error.contains(QStringLiteral("earlier.ini"))) << error.toStdString();
            EXPECT_EQ(FileBytes(path), earlier);
        }
    }
}

TEST_F(SafeSave, AFolderAtTheNameOrAMissingFolderIsRefused)
{
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("dir.ini")));
    // The first path is taken by a folder, the second lies in a folder that does not exist. The
    // writer must refuse both and give a message.
    for (const QString& path : {Path("dir.ini"), Path("missing/x.ini")}) {
        QString error;
        EXPECT_FALSE(Helper::SaveFileSafely(path, "x", &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// The settings file read through the guard and saved safely: a reader ends at
// once on each hostile kind and leaves the name as it was; a writer replaces
// the name with a regular file holding its key and leaves a link's target alone.
TEST_F(SafeSave, SettingsFileReadsThroughTheGuardAndWritesReplacingTheName)
{
    for (const bool write : {false, true}) {
        for (const EHostile kind : {EHostile::Link, EHostile::Fifo, EHostile::Sparse}) {
            SCOPED_TRACE(std::string(write ? "write: " : "read: ") + HostileName(kind));
            const QString path = Path("hostile.ini"), outside = Path("outside.ini");
            const QByteArray outsideBytes = "[General]\nOutside=5\n";
            ASSERT_TRUE(MakeHostile(kind, path, outside, outsideBytes));
            QString outsideValue, readError, saveError;
            bool saved = false;
            // Opening a pipe for reading can block until someone writes to it, so the work runs
            // under a limit and a hang becomes a failure.
            ASSERT_TRUE(EndsWithin(10, path, [&] {
                // In the read rounds no key is set, so the destruction of this object must leave
                // the name untouched.
                Helper::CSettingsFile settings(path);
                outsideValue = settings.value(QStringLiteral("Outside")).toString();
                readError = settings.readError();
                if (write) {
                    settings.setValue(QStringLiteral("Key"), 7);
                    // Called explicitly because only save() hands back a result and a message; the
                    // destructor can return neither.
                    saved = settings.save(&saveError);
                }
            }));
            // A link is read (it is the user's file); a pipe or a huge file is refused by name.
            EXPECT_EQ(outsideValue, kind == EHostile::Link ? QStringLiteral("5") : QString());
            EXPECT_EQ(readError.isEmpty(), kind == EHostile::Link) << readError.toStdString();
            if (kind != EHostile::Link)
                EXPECT_TRUE(readError.contains(QStringLiteral("hostile.ini"))) << readError.toStdString();
            if (kind == EHostile::Link)
                EXPECT_EQ(FileBytes(outside), outsideBytes);
            struct stat st;
            // lstat describes the link itself, where stat would follow it to the target.
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            if (!write) {
                // Nothing changed, nothing written: the name is as it was.
                EXPECT_EQ(S_ISLNK(st.st_mode), kind == EHostile::Link);
                EXPECT_EQ(S_ISFIFO(st.st_mode), kind == EHostile::Fifo);
                // 2LL << 30 is 2147483648 bytes, the length the sparse file must still report.
                if (kind == EHostile::Sparse)
                    EXPECT_EQ(qint64(st.st_size), 2LL << 30);
                continue;
            }
            EXPECT_TRUE(saved) << saveError.toStdString();
            EXPECT_TRUE(IsRegularNotLink(path));
            const QSettings back(path, QSettings::IniFormat);
            EXPECT_EQ(back.value(QStringLiteral("Key")).toInt(), 7);
            // After a write through a link, the value read from the target is in the new regular
            // file as well, while the target keeps its bytes. This differs from
            // SaveSettingsSafely, which takes nothing from a linked file. For a pipe or sparse
            // file there was nothing to carry over.
            EXPECT_EQ(back.value(QStringLiteral("Outside")).toString(), kind == EHostile::Link ? QStringLiteral("5") : QString());
        }
    }
}

TEST_F(SafeSave, SettingsFileKeepsOtherKeysSavesOnDestructionAndStartsEmptyOnRequest)
{
    const QString path = Path("keys.ini");
    ASSERT_TRUE(WriteBytes(path, "[General]\nOther=abc\n"));
    {
        Helper::CSettingsFile settings(path);
        // No save() follows: the key reaches the disk when the object is destroyed at the closing
        // brace, before the file is opened again below.
        settings.setValue(QStringLiteral("Key"), 3);
    }
    {
        const QSettings back(path, QSettings::IniFormat);
        EXPECT_EQ(back.value(QStringLiteral("Other")).toString(), QStringLiteral("abc"));
        EXPECT_EQ(back.value(QStringLiteral("Key")).toInt(), 3);
    }
    {
        // Empty makes the object start without the keys in the file, so saving drops Other and Key
        // rather than merging with them.
        Helper::CSettingsFile settings(path, Helper::ReadLimit::Settings, Helper::CSettingsFile::Empty);
        settings.setValue(QStringLiteral("Only"), 1);
        EXPECT_TRUE(settings.save());
    }
    const QByteArray text = FileBytes(path);
    EXPECT_TRUE(text.contains("Only=1")) << text.constData();
    EXPECT_FALSE(text.contains("Other")) << text.constData();
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Hidden | QDir::Files).size(), 1);
}

TEST_F(SafeSave, SettingsFileReportsAFailedSaveAndKeepsTheEarlierFile)
{
    const QString folder = Path("full");
    SmallMount mount(folder, 1 << 20);
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a tmpfs is refused here";
    const QString path = folder + QStringLiteral("/earlier.ini");
    const QByteArray earlier = "[General]\nKey=1\n";
    ASSERT_TRUE(WriteBytes(path, earlier));
    ASSERT_TRUE(BlockFolder(mount, EBlocked::Full));
    QString error;
    {
        // The object is destroyed before the checks below, so neither the failed save() nor the
        // destructor may damage the earlier file.
        Helper::CSettingsFile settings(path);
        settings.setValue(QStringLiteral("Big"), QByteArray(256 * 1024, 'x'));
        EXPECT_FALSE(settings.save(&error));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("earlier.ini"))) << error.toStdString();
    EXPECT_EQ(FileBytes(path), earlier);
}

} // namespace

