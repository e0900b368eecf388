// The LUT panel's Hald images (writing the adjusted LUT, reading one into
// the base table) and the 64-point LUT that maps the fusion result onto the
// processed image, after which the rest of the look is reset.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/editing/mp_lut_build.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/hdr_question_sheet.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <FreeImage.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

namespace {

// Step number shared by the planning call, the direct updates and the progress callback of the
// difference LUT; all of them must use the same one to move the same step.
constexpr int kLUTDiffProgressStep = 47;

// Returns an empty string when there is no options window; the save slot then starts in the last
// used dialog folder.
QString HaldResultsFolder()
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    return options ? options->getResultVideosPath() : QString();
}

void HaldMessage(QWidget* parent, const QString& title, const QString& text)
{
    HDRMessageBox box(parent, QMessageBox::Information, title, text, QString(),
                      HDRPostProcessingDockWidget::tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

// Callback for MP_LUTDiffAccumulate. The user pointer is unused, so the caller passes nullptr.
void LUTDiffProgress(float fraction, void*)
{
    SetProgressOfStep(kLUTDiffProgressStep, fraction);
}

// The 64^3 entries a 256-point Hald image is sampled to, read straight from
// the bitmap's rows into a 512 x 512 Hald image of 64 points (the same entry
// order); false for a type without a direct path (16-bit RGB(A) or 24/32-bit).
bool HaldSampleBitmap256(FIBITMAP* bitmap, unsigned short* out)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    const bool wide = type == FIT_RGB16 || type == FIT_RGBA16;
    const bool narrow = type == FIT_BITMAP && (bpp == 24 || bpp == 32);
    // Nothing has been written to out at this point, so the caller can drop the buffer and take
    // the full conversion instead.
    if (!wide && !narrow)
        return false;
    const unsigned height = FreeImage_GetHeight(bitmap);
    // Integer division spreads 64 levels over the 256 grid points and hits both ends exactly: k =
    // 0 gives 0, k = 1 gives 4, k = 32 gives 129 and k = 63 gives 255.
    int level[64];
    for (int k = 0; k < 64; ++k)
        level[k] = k * 255 / 63;
    size_t e = 0;
    // Red runs fastest and blue slowest, so e equals r + 64 * g + 4096 * b. It ends at 262144,
    // which is exactly the 512 x 512 pixels of out.
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r, ++e) {
                // Position in the 4096 x 4096 image, which holds 256^3 pixels with red fastest.
                // For r = 63, g = 1, b = 0 it is 255 + 256 * 4 = 1279, so x = 1279 and y = 0; for
                // r = g = 0, b = 1 it is 262144, so x = 0 and y = 64.
                const size_t pixel = size_t(level[r]) + 256 * size_t(level[g]) + 65536 * size_t(level[b]);
                const unsigned x = unsigned(pixel % 4096), y = unsigned(pixel / 4096);
                const BYTE* line = FreeImage_GetScanLine(bitmap, int(height - 1 - y));
                unsigned short* o = out + 3 * e;
                if (wide) {
                    const auto* px = reinterpret_cast<const unsigned short*>(line) + size_t(x) * (type == FIT_RGBA16 ? 4 : 3);
                    o[0] = px[0];
                    o[1] = px[1];
                    o[2] = px[2];
                } else {
                    const BYTE* px = line + size_t(x) * (bpp / 8);
                    // A byte of 255 becomes 65280, not 65535. The caller's eightBit flag tells
                    // MP_HaldToLUT that the values have this form.
                    o[0] = (unsigned short)(px[FI_RGBA_RED] << 8);
                    o[1] = (unsigned short)(px[FI_RGBA_GREEN] << 8);
                    o[2] = (unsigned short)(px[FI_RGBA_BLUE] << 8);
                }
            }
    return true;
}

// The trailing () zero-fills the array, which the sums and counts rely on as their starting point.
// A failed allocation gives a null pointer instead of an exception, so callers must test it.
template <class T>
std::unique_ptr<T[]> LUTDiffAlloc(size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

} // namespace

// ---- Hald images ----

