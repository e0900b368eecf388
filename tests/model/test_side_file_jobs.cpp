/*
 * Saves exposures, data buffers and single chunks to disk through the worker pool, loads them
 * again and compares memory before and after. The fixture gives each test a temporary folder of
 * its own and known compression options, and its job runner puts one exposure on each worker.
 * Image data stored through the transform comes back changed, so it is compared with an encode and
 * decode of a copy, while weights and data buffers must match exactly. Outcomes are read from the
 * job objects once the pool has run.
 */
#include "model/alignment_thread.h"
#include "model/buffer_files.h"
#include "model/exposure.h"

#include "engine/imaging/mp_storage.h"
#include "engine/runtime/mp_settings.h"

#include "../support/test_images.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSideFileJobsW = 67, kSideFileJobsH = 45;

// Returns null when the allocation fails. The seed shifts both the image and the weights, so a
// source and a target made with different seeds show at once when a load did nothing.
std::unique_ptr<CExposure> SideFileJobsMakeExposure(uint32_t seed)
{
    auto e = TestExposures::Allocated(kSideFileJobsW, kSideFileJobsH, 17, 11);
    if (!e)
        return nullptr;
    // The largest sample is 66 * 600 + 44 * 300 + 2 * 5000 = 62800, and even seed 999 brings it
    // only to 63799, so the cast to 16 bits drops nothing.
    for (int y = 0; y < kSideFileJobsH; ++y)
        for (int x = 0; x < kSideFileJobsW; ++x)
            for (int c = 0; c < 3; ++c)
                e->m_pImage[(size_t(y) * kSideFileJobsW + x) * 3 + c] = uint16_t(x * 600 + y * 300 + c * 5000 + seed);
    // The remainder lies in 0..65534, so weights cover -32767..32767 and never reach -32768. With
    // seed 0, i = 1772 gives 65564 % 65535 - 32767 = -32738.
    for (size_t i = 0; i < size_t(kSideFileJobsW) * kSideFileJobsH; ++i)
        e->m_pManualWeight[i] = int16_t(int(i * 37 + seed) % 65535 - 32767);
    return e;
}

// Copies the pixels, so the snapshot survives a later job that overwrites the exposure. The length
// comes from the fixed test size, which the exposure must therefore have.
std::vector<uint16_t> SideFileJobsImage(const CExposure& e)
{
    return std::vector<uint16_t>(e.m_pImage, e.m_pImage + size_t(kSideFileJobsW) * kSideFileJobsH * 3);
}

std::vector<int16_t> SideFileJobsWeights(const CExposure& e)
{
    return std::vector<int16_t>(e.m_pManualWeight, e.m_pManualWeight + size_t(kSideFileJobsW) * kSideFileJobsH);
}

class SideFileJobs : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        MP_UI_SetBufferCompression(1);
        MP_UI_SetMultithreadCompression(1);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { MP_UI_SetBufferCompression(1); }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // Runs one job 16 or 17 per exposure on one pool; returns the results.
    std::vector<int> RunJobs(int job, const std::vector<CExposure*>& exposures, QStringList* errors = nullptr)
    {
        // The pool lives for this call only, so results are copied out. Both lists follow the
        // order of the exposures, and a job that succeeds still adds its error string, which keeps
        // errors[i] matched to exposures[i].
        CAlignmentThreadPool pool;
        for (size_t i = 0; i < exposures.size(); ++i) {
            CAlignmentThread* t = pool.AddThread(job);
            t->m_pExposure = exposures[i];
            // The name depends on the position alone: index 1 goes to CMap0001.dat and
            // MWMap0001.dat. A later load finds its data only when its target stands at the index
            // used for the save.
            t->m_strImagePath = PathOf(QString::asprintf("CMap%04zu.dat", i));
            t->m_strWeightPath = PathOf(QString::asprintf("MWMap%04zu.dat", i));
        }
        pool.Run();
        std::vector<int> results;
        for (const CAlignmentThread* t : pool.m_vThreads) {
            results.push_back(t->m_iResult);
            if (errors)
                errors->append(t->m_strError);
        }
        return results;
    }

    QTemporaryDir m_dir;
};

