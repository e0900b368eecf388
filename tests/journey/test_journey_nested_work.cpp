// Journey: commands while work runs. A user loads a bracket with the load
// command; the program shows the post-processing view after loading. While
// the load runs, and again while the work after it runs (the view refreshing
// its presets), the user presses the load key (Ctrl+L on the real keyboard)
// or opens a photo with a second start of the program. Each is kept and runs
// once the work has ended: the load command's dialog opens then, the handed
// photo is loaded then. No dialog or box opens inside the work, and the work
// finishes. A progress window stopped at an error goes on with Escape. Two
// more second starts, half a second apart, inside a load that a second start
// handed over both open after it, in the order they were started.
//
// The keys are pressed from inside the work (a hook on its event passes) and
// followed by a mark (a property set on the window): once the program has
// handled the mark, the keys wait in its queue, so every case is decided by
// the work's own event passes, not by timing.

#include "tests/journey/journey_support.h"

#include "foundation/running_work.h"
#include "gui/shell/instance_block.h"
#include "gui/windows/hdr_options_window.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>

#include <xcb/xproto.h>

#include <map>
#include <memory>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

// The program's single-instance key (a second start finds the block by it).
const char* const c_szNestedInstanceKey = "GQADQ_CWJNTE_6_3_SRK7N664";

bool NestedXdo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Counts the changes of WM_CLASS per window among the X events the program
// handles.
class CXcbMarks : public QAbstractNativeEventFilter
{
public:
    CXcbMarks() { qApp->installNativeEventFilter(this); }
    ~CXcbMarks() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->atom == XCB_ATOM_WM_CLASS)
                ++m_Marks[notify->window];
        }
        return false;
    }
    int count(WId window) const
    {
        const auto it = m_Marks.find(xcb_window_t(window));
        return it == m_Marks.end() ? 0 : it->second;
    }

private:
    std::map<xcb_window_t, int> m_Marks;
};

// Serves events without user input until the condition holds; false when
// the time is up.
template <typename F>
bool NestedWaitWithoutInput(F condition, int timeoutMs)
{
    QTimer tick;
    tick.start(10);
    const QDeadlineTimer deadline(timeoutMs * TestSupport::kSanitizerSlowdown);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The main window's part of the single instance, as the program's
// application object does it: the block polled every 100 ms, each string
// handed to the window from a queued call (the timer stays free meanwhile).
class CNestedInstance
{
public:
    explicit CNestedInstance(HDRMainWindow& window)
        : m_Block(QString::fromLatin1(c_szNestedInstanceKey))
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this, &window] {
            m_Block.poll();
            if (!m_Block.hasMessages() || m_bQueued)
                return;
            m_bQueued = true;
            QMetaObject::invokeMethod(
                &m_Timer,
                [this, &window] {
                    m_bQueued = false;
                    while (m_Block.hasMessages()) {
                        ++m_iDelivered;
                        window.receiveMessage(m_Block.takeMessage());
                    }
                },
                Qt::QueuedConnection);
        });
        m_Timer.start(100);
    }
    bool owner() const { return m_Block.isOwner(); }
    int delivered() const { return m_iDelivered; }

private:
    CInstanceBlock m_Block;
    QTimer m_Timer;
    int m_iDelivered = 0;
    bool m_bQueued = false;
};

enum class ENestedPhase
{
    Load,       // the load itself
    AfterLoad,  // the work after it: the window set up, the presets refreshed
    ErrorWait   // a progress window of the load stopped at an error
};

enum class ENestedCommand
{
    LoadKey,
    SecondStart
};

