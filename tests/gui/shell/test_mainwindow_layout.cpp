// Window layout, collapsible sections, the last dialog folder and filters,
// and the keyboard shortcuts read from "shortcuts.ini".

#include "tests/gui/shell/mainwindow_fixture.h"

#include "foundation/app_paths.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/docks/hdr_infodock.h"
#include "foundation/shortcuts.h"
#include "gui/windows/hdr_about_window.h"
#include "gui/windows/hdr_shortcut_window.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/hdr_tmstyle_window.h"
#include "gui/windows/hdr_welcome_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/fixture_translator.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolBar>

using TestSupport::BuildQuietWindow;
using TestSupport::CMainWindowHome;

namespace {

QString WindowIni(const CMainWindowHome& home)
{
    return home.userFolder() + QStringLiteral("window.ini");
}

void WriteKeys(const QString& path, const QVariantMap& keys)
{
    // The old file is removed first, so the new one holds exactly the given keys. The tests for
    // absent keys depend on that.
    QFile::remove(path);
    QSettings file(path, QSettings::IniFormat);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        file.setValue(it.key(), it.value());
}

} // namespace

TEST(WindowLayout, SaveThenRestoreGivesBackGeometryDocksAndViewActions)
{
    CMainWindowHome home;
    QRect geometry;
    {
        // The first window lives in this block only. The second one below therefore gets its
        // layout from the stored file and not from an object that still exists.
        auto w = BuildQuietWindow();
        w->show();
        w->setGeometry(120, 90, 1500, 900);
        geometry = w->geometry();
        w->addDockWidget(Qt::RightDockWidgetArea, w->m_pExposureSeriesDock);
        for (QAction* a : { w->showExifAct, w->showHistogramAct, w->compareWindowAct, w->frameColorAct })
            a->setChecked(true);
        w->m_pImagePreview->additionalButton()->setChecked(true);
        EXPECT_TRUE(w->close()); // an accepted close saves the layout
    }
    const QSettings stored(WindowIni(home), QSettings::IniFormat);
    // The keys must be there for widgets this test never touched too, such as the timeline, so a
    // save writes the full set.
    const QStringList keys = { "window/geometry",        "window/state",        "presetsdock/width",
                               "presetsdock/height",     "infoact/checked",     "infodock/width",
                               "infodock/height",        "exifact/checked",     "histogramact/checked",
                               "framecoloract/checked",  "imagepreview/additional/checked",
                               "comparewindowact/checked", "timelinewindowact/checked" };
    for (const QString& key : keys)
        EXPECT_TRUE(stored.contains(key)) << key.toStdString();

    auto w = BuildQuietWindow();
    w->show();
    // Only the size is compared, because a window system may place the window at another position.
    EXPECT_EQ(w->geometry().size(), geometry.size());
    EXPECT_EQ(w->dockWidgetArea(w->m_pExposureSeriesDock), Qt::RightDockWidgetArea);
    EXPECT_TRUE(w->showExifAct->isChecked());
    EXPECT_TRUE(w->showHistogramAct->isChecked());
    // The test never checked this action; it has to follow the other histogram action.
    EXPECT_TRUE(w->showHistogramMenuAct->isChecked());
    EXPECT_TRUE(w->compareWindowAct->isChecked());
    EXPECT_TRUE(w->frameColorAct->isChecked());
    EXPECT_TRUE(w->m_pImagePreview->frameColorOn()) << "restored by toggling, so the preview follows";
    EXPECT_TRUE(w->m_pImagePreview->additionalButton()->isChecked());
    // Restoring is followed by hiding the sub-windows.
    EXPECT_TRUE(w->m_pExposureSeriesDock->isHidden());
    EXPECT_TRUE(w->toolBarPaint->isHidden());
}

