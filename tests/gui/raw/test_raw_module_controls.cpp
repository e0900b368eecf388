// The RAW adjust controls panel: a moved control writes its value and asks for
// one recalculation, showing the record never writes back, only controls that
// suit the image size are active, group resets, the custom controls and the
// build of the group boxes.

#include "raw_module_fixture.h"
#include "tests/support/decoded_file.h"

#include "foundation/raw_module_statics.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/widgets/gui_pushbutton.h"
#include "model/raw_module_descriptors.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace {

using D = SRawModuleData;
using RawModuleTest::CRawModuleTest;

// Collects standard output for its lifetime.
class CControlsCoutCapture
{
public:
    // cout writes into the string stream from here on. Captures may be nested as long as they end
    // in reverse order, since each puts back the buffer it found.
    CControlsCoutCapture() : m_pSaved(std::cout.rdbuf(m_Text.rdbuf())) {}
    // The old buffer returns before m_Text is destroyed; otherwise cout would keep writing into
    // freed memory.
    ~CControlsCoutCapture() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Text.str(); }

private:
    // Must stay declared before m_pSaved: members are initialised in the order of declaration, and
    // the initialiser of m_pSaved already uses this stream's buffer.
    std::ostringstream m_Text;
    std::streambuf* m_pSaved;
};

int CountControlsLines(const std::string& text, const std::string& line)
{
    int count = 0;
    // The search goes on behind the whole match, so overlapping matches count once. The text
    // looked for must not be empty, as the position would then never advance.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

bool SameControlsBlock(const D& a, const D& b)
{
    // A byte comparison also catches changes that a fuzzy comparison of the values would let pass.
    return std::memcmp(static_cast<const SRawModuleValueBlock*>(&a), static_cast<const SRawModuleValueBlock*>(&b),
                       sizeof(SRawModuleValueBlock)) == 0;
}

// A 16-bit TIFF of the given size.
bool WriteControlsShot(const QString& path, int width, int height)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, width, height);
    if (!bmp)
        return false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
        // All three channels get the same value, a pattern that changes along both axes; the
        // modulo keeps it within the 16 bits of a WORD.
        for (int x = 0; x < width; ++x)
            row[x].red = row[x].green = row[x].blue = WORD((x * 97 + y * 31) % 60000);
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    // The bitmap belongs to this function and is freed whether or not saving worked.
    FreeImage_Unload(bmp);
    return ok;
}

// Saves the registry's active lists and puts them back.
class CControlsRegistryGuard
{
public:
    // Preparing the controls rewrites these global lists. Tests that prepare for unusual image
    // sizes hold a guard so that the next test finds the lists as they were.
    CControlsRegistryGuard()
        : m_Items(g_vecActiveItems), m_Floats(g_vecActiveFloatValues), m_Bools(g_vecActiveBoolValues),
          m_Groups(g_vecActiveGroups)
    {
    }
    ~CControlsRegistryGuard()
    {
        g_vecActiveItems = m_Items;
        g_vecActiveFloatValues = m_Floats;
        g_vecActiveBoolValues = m_Bools;
        g_vecActiveGroups = m_Groups;
    }

private:
    QList<int> m_Items, m_Floats, m_Bools, m_Groups;
};

class CRawModuleControlsTest : public CRawModuleTest
{
protected:
    // The base class clears up first, so the sized series is still there for anything that refers
    // to it, in keeping with the order in MakeSizedSeries.
    void TearDown() override
    {
        CRawModuleTest::TearDown();
        m_pSizedSeries.reset();
    }

    // One image of width x height in a series of its own.
    void MakeSizedSeries(int width, int height)
    {
        // The dialog goes before the series it may refer to. The explicit reset of the sized
        // series also matters: a plain assignment would construct the new one while the old one
        // still exists.
        m_pDialog.reset();
        m_pSeries.reset();
        m_pSizedSeries.reset();
        m_pSizedSeries = std::make_unique<CExposureSeries>();
        const QString path = m_Folder.filePath(QStringLiteral("sized_%1x%2.tif").arg(width).arg(height));
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on and fails at its own checks.
        ASSERT_TRUE(WriteControlsShot(path, width, height));
        SExp exp;
        exp.strFilePath = path;
        exp.pBitmap = TestSupport::LoadDecoded(FIF_TIFF, QFile::encodeName(path).constData(), TIFF_DEFAULT);
        ASSERT_NE(exp.pBitmap, nullptr);
        m_pSizedSeries->AddExposure(exp);
        // The size the series has once its images are merged.
        m_pSizedSeries->m_iWidth = width;
        m_pSizedSeries->m_iHeight = height;
    }

    // The dialog shown with the panel prepared for the current series and the
    // working record in the controls.
    CRawModuleControls& ShownControls()
    {
        CRawModule& d = OpenDialog();
        // The order counts: preparing decides which controls are active for the current image,
        // selecting all groups brings their boxes up, and the update then fills the controls from
        // the working record.
        d.m_pControls->PrepareControls();
        d.m_pSelector->SelectAll();
        d.m_pControls->UpdateControls(true);
        return *d.m_pControls;
    }

    // Gives null when the item does not exist or is not a slider, so tests check the pointer
    // before they keep using it.
    CRawModuleSlider* Slider(int iItem)
    {
        return dynamic_cast<CRawModuleSlider*>(Dialog().m_pControls->FindControl(iItem));
    }

    std::unique_ptr<CExposureSeries> m_pSizedSeries;
};

// ---------------------------------------------------------------- control to record

