// Export to other programs: the result of a loaded series saved for another
// program, which a fake editor script records; the user's export folder,
// saving beside the master and the host's file in filter-plug-in mode.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/windows/hdr_statistic.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

using TestSupport::AnswerNextModal;
using TestSupport::CCalcWindowTest;

class SendTo : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        m_SavedTmp = qgetenv("TMPDIR");
        QDir().mkpath(m_Dir.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(m_Dir.filePath(QStringLiteral("tmp"))));
        HDRMainWindow& w = window();
        w.m_strPluginType.clear();
        w.m_strPluginSourcePath.clear();
        w.m_strPluginExportPath.clear();
        w.m_strPluginExportImage.clear();
        w.m_pOptionsWindow->m_pAutoSaveImagePreviewModeCheckBox->setChecked(true);
        w.m_pOptionsWindow->m_pExportPrefixLineEdit->clear();
        w.m_pOptionsWindow->m_pExportSuffixLineEdit->clear();
        // The editor writes the argument it got into a file of its own.
        m_Editor = m_Dir.filePath(QStringLiteral("editor.sh"));
        QFile script(m_Editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg.tmp\" && mv \"$0.arg.tmp\" \"$0.arg\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        LoadSeries();
    }
    void TearDown() override
    {
        HDRMainWindow& w = window();
        w.m_strPluginType.clear();
        w.m_pOptionsWindow->m_pAutoSaveImagePreviewModeCheckBox->setChecked(false);
        w.m_pOptionsWindow->m_pExportSuffixLineEdit->setText(QStringLiteral("TARVO"));
        qputenv("TMPDIR", m_SavedTmp);
        CCalcWindowTest::TearDown();
    }
    void LoadSeries()
    {
        QStringList paths;
        for (int i = 0; i < 2; ++i) {
            paths << m_Dir.filePath(QStringLiteral("photos/shot_%1.jpg").arg(i + 1));
            ASSERT_TRUE(TestSupport::WriteGreyPhoto(paths.back(), 64, 48, [=](int x, int) { return 40 + 100 * i + x; }, FIF_JPEG));
        }
        testing::internal::CaptureStdout();
        window().loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(window().m_pExposureSeries, nullptr);
        ASSERT_NE(window().m_pExposureSeries->m_pImage, nullptr);
    }
    QString ResultName() const { return window().m_pExposureSeries->GetResultFileName(30, false); }
    QString ExportFolder() const
    {
        return m_Dir.filePath(QStringLiteral("tmp/tarvo-%1/TARVOKorrelExport/").arg(::getuid()));
    }
    // Exports and returns the path the editor received (empty when it was
    // not started: waited for only while an editor is expected).
    QString Export(bool originalPath, const QString& format, bool* saved = nullptr, bool editorExpected = true)
    {
        QFile::remove(m_Editor + ".arg");
        testing::internal::CaptureStdout();
        const bool written = window().saveResultImageAndSendTo(m_Editor, originalPath, format);
        m_strLog = QString::fromStdString(testing::internal::GetCapturedStdout());
        if (saved)
            *saved = written;
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(m_Editor + ".arg") && clock.elapsed() < (written && editorExpected ? 5000 : 300))
            QTest::qWait(10);
        QFile arg(m_Editor + ".arg");
        return arg.open(QIODevice::ReadOnly) ? QString::fromUtf8(arg.readAll()) : QString();
    }
    QStringList FilesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_Dir;
    QByteArray m_SavedTmp;
    QString m_Editor;
    QString m_strLog;
};

bool IsImage(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return FreeImage_GetFileType(name.constData(), 0) != FIF_UNKNOWN;
}

TEST_F(SendTo, ExportFolderTiffIsReplacedAndPngGetsTheTimeStamp)
{
    const QString folder = ExportFolder();
    const QString tif = folder + ResultName() + ".tif";
    const int exported = window().m_pHDRStatistic->value(QStringLiteral("m_iImagesExported"));
    EXPECT_EQ(Export(false, ".tif"), tif);
    EXPECT_EQ(Export(false, ".tif"), tif);
    EXPECT_TRUE(m_strLog.contains("Remove File: " + tif)) << m_strLog.toStdString();
    EXPECT_EQ(FilesIn(folder), QStringList{ ResultName() + ".tif" });
    EXPECT_TRUE(IsImage(tif));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                                 QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
              QFileDevice::Permissions());

    const QString png = folder + ResultName() + ".png";
    EXPECT_EQ(Export(false, ".png"), png);
    const QString second = Export(false, ".png");
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(folder + ResultName()) +
                                   "_\\d{8}_\\d{6}\\.png$")
                    .match(second)
                    .hasMatch())
        << second.toStdString();
    EXPECT_TRUE(IsImage(png));
    EXPECT_TRUE(IsImage(second));
    EXPECT_EQ(window().m_pHDRStatistic->value(QStringLiteral("m_iImagesExported")) - exported, 4);
}

