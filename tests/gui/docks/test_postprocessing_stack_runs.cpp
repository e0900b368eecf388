// Each stack action of the post-processing dock asks the shown main window
// for at most one post-processing run of the bound setting, counted by the
// runs' progress windows over a real fused series.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/widgets/hdr_slider.h"

#include <QAction>
#include <QListWidgetItem>
#include <QMenu>

#include <functional>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::ProgressWindowsMade;

// Base for both tests. It works on the window's own dock, so whatever a test binds there has to be
// taken off again in TearDown.
class PostProcessingStackRuns : public CCalcWindowTest
{
protected:
    void TearDown() override
    {
        // The bound setting is a local of the test body, so the dock has to let go of it before
        // the base fixture goes on working with the window.
        dock().setPostProcessing(nullptr);
        CCalcWindowTest::TearDown();
    }
    static HDRPostProcessingDockWidget& dock() { return *window().m_pPostProcessingDockWidget; }
    // Built operators with a slider on their page.
    static QList<int> builtWithSlider()
    {
        // One index serves the catalogue entry and its control page, so a number found here can
        // also pick from m_vecCatalogueItems.
        QList<int> found;
        for (int i = 0; i < dock().m_vecCatalogue.size(); ++i)
            if (!dock().pageControls(i).m_vecSliders.isEmpty())
                found << i;
        return found;
    }
};

TEST_F(PostProcessingStackRuns, EveryStackActionRequestsAtMostOneRun)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    CPostProcessing setting;
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);
    HDRPostProcessingDockWidget& d = dock();
    _QListWidget* stack = d.m_pChoosenFilterList;
    const QList<int> built = builtWithSlider();
    // The table adds built[0] and built[1], so fewer than two matches must stop the test before it
    // indexes the list.
    ASSERT_GE(built.size(), 2);
    // The user moves the first slider of row's page.
    auto moveSlider = [&d](int row) {
        // The row is selected first, as a user would have to do to reach its page. The page is
        // then looked up from the row, since stack order is not catalogue order.
        d.selectOperator(row);
        HDRSlider* s = d.pageControls(d.pageIndexOfRow(row)).m_vecSliders[0];
        // The target always lies far from the present value, so the move is a real change: 0.3
        // goes to 0.9, and 0.5 goes to 0.1.
        s->setValueRel(s->valueRel() < 0.5f ? 0.9f : 0.1f);
        emit s->valueUpdated();
    };
    auto menuOn = [stack](int row) {
        // The items have just changed, so the layout is forced before visualItemRect is asked for
        // the row's place. The menu is built for that point and deleted at once; the actions are
        // members of the list and are triggered afterwards.
        stack->doItemsLayout();
        delete stack->buildContextMenu(stack->visualItemRect(stack->item(row)).center());
    };

    // The order matters, as each action works on the stack the previous one left. After "copy"
    // there are three entries, "uncheck" turns row 1 off, "remove" leaves two and "remove an
    // unchecked entry" leaves one. The number is the exact count of runs expected. "remove all"
    // clears the counter again halfway, so only the removal itself is counted.
    const std::vector<std::pair<const char*, std::pair<std::function<void()>, int>>> actions = {
        {"binding", {[&] { d.setPostProcessing(&setting); }, 0}},
        {"add", {[&] { d.addNewOperator(d.m_vecCatalogueItems[built[0]]); }, 1}},
        {"add second", {[&] { d.addNewOperator(d.m_vecCatalogueItems[built[1]]); }, 1}},
        {"copy", {[&] { d.copyOperator(stack->item(0)); }, 1}},
        {"uncheck", {[&] { stack->item(1)->setCheckState(Qt::Unchecked); }, 1}},
        {"uncheck again", {[&] { stack->item(1)->setCheckState(Qt::Unchecked); }, 0}},
        {"deactivate entry", {[&] { menuOn(0); stack->m_pDeactivateAct->trigger(); }, 1}},
        {"activate entry", {[&] { menuOn(0); stack->m_pActivateAct->trigger(); }, 1}},
        {"slider of a checked entry", {[&] { moveSlider(0); }, 1}},
        {"slider of an unchecked entry", {[&] { moveSlider(1); }, 0}},
        {"to top of a checked current row", {[&] { d.selectOperator(2); menuOn(2); stack->m_pToTopAct->trigger(); }, 1}},
        {"all on", {[&] { menuOn(0); stack->m_pFilterAllActivateAct->trigger(); }, 1}},
        {"reset", {[&] { menuOn(1); stack->m_pResetAct->trigger(); }, 1}},
        {"remove", {[&] { emit stack->itemDoubleClicked(stack->item(2)); }, 1}},
        {"all off", {[&] { menuOn(0); stack->m_pFilterAllDeactivateAct->trigger(); }, 1}},
        {"remove an unchecked entry", {[&] { emit stack->itemDoubleClicked(stack->item(1)); }, 0}},
        {"remove all", {[&] { stack->m_pFilterAllDeactivateAct->trigger(); ProgressWindowsMade() = 0; stack->m_pRemoveAllAct->trigger(); }, 1}},
    };
    for (const auto& [name, action] : actions) {
        // The counter is shared and handed out by reference, so it is cleared before each action.
        ProgressWindowsMade() = 0;
        action.first();
        EXPECT_EQ(ProgressWindowsMade(), action.second) << name;
        // List and setting must agree after every action, also after those that run nothing: same
        // length, and in each row the check mark equals bActive.
        EXPECT_EQ(int(setting.m_vecOperators.size()), stack->count()) << name;
        for (int r = 0; r < stack->count(); ++r)
            EXPECT_EQ(setting.m_vecOperators[size_t(r)].bActive, stack->item(r)->checkState() == Qt::Checked) << name;
    }
}

