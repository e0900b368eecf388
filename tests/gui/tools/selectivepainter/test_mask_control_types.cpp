// The mask control column's types and sub-types on an offscreen owner with
// real containers: offered types and the open mask, the sub-type context
// menu (order, rename, activation), the enabling of the mask tools by the
// selected mask's state, the operation slots' undo points and signals, and
// the stored "SubTypes" lists, hostile and from earlier versions.

#include "gui/tools/selectivepainter/sepa_mask_controls.h"

#include "engine/runtime/mp_init.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_checkbox.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDataStream>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cctype>
#include <memory>

namespace {

using TTypesDesc = CSePa_MaskDescription;

// Fixture that joins one mask column to a painter and a mask container of 4 x 3 pixels, built anew
// for each test. Tests drive the column through its slots and buttons, then read the result from
// the container's records or from signal spies.
class SePaMaskTypes : public ::testing::Test
{
protected:
    // Runs once, before the first fixture object exists, since the fixture's members already
    // include the owner widget.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 2, 800, 600); }

    void SetUp() override
    {
        // Painter and container are handed to the owner before the column is built on it, so the
        // column can reach both from its constructor on.
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetMaskContainer(&m_Masks);
        // googletest allows one stdout capture at a time, so this one has to end before the test
        // body, where many tests start their own.
        testing::internal::CaptureStdout();
        m_pControls = std::make_unique<CSePa_MaskControls>(&m_Owner);
        m_Masks.tCreateMasks(QSize(4, 3));
        m_Masks.Prepare();
        testing::internal::GetCapturedStdout();
        // This connection makes the container's selected mask follow the column. Without it Open()
        // would choose an entry in the list while copy, undo and tool enabling still worked on
        // another selection.
        QObject::connect(m_pControls.get(), &CSePa_MaskControls::SigSelected, &m_Masks, &CSePa_MaskContainer::OnSelectMask);
    }

    // Opens the column on a type as a showing does, the open mask selected.
    void Open(int type, int id)
    {
        // The open mask has to be set before the type is selected, because that is when its entry
        // is looked up. It is emptied again afterwards so that later selections in the test do not
        // return to it.
        m_pControls->m_OpenMask = TTypesDesc(TTypesDesc::EType(type), id);
        m_pControls->OnTypeSelected(type, true);
        m_pControls->m_OpenMask = TTypesDesc();
        m_pControls->Update(16);
    }

    SSePa_MaskBufferParam* Record(int type, int id)
    {
        // The pointer leads into the container's own record. Writing through it sends no signal,
        // so a test that checks widgets afterwards has to call Update() first.
        return m_Masks.GetMask(TTypesDesc(TTypesDesc::EType(type), id)).GetParam();
    }

    // The selector's entries as ids, in order.
    QList<int> ListedIds(int type) const
    {
        QList<int> ids;
        // An entry's data is the sub-type's index, which stays with it when the list is reordered,
        // and not the mask id. For composite masks index 4 becomes id 104; for standard masks
        // index 13 becomes id 13.
        for (int i = 0; i < m_pControls->SubTypeSelector()->count(); ++i)
            ids << TTypesDesc::sSubTypeAt(type, m_pControls->SubTypeSelector()->itemData(i).toInt());
        return ids;
    }

    // Members are destroyed in reverse order, so the column goes first, while the owner, painter
    // and container it was built on still exist. Keep the column last.
    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
    CSePa_MaskContainer m_Masks;
    std::unique_ptr<CSePa_MaskControls> m_pControls;
};

// Texts of a menu's visible actions and their enabled states by id.
struct SMaskTypesMenuState
{
    // Action ids in menu order, so a comparison checks the arrangement as well as the selection.
    QList<int> visible;
    QMap<int, bool> enabled;
};

SMaskTypesMenuState MaskTypesMenuState(QMenu* menu)
{
    SMaskTypesMenuState state;
    // An action without data reads as id 0. A visible separator would therefore show up as an
    // extra 0 in the list and fail the exact comparisons below.
    for (QAction* action : menu->actions()) {
        if (action->isVisible())
            state.visible << action->data().toInt();
        // Hidden actions are recorded here too, so a state found in this map does not mean that
        // the action can be seen.
        state.enabled[action->data().toInt()] = action->isEnabled();
    }
    return state;
}

// Swallows the diagnostic output of a block; an assertion may leave it early.
struct SMaskTypesQuiet
{
    // Captures cannot be nested: a block holding this object must not call CaptureStdout() itself,
    // nor create a second one.
    SMaskTypesQuiet() { testing::internal::CaptureStdout(); }
    ~SMaskTypesQuiet() { testing::internal::GetCapturedStdout(); }
};

} // namespace

