#pragma once
// The main information dock as the window and dock bases reach it: they hand
// it help texts and read it back without depending on the docks themselves.

#include "gui/widgets/hdr_dockwidget.h"

#include <QString>

class HDRInfoDockBase : public HDRDockWidget
{
public:
    using HDRDockWidget::HDRDockWidget;

    // Stores the HTML text and shows it.
    virtual void setInfoText(const QString& html) = 0;
    // The HTML the dock shows now.
    virtual QString infoHtml() const = 0;
};

// The main window's information dock; null while there is none.
extern HDRInfoDockBase* g_pInfoDock;
