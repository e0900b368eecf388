// The post-processing dock inside the real main window: its timed
// construction, the two modes and the buttons each shows, the expert
// information area, the collapsible groups kept in "collapsibles.ini", the
// tool bar kept in "pptoolbar.ini", add-on catalogues and the operators whose
// family is not built yet.

#include "model/system_info.h"
#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/postprocessing.h"
#include "engine/operators/mp_kernels.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QStackedWidget>

#include <memory>

using TestSupport::BuildQuietWindow;
using TestSupport::CMainWindowHome;

namespace {

using Dock = HDRPostProcessingDockWidget;

// The texts expected after the dash of the dock's timed log lines, in the order in which the steps
// run. The test compares by position, so a new, renamed or moved step in the dock needs the same
// change here. Counted from one, entry 31 is "AddEffectsToStackedWidget", the step that reads the
// embedded catalogue, and the add-on catalogues follow as entry 32.
const char* const kSteps[38] = {
    "Clear Data", "SetupOptimizerTrends", "InitializeEditingMode", "InitializeToolbarArea",
    "InitializeExportArea", "InitializeVideoSplitArea", "InitializeRadarLabel", "InitializePointOfInterestArea",
    "InitializeFusionProfileArea", "InitializeHDRAlgorithmArea", "InitializeExpertInfoArea", "InitializeSCAArea",
    "InitializeTonemappingPostprocessList", "InitializeGreyConversion", "InitializeFilmtypes",
    "InitializeMultipleTonemapping", "InitializeStructureDetection", "InitializeOptimizerArea",
    "InitializeColorTones", "InitializeVirtualDetailArea", "InitializeGrainEngine", "InitializeSelectivePainter",
    "InitializeColorModule", "InitializeLUTArea", "InitializeNNArea", "InitializeStencilPainter",
    "InitializeFocusPeakingArea", "InitializeWebAnimArea", "InitializeVRMLExportArea", "InitializeFilterStack",
    "AddEffectsToStackedWidget", "Addons AddEffectsToStackedWidget", "AddEffectsToListWidgets",
    "RecalcExpertInfoArea", "updateListHeader", "SetDynamicStyleSheets", "ResetAllFilterButtons",
    "SetupDockWidgetByMode"};

// The colour-tone group is a plain group: its key is never read or written.
const char* const kGroupKeys[2] = {"PostProcessingDock/PostProcess", "PostProcessingDock/Radar"};
// Keys of groups that are no longer collapsible: read by nobody, written by nobody.
const char* const kRetiredGroupKeys[2] = {"PostProcessingDock/StencilPainter", "PostProcessingDock/SelectivePainter"};

// The toolbar indices of the panels each mode shows with the default states.
const QList<int> kFinishPanels = {Dock::eTB_Radar,       Dock::eTB_POI,          Dock::eTB_HDRProfile,
                                  Dock::eTB_HDRAlgorithm, Dock::eTB_SCA,          Dock::eTB_Optimizer,
                                  Dock::eTB_Colortones,  Dock::eTB_VirtualDetail, Dock::eTB_Grain,
                                  Dock::eTB_SelectivePainter, Dock::eTB_ColorModule, Dock::eTB_LUT,
                                  Dock::eTB_NeuralNetwork, Dock::eTB_StencilPainter, Dock::eTB_FocusPeaking,
                                  Dock::eTB_WebAnim,     Dock::eTB_VRML};
// Both mode lists are compared with the result of ShownPanels(), which is in ascending toolbar
// index, and QList equality depends on order, so entries have to stay in that order. Radar, POI,
// HDR profile, HDR algorithm and SCA stand in both lists; the expert information, the effect list
// and the chosen effects appear here alone.
const QList<int> kExpertPanels = {Dock::eTB_Radar,      Dock::eTB_POI,        Dock::eTB_HDRProfile,
                                  Dock::eTB_HDRAlgorithm, Dock::eTB_ExpertInfo, Dock::eTB_SCA,
                                  Dock::eTB_EffectList, Dock::eTB_ChoosenEffects};

// Walks the toolbar indices upwards and collects those whose panel is not hidden. A button without
// a panel yields a null pointer and is left out, so a checked button need not show up in the
// result. isHidden() reads the widget's own flag, so the answer does not depend on the main window
// being on screen.
QList<int> ShownPanels(const Dock& d)
{
    QList<int> shown;
    for (int i = 0; i < Dock::c_iToolbarButtonCount; ++i)
        if (d.toolbarPanel(i) && !d.toolbarPanel(i)->isHidden())
            shown << i;
    return shown;
}

// A fresh main window in a user folder of its own; its start-up log kept.
class PostProcessingDockFrame : public ::testing::Test
{
protected:
    // Puts the screen size in place before a window is built, because the dock takes its sizes
    // from these settings. TearDown() sets the same values again, so a test cannot hand changed
    // settings on to the next one.
    void SetUp() override { MP_InitSettings(1, 1920, 1080); }
    void TearDown() override
    {
        // The window goes first, while the settings it was built with are still in force and the
        // home folder still exists.
        m_pWindow.reset();
        MP_InitSettings(1, 1920, 1080);
    }
    // Construction is a separate call and not part of SetUp(), so that a test can first write the
    // ini files or add-on catalogues which the window reads while it starts. The constructor's
    // standard output ends up in m_strLog; dock() may be used only after this call.
    void build()
    {
        testing::internal::CaptureStdout();
        m_pWindow = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
        m_strLog = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());
    }
    Dock& dock() { return *m_pWindow->m_pPostProcessingDockWidget; }
    // The name is appended without a separator, so userFolder() has to end in a slash. The add-on
    // test builds its paths on the same rule.
    QString file(const char* name) const { return m_Home.userFolder() + QLatin1String(name); }

