// The history store: entries and thumbnails in a real user folder, written
// from a real series.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/support/decoded_file.h"

#include "gui/docks/hdr_view_docks.h"

#include <FreeImage.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using TestSupport::CCalcWindowTest;

// Fixture for history entries on disk. Each test starts with recording on, batch mode off, a
// cleared history and no project path, so entry numbers begin at 1 and the tests can name the
// files they expect.
class HistoryStore : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the lines below already use the window.
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Photos.isValid());
        MP_UI_SetHistoryRecording(1);
        MP_UI_SetBatchMode(0);
        window().clearHistory();
        window().m_strProjectPath.clear();
    }
    void TearDown() override
    {
        // Tests change these flags, and TearDown also runs after a failed ASSERT, so no test
        // passes a changed flag on to the next.
        MP_UI_SetHistoryRecording(1);
        MP_UI_SetBatchMode(0);
        CCalcWindowTest::TearDown();
    }

    QString Folder() const { return window().getHistoryFolder(); }
    QString Entry(unsigned n) const { return window().historyEntryPath(n); }
    // The number is padded to nine digits: entry 1 has the thumbnail image_000000001.png.
    QString Thumbnail(unsigned n) const { return Folder() + QStringLiteral("image_%1.png").arg(n, 9, 10, QChar('0')); }

    // A file on disk that the entries can name.
    QString Photo(const QString& name) const
    {
        const QString path = m_Photos.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte is enough, since the pixels of a test series come from a bitmap made in memory
        // and not from this file.
        f.write("x");
        return path;
    }

    // A series of n images of w x h whose files exist, fused.
    void MakePhotoSeries(int n, int w, int h)
    {
        HDRMainWindow& win = window();
        // Gives the window the series that is filled below. A test that needs a second series
        // deletes the first and clears the pointer before it calls this method again.
        ASSERT_TRUE(win.prepareExposureSeries());
        for (int i = 0; i < n; ++i) {
            SExp e;
            e.strFilePath = Photo(QStringLiteral("shot_%1.tif").arg(i + 1));
            e.pBitmap = TestBitmaps::Gradient(w, h, i * 3000);
            win.m_pExposureSeries->AddExposure(e);
        }
        // The middle depends on the number of exposures, so the master is chosen after the last
        // one has been added and before the fusion.
        win.m_pExposureSeries->SelectMiddleMaster();
        ASSERT_TRUE(win.m_pExposureSeries->CalcHDR(true, true));
    }

    void Add(bool project)
    {
        // The output is kept in m_strLog, because adding an entry also prints how many entries
        // were found and how many are allowed.
        testing::internal::CaptureStdout();
        window().addHistoryEntry(project);
        m_strLog = testing::internal::GetCapturedStdout();
    }

    // An entry file written by hand, with a thumbnail beside it.
    void WriteEntry(unsigned n, bool project, int family, const QStringList& images, const QString& projectPath = {})
    {
        QDir().mkpath(Folder());
        {
            // The inner block ends the life of the QSettings object, whose destructor writes the
            // file. The entry is thus on disk before the index names it.
            QSettings ini(Entry(n), QSettings::IniFormat);
            ini.setValue("IsProject", project);
            if (project)
                ini.setValue("ProjectPath", projectPath);
            ini.setValue("ProductFamily", family);
            for (int i = 0; i < images.size(); ++i)
                ini.setValue(QStringLiteral("ImagePath_%1").arg(i, 5, 10, QChar('0')), images[i]);
            ini.setValue("Images", int(images.size()));
        }
        QFile thumb(Thumbnail(n));
        EXPECT_TRUE(thumb.open(QIODevice::WriteOnly));
        // The index holds the highest number in use and is only ever raised here: writing entry 8
        // at index 7 makes it 8, while writing entry 3 would leave it at 7.
        window().writeHistoryIndex(std::max<unsigned>(n, unsigned(window().readHistoryIndex())));
    }

    QTemporaryDir m_Photos;
    std::string m_strLog;
};

} // namespace

