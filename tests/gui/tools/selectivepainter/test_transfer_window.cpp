// The transfer window offscreen on a painter with 5 x 2 masks and pictures:
// opening after the painter, closing without a choice, the open-painter
// choice, the sections and buttons of mask and picture transfers, pastes
// into masks and composite pictures, and the refusals of unusable sources.

#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include "engine/runtime/mp_init.h"
#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace SelectivePainterTransfer;
using TTransferWinDesc = CSePa_MaskDescription;

// Drives the transfer window of a painter that holds only containers, and checks both what the
// window shows and what its pastes write. The fixture creates the mask and picture buffers, gives
// both containers to the painter by address and then fetches the window from it. Tests fill the
// window through Init, with 2 for a grey mask source and 1 for an RGB48 picture, then call its
// handlers directly or run it modally through RunTransfer. Pixels and flags are read back from the
// containers, not from the window. Whatever answers a modal window has to be armed before the call
// that opens it, since that call blocks.
class SePaTransferWindow : public ::testing::Test
{
protected:
    // Runs once before the first fixture object is constructed, so the user interface is
    // initialised before m_Owner, a widget held as a member, comes to life.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        testing::internal::CaptureStdout();
        // The buffers exist before the painter learns of the containers, and the window is fetched
        // last, when the painter already has both.
        m_Masks.tCreateMasks(m_Size);
        m_Images.tCreateImages(m_Size);
        m_Owner.SetMaskContainer(&m_Masks);
        m_Owner.SetImageContainer(&m_Images);
        m_pTransfer = m_Owner.GetTransfer();
        testing::internal::GetCapturedStdout();
        // grey source values, and the same as RGB48
        m_Grey = {9000, 100, 40000, 20000, 65535, 0, 1000, 50000, 30000, 12345};
        // Three equal samples per pixel turn the 10 grey values into 30; grey 9000 becomes 9000,
        // 9000, 9000.
        for (unsigned short g : m_Grey)
            m_Rgb.insert(m_Rgb.end(), {g, g, g});
    }

    // The slot is the mask's place in the container, which is not the position in the window once
    // sub-types have been reordered. The pointer addresses the live buffer of 10 samples, so
    // writes through it change the mask without setting its flags.
    unsigned short* Mask(int type, int slot) { return m_Masks.GetMask(type, slot)->HandleClearPolicy(); }

    // Fills the transfer window and runs it modally (the painter's own set-up
    // needs the main window's picture); action sees the window once it is
    // shown. The chosen mask, or (-1, -1).
    TTransferWinDesc RunTransfer(int mode, const unsigned short* source, const QSize& size,
                                 std::function<void(CTransfer*)> action)
    {
        // Armed before Show() blocks. The action runs inside the modal loop while stdout is being
        // captured, so it must not call Init or Quiet, which would start a second capture, and it
        // has to end the window or RunTransfer does not return.
        TestSupport::AnswerNextModal([this, action](QWidget* modal) {
            ASSERT_EQ(modal, m_pTransfer);
            action(m_pTransfer);
        });
        testing::internal::CaptureStdout();
        bool shown = false;
        if (m_pTransfer->Init(mode, 55, source, size, true)) {
            // The cast picks the dialog's Show() without arguments; CTransfer's own Show() with a
            // source would ask the painter first.
            static_cast<GUI::CDialog*>(m_pTransfer)->Show();
            shown = true;
        }
        testing::internal::GetCapturedStdout();
        // A refused Init yields the default description, the same value as closing without a
        // choice. A test that expects the default therefore needs another sign that the window was
        // really shown.
        return shown ? m_pTransfer->Choice() : TTransferWinDesc();
    }

    // Answers the next message box with its only button; its text lands in
    // the returned string (empty while none was shown).
    static std::shared_ptr<QString> AnswerNotice()
    {
        // The text is shared because the handler runs after this function has returned; the
        // handler writes it and the caller reads it once the notice is gone.
        auto text = std::make_shared<QString>();
        TestSupport::AnswerNextModal([text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            *text = box->text();
            box->buttons().front()->click();
        });
        return text;
    }

    // Fills the window without running it, so tests can call its handlers directly and no modal
    // loop is involved. The painter mode is 55 throughout, which decides the mask types on offer.
    bool Init(int mode, const unsigned short* source, const QSize& size)
    {
        testing::internal::CaptureStdout();
        const bool done = m_pTransfer->Init(mode, 55, source, size, true);
        testing::internal::GetCapturedStdout();
        return done;
    }

    // Keeps the output of an action out of the test log. GoogleTest allows one stdout capture at a
    // time, so the action must not capture by itself and calls of Quiet must not be nested.
    void Quiet(const std::function<void()>& action)
    {
        testing::internal::CaptureStdout();
        action();
        testing::internal::GetCapturedStdout();
    }

    const QSize m_Size{5, 2};
    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_MaskContainer m_Masks;
    CSePa_ImageContainer m_Images;
    // Obtained from the painter and not deleted here; asking the painter again gives the same
    // window.
    CTransfer* m_pTransfer = nullptr;
    std::vector<unsigned short> m_Grey;
    std::vector<unsigned short> m_Rgb;
};

