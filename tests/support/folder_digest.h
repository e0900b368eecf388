#pragma once
// Every file below a folder (links not followed) by relative path with a
// hash of its bytes, one line each, in name order: two digests are equal
// when the files and their bytes are.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace TestSupport {

inline std::string FolderDigest(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        files[QDir(folder).relativeFilePath(path)] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    std::string text;
    for (const auto& [name, hash] : files)
        text += name.toStdString() + ' ' + hash.toHex().toStdString() + '\n';
    return text;
}

} // namespace TestSupport
