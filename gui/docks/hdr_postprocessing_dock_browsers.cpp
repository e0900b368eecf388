// The dock's preview browsers: the current image computed once per
// candidate of a setting (LUT style, LUT layer mode, fusion profile, fusion
// metric, fusion operator, film type, an operator's blend mode, optimiser
// type), shown in the variant browser; the pick is applied, no pick restores
// the value from before.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_postprocessing_dock_lut_sliders.h"
#include "gui/docks/hdr_preview_browser_tiles.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/helper_buffers.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/variant_browser.h"
#include "model/exposure_series.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPixmap>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <vector>

// Runs a modal comparison of settings: a button handler describes its setting as a set of
// callbacks in an SPreviewBrowserRun, and runPreviewBrowser drives them without knowing which
// setting it is. The loop switches to preview mode, applies one candidate after another and
// reduces the 16-bit picture then on display to an 8-bit tile. When the browser closes,
// applyResult gets the picked list entry or the starting one. After that either finish runs or
// preview mode is toggled back. The tile memory belongs to the run and has to outlive the
// browser's exec, because the browser holds plain pointers into it.
void PreviewBrowserTileBytes(const unsigned short* source, unsigned char* target, std::size_t count)
{
    // Keeps the high byte without rounding: 0xFFFF becomes 255, 0x1234 becomes 0x12 and 0x00FF
    // becomes 0. The count is in channel samples, so a caller passes width * height * 3.
    for (std::size_t i = 0; i < count; ++i)
        target[i] = static_cast<unsigned char>(source[i] >> 8);
}

// The int given to a callback is an index into the setting's list, not a tile number. candidate,
// caption, apply and applyResult are called without a check and must be set, as an empty
// std::function throws when called; afterPreviewMode and finish may stay empty.
struct HDRPostProcessingDockWidget::SPreviewBrowserRun
{
    int count = 0;                          // list entries scanned
    std::function<bool(int)> candidate;     // entry i gets a tile
    // Matters where leading entries are no candidates: with 2 fixed entries and 8 styles the
    // progress then runs over 8 instead of 10.
    bool progressOverCandidates = false;    // else over all entries
    std::function<QString(int)> caption;
    std::function<bool(int)> apply;         // false: the candidate failed
    std::function<void(int, bool)> applyResult;  // value, true when nothing was picked
    // Runs once preview mode is on and before the candidates are counted.
    std::function<void()> afterPreviewMode;
    std::function<void()> finish;           // when the preview flag is unchanged
    // The entry active before the run. Its tile becomes the reference, and applyResult gets this
    // value back when nothing was picked.
    int current = -1;
    bool amountLog = false;
    bool createImagesLog = false;
    // Whether a visible presets dock renews its previews after the run.
    bool refreshPresets = true;
};

namespace {

bool BrowserSafetyQuestions()
{
    // The global options window is consulted only when there is no main window. A missing window
    // or check box counts as "do not ask".
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    return options && options->m_pAutoSafeBoxCheckBox && options->m_pAutoSafeBoxCheckBox->isChecked();
}

bool BrowserNamedEntry(const QComboBox* box, int i)
{
    // An entry without text gets no tile, but it still counts in the progress unless
    // progressOverCandidates is set.
    return !box->itemText(i).isEmpty();
}

// Everything that makes up the dock's LUT, to give it back after a browser
// run without a pick.
struct SLUTBrowserSnapshot
{
    int iSize = 0;
    QString strTitle;
    QString strImagePath;
    std::vector<float> vecLUT;
    std::vector<float> vecLUTCalc;
    // One value per entry of LUTPanel::kSliders in that order, so the restore can pair them by
    // index.
    std::vector<int> vecSliders;
    int iLayer = 0;
    int iColorspace = 0;
    int iStyle = 0;
    bool bActive = true;
    QPixmap image;
};

} // namespace

// The constant false lets a caller leave with the notice as its return value; the handlers here
// ignore it.
bool HDRPostProcessingDockWidget::browserNotice(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Information, title, text, QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
    return false;
}

