// The model catalogue over the networks the program ships: every file is
// found where the program looks (the current folder first, else the program's
// own "ai/"), loads into its slot, and its operator changes a picture through
// that slot.
#include "tests/gui/shell/mainwindow_fixture.h"

#include "engine/nn/mp_nn_store.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/operators/mp_params.h"
#include "foundation/app_paths.h"
#include "model/network_install.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QTemporaryDir>

#include <cstring>
#include <vector>

#if defined(TARVO_PROGRAM_DIR)

namespace {

using CatalogueImage = std::vector<unsigned short>;

// Chosen by CatalogueUseOf() from the slot number and read twice afterwards: CatalogueParams()
// picks the rows to fill by it, and RunCatalogueUse() picks the call and the size of the output. A
// wrong family does not stop the run, it just fills the wrong rows.
enum class ECatalogueFamily
{
    Single,     // strength, curve in row 1, layer row 2
    Landscape,  // strength, rows 1..3, curve in row 4, layer row 5
    Artwork,    // strength, rows 1..4, layer row 5
    Fairytale,  // strength, rows 1..3, layer row 4
    Selector,   // the first slider picks the network (denoise, MD sharpen)
    ToneStep,   // an iterative tone-mapping step
    Weights,    // a fusion weight map
    Depth,
    Sky,
};

// Ties a slot to the way it is run. The kernel is null for Depth and Sky, which RunCatalogueUse()
// sends to their own functions before it touches the name; the other families need one.
struct SCatalogueUse
{
    int slot;
    const char* kernel;
    ECatalogueFamily family;
    float first;  // first slider
};

// The reader of each slot and how to run it.
SCatalogueUse CatalogueUseOf(int slot)
{
    // Indexed by slot - 30, so the order of the names is the order of the slots: slot 33 gives
    // looks[3], the sunlight kernel. Moving a name pairs a network with the wrong operator.
    static const char* const looks[15] = {
        "MP_calcPixelAIJpgArtifacts", "MP_calcPixelAIDayToNight",  "MP_calcPixelAIOptimize",
        "MP_calcPixelAISunlight",     "MP_calcPixelAICompress",    "MP_calcPixelAIMicrodetails",
        "MP_calcPixelAISharpen",      "MP_calcPixelAIDenoise",     "MP_calcPixelAIGlamour",
        "MP_calcPixelAIDetails",      "MP_calcPixelAIColorBalance", "MP_calcPixelAIColorAge",
        "MP_calcPixelAIBlueShadow",   "MP_calcPixelAIDeHaze",      "MP_calcPixelAIHDRContrast"};
    static const char* const landscapes[5] = {"MP_calcPixelAILandscapeAutumn", "MP_calcPixelAILandscapeBW2Col",
                                              "MP_calcPixelAILandscapeIRPurple", "MP_calcPixelAILandscapeSunset",
                                              "MP_calcPixelAILandscapeWinter"};
    static const char* const artworks[4] = {"MP_calcPixelAIArtwork2", "MP_calcPixelAIArtwork5",
                                            "MP_calcPixelAIArtwork6", "MP_calcPixelAIArtwork9"};
    static const char* const denoise[4] = {"MP_calcPixelDeNoiseAIQ1", "MP_calcPixelDeNoiseAIQ2",
                                           "MP_calcPixelDeNoiseAIQ3", "MP_calcPixelDeNoiseAIQ4"};
    static const char* const steps[8] = {"MP_calcPixelTMiterAI01",  "MP_calcPixelTMiterAI02",
                                         "MP_calcPixelTMiterAI03",  "MP_calcPixelTMiterAI04",
                                         "MP_calcPixelTMiterAIU01", "MP_calcPixelTMiterAIU02",
                                         "MP_calcPixelTMiterAIU03", "MP_calcPixelTMiterAIU04"};
    // The remainder picks the kernel and the quotient the stage. Slot 14 gives 14 % 6 = 2, the Q3
    // kernel, and 14 / 6 = 2, a slider of 0.2499 + 0.5 = 0.7499. The remainders 4 and 5 lie past
    // the end of the four names, so slots such as 4 or 11 must not be passed in; the first test
    // expects them to be empty.
    if (slot <= 21)  // stage slot / 6 is taken whole just below the end of its quarter
        return {slot, denoise[slot % 6], ECatalogueFamily::Selector, 0.2499f + 0.25f * float(slot / 6)};
    if (slot >= 30 && slot <= 44)
        return {slot, looks[slot - 30], ECatalogueFamily::Single, 1.0f};
    // One kernel serves the four slots, and the slider alone tells them apart: 0, 1/3, 2/3 and 1
    // for slots 50 to 53.
    if (slot >= 50 && slot <= 53)
        return {slot, "MP_calcPixelAIMDSharpen", ECatalogueFamily::Selector, float(slot - 50) / 3.0f};
    if (slot >= 60 && slot <= 63)
        return {slot, steps[slot - 60], ECatalogueFamily::ToneStep, 1.0f};
    // The second half of the steps table: slot 70 gives steps[4], the first U kernel, and slot 73
    // gives steps[7].
    if (slot >= 70 && slot <= 73)
        return {slot, steps[slot - 66], ECatalogueFamily::ToneStep, 1.0f};
    if (slot == 80 || slot == 81)
        return {slot, slot == 80 ? "MP_calcPixelAIHDR01" : "MP_calcPixelAIHDR02", ECatalogueFamily::Weights, 0.0f};
    if (slot >= 90 && slot <= 94)
        return {slot, landscapes[slot - 90], ECatalogueFamily::Landscape, 1.0f};
    if (slot == 100)
        return {slot, nullptr, ECatalogueFamily::Depth, 0.0f};
    if (slot == 101)
        return {slot, nullptr, ECatalogueFamily::Sky, 0.0f};
    if (slot >= 150 && slot <= 153)
        return {slot, artworks[slot - 150], ECatalogueFamily::Artwork, 1.0f};
    // Whatever no branch above has claimed ends here, so a new slot without a branch of its own
    // would be run with the fairytale kernel and its rows.
    return {slot, "MP_calcPixelAIFairytale", ECatalogueFamily::Fairytale, 1.0f};
}

void CatalogueFlatCurve(MP_Params* p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = 1.0f;
    }
}

