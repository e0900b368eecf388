// The dock's project keys of the colour tones, the retouch corrections, the
// selective painter, the colour module, the magnifier and the colour space.
// Loading sets the controls silently and runs no slot; the magnifier's
// state is written but never read back.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_postprocessing_dock_keys.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QSettings>

#include <algorithm>

namespace {

using ToolsDock = HDRPostProcessingDockWidget;

// The six ambient-light sliders in key order.
const struct
{
    const char* key;
    // A pointer to member, not a slider: it is resolved against a dock with this->*k.slider, so
    // the constant table needs no dock to exist. Saving and loading walk this same table, so a new
    // row is stored and restored without further code; changing a key string makes loading miss
    // the values stored under the old one.
    HDRSlider* ToolsDock::*slider;
} kAmbientSliderKeys[] = {
    {"m_pSelectivePainterAmbientLightIntensitySlider", &ToolsDock::m_pSelectivePainterAmbientLightIntensitySlider},
    {"m_pSelectivePainterAmbientLightSoftnessSlider", &ToolsDock::m_pSelectivePainterAmbientLightSoftnessSlider},
    {"m_pSelectivePainterAmbientLightColorSlider", &ToolsDock::m_pSelectivePainterAmbientLightColorSlider},
    {"m_pSelectivePainterAmbientLightShadowSlider", &ToolsDock::m_pSelectivePainterAmbientLightShadowSlider},
    {"m_pSelectivePainterAmbientLightMidtoneSlider", &ToolsDock::m_pSelectivePainterAmbientLightMidtoneSlider},
    {"m_pSelectivePainterAmbientLightLightSlider", &ToolsDock::m_pSelectivePainterAmbientLightLightSlider},
};

QString StencilKey(int index, const char* name)
{
    // The index is zero-based and the name is appended after arg() has run: index 0 and "srcx"
    // give "PostProcessingDock/Stencil0/srcx". Saving and loading must both build the key here, or
    // the corrections are not found again.
    return QStringLiteral("PostProcessingDock/Stencil%1/").arg(index) + QLatin1String(name);
}

CStencilPainter* ProjectStencilPainter()
{
    // Null without a main window as well as without a painter, so callers have one pointer to
    // test.
    return g_pMainWindow ? g_pMainWindow->m_pStencilPainter : nullptr;
}

bool ButtonOn(const QAbstractButton* button)
{
    // A button that was never built counts as off, so saving writes false for it and loading
    // passes 0 to the engine.
    return button && button->isChecked();
}

} // namespace

