// The structure assistant, the light effect and the switches under the stack
// in the real main window with a fused series and a bound setting: each
// change runs the chain once (counted by the chain's operator calls), the
// preset previews are stopped and refreshed where due, and the region
// strengths are remembered per scene type.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>

#include <cstring>

namespace {

using TestSupport::CBoundPostProcessingDockTest;
using TestSupport::DispatchCounts;
using Dock = HDRPostProcessingDockWidget;

class PostProcessingStructure : public CBoundPostProcessingDockTest
{
protected:
    // One preset tile for the whole suite (the dock owns it and its preset).
    static void SetUpTestSuite()
    {
        CBoundPostProcessingDockTest::SetUpTestSuite();
        s_pTile = window().m_pPresetsDockWidget->addPresetGroupBox(QString(), true);
        s_pTileSetting = s_pTile->m_pPostProcessing;
    }
    static void TearDownTestSuite()
    {
        CBoundPostProcessingDockTest::TearDownTestSuite();
        s_pTile = nullptr;
        s_pTileSetting = nullptr;
    }
    void SetUp() override
    {
        CBoundPostProcessingDockTest::SetUp();
        HDRMainWindow& w = window();
        Dock& d = dock();
        // As in the program, the bound setting is the preset of the applied
        // tile: the presets refresh re-applies that tile and leaves the
        // setting in place.
        s_pTileSetting->m_vecOperators.assign(1, TestSupport::BrightenOperator());
        s_pTileSetting->m_bChanged = false;
        w.m_pCurrentPostProcessing = s_pTileSetting;
        d.setPostProcessing(s_pTileSetting);
        presets().resetCalculatedStates();
        s_pTile->m_bCalculated = true;
        // A run is a chain call on the whole result; the preview the refresh
        // renders into the applied tile is counted apart.
        MP_SetDispatchObserver(&CountResultRun, nullptr);
        for (auto& row : d.m_fStructureValues)
            std::fill(std::begin(row), std::end(row), 1.0f);
        d.setStructureType(0);
        d.setStructureSliders(0.25f, 1.0f, 1.0f, 1.0f, 1.0f);
        d.m_pStructureShowDetectionButton->setChecked(false);
        MP_UI_SetTonemappingMultipleMode(0);
        d.setTonemappingMultipleButtons();
        d.m_pPPIntensitySlider->setValueRel(0.5f);
        Dock::s_bIntensityNoticeShown = false;
        w.m_pOptionsWindow->m_pAutoInfoBoxCheckBox->setChecked(true);
        DispatchCounts().clear();
    }
    void TearDown() override
    {
        MP_UI_SetTonemappingMultipleMode(0);
        MP_UI_SetPanoramaMode(0);
        CBoundPostProcessingDockTest::TearDown();
    }
    static void ClickType(int t) { dock().m_pStructureTypButtons[t]->click(); }
    static QList<float> Regions()
    {
        QList<float> v;
        for (const HDRSlider* s : dock().m_pStructureValueSliders)
            v << s->valueRel();
        return v;
    }

    static void CountResultRun(const char* name, int width, int height, const MP_Params* params, void* ctx)
    {
        const bool tilePreview = std::strcmp(name, kChain) == 0 && (width != kW || height != kH);
        TestSupport::CountDispatch(tilePreview ? kTilePreview : name, width, height, params, ctx);
    }
    static constexpr const char* kTilePreview = "tile preview";
    static CPostProcessing& bound() { return *s_pTileSetting; }

