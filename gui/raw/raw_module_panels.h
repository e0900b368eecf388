#pragma once
// The panels of the RAW adjust window as far as the dialog drives them: the
// preview image, the options, information, histogram and protect areas, the
// group selector and the lower bar (the controls panel is
// raw_module_controls.h, the profile bar raw_module_profiles.h).
// The protect area, the group selector and the lower bar are complete; the
// other areas hold what the dialog's update reads and writes so far.

#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_profiles.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/raw_module_data.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QVarLengthArray>

class CRawModule;
class CShortcutManager;
class QComboBox;
namespace GUI {
class CComboBox;
class CSlider;
} // namespace GUI

// The large preview: computes the selected exposure with the working record.
class CRawModuleImage : public CRawModuleLabel
{
    Q_OBJECT

public:
    explicit CRawModuleImage(QWidget* pParent);

    // bRecalculate: bit 0 of the update; iExposure: series index or -1.
    void Update(bool bRecalculate, int iExposure, const SRawModuleData& data);
    // Label state and zoom back to the start of an opening.
    void Reset();
    // Releases the images so the closed window holds none.
    void ClearImages();
    void SetUpShortcuts(CShortcutManager* pManager);

    Helper::CGrowingBuffer<unsigned short int>& GetResultBuffer() override;
    void OnImageShown(const Helper::SImageDataRef& image) override;

    // What a mouse press in the view does.
    enum EMouseMode
    {
        eMOUSE_NONE,
        eMOUSE_PICK_COLOR,
        eMOUSE_PICK_ROTATE
    };

    float m_fZoom = 1.0f;
    bool m_bResetZoom = false;
    EMouseMode m_eMouseMode = eMOUSE_NONE;
    // Whether the last paint drew the grid overlay.
    bool m_bGridDrawn = false;

signals:
    void SigPickColor(bool bState);
    void SigSetColor(QColor Color);
    void SigPickRotate(bool bState);
    void SigSetRotate(int iRotate);
    void SigMouseColor(bool bValid, QColor Color);
    void SigImageShown();

public slots:
    void OnResetZoom();
    void OnZoomIn();
    void OnZoomOut();
    void OnPickColor(bool bState);
    void OnPickRotate(bool bState);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CRawModuleOptionsAera : public HDRCollapsible
{
    Q_OBJECT

public:
    explicit CRawModuleOptionsAera(QWidget* pParent);
    void SetPreviewMode(bool bOn) { m_bPreviewMode = bOn; }
    bool IsPreviewMode() const { return m_bPreviewMode; }
    void UpdateControls();

    bool m_bPreviewMode = true;

signals:
    void SigResetZoom();
    void SigUpdate(quint32 uiUpdateFlags);
};

class CRawModuleHistogramm : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
    void Clear() { clear(); }
};

class CRawModuleHistogrammAera : public HDRCollapsible
{
    Q_OBJECT

public:
    explicit CRawModuleHistogrammAera(QWidget* pParent);

    CRawModuleHistogramm* m_pHistogramm = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnSetMouseColor(bool bValid, QColor Color);
};

class CRawModuleInformationAera : public HDRCollapsible
{
    Q_OBJECT

public:
    explicit CRawModuleInformationAera(QWidget* pParent);
    // The file name of the image the preview shows.
    void UpdateInfoField();

    QLabel* m_pInfoLabel = nullptr;
};

// "Bildbereiche schützen": the kind of image area shielded from the
// adjustment (a protection mask id of the post-processing dock's list, 0 for
// none), a view of the shielded areas and the softness of their edges.
class CRawModuleProtectAera : public HDRCollapsible
{
    Q_OBJECT

public:
    struct SData
    {
        int iType = 0;
        bool bShow = false;
        float fSoften = 0.05f;
    };
    static constexpr float kDefaultSoften = 0.05f;

    explicit CRawModuleProtectAera(CRawModule* pRawModule);
    // Shows the values in the widgets and sets the enabled states.
    void UpdateControls();
    bool IsAtDefaults() const;

    SData m_Data;
    CRawModule* m_pRawModule;
    GUI::CComboBox* m_pEffectComboBox = nullptr;
    GUI::CPushButton* m_pShowButton = nullptr;
    GUI::CSlider* m_pSoftenSlider = nullptr;
    GUI::CPushButton* m_pResetButton = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnEffectSelected(int iIdx);
    void OnShowChanged(bool bState);
    void OnSoften();
    void OnResetToDefaults();
};

// One button of the group selector; m_iGroup -1 selects all groups.
class CRawModuleGroupButton : public GUI::CPushButton
{
    Q_OBJECT

public:
    using GUI::CPushButton::CPushButton;

    int m_iGroup = -1;
};

// The row of icon buttons above the controls panel: all groups, or one.
class CRawModuleSelector : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CRawModuleSelector(CRawModule* pRawModule);
    ~CRawModuleSelector() override;

    // Shows the buttons of active groups and hides (and logs) the others.
    void EnableSelectors();
    // Checks the all-groups button, reports -1, then EnableSelectors.
    void SelectAll();
    // Frames the buttons of groups whose box in the controls panel is marked
    // changed; the all-groups button (group -1) never.
    void UpdateFrames();

    // In creation order; owned by their Qt parents.
    QVarLengthArray<CRawModuleGroupButton*, 256> m_GroupButtons;

signals:
    void SigGroupSelected(int iGroup);

public slots:
    void OnSelection(int iGroup);
};

// The bar below the controls panel: "Anwenden" and "Schließen".
class CRawModuleLowerControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CRawModuleLowerControls(CRawModule* pRawModule);

    CRawModule* m_pRawModule;
    GUI::CPushButton* m_pApplyButton = nullptr;
    GUI::CPushButton* m_pCloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
