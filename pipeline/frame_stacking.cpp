/*
 * Works on plain numbers and lists, and keeps no state between calls. Raw sharpness values are
 * normalised in place by the frames' brightness, turned into statistics and four limits, and one
 * chosen limit then gives the list of frames to drop. The limits only make sense on the normalised
 * values, so that order matters. Brightness matching stands apart: it searches for an exposure on
 * a shrunken copy and changes the real frame only once, at the end.
 */
#include "pipeline/frame_stacking.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace FrameStacking {

QStringList CleanFrameList(QStringList frames)
{
    // Walks from the end down so that removeAt shifts only entries already visited. Entries beyond
    // c_iMaxFrames are neither rewritten nor dropped, and an empty list gives last = -1 and no
    // pass.
    const int last = std::min<int>(int(frames.size()), c_iMaxFrames) - 1;
    for (int i = last; i >= 0; --i) {
        QString& path = frames[i];
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool other = path.endsWith(QLatin1String(".txt")) || path.endsWith(QLatin1String(".log")) ||
                           path.endsWith(QLatin1String(".dat"));
        // The size is read afresh each time, so a list of nothing but such files keeps its first
        // entry: { "a.txt", "b.log" } becomes { "a.txt" }. path refers into the list and must not
        // be used after the removal.
        if (other && frames.size() >= 2)
            frames.removeAt(i);
    }
    return frames;
}

