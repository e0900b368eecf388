// The fusion operator dock's depth-map and dynamic-range groups and the
// buttons that hand the result back to a host application.

#include "gui/docks/hdr_operator_dock.h"

#include "engine/display/mp_plots.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_series.h"
#include "model/threadsafe_pixmap.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <vector>

using OperatorDock::L;
using OperatorDock::Step;
using OperatorDock::ThemeIcon;
using OperatorDock::Wrapped;

namespace {

// The start value is stored both as the current value and as the slider's default, so
// resetSigmoidSlider() can later go back to it. Callers connect valueUpdated only after this
// returns, so setting the start value cannot run one of their slots.
HDRSlider* GroupSlider(QWidget* parent, const QString& title, int minimum, int maximum, const QString& tip,
                       float start, const char* groove = nullptr)
{
    auto* slider = new HDRSlider(parent, title, HDROperatorDockWidget::tr("-"), HDROperatorDockWidget::tr("+"), QStringLiteral("%"), minimum,
                                 maximum, 10, 1, false, QStringLiteral(" "), false, 1);
    slider->setToolTip(Wrapped(tip));
    slider->setValueRel(start);
    slider->setDefaultValueRel(start);
    // Without a groove string the slider keeps its own look; the compression slider is built that
    // way.
    if (groove)
        slider->setGrooveGradient(QString::fromLatin1(groove));
    return slider;
}

// Only the height is fixed here, so the width follows the layout that receives the button. The
// parent owns the button.
GUI::CPushButton* TextButton(QWidget* parent, const QString& text, const char* icon, const QString& tip, int height)
{
    auto* b = new GUI::CPushButton(text, parent, false);
    b->setIcon(ThemeIcon(icon));
    b->setToolTip(Wrapped(tip));
    b->setFixedHeight(height);
    return b;
}

} // namespace

// ---- depth map ----

