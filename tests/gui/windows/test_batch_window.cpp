/*
 * Writes small photographs and malformed files into a temporary folder, points a batch window at
 * it and checks which files are started, how they are grouped into rows and what the window shows
 * afterwards. The fixture gives each search test its own folder and window, and its helpers set a
 * path, then pump the event loop until the search reports its end. Screen settings are global and
 * are initialised before a window is built, because the widget sizes follow from them. The last
 * two tests need no folder: they build windows directly and check sizes, list contents and start
 * state.
 */
#include "gui/windows/batch_windows.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/hdr_batch_series_row.h"
#include "tests/support/sanitizer_scale.h"

#include <FreeImage.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Scene kinds of the written photographs.
enum class EBatchScene
{
    RampRight,   // brightens to the right
    RampLeft,    // brightens to the left
    Black
};

// Writes a w x h 8-bit photograph through FreeImage, in the format of the
// path's extension; gain scales the brightness (an exposure series).
void WriteBatchPhoto(const QString& path, int w, int h, EBatchScene scene, float gain = 1.0f)
{
    // The bitmap has 24 bits per pixel, so each pixel takes three bytes in a scan line. FreeImage
    // counts scan lines from the bottom, which does not matter here because the ramps run only
    // along x.
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    ASSERT_NE(b, nullptr);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            float v = 0.0f;
            // The ramp spans about 30 to 220 before the gain, and RampLeft is its mirror image.
            // Black matches neither branch and keeps v at 0.
            if (scene == EBatchScene::RampRight)
                v = 30.0f + 190.0f * float(x) / float(w);
            else if (scene == EBatchScene::RampLeft)
                v = 220.0f - 190.0f * float(x) / float(w);
            // The small pattern adds 0 to 4, so even a Black picture is not perfectly uniform. The
            // clamp is needed for gains above 1: at gain 1.4 the bright end reaches about 220 *
            // 1.4 = 308 and is held at 255 before the cast to a byte.
            const BYTE c = BYTE(std::clamp(v * gain + float((x * 7 + y * 3) % 5), 0.0f, 255.0f));
            row[x * 3 + FI_RGBA_RED] = c;
            row[x * 3 + FI_RGBA_GREEN] = c;
            row[x * 3 + FI_RGBA_BLUE] = c;
        }
    }
    // Only a name ending in .tif, in either case, is written as TIFF. Any other name gets JPEG
    // data, whatever its extension says.
    const bool tiff = path.endsWith(QLatin1String(".tif"), Qt::CaseInsensitive);
    const BOOL ok = FreeImage_Save(tiff ? FIF_TIFF : FIF_JPEG, b, QFile::encodeName(path).constData(),
                                   tiff ? TIFF_NONE : JPEG_QUALITYGOOD);
    // The bitmap is released before the result is checked, because a failing ASSERT returns at
    // once and would leak it.
    FreeImage_Unload(b);
    // A fatal check in a helper leaves only the helper. The calling test carries on and meets the
    // absent file later.
    ASSERT_TRUE(ok) << path.toStdString();
}

// An empty byte array still creates the file, with length zero. The QFile destructor flushes and
// closes it, so the bytes are on disk when the function returns.
void WriteBatchBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A little-endian TIFF whose header declares width x height RGB pixels
// while the file holds only a few bytes of them.
QByteArray BatchLyingTiff(quint32 width, quint32 height)
{
    // The length is passed explicitly because the signature ends in a zero byte, which would
    // otherwise be taken as the end of the string.
    QByteArray t("II*\0", 4);
    auto u16 = [&](quint16 v) { t.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            t.append(char((v >> (8 * i)) & 0xff));
    };
    // The directory starts at offset 8, directly behind the signature and this offset field.
    u32(8);
    // This count must match the number of entry calls below, since it is written to the file and
    // also used to compute the pixel data offset.
    const quint16 entries = 9;
    u16(entries);
    // The value field is four bytes wide even for 16-bit types. In little-endian order a small
    // number written as 32 bits has its two significant bytes first, so one writer serves both
    // types. TIFF wants the tags in ascending order, which the calls keep.
    auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    // Header, entry count, nine entries of 12 bytes and the closing offset give 8 + 2 + 108 + 4 =
    // 122, the position where the filler bytes begin.
    const quint32 data = 8 + 2 + entries * 12 + 4;
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, data);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, height);
    // The product is computed in 32 bits and wraps. For 100000 x 100000 the true size of
    // 30000000000 is stored as 4230196224, still vastly more than the 64 bytes that follow.
    entry(279, 4, 1, width * 3u * height);
    // A next-directory offset of 0 ends the chain, so the file has a single image.
    u32(0);
    t.append(QByteArray(64, '\x55'));
    return t;
}

