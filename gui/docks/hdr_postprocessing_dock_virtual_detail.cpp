// The virtual-detail group (eight material categories, strength and seven
// colour-range strengths, 24 presets, a protection mask) that the chain's
// micro-structure stage reads, and the intelligent colour space (SCA) mode.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_presets_dock.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One entry of the preset list. The mask counts categories from 1, so 0x22 has bits 1 and 5 set
// and selects categories 2 and 6, landscape and flower.
struct SVirtualDetailPreset
{
    const char* text;
    uint32_t categories;  // bit k - 1 for category k
    // Relative slider positions from 0 to 1, in the order that getVirtualDetailValues() also uses.
    // The scales differ: 0.5 is 100 % on the strength slider, which ends at 200, but 50 % on a
    // colour slider, which ends at 100.
    float values[8];      // strength, grey, red, yellow, green, cyan, blue, purple
    bool separatorAfter;  // the last of its subject group
};

// The position in this table is the preset number stored with each combo box item. Entry 0 stands
// for the user's own settings: its mask and values are never applied, because
// applyVirtualDetailPreset() refuses 0. A new row also needs a larger c_iVirtualDetailPresets.
const SVirtualDetailPreset kPresets[HDRPostProcessingDockWidget::c_iVirtualDetailPresets] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Benutzer"), 0, {}, true},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Gering"), 0x02, {0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0, 0.25f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Stark"), 0x02, {0.5f, 0.4f, 0.4f, 0.5f, 0.5f, 0, 0, 0.5f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Intensiv"), 0x02, {0.5f, 0.6f, 0.75f, 0.8f, 0.75f, 0, 0, 0.75f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Berge"), 0x40, {0.6f, 0.5f, 0.5f, 0.4f, 0.35f, 0.25f, 0.25f, 0.5f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Blumen"), 0x20, {0.5f, 0.25f, 0.55f, 0.45f, 0.25f, 0, 0, 0.55f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Tropisch"), 0x22, {0.45f, 0.2f, 0.4f, 0.6f, 0.6f, 0.1f, 0.1f, 0.25f}, true},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - Gering"), 0x10, {0.5f, 0.25f, 0.25f, 0.25f, 0.1f, 0.1f, 0.1f, 0.1f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - Stark"), 0x10, {0.5f, 0.5f, 0.4f, 0.4f, 0.2f, 0.2f, 0.2f, 0.2f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - Intensiv"), 0x10, {0.5f, 0.7f, 0.6f, 0.6f, 0.3f, 0.3f, 0.3f, 0.3f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - vorwiegend Beton"), 0x10, {0.5f, 0.6f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
     false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - vorwiegend Holz"), 0x10, {0.5f, 0.2f, 0.6f, 0.6f, 0.1f, 0.1f, 0.1f, 0.1f},
     true},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Gering"), 0x01, {0.5f, 0.1f, 0.3f, 0.2f, 0, 0, 0, 0.15f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Stark"), 0x01, {0.5f, 0.15f, 0.5f, 0.4f, 0, 0, 0, 0.2f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Intensiv"), 0x01, {0.5f, 0.25f, 0.65f, 0.5f, 0, 0, 0, 0.3f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Haustiere"), 0x08, {0.5f, 0.25f, 0.5f, 0.4f, 0.35f, 0, 0, 0.1f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Wildtiere"), 0x08, {0.5f, 0.5f, 0.65f, 0.5f, 0.05f, 0.1f, 0.1f, 0.15f}, true},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Technologie - Gering"), 0x04, {0.5f, 0.3f, 0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.15f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Technologie - Stark"), 0x04, {0.5f, 0.5f, 0.2f, 0.2f, 0.2f, 0.4f, 0.4f, 0.3f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Technologie - Intensiv"), 0x04, {0.5f, 0.65f, 0.3f, 0.3f, 0.3f, 0.55f, 0.55f, 0.45f},
     true},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - Gering"), 0x80, {0.5f, 0.4f, 0.1f, 0.05f, 0.05f, 0.05f, 0.1f, 0.15f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - Stark"), 0x80, {0.5f, 0.6f, 0.25f, 0.1f, 0.1f, 0.1f, 0.2f, 0.25f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - Intensiv"), 0x80, {0.5f, 0.75f, 0.4f, 0.2f, 0.2f, 0.2f, 0.3f, 0.35f}, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - vergilbtes Papier"), 0x80, {0.5f, 0.65f, 0.15f, 0.9f, 0, 0.1f, 0.1f, 0.15f},
     false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - altes Dokument"), 0x80, {0.5f, 0.85f, 0.75f, 0.7f, 0, 0, 0, 0}, false},
};

