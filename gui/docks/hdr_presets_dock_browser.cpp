// The presets dock's preset browser and HTML gallery: every visible preset is
// applied to the current image in turn through the main window, and each
// result goes to the variant browser or into a JPEG file of a gallery page.
// Both run to their end on the GUI thread inside the slot.

#include "gui/docks/hdr_presets_dock.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/running_work.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_preset_gallery.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/variant_browser.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <iostream>
#include <memory>
#include <new>
#include <vector>

namespace {

// The collecting loop in presetBrowserButtonClicked stops at this many visible presets, so any
// further ones are left out of the run without a message.
constexpr int c_iBrowserPresetLimit = 512;
// The question is asked only above this count: 100 presets start at once, 101 ask first.
constexpr int c_iBrowserQuestionLimit = 100;

// Without a main window or an options window the answer is false, so both slots then run without
// asking anything.
bool SafetyPromptsOn()
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    return options && options->m_pAutoSafeBoxCheckBox->isChecked();
}

// A fused series with its master: what both slots render from.
bool HasFusedSeries(HDRMainWindow* window)
{
    const CExposureSeries* series = window ? window->m_pExposureSeries : nullptr;
    if (!series || series->m_vExposures.isEmpty() || !series->m_pMaster)
        return false;
    // The sizes start at zero, so a call that returns a pointer but leaves them untouched still
    // counts as no result.
    int w = 0, h = 0;
    return window->getFusionResult(&w, &h) != nullptr && w > 0 && h > 0;
}

// The high byte of each 16-bit channel, rows back to back; null when the
// memory is not there.
std::unique_ptr<unsigned char[]> EightBitCopy(const unsigned short* image, int w, int h)
{
    // Both factors are widened before the multiplication. In int, a 30000 x 30000 image would need
    // 2,700,000,000 bytes, which is past the 32-bit limit of 2,147,483,647.
    const size_t n = size_t(w) * size_t(h) * 3;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[n]);
    // The shift drops the low byte without rounding: 65535 becomes 255, 511 becomes 1 and 255
    // becomes 0.
    if (buffer)
        for (size_t i = 0; i < n; ++i)
            buffer[i] = static_cast<unsigned char>(image[i] >> 8);
    return buffer;
}

} // namespace