class JourneyNestedWorkX11 : public CJourneyWindowTest
{
protected:
    void SetUp() override
    {
        CJourneyWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
        // After loading, this user sees the post-processing view.
        window().m_pOptionsWindow->m_pAutoFirstImageComboBox->setCurrentIndex(1);
        ASSERT_EQ(window().loadExposureLatitudeAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    }
    void TearDown() override
    {
        SetWorkEventsHook(nullptr);
        CJourneyWindowTest::TearDown();
    }
    // Keys (xdotool's names) pressed into the window, given the X focus first,
    // then a mark set on it; true once the program has handled the mark: the
    // keys are then in its queue, behind no pass that took them.
    bool KeysQueued(QWidget* target, const QStringList& keys)
    {
        const QString id = QString::number(target->winId());
        if (!NestedXdo({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), id }))
            return false;
        for (const QString& key : keys)
            if (!NestedXdo({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key }))
                return false;
        const int before = m_Marks.count(target->winId());
        if (!NestedXdo({ QStringLiteral("set_window"), QStringLiteral("--classname"),
                         QStringLiteral("nested-mark-%1").arg(++m_iMark), id }))
            return false;
        return NestedWaitWithoutInput([&] { return m_Marks.count(target->winId()) > before; }, 20000);
    }
    // A second start of the program with the paths as its arguments, started.
    static std::unique_ptr<QProcess> LaunchSecondStart(const QStringList& paths)
    {
        auto second = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second->setProcessEnvironment(env);
        second->setProcessChannelMode(QProcess::MergedChannels);
        second->start(QStringLiteral(TARVO_PATH), paths);
        return second;
    }
    // True when the second start has ended well.
    static bool EndedWell(const QProcess& second)
    {
        return second.state() == QProcess::NotRunning && second.exitStatus() == QProcess::NormalExit &&
               second.exitCode() == 0;
    }
    // The second start of the program with the paths; true when it ended well.
    bool SecondStart(const QStringList& paths)
    {
        const auto second = LaunchSecondStart(paths);
        if (!second->waitForFinished(60000 * TestSupport::kSanitizerSlowdown)) {
            second->kill();
            second->waitForFinished();
            return false;
        }
        return EndedWell(*second);
    }
    bool SecondStart(const QString& path) { return SecondStart(QStringList{ path }); }
    static bool InPhase(ENestedPhase phase, bool allowInput)
    {
        const QStringList work = RunningWork();
        switch (phase) {
        case ENestedPhase::Load:
            return work.contains(QStringLiteral("load")) && !work.contains(QStringLiteral("setup after load"));
        case ENestedPhase::AfterLoad:
            return work.contains(QStringLiteral("setup after load"));
        case ENestedPhase::ErrorWait:
            return allowInput && work.contains(QStringLiteral("load")) && HDRProgressWindow::Active() != nullptr &&
                   HDRProgressWindow::Active()->continuePushButton()->isVisible();
        }
        return false;
    }
    // The journey's bracket of five frames; their folder and names.
    bool MakeBracket(QString* folder, QStringList* names)
    {
        const QJsonObject made = Tool({ QStringLiteral("bracket"), QStringLiteral(JOURNEY_MAKE_DATA),
                                        DataPath(QStringLiteral("set")), QStringLiteral("720"),
                                        QStringLiteral("540") });
        *folder = made.value(QStringLiteral("folder")).toString();
        names->clear();
        for (const QJsonValue& v : made.value(QStringLiteral("frames")).toArray())
            *names << v.toString();
        return names->size() == 5;
    }

    CXcbMarks m_Marks;
    int m_iMark = 0;
};

} // namespace

TEST(JourneyNestedWork, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyNestedWorkX11.*"), 3, 400000);
}

