#include "gui/shell/handoff_text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace HandOffText {

namespace {

using EEncoding = QStringConverter::Encoding;

QString Tr(const char* text)
{
    return QCoreApplication::translate("HandOffText", text);
}

// The bytes the declaration is looked for in: it is short and must come first.
constexpr qsizetype c_iHeadBytes = 4096;

// How the file's first bytes say what they are.
struct SStart
{
    std::optional<EEncoding> encoding;   // none: an ASCII-compatible encoding
    qsizetype iMarkBytes = 0;            // the byte-order mark's length
};

SStart ReadStart(const QByteArray& bytes)
{
    SStart start;
    // A mark, or "<" in UTF-16 or UTF-32 (as the XML reader decides it).
    start.encoding = QStringConverter::encodingForData(bytes, u'<');
    const auto starts = [&bytes](const char* mark, qsizetype size) { return bytes.startsWith(QByteArrayView(mark, size)); };
    if (!start.encoding)
        return start;
    switch (*start.encoding) {
    case EEncoding::Utf8:
        start.iMarkBytes = 3;
        break;
    case EEncoding::Utf16LE:
        start.iMarkBytes = starts("\xff\xfe", 2) ? 2 : 0;
        break;
    case EEncoding::Utf16BE:
        start.iMarkBytes = starts("\xfe\xff", 2) ? 2 : 0;
        break;
    case EEncoding::Utf32LE:
        start.iMarkBytes = starts("\xff\xfe\0\0", 4) ? 4 : 0;
        break;
    case EEncoding::Utf32BE:
        start.iMarkBytes = starts("\0\0\xfe\xff", 4) ? 4 : 0;
        break;
    default:
        break;
    }
    return start;
}

// The declaration's encoding name, or empty without one.
QString DeclaredEncoding(QStringView head)
{
    static const QRegularExpression c_Declaration(QStringLiteral("^<\\?xml[ \\t\\r\\n]"));
    static const QRegularExpression c_Encoding(
        QStringLiteral("[ \\t\\r\\n]encoding[ \\t\\r\\n]*=[ \\t\\r\\n]*(?:\"([^\"]*)\"|'([^']*)')"));
    if (!c_Declaration.match(head).hasMatch())
        return {};
    const qsizetype end = head.indexOf(u"?>");
    const QRegularExpressionMatch match = c_Encoding.match(end < 0 ? head : head.first(end));
    if (!match.hasMatch())
        return {};
    return match.hasCaptured(1) ? match.captured(1) : match.captured(2);
}

// The encoding the name stands for among Qt's own, also through the name the
// system's converter gives it ("UCS-2" is UTF-16).
std::optional<EEncoding> OwnEncoding(const QString& name)
{
    const QByteArray latin = name.toLatin1();
    if (const std::optional<EEncoding> own = QStringConverter::encodingForName(latin.constData()))
        return own;
    const QStringDecoder decoder(latin.constData());
    if (!decoder.isValid() || decoder.name() == nullptr)
        return std::nullopt;
    return QStringConverter::encodingForName(decoder.name());
}

bool IsWide(EEncoding e)
{
    return e == EEncoding::Utf16 || e == EEncoding::Utf16LE || e == EEncoding::Utf16BE || e == EEncoding::Utf32 ||
           e == EEncoding::Utf32LE || e == EEncoding::Utf32BE;
}

// Whether a declared encoding names what the start of the file shows.
bool Agrees(EEncoding shown, EEncoding declared)
{
    switch (shown) {
    case EEncoding::Utf16LE:
    case EEncoding::Utf16BE:
        return declared == EEncoding::Utf16 || declared == shown;
    case EEncoding::Utf32LE:
    case EEncoding::Utf32BE:
        return declared == EEncoding::Utf32 || declared == shown;
    default:
        return declared == shown;
    }
}

// The first bytes not valid in an encoding: where they start and how many.
struct SBad
{
    qsizetype iAt = -1;
    qsizetype iLength = 0;
};

SBad FirstBadUtf8(QByteArrayView b)
{
    static constexpr char32_t c_Least[] = { 0, 0x80, 0x800, 0x10000 };
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const uchar lead = uchar(b[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t value = 0;
        if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
            value = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            value = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            value = lead & 0x07;
        } else {
            return { i, 1 };
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n || (uchar(b[i + k]) & 0xc0) != 0x80)
                return { i, k };
            value = (value << 6) | (uchar(b[i + k]) & 0x3f);
        }
        // Too long a form, a surrogate or past the last code point.
        if (value < c_Least[more] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return { i, more + 1 };
        i += more + 1;
    }
    return {};
}

SBad FirstBadUtf16(QByteArrayView b, bool bigEndian)
{
    const qsizetype n = b.size();
    const auto unit = [&](qsizetype i) {
        const char16_t first = uchar(b[i]), second = uchar(b[i + 1]);
        return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };
    for (qsizetype i = 0; i < n; i += 2) {
        if (i + 1 >= n)
            return { i, 1 };
        const char16_t u = unit(i);
        if (QChar::isLowSurrogate(u))
            return { i, 2 };
        if (QChar::isHighSurrogate(u)) {
            if (i + 3 >= n || !QChar::isLowSurrogate(unit(i + 2)))
                return { i, 2 };
            i += 2;
        }
    }
    return {};
}

SBad FirstBadUtf32(QByteArrayView b, bool bigEndian)
{
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n; i += 4) {
        if (i + 3 >= n)
            return { i, n - i };
        char32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value |= char32_t(uchar(b[i + k])) << (bigEndian ? 8 * (3 - k) : 8 * k);
        if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return { i, 4 };
    }
    return {};
}

