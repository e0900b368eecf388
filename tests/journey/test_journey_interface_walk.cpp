// Journey: an English user walks through every window and dialog the program
// offers, from the first screen over a loaded series in each mode to the tool
// windows (the options window tab by tab, the colour module with a layer
// open and each of its sections unfolded), the post-processing dock in its finishing and expert modes with every
// group open, the LUT and network panels' own windows and the geometry painter,
// and meets no translation key, no markup shown as text, no text cut off by
// its control and no German text; every button without words has an icon and
// a tip. Every title a progress window is given on the way is recorded and
// read too, also of windows gone before anything looked. One table of steps;
// each window is photographed into test-artifacts/walk/ of the build folder
// (the panels' into walk/panels/, the selective painter's into walk/painter/).

#include "tests/gui/shell/interface_text_checks.h"
#include "tests/journey/journey_dock_steps.h"
#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_infodock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/tools/selectivepainter/sepa_selector.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_welcome_window.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>
#include <QHelpEvent>
#include <QToolTip>
#include <QTranslator>

#include <functional>
#include <vector>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;
using TextChecks::CWindowWalk;

QString ArtifactFolder()
{
    return QStringLiteral(TARVO_BUILD_DIR) + QStringLiteral("/test-artifacts/walk");
}

// The pictures of an earlier walk in the folder; the folder is made.
void ClearPictures(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.png") }, QDir::Files))
        dir.remove(name);
    QDir().mkpath(folder);
}

// One step of the walk: what the user does, and the window it shows (null
// when the step opens a modal window, which the script walks as it appears).
struct SWalkStep
{
    const char* name;
    std::function<QWidget*(HDRMainWindow&)> open;
    bool modal;
};

// Every folded section of the window unfolded, as a user opens them to look.
void UnfoldSections(QWidget& window)
{
    for (HDRCollapsible* section : window.findChildren<HDRCollapsible*>())
        if (section->isVisible() && !section->IsOpened())
            QTest::mouseClick(section->header(), Qt::LeftButton);
    QTest::qWait(20);
}

// The colour module with a layer added and opened: its head's buttons and
// its controls shown.
void ShowColourModuleLayer(CColorModule& module)
{
    ColorModule::CColorControls& layers = *module.m_pColorControls;
    if (layers.LayerCount() == 0)
        QTest::mouseClick(layers.m_pAddLayerButton, Qt::LeftButton);
    if (layers.LayerCount() > 0)
        layers.Layer(0)->Open();
    QTest::qWait(20);
}

class JourneyInterfaceWalkX11 : public CJourneyWindowTest
{
protected:
    void SetUp() override
    {
        if (!Journey::OnX11())
            GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
        // The English interface, as an English user's first start chooses it.
        ASSERT_TRUE(m_Translator.load(QStringLiteral(TARVO_BUILD_DIR) + QStringLiteral("/translations/translation_en.qm")));
        QCoreApplication::installTranslator(&m_Translator);
        HDRProgressWindow::SetRecord(&m_Progress);
        CJourneyWindowTest::SetUp();
    }
    void TearDown() override
    {
        CJourneyWindowTest::TearDown();
        HDRProgressWindow::SetRecord(nullptr);
        QCoreApplication::removeTranslator(&m_Translator);
    }

    // The progress titles given since the last look, read as the step's.
    void ReadProgressTitles(const QString& step)
    {
        if (!m_Walk)
            return;
        for (; m_iTitlesRead < m_Progress.titles.size(); ++m_iTitlesRead)
            m_Walk->Text(step, QStringLiteral("progress window title"), m_Progress.titles.at(m_iTitlesRead));
    }

