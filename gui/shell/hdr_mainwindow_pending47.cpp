// Stand-ins for commands that are built elsewhere: each call is recorded in
// m_lstPendingCalls and nothing else happens.

#include "gui/shell/hdr_mainwindow.h"

void HDRMainWindow::importAddon(QString FilePath)
{
    m_lstPendingCalls << QStringLiteral("importAddon ") + FilePath;
}
