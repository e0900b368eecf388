// The film-grain group of the post-processing dock: the analog and the
// fractal grain generator with their shared quality and colour space. The
// chain reads the controls whenever it runs; the slots keep them consistent.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// Compares on the sliders' relative scale, so the 0.001 tolerance absorbs float rounding and also
// tiny moves: on a scale of 6400 it equals 6.4 units. updateGrainControls uses it to decide
// whether a reset button has anything to restore.
bool OffDefault(const HDRSlider* s)
{
    return std::fabs(s->valueRel() - s->defaultValueRel()) > 0.001f;
}

// Checks exactly the sender among the buttons; true when the sender is one
// of them and was checked by its click (a click on the checked one keeps it).
template <size_t N>
bool CheckOneOf(QObject* sender, const std::array<GUI::CPushButton*, N>& buttons)
{
    // Qt toggles a checkable button before it emits clicked. A click on an unchecked button
    // therefore arrives here as checked and gives true, while a click on the one already checked
    // arrives as unchecked and gives false.
    bool run = false;
    bool found = false;
    for (GUI::CPushButton* b : buttons)
        if (b == sender) {
            found = true;
            // The state has to be read before the second loop, which overwrites it for the whole
            // group.
            run = b->isChecked();
        }
    // A sender outside the array leaves the group untouched. Otherwise the sender is checked again
    // even if its click just cleared it, so one button stays selected. setChecked does not emit
    // clicked, so the slots connected to that signal are not entered again.
    if (found)
        for (GUI::CPushButton* b : buttons)
            b->setChecked(b == sender);
    return run;
}

// The next random value of a dice button, derived from the current one.
float NextRandomValue(float v)
{
    // For v = 0.5, x is 8192 + 11111 = 19303 and the seed is about 19303 * 65537 = 1265060711,
    // give or take float rounding. At v = 1 the seed is about 1801939815, still below the int
    // limit of 2147483647, so v must stay within 0 to 1 for the cast to be valid.
    const float x = v * 16384.0f + 11111.0f;
    const float seed = x * 65536.0f + x;
    // Seeding from v alone means equal inputs pass equal seeds: after a reset to 0.5, the next
    // click starts from the same seed again.
    MP_SetRandomSeed(int(seed));
    // The mask keeps 15 bits, 0 to 32767, so the result covers 0 to 1 with both ends included and
    // is a valid input for the next call.
    return float(MP_Random() & 0x7FFF) / 32767.0f;
}

const char* const kBandedGreyStops =
    "stop:0 #7f7f7f, stop:0.049 #7f7f7f, stop:0.051 #7b7b7b, stop:0.099 #7b7b7b, stop:0.101 #848484, "
    "stop:0.149 #848484, stop:0.151 #777777, stop:0.199 #777777, stop:0.201 #888888, stop:0.249 #888888, "
    "stop:0.251 #737373, stop:0.299 #737373, stop:0.301 #8c8c8c, stop:0.349 #8c8c8c, stop:0.351 #6f6f6f, "
    "stop:0.399 #6f6f6f, stop:0.401 #909090, stop:0.449 #909090, stop:0.451 #6b6b6b, stop:0.499 #6b6b6b, "
    "stop:0.501 #949494, stop:0.549 #949494, stop:0.551 #676767, stop:0.599 #676767, stop:0.601 #989898, "
    "stop:0.649 #989898, stop:0.651 #636363, stop:0.699 #636363, stop:0.701 #9c9c9c, stop:0.749 #9c9c9c, "
    "stop:0.751 #5f5f5f, stop:0.799 #5f5f5f, stop:0.801 #a0a0a0, stop:0.849 #a0a0a0, stop:0.851 #5b5b5b, "
    "stop:0.899 #5b5b5b, stop:0.901 #a4a4a4, stop:0.949 #a4a4a4, stop:0.951 #575757, stop:0.999 #575757";
const char* const kGrainGreyStops = "stop:0 #4f4f4f, stop:0.05 #afafaf, stop:0.11 #535353, stop:0.18 #ababab, "
                                    "stop:0.26 #575757, stop:0.35 #a7a7a7, stop:0.45 #5b5b5b, stop:0.56 #a3a3a3, "
                                    "stop:0.68 #5f5f5f, stop:0.82 #9f9f9f, stop:1 #5b5b5b";

