#pragma once
// The value of an XPM colour string, read once for the file check
// (model/image_file_check_more.cpp) and for the decoder program's copy of
// the file (app/decoder/main.cpp). FreeImage takes the value after the
// first " c " behind the key (tabs read as blanks; the fields here are
// parted by any white space, as libXpm parts them, and the copy gives
// FreeImage plain blanks where others part them): "#" and hexadecimal
// digits and "None" it reads itself, and so they are read here as it reads
// them, but parted from what is around them by any white space, as libXpm,
// netpbm and ImageMagick read them (FreeImage skips only blanks before the
// value and ends the digits only at a blank: a carriage return, line or
// form feed or vertical tab there it took for part of the value, and the
// copy gives it the value without them). A colour name is read as X11 and
// libXpm read it, its words (parted by any white space) up to the next key,
// joined by single blanks, and looked up among the X11 colours (rgb.txt;
// the table is written at build time by cmake/make_x11_colours.cmake):
// FreeImage is given it only as "#rrggbb", never as a name (its own lookup
// reads stack bytes it never wrote). No Qt here: the decoder program links
// FreeImage, libtiff and libc only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace XpmColour {

enum class EKind {
    Hex,         // "#" and 3, 6, 9 or 12 hexadecimal digits up to white space (FreeImage reads them)
    None,        // starting with "None" or "none" (FreeImage reads it)
    Name,        // an X11 colour name (name and rgb)
    UnknownName, // words that name no X11 colour (name)
    NoName,      // not "#" nor "None", and no word after the key
    BadHex,      // "#" and digits FreeImage does not read (name)
    NoColour,    // no " c " after the key, or a string shorter than its key
};

struct SValue
{
    EKind kind = EKind::NoColour;
    std::string name;       // Name, UnknownName: the words joined by single blanks;
                            // Hex, BadHex: "#" and what follows it up to white space
    uint8_t rgb[3] = {};    // Name: its colour
    bool asWritten = true;  // Hex, None: FreeImage reads the string's value as it stands
                            // (only blanks before it, a blank or the string's end after the digits)
};

// The value of a colour string of cpp characters a pixel (text: its bytes
// up to its first NUL byte, as FreeImage keeps them).
SValue Read(std::string_view text, size_t cpp);

// The X11 colour of a name, compared as the X server compares names: letters
// of either case alike, every other byte (blanks too) as it is; false when
// there is none of the name.
bool X11Colour(std::string_view name, uint8_t rgb[3]);

// The colour string FreeImage is given for the value: "<key> c #rrggbb" for
// a name found, "<key> c #" (a value it refuses before any lookup) for
// words that name no colour and for no word, "<key> c " and the digits or
// "None" for those it does not read as they stand; empty where FreeImage
// reads the string itself.
std::string ForFreeImage(std::string_view key, const SValue& value);

} // namespace XpmColour
