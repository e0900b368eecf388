/*
 * Extends the combo box by intercepting its events and those of its list. The constructor installs
 * an event filter on the list's viewport and routes the list's context menu request to
 * OnContextMenu, so a right click can be reported without choosing an item. Wheel and key handlers
 * decide whether the base class sees an event, while showPopup and hidePopup share m_bListOpen.
 * The free functions change the index or the item flags of a combo box, and those for items rely
 * on a QStandardItemModel.
 */
#include "gui/widgets/gui_combobox.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QWheelEvent>

namespace GUI {

CComboBox::CComboBox(QWidget* parent, bool highlightCurrent)
    : QComboBox(parent)
    , m_bHighlightCurrent(highlightCurrent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(ScaleToScreen(24, 1.25f));
    // The list's mouse events go to its viewport, not to the view itself, so the filter has to sit
    // there.
    view()->viewport()->installEventFilter(this);
    view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view(), &QWidget::customContextMenuRequested, this, &CComboBox::OnContextMenu);
    if (m_bHighlightCurrent)
        connect(this, &QComboBox::currentIndexChanged, this, &CComboBox::OnCurrentIndexChanged);
}

CComboBox::~CComboBox() = default;

void CComboBox::OnCurrentIndexChanged(int /*iIndex*/)
{
    UpdateItemColors();
}

void CComboBox::UpdateItemColors()
{
    bool ok = false;
    const uint rgb = ResolveStyleSheet(QStringLiteral("STYLE_SELECTCOLOR")).toUInt(&ok, 16);
    const int current = currentIndex();
    for (int i = 0; i < count(); ++i) {
        // If the placeholder does not resolve to a pure hexadecimal number, ok is false and the
        // current item is cleared like the rest. An empty QVariant removes the colour set for an
        // earlier current item.
        if (i == current && ok)
            setItemData(i, QColor::fromRgb(QRgb(0xff000000u | rgb)), Qt::ForegroundRole);
        else
            setItemData(i, QVariant(), Qt::ForegroundRole);
    }
}

void CComboBox::OnContextMenu(QPoint rPos)
{
    // indexAt gives an invalid index with row -1 when the click hits no item, and then nothing is
    // reported.
    const int row = view()->indexAt(rPos).row();
    if (row < 0 || row >= count())
        return;
    LogLine(QStringLiteral("GUI::CComboBox::OnContextMenu() -> Index: ") + QString::number(row));
    emit SigContextMenu(row, view()->mapToGlobal(rPos));
}

bool CComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QComboBox::eventFilter(watched, event);
    LogLine(QStringLiteral("GUI::CComboBox::eventFilter() -> MouseButtonRelease."));
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button == Qt::RightButton) {
        LogLine(QStringLiteral("GUI::CComboBox::eventFilter() -> RightButton."));
        // Consuming the release keeps the list from taking a right click as a choice. A left
        // release is passed on below and selects as usual.
        return true;
    }
    if (button == Qt::LeftButton)
        LogLine(QStringLiteral("GUI::CComboBox::eventFilter() -> LeftButton."));
    return false;
}

void CComboBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus()) {
        LogLine(QStringLiteral("GUI::CComboBox::wheelEvent -> Proceed."));
        QComboBox::wheelEvent(event);
    } else {
        LogLine(QStringLiteral("GUI::CComboBox::wheelEvent -> Ignored."));
        // Ignoring the event hands it to the parent, so a surrounding scroll area can scroll while
        // the pointer is over an unfocused box.
        event->ignore();
    }
}

bool CComboBox::CheckKeyEvent(QKeyEvent* event) const
{
    if (m_bArrowKeys || (event->key() != Qt::Key_Down && event->key() != Qt::Key_Up))
        return false;
    LogLine(QStringLiteral("GUI::CComboBox::CheckKeyEvent() -> Qt::Key_Down or Qt::Key_Up not passed to parent."));
    return true;
}

