// The optimisation assistant: five automatic corrections whose estimates the
// run hands in, the user's offsets from them, and the trends learned from the
// offsets of saved results ("optimizer.ini").

#include "gui/docks/hdr_postprocessing_dock.h"
#include "foundation/file_guard.h"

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

constexpr int kTrendEntries = 30;
const char* const kTypeNames[HDRPostProcessingDockWidget::c_iOptimizerTypes] = {"DeNoise", "Gamma", "Contrast",
                                                                                "Color", "Sharpen"};
const char* const kTypeTexts[HDRPostProcessingDockWidget::c_iOptimizerTypes] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Entrauschung"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimaler Tonwert"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Klarheit"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Dynamik"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Schärfe")};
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
const char* const kFlatGroove = "stop:0 #5f5f5f, stop:1 #5f5f5f";

using TypeSlot = void (HDRPostProcessingDockWidget::*)();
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
    return folder.isEmpty() ? QString() : folder + QStringLiteral("optimizer.ini");
}

QString EntryKey(const QString& type, int n, const char* field)
{
    return type + QLatin1Char('/') + QString::number(n) + QLatin1Char('/') + QLatin1String(field);
}

void OptimizerUsageCode(const char* code)
{
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

} // namespace

QString HDRPostProcessingDockWidget::optimizerTypeName(int type)
{
    return type >= 0 && type < c_iOptimizerTypes ? QLatin1String(kTypeNames[type]) : QString();
}

void HDRPostProcessingDockWidget::InitializeOptimizerArea()
{
    m_pOptimizerGroupBox = addGroup(tr("Optimierungs-Assistent"), eTB_Optimizer,
                                  QT_TR_NOOP("tooltip Optimierungs-Assistent"));
    auto* layout = static_cast<QVBoxLayout*>(m_pOptimizerGroupBox->layout());

    auto* typeRow = new QHBoxLayout();
    m_pOptimizeTypComboBox = new GUI::CComboBox(m_pOptimizerGroupBox);
    for (const char* text : kOptimizeTypes)
        m_pOptimizeTypComboBox->addItem(tr(text));
    m_pOptimizeTypBrowserButton = new QPushButton(m_pOptimizerGroupBox);
    m_pOptimizeResetButton = new GUI::CPushButton(m_pOptimizerGroupBox);
    m_pOptimizeResetButton->setEnabled(false);
    typeRow->addWidget(m_pOptimizeTypComboBox);
    typeRow->addWidget(m_pOptimizeTypBrowserButton);
    typeRow->addWidget(m_pOptimizeResetButton);
    layout->addLayout(typeRow);
    connect(m_pOptimizeTypComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRPostProcessingDockWidget::optimizeTypComboBoxChanged);
    connect(m_pOptimizeTypBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked);
    connect(m_pOptimizeResetButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::optimizeResetButtonClicked);

    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        SOptimizerType& t = m_aOptimizerTypes[i];
        t.pButton = new GUI::CPushButton(tr(kTypeTexts[i]), m_pOptimizerGroupBox);
        t.pButton->setCheckable(true);
        t.pSlider = new HDRSlider(m_pOptimizerGroupBox, QString(), QString(), QString(), QString(), 0, 100, 1, 1,
                                  false, QLatin1String(kFlatGroove), false, 100);
        t.pSlider->setDefaultValueRel(0.5f);
        t.pSlider->setValueRel(0.5f);
        t.pSlider->hide();
        layout->addWidget(t.pButton);
        layout->addWidget(t.pSlider);
        connect(t.pButton, &QPushButton::clicked, this, kButtonSlots[i]);
        connect(t.pSlider, &HDRSlider::valueUpdated, this, kSliderSlots[i]);
    }

    auto* onOffRow = new QHBoxLayout();
    m_pOptimizeAllActiveButton = new GUI::CPushButton(tr("Alle aktivieren"), m_pOptimizerGroupBox);
    m_pOptimizeAllInActiveButton = new GUI::CPushButton(tr("Alle abschalten"), m_pOptimizerGroupBox);
    for (GUI::CPushButton* b : {m_pOptimizeAllActiveButton, m_pOptimizeAllInActiveButton}) {
        b->setCheckable(true);
        onOffRow->addWidget(b);
    }
    layout->addLayout(onOffRow);
    connect(m_pOptimizeAllActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked);
    connect(m_pOptimizeAllInActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked);

    m_pOptimizeOpacitySlider = new HDRSlider(m_pOptimizerGroupBox, tr("Deckkraft"), QString(), QString(),
                                             QStringLiteral("%"), 0, 100, false);
    m_pOptimizeOpacitySlider->setDefaultValueRel(1.0f);
    m_pOptimizeOpacitySlider->resetToDefault();
    m_pOptimizeSpacerLabel = new QLabel(m_pOptimizerGroupBox);
    m_pOptimizeProtectLabel = new QLabel(tr("Optimizer: Bereiche schützen"), m_pOptimizerGroupBox);
    m_pOptimizeProtectComboBox = new GUI::CComboBox(m_pOptimizerGroupBox);
    fillProtectMaskComboBox(m_pOptimizeProtectComboBox);
    for (QWidget* w : {static_cast<QWidget*>(m_pOptimizeOpacitySlider), static_cast<QWidget*>(m_pOptimizeSpacerLabel),
                       static_cast<QWidget*>(m_pOptimizeProtectLabel),
                       static_cast<QWidget*>(m_pOptimizeProtectComboBox)})
        layout->addWidget(w);
    connect(m_pOptimizeOpacitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::optimizeOpacitySliderChanged);
    connect(m_pOptimizeProtectComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRPostProcessingDockWidget::optimizerProtectComboBoxChanged);

    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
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
    const QSettings file(path, QSettings::IniFormat);
    const int amount = file.value(type + QStringLiteral("/amount"), 0).toInt();
    if (amount < 1)
        return 0.0f;
    double trends[kTrendEntries];
    quint64 times[kTrendEntries];
    int m = 0;
    for (int j = amount - 1; j >= std::max(0, amount - kTrendEntries); --j, ++m) {
        trends[m] = file.value(EntryKey(type, j, "trend"), 0).toInt() * 0.01;
        times[m] = file.value(EntryKey(type, j, "timestamp"), 0).toULongLong();
    }
    const double newest = double(times[0]);
    const double span = std::max(1.0, newest - double(times[m - 1]));
    double sum = 0.0, total = 0.0;
    for (int k = 0; k < m; ++k) {
        if (times[k] == 0)
            continue;
        const double w = std::exp(-(newest - double(times[k])) / span);
        sum += trends[k] * w;
        total += w;
    }
    return total > 0.0 ? float(sum / total) : 0.0f;
}

