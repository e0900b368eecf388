// Undo points through the main window on real undo folders of the test's user
// folder: the picture fitted on the hover-box canvas, the stack of points,
// going back, clearing, restoring from the timeline with notes, deletion and
// the storage limits.

#include "tests/gui/shell/project_fixture.h"
#include "tests/gui/shell/undo_fixture.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_memory.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/widgets/gui_combobox.h"
#include "model/buffer_files.h"
#include "model/exposure.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/tools/tool_windows.h"
#include "gui/docks/hdr_postprocessing_dock.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QInputDialog>
#include <QRegularExpression>
#include <QtEndian>

#include <cstdlib>
#include <vector>

namespace {

using TestSupport::AnswerNextMessageBox;
using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;
using TestSupport::CProjectWindowTest;
using TestSupport::MakeListedUndoFolders;
using TestSupport::UndoFolderCaption;

// Reads the window as it stands after construction and sets nothing, so the expected numbers hold
// only while no earlier code using this window has written an undo point.
class UndoAfterConstruction : public TestSupport::CSharedMainWindowSuite
{
};

TEST_F(UndoAfterConstruction, NoPointNoEntryAndAHiddenTimelineAtTheBottom)
{
    // Levels are zero-based folder numbers, so -1 means no point at all; the first point written
    // brings the level to 0.
    EXPECT_EQ(w().m_iUndoLevel, -1);
    EXPECT_EQ(w().m_iHighestUndoLevel, -1);
    EXPECT_FALSE(w().getUndoAct->isEnabled());
    HDRTimelineDockWidget* dock = w().m_pTimelineDock;
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->objectName(), "timeline_window");
    EXPECT_EQ(dock->windowTitle(), "Timeline Window");
    EXPECT_EQ(dock->m_strTitle, "Timeline Window");
    EXPECT_EQ(dock->getEntryCount(), 0);
    EXPECT_EQ(dock->m_iMaxUndoIndex, -1);
    EXPECT_FALSE(dock->m_bKeepEntries);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(dock->allowedAreas(), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    EXPECT_EQ(dock->height(), 193);
    EXPECT_EQ(dock->minimumWidth(), 640);
}

// Point N lives in folder "tempN" of the user data folder, and the undo level is the number of the
// newest one. The tests change the window's undo state, the weight preset and the storage options,
// so the fixture remembers or resets these around each test.
class UndoPoints : public CProjectWindowTest
{
protected:
    void SetUp() override
    {
        CProjectWindowTest::SetUp();
        // Remembered because SetWeight() switches the preset to index 0; TearDown() puts this
        // index back.
        m_iSavedPreset = window().m_pExposureSeriesDock->weightPresetIndex();
    }
    void TearDown() override
    {
        HDRMainWindow& w = window();
        // All of this works on the window, so it runs before the base class tears its part down.
        // Clearing removes the numbered folders on disk and the level goes back to -1, so the next
        // test begins at folder 0 with no leftovers.
        w.m_pExposureSeriesDock->ResetPresetToIndex(m_iSavedPreset);
        w.clearUndo();
        w.setUndoLevel(-1);
        w.m_iChangeCounter = 0;
        // The trimming test moves this box to index 1; left there, a later test could lose its
        // oldest points to a limit of 5.
        w.m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(5);
        w.m_pOptionsWindow->m_pUndoSafetyMemSpinBox->setValue(1.0);
        CProjectWindowTest::TearDown();
    }

    int m_iSavedPreset = 1;
    // Joined without a separator, so getUserDataPath() has to end with one.
    QString Folder(int i) const { return window().getUserDataPath() + QStringLiteral("temp%1").arg(i); }
    HDRTimelineDockWidget* Dock() const { return window().m_pTimelineDock; }
    // Follows the window's pointers on each call instead of keeping the exposure, because loading
    // a point may replace the series. Needs a loaded series with at least one exposure.
    float Weight() const { return window().m_pExposureSeries->m_vExposures[0]->m_fGlobalWeight; }
    // As the weight slider does: the preset becomes "custom", so a run keeps
    // the weights.
    void SetWeight(float weight)
    {
        // The preset goes first and the weight second, so that whatever the preset change does to
        // the weights cannot overwrite the value set here.
        window().m_pExposureSeriesDock->ResetPresetToIndex(0);
        window().m_pExposureSeries->m_vExposures[0]->m_fGlobalWeight = weight;
    }

    // The private slots as their actions reach them; stdout swallowed, no box
    // may stay open.
    void Invoke(const char* slot)
    {
        // Started before the call because a modal box would hold the call in its own event loop.
        // The slot is reached by name through the meta object, which also works for private slots,
        // and runs to its end before invokeMethod returns, so callers can check results at once.
        CModalWatchdog watchdog(8000);
        testing::internal::CaptureStdout();
        QMetaObject::invokeMethod(&window(), slot);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired()) << slot;
    }
    // click() runs the connected slots before it returns, including the loop of any dialog they
    // open. A test that expects a dialog therefore has to arm AnswerNextModal or
    // AnswerNextMessageBox before calling this.
    void Click(QPushButton* button)
    {
        CModalWatchdog watchdog(8000);
        button->click();
        EXPECT_FALSE(watchdog.Fired());
    }
    // Which entries carry the highlight frame.
    std::vector<bool> Highlights() const
    {
        // One flag per entry in timeline order, so { false, true, false } says that point 1 of
        // three is highlighted.
        std::vector<bool> on;
        for (const HDRExposureLabel* label : Dock()->m_vecLabels)
            on.push_back(label->m_bHighlighted);
        return on;
    }
    // Every entry N shows the caption of undo folder N, and no undo project
    // follows the last entry.
    void ExpectEntriesMatchFolders() const
    {
        const HDRMainWindow& w = window();
        // Holds for an empty timeline too: with 0 entries both numbers must be -1 and folder 0
        // must hold no project. With 3 entries both are 2, folders 0 to 2 hold a project and
        // folder 3 does not.
        const int count = Dock()->getEntryCount();
        EXPECT_EQ(Dock()->m_iMaxUndoIndex, count - 1);
        EXPECT_EQ(w.m_iUndoLevel, count - 1);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(QFileInfo(Folder(i) + "/undo.tarvoProject").isFile()) << i;
            EXPECT_EQ(Dock()->m_vecTexts[i], UndoFolderCaption(w, i)) << i;
        }
        // Looks for the project file and not for the folder, so something else under that name,
        // such as the plain file in the failing-step test, does not count as an undo point.
        EXPECT_FALSE(QFileInfo(Folder(count) + "/undo.tarvoProject").isFile());
    }
};

