#pragma once
// The fusion operator dock as far as the main window builds and connects it.
// Its operator list and parameters come with the fusion operator dock; until
// then it is an empty dock that sets g_pOperatorDock and carries its signals.

#include "gui/widgets/hdr_dockwidget.h"

#include <QString>

class HDROperatorDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDROperatorDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDROperatorDockWidget() override;
    void infoText(QString& text) override { text.clear(); }
    // Restyling hooks; no picture or buttons yet.
    void redrawPreviewPicture() {}
    void setTransparentBackground() {}
    void setButtonStyles() {}
    // Shows the result's dynamic range (the label comes with the dock).
    void updateDynamicRangeLabel() {}

    // The kernel name of the current list entry. Until the list exists the
    // entry is the dock's start choice, "Focus Stacking MCE".
    QString& getSelectedOperatorName(QString& name) const;
    // Zeroes the 11 x 256 block and writes each slider's relative position
    // into element 0 of its row (start choice: rows 0, 1, 3, 4 at 0.5, 0, 0,
    // 0.05).
    void getOperatorParameters(float block[11][256]) const;
    // Chooses another entry: its kernel name and its slider positions by row
    // (a negative value marks a row without slider).
    void setCurrentOperator(const QString& kernel, const float sliders[11]);
    // Copies the RAW development window's de-ghosting values.
    void SetDeGhostValuesFromRAWDevelopment();
    float deGhostSharpnessRel() const { return m_afDeGhost[0]; }
    // Shows the depth-map group and hides the dynamic-range group, or the reverse.
    void showDepthMapGroup(bool on) { m_bDepthMapGroup = on; }
    bool isDepthMapGroupShown() const { return m_bDepthMapGroup; }
    // The project reset's entries (no controls yet: they only count).
    void resetWeightedBlackWhitePoint() { ++m_iResets; }
    void resetFusionProfile() { ++m_iResets; }
    void ResetPreset() { ++m_iResets; }
    // "Depthmap Glättung" and "Depthmap Erode" to their defaults, "Tiefenkarte
    // invertieren" off.
    void resetDepthMapControls() { ++m_iResets; }
    int resetCount() const { return m_iResets; }

public slots:
    // The host-return buttons: all three send the result to the host that
    // handed the images over.
    void exportLRButtonClicked() { exportToHost(); }
    void exportPSButtonClicked() { exportToHost(); }
    void exportPSEButtonClicked() { exportToHost(); }

signals:
    void operatorUpdated();
    void operatorUpdatedForced();

private:
    void exportToHost();

    QString m_strOperator = QStringLiteral("MP_calcPixelHDRfocusstackmce");
    float m_afSliders[11] = {0.5f, 0.0f, -1.0f, 0.0f, 0.05f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    float m_afDeGhost[3] = {};
    bool m_bDepthMapGroup = false;
    int m_iResets = 0;
};

extern HDROperatorDockWidget* g_pOperatorDock;
