#include "model/alignment_thread.h"

#include "engine/align/mp_align.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 256;
constexpr int kH = 256;
constexpr float kPi = 3.1415927f;

using Image = std::vector<uint16_t>;

// Smooth value noise that can be evaluated at any real position, so a moved,
// turned or scaled copy of the master is exact.
float Lattice(int ix, int iy, unsigned seed)
{
    unsigned v = unsigned(ix) * 73856093u ^ unsigned(iy) * 19349663u ^ seed * 83492791u;
    v = (v ^ (v >> 15)) * 2246822519u;
    v = (v ^ (v >> 13)) * 3266489917u;
    v ^= v >> 16;
    return float(v & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, float cell, unsigned seed)
{
    const float gx = x / cell, gy = y / cell;
    const float fx = std::floor(gx), fy = std::floor(gy);
    const int ix = int(fx), iy = int(fy);
    float tx = gx - fx, ty = gy - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
    const float bottom =
        Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// Grey RGB48 image whose pixel (x, y) shows the texture at source(x, y).
Image Render(const std::function<void(float, float, float&, float&)>& source)
{
    Image img(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float sx, sy;
            source(float(x), float(y), sx, sy);
            const float t = 0.6f * Noise(sx, sy, 15.0f, 5) + 0.4f * Noise(sx, sy, 6.0f, 11);
            uint16_t* p = &img[(size_t(y) * kW + x) * 3];
            p[0] = p[1] = p[2] = uint16_t(1500.0f + 62000.0f * t);
        }
    return img;
}

Image Master()
{
    return Render([](float x, float y, float& sx, float& sy) {
        sx = x;
        sy = y;
    });
}

// image(x, y) = master(x - dx, y - dy): the content lies dx further right.
Image Shifted(int dx, int dy)
{
    return Render([=](float x, float y, float& sx, float& sy) {
        sx = x - float(dx);
        sy = y - float(dy);
    });
}

// The master turned by `degrees` about the centre.
Image Rotated(float degrees)
{
    const float a = -degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return Render([=](float x, float y, float& sx, float& sy) {
        const float cx = kW / 2.0f, cy = kH / 2.0f;
        sx = cx + (x - cx) * c - (y - cy) * s;
        sy = cy + (x - cx) * s + (y - cy) * c;
    });
}

// The master enlarged by `scale` about the centre, then moved by (dx, dy).
Image Zoomed(float scale, int dx = 0, int dy = 0)
{
    return Render([=](float x, float y, float& sx, float& sy) {
        sx = kW / 2.0f + (x - float(dx) - kW / 2.0f) / scale;
        sy = kH / 2.0f + (y - float(dy) - kH / 2.0f) / scale;
    });
}

// A smooth local displacement of up to `amount` pixels, none at the borders.
Image Warped(float amount)
{
    return Render([=](float x, float y, float& sx, float& sy) {
        const float bump = amount * std::sin(kPi * x / kW) * std::sin(kPi * y / kH);
        sx = x + bump;
        sy = y - 0.5f * bump;
    });
}

std::vector<uint8_t> MasterBitmap(const Image& master)
{
    std::vector<uint8_t> bitmap(size_t(kW) * kH), temp(bitmap.size());
    MP_CreateMTB(-1, master.data(), bitmap.data(), kW, kH, nullptr, nullptr, nullptr);
    MP_BlurByteMap(-1, 2, kW, kH, bitmap.data(), temp.data());
    return bitmap;
}

// Mean absolute difference to the master inside [m, kW - m) x [m, kH - m).
double MeanError(const Image& img, const Image& master, int m)
{
    double sum = 0.0;
    long n = 0;
    for (int y = m; y < kH - m; ++y)
        for (int x = m; x < kW - m; ++x) {
            const size_t i = (size_t(y) * kW + x) * 3 + 1;
            sum += std::abs(int(img[i]) - int(master[i]));
            ++n;
        }
    return sum / double(n);
}

// True when img equals master in [x0, x1) x [y0, y1), all channels.
bool EqualIn(const Image& img, const Image& master, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * kW + x) * 3 + c;
                if (img[i] != master[i])
                    return false;
            }
    return true;
}

