// Exposure-series analysis (too dark, too bright, less sharp than the
// neighbours) and the significance check that removes images adding nothing
// to the fusion.

#include "gui/shell/hdr_mainwindow_analysis.h"
#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_mask_services.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Measures the images of an exposure series and switches off or removes those that add little. The
// analysis finds the most detailed part of the master image, measures every real image in that
// same rectangle, then classifies, reports and, on request, deactivates. The significance check
// compares a mean weight or a content measure with a threshold that falls as more images are
// active, and removes images from memory after a question. Both work on the window's series and
// end in recomputeAfterSeriesTool when something may have changed. The free functions hold the
// rules; the window methods supply the buffers, dialogs and progress.
const char* const c_DashLine = "------------------------------------ \r\n";

// These texts belong to the CExposureSeries translation context, not to the window's own, so the
// markers at the calls must name that context too.
QString SeriesText(const char* key)
{
    return QCoreApplication::translate("CExposureSeries", key);
}

// Message-box template of the series tools.
QString SeriesBoxSheet(int minWidth, int minHeight)
{
    // The two numbers fill the minimum button size. The STYLE_ tokens stay in the text, so the
    // result must pass through resolveStyleSheet before it is used.
    return QStringLiteral(
               "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; }"
               " QPushButton { min-width: %1px; min-height: %2px;"
               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+3, stop:1 "
               "#STYLE_BACKGROUND+2);"
               " border: 1px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BORDERCOLOR+1, stop:1 "
               "#STYLE_BORDERCOLOR+3);"
               " border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }"
               " QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
               "#STYLE_MAINCOLOR-2, stop:1 #STYLE_MAINCOLOR-2);"
               " border: 1px solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1; }")
        .arg(minWidth)
        .arg(minHeight);
}

// Either dimension alone is enough, so a tall, narrow screen also gets the larger buttons.
bool LargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

// Luminance and detail passes of one image into the scratch buffers.
void RunPasses(const unsigned short* rgb, unsigned short* grey, unsigned short* detail, int w, int h)
{
    // The order is fixed: the luminance pass writes the grey buffer that the detail pass reads.
    // Both buffers need w x h values and are overwritten for each image, so results must be used
    // before the next call.
    MP_Params params{};
    params.loopstep = 1;
    MP_GetLuminanceWeights(&params.lumr, &params.lumg, &params.lumb);
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 2.0f;
    MP_MT_CalcGrey16Luminance(rgb, nullptr, grey, w, h, &params);
    MP_MT_CalcGrey16DetailMap(0.25f, 0.0f, 1.0f, 1, MP_MT_GetBandCount(), w, h, grey, detail, &params);
}

// Takes a pixel index, not an array offset, into interleaved RGB data. The sum reaches 196605 and
// therefore needs int rather than 16 bits.
inline int Sum3(const quint16* rgb, size_t pixel)
{
    return int(rgb[pixel * 3]) + int(rgb[pixel * 3 + 1]) + int(rgb[pixel * 3 + 2]);
}

} // namespace

// ---- measuring, classifying, reporting ------------------------------------------------

