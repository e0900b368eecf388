/*
 * Drives a real HDROptionsWindow over a temporary options.ini and checks which values reach the
 * controls, the MP_ engine settings and the file. Controls go to the engine and the file through
 * applyClicked(), and the file comes back to the controls through readOptionsFile(); a few
 * settings reach the engine without Apply. The window already reads and writes its options while
 * it is built, so the fixture prepares the folder first. The engine settings are shared by the
 * whole process, which is why TearDown sets several of them back. Some tests also use the window's
 * state from a second thread.
 */
#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>

namespace {

// A temporary user folder with the options window built in it.
class OptionsCalculationTest : public ::testing::Test
{
protected:
    // The order counts: the folder variable is set and the program folder made before the window
    // is built, because its constructor already works on options.ini. The old variable and
    // calculation mode are kept for TearDown.
    void SetUp() override
    {
        m_SavedHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", m_Home.path().toLocal8Bit());
        QDir().mkpath(m_Home.path() + QStringLiteral("/Tarvo 6 Pro/"));
        m_iForceMode = MP_GetCalcForceMode();
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        m_pWindow = std::make_unique<HDROptionsWindow>();
    }
    // The window is destroyed first, while the temporary folder and the test's engine mode are
    // still in place. The engine settings outlive the window, so they then get fixed values or the
    // saved mode, and the next test does not start from this one's sliders.
    void TearDown() override
    {
        m_pWindow.reset();
        MP_UI_SetCalcForceMode(m_iForceMode);
        MP_UI_SetMultithreadCompression(1);
        MP_UI_SetTM3dLevel(0);
        MP_UI_SetLuminancePerPixelFlags(0);
        MP_InitLuminanceWeights();
        qputenv("HOME_FOR_TESTS", m_SavedHome);
    }
    HDROptionsWindow& w() { return *m_pWindow; }
    QString OptionsFile() const { return m_Home.path() + QStringLiteral("/Tarvo 6 Pro/options.ini"); }
    // Replaces the whole file, so a key that is not in bytes is missing at the next read. The file
    // is closed when the helper returns, before the window reads it. A failed open ends this
    // helper through ASSERT_TRUE, not the calling test.
    void WriteOptions(const QByteArray& bytes) const
    {
        QFile file(OptionsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Opens the ini file anew, so a check sees what was stored and not what a control shows. A
    // missing key gives an invalid QVariant, for which isNull() is true and toInt() is 0.
    QVariant Stored(const char* key) const
    {
        return QSettings(OptionsFile(), QSettings::IniFormat).value(QLatin1String(key));
    }
    // Moves a slider as the user does: the inner slider reports the value.
    static void Move(HDRSlider* slider, int value) { slider->innerSlider()->setValue(value); }
    // Gives the slider positions as whole numbers: 21 stands for a weight of 0.21. They can differ
    // from the engine's weights by rounding, as 33 does for one third.
    void ShowLuminance(int& r, int& g, int& b)
    {
        r = w().m_pLuminanceRSlider->value();
        g = w().m_pLuminanceGSlider->value();
        b = w().m_pLuminanceBSlider->value();
    }

    QTemporaryDir m_Home;
    QByteArray m_SavedHome;
    int m_iForceMode = 0;
    std::unique_ptr<HDROptionsWindow> m_pWindow;
};

// The mask drops the alpha byte, so red, green and blue alone decide whether a pixel is white.
bool CalcPreviewWhite(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xffffffu) == 0xffffffu;
}

// Each table moves one slider, applies, and reads the derived number back from the engine. Quality
// and curve are tried at both ends of their range and at one value between.
TEST_F(OptionsCalculationTest, ApplyHandsTheDerivedValuesToTheEngine)
{
    const struct
    {
        int quality;
        float multiplier;
        int preview;
    } qualities[] = { { 1, 0.1314f, 40 }, { 150, 0.7366f, 81 }, { 200, 1.0f, 95 } };
    for (const auto& c : qualities) {
        Move(w().m_pQualitySlider, c.quality);
        EXPECT_TRUE(w().m_pApplyButton->isEnabled());
        w().applyClicked();
        EXPECT_NEAR(MP_GetUnitKernelMultiplier(), c.multiplier, 5e-4f) << c.quality;
        // The pixmap grows with the quality, from 40 to 95 pixels, while the label around it keeps
        // its 101 by 101.
        const QPixmap preview = w().m_pQualityLabel->pixmap();
        EXPECT_EQ(preview.size(), QSize(c.preview, c.preview)) << c.quality;
        EXPECT_EQ(w().m_pQualityLabel->size(), QSize(101, 101));
    }

    const struct
    {
        int shape;
        float exponent;
        bool cornerWhite;
    } shapes[] = { { 100, 0.0f, true }, { 1, 7.0f, false } };
    for (const auto& c : shapes) {
        Move(w().m_pSuperquadricSlider, c.shape);
        w().applyClicked();
        EXPECT_NEAR(MP_GetKernelExponent(), c.exponent, 1e-6f) << c.shape;
        const QImage image = w().m_pQualityLabel->pixmap().toImage();
        ASSERT_FALSE(image.isNull());
        const int h = image.height();
        // e = 0 fills the whole footprint, a star of e = 7 leaves its corners grey
        EXPECT_EQ(CalcPreviewWhite(image, 1, 1), c.cornerWhite) << c.shape;
        EXPECT_EQ(CalcPreviewWhite(image, 1, h - 2), c.cornerWhite) << c.shape;
        // The middle of the top edge is white for both shapes. Together with the corners this
        // tells a star from an image that is merely grey or too small.
        EXPECT_TRUE(CalcPreviewWhite(image, image.width() / 2, 1)) << c.shape;
    }

    // The rows fit a straight line: curve 0 lies midway between -100 and 100, and (4 + 0.25) / 2 =
    // 2.125.
    const struct
    {
        int curve;
        float exponent;
    } curves[] = { { -100, 4.0f }, { 0, 2.125f }, { 100, 0.25f } };
    for (const auto& c : curves) {
        Move(w().m_pOptimizeSlider, c.curve);
        w().applyClicked();
        EXPECT_NEAR(MP_GetOptimizeLatitudeExponent(), c.exponent, 1e-6f) << c.curve;
        EXPECT_EQ(w().m_pOptimizeLabel->pixmap().size(), QSize(101, 51));
    }

    // the iteration slider reaches the engine at once, never through Apply
    Move(w().m_pTM3dRSlider, 10);
    EXPECT_EQ(MP_GetTM3dLevel(), 10);
    // Changes the engine while the slider still stands at 10. If Apply handed the slider over, the
    // level would be 10 again instead of 3.
    MP_UI_SetTM3dLevel(3);
    w().applyClicked();
    EXPECT_EQ(MP_GetTM3dLevel(), 3);
    // Shows that Apply did write the file, so the missing TM3d key in the next check is not just
    // the result of an empty file.
    EXPECT_FALSE(Stored("quality/quality").isNull());
    EXPECT_FALSE(QSettings(OptionsFile(), QSettings::IniFormat).allKeys().join(' ').contains("TM3d"));

    w().m_pBlurModeComboBox->setCurrentIndex(3);
    w().applyClicked();
    EXPECT_EQ(MP_GetHDRBlurMode(), 3);
    EXPECT_EQ(Stored("hdr/blurmode").toInt(), 3);
}

// A stored rate picks one of the level buttons, and Apply then hands out the rate of that button,
// not the number from the file.
TEST_F(OptionsCalculationTest, StoredSampleRatesSelectTheirLevel)
{
    // 0.8 lies 0.15 above 0.65 and 0.2 below 1.0, and goes to button 1. Text that is no usable
    // number ends at button 1 as well.
    const struct
    {
        const char* stored;
        int button;
        float rate;
    } cases[] = { { "1.005", 2, 1.0f }, { "0.8", 1, 0.65f }, { "3.9", 5, 3.9f },
                  { "2.5", 4, 2.5f },   { "nan", 1, 0.65f }, { "abc", 1, 0.65f } };
    for (const auto& c : cases) {
        WriteOptions(QByteArray("[quality]\nsamplerate=") + c.stored + "\n");
        w().readOptionsFile();
        for (int i = 0; i < HDROptionsWindow::c_iSampleRateCount; ++i)
            EXPECT_EQ(w().m_pSampleRateButtons[i]->isChecked(), i == c.button) << c.stored << " " << i;
        // Apply replaces the stored number by the level's own rate: 1.005 becomes 1.0 in the
        // engine and in the file.
        w().applyClicked();
        EXPECT_FLOAT_EQ(MP_GetSampleRate(), c.rate) << c.stored;
        EXPECT_FLOAT_EQ(Stored("quality/samplerate").toFloat(), c.rate) << c.stored;
    }
    // a click selects one level only; no level at all gives 0.65
    w().m_pSampleRateButtons[3]->click();
    for (int i = 0; i < HDROptionsWindow::c_iSampleRateCount; ++i)
        EXPECT_EQ(w().m_pSampleRateButtons[i]->isChecked(), i == 3) << i;
    // A plain checkable button would switch off at its second click. Here it has to stay on, so
    // that clicking cannot leave the window without a level.
    w().m_pSampleRateButtons[3]->click();
    EXPECT_TRUE(w().m_pSampleRateButtons[3]->isChecked());
    // Setting the state from code reaches what the second click could not: no button is checked,
    // and Apply has to fall back to 0.65.
    w().m_pSampleRateButtons[3]->setChecked(false);
    w().applyClicked();
    EXPECT_FLOAT_EQ(MP_GetSampleRate(), 0.65f);
    // Hidden does not mean unused: the stored rates 2.5 and 3.9 selected buttons 4 and 5 above.
    // isHidden() is asked rather than isVisible(), which would also depend on whether the window
    // itself is shown.
    EXPECT_TRUE(w().m_pSampleRateButtons[4]->isHidden());
    EXPECT_TRUE(w().m_pSampleRateButtons[5]->isHidden());
}

// The blocks build on one another: each starts from the preset and slider positions that the one
// before left, so moving or dropping a block changes the numbers expected further down.
TEST_F(OptionsCalculationTest, LuminancePresetsAndCoupledSliders)
{
    int r = 0, g = 0, b = 0;
    // SCA on by default: "Linear", locked
    EXPECT_TRUE(w().m_pLuminanceAutoCheckBox->isChecked());
    EXPECT_TRUE(ExposureServices::SmartColorspaceAdaption());
    EXPECT_EQ(w().m_pLuminancePresetsComboBox->currentIndex(), 1);
    EXPECT_FALSE(w().m_pLuminanceRSlider->isEnabled());
    // Switching both flags off frees the controls but leaves the preset at index 1, so the weights
    // do not jump.
    w().setLuminanceAutoFlags(false, false);
    EXPECT_FALSE(ExposureServices::SmartColorspaceAdaption());
    EXPECT_FALSE(ExposureServices::LuminanceAutoOption());
    EXPECT_EQ(w().m_pLuminancePresetsComboBox->currentIndex(), 1);
    for (QWidget* c : std::initializer_list<QWidget*>{ w().m_pLuminancePresetsComboBox, w().m_pLuminanceRSlider,
                                                       w().m_pLuminanceGSlider, w().m_pLuminanceBSlider,
                                                       w().m_pLuminanceColorLabel, w().m_pLuminanceGrayLabel })
        EXPECT_TRUE(c->isEnabled());
    // The per-pixel box works the other way round from the controls above: it is disabled while
    // SCA is off and available while it is on.
    EXPECT_FALSE(w().m_pLuminanceAutoPerPixelCheckBox->isEnabled());

    // Index 1 is current before the loop, so the order 3, 2, 1 makes each row a real change of
    // preset. Index 1 shows 33 three times, a sum of 99, yet the engine gets 33 / 99 = 1/3,
    // because the weights are divided by their sum.
    const struct
    {
        int index, r, g, b;
        float wr, wg, wb;
    } presets[] = { { 3, 21, 72, 7, 0.21f, 0.72f, 0.07f },
                    { 2, 30, 59, 11, 0.30f, 0.59f, 0.11f },
                    { 1, 33, 33, 33, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f } };
    for (const auto& p : presets) {
        w().m_pLuminancePresetsComboBox->setCurrentIndex(p.index);
        ShowLuminance(r, g, b);
        EXPECT_EQ(r, p.r);
        EXPECT_EQ(g, p.g);
        EXPECT_EQ(b, p.b);
        w().applyClicked();
        float er = 0, eg = 0, eb = 0;
        MP_GetLuminanceWeights(&er, &eg, &eb);
        EXPECT_NEAR(er, p.wr, 1e-6f) << p.index;
        EXPECT_NEAR(eg, p.wg, 1e-6f) << p.index;
        EXPECT_NEAR(eb, p.wb, 1e-6f) << p.index;
        EXPECT_NEAR(Stored("luminance/r").toFloat(), p.wr, 1e-6f) << p.index;
        EXPECT_NEAR(Stored("luminance/g").toFloat(), p.wg, 1e-6f) << p.index;
        EXPECT_NEAR(Stored("luminance/b").toFloat(), p.wb, 1e-6f) << p.index;
        // Apply scales the weights for the engine without touching the sliders: at index 1 they
        // still add up to 99.
        ShowLuminance(r, g, b);
        EXPECT_EQ(r + g + b, p.r + p.g + p.b) << p.index;
    }

    // from HDTV, R to 60: the others keep their proportion, the sum stays 100
    w().m_pLuminancePresetsComboBox->setCurrentIndex(3);
    // R = 60 leaves 40 for G and B, shared as 72 to 7. 72 * 40 / 79 = 36.5 and 7 * 40 / 79 = 3.5
    // are cut to 36 and 3, and the moved slider takes up the rest: 100 - 39 = 61.
    Move(w().m_pLuminanceRSlider, 60);
    ShowLuminance(r, g, b);
    EXPECT_EQ(g, 36);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(r, 61);
    EXPECT_EQ(w().m_pLuminancePresetsComboBox->currentIndex(), 0);
    // The entry is compared through tr() in the window's own context, so the check also holds when
    // a translation is loaded.
    EXPECT_EQ(w().m_pLuminancePresetsComboBox->currentText(), HDROptionsWindow::tr("Benutzer"));
    // R takes the whole sum, so G and B drop to 0 and their old proportion is lost for the next
    // move.
    Move(w().m_pLuminanceRSlider, 100);
    ShowLuminance(r, g, b);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // G and B are both 0, so there is no proportion to keep and their sum cannot be a divisor. The
    // remaining 60 is split evenly into 30 and 30.
    Move(w().m_pLuminanceRSlider, 40);
    ShowLuminance(r, g, b);
    EXPECT_EQ(g, 30);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(r, 40);
    // R = 40 and G = 30 share the remaining 50: 40 * 50 / 70 = 28.6 becomes 28, 30 * 50 / 70 =
    // 21.4 becomes 21, and B ends at 100 - 49 = 51, one above the value it was moved to.
    Move(w().m_pLuminanceBSlider, 50);
    ShowLuminance(r, g, b);
    EXPECT_EQ(r + g + b, 100);
    EXPECT_EQ(b, 51);

    // the grey preview follows the weights
    const QImage before = w().m_pLuminanceGrayLabel->pixmap().toImage();
    w().m_pLuminancePresetsComboBox->setCurrentIndex(3);
    EXPECT_NE(w().m_pLuminanceGrayLabel->pixmap().toImage(), before);
    EXPECT_FALSE(w().m_pLuminanceColorLabel->pixmap().isNull());

    // SCA on forces "Linear" and locks the controls
    w().setLuminanceAutoFlags(true, false);
    EXPECT_EQ(w().m_pLuminancePresetsComboBox->currentIndex(), 1);
    // R has to leave the 21 of preset 3, which shows that the sliders follow the forced preset and
    // are not merely locked.
    ShowLuminance(r, g, b);
    EXPECT_EQ(r, 33);
    for (QWidget* c : std::initializer_list<QWidget*>{ w().m_pLuminancePresetsComboBox, w().m_pLuminanceRSlider,
                                                       w().m_pLuminanceGSlider, w().m_pLuminanceBSlider,
                                                       w().m_pLuminanceColorLabel, w().m_pLuminanceGrayLabel })
        EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(w().m_pLuminanceAutoPerPixelCheckBox->isEnabled());
}

TEST_F(OptionsCalculationTest, ScaAndSupersamplingClicks)
{
    // SCA has to be on before the per-pixel box is clicked, because Qt ignores click() on a
    // disabled button.
    w().setLuminanceAutoFlags(true, false);
    w().m_pLuminanceAutoPerPixelCheckBox->click();
    // The engine gets the flags at the click itself; Apply is enabled as well, since the file is
    // written there.
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0x2221);
    EXPECT_TRUE(w().m_pApplyButton->isEnabled());
    // SCA clicked off turns supersampling and the engine flag off
    w().m_pLuminanceAutoCheckBox->click();
    EXPECT_FALSE(w().m_pLuminanceAutoCheckBox->isChecked());
    EXPECT_FALSE(w().m_pLuminanceAutoPerPixelCheckBox->isChecked());
    EXPECT_FALSE(w().m_pLuminanceAutoPerPixelCheckBox->isEnabled());
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0);
    EXPECT_TRUE(w().m_pLuminanceRSlider->isEnabled());
    w().applyClicked();
    EXPECT_FALSE(Stored("luminance/auto").toBool());
    EXPECT_FALSE(Stored("luminance/perpixel").toBool());