TEST_F(CRawModuleControlsTest, SliderMovesWriteTheirValueAndAskForOneUpdate)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    CRawModuleSlider* const brilliance = Slider(26);   // eEXPOSE_BRILLIANCE, 0..100
    CRawModuleSlider* const fog = Slider(88);          // eFX_FOG, 0..100
    ASSERT_NE(brilliance, nullptr);
    ASSERT_NE(fog, nullptr);

    // A record value next to the slider's position: no change.
    d.m_WorkingData.SetValue(D::eEXPOSE_BRILLIANCE, 0.5f + 5.0e-7f);
    // With true as the second argument the slider moves silently. The record is 5e-7 away from the
    // slider's 0.5, close enough to count as equal, so the update below must neither write nor
    // signal.
    brilliance->SetValueRel(0.5f, true);
    const D before = d.m_WorkingData;
    QSignalSpy updates(&c, &CRawModuleControls::SigUpdate);
    c.OnControlUpdated();
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(SameControlsBlock(d.m_WorkingData, before));
    EXPECT_FALSE(c.m_bControlChanged);

    // Two controls changed: one update, both values written.
    bool changedInside = false;
    // The dialog's slot is taken off and connected again behind the probe. Slots run in order of
    // connection, so the probe sees the flag while it is still set, before the dialog's update
    // clears it.
    QObject::disconnect(&c, &CRawModuleControls::SigUpdate, &d, &CRawModule::OnUpdate);
    QObject::connect(&c, &CRawModuleControls::SigUpdate, &c, [&] { changedInside = c.m_bControlChanged; });
    QObject::connect(&c, &CRawModuleControls::SigUpdate, &d, &CRawModule::OnUpdate);
    brilliance->SetValue(70, true);
    fog->SetValue(30, true);
    // Both sliders were moved silently, so this one call has to find both changes, write them and
    // send a single signal.
    c.OnControlUpdated();
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.front().front().toUInt(), 7u);
    EXPECT_TRUE(changedInside);
    EXPECT_FALSE(c.m_bControlChanged);
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_BRILLIANCE), 0.7f);
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eFX_FOG), 0.3f);

    // A user move reports through the slider's own signal.
    brilliance->SetValue(20, false);
    // With false the slider reports the move itself, and no call to OnControlUpdated is needed for
    // the value to arrive.
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_BRILLIANCE), 0.2f);

    // Values beyond the ends are stored clamped.
    EXPECT_TRUE(c.UpdateValue(D::eEXPOSE_EV, 1.7f));
    // Reading the cell instead of calling GetValue shows that the stored number itself is clamped
    // and not just what is handed out.
    EXPECT_EQ(*d.m_WorkingData.GetFloatCell(D::eEXPOSE_EV), 1.0f);
    // 1.7 was stored as 1.0, so asking for 1.0 now is no change and gives false.
    EXPECT_FALSE(c.UpdateValue(D::eEXPOSE_EV, 1.0f));
    EXPECT_TRUE(c.UpdateValue(D::eEXPOSE_EV, -0.5f));
    EXPECT_EQ(*d.m_WorkingData.GetFloatCell(D::eEXPOSE_EV), 0.0f);
    // The moves above started a calculation. It has to end before the fixture takes the dialog and
    // the images down.
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawModuleControlsTest, CheckBoxAndSpinBoxWriteFlagsAndValues)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    auto* const autoFit = dynamic_cast<CRawModuleCheckBox*>(c.FindControl(87));
    auto* const green = dynamic_cast<CRawModuleSpinBox*>(c.FindControl(2));
    ASSERT_NE(autoFit, nullptr);
    ASSERT_NE(green, nullptr);
    // Auto fit must be on at the start, or unchecking the box would change nothing and no update
    // would come.
    ASSERT_TRUE(d.m_WorkingData.GetFlag(D::eDISTORTION_AUTOFIT));
    QSignalSpy updates(&c, &CRawModuleControls::SigUpdate);
    autoFit->SetChecked(false, false);
    EXPECT_FALSE(d.m_WorkingData.GetFlag(D::eDISTORTION_AUTOFIT));
    green->SetValue(51, false);
    // The spin box works in steps of 1/255, so 51 is stored as 0.2.
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eWHITEBALANCE_GREEN), 51.0f / 255.0f);
    EXPECT_EQ(updates.count(), 2);
    ASSERT_TRUE(Drain(d));
}

// ---------------------------------------------------------------- record to control

