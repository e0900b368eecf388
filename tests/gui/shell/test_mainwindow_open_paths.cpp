// Paths from outside: path strings of the command line and a second start,
// host hand-off files and drops onto the main window, on real image files.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/shell/hdr_mainwindow_addons.h"
#include "gui/raw/hdr_raw_development_window.h"
#include <QGroupBox>
#include <QCheckBox>
#include "modal_script.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_statistic.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

using TestSupport::CCalcWindowTest;
using RawWin = HDRRAWDevelopmentWindow;

// The window's drop handler, as the widget's event dispatch calls it (the
// application delivers a drop only to the target of a running drag).
struct SDropAccess : HDRMainWindow
{
    // A protected member may be named through the derived class, and the pointer so formed belongs
    // to HDRMainWindow, so it can be applied to a plain main window. No SDropAccess object is ever
    // made. The call is still virtual.
    static void Drop(HDRMainWindow& w, QDropEvent* event) { (w.*(&SDropAccess::dropEvent))(event); }
};

// The usual course of a case is Clear(), WatchNextBox(), Interpret(), then the checks on Box(),
// LoadedNames(), Statistic() and m_strLog. The watch must be armed before the call: a modal box
// holds the call until it is closed, and just the timer, fired from the box's own event loop, can
// do that.
class OpenPaths : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        // The base class goes first; window() is used right after it.
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        HDRMainWindow& w = window();
        w.m_strPluginType.clear();
        w.m_lstPendingCalls.clear();
        // With both boxes off, an image is loaded without the preparation dialog, which would
        // otherwise hold a test that does not expect it. The tests that want the dialog switch a
        // box on themselves.
        w.m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->setChecked(false);
        w.m_pRAWDevelopmentWindow->m_pShowAgainCheckBox->setChecked(false);
        if (w.m_pBatchWindow)
            w.m_pBatchWindow->hide();
        MP_UI_SetAskToSave(1);
        MP_UI_SetRawDevelopmentAllowed(0);
        // Connected once per test, as each test has its own fixture object; the timer does not run
        // until WatchNextBox() starts it.
        QObject::connect(&m_BoxWatch, &QTimer::timeout, [this] { AnswerBox(); });
    }
    void TearDown() override
    {
        // A test in which no box came leaves the timer running. It is stopped first, so it cannot
        // close a modal window that appears while the rest is taken down.
        m_BoxWatch.stop();
        HDRMainWindow& w = window();
        w.m_strPluginType.clear();
        w.m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->setChecked(false);
        w.m_pRAWDevelopmentWindow->m_pShowAgainCheckBox->setChecked(false);
        // An enabled save action is how these tests mark unsaved work, so it is switched off
        // before the base class cleans up.
        w.saveProjectAct->setEnabled(false);
        CCalcWindowTest::TearDown();
    }
    // A small photograph (JPEG, or PPM by the name) under the folder.
    QString WriteImage(const QString& name, int brightness = 90)
    {
        const QString path = m_Dir.filePath(name);
        // The name decides nothing but PPM. A .png or .srw name still gets JPEG data, which is
        // what the tests on misleading suffixes need.
        const FREE_IMAGE_FORMAT format = name.endsWith(QStringLiteral(".ppm")) ? FIF_PPM : FIF_JPEG;
        // A slope of one grey level per pixel to the right and downwards: with the default 90 it
        // runs from 90 to 200. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(TestSupport::WriteGreyPhoto(path, 64, 48, [=](int x, int y) { return brightness + x + y; }, format));
        return path;
    }
    QString WriteText(const QString& name, const QByteArray& text)
    {
        // Opening for writing empties an existing file, so a loop can use one name for all its
        // cases. The file is closed when the function returns, and the bytes are on disk before
        // anyone reads them.
        QFile file(m_Dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    QStringList LoadedNames() const { return TestSupport::LoadedExposureNames(window()); }
    // The counters are not reset between cases, so nearly all the checks take a value before the
    // action and compare the difference.
    int Statistic(const char* name) const { return window().m_pHDRStatistic->value(QLatin1String(name)); }
    // Runs the string as a second start would hand it over, its log swallowed.
    void Interpret(const QString& message, bool startup = false)
    {
        // The output is captured around this one call and replaces m_strLog. Google Test allows
        // one capture of stdout at a time, so a caller must not have one running.
        testing::internal::CaptureStdout();
        window().InterpretReceivedMessage(message, startup);
        m_strLog = QString::fromStdString(testing::internal::GetCapturedStdout());
    }
    void Clear()
    {
        // Must come before newProject(), so the series is dropped as saved work and no question
        // can stop the loop. The project path and the welcome flag are not touched; tests that
        // look at them reset them on their own.
        window().saveProjectAct->setEnabled(false);
        testing::internal::CaptureStdout();
        window().newProject();
        testing::internal::GetCapturedStdout();
        window().m_lstPendingCalls.clear();
    }
    // Closes the first modal box after it is armed; Box() is its text (empty
    // when none came). A new call re-arms it. It never gives up, so a box that
    // is slow to appear (a loaded or sanitizer build) is still answered.
    void WatchNextBox()
    {
        // Emptied so that a text left from the case before cannot be taken for a new box.
        m_strBox.clear();
        m_BoxWatch.start(5);
    }
    void AnswerBox()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing to close yet, or a window still on its way to the screen: the timer goes on and
        // tries again 5 ms later.
        if (modal == nullptr || !modal->isVisible())
            return;
        // Stopped before the window is closed, so one call of WatchNextBox() answers one window. A
        // second box in the same case would stay open.
        m_BoxWatch.stop();
        // The informative text wins where a message box has one, else the main text counts. A
        // modal window of another kind leaves the fixed mark "<modal>", so a test can tell it from
        // no window at all.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            m_strBox = box->informativeText().isEmpty() ? box->text() : box->informativeText();
        else
            m_strBox = QStringLiteral("<modal>");
        // Closing instead of pressing a button: no answer is confirmed, and a question with a
        // cancel button counts as cancelled.
        modal->close();
    }
    QString Box() const { return m_strBox; }
    // The start of a refused hand-off file's box, up to its reason.
    static QString RefusedText(const QString& path)
    {
        // Used with startsWith() where the reason may vary, and joined with the full reason where
        // the whole text is compared.
        return QStringLiteral("Die \u00dcbergabedatei %1 wurde abgelehnt.\n\n").arg(path);
    }
    QString HandOff(const QString& name, const QString& body)
    {
        // The body goes in as markup, without escaping, so a caller writes "&amp;" for an
        // ampersand in a file name. No encoding is declared, and the bytes are UTF-8.
        return WriteText(name, ("<?xml version=\"1.0\"?>\n<Lif>" + body + "</Lif>\n").toUtf8());
    }

    // New for each test and removed with the fixture, so files of one test are never seen by
    // another.
    QTemporaryDir m_Dir;
    QString m_strLog;
    QTimer m_BoxWatch;
    QString m_strBox;
};