    // the read pass hands the stored per-pixel state to the engine
    WriteOptions("[luminance]\nauto=true\nperpixel=true\n");
    w().readOptionsFile();
    EXPECT_TRUE(w().m_pLuminanceAutoCheckBox->isChecked());
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0x2221);
    // The box is still on from the previous read. A missing perpixel key counts as off, it does
    // not keep the box as it was.
    WriteOptions("[luminance]\nauto=true\n");
    w().readOptionsFile();
    EXPECT_FALSE(w().m_pLuminanceAutoPerPixelCheckBox->isChecked());
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0);
}

// The stored r, g and b count only together with a preset key. The first file has none, so the
// sliders stay at the 30, 59 and 11 of preset 2.
TEST_F(OptionsCalculationTest, WeightKeysNeedTheStoredPreset)
{
    w().setLuminanceAutoFlags(false, false);
    w().m_pLuminancePresetsComboBox->setCurrentIndex(2);
    WriteOptions("[luminance]\nauto=false\nr=0.9\ng=0.05\nb=0.05\n");
    w().readOptionsFile();
    int r = 0, g = 0, b = 0;
    ShowLuminance(r, g, b);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(g, 59);
    EXPECT_EQ(b, 11);
    // The same weights with preset=0 are taken over: 0.9, 0.05 and 0.05 put the sliders at 90, 5
    // and 5.
    WriteOptions("[luminance]\nauto=false\npreset=0\nr=0.9\ng=0.05\nb=0.05\n");
    w().readOptionsFile();
    ShowLuminance(r, g, b);
    EXPECT_EQ(r, 90);
    EXPECT_EQ(g, 5);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(w().m_pLuminancePresetsComboBox->currentIndex(), 0);

    // applyLuminanceWeights hands the sliders to the engine, from a thread
    // through the values the GUI thread mirrored, and on the GUI thread
    float er = 0, eg = 0, eb = 0;
    // join() waits for the thread, so its weights are in the engine before this thread reads them.
    std::thread([] { ExposureServices::ApplyLuminanceWeights(); }).join();
    MP_GetLuminanceWeights(&er, &eg, &eb);
    EXPECT_NEAR(er, 0.9f, 1e-6f);
    EXPECT_NEAR(eg, 0.05f, 1e-6f);
    // Resets the engine's weights, so that the 0.9 below has to come from the window's own call
    // and cannot be left over from the thread.
    MP_InitLuminanceWeights();
    w().applyLuminanceWeights();
    MP_GetLuminanceWeights(&er, &eg, &eb);
    EXPECT_NEAR(er, 0.9f, 1e-6f);
}