TEST_F(CRawModuleControlsTest, ShowingTheRecordWritesNothingAndRoundTripsToTheNearestPosition)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();

    // Every slider and spin box at a value between positions.
    int k = 0;
    // Multiplying by 37 modulo 101 scatters the values: 0.0013, 0.3713, 0.7413, 0.1013 and so on.
    // The added 0.0013 puts them between two positions, so any write from control to record would
    // alter the record visibly.
    for (CRawModuleSlider* s : c.m_Sliders)
        d.m_WorkingData.SetValue(s->m_Desc.eValue, float((k++ * 37) % 101) / 100.0f + 0.0013f);
    for (CRawModuleSpinBox* s : c.m_SpinBoxes)
        d.m_WorkingData.SetValue(s->m_Desc.eValue, float((k++ * 37) % 101) / 100.0f + 0.0013f);
    d.m_WorkingData.SetFlag(D::eDISTORTION_AUTOFIT, false);
    d.m_WorkingData.SetFlag(D::ePANORAMA_MODE, true);
    // Halves go away from zero: 12.5 shows 13, -87.5 shows -88.
    d.m_WorkingData.SetValue(D::eEXPOSE_BRILLIANCE, 0.125f);
    // On a scale from -100 to 100, 0.0625 is 0.0625 * 200 - 100 = -87.5. Together with the 12.5
    // above this covers rounding on both sides of zero.
    d.m_WorkingData.SetValue(D::eEXPOSE_GAMMA, 0.0625f);
    const D shown = d.m_WorkingData;

    QSignalSpy updates(&c, &CRawModuleControls::SigUpdate);
    c.UpdateControls(true);
    EXPECT_EQ(updates.count(), 0);
    // The controls now stand at rounded positions, yet the record must still hold the exact
    // values, byte for byte.
    EXPECT_TRUE(SameControlsBlock(d.m_WorkingData, shown));
    for (CRawModuleSlider* s : c.m_Sliders)
        EXPECT_EQ(s->GetValue(), s->m_Desc.ToDisplay(shown.GetValue(s->m_Desc.eValue))) << s->m_Desc.iItem;
    for (CRawModuleSpinBox* s : c.m_SpinBoxes)
        EXPECT_EQ(s->value(), s->m_Desc.ToDisplay(shown.GetValue(s->m_Desc.eValue))) << s->m_Desc.iItem;
    EXPECT_EQ(Slider(26)->GetValue(), 13);
    EXPECT_EQ(Slider(27)->GetValue(), -88);
    for (CRawModuleCheckBox* b : c.m_CheckBoxes)
        EXPECT_EQ(b->isChecked(), shown.GetFlag(b->m_Desc.eValue)) << b->m_Desc.iItem;

    // Back into the record: the value of the position shown.
    c.OnControlUpdated();
    // Writing back does cost the fraction: 0.125 was shown as 13 and returns as 0.13. This is why
    // merely showing a record must not trigger a write.
    for (CRawModuleSlider* s : c.m_Sliders)
        EXPECT_EQ(d.m_WorkingData.GetValue(s->m_Desc.eValue), s->m_Desc.ToStored(s->GetValue())) << s->m_Desc.iItem;
    for (CRawModuleSpinBox* s : c.m_SpinBoxes)
        EXPECT_EQ(d.m_WorkingData.GetValue(s->m_Desc.eValue), s->m_Desc.ToStored(s->value())) << s->m_Desc.iItem;
    EXPECT_FALSE(d.m_WorkingData.GetFlag(D::eDISTORTION_AUTOFIT));
    EXPECT_TRUE(d.m_WorkingData.GetFlag(D::ePANORAMA_MODE));
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_BRILLIANCE), 0.13f);

    // Hidden, or without the controls bit, the panel only clears its flag.
    c.m_bControlChanged = true;
    d.m_WorkingData.SetValue(D::eEXPOSE_BRILLIANCE, 0.9f);
    // The record says 0.9, but the slider stays at 13 because this call does not refresh the
    // controls.
    c.UpdateControls(false);
    EXPECT_FALSE(c.m_bControlChanged);
    EXPECT_EQ(Slider(26)->GetValue(), 13);
    ASSERT_TRUE(Drain(d));
}

// ---------------------------------------------------------------- activation

TEST_F(CRawModuleControlsTest, ShorterSide499Against500SwitchesTheSize500Items)
{
    CControlsRegistryGuard registry;
    std::map<int, std::vector<bool>> activeBySize;   // item -> active at 499, at 500
    for (int side : {499, 500}) {
        SCOPED_TRACE(side);
        // The width is 200 larger, so the height is the shorter side: the images are 699 x 499 and
        // 700 x 500.
        MakeSizedSeries(side + 200, side);
        CRawModuleControls& c = ShownControls();
        for (CRawModuleSlider* s : c.m_Sliders) {
            SCOPED_TRACE(s->m_Desc.iItem);
            // The limit is inclusive: an item that needs 500 is off at 499 and on at 500.
            const bool expected = s->m_Desc.iMinImageSize <= side;
            EXPECT_EQ(s->m_bActive, expected);
            // The control and the two global lists record the same decision separately, so all
            // three must agree for each slider.
            EXPECT_EQ(IsActiveItem(s->m_Desc.iItem), expected);
            EXPECT_EQ(IsActiveFloatValue(int(s->m_Desc.eValue)), expected);
            if (!expected) {
                EXPECT_TRUE(s->isHidden());
            }
            activeBySize[s->m_Desc.iItem].push_back(s->m_bActive);
        }
        for (CRawModuleSpinBox* s : c.m_SpinBoxes)
            EXPECT_TRUE(s->m_bActive);
        for (CRawModuleCheckBox* b : c.m_CheckBoxes)
            EXPECT_TRUE(b->m_bActive);
        // Open every group: inactive controls stay hidden, active ones show.
        for (CRawModuleGroup* box : c.m_pGroups)
            box->setOpened(true);
        // Item 75 is left out because it sits inside a custom control and is not an entry of a
        // group box's own list.
        for (CRawModuleSlider* s : c.m_Sliders)
            if (s->m_Desc.iItem != 75) {
                EXPECT_EQ(s->isVisible(), s->m_bActive) << s->m_Desc.iItem;
            }
        // The next round destroys this dialog, so its calculation has to be finished first.
        ASSERT_TRUE(Drain(Dialog()));
    }
    int switched = 0;
    for (const auto& [item, states] : activeBySize) {
        // Each item must have been seen in both rounds before its two states are compared.
        ASSERT_EQ(states.size(), 2u);
        const SRawModuleSliderDesc* desc = Dialog().m_pValueContainer->m_SliderDescs.FindItem(item);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(states[0], desc->iMinImageSize < 500) << item;
        EXPECT_TRUE(states[1]) << item;
        switched += states[0] != states[1];
    }
    // Without this the test would also pass if no slider reacted to the size at all.
    EXPECT_GT(switched, 5);
}

