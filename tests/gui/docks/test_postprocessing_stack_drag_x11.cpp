// Dragging rows of the post-processing dock's stack with the mouse on a real
// X screen (Xvfb): the dragged rows move (the same items, none lost or
// doubled, check states and data kept), the bound setting's operators follow
// row for row, and the list reports the new order once. The test program
// runs itself again under xvfb-run with the xcb platform.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

using Dock = HDRPostProcessingDockWidget;

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Where the pointer lets go, relative to a row of the list.
enum class EDrop { UpperHalf, LowerHalf, BelowLastRow, AboveList };

class StackDragX11 : public TestSupport::CSharedMainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        if (OnX11())
            CSharedMainWindowSuite::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        if (OnX11())
            CSharedMainWindowSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        if (!OnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        w().setGeometry(0, 0, 1200, 1000);
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
        // The dock on its own, as high as the screen, so the list fits.
        d().setFloating(true);
        d().setGeometry(1300, 0, 500, 1070);
        d().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d()));
        build();
    }
    // Four different operators bound to the dock, the third one switched
    // off, and the list on screen.
    void build()
    {
        d().setPostProcessing(nullptr);
        m_Setting.m_vecOperators.clear();
        d().setPostProcessing(&m_Setting);
        int added = 0;
        for (int i = 0; i < d().m_vecCatalogue.size() && added < 4; ++i) {
            d().addNewOperator(d().m_vecCatalogueItems[i]);
            ++added;
        }
        ASSERT_EQ(added, 4);
        stack()->item(2)->setCheckState(Qt::Unchecked);
        ASSERT_FALSE(m_Setting.m_vecOperators[2].bActive);
        // The expert mode shows the stack.
        if (!d().m_pModeExpertButton->isChecked())
            d().m_pModeExpertButton->click();
        ASSERT_TRUE(stack()->isVisible());
        showList();
        // The whole list is on screen and the pointer reaches its rows.
        ASSERT_EQ(stack()->viewport()->visibleRegion().boundingRect(), stack()->viewport()->rect());
        for (int r = 0; r < stack()->count(); ++r)
            ASSERT_EQ(QApplication::widgetAt(global(r, EDrop::UpperHalf)), stack()->viewport()) << r;

        m_vecItems.clear();
        for (int r = 0; r < stack()->count(); ++r)
            m_vecItems << stack()->item(r);
        m_vecNames.clear();
        for (const SPostProcessingOperator& op : m_Setting.m_vecOperators)
            m_vecNames << op.strName;
        m_Setting.m_bChanged = false;
    }
    void TearDown() override
    {
        if (!OnX11())
            return;
        stack()->setSelectionMode(QAbstractItemView::SingleSelection);
        d().setPostProcessing(nullptr);
    }

    Dock& d() { return *w().m_pPostProcessingDockWidget; }
    // Scrolls the dock's contents to the list.
    void showList()
    {
        for (QWidget* p = stack()->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                // Its bottom edge 10 pixels above the viewport's (the area's
                // own ensureWidgetVisible only shows a list's current row).
                QApplication::processEvents();
                const int bottom = stack()->mapTo(area->widget(), QPoint(0, stack()->height())).y();
                area->verticalScrollBar()->setValue(bottom + 10 - area->viewport()->height());
                break;
            }
        QApplication::processEvents();
    }
    _QListWidget* stack() { return d().m_pChoosenFilterList; }

    // A point of the list's viewport.
    QPoint local(int row, EDrop where)
    {
        const QRect rect = stack()->visualItemRect(stack()->item(row));
        switch (where) {
        case EDrop::UpperHalf:
            return QPoint(rect.center().x(), rect.top() + rect.height() / 4);
        case EDrop::LowerHalf:
            return QPoint(rect.center().x(), rect.bottom() - rect.height() / 4);
        case EDrop::BelowLastRow:
            return QPoint(rect.center().x(), stack()->visualItemRect(stack()->item(stack()->count() - 1)).bottom() + 4);
        case EDrop::AboveList:
            return QPoint(rect.center().x(), -12);
        }
        return {};
    }
    QPoint global(int row, EDrop where) { return stack()->viewport()->mapToGlobal(local(row, where)); }

    // Presses on a row, moves the pointer past the drag distance and lets go
    // at the target (after `during` ran while the drag is on); true when the
    // drag ended.
    bool drag(int fromRow, QPoint target, const std::function<void()>& during = {})
    {
        QWidget* viewport = stack()->viewport();
        const QPoint from = local(fromRow, EDrop::UpperHalf);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(1, 1));
        bool dropped = false;
        // Runs inside the drag's own event loop.
        QTimer::singleShot(50, viewport, [&] {
            QTest::mouseMove(viewport, target + QPoint(0, 1));
            if (during)
                during();
            QTest::mouseMove(viewport, target);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
            dropped = true;
        });
        QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 4, 1));
        const bool ended = QTest::qWaitFor([&] { return dropped; }, 5000);
        QApplication::processEvents();
        return ended;
    }

    CPostProcessing m_Setting;
    QList<QListWidgetItem*> m_vecItems;  // the rows before the drag
    QStringList m_vecNames;              // the operators before the drag
};

} // namespace

