// The virtual-detail group (eight material categories, strength and seven
// colour-range strengths, 24 presets, a protection mask) that the chain's
// micro-structure stage reads, and the intelligent colour space (SCA) mode.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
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

struct SVirtualDetailPreset
{
    const char* text;
    uint32_t categories;  // bit k - 1 for category k
    float values[8];      // strength, grey, red, yellow, green, cyan, blue, purple
    bool separatorAfter;  // the last of its subject group
};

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

const char* const kCategories[8][2] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type01 Portrait"), "VD_mat01_Portrait"},   {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type02 Landscape"), "VD_mat02_landscape"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type03 Technic"), "VD_mat03_technic"},     {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type04 Animal"), "VD_mat04_animal"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type05 Architecture"), "VD_mat05_architecture"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type06 Flower"), "VD_mat06_flower"},       {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type07 Mountain"), "VD_mat07_mountain"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type08 Dokument"), "VD_mat08_document"},
};

// Colour sliders: title and groove tint.
const char* const kColorSliders[7][2] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Grau"), "808080"}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Rot"), "df3f3f"},  {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Gelb"), "dfdf3f"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Grün"), "3fdf3f"}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Cyan"), "3fdfdf"}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blau"), "3f3fdf"},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Violett"), "bf3fdf"},
};

// The SCA modes: engine luminance flags and the two option boxes.
struct SSCAMode
{
    const char* text;
    int flags;
    bool sca;
    bool supersampling;
};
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

HDRSlider* HalfSlider(QWidget* parent, const QString& title, int maximum, const QString& grooveStops)
{
    auto* slider = new HDRSlider(parent, title, QString(), QString(), QStringLiteral("%"), 0, maximum, 5, 1, false,
                                 grooveStops, false, 1);
    slider->setValueRelAsReported(0.5f);
    slider->setDefaultValueRel(0.5f);
    HDRPostProcessingDockWidget::setSlowKeys(slider);
    return slider;
}

QLabel* BoldTitle(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// ---- builders ----

void HDRPostProcessingDockWidget::InitializeVirtualDetailArea()
{
    m_pVirtualDetailGroupBox = addGroup(tr("Virtual Detail"), eTB_VirtualDetail, QT_TR_NOOP("tooltip VirtualDetail Area"));
    QWidget* group = m_pVirtualDetailGroupBox;
    auto* layout = static_cast<QVBoxLayout*>(group->layout());

    auto* top = new QWidget(group);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    m_pVirtualDetailResetButton = new GUI::CPushButton(top);
    m_pVirtualDetailResetButton->setIcon(QIcon::fromTheme(QStringLiteral("ResetVirtualDetail"), QIcon()));
    m_pVirtualDetailResetButton->setToolTip(DetailTip(tr("Tooltip VirtualDetail Reset")));
    m_pVirtualDetailResetButton->setEnabled(false);
    m_pVirtualDetailComboBox = new GUI::CComboBox(top);
    m_pVirtualDetailComboBox->setToolTip(DetailTip(tr("Tooltip VirtualDetail ComboBox")));
    for (int n = 0; n < c_iVirtualDetailPresets; ++n) {
        m_pVirtualDetailComboBox->addItem(tr(kPresets[n].text), n);
        if (kPresets[n].separatorAfter)
            m_pVirtualDetailComboBox->insertSeparator(m_pVirtualDetailComboBox->count());
    }
    topRow->addWidget(m_pVirtualDetailResetButton);
    topRow->addWidget(m_pVirtualDetailComboBox);
    layout->addWidget(top);
    connect(m_pVirtualDetailResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::virtualDetailResetButtonClicked);
    connect(m_pVirtualDetailComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::virtualDetailComboBoxChanged);

    auto* categories = new QWidget(group);
    auto* categoryRow = new QHBoxLayout(categories);
    categoryRow->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < 8; ++k) {
        auto* b = new GUI::CPushButton(categories);
        b->setIcon(QIcon::fromTheme(QLatin1String(kCategories[k][1]), QIcon()));
        b->setToolTip(DetailTip(tr("Tooltip VD Material Button") + QStringLiteral(" ") + tr(kCategories[k][0])));
        b->setCheckable(true);
        categoryRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::virtualDetailCatButtonClicked);
        m_apVirtualDetailCatButtons[k] = b;
    }
    layout->addWidget(categories);

    m_pVirtualDetailStrengthSlider = HalfSlider(group, tr("Stärke"), 200, QString());
    layout->addWidget(m_pVirtualDetailStrengthSlider);
    connect(m_pVirtualDetailStrengthSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::virtualDetailSliderChanged);
    m_apVirtualDetailSpacers[0] = new QLabel(group);
    layout->addWidget(m_apVirtualDetailSpacers[0]);
    m_pVirtualDetailProtectTitle = BoldTitle(group, tr("VD: Bereiche schützen"));
    layout->addWidget(m_pVirtualDetailProtectTitle);
    m_pVirtualDetailProtectComboBox = new GUI::CComboBox(group);
    m_pVirtualDetailProtectComboBox->setToolTip(DetailTip(tr("Tooltip VirtualDetailProtect Combobox")));
    fillProtectMaskComboBox(m_pVirtualDetailProtectComboBox);
    layout->addWidget(m_pVirtualDetailProtectComboBox);
    connect(m_pVirtualDetailProtectComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::virtualDetailProtectComboBoxChanged);
    m_apVirtualDetailSpacers[1] = new QLabel(group);
    layout->addWidget(m_apVirtualDetailSpacers[1]);
    m_pVirtualDetailColorTitle = BoldTitle(group, tr("VD: Farbtone maskieren"));
    layout->addWidget(m_pVirtualDetailColorTitle);
    for (int i = 0; i < 7; ++i) {
        m_apVirtualDetailColorSliders[i] =
            HalfSlider(group, tr(kColorSliders[i][0]), 100,
                       QStringLiteral("stop:0 #3f3f3f, stop:1 #") + QLatin1String(kColorSliders[i][1]));
        layout->addWidget(m_apVirtualDetailColorSliders[i]);
        connect(m_apVirtualDetailColorSliders[i], &HDRSlider::valueUpdated, this,
                &HDRPostProcessingDockWidget::virtualDetailSliderChanged);
    }
    resetVirtualDetail();
}

