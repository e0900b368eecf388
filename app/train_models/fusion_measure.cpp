/*
 * Fuses a set of frames with the program's own fusion and scores a fused picture against its
 * source frames. Fuse builds a temporary CExposureSeries from 16-bit RGB frames, runs CalcHDR on
 * it and copies the result out. MefSsim turns the pictures into grey planes and multiplies the
 * scores that Scale gives at three sizes. Failure shows in the returned value: an empty frame from
 * Fuse, -1 from MefSsim. Fuse changes settings that live outside its series and puts them back
 * before it returns.
 */
#include "app/train_models/fusion_measure.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace FusionMeasure {

namespace {

// Half size by 2 x 2 means (the preview of an exposure).
void HalfRgb(const SFrame& f, unsigned short* out, int pw, int ph)
{
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            for (int c = 0; c < 3; ++c) {
                // The clamp repeats the last column of an odd width: with f.w = 5 and pw = 3, x =
                // 2 reads column 4 twice.
                const int x0 = std::min(2 * x, f.w - 1), x1 = std::min(2 * x + 1, f.w - 1);
                const int y0 = std::min(2 * y, f.h - 1), y1 = std::min(2 * y + 1, f.h - 1);
                const auto at = [&](int xx, int yy) { return int(f.px[(size_t(yy) * f.w + xx) * 3 + c]); };
                // Adding 2 before dividing by 4 rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2,
                // not 1.
                out[(size_t(y) * pw + x) * 3 + c] =
                    (unsigned short)((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
}

// A grey plane, row by row.
struct SPlane
{
    int w = 0, h = 0;
    std::vector<double> v;
    double at(int x, int y) const { return v[size_t(y) * w + x]; }
};

// Scales 0..65535 to about 0..255, the range that the constant c in Scale is made for.
SPlane Grey255(const SFrame& f)
{
    SPlane g{f.w, f.h, std::vector<double>(size_t(f.w) * f.h)};
    for (size_t i = 0; i < g.v.size(); ++i)
        g.v[i] = (0.2989 * f.px[3 * i] + 0.5870 * f.px[3 * i + 1] + 0.1140 * f.px[3 * i + 2]) / 65535.0 * 255.0;
    return g;
}

// 2 x 2 means, an odd last row or column repeated.
SPlane Halve(const SPlane& p)
{
    SPlane r{(p.w + 1) / 2, (p.h + 1) / 2, {}};
    r.v.resize(size_t(r.w) * r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int x1 = std::min(2 * x + 1, p.w - 1), y1 = std::min(2 * y + 1, p.h - 1);
            r.v[size_t(y) * r.w + x] = (p.at(2 * x, 2 * y) + p.at(x1, 2 * y) + p.at(2 * x, y1) + p.at(x1, y1)) / 4.0;
        }
    return r;
}

constexpr int kWin = 11, kHalf = 5;

// The 11 x 11 window's weighted mean at every position whose window lies
// inside the plane ((w - 10) x (h - 10) values).
SPlane Window(const SPlane& p, const double* k)
{
    // Needs a plane larger than 10 x 10, which MefSsim checks before each Scale; a smaller one
    // would give negative sizes here. The window is separable, so a pass along rows and one down
    // columns replace 121 products per position by 22.
    const int ow = p.w - 2 * kHalf, oh = p.h - 2 * kHalf;
    // Keeps all p.h rows, because the second pass reads ten rows beyond each output row.
    std::vector<double> rows(size_t(ow) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < ow; ++x) {
            double s = 0.0;
            for (int i = 0; i < kWin; ++i)
                s += k[i] * p.at(x + i, y);
            rows[size_t(y) * ow + x] = s;
        }
    SPlane r{ow, oh, std::vector<double>(size_t(ow) * oh)};
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            double s = 0.0;
            for (int i = 0; i < kWin; ++i)
                s += k[i] * rows[size_t(y + i) * ow + x];
            r.v[size_t(y) * ow + x] = s;
        }
    return r;
}

SPlane Product(const SPlane& a, const SPlane& b)
{
    SPlane r = a;
    for (size_t i = 0; i < r.v.size(); ++i)
        r.v[i] *= b.v[i];
    return r;
}

// One scale. Per 11 x 11 patch the desired contrast is the largest source
// contrast, the desired structure the mean-free source patches weighted by
// their contrast to a power that grows as the structures agree; the quality
// is the contrast-structure term of SSIM between that patch (a linear mix of
// the sources) and the fused one under the Gaussian window.
double Scale(const std::vector<SPlane>& src, const SPlane& fused)
{
    // Both kernels sum to 1, so Window returns true means. The box one serves the patch statistics
    // that shape the desired patch, the Gaussian one the final comparison.
    double box[kWin], gauss[kWin], sum = 0.0;
    for (int i = 0; i < kWin; ++i) {
        box[i] = 1.0 / kWin;
        gauss[i] = std::exp(-double((i - kHalf) * (i - kHalf)) / (2.0 * 1.5 * 1.5));
        sum += gauss[i];
    }
    for (double& g : gauss)
        g /= sum;
    const size_t k = src.size();
    // Turns a patch's mean square into its sum of squares, so that the square roots below are
    // vector lengths over 121 pixels.
    const double n = double(kWin * kWin);
    const double eps = std::numeric_limits<double>::epsilon();
    std::vector<SPlane> meanB, meanG, crossF;
    std::vector<std::vector<SPlane>> prodB(k, std::vector<SPlane>(k)), prodG(k, std::vector<SPlane>(k));
    for (size_t i = 0; i < k; ++i) {
        meanB.push_back(Window(src[i], box));
        meanG.push_back(Window(src[i], gauss));
        crossF.push_back(Window(Product(src[i], fused), gauss));
        // The product of two sources is the same in either order, so each pair is windowed once
        // and stored in both places.
        for (size_t j = i; j < k; ++j) {
            const SPlane pr = Product(src[i], src[j]);
            prodB[i][j] = prodB[j][i] = Window(pr, box);
            prodG[i][j] = prodG[j][i] = Window(pr, gauss);
        }
    }
    const SPlane meanF = Window(fused, gauss), squareF = Window(Product(fused, fused), gauss);
    const double c = (0.03 * 255.0) * (0.03 * 255.0);
    std::vector<double> covB(k * k), covG(k * k), norm(k), contrast(k), coef(k), mix(k);
    double total = 0.0;
    const size_t count = meanF.v.size();
    for (size_t q = 0; q < count; ++q) {
        for (size_t i = 0; i < k; ++i)
            for (size_t j = 0; j < k; ++j) {
                // Covariance as the mean of the product less the product of the means.
                covB[i * k + j] = prodB[i][j].v[q] - meanB[i].v[q] * meanB[j].v[q];
                covG[i * k + j] = prodG[i][j].v[q] - meanG[i].v[q] * meanG[j].v[q];
            }
        double norms = 0.0, together = 0.0, top = 0.0;
        for (size_t i = 0; i < k; ++i) {
            // Rounding can leave a flat patch's variance slightly below zero; the clamp keeps sqrt
            // from giving NaN. The 0.001 added next keeps the divisions by contrast and top
            // finite.
            norm[i] = std::sqrt(std::max(n * covB[i * k + i], 0.0));
            contrast[i] = norm[i] + 0.001;
            norms += norm[i];
            top = std::max(top, contrast[i]);
            for (size_t j = 0; j < k; ++j)
                together += covB[i * k + j];
        }
        // The sum over all covariances is the variance of the summed sources, so this is the
        // length of their mean-free sum.
        together = std::sqrt(std::max(n * together, 0.0));
        // 1 when the sources share one structure, 0 when two equal ones are opposed. With all
        // patches flat, eps makes it 1 instead of 0/0.
        const double agree = std::clamp((together + eps) / (norms + eps), 0.0, 1.0);
        // Agreement 0.5 gives power 1; from about 0.94 up the cap of 10 holds, where tan would run
        // towards infinity.
        const double p = std::min(std::tan(M_PI / 2.0 * agree), 10.0);
        // Dividing by the contrast brings each source to about unit length before weighting.
        // Contrasts 10 and 5 at p = 1 weigh 1 and 0.5, so both coefficients are 0.1.
        for (size_t i = 0; i < k; ++i)
            coef[i] = std::pow(contrast[i] / top, p) / contrast[i];
        double length = 0.0;
        for (size_t i = 0; i < k; ++i)
            for (size_t j = 0; j < k; ++j)
                length += coef[i] * coef[j] * covB[i * k + j];
        length = std::max(std::sqrt(std::max(n * length, 0.0)), eps);
        // Rescales the mix so that the desired patch has length top, the largest source contrast.
        for (size_t i = 0; i < k; ++i)
            mix[i] = top * coef[i] / length;
        const double mf = meanF.v[q], varF = squareF.v[q] - mf * mf;
        // The desired patch is never built: being a linear mix of the sources, its variance and
        // its covariance with the fused patch follow from the source values.
        double varR = 0.0, covRF = 0.0;
        for (size_t i = 0; i < k; ++i) {
            for (size_t j = 0; j < k; ++j)
                varR += mix[i] * mix[j] * covG[i * k + j];
            covRF += mix[i] * (crossF[i].v[q] - meanG[i].v[q] * mf);
        }
        // c keeps the quotient defined where both patches are flat, and such a patch scores 1.
        total += (2.0 * covRF + c) / (varR + varF + c);
    }
    return count ? total / double(count) : 0.0;
}

}  // namespace

// All frames must have the first one's size, and px must hold w x h x 3 values. The weight
// operator's name goes to the series unchecked.
SFrame Fuse(const std::vector<SFrame>& frames, const char* weightOperator)
{
    if (frames.empty())
        return {};
    const int w = frames.front().w, h = frames.front().h, pw = (w + 1) / 2, ph = (h + 1) / 2;
    CExposureSeries series;
    for (const SFrame& f : frames) {
        auto e = std::make_unique<CExposure>();
        e->m_iWidth = w;
        e->m_iHeight = h;
        e->m_iPreviewWidth = pw;
        e->m_iPreviewHeight = ph;
        if (f.w != w || f.h != h || !e->Allocate())
            return {};
        std::memcpy(e->m_pImage, f.px.data(), f.px.size() * sizeof(unsigned short));
        HalfRgb(f, e->m_pPreview, pw, ph);
        e->m_fGlobalWeight = 1.0f;
        e->m_fAvgLuminance = MP_UI_GetAverageLuminance(float(w), float(h), e->m_pImage);
        series.AppendExposure(e.release());
    }
    // The middle frame, or the later of the two middle ones: index 1 of 3, index 2 of 4.
    series.m_pMaster = series.m_vExposures[series.m_vExposures.size() / 2];
    series.m_pMaster->m_bMaster = true;
    series.m_strFusionOperator = QString::fromLatin1(weightOperator);
    // What the fusion dock hands over for "Durchschnitt" at its defaults: its
    // one visible slider (row 3, 0) and zero elsewhere. Row 4 at 0 and a shape
    // offset of 0 for these operators leave the weight maps unsmoothed, in the
    // window as here.
    for (int r = 0; r < 5; ++r)
        series.m_fParams[r][0] = 0.0f;
    FusionServices::Reset();
    // Both settings are saved here and restored after CalcHDR; a return added in between would
    // leave them changed for later callers.
    const bool preview = ExposureServices::PreviewMode();
    const int debug = MP_GetDebugOutput();
    ExposureServices::SetPreviewMode(false);
    MP_UI_SetDebugOutput(0);
    SFrame out;
    if (series.CalcHDR(true, true) && series.m_pImage) {
        out.w = w;
        out.h = h;
        // Copied because out outlives the local series; if the fusion fails, out stays 0 x 0.
        out.px.assign(series.m_pImage, series.m_pImage + size_t(w) * h * 3);
    }
    MP_UI_SetDebugOutput(debug);
    ExposureServices::SetPreviewMode(preview);
    return out;
}

double MefSsim(const SFrame& fused, const std::vector<SFrame>& frames)
{
    SPlane f = Grey255(fused);
    std::vector<SPlane> src;
    for (const SFrame& s : frames) {
        if (s.w != fused.w || s.h != fused.h)
            return -1.0;
        src.push_back(Grey255(s));
    }
    // Divided by their sum, 0.6305, the exponents are about 0.071, 0.453 and 0.476 and add up to
    // 1, so equal scores at all levels come out unchanged.
    const double weight[3] = {0.0448, 0.2856, 0.3001};
    const double sum = weight[0] + weight[1] + weight[2];
    double score = 1.0;
    for (int level = 0; level < 3; ++level) {
        if (level) {
            f = Halve(f);
            for (SPlane& s : src)
                s = Halve(s);
        }
        // The third level needs 11 pixels a side, so pictures must be at least 41 x 41: 41 halves
        // to 21 and 11, but 40 to 20 and 10.
        if (f.w <= 2 * kHalf || f.h <= 2 * kHalf)
            return -1.0;
        // Scale can be negative where structures oppose, and a fractional power of that is NaN;
        // the floor keeps the score positive and so distinct from -1.
        score *= std::pow(std::max(Scale(src, f), 1e-12), weight[level] / sum);
    }
    return score;
}

}  // namespace FusionMeasure
