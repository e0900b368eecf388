// A video cut into frames by ffmpeg and loaded as a series: the frame folder,
// ffmpeg's exact arguments (a fake ffmpeg in the program folder), the frame
// step, the 2000-file limit, a reused folder, the first-use warning, a
// missing, failing or stopped ffmpeg, and one run of the real ffmpeg.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_progresswindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::CModalScript;

// The script answers dialogs by these German texts and records them in m_lstSeen, so they have to
// match the program's wording exactly.
const QString c_Warning = QStringLiteral("Video in Bildsequenz umwandeln");
const QString c_Preparation = QStringLiteral("Bildvorbereitung anzeigen");
const QString c_Format = QStringLiteral("Bildformat wählen");
const QString c_Step = QStringLiteral("Bildsequenz aus Video direkt einladen?");

// This path lies next to the test executable, not in the temporary folder, so tests running in
// parallel would overwrite each other's fake. The lock in SetUp() prevents that.
QString ProgramFolderFfmpeg()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ffmpeg/ffmpeg");
}

// Fixture that holds the inter-process lock for a whole test, supplies a dummy video in a
// temporary folder and brings the shared window state to a known start. A test installs a fake
// ffmpeg, scripts the dialogs, calls Run() and then reads the recorded arguments and the loaded
// names.
class VideoFrames : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        // The program folder is shared by every test process: one at a time.
        m_Lock.setStaleLockTime(0);
        // With a stale time of 0 a lock is not taken over because of its age, so a slow test in
        // another process keeps it. If locking fails, the test body is skipped but TearDown()
        // still runs.
        ASSERT_TRUE(m_Lock.lock());
        // A run that ended before its TearDown() may have left a fake behind, and the tests for a
        // missing and for the real ffmpeg need this place empty.
        QFile::remove(ProgramFolderFfmpeg());
        ASSERT_TRUE(m_Dir.isValid());
        HDRMainWindow& w = window();
        w.m_strPluginType.clear();
        w.saveProjectAct->setEnabled(false);
        // With this static flag off the warning does not appear, so the answer ScriptPngAt()
        // prepares for it stays unused unless a test turns the flag on.
        HDRMainWindow::s_bVideoWarning = false;
        // The extra dot in the base name checks that it is replaced too: the frame folder becomes
        // take_1_mp4_png.
        m_strVideo = m_Dir.filePath(QStringLiteral("take.1.mp4"));
        QFile video(m_strVideo);
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        video.write("not decoded by the fake");
    }
    void TearDown() override
    {
        QFile::remove(ProgramFolderFfmpeg());
        window().m_bVideoIsLoaded = false;
        window().m_strVideoFilePath.clear();
        HDRMainWindow::s_bVideoWarning = true;
        CCalcWindowTest::TearDown();
        // Unlocked last, after the fake is gone, so that the next process does not find this
        // test's program.
        m_Lock.unlock();
    }
    // A 16 x 16 PNG as octal escapes for the shell's printf.
    static QString PngEscapes(int brightness)
    {
        FIBITMAP* bmp = FreeImage_Allocate(16, 16, 24);
        for (unsigned y = 0; y < 16; ++y) {
            BYTE* line = FreeImage_GetScanLine(bmp, int(y));
            // 16 pixels of 3 bytes make 48 bytes a row. With brightness 90 the largest value is 90
            // + 47 + 15 = 152, so nothing wraps in the byte.
            for (unsigned x = 0; x < 48; ++x)
                line[x] = BYTE(brightness + int(x + y));
        }
        FIMEMORY* memory = FreeImage_OpenMemory();
        EXPECT_TRUE(FreeImage_SaveToMemory(FIF_PNG, bmp, memory, 0));
        BYTE* data = nullptr;
        DWORD size = 0;
        // The pointer leads into the memory stream's own buffer, so the bytes are converted before
        // FreeImage_CloseMemory().
        FreeImage_AcquireMemory(memory, &data, &size);
        QString escaped;
        // Three octal digits for every byte, so 10 becomes \012 and a digit that follows cannot be
        // read as part of the escape. The zero bytes of a PNG also need this form, as a shell
        // variable cannot hold them.
        for (DWORD i = 0; i < size; ++i)
            escaped += QStringLiteral("\\%1").arg(int(data[i]), 3, 8, QLatin1Char('0'));
        FreeImage_CloseMemory(memory);
        FreeImage_Unload(bmp);
        return escaped;
    }
    // A fake ffmpeg that records its arguments, writes frames 1..frames
    // into the pattern (real PNGs, or empty files except the listed ones)
    // with shell built-ins only, and exits with the code.
    void InstallFakeFfmpeg(int frames, int exitCode, QList<int> realOnly = {}, int sleepSeconds = 0)
    {
        QDir().mkpath(QFileInfo(ProgramFolderFfmpeg()).path());
        QString script = QStringLiteral("#!/bin/sh\n");
        // One argument per line, written before anything else, so the record exists even if the
        // script then sleeps or fails. ReceivedArgs() splits at the line ends.
        script += QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(ArgsFile());
        // exec replaces the shell with sleep, so ending the started process ends the sleep itself
        // and leaves no child behind. The lines after it are not reached.
        if (sleepSeconds > 0)
            script += QStringLiteral("exec sleep %1\n").arg(sleepSeconds);
        // The empty loop leaves the last argument in $last, which is the output pattern. Cutting
        // the pattern's file name off it gives the frame folder.
        script += QStringLiteral("D='") + PngEscapes(90) + QStringLiteral("'\nfor last; do :; done\n");
        script += QStringLiteral("base=${last%frame_%05d.png}\n");
        // Zero padding without an external program: for i = 7, n is 100007, and removing the
        // leading 1 gives 00007. This holds up to 99999 frames.
        script += QStringLiteral("i=1\nwhile [ $i -le %1 ]; do\n  n=$((100000+i)); f=\"${base}frame_${n#1}.png\"\n")
                      .arg(frames);
        if (realOnly.isEmpty()) {
            script += QStringLiteral("  printf \"$D\" > \"$f\"\n");
        } else {
            // Builds one shell condition, for example [ $i -eq 2500 ] || [ $i -eq 2501 ]. Frames
            // outside the list become empty files, which exist in the folder but cannot be loaded
            // as pictures.
            QStringList tests;
            for (int r : realOnly)
                tests << QStringLiteral("[ $i -eq %1 ]").arg(r);
            script += QStringLiteral("  if %1; then printf \"$D\" > \"$f\"; else : > \"$f\"; fi\n")
                          .arg(tests.join(QStringLiteral(" || ")));
        }
        script += QStringLiteral("  i=$((i+1))\ndone\nexit %1\n").arg(exitCode);
        QFile file(ProgramFolderFfmpeg());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        // Closed before it is run: the text has to be on disk, and Linux refuses to execute a file
        // that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString ArgsFile() const { return m_Dir.filePath(QStringLiteral("ffmpeg-args.txt")); }
    // Returns an empty list if the fake did not run, so a comparison with expected arguments then
    // fails.
    QStringList ReceivedArgs() const
    {
        QFile file(ArgsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Answers the questions of a PNG conversion loaded at the step.
    void ScriptPngAt(CModalScript& script, const QString& step)
    {
        // The path is read here, so a test with a video of its own has to set m_strVideo before
        // this call.
        script.FileDialog(m_strVideo);
        script.Answer(c_Warning, QStringLiteral("Akzeptieren"));
        script.Answer(c_Preparation, QStringLiteral("ohne Bildvorbereitung"));
        script.Answer(c_Format, QStringLiteral("PNG"));
        script.Answer(c_Step, step);
    }
    // Runs the whole action with standard output captured and dropped. The short wait afterwards
    // lets pending events be handled before the test looks at the window.
    void Run(bool forceNew = true)
    {
        testing::internal::CaptureStdout();
        window().loadVideoExposureLatitudeFromAction(forceNew);
        testing::internal::GetCapturedStdout();
        QTest::qWait(20);
    }
    QStringList LoadedNames() const { return TestSupport::LoadedExposureNames(window()); }
    static QStringList FrameNames(std::initializer_list<int> frames)
    {
        QStringList names;
        for (int f : frames)
            names << QStringLiteral("frame_%1.png").arg(f, 5, 10, QLatin1Char('0'));
        return names;
    }
    // Fixed to the video name from SetUp(); a test that changes m_strVideo has to spell out its
    // own folder.
    QString FrameFolder() const { return m_Dir.filePath(QStringLiteral("take_1_mp4_png/")); }

    // The file lies in the temporary folder of the system, so test programs from different build
    // folders also wait for each other.
    QLockFile m_Lock{ QDir::tempPath() + QStringLiteral("/tarvo-ffmpeg-tests.lock") };
    QTemporaryDir m_Dir;
    QString m_strVideo;
};

TEST(VideoFrameRules, FolderAndSelection)
{
    EXPECT_EQ(HDRMainWindow::videoFrameFolder(QStringLiteral("/clips/take.1.mp4"), QStringLiteral(".png")),
              QStringLiteral("/clips/take_1_mp4_png/"));
    // Only the file name is changed: the dot in the directory c.d stays, and the upper case of MOV
    // is kept.
    EXPECT_EQ(HDRMainWindow::videoFrameFolder(QStringLiteral("/c.d/v.MOV"), QStringLiteral(".jpg")),
              QStringLiteral("/c.d/v_MOV_jpg/"));
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("frame_%1.bmp").arg(i, 5, 10, QLatin1Char('0'));
    // Counting starts at the first frame, so step 3 takes 1, 4 and 7. The list comes back with the
    // highest number first.
    EXPECT_EQ(HDRMainWindow::selectVideoFrames(QStringLiteral("/f/"), names, 3),
              (QStringList{ "/f/frame_00007.bmp", "/f/frame_00004.bmp", "/f/frame_00001.bmp" }));
}

TEST_F(VideoFrames, PngFramesGoToTheirFolderWithExactlyTheseArguments)
{
    InstallFakeFfmpeg(95, 0);
    CModalScript script;
    ScriptPngAt(script, QStringLiteral("Jedes 10-te Bild"));
    Run();
    EXPECT_EQ(ReceivedArgs(), (QStringList{ "-i", m_strVideo, "-q:v", "2", FrameFolder() + "frame_%05d.png" }));
    EXPECT_TRUE(QFile::exists(FrameFolder() + QStringLiteral("frame_00095.png")));
    // Step 10 from frame 1 ends at 91; the last frame, 95, is not added. It still has to exist on
    // disk, as the frames that are not loaded are kept.
    EXPECT_EQ(LoadedNames(), FrameNames({ 1, 11, 21, 31, 41, 51, 61, 71, 81, 91 }));
    EXPECT_EQ(script.m_lstSeen,
              (QStringList{ "<file dialog>", c_Preparation, c_Format, c_Step }));
    EXPECT_TRUE(window().m_bVideoIsLoaded);
    EXPECT_EQ(window().m_strVideoFilePath, m_strVideo);
    EXPECT_EQ(window().readLastVideoFileFilter(), QStringLiteral("Alle Dateien (*.*)"));
}

// The step question names the number of frames where the language's text
// has a place for it; the German text has none and shows as written.
TEST_F(VideoFrames, TheStepQuestionNamesTheFrameCountWhereTheTextHasAPlaceForIt)
{
    struct SCase
    {
        // Null means that no translator is installed, so the German source texts appear.
        const char* language;
        QString expected;
    };
    const SCase cases[] = {
        { nullptr, QStringLiteral("Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?") },
        { "en", QStringLiteral("Do you want to load the 95 frames made from the video directly?") },
    };
    InstallFakeFfmpeg(95, 0);
    // Looks the text up at the moment of the call, so it has to be called after the loop has
    // installed its translator.
    const auto text = [](const char* source) { return QCoreApplication::translate("CExposureSeries", source); };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "de");
        QTranslator translator;
        if (c.language) {
            ASSERT_TRUE(translator.load(QStringLiteral(TARVO_QM_DIR "/translation_%1.qm").arg(QLatin1String(c.language))));
            QCoreApplication::installTranslator(&translator);
        }
        // Declared after the translator, so it runs before the translator is destroyed, also when
        // an assertion leaves the loop early.
        const auto removeTranslator = qScopeGuard([&translator]() { QCoreApplication::removeTranslator(&translator); });
        CModalScript script;
        script.FileDialog(m_strVideo);
        script.Answer(text("Bildvorbereitung anzeigen"), text("ohne Bildvorbereitung"));
        script.Answer(text("Bildformat wählen"), QStringLiteral("PNG"));
        // Cancelled at the step: nothing loads, the next language starts afresh.
        const QString step = text("Bildsequenz aus Video direkt einladen?");
        script.Answer(step, text("Abbrechen"));
        QString shown;
        // The hook sees the box while it is open; its informative text could not be read after the
        // answer has closed it.
        script.OnBox([&](QMessageBox* box) {
            if (box->text() == step)
                shown = box->informativeText();
        });
        Run();
        EXPECT_EQ(script.m_lstSeen, (QStringList{ "<file dialog>", text("Bildvorbereitung anzeigen"),
                                                  text("Bildformat wählen"), step }));
        EXPECT_EQ(shown.toStdString(), c.expected.toStdString());
        QDir(FrameFolder()).removeRecursively();
    }
}