// An encoding of the system's converters (or Latin-1): a byte it does not
// define is an error of the decoder, or (where the converter substitutes
// without saying so) a U+FFFD the encoding does not write with these bytes.
SBad FirstBadOther(QByteArrayView b, const QByteArray& name)
{
    using F = QStringConverter::Flag;
    QStringDecoder whole(name.constData(), F::Stateless | F::ConvertInvalidToNull);
    const QString text = whole(b);
    // US-ASCII is seven bits, whatever a converter makes of the eighth.
    const bool ascii = qstrcmp(whole.name(), "US-ASCII") == 0 || name.compare("US-ASCII", Qt::CaseInsensitive) == 0 ||
                       name.compare("ASCII", Qt::CaseInsensitive) == 0;
    const auto highBit = [](char c) { return uchar(c) >= 0x80; };
    if (!whole.hasError() && !text.contains(QChar::ReplacementCharacter) &&
        !(ascii && std::any_of(b.begin(), b.end(), highBit)))
        return {};
    // Where: byte by byte, a character done whenever some text comes out.
    QStringDecoder step(name.constData(), F::ConvertInvalidToNull);
    qsizetype from = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (ascii && highBit(b[i]))
            return { i, 1 };
        const QString out = step(b.sliced(i, 1));
        if (step.hasError())
            return { from, i - from + 1 };
        if (out.isEmpty())
            continue;
        if (out.contains(QChar::ReplacementCharacter)) {
            QStringEncoder back(name.constData(), F::Stateless | F::ConvertInvalidToNull);
            const QByteArray written = back(QStringView(u"\uFFFD"));
            if (back.hasError() || QByteArrayView(written) != b.sliced(from, i - from + 1))
                return { from, i - from + 1 };
        }
        from = i + 1;
    }
    // A character cut off at the end.
    return from < b.size() ? SBad{ from, b.size() - from } : SBad{};
}

// Line and column (1-based) of the character after the text.
void EndPosition(QStringView text, qsizetype* line, qsizetype* column)
{
    *line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || (c == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))) {
            ++*line;
            lineStart = i + 1;
        } else if (c == QLatin1Char('\n')) {
            lineStart = i + 1;
        }
    }
    // Columns count characters, a surrogate pair as one.
    qsizetype characters = 0;
    for (qsizetype i = lineStart; i < text.size(); ++i)
        if (!text[i].isLowSurrogate())
            ++characters;
    *column = characters + 1;
}

QString HexBytes(QByteArrayView b)
{
    QStringList hex;
    for (const char c : b.first(std::min<qsizetype>(b.size(), 4)))
        hex << QStringLiteral("0x") + QStringLiteral("%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0')).toUpper();
    return hex.join(QLatin1Char(' '));
}

} // namespace