TEST_F(CRawModuleControlsTest, WithoutASeriesOnlyItemsWithoutASizeRequirementAreActive)
{
    CControlsRegistryGuard registry;
    // A series left over from elsewhere would supply an image size and spoil the premise.
    ASSERT_EQ(RawModuleSeries(), nullptr);
    CRawModuleControls& c = *Dialog().m_pControls;
    int active = 0;
    for (CRawModuleSlider* s : c.m_Sliders) {
        // Without an image the size counts as 0, so any positive requirement switches the slider
        // off.
        EXPECT_EQ(s->m_bActive, s->m_Desc.iMinImageSize <= 0) << s->m_Desc.iItem;
        active += s->m_bActive;
    }
    // Guards against a panel with no sliders, or with all of them switched off, passing the loop
    // unnoticed.
    EXPECT_GT(active, 50);
    for (CRawModuleCustomControl* custom : c.m_CustomControls)
        EXPECT_TRUE(custom->m_bActive);
}

TEST_F(CRawModuleControlsTest, GroupsAndLayoutControlsFollowTheirControls)
{
    CControlsRegistryGuard registry;
    MakeSizedSeries(40, 16);   // too small for every detail control
    CRawModuleControls& c = ShownControls();
    EXPECT_FALSE(IsActiveGroup(CRawModuleGroupData::eGRP_DETAIL));
    EXPECT_FALSE(c.m_pGroups[CRawModuleGroupData::eGRP_DETAIL]->isVisible());
    EXPECT_TRUE(IsActiveGroup(CRawModuleGroupData::eGRP_EXPOSE));
    EXPECT_TRUE(c.m_pGroups[CRawModuleGroupData::eGRP_EXPOSE]->isVisible());

    // The expected state is worked out independently of the panel: a layout control is active when
    // at least one control in its list is. An id that cannot be found counts as inactive.
    auto listsActive = [&](const CRawModuleControlIds& ids) {
        return std::any_of(ids.begin(), ids.end(), [&](int id) {
            const CRawModuleControlBase* control = c.FindControlById(id);
            return control && control->m_bActive;
        });
    };
    int inactiveLayout = 0;
    for (CRawModuleLayoutControlSeperator* s : c.m_Seperators) {
        EXPECT_EQ(s->m_bActive, listsActive(s->m_ControlIds));
        inactiveLayout += !s->m_bActive;
    }
    for (CRawModuleLayoutControlHeadline* h : c.m_Headlines) {
        EXPECT_EQ(h->m_bActive, listsActive(h->m_ControlIds)) << h->m_Desc.strText.toStdString();
        inactiveLayout += !h->m_bActive;
    }
    // Makes sure the small image really switched some separator or headline off, so the
    // comparisons above covered that case too.
    EXPECT_GT(inactiveLayout, 0);

    // Preparing again gives the same lists in the same order.
    const QList<int> items = g_vecActiveItems, floats = g_vecActiveFloatValues, groups = g_vecActiveGroups;
    // A second preparation must rebuild the lists, not append to them; duplicates or another order
    // would break the comparison with the copies taken just before.
    c.PrepareControls();
    EXPECT_EQ(g_vecActiveItems, items);
    EXPECT_EQ(g_vecActiveFloatValues, floats);
    EXPECT_EQ(g_vecActiveGroups, groups);
    ASSERT_TRUE(Drain(Dialog()));
}

// ---------------------------------------------------------------- groups

