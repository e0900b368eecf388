// The fusion operator dock's method, scenario, fusion sums, HDR presets,
// smoothing and black/white point groups.

#include "gui/docks/hdr_operator_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

using OperatorDock::L;
using OperatorDock::M;
using OperatorDock::Step;
using OperatorDock::ThemeIcon;
using OperatorDock::Wrapped;

// Expands to three presets of one operator row that differ only in slot 4: 0.05, 0.25 and 1.0. The
// second argument fills slot 1, so PRESET_GROUP(5, 0.5f) begins with {5, {0.5, 0.5, 0, 0, 0.05}}.
#define PRESET_GROUP(row, a1)                                                                                         \
    {float(row), {0.5f, a1, 0.0f, 0.0f, 0.05f}}, {float(row), {0.5f, a1, 0.0f, 0.0f, 0.25f}},                         \
        {float(row), {0.5f, a1, 0.0f, 0.0f, 1.0f}}

// Entry 0 is the custom preset, whose row -1 means no operator, and entry 1 belongs to row 0.
// After that each row from 1 to 12 has three entries, so row r starts at 2 + 3 * (r - 1): row 5
// starts at 14. g_HDRPresetKeys must keep the same order, because one index is used for both
// tables.
const SHDRPreset g_HDRPresets[c_iHDRPresetCount] = {
    {-1.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}, {0.0f, {0.01f, 0.0f, 0.0f, 0.0f, 0.0f}},
    PRESET_GROUP(1, 0.0f),  PRESET_GROUP(2, 0.0f),  PRESET_GROUP(3, 0.0f),  PRESET_GROUP(4, 0.0f),
    PRESET_GROUP(5, 0.5f),  PRESET_GROUP(6, 0.5f),  PRESET_GROUP(7, 0.5f),  PRESET_GROUP(8, 0.5f),
    PRESET_GROUP(9, 0.0f),  PRESET_GROUP(10, 0.0f), PRESET_GROUP(11, 0.0f), PRESET_GROUP(12, 0.0f),
};
#undef PRESET_GROUP

// Rows 5 and 6 are the pyramid MCE and MSE operators; the texts name them so
// (profiles keep the indices of the table).
const char* const g_HDRPresetKeys[c_iHDRPresetCount] = {
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset custom"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Durchschintt"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPRGB scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPRGB weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPRGB sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPVAR scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPVAR weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPVAR sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackpsfrgb scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackpsfrgb weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackpsfrgb sehr weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackpsflum scharf"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackpsflum weich"),
    QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackpsflum sehr weich"),
};

namespace {

// Slot-4 values of the smoothing levels "scharf" .. "sehr weich".
const float c_afSmoothing[2][4] = {{0.05f, 0.1f, 0.4f, 1.0f}, {0.0f, 0.25f, 0.5f, 0.75f}};

// The buttons are not made exclusive, so clicking one never releases another by itself; the click
// slots keep the groups consistent. The initial state is set before the caller connects anything.
GUI::CPushButton* CheckableButton(QWidget* parent, const char* icon, const QString& tip, int width, int height,
                                  bool checked)
{
    auto* b = new GUI::CPushButton(parent, false);
    b->setIcon(ThemeIcon(icon));
    b->setToolTip(Wrapped(tip));
    b->setFixedSize(width, height);
    b->setCheckable(true);
    b->setChecked(checked);
    return b;
}

// Returns the group and hands the still empty combo box back through combo, which must not be
// null. The group owns the combo box.
QGroupBox* ComboGroup(QWidget* parent, const QString& title, const QString& tip, GUI::CComboBox** combo)
{
    auto* group = new QGroupBox(title, parent);
    // Height, top margin and combo box height grow together, so that the box still fits below the
    // title. With M() = 0 and L() = 1 they are 62, 8 and 32.
    group->setFixedHeight(50 + 4 * M() + 12 * L());
    group->setToolTip(Wrapped(tip));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4 + 4 * M() + 4 * L(), 4, 5);
    *combo = new GUI::CComboBox(group, false);
    (*combo)->setMinimumWidth(245);
    (*combo)->setFixedHeight(24 + 8 * L());
    layout->addWidget(*combo);
    return group;
}

} // namespace

