// The post-processing dock's catalogue lists and its stack of chosen
// operators inside the real main window: context menus, the category
// filter, putting operators on the stack, moves and check states bound row
// for row to the setting, the page of the current row, the stack's height
// and the dock's project keys.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QCoreApplication>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <memory>

using TestSupport::CSharedMainWindowSuite;

namespace {

using Dock = HDRPostProcessingDockWidget;

// Binds a setting of its own to the dock of the suite's window. What a test changes on the dock or
// its filters outlives the test, so it has to be undone there or in TearDown().
class PostProcessingLists : public CSharedMainWindowSuite
{
protected:
    Dock& d() { return *w().m_pPostProcessingDockWidget; }
    void SetUp() override
    {
        // With this box checked, removing an operator opens a question that would block the test.
        // The one test that wants the question turns it on itself.
        w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        d().setPostProcessing(&m_Setting);
        // Every tone-mapping operator in view (the list starts on class 3).
        d().m_pFilterListTMImportanceAllButton->click();
    }
    void TearDown() override
    {
        // The setting belongs to the fixture and goes away with it, while the dock lives on, so
        // the binding is dropped first. The filters then return to their usual state.
        d().setPostProcessing(nullptr);
        d().m_pFilterAllButton->click();
        d().m_pFilterListTMImportance3Button->click();
    }

    // Built catalogue operators; with sliders, those whose first slider
    // shows its default and 0.1 .. 0.9 without rounding.
    QList<int> builtOperators(bool sliders = false)
    {
        // Without sliders this is simply each catalogue index. The slider variant is for tests
        // that write values and read them back.
        QList<int> found;
        for (int i = 0; i < d().m_vecCatalogue.size(); ++i) {
            if (sliders) {
                if (d().pageControls(i).m_vecSliders.isEmpty())
                    continue;
                HDRSlider* s = d().pageControls(i).m_vecSliders[0];
                bool exact = true;
                // Each value is set and read back; a slider whose steps are too coarse misses by
                // 0.002 or more and is left out. The probing leaves the slider at 0.9, so callers
                // must not expect the page to show its defaults.
                for (float v : {s->defaultValueRel(), 0.1f, 0.2f, 0.8f, 0.9f}) {
                    s->setValueRel(v);
                    exact = exact && std::fabs(s->valueRel() - v) < 0.002f;
                }
                if (!exact)
                    continue;
            }
            found << i;
        }
        return found;
    }
    // Takes a catalogue index and goes through the dock's own add path. The result is null if no
    // setting is bound.
    QListWidgetItem* add(int index) { return d().addNewOperator(d().m_vecCatalogueItems[index]); }
    // The names as the list shows them, from top to bottom. Compared with settingNames() they show
    // whether list and setting are still in step.
    QStringList stackTexts()
    {
        QStringList texts;
        for (int r = 0; r < d().m_pChoosenFilterList->count(); ++r)
            texts << d().m_pChoosenFilterList->item(r)->text();
        return texts;
    }
    QStringList settingNames()
    {
        QStringList names;
        for (const SPostProcessingOperator& op : m_Setting.m_vecOperators)
            names << op.strName;
        return names;
    }
    // A point on an item, and one below the last item.
    static QPoint itemPoint(QListWidget* list, int row)
    {
        // The list is made tall enough for its rows to lie inside the viewport, and the layout is
        // forced at once. Otherwise the item rectangles could still be those of the old size.
        list->resize(400, 30000);
        list->doItemsLayout();
        return list->visualItemRect(list->item(row)).center();
    }
    static QPoint emptyPoint(QListWidget* list)
    {
        list->resize(400, 30000);
        list->doItemsLayout();
        // 20 pixels below the last row's lower edge, where no item is hit.
        return QPoint(5, list->visualItemRect(list->item(list->count() - 1)).bottom() + 20);
    }
    // The menu's actions; a separator as null.
    static QList<QAction*> entries(QMenu* menu)
    {
        // Takes over the menu and deletes it after reading. Separators become null, so an expected
        // list can contain them without knowing their pointers. Without a menu the result is
        // empty.
        QList<QAction*> out;
        if (!menu)
            return out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? nullptr : a);
        delete menu;
        return out;
    }

    // New for each test, since GoogleTest creates a fixture object per test, so the stack starts
    // empty.
    CPostProcessing m_Setting;
};

