#pragma once
// The presets dock and the preset windows the main window builds. The preset
// tiles come with the presets subsystem; until then the dock owns only its
// preview timer (single ticks, stopped and restarted by the presets-refresh
// hold) and sets g_pPresetsDock.

#include "gui/widgets/hdr_dockwidget.h"

#include <QDialog>
#include <QGroupBox>
#include <QTimer>
#include <QVector>

class CPostProcessing;
class QLabel;
class QPushButton;

// One preset tile: its setting, the image label its preview fills, its reset
// and save buttons (enabled after a change), the highlight of its label and
// its calculated mark.
class HDRPresetGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    // withSave false: a tile without a save button.
    HDRPresetGroupBox(CPostProcessing* setting, bool withSave, QWidget* parent = nullptr);

    CPostProcessing* postProcessing() const { return m_pSetting; }
    QLabel* imageLabel() const { return m_pImageLabel; }
    QPushButton* resetButton() const { return m_pResetButton; }
    QPushButton* saveButton() const { return m_pSaveButton; }
    void setHighlighted(bool on) { m_bHighlighted = on; }
    bool isHighlighted() const { return m_bHighlighted; }
    void setCalculated(bool on) { m_bCalculated = on; }
    bool isCalculated() const { return m_bCalculated; }
    // Shows the freshly computed preview-size chain result in the label.
    void updatePreviewImage();
    int previewUpdateCount() const { return m_iPreviewUpdates; }

public slots:
    void labelClicked() { emit labelClicked(this); }

signals:
    void labelClicked(HDRPresetGroupBox* tile);

private:
    CPostProcessing* m_pSetting;
    QLabel* m_pImageLabel;
    QPushButton* m_pResetButton;
    QPushButton* m_pSaveButton = nullptr;
    bool m_bHighlighted = false;
    bool m_bCalculated = false;
    int m_iPreviewUpdates = 0;
};

class HDRPresetsDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetsDockWidget() override;
    void infoText(QString& text) override { text.clear(); }

    QTimer* previewTimer() { return &m_PreviewTimer; }
    // The preset tiles' label highlights.
    void resetLabelHighlights() {}

    // The tiles come with the presets subsystem; until then the caller adds
    // them (the dock owns them).
    HDRPresetGroupBox* addPreset(CPostProcessing* setting, bool withSave = true);
    const QVector<HDRPresetGroupBox*>& presets() const { return m_vTiles; }
    // The first tile whose label is highlighted, or null.
    HDRPresetGroupBox* getHighlightedPreset() const;
    // Clears the tiles' calculated marks and emits updatePostProcessing for
    // the highlighted tile (or every tile), then restarts the preview timer.
    void refreshPresetPreviews(bool highlightedOnly);
    // Stops the preview timer (no preview jobs run beside it yet).
    void stopPreviewCalculation() { m_PreviewTimer.stop(); ++m_iPreviewStops; }
    int previewStopCount() const { return m_iPreviewStops; }
    int previewRefreshCount() const { return m_iPreviewRefreshes; }
    // The grey conversion and the film type written into every tile's setting.
    void setGreyScaleOnAllPresets(float hue, float intensity);
    void setFilmTypeOnAllPresets(int filmType);
    // The project reset's entries (no search field or tiles' states yet).
    void resetSearchFilter() {}
    void ResetAllPresets()
    {
        for (HDRPresetGroupBox* tile : m_vTiles)
            tile->setHighlighted(false);
    }
    void ClearAllPreviews() { stopPreviewCalculation(); }

    // ---- structure assistant ----
    // Stores the assistant's type, smoothing, four region values, show flag
    // and four region colours in the setting of every tile.
    void setStructureDetectionOnAllPresets(int type, float smoothing, float region1, float region2, float region3,
                                           float region4, int show, int colour1, int colour2, int colour3,
                                           int colour4);
    // ---- end ----

public slots:
    void resetCalculatedStates();

signals:
    void combineClicked();
    void updatePostProcessing(CPostProcessing* setting, HDRPresetGroupBox* tile);
    void updatePostProcessing(CPostProcessing* setting, HDRPresetGroupBox* tile, bool preview);

private:
    QTimer m_PreviewTimer;
    QVector<HDRPresetGroupBox*> m_vTiles;
    int m_iPreviewStops = 0;
    int m_iPreviewRefreshes = 0;
};

extern HDRPresetsDockWidget* g_pPresetsDock;

class HDRPresetCombineWindow : public QDialog
{
    Q_OBJECT

public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock);
    HDRPresetsDockWidget* presetsDock() const { return m_pPresetsDock; }

private:
    HDRPresetsDockWidget* m_pPresetsDock;
};

class HDRGradientWindow : public QDialog
{
public:
    using QDialog::QDialog;
};

class HDRGrainDefaultWindow : public QDialog
{
public:
    using QDialog::QDialog;
};