void HDRPostProcessingDockWidget::lutSaveHaldButtonClicked()
{
    lutReportUsage("1107_LUTSaveToHald");
    if (m_iLUTSize <= 0)
        return;
    QMessageBox question;
    QPushButton* b25 = question.addButton(tr("25 Stuetzpunkte"), QMessageBox::ActionRole);
    QPushButton* b64 = question.addButton(tr("64 Stuetzpunkte"), QMessageBox::ActionRole);
    QPushButton* b256 = question.addButton(tr("256 Stuetzpunkte"), QMessageBox::ActionRole);
    QPushButton* cancel = question.addButton(tr("Abbrechen"), QMessageBox::RejectRole);
    if (g_pMainWindow) {
        g_pMainWindow->setGreenButtonStyle(b64);
        g_pMainWindow->setRedButtonStyle(cancel);
        question.setStyleSheet(g_pMainWindow->resolveStyleSheet(QuestionBoxSheet(150), 0x7fffffff));
    }
    question.setIcon(QMessageBox::Question);
    question.setText(tr("Hald-Bild Groesse"));
    question.setInformativeText(tr("In welcher Groesse soll das Hald-Bild gespeichert werden?"));
    question.exec();
    const QAbstractButton* clicked = question.clickedButton();
    // Closing the box with Escape counts as this button too, since it is the single one with the
    // reject role.
    if (clicked == cancel)
        return;
    const int n = clicked == b25 ? 25 : (clicked == b256 ? 256 : 64);
    // A Hald image stores n^3 entries in a square: 25^3 = 15625 = 125 x 125, 64^3 gives a side of
    // 512 and 256^3 a side of 4096. The largest needs about 100 MB here, so a failed allocation is
    // tested.
    const int side = MP_HaldSide(n);
    const size_t pixels = size_t(side) * size_t(side);
    std::unique_ptr<unsigned short[]> image(new (std::nothrow) unsigned short[pixels * 3]);
    if (!image)
        return;

    const QString results = HaldResultsFolder();
    const QString folder =
        results.isEmpty() ? (g_pMainWindow ? g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath"))
                                           : QString())
                          : results;
    const QString tif = tr("TIF 8-Bit (*.tif)");
    const QString png = tr("PNG 16-Bit (*.png)");
    QFileDialog dialog(this, tr("LUT als Hald-Bild speichern"),
                       folder + QStringLiteral("/") + m_sLUTTitle + QStringLiteral("_Hald-") + QString::number(n),
                       tif + QStringLiteral(";;") + png);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectNameFilter(tif);
    QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (path.isEmpty())
        return;
    // The filter gives a name without a known extension its format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any other ending is kept as part of the name and the format is appended, so "look.jpg" with
    // the TIF filter becomes "look.jpg.tif". This also covers titles that contain a dot.
    if (suffix != QLatin1String("tif") && suffix != QLatin1String("png"))
        path += dialog.selectedNameFilter() == png ? QStringLiteral(".png") : QStringLiteral(".tif");
    if (results.isEmpty() && g_pMainWindow)
        g_pMainWindow->writeLastSetting(path, QStringLiteral("lastDialogPath"), true);

    // The order matters: the identity image is filled first, m_fLUTCalc is brought up to date with
    // the panel values, and then that table is applied to the image in place. Skipping the middle
    // step could save the result of earlier settings.
    MP_HaldIdentity(n, image.get());
    lutCalcAdjusted();
    MP_calcLUTtoImage(side, side, m_iLUTSize, m_fLUTCalc, getLUTLayerMethod(), image.get());
    if (g_pMainWindow)
        g_pMainWindow->writeImageFile(path, image.get(), 100, false, nullptr, side, side, QString(), nullptr);
}

