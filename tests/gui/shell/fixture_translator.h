/*
 * Writes the given texts to a translation source in a temporary folder, compiles it with lrelease
 * and installs the result. All of this runs in the constructor, which returns early on failure, so
 * a test has to check loaded() before it relies on a text. The application object must exist
 * first.
 */
#pragma once
// A translation compiled from a small source by Qt's lrelease and installed
// on the application for the lifetime of the object.

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <vector>

namespace TestSupport {

struct STranslatedText
{
    const char* context;
    const char* source;
    QString translation;
};

class CFixtureTranslator
{
public:
    explicit CFixtureTranslator(const std::vector<STranslatedText>& texts)
    {
        QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"en\">\n");
        // The three-argument arg() fills all places in one pass, so a "%1" inside a text stays as
        // it is. Escaping keeps the XML well formed: "A & B" is stored as "A &amp; B".
        for (const STranslatedText& text : texts)
            ts += QStringLiteral("<context><name>%1</name><message><source>%2</source>"
                                 "<translation>%3</translation></message></context>\n")
                      .arg(QString::fromUtf8(text.context).toHtmlEscaped(),
                           QString::fromUtf8(text.source).toHtmlEscaped(), text.translation.toHtmlEscaped());
        ts += QStringLiteral("</TS>\n");
        const QString source = m_Dir.filePath(QStringLiteral("fixture.ts"));
        const QString compiled = m_Dir.filePath(QStringLiteral("fixture.qm"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(ts.toUtf8()) < 0)
            return;
        // Flushes the buffered text to disk before lrelease, a separate process, reads it.
        file.close();

        QString lrelease = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease");
        if (!QFile::exists(lrelease))
            lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
        QProcess run;
        run.start(lrelease, { QStringLiteral("-silent"), source, QStringLiteral("-qm"), compiled });
        // The wait also fails when lrelease could not be started, or runs longer than 60 seconds.
        if (!run.waitForFinished(60000) || run.exitCode() != 0)
            return;
        m_bLoaded = m_Translator.load(compiled) && QCoreApplication::installTranslator(&m_Translator);
    }
    ~CFixtureTranslator()
    {
        if (m_bLoaded)
            QCoreApplication::removeTranslator(&m_Translator);
    }
    // The application keeps the address of m_Translator, so the object must stay where it was
    // built.
    CFixtureTranslator(const CFixtureTranslator&) = delete;
    CFixtureTranslator& operator=(const CFixtureTranslator&) = delete;

    bool loaded() const { return m_bLoaded; }

private:
    QTemporaryDir m_Dir;
    QTranslator m_Translator;
    bool m_bLoaded = false;
};

} // namespace TestSupport
