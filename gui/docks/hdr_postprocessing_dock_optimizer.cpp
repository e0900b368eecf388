// The optimisation assistant: five automatic corrections whose estimates the
// run hands in, the user's offsets from them, and the trends learned from the
// offsets of saved results ("optimizer.ini").

#include "foundation/safe_save.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "foundation/file_guard.h"
#include "gui/widgets/clickable_label.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "model/shared_services.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Builds the panel of the five corrections and keeps an estimate, an offset and a trend per type
// in m_aOptimizerTypes. An estimate enters through setTypeEstimate, which puts the slider at
// estimate plus offset; a slider move is turned back into an offset and asks for a new run.
// appendOptimizerTrends stores the offsets of the switched-on types, and readOptimizerTrend
// condenses that history into the trend a type starts from when it is switched on. The tables, the
// widget lookups and m_aOptimizerTypes share one index order, and InitializeOptimizerArea has to
// make the widgets before the rest has an effect.
constexpr int kTrendEntries = 30;
// These names are the section keys in the trend file and stay untranslated; renaming one would cut
// that type off from its stored history.
const char* const kTypeNames[HDRPostProcessingDockWidget::c_iOptimizerTypes] = {"DeNoise", "Gamma", "Contrast",
                                                                                "Color", "Sharpen"};
// Marked for translation here but translated by tr() when the buttons are made, since a static
// table exists before a translator can be installed.
const char* const kTypeTexts[HDRPostProcessingDockWidget::c_iOptimizerTypes] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Entrauschung"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimaler Tonwert"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Klarheit"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Dynamik"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Schärfe")};
// The position in this table is the number that optimizeType() returns, so a new entry in the
// middle would shift the meaning of those after it.
const char* const kOptimizeTypes[12] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich kühl"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich warm"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: weich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: fein"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: brillant"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: intensiv"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: gedeckte Farben"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Farbenfroh"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: High Key"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Low Key"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Low Key Farbenfroh")};
// Two equal stops give a plain groove; it stays until setTypeEstimate draws the first band between
// estimate and value.
const char* const kFlatGroove = "stop:0 #5f5f5f, stop:1 #5f5f5f";

using TypeSlot = void (HDRPostProcessingDockWidget::*)();
// Indexed by type like kTypeNames; an entry out of order would make a button switch one type while
// its slot handles another.
const TypeSlot kButtonSlots[HDRPostProcessingDockWidget::c_iOptimizerTypes] = {
    &HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked, &HDRPostProcessingDockWidget::optimizeGammaButtonClicked,
    &HDRPostProcessingDockWidget::optimizeContrastButtonClicked, &HDRPostProcessingDockWidget::optimizeColorButtonClicked,
    &HDRPostProcessingDockWidget::optimizeSharpenButtonClicked};
const TypeSlot kSliderSlots[HDRPostProcessingDockWidget::c_iOptimizerTypes] = {
    &HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged, &HDRPostProcessingDockWidget::optimizeGammaSliderChanged,
    &HDRPostProcessingDockWidget::optimizeContrastSliderChanged, &HDRPostProcessingDockWidget::optimizeColorSliderChanged,
    &HDRPostProcessingDockWidget::optimizeSharpenSliderChanged};

// "optimizer.ini" of the user folder; empty when no folder is known.
QString TrendFile(const QString& folder)
{
    // The file name is appended without a separator, so the folder has to end with one.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("optimizer.ini");
}

QString EntryKey(const QString& type, int n, const char* field)
{
    // Builds the key of one history entry: type "Gamma", n 3 and field "trend" give
    // "Gamma/3/trend". Entries count from 0, so the highest one is amount - 1.
    return type + QLatin1Char('/') + QString::number(n) + QLatin1Char('/') + QLatin1String(field);
}

void OptimizerUsageCode(const char* code)
{
    // Without a main window the code is dropped, which lets the slots run in a dock that stands
    // alone.
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

} // namespace

QString HDRPostProcessingDockWidget::optimizerTypeName(int type)
{
    return type >= 0 && type < c_iOptimizerTypes ? QLatin1String(kTypeNames[type]) : QString();
}