TEST_F(UndoPoints, PictureFitsOnTheCanvasWithoutGrowingAndAnEmptyCanvasGetsNone)
{
    // One picture size and canvas size with the fitted size and the position of its top left
    // corner.
    struct SCase
    {
        int width, height, canvasWidth, canvasHeight;
        bool bFits;
        int w, h, left, top;
    };
    // The smaller of the two ratios wins, the size is rounded and the offset is cut to a whole
    // number. 6000 x 4000 on 853 x 639: 853 / 6000 is the smaller ratio, 4000 * 853 / 6000 = 568.7
    // gives 569, and (639 - 569) / 2 = 35. A ratio above 1 is not used, so 400 x 300 keeps its
    // size. An empty picture still fits, placed at the middle.
    const SCase cases[] = {
        { 6000, 4000, 853, 639, true, 853, 569, 0, 35 },   { 3000, 4000, 853, 639, true, 479, 639, 187, 0 },
        { 400, 300, 853, 639, true, 400, 300, 226, 169 },  { 6000, 4000, 640, 480, true, 640, 427, 0, 26 },
        { 641, 480, 640, 480, true, 640, 479, 0, 0 },      { 0, 0, 853, 639, true, 0, 0, 426, 319 },
        { 400, 300, 0, 639, false, -5, -5, -5, -5 },       { 400, 300, 853, 0, false, -5, -5, -5, -5 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << c.canvasWidth << "x"
                                        << c.canvasHeight);
        // -5 is a value no fit in the table produces, so the rows with an empty canvas also show
        // that the outputs are left alone when the function returns false.
        int w = -5, h = -5, left = -5, top = -5;
        EXPECT_EQ(HDRMainWindow::fitUndoPicture(c.width, c.height, c.canvasWidth, c.canvasHeight, &w, &h, &left, &top),
                  c.bFits);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
    }

    // 400 x 300 sits unscaled at (226, 169) in the background colour; each
    // pixel keeps its place.
    MP_UI_SetBackgroundColor(0x123456);
    std::vector<unsigned short> image(400 * 300 * 3);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // Red and green together name the pixel's column and row, so a shifted or swapped
            // pixel is noticed. The largest values, 399 * 150 = 59850 and 299 * 200 = 59800, stay
            // within 16 bits.
            unsigned short* p = &image[(size_t(y) * 400 + x) * 3];
            p[0] = (unsigned short)(x * 150);
            p[1] = (unsigned short)(y * 200);
            p[2] = 777;
        }
    // Filled with 1, which is not the background colour, so a canvas pixel that was never drawn
    // would fail the background check.
    std::vector<unsigned short> canvas(853 * 639 * 3, 1);
    ASSERT_TRUE(HDRMainWindow::renderUndoCanvas(image.data(), 400, 300, 853, 639, canvas.data()));
    auto at = [&canvas](int x, int y) {
        const unsigned short* p = &canvas[(size_t(y) * 853 + x) * 3];
        return std::vector<int>{ p[0], p[1], p[2] };
    };
    // Each 8-bit colour part becomes the high byte of a 16-bit channel: 0x12 gives 4608.
    const std::vector<int> background{ 0x12 * 256, 0x34 * 256, 0x56 * 256 };
    // The picture covers columns 226 to 625 and rows 169 to 468. Besides the canvas corners, the
    // points touch it from outside: one column to the left, one row above, and diagonally past its
    // last pixel.
    for (const QPoint& p : { QPoint(0, 0), QPoint(225, 169), QPoint(226, 168), QPoint(626, 469), QPoint(852, 638) })
        EXPECT_EQ(at(p.x(), p.y()), background) << p.x() << "," << p.y();
    for (const QPoint& p : { QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299), QPoint(123, 45) })
        EXPECT_EQ(at(226 + p.x(), 169 + p.y()), (std::vector<int>{ p.x() * 150, p.y() * 200, 777 }))
            << p.x() << "," << p.y();

    // a canvas of width 0 returns without drawing anything
    std::vector<unsigned short> untouched(16, 9);
    // Sixteen values are enough here because the call must return before it writes to the canvas.
    EXPECT_FALSE(HDRMainWindow::renderUndoCanvas(image.data(), 400, 300, 0, 639, untouched.data()));
    EXPECT_EQ(untouched, std::vector<unsigned short>(16, 9));
    MP_UI_SetBackgroundColor(0x000000);
}

