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
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The label is kept untranslated and goes through tr() when setStructureType shows it. The groove
// holds bare hex digits, as the '#' is added there. In type 1 the region "organisch" has the pale
// groove 7fdf7f and the stronger colour 0x1FDF1F, which is the one sent to the presets.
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

// The place in the table is the type number: it also indexes m_pStructureTypButtons and
// m_fStructureValues and is published to the presets. Moving an entry would give a number another
// meaning, and setStructureType decides by number whether region 4 is shown. The first argument of
// QT_TRANSLATE_NOOP must stay the class name, since tr() looks the texts up under it.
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

// The row is the mode number handed to MP_UI_SetTonemappingMultipleMode; column 0 is the button
// text, column 1 the tooltip key.
const char* const kLightButtons[3][2] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tageslicht"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Tageslicht")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Dämmerung"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Dämmerung")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Nacht"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Nacht")},
};

// The key must be the untranslated source text, marked where it is written with QT_TR_NOOP or
// QT_TRANSLATE_NOOP. Text that is already translated would be looked up again as a key.
QString Tip(const char* key)
{
    return GUI::RichToolTip(HDRPostProcessingDockWidget::tr(key));
}

GUI::CPushButton* StructureButton(QWidget* parent, const char* icon, const char* tip, bool checkable)
{
    auto* b = new GUI::CPushButton(parent);
    // A null or empty name leaves the button without an icon. A name the theme lacks has the same
    // effect, because the fallback is an empty icon.
    if (icon && *icon)
        b->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    b->setToolTip(Tip(tip));
    b->setCheckable(checkable);
    return b;
}

// A 2-pixel line in the interface style's border colour; a plain line when
// no main window resolves the style.
QWidget* StructureSeparator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(2);
    // Stays hidden until setStructureType shows it for a type above 0.
    line->hide();
    if (g_pMainWindow)
        line->setStyleSheet(
            g_pMainWindow->resolveStyleSheet(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;"), 0));
    return line;
}

// The scale runs from 0 to 100 percent, but the code sets and reads the slider through relative
// values, such as 0.25 for the smoothing at the start and 1.0 for full strength.
HDRSlider* StructurePercentSlider(QWidget* parent, const QString& title, const char* groove)
{
    return new HDRSlider(parent, title, HDRPostProcessingDockWidget::tr("0%"), HDRPostProcessingDockWidget::tr("100%"),
                         QStringLiteral("%"), 0, 100, 10, 1, false, QLatin1String(groove), false, 1);
}

// Holds until the first call of setStructureType with a type above 0, which replaces the end
// colour by the region's own.
const char* const kRegionGroove = "stop:0 #3f3f3f, stop:1 #bfbfbf";
// Dark and light stops alternate at growing distances: the first step is 0.05 of the groove, the
// next 0.06 and the last 0.18.
const char* const kSmoothGroove =
    "stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, "
    "stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 #bfbfbf, "
    "stop:1 #3f3f3f";

} // namespace

// ---- builders ----

