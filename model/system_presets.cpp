/*
 * Builds the shipped presets from a constant table and saves each one to its own ini file. A plan
 * lists operators by kernel name with slider positions; each step is looked up in the operator
 * catalogue, which supplies the operator record, the control layout and the remaining defaults.
 * Saving starts only after the whole set has been built, so a plan that does not fit the catalogue
 * stops the run before the folder is touched. Errors travel up through one string, which gains the
 * preset's file name on the way.
 */
#include "model/system_presets.h"

#include "model/operator_catalogue.h"

#include <QDir>

#include <initializer_list>

namespace {

// One operator of a preset; kernel must equal a catalogue kernel name exactly, including case.
struct SPresetStep
{
    const char* kernel;
    std::initializer_list<float> sliders;  // relative positions; missing ones keep the default
};

struct SPresetPlan
{
    const char* file;
    const char* name;
    const char* category;
    const char* tag;
    std::initializer_list<SPresetStep> steps;
};

// A modest set from operators with slider controls only. Names and search tags
// are shown through the translator (contexts "PPPreset" and "PPPresetCategory").
const SPresetPlan kSystemPresets[] = {
    {"010_natural", QT_TRANSLATE_NOOP("PPPreset", "Natürlich"), "natural",
     QT_TRANSLATE_NOOP("PPPresetCategory", "natürlich, dezent"),
     {{"MP_calcPixelHighlightRecover", {0.25f, 0.50f}}}},
    {"020_vivid", QT_TRANSLATE_NOOP("PPPreset", "Lebendig"), "color",
     QT_TRANSLATE_NOOP("PPPresetCategory", "farbig, lebendig"),
     {{"MP_calcPixelSoftAstroDetail", {0.50f, 0.30f}},
      {"MP_calcPixelColorPalette", {0.62f, 0.62f, 0.60f, 0.62f, 0.64f, 0.62f, 0.60f, 0.60f}}}},
    {"030_warm", QT_TRANSLATE_NOOP("PPPreset", "Warm"), "color",
     QT_TRANSLATE_NOOP("PPPresetCategory", "farbig, warm"),
     {{"MP_calcPixelColorBalance", {0.56f, 0.50f, 0.44f}}, {"MP_calcPixelSoftAstroDetail", {0.30f, 0.30f}}}},
    {"040_bw", QT_TRANSLATE_NOOP("PPPreset", "Schwarzweiß"), "monochrome",
     QT_TRANSLATE_NOOP("PPPresetCategory", "schwarzweiß, monochrom"),
     {{"MP_calcPixelGreyscale", {0.60f, 0.55f, 0.50f, 0.45f, 0.40f, 0.40f}},
      {"MP_calcPixelmanualbwpoint", {0.04f, 0.96f}}}},
    {"050_landscape", QT_TRANSLATE_NOOP("PPPreset", "Klare Landschaft"), "landscape",
     QT_TRANSLATE_NOOP("PPPresetCategory", "landschaft, klar"),
     {{"MP_calcPixelReduceFog", {0.30f}}, {"MP_calcPixelSoftAstroDetail", {0.40f, 0.30f}},
      {"MP_calcPixelColorPalette", {0.50f, 0.50f, 0.50f, 0.58f, 0.60f, 0.58f, 0.50f, 0.50f}}}},
    {"060_soft", QT_TRANSLATE_NOOP("PPPreset", "Weich"), "glow",
     QT_TRANSLATE_NOOP("PPPresetCategory", "weich, leuchten"),
     {{"MP_calcPixelGaussAura", {0.20f, 0.40f, 0.00f}}, {"MP_calcPixelHighlightRecover", {0.30f, 0.60f}}}},
    {"070_contrast", QT_TRANSLATE_NOOP("PPPreset", "Kräftiger Kontrast"), "contrast",
     QT_TRANSLATE_NOOP("PPPresetCategory", "kontrast, kräftig"),
     {{"MP_calcPixelSoftAstroDetail", {0.70f, 0.20f}}, {"MP_calcPixelWeighedBW", {0.30f}}}},
};

// Fills *op in one pass over the entry's parameters, writing slider rows at once and only counting
// combos and shapes. On false *op may be partly filled; error must not be null.
bool MakeStep(const COperatorCatalogue& catalogue, const SPresetStep& step, SPostProcessingOperator* op,
              QString* error)
{
    const QString kernel = QString::fromLatin1(step.kernel);
    // The position in Kernels() also indexes Operators(), so both lists must run in the same
    // order; the second test covers a shorter Operators().
    const int index = catalogue.Kernels().indexOf(kernel);
    if (index < 0 || index >= catalogue.Operators().size()) {
        *error = QStringLiteral("%1 is not in the catalogue").arg(kernel);
        return false;
    }
    const SCatalogueOperator& entry = catalogue.Operators()[index];
    *op = entry.record;
    op->bActive = true;
    // The copied record's rows are dropped because the code below lays them out anew.
    op->vecParameters.clear();
    int sliders = 0, combos = 0, shapes = 0;
    for (const SCatalogueParameter& p : entry.vecParameters) {
        if (p.eType == eSLIDER) {
            SParameterBlock row;
            row.eType = eSLIDER;
            // Values go to sliders in catalogue order, passing over other controls: {0.30f} sets
            // slider 0 to 0.30, and slider 1, if present, takes its default.
            row.pfValues[0] = sliders < int(step.sliders.size()) ? step.sliders.begin()[sliders] : float(p.dDefault);
            op->vecParameters.push_back(row);
            ++sliders;
        } else if (p.eType == eCOMBO) {
            // Counted only, so slider, combo, slider in the catalogue becomes slider, slider,
            // combo in the rows.
            ++combos;
        } else if (p.eType == eGEO) {
            ++shapes;
        } else {
            *error = QStringLiteral("%1 has controls a shipped preset does not fill").arg(kernel);
            return false;
        }
    }
    // A surplus value would otherwise be dropped silently: three values for two sliders fail here,
    // while one value passes.
    if (int(step.sliders.size()) > sliders) {
        *error = QStringLiteral("%1 has %2 sliders").arg(kernel).arg(sliders);
        return false;
    }
    // Blend mode 0 at full opacity, then empty shape rows, as the dock adds them.
    for (int k = 0; k < combos; ++k) {
        SParameterBlock row;
        row.eType = eCOMBO;
        row.pfValues[1] = 100.0f;
        op->vecParameters.push_back(row);
    }
    for (int k = 0; k < shapes; ++k) {
        SParameterBlock row;
        row.eType = eGEO;
        op->vecParameters.push_back(row);
    }
    return true;
}

}  // namespace