// The row is filled while it has no parent. Adding it to the layout hands over its ownership, and
// Qt then moves the widgets to the parent widget of that layout.
QHBoxLayout* AddGrainRow(QVBoxLayout* layout, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout();
    for (QWidget* w : widgets)
        row->addWidget(w);
    layout->addLayout(row);
    return row;
}

} // namespace

// A grain slider: appended with its tooltip, at its default, slow keys.
static HDRSlider* GrainSlider(HDRPostProcessingDockWidget* dock, QVBoxLayout* layout, const QString& title,
                              const QString& unit, int maximum, const char* stops, float fraction, const QString& tip)
{
    // The range starts at 0 and ends at the given maximum, while the default is passed separately
    // as a fraction of it, so changing the maximum also shifts the default in units.
    auto* s = new HDRSlider(dock, title, HDRPostProcessingDockWidget::tr("-"), HDRPostProcessingDockWidget::tr("+"),
                            unit, 0, maximum, 10, 1, false, QLatin1String(stops), false, 1);
    layout->addWidget(s);
    s->setToolTip(HDRPostProcessingDockWidget::richToolTip(tip));
    // The default must be set before the reset below, which moves the slider to it. The callers
    // connect valueUpdated only after this function returns, so this first positioning cannot
    // reach their slots.
    s->setDefaultValueRel(fraction);
    s->resetToDefault();
    HDRPostProcessingDockWidget::setSlowKeys(s);
    return s;
}

