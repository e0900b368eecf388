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

    // The size lock and the start-page mark are kept for the full dock.
    void setSizeLocked(bool locked) { m_bSizeLocked = locked; }
    bool isSizeLocked() const { return m_bSizeLocked; }
    void setStartDock(bool start) { m_bStartDock = start; }
    bool isStartDock() const { return m_bStartDock; }

    QTextBrowser* m_pTextBrowser = nullptr;

signals:
    void closeClicked();

private:
    bool m_bSizeLocked = false;
    bool m_bStartDock = false;
};

extern HDRInfoDockWidget* g_pInfoDock;