    // Declared ahead of the window: members are built in order of declaration and destroyed in
    // reverse, so the home exists before the window and outlives it.
    CMainWindowHome m_Home;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    QString m_strLog;
};

// Reads the log kept by build() line by line and sorts it into timed steps and catalogue reader
// lines. Afterwards it checks the order of the steps, the place of the reader lines among them and
// that the containers filled from the catalogue agree in size.
TEST_F(PostProcessingDockFrame, ConstructionLogsItsStepsAndTheReader)
{
    build();
    static const QRegularExpression step(QStringLiteral("^ (\\d+) ms - (.+)$"));
    QStringList names;
    int readerLines = 0;
    // Starts at -1 and goes up by one for a reader line met while exactly thirty steps are logged.
    // Ten such lines therefore end at 9, which is the value expected below; a single line outside
    // that stretch would give 8 or less.
    int readerBeforeStep31 = -1;
    const QStringList lines = m_strLog.split(QLatin1Char('\n'));
    // The main window's own timed steps share the format: the dock's begin
    // with "Clear Data".
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = step.match(line);
        // Collecting starts at "Clear Data" and then takes whatever matches the format, including
        // timed lines that come after the dock's own. That is why the list may turn out longer
        // than 38.
        if (m.hasMatch() && (!names.isEmpty() || m.captured(2) == QLatin1String("Clear Data")))
            names << m.captured(2);
        // The reader writes "init", "total" and a line for each of eight kinds, from base to
        // eCOLOR, which makes the ten lines expected below. The bracketed number is a count, the
        // other one a time that varies between runs and is matched only as digits.
        if (line.startsWith(QLatin1String(" init    ")) || line.startsWith(QLatin1String(" total   ")) ||
            QRegularExpression(QStringLiteral("^ (base|eCOMBO|eGEO|eSLIDER|eSPLINE|eLINE|ePOS|eCOLOR) +\\d+ ms \\(\\d+\\)$"))
                .match(line)
                .hasMatch()) {
            ++readerLines;
            // A step's line is written when the step ends. Thirty names collected thus means that
            // step 31 is still running, and its own line must follow the reader's.
            if (names.size() == 30)
                ++readerBeforeStep31;
        }
    }
    // An assertion that stops the test, since the loop below reads names[0] to names[37] without
    // another check.
    ASSERT_GE(names.size(), 38);
    // A 39th timed line is allowed, but it must not look like one more initialisation step of the
    // dock, which would mean that the table above is out of date.
    if (names.size() > 38)
        EXPECT_FALSE(names[38].startsWith(QLatin1String("Initialize"))) << names[38].toStdString();
    for (int i = 0; i < 38; ++i)
        EXPECT_EQ(names[i], QLatin1String(kSteps[i])) << i;
    // The embedded catalogue's ten lines come inside step 31.
    EXPECT_EQ(readerLines, 10);
    EXPECT_EQ(readerBeforeStep31, 9);
    EXPECT_TRUE(m_strLog.contains(QRegularExpression(QStringLiteral("\n init    \\d+ ms \\(299\\)\n"))));
    EXPECT_TRUE(m_strLog.contains(QRegularExpression(QStringLiteral("\n base    \\d+ ms \\(114\\)\n"))));
    // The catalogue, the page stack and the page vector run in parallel with one place per
    // operator, so their sizes must match the 114 in the "base" line. The two lists share the same
    // operators between them, hence the sum.
    EXPECT_EQ(dock().m_vecCatalogue.size(), 114);
    EXPECT_EQ(dock().m_pOperatorPageStack->count(), 114);
    EXPECT_EQ(dock().m_vecPages.size(), 114);
    EXPECT_EQ(dock().m_pPostProcessList->count() + dock().m_pTonemappingList->count(), 114);
    // Building the dock also sets the global pointer to it. The add-on test has to undo this after
    // making a second dock.
    EXPECT_EQ(g_pPostProcessingDock, &dock());
}