void HDRPostProcessingDockWidget::InitializeStructureDetection()
{
    const bool large = GUI::IsLargeScreen();
    m_pStructureGroupBox = addGroup(tr("Struktur-Assistent"), eTB_Structure, QT_TR_NOOP("tooltip Struktur-Assistent"));
    // static_cast makes no check, so addGroup has to give the box a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_pStructureGroupBox->layout());
    // Builds the button of one type and stores it under its number. The two rows below call it for
    // types 0 to 5 and from 6 up; no type may be left out, since setStructureType goes through the
    // whole array without a null test.
    const auto typeButton = [this, large](int t) {
        const SStructureType& type = kStructureTypes[t];
        GUI::CPushButton* b = StructureButton(this, type.icon, type.tooltip, true);
        // Type 0 stands for no type. Its button starts checked to agree with m_iStructureType,
        // which is set to 0 at the end.
        if (t == 0) {
            b->setText(tr("-"));
            b->setFixedSize(20, large ? 28 : 22);
            b->setChecked(true);
        } else {
            b->setFixedHeight(large ? 32 : 22);
        }
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::structureTypButtonClicked);
        m_pStructureTypButtons[t] = b;
        return b;
    };

    auto* firstRow = new QHBoxLayout();
    firstRow->setAlignment(Qt::AlignVCenter);
    layout->addLayout(firstRow);
    for (int t = 0; t <= 5; ++t)
        firstRow->addWidget(typeButton(t));
    m_pStructureShowDetectionButton = StructureButton(this, "StructureShowDetection", QT_TR_NOOP("tooltip Struktur anzeigen"), true);
    m_pStructureShowDetectionButton->setFixedSize(20, large ? 28 : 22);
    m_pStructureShowDetectionButton->setEnabled(false);
    firstRow->addWidget(m_pStructureShowDetectionButton);
    // Shares the slot of the type buttons. As sender() then matches no type button, the slot
    // leaves type and sliders alone and publishes the new show state.
    connect(m_pStructureShowDetectionButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypButtonClicked);

    auto* secondRow = new QHBoxLayout();
    secondRow->setAlignment(Qt::AlignBottom);
    layout->addLayout(secondRow);
    // These buttons start disabled, because with type 0 there is no visible region slider to set;
    // setStructureType enables them.
    const auto valueButton = [this, large](const char* tip) {
        GUI::CPushButton* b = StructureButton(this, "StrukturSetValue", tip, false);
        b->setFixedSize(20, large ? 24 : 18);
        b->setEnabled(false);
        return b;
    };
    m_pStructureTypToZeroButton = valueButton(QT_TR_NOOP("tooltip Struktur Typ Zero"));
    secondRow->addWidget(m_pStructureTypToZeroButton);
    for (int t = 6; t < c_iStructureTypes; ++t)
        secondRow->addWidget(typeButton(t));
    m_pStructureTypToFullButton = valueButton(QT_TR_NOOP("tooltip Struktur Typ Full"));
    secondRow->addWidget(m_pStructureTypToFullButton);
    connect(m_pStructureTypToZeroButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToZeroButtonClicked);
    connect(m_pStructureTypToFullButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToFullButtonClicked);

    m_pStructureSeparator1 = StructureSeparator(this);
    layout->addWidget(m_pStructureSeparator1);
    for (HDRSlider*& slider : m_pStructureValueSliders) {
        // The title is a placeholder until setStructureType puts in the label of the region.
        slider = StructurePercentSlider(this, QStringLiteral(" "), kRegionGroove);
        slider->setToolTip(Tip(QT_TR_NOOP("tooltip Struktur Slider")));
        // Full strength; the default stays the control's own middle.
        slider->setValueRelAsReported(1.0f);
        slider->hide();
        setSlowKeys(slider);
        layout->addWidget(slider);
        // Connected after the start value is set, so building the dock cannot reach
        // structureSliderChanged, which would publish settings and request a run.
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::structureSliderChanged);
    }
    m_pStructureSeparator2 = StructureSeparator(this);
    layout->addWidget(m_pStructureSeparator2);
    m_pStructureSmoothSlider = StructurePercentSlider(this, tr("Glättung"), kSmoothGroove);
    m_pStructureSmoothSlider->setToolTip(Tip(QT_TR_NOOP("tooltip Struktur Glättung Slider")));
    m_pStructureSmoothSlider->setValueRelAsReported(0.25f);
    // Start value and default agree here, so a reset leads back to the start; the region sliders
    // start at 1.0 with a different default.
    m_pStructureSmoothSlider->setDefaultValueRel(0.25f);
    m_pStructureSmoothSlider->hide();
    setSlowKeys(m_pStructureSmoothSlider);
    layout->addWidget(m_pStructureSmoothSlider);
    connect(m_pStructureSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::structureSliderChanged);
    // The slots use this as an index into m_fStructureValues, so it needs a valid value before the
    // first signal arrives.
    m_iStructureType = 0;
    m_pStructureGroupBox->hide();
}

