#pragma once
// Erosion and dilation, double image, artefact reduction and the
// Floyd-Steinberg dither: their band tasks, the short passes that erosion and
// the double image run, and the slider mappings that tests and benches read.

#include "engine/operators/frame/mp_frame.h"

// Passes of about 16 rows per thread: P = max(1, (int)(H / (T 16))), each cut
// into the band count. Progress (rows done / H) after the passes whose index
// is divisible by progressEvery; none when progressEvery <= 0.
int MP_ShortPassCount(int height, int threads);
void MP_RunShortPasses(TaskFunc func, MP_Params* params, int height, int progressEvery);
// The frame's passes of about 64 rows per thread over g_OperatorJob with the
// given progress report (null: none).
void MP_RunFramePasses(TaskFunc func, MP_Params* params, int height, MP_PassProgressFunc progress);

// The calling thread's kept scratch block with room for `samples` 16-bit
// values per pixel (null when it cannot be had): drivers carve their images
// and planes from it, since fresh blocks cost a page fault per 4 KB on every run.
unsigned short* MP_ScratchImages(int width, int height, int samples);

// One step of erosion or dilation, job.source (working image) into job.dest,
// at strength job.strength with the 3 x 3 weights in job.table.
void MP_MT_ErodeStepTask(TaskFuncParams t);
void MP_MT_DilateStepTask(TaskFuncParams t);
// Composes job.effect (the steps' result) over job.source into job.dest.
void MP_MT_MorphologyBlendTask(TaskFuncParams t);

// Double image: window radius r (job.kernelsize), kernel width sigma
// (job.strength) and kernel mix a (job.weight), job.source into job.dest.
void MP_MT_DopplerTask(TaskFuncParams t);
void MP_MT_DopplerBlendTask(TaskFuncParams t);

// Artefact reduction, stage 1: the multi-scale mean of job.source into the
// filtered image job.dest and the flatness map job.lummap16, with the scale
// count job.kernelsize and the profile exponent job.exponent.
void MP_MT_RemoveArtifactsFilterTask(TaskFuncParams t);

// Levels of the two error diffusions for slider value v (0..1):
// (1 - v^0.001) * 65521 + 14 and (1 - v^0.001) * 65503 + 32.
float MP_RemoveArtifactsLevels(float v);
float MP_DitherFSLevels(float v);