namespace SeriesAnalysis {

// Splits the image into 8 x 8 tiles, widens each by half a tile on every side and returns the one
// with the highest mean detail. The right and lower edges are exclusive. Without a map, or when
// the map is zero throughout, the whole image comes back.
SRect MostDetailedRect(const unsigned short* detail, int w, int h)
{
    SRect best{0, 0, w, h};
    if (!detail || w <= 0 || h <= 0)
        return best;
    // A sixteenth of the image is half a tile. At a width of 1600, column 1 spans 200 to 400 and
    // is widened to 100 to 500, while column 0 is cut at the border to 0 to 300.
    const int hq = h / 16, wq = w / 16;
    double bestValue = 0.0;
    for (int i = 0; i < 8; ++i) {
        // The 64-bit product keeps the tile arithmetic from overflowing, and the clamp keeps the
        // widened tile inside the map.
        const int y0 = std::clamp(int(int64_t(i) * h / 8) - hq, 0, h);
        const int y1 = std::clamp(int(int64_t(i + 1) * h / 8) + hq, 0, h);
        for (int j = 0; j < 8; ++j) {
            const int x0 = std::clamp(int(int64_t(j) * w / 8) - wq, 0, w);
            const int x1 = std::clamp(int(int64_t(j + 1) * w / 8) + wq, 0, w);
            uint64_t sum = 0;
            for (int y = y0; y < y1; ++y) {
                const unsigned short* row = detail + size_t(y) * size_t(w);
                for (int x = x0; x < x1; ++x)
                    sum += row[x];
            }
            // Dividing by the area makes the smaller border tiles comparable with inner ones. The
            // floor of 1 covers empty tiles, which occur when the image is narrower or lower than
            // eight pixels.
            const double value = double(sum) / 65535.0 / double(std::max<int64_t>(1, int64_t(x1 - x0) * (y1 - y0)));
            // The strict comparison keeps the first of equally detailed tiles.
            if (value > bestValue) {
                bestValue = value;
                best = SRect{x0, y0, x1, y1};
            }
        }
    }
    return best;
}

// Sampling distance for the sharpness measure, used in both directions. A 6000 x 4000 image has 24
// million pixels and gets step 5, so about one pixel in 25 is read; exactly one million already
// gets step 2.
int SharpnessStep(long long pixels)
{
    return pixels < 1000000 ? 1 : pixels < 5000000 ? 2 : pixels < 10000000 ? 3 : pixels < 20000000 ? 4 : 5;
}

// Sets the classes in the entries and returns the counts. Names must run parallel to the entries,
// not to the series. Inactive entries are neither classified nor printed, but they still serve as
// neighbours in the sharpness comparison.
SCounts Classify(QVector<SEntry>& entries, const SThresholds& th, const QStringList& names)
{
    SCounts counts;
    const double t = th.fSharpness, s = th.fShadow, l = th.fLight;
    for (int i = 0; i < entries.size(); ++i) {
        SEntry& e = entries[i];
        if (!e.bActive)
            continue;
        std::printf("%03d: %s", e.iIndex + 1, qPrintable(i < names.size() ? names[i] : QString()));
        const double L = e.dLuminance;
        // The strong class starts at half the shadow threshold: with s = 0.2, a luminance of 0.08
        // is -2 and 0.15 is -1.
        if (L < 0.5 * s) {
            e.iLumClass = -2;
            ++counts.iLuminance;
            std::printf(" - sehr dunkel");
        } else if (L < s) {
            e.iLumClass = -1;
            ++counts.iLuminance;
            std::printf(" - dunkel");
        }
        // The strong class starts halfway between the light threshold and full scale: with l =
        // 0.8, values above 0.9 are class 2 and those above 0.8 up to 0.9 are class 1.
        if (L > (l + 1.0) * 0.5) {
            e.iLumClass = 2;
            ++counts.iLuminance;
            std::printf(" - sehr hell");
        } else if (L > l) {
            e.iLumClass = 1;
            ++counts.iLuminance;
            std::printf(" - hell");
        }
        const double S = e.dSharpness;
        // A sharpness of 0.001 or less counts as no measurement, so such a neighbour is treated as
        // absent, like one beyond either end.
        const bool hasPrev = i > 0 && entries[i - 1].dSharpness > 0.001;
        const bool hasNext = i + 1 < entries.size() && entries[i + 1].dSharpness > 0.001;
        if (S > 0.001 && (hasPrev || hasNext)) {
            const double prev = hasPrev ? entries[i - 1].dSharpness : 0.0;
            const double next = hasNext ? entries[i + 1].dSharpness : 0.0;
            // An image is blurred only if every neighbour it has is clearly sharper. With t = 0.4
            // and S = 0.10, class 2 needs a previous value above 0.14 and a next one above 0.13;
            // class 1 needs 0.12 and 0.11. A missing neighbour passes its test, so the first and
            // last image are judged by one side alone.
            if ((!hasPrev || prev > (1.0 + t) * S) && (!hasNext || next > (1.0 + 0.75 * t) * S)) {
                e.iSharpClass = 2;
                ++counts.iSharpness;
                std::printf(" - unscharf");
            } else if ((!hasPrev || prev > (1.0 + 0.5 * t) * S) && (!hasNext || next > (1.0 + 0.25 * t) * S)) {
                e.iSharpClass = 1;
                ++counts.iSharpness;
                std::printf(" - leicht unscharf");
            }
        }
        std::printf(" \r\n");
    }
    // An image with both kinds of flag is counted once in iFlagged, though it raises the luminance
    // and the sharpness count. Report depends on this to know how many images it will list.
    for (const SEntry& e : entries) {
        counts.iActive += e.bActive ? 1 : 0;
        counts.iFlagged += (e.iLumClass != 0 || e.iSharpClass != 0) ? 1 : 0;
    }
    return counts;
}

// Builds the rich text for the analysis box from the result of Classify. The counts must come from
// the same entries, because the shortening of long lists relies on iFlagged.
QString Report(const QVector<SEntry>& entries, const QStringList& names, const SCounts& counts)
{
    QString text = HDRMainWindow::tr("Belichtungsreihenanalyse: Einleitung") + QStringLiteral("<br/><hr>");
    // With a single active image the report ends here, before the flags are looked at.
    if (counts.iActive == 1) {
        text += QStringLiteral("<br/>") + HDRMainWindow::tr("Belichtungsreihenanalyse: Nur 1 Bild aktiv") +
                QStringLiteral("<br/><hr>");
        return text;
    }
    if (counts.iLuminance == 0 && counts.iSharpness == 0) {
        text += QStringLiteral("<br/>") +
                HDRMainWindow::tr("Belichtungsreihenanalyse: Es wurden keine Auffälligkeiten in den aktiven Bildern "
                                  "der Belichtungsreihe gefunden.") +
                QStringLiteral("<br/><hr>");
        return text;
    }
    // Indexed by class + 2, so -2 maps to 0 and 2 to 4. The null in the middle is class 0, which
    // the test before the lookup keeps out.
    static const char* const lumKeys[5] = {QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihenanalyse: Lum -2"), QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihenanalyse: Lum -1"),
                                           nullptr, QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihenanalyse: Lum 1"),
                                           QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihenanalyse: Lum 2")};
    static const char* const sharpKeys[3] = {nullptr, QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihenanalyse: Sharp 1"),
                                             QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihenanalyse: Sharp 2")};
    int m = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const SEntry& e = entries[i];
        if (e.iLumClass == 0 && e.iSharpClass == 0)
            continue;
        const int position = m++;
        // Long lists show the first and last five flagged images. With 14 flagged, positions 0 to
        // 4 and 9 to 13 appear, and position 5 writes the dots for the gap; with ten or fewer
        // nothing is left out.
        if (position >= 5 && position < counts.iFlagged - 5) {
            if (position == 5)
                text += QStringLiteral("<br/>.<br/>.<br/>");
            continue;
        }
        // The report is HTML, so a file name containing "<" or "&" has to be escaped to show as
        // written.
        const QString name = i < names.size() ? names[i].toHtmlEscaped() : QString();
        text += QStringLiteral("<br/><b>") + HDRMainWindow::tr("Belichtungsreihenanalyse: BildNr") +
                QString::asprintf(": %d - ", e.iIndex + 1) + name + QStringLiteral("</b><br/>-> ");
        if (e.iLumClass != 0)
            text += HDRMainWindow::tr(lumKeys[e.iLumClass + 2]);
        if (e.iLumClass != 0 && e.iSharpClass != 0)
            text += QStringLiteral(", ");
        if (e.iSharpClass != 0)
            text += HDRMainWindow::tr(sharpKeys[e.iSharpClass]);
        text += QStringLiteral("<br/>");
    }
    text += QStringLiteral("<hr><br/>") + HDRMainWindow::tr("Belichtungsreihenanalyse: mind. 1 Bild aktiv") +
            QStringLiteral("<br/>");
    return text;
}

// Switches off the flagged active exposures of the chosen kind but leaves at least one measured
// exposure active if one was active before. If the flags would take them all, the one closest to
// the reference is switched on again.
void Deactivate(const QVector<SEntry>& entries, const QVector<CExposure*>& exposures, EChoice kind)
{
    // The middle of the series is the reference until a master is found; with several masters the
    // last one counts.
    int reference = int(exposures.size()) / 2;
    for (int i = 0; i < exposures.size(); ++i)
        if (exposures[i]->m_bMaster)
            reference = i;
    CExposure* nearest = nullptr;
    int nearestDistance = 0;
    for (const SEntry& e : entries) {
        // Entries skip some exposures, so iIndex and not the entry's position leads back to the
        // series. value() yields null for an index out of range.
        CExposure* exposure = exposures.value(e.iIndex);
        if (!exposure || !exposure->m_bActive)
            continue;
        const bool flagged = kind == SharpnessFlags   ? e.iSharpClass != 0
                             : kind == LuminanceFlags ? e.iLumClass != 0
                                                      : (e.iSharpClass != 0 || e.iLumClass != 0);
        if (!flagged)
            continue;
        exposure->m_bActive = false;
        const int distance = std::abs(e.iIndex - reference);
        // Only exposures switched off in this call are candidates. With reference 3 and exposures
        // 1, 2 and 5 switched off, the distances are 2, 1 and 2, so exposure 2 is remembered; on a
        // tie the earlier entry stays.
        if (!nearest || distance < nearestDistance) {
            nearest = exposure;
            nearestDistance = distance;
        }
    }
    // One measured exposure that is still active is enough to need no rescue.
    for (const SEntry& e : entries) {
        CExposure* exposure = exposures.value(e.iIndex);
        if (exposure && exposure->m_bActive)
            return;
    }
    if (nearest)
        nearest->m_bActive = true;
}

// One percent of full scale divided by the root of the number of active images, since each image's
// share shrinks as more take part. Four images give 327.675 and nine give 218.45; zero is treated
// as one, which avoids a division by zero.
double SignificanceThreshold(int n)
{
    return 655.35 / double(std::max(1.0f, std::sqrt(float(n))));
}

} // namespace SeriesAnalysis