GUI::CPushButton* HDRPostProcessingDockWidget::optimizerButton(int type) const
{
    // The array is filled from the members on each call, so it reflects the widgets as they are
    // now. A type outside the range gives null, which lets callers use one null check for both a
    // bad index and a missing button.
    GUI::CPushButton* const buttons[c_iOptimizerTypes] = {m_pOptimizeDenoiseButton, m_pOptimizeGammaButton,
                                                          m_pOptimizeContrastButton, m_pOptimizeColorButton,
                                                          m_pOptimizeSharpenButton};
    return type >= 0 && type < c_iOptimizerTypes ? buttons[type] : nullptr;
}

HDRSlider* HDRPostProcessingDockWidget::optimizerSlider(int type) const
{
    HDRSlider* const sliders[c_iOptimizerTypes] = {m_pOptimizeDenoiseSlider, m_pOptimizeGammaSlider,
                                                   m_pOptimizeContrastSlider, m_pOptimizeColorSlider,
                                                   m_pOptimizeSharpenSlider};
    return type >= 0 && type < c_iOptimizerTypes ? sliders[type] : nullptr;
}

// Builds the group from top to bottom: type choice, reset and on/off row, opacity, protection,
// then a button and a slider per type. Values are set before the signals are connected, so that
// filling the widgets does not ask for a run. The rows per type start with hidden sliders;
// updateOptimizerArea shows those whose button is checked.
void HDRPostProcessingDockWidget::InitializeOptimizerArea()
{
    using D = HDRPostProcessingDockWidget;
    const bool large = GUI::IsLargeScreen();
    m_pOptimizeAssistantGroupBox = addGroup(tr("Optimierungs-Assistent"), eTB_Optimizer,
                                            QT_TR_NOOP("tooltip Optimierungs-Assistent"));
    auto* layout = static_cast<QVBoxLayout*>(m_pOptimizeAssistantGroupBox->layout());

    auto* typeRow = new QHBoxLayout();
    layout->addLayout(typeRow);
    m_pOptimizeTypBrowserButton = new GUI::CPushButton(this);
    typeRow->addWidget(m_pOptimizeTypBrowserButton);
    m_pOptimizeTypBrowserButton->setIcon(QIcon::fromTheme(QStringLiteral("HDRBrowser"), QIcon()));
    m_pOptimizeTypBrowserButton->setToolTip(richToolTip(tr("Tooltip OptimizerVarianten Browser Button")));
    m_pOptimizeTypBrowserButton->setFixedSize(32, large ? 32 : 26);
    m_pOptimizeTypBrowserButton->setCheckable(false);
    m_pOptimizeTypBrowserButton->setFlat(false);
    connect(m_pOptimizeTypBrowserButton, &QPushButton::clicked, this, &D::optimizeTypBrowserButtonClicked);
    m_pOptimizeTypComboBox = new GUI::CComboBox(this);
    typeRow->addWidget(m_pOptimizeTypComboBox);
    m_pOptimizeTypComboBox->setToolTip(richToolTip(tr("Tooltip OptimizeType Combobox")));
    for (const char* text : kOptimizeTypes)
        m_pOptimizeTypComboBox->addItem(tr(text));
    m_pOptimizeTypComboBox->setFixedHeight(large ? 32 : 26);
    m_pOptimizeTypComboBox->setCurrentIndex(0);
    m_pOptimizeTypComboBox->setMaxVisibleItems(20);
    // Connected after the items and index 0 are in place, because adding the first item to an
    // empty combo box already changes its current index.
    connect(m_pOptimizeTypComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &D::optimizeTypComboBoxChanged);
    layout->addSpacing(10);

    auto* onOffRow = new QHBoxLayout();
    layout->addLayout(onOffRow);
    m_pOptimizeResetButton = new GUI::CPushButton(this);
    onOffRow->addWidget(m_pOptimizeResetButton);
    m_pOptimizeResetButton->setToolTip(richToolTip(tr("Tooltip Optimizer Reset")));
    m_pOptimizeResetButton->setIcon(QIcon::fromTheme(QStringLiteral("ResetOptimizer"), QIcon()));
    m_pOptimizeResetButton->setFixedSize(18, 18);
    m_pOptimizeResetButton->setCheckable(false);
    // Nothing differs from the defaults yet; updateOptimizerResetButton enables it once an offset,
    // a trend or the opacity does.
    m_pOptimizeResetButton->setEnabled(false);
    m_pOptimizeResetButton->setFlat(true);
    connect(m_pOptimizeResetButton, &QPushButton::clicked, this, &D::optimizeResetButtonClicked);
    const auto allButton = [this, large, onOffRow](const QString& text, const char* tip) {
        auto* b = new QPushButton(text, this);
        onOffRow->addWidget(b);
        b->setToolTip(richToolTip(tr(tip)));
        b->setFixedHeight(large ? 24 : 20);
        // Checkable, so that the pair can show the state of the whole group;
        // updateOptimizerOnOffButtons sets both after a click has toggled one.
        b->setCheckable(true);
        b->setFlat(true);
        return b;
    };
    m_pOptimizeAllActiveButton = allButton(tr("Alle aktivieren"), QT_TR_NOOP("tooltip Optimize Alle aktivieren"));
    m_pOptimizeAllInActiveButton = allButton(tr("Alle abschalten"), QT_TR_NOOP("tooltip Optimize Alles abschalten"));
    connect(m_pOptimizeAllActiveButton, &QPushButton::clicked, this, &D::optimizeAllActiveButtonClicked);
    connect(m_pOptimizeAllInActiveButton, &QPushButton::clicked, this, &D::optimizeAllInActiveButtonClicked);
    layout->addSpacing(5);

    m_pOptimizeOpacitySlider = new HDRSlider(this, tr("Deckkraft"), QStringLiteral("-"), QStringLiteral("+"),
                                             QStringLiteral("%"), 0, 100, 10, 1, false,
                                             QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false, 1);
    m_pOptimizeOpacitySlider->setToolTip(richToolTip(tr("tooltip OptimizerOpacity Slider")));
    m_pOptimizeOpacitySlider->hide();
    // Full opacity is both the start and the default value; updateOptimizerResetButton measures
    // the distance from this 1.0.
    m_pOptimizeOpacitySlider->setValueRelAsReported(1.0f);
    m_pOptimizeOpacitySlider->setDefaultValueRel(1.0f);
    layout->addWidget(m_pOptimizeOpacitySlider);
    connect(m_pOptimizeOpacitySlider, &HDRSlider::valueUpdated, this, &D::optimizeOpacitySliderChanged);
    layout->addSpacing(5);

    m_pOptimizeProtectLabel = new _QLabel(this);
    layout->addWidget(m_pOptimizeProtectLabel);
    m_pOptimizeProtectLabel->setStyleSheet(large ? QStringLiteral("font: 16px; font-weight: bold;")
                                                 : QStringLiteral("font: 14px; font-weight: bold;"));
    m_pOptimizeProtectLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pOptimizeProtectLabel->setText(tr("Optimizer: Bereiche schützen"));
    m_pOptimizeProtectComboBox = new GUI::CComboBox(this);
    layout->addWidget(m_pOptimizeProtectComboBox);
    m_pOptimizeProtectComboBox->setToolTip(richToolTip(tr("Tooltip OptimizeProtect Combobox")));
    fillProtectMaskComboBox(m_pOptimizeProtectComboBox);
    m_pOptimizeProtectComboBox->setFixedHeight(large ? 32 : 26);
    connect(m_pOptimizeProtectComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &D::optimizerProtectComboBoxChanged);
    m_pOptimizeSpacerLabel = new QLabel(this);
    layout->addWidget(m_pOptimizeSpacerLabel);
    m_pOptimizeSpacerLabel->setFixedHeight(16);

    // One line of the type table. The two member pointers tell the loop which dock members receive
    // the new widgets, so one loop serves all types.
    struct SOptimizeRow
    {
        GUI::CPushButton* D::*button;
        HDRSlider* D::*slider;
        const char* icon;
        const char* buttonTip;
        const char* left;
        const char* right;
        const char* sliderTip;
    };
    // The order has to match kTypeTexts, kButtonSlots and kSliderSlots, as the loop below reads
    // all four with the same index.
    static const SOptimizeRow kRows[c_iOptimizerTypes] = {
        {&D::m_pOptimizeDenoiseButton, &D::m_pOptimizeDenoiseSlider, "OptimizerEntrauschen",
         QT_TR_NOOP("tooltip Entrauschen Optimal"), QT_TR_NOOP("schwächer"), QT_TR_NOOP("stärker"),
         QT_TR_NOOP("tooltip Entrauschen Slider")},
        {&D::m_pOptimizeGammaButton, &D::m_pOptimizeGammaSlider, "OptimizerTonwert", QT_TR_NOOP("tooltip Gamma Optimal"),
         QT_TR_NOOP("dunkel"), QT_TR_NOOP("hell"), QT_TR_NOOP("tooltip Gamma Slider")},
        {&D::m_pOptimizeContrastButton, &D::m_pOptimizeContrastSlider, "OptimizerKlarheity",
         QT_TR_NOOP("tooltip Klarheit Optimal"), QT_TR_NOOP("schwach"), QT_TR_NOOP("stark"),
         QT_TR_NOOP("tooltip Klarheit Slider")},
        {&D::m_pOptimizeColorButton, &D::m_pOptimizeColorSlider, "OptimizerColor",
         QT_TR_NOOP("tooltip Farbdynamik Optimal"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"),
         QT_TR_NOOP("tooltip Farbdynamik Slider")},
        {&D::m_pOptimizeSharpenButton, &D::m_pOptimizeSharpenSlider, "OptimizerScharf",
         QT_TR_NOOP("tooltip Schärfen Optimal"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"),
         QT_TR_NOOP("tooltip Schärfen Slider")},
    };
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        const SOptimizeRow& r = kRows[i];
        auto* button = new GUI::CPushButton(this);
        layout->addWidget(button);
        button->setIcon(QIcon::fromTheme(QLatin1String(r.icon), QIcon()));
        button->setText(tr(kTypeTexts[i]));
        button->setToolTip(richToolTip(tr(r.buttonTip)));
        button->setFixedHeight(large ? 40 : 32);
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, kButtonSlots[i]);
        this->*r.button = button;
        auto* slider = new HDRSlider(this, tr(r.left), tr(r.right));
        layout->addWidget(slider);
        slider->setGrooveGradient(QLatin1String(kFlatGroove));
        slider->setToolTip(richToolTip(tr(r.sliderTip)));
        slider->hide();
        // The middle is a neutral start until an estimate arrives; value and default agree, and
        // both are set before the connection is made.
        slider->setValueRelAsReported(0.5f);
        slider->setDefaultValueRel(0.5f);
        connect(slider, &HDRSlider::valueUpdated, this, kSliderSlots[i]);
        this->*r.slider = slider;
    }

    // The program option decides the first state.
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    // activateAllOptimizers copies the trends into the offsets, so learned trends count at this
    // point if SetupOptimizerTrends has run before.
    if (options && options->m_pResetPPOptimizerCheckBox && options->m_pResetPPOptimizerCheckBox->isChecked())
        activateAllOptimizers();
    else
        deactivateAllOptimizers();
    updateOptimizerOnOffButtons();
}