// Category buttons in mask order: name key and theme icon.
const char* const kCategories[8][2] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type01 Portrait"), "VD_mat01_Portrait"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type02 Landscape"), "VD_mat02_landscape"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type03 Technic"), "VD_mat03_technic"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type04 Animal"), "VD_mat04_animal"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type05 Architecture"), "VD_mat05_architecture"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type06 Flower"), "VD_mat06_flower"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type07 Mountain"), "VD_mat07_mountain"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type08 Dokument"), "VD_mat08_document"},
};
// The two rows of category buttons, by category index.
const int kCategoryRows[2][4] = {{1, 5, 6, 3}, {4, 2, 0, 7}};

// Colour sliders: title, groove stops and tooltip key.
const char* const kColorSliders[7][3] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Grau"), "stop:0 #4f4f4f, stop:1.0 #afafaf",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Grey Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Rot"), "stop:0 #4f2f2f, stop:1.0 #bf7f7f",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Red Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Gelb"), "stop:0 #4f4f2f, stop:1.0 #bfbf7f",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Yellow Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Grün"), "stop:0 #2f4f2f, stop:1.0 #7fbf7f",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Green Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Cyan"), "stop:0 #2f4f4f, stop:1.0 #7fbfbf",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Cyan Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blau"), "stop:0 #2f2f4f, stop:1.0 #7f7fbf",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Blue Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Violett"), "stop:0 #4f2f4f, stop:1.0 #bf7fbf",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Purple Slider")},
};

// The SCA modes: engine luminance flags and the two option boxes.
struct SSCAMode
{
    const char* text;
    // Handed unchanged to MP_UI_SetLuminancePerPixelFlags().
    int flags;
    // This and perPixel go to the options window, not to the engine call.
    bool automatic;
    bool perPixel;
};
// Indexed directly by the combo box's current index, so the order here is the order of the list.
// InitializeSCAArea() preselects entry 1, and moving the entries would change that default.
const SSCAMode kSCAModes[4] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "inaktiv"), 0, false, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Bildmittelwert"), 0, true, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Supersampling"), 0x2221, true, true},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Supersampling Konturenschutz"), 0x22221, true, true},
};

QString DetailTip(const QString& text)
{
    return GUI::RichToolTip(text);
}

// A slider of the group at half its range, value and default, appended to
// layout with its tooltip and slow keys; connected by the caller.
HDRSlider* DetailSlider(QWidget* parent, QVBoxLayout* layout, const QString& title, int maximum,
                        const char* grooveStops, const char* tip)
{
    // The range runs from 0 to maximum, so the same relative value means different percentages:
    // 0.5 is 100 % with a maximum of 200 and 50 % with 100.
    auto* slider = new HDRSlider(parent, title, QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), 0,
                                 maximum, 10, 1, false, QLatin1String(grooveStops), false, 1);
    layout->addWidget(slider);
    slider->setToolTip(DetailTip(HDRPostProcessingDockWidget::tr(tip)));
    // Value and default are set before the caller connects valueUpdated, so building a slider
    // starts no run. resetVirtualDetail() later returns to this default.
    slider->setValueRelAsReported(0.5f);
    slider->setDefaultValueRel(0.5f);
    HDRPostProcessingDockWidget::setSlowKeys(slider);
    return slider;
}

_QLabel* DetailHeader(QWidget* parent, const QString& text)
{
    auto* label = new _QLabel(parent);
    label->setStyleSheet(QStringLiteral("font: 16px; font-weight: bold;"));
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

// A widget rather than layout spacing, so that updateVirtualDetailControls() can hide the gap
// together with the controls around it.
QLabel* DetailSpacer(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedHeight(16);
    return label;
}

} // namespace

// ---- builders ----