struct SRect
{
    int x0, y0, x1, y1;
    bool operator==(const SRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// What a worker leaves behind.
struct SOutcome
{
    Image image;
    int result = 0;
    float before = 0.0f, after = 0.0f;
    SRect rect{0, 0, 0, 0};
    int index = -1;
    bool operator==(const SOutcome& o) const
    {
        return image == o.image && result == o.result && before == o.before && after == o.after &&
               rect == o.rect && index == o.index;
    }
};

void PrintTo(const SOutcome& o, std::ostream* os)
{
    *os << "{result " << o.result << ", before " << o.before << ", after " << o.after << ", rect " << o.rect.x0
        << "," << o.rect.y0 << "," << o.rect.x1 << "," << o.rect.y1 << ", index " << o.index << "}";
}

struct SJobCase
{
    std::string name;
    int job;
    Image input;
    float radius = 1.0f;
    int group = -2;   // -2: the exposure index, as the series hands it out
};

class AlignmentJobs : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_InitSettings(8, 0, 0);
        MP_UI_SetDebugOutput(0);
        MP_InitLuminanceWeights();
        MP_UI_SetAlignMTBSize(4);
        MP_UI_SetAlignQuality(1);
        MP_UI_CalcZoomTable(1);
        s_master = new Image(Master());
        s_bitmap = new std::vector<uint8_t>(MasterBitmap(*s_master));
    }
    static void TearDownTestSuite()
    {
        delete s_master;
        delete s_bitmap;
        s_master = nullptr;
        s_bitmap = nullptr;
        MP_UI_SetMultithreadCompression(1);
    }
    void TearDown() override { MP_UI_SetMultithreadCompression(1); }

    // Fills a worker the way the series does for the alignment jobs.
    static void Fill(CAlignmentThread* t, const SJobCase& c, int index, Image& image, uint8_t* work)
    {
        t->m_iIndex = index;
        t->m_iGroup = c.group == -2 ? index : c.group;
        t->m_pBuffer = work;
        t->m_pImageA = s_master->data();
        t->m_pImageB = image.data();
        t->m_iWidth = kW;
        t->m_iHeight = kH;
        t->m_fQuality = 0.5f;
        t->m_fRadius = c.radius;
        t->m_iCurve = 1;
        t->m_iCellSize = 64;
        t->m_fThreshold = 0.9f;
        t->m_iPass = 1;
        t->m_pReferenceBitmap = s_bitmap->data();
        // outputs start away from anything a job may write
        t->m_iX0 = t->m_iY0 = t->m_iX1 = t->m_iY1 = -77;
    }

    // Runs all cases in one pool (all at once, or one after another) and
    // returns what every worker left.
    static std::vector<SOutcome> RunPool(const std::vector<SJobCase>& cases, bool parallel)
    {
        std::vector<SOutcome> out(cases.size());
        std::vector<std::vector<uint8_t>> work(cases.size());
        {
            CAlignmentThreadPool pool;
            EXPECT_EQ(pool.m_iMaxParallel, 64);
            if (!parallel)
                pool.m_iMaxParallel = 1;
            for (size_t i = 0; i < cases.size(); ++i) {
                out[i].image = cases[i].input;
                // every other worker gets its own work buffer, the rest let the pass allocate
                if (i % 2 == 0)
                    work[i].resize(size_t(8) * kW * kH);
                Fill(pool.AddThread(cases[i].job), cases[i], int(i), out[i].image,
                     work[i].empty() ? nullptr : work[i].data());
            }
            pool.Run();
            for (size_t i = 0; i < cases.size(); ++i) {
                const CAlignmentThread* t = pool.m_vThreads[int(i)];
                EXPECT_TRUE(t->isFinished()) << cases[i].name;
                out[i].result = t->m_iResult;
                out[i].before = t->m_fBefore;
                out[i].after = t->m_fAfter;
                out[i].rect = SRect{t->m_iX0, t->m_iY0, t->m_iX1, t->m_iY1};
                out[i].index = t->m_iIndex;
            }
        }
        MP_UI_SetMultithreadCompression(1);
        return out;
    }