// ---- main window ----------------------------------------------------------------------

void HDRMainWindow::togglePreviewModeButton()
{
    QPushButton* button = m_pImagePreview ? m_pImagePreview->previewModeButton() : nullptr;
    if (!button) {
        // Without a button the mode is switched directly, so callers need not care whether the
        // preview widget exists.
        previewModeToggled(!g_Options.m_bPreviewMode);
        return;
    }
    {
        // The button follows the mode before it is toggled.
        const QSignalBlocker block(button);
        // If the button were out of step with the mode, toggle() would announce the mode that is
        // already set. Its signals are blocked here so that this alignment does not itself switch
        // the mode.
        button->setChecked(g_Options.m_bPreviewMode);
    }
    button->toggle();
}

// Common end of both series tools: recalculates the fusion first and then refreshes the display
// and docks, which show its outcome.
void HDRMainWindow::recomputeAfterSeriesTool()
{
    CExposureSeries* series = m_pExposureSeries;
    if (!series)
        return;
    // Live preview calculates without the progress display; otherwise the progress object lives
    // just as long as the calculation.
    if (MP_GetLivePreviewMode()) {
        series->CalcHDR(true, false);
    } else {
        const HDRProgressThread progress(1, getProgressDelay());
        series->CalcHDR(true, false);
    }
    updateExposureDisplay(false, true, false);
    updateDockWidgets(1);
}

