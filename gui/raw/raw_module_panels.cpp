/*
 * Builds three strips of the RAW dialog, all of the same fixed width: the protection settings, the
 * row of group buttons and the bar with the Apply and Close buttons. In the protection strip a
 * control's handler writes its value into m_Data and emits SigUpdate(7), while UpdateControls runs
 * the other way and sets the controls from m_Data. The selector turns a press into
 * SigGroupSelected, and its other methods refresh which buttons are checked, visible or framed.
 * The lower bar hands its clicks straight to the module.
 */
#include "gui/raw/raw_module_panels.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/helper_math.h"
#include "foundation/raw_module_statics.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_exposures.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <iostream>
#include <iterator>

// ---- Protect area ---------------------------------------------------------------------------

CRawModuleProtectAera::CRawModuleProtectAera(CRawModule* pRawModule)
    : HDRCollapsible(pRawModule)
    , m_pRawModule(pRawModule)
{
    m_Data = SData();
    const int extra = RawModuleScreenExtra(MP_GetScreenWidth(), MP_GetScreenHeight());
    // The selector and the lower bar below use the same sum; change one and the strips no longer
    // have equal widths.
    setFixedWidth(extra + 370);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QGroupBox { padding-top: 0px; }"));
    setTitle(tr("Bildbereiche schützen"));

    auto* const content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* const column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    addWidget(content, true, true);
    column->setSpacing(GUI::ScaleToScreen(26, 1.0f) / 4);

    const int side = GUI::ScaleToScreen(26, 1.0f);
    auto* const firstRow = new QHBoxLayout();
    firstRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(firstRow);

    m_pResetButton = new GUI::CPushButton(this);
    m_pResetButton->setFixedSize(side, side);
    m_pResetButton->setIcon(GUI::ThemeIcon(QStringLiteral("RAWToDefault")));
    m_pResetButton->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Protect Effect Reset Settings")));
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModuleProtectAera::OnResetToDefaults);
    firstRow->addWidget(m_pResetButton);

    m_pEffectComboBox = new GUI::CComboBox(this, true);
    m_pEffectComboBox->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Protect Effect")));
    m_pEffectComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pEffectComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without the post-processing dock the list stays empty and the type 0.
    if (g_pMainWindow && g_pMainWindow->m_pPostProcessingDockWidget) {
        HDRPostProcessingDockWidget::fillProtectMaskComboBox(m_pEffectComboBox);
        // Connected after filling: the filling reports nothing.
        connect(m_pEffectComboBox, &QComboBox::currentIndexChanged, this, &CRawModuleProtectAera::OnEffectSelected);
    }
    firstRow->addWidget(m_pEffectComboBox);

    m_pShowButton = new GUI::CPushButton(this);
    m_pShowButton->setFixedSize(side, side);
    m_pShowButton->setIcon(GUI::ThemeIcon(QStringLiteral("RawAreaProtectView")));
    m_pShowButton->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Protect Effect Show")));
    m_pShowButton->setCheckable(true);
    m_pShowButton->setChecked(false);
    // toggled also fires when code changes the state, unlike clicked, so UpdateControls has to set
    // this button without signals or a refresh could report a change.
    connect(m_pShowButton, &QPushButton::toggled, this, &CRawModuleProtectAera::OnShowChanged);
    firstRow->addWidget(m_pShowButton);

    auto* const secondRow = new QHBoxLayout();
    secondRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(secondRow);
    m_pSoftenSlider = new GUI::CSlider(this, tr("Soften"), tr("-"), tr("+"));
    m_pSoftenSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pSoftenSlider->SetGrooveGradient(QStringLiteral(
        "stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #4f4f4f, stop:0.18 #afafaf, stop:0.26 #5f5f5f, "
        "stop:0.35 #9f9f9f, stop:0.45 #6f6f6f, stop:0.56 #8f8f8f, stop:0.68 #777777, stop:0.82 #878787, "
        "stop:1 #7f7f7f"));
    m_pSoftenSlider->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Protect Effect Soften")));
    m_pSoftenSlider->SetDefaultValueRel(kDefaultSoften);
    connect(m_pSoftenSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleProtectAera::OnSoften);
    secondRow->addWidget(m_pSoftenSlider);

    // UpdateControls reads all four control pointers, so it can only run once everything above has
    // been created. A SigUpdate it sets off here reaches nobody outside, as no one can have
    // connected to an object still under construction.
    m_Data = SData();
    // The reset button starts disabled, the slider on the default.
    UpdateControls();
}

// bShow counts as well, so switching on the view alone is enough to enable the reset button at the
// next UpdateControls.
bool CRawModuleProtectAera::IsAtDefaults() const
{
    // The softness exactly: the slider's position 5 gives 0.05f.
    return m_Data.iType == 0 && !m_Data.bShow && m_Data.fSoften == kDefaultSoften;
}

