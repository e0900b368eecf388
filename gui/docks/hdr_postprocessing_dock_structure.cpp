// The structure assistant (ten scene types, four region strengths remembered
// per type), the light effect of tone mapping and the switches under the
// operator stack: global intensity, 360-degree panorama and radius display.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct SStructureRegion
{
    const char* label;
    const char* groove;  // the slider's groove colour
    int colour;          // display colour of the region
};

struct SStructureType
{
    const char* icon;
    const char* tooltip;
    SStructureRegion regions[4];
};

const SStructureType kStructureTypes[HDRPostProcessingDockWidget::c_iStructureTypes] = {
    {"", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ keiner"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xFFFFFF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xFFFFFF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xFFFFFF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xFFFFFF}}},
    {"StrukturTyp_01_Wiese", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Landschaft"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1FDF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Nebel"), "dfdfdf", 0xDFDFDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_02_Altstadt", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Altstadt"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Holz/Steine"), "dfaf7f", 0xDFAF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Beton/Wolken"), "dfdfdf", 0xDFDFDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_03_Strand", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Strand"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand"), "dfbf7f", 0xDFBF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wasser/Himmel"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Gischt"), "dfdfdf", 0xDFDFDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_04_Blume", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Blumen"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blüten"), "df7f7f", 0xDF1F1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1FDF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_05_Wald", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wald"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "grünes Laub"), "7fdf7f", 0x1FDF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Herbstlaub"), "df9f7f", 0xDF5F1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_06_Wuste", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wüste"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand/Steine"), "dfaf7f", 0xDF8F1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1FDF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_07_Schneeberg", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schneeberge"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schnee/Wolken"), "dfdfdf", 0xDFDFDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1FDF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_08_Sharpness", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schärfe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hohe Schärfe"), "df7f7f", 0xDF1F1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "mittlere Schärfe"), "7fdf7f", 0x1FDF1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "geringe Schärfe"), "7f7fdf", 0x1F1FDF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf", 0x0F0F0F}}},
    {"StrukturTyp_09_Luminanz", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Helligkeit"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lichter"), "dfdf7f", 0xDFDF7F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Mitteltöne"), "bfbfbf", 0xBFBFBF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schatten"), "7f7fdf", 0x1F1F7F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf", 0x0F0F0F}}},
    {"StrukturTyp_10_Saturation", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Farbe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "kräftige Farbe"), "df7f7f", 0xDF1F1F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "normale Farbe"), "afaf5f", 0xDFDF7F},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gringe Farbe"), "afafaf", 0xAFAFAF},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf", 0x0F0F0F}}},
};

const char* const kLightButtons[3][2] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tageslicht"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Tageslicht")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Dämmerung"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Dämmerung")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Nacht"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Nacht")},
};

QString Tip(const char* key)
{
    return GUI::RichToolTip(HDRPostProcessingDockWidget::tr(key));
}

GUI::CPushButton* IconButton(QWidget* parent, const char* icon, const char* tip, bool checkable)
{
    auto* b = new GUI::CPushButton(parent);
    if (icon && *icon)
        b->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    b->setToolTip(Tip(tip));
    b->setCheckable(checkable);
    return b;
}

HDRSlider* PercentSlider(QWidget* parent, const QString& title, const QString& left, const QString& right,
                         int maximum, float start)
{
    auto* slider = new HDRSlider(parent, title, left, right, QStringLiteral("%"), 0, maximum, false);
    slider->setValueRelAsReported(start);
    slider->setDefaultValueRel(start);
    return slider;
}

} // namespace

// ---- builders ----

