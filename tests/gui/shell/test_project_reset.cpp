// A new project: the reset's steps in their order, the save question with
// each of its answers, and the window's close handling.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/docks/hdr_infodock.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/tools/tool_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>
#include <optional>

namespace {

using TestSupport::AnswerNextModal;
using TestSupport::CCalcWindowTest;

// What the next message box shows and the answer given to it: a button by
// its text, or Esc when the text is empty. Nothing is answered when no box
// appears during the call.
struct SBoxAnswer
{
    // Set only when a QMessageBox was handled before the expiry, so a test can tell "no question
    // came" from "the question was answered".
    bool bAsked = false;
    // Read by the waiting callback, not by the tests: once it is true the callback leaves whatever
    // modal it gets alone.
    bool bExpired = false;
    QString strText;
};

// Has to be called before the call under test, because a modal box blocks inside that call and the
// answer can then come only from the armed callback. The caller looks at the returned record after
// the call is over.
std::shared_ptr<SBoxAnswer> AnswerBox(const QString& button)
{
    // Shared between the caller and the callback. The callback keeps its own reference, so the
    // record stays valid even if the callback runs after the test's scope has ended.
    auto answer = std::make_shared<SBoxAnswer>();
    AnswerNextModal(
        [answer, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Another kind of modal, or one that comes after the expiry, stays open and
            // unrecorded; bAsked then remains false.
            if (!box || answer->bExpired)
                return;
            // The flag and the text are taken before the box is answered, while it is surely still
            // open.
            answer->bAsked = true;
            answer->strText = box->informativeText();
            if (button.isEmpty()) {
                // A real key press, so the box itself decides what Esc means; clicking the cancel
                // button here would not test that.
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // Buttons are found by their visible German text. If none matches, nothing is clicked
            // and the box stays open, so a changed translation has to be followed in the test
            // cases.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    b->click();
        },
        20000);
    return answer;
}

// Lets the answer expire so that, unused, it cannot reach a later box.
void ExpireAnswer(const std::shared_ptr<SBoxAnswer>& answer)
{
    // The event loop runs for a moment while the flag is still clear: a box that shows up slightly
    // late is still answered and recorded, and does not slip past the bAsked check.
    QTest::qWait(20);
    answer->bExpired = true;
}

// Fixture for tests that change global switches as well as the window's own state. SetUp and
// TearDown both bring these to known values, so a test that stops early at an ASSERT does not pass
// its settings on.
class ProjectReset : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        MP_UI_SetAskToSave(1);
        MP_UI_SetDebugOutput(0);
        // An example project is discarded without a question, so the flag must be off for the save
        // question to appear at all.
        window().m_bExampleProject = false;
    }
    void TearDown() override
    {
        MP_UI_SetDebugOutput(0);
        MP_UI_SetCalculationRunning(0);
        // With the save action off and the box unchecked a reset raises no question; the tests use
        // the same pair of settings to clear up between their cases.
        window().saveProjectAct->setEnabled(false);
        window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        // The four folders temp0 to temp3 are the ones MakeUnsavedWork() fills.
        for (int i = 0; i <= 3; ++i)
            window().removeDir(window().getUserDataPath() + QStringLiteral("temp%1").arg(i));
        CCalcWindowTest::TearDown();
    }
    // A series with unsaved work: the save action on, a project path and an
    // undo level with its undo points (a save takes them along).
    void MakeUnsavedWork()
    {
        HDRMainWindow& w = window();
        MakeSeries(2);
        w.saveProjectAct->setEnabled(true);
        // Serves only as a value to compare with afterwards. Cases that really write a project put
        // their own path in its place.
        w.m_strProjectPath = QStringLiteral("/projects/work.tarvoProject");
        // Each point gets 64 bytes of its own digit, so temp3/undo.dat holds 64 times '3'. The
        // ASSERTs end just this helper, not the calling test, and they need its return type to be
        // void.
        for (int i = 0; i <= 3; ++i) {
            QFile point(w.getUserDataPath() + QStringLiteral("temp%1/undo.dat").arg(i));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(point).path()));
            ASSERT_TRUE(point.open(QIODevice::WriteOnly));
            point.write(QByteArray(64, char('0' + i)));
        }
        // Level 3 belongs to the last of the four points. Work that was kept must still show 3,
        // while a finished reset shows -1.
        w.setUndoLevel(3);
    }
    // Picks the step names out of the captured output, in the order they were printed. Lines of
    // any other form are dropped, so further output between the steps does no harm.
    static QStringList StepNames(const std::string& out)
    {
        QStringList names;
        // A line such as "  12.3456 ms - Reset Areas \r" gives "Reset Areas". The text is split at
        // the line feed only, so the carriage return is still there and the pattern asks for it,
        // together with the blank before it.
        static const QRegularExpression line(QStringLiteral("^ +[0-9]+\\.[0-9]{4} ms - (.*) \\r$"));
        for (const QString& text : QString::fromStdString(out).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch())
                names << m.captured(1);
        }
        return names;
    }
};

