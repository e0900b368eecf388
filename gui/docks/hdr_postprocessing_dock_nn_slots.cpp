// A stored network into a numbered slot of the engine's model store.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "model/network_install.h"

#include <QFileInfo>

void HDRPostProcessingDockWidget::ImportNNFromPathToAIBuffer(QString strFilePath, int idx)
{
    if (strFilePath.isEmpty())
        return;
    if (!QFileInfo::exists(strFilePath)) {
        strFilePath.replace(QStringLiteral(".aix"), QStringLiteral(".ai"));
        if (!QFileInfo::exists(strFilePath))
            return;
    }
    // A refused file leaves the slot as it was; nothing is reported.
    NetworkInstall::loadIntoSlot(strFilePath, idx);
}