// ---- learned trends ----

float HDRPostProcessingDockWidget::readOptimizerTrend(const QString& type) const
{
    const QString path = TrendFile(userFolder());
    if (path.isEmpty() || !QFile::exists(path))
        return 0.0f;
    QString error;
    if (!Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error)) {
        GUI::LogLine(error);
        return 0.0f;
    }
    const Helper::CSettingsFile file(path);
    const int amount = file.value(type + QStringLiteral("/amount"), 0).toInt();
    if (amount < 1)
        return 0.0f;
    double trends[kTrendEntries];
    quint64 times[kTrendEntries];
    int m = 0;
    // Walks from the newest entry back over at most kTrendEntries: with amount 35 it reads entries
    // 34 down to 5. As amount is at least 1 here, m ends at 1 or more and times[m - 1] is the
    // oldest entry read. Trends are stored as whole hundredths, so 25 becomes 0.25.
    for (int j = amount - 1; j >= std::max(0, amount - kTrendEntries); --j, ++m) {
        trends[m] = file.value(EntryKey(type, j, "trend"), 0).toInt() * 0.01;
        times[m] = file.value(EntryKey(type, j, "timestamp"), 0).toULongLong();
    }
    const double newest = double(times[0]);
    // At least 1, so that a single entry or equal timestamps do not divide by zero below.
    const double span = std::max(1.0, newest - double(times[m - 1]));
    double sum = 0.0, total = 0.0;
    for (int k = 0; k < m; ++k) {
        if (times[k] == 0)
            continue;
        // The age is measured against the span of the history read, so the newest entry weighs 1
        // and the oldest about 0.37, however far apart they are. With times 1000, 900, 800 and
        // trends 0.20, 0.10, 0 the weights are 1, 0.61 and 0.37, and the result is about 0.13.
        const double w = std::exp(-(newest - double(times[k])) / span);
        sum += trends[k] * w;
        total += w;
    }
    // The total stays 0 when each entry was passed over for its zero timestamp.
    return total > 0.0 ? float(sum / total) : 0.0f;
}

