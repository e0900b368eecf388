// The film-grain group of the post-processing dock: the analog and the
// fractal grain generator with their shared quality and colour space. The
// chain reads the controls whenever it runs; the slots keep them consistent.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

namespace {

bool OffDefault(const HDRSlider* s)
{
    return std::fabs(s->valueRel() - s->defaultValueRel()) > 0.001f;
}

// Checks exactly the sender among the buttons; true when the sender is one
// of them and was checked by its click (a click on the checked one keeps it).
template <size_t N>
bool CheckOneOf(QObject* sender, GUI::CPushButton* const (&buttons)[N])
{
    bool run = false;
    bool found = false;
    for (GUI::CPushButton* b : buttons)
        if (b == sender) {
            found = true;
            run = b->isChecked();
        }
    if (found)
        for (GUI::CPushButton* b : buttons)
            b->setChecked(b == sender);
    return run;
}

// The next random value of a dice button, derived from the current one.
float NextRandomValue(float v)
{
    const float x = v * 16384.0f + 11111.0f;
    const float seed = x * 65536.0f + x;
    MP_SetRandomSeed(int(seed));
    return float(MP_Random() & 0x7FFF) / 32767.0f;
}

void AddRow(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout();
    for (QWidget* w : widgets)
        row->addWidget(w);
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
}

} // namespace

