// The grey conversion, film type and colour-tone groups of the
// post-processing dock: grey and film-type values go to the bound setting and
// every preset tile, colour tones stay in the group's sliders and the chain
// reads them through the dock.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"

#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kHueStops = "stop:0 #ff0000, stop:0.167 #ffff00, stop:0.333 #00ff00, stop:0.5 #00ffff, "
                              "stop:0.667 #0000ff, stop:0.833 #ff00ff, stop:1 #ff0000";

// Colour filters in button order: icon, tooltip word, hue, intensity.
struct SColorFilter
{
    const char* szIcon;
    const char* szWord;
    float fHue;
    float fIntensity;
};
const SColorFilter kColorFilters[8] = {{"Farbfilter_weiss", "weiss", 0.5f, 0.0f},
                                       {"Farbfilter_rot", "rot", 0.0f, 0.333f},
                                       {"Farbfilter_orange", "orange", 1.0f / 12.0f, 0.333f},
                                       {"Farbfilter_gelb", "gelb", 1.0f / 6.0f, 0.333f},
                                       {"Farbfilter_grun", "grün", 1.0f / 3.0f, 0.333f},
                                       {"Farbfilter_cyan", "cyan", 0.5f, 0.333f},
                                       {"Farbfilter_blau", "blau", 2.0f / 3.0f, 0.333f},
                                       {"Farbfilter_violett", "violett", 5.0f / 6.0f, 0.333f}};
const char* const kColorFilterCodes[8] = {"0470_ColorFilterWhite",  "0471_ColorFilterRed",   "0472_ColorFilterOrange",
                                          "0473_ColorFilterYellow", "0474_ColorFilterGreen", "0475_ColorFilterCyan",
                                          "0476_ColorFilterBlue",   "0477_ColorFilterPurple"};

// Colour-tone presets: opacity, saturation, hue.
const float kColorTonePresets[8][3] = {{0.5f, 0.5f, 24.0f / 360.0f},  {0.75f, 0.75f, 222.0f / 360.0f},
                                       {0.5f, 0.35f, 90.0f / 360.0f}, {0.5f, 0.6f, 180.0f / 360.0f},
                                       {0.4f, 0.6f, 144.0f / 360.0f}, {0.6f, 0.25f, 270.0f / 360.0f},
                                       {0.5f, 0.4f, 57.0f / 360.0f},  {0.5f, 0.35f, 10.0f / 360.0f}};

// The attributes of a film-type record, in record order.
const char* const kFilmTypeAttributes[25] = {
    "gradation", "brightness", "contrast",   "denoisesharp", "saturation", "temperature", "grainstrength",
    "grainsize", "pal_red",    "pal_ora",    "pal_yel",      "pal_grn",    "pal_cya",     "pal_blu",
    "pal_pur",   "pal_mag",    "infrared",   "colorize_i",   "colorize_r", "colorize_g",  "colorize_b",
    "aura",      "vignette",   "blackpoint", "whitepoint"};

bool Differs(float a, float b)
{
    return std::fabs(a - b) > 0.001f;
}

} // namespace

// ---- common steps ----

QString HDRPostProcessingDockWidget::richToolTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

GUI::CPushButton* HDRPostProcessingDockWidget::groupButton(const QString& text, const QString& icon, const QString& tip,
                                                           bool checkable, QWidget* parent)
{
    auto* b = new GUI::CPushButton(text, parent);
    b->setIcon(QIcon::fromTheme(icon, QIcon()));
    if (!tip.isEmpty())
        b->setToolTip(richToolTip(tip));
    b->setCheckable(checkable);
    return b;
}