// MP_InitParams() runs first and the family's rows are written over its result, so what a case
// does not name keeps the initial value. Depth and Sky take the default branch, as their calls get
// plain arguments and no MP_Params.
MP_Params CatalogueParams(const SCatalogueUse& use, int w, int h)
{
    MP_Params p;
    MP_InitParams(&p, w, h, w, h);
    p.p[0][0] = use.first;
    switch (use.family) {
    case ECatalogueFamily::Single: CatalogueFlatCurve(&p, 1); p.p[2][1] = 100.0f; break;
    case ECatalogueFamily::Landscape:
        p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f;
        CatalogueFlatCurve(&p, 4);
        p.p[5][1] = 100.0f;
        break;
    case ECatalogueFamily::Artwork:
        p.p[1][0] = p.p[2][0] = p.p[3][0] = p.p[4][0] = 0.5f;
        p.p[5][1] = 100.0f;
        break;
    case ECatalogueFamily::Fairytale:
        p.p[1][0] = 0.5f;
        p.p[3][0] = 0.5f;
        p.p[4][1] = 100.0f;
        break;
    case ECatalogueFamily::Weights:
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.5f;
        break;
    case ECatalogueFamily::Selector:
        // Two layouts share this family. For denoise the first slider alone selects, and the curve
        // sits in row 1; for MD sharpen row 1 is the strength, which moves the curve and the layer
        // one row down.
        if (use.slot <= 21) {  // denoise: curve in row 1, layer row 2
            CatalogueFlatCurve(&p, 1);
            p.p[2][1] = 100.0f;
            break;
        }
        p.p[1][0] = 1.0f;  // MD sharpen: strength, curve in row 2, layer row 3
        CatalogueFlatCurve(&p, 2);
        p.p[3][1] = 100.0f;
        break;
    case ECatalogueFamily::ToneStep:  // strength, curve in row 5, layer row 6
        p.p[1][0] = 1.0f;
        CatalogueFlatCurve(&p, 5);
        p.p[6][1] = 100.0f;
        break;
    default: break;
    }
    return p;
}

