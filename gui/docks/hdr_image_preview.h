#pragma once
// The central preview as far as the main window builds and connects it. The
// image label, zoom, brush and compare views come with the preview docks;
// until then the preview holds an empty label, its button for the additional
// functions in the image tool bar, its frame-colour state and its signals.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolBar;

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
    bool frameColorOn() const { return m_bFrameColor; }
    void setRadiusCaption(const QString& text) { m_strRadiusCaption = text; }
    QString radiusCaption() const { return m_strRadiusCaption; }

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
    void actualSizeClicked() {}
    void OnSwapImage(bool) {}

private:
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pAdditionalButton = nullptr;
    QString m_strRadiusCaption;
    bool m_bFrameColor = false;
    bool m_bAdditionalHidden = false;
};

extern HDRImagePreview* g_pImagePreview;
extern QLabel* g_pPreviewLabel;
