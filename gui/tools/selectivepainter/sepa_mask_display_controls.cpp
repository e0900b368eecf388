/*
 * Runs the panel that sets how the mask overlay is shown: an opacity slider, a row of color
 * buttons and two shortcuts that force the opacity to 0 or 1. User input lands in the member
 * fields first, and SigUpdate then tells listeners to refresh. The forced opacity is held apart
 * from the slider's value, so ending it brings the chosen opacity back. Opacity and color go to
 * QSettings and are range-checked on the way in; the override is not saved.
 */
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"

#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariant>

#include <cmath>

namespace {

struct SMaskOverlayRgb
{
    int r, g, b;
};

// The index is the color's identity everywhere: the icon table below, the button ids and the saved
// m_iMaskColor all use it. Reordering one table means reordering the other, and it changes the
// color that stored settings select.
constexpr SMaskOverlayRgb kMaskOverlayColors[CSePa_MaskDisplayControls::kMaskColorCount] = {
    {255, 255, 255}, // white
    {255, 32, 32},   // red
    {255, 165, 32},  // orange
    {224, 224, 32},  // yellow
    {32, 192, 32},   // green
    {48, 224, 224},  // cyan
    {64, 64, 255},   // blue
    {192, 32, 192},  // magenta
};

constexpr const char* kMaskColorIcons[CSePa_MaskDisplayControls::kMaskColorCount] = {
    "Farbfilter_weiss", "Farbfilter_rot",  "Farbfilter_orange", "Farbfilter_gelb",
    "Farbfilter_grun",  "Farbfilter_cyan", "Farbfilter_blau",   "Farbfilter_violett",
};

} // namespace

CSePa_MaskDisplayControls::CSePa_MaskDisplayControls(CSelectivePainter* owner, QWidget* parent)
    : CSePa_ControlBase<GUI::CGlobalSectionFrame>(owner, parent)
{
    setFixedWidth(300 + SePa::PanelExtraWidth());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);

    m_pOpacitySlider = new GUI::CSlider(this, tr("Mask opacity"), tr("-"), tr("+"));
    // Fixes the width alone; the slider's own vertical policy is read back and kept.
    m_pOpacitySlider->setSizePolicy(QSizePolicy::Fixed, m_pOpacitySlider->sizePolicy().verticalPolicy());
    m_pOpacitySlider->setFixedWidth(GetPanelWidth() - GUI::ScaleToScreen(4));
    m_pOpacitySlider->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Mask Opacity")));
    m_pOpacitySlider->SetDefaultValueRel(0.5f);
    m_pOpacitySlider->SetTracking(true);
    layout->addWidget(m_pOpacitySlider, 0, Qt::AlignHCenter);
    connect(m_pOpacitySlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskDisplayControls::OnMaskOpacity);

    // The buttons must exist before Reset, which checks the default one and then pushes the field
    // values into the slider.
    AddMaskColorButtons();
    Reset();
}

CSePa_MaskDisplayControls::~CSePa_MaskDisplayControls() = default;

void CSePa_MaskDisplayControls::AddMaskColorButtons()
{
    // The cast relies on the constructor having installed a QVBoxLayout before this call.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addSpacing(4);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    row->addStretch();
    m_pColorGroup = new QButtonGroup(this);
    m_pColorGroup->setExclusive(true);
    const int side = GUI::ScaleToScreen(22);
    for (int i = 0; i < kMaskColorCount; ++i) {
        auto* button = new GUI::CPushButton(this, false);
        button->setFixedSize(side, side);
        button->setIcon(GUI::ThemeIcon(QLatin1String(kMaskColorIcons[i])));
        button->setCheckable(true);
        button->setChecked(false);
        button->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Mask Color")));
        row->addWidget(button, 0, Qt::AlignCenter);
        // The loop index becomes the button id, so idPressed hands OnMaskColorChanged a ready
        // index into the color table.
        m_pColorGroup->addButton(button, i);
        m_apColorButtons[i] = button;
    }
    row->addStretch();
    connect(m_pColorGroup, &QButtonGroup::idPressed, this, &CSePa_MaskDisplayControls::OnMaskColorChanged);
}

void CSePa_MaskDisplayControls::Reset()
{
    m_fMaskOpacity = kDefaultMaskOpacity;
    m_fOpacityOverride = 0.0f;
    m_bOpacityOverride = false;
    m_iMaskColor = kDefaultMaskColor;
    if (m_apColorButtons[kDefaultMaskColor] != nullptr) {
        // Checking the default button is a state change, not a user choice, so the group's signals
        // are held back meanwhile. The exclusive group unchecks the button that was active before.
        const QSignalBlocker blocker(m_pColorGroup);
        m_apColorButtons[kDefaultMaskColor]->setChecked(true);
    }
    UpdateControls();
}

void CSePa_MaskDisplayControls::UpdateControls()
{
    if (m_pOpacitySlider == nullptr)
        return;
    m_pOpacitySlider->SetValueRel(m_fMaskOpacity, true);
    // While an override is active the slider is locked but still shows the user's own opacity, not
    // the forced one.
    m_pOpacitySlider->setEnabled(!m_bOpacityOverride);
    UpdateOpacityGradient();
}