// The first half runs the window around the painter's set-up and closes it; the second goes
// through CTransfer::Show(), where the painter's set-up fails and the window must stay closed.
TEST_F(SePaTransferWindow, OpensAfterTheAcceptedPainterAndClosesWithoutAChoice)
{
    EXPECT_EQ(m_pTransfer->objectName(), QStringLiteral("selective_painter_window_transfer"));
    EXPECT_EQ(m_Owner.GetTransfer(), m_pTransfer);
    bool sourceShown = false;
    // Whether the source picture has content is read inside the action, while the window is open,
    // and is checked after it has closed.
    const TTransferWinDesc chosen = RunTransfer(2, m_Grey.data(), m_Size, [&](CTransfer* t) {
        sourceShown = t->TopControls()->SourceElement()->Image(0)->HasContent();
        t->PageControls()->CloseButton()->click();
    });
    EXPECT_TRUE(sourceShown);
    EXPECT_EQ(chosen, TTransferWinDesc());
    EXPECT_EQ(chosen.m_eType, TTransferWinDesc::eNONE);
    EXPECT_EQ(chosen.m_iSubType, -1);
    EXPECT_EQ(m_pTransfer->PainterMode(), 55);

    // a painter that cannot be set up (here: no main window's picture) says
    // so, shows no transfer window and lets the source go
    bool shown = true;
    const std::shared_ptr<QString> text = std::make_shared<QString>();
    // The flag starts as true and is overwritten while the message is up, so the later check for
    // false also fails if no modal window ever came.
    TestSupport::AnswerNextModal([&shown, text, this](QWidget* modal) {
        shown = m_pTransfer->isVisible();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            *text = box->text();
        modal->close();
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_pTransfer->Show(2, m_Grey.data(), m_Size, 55, true), TTransferWinDesc());
    // The painter's log line proves that it was asked and that the refusal came from there, not
    // from an earlier check of the source.
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSelectivePainter::Show()"), std::string::npos);
    EXPECT_FALSE(text->isEmpty());
    EXPECT_FALSE(shown);
    EXPECT_FALSE(m_pTransfer->isVisible());
    EXPECT_EQ(m_Owner.lastDescription(), TTransferWinDesc());
    EXPECT_EQ(m_pTransfer->Source(), nullptr);
}

TEST_F(SePaTransferWindow, OpenPainterButtonEndsWithTheElementsMask)
{
    // Cases name positions in the window, while the result holds a sub-type; sSubTypeAt translates
    // one into the other for the comparison.
    const struct
    {
        int type, position;
    } cases[] = {{TTransferWinDesc::eSTANDARD, 3}, {TTransferWinDesc::eCOMPOSITE, 1}, {TTransferWinDesc::eCOLORIZE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const TTransferWinDesc chosen = RunTransfer(2, m_Grey.data(), m_Size, [&](CTransfer* t) {
            CElement* element = t->MainControls()->Element(c.type, c.position);
            ASSERT_NE(element, nullptr);
            EXPECT_TRUE(element->isVisible());
            EXPECT_TRUE(element->OpenPainterButton()->isVisible());
            // The choice hangs on pressed(), so no full click is needed; it also ends the modal
            // loop, which lets RunTransfer return the choice.
            element->OpenPainterButton()->pressed();
        });
        EXPECT_EQ(chosen, TTransferWinDesc(TTransferWinDesc::EType(c.type),
                                           TTransferWinDesc::sSubTypeAt(c.type, c.position)));
        // The same window serves all three cases, so it has to be closed again before the next one
        // is run.
        EXPECT_FALSE(m_pTransfer->isVisible());
    }
}

TEST_F(SePaTransferWindow, MaskTransferShowsTheOfferedTypesWithFourPasteButtons)
{
    ASSERT_TRUE(Init(2, m_Grey.data(), m_Size));
    CMainControls* main = m_pTransfer->MainControls();
    // painter mode 55: Standard, Colorfilter, Composite and Colorize; no Texture
    for (int type = 0; type < CMainControls::kTypes; ++type) {
        SCOPED_TRACE(type);
        const bool offered = type != TTransferWinDesc::eTEXTURE && type != TTransferWinDesc::e3D;
        // Section() is not asked for e3D, which is left out of the section checks here and in the
        // picture test.
        if (type != TTransferWinDesc::e3D) {
            // The window is filled but not shown, so isVisible() would be false for all its
            // children. isHidden() tells whether a widget itself was hidden, which is what Init
            // decides.
            EXPECT_EQ(!main->Section(type)->isHidden(), offered);
        }
        for (int position = 0; position < CMainControls::kPositions; ++position) {
            CElement* element = main->Element(type, position);
            // Types differ in how many positions they have, and the grid returns null for a place
            // without an element.
            if (element == nullptr)
                continue;
            EXPECT_EQ(!element->isHidden(), offered) << position;
            if (!offered)
                continue;
            EXPECT_EQ(element->Kind(), CElement::eKIND_MASK);
            for (GUI::CPushButton* b : {element->PasteButton(), element->PasteMaxButton(), element->PasteMinButton(),
                                        element->PasteMaxSubMinButton(), element->OpenPainterButton()})
                EXPECT_FALSE(b->isHidden());
        }
    }
    EXPECT_TRUE(m_pTransfer->TopControls()->TypeButton(TTransferWinDesc::eSTANDARD)->isChecked());

    // the Standard type button hides its section and shows it again
    Quiet([&] { m_pTransfer->TopControls()->OnToggleEnable(TTransferWinDesc::eSTANDARD); });
    EXPECT_TRUE(main->Section(TTransferWinDesc::eSTANDARD)->isHidden());
    EXPECT_FALSE(main->Section(TTransferWinDesc::eCOLORIZE)->isHidden());
    Quiet([&] { m_pTransfer->TopControls()->OnToggleEnable(TTransferWinDesc::eSTANDARD); });
    EXPECT_FALSE(main->Section(TTransferWinDesc::eSTANDARD)->isHidden());
}

TEST_F(SePaTransferWindow, PictureTransferOffersOnlyTheCompositePicturesWithOnePasteButton)
{
    ASSERT_TRUE(Init(1, m_Rgb.data(), m_Size));
    CMainControls* main = m_pTransfer->MainControls();
    // Counting the shown elements keeps the loop from passing when nothing is shown at all; the
    // total must equal the number of enabled Composite sub-types.
    int shown = 0;
    for (int type = 0; type < CMainControls::kTypes; ++type)
        for (int position = 0; position < CMainControls::kPositions; ++position) {
            CElement* element = main->Element(type, position);
            if (element == nullptr || element->isHidden())
                continue;
            ++shown;
            EXPECT_EQ(type, TTransferWinDesc::eCOMPOSITE);
            EXPECT_EQ(element->Kind(), CElement::eKIND_IMAGE);
            EXPECT_FALSE(element->PasteButton()->isHidden());
            EXPECT_TRUE(element->PasteMaxButton()->isHidden());
            EXPECT_TRUE(element->PasteMinButton()->isHidden());
            EXPECT_TRUE(element->PasteMaxSubMinButton()->isHidden());
        }
    EXPECT_EQ(shown, TTransferWinDesc::sEnabledSubTypeCount(TTransferWinDesc::eCOMPOSITE));
    for (int type = 0; type < CMainControls::kTypes; ++type) {
        if (type != TTransferWinDesc::e3D) {
            EXPECT_EQ(main->Section(type)->isHidden(), type != TTransferWinDesc::eCOMPOSITE) << type;
        }
    }
    for (int type = 0; type < CMainControls::kTypes; ++type)
        EXPECT_TRUE(m_pTransfer->TopControls()->TypeButton(type)->isHidden()) << type;
}

TEST_F(SePaTransferWindow, SetElementVisibleOutsideTheGridChangesNothing)
{
    ASSERT_TRUE(Init(2, m_Grey.data(), m_Size));
    CMainControls* main = m_pTransfer->MainControls();
    // Takes the hidden state of the existing elements in a fixed order, so two snapshots can be
    // compared entry by entry.
    auto visibility = [&] {
        std::vector<bool> v;
        for (int type = 0; type < CMainControls::kTypes; ++type)
            for (int position = 0; position < CMainControls::kPositions; ++position)
                if (CElement* e = main->Element(type, position))
                    v.push_back(e->isHidden());
        return v;
    };
    const std::vector<bool> before = visibility();
    // Both values are tried because setting a state that an element already has would leave no
    // trace; with true and false, a stray write shows up in the snapshot.
    for (bool visible : {true, false})
        for (auto [type, position] : {std::pair{6, 0}, {0, 32}, {-1, 0}, {0, -1}, {3, 5}})
            main->SetElementVisible(type, position, visible);
    EXPECT_EQ(visibility(), before);
    // The counter-check: inside the grid the same call does switch an element, so the unchanged
    // snapshot above is not due to a call that does nothing.
    main->SetElementVisible(0, 0, false);
    EXPECT_TRUE(main->Element(0, 0)->isHidden());
    main->SetElementVisible(0, 0, true);
    EXPECT_FALSE(main->Element(0, 0)->isHidden());
}

TEST_F(SePaTransferWindow, PastesCombineTheSourceWithTheMaskPerPixel)
{
    // Holds values below, equal to and above the source. Against 9000, 100 and 40000, the first
    // three pixels 0, 100 and 65535 give 9000, 100, 65535 as maximum, 0, 100, 40000 as minimum and
    // 9000, 0, 25535 as difference.
    const std::vector<unsigned short> target = {0, 100, 65535, 30000, 500, 7, 40000, 1000, 65535, 0};
    ASSERT_TRUE(Init(2, m_Grey.data(), m_Size));
    // paste, max, min, |difference|
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        // Each operation gets a mask of its own, so the occupied and active flags checked below
        // must come from that one paste and not from an earlier round.
        const int position = mode;
        unsigned short* mask = Mask(TTransferWinDesc::eSTANDARD, position);
        ASSERT_NE(mask, nullptr);
        std::copy(target.begin(), target.end(), mask);
        CTransfer* transfer = m_pTransfer;
        Quiet([transfer, position] {
            const auto type = TTransferWinDesc::eSTANDARD;
            switch (position) {
            case 0: transfer->OnPaste(type, position); break;
            case 1: transfer->OnPasteMax(type, position); break;
            case 2: transfer->OnPasteMin(type, position); break;
            default: transfer->OnPasteMaxSubMin(type, position); break;
            }
        });
        for (int i = 0; i < 10; ++i) {
            // Widened to int because the difference can be negative before abs: pixel 0 is 0 -
            // 9000 = -9000, hence 9000.
            const int d = target[size_t(i)], s = m_Grey[size_t(i)];
            const int expected = mode == 0   ? s
                               : mode == 1 ? std::max(d, s)
                               : mode == 2 ? std::min(d, s)
                                             : std::abs(d - s);
            EXPECT_EQ(mask[i], expected) << "pixel " << i;
        }
        const SSePa_MaskBufferParam* param = m_Masks.GetMask(TTransferWinDesc::eSTANDARD, position)->GetParam();
        EXPECT_TRUE(param->bOccupied);
        EXPECT_TRUE(param->bActive);
    }
    // the element shows the new content at once: a mask of white
    unsigned short* first = Mask(TTransferWinDesc::eSTANDARD, 0);
    ASSERT_NE(first, nullptr);
    // On a mask of zeros the maximum is the source itself. The middle of the top row belongs to
    // column 2 of 5, where the source has 40000, so a black pixel there would mean the element
    // still shows the old mask.
    std::fill(first, first + 10, 0);
    Quiet([&] { m_pTransfer->OnPasteMax(TTransferWinDesc::eSTANDARD, 0); });
    const QImage shown = m_pTransfer->MainControls()->Element(0, 0)->Image(0)->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(qGray(shown.pixel(shown.width() / 2, 0)), 0);
}

TEST_F(SePaTransferWindow, ASourceOfAnotherSizeIsRefusedWithAMessageAndLeavesTheTarget)
{
    // Both kinds of transfer accept the odd size in Init and refuse it only at the paste. The
    // vectors hold two rows, so a source declared as 5 x 1 stays within them.
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        // one row short
        ASSERT_TRUE(Init(mode, mode == 2 ? m_Grey.data() : m_Rgb.data(), QSize(5, 1)));
        unsigned short* mask = Mask(TTransferWinDesc::eCOMPOSITE, 0);
        unsigned short* image = m_Images.GetImage(0).HandleClearPolicy();
        ASSERT_NE(mask, nullptr);
        ASSERT_NE(image, nullptr);
        // Both the mask and the picture of the slot get a marker value, 10 samples for one and 30
        // for the other, so a write into either container is noticed whichever mode is running.
        std::fill(mask, mask + 10, 777);
        std::fill(image, image + 30, 555);
        const std::shared_ptr<QString> text = AnswerNotice();
        Quiet([&] { m_pTransfer->OnPaste(TTransferWinDesc::eCOMPOSITE, 0); });
        EXPECT_TRUE(text->contains(QStringLiteral("5 x 1"))) << text->toStdString();
        EXPECT_TRUE(std::all_of(mask, mask + 10, [](unsigned short v) { return v == 777; }));
        EXPECT_TRUE(std::all_of(image, image + 30, [](unsigned short v) { return v == 555; }));
        // The marker values were written straight into the buffers, which leaves the flags alone;
        // a set flag could only come from the refused paste.
        EXPECT_FALSE(m_Masks.GetMask(TTransferWinDesc::eCOMPOSITE, 0)->GetParam()->bOccupied);
        EXPECT_FALSE(m_Masks.GetMask(TTransferWinDesc::eCOMPOSITE, 0)->GetParam()->bActive);
        EXPECT_FALSE(m_Images.GetImage(0).GetParam()->bOccupied);
    }
}

