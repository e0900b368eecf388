#pragma once
// Text helpers: translation of stored keys, eliding, memory sizes.

#include <QFont>
#include <QString>

namespace GUI {

// The application's translation of key in context; empty when either is
// empty; the key itself when there is no translation.
QString TranslateText(const QString& context, const QString& key);
// The text shortened in the middle to at most maxChars characters plus the
// ellipsis; empty for a maximum of 1 or less.
QString ElideMiddle(const QString& text, const QString& ellipsis, int maxChars);
// The longest ElideMiddle form that fits width minus two average characters.
QString ElideMiddleToWidth(const QString& text, const QString& ellipsis, const QFont& font, int width);

} // namespace GUI

namespace Helper {

// "976.6 MB", "1.5 GB": MiB below 1000, else GiB, one decimal.
QString FormatMemorySize(unsigned long long bytes);

// Splits text at separator and joins the translations of the parts in context
// with joiner. Empty when context, text or separator is empty.
QString TranslateParts(const QString& context, const QString& text, const QString& separator,
                       const QString& joiner);

} // namespace Helper