void HDRPostProcessingDockWidget::SetupOptimizerTrends()
{
    // Refreshes the trends alone. The current offsets stay as they are until a type is switched on
    // again and takes its trend.
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        m_aOptimizerTypes[i].fTrend = readOptimizerTrend(optimizerTypeName(i));
}

// Adds one history entry for each type that is switched on; types that are off learn nothing from
// this result. Afterwards the trends are read again, so that they include the new entry.
void HDRPostProcessingDockWidget::appendOptimizerTrends()
{
    const QString path = TrendFile(userFolder());
    if (path.isEmpty() || !Helper::CheckSettingsFile(path))
        return;
    {
        Helper::CSettingsFile file(path);
        const uint now = GetUtcTimeStamp();
        for (int i = 0; i < c_iOptimizerTypes; ++i) {
            const SOptimizerType& t = m_aOptimizerTypes[i];
            if (!isOptimizerChecked(i))
                continue;
            const QString type = optimizerTypeName(i);
            // The old amount is the index of the new entry: with 3 stored, the entry becomes
            // number 3 and amount becomes 4.
            const int n = file.value(type + QStringLiteral("/amount"), 0).toInt();
            file.setValue(type + QStringLiteral("/amount"), n + 1);
            // Stored in whole hundredths, cut towards zero: 0.25 is written as 25, and an offset
            // below 0.01 in size as 0.
            file.setValue(EntryKey(type, n, "trend"), int(t.fOffset * 100.0f));
            file.setValue(EntryKey(type, n, "timestamp"), now);
        }
        // Saved inside the block, because SetupOptimizerTrends reads the same path again through
        // its own settings object.
        file.save();
    }
    SetupOptimizerTrends();
}

