// The project keys of the film-grain group under "PostProcessingDock/", each
// named after its member. Loading sets the controls silently, refreshes the
// group and requests no run.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/docks/hdr_postprocessing_dock_keys.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QSettings>

#include <vector>

namespace {

// One grain key: a button, a slider position, an ISO slider's default, a
// combo row, a protection combo or a plain relative value of the dock.
struct SGrainKey
{
    // The kind decides which pointer below is read by save and load, and the pointers it does not
    // use stay null. An eProtect entry sets none of them: its name alone is handed to
    // saveProtectComboKey or loadProtectComboKey.
    enum EKind { eButton, eSlider, eDefault, eCombo, eProtect, eValue } kind;
    QString name;
    QAbstractButton* button = nullptr;
    HDRSlider* slider = nullptr;
    QComboBox* combo = nullptr;
    float* value = nullptr;
};

} // namespace

// The keys in the order they are written; loading reads the fractal
// colour-space buttons after the fractal protection combo.
static std::vector<SGrainKey> GrainProjectKeys(HDRPostProcessingDockWidget& d, bool loading)
{
    using K = SGrainKey;
    // The entries borrow the dock's controls and the addresses of its float members. Nothing here
    // is owned, so the list must not outlive the dock; both callers build it, walk it once and
    // drop it.
    std::vector<SGrainKey> keys;
    const auto button = [&keys](const QString& name, QAbstractButton* b) { keys.push_back({K::eButton, name, b}); };
    const auto slider = [&keys](const char* name, HDRSlider* s) {
        keys.push_back({K::eSlider, QLatin1String(name), nullptr, s});
    };
    keys.push_back({K::eCombo, QStringLiteral("m_pGrainQualityComboBox"), nullptr, nullptr, d.m_pGrainQualityComboBox});
    button(QStringLiteral("m_pGrainAnalogResetButton"), d.m_pGrainAnalogResetButton);
    button(QStringLiteral("m_pGrainAnalogButton"), d.m_pGrainAnalogButton);
    button(QStringLiteral("m_pGrainAnalogRandomButton"), d.m_pGrainAnalogRandomButton);
    // Initialisation is by position, so three nulls skip button, slider and combo to reach value.
    // The address is stored, not the number, which lets loading write straight into the dock's
    // member.
    keys.push_back({K::eValue, QStringLiteral("m_pGrainAnalogRandomValue"), nullptr, nullptr, nullptr,
                    &d.m_pGrainAnalogRandomValue});
    const auto forms = d.grainAnalogFormButtons();
    // The key suffix counts from 1 while the array counts from 0: forms[0] is stored as
    // m_pGrainAnalogFormButton1 and forms[5] as m_pGrainAnalogFormButton6.
    for (int k = 0; k < 6; ++k)
        button(QStringLiteral("m_pGrainAnalogFormButton%1").arg(k + 1), forms[k]);
    // This key has no control of its own. It carries the default of the same ISO slider whose
    // position follows in the next entry, so the default is in place before the position is
    // loaded.
    keys.push_back({K::eDefault, QStringLiteral("m_pGrainAnalogCenterISOSlider"), nullptr, d.m_pGrainAnalogISOSlider});
    slider("m_pGrainAnalogISOSlider", d.m_pGrainAnalogISOSlider);
    slider("m_pGrainAnalogSizeSlider", d.m_pGrainAnalogSizeSlider);
    const auto masks = d.grainAnalogMaskButtons();
    for (int k = 0; k < 4; ++k)
        button(QStringLiteral("m_pGrainAnalogMaskButton%1").arg(k + 1), masks[k]);
    keys.push_back({K::eProtect, QStringLiteral("m_pGrainAnalogProtectComboBox")});
    button(QStringLiteral("m_pGrainFraktalResetButton"), d.m_pGrainFraktalResetButton);
    button(QStringLiteral("m_pGrainFraktalButton"), d.m_pGrainFraktalButton);
    button(QStringLiteral("m_pGrainFraktalRandomButton"), d.m_pGrainFraktalRandomButton);
    keys.push_back({K::eValue, QStringLiteral("m_pGrainFraktalRandomValue"), nullptr, nullptr, nullptr,
                    &d.m_pGrainFraktalRandomValue});
    // The default is read before the slider position, as in the analog part, but written after it.
    // The key name is the same in both directions, so only the order differs.
    const SGrainKey fractalDefault{K::eDefault, QStringLiteral("m_pGrainFraktalCenterISOSlider"), nullptr,
                                   d.m_pGrainFraktalISOSlider};
    if (loading)
        keys.push_back(fractalDefault);
    slider("m_pGrainFraktalISOSlider", d.m_pGrainFraktalISOSlider);
    if (!loading)
        keys.push_back(fractalDefault);
    slider("m_pGrainFraktalIterationSlider", d.m_pGrainFraktalIterationSlider);
    // Built once and pushed at one of two places, so that both orders share the same key name.
    const SGrainKey protect{K::eProtect, QStringLiteral("m_pGrainFraktalProtectComboBox")};
    if (loading)
        keys.push_back(protect);
    button(QStringLiteral("m_pGrainSpaceButton1"), d.m_pGrainSpaceButton1);
    button(QStringLiteral("m_pGrainSpaceButton2"), d.m_pGrainSpaceButton2);
    button(QStringLiteral("m_pGrainSpaceButton3"), d.m_pGrainSpaceButton3);
    if (!loading)
        keys.push_back(protect);
    return keys;
}

