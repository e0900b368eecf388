// Opening and saving projects through the main window's slots: round trips,
// undo recovery, refused files and the save slots.

#include "tests/gui/shell/project_fixture.h"

#include "foundation/app_paths.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/tools/sequence/sequence_player.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>

#include <cmath>

#include <sys/stat.h>

namespace {

using TestSupport::AnswerNextMessageBox;
using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;
using TestSupport::CProjectWindowTest;

// Fixture for tests that save a project with the inherited Write, change the window or the files,
// open the project again through Open and compare. Values a test sets on the window stay there
// after the test, so they are put back either in TearDown or at the end of the test itself.
class ProjectOpen : public CProjectWindowTest
{
protected:
    // These three members are set directly by tests and by opened projects. They are reset before
    // the base class tears down, so the next test starts without an example project or a loaded
    // video.
    void TearDown() override
    {
        window().m_bExampleProject = false;
        window().m_bVideoLoaded = false;
        window().m_strVideoFilePath.clear();
        CProjectWindowTest::TearDown();
    }

    // Opens path with stdout swallowed; no box may stay open.
    void Open(const QString& path)
    {
        // The watchdog has to exist before the slot runs: a modal box would keep invokeMethod from
        // returning. A test that expects a box arms its answer before calling Open, so the box is
        // closed in time and Fired stays false.
        CModalWatchdog watchdog(8000);
        testing::internal::CaptureStdout();
        // Calling by name reaches the slot whatever its access level. Window and test share a
        // thread, so the call is direct and the project is opened or refused by the time it
        // returns.
        QMetaObject::invokeMethod(&window(), "openProject", Q_ARG(QString, path));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
    }

    // A copy of what one exposure must keep across a round trip. It holds bytes rather than
    // pointers, because opening a project replaces the series and its buffers.
    struct SExposureState
    {
        QByteArray image, weights;
        bool active, master;
        float globalWeight;
    };
    // Takes one entry per exposure in series order, so two results can be compared index by index.
    static std::vector<SExposureState> State(const CExposureSeries* series)
    {
        std::vector<SExposureState> state;
        for (const CExposure* e : series->m_vExposures) {
            // The width is widened before the multiplication, so the pixel count and the byte
            // sizes derived from it are not computed in int.
            const qsizetype pixels = qsizetype(e->m_iWidth) * e->m_iHeight;
            // QByteArray copies the bytes it is given. A pixel takes 6 bytes in the image, three
            // 16-bit channels, and 2 bytes in the weight map, one int16_t.
            state.push_back({ QByteArray(reinterpret_cast<const char*>(e->m_pImage), pixels * 6),
                              QByteArray(reinterpret_cast<const char*>(e->m_pManualWeight), pixels * 2), e->m_bActive,
                              e->m_bMaster, e->m_fGlobalWeight });
        }
        return state;
    }
};

// The order carries the proof: set unusual values, take a snapshot, write, move the files, set
// different values, then open. A value that opening failed to restore would still show the second
// setting and fail its check.
TEST_F(ProjectOpen, RoundTripRestoresTheSeriesAndTheWindowValuesAlsoAfterAMove)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = LoadRealSeries();
    ASSERT_NE(series, nullptr);
    // flags, a painted weight map, another master
    series->m_vExposures[0]->m_bActive = false;
    // a weight of its own: the preset goes to "custom", as the weight slider
    // sets it (the fusion after opening applies any other preset again)
    series->m_vExposures[1]->m_fGlobalWeight = 0.375f;
    w.m_pExposureSeriesDock->ResetPresetToIndex(0);
    CExposure* painted = series->m_vExposures[2];
    // Fills the map with a pattern between -1000 and 1000, so shifted or cut rows show up. Pixel
    // 54 gives 1998 % 2001 - 1000 = 998, pixel 55 gives 2035 % 2001 - 1000 = -966.
    for (int i = 0; i < painted->m_iWidth * painted->m_iHeight; ++i)
        painted->m_pManualWeight[i] = int16_t((i * 37) % 2001 - 1000);
    for (CExposure* e : series->m_vExposures)
        e->m_bMaster = e == painted;
    // The master is held twice, as a flag on each exposure and as this pointer. Both have to name
    // the same exposure, and both are checked after opening.
    series->m_pMaster = painted;
    // Taken after the last change to the exposures and before writing, so it is exactly what the
    // project should contain.
    const auto before = State(series);