// One thread applies and reads the weights while the GUI thread keeps changing them. A triple put
// together from two slider states would show as a sum other than 1.
TEST_F(OptionsCalculationTest, ApplyLuminanceWeightsFromAThreadWhileTheSlidersMove)
{
    // With SCA on the preset is forced and the sliders are locked, so it is switched off to let
    // the moved sliders supply the weights.
    w().setLuminanceAutoFlags(false, false);
    std::atomic<bool> stop{ false };
    // The worker just counts; the one EXPECT on the count runs on the test's thread after the
    // join.
    std::atomic<int> bad{ 0 };
    std::thread worker([&] {
        while (!stop.load()) {
            ExposureServices::ApplyLuminanceWeights();
            float r = 0, g = 0, b = 0;
            MP_GetLuminanceWeights(&r, &g, &b);
            // The negated comparison also catches nan: every comparison with nan is false, so a
            // plain "greater than" test would let it pass.
            if (!(std::fabs(r + g + b - 1.0f) < 1e-4f))
                bad.fetch_add(1);
        }
    });
    // R runs through 0 to 100 in order. G jumps in steps of 7 modulo 101, for example from 98 to
    // 4, so successive states differ widely. Each move also shifts the other two sliders through
    // the coupling.
    for (int i = 0; i < 300; ++i) {
        Move(w().m_pLuminanceRSlider, i % 101);
        Move(w().m_pLuminanceGSlider, (i * 7) % 101);
    }
    // The flag is set before join(), as the worker's loop has no other end.
    stop.store(true);
    worker.join();
    EXPECT_EQ(bad.load(), 0);
    // the last slider state reached the engine
    ExposureServices::ApplyLuminanceWeights();
    float r = 0, g = 0, b = 0;
    MP_GetLuminanceWeights(&r, &g, &b);
    // The engine's weight is the slider's share of the sum, so the check also holds when rounding
    // leaves the sum beside 1.
    const float sum = w().m_pLuminanceRSlider->valueRel() + w().m_pLuminanceGSlider->valueRel() +
                      w().m_pLuminanceBSlider->valueRel();
    EXPECT_NEAR(r, w().m_pLuminanceRSlider->valueRel() / sum, 1e-6f);
}

