// The usage counters against a real "statistic.ini" in a temporary folder,
// counts arriving from many threads at once, and the report page.

#include "gui/windows/hdr_statistic.h"

#include "tests/support/hostile_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QtGlobal>

#include <barrier>
#include <thread>
#include <vector>

// Checks the usage counters by comparing two views of them: what an HDRStatistic object reports
// through value() and what a separate QSettings object reads from the ini file. Each test starts
// in a new folder, puts a prepared file there if it needs one, and then builds the object, whose
// constructor already reads and completes the file. After that, count() changes a counter and the
// file is looked at again. The tests for damaged, linked or blocked files work in folders of their
// own, one for each case. The last test checks the HTML page built from the same counters.
class StatisticFileTest : public ::testing::Test
{
protected:
    // The slash at the end is part of the value: the file name is appended to it directly, here
    // and in the tests.
    QString Folder() const { return m_Dir.path() + QStringLiteral("/"); }
    QString Path() const { return Folder() + QStringLiteral("statistic.ini"); }
    // The file is closed when it leaves the scope, so the bytes are on disk before a test builds
    // its HDRStatistic. A failed ASSERT ends just this helper, not the calling test.
    void Write(const QByteArray& bytes) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Opens the file anew for each call, so the answer is what is on disk now. A QSettings object
    // kept from earlier would go on showing the values it had loaded.
    QVariant Stored(const char* key) const { return QSettings(Path(), QSettings::IniFormat).value(QLatin1String(key)); }
    QTemporaryDir m_Dir;
};

namespace {

// The page row of a label: from the label to the next line break.
QString ReportRow(const QString& page, const QString& label)
{
    // For "Programmstarts: 0<br/>" the label starts at 0 and has 14 characters, and the break is
    // at 17, so mid(14, 3) gives ": 0". The first occurrence of the label is the one used.
    const int at = page.indexOf(label);
    // A missing label gives an empty string, which matches none of the expected rows, so the
    // comparison in the test fails.
    if (at < 0)
        return QString();
    return page.mid(at + label.size(), page.indexOf(QStringLiteral("<br/>"), at) - at - label.size());
}

} // namespace

