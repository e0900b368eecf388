/*
 * Builds a scrollable panel of collapsible groups from layout items and value descriptors, and
 * keeps its widgets in step with the working record of the raw module. An edit runs from a
 * widget's signal to OnControlUpdated, which compares the sliders, spin boxes and check boxes with
 * the record, writes the differences and emits SigUpdate; UpdateControls carries the record back
 * into the widgets and then derives changed marks, buttons and preset menus from them. The
 * constructor's order matters, because button rows and controls are placed into group boxes that
 * must already exist. Flags such as m_bControlChanged and m_bUpdateGroupVisibility are set before
 * a signal is emitted and consumed by the next refresh. PrepareControls resets this state and
 * decides which controls are active.
 */
#include "gui/raw/raw_module_controls.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/helper_math.h"
#include "foundation/raw_module_statics.h"
#include "foundation/screen.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "model/exposure_series.h"
#include "model/raw_module_descriptors.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>
#include <iterator>

namespace {

// Also serves as the test for single-group display: m_iSelectedGroup is -1 after PrepareControls,
// which fails here and therefore means that all groups are shown.
bool IsRawModuleGroup(int iGroup)
{
    return iGroup >= 0 && iGroup < CRawModuleControls::kGroupCount;
}

// QColor::fromRgb ignores the alpha part of the QRgb, so the marks are painted opaque whatever
// alpha the blended accent colour carries.
QColor RawModuleMarkColor()
{
    return QColor::fromRgb(QRgb(MP_GetBlendedAccentColor()));
}

// A template because each list holds pointers to its own control type, all of which convert to the
// common base on return. The first match wins, so an item placed twice yields the control that was
// appended earlier.
template <typename T>
CRawModuleControlBase* FindRawModuleControl(const QVarLengthArray<T*, kRawModuleListRoom>& list, int iItemId)
{
    for (T* control : list)
        if (control->m_Desc.iItem == iItemId)
            return control;
    return nullptr;
}

// Searches by control id instead of item id. Separators and headlines remember their controls by
// this id, and ActivateRawModuleLayoutControls resolves it again through FindControlById.
template <typename T>
CRawModuleControlBase* FindRawModuleControlById(const QVarLengthArray<T*, kRawModuleListRoom>& list, int iControlId)
{
    for (T* control : list)
        if (control->m_iControlId == iControlId)
            return control;
    return nullptr;
}

// Active when one of the listed controls is.
template <typename T>
void ActivateRawModuleLayoutControls(const CRawModuleControls& controls,
                                     const QVarLengthArray<T*, kRawModuleListRoom>& list)
{
    // The state is computed afresh for each entry, so it can also fall back to inactive. An entry
    // without ids ends inactive, for example a separator that is directly followed by another
    // separator and so never collected a control.
    for (T* layoutControl : list) {
        bool active = false;
        for (int id : layoutControl->m_ControlIds) {
            const CRawModuleControlBase* const control = controls.FindControlById(id);
            if (control && control->m_bActive) {
                active = true;
                break;
            }
        }
        layoutControl->m_bActive = active;
    }
}

} // namespace

// Gives the extra panel width for a screen; either dimension alone is enough to reach a step.
// Widths count from the limit itself, heights only above it. For 2560 x 1440 the first test fails
// (2560 < 3264, 1440 <= 1835) and the second passes on the width, giving 150 and a panel of 150 +
// 370 = 520. For 1920 x 1080 both fail, giving 80 and a panel of 450.
int RawModuleScreenExtra(int iScreenWidth, int iScreenHeight)
{
    if (iScreenWidth >= 3264 || iScreenHeight > 1835)
        return 250;
    if (iScreenWidth >= 2176 || iScreenHeight > 1223)
        return 150;
    return 80;
}

CRawModuleControls::CRawModuleControls(CRawModule* pRawModule)
    : GUI::CScrollArea(pRawModule, true), m_pRawModule(pRawModule)
{
    // -1 means that no preset state has been recorded for the group yet. UpdateGroupPresetCombos
    // replaces it with a real state at its first pass.
    std::fill(std::begin(m_eGroupPresets), std::end(m_eGroupPresets), CRawModuleGroupData::EGroupPreset(-1));
    const int extra = RawModuleScreenExtra(MP_GetScreenWidth(), MP_GetScreenHeight());
    setFixedWidth(extra + 370);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar permanently present the viewport keeps its width when groups open or close,
    // which suits group boxes of fixed width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    auto* const content = new QWidget();
    m_pContentLayout = new QVBoxLayout(content);
    m_pContentLayout->setSpacing(0);
    // Ties the content widget to the layout's size hint, so the scroll range follows when a group
    // opens, closes or is hidden.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(content);

    // Escape is claimed for the whole window, hence it starts disabled and is enabled only while a
    // colour or rotation pick is running. Left enabled, it would take the key away from other uses
    // in that window.
    m_pAbortShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_pAbortShortcut->setContext(Qt::WindowShortcut);
    m_pAbortShortcut->setEnabled(false);
    connect(m_pAbortShortcut, &QShortcut::activated, this, &CRawModuleControls::OnAbort);

    // The groups' preset lists are built before their controls.
    if (m_pRawModule && m_pRawModule->m_pGroupData)
        m_pRawModule->m_pGroupData->InitializePresets();
    // The order of these calls is binding: the button rows and the controls go into boxes made by
    // CreateGroups, the preset menus are filled from the lists initialised above, and
    // PrepareControls walks the finished control lists.
    CreateGroups();
    CreateGroupButtonRows();
    BuildGroupControls();
    PrepareControls();
}

CRawModuleControls::~CRawModuleControls() = default;

// Points into the module's own record, so writes through it take effect at once. Null without a
// module; the callers that read or write through the pointer test for that first.
SRawModuleData* CRawModuleControls::Working() const
{
    return m_pRawModule ? &m_pRawModule->m_WorkingData : nullptr;
}

// ---- Construction ---------------------------------------------------------------------------

void CRawModuleControls::CreateGroups()
{
    // Must be the same figure as in the constructor, since the box width below is derived from the
    // panel width extra + 370.
    const int extra = RawModuleScreenExtra(MP_GetScreenWidth(), MP_GetScreenHeight());
    for (int group = 0; group < kGroupCount; ++group) {
        auto* const box = new CRawModuleGroup(this);
        // The box ends up narrower than the panel by the scaled 54 less the scaled 24, which
        // leaves room beside it within the fixed panel width.
        box->setFixedWidth(extra + 370 - GUI::ScaleToScreen(54, 1.0f) + GUI::ScaleToScreen(24, 1.0f));
        box->setStyleSheet(QStringLiteral("QGroupBox { padding-top: 0px; }"));
        box->setTitle(CRawModuleGroupData::GetGroupName(group));
        m_pGroups[group] = box;
        connect(box, &HDRCollapsible::collapse, this, &CRawModuleControls::OnCollapseGroup);

        auto* const spacer = new QWidget(this);
        // The gap stands above its group: none before the first, 16 before the last, 6 before the
        // others. It is a widget rather than layout spacing so that UpdateGroupVisibility can hide
        // it together with its box.
        spacer->setFixedSize(0, group == 0 ? 0 : group == kGroupCount - 1 ? 16 : 6);
        m_pGroupSpacers[group] = spacer;
        m_pContentLayout->addWidget(spacer);
        m_pContentLayout->addWidget(box);
    }
}