TEST_F(SePaMaskTypes, OpenMaskChoosesTypeAndEntryAndModesOfferTheirTypes)
{
    // The count and the first offered type go back to 0 and -1 before InitTypeButtons() runs, here
    // and again for the second mode, so the results come from that call alone.
    m_pControls->m_iOfferedTypes = 0;
    m_pControls->m_iFirstOfferedType = -1;
    // 63 has bits 0 to 5 set, one for each of six types, yet five are counted: the texture type
    // stays hidden although its bit is set.
    m_pControls->InitTypeButtons(63);
    EXPECT_EQ(m_pControls->m_iOfferedTypes, 5);
    EXPECT_EQ(m_pControls->m_iAvailableTypes, 5);
    EXPECT_EQ(m_pControls->m_iFirstAvailableType, int(TTypesDesc::eSTANDARD));
    EXPECT_TRUE(m_pControls->TypeButton(TTypesDesc::eTEXTURE)->isHidden());
    for (int type : {0, 1, 3, 4, 5})
        EXPECT_FALSE(m_pControls->TypeButton(type)->isHidden()) << type;

    // The spy starts after the buttons are set up, so it counts just what InitTypeSelector()
    // sends.
    QSignalSpy selected(m_pControls.get(), &CSePa_MaskControls::SigSelected);
    m_pControls->m_OpenMask = TTypesDesc(TTypesDesc::eSTANDARD, 1);
    m_pControls->InitTypeSelector();
    // The display order differs from the numeric one: 12 and 13 come right after 0. Id 1 therefore
    // stands at position 3, which is the current index expected next.
    EXPECT_EQ(ListedIds(TTypesDesc::eSTANDARD), (QList<int>{0, 12, 13, 1, 2, 3, 4, 8, 9, 10, 11}));
    EXPECT_EQ(m_pControls->SubTypeSelector()->currentIndex(), 3);
    // Filling the list must not signal for entries that become current on the way; one signal for
    // the final choice is allowed.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<TTypesDesc>(), TTypesDesc(TTypesDesc::eSTANDARD, 1));

    // One offered type: no button, that type still selected on its first entry.
    m_pControls->m_iOfferedTypes = 0;
    m_pControls->m_iFirstOfferedType = -1;
    m_pControls->m_OpenMask = TTypesDesc();
    m_pControls->InitTypeButtons(1);
    for (int type = 0; type < CSePa_MaskControls::kTypeCount; ++type)
        EXPECT_TRUE(m_pControls->TypeButton(type)->isHidden()) << type;
    // Another type is selected first, so that the standard type expected below is the work of
    // InitTypeSelector() and not left over from the first half.
    m_pControls->OnTypeSelected(TTypesDesc::eCOLORIZE, true);
    m_pControls->InitTypeSelector();
    EXPECT_EQ(m_pControls->CurrentType(), int(TTypesDesc::eSTANDARD));
    EXPECT_EQ(m_pControls->SubTypeSelector()->currentIndex(), 0);
    // Just the last signal is compared, because the type selection above may have sent one of its
    // own.
    EXPECT_EQ(selected.last().at(0).value<TTypesDesc>(), TTypesDesc(TTypesDesc::eSTANDARD, 0));
}

