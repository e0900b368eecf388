/*
 * Takes a geometry operator from entry check to finished picture. The caller brings a job with its
 * working values; the driver adds the common record, fills the table the run asks for and then
 * sends one band task over the rows. The bands read the source and write a scratch picture, so
 * every pixel can be fetched from anywhere in the source even when source and destination are one
 * buffer.
 */
#include "engine/operators/geometry/mp_geometry.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cstdint>
#include <cstring>

int MP_GeometryDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                      const SGeometryRun& run, SGeometryJob& job, TaskFunc fast, TaskFunc full)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Always a whole RGB48 picture, whatever byte count the caller names.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    unsigned short* scratch = MP_GetBuffer(bytes);
    if (!scratch)
        return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(width, height, run.geometryRow, params);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = scratch;
    job.effect = nullptr;
    job.geometryrow = run.geometryRow;
    const float method = params->p[run.comboRow][0];
    // The limit of 1000 comes before the cast because a float beyond the int range has no defined
    // conversion. A negative or NaN method fails the first test and gives 0.
    job.layertype = method > 0.0f ? static_cast<int>(method < 1000.0f ? method : 1000.0f) : 0;
    const float opacity = params->p[run.comboRow][1];
    job.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;

    if (run.table == eGT_SIN_TABLE)
        MP_StructureRunTablePass(MP_FillSinTableBand, params, &job, MP_StructureTableTasks());
    else if (run.table == eGT_SINE_LUT)
        MP_StructureRunTablePass(MP_FillSineLUTBand, params, &job, MP_GetThreadCount());
    else if (run.table == eGT_OWN && run.tableTask)
        MP_StructureRunTablePass(run.tableTask, params, static_cast<SOperatorJob*>(&job), MP_GetThreadCount());

    // The choice has to follow the layer fields and the shape row above, as the test is handed the
    // job.
    const TaskFunc band = MP_OperatorNeedsComposition(job, params) ? full : fast;
    // The band tasks see the common record first.
    MP_StructureRunPasses(band, params, static_cast<SOperatorJob*>(&job), height,
                          run.progressEvery > 0 ? run.progressEvery : eSC_EIGHTH);
    // Tested before the copy, so a partly filled scratch picture never reaches the destination.
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS)
        return aborted;
    if (run.bandCopy)
        MP_MT_CopyRGB48(scratch, dest, width, height);
    else
        std::memcpy(dest, scratch, static_cast<std::size_t>(bytes));
    return MP_FrameAbortCode();
}
