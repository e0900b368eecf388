/*
 * Sets the guarded open and read functions against a folder of awkward names: a small and an
 * oversized file, a pipe, a device, a folder, and links that lead to some of them, to each other
 * or nowhere useful. The fixture plants these entries anew for each test. Table rows then pair a
 * name with the refusal text expected for it, or with none where the file is to be read. Two tests
 * take the descriptor route, where opening and reading are separate calls, so that a file can be
 * changed between them.
 */
#include "foundation/file_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

using namespace Helper;

namespace {

// One table row. The refusal is matched as a substring, so the wording around it is free to
// change.
struct GuardCase
{
    const char* name;
    const char* refusal; // part of the message, or nullptr where the file is read
    bool settingsUsable; // a settings file reader may go on (defaults when nothing is there)
};

class FileGuard : public testing::Test
{
protected:
    // Deleted with its contents after each test, so a test may replace or remove the planted files
    // without touching the next one.
    QTemporaryDir tmp;

    QString Path(const char* name) const { return tmp.filePath(QString::fromLatin1(name)); }

    // A failed ASSERT here keeps the test body from running on a half-built folder. The small file
    // holds 8 bytes and the big one 4096, on either side of the 1024 limit that most calls pass.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QFile small(Path("small.ini"));
        ASSERT_TRUE(small.open(QIODevice::WriteOnly));
        small.write("[a]\nb=1\n");
        small.close();
        QFile big(Path("big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(4096, 'x'));
        big.close();
        // No process ever writes to this pipe, so a plain blocking open for reading would wait on
        // it without end.
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(Path("pipe"), Path("link-to-pipe")));
        // Reads from this device never reach an end, so a reader that only waits for end of file
        // would not come back.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero")));
        // A link may be made before its target exists. Once both stand, each leads to the other
        // and resolving either name fails.
        ASSERT_TRUE(QFile::link(Path("loop-b"), Path("loop-a")));
        ASSERT_TRUE(QFile::link(Path("loop-a"), Path("loop-b")));
        ASSERT_TRUE(QFile::link(Path("small.ini"), Path("link-to-small")));
        ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("folder")));
    }
};

TEST_F(FileGuard, OnlyRegularFilesUnderTheLimitAreReadAndNothingBlocks)
{
    // Two rows fail to open but differ for settings: "missing" is usable, because nothing stands
    // there and defaults apply, while "loop-a" is not, because an entry exists that cannot be
    // read.
    const GuardCase cases[] = {
        {"small.ini", nullptr, true},
        {"link-to-small", nullptr, true},
        {"big.bin", "größer als erlaubt", false},
        {"pipe", "benannte Pipe", false},
        {"link-to-pipe", "benannte Pipe", false},
        {"zero", "Gerät", false},
        {"folder", "Ordner", false},
        {"loop-a", "geöffnet", false},
        {"missing", "geöffnet", true},
    };
    // The steady clock is immune to changes of the system time, and the one measurement spans all
    // rows.
    const auto start = std::chrono::steady_clock::now();
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        QString error;
        const bool checked = CheckReadableFile(path, 1024, &error);
        // Declared inside the loop so that each row starts with a closed file, which the isOpen
        // check on refusals relies on.
        QFile file;
        QString openError;
        const bool opened = OpenForReading(file, path, 1024, &openError);
        bool ok = false;
        QString readError;
        const QByteArray data = ReadCheckedFile(path, 1024, &ok, &readError);
        QString settingsError;
        EXPECT_EQ(CheckSettingsFile(path, 1024, &settingsError), c.settingsUsable);
        if (!c.settingsUsable) {
            EXPECT_TRUE(settingsError.contains(QString::fromLatin1(c.name))) << settingsError.toStdString();
        }
        if (c.refusal == nullptr) {
            EXPECT_TRUE(checked) << error.toStdString();
            EXPECT_TRUE(opened) << openError.toStdString();
            EXPECT_EQ(file.readAll(), QByteArray("[a]\nb=1\n"));
            EXPECT_TRUE(ok);
            EXPECT_EQ(data, QByteArray("[a]\nb=1\n"));
        } else {
            EXPECT_FALSE(checked);
            EXPECT_FALSE(opened);
            EXPECT_FALSE(file.isOpen());
            EXPECT_FALSE(ok);
            EXPECT_TRUE(data.isEmpty());
            // The check, the open and the read must each explain a refusal with the same reason
            // and the name as given, for a link its own name and not its target's.
            for (const QString& message : {error, openError, readError}) {
                EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusal))) << message.toStdString();
                EXPECT_TRUE(message.contains(QString::fromLatin1(c.name))) << message.toStdString();
            }
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// With links refused, even "link-to-small" fails although its target is a fine 8-byte file, and
// links to a pipe or device fail at the open instead of being reported by the kind of their
// target.
TEST_F(FileGuard, WithoutFollowingLinksOnlyAFileAtTheNameItselfIsOpened)
{
    const GuardCase cases[] = {
        {"small.ini", nullptr, true},
        {"link-to-small", "geöffnet", false},
        {"link-to-pipe", "geöffnet", false},
        {"zero", "geöffnet", false},
        {"pipe", "benannte Pipe", false},
        {"folder", "Ordner", false},
        {"big.bin", "größer als erlaubt", false},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const int fd = OpenCheckedDescriptor(Path(c.name), 1024, &error, ELinks::Refuse);
        if (c.refusal != nullptr) {
            EXPECT_LT(fd, 0);
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.name))) << error.toStdString();
            // Reached only when an expectation above has already failed; it keeps the unexpected
            // descriptor from leaking into later rows.
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        ASSERT_GE(fd, 0) << error.toStdString();
        bool ok = false;
        EXPECT_EQ(ReadCheckedDescriptor(fd, Path(c.name), 1024, &ok, &error), QByteArray("[a]\nb=1\n"));
        EXPECT_TRUE(ok) << error.toStdString();
        ::close(fd);
    }
}