TEST_F(SePaMaskTypes, ContextMenuMovesOnlyWhereThePositionAllows)
{
    // Composite ids run from 100 to 111, so in the default order position and index are both the
    // id minus 100.
    Open(TTypesDesc::eCOMPOSITE, 100);
    const struct
    {
        int entry;
        // The first entry cannot move up and the last, 11 of 12, cannot move down; an entry
        // between them has all four moves.
        bool first, up, down, last;
    } cases[] = {{0, false, false, true, true}, {5, true, true, true, true}, {11, true, true, false, false}};
    for (const auto& c : cases) {
        // The caller owns the returned menu. It can be null, hence the check before it is read.
        std::unique_ptr<QMenu> menu(m_pControls->CreateSubTypeMenu(c.entry));
        ASSERT_NE(menu, nullptr);
        const SMaskTypesMenuState state = MaskTypesMenuState(menu.get());
        // The two activation actions, ids 5 and 6, stand above the others. Moves that are not
        // possible stay visible and are merely disabled.
        EXPECT_EQ(state.visible, (QList<int>{5, 6, 0, 1, 2, 3, 4})) << c.entry;
        EXPECT_EQ(state.enabled.value(CSePa_MaskControls::eMENU_FIRST), c.first) << c.entry;
        EXPECT_EQ(state.enabled.value(CSePa_MaskControls::eMENU_UP), c.up) << c.entry;
        EXPECT_EQ(state.enabled.value(CSePa_MaskControls::eMENU_DOWN), c.down) << c.entry;
        EXPECT_EQ(state.enabled.value(CSePa_MaskControls::eMENU_LAST), c.last) << c.entry;
        EXPECT_TRUE(state.enabled.value(CSePa_MaskControls::eMENU_RENAME)) << c.entry;
    }

    // "Position Ende" moves the entry to the end; every action selects the
    // first entry of the rebuilt list.
    QSignalSpy selected(m_pControls.get(), &CSePa_MaskControls::SigSelected);
    // Entry 2 is id 102. It goes behind 111 and the entries after it close up by one, so 103 now
    // stands at position 2.
    m_pControls->RunSubTypeMenuAction(CSePa_MaskControls::eMENU_LAST, 2);
    EXPECT_EQ(ListedIds(TTypesDesc::eCOMPOSITE), (QList<int>{100, 101, 103, 104, 105, 106, 107, 108, 109, 110, 111, 102}));
    EXPECT_EQ(m_pControls->SubTypeSelector()->currentIndex(), 0);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<TTypesDesc>(), TTypesDesc(TTypesDesc::eCOMPOSITE, 100));
    // Three moves that leave the range: the last entry down, the first entry up, and a target of
    // 12 where 11 is the highest position. The order has to come out unchanged.
    const QList<unsigned int> before = m_pControls->SubTypeOrder(TTypesDesc::eCOMPOSITE);
    m_pControls->ShiftSubTypeItem(TTypesDesc::eCOMPOSITE, 11, +1);
    m_pControls->ShiftSubTypeItem(TTypesDesc::eCOMPOSITE, 0, -1);
    m_pControls->SetSubTypeItemPos(TTypesDesc::eCOMPOSITE, 3, 12);
    EXPECT_EQ(m_pControls->SubTypeOrder(TTypesDesc::eCOMPOSITE), before);

    // Rename, then move: the name stays with its mask.
    m_pControls->m_fnAskName = [](const QString& current) {
        EXPECT_EQ(current, QStringLiteral("mask_composite_5"));
        return QStringLiteral("Himmel");
    };
    m_pControls->RunSubTypeMenuAction(CSePa_MaskControls::eMENU_RENAME, 3);
    // An empty answer counts as no renaming: the name given one step earlier has to survive, as
    // the text check below shows.
    m_pControls->m_fnAskName = [](const QString&) { return QString(); };
    m_pControls->RunSubTypeMenuAction(CSePa_MaskControls::eMENU_RENAME, 3);
    // Index 4 goes from position 3 to the front, giving 4, 0, 1, 3, and then one down, giving 0,
    // 4, 1, 3. So position 1 must show the new name with data 4, and id 100 is first again.
    m_pControls->RunSubTypeMenuAction(CSePa_MaskControls::eMENU_FIRST, 3);
    m_pControls->RunSubTypeMenuAction(CSePa_MaskControls::eMENU_DOWN, 0);
    EXPECT_EQ(m_pControls->SubTypeSelector()->itemText(1), QStringLiteral("Himmel"));
    EXPECT_EQ(m_pControls->SubTypeSelector()->itemData(1).toUInt(), 4u);
    EXPECT_EQ(selected.last().at(0).value<TTypesDesc>(), TTypesDesc(TTypesDesc::eCOMPOSITE, 100));

    // The window's Clear brings the order and the names back.
    m_pControls->ResetTypes();
    // Order and names are both checked for all twelve, as the steps above changed both.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m_pControls->SubTypeAt(TTypesDesc::eCOMPOSITE, i), unsigned(i));
        EXPECT_EQ(m_pControls->SubTypeName(TTypesDesc::eCOMPOSITE, unsigned(i)), QStringLiteral("mask_composite_%1").arg(i + 1));
    }
}

TEST_F(SePaMaskTypes, ContextMenuOffersOnlyActivationOnFixedTypesAndNothingOn3D)
{
    for (int type : {int(TTypesDesc::eSTANDARD), int(TTypesDesc::eCOLORFILTER)}) {
        // The id of the first index is looked up, so the loop does not depend on where a type's
        // ids begin.
        Open(type, TTypesDesc::sSubTypeAt(type, 0));
        std::unique_ptr<QMenu> menu(m_pControls->CreateSubTypeMenu(1));
        ASSERT_NE(menu, nullptr) << type;
        EXPECT_EQ(MaskTypesMenuState(menu.get()).visible, (QList<int>{5, 6})) << type;
        // The entry count is one past the last position; it and -1 must both give no menu instead
        // of reading beyond the list.
        EXPECT_EQ(m_pControls->CreateSubTypeMenu(m_pControls->SubTypeSelector()->count()), nullptr) << type;
        EXPECT_EQ(m_pControls->CreateSubTypeMenu(-1), nullptr) << type;
    }
    Open(TTypesDesc::e3D, 300);
    EXPECT_EQ(m_pControls->CreateSubTypeMenu(0), nullptr);
    // With no menu to show, the handler has to return after logging its call. Opening a popup here
    // would wait for a user.
    testing::internal::CaptureStdout();
    m_pControls->OnSubTypeContextMenu(0, QPoint(100, 100));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("OnSubTypeContextMenu() -> iCBIdx: 0"), std::string::npos);
    EXPECT_EQ(log.find("TypeIdx"), std::string::npos);
}

