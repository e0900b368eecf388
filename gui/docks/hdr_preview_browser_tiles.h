#pragma once
// The pictures of the dock's preview browsers: the displayed 16-bit RGB image
// as 8-bit RGB, each byte the high byte of its channel.

#include <cstddef>

// count 16-bit values of source into count bytes of target.
void PreviewBrowserTileBytes(const unsigned short* source, unsigned char* target, std::size_t count);
