// The kernels of the embedded source, run on PoCL's CPU device (the OpenCL-CPU
// mode), against values worked by hand and against references written from
// each kernel's formulas; the shared helpers against their CPU twins.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/operators/mp_params.h"
#include "pipeline/opencl_manager.h"
#include "tests/support/opencl_device.h"
#include "tests/support/test_images.h"

namespace {

using Image = std::vector<unsigned short>;
using Colour = std::array<double, 3>;

// One argument of a test kernel: a value or a device buffer.
struct Arg
{
    // For a plain value this is the size of its type, for a buffer sizeof(cl_mem). The pointer
    // beside it refers to the caller's variable, which must live until Launch has set the
    // arguments.
    size_t size;
    const void* value;
};

// Starts one CPU device for the suite and builds a second program from the same kernel source plus
// small test kernels. Operator kernels go through Run on the manager's own program; functions
// inside the source, which the host cannot call, are reached through Launch on the second program.
class OpenCLKernels : public ::testing::Test
{
protected:
    static OpenCLManager* m;
    static cl_program helpers;  // the kernel source with test kernels appended

    static void SetUpTestSuite()
    {
        m = TestOpenCL::StartCpuDevice();
        ASSERT_NE(m, nullptr);
        // The test kernels are appended, not built alone, because they use Params and the MP_
        // functions, which have to be declared before them in the same source.
        helpers = TestOpenCL::Build(m, m->kernelSource() + kHelperKernels);
        ASSERT_NE(helpers, nullptr);
    }

    static void TearDownTestSuite()
    {
        // The program is null when the set-up failed early. It has to be released before the
        // manager goes, because the release call itself is reached through m.
        if (helpers)
            m->clReleaseProgram(helpers);
        helpers = nullptr;
        OpenCLManager::releaseInstance();
    }

    static void ReleaseEvent(cl_event e)
    {
        using Release = cl_int (*)(cl_event);
        // The entry point is looked up by name on the first call and kept in a static. If the
        // library does not offer it, the event is simply not released.
        static const auto release = reinterpret_cast<Release>(m->library.resolve("clReleaseEvent"));
        if (e && release)
            release(e);
    }

    // With data, the contents are copied when the buffer is created, so the host memory may change
    // afterwards; without data, the contents are undefined until a kernel writes them. The caller
    // releases the buffer. A failure is reported with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    static cl_mem Buffer(size_t bytes, const void* data)
    {
        cl_int err = 0;
        cl_mem b = m->clCreateBuffer(m->cpu_context, data ? CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR : CL_MEM_READ_WRITE,
                                     bytes, const_cast<void*>(data), &err);
        EXPECT_EQ(err, CL_SUCCESS);
        return b;
    }

    // Runs a kernel over a 1- or 2-dimensional range and reads `out` back.
    static void Launch(cl_program program, const char* name, const std::vector<Arg>& args, size_t gx, size_t gy,
                       cl_mem out, size_t outBytes, void* host)
    {
        cl_int err = 0;
        cl_kernel k = m->clCreateKernel(program, name, &err);
        ASSERT_EQ(err, CL_SUCCESS) << name;
        // Arguments are bound by position, so the list must follow the kernel's parameter order
        // exactly.
        for (size_t i = 0; i < args.size(); ++i)
            ASSERT_EQ(m->clSetKernelArg(k, cl_uint(i), args[i].size, args[i].value), CL_SUCCESS) << name << i;
        const size_t global[2] = {gx, gy};
        // The queue runs out of order: the read waits for the kernel.
        cl_event done = nullptr;
        // A gy of 0 selects a one-dimensional range of gx items. No work-group size is given, so
        // the runtime picks one.
        ASSERT_EQ(m->clEnqueueNDRangeKernel(m->cpu_command_queue, k, gy > 0 ? 2 : 1, nullptr, global, nullptr, 0,
                                            nullptr, &done),
                  CL_SUCCESS);
        // The read blocks, so host is filled when the call returns, and it names the kernel's
        // event as its one dependency. Without that dependency it could copy the buffer before the
        // kernel has written it.
        ASSERT_EQ(m->clEnqueueReadBuffer(m->cpu_command_queue, out, CL_TRUE, 0, outBytes, host, 1, &done, nullptr),
                  CL_SUCCESS);
        m->clFinish(m->cpu_command_queue);
        ReleaseEvent(done);
        m->clReleaseKernel(k);
    }

    // An operator kernel of the built program on a w x h image.
    static Image Run(const char* name, int w, int h, const Image& src, const MP_Params& params)
    {
        Image dst(src.size(), 0);
        // A sample is an unsigned short, hence two bytes each; src must hold w * h * 3 of them.
        cl_mem s = Buffer(src.size() * 2, src.data());
        cl_mem d = Buffer(dst.size() * 2, nullptr);
        // This copies OPENCL_PARAMS_BYTES bytes starting at the host record, so the record must be
        // at least that long.
        cl_mem p = Buffer(OPENCL_PARAMS_BYTES, &params);
        const cl_uint sx = cl_uint(w), sy = cl_uint(h);
        // The kernels run here share one parameter list: width, height, source, destination,
        // record. The range is two-dimensional with one work item per pixel.
        Launch(m->cpu_program, name,
               {{sizeof(sx), &sx}, {sizeof(sy), &sy}, {sizeof(cl_mem), &s}, {sizeof(cl_mem), &d}, {sizeof(cl_mem), &p}},
               size_t(w), size_t(h), d, dst.size() * 2, dst.data());
        m->clReleaseMemObject(s);
        m->clReleaseMemObject(d);
        m->clReleaseMemObject(p);
        return dst;
    }

    // MP_calcLayerMethodOpacity on the device, one blend per type entry.
    static std::vector<float> DeviceBlend(const std::vector<float>& base, const std::vector<float>& effect,
                                          const std::vector<int>& type, const std::vector<float>& opacity)
    {
        // The count comes from type. The vectors base and effect must hold three floats for each
        // entry, opacity one.
        const size_t n = type.size();
        // An ASSERT that fails in Launch leaves only Launch, so the caller still gets this vector;
        // the -1 entries then do not pass for results.
        std::vector<float> device(3 * n, -1.0f);
        cl_mem b = Buffer(base.size() * 4, base.data()), e = Buffer(effect.size() * 4, effect.data());
        cl_mem ty = Buffer(n * 4, type.data()), op = Buffer(n * 4, opacity.data()), out = Buffer(3 * n * 4, nullptr);
        Launch(helpers, "test_blend",
               {{sizeof(cl_mem), &b}, {sizeof(cl_mem), &e}, {sizeof(cl_mem), &ty}, {sizeof(cl_mem), &op},
                {sizeof(cl_mem), &out}},
               n, 0, out, 3 * n * 4, device.data());
        for (cl_mem mem : {b, e, ty, op, out})
            m->clReleaseMemObject(mem);
        return device;
    }

