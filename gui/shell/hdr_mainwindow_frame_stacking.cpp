// The frame-stacking module's entry until the module is built: it runs the
// function a caller set and records the call.

#include "gui/shell/hdr_mainwindow.h"

namespace {
HDRMainWindow::FFrameStackingRun& FrameStackingRun()
{
    static HDRMainWindow::FFrameStackingRun run;
    return run;
}
} // namespace

void HDRMainWindow::setFrameStackingRun(FFrameStackingRun run)
{
    FrameStackingRun() = std::move(run);
}

QString HDRMainWindow::stackImageSequence()
{
    m_lstPendingCalls.append(QStringLiteral("stackImageSequence"));
    QString path = FrameStackingRun() ? FrameStackingRun()() : QString();
    path.replace(QLatin1String(".tif32"), QLatin1String(".tif"));
    return path;
}