    w.m_bVideoLoaded = true;
    w.m_strVideoFilePath = "/videos/clip.mp4";
    MP_UI_SetVideoFrameNumber(12);
    MP_UI_SetVideoDuration(4.5f);
    SSequencePlayerState player;
    player.ePlayMode = 1;
    player.bImageBlend = false;
    player.fSpeed = 1.5f;
    player.fDir = -1.0f;
    player.fSequencePosRel = 0.25f;
    player.fWeightBlendRel = 0.5f;
    player.fSpeedMin = 9.0f;   // not carried by the project
    w.m_pSequencePlayer->SetState(player);
    // The mode has to be switched before writing, because the project records it and the test
    // later expects the dock to be hidden again.
    w.updateDockWidgets(4);   // post-processing mode: the exposure dock hidden
    ASSERT_FALSE(w.m_pExposureSeriesDock->isVisible());

    ASSERT_TRUE(Write(m_Dir.filePath("trip.tarvoProject")));
    // moved with its data folder
    const QString moved = m_Dir.filePath("moved");
    // The project file and its data folder are moved together and keep their common base name.
    // Nothing is left at the old place, so an open that relied on the old absolute path would find
    // no data.
    ASSERT_TRUE(QDir().mkpath(moved));
    ASSERT_TRUE(QFile::rename(m_Dir.filePath("trip.tarvoProject"), moved + "/trip.tarvoProject"));
    ASSERT_TRUE(QDir().rename(m_Dir.filePath("trip.tarvodata"), moved + "/trip.tarvodata"));
    // the values change before opening (the series' too: the allocator may
    // give the reopened series the old one's address)
    series->m_vExposures[0]->m_bActive = true;
    series->m_vExposures[1]->m_fGlobalWeight = 1.0f;
    w.m_pExposureSeriesDock->ResetPresetToIndex(1);
    w.m_bVideoLoaded = false;
    w.m_strVideoFilePath.clear();
    MP_UI_SetVideoFrameNumber(0);
    MP_UI_SetVideoDuration(1.0f);
    // A default state differs from the saved one in the checked fields, and it is also where the
    // later expectation for fSpeedMin comes from.
    w.m_pSequencePlayer->SetState(SSequencePlayerState());
    w.updateDockWidgets(1);

    Open(moved + "/trip.tarvoProject");
    // The series is read from the window again, since the local pointer belongs to the series that
    // opening replaced and must not be used from here on.
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    const auto after = State(w.m_pExposureSeries);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so a mismatch does not print
        // whole images into the log.
        EXPECT_TRUE(after[i].image == before[i].image);
        EXPECT_TRUE(after[i].weights == before[i].weights);
        EXPECT_EQ(after[i].active, before[i].active);
        EXPECT_EQ(after[i].master, before[i].master);
        // An exact comparison is possible because 0.375 is 3/8 and has an exact float
        // representation.
        EXPECT_EQ(after[i].globalWeight, before[i].globalWeight);
    }
    EXPECT_EQ(w.m_pExposureSeries->m_pMaster, w.m_pExposureSeries->m_vExposures[2]);
    EXPECT_EQ(w.m_pExposureSeriesDock->weightPresetIndex(), 0);
    EXPECT_EQ(w.m_strProjectPath, moved + "/trip.tarvoProject");
    // A freshly opened project has no unsaved changes, so the save action is off.
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(w.m_iSaveMode, 8);
    EXPECT_TRUE(w.m_bVideoLoaded);
    EXPECT_EQ(w.m_strVideoFilePath, "/videos/clip.mp4");
    EXPECT_EQ(MP_GetVideoFrameNumber(), 12);
    EXPECT_FLOAT_EQ(MP_GetVideoDuration(), 4.5f);
    const SSequencePlayerState& back = w.m_pSequencePlayer->GetState();
    EXPECT_EQ(back.ePlayMode, 1);
    EXPECT_FALSE(back.bImageBlend);
    EXPECT_FLOAT_EQ(back.fSpeed, 1.5f);
    EXPECT_FLOAT_EQ(back.fDir, -1.0f);
    EXPECT_FLOAT_EQ(back.fSequencePosRel, 0.25f);
    EXPECT_FLOAT_EQ(back.fWeightBlendRel, 0.5f);
    // The 9.0 set before saving does not come back: the field has the value 0.2 of a default
    // state.
    EXPECT_FLOAT_EQ(back.fSpeedMin, 0.2f);
    // saved in post-processing mode, opened in post-processing mode
    EXPECT_FALSE(w.m_pExposureSeriesDock->isVisible());
    // Puts the mode, the video values and the player back for the tests that follow.
    w.updateDockWidgets(1);
    MP_UI_SetVideoFrameNumber(0);
    MP_UI_SetVideoDuration(1.0f);
    w.m_pSequencePlayer->SetState(SSequencePlayerState());
}