// Builds the controls from top to bottom, then brings them to their defaults and derives
// visibility and enabled states. m_pContentLayout must exist beforehand. The slots end in
// updateGrainControls, which dereferences controls from the whole group without null tests, so
// none of them may run before the last control is created.
void HDRPostProcessingDockWidget::InitializeGrainEngine()
{
    using D = HDRPostProcessingDockWidget;
    const bool large = GUI::IsLargeScreen();
    const int height = large ? 32 : 24;
    const QSize resetSize = large ? QSize(24, 24) : QSize(18, 18);
    const QSize randomSize = large ? QSize(32, 32) : QSize(24, 24);
    auto* layout = new QVBoxLayout();
    m_pGrainGroupBox = new QGroupBox(tr("Filmkorn"), this);
    setGroupWidth(m_pGrainGroupBox);
    m_pContentLayout->addWidget(m_pGrainGroupBox);
    setPanel(eTB_Grain, m_pGrainGroupBox);
    m_pGrainGroupBox->setToolTip(richToolTip(tr("tooltip Natural Grain Engine")));
    // Once the layout is installed, widgets added to it become children of the group box, although
    // they are constructed with the dock as parent.
    m_pGrainGroupBox->setLayout(layout);

    m_pGrainQualityComboBox = new GUI::CComboBox(this);
    layout->addWidget(m_pGrainQualityComboBox);
    m_pGrainQualityComboBox->setToolTip(richToolTip(tr("Tooltip GrainQuality ComboBox")));
    // QT_TR_NOOP only marks the texts for translation; the lookup happens in the tr call of the
    // loop. The row order matters, because grainQualityIndex returns the row number.
    static const char* const kQualities[3] = {QT_TR_NOOP("GrainQuality 1 - körnig"),
                                              QT_TR_NOOP("GrainQuality 2 - ausgewogen"),
                                              QT_TR_NOOP("GrainQuality 3 - fein")};
    for (int i = 0; i < 3; ++i) {
        m_pGrainQualityComboBox->addItem(QIcon(), tr(kQualities[i]));
        m_pGrainQualityComboBox->setItemIcon(i, QIcon::fromTheme(QStringLiteral("GrainQuality%1").arg(i + 1), QIcon()));
    }
    // Lets the popup show its entries without scrolling, also if the list grows.
    m_pGrainQualityComboBox->setMaxVisibleItems(m_pGrainQualityComboBox->count());
    m_pGrainQualityComboBox->setFixedHeight(height);
    // Connected after filling, because the first item added to an empty QComboBox changes the
    // current index from -1 to 0 and would call the slot too early.
    connect(m_pGrainQualityComboBox, &QComboBox::currentIndexChanged, this, &D::GrainQualityComboBoxClicked);
    // Row 1, the middle entry, is the default. resetGrainQuality and the fallback in
    // grainQualityIndex use the same number, so the three places have to change together.
    GUI::SetCurrentIndex(m_pGrainQualityComboBox, 1, true);

    layout->addSpacing(12);
    struct SSpace
    {
        // A pointer to member, so that the loop can build each button and store it in its own
        // field of the dock.
        GUI::CPushButton* D::*button;
        const char* text;
        const char* icon;
        const char* tip;
    };
    // The order corresponds to the codes of getGrainColorSpace: RGB is 0, HSV is 1 and HSL is 2.
    static const SSpace kSpaces[3] = {
        {&D::m_pGrainSpaceButton1, QT_TR_NOOP("RGB"), "Space_RGB", QT_TR_NOOP("Tooltip GrainSpace RGB")},
        {&D::m_pGrainSpaceButton2, QT_TR_NOOP("HSV"), "Space_HSV", QT_TR_NOOP("Tooltip GrainSpace HSV")},
        {&D::m_pGrainSpaceButton3, QT_TR_NOOP("HSL"), "Space_HSL", QT_TR_NOOP("Tooltip GrainSpace HSL")}};
    auto* spaceRow = new QHBoxLayout();
    layout->addLayout(spaceRow);
    for (const SSpace& sp : kSpaces) {
        GUI::CPushButton* b =
            groupButton(QStringLiteral("  ") + tr(sp.text), QLatin1String(sp.icon), tr(sp.tip), true, this);
        b->setFixedHeight(height);
        // Only the RGB button starts checked, the same state that resetGrainColorSpace restores.
        b->setChecked(sp.button == &D::m_pGrainSpaceButton1);
        // Disabled until updateGrainControls finds one of the two generators switched on.
        b->setEnabled(false);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, &D::GrainSpaceButtonClicked);
        spaceRow->addWidget(b);
        this->*sp.button = b;
    }

    // Analog grain.
    layout->addSpacing(12);
    m_pGrainAnalogResetButton =
        groupButton(QString(), QStringLiteral("FarbfilterToDefault"), tr("Tooltip AnalogGrain Reset"), false, this);
    m_pGrainAnalogResetButton->setFixedSize(resetSize);
    m_pGrainAnalogResetButton->setEnabled(false);
    connect(m_pGrainAnalogResetButton, &QPushButton::clicked, this, &D::GrainAnalogResetButtonClicked);
    m_pGrainAnalogButton = groupButton(QStringLiteral("  ") + tr("Natürliches Filmkorn"),
                                       QStringLiteral("InfoArea_Grain"), tr("Tooltip AnalogGrain"), true, this);
    m_pGrainAnalogButton->setFixedHeight(height);
    connect(m_pGrainAnalogButton, &QPushButton::clicked, this, &D::GrainAnalogButtonClicked);
    // The same starting value that resetAnalogGrain restores.
    m_pGrainAnalogRandomValue = 0.5f;
    m_pGrainAnalogRandomButton =
        groupButton(QString(), QStringLiteral("GrainRandom"), tr("Tooltip AnalogGrain Random"), false, this);
    m_pGrainAnalogRandomButton->setFixedSize(randomSize);
    connect(m_pGrainAnalogRandomButton, &QPushButton::clicked, this, &D::GrainAnalogRandomButtonClicked);
    AddGrainRow(layout, {m_pGrainAnalogResetButton, m_pGrainAnalogButton, m_pGrainAnalogRandomButton});

    m_pGrainAnalogProtectComboBox = new GUI::CComboBox(this);
    layout->addWidget(m_pGrainAnalogProtectComboBox);
    m_pGrainAnalogProtectComboBox->setToolTip(richToolTip(tr("Tooltip GrainAnalogProtect Combobox")));
    fillProtectMaskComboBox(m_pGrainAnalogProtectComboBox);
    m_pGrainAnalogProtectComboBox->setFixedHeight(large ? 32 : 26);
    // Connected after the fill, so that inserting entries does not call the slot while the sliders
    // are still missing.
    connect(m_pGrainAnalogProtectComboBox, &QComboBox::currentIndexChanged, this,
            &D::GrainAnalogProtectComboBoxChanged);

    m_pGrainAnalogFormLabel = new QLabel(tr("Form"), this);
    layout->addWidget(m_pGrainAnalogFormLabel);
    // Holds the addresses of the fields, since the buttons themselves are created in the loop
    // below. Position k in this list also selects the icon: k = 0 takes GrainForm1.
    GUI::CPushButton** const forms[6] = {&m_pGrainAnalogFormButton1, &m_pGrainAnalogFormButton2,
                                         &m_pGrainAnalogFormButton3, &m_pGrainAnalogFormButton4,
                                         &m_pGrainAnalogFormButton5, &m_pGrainAnalogFormButton6};
    auto* formRow = new QHBoxLayout();
    layout->addLayout(formRow);
    const QString formTip = tr("Tooltip AnalogGrain Formbutton");
    for (int k = 0; k < 6; ++k) {
        GUI::CPushButton* b = groupButton(QString(), QStringLiteral("GrainForm%1").arg(k + 1), formTip, true, this);
        b->setFixedHeight(height);
        b->setFlat(true);
        b->setChecked(k == 0);
        connect(b, &QPushButton::clicked, this, &D::GrainAnalogFormButtonClicked);
        formRow->addWidget(b);
        *forms[k] = b;
    }

    // The default fraction 0.015625 of 6400 is ISO 100. The fractal slider further down uses
    // 0.03125, which is ISO 200.
    m_pGrainAnalogISOSlider = GrainSlider(this, layout, tr("ISO"), QStringLiteral(" "), 6400, kBandedGreyStops,
                                          0.015625f, tr("tooltip AnalogGrain Iso Slider"));
    connect(m_pGrainAnalogISOSlider, &HDRSlider::valueUpdated, this, &D::GrainAnalogISOSliderChanged);
    m_pGrainAnalogSizeSlider = GrainSlider(this, layout, tr("Größe"), QStringLiteral("%"), 100, kGrainGreyStops, 0.1f,
                                           tr("tooltip AnalogGrain Size Slider"));
    connect(m_pGrainAnalogSizeSlider, &HDRSlider::valueUpdated, this, &D::GrainAnalogSizeSliderChanged);

    m_pGrainAnalogMaskLabel = new QLabel(tr("Wirkungsbereich"), this);
    layout->addWidget(m_pGrainAnalogMaskLabel);
    static const char* const kMaskTips[4] = {QT_TR_NOOP("Tooltip AnalogGrain maskbutton vollständig"),
                                             QT_TR_NOOP("Tooltip AnalogGrain maskbutton lichter"),
                                             QT_TR_NOOP("Tooltip AnalogGrain maskbutton schatten"),
                                             QT_TR_NOOP("Tooltip AnalogGrain maskbutton lichter+schatten")};
    // The order ties each field to its tooltip and icon. The first mask counts as the default,
    // both in resetAnalogGrain and in the test that enables the reset button.
    GUI::CPushButton** const masks[4] = {&m_pGrainAnalogMaskButton1, &m_pGrainAnalogMaskButton2,
                                         &m_pGrainAnalogMaskButton3, &m_pGrainAnalogMaskButton4};
    auto* maskRow = new QHBoxLayout();
    layout->addLayout(maskRow);
    for (int k = 0; k < 4; ++k) {
        GUI::CPushButton* b =
            groupButton(QString(), QStringLiteral("GrainMask%1").arg(k + 1), tr(kMaskTips[k]), true, this);
        b->setFixedHeight(height);
        b->setFlat(true);
        b->setChecked(k == 0);
        connect(b, &QPushButton::clicked, this, &D::GrainAnalogMaskButtonClicked);
        maskRow->addWidget(b);
        *masks[k] = b;
    }

    // Fractal grain.
    layout->addSpacing(12);
    m_pGrainFraktalResetButton =
        groupButton(QString(), QStringLiteral("FarbfilterToDefault"), tr("Tooltip FraktalGrain Reset"), false, this);
    m_pGrainFraktalResetButton->setFixedSize(resetSize);
    m_pGrainFraktalResetButton->setEnabled(false);
    connect(m_pGrainFraktalResetButton, &QPushButton::clicked, this, &D::GrainFraktalResetButtonClicked);
    m_pGrainFraktalButton = groupButton(QStringLiteral("  ") + tr("Fraktales Filmkorn"),
                                        QStringLiteral("InfoArea_GrainFraktal"), tr("Tooltip FraktalGrain"), true, this);
    m_pGrainFraktalButton->setFixedHeight(height);
    connect(m_pGrainFraktalButton, &QPushButton::clicked, this, &D::GrainFraktalButtonClicked);
    m_pGrainFraktalRandomValue = 0.5f;
    m_pGrainFraktalRandomButton =
        groupButton(QString(), QStringLiteral("GrainRandom"), tr("Tooltip AnalogGrain Random"), false, this);
    m_pGrainFraktalRandomButton->setFixedSize(randomSize);
    connect(m_pGrainFraktalRandomButton, &QPushButton::clicked, this, &D::GrainFraktalRandomButtonClicked);
    AddGrainRow(layout, {m_pGrainFraktalResetButton, m_pGrainFraktalButton, m_pGrainFraktalRandomButton});

    m_pGrainFraktalProtectComboBox = new GUI::CComboBox(this);
    layout->addWidget(m_pGrainFraktalProtectComboBox);
    m_pGrainFraktalProtectComboBox->setToolTip(richToolTip(tr("Tooltip GrainFraktalProtect Combobox")));
    fillProtectMaskComboBox(m_pGrainFraktalProtectComboBox);
    m_pGrainFraktalProtectComboBox->setFixedHeight(large ? 32 : 26);
    connect(m_pGrainFraktalProtectComboBox, &QComboBox::currentIndexChanged, this,
            &D::GrainFraktalProtectComboBoxChanged);

    m_pGrainFraktalISOSlider = GrainSlider(this, layout, tr("ISO"), QStringLiteral(" "), 6400, kBandedGreyStops,
                                           0.03125f, tr("tooltip FraktalGrain Iso Slider"));
    connect(m_pGrainFraktalISOSlider, &HDRSlider::valueUpdated, this, &D::GrainFraktalISOSliderChanged);
    // The iteration setting is shown to the user as a quality percentage and starts at 50 %.
    m_pGrainFraktalIterationSlider =
        GrainSlider(this, layout, tr("Qualität"), QStringLiteral("%"), 100, "stop:0.0 #3f3f3f, stop:1.0 #bfbfbf", 0.5f,
                    tr("tooltip FraktalGrain Iteration Slider"));
    connect(m_pGrainFraktalIterationSlider, &HDRSlider::valueUpdated, this, &D::GrainFraktalIterationSliderChanged);

    // The resets come last because they touch controls from the whole group. updateGrainControls
    // follows them, since it computes its result from the state they leave.
    resetAnalogGrain();
    resetFractalGrain();
    updateGrainControls();
}

