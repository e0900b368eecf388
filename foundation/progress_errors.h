#pragma once
// Error reports while the progress display is switched off ("Nie"): the
// progress window, the only place errors are shown otherwise, never opens,
// so each error is logged at once and the errors are handed to a reporter
// (the widget library's message box) in one batch: when the calculation
// whose progress thread was silenced ends, or, without such a calculation,
// at the GUI thread's next event processing.

#include <QString>
#include <QStringList>

// Shows the gathered error texts; called on the GUI thread.
using ProgressErrorReporter = void (*)(const QStringList& errors);
// Returns the reporter it replaces.
ProgressErrorReporter SetProgressErrorReporter(ProgressErrorReporter reporter);
// Hands the gathered errors to the reporter now (GUI thread only; nothing
// when none are waiting).
void FlushProgressErrors();
// Errors gathered and not yet reported.
QStringList PendingProgressErrors();
