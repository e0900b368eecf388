// The texture selector without a main window (every user slot empty): the
// grid, selection and close signals in their order, positions outside the
// grid, the database controls' buttons and the thumbnail sizes.

#include "gui/tools/selectivepainter/sepa_selector.h"

#include "gui/tools/selectivepainter/sepa_central_controls.h"

#include "engine/runtime/mp_init.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/shell/calc_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QShortcut>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace {

// Owns one selector per test and records its signals as text. GoogleTest allows only one stdout
// capture at a time, so each capture is closed before the next one starts, including those in
// SetUp and TearDown.
class SePaSelector : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        testing::internal::CaptureStdout();
        m_pSelector = new CSePa_Selector();
        testing::internal::GetCapturedStdout();
        // Both signals write to the same list, so a comparison also checks their order. The
        // lambdas use the fixture, which outlives the selector because TearDown deletes it first.
        QObject::connect(m_pSelector, &CSePa_Selector::SigTextureSelect,
                         [this](int slot) { m_Events << QStringLiteral("select %1").arg(slot); });
        QObject::connect(m_pSelector, &CSePa_Selector::SigClose, [this] { m_Events << QStringLiteral("close"); });
    }
    void TearDown() override
    {
        testing::internal::CaptureStdout();
        delete m_pSelector;
        testing::internal::GetCapturedStdout();
    }

    CSePa_Selector* m_pSelector = nullptr;
    QStringList m_Events;
};

// Grid positions and texture slots differ by 800: position 37 is slot 837. The signal carries the
// slot, while the log line carries the position. The samples include the first and the last
// position, 0 and 63, and 64 is already outside.
TEST_F(SePaSelector, AClickOnAThumbnailSelectsItsSlotThenCloses)
{
    m_pSelector->resize(900, 900);
    m_pSelector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pSelector));
    testing::internal::CaptureStdout();
    for (int p : {0, 9, 37, 63}) {
        CSePa_TextureThumbnail* thumbnail = m_pSelector->Thumbnail(p);
        ASSERT_NE(thumbnail, nullptr);
        QTest::mouseClick(thumbnail, Qt::LeftButton, Qt::NoModifier, QPoint(thumbnail->width() / 2, thumbnail->height() / 2));
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Events, QStringList({"select 800", "close", "select 809", "close", "select 837", "close", "select 863",
                                     "close"}));
    EXPECT_NE(log.find("CSePa_Selector::OnTextureSelect() -> 37"), std::string::npos) << log;
    EXPECT_EQ(m_pSelector->Thumbnail(64), nullptr);
}

// Twelve calls with bad positions leave three events, one close per position and no selection.
TEST_F(SePaSelector, PositionsOutsideTheGridSelectNothingButStillClose)
{
    testing::internal::CaptureStdout();
    for (int p : {-1, 64, 1000}) {
        m_pSelector->OnTextureSelect(p);
        m_pSelector->OnTextureSave(p);
        m_pSelector->OnTextureDelete(p);
        m_pSelector->OnTextureLoad(p);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Events, QStringList({"close", "close", "close"}));
    // The handlers' index message must not appear either, for any of the four actions.
    EXPECT_EQ(log.find("-> Index:"), std::string::npos) << log;
}

// Closing sends the current slot again before the close signal. With -1 there is no slot to send,
// so only the close remains.
TEST_F(SePaSelector, ClosingKeepsTheTextureInUse)
{
    m_pSelector->SetCurrentSelection(805);
    QTest::mouseClick(m_pSelector->GeneralControls()->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(m_Events, QStringList({"select 805", "close"}));
    m_Events.clear();
    m_pSelector->SetCurrentSelection(-1);
    testing::internal::CaptureStdout();
    m_pSelector->OnClose();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Events, QStringList({"close"}));
}