// Fixture for the search tests. It reaches into the window's widgets and calls its slots directly,
// so a test decides when a change takes effect and does not have to wait for typing pauses.
class BatchWindowSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings come first because the window's constructor sizes its widgets by the screen
        // given here.
        MP_InitSettings(2, 1920, 1080);
        ASSERT_TRUE(m_Dir.isValid());
        m_pWindow = std::make_unique<HDRBatchWindow>(nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the global below is reset and before m_Dir removes the folder it
        // was searching.
        m_pWindow.reset();
        // This global outlives the window and would carry a value left by one test into the next.
        g_iBatchMatchMode = 0;
    }

    QString Path(const QString& name) const { return m_Dir.path() + QLatin1Char('/') + name; }

    // Looks the mode up by its item data, not by its position, because the two differ further down
    // the list: position 36 holds 100. An unknown value gives index -1 and stops here, leaving the
    // old mode selected.
    void SelectMatchMode(int value)
    {
        GUI::CComboBox* box = m_pWindow->m_pMatchModeComboBox;
        const int index = box->findData(value);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
    }

    // Points the window at the folder and waits until the search is done.
    bool SearchFolder(const QString& folder, int timeoutMs = 30000)
    {
        m_pWindow->m_pSourcePathLineEdit->setText(folder);
        // Setting the text alone only starts the typing pause. This call applies the path at once,
        // so the wait below finds a search already running.
        m_pWindow->applyPendingPathChange();
        return WaitForSearch(timeoutMs);
    }
    bool WaitForSearch(int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        // The limit is stretched for sanitizer builds, where decoding runs much slower.
        timeoutMs *= TestSupport::kSanitizerSlowdown;   // a hang guard
        // Results of the load threads arrive as queued signals, so the event loop has to run on
        // this thread. A plain sleep here would wait out the whole limit.
        while (m_pWindow->isSearchRunning() && clock.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The state is read again instead of the clock, so a search that ends just at the limit
        // still counts as finished.
        return !m_pWindow->isSearchRunning();
    }
    // Returns the names sorted, so comparisons do not depend on the order of the exposures inside
    // a row. A row without a widget or a series gives an empty list.
    QStringList RowFileNames(int row) const
    {
        QStringList names;
        HDRBatchExposureWidget* r = m_pWindow->seriesRow(row);
        if (r && r->series())
            for (CExposure* e : r->series()->m_vExposures)
                names.append(e->GetFileName());
        names.sort();
        return names;
    }

    // Declared before the window so that it is destroyed after it.
    QTemporaryDir m_Dir;
    std::unique_ptr<HDRBatchWindow> m_pWindow;
};

TEST_F(BatchWindowSearch, FilesStartInDescendingNameOrder)
{
    // The names tell the possible orderings apart. Ignoring case and comparing character by
    // character, the descending order is IMG9, img10, b, as '9' sorts above '1'. A case-sensitive
    // order would put img10 first and IMG9 last, and a numeric one would put img10 before IMG9.
    WriteBatchPhoto(Path(QStringLiteral("IMG9.jpg")), 520, 500, EBatchScene::RampRight);
    WriteBatchPhoto(Path(QStringLiteral("img10.jpg")), 520, 500, EBatchScene::RampRight);
    WriteBatchPhoto(Path(QStringLiteral("b.tif")), 520, 500, EBatchScene::RampRight);
    SelectMatchMode(1);
    ASSERT_TRUE(SearchFolder(m_Dir.path()));
    EXPECT_EQ(m_pWindow->startedFiles(), QStringList({ Path(QStringLiteral("IMG9.jpg")),
                                                       Path(QStringLiteral("img10.jpg")),
                                                       Path(QStringLiteral("b.tif")) }));
    // single images: one row each, every row connected
    ASSERT_EQ(m_pWindow->seriesRowCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_pWindow->seriesRow(i)->isConnected());
    EXPECT_EQ(m_pWindow->m_pSeriesGroupBox->title(), m_pWindow->m_strSeriesTitle + QStringLiteral(": 3"));
    EXPECT_EQ(m_pWindow->liveLoadThreads(), 0);
}