    static const char* const kHelperKernels;
};

OpenCLManager* OpenCLKernels::m = nullptr;
cl_program OpenCLKernels::helpers = nullptr;

// One field list serves both sides: it expands to OpenCL C lines in test_offsets and to offsetof
// entries in the host's vector. Since both expansions keep the same order, entry i means the same
// field in each, and a field added here is checked on both sides.
#define OFFSET_FIELDS(X)                                                                                       \
    X(loopstep) X(lumr) X(lumg) X(lumb) X(lummin) X(lummax) X(previewscalingfactor) X(kernel_exponent)        \
    X(anim_count) X(videoposinseconds) X(videodurationinseconds) X(gpu_loopstep_mulitplier)                    \
    X(cpu_loopstep_mulitplier) X(unit_kernel_multiplier) X(tmedgeprotectexp) X(tmedgeprotectmul)             \
    X(panoramamode) X(geometry_needed) X(geometry_addidx) X(geometry_addam) X(geometry_subidx)                 \
    X(geometry_subam) X(width) X(height) X(y_offset) X(a) X(b) X(c) X(d) X(xp) X(p) X(lx) X(lx_max)          \
    X(depthmapwidth) X(depthmapheight)

#define STR2(x) #x
// Builds one line of kernel source per field. For width it gives out[i++] = (int)((__global const
// char*)&params->width - base); so the device's own compiler reports where it placed the field.
#define DEVICE_OFFSET(f) "out[i++] = (int)((__global const char*)&params->" STR2(f) " - base);\n"

// After the listed fields, test_offsets writes three more numbers: the places of p[3][7] and
// lx[500] and the size of Params. The host's list must end with the same three. Colours in
// test_blend travel as packed floats, three per item, because a float3 in OpenCL takes the space
// of four floats and would not match the host's layout.
const char* const OpenCLKernels::kHelperKernels =
    "\n__kernel void test_offsets(__global int* out, __global const Params* params)\n{\n"
    "    __global const char* base = (__global const char*)params;\n    int i = 0;\n"
    OFFSET_FIELDS(DEVICE_OFFSET)
    "    out[i++] = (int)((__global const char*)&params->p[3][7] - base);\n"
    "    out[i++] = (int)((__global const char*)&params->lx[500] - base);\n"
    "    out[i++] = (int)sizeof(Params);\n}\n"
    "__kernel void test_blend(__global const float* base, __global const float* effect, __global const int* type,\n"
    "                         __global const float* opacity, __global float* out)\n{\n"
    "    const int i = get_global_id(0);\n"
    "    const float4 b = (float4)(base[3 * i], base[3 * i + 1], base[3 * i + 2], 0.0f);\n"
    "    const float4 e = (float4)(effect[3 * i], effect[3 * i + 1], effect[3 * i + 2], 0.0f);\n"
    "    const float4 r = MP_calcLayerMethodOpacity(b, e, type[i], opacity[i]);\n"
    "    out[3 * i] = r.x; out[3 * i + 1] = r.y; out[3 * i + 2] = r.z;\n}\n"
    "__kernel void test_geometry(const int row, __global float* out, __global const Params* params)\n{\n"
    "    const int x = get_global_id(0), y = get_global_id(1);\n"
    "    out[y * get_global_size(0) + x] = MP_calcGeometryMethodOpacity(x, y, get_global_size(0),\n"
    "        get_global_size(1), row, params);\n}\n"
    "__kernel void test_spline(__global const float* xs, __global float* out, __global const Params* params)\n{\n"
    "    const int i = get_global_id(0);\n"
    "    out[i] = MP_cubicSplineFromCoefficients(xs[i], params);\n}\n";

// ---- Parameter records -------------------------------------------------------

// A record as executeKernel completes it, for an operator with the given
// spline row, shape row and footprint radius (-1: none).
MP_Params OpenclKernelsRecord(int w, int h, int splineRow, int blendRow, int shapeRow, int radius)
{
    // Fills in only the rows and the footprint table. The spline coefficients and geometry_needed
    // come from Complete, which a test calls once it has set its own values; shapeRow has no
    // effect here.
    MP_Params p = TestOpenCL::Record();
    p.unit_kernel_multiplier = 1.0f;
    // The value is 8.75, which the step formula in RefCloudsOrBanding truncates to 8.
    p.gpu_loopstep_mulitplier = p.cpu_loopstep_mulitplier = 0.5f * 17.5f;
    p.width = w;
    p.height = h;
    if (splineRow >= 0)
        for (int i = 0; i < 6; ++i) {
            p.p[splineRow][2 * i] = 0.2f * float(i);  // x
            p.p[splineRow][2 * i + 1] = 1.0f;         // y: the full effect everywhere
        }
    if (blendRow >= 0) {
        p.p[blendRow][0] = 0.0f;    // normal
        p.p[blendRow][1] = 100.0f;  // opacity %
    }
    (void)shapeRow;
    // Builds the table of row half-widths that Window reads from lx. The radius given here should
    // be the one the operator derives from its own parameters, otherwise rows and widths belong to
    // different footprints.
    if (radius >= 0)
        MP_calcKernelWidths(radius, &p);
    return p;
}

// The record fields executeKernel derives from the rows.
void Complete(MP_Params& p, int splineRow, int shapeRow)
{
    // Must run after the last change to the spline or shape row, because the coefficients and the
    // flag are computed from the rows as they stand at this moment. The row stores x and y in
    // turn, while the call takes the six x values first and then the six y values.
    if (splineRow >= 0) {
        const float* s = p.p[splineRow];
        MP_cubicSplineCoefficients(s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9], s[11], &p);
    }
    p.geometry_needed = shapeRow >= 0 ? MP_CalcGeometryNeeded(p.p[shapeRow]) : 0;
}

// ---- References written from the kernels' formulas ---------------------------

Colour Px(const Image& img, int w, int x, int y)
{
    // Turns 16-bit samples into 0..1. There is no bounds check, so callers cut their windows at
    // the image first.
    const size_t i = (size_t(y) * w + x) * 3;
    return {img[i] / 65535.0, img[i + 1] / 65535.0, img[i + 2] / 65535.0};
}

// The sum is linear, so the luminance of a colour difference equals the difference of the
// luminances; RefNonLocalMeans relies on this for its patch distance.
double Lum(const Colour& c, const MP_Params& p) { return c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb; }

// Spline, blend and write of an operator kernel (no shapes in use).
void Finish(Image& out, int w, int x, int y, const Colour& c0, Colour effect, int splineRow, int blendRow,
            const MP_Params& p)
{
    // The curve is read at the luminance of the original pixel and scales the way from the
    // original to the effect: 0 keeps the original, 1 gives the full effect. With 0.4, an effect
    // of 1 and a curve value of 0.5 the result is 0.4 + 0.6 * 0.5 = 0.7.
    if (splineRow >= 0) {
        const double v = MP_cubicSplineFromCoefficients(float(Lum(c0, p)), &p);
        for (int c = 0; c < 3; ++c)
            effect[c] = c0[c] + (effect[c] - c0[c]) * v;
    }
    const float b[3] = {float(c0[0]), float(c0[1]), float(c0[2])};
    const float e[3] = {float(effect[0]), float(effect[1]), float(effect[2])};
    float r[3];
    // The row holds the blend type as a float and the opacity in percent, so 50 becomes 0.5 here.
    MP_calcLayerMethodOpacity(r, b, e, int(p.p[blendRow][0]), p.p[blendRow][1] * 0.01f);
    // The cast cuts the fraction off and does not round: 0.5 * 65535 = 32767.5 is stored as 32767.
    // Clamping comes first because a value outside the range of unsigned short could not be
    // converted.
    for (int c = 0; c < 3; ++c)
        out[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::clamp(double(r[c]), 0.0, 1.0) * 65535.0);
}

// The same scaling as in Finish, for the point operators, which have neither spline nor blend row.
void Write(Image& out, int w, int x, int y, const Colour& v)
{
    for (int c = 0; c < 3; ++c)
        out[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::clamp(v[c], 0.0, 1.0) * 65535.0);
}

