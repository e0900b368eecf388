// The controls of one colour layer inside a real colour module: picking,
// sliders, open/close, copy, paste, reset and the widths of the controls.

#include "tests/gui/tools/color_module_fixture.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/tools/colormodule/cm_color_image.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/widgets/gui_checkbox.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/windows/hdr_options_window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>

using namespace ColorModuleTest;
using ColorModule::CColorLayer;
using ColorModule::SColorLayerSettings;

namespace {

// Drives colour layers inside a real colour module and checks three things against each other: the
// settings record, the state of the widgets and the update bits sent out. Tests act through slots,
// buttons and sliders, or write the record directly and let OnUpdate(0) carry it into the
// controls. Signal spies are set up after the preparing steps, so that the bits of the preparation
// do not count. The screen settings are global, so the test that changes them sets 800 x 600 again
// at its end.
class ColorLayerControls : public ColorModuleFixture
{
protected:
    CColorLayer* L(int i) { return list().Layer(i); }
    // The list's update bits since the last call.
    std::vector<unsigned> Bits(QSignalSpy& spy)
    {
        // The first argument of each emission is copied in order of arrival before the spy is
        // emptied, so two calls in a row never report the same signal twice.
        std::vector<unsigned> out;
        for (const QList<QVariant>& args : spy)
            out.push_back(args.at(0).toUInt());
        spy.clear();
        return out;
    }
    // Gives the lowest layer with a running source pick, or -1 when there is none. A second layer
    // picking at the same time would not show up here.
    int SrcPicker()
    {
        for (int i = 0; i < list().LayerCount(); ++i)
            if (L(i)->m_bPickSrc)
                return i;
        return -1;
    }
    int DstPicker()
    {
        for (int i = 0; i < list().LayerCount(); ++i)
            if (L(i)->m_bPickDst)
                return i;
        return -1;
    }
    bool EscapeOn() { return m_pModule->m_pAbortShortcut->isEnabled(); }
    // The slot is found by name through the meta object, so a wrong name fails at run time.
    // ASSERT_TRUE leaves just this helper, and the calling test goes on.
    void Invoke(QObject* o, const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(o, slot)); }
};

// One action and the state expected right after it. A picker of -1 means no layer picks, and bits
// lists the updates in the order they are sent.
struct SPickStep
{
    const char* what;
    std::function<void()> act;
    int srcPicker;
    int dstPicker;
    bool escape;
    std::vector<unsigned> bits;
};

} // namespace

TEST_F(ColorLayerControls, PickingStepsMoveOnePickBetweenLayersWithEscapeOnWhileOneRuns)
{
    list().OnAddLayer();
    list().OnAddLayer();  // layer 1 is open, both inactive
    // Created after both layers exist, so the updates from adding them are not part of the first
    // step.
    QSignalSpy spy(&list(), &ColorModule::CColorControls::SigUpdate);
    // The steps form one sequence on the same module, so each starts from the state the previous
    // one left and they cannot be reordered. The last step first switches layer 1 on, because it
    // was switched off two steps earlier and unchecking an unchecked box reports nothing.
    const SPickStep steps[] = {
        {"source pick on an inactive layer starts", [this] { L(1)->m_pPickSrcButton->setChecked(true); },
         1, -1, true, {0x63}},
        {"the picked colour ends it", [this] { list().OnSetSrcColor(QColor::fromHsvF(0.02f, 0.6f, 0.7f), {0.5, 0.5}); },
         -1, -1, false, {0x63, 0x73}},
        {"opening layer 0 closes layer 1", [this] { list().OnSCOpenLayer(0); }, -1, -1, false,
         {0x23, 0x33}},
        {"destination pick on the inactive open layer does nothing",
         [this] { list().OnSCPickDestinationColor(); }, -1, -1, false, {}},
        {"source pick by shortcut on layer 0", [this] { list().OnSCPickSourceColor(); }, 0, -1,
         true, {0x63}},
        {"switching the source pick to layer 1", [this] { L(1)->OnPickSrcColor(true); }, 1, -1,
         true, {0x63, 0x63}},
        {"Escape ends it", [this] { m_pModule->OnAbort(); }, -1, -1, false, {0x63}},
        {"destination pick on the active layer 1", [this] { L(1)->m_pPickDstButton->setChecked(true); },
         -1, 1, true, {0x63}},
        {"switching it off leaves the destination pick",
         [this] { L(1)->m_pActiveCheckBox->setChecked(false); }, -1, 1, true, {0x63}},
        {"a source pick while the destination pick runs", [this] { L(1)->OnPickSrcColor(true); },
         1, -1, true, {0x63, 0x63}},
        {"switching it off while it picks its source", [this] { L(1)->m_pActiveCheckBox->setChecked(true); L(1)->m_pActiveCheckBox->setChecked(false); },
         -1, -1, false, {0x63, 0x63, 0x63}},
    };
    for (const SPickStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(SrcPicker(), step.srcPicker);
        EXPECT_EQ(DstPicker(), step.dstPicker);
        EXPECT_EQ(EscapeOn(), step.escape);
        // Reading the bits also empties the spy, so every step is compared with its own updates
        // alone.
        EXPECT_EQ(Bits(spy), step.bits);
        EXPECT_EQ(m_pModule->m_pImageControls->m_pImage->m_bColorWheelMode, step.dstPicker >= 0);
        // The list is disabled while either kind of pick runs. The steps still reach its layers
        // then, since they call slots and set buttons in code, which a disabled parent does not
        // block.
        EXPECT_EQ(list().isEnabled(), step.srcPicker < 0 && step.dstPicker < 0);
    }
    // Layer 0 was neither switched on nor given a colour in any step, so its destination pick has
    // to stay locked.
    EXPECT_FALSE(L(0)->m_pPickDstButton->isEnabled());
}

