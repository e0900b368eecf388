/*
 * Exercises the file helpers on real temporary folders: existence checks, standard folders,
 * recursive copying, tree removal and sleeping with or without event processing. The copy tests
 * share a fixture that plants a small source tree and names a destination without creating it.
 * Each then adds what it needs, such as links, pipes or older files, runs the copy and reads the
 * result back from disk. The return value and the state left behind are checked separately,
 * because a copy can report failure and still have copied the rest.
 */
#include "foundation/file_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Helper;

namespace {

// The file is closed when the function returns, so callers can read it back at once. A short write
// counts as failure.
bool WriteText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Returns a marker text for a file that cannot be opened, so that a missing file is not mistaken
// for an empty one.
QByteArray ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The tree has files on three levels and a hidden one. In the CopyRecursively calls the third
// argument allows overwriting and the fourth allows creating missing parent folders.
struct CopyFixture : testing::Test
{
    QTemporaryDir tmp;
    QString src, dst;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        src = tmp.filePath("src");
        dst = tmp.filePath("dst");
        ASSERT_TRUE(QDir().mkpath(src + "/sub/deeper"));
        ASSERT_TRUE(WriteText(src + "/a.ini", "new a"));
        ASSERT_TRUE(WriteText(src + "/.hidden", "hidden"));
        ASSERT_TRUE(WriteText(src + "/sub/b.txt", "new b"));
        ASSERT_TRUE(WriteText(src + "/sub/deeper/c.txt", "new c"));
    }
};

} // namespace

TEST(FileHelpers, ExistenceContentAndRemoval)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString empty = tmp.filePath("empty"), full = tmp.filePath("full");
    ASSERT_TRUE(WriteText(empty, ""));
    ASSERT_TRUE(WriteText(full, "x"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(empty));
    EXPECT_FALSE(FileHasContent(empty));
    EXPECT_TRUE(FileHasContent(full));
    EXPECT_FALSE(FileHasContent(tmp.filePath("missing")));
    // Removing a file that is not there is reported as failure, whereas RemoveTree counts a
    // missing name as success.
    EXPECT_FALSE(RemoveFile(tmp.filePath("missing")));
    EXPECT_FALSE(RemoveFile(""));
    EXPECT_TRUE(RemoveFile(full));
    EXPECT_FALSE(FileExists(full));
}

