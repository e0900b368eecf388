#include "gui/shell/hdr_application.h"

#include "engine/runtime/mp_settings.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

TEST(CalculationEventFilter, SwallowsUserInputOnly)
{
    MP_UI_SetCancelRequest(0);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent keyA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QTimerEvent timer(1);
    QEvent queued(QEvent::MetaCall);
    QEvent deferredDelete(QEvent::DeferredDelete);
    QEvent paint(QEvent::Paint);

    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&click));
    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&move));
    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&release));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&keyA));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&timer));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&queued));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&deferredDelete));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&paint));
    EXPECT_EQ(MP_GetCancelRequest(), 0);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&esc));
    EXPECT_EQ(MP_GetCancelRequest(), 1);
    MP_UI_SetCancelRequest(0);
}

} // namespace
