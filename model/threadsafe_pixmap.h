#pragma once
// QPixmaps from any thread: Qt makes pixmaps on the GUI thread only, so a
// request from another thread is handed to the GUI thread and the caller
// waits until it has been served. One request is served at a time; a request
// made on the GUI thread converts at once and never waits.
//
// The GUI thread must never block on a thread that may be waiting for a
// pixmap: wherever it waits for workers it uses the waits below, which serve
// pending requests meanwhile.

#include <QMutex>
#include <QPixmap>
#include <QWaitCondition>

class QImage;
class QThread;

// One request, usually a local of the caller. The source must stay valid
// until the request has returned.
struct CThreadSafePixmap
{
    const QImage* m_pSource = nullptr;
    QPixmap m_Pixmap;   // null until the request has run

    // Converts source into m_Pixmap through the current pixmap host.
    void Create(const QImage* source);
};

// A record whose m_Pixmap holds the converted source (null for a null or
// empty source, and without a GUI application).
CThreadSafePixmap CreatePixmapThreadSafe(const QImage* source);

// Serves the requests of other threads on the GUI thread. The main window is
// the host while it exists; before and after, a host of this module posts
// its requests to the application object.
class CPixmapRequestHost
{
public:
    CPixmapRequestHost() = default;
    // Answers a request still pending with a null pixmap and lets its thread
    // return; the host must no longer be current.
    virtual ~CPixmapRequestHost();
    CPixmapRequestHost(const CPixmapRequestHost&) = delete;
    CPixmapRequestHost& operator=(const CPixmapRequestHost&) = delete;

    // Returns when the request's pixmap is set.
    void requestPixmap(CThreadSafePixmap* request);
    // GUI thread: converts the pending request, if there is one.
    void servePendingPixmap();

    // The host requests go to; SetCurrent(nullptr) returns to this module's own.
    static CPixmapRequestHost* Current();
    static void SetCurrent(CPixmapRequestHost* host);

protected:
    // Has servePendingPixmap called on the GUI thread (queued).
    virtual void postPixmapRequest() = 0;

    CThreadSafePixmap* m_pPixmapJob = nullptr;   // guarded by m_PixmapMutex
    QMutex m_PixmapMutex;
    QWaitCondition m_PixmapWaitCondition;
    bool m_bPixmapJobDone = false;               // guarded by m_PixmapMutex
    // Held by a requesting thread for its whole request: requests of several
    // threads never overwrite each other.
    QMutex m_PixmapRequestMutex;
};

// True on the thread of a GUI application object (where pixmaps may be made).
bool IsPixmapThread();
// Serves what the current host and this module's own host have pending
// (GUI thread; does nothing elsewhere).
void ServePendingPixmapRequests();
// QThread::wait that, on the GUI thread, serves pixmap requests while it waits.
void WaitServingPixmaps(QThread* thread);
// QMutex::lock that, on the GUI thread, serves pixmap requests while the
// mutex is held elsewhere (its holder may be waiting for a pixmap).
void LockServingPixmaps(QMutex* mutex);