    // The engine pass of a single-pass job called directly on a copy of the
    // input, in the calling thread, with the arguments the job is to pass.
    static SOutcome DirectPass(const SJobCase& c, int index)
    {
        SOutcome o;
        o.index = index;
        o.image = c.input;
        o.after = 1.0f;   // the worker's initial values
        o.rect = SRect{0, 0, kW, kH};
        const Image& m = *s_master;
        const uint8_t* bm = s_bitmap->data();
        SRect& r = o.rect;
        switch (c.job) {
        case eJOB_ALIGN_SHIFT:
            o.result = MP_AlignScroll(-1, nullptr, m.data(), o.image.data(), kW, kH, 0.5f, c.radius, &o.before,
                                      &o.after, &r.x0, &r.y0, &r.x1, &r.y1, bm);
            break;
        case eJOB_ALIGN_ROTATE:
            o.result = MP_AlignRotate(1, -1, nullptr, m.data(), o.image.data(), kW, kH, 1, 0.5f, 0.1f, 0.9f,
                                      &o.before, &o.after, &r.x0, &r.y0, &r.x1, &r.y1, bm);
            break;
        case eJOB_ALIGN_ZOOM:
            o.result = MP_AlignZoom(1, -1, nullptr, m.data(), o.image.data(), kW, kH, 1, 0.5f, 0.1f, 0.9f,
                                    &o.before, &o.after, &r.x0, &r.y0, &r.x1, &r.y1, bm);
            break;
        case eJOB_ALIGN_DETAIL:
            o.result = MP_AlignDetail(-1, nullptr, m.data(), o.image.data(), kW, kH, 1, 0.5f, c.radius, 64, 0.9f,
                                      &o.before, &o.after, bm);
            r = SRect{-77, -77, -77, -77};   // not a rectangle job: left alone
            break;
        case eJOB_ALIGN_MICRO:
            o.result = MP_AlignMikro(-1, nullptr, m.data(), o.image.data(), kW, kH, 1, &o.before, &o.after, bm);
            r = SRect{-77, -77, -77, -77};
            break;
        case eJOB_ALIGN_FRAME: {
            // shift, shift unless the first found nothing better, rotation,
            // zoom: the zoom's result counts (the rectangle is checked apart)
            SRect p{0, 0, kW, kH};
            const int first = MP_AlignScroll(-1, nullptr, m.data(), o.image.data(), kW, kH, 0.5f, c.radius,
                                             &o.before, &o.after, &p.x0, &p.y0, &p.x1, &p.y1, bm);
            if (first != MP_ALIGN_NOIMPROVEMENT) {
                p = SRect{0, 0, kW, kH};
                MP_AlignScroll(-1, nullptr, m.data(), o.image.data(), kW, kH, 0.5f, c.radius, &o.before,
                               &o.after, &p.x0, &p.y0, &p.x1, &p.y1, bm);
            }
            p = SRect{0, 0, kW, kH};
            MP_AlignRotate(1, -1, nullptr, m.data(), o.image.data(), kW, kH, 1, 0.5f, 0.1f, 0.9f, &o.before,
                           &o.after, &p.x0, &p.y0, &p.x1, &p.y1, bm);
            p = SRect{0, 0, kW, kH};
            o.result = MP_AlignZoom(1, -1, nullptr, m.data(), o.image.data(), kW, kH, 1, 0.5f, 0.1f, 0.9f,
                                    &o.before, &o.after, &p.x0, &p.y0, &p.x1, &p.y1, bm);
            r = SRect{-77, -77, -77, -77};
            break;
        }
        default:
            ADD_FAILURE() << "no single pass for job " << c.job;
        }
        return o;
    }

    static Image* s_master;
    static std::vector<uint8_t>* s_bitmap;
};

Image* AlignmentJobs::s_master = nullptr;
std::vector<uint8_t>* AlignmentJobs::s_bitmap = nullptr;

