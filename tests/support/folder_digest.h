#pragma once
// Every file below a folder (links not followed) by relative path with a
// hash of its bytes, one line each, in name order: two digests are equal
// when the files and their bytes are. Relative paths leaveOut tells are not
// read (another program's files that come and go).

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLatin1Char>
#include <QLatin1String>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {

inline std::string FolderDigest(const QString& folder, const std::function<bool(const QString&)>& leaveOut = {})
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (leaveOut && leaveOut(name))
            continue;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        files[name] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    std::string text;
    for (const auto& [name, hash] : files)
        text += name.toStdString() + ' ' + hash.toHex().toStdString() + '\n';
    return text;
}

// The digest of the files of the recovery's names in the user's folder only
// (the window keeps its settings beside them).
inline std::string RecoveryNamesDigest(const QString& userFolder, const std::function<bool(const QString&)>& leaveOut = {})
{
    std::string kept;
    for (const QString& line : QString::fromStdString(FolderDigest(userFolder, leaveOut)).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Recover")) || line.startsWith(QLatin1String(".Recover")))
            kept += line.toStdString() + '\n';
    return kept;
}

// The hashes of every file's bytes below a folder, sorted (names left out:
// a rename keeps content).
inline std::vector<std::string> ContentHashes(const QString& folder)
{
    std::vector<std::string> hashes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        hashes.push_back(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex().toStdString());
    }
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

} // namespace TestSupport