TEST_F(PostProcessingLists, CatalogueMenusOfferAddOnlyOverAnItem)
{
    HDRTonemappingListWidget* tm = d().m_pTonemappingList;
    HDRPostProcessListWidget* fx = d().m_pPostProcessList;
    ASSERT_GT(tm->count(), 0);
    ASSERT_GT(fx->count(), 0);

    // The tone-mapping menu has nothing but the add entry, so over empty space there is no menu at
    // all and no item is remembered.
    EXPECT_EQ(tm->buildContextMenu(emptyPoint(tm)), nullptr);
    EXPECT_EQ(tm->m_pContextItem, nullptr);
    EXPECT_EQ(entries(tm->buildContextMenu(itemPoint(tm, 0))), QList<QAction*>{tm->m_pAddAct});
    // The item under the mouse is remembered when the menu is built.
    EXPECT_EQ(tm->m_pContextItem, tm->item(0));

    const QList<QAction*> filters = {fx->m_pFilterAllAct,      fx->m_pFilterNoneAct,     nullptr,
                                     fx->m_pFilterAIAct,       fx->m_pFilterMaskAct,     fx->m_pFilterEnhanceAct,
                                     fx->m_pFilterGeometryAct, fx->m_pFilterExposureAct, fx->m_pFilterColorizeAct,
                                     fx->m_pFilterSmoothAct,   fx->m_pFilterArtisticAct};
    // Unlike the tone-mapping list, this one offers its filters everywhere; the add entry and a
    // separator come in front only over an item.
    EXPECT_EQ(entries(fx->buildContextMenu(emptyPoint(fx))), filters);
    EXPECT_EQ(entries(fx->buildContextMenu(itemPoint(fx, 1))), QList<QAction*>({fx->m_pAddAct, nullptr}) + filters);
    EXPECT_EQ(fx->m_pContextItem, fx->item(1));
}

TEST_F(PostProcessingLists, ARightClickRunsTheBuiltMenu)
{
    HDRPostProcessListWidget* fx = d().m_pPostProcessList;
    QList<QAction*> shown;
    // The timer must be started before the event is sent, because the menu runs its own event loop
    // and blocks sendEvent(). The timer fires inside that loop, notes the actions and closes the
    // menu, which lets the test go on.
    QTimer::singleShot(50, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu->actions();
            menu->close();
        }
    });
    const QPoint at = emptyPoint(fx);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, fx->viewport()->mapToGlobal(at));
    QApplication::sendEvent(fx->viewport(), &event);
    // Still empty if no menu came up, so first() below has an element to return.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), fx->m_pFilterAllAct);
    EXPECT_FALSE(shown.contains(fx->m_pAddAct));
}

TEST_F(PostProcessingLists, CategoryEntriesShowTheStateOfTheirButtons)
{
    HDRPostProcessListWidget* fx = d().m_pPostProcessList;
    // cats and names run parallel. Their order is that of the menu, not that of
    // filterCategoryButtons(), where panorama stands at 0 and mask at 7.
    QAction* const cats[8] = {fx->m_pFilterAIAct,       fx->m_pFilterMaskAct,     fx->m_pFilterEnhanceAct,
                              fx->m_pFilterGeometryAct, fx->m_pFilterExposureAct, fx->m_pFilterColorizeAct,
                              fx->m_pFilterSmoothAct,   fx->m_pFilterArtisticAct};
    const char* const names[8] = {"FilterListAi", "FilterListMask", "FilterListEnhance", "FilterListGeometry",
                                  "FilterListLuminance", "FilterListColor", "FilterListSmooth", "FilterListArtistic"};
    // The order false, true matters: the pass with "all" comes last, so the single toggle after
    // the loop starts with the categories on.
    for (const bool all : {false, true}) {
        (all ? fx->m_pFilterAllAct : fx->m_pFilterNoneAct)->trigger();
        // Built only for its side effect, which brings the data of the entries up to date with the
        // buttons. The menu itself is not needed.
        delete fx->buildContextMenu(emptyPoint(fx));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(cats[k]->data().toString(), QLatin1String(names[k]) + (all ? "Active" : "InActive")) << k;
        // The panorama button keeps its state.
        EXPECT_FALSE(d().filterCategoryButtons()[0]->isChecked());
        // Hidden rows are counted in both lists, because the category filter must leave the
        // tone-mapping list alone.
        int hidden = 0, tonemappingHidden = 0;
        for (int r = 0; r < fx->count(); ++r)
            hidden += fx->item(r)->isHidden() ? 1 : 0;
        for (int r = 0; r < d().m_pTonemappingList->count(); ++r)
            tonemappingHidden += d().m_pTonemappingList->item(r)->isHidden() ? 1 : 0;
        EXPECT_EQ(hidden, all ? 0 : fx->count());
        EXPECT_EQ(tonemappingHidden, 0);
        // The headline gives shown and total. With 40 entries it would read (0/40) in the first
        // pass and (40/40) in the second.
        EXPECT_EQ(d().m_pPostProcessCollapsible->headline()->text(),
                  QStringLiteral("Post-Processing Filter (%1/%2)").arg(fx->count() - hidden).arg(fx->count()));
    }
    // One category entry toggles its own button only.
    fx->m_pFilterMaskAct->trigger();
    // The categories were on, so triggering the entry switches mask off. Button 6 stands for the
    // others that must stay as they are.
    EXPECT_FALSE(d().filterCategoryButtons()[7]->isChecked());
    EXPECT_TRUE(d().filterCategoryButtons()[6]->isChecked());
    for (int r = 0; r < fx->count(); ++r) {
        // An item carries its operator's hash as user data; that leads to the catalogue entry and
        // its category. Category number and button index agree, so type 7 belongs to button 7.
        const int i = d().findOperatorIndex(fx->item(r)->data(Qt::UserRole).toUInt());
        EXPECT_EQ(fx->item(r)->isHidden(), d().m_vecCatalogue[i].eType == 7) << r;
    }
}

