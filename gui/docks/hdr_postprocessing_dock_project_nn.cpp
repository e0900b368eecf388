// The network group of the dock's project keys with the panel's option keys,
// the current network with its training pair as "network.xai" in the
// project's data folder, and the focus-peaking keys that end the dock's part.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "gui/docks/hdr_postprocessing_dock_keys.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/network_file.h"
#include "model/network_install.h"
#include "model/project.h"

#include <QSettings>
#include <QSignalBlocker>

#include <cmath>
#include <iterator>

namespace {

using NNStateDock = HDRPostProcessingDockWidget;

// Says in which direction the option-key loops use an entry; SaveNNAreaSettings skips ReadOnly and
// LoadNNAreaSettings skips WriteOnly.
enum class ENNKeyRole
{
    Both,       // written and read here
    WriteOnly,  // read by the network group before the option keys
    ReadOnly,   // an older name, applied to another button
};

// One option key with its widget, either a button or a spin box. Both loops test spin and
// otherwise use button, so one of the two pointers must be set.
struct SNNOptionKey
{
    // Usually the member's own name; the ReadOnly entry is the case where key and member differ.
    const char* key;
    GUI::CPushButton* NNStateDock::*button;
    GUI::CDoubleSpinBox* NNStateDock::*spin;
    ENNKeyRole role;
};

// The member name is turned into the key text, so renaming the member changes what is stored and
// looked up in projects.
#define NN_KEY(name) {#name, &NNStateDock::name, nullptr, ENNKeyRole::Both}
#define NN_SPIN(name) {#name, nullptr, &NNStateDock::name, ENNKeyRole::Both}

// In the order of writing and reading.
constexpr SNNOptionKey kNNOptionKeys[] = {
    NN_SPIN(m_pNNTrainImageGridSizeWidthSpinBox),
    NN_SPIN(m_pNNTrainImageGridSizeHeightSpinBox),
    NN_KEY(m_pNNSubdivideMode1Button),
    NN_KEY(m_pNNSubdivideMode2Button),
    NN_KEY(m_pNNSubdivideMode3Button),
    NN_KEY(m_pNNSubdivideMode4Button),
    NN_KEY(m_pNNSizeChannelButton),
    NN_KEY(m_pNNSize2Button),
    NN_KEY(m_pNNSize3Button),
    NN_KEY(m_pNNSize4Button),
    NN_KEY(m_pNNSize5Button),
    NN_KEY(m_pNNSize6Button),
    NN_KEY(m_pNNSize7Button),
    NN_KEY(m_pNNSize8Button),
    NN_KEY(m_pNNSize9Button),
    NN_KEY(m_pNNSize10Button),
    NN_KEY(m_pNNSize11Button),
    NN_KEY(m_pNNSize13Button),
    NN_KEY(m_pNNSize15Button),
    NN_KEY(m_pNNSize17Button),
    NN_KEY(m_pNNSize19Button),
    {"m_pNNCheckImprovementButton", &NNStateDock::m_pNNCheckImprovementButton, nullptr, ENNKeyRole::WriteOnly},
    {"m_pNNCheckOverfittingButton", &NNStateDock::m_pNNCheckOverfittingButton, nullptr, ENNKeyRole::WriteOnly},
    NN_KEY(m_pNNDestChannelButton),
    NN_KEY(m_pNNDestSize1Button),
    NN_KEY(m_pNNDestSize2Button),
    NN_KEY(m_pNNDestSize3Button),
    NN_KEY(m_pNNPrecision20Button),
    NN_KEY(m_pNNPrecision40Button),
    NN_KEY(m_pNNPrecision80Button),
    NN_KEY(m_pNNPrecision160Button),
    NN_KEY(m_pNNPrecision320Button),
    NN_KEY(m_pNNPrecisionMaxButton),
    NN_KEY(m_pNNGrid2Button),
    NN_KEY(m_pNNGrid4Button),
    NN_KEY(m_pNNGrid6Button),
    NN_KEY(m_pNNGrid8Button),
    NN_KEY(m_pNNGrid10Button),
    NN_KEY(m_pNNGrid12Button),
    NN_KEY(m_pNNFourier1Button),
    NN_KEY(m_pNNFourier2Button),
    NN_KEY(m_pNNFourier3Button),
    NN_KEY(m_pNNFourier4Button),
    NN_KEY(m_pNNFourier5Button),
    NN_KEY(m_pNNFourier6Button),
    NN_KEY(m_pNNAveragesLButton),
    NN_KEY(m_pNNAveragesRButton),
    NN_KEY(m_pNNAveragesGButton),
    NN_KEY(m_pNNAveragesBButton),
    NN_KEY(m_pNNAveragesRGButton),
    NN_KEY(m_pNNAveragesRBButton),
    NN_KEY(m_pNNAveragesGBButton),
    NN_KEY(m_pNNConvolutionBlurChannelsButton),
    NN_KEY(m_pNNConvolutionBlur1Button),
    NN_KEY(m_pNNConvolutionBlur2Button),
    NN_KEY(m_pNNConvolutionBlur3Button),
    NN_KEY(m_pNNConvolutionBlur4Button),
    NN_KEY(m_pNNConvolutionFX1Button),
    NN_KEY(m_pNNConvolutionFX2Button),
    NN_KEY(m_pNNConvolutionFX3Button),
    NN_KEY(m_pNNConvolutionFX4Button),
    NN_KEY(m_pNNConvolutionFX5Button),
    NN_KEY(m_pNNConvolutionTexture1Button),
    NN_KEY(m_pNNConvolutionTexture2Button),
    NN_KEY(m_pNNConvolutionTexture3Button),
    NN_KEY(m_pNNConvolutionTexture4Button),
    NN_KEY(m_pNNConvolutionGradient1Button),
    NN_KEY(m_pNNConvolutionGradient2Button),
    NN_KEY(m_pNNConvolutionGradient3Button),
    NN_KEY(m_pNNConvolutionGradient4Button),
    NN_KEY(m_pNNConvolutionPoolingContour1Button),
    NN_KEY(m_pNNConvolutionPoolingContour2Button),
    NN_KEY(m_pNNConvolutionPoolingContour3Button),
    NN_KEY(m_pNNConvolutionPoolingContour4Button),
    NN_KEY(m_pNNConvolutionPoolingScale1Button),
    NN_KEY(m_pNNConvolutionPoolingScale2Button),
    NN_KEY(m_pNNConvolutionPoolingScale3Button),
    NN_KEY(m_pNNConvolutionPoolingScale4Button),
    NN_KEY(m_pNNSpecialPositionButton),
    NN_KEY(m_pNNSpecialPermutationButton),
    NN_KEY(m_pNNSpecialContrastButton),
    // The extended-layer-3 button's earlier name; its own key, read later, wins.
    {"m_pNNSpecialExtendedButton", &NNStateDock::m_pNNExtendedLayer3Button, nullptr, ENNKeyRole::ReadOnly},
    NN_KEY(m_pNNExtendedLayer7Button),
    NN_KEY(m_pNNExtendedLayer6Button),
    NN_KEY(m_pNNExtendedLayer0Button),
    NN_KEY(m_pNNExtendedLayer1Button),
    NN_KEY(m_pNNExtendedLayer1aButton),
    NN_KEY(m_pNNExtendedLayer2Button),
    NN_KEY(m_pNNExtendedLayer3Button),
    NN_KEY(m_pNNExtendedLayer4Button),
    NN_KEY(m_pNNExtendedLayer5Button),
    // Not checkable: always written false, and a stored true changes nothing.
    NN_KEY(m_pNNIter1Button),
    NN_KEY(m_pNNIter5Button),
    NN_KEY(m_pNNIter10Button),
    NN_KEY(m_pNNIter25Button),
    NN_KEY(m_pNNIter50Button),
    NN_KEY(m_pNNIter100Button),
    NN_KEY(m_pNNIter500Button),
    NN_SPIN(m_pNNIterSpinBox),
    NN_SPIN(m_pNNSubdivideSpinBox),
};
#undef NN_KEY
#undef NN_SPIN
// 97 entries go both ways, 2 are only written and 1 is only read: 97 + 2 = 99 written and 97 + 1 =
// 98 read. A new entry has to change the numbers here.
static_assert(std::size(kNNOptionKeys) == 100, "99 keys written, 98 read");

// The network group's buttons; the last two are written with the option keys.
struct SNNGroupButton
{
    const char* key;
    GUI::CPushButton* NNStateDock::*button;
};
// Order matters: saveNNProjectState writes the first four by index, while loadNNProjectState reads
// all six. A new button placed at the front would push one of the first four out of the saved
// range.
constexpr SNNGroupButton kNNGroupButtons[] = {
    {"m_pNNActiveButton", &NNStateDock::m_pNNActiveButton},
    {"m_pNNAutoUpdateUIButton", &NNStateDock::m_pNNAutoUpdateUIButton},
    {"m_pNNAutoUpdateImageButton", &NNStateDock::m_pNNAutoUpdateImageButton},
    {"m_pNNAutoSaveImageButton", &NNStateDock::m_pNNAutoSaveImageButton},
    {"m_pNNCheckImprovementButton", &NNStateDock::m_pNNCheckImprovementButton},
    {"m_pNNCheckOverfittingButton", &NNStateDock::m_pNNCheckOverfittingButton},
};

// Shared by export and import, so both use the same name in the data folder.
QString NNSideFile(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/network.xai");
}

// Whether the engine holds something for "network.xai": a network or a
// complete training pair.
bool NNHasSomethingToSave()
{
    // Only the four sizes are filled in, as hasNetwork() is asked about them; the weights are
    // checked separately through the engine.
    SNetworkFileData sizes;
    sizes.sx = MP_NN_GetSX();
    sizes.sy = MP_NN_GetSY();
    sizes.dx = MP_NN_GetDX();
    sizes.dy = MP_NN_GetDY();
    // Either half is enough: a network without images is saved, and so is a training pair without
    // a network. Sizes without weights do not count, nor does a pair with one image missing or a
    // width or height of 0.
    return (NetworkFile::hasNetwork(sizes) && MP_NN_HasWeights()) ||
           (MP_NN_GetTrainingSourceImage() && MP_NN_GetTrainingTargetImage() && MP_NN_GetTrainingImageWidth() > 0 &&
            MP_NN_GetTrainingImageHeight() > 0);
}

} // namespace