struct SShift
{
    int dx, dy;
};
const SShift kShifts[] = {{7, 3}, {-5, 11}, {0, -9}, {12, -2}};

std::vector<SJobCase> ShiftCases()
{
    std::vector<SJobCase> cases;
    for (const SShift& s : kShifts)
        cases.push_back({"shift " + std::to_string(s.dx) + "," + std::to_string(s.dy), eJOB_ALIGN_SHIFT,
                         Shifted(s.dx, s.dy)});
    return cases;
}

} // namespace

// Several exposures, each a known whole-pixel shift of the master, aligned in
// one pool at once: every one comes back equal to the master where both hold
// content, with the rectangle of its offset.
TEST_F(AlignmentJobs, ShiftJobsAlignEveryExposureToTheMaster)
{
    const std::vector<SJobCase> cases = ShiftCases();
    const std::vector<SOutcome> out = RunPool(cases, true);
    const Image& master = *s_master;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const int dx = kShifts[i].dx, dy = kShifts[i].dy;
        const SOutcome& o = out[i];
        ASSERT_EQ(o.result, MP_ALIGN_OK);
        EXPECT_EQ(o.index, int(i));
        EXPECT_GT(o.after, o.before);
        EXPECT_EQ(o.rect, (SRect{-dx, -dy, kW - dx, kH - dy}));
        // common rectangle bit-identical, the rest repeats the edge
        const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
        const int x1 = std::min(kW, kW - dx), y1 = std::min(kH, kH - dy);
        EXPECT_TRUE(EqualIn(o.image, master, x0, y0, x1, y1));
        const size_t corner = (size_t(kH - 1) * kW + (kW - 1)) * 3;
        const size_t inside = (size_t(std::min(kH - 1, y1 - 1)) * kW + std::min(kW - 1, x1 - 1)) * 3;
        EXPECT_EQ(o.image[corner], o.image[inside]);
        EXPECT_EQ(o, DirectPass(cases[i], int(i)));
    }
}

// The failure codes of the shift, rotation and zoom jobs, and of the frame job
// that runs all three: the image stays as it was and the rectangle covers it.
TEST_F(AlignmentJobs, FailureCodesComeBackInTheResult)
{
    const Image grey(size_t(kW) * kH * 3, 28000), black(size_t(kW) * kH * 3, 0);
    const Image& master = *s_master;
    struct SCase
    {
        SJobCase job;
        int expected;
    };
    const SCase table[] = {
        {{"uniform shift", eJOB_ALIGN_SHIFT, grey}, MP_ALIGN_NOINFORMATION},
        {{"black rotation", eJOB_ALIGN_ROTATE, black}, MP_ALIGN_NOINFORMATION},
        // only the shift pass tests for flatness
        {{"uniform rotation", eJOB_ALIGN_ROTATE, grey}, MP_ALIGN_NOIMPROVEMENT},
        // the frame job goes on past a failed shift and gives the zoom's result
        {{"uniform frame", eJOB_ALIGN_FRAME, grey}, MP_ALIGN_NOIMPROVEMENT},
        {{"master shift", eJOB_ALIGN_SHIFT, master}, MP_ALIGN_ALIGNED},
        {{"master zoom", eJOB_ALIGN_ZOOM, master}, MP_ALIGN_ALIGNED},
        {{"master detail", eJOB_ALIGN_DETAIL, master}, MP_ALIGN_ALIGNED},
        {{"master frame", eJOB_ALIGN_FRAME, master}, MP_ALIGN_ALIGNED},
        {{"radius 0", eJOB_ALIGN_SHIFT, Shifted(4, 2), 0.0f}, MP_ALIGN_NOIMPROVEMENT},
    };
    std::vector<SJobCase> cases;
    for (const SCase& c : table)
        cases.push_back(c.job);
    const std::vector<SOutcome> out = RunPool(cases, true);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(out[i].result, table[i].expected);
        EXPECT_EQ(out[i].image, cases[i].input);
        if (cases[i].job != eJOB_ALIGN_DETAIL) {
            EXPECT_EQ(out[i].rect, (SRect{0, 0, kW, kH}));
        }
        if (table[i].expected == MP_ALIGN_ALIGNED) {
            EXPECT_GE(out[i].before, MP_def_pic_percentil_for_equal);
        }
        if (cases[i].job == eJOB_ALIGN_FRAME) {
            EXPECT_EQ(out[i].result, DirectPass(cases[i], int(i)).result);
        }
    }

    // missing pointers and bitmap
    CAlignmentThreadPool pool;
    Image image = Shifted(3, 3);
    const Image copy = image;
    CAlignmentThread* noMaster = pool.AddThread(eJOB_ALIGN_SHIFT);
    Fill(noMaster, {"", eJOB_ALIGN_SHIFT, {}}, 1, image, nullptr);
    noMaster->m_pImageA = nullptr;
    CAlignmentThread* noBitmap = pool.AddThread(eJOB_ALIGN_ZOOM);
    Fill(noBitmap, {"", eJOB_ALIGN_ZOOM, {}}, 2, image, nullptr);
    noBitmap->m_pReferenceBitmap = nullptr;
    pool.Run();
    EXPECT_EQ(noMaster->m_iResult, MP_ALIGN_NULLPOINTER);
    EXPECT_EQ((SRect{noMaster->m_iX0, noMaster->m_iY0, noMaster->m_iX1, noMaster->m_iY1}), (SRect{0, 0, kW, kH}));
    EXPECT_EQ(noBitmap->m_iResult, MP_ALIGN_NOMEMORY);
    EXPECT_EQ(image, copy);
}

