#pragma once
// One image of the series in the exposure dock: a checkable box titled with
// the file name, thumbnail, weight map and weight-colour field, move buttons,
// the transfers to the selective painter and the weight and exposure value
// sliders. The same box is the empty hidden box and the add entry
// "Bildebene hinzufügen". It reports everything by signals, which the dock
// connects to the main window; it changes only the order of the series itself.

#include <QGroupBox>

typedef float f32;

class CExposure;
class HDRExposureLabel;
class HDRExposureLabelWeightColor;
class HDRSlider;
class QCheckBox;
class QLabel;
class QPushButton;

namespace GUI {
class CPushButton;
} // namespace GUI

class HDRExposureGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit HDRExposureGroupBox(QWidget* parent = nullptr);

    // Shows the image, or empties and hides the box (null); refreshOnly only
    // redraws the two pictures of the given image.
    void setExposure(CExposure* exposure, bool refreshOnly);
    // The entry "Bildebene hinzufügen" after the last image.
    void setAddImageEntry();
    void setMoveButtonsEnabled(bool up, bool down);
    void setLabelHighlights(bool image, bool weightMap);
    // -1 none, 0 red, 1 green, 2 blue.
    void setWeightColor(int colour);
    int weightColor() const { return m_iWeightColor; }
    CExposure* exposure() const { return m_pExposure; }
    bool isAddImageEntry() const;

    CExposure* m_pExposure = nullptr;
    QLabel* m_pMasterLabel = nullptr;
    QCheckBox* m_pSyntheticCheckBox = nullptr;
    GUI::CPushButton* m_pDeleteButton = nullptr;
    HDRExposureLabel* m_pImageLabel = nullptr;
    HDRExposureLabel* m_pWeightMapLabel = nullptr;
    HDRExposureLabelWeightColor* m_pWeightColorLabel = nullptr;
    int m_iWeightColor = -1;
    QPushButton* m_pUpButton = nullptr;
    QPushButton* m_pDownButton = nullptr;
    GUI::CPushButton* m_pTransferImageButton = nullptr;
    GUI::CPushButton* m_pTransferMaskButton = nullptr;
    QLabel* m_pColorSpacerLabel = nullptr;
    QLabel* m_pButtonSpacerLabel = nullptr;
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pExposureValueSlider = nullptr;
    QWidget* m_pBottomSpacer = nullptr;
    // Opened from this box's thumbnail or weight map: shows the extra controls.
    bool m_bSelected = false;
    bool m_bStyled = false;

signals:
    void activateExposure(CExposure* pExposure, bool bActive);
    void syntheticExposure(CExposure* pExposure);
    void deleteExposure(CExposure* pExposure);
    void displayExposureColour(CExposure* pExposure);
    void displayExposureWeightmap(CExposure* pExposure);
    void selectWeightColor();
    void globalWeightChanged(CExposure* pExposure, f32 fGlobalWeight);
    void synExposureValueChanged(CExposure* pExposure, f32 fExposureValue);

public slots:
    void activateClicked(bool checked);
    void setMasterClicked() {}
    void syntheticClicked();
    void deleteClicked();
    void labelClicked();
    void upButtonClicked();
    void downButtonClicked();
    void selectivePainterOpenTransferImage();
    void selectivePainterOpenTransferMask();
    void sliderWeightValueChanged();
    void sliderSynExposureValueChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Moves the image by one place (-1 up, +1 down) and recomputes.
    void moveExposure(int step);
};

// The paint buffer (16 bit per pixel) filled with the clamped sum of the
// computed weight map and the painted weight change; a missing map or change
// counts as 0. Nothing without a buffer of that size.
void FillPaintBufferWithWeightMask(const CExposure* exposure);
// The paint buffer (48 bit per pixel) filled with the image's full-size
// pixels; nothing without image or buffer.
void FillPaintBufferWithImage(const CExposure* exposure);
