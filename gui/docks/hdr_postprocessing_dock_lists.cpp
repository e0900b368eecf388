// The catalogue lists in the dock: the category and search filter, help on
// hover, and the connections between the two lists, the stack list, its four
// hidden buttons and the dock.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "pipeline/mp_kernel_traits.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

void HDRPostProcessingDockWidget::filterButtonClicked()
{
    const bool all = sender() == m_pFilterAllButton;
    if (all || sender() == m_pFilterNoneButton)
        for (int i = 1; i < 9; ++i)
            if (filterCategoryButtons()[i])
                filterCategoryButtons()[i]->setChecked(all);
    updateFilterList();
}

std::array<GUI::CPushButton*, 4> HDRPostProcessingDockWidget::importanceButtons(bool tonemapping) const
{
    if (tonemapping)
        return {m_pFilterListTMImportanceAllButton, m_pFilterListTMImportance1Button, m_pFilterListTMImportance2Button,
                m_pFilterListTMImportance3Button};
    return {m_pFilterListImportanceAllButton, m_pFilterListImportance1Button, m_pFilterListImportance2Button,
            m_pFilterListImportance3Button};
}

// The sender becomes the only button of its group that is on; clicking the
// one already on keeps it on, so a group never ends with none on.
void HDRPostProcessingDockWidget::filterImportanceButtonClicked()
{
    for (GUI::CPushButton* b : importanceButtons(false))
        if (b)
            b->setChecked(b == sender());
    updateFilterList();
}

void HDRPostProcessingDockWidget::filterTMImportanceButtonClicked()
{
    for (GUI::CPushButton* b : importanceButtons(true))
        if (b)
            b->setChecked(b == sender());
    updateFilterTMList();
}

void HDRPostProcessingDockWidget::filterList(QListWidget* list, bool effects)
{
    if (!list)
        return;
    const QString search = m_pFilterSearchLineEdit ? m_pFilterSearchLineEdit->text() : QString();
    const bool panoramaOnly = filterCategoryButtons()[0] && filterCategoryButtons()[0]->isChecked();
    const std::array<GUI::CPushButton*, 4> importance = importanceButtons(!effects);
    const bool allClasses = !importance[0] || importance[0]->isChecked();
    const QVector<SCatalogueOperator>& operators = m_Catalogue.Operators();
    for (int r = 0; r < list->count(); ++r) {
        QListWidgetItem* item = list->item(r);
        const int i = findOperatorIndex(item->data(Qt::UserRole).toUInt());
        if (i < 0 || i >= operators.size())
            continue;
        // The tone-mapping list has no search and no category filter.
        bool shown = true;
        if (effects) {
            shown = m_vecCatalogue[i].strName.contains(search, Qt::CaseInsensitive);
            if (shown) {
                const QColor colour = item->background().color();
                for (int b = 1; b < 9; ++b)
                    if (filterCategoryButtons()[b] && g_categoryColors[b] == colour)
                        shown = filterCategoryButtons()[b]->isChecked();
            }
            if (shown && panoramaOnly && !operators[i].bPano)
                shown = false;
        }
        if (shown && !allClasses) {
            const int k = MP_GetKernelImportance(m_vecCatalogue[i].strKernel.toLatin1().constData());
            if (k >= 1 && k <= 3 && importance[size_t(k)] && !importance[size_t(k)]->isChecked())
                shown = false;
        }
        item->setHidden(!shown);
    }
    updateListHeader();
}

void HDRPostProcessingDockWidget::updateFilterList()
{
    filterList(m_pPostProcessList, true);
}

void HDRPostProcessingDockWidget::updateFilterTMList()
{
    if (!m_pTonemappingList)
        return;
    filterList(m_pTonemappingList, false);
    // The list is as high as its visible rows, with a floor by screen class.
    int visible = 0;
    for (int r = 0; r < m_pTonemappingList->count(); ++r)
        visible += m_pTonemappingList->item(r)->isHidden() ? 0 : 1;
    const int s = int(GUI::GetScreenClass());
    m_pTonemappingList->setFixedHeight(std::max(20 * s + 70, (5 * s + 18) * visible - 2));
}

void HDRPostProcessingDockWidget::listItemEntered(QListWidgetItem* item)
{
    QListWidget* list = item ? item->listWidget() : nullptr;
    // An operator missing from the catalogue is judged by entry 0.
    const int i = item ? std::max(findOperatorIndex(item->data(Qt::UserRole).toUInt()), 0) : -1;
    if (!list || i < 0 || i >= m_vecCatalogue.size())
        return;
    // A greyed catalogue operator keeps its own note; the others, and every
    // stack entry, show their help text.
    if (list != m_pChoosenFilterList && !item->toolTip().isEmpty()) {
        list->setToolTip(item->toolTip());
        return;
    }
    // Without a translation the key itself is shown.
    list->setToolTip(OperatorDock::Wrapped(operatorHelpText(i)));
}

