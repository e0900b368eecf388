#pragma once
// Progress context of the running operator and once-per-name log lines.
// The operator dispatcher sets the context on every call; drivers report
// g_fKernelProgressOffset + fraction * g_fKernelProgressScale on step
// g_iKernelProgressStep (negative: overall progress only) and may move the
// offset on between passes. The values are per thread: each dispatching
// thread (GUI, batch, loader) sees its own, so read them on the driver's
// thread, not inside band tasks.

extern thread_local int g_iKernelProgressStep;
extern thread_local float g_fKernelProgressOffset;
extern thread_local float g_fKernelProgressScale;

// g_fKernelProgressOffset + fraction * g_fKernelProgressScale, in single precision.
float MP_GetKernelProgressValue(float fraction);

// Progress reports of the engine reach the application's progress window
// through one hook (the engine cannot call the window itself). Without a hook
// only the engine's own progress fraction is raised.
typedef void (*MP_ProgressHook)(int step, float fraction);
void MP_SetProgressHook(MP_ProgressHook hook);
// Reports fraction on step (negative: overall progress only).
void MP_ReportProgress(int step, float fraction);
// Operator drivers: reports MP_GetKernelProgressValue(fraction) on the step
// the dispatcher set for the running operator.
void MP_ReportKernelProgress(float fraction);

// Once-per-name log lines (thread-safe): prints "<what>: <name>" to stdout the
// first time the pair is seen and returns 1, else returns 0.
int MP_KernelLogOnce(const char* what, const char* name);
// 1 when the pair has been logged before.
int MP_KernelLogSeen(const char* what, const char* name);