TEST_F(SePaTransferWindow, PicturePasteFillsTheCompositeSlotAndMarksItsMask)
{
    // Gives green its own values so that a paste that repeats one channel is caught: pixel 2
    // becomes 40000, 34, 40000. This has to happen before Init hands the source over.
    for (int i = 0; i < 10; ++i)
        m_Rgb[size_t(3 * i + 1)] = static_cast<unsigned short>(i * 17);
    ASSERT_TRUE(Init(1, m_Rgb.data(), m_Size));
    Quiet([&] { m_pTransfer->OnPaste(TTransferWinDesc::eCOMPOSITE, 2); });
    const unsigned short* image = m_Images.GetImage(2).HandleClearPolicy();
    EXPECT_TRUE(std::equal(m_Rgb.begin(), m_Rgb.end(), image));
    EXPECT_TRUE(m_Images.GetImage(2).GetParam()->bOccupied);
    // Pasting a picture also marks the mask in the same slot as occupied and active, although the
    // source holds no mask.
    const CSePa_MaskBuffer* mask = m_Masks.GetMask(TTransferWinDesc::eCOMPOSITE, 2);
    EXPECT_TRUE(mask->GetParam()->bOccupied);
    EXPECT_TRUE(mask->GetParam()->bActive);
    const SSePa_MaskEffectParam* effect = m_Masks.GetEffectParamAt(TTransferWinDesc::eCOMPOSITE, 2);
    // The pasted picture has no file, so the path field carries this fixed text, and the original
    // size is taken from the source.
    EXPECT_EQ(effect->strCOM_ImagePath, QStringLiteral("TransferedImage"));
    EXPECT_EQ(effect->iCOM_OriginalWidth, 5);
    EXPECT_EQ(effect->iCOM_OriginalHeight, 2);
    // the other slots stay as they were
    EXPECT_FALSE(m_Images.GetImage(1).GetParam()->bOccupied);
}

