// The dock's LUT, network and focus-peaking project keys with their side
// files "lut.cube" and "network.xai": written by the main window's project
// writer and by undo points, read back by the dock; unwritable and hostile
// side files; the previews stopped before a load changes a table or the
// network.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/docks/nn_test_network.h"

#include "engine/nn/mp_nn_network.h"
#include "foundation/static_tables.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/lut_cube.h"
#include "model/network_file.h"
#include "model/project.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

using PLNDock = HDRPostProcessingDockWidget;

// The project round trips share one shape: set dock and engine state, let the main window write
// the project, change the controls to something else, then call the dock's own LoadProject and
// compare. PLNWeights and PLNPair take copies of the network and the image pair held by the
// engine, so equality means equal in every value. Other tests skip the writer, put prepared side
// files into an empty folder and load them through LoadOnly with just the keys they name. Network,
// LUT and undo state outlive a test, so the fixture clears them around each one.
std::vector<float> PLNWeights()
{
    std::vector<float> all;
    for (int k = 0; k < 4; ++k) {
        const std::vector<float> layer = TestSupport::TestNetworkWeights(k);
        all.insert(all.end(), layer.begin(), layer.end());
    }
    return all;
}

// Copies the source image and then the target into one vector, so the snapshot survives
// MP_NN_ReleaseTrainingImages and two pairs can be compared in one step. Each image has width *
// height * 3 values. If either image is absent, the result is empty.
std::vector<unsigned short> PLNPair()
{
    const unsigned short* s = MP_NN_GetTrainingSourceImage();
    const unsigned short* t = MP_NN_GetTrainingTargetImage();
    if (!s || !t)
        return {};
    const size_t n = size_t(MP_NN_GetTrainingImageWidth()) * size_t(MP_NN_GetTrainingImageHeight()) * 3;
    std::vector<unsigned short> pair(s, s + n);
    pair.insert(pair.end(), t, t + n);
    return pair;
}

std::vector<HDRSlider*> PLNLUTSliders(PLNDock& d)
{
// TARVO_LUT_SLIDERS applies the macro to every slider name, and the trailing comma builds the
// initialiser list. The order is fixed by that list, so an index means the same slider in each
// call.
#define PLN_SLIDER(name) d.m_pLUT##name##Slider,
    return {TARVO_LUT_SLIDERS(PLN_SLIDER)};
#undef PLN_SLIDER
}

// A participant that runs first in the project walk.
class CFirstParticipant : public IProject
{
public:
    // Removing before prepending leaves exactly one entry, at the front, so the callback runs once
    // and before any other participant saves.
    explicit CFirstParticipant(std::function<void(const QString&)> onSave) : m_fnOnSave(std::move(onSave))
    {
        g_vecProjectParts.removeAll(this);
        g_vecProjectParts.prepend(this);
    }
    void SaveProject(QSettings*, const QString& dataFolder) override { m_fnOnSave(dataFolder); }
    void LoadProject(QSettings*, const QString&) override {}

private:
    std::function<void(const QString&)> m_fnOnSave;
};

// Gives each test a bound dock with no network, no training pair and a private project path.
// Engine and dock state is shared beyond one test, which is why SetUp and TearDown both clean it.
class PostProcessingProjectLutNN : public TestSupport::CBoundPostProcessingDockTest
{
protected:
    void SetUp() override
    {
        CBoundPostProcessingDockTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        MP_UI_SetUndoSave(0);
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        m_strProject = m_Dir.filePath(QStringLiteral("p.tarvoProject"));
        // Asks the window for the folder, so the tests look where the project writer puts the side
        // files.
        m_strData = HDRMainWindow::projectDataFolder(m_strProject);
        // A style list with entries beyond the first two.
        GUI::CComboBox* styles = dock().m_pLUTComboBox;
        // Blocked signals keep the added rows from acting as a style selection.
        const QSignalBlocker block(styles);
        // Taken before the rows are added, so TearDown removes just the added ones.
        m_iStyleRows = styles->count();
        while (styles->count() < 4)
            styles->addItem(QStringLiteral("style %1").arg(styles->count()));
    }
    void TearDown() override
    {
        PLNDock& d = dock();
        // The observer goes first, because it may refer to a test's local variables and the
        // clean-up below could still reach it.
        presets().setPreviewStopObserver(nullptr);
        presets().previewTimer()->stop();
        {
            const QSignalBlocker block(d.m_pLUTComboBox);
            while (d.m_pLUTComboBox->count() > m_iStyleRows)
                d.m_pLUTComboBox->removeItem(d.m_pLUTComboBox->count() - 1);
            d.m_pLUTComboBox->setCurrentIndex(0);
        }
        d.clearLUT();
        // The loop sets all seven buttons, so no second button of a row remains on from a test.
        for (GUI::CPushButton* b : {d.m_pLUTSize17Button, d.m_pLUTSize25Button, d.m_pLUTSize32Button,
                                    d.m_pLUTSize64Button, d.m_pLUTType1Button, d.m_pLUTType2Button,
                                    d.m_pLUTType3Button})
            b->setChecked(b == d.m_pLUTSize17Button || b == d.m_pLUTType1Button);
        MP_NN_ReleaseTrainingImages();
        d.ResetNN();
        d.fillNNComboBox();
        d.m_pFocusPeakingButton->setChecked(false);
        d.m_pFocusPeakingValueSlider->resetToDefault();
        d.updateFocusPeakingControls();
        window().clearUndo();
        window().setUndoLevel(-1);
        window().m_strProjectPath.clear();
        MP_UI_SetUndoSave(0);
        CBoundPostProcessingDockTest::TearDown();
    }