void HDRPostProcessingDockWidget::lutLoadFromHaldImageButtonClicked()
{
    lutReportUsage("1108_LUTfromHaldImage");
    if (!g_pMainWindow)
        return;
    const QString path = g_pMainWindow->askImageFileName();
    if (path.isEmpty())
        return;
    // The bitmap belongs to this method from here on, so each later return has to unload it first.
    FIBITMAP* bitmap = g_pMainWindow->LoadImageToFiBitmap(path, nullptr);
    if (!bitmap)
        return;
    const int w = int(FreeImage_GetWidth(bitmap));
    const int h = int(FreeImage_GetHeight(bitmap));
    // These are the sides of 25, 64 and 256 points. The check runs before clearLUT, so a wrong
    // image leaves the current LUT as it is.
    if ((w != 125 && w != 512 && w != 4096) || h != w) {
        FreeImage_Unload(bitmap);
        HaldMessage(this, tr("Hald Bild zu LUT kovertieren"), tr("Es wurde kein gueltiges Hald Bild gefunden."));
        return;
    }
    // 8-bit files arrive shifted up by 8 bits; they are widened to full scale.
    const bool eightBit = FreeImage_GetImageType(bitmap) == FIT_BITMAP;
    // A 256-point image keeps only 64^3 samples: read without a full copy.
    std::unique_ptr<unsigned short[]> sampled;
    // The samples take 512 * 512 * 3 values, about 1.5 MB, against about 100 MB for all pixels of
    // a 4096 x 4096 image. If the allocation fails or the type has no direct path, sampled is null
    // and the full conversion below takes over.
    if (w == 4096) {
        sampled.reset(new (std::nothrow) unsigned short[size_t(512) * 512 * 3]);
        if (sampled && !HaldSampleBitmap256(bitmap, sampled.get()))
            sampled.reset();
    }
    std::unique_ptr<unsigned short[]> pixels;
    if (!sampled) {
        pixels.reset(new (std::nothrow) unsigned short[size_t(w) * size_t(h) * 3]);
        if (!pixels || !ConvertFIBitmapToRGB48(bitmap, pixels.get(), false)) {
            FreeImage_Unload(bitmap);
            return;
        }
    }
    FreeImage_Unload(bitmap);
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    clearLUT();
    // A sampled image is passed with a side of 512, so a 256-point file is read as a 64-point Hald
    // image. The title below still goes by the width of the file.
    m_iLUTSize = sampled ? MP_HaldToLUT(sampled.get(), 512, eightBit, m_fLUT)
                         : MP_HaldToLUT(pixels.get(), w, eightBit, m_fLUT);
    m_sLUTTitle = w == 125 ? tr("LUT from Hald-25") : (w == 512 ? tr("LUT from Hald-64") : tr("LUT from Hald-256"));
    m_sLUTImagePath.clear();
    // Index 0 is below the first file entry that lutComboBoxChanged accepts, so this selection
    // cannot load a file over the new table.
    if (m_pLUTComboBox)
        m_pLUTComboBox->setCurrentIndex(0);
    lutRefreshSequence(false);
}

// ---- LUT from the image difference ----

