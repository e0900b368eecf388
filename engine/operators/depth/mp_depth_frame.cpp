/*
 * Sets up and runs depth-map operators for their entry points. A caller puts its slider values in
 * job.k and passes a band function; a driver then checks the arguments and the map, takes the
 * operator lock, rebuilds the job, binds the map and runs the bands over the picture's rows. One
 * driver renders into a scratch picture and copies it at the end, the other writes to dest
 * directly. The order matters, because rebuilding the job clears whatever was set in it before.
 */
#include "engine/operators/depth/mp_depth.h"

#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_shapes.h"

#include <climits>
#include <cstdint>

int MP_DepthMapCheck(const MP_Params* params)
{
    if (!params || !params->depthmap)
        return MP_OUTOFMEMORY;
    // The product is formed in 64 bits, so a map of 50000 x 50000 gives 2.5e9 and is refused
    // instead of wrapping in int.
    const std::int64_t w = params->depthmapwidth, h = params->depthmapheight;
    if (w <= 0 || h <= 0 || w * h > static_cast<std::int64_t>(INT_MAX))
        return MP_OUTOFMEMORY;
    return MP_SUCCESS;
}

void MP_DepthBindMap(SDepthJob& job, const MP_Params* params, int width, int height, bool ratioFirst)
{
    job.depth = params->depthmap;
    job.dw = params->depthmapwidth;
    job.dh = params->depthmapheight;
    // Map pixels per picture pixel: a picture 4000 wide over a map 1000 wide gives rx = 0.25.
    // Width and height must not be 0.
    job.rx = (1.0f / static_cast<float>(width)) * static_cast<float>(job.dw);
    job.ry = (1.0f / static_cast<float>(height)) * static_cast<float>(job.dh);
    job.ratioFirst = ratioFirst;
}

void MP_DepthBeginJob(SDepthJob& job, int width, int height, const unsigned short* source, unsigned short* dest,
                      MP_Params* params, int comboRow, int geometryRow)
{
    // Clears the whole job, k included, so anything a caller wants to keep must be saved first or
    // set afterwards.
    job = SDepthJob{};
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.geometryrow = geometryRow;
    if (geometryRow >= 0)
        MP_calcGeometryPrepare(width, height, geometryRow, params);
    else
        params->geometry_needed = 0;
    if (comboRow >= 0) {
        const float method = params->p[comboRow][0];
        // Limited before the cast to int; a negative or NaN value fails the comparison and reads
        // as 0.
        job.layertype = method > 0.0f ? static_cast<int>(method < 1000.0f ? method : 1000.0f) : 0;
        const float opacity = params->p[comboRow][1];
        // Percent to a factor, 55 becoming 0.55, held within 0..1.
        job.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
    } else {
        job.layertype = 0;
        job.layeropa = 1.0f;
    }
}

int MP_DepthScratchDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                          SDepthJob& job, int comboRow, int geometryRow, bool ratioFirst, TaskFunc band,
                          bool progress)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    if (MP_DepthMapCheck(params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    MP_OperatorLock lock;
    // Always a whole RGB48 picture, whatever byte count the caller names.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    unsigned short* scratch = MP_GetBuffer(bytes);
    if (!scratch)
        return MP_OUTOFMEMORY;
    // Only the sixteen k values are carried over the reset below; other fields the caller has set
    // are lost.
    const SDepthJob values = job;
    MP_DepthBeginJob(job, width, height, source, scratch, params, comboRow, geometryRow);
    for (int i = 0; i < 16; ++i)
        job.k[i] = values.k[i];
    MP_DepthBindMap(job, params, width, height, ratioFirst);
    MP_StructureRunPasses(band, params, static_cast<SOperatorJob*>(&job), height, progress ? eSC_EVERY : eSC_NONE);
    const int aborted = MP_FrameAbortCode();
    // An abort up to here leaves dest as it was, since the bands have written to the scratch
    // picture only.
    if (aborted != MP_SUCCESS)
        return aborted;
    MP_FrameCopyScratch(scratch, dest, width, height);
    return MP_FrameAbortCode();
}

// Bands write straight into dest, so an aborted run can leave it partly drawn. This suits bands
// that use no source pixel but the one they are drawing.
int MP_DepthDirectDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                         SDepthJob& job, int comboRow, int geometryRow, bool ratioFirst, TaskFunc band)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    if (MP_DepthMapCheck(params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    MP_OperatorLock lock;
    const SDepthJob values = job;
    MP_DepthBeginJob(job, width, height, source, dest, params, comboRow, geometryRow);
    for (int i = 0; i < 16; ++i)
        job.k[i] = values.k[i];
    MP_DepthBindMap(job, params, width, height, ratioFirst);
    MP_StructureRunPasses(band, params, static_cast<SOperatorJob*>(&job), height, eSC_EVERY);
    return MP_FrameAbortCode();
}