// Covers the fallbacks for a key that is absent and for a text that names no play mode. Both lead
// to 3, and the rest of the project still loads.
TEST_F(ProjectOpen, MissingSaveModeLoadsWithModeThreeAndUnknownPlayModeIsThree)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    const QString path = m_Dir.filePath("mode.tarvoProject");
    ASSERT_TRUE(Write(path));
    {
        // The inner block matters: QSettings writes its changes to the file at the latest when it
        // is destroyed, and that has to happen before Open reads it.
        QSettings ini(path, QSettings::IniFormat);
        ini.remove("SaveMode");
        ini.setValue("SequencePlayer/ePlayMode", "ePM_SIDEWAYS");
    }
    Open(path);
    EXPECT_EQ(w.m_iSaveMode, 3);
    EXPECT_EQ(w.m_pSequencePlayer->GetState().ePlayMode, 3);
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    EXPECT_EQ(w.m_pExposureSeries->m_vExposures.size(), 3);
    w.m_pSequencePlayer->SetState(SSequencePlayerState());
}

// A stored duration that parses as a float but is not finite must neither reach the video state
// nor return to the file at the next save.
TEST_F(ProjectOpen, NonFiniteVideoDurationReadsAsMissingAndIsNotSavedBack)
{
    window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    for (const char* text : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(text);
        const QString path = m_Dir.filePath("duration.tarvoProject");
        // Writing the project anew in each pass replaces the bad duration of the pass before.
        ASSERT_TRUE(Write(path));
        {
            QSettings ini(path, QSettings::IniFormat);
            ini.setValue("VideoDuration", QString::fromLatin1(text));
        }
        // The 7.0 tells the fallback from a leftover: 1.0 after opening can only have been set by
        // the open.
        MP_UI_SetVideoDuration(7.0f);
        Open(path);
        EXPECT_EQ(MP_GetVideoDuration(), 1.0f);
        ASSERT_TRUE(Write(path));
        EXPECT_TRUE(std::isfinite(QSettings(path, QSettings::IniFormat).value("VideoDuration").toDouble()));
    }
    MP_UI_SetVideoDuration(1.0f);
}

