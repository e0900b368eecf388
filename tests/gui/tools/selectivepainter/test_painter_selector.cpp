// The texture selector without a main window (every user slot empty): the
// grid, selection and close signals in their order, positions outside the
// grid, the database controls' buttons and the thumbnail sizes.

#include "gui/tools/selectivepainter/sepa_selector.h"

#include "engine/runtime/mp_init.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_pushbutton.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace {

class SePaSelector : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        testing::internal::CaptureStdout();
        m_pSelector = new CSePa_Selector();
        testing::internal::GetCapturedStdout();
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
    EXPECT_EQ(log.find("-> Index:"), std::string::npos) << log;
}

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

TEST_F(SePaSelector, WithAllSlotsEmptyOnlyLoadIsEnabled)
{
    m_pSelector->SetCurrentSelection(812);
    testing::internal::CaptureStdout();
    m_pSelector->RefreshThumbnails();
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
    EXPECT_EQ(db->LoadCapsule()->currentIndex(), 0);
    QTest::mouseClick(db->DatabaseButton(), Qt::LeftButton);
    EXPECT_TRUE(db->SetControlsShown());
    EXPECT_FALSE(db->DatabaseButton()->isEnabled());
    for (GUI::CPushButtonHideCapsule* c : {db->LoadCapsule(), db->SaveCapsule(), db->ResetCapsule()})
        EXPECT_EQ(c->currentIndex(), 1);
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
    m_pSelector->resize(800, 800 + 2 * 34);
    m_pSelector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pSelector));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_pSelector->Thumbnail(0)->size(), QSize(95, 95));
    EXPECT_EQ(m_pSelector->Thumbnail(63)->GetIconSize(), QSize(85, 85));
    EXPECT_FLOAT_EQ(m_pSelector->DimLevel(), 1.0f);
}

TEST_F(SePaSelector, ResetHighlightsHidesEveryOverlayButton)
{
    testing::internal::CaptureStdout();
    for (int p : {3, 40}) {
        m_pSelector->Thumbnail(p)->m_bDeletable = true;
        m_pSelector->Thumbnail(p)->OnOpenPresssed();
    }
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(m_pSelector->Thumbnail(40)->Button(4)->m_bVisible);
    ASSERT_TRUE(m_pSelector->Thumbnail(40)->Button(1)->m_pShowTimer->isActive());
    m_pSelector->ResetHighlights();
    for (int p = 0; p < CSePa_Selector::kThumbnails; ++p)
        for (const CSePa_ThumbnailButton* b : m_pSelector->Thumbnail(p)->m_vecButtons) {
            EXPECT_FALSE(b->m_bVisible);
            EXPECT_FALSE(b->m_pShowTimer->isActive());
        }
}

} // namespace