void HDRPostProcessingDockWidget::InitializeVirtualDetailArea()
{
    const bool large = GUI::IsLargeScreen();
    m_pVirtualDetailGroupBox = addGroup(tr("Virtual Detail"), eTB_VirtualDetail, QT_TR_NOOP("tooltip VirtualDetail Area"));
    // The cast is unchecked and relies on addGroup() giving its box a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_pVirtualDetailGroupBox->layout());

    auto* topRow = new QHBoxLayout();
    layout->addLayout(topRow);
    m_pVirtualDetailResetButton = new GUI::CPushButton(this);
    topRow->addWidget(m_pVirtualDetailResetButton);
    m_pVirtualDetailResetButton->setToolTip(DetailTip(tr("Tooltip VirtualDetail Reset")));
    m_pVirtualDetailResetButton->setIcon(QIcon::fromTheme(QStringLiteral("ResetVirtualDetail"), QIcon()));
    m_pVirtualDetailResetButton->setFixedSize(18, large ? 22 : 18);
    m_pVirtualDetailResetButton->setCheckable(false);
    m_pVirtualDetailResetButton->setFlat(true);
    connect(m_pVirtualDetailResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::virtualDetailResetButtonClicked);
    m_pVirtualDetailComboBox = new GUI::CComboBox(this);
    topRow->addWidget(m_pVirtualDetailComboBox);
    m_pVirtualDetailComboBox->setToolTip(DetailTip(tr("Tooltip VirtualDetail ComboBox")));
    // The preset number is stored as item data because separators take up indexes of their own.
    // Preset 0 is at index 0 and its separator at 1, so preset 1 sits at index 2; preset 6 is at
    // 7, the next separator at 8, and preset 7 at 9.
    for (int n = 0; n < c_iVirtualDetailPresets; ++n) {
        m_pVirtualDetailComboBox->addItem(QIcon(), tr(kPresets[n].text), n);
        if (kPresets[n].separatorAfter)
            m_pVirtualDetailComboBox->insertSeparator(m_pVirtualDetailComboBox->count());
    }
    // Set before the connection below, so it runs no slot.
    m_pVirtualDetailComboBox->setCurrentIndex(0);
    // Enough to show the 25 entries and their 5 separators without scrolling.
    m_pVirtualDetailComboBox->setMaxVisibleItems(40);
    m_pVirtualDetailComboBox->setStyleSheet(large ? QStringLiteral("font: 16px;") : QStringLiteral("font: 13px;"));
    m_pVirtualDetailComboBox->setFixedHeight(large ? 32 : 24);
    connect(m_pVirtualDetailComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::virtualDetailComboBoxChanged);

    // Pointers to the members, in mask order, so that the loop can create the buttons and store
    // them. Position k here is bit k of the category mask and row k of kCategories.
    GUI::CPushButton** categories[8] = {&m_pVirtualDetailCat1Button, &m_pVirtualDetailCat2Button,
                                        &m_pVirtualDetailCat3Button, &m_pVirtualDetailCat4Button,
                                        &m_pVirtualDetailCat5Button, &m_pVirtualDetailCat6Button,
                                        &m_pVirtualDetailCat7Button, &m_pVirtualDetailCat8Button};
    for (int k = 0; k < 8; ++k) {
        auto* b = new GUI::CPushButton(this);
        b->setToolTip(QStringLiteral("<H4><p>") + tr(kCategories[k][0]) + QStringLiteral("<br/><br/>") +
                      tr("Tooltip VD Material Button") + QStringLiteral("</p></H4><p></p>"));
        b->setIcon(QIcon::fromTheme(QLatin1String(kCategories[k][1]), QIcon()));
        b->setFixedHeight(large ? 40 : 32);
        // Checkable, and not in an exclusive group: several categories can be on together, as in
        // the preset with mask 0x22.
        b->setCheckable(true);
        b->setChecked(false);
        b->setFlat(true);
        *categories[k] = b;
    }
    // Placement is separate from creation. The first row shows indexes 1, 5, 6 and 3, that is
    // landscape, flower, mountain and animal; rearranging the rows leaves the mask bits untouched.
    for (const auto& rowCategories : kCategoryRows) {
        auto* row = new QHBoxLayout();
        layout->addLayout(row);
        for (int k : rowCategories)
            row->addWidget(*categories[k]);
    }
    // Connected to clicked, not toggled: a preset or a reset changes the buttons with
    // setChecked(), and that must not run the slot, which would set the preset list back to its
    // first entry.
    for (GUI::CPushButton** b : categories)
        connect(*b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::virtualDetailCatButtonClicked);

    // Twice the range of the colour sliders, so its middle position means 100 %.
    m_pVirtualDetailStrengthSlider = DetailSlider(this, layout, tr("Stärke"), 200, "stop:0 #0f0f0f, stop:1.0 #efefef",
                                                  QT_TR_NOOP("tooltip VirtualDetail Strength Slider"));
    connect(m_pVirtualDetailStrengthSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::virtualDetailSliderChanged);
    m_pVirtualDetailProtectSpacerLabel = DetailSpacer(this);
    layout->addWidget(m_pVirtualDetailProtectSpacerLabel);
    m_pVirtualDetailProtectLabel = DetailHeader(this, tr("VD: Bereiche schützen"));
    layout->addWidget(m_pVirtualDetailProtectLabel);
    m_pVirtualDetailProtectComboBox = new GUI::CComboBox(this);
    layout->addWidget(m_pVirtualDetailProtectComboBox);
    m_pVirtualDetailProtectComboBox->setToolTip(DetailTip(tr("Tooltip VirtualDetailProtect Combobox")));
    // Filled before the connection, so the entries added here do not start a run.
    fillProtectMaskComboBox(m_pVirtualDetailProtectComboBox);
    m_pVirtualDetailProtectComboBox->setFixedHeight(large ? 32 : 26);
    connect(m_pVirtualDetailProtectComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::virtualDetailProtectComboBoxChanged);
    m_pVirtualDetailColorSpacerLabel = DetailSpacer(this);
    layout->addWidget(m_pVirtualDetailColorSpacerLabel);
    m_pVirtualDetailColorLabel = DetailHeader(this, tr("VD: Farbtone maskieren"));
    layout->addWidget(m_pVirtualDetailColorLabel);
    // The order is grey, red, yellow, green, cyan, blue, purple. It has to agree with
    // kColorSliders and with values 1 to 7 of a preset; otherwise a preset would move the wrong
    // slider.
    HDRSlider** colours[7] = {&m_pVirtualDetailGreySlider,  &m_pVirtualDetailRedSlider,
                              &m_pVirtualDetailYellowSlider, &m_pVirtualDetailGreenSlider,
                              &m_pVirtualDetailCyanSlider,   &m_pVirtualDetailBlueSlider,
                              &m_pVirtualDetailPurpleSlider};
    for (int i = 0; i < 7; ++i) {
        *colours[i] = DetailSlider(this, layout, tr(kColorSliders[i][0]), 100, kColorSliders[i][1], kColorSliders[i][2]);
        // Connected after DetailSlider() has set the start value. All seven share one slot, which
        // does not need to know which slider moved.
        connect(*colours[i], &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::virtualDetailSliderChanged);
    }
    // Comes last because it touches every control made above. With no category checked it also
    // hides the sliders, the mask list and their headings, so the group starts folded.
    resetVirtualDetail();
}