// The undo level is the index of the newest point, so the timeline has level + 1 entries and -1
// means there are none. Opening copies the points from the project's data folder to the user
// folder and limits the stored level to the folders found there.
TEST_F(ProjectOpen, UndoPointsComeBackClampedToTheFoldersThatExist)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    for (int i = 0; i < 4; ++i)
        MakeUndoFolder(i, QStringLiteral("Punkt %1").arg(i));
    // a short thumbnail file: the rest of the entry's picture stays black
    ASSERT_TRUE(WriteBytes(s_pHome->userFolder() + "temp1/undo.dat", QByteArray(100, char(7))));
    MP_UI_SetUndoSave(1);
    // Four folders, temp0 to temp3, make 3 the highest level.
    w.m_iUndoLevel = 3;
    const QString path = m_Dir.filePath("undo.tarvoProject");
    ASSERT_TRUE(Write(path));
    // With the user folder emptied, the points can only come back from the copies in the project.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(w.removeDir(s_pHome->userFolder() + QStringLiteral("temp%1").arg(i)));

    Open(path);
    EXPECT_EQ(w.m_iUndoLevel, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(QFile::exists(s_pHome->userFolder() + QStringLiteral("temp%1/undo.dat").arg(i))) << i;
    const HDRTimelineDockWidget* dock = w.m_pTimelineDock;
    ASSERT_EQ(dock->getEntryCount(), 4);
    EXPECT_EQ(dock->m_vecTexts[3], "Punkt 3");
    // the thumbnails as the entries show them (high bytes): grey 4, and the
    // short file's 100 bytes of 7 followed by black
    const QImage fourth = dock->m_vecLabels[3]->pixmap().toImage();
    EXPECT_EQ(fourth.pixel(0, 0), qRgb(4, 4, 4));
    // The last pixel of the 160 x 120 thumbnail, so the whole picture was read and not just its
    // start.
    EXPECT_EQ(fourth.pixel(159, 119), qRgb(4, 4, 4));
    const QImage second = dock->m_vecLabels[1]->pixmap().toImage();
    // 100 bytes at 6 bytes per pixel fill pixels 0 to 15 with 96 bytes. The remaining 4 cover red
    // and green of pixel 16, hence (7, 7, 0), and pixel 17 onwards is black.
    EXPECT_EQ(second.pixel(15, 0), qRgb(7, 7, 7));
    EXPECT_EQ(second.pixel(16, 0), qRgb(7, 7, 0));
    EXPECT_EQ(second.pixel(17, 0), qRgb(0, 0, 0));
    EXPECT_EQ(second.pixel(159, 119), qRgb(0, 0, 0));
    EXPECT_TRUE(w.timelineWindowAct->isChecked());

    // a level far above the folders that exist: only those come back
    const QString data = HDRMainWindow::projectDataFolder(path);
    QSettings(data + "/timeline.ini", QSettings::IniFormat).setValue("undolevel", 1000000);
    // With temp2 gone the count ends at the gap: temp0 and temp1 give level 1, although temp3 is
    // still in the data folder.
    ASSERT_TRUE(w.removeDir(data + "/temp2"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(w.removeDir(s_pHome->userFolder() + QStringLiteral("temp%1").arg(i)));
    Open(path);
    EXPECT_EQ(w.m_iUndoLevel, 1);
    EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), 2);
    EXPECT_TRUE(QFile::exists(s_pHome->userFolder() + "temp1/undo.dat"));
    EXPECT_FALSE(QFileInfo::exists(s_pHome->userFolder() + "temp2"));

    // without the key, undo folder 0 comes back
    QSettings(data + "/timeline.ini", QSettings::IniFormat).remove("undolevel");
    Open(path);
    EXPECT_EQ(w.m_iUndoLevel, 0);
    EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), 1);

    // stored levels far outside int, and a pipe where a note or the thumbnail
    // of point 0 or the timeline itself should be: the open ends, the level
    // stays within the folders there (temp0 and temp1)
    struct SStored
    {
        const char* value;   // "undolevel", or null for a pipe as timeline.ini
        const char* pipe;    // a file of temp0 made a pipe, or null
        int level;
    };
    // Cutting the five large numbers to 32 bits would give 1, 0, 0, -1 and 0. The expected levels
    // differ from that in each case, so a narrowing before the clamp is noticed. Negative values
    // mean no points, and values that are too large end at level 1.
    const SStored stored[] = {
        { "-4294967295", nullptr, -1 },          { "-4294967296", nullptr, -1 },
        { "4294967296", nullptr, 1 },            { "9223372036854775807", nullptr, 1 },
        { "-9223372036854775808", nullptr, -1 }, { "1", "datetime.ini", 1 },
        { "1", "undo.dat", 1 },                  { nullptr, nullptr, -1 },
    };
    for (const SStored& k : stored) {
        SCOPED_TRACE(k.value ? k.value : "pipe");
        const QString timeline = data + "/timeline.ini";
        // Removed first in each round, because mkfifo fails if the path already exists.
        QFile::remove(timeline);
        if (k.value) {
            ASSERT_TRUE(WriteBytes(timeline, QByteArray("[General]\nundolevel=") + k.value + "\n"));
        } else {
            // Opening a pipe for reading blocks while nobody has it open for writing. An open that
            // did not check for a regular file first would hang here.
            ASSERT_EQ(mkfifo(QFile::encodeName(timeline).constData(), 0600), 0);
        }
        QString piped;
        QByteArray kept;
        if (k.pipe) {
            piped = data + "/temp0/" + k.pipe;
            QFile f(piped);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The content is kept so the file can be put back at the end of the round; the
            // following rounds open the same project.
            kept = f.readAll();
            f.close();
            ASSERT_TRUE(QFile::remove(piped));
            ASSERT_EQ(mkfifo(QFile::encodeName(piped).constData(), 0600), 0);
        }
        const QElapsedTimer clock = [] { QElapsedTimer t; t.start(); return t; }();
        Open(path);
        // A generous bound: it catches an open that waits on the pipe for a while, without
        // depending on the speed of the machine.
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_EQ(w.m_iUndoLevel, k.level);
        EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), k.level + 1);
        if (k.pipe) {
            // The pipe must still be there as a pipe, so opening neither replaced it nor deleted
            // it from the project.
            EXPECT_TRUE(QFileInfo(piped).exists() && !QFileInfo(piped).isFile());
            // Damage to point 0 leaves point 1 with its caption. The caption of point 0 is empty
            // only if datetime.ini was the pipe, since that is the file the caption comes from.
            EXPECT_EQ(w.m_pTimelineDock->m_vecTexts[1], "Punkt 1");
            if (QLatin1String(k.pipe) == QLatin1String("datetime.ini")) {
                EXPECT_TRUE(w.m_pTimelineDock->m_vecTexts[0].isEmpty());
            }
            ASSERT_TRUE(QFile::remove(piped));
            ASSERT_TRUE(WriteBytes(piped, kept));
        }
    }
    // The last round left a pipe under this name. The undo folders and the timeline window lie
    // outside the project and are reset for later tests.
    QFile::remove(data + "/timeline.ini");
    for (int i = 0; i < 2; ++i)
        w.removeDir(s_pHome->userFolder() + QStringLiteral("temp%1").arg(i));
    w.timelineWindowAct->setChecked(false);
}