TEST(WindowLayout, RestoreSkipsAbsentKeysAndKeepsItsRules)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    w->show();
    const QSize size(1400, 800);
    w->resize(size);
    QFile::remove(WindowIni(home));

    // Without "window.ini" only the information docks and the timeline act.
    w->showInfoAct->setEnabled(true);
    w->showInfoAct->setChecked(true);
    w->saveOrRestoreWindowState(false);
    EXPECT_EQ(w->size(), size);
    EXPECT_FALSE(w->m_pInfoDockWidget->isHidden());
    EXPECT_TRUE(w->m_pInfoDockWidgetStart->isHidden());
    w->showInfoAct->setEnabled(false);
    w->saveOrRestoreWindowState(false);
    EXPECT_TRUE(w->m_pInfoDockWidget->isHidden());
    EXPECT_FALSE(w->m_pInfoDockWidgetStart->isHidden());

    // A width without its height does not resize; both do (the dock's width
    // is fixed, so its height shows the resize).
    w->m_pPresetsDockWidget->setFloating(true);
    const int width = w->m_pPresetsDockWidget->width();
    w->m_pPresetsDockWidget->resize(width, 400);
    WriteKeys(WindowIni(home), { { "presetsdock/width", width } });
    w->saveOrRestoreWindowState(false);
    EXPECT_EQ(w->m_pPresetsDockWidget->height(), 400);
    // WriteKeys() replaces the file, so the height now stands without its width. The dock keeps
    // 400 until both keys are there, and only then takes 444.
    WriteKeys(WindowIni(home), { { "presetsdock/height", 444 } });
    w->saveOrRestoreWindowState(false);
    EXPECT_EQ(w->m_pPresetsDockWidget->height(), 400);
    WriteKeys(WindowIni(home), { { "presetsdock/width", width }, { "presetsdock/height", 444 } });
    w->saveOrRestoreWindowState(false);
    EXPECT_EQ(w->m_pPresetsDockWidget->height(), 444);

    // The frame-colour action is toggled only when the stored state differs.
    QSignalSpy toggles(w->frameColorAct, &QAction::toggled);
    // Starting from the state the action happens to have keeps the test valid for either default.
    // Storing the same value must give no toggle, storing the opposite exactly one.
    const bool current = w->frameColorAct->isChecked();
    WriteKeys(WindowIni(home), { { "framecoloract/checked", current } });
    w->saveOrRestoreWindowState(false);
    EXPECT_EQ(toggles.count(), 0);
    WriteKeys(WindowIni(home), { { "framecoloract/checked", !current } });
    w->saveOrRestoreWindowState(false);
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_EQ(w->frameColorAct->isChecked(), !current);
}

// The timeline follows its (empty) content, not the stored key, whether or
// not its action is enabled.
TEST(WindowLayout, CheckedTimelineWithEmptyTimelineEndsUnchecked)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    // The expectations below hold for an empty timeline only, so the test stops here if there are
    // entries.
    ASSERT_EQ(w->m_pTimelineDock->getEntryCount(), 0);
    for (bool enabled : { false, true }) {
        w->timelineWindowAct->setEnabled(enabled);
        // A new spy in each pass starts counting at 0.
        QSignalSpy triggered(w->timelineWindowAct, &QAction::triggered);
        WriteKeys(WindowIni(home), { { "timelinewindowact/checked", true } });
        w->saveOrRestoreWindowState(false);
        EXPECT_FALSE(w->timelineWindowAct->isChecked()) << enabled;
        // A stored true leads to one trigger of the enabled action, after which it ends up
        // unchecked because there are no entries. A disabled QAction emits no triggered(), so that
        // count stays 0.
        EXPECT_EQ(triggered.count(), enabled ? 1 : 0);
        WriteKeys(WindowIni(home), { { "timelinewindowact/checked", false } });
        w->saveOrRestoreWindowState(false);
        EXPECT_FALSE(w->timelineWindowAct->isChecked());
    }
}

TEST(WindowLayout, HideAllSubWindows)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    w->show();
    CPostProcessing setting;
    // The window points to a local object here; the call under test has to clear that pointer,
    // which the last check confirms.
    w->m_pCurrentPostProcessing = &setting;
    const QList<QWidget*> widgets = { w->toolBarPaint,     w->m_pExposureSeriesDock, w->m_pHDROperatorDock,
                                      w->m_pPresetsDockWidget, w->m_pPostProcessingDockWidget, w->m_pExifDock,
                                      w->m_pHistogramDock,  w->m_pImagePreview,    w->toolBarImage,
                                      w->m_pCompareDock,    w->m_pTimelineDock };
    // Everything is shown explicitly first, so a widget found hidden later was hidden by the call.
    for (QWidget* widget : widgets)
        widget->show();
    w->m_pInfoDockWidgetStart->show();
    w->hideAllSubWindows();
    // isHidden() reports the widget's own state, whereas isVisible() would also be false because
    // of a hidden parent.
    for (QWidget* widget : widgets)
        EXPECT_TRUE(widget->isHidden()) << widget->objectName().toStdString();
    // The start information dock is the exception and stays as it was.
    EXPECT_FALSE(w->m_pInfoDockWidgetStart->isHidden());
    EXPECT_EQ(w->m_pCurrentPostProcessing, nullptr);
}

