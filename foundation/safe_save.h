#pragma once
// Saving a file without ever leaving a half-written one or writing through a
// link: the content goes to a new file in the same folder, is flushed to the
// disk, and is renamed over the name. A symbolic link at the name is replaced
// by the new file (what it points to stays untouched), and a failure at any
// step, including at close, leaves the earlier file as it was.

#include "foundation/file_guard.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryFile>

#include <functional>

namespace Helper {

// A file written in steps the same way: open, write to device(), commit.
// Without a successful commit (destroyed or cancelled) the new file is
// removed and the earlier one stays.
class CSafeFile
{
public:
    // Without sync the file is not flushed to the disk before the rename
    // (files that are cheap to lose, written often). Without syncFolder the
    // rename is not flushed (path is a temporary name the caller renames
    // again, and flushes the folder after that).
    explicit CSafeFile(const QString& path, bool sync = true, bool syncFolder = true);
    ~CSafeFile();
    CSafeFile(const CSafeFile&) = delete;
    CSafeFile& operator=(const CSafeFile&) = delete;

    bool open(QString* error = nullptr);
    QIODevice* device() { return &m_File; }
    // Flushes, checks every write and the close, and renames over the path.
    bool commit(QString* error = nullptr);
    void cancel();

private:
    QString m_strPath;
    QString m_strTemp;
    QFile m_File;
    int m_iFd = -1;
    bool m_bSync = true;
    bool m_bSyncFolder = true;
};

// Flushes a folder's entries (renames in it) to the disk; false when it
// cannot be opened or flushed.
bool SyncFolder(const QString& folder);

// Flushes every regular file and folder below folder, and folder itself, to
// the disk (links are not followed); false with the first path that could not
// be flushed in failed.
bool SyncTree(const QString& folder, QString* failed = nullptr);

// Writes data to path as described above; false with error naming the file.
bool SaveFileSafely(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes an INI settings file the same way. With keepPresent, the keys of the
// present file are kept when it is a regular file (not a link) that passes
// the read guard; fill then sets or removes values. Without it the file holds
// only what fill sets.
bool SaveSettingsSafely(const QString& path, const std::function<void(QSettings&)>& fill, bool keepPresent,
                        QString* error = nullptr);

namespace SafeSaveDetail {
// The private copy a settings file is parsed from (a base, so that it exists
// before the QSettings built on it).
class CSettingsCopy
{
protected:
    CSettingsCopy(const QString& path, qint64 maxBytes, bool readPresent);
    QString m_strPath;
    qint64 m_iMaxBytes;
    QString m_strReadError;
    QByteArray m_Saved; // the content as read or last saved
    QTemporaryFile m_Copy;
    QString m_strCopyName;
};
} // namespace SafeSaveDetail

// An INI settings file used like QSettings on path, without QSettings ever
// opening path itself: the content is read through the file guard (a pipe,
// device or oversized file is refused at once and reads as no keys) into a
// private copy, and changes go back with SaveFileSafely. save() reports the
// outcome; the destructor saves what is still unsaved. Nothing is written
// while no value changed.
class CSettingsFile : private SafeSaveDetail::CSettingsCopy, public QSettings
{
public:
    enum EStart { Present, Empty };
    // maxBytes bounds the file as read and as saved; with Empty the present
    // file is not read and the first save replaces it whole.
    explicit CSettingsFile(const QString& path, qint64 maxBytes = ReadLimit::Settings, EStart start = Present);
    ~CSettingsFile() override;
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    // The file this object stands for (fileName() names the private copy).
    const QString& path() const { return m_strPath; }
    // Why the present file was not read; empty when it was read or absent.
    const QString& readError() const { return m_strReadError; }
    bool save(QString* error = nullptr);

private:
    bool write(QString* error, bool again);
    QByteArray m_Attempted; // the content of the last save, also a failed one
    bool m_bAttempted = false;
};

// The file a settings object stands for: the path of a CSettingsFile, the
// file name of any other.
QString SettingsFilePath(const QSettings& settings);

} // namespace Helper