// Each damaged project has to be refused before anything of the open one is given up. Pointer,
// path, exposure count and save action are therefore compared after every case.
TEST_F(ProjectOpen, HostileProjectsAreRefusedWithAMessageAndTheOpenWorkStays)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    const QString good = m_Dir.filePath("good.tarvoProject");
    ASSERT_TRUE(Write(good));
    CExposureSeries* open = w.m_pExposureSeries;
    // Stands for unsaved changes: a refused open must not mark the current work as saved.
    w.saveProjectAct->setEnabled(true);

    for (const SDamage& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        // Each case is made from the intact project, so damages do not add up from one case to the
        // next.
        const QString ini = DamagedCopy(good, c);
        QString text;
        int boxes = 0;
        // Armed before Open because the box appears and has to be closed while the slot is still
        // running. Declaring the counter inside the loop makes the check one box per case.
        AnswerNextMessageBox(&text, &boxes);
        Open(ini);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(text, QString::fromUtf8(c.message));
        // The same address together with the unchanged count shows that the series was kept, not
        // closed and loaded again.
        EXPECT_EQ(w.m_pExposureSeries, open);
        EXPECT_EQ(w.m_pExposureSeries->m_vExposures.size(), 3);
        EXPECT_EQ(w.m_strProjectPath, good);
        EXPECT_TRUE(w.saveProjectAct->isEnabled());
    }
}