TEST_F(JourneyNestedWorkX11, TheLoadKeyAndASecondStartInsideALoadAndItsFollowingWorkAreKeptAndRunAfterIt)
{
    HDRMainWindow& w = window();
    CNestedInstance instance(w);
    ASSERT_TRUE(instance.owner());
    QString folder;
    QStringList names;
    ASSERT_TRUE(MakeBracket(&folder, &names));
    const QString handed = DataPath(QStringLiteral("handed/handed photo.tif"));
    {
        std::vector<uint16_t> pixels(size_t(360) * 270 * 3);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint16_t((i * 97) % 60000);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(handed).path()));
        ASSERT_TRUE(Journey::WriteJourneyTiff(handed, pixels.data(), 360, 270));
    }

    const struct
    {
        const char* name;
        ENestedPhase phase;
        ENestedCommand command;
    } cases[] = {
        { "load key during the load", ENestedPhase::Load, ENestedCommand::LoadKey },
        { "load key during the work after the load", ENestedPhase::AfterLoad, ENestedCommand::LoadKey },
        { "second start during the load", ENestedPhase::Load, ENestedCommand::SecondStart },
        { "second start during the work after the load", ENestedPhase::AfterLoad, ENestedCommand::SecondStart },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJourneyScript script;
        // Loading over the series of the case before: not saved.
        script.Answer(QStringLiteral("Warnung"), QStringLiteral("Nein"));
        script.Files(folder, names);
        // The kept load command's dialog, cancelled.
        script.ThenFiles(folder, {});
        // Every modal window: what it is, and whether work ran under it.
        QStringList modals;
        script.OnModal([&](QWidget* modal) {
            // (the work's own progress windows are application-modal)
            if (qobject_cast<HDRProgressWindow*>(modal))
                return;
            const QString what = qobject_cast<QFileDialog*>(modal)
                                     ? QStringLiteral("file dialog")
                                     : QString::fromLatin1(modal->metaObject()->className());
            modals << what + (IsWorkRunning() ? QStringLiteral(" inside ") + RunningWork().join(QLatin1Char('/'))
                                              : QString());
        });

        bool injected = false, arrived = false, keptInside = false;
        QStringList workAtInjection;
        const int delivered = instance.delivered();
        SetWorkEventsHook([&](bool allowInput) {
            if (injected || !InPhase(c.phase, allowInput))
                return;
            injected = true;
            workAtInjection = RunningWork();
            if (c.command == ENestedCommand::LoadKey) {
                arrived = KeysQueued(&w, { QStringLiteral("ctrl+l") });
            } else {
                arrived = SecondStart(handed) &&
                          NestedWaitWithoutInput([&] { return instance.delivered() > delivered; }, 20000);
                keptInside = w.m_lstKeptMessages == QStringList({ handed });
            }
        });
        testing::internal::CaptureStdout();
        w.loadExposureLatitudeAct->trigger();
        SetWorkEventsHook(nullptr);
        // The load and the work after it have ended, the bracket shown.
        const bool workEnded = !IsWorkRunning();
        const QStringList loaded = TestSupport::LoadedExposureNames(w);
        const bool postProcessing = w.m_pCurrentPostProcessing != nullptr;
        const QStringList modalsInside = modals;
        // Then the kept command runs: the load command's dialog opens (and is
        // cancelled), or the handed photo is opened in place of the bracket.
        bool ranAfter = false;
        QStringList loadedAfter;
        if (c.command == ENestedCommand::LoadKey) {
            // A window manager gives the main window the keyboard back once the
            // progress windows have closed; Xvfb has none.
            QApplication::setActiveWindow(&w);
            ranAfter = QTest::qWaitFor([&] { return modals.size() > modalsInside.size(); }, 20000);
        } else {
            ranAfter = QTest::qWaitFor(
                [&] { return TestSupport::LoadedExposureNames(w) == QStringList({ "handed photo.tif" }); }, 60000);
        }
        loadedAfter = TestSupport::LoadedExposureNames(w);
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

        EXPECT_TRUE(workEnded);
        EXPECT_EQ(loaded, names);
        EXPECT_TRUE(postProcessing);
        ASSERT_TRUE(injected) << "the phase was never reached";
        EXPECT_TRUE(arrived) << workAtInjection.join('/').toStdString();
        // Nothing opened inside the work: only the first load's own dialog
        // (and the question of the case before) came up, before it.
        EXPECT_EQ(modalsInside.filter(QStringLiteral("file dialog")), QStringList({ "file dialog" }))
            << modalsInside.join('|').toStdString();
        for (const QString& m : modals)
            EXPECT_FALSE(m.contains(QStringLiteral(" inside "))) << m.toStdString();
        EXPECT_TRUE(ranAfter) << log.right(3000).toStdString();
        if (c.command == ENestedCommand::LoadKey) {
            EXPECT_EQ(modals.mid(modalsInside.size()), QStringList({ "file dialog" }));
            EXPECT_EQ(loadedAfter, names);
        } else {
            EXPECT_TRUE(keptInside);
            EXPECT_TRUE(log.contains(QStringLiteral("Message kept until the running work has ended")));
            EXPECT_TRUE(w.m_lstKeptMessages.isEmpty());
        }
        EXPECT_FALSE(log.contains(QStringLiteral("Refused while running")));
    }
}

TEST_F(JourneyNestedWorkX11, AProgressWindowStoppedAtAnErrorGoesOnWithEscape)
{
    HDRMainWindow& w = window();
    QString source;
    QStringList frames;
    ASSERT_TRUE(MakeBracket(&source, &frames));
    // Three good frames and a text file named as a photograph.
    const QString folder = DataPath(QStringLiteral("mixed"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList good;
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("a_frame_%1.tif").arg(i);
        ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + frames[i], folder + QLatin1Char('/') + name));
        good << name;
    }
    {
        QFile notes(folder + QStringLiteral("/b_notes.jpg"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("holiday notes, no picture\n");
    }

    CJourneyScript script;
    script.Files(folder, good + QStringList{ QStringLiteral("b_notes.jpg") });
    QStringList modals;
    script.OnModal([&](QWidget* modal) {
        if (!qobject_cast<HDRProgressWindow*>(modal))
            modals << QString::fromLatin1(modal->metaObject()->className());
    });
    // At the error the user presses Escape on the real keyboard; the script
    // leaves this window alone. Should Escape do nothing, the give-up below
    // goes on instead, so that the case fails rather than hangs.
    bool pressed = false, queued = false, waiting = false, gaveUp = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        if (g_pProgressThread != nullptr && g_pProgressThread->isWaitingForContinue()) {
            gaveUp = true;
            g_pProgressThread->continueClicked();
        }
    });
    SetWorkEventsHook([&](bool allowInput) {
        if (pressed || !InPhase(ENestedPhase::ErrorWait, allowInput))
            return;
        pressed = true;
        HDRProgressWindow* progress = HDRProgressWindow::Active();
        progress->setProperty("journeyContinued", true);
        waiting = g_pProgressThread->isWaitingForContinue();
        queued = KeysQueued(progress, { QStringLiteral("Escape") });
        giveUp.start(20000 * TestSupport::kSanitizerSlowdown);
    });
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    SetWorkEventsHook(nullptr);
    const bool workEnded = !IsWorkRunning();
    testing::internal::GetCapturedStdout();

    ASSERT_TRUE(pressed) << "the progress window never stopped at the error";
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(queued);
    EXPECT_FALSE(gaveUp) << "Escape did not go on";
    EXPECT_TRUE(script.m_lstProgressLogs.isEmpty());
    EXPECT_TRUE(workEnded);
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), good);
    EXPECT_EQ(modals, QStringList({ "QFileDialog" }));
}

