#pragma once
// ".cube" 3D LUT text files: the writer's fixed layout and a strict reader.
// Tables hold n^3 entries of R, G, B floats, entry (r, g, b) at
// 3 * (r + n*g + n*n*b), red fastest, as the data lines of the file.
//
// The reader refuses anything it cannot take whole: a size outside 2..64, a
// data-line count other than n^3, a data line that is not one to three
// numbers, a binary or oversized file, or a path that is no regular file.
// Numbers use '.' whatever the locale; text is UTF-8.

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
};

struct SReadResult
{
    EReadError error = EReadError::None;
    // The last LUT_3D_SIZE value (0 when none or not a number).
    qint64 sizeFound = 0;
    // Data lines counted (all of them, also past the table).
    qint64 dataLines = 0;
    // 1-based line number of a refused data line.
    qint64 badLine = 0;
    bool hasTitle = false;
    QString title;
    // n^3 * 3 floats on success.
    std::vector<float> table;
};

// Parses file content; Read does the file checks first.
SReadResult Parse(const QByteArray& content);
SReadResult Read(const QString& path);

} // namespace LutCube
