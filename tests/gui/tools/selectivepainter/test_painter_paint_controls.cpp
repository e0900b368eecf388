// The painter's paint tool bar on an offscreen owner: paint modes and their
// update flags, the stop shortcut, the brush records per mask slot with their
// ranges and defaults, the capsules by mode, the slider slots, brush files
// (real ".spb" files, hostile ones refused with a message) and shortcuts.

#include "gui/tools/selectivepainter/sepa_paint_controls.h"

#include "engine/runtime/mp_init.h"
#include "foundation/shortcuts.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_settings_file.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

using TDesc = CSePa_MaskDescription;

// Runs paint controls against a real owner, painter and mask container, with no main window. A
// test picks a mask in m_Masks or a mode in m_Painter, operates a button, slider or slot, and then
// reads the result from the painter, from the record of the selected mask and from SigUpdate.
// Records are addressed by slot position, while masks are addressed by type and subtype, so many
// expected numbers come from converting one into the other. Record changes made directly, or by
// selecting another mask, reach the sliders only after UpdateControls(). The derived file fixture
// adds a temporary directory and valid brush ranges for the loading and saving tests.
class SePaPaintControls : public ::testing::Test
{
protected:
    // gtest calls this once per suite, and the derived fixture inherits it, so a full run makes
    // this call twice in one process.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        // The owner gets its painter and mask container before the controls are built on it, so
        // whatever the controls look up through the owner is already there.
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetMaskContainer(&m_Masks);
        // Tests that select no other mask work on record 3, as this standard mask sits at position
        // 3 of the first type.
        m_Masks.SelectMask(TDesc(TDesc::eSTANDARD, 3));
        // Console output of the constructor is captured and dropped. gtest allows one stdout
        // capture at a time, so each capture has to be closed before the next one starts.
        testing::internal::CaptureStdout();
        m_pControls = new CSePa_PaintControls(&m_Owner);
        testing::internal::GetCapturedStdout();
        m_Owner.SetPaintControls(m_pControls);
    }

    // Closes every message box that comes up while run() runs; returns how many.
    template <class F>
    int AnswerBoxes(F run)
    {
        // A modal box blocks run() in its own event loop, and the timer still fires inside that
        // loop. This is how a box can be closed although the call that opened it has not returned.
        int boxes = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&boxes] {
            // With no modal dialog open the cast gives null and the tick does nothing, so calls
            // without a box count as 0.
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++boxes;
                modal->done(QDialog::Rejected);
            }
        });
        // Started before run(), because nothing after run() executes while a box is open.
        timer.start(20);
        run();
        timer.stop();
        return boxes;
    }

    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
    CSePa_MaskContainer m_Masks;
    CSePa_PaintControls* m_pControls = nullptr;
};

// Button ids 0 to 5 give mode id + 1, while id 6 gives mode 8 and skips 7. Ids outside the
// buttons, here -1 and 7, end in mode 0.
TEST_F(SePaPaintControls, PaintModeIdsGiveModesAndUpdateFlags)
{
    struct SCase
    {
        int id;
        int mode;
        quint32 flags;
    };
    // The invalid ids come last, after id 6 has left the painter in mode 8, so the first of them
    // has to switch an active painter off rather than find it inactive.
    const SCase cases[] = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 8}, {6, 8, 0},
                           {-1, 0, 0}, {7, 0, 0}};
    QSignalSpy updates(m_pControls, &CSePa_PaintControls::SigUpdate);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        m_pControls->OnEdit(c.id);
        EXPECT_EQ(m_Painter.Mode(), c.mode);
        EXPECT_EQ(m_Painter.DataId(), -1);
        // The stop shortcut is enabled just while a mode is active, so it does not hold its key
        // when there is nothing to stop.
        EXPECT_EQ(m_pControls->StopShortcut()->isEnabled(), c.mode != 0);
        ASSERT_FALSE(updates.isEmpty());
        // takeLast() removes the signal it reads, so an update left from the previous id cannot
        // stand in for a missing one unless a pass emitted several.
        EXPECT_EQ(updates.takeLast().at(0).toUInt(), c.flags);
    }
}

TEST_F(SePaPaintControls, ClickingTheCheckedButtonMakesThePainterInactive)
{
    QSignalSpy updates(m_pControls, &CSePa_PaintControls::SigUpdate);
    GUI::CPushButton* add = m_pControls->PaintModeButton(0);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(add->isChecked());
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_ADD);
    EXPECT_TRUE(m_pControls->StopShortcut()->isEnabled());
    // Buttons of the group exclude each other: choosing id 6 unchecks id 0 without a stop in
    // between.
    QTest::mouseClick(m_pControls->PaintModeButton(6), Qt::LeftButton);
    EXPECT_FALSE(add->isChecked());
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_FILL);

    // The second click on the same button unchecks it, which an exclusive group must allow here;
    // the group then reports -1 as its selection.
    QTest::mouseClick(m_pControls->PaintModeButton(6), Qt::LeftButton);
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_INACTIVE);
    EXPECT_FALSE(m_pControls->StopShortcut()->isEnabled());
    EXPECT_EQ(m_pControls->PaintModeGroup()->GetSelectedId(), -1);
    // Three clicks give three updates: add, fill and off. Switching from add to fill therefore
    // sends one signal, not an extra one for the button that is released.
    ASSERT_EQ(updates.count(), 3);
    EXPECT_EQ(updates.last().at(0).toUInt(), 0u);

    // stopping from outside unchecks the button and reports -1
    QTest::mouseClick(m_pControls->PaintModeButton(5), Qt::LeftButton);
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_PICK);
    // The signal is emitted directly, so the test needs neither a focused window nor a real key
    // press.
    emit m_pControls->StopShortcut()->activated();
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_INACTIVE);
    EXPECT_FALSE(m_pControls->PaintModeButton(5)->isChecked());
    EXPECT_FALSE(m_pControls->StopShortcut()->isEnabled());
    EXPECT_EQ(updates.last().at(0).toUInt(), 0u);
}