TEST_F(FileGuard, ADescriptorIsReadAsOpenedWhateverBecomesOfItsName)
{
    // The name swapped for a link to another file after the open: the
    // opened file is read.
    QString error;
    const int fd = OpenCheckedDescriptor(Path("small.ini"), 1024, &error, ELinks::Refuse);
    ASSERT_GE(fd, 0) << error.toStdString();
    // An open descriptor keeps the file's data alive after its name is gone. The name then leads
    // to 4096 bytes, so a read that went back to the name could not return these 8 bytes.
    ASSERT_TRUE(QFile::remove(Path("small.ini")));
    ASSERT_TRUE(QFile::link(Path("big.bin"), Path("small.ini")));
    bool ok = false;
    EXPECT_EQ(ReadCheckedDescriptor(fd, Path("small.ini"), 1024, &ok, &error), QByteArray("[a]\nb=1\n"));
    EXPECT_TRUE(ok);
    ::close(fd);

    // A file that grows past the limit after its check is refused whole.
    QFile growing(Path("growing.txt"));
    ASSERT_TRUE(growing.open(QIODevice::WriteOnly));
    growing.write("12345678");
    // Without the flush the 8 bytes could still sit in the QFile buffer. The open must see 8 of 16
    // allowed; the later write brings the file to 108.
    growing.flush();
    const int grown = OpenCheckedDescriptor(Path("growing.txt"), 16, &error);
    ASSERT_GE(grown, 0) << error.toStdString();
    growing.write(QByteArray(100, 'x'));
    growing.close();
    // Preset to the opposite of what is expected, so that the values checked below must come from
    // the call.
    ok = true;
    error.clear();
    EXPECT_TRUE(ReadCheckedDescriptor(grown, Path("growing.txt"), 16, &ok, &error).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(QStringLiteral("größer als erlaubt"))) << error.toStdString();
    ::close(grown);
}

// A limit of -1 means none, and the limit is inclusive: 4096 bytes pass a limit of 4096.
TEST_F(FileGuard, NoLimitReadsTheWholeFile)
{
    bool ok = false;
    EXPECT_EQ(ReadCheckedFile(Path("big.bin"), -1, &ok).size(), 4096);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadCheckedFile(Path("big.bin"), 4096, &ok).size(), 4096);
    EXPECT_TRUE(ok);
}

} // namespace
