#include "model/lut_cube.h"

#include "foundation/file_guard.h"
#include "foundation/safe_save.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace LutCube {

namespace {

// "%.6f" of a value below 2^20 in magnitude into buffer: the exact binary
// value times 10^6, rounded half to even as printf does; 0 (nothing written)
// for any other value.
int Fixed6(float value, char* buffer)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int biased = int((bits >> 23) & 0xFFu);
    if (biased >= 127 + 20)
        return 0;  // 2^20 and above, infinities, NaN
    // value = m * 2^-shift exactly, shift > 23.
    const uint64_t m = biased == 0 ? (bits & 0x7FFFFFu) : ((bits & 0x7FFFFFu) | 0x800000u);
    const int shift = biased == 0 ? 149 : 150 - biased;
    const uint64_t n = m * 1000000u;  // below 2^44
    uint64_t scaled = 0;
    if (shift < 63) {
        scaled = n >> shift;
        const uint64_t rest = n & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        if (rest > half || (rest == half && (scaled & 1u)))
            ++scaled;
    }
    char* p = buffer;
    if (bits >> 31)
        *p++ = '-';
    const uint32_t whole = uint32_t(scaled / 1000000u);
    const uint32_t fraction = uint32_t(scaled % 1000000u);
    if (whole < 10)
        *p++ = char('0' + whole);
    else
        p = std::to_chars(p, p + 8, whole).ptr;
    *p++ = '.';
    // The six digits as three pairs.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    const uint32_t high = fraction / 10000u, low = fraction % 10000u;
    std::memcpy(p, kPairs + 2 * high, 2);
    std::memcpy(p + 2, kPairs + 2 * (low / 100u), 2);
    std::memcpy(p + 4, kPairs + 2 * (low % 100u), 2);
    return int(p + 6 - buffer);
}

// Room one value takes at most ("%.6f" of the largest float).
constexpr int kMaxValueChars = 64;

// "%8.6f" of the value as printf gives it, in the C locale whatever the
// process's locale; at most kMaxValueChars characters at out.
char* PutFixed6(char* out, float value)
{
    // The shortcut's text is never shorter than eight characters.
    if (const int length = Fixed6(value, out))
        return out + length;
    char buffer[kMaxValueChars];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 6);
    const int length = int(result.ptr - buffer);
    for (int pad = length; pad < 8; ++pad)
        *out++ = ' ';
    std::memcpy(out, buffer, size_t(length));
    return out + length;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A field of the usual form [-]digits.digits with fewer than 2^24 as its
// digits' integer and at most ten after the point: that integer and the power
// of ten are exact floats, so their quotient is the correctly rounded value,
// the one from_chars gives. False for any other form.
bool ParsePlainDecimal(const char* begin, const char* end, float* value)
{
    static constexpr float kPow10[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char* p = begin;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::uint32_t digits = 0;
    int count = 0, after = -1;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            digits = digits * 10u + std::uint32_t(c - '0');
            if (++count > 8)
                return false;
            if (after >= 0)
                ++after;
        } else if (c == '.' && after < 0) {
            after = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || digits >= (1u << 24) || after > 10)
        return false;
    const float v = float(digits) / kPow10[after > 0 ? after : 0];
    *value = negative ? -v : v;
    return true;
}

// The writer's own field "D.DDDDDD" at p (eight characters): its value, as
// ParsePlainDecimal gives it; false for any other text there.
inline bool ParseFixedField(const char* p, float* value)
{
    if (p[1] != '.')
        return false;
    const unsigned d[7] = {unsigned(p[0] - '0'), unsigned(p[2] - '0'), unsigned(p[3] - '0'), unsigned(p[4] - '0'),
                           unsigned(p[5] - '0'), unsigned(p[6] - '0'), unsigned(p[7] - '0')};
    bool digits = true;
    std::uint32_t m = 0;
    for (const unsigned digit : d) {
        digits = digits && digit <= 9u;
        m = m * 10u + digit;
    }
    if (!digits)
        return false;
    *value = float(m) / 1e6f;
    return true;
}

