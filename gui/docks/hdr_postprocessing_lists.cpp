/*
 * Builds the right-click menus of three list widgets and lets the rows of one of them be reordered
 * by menu or by dragging. Opening a menu stores the item under the cursor in m_pContextItem;
 * contextClick then finds the chosen action by comparing sender() with the action members. Most
 * clicks end as signals, while checking, unchecking and moving rows are done here. Each move goes
 * through moveItems, which takes a snapshot of the rows, rearranges them and hands the snapshot to
 * checkOrderChanged, which fills the global g_vecStackOrder before it emits orderChanged.
 */
#include "gui/docks/hdr_postprocessing_lists.h"

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <memory>

// Entry i is the row that the item now at row i had in the snapshot: after A B C became C A B it
// holds 2, 0, 1. All lists share it, so a receiver of orderChanged has to read it before the next
// move.
QVarLengthArray<int, 256> g_vecStackOrder;

namespace {

// The action is a child of the list, not of a menu, so it outlives each menu it is shown in and
// can be added to the next one.
QAction* MakeAction(QListWidget* list, const char* icon, const QString& text)
{
    auto* act = new QAction(QIcon::fromTheme(QLatin1String(icon), QIcon()), text, list);
    return act;
}

// Runs a built menu at the event's position and lets the base see the event.
void RunMenu(QMenu* menu, QContextMenuEvent* event)
{
    if (!menu)
        return;
    // The menu is built anew for each click and would otherwise pile up as a child of the list.
    // exec() returns once it is closed, so it can go right after.
    std::unique_ptr<QMenu> owned(menu);
    owned->exec(event->globalPos());
}

} // namespace

// ---- catalogue lists ----

HDRTonemappingListWidget::HDRTonemappingListWidget(QWidget* parent)
    : QListWidget(parent)
{
    m_pAddAct = MakeAction(this, "KontextMenuTMadd", tr("hinzufügen"));
    connect(m_pAddAct, &QAction::triggered, this, &HDRTonemappingListWidget::contextClick);
}

// Returns null on a spot without an item, and RunMenu then shows nothing. The item is kept in
// m_pContextItem because the triggered action carries no position.
QMenu* HDRTonemappingListWidget::buildContextMenu(const QPoint& pos)
{
    m_pContextItem = itemAt(pos);
    if (!m_pContextItem)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->addAction(m_pAddAct);
    return menu;
}

void HDRTonemappingListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    RunMenu(buildContextMenu(event->pos()), event);
    QListWidget::contextMenuEvent(event);
}

void HDRTonemappingListWidget::contextClick()
{
    if (sender() == m_pAddAct)
        emit contextItemAdd(m_pContextItem);
}