void CRawModuleControls::CreateGroupButtonRows()
{
    // One mapper for each purpose turns the signals of many buttons or menus into a single slot
    // call that carries the group number.
    auto* const defaultsMapper = new QSignalMapper(this);
    connect(defaultsMapper, &QSignalMapper::mappedInt, this, &CRawModuleControls::OnGroupDefaults);
    auto* const presetMapper = new QSignalMapper(this);
    connect(presetMapper, &QSignalMapper::mappedInt, this, &CRawModuleControls::OnGroupPreset);
    // The general group has no button row.
    for (int group = 0; group < kGroupCount - 1; ++group)
        CreateGroupButtonRow(group, defaultsMapper, presetMapper);
}

// Either mapper may be null, in which case its widget is left out of the row; with both null no
// row is created. The default button goes in first, so the preset menu stands to its right.
void CRawModuleControls::CreateGroupButtonRow(int iGroup, QSignalMapper* pDefaultsMapper,
                                              QSignalMapper* pPresetMapper)
{
    if (!IsRawModuleGroup(iGroup) || (!pDefaultsMapper && !pPresetMapper))
        return;
    CRawModuleGroup* const box = m_pGroups[iGroup];
    auto* const gap = new QWidget(this);
    gap->setFixedSize(0, GUI::LayoutSpacing(10));
    box->addWidget(gap, true, true);
    auto* const row = new QHBoxLayout();
    box->addLayout(row, true);
    if (pDefaultsMapper)
        CreateGroupDefaultButton(iGroup, row, pDefaultsMapper);
    if (pPresetMapper)
        CreateGroupPresetCombo(iGroup, row, pPresetMapper);
}

void CRawModuleControls::CreateGroupDefaultButton(int iGroup, QHBoxLayout* pLayout, QSignalMapper* pMapper)
{
    if (!IsRawModuleGroup(iGroup) || !pLayout || !pMapper)
        return;
    // Spacing is added only behind an existing neighbour, so the first widget of a row starts at
    // the edge.
    if (pLayout->count() > 0)
        pLayout->addSpacing(GUI::LayoutSpacing(8));
    auto* const button = new GUI::CPushButton(this);
    const int side = GUI::ScaleToScreen(26, 1.0f);
    button->setFixedSize(side, side);
    button->setFlat(true);
    button->setIcon(GUI::ThemeIcon(QStringLiteral("RAWToDefault")));
    button->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Group Defaults")));
    // UpdateGroupDefaultButtons reads the tag back to find the group whose changed state enables
    // this button. The mapper keeps its own copy of the number for the click.
    button->SetTag(iGroup);
    pLayout->addWidget(button, 0, Qt::AlignLeft);
    m_GroupDefaultButtons.append(button);
    m_pGroups[iGroup]->addCollapsibleWidget(button);
    pMapper->setMapping(button, iGroup);
    // QSignalMapper::map is overloaded, and qOverload<>() picks the version without arguments,
    // which identifies the button as the sender. The mapping set above then supplies the group
    // number.
    connect(button, &QPushButton::clicked, pMapper, qOverload<>(&QSignalMapper::map));
}

// ---- Factories ------------------------------------------------------------------------------

CRawModuleSlider* CRawModuleControls::CreateSlider(int iItemId, int iGroup)
{
    // A missing module, container or descriptor gives null. BuildGroupControls relies on this:
    // null tells it that the item is no slider and that the next kind should be tried.
    const CRawModuleValueContainer* const values = m_pRawModule ? m_pRawModule->m_pValueContainer : nullptr;
    const SRawModuleSliderDesc* const desc = values ? values->m_SliderDescs.FindItem(iItemId) : nullptr;
    if (!desc)
        return nullptr;
    auto* const slider = new CRawModuleSlider(this, iGroup, *desc);
    slider->SetGrooveGradient(desc->strGradient);
    slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // Start values only; UpdateControls later replaces the value with the one from the record, and
    // SetControlDefaults the default.
    slider->SetValueRel(0.0f, true);
    slider->SetDefaultValueRel(0.0f);
    slider->SetMarkEnabled(true);
    // The mark is the descriptor's default converted to the stored scale. UpdateChangedMarks asks
    // IsAtMarkValue, so a slider away from this mark makes its whole group count as changed.
    slider->SetMarkValueRel(desc->ToStored(desc->iDefault));
    slider->SetMarkColor(RawModuleMarkColor());
    slider->setToolTip(GUI::RichToolTip(desc->strToolTip));
    m_Sliders.append(slider);
    AddAvailableFloatValue(int(desc->eValue));
    // Registration is what makes the item eligible later: UpdateActiveContent passes over items
    // that are not available, and EnableControls hides controls whose item is not active.
    AddAvailableItem(iItemId);
    return slider;
}

// Works as CreateSlider does, with null for an item that has no spin box descriptor, but the mark
// and start value are set on the display scale iMin to iMax instead of the stored one.
CRawModuleSpinBox* CRawModuleControls::CreateSpinBox(int iItemId, int iGroup)
{
    const CRawModuleValueContainer* const values = m_pRawModule ? m_pRawModule->m_pValueContainer : nullptr;
    const SRawModuleSpinBoxDesc* const desc = values ? values->m_SpinBoxDescs.FindItem(iItemId) : nullptr;
    if (!desc)
        return nullptr;
    auto* const spinBox = new CRawModuleSpinBox(this, iGroup, *desc);
    spinBox->SetMarkEnabled(true);
    // std::clamp requires a lower bound that does not exceed the upper one, hence the inner
    // std::min. With iMin 0, iMax 100 and a default of 120 the mark lands on 100; with iMin 10 and
    // iMax 5 both bounds become 5 and so does the mark.
    spinBox->SetMarkValue(std::clamp(desc->iDefault, std::min(desc->iMin, desc->iMax), desc->iMax));
    spinBox->SetMarkColor(RawModuleMarkColor());
    spinBox->SetValue(desc->iMin, true);
    // The arrow buttons are shrunk to nothing. This text follows the descriptor's own style,
    // because among equally specific style sheet rules the later one wins.
    spinBox->SetBaseStyle(desc->strStyleSheet +
                          QStringLiteral("QSpinBox::up-button { width: 0px; height: 0px; } "
                                         "QSpinBox::down-button { width: 0px; height: 0px; }"));
    spinBox->UpdateStyle();
    spinBox->setToolTip(GUI::RichToolTip(desc->strToolTip));
    m_SpinBoxes.append(spinBox);
    AddAvailableFloatValue(int(desc->eValue));
    AddAvailableItem(iItemId);
    return spinBox;
}

