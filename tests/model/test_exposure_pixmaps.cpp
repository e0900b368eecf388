/*
 * Draws pixmaps from exposures whose full image and preview are filled with different flat
 * colours, then reads size and centre pixel to tell which buffer was used and at what scale. The
 * static border colour is a side effect of some drawing calls, so tests put a known value there
 * before the call and look at it afterwards. Preview mode is global as well; the fixture switches
 * it off before each test and on again after it. The last test draws from a worker thread while
 * the main thread serves its request.
 */
#include "model/exposure.h"
#include "model/exposure_pixmaps.h"
#include "model/exposure_services.h"
#include "model/threadsafe_pixmap.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tsan.h"

#include "support/test_exposures.h"

#include <atomic>
#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <memory>

namespace {

// Full image and preview in different flat colours, so a pixmap tells which
// buffer it was drawn from.
constexpr uint16_t kFull[3] = {50000, 20000, 10000};
// After the shift to 8 bits in Colour this is (3, 7, 234), while kFull becomes (195, 78, 39), so
// the two cannot be confused.
constexpr uint16_t kPreview[3] = {1000, 2000, 60000};

void Fill(uint16_t* image, int w, int h, const uint16_t* rgb)
{
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int c = 0; c < 3; ++c)
            image[i * 3 + c] = rgb[c];
}

// Both weight maps are set to the highest value, 65535, so a drawn weight map must be pure white.
// The result is null when the buffers could not be had, which callers have to check first.
std::unique_ptr<CExposure> ExposurePixmapsMakeExposure(int w, int h, int pw, int ph)
{
    auto e = TestExposures::Allocated(w, h, pw, ph);
    if (!e)
        return nullptr;
    Fill(e->m_pImage, w, h, kFull);
    Fill(e->m_pPreview, pw, ph, kPreview);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        e->m_pWeight[i] = 65535;
    for (size_t i = 0; i < size_t(pw) * ph; ++i)
        e->m_pWeightPreview[i] = 65535;
    return e;
}

// Needs a pixmap that is not null: with a width and height of 0 the pixel asked for would lie
// outside the image.
QRgb Centre(const QPixmap& p)
{
    const QImage image = p.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

QRgb Colour(const uint16_t* rgb)
{
    // Keeps the high byte of each 16-bit value, so 50000 becomes 195.
    return qRgb(rgb[0] >> 8, rgb[1] >> 8, rgb[2] >> 8);
}

class ExposurePixmaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        ExposureServices::SetPreviewMode(false);
    }
    void TearDown() override { ExposureServices::SetPreviewMode(true); }

    // The border colour is static and shared by all exposures. A value set here stays until a
    // drawing call measures a new one.
    void SetBorder(uint8_t v) { IExposure::s_aBorderColor[0] = IExposure::s_aBorderColor[1] = IExposure::s_aBorderColor[2] = v; }
    QRgb Border() const
    {
        const uint8_t* c = IExposure::s_aBorderColor;
        return qRgb(c[0], c[1], c[2]);
    }
};

TEST(FitSizeIntoBox, KeepsTheAspectAndNeverEnlarges)
{
    struct SCase
    {
        int w, h;
        int outW, outH;
        bool given;
    };
    // The source is 4000 x 3000. A 400 x 400 box is limited by its width, a factor of 0.1, and
    // gives 400 x 300. A box larger than the source in one side, or with a negative side, gives
    // the source size and still counts as given; 0 x 0 gives the same size but reports that no box
    // was set.
    const SCase cases[] = {{400, 400, 400, 300, true},   {5000, 100, 4000, 3000, true},
                           {0, 0, 4000, 3000, false},    {300, 600, 300, 225, true},
                           {800, 300, 400, 300, true},   {-5, 200, 4000, 3000, true},
                           {4000, 3000, 4000, 3000, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.w * 10000 + c.h);
        // Both sizes are read and overwritten by the call, so each case works on copies.
        int w = c.w, h = c.h;
        EXPECT_EQ(FitSizeIntoBox(&w, &h, 4000, 3000), c.given);
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
    }
}

TEST_F(ExposurePixmaps, SmallBoxesDrawFromThePreviewLargeOnesFromTheImage)
{
    auto e = ExposurePixmapsMakeExposure(1200, 900, 300, 225);
    ASSERT_TRUE(e);
    // The box is fitted to the full image's 1200 x 900, which gives 480 x 360. The 300 x 225
    // preview is enlarged to that size, since it is still the source for a box this small.
    const QPixmap small = e->GetPixmap(480, 480);
    EXPECT_EQ(small.size(), QSize(480, 360));
    EXPECT_EQ(Centre(small), Colour(kPreview));

    SetBorder(7);
    const QPixmap large = e->GetPixmap(800, 600);
    EXPECT_EQ(large.size(), QSize(800, 600));
    EXPECT_EQ(Centre(large), Colour(kFull));
    EXPECT_EQ(Border(), qRgb(7, 7, 7));   // a box was given: no border measured

    // 0 x 0 asks for the whole image, and only such a call measures the border, here the flat
    // colour of the image.
    const QPixmap whole = e->GetPixmap(0, 0);
    EXPECT_EQ(whole.size(), QSize(1200, 900));
    EXPECT_EQ(Border(), Colour(kFull));

    // preview mode: the working size is the preview
    ExposureServices::SetPreviewMode(true);
    const QPixmap working = e->GetPixmap(-1, -1);
    EXPECT_EQ(working.size(), QSize(300, 225));
    EXPECT_EQ(Centre(working), Colour(kPreview));
}