namespace {

using FilterSignal = void (HDRPostProcessListWidget::*)();

// Members are named by pointer because the table is static while the actions belong to each
// widget; the constructor and contextClick resolve them with this->*.
struct SFilterEntry
{
    QAction* HDRPostProcessListWidget::*act;
    const char* icon;  // the all and none entries; the others by state
    const char* text;
    FilterSignal signal;
};

// In the order of the actions and of the signals.
const SFilterEntry kFilterEntries[] = {
    {&HDRPostProcessListWidget::m_pFilterAllAct, "FilterListAllActive", QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterAllAct"), &HDRPostProcessListWidget::contextFilterAll},
    {&HDRPostProcessListWidget::m_pFilterEnhanceAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterEnhanceAct"), &HDRPostProcessListWidget::contextFilterEnhance},
    {&HDRPostProcessListWidget::m_pFilterGeometryAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterGeometryAct"), &HDRPostProcessListWidget::contextFilterGeometry},
    {&HDRPostProcessListWidget::m_pFilterExposureAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterExposureAct"), &HDRPostProcessListWidget::contextFilterExposure},
    {&HDRPostProcessListWidget::m_pFilterColorizeAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterColorizeAct"), &HDRPostProcessListWidget::contextFilterColorize},
    {&HDRPostProcessListWidget::m_pFilterSmoothAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterSmoothAct"), &HDRPostProcessListWidget::contextFilterSmooth},
    {&HDRPostProcessListWidget::m_pFilterArtisticAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterArtisticAct"), &HDRPostProcessListWidget::contextFilterArtistic},
    {&HDRPostProcessListWidget::m_pFilterMaskAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterMaskAct"), &HDRPostProcessListWidget::contextFilterMask},
    {&HDRPostProcessListWidget::m_pFilterAIAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterAIAct"), &HDRPostProcessListWidget::contextFilterAI},
    {&HDRPostProcessListWidget::m_pFilterPanoramaAct, nullptr, QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterPanoramaAct"), &HDRPostProcessListWidget::contextFilterPanorama},
    {&HDRPostProcessListWidget::m_pFilterNoneAct, "FilterListAllInActive", QT_TRANSLATE_NOOP("HDRPostProcessListWidget", "m_pFilterNoneAct"), &HDRPostProcessListWidget::contextFilterNone},
};

struct SCategoryEntry
{
    QAction* HDRPostProcessListWidget::*act;
    // Independent of the place in the table: the first menu entry uses button 8. The dock has to
    // supply indices up to 8, as buildContextMenu checks no range.
    int button;  // index into the dock's category buttons
    const char* iconOn;
    const char* iconOff;
};

// The menu's category entries in menu order.
const SCategoryEntry kCategoryEntries[] = {
    {&HDRPostProcessListWidget::m_pFilterAIAct, 8, "FilterListAiActive", "FilterListAiInActive"},
    {&HDRPostProcessListWidget::m_pFilterMaskAct, 7, "FilterListMaskActive", "FilterListMaskInActive"},
    {&HDRPostProcessListWidget::m_pFilterEnhanceAct, 1, "FilterListEnhanceActive", "FilterListEnhanceInActive"},
    {&HDRPostProcessListWidget::m_pFilterGeometryAct, 2, "FilterListGeometryActive", "FilterListGeometryInActive"},
    {&HDRPostProcessListWidget::m_pFilterExposureAct, 3, "FilterListLuminanceActive", "FilterListLuminanceInActive"},
    {&HDRPostProcessListWidget::m_pFilterColorizeAct, 4, "FilterListColorActive", "FilterListColorInActive"},
    {&HDRPostProcessListWidget::m_pFilterSmoothAct, 5, "FilterListSmoothActive", "FilterListSmoothInActive"},
    {&HDRPostProcessListWidget::m_pFilterArtisticAct, 6, "FilterListArtisticActive", "FilterListArtisticInActive"},
};

} // namespace

HDRPostProcessListWidget::HDRPostProcessListWidget(HDRPostProcessingDockWidget* dock, QWidget* parent)
    : HDRTonemappingListWidget(parent ? parent : dock)
    , m_pDock(dock)
{
    for (const SFilterEntry& e : kFilterEntries) {
        QAction* act = MakeAction(this, e.icon ? e.icon : "", tr(e.text));
        // The icon of a category depends on its button, so buildContextMenu sets it at each
        // opening.
        if (!e.icon)
            act->setIcon(QIcon());
        this->*e.act = act;
        connect(act, &QAction::triggered, this, &HDRPostProcessListWidget::contextClick);
    }
}

// Unlike the base version this returns a menu on empty space too, then without the add entry,
// since the filter entries need no item.
QMenu* HDRPostProcessListWidget::buildContextMenu(const QPoint& pos)
{
    m_pContextItem = itemAt(pos);
    auto* menu = new QMenu(this);
    if (m_pContextItem) {
        menu->addAction(m_pAddAct);
        menu->addSeparator();
    }
    menu->addAction(m_pFilterAllAct);
    menu->addAction(m_pFilterNoneAct);
    menu->addSeparator();
    for (const SCategoryEntry& e : kCategoryEntries) {
        // A missing dock or button counts as unchecked and gives the iconOff name.
        const QPushButton* button = m_pDock ? m_pDock->filterCategoryButtons()[e.button] : nullptr;
        const QLatin1String icon(button && button->isChecked() ? e.iconOn : e.iconOff);
        (this->*e.act)->setIcon(QIcon::fromTheme(icon, QIcon()));
        (this->*e.act)->setData(icon);  // the icon's name, also without a theme
        menu->addAction(this->*e.act);
    }
    return menu;
}

void HDRPostProcessListWidget::contextClick()
{
    if (sender() == m_pAddAct)
        emit contextItemAdd(m_pContextItem);
    // The entry that created an action also holds its signal, so a new filter needs a table row
    // but no branch here.
    for (const SFilterEntry& e : kFilterEntries) {
        if (sender() == this->*e.act) {
            emit(this->*e.signal)();
            return;
        }
    }
}

// ---- stack of chosen operators ----

_QListWidget::_QListWidget(QWidget* dock, QWidget* parent)
    : QListWidget(parent ? parent : dock)
{
    struct SAct
    {
        QAction* _QListWidget::*act;
        const char* icon;
        const char* text;
    };
    const SAct acts[] = {
        {&_QListWidget::m_pActivateAct, "KontextMenuInactive", QT_TR_NOOP("aktivieren")},
        {&_QListWidget::m_pDeactivateAct, "KontextMenuActive", QT_TR_NOOP("deaktivieren")},
        {&_QListWidget::m_pFilterAllActivateAct, "StacklistAllActive", QT_TR_NOOP("m_pFilterAllActivateAct")},
        {&_QListWidget::m_pFilterAllToggleAct, "StacklistUptothis", QT_TR_NOOP("m_pFilterAllToggleAct")},
        {&_QListWidget::m_pFilterAllSingleAct, "StacklistOnlythis", QT_TR_NOOP("m_pFilterAllSingleAct")},
        {&_QListWidget::m_pFilterAllDeactivateAct, "StacklistAllInActive", QT_TR_NOOP("m_pFilterAllDeactivateAct")},
        {&_QListWidget::m_pCopyAct, "KontextMenuDuplicate", QT_TR_NOOP("kopieren")},
        {&_QListWidget::m_pResetAct, "KontextMenuToDefault", QT_TR_NOOP("zurücksetzen")},
        {&_QListWidget::m_pToTopAct, "KontextMenuTop", QT_TR_NOOP("zum Listenanfang")},
        {&_QListWidget::m_pToBottomAct, "KontextMenuBottom", QT_TR_NOOP("zum Listenende")},
        {&_QListWidget::m_pRemoveAct, "KontextMenuDelete", QT_TR_NOOP("entfernen")},
        {&_QListWidget::m_pRemoveAllAct, "KontextMenuDeleteAll", QT_TR_NOOP("alle entfernen")},
    };
    for (const SAct& a : acts) {
        // QT_TR_NOOP only marks the texts for translation; tr() looks them up here, when the
        // widget is built.
        this->*a.act = MakeAction(this, a.icon, tr(a.text));
        connect(this->*a.act, &QAction::triggered, this, &_QListWidget::contextClick);
    }
}

// On empty space the menu holds just the activate all, deactivate all and remove all entries.
QMenu* _QListWidget::buildContextMenu(const QPoint& pos)
{
    m_pContextItem = itemAt(pos);
    QListWidgetItem* item = m_pContextItem;
    auto* menu = new QMenu(this);
    if (item) {
        // A partially checked item counts as not checked and gets the activate entry.
        menu->addAction(item->checkState() == Qt::Checked ? m_pDeactivateAct : m_pActivateAct);
        menu->addSeparator();
    }
    menu->addAction(m_pFilterAllActivateAct);
    if (item) {
        menu->addAction(m_pFilterAllToggleAct);
        menu->addAction(m_pFilterAllSingleAct);
    }
    menu->addAction(m_pFilterAllDeactivateAct);
    if (item) {
        menu->addSeparator();
        menu->addAction(m_pCopyAct);
        menu->addAction(m_pResetAct);
        menu->addSeparator();
        // Moves that would change nothing are left out. Of three rows, row 0 gets only the bottom
        // entry, row 1 both and row 2 only the top one; a single row gets neither and no extra
        // separator.
        const int r = row(item);
        bool moves = false;
        if (r > 0 && count() > 1) {
            menu->addAction(m_pToTopAct);
            moves = true;
        }
        if (r < count() - 1) {
            menu->addAction(m_pToBottomAct);
            moves = true;
        }
        if (moves)
            menu->addSeparator();
        menu->addAction(m_pRemoveAct);
    } else {
        menu->addSeparator();
    }
    menu->addAction(m_pRemoveAllAct);
    return menu;
}

void _QListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    RunMenu(buildContextMenu(event->pos()), event);
    QListWidget::contextMenuEvent(event);
}

// Check states and moves are handled here. Copying, resetting and removing are left to the
// receivers of the signals.
void _QListWidget::contextClick()
{
    QObject* s = sender();
    if (s == m_pActivateAct) {
        if (m_pContextItem)
            m_pContextItem->setCheckState(Qt::Checked);
    } else if (s == m_pDeactivateAct) {
        if (m_pContextItem)
            m_pContextItem->setCheckState(Qt::Unchecked);
    } else if (s == m_pFilterAllActivateAct) {
        emit contextFilterAllActivate();
    } else if (s == m_pFilterAllToggleAct) {
        emit contextFilterAllToggle();
    } else if (s == m_pFilterAllSingleAct) {
        emit contextFilterAllSingle();
    } else if (s == m_pFilterAllDeactivateAct) {
        emit contextFilterAllDeactivate();
    } else if (s == m_pCopyAct) {
        emit itemContextCopyClicked(m_pContextItem);
    } else if (s == m_pResetAct) {
        emit itemContextResetClicked(m_pContextItem);
    } else if (s == m_pToTopAct) {
        moveContextItem(true);
    } else if (s == m_pToBottomAct) {
        moveContextItem(false);
    } else if (s == m_pRemoveAct) {
        emit itemContextRemoveClicked(m_pContextItem);
    } else if (s == m_pRemoveAllAct) {
        emit itemContextRemoveAllClicked();
    }
}

void _QListWidget::moveContextItem(bool toTop)
{
    if (!m_pContextItem || row(m_pContextItem) < 0)
        return;
    // Both targets are insertion points, not rows: count() lies behind the last row.
    moveItems({m_pContextItem}, toTop ? 0 : count());
}

// `to` is an insertion point in the order before the move, from 0 above the first row to count()
// below the last. Moving rows 1 and 3 of A B C D E to 4 gives A C B D E: the moved items end up
// side by side in their old relative order.
void _QListWidget::moveItems(QList<QListWidgetItem*> items, int to)
{
    items.removeIf([this](const QListWidgetItem* it) { return !it || row(it) < 0; });
    if (items.isEmpty())
        return;
    // Callers may pass the items in any order. Sorting by row also puts repeats side by side,
    // which std::unique needs; a repeat would enter `order` twice.
    std::sort(items.begin(), items.end(),
              [this](const QListWidgetItem* a, const QListWidgetItem* b) { return row(a) < row(b); });
    items.erase(std::unique(items.begin(), items.end()), items.end());
    to = std::clamp(to, 0, count());
    // The new order: the other rows with the moved ones put in before `to`.
    QList<QListWidgetItem*> order;
    // Ends as the number of unmoved rows above `to`. With rows 1 and 3 moving to 4 it falls from 4
    // to 2.
    int at = to;
    for (int r = 0; r < count(); ++r) {
        QListWidgetItem* it = item(r);
        if (!items.contains(it))
            order << it;
        else if (r < to)
            --at;
    }
    for (int k = 0; k < items.size(); ++k)
        order.insert(at + k, items[k]);
    // Row 1 moved to 1 or to 2 stays where it is. Selection and current item are then left alone.
    bool same = true;
    for (int r = 0; r < count() && same; ++r)
        same = order[r] == item(r);

    // Needed without a change too, because checkOrderChanged frees it and rewrites g_vecStackOrder
    // either way.
    QListWidgetItem** snapshot = itemSnapshot();
    if (!same) {
        // Read before takeItem() can shift it. An unmoved current item gives way to the first
        // moved one, so the current row lies in the new selection.
        QListWidgetItem* current = currentItem();
        if (!items.contains(current))
            current = items.first();
        // Taking and inserting would send selection and current-row signals for half-finished
        // states. The earlier blocking state returns before checkOrderChanged, or orderChanged
        // would be swallowed too.
        const bool blocked = blockSignals(true);
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            takeItem(row(*it));
        for (int k = 0; k < items.size(); ++k)
            insertItem(at + k, items[k]);
        clearSelection();
        for (QListWidgetItem* it : items)
            it->setSelected(true);
        // NoUpdate keeps the selection just made.
        setCurrentItem(current, QItemSelectionModel::NoUpdate);
        blockSignals(blocked);
    }
    checkOrderChanged(snapshot);
}

// Gives an insertion point for moveItems: the upper half of row 2 gives 2, the lower half 3. A
// point on no row gives 0 above the first row and count() elsewhere.
int _QListWidget::dropRow(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return count() > 0 && pos.y() < visualItemRect(item(0)).top() ? 0 : count();
    return pos.y() < visualRect(index).center().y() ? index.row() : index.row() + 1;
}

void _QListWidget::startDrag(Qt::DropActions supportedActions)
{
    (void)supportedActions;
    QList<QListWidgetItem*> items;
    QRect area;
    for (QListWidgetItem* item : selectedItems()) {
        if (!(item->flags() & Qt::ItemIsDragEnabled))
            continue;
        items << item;
        area |= visualItemRect(item);
    }
    if (items.isEmpty())
        return;
    QMimeData* data = mimeData(items);
    if (!data)
        return;
    // Persistent indexes follow their items when rows come or go while exec() runs, and turn
    // invalid when their own row is removed.
    m_vecDragRows.clear();
    for (QListWidgetItem* item : items)
        m_vecDragRows << QPersistentModelIndex(indexFromItem(item));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Selected rows may be scrolled out of view, so only the visible part is grabbed. The hot spot
    // counts from its corner: a cursor at (30, 50) over an area starting at (0, 40) gives (30,
    // 10).
    area &= viewport()->rect();
    if (!area.isEmpty()) {
        drag->setPixmap(viewport()->grab(area));
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - area.topLeft());
    }
    // Only the drop handler moves rows: nothing is removed here, also not
    // when the drop went elsewhere.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    m_vecDragRows.clear();
}

void _QListWidget::dropEvent(QDropEvent* event)
{
    // The base handler is not called, so auto-scrolling and the drag state are ended here.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    // Only rows of a drag this list started move; rows removed during the
    // drag have left it.
    if (event->source() != this || m_vecDragRows.isEmpty()) {
        event->ignore();
        return;
    }
    // Resolved to items before the move, because takeItem() in moveItems invalidates the indexes.
    QList<QListWidgetItem*> items;
    for (const QPersistentModelIndex& index : std::as_const(m_vecDragRows))
        if (QListWidgetItem* item = index.isValid() ? itemFromIndex(index) : nullptr)
            items << item;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (!items.isEmpty())
        moveItems(items, dropRow(event->position().toPoint()));
}

// The caller owns the array and passes it to checkOrderChanged, which frees it. m_iSnapshotRows
// holds just one length, so a second snapshot must not be taken before the first is checked.
QListWidgetItem** _QListWidget::itemSnapshot() const
{
    const int n = count();
    m_iSnapshotRows = n;
    auto** snapshot = new QListWidgetItem*[size_t(std::max(n, 1))];
    for (int i = 0; i < n; ++i)
        snapshot[i] = item(i);
    return snapshot;
}

void _QListWidget::checkOrderChanged(QListWidgetItem** snapshot)
{
    // A drop may leave more or fewer rows than the snapshot holds.
    const int n = count();
    const int rows = m_iSnapshotRows;
    bool changed = n != rows;
    for (int i = 0; i < n && i < rows && !changed; ++i)
        changed = item(i) != snapshot[i];
    // Filled even when nothing moved: three unchanged rows give 0, 1, 2. An item that is new since
    // the snapshot gets no entry, so A B C turned into C X A gives 2, 0 and the entries no longer
    // line up with the rows.
    g_vecStackOrder.clear();
    for (int i = 0; i < n; ++i) {
        const QListWidgetItem* current = item(i);
        for (int j = 0; j < rows; ++j) {
            if (snapshot[j] == current) {
                g_vecStackOrder.append(j);
                break;
            }
        }
    }
    // Freed before the signal, so a slot that moves rows again works with a snapshot of its own.
    delete[] snapshot;
    if (changed)
        emit orderChanged();
}