TEST_F(SideFileJobs, SavingLeavesTheLiveImageAloneAndLoadingGivesTheStoredImage)
{
    std::vector<std::unique_ptr<CExposure>> saved;
    std::vector<CExposure*> raw;
    for (uint32_t s = 0; s < 3; ++s) {
        saved.push_back(SideFileJobsMakeExposure(s * 11));
        ASSERT_TRUE(saved.back());
        raw.push_back(saved.back().get());
    }
    const std::vector<uint16_t> before = SideFileJobsImage(*raw[1]);
    EXPECT_EQ(RunJobs(eJOB_SAVE_EXPOSURE, raw), (std::vector<int>{0, 0, 0}));
    // the working image is never encoded in place
    EXPECT_EQ(SideFileJobsImage(*raw[1]), before);

    std::vector<std::unique_ptr<CExposure>> loaded;
    std::vector<CExposure*> targets;
    for (int i = 0; i < 3; ++i) {
        // Targets start from seed 999, unlike the saved seeds 0, 11 and 22, so equality afterwards
        // can only come from the files.
        loaded.push_back(SideFileJobsMakeExposure(999));
        targets.push_back(loaded.back().get());
    }
    EXPECT_EQ(RunJobs(eJOB_LOAD_EXPOSURE, targets), (std::vector<int>{0, 0, 0}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The reference takes a copy of the source through the same encode and decode in memory,
        // so exact equality can be asked for although the transform is lossy.
        std::vector<uint16_t> expected = SideFileJobsImage(*raw[i]);
        ASSERT_EQ(MP_EncodeBufferForStorage(expected.data(), kSideFileJobsW, kSideFileJobsH, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        ASSERT_EQ(MP_DecodeBufferFromStorage(expected.data(), kSideFileJobsW, kSideFileJobsH, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        EXPECT_EQ(SideFileJobsImage(*targets[i]), expected);
        EXPECT_NE(SideFileJobsImage(*targets[i]), SideFileJobsImage(*raw[i]));   // stored through the lossy transform
        EXPECT_EQ(SideFileJobsWeights(*targets[i]), SideFileJobsWeights(*raw[i]));
    }
}

TEST_F(SideFileJobs, UncompressedSaveLoadsExactlyWhateverTheOptionsAreLater)
{
    auto source = SideFileJobsMakeExposure(5);
    auto target = SideFileJobsMakeExposure(77);
    // Compression is off for the save and on again for the load, so the load passes only if it
    // goes by how the files were written, not by the current option.
    MP_UI_SetBufferCompression(0);
    ASSERT_EQ(RunJobs(eJOB_SAVE_EXPOSURE, {source.get()}), std::vector<int>{0});
    MP_UI_SetBufferCompression(1);
    ASSERT_EQ(RunJobs(eJOB_LOAD_EXPOSURE, {target.get()}), std::vector<int>{0});
    EXPECT_EQ(SideFileJobsImage(*target), SideFileJobsImage(*source));
    EXPECT_EQ(SideFileJobsWeights(*target), SideFileJobsWeights(*source));
}

// Every form the writers use records an encoding the reader knows (images 0
// or 8, weight maps and data buffers 0) in every chunk, and loads again: the
// transformed image as decode(encode(image)), the others exactly.
TEST_F(SideFileJobs, EveryWrittenFormRecordsAKnownEncodingAndLoads)
{
    struct SCase
    {
        const char* name;
        bool compression;
        int level;
        bool transform;   // the exposure storage transform (off for undo points)
        int imageEncoding;
    };
    // Only compression together with the transform gives the DCT encoding. Level 0 does not switch
    // it off, while dropping either of the two gives 0.
    const SCase cases[] = {
        {"compressed", true, 3, true, MP_STORAGE_MODE_DCT},
        {"level 0", true, 0, true, MP_STORAGE_MODE_DCT},
        {"uncompressed", false, 3, true, 0},
        {"undo point", true, 3, false, 0},
    };
    // Collects byte 7 of each chunk file, counting up from chunk 0 until a file is missing, so a
    // gap shortens the list and fails the comparison with eight entries. EXPECT is used because a
    // fatal ASSERT cannot stand in a lambda that returns a value.
    auto encodings = [](const QString& base) {
        std::vector<int> out;
        for (int i = 0; QFile::exists(BufferChunkPath(base, i)); ++i) {
            QFile f(BufferChunkPath(base, i));
            char head[8] = {};
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.read(head, 8) == 8);
            out.push_back(uint8_t(head[7]));
        }
        return out;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MP_UI_SetBufferCompression(c.compression);
        MP_UI_SetCompressionLevel(c.level);
        SetExposureStorageTransform(c.transform);
        auto source = SideFileJobsMakeExposure(21);
        auto target = SideFileJobsMakeExposure(70);
        ASSERT_EQ(RunJobs(eJOB_SAVE_EXPOSURE, {source.get()}), std::vector<int>{0});
        EXPECT_EQ(encodings(PathOf(QStringLiteral("CMap0000.dat"))), std::vector<int>(8, c.imageEncoding));
        EXPECT_EQ(encodings(PathOf(QStringLiteral("MWMap0000.dat"))), std::vector<int>(8, 0));
        QStringList errors;
        ASSERT_EQ(RunJobs(eJOB_LOAD_EXPOSURE, {target.get()}, &errors), std::vector<int>{0})
            << errors.join(' ').toStdString();
        std::vector<uint16_t> expected = SideFileJobsImage(*source);
        if (c.imageEncoding == MP_STORAGE_MODE_DCT) {
            ASSERT_EQ(MP_EncodeBufferForStorage(expected.data(), kSideFileJobsW, kSideFileJobsH, MP_STORAGE_MODE_DCT),
                      MP_SUCCESS);
            ASSERT_EQ(MP_DecodeBufferFromStorage(expected.data(), kSideFileJobsW, kSideFileJobsH, MP_STORAGE_MODE_DCT),
                      MP_SUCCESS);
        }
        EXPECT_EQ(SideFileJobsImage(*target), expected);
        EXPECT_EQ(SideFileJobsWeights(*target), SideFileJobsWeights(*source));

        CAlignmentThreadPool pool;
        // Two bytes per pixel make 67 * 45 * 2 = 6030 bytes, a third of the image's 18090, so the
        // copy stays inside the source.
        std::vector<uint8_t> bytes(size_t(kSideFileJobsW) * kSideFileJobsH * 2);
        std::memcpy(bytes.data(), source->m_pImage, bytes.size());
        std::vector<uint8_t> back(bytes.size(), 0);
        // The load needs the finished files, so each job gets a Run of its own.
        for (int job : {eJOB_SAVE_BUFFER, eJOB_LOAD_BUFFER}) {
            CAlignmentThread* t = pool.AddThread(job);
            t->m_pBuffer = job == eJOB_SAVE_BUFFER ? bytes.data() : back.data();
            t->m_iWidth = kSideFileJobsW;
            t->m_iHeight = kSideFileJobsH;
            t->m_iBytesPerPixel = 2;
            t->m_strFilePath = PathOf(QStringLiteral("layer.dat"));
            pool.Run();
            EXPECT_EQ(t->m_iResult, 0) << t->m_strError.toStdString();
        }
        EXPECT_EQ(encodings(PathOf(QStringLiteral("layer.dat"))), std::vector<int>(8, 0));
        EXPECT_EQ(back, bytes);
    }
    // The fixture's set-up touches neither of these settings, so the test sets them for those that
    // follow.
    SetExposureStorageTransform(true);
    MP_UI_SetCompressionLevel(1);
}

TEST_F(SideFileJobs, SyntheticExposureWritesOnlyItsWeightMap)
{
    auto e = SideFileJobsMakeExposure(1);
    e->m_bSynthetic = true;
    ASSERT_EQ(RunJobs(eJOB_SAVE_EXPOSURE, {e.get()}), std::vector<int>{0});
    EXPECT_FALSE(QFile::exists(PathOf("CMap0000.dat")));
    EXPECT_TRUE(QFile::exists(PathOf("MWMap0000.dat")));

    // Seed 2 differs from the saved seed 1: the weights must change to the stored ones while the
    // image stays as it was. A synthetic target thus skips the image file instead of failing on
    // its absence.
    auto target = SideFileJobsMakeExposure(2);
    target->m_bSynthetic = true;
    const std::vector<uint16_t> image = SideFileJobsImage(*target);
    ASSERT_EQ(RunJobs(eJOB_LOAD_EXPOSURE, {target.get()}), std::vector<int>{0});
    EXPECT_EQ(SideFileJobsImage(*target), image);
    EXPECT_EQ(SideFileJobsWeights(*target), SideFileJobsWeights(*e));
}

TEST_F(SideFileJobs, FailuresComeBackInTheResult)
{
    auto e = SideFileJobsMakeExposure(3);
    // nothing saved yet: the load reports the missing file
    QStringList errors;
    EXPECT_EQ(RunJobs(eJOB_LOAD_EXPOSURE, {e.get()}, &errors), std::vector<int>{1});
    EXPECT_TRUE(errors.value(0).contains(QLatin1String("CMap0000.dat")));

    // a save into a folder that does not exist
    CAlignmentThreadPool pool;
    CAlignmentThread* t = pool.AddThread(eJOB_SAVE_EXPOSURE);
    t->m_pExposure = e.get();
    t->m_strImagePath = PathOf(QStringLiteral("gone/CMap0000.dat"));
    t->m_strWeightPath = PathOf(QStringLiteral("gone/MWMap0000.dat"));
    pool.Run();
    EXPECT_EQ(t->m_iResult, 1);
    EXPECT_FALSE(t->m_strError.isEmpty());

    // an image of another size is refused and its buffer is not overrun
    ASSERT_EQ(RunJobs(eJOB_SAVE_EXPOSURE, {e.get()}), std::vector<int>{0});
    CExposure smaller;
    // One column less than the saved image: 66 * 45 * 3 samples are 17820 bytes against 18090. The
    // sizes must be set before Allocate, which takes no arguments.
    smaller.m_iWidth = kSideFileJobsW - 1;
    smaller.m_iHeight = kSideFileJobsH;
    smaller.m_iPreviewWidth = 8;
    smaller.m_iPreviewHeight = 5;
    ASSERT_TRUE(smaller.Allocate());
    EXPECT_EQ(RunJobs(eJOB_LOAD_EXPOSURE, {&smaller}), std::vector<int>{1});
}

TEST_F(SideFileJobs, DataBufferJobsAndChunkWriter)
{
    const int w = 31, h = 17, bpp = 4;
    const std::vector<unsigned short> pixels = TestImages::RandomRGB48(w * h, 2, 9);
    std::vector<uint8_t> data(size_t(w) * h * bpp);
    std::memcpy(data.data(), pixels.data(), data.size());
    const QString path = PathOf(QStringLiteral("layer.dat"));

    CAlignmentThreadPool pool;
    // Only job, buffer and width vary; the last case uses the width to ask for a wrong size. The
    // pool keeps the job, so the returned pointer can be read after Run.
    auto addBufferJob = [&](int job, uint8_t* buffer, int width) {
        CAlignmentThread* t = pool.AddThread(job);
        t->m_pBuffer = buffer;
        t->m_iWidth = width;
        t->m_iHeight = h;
        t->m_iBytesPerPixel = bpp;
        t->m_strFilePath = path;
        return t;
    };
    CAlignmentThread* save = addBufferJob(eJOB_SAVE_BUFFER, data.data(), w);
    pool.Run();
    ASSERT_EQ(save->m_iResult, 0);

    std::vector<uint8_t> back(data.size(), 0);
    CAlignmentThread* load = addBufferJob(eJOB_LOAD_BUFFER, back.data(), w);
    pool.Run();
    EXPECT_EQ(load->m_iResult, 0);
    EXPECT_EQ(back, data);

    // a buffer written as two chunks by job 18 workers
    SBufferFileHeader header;
    header.totalSize = 8;
    header.chunkCount = 2;
    const uint8_t bytes[] = {9, 8, 7, 6, 5, 4, 3, 2};
    const QString base = PathOf(QStringLiteral("chunk.dat"));
    for (uint32_t i = 0; i < 2; ++i) {
        // Each job points at the start of the whole buffer and picks its part by offset and
        // length: chunk 0 takes bytes 0..4 (9 to 5), chunk 1 bytes 5..7 (4, 3, 2). The header is
        // copied, so both share total and count while each carries its own index.
        CAlignmentThread* chunk = pool.AddThread(eJOB_WRITE_CHUNK);
        chunk->m_pBuffer = const_cast<uint8_t*>(bytes);
        chunk->m_iChunkOffset = i * 5;
        chunk->m_iChunkLength = i ? 3 : 5;
        chunk->m_BufferHeader = header;
        chunk->m_BufferHeader.chunkIndex = i;
        chunk->m_strFilePath = BufferChunkPath(base, int(i));
    }
    pool.Run();
    // The save and load jobs added earlier still hold places 0 and 1, so the chunk writers are 2
    // and 3.
    EXPECT_EQ(pool.m_vThreads.at(2)->m_iResult, 0);
    EXPECT_EQ(pool.m_vThreads.at(3)->m_iResult, 0);
    uint8_t eight[8] = {};
    EXPECT_EQ(LoadBufferFiles(eight, 8, base), 0);
    EXPECT_EQ(std::memcmp(eight, bytes, 8), 0);

    // a load into a buffer larger than the stored one fails
    std::vector<uint8_t> larger(data.size() + bpp * h, 0);
    // Width 32 needs 32 * 17 * 4 = 2176 bytes, the stored 2108 plus 68 for the extra column, so
    // the buffer really has the size the job claims.
    CAlignmentThread* wrong = addBufferJob(eJOB_LOAD_BUFFER, larger.data(), w + 1);
    pool.Run();
    EXPECT_EQ(wrong->m_iResult, 1);
    EXPECT_FALSE(wrong->m_strError.isEmpty());
}

TEST_F(SideFileJobs, BitmapLoadJob)
{
    const QString path = PathOf(QStringLiteral("frame.tif"));
    FIBITMAP* bmp = FreeImage_Allocate(12, 7, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE));
    FreeImage_Unload(bmp);

    CAlignmentThreadPool pool;
    CAlignmentThread* ok = pool.AddThread(eJOB_LOAD_BITMAP);
    ok->m_strFilePath = path;
    CAlignmentThread* missing = pool.AddThread(eJOB_LOAD_BITMAP);
    missing->m_strFilePath = PathOf(QStringLiteral("none.tif"));
    // Any non-null value would do: the null check at the end then proves that the job wrote the
    // field. It must not be used as a bitmap.
    missing->m_pBitmap = reinterpret_cast<FIBITMAP*>(&pool);   // must be cleared
    pool.Run();
    ASSERT_NE(ok->m_pBitmap, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(ok->m_pBitmap), 12u);
    EXPECT_EQ(FreeImage_GetHeight(ok->m_pBitmap), 7u);
    EXPECT_EQ(ok->m_fPreviewLuminance, -1.0f);
    // The loaded bitmap is left to the caller, who has to unload it.
    FreeImage_Unload(ok->m_pBitmap);
    EXPECT_EQ(missing->m_pBitmap, nullptr);
}

} // namespace
