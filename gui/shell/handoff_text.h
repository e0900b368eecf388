#pragma once
// The text of a host hand-off file. Its bytes are decoded in the one encoding
// they name: a byte-order mark (or the first "<" in UTF-16 or UTF-32), else
// the XML declaration's encoding, else UTF-8. Every byte must be valid in that
// encoding; a mark or byte pattern and a declaration that disagree, and an
// encoding nobody knows, are refused too.

#include <QByteArray>
#include <QString>

namespace HandOffText {

// The text without its byte-order mark; false with *reason set (a readable
// sentence; for a bad byte with its line and column, 1-based, counted in the
// text before it) when the bytes are no valid text.
bool Decode(const QByteArray& bytes, QString* text, QString* reason);

} // namespace HandOffText