TEST_F(ColorLayerControls, TheFirstSourcePickSetsTheDestinationAndALaterOneKeepsItAndTheResetValues)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    // A reference to the live record, so the checks below see each change without fetching it
    // again.
    const SColorLayerSettings& s = l->m_sSettings;
    ASSERT_FALSE(s.m_bActive);
    l->OnPickSrcColor(true);
    list().OnSetSrcColor(QColor::fromHsvF(0.3f, 0.6f, 0.7f), QPointF(0.25, 0.75));
    EXPECT_TRUE(s.m_bActive);
    EXPECT_FALSE(s.m_bSrcFirstSet);
    // The first source colour also counts as the first destination colour, so both flags drop
    // although just the source was picked.
    EXPECT_FALSE(s.m_bDstFirstSet);
    // QColor stores its components as rounded integers, hence the tolerance. The comparisons after
    // it are exact because the values are copied from one member to the other.
    EXPECT_NEAR(s.m_fSrcHue, 0.3f, 1e-3f);
    EXPECT_EQ(s.m_fDstHue, s.m_fSrcHue);
    EXPECT_EQ(s.m_fDstSat, s.m_fSrcSat);
    EXPECT_EQ(s.m_fDstVal, s.m_fSrcVal);
    EXPECT_EQ(s.m_fSrcHueReset, s.m_fSrcHue);
    EXPECT_EQ(s.m_fDstHueReset, s.m_fDstHue);
    EXPECT_EQ(s.m_pntSrcImagePosRel, QPointF(0.25, 0.75));

    // A copy by value, needed because s follows the record and would change with the second pick.
    const SColorLayerSettings first = s;
    l->OnPickSrcColor(true);
    list().OnSetSrcColor(QColor::fromHsvF(0.6f, 0.5f, 0.4f), QPointF(0.5, 0.5));
    EXPECT_NEAR(s.m_fSrcHue, 0.6f, 1e-3f);
    EXPECT_EQ(s.m_fDstHue, first.m_fDstHue);
    EXPECT_EQ(s.m_fDstSat, first.m_fDstSat);
    // The reset values stay at the first picked colour, hue 0.3, while the current source hue is
    // already 0.6.
    EXPECT_EQ(s.m_fSrcHueReset, first.m_fSrcHue);
    EXPECT_EQ(s.m_fSrcSatReset, first.m_fSrcSat);
    EXPECT_EQ(s.m_fSrcValReset, first.m_fSrcVal);
    EXPECT_FALSE(list().IsPickingSrcColor());

    // A colour with nobody picking changes no record but still refreshes.
    QSignalSpy spy(&list(), &ColorModule::CColorControls::SigUpdate);
    const SColorLayerSettings before = s;
    list().OnSetDstColor(Qt::blue, QPointF(0.1, 0.1));
    EXPECT_TRUE(s.EqualsColorSettings(before));
    EXPECT_EQ(Bits(spy), std::vector<unsigned>{0x73});
}

// Hue and saturation sliders move the centre of the selected range and take both ends along, so
// the width of the range stays the same.
TEST_F(ColorLayerControls, SourceSlidersMoveTheSelectionWithoutChangingItsWidths)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    SColorLayerSettings& s = l->m_sSettings;
    l->OnPickSrcColor(true);
    list().OnSetSrcColor(QColor::fromHsvF(0.02f, 0.6f, 0.7f), QPointF(0.5, 0.5));
    // The range reaches 0.05 to either side of the picked hue and wraps around the circle: 0.02 -
    // 0.05 = -0.03 becomes 0.97, and 0.02 + 0.05 = 0.07.
    ASSERT_NEAR(s.m_fSrcHueMin, 0.97f, 1e-4f);
    ASSERT_NEAR(s.m_fSrcHueMax, 0.07f, 1e-4f);
    GUI::CSlider* hue = l->m_pSrcBaseControls->m_pHueSlider;
    EXPECT_EQ(hue->GetValue(), 7);  // 0.02 of a turn
    // 90 of 360 degrees is 0.25, and the half width of 0.05 gives 0.2 to 0.3. The range no longer
    // crosses zero, so the minimum is below the maximum again.
    hue->SetValue(90, false);
    EXPECT_NEAR(s.m_fSrcHueMin, 0.2f, 1e-4f);
    EXPECT_NEAR(s.m_fSrcHueMax, 0.3f, 1e-4f);
    EXPECT_NEAR(s.m_fSrcHue, 0.25f, 1e-4f);
    EXPECT_EQ(hue->GetValue(), 90);

    // This range already takes up all the room from 0.1 to 1.0. With the width kept there is
    // nowhere to move, so every slider position below has to end at the centre 0.55.
    s.m_fSrcSatMin = 0.1f;
    s.m_fSrcSatMax = 1.0f;
    s.m_fSrcSat = 0.55f;
    // The record was written behind the controls' back; this update brings the sliders in line
    // with it.
    m_pModule->OnUpdate(0);
    GUI::CSlider* sat = l->m_pSrcBaseControls->m_pSatSlider;
    for (int position : {10, 30, 80, 100}) {
        SCOPED_TRACE(position);
        sat->SetValue(position, false);
        EXPECT_NEAR(s.m_fSrcSat, 0.55f, 1e-5f);
        EXPECT_NEAR(s.m_fSrcSatMin, 0.1f, 1e-5f);
        EXPECT_NEAR(s.m_fSrcSatMax, 1.0f, 1e-5f);
    }

    GUI::CSlider* value = l->m_pSrcBaseControls->m_pValSlider;
    const float width = s.m_fSrcSatMax - s.m_fSrcSatMin;
    // Brightness has no range, so 40 simply becomes 0.4 and neither the saturation width nor the
    // hue may react.
    value->SetValue(40, false);
    EXPECT_NEAR(s.m_fSrcVal, 0.4f, 1e-6f);
    EXPECT_NEAR(s.m_fSrcSatMax - s.m_fSrcSatMin, width, 1e-5f);
    EXPECT_NEAR(s.m_fSrcHue, 0.25f, 1e-4f);
}