// The collection's damaged projects: a master marked synthetic and a
// missing, non-finite or sub-pixel preview scale open with the intact
// project's result; a renamed series group, a count below the
// exposure groups and synthetic exposures without a master are refused with
// a message naming the file.
TEST_F(ProjectOpen, DamagedReproducersOpenAsTheirFilesSayOrAreRefused)
{
    HDRMainWindow& w = window();
    const QString fixtures = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/projects/");
    // Copies a fixture project with its data folder into a directory of its own. The second name
    // allows one fixture to be used twice, since QFile::copy does not overwrite an existing
    // target.
    const auto copy = [&](const char* name, const char* as = nullptr) {
        const QString folder = m_Dir.filePath(QLatin1String(as ? as : name));
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(fixtures + name + "/p.tarvoProject", folder + "/p.tarvoProject"));
        // QFile::copy takes over the permissions of the source, so a copy of a read-only fixture
        // could not be edited through QSettings.
        QFile::setPermissions(folder + "/p.tarvoProject", QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(w.copyDir(fixtures + name + "/p.tarvodata", folder + "/p.tarvodata", false));
        return folder + "/p.tarvoProject";
    };
    // Returns a copy of the fused pixels, which stays valid when the next project is opened, or an
    // empty array if there is no result.
    const auto result = [&] {
        int rw = 0, rh = 0;
        const unsigned short* pixels = w.getFusionResult(&rw, &rh);
        return pixels ? QByteArray(reinterpret_cast<const char*>(pixels), qsizetype(rw) * rh * 6) : QByteArray();
    };
    // The intact project: the master not marked synthetic.
    const QString intact = copy("project_master_synthetic", "intact");
    // The temporary QSettings is destroyed at the end of the statement, which writes the change
    // before the project is opened.
    QSettings(intact, QSettings::IniFormat).setValue("Exposure0001/Synthetic", false);
    // 0.3 does not fit the stored previews, so a scale left over from before the open would fail
    // the checks below.
    MP_UI_SetPreviewScalingFactor(0.3f);
    Open(intact);
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    const QByteArray expected = result();
    ASSERT_FALSE(expected.isEmpty());
    // The preview scale in use gives the previews in use (16 x 12 of 64 x 48 images).
    const float scale = MP_GetPreviewScalingFactor();
    // Checks that scaling the image gives the preview size, with up to a pixel of room for
    // rounding down. For a 64 pixel wide image and a 16 pixel preview, 0.25 gives 16 and passes,
    // while 0.3 gives 19.2, above 17.01, and fails. The scale is captured by value, the series is
    // looked up at each call.
    const auto givesPreviews = [&w, scale] {
        const CExposureSeries& s = *w.m_pExposureSeries;
        const double sw = double(s.m_iWidth) * scale, sh = double(s.m_iHeight) * scale;
        return sw > s.m_iPreviewWidth - 0.01 && sw < s.m_iPreviewWidth + 1.01 && sh > s.m_iPreviewHeight - 0.01 &&
               sh < s.m_iPreviewHeight + 1.01;
    };
    EXPECT_TRUE(givesPreviews()) << scale;

    for (const char* name :
         { "project_master_synthetic", "project_scaling_missing", "project_scaling_nan", "project_scaling_tiny_1e-45",
           "project_scale_0.5_previews_16x12" }) {
        SCOPED_TRACE(name);
        const QString ini = copy(name);
        MP_UI_SetPreviewScalingFactor(0.3f);
        Open(ini);
        ASSERT_NE(w.m_pExposureSeries, nullptr);
        EXPECT_EQ(w.m_strProjectPath, ini);
        ASSERT_EQ(w.m_pExposureSeries->m_vExposures.size(), 3);
        EXPECT_FALSE(w.m_pExposureSeries->m_pMaster->m_bSynthetic);
        // Each damaged file has to give the very pixels of the intact project, not merely open.
        EXPECT_EQ(result(), expected);
        EXPECT_EQ(MP_GetPreviewScalingFactor(), scale);
        EXPECT_TRUE(givesPreviews());
    }

    // A project of this window without its preview scale, or with one that
    // is not a number, has the scale its series had when it was new.
    ASSERT_NE(LoadRealSeries(), nullptr);
    // Read right after loading, before it is overwritten below, as the expected value for a
    // project that stores no usable scale.
    const float newSeries = MP_GetPreviewScalingFactor();
    const QString good = m_Dir.filePath("good.tarvoProject");
    ASSERT_TRUE(Write(good));
    MP_UI_SetPreviewScalingFactor(0.3f);
    // The undamaged project is opened first, so the variants are compared with a reopened project
    // and not with the series as it was loaded.
    Open(good);
    ASSERT_EQ(MP_GetPreviewScalingFactor(), newSeries);
    const QByteArray written = result();
    for (const char* stored : { "", "nan" }) {
        SCOPED_TRACE(stored);
        const QString ini = m_Dir.filePath(QStringLiteral("scale_%1.tarvoProject").arg(stored));
        ASSERT_TRUE(QFile::copy(good, ini));
        // The data folder belongs to the project by its path, so the copy needs one under its own
        // name.
        ASSERT_TRUE(w.copyDir(HDRMainWindow::projectDataFolder(good), HDRMainWindow::projectDataFolder(ini), false));
        {
            QSettings settings(ini, QSettings::IniFormat);
            if (*stored)
                settings.setValue("ExposureSeries/ScalingFactor", QString::fromLatin1(stored));
            else
                settings.remove("ExposureSeries/ScalingFactor");
        }
        MP_UI_SetPreviewScalingFactor(0.3f);
        Open(ini);
        EXPECT_EQ(w.m_strProjectPath, ini);
        EXPECT_EQ(MP_GetPreviewScalingFactor(), newSeries);
        EXPECT_EQ(result(), written);
    }

    const struct
    {
        const char* name;
        const char* names;   // what the refusal's detail names besides the file
    } refused[] = {
        { "project_series_group_renamed", "ExposureSeries/Size fehlt" },
        { "project_size_below_groups_2_of_3", "ExposureSeries/Size ist 2, die Datei enthält aber 3 Belichtungen" },
        { "project_all_synthetic_no_master", "Exposure0000 ist synthetisch, die Datei nennt aber keinen Master" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString ini = copy(c.name);
        CExposureSeries* open = w.m_pExposureSeries;
        const QString openPath = w.m_strProjectPath;
        QString text, detail;
        int boxes = 0;
        // The general helper is used because the informative text is needed as well as the main
        // text. The handler has to close the box itself, or Open would not return.
        AnswerNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                detail = box->informativeText();
                ++boxes;
                box->done(0);
            }
        });
        Open(ini);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(text, "Projektdateien unvollständig.");
        // The detail has to start with the path of the refused file, so the user learns which one
        // is damaged and not only what is wrong.
        EXPECT_TRUE(detail.startsWith("Die Projektdatei " + ini + " ist beschädigt: ")) << detail.toStdString();
        EXPECT_TRUE(detail.contains(QString::fromUtf8(c.names))) << detail.toStdString();
        EXPECT_EQ(w.m_pExposureSeries, open);
        EXPECT_EQ(w.m_strProjectPath, openPath);
    }
}

