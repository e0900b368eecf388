/*
 * Drives the colour layer list through its slots and signals and checks the layer count, the
 * numbering, the button states and the flags sent with SigUpdate. The tests reach the list and the
 * settings of a layer through the fixture's list() and layer(i). A removal asks first, so a
 * CBoxCloser with the wanted answer has to be alive before OnRemoveLayer is called.
 */
#include "tests/gui/tools/color_module_fixture.h"

#include "gui/widgets/gui_pushbutton.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ColorModuleTest;
using ColorModule::SColorLayerSettings;

using ColorLayerList = ColorModuleFixture;

TEST_F(ColorLayerList, AddLayerIsDisabledAtTenAndEnabledAfterARemoval)
{
    EXPECT_FALSE(list().m_pSaveLayersButton->isEnabled());
    for (int i = 0; i < 10; ++i)
        list().OnAddLayer();
    EXPECT_EQ(list().LayerCount(), 10);
    EXPECT_FALSE(list().m_pAddLayerButton->isEnabled());
    EXPECT_TRUE(list().m_pSaveLayersButton->isEnabled());
    // The slot is called directly, past the disabled button, so the limit of ten has to hold in
    // the slot itself.
    list().OnAddLayer();
    EXPECT_EQ(list().LayerCount(), 10);
    CBoxCloser yes("Ja");
    list().OnRemoveLayer(4);
    EXPECT_EQ(list().LayerCount(), 9);
    EXPECT_TRUE(list().m_pAddLayerButton->isEnabled());
}

TEST_F(ColorLayerList, AnAddedLayerOpensAloneAndAsksForItsImages)
{
    QSignalSpy updates(&list(), &ColorModule::CColorControls::SigUpdate);
    list().OnAddLayer();
    list().OnAddLayer();
    // The second layer closes the first one (0x23) before it opens.
    ASSERT_EQ(updates.size(), 3);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0x33u);
    EXPECT_EQ(updates.at(1).at(0).toUInt(), 0x23u);
    EXPECT_EQ(updates.at(2).at(0).toUInt(), 0x33u);
    EXPECT_FALSE(list().Layer(0)->m_bOpen);
    EXPECT_TRUE(list().Layer(1)->m_bOpen);
    layer(0).m_bShowModifiedMask = true;
    list().Layer(0)->Open();
    // The mask flag set on the layer adds 0x40 to what opening sends: 0x33 + 0x40 = 0x73.
    EXPECT_EQ(updates.last().at(0).toUInt(), 0x73u);
    EXPECT_FALSE(list().Layer(1)->m_bOpen);
}

TEST_F(ColorLayerList, RemovingTheFirstOfThreeRenumbersAndSavesTwoGroups)
{
    AddLayers({true, false, true});
    const std::vector<SColorLayerSettings> before = list().GetLayerSettings();
    QSignalSpy updates(&list(), &ColorModule::CColorControls::SigUpdate);
    {
        CBoxCloser no("Nein");
        list().OnRemoveLayer(0);
    }
    EXPECT_EQ(list().LayerCount(), 3);
    EXPECT_TRUE(updates.isEmpty());
    {
        CBoxCloser yes("Ja");
        list().OnRemoveLayer(0);
    }
    ASSERT_EQ(list().LayerCount(), 2);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0x23u);
    EXPECT_EQ(list().Layer(0)->m_iIdx, 0);
    EXPECT_EQ(list().Layer(1)->m_iIdx, 1);
    EXPECT_TRUE(layer(0).EqualsColorSettings(before[1]));
    EXPECT_TRUE(layer(1).EqualsColorSettings(before[2]));
    // Index 2 named the last layer before the removal; now it is one past the end and has to be
    // refused.
    EXPECT_FALSE(list().RemoveLayer(2));

    QTemporaryDir dir;
    QSettings file(dir.filePath("two.cml"), QSettings::IniFormat);
    list().tSave(file);
    EXPECT_EQ(file.childGroups(), QStringList({"Layer0", "Layer1"}));
    EXPECT_EQ(file.value("Layer1/m_fDstHue").toFloat(), before[2].m_fDstHue);
}

TEST_F(ColorLayerList, MovesSwapNeighboursAndMovesAtTheEndsEmitNothing)
{
    AddLayers({true, true, true});
    const std::vector<SColorLayerSettings> before = list().GetLayerSettings();
    QSignalSpy updates(&list(), &ColorModule::CColorControls::SigUpdate);
    list().OnMoveLayerUp(0);
    list().OnMoveLayerDown(2);
    EXPECT_TRUE(updates.isEmpty());
    ColorModule::CColorLayer* middle = list().Layer(1);
    // The signal carries the layer's own index, so a stale m_iIdx would move some other layer.
    emit middle->SigMoveDown(middle->m_iIdx);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0x23u);
    // The swap moves the layer object itself; pointers taken earlier stay good and m_iIdx follows
    // the new place.
    EXPECT_EQ(list().Layer(2), middle);
    EXPECT_EQ(middle->m_iIdx, 2);
    EXPECT_TRUE(layer(1).EqualsColorSettings(before[2]));
    list().OnMoveLayerUp(2);
    EXPECT_EQ(list().Layer(1), middle);
    EXPECT_EQ(updates.size(), 2);
    // 3 is one past the last index of three layers, -1 lies before the first.
    EXPECT_FALSE(list().SwapLayers(0, 3));
    EXPECT_FALSE(list().SwapLayers(-1, 0));
}
