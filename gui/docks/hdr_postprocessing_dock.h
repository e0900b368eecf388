#pragma once
// The post-processing dock as far as the main window builds and connects it.
// The filter catalogue and operator stack come with the post-processing dock;
// until then it keeps the user folder and the radar tool tip it is handed.

#include "gui/widgets/hdr_dockwidget.h"

#include <QString>

class CPostProcessing;
class QComboBox;
class QLabel;
class QPushButton;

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

    // Makes the setting the dock's current one (title "Expertenmodus: name").
    void setPostProcessing(CPostProcessing* setting);
    CPostProcessing* postProcessing() const { return m_pSetting; }
    // The optimisers, virtual detail and network panel come with the dock:
    // none is active yet.
    bool isDenoiseOptimizerActive() const { return false; }
    bool isToneOptimizerActive() const { return false; }
    bool isVirtualDetailActive() const { return false; }
    bool isNNActive() const { return false; }
    // Redraws the magnifier view ((-1, -1) keeps its centre); no view yet.
    void updateRadarImage(float, float) { ++m_iRadarUpdates; }
    int radarUpdateCount() const { return m_iRadarUpdates; }
    // Deletes "optimizer.ini" of the user folder; while the post-processing
    // view is current it re-runs the chain for every preset and refreshes
    // the preset previews.
    void resetOptimizer();
    // Offers the paint buffer in the selective painter's transfer window; the
    // painter comes with its subsystem, until then the calls are only counted.
    void selectivePainterOpen(bool /*transferWindow*/, bool /*transferDirect*/) { ++m_iSelectivePainterOpens; }
    int selectivePainterOpenCount() const { return m_iSelectivePainterOpens; }

    // The project reset's entries (the groups come with the dock: they only count).
    void resetFusionProfile() { ++m_iResets; }
    void resetGrainQuality() { ++m_iResets; }
    void resetGrainSpace() { ++m_iResets; }
    void resetAnalogGrain() { ++m_iResets; }
    void resetFractalGrain() { ++m_iResets; }
    void updateGrainControls() {}
    void resetVirtualDetail() { ++m_iResets; }
    void resetFilterList() { ++m_iResets; }
    void resetRadarValues() { ++m_iResets; }
    void resetRadarPicture() {}
    void resetSelectivePainterButtons() { ++m_iResets; }
    void resetStencilView() { ++m_iResets; }
    void resetPointOfInterest() { m_bPointOfInterest = false; }
    void resetFocusPeaking() { ++m_iResets; }
    void saveSectionStates() {}
    int resetCount() const { return m_iResets; }
    // At every result save: for each optimisation-assistant type that is on,
    // its "<type>/amount" in "optimizer.ini" counted up, with the trend and
    // the time stamp under the previous amount (none is on until the
    // assistant exists).
    void recordOptimizerState();
    // The point-of-interest effect ("PointOfInterest") and its removal on
    // saving ("POIOnSaveRemove"); with update the post-processing reruns.
    bool isPointOfInterestOn() const { return m_bPointOfInterest; }
    bool isPOIOnSaveRemove() const { return m_bPOIOnSaveRemove; }
    void setPOIOnSaveRemove(bool on) { m_bPOIOnSaveRemove = on; }
    void switchPointOfInterestOff(bool update);
    void switchPointOfInterestOn(bool update);

public slots:
    // The magnifier lock; no magnifier yet.
    void OnRadarLock() {}
    // Opens the RAW adjust module.
    void rawOpenButtonClicked();
    // The host-return buttons: all three send the result to the host that
    // handed the images over.
    void exportLRButtonClicked() { exportToHost(); }
    void exportPSButtonClicked() { exportToHost(); }
    void exportPSEButtonClicked() { exportToHost(); }

public:
    // ---- fusion-algorithm mirror of the operator dock ----
    // The method pair, scenario label, combo and browser button that follow
    // the operator dock (hidden until it shows them; no handlers yet).
    QPushButton* m_pHDRFusionButton1 = nullptr;
    QPushButton* m_pHDRFusionButton2 = nullptr;
    QLabel* m_pHDRFusionMetricLabel = nullptr;
    QComboBox* m_pHDRFusionMetricComboBox = nullptr;
    QPushButton* m_pHDRFusionMetricBrowserButton = nullptr;
    void InitializeHDRAlgorithmArea();
    // ---- end ----

signals:
    void updateCurrentPostProcessing();

private:
    void exportToHost();

    CPostProcessing* m_pSetting = nullptr;
    int m_iRadarUpdates = 0;
    int m_iSelectivePainterOpens = 0;
    int m_iResets = 0;
    bool m_bPointOfInterest = false;
    bool m_bPOIOnSaveRemove = false;
    QString m_strUserDataPath;
    QString m_strRadarKey;
};

extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