    // The main window's writer; true when the project was written.
    bool WriteProject()
    {
        // writeProject takes no path; it uses the one held by the window.
        window().m_strProjectPath = m_strProject;
        testing::internal::CaptureStdout();
        const bool ok = window().writeProject();
        testing::internal::GetCapturedStdout();
        return ok;
    }
    // Calls the dock's reader directly, so no other project participant is loaded and the test
    // chooses settings file and data folder separately.
    void Load(const QString& iniPath, const QString& dataFolder)
    {
        QSettings ini(iniPath, QSettings::IniFormat);
        testing::internal::CaptureStdout();
        dock().LoadProject(&ini, dataFolder);
        testing::internal::GetCapturedStdout();
    }
    void LoadProject() { Load(m_strProject, m_strData); }
    // Loads a settings file that holds exactly these dock keys, with folder as the data folder.
    void LoadOnly(const std::map<QString, QVariant>& entries, const QString& folder)
    {
        const QString path = m_Dir.filePath(QStringLiteral("only.ini"));
        // Keys from an earlier call would otherwise remain in the file and be loaded as well.
        QFile::remove(path);
        {
            // The end of the block destroys the QSettings object, which writes the file before
            // Load opens it.
            QSettings ini(path, QSettings::IniFormat);
            for (const auto& [key, value] : entries)
                ini.setValue(QStringLiteral("PostProcessingDock/") + key, value);
        }
        Load(path, folder);
    }
    QString EmptyFolder(const char* name)
    {
        const QString folder = m_Dir.filePath(QLatin1String(name));
        // Loops reuse one folder name, so side files of the previous case have to go.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }
    // A LUT of size n whose entries are multiples of 1/16 (exact in the file).
    static void SetLUT(int n, const QString& title)
    {
        PLNDock& d = dock();
        d.m_iLUTSize = n;
        d.m_sLUTTitle = title;
        // The pattern gives 0 for i = 0, 7/16 for i = 1 and, as 35 % 17 = 1, 1/16 for i = 5. All
        // values lie between 0 and 1.
        for (int i = 0; i < n * n * n * 3; ++i)
            d.m_fLUT[i] = float((i * 7) % 17) / 16.0f;
    }
    // An exact comparison works here because sixteenths are exact in float and in short decimal
    // text, so a correct round trip leaves no rounding error.
    static bool LUTIsPattern(int n)
    {
        for (int i = 0; i < n * n * n * 3; ++i)
            if (dock().m_fLUT[i] != float((i * 7) % 17) / 16.0f)
                return false;
        return true;
    }
    static bool WriteCube(const QString& path, int n)
    {
        // For n = 0 the table is empty and only the header reaches the file.
        std::vector<float> table(size_t(n) * n * n * 3);
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = float((i * 7) % 17) / 16.0f;
        return LutCube::Write(path, LutCube::Format(n, QStringLiteral("cube %1").arg(n), QStringLiteral("test"),
                                                    table.data()),
                              nullptr);
    }
    static bool WriteText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        // True only if every byte was taken, so a short write cannot pass as a prepared file.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }

    QTemporaryDir m_Dir;
    QString m_strProject, m_strData;
    int m_iStyleRows = 0;
};

// ---- LUT group ----

TEST_F(PostProcessingProjectLutNN, ALUTWithEverySliderMovedComesBackThroughTheProjectWriter)
{
    PLNDock& d = dock();
    SetLUT(25, QStringLiteral("Evening"));
    const std::vector<HDRSlider*> sliders = PLNLUTSliders(d);
    // A slider added to the list changes this count, and then the value range below has to be
    // checked again.
    ASSERT_EQ(sliders.size(), 58u);
    std::vector<float> moved;
    for (size_t i = 0; i < sliders.size(); ++i) {
        // Each slider goes to the far side of the middle from its default and gets an offset of
        // its own. For the last index, 57, the offset is 0.285, giving 0.385 or 0.615, so no value
        // reaches 0.5.
        const float v = sliders[i]->defaultValueRel() > 0.5f ? 0.1f + 0.005f * float(i) : 0.9f - 0.005f * float(i);
        sliders[i]->setValueRel(v);
        // The value is read back because the slider may round what it is given.
        moved.push_back(sliders[i]->valueRel());
    }
    d.m_pLUTActiveButton->setChecked(false);
    GUI::SetCurrentIndex(d.m_pLUTLayerComboBox, 2, true);
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 1, true);
    const std::vector<GUI::CPushButton*> buttons = {
        d.m_pLUTSize17Button,     d.m_pLUTSize25Button,  d.m_pLUTSize32Button,
        d.m_pLUTSize64Button,     d.m_pLUTType1Button,   d.m_pLUTType2Button,
        d.m_pLUTType3Button,      d.m_pLUTParameterButton, d.m_pLUTBalanceButton,
        d.m_pLUTColortoneButton,  d.m_pLUTColortoneSaturationButton, d.m_pLUTColortoneBrightnessButton,
        d.m_pLUTColortoneContrastButton, d.m_pLUTProtectButton};
    std::vector<bool> states;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Switches on indices 1, 4, 7, 10 and 13, a mix that neither all-on nor all-off could
        // imitate.
        buttons[i]->setChecked(i % 3 == 1);
        states.push_back(buttons[i]->isChecked());
    }
    ASSERT_TRUE(WriteProject());
    ASSERT_TRUE(QFileInfo(m_strData + QStringLiteral("/lut.cube")).isFile());
    {
        QSettings ini(m_strProject, QSettings::IniFormat);
        for (const QString& name : PLNDock::lutProjectKeyNames()) {
            const QVariant v = ini.value(QStringLiteral("PostProcessingDock/") + name);
            EXPECT_TRUE(v.isValid()) << name.toStdString();
        }
        // the reset buttons hold no state and are not stored
        ini.beginGroup(QStringLiteral("PostProcessingDock"));
        int lutKeys = 0;
        for (const QString& key : ini.childKeys()) {
            lutKeys += key.startsWith(QStringLiteral("m_pLUT")) ? 1 : 0;
            EXPECT_FALSE(key.startsWith(QStringLiteral("m_pLUT")) && key.contains(QStringLiteral("Reset")))
                << key.toStdString();
        }
        // The 58 sliders, the 14 buttons above, the active button and the two lists make 75.
        EXPECT_GE(lutKeys, 75);
    }

    d.clearLUT();
    // Every button is inverted, so a key that the load ignores leaves a visible difference.
    for (GUI::CPushButton* b : buttons)
        b->setChecked(!b->isChecked());
    GUI::SetCurrentIndex(d.m_pLUTComboBox, 3, true);
    // Loading restores the state only; it must not request a run.
    const int runs = d.runRequestCount();
    LoadProject();
    EXPECT_EQ(d.runRequestCount(), runs);
    EXPECT_EQ(d.m_iLUTSize, 25);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("Evening"));
    EXPECT_TRUE(LUTIsPattern(25));
    EXPECT_FALSE(d.m_pLUTActiveButton->isChecked());
    EXPECT_FALSE(d.isLUTActive());
    EXPECT_EQ(d.m_pLUTLayerComboBox->currentIndex(), 2);
    EXPECT_EQ(d.m_pLUTColortoneColorspaceComboBox->currentIndex(), 1);
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    for (size_t i = 0; i < sliders.size(); ++i)
        EXPECT_FLOAT_EQ(sliders[i]->valueRel(), moved[i]) << i;
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->isChecked(), states[i]) << i;
}