// Derives visibility and enabled states from the buttons and sliders without altering a checked
// state or a value, so it can be called repeatedly. Slots call it after changing state, because it
// reflects only what is set at that moment.
void HDRPostProcessingDockWidget::updateGrainControls()
{
    const bool A = m_pGrainAnalogButton->isChecked();
    const bool F = m_pGrainFraktalButton->isChecked();
    m_pGrainAnalogRandomButton->setEnabled(A);
    // The casts give the braced list one element type, which the range-based for needs to deduce
    // it.
    for (QWidget* w : {static_cast<QWidget*>(m_pGrainAnalogProtectComboBox),
                       static_cast<QWidget*>(m_pGrainAnalogISOSlider), static_cast<QWidget*>(m_pGrainAnalogSizeSlider)})
        w->setVisible(A);
    for (GUI::CPushButton* b : grainAnalogFormButtons())
        b->setVisible(A);
    for (GUI::CPushButton* b : grainAnalogMaskButtons())
        b->setVisible(A);
    // Both captions stay hidden whether the generator is on or off.
    m_pGrainAnalogFormLabel->hide();
    m_pGrainAnalogMaskLabel->hide();
    // Must be the same test as in resetAnalogGrain. If the two differed, the button would still be
    // enabled right after a reset, because the on state would not match its expected default.
    const bool analogDefault = MP_GetPanelResetOption() == 1;
    m_pGrainAnalogResetButton->setEnabled(OffDefault(m_pGrainAnalogISOSlider) || OffDefault(m_pGrainAnalogSizeSlider) ||
                                          !m_pGrainAnalogMaskButton1->isChecked() || A != analogDefault);

    m_pGrainFraktalRandomButton->setEnabled(F);
    for (QWidget* w :
         {static_cast<QWidget*>(m_pGrainFraktalProtectComboBox), static_cast<QWidget*>(m_pGrainFraktalISOSlider),
          static_cast<QWidget*>(m_pGrainFraktalIterationSlider)})
        w->setVisible(F);
    // The fractal generator is off by default, so being switched on is already a difference that a
    // reset can undo.
    m_pGrainFraktalResetButton->setEnabled(OffDefault(m_pGrainFraktalISOSlider) ||
                                           OffDefault(m_pGrainFraktalIterationSlider) || F);

    // Quality and colour space serve both generators. They are disabled only when both are off,
    // and stay visible even then.
    for (QWidget* w : {static_cast<QWidget*>(m_pGrainQualityComboBox), static_cast<QWidget*>(m_pGrainSpaceButton1),
                       static_cast<QWidget*>(m_pGrainSpaceButton2), static_cast<QWidget*>(m_pGrainSpaceButton3)})
        w->setEnabled(A || F);
}