void HDRPostProcessingDockWidget::InitializeMultipleTonemapping()
{
    const bool large = GUI::IsLargeScreen();
    m_pTonemappingMultipleGroupBox = addGroup(tr("Lichtwirkung"), eTB_MultipleTonemapping,
                                              QT_TR_NOOP("tooltip Lichtwirkung im Tonemapping"));
    auto* layout = static_cast<QVBoxLayout*>(m_pTonemappingMultipleGroupBox->layout());
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    // These are the addresses of the three member pointers, so that the loop can store each new
    // button in its own member.
    QPushButton** buttons[3] = {&m_pTonemappingMultipleButton1, &m_pTonemappingMultipleButton2,
                                &m_pTonemappingMultipleButton3};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        row->addWidget(b);
        b->setText(tr(kLightButtons[i][0]));
        b->setToolTip(Tip(kLightButtons[i][1]));
        b->setFixedHeight(large ? 32 : 24);
        b->setCheckable(true);
        // Button 0 starts checked and so decides the mode sent to the engine below, which is 0.
        b->setChecked(i == 0);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked);
        *buttons[i] = b;
    }
    m_pTonemappingEdgeProtectSlider =
        new HDRSlider(this, tr("Detailschutz"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 1, false,
                      QStringLiteral("stop:0 #7f7f7f, stop:1 #2f2f2f"), false, 1);
    groupSlider(m_pTonemappingEdgeProtectSlider, layout, tr("tooltip TM Detailschutz Slider"), true);
    // The default must be set before the reset that applies it. The signal is connected after
    // both, so no run starts here.
    m_pTonemappingEdgeProtectSlider->setDefaultValueRel(0.0f);
    m_pTonemappingEdgeProtectSlider->resetToDefault();
    connect(m_pTonemappingEdgeProtectSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked);

    // The start state goes to the engine; nothing shows the group again.
    const std::array<QPushButton*, 3> modes = tonemappingMultipleButtons();
    for (int i = 0; i < 3; ++i)
        if (modes[i]->isChecked())
            MP_UI_SetTonemappingMultipleMode(i);
    MP_UI_SetTMEdgeProtect(m_pTonemappingEdgeProtectSlider->valueRel());
    m_pTonemappingEdgeProtectSlider->hide();
    m_pTonemappingMultipleGroupBox->hide();
}


// ---- structure assistant ----

void HDRPostProcessingDockWidget::setStructureType(int type)
{
    // setChecked emits no clicked(), so this does not lead back to structureTypButtonClicked.
    for (GUI::CPushButton* b : m_pStructureTypButtons)
        b->setChecked(false);
    // A number outside the table ends here with no type button checked, while m_iStructureType and
    // the sliders keep their state.
    if (type < 0 || type >= c_iStructureTypes)
        return;
    m_iStructureType = type;
    m_pStructureTypButtons[type]->setChecked(true);
    const bool any = type > 0;
    // The show button is disabled for type 0 just below, and the user could then no longer switch
    // it off; left checked, it would go on being published as 1.
    if (!any)
        m_pStructureShowDetectionButton->setChecked(false);
    for (GUI::CPushButton* b : {m_pStructureShowDetectionButton, m_pStructureTypToZeroButton, m_pStructureTypToFullButton})
        b->setEnabled(any);
    for (QWidget* w : {m_pStructureSeparator1, m_pStructureSeparator2})
        w->setVisible(any);
    m_pStructureSmoothSlider->setVisible(any);
    const SStructureType& table = kStructureTypes[type];
    // Titles, grooves, colours and visibility follow the type. The slider values do not and have
    // to be set by the caller, as structureTypButtonClicked does before it calls this.
    for (int r = 0; r < 4; ++r) {
        HDRSlider* slider = m_pStructureValueSliders[r];
        const SStructureRegion& region = table.regions[r];
        // Region 4 belongs only to the scene types 1 to 7.
        slider->setVisible(any && (r < 3 || type <= 7));
        slider->setTitle(tr(region.label));
        // The first region of type 1 gives "stop:0 #3f3f3f, stop:1 #7fdf7f". Type 0 clears the
        // style sheet instead.
        if (any)
            slider->setGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #") + QLatin1String(region.groove));
        else
            slider->innerSlider()->setStyleSheet(QString());
        // Filled for hidden regions too, because publishStructureSettings passes four colours
        // whatever the type.
        m_aiStructureColors[r] = region.colour;
    }
}

