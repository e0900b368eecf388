#pragma once
// The painter's scrolling control column. Disabling it remembers the
// vertical scroll position; enabling it again restores that position as
// long as the scroll range has not changed in between.

#include "gui/widgets/gui_scrollarea.h"

class CSePa_ScrollArea : public GUI::CScrollArea
{
    Q_OBJECT

public:
    explicit CSePa_ScrollArea(QWidget* parent = nullptr);
    ~CSePa_ScrollArea() override;

    // Nothing when the state does not change; disabling saves the position.
    void setEnabled(bool enabled);
    // Puts the saved position back when it lies inside the current range.
    void RestoreVisibleRegion();

    // -1: nothing saved.
    int m_iSavedScrollPos = -1;

public slots:
    void VerticalRangeChanged(int iMin, int iMax);
};
