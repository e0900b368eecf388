#pragma once
// Opening files for reading only when they are regular files of a sane size.
// A named pipe, a device, a socket or a folder where a file was expected is
// refused at once (QFile::open on a FIFO blocks for ever), and so is a file
// larger than the kind of file may be (a link to /dev/zero, a runaway file).

#include <QByteArray>
#include <QString>

class QFile;

namespace Helper {

// Upper sizes of the kinds of files the program reads.
namespace ReadLimit {
constexpr qint64 Settings = 16LL << 20;   // INI files, fusion profiles, undo-point notes
constexpr qint64 Preset = 64LL << 20;     // post-processing presets
constexpr qint64 Catalogue = 4LL << 20;   // operator catalogues (XML)
constexpr qint64 Image = 4LL << 30;       // image files
constexpr qint64 SideFile = 16LL << 30;   // project and undo side files
} // namespace ReadLimit

// Whether path (after following links) is a regular file of at most maxBytes.
// On refusal error (when given) receives a message naming the file.
bool CheckReadableFile(const QString& path, qint64 maxBytes, QString* error = nullptr);

// Opens file on path for reading after the same check, made on the opened
// descriptor itself (no window in which the path can be swapped for a pipe).
// The file is left closed on refusal.
bool OpenForReading(QFile& file, const QString& path, qint64 maxBytes, QString* error = nullptr);

// Whether a settings file may be handed to QSettings (which opens it without
// a check): true when nothing is there (the defaults are read) or when it is
// a regular file of at most maxBytes; false with error for anything else.
bool CheckSettingsFile(const QString& path, qint64 maxBytes = ReadLimit::Settings, QString* error = nullptr);

// How a checked open treats a link at the path's last part.
enum class ELinks
{
    Follow, // the file it points to is checked and opened
    Refuse  // never opened through (O_NOFOLLOW): refused like any other non-file
};

// The same check, handing back the opened descriptor (blocking mode; the
// caller closes it), or -1 with error on refusal.
int OpenCheckedDescriptor(const QString& path, qint64 maxBytes, QString* error = nullptr,
                          ELinks links = ELinks::Follow);

// The whole content of a descriptor from OpenCheckedDescriptor, read from
// where it stands to its end under the same limit (a file that grows past it
// is refused); path names it in error. The caller closes the descriptor. ok
// (when given) is false on refusal or a read error, and the result is then
// empty.
QByteArray ReadCheckedDescriptor(int fd, const QString& path, qint64 maxBytes, bool* ok = nullptr,
                                 QString* error = nullptr);

// The whole content of a checked file; ok (when given) is false on refusal or
// a read error, and the result is then empty.
QByteArray ReadCheckedFile(const QString& path, qint64 maxBytes, bool* ok = nullptr, QString* error = nullptr);

// Whether every line of a written INI text is complete: a section, a comment
// or a key with "=", and the last one ends with a newline (a cut file does not).
bool SettingsLinesComplete(const QByteArray& text);

} // namespace Helper
