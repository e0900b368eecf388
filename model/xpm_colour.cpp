// XPM colour values as FreeImage reads "#" and "None", colour names as X11
// reads them (model/xpm_colour.h).

#include "model/xpm_colour.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace XpmColour {

namespace {

struct SX11Entry
{
    const char* name; // lower case
    uint8_t r, g, b;
};

// rgb.txt of the build machine (written into the build folder)
constexpr SX11Entry c_X11Colours[] = {
#include "x11_colour_table.inc"
};

constexpr bool XpmcBefore(const SX11Entry& a, const SX11Entry& b)
{
    return std::string_view(a.name) < std::string_view(b.name);
}
static_assert(std::is_sorted(std::begin(c_X11Colours), std::end(c_X11Colours), XpmcBefore),
              "the X11 colour table is not sorted by name");

// white space as C's isspace reads it in the C locale (libXpm parts words so)
bool XpmcSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool XpmcHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// the keys of libXpm's colour strings: symbolic, mono, grey of 4 levels,
// grey, colour
bool XpmcKey(std::string_view word)
{
    return word == "s" || word == "m" || word == "g4" || word == "g" || word == "c";
}

} // namespace

SValue Read(std::string_view text, size_t cpp)
{
    SValue v;
    if (text.size() < cpp)
        return v;
    // the fields parted by any white space (libXpm); FreeImage reads tabs
    // as blanks and parts by blanks alone (read: what it reads)
    std::string read(text.substr(cpp));
    std::replace(read.begin(), read.end(), '\t', ' ');
    std::string keys(read);
    std::replace_if(keys.begin(), keys.end(), XpmcSpace, ' ');
    const size_t c = keys.find(" c ");
    if (c == std::string::npos)
        return v;
    v.asWritten = read.find(" c ") == c;
    // (FreeImage skips blanks alone)
    size_t from = c + 3;
    while (from < keys.size() && keys[from] == ' ') {
        v.asWritten = v.asWritten && read[from] == ' ';
        ++from;
    }
    const std::string_view value = std::string_view(keys).substr(from);
    if (!value.empty() && value[0] == '#') {
        // the digits up to white space (FreeImage: up to a blank)
        const size_t end = size_t(std::find_if(value.begin(), value.end(), XpmcSpace) - value.begin());
        const std::string_view digits = value.substr(1, end - 1);
        const bool sized = digits.size() == 3 || digits.size() == 6 || digits.size() == 9 || digits.size() == 12;
        v.kind = sized && std::all_of(digits.begin(), digits.end(), XpmcHexDigit) ? EKind::Hex : EKind::BadHex;
        v.name = std::string(value.substr(0, end));
        v.asWritten = v.asWritten && (end == value.size() || read[from + end] == ' ');
        return v;
    }
    if (value.substr(0, 4) == "None" || value.substr(0, 4) == "none") {
        v.kind = EKind::None;
        return v;
    }
    // the words up to the next key (the first one, right after "c", is the
    // value's whatever it says)
    for (size_t at = 0;;) {
        while (at < value.size() && XpmcSpace(value[at]))
            ++at;
        if (at == value.size())
            break;
        size_t end = at;
        while (end < value.size() && !XpmcSpace(value[end]))
            ++end;
        const std::string_view word = value.substr(at, end - at);
        if (!v.name.empty() && XpmcKey(word))
            break;
        if (!v.name.empty())
            v.name += ' ';
        v.name += word;
        at = end;
    }
    if (v.name.empty())
        v.kind = EKind::NoName;
    else
        v.kind = X11Colour(v.name, v.rgb) ? EKind::Name : EKind::UnknownName;
    return v;
}

bool X11Colour(std::string_view name, uint8_t rgb[3])
{
    std::string lower(name);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    const SX11Entry* end = std::end(c_X11Colours);
    const SX11Entry* e = std::lower_bound(std::begin(c_X11Colours), end, lower,
                                          [](const SX11Entry& entry, const std::string& n) {
                                              return std::string_view(entry.name) < std::string_view(n);
                                          });
    if (e == end || std::string_view(e->name) != lower)
        return false;
    rgb[0] = e->r;
    rgb[1] = e->g;
    rgb[2] = e->b;
    return true;
}

std::string ForFreeImage(std::string_view key, const SValue& value)
{
    switch (value.kind) {
    case EKind::Name: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", value.rgb[0], value.rgb[1], value.rgb[2]);
        return std::string(key) + " c " + hex;
    }
    case EKind::UnknownName:
    case EKind::NoName:
        return std::string(key) + " c #";
    case EKind::Hex:
        return value.asWritten ? std::string() : std::string(key) + " c " + value.name;
    case EKind::None:
        return value.asWritten ? std::string() : std::string(key) + " c None";
    default:
        return std::string();
    }
}

} // namespace XpmColour