// Writes the current state of the controls and the stencil table under the keys
// loadRetouchProjectState reads. The tone sliders and the ambient-light controls are used without
// a null test, so the dock has to be built before a project is saved.
void HDRPostProcessingDockWidget::saveRetouchProjectState(QSettings* settings) const
{
    using DockKeys::WriteFloat;
    const auto tones = colorTonesTypButtons();
    // The key suffix is one-based while the array is zero-based: tones[0] goes to suffix 1 and
    // tones[7] to suffix 8. The loading loop uses the same shift.
    for (int k = 0; k < 8; ++k)
        settings->setValue(projectKey("ColorTonesTyp", k + 1), ButtonOn(tones[k]));
    saveProtectComboKey(settings, "m_pColorTonesProtectComboBox");
    WriteFloat(settings, projectKey("ColorTonesSlider1"), m_pColorTonesSlider1->valueRel());
    WriteFloat(settings, projectKey("ColorTonesSlider2"), m_pColorTonesSlider2->valueRel());
    WriteFloat(settings, projectKey("ColorTonesSlider3"), m_pColorTonesSlider3->valueRel());

    const CStencilPainter* painter = ProjectStencilPainter();
    const unsigned count = painter ? painter->GetStencilCount() : 0u;
    // Written even when it is 0, as it is without a painter. Loading reads just the records below
    // this number, so it decides how many StencilN groups count as valid.
    settings->setValue(projectKey("StencilAmount"), count);
    for (unsigned k = 0; k < count; ++k) {
        const SStencilData data = painter->GetStencil(int(k));
        settings->setValue(StencilKey(int(k), "srcx"), data.fPntSrcPosRel.x());
        settings->setValue(StencilKey(int(k), "srcy"), data.fPntSrcPosRel.y());
        WriteFloat(settings, StencilKey(int(k), "radius"), data.fRadiusRel);
        WriteFloat(settings, StencilKey(int(k), "opacity"), data.fOpacity);
        settings->setValue(StencilKey(int(k), "dstx"), data.fPntDstPosRel.x());
        settings->setValue(StencilKey(int(k), "dsty"), data.fPntDstPosRel.y());
        settings->setValue(StencilKey(int(k), "findbestmatch"), data.bFindBestMatch);
    }
    settings->setValue(projectKey("StencilActive"), ButtonOn(m_pStencilActiveButton));

    settings->setValue(projectKey("SelectivePainterActive"), ButtonOn(m_pSelectivePainterActiveButton));
    settings->setValue(projectKey("SelectivePainterOptimize"), ButtonOn(m_pSelectivePainterOptimizerButton));
    settings->setValue(projectKey("m_pSelectivePainterAmbientLightActiveButton"),
                       ButtonOn(m_pSelectivePainterAmbientLightActiveButton));
    // The row number is stored, not the text, so inserting or moving entries in this list changes
    // what existing projects select.
    settings->setValue(projectKey("m_pSelectivePainterAmbientLightComboBox"),
                       m_pSelectivePainterAmbientLightComboBox->currentIndex());
    for (const auto& k : kAmbientSliderKeys)
        WriteFloat(settings, projectKey(k.key), (this->*k.slider)->valueRel());

    settings->setValue(projectKey("ColorModuleActiveButton"), ButtonOn(m_pColorModuleActiveButton));

    WriteFloat(settings, projectKey("RadarActualX"), m_fRadarActualX);
    WriteFloat(settings, projectKey("RadarActualY"), m_fRadarActualY);
    settings->setValue(projectKey("RadarMode"), m_iRadarMode);
    WriteFloat(settings, projectKey("RadarLastX"), m_fRadarLastX);
    WriteFloat(settings, projectKey("RadarLastY"), m_fRadarLastY);
    settings->setValue(projectKey("RadarLocked"), m_bRadarLocked);

    if (m_pSCAComboBox)
        settings->setValue(projectKey("ScaSelectIndex"), m_pSCAComboBox->currentIndex());
}

