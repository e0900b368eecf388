#pragma once
// The main window's central preview: the current picture at an adjustable
// zoom in a scrolling view, with the image tool bar's display, zoom and
// geometry controls, the paint tool bar's brush and weight-blending controls
// and the status row under the picture. GUI thread only.

#include "gui/docks/hdr_preview_label.h"

#include <QCursor>
#include <QKeySequence>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolBar;
class HDRSlider;
class HDRMainWindow;

namespace GUI {
class CComboBox;
class CPushButton;
}

class HDRImagePreview : public QWidget
{
    Q_OBJECT

public:
    // Sets g_pImagePreview and g_pPreviewLabel; adds its controls to the
    // two tool bars (either may be null: the controls then stay children of
    // the preview). mainWindow is usually the HDRMainWindow, whose slots
    // the controls are connected to.
    HDRImagePreview(QWidget* mainWindow, QToolBar* imageToolBar, QToolBar* paintToolBar);
    ~HDRImagePreview() override;

    // ---- Services ----
    void setImage(const QPixmap& pixmap);
    // The pixmap shown (null when none).
    QPixmap image() const;
    void clearImage();
    void calculationFinished(bool bChanged);
    void setCalculationAborted(bool on) { m_bCalculationAborted = on; }
    bool isCalculationAborted() const { return m_bCalculationAborted; }
    // Fits once for the picture now shown (the flag clears at setImage).
    void setFitToScreen(bool b);
    // Whether a fit was asked for the picture on screen.
    bool isFitToScreen() const { return m_bFitToScreen; }
    bool isHistogramView() const { return m_bFitToScreen; }
    // Fits and checks the fit button (later resizes keep fitting).
    void checkFitToScreen();
    // Adds the zoom shortcuts to the tips of the zoom buttons and slider.
    void setZoomShortcuts(const QKeySequence& actualSize, const QKeySequence& fitToScreen, const QKeySequence& zoomIn,
                          const QKeySequence& zoomOut);
    bool isFitChecked() const;
    // Zoom, scroll position and fit of the view; saves nest, each restore
    // takes back the latest; a restore without a save leaves the view alone.
    void saveViewState();
    void restoreViewState();
    void scrollToRelativePosition(float x, float y);
    float getWeightBlending() const;
    void setWeightBlending(float value);
    float getBrushOpacity() const;
    float getBrushSize() const;
    void setBrushMode(bool bOn, const QCursor& cursor, float fSize, float fOpacity, int iRed, int iGreen, int iBlue);
    void setPreviewModeButtonVisible(bool on);
    bool isPreviewModeButtonVisible() const;
    void resetControls();
    void showShowLimitsButton();
    void hideShowLimitsButton();
    bool isShowLimitsButtonShown() const;
    void showDepthMapButton();
    void hideDepthMapButton();
    bool isDepthMapButtonShown() const;
    // The depth-map button is down while the depth view (heat map) shows; a
    // click toggles that view and emits showHeatmapClicked.
    bool isDepthMapChecked() const;
    void clickDepthMapButton();
    void setRealtimeText(const QString& text) { m_strRealtimeText = text; }
    QString getRealtimeText() const { return m_strRealtimeText; }
    void setRadiusTitle(const QString& text) { m_strRadiusTitle = text; }
    QString getRadiusTitle() const { return m_strRadiusTitle; }
    void setStatusBarVisible(bool on);
    bool isStatusBarVisible() const;

    // The current zoom in percent.
    int zoom() const;
    bool frameColorOn() const { return m_bAmbientFrame; }
    QString frameStyleSheet() const;