// Reads the check marks and not m_iStructureType, from the highest type down. With no mark, or
// just that of type 0, the result is 0.
int HDRPostProcessingDockWidget::getStructureType() const
{
    for (int t = c_iStructureTypes - 1; t > 0; --t)
        if (m_pStructureTypButtons[t]->isChecked())
            return t;
    return 0;
}

// Sets the controls alone: this method writes nothing to m_fStructureValues and publishes nothing.
void HDRPostProcessingDockWidget::setStructureSliders(float smoothing, float region1, float region2, float region3,
                                                      float region4)
{
    m_pStructureSmoothSlider->setValueRelAsReported(smoothing);
    const float regions[4] = {region1, region2, region3, region4};
    for (int r = 0; r < 4; ++r)
        m_pStructureValueSliders[r]->setValueRelAsReported(regions[r]);
}

// Sends the whole state in one call and reads strengths, show flag and colours from the dock, so
// these must be up to date before it is called. Without a presets dock nothing is sent.
void HDRPostProcessingDockWidget::publishStructureSettings(int type)
{
    if (!g_pPresetsDock)
        return;
    g_pPresetsDock->setStructureDetectionOnAllPresets(
        type, m_pStructureSmoothSlider->valueRel(), m_pStructureValueSliders[0]->valueRel(),
        m_pStructureValueSliders[1]->valueRel(), m_pStructureValueSliders[2]->valueRel(), m_pStructureValueSliders[3]->valueRel(),
        m_pStructureShowDetectionButton->isChecked() ? 1 : 0, m_aiStructureColors[0], m_aiStructureColors[1],
        m_aiStructureColors[2], m_aiStructureColors[3]);
}

