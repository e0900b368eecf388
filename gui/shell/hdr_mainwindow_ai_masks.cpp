// The AI sky-mask and depth-map dialogs of the selective painter: a strength
// question, the network routine on the current result, normalising and, for
// the sky, a blend towards a dilated copy.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/editing/mp_mask_ops.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "foundation/progress.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Produces sky masks and depth maps for the selective painter by running an exchangeable network
// routine on the current fusion result. Both creators follow the same path: check the sizes, ask
// for a strength, fetch the result again, run the routine under a progress display and stretch a
// successful mask to full range. The answer of askAIStrength is an index into the constant tables,
// so the button order and the table order belong together. The two routine pointers are shared by
// the whole process, not held per window.
HDRMainWindow::FAISkyMask g_fnAISkyMask = &MP_CalcAISkyMask;
HDRMainWindow::FAIDepthMap g_fnAIDepthMap = &MP_CalcAIDepthMap;

// Not yet a valid style sheet: the STYLE_ tokens are placeholders that resolveStyleSheet has to
// replace before the text reaches the box.
const char* const c_AIQuestionSheet =
    "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
    "min-width:180px; min-height: 30px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
    "#STYLE_MAINCOLOR+3; }";

// These three tables are indexed by the preset 0 to 2 from askAIStrength. The sky value also
// serves as the blend weight of the dilated copy.
const float c_SkyContour[3] = {0.05f, 0.5f, 0.95f};
const float c_DepthExponent[3] = {0.2f, 0.4f, 0.6f};
const float c_DepthSmoothing[3] = {0.05f, 0.5f, 0.95f};

// Stretches the mask to 0..65535; a flat mask becomes all 65535.
void NormaliseAIMask(unsigned short* mask, int width, int height)
{
    // Widened before multiplying so that large images do not overflow int. The count must be above
    // zero because the range ends are dereferenced below; the callers have checked the sizes by
    // then.
    const size_t n = size_t(width) * size_t(height);
    const auto range = std::minmax_element(mask, mask + n);
    // A constant mask has no range to stretch, so it is filled here and never reaches the
    // normalising call.
    if (*range.first >= *range.second) {
        std::fill(mask, mask + n, static_cast<unsigned short>(65535));
        return;
    }
    MP_MT_NormalizeGrey16(mask, width, height, nullptr);
}

// mask = clamp(dilated x x + mask x (1 - x)), truncated; skipped when the
// copy cannot be had.
void BlendWithDilatedCopy(unsigned short* mask, int width, int height, float x)
{
    const size_t n = size_t(width) * size_t(height);
    std::vector<unsigned short> copy;
    // The dilated copy is a refinement, so running out of memory leaves the mask as it was instead
    // of failing the whole operation.
    try {
        copy.assign(mask, mask + n);
    } catch (const std::bad_alloc&) {
        return;
    }
    // Dilation overwrites the copy, while the mask keeps the original values that the blend needs.
    MP_MT_CalcSPGrey16Dilate(1, width, height, copy.data());
    for (size_t i = 0; i < n; ++i) {
        // With x = 0.5, a mask value of 10000 and a dilated value of 30000 give 20000. The clamp
        // comes before the cast because converting an out-of-range float to unsigned short is
        // undefined.
        const float v = float(copy[i]) * x + float(mask[i]) * (1.0f - x);
        mask[i] = static_cast<unsigned short>(std::clamp(v, 0.0f, 65535.0f));
    }
}

} // namespace

// A null argument puts the built-in routine back, so the pointers can be called without a null
// check.
void HDRMainWindow::setAIMaskRoutines(FAISkyMask sky, FAIDepthMap depth)
{
    g_fnAISkyMask = sky ? sky : &MP_CalcAISkyMask;
    g_fnAIDepthMap = depth ? depth : &MP_CalcAIDepthMap;
}

