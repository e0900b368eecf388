// Network files of the panel: export and import of the current network,
// the import and export buttons, a stored network into a slot of the
// engine's model store, and the network list's change slot.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_filedialog.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/network_file.h"
#include "model/network_install.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

#include <cstdint>
#include <cstdio>

namespace {

// Gives two results: the return value is the folder a dialog opens in, while *presets receives the
// configured presets folder alone and is left empty when there is none. The import and export
// buttons test that second value to decide whether the chosen path has to be remembered. The
// pointer must not be null.
QString NNFileStartFolder(QString* presets)
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    *presets = options ? options->getPresetsPath() : QString();
    if (!presets->isEmpty())
        return *presets;
    // May still be empty, for instance on a first run; both callers then fall back to
    // userFolder().
    return g_pMainWindow ? g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath")) : QString();
}

} // namespace

// Returns false for an empty path or a failed write. The reason goes to stderr only, so telling
// the user is left to the caller.
bool HDRPostProcessingDockWidget::ExportNNToPath(QString strFilePath)
{
    if (strFilePath.isEmpty())
        return false;
    // The training pair is written from the engine's buffers, not copied first.
    SNetworkFileData data = NetworkInstall::currentNetwork(false);
    const std::uint16_t* source = MP_NN_GetTrainingSourceImage();
    const std::uint16_t* target = MP_NN_GetTrainingTargetImage();
    // The image size is filled in only when both images exist. The buffers go to the writer as
    // bare pointers, so they have to stay valid until write returns.
    if (source && target) {
        data.imagewidth = MP_NN_GetTrainingImageWidth();
        data.imageheight = MP_NN_GetTrainingImageHeight();
    }
    QString error;
    if (!NetworkFile::write(strFilePath, data, &error, source, target)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

bool HDRPostProcessingDockWidget::ImportNNFromPath(QString strFilePath, bool bLoadDataBuffer)
{
    if (strFilePath.isEmpty())
        return false;
    // A file missing under its given name is tried under the other suffix, so "net.xai" becomes
    // "net.ai". The new name isn't checked here; if it is missing too, the read below has to fail.
    if (!QFileInfo::exists(strFilePath))
        strFilePath = NetworkFile::replaceSuffix(strFilePath, QStringLiteral(".xai"), QStringLiteral(".ai"));
    SNetworkFileData data;
    QString error;
    const auto seed = std::uint32_t(m_pNNRndSpinBox ? int(m_pNNRndSpinBox->value()) : 65535);
    // The network is installed only after the file was read successfully. Both steps share one
    // error string, which therefore holds the message of the step that failed.
    if (!NetworkFile::read(strFilePath, &data, bLoadDataBuffer, &error) ||
        !NetworkInstall::setCurrentNetwork(data, seed, bLoadDataBuffer, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // The box has to follow the file, because TrainNNButtonClicked takes the subdivide from it and
    // not from the engine.
    if (m_pNNSubdivideSpinBox)
        m_pNNSubdivideSpinBox->setValue(data.subdivide);
    return true;
}

// Fills one slot of the model store and, unlike ImportNNFromPath, touches no widget of the panel.
// A missing file ends the call silently.
void HDRPostProcessingDockWidget::ImportNNFromPathToAIBuffer(QString strFilePath, int idx)
{
    if (strFilePath.isEmpty())
        return;
    if (!QFileInfo::exists(strFilePath)) {
        strFilePath = NetworkFile::replaceSuffix(strFilePath, QStringLiteral(".aix"), QStringLiteral(".ai"));
        if (!QFileInfo::exists(strFilePath))
            return;
    }
    // A refused file leaves the slot as it was; nothing is reported.
    QString error;
    if (!NetworkInstall::loadIntoSlot(strFilePath, idx, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
}

void HDRPostProcessingDockWidget::ImportNNButtonClicked()
{
    QString presets;
    QString folder = NNFileStartFolder(&presets);
    if (folder.isEmpty())
        folder = userFolder();
    const QString path = GUI::AskExistingFile(this, tr("NN Netzwerk einladen"), folder, tr("AI-Datei") + QStringLiteral(" (*.xai *.ai)"));
    if (path.isEmpty())
        return;
    // Remembered only while no presets folder is configured, since that folder would win the next
    // time anyway. This happens before the import, so a file that fails to load still moves the
    // start folder.
    if (presets.isEmpty() && g_pMainWindow)
        g_pMainWindow->writeLastSetting(path, QStringLiteral("lastDialogPath"), true);
    if (!ImportNNFromPath(path, true)) {
        nnNotice(tr("NN Netzwerk einladen"), tr("NN message Netzwerk konnte nicht eingeladen werden") +
                                                 QStringLiteral("\n\n") + QDir::toNativeSeparators(path));
        return;
    }
    // The imported network matches no entry of the list, so the list returns to its no-selection
    // entry. The blocker keeps this change from being signalled and lasts only to the closing
    // brace.
    if (m_pNNComboBox) {
        const QSignalBlocker block(m_pNNComboBox);
        m_pNNComboBox->setCurrentIndex(0);
    }
    updateNNArea();
    nnRecompute();
}

void HDRPostProcessingDockWidget::ExportNNButtonClicked()
{
    QString presets;
    QString folder = NNFileStartFolder(&presets);
    if (folder.isEmpty())
        folder = userFolder();
    QFileDialog dialog(this, tr("NN Netzwerk speichern"), folder, tr("AI-Datei") + QStringLiteral(" (*.xai)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets one: "net" is saved as "net.xai".
    dialog.setDefaultSuffix(QStringLiteral("xai"));
    // Cancelling and an empty selection both end as an empty path, so the one test below covers
    // them.
    const QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (path.isEmpty())
        return;
    if (presets.isEmpty() && g_pMainWindow)
        g_pMainWindow->writeLastSetting(path, QStringLiteral("lastDialogPath"), true);
    if (!ExportNNToPath(path))
        nnNotice(tr("NN Netzwerk speichern"), tr("NN message Netzwerk konnte nicht gespeichert werden"));
}

// Indexes 0 and 1 are ignored; index 2 is the first entry that stands for a network.
void HDRPostProcessingDockWidget::NNComboBoxChanged(int index)
{
    // The no-selection entry and its separator keep the loaded network.
    if (index >= 2)
        NNHandleComboBoxIndex(true);
}
