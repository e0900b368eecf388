// Export to other programs: the result of a loaded series saved for another
// program, which a fake editor script records; the user's export folder,
// saving beside the master and the host's file in filter-plug-in mode.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_statistic.h"
#include "tests/gui/shell/modal_script.h"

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

// Saves the fused result of a small loaded series for another program and checks both the file
// written and the argument that program received. The fixture points TMPDIR at its own folder,
// writes a shell script as the editor and loads two photos; Export then calls the window and waits
// for the script's answer file. SendToSlots builds on this with a script for each editor entry and
// goes through the window's send slots instead. The main window and its options are shared state,
// so set-up clears and tear-down restores them around the base class calls.
class SendTo : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        m_SavedTmp = qgetenv("TMPDIR");
        QDir().mkpath(m_Dir.filePath(QStringLiteral("tmp")));
        // Must be set before the first export, since the expected export folder lies below this
        // directory. That keeps the cases away from the user's real folder.
        qputenv("TMPDIR", QFile::encodeName(m_Dir.filePath(QStringLiteral("tmp"))));
        HDRMainWindow& w = window();
        // A leftover "FILTER" type or host path would divert the exports to the host's folder, so
        // the plug-in fields start empty.
        w.m_strPluginType.clear();
        w.m_strPluginSourcePath.clear();
        w.m_strPluginExportPath.clear();
        w.m_strPluginExportImage.clear();
        w.m_pOptionsWindow->m_pAutoSaveImagePreviewModeCheckBox->setChecked(true);
        // With prefix and suffix empty the expected name is just the result name plus the
        // extension.
        w.m_pOptionsWindow->m_pExportPrefixLineEdit->clear();
        w.m_pOptionsWindow->m_pExportSuffixLineEdit->clear();
        // The editor writes the argument it got into a file of its own.
        m_Editor = m_Dir.filePath(QStringLiteral("editor.sh"));
        QFile script(m_Editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Written under a temporary name and then renamed, so the answer file appears complete.
        // Export polls for its existence and could otherwise read half a path. $0 is the script's
        // own path, which puts the answer beside it.
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg.tmp\" && mv \"$0.arg.tmp\" \"$0.arg\"\n");
        // Closed before any export, because Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Comes last, so the series is loaded with the options and folders above already in place.
        LoadSeries();
    }
    void TearDown() override
    {
        HDRMainWindow& w = window();
        w.m_strPluginType.clear();
        w.m_pOptionsWindow->m_pAutoSaveImagePreviewModeCheckBox->setChecked(false);
        w.m_pOptionsWindow->m_pExportSuffixLineEdit->setText(QStringLiteral("TARVO"));
        qputenv("TMPDIR", m_SavedTmp);
        // The base class is torn down last, after the window's fields have been put back.
        CCalcWindowTest::TearDown();
    }
    void LoadSeries()
    {
        QStringList paths;
        for (int i = 0; i < 2; ++i) {
            paths << m_Dir.filePath(QStringLiteral("photos/shot_%1.jpg").arg(i + 1));
            // The first photo has greys 40 to 103 and the second 140 to 203 over 64 columns, so
            // both stay within 8 bits and differ in brightness like two exposures.
            ASSERT_TRUE(TestSupport::WriteGreyPhoto(paths.back(), 64, 48, [=](int x, int) { return 40 + 100 * i + x; }, FIF_JPEG));
        }
        testing::internal::CaptureStdout();
        window().loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(window().m_pExposureSeries, nullptr);
        // The fused image is what gets exported, so without it the cases would have nothing to
        // save.
        ASSERT_NE(window().m_pExposureSeries->m_pImage, nullptr);
    }
    // Expected names are asked from the series, so the cases don't depend on how a result name is
    // built.
    QString ResultName() const { return window().m_pExposureSeries->GetResultFileName(30, false); }
    QString ExportFolder() const
    {
        // The user id is part of the path, and the trailing slash lets the cases append a file
        // name directly.
        return m_Dir.filePath(QStringLiteral("tmp/tarvo-%1/TARVOKorrelExport/").arg(::getuid()));
    }
    // Exports and returns the path the editor received (empty when it was
    // not started: waited for only while an editor is expected).
    QString Export(bool originalPath, const QString& format, bool* saved = nullptr, bool editorExpected = true)
    {
        // An answer left by an earlier export would end the wait at once and be returned as the
        // new one.
        QFile::remove(m_Editor + ".arg");
        testing::internal::CaptureStdout();
        const bool written = window().saveResultImageAndSendTo(m_Editor, originalPath, format);
        // Kept for the cases that look for a line in the output; it holds the latest export only.
        m_strLog = QString::fromStdString(testing::internal::GetCapturedStdout());
        if (saved)
            *saved = written;
        QElapsedTimer clock;
        clock.start();
        // Waits up to 5000 ms for an editor that should start. If nothing was written or none is
        // expected, 300 ms are still spent, to notice one that was started by mistake. qWait keeps
        // the event loop running meanwhile.
        while (!QFileInfo::exists(m_Editor + ".arg") && clock.elapsed() < (written && editorExpected ? 5000 : 300))
            QTest::qWait(10);
        QFile arg(m_Editor + ".arg");
        return arg.open(QIODevice::ReadOnly) ? QString::fromUtf8(arg.readAll()) : QString();
    }
    // Plain files sorted by name; a folder that does not exist gives an empty list, which the
    // refusal cases rely on.
    QStringList FilesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_Dir;
    QByteArray m_SavedTmp;
    QString m_Editor;
    QString m_strLog;
};

