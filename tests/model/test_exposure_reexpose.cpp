// The exposure model on real re-exposed pixels: synthetic copies, exposure
// changes, a failing operator, and a synthetic exposure of a reopened project.
#include "model/exposure.h"
#include "tests/support/decoded_file.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kExposureReexposeW = 40, kExposureReexposeH = 30;

// Writes a uniform 16-bit RGB TIFF.
bool WriteUniformTiff(const QString& path, int w, int h, uint16_t v)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        // The line is fetched anew for every row, because FreeImage may pad rows and the pixels
        // are not one unbroken block.
        FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
        for (int x = 0; x < w; ++x)
            line[x].red = line[x].green = line[x].blue = v;
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    // The bitmap is freed whether or not saving worked; only the result of the save is passed on.
    return ok;
}

// A copy of the pixels to compare with later. The buffer must hold w x h x 3 values, three to a
// pixel.
std::vector<uint16_t> Pixels(const uint16_t* p, int w, int h)
{
    return std::vector<uint16_t>(p, p + size_t(w) * size_t(h) * 3);
}

// Every value within tol of want.
::testing::AssertionResult AllNear(const uint16_t* p, int w, int h, int want, int tol)
{
    // Stops at the first value out of range and reports its index in the buffer, which counts
    // channels, not pixels.
    for (size_t i = 0; i < size_t(w) * size_t(h) * 3; ++i)
        if (std::abs(int(p[i]) - want) > tol)
            return ::testing::AssertionFailure() << "value " << p[i] << " at " << i << ", want " << want;
    return ::testing::AssertionSuccess();
}

