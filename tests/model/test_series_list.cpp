/*
 * Drives a CExposureSeries through construction, adding, removing, swapping, synthetic exposures
 * and the saved calculation state. The engine settings, the preview mode and g_pExposureSeries are
 * shared by the whole process, so the fixture sets the first two afresh before a test and turns
 * preview mode back on after it. Tests get their exposures in two ways: Fill appends ready-made
 * ones straight to the list, while SeriesListEntry wraps a bitmap for AddExposure, which applies
 * the size and count rules. Much of what is checked is ownership, that is, who holds a bitmap or
 * exposure after a call.
 */
#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/static_tables.h"

#include "engine/operators/mp_params.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "support/progress_recorder.h"
#include "support/reexpose_recorder.h"
#include "support/test_bitmaps.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds an entry whose path leads to no real file; the part after the folder is what the progress
// texts and GetFileName show. The bitmap may be null, which one test uses on purpose.
SExp SeriesListEntry(const QString& name, FIBITMAP* bitmap)
{
    SExp e;
    e.strFilePath = QStringLiteral("/nowhere/") + name;
    e.pBitmap = bitmap;
    return e;
}

// Whether the re-exposure operator is built in this program.
bool ReExposeWorks()
{
    // Runs the kernel on a single pixel, reading and writing the same array. Three 16-bit channels
    // take 6 bytes, the figure passed twice after the buffers. A return of 0 counts as success.
    uint16_t probe[3] = {1000, 1000, 1000};
    MP_Params params{};
    return MP_ExecuteKernelCPU("MP_calcPixelReExposePicture", 1, 1, probe, probe, 6, 6, &params, -1, 0.0f, 0.0f) ==
           0;
}

class SeriesList : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        // Engine settings outlive a test, so they are set again here rather than relied on from
        // the test before.
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLivePreviewMode(0);
        // With preview mode off the buffer getters hand out the full-size buffers, which the
        // comparisons with m_pImage depend on.
        ExposureServices::SetPreviewMode(false);
    }
    void TearDown() override { ExposureServices::SetPreviewMode(true); }

    // A small series of n allocated exposures (no file), the middle one master.
    static void Fill(CExposureSeries& s, int n, int w = 40, int h = 30)
    {
        for (int i = 0; i < n; ++i) {
            // A failed assertion in here leaves Fill alone, not the calling test, so callers that
            // need three exposures check for themselves.
            auto e = TestExposures::Allocated(w, h, w / 2, h / 2);
            ASSERT_TRUE(e);
            // Gives every exposure its own value range: the first holds 1000 to 1499, the second
            // 2000 to 2499, the third 3000 to 3499.
            for (size_t k = 0; k < size_t(w) * h * 3; ++k)
                e->m_pImage[k] = uint16_t(1000 * (i + 1) + k % 500);
            e->m_strFileName = QStringLiteral("e%1.tif").arg(i);
            // The series owns the exposure from here on; release() keeps the unique_ptr from
            // deleting it as well.
            s.AppendExposure(e.release());
        }
        s.SelectMiddleMaster();
    }
};

// The inner block ends both series before the last two checks. They go in reverse order, b and
// then a, and afterwards neither the global pointer nor the project list may still refer to them.
TEST_F(SeriesList, ConstructionRegistersAndSetsTheGlobalSeries)
{
    {
        CExposureSeries a;
        EXPECT_EQ(g_pExposureSeries, &a);
        EXPECT_EQ(a.m_iWidth, -1);
        EXPECT_EQ(a.m_pImage, nullptr);
        EXPECT_GE(a.m_vExposures.capacity(), kSeriesMaxExposures);
        CExposureSeries b;
        EXPECT_EQ(g_pExposureSeries, &b);
        ASSERT_EQ(g_vecProjectParts.size(), 2);
        // The list holds IProject pointers, so the series is converted to that base before the
        // addresses are compared.
        EXPECT_EQ(g_vecProjectParts.last(), static_cast<IProject*>(&b));
    }
    EXPECT_EQ(g_pExposureSeries, nullptr);
    EXPECT_TRUE(g_vecProjectParts.isEmpty());
}