void HDRPostProcessingDockWidget::buildGrainControls()
{
    QGroupBox* group = m_pGrainGroupBox;
    m_pGrainQualityComboBox = new GUI::CComboBox(group);
    static const char* const kQualities[3] = {QT_TR_NOOP("GrainQuality 1 - körnig"),
                                              QT_TR_NOOP("GrainQuality 2 - ausgewogen"),
                                              QT_TR_NOOP("GrainQuality 3 - fein")};
    for (int i = 0; i < 3; ++i)
        m_pGrainQualityComboBox->addItem(QIcon::fromTheme(QStringLiteral("GrainQuality%1").arg(i + 1), QIcon()),
                                         tr(kQualities[i]));
    m_pGrainQualityComboBox->setCurrentIndex(1);
    m_pGrainSpaceButton1 = groupButton(QStringLiteral("RGB"), QStringLiteral("Space_RGB"), QString(), true, group);
    m_pGrainSpaceButton2 = groupButton(QStringLiteral("HSV"), QStringLiteral("Space_HSV"), QString(), true, group);
    m_pGrainSpaceButton3 = groupButton(QStringLiteral("HSL"), QStringLiteral("Space_HSL"), QString(), true, group);
    m_pGrainSpaceButton1->setChecked(true);
    AddRow(group, {m_pGrainQualityComboBox, m_pGrainSpaceButton1, m_pGrainSpaceButton2, m_pGrainSpaceButton3});

    // Analog grain.
    m_pGrainAnalogResetButton =
        groupButton(QString(), QStringLiteral("FarbfilterToDefault"), tr("Tooltip AnalogGrain Reset"), false, group);
    m_pGrainAnalogButton = groupButton(tr("Natürliches Filmkorn"), QStringLiteral("InfoArea_Grain"),
                                       tr("Tooltip AnalogGrain"), true, group);
    AddRow(group, {m_pGrainAnalogResetButton, m_pGrainAnalogButton});
    m_pGrainAnalogWidget = new QWidget(group);
    new QVBoxLayout(m_pGrainAnalogWidget);
    group->layout()->addWidget(m_pGrainAnalogWidget);
    QWidget* analog = m_pGrainAnalogWidget;
    m_pGrainAnalogRandomButton =
        groupButton(QString(), QStringLiteral("GrainRandom"), tr("Tooltip AnalogGrain Random"), false, analog);
    m_pGrainAnalogProtectComboBox = new GUI::CComboBox(analog);
    m_pGrainAnalogProtectComboBox->setToolTip(richToolTip(tr("Tooltip GrainAnalogProtect Combobox")));
    fillProtectMaskComboBox(m_pGrainAnalogProtectComboBox);
    AddRow(analog, {m_pGrainAnalogRandomButton, m_pGrainAnalogProtectComboBox});
    m_pGrainAnalogFormLabel = new QLabel(tr("Form"), analog);
    analog->layout()->addWidget(m_pGrainAnalogFormLabel);
    auto* forms = new QHBoxLayout();
    for (int k = 0; k < 6; ++k) {
        m_apGrainAnalogFormButtons[k] = groupButton(QString(), QStringLiteral("GrainForm%1").arg(k + 1),
                                                    tr("Tooltip AnalogGrain Formbutton"), true, analog);
        forms->addWidget(m_apGrainAnalogFormButtons[k]);
    }
    static_cast<QVBoxLayout*>(analog->layout())->addLayout(forms);
    m_pGrainAnalogISOSlider =
        new HDRSlider(analog, tr("ISO"), QString(), QString(), QString(), 0, 6400, 5, 1, false, QString(), false, 1);
    m_pGrainAnalogISOSlider->setDefaultValueRel(1.0f / 64.0f);
    m_pGrainAnalogSizeSlider =
        new HDRSlider(analog, tr("Größe"), QString(), QString(), QString(), 0, 100, 5, 1, false, QString(), false, 1);
    m_pGrainAnalogSizeSlider->setDefaultValueRel(0.1f);
    setSlowKeys(m_pGrainAnalogISOSlider);
    setSlowKeys(m_pGrainAnalogSizeSlider);
    analog->layout()->addWidget(m_pGrainAnalogISOSlider);
    analog->layout()->addWidget(m_pGrainAnalogSizeSlider);
    m_pGrainAnalogMaskLabel = new QLabel(tr("Wirkungsbereich"), analog);
    analog->layout()->addWidget(m_pGrainAnalogMaskLabel);
    static const char* const kMaskTips[4] = {QT_TR_NOOP("Tooltip AnalogGrain maskbutton vollständig"),
                                             QT_TR_NOOP("Tooltip AnalogGrain maskbutton lichter"),
                                             QT_TR_NOOP("Tooltip AnalogGrain maskbutton schatten"),
                                             QT_TR_NOOP("Tooltip AnalogGrain maskbutton lichter+schatten")};
    auto* masks = new QHBoxLayout();
    for (int k = 0; k < 4; ++k) {
        m_apGrainAnalogMaskButtons[k] =
            groupButton(QString(), QStringLiteral("GrainMask%1").arg(k + 1), tr(kMaskTips[k]), true, analog);
        masks->addWidget(m_apGrainAnalogMaskButtons[k]);
    }
    static_cast<QVBoxLayout*>(analog->layout())->addLayout(masks);

    // Fractal grain.
    m_pGrainFraktalResetButton =
        groupButton(QString(), QStringLiteral("FarbfilterToDefault"), tr("Tooltip FraktalGrain Reset"), false, group);
    m_pGrainFraktalButton = groupButton(tr("Fraktales Filmkorn"), QStringLiteral("InfoArea_GrainFraktal"),
                                        tr("Tooltip FraktalGrain"), true, group);
    AddRow(group, {m_pGrainFraktalResetButton, m_pGrainFraktalButton});
    m_pGrainFraktalWidget = new QWidget(group);
    new QVBoxLayout(m_pGrainFraktalWidget);
    group->layout()->addWidget(m_pGrainFraktalWidget);
    QWidget* fractal = m_pGrainFraktalWidget;
    m_pGrainFraktalRandomButton = groupButton(QString(), QStringLiteral("GrainRandom"), QString(), false, fractal);
    m_pGrainFraktalProtectComboBox = new GUI::CComboBox(fractal);
    m_pGrainFraktalProtectComboBox->setToolTip(richToolTip(tr("Tooltip GrainFraktalProtect Combobox")));
    fillProtectMaskComboBox(m_pGrainFraktalProtectComboBox);
    AddRow(fractal, {m_pGrainFraktalRandomButton, m_pGrainFraktalProtectComboBox});
    m_pGrainFraktalISOSlider =
        new HDRSlider(fractal, tr("ISO"), QString(), QString(), QString(), 0, 6400, 5, 1, false, QString(), false, 1);
    m_pGrainFraktalISOSlider->setDefaultValueRel(1.0f / 32.0f);
    m_pGrainFraktalIterationSlider = new HDRSlider(fractal, tr("Qualität"), QString(), QString(), QString(), 0, 100, 5,
                                                   1, false, QString(), false, 1);
    m_pGrainFraktalIterationSlider->setDefaultValueRel(0.5f);
    setSlowKeys(m_pGrainFraktalISOSlider);
    setSlowKeys(m_pGrainFraktalIterationSlider);
    fractal->layout()->addWidget(m_pGrainFraktalISOSlider);
    fractal->layout()->addWidget(m_pGrainFraktalIterationSlider);

    using D = HDRPostProcessingDockWidget;
    connect(m_pGrainQualityComboBox, &QComboBox::currentIndexChanged, this, &D::GrainQualityComboBoxClicked);
    for (GUI::CPushButton* b : {m_pGrainSpaceButton1, m_pGrainSpaceButton2, m_pGrainSpaceButton3})
        connect(b, &QPushButton::clicked, this, &D::GrainSpaceButtonClicked);
    connect(m_pGrainAnalogResetButton, &QPushButton::clicked, this, &D::GrainAnalogResetButtonClicked);
    connect(m_pGrainAnalogButton, &QPushButton::clicked, this, &D::GrainAnalogButtonClicked);
    connect(m_pGrainAnalogRandomButton, &QPushButton::clicked, this, &D::GrainAnalogRandomButtonClicked);
    connect(m_pGrainAnalogProtectComboBox, &QComboBox::currentIndexChanged, this,
            &D::GrainAnalogProtectComboBoxChanged);
    for (GUI::CPushButton* b : m_apGrainAnalogFormButtons)
        connect(b, &QPushButton::clicked, this, &D::GrainAnalogFormButtonClicked);
    for (GUI::CPushButton* b : m_apGrainAnalogMaskButtons)
        connect(b, &QPushButton::clicked, this, &D::GrainAnalogMaskButtonClicked);
    connect(m_pGrainAnalogISOSlider, &HDRSlider::valueUpdated, this, &D::GrainAnalogISOSliderChanged);
    connect(m_pGrainAnalogSizeSlider, &HDRSlider::valueUpdated, this, &D::GrainAnalogSizeSliderChanged);
    connect(m_pGrainFraktalResetButton, &QPushButton::clicked, this, &D::GrainFraktalResetButtonClicked);
    connect(m_pGrainFraktalButton, &QPushButton::clicked, this, &D::GrainFraktalButtonClicked);
    connect(m_pGrainFraktalRandomButton, &QPushButton::clicked, this, &D::GrainFraktalRandomButtonClicked);
    connect(m_pGrainFraktalProtectComboBox, &QComboBox::currentIndexChanged, this,
            &D::GrainFraktalProtectComboBoxChanged);
    connect(m_pGrainFraktalISOSlider, &HDRSlider::valueUpdated, this, &D::GrainFraktalISOSliderChanged);
    connect(m_pGrainFraktalIterationSlider, &HDRSlider::valueUpdated, this, &D::GrainFraktalIterationSliderChanged);

    // Both generators start off, with the defaults of their resets.
    resetAnalogGrain();
    m_pGrainAnalogButton->setChecked(false);
    resetFractalGrain();
    updateGrainControls();
}