// Each string is run on an empty window, and the table says what it loads and which counters it
// moves. Two images count as a series, so the single-image counter stays where it was.
TEST_F(OpenPaths, PathStringsTable)
{
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    // A backslash is an ordinary character in a file name here. The first case writes one where a
    // slash belongs and still reaches IMG_1.JPG; the second has it inside the name of an existing
    // file, which must be found as it is.
    WriteImage(QStringLiteral("IMG_1.JPG"));
    WriteImage(QStringLiteral("back\\slash.jpg"));
    WriteImage(QStringLiteral("shot 1.png"), 60);   // JPEG data: read by signature
    WriteImage(QStringLiteral("shot 2.png"), 120);
    WriteImage(QStringLiteral("raw1.jpg"));
    WriteImage(QStringLiteral("x.srw"));
    WriteImage(QStringLiteral("host.ppm"));
    struct SCase
    {
        QString message;
        QStringList loaded;
        int single, plugin;   // counter steps
    };
    // The preparation switch works in front of the path; behind it the same file is not loaded.
    // The .ppm image moves two counters, the single-image one and the plug-in one. An empty string
    // and a project name in capitals load nothing and show no box.
    const SCase cases[] = {
        { d + "\\IMG_1.JPG", { "IMG_1.JPG" }, 1, 0 },
        { d + "/back\\slash.jpg", { "back\\slash.jpg" }, 1, 0 },
        { d + "/shot 1.png " + d + "/shot 2.png", { "shot 1.png", "shot 2.png" }, 0, 0 },
        { "-rawdevelopment " + d + "/raw1.jpg", { "raw1.jpg" }, 1, 0 },
        { d + "/raw1.jpg -rawdevelopment", {}, 0, 0 },
        { d + "/x.srw", { "x.srw" }, 1, 0 },
        { d + "/host.ppm", { "host.ppm" }, 1, 1 },
        { d + "/Nothing.TARVOPROJECT", {}, 0, 0 },
        { QString(), {}, 0, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Clear();
        // Put back for each case, as the check below expects the flag to be set by a load and to
        // stay off when nothing was loaded.
        w.m_bWelcomeShown = false;
        const int single = Statistic("m_iSingleImagesLoaded");
        const int plugin = Statistic("m_iImagesFromPlugin");
        const int history = w.readHistoryIndex();
        WatchNextBox();
        Interpret(c.message);
        // Gives the event loop time for about four ticks of the 5 ms watch, so a box that is
        // posted and not shown at once is still noticed.
        QTest::qWait(20);
        EXPECT_EQ(Box(), QString());
        EXPECT_EQ(LoadedNames(), c.loaded);
        EXPECT_EQ(w.readHistoryIndex() - history, c.loaded.isEmpty() ? 0 : 1);   // loaded once
        EXPECT_EQ(Statistic("m_iSingleImagesLoaded") - single, c.single);
        EXPECT_EQ(Statistic("m_iImagesFromPlugin") - plugin, c.plugin);
        EXPECT_EQ(w.m_bWelcomeShown, !c.loaded.isEmpty());
        // The line is logged for the empty string and for the strings that load nothing as well,
        // which sets them apart from the refusals tested further down.
        EXPECT_TRUE(m_strLog.contains("InterpretReceivedMessage: ")) << m_strLog.toStdString();
    }
}

// A second start's string is split only where a suffix meets a blank or the
// end; a string that loads nothing leaves the open series as it was.
TEST_F(OpenPaths, HandedOverPathsSplitAtTheirSeparatorsAndNothingLoadableKeepsTheSeries)
{
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    // A folder whose name contains ".jpg" followed by another dot: a split after the first suffix
    // found would cut the path in the middle of the folder's name.
    ASSERT_TRUE(QDir().mkpath(d + "/trip.jpg.d"));
    WriteImage(QStringLiteral("trip.jpg.d/photo.jpg"));
    WriteImage(QStringLiteral("trip.jpg.d/a.jpg"), 50);
    WriteImage(QStringLiteral("trip.jpg.d/b.jpg"), 150);
    // Here the suffix is followed by a blank, as between two paths, but the whole string names one
    // existing file. The table expects that one file and not two halves.
    WriteImage(QStringLiteral("my.jpg x.jpg"));
    WriteImage(QStringLiteral("scan.tif.jpg"));
    const QString before = WriteImage(QStringLiteral("before.jpg"));
    // Opening a pipe for reading waits until somebody writes to it, and nobody does here. The load
    // must therefore refuse it by its kind, which the box names, before it tries to read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + "/pipe.jpg").constData(), 0600), 0);
    struct SCase
    {
        QString message;
        QStringList loaded;   // empty: the series before stays
        const char* refusal;  // part of the box, or null for none
    };
    // A folder loads nothing and shows no box, while a missing file is named in one. Of two
    // missing files the check asks for the first.
    const SCase cases[] = {
        { d + "/trip.jpg.d/photo.jpg", { "photo.jpg" }, nullptr },
        { d + "/trip.jpg.d/a.jpg " + d + "/trip.jpg.d/b.jpg", { "a.jpg", "b.jpg" }, nullptr },
        { d + "/my.jpg x.jpg", { "my.jpg x.jpg" }, nullptr },
        { d + "/scan.tif.jpg", { "scan.tif.jpg" }, nullptr },
        { d + "/trip.jpg.d", {}, nullptr },
        { d + "/missing.jpg", {}, "missing.jpg" },
        { d + "/pipe.jpg", {}, "benannte Pipe" },
        { d + "/gone1.jpg " + d + "/gone2.jpg", {}, "gone1.jpg" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Clear();
        // Each case starts with one loaded image, so there is a series that a failed load could
        // damage.
        Interpret(before);
        ASSERT_EQ(LoadedNames(), QStringList{ "before.jpg" });
        // Kept just to compare addresses: the same pointer afterwards means the series was not
        // thrown away and built again. It is never followed, as a successful load may have deleted
        // the object.
        const CExposureSeries* open = w.m_pExposureSeries;
        WatchNextBox();
        QElapsedTimer clock;
        clock.start();
        Interpret(c.message);
        QTest::qWait(20);
        // Bounds the time of one call, the wait of 20 ms included, so a load that stalls for long
        // and then returns fails too.
        EXPECT_LT(clock.elapsed(), 10000);
        if (c.loaded.isEmpty()) {
            EXPECT_EQ(w.m_pExposureSeries, open);
            EXPECT_EQ(LoadedNames(), QStringList{ "before.jpg" });
        } else {
            EXPECT_EQ(LoadedNames(), c.loaded);
        }
        if (c.refusal) {
            EXPECT_TRUE(Box().contains(QString::fromUtf8(c.refusal))) << Box().toStdString();
        } else {
            EXPECT_EQ(Box(), QString());
        }
    }
}

// The dialog may be asked for by the switch in the string or by the option, and one of them is
// enough. Whatever the load changes on its way, the two global flags and the window's three groups
// must read afterwards as they did before.
TEST_F(OpenPaths, PreparationSwitchAllowsTheDialogAndEverythingIsPutBack)
{
    HDRMainWindow& w = window();
    RawWin* raw = w.m_pRAWDevelopmentWindow.get();
    const QString image = WriteImage(QStringLiteral("raw1.jpg"));
    // SetUp() has switched this off; it has to be on for the dialog to come at all in this test.
    raw->m_pShowAgainCheckBox->setChecked(true);
    // Must live as long as the loop, since it is what closes the dialog. WatchNextBox() is not
    // used here.
    const TestSupport::CModalScript script;   // closes the window unconfirmed
    int shows = 0;
    // Counts the dialogs by their closing. The lambda refers to a local variable of this test, so
    // the connection has to be cut before the test ends; the window lives longer.
    const QMetaObject::Connection counting = QObject::connect(raw, &RawWin::closed, [&shows] { ++shows; });
    struct SCase
    {
        QString message;
        bool optionChecked;
        int dialogs;   // image-preparation dialogs asked for
    };
    const SCase cases[] = {
        { image, false, 0 },
        { "-rawdevelopment " + image, false, 1 },
        { image, true, 1 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Clear();
        w.m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->setChecked(c.optionChecked);
        // On, on and off: with mixed values, a load that forces all the groups to one state and
        // forgets to restore them shows up in at least one check.
        raw->m_pDenoiseGroupBox->setChecked(true);
        raw->m_pAlignmentGroupBox->setChecked(true);
        raw->m_pOptimizeGroupBox->setChecked(false);
        // Set anew in each case, so a flag left wrong by one case does not fail the next one as
        // well.
        MP_UI_SetAskToSave(1);
        MP_UI_SetRawDevelopmentAllowed(0);
        const int shown = shows;
        Interpret(c.message);
        EXPECT_EQ(shows - shown, c.dialogs);
        EXPECT_EQ(MP_GetAskToSave(), 1);
        EXPECT_EQ(MP_GetRawDevelopmentAllowed(), 0);
        EXPECT_TRUE(raw->isDenoise());
        EXPECT_TRUE(raw->isAlignment());
        EXPECT_FALSE(raw->isOptimize());
    }
    // From here on the counter may go out of scope without a later closing of the window writing
    // to it.
    QObject::disconnect(counting);
    raw->m_pShowAgainCheckBox->setChecked(false);
    // Removes the settings kept under this name, so the values set here do not reach later tests.
    // If there is no such file, the call does nothing.
    QFile::remove(RawWin::settingsPath(QStringLiteral("rawdev")));
}

// Three strings on unsaved and saved work: an image replaces unsaved work silently, a project asks
// first, and after the work is marked as saved the same project opens. The order matters, as each
// step starts from the series the step before has left.
TEST_F(OpenPaths, LoadedSeriesIsResetWithoutQuestionForAnImageButAskedForAProject)
{
    HDRMainWindow& w = window();
    // Switched on for the question tested below and off again at the end, since it is not among
    // the settings SetUp() resets.
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    const QString image = WriteImage(QStringLiteral("one.jpg"));
    // A real project of a loaded series.
    Interpret(WriteImage(QStringLiteral("a.jpg"), 50) + " " + WriteImage(QStringLiteral("b.jpg"), 150));
    ASSERT_EQ(LoadedNames(), (QStringList{ "a.jpg", "b.jpg" }));
    const QString project = m_Dir.filePath(QStringLiteral("work.tarvoProject"));
    // The path is set by hand, so writeProject() has its target and the test gets a project file
    // made by the program itself.
    w.m_strProjectPath = project;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w.writeProject());
    testing::internal::GetCapturedStdout();

    // One image: the unsaved work is reset without a question.
    w.saveProjectAct->setEnabled(true);
    WatchNextBox();
    Interpret(image);
    QTest::qWait(20);
    EXPECT_EQ(Box(), QString());
    EXPECT_EQ(LoadedNames(), QStringList{ "one.jpg" });
    // The image was loaded without a question, but the general setting for asking must be
    // unchanged afterwards.
    EXPECT_EQ(MP_GetAskToSave(), 1);

    // A project: the question comes; closing it cancels and keeps the work.
    w.saveProjectAct->setEnabled(true);
    // The cancelled question must leave the very same series object, not an equal one loaded
    // again.
    CExposureSeries* before = w.m_pExposureSeries;
    WatchNextBox();
    Interpret(project);
    // No waiting is needed here: the question is asked inside the call, and the call does not
    // return until the watch has closed it.
    EXPECT_EQ(Box(), QStringLiteral("Projekt nicht gespeichert. Speichern?"));
    EXPECT_EQ(w.m_pExposureSeries, before);
    EXPECT_EQ(LoadedNames(), QStringList{ "one.jpg" });
    EXPECT_EQ(MP_GetAskToSave(), 1);

    // Saved work: the project opens.
    w.saveProjectAct->setEnabled(false);
    // The same string as before; just the save action is off now, and the two images of the
    // project come back.
    Interpret(project);
    EXPECT_EQ(w.m_strProjectPath, project);
    EXPECT_EQ(LoadedNames(), (QStringList{ "a.jpg", "b.jpg" }));
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
}

// Each case brings the window into a state in which nothing may be loaded, sends a string and
// expects the fitting notice. The project file is never written: the notice about the batch window
// comes although there is nothing to open.
TEST_F(OpenPaths, RefusalsShowTheirNoticeAndTouchNothing)
{
    HDRMainWindow& w = window();
    const QString image = WriteImage(QStringLiteral("r.jpg"));
    const QString project = m_Dir.filePath(QStringLiteral("p.tarvoProject"));
    struct SCase
    {
        const char* name;
        // Run directly before and after the one call under test. The window is normal again by the
        // time the checks run and the next case begins.
        std::function<void()> enter, leave;
        QString message, notice;
    };
    // Declared ahead of the table because two of its lambdas refer to it. The running calculation
    // lasts as long as this object: one lambda creates it, the other destroys it.
    std::unique_ptr<HDRProgressThread> progress;
    const SCase cases[] = {
        { "batch window shown, even a project", [&] { w.m_pBatchWindow->show(); }, [&] { w.m_pBatchWindow->hide(); },
          project, "Der Ladevorgang konnte nicht während des Batch ausgeführt werden." },
        { "calculation running", [&] { progress = std::make_unique<HDRProgressThread>(1, 100000); },
          [&] { progress.reset(); }, image,
          "Während einer Berechnung können keine neue Bilddaten geladen werden." },
        { "filter plug-in mode", [&] { w.m_strPluginType = QStringLiteral("FILTER"); },
          [&] { w.m_strPluginType.clear(); }, image,
          "Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden." },
    };
    ASSERT_NE(w.m_pBatchWindow, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        MP_UI_SetAskToSave(1);
        // After Clear(), so that newProject() still runs in the ordinary state.
        c.enter();
        WatchNextBox();
        Interpret(c.message);
        c.leave();
        EXPECT_EQ(Box(), c.notice);
        EXPECT_EQ(w.m_pExposureSeries, nullptr);
        EXPECT_EQ(MP_GetAskToSave(), 1);
        // The strings in the first table of paths were all logged with this line. Its absence
        // shows that the refusal comes before the string is looked at.
        EXPECT_FALSE(m_strLog.contains("InterpretReceivedMessage: "));
    }
}

// ---- host hand-off files ----------------------------------------------------------------

TEST_F(OpenPaths, HandOffImageElementsTable)
{
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    // The files for elements that must be skipped exist too. An image missing from the result was
    // therefore left out by its element's name or number, not because the file could not be found.
    for (const char* name : { "i0.jpg", "i1.jpg", "i2.jpg", "i3.jpg", "i1999.jpg", "i2000.jpg", "a&b.jpg" })
        WriteImage(QLatin1String(name));
    auto image = [](const char* element, const char* file) {
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(element), QLatin1String(file));
    };
    // Shared by the two cases with a count of 3, which differ just in where the count stands.
    const QString four = image("Image0000", "i0.jpg") + image("Image0001", "i1.jpg") + image("Image0002", "i2.jpg") +
                         image("Image0003", "i3.jpg");
    struct SCase
    {
        const char* name;
        QString body;
        QStringList loaded;
        QString sourcePath;
    };
    const QString import = "<ImportPath>" + d + "</ImportPath>";
    // The count applies to what follows it: in front of the four images it drops Image0003, behind
    // them it changes nothing. Without a count the numbers end at 1999, and a five-digit
    // Image00001 or a small first letter is not accepted. With a count of two thousand million,
    // Image2000 and Image1999999999 are both read, and the case is expected to finish without
    // trying each number in between.
    const SCase cases[] = {
        { "no count: Image0000 to Image1999",
          import + image("Image0000", "i0.jpg") + image("Image1999", "i1999.jpg") + image("Image2000", "i2000.jpg") +
              image("Image00001", "i1.jpg") + image("image0002", "i2.jpg"),
          { "i0.jpg", "i1999.jpg" }, {} },
        { "count 3 before the images", import + "<ImageCount>3</ImageCount>" + four, { "i0.jpg", "i1.jpg", "i2.jpg" },
          {} },
        { "count 3 after the images", import + four + "<ImageCount>3</ImageCount>",
          { "i0.jpg", "i1.jpg", "i2.jpg", "i3.jpg" }, {} },
        { "a huge count is read at once",
          "<ImageCount>2000000000</ImageCount>" + import + image("Image2000", "i2000.jpg") +
              image("Image1999999999", "i0.jpg"),
          { "i0.jpg", "i2000.jpg" }, {} },
        { "SourcePath NA, character reference decoded",
          import + "<SourcePath>NA</SourcePath>" + image("Image0000", "a&amp;b.jpg"), { "a&b.jpg" }, {} },
        { "SourcePath gets a slash", import + "<SourcePath>" + d + "/src</SourcePath>" + image("Image0000", "i0.jpg"),
          { "i0.jpg" }, d + "/src/" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        w.m_bWelcomeShown = false;
        const int imports = Statistic("m_iLIFImports");
        const int images = Statistic("m_iLIFImagesLoaded");
        Interpret(HandOff(QStringLiteral("in.lif"), c.body));
        EXPECT_EQ(LoadedNames(), c.loaded);
        EXPECT_EQ(Statistic("m_iLIFImports") - imports, 1);
        // The second counter moves by the number of images, the first by one for each hand-off
        // file, however many images it names.
        EXPECT_EQ(Statistic("m_iLIFImagesLoaded") - images, c.loaded.size());
        // "NA" counts as no source path and leaves the field empty, and a real one ends in a
        // slash. The import path checked next is kept without one.
        EXPECT_EQ(w.m_strPluginSourcePath, c.sourcePath);
        EXPECT_EQ(w.m_strPluginImportPath, d);
        EXPECT_TRUE(w.m_bWelcomeShown);
    }
}

// Each case builds the folder and its images, then a hand-off file that names them in its own way.
// The import path must match the folder character by character, blanks and non-ASCII letters
// included.
TEST_F(OpenPaths, HandOffPathsArriveAsTheHostWroteThem)
{
    // The collected hand-off files name folders under /tmp/handoff-repro; here
    // they name the same folders under the test's own (an ASCII path, so the
    // bytes can be replaced whatever the file's encoding).
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    const auto collected = [&](const char* name) {
        QFile file(QStringLiteral(TARVO_SOURCE_DIR "/tests/gui/shell/fixtures/handoff/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // A replacement of raw bytes: it works as long as the file writes ASCII characters as
        // single bytes, which holds for the fixtures read here.
        return file.readAll().replace("/tmp/handoff-repro", d.toUtf8());
    };
    // The plain file with another folder, in UTF-16 with a byte-order mark.
    const auto utf16 = [&](const QString& folder, bool bigEndian) {
        QString text = QString::fromUtf8(collected("control_plain.lif"));
        // The declaration has to follow the change of encoding. Left at UTF-8 it would contradict
        // the byte-order mark, and such a file is refused, as a later test shows.
        text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
        text.replace(QStringLiteral("/plain<"), QLatin1Char('/') + folder + QLatin1Char('<'));
        // The length is given because the bytes are data and not text; the order of the two
        // matches the order used for the characters below.
        QByteArray bytes = bigEndian ? QByteArray("\xfe\xff", 2) : QByteArray("\xff\xfe", 2);
        for (const QChar c : std::as_const(text)) {
            // Splits each 16-bit unit in two. The euro sign U+20AC gives 0x20 and 0xAC, written as
            // AC 20 in little-endian and 20 AC in big-endian.
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
            bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
        }
        return bytes;
    };
    struct SCase
    {
        const char* name;
        QByteArray bytes;
        QString folder;
        QStringList images;
    };
    // In the last case the blanks at the ends belong to the names and must survive. Its second
    // image is written as x&amp;#38;y.jpg: decoded once that is x&#38;y.jpg, the name of the file
    // on disk, while a second decoding would give x&y.jpg, which does not exist.
    const SCase cases[] = {
        { "two blanks", collected("two_blanks.lif"), "two  blanks", { "a.jpg", "b.jpg" } },
        { "XML escapes", collected("xml_escapes.lif"), "lt<gt>amp&x", { "a.jpg", "b.jpg" } },
        { "plain", collected("control_plain.lif"), "plain", { "a.jpg", "b.jpg" } },
        { "ISO-8859-1 declared", collected("latin1.lif"), QStringLiteral("J\u00fcrgen"), { "a.jpg", "b.jpg" } },
        { "UTF-8, not ASCII", collected("control_plain.lif").replace("/plain<", "/J\xc3\xbcrgen 8<"),
          QStringLiteral("J\u00fcrgen 8"), { "a.jpg", "b.jpg" } },
        { "UTF-16 little-endian with a byte-order mark", utf16(QStringLiteral("J\u00fcrgen 16\u20ac"), false),
          QStringLiteral("J\u00fcrgen 16\u20ac"), { "a.jpg", "b.jpg" } },
        { "UTF-16 big-endian with a byte-order mark", utf16(QStringLiteral("J\u00fcrgen be"), true),
          QStringLiteral("J\u00fcrgen be"), { "a.jpg", "b.jpg" } },
        { "blanks around, a reference decoded once",
          "<?xml version=\"1.0\"?>\n<Lif><ImportPath>" + d.toUtf8() + "/ edge  </ImportPath><ExportPath>" +
              d.toUtf8() + "</ExportPath><Image0000> c  d.jpg</Image0000><Image0001>x&amp;#38;y.jpg</Image0001></Lif>\n",
          " edge  ", { " c  d.jpg", "x&#38;y.jpg" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const QString folder = d + QLatin1Char('/') + c.folder;
        ASSERT_TRUE(QDir().mkpath(folder));
        // The images are put into the very folder the file should name, so a path that comes out
        // slightly different finds nothing to load.
        for (qsizetype i = 0; i < c.images.size(); ++i)
            WriteImage(c.folder + QLatin1Char('/') + c.images[i]);
        Interpret(WriteText(QStringLiteral("host.lif"), c.bytes));
        // Joined and turned into standard strings so that a failure prints readable names.
        EXPECT_EQ(LoadedNames().join('|').toStdString(), c.images.join('|').toStdString()) << m_strLog.toStdString();
        EXPECT_EQ(w.m_strPluginImportPath.toStdString(), folder.toStdString());
        EXPECT_EQ(w.m_strPluginExportPath.toStdString(), d.toStdString());
        EXPECT_TRUE(m_strLog.contains(QStringLiteral("Path of Image 0: ") + folder + QLatin1Char('/') + c.images[0]))
            << m_strLog.toStdString();
    }
}

// The strings are sent as at start-up, where a filter hand-off is allowed. A file that was taken
// by mistake would therefore be loaded and not stopped for another reason.
TEST_F(OpenPaths, UnusableHandOffFilesAreRefusedAndChangeNothing)
{
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    WriteImage(QStringLiteral("i0.jpg"));
    // The sound file from which the damaged ones are made. It asks for the filter mode, so even a
    // partly applied file would show in the check of isFilterPluginMode().
    const QByteArray whole = "<Lif><PluginType>FILTER</PluginType><ImportPath>" + d.toUtf8() +
                             "</ImportPath><Image0000>i0.jpg</Image0000></Lif>";
    struct SCase
    {
        const char* name;
        QString path;
    };
    // Cutting 12 bytes off the end removes the closing tag of the root and leaves "</Imag" of the
    // image's own closing tag, so the name was already complete when the file broke off. The files
    // with a stray byte are whole except for that byte.
    const SCase cases[] = {
        { "missing", m_Dir.filePath(QStringLiteral("none.lif")) },
        { "empty", WriteText(QStringLiteral("empty.lif"), QByteArray()) },
        { "cut off", WriteText(QStringLiteral("cut.lif"), whole.left(whole.size() - 12)) },
        { "an element inside an image element",
          WriteText(QStringLiteral("nested.lif"), "<Lif><Image0000><b>i0.jpg</b></Image0000></Lif>") },
        // Read as UTF-8, declared or not: a Latin-1 byte is no UTF-8.
        { "UTF-8 declared, a stray byte",
          WriteText(QStringLiteral("stray.lif"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                                     QByteArray(whole).replace("</ImportPath>", "/J\xfcrgen</ImportPath>")) },
        { "no declaration, a stray byte",
          WriteText(QStringLiteral("undeclared.lif"), QByteArray(whole).replace("</ImportPath>", "/J\xfcrgen</ImportPath>")) },
        { "an unknown encoding",
          WriteText(QStringLiteral("unknown.lif"), "<?xml version=\"1.0\" encoding=\"x-tarvo\"?>\n" + whole) },
        { "a folder", [&] {
              // The folder carries the suffix of a hand-off file, so its name alone leads it to
              // the same reader as the others.
              QDir().mkpath(m_Dir.filePath(QStringLiteral("dir.lif")));
              return m_Dir.filePath(QStringLiteral("dir.lif"));
          }() },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        w.m_bWelcomeShown = false;
        const int imports = Statistic("m_iLIFImports");
        WatchNextBox();
        Interpret(c.path, true);
        // The refusal box names the file; no file dialog follows it.
        EXPECT_TRUE(Box().startsWith(RefusedText(c.path))) << Box().toStdString();
        EXPECT_EQ(w.m_pExposureSeries, nullptr);
        EXPECT_FALSE(w.isFilterPluginMode());
        // Stays off, as nothing was opened; a successful hand-off sets it.
        EXPECT_FALSE(w.m_bWelcomeShown);
        EXPECT_EQ(Statistic("m_iLIFImports"), imports);
        // The log must give the refusal together with the file's name, as the box does.
        EXPECT_TRUE(m_strLog.contains("Hand-off file refused")) << m_strLog.toStdString();
        EXPECT_TRUE(m_strLog.contains(QFileInfo(c.path).fileName())) << m_strLog.toStdString();
    }
}

// Each encoding as a host may write it: valid files open their images under
// their non-ASCII folder; a byte sequence the encoding forbids, or a mark and
// a declaration that disagree, refuse the file with a box naming it, the line
// and the column (characters, counted in the decoded text), and nothing loads.
TEST_F(OpenPaths, HandOffFilesInEveryEncodingOpenOrAreRefusedAtTheirFirstBadByte)
{
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    struct SCase
    {
        const char* name;
        const char* encoding;   // of the bytes
        bool mark;              // with a byte-order mark
        const char* declared;   // the declaration's encoding, or null for no declaration
        QString folder;         // the images' folder, encodable in the encoding
        QByteArray bad;         // inserted after the folder's name; empty: valid
        const char* reason;     // part of the refusal other than the position, or null
    };
    // Letters that Latin-1 has, for the encodings with one byte per character. The longer folder
    // name below also has a euro sign, a Japanese character and one beyond U+FFFF, which UTF-16
    // writes as a surrogate pair.
    const QString latin = QStringLiteral("J\u00fcrgen \u00e9t\u00e9");
    const QString wide = QStringLiteral("J\u00fcrgen \u20ac\u65e5\U0001F600");
    const QByteArray none;
    // Three groups: valid files, files with bad bytes, and files whose declaration does not fit
    // their bytes. A case is valid if it has neither bad bytes nor a reason. The bad bytes stand
    // directly before "</ImportPath>", so the sequence cut short after E2 82 meets "<" where its
    // third byte should be.
    const SCase cases[] = {
        { "UTF-8", "UTF-8", false, "UTF-8", wide, none, nullptr },
        { "UTF-8, no declaration", "UTF-8", false, nullptr, wide, none, nullptr },
        { "UTF-8 with a mark", "UTF-8", true, "utf-8", wide, none, nullptr },
        { "UTF-16LE with a mark", "UTF-16LE", true, "UTF-16", wide, none, nullptr },
        { "UTF-16BE with a mark", "UTF-16BE", true, "UTF-16", wide, none, nullptr },
        { "UTF-16LE, no mark", "UTF-16LE", false, "UTF-16", wide, none, nullptr },
        { "UTF-16BE, no mark", "UTF-16BE", false, "UTF-16", wide, none, nullptr },
        { "UTF-32LE with a mark", "UTF-32LE", true, "UTF-32", wide, none, nullptr },
        { "UTF-32BE with a mark", "UTF-32BE", true, "UTF-32", wide, none, nullptr },
        { "UTF-32LE, no mark", "UTF-32LE", false, "UTF-32LE", wide, none, nullptr },
        { "UTF-32BE, no mark", "UTF-32BE", false, "UTF-32", wide, none, nullptr },
        { "ISO-8859-1", "ISO-8859-1", false, "ISO-8859-1", latin, none, nullptr },
        { "ISO-8859-15", "ISO-8859-15", false, "ISO-8859-15", QStringLiteral("J\u00fcrgen \u20ac"), none, nullptr },
        { "windows-1252", "windows-1252", false, "windows-1252", QStringLiteral("J\u00fcrgen \u20ac\u201e"), none,
          nullptr },
        { "Shift_JIS", "Shift_JIS", false, "Shift_JIS", QStringLiteral("\u5199\u771f \u65e5\u672c"), none, nullptr },
        { "KOI8-R", "KOI8-R", false, "KOI8-R", QStringLiteral("\u0424\u043e\u0442\u043e"), none, nullptr },
        { "US-ASCII", "US-ASCII", false, "US-ASCII", QStringLiteral("plain"), none, nullptr },

        { "UTF-8: a Latin-1 byte", "UTF-8", false, "UTF-8", wide, "\xfc", nullptr },
        { "UTF-8: an encoded surrogate", "UTF-8", true, nullptr, wide, "\xed\xa0\x80", nullptr },
        { "UTF-8: past U+10FFFF", "UTF-8", false, "UTF-8", wide, "\xf4\x90\x80\x80", nullptr },
        { "UTF-8: a long form of /", "UTF-8", false, nullptr, wide, "\xc0\xaf", nullptr },
        { "UTF-8: a sequence cut short", "UTF-8", false, "UTF-8", wide, "\xe2\x82", nullptr },
        { "UTF-16LE: a lone high surrogate", "UTF-16LE", true, "UTF-16", wide, QByteArray("\x00\xd8", 2),
          nullptr },
        { "UTF-16BE: a lone low surrogate", "UTF-16BE", true, "UTF-16", wide, QByteArray("\xdc\x00", 2),
          nullptr },
        { "UTF-16LE, no mark: a lone high surrogate", "UTF-16LE", false, "UTF-16", wide, QByteArray("\x3d\xd8", 2),
          nullptr },
        { "UTF-32LE: past U+10FFFF", "UTF-32LE", true, "UTF-32", wide,
          QByteArray("\x00\x00\x11\x00", 4), nullptr },
        { "UTF-32BE, no mark: a surrogate", "UTF-32BE", false, "UTF-32", wide, QByteArray("\x00\x00\xd8\x00", 4),
          nullptr },
        { "US-ASCII: the byte 0xFC", "US-ASCII", false, "US-ASCII", QStringLiteral("J"), "\xfc", nullptr },
        { "Shift_JIS: a byte it does not define", "Shift_JIS", false, "Shift_JIS", QStringLiteral("\u65e5\u672c"),
          "\xa0", nullptr },
        { "Shift_JIS: a lead byte without its second", "Shift_JIS", false, "Shift_JIS",
          QStringLiteral("\u65e5\u672c"), "\x81\x20", nullptr },

        { "a UTF-16 mark, UTF-8 declared", "UTF-16LE", true, "UTF-8", wide, none, "\u201eUTF-8\u201c" },
        { "a UTF-8 mark, Latin-1 declared", "UTF-8", true, "ISO-8859-1", latin, none,
          "\u201eISO-8859-1\u201c" },
        { "a UTF-16LE mark, UTF-16BE declared", "UTF-16LE", true, "UTF-16BE", wide, none,
          "\u201eUTF-16BE\u201c" },
        { "UTF-16 without a mark, UTF-8 declared", "UTF-16BE", false, "UTF-8", wide, none, "\u201eUTF-8\u201c" },
        { "UTF-16 declared, written in 8 bits", "UTF-8", false, "UTF-16", latin, none, "\u201eUTF-16\u201c" },
    };
    const QStringList images{ QStringLiteral("a.jpg"), QStringLiteral("b.jpg") };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const QString folder = d + QLatin1Char('/') + c.folder;
        ASSERT_TRUE(QDir().mkpath(folder));
        // Several cases share a folder, so its images are written just the first time.
        for (const QString& image : images)
            if (!QFileInfo::exists(folder + QLatin1Char('/') + image))
                WriteImage(c.folder + QLatin1Char('/') + image);
        // The bad bytes after the folder's name.
        const QString before = QStringLiteral("%1<LIF>\n<SourceApplication>host</SourceApplication>\n"
                                              "<ImportPath>%2")
                                   .arg(c.declared ? QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n")
                                                         .arg(QLatin1String(c.declared))
                                                   : QString(),
                                        folder);
        const QString after = QStringLiteral("</ImportPath>\n<ExportPath>%1</ExportPath>\n"
                                             "<Image0000>a.jpg</Image0000><Image0001>b.jpg</Image0001>\n</LIF>\n")
                                  .arg(d);
        // Stateless, so the text before and after the bad bytes can be encoded in two separate
        // calls that do not influence each other. The encoder writes no byte-order mark of its
        // own; the mark is added below where a case wants one.
        QStringEncoder encoder(c.encoding, QStringConverter::Flag::Stateless);
        // Stops the test where the Qt in use does not know the encoding.
        ASSERT_TRUE(encoder.isValid());
        const QByteArray first = encoder(before), second = encoder(after);
        // Makes sure the folder's name can be written in the encoding. Otherwise a replacement
        // character would slip into a file that is meant to be valid.
        ASSERT_FALSE(encoder.hasError());
        // The mark is the character U+FEFF in the same encoding, so its bytes and their order fit
        // the rest: EF BB BF in UTF-8, FF FE in little-endian UTF-16.
        const QByteArray mark = c.mark ? encoder(QStringView(u"\uFEFF")) : QByteArray();
        // The bad bytes are inserted after the encoding, since no encoder would produce them.
        const QString path = WriteText(QStringLiteral("host.lif"), mark + first + c.bad + second);
        const int imports = Statistic("m_iLIFImports");
        WatchNextBox();
        Interpret(path);
        if (c.bad.isEmpty() && !c.reason) {
            EXPECT_EQ(Box(), QString());
            EXPECT_EQ(LoadedNames(), images) << m_strLog.toStdString();
            EXPECT_EQ(w.m_strPluginImportPath.toStdString(), folder.toStdString());
            // The second image's path in the log proves that the folder's name was decoded
            // correctly and joined with the file name.
            EXPECT_TRUE(m_strLog.contains(QStringLiteral("Path of Image 1: ") + folder + QStringLiteral("/b.jpg")))
                << m_strLog.toStdString();
            EXPECT_EQ(Statistic("m_iLIFImports") - imports, 1);
            continue;
        }
        EXPECT_TRUE(Box().startsWith(RefusedText(path))) << Box().toStdString();
        if (c.reason) {
            EXPECT_TRUE(Box().contains(QString::fromUtf8(c.reason))) << Box().toStdString();
        } else {
            // The column counts characters, a pair of surrogates as one.
            const QString at = QStringLiteral("Zeile %1, Spalte %2:")
                                   .arg(before.count(QLatin1Char('\n')) + 1)
                                   .arg(before.section(QLatin1Char('\n'), -1).toUcs4().size() + 1);
            // The position is worked out from the text before the bad bytes. With a declaration
            // there are three line ends in it, so the line is 4, without one it is 3. The column
            // is one more than the characters on that line: the ten characters of the wide folder
            // name are eleven UTF-16 units, and counting those would give a column one too far.
            EXPECT_TRUE(Box().contains(at)) << Box().toStdString() << " lacks " << at.toStdString();
            // The message names the encoding the bytes were read in. Upper and lower case may
            // differ.
            EXPECT_TRUE(Box().contains(QLatin1String(c.encoding), Qt::CaseInsensitive)) << Box().toStdString();
        }
        EXPECT_EQ(w.m_pExposureSeries, nullptr);
        EXPECT_EQ(Statistic("m_iLIFImports"), imports);
        // Not even the path of a first image may be logged: the file is refused as a whole before
        // its elements are used.
        EXPECT_FALSE(m_strLog.contains(QStringLiteral("Path of Image"))) << m_strLog.toStdString();
        EXPECT_TRUE(m_strLog.contains(QStringLiteral("Hand-off file refused: ") + path)) << m_strLog.toStdString();
    }
}

// The collected files of hosts: refused where their first bad byte is, or for
// the mark that contradicts the declaration.
TEST_F(OpenPaths, CollectedHandOffFilesWithForbiddenBytesAreRefusedWhereTheByteIs)
{
    HDRMainWindow& w = window();
    struct SCase
    {
        const char* file;
        const char* reason;
    };
    // Here the texts are compared in full, with position, bytes and encoding. The bytes are listed
    // as they stand in the file, so the lone surrogate reads 0x00 0xD8 in little-endian order.
    const SCase cases[] = {
        { "bad_utf8_line5.lif", "Zeile 5, Spalte 33: Die Bytefolge 0xFC ist in der Kodierung UTF-8 nicht g\u00fcltig." },
        { "bad_ascii_byte_fc.lif", "Zeile 5, Spalte 33: Die Bytefolge 0xFC ist in der Kodierung US-ASCII nicht g\u00fcltig." },
        { "bad_utf16_lone_surrogate.lif",
          "Zeile 5, Spalte 32: Die Bytefolge 0x00 0xD8 ist in der Kodierung UTF-16LE nicht g\u00fcltig." },
        { "bom16_declares_utf8.lif",
          "Die Byte-Reihenfolge-Markierung am Dateianfang steht f\u00fcr UTF-16LE, die XML-Deklaration nennt aber "
          "\u201eUTF-8\u201c." },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        Clear();
        // Read directly from the source folder and unchanged. The folders named in these files
        // need not exist, because they are refused before an image is looked for.
        const QString path = QStringLiteral(TARVO_SOURCE_DIR "/tests/gui/shell/fixtures/handoff/") + QLatin1String(c.file);
        const int imports = Statistic("m_iLIFImports");
        WatchNextBox();
        Interpret(path);
        EXPECT_EQ(Box(), RefusedText(path) + QString::fromUtf8(c.reason));
        EXPECT_EQ(w.m_pExposureSeries, nullptr);
        EXPECT_EQ(Statistic("m_iLIFImports"), imports);
        EXPECT_FALSE(m_strLog.contains(QStringLiteral("Path of Image"))) << m_strLog.toStdString();
        // The log line has the path and the same reason as the box, so the two can be matched.
        EXPECT_TRUE(m_strLog.contains(QStringLiteral("Hand-off file refused: ") + path + QStringLiteral(": ") +
                                      QString::fromUtf8(c.reason)))
            << m_strLog.toStdString();
    }
}

// The same file is sent three times: from a second start, at start-up, and once more when the
// filter mode is on. Just the second is taken, and the import counter is checked after each.
TEST_F(OpenPaths, FilterHandOffIsTakenOnlyAtStartUp)
{
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    WriteImage(QStringLiteral("i0.jpg"));
    const QString file = HandOff(QStringLiteral("filter.lif"),
                                 "<SourceApplication>Host</SourceApplication><PluginType>FILTER</PluginType>"
                                 "<ImportPath>" + d + "</ImportPath><ExportPath>" + d +
                                     "/back</ExportPath><ExportImage>r.tif</ExportImage><Image0000>i0.jpg</Image0000>");
    // Sent by a second start (or dropped): notice 4 and nothing else.
    Clear();
    const int imports = Statistic("m_iLIFImports");
    WatchNextBox();
    testing::internal::CaptureStdout();
    // Goes one step further out than Interpret(): receiveMessage() logs the string first and then
    // has it interpreted as not coming from start-up. The output is captured here because the
    // helper is not used.
    w.receiveMessage(file);
    m_strLog = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(m_strLog.startsWith("Message received: " + file + "\n")) << m_strLog.toStdString();
    EXPECT_EQ(Box(), QStringLiteral("Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. "
                                  "Bitte schließen Sie den Stand-Alone-Modus."));
    EXPECT_EQ(w.m_pExposureSeries, nullptr);
    EXPECT_FALSE(w.isFilterPluginMode());
    // The export path of the file must not be taken over either; a refused hand-off leaves no part
    // of itself behind.
    EXPECT_TRUE(w.m_strPluginExportPath.isEmpty());
    EXPECT_EQ(Statistic("m_iLIFImports"), imports);

    // On the command line at start-up: loaded, in filter-plug-in mode.
    Interpret(file, true);
    EXPECT_EQ(LoadedNames(), QStringList{ "i0.jpg" });
    EXPECT_TRUE(w.isFilterPluginMode());
    // Kept as written, although the folder "back" is never created in this test.
    EXPECT_EQ(w.m_strPluginExportPath, d + "/back");
    EXPECT_EQ(w.m_strPluginExportImage, QStringLiteral("r.tif"));
    EXPECT_EQ(w.getImportApplication(), QStringLiteral("Host"));
    EXPECT_EQ(Statistic("m_iLIFImports") - imports, 1);

    // Now every further string is refused with notice 1.
    WatchNextBox();
    // Refused even with the start-up flag set: once the window is in filter mode, that state
    // decides and not the origin of the string.
    Interpret(file, true);
    EXPECT_EQ(Box(), QStringLiteral("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."));
    EXPECT_EQ(Statistic("m_iLIFImports") - imports, 1);
}

// ---- drops -----------------------------------------------------------------------------

TEST_F(OpenPaths, DropsTable)
{
    HDRMainWindow& w = window();
    const QString d = m_Dir.path();
    const QString one = WriteImage(QStringLiteral("one.jpg"), 40);
    const QString two = WriteImage(QStringLiteral("two.jpg"), 160);
    // A real project to drop.
    Interpret(one + " " + two);
    const QString project = m_Dir.filePath(QStringLiteral("drop.tarvoProject"));
    // As in the test on loaded series, the program writes its own project file, here to be dropped
    // onto the window.
    w.m_strProjectPath = project;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w.writeProject());
    testing::internal::GetCapturedStdout();
    const QString filterLif = HandOff(QStringLiteral("f.lif"), "<PluginType>FILTER</PluginType><ImportPath>" + d +
                                                                   "</ImportPath><Image0000>one.jpg</Image0000>");
    QDir().mkpath(m_Dir.filePath(QStringLiteral("folder")));
    ASSERT_NE(w.m_pBatchWindow, nullptr);
    // Emptied first, so the check after the loop cannot read a path left by another test.
    w.m_pBatchWindow->setPendingSourcePath(QString());

    struct SCase
    {
        const char* name;
        QStringList paths;
        const char* counter;   // stepped by one (null: none)
        QStringList pending;
        QStringList loaded;
        QString box;
    };
    // The suffixes of projects and add-ons are compared with their case: in capitals both are
    // handled as a single image, which counts as a drop but loads nothing. The add-on package does
    // not exist, and it is counted before it is refused. The two images are dropped in the order
    // two, one and are listed as one, two.
    const SCase cases[] = {
        { "project", { project }, "m_iDragDropLoadProject", {}, { "one.jpg", "two.jpg" }, {} },
        // An unreadable package is counted and refused as not made for the program.
        { "add-on", { d + "/pack.kraddon" }, "m_iAddonImported", {}, {},
          "Dieses Addon ist nicht kompatibel zu " + AddonFiles::ProgramDisplayName() },
        { "add-on in capitals: the single-image road", { d + "/pack.KRADDON" }, "m_iDragDropLoadImage", {}, {}, {} },
        { "filter hand-off: refused as a drop", { filterLif }, nullptr, {}, {},
          "Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den "
          "Stand-Alone-Modus." },
        // The folder opens the image-sequence browser (a modal window).
        { "folder", { d + "/folder" }, "m_iDragDropLoadFolder", {}, {}, "<modal>" },
        { "one image: the single-image road", { one }, "m_iDragDropLoadImage", {}, { "one.jpg" }, {} },
        { "project in capitals: the single-image road, which loads nothing", { d + "/X.TARVOPROJECT" },
          "m_iDragDropLoadImage", {}, {}, {} },
        { "two images: a series", { two, one }, "m_iDragDropLoadSeries", {}, { "one.jpg", "two.jpg" }, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // Clear() keeps the project path, so the one set above or by an earlier case is removed
        // here.
        w.m_strProjectPath.clear();
        const int counted = c.counter ? Statistic(c.counter) : 0;
        const int seriesImages = Statistic("m_iExposureSeriesImagesLoaded");
        const int series = Statistic("m_iExposureSeriesLoaded");
        QList<QUrl> urls;
        for (const QString& p : c.paths)
            urls << QUrl::fromLocalFile(p);
        // The event holds a pointer to this object and does not own it, so the data must stay
        // alive until the drop has been handled.
        QMimeData data;
        data.setUrls(urls);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts as not accepted, so the check below sees the handler's own decision.
        drop.ignore();
        WatchNextBox();
        testing::internal::CaptureStdout();
        SDropAccess::Drop(w, &drop);
        testing::internal::GetCapturedStdout();
        // a box that comes later (the folder's browser, opened from a timer) is waited for;
        // where none is due, what the drop posted is delivered first
        if (!c.box.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!Box().isEmpty(), 30000);
        else
            QCoreApplication::processEvents();
        // Accepted in all the cases, even where a box then refuses the content: the window has
        // taken the drop, and the notice concerns what was in it.
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(Box(), c.box);
        if (c.counter) {
            EXPECT_EQ(Statistic(c.counter) - counted, 1);
        }
        EXPECT_EQ(w.m_lstPendingCalls, c.pending);
        EXPECT_EQ(LoadedNames(), c.loaded);
        // A dropped series counts its images once.
        EXPECT_EQ(Statistic("m_iExposureSeriesImagesLoaded") - seriesImages, c.paths.size() > 1 ? 2 : 0);
        // One step for the series and two for its images. A single image or a project moves
        // neither counter, although the project brings two images along.
        EXPECT_EQ(Statistic("m_iExposureSeriesLoaded") - series, c.paths.size() > 1 ? 1 : 0);
    }
    // The browser opened (the modal above) and took the dropped folder; closing it resets its fields.
    EXPECT_TRUE(w.m_pBatchWindow->pendingSourcePath().isEmpty());
    // A maximum that lasts beyond this test, so an earlier and longer series may have raised it;
    // the drop of two images guarantees at least 2.
    EXPECT_GE(Statistic("m_iSeriesHighestImageAmount"), 2);

    // In filter-plug-in mode nothing is taken.
    Clear();
    // Set after Clear(), and cleared again by TearDown(). The file is an image that was loaded
    // without trouble above, so the mode alone is the reason for the refusal.
    w.m_strPluginType = QStringLiteral("FILTER");
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(one) });
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    WatchNextBox();
    SDropAccess::Drop(w, &drop);
    // The difference from the cases above: there the drop was accepted and its content refused,
    // here the drop itself is turned down and the notice tells why.
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(Box(), QStringLiteral("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."));
    EXPECT_TRUE(w.m_lstPendingCalls.isEmpty());
}

} // namespace