// A line of three such fields, one blank apart, as the writer puts them.
inline bool ParseFixedLine(const char* begin, const char* end, float rgb[3])
{
    return end - begin == 26 && begin[8] == ' ' && begin[17] == ' ' && ParseFixedField(begin, &rgb[0]) &&
           ParseFixedField(begin + 9, &rgb[1]) && ParseFixedField(begin + 18, &rgb[2]);
}

// One number of a data line: an optional '+' or '-', then digits with an
// optional point and exponent; the whole field, finite.
bool ParseField(const char* begin, const char* end, float* value)
{
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && (*begin == '-' || *begin == '+'))
            return false;
    }
    if (begin == end)
        return false;
    if (ParsePlainDecimal(begin, end, value))
        return true;
    const auto result = std::from_chars(begin, end, *value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

// The blank-separated numbers of text into values: their count, or -1 for a
// field that is no number or more than max fields.
int ParseFields(const char* p, const char* end, float* values, int max)
{
    int fields = 0;
    while (p < end) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        const char* fieldEnd = p;
        while (fieldEnd < end && !IsBlank(*fieldEnd))
            ++fieldEnd;
        if (fields == max || !ParseField(p, fieldEnd, &values[fields]))
            return -1;
        ++fields;
        p = fieldEnd;
    }
    return fields;
}

// The one to three numbers of a data line into rgb (a missing field repeats
// the one before it); false for anything else.
bool ParseDataLine(const char* begin, const char* end, float rgb[3])
{
    const int fields = ParseFields(begin, end, rgb, 3);
    if (fields <= 0)
        return false;
    for (int f = fields; f < 3; ++f)
        rgb[f] = rgb[f - 1];
    return true;
}

// Whether the line's first word (first points past leading blanks) is
// keyword; rest is then the text after it.
bool IsKeywordLine(const char* first, const char* end, std::string_view keyword, const char** rest)
{
    const size_t length = keyword.size();
    if (size_t(end - first) < length || std::string_view(first, length) != keyword)
        return false;
    if (first + length < end && !IsBlank(first[length]))
        return false;
    *rest = first + length;
    return true;
}

// The digits after the point of each field of a data line (at most three; -1 past the fields).
int LutFieldDecimals(const char* p, const char* end, int decimals[3])
{
    int fields = 0;
    while (p < end) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        const char* fieldEnd = p;
        while (fieldEnd < end && !IsBlank(*fieldEnd))
            ++fieldEnd;
        if (fields < 3) {
            const char* dot = static_cast<const char*>(std::memchr(p, '.', size_t(fieldEnd - p)));
            decimals[fields] = dot ? int(fieldEnd - dot - 1) : 0;
        }
        ++fields;
        p = fieldEnd;
    }
    for (int f = fields; f < 3; ++f)
        decimals[f] = -1;
    return fields;
}

// A last line without its line break may be cut short: it must hold three
// values written as the data line before it (digits after the point).
bool LutCompleteLastLine(const char* first, const char* end, const int previous[3])
{
    int decimals[3];
    if (LutFieldDecimals(first, end, decimals) != 3)
        return false;
    for (int f = 0; f < 3; ++f)
        if (previous[f] >= 0 && decimals[f] != previous[f])
            return false;
    return true;
}

// The same for the line before it given by its text (none: any decimals).
bool LastLineComplete(const char* first, const char* end, const char* previousFirst, const char* previousEnd)
{
    int previous[3] = {-1, -1, -1};
    if (previousFirst)
        LutFieldDecimals(previousFirst, previousEnd, previous);
    return LutCompleteLastLine(first, end, previous);
}

// The data lines of entries [first, last) appended to text.
void FormatEntries(const float* table, qint64 first, qint64 last, QByteArray* text)
{
    QByteArray& out = *text;
    qint64 used = out.size();
    out.resize(qsizetype(used + (last - first) * 27 + 4 * kMaxValueChars));
    for (qint64 i = first; i < last; ++i) {
        if (out.size() - used < 4 * kMaxValueChars)
            out.resize(out.size() * 2);
        char* const start = out.data() + used;
        char* p = PutFixed6(start, table[3 * i]);
        *p++ = ' ';
        p = PutFixed6(p, table[3 * i + 1]);
        *p++ = ' ';
        p = PutFixed6(p, table[3 * i + 2]);
        *p++ = '\n';
        used += p - start;
    }
    out.resize(qsizetype(used));
}