TEST_F(ColorLayerControls, DestinationSlidersStoreFractionsAndNeverAFullTurn)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    SColorLayerSettings& s = l->m_sSettings;
    // Switched on before the spy exists, so the three signals counted below come from the three
    // sliders.
    l->m_pActiveCheckBox->setChecked(true);
    QSignalSpy spy(l, &CColorLayer::SigUpdate);
    l->m_pDstBaseControls->m_pHueSlider->SetValue(359, false);
    // 359 / 360 is about 0.9972. A stored 1.0 would be the same hue as 0, so the top of the slider
    // has to stay below a full turn.
    EXPECT_NEAR(s.m_fDstHue, 359.0f / 360.0f, 1e-6f);
    EXPECT_LT(s.m_fDstHue, 1.0f);
    // The stored fraction must lead back to the same step; losing one degree in the float
    // conversion would make the slider creep.
    EXPECT_EQ(l->m_pDstBaseControls->m_pHueSlider->GetValue(), 359);
    l->m_pDstBaseControls->m_pSatSlider->SetValue(25, false);
    EXPECT_FLOAT_EQ(s.m_fDstSat, 0.25f);
    l->m_pDstBaseControls->m_pValSlider->SetValue(0, false);
    EXPECT_FLOAT_EQ(s.m_fDstVal, 0.0f);
    // Exactly one report per slider; a slider that answered its own refresh would raise the count.
    // It is an ASSERT so that the loop below runs over the expected number of entries.
    ASSERT_EQ(spy.size(), 3);
    for (const QList<QVariant>& args : spy)
        EXPECT_EQ(args.at(0).toUInt(), 0x63u);
}

TEST_F(ColorLayerControls, RecordValuesOutsideTheRangesReachTheSlidersClamped)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    SColorLayerSettings& s = l->m_sSettings;
    s.m_fSrcSat = std::numeric_limits<float>::quiet_NaN();
    s.m_fSrcVal = 7.0f;
    s.m_fDstHue = std::numeric_limits<float>::quiet_NaN();
    s.m_fDstSat = -3.0f;
    s.m_fDstSatReset = std::numeric_limits<float>::infinity();
    // Carries the broken values into the sliders. Not a number ends at the lower limit, which is
    // 10 for the source saturation and 0 for the destination hue; 7.0 ends at 100 and -3.0 at 0.
    m_pModule->OnUpdate(0);
    EXPECT_EQ(l->m_pSrcBaseControls->m_pSatSlider->GetValue(), 10);
    EXPECT_EQ(l->m_pSrcBaseControls->m_pValSlider->GetValue(), 100);
    EXPECT_EQ(l->m_pDstBaseControls->m_pHueSlider->GetValue(), 0);
    EXPECT_EQ(l->m_pDstBaseControls->m_pSatSlider->GetValue(), 0);
    // The reset value passes through the same limits: infinity becomes a default of 100.
    EXPECT_EQ(l->m_pDstBaseControls->m_pSatSlider->GetSlider()->GetDefaultValue(), 100);
    // Each row holds the lower limit, the upper limit, the value and the expected result.
    const int cases[][4] = {{0, 100, 0, 0},   {0, 100, 55, 55},    {10, 100, 3, 10},
                            {-100, 100, -250, -100}, {0, 359, 400, 359}, {-100, 100, -33, -33}};
    // The value is pushed 0.7 away from zero to show that fractions are cut off and not rounded:
    // 55.7 gives 55 and -33.7 gives -33, where rounding would give 56 and -34.
    for (const auto& c : cases)
        EXPECT_EQ(ColorModule::ClampSliderValue(float(c[2]) + 0.7f * (c[2] < 0 ? -1.0f : 1.0f), c[0], c[1]), c[3]);
    // Comparisons with not-a-number are all false, so this input needs a defined result of its
    // own, the lower limit.
    EXPECT_EQ(ColorModule::ClampSliderValue(std::numeric_limits<float>::quiet_NaN(), -100, 100), -100);
}

TEST_F(ColorLayerControls, OpeningOneLayerClosesTheOtherFirst)
{
    list().OnAddLayer();
    list().OnAddLayer();
    ASSERT_TRUE(L(1)->m_bOpen);
    QSignalSpy spy(&list(), &ColorModule::CColorControls::SigUpdate);
    // Goes through the button, as a user would, and not through OnOpen, so the link from button to
    // slot is covered too.
    L(0)->m_pOpenButton->setChecked(true);
    // Two updates arrive, one for the layer that closes and one for the layer that opens, in this
    // order.
    EXPECT_EQ(Bits(spy), (std::vector<unsigned>{0x23, 0x33}));
    EXPECT_TRUE(L(0)->m_bOpen);
    EXPECT_FALSE(L(1)->m_bOpen);
    EXPECT_FALSE(L(1)->m_pOpenButton->isChecked());
    EXPECT_TRUE(L(0)->m_pOpenButton->isChecked());
    // isVisibleTo asks whether the area would show if its layer did, so the answer does not depend
    // on the module being on screen.
    EXPECT_TRUE(L(0)->m_pParamArea->isVisibleTo(L(0)));
    EXPECT_FALSE(L(1)->m_pParamArea->isVisibleTo(L(1)));
    // With the mask display set on the layer being opened, the second update carries 0x73 instead
    // of 0x33.
    L(1)->m_sSettings.m_bShowModifiedMask = true;
    L(1)->OnOpen(true);
    EXPECT_EQ(Bits(spy), (std::vector<unsigned>{0x23, 0x73}));
    // Opening an open layer is no change and must stay silent. Closing it afterwards sends the
    // closing update alone, since no other layer opens.
    L(1)->OnOpen(true);
    EXPECT_TRUE(Bits(spy).empty());
    L(1)->OnOpen(false);
    EXPECT_EQ(Bits(spy), std::vector<unsigned>{0x23});
}

