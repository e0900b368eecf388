// The LUT panel's operations: reset, a new empty LUT, ".cube" files in and
// out, the LUT style list, LUTs from an image file, from the image on screen
// and from the neighbouring files, the group resets and the value slots, all
// ending in the panel's refresh sequence.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/editing/mp_lut_build.h"
#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_filedialog.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/lut_calc_hook.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

using LUTOpsDock = HDRPostProcessingDockWidget;

// Widest preview of a LUT's source image (a panorama gives a long strip).
constexpr int kLUTPreviewMaxWidth = 8192;
// Side of the square buffer an image is loaded into for the statistics; the preview is made from
// the same pixels. At 1000 x 1000 x 3 values of 16 bits it takes 6 MB.
constexpr int kLUTStatsSide = 1000;

// With a main window its options window is the one used, even if that is null; the global pointer
// serves only when there is no main window.
const HDROptionsWindow* LUTOptions()
{
    return g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
}

QString LUTPresetsFolder()
{
    const HDROptionsWindow* options = LUTOptions();
    return options ? options->getPresetsPath() : QString();
}

QString LUTLastDialogFolder()
{
    return g_pMainWindow ? g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath")) : QString();
}

// Without an options window or its check box the answer is false, and a new LUT then replaces the
// current one without a question.
bool LUTSafetyQuestions()
{
    const HDROptionsWindow* options = LUTOptions();
    return options && options->m_pAutoSafeBoxCheckBox && options->m_pAutoSafeBoxCheckBox->isChecked();
}

// The title of a LUT made from the image at path: its file name without the
// last extension; empty when nothing is left.
QString LUTTitleFromPath(const QString& path)
{
    // Only '/' is recognised as a separator, so callers convert backslashes first.
    // "C:/a/sunset.v2.jpg" gives "sunset.v2", a path without a slash is taken whole, and ".jpg"
    // gives an empty title.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

int LUTPreviewTargetHeight()
{
    if (GUI::IsLargeScreen())
        return 245;
    return GUI::IsMediumScreen() ? 195 : 160;
}

} // namespace

// ---- shared steps ----

void HDRPostProcessingDockWidget::lutReportUsage(const char* code)
{
    if (g_pMainWindow)
        g_pMainWindow->onUsageEvent(QLatin1String(code));
}