// What the lines of a text hold.
struct SCubeLines
{
    const char* begin = nullptr;
    const char* end = nullptr;
    qint64 lines = 0;
    qint64 dataLines = 0;
    qint64 badLine = 0;  // 1-based
    bool hasTitle = false;
    QString title;
    bool hasSize = false;
    qint64 size = 0;  // the first size line's
    qint64 sizeConflictLine = 0;
    qint64 oneDLine = 0;
    // The domain: each bound set at most once (or again alike).
    bool hasMin = false, hasMax = false;
    float domainMin[3] = {0.0f, 0.0f, 0.0f};
    float domainMax[3] = {1.0f, 1.0f, 1.0f};
    qint64 domainBadLine = 0;
    qint64 lastDomainLine = 0;
    std::vector<float> data;
};

// Takes one bound of the domain from a line; false for a second, different one.
bool SetDomainBound(bool* has, float bound[3], const float values[3])
{
    if (*has)
        return std::equal(values, values + 3, bound);
    std::copy(values, values + 3, bound);
    *has = true;
    return true;
}

enum class EDomainLine
{
    Min,   // DOMAIN_MIN r g b
    Max,   // DOMAIN_MAX r g b
    Range, // LUT_3D_INPUT_RANGE min max
};

// A domain line's numbers into the domain.
void ParseDomainLine(SCubeLines* c, const char* rest, const char* lineEnd, EDomainLine which)
{
    float values[3];
    const int wanted = which == EDomainLine::Range ? 2 : 3;
    bool ok = ParseFields(rest, lineEnd, values, wanted) == wanted;
    if (ok && which == EDomainLine::Range) {
        const float low[3] = {values[0], values[0], values[0]};
        const float high[3] = {values[1], values[1], values[1]};
        ok = SetDomainBound(&c->hasMin, c->domainMin, low) && SetDomainBound(&c->hasMax, c->domainMax, high);
    } else if (ok) {
        ok = which == EDomainLine::Min ? SetDomainBound(&c->hasMin, c->domainMin, values)
                                        : SetDomainBound(&c->hasMax, c->domainMax, values);
    }
    c->lastDomainLine = c->lines;
    if (!ok && c->domainBadLine == 0)
        c->domainBadLine = c->lines;
}