    // Controls read by the main window and the tests.
    QPushButton* additionalButton() const;
    QPushButton* previewModeButton() const;
    // Toggles the window's preview mode through its preview-mode button,
    // starting from the current mode (the mode itself when there is no button).
    static void TogglePreviewMode(HDRMainWindow* window);
    QPushButton* fitButton() const;
    QPushButton* displayQualityButton() const;
    HDRSlider* brushSizeSlider() const { return m_pBrushSlider; }
    HDRSlider* brushOpacitySlider() const { return m_pBrushOpacitySlider; }
    HDRSlider* zoomSlider() const { return m_pZoomSlider; }
    HDRSlider* weightSlider() const { return m_pWeightSlider; }
    GUI::CComboBox* brushTypeComboBox() const { return m_pBrushTypeComboBox; }
    _QScrollArea* scrollArea() const { return m_pScrollArea; }
    _QPreviewLabel* previewLabel() const { return m_pPreviewLabel; }
    QWidget* statusBarWidget() const { return m_pStatusBarWidget; }
    // The status row's labels: file, camera, caption, position, red, green,
    // blue, swatch.
    QLabel* statusLabel(int index) const;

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

public slots:
    void zoomOutClicked();
    void zoomInClicked();
    void actualSizeClicked();
    void fitToScreenClicked();
    void fitToScreenResize();
    void wheelZoom(qint32 iDelta, QPoint iPos);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void doubleClick();
    // The button's icon follows its state (the main window's slot of the
    // same name switches the mode).
    void previewModeToggled(bool bEnabled);
    void sliderValueUpdated();
    void resizeLabel(bool bKeepScrollBarPos);
    void resizeLabel() { resizeLabel(true); }
    void updateFrameColor(bool bAmbient);
    void updateDisplayQuality();
    void updateShowLimits();
    void updateShowHeatmap();
    void updateMirror();
    void updateFlip();
    void updateRotateLeft();
    void updateRotateRight();
    void updateAlignScroll() { emit alignScrollClicked(); }
    void updateAlignRotate() { emit alignRotateClicked(); }
    void updateAlignZoom() { emit alignZoomClicked(); }
    void weightZeroClicked();
    void weightFullClicked();
    void brushTypeIndexChanged();
    void weightSliderValueUpdated() { emit weightSliderUpdated(); }
    void brushOpacitySliderValueUpdated() { emit brushOpacitySliderUpdated(); }
    void brushSliderValueUpdated() { emit brushSliderUpdated(); }
    void updateStatusBar(QPoint pos, QRgb rgb);
    void clearStatusBar();
    void additionalButtonToggled(bool bChecked);
    void OnSwapImage(bool bSource);

private:
    GUI::CPushButton* makeButton(const char* icon, const char* toolTip, bool checkable);
    QAction* addControl(QToolBar* bar, QWidget* widget);
    QWidget* makeSpacer();
    HDRSlider* makeSlider(const char* title, const char* left, const char* right, const char* unit, int minimum,
                          int maximum, int step, const QString& stops, int largeWidth, int otherWidth);
    void buildImageToolBar(QToolBar* bar);
    void buildPaintToolBar(QToolBar* bar);
    void buildStatusBar();
    void setZoomSilently(int value);
    HDRMainWindow* mainWindow() const;

    GUI::CPushButton* m_pPreviewModeButton = nullptr;
    QAction* m_pPreviewModeAction = nullptr;
    bool m_bCalculationAborted = false;
    unsigned char m_FrameColor[3] = {46, 46, 46};
    GUI::CPushButton* m_pDisplayQualityButton = nullptr;
    QAction* m_pDisplayQualityAction = nullptr;
    GUI::CPushButton* m_pBorderPixelButton = nullptr;
    QAction* m_pBorderPixelAction = nullptr;
    GUI::CPushButton* m_pDepthMapButton = nullptr;
    QAction* m_pDepthMapAction = nullptr;
    HDRSlider* m_pZoomSlider = nullptr;
    GUI::CPushButton* m_pZoom1to1Button = nullptr;
    GUI::CPushButton* m_pZoomFitButton = nullptr;
    GUI::CPushButton* m_pAdditionalButton = nullptr;
    QWidget* m_pAdditionalSpacer = nullptr;
    QAction* m_pAdditionalSpacerAction = nullptr;
    GUI::CPushButton* m_pMirrorButton = nullptr;
    GUI::CPushButton* m_pFlipButton = nullptr;
    GUI::CPushButton* m_pRotateLeftButton = nullptr;
    GUI::CPushButton* m_pRotateRightButton = nullptr;
    GUI::CPushButton* m_pAlignScrollButton = nullptr;
    GUI::CPushButton* m_pAlignRotateButton = nullptr;
    GUI::CPushButton* m_pAlignZoomButton = nullptr;
    HDRSlider* m_pWeightSlider = nullptr;
    GUI::CPushButton* m_pWeightZeroButton = nullptr;
    GUI::CPushButton* m_pWeightFullButton = nullptr;
    HDRSlider* m_pBrushOpacitySlider = nullptr;
    GUI::CComboBox* m_pBrushTypeComboBox = nullptr;
    HDRSlider* m_pBrushSlider = nullptr;
    _QScrollArea* m_pScrollArea = nullptr;
    _QPreviewLabel* m_pPreviewLabel = nullptr;
    QSize m_ImageSize{-1, -1};
    QWidget* m_pStatusBarWidget = nullptr;
    bool m_bFitToScreen = false;
    bool m_bAmbientFrame = false;
    QLabel* m_pStatusFileLabel = nullptr;
    QLabel* m_pStatusCameraLabel = nullptr;
    QLabel* m_pStatusPositionCaption = nullptr;
    QLabel* m_pStatusPositionLabel = nullptr;
    QLabel* m_pStatusRedLabel = nullptr;
    QLabel* m_pStatusGreenLabel = nullptr;
    QLabel* m_pStatusBlueLabel = nullptr;
    QLabel* m_pStatusColorLabel = nullptr;
    // Saved views, innermost last: a save inside another (an export inside
    // the RAW window or a hand-off) is restored before the outer one.
    struct SViewState
    {
        float zoom = 0.0f;
        float scrollX = 0.0f;
        float scrollY = 0.0f;
        bool fit = false;
    };
    std::vector<SViewState> m_vSavedViews;
    QString m_strRealtimeText;
    QString m_strRadiusTitle;
    // The stand-in's status-row switch before the row exists (tests read it).
    bool m_bStatusBarVisible = true;
};

extern HDRImagePreview* g_pImagePreview;
extern _QPreviewLabel* g_pPreviewLabel;
