/*
 * Tests how progress reports travel from calculation code to the progress window and how errors
 * surface when no window is in use. Most tests construct an HDRProgressThread, attach a recorder
 * to its signals, plan steps, post reports through the free functions and compare the messages
 * with the weighted overall fraction. A step has to be planned before its reports count. The
 * active thread, live preview mode, option query, engine fraction and error reporter are shared
 * between tests, so the fixture or the test itself puts them back. The final test follows errors
 * to a reporter callback instead of the window.
 */
#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "foundation/progress_errors.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_tasks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Records what the active progress thread emits (direct connections, so the
// messages of worker threads are seen as they are posted).
struct SRecorder
{
    // Direct slots run in whichever thread emits, so the containers need this lock while workers
    // are posting. Tests index the vectors without it only once no worker is running.
    QMutex lock;
    // Filled together with overall in one slot, so the same index in both vectors belongs to the
    // same emission.
    std::vector<SMessage> messages;
    std::vector<float> overall;
    QStringList titles;
    int showCount = 0;
    // Receiver of the three connections. Being the last member it is destroyed first, which
    // disconnects the slots before the lock and the containers they use go away. Tests declare the
    // recorder after the thread, so it also goes before the thread does.
    QObject context;

    explicit SRecorder(HDRProgressThread* thread)
    {
        QObject::connect(thread, &HDRProgressThread::sendMessage, &context,
                         [this](SMessage m, f32 o) {
                             QMutexLocker l(&lock);
                             messages.push_back(m);
                             overall.push_back(o);
                         },
                         Qt::DirectConnection);
        QObject::connect(thread, &HDRProgressThread::updateWindowTitle, &context,
                         [this](QString t) {
                             QMutexLocker l(&lock);
                             titles << t;
                         },
                         Qt::DirectConnection);
        QObject::connect(thread, &HDRProgressThread::showWindow, &context,
                         [this] {
                             QMutexLocker l(&lock);
                             ++showCount;
                         },
                         Qt::DirectConnection);
    }
    size_t count()
    {
        QMutexLocker l(&lock);
        return messages.size();
    }
};

// Consulted only while TestOption is installed as the query. The value outlives a test, so a test
// that installs the query sets it before constructing a thread.
int s_iOption = -1;
int TestOption() { return s_iOption; }

class ProgressTest : public ::testing::Test
{
protected:
    // An earlier test can leave the engine fraction at 1.0, as the operator pass test does, while
    // later ones compare it with values such as 0.3, hence the reset before each test.
    void SetUp() override
    {
        SetProgressOptionQuery(nullptr);
        MP_UI_SetLivePreviewMode(0);
        MP_UI_ResetProgress();
        ASSERT_EQ(g_pProgressThread, nullptr);
    }
    // Runs after the locals of the test body are destroyed, so a pointer that is still set means a
    // thread did not deregister itself.
    void TearDown() override
    {
        SetProgressOptionQuery(nullptr);
        MP_UI_SetLivePreviewMode(0);
        EXPECT_EQ(g_pProgressThread, nullptr);
    }
};

} // namespace