// Returns true once the result has been applied. Without a browser, or with a browser result of
// -2, it returns false before applyResult is reached.
bool HDRPostProcessingDockWidget::runPreviewBrowser(SPreviewBrowserRun& run)
{
    HDRMainWindow* const window = g_pMainWindow;
    HDRAlgorithmBrowser* const browser = window ? window->m_pAlgorithmBrowser : nullptr;
    if (!browser)
        return false;
    ++m_iBrowserRequests;
    // Remembered for the end of the run, where it decides between finish and toggling back.
    const bool previewMode = g_Options.m_bPreviewMode;
    // Saved before the mode is toggled, so that it describes the view the user had; the
    // counterpart is restored at the very end.
    if (window->m_pImagePreview)
        window->m_pImagePreview->saveViewState();
    stopPresetPreviews();
    if (!previewMode)
        HDRImagePreview::TogglePreviewMode(window);
    if (run.afterPreviewMode)
        run.afterPreviewMode();

    // A pass of its own, because the progress total and the size of the shared tile block are both
    // needed before the first candidate is computed.
    int candidates = 0;
    for (int i = 0; i < run.count; ++i)
        candidates += run.candidate(i) ? 1 : 0;
    if (run.amountLog)
        std::cout << "HDR-Alg.Amount: " << candidates << " - selected: " << run.current << std::endl;

    // Switched off again after the loop, before the browser opens.
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserElapsedTime(0.0f);
    const double start = MP_GetTimestamp();
    QStringList captions;
    // Tiles of the first tile's size share one block of mapped (huge) pages,
    // taken once: a heap allocation per tile between chain runs moves the
    // chain's own buffers to fresh pages on every run.
    std::vector<std::unique_ptr<unsigned char[]>> pictures(c_iVariantBrowserMax);
    Helper::CGrowingBuffer<unsigned char> block;
    // Bytes of the first tile; 0 means that no picture has arrived yet and the block has not been
    // attempted.
    size_t blockTile = 0;
    // Slots to reserve: no more than there are candidates, and no more than the browser can take.
    const int blockTiles = std::min(candidates, c_iVariantBrowserMax);
    // Maps a tile number back to its list entry. In the LUT browser, where styles begin at entry
    // 2, tile 0 stands for entry 2 and tile 3 for entry 5.
    std::vector<int> entries(c_iVariantBrowserMax, -1);
    int tiles = 0;
    int scanned = 0;
    // Tile 0 is the reference unless the loop meets run.current among the candidates.
    browser->setReference(0);
    const int total = run.progressOverCandidates ? candidates : run.count;
    for (int i = 0; i < run.count; ++i) {
        const bool candidate = run.candidate(i);
        if (!candidate && run.progressOverCandidates)
            continue;
        // Counted before the candidate is computed, so with 10 entries the third reports 0.3 while
        // it is still being worked on. The max keeps the divisor at 1 or more.
        MP_UI_SetBrowserProgress(float(++scanned) / float(std::max(1, total)));
        if (!candidate)
            continue;
        if (tiles == c_iVariantBrowserMax) {
            std::fprintf(stderr, "preview browser: more than %d candidates, the rest is not shown\n",
                         c_iVariantBrowserMax);
            break;
        }
        // The picture is fetched directly afterwards, so apply has to have the candidate's image
        // computed by the time it returns.
        const bool applied = run.apply(i);
        MP_UI_SetBrowserElapsedTime(float(MP_GetElapsedMs(start)));
        int width = 0, height = 0;
        unsigned char* tile = nullptr;
        const unsigned short* shown = window->getDisplayedImage(&width, &height);
        // Without a picture the tile pointer stays null, but the slot is still used up. Images,
        // captions and entries therefore keep the same numbering.
        if (shown && width > 0 && height > 0) {
            // Widened to size_t before multiplying, so that the product is not formed in int.
            const size_t n = size_t(width) * size_t(height) * 3;
            // The first usable picture fixes the slot size. At 600 x 400 that is 720000 bytes, and
            // 30 candidates then take one block of 21.6 million bytes.
            if (blockTile == 0) {
                blockTile = n;
                // tCreate is given an unsigned size, so a larger total must not be cast down. In
                // that case, as after a bad_alloc, the block stays empty and the tiles are
                // allocated one by one.
                if (n * size_t(blockTiles) <= UINT_MAX) {
                    try {
                        block.tCreate(unsigned(n * size_t(blockTiles)), Helper::eCP_ON_CREATE);
                    } catch (const std::bad_alloc&) {
                    }
                }
            }
            // The slots have the first tile's size. A picture of any other size would overlap its
            // neighbour or run past the end, so it gets memory of its own.
            if (unsigned char* const shared = block.GetRawData(); shared && n == blockTile) {
                tile = shared + n * size_t(tiles);
            } else {
                // A failed allocation gives null instead of an exception, and the browser is then
                // handed a null tile.
                pictures[size_t(tiles)].reset(new (std::nothrow) unsigned char[n]);
                tile = pictures[size_t(tiles)].get();
            }
            if (tile)
                PreviewBrowserTileBytes(shown, tile, n);
        }
        // The browser keeps this pointer, so neither the block nor pictures may be released or
        // moved until exec has returned.
        browser->setVariantImage(tile, tiles, width, height);
        QString name = run.caption(i);
        // A failed candidate keeps its place and can still be picked; only its caption tells.
        if (!applied)
            name += QStringLiteral(" - ") + tr("nicht lesbar");
        captions.append(name);
        if (i == run.current)
            browser->setReference(tiles);
        entries[size_t(tiles)] = i;
        ++tiles;
    }
    MP_UI_SetBrowserMode(0);
    if (run.createImagesLog)
        std::cout << "Create Images: " << MP_GetElapsedMs(start) << " ms" << std::endl;
    stopPresetPreviews();
    // Count and names are set after the loop because the cap can leave fewer tiles than
    // candidates.
    browser->setVariantCount(tiles);
    browser->setVariantNames(captions);
    browser->exec();
    const int selected = browser->variantResult();
    // The pictures go; the browser forgets its pointers to them.
    browser->setVariantCount(0);
    pictures.clear();
    block.Destroy();

    if (selected == -2)
        return false;
    // A negative result means no pick. The upper bound also keeps the lookup in entries within the
    // tiles that were filled.
    const bool none = selected < 0 || selected >= tiles;
    run.applyResult(none ? run.current : entries[size_t(selected)], none);
    // An unchanged flag means the run began in preview mode, so finish has to bring the picture up
    // to date. Otherwise the toggle back to the earlier mode takes its place and finish is not
    // called.
    if (g_Options.m_bPreviewMode == previewMode) {
        if (run.finish)
            run.finish();
    } else {
        HDRImagePreview::TogglePreviewMode(window);
    }
    // Restored after the toggle, so that the saved view applies to the mode the user ends up in.
    if (window->m_pImagePreview)
        window->m_pImagePreview->restoreViewState();
    if (run.refreshPresets && g_pPresetsDock && g_pPresetsDock->isVisible())
        g_pPresetsDock->refreshPresetPreviews(true);
    return true;
}