TEST(FileHelpers, FoldersFollowTheEnvironment)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Saved because the environment belongs to the whole process and later tests would see the
    // change. An unset variable reads as empty, hence the unset in that case below.
    const QByteArray old = qgetenv("HOME_FOR_TESTS");
    qputenv("HOME_FOR_TESTS", tmp.path().toUtf8());
    EXPECT_EQ(GetUserFolder(), tmp.path() + "/Tarvo 6 Pro/");
    if (old.isEmpty())
        qunsetenv("HOME_FOR_TESTS");
    else
        qputenv("HOME_FOR_TESTS", old);

    // Test mode points the standard locations away from the user's real configuration. It is
    // process-wide too, so it is switched off at the end.
    QStandardPaths::setTestModeEnabled(true);
    const QString appData = GetAppDataFolder();
    EXPECT_FALSE(appData.isEmpty());
    EXPECT_EQ(appData, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    EXPECT_EQ(GetAppDataPath(), QDir::toNativeSeparators(appData));
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(CopyFixture, CopiesWholeTreeWithHiddenEntries)
{
    ASSERT_TRUE(CopyRecursively(src, dst, true, false));
    EXPECT_EQ(ReadText(dst + "/a.ini"), "new a");
    // Qt folder listings leave out dot files unless asked for them, so this fails if the copy
    // lists with the default filter.
    EXPECT_EQ(ReadText(dst + "/.hidden"), "hidden");
    EXPECT_EQ(ReadText(dst + "/sub/deeper/c.txt"), "new c");
}

TEST_F(CopyFixture, ExistingFilesStayWithoutOverwriteAndAreReplacedWithIt)
{
    ASSERT_TRUE(QDir().mkpath(dst + "/sub"));
    ASSERT_TRUE(WriteText(dst + "/a.ini", "old a"));
    ASSERT_TRUE(WriteText(dst + "/sub/b.txt", "old b"));
    ASSERT_TRUE(WriteText(dst + "/mine.txt", "mine"));

    // Keeping an existing file is no failure. The folder "deeper" is new to the destination, so
    // its file arrives even without overwriting.
    EXPECT_TRUE(CopyRecursively(src, dst, false, false));
    EXPECT_EQ(ReadText(dst + "/a.ini"), "old a");
    EXPECT_EQ(ReadText(dst + "/sub/b.txt"), "old b");
    EXPECT_EQ(ReadText(dst + "/sub/deeper/c.txt"), "new c");

    EXPECT_TRUE(CopyRecursively(src, dst, true, false));
    EXPECT_EQ(ReadText(dst + "/a.ini"), "new a");
    EXPECT_EQ(ReadText(dst + "/sub/b.txt"), "new b");
    // The copy merges into the destination: a file without a counterpart in the source survives an
    // overwriting run.
    EXPECT_EQ(ReadText(dst + "/mine.txt"), "mine");
}

TEST_F(CopyFixture, ParentsAreCreatedOnlyWhenAsked)
{
    const QString nested = tmp.filePath("x/y/dst");
    EXPECT_FALSE(CopyRecursively(src, nested, false, false));
    // Both "x" and "x/y" are missing, and the refused copy must not leave even the first of them
    // behind.
    EXPECT_FALSE(QDir(tmp.filePath("x")).exists());
    EXPECT_TRUE(CopyRecursively(src, nested, false, true));
    EXPECT_EQ(ReadText(nested + "/sub/b.txt"), "new b");
}

TEST_F(CopyFixture, BadArgumentsAndSelfNesting)
{
    EXPECT_FALSE(CopyRecursively("", dst, true, true));
    EXPECT_FALSE(CopyRecursively(src, "", true, true));
    EXPECT_FALSE(CopyRecursively(tmp.filePath("missing"), dst, true, true));
    // A copy into the source's own subtree would never end.
    EXPECT_FALSE(CopyRecursively(src, src + "/sub/copy", true, true));
    // The refusal has to come before the destination folder is created, otherwise an empty folder
    // would stay in the source.
    EXPECT_FALSE(QDir(src + "/sub/copy").exists());
}

TEST_F(CopyFixture, FileCopyAndInPlaceOverwrite)
{
    EXPECT_TRUE(CopyRecursively(src + "/a.ini", tmp.filePath("single.ini"), false, false));
    EXPECT_EQ(ReadText(tmp.filePath("single.ini")), "new a");
    // Overwriting a file with itself keeps its contents.
    EXPECT_TRUE(CopyRecursively(src + "/a.ini", src + "/a.ini", true, false));
    EXPECT_EQ(ReadText(src + "/a.ini"), "new a");
}

TEST_F(CopyFixture, FailedOverwriteKeepsTheOldFile)
{
    // /proc/self/mem opens but fails to read at offset 0.
    QFile probe("/proc/self/mem");
    char c;
    // read gives -1 on an error. Where the file cannot be opened, or the read succeeds, it cannot
    // stand in for a failing source and the test is skipped.
    if (!probe.open(QIODevice::ReadOnly) || probe.read(&c, 1) >= 0)
        GTEST_SKIP() << "no unreadable file to copy from on this system";
    probe.close();
    const QString target = tmp.filePath("keep.ini");
    ASSERT_TRUE(WriteText(target, "precious"));
    EXPECT_FALSE(CopyRecursively("/proc/self/mem", target, true, false));
    EXPECT_EQ(ReadText(target), "precious");
    // Only keep.ini may be left. The Hidden filter also catches a dot-named temporary file from
    // the failed copy; the source folder is not counted, as only files are listed.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(CopyFixture, LinkedFolderIsCopiedAsLinkAgainAndAgain)
{
    const QString target = tmp.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(target, src + "/linked"));
    // Start-up copies with overwrite on every run: the second run must succeed too.
    for (int run = 0; run < 2; ++run) {
        // Run 0 creates the link, run 1 finds it in place. Creating a link over an existing name
        // fails on its own, so the copy has to deal with the old one first.
        ASSERT_TRUE(CopyRecursively(src, dst, true, false)) << "run " << run;
        EXPECT_TRUE(QFileInfo(dst + "/linked").isSymLink());
        EXPECT_EQ(QFileInfo(dst + "/linked").symLinkTarget(), target);
    }
    EXPECT_TRUE(CopyRecursively(src, dst, false, false));
}

// Runs the copy on another thread; a copy still blocked after 20 s (on the
// FIFO at fifoPath) is released by opening the FIFO for writing.
bool CopyWithin20s(const QString& source, const QString& destination, const QString& fifoPath, bool* blocked)
{
    // The lambda may capture the arguments by reference because get() below waits for the thread
    // before this function returns.
    auto copy = std::async(std::launch::async, [&] { return CopyRecursively(source, destination, true, false); });
    *blocked = copy.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
    if (*blocked) {
        // Opening the write end lets a reader stuck in its open go on, and closing it gives that
        // reader end of file, so a blocked copy makes the test fail instead of hang.
        const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
    }
    return copy.get();
}

TEST_F(CopyFixture, DestinationInsideTheSourceThroughALinkIsRefused)
{
    // "via" leads to the source, so "via/sub/copy" is really "src/sub/copy". Comparing the path
    // texts would not show this; the links have to be resolved.
    ASSERT_TRUE(QFile::link(src, tmp.filePath("via")));
    EXPECT_FALSE(CopyRecursively(src, tmp.filePath("via/sub/copy"), true, true));
    EXPECT_FALSE(QFileInfo::exists(src + "/sub/copy"));
    // Here the destination is the source folder itself under another name. A folder onto itself is
    // refused, while a single file onto itself succeeds.
    EXPECT_FALSE(CopyRecursively(src, tmp.filePath("via"), true, true));
}

// Links to nothing are copied as links; the rest of the tree is copied too.
TEST_F(CopyFixture, DanglingAndLoopingLinksAreCopiedAsLinks)
{
    ASSERT_TRUE(QFile::link(tmp.filePath("gone"), src + "/dangling"));
    // The relative target is resolved from the link's own folder, so the link points to itself,
    // and its copy does the same in the new place if the text is kept unchanged.
    ASSERT_EQ(::symlink("loop", QFile::encodeName(src + "/sub/loop").constData()), 0);
    EXPECT_TRUE(CopyRecursively(src, dst, true, false));
    EXPECT_EQ(ReadText(dst + "/a.ini"), "new a");
    EXPECT_EQ(ReadText(dst + "/sub/deeper/c.txt"), "new c");
    for (const char* link : {"/dangling", "/sub/loop"}) {
        EXPECT_TRUE(QFileInfo(dst + link).isSymLink()) << link;
        // readlink adds no terminating zero. The zeroed buffers and the length one short of their
        // size leave one for the string comparison.
        char a[512] = {}, b[512] = {};
        ASSERT_GT(::readlink(QFile::encodeName(src + link).constData(), a, sizeof a - 1), 0);
        ASSERT_GT(::readlink(QFile::encodeName(dst + link).constData(), b, sizeof b - 1), 0);
        EXPECT_STREQ(a, b) << link;
    }
}

// A FIFO is skipped (the copy never waits on it), everything else is copied
// and the result tells that something was left out.
TEST_F(CopyFixture, FifoIsSkippedAndTheRestCopied)
{
    const QString fifo = src + "/sub/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    bool blocked = false;
    // False although the other files arrive: the result reports the skipped pipe, and the checks
    // below cover the rest.
    EXPECT_FALSE(CopyWithin20s(src, dst, fifo, &blocked));
    EXPECT_FALSE(blocked);
    EXPECT_EQ(ReadText(dst + "/a.ini"), "new a");
    EXPECT_EQ(ReadText(dst + "/sub/b.txt"), "new b");
    EXPECT_EQ(ReadText(dst + "/sub/deeper/c.txt"), "new c");
    // exists() follows links and is false for a dangling one, so isSymLink is asked as well to
    // prove that nothing stands at the name.
    EXPECT_FALSE(QFileInfo(dst + "/sub/pipe").exists() || QFileInfo(dst + "/sub/pipe").isSymLink());
    // a FIFO as the source itself
    EXPECT_FALSE(CopyWithin20s(fifo, tmp.filePath("pipe_copy"), fifo, &blocked));
    EXPECT_FALSE(blocked);
}

// A file of /proc reports a size of 0 but has content: the copy holds it.
TEST_F(CopyFixture, ProcFileIsCopiedWithItsContent)
{
    const QString target = tmp.filePath("status.txt");
    ASSERT_TRUE(CopyRecursively("/proc/self/status", target, false, false));
    // A copy that trusts the reported size would be empty. Only the start is compared, since the
    // rest can change from one read to the next.
    EXPECT_TRUE(ReadText(target).startsWith("Name:"));
}

TEST(FileHelpers, SleepProcessesPendingEventsOnlyWhenAsked)
{
    bool ran = false;
    // The queued call waits in the event queue of the application object. The sleep without events
    // comes first and must leave it pending, so that the second sleep can run it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    SleepAndProcessEvents(1, false);
    EXPECT_FALSE(ran);
    SleepAndProcessEvents(1, true);
    EXPECT_TRUE(ran);
}

// What stands at the name is removed as what it is; a link's target, also
// one met inside the tree or given with a trailing slash, keeps every byte.
TEST_F(CopyFixture, RemoveTreeRemovesWhatStandsAtTheNameAndNeverFollowsALink)
{
    const QString outside = tmp.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside + "/inner"));
    ASSERT_TRUE(WriteText(outside + "/kept.txt", "kept"));
    ASSERT_TRUE(WriteText(outside + "/inner/deep.txt", "deep"));
    struct SCase
    {
        const char* name;
        // Puts the entry to be removed at the given path. It returns void because the ASSERT
        // macros need that; a failed one leaves only this function, not the test.
        std::function<void(const QString&)> plant;
        const char* suffix;  // appended to the name given
    };
    const SCase cases[] = {
        { "folder tree with a link inside",
          [&](const QString& at) {
              ASSERT_TRUE(QDir().mkpath(at + "/sub/deeper"));
              ASSERT_TRUE(WriteText(at + "/sub/deeper/f.txt", "f"));
              ASSERT_TRUE(WriteText(at + "/.hidden", "h"));
              ASSERT_TRUE(QFile::link(outside, at + "/sub/to-outside"));
              ASSERT_EQ(::mkfifo(QFile::encodeName(at + "/pipe").constData(), 0600), 0);
          },
          "" },
        { "link to a folder", [&](const QString& at) { ASSERT_TRUE(QFile::link(outside, at)); }, "" },
        { "link to a folder, trailing slash", [&](const QString& at) { ASSERT_TRUE(QFile::link(outside, at)); }, "/" },
        { "link to a file", [&](const QString& at) { ASSERT_TRUE(QFile::link(outside + "/kept.txt", at)); }, "" },
        { "dangling link", [&](const QString& at) { ASSERT_TRUE(QFile::link(tmp.filePath("nothing"), at)); }, "" },
        { "pipe", [&](const QString& at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); }, "" },
        { "file", [&](const QString& at) { ASSERT_TRUE(WriteText(at, "x")); }, "" },
        { "nothing", [](const QString&) {}, "" },
    };
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own name, victim0 to victim7, so a leftover from one row cannot
        // disturb the next.
        const QString at = tmp.filePath(QStringLiteral("victim%1").arg(index++));
        c.plant(at);
        // For the third row this passes "victim2/". With the trailing slash the system resolves
        // the link to its folder, so the slash must not lead the removal into the target.
        EXPECT_TRUE(RemoveTree(at + QLatin1String(c.suffix)));
        struct stat st;
        // lstat looks at the name itself, so a link left behind is noticed even if its target is
        // gone.
        EXPECT_NE(::lstat(QFile::encodeName(at).constData(), &st), 0);
        EXPECT_EQ(ReadText(outside + "/kept.txt"), "kept");
        EXPECT_EQ(ReadText(outside + "/inner/deep.txt"), "deep");
    }
    // An empty path is an error, unlike a valid name at which nothing stands.
    EXPECT_FALSE(RemoveTree(QString()));
}