void HDRPostProcessingDockWidget::structureTypButtonClicked()
{
    // The selected type is remembered: a click on the checked button has
    // already unchecked it, so the check states no longer tell.
    int selected = m_iStructureType;
    for (int t = 0; t < c_iStructureTypes; ++t) {
        if (sender() != m_pStructureTypButtons[t])
            continue;
        // The order counts: the strengths are saved under the old type before those of the new one
        // overwrite the sliders, and setStructureType changes m_iStructureType last. From type 2
        // to type 5 the sliders go to row 2, then row 5 goes to the sliders. The smoothing is not
        // kept per type.
        for (int r = 0; r < 4; ++r)
            m_fStructureValues[m_iStructureType][r] = m_pStructureValueSliders[r]->valueRel();
        selected = t;
        for (int r = 0; r < 4; ++r)
            m_pStructureValueSliders[r]->setValueRelAsReported(m_fStructureValues[t][r]);
        // Also checks the clicked button again, which a second click on the selected type has just
        // unchecked. The type can thus be left only by choosing another one, type 0 included.
        setStructureType(t);
    }
    publishStructureSettings(selected);
    // Choosing type 0 has switched the show button off by now, so that click takes the way with
    // the presets.
    if (m_pStructureShowDetectionButton->isChecked())
        requestPostProcessingRun();
    else
        requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::structureSliderChanged()
{
    // The smoothing slider reports here too, and the four strengths are then stored again
    // unchanged.
    for (int r = 0; r < 4; ++r)
        m_fStructureValues[m_iStructureType][r] = m_pStructureValueSliders[r]->valueRel();
    publishStructureSettings(m_iStructureType);
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::setAllStructureRegions(float value)
{
    // Saves a run when the regions are already at the target. Zero is compared exactly, a positive
    // target with >=. For strengths 1, 1, 1 and 0.4 the full button still acts because of the
    // fourth, which counts even for types that hide it.
    bool all = true;
    for (const HDRSlider* slider : m_pStructureValueSliders)
        all = all && (value > 0.0f ? slider->valueRel() >= value : slider->valueRel() == value);
    if (all)
        return;
    // m_fStructureValues is not written in this method; the next type switch saves these values,
    // as it reads them from the sliders.
    for (HDRSlider* slider : m_pStructureValueSliders)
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
    // Read before the new mode is set, as the comparison at the end needs the old one.
    const int before = MP_GetTonemappingMultipleMode();
    const std::array<QPushButton*, 3> buttons = tonemappingMultipleButtons();
    bool fromButton = false;
    for (QPushButton* b : buttons)
        fromButton = fromButton || sender() == b;
    // Makes the three buttons exclusive by hand. A click on the checked one has unchecked it; this
    // checks it again, so the mode stays the same and no run is requested. A call from elsewhere
    // leaves the marks as they are.
    if (fromButton)
        for (QPushButton* b : buttons)
            b->setChecked(sender() == b);
    // Without a mark the mode is 0; with several, the highest number wins.
    int mode = 0;
    for (int i = 0; i < 3; ++i)
        if (buttons[i]->isChecked())
            mode = i;
    MP_UI_SetTonemappingMultipleMode(mode);
    if (mode != before)
        requestPostProcessingWithPresets();
}

// Goes the opposite way, from the engine's mode to the buttons. A mode other than 1 or 2 shows
// button 0. setChecked emits no clicked(), so nothing is sent back to the engine.
void HDRPostProcessingDockWidget::setTonemappingMultipleButtons()
{
    const int mode = MP_GetTonemappingMultipleMode();
    const int checked = mode == 1 || mode == 2 ? mode : 0;
    const std::array<QPushButton*, 3> buttons = tonemappingMultipleButtons();
    for (int i = 0; i < 3; ++i)
        buttons[i]->setChecked(i == checked);
}

void HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked()
{
    // The engine needs the new value before the run is requested, or the run could still work with
    // the old one.
    MP_UI_SetTMEdgeProtect(m_pTonemappingEdgeProtectSlider->valueRel());
    requestPostProcessingRun();
}

// ---- stack switches ----

float HDRPostProcessingDockWidget::intensityValue() const
{
    // Before the slider exists, the relative value 0.5 is given instead.
    return m_pPPIntensitySlider ? m_pPPIntensitySlider->valueRel() : 0.5f;
}

void HDRPostProcessingDockWidget::PPIntensityChanged()
{
    // The tolerance keeps float rounding from counting as a change: a difference of 0.0005 is
    // none, one of 0.01 is.
    const bool changed =
        std::fabs(m_pPPIntensitySlider->valueRel() - m_pPPIntensitySlider->defaultValueRel()) > 0.001f;
    if (!s_bIntensityNoticeShown && changed && g_pOptionsWindow && g_pOptionsWindow->m_pAutoInfoBoxCheckBox &&
        g_pOptionsWindow->m_pAutoInfoBoxCheckBox->isChecked()) {
        // Set before the box opens: exec runs an event loop of its own, and a further change
        // arriving in it would otherwise open a second box.
        s_bIntensityNoticeShown = true;
        HDRMessageBox box(this, QMessageBox::Information, tr("Preset Deckkraft verändert"),
                          tr("Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt."),
                          QString(), tr("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                          : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
    }
    // Requested for each change, with or without the notice; after a notice it waits until the box
    // is closed.
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::panoramaModeClicked()
{
    // The mode goes to the engine first, so that the HDR calculation and the run after it both
    // find the new one.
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
    // The row is reached as the parent of one of its buttons. Without that button, or without a
    // layout on the parent, this part changes nothing.
    QWidget* row = m_pFilterAllButton ? m_pFilterAllButton->parentWidget() : nullptr;
    if (QLayout* layout = row ? row->layout() : nullptr) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The importance buttons' row inside the effects list's group.
    QLayout* group = m_pPostProcessCollapsible ? m_pPostProcessCollapsible->layout() : nullptr;
    for (int i = 0; group && m_pFilterListImportanceAllButton && i < group->count(); ++i) {
        // layout() is null for an entry that is a widget or a spacer, hence the test below.
        // indexOf finds the button if it lies directly in this row, not in a layout nested deeper.
        QLayout* layout = group->itemAt(i)->layout();
        if (layout && layout->indexOf(m_pFilterListImportanceAllButton) >= 0) {
            layout->setSpacing(0);
            layout->setContentsMargins(0, 0, 0, 0);
        }
    }
}
