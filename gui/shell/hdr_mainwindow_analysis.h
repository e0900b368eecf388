#pragma once
// The measuring, classifying and reporting steps of the exposure-series
// analysis and the threshold of the significance check, apart from the
// message boxes so that each can be checked on its own.

#include <QString>
#include <QStringList>
#include <QVector>

class CExposure;

namespace SeriesAnalysis {

// One analysed (non-synthetic) exposure.
struct SEntry
{
    int iIndex = 0;         // index in the series
    double dLuminance = 0;  // mean luminance 0..1
    double dSharpness = 0;  // calcRectSharpness, 0 or more
    int iLumClass = 0;      // -2 very dark .. 2 very bright
    int iSharpClass = 0;    // 0 normal, 1 slightly unsharp, 2 unsharp
    bool bActive = true;
};

struct SThresholds
{
    float fSharpness = 0.25f;
    float fShadow = 0.02f;
    float fLight = 0.9f;
};

struct SCounts
{
    int iLuminance = 0;  // one per luminance flag given
    int iSharpness = 0;  // one per sharpness flag given
    int iActive = 0;
    int iFlagged = 0;
};

// Most-detailed window of the 8 x 8 grid of overlapping windows (a quarter
// of each side); stays the whole image when no window has detail.
struct SRect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
SRect MostDetailedRect(const unsigned short* detail, int w, int h);

// Sampling step of the sharpness measure from the pixel count.
int SharpnessStep(long long pixels);

// Classifies the active entries (the others keep class 0) and counts.
// names: the file names by entry, for the log line; may be empty.
SCounts Classify(QVector<SEntry>& entries, const SThresholds& thresholds, const QStringList& names);

// The report (HTML); names by entry, inserted escaped.
QString Report(const QVector<SEntry>& entries, const QStringList& names, const SCounts& counts);

// Deactivation kinds of the report's action buttons.
enum EChoice { SharpnessFlags, LuminanceFlags, EitherFlag };
// Clears Active of the active entries flagged by kind; when none of the
// analysed exposures stays active, the deactivated one nearest the last
// master (else count / 2) is made active again.
void Deactivate(const QVector<SEntry>& entries, const QVector<CExposure*>& exposures, EChoice kind);

// Significance threshold for n active, non-synthetic images.
double SignificanceThreshold(int n);

} // namespace SeriesAnalysis
