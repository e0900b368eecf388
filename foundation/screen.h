#pragma once
// Screen classes and the scaling of widget sizes by them. The screen size is
// the one the engine records at its initialisation (MP_GetScreenWidth/Height);
// before that every screen counts as small.

namespace GUI {

enum EScreenClass
{
    eSCREEN_SMALL = 0,
    eSCREEN_MEDIUM = 1,
    eSCREEN_LARGE = 2
};

// Class of a screen of the given size: large from 3264 wide or 1836 high,
// medium from 2176 wide or 1224 high.
EScreenClass ScreenClassOf(int width, int height);
// Class of the screen the engine recorded.
EScreenClass GetScreenClass();
bool IsLargeScreen();
bool IsMediumScreen();
// The base size of the screen class most panels grow by: 250, 150 or 80.
int ScreenBaseSize();

// size + size/4 (large) or size/12 (medium) times factor, rounded half away
// from zero.
int ScaleToScreen(int size, float factor = 1.0f);
// Spacings, fixed widths and margins that stay the same on every screen.
int LayoutSpacing(int value);

// Zoom limits of the image labels.
float MinZoom();
// Largest magnification in screen pixels per image pixel: 20, 15 or 10.
float MaxPixelZoom();

} // namespace GUI