TEST_F(BatchWindowSearch, TypeAndTextFilters)
{
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir(QStringLiteral("imgfolder")));
    WriteBatchPhoto(Path(QStringLiteral("IMG_1.JPG")), 520, 500, EBatchScene::RampRight);
    // Only the folder part of this path contains the filter text. Once recursion is on, the file
    // shows whether the filter looks at the file name or at the whole path.
    WriteBatchPhoto(Path(QStringLiteral("imgfolder/other.jpg")), 520, 500, EBatchScene::RampRight);
    WriteBatchPhoto(Path(QStringLiteral("shot.tif")), 520, 500, EBatchScene::RampRight);
    SelectMatchMode(1);
    // "Jpeg" and the text filter img: the upper-case name passes
    m_pWindow->m_pExtensionComboBox->setCurrentIndex(m_pWindow->m_pExtensionComboBox->findData(1));
    m_pWindow->m_pFilterTextLineEdit->setText(QStringLiteral("img"));
    m_pWindow->filterTextChanged();
    ASSERT_TRUE(SearchFolder(m_Dir.path()));
    EXPECT_EQ(m_pWindow->startedFiles(), QStringList(Path(QStringLiteral("IMG_1.JPG"))));
    // recursive: the file inside the folder whose name matches stays out
    m_pWindow->m_pRecursiveCheckBox->setChecked(true);
    // setChecked does not emit clicked, so the slot is called by hand to start the recursive
    // search.
    m_pWindow->recursiveClicked();
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(m_pWindow->startedFiles(), QStringList(Path(QStringLiteral("IMG_1.JPG"))));
    // the same filter text again starts nothing new
    const int generation = m_pWindow->searchGeneration();
    // The generation number counts started searches. An unchanged number proves that the slot
    // compares the text with the one already applied.
    m_pWindow->filterTextChanged();
    EXPECT_EQ(m_pWindow->searchGeneration(), generation);
}

TEST_F(BatchWindowSearch, EmptyAndInvalidFolders)
{
    ASSERT_TRUE(SearchFolder(m_Dir.path()));
    EXPECT_EQ(m_pWindow->statusText(), QStringLiteral("Der Quellordner enthält keine Bilddateien."));
    EXPECT_EQ(m_pWindow->liveLoadThreads(), 0);
    EXPECT_TRUE(m_pWindow->startedFiles().isEmpty());
    EXPECT_FALSE(m_pWindow->m_pProgressBar->isEnabled());

    m_pWindow->m_pSourcePathLineEdit->setText(QStringLiteral("relative/folder"));
    m_pWindow->applyPendingPathChange();
    // No events are processed after the call, so the relative path has to be refused inside
    // applyPendingPathChange itself.
    EXPECT_EQ(m_pWindow->statusText(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));
}

TEST_F(BatchWindowSearch, TypingWaitsForThePause)
{
    WriteBatchPhoto(Path(QStringLiteral("a.jpg")), 520, 500, EBatchScene::RampRight);
    // The number is taken before typing, so each search that starts later shows up as a
    // difference.
    const int generation = m_pWindow->searchGeneration();
    // every prefix of the path arrives as a change; none searches at once
    const QString full = m_Dir.path();
    for (int i = 1; i <= full.size(); ++i)
        m_pWindow->m_pSourcePathLineEdit->setText(full.left(i));
    // The loop above never entered the event loop, so this catches a search started directly by a
    // text change. Some prefixes, such as the root folder, do exist and could have been searched.
    EXPECT_EQ(m_pWindow->searchGeneration(), generation);
    // after the pause exactly one search runs, for the whole path
    QElapsedTimer clock;
    clock.start();
    // Waits for the number to move, not for the search to end, because isSearchRunning is still
    // false during the pause.
    while (m_pWindow->searchGeneration() == generation && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_pWindow->searchGeneration(), generation + 1);
    ASSERT_TRUE(WaitForSearch());
    // The one row comes from a.jpg, which shows that the complete path was searched and not a
    // prefix of it.
    EXPECT_EQ(m_pWindow->seriesRowCount(), 1);
}