// FreeImage judges by the file's content, not by its extension, so an empty or text file fails
// whatever its name.
bool IsImage(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return FreeImage_GetFileType(name.constData(), 0) != FIF_UNKNOWN;
}

TEST_F(SendTo, ExportFolderTiffIsReplacedAndPngGetsTheTimeStamp)
{
    const QString folder = ExportFolder();
    const QString tif = folder + ResultName() + ".tif";
    // The counter may already stand above zero, so its value is noted here and the difference is
    // checked at the end.
    const int exported = window().m_pHDRStatistic->value(QStringLiteral("m_iImagesExported"));
    EXPECT_EQ(Export(false, ".tif"), tif);
    EXPECT_EQ(Export(false, ".tif"), tif);
    // The log belongs to the second export, the one that found a file in its way.
    EXPECT_TRUE(m_strLog.contains("Remove File: " + tif)) << m_strLog.toStdString();
    EXPECT_EQ(FilesIn(folder), QStringList{ ResultName() + ".tif" });
    EXPECT_TRUE(IsImage(tif));
    // None of the group and other bits may be set: the folder is for its owner alone.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                                 QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
              QFileDevice::Permissions());

    const QString png = folder + ResultName() + ".png";
    EXPECT_EQ(Export(false, ".png"), png);
    const QString second = Export(false, ".png");
    // A second PNG keeps the first and gets "_", eight digits, "_" and six digits before the
    // extension. The path is escaped because it may contain characters with a meaning in a
    // pattern.
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(folder + ResultName()) +
                                   "_\\d{8}_\\d{6}\\.png$")
                    .match(second)
                    .hasMatch())
        << second.toStdString();
    EXPECT_TRUE(IsImage(png));
    EXPECT_TRUE(IsImage(second));
    // Two TIFF and two PNG exports make 4; the replaced TIFF counts as well.
    EXPECT_EQ(window().m_pHDRStatistic->value(QStringLiteral("m_iImagesExported")) - exported, 4);
}