Image RefNonLocalMeans(const Image& src, int w, int h, const MP_Params& p, double hFactor, bool sharpen)
{
    // Patch radius for each strength level q. The second parameter must lie in 0..1 to stay inside
    // the table: 0 gives q = 0, 0.5 gives int(4.6) = 4 and 1 gives int(9.1) = 9.
    static const int kK[10] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    Image out(src.size());
    const int q = int(p.p[1][0] * 9.0f + 0.1f);
    // The search radius L grows with each level, while the patch radius K stays at 2 from level 2
    // on; level 4 compares patches of radius 2 within a distance of 5.
    const int K = kK[q], L = q + 1;
    const double n = double(p.p[0][0]) * p.p[0][0] * p.previewscalingfactor;
    // At full size the root is 0 and the width is just hFactor * n; at a preview scale of 0.6 it
    // is reduced to 1 - sqrt(0.4) = 0.3675 of that. The small constant keeps the later division
    // defined when the noise parameter is 0.
    const double hh = 0.000001 + hFactor * n * (1.0 - std::sqrt(1.0 - p.previewscalingfactor));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The patch is cut at the image border around the centre pixel, and the same cut patch
            // is used at each candidate, so both sides compare the same offsets.
            const int ky0 = std::max(0, y - K) - y, ky1 = std::min(h - 1, y + K) - y;
            const int kx0 = std::max(0, x - K) - x, kx1 = std::min(w - 1, x + K) - x;
            Colour sum = {0, 0, 0};
            double wsum = 0;
            // Candidates are limited so that their patch stays inside the image too. In a row of
            // three pixels with K = L = 1, pixel 0 has the offsets 0..1 and may move by min(1, 2 -
            // 1) = 1, so it sees pixels 0 and 1 but not 2.
            for (int r = y - std::min(L, y + ky0); r <= y + std::min(L, h - 1 - (y + ky1)); ++r) {
                // The search area is a diamond: each row away from the centre loses one pixel on
                // both sides. The patch below has the same form with radius K.
                const int wd = L - std::abs(r - y);
                for (int c = x - std::min(wd, x + kx0); c <= x + std::min(wd, w - 1 - (x + kx1)); ++c) {
                    double ds = 0, gs = 0;
                    for (int oy = ky0; oy <= ky1; ++oy)
                        for (int ox = std::max(kx0, -(K - std::abs(oy))); ox <= std::min(kx1, K - std::abs(oy)); ++ox) {
                            const double g = std::exp(-double(ox * ox + oy * oy));
                            const Colour a = Px(src, w, c + ox, r + oy), b = Px(src, w, x + ox, y + oy);
                            const double dl = Lum({a[0] - b[0], a[1] - b[1], a[2] - b[2]}, p);
                            ds += g * dl * dl;
                            gs += g;
                        }
                    // D is a mean of squared luminance differences, normalised by the weights
                    // actually used, so a patch cut at the border stays comparable. The next line
                    // squares D once more, which makes the weight fall very steeply.
                    const double D = ds / gs;
                    const double wt = std::exp(-(D * D) / (hh * hh));
                    const Colour P = Px(src, w, c, r);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += P[k] * wt;
                    wsum += wt;
                }
            }
            const Colour c0 = Px(src, w, x, y);
            Colour e;
            // The pixel is its own candidate with D = 0 and weight 1, so wsum is at least 1.
            // Sharpening mirrors the mean at the pixel: it adds what denoising would have taken
            // away.
            for (int k = 0; k < 3; ++k)
                e[k] = sharpen ? 2 * c0[k] - sum[k] / wsum : sum[k] / wsum;
            Finish(out, w, x, y, c0, e, 2, 3, p);
        }
    return out;
}

// Footprint window of radius r, step s, rows and columns cut at the image.
template <typename Visit>
void Window(int x, int y, int w, int h, int r, int s, const MP_Params& p, Visit visit)
{
    // Rows outside the image are passed over in whole steps, not clamped to row 0, so the samples
    // stay on the grid that starts at -r. With r = 18, s = 3 and y = 4 the first row used is ky =
    // -3.
    int ky = -r;
    while (y + ky < 0)
        ky += s;
    for (; ky <= r && y + ky < h; ky += s) {
        // Entry 500 belongs to the centre row, so row -3 reads lx[497]. Columns count from -lx,
        // not from the centre, and with a step above 1 a row may therefore pass over kx = 0.
        const int lx = p.lx[500 + ky];
        int kx = -lx;
        while (x + kx < 0)
            kx += s;
        for (; kx <= lx && x + kx < w; kx += s)
            visit(kx, ky);
    }
}

Image RefChromaticAberration(const Image& src, int w, int h, const MP_Params& p)
{
    Image out(src.size());
    // At full size a parameter of 0.2 gives radius 6. The lower limit of 1 keeps r * r from
    // becoming 0 in the Gaussian below.
    const int r = std::max(1, int(p.p[0][0] * 30.0f * p.previewscalingfactor * p.unit_kernel_multiplier));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c0 = Px(src, w, x, y);
            const double l0 = Lum(c0, p);
            double ws = 0, ds = 0;
            Window(x, y, w, h, r, 1, p, [&](int kx, int ky) {
                const Colour c1 = Px(src, w, x + kx, y + ky);
                // The added 0.05 limits the reciprocal to 20 for pixels of equal luminance.
                // Neighbours of similar brightness thus count most, and they are the ones where a
                // colour difference points to a fringe.
                const double wt = std::exp(-double(kx * kx + ky * ky) / (r * r)) / (std::fabs(l0 - Lum(c1, p)) + 0.05);
                ds += wt * (std::fabs(c0[0] - c1[0]) + std::fabs(c0[1] - c1[1]) + std::fabs(c0[2] - c1[2])) * 0.3333;
                ws += wt;
            });
            // A mean colour distance up to 0.02 has no effect. Above that it grows with the
            // strength: a distance of 0.07 at strength 0.3 gives 0.05 * 0.3 * 20 = 0.3, so the
            // pixel moves 30 percent towards its own luminance as grey.
            const double s = std::clamp((ds / ws - 0.02) * p.p[1][0] * 20.0, 0.0, 1.0);
            Finish(out, w, x, y, c0, {c0[0] * (1 - s) + l0 * s, c0[1] * (1 - s) + l0 * s, c0[2] * (1 - s) + l0 * s},
                   -1, 2, p);
        }
    return out;
}

Image RefPencilPaint(const Image& src, int w, int h, const MP_Params& p)
{
    Image out(src.size());
    // The radius does not depend on the operator's parameters: it is 25 at full size, the value
    // the tests pass for the width table.
    const int r = std::max(2, int(0.5f * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier));
    // The first parameter moves a from 0.26 down to 0.10, and the second moves b from 0.90 down to
    // 0.40.
    const double a = 1.0 - (p.p[0][0] * 0.16 + 0.74);
    const double b = (1.0 - p.p[1][0]) * 0.5 + 0.40;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c0 = Px(src, w, x, y);
            const double l0 = Lum(c0, p);
            double sum = 0;
            int count = 0;
            Window(x, y, w, h, r, 1, p, [&](int kx, int ky) {
                // Such a small exponent lifts weak differences strongly: with a = 0.164 a
                // difference of 0.01 counts as about 0.47. Pixels equal to the centre still add 0,
                // so a flat window has the mean 0.
                sum += std::pow(std::fabs(l0 - Lum(Px(src, w, x + kx, y + ky), p)), a + 0.001);
                ++count;
            });
            double e = (sum / count - 0.4) / 0.6;
            // The test for a negative value is needed because pow with a negative base and a
            // fractional exponent gives NaN. Means below 0.4 thus count as no edge, and the
            // inverted result paints them white.
            e = e < 0 ? 0 : std::pow(e, b);
            Finish(out, w, x, y, c0, {1 - e, 1 - e, 1 - e}, 2, 3, p);
        }
    return out;
}