class ExposureReExpose : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLivePreviewMode(0);
        ExposureServices::SetPreviewMode(false);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // Failure injection is global. Clearing it here keeps a test that stops early at an ASSERT
        // from making allocations fail in the tests after it.
        MP_SetAllocFailAt(0);
        ExposureServices::SetPreviewMode(true);
    }

    // A uniform exposure loaded from a TIFF, at exposure value 0.5.
    std::unique_ptr<CExposure> Uniform(uint16_t v)
    {
        // Every call in a test writes the same file again. That does no harm, because each
        // exposure has been loaded before the next call.
        const QString path = m_dir.filePath(QStringLiteral("uniform.tif"));
        if (!WriteUniformTiff(path, kExposureReexposeW, kExposureReexposeH, v))
            return nullptr;
        FIBITMAP* bmp = TestSupport::LoadDecoded(FIF_TIFF, QFile::encodeName(path).constData(), 0);
        auto e = std::make_unique<CExposure>();
        // SetSource has to succeed before Prepare runs; either failure gives null, which the tests
        // catch with ASSERT_TRUE.
        if (!e->SetSource(path, bmp) || !e->Prepare(bmp, -1.0f))
            return nullptr;
        return e;
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(ExposureReExpose, RegenerateReExposesTheMaster)
{
    auto master = Uniform(32768);
    ASSERT_TRUE(master);
    // The expected pixel values below hold only for a start at 0.5, so a different value ends the
    // test here.
    ASSERT_FLOAT_EQ(master->m_fExposureValue, 0.5f);
    CExposure synthetic;
    ASSERT_TRUE(synthetic.Regenerate(master.get(), 0.75f));
    EXPECT_TRUE(synthetic.m_bSynthetic);
    EXPECT_FLOAT_EQ(synthetic.m_fExposureValue, 0.75f);
    EXPECT_TRUE(AllNear(synthetic.m_pImage, kExposureReexposeW, kExposureReexposeH, 40679, 1));
    // The tolerance is 0: re-exposing into the synthetic copy must not touch a single value of the
    // master.
    EXPECT_TRUE(AllNear(master->m_pImage, kExposureReexposeW, kExposureReexposeH, 32768, 0));
}

TEST_F(ExposureReExpose, SetExposureValueMovesThePixelsAndBack)
{
    auto e = Uniform(32768);
    ASSERT_TRUE(e);
    // A result of 0 or more means success; a failed change returns a negative number, as the next
    // test shows.
    EXPECT_GE(e->SetExposureValue(0.25f), 0.0f);
    EXPECT_FLOAT_EQ(e->m_fExposureValue, 0.25f);
    EXPECT_TRUE(AllNear(e->m_pImage, kExposureReexposeW, kExposureReexposeH, 25950, 1));
    EXPECT_GE(e->SetExposureValue(0.5f), 0.0f);
    // The way back allows 2 instead of 1, because the pixels have been rounded to 16 bits twice by
    // then.
    EXPECT_TRUE(AllNear(e->m_pImage, kExposureReexposeW, kExposureReexposeH, 32768, 2));
}

TEST_F(ExposureReExpose, AFailingOperatorChangesNothing)
{
    auto master = Uniform(32768);
    ASSERT_TRUE(master);
    // The first request fails the preview's re-exposure, the second the full image's.
    for (int failAt : {1, 2}) {
        SCOPED_TRACE(failAt);
        const auto image = Pixels(master->m_pImage, kExposureReexposeW, kExposureReexposeH);
        const auto preview = Pixels(master->m_pPreview, master->m_iPreviewWidth, master->m_iPreviewHeight);
        MP_SetAllocFailAt(failAt);
        EXPECT_LT(master->SetExposureValue(0.8f), 0.0f);
        // Switched off before the checks, so that no later request in this round can be hit.
        MP_SetAllocFailAt(0);
        EXPECT_FLOAT_EQ(master->m_fExposureValue, 0.5f);
        EXPECT_EQ(Pixels(master->m_pImage, kExposureReexposeW, kExposureReexposeH), image);
        // With failAt 2 the preview's re-exposure has already succeeded when the full image's
        // fails. This check therefore shows that a new preview is not kept on its own: value,
        // image and preview change together or not at all.
        EXPECT_EQ(Pixels(master->m_pPreview, master->m_iPreviewWidth, master->m_iPreviewHeight), preview);
    }

    auto other = Uniform(32768);
    ASSERT_TRUE(other);
    // Gives the copy a valid synthetic state at 0.3 first, so the failing call below has something
    // to preserve.
    ASSERT_TRUE(other->Regenerate(master.get(), 0.3f));
    const auto before = Pixels(other->m_pImage, kExposureReexposeW, kExposureReexposeH);
    MP_SetAllocFailAt(1);
    // Regenerate reports failure with false, unlike SetExposureValue with its negative number, but
    // it keeps the old state in the same way.
    EXPECT_FALSE(other->Regenerate(master.get(), 0.9f));
    MP_SetAllocFailAt(0);
    EXPECT_FLOAT_EQ(other->m_fExposureValue, 0.3f);
    EXPECT_EQ(Pixels(other->m_pImage, kExposureReexposeW, kExposureReexposeH), before);
}

TEST_F(ExposureReExpose, ASyntheticExposureOfAReopenedProjectIsRebuiltFromTheMaster)
{
    CExposureSeries saved;
    for (int i = 0; i < 2; ++i) {
        auto e = TestExposures::Allocated(kExposureReexposeW, kExposureReexposeH, kExposureReexposeW / 4, kExposureReexposeH / 4);
        ASSERT_TRUE(e);
        // Only the master holds 32768. A synthetic exposure built from the other one, at 9000,
        // would miss the expected 40679 by far.
        std::fill(e->m_pImage, e->m_pImage + size_t(kExposureReexposeW) * kExposureReexposeH * 3, uint16_t(i == 1 ? 32768 : 9000));
        std::fill(e->m_pPreview, e->m_pPreview + size_t(kExposureReexposeW / 4) * (kExposureReexposeH / 4) * 3, uint16_t(0));
        e->m_strFileName = QStringLiteral("img%1.tif").arg(i);
        // The test writes no pictures at these paths, so the pixels checked after loading have to
        // come with the saved project.
        e->m_strFilePath = QStringLiteral("/photos/img%1.tif").arg(i);
        e->m_fExposureValue = 0.5f;
        e->m_bActive = true;
        e->m_bMaster = i == 1;
        // release() gives up the pointer here, so the exposure belongs to the series from now on.
        saved.AppendExposure(e.release());
    }
    // The series' pointer and the exposure's m_bMaster flag both name index 1; they are set
    // separately and have to agree.
    saved.m_pMaster = saved.m_vExposures[1];
    // Adds a synthetic exposure at 0.75 behind the two real ones, at index 2.
    saved.ToggleSyntheticExposure(nullptr, 0.75f, true, false);
    ASSERT_EQ(saved.m_vExposures.size(), 3);
    ASSERT_TRUE(saved.m_vExposures[2]->m_bSynthetic);
    ASSERT_TRUE(AllNear(saved.m_vExposures[2]->m_pImage, kExposureReexposeW, kExposureReexposeH, 40679, 1));
    const QString ini = m_dir.filePath(QStringLiteral("project.ini"));
    {
        // The block ends the writing QSettings, whose destructor writes pending changes to the
        // file, before the project is opened again.
        QSettings settings(ini, QSettings::IniFormat);
        saved.SaveProject(&settings, m_dir.path());
    }
    CExposureSeries loaded;
    QSettings settings(ini, QSettings::IniFormat);
    loaded.LoadProject(&settings, m_dir.path());
    ASSERT_EQ(loaded.m_vExposures.size(), 3);
    // The master must be the loaded exposure at the old index, since the synthetic one is rebuilt
    // from it.
    ASSERT_EQ(loaded.m_pMaster, loaded.m_vExposures[1]);
    const CExposure& synthetic = *loaded.m_vExposures[2];
    EXPECT_TRUE(synthetic.m_bSynthetic);
    EXPECT_FLOAT_EQ(synthetic.m_fExposureValue, 0.75f);
    EXPECT_TRUE(AllNear(synthetic.m_pImage, kExposureReexposeW, kExposureReexposeH, 40679, 1));
}