TEST_F(UndoPoints, PictureAndThumbnailOfAPointOnAWideScreen)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    // With this screen size the undo canvas is 853 x 639, the size the offsets and the checks on
    // the png below rely on. It has to be set before the point is written.
    TestSupport::SetEngineScreen(2560, 1440);
    MP_UI_SetBackgroundColor(0x203040);
    int width = 0, height = 0;
    // The pointer is read again after the point has been written, so this comparison also relies
    // on writeUndoPoint() leaving the displayed image where it is.
    const unsigned short* result = w.getDisplayedImage(&width, &height);
    ASSERT_NE(result, nullptr);
    // small enough to keep its size on the canvas
    ASSERT_LE(width, 853);
    ASSERT_LE(height, 639);
    // The same centring as in fitUndoPicture() for a picture that is not scaled, with the odd
    // pixel left over on the right or at the bottom.
    const int left = (853 - width) / 2, top = (639 - height) / 2;
    testing::internal::CaptureStdout();
    w.writeUndoPoint();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(w.m_iUndoLevel, 0);

    const QImage png(Folder(0) + "/undo.png");
    ASSERT_EQ(png.size(), QSize(853, 639));
    EXPECT_EQ(png.pixel(0, 0), qRgb(0x20, 0x30, 0x40));
    // Background directly beside the first picture pixel, above it, and diagonally past the last
    // one: together with the corner pixels below, this fixes the picture's position to the pixel.
    EXPECT_EQ(png.pixel(left - 1, top), qRgb(0x20, 0x30, 0x40));
    EXPECT_EQ(png.pixel(left, top - 1), qRgb(0x20, 0x30, 0x40));
    EXPECT_EQ(png.pixel(left + width, top + height - 1), qRgb(0x20, 0x30, 0x40));
    for (const QPoint& p : { QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1),
                             QPoint(width - 1, height - 1), QPoint(150, 100) }) {
        // Three 16-bit channels per pixel, rows without padding. The png holds 8 bits per channel,
        // so the high byte is compared, and one step of difference is allowed for rounding.
        const unsigned short* s = result + (size_t(p.y()) * width + p.x()) * 3;
        const QRgb got = png.pixel(left + p.x(), top + p.y());
        EXPECT_LE(std::abs(qRed(got) - (s[0] >> 8)), 1) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(qGreen(got) - (s[1] >> 8)), 1) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(qBlue(got) - (s[2] >> 8)), 1) << p.x() << "," << p.y();
    }

    // "undo.dat": 160 x 120 RGB, 16-bit little-endian, rows top down: the
    // canvas resampled (here from the 8-bit picture, so within one step).
    QFile dat(Folder(0) + "/undo.dat");
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    const QByteArray bytes = dat.readAll();
    // 160 * 120 pixels * 3 channels * 2 bytes.
    ASSERT_EQ(bytes.size(), 115200);
    std::vector<unsigned short> canvas(size_t(853) * 639 * 3);
    for (int y = 0; y < 639; ++y)
        for (int x = 0; x < 853; ++x) {
            const QRgb c = png.pixel(x, y);
            unsigned short* p = &canvas[(size_t(y) * 853 + x) * 3];
            // Back to 16 bits by shifting, which leaves the low byte at 0. This canvas can
            // therefore lie up to 255 below the one the point was made from, which is the step the
            // tolerance below has to cover.
            p[0] = (unsigned short)(qRed(c) << 8);
            p[1] = (unsigned short)(qGreen(c) << 8);
            p[2] = (unsigned short)(qBlue(c) << 8);
        }
    std::vector<unsigned short> expected(160 * 120 * 3);
    // The region is the whole canvas, from (0, 0) with its full 853 x 639, and 0 is the result for
    // success. The third 160 equals the target width, so the rows of the result follow each other
    // without gaps.
    ASSERT_EQ(MP_ResampleRegion(160, 120, 160, 853, 639, 0, 0, 853, 639, canvas.data(), expected.data()), 0);
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(int(qFromLittleEndian<quint16>(bytes.constData() + 2 * i)) - int(expected[i])));
    // 255 for the lost low byte plus some room for rounding, little more than one 8-bit step of
    // 256.
    EXPECT_LE(worst, 300);
    // the timeline entry shows the same thumbnail
    const QImage shown = Dock()->m_vecLabels[0]->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(160, 120));
    // The middle pixel: (60 * 160 + 80) * 6 = 58080 is the byte offset of its red channel, since a
    // pixel takes 6 bytes. The high byte of the file's value is what the label shows.
    EXPECT_EQ(qRed(shown.pixel(80, 60)), qFromLittleEndian<quint16>(bytes.constData() + (60 * 160 + 80) * 6) >> 8);
    // The caption in the timeline is the very string stored in the folder, so the entry can be
    // rebuilt from disk.
    EXPECT_EQ(QSettings(Folder(0) + "/datetime.ini", QSettings::IniFormat).value("datetime").toString(),
              Dock()->m_vecTexts[0]);
    EXPECT_TRUE(Dock()->m_vecTexts[0].contains(" - "));
    MP_UI_SetBackgroundColor(0x000000);
}