TEST_F(CRawModuleControlsTest, SetGroupDataCopiesOnlyTheGroup)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    const D defaults = d.m_DefaultData;
    {
        D target = defaults;
        // Each capture lives in its own block, so normal output is back as soon as the block ends.
        CControlsCoutCapture capture;
        // Equal records give false. The line with the group's number is still printed once, but
        // not the message about changed data.
        EXPECT_FALSE(c.SetGroupData(CRawModuleGroupData::eGRP_EXPOSE, &target, &defaults, false));
        EXPECT_EQ(CountControlsLines(capture.Text(), "CRawModuleControls::SetGroupData -> Group: 3"), 1);
        EXPECT_EQ(CountControlsLines(capture.Text(), "data have been changed"), 0);
    }
    {
        // Different only in another group: true, nothing copied.
        D source = defaults;
        source.SetValue(D::eFX_FOG, 0.4f);
        D target = defaults;
        // The result tells whether the two records differ at all, not whether this group was
        // touched: only the fog differs here, yet the call gives true and the target stays at its
        // defaults.
        EXPECT_TRUE(c.SetGroupData(CRawModuleGroupData::eGRP_EXPOSE, &target, &source, false));
        EXPECT_TRUE(SameControlsBlock(target, defaults));
    }
    {
        // Values of three different groups are changed, so copying one group must leave the other
        // two at their defaults in the target.
        D source = defaults;
        source.SetValue(D::eEXPOSE_EV, 0.9f);
        source.SetValue(D::eFX_FOG, 0.4f);
        source.SetFlag(D::eDISTORTION_AUTOFIT, false);
        D target = defaults;
        EXPECT_TRUE(c.SetGroupData(CRawModuleGroupData::eGRP_EXPOSE, &target, &source, false));
        EXPECT_EQ(target.GetValue(D::eEXPOSE_EV), 0.9f);
        EXPECT_EQ(target.GetValue(D::eFX_FOG), defaults.GetValue(D::eFX_FOG));
        EXPECT_TRUE(target.GetFlag(D::eDISTORTION_AUTOFIT));
        D distortion = defaults;
        // The same source with another group brings over the flag, which shows that flags belong
        // to groups in the same way as values do.
        EXPECT_TRUE(c.SetGroupData(CRawModuleGroupData::eGRP_DISTORTION, &distortion, &source, false));
        EXPECT_FALSE(distortion.GetFlag(D::eDISTORTION_AUTOFIT));
        EXPECT_FALSE(c.IsGroupDataEqual(CRawModuleGroupData::eGRP_EXPOSE, &source));
        EXPECT_TRUE(c.IsGroupDataEqual(CRawModuleGroupData::eGRP_DETAIL, &source));
        // Number 12 stands for no group with data to compare: it counts as equal and copies
        // nothing, although the records differ.
        EXPECT_TRUE(c.IsGroupDataEqual(12, &source));
        EXPECT_FALSE(c.SetGroupData(12, &target, &source, false));
    }
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawModuleControlsTest, DoubleClickReturnsToTheWorkingValueOfTheLastDefaults)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    c.m_pGroups[CRawModuleGroupData::eGRP_EXPOSE]->setOpened(true);
    CRawModuleSlider* const ev = Slider(25);   // eEXPOSE_EV_FINE, -100..100
    ASSERT_NE(ev, nullptr);
    d.m_WorkingData.SetValue(D::eEXPOSE_EV_FINE, 0.75f);
    // This takes the working value of the moment as the point to return to: 0.75 on a scale from
    // -100 to 100 is 0.75 * 200 - 100 = 50.
    c.SetControlDefaults();
    d.m_WorkingData.SetValue(D::eEXPOSE_EV_FINE, 0.2f);
    c.UpdateControls(true);
    // 0.2 is shown as 0.2 * 200 - 100 = -60, so the slider has clearly moved away from its point
    // of return.
    ASSERT_EQ(ev->GetValue(), -60);
    // The value the slider's double-click goes back to.
    EXPECT_EQ(ev->GetSlider()->GetDefaultValue(), 50);
    // Showing the record again does not move it.
    d.m_WorkingData.SetValue(D::eEXPOSE_EV_FINE, 0.4f);
    c.UpdateControls(true);
    EXPECT_EQ(ev->GetSlider()->GetDefaultValue(), 50);
    // Setting the inner slider to its default value does what the double-click is meant to do,
    // without depending on mouse timing.
    ev->GetSlider()->setValue(ev->GetSlider()->GetDefaultValue());
    EXPECT_EQ(ev->GetValue(), 50);
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawModuleControlsTest, DefaultsButtonsFollowTheChangedMarks)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    ASSERT_EQ(c.m_GroupDefaultButtons.size(), 11);
    // The tag equals the position in the list, which is why the list can later be indexed with a
    // group constant.
    for (qsizetype i = 0; i < c.m_GroupDefaultButtons.size(); ++i)
        EXPECT_EQ(c.m_GroupDefaultButtons[i]->GetTag(), int(i));
    for (GUI::CPushButton* b : c.m_GroupDefaultButtons)
        EXPECT_FALSE(b->isEnabled()) << b->GetTag();

    d.m_WorkingData.SetValue(D::eFX_SEPIA, 0.5f);
    c.UpdateControls(true);
    for (GUI::CPushButton* b : c.m_GroupDefaultButtons) {
        // One changed value must enable the button of its own group and leave the other ten off;
        // the mark on each box has to say the same.
        EXPECT_EQ(b->isEnabled(), b->GetTag() == CRawModuleGroupData::eGRP_FX) << b->GetTag();
        EXPECT_EQ(c.m_pGroups[b->GetTag()]->IsChanged(), b->isEnabled());
    }
    EXPECT_FALSE(c.m_pGroups[CRawModuleGroupData::eGRP_GENERAL]->IsChanged());

    // This resets the record. The button follows with the refresh two lines below, which compares
    // the record with the defaults again.
    EXPECT_TRUE(c.SetGroupDefaults(CRawModuleGroupData::eGRP_FX));
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eFX_SEPIA), d.m_DefaultData.GetValue(D::eFX_SEPIA));
    c.UpdateControls(true);
    EXPECT_FALSE(c.m_GroupDefaultButtons[CRawModuleGroupData::eGRP_FX]->isEnabled());
    ASSERT_TRUE(Drain(d));
}

// ---------------------------------------------------------------- custom controls

