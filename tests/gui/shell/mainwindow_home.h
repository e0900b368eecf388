#pragma once
// A home folder of its own for each main window a test builds, restored
// afterwards.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

class CTestHome
{
public:
    CTestHome()
        : m_Saved(qgetenv("HOME_FOR_TESTS"))
    {
        qputenv("HOME_FOR_TESTS", m_Dir.path().toLocal8Bit());
        QDir().mkpath(userFolder());
    }
    ~CTestHome() { qputenv("HOME_FOR_TESTS", m_Saved); }
    QString path() const { return m_Dir.path(); }
    QString userFolder() const { return m_Dir.path() + QStringLiteral("/Tarvo 6 Pro/"); }

private:
    QByteArray m_Saved;
    QTemporaryDir m_Dir;
};