// Slot 812 is position 12, the only one marked as selected after the refresh. Empty thumbnails
// stay enabled but cannot be deleted.
TEST_F(SePaSelector, WithAllSlotsEmptyOnlyLoadIsEnabled)
{
    m_pSelector->SetCurrentSelection(812);
    testing::internal::CaptureStdout();
    // Setting the selection does not redraw the grid; the refresh carries it over to the
    // thumbnails.
    m_pSelector->Refresh();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(m_pSelector->HasTextures());
    for (int p = 0; p < CSePa_Selector::kThumbnails; ++p) {
        const CSePa_TextureThumbnail* t = m_pSelector->Thumbnail(p);
        EXPECT_EQ(t->m_iTextureIdx, 800 + p);
        EXPECT_EQ(t->m_bSelected, p == 12);
        EXPECT_FALSE(t->m_bDeletable);
        EXPECT_TRUE(t->isEnabled());
        EXPECT_TRUE(t->styleSheet().isEmpty());
    }
    CSePa_TextureDatabaseControls* db = m_pSelector->DatabaseControls();
    // folded: only the database button
    EXPECT_TRUE(db->DatabaseButton()->isEnabled());
    // Index 0 is the folded state of a capsule and index 1 the one that shows its button.
    EXPECT_EQ(db->LoadCapsule()->currentIndex(), 0);
    QTest::mouseClick(db->DatabaseButton(), Qt::LeftButton);
    EXPECT_TRUE(db->SetControlsShown());
    EXPECT_FALSE(db->DatabaseButton()->isEnabled());
    for (GUI::CPushButtonHideCapsule* c : {db->LoadCapsule(), db->SaveCapsule(), db->ResetCapsule()})
        EXPECT_EQ(c->currentIndex(), 1);
    // Loading works without textures. Saving and resetting need at least one, so their buttons are
    // visible but disabled.
    EXPECT_TRUE(db->LoadCapsule()->GetObject(0)->isEnabled());
    EXPECT_FALSE(db->SaveCapsule()->GetObject(0)->isEnabled());
    EXPECT_FALSE(db->ResetCapsule()->GetObject(0)->isEnabled());
    EXPECT_EQ(db->HideTimer()->interval(), 500);
    EXPECT_TRUE(db->HideTimer()->isSingleShot());
    // folding back
    db->OnHideSetControls();
    EXPECT_TRUE(db->DatabaseButton()->isEnabled());
    EXPECT_EQ(db->SaveCapsule()->currentIndex(), 0);
}

TEST_F(SePaSelector, ThumbnailsAreSquaresOfAnEighthOfTheSpace)
{
    testing::internal::CaptureStdout();
    // The height adds the 2 x 34 pixels of the bottom row, so 800 x 800 remain for the grid: 800 /
    // 8 - 5 = 95. The icon is another 10 pixels smaller, 85.
    m_pSelector->resize(800, 800 + 2 * 34);
    m_pSelector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pSelector));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_pSelector->Thumbnail(0)->size(), QSize(95, 95));
    EXPECT_EQ(m_pSelector->Thumbnail(63)->GetIconSize(), QSize(85, 85));
    EXPECT_FLOAT_EQ(m_pSelector->DimLevel(), 1.0f);
}

// Opening the overlay leaves its buttons in two states: button 4 is visible at once, while button
// 1 still waits for its timer. A reset has to deal with both, otherwise a pending timer could
// bring a button back afterwards.
TEST_F(SePaSelector, ResetHighlightsHidesEveryOverlayButton)
{
    testing::internal::CaptureStdout();
    for (int p : {3, 40}) {
        // The slots are empty, so the thumbnail is made deletable by hand before its overlay
        // opens.
        m_pSelector->Thumbnail(p)->m_bDeletable = true;
        m_pSelector->Thumbnail(p)->OnOpenPresssed();
    }
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(m_pSelector->Thumbnail(40)->Button(4)->m_bVisible);
    ASSERT_TRUE(m_pSelector->Thumbnail(40)->Button(1)->m_pShowTimer->isActive());
    m_pSelector->ResetHighlights();
    // Goes through the whole grid, so thumbnails that were never opened are checked too.
    for (int p = 0; p < CSePa_Selector::kThumbnails; ++p)
        for (const CSePa_ThumbnailButton* b : m_pSelector->Thumbnail(p)->m_vecButtons) {
            EXPECT_FALSE(b->m_bVisible);
            EXPECT_FALSE(b->m_pShowTimer->isActive());
        }
}