// Rotation, zoom, detail and micro jobs in one pool: each undoes its kind of
// misfit and stores exactly what its engine pass reports.
TEST_F(AlignmentJobs, RotationZoomDetailAndMicroJobs)
{
    const std::vector<SJobCase> cases = {
        {"rotation 1 degree", eJOB_ALIGN_ROTATE, Rotated(1.0f)},
        {"zoom 2 %", eJOB_ALIGN_ZOOM, Zoomed(1.02f)},
        {"detail", eJOB_ALIGN_DETAIL, Warped(3.0f)},
        {"micro", eJOB_ALIGN_MICRO, Warped(1.5f)},
    };
    const std::vector<SOutcome> out = RunPool(cases, true);
    const Image& master = *s_master;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const SOutcome& o = out[i];
        ASSERT_EQ(o.result, MP_ALIGN_OK);
        EXPECT_GT(o.after, o.before);
        // the detail grid of 4 x 4 nodes follows the bump only roughly
        const double factor = cases[i].job == eJOB_ALIGN_DETAIL ? 0.75 : 0.5;
        const double e0 = MeanError(cases[i].input, master, 24), e1 = MeanError(o.image, master, 24);
        EXPECT_LT(e1, factor * e0) << e0 << " -> " << e1;
        EXPECT_EQ(o, DirectPass(cases[i], int(i)));
    }
    // the turn loses a little at every side
    const SRect& r = out[0].rect;
    EXPECT_GT(r.x0, 0);
    EXPECT_GT(r.y0, 0);
    EXPECT_LT(r.x1, kW);
    EXPECT_LT(r.y1, kH);
    EXPECT_LT(r.x0, 8);
    EXPECT_GT(r.x1, kW - 8);
    // scale about 1.02 about the centre: the overhang 128 * 0.02, rounded up
    // to whole pixels, is lost at every side
    EXPECT_EQ(out[1].rect, (SRect{3, 3, kW - 3, kH - 3}));
}