Image RefCloudsOrBanding(const Image& src, int w, int h, const MP_Params& p, bool clouds)
{
    Image out(src.size());
    int ks = int(p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier);
    // Large footprints are sampled more coarsely. The loop multiplier of 8.75 is cut to 8, and the
    // division of the radius is an integer division as well.
    const int step = std::max(1, p.loopstep + ks / std::max(1, int(p.gpu_loopstep_mulitplier)));
    // Cutting the radius to a multiple of the step makes the row grid, which starts at -ks,
    // contain the centre row. The lower limit of 1 also covers a radius parameter of 0.
    ks = std::max(1, ks / step * step);
    const double t = p.p[1][0];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c0 = Px(src, w, x, y);
            const double l0 = Lum(c0, p);
            Colour A = {0, 0, 0};
            double ws = 0, ds = 0;
            Window(x, y, w, h, ks, step, p, [&](int kx, int ky) {
                const Colour c1 = Px(src, w, x + kx, y + ky);
                const double dl = std::fabs(l0 - Lum(c1, p));
                // The Gaussian uses the cut radius, and the added 0.01 limits the luminance term
                // to 100. Pixels across an edge therefore add very little to the mean.
                const double wt = std::exp(-double(kx * kx + ky * ky) / (ks * ks)) / (dl + 0.01);
                for (int k = 0; k < 3; ++k)
                    A[k] += c1[k] * wt;
                ds += dl * wt;
                ws += wt;
            });
            // The gate that protects detail: once the weighted mean distance reaches 1/32, d is 1
            // and the pixel keeps its own colour. Below that the strength t bends the curve, at
            // 0.4 with the exponent 0.83 for clouds and 0.63 for banding.
            const double d = std::pow(std::clamp(ds / ws * 32.0, 0.0, 1.0), clouds ? 0.05 + t * 1.95 : 0.05 + t * 1.45);
            Colour e;
            for (int k = 0; k < 3; ++k) {
                A[k] /= ws;
                // Clouds mix with d squared, which lets more of the mean through than d itself.
                // Their lower limit of 0.001 keeps the luminance of e above 0 for the division
                // that follows.
                e[k] = clouds ? std::clamp(A[k] * (1 - d * d) + c0[k] * d * d, 0.001, 1.0) : A[k] * (1 - d) + c0[k] * d;
            }
            if (clouds) {
                // Clouds take only the colour from the mean: scaling all three channels by one
                // factor brings the luminance back to that of the original pixel. Banding skips
                // this and smooths the brightness as well.
                const double f = l0 / Lum(e, p);
                for (double& v : e)
                    v *= f;
            }
            Finish(out, w, x, y, c0, e, 2, 3, p);
        }
    return out;
}

Image RefWarp(const Image& src, int w, int h, const MP_Params& p)
{
    Image out(src.size());
    const float length = p.p[0][0] * 500.0f + 1.0f;
    const double glow = p.p[1][0];
    // The centre is given as a fraction of the image; a value of 1 would land one pixel outside,
    // so it is limited to the last column and row.
    const float cx = std::min(p.p[2][0] * float(w), float(w) - 1.0f);
    const float cy = std::min(p.p[2][1] * float(h), float(h) - 1.0f);
    const int n = std::max(1, int(length * 10.0f));
    const double diag = std::sqrt(double(w) * w + double(h) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The number of samples grows with the distance from the centre, up to n across a
            // whole diagonal. At the centre itself the limit of 1 leaves a single sample, the
            // pixel itself, and avoids dividing by 0.
            const int mm = std::max(1, int(n * std::hypot(cx - x, cy - y) / diag));
            // Each step covers the fraction f of the way still left to the centre. With n = 60 and
            // mm = 30 that is 0.0003 * 60 / 30 = 0.0006, so nearer pixels take fewer but
            // relatively larger steps.
            const float f = 0.0003f * float(n) / float(mm);
            float px = float(x), py = float(y);
            double sum[3] = {0, 0, 0};
            for (int i = 0; i < mm; ++i) {
                // The position is truncated to a pixel without interpolation, so a difference in
                // the last bit of px or py can pick the neighbouring pixel.
                const size_t idx = (size_t(int(py)) * w + int(px)) * 3;
                for (int k = 0; k < 3; ++k)
                    sum[k] += src[idx + k];
                px += f * (cx - px);
                py += f * (cy - py);
            }
            const Colour c0 = Px(src, w, x, y);
            Colour e;
            for (int k = 0; k < 3; ++k) {
                const double A = sum[k] / mm / 65535.0;
                // Glow adds the squares of the pixel and of the ray mean, which favours bright
                // areas; the second parameter then mixes between the plain mean and this sum.
                const double G = std::clamp(c0[k] * c0[k] * 0.707 + A * A * 0.707, 0.0, 1.0);
                e[k] = A + (G - A) * glow;
            }
            // The warp's centre occupies row 2, so its spline and blend rows are 3 and 4, one
            // further than in the operators above.
            Finish(out, w, x, y, c0, e, 3, 4, p);
        }
    return out;
}

// Largest and mean absolute difference in 16-bit steps.
struct Diff
{
    int max = 0;
    double mean = 0;
};

// Both images must have the same length; only the size of the first is used. Two empty images
// compare as equal.
Diff Compare(const Image& a, const Image& b)
{
    Diff d;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int e = std::abs(int(a[i]) - int(b[i]));
        d.max = std::max(d.max, e);
        sum += e;
    }
    d.mean = a.empty() ? 0 : sum / double(a.size());
    return d;
}

// A gentle colour ramp with a little noise: neighbourhoods differ by less than the
// 1/32 at which the edge-preserving means give up.
Image OpenclKernelsSmooth(int w, int h, uint32_t seed)
{
    Image img = TestImages::RandomRGB48(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(y) * w + x) * 3 + c];
                // The random value is reduced to a noise of 0..1199 on top of the ramp. For 48 x
                // 40 pixels the largest possible value is 25000 + 7050 + 3900 + 1199 = 37149, so
                // nothing wraps around.
                v = static_cast<unsigned short>(15000 + 5000 * c + 150 * x + 100 * y + v % 1200);
            }
    return img;
}

Image Flat(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    Image img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = r;
        img[i + 1] = g;
        img[i + 2] = b;
    }
    return img;
}

// ---- The record on the device -----------------------------------------------

