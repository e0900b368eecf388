// The tab "Berechnung" of the options window: kernel size and shape, sample
// rate, weight-map smoothing, exposure curve, tone-mapping iterations,
// luminance weights and mask mode, with their rows of the read, apply and
// defaults passes.

#include "gui/windows/hdr_options_window.h"

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_services.h"
#include "model/threadsafe_pixmap.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Handed to MP_UI_SetLuminancePerPixelFlags whenever the supersampling box is ticked, and 0
// otherwise. The click handler and the settings reader share this constant, so both routes put the
// engine in the same state.
constexpr int c_iPerPixelFlags = 0x2221;

// Either dimension alone is enough: 3840x2160 counts as large, 2560x1440 does not. Fonts, spacing,
// combo box heights and the width of the mask group depend on this answer.
bool CalcTabLargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

// The thresholds must be tested from the largest down, because a large screen also meets the
// middle condition. NewCalcSlider adds a third of the result to 250, which gives slider widths of
// 333, 300 or 276 pixels.
int CalcTabScreenBase()
{
    if (CalcTabLargeScreen())
        return 250;
    if (MP_GetScreenWidth() >= 2176 || MP_GetScreenHeight() >= 1224)
        return 150;
    return 80;
}

// The key is looked up at run time in the HDROptionsWindow translation context. Callers therefore
// wrap their literals in QT_TRANSLATE_NOOP with that same context, otherwise the translation tools
// would not collect them.
QString CalcTip(const char* key)
{
    return GUI::RichToolTip(HDROptionsWindow::tr(key));
}

// Adds a titled group to the page and hands back through content the layout that the caller must
// fill. That is the vertical column of the group, or with row set a horizontal line nested in it.
// content is written without a check and must not be null.
QGroupBox* NewCalcGroup(QWidget* page, const QString& title, QVBoxLayout* pageLayout, QBoxLayout** content,
                        bool row)
{
    auto* group = new QGroupBox(title, page);
    auto* column = new QVBoxLayout(group);
    if (CalcTabLargeScreen()) {
        group->setStyleSheet(QStringLiteral("QGroupBox { font: 20px; }"));
        // Leaves room under the title, which the style sheet above enlarges on large screens.
        column->addSpacing(12);
    }
    if (row) {
        auto* line = new QHBoxLayout();
        line->setAlignment(Qt::AlignLeft);
        column->addLayout(line);
        *content = line;
    } else {
        column->setAlignment(Qt::AlignLeft);
        *content = column;
    }
    pageLayout->addWidget(group);
    return group;
}

QString PreviewLabelStyle()
{
    // The one arg call replaces all three %1 marks, so the background becomes rgb(46,46,46). The
    // border colour stays a placeholder that resolveStyleSheet is given to fill in. The removal
    // text in the fallback below must match this piece exactly, including its trailing blank.
    const QString sheet = QStringLiteral("border-style: inset; border-width: 2px; border-color: #STYLE_BORDERCOLOR; "
                                         "background: rgb(%1,%1,%1);")
                              .arg(46);
    // Without a main window there is no style to take the border colour from.
    return g_pMainWindow ? g_pMainWindow->resolveStyleSheet(sheet, 0x7fffffff)
                         : QString(sheet).remove(QStringLiteral("border-color: #STYLE_BORDERCOLOR; "));
}

// The fixed size matters beyond the layout: the drawing methods read width() and height() of these
// labels to size their pixel buffers. A null tip leaves the label without a tooltip.
QLabel* NewPreviewLabel(QWidget* page, int width, int height, const char* tip)
{
    auto* label = new QLabel(page);
    label->setFixedSize(width, height);
    label->setAlignment(Qt::AlignCenter);
    label->setScaledContents(false);
    label->setStyleSheet(PreviewLabelStyle());
    if (tip)
        label->setToolTip(CalcTip(tip));
    return label;
}

// Shows drawn ARGB pixels on a label.
void ShowCalcPixels(QLabel* label, const unsigned int* pixels, int width, int height)
{
    // QImage wraps the caller's buffer without copying it, so the pixels must stay valid while the
    // image is in use. The stride of 4 * width means that the rows must be packed without padding.
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, 4 * width, QImage::Format_ARGB32);
    const CThreadSafePixmap pixmap = CreatePixmapThreadSafe(&image);
    label->setPixmap(pixmap.m_Pixmap);
}

// A stored number that is finite, or nothing.
bool CalcStoredFloat(const QSettings& settings, const QString& key, float& value)
{
    // On every failure path value stays untouched, so a caller can preset it with a fallback and
    // ignore the result.
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const double v = settings.value(key).toDouble(&ok);
    // Text such as "nan" or "inf" converts successfully, so ok alone is not enough. A NaN would
    // also pass through the clamp below unchanged.
    if (!ok || !std::isfinite(v))
        return false;
    // Clamping in double keeps the conversion to float in range: a stored 1e300 becomes 1e6. It
    // does not limit the number to the range of any slider.
    value = static_cast<float>(std::clamp(v, -1e6, 1e6));
    return true;
}