// The upper limit grows with the square root of the image's edge length. Doubling both edges from
// 4000 x 3000 to 8000 x 6000 raises it from 1000 to 1414, which is 1000 times the root of 2. An
// empty size, even with just one edge at zero, gives 707.
TEST_F(SePaPaintControls, InitSizesEverySlotBrushForTheImageInView)
{
    // The spare record gets a limit that no case produces, so any write to it by the
    // initialisation would show.
    CSePa_PaintParam* spare = m_pControls->Record(CSePa_PaintControls::kSpareRecord);
    spare->m_iBrushSizeMax = 77;
    spare->m_bRangesSet = true;
    struct SCase
    {
        QSize image;
        int max;
    };
    const SCase cases[] = {{QSize(4000, 3000), 1000}, {QSize(8000, 6000), 1414}, {QSize(), 707}, {QSize(0, 3000), 707}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.image.width());
        // Initialising clears the selected mode, so each pass selects one again to have something
        // to clear.
        QTest::mouseClick(m_pControls->PaintModeButton(2), Qt::LeftButton);
        // Created after the click, so the spy sees just what the initialisation sends, which must
        // be nothing.
        QSignalSpy updates(m_pControls, &CSePa_PaintControls::SigUpdate);
        testing::internal::CaptureStdout();
        m_pControls->InitForImageSize(c.image);
        testing::internal::GetCapturedStdout();
        for (int i = 0; i < CSePa_PaintControls::kSlotRecords; ++i) {
            const CSePa_PaintParam* p = m_pControls->Record(i);
            ASSERT_TRUE(p->m_bRangesSet) << i;
            EXPECT_EQ(p->m_iBrushSizeMin, 2) << i;
            EXPECT_EQ(p->m_iBrushSizeMax, c.max) << i;
        }
        // no paint mode left selected, silently
        EXPECT_EQ(m_pControls->PaintModeGroup()->GetSelectedId(), -1);
        // The selection is dropped without an update, unlike a user's click on the checked button,
        // which does send one.
        EXPECT_TRUE(updates.isEmpty());
    }
    EXPECT_EQ(spare->m_iBrushSizeMax, 77);
    // without a main window there is no image in view
    testing::internal::CaptureStdout();
    m_pControls->Init();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_pControls->Record(0)->m_iBrushSizeMax, 707);
}

// Resetting puts values back to defaults and also withdraws the size range: the limit falls to 2
// and m_bRangesSet turns false. Records need InitForImageSize() again before they count as having
// ranges.
TEST_F(SePaPaintControls, ResetParamsRestoresTheSlotRecordsOnly)
{
    m_pControls->InitForImageSize(QSize(4000, 3000));
    CSePa_PaintParam* slot = m_pControls->Record(20);
    CSePa_PaintParam* spare = m_pControls->Record(CSePa_PaintControls::kSpareRecord);
    slot->m_Values.m_fOpacityRel = 0.1f;
    slot->m_Values.m_iPickMode = 3;
    // The spare is changed in both a value and its limit, to show that neither is touched.
    spare->m_Values.m_fOpacityRel = 0.2f;
    spare->m_iBrushSizeMax = 55;
    testing::internal::CaptureStdout();
    m_pControls->ResetParams();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(slot->m_Values, slot->m_Defaults);
    EXPECT_FALSE(slot->m_bRangesSet);
    EXPECT_EQ(slot->m_iBrushSizeMax, 2);
    EXPECT_FLOAT_EQ(spare->m_Values.m_fOpacityRel, 0.2f);
    EXPECT_EQ(spare->m_iBrushSizeMax, 55);
}

// Slots lie type after type in one array: standard from 0, the second type from 15, then 27, 43,
// 44 and 54, with the spare at 62. A record's kind is 7 plus its type number, and its index
// restarts at 0 for each type, so position 26 is kind 8, index 11.
TEST_F(SePaPaintControls, EveryMaskSlotHasItsOwnRecordWithItsDefaults)
{
    struct SCase
    {
        int position;
        int kind;
        int index;
        // Field order is ray cast flag, pick mode, then relative brush size, opacity, edge
        // detection, softness and tolerance.
        SSePa_PaintValues defaults;
    };
    // On the size slider's range of 10 to 1000 the odd looking 0.49505049 is the value 500: 10 +
    // 0.49505049 * 990 is about 500.1.
    const SSePa_PaintValues standard{false, 1, 0.49505049f, 0.5f, 0.5f, 0.5f, 0.5f};
    const SCase cases[] = {
        {0, 7, 0, standard},
        {12, 7, 12, {false, 1, 0.14151515f, 0.75f, 0.0f, 0.5f, 0.5f}},
        {13, 7, 13, {false, 1, 0.74757576f, 0.5f, 0.65f, 1.0f, 0.5f}},
        {15, 8, 0, {false, 1, 1.0f, 1.0f, 0.5f, 0.75f, 0.5f}},
        {26, 8, 11, {false, 1, 1.0f, 1.0f, 0.5f, 0.75f, 0.5f}},
        {27, 9, 0, standard},
        {43, 10, 0, standard},
        {44, 11, 0, standard},
        {61, 12, 7, standard},
        {62, 0, -1, standard},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.position);
        const CSePa_PaintParam* p = m_pControls->Record(c.position);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_iKind, c.kind);
        EXPECT_EQ(p->m_iIndex, c.index);
        EXPECT_EQ(p->m_Defaults, c.defaults);
        EXPECT_EQ(p->m_Values, c.defaults);
    }
    // descriptions find their slot's record through the type's position list
    for (int type = TDesc::eSTANDARD; type <= TDesc::eCOLORIZE; ++type)
        for (int pos = 0; pos < std::max(TDesc::sEnabledSubTypeCount(type), type == 0 ? 15 : 0); ++pos) {
            // For the standard type the loop visits all 15 positions, even where fewer subtypes
            // are enabled, since disabled ones own records too. A type with no enabled subtypes is
            // passed over.
            const CSePa_PaintParam* p = m_pControls->GetPaintParam(TDesc(TDesc::EType(type), TDesc::sSubTypeAt(type, pos)));
            EXPECT_EQ(p->m_iKind, 7 + type);
            EXPECT_EQ(p->m_iIndex, pos);
        }
    // no valid mask: the spare, reset
    CSePa_PaintParam* spare = m_pControls->Record(CSePa_PaintControls::kSpareRecord);
    // Dirtied first so that the reset can be seen. Looking up an invalid mask resets the spare
    // before handing it out, so nothing stored there survives the next such lookup.
    spare->m_Values.m_fSoftnessRel = 0.9f;
    EXPECT_EQ(m_pControls->GetPaintParam(TDesc()), spare);
    EXPECT_EQ(spare->m_Values, spare->m_Defaults);
    // A subtype without a slot also falls back to the spare, so callers get a usable record and
    // not null.
    EXPECT_EQ(m_pControls->GetPaintParam(TDesc(TDesc::eSTANDARD, 99)), spare);
}