TEST_F(SePaTransferWindow, ASourceWithoutPixelsOpensNothingAndSaysWhy)
{
    // A null pointer, a zero width and a negative height each have to be refused on their own,
    // with the other values usable.
    const struct
    {
        const unsigned short* source;
        QSize size;
    } cases[] = {{nullptr, QSize(5, 2)}, {m_Grey.data(), QSize(0, 2)}, {m_Grey.data(), QSize(5, -1)}};
    for (const auto& c : cases) {
        const std::shared_ptr<QString> text = AnswerNotice();
        testing::internal::CaptureStdout();
        // Goes through Show() and not Init, because the point is the order: the source is checked
        // before the painter is set up.
        EXPECT_EQ(m_pTransfer->Show(2, c.source, c.size, 55, true), TTransferWinDesc());
        // the painter is not asked
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("CSelectivePainter::Show()"), std::string::npos);
        EXPECT_FALSE(text->isEmpty());
    }
    // no masks in the painter: nothing to list, and a paste says so and changes nothing
    m_Owner.SetMaskContainer(nullptr);
    // The painter loses only its pointer; the masks still exist in the fixture, which is why the
    // flag can be read at the end.
    EXPECT_FALSE(Init(2, m_Grey.data(), m_Size));
    const std::shared_ptr<QString> text = AnswerNotice();
    Quiet([&] { m_pTransfer->OnPaste(TTransferWinDesc::eSTANDARD, 0); });
    EXPECT_FALSE(text->isEmpty());
    EXPECT_FALSE(m_Masks.GetMask(TTransferWinDesc::eSTANDARD, 0)->GetParam()->bOccupied);
}