TEST_F(PostProcessingProjectLutNN, WithoutALUTTheSideFileHasSizeZeroAndLoadingRefusesNothing)
{
    PLNDock& d = dock();
    // The first save leaves a LUT on disk, so the second has to replace it with the empty one.
    SetLUT(3, QStringLiteral("held"));
    ASSERT_TRUE(WriteProject());
    ASSERT_TRUE(QFileInfo(m_strData + QStringLiteral("/lut.cube")).isFile());
    d.clearLUT();
    ASSERT_TRUE(WriteProject());
    const QString cube = m_strData + QStringLiteral("/lut.cube");
    ASSERT_TRUE(QFileInfo(cube).isFile());
    QFile file(cube);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("#Created by ")) << text.constData();
    EXPECT_TRUE(text.contains("\nLUT_3D_SIZE 0\n")) << text.constData();
    EXPECT_TRUE(text.contains("DOMAIN_MAX 1.0 1.0 1.0\n")) << text.constData();
    const LutCube::SReadResult header = LutCube::Parse(text);
    EXPECT_EQ(header.sizeFound, 0);
    EXPECT_EQ(header.dataLines, 0);
    EXPECT_TRUE(header.hasTitle);

    // A LUT is held again before loading, so size 0 afterwards comes from the file.
    SetLUT(4, QStringLiteral("before"));
    // Catches a message box: a LUT of size 0 is a normal state and has to load without one.
    TestSupport::CModalWatchdog watchdog(3000);
    LoadProject();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(d.m_iLUTSize, 0);
    EXPECT_TRUE(d.m_sLUTTitle.isEmpty());
    EXPECT_TRUE(d.lutLoadError().isEmpty()) << d.lutLoadError().toStdString();
}