void HDRPostProcessingDockWidget::lutCreateFromImageDifferenceButtonClicked()
{
    if (s_bLUTDifferenceIntro) {
        s_bLUTDifferenceIntro = false;
        QMessageBox intro;
        QPushButton* next = intro.addButton(tr("Weiter"), QMessageBox::AcceptRole);
        if (g_pMainWindow) {
            g_pMainWindow->setGreenButtonStyle(next);
            intro.setStyleSheet(g_pMainWindow->resolveStyleSheet(QuestionBoxSheet(180), 0x7fffffff));
        }
        intro.setIcon(QMessageBox::Information);
        intro.setText(tr("LUT from Image Difference Infobox Überschrift"));
        intro.setInformativeText(tr("LUT from Image Difference Infobox Inhalt"));
        intro.exec();
    }
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    // Remembered so that finish can bring the same mode back; preview mode is off while the two
    // images are fetched and compared.
    const bool preview = g_Options.m_bPreviewMode;
    if (preview && g_pMainWindow)
        g_pMainWindow->togglePreviewModeButton();

    // Each return below must go through finish. It toggles preview mode only if the current state
    // differs from the remembered one, and restarts the preset previews that were stopped above.
    auto finish = [preview] {
        if (g_Options.m_bPreviewMode != preview && g_pMainWindow)
            g_pMainWindow->togglePreviewModeButton();
        if (g_pPresetsDock)
            g_pPresetsDock->refreshPresetPreviews(true);
    };

    int pw = 0, ph = 0, w = 0, h = 0;
    const unsigned short* P = g_pMainWindow ? g_pMainWindow->getDisplayedImage(&pw, &ph) : nullptr;
    const unsigned short* F = g_pMainWindow ? g_pMainWindow->getFusionResult(&w, &h) : nullptr;
    if (!P || !F || w <= 0 || h <= 0) {
        finish();
        return;
    }
    const QString failTitle = tr("LUT Fotostil erzeugen");
    // The cell comes from F, the colour from P: both must cover the same pixels.
    if (pw != w || ph != h) {
        HaldMessage(this, failTitle,
                    tr("Fusionsergebnis und angezeigtes Bild sind verschieden gross; es wurde kein LUT erstellt."));
        finish();
        return;
    }
    // The casts come before the multiplication because w * h * 3 can exceed an int: 30000 x 25000
    // pixels already give 2.25 billion values.
    const size_t values = size_t(w) * size_t(h) * 3;
    auto sums = LUTDiffAlloc<uint64_t>(size_t(3) * MP_LUT_DIFF_CELLS);
    auto counts = LUTDiffAlloc<uint64_t>(MP_LUT_DIFF_CELLS);
    auto table = LUTDiffAlloc<float>(size_t(3) * MP_LUT_DIFF_CELLS);
    std::unique_ptr<unsigned short[]> copyP(new (std::nothrow) unsigned short[values]);
    std::unique_ptr<unsigned short[]> copyF(new (std::nothrow) unsigned short[values]);
    // All five allocations are tested together; the smart pointers release whichever succeeded.
    bool built = sums && counts && table && copyP && copyF;
    if (built) {
        HDRProgressThread progress(1, 0);
        PlanProgressStep(kLUTDiffProgressStep, false);
        SetProgressTitle(tr("LUT Fotostil erzeugen"));
        SetProgressOfStep(kLUTDiffProgressStep, 0.0f);
        SetProgressOfStep(kLUTDiffProgressStep, 0.05f);
        // The accumulation reads these copies, and the main window's own buffers are not used
        // after this point.
        std::memcpy(copyP.get(), P, values * sizeof(unsigned short));
        std::memcpy(copyF.get(), F, values * sizeof(unsigned short));
        const int ystep = MP_LUTDiffYStep(int64_t(w) * h);
        const double stamp = MP_GetTimestamp();
        // The fusion result goes in before the displayed image. Swapping them would build the
        // mapping in the opposite direction.
        built = MP_LUTDiffAccumulate(w, h, copyF.get(), copyP.get(), ystep, sums.get(), counts.get(), LUTDiffProgress,
                                     nullptr);
        std::cout << "Multiple Exposures: " << MP_GetElapsedMs(stamp) << " ms - Ystep: " << ystep << std::endl;
        built = built && MP_LUTDiffFinish(sums.get(), counts.get(), table.get());
        SetProgressOfStep(kLUTDiffProgressStep, 0.98f);
    }
    // These buffers are released before a message box or the recalculation starts: at 24
    // megapixels the two image copies take 144 MB each.
    copyP.reset();
    copyF.reset();
    sums.reset();
    counts.reset();
    if (!built) {
        HaldMessage(this, failTitle, tr("Für den LUT aus der Bilddifferenz reicht der Speicher nicht; nichts wurde "
                                        "geändert."));
        finish();
        return;
    }
    // The dock's LUT changes only from here on, after the table was completed, so the failure
    // return above leaves the old one in place.
    clearLUT();
    m_iLUTSize = MP_LUT_DIFF_POINTS;
    m_sLUTTitle = tr("Dateiname LUT from Difference");
    m_sLUTImagePath.clear();
    std::memcpy(m_fLUT, table.get(), size_t(3) * MP_LUT_DIFF_CELLS * sizeof(float));
    table.reset();
    SetProgressOfStep(kLUTDiffProgressStep, 1.0f);
    updateLUTArea();
    // The new table already contains the look of the displayed image, so the tools are reset
    // before the run is requested; otherwise their effect would be applied a second time.
    resetFinishingTools(false);
    if (g_pMainWindow)
        g_pMainWindow->recalculateSeries(false, false);
    requestPostProcessingRun();
    finish();
}