void CRawModuleProtectAera::OnEffectSelected(int iIdx)
{
    // The combo box reports -1 when it loses its selection. Without this test itemData would
    // return an empty value, toInt would give 0 and the stored type would be lost.
    if (iIdx < 0 || iIdx >= m_pEffectComboBox->count())
        return;
    m_Data.iType = m_pEffectComboBox->itemData(iIdx, Qt::UserRole).toInt();
    std::cout << "CRawModuleProtectAera::OnEffectSelected() - Idx: " << iIdx << " / Type: " << m_Data.iType
              << std::endl;
    // The handlers store and report but leave the other controls alone: enabling the show button,
    // the slider and the reset button waits for the next UpdateControls.
    emit SigUpdate(7);
}

void CRawModuleProtectAera::OnShowChanged(bool bState)
{
    std::cout << "CRawModuleProtectAera::OnShowChanged(): " << (bState ? 1 : 0) << std::endl;
    m_Data.bShow = bState;
    emit SigUpdate(7);
}

void CRawModuleProtectAera::OnSoften()
{
    const float t = m_pSoftenSlider->GetValueRel();
    std::cout << "CRawModuleProtectAera::OnSoften(): " << t << std::endl;
    m_Data.fSoften = t;
    emit SigUpdate(7);
}

void CRawModuleProtectAera::OnResetToDefaults()
{
    if (!GUI::SecurityQuery(this, tr("Bereichsschutz: Einstellungen zurücksetzen"),
                            tr("Bereichsschutz: Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    // Only the data is reset; the controls still show the old settings until UpdateControls runs.
    // If the user declines, nothing is written or emitted.
    m_Data = SData();
    emit SigUpdate(7);
}

void CRawModuleProtectAera::UpdateControls()
{
    // Type 0 means no protection. The show button and the slider are then disabled, but bShow and
    // fSoften keep their values for the next type chosen.
    const bool protecting = m_Data.iType != 0;
    m_pShowButton->setEnabled(protecting);
    m_pSoftenSlider->setEnabled(protecting);
    const int index = FindComboBoxIndexByData(m_pEffectComboBox, m_Data.iType);
    // A changed index comes back through OnEffectSelected, which stores the same type again and
    // emits SigUpdate(7). Should that lead to another UpdateControls, the index already matches
    // and the round ends there.
    if (index >= 0) {
        // Signals on: a changed entry reports itself as a choice would.
        if (index != m_pEffectComboBox->currentIndex())
            GUI::SetCurrentIndex(m_pEffectComboBox, index, false);
    } else if (m_pEffectComboBox->currentIndex() >= 0) {
        // A kind the list does not carry (a project from a longer list): the
        // value stays and goes into the record, but no entry may claim
        // another kind.
        const bool blocked = m_pEffectComboBox->blockSignals(true);
        m_pEffectComboBox->setCurrentIndex(-1);
        m_pEffectComboBox->blockSignals(blocked);
    }
    GUI::SetChecked(m_pShowButton, m_Data.bShow, true);
    m_pSoftenSlider->SetValueRel(m_Data.fSoften, true);
    // Judged from m_Data rather than from the controls, so a type the list does not carry still
    // counts as a change and can be reset.
    m_pResetButton->setEnabled(!IsAtDefaults());
}

// ---- Selector -------------------------------------------------------------------------------

namespace {

struct SRawSelectorEntry
{
    const char* pIcon;
    // -1 stands for all groups. The number in the icon name is not the group:
    // Raw_Cat11_Colorfilter belongs to group 5 and Raw_Cat06_Color to group 6.
    int iGroup;
};

// Position order of the selector's buttons.
constexpr SRawSelectorEntry kRawSelectorEntries[] = {
    {"Raw_Cat00_All", -1},          {"Raw_Cat01_WhiteBalance", 0}, {"Raw_Cat02_DeNoise", 1},
    {"Raw_Cat03_ColorBalance", 2},  {"Raw_Cat04_Luminance", 3},    {"Raw_Cat05_Detail", 4},
    {"Raw_Cat11_Colorfilter", 5},   {"Raw_Cat06_Color", 6},        {"Raw_Cat07_Palette", 7},
    {"Raw_Cat08_Verzeichnung", 8},  {"Raw_Cat10_FX", 9},           {"Raw_Cat12_AI", 10},
    {"Raw_Cat09_General", 11},
};

} // namespace

CRawModuleSelector::CRawModuleSelector(CRawModule* pRawModule)
    : GUI::CGlobalSectionFrame(pRawModule)
{
    const int extra = RawModuleScreenExtra(MP_GetScreenWidth(), MP_GetScreenHeight());
    setFixedWidth(extra + 370);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* const row = new QHBoxLayout(this);
    row->setSpacing(6);
    row->addSpacing(2);

    auto* const buttons = new QButtonGroup(this);
    buttons->setExclusive(true);
    // idPressed fires on the press itself, before the release, and not when code calls setChecked;
    // SelectAll therefore emits its signal itself.
    connect(buttons, &QButtonGroup::idPressed, this, &CRawModuleSelector::OnSelection);

    const int side = GUI::ScaleToScreen(22, 1.0f);
    const QColor frame = QColor::fromRgb(QRgb(MP_GetBlendedAccentColor()));
    for (int position = 0; position < int(std::size(kRawSelectorEntries)); ++position) {
        const SRawSelectorEntry& entry = kRawSelectorEntries[position];
        const int group = entry.iGroup;
        // A group that is not available gets no button at all, while EnableSelectors merely hides
        // buttons and can show them again. position still counts skipped entries, so it indexes
        // the table and not m_GroupButtons.
        if (group != -1 && !IsAvailableGroup(group))
            continue;
        const QString toolTip = group == -1
                                    ? tr("tooltip Raw Adjust Window Category Selector All")
                                    : tr("tooltip Raw Adjust Window Category Selector %1")
                                          .arg(CRawModuleGroupData::GetGroupName(group), 0, QLatin1Char(' '));
        auto* const button = new CRawModuleGroupButton();
        button->setFixedSize(side, side);
        button->setIcon(GUI::ThemeIcon(QLatin1String(entry.pIcon)));
        button->setCheckable(true);
        button->SetFrameColor(frame);
        button->setToolTip(GUI::RichToolTip(toolTip));
        button->m_iGroup = group;
        m_GroupButtons.append(button);
        // -1 makes the button group assign an automatic negative id.
        buttons->addButton(button, group);
        // The button of group 0, at position 1, takes the spare width and sits at its right end:
        // the button for all groups stays at the left edge and the others close up at the right.
        row->addWidget(button, position == 1 ? 1 : 0, position == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    row->addSpacing(2);
}

CRawModuleSelector::~CRawModuleSelector() = default;

void CRawModuleSelector::OnSelection(int iGroup)
{
    // A press on the button for all groups arrives with the automatic id, -2 or lower, whereas
    // SelectAll emits -1, so receivers see different negative numbers for the same choice.
    emit SigGroupSelected(iGroup);
}

void CRawModuleSelector::EnableSelectors()
{
    for (CRawModuleGroupButton* button : m_GroupButtons) {
        if (button->m_iGroup == -1 || IsActiveGroup(button->m_iGroup)) {
            button->setVisible(true);
            continue;
        }
        std::cout << "CRawModuleSelector::EnableSelectors() -> Disable selector: " << button->m_iGroup << std::endl;
        button->setVisible(false);
    }
}

void CRawModuleSelector::SelectAll()
{
    for (CRawModuleGroupButton* button : m_GroupButtons) {
        if (button->m_iGroup != -1)
            continue;
        button->setChecked(true);
        emit SigGroupSelected(-1);
        break;
    }
    EnableSelectors();
}

void CRawModuleSelector::UpdateFrames()
{
    const CRawModuleControls* const controls = g_pRawModule ? g_pRawModule->m_pControls : nullptr;
    for (CRawModuleGroupButton* button : m_GroupButtons) {
        const int group = button->m_iGroup;
        // The tests run left to right: the range check drops the -1 button and guards the index,
        // and the null check guards IsChanged. Without a module or its controls every frame is
        // switched off.
        const bool changed = controls && group >= 0 && group < CRawModuleControls::kGroupCount &&
                             controls->m_pGroups[group] && controls->m_pGroups[group]->IsChanged();
        button->ShowFrame(changed);
    }
}

// ---- Lower bar ------------------------------------------------------------------------------

CRawModuleLowerControls::CRawModuleLowerControls(CRawModule* pRawModule)
    : GUI::CGlobalSectionFrame(pRawModule)
    , m_pRawModule(pRawModule)
{
    const int extra = RawModuleScreenExtra(MP_GetScreenWidth(), MP_GetScreenHeight());
    setFixedWidth(extra + 370);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* const row = new QHBoxLayout(this);
    const QSize buttonSize(int(float(GUI::ScaleToScreen(76, 1.0f)) * 2.5f), GUI::ScaleToScreen(34, 1.0f));

    m_pApplyButton = new GUI::CPushButton(tr("Anwenden"), this);
    m_pApplyButton->setFixedSize(buttonSize);
    m_pApplyButton->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Anwenden")));
    row->addWidget(m_pApplyButton, 1, Qt::AlignLeft);

    m_pCloseButton = new GUI::CPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(buttonSize);
    m_pCloseButton->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window Schließen")));
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight);

    // Without a module the buttons are still built but do nothing when clicked. With the module as
    // receiver, Qt drops the connections when it is destroyed.
    if (m_pRawModule) {
        connect(m_pApplyButton, &QPushButton::clicked, m_pRawModule, &CRawModule::OnFinish);
        connect(m_pCloseButton, &QPushButton::clicked, m_pRawModule, &CRawModule::OnClose);
    }
}

void CRawModuleLowerControls::showEvent(QShowEvent* event)
{
    // Applied at each show, not once in the constructor, and before the base class handles the
    // event.
    m_pApplyButton->ApplyMainWindowStyle();
    GUI::CGlobalSectionFrame::showEvent(event);
}
