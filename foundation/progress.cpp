#include "foundation/progress.h"
#include "foundation/progress_errors.h"

#include "engine/runtime/mp_kernel_progress.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_tsan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <iostream>

HDRProgressThread* g_pProgressThread = nullptr;

namespace {

// Guards g_pProgressThread, the active thread's plan and the repaint stamp.
QMutex s_StateLock;
// Timer stamp of the last repaint request; negative: none yet.
double s_dLastRepaint = -1.0;

std::atomic<ProgressWindowFactory> s_WindowFactory{ nullptr };
std::atomic<ProgressOptionQuery> s_OptionQuery{ nullptr };

// Errors posted while progress is off, waiting for the reporter; the
// threads built on the GUI thread while progress was off (their calculation
// is running) and whether a flush is queued. All under s_StateLock.
QStringList s_PendingErrors;
QSet<const HDRProgressThread*> s_SilentRuns;
bool s_bFlushQueued = false;
std::atomic<ProgressErrorReporter> s_ErrorReporter{ nullptr };

const char* const c_szWindowStyle = "QWidget { background-color: #STYLE_BACKGROUND; }";

int ProgressOption()
{
    const ProgressOptionQuery query = s_OptionQuery.load();
    return query != nullptr ? query() : -1;
}

// The progress thread's own mutex, paired with its wait condition. The wait
// unlocks and relocks the mutex inside Qt, out of the thread sanitizer's
// sight, after which it no longer orders the lock holders by the mutex: every
// hand-over through it is marked instead (lock, unlock and both ends of a wait).
class CMarkedLock
{
public:
    explicit CMarkedLock(QMutex& mutex) : m_Lock(&mutex) { MP_TSAN_ACQUIRE(&mutex); }
    ~CMarkedLock() { MP_TSAN_RELEASE(m_Lock.mutex()); }
    CMarkedLock(const CMarkedLock&) = delete;
    CMarkedLock& operator=(const CMarkedLock&) = delete;

    void Wait(QWaitCondition& condition, QDeadlineTimer deadline)
    {
        QMutex* mutex = m_Lock.mutex();
        MP_TSAN_RELEASE(mutex);
        condition.wait(mutex, deadline);
        MP_TSAN_ACQUIRE(mutex);
    }

private:
    QMutexLocker<QMutex> m_Lock;
};

void RegisterProgressTypes()
{
    static const bool s_bDone = [] {
        qRegisterMetaType<SMessage>("SMessage");
        qRegisterMetaType<f32>("f32");
        return true;
    }();
    (void)s_bDone;
}

} // namespace

ProgressWindowFactory SetProgressWindowFactory(ProgressWindowFactory factory)
{
    return s_WindowFactory.exchange(factory);
}

void SetProgressOptionQuery(ProgressOptionQuery query)
{
    s_OptionQuery.store(query);
}

bool IsProgressEnabled()
{
    return ProgressOption() != 0;
}

float GetProgressStepWeight(unsigned step)
{
    switch (step) {
    case 3:
    case 12:
    case 32:
        return 0.5f;
    case 33:
        return 1.5f;
    case 34:
        return 4.0f;
    case 35:
    case 36:
        return 0.25f;
    case 39:
    case 41:
        return 0.1f;
    case 42:
        return 0.001f;
    case 43:
        return 0.01f;
    case 46:
        return 2.0f;
    default:
        return 1.0f;
    }
}

// ---- HDRProgressThread --------------------------------------------------------

HDRProgressThread::HDRProgressThread(int plannedSteps, int showDelayMs)
{
    const int option = ProgressOption();
    if (option == 0) {
        // Errors of this calculation are reported together when it ends.
        if (QCoreApplication::instance() == nullptr || IsGuiThread()) {
            QMutexLocker lock(&s_StateLock);
            s_SilentRuns.insert(this);
        }
        return;
    }
    // The window and the event processing belong to the GUI thread.
    if (QCoreApplication::instance() != nullptr && !IsGuiThread())
        return;
    {
        QMutexLocker lock(&s_StateLock);
        if (g_pProgressThread != nullptr)
            return;
        g_pProgressThread = this;
        m_bActive = true;
        m_iPlannedSteps = plannedSteps;
        m_bFrozen = false;
        m_bFinished = false;
        m_bWaitForContinue = false;
        m_iShowDelayMs = showDelayMs;
        if (option == 1)
            m_iShowDelayMs = 500;
        else if (option == 2)
            m_iShowDelayMs = 1000;
    }

    RegisterProgressTypes();
    if (const ProgressWindowFactory factory = s_WindowFactory.load())
        m_pWindow = factory(tr("Fortschritt"), QString::fromLatin1(c_szWindowStyle));

    if (m_pWindow != nullptr) {
        QWidget* w = m_pWindow->progressWidget();
        connect(this, SIGNAL(showWindow()), w, SLOT(show()), Qt::QueuedConnection);
        connect(this, SIGNAL(repaintWindow()), w, SLOT(update()), Qt::QueuedConnection);
        connect(this, SIGNAL(sendMessage(SMessage,f32)), w, SLOT(receiveMessage(SMessage,f32)),
                Qt::QueuedConnection);
        connect(this, SIGNAL(updateWindowTitle(QString)), w, SLOT(updateWindowTitle(QString)),
                Qt::QueuedConnection);
        if (QObject* button = m_pWindow->continueButton())
            connect(button, SIGNAL(clicked()), this, SLOT(continueClicked()), Qt::QueuedConnection);
    }

    if (m_iShowDelayMs <= 0) {
        emit showWindow();
        emit repaintWindow();
        ProcessWorkEvents();
    }
    start(QThread::InheritPriority);
}