TEST_F(SePaSelector, TheThumbnailSideIsAnEighthOfTheSpaceAboveTheButtonRowLessFive)
{
    // the bottom row takes 2 x 34 pixels at scale 1
    const struct
    {
        QSize selector;
        int side;
    } cases[] = {
        {{800, 700}, 74},     // min((700 - 68) / 8, 800 / 8) - 5
        {{400, 1000}, 45},    // the width decides
        {{1000, 300}, 24},    // (300 - 68) / 8 = 29
        {{1000, 180}, 20},    // 14 - 5 = 9: raised to the 20 x 20 minimum
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // A fixed size keeps the layout's own minimum from changing the requested value. The
        // selector is not shown here and Qt holds back resize events for hidden widgets, so the
        // update is called by hand.
        m_pSelector->setFixedSize(c.selector);
        m_pSelector->UpdateThumbnailSizes();
        for (int p : {0, 63})
            EXPECT_EQ(m_pSelector->Thumbnail(p)->size(), QSize(c.side, c.side));
    }
    // no room above the row (side 0 or less): the thumbnails keep their size
    m_pSelector->setFixedSize(QSize(1000, 100));
    m_pSelector->UpdateThumbnailSizes();
    m_pSelector->setFixedSize(QSize(30, 900));
    m_pSelector->UpdateThumbnailSizes();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_pSelector->Thumbnail(7)->size(), QSize(20, 20));
}

// A side between 1 and 19 is raised to 20 on its own, without touching the other side. A side of 0
// or less rejects the whole request.
TEST_F(SePaSelector, NoThumbnailIsSmallerThanTwentyPixels)
{
    CSePa_Thumbnail thumbnail(1);
    EXPECT_EQ(thumbnail.size(), QSize(20, 20));
    // One thumbnail goes through all rows, so their order matters: the two ignored rows expect the
    // 20 x 50 left by the row before them. The valid 80 in them must not be applied either.
    const struct
    {
        QSize asked;
        QSize size;
    } cases[] = {
        {{60, 40}, {60, 40}},
        {{5, 50}, {20, 50}},
        {{0, 80}, {20, 50}},     // ignored
        {{80, -3}, {20, 50}},    // ignored
        {{1, 1}, {20, 20}},
    };
    for (const auto& c : cases) {
        thumbnail.SetSize(c.asked);
        EXPECT_EQ(thumbnail.size(), c.size) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(thumbnail.GetIconSize(), c.size - QSize(10, 10));
    }
}

