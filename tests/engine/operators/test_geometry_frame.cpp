// The frame of the geometry operators and the kaleidoscope, for every one
// of them: the dispatcher by name, thread counts and in place, the full
// path, shapes, the abort flag, failing memory requests, rows from presets
// outside 0..1 and twists too large for the sine table.
#include "tests/engine/operators/geometry_test_util.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace geometry_frame_test {

namespace {

using geotest::GeoOps;
using geotest::GeoPx;
using geotest::GeoRecord;
using geotest::GeoRun;
using geotest::Image;
using geotest::SGeoOp;

// Slot 2 holds a slope texture for the glass pane while the suite runs.
class GeometryFrame : public optest::OperatorTest
{
protected:
    void SetUp() override
    {
        optest::OperatorTest::SetUp();
        const int tw = 19, th = 13;
        auto* tex = static_cast<unsigned short*>(std::malloc(size_t(tw) * th * 6));
        for (int i = 0; i < tw * th * 3; ++i)
            tex[i] = (unsigned short)((i * 40503) & 0xffff);
        MP_UI_SetImageSlot(2, tw, th, tex, 6);
    }
    void TearDown() override
    {
        MP_FreeImageSlot(2);
        optest::OperatorTest::TearDown();
    }
};

// Operators whose fast path already computes the effect in floats: their
// full path writes the same values.
bool FrameFloatEffect(const SGeoOp& op)
{
    for (const char* name : {"MP_calcPixelHorMirror", "MP_calcPixelVerMirror", "MP_calcPixelGlasStruct",
                             "MP_calcPixelWaveDistort"})
        if (std::string(op.name) == name)
            return true;
    return false;
}

// Every slider moved off its default (the kaleidoscope to six corners).
MP_Params FrameMovedRecord(const SGeoOp& op)
{
    MP_Params p = GeoRecord(op);
    const float moved[4] = {0.3f, 0.7f, 0.4f, 0.65f};
    for (size_t r = 0; r < op.sliders.size(); ++r)
        p.p[r][0] = moved[r % 4];
    if (op.positionRow >= 0) {
        p.p[op.positionRow][0] = 0.45f;
        p.p[op.positionRow][1] = 0.6f;
    }
    return p;
}

TEST_F(GeometryFrame, DispatcherRunsEveryOperatorByName)
{
    const int w = 31, h = 19;
    const Image src = fusiontest::Noise(w, h, 31);
    for (const SGeoOp& op : GeoOps()) {
        const MP_Params p = FrameMovedRecord(op);
        const Image direct = GeoRun(op.name, w, h, src, p);
        EXPECT_NE(direct, src) << op.name;
        EXPECT_EQ(optest::RunOp(op.name, w, h, src, p), direct) << op.name;
        EXPECT_EQ(optest::RunInPlace(op.name, w, h, src, p), direct) << op.name;
    }
}

TEST_F(GeometryFrame, OneThreeAndEightThreadsAndInPlaceGiveTheSameBytes)
{
    const int w = 43, h = 150;  // two passes at one thread
    const Image src = fusiontest::Noise(w, h, 32);
    for (const SGeoOp& op : GeoOps()) {
        MP_Params p = FrameMovedRecord(op);
        tmtest::ExpectThreadIndependent(op.name, op.fn, w, h, src, p);
        p.p[op.comboRow][0] = float(optest::kKeepMethod);
        p.p[op.comboRow][1] = 60.0f;
        optest::AddCentreShape(&p, op.geometryRow);
        tmtest::ExpectThreadIndependent(op.name, op.fn, w, h, src, p);
    }
}

TEST_F(GeometryFrame, FullPathRoundTripsTheEffectAndShapesKeepTheSource)
{
    const int w = 29, h = 21;
    const Image src = fusiontest::Noise(w, h, 33);
    for (const SGeoOp& op : GeoOps()) {
        MP_Params p = FrameMovedRecord(op);
        const Image fast = GeoRun(op.name, w, h, src, p);
        p.p[op.comboRow][0] = float(optest::kKeepMethod);
        EXPECT_EQ(GeoRun(op.name, w, h, src, p), FrameFloatEffect(op) ? fast : optest::RoundTrip(fast)) << op.name;
        optest::AddCentreShape(&p, op.geometryRow);
        const Image shaped = GeoRun(op.name, w, h, src, p);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(GeoPx(shaped, w, 0, 0, c), optest::RoundTrip(GeoPx(src, w, 0, 0, c))) << op.name;
            EXPECT_EQ(GeoPx(shaped, w, w - 1, h - 1, c), optest::RoundTrip(GeoPx(src, w, w - 1, h - 1, c)))
                << op.name;
        }
        EXPECT_NE(shaped, optest::RoundTrip(src)) << op.name;
    }
}