TEST_F(PostProcessingLists, SearchTextHidesOtherNames)
{
    // Typed in capitals with an umlaut, so the search has to ignore case beyond plain ASCII.
    d().m_pFilterSearchLineEdit->setText(QStringLiteral("SCHÄRF"));
    int shown = 0;
    for (QListWidget* list : {static_cast<QListWidget*>(d().m_pPostProcessList)})
        for (int r = 0; r < list->count(); ++r) {
            const bool match = list->item(r)->text().contains(QStringLiteral("schärf"), Qt::CaseInsensitive);
            EXPECT_EQ(list->item(r)->isHidden(), !match) << list->item(r)->text().toStdString();
            shown += match ? 1 : 0;
        }
    // Without one match the loop would also pass for a filter that hides everything.
    EXPECT_GT(shown, 0);
    // The search field belongs to the suite's window and would go on hiding rows in later tests.
    d().m_pFilterSearchLineEdit->clear();
}

TEST_F(PostProcessingLists, AddAndDoubleClickPutOneEntryEachOnTheStack)
{
    HDRPostProcessListWidget* fx = d().m_pPostProcessList;
    int row = 0;
    // Skips greyed entries; the list has to hold at least one that is enabled.
    while (!(fx->item(row)->flags() & Qt::ItemIsEnabled))
        ++row;
    // The add action works on the item remembered while the menu was built, so the menu must be
    // built before the action is triggered.
    delete fx->buildContextMenu(itemPoint(fx, row));
    fx->m_pAddAct->trigger();
    EXPECT_EQ(d().m_pChoosenFilterList->count(), 1);
    // The signal is emitted directly, which stands in for the mouse and tests the connection
    // behind it.
    emit fx->itemDoubleClicked(fx->item(row));
    ASSERT_EQ(d().m_pChoosenFilterList->count(), 2);
    ASSERT_EQ(m_Setting.m_vecOperators.size(), 2u);
    EXPECT_EQ(stackTexts(), QStringList({fx->item(row)->text(), fx->item(row)->text()}));
    // A new entry goes to the end and becomes the current row, so it is 1 after the second add.
    EXPECT_EQ(d().m_pChoosenFilterList->currentRow(), 1);
    EXPECT_EQ(d().m_pChoosenFilterList->item(1)->checkState(), Qt::Checked);
    // The title gives active operators and all operators, in this order.
    EXPECT_EQ(d().m_pChoosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (2/2)"));
    // The catalogue item stays in its list.
    EXPECT_EQ(fx->item(row)->listWidget(), fx);
}

TEST_F(PostProcessingLists, KernelNamesAreFoundInAnyCaseAndLoadTakesTheCatalogueSpelling)
{
    EXPECT_TRUE(d().isKernelInCatalogue(QStringLiteral("mp_calcpixeltmfattal")));
    EXPECT_EQ(d().catalogueKernelName(QStringLiteral("mp_calcpixeltmfattal")), QStringLiteral("MP_calcPixelTMfattal"));
    EXPECT_FALSE(d().isKernelInCatalogue(QStringLiteral("MP_calcPixelNoSuchThing")));
    EXPECT_TRUE(d().catalogueKernelName(QStringLiteral("MP_calcPixelNoSuchThing")).isEmpty());

    QTemporaryDir dir;
    CPostProcessing written;
    SPostProcessingOperator op;
    // Saved in lower case on purpose, so that only Load() can have brought the catalogue spelling
    // back.
    op.strKernel = QStringLiteral("mp_calcpixeltmfattal");
    op.bActive = true;
    written.m_vecOperators.push_back(op);
    ASSERT_TRUE(written.SaveAs(dir.filePath(QStringLiteral("p.ini")), false));
    CPostProcessing read;
    read.SetFileName(dir.filePath(QStringLiteral("p.ini")));
    ASSERT_TRUE(read.Load());
    ASSERT_EQ(read.m_vecOperators.size(), 1u);
    EXPECT_EQ(read.m_vecOperators[0].strKernel, QStringLiteral("MP_calcPixelTMfattal"));
    // The hash has to be that of the corrected name. A hash of the lower-case spelling would not
    // lead to the catalogue entry, which the next check looks up. The fixed seed 0 keeps it the
    // same in each run.
    EXPECT_EQ(read.m_vecOperators[0].uiKernelHash, uint32_t(qHash(QStringLiteral("MP_calcPixelTMfattal"), 0)));
    EXPECT_GE(d().findOperatorIndex(read.m_vecOperators[0].uiKernelHash), 0);
}

TEST_F(PostProcessingLists, UnknownHashesAreNotFoundAndBindingSkipsThem)
{
    // The same made-up hash is given to the unknown operator below, so this also makes sure that
    // it really is unknown.
    EXPECT_EQ(d().findOperatorIndex(0xDEADBEEFu), -1);
    const QList<int> built = builtOperators();
    ASSERT_GE(built.size(), 2);
    SPostProcessingOperator unknown;
    unknown.strKernel = QStringLiteral("MP_calcPixelUnknown");
    unknown.strName = QStringLiteral("Unbekannt");
    unknown.uiKernelHash = 0xDEADBEEFu;
    unknown.bActive = true;
    SPostProcessingOperator a = d().m_vecCatalogue[built[0]];
    a.bActive = true;
    SPostProcessingOperator b = d().m_vecCatalogue[built[1]];
    b.bActive = true;
    CPostProcessing setting;
    // The unknown operator stands in the middle, so skipping it moves b from index 2 to 1. If the
    // dock dropped only the list row, rows and operators would be off by one from there on.
    setting.m_vecOperators = {a, unknown, b};
    // The report of the missing operator goes to the console, so the output is captured around the
    // binding.
    testing::internal::CaptureStdout();
    d().setPostProcessing(&setting);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Missing Effect: MP_calcPixelUnknown"), std::string::npos);
    ASSERT_EQ(setting.m_vecOperators.size(), 2u);
    EXPECT_EQ(stackTexts(), QStringList({a.strName, b.strName}));
    EXPECT_EQ(setting.m_vecOperators[1].strKernel, b.strKernel);
    EXPECT_EQ(d().pageIndexOfRow(1), built[1]);
    // One past the last row gives -1 and no page.
    EXPECT_EQ(d().pageIndexOfRow(2), -1);
    // The setting is local to this test, so the dock is unbound before it goes out of scope.
    d().setPostProcessing(nullptr);
}

TEST_F(PostProcessingLists, WithoutABoundSettingNothingIsAdded)
{
    d().setPostProcessing(nullptr);
    const QList<int> built = builtOperators();
    EXPECT_EQ(add(built[0]), nullptr);
    EXPECT_EQ(d().m_pChoosenFilterList->count(), 0);
    // An item on the list without a setting cannot be copied either.
    d().addOperator(d().m_vecCatalogueItems[built[0]], false);
    // The copy has to give up without adding a row, so the count stays at 1.
    EXPECT_EQ(d().copyOperator(d().m_pChoosenFilterList->item(0)), nullptr);
    EXPECT_EQ(d().m_pChoosenFilterList->count(), 1);
}

TEST_F(PostProcessingLists, OneRowOffersNoMovesAndNoSeparatorOfThem)
{
    _QListWidget* stack = d().m_pChoosenFilterList;
    const QList<int> built = builtOperators();
    // The entries strictly between two actions. With from at 3 and to at 7 it is mid(4, 3), thus
    // positions 4, 5 and 6.
    auto between = [](const QList<QAction*>& menu, QAction* from, QAction* to) {
        return menu.mid(menu.indexOf(from) + 1, menu.indexOf(to) - menu.indexOf(from) - 1);
    };
    add(built[0]);
    QList<QAction*> menu = entries(stack->buildContextMenu(itemPoint(stack, 0)));
    EXPECT_EQ(menu.first(), stack->m_pDeactivateAct);
    // With one row there is nothing to move, so the two separators around the moves shrink to one.
    EXPECT_EQ(between(menu, stack->m_pResetAct, stack->m_pRemoveAct), QList<QAction*>{nullptr});
    EXPECT_FALSE(menu.contains(stack->m_pToTopAct));
    EXPECT_FALSE(menu.contains(stack->m_pToBottomAct));

    add(built[1]);
    add(built[2]);
    // The first row cannot go further up and the last not further down; only the middle row has
    // both moves. The nulls are the separators around them.
    const struct
    {
        int row;
        QList<QAction*> moves;
    } cases[] = {{0, {nullptr, stack->m_pToBottomAct, nullptr}},
                 {1, {nullptr, stack->m_pToTopAct, stack->m_pToBottomAct, nullptr}},
                 {2, {nullptr, stack->m_pToTopAct, nullptr}}};
    for (const auto& c : cases)
        EXPECT_EQ(between(entries(stack->buildContextMenu(itemPoint(stack, c.row))), stack->m_pResetAct,
                          stack->m_pRemoveAct),
                  c.moves)
            << c.row;
    // Over empty space only the all-rows entries.
    EXPECT_EQ(entries(stack->buildContextMenu(emptyPoint(stack))),
              QList<QAction*>({stack->m_pFilterAllActivateAct, stack->m_pFilterAllDeactivateAct, nullptr,
                               stack->m_pRemoveAllAct}));
    // An unchecked row offers "aktivieren".
    stack->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(entries(stack->buildContextMenu(itemPoint(stack, 1))).first(), stack->m_pActivateAct);
}

TEST_F(PostProcessingLists, ToTopReordersListAndSettingWithOneOrderSignal)
{
    _QListWidget* stack = d().m_pChoosenFilterList;
    const QList<int> built = builtOperators();
    for (int k = 0; k < 3; ++k)
        add(built[k]);
    // Row 0 is made current, so that after the move the current row has the same number but
    // another operator.
    d().selectOperator(0);
    const QStringList before = settingNames();
    // The spies start after the adds and the selection, so only the moves are counted.
    QSignalSpy order(stack, &_QListWidget::orderChanged);
    QSignalSpy rows(stack, &QListWidget::currentRowChanged);
    // Sets row 2 as the row the move action works on.
    delete stack->buildContextMenu(itemPoint(stack, 2));
    stack->m_pToTopAct->trigger();
    // Position r holds the old row that now stands at r: old row 2 is on top, followed by 0 and 1.
    // The setting is reordered by the same rule.
    EXPECT_EQ(std::vector<int>(g_vecStackOrder.begin(), g_vecStackOrder.end()), std::vector<int>({2, 0, 1}));
    EXPECT_EQ(order.count(), 1);
    // The current row number is 0 before and after, so no change of row is reported. The page must
    // therefore be switched by the move itself, which the page check below confirms.
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(settingNames(), QStringList({before[2], before[0], before[1]}));
    EXPECT_EQ(stackTexts(), settingNames());
    EXPECT_EQ(stack->currentRow(), 0);
    EXPECT_EQ(d().m_pOperatorPageStack->currentIndex(), built[2]);

    delete stack->buildContextMenu(itemPoint(stack, 0));
    stack->m_pToBottomAct->trigger();
    // Old row 0 went to the end, hence 1, 2, 0. Applied to the order left by the first move, this
    // gives the original order again.
    EXPECT_EQ(std::vector<int>(g_vecStackOrder.begin(), g_vecStackOrder.end()), std::vector<int>({1, 2, 0}));
    EXPECT_EQ(settingNames(), before);

    // Rows in their old order report nothing.
    stack->checkOrderChanged(stack->itemSnapshot());
    EXPECT_EQ(order.count(), 2);
}

TEST_F(PostProcessingLists, EntriesOfOneOperatorAreIndependentAndStartAtCatalogueDefaults)
{
    // The slider variant is needed, because the values are read back from the page and rounding
    // would spoil the comparisons.
    const QList<int> built = builtOperators(true);
    ASSERT_FALSE(built.isEmpty());
    const int i = built[0];
    HDRSlider* slider = d().pageControls(i).m_vecSliders[0];
    // The test values lie on the far side of 0.5 from the default. A default of 0.3 gives 0.9 and
    // later 0.8, one of 0.7 gives 0.1 and later 0.2.
    const float def = slider->defaultValueRel();
    // The page shows another value before the operator is put on the stack.
    slider->setValueRel(def < 0.5f ? 0.9f : 0.1f);
    add(i);
    add(i);
    ASSERT_EQ(m_Setting.m_vecOperators.size(), 2u);
    // The default and not the value just set on the page: new entries take their rows from the
    // catalogue.
    EXPECT_NEAR(m_Setting.m_vecOperators[0].vecParameters[0].pfValues[0], def, 1e-6);
    EXPECT_NEAR(slider->valueRel(), def, 0.01);  // the new entry's page shows its rows

    slider->setValueRel(def < 0.5f ? 0.8f : 0.2f);
    // The value was set by code, so the signal is emitted here to do what a user's edit would. It
    // has to reach only the current entry, the second one.
    emit slider->valueUpdated();
    EXPECT_NEAR(m_Setting.m_vecOperators[1].vecParameters[0].pfValues[0], slider->valueRel(), 1e-6);
    EXPECT_NEAR(m_Setting.m_vecOperators[0].vecParameters[0].pfValues[0], def, 1e-6);
    EXPECT_TRUE(m_Setting.m_bChanged);

    // Selecting the first entry shows its rows; the copy takes the current rows.
    d().selectOperator(0);
    EXPECT_NEAR(slider->valueRel(), def, 0.01);
    // The first entry is current while the second is copied, so the value must come from the
    // copied entry's rows and not from what the page shows.
    d().copyOperator(d().m_pChoosenFilterList->item(1));
    ASSERT_EQ(m_Setting.m_vecOperators.size(), 3u);
    EXPECT_NEAR(m_Setting.m_vecOperators[2].vecParameters[0].pfValues[0],
                m_Setting.m_vecOperators[1].vecParameters[0].pfValues[0], 1e-6);
    EXPECT_EQ(d().m_pChoosenFilterList->currentRow(), 2);

    // Reset puts the rows back to the catalogue defaults.
    d().resetOperator(d().m_pChoosenFilterList->item(2));
    EXPECT_NEAR(m_Setting.m_vecOperators[2].vecParameters[0].pfValues[0], def, 1e-6);
    EXPECT_NEAR(slider->valueRel(), def, 0.01);
}

TEST_F(PostProcessingLists, BindingShowsInactiveOperatorsUncheckedWithoutARun)
{
    const QList<int> built = builtOperators();
    CPostProcessing setting;
    for (int k = 0; k < 3; ++k) {
        SPostProcessingOperator op = d().m_vecCatalogue[built[k]];
        // Only the middle operator is inactive, so a state bound to the wrong row would be
        // noticed.
        op.bActive = k != 1;
        op.strName = QStringLiteral("renamed");
        op.vecParameters = d().parameterRowsFromPage(built[k]);
        setting.m_vecOperators.push_back(op);
    }
    // Set up before the binding. No itemChanged may come out while the check states are filled in,
    // or the binding would look like a user's change and mark the setting as changed.
    QSignalSpy changed(d().m_pChoosenFilterList, &QListWidget::itemChanged);
    d().setPostProcessing(&setting);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(setting.m_bChanged);
    ASSERT_EQ(d().m_pChoosenFilterList->count(), 3);
    const Qt::CheckState expected[3] = {Qt::Checked, Qt::Unchecked, Qt::Checked};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(d().m_pChoosenFilterList->item(r)->checkState(), expected[r]) << r;
        // The display name comes from the catalogue item.
        EXPECT_EQ(setting.m_vecOperators[size_t(r)].strName, d().m_vecCatalogue[built[r]].strName);
    }
    EXPECT_EQ(d().m_pChoosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (2/3)"));
    EXPECT_TRUE(d().windowTitle().startsWith(QStringLiteral("Expertenmodus: ")));
    EXPECT_EQ(d().m_pChoosenFilterList->currentRow(), 0);

    // Checking the row switches the operator on and asks once.
    d().m_pChoosenFilterList->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(setting.m_vecOperators[1].bActive);
    EXPECT_TRUE(setting.m_bChanged);
    // Unbound before the local setting goes out of scope.
    d().setPostProcessing(nullptr);
}

TEST_F(PostProcessingLists, StackButtonsSetCheckStatesAndActiveFlags)
{
    _QListWidget* stack = d().m_pChoosenFilterList;
    const QList<int> built = builtOperators();
    for (int k = 0; k < 3; ++k)
        add(built[k]);
    // Clearing the selection leaves the current row at 2, the entry added last. Selected row and
    // current row are therefore different ones.
    stack->clearSelection();
    stack->item(1)->setSelected(true);
    // The cases build on each other, so their order matters. From three active rows the toggle
    // switches off row 2, the current one. The single action leaves only the selected row 1, the
    // next takes that away too, and the last switches the three on again. Each step changes at
    // least one row, so each must set the changed flag.
    const struct
    {
        QAction* act;
        bool on[3];
    } cases[] = {{stack->m_pFilterAllToggleAct, {true, true, false}},
                 {stack->m_pFilterAllSingleAct, {false, true, false}},
                 {stack->m_pFilterAllDeactivateAct, {false, false, false}},
                 {stack->m_pFilterAllActivateAct, {true, true, true}}};
    for (const auto& c : cases) {
        // Cleared before each action, so the flag cannot be left over from the step before.
        m_Setting.m_bChanged = false;
        c.act->trigger();
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(stack->item(r)->checkState() == Qt::Checked, c.on[r]) << r;
            EXPECT_EQ(m_Setting.m_vecOperators[size_t(r)].bActive, c.on[r]) << r;
            // The active state is held in three places, the row's check mark, the operator and the
            // dock's own list, and they must agree.
            EXPECT_EQ(d().m_vecStackActive[r], c.on[r]) << r;
        }
        EXPECT_TRUE(m_Setting.m_bChanged);
    }
}