TEST_F(UndoPoints, ThreePointsGoBackOneAndTheNextTakesItsNumberAgain)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    EXPECT_EQ(w.m_iUndoLevel, -1);
    EXPECT_FALSE(w.getUndoAct->isEnabled());
    const QString project = m_Dir.filePath("open.tarvoProject");
    // Stands for an open, unsaved project. Writing a point also writes a project file, and the
    // loop below checks that the path, the save action and the title still belong to the user's
    // project afterwards.
    w.m_strProjectPath = project;
    w.saveProjectAct->setEnabled(true);
    w.refreshWindowTitle();
    const QString title = w.windowTitle();

    for (int k = 0; k < 3; ++k) {
        // Points 0, 1 and 2 get the weights 0.25, 0.5 and 0.75, so the weight found later tells
        // which point was loaded.
        SetWeight(0.25f * float(k + 1));
        Invoke("setUndo");
        EXPECT_EQ(w.m_iUndoLevel, k);
        EXPECT_EQ(w.m_strProjectPath, project);
        EXPECT_TRUE(w.saveProjectAct->isEnabled());
        EXPECT_EQ(w.windowTitle(), title);
        // A fresh point leaves the counter at 2, below the 4 at which loading from the timeline
        // first writes a protective point.
        EXPECT_EQ(w.m_iChangeCounter, 2);
        EXPECT_FALSE(w.m_bIsActualProjectUndo);
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(QFileInfo(Folder(k) + "/undo.tarvoProject").isFile());
        EXPECT_TRUE(QFileInfo(Folder(k) + "/undo.tarvodata").isDir());
        EXPECT_EQ(QFileInfo(Folder(k) + "/undo.dat").size(), 115200);
        EXPECT_TRUE(QFileInfo(Folder(k) + "/undo.png").isFile());
        // the point carries no undo folders of its own
        EXPECT_FALSE(QFileInfo::exists(Folder(k) + "/undo.tarvodata/timeline.ini"));
    }
    EXPECT_EQ(Dock()->getEntryCount(), 3);
    EXPECT_EQ(Highlights(), (std::vector<bool>{ false, false, true }));
    EXPECT_TRUE(w.getUndoAct->isEnabled());
    EXPECT_TRUE(w.timelineWindowAct->isChecked());

    // An unsaved change that going back has to discard. getUndo loads the newest point and then
    // removes it: the weight becomes 0.75 from point 2, not 0.5 from point 1, folder 2 disappears
    // and the level drops to 1.
    SetWeight(0.9f);
    Invoke("getUndo");
    EXPECT_FLOAT_EQ(Weight(), 0.75f);
    EXPECT_FALSE(QFileInfo::exists(Folder(2)));
    EXPECT_EQ(w.m_iUndoLevel, 1);
    EXPECT_EQ(Dock()->getEntryCount(), 2);
    EXPECT_EQ(w.m_strProjectPath, project);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    ExpectEntriesMatchFolders();

    // The number follows from the level, 1 + 1 = 2, so the folder just removed is written anew.
    Invoke("setUndo");
    EXPECT_EQ(w.m_iUndoLevel, 2);
    EXPECT_TRUE(QFileInfo(Folder(2) + "/undo.tarvoProject").isFile());
    ExpectEntriesMatchFolders();

    // a reset leaves the folders but starts the numbers again
    w.saveProjectAct->setEnabled(false);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w.resetProject());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.m_iUndoLevel, -1);
    EXPECT_EQ(Dock()->getEntryCount(), 0);
    EXPECT_TRUE(QFileInfo(Folder(2)).isDir());

    // clearing removes exactly the numbered undo folders
    for (const char* other : { "templates", "temp_old", "temp1a", "Temp3" })
        ASSERT_TRUE(QDir().mkpath(w.getUserDataPath() + other));
    // The four neighbours each miss the pattern "temp" plus digits in another way: letters after
    // the prefix, an underscore, a letter after the digit, a capital. "Temp3" uses a number beyond
    // the three points, so it does not coincide with one of their folders where the file system
    // ignores case.
    w.clearUndo();
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(QFileInfo::exists(Folder(k))) << k;
    for (const char* other : { "templates", "temp_old", "temp1a", "Temp3" })
        EXPECT_TRUE(QFileInfo(w.getUserDataPath() + other).isDir()) << other;
    EXPECT_EQ(w.m_iHighestUndoLevel, -1);
}

// Every exposure's image, preview and painted weights as bytes.
std::vector<QByteArray> UndoSeriesBytes(const CExposureSeries* series)
{
    // QByteArray copies the data, so the result stays valid after the series and its buffers are
    // gone. That is needed here, since going back loads the exposures anew.
    std::vector<QByteArray> bytes;
    for (const CExposure* e : series->m_vExposures) {
        // Widened before multiplying, so the pixel count of a large image does not overflow an
        // int.
        const qsizetype pixels = qsizetype(e->m_iWidth) * e->m_iHeight;
        const qsizetype previewPixels = qsizetype(e->m_iPreviewWidth) * e->m_iPreviewHeight;
        // 6 bytes per pixel for three 16-bit channels, and 2 for the single 16-bit weight. The
        // painted weights have the size of the full image, not of the preview.
        bytes.emplace_back(reinterpret_cast<const char*>(e->m_pImage), pixels * 6);
        bytes.emplace_back(reinterpret_cast<const char*>(e->m_pPreview), previewPixels * 6);
        bytes.emplace_back(reinterpret_cast<const char*>(e->m_pManualWeight), pixels * 2);
    }
    return bytes;
}

TEST_F(UndoPoints, GoingBackGivesTheImagesBitForBit)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = LoadRealSeries();
    ASSERT_NE(series, nullptr);
    const std::vector<QByteArray> before = UndoSeriesBytes(series);

    Invoke("setUndo");
    ASSERT_EQ(w.m_iUndoLevel, 0);
    // The storage transform is on, so the comparison below also proves that it loses nothing on
    // its way to disk and back.
    EXPECT_TRUE(ExposureStorageTransform());
    // Writing must not alter the images in memory; otherwise the later comparison would test the
    // wrong thing.
    EXPECT_EQ(UndoSeriesBytes(w.m_pExposureSeries), before);
    Invoke("getUndo");
    EXPECT_EQ(w.m_iUndoLevel, -1);
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    ASSERT_EQ(w.m_pExposureSeries->m_vExposures.size(), 3);
    const std::vector<QByteArray> after = UndoSeriesBytes(w.m_pExposureSeries);
    // Checked before the loop, which indexes both lists with the same i.
    ASSERT_EQ(after.size(), before.size());
    // Three buffers per exposure in the order image, preview, weights, so "buffer 4" is the
    // preview of exposure 1. Comparing inside EXPECT_TRUE keeps a failure from printing whole
    // images.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << "buffer " << i;
}