// Writes the option keys in table order, including the two check buttons that saveNNProjectState
// leaves out of its own loop.
void HDRPostProcessingDockWidget::SaveNNAreaSettings(QSettings* settings)
{
    for (const SNNOptionKey& k : kNNOptionKeys) {
        // Writing the earlier name as well would store the same button twice, under two keys.
        if (k.role == ENNKeyRole::ReadOnly)
            continue;
        const QString key = projectKey(k.key);
        if (k.spin) {
            // A spin box that does not exist writes nothing, so its key is absent and loading
            // passes over it.
            if (const GUI::CDoubleSpinBox* s = this->*k.spin)
                settings->setValue(key, s->value());
        } else if (const GUI::CPushButton* b = this->*k.button) {
            settings->setValue(key, b->isChecked());
        }
    }
}

// Reads the option keys in table order. The order decides the result where two keys lead to one
// button: the earlier name is applied first and the button's own key after it.
void HDRPostProcessingDockWidget::LoadNNAreaSettings(QSettings* settings)
{
    for (const SNNOptionKey& k : kNNOptionKeys) {
        // The two check buttons were already restored by the group loop in loadNNProjectState,
        // which runs before this method.
        if (k.role == ENNKeyRole::WriteOnly)
            continue;
        const QString key = projectKey(k.key);
        if (!k.spin) {
            DockKeys::LoadChecked(settings, key, this->*k.button);
            continue;
        }
        GUI::CDoubleSpinBox* s = this->*k.spin;
        // A key the project does not have leaves the box at its present value, not at a default.
        if (!s || !settings->contains(key))
            continue;
        // setValue keeps the range; a value that is no number leaves the box.
        const double v = settings->value(key, QVariant()).toDouble();
        // NaN is stopped here because it cannot be ordered against a minimum or maximum; a number
        // outside the range goes on to setValue.
        if (!std::isnan(v))
            s->setValue(v);
    }
}