TEST_F(ColorLayerControls, ResetKeepsTheStateFlagsAndPasteCopiesTheWholeRecord)
{
    // Has to exist before the paste and the reset, since both put up a question that would
    // otherwise wait for an answer.
    CBoxCloser yes("Ja");
    list().OnAddLayer();
    list().OnAddLayer();
    CColorLayer* a = L(0);
    CColorLayer* b = L(1);
    a->m_sSettings.SetSrcColor(QColor::fromHsvF(0.4f, 0.5f, 0.6f), QPointF(0.3, 0.4));
    a->m_sSettings.m_bActive = true;
    // The two first-set flags now differ, so the checks after the paste can tell them apart.
    a->m_sSettings.m_bSrcFirstSet = false;
    a->m_sSettings.m_bShowModifiedMask = true;
    a->m_sSettings.m_bShowSrcBaseCtrls = true;
    a->m_sSettings.m_bInverted = true;
    a->m_sSettings.m_fDstSatContrast = 0.7f;
    a->m_sSettings.m_pntDstImagePosRel = QPointF(0.6, 0.1);
    // Kept by value, because a is reset further down while b is still compared with the state
    // before.
    const SColorLayerSettings original = a->m_sSettings;

    // Copy on the inactive open layer b does nothing.
    list().OnSCCopy();
    EXPECT_FALSE(list().m_bClipboardValid);
    a->OnCopy();
    EXPECT_TRUE(list().m_bClipboardValid);

    // b pastes: everything, flags and pick positions included.
    EXPECT_TRUE(b->m_pPasteButton->isEnabled());
    // Set by hand so that the paste has something to invalidate; without it the check below could
    // pass on a flag that was false anyway.
    b->m_pColorImage->m_bGreyValid = true;
    b->OnPaste();
    EXPECT_TRUE(b->m_sSettings.EqualsColorSettings(original));
    EXPECT_TRUE(b->m_sSettings.m_bActive);
    EXPECT_FALSE(b->m_sSettings.m_bSrcFirstSet);
    EXPECT_TRUE(b->m_sSettings.m_bDstFirstSet);
    EXPECT_EQ(b->m_sSettings.m_pntSrcImagePosRel, QPointF(0.3, 0.4));
    EXPECT_EQ(b->m_sSettings.m_pntDstImagePosRel, QPointF(0.6, 0.1));
    EXPECT_FALSE(b->m_pColorImage->m_bGreyValid);

    a->OnReset();
    const SColorLayerSettings& r = a->m_sSettings;
    // The colour values are back at the defaults. The flags and pick positions are checked one by
    // one below, because a reset keeps them.
    EXPECT_TRUE(r.EqualsColorSettings(SColorLayerSettings()));
    EXPECT_TRUE(r.m_bActive);
    EXPECT_FALSE(r.m_bSrcFirstSet);
    EXPECT_TRUE(r.m_bDstFirstSet);
    EXPECT_TRUE(r.m_bShowModifiedMask);
    EXPECT_TRUE(r.m_bShowSrcBaseCtrls);
    EXPECT_EQ(r.m_pntSrcImagePosRel, QPointF(0.3, 0.4));
    EXPECT_EQ(r.m_pntDstImagePosRel, QPointF(0.6, 0.1));
    a->OnOpen(true);
    EXPECT_FALSE(a->m_pResetButton->isEnabled());
    // The paste made a copy, so resetting the layer it came from leaves b alone.
    EXPECT_TRUE(b->m_sSettings.EqualsColorSettings(original));
    // One question from the paste and one from the reset; copying asks nothing.
    EXPECT_EQ(yes.texts().size(), 2);
}

TEST_F(ColorLayerControls, CopyingTheSourceIntoTheDestinationDisablesItsHeadline)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    SColorLayerSettings& s = l->m_sSettings;
    s.SetSrcColor(QColor::fromHsvF(0.5f, 0.6f, 0.8f), QPointF());
    s.m_bActive = true;
    // Makes the destination differ from the source hue 0.5, which gives the headline something to
    // copy and so enables it.
    s.m_fDstHue = 0.1f;
    m_pModule->OnUpdate(0);
    ASSERT_TRUE(l->m_pDstHeadline->isEnabled());
    {
        // Each answer lives in its own block, so the refusing one is gone before the agreeing one
        // takes over.
        CBoxCloser no("Nein");
        // Imitates the pressed state a real click leaves, so that the check after the refusal
        // shows the slot releasing the button.
        l->m_pDstHeadline->setDown(true);
        Invoke(l, "OnDstHeadline");
        EXPECT_EQ(no.texts(), QStringList{"Soll die Quell Farbe wirklich ins Ziel kopiert werden?"});
    }
    EXPECT_FLOAT_EQ(s.m_fDstHue, 0.1f);
    EXPECT_FALSE(l->m_pDstHeadline->isDown());
    QSignalSpy spy(l, &CColorLayer::SigUpdate);
    {
        CBoxCloser yes("Ja");
        Invoke(l, "OnDstHeadline");
    }
    // More updates may follow the first one, so just a minimum is asked for and only the first
    // one's bits are fixed.
    ASSERT_GE(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 0x23u);
    EXPECT_EQ(s.m_fDstHue, s.m_fSrcHue);
    EXPECT_EQ(s.m_fDstVal, s.m_fSrcVal);
    EXPECT_FALSE(s.m_bDstFirstSet);
    EXPECT_EQ(s.m_fDstHueReset, s.m_fSrcHue);
    // Source and destination are equal now, so there is nothing left to copy.
    EXPECT_FALSE(l->m_pDstHeadline->isEnabled());
}

TEST_F(ColorLayerControls, SecurityQuestionsSwitchedOffInTheOptionsRunAtOnce)
{
    HDROptionsWindow options;
    // The options are read through the global pointer; the window created here must be the one it
    // points to, or the check box below would have no effect.
    ASSERT_EQ(g_pOptionsWindow, &options);
    list().OnAddLayer();
    CColorLayer* l = L(0);
    // A value away from the default, so it can be seen whether a reset took place.
    l->m_sSettings.m_fSrcSoftness = 0.9f;
    {
        options.m_pAutoSafeBoxCheckBox->setChecked(true);
        CBoxCloser no("Nein");
        l->OnReset();
        EXPECT_EQ(no.texts().size(), 1);
        EXPECT_FLOAT_EQ(l->m_sSettings.m_fSrcSoftness, 0.9f);
    }
    options.m_pAutoSafeBoxCheckBox->setChecked(false);
    // Is here to record any question that appears; its list must still be empty after the reset
    // and the removal.
    CBoxCloser closer;
    l->OnReset();
    // From here on l no longer belongs to the list and must not be used.
    list().OnRemoveLayer(0);
    EXPECT_TRUE(closer.texts().isEmpty());
    EXPECT_EQ(list().LayerCount(), 0);
}

