#pragma once
// Saving a file without ever leaving a half-written one or writing through a
// link: the content goes to a new file in the same folder, is flushed to the
// disk, and is renamed over the name. A symbolic link at the name is replaced
// by the new file (what it points to stays untouched), and a failure at any
// step, including at close, leaves the earlier file as it was.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

class QSettings;

namespace Helper {

// A file written in steps the same way: open, write to device(), commit.
// Without a successful commit (destroyed or cancelled) the new file is
// removed and the earlier one stays.
class CSafeFile
{
public:
    explicit CSafeFile(const QString& path);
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
};

// Writes data to path as described above; false with error naming the file.
bool SaveFileSafely(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes an INI settings file the same way. With keepPresent, the keys of the
// present file are kept when it is a regular file (not a link) that passes
// the read guard; fill then sets or removes values. Without it the file holds
// only what fill sets.
bool SaveSettingsSafely(const QString& path, const std::function<void(QSettings&)>& fill, bool keepPresent,
                        QString* error = nullptr);

} // namespace Helper
