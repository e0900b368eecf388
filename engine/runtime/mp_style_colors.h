#pragma once
// The interface style's button colours for widgets the engine's users draw
// themselves (0xRRGGBB), set by the main window's style set-up.

// Button colour (idle) and main colour (hovered or pressed).
void MP_UI_SetStyleColors(unsigned int shade, unsigned int main);
unsigned int MP_GetStyleShadeColor();
unsigned int MP_GetStyleMainColor();