TEST_F(UndoPoints, APointThatCannotBeWrittenOrReadChangesNothing)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = LoadRealSeries();
    ASSERT_NE(series, nullptr);
    // a file where the undo folder belongs: the project cannot be written
    ASSERT_TRUE(WriteBytes(Folder(0), "in the way"));
    {
        CModalWatchdog watchdog(8000);
        testing::internal::CaptureStdout();
        w.writeUndoPoint();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
    }
    EXPECT_EQ(w.m_iUndoLevel, -1);
    EXPECT_EQ(Dock()->getEntryCount(), 0);
    EXPECT_FALSE(w.getUndoAct->isEnabled());
    EXPECT_TRUE(QFileInfo(Folder(0)).isFile());
    // Removed so that setUndo below can create its folder under the same name.
    ASSERT_TRUE(QFile::remove(Folder(0)));

    // a point missing a side file is refused before the work is reset
    SetWeight(0.3f);
    Invoke("setUndo");
    ASSERT_EQ(w.m_iUndoLevel, 0);
    // Taken after the point is written. The same pointer after a refused load shows that the
    // series was not replaced, which equal values alone would not prove.
    series = w.m_pExposureSeries;
    const QStringList sides = QDir(Folder(0) + "/undo.tarvodata").entryList(QDir::Files);
    ASSERT_FALSE(sides.isEmpty());
    // The project file itself stays, so the point still looks present and the refusal has to come
    // from the check on its side files.
    ASSERT_TRUE(QFile::remove(Folder(0) + "/undo.tarvodata/" + sides.front()));
    SetWeight(0.6f);
    QString text;
    int boxes = 0;
    AnswerNextMessageBox(&text, &boxes);
    Invoke("getUndo");
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, "Projektdateien unvollständig.");
    EXPECT_EQ(w.m_pExposureSeries, series);
    // 0.6 is the unsaved weight; 0.3 would mean that the incomplete point had been loaded after
    // all.
    EXPECT_FLOAT_EQ(Weight(), 0.6f);
    EXPECT_EQ(w.m_iUndoLevel, 0);
    EXPECT_EQ(Dock()->getEntryCount(), 1);
    // The flag must not stay set after a failed load, and the refused point remains listed and on
    // disk.
    EXPECT_FALSE(Dock()->m_bKeepEntries);
    EXPECT_TRUE(QFileInfo(Folder(0)).isDir());

    // and a number without a point
    AnswerNextMessageBox(&text, &boxes);
    // No folder 7 exists. The box counter runs on from the first refusal, so 2 means exactly one
    // more message.
    EXPECT_FALSE(w.readUndoPoint(7));
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(w.m_pExposureSeries, series);
}

TEST_F(UndoPoints, RestoringFromTheTimelineProtectsAChangedStateAndKeepsTheHandOff)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    SetWeight(0.25f);
    Invoke("setUndo");
    SetWeight(0.5f);
    Invoke("setUndo");
    ASSERT_EQ(Dock()->getEntryCount(), 2);

    const QString handOff[] = { "Lightroom", "/host/source.tif", "/host/export.tif", "EXPORT",
                                "/host/import",  "/host/out" };
    // Same order as handOff, since the loops pair the two arrays by index. Loading a point goes
    // through the project loading, and these fields of the running session must come through it
    // unchanged.
    QString* members[] = { &w.m_strImportApplication, &w.m_strPluginSourcePath, &w.m_strPluginExportImage,
                           &w.m_strPluginType,        &w.m_strPluginImportPath, &w.m_strPluginExportPath };
    for (int i = 0; i < 6; ++i)
        *members[i] = handOff[i];

    // at 3 changes no protective point
    SetWeight(0.9f);
    // The highest count that still loads without protection: the weight 0.9 is lost on purpose.
    w.m_iChangeCounter = 3;
    Click(Dock()->m_vecLoadButtons[0]);
    EXPECT_FLOAT_EQ(Weight(), 0.25f);
    // Loading from the timeline does not use up the point as getUndo does. The level stays at the
    // newest folder and only the highlight moves to the loaded entry.
    EXPECT_EQ(w.m_iUndoLevel, 1);
    EXPECT_EQ(Dock()->getEntryCount(), 2);
    EXPECT_EQ(Dock()->m_iMaxUndoIndex, 1);
    EXPECT_EQ(Highlights(), (std::vector<bool>{ true, false }));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(*members[i], handOff[i]) << i;

    // at 4 the current state becomes the newest point first
    SetWeight(0.8f);
    w.m_iChangeCounter = 4;
    // Point 2 is first written with the weight 0.8, then point 1 is loaded with 0.5. The highlight
    // lies on the loaded entry, not on the new one.
    Click(Dock()->m_vecLoadButtons[1]);
    EXPECT_FLOAT_EQ(Weight(), 0.5f);
    EXPECT_EQ(w.m_iUndoLevel, 2);
    EXPECT_EQ(Dock()->getEntryCount(), 3);
    EXPECT_EQ(Highlights(), (std::vector<bool>{ false, true, false }));
    ExpectEntriesMatchFolders();
    // Set to 0 so that the next load adds no fourth point; the 0.8 it brings back proves what the
    // protective point holds.
    w.m_iChangeCounter = 0;
    Click(Dock()->m_vecLoadButtons[2]);
    EXPECT_FLOAT_EQ(Weight(), 0.8f);
    EXPECT_EQ(Highlights(), (std::vector<bool>{ false, false, true }));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(*members[i], handOff[i]) << i;
    for (QString* m : members)
        m->clear();
    // This field returns to "none" while the other five are left empty.
    w.m_strImportApplication = "none";
}