// A pasted value between two slider steps is rounded by the slider and written back once. After
// that, record and slider agree and a further refresh stays silent.
TEST_F(ColorLayerControls, APastedContrastMovesItsSliderOnceAndThenRests)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    l->m_sSettings.m_bActive = true;
    m_pModule->OnUpdate(0);
    SColorLayerSettings copied = l->m_sSettings;
    copied.m_fDstSatContrast = 0.333f;  // between two slider steps
    copied.m_fDstValContrast = 0.8f;
    // The clipboard is filled directly, so its valid flag has to be set along with it.
    list().m_sClipboard = copied;
    list().m_bClipboardValid = true;
    QSignalSpy spy(l, &CColorLayer::SigUpdate);
    {
        CBoxCloser yes("Ja");
        l->OnPaste();
    }
    // The slider reports arrive inside the paste's refresh, so before the
    // spy sees the paste's own bits.
    std::vector<unsigned> bits = Bits(spy);
    // Sorted because the test fixes which updates arrive and how often, not their order: one 0x63
    // from each of the two contrast sliders and 0x73 from the paste.
    std::sort(bits.begin(), bits.end());
    EXPECT_EQ(bits, (std::vector<unsigned>{0x63, 0x63, 0x73}));
    // The slider runs against the sign of the record: 0.333 shows as -33. The record then takes
    // the slider's own relative value, while 0.8 lies on a step and stays.
    EXPECT_EQ(l->m_pSatContrastSlider->GetValue(), -33);
    EXPECT_FLOAT_EQ(l->m_sSettings.m_fDstSatContrast, l->m_pSatContrastSlider->GetValueRel());
    EXPECT_FLOAT_EQ(l->m_sSettings.m_fDstValContrast, 0.8f);
    spy.clear();
    m_pModule->OnUpdate(0);
    // If record and slider still differed by a fraction of a step, each refresh would trigger
    // another report.
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(ColorLayerControls, WidthsFollowTheScreenClass)
{
    struct
    {
        int w, h, extra;
    } const screens[] = {{800, 600, 80}, {2560, 1440, 150}, {3840, 2160, 250}};
    for (const auto& sc : screens) {
        SCOPED_TRACE(sc.w);
        // Changes the global screen settings, which the width functions and the layer built below
        // depend on.
        MP_InitSettings(4, sc.w, sc.h);
        EXPECT_EQ(ColorModule::GetSliderWidth(), 380 + sc.extra - GUI::ScaleToScreen(58));
        EXPECT_EQ(ColorModule::GetAreaWidth(), 380 + sc.extra - GUI::ScaleToScreen(32));
        EXPECT_EQ(ColorModule::GetViewWidth(), 380 + sc.extra - GUI::ScaleToScreen(26));
        // Built anew in each round, after the settings, so that its controls are sized for this
        // screen.
        CColorLayer layer(nullptr);
        const int slider = ColorModule::GetSliderWidth();
        // The wheel is square with an even side: an odd slider width loses one pixel, an even one
        // such as 402 stays.
        EXPECT_EQ(layer.m_pColorImage->width(), slider - slider % 2);
        EXPECT_EQ(layer.m_pColorImage->height(), slider - slider % 2);
        EXPECT_EQ(layer.m_pSoftnessSlider->width(), slider);
        EXPECT_EQ(layer.m_pHeadArea->width(), ColorModule::GetAreaWidth());
        // The index counts from 0 and the text from 1, so 99 gives \"100.\", and a negative index
        // gives no text.
        EXPECT_TRUE(layer.GetNumberText(-1).isEmpty());
        EXPECT_EQ(layer.GetNumberText(99), QString("100."));
    }
    MP_InitSettings(4, 800, 600);
    // 380 + 80 = 460, less 58, 32 and 26 pixels, which are not enlarged at this size.
    EXPECT_EQ(ColorModule::GetSliderWidth(), 402);
    EXPECT_EQ(ColorModule::GetAreaWidth(), 428);
    EXPECT_EQ(ColorModule::GetViewWidth(), 434);
    MP_InitSettings(4, 2560, 1440);
    // Makes sure that the loop above really met an odd width, so the rounding of the wheel was
    // tested.
    EXPECT_EQ(ColorModule::GetSliderWidth() % 2, 1);  // 467: the wheel is one pixel narrower
    // Puts the small screen back for whatever runs next in this process.
    MP_InitSettings(4, 800, 600);
}

TEST_F(ColorLayerControls, ANewLayerShowsTheRecordDefaults)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    EXPECT_EQ(l->m_pSrcBaseControls->m_pHueSlider->GetValue(), 0);
    EXPECT_EQ(l->m_pDstBaseControls->m_pHueSlider->GetValue(), 0);
    EXPECT_EQ(l->m_pSrcBaseControls->m_pSatSlider->GetValue(), 90);
    EXPECT_EQ(l->m_pDstBaseControls->m_pSatSlider->GetValue(), 90);
    EXPECT_EQ(l->m_pSrcBaseControls->m_pValSlider->GetValue(), 100);
    EXPECT_EQ(l->m_pDstBaseControls->m_pValSlider->GetValue(), 100);
    // The record still equals the defaults, so there is nothing to reset.
    EXPECT_FALSE(l->m_pResetButton->isEnabled());
    // A single layer has no neighbour to change places with. Once a second one exists, the first
    // can go down and the last can go up.
    EXPECT_FALSE(l->m_pUpButton->isEnabled());
    EXPECT_FALSE(l->m_pDownButton->isEnabled());
    EXPECT_EQ(l->m_pNumberLabel->text(), QString("1."));
    EXPECT_FALSE(l->m_pSrcColorElement->isEnabled());
    list().OnAddLayer();
    EXPECT_TRUE(l->m_pDownButton->isEnabled());
    EXPECT_TRUE(L(1)->m_pUpButton->isEnabled());
    EXPECT_FALSE(L(1)->m_pDownButton->isEnabled());
}

TEST_F(ColorLayerControls, TheScrollAreaRestoresAStoredPositionUntilItsRangeChanges)
{
    ColorModule::CScrollArea area;
    auto* content = new QWidget;
    content->setFixedSize(100, 1000);
    // The scroll area takes ownership of the content, so it needs no delete.
    area.setWidget(content);
    area.resize(120, 200);
    area.show();
    QScrollBar* bar = area.verticalScrollBar();
    // The bar has no useful range until the layout has run. With 1000 pixels of content in a 200
    // pixel high area, the position 300 used below is then reachable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 300; }));
    // -1 stands for no stored position, and restoring then leaves the bar where it is.
    EXPECT_EQ(area.m_iScrollPos, -1);
    bar->setValue(100);
    area.RestoreScrollPos();  // nothing stored
    EXPECT_EQ(bar->value(), 100);
    area.m_iScrollPos = 300;
    area.RestoreScrollPos();
    EXPECT_EQ(bar->value(), 300);
    EXPECT_EQ(area.m_iScrollPos, 300);
    // One past the end is ignored and not pulled back to the maximum, so the bar stays at 300.
    area.m_iScrollPos = bar->maximum() + 1;
    area.RestoreScrollPos();
    EXPECT_EQ(bar->value(), 300);
    area.m_iScrollPos = 50;
    // Taller content changes the range of the bar. A position stored for the old range no longer
    // fits, so it is dropped and the 50 is not restored.
    content->setFixedSize(100, 1200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.m_iScrollPos == -1; }));
    area.RestoreScrollPos();
    EXPECT_EQ(bar->value(), 300);
}