TEST_F(PostProcessingProjectLutNN, TheSideFileDecidesTheLUTAndTheStyleListStartsAtItsFirstEntry)
{
    PLNDock& d = dock();
    // Only a complete table is taken over. Size 3 needs 27 data lines and the short file has 2.
    // The binary text passes its length, 14 + 3 = 17 bytes, since it contains zero bytes. An
    // unusable file ends as size 0 without a message box.
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> prepare;  // the data folder's "lut.cube"
        int size;
    } cases[] = {
        {"a size no button offers", [](const QString& p) { return WriteCube(p, 33); }, 33},
        {"no file", [](const QString&) { return true; }, 0},
        {"a LUT of size 0", [](const QString& p) { return WriteCube(p, 0); }, 0},
        {"too few data lines",
         [](const QString& p) { return WriteText(p, "LUT_3D_SIZE 3\n0 0 0\n1 1 1\n"); }, 0},
        {"a binary file", [](const QString& p) { return WriteText(p, QByteArray("LUT_3D_SIZE 2\n\0\0\x01", 17)); }, 0},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = EmptyFolder("side");
        ASSERT_TRUE(c.prepare(folder + QStringLiteral("/lut.cube")));
        // Something different is held before each case, so leftovers would show.
        SetLUT(17, QStringLiteral("before"));
        d.m_pLUTSize64Button->setChecked(true);
        GUI::SetCurrentIndex(d.m_pLUTComboBox, 2, true);
        TestSupport::CModalWatchdog watchdog(3000);
        LoadOnly({{QStringLiteral("m_pLUTActiveButton"), false}, {QStringLiteral("m_pLUTSize64Button"), false},
                  {QStringLiteral("m_pLUTSize32Button"), true}},
                 folder);
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(d.m_iLUTSize, c.size);
        // An unusable file must clear the old table as well. The last value of the size 17 table
        // has index 3 * 4913 - 1 = 14738 and held 10/16 before.
        if (c.size > 0)
            EXPECT_TRUE(LUTIsPattern(c.size));
        else
            EXPECT_EQ(d.m_fLUT[0] + d.m_fLUT[3 * 17 * 17 * 17 - 1], 0.0f);
        // The keys load whatever the side file holds.
        EXPECT_FALSE(d.m_pLUTActiveButton->isChecked());
        EXPECT_FALSE(d.m_pLUTSize64Button->isChecked());
        EXPECT_TRUE(d.m_pLUTSize32Button->isChecked());
        // The chosen size comes from the keys, 32 here, whatever size the loaded table has.
        EXPECT_EQ(d.getLUTSizeSetting(), 32);
        EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    }
}

TEST_F(PostProcessingProjectLutNN, AbsentLUTKeysGiveTheClearedStateWhileSizeTypeAndAreaButtonsKeepTheirs)
{
    PLNDock& d = dock();
    const QString folder = EmptyFolder("keyless");
    ASSERT_TRUE(WriteCube(folder + QStringLiteral("/lut.cube"), 4));
    // Table, sliders, lists and active button start away from their cleared state, so the checks
    // can tell a reset control from an untouched one.
    SetLUT(9, QStringLiteral("before"));
    const std::vector<HDRSlider*> sliders = PLNLUTSliders(d);
    for (HDRSlider* s : sliders)
        s->setValueRel(s->defaultValueRel() > 0.5f ? 0.2f : 0.8f);
    d.m_pLUTActiveButton->setChecked(false);
    GUI::SetCurrentIndex(d.m_pLUTLayerComboBox, 2, true);
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 1, true);
    const std::vector<GUI::CPushButton*> kept = {
        d.m_pLUTSize25Button,   d.m_pLUTSize64Button,    d.m_pLUTType2Button,
        d.m_pLUTType3Button,    d.m_pLUTParameterButton, d.m_pLUTBalanceButton,
        d.m_pLUTColortoneButton, d.m_pLUTProtectButton,  d.m_pLUTColortoneContrastButton};
    std::vector<bool> states;
    for (GUI::CPushButton* b : kept) {
        b->setChecked(!b->isChecked());
        states.push_back(b->isChecked());
    }
    // With no keys at all the LUT still arrives from the side file, size 4, while the controls
    // split into two groups: sliders, lists and the active button return to their defaults, the
    // buttons in kept are not touched.
    LoadOnly({}, folder);
    EXPECT_EQ(d.m_iLUTSize, 4);
    EXPECT_TRUE(LUTIsPattern(4));
    EXPECT_TRUE(d.m_pLUTActiveButton->isChecked());
    EXPECT_EQ(d.m_pLUTLayerComboBox->currentIndex(), 0);
    EXPECT_EQ(d.m_pLUTColortoneColorspaceComboBox->currentIndex(), 0);
    for (HDRSlider* s : sliders)
        EXPECT_FLOAT_EQ(s->valueRel(), s->defaultValueRel());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]->isChecked(), states[i]) << i;
    EXPECT_TRUE(d.m_sLUTImagePath.isEmpty());
}

// ---- network group ----