TEST_F(SendTo, OriginalPathTakesPrefixAndSuffixAndNeverOverwrites)
{
    HDRMainWindow& w = window();
    w.m_pOptionsWindow->m_pExportPrefixLineEdit->setText(QStringLiteral("A"));
    w.m_pOptionsWindow->m_pExportSuffixLineEdit->setText(QStringLiteral("B"));
    const QString beside = m_Dir.filePath(QStringLiteral("photos/A_") + ResultName() + "_B.tif");
    EXPECT_EQ(Export(true, ".tif32"), beside);
    EXPECT_TRUE(IsImage(beside));
    const QByteArray first = [&] {
        QFile f(beside);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString next = Export(true, ".tif32");
    EXPECT_NE(next, beside);
    EXPECT_TRUE(next.startsWith(m_Dir.filePath(QStringLiteral("photos/A_") + ResultName() + "_B_")));
    EXPECT_TRUE(next.endsWith(".tif"));
    QFile again(beside);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first);   // the earlier export is kept
    // The host's source folder wins over the master's.
    w.m_strPluginSourcePath = m_Dir.filePath(QStringLiteral("host/"));
    QDir().mkpath(w.m_strPluginSourcePath);
    EXPECT_EQ(Export(true, ".jpg"), m_Dir.filePath(QStringLiteral("host/A_") + ResultName() + "_B.jpg"));
}

TEST_F(SendTo, FilterPluginModeWritesTheHostsFileAndCloses)
{
    HDRMainWindow& w = window();
    const QString back = m_Dir.filePath(QStringLiteral("host back"));
    QDir().mkpath(back);
    QFile old(back + "/result.tiff");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    w.m_strPluginType = QStringLiteral("FILTER");
    w.m_strPluginExportPath = back;
    w.m_strPluginExportImage = QStringLiteral("../result.tiff");   // a name only, never a folder
    w.saveProjectAct->setEnabled(true);
    MP_UI_SetAskToSave(1);
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    auto modal = std::make_shared<bool>(false);
    AnswerNextModal([modal](QWidget* widget) {
        *modal = true;
        widget->close();
    }, 500);
    bool saved = false;
    EXPECT_EQ(Export(false, ".jpg", &saved, false), QString());   // no editor started
    EXPECT_TRUE(saved);
    QTest::qWait(300);
    EXPECT_FALSE(*modal);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(IsImage(back + "/result.tiff"));
    EXPECT_FALSE(QFileInfo::exists(m_Dir.filePath(QStringLiteral("result.tiff"))));
    EXPECT_EQ(FilesIn(back), QStringList{ "result.tiff" });
    w.show();
    w.saveProjectAct->setEnabled(false);
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
}

TEST_F(SendTo, RefusedExportsKeepTheWindowAndStartNothing)
{
    HDRMainWindow& w = window();
    struct SCase
    {
        const char* name;
        std::function<void()> enter;
        QString notice;
    };
    const QString user = m_Dir.filePath(QStringLiteral("tmp/tarvo-%1").arg(::getuid()));
    const QString elsewhere = m_Dir.filePath(QStringLiteral("elsewhere"));
    const SCase cases[] = {
        { "filter plug-in mode without an export path",
          [&] {
              w.m_strPluginType = QStringLiteral("FILTER");
              w.m_strPluginExportImage = QStringLiteral("r.tif");
          },
          "Das Filter-Plugin hat keinen Zielpfad übergeben. Das Ergebnis wurde nicht gespeichert." },
        { "the user's folder is a link",
          [&] {
              QFile::link(elsewhere, user);
          },
          "Der Exportordner ist nicht sicher und wird nicht verwendet: " + m_Dir.filePath("tmp") +
              "/TARVOKorrelExport/" },
        { "the export folder is a link",
          [&] {
              QFile::remove(user);
              QDir().mkpath(user);
              QFile::link(elsewhere + "/TARVOKorrelExport", user + "/TARVOKorrelExport");
          },
          "Der Exportordner ist nicht sicher und wird nicht verwendet: " + m_Dir.filePath("tmp") +
              "/TARVOKorrelExport/" },
    };
    QDir().mkpath(elsewhere + "/TARVOKorrelExport");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        QFile bait(elsewhere + "/TARVOKorrelExport/keep.tif");
        ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
        bait.close();
        auto text = std::make_shared<QString>();
        AnswerNextModal([text](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                *text = box->text();
            widget->close();
        });
        bool saved = true;
        EXPECT_EQ(Export(false, ".tif", &saved, false), QString());
        EXPECT_FALSE(saved);
        EXPECT_EQ(*text, c.notice);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(QFileInfo::exists(elsewhere + "/TARVOKorrelExport/keep.tif"));   // nothing cleaned there
        w.m_strPluginType.clear();
    }
}

} // namespace