    // Walks the window and keeps its picture; the number of controls seen.
    int Look(const QString& name, QWidget* shown)
    {
        if (!shown)
            return 0;
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/%2_%3.png").arg(m_strFolder).arg(++m_iShots, 2, 10, QLatin1Char('0'))
                                 .arg(QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")));
        EXPECT_TRUE(shown->grab().save(file)) << file.toStdString();
        return m_Walk->Walk(name, shown);
    }

    // The script shows every window it answers to the walk first; the options
    // window tab by tab.
    void Watch(CJourneyScript& script)
    {
        m_Walk = std::make_unique<CWindowWalk>(TextChecks::GermanSources(
            QStringLiteral(TARVO_SOURCE_DIR) + QStringLiteral("/resources/translations/translation_en.ts")));
        script.OnModal([this](QWidget* modal) {
            ++m_iModalsSeen;
            const QString name = m_strStep + QStringLiteral(": ") + QString::fromLatin1(modal->metaObject()->className());
            if (auto* module = qobject_cast<CColorModule*>(modal)) {
                // Its sections one at a time, as the room beside the layers allows.
                ShowColourModuleLayer(*module);
                for (HDRCollapsible* section : module->findChildren<HDRCollapsible*>()) {
                    if (!section->isVisible() || section->IsOpened())
                        continue;
                    QTest::mouseClick(section->header(), Qt::LeftButton);
                    QTest::qWait(20);
                    Look(name + QStringLiteral(" section ") + section->headline()->text(), modal);
                    QTest::mouseClick(section->header(), Qt::LeftButton);
                }
            }
            if (auto* tabs = modal->findChild<QTabWidget*>(); tabs && !qobject_cast<QFileDialog*>(modal)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    Look(name + QStringLiteral(" tab ") + QString::number(i), modal);
                }
                return;
            }
            Look(name, modal);
        });
    }

    // The step taken: its modal windows seen, or the window it shows walked
    // and, when it is not the main window, closed.
    void Run(const SWalkStep& s)
    {
        SCOPED_TRACE(s.name);
        m_strStep = QString::fromLatin1(s.name);
        const int before = m_iModalsSeen;
        QWidget* shown = s.open(window());
        if (s.modal) {
            EXPECT_GT(m_iModalsSeen, before) << s.name << ": no window opened";
        } else {
            ASSERT_NE(shown, nullptr) << s.name;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown)) << s.name;
            EXPECT_GT(Look(m_strStep, shown), 3) << s.name;
        }
        if (shown && shown != &window())
            shown->close();
        ReadProgressTitles(m_strStep);
    }

    QStringList Faults()
    {
        ReadProgressTitles(QStringLiteral("between the steps"));
        QStringList faults;
        for (const TextChecks::SFault& f : m_Walk->Faults())
            faults << f.Describe();
        faults.removeDuplicates();
        return faults;
    }

    QTranslator m_Translator;
    HDRProgressWindow::SRecord m_Progress;
    int m_iTitlesRead = 0;
    std::unique_ptr<CWindowWalk> m_Walk;
    QString m_strFolder = ArtifactFolder();
    QString m_strStep;
    int m_iModalsSeen = 0;
    int m_iShots = 0;
};

// The post-processing dock in one of its modes with every group its tool bar
// offers there opened and every section of it unfolded.
QWidget* OpenAllGroups(HDRMainWindow& w, bool expert)
{
    HDRPostProcessingDockWidget* dock = w.m_pPostProcessingDockWidget;
    if (expert)
        Journey::ShowOperatorLists(*dock);
    else if (dock->m_pModeFinishButton && !dock->m_pModeFinishButton->isChecked())
        QTest::mouseClick(dock->m_pModeFinishButton, Qt::LeftButton);
    for (int i = 0; i <= HDRPostProcessingDockWidget::eTB_EffectParams; ++i)
        if (QPushButton* b = dock->toolbarButton(i); b && b->isVisible() && b->isEnabled() && b->isCheckable() &&
                                                      !b->isChecked())
            QTest::mouseClick(b, Qt::LeftButton);
    UnfoldSections(*dock);
    return &w;
}

QWidget* ClickOpener(QAbstractButton* open)
{
    if (!open)
        return nullptr;
    for (QWidget* up = open->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(open);
            break;
        }
    if (!QTest::qWaitFor([open]() { return open->isVisible() && open->isEnabled(); }, 5000))
        return nullptr;
    QTest::mouseClick(open, Qt::LeftButton);
    return nullptr;
}

} // namespace

TEST(JourneyInterfaceWalk, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyInterfaceWalkX11.*-JourneyInterfaceWalkX11.ThePanelsWindowsReadInEnglishWithIconsAndTips:"
                                                "JourneyInterfaceWalkX11.ThePaintersFileCommandsShowEnglishProgress"),
                                 3, 500000);
}

TEST(JourneyInterfaceWalk, PanelWindowsRunUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyInterfaceWalkX11.ThePanelsWindowsReadInEnglishWithIconsAndTips"), 1);
}

TEST(JourneyInterfaceWalk, PainterFileCommandsRunUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyInterfaceWalkX11.ThePaintersFileCommandsShowEnglishProgress"), 1);
}

