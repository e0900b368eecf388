#include "foundation/cursors.h"

#include <QCoreApplication>
#include <QPixmap>

// A QCursor built before the application exists holds no data (a cursor with a
// shape cannot be built then at all), and such a cursor crashes on first use.
// So the cursors are given the arrow shape as soon as the application starts.

QCursor g_CursorArrow;
QCursor g_CursorPipette;
QCursor g_CursorClosedHand;
QCursor g_CursorOpenHand;
QCursor g_CursorCross;
QCursor g_CursorPaint;
QCursor g_CursorPaintStamp;
QCursor g_CursorSmooth;
QCursor g_CursorSmoothStamp;
QCursor g_CursorDeGhost;
QCursor g_CursorClear;
QCursor g_CursorClearStamp;
QCursor g_CursorDragDirection;
QCursor g_CursorFill;

void InitFoundationResources()
{
    // The resources live in a static library: register them explicitly.
    static const bool s_bDone = [] {
        Q_INIT_RESOURCE(foundation);
        return true;
    }();
    (void)s_bDone;
}

namespace {

struct SCursorDesc
{
    QCursor* pCursor;
    const char* szImage;
    int iHotX;
    int iHotY;
};

const SCursorDesc s_Cursors[] = {
    {&g_CursorArrow, ":/cursor/Cursor_Arrow.png", 1, 0},
    {&g_CursorPipette, ":/cursor/Cursor_Pipette.png", 0, 29},
    {&g_CursorClosedHand, ":/cursor/Cursor_ClosedHand.png", 9, 9},
    {&g_CursorOpenHand, ":/cursor/Cursor_OpenHand.png", 9, 9},
    {&g_CursorCross, ":/cursor/Cursor_Cross.png", 16, 15},
    {&g_CursorPaint, ":/cursor/Cursor_Paint.png", 2, 2},
    {&g_CursorPaintStamp, ":/cursor/Cursor_PaintStamp.png", 2, 2},
    {&g_CursorSmooth, ":/cursor/Cursor_Smooth.png", 6, 3},
    {&g_CursorSmoothStamp, ":/cursor/Cursor_SmoothStamp.png", 6, 3},
    {&g_CursorDeGhost, ":/cursor/Cursor_DeGhost.png", 3, 3},
    {&g_CursorClear, ":/cursor/Cursor_Clear.png", 6, 5},
    {&g_CursorClearStamp, ":/cursor/Cursor_ClearStamp.png", 6, 5},
    {&g_CursorDragDirection, ":/cursor/Cursor_DragDirection.png", 12, 12},
    {&g_CursorFill, ":/cursor/Cursor_Fill.png", 10, 21},
};

void SetDefaultCursors()
{
    for (const SCursorDesc& desc : s_Cursors)
        *desc.pCursor = QCursor(Qt::ArrowCursor);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(SetDefaultCursors)

void LoadCursors()
{
    InitFoundationResources();
    for (const SCursorDesc& desc : s_Cursors)
        *desc.pCursor = QCursor(QPixmap(QString::fromLatin1(desc.szImage)), desc.iHotX, desc.iHotY);
}
