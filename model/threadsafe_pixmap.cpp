#include "model/threadsafe_pixmap.h"

#include "engine/runtime/mp_tsan.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace {

// Poll period of the GUI thread's serving waits, in milliseconds.
constexpr int kServePeriodMs = 2;

// Posts to the application object; used while no main window is the host.
class CApplicationPixmapHost final : public CPixmapRequestHost
{
protected:
    void postPixmapRequest() override
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { servePendingPixmap(); },
                                  Qt::QueuedConnection);
    }
};

CApplicationPixmapHost& ApplicationHost()
{
    static CApplicationPixmapHost host;
    return host;
}

std::atomic<CPixmapRequestHost*> g_pCurrentHost{nullptr};

// QWaitCondition unlocks and relocks the mutex inside Qt, out of the thread
// sanitizer's sight (sanitizer builds): the wait is marked as that unlock and
// lock, with the marks QMutex itself makes.
void WaitMarked(QWaitCondition& condition, QMutex* mutex, QDeadlineTimer deadline)
{
    QtTsan::mutexPreUnlock(mutex, 0u);
    QtTsan::mutexPostUnlock(mutex, 0u);
    condition.wait(mutex, deadline);
    QtTsan::mutexPreLock(mutex, 0u);
    QtTsan::mutexPostLock(mutex, 0u, 0);
}

// Counts the requests posted, so that a serving wait wakes at once.
QMutex g_PostedMutex;
QWaitCondition g_Posted;
unsigned g_uPosted = 0;

unsigned PostedCount()
{
    QMutexLocker lock(&g_PostedMutex);
    return g_uPosted;
}

// Waits up to one period for a request posted after seen was read.
void WaitForPosting(unsigned seen)
{
    QMutexLocker lock(&g_PostedMutex);
    if (g_uPosted == seen)
        WaitMarked(g_Posted, &g_PostedMutex, QDeadlineTimer(kServePeriodMs));
}

// On the GUI thread: serves requests until done() (tried between serving).
template <typename Done>
void ServeUntil(Done done)
{
    for (;;) {
        const unsigned seen = PostedCount();
        if (done())
            return;
        ServePendingPixmapRequests();
        WaitForPosting(seen);
    }
}

}  // namespace

bool IsPixmapThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication*>(app) && QThread::currentThread() == app->thread();
}

CPixmapRequestHost::~CPixmapRequestHost()
{
    {
        QMutexLocker lock(&m_PixmapMutex);
        if (m_pPixmapJob && !m_bPixmapJobDone) {
            m_pPixmapJob->m_Pixmap = QPixmap();
            m_bPixmapJobDone = true;
            MP_TSAN_RELEASE(m_pPixmapJob);
            m_PixmapWaitCondition.wakeAll();
        }
    }
    // the waiting thread leaves its request before the mutexes go
    m_PixmapRequestMutex.lock();
    m_PixmapRequestMutex.unlock();
}

void CPixmapRequestHost::requestPixmap(CThreadSafePixmap* request)
{
    if (!request)
        return;
    const QImage* source = request->m_pSource;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!source || source->isNull() || !qobject_cast<const QGuiApplication*>(app)) {
        request->m_Pixmap = QPixmap();
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        request->m_Pixmap = QPixmap::fromImage(*source);
        return;
    }
    QMutexLocker whole(&m_PixmapRequestMutex);
    {
        QMutexLocker lock(&m_PixmapMutex);
        m_pPixmapJob = request;
        m_bPixmapJobDone = false;
        MP_TSAN_RELEASE(request);
    }
    postPixmapRequest();
    {
        QMutexLocker posted(&g_PostedMutex);
        ++g_uPosted;
        g_Posted.wakeAll();
    }
    QMutexLocker lock(&m_PixmapMutex);
    // The slot wakes the wait; the period only bounds a lost wake-up.
    while (!m_bPixmapJobDone)
        WaitMarked(m_PixmapWaitCondition, &m_PixmapMutex, QDeadlineTimer(5));
    m_pPixmapJob = nullptr;
    MP_TSAN_ACQUIRE(request);
}

void CPixmapRequestHost::servePendingPixmap()
{
    if (!IsPixmapThread())
        return;
    QMutexLocker lock(&m_PixmapMutex);
    CThreadSafePixmap* job = m_pPixmapJob;
    if (!job || m_bPixmapJobDone)
        return;
    MP_TSAN_ACQUIRE(job);
    job->m_Pixmap = job->m_pSource ? QPixmap::fromImage(*job->m_pSource) : QPixmap();
    m_bPixmapJobDone = true;
    MP_TSAN_RELEASE(job);
    m_PixmapWaitCondition.wakeAll();
}

CPixmapRequestHost* CPixmapRequestHost::Current()
{
    CPixmapRequestHost* host = g_pCurrentHost.load(std::memory_order_acquire);
    return host ? host : &ApplicationHost();
}

void CPixmapRequestHost::SetCurrent(CPixmapRequestHost* host)
{
    g_pCurrentHost.store(host, std::memory_order_release);
}

void CThreadSafePixmap::Create(const QImage* source)
{
    m_pSource = source;
    CPixmapRequestHost::Current()->requestPixmap(this);
}

CThreadSafePixmap CreatePixmapThreadSafe(const QImage* source)
{
    CThreadSafePixmap request;
    request.Create(source);
    return request;
}

void ServePendingPixmapRequests()
{
    if (!IsPixmapThread())
        return;
    CPixmapRequestHost* current = CPixmapRequestHost::Current();
    current->servePendingPixmap();
    if (current != &ApplicationHost())
        ApplicationHost().servePendingPixmap();
}

void WaitServingPixmaps(QThread* thread)
{
    if (!thread)
        return;
    if (!IsPixmapThread()) {
        thread->wait();
        return;
    }
    ServeUntil([thread] { return thread->wait(QDeadlineTimer(0)); });
}

void LockServingPixmaps(QMutex* mutex)
{
    if (!IsPixmapThread()) {
        mutex->lock();
        return;
    }
    ServeUntil([mutex] { return mutex->tryLock(); });
}