TEST_F(JourneyInterfaceWalkX11, EveryWindowReadsInEnglishWithIconsAndTips)
{
    ClearPictures(ArtifactFolder());
    CJourneyScript script;
    script.Answer(QStringLiteral("Warning"), QStringLiteral("No"));   // the start page closes the series unsaved
    Watch(script);

    const auto theWindow = [](HDRMainWindow& m) -> QWidget* { return &m; };
    const std::vector<SWalkStep> steps = {
        // The first screen and what the information menu opens.
        { "first screen", theWindow, false },
        { "welcome window",
          [](HDRMainWindow& m) -> QWidget* {
              m.showWelcomeAtStart();
              return m.m_pWelcomeWindow;
          },
          false },
        { "about", [](HDRMainWindow& m) -> QWidget* { m.aboutAct->trigger(); return nullptr; }, true },
        { "shortcuts", [](HDRMainWindow& m) -> QWidget* { m.shortcutAct->trigger(); return nullptr; }, true },
        { "RAW formats", [](HDRMainWindow& m) -> QWidget* { m.rawformatAct->trigger(); return nullptr; }, true },
        { "statistics", [](HDRMainWindow& m) -> QWidget* { m.statisticAct->trigger(); return nullptr; }, true },
        { "benchmark", [](HDRMainWindow& m) -> QWidget* { m.benchmarkAct->trigger(); return nullptr; }, true },
        { "options", [](HDRMainWindow& m) -> QWidget* { m.propertiesAct->trigger(); return nullptr; }, true },
        { "RAW development", [](HDRMainWindow& m) -> QWidget* { m.rawDevelopmentAct->trigger(); return nullptr; }, true },
        { "batch", [](HDRMainWindow& m) -> QWidget* { m.batchProcessingAct->trigger(); return nullptr; }, true },
        { "history", [](HDRMainWindow& m) -> QWidget* { m.historyShowAct->trigger(); return nullptr; }, true },
        { "add-on information", [](HDRMainWindow& m) -> QWidget* { m.infoAddonAct->trigger(); return nullptr; }, true },
        { "panorama", [](HDRMainWindow& m) -> QWidget* { m.panoramaViewAct->trigger(); return nullptr; }, true },
        { "stacking", [](HDRMainWindow& m) -> QWidget* { m.stackImagesAct->trigger(); return nullptr; }, true },
        { "style selection", [](HDRMainWindow& m) -> QWidget* { m.styleSheetFreeAct->trigger(); return nullptr; }, true },
    };
    const std::vector<SWalkStep> loaded = {
        // A loaded series in each working mode, then the tool windows.
        { "series loaded", theWindow, false },
        { "series editing",
          [](HDRMainWindow& m) -> QWidget* {
              m.editExposureLatitudeAct->trigger();
              return &m;
          },
          false },
        { "weight painting",
          [](HDRMainWindow& m) -> QWidget* {
              Journey::ClickToolBarAction(m, m.editWeightMapsAct);
              // Its tool bar, also where the fusion method offers no weight maps.
              m.toolBarPaint->show();
              return &m;
          },
          false },
        { "post-processing",
          [](HDRMainWindow& m) -> QWidget* {
              Journey::ClickToolBarAction(m, m.postProcessingAct);
              return &m;
          },
          false },
        { "post-processing, finalising, every group", [](HDRMainWindow& m) { return OpenAllGroups(m, false); }, false },
        { "selective painter",
          [](HDRMainWindow& m) { return ClickOpener(m.m_pPostProcessingDockWidget->m_pSelectivePainterOpenButton); },
          true },
        { "colour module",
          [](HDRMainWindow& m) { return ClickOpener(m.m_pPostProcessingDockWidget->m_pColorModuleOpenButton); }, true },
        { "stencil painter",
          [](HDRMainWindow& m) -> QWidget* {
              ClickOpener(m.m_pPostProcessingDockWidget->m_pStencilOpenButton);
              return nullptr;
          },
          true },
        { "post-processing, expert, every group", [](HDRMainWindow& m) { return OpenAllGroups(m, true); }, false },
        { "preset combination", [](HDRMainWindow& m) -> QWidget* { m.presetCombineClicked(); return nullptr; }, true },
        { "compare",
          [](HDRMainWindow& m) -> QWidget* {
              m.compareWindowAct->trigger();
              return &m;
          },
          false },
        { "crop",
          [](HDRMainWindow& m) -> QWidget* {
              QMetaObject::invokeMethod(&m, "OnImageCrop");
              return nullptr;
          },
          true },
        { "RAW adjust", [](HDRMainWindow& m) -> QWidget* { m.rawModuleAct->trigger(); return nullptr; }, true },
        { "sequence player", [](HDRMainWindow& m) -> QWidget* { m.sequencePlayerAct->trigger(); return nullptr; }, true },
        { "exif and histogram",
          [](HDRMainWindow& m) -> QWidget* {
              m.showExifAct->trigger();
              m.showHistogramAct->trigger();
              m.timelineWindowAct->trigger();
              return &m;
          },
          false },
        { "start page", [](HDRMainWindow& m) -> QWidget* { m.newProjectAct->trigger(); return m.m_pWelcomeWindow; }, false },
    };

    for (const SWalkStep& s : steps)
        Run(s);
    ASSERT_EQ(LoadJourneyBracket(script, 360, 270).size(), 5) << script.m_lstSeen.join('|').toStdString();
    for (const SWalkStep& s : loaded)
        Run(s);

    const QStringList faults = Faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first: " << faults.value(0).toStdString() << "\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

// The LUT panel's and the network panel's own windows and the geometry
// painter, each opened by its button in the post-processing dock over a
// loaded series, with the questions and notices met on the way.
TEST_F(JourneyInterfaceWalkX11, ThePanelsWindowsReadInEnglishWithIconsAndTips)
{
    HDRMainWindow& w = window();
    m_strFolder = ArtifactFolder() + QStringLiteral("/panels");
    ClearPictures(m_strFolder);
    HDRPostProcessingDockWidget& dock = *w.m_pPostProcessingDockWidget;
    // A careful user: every question and notice is shown.
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    w.m_pOptionsWindow->m_pAutoInfoBoxCheckBox->setChecked(true);
    CJourneyScript script;
    Watch(script);
    const QString typedName = QStringLiteral("Walk look");
    QString typing = typedName;
    script.OnDialog([&typing](QDialog* dialog) {
        // A name typed into the name question; a running job is left alone.
        if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            input->setTextValue(typing);
            input->accept();
            return true;
        }
        return qobject_cast<HDRProgressWindow*>(dialog) != nullptr;
    });
    m_strStep = QStringLiteral("series loaded");
    const QStringList frames = LoadJourneyBracket(script, 360, 270);
    ASSERT_EQ(frames.size(), 5) << script.m_lstSeen.join('|').toStdString();
    const QString framesFolder = QFileInfo(frames[0]).absolutePath();
    const QString frame = QFileInfo(frames[2]).fileName();
    const QString data = DataPath(QStringLiteral("panels"));
    for (const char* sub : { "luts", "networks" })
        ASSERT_TRUE(QDir().mkpath(data + QLatin1Char('/') + QLatin1String(sub)));
    // Two of the program's networks put into the user's network folder.
    for (const char* file : { "Artwork2.xai", "Artwork2.dat", "Artwork5.xai", "Artwork5.dat" })
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_SOURCE_DIR) + QStringLiteral("/resources/ai/models/FX/") + QLatin1String(file),
                                data + QStringLiteral("/networks/") + QLatin1String(file)));
    QFile broken(data + QStringLiteral("/broken.cube"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("LUT_3D_SIZE 2\n0 0 0\nnot a number\n") > 0);
    broken.close();
    // The panels show in the finishing mode, the stack in the expert mode.
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.postProcessingAct));
    OpenAllGroups(w, false);

    const auto dockText = [](const char* source) {
        return QCoreApplication::translate("HDRPostProcessingDockWidget", source);
    };
    // A button of the dock clicked, its file dialogs answered with the names.
    const auto click = [&script](QAbstractButton* button, const QString& folder = QString(),
                                 const QStringList& names = {}) -> QWidget* {
        script.Files(folder, names);
        ClickOpener(button);
        script.Files(QString(), {});
        return nullptr;
    };

    // The style folder is offered while no LUT is loaded; the style list
    // picks a style as a user does.
    const auto pickStyle = [&dock, &typedName]() {
        const int index = dock.m_pLUTComboBox->findText(typedName);
        if (index >= 0)
            dock.m_pLUTComboBox->setCurrentIndex(index);
        return index;
    };
    const std::vector<SWalkStep> lut = {
        { "LUT style folder chosen", [&](HDRMainWindow&) { return click(dock.m_pLUTSetDatabaseFolderButton, data, { QStringLiteral("luts") }); }, true },
        { "LUT from an image", [&](HDRMainWindow&) { return click(dock.m_pLUTCreateFromImageButton, framesFolder, { frame }); }, true },
        { "LUT as a Hald image",
          [&](HDRMainWindow&) {
              script.Answer(dockText("Hald-Bild Groesse"), dockText("25 Stuetzpunkte"));
              return click(dock.m_pLUTSaveHaldButton, data, { QStringLiteral("look_hald.tif") });
          },
          true },
        { "LUT from the Hald image",
          [&](HDRMainWindow&) { return click(dock.m_pLUTLoadFromHaldImageButton, data, { QStringLiteral("look_hald.tif") }); },
          true },
        { "LUT from a picture that is no Hald image",
          [&](HDRMainWindow&) { return click(dock.m_pLUTLoadFromHaldImageButton, framesFolder, { frame }); }, true },
        { "LUT style added", [&](HDRMainWindow&) { return click(dock.m_pLUTAddDatabaseButton); }, true },
        { "LUT style added again under its name", [&](HDRMainWindow&) { return click(dock.m_pLUTAddDatabaseButton); }, true },
        { "LUT style under a name no file can have",
          [&](HDRMainWindow&) {
              typing = QStringLiteral("../Walk look");
              click(dock.m_pLUTAddDatabaseButton);
              typing = typedName;
              return nullptr;
          },
          true },
        { "LUT from a .cube file",
          [&](HDRMainWindow&) { return click(dock.m_pLUTLoadFromFileButton, data + QStringLiteral("/luts"), { typedName + QStringLiteral(".cube") }); },
          true },
        { "LUT style browser",
          [&](HDRMainWindow&) {
              script.Answer(dockText("LUT Browser trotz Verlust der aktuellen Einstellungen starten?"), dockText("Ja"));
              return click(dock.m_pLUTBrowserButton);
          },
          true },
        { "LUT from a broken .cube file",
          [&](HDRMainWindow&) { return click(dock.m_pLUTLoadFromFileButton, data, { QStringLiteral("broken.cube") }); }, true },
        { "LUT style deleted",
          [&](HDRMainWindow&) {
              EXPECT_GE(pickStyle(), 2);
              return click(dock.m_pLUTDelDatabaseButton);
          },
          true },
        { "LUT style folder changed",
          [&](HDRMainWindow&) {
              ClickOpener(dock.m_pLUTResetButton);
              return click(dock.m_pLUTSetDatabaseFolderButton);
          },
          true },
    };
    // The network panel offers its list, its browser and its folder; a chosen
    // network makes the browser ask before it replaces it.
    const auto pickNetwork = [&dock](int index) {
        if (index < dock.m_pNNComboBox->count())
            dock.m_pNNComboBox->setCurrentIndex(index);
        return dock.m_pNNComboBox->currentIndex();
    };
    const std::vector<SWalkStep> network = {
        { "network folder chosen",
          [&](HDRMainWindow&) { return click(dock.m_pNNSetDatabaseFolderButton, data, { QStringLiteral("networks") }); }, true },
        { "network browser",
          [&](HDRMainWindow&) {
              script.Answer(dockText("NN Browser trotz Verlust der aktuellen Einstellungen starten?"), dockText("Ja"));
              return click(dock.m_pNNDatabaseBrowserButton);
          },
          true },
        { "network browser over a chosen network",
          [&](HDRMainWindow&) {
              EXPECT_EQ(pickNetwork(2), 2);
              return click(dock.m_pNNDatabaseBrowserButton);
          },
          true },
        { "network folder changed",
          [&](HDRMainWindow&) {
              ClickOpener(dock.m_pNNResetButton);
              EXPECT_EQ(dock.m_pNNComboBox->currentIndex(), 0);
              return click(dock.m_pNNSetDatabaseFolderButton);
          },
          true },
    };
    for (const SWalkStep& s : lut)
        Run(s);
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/look_hald.tif")));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/luts/") + typedName + QStringLiteral(".cube")));
    for (const SWalkStep& s : network)
        Run(s);

    // The geometry painter from the first entry of the stack with shapes, and
    // the questions and presets of its row.
    OpenAllGroups(w, true);
    QListWidget* chosen = dock.m_pChoosenFilterList;
    const SOperatorPageControls* page = nullptr;
    for (int row = 0; row < chosen->count() && !page; ++row) {
        chosen->scrollToItem(chosen->item(row));
        QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {}, chosen->visualItemRect(chosen->item(row)).center());
        const SOperatorPageControls* c = dock.currentPageControls();
        if (c && !c->m_vecGeometryEditButtons.isEmpty() && c->m_vecGeometryEditButtons[0] &&
            c->m_vecGeometryEditButtons[0]->isVisibleTo(&dock))
            page = c;
    }
    ASSERT_NE(page, nullptr) << "no entry of the stack has shapes";
    const std::vector<SWalkStep> geometry = {
        { "geometry painter", [&](HDRMainWindow&) { return click(page->m_vecGeometryEditButtons[0]); }, true },
        { "geometry presets", [&](HDRMainWindow&) { return click(page->m_vecGeometryPresetButtons[0]); }, true },
        { "geometries pasted",
          [&](HDRMainWindow&) {
              ClickOpener(page->m_vecGeometryCopyButtons[0]);
              return click(page->m_vecGeometryPasteButtons[0]);
          },
          true },
        { "geometries removed", [&](HDRMainWindow&) { return click(page->m_vecGeometryClearButtons[0]); }, true },
    };
    for (const SWalkStep& s : geometry)
        Run(s);

    // Every question, notice and window of those paths was met (and walked).
    const struct
    {
        const char* context;
        const char* text;
    } met[] = {
        { "CExposureSeries", "LUT Databank Ordner festlegen" },
        { "CExposureSeries", "NN Databank Ordner festlegen" },
        { "HDRPostProcessingDockWidget", "Der NN Datenbankpfad wurde gesetzt." },
        { "HDRPostProcessingDockWidget", "Hald-Bild Groesse" },
        { "HDRPostProcessingDockWidget", "Es wurde kein gueltiges Hald Bild gefunden." },
        { "HDRPostProcessingDockWidget", "Ein LUT Stil mit diesem Namen existiert bereits. Ersetzen?" },
        { "HDRPostProcessingDockWidget", "Der Name darf nicht leer sein, nicht mit einem Punkt beginnen und keine "
                                         "Schraegstriche, \"..\" oder Steuerzeichen enthalten." },
        { "HDRPostProcessingDockWidget", "LUT Browser trotz Verlust der aktuellen Einstellungen starten?" },
        { "HDRPostProcessingDockWidget", "LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?" },
        { "HDRPostProcessingDockWidget", "NN Browser trotz Verlust der aktuellen Einstellungen starten?" },
        { "HDRPostProcessingDockWidget", "Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?" },
        { "HDRPostProcessingDockWidget", "Sollen alle Geometrien für diesen Effekt entfernt werden?" },
    };
    for (const auto& m : met)
        EXPECT_TRUE(script.m_lstSeen.contains(QCoreApplication::translate(m.context, m.text))) << m.text;
    for (const char* kind : { "QInputDialog", "HDRAlgorithmBrowser", "CGeometryPainter", "HDRGradientWindow" })
        EXPECT_TRUE(script.m_lstSeen.contains(QLatin1String(kind))) << kind;
    // The LUT from an image loaded the picture under a progress window of its own.
    EXPECT_TRUE(m_Progress.titles.contains(QStringLiteral("Load image"))) << m_Progress.titles.join('|').toStdString();
    EXPECT_EQ(script.m_lstSeen.count(QStringLiteral("HDRAlgorithmBrowser")), 3);

    const QStringList faults = Faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first: " << faults.value(0).toStdString() << "\n"
                                  << faults.join(QLatin1Char('\n')).toStdString() << "\nseen: "
                                  << script.m_lstSeen.join('|').toStdString();
}

