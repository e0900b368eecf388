#include "foundation/safe_save.h"

#include "tests/support/hostile_files.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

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
    return Helper::SaveSettingsSafely(path, [](QSettings& s) { s.setValue(QStringLiteral("Key"), 7); }, true, error);
}

TEST_F(SafeSave, ALinkOrPipeAtTheNameIsReplacedAndNeverFollowed)
{
    for (const bool settings : {false, true}) {
        for (const EHostile kind : {EHostile::Link, EHostile::Fifo, EHostile::Sparse}) {
            SCOPED_TRACE(std::string(settings ? "settings: " : "bytes: ") + HostileName(kind));
            const QString path = Path("target.ini"), outside = Path("outside.txt");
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
            EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".target")).size(), 0);
        }
    }
}

TEST_F(SafeSave, SettingsKeepThePresentKeysOfARegularFile)
{
    const QString path = Path("keep.ini");
    ASSERT_TRUE(WriteBytes(path, "[General]\nOther=abc\nKey=1\n"));
    ASSERT_TRUE(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    ASSERT_TRUE(SaveBoth(true, path, nullptr));
    const QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Other")).toString(), QStringLiteral("abc"));
    EXPECT_EQ(s.value(QStringLiteral("Key")).toInt(), 7);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SafeSave, AFolderThatTakesNoWriteReportsAndKeepsTheEarlierFile)
{
    for (const bool settings : {false, true}) {
        for (const EBlocked kind : {EBlocked::Full, EBlocked::ReadOnly}) {
            SCOPED_TRACE(std::string(settings ? "settings: " : "bytes: ") + BlockedName(kind));
            const QString folder = Path(kind == EBlocked::Full ? "full" : "ro");
            SmallMount mount(folder, 1 << 20);
            if (!mount.mounted())
                GTEST_SKIP() << "mounting a tmpfs is refused here";
            const QString path = folder + QStringLiteral("/earlier.ini");
            const QByteArray earlier = "[General]\nKey=1\n";
            ASSERT_TRUE(WriteBytes(path, earlier));
            ASSERT_TRUE(BlockFolder(mount, kind));
            QString error;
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
    for (const QString& path : {Path("dir.ini"), Path("missing/x.ini")}) {
        QString error;
        EXPECT_FALSE(Helper::SaveFileSafely(path, "x", &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
