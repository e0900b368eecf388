// The network panel's browser: every network of the list applied in turn to
// the preview-size image, each result as a tile of the variant browser, the
// chosen tile's network selected afterwards. Also the import of the list's
// current entry.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_nn_name.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/variant_browser.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <vector>

namespace {

void NNBrowserSelect(GUI::CComboBox* list, int index)
{
    const QSignalBlocker block(list);
    list->setCurrentIndex(index);
}

} // namespace

void HDRPostProcessingDockWidget::NNHandleComboBoxIndex(bool bHandlePreviews)
{
    if (!m_pNNComboBox)
        return;
    const int index = m_pNNComboBox->currentIndex();
    QString folder = getNNDatabasePath();
    if (m_pNNComboBox->itemData(index, Qt::UserRole).toInt() == 1)
        folder = builtInNNFolder();
    // The item's real file name (case and extension as on disk).
    const QString real = m_pNNComboBox->itemData(index, c_iNNFileNameRole).toString();
    const QString file = folder + (real.isEmpty() ? m_pNNComboBox->itemText(index) + QStringLiteral(".xai") : real);
    if (bHandlePreviews && g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    ResetNN();
    // A missing or refused file leaves no network (logged by the import).
    ImportNNFromPath(file, true);
    updateNNArea();
    requestPostProcessingRun();
    if (bHandlePreviews && g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

void HDRPostProcessingDockWidget::NNDatabaseBrowserButtonClicked()
{
    HDRMainWindow* const window = g_pMainWindow;
    const HDROptionsWindow* options = window ? window->m_pOptionsWindow : nullptr;
    if (MP_NN_GetNeuronCount() > 0 && options && options->m_pAutoSafeBoxCheckBox->isChecked() &&
        !nnAsk(tr("NN Browser"), tr("NN Browser trotz Verlust der aktuellen Einstellungen starten?")))
        return;
    if (!m_pNNComboBox || !window || !window->m_pAlgorithmBrowser)
        return;
    HDRAlgorithmBrowser* const browser = window->m_pAlgorithmBrowser;

    const bool previewMode = g_Options.m_bPreviewMode;
    if (window->m_pImagePreview)
        window->m_pImagePreview->saveViewState();
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    if (!previewMode)
        HDRImagePreview::TogglePreviewMode(window);

    const int count = m_pNNComboBox->count();
    const int initial = m_pNNComboBox->currentIndex();
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserElapsedTime(0.0f);
    const double start = MP_GetTimestamp();
    QStringList captions;
    std::vector<std::unique_ptr<unsigned char[]>> images(c_iNNBrowserMax);
    std::vector<int> entries(c_iNNBrowserMax, -1);
    int tiles = 0;
    // no reference left from an earlier run
    browser->setReference(-1);
    for (int c = 0; c < count; ++c) {
        MP_UI_SetBrowserProgress(float(c + 1) / float(count));
        const QString text = m_pNNComboBox->itemText(c);
        if (text.isEmpty())
            continue;
        if (tiles == c_iNNBrowserMax) {
            std::fprintf(stderr, "network browser: more than %d networks, the rest is not shown\n", c_iNNBrowserMax);
            break;
        }
        NNBrowserSelect(m_pNNComboBox, c);
        if (m_pPostProcessing) {
            m_pPostProcessing->m_bChanged = true;
            m_pPostProcessing->m_bChangedForAllPresets = true;
        }
        NNHandleComboBoxIndex(false);
        MP_UI_SetBrowserElapsedTime(float(MP_GetElapsedMs(start)));
        int w = 0, h = 0;
        const unsigned short* shown = window->getDisplayedImage(&w, &h);
        if (shown && w > 0 && h > 0) {
            const size_t n = size_t(w) * size_t(h) * 3;
            images[size_t(tiles)].reset(new (std::nothrow) unsigned char[n]);
            if (unsigned char* tile = images[size_t(tiles)].get())
                for (size_t i = 0; i < n; ++i)
                    tile[i] = static_cast<unsigned char>(shown[i] >> 8);
        }
        browser->setVariantImage(images[size_t(tiles)].get(), tiles, w, h);
        captions.append(text);
        if (c == initial)
            browser->setReference(tiles);
        entries[size_t(tiles)] = c;
        ++tiles;
    }
    MP_UI_SetBrowserMode(0);
    std::cout << "Create Images: " << MP_GetElapsedMs(start) << " ms" << std::endl;
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();

    browser->setVariantCount(tiles);
    browser->setVariantNames(captions);
    browser->exec();
    images.clear();

    const int selected = browser->variantResult();
    if (selected == -2)
        return;
    const int chosen = selected >= 0 && selected < tiles ? entries[size_t(selected)] : initial;
    NNBrowserSelect(m_pNNComboBox, chosen);
    NNHandleComboBoxIndex(false);
    if (g_Options.m_bPreviewMode == previewMode) {
        requestPostProcessingRun();
    } else {
        HDRImagePreview::TogglePreviewMode(window);
    }
    if (window->m_pImagePreview)
        window->m_pImagePreview->restoreViewState();
    if (g_pPresetsDock && g_pPresetsDock->isVisible())
        g_pPresetsDock->refreshPresetPreviews(true);
}