// Drives the two mode buttons by clicks and checks after each change that one is on, the other
// off, and that the shown panels match the list of that mode. The dock starts in the finishing
// mode.
TEST_F(PostProcessingDockFrame, ModesShowTheirButtonsAndExactlyOneModeIsOn)
{
    build();
    Dock& d = dock();
    EXPECT_TRUE(d.m_pModeFinishButton->isChecked());
    EXPECT_FALSE(d.m_pModeExpertButton->isChecked());
    EXPECT_EQ(ShownPanels(d), kFinishPanels);
    EXPECT_FALSE(QFile::exists(file("pptoolbar.ini")));

    d.m_pModeExpertButton->click();
    EXPECT_TRUE(d.m_pModeExpertButton->isChecked());
    EXPECT_FALSE(d.m_pModeFinishButton->isChecked());
    EXPECT_EQ(ShownPanels(d), kExpertPanels);
    // The checked expert button clicked again keeps the expert mode.
    d.m_pModeExpertButton->click();
    EXPECT_TRUE(d.m_pModeExpertButton->isChecked());
    EXPECT_FALSE(d.m_pModeFinishButton->isChecked());
    EXPECT_EQ(ShownPanels(d), kExpertPanels);
    // Mode switches change no button state and write no file.
    EXPECT_FALSE(QFile::exists(file("pptoolbar.ini")));
    // The panels on show have changed, but the checked states still equal the defaults: the mode
    // decides what is displayed and leaves the user's choice of buttons alone.
    for (int i = 0; i < Dock::c_iToolbarButtonCount; ++i)
        EXPECT_EQ(d.toolbarButton(i)->isChecked(), Dock::toolbarDefault(i)) << i;

    // An icon of the information area switches to the finishing mode.
    d.m_pInfoAreaOptimizerButton->click();
    EXPECT_TRUE(d.m_pModeFinishButton->isChecked());
    EXPECT_FALSE(d.m_pModeExpertButton->isChecked());
    // The finishing mode was reached above through an icon of the information area. Going to
    // expert and back also covers the way through its own mode button.
    d.m_pModeExpertButton->click();
    d.m_pModeFinishButton->click();
    EXPECT_TRUE(d.m_pModeFinishButton->isChecked());
    EXPECT_FALSE(d.m_pModeExpertButton->isChecked());
    EXPECT_EQ(ShownPanels(d), kFinishPanels);
}

