#include "gui/tools/tool_windows.h"

#include "gui/widgets/hdr_dockwidget.h"

CCompareDockWidget::CCompareDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
{
}

void ApplyCompareDockSize(QDockWidget* dock, bool adjust)
{
    if (dock == nullptr)
        return;
    // The same size as a main dock's width.
    const int side = HDRDockWidget::DockWidth();
    if (dock->isFloating()) {
        dock->setMinimumSize(side, side);
        dock->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (adjust)
            dock->adjustSize();
    } else {
        dock->setFixedSize(side, side);
    }
}