// Forgets the learned history and the current offsets, so each slider returns to its estimate. The
// estimates themselves and the on/off states are kept. A new run follows when the post-processing
// action is checked.
void HDRPostProcessingDockWidget::resetOptimizerTrends()
{
    const QString path = TrendFile(userFolder());
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
    for (SOptimizerType& t : m_aOptimizerTypes)
        t.fOffset = t.fTrend = 0.0f;
    // The offsets are 0 by now, so this puts slider value, default and groove back on the bare
    // estimate.
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        setTypeEstimate(i, m_aOptimizerTypes[i].fEstimate);
    if (m_pOptimizeOpacitySlider)
        m_pOptimizeOpacitySlider->resetToDefault();
    updateOptimizerResetButton();
    HDRMainWindow* w = g_pMainWindow;
    if (!w || !w->postProcessingAct || !w->postProcessingAct->isChecked())
        return;
    // Preview work is stopped before the run is requested and started anew after it, since
    // previews begun earlier still used the old offsets.
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// ---- estimates and the sliders ----

QString HDRPostProcessingDockWidget::optimizerGrooveStops(float e, float v)
{
    const auto stop = [](double at, const char* colour) {
        return QString::asprintf(", stop:%f %s", at, colour);
    };
    const double E = e, V = v;
    QString s = QStringLiteral("stop:0 #5f5f5f");
    if (e == v)
        s += stop(E - 0.001, "#5f5f5f") + stop(E, "#bfbfbf") + stop(V + 0.001, "#5f5f5f");
    else if (v > e)
        s += stop(E - 0.001, "#5f5f5f") + stop(E, "#bfbfbf") + stop(V, "#bfbfbf") + stop(V + 0.001, "#5f5f5f");
    else
        s += stop(V - 0.001, "#5f5f5f") + stop(V, "#9f9f9f") + stop(E, "#9f9f9f") + stop(E + 0.001, "#5f5f5f");
    return s + QStringLiteral(", stop:1 #5f5f5f");
}

// Takes a new estimate for a type and places the slider at estimate plus offset, so the user's
// correction moves along with each new image. The slider check comes before the array access and
// so also turns away an invalid type.
void HDRPostProcessingDockWidget::setTypeEstimate(int type, float estimate)
{
    HDRSlider* slider = optimizerSlider(type);
    if (!slider)
        return;
    SOptimizerType& t = m_aOptimizerTypes[type];
    // Stored before the slider moves, because optimizerTypeSliderChanged computes the offset
    // against this value.
    t.fEstimate = estimate;
    // The sum can leave the slider's range: estimate 0.9 with offset 0.2 is shown as 1.0.
    slider->setValueRel(std::clamp(estimate + t.fOffset, 0.0f, 1.0f));
    // The default is the bare estimate, so resetting the slider means dropping the offset.
    slider->setDefaultValueRel(estimate);
    // Kept 0.01 away from the ends, so that the extra stops at 0.001 to either side remain within
    // 0 and 1 and in rising order.
    const float e = std::clamp(t.fEstimate, 0.01f, 0.99f);
    const float v = std::clamp(slider->valueRel(), 0.01f, 0.99f);
    slider->setGrooveGradient(optimizerGrooveStops(e, v));
    updateOptimizerResetButton();
}

// ---- state of the group ----

bool HDRPostProcessingDockWidget::isOptimizerChecked(int optimizer) const
{
    const GUI::CPushButton* button = optimizerButton(optimizer);
    return button && button->isChecked();
}

float HDRPostProcessingDockWidget::optimizerTrend(int optimizer) const
{
    // Gives the offset in use now, which starts as the trend and follows the slider, and not the
    // stored fTrend. An invalid index gives 0.
    return optimizer >= 0 && optimizer < c_iOptimizerTypes ? m_aOptimizerTypes[optimizer].fOffset : 0.0f;
}

float HDRPostProcessingDockWidget::optimizeOpacity() const
{
    // Relative value from 0 to 1; without a slider the corrections count in full.
    return m_pOptimizeOpacitySlider ? m_pOptimizeOpacitySlider->valueRel() : 1.0f;
}

int HDRPostProcessingDockWidget::optimizeType() const
{
    return m_pOptimizeTypComboBox ? m_pOptimizeTypComboBox->currentIndex() : 0;
}

int HDRPostProcessingDockWidget::optimizerProtectPreset() const
{
    return protectMaskId(m_pOptimizeProtectComboBox);
}

bool HDRPostProcessingDockWidget::isDenoiseOptimizerActive() const
{
    return isOptimizerChecked(eOPT_DENOISE);
}

bool HDRPostProcessingDockWidget::isToneOptimizerActive() const
{
    // Covers the four types other than denoising, so that callers can ask for the two groups
    // separately.
    return isOptimizerChecked(eOPT_GAMMA) || isOptimizerChecked(eOPT_CONTRAST) || isOptimizerChecked(eOPT_COLOR) ||
           isOptimizerChecked(eOPT_SHARPEN);
}

// Shows a slider per checked type, and the opacity and protection widgets as soon as one type is
// on. It changes visibility but no values.
void HDRPostProcessingDockWidget::updateOptimizerArea()
{
    bool any = false;
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        const bool on = isOptimizerChecked(i);
        if (HDRSlider* slider = optimizerSlider(i))
            slider->setVisible(on);
        any = any || on;
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pOptimizeOpacitySlider), static_cast<QWidget*>(m_pOptimizeSpacerLabel),
                       static_cast<QWidget*>(m_pOptimizeProtectLabel),
                       static_cast<QWidget*>(m_pOptimizeProtectComboBox)})
        if (w)
            w->setVisible(any);
    updateOptimizerResetButton();
}