TEST_F(OpenCLKernels, DeviceRecordHasTheHostOffsets)
{
    MP_Params params;
    // The contents do not matter here, because the kernel only takes addresses inside the record.
    std::memset(&params, 0, sizeof(params));
    // The order must be that of test_offsets: first the shared field list, then the element
    // p[3][7], worked out from the row length, then the place of lx[500] and the size of the
    // record.
    const std::vector<int> host = {
#define HOST_OFFSET(f) int(offsetof(MP_Params, f)),
        OFFSET_FIELDS(HOST_OFFSET)
#undef HOST_OFFSET
        int(offsetof(MP_Params, p) + (3 * MP_MAX_PARAMETERSETS + 7) * sizeof(float)),
        12752, int(MP_PARAMS_DEVICE_SIZE)};
    std::vector<int> device(host.size(), -1);
    cl_mem out = Buffer(device.size() * sizeof(int), nullptr);
    cl_mem p = Buffer(OPENCL_PARAMS_BYTES, &params);
    Launch(helpers, "test_offsets", {{sizeof(cl_mem), &out}, {sizeof(cl_mem), &p}}, 1, 0, out,
           device.size() * sizeof(int), device.data());
    m->clReleaseMemObject(out);
    m->clReleaseMemObject(p);
    EXPECT_EQ(device, host);
    // The fixed number catches a change made to both records at once, which the comparison above
    // would let through.
    EXPECT_EQ(device.back(), 13772);
}

// ---- Shared helpers against their CPU twins ----------------------------------

TEST_F(OpenCLKernels, BlendMethodsMatchTheEngine)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> base, effect, opacity;
    std::vector<int> type;
    // The range includes a type below 0 and types without a formula, so the fallback is compared
    // too. With 64 blends for each of the 97 types there are 6208 entries.
    for (int t = -1; t <= 95; ++t)
        for (int k = 0; k < 64; ++k) {
            for (int c = 0; c < 3; ++c) {
                base.push_back(unit(rng));
                // Every eighth entry has an effect equal to its base, a case random floats would
                // practically never hit, although formulas with comparisons or divisions depend on
                // it.
                effect.push_back(k % 8 == 0 ? base.back() : unit(rng));
            }
            type.push_back(t);
            // Half of the entries use full opacity, so an error in the formula shows at full size
            // and is not weakened by the mix with the base.
            opacity.push_back(k % 2 ? 1.0f : unit(rng));
        }
    const size_t n = type.size();
    const std::vector<float> device = DeviceBlend(base, effect, type, opacity);

    double worst = 0;
    int worstType = 0;
    for (size_t i = 0; i < n; ++i) {
        float cpu[3];
        MP_calcLayerMethodOpacity(cpu, &base[3 * i], &effect[3 * i], type[i], opacity[i]);
        for (int c = 0; c < 3; ++c) {
            const double d = std::fabs(double(cpu[c]) - device[3 * i + c]);
            if (d > worst) {
                worst = d;
                worstType = type[i];
            }
        }
    }
    // Within about 2 steps of a 16-bit channel (fast native maths on the device).
    EXPECT_LT(worst, 2.0 / 65535.0) << "blend type " << worstType;
}

TEST_F(OpenCLKernels, BlendTypesWithoutFormulaKeepTheEffect)
{
    // Hand values: base 0.2, effect 0.6, opacity 0.5 -> 0.4 for every type without a formula;
    // type 16 (linear dodge) gives 0.8 before the mix: 0.5.
    const int types[] = {0, 48, 49, 59, 92, 200, 16};
    const float expected[] = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.5f};
    const size_t n = sizeof(types) / sizeof(types[0]);
    const std::vector<float> device = DeviceBlend(std::vector<float>(3 * n, 0.2f), std::vector<float>(3 * n, 0.6f),
                                                  std::vector<int>(types, types + n), std::vector<float>(n, 0.5f));
    // All three channels carry the same input, so the first one stands for the entry.
    for (size_t i = 0; i < n; ++i)
        EXPECT_NEAR(device[3 * i], expected[i], 1e-6) << "type " << types[i];
}

// Shape opacity of row 4 of the record on a w x h image, computed on the device.
std::vector<float> DeviceShapes(OpenCLManager* m, cl_program helpers, MP_Params p, int w, int h,
                                cl_mem (*buffer)(size_t, const void*),
                                void (*launch)(cl_program, const char*, const std::vector<Arg>&, size_t, size_t,
                                               cl_mem, size_t, void*))
{
    // The fixture's Buffer and Launch are protected, so this free function cannot name them and
    // receives them as pointers from the test.
    std::vector<float> out(size_t(w) * h, -1.0f);
    // The flag is derived from row 4 on each call, so tests may change shapes between calls
    // without calling Complete. The record is a copy, and the caller's own stays as it was.
    p.geometry_needed = MP_CalcGeometryNeeded(p.p[4]);
    cl_mem o = buffer(out.size() * 4, nullptr), pb = buffer(OPENCL_PARAMS_BYTES, &p);
    const int row = 4;
    launch(helpers, "test_geometry", {{sizeof(int), &row}, {sizeof(cl_mem), &o}, {sizeof(cl_mem), &pb}}, size_t(w),
           size_t(h), o, out.size() * 4, out.data());
    m->clReleaseMemObject(o);
    m->clReleaseMemObject(pb);
    return out;
}

void SetShape(MP_Params& p, int slot, float direction, float rx, float ry, float hardness, float shape, float strength,
              float cx, float cy)
{
    // A slot is eight floats long. As used in these tests, direction 1 adds a shape and 2
    // subtracts one; radii and centre are fractions of the image.
    float* s = &p.p[4][slot * 8];
    const float v[8] = {direction, rx, ry, hardness, shape, strength, cx, cy};
    std::copy(v, v + 8, s);
}

TEST_F(OpenCLKernels, ShapeOpacityWorkedByHand)
{
    const int w = 100, h = 100;
    MP_Params p = OpenclKernelsRecord(w, h, -1, -1, 4, -1);
    // No shapes: opacity 1 everywhere.
    std::vector<float> o = DeviceShapes(m, helpers, p, w, h, Buffer, Launch);
    // Checking the minimum covers the whole image, and it is exact because without shapes there is
    // nothing to compute.
    EXPECT_EQ(*std::min_element(o.begin(), o.end()), 1.0f);

    // One adding shape centred, radius 0.5, shape 0.5, hardness 0, strength 1. At (75, 50):
    // e = 0.5005, k = (0.0005 * 8)^2 + 2 = 2.000016, dx = 0.25 / 0.5005, len = dx^k = 0.249498,
    // (1 - len^(1 / 1.0800013))^2 = 0.523421. Outside the shape (corner): 0.
    SetShape(p, 0, 1, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.5f);
    o = DeviceShapes(m, helpers, p, w, h, Buffer, Launch);
    EXPECT_NEAR(o[50 * w + 75], 0.523421, 2e-4);
    EXPECT_EQ(o[0], 0.0f);
    EXPECT_NEAR(o[50 * w + 50], 1.0, 1e-6);

    // A subtracting shape of strength 0.5 at the same place: 1 - 0.5 * 0.523421 = 0.738290 there,
    // 1 outside; with the adding shape in another slot outside it, the pixel would be 0.
    std::memset(p.p[4], 0, sizeof(p.p[4]));
    // Slot 3 is used with slots 0 to 2 left empty, so a shape must be found wherever it stands in
    // the row.
    SetShape(p, 3, 2, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f);
    o = DeviceShapes(m, helpers, p, w, h, Buffer, Launch);
    EXPECT_NEAR(o[50 * w + 75], 0.738290, 2e-4);
    EXPECT_EQ(o[0], 1.0f);
    // Hardness 1, strength 1: nothing left at the centre (below 0.0025 counts as 0).
    SetShape(p, 3, 2, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f);
    o = DeviceShapes(m, helpers, p, w, h, Buffer, Launch);
    EXPECT_EQ(o[50 * w + 50], 0.0f);
}

