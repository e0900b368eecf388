/*
 * Declares three bars as Qt widgets, built around a CCropWindow pointer that they keep as a public
 * member. The top and subtitle bars load their state from an SCropData through SetFromSettings,
 * take changes in slots and have a SigUpdate signal that carries a 32-bit flags value. The bottom
 * bar has no signals or slots of its own and is driven through ShowMode and UpdateControls.
 */
#pragma once
// The crop window's bars: ratio presets, ratio terms and help-line buttons
// on top; the subtitle bar; Reset, scale-and-save, accept and cancel below.

#include "gui/widgets/gui_frames.h"

#include <QVector>

// Forward declarations are enough because this header uses these types only by pointer or
// reference; code that reaches into them must include their full headers.
class CCropWindow;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
struct SCropData;

namespace GUI {
class CComboBox;
class CLineEdit;
class CDoubleSpinBox;
class CPushButton;
class CPushButtonHideCapsule;
} // namespace GUI

class CCropTopControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CCropTopControls(CCropWindow* window);

    void SetUpAspectRatios();
    void SetFromSettings(const SCropData& settings);
    void UpdateControls(bool bLeaveValues);

    // Has no default, unlike the widget pointers below, so the constructor must set it.
    CCropWindow* m_pWindow;
    GUI::CPushButton* m_pResetButton = nullptr;
    GUI::CPushButton* m_pCenterMarkButton = nullptr;
    GUI::CPushButton* m_pCenterCropButton = nullptr;
    GUI::CPushButton* m_pFlipXButton = nullptr;
    GUI::CPushButton* m_pFlipYButton = nullptr;
    GUI::CComboBox* m_pRatioCombo = nullptr;
    QLabel* m_pColonLabel = nullptr;
    QButtonGroup* m_pHelpLineGroup = nullptr;
    GUI::CDoubleSpinBox* m_pValueFields[2] = {};
    // Four entries, while SCropData::iHelpLines takes 0..2, so an index here is not an iHelpLines
    // value as it stands.
    GUI::CPushButton* m_pHelpLineButtons[4] = {};
    QVector<int> m_vecRatios;
    QVector<int> m_vecItemIndexes;
    bool m_bRatiosSetUp = false;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnAspectSelected(int iIdx);
    void OnAspectValueChanged(int iIdx);
    void OnAspectReset();
    void OnHelperChanged(int iButtonId);
    void OnEnableCenter(bool bState);
    void OnCenterCrop(bool bState);
    void OnHelperFlipX(bool bState);
    void OnHelperFlipY(bool bState);
};

class CCropBottomControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CCropBottomControls(CCropWindow* window);

    // The mode's accept and cancel buttons (0 result, 1 exposure series).
    void ShowMode(int mode);
    void UpdateControls();

    // The indexes start at -1 because 0 could be a real position.
    int m_iSaveIndex = -1;
    int m_iApplyIndex = -1;
    int m_iCancelIndex = -1;
    int m_iSeriesCancelIndex = -1;
    GUI::CPushButtonHideCapsule* m_pAcceptCapsule = nullptr;
    GUI::CPushButtonHideCapsule* m_pCancelCapsule = nullptr;
    QPushButton* m_pScaleAndSaveButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    CCropWindow* m_pWindow;
};

// The subtitle bar: text, background box, size and position.
class CCropSubtitleControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CCropSubtitleControls(CCropWindow* window);

    void SetFromSettings(const SCropData& settings);
    void ResetControls();

    CCropWindow* m_pWindow;
    GUI::CLineEdit* m_pTextEdit = nullptr;
    GUI::CPushButton* m_pBackgroundButton = nullptr;
    // Index 0 is bottom, but SCropData::bTextBottom is true for bottom, so index and flag run
    // opposite ways.
    GUI::CPushButton* m_pPositionButtons[2] = {};   // bottom, top
    // Same order as SCropData::iTextSize, whose default 1 is medium.
    GUI::CPushButton* m_pSizeButtons[3] = {};       // small, medium, large

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnSubTitleChanged(const QString& strSubTitle);
    void OnBackgroundChanged(bool bState);
    void OnSizeChanged(int iButtonId);
    void OnPositionChanged(int iButtonId);
};