TEST_F(SePaTransferWindow, HidingASectionHidesTheSpacerOfTheNextShownOne)
{
    ASSERT_TRUE(Init(2, m_Grey.data(), m_Size));
    CMainControls* main = m_pTransfer->MainControls();
    CTopControls* top = m_pTransfer->TopControls();
    for (int type = 0; type < CMainControls::kTypes; ++type)
        EXPECT_EQ(top->TypeButton(type)->isHidden(), type == TTransferWinDesc::eTEXTURE || type == TTransferWinDesc::e3D)
            << type;
    // Colorize follows Colorfilter here and Composite follows Colorize; the spacer checks below
    // depend on this order.
    const int shown[] = {TTransferWinDesc::eSTANDARD, TTransferWinDesc::eCOLORFILTER, TTransferWinDesc::eCOLORIZE,
                         TTransferWinDesc::eCOMPOSITE};
    // a spacer only between two shown sections
    EXPECT_TRUE(main->SectionSpacer(TTransferWinDesc::eSTANDARD)->isHidden());
    for (int type : shown) {
        EXPECT_FALSE(main->SectionTitle(type)->isHidden()) << type;
        // Standard comes first, so it has nothing above it to be separated from and its spacer
        // stays hidden.
        EXPECT_EQ(main->SectionSpacer(type)->isHidden(), type == TTransferWinDesc::eSTANDARD) << type;
    }
    EXPECT_TRUE(main->SectionSpacer(TTransferWinDesc::eTEXTURE)->isHidden());
    EXPECT_TRUE(main->SectionTitle(TTransferWinDesc::eTEXTURE)->isHidden());

    Quiet([&] { top->OnToggleEnable(TTransferWinDesc::eCOLORFILTER); });
    EXPECT_TRUE(main->Section(TTransferWinDesc::eCOLORFILTER)->isHidden());
    EXPECT_TRUE(main->SectionTitle(TTransferWinDesc::eCOLORFILTER)->isHidden());
    EXPECT_TRUE(main->Element(TTransferWinDesc::eCOLORFILTER, 0)->isHidden());
    // With Colorfilter gone, the spacer of Colorize goes too, even though Standard is still shown
    // further up. Composite keeps its spacer because Colorize, just before it, is still there.
    EXPECT_TRUE(main->SectionSpacer(TTransferWinDesc::eCOLORIZE)->isHidden());
    EXPECT_FALSE(main->Section(TTransferWinDesc::eCOLORIZE)->isHidden());
    EXPECT_FALSE(main->SectionSpacer(TTransferWinDesc::eCOMPOSITE)->isHidden());
    Quiet([&] { top->OnToggleEnable(TTransferWinDesc::eCOLORFILTER); });
    EXPECT_FALSE(main->SectionSpacer(TTransferWinDesc::eCOLORIZE)->isHidden());
    EXPECT_FALSE(main->Element(TTransferWinDesc::eCOLORFILTER, 0)->isHidden());
    // ids from 6 on are not types
    Quiet([&] { top->OnToggleEnable(6); });
    for (int type : shown)
        EXPECT_TRUE(top->IsTypeChecked(type)) << type;
}