TEST_F(BatchWindowSearch, FixedGroupingFillsRowsInListOrder)
{
    for (int i = 1; i <= 8; ++i)
        WriteBatchPhoto(Path(QStringLiteral("%1.jpg").arg(i)), 520, 500, EBatchScene::RampRight, 0.6f + 0.1f * i);
    // This picture is 560 wide against 520 for the others. Files start in descending order, so it
    // comes first and must not share a row with 8.jpg. Were it the same size, the rows would be
    // 9-6, 5-2 and 1.
    WriteBatchPhoto(Path(QStringLiteral("9.jpg")), 560, 500, EBatchScene::RampRight);
    SelectMatchMode(4);
    ASSERT_TRUE(SearchFolder(m_Dir.path()));
    ASSERT_EQ(m_pWindow->seriesRowCount(), 3);
    // rows stack bottom to top: the last created one, holding 1-4, is on top
    EXPECT_EQ(RowFileNames(0), QStringList(QStringLiteral("9.jpg")));
    EXPECT_EQ(RowFileNames(1), QStringList({ QStringLiteral("5.jpg"), QStringLiteral("6.jpg"),
                                             QStringLiteral("7.jpg"), QStringLiteral("8.jpg") }));
    EXPECT_EQ(RowFileNames(2), QStringList({ QStringLiteral("1.jpg"), QStringLiteral("2.jpg"),
                                             QStringLiteral("3.jpg"), QStringLiteral("4.jpg") }));
    EXPECT_EQ(m_pWindow->m_pSeriesLayout->direction(), QBoxLayout::BottomToTop);
    EXPECT_EQ(m_pWindow->m_pSeriesLayout->indexOf(m_pWindow->seriesRow(2)), 2);
    // Compares real positions in the container: a smaller y is higher up, so the last row must lie
    // above the first.
    EXPECT_LT(m_pWindow->seriesRow(2)->mapTo(m_pWindow->m_pSeriesContainer, QPoint()).y(),
              m_pWindow->seriesRow(0)->mapTo(m_pWindow->m_pSeriesContainer, QPoint()).y());
}

TEST_F(BatchWindowSearch, AutomaticGroupingBySceneAndType)
{
    // an exposure series of one scene, the mirrored scene, the same scene as
    // TIFF, and a black frame that is left out
    for (int i = 0; i < 3; ++i)
        WriteBatchPhoto(Path(QStringLiteral("a%1.jpg").arg(i)), 600, 500, EBatchScene::RampRight, 0.7f + 0.2f * i);
    for (int i = 0; i < 2; ++i)
        WriteBatchPhoto(Path(QStringLiteral("b%1.jpg").arg(i)), 600, 500, EBatchScene::RampLeft, 0.8f + 0.2f * i);
    WriteBatchPhoto(Path(QStringLiteral("c.tif")), 600, 500, EBatchScene::RampRight);
    WriteBatchPhoto(Path(QStringLiteral("dark.jpg")), 600, 500, EBatchScene::Black);
    // The test depends on mode 0 being the start value and selects nothing itself, so a mode left
    // over from another test would stop it here.
    ASSERT_EQ(m_pWindow->m_pMatchModeComboBox->currentData().toInt(), 0);
    ASSERT_TRUE(SearchFolder(m_Dir.path()));
    QList<QStringList> rows;
    for (int i = 0; i < m_pWindow->seriesRowCount(); ++i)
        rows.append(RowFileNames(i));
    // The order of the rows is not the subject here, so they are sorted before comparing. The
    // black frame must be absent from the result, and c.tif must stay apart from the JPEGs of the
    // same scene.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, QList<QStringList>({
                        { QStringLiteral("a0.jpg"), QStringLiteral("a1.jpg"), QStringLiteral("a2.jpg") },
                        { QStringLiteral("b0.jpg"), QStringLiteral("b1.jpg") },
                        { QStringLiteral("c.tif") },
                    }));
}

