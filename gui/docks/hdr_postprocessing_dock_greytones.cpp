// The grey conversion, film type and colour-tone groups of the
// post-processing dock and the film-type list file: grey and film-type values
// go to the bound setting and every preset tile, colour tones stay in the
// group's sliders and the chain reads them through the dock.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The stops sit at rounded sixths of the colour circle. Red stands at both ends because hue 0 and
// hue 1 are the same colour.
const char* const kGreyHueStops = "stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, "
                                  "stop:0.66 #0000ff, stop:0.83 #ff00ff, stop:1.0 #ff0000";
const char* const kToneHueStops = "stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, "
                                  "stop:0.66 #0000ff, stop:0.83 #ff00ff, stop:1.0 #ff00ff";
// The opacity slider keeps this groove; for the saturation slider it is only the start, until
// updateColorTonesSaturationGradient replaces it with colours of the current hue.
const char* const kToneGreyStops = "stop:0.0 #3f3f3f, stop:1.0 #bfbfbf";

// Colour filters in button order: member, icon, tooltip key, hue, intensity.
struct SColorFilter
{
    // A pointer to member lets one constant table serve both to store each new button in the dock
    // and to recognise it later as the sender of a click.
    GUI::CPushButton* HDRPostProcessingDockWidget::*button;
    const char* szIcon;
    const char* szTip;
    // A fraction of the full circle, in the slider's relative unit: 1/12 of the 0 to 360 range is
    // 30 for orange, 1/6 is 60 for yellow.
    float fHue;
    // Relative to a slider that runs from 0 to 300 percent, so 0.333 stands for about 100 percent.
    float fIntensity;
};
using PPDock = HDRPostProcessingDockWidget;
// The white filter holds hue 0.5 and intensity 0, the same pair that the reset button applies, so
// both lead to the same slider state.
const SColorFilter kColorFilters[8] = {
    {&PPDock::m_pFarbfilterWeissButton, "Farbfilter_weiss",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter weiss"), 0.5f, 0.0f},
    {&PPDock::m_pFarbfilterRotButton, "Farbfilter_rot",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter rot"), 0.0f, 0.333f},
    {&PPDock::m_pFarbfilterOrangeButton, "Farbfilter_orange",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter orange"), 1.0f / 12.0f, 0.333f},
    {&PPDock::m_pFarbfilterGelbButton, "Farbfilter_gelb",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter gelb"), 1.0f / 6.0f, 0.333f},
    {&PPDock::m_pFarbfilterGrunButton, "Farbfilter_grun",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter grun"), 1.0f / 3.0f, 0.333f},
    {&PPDock::m_pFarbfilterCyanButton, "Farbfilter_cyan",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter cyan"), 0.5f, 0.333f},
    {&PPDock::m_pFarbfilterBlauButton, "Farbfilter_blau",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter blau"), 2.0f / 3.0f, 0.333f},
    {&PPDock::m_pFarbfilterViolettButton, "Farbfilter_violett",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter violett"), 5.0f / 6.0f, 0.333f}};
// Matched to kColorFilters by index alone. A filter that is moved or inserted there needs the same
// change here, or the wrong code is passed on for a click.
const char* const kColorFilterCodes[8] = {"0470_ColorFilterWhite",  "0471_ColorFilterRed",   "0472_ColorFilterOrange",
                                          "0473_ColorFilterYellow", "0474_ColorFilterGreen", "0475_ColorFilterCyan",
                                          "0476_ColorFilterBlue",   "0477_ColorFilterPurple"};

// Colour-tone presets: opacity, saturation, hue.
const float kColorTonePresets[8][3] = {{0.5f, 0.5f, 24.0f / 360.0f},  {0.75f, 0.75f, 222.0f / 360.0f},
                                       {0.5f, 0.35f, 90.0f / 360.0f}, {0.5f, 0.6f, 180.0f / 360.0f},
                                       {0.4f, 0.6f, 144.0f / 360.0f}, {0.6f, 0.25f, 270.0f / 360.0f},
                                       {0.5f, 0.4f, 57.0f / 360.0f},  {0.5f, 0.35f, 10.0f / 360.0f}};

// The attributes of a film-type record, in record order, with the value at
// which the film-type step leaves the image alone (0 for the values it does
// not blend).
const char* const kFilmTypeAttributes[25] = {
    "gradation", "brightness", "contrast",   "denoisesharp", "saturation", "temperature", "grainstrength",
    "grainsize", "pal_red",    "pal_ora",    "pal_yel",      "pal_grn",    "pal_cya",     "pal_blu",
    "pal_pur",   "pal_mag",    "infrared",   "colorize_i",   "colorize_r", "colorize_g",  "colorize_b",
    "aura",      "vignette",   "blackpoint", "whitepoint"};
// Matched to kFilmTypeAttributes by index: entry 5 is temperature with 0.36, entry 24 is
// whitepoint with 1. A new attribute must go into both arrays at the same place.
const float kFilmTypeNeutral[25] = {0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.36f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                    0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// The tolerance absorbs rounding when a slider is set back to its default. One unit of a 360-unit
// slider is about 0.0028, so even the smallest whole step still counts as a difference.
bool Differs(float a, float b)
{
    return std::fabs(a - b) > 0.001f;
}

// A film-type value: unreadable text is 0, a value a float cannot hold
// (nan, inf, out of range) the attribute's neutral value.
float FilmTypeValue(const QDomElement& e, int attribute)
{
    // A missing attribute yields an empty text, which fails to convert and so gives 0, not the
    // neutral value.
    bool ok = false;
    const double v = e.attribute(QLatin1String(kFilmTypeAttributes[attribute])).toDouble(&ok);
    if (!ok)
        return 0.0f;
    // Qt accepts the words "nan" and "inf" as numbers, so a successful conversion is not enough.
    // The range is tested on the double, before the cast: 1e39 fits a double but no float and
    // becomes the neutral value.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return kFilmTypeNeutral[attribute];
    // Only the grain strength is limited, because handleFilmTypIndexChanged uses it as the
    // relative default of the graining slider, whose range is 0 to 1. A value of 1.5 in the file
    // becomes 1.
    if (attribute == HDRPostProcessingDockWidget::c_iFilmTypeGrainStrength)
        return std::clamp(float(v), 0.0f, 1.0f);
    return float(v);
}

} // namespace

// ---- common steps ----

QString HDRPostProcessingDockWidget::richToolTip(const QString& text)
{
    // The markup makes Qt treat the tip as rich text, which it wraps over several lines; a plain
    // text would stay on one line. The text is inserted unescaped, so markup in a translation
    // takes effect.
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// The shared recipe for the icon buttons of these groups. The parent owns the result, an icon name
// unknown to the theme leaves the button without a picture, and an empty tip sets no tooltip at
// all.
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

// Does nothing while there is no main window, so slots may call it at any time.
void HDRPostProcessingDockWidget::usageCode(const char* code)
{
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

// The order matters: a preview calculation still under way is stopped before the image run is
// requested, and the previews are refreshed after that request. Without a presets dock only the
// image run remains. Callers must have stored their new values before calling this.
void HDRPostProcessingDockWidget::requestPostProcessingWithPresets()
{
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// ---- grey conversion ----

void HDRPostProcessingDockWidget::InitializeGreyConversion()
{
    const bool large = GUI::IsLargeScreen();
    m_pGreyConversionGroupBox = new QGroupBox(tr("Grauwandlung"), this);
    setGroupWidth(m_pGreyConversionGroupBox);
    m_pContentLayout->addWidget(m_pGreyConversionGroupBox);
    setPanel(eTB_GreyConversion, m_pGreyConversionGroupBox);
    auto* layout = new QVBoxLayout(m_pGreyConversionGroupBox);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pFarbfilterResetButton =
        groupButton(QString(), QStringLiteral("FarbfilterToDefault"), tr("Tooltip Farbfilter Reset"), false, this);
    m_pFarbfilterResetButton->setFixedSize(18, large ? 22 : 18);
    // Starts disabled because both sliders begin at their defaults; updateGreyScaleResetButton
    // enables it once one of them moves away.
    m_pFarbfilterResetButton->setEnabled(false);
    connect(m_pFarbfilterResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::farbfilterButtonClicked);
    row->addWidget(m_pFarbfilterResetButton);
    // The buttons grow with the base size. The division is a whole-number one: a base size of 90
    // gives 10 + 18 = 28 pixels.
    const int side = BaseSize() / 9 + 18;
    for (const SColorFilter& f : kColorFilters) {
        GUI::CPushButton* b = groupButton(QString(), QLatin1String(f.szIcon), tr(f.szTip), false, this);
        b->setFixedSize(side, side);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::farbfilterButtonClicked);
        row->addWidget(b);
        // Storing the button through the table's member pointer is what allows
        // farbfilterButtonClicked to compare the sender with the same entry.
        this->*f.button = b;
    }
    // The ends are labelled -180° and 180° while the range is 0 to 360, so the relative value 0.5
    // is the middle of the scale and serves as the default.
    m_pGreyScaleColorSlider = new HDRSlider(this, tr("Farbton"), tr("-180°"), tr("180°"), QStringLiteral("°"), 0, 360,
                                            10, 1, false, QLatin1String(kGreyHueStops), false, 1);
    m_pGreyScaleColorSlider->setToolTip(richToolTip(tr("tooltip Greyscale Farbton Slider")));
    m_pGreyScaleColorSlider->setValueRel(0.5f);
    m_pGreyScaleColorSlider->setDefaultValueRel(0.5f);
    m_pGreyScaleIntensitySlider =
        new HDRSlider(this, tr("Intensität"), tr("schwach"), tr("stark"), QStringLiteral("%"), 0, 300, 10, 1, false,
                      QStringLiteral("stop:0 #7f7f7f, stop:1 #ffffff"), false, 1);
    m_pGreyScaleIntensitySlider->setToolTip(richToolTip(tr("tooltip Greyscale Intensity Slider")));
    m_pGreyScaleIntensitySlider->setDefaultValueRel(0.0f);
    m_pGreyScaleIntensitySlider->resetToDefault();
    setSlowKeys(m_pGreyScaleColorSlider);
    setSlowKeys(m_pGreyScaleIntensitySlider);
    // Connected only after start values and defaults are set, so building the group cannot reach
    // GreyScaleChanged and request a run.
    connect(m_pGreyScaleColorSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::greyScaleColorSliderChanged);
    connect(m_pGreyScaleIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::greyScaleIntensitySliderChanged);
    layout->addWidget(m_pGreyScaleColorSlider);
    layout->addWidget(m_pGreyScaleIntensitySlider);
    m_pGreyConversionGroupBox->hide();
}

// One slot serves the reset button and the eight filters and tells them apart by the sender. It
// therefore has to be reached through a signal; a direct call has no matching sender and acts like
// a reset without a usage code.
void HDRPostProcessingDockWidget::farbfilterButtonClicked()
{
    // These start values are the reset state. A filter button overwrites them in the loop, while
    // the reset button matches no entry and leaves them as they are.
    float hue = 0.5f;
    float intensity = 0.0f;
    if (sender() == m_pFarbfilterResetButton)
        usageCode("0478_ColorFilterReset");
    for (int i = 0; i < 8; ++i)
        if (sender() == this->*kColorFilters[i].button) {
            usageCode(kColorFilterCodes[i]);
            hue = kColorFilters[i].fHue;
            intensity = kColorFilters[i].fIntensity;
        }
    // Both sliders are set before GreyScaleChanged reads them back, so the pair goes out together:
    // a click on red passes on hue 0 and intensity 0.333.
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

// The common end of the button and slider slots. The values are read from the sliders, handed to
// the preset tiles and the bound setting, and only then is the run requested, so that it works
// with the new pair. The tiles are updated even when no setting is bound.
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

// The button is enabled as soon as one of the two values is off its default: hue 0.5 with
// intensity 0.333 enables it, hue 0.5 with intensity 0 disables it.
void HDRPostProcessingDockWidget::updateGreyScaleResetButton()
{
    if (m_pFarbfilterResetButton)
        m_pFarbfilterResetButton->setEnabled(Differs(m_pGreyScaleColorSlider->valueRel(), 0.5f) ||
                                             Differs(m_pGreyScaleIntensitySlider->valueRel(), 0.0f));
}

// ---- film type ----

void HDRPostProcessingDockWidget::InitializeFilmtypes()
{
    const bool large = GUI::IsLargeScreen();
    m_pFilmTypGroupBox = new QGroupBox(tr("Filmtyp"), this);
    setGroupWidth(m_pFilmTypGroupBox);
    m_pContentLayout->addWidget(m_pFilmTypGroupBox);
    setPanel(eTB_Filmtypes, m_pFilmTypGroupBox);
    auto* layout = new QVBoxLayout(m_pFilmTypGroupBox);
    layout->setContentsMargins(11, 11, 11, 11);
    m_pFilmTypResetButton =
        groupButton(QString(), QStringLiteral("FilmTypeToDefault"), tr("Tooltip Filmtyp ResetButton"), false, this);
    m_pFilmTypResetButton->setFixedSize(18, large ? 24 : 20);
    m_pFilmTypResetButton->setEnabled(false);
    connect(m_pFilmTypResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypResetButtonClicked);
    m_pFilmTypBrowserButton =
        groupButton(QString(), QStringLiteral("HDRBrowser"), tr("Tooltip FilmType Browser Button"), false, this);
    m_pFilmTypBrowserButton->setFixedSize(32, large ? 32 : 26);
    m_pFilmTypBrowserButton->setFlat(false);
    connect(m_pFilmTypBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked);
    m_pFilmTypComboBox = new GUI::CComboBox(this);
    m_pFilmTypComboBox->setToolTip(richToolTip(tr("Tooltip Filmtyp")));
    // The list is filled before the combo box is connected. Adding the first row to an empty combo
    // box changes its current index, and the slot would then use the two sliders that are created
    // further down.
    m_iFilmTypCount = readFilmTypeList(Helper::GetSettingsFolder() + QStringLiteral("filmtypes_tarvo.xml"),
                                       m_pFilmTypComboBox, m_aFilmTypValues);
    m_pFilmTypComboBox->setMaxVisibleItems(70);
    m_pFilmTypComboBox->setFixedHeight(large ? 32 : 24);
    connect(m_pFilmTypComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::filmTypIndexChanged);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pFilmTypPreButton =
        groupButton(QString(), QStringLiteral("FilmTypPre"), tr("Tooltip Filmtyp PreButton"), true, this);
    m_pFilmTypPreButton->setFixedSize(18, large ? 24 : 20);
    // The two buttons show one stored number: 0 checks the first, 1 the second. The click slots
    // keep them opposite from here on.
    m_pFilmTypPreButton->setChecked(MP_GetFilmTypePost() == 0);
    connect(m_pFilmTypPreButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filmTypPreButtonClicked);
    m_pFilmTypPostButton =
        groupButton(QString(), QStringLiteral("FilmTypPost"), tr("Tooltip Filmtyp PostButton"), true, this);
    m_pFilmTypPostButton->setFixedSize(18, large ? 24 : 20);
    m_pFilmTypPostButton->setChecked(MP_GetFilmTypePost() == 1);
    connect(m_pFilmTypPostButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filmTypPostButtonClicked);
    // The second button stays hidden even when the group is shown, since an explicit hide outlasts
    // the showing of the parent. Its checked state is still kept up to date, because the slots of
    // both buttons refer to each other.
    m_pFilmTypPostButton->hide();
    // The casts give the list a single element type; the compiler cannot deduce one from different
    // widget pointers.
    for (QWidget* w : {static_cast<QWidget*>(m_pFilmTypBrowserButton), static_cast<QWidget*>(m_pFilmTypResetButton),
                       static_cast<QWidget*>(m_pFilmTypComboBox), static_cast<QWidget*>(m_pFilmTypPreButton),
                       static_cast<QWidget*>(m_pFilmTypPostButton)})
        row->addWidget(w);
    m_pFilmTypIntensitySlider =
        new HDRSlider(this, tr("Intensität"), tr("schwach"), tr("stark"), QStringLiteral("%"), 0, 100, 10, 1, false,
                      QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"), false, 1);
    m_pFilmTypIntensitySlider->setToolTip(richToolTip(tr("tooltip Filmtype Intensity Slider")));
    m_pFilmTypIntensitySlider->setDefaultValueRel(1.0f);
    m_pFilmTypIntensitySlider->resetToDefault();
    m_pFilmTypGrainingSlider =
        new HDRSlider(this, tr("Körnung"), tr("gering"), tr("hoch"), QStringLiteral("%"), 0, 100, 10, 1, false,
                      QStringLiteral("stop:0 #6f6f6f, stop:0.1 #8f8f8f, stop:0.2 #5f5f5f, stop:0.3 #9f9f9f, "
                                     "stop:0.4 #5f5f5f, stop:0.5 #afafaf, stop:0.6 #4f4f4f, stop:0.7 #bfbfbf, "
                                     "stop:0.8 #3f3f3f, stop:0.9 #cfcfcf, stop:1 #2f2f2f"),
                      false, 1);
    m_pFilmTypGrainingSlider->setToolTip(richToolTip(tr("tooltip Filmtype Graining Slider")));
    // The value 0.2 holds until a film type with its own record is chosen;
    // handleFilmTypIndexChanged falls back to the same number when there is no record.
    m_pFilmTypGrainingSlider->setDefaultValueRel(0.2f);
    m_pFilmTypGrainingSlider->resetToDefault();
    // As in the other groups, the signals are connected after the resets, so setting the start
    // values does not run the slots.
    connect(m_pFilmTypIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypIntensitySliderChanged);
    connect(m_pFilmTypGrainingSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypGrainingSliderChanged);
    for (HDRSlider* s : {m_pFilmTypIntensitySlider, m_pFilmTypGrainingSlider}) {
        setSlowKeys(s);
        layout->addWidget(s);
        s->hide();
    }
    m_pFilmTypGroupBox->hide();
}

float HDRPostProcessingDockWidget::filmTypeNeutralValue(int attribute)
{
    // An index outside the 25 attributes gives 0 instead of reading past the table.
    return attribute >= 0 && attribute < 25 ? kFilmTypeNeutral[attribute] : 0.0f;
}

// Fills the combo box and the value table in one pass and returns the number of film types
// accepted. Either target may be null, and the count is then still correct. A table must have room
// for c_iFilmTypeRecords entries.
int HDRPostProcessingDockWidget::readFilmTypeList(const QString& path, QComboBox* box, SFilmTypValues* table)
{
    QDomDocument document;
    // Only a regular file (after links) of sane size: a FIFO would block the
    // open, a folder or device never ends.
    const QFileInfo info(path);
    QFile file(path);
    // The tests run before the open, as the order of the conditions requires. If one fails, the
    // document stays empty, the loop finds no entries and the function returns 0 without an error
    // message.
    if (info.isFile() && info.size() <= c_iFilmTypeFileLimit && file.open(QIODevice::ReadOnly)) {
        QString message;
        int line = 0;
        int column = 0;
        if (!document.setContent(&file, &message, &line, &column))
            std::printf("ERROR in filmtypes.xml: %s at line %d column %d\n", message.toLocal8Bit().constData(), line,
                        column);
        file.close();
    }
    std::printf("filmtypes: ");
    int n = 0;
    const QDomNodeList entries = document.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < entries.size(); ++i) {
        const QDomElement e = entries.at(i).toElement();
        const QString name = e.attribute(QStringLiteral("name"));
        // An entry counts only if it is marked visible with exactly "1" and its version is at most
        // 300; a missing version reads as 0 and passes. The last test keeps n inside the table,
        // and once the table is full it drops separators as well.
        if (e.attribute(QStringLiteral("visible")) != QLatin1String("1") ||
            e.attribute(QStringLiteral("version")).toInt() > 300 || n >= c_iFilmTypeRecords)
            continue;
        // A separator takes a row in the combo box but no record number, so rows and records drift
        // apart. With the entries A, Separator, B the rows are 0, 1, 2 while B is record 1. That
        // is why each film type carries its number as item data.
        if (name.contains(QLatin1String("Separator"))) {
            if (box)
                box->insertSeparator(box->count());
        } else {
            if (box)
                box->addItem(QIcon(), name, n);
            if (table)
                for (int k = 0; k < 25; ++k)
                    table[n].afValues[k] = FilmTypeValue(e, k);
            // Advanced only after the number was used for both the item data and the table row,
            // which keeps the two in step.
            ++n;
        }
        std::printf("%s, ", name.toLocal8Bit().constData());
    }
    std::printf("\n");
    // Standard output may be buffered when it goes to a file or pipe; the flush brings the list
    // out at once.
    std::fflush(stdout);
    return n;
}

// Returns the record number stored with the row, not the row itself. The result 0 stands for no
// film type and also covers a missing combo box, a row without data and a number at or above the
// count, so callers need only test for greater than 0.
int HDRPostProcessingDockWidget::currentFilmType() const
{
    // A number without a record is no film type.
    const int n = m_pFilmTypComboBox ? m_pFilmTypComboBox->currentData(Qt::UserRole).toInt() : 0;
    return n > 0 && n < filmTypeCount() ? n : 0;
}

// Unlike currentFilmType, this treats 0 as a valid record. The pointer leads to the 25 values
// inside the dock's own table, so callers must not free it and must check for null.
const float* HDRPostProcessingDockWidget::filmTypeRecord(int id) const
{
    // Records past the accepted ones are never read.
    return id >= 0 && id < filmTypeCount() ? m_aFilmTypValues[id].afValues : nullptr;
}

// Before the slider exists the intensity is 0, so the function can be called while the dock is
// still being built.
float HDRPostProcessingDockWidget::filmTypeIntensity() const
{
    return m_pFilmTypIntensitySlider ? m_pFilmTypIntensitySlider->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::filmTypeGraining() const
{
    return m_pFilmTypGrainingSlider ? m_pFilmTypGrainingSlider->valueRel() : 0.0f;
}

// The work is done by the index signal, which leads to filmTypIndexChanged. If the first row is
// already current, Qt sends no signal and nothing is recalculated.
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

// Brings sliders, preset tiles and the bound setting in line with the chosen row. It requests no
// run itself; filmTypIndexChanged does that afterwards, when the new values are in place.
void HDRPostProcessingDockWidget::handleFilmTypIndexChanged()
{
    const int raw = m_pFilmTypComboBox->currentData(Qt::UserRole).toInt();
    const int n = currentFilmType();
    // The raw number decides here, not the checked one: a row whose number has no record counts as
    // film type 0 but can still be left through the reset button.
    m_pFilmTypResetButton->setEnabled(raw != 0);
    m_pFilmTypIntensitySlider->setValueRel(1.0f);
    const float* record = filmTypeRecord(n);
    // The default has to be set before the reset, which moves the slider to it. A record with
    // grain strength 0.4 puts both default and position at 0.4; without a record both become 0.2.
    m_pFilmTypGrainingSlider->setDefaultValueRel(record ? record[c_iFilmTypeGrainStrength] : 0.2f);
    m_pFilmTypGrainingSlider->resetToDefault();
    if (g_pPresetsDock)
        g_pPresetsDock->setFilmTypeOnAllPresets(n);
    if (m_pPostProcessing)
        m_pPostProcessing->SetFilmType(n);
}

// A click has already toggled this button, so the partner simply takes the opposite state, and
// clicking the checked button switches to the other one. setChecked sends no clicked signal, so
// the two slots do not call each other.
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

// Both click slots end here after the pair is consistent, so reading one button is enough: checked
// stores 0, unchecked stores 1.
void HDRPostProcessingDockWidget::SetFilmTypPrePost()
{
    MP_UI_SetFilmTypePost(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    // The choice is stored in any case, but without a film type no run is requested for it.
    if (currentFilmType() > 0)
        requestPostProcessingWithPresets();
}

// ---- colour tones ----

void HDRPostProcessingDockWidget::InitializeColorTones()
{
    const bool large = GUI::IsLargeScreen();
    m_pColorTonesCollapsible = nullptr;
    // Every text first, before any control exists.
    const QString title = tr("Farbtonungen");
    const QString groupTip = tr("tooltip Farbtonungen Groupbox");
    const QString resetTip = tr("Tooltip ColorTones Reset");
    // The macro only marks the keys for the translation tools and leaves them unchanged; the
    // actual lookup is done by tr in the loop below.
    static const char* const kTypeTips[8] = {QT_TR_NOOP("Tooltip Colortones 1"), QT_TR_NOOP("Tooltip Colortones 2"),
                                             QT_TR_NOOP("Tooltip Colortones 3"), QT_TR_NOOP("Tooltip Colortones 4"),
                                             QT_TR_NOOP("Tooltip Colortones 5"), QT_TR_NOOP("Tooltip Colortones 6"),
                                             QT_TR_NOOP("Tooltip Colortones 7"), QT_TR_NOOP("Tooltip Colortones 8")};
    QString typeTips[8];
    for (int k = 0; k < 8; ++k)
        typeTips[k] = tr(kTypeTips[k]);
    const QString opacityTip = tr("tooltip ColorTones Deckkraft Slider");
    const QString saturationTip = tr("tooltip ColorTones Saturation Slider");
    const QString hueTip = tr("tooltip ColorTones Angle Slider");

    // The numbering is fixed throughout this group: slider 1 is opacity, slider 2 saturation and
    // slider 3 hue, the same order as the columns of kColorTonePresets.
    m_pColorTonesSlider1 = new HDRSlider(this, tr("Deckkraft"), tr("gering"), tr("hoch"), QStringLiteral("%"), 0, 100,
                                         10, 1, false, QLatin1String(kToneGreyStops), false, 1);
    m_pColorTonesSlider1->setToolTip(richToolTip(opacityTip));
    m_pColorTonesSlider2 = new HDRSlider(this, tr("Sättigung"), tr("gering"), tr("hoch"), QStringLiteral("%"), 0, 100,
                                         10, 1, false, QLatin1String(kToneGreyStops), false, 1);
    m_pColorTonesSlider2->setToolTip(richToolTip(saturationTip));
    m_pColorTonesSlider3 = new HDRSlider(this, tr("Farbton"), tr("-180°"), tr("180°"), QStringLiteral("°"), 0, 360, 10,
                                         1, false, QLatin1String(kToneHueStops), false, 1);
    m_pColorTonesSlider3->setToolTip(richToolTip(hueTip));
    // The sliders keep the middle of their range as default.
    for (HDRSlider* s : {m_pColorTonesSlider1, m_pColorTonesSlider2, m_pColorTonesSlider3}) {
        s->setValueRel(0.0f);
        setSlowKeys(s);
        s->hide();
        // Connected after the start value is set. All three share one slot because a change of any
        // of them needs the same refresh and the same run.
        connect(s, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::ColorTonesChanged);
    }

    m_pColorTonesGroupBox = new QGroupBox(title, this);
    setGroupWidth(m_pColorTonesGroupBox);
    m_pContentLayout->addWidget(m_pColorTonesGroupBox);
    setPanel(eTB_Colortones, m_pColorTonesGroupBox);
    m_pColorTonesGroupBox->setToolTip(richToolTip(groupTip));
    auto* layout = new QVBoxLayout(m_pColorTonesGroupBox);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pColorTonesResetButton = groupButton(QString(), QStringLiteral("FarbfilterToDefault"), resetTip, false, this);
    m_pColorTonesResetButton->setFixedSize(large ? QSize(24, 24) : QSize(18, 18));
    m_pColorTonesResetButton->setEnabled(false);
    row->addWidget(m_pColorTonesResetButton);
    connect(m_pColorTonesResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::colortonesButtonClicked);
    // The array holds the addresses of the member pointers, so the loop can store each new button
    // in its member. Position k here belongs to icon number k + 1 and to preset row k.
    GUI::CPushButton** const types[8] = {&m_pColorTonesTypButton1, &m_pColorTonesTypButton2, &m_pColorTonesTypButton3,
                                         &m_pColorTonesTypButton4, &m_pColorTonesTypButton5, &m_pColorTonesTypButton6,
                                         &m_pColorTonesTypButton7, &m_pColorTonesTypButton8};
    for (int k = 0; k < 8; ++k) {
        GUI::CPushButton* b =
            groupButton(QString(), QStringLiteral("Farbtonung%1").arg(k + 1), typeTips[k], true, this);
        b->setFixedSize(large ? QSize(34, 34) : QSize(24, 24));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::colortonesButtonClicked);
        *types[k] = b;
    }
    m_pColorTonesProtectSpacerLabel = new QLabel(this);
    m_pColorTonesProtectSpacerLabel->setFixedHeight(8);
    layout->addWidget(m_pColorTonesProtectSpacerLabel);
    m_pColorTonesProtectLabel = new _QLabel(this);
    m_pColorTonesProtectLabel->setStyleSheet(QStringLiteral("font: 16px; font-weight: bold;"));
    m_pColorTonesProtectLabel->setAlignment(Qt::AlignCenter);
    m_pColorTonesProtectLabel->setText(tr("ColorTones: Bereiche schützen"));
    layout->addWidget(m_pColorTonesProtectLabel);
    m_pColorTonesProtectComboBox = new GUI::CComboBox(this);
    layout->addWidget(m_pColorTonesProtectComboBox);
    m_pColorTonesProtectComboBox->setToolTip(richToolTip(tr("Tooltip ColorTonesProtect Combobox")));
    // Filled before the signal is connected, so adding the rows does not start a refresh or a run
    // while the group is still being built.
    fillProtectMaskComboBox(m_pColorTonesProtectComboBox);
    m_pColorTonesProtectComboBox->setFixedHeight(large ? 32 : 26);
    connect(m_pColorTonesProtectComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::colorTonesProtectComboBoxChanged);
    m_pColorTonesSliderSpacerLabel = new QLabel(this);
    m_pColorTonesSliderSpacerLabel->setFixedHeight(8);
    layout->addWidget(m_pColorTonesSliderSpacerLabel);
    // Shown in the order hue, saturation, opacity, the reverse of their numbering.
    layout->addWidget(m_pColorTonesSlider3);
    layout->addWidget(m_pColorTonesSlider2);
    layout->addWidget(m_pColorTonesSlider1);
}

// Serves the eight tone buttons and the reset button. The steps build on each other: check states
// first, then slider values, then defaults taken from those values, then the visible controls, and
// the run last.
void HDRPostProcessingDockWidget::colortonesButtonClicked()
{
    // The buttons are checkable but not grouped by Qt, so exclusiveness is made by hand: all are
    // cleared and the sender is checked again below. Clicking the active tone therefore keeps it
    // on and restores its preset.
    const auto typeButtons = colorTonesTypButtons();
    for (GUI::CPushButton* b : typeButtons)
        b->setChecked(false);
    if (sender() == m_pColorTonesResetButton) {
        usageCode("0417_ColorTonesReset");
        // Reset also takes the protection choice back to the first row. A change of tone leaves it
        // alone, so it carries over from one preset to the next.
        GUI::SetCurrentIndex(m_pColorTonesProtectComboBox, 0, true);
        for (HDRSlider* s : {m_pColorTonesSlider1, m_pColorTonesSlider2, m_pColorTonesSlider3})
            s->setValueRel(0.0f);
    } else {
        usageCode("0416_ColorTonesButton");
    }
    // Button and preset share the index: the first button sets opacity 0.5, saturation 0.5 and hue
    // 24/360. The reset button matches none, so all tones stay unchecked and getColorTonesType
    // returns 0.
    for (int k = 0; k < 8; ++k)
        if (sender() == typeButtons[k]) {
            m_pColorTonesSlider1->setValueRel(kColorTonePresets[k][0]);
            m_pColorTonesSlider2->setValueRel(kColorTonePresets[k][1]);
            m_pColorTonesSlider3->setValueRel(kColorTonePresets[k][2]);
            typeButtons[k]->setChecked(true);
        }
    // The reset of a slider returns to the chosen preset.
    for (HDRSlider* s : {m_pColorTonesSlider1, m_pColorTonesSlider2, m_pColorTonesSlider3})
        s->setDefaultValue(s->value());
    updateColorTonesControls();
    requestPostProcessingWithPresets();
}

// The controls are refreshed as well, because a new hue changes the colours of the saturation
// slider's groove.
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

// Derives the state of the group from the check states of the tone buttons alone. With no tone
// chosen the sliders, labels and protection combo box are hidden, the reset button is disabled,
// and only the row of buttons remains usable.
void HDRPostProcessingDockWidget::updateColorTonesControls()
{
    const bool on = getColorTonesType() > 0;
    for (QWidget* w :
         {static_cast<QWidget*>(m_pColorTonesSlider1), static_cast<QWidget*>(m_pColorTonesSlider2),
          static_cast<QWidget*>(m_pColorTonesSlider3), static_cast<QWidget*>(m_pColorTonesProtectLabel),
          static_cast<QWidget*>(m_pColorTonesProtectSpacerLabel), static_cast<QWidget*>(m_pColorTonesSliderSpacerLabel),
          static_cast<QWidget*>(m_pColorTonesProtectComboBox)})
        w->setVisible(on);
    m_pColorTonesResetButton->setEnabled(on);
    // Done even while the slider is hidden, so its groove already fits the current hue when it
    // appears.
    updateColorTonesSaturationGradient();
}

void HDRPostProcessingDockWidget::updateColorTonesSaturationGradient()
{
    float c[3];
    // Only the first of the two colours is needed here; null tells the function to leave out the
    // second.
    getColorTonesColors(&c[0], &c[1], &c[2], nullptr, nullptr, nullptr);
    // The tone colour raised to 0.01 and to 1.01, each of unit length.
    auto hex = [&c](float e) {
        // The components are scaled from 0 to 1 up to 0 to 255 and cut off, not rounded: 0.5 gives
        // 127, 1.0 gives 255.
        float v[3];
        normalizeColorTone(c[0], c[1], c[2], e, &v[0], &v[1], &v[2]);
        return HDRMainWindow::colorToHexString(int(v[0] * 255.0f), int(v[1] * 255.0f), int(v[2] * 255.0f), 1.0f);
    };
    // The left end shows the tone at saturation 0, the right end at saturation 1. The hash sign is
    // added here, in front of the digits that the helper delivers.
    m_pColorTonesSlider2->setGrooveGradient(QStringLiteral("stop:0.0 #") + hex(0.0f) + QStringLiteral(", stop:1.0 #") +
                                            hex(1.0f));
}

// Gives the number of the checked tone counted from 1, or 0 for none. Buttons not yet created
// count as unchecked. The search runs downwards, so the higher number would win if two were
// checked.
int HDRPostProcessingDockWidget::getColorTonesType() const
{
    const auto typeButtons = colorTonesTypButtons();
    for (int k = 8; k >= 1; --k)
        if (typeButtons[k - 1] && typeButtons[k - 1]->isChecked())
            return k;
    return 0;
}

// Returns the relative slider value, 0 to 1, whether or not a tone is chosen. Callers that need to
// know if the tone applies must ask getColorTonesType.
float HDRPostProcessingDockWidget::getColorTonesOpacity() const
{
    return m_pColorTonesSlider1 ? m_pColorTonesSlider1->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::getColorTonesSaturation() const
{
    return m_pColorTonesSlider2 ? m_pColorTonesSlider2->valueRel() : 0.0f;
}

// Computes two colours from the hue slider. Each output may be null, so callers can ask for just
// the components they need. Without a slider the colours for hue 0 are returned.
void HDRPostProcessingDockWidget::getColorTonesColors(float* r, float* g, float* b, float* cr, float* cg,
                                                      float* cb) const
{
    // All six results go into a local array first, so the calculation gets valid targets whichever
    // outputs the caller left out.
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

// The calculation lies in PostProcessingServices; this wrapper only adds that each output may be
// null. The inputs are taken by value and the results are buffered, so an output may point to the
// variable an input came from.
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