// Uses the selector inside the central controls, not the fixture's own, and follows the page, the
// Escape shortcut and the signals together. There are two ways back to the image: Escape selects
// nothing, the close button sends the highlighted slot again.
TEST_F(SePaSelector, OpeningHighlightsTheMasksSlotAndOnlyCloseReselectsIt)
{
    testing::internal::CaptureStdout();
    CSePa_CentralControls central(nullptr);
    testing::internal::GetCapturedStdout();
    CSePa_Selector* selector = central.Selector();
    QStringList events;
    QObject::connect(selector, &CSePa_Selector::SigTextureSelect,
                     [&events](int slot) { events << QStringLiteral("select %1").arg(slot); });
    QObject::connect(&central, &CSePa_CentralControls::SigStopPainting, [&events] { events << QStringLiteral("stop"); });
    QObject::connect(&central, &CSePa_CentralControls::SigUpdate,
                     [&events](quint32 flags) { events << QStringLiteral("update %1").arg(flags); });

    testing::internal::CaptureStdout();
    central.OnOpenSelector(805);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(central.CurrentPage(), CSePa_CentralControls::ePAGE_SELECTOR);
    EXPECT_TRUE(central.EscShortcut()->isEnabled());
    // Painting is stopped before the update is requested. No selection is reported, because
    // opening only highlights.
    EXPECT_EQ(events, QStringList({"stop", "update 0"}));
    for (int p = 0; p < CSePa_Selector::kThumbnails; ++p) {
        const CSePa_TextureThumbnail* t = selector->Thumbnail(p);
        // Slot 805 is position 5.
        EXPECT_EQ(t->m_bSelected, p == 5) << p;
        EXPECT_EQ(t->m_iDisplayState, CSePa_Thumbnail::eSTATE_TEXTURE);
    }

    // Escape: back to the image without a selection
    events.clear();
    // Emitting the shortcut's signal runs its handler without needing keyboard focus or an active
    // window.
    emit central.EscShortcut()->activated();
    EXPECT_EQ(central.CurrentPage(), CSePa_CentralControls::ePAGE_IMAGE);
    // The shortcut is enabled only while the selector page is open.
    EXPECT_FALSE(central.EscShortcut()->isEnabled());
    EXPECT_EQ(events, QStringList({"update 0"}));

    // "Schließen": the highlighted slot again (its texture may have changed)
    testing::internal::CaptureStdout();
    central.OnOpenSelector(805);
    // Cleared after opening, so that the stop and update events of the opening do not count.
    events.clear();
    QTest::mouseClick(selector->GeneralControls()->CloseButton(), Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    // The selection arrives before the update, so a receiver of the update already has the slot.
    EXPECT_EQ(events, QStringList({"select 805", "update 0"}));
    EXPECT_EQ(central.CurrentPage(), CSePa_CentralControls::ePAGE_IMAGE);

    // a mask without texture highlights nothing
    testing::internal::CaptureStdout();
    // The grid still has position 5 highlighted from the previous opening, so this also checks
    // that an old highlight is removed.
    central.OnOpenSelector(-1);
    testing::internal::GetCapturedStdout();
    for (int p = 0; p < CSePa_Selector::kThumbnails; ++p)
        EXPECT_FALSE(selector->Thumbnail(p)->m_bSelected) << p;
}

// With the main window's texture services (its set import cannot read a
// database yet and reports failure).
class SePaSelectorServices : public TestSupport::CCalcWindowTest
{
};

// Drives the real file dialog with a file that is no database. The proof that nothing was
// refreshed is indirect: a highlight is set but not drawn, and it must still be missing from the
// grid at the end.
TEST_F(SePaSelectorServices, AFailedSetImportLeavesTheGridAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString database = dir.filePath(QStringLiteral("set.tdb"));
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a texture database");
    // Closed before the import, so the text is on disk when the selector reads the file.
    file.close();
    CSePa_Selector selector;
    testing::internal::CaptureStdout();
    selector.Refresh();
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(selector.HasTextures());
    // a new highlight that only a refresh would draw
    selector.SetCurrentSelection(805);
    TestSupport::CModalWatchdog watchdog;
    bool asked = false;
    bool refused = false;
    // Prepared before OnLoadSet(), because the modal dialog blocks that call until something
    // answers it. Any other kind of modal window leaves asked false and fails the test.
    TestSupport::AnswerNextModal([database, &asked, &refused](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        asked = true;
        // the damaged file is refused with a message
        TestSupport::AnswerNextModal([&refused](QWidget* box) {
            refused = qobject_cast<QMessageBox*>(box) != nullptr;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                b->click();
        });
        dialog->selectFile(database);
        // accept() is protected in QFileDialog, but as a slot it can be called by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    testing::internal::CaptureStdout();
    selector.OnLoadSet();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_FALSE(selector.HasTextures());
    // Position 5 belongs to slot 805. It would be selected here if the failed import had refreshed
    // the grid.
    EXPECT_FALSE(selector.Thumbnail(5)->m_bSelected);
}

} // namespace