TEST_F(SePaTransferWindow, PictureTransferShowsTheCheckerboardForEmptySlotsWithoutTitlesOrSpacers)
{
    ASSERT_TRUE(Init(1, m_Rgb.data(), m_Size));
    CMainControls* main = m_pTransfer->MainControls();
    for (int type = 0; type < CMainControls::kTypes; ++type) {
        // Not every type has a title, and a type without one is skipped altogether.
        if (main->SectionTitle(type) == nullptr)
            continue;
        EXPECT_TRUE(main->SectionTitle(type)->isHidden()) << type;
        EXPECT_TRUE(main->SectionSpacer(type)->isHidden()) << type;
    }
    // the empty slot's picture is black; its element shows the checkerboard
    ASSERT_FALSE(m_Images.GetImage(0).GetParam()->bOccupied);
    const unsigned short* board = m_Images.GetCheckerboardImage().HandleClearPolicy();
    ASSERT_NE(board, nullptr);
    // Makes sure the comparison means something: 0x1000 is 16 in 8 bits, so a checkerboard sample
    // above it cannot be taken for the black of the empty picture.
    ASSERT_GT(board[0], 0x1000);
    const QImage shown = main->Element(TTransferWinDesc::eCOMPOSITE, 0)->Image(0)->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    // Collects the distinct colours of the whole picture, so a single black pixel anywhere is
    // enough to fail.
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y));
    EXPECT_FALSE(colours.isEmpty());
    EXPECT_FALSE(colours.contains(qRgb(0, 0, 0)));
}