TEST_F(PostProcessingProjectLutNN, ATrainedNetworkWithItsPairComesBackBitExactAndTheListIsNotImported)
{
    PLNDock& d = dock();
    TestSupport::MakeTestNetwork(0.5f);
    const std::vector<float> weights = PLNWeights();
    const std::vector<unsigned short> pair = PLNPair();
    ASSERT_FALSE(weights.empty());
    const int subdivide = MP_NN_GetSubdivide();
    {
        // The separator takes a row of its own, so the rows are none 0, separator 1, missing one 2
        // and missing two 3. Blocked signals keep the rebuild from acting as a selection.
        const QSignalBlocker block(d.m_pNNComboBox);
        d.m_pNNComboBox->clear();
        d.m_pNNComboBox->addItem(QStringLiteral("none"));
        d.m_pNNComboBox->insertSeparator(1);
        d.m_pNNComboBox->addItem(QStringLiteral("missing one"), 0);
        d.m_pNNComboBox->addItem(QStringLiteral("missing two"), 0);
        d.m_pNNComboBox->setCurrentIndex(3);
    }
    const std::vector<GUI::CPushButton*> buttons = {d.m_pNNActiveButton,          d.m_pNNAutoUpdateUIButton,
                                                    d.m_pNNAutoUpdateImageButton, d.m_pNNAutoSaveImageButton,
                                                    d.m_pNNCheckImprovementButton, d.m_pNNCheckOverfittingButton};
    for (GUI::CPushButton* b : buttons)
        b->setChecked(!b->isChecked());
    std::vector<bool> states;
    for (GUI::CPushButton* b : buttons)
        states.push_back(b->isChecked());
    d.m_pNNIntensitySlider->setValueRel(0.3f);
    const float intensity = d.m_pNNIntensitySlider->valueRel();
    GUI::SetCurrentIndex(d.m_pNNProtectComboBox, 2, true);
    ASSERT_TRUE(WriteProject());
    EXPECT_TRUE(QFileInfo(m_strData + QStringLiteral("/network.xai")).isFile());
    EXPECT_TRUE(QFileInfo(m_strData + QStringLiteral("/network.dat")).isFile());

    // Network, pair and controls are all changed after the save, so equality below can come only
    // from the files.
    MP_NN_ReleaseTrainingImages();
    d.ResetNN();
    for (GUI::CPushButton* b : buttons)
        b->setChecked(!b->isChecked());
    d.m_pNNIntensitySlider->setValueRel(0.9f);
    GUI::SetCurrentIndex(d.m_pNNComboBox, 2, true);
    GUI::SetCurrentIndex(d.m_pNNProtectComboBox, 0, true);
    d.m_pNNSubdivideSpinBox->setValue(subdivide + 4);
    // Both counters must stand still: a load restores the state without a network recompute or a
    // run request.
    const int recomputes = d.nnRecomputeCount(), runs = d.runRequestCount();
    LoadProject();
    EXPECT_EQ(d.nnRecomputeCount(), recomputes);
    EXPECT_EQ(d.runRequestCount(), runs);
    EXPECT_EQ(PLNWeights(), weights);
    EXPECT_EQ(PLNPair(), pair);
    EXPECT_EQ(MP_NN_GetIter(), 33);
    EXPECT_EQ(int(d.m_pNNSubdivideSpinBox->value()), subdivide);
    // Row 3 is selected again while the weights above still match, so restoring the selection must
    // not replace the network with a listed one.
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 3);
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->isChecked(), states[i]) << i;
    EXPECT_FLOAT_EQ(d.m_pNNIntensitySlider->valueRel(), intensity);
    EXPECT_EQ(d.m_pNNProtectComboBox->currentIndex(), 2);
}

TEST_F(PostProcessingProjectLutNN, WithoutANetworkNoSideFileIsLeftAndLoadingReleasesTheOneHeld)
{
    PLNDock& d = dock();
    TestSupport::MakeTestNetwork(1.5f);
    ASSERT_TRUE(WriteProject());
    ASSERT_TRUE(QFileInfo(m_strData + QStringLiteral("/network.xai")).isFile());
    MP_UI_SetUndoSave(0);
    window().writeUndoPoint();
    const int withNetwork = window().m_iUndoLevel;
    // The level is passed in, since the window's own level moves on with the next undo point.
    const QString undoData = [&](int n) {
        return window().getUserDataPath() + QStringLiteral("temp%1/undo.tarvodata").arg(n);
    }(withNetwork);
    EXPECT_TRUE(QFileInfo(undoData + QStringLiteral("/network.xai")).isFile());

    // A second save and a second undo point without a network or pair.
    MP_NN_ReleaseTrainingImages();
    d.ResetNN();
    // Saving to the same folder has to remove the old network files; otherwise the next load would
    // bring back a network the project no longer has.
    ASSERT_TRUE(WriteProject());
    EXPECT_FALSE(QFileInfo::exists(m_strData + QStringLiteral("/network.xai")));
    EXPECT_FALSE(QFileInfo::exists(m_strData + QStringLiteral("/network.dat")));
    window().writeUndoPoint();
    const QString secondUndo =
        window().getUserDataPath() + QStringLiteral("temp%1/undo.tarvodata").arg(window().m_iUndoLevel);
    // The second undo point needs a folder of its own, or the one with the network could not be
    // loaded at the end.
    ASSERT_NE(secondUndo, undoData);
    // no LUT either: its file holds the header alone
    EXPECT_TRUE(QFileInfo(secondUndo + QStringLiteral("/lut.cube")).isFile());
    EXPECT_EQ(LutCube::Read(secondUndo + QStringLiteral("/lut.cube")).sizeFound, 0);
    EXPECT_FALSE(QFileInfo::exists(secondUndo + QStringLiteral("/network.xai")));

    // Loading it releases a network and pair held before; the subdivide box goes to 1.
    TestSupport::MakeTestNetwork(2.5f);
    // The value 7 makes the return to 1 visible.
    d.m_pNNSubdivideSpinBox->setValue(7);
    TestSupport::CModalWatchdog watchdog(3000);
    LoadProject();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_FALSE(MP_NN_HasWeights());
    EXPECT_EQ(MP_NN_GetTrainingSourceImage(), nullptr);
    EXPECT_EQ(d.m_pNNSubdivideSpinBox->value(), 1.0);
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 0);

    // The undo point with the network brings it back.
    Load(window().getUserDataPath() + QStringLiteral("temp%1/undo.tarvoProject").arg(withNetwork), undoData);
    // The engine's network was released by the load before, so this one comes from the undo
    // folder.
    EXPECT_TRUE(MP_NN_HasWeights());
    EXPECT_NE(MP_NN_GetTrainingSourceImage(), nullptr);
}