TEST_F(OpenCLKernels, ShapeOpacityMatchesTheEngineAndContinuesAcrossStripes)
{
    const int w = 160, h = 120;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int panorama = 0; panorama <= 1; ++panorama) {
        SCOPED_TRACE(panorama ? "panorama" : "plain");
        MP_Params p = OpenclKernelsRecord(w, h, -1, -1, 4, -1);
        p.panoramamode = panorama;
        // Four shapes add and the one with k = 3 subtracts, in every second slot. The first one
        // sits at 2 percent of the width, so it reaches over the left edge, which is where the
        // panorama case differs from the plain one.
        for (int k = 0; k < 5; ++k)
            SetShape(p, k * 2, k == 3 ? 2.0f : 1.0f, 0.1f + 0.4f * u(rng), 0.1f + 0.4f * u(rng), u(rng), u(rng),
                     0.5f + 0.5f * u(rng), k == 0 ? 0.02f : u(rng), u(rng));
        const std::vector<float> device = DeviceShapes(m, helpers, p, w, h, Buffer, Launch);

        // The device takes the mode from the record; the CPU side is given it through the setting
        // as well. It is put back to 0 after the loop so that later tests start from the plain
        // mode.
        MP_UI_SetPanoramaMode(panorama);
        MP_Params cpu = p;
        // The preparation must come before the opacity calls, and it works on a copy so that the
        // device record used for the stripe below stays unchanged.
        ASSERT_EQ(MP_calcGeometryPrepare(w, h, 4, &cpu), MP_SUCCESS);
        double sum = 0;
        int off = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double d = std::fabs(MP_calcGeometryMethodOpacity(x, y, w, h, 4, &cpu) - device[y * w + x]);
                sum += d;
                off += d > 0.01;
            }
        MP_UI_SetPanoramaMode(0);
        // The engine reads a 16384-step falloff table and 28-bit distances: only steep shape
        // edges (high hardness) may differ by more than 1 %, on a few pixels.
        EXPECT_LT(sum / (w * h), 2e-4);
        // For 160 x 120 pixels this allows fewer than 96 outliers.
        EXPECT_LT(off, w * h / 200);

        // A stripe from row 40 sees the same shapes through y_offset.
        MP_Params stripe = p;
        // Only the offset changes: the record keeps the height 120 while the kernel runs over 80
        // rows. Shapes scaled by the size of the range instead of the record would fail the exact
        // comparison below.
        stripe.y_offset = 40;
        const std::vector<float> lower = DeviceShapes(m, helpers, stripe, w, h - 40, Buffer, Launch);
        for (int y = 0; y < h - 40; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(lower[y * w + x], device[(y + 40) * w + x]) << x << "," << y;
    }
}

TEST_F(OpenCLKernels, SplineFromCoefficientsMatchesTheEngine)
{
    MP_Params p = OpenclKernelsRecord(1, 1, -1, -1, -1, -1);
    // The x values of the six points come first, then their y values. The uneven spacing makes a
    // mix-up of intervals visible.
    MP_cubicSplineCoefficients(0.0f, 0.15f, 0.4f, 0.6f, 0.85f, 1.0f, 0.0f, 0.3f, 0.2f, 0.9f, 0.6f, 1.0f, &p);
    std::vector<float> xs;
    // The samples run from -0.02 to 1.03 in steps of 0.001, so positions before the first and
    // after the last control point are compared too. Position x is at index 1000 * x + 20.
    for (int i = -20; i <= 1030; ++i)
        xs.push_back(i / 1000.0f);
    std::vector<float> device(xs.size());
    cl_mem x = Buffer(xs.size() * 4, xs.data()), out = Buffer(xs.size() * 4, nullptr);
    cl_mem pb = Buffer(OPENCL_PARAMS_BYTES, &p);
    Launch(helpers, "test_spline", {{sizeof(cl_mem), &x}, {sizeof(cl_mem), &out}, {sizeof(cl_mem), &pb}}, xs.size(),
           0, out, xs.size() * 4, device.data());
    for (cl_mem mem : {x, out, pb})
        m->clReleaseMemObject(mem);
    for (size_t i = 0; i < xs.size(); ++i)
        ASSERT_NEAR(device[i], MP_cubicSplineFromCoefficients(xs[i], &p), 2e-6) << xs[i];
    // The curve passes through its control points.
    EXPECT_NEAR(device[20 + 400], 0.2f, 1e-5);
    EXPECT_NEAR(device[20 + 600], 0.9f, 1e-5);
}

// ---- Point operators ---------------------------------------------------------

TEST_F(OpenCLKernels, PointOperatorsWorkedByHand)
{
    // One grey pixel 16384 (0.250004) and one colour pixel (32768, 13107, 6554).
    const Image src = {16384, 16384, 16384, 32768, 13107, 6554};
    struct Case
    {
        const char* kernel;
        float p00, p10, lummin, lummax;
        Image expected;
    };
    const Case cases[] = {
        // bwpoint 0.2..0.6: (v - 0.2) / 0.4 -> 0.125 (8192), 0.75 (49152), 0, 0 (the blue below 0.2).
        {"MP_calcPixelbwpoint", 0, 0, 0.2f, 0.6f, {8192, 8192, 8192, 49152, 0, 0}},
        // No range: black.
        {"MP_calcPixelbwpoint", 0, 0, 0.6f, 0.6f, {0, 0, 0, 0, 0, 0}},
        // Synthetic exposure at 0.75: u = 0.5, q = 0.5, o = 0.25; grey: 0.250004 * 0.251004^-0.5 + 0.25
        // = 0.749010 (49086).
        {"MP_calcPixelSyntheticExposePicture", 0.75f, 0, 0, 0, {49086, 49086, 49086, 0, 0, 0}},
        // Re-exposure from 0.5 to 0: old = 1, new = 1.5^1.3 = 1.694; 0.250004^1.694 = 0.095523 (6260);
        // 0.500008^1.694 = 0.309072 (20255), 0.2^1.694 = 0.065453 (4289), 0.100008^1.694 = 0.020232 (1325).
        {"MP_calcPixelReExposePicture", 0.5f, 0.0f, 0, 0, {6260, 6260, 6260, 20255, 4289, 1325}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kernel) + " " + std::to_string(c.p00));
        MP_Params p = OpenclKernelsRecord(2, 1, -1, -1, -1, -1);
        p.p[0][0] = c.p00;
        p.p[1][0] = c.p10;
        p.lummin = c.lummin;
        p.lummax = c.lummax;
        const Image out = Run(c.kernel, 2, 1, src, p);
        // For this kernel only the grey pixel has worked values; colour pixels are compared with
        // the formula in PointOperatorsFollowTheirFormulas.
        if (std::string(c.kernel) == "MP_calcPixelSyntheticExposePicture") {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(out[i], c.expected[i], 2);
        } else {
            for (size_t i = 0; i < out.size(); ++i)
                EXPECT_NEAR(out[i], c.expected[i], 2) << i;
        }
    }
}