// The counterpart for flags: the mark is a state instead of a position, and the value is
// registered among the bool values. No start state is set here; UpdateControls brings it from the
// record.
CRawModuleCheckBox* CRawModuleControls::CreateCheckBox(int iItemId, int iGroup)
{
    const CRawModuleValueContainer* const values = m_pRawModule ? m_pRawModule->m_pValueContainer : nullptr;
    const SRawModuleCheckBoxDesc* const desc = values ? values->m_CheckBoxDescs.FindItem(iItemId) : nullptr;
    if (!desc)
        return nullptr;
    auto* const checkBox = new CRawModuleCheckBox(this, iGroup, *desc);
    checkBox->SetMarking(true);
    checkBox->SetMarkState(desc->bDefault);
    checkBox->SetMarkColor(RawModuleMarkColor());
    checkBox->UpdateStyle();
    checkBox->setToolTip(GUI::RichToolTip(desc->strToolTip));
    m_CheckBoxes.append(checkBox);
    AddAvailableBoolValue(int(desc->eValue));
    AddAvailableItem(iItemId);
    return checkBox;
}

// Returns null if the group is out of range or the item has no slider descriptor. The signal is
// connected after CreateSlider has set the start values, so setting them cannot run
// OnControlUpdated on a half-built panel.
CRawModuleControlBase* CRawModuleControls::AddSlider(const SRawModuleLayoutItem& item, int iGroup)
{
    if (!IsRawModuleGroup(iGroup))
        return nullptr;
    CRawModuleSlider* const slider = CreateSlider(item.iItem, iGroup);
    if (!slider)
        return nullptr;
    m_pGroups[iGroup]->AddControl(slider, slider->m_iControlId);
    connect(slider, &GUI::CSlider::SigControlFinished, this, &CRawModuleControls::OnControlUpdated);
    return slider;
}