TEST_F(CRawModuleControlsTest, PickersRelayWithoutEchoAndClampTheirValues)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    auto* const color = dynamic_cast<CRawModuleColorPicker*>(c.FindControl(4));
    auto* const rotate = dynamic_cast<CRawModuleRotatePicker*>(c.FindControl(76));
    ASSERT_NE(color, nullptr);
    ASSERT_NE(rotate, nullptr);

    // Rotation beyond the slider's range ends at its maximum.
    rotate->OnSetRotate(5000);
    // 5000 is far beyond the slider's range. The value is limited to the slider's maximum before
    // it reaches the record, where it becomes 1.0.
    EXPECT_EQ(Slider(75)->GetValue(), Slider(75)->GetMaximum());
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eDISTORTION_ROTATE), 1.0f);

    // The colour already shown: nothing changes, the update still goes out.
    QSignalSpy colorUpdates(color, &CRawModuleColorPicker::SigControlUpdate);
    QSignalSpy panelUpdates(&c, &CRawModuleControls::SigUpdate);
    // The spin boxes already stand at 255 each, so the picker still sends its own signal but the
    // panel finds no difference and stays quiet.
    color->OnSetColor(QColor(255, 255, 255));
    EXPECT_EQ(colorUpdates.count(), 1);
    EXPECT_EQ(panelUpdates.count(), 0);
    // All three components change at once, yet the panel must send one update and not three. The
    // blue 50 is stored as 50 / 255.
    color->OnSetColor(QColor(200, 100, 50));
    EXPECT_EQ(panelUpdates.count(), 1);
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eWHITEBALANCE_BLUE), 50.0f / 255.0f);

    // A state pushed by the panel moves the button without echo (once the
    // recalculation is done: a pick never starts while a job holds the input).
    ASSERT_TRUE(Drain(d));
    QSignalSpy colorPicks(color, &CRawModuleColorPicker::SigPickColor);
    QSignalSpy rotatePicks(rotate, &CRawModuleRotatePicker::SigPickRotate);
    // Sending the panel's own signals stands for a state change that did not come from the
    // buttons. The buttons have to follow, but must not report back, or panel and picker would
    // keep calling each other.
    emit c.SigPickColor(true);
    emit c.SigPickRotate(true);
    EXPECT_TRUE(color->m_pPickButton->isChecked());
    EXPECT_TRUE(rotate->m_pPickButton->isChecked());
    EXPECT_EQ(colorPicks.count(), 0);
    EXPECT_EQ(rotatePicks.count(), 0);
    // The user's click goes out.
    color->m_pPickButton->click();
    // The button was checked by the panel, so the click unchecks it and the signal carries false.
    ASSERT_EQ(colorPicks.count(), 1);
    EXPECT_FALSE(colorPicks.front().front().toBool());
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawModuleControlsTest, ColorResetIsEnabledWhileAComponentIsOffItsDefault)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    auto* const color = dynamic_cast<CRawModuleColorPicker*>(c.FindControl(4));
    ASSERT_NE(color, nullptr);
    // Fixes the present white as the colour to return to; the reset button is judged against it.
    c.SetControlDefaults();
    c.UpdateControls(true);
    EXPECT_FALSE(color->m_pResetButton->isEnabled());
    EXPECT_EQ(color->m_Color, QColor(255, 255, 255));

    // One component at a time: each round ends with a reset, so the next starts from white and
    // tests its own spin box alone.
    for (int item : {1, 2, 3}) {
        auto* const spinBox = dynamic_cast<CRawModuleSpinBox*>(c.FindControl(item));
        ASSERT_NE(spinBox, nullptr);
        // The silent move does not reach the picker by itself, hence the explicit UpdateControl
        // before the button is checked.
        spinBox->SetValue(100, true);
        color->UpdateControl();
        EXPECT_TRUE(color->m_pResetButton->isEnabled()) << item;
        QSignalSpy updates(color, &CRawModuleColorPicker::SigControlUpdate);
        // Resetting the colour touches three spin boxes but reports once.
        color->OnResetColor();
        EXPECT_EQ(updates.count(), 1);
        EXPECT_EQ(spinBox->value(), 255);
        color->UpdateControl();
        EXPECT_FALSE(color->m_pResetButton->isEnabled()) << item;
    }
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawModuleControlsTest, GridIsVisibleBySelectedGroupOrByItsOpenBox)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    auto* const grid = dynamic_cast<CRawModuleGridControl*>(c.FindControl(72));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->m_bGridEnabled);
    EXPECT_FALSE(c.IsGridVisible());
    grid->m_pGridButton->click();
    EXPECT_TRUE(grid->m_bGridEnabled);

    // With -1 no single group is selected, and the grid shows exactly when the distortion box is
    // open.
    c.m_iSelectedGroup = -1;
    c.m_pGroups[CRawModuleGroupData::eGRP_DISTORTION]->setOpened(false);
    EXPECT_FALSE(c.IsGridVisible());
    c.m_pGroups[CRawModuleGroupData::eGRP_DISTORTION]->setOpened(true);
    EXPECT_TRUE(c.IsGridVisible());
    // A selected group outranks the boxes: with another group selected the grid is hidden although
    // the distortion box is open.
    c.m_iSelectedGroup = CRawModuleGroupData::eGRP_FX;
    EXPECT_FALSE(c.IsGridVisible());
    c.m_iSelectedGroup = CRawModuleGroupData::eGRP_DISTORTION;
    // The reverse case: the distortion group is selected, so the grid shows although its box is
    // closed.
    c.m_pGroups[CRawModuleGroupData::eGRP_DISTORTION]->setOpened(false);
    EXPECT_TRUE(c.IsGridVisible());

    // The preparation switches the grid off again.
    c.PrepareControls();
    // The grid was on until here, so this proves that preparing resets it, along with its size.
    EXPECT_FALSE(grid->m_bGridEnabled);
    EXPECT_EQ(grid->m_fGridSize, 0.5f);
    ASSERT_TRUE(Drain(d));
}