void HDRPostProcessingDockWidget::updateGrainControls()
{
    const bool A = m_pGrainAnalogButton->isChecked();
    const bool F = m_pGrainFraktalButton->isChecked();
    // The containers' enabled state is what the information area reads.
    m_pGrainAnalogWidget->setEnabled(A);
    m_pGrainAnalogRandomButton->setEnabled(A);
    for (QWidget* w : {static_cast<QWidget*>(m_pGrainAnalogProtectComboBox),
                       static_cast<QWidget*>(m_pGrainAnalogISOSlider), static_cast<QWidget*>(m_pGrainAnalogSizeSlider)})
        w->setVisible(A);
    for (GUI::CPushButton* b : m_apGrainAnalogFormButtons)
        b->setVisible(A);
    for (GUI::CPushButton* b : m_apGrainAnalogMaskButtons)
        b->setVisible(A);
    m_pGrainAnalogFormLabel->hide();
    m_pGrainAnalogMaskLabel->hide();
    const bool analogDefault = MP_GetPanelResetOption() == 1;
    m_pGrainAnalogResetButton->setEnabled(OffDefault(m_pGrainAnalogISOSlider) || OffDefault(m_pGrainAnalogSizeSlider) ||
                                          !m_apGrainAnalogMaskButtons[0]->isChecked() || A != analogDefault);

    m_pGrainFraktalWidget->setEnabled(F);
    m_pGrainFraktalRandomButton->setEnabled(F);
    for (QWidget* w :
         {static_cast<QWidget*>(m_pGrainFraktalProtectComboBox), static_cast<QWidget*>(m_pGrainFraktalISOSlider),
          static_cast<QWidget*>(m_pGrainFraktalIterationSlider)})
        w->setVisible(F);
    m_pGrainFraktalResetButton->setEnabled(OffDefault(m_pGrainFraktalISOSlider) ||
                                           OffDefault(m_pGrainFraktalIterationSlider) || F);

    for (QWidget* w : {static_cast<QWidget*>(m_pGrainQualityComboBox), static_cast<QWidget*>(m_pGrainSpaceButton1),
                       static_cast<QWidget*>(m_pGrainSpaceButton2), static_cast<QWidget*>(m_pGrainSpaceButton3)})
        w->setEnabled(A || F);
}