TEST_F(VideoFrames, EveryFrameOf4500LoadsTheLast2000InAscendingOrder)
{
    // Only the frames around the cut are pictures; the rest fail in the series.
    InstallFakeFfmpeg(4500, 0, { 2500, 2501, 4500 });
    CModalScript script;
    // 4500 frames exceed the limit of 2000, so 2501 to 4500 remain. Frame 2500 is a real picture
    // just before the cut: it would show up in the result if the limit were off by one.
    ScriptPngAt(script, QStringLiteral("Jedes Bild"));
    const QString limit = QStringLiteral("Es können maximal 2000 Bilder geladen werden.");
    script.Answer(limit, QStringLiteral("Ok"));
    Run();
    EXPECT_TRUE(script.m_lstSeen.contains(limit)) << script.m_lstSeen.join('|').toStdString();
    EXPECT_EQ(LoadedNames(), FrameNames({ 2501, 4500 }));
}

TEST_F(VideoFrames, ASecondConversionReusesTheFolderAndOffersOlderFrames)
{
    // The fake is started directly here, and a shell redirection does not create the folder.
    QDir().mkpath(FrameFolder());
    InstallFakeFfmpeg(3, 0);
    ASSERT_EQ(QProcess::execute(ProgramFolderFfmpeg(), { "-i", m_strVideo, "-q:v", "2",
                                                          FrameFolder() + "frame_%05d.png" }), 0);
    // Leaves an older frame with a number that the second conversion, which writes frames 1 and 2,
    // does not overwrite.
    QFile::rename(FrameFolder() + QStringLiteral("frame_00003.png"), FrameFolder() + QStringLiteral("frame_00200.png"));
    InstallFakeFfmpeg(2, 0);
    CModalScript script;
    ScriptPngAt(script, QStringLiteral("Jedes Bild"));
    Run();
    // Frame 200 can only come from the first conversion, so the folder was not emptied and the
    // selection goes by the files found in it, gaps included.
    EXPECT_EQ(LoadedNames(), FrameNames({ 1, 2, 200 }));
}