TEST_F(UndoPoints, TimelineTitleCountsEntriesBytesAndFreeSpace)
{
    HDRMainWindow& w = window();
    ASSERT_TRUE(MakeListedUndoFolders(w, 0));
    const QString base = w.m_pTimelineDock->m_strTitle;
    EXPECT_EQ(Dock()->windowTitle(), base);
    // Without entries the size is -1 byte expressed in GB. Dividing by powers of two is exact, so
    // comparing the doubles for equality is sound.
    EXPECT_EQ(Dock()->getUndoDataSize(), -1.0 / 1024 / 1024 / 1024);
    ASSERT_TRUE(MakeListedUndoFolders(w, 1));
    const QString number = QStringLiteral("[0-9]+\\.[0-9]{2}");
    // With one entry the singular is used, and its few bytes round to 0.00 GB. The free space
    // depends on the machine, so just its form with two decimals is matched.
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(base) + " - 1 Undo-Eintrag - 0\\.00 GB \\(" +
                                   number + " GB verfügbar\\)$")
                    .match(Dock()->windowTitle())
                    .hasMatch())
        << Dock()->windowTitle().toStdString();
    ASSERT_TRUE(MakeListedUndoFolders(w, 2));
    // Two folders hold more than two thumbnails of 115200 bytes each, about 0.0002 GB.
    EXPECT_GT(Dock()->getUndoDataSize(), 2 * 115200.0 / 1024 / 1024 / 1024);
    // folders without bytes: no size part
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(w.removeDir(Folder(i)));
    // The folders were removed without the dock being told, so it has to be asked for a new title.
    // Its two entries remain, which is why the count is still 2 while the size part drops out.
    Dock()->updateTitle();
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(base) + " - 2 Undo-Einträge\\(" + number +
                                   " GB verfügbar\\)$")
                    .match(Dock()->windowTitle())
                    .hasMatch())
        << Dock()->windowTitle().toStdString();
}

TEST_F(UndoPoints, NotesAreStoredAndComeBackWithTheSavedProject)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    Invoke("setUndo");
    Invoke("setUndo");
    const QString note = QStringLiteral("Vor dem Schärfen der Kanten");   // 27 characters
    // Armed before the click, because the dialog runs inside it. Capturing the note by reference
    // works for the same reason: the handler is done before the test function goes on.
    AnswerNextModal([&note](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Notiz eintragen");
        EXPECT_EQ(dialog->labelText().trimmed(), "Geben Sie eine Notiz ein:");
        dialog->setTextValue(note);
        dialog->accept();
    });
    Click(Dock()->m_vecNoteButtons[0]);
    EXPECT_EQ(UndoFolderCaption(w, 0), note);
    EXPECT_EQ(Dock()->m_vecTexts[0], note);
    // The frame title is cut after 22 characters, giving "Vor dem Schärfen der K...", while the
    // entry text, the folder and the hover text keep the whole note.
    EXPECT_EQ(Dock()->m_vecGroupBoxes[0]->title(), note.left(22) + "...");
    EXPECT_TRUE(Dock()->m_vecToolTips[0].startsWith("<H3>" + note + "<br/></H3><img src = '"));
    EXPECT_TRUE(Dock()->m_vecToolTips[0].endsWith("temp0/undo.png'>"));

    // a cancelled note changes nothing
    const QString second = Dock()->m_vecTexts[1];
    AnswerNextModal([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
            // Text is entered before the dialog is rejected, so the check shows that cancelling
            // drops a typed note, not merely an empty one.
            dialog->setTextValue("verworfen");
            dialog->reject();
        }
    });
    Click(Dock()->m_vecNoteButtons[1]);
    EXPECT_EQ(UndoFolderCaption(w, 1), second);
    EXPECT_EQ(Dock()->m_vecTexts[1], second);

    // saved with the undo points, the note is the caption again after opening
    MP_UI_SetUndoSave(1);
    const QString path = m_Dir.filePath("notes.tarvoProject");
    ASSERT_TRUE(Write(path));
    // Switched off again before reading, so the undo points must come back from the project's
    // contents and not because this setting happens to be on.
    MP_UI_SetUndoSave(0);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w.resetProject());
    // The reset empties the timeline but leaves the folders, so they are cleared separately. The
    // two entries found after reading can then come only from the saved project.
    w.clearUndo();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Dock()->getEntryCount(), 0);
    w.m_strProjectPath = path;
    testing::internal::CaptureStdout();
    w.readProject();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Dock()->getEntryCount(), 2);
    EXPECT_EQ(Dock()->m_vecTexts[0], note);
    EXPECT_EQ(Dock()->m_vecGroupBoxes[0]->title(), note.left(22) + "...");
    EXPECT_EQ(Dock()->m_vecTexts[1], second);
}

TEST_F(UndoPoints, DeleteButtonAsksWhileSafetyQuestionsAreOnAndRenumbersTheFolders)
{
    HDRMainWindow& w = window();
    ASSERT_TRUE(MakeListedUndoFolders(w, 4));
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    // "No" comes first and must leave all 4 entries, so the same entry 1 can be deleted in the
    // second round.
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes);
        int questions = 0;
        AnswerNextModal([&questions, yes](QWidget* modal) {
            auto* box = dynamic_cast<HDRMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            ++questions;
            EXPECT_EQ(box->text(), "Soll dieser Undo-Punkt wirklich gelöscht werden?");
            (yes ? box->yesButton() : box->noButton())->click();
        });
        Click(Dock()->m_vecDeleteButtons[1]);
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(Dock()->getEntryCount(), yes ? 3 : 4);
    }
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    // The captions travel with their folders: folder 2 becomes 1 and folder 3 becomes 2, so the
    // numbers are without gaps again while "Punkt 1" is gone.
    EXPECT_EQ(Dock()->m_vecTexts, (QVector<QString>{ "Punkt 0", "Punkt 2", "Punkt 3" }));
    ExpectEntriesMatchFolders();
    EXPECT_TRUE(Dock()->m_vecToolTips[2].contains("temp2/undo.jpg"));   // the hover text follows the number

    // the newest one moves nothing
    Click(Dock()->m_vecDeleteButtons[2]);
    EXPECT_EQ(Dock()->m_vecTexts, (QVector<QString>{ "Punkt 0", "Punkt 2" }));
    ExpectEntriesMatchFolders();
}