TEST_F(PostProcessingLists, RemovingKeepsRowsAndOperatorsTogether)
{
    _QListWidget* stack = d().m_pChoosenFilterList;
    // Both entries use the same operator and so share one page, which lets the test see whose
    // values the page shows.
    const QList<int> built = builtOperators(true);
    const int i = built[0];
    add(i);
    add(i);
    HDRSlider* slider = d().pageControls(i).m_vecSliders[0];
    const float def = slider->defaultValueRel();
    const float other = def < 0.5f ? 0.9f : 0.1f;
    // Written straight into the second entry, without the page, so that the two entries can be
    // told apart by their value.
    m_Setting.m_vecOperators[1].vecParameters[0].pfValues[0] = other;

    // With safety questions "Nein" keeps the entry.
    w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    QString asked;
    // The answer is prepared before the double click, because the question box blocks until it is
    // closed.
    TestSupport::AnswerNextModal([&asked](QWidget* modal) {
        auto* box = static_cast<HDRMessageBox*>(modal);
        asked = box->text();
        box->noButton()->click();
    });
    emit stack->itemDoubleClicked(stack->item(0));
    EXPECT_EQ(asked, QStringLiteral("Soll der Operator \"%1\" aus der Liste entfernt werden?").arg(stack->item(0)->text()));
    EXPECT_EQ(stack->count(), 2);
    w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);

    // The first entry goes; the remaining one's page shows its own rows.
    stack->setCurrentRow(0);
    emit stack->itemDoubleClicked(stack->item(0));
    ASSERT_EQ(stack->count(), 1);
    ASSERT_EQ(m_Setting.m_vecOperators.size(), 1u);
    EXPECT_FLOAT_EQ(m_Setting.m_vecOperators[0].vecParameters[0].pfValues[0], other);
    // The row number of the current entry may still be 0, but the page has to be filled again from
    // the entry that moved up.
    EXPECT_NEAR(slider->valueRel(), other, 0.01);
    // The dock's list of active flags must shrink with the rows, or later rows would read the
    // flags of removed ones.
    EXPECT_EQ(d().m_vecStackActive.size(), 1);

    // Already set by the removal above; cleared so that the check below speaks for removing all
    // entries.
    m_Setting.m_bChanged = false;
    delete stack->buildContextMenu(emptyPoint(stack));
    stack->m_pRemoveAllAct->trigger();
    EXPECT_EQ(stack->count(), 0);
    EXPECT_TRUE(m_Setting.m_vecOperators.empty());
    EXPECT_TRUE(m_Setting.m_bChanged);
    EXPECT_EQ(d().m_pChoosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (0/0)"));
}