void HDRPostProcessingDockWidget::SetupOptimizerTrends()
{
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        m_aOptimizerTypes[i].fTrend = readOptimizerTrend(optimizerTypeName(i));
}

void HDRPostProcessingDockWidget::appendOptimizerTrends()
{
    const QString path = TrendFile(userFolder());
    if (path.isEmpty() || !Helper::CheckSettingsFile(path))
        return;
    {
        QSettings file(path, QSettings::IniFormat);
        const uint now = GetUtcTimeStamp();
        for (int i = 0; i < c_iOptimizerTypes; ++i) {
            const SOptimizerType& t = m_aOptimizerTypes[i];
            if (!t.pButton || !t.pButton->isChecked())
                continue;
            const QString type = optimizerTypeName(i);
            const int n = file.value(type + QStringLiteral("/amount"), 0).toInt();
            file.setValue(type + QStringLiteral("/amount"), n + 1);
            file.setValue(EntryKey(type, n, "trend"), int(t.fOffset * 100.0f));
            file.setValue(EntryKey(type, n, "timestamp"), now);
        }
        file.sync();
    }
    SetupOptimizerTrends();
}

void HDRPostProcessingDockWidget::resetOptimizerTrends()
{
    const QString path = TrendFile(userFolder());
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
    for (SOptimizerType& t : m_aOptimizerTypes)
        t.fOffset = t.fTrend = 0.0f;
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        setTypeEstimate(i, m_aOptimizerTypes[i].fEstimate);
    if (m_pOptimizeOpacitySlider)
        m_pOptimizeOpacitySlider->resetToDefault();
    updateOptimizerResetButton();
    HDRMainWindow* w = g_pMainWindow;
    if (!w || !w->postProcessingAct || !w->postProcessingAct->isChecked())
        return;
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

void HDRPostProcessingDockWidget::setTypeEstimate(int type, float estimate)
{
    if (type < 0 || type >= c_iOptimizerTypes || !m_aOptimizerTypes[type].pSlider)
        return;
    SOptimizerType& t = m_aOptimizerTypes[type];
    t.fEstimate = estimate;
    t.pSlider->setValueRel(std::clamp(estimate + t.fOffset, 0.0f, 1.0f));
    t.pSlider->setDefaultValueRel(estimate);
    const float e = std::clamp(t.fEstimate, 0.01f, 0.99f);
    const float v = std::clamp(t.pSlider->valueRel(), 0.01f, 0.99f);
    t.pSlider->setGrooveGradient(optimizerGrooveStops(e, v));
    updateOptimizerResetButton();
}

// ---- state of the group ----

bool HDRPostProcessingDockWidget::isOptimizerChecked(int optimizer) const
{
    return optimizer >= 0 && optimizer < c_iOptimizerTypes && m_aOptimizerTypes[optimizer].pButton &&
           m_aOptimizerTypes[optimizer].pButton->isChecked();
}

float HDRPostProcessingDockWidget::optimizerTrend(int optimizer) const
{
    return optimizer >= 0 && optimizer < c_iOptimizerTypes ? m_aOptimizerTypes[optimizer].fOffset : 0.0f;
}

float HDRPostProcessingDockWidget::optimizeOpacity() const
{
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
    return isOptimizerChecked(eOPT_GAMMA) || isOptimizerChecked(eOPT_CONTRAST) || isOptimizerChecked(eOPT_COLOR) ||
           isOptimizerChecked(eOPT_SHARPEN);
}

void HDRPostProcessingDockWidget::updateOptimizerArea()
{
    bool any = false;
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        const bool on = isOptimizerChecked(i);
        if (m_aOptimizerTypes[i].pSlider)
            m_aOptimizerTypes[i].pSlider->setVisible(on);
        any = any || on;
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pOptimizeOpacitySlider), static_cast<QWidget*>(m_pOptimizeSpacerLabel),
                       static_cast<QWidget*>(m_pOptimizeProtectLabel),
                       static_cast<QWidget*>(m_pOptimizeProtectComboBox)})
        if (w)
            w->setVisible(any);
    updateOptimizerResetButton();
}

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
    bool differs = std::abs(1.0f - optimizeOpacity()) > 0.001f;
    for (const SOptimizerType& t : m_aOptimizerTypes)
        differs = differs || std::abs(t.fOffset) >= 0.01f || std::abs(t.fTrend) >= 0.01f;
    m_pOptimizeResetButton->setEnabled(differs);
}