void HDROperatorDockWidget::createDepthMapGroup()
{
    const bool large = L() != 0;
    m_pDepthMapGroupBox = new QGroupBox(tr("Tiefenkarte"), this);
    m_pContentLayout->addWidget(m_pDepthMapGroupBox);
    auto* layout = new QVBoxLayout(m_pDepthMapGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pDepthMapInvertButton =
        TextButton(m_pDepthMapGroupBox, QStringLiteral("  ") + tr("Tiefenkarte invertieren"),
                   "ExposureSeriesInvertOrder", tr("tooltip Tiefenkarte invertieren checkbox"), large ? 36 : 28);
    // The checked state lives in the button itself. Because clicked is connected and not toggled,
    // setting that state from code with setChecked() does not run depthmapInvertButtonClicked().
    m_pDepthMapInvertButton->setCheckable(true);
    connect(m_pDepthMapInvertButton, &QPushButton::clicked, this, &HDROperatorDockWidget::depthmapInvertButtonClicked);
    layout->addWidget(m_pDepthMapInvertButton);

    m_pDepthMapSmoothSlider = GroupSlider(
        m_pDepthMapGroupBox, tr("Depthmap Glättung"), 0, 100, tr("Tooltip Depthmap Smooth Slider"), 0.4f,
        "stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, stop:0.35 "
        "#afafaf, stop:0.45 #4f4f4f, stop:0.56 #9f9f9f, stop:0.68 #5f5f5f, stop:0.82 #8f8f8f, stop:1 #6f6f6f");
    m_pDepthMapErodeSlider = GroupSlider(
        m_pDepthMapGroupBox, tr("Depthmap Erode"), 0, 100, tr("Tooltip Depthmap Erode Slider"), 0.2f,
        "stop:0 #5f5f5f, stop:0.18 #9f9f9f, stop:0.32 #5f5f5f, stop:0.44 #9f9f9f, stop:0.55 #5f5f5f, stop:0.65 "
        "#9f9f9f, stop:0.74 #5f5f5f, stop:0.82 #9f9f9f, stop:0.89 #5f5f5f, stop:0.95 #9f9f9f, stop:1 #5f5f5f");
    connect(m_pDepthMapSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::depthmapSmoothSliderValueChanged);
    connect(m_pDepthMapErodeSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::depthmapErodeSliderValueChanged);
    layout->addWidget(m_pDepthMapSmoothSlider);
    layout->addWidget(m_pDepthMapErodeSlider);

    m_pDepthMapSaveButton = TextButton(m_pDepthMapGroupBox, tr("Tiefenkarte speichern"), "TiefenkarteSpeichern",
                                       tr("tooltip Tiefenkarte speichern button"), large ? 38 : 30);
    connect(m_pDepthMapSaveButton, &QPushButton::clicked, this, &HDROperatorDockWidget::depthmapSaveButtonClicked);
    layout->addWidget(m_pDepthMapSaveButton);
    // The group starts hidden because it shares its place with the dynamic-range group;
    // showDepthMapGroup(true) swaps the two.
    m_pDepthMapGroupBox->hide();
}

// Exactly one of the two groups is switched on by each call: true shows the depth map and hides
// the dynamic range, false does the reverse. Both groups must have been created before, since
// neither pointer is checked.
void HDROperatorDockWidget::showDepthMapGroup(bool show)
{
    m_pDepthMapGroupBox->setVisible(show);
    m_pSigmoidGroupBox->setVisible(!show);
}

bool HDROperatorDockWidget::isDepthMapGroupShown() const
{
    // isHidden() looks at the group's own show/hide state, while isVisible() would also be false
    // whenever the dock or its window is not on screen. The answer therefore stays right while the
    // dock is closed.
    return !m_pDepthMapGroupBox->isHidden();
}

void HDROperatorDockWidget::depthmapInvertButtonClicked()
{
    reportUsage("0313_DepthMapInvert");
    emitForced();
}

void HDROperatorDockWidget::depthmapSaveButtonClicked()
{
    // The click is reported before the window check, so it counts even if there is no main window
    // to save the image.
    reportUsage("0314_DepthMapSaved");
    if (g_pMainWindow)
        g_pMainWindow->saveDepthMapImage();
}

// ---- dynamic range ----

void HDROperatorDockWidget::createDynamicRangeGroup()
{
    const int s = Step();
    const bool large = L() != 0;
    m_pSigmoidGroupBox = new QGroupBox(tr("HDR-Dynamik"), this);
    m_pContentLayout->addWidget(m_pSigmoidGroupBox);
    auto* layout = new QVBoxLayout(m_pSigmoidGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pSigmoidSlider =
        GroupSlider(m_pSigmoidGroupBox, tr("Kompression"), -100, 100, tr("HDR Dynamik Slider Tooltip"), 0.5f);
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::sigmoidSliderValueChanged);
    layout->addWidget(m_pSigmoidSlider);

    auto* row = new QHBoxLayout();
    // One row of the button table. member is the address of the dock's own pointer, which lets the
    // loop below store each new button in the right field, and slot is the method its click runs.
    struct SButton
    {
        QPushButton** member;
        const char* text;
        const char* tip;
        Qt::Alignment align;
        void (HDROperatorDockWidget::*slot)();
    };
    // QT_TR_NOOP only marks the texts for the translation tools; the lookup itself happens in the
    // tr() calls of the loop, in the language active at that time.
    const SButton buttons[3] = {
        {&m_pSigmoidDarkButton, QT_TR_NOOP("Hochkontrast"), QT_TR_NOOP("Tooltip Sigmoid Hochkontrast Button"),
         Qt::AlignLeft | Qt::AlignVCenter, &HDROperatorDockWidget::sigmoidDarkButtonClicked},
        {&m_pSigmoidOptimalButton, QT_TR_NOOP("Optimal"), QT_TR_NOOP("Tooltip Sigmoid Optimal Button"),
         Qt::AlignCenter, &HDROperatorDockWidget::sigmoidOptimalButtonClicked},
        {&m_pSigmoidBrightButton, QT_TR_NOOP("Komprimiert"), QT_TR_NOOP("Tooltip Sigmoid Komprimiert Button"),
         Qt::AlignRight | Qt::AlignVCenter, &HDROperatorDockWidget::sigmoidBrightButtonClicked},
    };
    for (const SButton& b : buttons) {
        auto* button = new QPushButton(tr(b.text), m_pSigmoidGroupBox);
        button->setToolTip(Wrapped(tr(b.tip)));
        // Three buttons have to fit beside each other above a label of s + 236 pixels. With s =
        // 100 each is 33 + 75 = 108 wide, 324 together, which leaves 12 of the 336 pixels.
        button->setFixedSize(s / 3 + 75, large ? 32 : 24);
        // An alignment keeps the button at its fixed size inside its cell, so the three sit at the
        // left, in the middle and at the right.
        row->addWidget(button, 0, b.align);
        connect(button, &QPushButton::clicked, this, b.slot);
        *b.member = button;
    }
    layout->addLayout(row);

    m_pSigmoidLabel = new _QLabel(m_pSigmoidGroupBox);
    // updateSigmoidLabel() renders its picture with the same two formulas, so a change here must
    // be made there as well or the curve no longer fills the label. With s = 100 the size is 336 x
    // 225.
    m_pSigmoidLabel->setFixedSize(s + 236, 3 * s / 4 + 150);
    m_pSigmoidLabel->setToolTip(Wrapped(tr("tooltip HDR Dynamik Label Tooltip")));
    layout->addWidget(m_pSigmoidLabel);

    m_pDynamicRangeLabel = new QLabel(m_pSigmoidGroupBox);
    m_pDynamicRangeLabel->setFixedSize(s + 236, large ? 32 : 24);
    m_pDynamicRangeLabel->setToolTip(Wrapped(tr("tooltip HDR Dynamik anzeige")));
    // updateDynamicRangeLabel() changes only the text, so making this label visible is a separate
    // step.
    m_pDynamicRangeLabel->hide();
    layout->addWidget(m_pDynamicRangeLabel);
}

// Draws the curve for the slider's present value into a memory buffer and shows it as the label's
// pixmap. It has to be called after each change of the slider that should be seen in the picture.
void HDROperatorDockWidget::updateSigmoidLabel()
{
    const int s = Step();
    const int w = s + 236, h = 3 * s / 4 + 150;
    std::vector<unsigned int> pixels(size_t(w) * size_t(h));
    MP_UI_RenderSigmoidCurve(pixels.data(), w, h, w, m_pSigmoidSlider->valueRel());
    // The QImage uses the vector's memory without copying it, so pixels must outlive image. The
    // row length is given in bytes, four per ARGB pixel: a width of 336 makes 1344.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), w, h, 4 * w, QImage::Format_ARGB32);
    m_pSigmoidLabel->setPixmap(CreatePixmapThreadSafe(&image).m_Pixmap);
}

// Without a main window or a loaded series the label keeps its old text. Otherwise it gets either
// the hint that the value needs full mode, or the ratio with its EV figure.
void HDROperatorDockWidget::updateDynamicRangeLabel()
{
    const CExposureSeries* series = g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
    if (!series)
        return;
    const QPushButton* previewButton =
        g_pMainWindow->m_pImagePreview ? g_pMainWindow->m_pImagePreview->previewModeButton() : nullptr;
    // The hint appears only if preview mode is on and its button can be seen. If the button is
    // missing or hidden, the number is shown even in preview mode.
    if (g_Options.m_bPreviewMode && previewButton && previewButton->isVisible()) {
        m_pDynamicRangeLabel->setText(tr("Dynamik: nur im Vollbild-Modus"));
        return;
    }
    const double d = series->m_fDynamicRange;
    char text[96];
    // Adding 1 keeps the logarithm finite for a range of 0, which then reads 0.00 EV. A range of
    // 1023 gives log2(1024), shown as "1023:1 (10.00 EV)".
    std::snprintf(text, sizeof(text), " %.0lf:1 (%5.2f EV)", d, double(MP_Log2(float(d + 1.0))));
    m_pDynamicRangeLabel->setText(tr("Dynamik:") + QString::fromLatin1(text));
}

// Finds a slider value by repetition: measure the mean luminance of the fusion result, set the
// slider to (1 - mean) ^ power, trigger the fusion again and measure anew. A larger power gives a
// lower slider value for the same mean. The formula expects a mean from 0 to 1.
void HDROperatorDockWidget::optimizeDynamicRange(float power)
{
    HDRImagePreview* preview = g_pMainWindow ? g_pMainWindow->m_pImagePreview : nullptr;
    if (preview)
        preview->saveViewState();
    bool switched = false;
    // Answering no does not cancel anything; the optimisation then runs in full mode.
    if (!g_Options.m_bPreviewMode) {
        HDRMessageBox box(this, QMessageBox::Question, tr("HDR-Dynamik Optimierung"),
                          tr("Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll "
                             "dieser zwischenzeitlich aktiviert werden?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(L() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                              : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        // switched is set only when preview and its button exist, which is why the toggle after
        // the loop needs no null check of its own.
        if (box.isYesClicked() && preview && preview->previewModeButton()) {
            preview->previewModeButton()->toggle();
            switched = true;
        }
    }
    // With a mean of 0 or more, the difference to -1 is at least 1, so the first pass can never
    // end the loop.
    float previous = -1.0f;
    // The limit of ten passes ends the search even if the mean keeps swinging. Each pass reads the
    // result afresh, so the one left by the previous emitForced() is what gets measured; if it has
    // not changed, the loop stops.
    for (int pass = 0; pass < 10; ++pass) {
        int width = 0, height = 0;
        const unsigned short* pixels = m_FusionResult(&width, &height);
        const float mean = MP_CalcMeanLuminance(float(width), float(height), pixels);
        m_pSigmoidSlider->setValueRel(std::pow(1.0f - mean, power));
        updateSigmoidLabel();
        emitForced();
        // The test comes after the slider was set, so the last measured mean is still applied.
        // Means of 0.500 and then 0.505 differ by 0.005 and end the loop in the second pass.
        if (std::fabs(previous - mean) <= 0.01f)
            break;
        previous = mean;
    }
    // Full mode comes back before the view state is restored, so this toggle cannot disturb the
    // restored view.
    if (switched)
        preview->previewModeButton()->toggle();
    if (preview)
        preview->restoreViewState();
}

// Redraws the curve itself and publishes the settings, where a move by the user goes through
// sigmoidSliderValueChanged() and emitForced().
void HDROperatorDockWidget::resetSigmoidSlider()
{
    m_pSigmoidSlider->resetToDefault();
    updateSigmoidLabel();
    publishFusionSettings();
}

void HDROperatorDockWidget::sigmoidSliderValueChanged()
{
    updateSigmoidLabel();
    emitForced();
}

void HDROperatorDockWidget::sigmoidDarkButtonClicked()
{
    countStatistic("m_iHDRDynamicHighUsed");
    reportUsage("0304_DynamicHighContrast");
    // For a mean of 0.5 the first pass sets the slider to 0.5 ^ 6, about 0.016.
    optimizeDynamicRange(6.0f);
}

void HDROperatorDockWidget::sigmoidOptimalButtonClicked()
{
    countStatistic("m_iHDRDynamicOptimalUsed");
    reportUsage("0305_DynamicNormal");
    // The same mean of 0.5 gives 0.5 ^ 2.2, about 0.22.
    optimizeDynamicRange(2.2f);
}

void HDROperatorDockWidget::sigmoidBrightButtonClicked()
{
    countStatistic("m_iHDRDynamicCompressedUsed");
    reportUsage("0306_DynamicCompressed");
    // An exponent below 1 lifts the value: a mean of 0.5 gives about 0.71.
    optimizeDynamicRange(0.5f);
}

// ---- host export ----

void HDROperatorDockWidget::createExportButtons()
{
    struct SButton
    {
        GUI::CPushButton** member;
        const char* icon;
        const char* caption;
        const char* tip;
        int height;
        void (HDROperatorDockWidget::*slot)();
    };
    const SButton buttons[4] = {
        {&m_pExportLRButton, "PluginSendTo", QT_TR_NOOP("Export -> Lightroom"),
         QT_TR_NOOP("tooltip Abschließen and Export to LR"), 46, &HDROperatorDockWidget::exportLRButtonClicked},
        {&m_pExportPSButton, "PluginSendTo", QT_TR_NOOP("Export -> Photoshop"),
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop"), 46, &HDROperatorDockWidget::exportPSButtonClicked},
        {&m_pExportPSEButton, "PluginSendTo", QT_TR_NOOP("Export -> Photoshop Elements"),
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop Elements"), 46,
         &HDROperatorDockWidget::exportPSEButtonClicked},
        {&m_pExportCancelButton, "PluginCancel", QT_TR_NOOP("Abbrechen"), QT_TR_NOOP("tooltip Export Abbrechen"), 36,
         &HDROperatorDockWidget::exportCancelButtonClicked},
    };
    for (const SButton& b : buttons) {
        // These buttons are children of the dock itself and go straight into its content layout,
        // without a group box.
        GUI::CPushButton* button =
            TextButton(this, QStringLiteral("  ") + tr(b.caption), b.icon, tr(b.tip), b.height);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, b.slot);
        m_pContentLayout->addWidget(button);
        *b.member = button;
    }
    // Runs after the loop, when all four button members are set.
    updateExportButtonStyles();
    // All four stay hidden until setImportApplication() names a host.
    for (const SButton& b : buttons)
        (*b.member)->hide();
}

// Names are compared exactly, including case, so at most one export button shows and an unknown
// name hides all three. Cancel depends on the plugin type alone: "Photoshop" with "FILTER" shows
// the Photoshop button and Cancel. createExportButtons() must have run first.
void HDROperatorDockWidget::setImportApplication(QString application, QString pluginType)
{
    m_pExportLRButton->setVisible(application == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(application == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(application == QLatin1String("Photoshop Elements"));
    m_pExportCancelButton->setVisible(pluginType == QLatin1String("FILTER"));
}

void HDROperatorDockWidget::exportToHost()
{
    if (g_pMainWindow)
        g_pMainWindow->exportToImportApplication();
}

void HDROperatorDockWidget::exportCancelButtonClicked()
{
    // The setting is cleared before exit(), so it is already 0 when the window starts to close.
    MP_UI_SetAskToSave(0);
    if (g_pMainWindow)
        g_pMainWindow->exit();
}