void HDRPresetsDockWidget::showPresetNotice(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Information, title, text, QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

// Blocks until the box is closed and returns true only when the yes button was clicked; closing it
// any other way counts as no. Events are handled while it is open, so callers have to read state
// again that may have changed meanwhile.
bool HDRPresetsDockWidget::askPresetQuestion(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

// Moves the highlight to tile and has the preset rendered through the updatePostProcessing signal.
// Both slots fetch the displayed image right after this call, so the receiver has to finish its
// work before emit returns; a queued connection would hand them the picture of the preset before.
// tile must not be null.
void HDRPresetsDockWidget::applyPresetForCapture(HDRPresetGroupBox* tile)
{
    // only the highlighted ones: a new style sheet for each of hundreds of
    // tiles per preset would cost more than the preset itself
    for (HDRPresetGroupBox* other : m_vPresetGroupBoxes)
        if (other->m_pPreviewLabel->m_bHighlighted)
            other->setHighlighted(false);
    // The receiver of the signal may cause tiles to be deleted. The guard turns null in that case,
    // and the highlight and the scrolling are skipped instead of touching a dead object.
    const QPointer<HDRPresetGroupBox> guard(tile);
    emit updatePostProcessing(tile->m_pPostProcessing, tile);
    if (!guard)
        return;
    tile->setHighlighted(true);
    ensureHighlightedPresetVisible();
}

// Scans to the end without stopping, so the last highlighted tile wins: with tiles 2 and 5
// highlighted the result is 5. It is -1 when none is.
int HDRPresetsDockWidget::lastHighlightedPresetIndex() const
{
    int index = -1;
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i)
        if (m_vPresetGroupBoxes[i]->m_pPreviewLabel->m_bHighlighted)
            index = i;
    return index;
}

// Shared entry check of both slots; it tells the user the reason itself, so callers just return on
// false. A true result also guarantees visible is not 0, which the progress divisions by the
// preset count rely on.
bool HDRPresetsDockWidget::checkPresetRunPossible(int visible)
{
    if (!HasFusedSeries(g_pMainWindow)) {
        showPresetNotice(tr("Kein Ergebnisbild"),
                         tr("Es ist keine berechnete Belichtungsreihe geladen. Bitte zuerst Bilder laden und "
                            "berechnen."));
        return false;
    }
    if (visible == 0) {
        showPresetNotice(tr("Leere Auswahl"), tr("Aktuell sind keine Voreinstellungen ausgewählt"));
        return false;
    }
    return true;
}

// Renders up to c_iBrowserPresetLimit visible presets in preview mode, hands each result to the
// browser as a variant, and applies the preset the user picks there. The variant number e, the
// entry in taken, the tile, the image and the caption all share one index, so each pass of the
// loop must fill its slot even when there is nothing to show.
void HDRPresetsDockWidget::presetBrowserButtonClicked()
{
    HDRMainWindow* const window = g_pMainWindow;
    HDRAlgorithmBrowser* const browser = window ? window->m_pAlgorithmBrowser : nullptr;
    if (!browser)
        return;
    // Holds positions in m_vPresetGroupBoxes, not variant numbers. With tiles 3, 7 and 9 visible,
    // variants 0, 1 and 2 stand for them, and a reference at tile 7 becomes variant 1.
    QVector<int> taken;
    for (int i = 0; i < m_vPresetGroupBoxes.size() && taken.size() < c_iBrowserPresetLimit; ++i)
        if (m_vPresetGroupBoxes[i]->m_bVisible)
            taken.append(i);
    const int k = int(taken.size());
    if (!checkPresetRunPossible(k))
        return;
    if (SafetyPromptsOn() && k > c_iBrowserQuestionLimit &&
        !askPresetQuestion(tr("Viele Bilder zur Berechnung"),
                           tr("Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese "
                              "wirklich berechnen lassen?")))
        return;

    // The user's mode is remembered before anything toggles it; the comparison near the end of the
    // slot uses it to switch back.
    const bool previewMode = g_Options.m_bPreviewMode;
    stopPreviewCalculation();
    if (window->m_pImagePreview)
        window->m_pImagePreview->saveViewState();
    if (!g_Options.m_bPreviewMode)
        HDRImagePreview::TogglePreviewMode(window);
    // Has to be read before the loop, because applyPresetForCapture moves the highlight with each
    // preset.
    const int reference = lastHighlightedPresetIndex();
    // no reference from an earlier run
    browser->setReference(-1);

    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserElapsedTime(0.0f);
    const double start = MP_GetTimestamp();
    // Owns the pixel buffers for the whole time the browser is open: the browser is given raw
    // pointers, so the buffers may be released only after exec has returned.
    std::vector<std::unique_ptr<unsigned char[]>> images(static_cast<size_t>(k));
    QStringList captions;
    // Guarded pointers, since a tile can disappear while another preset is being applied. A plain
    // index into m_vPresetGroupBoxes would then point at a different tile.
    QVector<QPointer<HDRPresetGroupBox>> tiles;
    for (int index : taken)
        tiles.append(m_vPresetGroupBoxes[index]);
    for (int e = 0; e < k; ++e) {
        HDRPresetGroupBox* const tile = tiles[e];
        // An empty caption keeps the list in step with the variant numbers; without it each later
        // name would move to the picture before its own.
        if (!tile) {
            captions.append(QString());
            continue;
        }
        applyPresetForCapture(tile);
        // Counted after the preset is done, so four presets report 0.25, 0.5, 0.75 and 1.0.
        MP_UI_SetBrowserProgress(float(e + 1) / float(k));
        MP_UI_SetBrowserElapsedTime(float(MP_GetElapsedMs(start)));
        int w = 0, h = 0;
        const unsigned short* shown = window->getDisplayedImage(&w, &h);
        if (shown && w > 0 && h > 0) {
            images[size_t(e)] = EightBitCopy(shown, w, h);
            browser->setVariantImage(images[size_t(e)].get(), e, w, h);
        }
        // The tile is looked up again through its guard, because applying the preset may have
        // deleted it since the check at the top of the loop.
        captions.append(tiles[e] ? tiles[e]->m_pPostProcessing->GetCategoryDisplayName() : QString());
        if (taken[e] == reference)
            browser->setReference(e);
    }
    MP_UI_SetBrowserMode(0);
    stopPreviewCalculation();
    std::cout << "Create Images: " << MP_GetElapsedMs(start) << " ms" << std::endl;

    browser->setVariantCount(k);
    browser->setVariantNames(captions);
    browser->exec();
    images.clear();

    const int selected = browser->variantResult();
    if (selected == -2)
        return;
    HDRPresetGroupBox* target = nullptr;
    // A result from 0 to k - 1 names the tile of the same index; if that tile is gone, target
    // stays null and nothing is applied. Any other result that gets here goes back to the preset
    // that was highlighted before the run, if there was one.
    if (selected >= 0 && selected < k)
        target = tiles[selected];
    else if (reference >= 0)
        target = getPresetGroupBox(reference);
    if (target)
        applyPresetForCapture(target);
    // The mode is switched by a toggle, so it is called only when the current mode differs from
    // the remembered one; an unconditional call would flip a mode that is already right.
    if (g_Options.m_bPreviewMode != previewMode)
        HDRImagePreview::TogglePreviewMode(window);
    if (window->m_pImagePreview)
        window->m_pImagePreview->restoreViewState();
    if (isVisible())
        refreshPresetPreviews(true);
}

// Writes the fused image and each visible preset's result as numbered pictures into a folder the
// user picks, then an HTML page that lists them, and opens that page. The order matters: mode and
// highlight are remembered first, the pictures are made next, the old state is put back, and the
// page is written last from the collected file names.
void HDRPresetsDockWidget::galleryButtonClicked()
{
    HDRMainWindow* const window = g_pMainWindow;
    if (!window)
        return;
    // Unlike the preset browser, this run has no upper limit on the number of presets.
    QVector<QPointer<HDRPresetGroupBox>> tiles;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->m_bVisible)
            tiles.append(tile);
    if (!checkPresetRunPossible(int(tiles.size())))
        return;
    if (window->m_pHDRStatistic)
        window->m_pHDRStatistic->count(QStringLiteral("m_iPresetGalleryCreated"), 1);

    const bool previewMode = g_Options.m_bPreviewMode;
    if (window->m_pImagePreview)
        window->m_pImagePreview->saveViewState();
    // The mode is tested again after the question because it can change while the box is open;
    // toggling then would switch preview mode off instead of on.
    if (SafetyPromptsOn() && !g_Options.m_bPreviewMode &&
        askPresetQuestion(tr("Vorschaumodus?"), tr("Soll die Gallerie in der Vorschaugröße erzeugt werden?")) &&
        !g_Options.m_bPreviewMode)
        HDRImagePreview::TogglePreviewMode(window);

    QFileDialog dialog(this, tr("Speicherpfad auswählen"), window->readLastSetting(QStringLiteral("lastDialogPath")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancelled dialog and an accepted one with an empty selection both give an empty string, so
    // one test covers the two.
    const QString chosen =
        dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    // Nothing has been written yet at this point; the preview mode that the question may have
    // switched on is taken back before leaving.
    if (chosen.isEmpty()) {
        if (g_Options.m_bPreviewMode != previewMode)
            HDRImagePreview::TogglePreviewMode(window);
        return;
    }

    const QString product = QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO");
    const QString title = PresetGalleryTitle(product, QDateTime::currentDateTime());
    stopPreviewCalculation();
    MP_UI_SetBrowserMode(2);
    // A request left over from an earlier run would otherwise bring up the cancel question right
    // after the first preset.
    MP_UI_SetCancelRequest(0);
    const int previous = lastHighlightedPresetIndex();
    const int n = int(tiles.size());

    // The category is kept in two forms: the text as it is for the page, and a version turned into
    // a file name for the image folder and the name of the HTML file.
    const QString category = PresetGalleryCategory(getCheckedFilterLabel());
    const QString safeCategory = SafeGalleryFileName(category);
    const QString relative = QStringLiteral("images/") + safeCategory + QStringLiteral("/");
    const QString galleryFolder = chosen + QStringLiteral("/") + SafeGalleryFileName(title) + QStringLiteral("/");
    // The page is saved in galleryFolder, so the relative part given to the page and this full
    // path given to the image writer lead to the same folder. mkpath creates the missing parents
    // of it in one go.
    const QString imageFolder = galleryFolder + relative;
    QDir().mkpath(imageFolder);

    QStringList files;
    // Number 0 belongs to the fused image without a preset; the presets count from 1 because done
    // is raised before their names are built.
    const QString first = PresetGalleryImageName(0, tr("Tarvo Fusion"));
    files.append(first);
    {
        int w = 0, h = 0;
        const unsigned short* fusion = window->getFusionResult(&w, &h);
        if (fusion)
            window->writeImageFile(imageFolder + first, fusion, 100, false, nullptr, w, h, QString(), nullptr);
    }

    MP_UI_SetBrowserElapsedTime(0.0f);
    const double start = MP_GetTimestamp();
    // Collects the milliseconds spent in the cancel question. After 10000 ms with the question
    // open for 4000 of them, the display shows 6000.
    double paused = 0.0;
    int done = 0;
    {
        // Marks the work as running for the length of this block; it ends before the old preset is
        // applied again and the page is written.
        const CWorkScope work("gallery");
        for (const QPointer<HDRPresetGroupBox>& tile : tiles) {
            if (!tile)
                continue;
            // Reported before the preset is rendered, so four presets show 0, 0.25, 0.5 and 0.75.
            // Tiles that have vanished are skipped and do not raise done, which keeps the picture
            // numbers without gaps.
            MP_UI_SetBrowserProgress(float(done) / float(n));
            ++done;
            applyPresetForCapture(tile);
            const QString name =
                PresetGalleryImageName(done, tile ? tile->m_pPostProcessing->GetCategoryDisplayName() : QString());
            files.append(name);
            int w = 0, h = 0;
            const unsigned short* shown = window->getDisplayedImage(&w, &h);
            if (shown)
                window->writeImageFile(imageFolder + name, shown, 100, false, nullptr, w, h, QString(), nullptr);
            // Esc asks to stop (browser mode); the main window refuses its commands.
            ProcessWorkEvents(true);
            MP_UI_SetBrowserElapsedTime(float(MP_GetElapsedMs(start) - paused));
            if (MP_GetCancelRequest()) {
                const double asked = MP_GetTimestamp();
                // The browser mode is off while the question is on screen. It is set again only if
                // the user goes on, together with clearing the request, which would otherwise ask
                // again after the next preset.
                MP_UI_SetBrowserMode(0);
                // Yes leaves the loop but not the slot: the old state is restored and the page is
                // still written with the pictures finished so far.
                if (askPresetQuestion(tr("Berechnung abbrechen?"),
                                      tr("Soll die Berechnung der Galerie wirklich abgebrochen werden?")))
                    break;
                MP_UI_SetCancelRequest(0);
                MP_UI_SetBrowserMode(2);
                paused += MP_GetElapsedMs(asked);
            }
        }
    }
    MP_UI_SetBrowserMode(0);
    // previous is -1 when nothing was highlighted before; the step then depends on
    // getPresetGroupBox giving null for it.
    if (HDRPresetGroupBox* prev = getPresetGroupBox(previous))
        applyPresetForCapture(prev);
    if (g_Options.m_bPreviewMode != previewMode)
        HDRImagePreview::TogglePreviewMode(window);
    if (window->m_pImagePreview)
        window->m_pImagePreview->restoreViewState();
    refreshPresetPreviews(true);

    SPresetGalleryPage page;
    page.pageName = QStringLiteral("%1 %2").arg(product, QCoreApplication::translate("Program", "TARVO VERSION_PRO"));
    page.galleryText = tr("Gallery");
    page.category = category;
    page.cameraText = tr("Kamera");
    page.isoText = tr("ISO");
    // The series is fetched anew instead of being kept from the start, as events were processed
    // during the run. Without a series or a master, model and ISO keep their defaults in page.
    if (const CExposureSeries* series = window->m_pExposureSeries)
        if (const CExposure* master = series->m_pMaster) {
            page.model = master->GetModel();
            page.iso = master->m_iISO;
        }
    page.createdWithText = tr("created with");
    page.homepage = window->m_strHomepageURL;
    page.version = QStringLiteral("V6.13.04017");
    page.date = QDate::currentDate().toString(Qt::TextDate);
    page.relativeFolder = relative;
    page.files = files;
    const QString pagePath = galleryFolder + safeCategory + QStringLiteral(".html");
    // If the page cannot be written, the pictures already saved stay in the folder, and the user
    // is told the path instead of having the page opened.
    const bool written = Helper::SaveFileSafely(pagePath, PresetGalleryPageText(page).toUtf8());
    if (!written) {
        showPresetNotice(tr("Galerie"), tr("Die Seite der Galerie konnte nicht geschrieben werden:") +
                                            QStringLiteral("\n") + QDir::toNativeSeparators(pagePath));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(pagePath));
}