TEST_F(OptionsCalculationTest, MaskModeIsStoredAndMirrored)
{
    EXPECT_EQ(w().m_pVRMaskComboBox->currentIndex(), 0);
    WriteOptions("[mask]\nvrmode=1\n");
    w().readOptionsFile();
    EXPECT_EQ(w().m_pVRMaskComboBox->currentIndex(), 1);
    EXPECT_EQ(w().maskMode(), 1);
    // std::launch::async forces a second thread; with the default policy the lambda could run on
    // this one. get() waits for it, so the window outlives the call.
    EXPECT_EQ(std::async(std::launch::async, [this] { return w().maskMode(); }).get(), 1);
    w().applyClicked();
    EXPECT_EQ(Stored("mask/vrmode").toInt(), 1);
    // The third flag alone is enough to bring the mask mode back from 1 to 0.
    w().setDefaults(false, false, true, false, false);
    EXPECT_EQ(w().maskMode(), 0);
}

TEST_F(OptionsCalculationTest, StorageFormatDefaultsAndLosslessCoupling)
{
    EXPECT_EQ(w().m_pFFjpgQualitySlider->value(), 95);
    EXPECT_EQ(w().m_pFFwebpQualitySlider->value(), 75);
    EXPECT_EQ(w().m_pFFtifCompressionComboBox->currentIndex(), 0);
    EXPECT_EQ(w().m_pFFpngCompressionComboBox->currentIndex(), 2);
    for (QCheckBox* box : { w().m_pFFjpgOptimizeCheckBox, w().m_pFFjpgProgressiveCheckBox,
                            w().m_pFFpngInterlaceCheckBox, w().m_pFFwebpLosslessCheckBox })
        EXPECT_FALSE(box->isChecked());
    w().m_pFFwebpLosslessCheckBox->setChecked(true);
    EXPECT_FALSE(w().m_pFFwebpQualitySlider->isEnabled());
    w().m_pFFwebpLosslessCheckBox->setChecked(false);
    EXPECT_TRUE(w().m_pFFwebpQualitySlider->isEnabled());

    // a stored lossless box disables the slider at start
    WriteOptions("[fileformat]\nm_pFFwebpLosslessCheckBox=true\nm_pFFtifCompressionComboBox=7\n");
    // The old window is destroyed before the new one is built. The assignment alone would build
    // the second window while the first still exists.
    m_pWindow.reset();
    m_pWindow = std::make_unique<HDROptionsWindow>();
    EXPECT_TRUE(w().m_pFFwebpLosslessCheckBox->isChecked());
    EXPECT_FALSE(w().m_pFFwebpQualitySlider->isEnabled());
    // index 7 leaves no current item; Apply stores -1
    EXPECT_EQ(w().m_pFFtifCompressionComboBox->currentIndex(), -1);
    // applyClicked() is not called in this test: the -1 has replaced the 7 in the file by the time
    // the new window is built.
    EXPECT_EQ(Stored("fileformat/m_pFFtifCompressionComboBox").toInt(), -1);

    // The page is chosen first, as defaultClicked() has no argument that says which controls to
    // reset.
    w().m_pTabWidget->setCurrentIndex(3);
    w().defaultClicked();
    EXPECT_FALSE(w().m_pFFwebpLosslessCheckBox->isChecked());
    EXPECT_EQ(w().m_pFFtifCompressionComboBox->currentIndex(), 0);
}

