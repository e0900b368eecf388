// Journey 8: the result name's prefix and the undo amount changed in the
// options window hold after a restart, and are used: the sent result carries
// the prefix beside the master, and the timeline keeps that many undo points.

#include "tests/journey/journey_restart.h"

#include "gui/docks/hdr_timeline_dock.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

// Drives the main window through its options dialog, restarts it, and checks both that the
// settings were kept and that sending a result and setting undo points obey them. The dialog is
// filled in by a script callback, registered before the action that opens it, and a flag set there
// reports back to the test. JourneyOptions starts the X11 tests under Xvfb unless it already runs
// on X11; the fixture supplies the window and the restart.
class JourneyOptionsX11 : public Journey::CJourneyRestartTest
{
};

// The options window's tab whose page holds the widget, made current.
void ShowOptionsTabOf(HDROptionsWindow* options, QWidget* widget)
{
    // isAncestorOf finds the page however deeply the widget is nested in it; with no match the
    // current tab stays. The short wait lets events run, so the page can show before clicks and
    // keys arrive.
    for (int i = 0; i < options->m_pTabWidget->count(); ++i)
        if (options->m_pTabWidget->widget(i)->isAncestorOf(widget)) {
            options->m_pTabWidget->setCurrentIndex(i);
            QTest::qWait(10);
            return;
        }
}

} // namespace

TEST(JourneyOptions, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyOptionsX11.*"), 1);
}

TEST_F(JourneyOptionsX11, PrefixAndUndoAmountHoldAfterARestartAndAreUsed)
{
    const QString editor = QStringLiteral("/bin/true");
    ASSERT_TRUE(QFileInfo(editor).isExecutable());
    {
        CJourneyScript script;
        // Stays false if the options window never comes up or the amount was not chosen, so the
        // assertion after the trigger catches both.
        bool filled = false;
        script.OnDialog([&](QDialog* dialog) {
            auto* options = qobject_cast<HDROptionsWindow*>(dialog);
            if (!options)
                return false;
            ShowOptionsTabOf(options, options->m_pExportPrefixLineEdit);
            options->m_pExportPrefixLineEdit->clear();
            QTest::keyClicks(options->m_pExportPrefixLineEdit, QStringLiteral("Urlaub"));
            // A click toggles the box, so it is clicked only while unchecked; otherwise it would
            // switch the setting off.
            if (!options->m_pUseOriginalPathCheckBox->isChecked())
                QTest::mouseClick(options->m_pUseOriginalPathCheckBox, Qt::LeftButton);
            options->m_pExternalEditorPathLineEdit[0]->clear();
            QTest::keyClicks(options->m_pExternalEditorPathLineEdit[0], editor);
            ShowOptionsTabOf(options, options->m_pUndoMaxAmount);
            // findText gives -1 when no entry reads exactly 5; that clears the selection, the text
            // then differs and filled stays false.
            options->m_pUndoMaxAmount->setCurrentIndex(options->m_pUndoMaxAmount->findText(QStringLiteral("5")));
            filled = options->m_pUndoMaxAmount->currentText() == QStringLiteral("5");
            QTest::mouseClick(options->m_pConfirmButton, Qt::LeftButton);
            return true;
        });
        window().propertiesAct->trigger();
        ASSERT_TRUE(filled) << script.m_lstSeen.join('\n').toStdString();
        EXPECT_FALSE(window().m_pOptionsWindow->isVisible());
    }

    RestartProgram();
    HDROptionsWindow* options = window().m_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getFileNamePrefix(), QStringLiteral("Urlaub"));
    EXPECT_EQ(options->getMaxUndoLevels(), 5);
    EXPECT_TRUE(options->m_pUseOriginalPathCheckBox->isChecked());

    CJourneyScript script;
    script.Answer(QStringLiteral("Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie "
                                 "die Undo-Punkte automatisch bereinigen lassen?"),
                  QStringLiteral("Ja"));
    const QStringList frames = LoadJourneyBracket(script, 240, 180);
    ASSERT_EQ(frames.size(), 5) << script.m_lstSeen.join('\n').toStdString();
    const QDir folder = QFileInfo(frames.first()).absoluteDir();
    // Listed before sending, so that the new file can be told apart from the frames by name.
    const QStringList before = folder.entryList(QDir::Files);

    // The result sent to the first external program lands beside the master
    // with the prefix.
    window().sendResultImageToNo1Act->trigger();
    QStringList added;
    for (const QString& name : folder.entryList(QDir::Files))
        if (!before.contains(name))
            added << name;
    ASSERT_EQ(added.size(), 1) << added.join(' ').toStdString() << "\n" << script.m_lstSeen.join('\n').toStdString();
    EXPECT_TRUE(added.first().startsWith(QStringLiteral("Urlaub_"))) << added.first().toStdString();
    EXPECT_GT(QFileInfo(folder.filePath(added.first())).size(), 1000);

    // Seven undo points set by hand: the timeline keeps five.
    HDRTimelineDockWidget* timeline = window().m_pTimelineDock;
    ASSERT_NE(timeline, nullptr);
    // Two more than the limit of 5, so without the cap the count would reach 7.
    for (int i = 0; i < 7; ++i) {
        testing::internal::CaptureStdout();
        window().setUndoAct->trigger();
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(timeline->getEntryCount(), 5) << script.m_lstSeen.join('\n').toStdString();
}