TEST_F(SePaMaskTypes, ActivationActionsChangeOnlyWhatWouldChange)
{
    Open(TTypesDesc::eSTANDARD, 0);
    const int std = TTypesDesc::eSTANDARD;
    // The activation methods take a list position, not an id. Mask 13 stands at position 2, which
    // keeps the two from being confused unnoticed.
    const int position13 = 2;   // default order 0, 12, 13, ...
    ASSERT_EQ(m_pControls->SubTypeAt(std, position13), 13u);
    // In a fresh container no mask is painted, so neither action would have anything to activate.
    EXPECT_FALSE(m_pControls->CanActivateThisOnly(std, position13));   // not occupied
    EXPECT_FALSE(m_pControls->CanActivateAll(std, position13));

    // Masks 13, 1 and 4 are painted, and 4 is switched off. Mask 8 below is the reverse, on but
    // empty, so both flags are told apart.
    for (int id : {13, 1, 4}) {
        Record(std, id)->bOccupied = true;
        Record(std, id)->bActive = id != 4;
    }
    Record(std, 8)->bActive = true;   // active but empty
    // Allowed because mask 1 is active besides 13. Activating all is allowed as well, since the
    // painted mask 4 is off.
    EXPECT_TRUE(m_pControls->CanActivateThisOnly(std, position13));
    EXPECT_TRUE(m_pControls->CanActivateAll(std, position13));
    m_pControls->ActivateThisOnly(std, position13);
    // Every index is walked, not just the painted masks, so that the empty mask 8 is seen to go
    // off too. A negative id stands for no mask and is skipped.
    for (int index = 0; index < TTypesDesc::sSubTypeCount(std); ++index) {
        const int id = TTypesDesc::sSubTypeAt(std, index);
        if (id >= 0)
            EXPECT_EQ(Record(std, id)->bActive, id == 13) << id;
    }
    EXPECT_FALSE(m_pControls->CanActivateThisOnly(std, position13));   // already the only one

    EXPECT_TRUE(m_pControls->CanActivateAll(std, position13));
    // The position names the type's first mask, which is empty, and this does not matter: painted
    // masks go on and empty ones stay off. So 13, 1 and 4 end up active and 8 does not.
    m_pControls->ActivateAll(std, 0);
    for (int id : {13, 1, 4})
        EXPECT_TRUE(Record(std, id)->bActive) << id;
    EXPECT_FALSE(Record(std, 8)->bActive);
    // Active now equals painted for these masks, so running the action again would change nothing
    // and it is refused.
    EXPECT_FALSE(m_pControls->CanActivateAll(std, position13));
    EXPECT_TRUE(m_pControls->CanActivateThisOnly(std, position13));   // others are active

    // Through the menu: the entries' icons follow and the first entry is chosen.
    QSignalSpy selected(m_pControls.get(), &CSePa_MaskControls::SigSelected);
    // The action works on the entry it was opened on, mask 13, but the selection afterwards goes
    // to the first entry, mask 0.
    m_pControls->RunSubTypeMenuAction(CSePa_MaskControls::eMENU_ACTIVATE_THIS, position13);
    EXPECT_FALSE(Record(std, 1)->bActive);
    EXPECT_EQ(selected.last().at(0).value<TTypesDesc>(), TTypesDesc(TTypesDesc::eSTANDARD, 0));
}