TEST(SmallSettings, CollapsibleSections)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    const QString path = home.userFolder() + QStringLiteral("collapsibles.ini");
    // An empty name reads as true and counts as not stored, and writing to it does nothing: the
    // file is not even created.
    EXPECT_TRUE(w->getCollapsibleState(QString()));
    EXPECT_FALSE(w->hasCollapsibleState(QString()));
    w->setCollapsibleState(QString(), false);
    EXPECT_FALSE(QFile::exists(path));
    // A section that was never stored also reads as true, so hasCollapsibleState() is what tells
    // this default from a stored true.
    EXPECT_TRUE(w->getCollapsibleState(QStringLiteral("PostProcessingDock/Radar")));
    EXPECT_FALSE(w->hasCollapsibleState(QStringLiteral("PostProcessingDock/Radar")));

    // Both names end in "Radar" and differ in the part before the slash. Opposite values show that
    // the full name is the key.
    w->setCollapsibleState(QStringLiteral("PostProcessingDock/Radar"), false);
    w->setCollapsibleState(QStringLiteral("SelectivePainter/Radar"), true);
    EXPECT_TRUE(w->hasCollapsibleState(QStringLiteral("PostProcessingDock/Radar")));
    EXPECT_FALSE(w->getCollapsibleState(QStringLiteral("PostProcessingDock/Radar")));
    EXPECT_TRUE(w->getCollapsibleState(QStringLiteral("SelectivePainter/Radar")));
    // Read from the file itself, to show that the state was written and is not just held in the
    // window.
    EXPECT_FALSE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("PostProcessingDock/Radar")).toBool());
    w->setCollapsibleState(QString(), true);
    // Still two keys: the write with an empty name added none.
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).allKeys().size(), 2);
}