// The three parts build on each other: save under a new name, fail to save, then save
// successfully. The history index may rise by one for the first and the last, and not for the
// failure.
TEST_F(ProjectOpen, SaveSlotsGuardExamplesNameFilesAndRecordHistoryOnlyForWrittenProjects)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    w.m_pOptionsWindow->m_pDefaultPathLineEdit[HDROptionsWindow::PATH_PROJECTS]->setText(m_Dir.path());

    // "MeinProjekt" in the dialog saves MeinProjekt.tarvoProject
    const int entries = w.readHistoryIndex();
    // An ASSERT in here leaves only the lambda. If another modal came up, it would stay open and
    // the watchdog would report it.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(m_Dir.filePath("MeinProjekt"));
        // QFileDialog declares accept as protected, so it is called by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    {
        CModalWatchdog watchdog(8000);
        testing::internal::CaptureStdout();
        QMetaObject::invokeMethod(&w, "saveProjectAs");
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
    }
    const QString mine = m_Dir.filePath("MeinProjekt.tarvoProject");
    EXPECT_EQ(w.m_strProjectPath, mine);
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_TRUE(QFileInfo(m_Dir.filePath("MeinProjekt.tarvodata")).isDir());
    EXPECT_EQ(w.readHistoryIndex(), entries + 1);

    // Taken after the first save, so the comparison below covers the project file and its data
    // folder.
    const auto files = Snapshot(m_Dir.path());
    QString text;
    int boxes = 0;
    // a failed save: no history entry, still unsaved, the old project intact
    CExposure* e = w.m_pExposureSeries->m_vExposures[0];
    int16_t* weights = e->m_pManualWeight;
    // A missing weight map makes the save fail. The exposure still owns the buffer, so the pointer
    // is put back straight after the attempt, before the next save needs it.
    e->m_pManualWeight = nullptr;
    w.saveProjectAct->setEnabled(true);
    AnswerNextMessageBox(&text, &boxes);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(w.saveProject());
    testing::internal::GetCapturedStdout();
    e->m_pManualWeight = weights;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(w.readHistoryIndex(), entries + 1);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    // Comparing all files shows that the failed attempt neither touched the earlier project nor
    // left partial files beside it.
    EXPECT_EQ(Snapshot(m_Dir.path()), files);

    // a good save records it
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.saveProject());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.readHistoryIndex(), entries + 2);
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
    w.m_pOptionsWindow->m_pDefaultPathLineEdit[HDROptionsWindow::PATH_PROJECTS]->clear();
}

