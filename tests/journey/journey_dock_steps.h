#pragma once
// Steps on the post-processing dock as a user takes them.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_postprocessing_lists.h"
#include "gui/widgets/hdr_collapsible.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace Journey {

// The dock's lists as a user opens them: the expert mode, the effect-list
// button of the dock's tool bar, then both list groups opened.
inline void ShowOperatorLists(HDRPostProcessingDockWidget& dock)
{
    if (dock.m_pModeExpertButton && !dock.m_pModeExpertButton->isChecked()) {
        testing::internal::CaptureStdout();
        QTest::mouseClick(dock.m_pModeExpertButton, Qt::LeftButton);
        testing::internal::GetCapturedStdout();
    }
    QAbstractButton* button = dock.toolbarButton(HDRPostProcessingDockWidget::eTB_EffectList);
    if (button && !button->isChecked())
        QTest::mouseClick(button, Qt::LeftButton);
    for (HDRCollapsible* group : { dock.m_pTonemappingCollapsible, dock.m_pPostProcessCollapsible })
        if (group && !group->IsOpened())
            QTest::mouseClick(group->header(), Qt::LeftButton);
    QTest::qWait(20);
}

// Scrolls the entry into view, in its list and in the dock's scroll area,
// as a user does before clicking it; its point in the list's viewport.
inline QPoint ShowListItem(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    for (QWidget* up = list->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            if (area->widget()) {
                const QPoint inArea = list->viewport()->mapTo(area->widget(), at);
                area->ensureVisible(inArea.x(), inArea.y(), 20, 60);
            }
            break;
        }
    QTest::qWait(20);
    return at;
}

} // namespace Journey