void HDRPostProcessingDockWidget::resetAnalogGrain()
{
    GUI::SetCurrentIndex(m_pGrainAnalogProtectComboBox, 0, true);
    m_pGrainAnalogButton->setChecked(MP_GetPanelResetOption() == 1);
    for (int k = 0; k < 6; ++k)
        m_apGrainAnalogFormButtons[k]->setChecked(k == 0);
    m_pGrainAnalogRandomValue = 0.5f;
    m_pGrainAnalogISOSlider->resetToDefault();
    m_pGrainAnalogSizeSlider->resetToDefault();
    for (int k = 0; k < 4; ++k)
        m_apGrainAnalogMaskButtons[k]->setChecked(k == 0);
}

void HDRPostProcessingDockWidget::resetFractalGrain()
{
    GUI::SetCurrentIndex(m_pGrainFraktalProtectComboBox, 0, true);
    m_pGrainFraktalButton->setChecked(false);
    m_pGrainFraktalRandomValue = 0.5f;
    m_pGrainFraktalISOSlider->resetToDefault();
    m_pGrainFraktalIterationSlider->resetToDefault();
}

void HDRPostProcessingDockWidget::resetGrainColorSpace()
{
    m_pGrainSpaceButton1->setChecked(true);
    m_pGrainSpaceButton2->setChecked(false);
    m_pGrainSpaceButton3->setChecked(false);
}

void HDRPostProcessingDockWidget::resetGrainQuality()
{
    GUI::SetCurrentIndex(m_pGrainQualityComboBox, 1, true);
}

// ---- read operations ----

int HDRPostProcessingDockWidget::getGrainColorSpace() const
{
    if (m_pGrainSpaceButton3 && m_pGrainSpaceButton3->isChecked())
        return 2;
    return m_pGrainSpaceButton2 && m_pGrainSpaceButton2->isChecked() ? 1 : 0;
}

float HDRPostProcessingDockWidget::getGrainAnalogForm() const
{
    for (int k = 6; k >= 2; --k)
        if (m_apGrainAnalogFormButtons[k - 1] && m_apGrainAnalogFormButtons[k - 1]->isChecked())
            return float(3 * (k - 1));
    return 0.0f;
}

