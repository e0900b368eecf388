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
    const std::uint64_t floats =
        std::uint64_t(d.s1) + std::uint64_t(d.s2) + std::uint64_t(d.s3) + std::uint64_t(d.s4) + std::uint64_t(d.se);
    j.taskFloats = (floats + 15) / 16 * 16;
    j.vectors = nullptr;
    if (strips > 0) {
        j.vectors = static_cast<float*>(MP_Alloc(j.taskFloats * sizeof(float) * std::uint64_t(bands)));
        if (!j.vectors)
            return MP_OUTOFMEMORY;
    }
    if (zeroBytes)
        std::memset(j.dst, 0, zeroBytes);

    int rc = MP_SUCCESS;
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