HDRProgressThread::~HDRProgressThread()
{
    // A started thread is always finished and waited for, whatever the progress
    // option says by now: destroying a running QThread would abort the program.
    if (!m_bActive) {
        bool last = false;
        {
            QMutexLocker lock(&s_StateLock);
            last = s_SilentRuns.remove(this) && s_SilentRuns.isEmpty();
        }
        if (last)
            FlushProgressErrors();
        return;
    }
    finish();
    {
        QMutexLocker lock(&s_StateLock);
        g_pProgressThread = nullptr;
    }
    const double stamp = MP_GetTimestamp();
    delete m_pWindow;
    m_pWindow = nullptr;
    if (MP_GetDebugOutput() != 0)
        std::cout << "ProgressBar->hide(): " << MP_GetElapsedMs(stamp) << " ms" << std::endl;
}

float HDRProgressThread::overallLocked() const
{
    float weighted = 0.0f, weights = 0.0f;
    for (const auto& [step, fraction] : m_Plan) {
        const float w = GetProgressStepWeight(step);
        weighted += w * fraction;
        weights += w;
    }
    const int unplanned = m_iPlannedSteps - int(m_Plan.size());
    if (unplanned > 0)
        weights += float(unplanned);
    return std::clamp(weighted / std::max(0.001f, weights), 0.0f, 1.0f);
}

float HDRProgressThread::overallProgress() const
{
    QMutexLocker lock(&s_StateLock);
    return overallLocked();
}

bool HDRProgressThread::isWaitingForContinue() const
{
    CMarkedLock lock(m_Mutex);
    return m_bWaitForContinue;
}

void HDRProgressThread::run()
{
    waitForFinish();
    // Everything the thread did, for the end of finish() (thread-sanitizer
    // builds: QThread::wait is invisible to it).
    MP_TSAN_RELEASE(this);
}

void HDRProgressThread::waitForFinish()
{
    if (!m_bActive)
        return;
    {
        CMarkedLock lock(m_Mutex);
        if (m_bFinished && !m_bWaitForContinue)
            return;
        // The calculation's end or an error wakes the wait early.
        const QDeadlineTimer deadline(std::max(0, m_iShowDelayMs));
        while (!m_bFinished && !deadline.hasExpired())
            lock.Wait(m_Condition, deadline);
        // A calculation that ended within the delay never shows the window.
        if (m_bFinished && !m_bWaitForContinue)
            return;
    }
    if (m_pWindow != nullptr)
        emit showWindow();

    CMarkedLock lock(m_Mutex);
    while (!m_bFinished)
        lock.Wait(m_Condition, QDeadlineTimer(250));
    while (m_bWaitForContinue)
        lock.Wait(m_Condition, QDeadlineTimer(250));
}

void HDRProgressThread::finish()
{
    if (!m_bActive)
        return;
    // Deliver the messages that other threads queued, so the window knows
    // every level before the end is decided.
    ProcessWorkEvents();

    bool error = false;
    {
        CMarkedLock lock(m_Mutex);
        if (!m_bFinished) {
            m_bFinished = true;
            error = m_pWindow != nullptr && m_pWindow->highestLevel() >= 2;
            m_bWaitForContinue = error;
        }
        m_Condition.wakeAll();
    }
    // Outside the lock: the prompt posts a message, which processes events.
    if (error)
        m_pWindow->showErrorPrompt();

    if (error && IsGuiThread()) {
        // Let the user read the log and press continue.
        while (isRunning()) {
            {
                CMarkedLock lock(m_Mutex);
                if (m_bWaitForContinue)
                    lock.Wait(m_Condition, QDeadlineTimer(50));
            }
            // Input too: the window's continue button and keys. The main
            // window keeps its commands out while the calculation runs.
            ProcessWorkEvents(true);
        }
    }
    wait();
    MP_TSAN_ACQUIRE(this);
}

void HDRProgressThread::continueClicked()
{
    CMarkedLock lock(m_Mutex);
    m_bWaitForContinue = false;
    m_Condition.wakeAll();
}

// ---- SMessage ---------------------------------------------------------------