void HDRPostProcessingDockWidget::activateAllOptimizers()
{
    for (SOptimizerType& t : m_aOptimizerTypes) {
        if (t.pButton)
            t.pButton->setChecked(true);
        t.fOffset = t.fTrend;
    }
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
}

void HDRPostProcessingDockWidget::deactivateAllOptimizers()
{
    for (SOptimizerType& t : m_aOptimizerTypes)
        if (t.pButton)
            t.pButton->setChecked(false);
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
}

void HDRPostProcessingDockWidget::saveOptimizerState()
{
    for (SOptimizerType& t : m_aOptimizerTypes) {
        t.bSavedActive = t.pButton && t.pButton->isChecked();
        t.fSavedOffset = t.fOffset;
        t.fSavedTrend = t.fTrend;
    }
}

void HDRPostProcessingDockWidget::restoreOptimizerState()
{
    for (SOptimizerType& t : m_aOptimizerTypes) {
        if (t.pButton)
            t.pButton->setChecked(t.bSavedActive);
        t.fOffset = t.fSavedOffset;
        t.fTrend = t.fSavedTrend;
    }
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
}

void HDRPostProcessingDockWidget::resizeOptimizerGroup()
{
    if (m_pOptimizerGroupBox && m_pOptimizerGroupBox->isVisible())
        m_pOptimizerGroupBox->adjustSize();
}

// ---- project state ----

void HDRPostProcessingDockWidget::saveOptimizerProjectState(QSettings* settings) const
{
    if (!settings)
        return;
    const QString prefix = QStringLiteral("PostProcessingDock/Optimizer");
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        settings->setValue(prefix + optimizerTypeName(i) + QStringLiteral("Checked"), isOptimizerChecked(i));
        settings->setValue(prefix + optimizerTypeName(i) + QStringLiteral("Trend"),
                           double(m_aOptimizerTypes[i].fOffset));
    }
    settings->setValue(QStringLiteral("PostProcessingDock/OptimizeType"), optimizeType());
    settings->setValue(QStringLiteral("PostProcessingDock/OptimizeOpacity"), double(optimizeOpacity()));
}

void HDRPostProcessingDockWidget::loadOptimizerProjectState(QSettings* settings)
{
    if (!settings)
        return;
    const QString prefix = QStringLiteral("PostProcessingDock/Optimizer");
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        SOptimizerType& t = m_aOptimizerTypes[i];
        if (t.pButton)
            t.pButton->setChecked(
                settings->value(prefix + optimizerTypeName(i) + QStringLiteral("Checked"), false).toBool());
        t.fOffset = std::clamp(
            settings->value(prefix + optimizerTypeName(i) + QStringLiteral("Trend"), 0.0).toFloat(), -1.0f, 1.0f);
        setTypeEstimate(i, t.fEstimate);
    }
    const auto setIndex = [](QComboBox* box, int index) {
        if (!box || index < 0 || index >= box->count())
            return;
        const bool blocked = box->blockSignals(true);
        box->setCurrentIndex(index);
        box->blockSignals(blocked);
    };
    setIndex(m_pOptimizeTypComboBox, settings->value(QStringLiteral("PostProcessingDock/OptimizeType"), 0).toInt());
    if (m_pOptimizeOpacitySlider)
        m_pOptimizeOpacitySlider->setValueRel(
            settings->value(QStringLiteral("PostProcessingDock/OptimizeOpacity"), 1.0).toFloat());
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
}

// ---- slots ----

void HDRPostProcessingDockWidget::optimizerTypeButtonClicked(int type)
{
    SOptimizerType& t = m_aOptimizerTypes[type];
    if (t.pButton && t.pButton->isChecked()) {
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
    if (!t.pSlider)
        return;
    t.fOffset = t.pSlider->valueRel() - t.fEstimate;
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
    if (options && options->getSafetyPrompts()) {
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