TEST(RawModuleControlSizes, LineWidthAndHeadlineFontFollowTheScreen)
{
    // The wide line needs both sides: 2560 x 1080 and 1920 x 1440 each miss one of them and keep a
    // width of 1, while 2560 x 1440 gives 3.
    EXPECT_EQ(RawModuleRotateLineWidth(2560, 1080), 1);
    EXPECT_EQ(RawModuleRotateLineWidth(2560, 1440), 3);
    EXPECT_EQ(RawModuleRotateLineWidth(1920, 1440), 1);
    EXPECT_EQ(RawModuleHeadlinePixelSize(1920, 1080), 12);
    // For the font one large side is enough: 2176 x 1080 and 1920 x 1224 both give 14 pixels.
    EXPECT_EQ(RawModuleHeadlinePixelSize(2176, 1080), 14);
    EXPECT_EQ(RawModuleHeadlinePixelSize(1920, 1224), 14);
    EXPECT_EQ(RawModuleHeadlinePixelSize(3264, 1080), 16);
    // The extra width grows in three steps as well, tested at sizes also used for the font: 80,
    // 150 and 250.
    EXPECT_EQ(RawModuleScreenExtra(1920, 1080), 80);
    EXPECT_EQ(RawModuleScreenExtra(1920, 1224), 150);
    EXPECT_EQ(RawModuleScreenExtra(3264, 1080), 250);
}

// ---------------------------------------------------------------- escape

TEST_F(CRawModuleControlsTest, EscapeIsOnlyEnabledDuringAPick)
{
    MakeSeries(1, 0);
    CRawModuleControls& c = ShownControls();
    CRawModule& d = Dialog();
    EXPECT_FALSE(c.m_pAbortShortcut->isEnabled());
    // A pick needs the input capture, and a running job holds it, so the opening calculation must
    // be over first.
    ASSERT_TRUE(Drain(d));
    QSignalSpy picks(&c, &CRawModuleControls::SigPickColor);
    c.OnPickColor(true);
    EXPECT_TRUE(c.m_pAbortShortcut->isEnabled());
    EXPECT_EQ(d.m_pImage->GetMode(), CRawModuleImage::eMODE_PICK_COLOR);
    c.OnAbort();
    EXPECT_FALSE(c.m_pAbortShortcut->isEnabled());
    // Start and abort each send one signal, the second with false, by which the image returns to
    // its normal mode.
    ASSERT_EQ(picks.count(), 2);
    EXPECT_FALSE(picks.back().front().toBool());
    EXPECT_EQ(d.m_pImage->GetMode(), CRawModuleImage::eMODE_NORMAL);
    // A pick that ends normally leaves it off as well.
    c.OnPickRotate(true);
    EXPECT_TRUE(c.m_pAbortShortcut->isEnabled());
    // The rotate pick is ended here without the escape key, so the shortcut must be switched off
    // on this way out too; left on, it would take the key while no pick is active.
    c.OnPickRotate(false);
    EXPECT_FALSE(c.m_pAbortShortcut->isEnabled());
    ASSERT_TRUE(Drain(d));
}

// ---------------------------------------------------------------- build