// A pending fit of a new series reaches the picture with the first full run of
// the dock's setting, once; a preview run leaves it pending.
TEST_F(PostProcessingStackRuns, FirstFullRunFitsThePendingPictureOnce)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    CPostProcessing setting;
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);
    HDRPostProcessingDockWidget& d = dock();
    HDRImagePreview& preview = *w.m_pImagePreview;
    d.setPostProcessing(&setting);
    const QList<int> built = builtWithSlider();
    ASSERT_GE(built.size(), 2);

    // Leaving fit mode first means that a fit seen later can only come from the pending flag.
    preview.actualSizeClicked();
    ASSERT_FALSE(preview.isFitChecked());
    w.m_bFitToScreenPending = true;
    int fw = 0, fh = 0;
    const unsigned short* fused = w.getFusionResult(&fw, &fh);
    ASSERT_NE(fused, nullptr);
    // The preview is run on the setting directly, not through the dock, and must leave both the
    // flag and the zoom mode as they were.
    setting.SetExposureSeries(w.m_pExposureSeries);
    SetPostProcessingImage(fused, fw, fh, 160, 120, true);
    setting.Process(fw, fh, true);
    EXPECT_TRUE(w.m_bFitToScreenPending);
    EXPECT_FALSE(preview.isFitChecked());

    // Cleared after the preview, so that the one run expected below belongs to the added operator.
    ProgressWindowsMade() = 0;
    d.addNewOperator(d.m_vecCatalogueItems[built[0]]);
    ASSERT_EQ(ProgressWindowsMade(), 1);
    EXPECT_FALSE(w.m_bFitToScreenPending);
    EXPECT_TRUE(preview.isFitChecked());

    // The user's own zoom stays over the next runs.
    preview.actualSizeClicked();
    // The zoom is noted after the flag has been used up; the second added operator runs the chain
    // again and must not touch it.
    const int zoom = preview.zoom();
    ProgressWindowsMade() = 0;
    d.addNewOperator(d.m_vecCatalogueItems[built[1]]);
    ASSERT_EQ(ProgressWindowsMade(), 1);
    EXPECT_FALSE(preview.isFitChecked());
    EXPECT_EQ(preview.zoom(), zoom);
}

} // namespace