void ParseLines(SCubeLines* c)
{
    c->data.reserve(size_t(std::min<qint64>(qint64(kMaxEntries) * 3, (c->end - c->begin) / 6 * 3 + 3)));
    const char* p = c->begin;
    const char* const end = c->end;
    // The data line before the current one; its decimals are counted only for
    // a last line without a line break, not for every line.
    const char* previousFirst = nullptr;
    const char* previousEnd = nullptr;
    while (p < end) {
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* begin = p;
        const char* lineEnd = newline ? newline : end;
        p = newline ? newline + 1 : end;
        ++c->lines;
        if (lineEnd > begin && lineEnd[-1] == '\r')
            --lineEnd;
        const char* first = begin;
        while (first < lineEnd && IsBlank(*first))
            ++first;
        if (first == lineEnd || *first == '#')
            continue;
        const bool numeric = (*first >= '0' && *first <= '9') || *first == '+' || *first == '-' || *first == '.';
        const std::string_view text(begin, size_t(lineEnd - begin));
        if (numeric) {
            float rgb[3];
            if ((!ParseFixedLine(first, lineEnd, rgb) && !ParseDataLine(first, lineEnd, rgb)) ||
                (!newline && !LastLineComplete(first, lineEnd, previousFirst, previousEnd))) {
                if (c->badLine == 0)
                    c->badLine = c->lines;
            } else if (c->data.size() < size_t(kMaxEntries) * 3) {
                c->data.insert(c->data.end(), rgb, rgb + 3);
            }
            ++c->dataLines;
            previousFirst = first;
            previousEnd = lineEnd;
        } else if (text.find("TITLE") != std::string_view::npos) {
            QString title = QString::fromUtf8(begin, qsizetype(lineEnd - begin));
            title.remove(QStringLiteral("TITLE "));
            title.remove(QLatin1Char('"'));
            c->title = title;
            c->hasTitle = true;
        } else if (const char* rest = nullptr; IsKeywordLine(first, lineEnd, "LUT_1D_SIZE", &rest) ||
                                               IsKeywordLine(first, lineEnd, "LUT_1D_INPUT_RANGE", &rest)) {
            if (c->oneDLine == 0)
                c->oneDLine = c->lines;
        } else if (IsKeywordLine(first, lineEnd, "DOMAIN_MIN", &rest)) {
            ParseDomainLine(c, rest, lineEnd, EDomainLine::Min);
        } else if (IsKeywordLine(first, lineEnd, "DOMAIN_MAX", &rest)) {
            ParseDomainLine(c, rest, lineEnd, EDomainLine::Max);
        } else if (IsKeywordLine(first, lineEnd, "LUT_3D_INPUT_RANGE", &rest)) {
            ParseDomainLine(c, rest, lineEnd, EDomainLine::Range);
        } else if (text.find("LUT_3D_SIZE") != std::string_view::npos) {
            QByteArray value(begin, qsizetype(lineEnd - begin));
            value.replace("LUT_3D_SIZE", "");
            value.replace("\"", "");
            bool ok = false;
            qint64 size = value.trimmed().toLongLong(&ok);
            size = ok ? size : 0;
            if (!c->hasSize) {
                c->size = size;
                c->hasSize = true;
            } else if (size != c->size && c->sizeConflictLine == 0) {
                c->sizeConflictLine = c->lines;
            }
        }
    }
}

} // namespace

namespace {

// Tables from this many entries on are formatted in bands on the task pool.
constexpr qint64 kBandedEntries = qint64(1) << 15;

struct SFormatJob
{
    const float* table;
    qint64 entriesPerRow;
    QByteArray* parts;
};

void FormatBandTask(TaskFuncParams p)
{
    const SFormatJob& job = *static_cast<const SFormatJob*>(p.job);
    FormatEntries(job.table, p.y0 * job.entriesPerRow, p.y1 * job.entriesPerRow, &job.parts[p.task_index]);
}

// The data lines of entries [0, n^3) appended to out: a large table in bands
// of rows (n entries each) side by side, appended in order.
void FormatTable(int n, const float* table, QByteArray* out)
{
    const qint64 entries = qint64(n) * n * n;
    const int bands = std::min(MP_GetThreadCount(), n * n);
    if (entries < kBandedEntries || bands < 2) {
        FormatEntries(table, 0, entries, out);
        return;
    }
    std::vector<QByteArray> parts(static_cast<size_t>(bands));
    SFormatJob job{table, n, parts.data()};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(FormatBandTask, &tmpl, n * n, bands);
    qsizetype total = out->size();
    for (const QByteArray& part : parts)
        total += part.size();
    out->reserve(total);
    for (const QByteArray& part : parts)
        out->append(part);
}

} // namespace

QByteArray Format(int n, const QString& title, const QString& creator, const float* table)
{
    const qint64 entries = (n > 0 && n <= kMaxSize && table) ? qint64(n) * n * n : 0;
    // A line break in a text would end its line early.
    auto oneLine = [](QString text) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.toUtf8();
    };
    QByteArray out = "#Created by " + oneLine(creator) + '\n';
    out += "TITLE \"" + oneLine(title) + "\"\n";
    out += "\n#LUT size\nLUT_3D_SIZE " + QByteArray::number(n) + '\n';
    out += "\n#LUT data domain\nDOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n";
    out += "\n#LUT data points\n";
    if (entries > 0)
        FormatTable(n, table, &out);
    return out;
}

bool Write(const QString& path, const QByteArray& bytes, QString* error)
{
    return Helper::SaveFileSafely(path, bytes, error);
}