// The frame job: shift, shift again, rotation and zoom in one worker.
TEST_F(AlignmentJobs, FrameJobRunsShiftRotationAndZoom)
{
    const std::vector<SJobCase> cases = {
        {"shift 6,-4", eJOB_ALIGN_FRAME, Shifted(6, -4)},
        {"shift -9,5", eJOB_ALIGN_FRAME, Shifted(-9, 5)},
        {"rotation", eJOB_ALIGN_FRAME, Rotated(-1.0f)},
        {"zoom and shift", eJOB_ALIGN_FRAME, Zoomed(1.02f, 4, 3)},
    };
    const std::vector<SOutcome> out = RunPool(cases, true);
    const Image& master = *s_master;

    // every case: the four passes ran, the zoom pass's result and figures
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const SOutcome direct = DirectPass(cases[i], int(i));
        EXPECT_EQ(out[i].result, direct.result);
        EXPECT_EQ(out[i].before, direct.before);
        EXPECT_EQ(out[i].after, direct.after);
        EXPECT_EQ(out[i].image, direct.image);
    }

    // a pure shift: bit-identical where both hold content, and the rectangle
    // keeps the lost margin although the later passes find nothing
    EXPECT_NE(out[0].result, MP_ALIGN_OK);
    EXPECT_EQ(out[0].rect, (SRect{0, 4, kW - 6, kH}));
    EXPECT_TRUE(EqualIn(out[0].image, master, 0, 4, kW - 6, kH));
    EXPECT_EQ(out[1].rect, (SRect{9, 0, kW, kH - 5}));
    EXPECT_TRUE(EqualIn(out[1].image, master, 9, 0, kW, kH - 5));

    for (size_t i = 2; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const double e0 = MeanError(cases[i].input, master, 24), e1 = MeanError(out[i].image, master, 24);
        EXPECT_LT(e1, 0.5 * e0) << e0 << " -> " << e1;
        const SRect& r = out[i].rect;
        EXPECT_GT(r.x0, 0);
        EXPECT_GT(r.y0, 0);
        EXPECT_LT(r.x1, kW);
        EXPECT_LT(r.y1, kH);
    }
    // the zoom's overhang adds to the shift's margin
    EXPECT_GE(out[3].rect.x0, 1);
    EXPECT_LE(out[3].rect.x1, kW - 4 - 1);
    EXPECT_LE(out[3].rect.y1, kH - 3 - 1);
}

// All job kinds at once in different groups give exactly what the same pool
// gives one job after another.
TEST_F(AlignmentJobs, ConcurrentJobsDoNotInterfere)
{
    std::vector<SJobCase> cases = ShiftCases();
    cases.push_back({"rotation", eJOB_ALIGN_ROTATE, Rotated(1.0f)});
    cases.push_back({"zoom", eJOB_ALIGN_ZOOM, Zoomed(1.02f)});
    cases.push_back({"frame", eJOB_ALIGN_FRAME, Zoomed(0.985f, -3, 2)});
    cases.push_back({"detail", eJOB_ALIGN_DETAIL, Warped(3.0f)});
    cases.push_back({"micro", eJOB_ALIGN_MICRO, Warped(1.5f)});
    cases.push_back({"uniform", eJOB_ALIGN_SHIFT, Image(size_t(kW) * kH * 3, 9000)});
    const std::vector<SOutcome> together = RunPool(cases, true);
    const std::vector<SOutcome> inTurn = RunPool(cases, false);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(together[i] == inTurn[i]) << cases[i].name;
}

// Workers handed the same group, or a group beyond the task lists, still
// align correctly.
TEST_F(AlignmentJobs, SharedAndOutOfRangeGroups)
{
    std::vector<SJobCase> cases = ShiftCases();
    for (SJobCase& c : cases)
        c.group = 5;
    cases.push_back({"group 2500", eJOB_ALIGN_SHIFT, Shifted(-6, -6), 1.0f, 2500});
    cases.push_back({"group 0", eJOB_ALIGN_ZOOM, Zoomed(1.02f), 1.0f, 0});
    const std::vector<SOutcome> out = RunPool(cases, true);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(out[i].result, MP_ALIGN_OK);
        EXPECT_EQ(out[i], DirectPass(cases[i], int(i)));
    }
    EXPECT_EQ(out[4].rect, (SRect{6, 6, kW + 6, kH + 6}));
    EXPECT_TRUE(EqualIn(out[4].image, *s_master, 6, 6, kW, kH));
}