TEST_F(UndoPoints, TrimmingRemovesTheOldestPointsAndNeverTheLast)
{
    HDRMainWindow& w = window();
    ASSERT_TRUE(MakeListedUndoFolders(w, 6));
    // maximum 5, plenty of space
    EXPECT_EQ(Dock()->countEntriesToTrim(5, 0.0), 1);
    EXPECT_EQ(Dock()->countEntriesToTrim(6, 0.0), -1);
    Dock()->trimEntries(5, 0.0, 1);
    EXPECT_EQ(Dock()->m_vecTexts, (QVector<QString>{ "Punkt 1", "Punkt 2", "Punkt 3", "Punkt 4", "Punkt 5" }));
    // The oldest folder is deleted and the others move down by one, so the highest number, 5,
    // becomes free.
    EXPECT_FALSE(QFileInfo::exists(Folder(5)));
    ExpectEntriesMatchFolders();

    // asking for more free space than the disk has: all but the newest go
    double freeGB = -1.0;
    MP_GetDiskSpaceGB(QFile::encodeName(w.getUserDataPath()).constData(), nullptr, &freeGB);
    ASSERT_GT(freeGB, 0.0);
    // More than the disk can offer by any trimming, so the limit is missed at each count. Of the 5
    // entries 4 are to go, because the newest is kept even then.
    const double wanted = freeGB + 1000.0;
    EXPECT_EQ(Dock()->countEntriesToTrim(50, wanted), 4);
    Dock()->trimEntries(50, wanted, 4);
    EXPECT_EQ(Dock()->m_vecTexts, (QVector<QString>{ "Punkt 5" }));
    ExpectEntriesMatchFolders();

    // one entry is never trimmed
    EXPECT_EQ(Dock()->countEntriesToTrim(1, wanted), -1);
    // Asks for 3 although one entry is left: trimEntries() has to keep the last point itself and
    // not rely on the count it is given.
    Dock()->trimEntries(1, wanted, 3);
    EXPECT_EQ(Dock()->getEntryCount(), 1);
    EXPECT_TRUE(QFileInfo(Folder(0)).isDir());

    // the main window's storage check with the options' maximum of 5 points
    ASSERT_TRUE(MakeListedUndoFolders(w, 7));
    w.m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(1);
    // Applies the limit from the options to the 7 points: 7 - 5 = 2 are removed, the oldest first.
    w.checkUndoStorage(false);
    EXPECT_EQ(Dock()->m_vecTexts, (QVector<QString>{ "Punkt 2", "Punkt 3", "Punkt 4", "Punkt 5", "Punkt 6" }));
    ExpectEntriesMatchFolders();
}

TEST_F(UndoPoints, AFolderStepThatFailsLeavesEntriesAndFoldersMatching)
{
    HDRMainWindow& w = window();
    // a file stands where undo folder 1 was: removeDir leaves it, so no
    // later folder can move down onto its name
    ASSERT_TRUE(MakeListedUndoFolders(w, 4));
    ASSERT_TRUE(w.removeDir(Folder(1)));
    ASSERT_TRUE(WriteBytes(Folder(1), "in the way"));
    testing::internal::CaptureStdout();
    // Entries 2 and 3 cannot take over name 1. The dock then lists just the unbroken run from 0,
    // here one entry, since each entry number has to equal its folder number.
    Dock()->removeEntry(1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Dock()->m_vecTexts, (QVector<QString>{ "Punkt 0" }));
    ExpectEntriesMatchFolders();
    EXPECT_TRUE(QFileInfo(Folder(2)).isDir());   // not listed, but nothing is lost
    ASSERT_TRUE(QFile::remove(Folder(1)));
}


// ---- the post-processing dock's state in an undo point ----

class UndoPointDockState : public CProjectWindowTest
{
protected:
    void TearDown() override
    {
        HDRMainWindow& w = window();
        // Goes first because variant 1 itself leaves a stencil, an unchecked panorama box and
        // tonemapping mode 2 behind; the calls after it bring the painter and the engine's modes
        // back.
        SetDockState(1);
        w.clearUndo();
        w.setUndoLevel(-1);
        w.m_pStencilPainter->Reset();
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetFilmTypePost(1);
        MP_UI_SetTonemappingMultipleMode(0);
        MP_UI_SetStencilActive(1);
        CProjectWindowTest::TearDown();
    }
    static HDRPostProcessingDockWidget& D() { return *window().m_pPostProcessingDockWidget; }