TEST(StackDragUnderXvfb, RunsOnAScreen)
{
    if (OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("StackDragX11.*"),
                              QStringLiteral("[  PASSED  ] 3 tests"));
}

TEST_F(StackDragX11, DraggedRowsMoveAndTheSettingFollows)
{
    const struct
    {
        const char* name;
        QList<int> dragged;  // selected rows; the pointer presses on the first
        int targetRow;
        EDrop where;
        std::vector<int> order;  // old row of each new row
    } cases[] = {
        {"one row down", {0}, 1, EDrop::LowerHalf, {1, 0, 2, 3}},
        {"one row up", {2}, 1, EDrop::UpperHalf, {0, 2, 1, 3}},
        {"to the first place", {3}, 0, EDrop::UpperHalf, {3, 0, 1, 2}},
        {"to the last place", {1}, 3, EDrop::BelowLastRow, {0, 2, 3, 1}},
        {"onto itself", {1}, 1, EDrop::LowerHalf, {0, 1, 2, 3}},
        {"onto the row below's upper half", {1}, 2, EDrop::UpperHalf, {0, 1, 2, 3}},
        {"beside the list", {1}, 0, EDrop::AboveList, {0, 1, 2, 3}},
        {"several rows", {0, 2}, 3, EDrop::LowerHalf, {1, 3, 0, 2}},
        {"several rows to the top", {3, 1}, 0, EDrop::UpperHalf, {1, 3, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        if (HasFatalFailure())
            return;
        const std::vector<Qt::CheckState> checks = {Qt::Checked, Qt::Checked, Qt::Unchecked, Qt::Checked};
        for (int r = 0; r < 4; ++r)
            ASSERT_EQ(stack()->item(r)->checkState(), checks[size_t(r)]);
        QList<QVariant> data;
        QList<qint64> icons;
        for (QListWidgetItem* item : m_vecItems) {
            data << item->data(Qt::UserRole);
            icons << item->icon().cacheKey();
        }
        const bool several = c.dragged.size() > 1;
        if (several) {
            // The list selects one row at a time (selecting a row makes it
            // the only one); the others join by code. Pressing on a
            // selected row then keeps them for the drag.
            stack()->setSelectionMode(QAbstractItemView::ExtendedSelection);
            d().selectOperator(c.dragged[0]);
            for (int k = 1; k < c.dragged.size(); ++k)
                stack()->item(c.dragged[k])->setSelected(true);
            ASSERT_EQ(stack()->selectedItems().size(), c.dragged.size());
        }
        QSignalSpy order(stack(), &_QListWidget::orderChanged);
        QListWidgetItem* pressed = stack()->item(c.dragged[0]);
        ASSERT_TRUE(drag(c.dragged[0], local(c.targetRow, c.where)));

        const bool moved = c.order != std::vector<int>({0, 1, 2, 3});
        EXPECT_EQ(order.count(), moved ? 1 : 0);
        if (moved) {
            EXPECT_EQ(std::vector<int>(g_vecStackOrder.begin(), g_vecStackOrder.end()), c.order);
        }
        // The same items in the new order, with their check states, data and icons.
        ASSERT_EQ(stack()->count(), 4);
        ASSERT_EQ(m_Setting.m_vecOperators.size(), 4u);
        for (int r = 0; r < 4; ++r) {
            const int old = c.order[size_t(r)];
            QListWidgetItem* item = stack()->item(r);
            EXPECT_EQ(item, m_vecItems[old]) << "row " << r;
            EXPECT_EQ(item->checkState(), checks[size_t(old)]) << "row " << r;
            EXPECT_EQ(item->data(Qt::UserRole), data[old]) << "row " << r;
            EXPECT_EQ(item->icon().cacheKey(), icons[old]) << "row " << r;
            EXPECT_EQ(m_Setting.m_vecOperators[size_t(r)].strName, m_vecNames[old]) << "row " << r;
            EXPECT_EQ(m_Setting.m_vecOperators[size_t(r)].bActive, checks[size_t(old)] == Qt::Checked) << "row " << r;
            EXPECT_EQ(m_Setting.m_vecOperators[size_t(r)].uiKernelHash, data[old].toUInt()) << "row " << r;
        }
        // The pressed row is current and its page shows; a run only when it
        // is switched on.
        EXPECT_EQ(stack()->currentItem(), pressed);
        EXPECT_EQ(d().m_pOperatorPageStack->currentIndex(), d().pageIndexOfRow(stack()->currentRow()));
        EXPECT_EQ(m_Setting.m_bChanged, moved && pressed->checkState() == Qt::Checked);
        stack()->setSelectionMode(QAbstractItemView::SingleSelection);
    }
}

TEST_F(StackDragX11, MovesWithinAScrolledList)
{
    // More rows than the list shows: the drop lands on the row under the
    // pointer, not on the row with that place in an unscrolled list.
    while (stack()->count() < 40)
        d().addNewOperator(d().m_vecCatalogueItems[d().pageIndexOfRow(0)]);
    QApplication::processEvents();
    ASSERT_GT(stack()->verticalScrollBar()->maximum(), 0);
    showList();
    stack()->scrollToBottom();
    QApplication::processEvents();
    const int last = stack()->count() - 1;
    for (int r = last - 3; r <= last; ++r)
        ASSERT_EQ(QApplication::widgetAt(global(r, EDrop::UpperHalf)), stack()->viewport()) << r;
    QListWidgetItem* moving = stack()->item(last);
    QListWidgetItem* target = stack()->item(last - 2);
    m_Setting.m_vecOperators[size_t(last)].strName = QStringLiteral("moving");
    QSignalSpy order(stack(), &_QListWidget::orderChanged);
    ASSERT_TRUE(drag(last, local(last - 2, EDrop::UpperHalf)));
    EXPECT_EQ(order.count(), 1);
    ASSERT_EQ(stack()->count(), 40);
    EXPECT_EQ(stack()->item(last - 2), moving);
    EXPECT_EQ(stack()->item(last - 1), target);
    ASSERT_EQ(m_Setting.m_vecOperators.size(), 40u);
    EXPECT_EQ(m_Setting.m_vecOperators[size_t(last - 2)].strName, QStringLiteral("moving"));
}


TEST_F(StackDragX11, ARowRemovedDuringTheDragStaysRemoved)
{
    // Row 1 is dragged and taken off the stack before the drop.
    QListWidgetItem* dragged = stack()->item(1);
    QSignalSpy order(stack(), &_QListWidget::orderChanged);
    ASSERT_TRUE(drag(1, local(3, EDrop::LowerHalf), [&] { d().removeOperator(dragged); }));
    EXPECT_EQ(order.count(), 0);
    ASSERT_EQ(stack()->count(), 3);
    ASSERT_EQ(m_Setting.m_vecOperators.size(), 3u);
    const int kept[] = {0, 2, 3};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(stack()->item(r), m_vecItems[kept[r]]) << r;
        EXPECT_EQ(m_Setting.m_vecOperators[size_t(r)].strName, m_vecNames[kept[r]]) << r;
    }
}