// Same contract as AddSlider: null means not a spin box, and the connection comes after the start
// value has been set.
CRawModuleControlBase* CRawModuleControls::AddSpinBox(const SRawModuleLayoutItem& item, int iGroup)
{
    if (!IsRawModuleGroup(iGroup))
        return nullptr;
    CRawModuleSpinBox* const spinBox = CreateSpinBox(item.iItem, iGroup);
    if (!spinBox)
        return nullptr;
    m_pGroups[iGroup]->AddControl(spinBox, spinBox->m_iControlId);
    connect(spinBox, &GUI::CSpinBoxExt::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
    return spinBox;
}

CRawModuleControlBase* CRawModuleControls::AddCheckBox(const SRawModuleLayoutItem& item, int iGroup)
{
    if (!IsRawModuleGroup(iGroup))
        return nullptr;
    CRawModuleCheckBox* const checkBox = CreateCheckBox(item.iItem, iGroup);
    if (!checkBox)
        return nullptr;
    m_pGroups[iGroup]->AddControl(checkBox, checkBox->m_iControlId);
    connect(checkBox, &GUI::CCheckBox::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
    return checkBox;
}

// Custom controls have no descriptor table; the item number alone selects the class. Any other
// number returns null before anything is created, and BuildGroupControls then drops the layout
// item.
CRawModuleControlBase* CRawModuleControls::AddCustomControl(const SRawModuleLayoutItem& item, int iGroup)
{
    if (!IsRawModuleGroup(iGroup))
        return nullptr;
    SRawModuleCustomControlDesc desc(item.iItem, -1);
    CRawModuleCustomControl* control = nullptr;
    switch (item.iItem) {
    case 4: {
        auto* const picker = new CRawModuleColorPicker(this, iGroup, desc);
        // The picker is wired in both directions. A request to pick leaves it as SigPickColor,
        // passes through OnPickColor, which switches the Escape shortcut, and returns as the
        // panel's own SigPickColor. OnAbort uses the same return path to end the pick, and
        // SigSetColor delivers a colour to the picker.
        connect(picker, &CRawModuleColorPicker::SigControlUpdate, this, &CRawModuleControls::OnControlUpdated);
        connect(picker, &CRawModuleColorPicker::SigPickColor, this, &CRawModuleControls::OnPickColor);
        connect(this, &CRawModuleControls::SigSetColor, picker, &CRawModuleColorPicker::OnSetColor);
        connect(this, &CRawModuleControls::SigPickColor, picker, &CRawModuleColorPicker::OnPickColor);
        control = picker;
        break;
    }
    case 72: {
        auto* const grid = new CRawModuleGridControl(this, iGroup, desc);
        // The grid asks for a refresh with its own flags and is not connected to OnControlUpdated,
        // so switching it does not make the panel compare its controls with the record.
        connect(grid, &CRawModuleGridControl::SigUpdate, this, &CRawModuleControls::OnUpdate);
        control = grid;
        break;
    }
    case 76: {
        // Wired like the colour picker, with one connection more: SigUpdate lets it request a
        // refresh without a comparison of the controls.
        auto* const picker = new CRawModuleRotatePicker(this, iGroup, desc);
        connect(picker, &CRawModuleRotatePicker::SigControlUpdate, this, &CRawModuleControls::OnControlUpdated);
        connect(picker, &CRawModuleRotatePicker::SigPickRotate, this, &CRawModuleControls::OnPickRotate);
        connect(picker, &CRawModuleRotatePicker::SigUpdate, this, &CRawModuleControls::OnUpdate);
        connect(this, &CRawModuleControls::SigSetRotate, picker, &CRawModuleRotatePicker::OnSetRotate);
        connect(this, &CRawModuleControls::SigPickRotate, picker, &CRawModuleRotatePicker::OnPickRotate);
        control = picker;
        break;
    }
    default:
        return nullptr;
    }
    // Reached only with a control created above. Without the registration UpdateActiveContent
    // would pass over the item and EnableControls would hide the control.
    m_CustomControls.append(control);
    AddAvailableItem(item.iItem);
    m_pGroups[iGroup]->AddControl(control, control->m_iControlId);
    return control;
}

// Headlines are not registered as available items. Whether one is active follows solely from the
// controls collected in its m_ControlIds.
CRawModuleLayoutControlHeadline* CRawModuleControls::AddHeadline(int iGroup, const SRawModuleHeadlineDesc& desc)
{
    if (!IsRawModuleGroup(iGroup))
        return nullptr;
    auto* const headline = new CRawModuleLayoutControlHeadline(this, iGroup, desc);
    m_pGroups[iGroup]->AddControl(headline, headline->m_iControlId);
    m_Headlines.append(headline);
    return headline;
}

// Walks each group's layout in order and creates one widget for an entry. Separators and headlines
// stay current until the next of their kind and collect the ids of the controls that follow; both
// start anew with each group.
void CRawModuleControls::BuildGroupControls()
{
    const CRawModuleGroupData* const data = m_pRawModule ? m_pRawModule->m_pGroupData : nullptr;
    if (!data)
        return;
    for (int group = 0; group < kGroupCount; ++group) {
        const QVector<SRawModuleLayoutItem>& layout = data->GetLayout(group);
        if (layout.isEmpty())
            continue;
        m_pGroups[group]->AddSpacer(15);
        CRawModuleLayoutControlSeperator* seperator = nullptr;
        CRawModuleLayoutControlHeadline* headline = nullptr;
        for (const SRawModuleLayoutItem& item : layout) {
            if (item.iItem == eITEM_SEPERATOR) {
                SRawModuleSeperatorDesc desc;
                desc.iHeight = item.iHeight;
                desc.bLine = item.bLine;
                seperator = new CRawModuleLayoutControlSeperator(this, group, desc);
                m_pGroups[group]->AddControl(seperator, seperator->m_iControlId);
                m_Seperators.append(seperator);
                continue;
            }
            if (item.iItem == eITEM_HEADLINE) {
                SRawModuleHeadlineDesc desc;
                desc.strText = item.strText;
                headline = AddHeadline(group, desc);
                continue;
            }
            // The layout does not say which kind an item is, so the kinds are tried in turn and
            // the first that knows the item takes it. An item with both a slider and a spin box
            // descriptor therefore becomes a slider.
            CRawModuleControlBase* control = AddSlider(item, group);
            if (!control)
                control = AddSpinBox(item, group);
            if (!control)
                control = AddCheckBox(item, group);
            if (!control)
                control = AddCustomControl(item, group);
            if (!control)
                continue;
            // A control is listed with both its separator and its headline, and a new separator
            // does not end the headline. For the sequence separator A, headline H, item 4,
            // separator B, item 72, A collects the control of item 4, B that of item 72 and H
            // both. H then stays active as long as one of the two is.
            if (seperator)
                seperator->m_ControlIds.append(control->m_iControlId);
            if (headline)
                headline->m_ControlIds.append(control->m_iControlId);
        }
    }
}

// ---- Lookup ---------------------------------------------------------------------------------

CRawModuleControlBase* CRawModuleControls::FindControl(int iItemId) const
{
    // The lists are searched one after the other, controls with a value first and layout controls
    // last. The result is null if none of them has the item.
    if (CRawModuleControlBase* c = FindRawModuleControl(m_Sliders, iItemId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControl(m_SpinBoxes, iItemId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControl(m_CheckBoxes, iItemId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControl(m_CustomControls, iItemId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControl(m_Seperators, iItemId))
        return c;
    return FindRawModuleControl(m_Headlines, iItemId);
}

// Same search by control id, for resolving the ids stored in separators and headlines. An unknown
// id gives null, which ActivateRawModuleLayoutControls treats as not active.
CRawModuleControlBase* CRawModuleControls::FindControlById(int iControlId) const
{
    if (CRawModuleControlBase* c = FindRawModuleControlById(m_Sliders, iControlId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControlById(m_SpinBoxes, iControlId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControlById(m_CheckBoxes, iControlId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControlById(m_CustomControls, iControlId))
        return c;
    if (CRawModuleControlBase* c = FindRawModuleControlById(m_Seperators, iControlId))
        return c;
    return FindRawModuleControlById(m_Headlines, iControlId);
}

// Tells whether the grid should be drawn, given that it is switched on. In single-group display
// the grid's group must be the selected one; with all groups shown its box must be open. If item
// 72 has no control, FindControl returns null, the cast passes the null on and the answer is
// false.
bool CRawModuleControls::IsGridVisible() const
{
    const auto* const grid = dynamic_cast<const CRawModuleGridControl*>(FindControl(72));
    if (!grid || !grid->m_bGridEnabled)
        return false;
    if (IsRawModuleGroup(m_iSelectedGroup))
        return grid->m_iGroup == m_iSelectedGroup;
    return IsRawModuleGroup(grid->m_iGroup) && m_pGroups[grid->m_iGroup]->IsOpened();
}

// ---- Control to record ----------------------------------------------------------------------

bool CRawModuleControls::UpdateValue(SRawModuleData::EValueFloat eValue, float t)
{
    SRawModuleData* const working = Working();
    if (!working)
        return false;
    // A widget's value can differ minimally from the stored one after conversion. Without the
    // tolerance such a difference would count as an edit and trigger an update.
    if (Helper::FuzzyEqual(t, working->GetValue(eValue)))
        return false;
    // Stored values are kept within 0 to 1; the conversion to display numbers is done elsewhere
    // from iMin and iMax.
    working->SetValue(eValue, std::clamp(t, 0.0f, 1.0f));
    return true;
}

// Does not know which widget sent the signal, so it compares all sliders, spin boxes and check
// boxes with the record and writes those that differ. Custom controls are not read here. Without a
// working record nothing is written and no update is emitted.
void CRawModuleControls::OnControlUpdated()
{
    std::cout << "CRawModuleControls::OnControlUpdated" << std::endl;
    // Items already written in this pass. Suppose two sliders show the same item at 0.3 and the
    // first is moved to 0.5: the first writes 0.5, while the second still holds 0.3, differs from
    // the new record and would write 0.3 back if it were not skipped. If the second is moved
    // instead, the first equals the record, is not listed, and the second writes 0.5.
    QVarLengthArray<int, kRawModuleListRoom> handled;
    auto isHandled = [&](int iItem) { return std::find(handled.rbegin(), handled.rend(), iItem) != handled.rend(); };
    bool changed = false;
    for (CRawModuleSlider* slider : m_Sliders) {
        if (isHandled(slider->m_Desc.iItem))
            continue;
        if (UpdateValue(slider->m_Desc.eValue, slider->GetValueRel())) {
            handled.append(slider->m_Desc.iItem);
            changed = true;
        }
    }
    for (CRawModuleSpinBox* spinBox : m_SpinBoxes) {
        if (isHandled(spinBox->m_Desc.iItem))
            continue;
        if (UpdateValue(spinBox->m_Desc.eValue, spinBox->GetValueRel())) {
            handled.append(spinBox->m_Desc.iItem);
            changed = true;
        }
    }
    SRawModuleData* const working = Working();
    for (CRawModuleCheckBox* checkBox : m_CheckBoxes) {
        if (!working || isHandled(checkBox->m_Desc.iItem))
            continue;
        if (checkBox->isChecked() == working->GetFlag(checkBox->m_Desc.eValue))
            continue;
        working->SetFlag(checkBox->m_Desc.eValue, checkBox->isChecked());
        handled.append(checkBox->m_Desc.iItem);
        changed = true;
    }
    if (changed) {
        // Set before the emit so that a refresh run by the signal already sees it.
        // ApplyGroupPreset then knows that a menu change stems from an edited control and asks no
        // question.
        m_bControlChanged = true;
        emit SigUpdate(7);
    }
}

// ---- Record to controls ---------------------------------------------------------------------

void CRawModuleControls::UpdateControls(bool bUpdateControls)
{
    // A hidden panel takes over nothing from the record; in that case only m_bControlChanged is
    // cleared, and the pending visibility and opening flags wait for a later call.
    const SRawModuleData* const working = Working();
    if (isVisible() && bUpdateControls && working) {
        for (CRawModuleSlider* slider : m_Sliders)
            slider->SetValueRel(working->GetValue(slider->m_Desc.eValue), true);
        for (CRawModuleSpinBox* spinBox : m_SpinBoxes)
            spinBox->SetValueRel(working->GetValue(spinBox->m_Desc.eValue));
        for (CRawModuleCheckBox* checkBox : m_CheckBoxes)
            checkBox->SetChecked(working->GetFlag(checkBox->m_Desc.eValue), true);
        for (CRawModuleCustomControl* control : m_CustomControls)
            control->UpdateControl();
        UpdateGroupVisibility();
        // Must follow the value updates above, because it compares what the widgets now show with
        // their marks. The steps below all read IsChanged and would work on the previous state if
        // they ran earlier.
        UpdateChangedMarks();
        // Acts once after OnGroupSelected has returned to all groups. Cleared afterwards, so later
        // refreshes leave the groups as the user has opened or closed them.
        if (m_bOpenChangedGroups) {
            for (int group = 0; group < kGroupCount; ++group)
                m_pGroups[group]->setOpened(m_pGroups[group]->IsChanged());
            m_bOpenChangedGroups = false;
        }
        UpdateGroupDefaultButtons();
        UpdateGroupPresetCombos();
    }
    // Cleared last: the preset menus refreshed above may call ApplyGroupPreset, which still needs
    // to see whether a control edit caused the refresh.
    m_bControlChanged = false;
}

// Does its work only when a new selection or PrepareControls has asked for it, so ordinary value
// refreshes do not touch the visibility of the boxes.
void CRawModuleControls::UpdateGroupVisibility()
{
    if (!m_bUpdateGroupVisibility)
        return;
    const bool single = IsRawModuleGroup(m_iSelectedGroup);
    for (int group = 0; group < kGroupCount; ++group) {
        const bool active = IsActiveGroup(group);
        if (single) {
            m_pGroupSpacers[group]->setVisible(false);
            // In single-group display the selected box is shown only if it is active as well;
            // selecting an inactive group leaves the panel without a visible box. The box cannot
            // be collapsed here, since it is the whole content.
            m_pGroups[group]->setVisible(group == m_iSelectedGroup && active);
            m_pGroups[group]->setCollapsible(false);
        } else {
            m_pGroupSpacers[group]->setVisible(active);
            m_pGroups[group]->setVisible(active);
            m_pGroups[group]->setCollapsible(active);
        }
    }
    m_bUpdateGroupVisibility = false;
}

// A group counts as changed as soon as one of its sliders, spin boxes or check boxes is off its
// mark. Controls that are not active count as well, custom controls do not. The array starts all
// false, so a group whose controls have returned to their marks loses the flag.
void CRawModuleControls::UpdateChangedMarks()
{
    bool changed[kGroupCount] = {};
    auto mark = [&](int iGroup) {
        if (IsRawModuleGroup(iGroup))
            changed[iGroup] = true;
    };
    for (CRawModuleSlider* slider : m_Sliders)
        if (!slider->IsAtMarkValue())
            mark(slider->m_iGroup);
    for (CRawModuleSpinBox* spinBox : m_SpinBoxes)
        if (!spinBox->IsAtMarkValue())
            mark(spinBox->m_iGroup);
    for (CRawModuleCheckBox* checkBox : m_CheckBoxes)
        if (!checkBox->IsAtMarkState())
            mark(checkBox->m_iGroup);
    for (int group = 0; group < kGroupCount; ++group)
        m_pGroups[group]->setChanged(changed[group]);
}

void CRawModuleControls::UpdateGroupDefaultButtons()
{
    for (GUI::CPushButton* button : m_GroupDefaultButtons) {
        const int group = button->GetTag();
        if (!IsRawModuleGroup(group))
            continue;
        // Focus is given up before the button may be disabled. Qt would otherwise hand the focus
        // of a disabled widget on to the next one, and keyboard input would land in an unrelated
        // control.
        button->clearFocus();
        button->setEnabled(m_pGroups[group]->IsChanged());
    }
}

// Makes the record's current values the reset points of sliders and spin boxes, not the defaults
// from the descriptors. Spin boxes take theirs on the display scale, hence the conversion with
// iMin and iMax. Check boxes and marks are left alone.
void CRawModuleControls::SetControlDefaults()
{
    const SRawModuleData* const working = Working();
    if (!working)
        return;
    for (CRawModuleSlider* slider : m_Sliders)
        slider->SetDefaultValueRel(working->GetValue(slider->m_Desc.eValue));
    for (CRawModuleSpinBox* spinBox : m_SpinBoxes)
        spinBox->SetDefaultValue(RawModuleStoredToDisplay(spinBox->m_Desc.iMin, spinBox->m_Desc.iMax,
                                                          working->GetValue(spinBox->m_Desc.eValue)));
}

// ---- Groups ---------------------------------------------------------------------------------

bool CRawModuleControls::SetGroupData(int iGroup, SRawModuleData* pTarget, const SRawModuleData* pSource,
                                      bool bSetControlDefaults)
{
    // Copies one group's values from source to target. The record itself knows no groups, so the
    // group's controls decide which values belong to it: a value without a slider, spin box or
    // check box in the group stays as it was in the target. True means that the records differed
    // before the copy.
    std::cout << "CRawModuleControls::SetGroupData -> Group: " << iGroup << std::endl;
    if (!IsRawModuleGroup(iGroup) || !pTarget || !pSource)
        return false;
    bool result = false;
    if (!pTarget->IsEqual(*pSource)) {
        for (CRawModuleSlider* slider : m_Sliders)
            if (slider->m_iGroup == iGroup)
                pTarget->SetValue(slider->m_Desc.eValue, pSource->GetValue(slider->m_Desc.eValue));
        for (CRawModuleSpinBox* spinBox : m_SpinBoxes)
            if (spinBox->m_iGroup == iGroup)
                pTarget->SetValue(spinBox->m_Desc.eValue, pSource->GetValue(spinBox->m_Desc.eValue));
        for (CRawModuleCheckBox* checkBox : m_CheckBoxes)
            if (checkBox->m_iGroup == iGroup)
                pTarget->SetFlag(checkBox->m_Desc.eValue, pSource->GetFlag(checkBox->m_Desc.eValue));
        std::cout << "CRawModuleControls::SetGroupData -> Group: " << iGroup << " -> data have been changed"
                  << std::endl;
        result = true;
    }
    // Runs even if nothing was copied. SetControlDefaults reads the working record, so the flag
    // makes sense when pTarget is that record, as it is in the call from SetGroupDefaults.
    if (bSetControlDefaults)
        SetControlDefaults();
    return result;
}

// Takes the values from the module's default record and moves the controls' reset points along
// with them. The widgets themselves change only with the next UpdateControls.
bool CRawModuleControls::SetGroupDefaults(int iGroup)
{
    std::cout << "CRawModuleControls::SetGroupDefaults -> Group: " << iGroup << std::endl;
    if (!m_pRawModule)
        return false;
    return SetGroupData(iGroup, &m_pRawModule->m_WorkingData, &m_pRawModule->m_DefaultData, true);
}

// Compares only values that have a control in the group, and exactly, unlike the tolerant test in
// UpdateValue. Invalid input and a group without such controls count as equal, because no
// difference can be found.
bool CRawModuleControls::IsGroupDataEqual(int iGroup, const SRawModuleData* pOther) const
{
    const SRawModuleData* const working = Working();
    if (!IsRawModuleGroup(iGroup) || !working || !pOther)
        return true;
    for (CRawModuleSlider* slider : m_Sliders)
        if (slider->m_iGroup == iGroup && working->GetValue(slider->m_Desc.eValue) != pOther->GetValue(slider->m_Desc.eValue))
            return false;
    for (CRawModuleSpinBox* spinBox : m_SpinBoxes)
        if (spinBox->m_iGroup == iGroup &&
            working->GetValue(spinBox->m_Desc.eValue) != pOther->GetValue(spinBox->m_Desc.eValue))
            return false;
    for (CRawModuleCheckBox* checkBox : m_CheckBoxes)
        if (checkBox->m_iGroup == iGroup &&
            working->GetFlag(checkBox->m_Desc.eValue) != pOther->GetFlag(checkBox->m_Desc.eValue))
            return false;
    return true;
}

// Refusing the question leaves the record untouched and emits nothing. After consent the record is
// written first and the signal follows, so whoever refreshes on it reads the new values.
void CRawModuleControls::OnGroupDefaults(int iGroup)
{
    std::cout << "CRawModuleControls::OnGroupDefaults -> Group: " << iGroup << std::endl;
    if (!IsRawModuleGroup(iGroup))
        return;
    if (!GUI::SecurityQuery(this, tr("Bereich zurücksetzen"),
                            tr("Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    SetGroupDefaults(iGroup);
    emit SigUpdate(7);
}

// ---- Group preset menus ---------------------------------------------------------------------

void CRawModuleControls::CreateGroupPresetCombo(int iGroup, QBoxLayout* pLayout, QSignalMapper* pMapper)
{
    if (!IsRawModuleGroup(iGroup) || !pLayout || !pMapper)
        return;
    // The default button normally precedes the menu in the row, so the gap of 8 is inserted here.
    if (pLayout->count() > 0)
        pLayout->addSpacing(GUI::LayoutSpacing(8));
    auto* const combo = new GUI::CComboBox(this, true);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setMaxVisibleItems(34);
    // OnGroupPreset and UpdateGroupPresetCombos identify the menu's group by this tag, not by the
    // menu's position in m_GroupPresetCombos.
    combo->SetTag(iGroup);
    combo->m_bArrowKeys = false;
    FillGroupPresetCombo(iGroup, combo);
    pLayout->addWidget(combo, 0);
    m_GroupPresetCombos.append(combo);
    m_pGroups[iGroup]->addCollapsibleWidget(combo);
    pMapper->setMapping(combo, iGroup);
    // Connected after filling: inserting the entries applies nothing.
    connect(combo, &QComboBox::currentIndexChanged, pMapper, qOverload<>(&QSignalMapper::map));
}

// Each entry carries its preset as item data, since its position differs from that in the preset
// list. "Defaults" stands at 0, "User" at 1 and a separator at 2, so presets[0] appears at 3.
// Without presets the menu holds just the two fixed entries and a tooltip that says so.
void CRawModuleControls::FillGroupPresetCombo(int iGroup, QComboBox* pCombo)
{
    if (!IsRawModuleGroup(iGroup) || !pCombo)
        return;
    using G = CRawModuleGroupData;
    pCombo->addItem(QIcon(), G::GetDefaultsName(), G::PresetToVariant(G::ePRESET_DEFAULTS));
    pCombo->addItem(QIcon(), G::GetUserName(), G::PresetToVariant(G::ePRESET_USER));
    QString toolTip = tr("tooltip Raw Adjust Window No Presets Available");
    CRawModuleGroupData* const data = m_pRawModule ? m_pRawModule->m_pGroupData : nullptr;
    if (data && !data->GetPresets(iGroup).isEmpty()) {
        toolTip = tr("tooltip Raw Adjust Window List Of Section Presets");
        pCombo->insertSeparator(pCombo->count());
        const QVector<SRawModuleGroupPreset>& presets = data->GetPresets(iGroup);
        const QVector<int>& ids = data->GetPresetIds();
        // Presets and ids run in parallel, and the shorter list sets the limit so that ids[i]
        // stays in range. With 5 presets and 3 ids, three entries are inserted. A separator uses
        // up its index too, which keeps the following presets paired with their ids.
        const int count = int(std::min(presets.size(), ids.size()));
        for (int i = 0; i < count; ++i) {
            if (presets[i].bSeparator)
                pCombo->insertSeparator(pCombo->count());
            else
                pCombo->addItem(presets[i].strName, G::PresetToVariant(G::EGroupPreset(ids[i])));
        }
    }
    pCombo->setToolTip(GUI::RichToolTip(toolTip));
    // Shown, never chosen from the open list.
    GUI::SetComboItemSelectable(pCombo, FindGroupPresetIndex(pCombo, G::ePRESET_DEFAULTS), false);
    GUI::SetComboItemSelectable(pCombo, FindGroupPresetIndex(pCombo, G::ePRESET_USER), false);
}

// Maps a preset to its position in the menu by item data, or returns -1 if it is not there.
// Separators inserted by QComboBox carry no user data and are skipped, so they cannot be mistaken
// for a preset.
int CRawModuleControls::FindGroupPresetIndex(QComboBox* pCombo, CRawModuleGroupData::EGroupPreset ePreset)
{
    if (!pCombo)
        return -1;
    for (int i = 0; i < pCombo->count(); ++i) {
        const QVariant data = pCombo->itemData(i, Qt::UserRole);
        if (!data.isValid())
            continue;
        if (CRawModuleGroupData::PresetFromVariant(data) == ePreset)
            return i;
    }
    return -1;
}

// Runs for every index change of a group's menu, whether made by the user or by
// UpdateGroupPresetCombos. The mapper delivers only the group, so the menu is looked up by tag and
// its current entry read from there.
void CRawModuleControls::OnGroupPreset(int iGroup)
{
    if (!IsRawModuleGroup(iGroup))
        return;
    const auto found = std::find_if(m_GroupPresetCombos.begin(), m_GroupPresetCombos.end(),
                                    [iGroup](const GUI::CComboBox* c) { return c->GetTag() == iGroup; });
    if (found == m_GroupPresetCombos.end())
        return;
    GUI::CComboBox* const combo = *found;
    const int index = combo->currentIndex();
    const CRawModuleGroupData::EGroupPreset preset =
        CRawModuleGroupData::PresetFromVariant(combo->itemData(index, Qt::UserRole));
    std::cout << "CRawModuleControls::OnGroupPreset -> Group: " << iGroup << " Index: " << index
              << " Preset: " << int(preset) << std::endl;
    ApplyGroupPreset(iGroup, preset);
}

// Copies a preset's values for this group into the working record and requests an update. Entries
// outside the preset list and separators end here without effect, which is why switching the menu
// to "Defaults" or "User" alters nothing.
void CRawModuleControls::ApplyGroupPreset(int iGroup, CRawModuleGroupData::EGroupPreset ePreset)
{
    CRawModuleGroupData* const data = m_pRawModule ? m_pRawModule->m_pGroupData : nullptr;
    if (!IsRawModuleGroup(iGroup) || !data)
        return;
    const QVector<SRawModuleGroupPreset>& presets = data->GetPresets(iGroup);
    // "Defaults" and "User" are no positions of the list.
    if (int(ePreset) < 0 || int(ePreset) >= presets.size() || presets[int(ePreset)].bSeparator)
        return;
    // Asks only when own settings are about to be lost through a choice in the menu. If a slider
    // edit happens to hit a preset exactly, the refresh moves the menu while "User" is still
    // recorded; m_bControlChanged is then true and the question is skipped, as the values already
    // are those of the preset.
    if (m_eGroupPresets[iGroup] == CRawModuleGroupData::ePRESET_USER && !m_bControlChanged &&
        !GUI::SecurityQuery(this, tr("Bereich Eigene Einstellungen überschreiben"),
                            tr("Sollen die eigenen Einstellungen von diesem Bereich wirklich überschrieben werden?"),
                            tr("Ja"), tr("Nein"), true, true)) {
        // The record and the recorded "User" state stay as they are, while the menu already shows
        // the refused preset. The next pass of UpdateGroupPresetCombos finds no match and sets it
        // back.
        emit SigUpdate(4);
        return;
    }
    // Recorded before the update is emitted, so a refresh run by the signal already finds the new
    // state and does not take the group for own settings.
    m_eGroupPresets[iGroup] = ePreset;
    // Without new control defaults: the reset points of sliders and spin boxes stay where they
    // were before the preset.
    SetGroupData(iGroup, Working(), &presets[int(ePreset)].sData, false);
    emit SigUpdate(7);
}

// Derives each menu's entry from the values instead of remembering the choice. An unchanged group
// shows "Defaults", a changed one the first preset whose values match, and otherwise "User".
// Requires up-to-date changed marks, so it runs after UpdateChangedMarks.
void CRawModuleControls::UpdateGroupPresetCombos()
{
    CRawModuleGroupData* const data = m_pRawModule ? m_pRawModule->m_pGroupData : nullptr;
    if (!data)
        return;
    const QVector<int>& ids = data->GetPresetIds();
    // By index: a nested refresh may run while this one walks the menus.
    for (qsizetype m = 0; m < m_GroupPresetCombos.size(); ++m) {
        GUI::CComboBox* const combo = m_GroupPresetCombos[m];
        const int group = combo->GetTag();
        if (!IsRawModuleGroup(group))
            continue;
        CRawModuleGroupData::EGroupPreset state = CRawModuleGroupData::ePRESET_DEFAULTS;
        if (m_pGroups[group]->IsChanged()) {
            state = CRawModuleGroupData::ePRESET_USER;
            const QVector<SRawModuleGroupPreset>& presets = data->GetPresets(group);
            // Presets are compared only if each has an id; otherwise ids[j] could reach past the
            // end, and the group stays at "User". The inner loop ends with the first match because
            // the state is then no longer "User". If presets[0] is a separator and presets[1]
            // matches, the state becomes ids[1].
            if (presets.size() <= ids.size()) {
                for (qsizetype j = 0; j < presets.size() && state == CRawModuleGroupData::ePRESET_USER; ++j)
                    if (!presets[j].bSeparator && IsGroupDataEqual(group, &presets[j].sData))
                        state = CRawModuleGroupData::EGroupPreset(ids[j]);
            }
        }
        const int index = FindGroupPresetIndex(combo, state);
        // A state without an entry in the menu leaves both the display and the recorded state as
        // they were.
        if (index < 0 || index >= combo->count())
            continue;
        // Signals on: a matching preset is applied once more (no value
        // changes); "Defaults" and "User" apply nothing.
        if (index != combo->currentIndex())
            GUI::SetCurrentIndex(combo, index, false);
        // Recorded also when the entry stays: after a reopening the menu may
        // still show "User" while nothing is recorded, and the next preset
        // would then overwrite own settings without asking.
        m_eGroupPresets[group] = state;
    }
}

void CRawModuleControls::OnGroupSelected(int iSelectedGroup)
{
    // Back to all groups: open exactly the changed ones.
    if (!IsRawModuleGroup(iSelectedGroup))
        m_bOpenChangedGroups = true;
    // Both the flag and the selection must be set before the emit, since UpdateGroupVisibility
    // reads them in the refresh that follows. Any number that is no group means all groups.
    m_bUpdateGroupVisibility = true;
    m_iSelectedGroup = iSelectedGroup;
    emit SigUpdate(4);
}

// Opening or closing a box matters to the image only if the grid's visibility changes with it. If
// the wanted state equals what is drawn, as after collapsing a group without the grid, no redraw
// is requested. Without an image the grid counts as not drawn.
void CRawModuleControls::OnCollapseGroup()
{
    const bool drawn = m_pRawModule && m_pRawModule->m_pImage && m_pRawModule->m_pImage->IsGridDrawn();
    if (IsGridVisible() == drawn)
        return;
    std::cout << "CRawModuleControls::OnCollapseGroup -> Redraw grid." << std::endl;
    emit SigUpdate(0);
}

// ---- Picking --------------------------------------------------------------------------------

void CRawModuleControls::OnPickColor(bool bState)
{
    // True arms Escape for the duration of the pick, false releases it. The shortcut is switched
    // before the signal, so it is ready when the receivers start picking.
    m_pAbortShortcut->setEnabled(bState);
    emit SigPickColor(bState);
}

// Passes a picked colour on to the colour picker, which is connected to SigSetColor in
// AddCustomControl.
void CRawModuleControls::OnSetColor(QColor Color)
{
    emit SigSetColor(Color);
}

// The rotation counterpart of OnPickColor; both share the one Escape shortcut, and OnAbort tells
// them apart by the image's mode.
void CRawModuleControls::OnPickRotate(bool bState)
{
    m_pAbortShortcut->setEnabled(bState);
    emit SigPickRotate(bState);
}

void CRawModuleControls::OnSetRotate(int iRotate)
{
    emit SigSetRotate(iRotate);
}

void CRawModuleControls::OnAbort()
{
    // Nothing reports the aborted pick back: Escape is off until the next pick.
    m_pAbortShortcut->setEnabled(false);
    const CRawModuleImage* const image = m_pRawModule ? m_pRawModule->m_pImage : nullptr;
    if (!image)
        return;
    // The image's mode decides which pick is ended. The signals are emitted directly because the
    // shortcut is already off. In any other mode nothing is sent.
    if (image->GetMode() == CRawModuleImage::eMODE_PICK_COLOR)
        emit SigPickColor(false);
    else if (image->GetMode() == CRawModuleImage::eMODE_PICK_ROTATE)
        emit SigPickRotate(false);
}

// Forwards the flags of the grid and the rotation picker unchanged, without marking a control as
// changed.
void CRawModuleControls::OnUpdate(quint32 uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

// ---- Activation -----------------------------------------------------------------------------

bool CRawModuleControls::IsOfferedNow(const SRawModuleValueDescBase& desc) const
{
    // A control without a minimum image size is offered regardless of the series. One that has a
    // minimum needs the series' width and height, and is not offered while no series exists.
    if (desc.iMinImageSize <= 0)
        return true;
    // The first preparation runs while the main window is still being built.
    const CExposureSeries* const series = RawModuleSeries();
    if (!series)
        return false;
    return desc.IsOfferedFor(series->m_iWidth, series->m_iHeight);
}

// Returns the panel to its starting state: all groups selected and closed, no preset recorded, no
// edit pending. UpdateActiveContent has to precede EnableControls, which reads the active items it
// collects. The visibility flag is only set here; the next UpdateControls on a visible panel
// applies it.
void CRawModuleControls::PrepareControls()
{
    m_bOpenChangedGroups = false;
    m_bUpdateGroupVisibility = true;
    m_bControlChanged = false;
    m_iSelectedGroup = -1;
    UpdateActiveContent();
    for (CRawModuleCustomControl* control : m_CustomControls)
        control->ResetControl();
    EnableControls();
    for (CRawModuleGroup* box : m_pGroups)
        box->setOpened(false);
    std::fill(std::begin(m_eGroupPresets), std::end(m_eGroupPresets), CRawModuleGroupData::EGroupPreset(-1));
}

void CRawModuleControls::UpdateActiveContent()
{
    // The active items and groups are collected from scratch, so that controls offered for an
    // earlier image do not remain active when the new one is too small for them.
    ClearActiveContent();
    // A group becomes active through its first offered control. If all of its controls are turned
    // down, the group stays out and UpdateGroupVisibility hides its box. The descriptor is taken
    // by reference so that ActivateValue acts on the control's own one and not on a copy.
    auto consider = [&](CRawModuleControlBase* control, SRawModuleValueDescBase& desc) {
        if (!IsAvailableItem(desc.iItem) || !IsOfferedNow(desc))
            return;
        AddActiveItem(desc.iItem);
        AddActiveGroup(control->m_iGroup);
        desc.ActivateValue();
    };
    for (CRawModuleSlider* slider : m_Sliders)
        consider(slider, slider->m_Desc);
    for (CRawModuleSpinBox* spinBox : m_SpinBoxes)
        consider(spinBox, spinBox->m_Desc);
    for (CRawModuleCheckBox* checkBox : m_CheckBoxes)
        consider(checkBox, checkBox->m_Desc);
    for (CRawModuleCustomControl* control : m_CustomControls)
        consider(control, control->m_Desc);
    CRawModuleContentManagement();
}

// Transfers the active items to the widgets. Two controls of the same item get the same state,
// since the item number decides.
void CRawModuleControls::EnableControls()
{
    for (CRawModuleSlider* slider : m_Sliders)
        slider->m_bActive = IsActiveItem(slider->m_Desc.iItem);
    for (CRawModuleSpinBox* spinBox : m_SpinBoxes)
        spinBox->m_bActive = IsActiveItem(spinBox->m_Desc.iItem);
    for (CRawModuleCheckBox* checkBox : m_CheckBoxes)
        checkBox->m_bActive = IsActiveItem(checkBox->m_Desc.iItem);
    for (CRawModuleCustomControl* control : m_CustomControls)
        control->m_bActive = IsActiveItem(control->m_Desc.iItem);

    std::cout << "CRawModuleControls::EnableControls() -> Number of control seperators: " << m_Seperators.size()
              << std::endl;
    // Separators and headlines come after the real controls, because their state is derived from
    // the m_bActive flags set above. Evaluated earlier, they would follow the previous image's
    // state.
    ActivateRawModuleLayoutControls(*this, m_Seperators);
    std::cout << "CRawModuleControls::EnableControls() -> Number of control headlines: " << m_Headlines.size()
              << std::endl;
    ActivateRawModuleLayoutControls(*this, m_Headlines);
    for (int group = 0; group < kGroupCount; ++group)
        std::cout << "CRawModuleControls::ActivateControls-> Group: " << group
                  << " - Number of items: " << m_pGroups[group]->m_ControlIds.size() << std::endl;

    // A control that was never hidden would come back with its group box.
    auto hideInactive = [](auto& list) {
        for (auto* control : list)
            if (!control->m_bActive)
                control->setVisible(false);
    };
    // Layout controls are hidden by the same rule as the others, so a headline disappears along
    // with the last active control below it.
    hideInactive(m_Sliders);
    hideInactive(m_SpinBoxes);
    hideInactive(m_CheckBoxes);
    hideInactive(m_CustomControls);
    hideInactive(m_Seperators);
    hideInactive(m_Headlines);
}