// Steps on both sides of a change in weight are listed, such as 32 (0.5) and 33 (1.5). Step 1000
// lies far beyond the others and still weighs 1.
TEST_F(ProgressTest, StepWeights)
{
    const struct { unsigned step; float weight; } cases[] = {
        { 0, 1.0f },  { 1, 1.0f },    { 3, 0.5f },  { 12, 0.5f },  { 32, 0.5f }, { 33, 1.5f },
        { 34, 4.0f }, { 35, 0.25f },  { 36, 0.25f }, { 39, 0.1f }, { 40, 1.0f }, { 41, 0.1f },
        { 42, 0.001f }, { 43, 0.01f }, { 46, 2.0f }, { 50, 1.0f },  { 51, 1.0f }, { 1000, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GetProgressStepWeight(c.step), c.weight) << "step " << c.step;
}

TEST_F(ProgressTest, OverallFractionByWeights)
{
    {
        // Step 12 weighs 0.5: 0.5 * 1 / (0.5 + 1).
        HDRProgressThread thread(1, 60000);
        ASSERT_TRUE(thread.isActiveThread());
        SRecorder rec(&thread);
        PlanProgressStep(12, false);
        // Never reported, so it adds only its weight of 1 to the denominator.
        PlanProgressStep(13, false);
        SetProgressOfStep(12, 1.0f);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_NEAR(rec.overall[0], 1.0f / 3.0f, 1e-6f);
        EXPECT_EQ(rec.messages[0].step, 12u);
        EXPECT_FLOAT_EQ(rec.messages[0].fraction, 1.0f);
        EXPECT_TRUE(rec.messages[0].text.isEmpty());
    }
    {
        // Two announced steps, one planned and done.
        HDRProgressThread thread(2, 60000);
        // The announced step that was never planned still counts in the denominator: one done out
        // of two gives 0.5.
        SRecorder rec(&thread);
        PlanProgressStep(5, false);
        SetProgressOfStep(5, 1.0f);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_FLOAT_EQ(rec.overall[0], 0.5f);
    }
}

TEST_F(ProgressTest, UnplannedStepsAreDroppedAndFractionsNeverDecrease)
{
    HDRProgressThread thread(1, 60000);
    SRecorder rec(&thread);
    SetProgressOfStep(5, 0.5f);
    AddProgressText(0, QStringLiteral("ohne Schritt"), 0);
    EXPECT_EQ(rec.count(), 0u);

    PlanProgressStep(5, false);
    // Were the step entered twice, the 0.5 reported below would be halved to 0.25.
    PlanProgressStep(5, false); // planned once only
    SetProgressOfStep(5, 0.5f);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_FLOAT_EQ(rec.overall[0], 0.5f);

    SetProgressOfStep(5, 0.8f);
    // The message carries the posted 0.6, but the overall fraction uses the larger of the stored
    // and the new value and stays at 0.8.
    SetProgressOfStep(5, 0.6f);
    AddProgressText(5, QStringLiteral("Warnung"), 1);
    ASSERT_EQ(rec.count(), 4u);
    EXPECT_FLOAT_EQ(rec.messages[2].fraction, 0.6f); // sent as posted
    EXPECT_FLOAT_EQ(rec.overall[2], 0.8f);           // stored fraction kept
    EXPECT_EQ(rec.messages[3].text, QStringLiteral("Warnung"));
    EXPECT_EQ(rec.messages[3].level, 1);
    // A text message carries -1 as its fraction and leaves the stored 0.8 alone.
    EXPECT_FLOAT_EQ(rec.messages[3].fraction, -1.0f);
    EXPECT_FLOAT_EQ(rec.overall[3], 0.8f);
    EXPECT_FLOAT_EQ(thread.overallProgress(), 0.8f);

    // Fractions above 1 are stored, the overall fraction is clamped.
    SetProgressOfStep(5, 1.7f);
    EXPECT_FLOAT_EQ(rec.overall.back(), 1.0f);
}

TEST_F(ProgressTest, FrozenPlanIgnoresNestedSteps)
{
    HDRProgressThread thread(1, 60000);
    SRecorder rec(&thread);
    // The true flag freezes the plan. Step 4 is then not added, its report is dropped, and step 18
    // alone makes up the overall fraction.
    PlanProgressStep(18, true);
    PlanProgressStep(4, false);
    SetProgressOfStep(4, 1.0f);
    EXPECT_EQ(rec.count(), 0u);
    SetProgressOfStep(18, 0.25f);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_FLOAT_EQ(rec.overall[0], 0.25f);
}

TEST_F(ProgressTest, EngineReportRaisesEngineFraction)
{
    HDRProgressThread thread(1, 60000);
    SRecorder rec(&thread);
    PlanProgressStep(7, false);
    // Step -1 names no step: the engine fraction rises, but no message is sent.
    SetProgress(-1, 0.4f);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.4f);
    SetProgress(7, 0.6f);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_FLOAT_EQ(rec.messages[0].fraction, 0.6f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.6f);
}

namespace {
// Does no work, since only the reports between passes matter here.
void EmptyBand(TaskFuncParams) {}
}

// An operator driver's passes reach the progress window through the engine
// hook, on the step and range the dispatcher set for that operator.
TEST_F(ProgressTest, OperatorPassesReportThroughEngineHook)
{
    HDRProgressThread thread(1, 60000);
    SRecorder rec(&thread);
    PlanProgressStep(9, false);
    InstallEngineProgressHook();
    MP_InitThreadCount(4);
    // Each pass fraction f is reported as offset + scale * f, so this operator covers 0.5 to 1.0
    // of step 9.
    g_iKernelProgressStep = 9;
    g_fKernelProgressOffset = 0.5f;
    g_fKernelProgressScale = 0.5f;
    TaskFuncParams tmpl{};
    MP_MT_RunOperatorPasses(EmptyBand, &tmpl, 3000);  // 11 passes
    // The hook and the three globals outlive the test. They are put back before the first ASSERT,
    // because a failing ASSERT returns at once and would leave them set for later tests.
    MP_SetProgressHook(nullptr);
    g_iKernelProgressStep = -1;
    g_fKernelProgressOffset = 0.0f;
    g_fKernelProgressScale = 1.0f;
    ASSERT_EQ(rec.count(), 11u);
    EXPECT_GT(rec.messages.front().fraction, 0.5f);
    for (size_t i = 1; i < rec.messages.size(); ++i)
        EXPECT_GT(rec.messages[i].fraction, rec.messages[i - 1].fraction);
    EXPECT_FLOAT_EQ(rec.messages.back().fraction, 1.0f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 1.0f);
}