TEST_F(BatchWindowSearch, StopKeepsFoundRowsAndDropsLateLoads)
{
    for (int i = 0; i < 24; ++i)
        WriteBatchPhoto(Path(QStringLiteral("s%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 640, 520,
                        EBatchScene::RampRight, 0.5f + 0.02f * i);
    SelectMatchMode(1);
    m_pWindow->m_pSourcePathLineEdit->setText(m_Dir.path());
    m_pWindow->applyPendingPathChange();
    // If the search were already over, the rest of the test would prove nothing about stopping.
    ASSERT_TRUE(m_pWindow->isSearchRunning());
    // let a few loads land, then stop
    QElapsedTimer clock;
    clock.start();
    // Ends at two rows, at the end of the search or after 20 seconds. The short 5 ms slices keep
    // the stop close to the arrival of the second row.
    while (m_pWindow->seriesRowCount() < 2 && m_pWindow->isSearchRunning() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    m_pWindow->stopClicked();
    // Read straight after the stop, with no events processed in between, so the checks below
    // require stopClicked to finish its cleanup before it returns.
    const int rows = m_pWindow->seriesRowCount();
    EXPECT_FALSE(m_pWindow->isSearchRunning());
    EXPECT_EQ(m_pWindow->liveLoadThreads(), 0);
    // every thread waited for and deleted (with any bitmap it held)
    EXPECT_EQ(HDRBatchLoadThread::liveCount(), 0);
    EXPECT_FALSE(m_pWindow->m_pProgressBar->isEnabled());
    // finished signals still queued when the threads went must change nothing
    clock.restart();
    // Runs the event loop for 300 ms to deliver whatever was still queued.
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_pWindow->seriesRowCount(), rows);
    // Fewer than 24 rows shows that the stop cut the search short. With all files loaded, the
    // comparison above would hold trivially.
    EXPECT_LT(rows, 24);
    for (int i = 0; i < rows; ++i)
        EXPECT_TRUE(m_pWindow->seriesRow(i)->isConnected()) << i;
}

TEST_F(BatchWindowSearch, NewFolderReplacesTheRows)
{
    WriteBatchPhoto(Path(QStringLiteral("a.jpg")), 520, 500, EBatchScene::RampRight);
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    WriteBatchPhoto(other.path() + QStringLiteral("/x.jpg"), 520, 500, EBatchScene::RampLeft);
    WriteBatchPhoto(other.path() + QStringLiteral("/y.jpg"), 560, 500, EBatchScene::RampLeft);
    ASSERT_TRUE(SearchFolder(m_Dir.path()));
    ASSERT_EQ(m_pWindow->seriesRowCount(), 1);
    ASSERT_TRUE(SearchFolder(other.path()));
    // Two rows and not three: the row of the first folder is gone. The two new pictures differ in
    // width, 520 against 560, and so do not join into one series.
    ASSERT_EQ(m_pWindow->seriesRowCount(), 2);
    // The lists are joined in row order, so this also checks that y.jpg, started first, owns row
    // 0.
    EXPECT_EQ(RowFileNames(0) + RowFileNames(1), QStringList({ QStringLiteral("y.jpg"), QStringLiteral("x.jpg") }));
}

struct SHostileEntry
{
    const char* name;
    // Creates the entry at the given full path. The callables capture locals of the test by
    // reference and must not outlive it.
    std::function<void(const QString& path)> make;
};

TEST_F(BatchWindowSearch, HostileFolderIsSkippedWithoutHang)
{
    QByteArray jpeg;
    {
        const QString good = Path(QStringLiteral("zz_source.jpg"));
        WriteBatchPhoto(good, 640, 520, EBatchScene::RampRight);
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        jpeg = f.readAll();
        f.close();
        // The source photograph served only to supply valid JPEG bytes. Left in the folder, it
        // would add a row of its own.
        ASSERT_TRUE(QFile::remove(good));
    }
    const SHostileEntry entries[] = {
        { "truncated.jpg", [&](const QString& p) { WriteBatchBytes(p, jpeg.left(jpeg.size() / 3)); } },
        { "huge.tif", [&](const QString& p) { WriteBatchBytes(p, BatchLyingTiff(100000, 100000)); } },
        { "empty.jpg", [&](const QString& p) { WriteBatchBytes(p, QByteArray()); } },
        { "folder.jpg", [&](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); } },
        { "loop.jpg",
          [&](const QString& p) {
              // The link leads back to the searched folder, so a recursive search that followed it
              // would descend into the same files again and again.
              ASSERT_EQ(::symlink(QFile::encodeName(m_Dir.path()).constData(), QFile::encodeName(p).constData()), 0);
          } },
        { "pipe.jpg", [&](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); } },
        { "locked.jpg",
          [&](const QString& p) {
              // The content is a valid picture, so only the permission bits can keep it from
              // loading. Root is not held back by them, hence the different row count below.
              WriteBatchBytes(p, jpeg);
              ::chmod(QFile::encodeName(p).constData(), 0);
          } },
        { "noise.jpg", [&](const QString& p) { WriteBatchBytes(p, QByteArray(4096, '\x7f')); } },
    };
    for (const SHostileEntry& e : entries)
        e.make(Path(QString::fromLatin1(e.name)));
    WriteBatchPhoto(Path(QStringLiteral("good.jpg")), 640, 520, EBatchScene::RampRight);
    SelectMatchMode(1);
    // Recursion brings the directory named like a picture and the link back to the folder into
    // play.
    m_pWindow->m_pRecursiveCheckBox->setChecked(true);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(SearchFolder(m_Dir.path(), 20000));
    EXPECT_LT(clock.elapsed(), 20000);
    // the good file, and the unreadable copy when the tests run as root
    const int expected = ::geteuid() == 0 ? 2 : 1;
    EXPECT_EQ(m_pWindow->seriesRowCount(), expected);
    for (int i = 0; i < m_pWindow->seriesRowCount(); ++i) {
        const QStringList names = RowFileNames(i);
        EXPECT_TRUE(names == QStringList(QStringLiteral("good.jpg")) ||
                    names == QStringList(QStringLiteral("locked.jpg")))
            << names.join(QLatin1Char(',')).toStdString();
    }
    // Opening a pipe for reading blocks until a writer appears, so it has to be sorted out before
    // any load thread gets it.
    EXPECT_FALSE(m_pWindow->startedFiles().contains(Path(QStringLiteral("pipe.jpg"))));
    EXPECT_EQ(m_pWindow->liveLoadThreads(), 0);
}