// ---- LUT style and LUT layer ----

void HDRPostProcessingDockWidget::lutBrowserButtonClicked()
{
    if (!m_pLUTComboBox || !m_pLUTResetButton)
        return;
    // The first two entries are not stored styles, so a count of 3 means one style and a count of
    // 2 means none.
    if (m_pLUTComboBox->count() - 2 <= 0) {
        browserNotice(tr("kein LUT vorhanden"), tr("Es sind keine LUT Stile gespeichert."));
        return;
    }
    // The run overwrites the dock's LUT, so the question is put only when there is one to lose and
    // the option asks for such questions.
    if (m_iLUTSize != 0 && BrowserSafetyQuestions() &&
        !lutDatabaseQuestion(tr("LUT Browser"), tr("LUT Browser trotz Verlust der aktuellen Einstellungen starten?")))
        return;

    // Taken before clearLUT below. The shared_ptr is captured by applyResult, which keeps the
    // snapshot alive and the lambda copyable, as std::function requires.
    auto snapshot = std::make_shared<SLUTBrowserSnapshot>();
    snapshot->iSize = m_iLUTSize;
    snapshot->strTitle = m_sLUTTitle;
    snapshot->strImagePath = m_sLUTImagePath;
    snapshot->vecLUT.assign(m_fLUT, m_fLUT + c_iLUTTableFloats);
    snapshot->vecLUTCalc.assign(m_fLUTCalc, m_fLUTCalc + c_iLUTTableFloats);
    for (const LUTPanel::SSlider& s : LUTPanel::kSliders)
        snapshot->vecSliders.push_back((this->*s.member)->value());
    snapshot->iLayer = m_pLUTLayerComboBox ? m_pLUTLayerComboBox->currentIndex() : 0;
    snapshot->iColorspace = m_pLUTColortoneColorspaceComboBox ? m_pLUTColortoneColorspaceComboBox->currentIndex() : 0;
    snapshot->iStyle = m_pLUTComboBox->currentIndex();
    snapshot->bActive = m_pLUTActiveButton->isChecked();
    snapshot->image = m_pLUTImageLabel->pixmap();

    // The run starts from an empty LUT.
    clearLUT();
    m_pLUTComboBox->setCurrentIndex(0);
    updateLUTArea();

    SPreviewBrowserRun run;
    run.count = m_pLUTComboBox->count();
    // Taken from the snapshot, since the box itself was just set to entry 0.
    run.current = snapshot->iStyle;
    run.progressOverCandidates = true;
    run.candidate = [](int i) { return i >= 2; };
    run.caption = [this](int i) { return m_pLUTComboBox->itemText(i); };
    run.apply = [this](int c) {
        GUI::SetCurrentIndex(m_pLUTComboBox, c, true);
        // Emptied first, so a style that cannot be read shows no other look.
        m_iLUTSize = 0;
        // sizeof gives the whole table only because m_fLUT is an array member; with a pointer it
        // would clear just a few bytes.
        std::memset(m_fLUT, 0, sizeof m_fLUT);
        // The result becomes apply's return value, so an unreadable file is marked in the tile's
        // caption.
        const bool loaded = LoadLUTFromFile(getLUTDatabaseFilePath(c), m_fLUT, false);
        updateLUTArea();
        requestPostProcessingRun();
        return loaded;
    };
    run.applyResult = [this, snapshot](int c, bool none) {
        if (none) {
            m_iLUTSize = snapshot->iSize;
            m_sLUTTitle = snapshot->strTitle;
            m_sLUTImagePath = snapshot->strImagePath;
            // The tables are copied back instead of loading the style again, because a file would
            // not contain what was changed since it was loaded.
            std::copy(snapshot->vecLUT.begin(), snapshot->vecLUT.end(), m_fLUT);
            std::copy(snapshot->vecLUTCalc.begin(), snapshot->vecLUTCalc.end(), m_fLUTCalc);
            for (size_t i = 0; i < snapshot->vecSliders.size(); ++i)
                (this->*LUTPanel::kSliders[i].member)->setValueSilently(snapshot->vecSliders[i]);
            GUI::SetCurrentIndex(m_pLUTLayerComboBox, snapshot->iLayer, true);
            GUI::SetCurrentIndex(m_pLUTColortoneColorspaceComboBox, snapshot->iColorspace, true);
            GUI::SetCurrentIndex(m_pLUTComboBox, snapshot->iStyle, true);
            m_pLUTActiveButton->setChecked(snapshot->bActive);
            m_pLUTImageLabel->setPixmap(snapshot->image);
        } else {
            // A pick starts from an empty LUT too, so nothing of the last previewed style remains
            // beside the chosen one.
            clearLUT();
            GUI::SetCurrentIndex(m_pLUTComboBox, c, true);
            // The index is read back from the box, so a file is loaded only if a stored style is
            // really selected.
            if (m_pLUTComboBox->currentIndex() >= 2)
                LoadLUTFromFile(getLUTDatabaseFilePath(m_pLUTComboBox->currentIndex()), m_fLUT, false);
        }
        updateLUTArea();
    };
    run.finish = [this] { requestPostProcessingRun(); };
    if (runPreviewBrowser(run) && m_pLUTGroupBox)
        m_pLUTGroupBox->adjustSize();
}