// Integer counterpart of CalcStoredFloat, with value likewise unchanged on failure. The number is
// not checked against a range, so a damaged file can deliver an index that no combo box item has.
bool CalcStoredInt(const QSettings& settings, const QString& key, int& value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const int v = settings.value(key).toInt(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

// defaultValue is in the same unit as minimum and maximum, not in the relative scale of valueRel.
// The slider already stands at its default when it is returned, before a caller connects its
// signals.
HDRSlider* NewCalcSlider(QWidget* page, const QString& title, const QString& left, const QString& right,
                         const QString& unit, int minimum, int maximum, int singleStep, const char* grooveStops,
                         int defaultValue)
{
    auto* slider = new HDRSlider(page, title, left, right, unit, minimum, maximum, singleStep, 1, true,
                                 QLatin1String(grooveStops), false, 1);
    slider->setDefaultValue(defaultValue);
    slider->resetToDefault();
    slider->setFixedWidth(250 + CalcTabScreenBase() / 3);
    return slider;
}

} // namespace

// Creates the widgets group by group and connects the signals of each group only after its widgets
// exist, because the handlers read several of them at once. m_pCalculationPage must be set before
// the call, as it becomes the parent of the widgets.
void HDROptionsWindow::buildCalculationPage(QVBoxLayout* page)
{
    QWidget* p = m_pCalculationPage;
    QBoxLayout* content = nullptr;

    // "Qualität"
    NewCalcGroup(p, tr("Qualität"), page, &content, false);
    auto* warning = new QLabel(tr("Warnung CalcOptions"), p);
    warning->setAlignment(Qt::AlignLeft);
    content->addWidget(warning);
    auto* gap = new QLabel(QStringLiteral(" "), p);
    gap->setFixedSize(10, 6);
    content->addWidget(gap);
    auto* row = new QHBoxLayout();
    content->addLayout(row);
    auto* sliders = new QVBoxLayout();
    row->addLayout(sliders);
    const char* greyGroove = "stop:0 #3f3f3f, stop:1 #bfbfbf";
    m_pQualitySlider = NewCalcSlider(p, tr("Berechnungsqualität"), tr("-"), tr("+"), QStringLiteral("%"), 1, 200, 5,
                                     greyGroove, 100);
    m_pQualitySlider->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pQualitySlider")));
    m_pSuperquadricSlider =
        NewCalcSlider(p, tr("Superquadrik"), tr("-"), tr("+"), QStringLiteral("%"), 1, 100, 5, greyGroove, 50);
    m_pSuperquadricSlider->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pSuperquadricSlider")));
    sliders->addWidget(m_pQualitySlider);
    sliders->addWidget(m_pSuperquadricSlider);
    row->addSpacing(10);
    m_pQualityLabel = NewPreviewLabel(p, 101, 101, QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pQualityLabel"));
    row->addWidget(m_pQualityLabel);
    row->addSpacing(10);
    auto* levels = new QVBoxLayout();
    levels->setSpacing(1);
    row->addLayout(levels);
    auto* levelTitle = new QLabel(tr("Abtastrate"), p);
    levelTitle->setFixedSize(160, 18);
    levelTitle->setAlignment(Qt::AlignTop);
    levels->addWidget(levelTitle);
    const QString levelTexts[c_iSampleRateCount] = { tr("niedrig"), tr("normal"), tr("hoch"),
                                                     tr("ultra"),   tr("extrem"), tr("ultimativ") };
    for (int i = 0; i < c_iSampleRateCount; ++i) {
        auto* button = new QPushButton(levelTexts[i], p);
        // No button group makes these buttons exclusive; sampleRateClicked does that by hand. The
        // index in the array is also the index into c_fSampleRates, so the order of the texts must
        // follow that table.
        button->setCheckable(true);
        button->setFixedSize(160, 18);
        button->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Abtastrate low")));
        // The two highest levels are hidden but still created, so loops over the array need no
        // null check. A stored rate can still select one of them.
        if (i >= 4) {
            button->setFlat(true);
            button->setVisible(false);
        }
        // clicked is not emitted by setChecked, so the defaults and read passes can set the
        // buttons without opening the message box of the handler.
        connect(button, &QPushButton::clicked, this, &HDROptionsWindow::sampleRateClicked);
        levels->addWidget(button);
        m_pSampleRateButtons[i] = button;
    }
    row->addSpacing(56);
    // Both sliders share one handler because the kernel picture depends on size and shape
    // together.
    connect(m_pQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    connect(m_pSuperquadricSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);

    // "Stacking Optionen"
    NewCalcGroup(p, tr("Stacking Optionen"), page, &content, false);
    auto* blurRow = new QHBoxLayout();
    content->addLayout(blurRow);
    m_pBlurModeLabel = new QLabel(tr("Glättungsmodus"), p);
    m_pBlurModeLabel->setFixedWidth(160);
    blurRow->addWidget(m_pBlurModeLabel);
    m_pBlurModeComboBox = new GUI::CComboBox(p);
    const char* const blurTexts[] = { QT_TR_NOOP("Linear"), QT_TR_NOOP("Bilinear"), QT_TR_NOOP("Trilinear"),
                                      QT_TR_NOOP("Quadlinear") };
    // Each item carries its index as data. writeCalculationKeys sends the data to the engine but
    // stores the index, so the two may differ if items are ever reordered.
    for (int i = 0; i < 4; ++i)
        m_pBlurModeComboBox->addItem(tr(blurTexts[i]), i);
    m_pBlurModeComboBox->setFixedWidth(150);
    if (CalcTabLargeScreen())
        m_pBlurModeComboBox->setFixedHeight(32);
    m_pBlurModeComboBox->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pBlurModeComboBox")));
    blurRow->addWidget(m_pBlurModeComboBox);
    blurRow->addStretch();
    // Connected after the items are added: the first item put into an empty combo box becomes
    // current and would otherwise already report a change.
    connect(m_pBlurModeComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    auto* curveRow = new QHBoxLayout();
    content->addLayout(curveRow);
    m_pOptimizeSlider = NewCalcSlider(p, tr("Belichtungskurve"), QStringLiteral("-"), QStringLiteral("+"),
                                      QStringLiteral("%"), -100, 100, 5, "stop:0 #0f0f0f, stop:1 #efefef", 0);
    m_pOptimizeSlider->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pOptimizeSlider")));
    // Hidden, yet still live: the read, write and defaults passes go on using the value of this
    // slider.
    m_pOptimizeSlider->setVisible(false);
    curveRow->addWidget(m_pOptimizeSlider);
    m_pOptimizeLabel = NewPreviewLabel(p, 101, 51, QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pOptimizeLabel"));
    m_pOptimizeLabel->setVisible(false);
    curveRow->addWidget(m_pOptimizeLabel);
    connect(m_pOptimizeSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::optimizeChanged);

    // "Tonemapping Optionen" (hidden)
    m_pTM3dGroupBox = NewCalcGroup(p, tr("Tonemapping Optionen"), page, &content, false);
    m_pTM3dRSlider = NewCalcSlider(p, tr("Iterationen"), tr("keine"), tr("maximal"), QStringLiteral(" "), 0, 20, 1,
                                   "stop:0 #1f1f1f, stop:1 #dfdfdf", 0);
    m_pTM3dRSlider->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Options m_pTM3dRSlider")));
    content->addWidget(m_pTM3dRSlider);
    m_pTM3dGroupBox->setVisible(false);
    connect(m_pTM3dRSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::TM3dChanged);

    buildLuminanceGroups(page);
}

// Builds the luminance and mask groups and wires them up at the end. The handlers touch check
// boxes, presets, sliders and labels together, so they rely on all of these members being set.
void HDROptionsWindow::buildLuminanceGroups(QVBoxLayout* page)
{
    QWidget* p = m_pCalculationPage;
    QBoxLayout* content = nullptr;
    const bool large = CalcTabLargeScreen();

    NewCalcGroup(p, tr("Luminanzkonvertierung"), page, &content, false);
    auto* boxes = new QHBoxLayout();
    boxes->setAlignment(Qt::AlignLeft);
    content->addLayout(boxes);
    m_pLuminanceAutoCheckBox = new QCheckBox(tr("SCA (Smart Colorspace Adaption) verwenden"), p);
    m_pLuminanceAutoCheckBox->setToolTip(CalcTip(
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip SCA (Smart Colorspace Adaption) verwenden")));
    m_pLuminanceAutoPerPixelCheckBox = new QCheckBox(tr("Supersampling (erhöhte Berechnungszeit)"), p);
    m_pLuminanceAutoPerPixelCheckBox->setToolTip(CalcTip(
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Supersampling")));
    boxes->addWidget(m_pLuminanceAutoCheckBox);
    boxes->addWidget(m_pLuminanceAutoPerPixelCheckBox);
    // Hiding the two boxes does not disable them. Their checked state still decides in
    // updateLuminanceControls whether the presets and weight sliders can be used.
    m_pLuminanceAutoCheckBox->setVisible(false);
    m_pLuminanceAutoPerPixelCheckBox->setVisible(false);

    auto* presetRow = new QHBoxLayout();
    presetRow->setAlignment(Qt::AlignLeft);
    content->addLayout(presetRow);
    m_pLuminancePresetsLabel = new QLabel(tr("Voreinstellungen"), p);
    m_pLuminancePresetsLabel->setFixedWidth(160);
    presetRow->addWidget(m_pLuminancePresetsLabel);
    m_pLuminancePresetsComboBox = new GUI::CComboBox(p);
    // The item data is the preset number for MP_GetLuminancePreset, and it does not follow the row
    // order: HDTV is row 3 with number 2. The settings store the row, so moving items changes what
    // existing settings select. Row 0 stands for free weights and is never looked up.
    m_pLuminancePresetsComboBox->addItem(tr("Benutzer"), -1);
    m_pLuminancePresetsComboBox->addItem(tr("Linear"), 1);
    m_pLuminancePresetsComboBox->addItem(tr("SDTV"), 3);
    m_pLuminancePresetsComboBox->addItem(tr("HDTV"), 2);
    m_pLuminancePresetsComboBox->setFixedWidth(150);
    if (large)
        m_pLuminancePresetsComboBox->setFixedHeight(32);
    m_pLuminancePresetsComboBox->setToolTip(CalcTip(
        QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pLuminancePresetsComboBox")));
    presetRow->addWidget(m_pLuminancePresetsComboBox);

    auto* wheelRow = new QHBoxLayout();
    wheelRow->setAlignment(Qt::AlignLeft);
    content->addLayout(wheelRow);
    auto* weights = new QVBoxLayout();
    wheelRow->addLayout(weights);
    m_pLuminanceRSlider = NewCalcSlider(p, tr("Rot"), QString(), QString(), QStringLiteral("%"), 0, 100, 5,
                                        "stop:0 #080000, stop:1 #f80000", 50);
    m_pLuminanceRSlider->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pLuminanceRSlider")));
    m_pLuminanceGSlider = NewCalcSlider(p, tr("Grün"), QString(), QString(), QStringLiteral("%"), 0, 100, 5,
                                        "stop:0 #000800, stop:1 #00f800", 50);
    m_pLuminanceGSlider->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pLuminanceGSlider")));
    m_pLuminanceBSlider = NewCalcSlider(p, tr("Blau"), QString(), QString(), QStringLiteral("%"), 0, 100, 5,
                                        "stop:0 #000008, stop:1 #0000f8", 50);
    m_pLuminanceBSlider->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pLuminanceBSlider")));
    for (HDRSlider* s : { m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider }) {
        weights->addWidget(s);
        // All three sliders share one slot, which finds out through sender() which of them moved.
        connect(s, &HDRSlider::valueUpdated, this, &HDROptionsWindow::luminanceSliderUpdated);
    }
    wheelRow->addSpacing(10);
    m_pLuminanceColorLabel = NewPreviewLabel(p, 101, 101,
        QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pLuminanceColorLabel"));
    wheelRow->addWidget(m_pLuminanceColorLabel);
    wheelRow->addSpacing(10);
    m_pLuminanceArrowLabel = new QLabel(p);
    m_pLuminanceArrowLabel->setFixedSize(34, 101);
    m_pLuminanceArrowLabel->setAlignment(Qt::AlignCenter);
    m_pLuminanceArrowLabel->setScaledContents(false);
    m_pLuminanceArrowLabel->setPixmap(
        GUI::ThemeIcon(QStringLiteral("PfeilRechts")).pixmap(QSize(32, 16), QIcon::Normal, QIcon::Off));
    wheelRow->addWidget(m_pLuminanceArrowLabel);
    wheelRow->addSpacing(10);
    m_pLuminanceGrayLabel = NewPreviewLabel(p, 101, 101,
        QT_TRANSLATE_NOOP("HDROptionsWindow", "m_pLuminanceGrayLabel"));
    wheelRow->addWidget(m_pLuminanceGrayLabel);

    QGroupBox* masks = NewCalcGroup(p, tr("Bereichsschutz und Masken"), page, &content, true);
    masks->setFixedWidth(large ? 877 : 689);
    m_pVRMaskLabel = new QLabel(tr("Modus:"), p);
    m_pVRMaskLabel->setFixedWidth(120);
    content->addWidget(m_pVRMaskLabel);
    m_pVRMaskComboBox = new GUI::CComboBox(p);
    m_pVRMaskComboBox->addItem(tr("MaskMode: Normal"));
    m_pVRMaskComboBox->addItem(tr("MaskMode: VR"));
    m_pVRMaskComboBox->setFixedWidth(300);
    if (large)
        m_pVRMaskComboBox->setFixedHeight(32);
    m_pVRMaskComboBox->setToolTip(CalcTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip m_pVRMaskComboBox")));
    content->addWidget(m_pVRMaskComboBox);

    // clicked reports user action only. Code that calls setChecked on these boxes has to update
    // the dependent controls and the engine flags itself.
    connect(m_pLuminanceAutoCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::luminanceAutoCheckBoxClicked);
    connect(m_pLuminanceAutoPerPixelCheckBox, &QCheckBox::clicked, this,
            &HDROptionsWindow::luminanceAutoPerPixelCheckBoxClicked);
    // The luminance callers of the model ask the SCA switch from any thread.
    connect(m_pLuminanceAutoCheckBox, &QCheckBox::toggled, this, [](bool on) {
        // toggled, unlike clicked, also fires when setChecked changes the state, so the defaults
        // and read passes reach ExposureServices through here as well.
        ExposureServices::SetSmartColorspaceAdaption(on);
        ExposureServices::SetLuminanceAutoOption(on);
    });
    connect(m_pLuminancePresetsComboBox, &QComboBox::currentIndexChanged, this,
            &HDROptionsWindow::luminancePresetSelected);
    connect(m_pVRMaskComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Every index other than 1 maps to 0, including -1 when no item is current. These items
        // carry no data, so their row order is what counts.
        m_iMaskMode.store(index == 1 ? 1 : 0, std::memory_order_relaxed);
    });
    // Qt runs slots in the order of connection, so m_iMaskMode already holds the new mode when
    // anythingChanged runs.
    connect(m_pVRMaskComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    // The callback captures nothing and looks up the window at each call, so it does nothing while
    // g_pOptionsWindow is null.
    ExposureServices::SetApplyLuminanceWeights([] {
        if (g_pOptionsWindow)
            g_pOptionsWindow->applyLuminanceWeights();
    });
}

// Redraws the kernel picture from both sliders and then reports a change. The defaults and read
// passes call it directly too, so anythingChanged also runs without user input.
void HDROptionsWindow::qualityChanged()
{
    const float q = m_pQualitySlider->valueRel();
    // Same formula as in writeCalculationKeys, so the picture shows the exponent that will be
    // applied. A relative value of 0.5 gives 3.5, and 1 gives 0.
    const float e = (1.0f - m_pSuperquadricSlider->valueRel()) * 7.0f;
    const float s = 0.55f * q + 0.4f;
    const int W = m_pQualityLabel->width();
    const int H = m_pQualityLabel->height();
    // The image grows with the quality but stays between 5 pixels and the label size. With q = 0.5
    // the scale is 0.675, so a label 101 pixels wide gets an image 68 pixels wide.
    const int w = std::min(std::max(static_cast<int>(static_cast<float>(W) * s), 5), std::max(W, 5));
    const int h = std::min(std::max(static_cast<int>(static_cast<float>(H) * s), 5), std::max(H, 5));
    std::vector<unsigned int> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    MP_UI_RenderKernelShape(pixels.data(), w, h, w, e);
    ShowCalcPixels(m_pQualityLabel, pixels.data(), w, h);
    anythingChanged();
}

void HDROptionsWindow::optimizeChanged()
{
    // Must stay equal to the exponent computed in writeCalculationKeys, or the curve shown would
    // differ from the one applied. Relative values of 0, 0.5 and 1 give 4.0, 2.125 and 0.25.
    const float p = (1.0f - m_pOptimizeSlider->valueRel()) * 3.75f + 0.25f;
    const int W = std::max(1, m_pOptimizeLabel->width());
    const int H = std::max(1, m_pOptimizeLabel->height());
    std::vector<unsigned int> pixels(static_cast<size_t>(W) * static_cast<size_t>(H));
    MP_UI_RenderPowerCurve(pixels.data(), W, H, W, p);
    ShowCalcPixels(m_pOptimizeLabel, pixels.data(), W, H);
    anythingChanged();
}

void HDROptionsWindow::sampleRateClicked()
{
    // Depends on being called through a button's signal. In a direct call sender() is null, and
    // the loop below would uncheck every button.
    QObject* from = sender();
    // A click on the level already chosen first unchecks that button, since it is checkable. The
    // loop checks it again, so one level stays selected after each click.
    for (QPushButton* button : m_pSampleRateButtons)
        button->setChecked(button == from);
    const char* warning = nullptr;
    if (from == m_pSampleRateButtons[4])
        warning = QT_TR_NOOP("Achtung: Abtastdichte Stufe 5");
    else if (from == m_pSampleRateButtons[5])
        warning = QT_TR_NOOP("Achtung: Abtastdichte Stufe 6");
    if (warning) {
        HDRMessageBox box(this, QMessageBox::Warning, QString(), tr(warning), QString(), tr("Ok"));
        box.setStyleSheet(CalcTabLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        // Blocks until the box is closed. The selection was made before and is kept; the box only
        // informs.
        box.exec();
    }
    anythingChanged();
}

void HDROptionsWindow::TM3dChanged()
{
    // Takes effect at once instead of waiting for writeCalculationKeys. The conversion cuts off
    // the fraction: a relative value of 0.49 gives 9.8 and thus level 9.
    MP_UI_SetTM3dLevel(static_cast<int>(20.0f * m_pTM3dRSlider->valueRel()));
    anythingChanged();
}

void HDROptionsWindow::luminancePresetSelected()
{
    const int index = m_pLuminancePresetsComboBox->currentIndex();
    // Row 0 keeps the weights the user has set, and -1 means no current item.
    // luminanceSliderUpdated relies on this exit when it switches to row 0.
    if (index <= 0)
        return;
    const int preset = m_pLuminancePresetsComboBox->itemData(index).toInt();
    float r = 0.0f, g = 0.0f, b = 0.0f;
    MP_GetLuminancePreset(preset, &r, &g, &b);
    m_pLuminanceRSlider->setValueRel(r);
    m_pLuminanceGSlider->setValueRel(g);
    m_pLuminanceBSlider->setValueRel(b);
    // Called once after all three sliders are set, so the preview uses the complete preset.
    luminanceUpdated();
}

// Keeps the three weights at a sum of 1: the moved slider holds its value, and the other two share
// the rest in their previous proportion.
void HDROptionsWindow::luminanceSliderUpdated()
{
    // A weight moved by hand no longer matches a preset. The change of row calls
    // luminancePresetSelected, which returns at row 0 and so does not overwrite the sliders.
    m_pLuminancePresetsComboBox->setCurrentIndex(0);
    HDRSlider* moved = qobject_cast<HDRSlider*>(sender());
    HDRSlider* o1 = m_pLuminanceGSlider;
    HDRSlider* o2 = m_pLuminanceBSlider;
    if (moved == m_pLuminanceGSlider) {
        o1 = m_pLuminanceRSlider;
    } else if (moved == m_pLuminanceBSlider) {
        o1 = m_pLuminanceRSlider;
        o2 = m_pLuminanceGSlider;
    } else {
        // Covers the red slider and also a call without a slider as sender; o1 and o2 are already
        // green and blue.
        moved = m_pLuminanceRSlider;
    }
    const float a = moved->valueRel();
    const float t = o2->valueRel() + o1->valueRel();
    float share1 = 0.5f;
    float share2 = 0.5f;
    // When the other two are almost zero there is no usable proportion, and the division could be
    // by zero. The rest is then split in half.
    if (t > 0.01f) {
        share1 = o1->valueRel() / t;
        share2 = o2->valueRel() / t;
    }
    // Example: red moves to 0.2 while green is 0.3 and blue 0.1. The shares are 0.75 and 0.25 of
    // the remaining 0.8, so green becomes 0.6 and blue 0.2.
    o1->setValueRel(share1 * (1.0f - a));
    o2->setValueRel(share2 * (1.0f - a));
    // Reads back what the other two sliders really hold and gives the moved one the remainder, so
    // a value adjusted by a slider does not disturb the sum.
    moved->setValueRel(1.0f - (o2->valueRel() + o1->valueRel()));
    luminanceUpdated();
}

// Common last step after a change of weights: refreshes the mirror for other threads, redraws the
// grey wheel and reports the change.
void HDROptionsWindow::luminanceUpdated()
{
    const int W = std::max(1, m_pLuminanceColorLabel->width());
    const int H = std::max(1, m_pLuminanceColorLabel->height());
    const float wr = m_pLuminanceRSlider->valueRel();
    const float wg = m_pLuminanceGSlider->valueRel();
    const float wb = m_pLuminanceBSlider->valueRel();
    mirrorLuminanceSliders();
    const size_t count = static_cast<size_t>(W) * static_cast<size_t>(H);
    // The coloured wheel does not depend on the weights, so it is drawn once and kept. This relies
    // on the fixed size of the label; only the grey version is computed on each call.
    if (!m_pLuminanceColorWheel) {
        m_pLuminanceColorWheel = new unsigned int[count];
        MP_UI_RenderColorWheel(m_pLuminanceColorWheel, W, H, W);
        ShowCalcPixels(m_pLuminanceColorLabel, m_pLuminanceColorWheel, W, H);
    }
    std::vector<unsigned int> grey(count);
    MP_UI_RenderColorWheelLuminance(grey.data(), W, H, W, wr, wg, wb);
    ShowCalcPixels(m_pLuminanceGrayLabel, grey.data(), W, H);
    anythingChanged();
}

// Reads widgets and must therefore run in the GUI thread. Any code that sets the weight sliders
// has to call it afterwards, directly or through luminanceUpdated, or other threads keep using the
// old weights.
void HDROptionsWindow::mirrorLuminanceSliders()
{
    m_fLuminanceRel[0].store(m_pLuminanceRSlider->valueRel(), std::memory_order_relaxed);
    m_fLuminanceRel[1].store(m_pLuminanceGSlider->valueRel(), std::memory_order_relaxed);
    m_fLuminanceRel[2].store(m_pLuminanceBSlider->valueRel(), std::memory_order_relaxed);
}

// Reached through the callback registered with ExposureServices, possibly from a worker thread.
// Both branches send the weights to the engine and differ only in where they read them.
void HDROptionsWindow::applyLuminanceWeights()
{
    // Widgets belong to the GUI thread; other threads take the mirror.
    if (QThread::currentThread() == thread()) {
        mirrorLuminanceSliders();
        MP_UI_SetLuminanceWeights(m_pLuminanceRSlider->valueRel(), m_pLuminanceGSlider->valueRel(),
                                  m_pLuminanceBSlider->valueRel());
        return;
    }
    MP_UI_SetLuminanceWeights(m_fLuminanceRel[0].load(std::memory_order_relaxed),
                              m_fLuminanceRel[1].load(std::memory_order_relaxed),
                              m_fLuminanceRel[2].load(std::memory_order_relaxed));
}

// Sends the engine the values read back from the sliders rather than the arguments, so engine,
// mirror and display agree. The preset row is not touched, and neither luminanceUpdated nor
// anythingChanged is called here.
void HDROptionsWindow::setLuminanceWeights(float red, float green, float blue)
{
    m_pLuminanceRSlider->setValueRel(red);
    m_pLuminanceGSlider->setValueRel(green);
    m_pLuminanceBSlider->setValueRel(blue);
    mirrorLuminanceSliders();
    MP_UI_SetLuminanceWeights(m_pLuminanceRSlider->valueRel(), m_pLuminanceGSlider->valueRel(),
                              m_pLuminanceBSlider->valueRel());
}

// setChecked does not raise clicked, so the dependent controls are brought in line by the explicit
// call at the end.
void HDROptionsWindow::setLuminanceAutoFlags(bool sca, bool supersampling)
{
    m_pLuminanceAutoCheckBox->setChecked(sca);
    m_pLuminanceAutoPerPixelCheckBox->setChecked(supersampling);
    updateLuminanceControls();
}

// Makes the luminance controls follow the SCA box. With SCA on, the weights are forced to the
// linear preset and locked, and supersampling becomes available. With SCA off, the sliders are
// released with the values they last had.
void HDROptionsWindow::updateLuminanceControls()
{
    const bool sca = m_pLuminanceAutoCheckBox->isChecked();
    if (sca) {
        m_pLuminancePresetsComboBox->setCurrentIndex(1);
        // Needed although the row was just set: setCurrentIndex emits nothing if row 1 was already
        // current, and the sliders could then still hold other weights.
        luminancePresetSelected();
    }
    m_pLuminanceAutoPerPixelCheckBox->setEnabled(sca);
    m_pLuminancePresetsComboBox->setEnabled(!sca);
    for (HDRSlider* s : { m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider })
        s->setEnabledSilently(!sca);
    m_pLuminanceColorLabel->setEnabled(!sca);
    m_pLuminanceGrayLabel->setEnabled(!sca);
}

void HDROptionsWindow::luminanceAutoCheckBoxClicked()
{
    if (!m_pLuminanceAutoCheckBox->isChecked()) {
        // Supersampling is only offered together with SCA. Unticking the box by code does not run
        // its click handler, so the engine flags are cleared by hand on the next line.
        m_pLuminanceAutoPerPixelCheckBox->setChecked(false);
        MP_UI_SetLuminancePerPixelFlags(0);
    }
    updateLuminanceControls();
    anythingChanged();
}

void HDROptionsWindow::luminanceAutoPerPixelCheckBoxClicked()
{
    MP_UI_SetLuminancePerPixelFlags(m_pLuminanceAutoPerPixelCheckBox->isChecked() ? c_iPerPixelFlags : 0);
    anythingChanged();
}

// Puts the controls into their default state without writing settings. Previews and engine flags
// that depend on a handler are refreshed explicitly, because setting a control to the value it
// already has need not signal anything.
void HDROptionsWindow::setCalculationDefaults()
{
    m_pQualitySlider->resetToDefault();
    m_pSuperquadricSlider->resetToDefault();
    // Level 1 is "normal", the same level readCalculationKeys falls back to when a stored rate is
    // unknown.
    for (int i = 0; i < c_iSampleRateCount; ++i)
        m_pSampleRateButtons[i]->setChecked(i == 1);
    qualityChanged();
    m_pBlurModeComboBox->setCurrentIndex(1);
    m_pOptimizeSlider->resetToDefault();
    optimizeChanged();
    m_pTM3dRSlider->setValueRel(0.0f);

    m_pLuminancePresetsComboBox->setCurrentIndex(1);
    m_pLuminanceAutoCheckBox->setChecked(true);
    m_pLuminanceAutoPerPixelCheckBox->setChecked(false);
    MP_UI_SetLuminancePerPixelFlags(0);
    // Has to follow the check boxes, because it reads the SCA state. With SCA just ticked it loads
    // the linear weights and locks the sliders.
    updateLuminanceControls();
    GUI::SetCurrentIndex(m_pVRMaskComboBox, 0, false);
}

// Moves stored values into the controls. A key that is missing or unreadable mostly leaves its
// control as it was, so the previous state acts as the fallback; sample rate and supersampling
// have fallbacks of their own.
void HDROptionsWindow::readCalculationKeys(QSettings& settings)
{
    float number = 0.0f;
    int index = 0;
    if (CalcStoredFloat(settings, QStringLiteral("quality/quality"), number))
        m_pQualitySlider->setValueRel(number);
    if (CalcStoredFloat(settings, QStringLiteral("quality/kernelexp"), number))
        m_pSuperquadricSlider->setValueRel(number);
    if (settings.contains(QStringLiteral("quality/samplerate"))) {
        // Anything that is no finite number matches no level.
        float rate = -1.0f;
        CalcStoredFloat(settings, QStringLiteral("quality/samplerate"), rate);
        bool any = false;
        for (int i = 0; i < c_iSampleRateCount; ++i) {
            // Compares with a tolerance because the rate has passed through the settings as a
            // floating-point number and need not come back bit for bit.
            const bool match = std::fabs(rate - c_fSampleRates[i]) < 0.01f;
            m_pSampleRateButtons[i]->setChecked(match);
            any = any || match;
        }
        if (!any)
            m_pSampleRateButtons[1]->setChecked(true);
        qualityChanged();
    }
    // The index is not checked here. One that matches no item leaves the box without a current
    // item, which writeCalculationKeys answers with blur mode 1.
    if (CalcStoredInt(settings, QStringLiteral("hdr/blurmode"), index))
        m_pBlurModeComboBox->setCurrentIndex(index);
    if (CalcStoredFloat(settings, QStringLiteral("hdr/optimize"), number)) {
        m_pOptimizeSlider->setValueRel(number);
        optimizeChanged();
    }

    if (settings.contains(QStringLiteral("luminance/auto")))
        m_pLuminanceAutoCheckBox->setChecked(settings.value(QStringLiteral("luminance/auto")).toBool());
    // Unlike the SCA box, this one is unticked when its key is missing. The flags are then sent by
    // hand, since setChecked does not run the click handler.
    m_pLuminanceAutoPerPixelCheckBox->setChecked(settings.contains(QStringLiteral("luminance/perpixel")) &&
                                                 settings.value(QStringLiteral("luminance/perpixel")).toBool());
    MP_UI_SetLuminancePerPixelFlags(m_pLuminanceAutoPerPixelCheckBox->isChecked() ? c_iPerPixelFlags : 0);
    // Must come before the stored weights are read: with SCA on it loads the linear preset into
    // the sliders and would overwrite them.
    updateLuminanceControls();
    // The preset key guards the whole block: without it, stored weights for red, green and blue
    // are ignored.
    if (settings.contains(QStringLiteral("luminance/preset"))) {
        // Selecting the row can run luminancePresetSelected, which fills the sliders from the
        // preset. The single weights are therefore read afterwards and have the last word.
        if (CalcStoredInt(settings, QStringLiteral("luminance/preset"), index))
            m_pLuminancePresetsComboBox->setCurrentIndex(index);
        if (CalcStoredFloat(settings, QStringLiteral("luminance/r"), number))
            m_pLuminanceRSlider->setValueRel(number);
        if (CalcStoredFloat(settings, QStringLiteral("luminance/g"), number))
            m_pLuminanceGSlider->setValueRel(number);
        if (CalcStoredFloat(settings, QStringLiteral("luminance/b"), number))
            m_pLuminanceBSlider->setValueRel(number);
        luminanceUpdated();
    }
    if (CalcStoredInt(settings, QStringLiteral("mask/vrmode"), index))
        m_pVRMaskComboBox->setCurrentIndex(index);
}

// Sends the state of the page to the engine and stores it in the same pass. For quality, shape and
// curve the settings keep the relative slider position, while the engine gets the number derived
// from it.
void HDROptionsWindow::writeCalculationKeys(QSettings& settings)
{
    const float q = m_pQualitySlider->valueRel();
    // Maps the relative quality to a multiplier that reaches 1 at q = 1. At q = 0.5 it is 0.625 to
    // the power 1.464, about 0.50, and at q = 0 about 0.13.
    MP_UI_SetUnitKernelMultiplier(std::pow(0.75f * q + 0.25f, 1.464f));
    settings.setValue(QStringLiteral("quality/quality"), q);
    const float k = m_pSuperquadricSlider->valueRel();
    MP_UI_SetKernelExponent((1.0f - k) * 7.0f);
    settings.setValue(QStringLiteral("quality/kernelexp"), k);
    // Stands only if no button is checked; otherwise the checked level replaces it. The rate
    // itself is stored, not the level, which is why reading has to search the table.
    float rate = 0.65f;
    for (int i = 0; i < c_iSampleRateCount; ++i)
        if (m_pSampleRateButtons[i]->isChecked())
            rate = c_fSampleRates[i];
    MP_UI_SetSampleRate(rate);
    settings.setValue(QStringLiteral("quality/samplerate"), rate);
    // No current item (a damaged file) keeps the default smoothing.
    const QVariant blur = m_pBlurModeComboBox->currentData();
    MP_UI_SetHDRBlurMode(blur.isValid() ? blur.toInt() : 1);
    settings.setValue(QStringLiteral("hdr/blurmode"), m_pBlurModeComboBox->currentIndex());
    const float o = m_pOptimizeSlider->valueRel();
    MP_UI_SetOptimizeLatitudeExponent((1.0f - o) * 3.75f + 0.25f);
    settings.setValue(QStringLiteral("hdr/optimize"), o);

    settings.setValue(QStringLiteral("luminance/auto"), m_pLuminanceAutoCheckBox->isChecked());
    settings.setValue(QStringLiteral("luminance/perpixel"), m_pLuminanceAutoPerPixelCheckBox->isChecked());
    settings.setValue(QStringLiteral("luminance/preset"), m_pLuminancePresetsComboBox->currentIndex());
    // The weights go to the engine first and are then fetched back, and the fetched values end up
    // in the sliders, the mirror and the settings. If the engine adjusts them, all of these follow
    // its version.
    MP_UI_SetLuminanceWeights(m_pLuminanceRSlider->valueRel(), m_pLuminanceGSlider->valueRel(),
                              m_pLuminanceBSlider->valueRel());
    float r = 0.0f, g = 0.0f, b = 0.0f;
    MP_GetLuminanceWeights(&r, &g, &b);
    m_pLuminanceRSlider->setValueRel(r);
    m_pLuminanceGSlider->setValueRel(g);
    m_pLuminanceBSlider->setValueRel(b);
    // Only after the sliders hold the fetched weights, so other threads do not get the earlier
    // ones.
    mirrorLuminanceSliders();
    settings.setValue(QStringLiteral("luminance/r"), r);
    settings.setValue(QStringLiteral("luminance/g"), g);
    settings.setValue(QStringLiteral("luminance/b"), b);
    settings.setValue(QStringLiteral("mask/vrmode"), m_pVRMaskComboBox->currentIndex());
}