TEST_F(SendTo, OriginalPathTakesPrefixAndSuffixAndNeverOverwrites)
{
    HDRMainWindow& w = window();
    w.m_pOptionsWindow->m_pExportPrefixLineEdit->setText(QStringLiteral("A"));
    w.m_pOptionsWindow->m_pExportSuffixLineEdit->setText(QStringLiteral("B"));
    // Prefix and suffix are joined with underscores, and the folder is the one the photos were
    // loaded from.
    const QString beside = m_Dir.filePath(QStringLiteral("photos/A_") + ResultName() + "_B.tif");
    // The ".tif32" format ends up in a file with the plain ".tif" extension.
    EXPECT_EQ(Export(true, ".tif32"), beside);
    EXPECT_TRUE(IsImage(beside));
    // The bytes are read before the second export, so they can prove that it did not touch the
    // first file.
    const QByteArray first = [&] {
        QFile f(beside);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString next = Export(true, ".tif32");
    EXPECT_NE(next, beside);
    // The free name is formed by adding to the end, after the suffix, and the extension stays
    // ".tif".
    EXPECT_TRUE(next.startsWith(m_Dir.filePath(QStringLiteral("photos/A_") + ResultName() + "_B_")));
    EXPECT_TRUE(next.endsWith(".tif"));
    QFile again(beside);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first);   // the earlier export is kept
    // The host's source folder wins over the master's.
    w.m_strPluginSourcePath = m_Dir.filePath(QStringLiteral("host/"));
    // The folder is created here so that the export finds it; the expected path below then lies in
    // host and no longer in photos.
    QDir().mkpath(w.m_strPluginSourcePath);
    EXPECT_EQ(Export(true, ".jpg"), m_Dir.filePath(QStringLiteral("host/A_") + ResultName() + "_B.jpg"));
}

TEST_F(SendTo, FilterPluginModeWritesTheHostsFileAndCloses)
{
    HDRMainWindow& w = window();
    const QString back = m_Dir.filePath(QStringLiteral("host back"));
    QDir().mkpath(back);
    // The host's file exists beforehand and holds plain text, so the later image check can pass
    // only if it was replaced.
    QFile old(back + "/result.tiff");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    w.m_strPluginType = QStringLiteral("FILTER");
    w.m_strPluginExportPath = back;
    w.m_strPluginExportImage = QStringLiteral("../result.tiff");   // a name only, never a folder
    // Turns on what could make closing ask about unsaved work, so that the missing question below
    // means something.
    w.saveProjectAct->setEnabled(true);
    MP_UI_SetAskToSave(1);
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    // Shared ownership, because the handler may still be pending when the locals of this case are
    // gone.
    auto modal = std::make_shared<bool>(false);
    AnswerNextModal([modal](QWidget* widget) {
        *modal = true;
        widget->close();
    }, 500);
    bool saved = false;
    // The requested ".jpg" does not decide the name: the file is called result.tiff, as the host
    // asked.
    EXPECT_EQ(Export(false, ".jpg", &saved, false), QString());   // no editor started
    EXPECT_TRUE(saved);
    // Gives the event loop time to close the window and to bring up a late question before both
    // are checked.
    QTest::qWait(300);
    EXPECT_FALSE(*modal);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(IsImage(back + "/result.tiff"));
    // This is where "../result.tiff" would lead if the folder part were followed.
    EXPECT_FALSE(QFileInfo::exists(m_Dir.filePath(QStringLiteral("result.tiff"))));
    EXPECT_EQ(FilesIn(back), QStringList{ "result.tiff" });
    // The window is shared, so it is shown again for the cases that follow.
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
        // Runs when its turn comes, not when the table is built. The order counts: the third case
        // removes the link that the second one made.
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
              // The first argument is the target and the second the link, so the user's folder now
              // leads to elsewhere.
              QFile::link(elsewhere, user);
          },
          "Der Exportordner ist nicht sicher und wird nicht verwendet: " + m_Dir.filePath("tmp") +
              "/TARVOKorrelExport/" },
        { "the export folder is a link",
          [&] {
              // Removes the link itself and not what it points to; a real folder takes its place,
              // with the link one level deeper.
              QFile::remove(user);
              QDir().mkpath(user);
              QFile::link(elsewhere + "/TARVOKorrelExport", user + "/TARVOKorrelExport");
          },
          "Der Exportordner ist nicht sicher und wird nicht verwendet: " + m_Dir.filePath("tmp") +
              "/TARVOKorrelExport/" },
    };
    // The target has to exist, so the links resolve to a usable folder and the refusal is due to
    // the link rather than to a missing directory.
    QDir().mkpath(elsewhere + "/TARVOKorrelExport");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        // Lies where both links lead. It would disappear if the export cleared old files through
        // the link.
        QFile bait(elsewhere + "/TARVOKorrelExport/keep.tif");
        ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
        bait.close();
        auto text = std::make_shared<QString>();
        AnswerNextModal([text](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                *text = box->text();
            widget->close();
        });
        // Starts as true, so the false expected below has to come from the call.
        bool saved = true;
        EXPECT_EQ(Export(false, ".tif", &saved, false), QString());
        EXPECT_FALSE(saved);
        EXPECT_EQ(*text, c.notice);
        // A successful filter export closes the window, a refused one must leave it open.
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(QFileInfo::exists(elsewhere + "/TARVOKorrelExport/keep.tif"));   // nothing cleaned there
        // Undoes the first case, otherwise the link cases would take the filter path and get its
        // notice.
        w.m_strPluginType.clear();
    }
}