// A colourful picture with edges and mild noise.
CatalogueImage CataloguePicture(int w, int h)
{
    // Three values per pixel, row after row, without padding. The picture depends on nothing but
    // the size, so two runs on it can be compared value by value.
    CatalogueImage img(size_t(w) * size_t(h) * 3);
    std::uint32_t s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            // The top ten bits of the state give 0 to 1023, so the noise runs from -512 to 511. At
            // 48 x 36 the sums stay inside 16 bits: the blue value, the largest, is at most 50000
            // + 3999 + 511 = 54510, and the smallest base, 12000, stays positive after the noise.
            const int n = int(s >> 22) - 512;
            unsigned short* p = &img[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const bool box = x > w / 3 && x < 2 * w / 3 && y > h / 4 && y < 3 * h / 4;
            p[0] = (unsigned short)(12000 + x * 700 + (box ? 15000 : 0) + n);
            p[1] = (unsigned short)(20000 + y * 800 + n);
            p[2] = (unsigned short)((y < h / 3 ? 50000 : 14000) + (x * y) % 4000 + n);
        }
    return img;
}

// The operator's output on the test picture through the slot as it is now.
CatalogueImage RunCatalogueUse(const SCatalogueUse& use, const CatalogueImage& src, int w, int h, int* rc)
{
    // The operators take a pointer they could write through, so they get a copy and the caller's
    // source stays fit for comparison.
    CatalogueImage in = src;
    MP_Params p = CatalogueParams(use, w, h);
    if (use.family == ECatalogueFamily::Depth || use.family == ECatalogueFamily::Sky) {
        // One value per pixel here, not three. The filling of 7 makes a map that nobody wrote
        // uniform, and a uniform map fails the caller's check.
        CatalogueImage mask(size_t(w) * size_t(h), 7);
        *rc = use.family == ECatalogueFamily::Sky
                  ? MP_CalcAISkyMask(0.5f, w, h, in.data(), mask.data(), nullptr, 0, 0.0f, 0.0f)
                  : MP_CalcAIDepthMap(0.5f, 0.5f, w, h, in.data(), mask.data(), nullptr, 0, 0.0f, 0.0f);
        return mask;
    }
    if (use.family == ECatalogueFamily::Weights) {
        CatalogueImage map(size_t(w) * size_t(h), 7);
        *rc = MP_ExecuteKernelCPU(use.kernel, w, h, in.data(), map.data(), 6, 2, &p, -1, 0.0f, 0.0f);
        return map;
    }
    // The sizes 6 and 6 match three 16-bit values per pixel in and out; the weight map above
    // passes 6 and 2, as it has one value per pixel. An output left at 7 would differ from the
    // source, but it would be the same with and without the network, which the caller's second
    // comparison notices.
    CatalogueImage out(src.size(), 7);
    *rc = MP_ExecuteKernelCPU(use.kernel, w, h, in.data(), out.data(), 6, 6, &p, -1, 0.0f, 0.0f);
    return out;
}

// The slots, the current folder and the program folder belong to the whole process and outlive a
// test. The fixture therefore empties the slots on both sides of a test and puts the two folders
// back at the end.
class ModelCatalogue : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // Kept before a test moves the process elsewhere.
        m_Folder = QDir::currentPath();
        for (int i = 0; i < MP_NN_SLOTS; ++i)
            MP_NN_FreeAIBuffer(i);
    }
    void TearDown() override
    {
        for (int i = 0; i < MP_NN_SLOTS; ++i)
            MP_NN_FreeAIBuffer(i);
        Helper::SetAppFolderOverride(QString());
        // The tests' temporary folders are locals and are already removed at this point, so the
        // process would otherwise be left in a folder that no longer exists.
        QDir::setCurrent(m_Folder);
    }
    QString m_Folder;
};