// Writes the group's controls, then the option keys, then the network file. The file comes last
// and is the only step here that can report a failed save.
void HDRPostProcessingDockWidget::saveNNProjectState(QSettings* settings, const QString& dataFolder)
{
    if (m_pNNComboBox)
        settings->setValue(projectKey("m_pNNComboBox"), m_pNNComboBox->currentIndex());
    // The bound 4 leaves out the improvement and overfitting buttons, which SaveNNAreaSettings
    // writes a few lines further on.
    for (size_t i = 0; i < 4; ++i)
        if (const GUI::CPushButton* b = this->*kNNGroupButtons[i].button)
            settings->setValue(projectKey(kNNGroupButtons[i].key), b->isChecked());
    if (m_pNNIntensitySlider)
        DockKeys::WriteFloat(settings, projectKey("m_pNNIntensitySlider"), m_pNNIntensitySlider->valueRel());
    // Writes two keys, the row and the mask id, through the table of protect combos; the name must
    // match an entry there.
    saveProtectComboKey(settings, "m_pNNProtectComboBox");
    SaveNNAreaSettings(settings);
    // Nothing to keep: the fresh data folder holds no "network.xai". A
    // network that cannot be written fails the save.
    if (NNHasSomethingToSave() && !ExportNNToPath(NNSideFile(dataFolder)))
        IProject::ReportSaveFailure();
}

