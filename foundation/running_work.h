#pragma once
// Running work: calculations and commands run synchronously in the GUI thread
// and serve events in nested loops (progress reports, repaints, waits). An
// event handled while work runs comes from such a loop, so the main window's
// commands and hand-overs ask IsWorkRunning() before they start: they are
// refused or kept until the work has ended, never run inside it.
//
// Every progress thread built in the GUI thread counts as work for its whole
// life; commands without one mark themselves with a CWorkScope. Scopes nest.
// All of it belongs to the GUI thread: scopes made in other threads count
// nothing.

#include <QStringList>

#include <functional>

class CWorkScope
{
public:
    // name: what runs, for the log ("load", "calculation", ...).
    explicit CWorkScope(const char* name);
    ~CWorkScope();
    CWorkScope(const CWorkScope&) = delete;
    CWorkScope& operator=(const CWorkScope&) = delete;

private:
    bool m_bCounted = false;
};

// Whether the caller runs in the application's GUI thread (false without an
// application object).
bool IsGuiThread();
// Whether work runs in the GUI thread; readable from any thread.
bool IsWorkRunning();
// The names of the running scopes, outermost first.
QStringList RunningWork();
// Called in the GUI thread each time the outermost work has ended; returns
// the hook it replaces.
std::function<void()> SetWorkEndedHook(std::function<void()> hook);

// One pass over the GUI thread's pending events inside running work:
// repaints, timers and queued calls. The pass counts as work itself ("event
// pass"). User input waits in the queue for the next pass that takes it
// (normally the main loop once the work has ended), unless allowInput: a
// loop whose own window must answer its user (the progress window's
// buttons) lets input through, and the main window's command guard keeps
// its commands out. Other threads process nothing.
void ProcessWorkEvents(bool allowInput = false);
// Test hook: called at the start of every ProcessWorkEvents pass in the GUI
// thread, with allowInput. Returns the hook it replaces.
std::function<void(bool allowInput)> SetWorkEventsHook(std::function<void(bool allowInput)> hook);
