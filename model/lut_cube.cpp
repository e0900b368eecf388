#include "model/lut_cube.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace LutCube {

namespace {

// "%8.6f" of the value as printf gives it, in the C locale whatever the
// process's locale.
void AppendFixed6(QByteArray& out, float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 6);
    const int length = int(result.ptr - buffer);
    for (int pad = length; pad < 8; ++pad)
        out += ' ';
    out.append(buffer, length);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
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
    const auto result = std::from_chars(begin, end, *value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

// The one to three numbers of a data line into rgb (a missing field repeats
// the one before it); false for anything else.
bool ParseDataLine(const char* begin, const char* end, float rgb[3])
{
    int fields = 0;
    const char* p = begin;
    while (p < end) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        const char* fieldEnd = p;
        while (fieldEnd < end && !IsBlank(*fieldEnd))
            ++fieldEnd;
        if (fields == 3 || !ParseField(p, fieldEnd, &rgb[fields]))
            return false;
        ++fields;
        p = fieldEnd;
    }
    if (fields == 0)
        return false;
    for (int f = fields; f < 3; ++f)
        rgb[f] = rgb[f - 1];
    return true;
}

} // namespace

QByteArray Format(int n, const QString& title, const QString& creator, const float* table)
{
    const qint64 entries = (n > 0 && n <= kMaxSize && table) ? qint64(n) * n * n : 0;
    QByteArray out;
    out.reserve(int(512 + entries * 27));
    // A line break in a text would end its line early.
    auto oneLine = [](QString text) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.toUtf8();
    };
    out += "#Created by " + oneLine(creator) + '\n';
    out += "TITLE \"" + oneLine(title) + "\"\n";
    out += "\n#LUT size\nLUT_3D_SIZE " + QByteArray::number(n) + '\n';
    out += "\n#LUT data domain\nDOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n";
    out += "\n#LUT data points\n";
    for (qint64 i = 0; i < entries; ++i) {
        AppendFixed6(out, table[3 * i]);
        out += ' ';
        AppendFixed6(out, table[3 * i + 1]);
        out += ' ';
        AppendFixed6(out, table[3 * i + 2]);
        out += '\n';
    }
    return out;
}

bool Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

SReadResult Parse(const QByteArray& content)
{
    SReadResult r;
    if (std::memchr(content.constData(), 0, size_t(content.size()))) {
        r.error = EReadError::Binary;
        return r;
    }
    std::vector<float> data;
    data.reserve(size_t(std::min<qint64>(qint64(kMaxEntries) * 3, content.size() / 6 * 3 + 3)));
    const char* p = content.constData();
    const char* const end = p + content.size();
    qint64 line = 0;
    while (p < end) {
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* begin = p;
        const char* lineEnd = newline ? newline : end;
        p = newline ? newline + 1 : end;
        ++line;
        if (lineEnd > begin && lineEnd[-1] == '\r')
            --lineEnd;
        const char* first = begin;
        while (first < lineEnd && IsBlank(*first))
            ++first;
        if (first == lineEnd || *first == '#')
            continue;
        const std::string_view text(begin, size_t(lineEnd - begin));
        if (text.find("TITLE") != std::string_view::npos) {
            QString title = QString::fromUtf8(begin, qsizetype(lineEnd - begin));
            title.remove(QStringLiteral("TITLE "));
            title.remove(QLatin1Char('"'));
            r.title = title;
            r.hasTitle = true;
        } else if (text.find("LUT_3D_SIZE") != std::string_view::npos) {
            QByteArray value(begin, qsizetype(lineEnd - begin));
            value.replace("LUT_3D_SIZE", "");
            value.replace("\"", "");
            bool ok = false;
            const qint64 size = value.trimmed().toLongLong(&ok);
            r.sizeFound = ok ? size : 0;
        } else if ((*first >= '0' && *first <= '9') || *first == '+' || *first == '-' || *first == '.') {
            float rgb[3];
            if (!ParseDataLine(first, lineEnd, rgb)) {
                if (r.badLine == 0)
                    r.badLine = line;
            } else if (data.size() < size_t(kMaxEntries) * 3) {
                data.insert(data.end(), rgb, rgb + 3);
            }
            ++r.dataLines;
        }
    }
    const qint64 n = r.sizeFound;
    if (n < kMinSize || n > kMaxSize)
        r.error = EReadError::BadSize;
    else if (r.badLine != 0)
        r.error = EReadError::BadLine;
    else if (r.dataLines != n * n * n)
        r.error = EReadError::BadCount;
    if (r.error == EReadError::None) {
        data.resize(size_t(n * n * n * 3));
        r.table = std::move(data);
    }
    return r;
}

SReadResult Read(const QString& path)
{
    SReadResult r;
    const QFileInfo info(path);
    // Folders, devices, FIFOs and dangling links are refused before opening.
    if (!info.isFile()) {
        r.error = EReadError::Unreadable;
        return r;
    }
    if (info.size() > kMaxFileBytes) {
        r.error = EReadError::TooLarge;
        return r;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = EReadError::Unreadable;
        return r;
    }
    const QByteArray content = file.read(kMaxFileBytes + 1);
    if (content.size() > kMaxFileBytes) {
        r.error = EReadError::TooLarge;
        return r;
    }
    return Parse(content);
}

} // namespace LutCube