void HDRPostProcessingDockWidget::InitializeSCAArea()
{
    const bool large = GUI::IsLargeScreen();
    m_pSCAGroupBox = addGroup(tr("intelligenter Farbraum (SCA)"), eTB_SCA,
                              QT_TR_NOOP("tooltip intelligenter Farbraum (SCA) Groupbox"));
    auto* row = new QHBoxLayout();
    // An index of -1 appends the row at the end.
    static_cast<QVBoxLayout*>(m_pSCAGroupBox->layout())->insertLayout(-1, row);
    m_pSCAComboBox = new GUI::CComboBox(this, false);
    row->addWidget(m_pSCAComboBox);
    m_pSCAComboBox->setToolTip(DetailTip(tr("Tooltip SCA ComboBox")));
    for (const SSCAMode& mode : kSCAModes)
        m_pSCAComboBox->addItem(QIcon(), tr(mode.text));
    // Read after the list is filled, so all modes show without scrolling.
    m_pSCAComboBox->setMaxVisibleItems(m_pSCAComboBox->count());
    // Chosen before the connection: building runs no slot.
    m_pSCAComboBox->setCurrentIndex(1);
    m_pSCAComboBox->setFixedHeight(large ? 32 : 24);
    connect(m_pSCAComboBox, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::SCAComboBoxClicked);
    // No signal announced the preselected mode, so it is passed on by hand here; otherwise engine
    // and options window would keep their earlier settings until the user changes the list.
    applySCAMode();

    m_pSCAActiveButton = new GUI::CPushButton(this, false);
    row->addWidget(m_pSCAActiveButton);
    m_pSCAActiveButton->setIcon(QIcon::fromTheme(QStringLiteral("StencilView"), QIcon()));
    m_pSCAActiveButton->setToolTip(DetailTip(tr("tooltip SCA anzeigen an/aus")));
    m_pSCAActiveButton->setFixedSize(22, large ? 28 : 22);
    m_pSCAActiveButton->setCheckable(true);
    m_pSCAActiveButton->setChecked(false);
    connect(m_pSCAActiveButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::SCAActiveButtonClicked);
    m_pSCAActiveButton->hide();
}