// ---- The send slots: editors, format, sibling programs and refusals -------------------

class SendToSlots : public SendTo
{
protected:
    void SetUp() override
    {
        // Runs first, because the scripts below are written into the folder that it prepares and
        // checks.
        SendTo::SetUp();
        HDROptionsWindow& options = *window().m_pOptionsWindow;
        m_iFormat = options.m_pExportFormatComboBox->currentIndex();
        m_bOriginal = options.m_pUseOriginalPathCheckBox->isChecked();
        // With this off the slots write into the export folder, where the cases look for the
        // files.
        options.m_pUseOriginalPathCheckBox->setChecked(false);
        // Twelve editors, each writing how many arguments it got and the
        // first into a file of its own.
        for (int i = 0; i < HDROptionsWindow::c_iEditorCount; ++i) {
            // Noted before the field is overwritten, so tear-down can give back the user's own
            // path.
            m_astrSaved[i] = options.m_pExternalEditorPathLineEdit[i]->text();
            const QString program = m_Dir.filePath(QStringLiteral("editor%1.sh").arg(i));
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // The argument count is reported as well: "1|" shows that the path arrived whole, as a
            // single argument.
            script.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.arg.tmp\" && mv \"$0.arg.tmp\" \"$0.arg\"\n");
            script.close();
            QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            options.m_pExternalEditorPathLineEdit[i]->setText(program);
        }
    }
    void TearDown() override
    {
        HDRMainWindow& w = window();
        HDROptionsWindow& options = *w.m_pOptionsWindow;
        for (int i = 0; i < HDROptionsWindow::c_iEditorCount; ++i)
            options.m_pExternalEditorPathLineEdit[i]->setText(m_astrSaved[i]);
        options.selectEditor(0);
        options.m_pExportFormatComboBox->setCurrentIndex(m_iFormat);
        options.m_pUseOriginalPathCheckBox->setChecked(m_bOriginal);
        w.m_bExampleProjectLoaded = false;
        w.m_lstKorrelNames.clear();
        w.m_lstKorrelApplications.clear();
        // Clearing the box changes its current index; the blocker keeps that from reaching the
        // window and stays in force to the end of this method.
        const QSignalBlocker quiet(w.sendToKorrelComboBox);
        w.sendToKorrelComboBox->clear();
        SendTo::TearDown();
    }
    // "<count>|<first argument>" as the editor received them (empty when it
    // was not started), waiting for the expected one.
    QString Received(int editor, bool expected)
    {
        const QString file = m_Dir.filePath(QStringLiteral("editor%1.sh.arg").arg(editor));
        QElapsedTimer clock;
        clock.start();
        // An editor that is not expected gets no waiting time, just one look, which keeps the
        // loops over all the editors short.
        while (!QFileInfo::exists(file) && clock.elapsed() < (expected ? 5000 : 0))
            QTest::qWait(10);
        QFile arg(file);
        const QString text = arg.open(QIODevice::ReadOnly) ? QString::fromUtf8(arg.readAll()) : QString();
        // Removed after reading, so the next call for this editor sees a fresh answer or none.
        QFile::remove(file);
        return text;
    }
    // Runs the call and returns the texts of the boxes it showed.
    QStringList Run(const std::function<void()>& call)
    {
        // Has to exist before the call, because a modal box blocks inside it and must be answered
        // from there.
        TestSupport::CModalScript script;
        testing::internal::CaptureStdout();
        call();
        testing::internal::GetCapturedStdout();
        return script.m_lstSeen;
    }

    QString m_astrSaved[HDROptionsWindow::c_iEditorCount];
    int m_iFormat = 0;
    bool m_bOriginal = false;
};