// Works on a stand-alone program folder, so the examples are the ones written here: example 1
// exists and example 2 does not.
TEST_F(ProjectOpen, ExampleProjectOpensFromTheProgramFolderAndIsNeverOverwritten)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    // the program folder with example 1, written by this program
    const QString program = m_Dir.filePath("program");
    ASSERT_TRUE(QDir().mkpath(program + "/examples/tarvo"));
    ASSERT_TRUE(Write(program + "/examples/tarvo/1.tarvoProject"));
    // The series that was written is replaced and the path cleared, so the path and series checked
    // later come from opening the example.
    delete w.m_pExposureSeries;
    w.m_pExposureSeries = nullptr;
    ASSERT_NE(LoadRealSeries(), nullptr);
    w.m_strProjectPath.clear();
    // The override applies to the whole process and points into this test's directory, so it is
    // taken back at the end.
    Helper::SetAppFolderOverride(program);
    // The reference for the refused save: no file in the program folder may differ from it
    // afterwards.
    const auto files = Snapshot(program);

    CModalWatchdog watchdog(8000);
    testing::internal::CaptureStdout();
    w.example1Act->trigger();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(w.m_bExampleProject);
    EXPECT_EQ(w.m_strProjectPath, program + "/examples/tarvo/1.tarvoProject");
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    EXPECT_EQ(w.m_pExposureSeries->m_vExposures.size(), 3);

    // saving is refused and changes no file, even with changes pending
    w.saveProjectAct->setEnabled(true);
    QString text;
    int boxes = 0;
    AnswerNextMessageBox(&text, &boxes);
    EXPECT_FALSE(w.saveProject());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, "Beispielprojekte können nicht überschrieben werden.");
    EXPECT_EQ(Snapshot(program), files);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());

    // example 2 is missing: refused before example 1 is reset
    CExposureSeries* example = w.m_pExposureSeries;
    // The counter still holds 1 from the refused save and has to start again for the next box.
    boxes = 0;
    AnswerNextMessageBox(&text, &boxes);
    testing::internal::CaptureStdout();
    w.example2Act->trigger();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, "Projektdateien unvollständig.");
    EXPECT_EQ(w.m_pExposureSeries, example);
    EXPECT_EQ(w.m_strProjectPath, program + "/examples/tarvo/1.tarvoProject");
    EXPECT_TRUE(w.m_bExampleProject);
    Helper::SetAppFolderOverride(QString());
}

// A recovery file is a full project written on the side. Path, example flag, save action and
// history are given distinct values first, so that any change to them is visible.
TEST_F(ProjectOpen, RecoveryProjectIsWrittenWithoutTouchingTheProjectState)
{
    HDRMainWindow& w = window();
    const QString recover = m_Dir.filePath("Recover.tarvoProject");
    // nothing loaded: nothing written
    delete w.m_pExposureSeries;
    // The null pointer is how the window knows that no series is loaded; after the delete it would
    // otherwise dangle.
    w.m_pExposureSeries = nullptr;
    w.saveProjectAsAct->setEnabled(false);
    EXPECT_FALSE(w.saveRecoveryProject(recover));
    EXPECT_FALSE(QFile::exists(recover));

    ASSERT_NE(LoadRealSeries(), nullptr);
    w.m_strProjectPath = m_Dir.filePath("current.tarvoProject");
    // saveProject refuses while this flag is set. The recovery has to be written all the same, and
    // leave the flag as it is.
    w.m_bExampleProject = true;
    w.saveProjectAct->setEnabled(true);
    const int entries = w.readHistoryIndex();
    CModalWatchdog watchdog(4000);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.saveRecoveryProject(recover));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(QFile::exists(recover));
    EXPECT_TRUE(QFileInfo(m_Dir.filePath("Recover.tarvodata")).isDir());
    // Goes beyond the files existing: the recovery project must pass the window's own check of a
    // project's files.
    EXPECT_EQ(w.checkProjectFiles(recover), HDRMainWindow::ePC_OK);
    EXPECT_EQ(w.m_strProjectPath, m_Dir.filePath("current.tarvoProject"));
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_TRUE(w.m_bExampleProject);
    EXPECT_EQ(w.readHistoryIndex(), entries);
}

} // namespace
