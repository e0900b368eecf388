// The batch run's free functions: output names that never overwrite and
// never leave the target folder, the resort mask, the remaining time, the
// save-format memory and the series area height.

#include "gui/windows/hdr_batch_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Writes a one-byte file, closed when f goes out of scope. A failed ASSERT returns from this
// helper alone, so the calling test is marked failed but runs on without the file.
void TouchRunNamesFile(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

TEST(BatchRunNames, AFreeNumberAfterTheTakenOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // BatchOutputPath gets dir.path() as it stands but answers with the resolved folder, so the
    // expected paths are built on the canonical form.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    TouchRunNamesFile(root + "/IMG_0001.jpg");
    TouchRunNamesFile(root + "/IMG_0001_0.jpg");
    TouchRunNamesFile(root + "/IMG_0001.hdr");
    TouchRunNamesFile(root + "/IMG_0001.tif");
    // An existence check follows links, so a dangling one looks free although writing to it would
    // create its target. The link itself has to count as taken.
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(root + "/DANGLING.png").constData()), 0);
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    TouchRunNamesFile(outside.path() + "/victim.jpg");
    // Writing through LINKED.jpg would overwrite victim.jpg in the other folder, so this name must
    // be passed over like that of a plain file.
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path() + "/victim.jpg").constData(),
                        QFile::encodeName(root + "/LINKED.jpg").constData()),
              0);
    struct SCase
    {
        const char* title;
        const char* extension;
        const char* expected;
    };
    // Numbering starts at _0 and takes the first free name: the plain .jpg and its _0 exist, so
    // .jpg gets _1, while .hdr has just the plain name taken and gets _0.
    const SCase cases[] = {
        { "IMG_0001", ".jpg", "IMG_0001_1.jpg" },
        { "IMG_0001", ".hdr", "IMG_0001_0.hdr" },
        // ".tif32" is written as ".tif": the written name decides
        { "IMG_0001", ".tif32", "IMG_0001_0.tif32" },
        { "IMG_0001", ".png", "IMG_0001.png" },
        { "DANGLING", ".png", "DANGLING_0.png" },
        { "LINKED", ".jpg", "LINKED_0.jpg" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.title) + c.extension);
        const QString path = BatchOutputPath(dir.path(), c.title, c.extension, true);
        EXPECT_EQ(path, root + "/" + c.expected);
    }
    // Unnumbered, the plain name comes back even when taken.
    EXPECT_EQ(BatchOutputPath(dir.path(), "IMG_0001", ".jpg", false), root + "/IMG_0001.jpg");
}

// Separators, dot names, control characters and blanks must all end up as one file name directly
// under root. The results are not created on disk, so two titles may yield the same name here.
TEST(BatchRunNames, HostileTitlesStayInsideTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    // Takes the name that ".." is reduced to, which sends that title through the numbering as
    // well.
    TouchRunNamesFile(root + "/_.jpg");
    const char* titles[] = { "..\\x", "a/../../b", "..", ".", "/", "", "../../etc/passwd", "\\\\server\\share",
                             "x\ny", "   " };
    QStringList seen;
    for (const char* t : titles) {
        SCOPED_TRACE(t);
        const QString path = BatchOutputPath(dir.path(), QString::fromUtf8(t), ".jpg", true);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo(path).absolutePath(), root);
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith(QLatin1String("..") + QLatin1Char('/')));
        EXPECT_FALSE(QFileInfo::exists(path));
        seen << QFileInfo(path).fileName();
    }
    // Separators turn into underscores while dots beside other characters stay. The empty title,
    // checked further down, falls back to "Serie".
    EXPECT_EQ(seen[0], ".._x.jpg");
    EXPECT_EQ(seen[1], "a_.._.._b.jpg");
    EXPECT_EQ(seen[2], "__0.jpg");   // ".." becomes "_", which is taken
    EXPECT_EQ(seen[5], "Serie.jpg");
}

// A regular file, a missing folder and an empty string each give an empty path. Qt reads an empty
// directory path as the current one, so without a refusal the last case would put output there.
TEST(BatchRunNames, NoPathWithoutARealFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TouchRunNamesFile(dir.path() + "/file");
    EXPECT_TRUE(BatchOutputPath(dir.path() + "/file", "a", ".jpg", true).isEmpty());
    EXPECT_TRUE(BatchOutputPath(dir.path() + "/missing", "a", ".jpg", true).isEmpty());
    EXPECT_TRUE(BatchOutputPath(QString(), "a", ".jpg", true).isEmpty());
    // A link to a folder is followed to the real folder.
    ASSERT_TRUE(QDir().mkdir(dir.path() + "/real"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path() + "/real").constData(),
                        QFile::encodeName(dir.path() + "/link").constData()),
              0);
    EXPECT_EQ(QFileInfo(BatchOutputPath(dir.path() + "/link", "a", ".jpg", true)).absolutePath(),
              QFileInfo(dir.path() + "/real").canonicalFilePath());
}

