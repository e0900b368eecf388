#pragma once
// The central preview as far as the main window builds and connects it. The
// image label, zoom, brush and compare views come with the preview docks;
// until then the preview holds an empty label, its button for the additional
// functions in the image tool bar, its frame-colour state and its signals.

#include <QCursor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolBar;
class HDRSlider;

class HDRImagePreview : public QWidget
{
    Q_OBJECT

public:
    // Sets g_pImagePreview and g_pPreviewLabel; adds its controls to the
    // image tool bar. Either tool bar may be null.
    HDRImagePreview(QWidget* mainWindow, QToolBar* imageToolBar, QToolBar* paintToolBar);
    ~HDRImagePreview() override;

    // Checkable "Zusatzfunktionen ein-/ausblenden" button of the image tool bar.
    QPushButton* additionalButton() const { return m_pAdditionalButton; }
    // Checkable preview-mode button; toggling it emits previewModeToggled.
    QPushButton* previewModeButton() const { return m_pPreviewModeButton; }
    bool frameColorOn() const { return m_bFrameColor; }
    void setRadiusCaption(const QString& text) { m_strRadiusCaption = text; }
    QString radiusCaption() const { return m_strRadiusCaption; }

    // Shows a new picture in the label and leaves the histogram view.
    void setImage(const QPixmap& pixmap);
    QPixmap image() const { return m_Image; }
    // Fits the picture to the view and checks the fit button.
    void fitToScreen() { m_bFitChecked = true; }
    bool isFitChecked() const { return m_bFitChecked; }
    // Fits when on differs from the histogram-view flag, then stores it.
    void setFitToScreen(bool on);
    bool isHistogramView() const { return m_bHistogramView; }
    // Relative position (0..1) of the weight-blending slider.
    float getWeightBlending() const { return m_fWeightBlending; }
    void setWeightBlending(float value) { m_fWeightBlending = value; }
    void setStatusBarVisible(bool on) { m_bStatusBarVisible = on; }
    bool isStatusBarVisible() const { return m_bStatusBarVisible; }

    // Clears the picture, resets the weight slider and unchecks fit-to-screen.
    void clearImage();
    // changed: the project counts as changed (save-project action enabled,
    // change counted, window title refreshed). Always clears the
    // calculation-aborted flag.
    void calculationFinished(bool changed);
    void setCalculationAborted(bool on) { m_bCalculationAborted = on; }
    bool isCalculationAborted() const { return m_bCalculationAborted; }
    // The show-limits and depth-map buttons (they come with the preview's
    // tool bar; until then only their shown state). Hiding the depth-map
    // button switches the heat map off and hides the operator dock's
    // depth-map group.
    void hideShowLimitsButton() { m_bShowLimitsButton = false; }
    void showShowLimitsButton() { m_bShowLimitsButton = true; }
    bool isShowLimitsButtonShown() const { return m_bShowLimitsButton; }
    void showDepthMapButton() { m_bDepthMapButton = true; }
    void setPreviewModeButtonVisible(bool on);
    bool isPreviewModeButtonVisible() const;
    void hideDepthMapButton();
    bool isDepthMapButtonShown() const { return m_bDepthMapButton; }

    // The brush-size, brush-opacity and zoom sliders of the preview's tool
    // bars (relative positions 0..1 drive the weight painting).
    HDRSlider* brushSizeSlider() const { return m_pBrushSizeSlider; }
    HDRSlider* brushOpacitySlider() const { return m_pBrushOpacitySlider; }
    HDRSlider* zoomSlider() const { return m_pZoomSlider; }
    // Remember and restore the zoom slider's position (the scroll bars come
    // with the full preview).
    void saveViewState();
    void restoreViewState();
    // Painting on the label: off, or the brush outline of size (0.04..4.0),
    // strength and overlay colour with the cursor; strokes are collected
    // while on (the label's drawEnded signal).
    struct SPaintMode
    {
        bool bOn = false;
        QCursor cursor;
        float fSize = 1.0f;
        float fStrength = 1.0f;
        int iRed = 0, iGreen = 0, iBlue = 0;
    };
    void setPaintMode(bool on, const QCursor& cursor, float size, float strength, int red, int green, int blue);
    const SPaintMode& paintMode() const { return m_PaintMode; }

signals:
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();
    void weightSliderUpdated();
    void brushOpacitySliderUpdated();
    void brushSliderUpdated();
    void previewModeToggled(bool on);

public slots:
    // Remembers the frame-colour state (the scroll area's style follows it
    // once the preview has one).
    void updateFrameColor(bool on) { m_bFrameColor = on; }
    void additionalButtonToggled(bool checked) { m_bAdditionalHidden = checked; }
    // Zoom commands and the image swap; no image to zoom or swap yet.
    void zoomInClicked() {}
    void zoomOutClicked() {}
    void fitToScreenClicked() {}
    void actualSizeClicked() { m_bFitChecked = false; }
    void OnSwapImage(bool) {}

private:
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pAdditionalButton = nullptr;
    QPushButton* m_pPreviewModeButton = nullptr;
    QString m_strRadiusCaption;
    bool m_bFrameColor = false;
    bool m_bAdditionalHidden = false;
    QPixmap m_Image;
    bool m_bFitChecked = false;
    bool m_bHistogramView = false;
    float m_fWeightBlending = 0.5f;
    bool m_bStatusBarVisible = true;
    bool m_bCalculationAborted = false;
    bool m_bShowLimitsButton = true;
    bool m_bDepthMapButton = false;
    int m_iSavedZoom = -1;
    HDRSlider* m_pBrushSizeSlider = nullptr;
    HDRSlider* m_pBrushOpacitySlider = nullptr;
    HDRSlider* m_pZoomSlider = nullptr;
    SPaintMode m_PaintMode;
};

extern HDRImagePreview* g_pImagePreview;
extern QLabel* g_pPreviewLabel;
