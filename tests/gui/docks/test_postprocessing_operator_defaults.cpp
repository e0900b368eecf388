// Every operator of the catalogue, put on the stack as the dock puts it
// (catalogue record, rows from its page at their defaults), changes a
// textured photograph; only the operators whose defaults are neutral by
// design leave it as it is. A masking curve starts full.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/operators/ai/mp_ai_looks.h"
#include "engine/runtime/mp_memory.h"
#include "foundation/app_paths.h"
#include "gui/widgets/hdr_slider.h"
#include "model/operator_catalogue.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;

// Operators whose catalogue defaults change nothing, with the reason. Those
// marked "inactive" are left out by the run's active test: their rows at the
// defaults are the operator's neutral setting.
const char* const c_Mask = "a mask alone only limits the operators after it";
const QMap<QString, const char*> c_NeutralAtDefaults = {
    { QStringLiteral("MP_calcPixelMaskRemove"), "only ends a mask; nothing is masked before it" },
    { QStringLiteral("MP_calcPixelMaskDetail"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskLuminance"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskSaturation"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskColor"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskHighlights"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskShadows"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskChannelR"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskChannelG"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskChannelB"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskMinMax"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskGradation"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskMidtones"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskNonDetail"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskGradient"), c_Mask },
    { QStringLiteral("MP_calcPixelMaskVignette"), c_Mask },
    { QStringLiteral("MP_calcPixelColorGradation"), "its three channel curves start linear" },
    { QStringLiteral("MP_calcPixelStretch"), "no stretch: both directions at 0 %, zoom 1:1" },
    { QStringLiteral("MP_calcPixelPerspective"), "no tilt: both directions at 0 %, zoom 1:1" },
    { QStringLiteral("MP_calcPixelChromaticZoom"), "no shift of any channel" },
    { QStringLiteral("MP_calcPixelReduceFog"), "strength 0" },
    { QStringLiteral("MP_calcPixelWeighedBW"), "spread 0" },
    { QStringLiteral("MP_calcPixelDynamicLuminance"), "0 % in the middle of its -100..100 range" },
    { QStringLiteral("MP_calcPixelSmartColorVibrance"), "0 % in the middle of its -100..100 range" },
    { QStringLiteral("MP_calcPixelReflection"), "intensity 0" },
    { QStringLiteral("MP_calcPixelGradationLagrange"), "inactive: its curve starts linear" },
    { QStringLiteral("MP_calcPixelBWcorrection"), "inactive: every correction in the middle" },
    { QStringLiteral("MP_calcPixelBasicTools"), "inactive: brightness, contrast and gamma in the middle" },
    { QStringLiteral("MP_calcPixelLightShadow"), "inactive: lights and shadows untouched" },
    { QStringLiteral("MP_calcPixelmanualbwpoint"), "inactive: black point 0, white point 1" },
    { QStringLiteral("MP_calcPixelColorTemperature"), "inactive: the neutral temperature" },
    { QStringLiteral("MP_calcPixelHSL"), "inactive: no hue, saturation or exposure shift" },
    { QStringLiteral("MP_calcPixelRYBHSL"), "inactive: no hue, saturation or exposure shift" },
    { QStringLiteral("MP_calcPixelHueShift"), "inactive: every hue in the middle" },
    { QStringLiteral("MP_calcPixelHueExpose"), "inactive: every hue in the middle" },
    { QStringLiteral("MP_calcPixelColorLightShadow"), "inactive: no tint of lights or shadows" },
    { QStringLiteral("MP_calcPixelColorBalance"), "inactive: every balance in the middle" },
    { QStringLiteral("MP_calcPixelColorPalette"), "inactive: every colour weight in the middle" },
};

// Operators that should change the picture at their defaults and do not yet:
// open faults, listed so that a mend shows here (the case then fails until
// the entry goes).
const QStringList c_OpenFaults = {};

// A photograph with edges, fine texture and colour (seeded, no symmetry),
// as an RGB16 bitmap.
FIBITMAP* TexturedPhoto(int w, int h, int seed)
{
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!b)
        return nullptr;
    unsigned state = 2166136261u ^ unsigned(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, y));
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const double noise = double(state >> 20) / 4096.0 - 0.5;
            const double wave = std::sin(x * 0.21) * std::cos(y * 0.13);
            const bool block = ((x / 23) + (y / 17)) % 3 == 0;
            const double base = 0.15 + 0.6 * double(x) / w + (block ? 0.15 : 0.0) + 0.08 * wave + 0.04 * noise;
            auto level = [](double v) { return uint16_t(std::clamp(v, 0.0, 1.0) * 65535.0); };
            row[x].red = level(base * 1.05);
            row[x].green = level(base * 0.8 + 0.1 * double(y) / h);
            row[x].blue = level(0.9 - base * 0.7);
        }
    }
    return b;
}