// Three resets: without a series, where only the first step is timed; with a series, where the
// full list is; and with debug output off, where no step line may appear.
TEST_F(ProjectReset, DebugOutputTimesEveryStepInOrder)
{
    HDRMainWindow& w = window();
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.resetProject());
    EXPECT_EQ(StepNames(testing::internal::GetCapturedStdout()), QStringList{ "CloseControlled()" });

    // The reset deletes the series, so each further run needs a new one to get past the first
    // step.
    MakeSeries(2);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.resetProject());
    const std::string out = testing::internal::GetCapturedStdout();
    // Compared as a whole: a missing, added, renamed or moved step fails the test. Whoever changes
    // the steps of the reset has to change this list as well.
    const QStringList expected{ "CloseControlled()",
                                "endPaintMode()",
                                "SetDeGhostValuesFromRAWDevelopment()",
                                "Reset Areas",
                                "FreeAllTextures()",
                                "ClearAllSelectedExposureDockStates()",
                                "SAFE_DELETE(m_pExposureSeries)",
                                "editExposureLatitude()",
                                "hideAllSubWindows()",
                                "MP_ClearBuffer()",
                                "MP_ClearAutoAdaptBuffer()",
                                "MP_free_TMcalcColmap()",
                                "g_Options.init()",
                                "ResetAllPresets()",
                                "ClearAllPreviews()",
                                "ResetRadar, POI, SelectivePainter",
                                "m_pHDROperatorDock->ResetPreset()",
                                "Reset DepthMap",
                                "Reset SubWindows",
                                "updateDockWidgets(eNONE)" };
    EXPECT_EQ(StepNames(out), expected);
    // The heading has no time in front, so StepNames() drops it and it is looked up in the raw
    // output.
    EXPECT_NE(out.find("----------------- newProject() -------------------"), std::string::npos);

    MP_UI_SetDebugOutput(0);
    MakeSeries(2);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.resetProject());
    EXPECT_TRUE(StepNames(testing::internal::GetCapturedStdout()).isEmpty());
}