// Switches the watched functions on through their controls, then takes two of them away again and
// checks that exactly the matching row disappears each time. Rows are identified by their index in
// infoAreaRows().
TEST_F(PostProcessingDockFrame, ExpertInfoAreaShowsEveryActiveFunctionButTheRetiredOne)
{
    build();
    Dock& d = dock();
    auto shownRows = [&d] {
        QList<int> rows;
        const auto all = d.infoAreaRows();
        for (int i = 0; i < Dock::c_iExpertInfoRows; ++i) {
            // A row consists of a label, a button and a clear button that are shown and hidden
            // together. Comparing both buttons with the label lets the label alone stand for the
            // row afterwards.
            EXPECT_EQ(all[i].pLabel->isHidden(), all[i].pButton->isHidden());
            EXPECT_EQ(all[i].pLabel->isHidden(), all[i].pClearButton->isHidden());
            if (!all[i].pLabel->isHidden())
                rows << i;
        }
        return rows;
    };
    d.RecalcExpertInfoArea();
    EXPECT_TRUE(shownRows().isEmpty());
    EXPECT_FALSE(d.m_pInfoAreaNoneLabel->isHidden());
    EXPECT_EQ(d.m_pInfoAreaNoneLabel->text(), QStringLiteral("keine Sonderfunktionen aktiv"));

    // Everything the area watches switched on (without a list file the
    // combo starts empty: a neutral row first).
    if (d.m_pFilmTypComboBox->count() == 0)
        d.m_pFilmTypComboBox->addItem(QString(), 0);
    // The new entry carries the data 3, against 0 for the neutral one, and is selected by its
    // position at the end. This also works when the combo was already filled from a list file.
    d.m_pFilmTypComboBox->addItem(QStringLiteral("film"), 3);
    d.m_pFilmTypComboBox->setCurrentIndex(d.m_pFilmTypComboBox->count() - 1);
    d.farbfilterButtons()[2]->click();
    d.m_pOptimizeAllActiveButton->setChecked(true);
    d.m_pColorTonesTypButton8->setChecked(true);
    d.m_pGrainAnalogButton->click();
    d.m_pGrainFraktalButton->click();
    // The size is written straight into the field, so no LUT has to be loaded. updateLUTArea()
    // then brings the controls into line with it.
    d.m_iLUTSize = 2;  // a LUT held
    d.updateLUTArea();
    d.m_pFocusPeakingButton->click();
    // A network present (its on button plays no part).
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 1, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    // Makes sure that the network was really created. Otherwise a missing row 9 further down would
    // look like a fault of the information area.
    ASSERT_GT(MP_NN_GetNeuronCount(), 0);
    d.updateNNArea();
    d.m_pNNActiveButton->setChecked(false);
    d.m_pModeExpertButton->click();  // recalculates
    // Rows 3 and 5 stay hidden. Row 9 belongs to the network and is present although its active
    // button was just switched off, because the existence of neurons decides.
    EXPECT_EQ(shownRows(), (QList<int>{0, 1, 2, 4, 6, 7, 8, 9, 10}));
    EXPECT_EQ(d.m_pInfoAreaColorFilterLabel->text(), QStringLiteral("Farbfilter aktiv"));
    EXPECT_EQ(d.m_pInfoAreaHSLBlendLabel->text(), QStringLiteral("X Color aktiv"));
    EXPECT_TRUE(d.m_pInfoAreaNoneLabel->isHidden());

    d.m_pFilmTypComboBox->setCurrentIndex(0);
    d.RecalcExpertInfoArea();
    // Choosing the neutral film entry removes row 1 and no other.
    EXPECT_EQ(shownRows(), (QList<int>{0, 2, 4, 6, 7, 8, 9, 10}));
    // The network is held outside the dock, so it is released explicitly, which also keeps it from
    // reaching later tests. The area is updated and recalculated afterwards, and row 9 alone drops
    // out.
    MP_NN_ReleaseNetwork();
    d.updateNNArea();
    d.RecalcExpertInfoArea();
    EXPECT_EQ(shownRows(), (QList<int>{0, 2, 4, 6, 7, 8, 10}));
}