QString MasterBaseName(const QString& referencePath, int stackedCount)
{
    // only a dot of the file name starts an extension
    const int slash = std::max(referencePath.lastIndexOf(QLatin1Char('/')), referencePath.lastIndexOf(QLatin1Char('\\')));
    const int dot = referencePath.lastIndexOf(QLatin1Char('.'));
    // With no dot or no slash lastIndexOf gives -1, so the comparison still holds. "/d.x/m31"
    // keeps its whole name because the dot stands before the slash; "/d.x/m31.fit" with 12 frames
    // ends as "m31_plus_11".
    QString name = dot > slash ? referencePath.left(dot) : referencePath;
    name += QStringLiteral("_plus_%1").arg(stackedCount - 1);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

float PreviewCorrectionExposure(float previewBrightness, float averageLuminance)
{
    const float d = previewBrightness - averageLuminance;
    const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    // The power is taken of |d| because a negative base with a fractional exponent gives NaN; the
    // sign is put back outside. The small exponent makes slight differences count: d = 0.001 gives
    // about 0.65, d = 0.1 about 0.83 and d = -0.1 about 0.17.
    const float e = 0.5f + 0.5f * sign * std::pow(std::fabs(d), 0.175f);
    return std::clamp(e, 0.01f, 1.0f);
}

SMemoryPlan PlanMemory(int width, int height, int frames, int threads, double availableMB)
{
    SMemoryPlan plan;
    plan.iThreads = std::max(1, threads);
    // Six bytes a pixel are three 16-bit channels. The product is formed in double, so large sizes
    // cannot overflow int: 6000 x 4000 gives 144 MB.
    plan.dImageMB = double(width) * double(height) * 6.0 / 1000000.0;
    plan.dNeededRamMB = double(std::min(plan.iThreads, frames)) * plan.dImageMB * 2.0;
    plan.dNeededDiskMB = double(frames) * plan.dImageMB;
    // A header of no pixels needs nothing: every thread fits.
    const double pair = plan.dImageMB * 2.0;
    // The cap of 1e9 keeps the conversion to int defined when memory is huge and images are tiny.
    // With 1000 MB and pairs of 288 MB, 3 fit.
    plan.iFits = pair > 0.0 ? int(std::min(availableMB / pair, 1e9)) : plan.iThreads;
    if (plan.iFits < plan.iThreads) {
        // One thread is always left, even when not a single pair fits; bReduced is set in that
        // case too.
        plan.iThreads = std::max(1, std::min(plan.iThreads, plan.iFits));
        plan.bReduced = true;
    }
    return plan;
}

void NormaliseSharpness(std::vector<float>& sharpness, const std::vector<float>& brightness)
{
    // The floor keeps a list of zeros from being divided by zero.
    float m = 1e-11f;
    for (size_t i = 0; i < sharpness.size(); ++i) {
        const float lum = i < brightness.size() ? brightness[i] : 0.0f;
        // Dividing by brightness keeps a brighter frame from ranking as sharper for its light
        // alone: 0.02 at 0.2 and 0.03 at 0.5 become about 0.1 and 0.06, then 1 and 0.6.
        sharpness[i] = sharpness[i] / (lum + 0.00001f);
        m = std::max(m, sharpness[i]);
    }
    for (float& x : sharpness)
        x = x / m;
}

float LevelLimit(const std::vector<float>& values, float start, float q, int* iterations)
{
    const float n = float(std::max<size_t>(1, values.size()));
    float v = start;
    int k = 0;
    // Steps are factors, so a start of 0 never moves, and 2000 of them reach only from about 0.135
    // to 7.4 times the start. With few values the fraction jumps by 1 / n: three values give 0.333
    // or 0.667, never 0.5, and the search for 0.5 runs to the cap.
    while (k < 2000) {
        ++k;
        int below = 0;
        for (float x : values)
            below += x < v ? 1 : 0;
        const float f = float(below) / n;
        if (f > q)
            v *= 0.999f;
        else if (f < q)
            v *= 1.001f;
        if (std::fabs(f - q) <= 0.001f)
            break;
    }
    if (iterations)
        *iterations = k;
    return v;
}

SSharpnessStats CalcSharpnessStats(const std::vector<float>& values)
{
    SSharpnessStats s;
    const float n = float(std::max<size_t>(1, values.size()));
    // An empty list leaves these start values standing: minimum 1e9, maximum 0, and a mean of 0
    // since n is at least 1.
    float minimum = 1e9f, maximum = 0.0f, sum = 0.0f;
    for (float x : values) {
        minimum = std::min(minimum, x);
        maximum = std::max(maximum, x);
        sum += x;
    }
    s.fMinimum = minimum;
    s.fMaximum = maximum;
    s.fMean = sum / n;
    float squares = 0.0f;
    for (float x : values)
        squares += (x - s.fMean) * (x - s.fMean);
    s.fDeviation = std::sqrt(squares / n);
    s.fSigmaLimit = s.fMean - 2.0f * s.fDeviation;
    // The names tell the share kept, while q is the share below: limit 90 has about 10 % of the
    // values under it.
    s.fLimit90 = LevelLimit(values, s.fMean, 0.10000002f, &s.iIterations90);
    s.fLimit50 = LevelLimit(values, s.fMean, 0.5f, &s.iIterations50);
    s.fLimit10 = LevelLimit(values, s.fMean, 0.9f, &s.iIterations10);
    // This order is also that of aCounts and of the report's columns; all three must change
    // together.
    const float limits[4] = { s.fSigmaLimit, s.fLimit90, s.fLimit50, s.fLimit10 };
    for (int k = 0; k < 4; ++k)
        s.aCounts[k] = int(std::count_if(values.begin(), values.end(), [&](float x) { return x >= limits[k]; }));
    return s;
}

float ChosenLimit(const SSharpnessStats& stats, int choice)
{
    switch (choice) {
    case 1:
        return stats.fLimit90;
    case 2:
        return stats.fLimit50;
    case 3:
        return stats.fLimit10;
    case 4:
        return stats.fSigmaLimit;
    default:
        // Far below any normalised sharpness, so FramesBelowLimit drops nothing.
        return -1e30f;
    }
}

QStringList SharpnessReport(const SSharpnessStats& s, const std::vector<float>& values, const QStringList& paths)
{
    const QString rule(141, QLatin1Char('-'));
    QStringList lines;
    lines << rule;
    lines << QString::asprintf("Sharpness Minimum  : %9.7f", double(s.fMinimum));
    lines << QString::asprintf("Sharpness Average  : %9.7f", double(s.fMean));
    lines << QString::asprintf("Sharpness Maximum  : %9.7f", double(s.fMaximum));
    lines << QString::asprintf("Standard Derivation: %9.7f", double(s.fDeviation));
    lines << QString();
    lines << QString::asprintf("Sigma-percentil: %9.7f", double(s.fSigmaLimit));
    lines << QString::asprintf("90-percentil   : %9.7f", double(s.fLimit90));
    lines << QString::asprintf("50-percentil   : %9.7f", double(s.fLimit50));
    lines << QString::asprintf("10-percentil   : %9.7f", double(s.fLimit10));
    lines << rule << QStringLiteral("     | Sharpness | Sigma |  90%  |  50%  |  10%  | Filename") << rule;
    const float limits[4] = { s.fSigmaLimit, s.fLimit90, s.fLimit50, s.fLimit10 };
    for (size_t i = 0; i < values.size(); ++i) {
        QString line = QString::asprintf("% 4d | %9.7f", int(i) + 1, double(values[i]));
        for (float limit : limits)
            line += values[i] >= limit ? QStringLiteral(" |   +  ") : QStringLiteral(" |      ");
        // value() gives an empty string for an index past the end, so a short path list leaves
        // names blank.
        line += QStringLiteral(" | ") + paths.value(int(i));
        lines << line;
    }
    lines << rule;
    return lines;
}

std::vector<int> FramesBelowLimit(const std::vector<float>& values, float limit)
{
    std::vector<int> removed;
    int remaining = int(values.size());
    // Highest index first lets a caller remove entries one by one without shifting the rest. If
    // every value is below the limit, frame 0 stays because it is reached last, not because it is
    // the sharpest: { 0.2, 0.1, 0.3 } with limit 0.5 gives { 2, 1 }.
    for (int i = int(values.size()) - 1; i >= 0; --i)
        if (values[size_t(i)] < limit && remaining >= 2) {
            removed.push_back(i);
            --remaining;
        }
    return removed;
}

int ReExpose(int width, int height, unsigned short* source, unsigned short* destination, float p0, float p1)
{
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->p[0][0] = p0;
    params->p[1][0] = p1;
    return MP_calcPixelReExposePicture(width, height, source, destination, 6, 6, params.get());
}

size_t MatchBufferValues(int width, int height)
{
    // Must follow the same formula as sw and sh in MatchBrightness, which fills the buffer. The
    // count is in 16-bit values, not bytes: 6000 x 4000 needs 1500 * 1000 * 3 = 4500000.
    return size_t(std::max(32, width / 4)) * size_t(std::max(32, height / 4)) * 3;
}

bool MatchBrightness(unsigned short* frame, int width, int height, float referenceBrightness,
                     unsigned short* matchBuffer, SBrightnessMatch* result, QString* log)
{
    SBrightnessMatch match;
    if (!frame || !matchBuffer || width <= 0 || height <= 0)
        return false;
    const int sw = std::max(32, width / 4), sh = std::max(32, height / 4);
    auto* small = static_cast<unsigned short*>(std::malloc(size_t(sw) * size_t(sh) * 6));
    if (!small)
        return false;
    MP_MT_ResampleRegion(float(sw), float(sh), float(sw), float(width), float(height), 0.0f, 0.0f,
                         float(width), float(height), frame, small);
    float e = 0.5f, s = 0.25f;
    for (int k = 0; k < 10; ++k) {
        // Each trial starts again from the untouched small copy, so exposures do not add up.
        ReExpose(sw, sh, small, matchBuffer, 0.5f, e);
        match.fMean = MP_MT_CalcMeanLuminance(float(sw), float(sh), matchBuffer);
        match.iIterations = k + 1;
        if (log)
            *log += QString::asprintf(" %f ", double(match.fMean));
        if (std::fabs(match.fMean - referenceBrightness) < 0.001f)
            break;
        // Relies on the mean rising with e. A first mean that is too dark moves e from 0.5 to
        // 0.75, and one too bright after that to 0.625. The halving steps sum to less than 0.5, so
        // e stays between 0 and 1.
        if (match.fMean > referenceBrightness)
            e -= s;
        else
            e += s;
        s /= 2.0f;
    }
    match.fExposure = e;
    // The full frame is first written here, after every path that returns false.
    ReExpose(width, height, frame, frame, 0.5f, e);
    if (log)
        *log += QString::asprintf("-> %f (changed)", double(match.fMean));
    std::free(small);
    if (result)
        *result = match;
    return true;
}

} // namespace FrameStacking
