#pragma once
// The program's own mouse cursors: program-wide objects, default cursors until
// LoadCursors gives them their images (the main window's constructor calls it).

#include <QCursor>

extern QCursor g_CursorArrow;
extern QCursor g_CursorPipette;
extern QCursor g_CursorClosedHand;
extern QCursor g_CursorOpenHand;
extern QCursor g_CursorCross;
extern QCursor g_CursorPaint;
extern QCursor g_CursorPaintStamp;
extern QCursor g_CursorSmooth;
extern QCursor g_CursorSmoothStamp;
extern QCursor g_CursorDeGhost;
extern QCursor g_CursorClear;
extern QCursor g_CursorClearStamp;
extern QCursor g_CursorDragDirection;
extern QCursor g_CursorFill;

// Builds the fourteen cursors from the embedded 32 x 32 images. GUI thread.
void LoadCursors();
inline void CreateMouseCursors() { LoadCursors(); }
inline void CreateApplicationCursors() { LoadCursors(); }

// Makes the foundation's embedded resources (":/cursor/...") available.
void InitFoundationResources();