    // Variant 0 is the saved state, variant 1 another one that also moves
    // the controls a load starts afresh.
    static void SetDockState(int v)
    {
        HDRPostProcessingDockWidget& d = D();
        const bool a = v == 0;
        d.m_pColorTonesTypButton3->setChecked(a);
        d.m_pColorTonesSlider1->setValueRel(a ? 0.3f : 0.7f);
        d.m_pStencilActiveButton->setChecked(!a);
        CStencilPainter* painter = window().m_pStencilPainter;
        // Emptied first, so the number of stencils depends on the variant alone: two for variant
        // 0, one for variant 1.
        painter->Reset();
        SStencilData unit;
        unit.fRadiusRel = a ? 0.04f : 0.01f;
        unit.fPntSrcPosRel = QPointF(a ? 0.25 : 0.75, 0.5);
        painter->SetStencil(0, unit);
        if (a)
            painter->SetStencil(1, SStencilData());
        GUI::SetCurrentIndex(d.m_pSelectivePainterAmbientLightComboBox, a ? 2 : 0, true);
        GUI::SetCurrentIndex(d.m_pSCAComboBox, a ? 3 : 1, true);
        d.m_pGrainAnalogSizeSlider->setValueRel(a ? 0.2f : 0.8f);
        // A plain member without a control of its own in this list, so it is assigned directly.
        d.m_pGrainAnalogRandomValue = a ? 0.25f : 0.75f;
        d.m_pVirtualDetailCat3Button->setChecked(a);
        d.m_pVirtualDetailStrengthSlider->setValueRel(a ? 0.3f : 0.9f);
        d.m_pPPIntensitySlider->setValueRel(a ? 0.3f : 0.9f);
        d.m_pPOIButton->setChecked(a);
        d.m_pOptimizeOpacitySlider->setValueRel(a ? 0.3f : 0.9f);
        d.m_pPanoramaModeCheckBox->setChecked(a);
        MP_UI_SetFilmTypePost(a ? 0 : 1);
        d.m_pGreyScaleColorSlider->setValueRel(a ? 0.25f : 0.75f);
        d.m_pGreyScaleIntensitySlider->setValueRel(a ? 0.5f : 0.0f);
        d.m_pWebAnimTitleLineEdit->setText(a ? QStringLiteral("Titel") : QString());
        GUI::SetCurrentIndex(d.m_pFilmTypComboBox, a ? 0 : d.m_pFilmTypComboBox->count() - 1, true);
        // Structure type, film type and multiple mode are 0 in variant 0 and something else in
        // variant 1. A load that skipped resetting them would leave variant 1's values standing.
        d.setStructureType(a ? 0 : 4);
        MP_UI_SetTonemappingMultipleMode(a ? 0 : 2);
    }
    // Gathers the controls together with the engine's values behind several of them, so a control
    // that is restored without its engine setting, or the other way round, shows up as a
    // difference.
    static std::vector<QVariant> DockState()
    {
        const HDRPostProcessingDockWidget& d = D();
        const CStencilPainter* painter = window().m_pStencilPainter;
        std::vector<QVariant> s = {d.m_pColorTonesTypButton3->isChecked(),
                                   d.m_pColorTonesSlider1->value(),
                                   d.m_pStencilActiveButton->isChecked(),
                                   MP_GetStencilActive(),
                                   painter->GetStencilCount(),
                                   d.m_pSelectivePainterAmbientLightComboBox->currentIndex(),
                                   d.m_pSCAComboBox->currentIndex(),
                                   MP_GetLuminancePerPixelFlags(),
                                   d.m_pGrainAnalogSizeSlider->value(),
                                   d.m_pGrainAnalogRandomValue,
                                   d.m_pVirtualDetailCat3Button->isChecked(),
                                   d.m_pVirtualDetailStrengthSlider->value(),
                                   d.m_pPPIntensitySlider->value(),
                                   d.m_pPOIButton->isChecked(),
                                   d.m_pOptimizeOpacitySlider->value(),
                                   d.m_pPanoramaModeCheckBox->isChecked(),
                                   MP_GetPanoramaMode(),
                                   MP_GetFilmTypePost(),
                                   d.m_pGreyScaleColorSlider->value(),
                                   d.m_pGreyScaleIntensitySlider->value(),
                                   d.m_pWebAnimTitleLineEdit->text(),
                                   d.m_pFilmTypComboBox->currentIndex(),
                                   d.getStructureType(),
                                   MP_GetTonemappingMultipleMode()};
        // Five values per stencil follow the 24 fixed ones, so variant 0 gives 34 values and
        // variant 1 gives 29. Lists from different stencil counts can therefore never be equal.
        for (unsigned i = 0; i < painter->GetStencilCount(); ++i) {
            const SStencilData unit = painter->GetStencil(int(i));
            s.insert(s.end(), {unit.fRadiusRel, unit.fPntSrcPosRel, unit.fPntDstPosRel, unit.fOpacity,
                               unit.bFindBestMatch});
        }
        return s;
    }
};

TEST_F(UndoPointDockState, ReturningToAPointGivesTheStateThatOpeningTheProjectGives)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    SetDockState(0);
    const QString project = m_Dir.filePath("state.tarvoProject");
    // The project and the undo point are written from the same dock state, with no change between
    // them, so any later difference comes from the way of loading.
    ASSERT_TRUE(Write(project));
    {
        CModalWatchdog watchdog(8000);
        testing::internal::CaptureStdout();
        QMetaObject::invokeMethod(&w, "setUndo");
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
    }
    ASSERT_EQ(w.m_iUndoLevel, 0);

    // Both ways of loading start from variant 1. Without the second SetDockState(1) further down,
    // the opened project would start from a state the undo point had already restored.
    SetDockState(1);
    const std::vector<QVariant> changed = DockState();
    {
        CModalWatchdog watchdog(8000);
        testing::internal::CaptureStdout();
        // Called directly instead of through getUndo, which would also remove the point.
        ASSERT_TRUE(w.readUndoPoint(0));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
    }
    const std::vector<QVariant> undone = DockState();

    SetDockState(1);
    {
        CModalWatchdog watchdog(8000);
        w.saveProjectAct->setEnabled(false);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(w.resetProject());
        // readProject() takes its file from this member, so it is set after the reset and before
        // the read.
        w.m_strProjectPath = project;
        w.readProject();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
    }
    const std::vector<QVariant> opened = DockState();

    EXPECT_EQ(undone, opened);
    // Without this check the test would also pass if neither way of loading changed anything, as
    // both lists would then equal variant 1.
    EXPECT_NE(undone, changed);
    // The saved values came back, the film type and structure started afresh.
    EXPECT_TRUE(D().m_pColorTonesTypButton3->isChecked());
    // The second, default stencil of variant 0 came back as well, and the radius 0.04 below shows
    // that the first one kept its place.
    EXPECT_EQ(w.m_pStencilPainter->GetStencilCount(), 2u);
    EXPECT_FLOAT_EQ(w.m_pStencilPainter->GetStencil(0).fRadiusRel, 0.04f);
    EXPECT_EQ(D().m_pSCAComboBox->currentIndex(), 3);
    EXPECT_EQ(D().m_pWebAnimTitleLineEdit->text(), QStringLiteral("Titel"));
    EXPECT_EQ(MP_GetFilmTypePost(), 0);
    EXPECT_EQ(D().currentFilmType(), 0);
    EXPECT_EQ(D().getStructureType(), 0);
    EXPECT_EQ(MP_GetTonemappingMultipleMode(), 0);
}

} // namespace