TEST_F(HistoryStore, AFreshFolderGetsTheFirstEntryWithItsThumbnail)
{
    // Removes the folder itself, so the test also shows that adding an entry creates it again.
    QDir(Folder()).removeRecursively();
    MakePhotoSeries(3, 1000, 500);
    Add(false);

    EXPECT_TRUE(QFileInfo(Folder()).isDir());
    EXPECT_EQ(window().readHistoryIndex(), 1);
    // The file is read directly and not through the window's getters, so the check covers the key
    // names and the stored text as well.
    const QSettings ini(Entry(1), QSettings::IniFormat);
    EXPECT_EQ(ini.value("IsProject").toString(), QStringLiteral("false"));
    EXPECT_FALSE(ini.contains("ProjectPath"));
    EXPECT_EQ(ini.value("ProductFamily").toInt(), 3);
    EXPECT_EQ(ini.value("NumberOfDay").toLongLong(), QDate::currentDate().toJulianDay());
    EXPECT_FALSE(ini.value("Date").toString().isEmpty());
    EXPECT_EQ(ini.value("Images").toInt(), 3);
    // Image keys count from 0, so 00002 belongs to the third file.
    EXPECT_EQ(ini.value("ImagePath_00002").toString(), m_Photos.filePath("shot_3.tif"));
    EXPECT_EQ(ini.value("Width").toInt(), 1000);
    EXPECT_EQ(ini.value("Height").toInt(), 500);
    EXPECT_EQ(ini.value("CameraData").toString(), window().m_pExposureSeries->GetCameraName(false));
    EXPECT_TRUE(window().isHistoryEntryValid(1));

    // s = sqrt(1000 * 500 / 50000): 316 x 158, 8-bit PNG
    FIBITMAP* thumb = TestSupport::LoadDecoded(FIF_PNG, QFile::encodeName(Thumbnail(1)).constData(), 0);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(thumb), 316u);
    EXPECT_EQ(FreeImage_GetHeight(thumb), 158u);
    EXPECT_EQ(FreeImage_GetBPP(thumb), 24u);
    FreeImage_Unload(thumb);
    EXPECT_NE(m_strLog.find("Image entries found: 1 - 250 allowed"), std::string::npos) << m_strLog;
}

TEST_F(HistoryStore, BatchModeOrAClearedRecordingFlagWritesNothing)
{
    MakePhotoSeries(2, 600, 500);
    // Each pass blocks with just one of the two conditions: batch mode with recording on, then
    // recording off without batch mode. Either alone has to be enough.
    for (int batch : {1, 0}) {
        MP_UI_SetBatchMode(batch);
        MP_UI_SetHistoryRecording(batch ? 1 : 0);
        Add(false);
        EXPECT_EQ(window().readHistoryIndex(), 0);
        EXPECT_FALSE(QFile::exists(Entry(1)));
    }
    MP_UI_SetBatchMode(0);
    MP_UI_SetHistoryRecording(1);
    // With both conditions lifted the same call writes entry 1, so the blocked calls used up no
    // number.
    Add(false);
    EXPECT_EQ(window().readHistoryIndex(), 1);
}

TEST_F(HistoryStore, TheSameImagesAgainReplaceTheOlderEntryButNeverAcrossKinds)
{
    MakePhotoSeries(3, 600, 500);
    Add(false);
    // The second call writes entry 2 and removes the ini file of entry 1. Numbers are not reused,
    // which is why the expected numbers below keep rising.
    Add(false);
    EXPECT_FALSE(QFile::exists(Entry(1)));
    EXPECT_TRUE(QFile::exists(Thumbnail(1))) << "the older thumbnail stays";
    EXPECT_TRUE(QFile::exists(Entry(2)));
    // the thumbnail's sides are truncated: 600 / sqrt(6) = 244.9
    FIBITMAP* thumb = TestSupport::LoadDecoded(FIF_PNG, QFile::encodeName(Thumbnail(2)).constData(), 0);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(thumb), 244u);
    // 500 / sqrt(6) = 204.1, truncated like the width.
    EXPECT_EQ(FreeImage_GetHeight(thumb), 204u);
    FreeImage_Unload(thumb);

    // a project entry is never a duplicate of an image entry, even with
    // the same (here empty) project path
    Add(true);
    EXPECT_TRUE(QFile::exists(Entry(2)));
    // Only the file goes; the index stays at 3, so the next entry becomes number 4.
    QFile::remove(Entry(3));

    window().m_strProjectPath = Photo("one.tarvoProject");
    Add(true);
    EXPECT_TRUE(QFile::exists(Entry(2))) << "a project entry is no duplicate of an image entry";
    EXPECT_TRUE(QFile::exists(Entry(4)));
    EXPECT_TRUE(window().isHistoryProject(4));
    EXPECT_EQ(window().readHistoryProjectPath(Entry(4)), window().m_strProjectPath);

    window().m_strProjectPath = Photo("two.tarvoProject");
    Add(true);
    EXPECT_TRUE(QFile::exists(Entry(4))) << "another project path";
    // The first call with this path made entry 5. The same path again makes entry 6 and drops 5,
    // while entry 4 with the other path is kept.
    Add(true);
    EXPECT_FALSE(QFile::exists(Entry(5)));
    EXPECT_TRUE(QFile::exists(Entry(6)));

    // other images: no duplicate
    delete window().m_pExposureSeries;
    window().m_pExposureSeries = nullptr;
    MakePhotoSeries(2, 600, 500);
    Add(false);
    EXPECT_TRUE(QFile::exists(Entry(2)));
    // Entry 7 names two images and entry 2 names three, so the shared file names do not make them
    // duplicates.
    EXPECT_EQ(window().readHistoryImageCount(Entry(7)), 2);
}