// Only sets state; the caller has to follow with updateGrainControls and request a run if one is
// needed. The push buttons are connected through clicked, which setChecked does not emit, so their
// slots stay silent here.
void HDRPostProcessingDockWidget::resetAnalogGrain()
{
    GUI::SetCurrentIndex(m_pGrainAnalogProtectComboBox, 0, true);
    // The reset state of the analog generator depends on the panel option: it is on for 1 and off
    // for other values.
    m_pGrainAnalogButton->setChecked(MP_GetPanelResetOption() == 1);
    const auto forms = grainAnalogFormButtons();
    for (int k = 0; k < 6; ++k)
        forms[k]->setChecked(k == 0);
    m_pGrainAnalogRandomValue = 0.5f;
    m_pGrainAnalogISOSlider->resetToDefault();
    m_pGrainAnalogSizeSlider->resetToDefault();
    const auto masks = grainAnalogMaskButtons();
    for (int k = 0; k < 4; ++k)
        masks[k]->setChecked(k == 0);
}

// The counterpart of resetAnalogGrain with the same duties for the caller, except that this
// generator goes off whatever the panel option says.
void HDRPostProcessingDockWidget::resetFractalGrain()
{
    GUI::SetCurrentIndex(m_pGrainFraktalProtectComboBox, 0, true);
    m_pGrainFraktalButton->setChecked(false);
    m_pGrainFraktalRandomValue = 0.5f;
    m_pGrainFraktalISOSlider->resetToDefault();
    m_pGrainFraktalIterationSlider->resetToDefault();
}