TEST_F(StatisticFileTest, FreshObjectWritesTheHeaderAndEveryCounterAtZero)
{
    // Nothing is counted in this test, so whatever the file holds was written by the constructor.
    HDRStatistic statistic(Folder());
    QSettings file(Path(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Title").toString(), QStringLiteral("This values are generated for support and debug purposes."));
    EXPECT_EQ(file.value("VERSION_FAMILY").toString(), QStringLiteral("Tarvo Korrel"));
    EXPECT_EQ(file.value("VERSION").toInt(), 300);
    EXPECT_EQ(file.value("VERSION_MAJOR").toInt(), 6);
    EXPECT_EQ(file.value("VERSION_MINOR").toInt(), 13);
    EXPECT_EQ(file.value("VERSION_BUILD").toInt(), 4017);
    const QStringList names = HDRStatistic::counterNames();
    ASSERT_EQ(names.size(), 104);
    EXPECT_EQ(names.first(), QStringLiteral("m_iProgramStarted"));
    EXPECT_EQ(names.last(), QStringLiteral("m_iHDRstyleSaved"));
    for (const QString& name : names) {
        ASSERT_TRUE(file.contains(name)) << name.toStdString();
        // Compared as text, because toInt() would also give 0 for a value that is not a number.
        EXPECT_EQ(file.value(name).toString(), QStringLiteral("0")) << name.toStdString();
    }
    // The 104 counters and the six header keys: the title, the family and four version numbers.
    EXPECT_EQ(file.allKeys().size(), 110);
}

TEST_F(StatisticFileTest, ReadsWhatItCanAndWritesTheFileBackComplete)
{
    // One good number, one text, one negative number, one key that is no counter and an old
    // version. The other counters are missing.
    Write("[General]\nm_iProgramStarted=5\nm_iImagesSaved=abc\nm_iHelpOpened=-3\nm_iForeign=77\n"
          "VERSION=100\nVERSION_MAJOR=5\nVERSION_MINOR=1\nVERSION_BUILD=12\n");
    HDRStatistic statistic(Folder());
    EXPECT_EQ(statistic.value("m_iProgramStarted"), 5);
    EXPECT_EQ(statistic.value("m_iImagesSaved"), 0);
    EXPECT_EQ(statistic.value("m_iHelpOpened"), -3);
    // A key of the file that is no counter is not taken over, so its 77 cannot be read back.
    EXPECT_EQ(statistic.value("m_iForeign"), 0);
    for (const QString& name : HDRStatistic::counterNames())
        if (name != QLatin1String("m_iProgramStarted") && name != QLatin1String("m_iHelpOpened"))
            EXPECT_EQ(statistic.value(name), 0) << name.toStdString();
    // No count() has run yet: reading a file is enough to have it written back with repaired
    // values and the current version.
    EXPECT_EQ(Stored("m_iProgramStarted").toInt(), 5);
    EXPECT_EQ(Stored("m_iImagesSaved").toString(), QStringLiteral("0"));
    EXPECT_EQ(Stored("m_iHelpOpened").toInt(), -3);
    EXPECT_EQ(Stored("VERSION").toInt(), 300);
    EXPECT_EQ(Stored("VERSION_MAJOR").toInt(), 6);
    EXPECT_EQ(Stored("VERSION_MINOR").toInt(), 13);
    EXPECT_EQ(Stored("VERSION_BUILD").toInt(), 4017);
    for (const QString& name : HDRStatistic::counterNames())
        EXPECT_TRUE(QSettings(Path(), QSettings::IniFormat).contains(name)) << name.toStdString();
}

TEST_F(StatisticFileTest, HostileFilesNeverStopTheCounters)
{
    // One file state and the start value expected from it. The kind decides how the loop below
    // lays out the folder.
    struct SCase
    {
        const char* what;
        int kind;  // 0 bytes, 1 folder, 2 link, 3 read-only folder
        QByteArray bytes;
        // -1 stands for "2 or 3": with duplicate keys the test accepts either line as the winner.
        int started;  // m_iProgramStarted as read
    };
    // Numbers outside the int range are read as 0, not cut to the nearest limit: 99999999999 is
    // above 2147483647. The binary case passes its length, since a QByteArray built from a plain C
    // string would end at the leading zero byte.
    const SCase cases[] = {
        { "truncated", 0, "[General]\nm_iProgramStarted=4\nm_iImagesSa", 4 },
        { "binary", 0, QByteArray("\x00\xff\xfe[\x01=\x02\n\x7f", 10), 0 },
        { "beyond 32 bits", 0, "[General]\nm_iProgramStarted=99999999999\n", 0 },
        { "below 32 bits", 0, "[General]\nm_iProgramStarted=-99999999999\n", 0 },
        { "duplicate keys", 0, "[General]\nm_iProgramStarted=2\nm_iProgramStarted=3\n", -1 },
        { "folder named like the file", 1, {}, 0 },
        { "link to a file elsewhere", 2, "[General]\nm_iProgramStarted=6\n", 6 },
        { "read-only folder", 3, "[General]\nm_iProgramStarted=8\n", 8 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/");
        const QString path = folder + QStringLiteral("statistic.ini");
        QTemporaryDir elsewhere;
        // With a folder in the file's place there is nothing to read and no file can be written,
        // so the counters start at 0 and live in memory.
        if (c.kind == 1)
            ASSERT_TRUE(QDir().mkpath(path));
        else {
            // For a link the bytes go to a file in another folder, and the link takes the expected
            // name.
            const QString target = c.kind == 2 ? elsewhere.path() + QStringLiteral("/real.ini") : path;
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            if (c.kind == 2)
                ASSERT_TRUE(QFile::link(target, path));
        }
        // Without the write permission the folder takes no new, renamed or removed entries, while
        // the file in it can still be read.
        if (c.kind == 3)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        {
            // The inner scope ends the object's life before the folder gets its write permission
            // back.
            HDRStatistic statistic(folder);
            const int started = statistic.value("m_iProgramStarted");
            if (c.started >= 0) {
                EXPECT_EQ(started, c.started);
            } else {
                EXPECT_TRUE(started == 2 || started == 3) << started;
            }
            statistic.count(QStringLiteral("m_iProgramStarted"), 1);
            statistic.count(QStringLiteral("m_iLargestImageLoaded"), 5000);
            // Counting has to work in memory whether or not the file could be written.
            EXPECT_EQ(statistic.value("m_iProgramStarted"), started + 1);
            EXPECT_EQ(statistic.value("m_iLargestImageLoaded"), 5000);
            EXPECT_FALSE(statistic.createStatisticHtml().isEmpty());
        }
        // QTemporaryDir can delete its contents only when the folder is writable again.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(StatisticFileTest, ALinkPipeOrHugeFileNeitherBlocksNorIsWrittenThrough)
{
    using namespace TestSupport;
    // Opening a pipe for reading normally waits for a writer, so a plain open of the second kind
    // would hang the constructor.
    for (const EHostile kind : {EHostile::Link, EHostile::Fifo, EHostile::Sparse}) {
        SCOPED_TRACE(HostileName(kind));
        QTemporaryDir dir, elsewhere;
        const QString folder = dir.path() + QStringLiteral("/");
        const QString path = folder + QStringLiteral("statistic.ini");
        const QString outside = elsewhere.path() + QStringLiteral("/kept.ini");
        const QByteArray outsideBytes = "[General]\nm_iProgramStarted=6\n";
        ASSERT_TRUE(MakeHostile(kind, path, outside, outsideBytes));
        // Stays -1 if the body below never gets to its last line, which no expected value equals.
        int started = -1;
        ASSERT_TRUE(EndsWithin(10, path, [&] {
            HDRStatistic statistic(folder);
            statistic.count(QStringLiteral("m_iProgramStarted"), 1);
            started = statistic.value("m_iProgramStarted");
        }));
        // A link is followed for reading, so 6 + 1 = 7. Nothing is taken from the pipe or the
        // sparse file, so 0 + 1 = 1.
        EXPECT_EQ(started, kind == EHostile::Link ? 7 : 1);
        // The name now holds a plain file with the counters; a linked file is untouched.
        EXPECT_TRUE(IsRegularNotLink(path));
        // The sum is stored under the expected name, while the linked file keeps its 6.
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("m_iProgramStarted").toInt(), started);
        if (kind == EHostile::Link)
            EXPECT_EQ(FileBytes(outside), outsideBytes);
    }
}

TEST_F(StatisticFileTest, AFolderThatTakesNoWriteKeepsTheEarlierFile)
{
    using namespace TestSupport;
    for (const EBlocked kind : {EBlocked::Full, EBlocked::ReadOnly}) {
        SCOPED_TRACE(BlockedName(kind));
        QTemporaryDir dir;
        // Declared after dir and therefore destroyed before it, so the mount object is gone when
        // the temporary folder is removed.
        SmallMount mount(dir.path() + QStringLiteral("/m"), 1 << 20);
        if (!mount.mounted())
            GTEST_SKIP() << "mounting a tmpfs is refused here";
        const QString folder = dir.path() + QStringLiteral("/m/");
        const QByteArray earlier = "[General]\nm_iProgramStarted=4\n";
        // Has to be written before the folder is blocked.
        ASSERT_TRUE(WriteBytes(folder + QStringLiteral("statistic.ini"), earlier));
        ASSERT_TRUE(BlockFolder(mount, kind));
        HDRStatistic statistic(folder);
        statistic.count(QStringLiteral("m_iProgramStarted"), 1);
        // The earlier 4 is still read and the count goes on in memory, although it cannot be
        // saved.
        EXPECT_EQ(statistic.value("m_iProgramStarted"), 5);
        // Compared byte for byte: a failed save must not leave an emptied or half-written file
        // behind.
        EXPECT_EQ(FileBytes(folder + QStringLiteral("statistic.ini")), earlier);
    }
}

namespace {
// A global, because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
int g_iStatisticWarnings = 0;
void CountStatisticWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Other warnings and message types are swallowed while this handler is installed, so they
    // cannot disturb the count.
    if (type == QtWarningMsg && text.contains(QLatin1String("statistic.ini")))
        ++g_iStatisticWarnings;
}
} // namespace

TEST_F(StatisticFileTest, AFailedWriteIsLoggedOnceAndRetriedAtTheNextSave)
{
    // A folder with the file's name makes each save fail until the test removes it.
    ASSERT_TRUE(QDir().mkpath(Path()));
    g_iStatisticWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(CountStatisticWarnings);
    {
        HDRStatistic statistic(Folder());
        statistic.count(QStringLiteral("m_iAboutOpened"), 1);
        statistic.count(QStringLiteral("m_iAboutOpened"), 1);
        // The constructor and two counts have met the blocked name by now, yet just the first
        // failure is reported.
        EXPECT_EQ(g_iStatisticWarnings, 1);
        // From here on a file can be created. The next count must save by itself, with the two
        // increments that could not be written before: 2 + 1 = 3.
        ASSERT_TRUE(QDir(Path()).removeRecursively());
        statistic.count(QStringLiteral("m_iAboutOpened"), 1);
        EXPECT_EQ(statistic.value("m_iAboutOpened"), 3);
    }
    // Put back after the object is gone, so a warning from its destructor would be counted too.
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_iStatisticWarnings, 1);
    EXPECT_EQ(Stored("m_iAboutOpened").toInt(), 3);
}

TEST_F(StatisticFileTest, MaximaWriteOnlyWhenTheyRise)
{
    HDRStatistic statistic(Folder());
    statistic.count(QStringLiteral("m_iLargestImageLoaded"), 12000000);
    EXPECT_EQ(Stored("m_iLargestImageLoaded").toInt(), 12000000);
    // The file is removed as a probe: any save would create it again, so its absence below shows
    // that none of the next four counts wrote.
    ASSERT_TRUE(QFile::remove(Path()));
    // An equal value, a lower one, a zero against a zero and a negative one: none is above the
    // maximum held so far.
    statistic.count(QStringLiteral("m_iLargestImageLoaded"), 12000000);
    statistic.count(QStringLiteral("m_iLargestImageLoaded"), 11000000);
    statistic.count(QStringLiteral("m_iSeriesHighestImageAmount"), 0);
    statistic.count(QStringLiteral("m_iHighestPPCalcTime"), -5);
    EXPECT_FALSE(QFileInfo::exists(Path()));
    // A higher value saves again and brings the removed file back.
    statistic.count(QStringLiteral("m_iLargestImageLoaded"), 16000000);
    EXPECT_EQ(Stored("m_iLargestImageLoaded").toInt(), 16000000);
    EXPECT_EQ(statistic.value("m_iSeriesHighestImageAmount"), 0);
    EXPECT_EQ(statistic.value("m_iHighestPPCalcTime"), 0);
}

TEST_F(StatisticFileTest, SumsSaturateAndUnknownNamesOnlyRewriteTheFile)
{
    // Both start values lie one step inside the int limits, so small counts are enough to cross
    // them.
    Write("[General]\nm_iUndoSaved=2147483646\nm_iUndoLoaded=-2147483647\n");
    HDRStatistic statistic(Folder());
    statistic.count(QStringLiteral("m_iUndoSaved"), 3);
    // 2147483646 + 3 would be 2147483649. The sum stops at the largest int instead of wrapping to
    // a negative number.
    EXPECT_EQ(statistic.value("m_iUndoSaved"), 2147483647);
    statistic.count(QStringLiteral("m_iUndoSaved"), 2147483647);
    EXPECT_EQ(statistic.value("m_iUndoSaved"), 2147483647);
    statistic.count(QStringLiteral("m_iUndoLoaded"), -5);
    // Written as a subtraction because 2147483648 does not fit an int literal. The sum -2147483647
    // - 5 stops at this lowest value.
    EXPECT_EQ(statistic.value("m_iUndoLoaded"), -2147483647 - 1);
    EXPECT_EQ(Stored("m_iUndoSaved").toString(), QStringLiteral("2147483647"));
    EXPECT_EQ(Stored("m_iUndoLoaded").toString(), QStringLiteral("-2147483648"));
    statistic.count(QStringLiteral("m_iWindowsResetted"), -1);
    // Unlike the maxima, a sum accepts a negative amount and may fall below zero.
    EXPECT_EQ(statistic.value("m_iWindowsResetted"), -1);

    // The second name differs from m_iHelpOpened in case alone, so names have to match exactly.
    for (const char* name : { "m_iNoSuchCounter", "m_ihelpopened" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QFile::remove(Path()));
        statistic.count(QLatin1String(name), 9);
        // The file was removed just before, so its return shows that an unknown name still
        // triggers a save.
        EXPECT_TRUE(QFileInfo::exists(Path()));
        EXPECT_EQ(statistic.value("m_iHelpOpened"), 0);
        EXPECT_FALSE(QSettings(Path(), QSettings::IniFormat).contains(QLatin1String(name)));
        EXPECT_EQ(Stored("m_iUndoSaved").toInt(), 2147483647);
    }
}

// Many threads count in rounds, each round started together so the counts
// and their writes meet, while the test thread reads the counters and builds
// the report; after each round the counter and the file hold every increment
// so far (the last write of a round must not carry an older sum), and at the
// end the highest maximum wins.
TEST_F(StatisticFileTest, CountsFromManyThreadsAtOnceAllReachTheFile)
{
    HDRStatistic statistic(Folder());
    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    // One place more than there are counting threads, because the test thread takes part in each
    // meeting.
    std::barrier step(kThreads + 1);
    // Each round has two meetings, one to start and one to finish. The test thread must arrive at
    // both as often as the workers do, or all of them wait forever.
    auto work = [&](int base) {
        for (int i = 1; i <= kRounds; ++i) {
            step.arrive_and_wait();
            statistic.count(QStringLiteral("m_iUndoSaved"), 1);
            // Happens in rounds 25 and 50, so maxima from different threads compete while the sums
            // are being written.
            if (i % 25 == 0)
                statistic.count(QStringLiteral("m_iHighestPPCalcTime"), base + i);
            step.arrive_and_wait();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t)
        pool.emplace_back(work, t * 1000);
    int wrongCounters = 0, wrongFiles = 0, seen = 0;
    for (int i = 1; i <= kRounds; ++i) {
        step.arrive_and_wait();
        // a reader alongside the counting threads
        const int now = statistic.value("m_iUndoSaved");
        // The value read during a round may lie anywhere between two round sums, but it must never
        // go back.
        EXPECT_GE(now, seen);
        seen = now;
        EXPECT_FALSE(statistic.createStatisticHtml().isEmpty());
        step.arrive_and_wait();
        // The workers have finished this round and wait for the next start, so the sum is settled:
        // after round 3 it is 3 * 8 = 24. Mismatches are added up and reported once at the end.
        wrongCounters += statistic.value("m_iUndoSaved") != i * kThreads;
        wrongFiles += QSettings(Path(), QSettings::IniFormat).value("m_iUndoSaved").toInt() != i * kThreads;
    }
    for (std::thread& t : pool)
        t.join();
    EXPECT_EQ(wrongCounters, 0);
    EXPECT_EQ(wrongFiles, 0);
    // The last thread has base 7000 and ends with round 50, so the highest value offered is 7050.
    const int highest = (kThreads - 1) * 1000 + kRounds;
    EXPECT_EQ(statistic.value("m_iUndoSaved"), kThreads * kRounds);
    EXPECT_EQ(statistic.value("m_iHighestPPCalcTime"), highest);
    QSettings file(Path(), QSettings::IniFormat);
    EXPECT_EQ(file.status(), QSettings::NoError);
    EXPECT_EQ(file.value("m_iUndoSaved").toInt(), kThreads * kRounds);
    EXPECT_EQ(file.value("m_iHighestPPCalcTime").toInt(), highest);
    EXPECT_EQ(file.allKeys().size(), 110);
    // no temporary sibling is left behind
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("statistic.ini")});
}

TEST_F(StatisticFileTest, ReportShowsEveryRowWithItsFormat)
{
    HDRStatistic statistic(Folder());
    QString page = statistic.createStatisticHtml();
    EXPECT_TRUE(page.startsWith(QStringLiteral("<center><font size=\"5\">")));
    // The build number is padded to five digits: 4017 appears as 04017.
    EXPECT_TRUE(page.contains(QStringLiteral(" - V6.13.04017 - ")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</font></center>")));
    EXPECT_EQ(ReportRow(page, QStringLiteral("Programmstarts")), QStringLiteral(": 0"));
    EXPECT_EQ(ReportRow(page, QStringLiteral("Zoom nachträglich ausgerichtet")), QStringLiteral(": 0"));
    EXPECT_EQ(ReportRow(page, QStringLiteral("Fenster zurückgesetzt")), QStringLiteral(": 0"));
    // The megapixel number is padded to six characters, hence the extra spaces. The seconds below
    // are not padded.
    EXPECT_EQ(ReportRow(page, QStringLiteral("Größte geladene Bilddatei (in Megapixel)")), QStringLiteral(":   0.00"));
    EXPECT_EQ(ReportRow(page, QStringLiteral("Aufwendigste Berechnung (in Sekunden)")), QStringLiteral(": 0.00"));
    // The average row is left out while no series has been loaded, as there is nothing to divide
    // by.
    EXPECT_FALSE(page.contains(QStringLiteral("Durchschnittliche Anzahl")));
    EXPECT_EQ(page.count(QStringLiteral(": 0<br/>")), 59);
    EXPECT_TRUE(page.contains(QStringLiteral("<b>Modulnutzung</b><br/>")));

    statistic.count(QStringLiteral("m_iExposureSeriesLoaded"), 4);
    statistic.count(QStringLiteral("m_iExposureSeriesImagesLoaded"), 10);
    statistic.count(QStringLiteral("m_iLargestImageLoaded"), 8000000);
    statistic.count(QStringLiteral("m_iHighestPPCalcTime"), 987);
    statistic.count(QStringLiteral("m_iWindowsResetted"), -2);
    // The earlier page is a finished string, so it must be built again to show the new counts.
    page = statistic.createStatisticHtml();
    // 10 images in 4 series give 2.50. This row has no colon after its label.
    EXPECT_EQ(ReportRow(page, QStringLiteral("Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe")),
              QStringLiteral("  2.50"));
    EXPECT_EQ(ReportRow(page, QStringLiteral("Größte geladene Bilddatei (in Megapixel)")), QStringLiteral(":   8.00"));
    // The counter holds milliseconds: 987 / 1000 = 0.987, rounded to 0.99.
    EXPECT_EQ(ReportRow(page, QStringLiteral("Aufwendigste Berechnung (in Sekunden)")), QStringLiteral(": 0.99"));
    EXPECT_EQ(ReportRow(page, QStringLiteral("Fenster zurückgesetzt")), QStringLiteral(": -2"));
    EXPECT_EQ(ReportRow(page, QStringLiteral("Belichtungsreihen eingeladen")), QStringLiteral(": 4"));
}