void FrameAbortAtFirstReport(int, float)
{
    MP_UI_SetCalcAbort(1);
}

TEST_F(GeometryFrame, AbortAndFailedRequestsLeaveTheDestination)
{
    const int w = 23, h = 150;
    const Image src = fusiontest::Noise(w, h, 34);
    for (const SGeoOp& op : GeoOps()) {
        const MP_Params p = FrameMovedRecord(op);
        // Scratch image (and the kaleidoscope's two images) refused: -1.
        const int requests = tmtest::AllocationSweep(op.name, op.fn, w, h, src, p);
        EXPECT_EQ(requests, op.fn == MP_calcPixelKaleidoskop ? 2 : 1) << op.name;
        // The flag set before the run.
        MP_UI_SetCalcAbort(1);
        EXPECT_EQ(GeoRun(op.name, w, h, src, p, MP_CALCABORTED), Image(src.size(), 7)) << op.name;
        MP_UI_SetCalcAbort(0);
        // The flag raised at the first progress report, in place.
        for (int threads : {1, 3}) {
            MP_InitThreadCount(threads);
            MP_SetProgressHook(FrameAbortAtFirstReport);
            Image img = src;
            MP_Params q = p;
            EXPECT_EQ(op.fn(w, h, img.data(), img.data(), 6, 6, &q), MP_CALCABORTED) << op.name;
            EXPECT_EQ(img, src) << op.name << " at " << threads << " threads";
            MP_SetProgressHook(nullptr);
            MP_UI_SetCalcAbort(0);
        }
        MP_InitThreadCount(8);
    }
}

// Rows from presets and projects can hold anything: sliders are limited to
// 0..1 (NaN reads as 0) and positions to the image.
TEST_F(GeometryFrame, RowsOutsideTheirRangeActAsTheNearestEnd)
{
    const int w = 27, h = 17;
    const Image src = fusiontest::Noise(w, h, 35);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const SGeoOp& op : GeoOps()) {
        for (size_t r = 0; r < op.sliders.size(); ++r) {
            MP_Params hi = FrameMovedRecord(op), lo = hi;
            hi.p[r][0] = 1.0f;
            lo.p[r][0] = 0.0f;
            const Image atOne = GeoRun(op.name, w, h, src, hi), atZero = GeoRun(op.name, w, h, src, lo);
            for (float v : {7.0f, 1.0e30f}) {
                hi.p[r][0] = v;
                EXPECT_EQ(GeoRun(op.name, w, h, src, hi), atOne) << op.name << " row " << r;
            }
            for (float v : {-3.0f, nan}) {
                lo.p[r][0] = v;
                EXPECT_EQ(GeoRun(op.name, w, h, src, lo), atZero) << op.name << " row " << r;
            }
        }
        if (op.positionRow < 0)
            continue;
        MP_Params far = FrameMovedRecord(op), edge = far;
        far.p[op.positionRow][0] = 4.0f;
        far.p[op.positionRow][1] = nan;
        edge.p[op.positionRow][0] = 1.0f;
        edge.p[op.positionRow][1] = 0.0f;
        EXPECT_EQ(GeoRun(op.name, w, h, src, far), GeoRun(op.name, w, h, src, edge)) << op.name;
    }
}

// A tiny preview scale makes the twist huge: angles beyond the int range
// keep the table's wrap, and an infinite twist gives black, never a read
// outside the table.
TEST_F(GeometryFrame, HugeAndInfiniteTwistsStayInTheTable)
{
    const int w = 33, h = 25;
    const Image src = geotest::GeoRamp(w, h);
    for (const char* name : {"MP_calcPixelRotate", "MP_calcPixelTwirl", "MP_calcPixelKaleidoskop"}) {
        MP_Params p = GeoRecord(name);
        p.p[1][0] = 0.0f;
        p.previewscalingfactor = 1.0e-30f;
        const Image huge = GeoRun(name, w, h, src, p);
        size_t lit = 0;
        for (unsigned short v : huge)
            lit += v != 0;
        EXPECT_GT(lit, huge.size() / 8) << name;
        tmtest::ExpectThreadIndependent(name, geotest::GeoOp(name).fn, w, h, src, p);
    }
    // 0.5 * 0.01 / 1e-45 is infinite: no pixel of the turn has an angle.
    MP_Params p = GeoRecord("MP_calcPixelRotate");
    p.p[1][0] = 0.0f;
    p.previewscalingfactor = 1.0e-45f;
    EXPECT_EQ(GeoRun("MP_calcPixelRotate", w, h, src, p), Image(src.size(), 0));
}

}  // namespace

}  // namespace geometry_frame_test
