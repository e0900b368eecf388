#pragma once
// The arithmetic of frame stacking that needs no window: cleaning the frame
// list, the master's default name, memory planning, the sharpness statistics
// and limits, the preview correction and the brightness matching of light
// frames. All text is formatted in the C locale.

#include <QString>
#include <QStringList>

#include <vector>

namespace FrameStacking {

// Every loop over the frames stops here.
constexpr int c_iMaxFrames = 30000;

// Backslashes made "/"; entries ending in ".txt", ".log" or ".dat" dropped
// from the last of the first c_iMaxFrames upwards while at least two remain.
QStringList CleanFrameList(QStringList frames);

// The reference path without the extension of its file name, "_plus_<count - 1>", only the
// part after the last "/"; empty when nothing is left.
QString MasterBaseName(const QString& referencePath, int stackedCount);

// Exposure of the preview correction: clamp(0.5 + 0.5 sign(d) |d|^0.175,
// 0.01, 1) with d = preview - average.
float PreviewCorrectionExposure(float previewBrightness, float averageLuminance);

// Memory planning of a run on frames of width x height.
struct SMemoryPlan
{
    double dImageMB = 0.0;     // width * height * 6 / 1e6
    double dNeededRamMB = 0.0; // min(threads, frames) * MB * 2
    double dNeededDiskMB = 0.0;
    int iFits = 0;             // frame pairs the available memory holds
    int iThreads = 1;          // threads after the reduction
    bool bReduced = false;
};
SMemoryPlan PlanMemory(int width, int height, int frames, int threads, double availableMB);

// Sharpness statistics over normalised values (the sharpest frame 1).
struct SSharpnessStats
{
    float fMinimum = 0.0f, fMean = 0.0f, fMaximum = 0.0f, fDeviation = 0.0f;
    float fSigmaLimit = 0.0f, fLimit90 = 0.0f, fLimit50 = 0.0f, fLimit10 = 0.0f;
    int iIterations90 = 0, iIterations50 = 0, iIterations10 = 0;
    // frames at or above sigma, 90 %, 50 %, 10 % limits
    int aCounts[4] = { 0, 0, 0, 0 };
};

// Each value divided by (its brightness + 0.00001), then all by the largest
// (at least 1e-11).
void NormaliseSharpness(std::vector<float>& sharpness, const std::vector<float>& brightness);
// The level v at which about the fraction q of the values lies below v,
// found from start by steps of 0.1 % (at most 2000).
float LevelLimit(const std::vector<float>& values, float start, float q, int* iterations);
SSharpnessStats CalcSharpnessStats(const std::vector<float>& values);
// The limit of a choice: 1 90 %, 2 50 %, 3 10 %, 4 sigma; others none (-1e30).
float ChosenLimit(const SSharpnessStats& stats, int choice);
// The report lines of the console and the log file.
QStringList SharpnessReport(const SSharpnessStats& stats, const std::vector<float>& values,
                            const QStringList& paths);
// Indices to remove, highest first: values below limit while at least one
// frame remains.
std::vector<int> FramesBelowLimit(const std::vector<float>& values, float limit);

// Re-exposes width x height RGB48 (source into destination, may be the
// same) with the operator's p0 and p1, directly on the CPU.
int ReExpose(int width, int height, unsigned short* source, unsigned short* destination, float p0, float p1);

// Brightness matching of a later light frame towards the reference mean:
// the frame shrunk to max(32, w / 4) x max(32, h / 4) is re-exposed into
// matchBuffer (that size) by bisection of the exposure, then the frame in
// place with the exposure found. The log receives the means tried and the
// result. False (frame unchanged) without working memory.
struct SBrightnessMatch
{
    float fExposure = 0.5f;
    float fMean = 0.0f;
    int iIterations = 0;
};
bool MatchBrightness(unsigned short* frame, int width, int height, float referenceBrightness,
                     unsigned short* matchBuffer, SBrightnessMatch* result, QString* log);
// Size of matchBuffer in values for a frame of width x height.
size_t MatchBufferValues(int width, int height);

} // namespace FrameStacking