void HDRPostProcessingDockWidget::InitializeStructureDetection()
{
    m_pStructureGroupBox = addGroup(tr("Struktur-Assistent"), eTB_Structure, QT_TR_NOOP("tooltip Struktur-Assistent"));
    auto* layout = static_cast<QVBoxLayout*>(m_pStructureGroupBox->layout());
    auto* types = new QWidget(m_pStructureGroupBox);
    auto* typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    for (int t = 0; t < c_iStructureTypes; ++t) {
        m_apStructureTypButtons[t] =
            IconButton(types, kStructureTypes[t].icon, kStructureTypes[t].tooltip, true);
        typeRow->addWidget(m_apStructureTypButtons[t]);
        connect(m_apStructureTypButtons[t], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::structureTypButtonClicked);
    }
    layout->addWidget(types);

    auto* tools = new QWidget(m_pStructureGroupBox);
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    m_pStructureShowButton = IconButton(tools, "StructureShowDetection", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur anzeigen"), true);
    m_pStructureToZeroButton = IconButton(tools, "StrukturSetValue", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Zero"), false);
    m_pStructureToFullButton = IconButton(tools, "StrukturSetValue", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Full"), false);
    for (GUI::CPushButton* b : {m_pStructureShowButton, m_pStructureToZeroButton, m_pStructureToFullButton})
        toolRow->addWidget(b);
    connect(m_pStructureShowButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypButtonClicked);
    connect(m_pStructureToZeroButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToZeroButtonClicked);
    connect(m_pStructureToFullButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToFullButtonClicked);
    layout->addWidget(tools);

    for (QWidget*& line : m_apStructureSeparators) {
        line = new QWidget(m_pStructureGroupBox);
        line->setFixedHeight(2);
    }
    layout->addWidget(m_apStructureSeparators[0]);
    m_pStructureSmoothSlider = PercentSlider(m_pStructureGroupBox, tr("Glättung"), QString(), QString(), 100, 0.25f);
    setSlowKeys(m_pStructureSmoothSlider);
    layout->addWidget(m_pStructureSmoothSlider);
    connect(m_pStructureSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::structureSliderChanged);
    layout->addWidget(m_apStructureSeparators[1]);
    for (HDRSlider*& slider : m_apStructureSliders) {
        slider = PercentSlider(m_pStructureGroupBox, tr("leer"), tr("0%"), tr("100%"), 100, 1.0f);
        setSlowKeys(slider);
        layout->addWidget(slider);
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::structureSliderChanged);
    }
    m_iStructureType = 0;
    setStructureType(0);
}

void HDRPostProcessingDockWidget::InitializeMultipleTonemapping()
{
    m_pMultipleTonemappingGroupBox = addGroup(tr("Lichtwirkung"), eTB_MultipleTonemapping,
                                              QT_TR_NOOP("tooltip Lichtwirkung im Tonemapping"));
    auto* layout = static_cast<QVBoxLayout*>(m_pMultipleTonemappingGroupBox->layout());
    auto* row = new QWidget(m_pMultipleTonemappingGroupBox);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* b = new GUI::CPushButton(tr(kLightButtons[i][0]), row);
        b->setToolTip(Tip(kLightButtons[i][1]));
        b->setCheckable(true);
        b->setChecked(i == 0);
        rowLayout->addWidget(b);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked);
        m_apTonemappingMultipleButtons[i] = b;
    }
    layout->addWidget(row);
    m_pTonemappingEdgeProtectSlider =
        PercentSlider(m_pMultipleTonemappingGroupBox, tr("Detailschutz"), QString(), QString(), 100, 0.0f);
    groupSlider(m_pTonemappingEdgeProtectSlider, layout, tr("tooltip TM Detailschutz Slider"), true);
    m_pTonemappingEdgeProtectSlider->hide();
    connect(m_pTonemappingEdgeProtectSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked);
}


// ---- structure assistant ----

void HDRPostProcessingDockWidget::setStructureType(int type)
{
    for (GUI::CPushButton* b : m_apStructureTypButtons)
        b->setChecked(false);
    if (type < 0 || type >= c_iStructureTypes)
        return;
    m_iStructureType = type;
    m_apStructureTypButtons[type]->setChecked(true);
    const bool any = type > 0;
    if (!any)
        m_pStructureShowButton->setChecked(false);
    for (GUI::CPushButton* b : {m_pStructureShowButton, m_pStructureToZeroButton, m_pStructureToFullButton})
        b->setEnabled(any);
    for (QWidget* w : m_apStructureSeparators)
        w->setVisible(any);
    m_pStructureSmoothSlider->setVisible(any);
    const SStructureType& table = kStructureTypes[type];
    for (int r = 0; r < 4; ++r) {
        HDRSlider* slider = m_apStructureSliders[r];
        const SStructureRegion& region = table.regions[r];
        // Region 4 belongs only to the scene types 1 to 7.
        slider->setVisible(any && (r < 3 || type <= 7));
        slider->setTitle(tr(region.label));
        if (any)
            slider->setGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #") + QLatin1String(region.groove));
        else
            slider->innerSlider()->setStyleSheet(QString());
        m_aiStructureColors[r] = region.colour;
    }
}

int HDRPostProcessingDockWidget::getStructureType() const
{
    for (int t = c_iStructureTypes - 1; t > 0; --t)
        if (m_apStructureTypButtons[t]->isChecked())
            return t;
    return 0;
}

void HDRPostProcessingDockWidget::setStructureSliders(float smoothing, float region1, float region2, float region3,
                                                      float region4)
{
    m_pStructureSmoothSlider->setValueRelAsReported(smoothing);
    const float regions[4] = {region1, region2, region3, region4};
    for (int r = 0; r < 4; ++r)
        m_apStructureSliders[r]->setValueRelAsReported(regions[r]);
}

void HDRPostProcessingDockWidget::publishStructureSettings(int type)
{
    if (!g_pPresetsDock)
        return;
    g_pPresetsDock->setStructureDetectionOnAllPresets(
        type, m_pStructureSmoothSlider->valueRel(), m_apStructureSliders[0]->valueRel(),
        m_apStructureSliders[1]->valueRel(), m_apStructureSliders[2]->valueRel(), m_apStructureSliders[3]->valueRel(),
        m_pStructureShowButton->isChecked() ? 1 : 0, m_aiStructureColors[0], m_aiStructureColors[1],
        m_aiStructureColors[2], m_aiStructureColors[3]);
}

