#include "gui/tools/tool_windows.h"

#include "gui/widgets/hdr_dockwidget.h"

CSequencePlayer::CSequencePlayer(QWidget* parent)
    : GUI::CDialog(parent)
{
}

namespace {
const char* const c_aPlayModeNames[] = { "ePM_PINGPONG", "ePM_FORWARD", "ePM_BACKWARD" };
}

QString CSequencePlayer::PlayModeName(int mode)
{
    return QLatin1String(mode >= 0 && mode < 3 ? c_aPlayModeNames[mode] : "ePM_NONE");
}

int CSequencePlayer::PlayModeFromName(const QString& name)
{
    for (int mode = 0; mode < 3; ++mode)
        if (name == QLatin1String(c_aPlayModeNames[mode]))
            return mode;
    return 3;
}
