/*
 * Runs the network over an image in horizontal strips, each cut into bands that are handed out as
 * tasks. MP_NN_RunStrips prepares the shared job and one vector buffer, MP_NN_BandBlock carves a
 * task's slice out of it, and MP_NN_RunBlock fills a slice with the inputs of a group of pixels
 * and runs them forward together.
 */
#include "engine/nn/mp_nn_run.h"

#include "engine/nn/mp_nn_features.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cstring>

SNNRunJob g_NNRunJob;

int MP_NN_RunStrips(TaskFunc func, std::uint64_t zeroBytes, int bandsPerStrip, int strips, int progressStep,
                    float progressOffset, float progressSpan)
{
    SNNRunJob& j = g_NNRunJob;
    const SNetworkDescription& d = g_NNNetwork.d;
    if (!MP_NN_CreateFeatureImages(j.src, j.width, j.height))
        return MP_OUTOFMEMORY;
    MP_NN_CalcReferenceMeans(j.src, j.width, j.height, d.averages);

    // Every band's vectors before anything is written: a failure leaves dst as it was.
    const int bands = bandsPerStrip < 1 ? 1 : bandsPerStrip;
    j.taskFloats = MP_NN_BandFloats(d);
    j.vectors = nullptr;
    if (strips > 0) {
        j.vectors = static_cast<float*>(MP_Alloc(j.taskFloats * sizeof(float) * std::uint64_t(bands)));
        if (!j.vectors)
            return MP_OUTOFMEMORY;
    }
    if (zeroBytes)
        std::memset(j.dst, 0, zeroBytes);

    int rc = MP_SUCCESS;
    // Carries over from strip to strip, so each band begins where the last non-empty one ended and
    // no row is done twice.
    int start = 0;
    for (int strip = 0; strip < strips; ++strip) {
        int task = 0;
        for (int b = 1; b <= bands; ++b) {
            const int end = MP_NN_StripBandEnd(b, bands, strip, strips, j.height);
            if (end <= start)
                continue;
            TaskFuncParams t{};
            t.y0 = start;
            t.y1 = end;
            t.task_index = task++;
            t.task_count = bands;
            t.job = &j;
            MP_MT_RunTask(func, &t);
            start = end;
        }
        // The next strip reuses the same slices by task_index, so this strip's tasks must be
        // finished first.
        MP_MT_WaitForTasks();
        if (MP_GetCalcAbort() != 0)
            rc = MP_CALCABORTED;
        MP_ReportProgress(progressStep, progressOffset + float(strip + 1) * progressSpan / float(strips));
    }
    MP_Free(j.vectors);
    j.vectors = nullptr;
    if (MP_GetLivePreviewMode() == 0)
        MP_NN_ClearBuffer();
    return rc;
}

std::uint64_t MP_NN_BandFloats(const SNetworkDescription& d)
{
    const std::uint64_t layers =
        std::uint64_t(d.s1) + std::uint64_t(d.s2) + std::uint64_t(d.s3) + std::uint64_t(d.s4) + std::uint64_t(d.se);
    const std::uint64_t floats = std::uint64_t(d.s1) + layers * MP_NN_BLOCK + std::uint64_t(d.se);
    // Rounds up to a multiple of 16 floats (100 becomes 112), so slices start a multiple of 64
    // bytes apart.
    return (floats + 15) / 16 * 16;
}

SNNBlock MP_NN_BandBlock(const SNNRunJob& j, int taskIndex)
{
    const SNetworkDescription& d = g_NNNetwork.d;
    float* p = j.vectors + j.taskFloats * std::uint64_t(taskIndex);
    SNNBlock b;
    // The order here (input vector, five layers, output vector) must add up to what
    // MP_NN_BandFloats counts, or neighbouring slices would overlap.
    b.in = p;
    p += d.s1;
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    for (int k = 0; k < 5; ++k) {
        b.v[k] = p;
        p += size_t(sizes[k]) * MP_NN_BLOCK;
    }
    b.out = p;
    return b;
}

void MP_NN_RunBlock(const SNNRunJob& j, const SNNBlock& b, int x0, int n, int y)
{
    const SNetworkDescription& d = g_NNNetwork.d;
    // n must be at least 1. Input i of lane p lands at i * MP_NN_BLOCK + p, so the lanes of one
    // input lie side by side. With x0 = 10 and n = 3, lanes 0 to 2 take x 10 to 12 and later ones
    // 12.
    for (int p = 0; p < MP_NN_BLOCK; ++p) {
        // Lanes past the row repeat its last pixel.
        const int x = x0 + (p < n ? p : n - 1);
        MP_NN_BuildInputs(x, y, j.width, j.height, b.in, j.src);
        float* col = b.v[0] + p;
        for (int i = 0; i < d.s1; ++i)
            col[size_t(i) * MP_NN_BLOCK] = b.in[i];
    }
    MP_NN_ForwardBlock(d, j.w, b.v);
}
