// Journey 9: an add-on package imported from the Addons menu changes nothing
// while the program runs; after a restart its operator is in the
// post-processing list, its preset is a tile of the presets dock and its name
// an entry of the Addons menu, and the preset applies to a loaded series.

#include "tests/journey/journey_restart.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "model/postprocessing.h"
#include "tests/journey/journey_dock_steps.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QToolBar>

#include <cmath>

namespace {

using Journey::CJourneyScript;

// Adds nothing to its base; it exists for the suite name, which the filter in RunsUnderXvfb
// selects.
class JourneyAddonsX11 : public Journey::CJourneyRestartTest
{
};

// True only if the file opened and took the whole text. An existing file is overwritten.
bool WriteAddonFile(const QString& path, const QByteArray& text)
{
    // QFile::open does not create missing folders, and the package puts files into xml and
    // settings below its root. A folder that cannot be made shows up as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The package as delivered: descriptor, operator catalogue and one preset.
bool MakeAddonPackage(const QString& folder, const QString& presetSource)
{
    // The preset is a copy of an existing one with a new title, so the rest of its settings stay
    // loadable text of the program's own format.
    QFile preset(presetSource);
    if (!preset.open(QIODevice::ReadOnly))
        return false;
    QByteArray presetText = preset.readAll();
    const qsizetype at = presetText.indexOf("DisplayName=");
    if (at < 0)
        return false;
    // Replaces from the key up to, but not including, the line break. With "DisplayName=Warm" at
    // offset 10 the break is at 26, so 16 characters go and the next line stays separate.
    presetText.replace(at, presetText.indexOf('\n', at) - at, "DisplayName=Ferienlicht");
    // The descriptor's entries must agree with the files written at the end: ferien.xml in the
    // folder xml, and a preset in settings whose name starts with Ferien_. The hash comes from the
    // program's constant, so it follows a change there.
    const QByteArray descriptor = "[Addon]\nname=Ferien Paket\nfamily=3\nhash=" +
                                  QByteArray::number(HDRMainWindow::c_iAddonHash) +
                                  "\nmajorversion=6\nminorversion=13\nbuildversion=4017\n"
                                  "ppxml=ferien.xml\nxml=xml\nsettings=settings\npresets=Ferien_\n";
    // An operator of the engine that the embedded catalogue does not list.
    QByteArray sliders;
    for (int i = 0; i < 7; ++i)
        sliders += "<slider visible=\"1\" version=\"0\" name=\"Regler " + QByteArray::number(i + 1) +
                   "\" unit=\"%\" min=\"0\" max=\"100\" default=\"0.5\"/>";
    const QByteArray catalogue =
        "<operators><operator visible=\"1\" version=\"0\" pano=\"0\" name=\"Ferienglanz\" "
        "kernel=\"MP_calcPixelBokehGlow\" type=\"color\" precalcSmooth=\"0\" readBWpoint=\"0\" calcBW=\"0\" "
        "calcGradation=\"0\">" +
        sliders + "<combo visible=\"1\" version=\"0\"/><geometry visible=\"1\" version=\"0\"/></operator></operators>";
    // Stops at the first file that cannot be written; the files before it stay on disk.
    return WriteAddonFile(folder + QStringLiteral("/Ferien.kraddon"), descriptor) &&
           WriteAddonFile(folder + QStringLiteral("/xml/ferien.xml"), catalogue) &&
           WriteAddonFile(folder + QStringLiteral("/settings/Ferien_licht.ini"), presetText);
}

// Looks for the name anywhere in an entry's text, ignoring case. A missing dock or list counts as
// not listed.
bool PostProcessListHas(HDRPostProcessingDockWidget* dock, const QString& name)
{
    if (!dock || !dock->m_pPostProcessList)
        return false;
    return !dock->m_pPostProcessList->findItems(name, Qt::MatchContains).isEmpty();
}

// Returns the first tile whose title contains the text. A null dock ends the loop before its first
// pass and gives nullptr.
HDRPresetGroupBox* PresetTileTitled(HDRPresetsDockWidget* dock, const QString& title)
{
    for (int i = 0; dock && i < dock->presetCount(); ++i)
        if (HDRPresetGroupBox* tile = dock->getPresetGroupBox(i); tile && tile->title().contains(title))
            return tile;
    return nullptr;
}

// The wait runs the event loop, so updates already queued can reach the preview before its image
// is taken.
QImage AddonPreview(HDRMainWindow& w)
{
    QTest::qWait(20);
    return w.m_pImagePreview->image().toImage();
}

QStringList AddonMenuEntries(HDRMainWindow& w)
{
    QStringList texts;
    if (w.addonMenu)
        for (QAction* action : w.addonMenu->actions())
            texts << action->text();
    return texts;
}

} // namespace

TEST(JourneyAddons, RunsUnderXvfb)
{
    // Already on X11 the suite below can run directly, so starting it again from here would only
    // repeat it.
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyAddonsX11.*"), 1);
}

TEST_F(JourneyAddonsX11, ImportedPackageIsListedAfterARestartAndItsPresetApplies)
{
    const QString package = DataPath(QStringLiteral("package"));
    ASSERT_TRUE(MakeAddonPackage(package, QStringLiteral(TARVO_BUILD_DIR "/settings/tarvopp_v3_030_warm.ini")));
    {
        CJourneyScript script;
        // The answer for the file dialog has to be queued before the trigger, because the messages
        // are checked as soon as the trigger returns.
        script.Files(package, { QStringLiteral("Ferien.kraddon") });
        window().importAddonAct->trigger();
        ASSERT_FALSE(script.m_lstSeen.filter(QStringLiteral("erfolgtreich importiert")).isEmpty())
            << script.m_lstSeen.join('\n').toStdString();
    }
    // Read once at start: the running program does not list it yet.
    EXPECT_FALSE(PostProcessListHas(window().m_pPostProcessingDockWidget, QStringLiteral("Ferienglanz")));
    EXPECT_EQ(PresetTileTitled(window().m_pPresetsDockWidget, QStringLiteral("Ferienlicht")), nullptr);

    // The dock, tile and window used below are fetched after this call; none is carried over from
    // before it.
    RestartProgram();
    EXPECT_TRUE(m_strStartLog.contains(QStringLiteral(" Addon 'Ferien Paket' accepted"))) << m_strStartLog.toStdString();
    EXPECT_TRUE(AddonMenuEntries(window()).contains(QStringLiteral("Ferien Paket")))
        << AddonMenuEntries(window()).join(',').toStdString();
    HDRPostProcessingDockWidget* dock = window().m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    Journey::ShowOperatorLists(*dock);
    QTest::mouseClick(dock->m_pFilterListImportanceAllButton, Qt::LeftButton);
    QStringList xmlLines;
    // These lines only explain a failure of the list check below.
    for (const QString& line : m_strStartLog.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("XML")) || line.contains(QStringLiteral("ERROR")))
            xmlLines << line;
    {
        QListWidgetItem* last = dock->m_vecCatalogueItems.isEmpty() ? nullptr : dock->m_vecCatalogueItems.back();
        // Row -2 means there was no catalogue item at all, while QListWidget::row gives -1 for an
        // item that is not in this list.
        xmlLines << QStringLiteral("items %1 list %2 last '%3' in list %4 row %5")
                        .arg(dock->m_vecCatalogueItems.size())
                        .arg(dock->m_pPostProcessList->count())
                        .arg(last ? last->text() : QString())
                        .arg(last && last->listWidget() ? last->listWidget()->objectName() : QStringLiteral("none"))
                        .arg(last ? dock->m_pPostProcessList->row(last) : -2);
    }
    EXPECT_TRUE(PostProcessListHas(dock, QStringLiteral("Ferienglanz"))) << xmlLines.join('\n').toStdString();
    HDRPresetGroupBox* tile = PresetTileTitled(window().m_pPresetsDockWidget, QStringLiteral("Ferienlicht"));
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->m_bLoadFailed);

    // Applied: the add-on's preset tile, then its operator from the list.
    HDRMainWindow& w = window();
    CJourneyScript script;
    ASSERT_EQ(LoadJourneyBracket(script, 360, 270).size(), 5) << script.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.postProcessingAct));
    testing::internal::GetCapturedStdout();
    // Taken with post-processing open but before the preset is clicked, so the comparison below
    // measures the preset's effect.
    const QImage first = AddonPreview(w);
    w.m_pPresetsDockWidget->m_pPresetScrollArea->ensureWidgetVisible(tile);
    // GoogleTest allows one stdout capture at a time, so each is closed before the next begins.
    testing::internal::CaptureStdout();
    QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    // The same object, not an equal one: the operator added later can therefore be counted through
    // the tile.
    ASSERT_EQ(w.m_pCurrentPostProcessing, tile->m_pPostProcessing);
    const QImage warm = AddonPreview(w);
    EXPECT_GT(Journey::PreviewChange(first, warm), 0.2);

    Journey::ShowOperatorLists(*dock);
    QTest::mouseClick(dock->m_pFilterListImportanceAllButton, Qt::LeftButton);
    // value(0) gives nullptr for an empty result, which the next check catches.
    QListWidgetItem* item = dock->m_pPostProcessList->findItems(QStringLiteral("Ferienglanz"), Qt::MatchContains).value(0);
    ASSERT_NE(item, nullptr);
    // Read before the menu opens: a preset with 3 operators must have 4 afterwards, the new one
    // last.
    const size_t count = tile->m_pPostProcessing->m_vecOperators.size();
    const QPoint at = Journey::ShowListItem(dock->m_pPostProcessList, item);
    // Queued first, since sendEvent returns only after the event was handled, including a menu
    // that runs inside the handler.
    script.MenuChoice(QStringLiteral("hinzufügen"));
    // The event needs the point twice, relative to the viewport and on the screen. It may live on
    // the stack because sendEvent, unlike postEvent, does not take ownership.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, dock->m_pPostProcessList->viewport()->mapToGlobal(at));
    testing::internal::CaptureStdout();
    QApplication::sendEvent(dock->m_pPostProcessList->viewport(), &menu);
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
    // Must end the test on failure, as back() below needs a vector that is not empty.
    ASSERT_EQ(tile->m_pPostProcessing->m_vecOperators.size(), count + 1) << script.m_lstSeen.join('|').toStdString();
    EXPECT_EQ(tile->m_pPostProcessing->m_vecOperators.back().strName, QStringLiteral("Ferienglanz"));
}
