#pragma once
// Shared pieces of the footprint-operator benches (bench_color_bilateral,
// bench_enhance_bilateral): the record as the pipeline fills it, one timed
// driver run, and the Python peer script with its JSON answer.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

namespace benchfootprint {

// Rows 0..count-1 from sliders (the mask and blend rows excepted), mask curve
// 1 in maskRow (< 0: none), plain layer at 100 % in blendRow; radius > 0 sets
// the slider for that many pixels of a kernel of radiusScale px (unit kernel
// multiplier 1), else the defaults stand. Loopstep, multiplier and footprint
// half-widths as before a driver call.
inline MP_Params Record(const char* name, const float* sliders, int count, int blendRow, int maskRow,
                        float radiusScale, int radius)
{
    MP_Params p;
    std::memset(&p, 0, sizeof p);
    MP_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    for (int k = 0; k < count; ++k)
        if (k != maskRow && k != blendRow)
            p.p[k][0] = sliders[k];
    if (maskRow >= 0)
        for (int i = 0; i < 6; ++i) {
            p.p[maskRow][2 * i] = 0.2f * float(i);
            p.p[maskRow][2 * i + 1] = 1.0f;
        }
    p.p[blendRow][0] = 0.0f;
    p.p[blendRow][1] = 100.0f;
    p.unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    if (radius > 0) {
        p.p[0][0] = (float(radius) + 0.5f) / radiusScale;
        p.unit_kernel_multiplier = 1.0f;
    }
    p.loopstep = MP_GetLoopstep();
    p.kernel_exponent = MP_GetKernelExponent();
    p.cpu_loopstep_mulitplier = MP_GetKernelLoopstepFactor(name) * MP_GetSampleRate() * 17.5f;
    const int r = std::max(1, MP_GetKernelRadius(name, &p));
    MP_calcKernelWidths(std::max(1, int(float(r) * p.unit_kernel_multiplier)), &p);
    return p;
}

// One driver run through the dispatcher on a copy of the record: ms, or -1 when it fails.
inline double RunMs(const char* name, const MP_Params& proto, const benchimages::Image& src,
                    benchimages::Image& dst, int w, int h)
{
    MP_Params p = proto;
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(name, w, h, const_cast<unsigned short*>(src.data()), dst.data(), 6, 6, &p,
                                       -1, 0.0f, 0.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return rc == 0 ? ms : -1.0;
}

inline bool WriteScript(const QString& path, const char* text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) >= 0;
}

// The script's last output line as JSON (empty when it fails).
inline QJsonObject RunPython(const QString& python, const QString& script, const QStringList& args, int threads)
{
    QString out;
    if (RunProgram(python, QStringList{script} + args, threads, &out) < 0.0)
        return {};
    return QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object();
}

}  // namespace benchfootprint
