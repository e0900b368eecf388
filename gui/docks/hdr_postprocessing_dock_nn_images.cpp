// The network panel's training pair: loading either image from a file or
// from the current result, exchanging and saving them, and showing the pair
// in the comparison window.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <cstddef>

namespace {

const char* const kNNTempImageName = "nn_temp_img.jpg";

unsigned short* NNTrainingImage(bool source)
{
    return source ? MP_NN_GetTrainingSourceImage() : MP_NN_GetTrainingTargetImage();
}

bool NNTrainingPairPresent()
{
    return MP_NN_GetTrainingImageWidth() > 0 && MP_NN_GetTrainingImageHeight() > 0 &&
           MP_NN_GetTrainingSourceImage() && MP_NN_GetTrainingTargetImage();
}

// The folder a save dialog starts in: the results folder of the options,
// else the last dialog folder.
QString NNResultsFolder()
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    return options ? options->getResultVideosPath() : QString();
}

QString NNDialogStartFolder()
{
    const QString results = NNResultsFolder();
    if (!results.isEmpty())
        return results;
    return g_pMainWindow ? g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath")) : QString();
}

} // namespace

void HDRPostProcessingDockWidget::nnNotice(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Information, title, text, QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

bool HDRPostProcessingDockWidget::nnAsk(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

QString HDRPostProcessingDockWidget::nnTempImagePath() const
{
    return userFolder() + QLatin1String(kNNTempImageName);
}

// ---- loading ----

void HDRPostProcessingDockWidget::loadNNTrainingImage(const QString& path, bool source)
{
    HDRMainWindow* const window = g_pMainWindow;
    if (!path.isEmpty() && window) {
        int width = 0, height = 0;
        window->getImageSize(path, &width, &height);
        if (width <= 0 || height <= 0) {
            nnNotice(tr("NN keine gültige Bilddatei"), tr("NN message Datei konnte nicht als Bild erkannt werden"));
        } else {
            if (MP_NN_GetTrainingImageWidth() != width || MP_NN_GetTrainingImageHeight() != height ||
                !MP_NN_GetTrainingSourceImage() || !MP_NN_GetTrainingTargetImage()) {
                MP_NN_ReleaseTrainingImages();
                MP_NN_AllocTrainingImages(width, height);
            }
            if (MP_NN_GetNeuronCount() > 0) {
                nnNotice(tr("NN Bilder laden entfernt das aktuelle neuronale Netzwerk"),
                         tr("NN message Bilder laden entfernt das aktuelle neuronale Netzwerk"));
                ResetNN();
                if (m_pNNComboBox)
                    GUI::SetCurrentIndex(m_pNNComboBox, 0, true);
            }
            // The pair may be gone (no memory) or the file unreadable after
            // all: the image would stay black without a word.
            unsigned short* image = NNTrainingImage(source);
            const int loaded =
                image ? window->loadImageIntoBuffer(path, width, height, image, nullptr, nullptr, true) : -2;
            if (loaded != 0)
                nnNotice(tr("NN keine gültige Bilddatei"), tr("NN message Bild konnte nicht geladen werden"));
        }
    }
    updateNNArea();
    nnRecompute();
}

void HDRPostProcessingDockWidget::LoadNNOriginalImageFromFilepath(QString FilePath)
{
    loadNNTrainingImage(FilePath, true);
}

void HDRPostProcessingDockWidget::LoadNNDestinationImageFromFilepath(QString FilePath)
{
    loadNNTrainingImage(FilePath, false);
}

void HDRPostProcessingDockWidget::LoadNNOriginalImageButtonClicked()
{
    LoadNNOriginalImageFromFilepath(g_pMainWindow ? g_pMainWindow->askImageFileName() : QString());
}

void HDRPostProcessingDockWidget::LoadNNDestinationImageButtonClicked()
{
    LoadNNDestinationImageFromFilepath(g_pMainWindow ? g_pMainWindow->askImageFileName() : QString());
}

void HDRPostProcessingDockWidget::takeNNTrainingImageFromResult(bool source)
{
    HDRMainWindow* const window = g_pMainWindow;
    if (!window)
        return;
    int width = 0, height = 0;
    const unsigned short* result = window->getPostProcessedImage(&width, &height);
    const QString path = nnTempImagePath();
    // A file left from an earlier take must never become the training image.
    QFile::remove(path);
    const bool written = result && width > 0 && height > 0 &&
                         window->writeImageFile(path, result, 100, false, nullptr, width, height, QString(), nullptr);
    if (!written) {
        nnNotice(tr("NN keine gültige Bilddatei"), tr("NN message Ergebnisbild konnte nicht übernommen werden"));
        return;
    }
    loadNNTrainingImage(path, source);
}

void HDRPostProcessingDockWidget::GetNNOriginalImageButtonClicked()
{
    takeNNTrainingImageFromResult(true);
}

void HDRPostProcessingDockWidget::GetNNDestinationImageButtonClicked()
{
    takeNNTrainingImageFromResult(false);
}

// ---- exchanging and saving ----

void HDRPostProcessingDockWidget::NNExchangeImagesButtonClicked()
{
    if (!NNTrainingPairPresent())
        return;
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    if (options && options->m_pAutoSafeBoxCheckBox->isChecked() && MP_NN_GetNeuronCount() > 0 &&
        !nnAsk(tr("NN Trainingsbilder tauschen"),
               tr("NN Das tauschen der Trianingsbilder setzt das aktuelle Netzwerk zurück. Fortfahren?")))
        return;
    const size_t row = size_t(MP_NN_GetTrainingImageWidth()) * 3;
    unsigned short* a = MP_NN_GetTrainingSourceImage();
    unsigned short* b = MP_NN_GetTrainingTargetImage();
    for (int y = 0; y < MP_NN_GetTrainingImageHeight(); ++y)
        std::swap_ranges(a + size_t(y) * row, a + size_t(y + 1) * row, b + size_t(y) * row);
    ResetNN();
    if (m_pNNComboBox)
        GUI::SetCurrentIndex(m_pNNComboBox, 0, true);
    updateNNArea();
    nnRecompute();
}

void HDRPostProcessingDockWidget::saveNNTrainingImage(bool source)
{
    HDRMainWindow* const window = g_pMainWindow;
    const unsigned short* image = NNTrainingImage(source);
    if (!window || !image || MP_NN_GetTrainingImageWidth() <= 0 || MP_NN_GetTrainingImageHeight() <= 0)
        return;
    const QString start = NNDialogStartFolder();
    const QString tif = tr("TIF 8-Bit (*.tif)");
    const QString filters = tif + QStringLiteral(";;") + tr("Jpeg 8-Bit (*.jpg)") + QStringLiteral(";;") +
                            tr("TIFF 16-Bit (*.tiff)") + QStringLiteral(";;") + tr("PNG 16-Bit (*.png)");
    QFileDialog dialog(this, source ? tr("NN Vorher Bild speichern") : tr("NN Nachher Bild speichern"),
                       start + QStringLiteral("/") + (source ? tr("NN Vorher Bild") : tr("NN Nachher Bild")),
                       filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(tif);
    const QString chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (chosen.isEmpty())
        return;
    if (NNResultsFolder().isEmpty())
        window->writeLastSetting(chosen, QStringLiteral("lastDialogPath"), true);
    window->writeImageFile(chosen, NNTrainingImage(source), 100, false, nullptr, MP_NN_GetTrainingImageWidth(),
                           MP_NN_GetTrainingImageHeight(), QString(), nullptr);
}

void HDRPostProcessingDockWidget::SaveNNOriginalImageButtonClicked()
{
    saveNNTrainingImage(true);
}

void HDRPostProcessingDockWidget::SaveNNDestinationImageButtonClicked()
{
    saveNNTrainingImage(false);
}

// ---- comparison ----

void HDRPostProcessingDockWidget::CompareNNTrainImagesButtonClicked()
{
    const int width = MP_NN_GetTrainingImageWidth();
    const int height = MP_NN_GetTrainingImageHeight();
    if (width <= 0 || height <= 0 || !MP_NN_GetTrainingSourceImage() || !MP_NN_GetTrainingTargetImage())
        return;
    CSRCompareWindow* const compare = g_pMainWindow ? g_pMainWindow->m_pSRCompareWindow : nullptr;
    if (!compare)
        return;
    const QString title = tr("NN Trainingsbilder Vergleichsansicht");
    const QString before = tr("NN Trainingsbild Vorher");
    const QString after = tr("NN Trainingsbild Nachher");
    SSRCompareData data;
    data.pTitle = reinterpret_cast<const char16_t*>(title.utf16());
    data.pOriginalCaption = reinterpret_cast<const char16_t*>(before.utf16());
    data.pProcessedCaption = reinterpret_cast<const char16_t*>(after.utf16());
    data.pOriginal = MP_NN_GetTrainingSourceImage();
    data.iOriginalWidth = width;
    data.iOriginalHeight = height;
    data.pProcessed = MP_NN_GetTrainingTargetImage();
    data.iProcessedWidth = width;
    data.iProcessedHeight = height;
    data.iSplit = 0;
    data.iDisplayMode = 0;
    data.fCenterX = 0.5f;
    data.fCenterY = 0.5f;
    compare->Show(&data);
}