// Prepares a settings file with open, closed, missing and foreign keys, builds the window from it,
// changes two groups and closes the window. The file is then read again to see which keys were
// written and which were left alone.
TEST_F(PostProcessingDockFrame, GroupStatesAreRestoredAndWrittenAtClose)
{
    // Radar stored closed, colour tones stored open (no collapsible reads
    // it), post-processing missing; an older file also holds the retired
    // keys, stored closed.
    QDir().mkpath(m_Home.userFolder());
    {
        // The inner scope matters: the destructor of QSettings writes the values to the file,
        // which has to happen before build() reads it.
        QSettings ini(file("collapsibles.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PostProcessingDock/Radar"), false);
        ini.setValue(QStringLiteral("PostProcessingDock/ColorTones"), true);
        for (const char* key : kRetiredGroupKeys)
            ini.setValue(QLatin1String(key), false);
    }
    build();
    Dock& d = dock();
    EXPECT_FALSE(d.m_pRadarCollapsible->IsOpened());
    EXPECT_EQ(d.m_pColorTonesCollapsible, nullptr);
    // This group has no key in the file, so it takes its default and starts open.
    EXPECT_TRUE(d.m_pPostProcessCollapsible->IsOpened());
    // The plain groups stay whole.
    EXPECT_EQ(d.m_pSelectivePainterCollapsible, nullptr);
    EXPECT_EQ(d.m_pStencilCollapsible, nullptr);
    EXPECT_FALSE(d.m_pSelectivePainterOpenButton->isHidden());
    EXPECT_FALSE(d.m_pStencilOpenButton->isHidden());
    // Both groups are turned to the opposite of their starting state. The values found after
    // closing, true for the radar and false for post-processing, can then come only from the write
    // at close and not from the prepared file.
    d.m_pRadarCollapsible->setOpened(true);
    d.m_pPostProcessCollapsible->setOpened(false);

    EXPECT_TRUE(m_pWindow->close());
    QSettings ini(file("collapsibles.ini"), QSettings::IniFormat);
    // Both key lists are sorted, since the order in the file does not matter. Five keys are
    // expected: two of collapsible groups, two retired ones and the colour tones. An additional
    // key written by the dock would fail here.
    QStringList keys = ini.allKeys();
    keys.sort();
    QStringList expected;
    for (const char* key : kGroupKeys)
        expected << QLatin1String(key);
    for (const char* key : kRetiredGroupKeys)
        expected << QLatin1String(key);
    // The colour-tone key stays as it was stored.
    expected << QStringLiteral("PostProcessingDock/ColorTones");
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(ini.value(QStringLiteral("PostProcessingDock/ColorTones")).toBool());
    EXPECT_TRUE(ini.value(QStringLiteral("PostProcessingDock/Radar")).toBool());
    EXPECT_FALSE(ini.value(QStringLiteral("PostProcessingDock/PostProcess")).toBool());
    // The retired keys are left as the older program wrote them.
    for (const char* key : kRetiredGroupKeys)
        EXPECT_FALSE(ini.value(QLatin1String(key)).toBool()) << key;
}

