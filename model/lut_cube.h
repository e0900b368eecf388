#pragma once
// ".cube" 3D LUT text files: the writer's fixed layout and a strict reader.
// Tables hold n^3 entries of R, G, B floats, entry (r, g, b) at
// 3 * (r + n*g + n*n*b), red fastest, as the data lines of the file.
//
// The reader refuses anything it cannot take whole: a size outside 2..64, a
// data-line count other than n^3, a data line that is not one to three
// numbers, a binary or oversized file, or a path that is no regular file.
// Numbers use '.' whatever the locale; text is UTF-8.
//
// DOMAIN_MIN/DOMAIN_MAX (three values each) and LUT_3D_INPUT_RANGE (one pair
// for all channels) give the input range the table spans. The program's input
// is the image value in 0..1; the reader maps each grid point k/(n-1) from the
// domain to the file's table ((x - min)/(max - min), clamped to 0..1) and
// interpolates there, so every table it returns spans 0..1. A file with the
// default domain keeps its table as written.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace LutCube {

constexpr int kMinSize = 2;
constexpr int kMaxSize = 64;
constexpr int kMaxEntries = kMaxSize * kMaxSize * kMaxSize;
// The largest file the writer makes (every value negative), ten times over.
constexpr qint64 kMaxFileBytes = 10 * (qint64(kMaxEntries) * 30 + 4096);

// The file's text: "#Created by " + creator, the title in double quotes,
// the size, the 0..1 domain and one "%8.6f %8.6f %8.6f" line per entry
// (large tables in row bands on the engine's task pool, the same bytes).
QByteArray Format(int n, const QString& title, const QString& creator, const float* table);
// Replaces path with bytes in one step; a failed write keeps the old file
// and returns false with the reason in error.
bool Write(const QString& path, const QByteArray& bytes, QString* error);

enum class EReadError
{
    None,
    Unreadable,   // missing, no regular file, or open failed
    TooLarge,
    Binary,
    BadSize,      // size line missing or outside 2..64
    BadLine,      // a data line that is not one to three finite numbers
    BadCount,     // data lines other than n^3
    SizeConflict, // two size lines with different sizes
    BadDomain,    // a domain line that is not its count of finite numbers, two
                  // different domains, or a maximum not above its minimum
    OneD,         // a 1-D section (LUT_1D_SIZE or LUT_1D_INPUT_RANGE)
};

struct SReadResult
{
    EReadError error = EReadError::None;
    // The first LUT_3D_SIZE value (0 when none or not a number).
    qint64 sizeFound = 0;
    // Data lines counted (all of them, also past the table).
    qint64 dataLines = 0;
    // 1-based line number of a refused data line, of the second size line, of
    // the domain line at fault or of the first 1-D line.
    qint64 badLine = 0;
    // The input range of each channel as the file gives it.
    float domainMin[3] = {0.0f, 0.0f, 0.0f};
    float domainMax[3] = {1.0f, 1.0f, 1.0f};
    bool hasTitle = false;
    QString title;
    // n^3 * 3 floats on success, spanning inputs 0..1.
    std::vector<float> table;
};

// Rewrites a table of size n made for the domain min..max into the table
// for inputs 0..1, as the reader does; a 0..1 domain (or one the reader
// refuses) leaves it untouched.
void MapDomainToUnit(int n, const float domainMin[3], const float domainMax[3], float* table);

// Parses file content; Read does the file checks first.
SReadResult Parse(const QByteArray& content);
SReadResult Read(const QString& path);

} // namespace LutCube