// Sends each whole number of four slider ranges through the file and back, 592 in all. Such a trip
// can lose a step when a fraction is cut instead of rounded: 0.29 * 100 in double is just below 29
// and would come back as 28.
TEST_F(OptionsCalculationTest, SliderValuesSurviveApplyAndRead)
{
    const struct
    {
        HDRSlider* HDROptionsWindow::*slider;
        int minimum, maximum;
    } sliders[] = { { &HDROptionsWindow::m_pFFjpgQualitySlider, 10, 100 },
                    { &HDROptionsWindow::m_pFFwebpQualitySlider, 1, 100 },
                    { &HDROptionsWindow::m_pOptimizeSlider, -100, 100 },
                    { &HDROptionsWindow::m_pQualitySlider, 1, 200 } };
    for (const auto& s : sliders) {
        HDRSlider* slider = w().*s.slider;
        EXPECT_EQ(slider->minimum(), s.minimum);
        EXPECT_EQ(slider->maximum(), s.maximum);
        for (int v = s.minimum; v <= s.maximum; ++v) {
            slider->setValueSilently(v);
            w().applyClicked();
            // Parks the slider at an end that differs from v, so a read that changes nothing
            // cannot pass.
            slider->setValueSilently(v == s.minimum ? s.maximum : s.minimum);
            w().readOptionsFile();
            ASSERT_EQ(slider->value(), v) << slider->title().toStdString();
        }
    }
}