// Steps land on multiples of the step size. From 10, a shifted step up goes to 50 and not to 60,
// while the plain step goes to 15; from 500 both directions are simply plus or minus 5 or 50.
TEST_F(SePaPaintControls, SizeSliderStepsByFiveAndByFiftyWithShift)
{
    GUI::CSlider* size = m_pControls->SizeSlider();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetMinimum(), 10);
    EXPECT_EQ(size->GetMaximum(), 1000);
    // Keys are sent to the inner slider, as that widget handles them; the value is then read back
    // from the outer one.
    GUI::COpacitySlider* slider = size->GetSlider();
    struct SCase
    {
        int from;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int to;
    };
    const SCase cases[] = {
        {500, Qt::NoModifier, Qt::Key_Up, 505}, {500, Qt::ShiftModifier, Qt::Key_Up, 550},
        {500, Qt::NoModifier, Qt::Key_Down, 495}, {500, Qt::ShiftModifier, Qt::Key_Down, 450},
        {10, Qt::ShiftModifier, Qt::Key_Up, 50}, {10, Qt::NoModifier, Qt::Key_Up, 15},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.to);
        size->SetValue(c.from, true);
        testing::internal::CaptureStdout();
        QTest::keyClick(slider, c.key, c.modifiers);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(size->GetValue(), c.to);
    }
    // the other sliders keep their own steps
    EXPECT_EQ(m_pControls->ToleranceSlider()->GetMaximum(), 100);
}

// There are two brush modes but three pick modes. The placeholder keeps two objects in the third
// capsule as well, so one page number fits all three: page 1 for brush buttons, page 2 for pick
// buttons.
TEST_F(SePaPaintControls, TheThirdBrushModeButtonIsAnInvisiblePlaceholder)
{
    for (int k = 0; k < CSePa_PaintControls::kModeCapsules; ++k) {
        SCOPED_TRACE(k);
        GUI::CPushButtonHideCapsule* capsule = m_pControls->ModeCapsule(k);
        ASSERT_EQ(capsule->GetObjectCount(), 2);
        auto* brush = static_cast<GUI::COpacityPushButton*>(capsule->GetObject(0));
        auto* pick = static_cast<GUI::COpacityPushButton*>(capsule->GetObject(1));
        // The placeholder must not be checkable, since a click could otherwise check a button that
        // stands for no brush mode.
        EXPECT_EQ(brush->isCheckable(), k != 2);
        EXPECT_FLOAT_EQ(brush->GetOpacity(), k != 2 ? 1.0f : 0.0f);
        EXPECT_EQ(brush->toolTip().isEmpty(), k == 2);
        EXPECT_TRUE(pick->isCheckable());
        EXPECT_FLOAT_EQ(pick->GetOpacity(), 1.0f);
        EXPECT_TRUE(pick->toolTip().startsWith(QStringLiteral("<H4><p>")));
    }
    EXPECT_EQ(CSePa_PaintControls::BrushModeAction(0), QStringLiteral("brushModeFill"));
    EXPECT_EQ(CSePa_PaintControls::BrushModeAction(1), QStringLiteral("brushModeRaycast"));
    // An empty name leaves the placeholder without a shortcut action. The names of the other two
    // are the keys looked up in the shortcut file, such as brushModeRaycast.
    EXPECT_TRUE(CSePa_PaintControls::BrushModeAction(2).isEmpty());
}