TEST_F(OpenCLKernels, PointOperatorsFollowTheirFormulas)
{
    const int w = 64, h = 48;
    const Image src = TestImages::RandomRGB48(w, h, 11);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int round = 0; round < 6; ++round) {
        MP_Params p = OpenclKernelsRecord(w, h, -1, -1, -1, -1);
        // Round 0 is the neutral case: with both parameters at 0.5 the exposure has q = 1 and o =
        // 0, and the re-exposure exponent is 1.
        p.p[0][0] = round == 0 ? 0.5f : u(rng);
        p.p[1][0] = round == 0 ? p.p[0][0] : u(rng);
        // The black point stays below 0.3 and the white point is at least 0.5, so the range used
        // as a divisor is never smaller than about 0.2.
        p.lummin = 0.3f * u(rng);
        p.lummax = 0.5f + 0.5f * u(rng);
        for (int i = 0; i < 9; ++i) {
            // Indices 0, 4 and 8 are the diagonal of a 3 x 3 matrix. A strong diagonal keeps the
            // results mostly in range, while the small negative entries possible in row 4 also
            // bring the clamp into play.
            p.p[3][i] = (i % 4 == 0 ? 0.6f : 0.0f) + 0.2f * u(rng);
            p.p[4][i] = (i % 4 == 0 ? 0.9f : 0.0f) + 0.2f * u(rng) - 0.1f;
        }
        Image syn(src.size()), reexp(src.size()), bw(src.size()), csc(src.size());
        const double s = p.p[0][0];
        // Above 0.5 the exponent falls below 1 and the offset is positive, below 0.5 the reverse:
        // 0.75 gives q = 0.5 and o = 0.25, and 0 would give q = 3 and o = -0.125.
        const double q = s > 0.5 ? 1.0 / (1.0 + 2.0 * (s - 0.5) * 2.0) : 1.0 + 2.0 * (0.5 - s) * 2.0;
        const double o = s > 0.5 ? 0.5 * (s - 0.5) * 2.0 : -0.125 * (0.5 - s) * 2.0;
        const double ex = std::pow(1.0 - p.p[1][0] + 0.5, 1.3) / std::pow(1.0 - p.p[0][0] + 0.5, 1.3);
        const double range = double(p.lummax) - p.lummin;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Colour c = Px(src, w, x, y);
                // One factor from the luminance scales all channels. The added 0.001 keeps it
                // finite for black pixels when q - 1 is negative.
                const double f = std::pow(Lum(c, p) + 0.001, q - 1.0);
                Write(syn, w, x, y, {c[0] * f + o, c[1] * f + o, c[2] * f + o});
                Write(reexp, w, x, y, {std::pow(c[0], ex), std::pow(c[1], ex), std::pow(c[2], ex)});
                Write(bw, w, x, y, {(c[0] - p.lummin) / range, (c[1] - p.lummin) / range, (c[2] - p.lummin) / range});
                Colour X, r;
                // The two matrices are applied one after the other, row 3 first, with no clamp
                // between them; only the final result is cut to the range.
                for (int i = 0; i < 3; ++i)
                    X[i] = p.p[3][3 * i] * c[0] + p.p[3][3 * i + 1] * c[1] + p.p[3][3 * i + 2] * c[2];
                for (int i = 0; i < 3; ++i)
                    r[i] = p.p[4][3 * i] * X[0] + p.p[4][3 * i + 1] * X[1] + p.p[4][3 * i + 2] * X[2];
                Write(csc, w, x, y, r);
            }
        const std::pair<const char*, const Image*> runs[] = {{"MP_calcPixelSyntheticExposePicture", &syn},
                                                             {"MP_calcPixelReExposePicture", &reexp},
                                                             {"MP_calcPixelbwpoint", &bw},
                                                             {"MP_calcPixelColorSpaceConversion", &csc}};
        for (const auto& [kernel, expected] : runs) {
            const Diff d = Compare(Run(kernel, w, h, src, p), *expected);
            EXPECT_LE(d.max, 2) << kernel << " round " << round;
        }
        if (round == 0) {  // neutral settings leave the image as it is
            EXPECT_LE(Compare(Run("MP_calcPixelSyntheticExposePicture", w, h, src, p), src).max, 1);
            EXPECT_LE(Compare(Run("MP_calcPixelReExposePicture", w, h, src, p), src).max, 1);
        }
    }
}

// ---- Operators with neighbourhoods -------------------------------------------

TEST_F(OpenCLKernels, NonLocalMeansWorkedByHand)
{
    // A 3 x 1 grey ramp 0.5, 0.6, 0.7 (16-bit 32768, 39321, 45875), q = 0: patch and search radius 1.
    // Pixel 0 sees itself (weight 1) and pixel 1: D = (0.1^2 + e^-1 * 0.1^2) / (1 + e^-1) = 0.01 and,
    // with noise 1 and full size, h = 0.090001: weight e^-(0.01^2 / h^2) = 0.98773.
    // Denoise: (0.500008 + 0.98773 * 0.600000) / 1.98773 = 0.549697 (36024).
    // Sharpen: h = 0.200001, weight 0.99750: 2 * 0.500008 - 0.549938 = 0.450078 (29496).
    const Image src = {32768, 32768, 32768, 39321, 39321, 39321, 45875, 45875, 45875};
    MP_Params p = OpenclKernelsRecord(3, 1, 2, 3, 4, -1);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    Complete(p, 2, 4);
    const Image dn = Run("MP_calcPixelDeNoiseLumHD", 3, 1, src, p);
    const Image sh = Run("MP_calcPixelHDLumSharpen", 3, 1, src, p);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(dn[c], 36024, 2);
        EXPECT_NEAR(sh[c], 29496, 2);
    }
    // A flat image stays flat; no noise keeps every pixel.
    const Image flat = Flat(9, 7, 30000, 20000, 10000);
    MP_Params f = OpenclKernelsRecord(9, 7, 2, 3, 4, -1);
    f.p[0][0] = 0.8f;
    f.p[1][0] = 1.0f;
    Complete(f, 2, 4);
    EXPECT_LE(Compare(Run("MP_calcPixelDeNoiseLumHD", 9, 7, flat, f), flat).max, 1);
    EXPECT_LE(Compare(Run("MP_calcPixelHDLumSharpen", 9, 7, flat, f), flat).max, 1);
    const Image noisy = TestImages::RandomRGB48(9, 7, 2);
    // With the noise at 0 the filter width shrinks to 0.000001, so practically every patch that
    // differs gets the weight 0 and the pixel is left alone in the mean. Complete need not run
    // again, because row 0 does not enter the spline or the shapes.
    f.p[0][0] = 0.0f;
    EXPECT_LE(Compare(Run("MP_calcPixelDeNoiseLumHD", 9, 7, noisy, f), noisy).max, 1);
}

TEST_F(OpenCLKernels, NonLocalMeansFollowItsFormula)
{
    const int w = 40, h = 30;
    const Image src = TestImages::RandomRGB48(w, h, 21);
    // These strengths select the levels 0, 4 and 9, that is patch radii 1, 2 and 2 with search
    // radii 1, 5 and 10.
    for (float strength : {0.0f, 0.5f, 1.0f}) {
        MP_Params p = OpenclKernelsRecord(w, h, 2, 3, 4, -1);
        p.p[0][0] = 0.7f;
        p.p[1][0] = strength;
        // A scale below 1 makes the root in the filter width count; at full size it drops out of
        // the formula.
        p.previewscalingfactor = 0.6f;
        Complete(p, 2, 4);
        // The two kernels differ in the factor of the filter width, 0.09 for denoising and 0.2 for
        // sharpening, and in the final mirroring.
        const Diff dn = Compare(Run("MP_calcPixelDeNoiseLumHD", w, h, src, p), RefNonLocalMeans(src, w, h, p, 0.09, false));
        const Diff sh = Compare(Run("MP_calcPixelHDLumSharpen", w, h, src, p), RefNonLocalMeans(src, w, h, p, 0.2, true));
        EXPECT_LT(dn.mean, 0.5) << strength;
        EXPECT_LE(dn.max, 4) << strength;
        EXPECT_LT(sh.mean, 0.5) << strength;
        EXPECT_LE(sh.max, 4) << strength;
    }
}