TEST_F(HistoryStore, LimitsDropTheOldestValidEntriesWithTheirThumbnails)
{
    const QString image = Photo("kept.tif");
    const QString project = Photo("kept.tarvoProject");
    // The checks below rely on this numbering: 1 and 2 are invalid, 3 to 103 are 101 projects and
    // 104 to 354 are 251 image entries. Each kind is one over its limit, so one entry of each has
    // to go.
    unsigned n = 0;
    // invalid entries first: they are neither counted nor removed
    WriteEntry(++n, true, 2, {}, project);
    WriteEntry(++n, false, 3, {m_Photos.filePath("gone.tif")});
    for (int i = 0; i < 101; ++i)
        WriteEntry(++n, true, 3, {}, project);
    for (int i = 0; i < 251; ++i)
        WriteEntry(++n, false, 3, {image});

    testing::internal::CaptureStdout();
    window().CleanupHistoryEntries();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Project entries found: 101 - 100 allowed"), std::string::npos) << log;
    EXPECT_NE(log.find("Image entries found: 251 - 250 allowed"), std::string::npos) << log;

    EXPECT_TRUE(QFile::exists(Entry(1)));
    EXPECT_TRUE(QFile::exists(Entry(2)));
    EXPECT_FALSE(QFile::exists(Entry(3))) << "oldest valid project entry";
    EXPECT_FALSE(QFile::exists(Thumbnail(3)));
    EXPECT_TRUE(QFile::exists(Entry(4)));
    EXPECT_FALSE(QFile::exists(Entry(104))) << "oldest valid image entry";
    EXPECT_FALSE(QFile::exists(Thumbnail(104)));
    EXPECT_TRUE(QFile::exists(Entry(105)));

    QStringList projects, images;
    window().CreateHistoryLists(&projects, &images, true, true, false);
    EXPECT_EQ(projects.size(), 100);
    EXPECT_EQ(images.size(), 250);
    // The lists run from oldest to newest. Project 3 was dropped, so the first is 4, and the last
    // image entry is the one written last.
    EXPECT_EQ(projects.first(), Entry(4));
    EXPECT_EQ(images.last(), Entry(n));
}

TEST_F(HistoryStore, InvalidEntriesLeaveTheListsButStayOnDisk)
{
    const QString a = Photo("a.tif"), b = Photo("b.tif");
    const QString project = Photo("p.tarvoProject");
    WriteEntry(1, false, 3, {a, b});                      // valid
    WriteEntry(2, false, 3, {a, b});                      // b deleted below
    WriteEntry(3, false, 4, {a});                         // another family
    WriteEntry(4, true, 3, {}, m_Photos.filePath("moved.tarvoProject"));
    WriteEntry(5, true, 3, {a}, project);                 // valid project with images
    WriteEntry(6, false, 3, {});                          // no images: valid
    {
        // Written by hand because WriteEntry() always sets IsProject. An entry without that key
        // shows up in neither list, and the index has to be raised separately.
        QSettings ini(Entry(7), QSettings::IniFormat);    // no IsProject
        ini.setValue("ProductFamily", 3);
        ini.setValue("Images", 0);
    }
    window().writeHistoryIndex(7);
    // Entries 1 and 2 both name this file, so both drop out of the image list and only entry 6 is
    // left there.
    QFile::remove(b);
    WriteEntry(8, false, 3, {a});
    // The index stays at 8 with no file behind it, so building the lists has to step over a
    // missing number.
    QFile::remove(Entry(8));                              // a gap

    QStringList projects, images;
    window().CreateHistoryLists(&projects, &images, true, true, false);
    EXPECT_EQ(projects, QStringList{Entry(5)});
    EXPECT_EQ(images, (QStringList{Entry(6)}));
    for (unsigned i = 1; i <= 7; ++i)
        EXPECT_TRUE(QFile::exists(Entry(i))) << i;

    // null lists and unwanted kinds are skipped
    QStringList only;
    window().CreateHistoryLists(&only, nullptr, true, true, true);
    EXPECT_EQ(only, QStringList{Entry(5)});
    only.clear();
    // Both kinds share one list here. Projects are not wanted, so it receives the image entry
    // alone.
    window().CreateHistoryLists(&only, &only, false, true, false);
    EXPECT_EQ(only, QStringList{Entry(6)});
}