void CSePa_MaskDisplayControls::UpdateOpacityGradient()
{
    const QColor c = GetMaskColor();
    // The # in front of the placeholder stays in place, so the replacement text lands directly
    // behind it as the end color of the groove.
    m_strGradient = QStringLiteral("stop:0 #3f3f3f, stop:1 #ColorEnd")
                        .replace(QStringLiteral("ColorEnd"),
                                 HDRMainWindow::colorToHexString(c.red(), c.green(), c.blue(), 0.75f));
    if (m_pOpacitySlider != nullptr)
        m_pOpacitySlider->SetGrooveGradient(m_strGradient);
}

void CSePa_MaskDisplayControls::SetupShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    // Both shortcuts share one name and differ by index: 0 forces the opacity to 0, 1 forces it to
    // 1. A null result leaves that one unconnected.
    if (QShortcut* plain = manager->CreateShortcut(this, QStringLiteral("toggleMaskOpacity"), 0))
        connect(plain, &QShortcut::activated, this, &CSePa_MaskDisplayControls::OnOpacityOverwriteMin);
    if (QShortcut* shifted = manager->CreateShortcut(this, QStringLiteral("toggleMaskOpacity"), 1))
        connect(shifted, &QShortcut::activated, this, &CSePa_MaskDisplayControls::OnOpacityOverwriteMax);
}

void CSePa_MaskDisplayControls::OnMaskOpacity()
{
    m_fMaskOpacity = m_pOpacitySlider->GetValueRel();
    emit SigUpdate(0);
}

// Pressing the same shortcut twice turns the override on and off again, while pressing the other
// one switches the value and keeps it on. For example, Min then Max goes from 0 to 1, and a second
// Max ends the override. m_fMaskOpacity is left alone throughout.
void CSePa_MaskDisplayControls::ToggleOverride(float value)
{
    if (m_bOpacityOverride && std::fabs(m_fOpacityOverride - value) <= 1e-6f) {
        m_bOpacityOverride = false;
    } else {
        m_bOpacityOverride = true;
        m_fOpacityOverride = value;
    }
    emit SigUpdate(0);
}

void CSePa_MaskDisplayControls::OnOpacityOverwriteMin()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskDisplayControls::OnOpacityOverwriteMin(): "));
    ToggleOverride(0.0f);
}

void CSePa_MaskDisplayControls::OnOpacityOverwriteMax()
{
    GUI::LogLine(QStringLiteral("CSePa_MaskDisplayControls::OnOpacityOverwriteMax(): "));
    ToggleOverride(1.0f);
}

void CSePa_MaskDisplayControls::OnMaskColorChanged(int iButtonId)
{
    // Pressing the active color again changes nothing, so the overlay rebuild and the signal are
    // skipped.
    if (iButtonId == m_iMaskColor)
        return;
    // The new index is stored before the overlay update, so code that reads the color during that
    // update gets the new one.
    m_iMaskColor = iButtonId;
    CSePa_MaskContainer* masks = m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
    if (masks != nullptr)
        masks->UpdateOverlayImage();
    emit SigUpdate(0);
}

QColor CSePa_MaskDisplayControls::sMaskColor(int index)
{
    // An index outside 0..7 falls back to entry 0, so 8 or -1 gives white.
    const SMaskOverlayRgb& c = kMaskOverlayColors[index >= 0 && index < kMaskColorCount ? index : 0];
    return QColor(c.r, c.g, c.b, 255);
}

void CSePa_MaskDisplayControls::tSave(QSettings* settings) const
{
    GUI::LogLine(QStringLiteral("CSePa_MaskDisplayControls::tSave()"));
    if (settings == nullptr)
        return;
    settings->beginGroup(QStringLiteral("MaskDisplayControls"));
    settings->setValue(QStringLiteral("m_fMaskOpacity"), m_fMaskOpacity);
    settings->setValue(QStringLiteral("m_iMaskColor"), m_iMaskColor);
    settings->endGroup();
}

void CSePa_MaskDisplayControls::tLoad(QSettings* settings)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskDisplayControls::tLoad()"));
    if (settings == nullptr)
        return;
    settings->beginGroup(QStringLiteral("MaskDisplayControls"));
    // A missing key keeps the current value, while an unreadable or out-of-range one gives the
    // default. A stored 1.5 is therefore replaced by the default, not clamped to 1.
    if (settings->contains(QStringLiteral("m_fMaskOpacity"))) {
        // The value may come back as text or as a stored float variant.
        bool ok = false;
        const float opacity = settings->value(QStringLiteral("m_fMaskOpacity")).toFloat(&ok);
        m_fMaskOpacity = ok && std::isfinite(opacity) && opacity >= 0.0f && opacity <= 1.0f ? opacity : kDefaultMaskOpacity;
    }
    if (settings->contains(QStringLiteral("m_iMaskColor"))) {
        bool ok = false;
        const int color = settings->value(QStringLiteral("m_iMaskColor")).toInt(&ok);
        // The range check keeps the index valid for the color and button arrays, which hold
        // kMaskColorCount entries.
        m_iMaskColor = ok && color >= 0 && color < kMaskColorCount ? color : kDefaultMaskColor;
    }
    // Closes the group opened above, so that later keys on the same QSettings object are not read
    // beneath it.
    settings->endGroup();
}
