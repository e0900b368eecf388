#pragma once
// Shared pieces of the add-on files: descriptor and file-list values, the
// installed file list, and the guard that keeps every write and delete
// inside the user folder's "Addons/".

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QSettings;
class QWidget;

namespace AddonFiles {

// The program's own version as major x 10000000 + minor x 100000 + build.
constexpr qint64 c_iProgramVersionNumber = 61304017;
constexpr int c_iProductFamily = 3;
// Largest descriptor and file list read, and most entries of a file list.
constexpr qint64 c_iMaxDescriptorBytes = 1 << 20;
constexpr qint64 c_iMaxListBytes = 16 << 20;
constexpr int c_iMaxListEntries = 100000;

// One line of the start-up log.
void Log(const QString& line);

// A settings value as text (a list reads as its joined text).
QString Text(const QVariant& value);
// An integer key: 0 when the text is not a 32-bit number.
qint32 Integer(const QVariant& value);
// A boolean key: false for "", "0" and "false" (any case), else true.
bool Boolean(const QVariant& value);

// A regular file that is no link and not larger than maxBytes; why says otherwise.
bool IsTrustedFile(const QString& path, qint64 maxBytes, QString* why);

// True when path lies in folder (or below it) once both are resolved; the
// file itself may be missing or a link (a link is removed, not followed).
bool LiesInside(const QString& path, const QString& folder);

// The file list beside a descriptor: its name with the text after the last
// "." replaced by "ini" ("ini" appended when there is no ".").
QString FileListName(const QString& descriptorName);

// The installed file list of an add-on.
struct SEntry
{
    QString strName;
    bool bHasSize = false;
    qint32 iSize = 0;
    bool bRemove = false;
    bool bCheckSize = false;
};

enum EListRead
{
    eLIST_MISSING,   // no file, or no "Amount"
    eLIST_REFUSED,   // a link, too large, unreadable or a bad "Amount" (logged)
    eLIST_READ,
};

// Reads the file list at path; amount is "Amount" as read (entries only when at least 1).
EListRead ReadFileList(const QString& path, int* amount, std::vector<SEntry>* entries);

// The size the start-up checks compare: the file's size as a 32-bit value
// when it is a readable regular file, else 0.
qint32 CheckedSize(const QString& path);

// "Tarvo Korrel 6 Pro" in the running translation.
QString ProgramDisplayName();

// A modal box with one "Ok" button (context: the main window's texts).
void ShowBox(QWidget* parent, int icon, const QString& title, const QString& text);

} // namespace AddonFiles