int HDRPostProcessingDockWidget::grainAnalogMaskButton() const
{
    for (int k = 4; k >= 2; --k)
        if (m_apGrainAnalogMaskButtons[k - 1] && m_apGrainAnalogMaskButtons[k - 1]->isChecked())
            return k;
    return 1;
}

int HDRPostProcessingDockWidget::grainQualityIndex() const
{
    return m_pGrainQualityComboBox ? m_pGrainQualityComboBox->currentIndex() : 1;
}

bool HDRPostProcessingDockWidget::isGrainAnalogActive() const
{
    return m_pGrainAnalogButton && m_pGrainAnalogButton->isChecked();
}

bool HDRPostProcessingDockWidget::isGrainFractalActive() const
{
    return m_pGrainFraktalButton && m_pGrainFraktalButton->isChecked();
}

int HDRPostProcessingDockWidget::grainAnalogProtectPreset() const
{
    return protectMaskId(m_pGrainAnalogProtectComboBox);
}

int HDRPostProcessingDockWidget::grainFractalProtectPreset() const
{
    return protectMaskId(m_pGrainFraktalProtectComboBox);
}

float HDRPostProcessingDockWidget::grainAnalogISO() const
{
    return m_pGrainAnalogISOSlider ? m_pGrainAnalogISOSlider->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::grainAnalogSize() const
{
    return m_pGrainAnalogSizeSlider ? m_pGrainAnalogSizeSlider->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::grainFractalISO() const
{
    return m_pGrainFraktalISOSlider ? m_pGrainFraktalISOSlider->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::grainFractalIteration() const
{
    return m_pGrainFraktalIterationSlider ? m_pGrainFraktalIterationSlider->valueRel() : 0.0f;
}

// ---- slots ----

void HDRPostProcessingDockWidget::GrainQualityComboBoxClicked()
{
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogProtectComboBoxChanged(int)
{
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalProtectComboBoxChanged(int)
{
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainSpaceButtonClicked()
{
    GUI::CPushButton* const spaces[3] = {m_pGrainSpaceButton1, m_pGrainSpaceButton2, m_pGrainSpaceButton3};
    const bool run = CheckOneOf(sender(), spaces);
    updateGrainControls();
    if (run)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogButtonClicked()
{
    usageCode("0421_AnalogGrainButton");
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalButtonClicked()
{
    usageCode("0428_FractalGrainButton");
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogResetButtonClicked()
{
    usageCode("0422_AnalogGrainReset");
    const bool wasOn = m_pGrainAnalogButton->isChecked();
    resetAnalogGrain();
    updateGrainControls();
    if (wasOn)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalResetButtonClicked()
{
    usageCode("0429_FractalGrainReset");
    const bool wasOn = m_pGrainFraktalButton->isChecked();
    resetFractalGrain();
    updateGrainControls();
    if (wasOn)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogRandomButtonClicked()
{
    usageCode("0423_AnalogGrainRandom");
    m_pGrainAnalogRandomValue = NextRandomValue(m_pGrainAnalogRandomValue);
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalRandomButtonClicked()
{
    usageCode("0430_FractalGrainRandom");
    m_pGrainFraktalRandomValue = NextRandomValue(m_pGrainFraktalRandomValue);
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogFormButtonClicked()
{
    usageCode("0424_AnalogGrainShape");
    const bool run = CheckOneOf(sender(), m_apGrainAnalogFormButtons);
    updateGrainControls();
    if (run)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogMaskButtonClicked()
{
    usageCode("0425_AnalogGrainMask");
    const bool run = CheckOneOf(sender(), m_apGrainAnalogMaskButtons);
    updateGrainControls();
    if (run)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogISOSliderChanged()
{
    usageCode("0426_AnalogGrainISO");
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogSizeSliderChanged()
{
    usageCode("0427_AnalogGrainSize");
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalISOSliderChanged()
{
    usageCode("0431_FractalGrainISO");
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalIterationSliderChanged()
{
    usageCode("0432_FractalGrainQuality");
    updateGrainControls();
    requestPostProcessingRun();
}