TEST_F(SePaTransferWindow, PastesOfAMaskWithItselfAndOfAnEmptyMask)
{
    // The pointer is taken once and read after three pastes and a second Init, so pastes have to
    // work in the existing buffer.
    unsigned short* mask = Mask(TTransferWinDesc::eCOLORIZE, 1);
    ASSERT_NE(mask, nullptr);
    std::copy(m_Grey.begin(), m_Grey.end(), mask);
    ASSERT_TRUE(Init(2, m_Grey.data(), m_Size));
    // Mask and source are equal, so each difference is zero, for example 9000 - 9000.
    Quiet([&] { m_pTransfer->OnPasteMaxSubMin(TTransferWinDesc::eCOLORIZE, 1); });
    EXPECT_TRUE(std::all_of(mask, mask + 10, [](unsigned short v) { return v == 0; }));

    const std::vector<unsigned short> zero(10, 0);
    const std::vector<unsigned short> target = {5, 0, 65535, 1, 2, 3, 40000, 7, 8, 9};
    std::copy(target.begin(), target.end(), mask);
    ASSERT_TRUE(Init(2, zero.data(), m_Size));
    // The maximum comes first because zeros leave the target as it was; the minimum then still
    // finds values such as 65535 to bring down to 0.
    Quiet([&] { m_pTransfer->OnPasteMax(TTransferWinDesc::eCOLORIZE, 1); });
    EXPECT_TRUE(std::equal(target.begin(), target.end(), mask));
    Quiet([&] { m_pTransfer->OnPasteMin(TTransferWinDesc::eCOLORIZE, 1); });
    EXPECT_TRUE(std::all_of(mask, mask + 10, [](unsigned short v) { return v == 0; }));
}