void CComboBox::keyPressEvent(QKeyEvent* event)
{
    // Returning without ignore() leaves the event accepted, so a blocked arrow key does not move
    // on to the parent either.
    if (CheckKeyEvent(event))
        return;
    QComboBox::keyPressEvent(event);
}

void CComboBox::keyReleaseEvent(QKeyEvent* event)
{
    if (CheckKeyEvent(event))
        return;
    QComboBox::keyReleaseEvent(event);
}

void CComboBox::showEvent(QShowEvent* event)
{
    if (m_bWidenOnShow) {
        const QSize hint = minimumSizeHint();
        // The hint comes from the content and not from the minimum width set here, so repeated
        // shows do not add up: a hint of 120 gives 130 each time.
        if (hint.width() >= 0 && hint.height() >= 0)
            setMinimumWidth(hint.width() + 10);
    }
    QComboBox::showEvent(event);
}

void CComboBox::showPopup()
{
    m_bListOpen = true;
    // Announces the current item as highlighted before the list opens, so listeners start from it
    // without waiting for a mouse move.
    if (currentIndex() >= 0 && currentIndex() < count())
        emit highlighted(currentIndex());
    QComboBox::showPopup();
}

void CComboBox::hidePopup()
{
    // hidePopup can be called with no list open; the flag limits the signal to one for an opened
    // list. It is cleared after the emit, so slots still see IsListOpen() as true.
    if (m_bListOpen)
        emit SigListClosed();
    m_bListOpen = false;
    QComboBox::hidePopup();
}

void SetCurrentIndex(QComboBox* comboBox, int index, bool blockSignals)
{
    if (comboBox == nullptr || index < 0 || index >= comboBox->count())
        return;
    // The argument replaces the caller's blocking for this one change: with false, signals go out
    // even if the box was blocked before.
    const bool blocked = comboBox->blockSignals(blockSignals);
    comboBox->setCurrentIndex(index);
    comboBox->blockSignals(blocked);
}

void UpdateComboItemFonts(QComboBox* comboBox)
{
    auto* model = comboBox != nullptr ? qobject_cast<QStandardItemModel*>(comboBox->model()) : nullptr;
    if (model == nullptr)
        return;
    QFont italic = comboBox->font();
    italic.setItalic(true);
    for (int i = 0; i < comboBox->count(); ++i) {
        QStandardItem* item = model->item(i, comboBox->modelColumn());
        if (item == nullptr)
            continue;
        // Items that cannot be selected are shown in italics. An empty QVariant drops the item's
        // own font, so an item made selectable again returns to the default.
        if (item->isSelectable())
            item->setData(QVariant(), Qt::FontRole);
        else
            item->setData(italic, Qt::FontRole);
    }
}

void SetComboItemSelectable(QComboBox* comboBox, int index, bool selectable)
{
    if (comboBox == nullptr || index < 0 || index >= comboBox->count())
        return;
    auto* model = qobject_cast<QStandardItemModel*>(comboBox->model());
    if (model == nullptr)
        return;
    const QModelIndex modelIndex = model->index(index, comboBox->modelColumn(), comboBox->rootModelIndex());
    QStandardItem* item = model->itemFromIndex(modelIndex);
    if (item == nullptr)
        return;
    if (item->isSelectable() != selectable)
        item->setSelectable(selectable);
    // Runs over all items, so the italics match the flags even where this item's flag was already
    // right.
    UpdateComboItemFonts(comboBox);
    comboBox->repaint();
}

int CountSelectableComboItems(QComboBox* comboBox)
{
    auto* model = comboBox != nullptr ? qobject_cast<QStandardItemModel*>(comboBox->model()) : nullptr;
    if (model == nullptr)
        return 0;
    int selectable = 0;
    for (int i = 0; i < comboBox->count(); ++i) {
        const QStandardItem* item = model->item(i, 0);
        if (item != nullptr && item->isSelectable())
            ++selectable;
    }
    return selectable;
}

} // namespace GUI