TEST_F(PostProcessingDockFrame, StoredToolbarTextsReadOffOnlyForEmptyZeroAndFalse)
{
    QDir().mkpath(m_Home.userFolder());
    // One stored text per button, so a single window covers all eight. "FALSE" shows that case is
    // ignored, while " 0" with its leading blank counts as on, so the text is compared without
    // trimming. "yes" shows that any other word also means on.
    const struct
    {
        const char* text;
        bool on;
    } cases[] = {{"0", false}, {"false", false}, {"FALSE", false}, {"", false},
                 {"1", true},  {"true", true},   {"yes", true},     {" 0", true}};
    {
        QSettings ini(file("pptoolbar.ini"), QSettings::IniFormat);
        // Eight default-on buttons take the texts.
        for (int i = 0; i < 8; ++i)
            ini.setValue(Dock::toolbarKey(kFinishPanels[i + 5]), QString::fromLatin1(cases[i].text));
        // A button without a panel stored on stays on.
        ini.setValue(QStringLiteral("m_pToolbarDenoiseButton"), QStringLiteral("true"));
    }
    build();
    Dock& d = dock();
    for (int i = 0; i < 8; ++i) {
        // The offset 5 skips the panels that both modes show. i = 0 is then the optimizer and i =
        // 7 the neural network, which are all panels of the finishing mode the dock starts in.
        // Their visibility therefore follows the button state alone.
        const int index = kFinishPanels[i + 5];
        EXPECT_EQ(d.toolbarButton(index)->isChecked(), cases[i].on) << cases[i].text;
        EXPECT_EQ(!d.toolbarPanel(index)->isHidden(), cases[i].on) << cases[i].text;
    }
    EXPECT_TRUE(d.m_pToolbarDenoiseButton->isChecked());
    // Keys the file lacks take their defaults.
    EXPECT_TRUE(d.m_pToolbarRadarButton->isChecked());
    EXPECT_FALSE(d.m_pToolbarSRButton->isChecked());
}

// Follows the toolbar file from its first creation through "all off" and "all on", then checks how
// a button's state and the current mode together decide whether a panel is shown.
TEST_F(PostProcessingDockFrame, ClicksWriteAllKeysAndAllOffAllOnRestoresTheDefaults)
{
    build();
    Dock& d = dock();
    ASSERT_FALSE(QFile::exists(file("pptoolbar.ini")));
    d.m_pToolbarRadarButton->click();  // off
    ASSERT_TRUE(QFile::exists(file("pptoolbar.ini")));
    EXPECT_TRUE(d.m_pRadarCollapsible->isHidden());
    {
        QSettings ini(file("pptoolbar.ini"), QSettings::IniFormat);
        // One click on one button stores the whole set of 36 keys, not just the changed one. The
        // states are stored as the texts "true" and "false".
        EXPECT_EQ(ini.allKeys().size(), 36);
        EXPECT_EQ(ini.value(QStringLiteral("m_pToolbarRadarButton")).toString(), QStringLiteral("false"));
    }

    d.m_pToolbarAllOffButton->click();
    EXPECT_TRUE(ShownPanels(d).isEmpty());
    for (int i = 0; i < Dock::c_iToolbarButtonCount; ++i)
        EXPECT_FALSE(d.toolbarButton(i)->isChecked()) << i;
    // "All on" brings back the default of each button instead of checking them all: buttons whose
    // default is off stay off, as the loop below confirms in the file and on the buttons.
    d.m_pToolbarAllOnButton->click();
    QSettings ini(file("pptoolbar.ini"), QSettings::IniFormat);
    ASSERT_EQ(ini.allKeys().size(), 36);
    int on = 0;
    for (int i = 0; i < Dock::c_iToolbarButtonCount; ++i) {
        EXPECT_EQ(ini.value(Dock::toolbarKey(i)).toString(),
                  Dock::toolbarDefault(i) ? QStringLiteral("true") : QStringLiteral("false"))
            << i;
        EXPECT_EQ(d.toolbarButton(i)->isChecked(), Dock::toolbarDefault(i)) << i;
        on += Dock::toolbarDefault(i) ? 1 : 0;
    }
    // Pins the table of defaults itself. The loop compares the dock with that same table and would
    // not notice a changed default; the fixed count of 21 does.
    EXPECT_EQ(on, 21);
    EXPECT_EQ(ShownPanels(d), kFinishPanels);

    // A button turned on while the mode hides it shows nothing until the
    // mode shows the button.
    d.m_pToolbarExpertInfoButton->setChecked(false);
    // setChecked() does not emit clicked() in Qt, so the handler is called by hand after each
    // change.
    d.ToolbarButtonClicked();
    d.m_pToolbarExpertInfoButton->setChecked(true);
    d.ToolbarButtonClicked();
    EXPECT_TRUE(d.m_pInfoAreaGroupBox->isHidden());
    d.m_pModeExpertButton->click();
    EXPECT_FALSE(d.m_pInfoAreaGroupBox->isHidden());
}