void HDRPostProcessingDockWidget::lutLayerBrowserButtonClicked()
{
    GUI::CComboBox* const box = m_pLUTLayerComboBox;
    if (!box)
        return;
    SPreviewBrowserRun run;
    run.count = box->count();
    run.current = box->currentIndex();
    run.candidate = [box](int i) { return BrowserNamedEntry(box, i); };
    run.caption = [box](int i) { return box->itemText(i); };
    run.apply = [this, box](int c) {
        GUI::SetCurrentIndex(box, c, true);
        requestPostProcessingRun();
        return true;
    };
    // The flag can be ignored, because without a pick c already is the starting entry.
    run.applyResult = [box](int c, bool) { GUI::SetCurrentIndex(box, c, true); };
    run.finish = [this] { requestPostProcessingRun(); };
    run.createImagesLog = true;
    if (runPreviewBrowser(run) && m_pLUTGroupBox)
        m_pLUTGroupBox->adjustSize();
}

// ---- fusion profile, metric and operator ----

void HDRPostProcessingDockWidget::fusionProfileBrowserButtonClicked()
{
    GUI::CComboBox* const box = m_pFusionProfileComboBox;
    // Required up front, although the callbacks read g_pOperatorDock anew when they run.
    HDROperatorDockWidget* const op = g_pOperatorDock;
    if (!box || !op)
        return;
    if (box->count() - 2 <= 0) {
        browserNotice(tr("Keine Profile vorhanden"), tr("Es sind keine Profile für die Anzeige vorhanden."));
        return;
    }
    SPreviewBrowserRun run;
    run.count = box->count();
    run.current = box->currentIndex();
    run.progressOverCandidates = true;
    run.amountLog = true;
    run.candidate = [](int i) { return i >= 2; };
    run.caption = [box](int i) { return box->itemText(i); };
    // No run is requested here, unlike in the LUT browsers: the new picture depends on what is
    // connected to the box's index change.
    run.apply = [box](int c) {
        box->setCurrentIndex(c);
        return true;
    };
    // The result also goes to the operator dock's own profile box, so that both boxes show the
    // same entry; the previews leave that box alone.
    run.applyResult = [box](int c, bool) {
        box->setCurrentIndex(c);
        if (HDROperatorDockWidget* dock = g_pOperatorDock)
            GUI::SetCurrentIndex(dock->m_pFusionProfileComboBox, c, true);
    };
    // The series is recalculated first, since the post-processing run works on its outcome.
    // g_pMainWindow needs no check here, because runPreviewBrowser returns early without a main
    // window.
    run.finish = [this] {
        g_pMainWindow->recalculateSeries(false, false);
        requestPostProcessingRun();
    };
    runPreviewBrowser(run);
}