TEST_F(SePaMaskTypes, ToolEnablingFollowsTheSelectedMasksState)
{
    const struct
    {
        const char* what;
        // The inputs: the two flags of the selected mask, whether a copy exists, and whether that
        // copy came from the selected mask itself.
        bool active, occupied, copy, copyOfSelected;
        // The rules behind the rows: the tools need a mask that is active and painted, inversion
        // needs it active, and plain paste needs just a copy, even onto a mask that is off. The
        // special modes need an active, painted mask and a copy of a different one.
        bool tools, invert, paste, special;   // tools: operations, smoothing, clear, copy, save
    } cases[] = {
        {"unused, no copy", false, false, false, false, false, false, false, false},
        {"painted but off, copy", false, true, true, false, false, false, true, false},
        {"active empty", true, false, false, false, false, true, false, false},
        {"painted, copy of another", true, true, true, false, true, true, true, true},
        {"painted, copy of itself", true, true, true, true, true, true, true, false},
    };
    for (const auto& c : cases) {
        // The container is rebuilt for each row, or a copy would carry over: the third row expects
        // no paste although the second has just made one.
        m_Masks.Clear();
        m_Masks.tCreateMasks(QSize(4, 3));
        m_Masks.Prepare();
        const TTypesDesc other(TTypesDesc::eSTANDARD, 2), mine(TTypesDesc::eSTANDARD, 1);
        if (c.copy) {
            // The copy is taken before Open(), because it comes from whatever mask is selected and
            // Open() changes that to mask 1.
            m_Masks.SelectMask(c.copyOfSelected ? mine : other);
            ASSERT_TRUE(m_Masks.CopySelectedMask()) << c.what;
        }
        Open(TTypesDesc::eSTANDARD, 1);
        ASSERT_EQ(m_Masks.GetSelectedMask(), mine);
        Record(0, 1)->bActive = c.active;
        Record(0, 1)->bOccupied = c.occupied;
        // The flags were written directly into the record, so the widgets have to be brought up to
        // date by hand.
        m_pControls->Update(0);
        // These four stay enabled in every row, including the unused mask.
        for (GUI::CPushButton* always : {m_pControls->DepthmapButton(), m_pControls->AddGradientButton(),
                                          m_pControls->LoadButton(), m_pControls->ActivateButton()})
            EXPECT_TRUE(always->isEnabled()) << c.what;
        for (int i = 0; i < CSePa_MaskControls::kOperationButtons; ++i)
            EXPECT_EQ(m_pControls->OperationButton(i)->isEnabled(), c.tools) << c.what << " " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_pControls->SmoothButton(i)->isEnabled(), c.tools) << c.what;
        EXPECT_EQ(m_pControls->ClearButton()->isEnabled(), c.tools) << c.what;
        EXPECT_EQ(m_pControls->CopyButton()->isEnabled(), c.tools) << c.what;
        EXPECT_EQ(m_pControls->SaveButton()->isEnabled(), c.tools) << c.what;
        EXPECT_EQ(m_pControls->InvertButton()->isEnabled(), c.invert) << c.what;
        EXPECT_EQ(m_pControls->RemoveButton()->isEnabled(), c.active) << c.what;
        EXPECT_EQ(m_pControls->IntensitySlider()->IsEnabled(), c.active) << c.what;
        EXPECT_EQ(m_pControls->LayerFXSelector()->isEnabled(), c.active) << c.what;
        EXPECT_EQ(m_pControls->PasteButton(0)->isEnabled(), c.paste) << c.what;
        // Modes 1 to 3 combine the copy with what is there. In the last row the mask would be
        // combined with itself, so they are off while plain paste stays on.
        for (int mode = 1; mode <= 3; ++mode)
            EXPECT_EQ(m_pControls->PasteButton(mode)->isEnabled(), c.special) << c.what << " " << mode;
        // None of the rows stores an undo point, so there is nothing to take back.
        EXPECT_EQ(m_pControls->UndoButton()->isEnabled(), false) << c.what;
        EXPECT_EQ(m_pControls->ActivateButton()->isChecked(), c.active) << c.what;
    }
}

TEST_F(SePaMaskTypes, OperationSlotsStoreUndoAndSignalByTheirRules)
{
    Open(TTypesDesc::eSTANDARD, 1);
    Record(0, 1)->bActive = true;
    QSignalSpy updates(m_pControls.get(), &CSePa_MaskControls::SigUpdate);
    SMaskTypesQuiet quiet;
    // Valid operations are numbered from 0. A number outside the range has to be dropped before
    // the undo point is stored, so neither a signal nor a list entry may appear.
    m_pControls->OnOperation(6);
    m_pControls->OnOperation(-1);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(m_Masks.UndoList().isEmpty());

    // An unknown paste mode still leaves its undo point, then only repaints.
    m_pControls->OnPaste(4);
    ASSERT_EQ(updates.count(), 1);
    // The signal's argument tells what the receiver has to do: 0 asks for a repaint, 1 for a new
    // calculation. Taking the entry out leaves the spy empty for the next count.
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 0u);
    EXPECT_EQ(m_Masks.UndoList().size(), 1);
    EXPECT_EQ(m_Painter.CalcCount(), 0);

    // An operation on an empty mask does nothing visible but leaves its
    // undo point; one on a painted mask recalculates.
    unsigned short* pixels = m_Masks.GetMask(TTypesDesc(TTypesDesc::eSTANDARD, 1)).HandleClearPolicy();
    for (int i = 0; i < 12; ++i)
        pixels[i] = static_cast<unsigned short>(i == 5 ? 65535 : 0);
    // The pixels were written past the controls, so the painted flag has to be set by hand for the
    // operation to find a painted mask.
    Record(0, 1)->bOccupied = true;
    m_pControls->OnOperation(2);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 1u);
    // The neighbour was 0 and has to be raised. It is read through the old pointer, so the
    // operation must write its result into the same buffer.
    EXPECT_GT(pixels[4], 0);

    // Two edits of A, an undo, then an edit of B: the redo list is gone.
    m_pControls->OnInvert();
    m_pControls->OnUndo();
    EXPECT_FALSE(m_Masks.RedoList().isEmpty());
    Open(TTypesDesc::eSTANDARD, 2);
    Record(0, 2)->bActive = true;
    m_pControls->OnInvert();
    EXPECT_TRUE(m_Masks.RedoList().isEmpty());
    EXPECT_FALSE(m_Masks.CanUndoRedo(1));
    // Paste, operation and inversion had stored several points for mask 1. After the edit of mask
    // 2 one is left, so the earlier points are gone along with the redo list.
    EXPECT_EQ(m_Masks.UndoList().size(), 1);
}