// The selective painter's file commands over a loaded series, each under a
// progress window of its own: a picture loaded into the chosen mask and the
// user's texture set saved as a texture database. The titles those windows
// were given read in English, however short they were up.
TEST_F(JourneyInterfaceWalkX11, ThePaintersFileCommandsShowEnglishProgress)
{
    HDRMainWindow& w = window();
    m_strFolder = ArtifactFolder() + QStringLiteral("/painter");
    ClearPictures(m_strFolder);
    // A texture the user made earlier: the set has something to save.
    const QString textures = w.getUserDataPath() + QStringLiteral("textures");
    ASSERT_TRUE(QDir().mkpath(textures));
    QFile texture(textures + QStringLiteral("/sp_000.dat"));
    const qint64 textureBytes = 1024 * 1024 * 6;
    ASSERT_TRUE(texture.open(QIODevice::WriteOnly));
    ASSERT_EQ(texture.write(QByteArray(int(textureBytes), char(0x40))), textureBytes);
    texture.close();
    w.reloadUserTextureSlots();

    CJourneyScript script;
    Watch(script);
    const QStringList frames = LoadJourneyBracket(script, 360, 270);
    ASSERT_EQ(frames.size(), 5) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.postProcessingAct));
    const QString folder = DataPath(QStringLiteral("painter"));
    ASSERT_TRUE(QDir().mkpath(folder));

    bool maskChosen = false, maskLoaded = false, setOffered = false;
    script.OnDialog([&](QDialog* dialog) {
        auto* painter = qobject_cast<CSelectivePainter*>(dialog);
        if (!painter)
            return false;
        // A mask of the standard type chosen, a picture loaded into it.
        CSePa_MaskControls* masks = painter->GetMaskControls();
        QTest::mouseClick(masks->TypeButton(0), Qt::LeftButton);
        masks->SubTypeSelector()->setFocus();
        for (int i = 0; i < 10 && masks->SubTypeSelector()->currentIndex() < 3; ++i)
            QTest::keyClick(masks->SubTypeSelector(), Qt::Key_Down);
        maskChosen = QTest::qWaitFor([painter]() { return painter->GetMaskContainer()->GetSelectedMask().isValid(); }, 5000);
        if (maskChosen && QTest::qWaitFor([masks]() { return masks->LoadButton()->isEnabled(); }, 5000)) {
            script.Files(QFileInfo(frames.first()).path(), { QFileInfo(frames.first()).fileName() });
            const auto dialogs = script.m_lstSeen.count(QStringLiteral("<file dialog>"));
            QTest::mouseClick(masks->LoadButton(), Qt::LeftButton);
            maskLoaded = script.m_lstSeen.count(QStringLiteral("<file dialog>")) == dialogs + 1;
        }
        // The texture selector's database buttons unfolded, the set saved.
        CSePa_CentralControls* central = painter->GetCentralControls();
        central->OnOpenSelector(-1);
        CSePa_TextureDatabaseControls* database = central->Selector()->DatabaseControls();
        QTest::mouseClick(database->DatabaseButton(), Qt::LeftButton);
        QPushButton* save = database->SaveCapsule()->GetObject(0);
        setOffered = save && QTest::qWaitFor([save]() { return save->isVisible() && save->isEnabled(); }, 5000);
        if (setOffered) {
            script.Files(folder, { QStringLiteral("walk set.tdb") });
            QTest::mouseClick(save, Qt::LeftButton);
        }
        central->OnCloseCentralControls();
        QTest::mouseClick(painter->GetPageControls()->CloseButton(), Qt::LeftButton);
        dialog->setProperty("journeyAnswered", false);
        return true;
    });
    Run({ "selective painter's file commands",
          [](HDRMainWindow& m) { return ClickOpener(m.m_pPostProcessingDockWidget->m_pSelectivePainterOpenButton); },
          true });
    script.OnDialog({});

    EXPECT_TRUE(maskChosen);
    EXPECT_TRUE(maskLoaded);
    EXPECT_TRUE(setOffered);
    const QFileInfo set(folder + QStringLiteral("/walk set.tdb"));
    EXPECT_TRUE(set.isFile());
    EXPECT_EQ(set.size(), 4 + 64 + 1024 * 1024 * 3);   // the one texture, 8 bits a channel
    // Both commands ran under their own, English titles.
    for (const char* title : { "Load image", "Save texture database" })
        EXPECT_TRUE(m_Progress.titles.contains(QLatin1String(title)))
            << title << " not among the titles: " << m_Progress.titles.join('|').toStdString();
    const QStringList faults = Faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first: " << faults.value(0).toStdString() << "\n"
                                  << faults.join(QLatin1Char('\n')).toStdString() << "\nseen: "
                                  << script.m_lstSeen.join('|').toStdString();
}

