#pragma once
// Progress reporting: the progress thread that keeps the progress window alive
// during a calculation, and the free progress functions that any code (the
// engine included) calls without knowing whether a progress thread exists.
//
// This module knows no widgets: the progress window is made by a factory that
// the widget library registers (HDRProgressWindow::InstallFactory), and the
// progress option of the options window is read through a registered query.
// Without a factory the active thread keeps its plan and emits its signals but
// shows nothing.
//
// The functions are safe to call from any thread: the plan and the active
// pointer are guarded, signals reach the window through queued connections,
// and only the GUI thread processes events.

#include "foundation/running_work.h"

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <utility>
#include <vector>

class QObject;
class QWidget;

typedef float f32;

// One progress message. fraction is the step's fraction 0..1, or -1 when the
// message carries only text. level: 0 normal, 1 warning, 2 error.
struct SMessage
{
    quint32 step = 0;
    QString text;
    int level = 0;
    float fraction = -1.0f;

    // Hands the message to the active progress thread (see progress.cpp).
    void Post() const;
};
Q_DECLARE_METATYPE(SMessage)

// The window side as the progress thread sees it. The widget must have the
// slots receiveMessage(SMessage,f32) and updateWindowTitle(QString).
class IProgressWindow
{
public:
    virtual ~IProgressWindow() = default;
    virtual QWidget* progressWidget() = 0;
    // Object whose clicked() signal ends the wait after an error.
    virtual QObject* continueButton() = 0;
    // Highest message level received so far.
    virtual int highestLevel() const = 0;
    virtual void showErrorPrompt() = 0;
};

// Creates a hidden window with the base title and the (unresolved) window
// style sheet. Null: no window.
using ProgressWindowFactory = IProgressWindow* (*)(const QString& title, const QString& styleSheet);
// Returns the factory it replaces.
ProgressWindowFactory SetProgressWindowFactory(ProgressWindowFactory factory);

// The entry of the options window's progress combo: -1 while there is no
// options window, else the entry index (1 when the combo is missing).
// 0 "Nie" switches progress off, 1 shows after 500 ms, 2 after 1000 ms,
// 3 "Immer" keeps the caller's delay.
using ProgressOptionQuery = int (*)();
void SetProgressOptionQuery(ProgressOptionQuery query);
// False while the progress option switches progress off.
bool IsProgressEnabled();

class HDRProgressThread : public QThread
{
    Q_OBJECT

public:
    // The first thread constructed while none is active becomes active
    // (g_pProgressThread); later ones, those built while progress is off and
    // those built outside the GUI thread stay passive.
    HDRProgressThread(int plannedSteps, int showDelayMs);
    // Ends the display; after an error returns only once continue was pressed.
    ~HDRProgressThread() override;

    bool isActiveThread() const { return m_bActive; }
    int showDelay() const { return m_iShowDelayMs; }
    IProgressWindow* window() const { return m_pWindow; }
    // Overall fraction of the current plan, 0..1.
    float overallProgress() const;
    // Whether the end of the calculation waits for the continue button.
    bool isWaitingForContinue() const;

    // Ends the progress display at once (destructor and FinishProgress).
    void finish();

signals:
    void showWindow();
    void repaintWindow();
    void sendMessage(SMessage sMessage, f32 fOverallProgress);
    void updateWindowTitle(QString Title);

public slots:
    void continueClicked();

protected:
    void run() override;

private:
    friend struct SMessage;
    friend void PlanProgressStep(int step, bool freeze);

    // Body of run: waits for the show delay, then for the end of the
    // calculation and, after an error, for the continue button.
    void waitForFinish();

    // Plan access; the caller holds the module's state lock.
    float overallLocked() const;

    // A calculation is running work for the whole life of its thread object,
    // the end and the error wait included.
    CWorkScope m_Work{ "calculation" };
    std::vector<std::pair<quint32, float>> m_Plan;
    int m_iPlannedSteps = 0;
    bool m_bFrozen = false;
    mutable QMutex m_Mutex;
    bool m_bFinished = false;
    bool m_bWaitForContinue = false;
    int m_iShowDelayMs = 0;
    QWaitCondition m_Condition;
    IProgressWindow* m_pWindow = nullptr;
    bool m_bActive = false;
};

// The active progress thread, null when none is active.
extern HDRProgressThread* g_pProgressThread;

// Weight of a step in the overall fraction.
float GetProgressStepWeight(unsigned step);

void SetProgressTitle(const QString& title);
// Plans a step (fraction 0) unless planned or the plan is frozen, then sets
// the frozen flag to freeze.
void PlanProgressStep(int step, bool freeze = false);
void SetProgressOfStep(unsigned step, float fraction);
// Raises the engine's progress fraction, always; reports the step when step >= 0.
void SetProgress(int step, float fraction);
// Routes the engine's progress reports (operator passes, long drivers) to
// SetProgress; start-up calls it once.
void InstallEngineProgressHook();
void AddProgressText(unsigned step, const QString& text, int level = 0);
// The common gate: outside live-preview mode (or for steps 39..43) posts the
// message to the active thread.
void PostProgressMessage(unsigned step, const QString& text, int level, float fraction);
// Finishes the active thread's display at once (the main window when closing).
void FinishProgress();
inline void FinishProgressWindow() { FinishProgress(); }