TEST_F(PostProcessingLists, StackHeightFollowsRowsAndScreenClass)
{
    const QList<int> built = builtOperators();
    const struct
    {
        // one is the height of the empty stack and thirty the height with 29 entries on it. With
        // 40 entries the height is still the same, so the list stops growing.
        int width, height, one, thirty;
    } screens[] = {{1920, 1080, 19, 539}, {2560, 1440, 24, 689}, {3840, 2160, 29, 839}};
    for (const auto& s : screens) {
        MP_InitSettings(1, s.width, s.height);
        // Emptied after the screen size was set, so that the height is computed anew for this
        // screen class.
        d().removeAllOperators();
        EXPECT_EQ(d().m_pChoosenFilterList->height(), s.one) << s.width;
        // The modulo starts over when the catalogue has fewer operators than are needed; an
        // operator may be on the stack more than once.
        for (int k = 0; k < 29; ++k)
            add(built[k % built.size()]);
        EXPECT_EQ(d().m_pChoosenFilterList->height(), s.thirty) << s.width;
        for (int k = 0; k < 11; ++k)
            add(built[k % built.size()]);
        EXPECT_EQ(d().m_pChoosenFilterList->count(), 40);
        EXPECT_EQ(d().m_pChoosenFilterList->height(), s.thirty) << s.width;
    }
    // The screen size is a global setting and goes back to the usual one. The stack is emptied
    // once more so that its height follows.
    MP_InitSettings(1, 1920, 1080);
    d().removeAllOperators();
    EXPECT_EQ(d().m_pChoosenFilterList->height(), 19);
}