// One checked type is enough to mark the activate button; the other is marked when none is on.
// Setting both each time also undoes the toggle of a click on a button that was already marked.
void HDRPostProcessingDockWidget::updateOptimizerOnOffButtons()
{
    bool any = false;
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        any = any || isOptimizerChecked(i);
    if (m_pOptimizeAllActiveButton)
        m_pOptimizeAllActiveButton->setChecked(any);
    if (m_pOptimizeAllInActiveButton)
        m_pOptimizeAllInActiveButton->setChecked(!any);
}

void HDRPostProcessingDockWidget::updateOptimizerResetButton()
{
    if (!m_pOptimizeResetButton)
        return;
    // Opacity counts from a difference of 0.001, offsets and trends from 0.01, the smallest step
    // the trend file can hold.
    bool differs = std::abs(1.0f - optimizeOpacity()) > 0.001f;
    for (const SOptimizerType& t : m_aOptimizerTypes)
        differs = differs || std::abs(t.fOffset) >= 0.01f || std::abs(t.fTrend) >= 0.01f;
    m_pOptimizeResetButton->setEnabled(differs);
}

void HDRPostProcessingDockWidget::activateAllOptimizers()
{
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        // setChecked does not emit clicked, so the type slots do not run and no post-processing
        // run starts per button; callers request one run at the end.
        if (GUI::CPushButton* button = optimizerButton(i))
            button->setChecked(true);
        // A manual offset is replaced by the trend here. The slider takes the new offset over with
        // the next setTypeEstimate.
        m_aOptimizerTypes[i].fOffset = m_aOptimizerTypes[i].fTrend;
    }
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
}

