// The colour module inside the real main window: a series loaded from 16-bit
// TIFF files, the module opened by the post-processing dock, a layer changed
// and accepted, and the post-processing run taking the module's layers from
// the main window's provider.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/editing/mp_color_layers.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/widgets/gui_pushbutton.h"
#include "model/postprocessing_dock.h"

#include <QColor>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;

// What the post-processing run handed to the colour engine.
struct SSeenColourRun
{
    int calls = 0;
    SCMEffectsParams params{};
};

SSeenColourRun& SeenColourRun()
{
    static SSeenColourRun seen;
    return seen;
}

int RecordColourRun(SCMEffectsParams* params)
{
    ++SeenColourRun().calls;
    SeenColourRun().params = *params;
    return MP_UI_CalcCMEffects(params);
}

// A 16-bit TIFF: the left half a red, the right half a blue, both at the
// given brightness (0..1).
bool WriteTwoColourTiff(const QString& path, int w, int h, double level)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    const auto c = [level](double f) { return uint16_t(std::lround(f * level * 65535.0)); };
    for (int y = 0; y < h; ++y) {
        FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
        for (int x = 0; x < w; ++x) {
            const bool red = x < w / 2;
            line[x].red = red ? c(0.8) : c(0.15);
            line[x].green = red ? c(0.25) : c(0.2);
            line[x].blue = red ? c(0.2) : c(0.75);
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

QColor PixelColour(const std::vector<unsigned short>& image, int w, int x, int y)
{
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
    return QColor::fromRgba64(image[i], image[i + 1], image[i + 2]);
}

// Distance of two hues on the hue circle (0..0.5).
double HueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 1.0 - d);
}

class MainWindowColourModule : public CCalcWindowTest
{
protected:
    static constexpr int kTW = 160, kTH = 120;

    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        SeenColourRun() = SSeenColourRun();
        PostProcessingServices::SetEditingEffectsHooks(nullptr, &RecordColourRun);
        m_iColourActive = MP_GetColorModuleActive();
        window().m_pColorModule->Clear();
        MP_UI_SetColorModuleActive(0);
        dock().m_pColorModuleActiveButton->setChecked(false);
    }
    void TearDown() override
    {
        PostProcessingServices::SetEditingEffectsHooks(nullptr, nullptr);
        window().m_pColorModule->Clear();
        if (m_pSetting)
            dock().setPostProcessing(nullptr);
        MP_UI_SetColorModuleActive(m_iColourActive);
        dock().m_pColorModuleActiveButton->setChecked(m_iColourActive != 0);
        CCalcWindowTest::TearDown();
        m_pSetting.reset();
    }
    static HDRPostProcessingDockWidget& dock() { return *window().m_pPostProcessingDockWidget; }
    static CColorModule& module() { return *window().m_pColorModule; }

    // Three TIFFs at three brightnesses loaded and fused, in the
    // post-processing view at full size with a brightening setting.
    void LoadTiffSeriesIntoPostProcessing()
    {
        QStringList paths;
        const double levels[3] = {0.45, 0.6, 0.75};
        for (int i = 0; i < 3; ++i) {
            paths << m_Dir.filePath(QStringLiteral("colour_%1.tif").arg(i));
            ASSERT_TRUE(WriteTwoColourTiff(paths.back(), kTW, kTH, levels[i]));
        }
        HDRMainWindow& w = window();
        testing::internal::CaptureStdout();
        w.loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        CExposureSeries* series = w.m_pExposureSeries;
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(series->m_vExposures.size(), 3u);
        ASSERT_TRUE(series->CalcHDR(true, true));
        m_pSetting = std::make_unique<CPostProcessing>();
        m_pSetting->m_vecOperators.push_back(TestSupport::BrightenOperator());
        w.m_pCurrentPostProcessing = m_pSetting.get();
        dock().setPostProcessing(m_pSetting.get());
        w.updateDockWidgets(3);
        w.previewModeToggled(false);
        m_pSetting->m_bForceUpdate = true;
        w.updateCurrentPostProcessing();
        m_pSetting->m_bForceUpdate = false;
    }
    // A copy of the post-processed image and its size.
    std::vector<unsigned short> PostProcessed(int* w, int* h)
    {
        const unsigned short* p = window().getPostProcessedImage(w, h);
        if (!p || *w <= 0 || *h <= 0)
            return {};
        return std::vector<unsigned short>(p, p + size_t(*w) * size_t(*h) * 3);
    }
    // Opens the module through the dock's button; once it shows, edit runs
    // and the window is accepted. The number of times it showed.
    int OpenAndAccept(const std::function<void()>& edit)
    {
        int shown = 0;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!module().isVisible() || shown > 0)
                return;
            ++shown;
            edit();
            module().OnClose();
        });
        closer.start();
        testing::internal::CaptureStdout();
        dock().colorModuleOpenButtonClicked();
        testing::internal::GetCapturedStdout();
        return shown;
    }
    // Adds a layer that turns the colour picked to its hue plus hueShift,
    // keeping saturation and value.
    ColorModule::SColorLayerSettings& AddShiftLayer(const QColor& picked, float hueShift)
    {
        ColorModule::CColorControls& list = *module().m_pColorControls;
        EXPECT_TRUE(list.AddLayer());
        ColorModule::SColorLayerSettings& s = list.Layer(list.LayerCount() - 1)->m_sSettings;
        s.SetSrcSelection(float(picked.hsvHueF()), float(picked.hsvSaturationF()), float(picked.valueF()), -0.08f,
                          0.08f, -0.3f, 0.3f);
        s.m_fDstHue = std::fmod(s.m_fSrcHue + hueShift, 1.0f);
        s.m_fDstSat = s.m_fSrcSat;
        s.m_fDstVal = s.m_fSrcVal;
        s.m_bActive = true;
        return s;
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<CPostProcessing> m_pSetting;
    int m_iColourActive = 0;
};