TEST_F(ColorLayerControls, TheListKeepsItsScrollPositionWhilePicking)
{
    // Six layers make the content higher than the view, so that there is something to scroll.
    for (int i = 0; i < 6; ++i)
        list().OnAddLayer();
    m_pModule->show();
    QScrollBar* bar = list().verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 100; }));
    bar->setValue(80);
    L(5)->OnPickSrcColor(true);
    EXPECT_FALSE(list().isEnabled());
    // Starting the pick stores the position at the moment the list is disabled.
    EXPECT_EQ(list().m_iScrollPos, 80);
    // Stands for anything that moves the bar while the list is disabled; ending the pick has to
    // undo it.
    bar->setValue(0);
    m_pModule->OnAbort();
    EXPECT_TRUE(list().isEnabled());
    EXPECT_EQ(bar->value(), 80);
    m_pModule->hide();
}

// An opened section shows its content in its own room below its headline,
// and closed it gives that room back.
TEST_F(ColorLayerControls, AnOpenedSectionShowsItsContentBelowItsHeadline)
{
    m_pModule->show();
    for (ColorModule::CCollapsibleSection* section :
         std::initializer_list<ColorModule::CCollapsibleSection*>{m_pModule->m_pRadarControls, m_pModule->m_pHistogrammControls,
                                                                  m_pModule->m_pDisplayControls}) {
        HDRCollapsible* box = section->Collapsible();
        // Must be closed here, or the height taken next would not be the closed height that the
        // last check compares with.
        ASSERT_FALSE(box->IsOpened());
        const int closed = box->sizeHint().height();
        box->setOpened(true);
        QWidget* content = nullptr;
        // The content has no accessor used here, so it is searched for: among the visible direct
        // children other than the header, the one with the greatest minimum height wins.
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != box->header() && child->isVisible() && child->height() > 0 &&
                (!content || child->minimumSizeHint().height() > content->minimumSizeHint().height()))
                content = child;
        ASSERT_NE(content, nullptr);
        const auto below = [&]() {
            return content->geometry().top() >= box->header()->geometry().bottom() &&
                   content->height() >= content->minimumSizeHint().height();
        };
        // Waits up to two seconds, because the geometry may settle some time after the section was
        // opened.
        EXPECT_TRUE(QTest::qWaitFor(below, 2000))
            << box->headline()->text().toStdString() << ": content at " << content->geometry().top() << ", "
            << content->height() << " px high";
        // Half the content's minimum height is enough to prove growth without fixing margins;
        // closing, in contrast, must give back the exact height.
        EXPECT_GT(box->sizeHint().height(), closed + content->minimumSizeHint().height() / 2);
        box->setOpened(false);
        EXPECT_EQ(box->sizeHint().height(), closed);
    }
    m_pModule->hide();
}

TEST_F(ColorLayerControls, TheDisplayPanelAsksOnlyForWhatItsSettingsChange)
{
    ColorModule::CDisplayControls& d = *m_pModule->m_pDisplayControls;
    EXPECT_FALSE(d.Collapsible()->IsOpened());
    EXPECT_FALSE(m_pModule->m_pHistogrammControls->Collapsible()->IsOpened());
    m_pModule->OnUpdate(0);
    EXPECT_TRUE(d.m_pRealtimeButton->isChecked());
    EXPECT_TRUE(d.m_apMMColorButtons[0]->isChecked());
    EXPECT_FALSE(d.m_pPMColorButton->isChecked());
    // 380 + 80, the same sum as for the 800 x 600 screen in the width test.
    EXPECT_EQ(d.width(), 460);

    QSignalSpy spy(&d, &ColorModule::CDisplayControls::SigUpdate);
    d.m_pRealtimeButton->setChecked(false);
    EXPECT_FALSE(d.m_bRealtimeUpdate);
    // Switching the live update is reported, but with no bits set.
    EXPECT_EQ(Bits(spy), std::vector<unsigned>{0});
    d.m_apMMColorButtons[1]->click();
    EXPECT_EQ(Bits(spy), std::vector<unsigned>{0x40});
    EXPECT_EQ(d.GetMMColor(), QColor(255, 32, 32));
    // Clicking the colour that is already chosen changes nothing and must not ask for a new
    // picture.
    d.m_apMMColorButtons[1]->click();
    EXPECT_TRUE(Bits(spy).empty());
    d.m_pPMColorButton->setChecked(true);
    EXPECT_EQ(Bits(spy), std::vector<unsigned>{0x40});
    EXPECT_EQ(d.GetPMColor(), QColor(255, 255, 255));

    // The rows build on each other. Button 7 is checked by the first row; the indices 8 and -1
    // give white and expect button 7 to be still checked. For the second colour 1 gives white,
    // while 0 and 2 give black.
    struct
    {
        int mm, pm;
        QColor mmColor, pmColor;
        int checkedButton;
    } const cases[] = {{7, 0, QColor(192, 32, 192), Qt::black, 7},
                       {8, 2, Qt::white, Qt::black, 7},
                       {-1, 1, Qt::white, Qt::white, 7},
                       {3, 0, QColor(224, 224, 32), Qt::black, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mm);
        d.m_iMMColor = c.mm;
        d.m_iPMColor = c.pm;
        d.UpdateControls();
        EXPECT_EQ(d.GetMMColor(), c.mmColor);
        EXPECT_EQ(d.GetPMColor(), c.pmColor);
        EXPECT_TRUE(d.m_apMMColorButtons[c.checkedButton]->isChecked());
        EXPECT_EQ(d.m_pPMColorButton->isChecked(), c.pm == 1);
    }
    // Bringing the buttons in line with the values must not look like a user's choice, so no
    // update may have been sent.
    EXPECT_TRUE(Bits(spy).empty());
}

