#pragma once
// The controls panel of the RAW adjust window: the twelve group boxes with
// every adjustment control. A moved control writes its value into the
// working record and asks for one recalculation; an update with the controls
// bit shows the record in all controls without writing it back. Only the
// controls that suit the size of the series' images are active.

#include "gui/raw/raw_module_custom.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/raw/raw_module_widgets.h"
#include "gui/widgets/gui_scrollarea.h"
#include "model/raw_module_data.h"

#include <QColor>
#include <QVarLengthArray>

class CRawModule;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QShortcut;
class QSignalMapper;
class QVBoxLayout;
struct SRawModuleLayoutItem;
namespace GUI {
class CComboBox;
class CPushButton;
} // namespace GUI

class CRawModuleControls : public GUI::CScrollArea
{
    Q_OBJECT

public:
    static constexpr int kGroupCount = 12;
    template <typename T>
    using List = QVarLengthArray<T*, kRawModuleListRoom>;

    explicit CRawModuleControls(CRawModule* pRawModule);
    ~CRawModuleControls() override;

    // Factories: null when no descriptor of that kind has the item id.
    CRawModuleSlider* CreateSlider(int iItemId, int iGroup);
    CRawModuleSpinBox* CreateSpinBox(int iItemId, int iGroup);
    CRawModuleCheckBox* CreateCheckBox(int iItemId, int iGroup);
    // Create and place in group 0..11; null otherwise.
    CRawModuleControlBase* AddSlider(const SRawModuleLayoutItem& item, int iGroup);
    CRawModuleControlBase* AddSpinBox(const SRawModuleLayoutItem& item, int iGroup);
    CRawModuleControlBase* AddCheckBox(const SRawModuleLayoutItem& item, int iGroup);
    CRawModuleControlBase* AddCustomControl(const SRawModuleLayoutItem& item, int iGroup);
    CRawModuleLayoutControlHeadline* AddHeadline(int iGroup, const SRawModuleHeadlineDesc& desc);
    void BuildGroupControls();

    // First control of the item (sliders, spin boxes, check boxes, custom
    // controls, separators, headlines), null when none.
    CRawModuleControlBase* FindControl(int iItemId) const;
    CRawModuleControlBase* FindControlById(int iControlId) const;
    bool IsGridVisible() const;

    // Copies the values of one group's controls from pSource into pTarget;
    // false for equal records or a group outside 0..11.
    bool SetGroupData(int iGroup, SRawModuleData* pTarget, const SRawModuleData* pSource, bool bSetControlDefaults);
    bool SetGroupDefaults(int iGroup);
    bool IsGroupDataEqual(int iGroup, const SRawModuleData* pOther) const;

    // Preset menus of groups 0..10: choosing an entry copies that preset's
    // values of the group into the working record; every refresh shows the
    // group's state ("Defaults", the first matching preset, or "User").
    void CreateGroupPresetCombo(int iGroup, QBoxLayout* pLayout, QSignalMapper* pMapper);
    void FillGroupPresetCombo(int iGroup, QComboBox* pCombo);
    void ApplyGroupPreset(int iGroup, CRawModuleGroupData::EGroupPreset ePreset);
    void UpdateGroupPresetCombos();
    // First entry carrying ePreset, -1 when none; separators never match.
    static int FindGroupPresetIndex(QComboBox* pCombo, CRawModuleGroupData::EGroupPreset ePreset);
    // bUpdateControls: show the working record in the controls.
    void UpdateControls(bool bUpdateControls);
    // The working record's values become the sliders' double-click values
    // and the spin boxes' reset values.
    void SetControlDefaults();
    bool UpdateValue(SRawModuleData::EValueFloat eValue, float t);

    // Activation for the current series, before each opening.
    void PrepareControls();
    void UpdateActiveContent();
    void EnableControls();

    CRawModule* m_pRawModule;
    bool m_bOpenChangedGroups = false;
    bool m_bUpdateGroupVisibility = true;
    bool m_bControlChanged = false;
    int m_iSelectedGroup = -1;
    QShortcut* m_pAbortShortcut = nullptr;
    CRawModuleGroup* m_pGroups[kGroupCount] = {};
    QWidget* m_pGroupSpacers[kGroupCount] = {};
    List<CRawModuleSlider> m_Sliders;
    List<CRawModuleSpinBox> m_SpinBoxes;
    List<CRawModuleCheckBox> m_CheckBoxes;
    List<CRawModuleCustomControl> m_CustomControls;
    List<CRawModuleLayoutControlSeperator> m_Seperators;
    List<CRawModuleLayoutControlHeadline> m_Headlines;
    List<GUI::CPushButton> m_GroupDefaultButtons;
    List<GUI::CComboBox> m_GroupPresetCombos;
    // State last recorded for each group's menu; -1 none since the preparation.
    CRawModuleGroupData::EGroupPreset m_eGroupPresets[kGroupCount];

signals:
    void SigUpdate(quint32 uiUpdateFlags);
    void SigPickColor(bool bState);
    void SigSetColor(QColor Color);
    void SigPickRotate(bool bState);
    void SigSetRotate(int iRotate);

public slots:
    void OnUpdate(quint32 uiUpdateFlags);
    // A control changed: its value goes into the working record.
    void OnControlUpdated();
    void OnPickColor(bool bState);
    void OnSetColor(QColor Color);
    void OnPickRotate(bool bState);
    void OnSetRotate(int iRotate);
    void OnGroupSelected(int iSelectedGroup);
    void OnCollapseGroup();
    void OnGroupDefaults(int iGroup);
    void OnAbort();

private slots:
    // The menu of iGroup changed its entry: apply what it now shows.
    void OnGroupPreset(int iGroup);

private:
    SRawModuleData* Working() const;
    void CreateGroups();
    void CreateGroupButtonRows();
    void CreateGroupButtonRow(int iGroup, QSignalMapper* pDefaultsMapper, QSignalMapper* pPresetMapper);
    void CreateGroupDefaultButton(int iGroup, QHBoxLayout* pLayout, QSignalMapper* pMapper);
    void UpdateGroupVisibility();
    void UpdateChangedMarks();
    void UpdateGroupDefaultButtons();
    // Whether a control's item suits the current series.
    bool IsOfferedNow(const SRawModuleValueDescBase& desc) const;

    QVBoxLayout* m_pContentLayout = nullptr;
};

// Extra width of the screen class: 250, 150 or 80 pixels.
int RawModuleScreenExtra(int iScreenWidth, int iScreenHeight);
