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

    // A text kept aside while a window shows its own (the batch window).
    void saveInfoText() { m_strSavedText = infoHtml(); }
    QString savedInfoText() const { return m_strSavedText; }
    void setSavedInfoText(const QString& html) { m_strSavedText = html; }
    void restoreSavedInfoText() { setInfoText(m_strSavedText); }

private:
    QString m_strSavedText;
};

// The main window's information dock; null while there is none.
extern HDRInfoDockBase* g_pInfoDock;
