#pragma once
// Metadata copied from file to file (exiv2): FreeImage's writers keep pixels,
// ICC profile, resolution and thumbnail, but lose EXIF (and PNG, WebP and
// JPEG 2000 lose IPTC and XMP as well).

#include <QString>

struct SProgramTags
{
    QString strProgram;   // IPTC "OriginatingProgram"
    QString strVersion;   // IPTC "ProgramVersion"
};

// Copies the EXIF (without the thumbnail, the image structure and the
// resolution the written file already has), IPTC and XMP of source into
// target, and the source's ICC profile when target has none; marks the
// pixels upright (orientation 1) and writes the program tags. False, with
// *error set, when either file cannot be read or target cannot be written.
bool CopyFileMetadata(const QString& source, const QString& target, const SProgramTags& tags, QString* error);

struct FIBITMAP;

// Saves under a temporary name beside the target, copies the source's
// metadata into it when tags are given, checks the file on the disk (synced,
// not empty, signature, header and end read back) and only then renames it
// over the target. fif is a FREE_IMAGE_FORMAT. False, with *error (when
// given) saying why, when nothing was written: the temporary file is then
// removed and an earlier target left as it was.
bool SaveThroughTemporary(int fif, FIBITMAP* bitmap, const QString& target, int flags,
                          const QString& metadataSource, const SProgramTags* tags, QString* error = nullptr);
// The metadata source of a written file (format by signature, else by
// extension; readable formats only; the embedded preview of a RAW file);
// null for an empty path or an unreadable file.
FIBITMAP* LoadMetadataSource(const QString& path);