TEST_F(SePaPaintControls, CapsulesShowTheControlsOfThePaintMode)
{
    // capsule page = object + 1; page 0 is the empty page
    struct SCase
    {
        int mode;
        int page;
        int modePage, sizePage, opacityPage, edgePage, softnessPage;
    };
    // Modes 1 and 5 show all the brush controls. Mode 6 shows the second object of the mode and
    // size capsules and hides the rest, and mode 8 keeps opacity alone. The last case repeats mode
    // 1 on central page 1, where everything is hidden whatever the mode.
    const SCase cases[] = {
        {1, 0, 1, 1, 1, 1, 1}, {5, 0, 1, 1, 1, 1, 1}, {6, 0, 2, 2, 0, 0, 0}, {8, 0, 0, 0, 1, 0, 0},
        {7, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        // Mode and page are packed into one trace number: 10 is mode 1 on page 0, 11 is mode 1 on
        // page 1.
        SCOPED_TRACE(c.mode * 10 + c.page);
        m_Painter.SetActive(c.mode, -1);
        m_Owner.SetCentralPageIndex(c.page);
        m_pControls->UpdateControlVisibility();
        for (int k = 0; k < CSePa_PaintControls::kModeCapsules; ++k)
            EXPECT_EQ(m_pControls->ModeCapsule(k)->currentIndex(), c.modePage) << k;
        EXPECT_EQ(m_pControls->SizeCapsule()->currentIndex(), c.sizePage);
        EXPECT_EQ(m_pControls->OpacityCapsule()->currentIndex(), c.opacityPage);
        EXPECT_EQ(m_pControls->EdgeCapsule()->currentIndex(), c.edgePage);
        EXPECT_EQ(m_pControls->SoftnessCapsule()->currentIndex(), c.softnessPage);
        // the paint modes need the image page and a selected mask
        EXPECT_EQ(m_pControls->PaintModeButton(0)->isEnabled(), c.page == 0);
    }
    // The last case left page 1 selected, which disables the button by itself. Going back to page
    // 0 leaves the missing mask as the only reason.
    m_Owner.SetCentralPageIndex(0);
    m_Masks.SelectMask(TDesc());
    m_pControls->UpdateControlVisibility();
    EXPECT_FALSE(m_pControls->PaintModeButton(0)->isEnabled());
}

TEST_F(SePaPaintControls, SlotsWriteTheSelectedMasksRecord)
{
    // Composite records begin at 15, so position 2 of that type is record 17.
    m_Masks.SelectMask(TDesc(TDesc::eCOMPOSITE, TDesc::sSubTypeAt(TDesc::eCOMPOSITE, 2)));
    CSePa_PaintParam* record = m_pControls->Record(17);
    // A copy, not a reference, so the later comparison can detect a change to the other mask's
    // record.
    const SSePa_PaintValues before = m_pControls->Record(3)->m_Values;
    QSignalSpy updates(m_pControls, &CSePa_PaintControls::SigUpdate);
    testing::internal::CaptureStdout();
    struct SCase
    {
        GUI::CSlider* slider;
        int value;
        // A pointer to member lets one loop check a different field for each slider.
        float SSePa_PaintValues::*member;
        quint32 flags;
    };
    const SCase cases[] = {
        {m_pControls->SizeSlider(), 208, &SSePa_PaintValues::m_fBrushSizeRel, 36},
        {m_pControls->ToleranceSlider(), 30, &SSePa_PaintValues::m_fToleranceRel, 44},
        {m_pControls->OpacitySlider(), 40, &SSePa_PaintValues::m_fOpacityRel, 36},
        {m_pControls->EdgeDetectSlider(), 70, &SSePa_PaintValues::m_fEdgeDetectRel, 36},
        {m_pControls->SoftnessSlider(), 90, &SSePa_PaintValues::m_fSoftnessRel, 36},
    };
    for (const SCase& c : cases) {
        // Passing false lets the change through to the record and to SigUpdate, just as a user's
        // move would.
        c.slider->SetValue(c.value, false);
        EXPECT_FLOAT_EQ(record->m_Values.*c.member, c.slider->GetValueRel());
        ASSERT_FALSE(updates.isEmpty());
        // Tolerance reports 44 where the other sliders report 36. The extra 8 is the same flag
        // that entering the pick mode sends.
        EXPECT_EQ(updates.takeLast().at(0).toUInt(), c.flags);
    }
    // Slider values are stored relative to the range: (208 - 10) / 990 = 0.2.
    EXPECT_FLOAT_EQ(record->m_Values.m_fBrushSizeRel, 0.2f);
    // the brush and pick mode buttons
    QTest::mouseClick(m_pControls->ModeCapsule(1)->GetObject(0), Qt::LeftButton);
    EXPECT_TRUE(record->m_Values.m_bRayCastEnabled);
    EXPECT_EQ(updates.takeLast().at(0).toUInt(), 4u);
    QTest::mouseClick(m_pControls->ModeCapsule(0)->GetObject(0), Qt::LeftButton);
    EXPECT_FALSE(record->m_Values.m_bRayCastEnabled);
    // The pick mode is stored as button id + 1, so the button in capsule 2 gives 3. Changing it
    // sends an update with no flags set.
    QTest::mouseClick(m_pControls->ModeCapsule(2)->GetObject(1), Qt::LeftButton);
    EXPECT_EQ(record->m_Values.m_iPickMode, 3);
    EXPECT_EQ(updates.takeLast().at(0).toUInt(), 0u);
    m_pControls->OnPickMode(5);
    EXPECT_EQ(record->m_Values.m_iPickMode, 3);
    testing::internal::GetCapturedStdout();
    // the other masks keep their brushes; selecting one shows its record
    EXPECT_EQ(m_pControls->Record(3)->m_Values, before);
    // Switching masks back and forth shows that the sliders follow the record: 50 is the untouched
    // default of record 3, 40 the value written above.
    m_Masks.SelectMask(TDesc(TDesc::eSTANDARD, 3));
    m_pControls->UpdateControls();
    EXPECT_EQ(m_pControls->OpacitySlider()->GetValue(), 50);
    m_Masks.SelectMask(TDesc(TDesc::eCOMPOSITE, TDesc::sSubTypeAt(TDesc::eCOMPOSITE, 2)));
    m_pControls->UpdateControls();
    EXPECT_EQ(m_pControls->OpacitySlider()->GetValue(), 40);
    EXPECT_EQ(m_pControls->SizeSlider()->GetValue(), 208);
}

// Slider positions follow from the relative defaults. Standard 13 has size 0.74757576, so 10 +
// 740.1 rounds to 750; its edge detection of 0.65 shows as 65 on the percent scale.
TEST_F(SePaPaintControls, EachMaskShowsItsOwnDefaultsAndADoubleClickOnSizeReturnsToThem)
{
    using T = TDesc;
    const struct
    {
        const char* what;
        TDesc mask;
        int size, opacity, edge, softness;
    } cases[] = {
        {"Standard 13", T(T::eSTANDARD, T::sSubTypeAt(T::eSTANDARD, 13)), 750, 50, 65, 100},
        {"Standard 12", T(T::eSTANDARD, T::sSubTypeAt(T::eSTANDARD, 12)), 150, 75, 0, 50},
        {"Composite", T(T::eCOMPOSITE, T::sSubTypeAt(T::eCOMPOSITE, 3)), 1000, 100, 50, 75},
        {"Colorize", T(T::eCOLORIZE, T::sSubTypeAt(T::eCOLORIZE, 0)), 500, 50, 50, 50},
        {"Colorfilter", T(T::eCOLORFILTER, T::sSubTypeAt(T::eCOLORFILTER, 2)), 500, 50, 50, 50},
    };
    // a brush mode shows the Size slider
    m_Painter.SetActive(CSePa_Painter::eMODE_ADD, 1);
    // The widget is sized and shown so that the slider gets a real layout; the double click below
    // is aimed by half of its width and height.
    m_pControls->resize(1200, 80);
    m_pControls->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Masks.SelectMask(c.mask);
        m_pControls->UpdateControls();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_pControls->SizeSlider()->GetValue(), c.size);
        EXPECT_EQ(m_pControls->OpacitySlider()->GetValue(), c.opacity);
        EXPECT_EQ(m_pControls->EdgeDetectSlider()->GetValue(), c.edge);
        EXPECT_EQ(m_pControls->SoftnessSlider()->GetValue(), c.softness);
        EXPECT_EQ(m_pControls->ToleranceSlider()->GetValue(), 50);
        // moved to the middle (the handle under the pointer), then a double
        // click on it returns to this mask's own default
        testing::internal::CaptureStdout();
        // 505 is the exact middle of 10 to 1000, so the handle lies where the click goes. It also
        // differs from each default size in the table, so a click without effect would be noticed.
        m_pControls->SizeSlider()->SetValue(505, false);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(m_pControls->SizeSlider()->GetValue(), 505);
        GUI::COpacitySlider* groove = m_pControls->SizeSlider()->GetSlider();
        testing::internal::CaptureStdout();
        QTest::mouseDClick(groove, Qt::LeftButton, Qt::NoModifier, QPoint(groove->width() / 2, groove->height() / 2));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_pControls->SizeSlider()->GetValue(), c.size);
        // The slider holds whole numbers, so the stored value can miss the default slightly: 500
        // gives 490 / 990 = 0.49495 against 0.49505. One slider step is about 0.001, so the
        // allowance covers roughly five.
        EXPECT_NEAR(m_pControls->GetSelectedParam()->m_Values.m_fBrushSizeRel,
                    m_pControls->GetSelectedParam()->m_Defaults.m_fBrushSizeRel, 0.005f);
    }
}