// The progress windows' logs and titles of a load, alignment and fusion, and
// the error lines for a file that is no picture, read in English.
TEST_F(JourneyInterfaceWalkX11, ProgressLogOfALoadAlignFuseRunReadsInEnglish)
{
    HDRMainWindow& w = window();
    const QHash<QString, QString> german =
        TextChecks::GermanSources(QStringLiteral(TARVO_SOURCE_DIR) + QStringLiteral("/resources/translations/translation_en.ts"));
    const QJsonObject made = Tool({ QStringLiteral("bracket"), QStringLiteral(JOURNEY_MAKE_DATA), DataPath("set"),
                                    QStringLiteral("360"), QStringLiteral("270") });
    const QJsonArray frames = made.value(QStringLiteral("frames")).toArray();
    ASSERT_EQ(frames.size(), 5);
    QStringList names;
    for (const QJsonValue& v : frames)
        names << v.toString();
    const QString folder = made.value(QStringLiteral("folder")).toString();
    QFile notes(folder + QStringLiteral("/notes.jpg"));   // a text file named as a picture
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("holiday notes\n") > 0);
    notes.close();
    names << QStringLiteral("notes.jpg");
    CJourneyScript script;
    script.Files(folder, names);
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
    int rw = 0, rh = 0;
    EXPECT_NE(w.getFusionResult(&rw, &rh), nullptr);
    // Every text and title the progress windows were given, however briefly they showed.
    QString seen;
    for (const QString& text : m_Progress.texts + m_Progress.titles)
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty() && !seen.contains(line))
                seen += line + QLatin1Char('\n');

    // Each step of the run speaks, and the bad file is named in an English error line.
    for (const char* word : { "Loading", "Align", "notes.jpg", "Loading images", "Image alignment" })
        EXPECT_TRUE(seen.contains(QLatin1String(word))) << word << " missing from the log:\n" << seen.toStdString();
    QStringList faults;
    for (const QString& line : seen.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString text = line.trimmed();
        if (TextChecks::GermanPattern().match(text).hasMatch() || german.contains(text))
            faults << text;
    }
    EXPECT_TRUE(faults.isEmpty()) << "German in the log:\n" << faults.join(QLatin1Char('\n')).toStdString()
                                  << "\nwhole log:\n" << seen.toStdString();
}