void HDRPostProcessingDockWidget::InitializeSCAArea()
{
    m_pSCAGroupBox = addGroup(tr("intelligenter Farbraum (SCA)"), eTB_SCA,
                              QT_TR_NOOP("tooltip intelligenter Farbraum (SCA) Groupbox"));
    auto* row = new QWidget(m_pSCAGroupBox);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_pSCAComboBox = new GUI::CComboBox(row);
    m_pSCAComboBox->setToolTip(DetailTip(tr("Tooltip SCA ComboBox")));
    for (const SSCAMode& mode : kSCAModes)
        m_pSCAComboBox->addItem(tr(mode.text));
    m_pSCAShowButton = new GUI::CPushButton(row);
    m_pSCAShowButton->setIcon(QIcon::fromTheme(QStringLiteral("StencilView"), QIcon()));
    m_pSCAShowButton->setToolTip(DetailTip(tr("tooltip SCA anzeigen an/aus")));
    m_pSCAShowButton->setCheckable(true);
    rowLayout->addWidget(m_pSCAComboBox);
    rowLayout->addWidget(m_pSCAShowButton);
    m_pSCAGroupBox->layout()->addWidget(row);
    m_pSCAComboBox->setCurrentIndex(1);
    connect(m_pSCAComboBox, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::SCAComboBoxClicked);
    connect(m_pSCAShowButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::SCAActiveButtonClicked);
    applySCAMode();
}

// ---- virtual detail ----

bool HDRPostProcessingDockWidget::isVirtualDetailActive() const
{
    return getVirtualDetailCategories() != 0;
}

uint32_t HDRPostProcessingDockWidget::getVirtualDetailCategories() const
{
    uint32_t mask = 0;
    for (int k = 0; k < 8; ++k)
        if (m_apVirtualDetailCatButtons[k] && m_apVirtualDetailCatButtons[k]->isChecked())
            mask |= 1u << k;
    return mask;
}

void HDRPostProcessingDockWidget::getVirtualDetailValues(float values[8]) const
{
    if (!m_pVirtualDetailStrengthSlider) {
        IPostProcessingDock::getVirtualDetailValues(values);
        return;
    }
    values[0] = m_pVirtualDetailStrengthSlider->valueRel();
    for (int i = 0; i < 7; ++i)
        values[1 + i] = m_apVirtualDetailColorSliders[i]->valueRel();
}