TEST_F(OpenCLKernels, FootprintOperatorsFollowTheirFormulas)
{
    const int w = 48, h = 40;
    const Image src = TestImages::RandomRGB48(w, h, 31);
    {
        MP_Params p = OpenclKernelsRecord(w, h, -1, 2, 3, 6);
        p.p[0][0] = 0.2f;  // radius 6
        p.p[1][0] = 0.3f;
        Complete(p, -1, 3);
        const Diff d = Compare(Run("MP_calcPixelChromaticAberration", w, h, src, p), RefChromaticAberration(src, w, h, p));
        EXPECT_LT(d.mean, 0.5);
        EXPECT_LE(d.max, 4);
    }
    {
        MP_Params p = OpenclKernelsRecord(w, h, 2, 3, 4, 25);
        p.p[0][0] = 0.6f;
        p.p[1][0] = 0.3f;
        Complete(p, 2, 4);
        const Diff d = Compare(Run("MP_calcPixelPencilPaint", w, h, src, p), RefPencilPaint(src, w, h, p));
        EXPECT_LT(d.mean, 0.5);
        // The limit is wider than for the other operators because the small exponent enlarges
        // rounding differences where two luminances are almost equal.
        EXPECT_LE(d.max, 8);
    }
    const Image smooth = OpenclKernelsSmooth(w, h, 41);
    for (bool clouds : {true, false}) {
        MP_Params p = OpenclKernelsRecord(w, h, 2, 3, 4, 20);
        p.p[0][0] = 0.04f;  // radius 20, step 1 + 20 / 8 = 3, cut to 18
        // The widths in lx still come from the radius 20 passed above, while rows and Gaussian use
        // the cut radius 18.
        p.p[1][0] = 0.4f;
        Complete(p, 2, 4);
        const Diff d = Compare(Run(clouds ? "MP_calcPixelColorClouds" : "MP_calcPixelDeNoiseBanding", w, h, smooth, p),
                               RefCloudsOrBanding(smooth, w, h, p, clouds));
        EXPECT_LT(d.mean, 1.0) << clouds;
        EXPECT_LE(d.max, 4) << clouds;
    }
    {
        MP_Params p = OpenclKernelsRecord(w, h, 3, 4, 5, -1);
        p.p[0][0] = 0.01f;  // length 6: 60 steps across the diagonal
        p.p[1][0] = 0.3f;
        p.p[2][0] = 0.3f;
        p.p[2][1] = 0.6f;
        Complete(p, 3, 5);
        const Diff d = Compare(Run("MP_calcPixelWarp", w, h, src, p), RefWarp(src, w, h, p));
        // Only the mean is limited, because a ray position that truncates to the neighbouring
        // pixel can move a single result on this random image by a lot.
        EXPECT_LT(d.mean, 1.0);
    }
}

TEST_F(OpenCLKernels, FlatImagesWorkedByHand)
{
    // On a flat grey 0.4 (26214) image every window pixel equals the centre:
    // chromatic aberration and the cloud and banding means give the pixel back;
    // pencil paint finds no edges (m = 0) and paints white; the warp's rays average 0.400003
    // and its glow at 0.5 mixes in G = 2 * 0.707 * 0.400003^2 = 0.226243: 0.313123 (20520).
    const int w = 21, h = 17;
    const Image flat = Flat(w, h, 26214, 26214, 26214);
    struct Case
    {
        const char* kernel;
        // The first three are the record rows each operator reads, with -1 for no spline; radius
        // is passed on for the width table, with -1 for no table.
        int spline, blend, shape, radius;
        unsigned short expected;
    };
    const Case cases[] = {{"MP_calcPixelChromaticAberration", -1, 2, 3, 6, 26214},
                          {"MP_calcPixelColorClouds", 2, 3, 4, 20, 26214},
                          {"MP_calcPixelDeNoiseBanding", 2, 3, 4, 20, 26214},
                          {"MP_calcPixelPencilPaint", 2, 3, 4, 25, 65535},
                          {"MP_calcPixelWarp", 3, 4, 5, -1, 20520}};
    for (const Case& c : cases) {
        MP_Params p = OpenclKernelsRecord(w, h, c.spline, c.blend, c.shape, c.radius);
        p.p[0][0] = 0.2f;
        p.p[1][0] = 0.5f;
        Complete(p, c.spline, c.shape);
        const Image out = Run(c.kernel, w, h, flat, p);
        EXPECT_LE(Compare(out, Flat(w, h, c.expected, c.expected, c.expected)).max, 1) << c.kernel;
    }
}

TEST_F(OpenCLKernels, SplineBlendAndShapesFinishTheEffect)
{
    // Pencil paint paints a flat image white (effect 1). Spline y = 0.5 everywhere: halfway,
    // 0.4 + 0.6 * 0.5 = 0.7; blend type 3 (multiply) at opacity 50 %: 0.4 * 0.5 + 0.4 * 0.7 * 0.5 = 0.34;
    // a hard adding shape over the left part (opacity 0.9999 at x = 1), copied pixels (0.4) outside it.
    const int w = 40, h = 10;
    const Image flat = Flat(w, h, 26214, 26214, 26214);
    MP_Params p = OpenclKernelsRecord(w, h, 2, 3, 4, 25);
    // The curve is lowered before Complete runs; a change after it would not reach the
    // coefficients.
    for (int i = 0; i < 6; ++i)
        p.p[2][2 * i + 1] = 0.5f;
    p.p[3][0] = 3.0f;
    p.p[3][1] = 50.0f;
    SetShape(p, 0, 1, 0.3f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f);  // hard, reaches to x = 0.3 * 0.999 + 0.001
    Complete(p, 2, 4);
    const Image out = Run("MP_calcPixelPencilPaint", w, h, flat, p);
    // Both samples are in row 5: column 1 lies well inside the shape, which ends at about 30
    // percent of the 40 columns, and column 30 lies outside it.
    const size_t left = (size_t(5) * w + 1) * 3, right = (size_t(5) * w + 30) * 3;
    EXPECT_NEAR(out[left], 0.34 * 65535, 3);
    EXPECT_EQ(out[right], 26214);
}

TEST_F(OpenCLKernels, PanoramaModeWrapsTheWindow)
{
    // A bright column at the right edge: in panorama mode its light reaches the left edge.
    const int w = 30, h = 8;
    Image src = Flat(w, h, 10000, 10000, 10000);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            src[(size_t(y) * w + w - 1) * 3 + c] = 60000;
    // The radius of 10 matches the parameter 0.02 set below, since 0.02 * 500 = 10.
    MP_Params p = OpenclKernelsRecord(w, h, 2, 3, 4, 10);
    p.p[0][0] = 0.02f;
    p.p[1][0] = 1.0f;
    Complete(p, 2, 4);
    const Image plain = Run("MP_calcPixelDeNoiseBanding", w, h, src, p);
    p.panoramamode = 1;
    const Image wrapped = Run("MP_calcPixelDeNoiseBanding", w, h, src, p);
    // Column 29 is 29 pixels away from column 0 inside the image, far beyond the radius, but only
    // one pixel away across the seam. Without wrapping the window is flat and gives back exactly
    // 10000.
    EXPECT_EQ(plain[(4 * w) * 3], 10000);
    EXPECT_GT(wrapped[(4 * w) * 3], 10000);
}

}  // namespace