TEST_F(PostProcessingLists, ProjectKeysRestoreCategoriesAndModes)
{
    QTemporaryDir dir;
    QSettings file(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    // Starts from no category, so that button 3 and the panorama button are the only ones saved as
    // checked.
    d().m_pPostProcessList->m_pFilterNoneAct->trigger();
    d().filterCategoryButtons()[3]->setChecked(true);
    // Panorama is set by hand, because the all and none entries leave that button as it is.
    d().filterCategoryButtons()[0]->setChecked(true);
    d().SaveProject(&file, dir.path());
    EXPECT_TRUE(file.value(QStringLiteral("PostProcessingDock/ExposureButton")).toBool());
    EXPECT_FALSE(file.value(QStringLiteral("PostProcessingDock/AIButton")).toBool());
    EXPECT_TRUE(file.value(QStringLiteral("PostProcessingDock/PanoramaButton")).toBool());

    // The buttons are brought into a different state than the saved one, so that what is found
    // after loading can only come from the file.
    d().m_pPostProcessList->m_pFilterAllAct->trigger();
    d().filterCategoryButtons()[0]->setChecked(false);
    // Both mode keys are overwritten in the file, so expert mode has to come from there and not
    // from the state at saving.
    file.setValue(QStringLiteral("PostProcessingDock/SplittedModeExpertChecked"), true);
    file.setValue(QStringLiteral("PostProcessingDock/SplittedModeFinishChecked"), false);
    d().LoadProject(&file, dir.path());
    // Nine buttons with panorama; exactly the two saved ones may be checked.
    for (int b = 0; b < 9; ++b)
        EXPECT_EQ(d().filterCategoryButtons()[b]->isChecked(), b == 3 || b == 0) << b;
    EXPECT_TRUE(d().m_pModeExpertButton->isChecked());
    EXPECT_FALSE(d().m_pModeFinishButton->isChecked());
    // The filter follows the loaded buttons: exposure operators with the
    // panorama flag only.
    for (int r = 0; r < d().m_pPostProcessList->count(); ++r) {
        // The catalogue index found through the item's hash fits both m_vecCatalogue, for the
        // category, and Operators(), for the panorama flag.
        const int i = d().findOperatorIndex(d().m_pPostProcessList->item(r)->data(Qt::UserRole).toUInt());
        EXPECT_EQ(!d().m_pPostProcessList->item(r)->isHidden(),
                  d().m_vecCatalogue[i].eType == 3 && d().m_Catalogue.Operators()[i].bPano)
            << r;
    }
    // TearDown() has no step of its own for the panorama button or the mode, so both are set back
    // here.
    d().filterCategoryButtons()[0]->setChecked(false);
    d().finishModeButtonClicked();
}

TEST_F(PostProcessingLists, BlendModeAndOpacityGoIntoTheComboRowExceptWhileACalculationRuns)
{
    // Looks for an operator whose page has a combo box with a real choice; with one entry the
    // index could not change.
    int i = -1;
    for (int k : builtOperators())
        if (!d().pageControls(k).m_vecComboBoxes.isEmpty() && d().pageControls(k).m_vecComboBoxes[0]->count() > 1) {
            i = k;
            break;
        }
    ASSERT_GE(i, 0);
    add(i);
    const SOperatorPageControls& page = d().pageControls(i);
    // A reference into the first operator. Adding another operator can move the vector's elements,
    // so rows and comboRow() are used only before the second add.
    std::vector<SParameterBlock>& rows = m_Setting.m_vecOperators[0].vecParameters;
    // Finds the parameter row that belongs to the combo box. If there is none it returns the first
    // row, and the assertion on the type then stops the test.
    auto comboRow = [&rows]() -> SParameterBlock& {
        for (SParameterBlock& r : rows)
            if (r.eType == eCOMBO)
                return r;
        return rows.front();
    };
    ASSERT_EQ(comboRow().eType, eCOMBO);
    // In a combo row value 0 is the blend mode and value 1 the opacity in percent, 100 for a new
    // entry.
    EXPECT_FLOAT_EQ(comboRow().pfValues[1], 100.0f);
    // Searched by the stored number and not by position, since the operator's row holds that
    // number and not the index.
    const int at = page.m_vecComboBoxes[0]->findData(12);  // "Weiches Licht"
    ASSERT_GE(at, 0);
    m_Setting.m_bChanged = false;
    page.m_vecComboBoxes[0]->setCurrentIndex(at);
    EXPECT_FLOAT_EQ(comboRow().pfValues[0], 12.0f);
    EXPECT_TRUE(m_Setting.m_bChanged);
    EXPECT_EQ(m_Setting.GetLayerEffect(0), 1u);  // a blend mode other than the colour channels

    // While the flag is set, the spin box may show the new value, but the operator's row must not
    // take it.
    MP_UI_SetCalculationRunning(1);
    page.m_vecOpacitySpinBoxes[0]->setValue(40.0);
    EXPECT_FLOAT_EQ(comboRow().pfValues[1], 100.0f);
    MP_UI_SetCalculationRunning(0);
    // A value other than the 40 already in the box, since setting the same number again would
    // report no change and reach nothing.
    page.m_vecOpacitySpinBoxes[0]->setValue(50.0);
    EXPECT_FLOAT_EQ(comboRow().pfValues[1], 50.0f);

    // A second entry shows its own blend mode on its page.
    add(i);
    // The new entry shows mode 0 and opacity 100 although the page's controls just held 12 and 50.
    // Going back to the first entry brings those values back, so they live in the operator and not
    // in the page.
    EXPECT_EQ(page.m_vecComboBoxes[0]->currentData().toInt(), 0);
    EXPECT_DOUBLE_EQ(page.m_vecOpacitySpinBoxes[0]->value(), 100.0);
    d().selectOperator(0);
    EXPECT_EQ(page.m_vecComboBoxes[0]->currentData().toInt(), 12);
    EXPECT_DOUBLE_EQ(page.m_vecOpacitySpinBoxes[0]->value(), 50.0);
}

TEST_F(PostProcessingLists, HoverShowsTheOperatorsHelpOrItsNote)
{
    HDRPostProcessListWidget* fx = d().m_pPostProcessList;
    for (int r = 0; r < fx->count(); ++r) {
        QListWidgetItem* item = fx->item(r);
        // Called directly in place of a mouse move. The list's own tooltip has to change with each
        // entry it is called for.
        d().listItemEntered(item);
        // An item with a note of its own shows that note; the others show the help found by the
        // kernel's name.
        if (!item->toolTip().isEmpty())
            EXPECT_EQ(fx->toolTip(), item->toolTip()) << r;
        else  // the catalogue help, its key where it has no translation
            EXPECT_TRUE(fx->toolTip().contains(QCoreApplication::translate(
                "PPOperators.xml",
                ("tooltip " + d().m_vecCatalogue[d().findOperatorIndex(item->data(Qt::UserRole).toUInt())].strKernel)
                    .toUtf8()
                    .constData())))
                << r;
    }
}

} // namespace