void HDRPostProcessingDockWidget::HDRFusionMetricBrowserButtonClicked()
{
    GUI::CComboBox* const box = m_pHDRFusionMetricComboBox;
    if (!box || !g_pOperatorDock)
        return;
    SPreviewBrowserRun run;
    run.count = box->count();
    run.current = box->currentIndex();
    run.amountLog = true;
    run.candidate = [](int) { return true; };
    run.caption = [box](int i) { return box->itemText(i); };
    run.apply = [box](int c) {
        box->setCurrentIndex(c);
        return true;
    };
    // Sets this dock's box and the operator dock's metric box, then saves the series' calculation
    // state before preparing the series again. The recalculation itself is left to finish or to
    // the mode toggle.
    run.applyResult = [box](int c, bool) {
        GUI::SetCurrentIndex(box, c, true);
        if (HDROperatorDockWidget* dock = g_pOperatorDock)
            GUI::SetCurrentIndex(dock->m_pHDRMetricComboBox, c, true);
        if (CExposureSeries* series = g_pMainWindow->m_pExposureSeries) {
            series->SaveCalcState();
            g_pMainWindow->prepareExposureSeries();
        }
    };
    run.finish = [this] {
        g_pMainWindow->recalculateSeries(false, false);
        requestPostProcessingRun();
    };
    runPreviewBrowser(run);
}

void HDRPostProcessingDockWidget::HDRAlgorithmBrowserButtonClicked()
{
    HDROperatorDockWidget* const op = g_pOperatorDock;
    if (!m_pHDRAlgorithmComboBox || !op)
        return;
    // Shared by preview and result, so that a picked operator is set up in the same way as its
    // tile was.
    const auto choose = [](int c) {
        g_pOperatorDock->setCurrentOperator(c);
        if (CExposureSeries* series = g_pMainWindow->m_pExposureSeries) {
            series->SaveCalcState();
            g_pMainWindow->prepareExposureSeries();
        }
    };
    SPreviewBrowserRun run;
    // The entries are the operator dock's rows, but applyResult also uses the number as an index
    // into m_pHDRAlgorithmComboBox. Both lists must keep the same order.
    run.count = op->getOperatorCount();
    run.current = op->getCurrentOperatorRow();
    run.amountLog = true;
    run.candidate = [](int) { return true; };
    run.caption = [op](int i) { return op->getOperatorName(i); };
    // The full chain for one tile: select the operator, prepare and recalculate the series, then
    // post-process its result.
    run.apply = [this, choose](int c) {
        choose(c);
        g_pMainWindow->recalculateSeries(false, false);
        requestPostProcessingRun();
        return true;
    };
    run.applyResult = [this, choose](int c, bool) {
        GUI::SetCurrentIndex(m_pHDRAlgorithmComboBox, c, true);
        choose(c);
    };
    run.finish = [this] {
        g_pMainWindow->recalculateSeries(false, false);
        requestPostProcessingRun();
    };
    runPreviewBrowser(run);
}