// The first start: the start page's picture in the start dock, the welcome
// page with its picture and what to do first; File > Start page brings both
// back after a series was loaded.
TEST_F(JourneyInterfaceWalkX11, FirstStartShowsTheStartPageAndTheWelcomePage)
{
    HDRMainWindow& w = window();
    const auto picture = [](QTextBrowser* view, const char* file) {
        const QVariant data = view->loadResource(QTextDocument::ImageResource, QUrl(QLatin1String(file)));
        QImage image;
        if (data.canConvert<QByteArray>())
            image.loadFromData(data.toByteArray());
        return image;
    };
    QTextBrowser* start = w.m_pInfoDockWidgetStart->m_pTextBrowser;
    EXPECT_TRUE(w.m_pInfoDockWidgetStart->isVisible());
    EXPECT_TRUE(start->toHtml().contains(QLatin1String("images/tarvobackpro.png")));
    EXPECT_GT(picture(start, "images/tarvobackpro.png").width(), 200);

    // The welcome page opens once by itself, in English, with its picture.
    w.showWelcomeAtStart();
    HDRWelcomeWindow* welcome = w.m_pWelcomeWindow;
    ASSERT_TRUE(QTest::qWaitFor([welcome]() { return welcome->isVisible(); }, 5000));
    EXPECT_TRUE(welcome->m_pShowAlwaysCheckBox->isChecked());
    const QString text = welcome->m_pWelcomeBrowser->toPlainText();
    for (const char* words : { "Welcome to Tarvo Korrel", "Load image sequence", "Save result image" })
        EXPECT_TRUE(text.contains(QLatin1String(words))) << words << " in:\n" << text.toStdString();
    EXPECT_GT(picture(welcome->m_pWelcomeBrowser, "images/tarvostartuppro.png").width(), 300);
    welcome->close();
    w.showWelcomeAtStart();   // once per run
    EXPECT_FALSE(welcome->isVisible());

    // Closed, it leaves the main window active, whose tool bar shows its tips.
    EXPECT_TRUE(QTest::qWaitFor([&w]() { return QApplication::activeWindow() == &w; }, 5000));
    QWidget* button = w.toolBar->widgetForAction(w.historyShowAct);
    ASSERT_NE(button, nullptr);
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(QTest::qWaitFor([]() { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), w.historyShowAct->toolTip());
    EXPECT_FALSE(QToolTip::text().isEmpty());
    QToolTip::hideText();

    // Start page after loading: the series is closed and the welcome page is back.
    CJourneyScript script;
    script.Answer(QStringLiteral("Warning"), QStringLiteral("No"));   // the unsaved series is not kept
    ASSERT_EQ(LoadJourneyBracket(script, 360, 270).size(), 5) << script.m_lstSeen.join('|').toStdString();
    EXPECT_FALSE(w.m_pInfoDockWidgetStart->isVisible());
    testing::internal::CaptureStdout();
    w.newProjectAct->trigger();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.m_pExposureSeries, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([welcome]() { return welcome->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&w]() { return w.m_pInfoDockWidgetStart->isVisible(); }, 5000));
    welcome->close();
}