// Whether a texture slot holds a picture (a texture that was not found
// loads as zeros).
bool TextureHasContent(int slot)
{
    const auto* p = static_cast<const uint16_t*>(MP_GetImageSlotData(slot));
    const size_t n = size_t(std::max(0, MP_GetImageSlotWidth(slot))) * size_t(std::max(0, MP_GetImageSlotHeight(slot))) * 3;
    return p && std::any_of(p, p + n, [](uint16_t v) { return v != 0; });
}

class OperatorDefaults : public CCalcWindowTest
{
protected:
    static constexpr int kPW = kW, kPH = kH;

    void TearDown() override
    {
        ReleasePostProcessingImages();
        CCalcWindowTest::TearDown();
    }
    static HDRPostProcessingDockWidget& dock() { return *window().m_pPostProcessingDockWidget; }

    // Two textured photographs fused, with their depth map.
    CExposureSeries* MakeTexturedSeries()
    {
        HDRMainWindow& w = window();
        EXPECT_TRUE(w.prepareExposureSeries());
        CExposureSeries* series = w.m_pExposureSeries;
        for (int i = 0; i < 2; ++i) {
            SExp e;
            e.strFilePath = QStringLiteral("/photos/texture_%1.tif").arg(i + 1);
            e.pBitmap = TexturedPhoto(kPW, kPH, 17 + i);
            series->AddExposure(e);
        }
        series->SelectMiddleMaster();
        EXPECT_EQ(series->m_vExposures.size(), 2);
        EXPECT_TRUE(series->CalcHDR(true, true));
        return series;
    }

    // The setting run once over the series' result on the main slot.
    std::vector<uint16_t> Run(CPostProcessing& setting, const CExposureSeries& series)
    {
        const size_t n = size_t(series.m_iWidth) * size_t(series.m_iHeight) * 3;
        EXPECT_TRUE(SetPostProcessingImage(series.m_pImage, series.m_iWidth, series.m_iHeight, 0, 0, false));
        setting.Process(series.m_iWidth, series.m_iHeight, false);
        const uint16_t* out = GetPostProcessingImage();
        return out ? std::vector<uint16_t>(out, out + n) : std::vector<uint16_t>();
    }
};

// Share of samples that moved by more than one 8-bit step.
double ChangedShare(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 1.0;
    size_t moved = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 256)
            ++moved;
    return double(moved) / double(a.size());
}