// ---- film type, blend mode, optimiser type ----

void HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked()
{
    GUI::CComboBox* const box = m_pFilmTypComboBox;
    if (!box || box->count() == 0)
        return;
    SPreviewBrowserRun run;
    run.count = box->count();
    run.current = box->currentIndex();
    run.createImagesLog = true;
    run.candidate = [box](int i) { return BrowserNamedEntry(box, i); };
    run.caption = [box](int i) { return box->itemText(i); };
    run.apply = [this, box](int c) {
        GUI::SetCurrentIndex(box, c, true);
        // Called by hand between setting the index and requesting the run, so that the run sees
        // the new film type; applyResult keeps the same order.
        handleFilmTypIndexChanged();
        requestPostProcessingRun();
        return true;
    };
    run.applyResult = [this, box](int c, bool) {
        GUI::SetCurrentIndex(box, c, true);
        handleFilmTypIndexChanged();
    };
    run.finish = [this] { requestPostProcessingRun(); };
    runPreviewBrowser(run);
}

void HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked()
{
    // Without a selected operator, or a page without a blend mode, nothing opens.
    const int row = m_pChoosenFilterList ? m_pChoosenFilterList->currentRow() : -1;
    const int page = row >= 0 ? pageIndexOfRow(row) : -1;
    if (page < 0 || page >= m_vecPages.size() || m_vecPages[page].m_vecComboBoxes.isEmpty())
        return;
    // The first combo box of the page is taken as its blend mode.
    GUI::CComboBox* const box = m_vecPages[page].m_vecComboBoxes[0];
    if (!box)
        return;
    SPreviewBrowserRun run;
    run.count = box->count();
    run.current = box->currentIndex();
    run.createImagesLog = true;
    // The only run here that leaves the presets dock's previews as they are.
    run.refreshPresets = false;
    run.candidate = [box](int i) { return BrowserNamedEntry(box, i); };
    run.caption = [box](int i) { return box->itemText(i); };
    run.apply = [box](int c) {
        box->setCurrentIndex(c);
        return true;
    };
    run.applyResult = [box](int c, bool) { box->setCurrentIndex(c); };
    run.finish = [this] { requestPostProcessingRun(); };
    runPreviewBrowser(run);
}

void HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked()
{
    GUI::CComboBox* const box = m_pOptimizeTypComboBox;
    if (!box || !m_pOptimizeGammaButton || !m_pOptimizeContrastButton)
        return;
    // True as soon as one of the two is off, for example tone values on and clarity off.
    const bool switchOn = !m_pOptimizeGammaButton->isChecked() || !m_pOptimizeContrastButton->isChecked();
    if (switchOn &&
        !lutDatabaseQuestion(tr("Optimierungen einschalten?"),
                             tr("Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten "
                                "die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese "
                                "Optimierungen aktivieren?")))
        return;
    SPreviewBrowserRun run;
    run.count = box->count();
    run.current = box->currentIndex();
    // Done from inside the run and not before it, so that switching the optimisations on happens
    // in preview mode.
    if (switchOn)
        run.afterPreviewMode = [this] {
            // setChecked does not emit clicked, so the click handler is called by hand. A button
            // that is already on is left alone.
            if (!m_pOptimizeGammaButton->isChecked()) {
                m_pOptimizeGammaButton->setChecked(true);
                optimizeGammaButtonClicked();
            }
            if (!m_pOptimizeContrastButton->isChecked()) {
                m_pOptimizeContrastButton->setChecked(true);
                optimizeContrastButtonClicked();
            }
            stopPresetPreviews();
        };
    run.candidate = [](int) { return true; };
    run.caption = [box](int i) { return box->itemText(i); };
    run.apply = [this, box](int c) {
        GUI::SetCurrentIndex(box, c, true);
        requestPostProcessingRun();
        return true;
    };
    run.applyResult = [box](int c, bool) { GUI::SetCurrentIndex(box, c, true); };
    run.finish = [this] { requestPostProcessingRun(); };
    runPreviewBrowser(run);
}