    static inline HDRPresetGroupBox* s_pTile = nullptr;
    static inline CPostProcessing* s_pTileSetting = nullptr;
};

TEST_F(PostProcessingStructure, EveryTypeKeepsItsOwnRegionStrengths)
{
    Dock& d = dock();
    ClickType(5);
    EXPECT_EQ(d.getStructureType(), 5);
    EXPECT_EQ(Regions(), (QList<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    d.setStructureSliders(0.25f, 0.2f, 0.4f, 0.6f, 0.8f);
    emit d.m_pStructureValueSliders[0]->valueUpdated();
    ClickType(2);
    EXPECT_EQ(Regions(), (QList<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    d.m_pStructureValueSliders[1]->setValueRel(0.3f);
    emit d.m_pStructureValueSliders[1]->valueUpdated();
    ClickType(5);
    EXPECT_EQ(Regions(), (QList<float>{0.2f, 0.4f, 0.6f, 0.8f}));
    ClickType(2);
    EXPECT_EQ(Regions(), (QList<float>{1.0f, 0.3f, 1.0f, 1.0f}));
    // two slider moves and four type clicks: one run each
    EXPECT_EQ(Runs(), 6);
}

TEST_F(PostProcessingStructure, ClickingTheSelectedTypeKeepsItAndItsValues)
{
    Dock& d = dock();
    ClickType(5);
    d.setStructureSliders(0.25f, 0.2f, 0.4f, 0.6f, 0.8f);
    const float type0Before[4] = {d.m_fStructureValues[0][0], d.m_fStructureValues[0][1],
                                  d.m_fStructureValues[0][2], d.m_fStructureValues[0][3]};
    DispatchCounts().clear();
    const int stops = presets().previewStopCount();
    ClickType(5);
    EXPECT_TRUE(d.m_pStructureTypButtons[5]->isChecked());
    EXPECT_EQ(d.getStructureType(), 5);
    EXPECT_EQ(Regions(), (QList<float>{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(d.m_fStructureValues[5][3], 0.8f);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(d.m_fStructureValues[0][r], type0Before[r]) << r;
    for (int t = 0; t < Dock::c_iStructureTypes; ++t)
        EXPECT_EQ(d.m_pStructureTypButtons[t]->isChecked(), t == 5) << t;
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(presets().previewStopCount(), stops + 1);
    EXPECT_TRUE(presets().previewTimer()->isActive());
    // the change redraws the highlighted tile's preview and the refresh
    // renders it once more; the applied tile keeps its setting current
    EXPECT_EQ(Calls(kTilePreview), 2);
    EXPECT_EQ(window().m_pCurrentPostProcessing, &bound());
    EXPECT_TRUE(s_pTile->m_bCalculated);

    // the only checked type 0, clicked: still type 0, its controls hidden
    ClickType(0);
    ClickType(0);
    EXPECT_TRUE(d.m_pStructureTypButtons[0]->isChecked());
    EXPECT_EQ(d.getStructureType(), 0);
    EXPECT_TRUE(d.m_pStructureSmoothSlider->isHidden());
    EXPECT_FALSE(d.m_pStructureShowDetectionButton->isEnabled());
}

TEST_F(PostProcessingStructure, TypeTableSetsLabelsColoursAndRegionFourOnlyForScenes)
{
    Dock& d = dock();
    struct Case
    {
        int type;
        const char* label1;
        const char* label4;
        int colour2;
        int colour4;
        bool region4Shown;
    };
    const Case cases[] = {
        {1, "organisch", "andere", 0x1F1FDF, 0xDF1FDF, true},
        {5, "grünes Laub", "andere", 0xDF5F1F, 0xDF1FDF, true},
        {7, "Schnee/Wolken", "andere", 0x1F1FDF, 0xDF1FDF, true},
        {8, "hohe Schärfe", "leer", 0x1FDF1F, 0x0F0F0F, false},
        {9, "Lichter", "leer", 0xBFBFBF, 0x0F0F0F, false},
        {10, "kräftige Farbe", "leer", 0xDFDF7F, 0x0F0F0F, false},
    };
    for (const Case& c : cases) {
        d.setStructureType(c.type);
        EXPECT_EQ(d.m_pStructureValueSliders[0]->title(), QString::fromUtf8(c.label1)) << c.type;
        EXPECT_EQ(d.m_pStructureValueSliders[3]->title(), QString::fromUtf8(c.label4)) << c.type;
        EXPECT_EQ(d.m_aiStructureColors[1], c.colour2) << c.type;
        EXPECT_EQ(d.m_aiStructureColors[3], c.colour4) << c.type;
        EXPECT_EQ(!d.m_pStructureValueSliders[3]->isHidden(), c.region4Shown) << c.type;
        EXPECT_FALSE(d.m_pStructureValueSliders[2]->isHidden()) << c.type;
        EXPECT_TRUE(d.m_pStructureTypToZeroButton->isEnabled()) << c.type;
    }
    EXPECT_TRUE(d.m_pStructureValueSliders[0]->innerSlider()->styleSheet().contains(QLatin1String("stop:1 #df7f7f")));
    d.setStructureType(0);
    for (const HDRSlider* s : d.m_pStructureValueSliders) {
        EXPECT_TRUE(s->isHidden());
        EXPECT_EQ(s->title(), QStringLiteral("leer"));
        EXPECT_TRUE(s->innerSlider()->styleSheet().isEmpty());
    }
    EXPECT_EQ(d.m_aiStructureColors[0], 0xFFFFFF);
    EXPECT_FALSE(d.m_pStructureTypToFullButton->isEnabled());
    // a value outside the table unchecks every type and leaves the rest
    d.setStructureType(11);
    EXPECT_EQ(d.getStructureType(), 0);
    EXPECT_FALSE(d.m_pStructureTypButtons[0]->isChecked());
}

TEST_F(PostProcessingStructure, HiddenRegionFourIsStillPublishedToEveryTile)
{
    Dock& d = dock();
    CPostProcessing& tileSetting = *s_pTileSetting;
    d.m_fStructureValues[8][3] = 0.3f;
    ClickType(8);
    EXPECT_TRUE(d.m_pStructureValueSliders[3]->isHidden());
    EXPECT_EQ(tileSetting.m_iStructureType, 8);
    EXPECT_FLOAT_EQ(tileSetting.m_afStructureClassAmount[3], 0.3f);
    EXPECT_FLOAT_EQ(tileSetting.m_fStructureAmount, 0.25f);
    EXPECT_EQ(tileSetting.m_auiStructureClassColor[0], 0xDF1F1Fu);
    EXPECT_EQ(tileSetting.m_auiStructureClassColor[3], 0x0F0F0Fu);
    EXPECT_FALSE(tileSetting.m_bShowStructure);

    // while the regions are shown the previews are left alone
    const int stops = presets().previewStopCount();
    DispatchCounts().clear();
    d.m_pStructureShowDetectionButton->click();
    EXPECT_TRUE(tileSetting.m_bShowStructure);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(presets().previewStopCount(), stops);
    d.m_pStructureShowDetectionButton->click();
}

TEST_F(PostProcessingStructure, ZeroAndFullButtonsActOnlyWhenTheRegionsDiffer)
{
    Dock& d = dock();
    ClickType(3);
    DispatchCounts().clear();
    d.m_pStructureTypToFullButton->click();  // all at 100 % already
    EXPECT_EQ(Runs(), 0);
    d.m_pStructureTypToZeroButton->click();
    EXPECT_EQ(Regions(), (QList<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Runs(), 1);
    // the remembered values are left to the slider slot
    EXPECT_FLOAT_EQ(d.m_fStructureValues[3][0], 1.0f);
    const int stops = presets().previewStopCount();
    d.m_pStructureTypToZeroButton->click();
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(presets().previewStopCount(), stops);
    d.m_pStructureValueSliders[2]->setValueRel(0.5f);
    d.m_pStructureTypToZeroButton->click();
    EXPECT_EQ(Runs(), 2);
    d.m_pStructureTypToFullButton->click();
    EXPECT_EQ(Regions(), (QList<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Runs(), 3);
}

TEST_F(PostProcessingStructure, LightButtonsSetTheEngineModeAndRunOnlyOnAChange)
{
    Dock& d = dock();
    d.tonemappingMultipleButtons()[0]->click();  // daylight is the mode already
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(d.tonemappingMultipleButtons()[0]->isChecked());
    const int modes[] = {2, 1, 1, 0};
    int runs = 0;
    int before = 0;
    for (int mode : modes) {
        d.tonemappingMultipleButtons()[mode]->click();
        runs += mode != before;
        before = mode;
        EXPECT_EQ(MP_GetTonemappingMultipleMode(), mode);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.tonemappingMultipleButtons()[i]->isChecked(), i == mode) << mode;
        EXPECT_EQ(Runs(), runs) << mode;
    }
    // the detail protection goes to the engine and always runs
    d.m_pTonemappingEdgeProtectSlider->setValueRel(0.4f);
    emit d.m_pTonemappingEdgeProtectSlider->valueUpdated();
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectMul(), 0.4f);
    EXPECT_EQ(Runs(), runs + 1);
    d.m_pTonemappingEdgeProtectSlider->setValueRel(0.0f);
    MP_UI_SetTMEdgeProtect(0.0f);

    MP_UI_SetTonemappingMultipleMode(7);
    d.setTonemappingMultipleButtons();
    EXPECT_TRUE(d.tonemappingMultipleButtons()[0]->isChecked());
    MP_UI_SetTonemappingMultipleMode(2);
    d.setTonemappingMultipleButtons();
    EXPECT_TRUE(d.tonemappingMultipleButtons()[2]->isChecked());
    EXPECT_FALSE(d.tonemappingMultipleButtons()[0]->isChecked());
}

TEST_F(PostProcessingStructure, IntensityNoticeOncePerRunAndNeverWithItsOptionOff)
{
    Dock& d = dock();
    TestSupport::CModalScript script;
    const QString text = QStringLiteral("Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch "
                                        "zurückgesetzt.");
    auto move = [&](float rel) {
        d.m_pPPIntensitySlider->setValueRel(rel);
        emit d.m_pPPIntensitySlider->valueUpdated();
    };
    window().m_pOptionsWindow->m_pAutoInfoBoxCheckBox->setChecked(false);
    move(0.8f);
    EXPECT_TRUE(script.m_lstSeen.isEmpty());
    EXPECT_EQ(Runs(), 1);
    EXPECT_FLOAT_EQ(d.intensityValue(), 0.8f);

    window().m_pOptionsWindow->m_pAutoInfoBoxCheckBox->setChecked(true);
    move(0.5f);  // back at the default: no notice
    EXPECT_TRUE(script.m_lstSeen.isEmpty());
    move(0.3f);
    EXPECT_EQ(script.m_lstSeen, QStringList{text});
    move(0.9f);
    EXPECT_EQ(script.m_lstSeen.size(), 1);
    EXPECT_EQ(Runs(), 4);
}

TEST_F(PostProcessingStructure, PanoramaSwitchRebuildsTheResultOnlyWithASeries)
{
    Dock& d = dock();
    d.m_pPanoramaModeCheckBox->click();
    EXPECT_EQ(MP_GetPanoramaMode(), 1);
    EXPECT_GT(Calls(kFusion), 0);  // the result rebuilt
    EXPECT_EQ(Runs(), 1);
    DispatchCounts().clear();

    // no series: the engine mode changes and a run is requested
    HDRMainWindow& w = window();
    delete w.m_pExposureSeries;
    w.m_pExposureSeries = nullptr;
    bound().m_bChanged = false;
    d.m_pPanoramaModeCheckBox->click();
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
    EXPECT_TRUE(bound().m_bChanged);
    EXPECT_EQ(Calls(kFusion) + Runs(), 0);

    // The button is enabled while the selected entry has a radius slider.
    d.m_pRadiusDisplayButton->setEnabled(true);
    d.m_pRadiusDisplayButton->click();
    EXPECT_EQ(MP_GetRadiusDisplay(), 1);
    d.m_pRadiusDisplayButton->click();
    EXPECT_EQ(MP_GetRadiusDisplay(), 0);
}

TEST_F(PostProcessingStructure, NoBoundSettingMeansNoRunButTilesStillLearnTheType)
{
    Dock& d = dock();
    CPostProcessing& tileSetting = *s_pTileSetting;
    d.setPostProcessing(nullptr);
    ClickType(4);
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(tileSetting.m_iStructureType, 4);
    // The presets refresh after the change re-applied the applied tile, which
    // binds its setting again (current already, so nothing ran).
    EXPECT_EQ(d.postProcessing(), &tileSetting);
    d.setPostProcessing(nullptr);
    d.tonemappingMultipleButtons()[1]->click();
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(MP_GetTonemappingMultipleMode(), 1);
}

} // namespace
