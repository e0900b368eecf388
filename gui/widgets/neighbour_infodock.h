#pragma once
// Interim main information dock: only its help text. The image-preview and
// information docks replace this file with the full dock.

#include "gui/widgets/hdr_dockwidget.h"

class QTextBrowser;

class HDRInfoDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    explicit HDRInfoDockWidget(const QString& title, QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRInfoDockWidget() override;

    // Stores the HTML text and shows it in the text browser.
    void setInfoText(const QString& html);
    // The HTML of the text browser.
    QString infoHtml() const;

    void infoText(QString& text) override;

    QTextBrowser* m_pTextBrowser = nullptr;
};

extern HDRInfoDockWidget* g_pInfoDock;