TEST_F(OperatorDefaults, EveryCatalogueOperatorChangesThePictureUnlessNeutralByDesign)
{
    CExposureSeries* series = MakeTexturedSeries();
    ASSERT_NE(series, nullptr);
    ASSERT_NE(series->m_pImage, nullptr);
    ASSERT_EQ(series->m_iWidth, kPW);
    HDRPostProcessingDockWidget& d = dock();
    // The texture sliders (grain, depth of field) read the system textures,
    // which lie beside the program in the build folder, not beside the test
    // program; loaded afresh, since cases run before this one in the same
    // program may have emptied slots the window still counts as loaded.
#ifdef TARVO_BUILD_DIR
    Helper::SetAppFolderOverride(QStringLiteral(TARVO_BUILD_DIR));
#endif
    window().m_bSystemTexturesLoaded = false;
    window().ensureSystemTextures();
    Helper::SetAppFolderOverride(QString());
    ASSERT_TRUE(TextureHasContent(900)) << "no grain texture in slot 900";

    // The catalogue's element names, to find the masking curves among the
    // spline rows.
    COperatorCatalogue catalogue;
    catalogue.ReadEmbedded();
    QMap<QString, QStringList> splineNames;
    QMap<QString, QVector<SCatalogueParameter>> sliders;
    for (const SCatalogueOperator& entry : catalogue.Operators())
        for (const SCatalogueParameter& p : entry.vecParameters) {
            if (p.eType == eSPLINE)
                splineNames[entry.record.strKernel] << p.strName;
            if (p.eType == eSLIDER)
                sliders[entry.record.strKernel] << p;
        }

    CPostProcessing plain;
    plain.SetExposureSeries(series);
    const std::vector<uint16_t> before = Run(plain, *series);
    ASSERT_FALSE(before.empty());

    int checked = 0, neutralSeen = 0;
    QStringList unchanged, flatMasks, withoutModel, misListed, offDefault;
    for (int i = 0; i < d.m_vecCatalogue.size(); ++i) {
        SPostProcessingOperator op = d.m_vecCatalogue[i];
        op.bActive = true;
        op.vecParameters = d.parameterRowsFromPage(i);
        const QString kernel = op.strKernel;
        const QString label = kernel + QStringLiteral(" \"") + op.strName + QLatin1Char('"');

        // Each slider row starts at the catalogue's default, within one step
        // of the slider's range.
        const QVector<SCatalogueParameter> catalogueSliders = sliders.value(kernel);
        const auto& pageSliders = d.pageControls(i).m_vecSliders;
        for (qsizetype k = 0; k < catalogueSliders.size() && k < qsizetype(op.vecParameters.size()); ++k) {
            const int span = k < pageSliders.size() ? pageSliders[k]->maximum() - pageSliders[k]->minimum() : 0;
            const float row = op.vecParameters[size_t(k)].pfValues[0];
            if (span <= 0 || std::fabs(row - float(catalogueSliders[k].dDefault)) > 1.0f / float(span) + 1e-6f)
                offDefault << label + QStringLiteral(" \"%1\" %2 (%3)").arg(catalogueSliders[k].strName).arg(row).arg(span);
        }

        // Each masking curve lets the whole operator through: y = 1 at all six points.
        const QStringList splines = splineNames.value(kernel);
        int spline = 0;
        for (const SParameterBlock& row : op.vecParameters) {
            if (row.eType != eSPLINE)
                continue;
            if (splines.value(spline) == QStringLiteral("Maskierung"))
                for (int k = 0; k < 6; ++k)
                    if (row.pfValues[2 * k + 1] != 1.0f) {
                        flatMasks << label;
                        break;
                    }
            ++spline;
        }

        // A look without its network passes the picture through (the dock says so).
        if (MP_AIKernelModelMissing(kernel.toLatin1().constData()) != 0) {
            withoutModel << label;
            continue;
        }
        CPostProcessing setting;
        setting.SetExposureSeries(series);
        setting.m_vecOperators = { op };
        const double share = ChangedShare(Run(setting, *series), before);
        ++checked;
        const bool inactive = !CPostProcessing::IsOperatorEffective(op);
        const bool listed = c_NeutralAtDefaults.contains(kernel);
        if (listed)
            ++neutralSeen;
        // The list and the active test agree: "inactive" marks exactly the
        // operators the test leaves out (a black and white pass after the
        // operator may still change the picture).
        const bool listedInactive =
            listed && QString::fromLatin1(c_NeutralAtDefaults.value(kernel)).startsWith(QStringLiteral("inactive"));
        if (listedInactive != (inactive && share < 0.001))
            misListed << label + (inactive ? QStringLiteral(" inactive") : QStringLiteral(" active"));
        if (listed)
            EXPECT_LT(share, 0.001) << label.toStdString() << " is listed as neutral: "
                                    << c_NeutralAtDefaults.value(kernel);
        else if (c_OpenFaults.contains(kernel))
            EXPECT_LT(share, 0.001) << label.toStdString() << " changes the picture now: take it off the open faults";
        else if (share < 0.001)
            unchanged << label + QStringLiteral(" (%1)").arg(share);
    }
    EXPECT_TRUE(flatMasks.isEmpty()) << "masking curves not full: " << flatMasks.join(", ").toStdString();
    EXPECT_TRUE(offDefault.isEmpty()) << "sliders off their defaults (row, range): "
                                      << offDefault.join(", ").toStdString();
    EXPECT_TRUE(unchanged.isEmpty()) << "unchanged at defaults: " << unchanged.join(", ").toStdString();
    EXPECT_TRUE(misListed.isEmpty()) << "active test and list differ: " << misListed.join(", ").toStdString();
    EXPECT_EQ(neutralSeen, c_NeutralAtDefaults.size());
    // Every accepted entry of the catalogue is built.
    EXPECT_EQ(checked + withoutModel.size(), 114);
    RecordProperty("without_model", withoutModel.join(", ").toStdString());
}

} // namespace