TEST_F(ColorLayerControls, DisplaySettingsLoadOnlyFromTheirValueSets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("display.ini");
    ColorModule::CDisplayControls& d = *m_pModule->m_pDisplayControls;
    // Each row holds the two stored numbers and the two expected after loading. A number outside
    // its set leaves the member as it was, so {8, 2} keeps the 7 and 1 of the row before and {-1,
    // -1} keeps the zeros; the order of the rows matters.
    const int rows[][4] = {{7, 1, 7, 1}, {8, 2, 7, 1}, {0, 0, 0, 0}, {-1, -1, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0]);
        {
            // Lives in its own block because the destructor writes the file, which the second
            // object then reads.
            QSettings s(path, QSettings::IniFormat);
            s.setValue("DisplayControls/m_iMMColor", r[0]);
            s.setValue("DisplayControls/m_iPMColor", r[1]);
        }
        QSettings s(path, QSettings::IniFormat);
        d.Load(s);
        EXPECT_EQ(d.m_iMMColor, r[2]);
        EXPECT_EQ(d.m_iPMColor, r[3]);
    }
}

TEST_F(ColorLayerControls, LeavingTheImageBlackensAndDisablesTheColourElements)
{
    ColorModule::CHistogrammControls& h = *m_pModule->m_pHistogrammControls;
    const QColor orange(230, 120, 20);
    h.OnSetMouseColor(true, orange);
    for (GUI::CColorElement* e : {h.m_pSwatch, h.m_pRgbElement, h.m_pHslElement}) {
        EXPECT_TRUE(e->isEnabled());
        EXPECT_EQ(e->GetColor(), orange);
    }
    // The colour is passed along even when the mouse leaves, and must be ignored in favour of
    // black.
    h.OnSetMouseColor(false, orange);
    for (GUI::CColorElement* e : {h.m_pSwatch, h.m_pRgbElement, h.m_pHslElement}) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(e->GetColor(), QColor(0, 0, 0));
    }
    EXPECT_EQ(h.m_pRgbElement->GetMode(), int(GUI::CColorElement::eMODE_RGB));
    EXPECT_EQ(h.m_pHslElement->GetMode(), int(GUI::CColorElement::eMODE_HSL));
}

TEST_F(ColorLayerControls, TheWheelMapsSaturationToRadiusAndKeepsTheRangesWithinTheirWidths)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    ColorModule::CColorImage& wheel = *l->m_pColorImage;
    ASSERT_EQ(wheel.m_pLayer, l);
    wheel.setFixedSize(200, 200);
    EXPECT_EQ(wheel.OuterRadius(), 94);
    EXPECT_EQ(wheel.Center(), QPointF(100, 100));
    // Saturation 0.1 to 1.0 covers radius 50 to 94: 0.55 is half way, so 50 + 22 = 72. A
    // saturation of 0 is held at radius 50, and the way back gives 0.1, hence the max in the
    // check.
    const float radii[][2] = {{0.1f, 50.0f}, {0.55f, 72.0f}, {1.0f, 94.0f}, {0.0f, 50.0f}};
    for (const auto& r : radii) {
        EXPECT_NEAR(wheel.SatToRadius(r[0]), r[1], 1e-4f);
        EXPECT_NEAR(wheel.RadiusToSat(r[1]), std::max(r[0], 0.1f), 1e-5f);
    }
    // Hue 0 points up and hues run clockwise, so the angle is 90 - 360 * hue, wrapped into one
    // turn: 0.5 gives -90, which is 270.
    const float angles[][2] = {{0.0f, 90.0f}, {0.25f, 0.0f}, {0.5f, 270.0f}, {0.75f, 180.0f}};
    for (const auto& a : angles) {
        EXPECT_NEAR(ColorModule::CColorImage::HueToAngle(a[0]), a[1], 1e-4f);
        EXPECT_NEAR(ColorModule::CColorImage::AngleToHue(a[1]), a[0], 1e-5f);
    }

    SColorLayerSettings& s = l->m_sSettings;
    // With the minimum at 0.9, the width is held between 0.05 and 0.5. 0.5 would make it 0.6, so
    // the maximum stops at 1.4, which is 0.4; 0.8 lies just behind the minimum and ends at 0.95;
    // 0.2 gives 0.3 and is taken as it is.
    struct
    {
        float x, expected;
    } const maxima[] = {{0.5f, 0.4f}, {0.8f, 0.95f}, {0.2f, 0.2f}};
    for (const auto& m : maxima) {
        SCOPED_TRACE(m.x);
        // Set again for each row, because SetHueMax writes into the record.
        s.m_fSrcHueMin = 0.9f;
        s.m_fSrcHueMax = 0.1f;
        wheel.SetHueMax(m.x);
        EXPECT_NEAR(s.m_fSrcHueMax, m.expected, 1e-5f);
    }
    s.m_fSrcHueMin = 0.9f;
    s.m_fSrcHueMax = 0.1f;
    EXPECT_TRUE(wheel.SetHueMin(0.95f));
    // From 0.95 across zero to 0.1 the width is 0.15, so the centre is 0.95 + 0.075 = 1.025,
    // wrapped to 0.025.
    EXPECT_NEAR(s.m_fSrcHue, 0.025f, 1e-5f);
    s.m_fSrcSatMin = 0.3f;
    s.m_fSrcSatMax = 0.8f;
    // The ends stay 0.2 apart, so 0.9 is held at 0.8 - 0.2 = 0.6. That still differs from 0.3, and
    // the call reports a change.
    EXPECT_TRUE(wheel.SetSatMin(0.9f));
    EXPECT_NEAR(s.m_fSrcSatMin, 0.6f, 1e-5f);
    // 0.5 is raised to 0.6 + 0.2 = 0.8, the value already there, so the call reports no change.
    EXPECT_FALSE(wheel.SetSatMax(0.5f));
    EXPECT_NEAR(s.m_fSrcSatMax, 0.8f, 1e-5f);  // kept 0.2 above the minimum
    EXPECT_NEAR(s.m_fSrcSat, 0.7f, 1e-5f);

    QSignalSpy spy(&wheel, &ColorModule::CColorImage::SigUpdate);
    wheel.DoubleClickHandle(ColorModule::CColorImage::eHANDLE_SAT_MAX);
    EXPECT_FLOAT_EQ(s.m_fSrcSatMax, 1.0f);
    wheel.DoubleClickHandle(ColorModule::CColorImage::eHANDLE_SAT_MAX);
    wheel.DoubleClickHandle(ColorModule::CColorImage::eHANDLE_HUE_MIN);
    // The first double click moved the maximum to 1.0. The second found it there, and the one on
    // the hue handle also sent nothing.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 115u);
}

