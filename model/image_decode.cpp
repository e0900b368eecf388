/*
 * Picks the decoder for an image format and supplies what the decoders share: the size check, the
 * judging of library messages, the translated reasons and the cancel test. Decode tries the
 * in-process decoder first and turns to the isolated one only on Unsupported. The sole state is a
 * per-thread flag, set by a scope object, that makes the cancel request count for that thread.
 */
#include "model/image_decode.h"
#include "model/image_file_check.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"

#include <FreeImage.h>
#include <QCoreApplication>

namespace ImageDecode {

namespace {

thread_local bool t_bCancellable = false;

} // namespace

CCancellableDecodes::CCancellableDecodes()
    : m_bWas(t_bCancellable)
{
    // The earlier value is put back on destruction, so an inner scope ending inside an outer one
    // leaves the thread cancellable. Both ends must run on the same thread.
    t_bCancellable = true;
}

CCancellableDecodes::~CCancellableDecodes()
{
    t_bCancellable = m_bWas;
}

bool DecodeCancelled()
{
    // Without a scope on this thread the request is not even looked at.
    return t_bCancellable && MP_GetCancelRequest() != 0;
}

QString ReasonCancelled()
{
    // The macro only marks the text for extraction; the lookup happens at run time, so the
    // language in use at the call applies.
    static const char* const c_szText = QT_TRANSLATE_NOOP("ImageFiles", "das Laden wurde abgebrochen");
    return QCoreApplication::translate("ImageFiles", c_szText);
}

bool AllowedDecodedSize(qint64 width, qint64 height, qint64 bitsPerPixel, qint64 fileSize, QString* reason)
{
    // On success reason is left untouched.
    if (ImageFileCheck::DecodedSizeWithinLimits(width, height, bitsPerPixel, fileSize))
        return true;
    if (reason)
        *reason = QCoreApplication::translate("ImageFiles", "die angegebene Bildgröße passt nicht zur Dateigröße");
    return false;
}

bool IsDamageMessage(const QString& message, bool jpeg)
{
    const QString text = message.toLower();
    // Has to come before the word list: libjpeg words this note as "Corrupt JPEG data: ...
    // extraneous bytes before marker 0xd9", which "corrupt" would match. 0xd9 is the end-of-image
    // marker.
    if (jpeg && text.contains(QLatin1String("before marker 0xd9")))
        return false;
    // Lower-case fragments, matched anywhere in the text: "truncat" finds both "truncated" and
    // "truncation". A message with none of them counts as harmless.
    static const char* const c_Damage[] = { "premature", "corrupt",    "eof",          "end of file", "read error",
                                            "truncat",   "incomplete", "does not end", "too short",   "error",
                                            "invalid",   "unexpected", "bad" };
    for (const char* word : c_Damage)
        if (text.contains(QLatin1String(word)))
            return true;
    return false;
}

QString ReasonShortFile()
{
    return QCoreApplication::translate("ImageFiles", QT_TRANSLATE_NOOP("ImageFiles", "die Datei endet vor dem Ende der Bilddaten"));
}

QString ReasonBadHeader()
{
    // The context name is part of the lookup key, so it must be the same in the macro and the
    // call; the reasons here use different contexts.
    return QCoreApplication::translate("ImageFileCheck", QT_TRANSLATE_NOOP("ImageFileCheck", "ungültige Kopfdaten"));
}

QString ReasonBadData(const QString& detail)
{
    // (a library's words are for the log, not for the user)
    if (!detail.isEmpty())
        qWarning("damaged image data: %s", qUtf8Printable(detail));
    return QCoreApplication::translate("ImageFileCheck",
                                       QT_TRANSLATE_NOOP("ImageFileCheck", "ungültige komprimierte Bilddaten"));
}

QString ReasonNoMemory()
{
    return QCoreApplication::translate("CExposureSeries",
                                       QT_TRANSLATE_NOOP("CExposureSeries", "nicht genug freier Speicher verfügbar"));
}

EOutcome Decode(int format, const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    EOutcome outcome = EOutcome::Unsupported;
    switch (format) {
    case FIF_JPEG:
        outcome = DecodeJpeg(file, flags, bitmap, reason);
        break;
    case FIF_PNG:
        outcome = DecodePng(file, flags, bitmap, reason);
        break;
    case FIF_TIFF:
        outcome = DecodeTiff(file, flags, bitmap, reason);
        break;
    case FIF_WEBP:
        outcome = DecodeWebp(file, flags, bitmap, reason);
        break;
    case FIF_EXR:
        outcome = DecodeExr(file, flags, bitmap, reason);
        break;
    case FIF_PFM:
        outcome = DecodePfm(file, flags, bitmap, reason);
        break;
    // Formats without a decoder here keep Unsupported and so reach the isolated decoder.
    default:
        break;
    }
    // Damaged is final too: a file found broken is not tried again in the child process.
    if (outcome != EOutcome::Unsupported)
        return outcome;
    return DecodeIsolated(format, file, flags, bitmap, reason);
}

} // namespace ImageDecode