// Mean local contrast relative to brightness, weighted by the detail map, so that flat areas
// hardly influence it. The rectangle is cut to the image and its right and lower edges are
// exclusive. Returns 0 for missing data and for a rectangle without usable pixels.
double HDRMainWindow::calcRectSharpness(const quint16* rgb, const quint16* detail, int w, int h, int x0, int x1,
                                        int y0, int y1)
{
    if (!rgb || !detail || w <= 0 || h <= 0)
        return 0.0;
    const int k = SeriesAnalysis::SharpnessStep((long long)w * h);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
    double numerator = 0.0, denominator = 0.0;
    for (int y = y0; y < y1; y += k) {
        // At the image border the neighbour index is clamped, so the border pixel stands in for
        // the missing one and no read leaves the buffer.
        const size_t rows[3] = {size_t(std::max(y - 1, 0)) * size_t(w), size_t(y) * size_t(w),
                                size_t(std::min(y + 1, h - 1)) * size_t(w)};
        for (int x = x0; x < x1; x += k) {
            const int c = Sum3(rgb, rows[1] + size_t(x));
            const int cols[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
            int diff = 0;
            for (int r = 0; r < 3; ++r)
                for (int q = 0; q < 3; ++q)
                    if (r != 1 || q != 1)
                        diff += std::abs(Sum3(rgb, rows[r] + size_t(cols[q])) - c);
            // The factors average over three channels and eight neighbours. If the centre is 10000
            // in each channel and all neighbours are 11000, diff is 24000 and the contrast about
            // 0.0153, which is 1000 / 65535.
            const float contrast = float(diff) / 65535.0f * 0.33333f * 0.125f;
            const float brightness = std::max(0.00001f, float(c) / 65535.0f);
            if (brightness <= 0.05f || brightness >= 0.95f)
                continue;
            const double d = detail[rows[1] + size_t(x)] / 65535.0;
            numerator += double(contrast / brightness) * d;
            denominator += d;
        }
    }
    // The floor of 1 prevents a division by zero and keeps a rectangle with next to no detail from
    // reaching a high value on a few pixels.
    return numerator / std::max(1.0, denominator);
}

// Measures the full-size images, so preview mode is left for the duration and restored before the
// result is shown. Closing the box ends the method without changes; after a deactivation the
// fusion is recalculated.
void HDRMainWindow::analyseExposureSeries()
{
    using namespace SeriesAnalysis;
    CExposureSeries* const series = m_pExposureSeries;
    if (!series)
        return;
    // Without the dock the thresholds keep the defaults of SThresholds.
    SThresholds th;
    if (m_pExposureSeriesDock)
        m_pExposureSeriesDock->GetAnalyseExposureValues(&th.fSharpness, &th.fShadow, &th.fLight);
    const bool previewMode = g_Options.m_bPreviewMode;
    if (previewMode)
        togglePreviewModeButton();

    // Sizes of zero or below give a pixel count of zero and thus null buffers, just like a failed
    // allocation, and the measuring block is then skipped.
    const int w = series->m_iWidth, h = series->m_iHeight;
    const size_t pixels = (w > 0 && h > 0) ? size_t(w) * size_t(h) : 0;
    std::unique_ptr<quint16[]> grey(pixels ? new (std::nothrow) quint16[pixels] : nullptr);
    std::unique_ptr<quint16[]> detail(pixels ? new (std::nothrow) quint16[pixels] : nullptr);
    bool closed = false;
    if (grey && detail) {
        const QVector<CExposure*>& exposures = series->m_vExposures;
        SRect rect{0, 0, w, h};
        // There is no break, so the last master with an image determines the rectangle. Without
        // one the whole image is measured.
        for (CExposure* e : exposures) {
            if (!e->m_bMaster || !e->m_pImage)
                continue;
            RunPasses(e->m_pImage, grey.get(), detail.get(), w, h);
            rect = MostDetailedRect(detail.get(), w, h);
        }
        std::printf("%s", c_DashLine);
        std::printf("Most detailed rectangle: (%d,%d)-(%d,%d) \r\n", rect.x0, rect.y0, rect.x1, rect.y1);

        QVector<SEntry> entries;
        QStringList names;
        SCounts counts;
        {
            // The progress object ends with this block, so its display is gone before the result
            // box opens.
            const HDRProgressThread progress(1, 0);
            PlanProgressStep(37);
            SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsreihe analysieren"));
            std::printf("%s", c_DashLine);
            const int n = int(exposures.size());
            for (int i = 0; i < n; ++i) {
                CExposure* e = exposures[i];
                // Synthetic exposures and those without an image get no entry. From here on, entry
                // positions and series positions can differ, which is why the series index is
                // stored.
                if (!e->m_bSynthetic && e->m_pImage) {
                    RunPasses(e->m_pImage, grey.get(), detail.get(), w, h);
                    SEntry entry;
                    entry.iIndex = i;
                    entry.bActive = e->m_bActive;
                    // One rectangle serves the whole series, so the values compare the same part
                    // of the scene. The call takes both x limits first, then both y limits, unlike
                    // the member order of SRect.
                    entry.dSharpness =
                        calcRectSharpness(e->m_pImage, detail.get(), w, h, rect.x0, rect.x1, rect.y0, rect.y1);
                    entry.dLuminance = MP_MT_CalcMeanLuminance(float(w), float(h), e->m_pImage);
                    std::printf("Nr: %03d - S:%8.6f L:%6.6f \r\n", i + 1, entry.dSharpness, entry.dLuminance);
                    entries.append(entry);
                    // Appended together with the entry to keep names and entries parallel, as
                    // Classify and Report expect.
                    names.append(e->GetFileName());
                }
                SetProgressOfStep(37, float(i + 1) / float(n));
            }
            std::printf("%s", c_DashLine);
            counts = Classify(entries, th, names);
        }
        // Restored before the box opens, so that a later recalculation runs in the mode the user
        // had chosen.
        if (g_Options.m_bPreviewMode != previewMode)
            togglePreviewModeButton();
        std::printf("%s", c_DashLine);
        std::printf("luminance_count: %d - sharpness_count: %d \r\n", counts.iLuminance, counts.iSharpness);

        QMessageBox box(QMessageBox::Information, tr("Belichtungsreihenanalyse: Window Caption"), QString());
        box.setText(tr("Belichtungsreihenanalyse: Window Caption"));
        box.setInformativeText(Report(entries, names, counts));
        QPushButton* sharpButton = nullptr;
        QPushButton* lumButton = nullptr;
        QPushButton* allButton = nullptr;
        if (counts.iSharpness >= 1) {
            sharpButton = box.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren")),
                                        QMessageBox::ActionRole);
            setGreenButtonStyle(sharpButton);
        }
        if (counts.iLuminance >= 1)
            lumButton = box.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren")),
                                      QMessageBox::ActionRole);
        if (counts.iSharpness >= 1 && counts.iLuminance >= 1)
            allButton = box.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Alle entfernen")), QMessageBox::ActionRole);
        QPushButton* closeButton =
            box.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Schließen")), QMessageBox::RejectRole);
        setRedButtonStyle(closeButton);
        const bool both = counts.iSharpness >= 1 && counts.iLuminance >= 1;
        const bool none = counts.iSharpness == 0 && counts.iLuminance == 0;
        // The width follows the number of buttons: 230 when three actions stand beside the close
        // button, 310 for a single action and 500 when the close button is alone.
        box.setStyleSheet(resolveStyleSheet(SeriesBoxSheet(both ? 230 : none ? 500 : 310, 32), 0x7fffffff));
        box.exec();

        // Buttons that were not offered are still null. Testing clicked first keeps a box that
        // ended without a button from matching one of them.
        QAbstractButton* clicked = box.clickedButton();
        if (clicked && clicked == closeButton)
            closed = true;
        else if (clicked && clicked == sharpButton)
            Deactivate(entries, exposures, SharpnessFlags);
        else if (clicked && clicked == lumButton)
            Deactivate(entries, exposures, LuminanceFlags);
        else if (clicked && clicked == allButton)
            Deactivate(entries, exposures, EitherFlag);
    }
    // Nothing was switched on or off, so no recalculation is needed.
    if (closed)
        return;
    // Still different when the measuring block was skipped for lack of buffers; then only the mode
    // is put back and the recalculation below is left out.
    if (g_Options.m_bPreviewMode != previewMode) {
        togglePreviewModeButton();
        return;
    }
    recomputeAfterSeriesTool();
}