TEST_F(SePaPaintControls, APickModeIdOutsideTheThreeButtonsChangesNothing)
{
    CSePa_PaintParam* record = m_pControls->GetSelectedParam();
    QSignalSpy updates(m_pControls, &CSePa_PaintControls::SigUpdate);
    testing::internal::CaptureStdout();
    // A valid id goes first, moving the record to pick mode 2. The ids that follow can then be
    // seen to leave both that value and the signal count alone.
    m_pControls->OnPickMode(1);
    EXPECT_EQ(record->m_Values.m_iPickMode, 2);
    EXPECT_EQ(updates.size(), 1);
    for (int id : {3, -1, 1000}) {
        m_pControls->OnPickMode(id);
        EXPECT_EQ(record->m_Values.m_iPickMode, 2) << id;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(updates.size(), 1);
}

class SePaPaintControlsFiles : public SePaPaintControls
{
protected:
    // The base setup has to run first because it creates the controls. Brush ranges are set here
    // since saving the project skips records without them.
    void SetUp() override
    {
        SePaPaintControls::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        m_pControls->InitForImageSize(QSize(4000, 3000));
        // Color filter records begin at 44, so position 4 is record 48, which the file tests use
        // directly.
        m_Masks.SelectMask(TDesc(TDesc::eCOLORFILTER, TDesc::sSubTypeAt(TDesc::eCOLORFILTER, 4)));
    }
    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    // The directory and all files in it are removed when the fixture is destroyed.
    QTemporaryDir m_Dir;
};

// None of the seven values equals the standard default, so a field that was not restored stands
// out. The fractions are multiples of 1/8, exact in binary, and can be compared for equality after
// a trip through text.
const SSePa_PaintValues c_BrushFileValues{true, 2, 0.25f, 0.75f, 0.125f, 0.625f, 0.375f};

TEST_F(SePaPaintControlsFiles, ABrushFileRestoresTheSevenValuesOfTheSelectedMask)
{
    CSePa_PaintParam* record = m_pControls->Record(48);
    record->m_Values = c_BrushFileValues;
    const QString path = Path(QStringLiteral("brush.spb"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_pControls->SaveBrushFile(path));
    // Back to defaults before loading, otherwise the values still in memory would pass the check.
    record->m_Values = record->m_Defaults;
    // the file restores the record of the mask selected when loading
    ASSERT_TRUE(m_pControls->LoadBrushFile(path));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(record->m_Values, c_BrushFileValues);
    // 10 + 0.25 * 990 = 257.5, which is rounded up to 258.
    EXPECT_EQ(m_pControls->SizeSlider()->GetValue(), 258);
    EXPECT_EQ(m_pControls->OpacitySlider()->GetValue(), 75);
    EXPECT_TRUE(static_cast<QAbstractButton*>(m_pControls->ModeCapsule(1)->GetObject(0))->isChecked());
    // Pick mode 2 belongs to button id 1, hence capsule 1.
    EXPECT_TRUE(static_cast<QAbstractButton*>(m_pControls->ModeCapsule(1)->GetObject(1))->isChecked());

    m_Masks.SelectMask(TDesc(TDesc::eCOLORIZE, TDesc::sSubTypeAt(TDesc::eCOLORIZE, 0)));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_pControls->LoadBrushFile(path));
    testing::internal::GetCapturedStdout();
    // The file is not tied to the mask it was saved from: the first colorize slot, record 54,
    // takes the values saved from record 48.
    EXPECT_EQ(m_pControls->Record(54)->m_Values, c_BrushFileValues);
    // no valid mask: the spare record takes the file and gives nothing back
    m_Masks.SelectMask(TDesc(TDesc::eTEXTURE, 0));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m_pControls->LoadBrushFile(path));
    testing::internal::GetCapturedStdout();
    // Each lookup of the selected record resets the spare, so the values just loaded are gone by
    // the time they are read.
    EXPECT_EQ(m_pControls->GetSelectedParam()->m_Values, m_pControls->GetSelectedParam()->m_Defaults);
}

