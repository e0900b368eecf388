#pragma once
// The post-processing dock as far as the main window builds and connects it.
// The filter catalogue and operator stack come with the post-processing dock;
// until then it keeps the user folder and the radar tool tip it is handed.

#include "gui/widgets/hdr_dockwidget.h"

#include <QString>

class HDRPostProcessingDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRPostProcessingDockWidget(const QString& title, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPostProcessingDockWidget() override;
    void infoText(QString& text) override { text.clear(); }

    void setUserDataPath(const QString& folder) { m_strUserDataPath = folder; }
    QString userDataPath() const { return m_strUserDataPath; }
    // No collapsible groups yet.
    void restoreGroupStates() {}
    void setRadarToolTip(const QString& keyText) { m_strRadarKey = keyText; }
    QString radarToolTipKey() const { return m_strRadarKey; }
    // No sections to restyle yet.
    void SetDynamicStyleSheets() {}

public slots:
    // The magnifier lock; no magnifier yet.
    void OnRadarLock() {}

signals:
    void updateCurrentPostProcessing();

private:
    QString m_strUserDataPath;
    QString m_strRadarKey;
};

extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
