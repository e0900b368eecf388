/*
 * Tests how well a candidate exposure fits a series, the engine's MTB comparison, the camera text
 * and name a series reports, and a few shared services. The similarity tests use generated
 * pictures: the fixture's series holds three exposures of one pattern, and candidates vary in
 * name, time, size or pattern, so a score can be set against that of a matching candidate. The
 * other tests build their own input and don't touch the fixture.
 */
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/shared_services.h"

#include "engine/align/mp_mtb.h"
#include "engine/runtime/mp_settings.h"

#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The preview is exactly half the full size on each side. Photo writes pixels to the preview, not
// to the full image.
constexpr int kSeriesSimilarityW = 80, kSeriesSimilarityH = 60, kSeriesSimilarityPW = 40, kSeriesSimilarityPH = 30;

// Preview of a smooth gradient plus a pattern that differs by seed.
std::unique_ptr<CExposure> Photo(const QString& name, int64_t time, int seed)
{
    auto e = TestExposures::Allocated(kSeriesSimilarityW, kSeriesSimilarityH, kSeriesSimilarityPW, kSeriesSimilarityPH);
    if (!e)
        return nullptr;
    // With seed 1 the samples at x = 1, y = 0 are 1500 + 1 * 900 = 2400, with seed 7 they are 1500
    // + 7 * 900 = 7800; the gradient part is the same. Larger sums wrap at 65535.
    for (int y = 0; y < kSeriesSimilarityPH; ++y)
        for (int x = 0; x < kSeriesSimilarityPW; ++x)
            for (int c = 0; c < 3; ++c)
                e->m_pPreview[(size_t(y) * kSeriesSimilarityPW + x) * 3 + c] =
                    uint16_t((x * 1500 + y * 700 + ((x * seed + y * 3 * seed) % 17) * 900) % 65535);
    e->m_strFileName = name;
    e->m_iCaptureTime = time;
    return e;
}

class SeriesSimilarity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        // A known value that the first test reads again after scoring, to show that GetSimilarity
        // leaves this global setting as it found it.
        MP_UI_SetAlignMTBSize(6);
        // All three share seed 1 and span the capture times 1000 to 1200. After release() the
        // unique_ptr no longer deletes the exposure; the series holds the raw pointer.
        for (int i = 0; i < 3; ++i)
            m_Series.AppendExposure(Photo(QStringLiteral("a%1.jpg").arg(i), 1000 + 100 * i, 1).release());
    }
    CExposureSeries m_Series;
};

TEST_F(SeriesSimilarity, SizeSuffixAndTimeDecideTheScore)
{
    // 1100 lies inside the span 1000 to 1200, so time costs nothing and this score can serve as
    // the base for the comparisons below.
    auto inside = Photo(QStringLiteral("b.jpg"), 1100, 1);
    const float base = m_Series.GetSimilarity(inside.get());
    EXPECT_GT(base, 0.5f);
    EXPECT_LE(base, 1.0f);
    EXPECT_EQ(MP_GetAlignMTBSize(), 6);   // restored

    // Unknown capture time: no time factor.
    auto unknown = Photo(QStringLiteral("b.jpg"), -1, 1);
    EXPECT_FLOAT_EQ(m_Series.GetSimilarity(unknown.get()), base);

    // 600 s after the latest image: factor 0.5, score times sqrt(0.5).
    auto later = Photo(QStringLiteral("b.jpg"), 1200 + 600, 1);
    // The distance counts from the nearer end of the span: 1800 - 1200 = 600, and 1 - 600 / 1200 =
    // 0.5.
    EXPECT_NEAR(m_Series.GetSimilarity(later.get()), base * std::sqrt(0.5f), 1e-5f);
    // 600 s before the earliest likewise; 1200 s or more gives 0.
    auto earlier = Photo(QStringLiteral("b.jpg"), 1000 - 600, 1);
    EXPECT_NEAR(m_Series.GetSimilarity(earlier.get()), base * std::sqrt(0.5f), 1e-5f);
    // 2500 - 1200 = 1300 s is past the limit, where the factor has to stop at exactly 0: 1 - 1300
    // / 1200 would be negative under the square root.
    auto far = Photo(QStringLiteral("b.jpg"), 1200 + 1300, 1);
    EXPECT_EQ(m_Series.GetSimilarity(far.get()), 0.0f);

    // Another suffix (case counts) or size scores 0.
    auto upper = Photo(QStringLiteral("b.JPG"), 1100, 1);
    EXPECT_EQ(m_Series.GetSimilarity(upper.get()), 0.0f);
    // Two columns wider, but with the same preview size and suffix, so the full size has to rule
    // it out.
    auto other = TestExposures::Allocated(kSeriesSimilarityW + 2, kSeriesSimilarityH, kSeriesSimilarityPW, kSeriesSimilarityPH);
    other->m_strFileName = QStringLiteral("c.jpg");
    EXPECT_EQ(m_Series.GetSimilarity(other.get()), 0.0f);

    // A different picture scores lower than the same one.
    auto different = Photo(QStringLiteral("d.jpg"), 1100, 7);
    EXPECT_LT(m_Series.GetSimilarity(different.get()), base);
}