// ---- virtual detail ----

bool HDRPostProcessingDockWidget::isVirtualDetailActive() const
{
    // The categories alone decide. Slider positions or a chosen protection mask do not make the
    // group active.
    return getVirtualDetailCategories() != 0;
}

uint32_t HDRPostProcessingDockWidget::getVirtualDetailCategories() const
{
    uint32_t mask = 0;
    // Bit k stands for button k, so landscape (k = 1) and flower (k = 5) give 0x02 | 0x20 = 0x22.
    // A button that does not exist yet counts as unchecked.
    for (int k = 0; k < 8; ++k)
        if (const GUI::CPushButton* b = virtualDetailCatButtons()[k]; b && b->isChecked())
            mask |= 1u << k;
    return mask;
}

void HDRPostProcessingDockWidget::getVirtualDetailValues(float values[8]) const
{
    // Before the group is built there are no sliders to read, so the base class supplies the
    // values. The strength slider is tested on behalf of all eight.
    if (!m_pVirtualDetailStrengthSlider) {
        IPostProcessingDock::getVirtualDetailValues(values);
        return;
    }
    // Strength goes first and the seven colours follow at 1 to 7, the same layout as the values of
    // a preset. All are relative, from 0 to 1.
    values[0] = m_pVirtualDetailStrengthSlider->valueRel();
    const std::array<HDRSlider*, 7> colours = virtualDetailColorSliders();
    for (int i = 0; i < 7; ++i)
        values[1 + i] = colours[i]->valueRel();
}

int HDRPostProcessingDockWidget::virtualDetailProtectPreset() const
{
    return protectMaskId(m_pVirtualDetailProtectComboBox);
}

// Fits the group to whether any category is checked. The preset list and the category buttons are
// left out because they are what switches the group on. Every control named here must exist
// already, since none is tested for null.
void HDRPostProcessingDockWidget::updateVirtualDetailControls()
{
    const bool active = isVirtualDetailActive();
    m_pVirtualDetailResetButton->setEnabled(active);
    for (QWidget* w : {static_cast<QWidget*>(m_pVirtualDetailStrengthSlider),
                       static_cast<QWidget*>(m_pVirtualDetailProtectLabel),
                       static_cast<QWidget*>(m_pVirtualDetailProtectComboBox),
                       static_cast<QWidget*>(m_pVirtualDetailColorLabel),
                       static_cast<QWidget*>(m_pVirtualDetailProtectSpacerLabel),
                       static_cast<QWidget*>(m_pVirtualDetailColorSpacerLabel)})
        w->setVisible(active);
    for (HDRSlider* slider : virtualDetailColorSliders())
        slider->setVisible(active);
}

// Returns every control of the group to its start state without requesting a run; callers do that
// themselves. This lets resetFinishingTools() reset several tools and leave a single recalculation
// to its caller.
void HDRPostProcessingDockWidget::resetVirtualDetail()
{
    for (QComboBox* box : {static_cast<QComboBox*>(m_pVirtualDetailComboBox),
                           static_cast<QComboBox*>(m_pVirtualDetailProtectComboBox)}) {
        // Without the blocker each change of index would run the box's slot and request a run of
        // its own.
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(0);
    }
    // setChecked() emits no clicked(), so the category slot stays quiet without a blocker.
    for (GUI::CPushButton* b : virtualDetailCatButtons())
        b->setChecked(false);
    // Set as reported: a spin box losing its focus later reports nothing.
    m_pVirtualDetailStrengthSlider->setValueRelAsReported(m_pVirtualDetailStrengthSlider->defaultValueRel());
    for (HDRSlider* slider : virtualDetailColorSliders())
        slider->setValueRelAsReported(slider->defaultValueRel());
    // Has to follow the clearing of the buttons, because it reads them to decide what to hide.
    updateVirtualDetailControls();
}