void HDRPostProcessingDockWidget::deactivateAllOptimizers()
{
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        if (GUI::CPushButton* button = optimizerButton(i))
            button->setChecked(false);
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
}

// Keeps one copy of on/off state, offset and trend per type; a second call overwrites the first.
// Opacity, optimisation type and protection are not part of it.
void HDRPostProcessingDockWidget::saveOptimizerState()
{
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        SOptimizerType& t = m_aOptimizerTypes[i];
        t.bSavedActive = isOptimizerChecked(i);
        t.fSavedOffset = t.fOffset;
        t.fSavedTrend = t.fTrend;
    }
}

// Puts back what saveOptimizerState kept and brings visibility and the on/off pair into line. It
// requests no run, which is left to the caller.
void HDRPostProcessingDockWidget::restoreOptimizerState()
{
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        SOptimizerType& t = m_aOptimizerTypes[i];
        if (GUI::CPushButton* button = optimizerButton(i))
            button->setChecked(t.bSavedActive);
        t.fOffset = t.fSavedOffset;
        t.fTrend = t.fSavedTrend;
    }
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
}

void HDRPostProcessingDockWidget::resizeOptimizerGroup()
{
    if (m_pOptimizeAssistantGroupBox && m_pOptimizeAssistantGroupBox->isVisible())
        m_pOptimizeAssistantGroupBox->adjustSize();
}

// ---- slots ----

void HDRPostProcessingDockWidget::optimizerTypeButtonClicked(int type)
{
    // The type is used as an index without a check, so it has to be a valid one. Qt has already
    // toggled the button when clicked arrives, so the check below sees the new state.
    SOptimizerType& t = m_aOptimizerTypes[type];
    if (isOptimizerChecked(type)) {
        // Switching on starts from the learned trend and drops an earlier manual offset; switching
        // off leaves the offset untouched.
        t.fOffset = t.fTrend;
        setTypeEstimate(type, t.fEstimate);
    }
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::optimizerTypeSliderChanged(int type)
{
    SOptimizerType& t = m_aOptimizerTypes[type];
    const HDRSlider* slider = optimizerSlider(type);
    if (!slider)
        return;
    // The user's value is kept relative to the estimate: slider 0.75 on an estimate of 0.5 gives
    // 0.25, which is then added to the estimate of the next image as well.
    t.fOffset = slider->valueRel() - t.fEstimate;
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::optimizeOpacitySliderChanged()
{
    OptimizerUsageCode("0455_OptimizerOpacity");
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::optimizeTypComboBoxChanged(int)
{
    std::printf("HDRPostProcessingDockWidget::optimizeTypComboBoxChanged()\n");
    std::fflush(stdout);
    OptimizerUsageCode("0451_OptimizerTypeChanged");
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked()
{
    OptimizerUsageCode("0452_OptimizerOn");
    activateAllOptimizers();
    updateOptimizerOnOffButtons();
    resizeOptimizerGroup();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked()
{
    OptimizerUsageCode("0453_OptimizerOff");
    deactivateAllOptimizers();
    updateOptimizerOnOffButtons();
    resizeOptimizerGroup();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::optimizeResetButtonClicked()
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    // The question appears when this option is checked; otherwise the click resets at once. Any
    // answer other than yes leaves the trends alone.
    if (options && options->m_pAutoSafeBoxCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Alle Trends löschen?"),
                          tr("Sollen alle Trends gelöscht werden?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        if (!box.isYesClicked())
            return;
    }
    OptimizerUsageCode("0454_OptimizerReset");
    resetOptimizerTrends();
}