bool Decode(const QByteArray& bytes, QString* text, QString* reason)
{
    const SStart start = ReadStart(bytes);
    const QByteArrayView body = QByteArrayView(bytes).sliced(start.iMarkBytes);
    const QByteArrayView headBytes = body.first(std::min(body.size(), c_iHeadBytes));
    using F = QStringConverter::Flag;
    const QString head = start.encoding ? QStringDecoder(*start.encoding, F::Stateless)(headBytes)
                                        : QString::fromLatin1(headBytes);
    const QString declared = DeclaredEncoding(head);
    const std::optional<EEncoding> declaredOwn = declared.isEmpty() ? std::nullopt : OwnEncoding(declared);

    // The encoding decided: the start's, else the declaration's, else UTF-8.
    std::optional<EEncoding> own = start.encoding;
    QByteArray other;   // a system converter's name
    QString shownName;
    if (start.encoding) {
        shownName = QString::fromLatin1(QStringConverter::nameForEncoding(*start.encoding));
        if (!declared.isEmpty() && !(declaredOwn && Agrees(*start.encoding, *declaredOwn))) {
            *reason = (start.iMarkBytes > 0
                           ? Tr(QT_TRANSLATE_NOOP("HandOffText", "Die Byte-Reihenfolge-Markierung am Dateianfang steht "
                                                                 "für %1, die XML-Deklaration nennt aber „%2“."))
                           : Tr(QT_TRANSLATE_NOOP("HandOffText", "Die Datei ist in %1 geschrieben (ihr erstes Zeichen "
                                                                 "„<“), die XML-Deklaration nennt aber „%2“.")))
                          .arg(shownName, declared);
            return false;
        }
    } else if (declared.isEmpty()) {
        own = EEncoding::Utf8;
        shownName = QStringLiteral("UTF-8");
    } else if (declaredOwn && IsWide(*declaredOwn)) {
        *reason = Tr(QT_TRANSLATE_NOOP("HandOffText", "Die XML-Deklaration nennt „%1“, die Datei ist aber nicht in "
                                                      "dieser Kodierung geschrieben."))
                      .arg(declared);
        return false;
    } else if (declaredOwn == EEncoding::Utf8) {
        own = EEncoding::Utf8;
        shownName = declared;
    } else if (QStringDecoder(declared.toLatin1().constData()).isValid()) {
        other = declared.toLatin1();
        shownName = declared;
    } else {
        *reason = Tr(QT_TRANSLATE_NOOP("HandOffText", "Die XML-Deklaration nennt die unbekannte Kodierung „%1“."))
                      .arg(declared);
        return false;
    }

    SBad bad;
    if (!own)
        bad = FirstBadOther(body, other);
    else if (*own == EEncoding::Utf8)
        bad = FirstBadUtf8(body);
    else if (*own == EEncoding::Utf16LE || *own == EEncoding::Utf16BE)
        bad = FirstBadUtf16(body, *own == EEncoding::Utf16BE);
    else
        bad = FirstBadUtf32(body, *own == EEncoding::Utf32BE);
    const auto decode = [&](QByteArrayView b) -> QString {
        // The mark is cut off already: a second one is a character.
        const QStringConverter::Flags flags = F::Stateless | F::ConvertInitialBom;
        QStringDecoder decoder = own ? QStringDecoder(*own, flags) : QStringDecoder(other.constData(), flags);
        return decoder(b);
    };
    if (bad.iAt >= 0) {
        qsizetype line = 0, column = 0;
        EndPosition(decode(body.first(bad.iAt)), &line, &column);
        *reason = Tr(QT_TRANSLATE_NOOP("HandOffText",
                                       "Zeile %1, Spalte %2: Die Bytefolge %3 ist in der Kodierung %4 nicht gültig."))
                      .arg(line)
                      .arg(column)
                      .arg(HexBytes(body.sliced(bad.iAt, bad.iLength)), shownName);
        return false;
    }
    *text = decode(body);
    return true;
}

} // namespace HandOffText