TEST_F(SeriesList, FirstImageSizeRulesAndMismatchesAreRefused)
{
    CProgressRecorder progress({0, 1, 2});
    struct SCase
    {
        int w, h;
        bool added;
    };
    // First image: below 500 on either side is refused.
    for (const SCase& c : {SCase{499, 600, false}, SCase{600, 499, false}, SCase{500, 500, true}}) {
        CExposureSeries s;
        SExp e = SeriesListEntry(QStringLiteral("a.tif"), TestBitmaps::Gradient(c.w, c.h));
        // The return value does not tell whether the image was added: it is false for the two
        // refused sizes and for the accepted 500 x 500 alike. It turns true once the list is full,
        // as the test of the maximum shows.
        EXPECT_FALSE(s.AddExposure(e));
        EXPECT_EQ(s.m_vExposures.size(), c.added ? 1 : 0) << c.w << "x" << c.h;
        EXPECT_EQ(s.m_iWidth, c.added ? c.w : -1);
        EXPECT_EQ(e.pBitmap, nullptr);   // taken over or dropped
        if (!c.added)
            EXPECT_TRUE(progress.Contains(QStringLiteral("a.tif: Die geladene Bilddatei hat eine zu geringe Auflösung."), 2));
    }

    CExposureSeries s;
    SExp first = SeriesListEntry(QStringLiteral("a.tif"), TestBitmaps::Gradient(520, 510));
    s.AddExposure(first);
    // 510 x 520 has as many pixels as 520 x 510, namely 265200, so a check of the area alone would
    // wrongly let this one in.
    SExp other = SeriesListEntry(QStringLiteral("b.tif"), TestBitmaps::Gradient(510, 520));
    s.AddExposure(other);
    SExp same = SeriesListEntry(QStringLiteral("c.tif"), TestBitmaps::Gradient(520, 510, 7));
    s.AddExposure(same);
    ASSERT_EQ(s.m_vExposures.size(), 2);
    EXPECT_EQ(s.m_vExposures[1]->GetFileName(), QStringLiteral("c.tif"));
    EXPECT_TRUE(progress.Contains(QStringLiteral("b.tif: Die geladene Bilddatei hat nicht die passene Auflösung."), 2));
    // Adding also computes the average luminance; nothing else in this test would set it.
    EXPECT_GT(s.m_vExposures[1]->m_fAvgLuminance, 0.0f);

    // A missing bitmap is refused by the exposure itself.
    SExp missing = SeriesListEntry(QStringLiteral("d.tif"), nullptr);
    s.AddExposure(missing);
    EXPECT_EQ(s.m_vExposures.size(), 2);
}