TEST_F(BatchWindowSearch, TenThousandFilesFinish)
{
    for (int i = 0; i < 10000; ++i)
        WriteBatchBytes(Path(QStringLiteral("junk%1.jpg").arg(i, 5, 10, QLatin1Char('0'))), QByteArray("JFIF"));
    WriteBatchPhoto(Path(QStringLiteral("real.jpg")), 520, 500, EBatchScene::RampRight);
    SelectMatchMode(1);
    // In descending order real.jpg comes before the junk files, so its row must survive the 10000
    // failed loads that follow.
    ASSERT_TRUE(SearchFolder(m_Dir.path(), 120000));
    // Files that fail to decode count as started too: 10000 junk files plus the real one.
    EXPECT_EQ(m_pWindow->startedFiles().size(), 10001);
    EXPECT_EQ(m_pWindow->seriesRowCount(), 1);
    // never more threads alive than the decode window
    EXPECT_EQ(m_pWindow->liveLoadThreads(), 0);
}

// ---- layout ---------------------------------------------------------------------------------

TEST(BatchWindowLayoutSizes, LargeScreenFromItsBorder)
{
    struct SScreen
    {
        int w, h;
        bool large;
    };
    // Either dimension alone makes a screen large: 3264 in width or 1836 in height. The last case
    // is one pixel short in both.
    const SScreen screens[] = { { 3264, 1000, true }, { 1000, 1836, true }, { 3263, 1835, false } };
    for (const SScreen& s : screens) {
        MP_InitSettings(2, s.w, s.h);
        HDRBatchWindow window(nullptr, nullptr, nullptr);
        const int h = s.large ? 32 : 24;
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        EXPECT_EQ(window.m_pSourcePathLineEdit->size(), QSize(200, h));
        EXPECT_EQ(window.m_pTargetPathLineEdit->size(), QSize(200, h));
        EXPECT_EQ(window.m_pSourcePathButton->size(), QSize(64, h));
        EXPECT_EQ(window.m_pPrepareButton->size(), QSize(64, h));
        EXPECT_EQ(window.m_pExtensionComboBox->size(), QSize(200, h));
        EXPECT_EQ(window.m_pSizeComboBox->size(), QSize(320, h));
        EXPECT_EQ(window.m_pProgressBar->maximumHeight(), h);
        EXPECT_EQ(window.m_pAllActiveButton->size(), s.large ? QSize(250, 26) : QSize(200, 18));
        EXPECT_EQ(window.m_pLoadSelectedButton->size(), s.large ? QSize(300, 32) : QSize(250, 24));
        EXPECT_EQ(window.m_pCancelButton->size(), s.large ? QSize(116, 42) : QSize(76, 34));
        EXPECT_EQ(window.m_pDefaultButton->size(), s.large ? QSize(42, 42) : QSize(34, 34));
        if (s.large)
            EXPECT_EQ(window.m_pOperatorComboBox->maximumHeight(), 32);
        else
            EXPECT_NE(window.m_pOperatorComboBox->maximumHeight(), 32);
    }
    // The settings are global, so the usual size is put back for whatever runs next.
    MP_InitSettings(2, 1920, 1080);
}