TEST_F(SendToSlots, FormatEntriesGiveTheirSuffix)
{
    EXPECT_EQ(HDRMainWindow::exportFormatSuffix(0), ".tif");
    EXPECT_EQ(HDRMainWindow::exportFormatSuffix(1), ".jpg");
    EXPECT_EQ(HDRMainWindow::exportFormatSuffix(2), ".tiff");
    // 3 and -1 lie outside the listed entries and fall back to ".tiff", the same as entry 2.
    EXPECT_EQ(HDRMainWindow::exportFormatSuffix(3), ".tiff");
    EXPECT_EQ(HDRMainWindow::exportFormatSuffix(-1), ".tiff");
    HDRMainWindow& w = window();
    const char* const suffixes[] = { ".tif", ".jpg", ".tiff" };
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        w.m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(entry);
        // Editor 4 is chosen rather than the first, so the answer also shows that the selection is
        // followed.
        w.m_pOptionsWindow->selectEditor(4);
        EXPECT_TRUE(Run([&] { w.sendResultImageTo(); }).isEmpty());
        const QString got = Received(4, true);
        EXPECT_EQ(got, "1|" + ExportFolder() + ResultName() + suffixes[entry]);
        // mid(2) cuts off the leading "1|" and leaves the path.
        EXPECT_TRUE(IsImage(got.mid(2)));
    }
}

TEST_F(SendToSlots, MenuEntryKSelectsEditorKMinusOne)
{
    HDRMainWindow& w = window();
    // The first and last entries, plus two between them; 1 and 2 use the plain slots, 5 and 12 the
    // Action ones, for example sendResultImageToNo5Action.
    for (const int k : { 1, 2, 5, 12 }) {
        SCOPED_TRACE(k);
        // the plain slots and their Action twins alike
        const QByteArray slot = "sendResultImageToNo" + QByteArray::number(k) + (k > 2 ? "Action" : "");
        // Invoked by name, so a slot that doesn't exist is no compile error; it shows when the
        // editor's answer below stays empty.
        EXPECT_TRUE(Run([&] { QMetaObject::invokeMethod(&w, slot.constData()); }).isEmpty());
        EXPECT_EQ(w.m_pOptionsWindow->m_iSelectedExternalEditor, k - 1);
        const QString got = Received(k - 1, true);
        EXPECT_TRUE(got.startsWith("1|" + ExportFolder() + ResultName())) << got.toStdString();
        EXPECT_TRUE(IsImage(got.mid(2)));
        // The expected answer has been collected by now, so any further one would come from an
        // editor started in addition.
        for (int other = 0; other < HDROptionsWindow::c_iEditorCount; ++other)
            if (other != k - 1)
                EXPECT_TRUE(Received(other, false).isEmpty()) << other;
    }
    // The menu's texts follow the editor names.
    w.m_pOptionsWindow->m_strExternalEditorName[6] = QStringLiteral("Seven");
    w.updateSendToActionNames();
    EXPECT_EQ(w.sendResultImageToNo7Act->text(), "Seven");
    w.m_pOptionsWindow->m_strExternalEditorName[6] = QStringLiteral("---");
    w.updateSendToActionNames();
}

TEST_F(SendToSlots, SiblingProgramGetsTheResult)
{
    HDRMainWindow& w = window();
    const QString program = m_Dir.filePath(QStringLiteral("editor9.sh"));
    w.m_lstKorrelNames = QStringList{ "Aye", "Bee" };
    // Names and programs are matched by position: "Bee" at index 1 belongs to editor9, and editor8
    // is there to catch a wrong index.
    w.m_lstKorrelApplications = QStringList{ m_Dir.filePath(QStringLiteral("editor8.sh")), program };
    {
        // Filling the box and choosing an entry would otherwise send index changes to the window
        // while it is being prepared.
        const QSignalBlocker quiet(w.sendToKorrelComboBox);
        w.sendToKorrelComboBox->addItems(w.m_lstKorrelNames);
        w.sendToKorrelComboBox->setCurrentIndex(1);
    }
    w.m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(1);
    // A disabled action ignores trigger(), so it is enabled for this case and disabled again
    // afterwards.
    w.sendResultImageToKorrelAct->setEnabled(true);
    EXPECT_TRUE(Run([&] { w.sendResultImageToKorrelAct->trigger(); }).isEmpty());
    EXPECT_EQ(Received(9, true), "1|" + ExportFolder() + ResultName() + ".jpg");
    EXPECT_TRUE(Received(8, false).isEmpty());
    w.sendResultImageToKorrelAct->setEnabled(false);
}