TEST_F(SeriesList, TheListHoldsAtMostTwoThousand)
{
    CProgressRecorder progress({0, 1, 2});
    CExposureSeries s;
    // 1999 bare entries of the right size; the 2000th image is added for real.
    for (int i = 0; i < kSeriesMaxExposures - 1; ++i) {
        // The entries have a size but no pixels. The size has to be 500 x 500, because a new image
        // is compared with the size the series already has.
        auto* e = new CExposure;
        e->m_iWidth = e->m_iHeight = 500;
        s.AppendExposure(e);
    }
    SExp last = SeriesListEntry(QStringLiteral("last.tif"), TestBitmaps::Gradient(500, 500));
    // Takes the count from 1999 to 2000. The result is already true, but the maximum text is not
    // posted until a further image is refused.
    EXPECT_TRUE(s.AddExposure(last));
    EXPECT_EQ(s.m_vExposures.size(), kSeriesMaxExposures);
    EXPECT_FALSE(progress.Contains(QStringLiteral("Die maximale Anzahl ladbarer Bilddateien ist erreicht.")));

    FIBITMAP* bitmap = TestBitmaps::Gradient(500, 500);
    SExp more = SeriesListEntry(QStringLiteral("more.tif"), bitmap);
    // A full list refuses before it touches the bitmap, unlike a refusal for size, which drops it.
    // That is why this test has to unload it.
    EXPECT_TRUE(s.AddExposure(more));
    EXPECT_EQ(s.m_vExposures.size(), kSeriesMaxExposures);
    EXPECT_TRUE(progress.Contains(QStringLiteral("Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1));
    EXPECT_EQ(more.pBitmap, bitmap);   // still the caller's
    FreeImage_Unload(bitmap);

    // Appending to a full list drops the exposure: it stays the caller's.
    auto extra = std::make_unique<CExposure>();
    // The raw pointer is passed without release(), so the unique_ptr still deletes the exposure;
    // had the list kept it, it would be deleted twice.
    s.AppendExposure(extra.get());
    EXPECT_FALSE(s.m_vExposures.contains(extra.get()));
    EXPECT_TRUE(s.ToggleSyntheticExposure(nullptr, -1.0f, true, false));
}

TEST_F(SeriesList, RemovingKeepsTheMasterUnlessForcedAndNeverTouchesDeletedOnes)
{
    CExposureSeries s;
    Fill(s, 3);
    CExposure* master = s.m_pMaster;
    ASSERT_EQ(master, s.m_vExposures[1]);
    ASSERT_TRUE(master->m_bMaster);

    // The second argument asks for deletion, the third forces the removal even of the master.
    s.RemoveExposure(master, true, false);
    EXPECT_EQ(s.m_vExposures.size(), 3);
    EXPECT_EQ(s.m_pMaster, master);

    CExposure* first = s.m_vExposures[0];
    CExposure* third = s.m_vExposures[2];
    // The forced removal deletes the object, so the pointer master must not be followed from here
    // on. One of the two neighbours takes over the role.
    s.RemoveExposure(master, true, true);
    ASSERT_EQ(s.m_vExposures.size(), 2);
    EXPECT_TRUE(s.m_pMaster == first || s.m_pMaster == third);
    EXPECT_TRUE(s.m_pMaster->m_bMaster);

    // Not deleted: the caller keeps it.
    CExposure* kept = s.m_pMaster == first ? third : first;
    // Picked so that it is not the new master, since an unforced removal would leave the master in
    // the list.
    s.RemoveExposure(kept, false, false);
    EXPECT_EQ(s.m_vExposures.size(), 1);
    delete kept;

    s.RemoveExposure(s.m_pMaster, true, true);
    EXPECT_TRUE(s.m_vExposures.isEmpty());
    // With no exposure left to take over, the master pointer has to become null rather than keep
    // the deleted address.
    EXPECT_EQ(s.m_pMaster, nullptr);
}

TEST_F(SeriesList, SwapAndClampedGetters)
{
    CExposureSeries s;
    Fill(s, 3);
    CExposure* a = s.m_vExposures[0];
    CExposure* c = s.m_vExposures[2];
    s.SwapExposures(0, 2);
    EXPECT_EQ(s.m_vExposures[0], c);
    EXPECT_EQ(s.m_vExposures[2], a);
    s.SwapExposures(1, 1);
    EXPECT_EQ(s.m_vExposures[0], c);

    // Indexes are clamped to the list: after the swap -5 gives slot 0, which is c, and 3 gives
    // slot 2, which is a.
    EXPECT_EQ(s.GetExposureBuffer(-5), c->m_pImage);
    EXPECT_EQ(s.GetExposureBuffer(3), a->m_pImage);
    EXPECT_EQ(s.GetExposureWeightMap(3), a->m_pManualWeight);
    EXPECT_EQ(s.GetExposureFusionWeightMap(-1), c->m_pWeight);
    EXPECT_EQ(s.GetExposureFileName(99), a->GetFileName());
    // The switch is static and applies to series that already exist: the same getters now return
    // the preview buffers.
    ExposureServices::SetPreviewMode(true);
    EXPECT_EQ(s.GetExposureBuffer(0), c->m_pPreview);
    EXPECT_EQ(s.GetExposureWeightMap(0), c->m_pManualWeightPreview);
    EXPECT_EQ(s.GetExposureFusionWeightMap(0), c->m_pWeightPreview);
}

TEST_F(SeriesList, SyntheticExposures)
{
    CExposureSeries s;
    Fill(s, 3);
    CExposure* master = s.m_pMaster;
    const bool works = ReExposeWorks();
    ASSERT_TRUE(works);
    ReExposeRecorder rec;

    // New synthetic exposure in front of the list, re-exposed from the master to 0.5.
    EXPECT_FALSE(s.ToggleSyntheticExposure(nullptr, -1.0f, false, true));
    ASSERT_FALSE(rec.targets.empty());
    EXPECT_EQ(rec.targets.back(), 0.5f);
    // The memory reserve taken for the work must be given back by the time the call returns.
    EXPECT_EQ(s.m_pMemoryReserve, nullptr);
    EXPECT_EQ(s.m_iMemoryReserveCount, 0);
    if (works) {
        ASSERT_EQ(s.m_vExposures.size(), 4);
        CExposure* synth = s.m_vExposures[0];
        EXPECT_TRUE(synth->m_bSynthetic);
        EXPECT_FALSE(synth->m_bMaster);
        EXPECT_EQ(synth->m_fExposureValue, 0.5f);
        EXPECT_EQ(synth->m_iWidth, master->m_iWidth);
        // A synthetic exposure without a file cannot return to one: it goes.
        s.ToggleSyntheticExposure(synth, -1.0f, true, true);
        EXPECT_FALSE(s.m_vExposures.contains(synth));
    }
    // A failed re-exposure adds nothing.
    ASSERT_EQ(s.m_vExposures.size(), 3);

    // The master is left alone.
    rec.targets.clear();
    s.ToggleSyntheticExposure(master, -1.0f, true, true);
    EXPECT_FALSE(master->m_bSynthetic);
    EXPECT_TRUE(rec.targets.empty());

    // A file image turns synthetic at 0.5; when that fails it leaves the list.
    CExposure* file = s.m_vExposures[0];
    // Slot 0 is a file image and not the master, which Fill put in slot 1; the master would be
    // left unchanged.
    s.ToggleSyntheticExposure(file, -1.0f, true, true);
    ASSERT_FALSE(rec.targets.empty());
    EXPECT_EQ(rec.targets.back(), 0.5f);
    if (works) {
        EXPECT_TRUE(file->m_bSynthetic);
        EXPECT_EQ(file->m_fExposureValue, 0.5f);
    } else {
        EXPECT_EQ(s.m_vExposures.size(), 2);
    }
    ASSERT_TRUE(s.m_vExposures.contains(s.m_pMaster));
    EXPECT_TRUE(s.m_pMaster->m_bMaster);

    // An exposure not in the list changes nothing.
    const qsizetype n = s.m_vExposures.size();
    // Lives on the stack, so the series must neither keep nor delete it.
    CExposure stranger;
    s.ToggleSyntheticExposure(&stranger, -1.0f, true, true);
    EXPECT_EQ(s.m_vExposures.size(), n);
}

TEST_F(SeriesList, CalcStateNoticesEveryInputIncludingARemovedLastExposure)
{
    CExposureSeries s;
    Fill(s, 3);
    s.m_strFusionOperator = QStringLiteral("MP_calcPixelHDRaverage");
    // Takes the snapshot that the following HasCalcStateChanged calls compare against.
    s.SaveCalcState();
    EXPECT_FALSE(s.HasCalcStateChanged());
    EXPECT_FALSE(s.m_pCalcState->Equals(nullptr));

    // Each case changes one input and then restores it exactly. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct SCase
    {
        const char* name;
        void (*change)(CExposureSeries&);
        void (*undo)(CExposureSeries&);
    };
    // The operator case differs in upper and lower case alone, so the names must be compared
    // case-sensitively. The order case undoes itself by swapping the same two slots again.
    const SCase cases[] = {
        {"parameter", [](CExposureSeries& x) { x.m_fParams[10][255] = 1.0f; },
         [](CExposureSeries& x) { x.m_fParams[10][255] = 0.0f; }},
        {"operator", [](CExposureSeries& x) { x.m_strFusionOperator = QStringLiteral("mp_calcpixelhdraverage"); },
         [](CExposureSeries& x) { x.m_strFusionOperator = QStringLiteral("MP_calcPixelHDRaverage"); }},
        {"active", [](CExposureSeries& x) { x.m_vExposures[2]->m_bActive = false; },
         [](CExposureSeries& x) { x.m_vExposures[2]->m_bActive = true; }},
        {"weight", [](CExposureSeries& x) { x.m_vExposures[0]->m_fGlobalWeight = 0.5f; },
         [](CExposureSeries& x) { x.m_vExposures[0]->m_fGlobalWeight = 1.0f; }},
        {"order", [](CExposureSeries& x) { x.SwapExposures(0, 2); }, [](CExposureSeries& x) { x.SwapExposures(0, 2); }},
    };
    for (const SCase& c : cases) {
        c.change(s);
        EXPECT_TRUE(s.HasCalcStateChanged()) << c.name;
        c.undo(s);
        // No new snapshot is taken after the undo, so the state must be compared by value; a flag
        // that stays set after a change would fail here.
        EXPECT_FALSE(s.HasCalcStateChanged()) << c.name;
    }

    // Removing the last exposure changes the state though every kept slot matches.
    s.RemoveExposure(s.m_vExposures.last(), true, false);
    // Slots 0 and 1 still match the snapshot, so the change from three exposures to two shows only
    // if the count is compared too.
    EXPECT_TRUE(s.HasCalcStateChanged());
    s.SaveCalcState();
    EXPECT_FALSE(s.HasCalcStateChanged());
    s.ClearCalcState();
    // Without a snapshot the state counts as changed.
    EXPECT_TRUE(s.HasCalcStateChanged());
}

}  // namespace
