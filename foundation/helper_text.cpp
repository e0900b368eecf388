/*
 * Prepares text for display: looks up translations by context and key, shortens long strings in
 * the middle and writes byte counts with a unit. The width-based shortening tries the
 * character-based one with falling lengths.
 */
#include "foundation/helper_text.h"

#include "foundation/helper_math.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QStringList>

namespace GUI {

QString TranslateText(const QString& context, const QString& key)
{
    if (context.isEmpty() || key.isEmpty())
        return QString();
    // Both arrays need names: translate gets bare pointers into them.
    const QByteArray ctx = context.toLatin1();
    const QByteArray src = key.toLatin1();
    return QCoreApplication::translate(ctx.constData(), src.constData());
}

QString ElideMiddle(const QString& text, const QString& ellipsis, int maxChars)
{
    if (maxChars >= text.size())
        return text;
    if (maxChars <= 1)
        return QString();
    // An odd maximum gives the extra character to the tail: "abcdefgh" at 5 keeps "ab" and "fgh".
    const int head = maxChars / 2;
    return text.left(head) + ellipsis + text.right(maxChars - head);
}

QString ElideMiddleToWidth(const QString& text, const QString& ellipsis, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    const int available = width - 2 * metrics.averageCharWidth();
    if (available <= 0)
        return QString();
    QString candidate;
    // Starts with the whole text, so the ellipsis appears only when that is too wide. At 1
    // ElideMiddle returns an empty string, which fits.
    for (int n = static_cast<int>(text.size()); n >= 0; --n) {
        candidate = ElideMiddle(text, ellipsis, n);
        if (metrics.horizontalAdvance(candidate) <= available)
            break;
    }
    return candidate;
}

} // namespace GUI

namespace Helper {

QString FormatMemorySize(unsigned long long bytes)
{
    float v = static_cast<float>(bytes) / 1048576.0f;
    QString unit = QStringLiteral("MB");
    // The unit changes at 1000, not 1024, so 1000 MiB shows as "1 GB" (0.977 rounded, and 'g'
    // drops the trailing zero).
    if (!(v < 1000.0f)) {
        v /= 1024.0f;
        unit = QStringLiteral("GB");
    }
    v = RoundToDecimals(v, 1);
    return QStringLiteral("%1 %2").arg(QString::number(static_cast<double>(v), 'g'), unit);
}

QString TranslateParts(const QString& context, const QString& text, const QString& separator,
                       const QString& joiner)
{
    QString result;
    if (context.isEmpty() || text.isEmpty() || separator.isEmpty())
        return result;
    const QByteArray ctx = context.toLatin1();
    // Empty parts are kept, so each separator still yields one joiner.
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0 && !joiner.isEmpty())
            result += joiner;
        const QByteArray src = parts.at(i).toLatin1();
        result += QCoreApplication::translate(ctx.constData(), src.constData());
    }
    return result;
}

} // namespace Helper