// Restores the controls first and the network afterwards, so that a failed import can still
// override a control that was just loaded.
void HDRPostProcessingDockWidget::loadNNProjectState(QSettings* settings, const QString& dataFolder)
{
    if (m_pNNComboBox) {
        // No network of the list is imported: it comes from the project.
        const QSignalBlocker block(m_pNNComboBox);
        // Row 0 is the result when the project has no readable row. The blocker covers this call
        // and the one below, and ends with the enclosing block.
        m_pNNComboBox->setCurrentIndex(0);
        int row = 0;
        if (DockKeys::ReadInt(settings, projectKey("m_pNNComboBox"), row))
            m_pNNComboBox->setCurrentIndex(row);
    }
    // Reads all six buttons, including the two whose option entries are WriteOnly.
    for (const SNNGroupButton& k : kNNGroupButtons)
        DockKeys::LoadChecked(settings, projectKey(k.key), this->*k.button);
    DockKeys::LoadSlider(settings, projectKey("m_pNNIntensitySlider"), m_pNNIntensitySlider);
    loadProtectComboKey(settings, "m_pNNProtectComboBox");
    // Also sets m_pNNSubdivideSpinBox from the project, so this has to stay ahead of the import
    // and its fallback.
    LoadNNAreaSettings(settings);
    // A missing or refused file (the reader logs why) leaves no network and
    // no training pair, whatever the dock held before.
    if (!ImportNNFromPath(NNSideFile(dataFolder), true)) {
        // Installs an empty network in place of the old one; without it the previous project's
        // network would stay current. The subdivide box then goes to 1, so a stored 4 read a
        // moment ago ends as 1.
        NetworkInstall::setCurrentNetwork(SNetworkFileData(), 0, true);
        if (m_pNNSubdivideSpinBox)
            m_pNNSubdivideSpinBox->setValue(1.0);
    }
    // Comes after both outcomes of the import, so the area reflects the network that is really in
    // place.
    updateNNArea();
}

// Writes the button and the slider independently; a control that is missing leaves only its own
// key out.
void HDRPostProcessingDockWidget::saveFocusPeakingProjectState(QSettings* settings) const
{
    if (m_pFocusPeakingButton)
        settings->setValue(projectKey("m_pFocusPeakingButton"), m_pFocusPeakingButton->isChecked());
    if (m_pFocusPeakingValueSlider)
        DockKeys::WriteFloat(settings, projectKey("m_pFocusPeakingValueSlider"), m_pFocusPeakingValueSlider->valueRel());
}

// Uses the same two keys as the save.
void HDRPostProcessingDockWidget::loadFocusPeakingProjectState(QSettings* settings)
{
    DockKeys::LoadChecked(settings, projectKey("m_pFocusPeakingButton"), m_pFocusPeakingButton);
    DockKeys::LoadSlider(settings, projectKey("m_pFocusPeakingValueSlider"), m_pFocusPeakingValueSlider);
    // Follows both loads, so the controls are updated once from the restored pair and not from a
    // half-loaded state.
    updateFocusPeakingControls();
}
