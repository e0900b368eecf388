// Aging ("Alterung"): fractal grain, fading colours, a sepia tone that
// weakens towards the highlights, less contrast and a second, finer grain,
// chained on a working copy of the record and a working image W in five
// equal progress shares, then blended over the source once with the
// operator's own method, opacity and shapes (rows 3 and 4).

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/styles/mp_styles.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int kAgingSteps = 5;

void ClearRow(MP_Params* p, int row)
{
    std::memset(p->p[row], 0, sizeof p->p[row]);
}

void SetCombo(MP_Params* p, int row)
{
    ClearRow(p, row);
    p->p[row][0] = 0.0f;
    p->p[row][1] = 100.0f;
}

void SetCurve(MP_Params* p, int row, const float y[6])
{
    static const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = x[i];
        p->p[row][2 * i + 1] = y[i];
    }
}

void SetStyleCurve(MP_Params* p, int row, const SStyleCurve& curve)
{
    float y[6];
    for (int i = 0; i < 6; ++i)
        y[i] = curve.y[i].c;
    SetCurve(p, row, y);
}

// Rows of step i (0..4) into the working record: A = "Alter", V =
// "Variation", the tone from the caller's colour row 2.
int AgingStepRows(int i, float A, float V, const MP_Params* caller, MP_Params* w)
{
    switch (i) {
    case 0:
    case 4:
        w->p[0][0] = (i == 0 ? 0.13f : 0.11f) * A;
        w->p[1][0] = i == 0 ? std::pow(V, 0.81f) : std::pow(1.0f - V, 0.75f);
        w->p[2][0] = 0.5f + 0.5f * A;
        SetStyleCurve(w, 3, g_StyleMidtoneCurve);
        SetCombo(w, 4);
        ClearRow(w, 5);
        return eSO_FRACTALGRAIN;
    case 1:
        w->p[0][0] = 0.5f - 0.25f * A;
        SetStyleCurve(w, 1, g_StyleFlatCurve);
        SetCombo(w, 2);
        ClearRow(w, 3);
        return eSO_COLORINTENSITY;
    case 2: {
        const float y[6] = {A, 0.9f * A, 0.6f * A, 0.4f * A, 0.1f * A, 0.0f};
        SetCurve(w, 0, y);
        for (int c = 0; c < 3; ++c)
            w->p[1][2 + c] = MP_SliderValue(caller, 2, 2 + c);
        SetCombo(w, 2);
        ClearRow(w, 3);
        return eSO_SEPIA;
    }
    default:
        w->p[0][0] = 0.5f;
        w->p[1][0] = 0.5f - 0.2f * A;
        w->p[2][0] = 0.5f;
        SetStyleCurve(w, 3, g_StyleFlatCurve);
        SetCombo(w, 4);
        ClearRow(w, 5);
        return eSO_BASICTOOLS;
    }
}

}  // namespace

int MP_calcPixelAging(int width, int height, unsigned short* source, unsigned short* dest, int srcBpp, int dstBpp,
                      MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float A = MP_SliderValue(params, 0);
    const float V = MP_SliderValue(params, 1);
    auto* W = static_cast<unsigned short*>(MP_Alloc(MP_StyleImageBytes(width, height, dstBpp)));
    if (!W)
        return MP_OUTOFMEMORY;
    std::unique_ptr<MP_Params> work(new MP_Params(*params));
    MP_StyleProgressScope progress;
    const float share = g_fKernelProgressScale / static_cast<float>(kAgingSteps);
    const float offset = g_fKernelProgressOffset;

    // Each step must succeed: a failed one leaves W unfinished (the first
    // even unwritten), and the destination keeps what it held.
    int rc = MP_SUCCESS;
    for (int i = 0; i < kAgingSteps && rc == MP_SUCCESS; ++i) {
        const int op = AgingStepRows(i, A, V, params, work.get());
        g_fKernelProgressOffset = offset + share * static_cast<float>(i);
        g_fKernelProgressScale = share;
        rc = MP_StyleCallStep(op, width, height, i == 0 ? source : W, W, srcBpp, dstBpp, work.get());
        if (rc == MP_SUCCESS)
            rc = MP_FrameAbortCode();
    }
    if (rc == MP_SUCCESS) {
        MP_calcGeometryPrepare(width, height, 4, params);
        rc = MP_StyleFinish(width, height, source, W, dest, dstBpp, 3, 4, params);
    }
    MP_Free(W);
    return rc;
}