TEST_F(HistoryStore, OnlySyntheticImagesGiveAValidEntryWithoutImages)
{
    MakePhotoSeries(2, 600, 500);
    // Synthetic exposures are left out of the stored paths. With two of two synthetic, the count
    // is 0, and the entry is still valid because it names no file that could be missing.
    for (CExposure* e : window().m_pExposureSeries->m_vExposures)
        e->m_bSynthetic = true;
    Add(false);
    const QSettings ini(Entry(1), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Images").toInt(), 0);
    EXPECT_FALSE(ini.contains("ImagePath_00000"));
    EXPECT_TRUE(window().isHistoryEntryValid(1));
    EXPECT_TRUE(window().readHistoryImagePaths(Entry(1)).isEmpty());
}

TEST_F(HistoryStore, GettersGiveTheirDefaultsForMissingKeys)
{
    QDir().mkpath(Folder());
    const QString empty = Folder() + QStringLiteral("hist_000000042.ini");
    {
        QSettings ini(empty, QSettings::IniFormat);
        // Claims two images but stores a path for the second only. The getter has to keep the
        // position and return an empty string for the first instead of moving the second up.
        ini.setValue("Images", 2);
        ini.setValue("ImagePath_00001", "second");
    }
    HDRMainWindow& w = window();
    EXPECT_EQ(w.readHistoryDayNumber(empty), 134217727);
    EXPECT_EQ(w.readHistoryDateTime(empty), QStringLiteral(", "));
    EXPECT_EQ(w.readHistoryWidth(empty), -1);
    EXPECT_EQ(w.readHistoryHeight(empty), -1);
    EXPECT_TRUE(w.readHistoryCameraData(empty).isEmpty());
    EXPECT_TRUE(w.readHistoryProjectPath(empty).isEmpty());
    EXPECT_EQ(w.readHistoryImagePaths(empty), (QStringList{QString(), QStringLiteral("second")}));
    const QString none = Folder() + QStringLiteral("hist_000000043.ini");
    // A file that does not exist still gives the default count of 1, so the count alone does not
    // show that an entry exists.
    EXPECT_EQ(w.readHistoryImageCount(none), 1);
    EXPECT_FALSE(w.isHistoryProject(43));
    EXPECT_FALSE(w.isHistoryFileValid(none));
    // The file above was written without touching the index, and the getters do not raise it
    // either.
    EXPECT_EQ(w.readHistoryIndex(), 0);
}

TEST_F(HistoryStore, ClearingEmptiesTheFolderAndTheNextEntryIsOne)
{
    MakePhotoSeries(2, 600, 500);
    Add(false);
    window().m_strProjectPath = Photo("c.tarvoProject");
    Add(true);
    ASSERT_EQ(window().readHistoryIndex(), 2);
    window().clearHistory();
    // Ini files and thumbnails are both gone, so the project added next gets number 1 instead of
    // 3.
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(window().readHistoryIndex(), 0);
    Add(true);
    EXPECT_EQ(window().readHistoryIndex(), 1);
    EXPECT_TRUE(QFile::exists(Entry(1)));
    EXPECT_TRUE(window().isHistoryProject(1));
}

TEST_F(HistoryStore, AWrittenEntryResetsTheViewerToTheNewestOfItsKind)
{
    HDRHistoryView* view = window().m_pHistoryView;
    ASSERT_NE(view, nullptr);
    // Both positions start away from -1. Writing a project entry resets the project position
    // alone, and the 7 of the image list shows that the other kind is left as it was.
    view->m_fProjectPos = 5.0f;
    view->m_fImagePos = 7.0f;
    MakePhotoSeries(2, 600, 500);
    window().m_strProjectPath = Photo("v.tarvoProject");
    Add(true);
    EXPECT_EQ(view->m_fProjectPos, -1.0f);
    EXPECT_EQ(view->m_fImagePos, 7.0f);
}