SReadResult Parse(const QByteArray& content)
{
    SReadResult r;
    if (std::memchr(content.constData(), 0, size_t(content.size()))) {
        r.error = EReadError::Binary;
        return r;
    }
    SCubeLines c;
    c.begin = content.constData();
    c.end = c.begin + content.size();
    ParseLines(&c);
    r.dataLines = c.dataLines;
    r.badLine = c.badLine;
    r.hasTitle = c.hasTitle;
    r.title = c.title;
    r.sizeFound = c.size;
    std::copy(c.domainMin, c.domainMin + 3, r.domainMin);
    std::copy(c.domainMax, c.domainMax + 3, r.domainMax);
    bool domainOk = c.domainBadLine == 0;
    for (int ch = 0; ch < 3; ++ch)
        domainOk = domainOk && std::isfinite(c.domainMin[ch]) && std::isfinite(c.domainMax[ch]) &&
                   c.domainMax[ch] > c.domainMin[ch];
    std::vector<float>& data = c.data;
    const qint64 n = r.sizeFound;
    if (c.oneDLine != 0) {
        r.error = EReadError::OneD;
        r.badLine = c.oneDLine;
    } else if (c.sizeConflictLine != 0) {
        r.error = EReadError::SizeConflict;
        r.badLine = c.sizeConflictLine;
    } else if (n < kMinSize || n > kMaxSize) {
        r.error = EReadError::BadSize;
    } else if (!domainOk) {
        r.error = EReadError::BadDomain;
        r.badLine = c.domainBadLine != 0 ? c.domainBadLine : c.lastDomainLine;
    } else if (r.badLine != 0) {
        r.error = EReadError::BadLine;
    } else if (r.dataLines != n * n * n) {
        r.error = EReadError::BadCount;
    }
    if (r.error == EReadError::None) {
        data.resize(size_t(n * n * n * 3));
        MapDomainToUnit(int(n), r.domainMin, r.domainMax, data.data());
        r.table = std::move(data);
    }
    return r;
}

void MapDomainToUnit(int n, const float domainMin[3], const float domainMax[3], float* table)
{
    bool unit = true, usable = n >= kMinSize && n <= kMaxSize;
    for (int ch = 0; ch < 3; ++ch) {
        unit = unit && domainMin[ch] == 0.0f && domainMax[ch] == 1.0f;
        usable = usable && std::isfinite(domainMin[ch]) && std::isfinite(domainMax[ch]) &&
                 domainMax[ch] > domainMin[ch];
    }
    if (unit || !usable)
        return;
    // Per channel and grid point: where it lies in the file's table (0..1).
    const int top = n - 1;
    std::vector<float> at(size_t(3 * n));
    for (int ch = 0; ch < 3; ++ch) {
        const double low = domainMin[ch], span = double(domainMax[ch]) - low;
        for (int k = 0; k < n; ++k)
            at[size_t(ch * n + k)] = float(std::clamp((double(k) / top - low) / span, 0.0, 1.0));
    }
    const std::vector<float> source(table, table + size_t(n) * n * n * 3);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const float in[3] = {at[size_t(r)], at[size_t(n + g)], at[size_t(2 * n + b)]};
                MP_LUTValue(n, source.data(), in, table + MP_LUTIndex(n, r, g, b));
            }
}

SReadResult Read(const QString& path)
{
    SReadResult r;
    // Folders, devices, FIFOs and dangling links are refused by the guard; the
    // size is judged on the opened file itself.
    QFile file;
    if (!Helper::OpenForReading(file, path, -1)) {
        r.error = EReadError::Unreadable;
        return r;
    }
    const qint64 size = file.size();
    if (size > kMaxFileBytes) {
        r.error = EReadError::TooLarge;
        return r;
    }
    // One byte past the size found shows a file that grew since.
    const QByteArray content = file.read(size + 1);
    if (content.size() > kMaxFileBytes) {
        r.error = EReadError::TooLarge;
        return r;
    }
    return Parse(content);
}

} // namespace LutCube