// A brush file of version major.minor with the seven values written by
// hand; extra lines go into the group, replace swaps one line.
QByteArray SePaBrushText(const char* major, const char* minor, const QByteArray& extra = QByteArray(),
                         const QByteArray& from = QByteArray(), const QByteArray& to = QByteArray())
{
    QByteArray text = "[General]\n";
    // A null version part leaves its key out entirely, which is how the case without version keys
    // is built.
    if (major)
        text += QByteArray("VersionMajor=") + major + "\n";
    if (minor)
        text += QByteArray("VersionMinor=") + minor + "\n";
    text += "\n[PaintParam_User]\nm_bRayCastEnabled=true\nm_iPickMode=2\nm_fBrushSizeRel=0.25\n"
            "m_fOpacityRel=0.75\nm_fEdgeDetectRel=0.125\nm_fSoftnessRel=0.625\nm_fToleranceRel=0.375\n";
    // Keys in an ini file belong to the header above them, so extra lines appended here join the
    // brush group.
    text += extra;
    // Replacing comes after appending and works on the whole text. An empty search text means no
    // replacement is wanted.
    if (!from.isEmpty())
        text.replace(from, to);
    return text;
}

// Damaged files must be refused as a whole and leave the record alone, while numbers that merely
// lie outside their range are corrected and the rest of the file is used.
TEST_F(SePaPaintControlsFiles, BrushFilesAreReadOnlyInVersionTwoAndWithinTheirRanges)
{
    CSePa_PaintParam* record = m_pControls->Record(48);
    const SSePa_PaintValues defaults = record->m_Defaults;
    // Writes the bytes and returns the full path, so a table row can create its file in place. The
    // local QFile closes on return, before anything is loaded.
    auto write = [this](const char* name, const QByteArray& bytes) {
        QFile out(Path(QLatin1String(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    const QString fifo = Path(QStringLiteral("pipe"));
    // Opening a pipe for reading normally blocks until a writer appears, so a loader that just
    // opened the link would hang the test. The link carries the brush file ending, which makes its
    // target the thing that has to be checked.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile::link(fifo, Path(QStringLiteral("pipe.spb")));
    {
        QFile large(Path(QStringLiteral("large")));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        // Resizing gives the file a length 4096 bytes over the limit without writing any content.
        ASSERT_TRUE(large.resize(CSePa_BrushFile::kMaxBytes + 4096));
    }
    QFile::link(Path(QStringLiteral("large")), Path(QStringLiteral("large.spb")));
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir(QStringLiteral("folder.spb")));
    QByteArray noise;
    // A fixed formula keeps the noise the same on each run. As 7919 is odd, the sequence passes
    // through all 256 byte values, zero and line breaks included, before it repeats.
    for (int i = 0; i < 3000; ++i)
        noise += char((i * 7919 + 13) % 256);

    // Builds the expected result as the values of the generated file plus one change, so each row
    // names just what differs.
    auto values = [](std::function<void(SSePa_PaintValues&)> change) {
        SSePa_PaintValues v{true, 2, 0.25f, 0.75f, 0.125f, 0.625f, 0.375f};
        // A row may pass nullptr for no change; calling an empty std::function would throw.
        if (change)
            change(v);
        return v;
    };
    // A wrong or absent version is refused silently, while damaged content or an unsuitable file
    // shows one box. The luminance flag turns pick mode 1 into 2 in version 2.0 and is ignored in
    // 2.1. Out of range numbers move to the nearest limit, so 7.5 becomes 1 and pick mode 9
    // becomes 3, but NaN has no nearest limit and takes the default.
    const struct
    {
        const char* what;
        QString path;
        bool loaded;
        int boxes;   // -1: not counted
        // Refused files expect the defaults, since the record is set to them before each load and
        // must stay as it was.
        SSePa_PaintValues expected;
    } cases[] = {
        {"version 2.1", write("ok.spb", SePaBrushText("2", "1")), true, 0, values(nullptr)},
        {"major 1", write("v1.spb", SePaBrushText("1", "1")), false, 0, defaults},
        {"major 3", write("v3.spb", SePaBrushText("3", "0")), false, 0, defaults},
        {"no version keys", write("none.spb", SePaBrushText(nullptr, nullptr)), false, 0, defaults},
        {"luminance flag in 2.0", write("l20.spb", SePaBrushText("2", "0", "m_bPickLuminanceEnabled=true\n",
                                                                 "m_iPickMode=2", "m_iPickMode=1")),
         true, 0, values(nullptr)},
        {"luminance flag in 2.1", write("l21.spb", SePaBrushText("2", "1", "m_bPickLuminanceEnabled=true\n",
                                                                 "m_iPickMode=2", "m_iPickMode=1")),
         true, 0, values([](SSePa_PaintValues& v) { v.m_iPickMode = 1; })},
        {"NaN", write("nan.spb", SePaBrushText("2", "1", {}, "m_fOpacityRel=0.75", "m_fOpacityRel=nan")), true, 0,
         values([&](SSePa_PaintValues& v) { v.m_fOpacityRel = defaults.m_fOpacityRel; })},
        {"7.5", write("big.spb", SePaBrushText("2", "1", {}, "m_fSoftnessRel=0.625", "m_fSoftnessRel=7.5")), true, 0,
         values([](SSePa_PaintValues& v) { v.m_fSoftnessRel = 1.0f; })},
        {"-1", write("neg.spb", SePaBrushText("2", "1", {}, "m_fEdgeDetectRel=0.125", "m_fEdgeDetectRel=-1")), true, 0,
         values([](SSePa_PaintValues& v) { v.m_fEdgeDetectRel = 0.0f; })},
        {"pick mode 9", write("nine.spb", SePaBrushText("2", "1", {}, "m_iPickMode=2", "m_iPickMode=9")), true, 0,
         values([](SSePa_PaintValues& v) { v.m_iPickMode = 3; })},
        {"pick mode 0", write("zero.spb", SePaBrushText("2", "1", {}, "m_iPickMode=2", "m_iPickMode=0")), true, 0,
         values([](SSePa_PaintValues& v) { v.m_iPickMode = 1; })},
        {"truncated", write("cut.spb", SePaBrushText("2", "1").left(SePaBrushText("2", "1").indexOf("m_fSoftness") + 4)),
         false, 1, defaults},
        {"a text for a number", write("text.spb", SePaBrushText("2", "1", {}, "m_fBrushSizeRel=0.25",
                                                                "m_fBrushSizeRel=large")),
         false, 1, defaults},
        {"a folder", Path(QStringLiteral("folder.spb")), false, 1, defaults},
        {"a link to a pipe", Path(QStringLiteral("pipe.spb")), false, 1, defaults},
        {"a link to a large file", Path(QStringLiteral("large.spb")), false, 1, defaults},
        {"binary noise", write("noise.spb", noise), false, -1, defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record->m_Values = defaults;
        // Starts as the opposite of the expected result, so the check fails if the load never sets
        // it.
        bool loaded = !c.loaded;
        testing::internal::CaptureStdout();
        const int boxes = AnswerBoxes([&] { loaded = m_pControls->LoadBrushFile(c.path); });
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded, c.loaded) << log;
        if (c.boxes >= 0)
            EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(record->m_Values, c.expected);
        // Silent refusals are still logged, which makes the log the one sign that all refused
        // cases share.
        if (!c.loaded)
            EXPECT_NE(log.find("CSePa_BrushFile::Load() -> Refused"), std::string::npos) << log;
    }
}

TEST_F(SePaPaintControlsFiles, ProjectSettingsKeepTheRecordsWithRanges)
{
    m_pControls->Record(48)->m_Values = c_BrushFileValues;
    // Record 0 would be saved otherwise; without its range flag its group must be missing.
    m_pControls->Record(0)->m_bRangesSet = false;
    QSettings settings(Path(QStringLiteral("SelectivePainter.ini")), QSettings::IniFormat);
    testing::internal::CaptureStdout();
    m_pControls->tSave(&settings);
    settings.sync();
    const QStringList groups = settings.childGroups();
    // only slots the painter offers, and only with their ranges set
    EXPECT_FALSE(groups.contains(SSePa_ParamBase::sGroupName(7, 0)));
    // Group names are built from a record's kind and index, so (7, 1) is record 1 and (11, 4) is
    // record 48.
    EXPECT_TRUE(groups.contains(SSePa_ParamBase::sGroupName(7, 1)));
    EXPECT_FALSE(groups.contains(SSePa_ParamBase::sGroupName(7, 5)));
    EXPECT_TRUE(groups.contains(SSePa_ParamBase::sGroupName(11, 4)));
    EXPECT_FALSE(groups.contains(SSePa_ParamBase::sGroupName(9, 0)));
    // One group per offered slot: 11 of the 15 standard ones, 12, 1, 10 and 8 of the others, and
    // none for kind 9. Record 0 is taken off, leaving 41.
    EXPECT_EQ(groups.size(), 11 + 12 + 1 + 10 + 8 - 1);

    // The reset clears the values and the range flags, so the restored brush must come from the
    // settings, and loading has to work on records without ranges.
    m_pControls->ResetParams();
    m_pControls->tLoad(&settings, SSePa_DataVersion{2, 1});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_pControls->Record(48)->m_Values, c_BrushFileValues);
    EXPECT_EQ(m_pControls->Record(47)->m_Values, m_pControls->Record(47)->m_Defaults);
}

// Project settings follow the same bounds as brush files: 9 becomes 3, 7.5 and inf become 1, -1
// becomes 0, and nan takes the default. The 0.25 is in range and stays.
TEST_F(SePaPaintControlsFiles, ProjectValuesOutsideTheirRangesAreBounded)
{
    const QString path = Path(QStringLiteral("SelectivePainter.ini"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[General]\nVersionMajor=2\nVersionMinor=1\n\n[" +
                  SSePa_ParamBase::sGroupName(7, 1).toLatin1() +
                  "]\nm_bRayCastEnabled=true\nm_iPickMode=9\nm_fBrushSizeRel=7.5\nm_fOpacityRel=-1\n"
                  "m_fEdgeDetectRel=nan\nm_fSoftnessRel=0.25\nm_fToleranceRel=inf\n\n[" +
                  SSePa_ParamBase::sGroupName(11, 0).toLatin1() + "]\nm_iPickMode=-4\n");
    }
    QSettings settings(path, QSettings::IniFormat);
    // The default pick mode is already 1, the same as the bounded result of -4. Starting from 2
    // proves that the file's value was read and bounded.
    m_pControls->Record(44)->m_Values.m_iPickMode = 2;
    testing::internal::CaptureStdout();
    m_pControls->tLoad(&settings, SSePa_DataVersion{2, 1});
    testing::internal::GetCapturedStdout();
    const CSePa_PaintParam* standard = m_pControls->Record(1);
    EXPECT_TRUE(standard->m_Values.m_bRayCastEnabled);
    EXPECT_EQ(standard->m_Values.m_iPickMode, 3);
    EXPECT_FLOAT_EQ(standard->m_Values.m_fBrushSizeRel, 1.0f);
    EXPECT_FLOAT_EQ(standard->m_Values.m_fOpacityRel, 0.0f);
    EXPECT_FLOAT_EQ(standard->m_Values.m_fEdgeDetectRel, standard->m_Defaults.m_fEdgeDetectRel);
    EXPECT_FLOAT_EQ(standard->m_Values.m_fSoftnessRel, 0.25f);
    EXPECT_FLOAT_EQ(standard->m_Values.m_fToleranceRel, 1.0f);
    EXPECT_EQ(m_pControls->Record(44)->m_Values.m_iPickMode, 1);
}

// Saving still succeeds with no mask selected, but no brush group is written, so the spare
// record's values never reach the file.
TEST_F(SePaPaintControlsFiles, WithoutAValidMaskABrushFileHoldsOnlyItsVersion)
{
    m_Masks.SelectMask(TDesc());
    const QString path = Path(QStringLiteral("empty.spb"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_pControls->SaveBrushFile(path));
    testing::internal::GetCapturedStdout();
    const QSettings file(path, QSettings::IniFormat);
    // QSettings lists keys of the [General] section without a group prefix, so the two bare names
    // mean that there is no other section with keys.
    EXPECT_EQ(file.allKeys(), QStringList({QStringLiteral("VersionMajor"), QStringLiteral("VersionMinor")}));
    EXPECT_EQ(file.value(QStringLiteral("VersionMajor")).toInt(), 2);
    EXPECT_EQ(file.value(QStringLiteral("VersionMinor")).toInt(), 1);
}

TEST_F(SePaPaintControls, ShortcutsOfTheGroupReachTheButtonsAndSliders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SelectivePainter]\npaintModeAdd=A\npaintModeFill=F\nbrushModeRaycast=R\n"
               "brushSizePlusA=Qt::Key_Plus\nbrushSizeMinusA=Qt::Key_Minus\nbrushOpacityPlus=O\n"
               "[Other]\npaintModeSmooth=S\n");
    // Closed before the manager is created, so that buffered text is on disk when the file is
    // read.
    file.close();
    CShortcutManager manager(path);
    // a null manager does nothing
    m_Owner.SetupShortcuts(nullptr);
    // The single shortcut present before any setup is the stop shortcut.
    EXPECT_EQ(m_pControls->findChildren<QShortcut*>().size(), 1);
    m_Owner.SetupShortcuts(&manager);
    EXPECT_EQ(manager.GetGroup(), QStringLiteral("SelectivePainter"));
    // Collected after the setup; fire() searches this list, so shortcuts created later would not
    // be found.
    const QList<QShortcut*> shortcuts = m_pControls->findChildren<QShortcut*>();
    // Escape and the six bound actions; "S" belongs to another group
    ASSERT_EQ(shortcuts.size(), 7);
    // Finds the shortcut by its key and emits its signal, which tests the connection without
    // needing window focus.
    auto fire = [&](const QKeySequence& key) {
        for (QShortcut* s : shortcuts)
            if (s->key() == key)
                emit s->activated();
    };
    testing::internal::CaptureStdout();
    fire(QKeySequence(QStringLiteral("A")));
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_ADD);
    fire(QKeySequence(QStringLiteral("F")));
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_FILL);
    fire(QKeySequence(QStringLiteral("R")));
    // Record 3 belongs to the mask selected by the fixture, so the shortcut writes to the same
    // record as a click on the button.
    EXPECT_TRUE(m_pControls->Record(3)->m_Values.m_bRayCastEnabled);
    m_pControls->SizeSlider()->SetValue(500, true);
    // The size shortcuts use the slider's plain step of 5: 500 goes up to 505, then twice down to
    // 495.
    fire(QKeySequence(Qt::Key_Plus));
    EXPECT_EQ(m_pControls->SizeSlider()->GetValue(), 505);
    fire(QKeySequence(Qt::Key_Minus));
    fire(QKeySequence(Qt::Key_Minus));
    EXPECT_EQ(m_pControls->SizeSlider()->GetValue(), 495);
    m_pControls->OpacitySlider()->SetValue(50, true);
    fire(QKeySequence(QStringLiteral("O")));
    testing::internal::GetCapturedStdout();
    // Only the direction is checked, so the opacity step may change without breaking this test.
    EXPECT_GT(m_pControls->OpacitySlider()->GetValue(), 50);
}

} // namespace
