#pragma once
// The three composite controls of the RAW adjust panel: the white-balance
// colour picker (item 4) with the spin boxes 1 to 3, the grid overlay control
// (item 72) and the rotation picker (item 76) with the rotation slider 75.

#include "gui/raw/raw_module_widgets.h"

#include <QColor>

class QLabel;
class QPixmap;
namespace GUI {
class CPushButton;
} // namespace GUI

class CRawModuleColorPicker : public CRawModuleCustomControl
{
    Q_OBJECT

public:
    CRawModuleColorPicker(CRawModuleControls* pControls, int iGroup, const SRawModuleCustomControlDesc& desc);
    ~CRawModuleColorPicker() override;

    void ResetControl() override;
    void UpdateControl() override;

    CRawModuleControls* m_pControls;
    GUI::CPushButton* m_pPickButton = nullptr;
    GUI::CPushButton* m_pResetButton = nullptr;
    QLabel* m_pColorLabel = nullptr;
    QPixmap* m_pColorPixmap = nullptr;
    QColor m_Color;

signals:
    void SigControlUpdate();
    void SigPickColor(bool bState);
    void SigResetColor();

public slots:
    void OnControlUpdated();
    void OnPickColor(bool bState);
    void OnSetColor(QColor Color);
    void OnResetColor();
};

class CRawModuleGridControl : public CRawModuleCustomControl
{
    Q_OBJECT

public:
    CRawModuleGridControl(CRawModuleControls* pControls, int iGroup, const SRawModuleCustomControlDesc& desc);

    void ResetControl() override;
    void UpdateControl() override;

    bool m_bGridEnabled = false;
    float m_fGridSize = 0.5f;
    float m_fGridOpacity = 0.5f;
    CRawModuleControls* m_pControls;
    GUI::CPushButton* m_pGridButton = nullptr;
    GUI::CSlider* m_pSizeSlider = nullptr;
    GUI::CSlider* m_pOpacitySlider = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnGridEnable(bool bState);
    void OnGridSize();
    void OnGridOpacity();
};

class CRawModuleRotatePicker : public CRawModuleCustomControl
{
    Q_OBJECT

public:
    CRawModuleRotatePicker(CRawModuleControls* pControls, int iGroup, const SRawModuleCustomControlDesc& desc);

    void ResetControl() override;
    void UpdateControl() override;

    bool m_bRotateCircle = true;
    int m_iLineWidth = 1;
    CRawModuleControls* m_pControls;
    GUI::CPushButton* m_pPickButton = nullptr;
    GUI::CPushButton* m_pCircleButton = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);
    void SigControlUpdate();
    void SigPickRotate(bool bState);

public slots:
    void OnControlUpdated();
    void OnPickRotate(bool bState);
    void OnSetRotate(int iRotate);
    void OnRotateCircle(bool bState);
};

// Pen width of the rotation line: 3 on a screen wider than 1920 and taller
// than 1080, else 1.
int RawModuleRotateLineWidth(int iScreenWidth, int iScreenHeight);