TEST_F(SeriesSimilarity, SmallSeriesWithCaptureTimesCountTime)
{
    // One or two images with known times: a candidate an hour later is
    // another scene (a camera folder's next subject), one taken seconds
    // after the latest still belongs; without known times nothing changes.
    struct SCase
    {
        int images;
        bool timed;
        int64_t after;   // seconds after the latest image
        // Time factor before the square root: 1 - after / 1200, not below 0, or 1 where time must
        // not count.
        float factor;
    };
    const SCase cases[] = {
        { 1, true, 1, 1.0f - 1.0f / 1200.0f }, { 1, true, 600, 0.5f }, { 1, true, 3600, 0.0f },
        { 2, true, 1, 1.0f - 1.0f / 1200.0f }, { 2, true, 3600, 0.0f }, { 2, false, 3600, 1.0f },
        { 1, false, 3600, 1.0f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.images << " image(s), timed " << c.timed << ", +" << c.after << " s");
        CExposureSeries series;
        for (int i = 0; i < c.images; ++i)
            series.AppendExposure(
                Photo(QStringLiteral("a%1.jpg").arg(i), c.timed ? 100000 + 2 * i : -1, 1).release());
        // Also used by the untimed cases: there the candidate has a real time but the series has
        // none, and the score must still equal the base.
        const int64_t latest = 100000 + 2 * (c.images - 1);
        auto untimed = Photo(QStringLiteral("b.jpg"), -1, 1);
        const float base = series.GetSimilarity(untimed.get());
        EXPECT_GT(base, 0.5f);
        auto candidate = Photo(QStringLiteral("b.jpg"), latest + c.after, 1);
        // Even one second shows: sqrt(1 - 1 / 1200) is about 0.9996, and the gap to 1 is far wider
        // than the tolerance.
        EXPECT_NEAR(series.GetSimilarity(candidate.get()), base * std::sqrt(c.factor), 1e-5f);
    }
}

TEST(MTBCompare, IdenticalImagesAgreeAndMissingMapsGiveZero)
{
    const int w = 20, h = 10;
    std::vector<uint16_t> img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = uint16_t(i * 331 % 65535);
    std::vector<uint8_t> ref(size_t(w) * h), scratch(ref.size()), work(ref.size());
    MP_CreateBlurredMTB(-1, img.data(), ref.data(), scratch.data(), w, h, nullptr, nullptr, nullptr);
    EXPECT_EQ(MP_CompareWithMTB(-1, ref.data(), scratch.data(), work.data(), img.data(), w, h), 1.0f);
    // Inverting one map byte makes one of the 200 pixels disagree, so the score drops to 199 / 200
    // = 0.995.
    ref[0] ^= 0xFF;
    EXPECT_FLOAT_EQ(MP_CompareWithMTB(-1, ref.data(), scratch.data(), work.data(), img.data(), w, h),
                    1.0f - 1.0f / float(w * h));
    EXPECT_EQ(MP_CompareWithMTB(-1, nullptr, scratch.data(), work.data(), img.data(), w, h), 0.0f);
}

