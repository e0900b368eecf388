#include "foundation/running_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The depth is read from any thread; the names and hooks only in the GUI thread.
std::atomic<int> s_iWorkDepth{ 0 };
std::vector<std::pair<const CWorkScope*, const char*>> s_vWorkNames;
std::function<void()> s_fnWorkEnded;
std::function<void(bool)> s_fnWorkEventsHook;

} // namespace

bool IsGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

CWorkScope::CWorkScope(const char* name)
{
    if (!IsGuiThread())
        return;
    m_bCounted = true;
    s_vWorkNames.emplace_back(this, name);
    s_iWorkDepth.fetch_add(1);
}

CWorkScope::~CWorkScope()
{
    if (!m_bCounted)
        return;
    Q_ASSERT(IsGuiThread()); // a counted scope ends where it began
    // Held by pointer, scopes may also end out of order.
    for (auto it = s_vWorkNames.rbegin(); it != s_vWorkNames.rend(); ++it)
        if (it->first == this) {
            s_vWorkNames.erase(std::next(it).base());
            break;
        }
    if (s_iWorkDepth.fetch_sub(1) == 1 && s_fnWorkEnded) {
        // A copy: the hook may replace itself.
        const std::function<void()> ended = s_fnWorkEnded;
        ended();
    }
}

bool IsWorkRunning()
{
    return s_iWorkDepth.load() > 0;
}

QStringList RunningWork()
{
    QStringList names;
    if (!IsGuiThread())
        return names;
    for (const auto& entry : s_vWorkNames)
        names << QString::fromLatin1(entry.second);
    return names;
}

std::function<void()> SetWorkEndedHook(std::function<void()> hook)
{
    return std::exchange(s_fnWorkEnded, std::move(hook));
}

void ProcessWorkEvents(bool allowInput)
{
    if (!IsGuiThread())
        return;
    if (s_fnWorkEventsHook) {
        const std::function<void(bool)> hook = s_fnWorkEventsHook;
        hook(allowInput);
    }
    // The pass is a nested loop of work, also where its caller marked none:
    // what it delivers finds work running.
    const CWorkScope pass("event pass");
    QCoreApplication::processEvents(allowInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

std::function<void(bool)> SetWorkEventsHook(std::function<void(bool)> hook)
{
    return std::exchange(s_fnWorkEventsHook, std::move(hook));
}