void HDRPostProcessingDockWidget::saveGrainProjectState(QSettings* settings)
{
    for (const SGrainKey& k : GrainProjectKeys(*this, false)) {
        const QString key = QStringLiteral("PostProcessingDock/") + k.name;
        switch (k.kind) {
        case SGrainKey::eButton:
            // A button that does not exist is written as unchecked. The other kinds dereference
            // their pointer directly, so the grain controls must have been created before saving.
            settings->setValue(key, k.button && k.button->isChecked());
            break;
        case SGrainKey::eSlider:
            DockKeys::WriteFloat(settings, key, k.slider->valueRel());
            break;
        case SGrainKey::eDefault:
            DockKeys::WriteFloat(settings, key, k.slider->defaultValueRel());
            break;
        case SGrainKey::eCombo:
            settings->setValue(key, k.combo->currentIndex());
            break;
        case SGrainKey::eProtect:
            // The helper gets the bare member name without the group prefix. The temporary byte
            // array lives until the end of the statement, so the pointer stays valid during the
            // call.
            saveProtectComboKey(settings, k.name.toLatin1().constData());
            break;
        case SGrainKey::eValue:
            DockKeys::WriteFloat(settings, key, *k.value);
            break;
        }
    }
}

void HDRPostProcessingDockWidget::loadGrainProjectState(QSettings* settings)
{
    for (const SGrainKey& k : GrainProjectKeys(*this, true)) {
        const QString key = QStringLiteral("PostProcessingDock/") + k.name;
        float v = 0.0f;
        switch (k.kind) {
        case SGrainKey::eButton:
            DockKeys::LoadChecked(settings, key, k.button);
            break;
        case SGrainKey::eSlider:
            DockKeys::LoadSlider(settings, key, k.slider);
            break;
        case SGrainKey::eDefault:
            // The default changes only when ReadRel reports success; otherwise the slider keeps
            // the default it had before loading.
            if (DockKeys::ReadRel(settings, key, v))
                k.slider->setDefaultValueRel(v);
            break;
        case SGrainKey::eCombo:
            DockKeys::LoadIndex(settings, key, k.combo);
            break;
        case SGrainKey::eProtect:
            loadProtectComboKey(settings, k.name.toLatin1().constData());
            break;
        case SGrainKey::eValue:
            if (DockKeys::ReadRel(settings, key, v))
                *k.value = v;
            break;
        }
    }
    // Runs once after the loop, so the group is brought up to date from the complete set of values
    // and not from a half-loaded mixture.
    updateGrainControls();
}