// Every case builds its own unsaved work, arms one answer, resets and then checks either that all
// is gone or that all is untouched.
TEST_F(ProjectReset, SaveQuestionAnswers)
{
    HDRMainWindow& w = window();
    // closes a box the answer could not close (Esc ignored)
    TestSupport::CModalWatchdog watchdog(30000);
    struct SCase
    {
        const char* name;
        QString button;   // empty: Esc
        // State of the options window's check box during the case; the last case shows that the
        // question does not depend on it.
        bool bSafety;
        bool bExample;
        bool bAsked;
        // Stands for both the expected return value of resetProject() and the expected loss of the
        // work.
        bool bDiscarded;
    };
    // The example project is armed with "Abbrechen", an answer that would keep the work. That the
    // work is discarded all the same confirms that no box was involved.
    const SCase cases[] = {
        { "cancel keeps the work", QStringLiteral("Abbrechen"), true, false, true, false },
        { "Esc keeps the work", QString(), true, false, true, false },
        { "no discards", QStringLiteral("Nein"), true, false, true, true },
        { "an example project is never asked about", QStringLiteral("Abbrechen"), true, true, false, true },
        { "prompts off still ask", QStringLiteral("Abbrechen"), false, false, true, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUnsavedWork();
        // Remembered to check later that the very same series object survived, not merely that
        // some series exists.
        CExposureSeries* const series = w.m_pExposureSeries;
        w.m_bExampleProject = c.bExample;
        w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(c.bSafety);
        // Armed first, since resetProject() does not return until its question has been answered.
        const auto answer = AnswerBox(c.button);
        testing::internal::CaptureStdout();
        const bool reset = w.resetProject();
        testing::internal::GetCapturedStdout();
        ExpireAnswer(answer);
        EXPECT_EQ(answer->bAsked, c.bAsked);
        if (c.bAsked)
            EXPECT_EQ(answer->strText, QStringLiteral("Projekt nicht gespeichert. Speichern?"));
        EXPECT_EQ(reset, c.bDiscarded);
        if (c.bDiscarded) {
            EXPECT_EQ(w.m_pExposureSeries, nullptr);
            EXPECT_TRUE(w.m_strProjectPath.isEmpty());
            EXPECT_EQ(w.m_iUndoLevel, -1);
            EXPECT_FALSE(w.m_bExampleProject);
            for (QAction* a : { w.saveProjectAct, w.saveProjectAsAct, w.setUndoAct, w.getUndoAct,
                                w.timelineWindowAct })
                EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
            // Without a project the start page's info dock takes the place of the normal one.
            EXPECT_TRUE(w.m_pInfoDockWidgetStart->isVisible());
            EXPECT_FALSE(w.m_pInfoDockWidget->isVisible());
        } else {
            EXPECT_EQ(w.m_pExposureSeries, series);
            EXPECT_EQ(w.m_strProjectPath, QStringLiteral("/projects/work.tarvoProject"));
            EXPECT_EQ(w.m_iUndoLevel, 3);
            EXPECT_TRUE(w.saveProjectAct->isEnabled());
            // Clears the kept work away for the next case. Turning the save action off is what
            // avoids the question here; unchecking the box would not be enough.
            w.saveProjectAct->setEnabled(false);
            w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
            testing::internal::CaptureStdout();
            EXPECT_TRUE(w.resetProject());
            testing::internal::GetCapturedStdout();
        }
        w.m_bExampleProject = false;
    }
    EXPECT_FALSE(watchdog.Fired());
}

// "Ja" discards the work only once the project is written; a failed write
// shows its error and keeps the series, the path and the undo level.
TEST_F(ProjectReset, YesCountsOnlyAWrittenProject)
{
    HDRMainWindow& w = window();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct SCase
    {
        const char* name;
        QString path;
        bool bWritten;
    };
    // Nobody creates the folder "missing", which is what makes the second write fail.
    const SCase cases[] = {
        { "a written project resets", folder.filePath(QStringLiteral("work.tarvoProject")), true },
        { "a failed write keeps the work", folder.filePath(QStringLiteral("missing/work.tarvoProject")), false },
    };
    TestSupport::CModalWatchdog watchdog(30000);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUnsavedWork();
        // Has to follow MakeUnsavedWork(), which sets a path of its own.
        w.m_strProjectPath = c.path;
        CExposureSeries* const series = w.m_pExposureSeries;
        w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
        bool asked = false;
        bool errorShown = false;
        // Held by a shared pointer because the inner callback may run after this case's locals are
        // gone. It tests this flag before it touches errorShown, which it holds only by reference.
        auto expired = std::make_shared<bool>(false);
        AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            asked = box->informativeText() == QStringLiteral("Projekt nicht gespeichert. Speichern?");
            // the write error, if any, comes as the next box; once the case
            // is over the answer leaves later boxes alone
            AnswerNextModal([&errorShown, expired](QWidget* error) {
                if (*expired)
                    return;
                errorShown = true;
                static_cast<QDialog*>(error)->done(0);
            }, 20000);
            // The error box is armed before this click: after it resetProject() goes on to write
            // and may open that box at once, with no chance for the test to step in between.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("Ja"))
                    b->click();
        }, 20000);
        testing::internal::CaptureStdout();
        const bool reset = w.resetProject();
        testing::internal::GetCapturedStdout();
        QTest::qWait(20);
        *expired = true;
        EXPECT_TRUE(asked);
        // The return value and the file on disk must agree: true with a written file, false
        // without one.
        EXPECT_EQ(reset, c.bWritten);
        EXPECT_EQ(QFileInfo::exists(c.path), c.bWritten);
        if (c.bWritten) {
            EXPECT_EQ(w.m_pExposureSeries, nullptr);
            // the undo points went along
            EXPECT_TRUE(QFileInfo::exists(HDRMainWindow::projectDataFolder(c.path) + QStringLiteral("/temp3/undo.dat")));
        } else {
            // Checked only for the failed write; after a good write the second answer is simply
            // left to expire.
            EXPECT_TRUE(errorShown);
            EXPECT_EQ(w.m_pExposureSeries, series);
            EXPECT_EQ(w.m_strProjectPath, c.path);
            EXPECT_EQ(w.m_iUndoLevel, 3);
            w.saveProjectAct->setEnabled(false);
            w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
            testing::internal::CaptureStdout();
            EXPECT_TRUE(w.resetProject());
            testing::internal::GetCapturedStdout();
        }
    }
    EXPECT_FALSE(watchdog.Fired());
}