TEST(SeriesCamera, TextAndName)
{
    struct SCase
    {
        const char* make;
        const char* model;
        int iso;
        const char* text;
        const char* name;
    };
    // The cases cover a maker repeated in the model, stray spaces, company suffixes, an ISO of 0
    // or less (left out), and cuts at 20 characters for the maker and 25 for the model. The name
    // differs from the text in that '/' and '.' become '_'.
    const SCase cases[] = {
        {"NIKON CORPORATION", "NIKON D850", 100, "Nikon D850 - ISO 100", "Nikon D850 - ISO 100"},
        {"Canon", "EOS 5D", 0, "Canon EOS 5D", "Canon EOS 5D"},
        {"  SONY ", "ILCE-7M3", 800, "Sony ILCE-7M3 - ISO 800", "Sony ILCE-7M3 - ISO 800"},
        {"OLYMPUS IMAGING CORP.", "E-M1 Mark II/III v1.0", 200, "Olympus E-M1 Mark II/III v1.0 - ISO 200",
         "Olympus E-M1 Mark II_III v1_0 - ISO 200"},
        {"SomeVeryLongMakerNameThatGoesOn", "ModelNameLongerThanTwentyFiveChars", -1,
         "SomeVeryLongMakerNam ModelNameLongerThanTwenty", "SomeVeryLongMakerNam ModelNameLongerThanTwenty"},
    };
    for (const SCase& c : cases) {
        CExposureSeries s;
        auto* e = new CExposure;
        e->m_strMake = QString::fromLatin1(c.make);
        e->m_strModel = QString::fromLatin1(c.model);
        e->m_iISO = c.iso;
        // The flag makes this exposure the source of the text. Once it is cleared below, the same
        // series reports "Unknown".
        e->m_bMaster = true;
        s.AppendExposure(e);
        EXPECT_EQ(s.GetCameraText(true), QString::fromLatin1(c.text)) << c.make;
        EXPECT_EQ(s.GetCameraName(true), QString::fromLatin1(c.name)) << c.make;
        e->m_bMaster = false;
        EXPECT_EQ(s.GetCameraName(true), QStringLiteral("Unknown"));
    }
}

TEST(SharedServices, TimeStampIsUtcAndScreenRectanglesNest)
{
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // This zone is 14 hours ahead of UTC, so a stamp taken from local time would be 50400 s too
    // large and miss the two-second window below.
    qputenv("TZ", "Pacific/Kiritimati");
    const uint32_t stamp = GetUtcTimeStamp();
    qunsetenv("TZ");
    EXPECT_GE(int64_t(stamp), before);
    EXPECT_LE(int64_t(stamp), before + 2);
    const QRect all = GetScreenGeometry();
    const QRect avail = GetAvailableScreenGeometry();
    // Without a screen the rectangle may be empty, which the test accepts.
    EXPECT_TRUE(all.isEmpty() || all.contains(avail));
    EXPECT_FALSE(GetPicturesLocation().isEmpty());
}

}  // namespace

TEST_F(SeriesSimilarity, TimelessSeriesRejectsTimedCandidate)
{
    // The series has three images here. With one or two untimed images, as in the test above, a
    // timed candidate keeps its full score.
    for (CExposure* e : m_Series.m_vExposures)
        e->m_iCaptureTime = -1;
    auto untimed = Photo(QStringLiteral("b.jpg"), -1, 1);
    EXPECT_GT(m_Series.GetSimilarity(untimed.get()), 0.5f);
    // No known time in the series: it spans nothing, a timed candidate lies
    // far outside (the capture-time epoch is 1980).
    auto timed = Photo(QStringLiteral("b.jpg"), 400000000, 1);
    EXPECT_EQ(m_Series.GetSimilarity(timed.get()), 0.0f);
    // Within 1200 s of the empty span's upper end 0 the factor still counts.
    auto early = Photo(QStringLiteral("b.jpg"), 600, 1);
    EXPECT_NEAR(m_Series.GetSimilarity(early.get()), m_Series.GetSimilarity(untimed.get()) * std::sqrt(0.5f), 1e-5f);
}