// Copies a preset into the buttons and sliders. It neither updates the visibility nor requests a
// run; virtualDetailComboBoxChanged() does both afterwards. The protection mask is not part of a
// preset and keeps its selection.
void HDRPostProcessingDockWidget::applyVirtualDetailPreset(int preset)
{
    // Number 0 is the user's own setting, which must leave the controls alone; the upper bound
    // guards the table.
    if (preset <= 0 || preset >= c_iVirtualDetailPresets)
        return;
    const SVirtualDetailPreset& p = kPresets[preset];
    const std::array<GUI::CPushButton*, 8> categories = virtualDetailCatButtons();
    // Every button is written, so categories from an earlier choice are cleared. With the mask
    // 0x40 only k = 6 is checked, the mountain button.
    for (int k = 0; k < 8; ++k)
        categories[k]->setChecked((p.categories >> k) & 1u);
    // The sliders must not report these changes: their slot would take them for manual ones and
    // set the list back to its first entry.
    m_pVirtualDetailStrengthSlider->setValueRelAsReported(p.values[0]);
    const std::array<HDRSlider*, 7> colours = virtualDetailColorSliders();
    for (int i = 0; i < 7; ++i)
        colours[i]->setValueRelAsReported(p.values[1 + i]);
}

void HDRPostProcessingDockWidget::virtualDetailComboBoxChanged(int index)
{
    // Previews under way are based on the old settings, so they are stopped before anything
    // changes and started again at the end.
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    // The index is a row in the list, separators included, so the preset number comes from the
    // item data: index 9 holds preset 7. Going back to index 0 keeps the buttons and sliders where
    // the last preset put them.
    if (index > 0)
        applyVirtualDetailPreset(m_pVirtualDetailComboBox->currentData().toInt());
    // Needed even after a preset was applied, because its categories may just have switched the
    // group on and its sliders are still hidden.
    updateVirtualDetailControls();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

void HDRPostProcessingDockWidget::virtualDetailCatButtonClicked()
{
    {
        // A manual change means that the settings no longer match the chosen preset, so the list
        // returns to its first entry. The blocker keeps that from running
        // virtualDetailComboBoxChanged() and requesting a second run, and the braces end it before
        // the requests below.
        const QSignalBlocker blocker(m_pVirtualDetailComboBox);
        m_pVirtualDetailComboBox->setCurrentIndex(0);
    }
    updateVirtualDetailControls();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::virtualDetailSliderChanged()
{
    // Moving a slider is a manual change like clicking a category, with the same consequences for
    // the preset list and the run.
    virtualDetailCatButtonClicked();
}

void HDRPostProcessingDockWidget::virtualDetailProtectComboBoxChanged(int)
{
    // The preset list is left alone here, since presets hold no protection mask and the chosen one
    // still applies.
    updateVirtualDetailControls();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::virtualDetailResetButtonClicked()
{
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    // The reset sends no signals, so the single run below covers all the controls it changed.
    resetVirtualDetail();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// ---- intelligent colour space ----

void HDRPostProcessingDockWidget::applySCAMode()
{
    // A missing box and a box without a selection both give -1, and the current mode then stays as
    // it is.
    const int index = m_pSCAComboBox ? m_pSCAComboBox->currentIndex() : -1;
    if (index < 0 || index >= int(std::size(kSCAModes)))
        return;
    const SSCAMode& mode = kSCAModes[index];
    // The engine's flags are set whether or not the options window exists; only its two boxes
    // depend on it.
    MP_UI_SetLuminancePerPixelFlags(mode.flags);
    if (g_pOptionsWindow)
        g_pOptionsWindow->setLuminanceAutoFlags(mode.automatic, mode.perPixel);
}

bool HDRPostProcessingDockWidget::isSCADisplayActive() const
{
    // False before the group is built, so it may be asked at any time.
    return m_pSCAActiveButton && m_pSCAActiveButton->isChecked();
}

void HDRPostProcessingDockWidget::SCAComboBoxClicked()
{
    // Applied before the run is requested, so that the run works with the new flags.
    applySCAMode();
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QStringLiteral("0409_SCAChanged"));
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::SCAActiveButtonClicked()
{
    // The button's checked state is itself the setting, read through isSCADisplayActive(), so
    // nothing needs storing before the new run.
    requestPostProcessingRun();
}