TEST_F(ModelCatalogue, EveryModelIsFoundLoadsIntoItsSlotAndItsOperatorChangesAPicture)
{
    // Started outside the program folder, as scripts/run and the installed program are.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QDir::setCurrent(elsewhere.path());
    Helper::SetAppFolderOverride(QStringLiteral(TARVO_PROGRAM_DIR));
    // Both sides of the comparison below go through cleanPath(), so a doubled slash or a ".." in
    // the defined program folder makes no difference.
    const QString shipped = QDir(QStringLiteral(TARVO_PROGRAM_DIR "/ai")).absolutePath() + QLatin1Char('/');
    for (const HDRMainWindow::SAIModel& m : HDRMainWindow::c_aAIModels) {
        const QString path = HDRMainWindow::AIModelPath(QString::fromUtf8(m.szFile));
        EXPECT_EQ(QDir::cleanPath(path), QDir::cleanPath(shipped + QString::fromUtf8(m.szFile))) << m.szFile;
        EXPECT_TRUE(QFileInfo(path).isFile()) << m.szFile;
    }
    w().LoadAllAIFilter();
    // Adds up the ones of the filled slots. Two models sharing a slot, or a file that fails to
    // load, would make the sum smaller than the number of models.
    int defined = 0;
    for (int i = 0; i < MP_NN_SLOTS; ++i)
        defined += MP_NN_IsAIBufferDefined(i);
    EXPECT_EQ(defined, HDRMainWindow::c_iAIModelCount);
    // The gaps between the denoise stages: slot % 6 is 4 or 5 here, for which CatalogueUseOf() has
    // no kernel.
    for (int empty : {4, 5, 10, 11, 16, 17})
        EXPECT_EQ(MP_NN_IsAIBufferDefined(empty), 0) << empty;

    const int w = 48, h = 36;
    const CatalogueImage src = CataloguePicture(w, h);
    for (const HDRMainWindow::SAIModel& m : HDRMainWindow::c_aAIModels) {
        SCOPED_TRACE(m.szFile);
        // Stops the test if the slot is empty, since the runs below would then compare two results
        // without a network.
        ASSERT_EQ(MP_NN_IsAIBufferDefined(m.iSlot), 1);
        const SCatalogueUse use = CatalogueUseOf(m.iSlot);
        int rc = -100;
        const CatalogueImage with = RunCatalogueUse(use, src, w, h, &rc);
        ASSERT_EQ(rc, 0);
        // A map has a third of the source's values, so comparing it with the source would prove
        // nothing. It is compared with a map of the same size that repeats its first value.
        if (use.family == ECatalogueFamily::Depth || use.family == ECatalogueFamily::Sky || use.family == ECatalogueFamily::Weights) {
            // a map with structure, not one value
            EXPECT_NE(with, CatalogueImage(with.size(), with[0]));
            continue;
        }
        EXPECT_NE(with, src);
        // Without the slot's network the operator gives something else.
        MP_NN_FreeAIBuffer(m.iSlot);
        const CatalogueImage without = RunCatalogueUse(use, src, w, h, &rc);
        EXPECT_NE(with, without);
        // Fills the slot again, so each later model is run with the rest of the catalogue in
        // place, as LoadAllAIFilter() left it.
        ASSERT_TRUE(NetworkInstall::loadIntoSlot(HDRMainWindow::AIModelPath(QString::fromUtf8(m.szFile)), m.iSlot));
    }
}

TEST_F(ModelCatalogue, TheCurrentFolderComesFirst)
{
    // A current folder whose "ai/" holds only the sky model: that one is read
    // from there, every other from the program's folder.
    QTemporaryDir current;
    ASSERT_TRUE(current.isValid());
    // A model here is a pair of files with one base name, so both the .ai and the .dat are copied
    // into the same subfolder that the program uses.
    ASSERT_TRUE(QDir().mkpath(current.filePath(QStringLiteral("ai/Mask"))));
    for (const char* ext : {".ai", ".dat"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_PROGRAM_DIR "/ai/Mask/Sky") + QLatin1String(ext),
                                current.filePath(QStringLiteral("ai/Mask/Sky")) + QLatin1String(ext)));
    QDir::setCurrent(current.path());
    Helper::SetAppFolderOverride(QStringLiteral(TARVO_PROGRAM_DIR));
    // The expected path is built from currentPath() and not from the temporary folder's own name,
    // because the system may report a folder reached through a link under another name.
    EXPECT_EQ(HDRMainWindow::AIModelPath(QStringLiteral("Mask/Sky.ai")),
              QDir::currentPath() + QStringLiteral("/ai/Mask/Sky.ai"));
    EXPECT_TRUE(HDRMainWindow::AIModelPath(QStringLiteral("FX/Sunlight.ai")).startsWith(QStringLiteral(TARVO_PROGRAM_DIR)));
    // Found nowhere: the current folder's path, which loads nothing.
    Helper::SetAppFolderOverride(current.filePath(QStringLiteral("none")));
    // With the program folder pointed at a name that was never created, neither place has the
    // file, and the answer falls back to the first one.
    EXPECT_EQ(HDRMainWindow::AIModelPath(QStringLiteral("FX/Sunlight.ai")),
              QDir::currentPath() + QStringLiteral("/ai/FX/Sunlight.ai"));
    w().LoadAllAIFilter();
    // Slot 101 is the sky network, present in the current folder; slot 33 is the sunlight look,
    // which is in neither place. The second check relies on SetUp() having emptied the slots, as a
    // network left by the other test would still count as defined.
    EXPECT_EQ(MP_NN_IsAIBufferDefined(101), 1);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(33), 0);
}

}  // namespace

#endif