TEST_F(SePaMaskTypes, IntensitySmartModeCopyAndSave)
{
    Open(TTypesDesc::eSTANDARD, 3);
    Record(0, 3)->bActive = true;
    Record(0, 3)->fIntensityRel = 0.2f;
    m_pControls->Update(0);
    QSignalSpy updates(m_pControls.get(), &CSePa_MaskControls::SigUpdate);
    GUI::CSlider* slider = m_pControls->IntensitySlider();
    // The slider's own maximum is used, so the test does not depend on its scale; that end has to
    // mean an intensity of 1.0.
    slider->SetValue(slider->GetMaximum(), false);
    EXPECT_FLOAT_EQ(Record(0, 3)->fIntensityRel, 1.0f);
    // How many signals one movement sends is left open, but each of them has to ask for a new
    // calculation.
    ASSERT_GE(updates.count(), 1);
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(update.at(0).toUInt(), 1u);
    updates.clear();

    // Defaults switch smart mode on; the box switches it off and keeps the rest.
    SSePa_MaskEffectParam& effect = m_Masks.GetEffectParam(TTypesDesc(TTypesDesc::eSTANDARD, 3));
    // Smart mode is switched off first, so that finding it on can come from SetDefaults() alone.
    effect.bSTD_SmartMode = false;
    effect.SetDefaults();
    EXPECT_TRUE(effect.bSTD_SmartMode);
    // A value unlike the default is planted here: if the box reset the whole parameter set instead
    // of one flag, the comparison with the expected copy would show it.
    effect.fCOLORIZE_Brightness = 0.25f;
    SSePa_MaskEffectParam expected = effect;
    expected.bSTD_SmartMode = false;
    // Clicking toggles the box, so it has to show the stored state first. Starting unchecked, it
    // would turn smart mode on.
    m_pControls->Update(0);
    {
        SMaskTypesQuiet quiet;
        m_pControls->SmartModeBox()->click();
    }
    EXPECT_FALSE(effect.bSTD_SmartMode);
    EXPECT_TRUE(effect == expected);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 1u);

    // Nothing selected: copy and save change nothing and only ask for a repaint.
    m_Masks.SelectMask(TTypesDesc());
    // The count is compared with its value from here, since the earlier steps of the test may
    // already have calculated.
    const int calcs = m_Painter.CalcCount();
    testing::internal::CaptureStdout();
    m_pControls->OnCopy();
    m_pControls->OnSave();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(updates.count(), 2);
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(update.at(0).toUInt(), 0u);
    EXPECT_FALSE(m_Masks.HasCopiedMask());
    EXPECT_EQ(m_Painter.CalcCount(), calcs);
}

TEST_F(SePaMaskTypes, RemoveAsksAndThenResetsTheMask)
{
    Open(TTypesDesc::eSTANDARD, 4);
    // Record and effect are kept by pointer and reference across the removal, so removing has to
    // reset them in place and not replace them.
    SSePa_MaskBufferParam* record = Record(0, 4);
    record->bActive = true;
    record->bOccupied = true;
    record->fIntensityRel = 0.3f;
    SSePa_MaskEffectParam& effect = m_Masks.GetEffectParam(TTypesDesc(TTypesDesc::eSTANDARD, 4));
    effect.bSTD_SmartMode = false;
    m_Masks.GetMask(TTypesDesc(TTypesDesc::eSTANDARD, 4)).HandleClearPolicy()[0] = 900;
    // The remove button is enabled by the active flag, and Qt ignores click() on a disabled
    // button. Without this update the question might not be asked at all.
    m_pControls->Update(0);
    testing::internal::CaptureStdout();
    // An undo point is stored beforehand, so that the empty list checked at the end shows that
    // removal drops the history.
    m_Masks.StoreUndo(true);
    QSignalSpy updates(m_pControls.get(), &CSePa_MaskControls::SigUpdate);
    int asked = 0;
    // The first answer is no: the question comes once, and the mask stays as it was without a
    // signal.
    m_pControls->m_fnAskRemove = [&asked] { ++asked; return false; };
    m_pControls->RemoveButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(record->bOccupied);
    EXPECT_EQ(updates.count(), 0);

    m_pControls->m_fnAskRemove = [&asked] { ++asked; return true; };
    m_pControls->RemoveButton()->click();
    // The capture spans both clicks, so the checks in between must not be ASSERTs: leaving early
    // would keep it open and stop the next test's capture.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(record->bOccupied);
    EXPECT_FALSE(record->bActive);
    // Removal also brings back the defaults, full intensity and smart mode, besides clearing flags
    // and pixels.
    EXPECT_FLOAT_EQ(record->fIntensityRel, 1.0f);
    EXPECT_TRUE(effect.bSTD_SmartMode);
    EXPECT_EQ(m_Masks.GetMask(TTypesDesc(TTypesDesc::eSTANDARD, 4)).HandleClearPolicy()[0], 0);
    EXPECT_TRUE(m_Masks.UndoList().isEmpty());
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 1u);
}