TEST_F(SendToSlots, FilterModeAndExampleProjectsAreRefused)
{
    HDRMainWindow& w = window();
    const QString filterText =
        "Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.";
    const QString exampleText = "Beispielprojekte können nicht exportiert werden.";
    w.m_lstKorrelNames = QStringList{ "Aye" };
    w.m_lstKorrelApplications = QStringList{ m_Dir.filePath(QStringLiteral("editor0.sh")) };
    {
        const QSignalBlocker quiet(w.sendToKorrelComboBox);
        w.sendToKorrelComboBox->addItems(w.m_lstKorrelNames);
    }
    struct SCase
    {
        const char* name;
        bool filter, example;
        std::function<void()> call;
        QString notice;
    };
    // The slots are called directly and not through their actions, so the refusal has to come from
    // the slots. When both conditions hold, the filter notice wins.
    const std::vector<SCase> cases = {
        { "menu entry, filter mode", true, false, [&] { w.sendResultImageToNo3Action(); }, filterText },
        { "menu action, filter mode", true, false, [&] { w.sendResultImageToAction(); }, filterText },
        { "sibling, filter mode", true, false, [&] { w.sendResultImageToKorrel(); }, filterText },
        { "sibling, filter mode and example", true, true, [&] { w.sendResultImageToKorrel(); }, filterText },
        { "editor, example", false, true, [&] { w.sendResultImageTo(); }, exampleText },
        { "menu entry, example", false, true, [&] { w.sendResultImageToNo2Action(); }, exampleText },
        { "sibling, example", false, true, [&] { w.sendResultImageToKorrel(); }, exampleText },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        w.m_strPluginType = c.filter ? QStringLiteral("FILTER") : QString();
        w.m_bExampleProjectLoaded = c.example;
        // The whole list is compared, so a second box would fail the case too.
        EXPECT_EQ(Run(c.call), QStringList{ c.notice });
        w.m_strPluginType.clear();
        w.m_bExampleProjectLoaded = false;
        // The refusal must come before saving: neither a file nor a started editor may be left
        // behind.
        EXPECT_TRUE(FilesIn(ExportFolder()).isEmpty());
        for (int e = 0; e < HDROptionsWindow::c_iEditorCount; ++e)
            EXPECT_TRUE(Received(e, false).isEmpty()) << e;
    }
}

TEST_F(SendToSlots, WithoutAnEditorTheUserPicksOneOrNothingIsSent)
{
    HDRMainWindow& w = window();
    // A path to a file that does not exist counts as having no editor.
    w.m_pOptionsWindow->m_pExternalEditorPathLineEdit[6]->setText(m_Dir.filePath(QStringLiteral("missing")));
    w.m_pOptionsWindow->selectEditor(6);
    // cancelled: nothing sent, no message
    EXPECT_EQ(Run([&] { w.sendResultImageTo(); }), QStringList{ "<file dialog>" });
    EXPECT_TRUE(FilesIn(ExportFolder()).isEmpty());
    // in filter-plug-in mode the empty path goes to the host's export
    w.m_strPluginType = QStringLiteral("FILTER");
    // The editor is still missing, yet no file dialog may open. The host's export path is empty
    // since set-up, so its notice is the single box.
    const QStringList seen = Run([&] { w.sendResultImageTo(); });
    EXPECT_FALSE(seen.contains("<file dialog>"));
    EXPECT_EQ(seen, QStringList{ "Das Filter-Plugin hat keinen Zielpfad übergeben. Das Ergebnis wurde nicht gespeichert." });
    w.m_strPluginType.clear();
}

} // namespace