TEST_F(MainWindowColourModule, AnAcceptedLayerReachesThePostProcessingRunAndRecoloursOnlyItsColour)
{
    LoadTiffSeriesIntoPostProcessing();
    int w = 0, h = 0;
    const std::vector<unsigned short> before = PostProcessed(&w, &h);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(SeenColourRun().calls, 0);  // the module is off so far
    const QColor red = PixelColour(before, w, w / 4, h / 2);
    const QColor blue = PixelColour(before, w, 3 * w / 4, h / 2);
    ASSERT_LT(HueDistance(red.hsvHueF(), 0.0), 0.08);
    ASSERT_LT(HueDistance(blue.hsvHueF(), 0.62), 0.1);

    ColorModule::SColorLayerSettings* layer = nullptr;
    EXPECT_EQ(OpenAndAccept([&] { layer = &AddShiftLayer(red, 0.33f); }), 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(MP_GetColorModuleActive(), 1);

    // The run got the layer from the module's block, on the result image.
    ASSERT_GE(SeenColourRun().calls, 1);
    const SCMEffectsParams& p = SeenColourRun().params;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p.aiActive[i], i == 0 ? 1 : 0) << i;
    EXPECT_FLOAT_EQ(p.afSrcHueMin[0], layer->m_fSrcHueMin);
    EXPECT_FLOAT_EQ(p.afSrcHueMax[0], layer->m_fSrcHueMax);
    EXPECT_FLOAT_EQ(p.afDstHue[0], layer->m_fDstHue);
    int rw = 0, rh = 0;
    const std::vector<unsigned short> after = PostProcessed(&rw, &rh);
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    EXPECT_EQ(p.iWidth, w);
    EXPECT_EQ(p.iHeight, h);
    EXPECT_EQ(p.pSrc, p.pDst);
    EXPECT_EQ(p.pDst, window().getPostProcessedImage(&rw, &rh));

    // The red half turned green; the blue half is untouched.
    int recoloured = 0, kept = 0, samples = 0;
    QString firstMiss;
    for (int y = 4; y < h - 4; y += 7)
        for (int x = 4; x < w - 4; x += 5) {
            if (std::abs(x - w / 2) < 6)
                continue;
            ++samples;
            const QColor was = PixelColour(before, w, x, y);
            const QColor now = PixelColour(after, w, x, y);
            const bool ok = x < w / 2 ? HueDistance(now.hsvHueF(), std::fmod(was.hsvHueF() + 0.33, 1.0)) < 0.05
                                      : now.rgba64() == was.rgba64();
            (x < w / 2 ? recoloured : kept) += ok ? 1 : 0;
            if (!ok && firstMiss.isEmpty())
                firstMiss = QStringLiteral("%1,%2: hue %3 -> %4").arg(x).arg(y).arg(was.hsvHueF()).arg(now.hsvHueF());
        }
    EXPECT_GT(recoloured, 0);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(recoloured + kept, samples) << "first miss at " << firstMiss.toStdString();

    // Switched off in the dock, the run no longer recolours.
    dock().m_pColorModuleActiveButton->click();
    EXPECT_EQ(MP_GetColorModuleActive(), 0);
    m_pSetting->m_bForceUpdate = true;
    window().updateCurrentPostProcessing();
    EXPECT_EQ(PostProcessed(&rw, &rh), before);
}

TEST_F(MainWindowColourModule, TheProviderHandsOnTheModulesCurrentExternalBlock)
{
    CColorModule& m = module();
    const SCMEffectsParams* empty = PostProcessingServices::ColorModuleParameters();
    ASSERT_EQ(empty, &m.m_sParams.sParams);
    EXPECT_EQ(m.m_sParams.eMode, CColorModule::eEXTERNAL);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(empty->aiActive[i], 0) << i;

    // Layers changed after the last call show in the next one; a block left
    // in another mode is turned back to the external one.
    ColorModule::SColorLayerSettings& first = AddShiftLayer(QColor::fromHsvF(0.1f, 0.7f, 0.8f), 0.2f);
    ColorModule::SColorLayerSettings& second = AddShiftLayer(QColor::fromHsvF(0.6f, 0.5f, 0.7f), 0.4f);
    first.m_bActive = false;
    m.m_sParams.eMode = CColorModule::eRESULT;
    const SCMEffectsParams* p = PostProcessingServices::ColorModuleParameters();
    ASSERT_EQ(p, &m.m_sParams.sParams);
    EXPECT_EQ(m.m_sParams.eMode, CColorModule::eEXTERNAL);
    EXPECT_EQ(p->aiActive[0], 0);
    EXPECT_EQ(p->aiActive[1], 1);
    EXPECT_FLOAT_EQ(p->afDstHue[1], second.m_fDstHue);
    EXPECT_FLOAT_EQ(p->afSrcSatMin[1], second.m_fSrcSatMin);
    EXPECT_EQ(p->pSrc, nullptr);
    EXPECT_EQ(p->iWidth, 0);

    second.m_fDstHue = 0.9f;
    EXPECT_FLOAT_EQ(PostProcessingServices::ColorModuleParameters()->afDstHue[1], 0.9f);
}

} // namespace