// The first run of # becomes the series number and the second the image number, zero-padded to the
// run's length. Missing runs are made up at the end: "Photo #" gets _%02d, "Holiday" gets
// _%03d_%02d.
TEST(BatchRunMasks, CompiledPatternsAndNames)
{
    struct SCase
    {
        const char* mask;
        const char* compiled;
        int series, image;
        const char* name;
    };
    // The compiled mask is a printf pattern, so a typed % turns into an underscore and cannot add
    // a conversion. In the last row six replaced characters give six underscores and the appended
    // _%03d brings the seventh.
    const SCase cases[] = {
        { "Photo #", "Photo %01d_%02d", 3, 7, "Photo 3_07" },
        { "Holiday", "Holiday_%03d_%02d", 1, 2, "Holiday_001_02" },
        { "a%b", "a_b_%03d_%02d", 12, 3, "a_b_012_03" },
        { "Name_###_##", "Name_%03d_%02d", 2, 3, "Name_002_03" },
        { "Tour_##_#", "Tour_%02d_%01d", 1, 2, "Tour_01_2" },
        // a third run stays as it is typed
        { "#_#_#", "%01d_%01d_#", 3, 4, "3_4_#" },
        { "x##y###z#w", "x%02dy%03dz#w", 5, 6, "x05y006z#w" },
        // wider numbers than the run are written in full
        { "S#", "S%01d_%02d", 123, 4567, "S123_4567" },
        { "ä/ö\\..", "_______%03d_%02d", 1, 1, "_______001_01" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(BatchCompileMask(QString::fromUtf8(c.mask)), QString::fromUtf8(c.compiled));
        EXPECT_EQ(BatchMaskFileName(QString::fromUtf8(c.mask), c.series, c.image), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(BatchFilterMask("a%b"), "a_b");
    EXPECT_EQ(BatchFilterMask("Ok-+()_ #&$9"), "Ok-+()_ #&$9");
    // The NUL is built from a QChar because a string literal would end at it.
    EXPECT_EQ(BatchFilterMask(QString(QChar(0)) + "/"), "__");
}

// The estimate is the average time per finished step times the steps left, in milliseconds: 90000
// after 1 of 3 leaves 90000 * 2 = 180000, three minutes.
TEST(BatchRunTexts, RemainingTime)
{
    struct SCase
    {
        int k, j;
        double spent;
        const char* expected;
    };
    // Fractions of a second are cut: 61000 / 2 is 30.5 seconds, shown as 30. Zero seconds are left
    // out but the blank after "Minuten" stays. Less than one second left gives no text, nor does k
    // = 0, where there is no average to work from.
    const SCase cases[] = {
        { 1, 3, 90000.0, " - geschätze Restzeit: 3 Minuten " },
        { 2, 3, 61000.0, " - geschätze Restzeit: 30 Sekunden" },
        { 1, 2, 61000.0, " - geschätze Restzeit: 1 Minute 1 Sekunde" },
        { 1, 2, 121999.0, " - geschätze Restzeit: 2 Minuten 1 Sekunde" },
        { 1, 2, 999.0, "" },
        { 3, 3, 50000.0, "" },
        { 0, 3, 50000.0, "" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k << "/" << c.j << " " << c.spent);
        EXPECT_EQ(BatchRemainingTimeText(c.k, c.j, c.spent), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(BatchDoneText(1, 3, 90000.0), QString::fromUtf8("1/3 abgeschlossen - geschätze Restzeit: 3 Minuten "));
    EXPECT_EQ(BatchDoneText(3, 3, 90000.0), "3/3 abgeschlossen");
}

// Each mode has its own list and its own key in the ini file. The sizes are asserted first because
// the rows are then read by index.
TEST(BatchRunSaveFormats, ListsAndTheirMemory)
{
    ASSERT_EQ(BatchSaveFormats(false).size(), 10);
    ASSERT_EQ(BatchSaveFormats(true).size(), 4);
    EXPECT_STREQ(BatchSaveFormats(false)[1].extension, ".jpg");
    EXPECT_STREQ(BatchSaveFormats(false)[8].extension, ".tif32");
    EXPECT_STREQ(BatchSaveFormats(true)[0].extension, ".hdr");
    EXPECT_STREQ(BatchSaveFormats(true)[3].extension, ".pfm");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.path() + "/batchsaveformat.ini";
    // With no file yet the defaults apply: row 1, .jpg, for the first mode and row 0, .hdr, for
    // the other.
    EXPECT_EQ(BatchReadSaveFormatIndex(ini, false), 1);
    EXPECT_EQ(BatchReadSaveFormatIndex(ini, true), 0);

    struct SCase
    {
        const char* content;
        int pp, fusion;
    };
    // A stored index counts if it is a number inside its own list, otherwise the default returns.
    // 9 and 3 are the last rows; 4 fits the ten-row list but is one past the end of the four-row
    // list, so it becomes 0.
    const SCase cases[] = {
        { "saveformat_pp=99\nsaveformat_fusion=99\n", 1, 0 },
        { "saveformat_pp=-5\nsaveformat_fusion=-1\n", 1, 0 },
        { "saveformat_pp=abc\nsaveformat_fusion=\n", 1, 0 },
        { "saveformat_pp=9\nsaveformat_fusion=3\n", 9, 3 },
        { "saveformat_pp=4\nsaveformat_fusion=4\n", 4, 0 },
        { "\x01\x02garbage[[[\n=", 1, 0 },
    };
    int n = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.content);
        // One file per case: QSettings caches a file by its path and time stamp.
        const QString caseIni = dir.path() + QStringLiteral("/case%1.ini").arg(n++);
        QFile f(caseIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        // Puts the bytes on disk before QSettings opens the file by name.
        f.close();
        EXPECT_EQ(BatchReadSaveFormatIndex(caseIni, false), c.pp);
        EXPECT_EQ(BatchReadSaveFormatIndex(caseIni, true), c.fusion);
    }
    // Written under the mode's key only.
    QFile::remove(ini);
    BatchWriteSaveFormatIndex(ini, false, 4);
    EXPECT_EQ(BatchReadSaveFormatIndex(ini, false), 4);
    EXPECT_EQ(BatchReadSaveFormatIndex(ini, true), 0);
    BatchWriteSaveFormatIndex(ini, true, 2);
    BatchWriteSaveFormatIndex(ini, true, 7);   // no such row: ignored
    EXPECT_EQ(BatchReadSaveFormatIndex(ini, true), 2);
    // Read straight from the file, past the helper: the 4 sits under its own key and has survived
    // both writes for the other mode.
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("saveformat_pp").toInt(), 4);

    // A folder where the file should be: defaults, and writing leaves it alone.
    const QString folder = dir.path() + "/folder.ini";
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(BatchReadSaveFormatIndex(folder, false), 1);
    EXPECT_EQ(BatchReadSaveFormatIndex(folder, true), 0);
    BatchWriteSaveFormatIndex(folder, false, 3);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The area is what d leaves after 559 without the browser or 399 with it, and 50 per screen-size
// step. 1920 x 1080 has one step: 999 - 50 - 559 = 390. 1280 x 800 has none: 440.
TEST(BatchRunLayout, SeriesAreaHeight)
{
    struct SCase
    {
        int w, h, d;
        bool browser, minimal;
        int expected;
    };
    // Small results are raised to a floor: 600 - 50 - 559 is negative and gives 120, while 600 -
    // 50 - 399 = 151 gives 265 with the browser. The minimal flag yields 120 even where 390 would
    // fit. The last row loses two steps but not the extra 100.
    const SCase cases[] = {
        { 1920, 1080, 999, false, false, 390 },
        { 1920, 1080, 999, true, false, 550 },
        { 1920, 1080, 999, false, true, 120 },
        { 1920, 1080, 600, false, false, 120 },
        { 1920, 1080, 600, true, false, 265 },
        { 1280, 800, 999, false, false, 440 },
        // s1 = s2 = s3 = 1: 50 x 3 less, then 100 off the area
        { 3840, 2160, 2000, false, false, 2000 - 150 - 559 - 100 },
        { 3840, 2160, 2000, true, false, 2000 - 150 - 399 - 100 },
        { 2176, 1000, 999, false, false, 999 - 100 - 559 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " D=" << c.d << " browser=" << c.browser);
        EXPECT_EQ(BatchSeriesAreaHeight(c.w, c.h, c.d, c.browser, c.minimal), c.expected);
    }
}

} // namespace