// Shows that the parameter pages and their toolbar button depend on the chosen-effects list: both
// stay hidden while it is empty, appear with the first entry and go away with the last.
TEST_F(PostProcessingDockFrame, ParameterPagesShowOnlyWhileTheStackHoldsAnEntry)
{
    build();
    Dock& d = dock();
    d.m_pModeExpertButton->click();
    EXPECT_TRUE(d.m_pToolbarEffectParamsButton->isChecked());
    // The button is checked and hidden at once, so its state is kept while there is nothing to
    // show.
    EXPECT_TRUE(d.m_pToolbarEffectParamsButton->isHidden());
    EXPECT_TRUE(d.m_pOperatorPageStack->isHidden());

    // The first built operator of the effects list goes on the stack of a
    // bound setting.
    CPostProcessing setting;
    // The setting lives on the stack of the test while the dock lasts until TearDown(). It is
    // unbound at the end with a null pointer so that the dock does not keep a pointer to a
    // destroyed object.
    d.setPostProcessing(&setting);
    QListWidgetItem* built = nullptr;
    for (int row = 0; row < d.m_pPostProcessList->count() && !built; ++row)
        if (d.m_pPostProcessList->item(row)->flags() & Qt::ItemIsEnabled)
            built = d.m_pPostProcessList->item(row);
    ASSERT_NE(built, nullptr);
    d.addNewOperator(built);
    ASSERT_EQ(d.m_pChoosenFilterList->count(), 1);
    EXPECT_FALSE(d.m_pToolbarEffectParamsButton->isHidden());
    EXPECT_FALSE(d.m_pOperatorPageStack->isHidden());
    // The page brought to the front is the one of the added operator, found through the kernel
    // hash that the list item carries in its user data.
    EXPECT_EQ(d.m_pOperatorPageStack->currentIndex(), d.findOperatorIndex(built->data(Qt::UserRole).toUInt()));

    // takeItem() hands ownership to the caller, hence the delete. The header update that follows
    // makes the dock look at the now empty list.
    delete d.m_pChoosenFilterList->takeItem(0);
    d.updateListHeader();
    EXPECT_TRUE(d.m_pToolbarEffectParamsButton->isHidden());
    EXPECT_TRUE(d.m_pOperatorPageStack->isHidden());
    d.setPostProcessing(nullptr);
}

TEST_F(PostProcessingDockFrame, CatalogueItemsAreOfferedAndAddOneRowPerPageElement)
{
    build();
    Dock& d = dock();
    CPostProcessing setting;
    d.setPostProcessing(&setting);
    for (int i = 0; i < d.m_vecCatalogue.size(); ++i) {
        QListWidgetItem* item = d.m_vecCatalogueItems[i];
        ASSERT_NE(item->listWidget(), nullptr);
        // The item's user data is the kernel hash under the user role.
        EXPECT_EQ(item->data(Qt::UserRole).toUInt(), uint(qHash(d.m_vecCatalogue[i].strKernel, 0)));
        // Finding index i again for each entry also proves that no two kernels of the catalogue
        // share a hash, since a shared one would lead both items to the same index.
        EXPECT_EQ(d.findOperatorIndex(item->data(Qt::UserRole).toUInt()), i);
        EXPECT_TRUE(item->flags() & Qt::ItemIsEnabled) << d.m_vecCatalogue[i].strKernel.toStdString();
        EXPECT_TRUE(item->flags() & Qt::ItemIsSelectable);
        EXPECT_TRUE(item->toolTip().isEmpty());
    }

    // An operator joins the setting with one row per page element.
    ASSERT_FALSE(d.m_vecCatalogue.isEmpty());
    d.addNewOperator(d.m_vecCatalogueItems[0]);
    ASSERT_EQ(setting.m_vecOperators.size(), 1u);
    EXPECT_EQ(setting.m_vecOperators[0].strKernel, d.m_vecCatalogue[0].strKernel);
    // The setting's entry must have as many parameter rows as the catalogue operator has page
    // elements, hidden ones included.
    EXPECT_EQ(int(setting.m_vecOperators[0].vecParameters.size()), int(d.m_Catalogue.Operators()[0].vecParameters.size()));
    d.setPostProcessing(nullptr);
}

