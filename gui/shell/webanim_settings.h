#pragma once
// What the post-processing dock's web-animation group hands to the main
// window's web-page and video exports.

#include <QString>

struct SWebAnimSettings
{
    int frames = 100;
    int jpegQuality = 80;      // 1..100
    int width = 800;           // pixels
    int focusMotion = 0;       // bit 0 left-right, bit 1 up-down, bit 2 depth
    int lightMotion = 0;       // bits as focus, plus bit 3 shadow
    int rotation = 0;          // bits 0-3 X, Y, Z axis, perspective; 0x10/0x20/0x40 shape, 0x80 lit
    int anaglyph = 0;          // 0 none, 1 red-cyan, 2 red-blue, 3 red-green
    QString author;
    QString title;
};