// Because no slot runs, whatever a slot would have passed on is done here by hand: after each
// group of controls the matching update or engine call follows. A control added to a group must be
// loaded before that call.
void HDRPostProcessingDockWidget::loadRetouchProjectState(QSettings* settings)
{
    using namespace DockKeys;
    const auto tones = colorTonesTypButtons();
    for (int k = 0; k < 8; ++k)
        LoadChecked(settings, projectKey("ColorTonesTyp", k + 1), tones[k]);
    loadProtectComboKey(settings, "m_pColorTonesProtectComboBox");
    LoadSlider(settings, projectKey("ColorTonesSlider1"), m_pColorTonesSlider1);
    LoadSlider(settings, projectKey("ColorTonesSlider2"), m_pColorTonesSlider2);
    LoadSlider(settings, projectKey("ColorTonesSlider3"), m_pColorTonesSlider3);
    updateColorTonesControls();

    // The corrections start from an empty table; the count is clamped to
    // the table so that a damaged file cannot drive the loop.
    if (CStencilPainter* painter = ProjectStencilPainter()) {
        // Runs before the count is read, so a project without corrections also clears those left
        // by the previous one.
        painter->Reset();
        int amount = 0;
        ReadInt(settings, projectKey("StencilAmount"), amount);
        // A stored count of -3 becomes 0 and restores nothing; one above eMAX_STENCILS is cut to
        // it, which keeps the index given to SetStencil below that limit.
        amount = std::clamp(amount, 0, int(CStencilPainter::eMAX_STENCILS));
        for (int i = 0; i < amount; ++i) {
            SStencilData data;
            float v = 0.0f;
            // v is shared by the reads below and used only after a successful one, so a missing
            // key leaves the field as SStencilData initialises it and never picks up the previous
            // key's value.
            if (ReadFloat(settings, StencilKey(i, "srcx"), v))
                data.fPntSrcPosRel.setX(v);
            if (ReadFloat(settings, StencilKey(i, "srcy"), v))
                data.fPntSrcPosRel.setY(v);
            if (ReadFloat(settings, StencilKey(i, "radius"), v))
                data.fRadiusRel = v;
            if (ReadFloat(settings, StencilKey(i, "opacity"), v))
                data.fOpacity = v;
            ReadBool(settings, StencilKey(i, "findbestmatch"), data.bFindBestMatch);
            if (ReadFloat(settings, StencilKey(i, "dstx"), v))
                data.fPntDstPosRel.setX(v);
            if (ReadFloat(settings, StencilKey(i, "dsty"), v))
                data.fPntDstPosRel.setY(v);
            painter->SetStencil(unsigned(i), data);
        }
    }
    LoadChecked(settings, projectKey("StencilActive"), m_pStencilActiveButton);
    // Takes the state from the button after loading rather than from the file, so engine and
    // button agree even if the key is absent. The selective painter and the colour module follow
    // the same pattern below.
    MP_UI_SetStencilActive(ButtonOn(m_pStencilActiveButton) ? 1 : 0);

    LoadChecked(settings, projectKey("SelectivePainterActive"), m_pSelectivePainterActiveButton);
    LoadChecked(settings, projectKey("SelectivePainterOptimize"), m_pSelectivePainterOptimizerButton);
    // A separator row is no ambient-light mode: it reads as inactive.
    int mode = 0;
    if (ReadInt(settings, projectKey("m_pSelectivePainterAmbientLightComboBox"), mode)) {
        QComboBox* box = m_pSelectivePainterAmbientLightComboBox;
        // The range test comes first, so a row that a shorter list no longer has is rejected
        // before its data is asked for. A rejected row becomes row 0.
        const bool known = mode >= 0 && mode < box->count() && box->itemData(mode).isValid();
        GUI::SetCurrentIndex(box, known ? mode : 0, true);
    }
    LoadChecked(settings, projectKey("m_pSelectivePainterAmbientLightActiveButton"),
                m_pSelectivePainterAmbientLightActiveButton);
    for (const auto& k : kAmbientSliderKeys)
        LoadSlider(settings, projectKey(k.key), this->*k.slider);
    // Comes after the mode, the active button and the six sliders, so that it sees their restored
    // values.
    UpdateSelectivePainterAmbientLightArea();
    MP_UI_SetSelectivePainterActive(ButtonOn(m_pSelectivePainterActiveButton) ? 1 : 0);

    LoadChecked(settings, projectKey("ColorModuleActiveButton"), m_pColorModuleActiveButton);
    MP_UI_SetColorModuleActive(ButtonOn(m_pColorModuleActiveButton) ? 1 : 0);

    int sca = 0;
    if (m_pSCAComboBox && ReadInt(settings, projectKey("ScaSelectIndex"), sca)) {
        const QSignalBlocker block(m_pSCAComboBox);
        // With three entries a stored 7 selects row 2. The inner max keeps the upper bound at 0
        // for an empty list; without it the bound would be -1, below the lower one, which
        // std::clamp does not allow.
        m_pSCAComboBox->setCurrentIndex(std::clamp(sca, 0, std::max(0, m_pSCAComboBox->count() - 1)));
        // The blocker above keeps the index change from reaching any slot, so the mode is applied
        // by this direct call.
        applySCAMode();
    }
}