// ---- construction ----

void HDROperatorDockWidget::createMethodGroup()
{
    const int s = Step();
    m_pHDRMethodGroupBox = new QGroupBox(tr("HDR Methode"), this);
    auto* layout = new QVBoxLayout(m_pHDRMethodGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pHDRMethodGroupBox->setToolTip(Wrapped(tr("tooltip HDRFusion Groupbox")));

    auto* row1 = new QHBoxLayout();
    m_pHDRMode1Button = CheckableButton(m_pHDRMethodGroupBox, "HDRMode1", tr("tooltip 32-Bit HDR"), s / 2 + 115,
                                        32 + 8 * L(), false);
    m_pHDRMode2Button = CheckableButton(m_pHDRMethodGroupBox, "HDRMode2", tr("tooltip 64-Bit ultra HDR"),
                                        s / 2 + 115, 32 + 8 * L(), true);
    row1->addWidget(m_pHDRMode1Button);
    row1->addWidget(m_pHDRMode2Button);
    layout->addLayout(row1);
    // Both mode buttons share one slot, which tells them apart by sender().
    connect(m_pHDRMode1Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);
    connect(m_pHDRMode2Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);

    auto* row2 = new QHBoxLayout();
    m_pHDRMetricLabel = new QLabel(tr("Szenario"), m_pHDRMethodGroupBox);
    m_pHDRMetricLabel->setFixedWidth(80);
    m_pHDRMetricComboBox = new GUI::CComboBox(m_pHDRMethodGroupBox, false);
    // The position in this list matters: fusionMetricComboBoxIndexChanged() passes the bare index
    // on to the scenario list of the post-processing dock, so the two lists need the same order.
    for (const char* key : {QT_TR_NOOP("Metrik: Tageslicht"), QT_TR_NOOP("Metrik: Landschaft"),
                            QT_TR_NOOP("Metrik: blaue Stunde"), QT_TR_NOOP("Metrik: Architektur"),
                            QT_TR_NOOP("Metrik: Innenraum"), QT_TR_NOOP("Metrik: Nachtaufnahme"),
                            QT_TR_NOOP("Metrik: Innen & Außen")})
        m_pHDRMetricComboBox->addItem(tr(key));
    m_pHDRMetricComboBox->setToolTip(Wrapped(tr("tooltip HDRFusion Metric Combobox")));
    m_pHDRMetricComboBox->setMaxVisibleItems(20);
    m_pHDRMetricComboBox->setFixedHeight(24 + 8 * L());
    row2->addWidget(m_pHDRMetricLabel);
    row2->addWidget(m_pHDRMetricComboBox);
    layout->addLayout(row2);
    // Connected after filling, because adding the first item already changes the current index and
    // would otherwise run the slot during construction.
    connect(m_pHDRMetricComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionMetricComboBoxIndexChanged);

    // This combo box holds the chosen fusion method, 0 for discrete and 1 for integral, although
    // it is hidden below. The two mode buttons write to it and updateHdrModeButtons() reads it
    // back.
    m_pHDRFusionComboBox = new GUI::CComboBox(m_pHDRMethodGroupBox, false);
    m_pHDRFusionComboBox->addItem(tr("Diskrete Fusion (standard)"));
    m_pHDRFusionComboBox->addItem(tr("Integrale Fusion (Ultra HDR)"));
    m_pHDRFusionComboBox->setFixedWidth(s + 245);
    m_pHDRFusionComboBox->setCurrentIndex(0);
    m_pHDRFusionComboBox->setToolTip(Wrapped(tr("tooltip HDRFusion Combobox")));
    m_pHDRFusionComboBox->setMaxVisibleItems(10);
    m_pHDRFusionComboBox->setFixedHeight(24 + 8 * L());
    layout->addWidget(m_pHDRFusionComboBox);
    connect(m_pHDRFusionComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionComboBoxIndexChanged);

    m_pContentLayout->addWidget(m_pHDRMethodGroupBox);
    // The scenario label and list come back through updateHdrModeButtons() when the integral
    // method is chosen. They still stay out of sight as long as the group box around them is
    // hidden.
    m_pHDRFusionComboBox->hide();
    m_pHDRMetricLabel->hide();
    m_pHDRMetricComboBox->hide();
    m_pHDRMethodGroupBox->hide();
}

void HDROperatorDockWidget::createFusionSumGroup()
{
    const int s = Step();
    m_pHDRFusionSumGroupBox = new QGroupBox(tr("Fusion Sums Groupbox"), this);
    m_pHDRFusionSumGroupBox->setToolTip(Wrapped(tr("tooltip Fusion Sums Groupbox")));
    auto* layout = new QVBoxLayout(m_pHDRFusionSumGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* row = new QHBoxLayout();
    const int w = s / 4 + 50, h = 36 + 6 * L();
    // The first sum and the sharpen button start checked, the other two sums unchecked.
    m_pHDRFusionSumButton1 =
        CheckableButton(m_pHDRFusionSumGroupBox, "FusionSum", tr("tooltip Fusion Sums Focus Squared"), w, h, true);
    m_pHDRFusionSumButton2 =
        CheckableButton(m_pHDRFusionSumGroupBox, "FusionSum2", tr("tooltip Fusion Sums Focus Cubed"), w, h, false);
    m_pHDRFusionSumButton3 = CheckableButton(m_pHDRFusionSumGroupBox, "FusionSum3",
                                             tr("tooltip Fusion Sums Focus Infinity"), w, h, false);
    // The icon name fits the checked start state; updateFusionSharpIcon() keeps the two in step
    // after clicks.
    m_pHDRFusionSumButtonSharpen = CheckableButton(m_pHDRFusionSumGroupBox, "FusionSharpActive",
                                                   tr("tooltip Fusion Razor Sharp"), s / 4 + 32, h, true);
    row->addWidget(m_pHDRFusionSumButton1);
    row->addWidget(m_pHDRFusionSumButton2);
    row->addWidget(m_pHDRFusionSumButton3);
    row->addSpacing(36);
    row->addWidget(m_pHDRFusionSumButtonSharpen);
    layout->addLayout(row);
    // One slot serves all four buttons and finds the clicked one through sender().
    for (GUI::CPushButton* b :
         {m_pHDRFusionSumButton1, m_pHDRFusionSumButton2, m_pHDRFusionSumButton3, m_pHDRFusionSumButtonSharpen})
        connect(b, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionSumButtonClicked);
    m_pContentLayout->addWidget(m_pHDRFusionSumGroupBox);
}

void HDROperatorDockWidget::createPresetGroup()
{
    m_pHDRPresetGroupBox =
        ComboGroup(this, tr("HDR Presets"), tr("tooltip HDRPreset Groupbox"), &m_pHDRPresetComboBox);
    // A preset is offered only while its operator is listed.
    for (int i = 0; i < c_iHDRPresetCount; ++i)
        if (int(g_HDRPresets[i].fRow) < int(m_iOperatorCount))
            m_pHDRPresetComboBox->addItem(tr(g_HDRPresetKeys[i]));
    // The combo index is used directly as an index into g_HDRPresets. That holds because the rows
    // in the table never decrease, so the filter above can drop entries only from the end.
    // m_iOperatorCount must therefore be known before this method runs.
    m_pHDRPresetComboBox->setMaxVisibleItems(41);
    // Index 2 is the first preset of row 1, the same one resetHDRPreset() selects. It is set
    // before the connect, so building the dock does not apply the preset to the sliders.
    m_pHDRPresetComboBox->setCurrentIndex(2);
    connect(m_pHDRPresetComboBox, &QComboBox::currentIndexChanged, this, &HDROperatorDockWidget::comboBoxIndexChanged);
    m_pContentLayout->addWidget(m_pHDRPresetGroupBox);
}

void HDROperatorDockWidget::createSmoothingGroup()
{
    // Title and entries are left empty here, since both depend on the selected operator;
    // updateSmoothingGroup() supplies them.
    m_pSmoothingGroupBox = ComboGroup(this, QString(), tr("tooltip HDRSmoothing Groupbox"), &m_pSmoothingComboBox);
    connect(m_pSmoothingComboBox, &QComboBox::currentIndexChanged, this, &HDROperatorDockWidget::smoothingSelected);
    m_pContentLayout->addWidget(m_pSmoothingGroupBox);
}

void HDROperatorDockWidget::createBWGroup()
{
    m_pBWGroupBox = new QGroupBox(tr("Schwarz-Weißpunkt Methode"), this);
    m_pBWGroupBox->setToolTip(Wrapped(tr("Tooltip HDR BW Groupbox")));
    auto* layout = new QVBoxLayout(m_pBWGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pBWCheckBox = new QCheckBox(tr("gewogener Schwarz-Weißpunkt"), m_pBWGroupBox);
    m_pBWCheckBox->setToolTip(Wrapped(tr("Tooltip HDR BW Checkbox")));
    m_pBWCheckBox->setChecked(true);
    layout->addWidget(m_pBWCheckBox);
    // clicked reacts to the user only, so setBWChecked() can change the box without running
    // bwCheckBoxChanged().
    connect(m_pBWCheckBox, &QCheckBox::clicked, this, &HDROperatorDockWidget::bwCheckBoxChanged);
    m_pContentLayout->addWidget(m_pBWGroupBox);
}

// ---- method and scenario ----

void HDROperatorDockWidget::hdrFusionButtonClicked()
{
    // Setting the index runs fusionComboBoxIndexChanged(), and so a new fusion, only if the index
    // really changes. A click on the mode already active is reported but starts no fusion from
    // here.
    if (sender() == m_pHDRMode1Button) {
        m_pHDRFusionComboBox->setCurrentIndex(0);
        reportUsage("0315_HDRFusionSelected");
    }
    if (sender() == m_pHDRMode2Button) {
        m_pHDRFusionComboBox->setCurrentIndex(1);
        reportUsage("0316_ultraHDRFusionSelected");
    }
    // Needed even when the index stayed the same: the click has already flipped the checkable
    // button, so clicking the active mode would leave it unchecked without this call.
    updateHdrModeButtons();
}

// Brings the buttons and scenario controls of this dock and of the post-processing dock in line
// with the fusion combo box. Data flows one way, from the combo box to the buttons.
void HDROperatorDockWidget::updateHdrModeButtons()
{
    const bool integral = m_pHDRFusionComboBox->currentIndex() != 0;
    m_pHDRMode1Button->setChecked(!integral);
    m_pHDRMode2Button->setChecked(integral);
    m_pHDRMetricLabel->setVisible(integral);
    m_pHDRMetricComboBox->setVisible(integral);
    HDRPostProcessingDockWidget* post = g_pPostProcessingDock;
    // The other dock may not exist, in which case only this dock is updated. Its widgets are also
    // checked one by one before use.
    if (!post)
        return;
    if (post->m_pHDRFusionButton1)
        post->m_pHDRFusionButton1->setChecked(!integral);
    if (post->m_pHDRFusionButton2)
        post->m_pHDRFusionButton2->setChecked(integral);
    // The casts give the list one common element type, which the loop needs because the three
    // pointers are not declared alike.
    for (QWidget* w : {static_cast<QWidget*>(post->m_pHDRFusionMetricLabel),
                       static_cast<QWidget*>(post->m_pHDRFusionMetricComboBox),
                       static_cast<QWidget*>(post->m_pHDRFusionMetricBrowserButton)})
        if (w)
            w->setVisible(integral);
}

// Runs for changes made by code as well as by the user, so hdrFusionButtonClicked() relies on it
// to trigger the new result.
void HDROperatorDockWidget::fusionComboBoxIndexChanged(int index)
{
    if (MP_GetDebugOutput())
        std::cout << "fusionComboBoxIndexChanged: " << index << std::endl;
    emitForced();
}

void HDROperatorDockWidget::fusionMetricComboBoxIndexChanged(int index)
{
    if (MP_GetDebugOutput())
        std::cout << "fusionMetricComboBoxIndexChanged: " << index << std::endl;
    reportUsage("0318_HDRSzenarioComboBox");
    // Keeps the scenario list of the post-processing dock on the same entry, before the change is
    // sent out.
    if (g_pPostProcessingDock)
        GUI::SetCurrentIndex(g_pPostProcessingDock->m_pHDRFusionMetricComboBox, index, true);
    emitForced();
}

// ---- fusion sums ----

void HDROperatorDockWidget::hdrFusionSumButtonClicked()
{
    // Clicking a sum that was off switches the other two off. Clicking the active one again
    // releases it and leaves none checked: with sum 1 active, a click on sum 2 leaves only 2, and
    // a second click on 2 leaves no sum at all.
    GUI::CPushButton* const sums[3] = {m_pHDRFusionSumButton1, m_pHDRFusionSumButton2, m_pHDRFusionSumButton3};
    static const char* const events[3] = {"0319_FusionSum1Clicked", "0320_FusionSum2Clicked",
                                          "0321_FusionSum3Clicked"};
    for (int i = 0; i < 3; ++i) {
        if (sender() != sums[i])
            continue;
        reportUsage(events[i]);
        if (sums[i]->isChecked())
            for (int j = 0; j < 3; ++j)
                if (j != i)
                    sums[j]->setChecked(false);
    }
    // Sharpening is independent of the sums, so no other button is changed here, only the icon.
    if (sender() == m_pHDRFusionSumButtonSharpen) {
        reportUsage("0323_FusionSharpenClicked");
        updateFusionSharpIcon();
    }
    // All four buttons end here, including a click that just releases a sum.
    emitForced();
}

void HDROperatorDockWidget::updateFusionSharpIcon()
{
    m_pHDRFusionSumButtonSharpen->setIcon(
        ThemeIcon(m_pHDRFusionSumButtonSharpen->isChecked() ? "FusionSharpActive" : "FusionSharp"));
}

// ---- presets and smoothing ----

void HDROperatorDockWidget::comboBoxIndexChanged(int index)
{
    // A combo box without a selection reports -1, which must not reach the table.
    if (index < 0 || index >= c_iHDRPresetCount)
        return;
    const SHDRPreset& preset = g_HDRPresets[index];
    const int row = int(preset.fRow);
    // The custom preset has row -1 and leaves sliders and operator alone. smoothingSelected()
    // depends on this: it switches to preset 0 right after setting a slider, and that value has to
    // survive.
    if (row < 0)
        return;
    // The sliders of the target row are set before the row is selected, so whatever reacts to the
    // selection already finds the new values. Slots for which the operator has no slider are
    // skipped.
    for (int slot = 0; slot < 5; ++slot)
        if (HDRSlider* slider = parameterSlider(row, slot))
            slider->setValueRel(preset.afValues[slot]);
    // A change of row runs operatorSelected, which reports the change; a
    // preset of the current row is reported here, so either way once.
    const bool rowChanges = row != m_pOperatorListWidget->currentRow();
    m_pOperatorListWidget->setCurrentRow(row);
    // Must follow the row change, since it reads the current row and that row's slot 4 to fill the
    // smoothing list.
    updateSmoothingGroup();
    if (!rowChanges)
        emitUpdated();
}

// True if another operator than the preset's is selected or one of its sliders has moved. For the
// custom preset the row is -1 and no slider is compared, so the result is true as soon as an
// operator is selected.
bool HDROperatorDockWidget::isPresetModified() const
{
    const int index = m_pHDRPresetComboBox->currentIndex();
    const int row = index >= 0 && index < c_iHDRPresetCount ? int(g_HDRPresets[index].fRow) : -1;
    bool modified = false;
    // Slider values are compared exactly, without the tolerance updateSmoothingGroup() allows.
    for (int slot = 0; row >= 0 && slot < 5; ++slot)
        if (const HDRSlider* slider = parameterSlider(row, slot))
            modified = modified || slider->valueRel() != g_HDRPresets[index].afValues[slot];
    return row != m_pOperatorListWidget->currentRow() || modified;
}

void HDROperatorDockWidget::resetHDRPreset()
{
    GUI::SetCurrentIndex(m_pHDRPresetComboBox, 2, false);
}

void HDROperatorDockWidget::updateSmoothingGroup()
{
    const QListWidgetItem* item = m_pOperatorListWidget->currentItem();
    // With no operator selected, the title and list stay as they were.
    if (!item)
        return;
    const int row = m_pOperatorListWidget->currentRow();
    m_pSmoothingGroupBox->setTitle(item->text() + QLatin1Char(' ') + tr("Focus Glättung"));
    // Clearing, filling and selecting all change the current index. Unblocked, that could run
    // smoothingSelected(), which would switch the preset to custom and report a change the user
    // never made.
    const bool blocked = m_pSmoothingComboBox->blockSignals(true);
    m_pSmoothingComboBox->clear();
    // The first item added to an empty combo box becomes current, so this entry stays selected if
    // no level matches below. Its -1 is only a marker, as smoothingSelected() ignores index 0.
    m_pSmoothingComboBox->addItem(tr("individuell"), -1.0f);
    // Row 0 offers no levels, so its list holds just the one entry and is disabled.
    m_pSmoothingComboBox->setEnabled(row != 0);
    if (row != 0) {
        // Rows 1 to 12 use the first set of levels, rows from 13 on the second, evenly spaced one.
        const float* levels = c_afSmoothing[row >= 13 ? 1 : 0];
        const char* const texts[4] = {QT_TR_NOOP("scharf"), QT_TR_NOOP("normal"), QT_TR_NOOP("weich"),
                                      QT_TR_NOOP("sehr weich")};
        // Each level travels as item data, so smoothingSelected() can read the value without
        // knowing which set was used.
        for (int i = 0; i < 4; ++i)
            m_pSmoothingComboBox->addItem(tr(texts[i]), levels[i]);
        if (const HDRSlider* slider = parameterSlider(row, 4)) {
            const float v = slider->valueRel();
            for (int i = 0; i < 4; ++i) {
                // Levels lie at least 0.05 apart, so no more than one can match within 0.01. In
                // row 1 a value of 0.4 selects index 3, "weich"; the preset value 0.25 is 0.15
                // from its nearest levels and stays at "individuell".
                if (std::fabs(v - levels[i]) < 0.01f) {
                    m_pSmoothingComboBox->setCurrentIndex(i + 1);
                    break;
                }
            }
        }
    }
    // Puts back the earlier state instead of plain false, so a caller that had blocked the signals
    // itself keeps them blocked.
    m_pSmoothingComboBox->blockSignals(blocked);
}

void HDROperatorDockWidget::smoothingSelected(int index)
{
    // Index 0 is the "individuell" entry and carries no usable level; -1 means nothing is
    // selected.
    if (index <= 0)
        return;
    HDRSlider* slider = parameterSlider(m_pOperatorListWidget->currentRow(), 4);
    if (!slider)
        return;
    slider->setValueRel(m_pSmoothingComboBox->itemData(index).toFloat());
    // A hand-picked smoothing no longer belongs to a named preset, so the list goes to custom.
    // comboBoxIndexChanged() returns early for that entry without reporting, which is why
    // emitUpdated() is called here.
    GUI::SetCurrentIndex(m_pHDRPresetComboBox, 0, true);
    emitUpdated();
}

// ---- black/white point ----

void HDROperatorDockWidget::setBWChecked(bool checked)
{
    m_pBWCheckBox->setChecked(checked);
    // setChecked() does not emit clicked, so the settings have to be published explicitly. This
    // happens even if the box already had the requested state.
    publishFusionSettings();
}

// Switches the weighted black/white point on, whatever its state was; it neither tests nor toggles
// the box.
void HDROperatorDockWidget::checkBWCheckBox()
{
    setBWChecked(true);
}