void HDRPostProcessingDockWidget::usageCode(const char* code)
{
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

void HDRPostProcessingDockWidget::requestPostProcessingWithPresets()
{
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// ---- grey conversion ----

void HDRPostProcessingDockWidget::buildGreyConversionControls()
{
    QWidget* group = m_pGreyConversionGroupBox;
    auto* row = new QHBoxLayout();
    static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
    m_pFarbfilterResetButton =
        groupButton(QString(), QLatin1String("FarbfilterToDefault"), tr("Tooltip Farbfilter Reset"), false, group);
    m_pFarbfilterResetButton->setEnabled(false);
    connect(m_pFarbfilterResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::farbfilterButtonClicked);
    row->addWidget(m_pFarbfilterResetButton);
    for (int i = 0; i < 8; ++i) {
        m_apFarbfilterButtons[i] =
            groupButton(QString(), QLatin1String(kColorFilters[i].szIcon),
                        tr("Tooltip Farbfilter ") + QString::fromUtf8(kColorFilters[i].szWord), false, group);
        connect(m_apFarbfilterButtons[i], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::farbfilterButtonClicked);
        row->addWidget(m_apFarbfilterButtons[i]);
    }
    m_pGreyScaleColorSlider = new HDRSlider(group, tr("Farbton"), QStringLiteral("-180°"), QStringLiteral("180°"),
                                            QString(), 0, 360, 5, 1, false, QLatin1String(kHueStops), false, 1);
    m_pGreyScaleColorSlider->setValueRel(0.5f);
    m_pGreyScaleColorSlider->setDefaultValueRel(0.5f);
    m_pGreyScaleIntensitySlider = new HDRSlider(group, tr("Intensität"), tr("schwach"), tr("stark"), QString(), 0, 300,
                                                5, 1, false, QString(), false, 1);
    m_pGreyScaleIntensitySlider->setDefaultValueRel(0.0f);
    m_pGreyScaleIntensitySlider->resetToDefault();
    setSlowKeys(m_pGreyScaleColorSlider);
    setSlowKeys(m_pGreyScaleIntensitySlider);
    group->layout()->addWidget(m_pGreyScaleColorSlider);
    group->layout()->addWidget(m_pGreyScaleIntensitySlider);
    connect(m_pGreyScaleColorSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::greyScaleColorSliderChanged);
    connect(m_pGreyScaleIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::greyScaleIntensitySliderChanged);
}

void HDRPostProcessingDockWidget::farbfilterButtonClicked()
{
    float hue = 0.5f;
    float intensity = 0.0f;
    if (sender() == m_pFarbfilterResetButton)
        usageCode("0478_ColorFilterReset");
    for (int i = 0; i < 8; ++i)
        if (sender() == m_apFarbfilterButtons[i]) {
            usageCode(kColorFilterCodes[i]);
            hue = kColorFilters[i].fHue;
            intensity = kColorFilters[i].fIntensity;
        }
    m_pGreyScaleColorSlider->setValueRel(hue);
    m_pGreyScaleIntensitySlider->setValueRel(intensity);
    GreyScaleChanged();
}

void HDRPostProcessingDockWidget::greyScaleColorSliderChanged()
{
    usageCode("0479_ColorFilterColor");
    GreyScaleChanged();
}

void HDRPostProcessingDockWidget::greyScaleIntensitySliderChanged()
{
    usageCode("0480_ColorFilterIntensity");
    GreyScaleChanged();
}

void HDRPostProcessingDockWidget::GreyScaleChanged()
{
    updateGreyScaleResetButton();
    const float hue = m_pGreyScaleColorSlider->valueRel();
    const float intensity = m_pGreyScaleIntensitySlider->valueRel();
    if (g_pPresetsDock)
        g_pPresetsDock->setGreyScaleOnAllPresets(hue, intensity);
    if (m_pPostProcessing) {
        m_pPostProcessing->SetGreyScaleColor(hue);
        m_pPostProcessing->SetGreyScaleIntensity(intensity);
    }
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::updateGreyScaleResetButton()
{
    if (m_pFarbfilterResetButton)
        m_pFarbfilterResetButton->setEnabled(Differs(m_pGreyScaleColorSlider->valueRel(), 0.5f) ||
                                             Differs(m_pGreyScaleIntensitySlider->valueRel(), 0.0f));
}

// ---- film type ----

void HDRPostProcessingDockWidget::buildFilmTypeControls()
{
    QWidget* group = m_pFilmTypGroupBox;
    auto* row = new QHBoxLayout();
    static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
    m_pFilmTypResetButton =
        groupButton(QString(), QLatin1String("FilmTypeToDefault"), tr("Tooltip Filmtyp ResetButton"), false, group);
    m_pFilmTypResetButton->setEnabled(false);
    m_pFilmTypComboBox = new GUI::CComboBox(group);
    m_pFilmTypComboBox->setToolTip(richToolTip(tr("Tooltip Filmtyp")));
    readFilmTypeList(Helper::GetSettingsFolder() + QStringLiteral("filmtypes_tarvo.xml"));
    m_pFilmTypComboBox->setMaxVisibleItems(70);
    m_pFilmTypPreButton =
        groupButton(QString(), QLatin1String("FilmTypPre"), tr("Tooltip Filmtyp PreButton"), true, group);
    m_pFilmTypPreButton->setChecked(MP_GetFilmTypePost() == 0);
    m_pFilmTypPostButton =
        groupButton(QString(), QLatin1String("FilmTypPost"), tr("Tooltip Filmtyp PostButton"), true, group);
    m_pFilmTypPostButton->setChecked(MP_GetFilmTypePost() == 1);
    m_pFilmTypPostButton->hide();
    row->addWidget(m_pFilmTypResetButton);
    row->addWidget(m_pFilmTypComboBox);
    row->addWidget(m_pFilmTypPreButton);
    row->addWidget(m_pFilmTypPostButton);
    m_pFilmTypIntensitySlider =
        new HDRSlider(group, tr("Intensität"), tr("schwach"), tr("stark"), QStringLiteral("%"), 0, 100, 10, 1, false,
                      QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"), false, 1);
    m_pFilmTypIntensitySlider->setDefaultValueRel(1.0f);
    m_pFilmTypIntensitySlider->resetToDefault();
    m_pFilmTypGrainingSlider = new HDRSlider(group, tr("Körnung"), tr("gering"), tr("hoch"), QStringLiteral("%"), 0,
                                             100, 10, 1, false, QString(), false, 1);
    m_pFilmTypGrainingSlider->setDefaultValueRel(0.2f);
    m_pFilmTypGrainingSlider->resetToDefault();
    for (HDRSlider* s : {m_pFilmTypIntensitySlider, m_pFilmTypGrainingSlider}) {
        setSlowKeys(s);
        group->layout()->addWidget(s);
        s->hide();
    }
    connect(m_pFilmTypResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypResetButtonClicked);
    connect(m_pFilmTypComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::filmTypIndexChanged);
    connect(m_pFilmTypPreButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filmTypPreButtonClicked);
    connect(m_pFilmTypPostButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filmTypPostButtonClicked);
    connect(m_pFilmTypIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypIntensitySliderChanged);
    connect(m_pFilmTypGrainingSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypGrainingSliderChanged);
}

void HDRPostProcessingDockWidget::readFilmTypeList(const QString& path)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QString message;
        int line = 0;
        int column = 0;
        if (!document.setContent(&file, &message, &line, &column))
            std::printf("ERROR in filmtypes.xml: %s at line %d column %d\n", message.toLocal8Bit().constData(), line,
                        column);
        file.close();
    }
    std::printf("filmtypes: ");
    const QDomNodeList entries = document.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < entries.size(); ++i) {
        const QDomElement e = entries.at(i).toElement();
        const QString name = e.attribute(QStringLiteral("name"));
        if (e.attribute(QStringLiteral("visible")) != QLatin1String("1") ||
            e.attribute(QStringLiteral("version")).toInt() > 300 || filmTypeCount() >= c_iFilmTypeRecords)
            continue;
        if (name.contains(QLatin1String("Separator"))) {
            m_pFilmTypComboBox->insertSeparator(m_pFilmTypComboBox->count());
        } else {
            SFilmTypValues record;
            for (int k = 0; k < 25; ++k)
                record.afValues[k] = e.attribute(QLatin1String(kFilmTypeAttributes[k])).toFloat();
            m_pFilmTypComboBox->addItem(QIcon(), name, filmTypeCount());
            m_aFilmTypValues.append(record);
        }
        std::printf("%s, ", name.toLocal8Bit().constData());
    }
    std::printf("\n");
    std::fflush(stdout);
}

int HDRPostProcessingDockWidget::currentFilmType() const
{
    // A number without a record is no film type.
    const int n = m_pFilmTypComboBox ? m_pFilmTypComboBox->currentData(Qt::UserRole).toInt() : 0;
    return n > 0 && n < filmTypeCount() ? n : 0;
}

const float* HDRPostProcessingDockWidget::filmTypeRecord(int id) const
{
    return id >= 0 && id < filmTypeCount() ? m_aFilmTypValues[id].afValues : nullptr;
}

float HDRPostProcessingDockWidget::filmTypeIntensity() const
{
    return m_pFilmTypIntensitySlider ? m_pFilmTypIntensitySlider->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::filmTypeGraining() const
{
    return m_pFilmTypGrainingSlider ? m_pFilmTypGrainingSlider->valueRel() : 0.0f;
}

void HDRPostProcessingDockWidget::filmTypResetButtonClicked()
{
    m_pFilmTypComboBox->setCurrentIndex(0);
}

void HDRPostProcessingDockWidget::filmTypIndexChanged()
{
    usageCode("0411_FotofilmChanged");
    handleFilmTypIndexChanged();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::handleFilmTypIndexChanged()
{
    const int raw = m_pFilmTypComboBox->currentData(Qt::UserRole).toInt();
    const int n = currentFilmType();
    m_pFilmTypResetButton->setEnabled(raw != 0);
    m_pFilmTypIntensitySlider->setValueRel(1.0f);
    const float* record = filmTypeRecord(n);
    m_pFilmTypGrainingSlider->setDefaultValueRel(record ? record[c_iFilmTypeGrainStrength] : 0.2f);
    m_pFilmTypGrainingSlider->resetToDefault();
    if (g_pPresetsDock)
        g_pPresetsDock->setFilmTypeOnAllPresets(n);
    if (m_pPostProcessing)
        m_pPostProcessing->SetFilmType(n);
}

void HDRPostProcessingDockWidget::filmTypPreButtonClicked()
{
    m_pFilmTypPostButton->setChecked(!m_pFilmTypPreButton->isChecked());
    SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::filmTypPostButtonClicked()
{
    m_pFilmTypPreButton->setChecked(!m_pFilmTypPostButton->isChecked());
    SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::SetFilmTypPrePost()
{
    MP_UI_SetFilmTypePost(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    if (currentFilmType() > 0)
        requestPostProcessingWithPresets();
}

// ---- colour tones ----

void HDRPostProcessingDockWidget::buildColorTonesControls()
{
    HDRCollapsible* group = m_pColorTonesCollapsible;
    auto* row = new QWidget(group);
    auto* layout = new QHBoxLayout(row);
    m_pColorTonesResetButton =
        groupButton(QString(), QLatin1String("FarbfilterToDefault"), tr("Tooltip ColorTones Reset"), false, row);
    m_pColorTonesResetButton->setEnabled(false);
    layout->addWidget(m_pColorTonesResetButton);
    connect(m_pColorTonesResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::colortonesButtonClicked);
    for (int i = 0; i < 8; ++i) {
        const QByteArray icon = "Farbtonung" + QByteArray::number(i + 1);
        m_apColorTonesTypButtons[i] =
            groupButton(QString(), QLatin1String(icon.constData()), tr("Tooltip Colortones %1").arg(i + 1), true, row);
        layout->addWidget(m_apColorTonesTypButtons[i]);
        connect(m_apColorTonesTypButtons[i], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::colortonesButtonClicked);
    }
    group->addWidget(row, true, true);
    m_apColorTonesSpacerLabels[0] = new QLabel(group);
    m_apColorTonesSpacerLabels[0]->setFixedHeight(8);
    m_pColorTonesProtectLabel = new QLabel(tr("ColorTones: Bereiche schützen"), group);
    m_pColorTonesProtectLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    m_pColorTonesProtectComboBox = new GUI::CComboBox(group);
    m_pColorTonesProtectComboBox->setToolTip(richToolTip(tr("Tooltip ColorTonesProtect Combobox")));
    fillProtectMaskComboBox(m_pColorTonesProtectComboBox);
    m_apColorTonesSpacerLabels[1] = new QLabel(group);
    m_apColorTonesSpacerLabels[1]->setFixedHeight(8);
    m_pColorTonesSlider1 = new HDRSlider(group, tr("Deckkraft"), tr("gering"), tr("hoch"), QString(), 0, 100, 5, 1,
                                         false, QString(), false, 1);
    m_pColorTonesSlider2 = new HDRSlider(group, tr("Sättigung"), tr("gering"), tr("hoch"), QString(), 0, 100, 5, 1,
                                         false, QString(), false, 1);
    m_pColorTonesSlider3 = new HDRSlider(group, tr("Farbton"), QStringLiteral("-180°"), QStringLiteral("180°"),
                                         QString(), 0, 360, 5, 1, false, QLatin1String(kHueStops), false, 1);
    for (QWidget* w :
         {static_cast<QWidget*>(m_pColorTonesProtectLabel), static_cast<QWidget*>(m_apColorTonesSpacerLabels[0]),
          static_cast<QWidget*>(m_pColorTonesProtectComboBox), static_cast<QWidget*>(m_apColorTonesSpacerLabels[1]),
          static_cast<QWidget*>(m_pColorTonesSlider1), static_cast<QWidget*>(m_pColorTonesSlider2),
          static_cast<QWidget*>(m_pColorTonesSlider3)})
        group->addWidget(w, true, true);
    for (HDRSlider* s : {m_pColorTonesSlider1, m_pColorTonesSlider2, m_pColorTonesSlider3}) {
        setSlowKeys(s);
        s->setDefaultValueRel(0.0f);
        s->resetToDefault();
        connect(s, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::ColorTonesChanged);
    }
    connect(m_pColorTonesProtectComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::colorTonesProtectComboBoxChanged);
    updateColorTonesControls();
}

void HDRPostProcessingDockWidget::colortonesButtonClicked()
{
    for (GUI::CPushButton* b : m_apColorTonesTypButtons)
        b->setChecked(false);
    if (sender() == m_pColorTonesResetButton) {
        usageCode("0417_ColorTonesReset");
        GUI::SetCurrentIndex(m_pColorTonesProtectComboBox, 0, true);
        for (HDRSlider* s : {m_pColorTonesSlider1, m_pColorTonesSlider2, m_pColorTonesSlider3})
            s->setValueRel(0.0f);
    } else {
        usageCode("0416_ColorTonesButton");
    }
    for (int k = 0; k < 8; ++k)
        if (sender() == m_apColorTonesTypButtons[k]) {
            m_pColorTonesSlider1->setValueRel(kColorTonePresets[k][0]);
            m_pColorTonesSlider2->setValueRel(kColorTonePresets[k][1]);
            m_pColorTonesSlider3->setValueRel(kColorTonePresets[k][2]);
            m_apColorTonesTypButtons[k]->setChecked(true);
        }
    // The reset of a slider returns to the chosen preset.
    for (HDRSlider* s : {m_pColorTonesSlider1, m_pColorTonesSlider2, m_pColorTonesSlider3})
        s->setDefaultValue(s->value());
    updateColorTonesControls();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::ColorTonesChanged()
{
    updateColorTonesControls();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::colorTonesProtectComboBoxChanged(int)
{
    updateColorTonesControls();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::updateColorTonesControls()
{
    const bool on = getColorTonesType() > 0;
    for (QWidget* w :
         {static_cast<QWidget*>(m_pColorTonesSlider1), static_cast<QWidget*>(m_pColorTonesSlider2),
          static_cast<QWidget*>(m_pColorTonesSlider3), static_cast<QWidget*>(m_pColorTonesProtectLabel),
          static_cast<QWidget*>(m_apColorTonesSpacerLabels[0]), static_cast<QWidget*>(m_apColorTonesSpacerLabels[1]),
          static_cast<QWidget*>(m_pColorTonesProtectComboBox)})
        w->setVisible(on);
    m_pColorTonesResetButton->setEnabled(on);
    updateColorTonesSaturationGradient();
}

void HDRPostProcessingDockWidget::updateColorTonesSaturationGradient()
{
    float c[3];
    getColorTonesColors(&c[0], &c[1], &c[2], nullptr, nullptr, nullptr);
    // The tone colour raised to 0.01 and to 1.01, each of unit length.
    auto hex = [&c](float e) {
        float v[3];
        normalizeColorTone(c[0], c[1], c[2], e, &v[0], &v[1], &v[2]);
        return HDRMainWindow::colorToHexString(int(v[0] * 255.0f), int(v[1] * 255.0f), int(v[2] * 255.0f), 1.0f);
    };
    m_pColorTonesSlider2->setGrooveGradient(QStringLiteral("stop:0.0 #") + hex(0.0f) + QStringLiteral(", stop:1.0 #") +
                                            hex(1.0f));
}

int HDRPostProcessingDockWidget::getColorTonesType() const
{
    for (int k = 8; k >= 1; --k)
        if (m_apColorTonesTypButtons[k - 1] && m_apColorTonesTypButtons[k - 1]->isChecked())
            return k;
    return 0;
}

float HDRPostProcessingDockWidget::getColorTonesOpacity() const
{
    return m_pColorTonesSlider1 ? m_pColorTonesSlider1->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::getColorTonesSaturation() const
{
    return m_pColorTonesSlider2 ? m_pColorTonesSlider2->valueRel() : 0.0f;
}

void HDRPostProcessingDockWidget::getColorTonesColors(float* r, float* g, float* b, float* cr, float* cg,
                                                      float* cb) const
{
    float v[6];
    const float h = m_pColorTonesSlider3 ? m_pColorTonesSlider3->valueRel() : 0.0f;
    PostProcessingServices::ColorTonesColorsAt(h, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    float* const out[6] = {r, g, b, cr, cg, cb};
    for (int i = 0; i < 6; ++i)
        if (out[i])
            *out[i] = v[i];
}

int HDRPostProcessingDockWidget::colorTonesProtectPreset() const
{
    return protectMaskId(m_pColorTonesProtectComboBox);
}

void HDRPostProcessingDockWidget::normalizeColorTone(float r, float g, float b, float e, float* outR, float* outG,
                                                     float* outB)
{
    float v[3];
    PostProcessingServices::NormalizeColorTone(r, g, b, e, &v[0], &v[1], &v[2]);
    float* const out[3] = {outR, outG, outB};
    for (int i = 0; i < 3; ++i)
        if (out[i])
            *out[i] = v[i];
}