// Common ending of the LUT operations: the panel is updated, a post-processing run is requested
// and the previews are restarted. Callers pass false when they already stopped the previews before
// changing the table.
void HDRPostProcessingDockWidget::lutRefreshSequence(bool stopPreviews)
{
    if (stopPreviews && g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    updateLUTArea();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// Common path of the value slots. The base table stays as it is; just the values applied to it
// have changed, so previews can be stopped here instead of in each slot.
void HDRPostProcessingDockWidget::lutValueChanged()
{
    ++m_iLUTValueChanges;
    lutRefreshSequence(true);
}

// Computes m_fLUTCalc from the table m_fLUT and the current panel values. With an invalid size it
// returns early and m_fLUTCalc keeps its former content.
void HDRPostProcessingDockWidget::lutCalcAdjusted()
{
    if (!MP_LUTSizeValid(m_iLUTSize))
        return;
// Each list entry expands to a comma and a getter call, which is why no comma is written before
// the two lists. The list order is the argument order of LUTCalc, so moving an entry changes which
// parameter its value reaches.
#define TARVO_LUT_OPS_VALUE(name) , getLUT##name()
    PostProcessingServices::LUTCalc()(m_iLUTSize, m_fLUT, m_fLUTCalc TARVO_LUT_SLIDERS_A(TARVO_LUT_OPS_VALUE),
                                      getLUTColortoneColorspace() TARVO_LUT_SLIDERS_B(TARVO_LUT_OPS_VALUE));
#undef TARVO_LUT_OPS_VALUE
}

// ---- reset, new, files ----

void HDRPostProcessingDockWidget::lutResetButtonClicked()
{
    lutReportUsage("1104_LUTReset");
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    clearLUT();
    GUI::SetCurrentIndex(m_pLUTComboBox, 0, true);
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// The chain applies the LUT or not: recompute, the panel stays as it is.
void HDRPostProcessingDockWidget::lutActiveButtonClicked()
{
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

void HDRPostProcessingDockWidget::lutCreateNewButtonClicked()
{
    // The question appears only if there is a LUT to lose and the option asks for it.
    if (m_iLUTSize > 0 && LUTSafetyQuestions()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("LUT neu erstellen"),
                          tr("Wollen Sie einen neuen leeren LUT Fotostil erstellen und Ihre aktuellen Einstellungen "
                             "verwerfen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        // Any ending other than Yes keeps the current LUT, and the usage event below is not
        // reported.
        if (!box.isYesClicked())
            return;
    }
    lutReportUsage("1103_LUTfromEmpty");
    // The previews apply the table: they stop before it changes.
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    clearLUT();
    // The size must equal the one given to MP_CreateIdentityLUT, because later steps read m_fLUT
    // by m_iLUTSize. An identity table maps each colour to itself, so the new LUT starts neutral.
    m_iLUTSize = 32;
    m_sLUTTitle = tr("LUT Name create new");
    MP_CreateIdentityLUT(32, m_fLUT);
    lutRefreshSequence(false);
}

void HDRPostProcessingDockWidget::lutLoadFromFileButtonClicked()
{
    lutReportUsage("1102_LUTfromFile");
    const QString presets = LUTPresetsFolder();
    // The start folder is the presets folder, then the last dialog folder, then the user folder,
    // whichever is first not empty.
    QString folder = presets.isEmpty() ? LUTLastDialogFolder() : presets;
    if (folder.isEmpty())
        folder = userFolder();
    const QString path = GUI::AskExistingFile(this, tr("LUT-Datei einladen"), folder, tr("LUT-Datei") + QStringLiteral(" (*.cube)"));
    if (path.isEmpty())
        return;
    // The chosen path is remembered only when no presets folder is set, since otherwise the dialog
    // opens there anyway.
    if (presets.isEmpty() && g_pMainWindow)
        g_pMainWindow->writeLastSetting(path, QStringLiteral("lastDialogPath"), true);
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    // The old LUT is cleared before the file is read, so a failed load does not keep it. The list
    // goes back to entry 0 only after a successful load.
    clearLUT();
    if (LoadLUTFromFile(path, m_fLUT, true))
        m_pLUTComboBox->setCurrentIndex(0);
    lutRefreshSequence(false);
}

void HDRPostProcessingDockWidget::lutComboBoxChanged(int index)
{
    // Files start at index 2. The code that makes a LUT in another way selects entry 0, and this
    // return stops that selection from clearing the table just built.
    if (index < 2 || !m_pLUTComboBox)
        return;
    const QString file = getLUTDatabaseFilePath(index);
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    clearLUT();
    LoadLUTFromFile(file, m_fLUT, false);
    lutRefreshSequence(false);
}

void HDRPostProcessingDockWidget::lutSaveButtonClicked()
{
    lutReportUsage("1105_LUTSaveToFile");
    const QString folder = LUTLastDialogFolder();
    const QString name = m_sLUTTitle.isEmpty() ? tr("My LUT style") : m_sLUTTitle;
    const QString filter = QStringLiteral(".cube (*.cube)");
    QFileDialog dialog(this, tr("LUT speichern"), folder + QStringLiteral("/") + name, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectNameFilter(filter);
    const QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (path.isEmpty())
        return;
    // The file receives m_fLUTCalc, the table with the panel values applied, so it has to be
    // recomputed right before writing.
    lutCalcAdjusted();
    if (!SaveLUTToFile(path, m_fLUTCalc))
        lutDatabaseNotice(tr("LUT speichern fehlgeschlagen"),
                          tr("Der LUT Stil konnte nicht gespeichert werden:") + QStringLiteral("<br/>") +
                              QDir::toNativeSeparators(path));
}

// ---- LUTs from images ----

void HDRPostProcessingDockWidget::lutLoadFromImageButtonClicked()
{
    lutReportUsage("1101_LUTfromImage");
    // The empty path makes createLUTFromImage ask for a file.
    createLUTFromImage(QString(), true);
}

void HDRPostProcessingDockWidget::lutLoadFromActualImageButtonClicked()
{
    lutReportUsage("1106_LUTfromActualImage");
    if (!g_pMainWindow)
        return;
    int w = 0, h = 0;
    const unsigned short* pixels = g_pMainWindow->getDisplayedImage(&w, &h);
    if (!pixels || w <= 0 || h <= 0)
        return;
    // The name is appended directly, so userFolder() has to end with a separator.
    const QString temp = userFolder() + QStringLiteral("tempResultImage.jpg");
    // A file left from an earlier run must not become the LUT.
    if (QFileInfo::exists(temp) && !QFile::remove(temp)) {
        std::fprintf(stderr, "lutLoadFromActualImageButtonClicked: %s cannot be replaced\n",
                     qPrintable(QDir::toNativeSeparators(temp)));
        return;
    }
    // The picture on screen goes through a file so that createLUTFromImage can treat it like any
    // other image; the LUT's title becomes "tempResultImage". A failed write ends here, before the
    // current LUT is cleared.
    if (!g_pMainWindow->writeImageFile(temp, pixels, 100, false, nullptr, w, h, QString(), nullptr))
        return;
    createLUTFromImage(temp, true);
}

void HDRPostProcessingDockWidget::lutPrevImageButtonClicked()
{
    lutLoadIndexAddImage(-1);
}

void HDRPostProcessingDockWidget::lutNextImageButtonClicked()
{
    lutLoadIndexAddImage(1);
}

void HDRPostProcessingDockWidget::createLUTFromImage(QString path, bool reset)
{
    // Size and type choices are taken before clearLUT runs, so nothing it changes can affect them.
    const int n = getLUTSizeSetting();
    const bool t1 = m_pLUTType1Button && m_pLUTType1Button->isChecked();
    const bool t2 = m_pLUTType2Button && m_pLUTType2Button->isChecked();
    const bool t3 = m_pLUTType3Button && m_pLUTType3Button->isChecked();
    // If either allocation fails, the block that builds the LUT is skipped, but the refresh at the
    // end still runs.
    std::unique_ptr<MP_SLUTImageStats> stats(new (std::nothrow) MP_SLUTImageStats);
    std::unique_ptr<unsigned short[]> buffer(new (std::nothrow)
                                                 unsigned short[size_t(kLUTStatsSide) * kLUTStatsSide * 3]);
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    // This comes before the file question below, so with reset set a cancelled dialog ends with
    // the LUT cleared.
    if (reset)
        clearLUT();
    if (m_pLUTComboBox)
        m_pLUTComboBox->setCurrentIndex(0);

    if (stats && buffer && g_pMainWindow) {
        if (path.isEmpty())
            path = g_pMainWindow->askImageFileName();
        // The image is fitted into the 1000 x 1000 square whatever its shape; w0 and h0 bring back
        // the sizes from which the preview gets its proportions. A return value of 0 means
        // success.
        int w0 = 0, h0 = 0;
        if (!path.isEmpty() &&
            g_pMainWindow->loadImageIntoBuffer(path, kLUTStatsSide, kLUTStatsSide, buffer.get(), &w0, &h0, true) ==
                0 &&
            MP_LUTImageStats(buffer.get(), int64_t(kLUTStatsSide) * kLUTStatsSide, stats.get())) {
            // LUTTitleFromPath looks for '/' only: without this step "D:\pics\a.jpg" would give
            // the title "D:\pics\a" instead of "a".
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            QString title = LUTTitleFromPath(path);
            if (title.isEmpty())
                title = tr("My LUT Savename");
            // Size, title, path and table are set together, and only after both loading and
            // statistics succeeded.
            m_iLUTSize = n;
            m_sLUTTitle = title;
            m_sLUTImagePath = path;
            MP_LUTFromImageStats(stats.get(), n, t1, t2, t3, m_fLUT);

            // From here on only the preview is concerned. If an allocation or the resampling
            // fails, the label is left alone and the new LUT stays valid.
            int pw = 1, ph = 1;
            MP_LUTPreviewSize(w0, h0, LUTPreviewTargetHeight(), kLUTPreviewMaxWidth, &pw, &ph);
            const size_t pixels = size_t(pw) * size_t(ph);
            std::unique_ptr<unsigned short[]> small(new (std::nothrow) unsigned short[pixels * 3]);
            QImage argb;
            if (small)
                argb = QImage(pw, ph, QImage::Format_ARGB32);
            // The whole square is resampled to pw x ph, which undoes the distortion from loading.
            if (small && !argb.isNull() &&
                MP_ResampleRegion(float(pw), float(ph), float(pw), float(kLUTStatsSide), float(kLUTStatsSide), 0.0f,
                                  0.0f, float(kLUTStatsSide), float(kLUTStatsSide), buffer.get(), small.get()) == 0) {
                // The pixels are written as one continuous array. That fits because ARGB32 uses 4
                // bytes per pixel and its rows therefore need no padding.
                MP_MT_ConvertRGB48ToARGB32(pw, ph, small.get(), reinterpret_cast<unsigned int*>(argb.bits()));
                m_pLUTImageLabel->setToolTip(QStringLiteral("<H4><p>") + path + QStringLiteral("</p></H4><p></p>"));
                m_pLUTImageLabel->setPixmap(QPixmap::fromImage(argb));
                m_pLUTImageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
                m_pLUTImageLabel->adjustSize();
            }
        }
    }
    stats.reset();
    buffer.reset();
    // This part also runs after a cancelled or failed load, because the previews were stopped and
    // the LUT may have been cleared above.
    updateLUTArea();
    requestPostProcessingRun();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// ---- groups and values ----

void HDRPostProcessingDockWidget::lutResetParameterButtonClicked()
{
    // These sliders are named one by one, while the other groups are picked from the slider lists
    // by prefix; a new slider of this group has to be added here by hand.
    for (HDRSlider* s : {m_pLUTIntensitySlider, m_pLUTBrightnessSlider, m_pLUTContrastSlider, m_pLUTSaturationSlider,
                         m_pLUTCompressionSlider, m_pLUTWhitepointSlider, m_pLUTBlackpointSlider})
        s->resetToDefault();
    lutRefreshSequence(true);
}

void HDRPostProcessingDockWidget::lutResetBalanceButtonClicked()
{
// The macro visits each entry of list A and resets those whose name starts with "Balance". A new
// balance slider in that list is therefore included without a change here, but every entry needs a
// member called m_pLUT, its name and Slider.
#define TARVO_LUT_OPS_RESET(name)                                                                              \
    if (QByteArrayView(#name).startsWith("Balance"))                                                          \
        m_pLUT##name##Slider->resetToDefault();
    TARVO_LUT_SLIDERS_A(TARVO_LUT_OPS_RESET)
#undef TARVO_LUT_OPS_RESET
    lutRefreshSequence(true);
}

void HDRPostProcessingDockWidget::lutResetColortoneButtonClicked()
{
    // The colour space is not in the slider lists, so it is put back to entry 0 separately, before
    // the refresh that uses it.
    GUI::SetCurrentIndex(m_pLUTColortoneColorspaceComboBox, 0, true);
#define TARVO_LUT_OPS_RESET(name)                                                                              \
    if (QByteArrayView(#name).startsWith("Colortone"))                                                        \
        m_pLUT##name##Slider->resetToDefault();
    TARVO_LUT_SLIDERS_B(TARVO_LUT_OPS_RESET)
#undef TARVO_LUT_OPS_RESET
    lutRefreshSequence(true);
}

void HDRPostProcessingDockWidget::lutResetProtectButtonClicked()
{
// The prefix must fit the names in list B: an entry that belongs to this group but does not start
// with "Protect" would keep its value.
#define TARVO_LUT_OPS_RESET(name)                                                                              \
    if (QByteArrayView(#name).startsWith("Protect"))                                                          \
        m_pLUT##name##Slider->resetToDefault();
    TARVO_LUT_SLIDERS_B(TARVO_LUT_OPS_RESET)
#undef TARVO_LUT_OPS_RESET
    lutRefreshSequence(true);
}

// The index is ignored. The value slots pass nothing on, because the table calculation reads the
// current values through the dock's getters.
void HDRPostProcessingDockWidget::lutLayerComboBoxChanged(int)
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutIntensitySliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutBrightnessSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutContrastSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutSaturationSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutCompressionSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutWhitepointSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutBlackpointSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutBalanceSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutColortoneColorspaceComboBoxChanged(int)
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutColortoneSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutProtectLightsSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutProtectShadowsSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutProtectSaturationSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutProtectSkinSliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutProtectSkySliderChanged()
{
    lutValueChanged();
}
void HDRPostProcessingDockWidget::lutProtectOrganicSliderChanged()
{
    lutValueChanged();
}

// The group buttons change only what the panel shows. They call updateLUTArea alone and request
// neither a run nor new previews, since no LUT value has changed.
void HDRPostProcessingDockWidget::lutParameterButtonClicked()
{
    updateLUTArea();
}
void HDRPostProcessingDockWidget::lutBalanceButtonClicked()
{
    updateLUTArea();
}
void HDRPostProcessingDockWidget::lutColortoneButtonClicked()
{
    updateLUTArea();
}
void HDRPostProcessingDockWidget::lutColortoneShowButtonClicked()
{
    updateLUTArea();
}
void HDRPostProcessingDockWidget::lutProtectButtonClicked()
{
    updateLUTArea();
}
