// Stand-in of the project opener until the project reader exists: a project
// file that reads as settings becomes the current project.

#include "gui/shell/hdr_mainwindow.h"

void HDRMainWindow::openProject(QString FilePath)
{
    if (!FilePath.isEmpty())
        openProjectFile(FilePath);
}