TEST_F(PostProcessingProjectLutNN, AHostileNetworkFileLoadsNoNetworkAndTheRestStillLoads)
{
    PLNDock& d = dock();
    // Each case is refused for its own reason: a negative size, a 40-byte data file that does not
    // fit the sizes given, and four zero bytes with no setting in them.
    const struct
    {
        const char* name;
        QByteArray settings;
        bool dataFile;
    } cases[] = {
        {"negative sizes", "sx=-5\nsy=2\ndx=1\ndy=1\n", false},
        {"a data file of the wrong size", "sx=2\nsy=2\ndx=1\ndy=1\nsp=0\ns1=12\ns2=3\ns3=3\ns4=3\nse=3\n", true},
        {"no settings at all", QByteArray("\0\0\0\0", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = EmptyFolder("hostile");
        ASSERT_TRUE(WriteText(folder + QStringLiteral("/network.xai"), c.settings));
        if (c.dataFile) {
            ASSERT_TRUE(WriteText(folder + QStringLiteral("/network.dat"), QByteArray(40, '\x01')));
        }
        ASSERT_TRUE(WriteCube(folder + QStringLiteral("/lut.cube"), 3));
        // A network is held beforehand, so the checks also show that a refused file does not leave
        // the old one in place.
        TestSupport::MakeTestNetwork(0.25f);
        d.m_pFocusPeakingButton->setChecked(false);
        // The two keys and the size 3 LUT show that loading goes on although the network was
        // refused.
        LoadOnly({{QStringLiteral("m_pFocusPeakingButton"), true}, {QStringLiteral("m_pNNActiveButton"), false}},
                 folder);
        EXPECT_FALSE(MP_NN_HasWeights());
        EXPECT_EQ(MP_NN_GetTrainingSourceImage(), nullptr);
        EXPECT_EQ(d.m_iLUTSize, 3);
        EXPECT_TRUE(d.m_pFocusPeakingButton->isChecked());
        EXPECT_FALSE(d.m_pNNActiveButton->isChecked());
    }
}

// ---- failures and previews ----

TEST_F(PostProcessingProjectLutNN, AnUnwritableSideFileFailsTheSaveAndTheLastGoodProjectStays)
{
    PLNDock& d = dock();
    SetLUT(3, QStringLiteral("good"));
    TestSupport::MakeTestNetwork(0.75f);
    ASSERT_TRUE(WriteProject());
    const QByteArray goodCube = [&] {
        QFile f(m_strData + QStringLiteral("/lut.cube"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(goodCube.isEmpty());
    SetLUT(5, QStringLiteral("next"));
    // One obstacle hits the LUT file and one a network file. After either failure the size 3 cube
    // must be unchanged byte for byte, though the dock holds size 5 by then, so new files may not
    // replace old ones piecemeal.
    for (const char* blocked : {"lut.cube", "network.dat"}) {
        SCOPED_TRACE(blocked);
        // A folder where the side file belongs, made before the dock saves.
        CFirstParticipant first([blocked](const QString& folder) {
            // The inner folder x keeps the obstacle from being empty, so it can neither be opened
            // as a file nor removed by a plain rmdir.
            QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(blocked) + QStringLiteral("/x"));
        });
        QString text;
        int boxes = 0;
        TestSupport::AnswerNextMessageBox(&text, &boxes);
        EXPECT_FALSE(WriteProject());
        // The box may be answered only once the event loop runs, and boxes is local, so the test
        // waits for it here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes > 0; }, 5000));
        QFile f(m_strData + QStringLiteral("/lut.cube"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), goodCube);
        EXPECT_TRUE(QFileInfo(m_strData + QStringLiteral("/network.xai")).isFile());
    }
    // Without the obstacle the same state saves.
    EXPECT_TRUE(WriteProject());
    EXPECT_EQ(d.m_iLUTSize, 5);
}

TEST_F(PostProcessingProjectLutNN, RunningPreviewsAreStoppedBeforeTheFirstTableOrNetworkChange)
{
    PLNDock& d = dock();
    const QString folder = EmptyFolder("race");
    ASSERT_TRUE(WriteCube(folder + QStringLiteral("/lut.cube"), 2));
    SetLUT(6, QStringLiteral("held"));
    TestSupport::MakeTestNetwork(3.0f);
    const std::vector<float> weights = PLNWeights();
    // At 60 seconds the timer does not fire during a normal test run, so it ends only by being
    // stopped.
    presets().previewTimer()->start(60000);
    struct
    {
        int stops = 0;
        bool lutIntact = false, networkIntact = false, timerActive = false;
    } first;
    // Runs during the load when previews are being stopped, and notes whether the old LUT, weights
    // and pair were still in place.
    presets().setPreviewStopObserver([&] {
        // The first call sees 0 and records, later calls only count. By then the load may already
        // have changed the table or the network, so recording again would overwrite the answer.
        if (first.stops++ > 0)
            return;
        first.lutIntact = d.m_iLUTSize == 6 && LUTIsPattern(6);
        first.networkIntact = PLNWeights() == weights && MP_NN_GetTrainingSourceImage() != nullptr;
        first.timerActive = presets().previewTimer()->isActive();
    });
    LoadOnly({}, folder);
    presets().setPreviewStopObserver(nullptr);
    EXPECT_GE(first.stops, 1);
    EXPECT_TRUE(first.lutIntact);
    EXPECT_TRUE(first.networkIntact);
    // The observer is told before the timer stops, so the timer is still active in the record and
    // inactive after the load.
    EXPECT_TRUE(first.timerActive);
    EXPECT_FALSE(presets().previewTimer()->isActive());
    EXPECT_EQ(d.m_iLUTSize, 2);
    EXPECT_FALSE(MP_NN_HasWeights());
}

// ---- option keys ----

TEST_F(PostProcessingProjectLutNN, TheOptionKeysRoundTripWithTheirDepartures)
{
    PLNDock& d = dock();
    const QString path = m_Dir.filePath(QStringLiteral("options.ini"));
    QFile::remove(path);
    {
        QSettings ini(path, QSettings::IniFormat);
        d.SaveNNAreaSettings(&ini);
        // Writes the keys to disk, so the second QSettings object below can read them.
        ini.sync();
        const QStringList keys = ini.allKeys();
        // A key added to or dropped from the writer changes this number.
        EXPECT_EQ(keys.size(), 99);
        EXPECT_FALSE(keys.contains(QStringLiteral("PostProcessingDock/m_pNNSpecialExtendedButton")));
        for (const QString& key : keys)
            if (key.contains(QLatin1String("SpinBox"))) {
                EXPECT_EQ(ini.value(key).typeId(), QMetaType::Double) << key.toStdString();
            }
    }
    QSettings saved(path, QSettings::IniFormat);
    std::map<QString, bool> stored;
    // "PostProcessingDock/" has 19 characters, so mid(19) leaves the bare control name. Spin boxes
    // are left out since their values are not on or off.
    for (const QString& key : saved.allKeys())
        if (!key.contains(QLatin1String("SpinBox")))
            stored[key.mid(19)] = saved.value(key).toBool();
    // Each stored button against its control, and every key flips back on load.
    std::map<QString, GUI::CPushButton*> byKey;
    const std::vector<std::pair<const char*, GUI::CPushButton*>> named = {
        {"m_pNNSize7Button", d.m_pNNSize7Button},           {"m_pNNGrid8Button", d.m_pNNGrid8Button},
        {"m_pNNPrecision160Button", d.m_pNNPrecision160Button}, {"m_pNNExtendedLayer1aButton", d.m_pNNExtendedLayer1aButton},
        {"m_pNNConvolutionPoolingScale4Button", d.m_pNNConvolutionPoolingScale4Button},
        {"m_pNNCheckImprovementButton", d.m_pNNCheckImprovementButton},
        {"m_pNNSubdivideMode3Button", d.m_pNNSubdivideMode3Button}};
    for (const auto& [key, b] : named)
        EXPECT_EQ(stored.at(QLatin1String(key)), b->isChecked()) << key;
    for (const char* iter : {"m_pNNIter1Button", "m_pNNIter5Button", "m_pNNIter10Button", "m_pNNIter25Button",
                             "m_pNNIter50Button", "m_pNNIter100Button", "m_pNNIter500Button"})
        EXPECT_FALSE(stored.at(QLatin1String(iter))) << iter;

    // Round trip: every option key stored as the opposite of the control.
    std::map<QString, QVariant> entries;
    // Storing opposites means that a key the reader skips leaves its button as it was and fails
    // the check.
    for (const auto& [key, on] : stored)
        entries[key] = !on;
    entries[QStringLiteral("m_pNNIter5Button")] = true;  // not checkable: no effect
    // With the extended-layer-3 key gone, the reader has to fall back to the earlier name
    // m_pNNSpecialExtendedButton.
    entries.erase(QStringLiteral("m_pNNExtendedLayer3Button"));
    entries[QStringLiteral("m_pNNSpecialExtendedButton")] = !d.m_pNNExtendedLayer3Button->isChecked();
    // 5000 lies above what the box accepts; it arrives as 1000.
    entries[QStringLiteral("m_pNNIterSpinBox")] = 5000.0;
    entries[QStringLiteral("m_pNNTrainImageGridSizeWidthSpinBox")] = 3.0;
    const bool improvement = d.m_pNNCheckImprovementButton->isChecked();
    {
        QFile::remove(path);
        QSettings ini(path, QSettings::IniFormat);
        for (const auto& [key, value] : entries)
            ini.setValue(QStringLiteral("PostProcessingDock/") + key, value);
        ini.sync();
        // Read just before the load, since the fallback key holds the opposite of this state.
        const bool layer3 = d.m_pNNExtendedLayer3Button->isChecked();
        d.LoadNNAreaSettings(&ini);
        EXPECT_NE(d.m_pNNExtendedLayer3Button->isChecked(), layer3);
    }
    for (const auto& [key, b] : named)
        if (QLatin1String(key) != QLatin1String("m_pNNCheckImprovementButton")) {
            EXPECT_NE(stored.at(QLatin1String(key)), b->isChecked()) << key;
        }
    // Read by the network group, not by the option reader.
    EXPECT_EQ(d.m_pNNCheckImprovementButton->isChecked(), improvement);
    EXPECT_FALSE(d.m_pNNIter5Button->isChecked());
    EXPECT_EQ(d.m_pNNIterSpinBox->value(), 1000.0);
    EXPECT_EQ(d.m_pNNTrainImageGridSizeWidthSpinBox->value(), 3.0);
    // Both rows' buttons stored on stay on; the extended-layer-3 key wins over the earlier name.
    {
        QFile::remove(path);
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("PostProcessingDock/m_pNNSize3Button"), true);
        ini.setValue(QStringLiteral("PostProcessingDock/m_pNNSize4Button"), true);
        ini.setValue(QStringLiteral("PostProcessingDock/m_pNNSpecialExtendedButton"), true);
        ini.setValue(QStringLiteral("PostProcessingDock/m_pNNExtendedLayer3Button"), false);
        d.LoadNNAreaSettings(&ini);
        EXPECT_TRUE(d.m_pNNSize3Button->isChecked());
        EXPECT_TRUE(d.m_pNNSize4Button->isChecked());
        EXPECT_FALSE(d.m_pNNExtendedLayer3Button->isChecked());
    }
}

// ---- focus peaking ----

TEST_F(PostProcessingProjectLutNN, FocusPeakingRoundTripsAndAbsentKeysKeepTheControls)
{
    PLNDock& d = dock();
    d.m_pFocusPeakingButton->setChecked(true);
    d.m_pFocusPeakingValueSlider->setValueRel(0.7f);
    const float value = d.m_pFocusPeakingValueSlider->valueRel();
    ASSERT_TRUE(WriteProject());
    {
        QSettings ini(m_strProject, QSettings::IniFormat);
        EXPECT_FLOAT_EQ(ini.value(QStringLiteral("PostProcessingDock/m_pFocusPeakingValueSlider")).toFloat(), value);
        EXPECT_TRUE(ini.value(QStringLiteral("PostProcessingDock/m_pFocusPeakingButton")).toBool());
        EXPECT_FALSE(ini.contains(QStringLiteral("PostProcessingDock/FocusPeakingButton")));
    }
    d.m_pFocusPeakingButton->setChecked(false);
    d.m_pFocusPeakingValueSlider->setValueRel(0.1f);
    // Hides the slider while peaking is off, so finding it shown after the load means that the
    // reader refreshed the controls.
    d.updateFocusPeakingControls();
    LoadProject();
    EXPECT_TRUE(d.m_pFocusPeakingButton->isChecked());
    EXPECT_FLOAT_EQ(d.m_pFocusPeakingValueSlider->valueRel(), value);
    EXPECT_FALSE(d.m_pFocusPeakingValueSlider->isHidden());

    // Without keys: the controls stay, the refresh still runs.
    d.m_pFocusPeakingButton->setChecked(false);  // silently: the slider is still shown
    // The slider must still be shown here; otherwise finding it hidden after the load would say
    // nothing about the refresh.
    ASSERT_FALSE(d.m_pFocusPeakingValueSlider->isHidden());
    LoadOnly({}, EmptyFolder("nokeys"));
    EXPECT_FALSE(d.m_pFocusPeakingButton->isChecked());
    EXPECT_FLOAT_EQ(d.m_pFocusPeakingValueSlider->valueRel(), value);
    EXPECT_TRUE(d.m_pFocusPeakingValueSlider->isHidden());
}

} // namespace