TEST_F(SePaTransferWindow, AfterAReorderTheElementsOpenAndPasteTheLayerTheyShow)
{
    testing::internal::CaptureStdout();
    auto controls = std::make_unique<CSePa_MaskControls>(&m_Owner);
    testing::internal::GetCapturedStdout();
    // The painter gets a plain pointer while the test keeps ownership.
    m_Owner.SetMaskControls(controls.get());
    const int type = TTransferWinDesc::eCOMPOSITE;
    // the third picture first: positions now show sub-types 2, 0, 1, 3, ...
    ASSERT_TRUE(controls->MoveSubType(type, 2, 0));
    // The rename addresses sub-type 2 itself, not the position it moved to; that is why the new
    // name appears on the element at position 0.
    ASSERT_TRUE(controls->RenameSubType(type, 2, QStringLiteral("Sky")));
    ASSERT_TRUE(Init(2, m_Grey.data(), m_Size));
    CElement* first = m_pTransfer->MainControls()->Element(type, 0);
    EXPECT_EQ(first->TitleLabel()->text(), QStringLiteral("Sky"));

    // Position 0 is pasted, but the pixels must arrive in slot 2, the layer shown there, and slot
    // 0 must stay unoccupied.
    Quiet([&] { m_pTransfer->OnPaste(TTransferWinDesc::eCOMPOSITE, 0); });
    EXPECT_TRUE(std::equal(m_Grey.begin(), m_Grey.end(), Mask(type, 2)));
    EXPECT_TRUE(m_Masks.GetMask(type, 2)->GetParam()->bOccupied);
    EXPECT_FALSE(m_Masks.GetMask(type, 0)->GetParam()->bOccupied);

    // Called without a modal run: the handler records the choice by itself, again translating
    // position 0 into the sub-type shown there.
    Quiet([&] { m_pTransfer->OnOpenPainter(TTransferWinDesc::eCOMPOSITE, 0); });
    EXPECT_EQ(m_pTransfer->Choice(), TTransferWinDesc(TTransferWinDesc::eCOMPOSITE, TTransferWinDesc::sSubTypeAt(type, 2)));
    // Must come before the end of the test, where the controls are destroyed while the painter
    // lives on in the fixture.
    m_Owner.SetMaskControls(nullptr);
}

} // namespace