TEST_F(ProgressTest, SecondThreadStaysPassive)
{
    HDRProgressThread first(1, 60000);
    SRecorder rec(&first);
    PlanProgressStep(1, false);
    {
        // Constructed while another thread is active, so it does not take over, and its
        // destruction must not clear the pointer to the first.
        HDRProgressThread second(3, 0);
        EXPECT_FALSE(second.isActiveThread());
        EXPECT_EQ(g_pProgressThread, &first);
        SetProgressOfStep(1, 0.5f);
    }
    EXPECT_EQ(g_pProgressThread, &first);
    SetProgressOfStep(1, 0.75f);
    ASSERT_EQ(rec.count(), 2u);
    // Had the three steps announced by the second thread been used, this would be 0.75 / 3 = 0.25.
    EXPECT_FLOAT_EQ(rec.overall[1], 0.75f); // the first thread's plan of one step
}

TEST_F(ProgressTest, LivePreviewPassesOnlySteps39To43)
{
    HDRProgressThread thread(1, 60000);
    SRecorder rec(&thread);
    // Planned before the preview mode is switched on, so a report that goes missing below was
    // stopped by the mode and not by a missing plan. Both ends of the range, 39 and 43, pass.
    for (int step : { 5, 38, 39, 43, 44 })
        PlanProgressStep(step, false);
    MP_UI_SetLivePreviewMode(1);
    for (unsigned step : { 5u, 38u, 39u, 43u, 44u })
        SetProgressOfStep(step, 0.5f);
    AddProgressText(5, QStringLiteral("x"), 0);
    AddProgressText(40, QStringLiteral("y"), 0); // passes the gate, but 40 is unplanned
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.messages[0].step, 39u);
    EXPECT_EQ(rec.messages[1].step, 43u);
}

TEST_F(ProgressTest, ProgressOptionSetsDelayOrSwitchesOff)
{
    SetProgressOptionQuery(&TestOption);
    // Options 1 and 2 replace the delay given to the constructor; -1 and 3 keep its 777.
    const struct { int option; int expected; } delays[] = {
        { -1, 777 }, { 1, 500 }, { 2, 1000 }, { 3, 777 },
    };
    for (const auto& c : delays) {
        s_iOption = c.option;
        // Destroyed at the end of each pass, which lets the next one become the active thread.
        HDRProgressThread thread(1, 777);
        EXPECT_TRUE(thread.isActiveThread()) << c.option;
        EXPECT_EQ(thread.showDelay(), c.expected) << c.option;
    }

    s_iOption = 0;
    EXPECT_FALSE(IsProgressEnabled());
    HDRProgressThread off(1, 0);
    EXPECT_FALSE(off.isActiveThread());
    EXPECT_EQ(g_pProgressThread, nullptr);
    // No thread is active from here on, so planning, reporting and finishing have to cope with a
    // null pointer.
    PlanProgressStep(1, false);
    SetProgress(1, 0.3f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.3f); // the engine fraction still rises
    FinishProgress();
}

TEST_F(ProgressTest, ShortCalculationNeverAsksToShow)
{
    int shown = 0;
    {
        HDRProgressThread thread(1, 60000);
        SRecorder rec(&thread);
        PlanProgressStep(1, false);
        SetProgressOfStep(1, 1.0f);
        // Finishing first means nothing can ask for the window after the count is read.
        thread.finish();
        EXPECT_TRUE(thread.isFinished());
        // Declared after the recorder, so it unlocks before the mutex is destroyed. The count is
        // copied out because the recorder ends with this scope.
        QMutexLocker l(&rec.lock);
        shown = rec.showCount;
    }
    EXPECT_EQ(shown, 0);
}

TEST_F(ProgressTest, TitleAndFinishProgress)
{
    HDRProgressThread thread(1, 60000);
    SRecorder rec(&thread);
    SetProgressTitle(QStringLiteral("Bilder laden"));
    ASSERT_EQ(rec.titles.size(), 1);
    EXPECT_EQ(rec.titles[0], QStringLiteral("Bilder laden"));
    EXPECT_TRUE(thread.isRunning());
    FinishProgress();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(g_pProgressThread, &thread); // finished, still active until destroyed
    FinishProgress();                       // a second finish changes nothing
    EXPECT_FALSE(thread.isWaitingForContinue());
}