// With "Focus-Stacking Algorithmen zurücksetzen" checked a new project brings
// every operator's sliders and the dock's own slider back to their defaults;
// unchecked they stay as the user left them.
TEST_F(ProjectReset, OperatorSettingsFollowTheResetBox)
{
    HDRMainWindow& w = window();
    HDROperatorDockWidget* dock = w.m_pHDROperatorDock;
    QCheckBox* box = w.m_pOptionsWindow->m_pResetHDRAlgorithmCheckBox;
    // The test relies on the box being checked at the start and checks it again at the end.
    ASSERT_TRUE(box->isChecked());
    // Row 3 is used below, so there must be at least four operators.
    ASSERT_GT(dock->getOperatorCount(), 3);
    // Row 3 is not the row the reset's preset selects, so only the operator
    // reset brings it back.
    HDRSlider* slider = dock->m_ppParameterSliders[3][0];
    ASSERT_NE(slider, nullptr);
    HDRSlider* sigmoid = dock->m_pSigmoidSlider;
    const int sliderDefault = slider->defaultValue();
    const int sigmoidDefault = sigmoid->defaultValue();
    // Picks a value that differs from the default wherever the range has more than one value: a
    // default of 50 in 0 to 100 moves to 100, a default of 100 moves to 0. Otherwise a slider that
    // was never reset could pass for one that was.
    const int sliderMoved = sliderDefault == slider->maximum() ? slider->minimum() : slider->maximum();
    const int sigmoidMoved = sigmoidDefault == sigmoid->maximum() ? sigmoid->minimum() : sigmoid->maximum();
    for (const bool checked : { true, false }) {
        SCOPED_TRACE(checked);
        box->setChecked(checked);
        // Needed in both rounds, as a reset without a series ends before it gets to the operators.
        MakeSeries(2);
        slider->setValue(sliderMoved);
        sigmoid->setValue(sigmoidMoved);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(w.resetProject());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(w.m_pExposureSeries, nullptr);
        EXPECT_EQ(slider->value(), checked ? sliderDefault : sliderMoved);
        EXPECT_EQ(sigmoid->value(), checked ? sigmoidDefault : sigmoidMoved);
    }
    // The last round leaves the box unchecked and the sliders moved; both are put back so that
    // later tests do not start from them.
    box->setChecked(true);
    dock->resetToDefaults();
}

