#pragma once
// The post-processing dock's list widgets: the tone-mapping list and the
// effects list of the catalogue (context menu "hinzufügen", the effects
// list's category filter entries) and the stack of chosen operators with its
// context menu, moves and drag and drop that report a new order.

#include <QListWidget>
#include <QPersistentModelIndex>
#include <QVarLengthArray>

class HDRPostProcessingDockWidget;
class QAction;
class QMenu;

// For each row of the stack in its new order, the row that item had before
// the last reorder.
extern QVarLengthArray<int, 256> g_vecStackOrder;

class HDRTonemappingListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit HDRTonemappingListWidget(QWidget* parent = nullptr);

    QAction* m_pAddAct = nullptr;
    // The item under the mouse when the last context menu opened (null over
    // empty space).
    QListWidgetItem* m_pContextItem = nullptr;

    // The menu a context menu event at pos would run (null: none), with
    // m_pContextItem set; the event handler runs it.
    virtual QMenu* buildContextMenu(const QPoint& pos);

signals:
    void contextItemAdd(QListWidgetItem* item);

public slots:
    virtual void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class HDRPostProcessListWidget : public HDRTonemappingListWidget
{
    Q_OBJECT

public:
    explicit HDRPostProcessListWidget(HDRPostProcessingDockWidget* dock, QWidget* parent = nullptr);
    HDRPostProcessingDockWidget* dock() const { return m_pDock; }

    QAction* m_pFilterAllAct = nullptr;
    QAction* m_pFilterEnhanceAct = nullptr;
    QAction* m_pFilterGeometryAct = nullptr;
    QAction* m_pFilterExposureAct = nullptr;
    QAction* m_pFilterColorizeAct = nullptr;
    QAction* m_pFilterSmoothAct = nullptr;
    QAction* m_pFilterArtisticAct = nullptr;
    QAction* m_pFilterMaskAct = nullptr;
    QAction* m_pFilterAIAct = nullptr;
    QAction* m_pFilterPanoramaAct = nullptr;
    QAction* m_pFilterNoneAct = nullptr;

    QMenu* buildContextMenu(const QPoint& pos) override;

signals:
    void contextFilterAll();
    void contextFilterEnhance();
    void contextFilterGeometry();
    void contextFilterExposure();
    void contextFilterColorize();
    void contextFilterSmooth();
    void contextFilterArtistic();
    void contextFilterMask();
    void contextFilterAI();
    void contextFilterPanorama();
    void contextFilterNone();

public slots:
    void contextClick() override;

private:
    HDRPostProcessingDockWidget* m_pDock = nullptr;
};

class _QListWidget : public QListWidget
{
    Q_OBJECT

public:
    // The dock passes itself; parent places the list (the dock when null).
    explicit _QListWidget(QWidget* dock, QWidget* parent = nullptr);

    QListWidgetItem* m_pContextItem = nullptr;
    QAction* m_pActivateAct = nullptr;
    QAction* m_pDeactivateAct = nullptr;
    QAction* m_pFilterAllActivateAct = nullptr;
    QAction* m_pFilterAllToggleAct = nullptr;
    QAction* m_pFilterAllSingleAct = nullptr;
    QAction* m_pFilterAllDeactivateAct = nullptr;
    QAction* m_pCopyAct = nullptr;
    QAction* m_pResetAct = nullptr;
    QAction* m_pToTopAct = nullptr;
    QAction* m_pToBottomAct = nullptr;
    QAction* m_pRemoveAct = nullptr;
    QAction* m_pRemoveAllAct = nullptr;

    QMenu* buildContextMenu(const QPoint& pos);
    // The list's items in row order; the caller owns the array.
    QListWidgetItem** itemSnapshot() const;
    // Fills g_vecStackOrder from the snapshot (which it frees) and emits
    // orderChanged() when the rows are not in the snapshot's order.
    void checkOrderChanged(QListWidgetItem** snapshot);
    // The row before which a drop at pos (viewport coordinates) puts the
    // dragged rows: the upper half of an item drops above it, the lower half
    // and the empty space below the last row below it.
    int dropRow(const QPoint& pos) const;

signals:
    void orderChanged();
    void contextFilterAllActivate();
    void contextFilterAllToggle();
    void contextFilterAllSingle();
    void contextFilterAllDeactivate();
    void itemContextCopyClicked(QListWidgetItem* item);
    void itemContextResetClicked(QListWidgetItem* item);
    void itemContextRemoveClicked(QListWidgetItem* item);
    void itemContextRemoveAllClicked();

private slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent* event) override;

private:
    void moveContextItem(bool toTop);
    // Puts the items, in their row order, before the row that was `to` (the
    // row count: at the end) with the list's signals blocked; they end up
    // selected, and the current item stays current when it is one of them,
    // else the first of them becomes current. Reports the new order with
    // checkOrderChanged.
    void moveItems(QList<QListWidgetItem*> items, int to);
    // The rows of the drag in progress (empty: none started here).
    QList<QPersistentModelIndex> m_vecDragRows;
    // Rows in the last snapshot.
    mutable int m_iSnapshotRows = 0;
};