TEST_F(ColorLayerControls, TheLastWheelToBeCleanedUpFreesTheSharedPictures)
{
    using ColorModule::CColorImage;
    // The count is shared by all wheels, so it is compared with its value at the start and not
    // with fixed numbers.
    const int before = CColorImage::InitCount();
    list().OnAddLayer();
    list().OnAddLayer();
    EXPECT_EQ(CColorImage::InitCount(), before + 2);
    // A small picture put in place by hand, so that its release can be seen without painting a
    // wheel first.
    CColorImage::s_BaseCircleImage = QImage(8, 8, QImage::Format_ARGB32);
    testing::internal::CaptureStdout();
    // The other layer's wheel still uses the shared pictures, so this call lowers the count and
    // must not free them.
    L(0)->m_pColorImage->DeInit();
    const std::string first = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first.find("Shared resources destroyed."), std::string::npos);
    EXPECT_FALSE(CColorImage::s_BaseCircleImage.isNull());
    L(0)->m_pColorImage->DeInit();  // only once
    EXPECT_EQ(CColorImage::InitCount(), before + 1);
    testing::internal::CaptureStdout();
    // Covers both wheels, but the first has already signed off and must not be counted down a
    // second time.
    list().CleanUpColorImages();
    const std::string last = testing::internal::GetCapturedStdout();
    EXPECT_NE(last.find("ColorModule::CColorImage::CleanUp() -> Shared resources destroyed."), std::string::npos);
    EXPECT_TRUE(CColorImage::s_BaseCircleImage.isNull());
    EXPECT_EQ(CColorImage::InitCount(), before);
    testing::internal::CaptureStdout();
    // Signing on does not create the pictures, so signing off again finds nothing to free and says
    // so.
    L(1)->m_pColorImage->Init();
    L(1)->m_pColorImage->DeInit();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Didn't find any shared resources."), std::string::npos);
}

TEST_F(ColorLayerControls, DraggingAWheelHandleMovesThatEndOfTheRange)
{
    list().OnAddLayer();
    CColorLayer* l = L(0);
    SColorLayerSettings& s = l->m_sSettings;
    s.m_bActive = true;
    s.m_fSrcHueMin = 0.9f;
    s.m_fSrcHueMax = 0.1f;
    s.m_fSrcSatMin = 0.3f;
    s.m_fSrcSatMax = 0.8f;
    // The range was written directly, so the centre has to be worked out again before the controls
    // are refreshed.
    s.UpdateSrcCenter();
    m_pModule->OnUpdate(0);  // an active layer's wheel takes the mouse
    ColorModule::CColorImage& wheel = *l->m_pColorImage;
    wheel.setFixedSize(200, 200);
    // Turns a hue and a radius into a pixel of the 200 pixel wheel with its centre at 100, 100.
    // The sine is subtracted because y grows downwards in a widget.
    auto at = [&](float hue, float radius) {
        const float a = ColorModule::CColorImage::HueToAngle(hue) * 3.14159265f / 180.0f;
        return QPoint(qRound(100 + radius * std::cos(a)), qRound(100 - radius * std::sin(a)));
    };
    // Expected handles: 1 and 2 are the hue ends, 3 and 4 the saturation ends, 5 the inside of the
    // range and 0 a miss.
    struct
    {
        QPoint p;
        int handle;
    } const hits[] = {{at(0.1f, 80), 2},  {at(0.9f, 80), 1},   {at(0.0f, wheel.SatToRadius(0.3f)), 3},
                      {at(0.0f, wheel.SatToRadius(0.8f)), 4}, {at(0.02f, 75), 5}, {at(0.5f, 75), 0}};
    for (const auto& h : hits) {
        SCOPED_TRACE(h.handle);
        EXPECT_EQ(wheel.HandleAt(h.p), h.handle);
    }

    // The wheel is not shown, so its mouse events are sent directly.
    auto send = [&](QEvent::Type type, QPoint p) {
        // On release the list of held buttons is empty, as Qt reports it, while the button that
        // caused the event is still the left one.
        QMouseEvent e(type, QPointF(p), QPointF(wheel.mapToGlobal(p)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&wheel, &e);
    };
    QSignalSpy spy(&wheel, &ColorModule::CColorImage::SigUpdate);
    send(QEvent::MouseButtonPress, at(0.1f, 80));
    EXPECT_EQ(wheel.DragHandle(), int(ColorModule::CColorImage::eHANDLE_HUE_MAX));
    send(QEvent::MouseMove, at(0.25f, 80));
    // The point is rounded to whole pixels, so the hue comes back slightly off. The width from 0.9
    // to 0.25 is 0.35, within the allowed range, so nothing is held back.
    EXPECT_NEAR(s.m_fSrcHueMax, 0.25f, 0.01f);  // applied by the dispatch of the move's update
    EXPECT_FLOAT_EQ(s.m_fSrcHueMin, 0.9f);
    // From here on a move sends 0x10 instead of 0x73, and the full update waits for the release.
    m_pModule->m_pDisplayControls->m_bRealtimeUpdate = false;
    send(QEvent::MouseMove, at(0.25f, 80));
    send(QEvent::MouseButtonRelease, at(0.25f, 80));
    EXPECT_EQ(wheel.DragHandle(), 0);
    // One entry for each of the four events: press, live move, move without live update, release.
    EXPECT_EQ(Bits(spy), (std::vector<unsigned>{0, 0x73, 0x10, 0x73}));

    // A press outside every handle starts no drag.
    send(QEvent::MouseButtonPress, at(0.5f, 75));
    EXPECT_EQ(wheel.DragHandle(), 0);
    // With no handle held there is nothing to apply, and the call says so.
    EXPECT_FALSE(wheel.ApplyDrag());
    send(QEvent::MouseButtonRelease, at(0.5f, 75));
}