TEST_F(CRawModuleControlsTest, BuildNumbersPlacesAndListsTheControls)
{
    CRawModuleControls& c = *Dialog().m_pControls;
    std::vector<int> ids;
    auto collect = [&](const auto& list) {
        // The lists hold pointers to different classes, so the lambda is generic and relies only
        // on each having a control id.
        for (const auto* control : list)
            ids.push_back(control->m_iControlId);
    };
    collect(c.m_Sliders);
    collect(c.m_SpinBoxes);
    collect(c.m_CheckBoxes);
    collect(c.m_CustomControls);
    collect(c.m_Seperators);
    collect(c.m_Headlines);
    std::sort(ids.begin(), ids.end());
    ASSERT_FALSE(ids.empty());
    // After sorting, a span equal to the count together with no equal neighbours means that the
    // ids run without gaps: 5, 6 and 7 span 3 for three controls.
    EXPECT_EQ(ids.back() - ids.front() + 1, int(ids.size()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(c.m_Sliders.size(), 114);
    EXPECT_EQ(c.m_SpinBoxes.size(), 3);
    EXPECT_EQ(c.m_CheckBoxes.size(), 2);
    EXPECT_EQ(c.m_CustomControls.size(), 3);
    EXPECT_EQ(c.m_Seperators.size(), 39);
    EXPECT_EQ(c.m_Headlines.size(), 29);

    // Separator heights: 0 with line 7, 10 without 10, 30 with 37.
    std::map<std::pair<int, bool>, int> heights;
    for (CRawModuleLayoutControlSeperator* s : c.m_Seperators) {
        EXPECT_EQ(s->minimumHeight(), s->maximumHeight());
        // Keyed by the described height and the line flag; separators with the same description
        // share one entry.
        heights[{s->m_Desc.iHeight, s->m_Desc.bLine}] = s->maximumHeight();
    }
    // A line adds 7 pixels to the described height, so 15 with a line gives 22. A combination that
    // no separator uses would be created here as 0 and fail.
    EXPECT_EQ((heights[{0, true}]), 7);
    EXPECT_EQ((heights[{10, false}]), 10);
    EXPECT_EQ((heights[{30, true}]), 37);
    EXPECT_EQ((heights[{15, true}]), 22);

    // Every built group starts with the 15-pixel spacer before its first entry.
    for (int g = 0; g < CRawModuleControls::kGroupCount; ++g) {
        SCOPED_TRACE(g);
        CRawModuleGroup* const box = c.m_pGroups[g];
        ASSERT_FALSE(box->m_ControlIds.isEmpty());
        QWidget* const first = c.FindControlById(box->m_ControlIds.front())->GetWidget();
        const int at = box->mainLayout()->indexOf(first);
        // The spacer is looked up one place before the first entry, so that entry must not be at
        // position 0 and must be in the layout at all; indexOf gives -1 if it is not.
        ASSERT_GT(at, 0);
        QWidget* const spacer = box->mainLayout()->itemAt(at - 1)->widget();
        ASSERT_NE(spacer, nullptr);
        EXPECT_EQ(spacer->minimumSize(), QSize(0, 15));
        EXPECT_EQ(spacer->maximumSize(), QSize(0, 15));
    }

    // Group 4: the headline lists all four clarity sliders, the opening
    // separator the first, the 10-pixel separator the other three.
    auto idOf = [&](int item) { return c.FindControl(item)->m_iControlId; };
    auto idsOf = [](const CRawModuleControlIds& list) { return std::vector<int>(list.begin(), list.end()); };
    const CRawModuleGroup* const detail = c.m_pGroups[CRawModuleGroupData::eGRP_DETAIL];
    // Places 0, 1 and 3 of the group's list are the opening separator, the headline and the second
    // separator. A change in the build order shows up as a failed cast below.
    auto* const opening = dynamic_cast<CRawModuleLayoutControlSeperator*>(c.FindControlById(detail->m_ControlIds[0]));
    auto* const headline = dynamic_cast<CRawModuleLayoutControlHeadline*>(c.FindControlById(detail->m_ControlIds[1]));
    auto* const second = dynamic_cast<CRawModuleLayoutControlSeperator*>(c.FindControlById(detail->m_ControlIds[3]));
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(headline, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(idsOf(opening->m_ControlIds), (std::vector<int>{idOf(39)}));
    EXPECT_EQ(idsOf(headline->m_ControlIds), (std::vector<int>{idOf(39), idOf(40), idOf(41), idOf(42)}));
    EXPECT_EQ(idsOf(second->m_ControlIds), (std::vector<int>{idOf(40), idOf(41), idOf(42)}));
    EXPECT_TRUE(opening->IsSeperator());
    EXPECT_FALSE(headline->IsSeperator());
    EXPECT_EQ(headline->m_strType, "Headline");
    EXPECT_EQ(second->m_strType, "Seperator");

    // Inner controls of the custom controls are in no box's list.
    for (int item : {1, 2, 3, 75}) {
        // These controls are shown and placed by the custom control around them. If a box listed
        // them too, it would handle them a second time.
        const int id = idOf(item);
        for (CRawModuleGroup* box : c.m_pGroups)
            EXPECT_FALSE(box->m_ControlIds.contains(id)) << item;
    }
}

TEST_F(CRawModuleControlsTest, AnInactiveControlAskedToShowStaysHidden)
{
    CRawModuleControls& c = *Dialog().m_pControls;
    CRawModuleSlider* const slider = c.m_Sliders.front();
    // The flag is cleared by hand, so the refusal is tested apart from any image size.
    slider->m_bActive = false;
    CControlsCoutCapture capture;
    slider->setVisible(true);
    // isHidden is asked and not isVisible: the dialog itself is not shown here, and isVisible
    // would be false in any case.
    EXPECT_TRUE(slider->isHidden());
    EXPECT_EQ(CountControlsLines(capture.Text(), "CRawModuleControl::setVisible() -> Hide control " +
                                                     std::to_string(slider->m_iControlId) + " since it's not active."),
              1);
    // With the flag back on the same call works, which shows that the refusal depends on the flag
    // and leaves no lasting mark.
    slider->m_bActive = true;
    slider->setVisible(true);
    EXPECT_FALSE(slider->isHidden());
}

// ---------------------------------------------------------------- real screens

bool ControlsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class RawModuleControlsX11 : public CRawModuleControlsTest
{
protected:
    void SetUp() override
    {
        if (!ControlsOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CRawModuleControlsTest::SetUp();
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // The real screen size is passed in before the test body asks for the dialog, whose sizes
        // depend on it.
        MP_InitSettings(4, screen.width(), screen.height());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped the test. Without the same check the
        // base class would clear up what it never set up.
        if (ControlsOnX11())
            CRawModuleControlsTest::TearDown();
    }
};

TEST_F(RawModuleControlsX11, LineWidthAndHeadlineFontFollowTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Of the two screens the test is run on, only 2560 x 1440 is large enough on both sides for
    // the wide line.
    const int lineWidth = screen == QSize(2560, 1440) ? 3 : 1;
    const int fontPixels = 14;   // both screens are of the medium class
    CRawModuleControls& c = *Dialog().m_pControls;
    auto* const rotate = dynamic_cast<CRawModuleRotatePicker*>(c.FindControl(76));
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->m_iLineWidth, lineWidth) << screen.width() << "x" << screen.height();
    ASSERT_FALSE(c.m_Headlines.isEmpty());
    EXPECT_EQ(c.m_Headlines.front()->m_pLabel->font().pixelSize(), fontPixels);
    // The panel is a fixed 370 pixels plus the extra width that belongs to the screen, so it grows
    // with the same steps.
    EXPECT_EQ(c.width(), RawModuleScreenExtra(screen.width(), screen.height()) + 370);
}

} // namespace

TEST(RawModuleControlsUnderXvfb, LineWidthOnTwoScreens)
{
    // The child process runs the same program. On the xcb platform the test stops here, so it
    // cannot start itself over and over.
    if (ControlsOnX11())
        GTEST_SKIP() << "already under Xvfb";
    // Each screen size needs a run of its own. The filter picks the X11 fixture alone, and the
    // expected text asks for one passed test, so a child that skipped it would not count as
    // success.
    for (const char* screen : {"2560x1080x24", "2560x1440x24"})
        TestSupport::RunUnderXvfb(QString::fromLatin1(screen), QStringLiteral("RawModuleControlsX11.*"),
                                  QStringLiteral("[  PASSED  ] 1 test"));
}