// Sets the three buttons directly, as CheckOneOf works only with a sender. It neither refreshes
// the controls nor requests a run.
void HDRPostProcessingDockWidget::resetGrainColorSpace()
{
    m_pGrainSpaceButton1->setChecked(true);
    m_pGrainSpaceButton2->setChecked(false);
    m_pGrainSpaceButton3->setChecked(false);
}

// Returns to the middle entry chosen when the box was built.
void HDRPostProcessingDockWidget::resetGrainQuality()
{
    GUI::SetCurrentIndex(m_pGrainQualityComboBox, 1, true);
}

// ---- read operations ----

int HDRPostProcessingDockWidget::getGrainColorSpace() const
{
    // The null tests make a button that does not exist count as unchecked. With neither the second
    // nor the third checked the result is 0, the code for RGB.
    if (m_pGrainSpaceButton3 && m_pGrainSpaceButton3->isChecked())
        return 2;
    return m_pGrainSpaceButton2 && m_pGrainSpaceButton2->isChecked() ? 1 : 0;
}

// Turns the selected form into a number in steps of three: the first button gives 0, the second 3,
// the third 6, and the sixth 3 * 5 = 15.
float HDRPostProcessingDockWidget::getGrainAnalogForm() const
{
    const auto forms = grainAnalogFormButtons();
    // Counts k from 1 like the button names, hence the index k - 1. The first button is not
    // tested, because its value is also the fallback.
    for (int k = 6; k >= 2; --k)
        if (forms[k - 1] && forms[k - 1]->isChecked())
            return float(3 * (k - 1));
    return 0.0f;
}

// The result counts from 1 to 4, unlike the colour space code, which starts at 0. With no other
// mask checked it is 1, the first button.
int HDRPostProcessingDockWidget::grainAnalogMaskButton() const
{
    const auto masks = grainAnalogMaskButtons();
    for (int k = 4; k >= 2; --k)
        if (masks[k - 1] && masks[k - 1]->isChecked())
            return k;
    return 1;
}