// Returns the mean on the 0 to 65535 scale. The sum is 64 bits wide because 32 bits would overflow
// after 65537 full-scale pixels.
double HDRMainWindow::calcMapMean(const quint16* map, int w, int h)
{
    if (!map || w <= 0 || h <= 0)
        return 0.0;
    const size_t count = size_t(w) * size_t(h);
    uint64_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += map[i];
    return double(sum) / double(count);
}

// Runs in three steps with a question before each: choose the measure and count the insignificant
// images, remove them and recalculate, then offer to load the remaining files again. Cancelling
// before the removal leaves the series untouched.
void HDRMainWindow::removeUnusedExposures()
{
    CExposureSeries* const series = m_pExposureSeries;
    if (!series)
        return;
    // Unlike the analysis, this check works in the current mode, so the sizes and the maps read in
    // measure must both come from the same one.
    const bool preview = g_Options.m_bPreviewMode;
    const int w = preview ? series->m_iPreviewWidth : series->m_iWidth;
    const int h = preview ? series->m_iPreviewHeight : series->m_iHeight;
    int active = 0;
    for (const CExposure* e : series->m_vExposures)
        active += (e->m_bActive && !e->m_bSynthetic) ? 1 : 0;
    // Calculated once and kept for both passes. Recalculating it during the removal would raise it
    // as the active count falls, and more images would go than were announced.
    const double threshold = SeriesAnalysis::SignificanceThreshold(active);
    const QString sheet = resolveStyleSheet(SeriesBoxSheet(250, LargeScreen() ? 30 : 24), 0x7fffffff);

    QMessageBox method(QMessageBox::Question, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Methode auswählen?")), SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Methode auswählen?")));
    method.setInformativeText(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Welche Methode wollen Sie für die Signifikanzprüfung anwenden?")));
    method.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Gewichtsbasiert")), QMessageBox::ActionRole);
    QPushButton* contentButton = method.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Inhaltsbasiert")), QMessageBox::ActionRole);
    setGreenButtonStyle(contentButton);
    QPushButton* cancelButton = method.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole);
    setRedButtonStyle(cancelButton);
    method.setStyleSheet(sheet);
    method.exec();
    if (method.clickedButton() && method.clickedButton() == cancelButton)
        return;
    // Anything but the content button, cancel having returned already, selects the weight-based
    // measure.
    const bool contentBased = method.clickedButton() && method.clickedButton() == contentButton;

    // The measure of one exposure: weight mean, or weight and content; a
    // missing map or image counts as unmeasured (-1).
    auto measure = [&](CExposure* e, double* weightMean, double* content) {
        // Preview buffers go with the preview sizes and full-size buffers with the full sizes;
        // mixing them would read past the smaller one.
        const quint16* weight = preview ? e->m_pWeightPreview : e->m_pWeight;
        const quint16* image = preview ? e->m_pPreview : e->m_pImage;
        *weightMean = 65535.0;
        *content = 65535.0;
        if (!weight || !image || w <= 0 || h <= 0)
            return -1.0;
        // Only the chosen measure is calculated. The other output keeps 65535, which then appears
        // in the printed line as a placeholder.
        if (contentBased) {
            *content = MP_MT_CalcWeightedContrast(image, weight, w, h);
            return *content;
        }
        *weightMean = calcMapMean(weight, w, h);
        return *weightMean;
    };

    int found = 0;
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(37);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Signifikanz-Prüfung"));
        const int count = int(series->m_vExposures.size());
        for (int n = 0; n < count; ++n) {
            CExposure* e = series->m_vExposures[n];
            if (e->m_bActive && !e->m_bSynthetic) {
                const double stamp = MP_GetTimestamp();
                double weightMean = 0.0, content = 0.0;
                const double m = measure(e, &weightMean, &content);
                std::printf("Nr: %03d - %8.2f | %8.2f - %8.2f/%8.2f - %11.4f ms", n + 1, weightMean, content, m,
                            threshold, MP_GetElapsedMs(stamp));
                // The lower bound excludes the -1 of unmeasured exposures, so missing data never
                // leads to removal. With four active images a value of 300 lies below 327.675 and
                // is counted; with nine the limit is 218.45 and the image stays.
                if (m >= 0.0 && m < threshold) {
                    std::printf(" (*) %s", qPrintable(e->GetFileName()));
                    ++found;
                }
                std::printf(" \r\n");
            }
            SetProgressOfStep(37, float(n + 1) / float(count));
        }
    }

    if (found == 0) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Keine ungenutzten Bilder gefunden"),
                          tr("Es konnten keine ungenutzten Bilder gefunden werden."), QString(), tr("Ok"));
        box.setStyleSheet(LargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                        : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
        return;
    }

    const bool single = found == 1;
    QMessageBox removal(QMessageBox::Question,
                        SeriesText(single ? QT_TRANSLATE_NOOP("CExposureSeries", "Ungenutztes Bild entfernen?") : QT_TRANSLATE_NOOP("CExposureSeries", "Ungenutzte Bilder entfernen?")),
                        SeriesText(single ? QT_TRANSLATE_NOOP("CExposureSeries", "Ungenutztes Bild entfernen?") : QT_TRANSLATE_NOOP("CExposureSeries", "Ungenutzte Bilder entfernen?")));
    QString question =
        SeriesText(single ? QT_TRANSLATE_NOOP("CExposureSeries", "Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?")
                          : QT_TRANSLATE_NOOP("CExposureSeries", "Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?"));
    // Filled only where a translation shows the counts.
    if (question.contains(QLatin1String("%1")))
        question = question.arg(found, 0, 10, QLatin1Char(' '));
    // arg() replaces the lowest-numbered marker still present, so %1 has to be filled before this
    // one. Without the tests, a text that has no marker would make Qt print a warning.
    if (question.contains(QLatin1String("%2")))
        question = question.arg(int(series->m_vExposures.size()), 0, 10, QLatin1Char(' '));
    removal.setInformativeText(question);
    QPushButton* removeButton = removal.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Entfernen")), QMessageBox::ActionRole);
    setGreenButtonStyle(removeButton);
    setRedButtonStyle(removal.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole));
    removal.setStyleSheet(sheet);
    removal.exec();
    // Only an explicit click on the remove button goes on; a box closed in another way counts as a
    // refusal.
    if (!removal.clickedButton() || removal.clickedButton() != removeButton)
        return;

    QStringList keep;
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(38);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Nicht signifikante Bilder entfernen..."));
        int removed = 0;
        // Runs from the end so that taking out an exposure does not shift those still to be
        // visited.
        for (int n = int(series->m_vExposures.size()) - 1; n >= 0; --n) {
            CExposure* e = series->m_vExposures[n];
            // Inactive and synthetic exposures are neither removed nor put on the reload list.
            if (!e->m_bActive || e->m_bSynthetic)
                continue;
            double weightMean = 0.0, content = 0.0;
            // Measured again instead of remembered from the first pass, with the same method and
            // threshold.
            const double m = measure(e, &weightMean, &content);
            if (m >= 0.0 && m < threshold) {
                series->RemoveExposure(e, true, true);
                ++removed;
                // The total is the number found in the first pass, so the bar is full once that
                // many have gone.
                SetProgressOfStep(38, float(removed) / float(found));
            } else {
                // Unmeasured exposures land here too. The paths are gathered from the last
                // exposure to the first.
                keep.append(e->GetFilePath());
            }
        }
    }
    // The fusion still contains the removed images, so it is recalculated even if the user
    // declines the reload that follows.
    recomputeAfterSeriesTool();

    QMessageBox reload(QMessageBox::Question, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Reduzierte Bildasequenz laden?")),
                       SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Reduzierte Bildasequenz laden?")));
    reload.setInformativeText(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Wollen Sie die reduzierte Bildsequenz erneut einladen?")));
    QPushButton* reloadButton = reload.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Neu Laden")), QMessageBox::ActionRole);
    setGreenButtonStyle(reload.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Nicht neu laden")), QMessageBox::RejectRole));
    reload.setStyleSheet(sheet);
    reload.exec();
    // Without the reload the series simply stays in its reduced state in memory.
    if (!reload.clickedButton() || reload.clickedButton() != reloadButton)
        return;
    // The setting is read first so that the user's own value, not a fixed one, comes back after
    // the load has run with it at 0.
    const int askToSave = MP_GetAskToSave();
    MP_UI_SetAskToSave(0);
    loadExposureLatitude(keep, true);
    MP_UI_SetAskToSave(askToSave);
}