// Returns 0, 1 or 2 for the weak, middle or strong preset and -1 when none of them was clicked.
// The flag changes only the texts; the button positions mean the same in both variants.
int HDRMainWindow::askAIStrength(bool sky)
{
    // The texts are looked up in the CExposureSeries context, so the markers below must name that
    // same context or the translation is not found.
    auto text = [](const char* key) { return QCoreApplication::translate("CExposureSeries", key); };
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    QPushButton* presets[3];
    if (sky) {
        box.setText(text(QT_TRANSLATE_NOOP("CExposureSeries", "KI Himmel Konturenschärfe Auswahl")));
        box.setInformativeText(text(QT_TRANSLATE_NOOP(
            "CExposureSeries", "Welche Konturenschärfe soll bei der KI Himmelsmaskierung verwendet werden")));
        presets[0] = box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Schwach")), QMessageBox::ActionRole);
        presets[1] = box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Ausgewogen")), QMessageBox::ActionRole);
        presets[2] = box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Intensiv")), QMessageBox::ActionRole);
    } else {
        box.setText(text(QT_TRANSLATE_NOOP("CExposureSeries", "KI Depthmap Weichheit Auswahl")));
        box.setInformativeText(text(QT_TRANSLATE_NOOP(
            "CExposureSeries", "Welche Stärke der Weichzeichnung soll für die KI Tiefenkarte verwendet werden?")));
        presets[0] = box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Konturiert")), QMessageBox::ActionRole);
        presets[1] = box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Weich")), QMessageBox::ActionRole);
        presets[2] = box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Sehr weich")), QMessageBox::ActionRole);
    }
    // The reject role makes Escape and closing the window count as this button, which leads to the
    // -1 below.
    QPushButton* cancel =
        box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole);
    setGreenButtonStyle(presets[1]);
    setRedButtonStyle(cancel);
    box.setStyleSheet(resolveStyleSheet(QLatin1String(c_AIQuestionSheet), 0x7fffffff));
    box.exec();
    for (int i = 0; i < 3; ++i)
        if (box.clickedButton() == presets[i])
            return i;
    return -1;
}

// Returns MP_ZEROPOINTER for a missing buffer or a size mismatch, -11 when the question is
// cancelled, and otherwise the code of the network routine. The caller owns the mask, which must
// hold width x height values.
int HDRMainWindow::createAISkyMask(int width, int height, unsigned short* mask)
{
    int w = 0, h = 0;
    const unsigned short* source = getFusionResult(&w, &h);
    // The routine gets just one pair of sizes for source and mask, so the result must match the
    // requested size exactly.
    if (!mask || !source || width <= 0 || height <= 0 || w != width || h != height)
        return MP_ZEROPOINTER;
    const int preset = askAIStrength(true);
    // Leaving here also keeps a negative preset from being used as a table index.
    if (preset < 0)
        return -11;
    // The question may run events that replace the result.
    source = getFusionResult(&w, &h);
    if (!source || w != width || h != height)
        return MP_ZEROPOINTER;
    const float x = c_SkyContour[preset];
    const HDRProgressThread progress(1, 0);
    PlanProgressStep(50);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "KI Himmel Maskieren"));
    SetProgressOfStep(50, 0.0f);
    const int result = g_fnAISkyMask(x, width, height, source, mask, nullptr, 50, 0.0f, 1.0f);
    // Only a successful run is stretched, since a failed one need not have filled the mask.
    if (result == MP_SUCCESS)
        NormaliseAIMask(mask, width, height);
    BlendWithDilatedCopy(mask, width, height, x);
    SetProgressOfStep(50, 1.0f);
    return result;
}

// Uses the same checks and return codes as the sky variant, but one preset selects two figures and
// no dilated copy is blended in. Preset 1, for example, passes exponent 0.4 and smoothing 0.5.
int HDRMainWindow::createAIDepthMap(int width, int height, unsigned short* mask)
{
    int w = 0, h = 0;
    const unsigned short* source = getFusionResult(&w, &h);
    if (!mask || !source || width <= 0 || height <= 0 || w != width || h != height)
        return MP_ZEROPOINTER;
    const int preset = askAIStrength(false);
    if (preset < 0)
        return -11;
    // Fetched and checked again because the pointer and sizes read before the question may be out
    // of date by now.
    source = getFusionResult(&w, &h);
    if (!source || w != width || h != height)
        return MP_ZEROPOINTER;
    const HDRProgressThread progress(1, 0);
    PlanProgressStep(50);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "KI Tiefenkarte erzeugen"));
    SetProgressOfStep(50, 0.0f);
    const int result = g_fnAIDepthMap(c_DepthExponent[preset], c_DepthSmoothing[preset], width, height, source, mask,
                                      nullptr, 50, 0.0f, 1.0f);
    if (result == MP_SUCCESS)
        NormaliseAIMask(mask, width, height);
    SetProgressOfStep(50, 1.0f);
    return result;
}