int HDRPostProcessingDockWidget::grainQualityIndex() const
{
    // Without a combo box the default row 1 is reported.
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

// Hands back the identifier protectMaskId finds for the box, so callers should not treat it as a
// row number.
int HDRPostProcessingDockWidget::grainAnalogProtectPreset() const
{
    return protectMaskId(m_pGrainAnalogProtectComboBox);
}

int HDRPostProcessingDockWidget::grainFractalProtectPreset() const
{
    return protectMaskId(m_pGrainFraktalProtectComboBox);
}

// Returns the slider's relative position, not an ISO number: the default reads 0.015625, not 100.
// Without a slider it is 0.
float HDRPostProcessingDockWidget::grainAnalogISO() const
{
    return m_pGrainAnalogISOSlider ? m_pGrainAnalogISOSlider->valueRel() : 0.0f;
}

// Also a fraction, so the default of 10 % reads 0.1.
float HDRPostProcessingDockWidget::grainAnalogSize() const
{
    return m_pGrainAnalogSizeSlider ? m_pGrainAnalogSizeSlider->valueRel() : 0.0f;
}

float HDRPostProcessingDockWidget::grainFractalISO() const
{
    return m_pGrainFraktalISOSlider ? m_pGrainFraktalISOSlider->valueRel() : 0.0f;
}

// A fraction as well: the default of 50 % reads 0.5. A caller that needs a count of iterations has
// to scale it.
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

// The index in the argument is ignored, since the selection is read back through
// grainAnalogProtectPreset when it is needed.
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
    const std::array<GUI::CPushButton*, 3> spaces = {m_pGrainSpaceButton1, m_pGrainSpaceButton2, m_pGrainSpaceButton3};
    // sender() is valid only while a signal is being delivered to this object. Called directly,
    // the slot gets null from it, and no existing button matches that.
    const bool run = CheckOneOf(sender(), spaces);
    updateGrainControls();
    // A click on the colour space already selected changes nothing, so the costly part is skipped.
    if (run)
        requestPostProcessingRun();
}

// Qt has already toggled the button when this runs. A run is requested for switching off too,
// since the result then has to be computed without the grain.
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
    // Read before the reset, which overwrites the checked state.
    const bool wasOn = m_pGrainAnalogButton->isChecked();
    resetAnalogGrain();
    updateGrainControls();
    if (wasOn)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalResetButtonClicked()
{
    usageCode("0429_FractalGrainReset");
    // Read first, because the reset always switches this generator off. If it was on, a run is
    // needed to remove its grain; if it was off, it stays off and no run is requested.
    const bool wasOn = m_pGrainFraktalButton->isChecked();
    resetFractalGrain();
    updateGrainControls();
    if (wasOn)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogRandomButtonClicked()
{
    usageCode("0423_AnalogGrainRandom");
    // Each click feeds the previous result back in, so the values form a chain that
    // resetAnalogGrain restarts at 0.5.
    m_pGrainAnalogRandomValue = NextRandomValue(m_pGrainAnalogRandomValue);
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainFraktalRandomButtonClicked()
{
    usageCode("0430_FractalGrainRandom");
    // The fractal generator keeps its own value, so its dice button leaves the analog pattern's
    // value alone.
    m_pGrainFraktalRandomValue = NextRandomValue(m_pGrainFraktalRandomValue);
    updateGrainControls();
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogFormButtonClicked()
{
    usageCode("0424_AnalogGrainShape");
    // The usage call above happens on each click, but a run is requested only if the form has
    // really changed.
    const bool run = CheckOneOf(sender(), grainAnalogFormButtons());
    updateGrainControls();
    if (run)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogMaskButtonClicked()
{
    usageCode("0425_AnalogGrainMask");
    // Works like the form buttons: clicking the selected mask keeps it checked and requests no
    // run.
    const bool run = CheckOneOf(sender(), grainAnalogMaskButtons());
    updateGrainControls();
    if (run)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::GrainAnalogISOSliderChanged()
{
    usageCode("0426_AnalogGrainISO");
    // Moving the slider away from its default, or back to it, changes whether the reset button is
    // enabled, so the controls are refreshed on each update.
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
    // Refreshes the fractal reset button, which also depends on this slider's distance from its
    // default.
    updateGrainControls();
    requestPostProcessingRun();
}
