/*
 * Checks the rules by which a batch picks its pictures: size codes, matching threshold, redraw
 * steps, file types and the listing of a folder. The rule functions are called with plain values,
 * mostly at the edges of their ranges. The listing tests build real files, links and a pipe in a
 * temporary folder that is removed with its QTemporaryDir object.
 */
#include "gui/windows/hdr_batch_filters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates a small file, closed when f goes out of scope. A failing ASSERT here leaves just this
// helper, not the calling test, which then goes on without the file.
void TouchBatchFilterFile(const QString& path, const QByteArray& content = QByteArray("x"))
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

TEST(BatchSizeFilter, CodesByTable)
{
    struct SCase
    {
        int w, h, code;
        bool passes;
    };
    // In this table codes starting with 1 and 4 give the opposite of those starting with 2 and 5
    // with the same last digit, as long as both sides reach 500 px. Limits are inclusive: 1000 x
    // 2000 passes code 34 at exactly twice the width, 1999 does not; 10000 x 10000 passes code 26,
    // one row less fails it and passes 16. The size in inches counts 300 px each: 2000 / 300 =
    // 6.67.
    const SCase cases[] = {
        // under 500 px on a side: every code fails
        { 400, 800, 1, false },    { 400, 800, 11, false },   { 400, 800, 33, false },  { 400, 800, 34, false },
        { 400, 800, 41, false },
        { 2000, 1000, 32, true },  { 2000, 1000, 33, false }, { 2000, 1000, 31, true },
        { 1000, 1000, 21, true },  { 1000, 1000, 11, false },
        { 5000, 1000, 22, true },  { 5000, 1000, 12, false },
        { 1200, 900, 51, true },   { 1200, 900, 41, false },
        // 3000 x 2000: short side 6.67 in, about 16.9 cm
        { 3000, 2000, 52, true },  { 3000, 2000, 42, false }, { 3000, 2000, 53, false }, { 3000, 2000, 43, true },
        { 1000, 2000, 34, true },  { 1000, 1999, 34, false }, { 1000, 2000, 33, true },
        { 10000, 10000, 26, true }, { 10000, 9999, 26, false }, { 10000, 9999, 16, true },
        // unknown codes reject
        { 1000, 1000, 0, false },  { 1000, 1000, 35, false }, { 1000, 1000, 60, false },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(BatchSizeFilterPasses(c.code, c.w, c.h), c.passes) << c.w << " x " << c.h << " code " << c.code;
}

TEST(BatchMatchThresholdRule, LuminanceAndBitmapSize)
{
    // The start value of -1 is no possible result below, so a call that returns true without
    // writing t is noticed.
    float t = -1.0f;
    ASSERT_TRUE(BatchMatchThreshold(0.5f, 4, &t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    ASSERT_TRUE(BatchMatchThreshold(0.5f, 6, &t));
    EXPECT_FLOAT_EQ(t, 0.4f);
    // Outside 0.2 to 0.8 the distance to that range is taken off 0.5: 0.9 - 0.8 = 0.1 leaves 0.4.
    // The subtraction rounds in float, hence the comparison with a tolerance.
    ASSERT_TRUE(BatchMatchThreshold(0.9f, 4, &t));
    EXPECT_NEAR(t, 0.4f, 1e-6f);   // 0.1 above 0.8
    ASSERT_TRUE(BatchMatchThreshold(0.1f, 2, &t));
    EXPECT_NEAR(t, 0.4f, 1e-6f);   // 0.1 below 0.2
    // The accepted range includes 0.01 and excludes 0.95, so 0.0099 and 0.95 fail while 0.949
    // passes.
    ASSERT_TRUE(BatchMatchThreshold(0.01f, 4, &t));
    EXPECT_FALSE(BatchMatchThreshold(0.0099f, 4, &t));
    EXPECT_FALSE(BatchMatchThreshold(0.95f, 4, &t));
    EXPECT_TRUE(BatchMatchThreshold(0.949f, 4, &t));
    // Comparisons with NaN are false, so a range check written as two rejections would let it
    // through; it has to be refused.
    EXPECT_FALSE(BatchMatchThreshold(std::numeric_limits<float>::quiet_NaN(), 4, &t));
}

TEST(BatchThumbnailStepRule, RedrawCounts)
{
    QList<int> redraws;
    // The step is asked anew for each count, and a redraw falls where it divides the count. As the
    // step changes on the way, the gaps do not follow one fixed number.
    for (int n = 1; n <= 100; ++n)
        if (n % BatchThumbnailStep(n) == 0)
            redraws.append(n);
    EXPECT_EQ(redraws, QList<int>({ 1, 2, 4, 8, 10, 15, 21, 28, 30, 40, 60, 75, 80, 100 }));
    // The step serves as a divisor, so it must not be 0 even when nothing has been counted.
    EXPECT_EQ(BatchThumbnailStep(0), 1);
    EXPECT_EQ(BatchThumbnailStep(499), 75);
    EXPECT_EQ(BatchThumbnailStep(500), 100);
}

TEST(BatchFileRules, TypeAndTextFilter)
{
    const QStringList jpeg = BatchExtensionsForGroups(eBATCH_EXT_JPEG);
    EXPECT_TRUE(BatchFileMatches(QStringLiteral("/p/IMG_1.JPG"), jpeg, QString()));
    // Capitals do not matter, neither in the ending nor in the filter text, and an empty filter
    // lets all names through.
    EXPECT_TRUE(BatchFileMatches(QStringLiteral("/p/IMG_1.JPG"), jpeg, QStringLiteral("img")));
    // the filter looks at the file name only
    EXPECT_FALSE(BatchFileMatches(QStringLiteral("/img/a_1.jpg"), jpeg, QStringLiteral("img")));
    EXPECT_FALSE(BatchFileMatches(QStringLiteral("/p/a.tif"), jpeg, QString()));
    EXPECT_TRUE(BatchFileMatches(QStringLiteral("/p/a.tif"), BatchExtensionsForGroups(eBATCH_EXT_ALL), QString()));
    // the sixth group comes only with every group
    EXPECT_FALSE(BatchFileMatches(QStringLiteral("/p/a.bmp"), BatchExtensionsForGroups(31), QString()));
    // 31 sets the five lower bits, 63 all six; the BMP file is accepted with the sixth bit added.
    EXPECT_TRUE(BatchFileMatches(QStringLiteral("/p/a.bmp"), BatchExtensionsForGroups(63), QString()));
    EXPECT_TRUE(BatchFileMatches(QStringLiteral("/p/a.NEF"), BatchExtensionsForGroups(eBATCH_EXT_RAW), QString()));

    QStringList names = { QStringLiteral("a.jpg"), QStringLiteral("B.jpg"), QStringLiteral("c.jpg") };
    // Sorts in descending order and ignores case: c, B, a. A comparison by character code would
    // put B last.
    std::sort(names.begin(), names.end(), batchFileNameLessThan);
    EXPECT_EQ(names, QStringList({ QStringLiteral("c.jpg"), QStringLiteral("B.jpg"), QStringLiteral("a.jpg") }));
}

TEST(BatchFolderListing, HostileEntriesAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    TouchBatchFilterFile(root + QStringLiteral("/good.jpg"));
    // A folder whose name ends like a picture passes a check by name, so the listing must look at
    // the kind of entry too.
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("folder.jpg")));
    TouchBatchFilterFile(root + QStringLiteral("/folder.jpg/inner.jpg"));
    // Opening a named pipe for reading blocks until someone writes to it, so a listing that took
    // it for a picture could hang its reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(root).constData(),
                        QFile::encodeName(root + QStringLiteral("/loop.jpg")).constData()), 0);
    ASSERT_EQ(::symlink("missing.jpg", QFile::encodeName(root + QStringLiteral("/dangling.jpg")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(root + QStringLiteral("/good.jpg")).constData(),
                        QFile::encodeName(root + QStringLiteral("/alias.jpg")).constData()), 0);
    const QStringList all = BatchExtensionsForGroups(eBATCH_EXT_ALL);

    const SBatchListing flat = BatchListFolder(root, false, all, QString());
    // A link to a regular file counts as a file. The order is the descending one of the names,
    // good before alias.
    EXPECT_EQ(flat.files, QStringList({ root + QStringLiteral("/good.jpg"), root + QStringLiteral("/alias.jpg") }));
    EXPECT_EQ(flat.skippedSpecial, 2);   // pipe and dangling link
    EXPECT_FALSE(flat.truncated);

    // Recursive: the sub-folder is walked, the link back to the root is not.
    const SBatchListing deep = BatchListFolder(root, true, all, QString());
    // good.jpg, alias.jpg and inner.jpg. Following loop.jpg would list the root's files again
    // below it and raise the number.
    EXPECT_EQ(deep.files.size(), 3) << deep.files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(deep.files.contains(root + QStringLiteral("/folder.jpg/inner.jpg")));
}

TEST(BatchFolderListing, CapsEndTheListingWithNote)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 30; ++i)
        TouchBatchFilterFile(dir.path() + QStringLiteral("/f%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    const QStringList all = BatchExtensionsForGroups(eBATCH_EXT_ALL);
    // The last two arguments are caps, first on entries looked at, then on files accepted. Here
    // the second ends the listing at 10 of 30, and the files found so far are kept.
    const SBatchListing byCandidates = BatchListFolder(dir.path(), false, all, QString(), 1000, 10);
    EXPECT_TRUE(byCandidates.truncated);
    EXPECT_EQ(byCandidates.files.size(), 10);
    const SBatchListing byEntries = BatchListFolder(dir.path(), true, all, QString(), 5, 1000);
    EXPECT_TRUE(byEntries.truncated);
    // All entries in the folder are matching files, so a cap of 5 entries yields exactly 5 files.
    EXPECT_EQ(byEntries.files.size(), 5);
    const SBatchListing whole = BatchListFolder(dir.path(), false, all, QString());
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(whole.files.size(), 30);
}

} // namespace