TEST_F(SePaMaskTypes, MaskColourAlreadyInUseSignalsNothing)
{
    CSePa_MaskDisplayControls display(&m_Owner);
    QSignalSpy updates(&display, &CSePa_MaskDisplayControls::SigUpdate);
    const int current = display.m_iMaskColor;
    // The slot is called by name, and a name that does not match runs nothing. No signal is
    // expected here, so that would go unnoticed; the second call, which has to signal, rules it
    // out.
    QMetaObject::invokeMethod(&display, "OnMaskColorChanged", Q_ARG(int, current));
    EXPECT_EQ(updates.count(), 0);
    // Gives a different colour within 0 to 7 whatever the current one is; 7 becomes 0.
    QMetaObject::invokeMethod(&display, "OnMaskColorChanged", Q_ARG(int, (current + 1) % 8));
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0u);
    EXPECT_EQ(display.m_iMaskColor, (current + 1) % 8);
}

TEST_F(SePaMaskTypes, SubTypesGroupWritesExactlyItsKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SelectivePainter.ini"));
    {
        // The settings object writes its file at the latest when it is destroyed, so the block
        // ends before the file is opened for reading.
        QSettings settings(path, QSettings::IniFormat);
        testing::internal::CaptureStdout();
        m_pControls->tSave(&settings);
        testing::internal::GetCapturedStdout();
    }
    QSettings settings(path, QSettings::IniFormat);
    // The column shares the file with other parts of the window, so it may write to its own group
    // alone.
    EXPECT_EQ(settings.childGroups(), QStringList{QStringLiteral("SubTypes")});
    settings.beginGroup(QStringLiteral("SubTypes"));
    QStringList keys = settings.childKeys();
    // The order in which keys are returned is not relied on.
    keys.sort();
    // The fixed types, Standard and Colorfilter, store an order but no names, as they cannot be
    // renamed. The 3D type stores nothing.
    EXPECT_EQ(keys, (QStringList{"Name_Colorize", "Name_Composite", "Name_Texture", "Order_Colorfilter", "Order_Colorize",
                                 "Order_Composite", "Order_Standard", "Order_Texture"}));
    EXPECT_EQ(settings.value(QStringLiteral("Order_Standard")).value<QList<unsigned int>>(),
              (QList<unsigned int>{0, 12, 13, 1, 2, 3, 4, 8, 9, 10, 11}));
}

namespace {

// The INI text of a variant blob as a Qt 5 program wrote it: type 127 (a
// user type), its name, then the list's count and entries.
QByteArray MaskTypesOldOrderBlob(const QList<unsigned int>& order)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // QSettings reads its @Variant text with this stream version, so the bytes have to be written
    // with it too.
    stream.setVersion(QDataStream::Qt_4_0);
    // Writing a C string puts its length, terminator included, in front of the characters, which
    // is how the type name is expected.
    stream << quint32(127) << "QVector<unsigned int>" << quint32(order.size());
    for (unsigned int value : order)
        stream << quint32(value);
    QByteArray text = "@Variant(";
    for (char c : bytes) {
        // The conversion matters where char is signed: a byte from 0x80 up would be negative,
        // which isxdigit() does not accept. As an example, the entry 11 is the bytes 0, 0, 0, 11
        // and becomes \x0\x0\x0\xb.
        const unsigned char u = static_cast<unsigned char>(c);
        // Hex digits are escaped too: one after an escape would extend it.
        if (u >= 0x20 && u < 0x7f && !std::isxdigit(u) && c != '\\' && c != '"' && c != ',' && c != ';' && c != '=')
            text += c;
        else
            text += "\\x" + QByteArray::number(u, 16);
    }
    return text + ")";
}

} // namespace