int HDRPostProcessingDockWidget::virtualDetailProtectPreset() const
{
    return protectMaskId(m_pVirtualDetailProtectComboBox);
}

void HDRPostProcessingDockWidget::updateVirtualDetailControls()
{
    const bool active = isVirtualDetailActive();
    m_pVirtualDetailResetButton->setEnabled(active);
    for (QWidget* w : {static_cast<QWidget*>(m_pVirtualDetailStrengthSlider),
                       static_cast<QWidget*>(m_pVirtualDetailProtectTitle),
                       static_cast<QWidget*>(m_pVirtualDetailProtectComboBox),
                       static_cast<QWidget*>(m_pVirtualDetailColorTitle),
                       static_cast<QWidget*>(m_apVirtualDetailSpacers[0]),
                       static_cast<QWidget*>(m_apVirtualDetailSpacers[1])})
        w->setVisible(active);
    for (HDRSlider* slider : m_apVirtualDetailColorSliders)
        slider->setVisible(active);
}

void HDRPostProcessingDockWidget::resetVirtualDetail()
{
    for (QComboBox* box : {static_cast<QComboBox*>(m_pVirtualDetailComboBox),
                           static_cast<QComboBox*>(m_pVirtualDetailProtectComboBox)}) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(0);
    }
    for (GUI::CPushButton* b : m_apVirtualDetailCatButtons)
        b->setChecked(false);
    // Set as reported: a spin box losing its focus later reports nothing.
    m_pVirtualDetailStrengthSlider->setValueRelAsReported(m_pVirtualDetailStrengthSlider->defaultValueRel());
    for (HDRSlider* slider : m_apVirtualDetailColorSliders)
        slider->setValueRelAsReported(slider->defaultValueRel());
    updateVirtualDetailControls();
}

void HDRPostProcessingDockWidget::applyVirtualDetailPreset(int preset)
{
    if (preset <= 0 || preset >= c_iVirtualDetailPresets)
        return;
    const SVirtualDetailPreset& p = kPresets[preset];
    for (int k = 0; k < 8; ++k)
        m_apVirtualDetailCatButtons[k]->setChecked((p.categories >> k) & 1u);
    m_pVirtualDetailStrengthSlider->setValueRelAsReported(p.values[0]);
    for (int i = 0; i < 7; ++i)
        m_apVirtualDetailColorSliders[i]->setValueRelAsReported(p.values[1 + i]);
}

void HDRPostProcessingDockWidget::virtualDetailComboBoxChanged(int index)
{
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    if (index > 0)
        applyVirtualDetailPreset(m_pVirtualDetailComboBox->currentData().toInt());
    updateVirtualDetailControls();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

void HDRPostProcessingDockWidget::virtualDetailCatButtonClicked()
{
    {
        const QSignalBlocker blocker(m_pVirtualDetailComboBox);
        m_pVirtualDetailComboBox->setCurrentIndex(0);
    }
    updateVirtualDetailControls();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::virtualDetailSliderChanged()
{
    virtualDetailCatButtonClicked();
}

void HDRPostProcessingDockWidget::virtualDetailProtectComboBoxChanged(int)
{
    updateVirtualDetailControls();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::virtualDetailResetButtonClicked()
{
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    resetVirtualDetail();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// ---- intelligent colour space ----

void HDRPostProcessingDockWidget::applySCAMode()
{
    const int index = m_pSCAComboBox ? m_pSCAComboBox->currentIndex() : -1;
    if (index < 0 || index >= int(std::size(kSCAModes)))
        return;
    const SSCAMode& mode = kSCAModes[index];
    MP_UI_SetLuminancePerPixelFlags(mode.flags);
    if (g_pOptionsWindow)
        g_pOptionsWindow->setSCAOptions(mode.sca, mode.supersampling);
}

bool HDRPostProcessingDockWidget::isSCADisplayActive() const
{
    return m_pSCAShowButton && m_pSCAShowButton->isChecked();
}

void HDRPostProcessingDockWidget::SCAComboBoxClicked()
{
    applySCAMode();
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QStringLiteral("0409_SCAChanged"));
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::SCAActiveButtonClicked()
{
    requestPostProcessingRun();
}