TEST(SmallSettings, LastFolderAndFilters)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    struct SCase
    {
        const char* value;
        bool folderOnly;
        const char* stored;
    };
    // Backslashes become slashes in both modes. With folderOnly, the text is then cut at its last
    // slash without asking whether it names a file, so "C:/Photos/Trip" becomes "C:/Photos" and a
    // trailing slash is all that "/home/user/pictures/" loses. A text without any slash is kept
    // whole.
    const SCase cases[] = {
        { "C:\\Photos\\Trip\\img_01.jpg", true, "C:/Photos/Trip" },
        { "C:/Photos/Trip", true, "C:/Photos" },
        { "img_01.jpg", true, "img_01.jpg" },
        { "C:\\Photos\\Trip\\img_01.jpg", false, "C:/Photos/Trip/img_01.jpg" },
        { "/home/user/pictures/", true, "/home/user/pictures" },
    };
    const QString key = QStringLiteral("lastDialogPath");
    EXPECT_EQ(w->readLastSetting(key), QString());
    const QString path = home.userFolder() + QStringLiteral("lastsaveformat.ini");
    // Put there before the writes below, so the check after the loop can tell whether they keep
    // keys that are not their own.
    QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("lastSavedFormat"), 4);
    for (const SCase& c : cases) {
        w->writeLastSetting(QString::fromUtf8(c.value), key, c.folderOnly);
        EXPECT_EQ(w->readLastSetting(key), QString::fromUtf8(c.stored)) << c.value;
    }
    EXPECT_EQ(w->readLastSetting(QStringLiteral("neverWritten")), QString());
    // The save dialog's own key survives.
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("lastSavedFormat")).toInt(), 4);

    EXPECT_EQ(w->readLastFileFilter(), QString());
    EXPECT_EQ(w->readLastVideoFileFilter(), QString());
    w->writeLastFileFilter(QStringLiteral("TIFF (*.tif *.tiff *.tif32)"));
    // Written after the image filter; reading both back shows that the two do not overwrite each
    // other.
    w->writeLastVideoFileFilter(QStringLiteral("AVI (*.avi)"));
    EXPECT_EQ(w->readLastFileFilter(), QStringLiteral("TIFF (*.tif *.tiff *.tif32)"));
    EXPECT_EQ(w->readLastVideoFileFilter(), QStringLiteral("AVI (*.avi)"));
    EXPECT_EQ(QSettings(home.userFolder() + QStringLiteral("lastfilefilter.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("FileFilter"))
                  .toString(),
              QStringLiteral("TIFF (*.tif *.tiff *.tif32)"));
}

// ---- Keyboard shortcuts ------------------------------------------------------------------

namespace {

// A settings folder of the test's own with the given "shortcuts.ini".
class CShortcutFolder
{
public:
    explicit CShortcutFolder(const QByteArray& content)
    {
        QDir(m_Dir.path()).mkpath(QStringLiteral("settings"));
        // A null array means no file at all, while an empty one that is not null would create an
        // empty file.
        if (!content.isNull()) {
            QFile file(m_Dir.path() + QStringLiteral("/settings/shortcuts.ini"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Set once the file is complete. Shortcuts are read while the window is built, so a test
        // has to create this object before it calls BuildQuietWindow().
        Helper::SetAppFolderOverride(m_Dir.path());
    }
    // The destructor body runs before m_Dir is destroyed, so the override is lifted before the
    // folder is deleted.
    ~CShortcutFolder() { Helper::SetAppFolderOverride(QString()); }

private:
    QTemporaryDir m_Dir;
};

} // namespace

TEST(Shortcuts, ValuesOfEachFormAndTheirTargets)
{
    CMainWindowHome home;
    // The values cover the possible forms: a standard binding, plain key text, a key name and an
    // empty value. NoSuchBinding, Key_F5 and the empty value must give no shortcut, and unknownAct
    // matches no action and must be passed over.
    CShortcutFolder folder("[Menu]\n"
                           "newProjectAct=QKeySequence::New\n"
                           "openProjectAct=QKeySequence::NoSuchBinding\n"
                           "saveProjectAct=Ctrl+K\n"
                           "exitAct=Ctrl+K\n"
                           "showHistogramMenuAct=Ctrl+H\n"
                           "unknownAct=Ctrl+J\n"
                           "[Other]\n"
                           "zoomIn=Qt::Key_Plus\n"
                           "zoomOut=Qt::Key_F5\n"
                           "zoomFitToScreen=Ctrl+-\n"
                           "zoomActualSize=Ctrl+1\n"
                           "magnifierLock=\n");
    auto w = BuildQuietWindow();
    EXPECT_EQ(w->newProjectAct->shortcut(), QKeySequence(QKeySequence::New));
    // The comparison above would also hold if both sequences were empty, so this line makes sure
    // that a real one was set.
    EXPECT_FALSE(w->newProjectAct->shortcut().isEmpty());
    EXPECT_TRUE(w->openProjectAct->shortcut().isEmpty());
    // One sequence on two keys is set on both.
    EXPECT_EQ(w->saveProjectAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    EXPECT_EQ(w->exitAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    // Only the menu's histogram action gets one.
    EXPECT_EQ(w->showHistogramMenuAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_TRUE(w->showHistogramAct->shortcut().isEmpty());
    EXPECT_TRUE(w->aboutAct->shortcut().isEmpty());

    ASSERT_NE(w->zoomInShortcut, nullptr);
    EXPECT_EQ(w->zoomInShortcut->key(), QKeySequence(Qt::Key_Plus));
    EXPECT_EQ(w->zoomOutShortcut, nullptr) << "function keys are not among the eight key names";
    ASSERT_NE(w->zoomFitToScreenShortcut, nullptr);
    EXPECT_EQ(w->zoomFitToScreenShortcut->key(), QKeySequence(QStringLiteral("Ctrl+-")));
    ASSERT_NE(w->zoomActualSizeShortcut, nullptr);
    EXPECT_EQ(w->magnifierLockShortcut, nullptr);
    // The lock key is empty in the file, so the dock has no key to name in its tooltip.
    EXPECT_TRUE(w->m_pPostProcessingDockWidget->radarToolTipKey().isEmpty());
    // The window is the parent, so the shortcuts are deleted together with it.
    EXPECT_EQ(w->zoomInShortcut->parent(), w.get());
    // Connected to the preview's commands (disconnect reports an existing connection).
    HDRImagePreview* preview = w->m_pImagePreview;
    // disconnect() returns false if there was no such connection. It also removes the one it
    // finds, so each connection can be tested only once.
    EXPECT_TRUE(QObject::disconnect(w->zoomInShortcut, &QShortcut::activated, preview,
                                    &HDRImagePreview::zoomInClicked));
    EXPECT_TRUE(QObject::disconnect(w->zoomFitToScreenShortcut, &QShortcut::activated, preview,
                                    &HDRImagePreview::fitToScreenClicked));
    EXPECT_TRUE(QObject::disconnect(w->zoomActualSizeShortcut, &QShortcut::activated, preview,
                                    &HDRImagePreview::actualSizeClicked));
    // The pointer is null once the window has been built, so code that runs later cannot use the
    // manager through it.
    EXPECT_EQ(w->m_pShortcutManager, nullptr);

    // The overview page is built after all windows took their shortcuts:
    // listed actions only, never the unknown one.
    const QString& page = w->m_pShortcutWindow->m_strHtml;
    // The page shows the plus sign of "Ctrl+K" as a space, giving "Ctrl K", while the minus in
    // "Ctrl+-" further down is kept.
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=5>[Menu]saveProjectAct</font><br><font size=4><b>KEY_Ctrl K</b>")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=5>[Menu]newprojectact</font>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=5>[Other]zoomFitToScreen</font><br><font size=4><b>KEY_Ctrl -</b>")));
    EXPECT_FALSE(page.contains(QStringLiteral("unknownAct")));
    // The name is a known one, but its value in the file is empty, so the page leaves it out.
    EXPECT_FALSE(page.contains(QStringLiteral("[Other]magnifierLock")));
}

TEST(Shortcuts, MagnifierLockGoesToTheDockAndItsToolTip)
{
    CMainWindowHome home;
    CShortcutFolder folder("[Other]\nmagnifierLock=L\n");
    auto w = BuildQuietWindow();
    // Unlike the zoom shortcuts, this one is connected to the post-processing dock and not to the
    // preview, and the dock also gets the key's text for its tooltip.
    ASSERT_NE(w->magnifierLockShortcut, nullptr);
    EXPECT_EQ(w->m_pPostProcessingDockWidget->radarToolTipKey(), QStringLiteral("L"));
    EXPECT_TRUE(QObject::disconnect(w->magnifierLockShortcut, &QShortcut::activated, w->m_pPostProcessingDockWidget,
                                    &HDRPostProcessingDockWidget::OnRadarLock));
}

TEST(Shortcuts, MissingFileGivesNoShortcut)
{
    CMainWindowHome home;
    // The null array leaves the settings folder without a file. The braces keep the line from
    // being read as a function declaration.
    CShortcutFolder folder{ QByteArray() };
    auto w = BuildQuietWindow();
    // findChildren() searches the whole tree below the window, so actions of its docks and child
    // dialogs are covered too.
    for (const QAction* action : w->findChildren<QAction*>())
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    // Only the fixed, switched-off Escape of a dialog's pick mode may exist.
    for (const QShortcut* shortcut : w->findChildren<QShortcut*>()) {
        EXPECT_FALSE(shortcut->isEnabled()) << shortcut->key().toString().toStdString();
        EXPECT_EQ(shortcut->key(), QKeySequence(Qt::Key_Escape));
    }
    EXPECT_EQ(w->zoomInShortcut, nullptr);
    EXPECT_EQ(w->magnifierLockShortcut, nullptr);
}

// The delivered file names the members the main window reads.
TEST(Shortcuts, ShippedFileBindsEveryMenuKeyAndTheFreeShortcuts)
{
    QDir dir(QCoreApplication::applicationDirPath());
    QString base;
    // Looks in the program's folder and then in up to three folders above it. The loop ends at the
    // first hit, or at the root, where cdUp() fails.
    for (int up = 0; up < 4 && base.isEmpty(); ++up) {
        if (QFile::exists(dir.filePath(QStringLiteral("settings/shortcuts.ini"))))
            base = dir.path();
        else if (!dir.cdUp())
            break;
    }
    ASSERT_FALSE(base.isEmpty()) << "no settings/shortcuts.ini beside the build";
    CMainWindowHome home;
    // The override is needed only while the window is built, since the shortcuts are read then. It
    // is lifted straight afterwards so that a failing check cannot leave it set.
    Helper::SetAppFolderOverride(base);
    auto w = BuildQuietWindow();
    Helper::SetAppFolderOverride(QString());
    for (QAction* action : { w->newProjectAct, w->openProjectAct, w->saveProjectAct, w->saveProjectAsAct,
                             w->loadExposureLatitudeAct, w->saveResultImageAct, w->sendResultImageToAct,
                             w->exportExposureSeriesAct, w->createExposureSeriesAct, w->setUndoAct,
                             w->timelineWindowAct, w->printResultImageAct, w->clipboardResultImageAct, w->exitAct,
                             w->rawModuleAct, w->editExposureLatitudeAct, w->editWeightMapsAct, w->postProcessingAct,
                             w->rawDevelopmentAct, w->restoreDefaultWindowStateAct, w->propertiesAct,
                             w->batchProcessingAct, w->homepageAct, w->aboutAct, w->showExifAct,
                             w->showHistogramMenuAct, w->showFullscreenAct, w->frameColorAct })
        EXPECT_FALSE(action->shortcut().isEmpty()) << action->text().toStdString();
    for (QShortcut* s : { w->zoomInShortcut, w->zoomOutShortcut, w->zoomFitToScreenShortcut,
                          w->zoomActualSizeShortcut, w->magnifierLockShortcut })
        EXPECT_NE(s, nullptr);
}

// ---- Information windows ----------------------------------------------------------

TEST(InfoWindows, AboutTakesTheHomepageAtEveryToken)
{
    const QString address = QStringLiteral("https://tarvo.example/start");
    // The text carries the token in three spellings, one of them inside an href, so the
    // replacement has to ignore case and reach into the markup. The translator comes before the
    // window because the texts are fetched while the window is built.
    TestSupport::CFixtureTranslator translator(
        { { "HDRMainWindow", "HomepageURL NEUTRAL", address },
          { "HDRAboutWindow", "NEUTRAL About copyright text & links",
            QStringLiteral("Web: CODE_HOMEPAGEURL, <a href=\"Code_HomepageUrl\">code_homepageurl</a>") } });
    ASSERT_TRUE(translator.loaded());
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    EXPECT_EQ(w->getHomepageUrl(), address);
    const QList<QGroupBox*> boxes = w->m_pAboutWindow->findChildren<QGroupBox*>();
    // The next line takes the first box by position, so the number of boxes is checked before it.
    ASSERT_EQ(boxes.size(), 3);
    const QTextBrowser* view = boxes[0]->findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    // The plain text drops the tags and shows the address twice, once as text and once as the
    // link's label. The link target is visible only in the HTML, which is checked next.
    EXPECT_TRUE(view->toPlainText().endsWith(QStringLiteral(" - Web: ") + address + QStringLiteral(", ") + address))
        << view->toPlainText().toStdString();
    EXPECT_TRUE(view->toHtml().contains(QStringLiteral("href=\"") + address + QStringLiteral("\"")));
    EXPECT_FALSE(view->toHtml().contains(QStringLiteral("homepageurl"), Qt::CaseInsensitive));
}

TEST(InfoWindows, WelcomeShownOnceAndStyleSlotsDoNothing)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    ASSERT_NE(w->m_pWelcomeWindow, nullptr);
    EXPECT_EQ(w->m_pWelcomeWindow->objectName(), QStringLiteral("m_pWelcomeWindow"));
    EXPECT_EQ(w->m_pWelcomeWindow->m_strUserDataPath, w->getUserDataPath());
    // Building the main window creates the welcome window but does not show it.
    EXPECT_FALSE(w->m_pWelcomeWindow->isVisible());
    // The reset of the window layout writes the key.
    w->resetWindowState();
    EXPECT_EQ(QSettings(w->getUserDataPath() + QStringLiteral("welcome.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("ShowAlways")),
              QVariant(true));

    // This flag allows one showing per run. It is cleared here so that the first call below shows
    // the window.
    w->m_bWelcomeShown = false;
    w->showWelcomeWindow();
    EXPECT_TRUE(w->m_pWelcomeWindow->isVisible());
    // Not being modal, the window does not block the call, so the test can go on and click the
    // close button itself.
    EXPECT_FALSE(w->m_pWelcomeWindow->isModal());
    EXPECT_EQ(w->m_pWelcomeWindow->windowModality(), Qt::NonModal);
    w->m_pWelcomeWindow->m_pCloseButton->click();
    EXPECT_FALSE(w->m_pWelcomeWindow->isVisible());
    w->showWelcomeWindow();   // once per run
    EXPECT_FALSE(w->m_pWelcomeWindow->isVisible());

    // All four slots can be called, but none opens the style window or picks a style, so the
    // selection stays at -1.
    w->setDefaultTonemappingStyleMode();
    w->showInitialTonemappingStyleModeWindow();
    w->showInitialTonemappingStyleModeWindowFromMenu();
    w->resetTMSTyleSettings();
    EXPECT_FALSE(w->m_pTMStyleWindow->isVisible());
    EXPECT_EQ(w->m_pTMStyleWindow->m_iSelectedStyle, -1);
    EXPECT_EQ(w->m_pTMStyleWindow->objectName(), QStringLiteral("tmstyle_window"));
}