TEST_F(SePaMaskTypes, HostileSubTypesGroupsLoadSafely)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SelectivePainter.ini"));
    QList<unsigned int> reversed;
    for (int i = 11; i >= 0; --i)
        reversed << unsigned(i);
    // Both variants keep the right length. The first has 12 where 11 is the highest index; the
    // second has 0 twice and lacks 11, which a check of length and range alone would let through.
    QList<unsigned int> past = reversed, duplicate = reversed;
    past[0] = 12;
    duplicate[0] = 0;
    // The same order as plain text, 11, 10 and so on down to 0, which QSettings reads as a list of
    // strings. The negative case turns its one "11" into -1.
    QByteArray reversedText;
    for (unsigned int v : reversed)
        reversedText += (reversedText.isEmpty() ? "" : ", ") + QByteArray::number(v);
    const struct
    {
        const char* what;
        QByteArray orderLine;   // the INI value of Order_Composite
        bool loads;
    } cases[] = {
        {"old blob", MaskTypesOldOrderBlob(reversed), true},
        {"text list", reversedText, true},
        {"wrong length", MaskTypesOldOrderBlob(reversed.mid(1)), false},
        {"index past the count", MaskTypesOldOrderBlob(past), false},
        {"duplicate", MaskTypesOldOrderBlob(duplicate), false},
        {"negative", QByteArray(reversedText).replace("11", "-1"), false},
        {"a string", "abc", false},
    };
    for (const auto& c : cases) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A valid Colorize list follows the one under test, to show that a damaged list does
            // not stop the loading of the others.
            file.write("[SubTypes]\nOrder_Composite=" + c.orderLine + "\nOrder_Colorize=7, 6, 5, 4, 3, 2, 1, 0\n");
        }
        // Each case starts from the defaults and is then given a changed order and a name of its
        // own, so that loading, resetting and doing nothing lead to different results.
        m_pControls->ResetTypes();
        m_pControls->MoveSubType(TTypesDesc::eCOMPOSITE, 0, 4);
        m_pControls->RenameSubType(TTypesDesc::eCOMPOSITE, 1, QStringLiteral("mine"));
        testing::internal::CaptureStdout();
        {
            QSettings settings(path, QSettings::IniFormat);
            m_pControls->tLoad(&settings);
        }
        const std::string log = testing::internal::GetCapturedStdout();
        // The message has to appear exactly when the list is refused; a good list must load
        // without it.
        EXPECT_EQ(log.find("Damaged sub-type list of Composite") != std::string::npos, !c.loads) << c.what;
        const QList<unsigned int> expected = c.loads ? reversed : QList<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        EXPECT_EQ(m_pControls->SubTypeOrder(TTypesDesc::eCOMPOSITE), expected) << c.what;
        // A good order leaves the names alone, since the file has no name key, so "mine" stays. A
        // damaged order takes the whole type back to its defaults, names included.
        EXPECT_EQ(m_pControls->SubTypeName(TTypesDesc::eCOMPOSITE, 1u),
                  c.loads ? QStringLiteral("mine") : QStringLiteral("mask_composite_2"))
            << c.what;
        EXPECT_EQ(m_pControls->SubTypeAt(TTypesDesc::eCOLORIZE, 0), 7u) << c.what;

        // The list shows every entry once with its own name.
        Open(TTypesDesc::eCOMPOSITE, 100);
        EXPECT_EQ(m_pControls->SubTypeSelector()->count(), 12) << c.what;
    }
}

TEST_F(SePaMaskTypes, OldNameBlobsLoadAsStringLists)
{
    QStringList names;
    // Twelve names, one for each composite sub-type, numbered backwards so that a list loaded in
    // the wrong order would be noticed.
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("Bild %1").arg(12 - i);
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        stream << quint32(127) << "QVector<QString>" << quint32(names.size());
        // Strings are stored as a byte length and two bytes per character. The B of "Bild" is 0x00
        // 0x42 and, being a hex digit as well, becomes \x0\x42.
        for (const QString& name : names)
            stream << name;
    }
    QByteArray line = "@Variant(";
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Hex digits are escaped too: one after an escape would extend it.
        if (u >= 0x20 && u < 0x7f && !std::isxdigit(u) && c != '\\' && c != '"' && c != ',' && c != ';' && c != '=')
            line += c;
        else
            line += "\\x" + QByteArray::number(u, 16);
    }
    line += ")";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SelectivePainter.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SubTypes]\nName_Composite=" + line + "\n");
    }
    {
        // Declared before the settings, so the output stays captured until they are destroyed.
        SMaskTypesQuiet quiet;
        QSettings settings(path, QSettings::IniFormat);
        m_pControls->tLoad(&settings);
    }
    EXPECT_EQ(m_pControls->SubTypeNames(TTypesDesc::eCOMPOSITE), names);
}

TEST_F(SePaMaskTypes, LoadImageRefusesOtherTypesAndKeepsThePathWithoutADialog)
{
    SMaskTypesQuiet quiet;
    Open(TTypesDesc::eSTANDARD, 1);
    // A standard mask takes no image, so the call is refused.
    EXPECT_FALSE(m_pControls->LoadImage(QStringLiteral("/tmp"), false));
    Open(TTypesDesc::eCOMPOSITE, 103);
    SSePa_MaskEffectParam& effect = m_Masks.GetEffectParam(TTypesDesc(TTypesDesc::eCOMPOSITE, 103));
    // A path is set beforehand, because clearing it would otherwise look the same as leaving it
    // alone.
    effect.strCOM_ImagePath = QStringLiteral("/bilder/alt.tif");
    // No main window offers the file dialog here: nothing chosen, nothing changed.
    EXPECT_FALSE(m_pControls->LoadImage(QStringLiteral("/tmp"), false));
    EXPECT_EQ(effect.strCOM_ImagePath, QStringLiteral("/bilder/alt.tif"));
    // An unfinished choice must not mark the mask as painted either.
    EXPECT_FALSE(m_Masks.GetMask(TTypesDesc(TTypesDesc::eCOMPOSITE, 103)).GetParam()->bOccupied);
}