void HDRPostProcessingDockWidget::structureTypButtonClicked()
{
    // The selected type is remembered: a click on the checked button has
    // already unchecked it, so the check states no longer tell.
    int selected = m_iStructureType;
    for (int t = 0; t < c_iStructureTypes; ++t) {
        if (sender() != m_apStructureTypButtons[t])
            continue;
        for (int r = 0; r < 4; ++r)
            m_fStructureValues[m_iStructureType][r] = m_apStructureSliders[r]->valueRel();
        selected = t;
        for (int r = 0; r < 4; ++r)
            m_apStructureSliders[r]->setValueRelAsReported(m_fStructureValues[t][r]);
        setStructureType(t);
    }
    publishStructureSettings(selected);
    if (m_pStructureShowButton->isChecked())
        requestPostProcessingRun();
    else
        requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::structureSliderChanged()
{
    for (int r = 0; r < 4; ++r)
        m_fStructureValues[m_iStructureType][r] = m_apStructureSliders[r]->valueRel();
    publishStructureSettings(m_iStructureType);
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::setAllStructureRegions(float value)
{
    bool all = true;
    for (const HDRSlider* slider : m_apStructureSliders)
        all = all && (value > 0.0f ? slider->valueRel() >= value : slider->valueRel() == value);
    if (all)
        return;
    for (HDRSlider* slider : m_apStructureSliders)
        slider->setValueRelAsReported(value);
    publishStructureSettings(m_iStructureType);
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::structureTypToZeroButtonClicked()
{
    setAllStructureRegions(0.0f);
}

void HDRPostProcessingDockWidget::structureTypToFullButtonClicked()
{
    setAllStructureRegions(1.0f);
}

// ---- light effect ----

void HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked()
{
    const int before = MP_GetTonemappingMultipleMode();
    bool fromButton = false;
    for (GUI::CPushButton* b : m_apTonemappingMultipleButtons)
        fromButton = fromButton || sender() == b;
    if (fromButton)
        for (GUI::CPushButton* b : m_apTonemappingMultipleButtons)
            b->setChecked(sender() == b);
    int mode = 0;
    for (int i = 0; i < 3; ++i)
        if (m_apTonemappingMultipleButtons[i]->isChecked())
            mode = i;
    MP_UI_SetTonemappingMultipleMode(mode);
    if (mode != before)
        requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::setTonemappingMultipleButtons()
{
    const int mode = MP_GetTonemappingMultipleMode();
    const int checked = mode == 1 || mode == 2 ? mode : 0;
    for (int i = 0; i < 3; ++i)
        m_apTonemappingMultipleButtons[i]->setChecked(i == checked);
}

void HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked()
{
    MP_UI_SetTMEdgeProtect(m_pTonemappingEdgeProtectSlider->valueRel());
    requestPostProcessingRun();
}

// ---- stack switches ----

float HDRPostProcessingDockWidget::intensityValue() const
{
    return m_pPPIntensitySlider ? m_pPPIntensitySlider->valueRel() : 0.5f;
}

void HDRPostProcessingDockWidget::PPIntensityChanged()
{
    const bool changed =
        std::fabs(m_pPPIntensitySlider->valueRel() - m_pPPIntensitySlider->defaultValueRel()) > 0.001f;
    if (!s_bIntensityNoticeShown && changed && g_pOptionsWindow && g_pOptionsWindow->m_pAutoInfoBoxCheckBox &&
        g_pOptionsWindow->m_pAutoInfoBoxCheckBox->isChecked()) {
        s_bIntensityNoticeShown = true;
        HDRMessageBox box(this, QMessageBox::Information, tr("Preset Deckkraft verändert"),
                          tr("Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt."),
                          QString(), tr("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                          : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
    }
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::panoramaModeClicked()
{
    MP_UI_SetPanoramaMode(m_pPanoramaModeCheckBox->isChecked() ? 1 : 0);
    if (g_pMainWindow && g_pMainWindow->m_pExposureSeries)
        g_pMainWindow->m_pExposureSeries->CalcHDR(false, true);
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::radiusDisplayClicked()
{
    MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::removeFilterButtonMargins()
{
    QWidget* row = m_pFilterAllButton ? m_pFilterAllButton->parentWidget() : nullptr;
    if (QLayout* layout = row ? row->layout() : nullptr) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The importance buttons' row inside the effects list's group.
    QLayout* group = m_pPostProcessCollapsible ? m_pPostProcessCollapsible->layout() : nullptr;
    for (int i = 0; group && m_pFilterListImportanceAllButton && i < group->count(); ++i) {
        QLayout* layout = group->itemAt(i)->layout();
        if (layout && layout->indexOf(m_pFilterListImportanceAllButton) >= 0) {
            layout->setSpacing(0);
            layout->setContentsMargins(0, 0, 0, 0);
        }
    }
}