// Offers a second dock three add-ons: a readable catalogue, one that cannot be parsed and one
// whose name leads out of the folder. Only the first may add an operator, and the other two must
// leave their own messages in the log.
TEST_F(PostProcessingDockFrame, AddonCataloguesLoadAndABrokenOneLogsOneError)
{
    QDir().mkpath(m_Home.userFolder() + QStringLiteral("Addons/xml"));
    // The assertion inside returns from this lambda only, so a file that cannot be opened marks
    // the test as failed but does not end it.
    auto write = [this](const char* name, const QByteArray& text) {
        QFile f(m_Home.userFolder() + QStringLiteral("Addons/xml/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("good.xml", "<ops><operator visible=\"1\" version=\"0\" name=\"Zz Addon Farbe\" "
                      "kernel=\"MP_calcPixelAddonTest\" type=\"color\"><slider visible=\"1\" name=\"s\" min=\"0\" "
                      "max=\"10\" default=\"0.5\"/></operator></ops>");
    // The text breaks off inside a tag, so it is not well-formed XML and the parser has to report
    // an error.
    write("broken.xml", "<ops><operator visible=\"1\"");
    build();
    // The add-ons are installed after start: a second dock reads them.
    m_pWindow->m_aAddons[3].strPPXml = QStringLiteral("broken.xml");
    m_pWindow->m_aAddons[3].bActive = true;
    m_pWindow->m_aAddons[5].strPPXml = QStringLiteral("good.xml");
    m_pWindow->m_aAddons[5].bActive = true;
    m_pWindow->m_aAddons[6].strPPXml = QStringLiteral("../good.xml");
    m_pWindow->m_aAddons[6].bActive = true;
    testing::internal::CaptureStdout();
    auto second = std::make_unique<Dock>(QStringLiteral("second"), m_pWindow.get());
    const QString log = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());
    const QString broken = m_Home.userFolder() + QStringLiteral("Addons/xml/broken.xml");
    // The refused name is logged in different words, so the broken file accounts for the single
    // "ERROR in ".
    EXPECT_EQ(log.count(QStringLiteral("ERROR in ")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("ERROR in ") + broken + QStringLiteral(": ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Addon XML ") + m_Home.userFolder() +
                             QStringLiteral("Addons/xml/good.xml successful")));
    EXPECT_TRUE(log.contains(QStringLiteral("Addon XML name refused: ../good.xml")));
    // 114 embedded operators plus the one from good.xml. The new one is appended, which puts its
    // list item at index 114.
    EXPECT_EQ(second->m_vecCatalogue.size(), 115);
    EXPECT_TRUE(second->isKernelInCatalogue(QStringLiteral("MP_calcPixelAddonTest")));
    // The add-on's colour entry joins the colour block, sorted by name.
    const QListWidgetItem* item = second->m_vecCatalogueItems[114];
    const int row = second->m_pPostProcessList->row(item);
    // row() gives -1 for an item that is not in the list. A row above zero also guarantees the
    // neighbour before it that is read below.
    ASSERT_GT(row, 0);
    EXPECT_EQ(item->background().color(), g_categoryColors[4]);
    // The name begins with "Zz" and so sorts last among the colour entries: the row before has the
    // same colour, and the row after, if there is one, belongs to another block.
    EXPECT_EQ(second->m_pPostProcessList->item(row - 1)->background().color(), g_categoryColors[4]);
    if (row + 1 < second->m_pPostProcessList->count())
        EXPECT_NE(second->m_pPostProcessList->item(row + 1)->background().color(), g_categoryColors[4]);
    second.reset();
    // The second dock took over the global pointer when it was built. Both places are set back to
    // the window's own dock, so that nothing refers to the destroyed one.
    g_pPostProcessingDock = m_pWindow->m_pPostProcessingDockWidget;
    PostProcessingServices::SetDock(m_pWindow->m_pPostProcessingDockWidget);
}

} // namespace