// Clears *presets first; on failure it keeps the presets finished before the failing one.
bool MakeSystemPresets(const COperatorCatalogue& catalogue, std::vector<SSystemPreset>* presets, QString* error)
{
    presets->clear();
    for (const SPresetPlan& plan : kSystemPresets) {
        SSystemPreset preset;
        // Plan "020_vivid" becomes "tarvopp_v3_020_vivid.ini".
        preset.strFileName = QStringLiteral("tarvopp_v3_%1.ini").arg(QLatin1String(plan.file));
        preset.pSetting = std::make_unique<CPostProcessing>();
        CPostProcessing& s = *preset.pSetting;
        // Read as UTF-8 because the texts hold umlauts; the untranslated source text is stored.
        s.SetDisplayName(QString::fromUtf8(plan.name));
        s.SetCategory(QString::fromLatin1(plan.category));
        s.SetSearchTag(QString::fromUtf8(plan.tag));
        // A constant instead of the clock keeps this field equal from run to run.
        s.m_uiTimeStamp = 1;
        for (const SPresetStep& step : plan.steps) {
            SPostProcessingOperator op;
            if (!MakeStep(catalogue, step, &op, error)) {
                *error = preset.strFileName + QStringLiteral(": ") + *error;
                return false;
            }
            s.m_vecOperators.push_back(std::move(op));
        }
        presets->push_back(std::move(preset));
    }
    return true;
}

bool WriteSystemPresets(const QString& folder, QStringList* written, QString* error)
{
    COperatorCatalogue catalogue;
    catalogue.ReadEmbedded();
    std::vector<SSystemPreset> presets;
    if (!MakeSystemPresets(catalogue, &presets, error))
        return false;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (SSystemPreset& preset : presets) {
        const QString path = QDir(folder).filePath(preset.strFileName);
        if (!preset.pSetting->SaveAs(path, false)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        // written may be null; it is appended to without clearing, so after a failure it names the
        // files already saved.
        if (written)
            written->append(path);
    }
    return true;
}
