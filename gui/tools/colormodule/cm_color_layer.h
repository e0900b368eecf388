#pragma once
// One colour layer of the colour module: its header row (open, number,
// active, source and destination swatches with their pick buttons, remove,
// move), its tool row (invert, copy, paste, mask) and its parameter area
// (colour wheel, source and destination sliders, contrasts, reset). Every
// change goes into the layer's record at once and is announced with
// SigUpdate; UpdateControls writes the record back into the controls.

#include "gui/tools/colormodule/cm_layer_settings.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QString>
#include <QWidget>

class QLabel;
class QSettings;
class QVBoxLayout;

namespace GUI {
class CCheckBox;
class CColorElement;
class CSlider;
} // namespace GUI

namespace ColorModule {

class CColorControls;
class CColorImage;

// Widths of the layer controls: 380 + E minus a scaled margin, E being 250,
// 150 or 80 for a large, medium or small screen.
int GetSliderWidth();
int GetAreaWidth();
int GetViewWidth();

// 360/359: a hue slider runs over 0..359 degrees.
constexpr float kHueFactor = 1.0027856f;

// The slider integer for a value already scaled to the slider's units,
// truncated toward zero and kept inside minimum..maximum; NaN gives the
// minimum. Every record value reaches a slider through this.
int ClampSliderValue(float value, int minimum, int maximum);

// The three hue, saturation and value sliders of one side (0 source,
// 1 destination).
class CColorBaseControls : public QWidget
{
    Q_OBJECT

public:
    CColorBaseControls(int iType, QWidget* parent);

    int m_iType;
    GUI::CSlider* m_pHueSlider = nullptr;
    GUI::CSlider* m_pSatSlider = nullptr;
    GUI::CSlider* m_pValSlider = nullptr;

signals:
    void SigHueFinished();
    void SigSatFinished();
    void SigValFinished();

public slots:
    void OnHue();
    void OnSat();
    void OnVal();
};

// Flat headline button of the parameter area.
class CHeadlineButton : public GUI::CPushButton
{
    Q_OBJECT

public:
    CHeadlineButton(const QString& text, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
};

class CColorLayer : public QWidget
{
    Q_OBJECT

public:
    // The styled background of the layer's rows.
    class CNestedAreaBaseWidget : public QWidget
    {
    public:
        explicit CNestedAreaBaseWidget(QWidget* parent);

    protected:
        void showEvent(QShowEvent* event) override;
    };

    explicit CColorLayer(QWidget* parent);
    ~CColorLayer() override;

    // "Layer%1" with the index; empty for a negative index.
    QString GetGroupName() const;
    // Reads the record from the layer's group; the number of values that
    // had to be replaced or clamped.
    int LoadSettings(QSettings& settings);

    // Closed, not picking, black swatches, default record.
    void InitState();
    // Opens the layer if it is closed (the others close).
    void Open();
    void UpdateControls();
    void UpdateColorElements();
    void SetSrcResetValues();
    void SetDstResetValues();
    // "%1." with iNumber + 1; a negative number means the layer's own
    // index, and an unnumbered layer gives an empty text.
    QString GetNumberText(int iNumber) const;
    // Ends the layer's source and destination picks.
    void StopPicking();

    CColorControls* m_pOwner;
    int m_iIdx = -1;
    SColorLayerSettings m_sSettings;
    CNestedAreaBaseWidget* m_pHeadArea = nullptr;
    CNestedAreaBaseWidget* m_pToolArea = nullptr;
    CNestedAreaBaseWidget* m_pParamArea = nullptr;
    bool m_bOpen = false;
    bool m_bPickSrc = false;
    bool m_bPickDst = false;

    GUI::CPushButton* m_pOpenButton = nullptr;
    QLabel* m_pNumberLabel = nullptr;
    GUI::CCheckBox* m_pActiveCheckBox = nullptr;
    GUI::CPushButton* m_pPickSrcButton = nullptr;
    GUI::CColorElement* m_pSrcColorElement = nullptr;
    GUI::CPushButton* m_pPickDstButton = nullptr;
    GUI::CColorElement* m_pDstColorElement = nullptr;
    GUI::CPushButton* m_pRemoveButton = nullptr;
    GUI::CPushButton* m_pUpButton = nullptr;
    GUI::CPushButton* m_pDownButton = nullptr;
    GUI::CPushButton* m_pInvertButton = nullptr;
    GUI::CPushButton* m_pCopyButton = nullptr;
    GUI::CPushButton* m_pPasteButton = nullptr;
    GUI::CPushButton* m_pShowMaskButton = nullptr;
    GUI::CPushButton* m_pSaveMaskButton = nullptr;
    CHeadlineButton* m_pSrcHeadline = nullptr;
    CColorImage* m_pColorImage = nullptr;
    CColorBaseControls* m_pSrcBaseControls = nullptr;
    GUI::CSlider* m_pSoftnessSlider = nullptr;
    CHeadlineButton* m_pDstHeadline = nullptr;
    CColorBaseControls* m_pDstBaseControls = nullptr;
    GUI::CSlider* m_pSatContrastSlider = nullptr;
    GUI::CSlider* m_pValContrastSlider = nullptr;
    GUI::CPushButton* m_pResetButton = nullptr;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);
    void SigRemoveLayer(int iIdx);
    void SigSaveModifiedMask();
    void SigMoveUp(int iIdx);
    void SigMoveDown(int iIdx);

public slots:
    void OnOpen(bool bState);
    void OnPickSrcColor(bool bState);
    void OnPickDstColor(bool bState);
    void OnInvert(bool bState);
    void OnMoveUp();
    void OnMoveDown();
    void OnCopy();
    void OnPaste();
    void OnShowModifiedMask(bool bState);
    void OnSaveModifiedMask();
    void OnReset();

private slots:
    void OnRemove();
    void OnLayerActive(bool bState);
    void OnUpdate(unsigned int uiUpdateFlags);
    void OnSrcHeadline();
    void OnSrcHue();
    void OnSrcSat();
    void OnSrcVal();
    void OnSrcSoftness();
    void OnDstHeadline();
    void OnDstHue();
    void OnDstSat();
    void OnDstVal();
    void OnDstSatContrast();
    void OnDstValContrast();

private:
    void BuildHeadRow(QVBoxLayout* layout);
    void BuildToolRow(QVBoxLayout* layout);
    void BuildParamArea(QVBoxLayout* layout);
    void SetAbortShortcut(bool on);
    void SetColorWheelMode(bool on);
    int LayerCount() const;
};

} // namespace ColorModule