TEST_F(ExposurePixmaps, WeightMapsWeightColoursAndHistograms)
{
    auto e = ExposurePixmapsMakeExposure(1200, 900, 300, 225);
    ASSERT_TRUE(e);
    const QPixmap weights = e->GetWeightMapPixmap(0, 0);
    EXPECT_EQ(weights.size(), QSize(1200, 900));
    EXPECT_EQ(Centre(weights), qRgb(255, 255, 255));
    EXPECT_EQ(Border(), qRgb(255, 255, 255));

    // Black is put back before each of the next two calls, so the grey found afterwards was set by
    // that call and is not left from an earlier one.
    SetBorder(0);
    const QPixmap colours = e->GetWeightColorPixmap(200, 150, 0.5f, e.get(), nullptr, nullptr);
    EXPECT_EQ(colours.size(), QSize(200, 150));
    EXPECT_EQ(Border(), qRgb(46, 46, 46));

    SetBorder(0);
    const QPixmap histogram = e->GetHistogramPixmap(-1, -1, true, true, true, true, false);
    EXPECT_EQ(histogram.size(), QSize(1200, 900));
    EXPECT_EQ(Border(), qRgb(46, 46, 46));
    // The histogram does not keep the aspect: each side is limited by itself, so 5000 comes down
    // to the source width of 300 while 100 stays.
    int w = 5000, h = 100;
    EXPECT_FALSE(CreateHistogramPixmap(e->m_pPreview, 300, 225, &w, &h, true, false, false, false, false).isNull());
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 100);
}

TEST_F(ExposurePixmaps, WeightColoursUseOnlyMapsOfTheSourceSize)
{
    auto e = ExposurePixmapsMakeExposure(640, 480, 160, 120);
    ASSERT_TRUE(e);
    // the full image with the exposure's full-size maps: the weights show
    int w = 64, h = 48;
    const QImage none = CreateWeightColorPixmap(e->m_pImage, 640, 480, &w, &h, 1.0f, nullptr, nullptr, nullptr).toImage();
    // Same source and size as above; the only difference is the exposure that lends its weight
    // maps.
    const QImage with = CreateWeightColorPixmap(e->m_pImage, 640, 480, &w, &h, 1.0f, e.get(), nullptr, nullptr).toImage();
    EXPECT_NE(with, none);
    // a source of neither map's size draws without maps instead of reading
    // past them
    auto other = ExposurePixmapsMakeExposure(700, 500, 70, 50);
    // The calls write the fitted size back into w and h, so the box is set afresh for the new
    // source.
    w = 64, h = 48;
    const QImage bigger = CreateWeightColorPixmap(other->m_pImage, 700, 500, &w, &h, 1.0f, nullptr, nullptr, nullptr).toImage();
    const QImage mismatched =
        CreateWeightColorPixmap(other->m_pImage, 700, 500, &w, &h, 1.0f, e.get(), nullptr, nullptr).toImage();
    // 700 x 500 fits neither the 640 x 480 map nor the 160 x 120 one, so the result has to equal
    // the drawing without maps.
    EXPECT_EQ(mismatched, bigger);
}

TEST_F(ExposurePixmaps, NoSourceOrNoBoxGivesANullPixmap)
{
    int w = 10, h = 10;
    EXPECT_TRUE(CreatePixmapFromRGB48(nullptr, 100, 100, &w, &h).isNull());
    // This exposure has no buffers at all; the null pixmap is its normal answer, not a crash.
    CExposure empty;
    EXPECT_TRUE(empty.GetPixmap(100, 100).isNull());
    EXPECT_TRUE(empty.GetWeightMapPixmap(100, 100).isNull());
}

TEST_F(ExposurePixmaps, AWorkerGetsItsPixmapFromTheGuiThread)
{
    auto e = ExposurePixmapsMakeExposure(64, 48, 32, 24);
    ASSERT_TRUE(e);
    const QPixmap mine = e->GetPixmap(32, 24);
    ASSERT_FALSE(mine.isNull());
    QPixmap theirs;
    // The lambda uses e and theirs by reference, so the thread must have ended before this test
    // returns.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        theirs = e->GetPixmap(32, 24);
        MP_TSAN_RELEASE(&theirs);
    }));
    worker->start();
    // The main thread has to serve pixmap requests while it waits. A plain wait on the thread
    // would leave the worker's request unanswered and block both.
    WaitServingPixmaps(worker.get());
    // Pairs with the release in the worker and tells ThreadSanitizer that theirs was handed over
    // in order.
    MP_TSAN_ACQUIRE(&theirs);
    ASSERT_FALSE(theirs.isNull());
    EXPECT_EQ(theirs.size(), mine.size());
    EXPECT_EQ(Centre(theirs), Centre(mine));
}

} // namespace