// The same action is called twice on the same window, with only the plugin type changed in
// between, so the refusal can be put down to the mode alone.
TEST_F(ProjectReset, NewProjectFromActionRefusesInFilterPluginMode)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    w.m_strPluginType = QStringLiteral("FILTER");
    QString text;
    // Armed before the action, whose message blocks until it is answered; the message's text ends
    // up in the local string.
    TestSupport::AnswerNextMessageBox(&text);
    EXPECT_FALSE(w.newProjectFromAction());
    EXPECT_TRUE(text.contains(QStringLiteral("Filter-Plugin-Modus")));
    EXPECT_NE(w.m_pExposureSeries, nullptr);
    w.m_strPluginType.clear();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.newProjectFromAction());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.m_pExposureSeries, nullptr);
    // The compare dock may be absent; if there is one, the action must not leave its updates
    // locked.
    EXPECT_FALSE(w.m_pCompareDock && w.m_pCompareDock->isUpdateLocked());
}

// Close events are sent straight to the window. First a calculation blocks the close without any
// question, then the three answers to the save question are tried.
TEST_F(ProjectReset, CloseIsRefusedDuringACalculationAndOnCancel)
{
    HDRMainWindow& w = window();
    TestSupport::CModalWatchdog watchdog(30000);
    MakeUnsavedWork();
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    w.m_lstPendingCalls.clear();

    MP_UI_SetCalculationRunning(1);
    // "Nein" would let the close go ahead, so a question asked by mistake would show up in bAsked
    // and in the accepted event.
    const auto notAsked = AnswerBox(QStringLiteral("Nein"));
    {
        // Qt creates a close event as accepted, so the check below holds only if the window
        // actively ignores it.
        QCloseEvent event;
        testing::internal::CaptureStdout();
        QCoreApplication::sendEvent(&w, &event);
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("Closing  Time"), std::string::npos);
        EXPECT_FALSE(event.isAccepted());
    }
    ExpireAnswer(notAsked);
    EXPECT_FALSE(notAsked->bAsked);
    // Must be cleared before the cases, or each close would be refused before its question.
    MP_UI_SetCalculationRunning(0);

    // Cancel and Esc keep the window and the undo data; "Nein" closes, and a
    // start time after the close time gives a difference of 0.
    struct SCase
    {
        QString button;   // empty: Esc
        bool bClosed;
        const char* difference;
    };
    // The closing case comes last, since it really removes the undo data and alters the start
    // time.
    const SCase cases[] = { { QStringLiteral("Abbrechen"), false, "Difference   : " },
                            { QString(), false, "Difference   : " },
                            { QStringLiteral("Nein"), true, "Difference   : 0 sec" } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        // Only 15 below the largest 32-bit value, so the close time is smaller. Plain unsigned
        // subtraction would wrap: a close time of 1000 would give 1016 where 0 is expected.
        if (c.bClosed)
            w.m_uStartTime = 0xFFFFFFF0u;
        // Made anew for each case as a marker: it must still be there after a refused close and be
        // gone after an accepted one.
        const QString undoFolder = w.getUserDataPath() + QStringLiteral("temp0");
        ASSERT_TRUE(QDir().mkpath(undoFolder));
        const auto answer = AnswerBox(c.button);
        QCloseEvent event;
        testing::internal::CaptureStdout();
        QCoreApplication::sendEvent(&w, &event);
        const std::string out = testing::internal::GetCapturedStdout();
        ExpireAnswer(answer);
        EXPECT_TRUE(answer->bAsked);
        EXPECT_EQ(event.isAccepted(), c.bClosed);
        EXPECT_NE(out.find(c.difference), std::string::npos);
        EXPECT_EQ(QFileInfo::exists(undoFolder), !c.bClosed);
        // Holds for "Nein" too: closing the window does not delete the series as a reset does.
        EXPECT_NE(w.m_pExposureSeries, nullptr);
    }
    EXPECT_FALSE(watchdog.Fired());
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    // Puts the window back on screen for whatever runs next, after the accepted close.
    w.show();
}

} // namespace