TEST_F(ProgressTest, WorkerThreadsReportSafely)
{
    constexpr int kWorkers = 6;
    constexpr int kReports = 200;
    HDRProgressThread thread(kWorkers, 60000);
    SRecorder rec(&thread);
    // All steps are planned before a worker starts; a report that arrived earlier would be dropped
    // and the total would fall short.
    for (int w = 0; w < kWorkers; ++w)
        PlanProgressStep(20 + w, false);

    std::vector<std::unique_ptr<QThread>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // Each worker has a step of its own, and w is captured by value because the loop goes on
        // changing it.
        workers.emplace_back(QThread::create([w] {
            for (int i = 1; i <= kReports; ++i) {
                SetProgress(20 + w, float(i) / float(kReports));
                if (i % 50 == 0)
                    AddProgressText(unsigned(20 + w), QStringLiteral("Teil %1").arg(i), 0);
            }
        }));
        workers.back()->start();
    }
    for (auto& t : workers)
        ASSERT_TRUE(t->wait(QDeadlineTimer(30000)));

    // Each worker sends 200 fractions and 4 texts, at 50, 100, 150 and 200, so six of them send 6
    // * 204 = 1224 messages.
    EXPECT_EQ(rec.count(), size_t(kWorkers * (kReports + kReports / 50)));
    EXPECT_FLOAT_EQ(thread.overallProgress(), 1.0f);
    // The queued deliveries to GUI-thread receivers arrive once events run.
    QCoreApplication::processEvents();
}

namespace {

// One entry per call of the reporter, so the size counts reports and each inner list holds the
// errors delivered together.
std::vector<QStringList> s_ReportedErrors;
void RecordErrors(const QStringList& errors) { s_ReportedErrors.push_back(errors); }

} // namespace

TEST_F(ProgressTest, ErrorsReachTheUserWhileProgressIsOff)
{
    s_ReportedErrors.clear();
    const ProgressErrorReporter previous = SetProgressErrorReporter(&RecordErrors);
    SetProgressOptionQuery(&TestOption);
    s_iOption = 0;
    {
        // a silenced calculation: its errors come together at its end
        HDRProgressThread off(1, 0);
        AddProgressText(1, QStringLiteral("first"), 2);
        AddProgressText(1, QStringLiteral("a note"), 0);
        AddProgressText(1, QStringLiteral("a warning"), 1);
        AddProgressText(1, QStringLiteral("second"), 2);
        // Running events in the middle of the calculation must not release the errors. Only level
        // 2 texts are collected; the note and the warning are not.
        QCoreApplication::processEvents();
        EXPECT_TRUE(s_ReportedErrors.empty());
        EXPECT_EQ(PendingProgressErrors(), QStringList({ "first", "second" }));
    }
    // The report came from leaving the scope above, without any event processing.
    ASSERT_EQ(s_ReportedErrors.size(), 1u);
    EXPECT_EQ(s_ReportedErrors[0], QStringList({ "first", "second" }));
    EXPECT_TRUE(PendingProgressErrors().isEmpty());

    // outside a calculation, also from a worker thread: one report at the next event processing
    std::thread worker([] { AddProgressText(2, QStringLiteral("from a worker"), 2); });
    // Joining before the next text is added fixes the order of the two errors.
    worker.join();
    AddProgressText(2, QStringLiteral("third"), 2);
    EXPECT_EQ(s_ReportedErrors.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(s_ReportedErrors.size(), 2u);
    EXPECT_EQ(s_ReportedErrors[1], QStringList({ "from a worker", "third" }));

    // with progress on, errors go to the progress window as before
    s_iOption = 3;
    {
        HDRProgressThread on(1, 60000);
        SRecorder rec(&on);
        PlanProgressStep(1, false);
        AddProgressText(1, QStringLiteral("shown in the window"), 2);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.messages[0].level, 2);
        on.finish();
    }
    // Would deliver anything still queued, so an unchanged count shows that the window's error was
    // not reported a second time.
    QCoreApplication::processEvents();
    EXPECT_EQ(s_ReportedErrors.size(), 2u);
    EXPECT_TRUE(PendingProgressErrors().isEmpty());
    // The fixture does not reset the reporter, so the test restores it itself.
    SetProgressErrorReporter(previous);
}
