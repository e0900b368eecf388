#pragma once
// Names and tables of the synthetic exposure series and the series export.

#include <QString>

namespace SeriesFiles {

// A range button of the synthetic series: its EV span and the gamma
// exponents of the darkest and the brightest image.
struct SRange
{
    const char* pszLabel;
    float fEV;
    float fFirst;
    float fLast;
};

inline constexpr SRange c_Ranges[] = {
    {"(-1 .. 0 EV .. +1)", 1.0f, 2.0f, 0.5f},
    {"(-2 .. 0 EV .. +2)", 2.0f, 3.0f, 0.35f},
    {"(-4 .. 0 EV .. +4)", 4.0f, 4.0f, 0.25f},
    {"(-6 .. 0 EV .. +6)", 6.0f, 6.0f, 0.12f},
};
inline constexpr const char* c_CountNames[] = {
    QT_TRANSLATE_NOOP("CExposureSeries", "Drei"), QT_TRANSLATE_NOOP("CExposureSeries", "Fünf"),
    QT_TRANSLATE_NOOP("CExposureSeries", "Sieben"), QT_TRANSLATE_NOOP("CExposureSeries", "Neun"),
    QT_TRANSLATE_NOOP("CExposureSeries", "Elf")};
inline constexpr int c_Counts[] = {3, 5, 7, 9, 11};

// "%1_%2.%3": the path up to the last "." of its file name, "_", the number
// with at least two digits, then the extension; a file name without "."
// only gets "_" and the number.
QString NumberedName(const QString& path, int number);
// Exponent of image index (0-based) of count over range (0..3): from the
// first to the last exponent along sqrt(index / (count - 1)).
float GammaExponent(int range, int index, int count);
// Exposure parameter: 0.5 - E/20 for the first image up to 0.5 + E/20.
float ExposureParameter(int range, int index, int count);

} // namespace SeriesFiles