TEST_F(JourneyNestedWorkX11, TwoSecondStartsHalfASecondApartDuringAHandedOverLoadBothOpenAfterItInTheirOrder)
{
    HDRMainWindow& w = window();
    CNestedInstance instance(w);
    ASSERT_TRUE(instance.owner());
    QString folder;
    QStringList names;
    ASSERT_TRUE(MakeBracket(&folder, &names));
    // Two more lists: frames of the bracket under names of their own.
    const auto makeList = [&](const QString& prefix, const QList<int>& frames, QStringList* listNames) {
        QStringList paths;
        for (const int i : frames) {
            const QString name = prefix + names[i];
            if (!QFile::copy(folder + QLatin1Char('/') + names[i], folder + QLatin1Char('/') + name))
                return QStringList();
            paths << folder + QLatin1Char('/') + name;
            *listNames << name;
        }
        return paths;
    };
    QStringList secondNames, thirdNames;
    const QStringList secondList = makeList(QStringLiteral("second_"), { 0, 2 }, &secondNames);
    const QStringList thirdList = makeList(QStringLiteral("third_"), { 1, 3, 4 }, &thirdNames);
    ASSERT_EQ(secondList.size(), 2);
    ASSERT_EQ(thirdList.size(), 3);
    QStringList bracket;
    for (const QString& name : names)
        bracket << folder + QLatin1Char('/') + name;

    CJourneyScript script;
    QStringList modals;
    script.OnModal([&](QWidget* modal) {
        if (!qobject_cast<HDRProgressWindow*>(modal))
            modals << QString::fromLatin1(modal->metaObject()->className());
    });
    // Inside the load the first start handed over: two more starts, half a
    // second apart, both ended before the load goes on.
    bool injected = false, bothEnded = false;
    QStringList workAtInjection;
    std::unique_ptr<QProcess> second, third;
    SetWorkEventsHook([&](bool allowInput) {
        if (injected || !InPhase(ENestedPhase::Load, allowInput))
            return;
        injected = true;
        workAtInjection = RunningWork();
        second = LaunchSecondStart(secondList);
        const QDeadlineTimer gap(500);
        NestedWaitWithoutInput([&] { return gap.hasExpired(); }, 5000);
        third = LaunchSecondStart(thirdList);
        bothEnded = NestedWaitWithoutInput(
            [&] { return second->state() == QProcess::NotRunning && third->state() == QProcess::NotRunning; },
            60000);
    });
    testing::internal::CaptureStdout();
    const bool firstHanded = SecondStart(bracket);
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    const bool allOpened = firstHanded && QTest::qWaitFor(
                                              [&] {
                                                  return injected && !IsWorkRunning() &&
                                                         w.m_lstKeptMessages.isEmpty() &&
                                                         sorted(TestSupport::LoadedExposureNames(w)) ==
                                                             sorted(thirdNames);
                                              },
                                              180000 * TestSupport::kSanitizerSlowdown);
    SetWorkEventsHook(nullptr);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

    ASSERT_TRUE(firstHanded);
    ASSERT_TRUE(injected) << "the handed-over load was never seen running";
    EXPECT_TRUE(workAtInjection.contains(QStringLiteral("hand-over"))) << workAtInjection.join('/').toStdString();
    EXPECT_TRUE(bothEnded);
    ASSERT_TRUE(second && third);
    EXPECT_TRUE(EndedWell(*second)) << second->readAll().toStdString();
    EXPECT_TRUE(EndedWell(*third)) << third->readAll().toStdString();
    EXPECT_TRUE(allOpened) << log.right(3000).toStdString();
    // Each list opened once, in the order of the starts.
    QStringList opened;
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Command Line Load:")))
            opened << line.mid(18);
    const QStringList expected{ bracket.join(' '), secondList.join(' '), thirdList.join(' ') };
    EXPECT_TRUE(opened == expected) << "opened:\n"
                                    << opened.join('\n').toStdString() << "\nexpected:\n"
                                    << expected.join('\n').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Nothing to load")));
    EXPECT_TRUE(modals.isEmpty()) << modals.join('|').toStdString();
}