TEST(BatchWindowLayoutSizes, StateAfterConstruction)
{
    MP_InitSettings(2, 1920, 1080);
    // The dock is declared before the window that receives its pointer and therefore outlives it.
    HDROperatorDockWidget dock(QStringLiteral("Fusion"));
    HDRBatchWindow window(nullptr, &dock, nullptr);
    // "Algorithmus:" holds the dock's list without its entry 0
    const QComboBox* presets = dock.m_pHDRPresetComboBox;
    // More than one entry is required, since otherwise the loop below would compare nothing and
    // still pass.
    ASSERT_GT(presets->count(), 1);
    ASSERT_EQ(window.m_pOperatorComboBox->count(), presets->count() - 1);
    for (int i = 1; i < presets->count(); ++i)
        EXPECT_EQ(window.m_pOperatorComboBox->itemText(i - 1), presets->itemText(i));

    EXPECT_EQ(window.seriesRowCount(), 0);
    EXPECT_EQ(window.liveLoadThreads(), 0);
    EXPECT_EQ(window.m_iPreviewRow1, -1);
    EXPECT_EQ(window.m_iPreviewRow2, -1);
    // isHidden tells whether a widget was hidden explicitly. The window is never shown here, so
    // isVisible would be false for every child and prove nothing.
    EXPECT_TRUE(window.m_pPanoramaModeCheckBox->isHidden());
    EXPECT_TRUE(window.m_pMatchModeComboBox->isHidden());
    EXPECT_TRUE(window.m_pSubfolderCheckBox->isChecked());
    EXPECT_FALSE(window.m_pDeleteOriginalsCheckBox->isChecked());
    EXPECT_TRUE(window.m_pCloseBrowserButton->isHidden());
    EXPECT_EQ(window.m_pFilterTextLineEdit->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(window.m_pSeriesScrollArea->height(), 405);
    EXPECT_EQ(window.m_pSeriesScrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // the lists and their data
    EXPECT_EQ(window.m_pMatchModeComboBox->count(), 37);
    EXPECT_EQ(window.m_pMatchModeComboBox->itemData(24).toInt(), 24);
    // Position and data part ways towards the end of the list, so code has to read the item data
    // and not the index. The size list does the same at position 40 with 59.
    EXPECT_EQ(window.m_pMatchModeComboBox->itemData(36).toInt(), 100);
    EXPECT_EQ(window.m_pSizeComboBox->count(), 41);
    EXPECT_EQ(window.m_pSizeComboBox->itemData(40).toInt(), 59);
    EXPECT_EQ(window.m_pExtensionComboBox->itemData(0).toInt(), 63);
    // The popup is a global that exists once a window has been built. The fatal check protects the
    // two dereferences below.
    ASSERT_NE(g_pBatchHoverPopup, nullptr);
    EXPECT_TRUE(g_pBatchHoverPopup->windowFlags().testFlag(Qt::ToolTip));
    EXPECT_TRUE(g_pBatchHoverPopup->isHidden());
}

} // namespace
