// The catalogue lists in the dock: the category and search filter, help on
// hover, and the connections between the two lists, the stack list, its four
// hidden buttons and the dock.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/shell/hdr_mainwindow.h"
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

namespace {

void HighlightDock()
{
    if (g_pMainWindow)
        g_pMainWindow->highlightPostProcessingDockWidget();
}

} // namespace

void HDRPostProcessingDockWidget::filterButtonClicked()
{
    const bool all = sender() == m_pFilterAllButton;
    if (all || sender() == m_pFilterNoneButton)
        for (int i = 1; i < 9; ++i)
            if (m_apFilterCategoryButtons[i])
                m_apFilterCategoryButtons[i]->setChecked(all);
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
    const QString search = m_pFilterSearchEdit ? m_pFilterSearchEdit->text() : QString();
    const bool panoramaOnly = m_apFilterCategoryButtons[0] && m_apFilterCategoryButtons[0]->isChecked();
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
                    if (m_apFilterCategoryButtons[b] && g_categoryColors[b] == colour)
                        shown = m_apFilterCategoryButtons[b]->isChecked();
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
    filterList(m_pFilterList, true);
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
    const int i = item ? findOperatorIndex(item->data(Qt::UserRole).toUInt()) : -1;
    if (!list || i < 0)
        return;
    // A greyed operator keeps its own note; the others show their help text.
    if (!item->toolTip().isEmpty()) {
        list->setToolTip(item->toolTip());
        return;
    }
    const QByteArray key = (QStringLiteral("tooltip ") + m_vecCatalogue[i].strKernel).toUtf8();
    const QString help = QCoreApplication::translate(CATALOGUE_TR_CONTEXT, key.constData());
    list->setToolTip(OperatorDock::Wrapped(help == QLatin1String(key) ? m_vecCatalogue[i].strName : help));
}

void HDRPostProcessingDockWidget::InitializeStackConnections()
{
    if (!m_pStackList || !m_pFilterStackGroupBox)
        return;
    // The four stack buttons, hidden: the stack's context menu clicks them.
    struct SButton
    {
        GUI::CPushButton* HDRPostProcessingDockWidget::*button;
        const char* icon;
        const char* tip;
    };
    const SButton buttons[4] = {
        {&HDRPostProcessingDockWidget::m_pStackAllOnButton, "StacklistAllActive", QT_TR_NOOP("alle gewählten Filter aktivieren")},
        {&HDRPostProcessingDockWidget::m_pStackUpToButton, "StacklistUptothis", QT_TR_NOOP("alle bis zum selektierten Filter einschalten")},
        {&HDRPostProcessingDockWidget::m_pStackOnlyButton, "StacklistOnlythis", QT_TR_NOOP("nur selektierten Filter einschalten")},
        {&HDRPostProcessingDockWidget::m_pStackAllOffButton, "StacklistAllInActive", QT_TR_NOOP("alle gewählten Filter deaktivieren")},
    };
    auto* row = new QWidget(m_pFilterStackGroupBox);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    for (const SButton& b : buttons) {
        auto* button = new GUI::CPushButton(row);
        button->setFixedSize(18, 18);
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), QIcon()));
        button->setToolTip(OperatorDock::Wrapped(tr(b.tip)));
        button->hide();
        rowLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::choosenFilterButtonClicked);
        this->*b.button = button;
    }
    connect(m_pStackAllOffButton, &QPushButton::clicked, this, &HighlightDock);
    static_cast<QVBoxLayout*>(m_pFilterStackGroupBox->layout())->insertWidget(0, row);

    m_pStackList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    // Catalogue lists.
    for (HDRTonemappingListWidget* list : {static_cast<HDRTonemappingListWidget*>(m_pTonemappingList),
                                           static_cast<HDRTonemappingListWidget*>(m_pFilterList)}) {
        if (!list)
            continue;
        connect(list, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::addNewOperator);
        connect(list, &HDRTonemappingListWidget::contextItemAdd, this, &HDRPostProcessingDockWidget::addNewOperator);
    }
    if (m_pFilterList) {
        using Signal = void (HDRPostProcessListWidget::*)();
        const std::pair<Signal, GUI::CPushButton*> clicks[] = {
            {&HDRPostProcessListWidget::contextFilterAll, m_pFilterAllButton},
            {&HDRPostProcessListWidget::contextFilterEnhance, m_apFilterCategoryButtons[1]},
            {&HDRPostProcessListWidget::contextFilterGeometry, m_apFilterCategoryButtons[2]},
            {&HDRPostProcessListWidget::contextFilterExposure, m_apFilterCategoryButtons[3]},
            {&HDRPostProcessListWidget::contextFilterColorize, m_apFilterCategoryButtons[4]},
            {&HDRPostProcessListWidget::contextFilterSmooth, m_apFilterCategoryButtons[5]},
            {&HDRPostProcessListWidget::contextFilterArtistic, m_apFilterCategoryButtons[6]},
            {&HDRPostProcessListWidget::contextFilterMask, m_apFilterCategoryButtons[7]},
            {&HDRPostProcessListWidget::contextFilterAI, m_apFilterCategoryButtons[8]},
            {&HDRPostProcessListWidget::contextFilterPanorama, m_apFilterCategoryButtons[0]},
            {&HDRPostProcessListWidget::contextFilterNone, m_pFilterNoneButton},
        };
        for (const auto& [signal, button] : clicks) {
            if (!button)
                continue;
            connect(m_pFilterList, signal, button, &QAbstractButton::click);
            connect(button, &QPushButton::clicked, this, &HighlightDock);
        }
    }
    for (QListWidget* list : {static_cast<QListWidget*>(m_pTonemappingList), static_cast<QListWidget*>(m_pFilterList),
                              static_cast<QListWidget*>(m_pStackList)}) {
        if (!list)
            continue;
        list->setMouseTracking(true);
        connect(list, &QListWidget::itemClicked, this, &HighlightDock);
        connect(list, &QListWidget::itemEntered, this, &HDRPostProcessingDockWidget::listItemEntered);
    }

    // Stack list.
    _QListWidget* stack = m_pStackList;
    using D = HDRPostProcessingDockWidget;
    connect(stack, &_QListWidget::itemContextRemoveAllClicked, this, &D::removeAllOperators, Qt::DirectConnection);
    connect(stack, &QListWidget::itemDoubleClicked, this, &D::removeOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::itemContextRemoveClicked, this, &D::removeOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::itemContextCopyClicked, this, &D::copyOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::itemContextResetClicked, this, &D::resetOperator, Qt::DirectConnection);
    connect(stack, &QListWidget::itemChanged, this, &D::operatorItemChanged, Qt::DirectConnection);
    connect(stack, &QListWidget::currentRowChanged, this, &D::selectOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::orderChanged, this, &D::operatorOrderChanged, Qt::DirectConnection);
    connect(stack, &_QListWidget::contextFilterAllActivate, m_pStackAllOnButton, &QAbstractButton::click);
    connect(stack, &_QListWidget::contextFilterAllToggle, m_pStackUpToButton, &QAbstractButton::click);
    connect(stack, &_QListWidget::contextFilterAllSingle, m_pStackOnlyButton, &QAbstractButton::click);
    connect(stack, &_QListWidget::contextFilterAllDeactivate, m_pStackAllOffButton, &QAbstractButton::click);
}