TEST_F(VideoFrames, TheWarningReturnsAfterAPlainCloseNotAfterAccepting)
{
    HDRMainWindow::s_bVideoWarning = true;
    struct SCase
    {
        const char* answer; // to the warning
        bool warnedAgain;
        bool dialogShown;
    };
    // The accepting case has to be last: it turns the flag off, and the loop does not turn it on
    // again for the others.
    const SCase cases[] = { { "", true, true }, { "Abbrechen", true, false }, { "Akzeptieren", false, true } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        CModalScript script;
        script.Answer(c_Warning, QString::fromUtf8(c.answer));
        script.FileDialog(QString()); // cancelled
        Run();
        EXPECT_EQ(script.m_lstSeen.value(0), c_Warning);
        EXPECT_EQ(script.m_lstSeen.contains(QStringLiteral("<file dialog>")), c.dialogShown);
        EXPECT_EQ(HDRMainWindow::s_bVideoWarning, c.warnedAgain);
    }
}

TEST_F(VideoFrames, MissingFailingOrSilentFfmpegIsReportedWithoutTheSeriesDialog)
{
    // A program in the working directory is never run.
    const QString cwd = QDir::currentPath();
    QDir().mkpath(m_Dir.filePath(QStringLiteral("work/ffmpeg")));
    const QString planted = m_Dir.filePath(QStringLiteral("work/ffmpeg/ffmpeg"));
    // The planted program ends with success and writes nothing. If it were run, the message would
    // be the one about missing frames, not the one about the search path.
    QFile::copy(QStandardPaths::findExecutable(QStringLiteral("true")), planted);
    QFile(planted).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QDir::setCurrent(m_Dir.filePath(QStringLiteral("work")));
    const QByteArray path = qgetenv("PATH");
    struct SCase
    {
        const char* name;
        int frames, exitCode;
        bool install;
        const char* expected;
    };
    const SCase cases[] = {
        { "missing (working directory and '.' on PATH ignored)", 0, 0, false, "noch im Suchpfad gefunden" },
        { "failing", 5, 1, true, "Fehlercode 1" },
        { "writing nothing", 0, 0, true, "keine Einzelbilder" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The "ffmpeg" entry and the planted folder meet in the working directory, so a search
        // that accepts relative entries would find the planted program. The empty entry at the end
        // also stands for the working directory.
        qputenv("PATH", c.install ? path : QByteArray(".:ffmpeg:"));
        QFile::remove(ProgramFolderFfmpeg());
        // The failing case leaves five frames behind, which the case that writes nothing would
        // otherwise find and offer.
        QDir(FrameFolder()).removeRecursively();
        if (c.install)
            InstallFakeFfmpeg(c.frames, c.exitCode);
        CModalScript script;
        ScriptPngAt(script, QStringLiteral("Jedes Bild"));
        QString message;
        script.OnBox([&message](QMessageBox* box) {
            if (box->windowTitle() == QStringLiteral("Video in Bildsequenz umwandeln"))
                message = box->text();
        });
        Run();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
        // Five frames from a failed run are not offered either: the exit code counts before the
        // files.
        EXPECT_FALSE(script.m_lstSeen.contains(c_Step));
        EXPECT_EQ(script.m_lstSeen.count(QStringLiteral("<file dialog>")), 1);
        EXPECT_EQ(window().m_pExposureSeries, nullptr);
    }
    // Search path and working directory belong to the whole process, so later tests need the old
    // values back.
    qputenv("PATH", path);
    QDir::setCurrent(cwd);
}

TEST_F(VideoFrames, TheProgressWindowsStopButtonEndsFfmpeg)
{
    InstallFakeFfmpeg(0, 0, {}, 60);
    // Setting null returns the factory in use, which the guard puts back at the end.
    // InstallFactory() then provides the real progress window, whose button this test needs.
    const ProgressWindowFactory previous = SetProgressWindowFactory(nullptr);
    const auto restore = qScopeGuard([previous] { SetProgressWindowFactory(previous); });
    HDRProgressWindow::InstallFactory();
    CModalScript script;
    ScriptPngAt(script, QStringLiteral("Jedes Bild"));
    bool stopped = false;
    QTimer stop;
    // Polls from the event loop while the conversion runs, as the window does not exist at the
    // start. The flag makes sure that the button is clicked once.
    QObject::connect(&stop, &QTimer::timeout, [&stopped]() {
        HDRProgressWindow* progress = HDRProgressWindow::Active();
        if (!stopped && progress && progress->isVisible() && progress->stopButton()->isVisible()) {
            stopped = true;
            progress->stopButton()->click();
        }
    });
    stop.start(20);
    QElapsedTimer clock;
    clock.start();
    Run();
    EXPECT_TRUE(stopped);
    // The fake would sleep for 60 seconds, so a return within 30 shows that it was ended and did
    // not finish by itself.
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_FALSE(script.m_lstSeen.contains(c_Step));
    EXPECT_EQ(window().m_pExposureSeries, nullptr);
}

TEST_F(VideoFrames, TheRealFfmpegCutsATestVideo)
{
    // SetUp() has removed any fake, so this finds an installed ffmpeg. Without one the test fails;
    // it is not skipped.
    const QString ffmpeg = HDRMainWindow::ffmpegProgram();
    ASSERT_FALSE(ffmpeg.isEmpty());
    m_strVideo = m_Dir.filePath(QStringLiteral("clip.mkv"));
    // One second at 10 frames a second gives exactly 10 frames, of which step 5 selects 1 and 6.
    ASSERT_EQ(QProcess::execute(ffmpeg, { "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1",
                                          "-c:v", "ffv1", m_strVideo }),
              0);
    CModalScript script;
    ScriptPngAt(script, QStringLiteral("Jedes 5-te Bild"));
    Run();
    EXPECT_EQ(QDir(m_Dir.filePath(QStringLiteral("clip_mkv_png"))).entryList({ "*.png" }, QDir::Files).size(), 10);
    EXPECT_EQ(LoadedNames(), FrameNames({ 1, 6 }));
}

TEST_F(VideoFrames, FilterPluginModeShowsNoticeOneOnly)
{
    window().m_strPluginType = QStringLiteral("FILTER");
    // The warning is turned on to show that the notice comes first and ends the action before the
    // warning or the file dialog.
    HDRMainWindow::s_bVideoWarning = true;
    CModalScript script;
    Run();
    window().m_strPluginType.clear();
    EXPECT_EQ(script.m_lstSeen,
              (QStringList{ "Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden." }));
}

} // namespace