TEST_F(OptionsCalculationTest, HostileValuesLeaveControlsInRange)
{
    // The four files hold nan, numbers far beyond the int range, plain text, and negative indexes.
    // A float such as 1e30 has to be limited before it is converted to int, because C++ leaves an
    // out-of-range conversion undefined.
    const QByteArray cases[] = {
        "[quality]\nquality=nan\nkernelexp=nan\nsamplerate=nan\n[hdr]\nblurmode=nan\noptimize=nan\n"
        "[luminance]\npreset=nan\nr=nan\ng=nan\nb=nan\n[mask]\nvrmode=nan\n"
        "[fileformat]\nm_pFFjpgQualitySlider=nan\nm_pFFwebpQualitySlider=nan\n",
        "[quality]\nquality=1e30\nkernelexp=-1e30\nsamplerate=1e30\n[hdr]\nblurmode=1e30\noptimize=1e30\n"
        "[luminance]\nauto=false\npreset=1e30\nr=1e30\ng=-1e30\nb=1e30\n[mask]\nvrmode=1e30\n"
        "[fileformat]\nm_pFFjpgQualitySlider=1e30\nm_pFFwebpQualitySlider=-1e30\n",
        "[quality]\nquality=abc\nsamplerate=abc\n[hdr]\nblurmode=abc\n[luminance]\npreset=abc\nr=abc\n"
        "[fileformat]\nm_pFFjpgQualitySlider=abc\nm_pFFtifCompressionComboBox=abc\nm_pFFpngInterlaceCheckBox=abc\n",
        "[hdr]\nblurmode=-3\n[luminance]\nauto=false\npreset=-2\n[mask]\nvrmode=-1\n"
        "[fileformat]\nm_pFFtifCompressionComboBox=-5\nm_pFFpngCompressionComboBox=-1\n",
    };
    // All files go through the same window, so a key that one file leaves out meets the state left
    // by the file before it.
    for (const QByteArray& bytes : cases) {
        WriteOptions(bytes);
        w().readOptionsFile();
        for (HDRSlider* s : { w().m_pQualitySlider, w().m_pSuperquadricSlider, w().m_pOptimizeSlider,
                              w().m_pLuminanceRSlider, w().m_pLuminanceGSlider, w().m_pLuminanceBSlider,
                              w().m_pFFjpgQualitySlider, w().m_pFFwebpQualitySlider }) {
            EXPECT_GE(s->value(), s->minimum()) << bytes.constData();
            EXPECT_LE(s->value(), s->maximum()) << bytes.constData();
        }
        // Unusable rates must still end in exactly one checked level, neither none nor two.
        int selected = 0;
        for (QPushButton* button : w().m_pSampleRateButtons)
            selected += button->isChecked() ? 1 : 0;
        EXPECT_EQ(selected, 1) << bytes.constData();
        // The values now travel on to the engine and the file, so a bad number that the controls
        // hide would show up in the checks below.
        w().applyClicked();
        EXPECT_TRUE(w().lastWriteSucceeded());
        EXPECT_TRUE(std::isfinite(MP_GetUnitKernelMultiplier()));
        EXPECT_TRUE(std::isfinite(MP_GetKernelExponent()));
        EXPECT_TRUE(std::isfinite(MP_GetOptimizeLatitudeExponent()));
        EXPECT_GE(MP_GetHDRBlurMode(), 0);
        EXPECT_LE(MP_GetHDRBlurMode(), 3);
        float r = 0, g = 0, b = 0;
        MP_GetLuminanceWeights(&r, &g, &b);
        // The weights come from a division by their sum, so three sliders at 0 would appear here
        // as nan unless that case is handled.
        EXPECT_TRUE(std::isfinite(r) && std::isfinite(g) && std::isfinite(b)) << bytes.constData();
        EXPECT_GE(w().maskMode(), 0);
        EXPECT_LE(w().maskMode(), 1);
    }
}

} // namespace