void SMessage::Post() const
{
    if (!IsProgressEnabled())
        return;
    {
        QMutexLocker lock(&s_StateLock);
        HDRProgressThread* t = g_pProgressThread;
        if (t == nullptr)
            return;
        auto it = std::find_if(t->m_Plan.begin(), t->m_Plan.end(),
                               [this](const auto& entry) { return entry.first == step; });
        // Messages of unplanned steps are dropped, texts included.
        if (it == t->m_Plan.end())
            return;
        // A step's fraction never decreases; -1 carries text only.
        if (fraction >= 0.0f && fraction >= it->second)
            it->second = fraction;
        const float overall = t->overallLocked();
        // The window's connections are queued, so emitting under the lock
        // only posts events.
        emit t->sendMessage(*this, overall);
        if (s_dLastRepaint < 0.0 || MP_GetElapsedMs(s_dLastRepaint) >= double(MP_GetProgressBarUpdateDelayTime())) {
            emit t->repaintWindow();
            s_dLastRepaint = MP_GetTimestamp();
        }
    }
    ProcessWorkEvents();
}

// ---- Progress functions -----------------------------------------------------

void SetProgressTitle(const QString& title)
{
    if (!IsProgressEnabled())
        return;
    QMutexLocker lock(&s_StateLock);
    if (HDRProgressThread* t = g_pProgressThread) {
        emit t->updateWindowTitle(title);
        emit t->repaintWindow();
    }
}

void PlanProgressStep(int step, bool freeze)
{
    if (!IsProgressEnabled() || step < 0)
        return;
    QMutexLocker lock(&s_StateLock);
    HDRProgressThread* t = g_pProgressThread;
    if (t == nullptr || t->m_bFrozen)
        return;
    const quint32 id = quint32(step);
    const bool planned = std::any_of(t->m_Plan.begin(), t->m_Plan.end(),
                                     [id](const auto& entry) { return entry.first == id; });
    if (!planned)
        t->m_Plan.emplace_back(id, 0.0f);
    t->m_bFrozen = freeze;
}

void PostProgressMessage(unsigned step, const QString& text, int level, float fraction)
{
    if (!IsProgressEnabled())
        return;
    if (MP_GetLivePreviewMode() != 0 && (step < 39 || step > 43))
        return;
    SMessage message;
    message.step = step;
    message.text = text;
    message.level = level;
    message.fraction = fraction;
    message.Post();
}

void SetProgressOfStep(unsigned step, float fraction)
{
    PostProgressMessage(step, QString(), 0, fraction);
}

void InstallEngineProgressHook()
{
    MP_SetProgressHook(&SetProgress);
}

void SetProgress(int step, float fraction)
{
    MP_UI_SetProgress(fraction);
    if (step >= 0)
        SetProgressOfStep(unsigned(step), fraction);
}

namespace {

// An error while progress is off: logged now, shown with the others of its
// calculation.
void HoldProgressError(unsigned step, const QString& text)
{
    if (MP_GetLivePreviewMode() != 0 && (step < 39 || step > 43))
        return;
    std::cout << "Error: " << text.toLocal8Bit().constData() << std::endl;
    bool queue = false;
    {
        QMutexLocker lock(&s_StateLock);
        s_PendingErrors << text;
        queue = s_SilentRuns.isEmpty() && !s_bFlushQueued;
        s_bFlushQueued = s_bFlushQueued || queue;
    }
    if (queue && QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &FlushProgressErrors, Qt::QueuedConnection);
}

} // namespace

ProgressErrorReporter SetProgressErrorReporter(ProgressErrorReporter reporter)
{
    return s_ErrorReporter.exchange(reporter);
}

QStringList PendingProgressErrors()
{
    QMutexLocker lock(&s_StateLock);
    return s_PendingErrors;
}

void FlushProgressErrors()
{
    if (QCoreApplication::instance() != nullptr && !IsGuiThread())
        return;
    QStringList errors;
    {
        QMutexLocker lock(&s_StateLock);
        s_bFlushQueued = false;
        // A silenced calculation still running reports at its end.
        if (!s_SilentRuns.isEmpty())
            return;
        errors.swap(s_PendingErrors);
    }
    const ProgressErrorReporter reporter = s_ErrorReporter.load();
    if (!errors.isEmpty() && reporter != nullptr)
        reporter(errors);
}

void AddProgressText(unsigned step, const QString& text, int level)
{
    // Errors reach the user whatever the progress option says.
    if (level >= 2 && !IsProgressEnabled()) {
        HoldProgressError(step, text);
        return;
    }
    PostProgressMessage(step, text, level, -1.0f);
}

void FinishProgress()
{
    if (!IsProgressEnabled() || !IsGuiThread())
        return;
    HDRProgressThread* t = nullptr;
    {
        QMutexLocker lock(&s_StateLock);
        t = g_pProgressThread;
    }
    if (t != nullptr)
        t->finish();
}
