#pragma once
// Drop-down list of the widget library: focus-only wheel, optional colouring
// of the current item, right clicks in the open list reported instead of
// choosing, a signal when the list closes, optional blocking of Up and Down,
// optional widening to the content. Free helpers for indices and items.

#include <QComboBox>
#include <QPoint>
#include <climits>

namespace GUI {

class CComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CComboBox(QWidget* parent = nullptr, bool highlightCurrent = false);
    ~CComboBox() override;

    void UpdateItemColors();
    void SetTag(int tag) { m_iTag = tag; }
    int GetTag() const { return m_iTag; }
    bool IsListOpen() const { return m_bListOpen; }

    void showPopup() override;
    void hidePopup() override;

    // Up and Down change the item; owners clear it to block them.
    bool m_bArrowKeys = true;
    // At every show the minimum width becomes the minimum size hint's + 10.
    bool m_bWidenOnShow = false;

signals:
    void SigListClosed();
    void SigContextMenu(int iIndex, QPoint rGlobalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void OnCurrentIndexChanged(int iIndex);
    void OnContextMenu(QPoint rPos);

private:
    // True when the key event is Up or Down while they are blocked.
    bool CheckKeyEvent(QKeyEvent* event) const;

    bool m_bHighlightCurrent = false;
    bool m_bListOpen = false;
    int m_iTag = INT_MIN;
};

// An index outside 0..count-1 changes nothing; the earlier blocking state is
// restored afterwards.
void SetCurrentIndex(QComboBox* comboBox, int index, bool blockSignals);
// Only for combo boxes with a QStandardItemModel.
void SetComboItemSelectable(QComboBox* comboBox, int index, bool selectable);
void UpdateComboItemFonts(QComboBox* comboBox);
int CountSelectableComboItems(QComboBox* comboBox);

} // namespace GUI
