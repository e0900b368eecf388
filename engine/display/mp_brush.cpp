/*
 * Keeps one cached brush stamp and draws the enlarged pixel grid of the inspector.
 * MP_UI_RenderBrushStamp compares its arguments and the current brush type with the key in s_stamp
 * and, on a difference, refills the stamp pixel by pixel from Alpha. The getters read the same
 * state, so a pointer fetched earlier dies with a rebuild or with MP_FreeBrushStamp. The loupe
 * shares nothing with the stamp and writes straight into the caller's buffer.
 */
#include "engine/display/mp_brush.h"

#include "engine/runtime/mp_settings.h"

#include <cstdlib>
#include <cstring>

namespace {

// The pixels and the key they were built for. Only a non-null pixels means that a stamp exists;
// the key is also stored when a build fails or the size is empty.
struct Stamp
{
    unsigned int* pixels = nullptr;
    int width = 0;
    int height = 0;
    int type = -1;
    int red = 0, green = 0, blue = 0;
    float opacity = 0.0f;
    int builds = 0;
};

Stamp s_stamp;

// Falls linearly from 32 at metric 0 to 0 at metric t, truncated before opacity is applied. With t
// = 32, metric 16 gives 16, and 8 at opacity 0.5.
inline int Soft(float metric, float t, float o)
{
    return int(float(int((1.0f - metric / t) * 32.0f)) * o);
}

int Alpha(int type, int x, int y, int W, int H, float o)
{
    const int cx = W >> 1, cy = H >> 1;
    const float t = float(cx);
    const int dx = x > cx ? x - cx : cx - x;
    const int dy = y > cy ? y - cy : cy - y;
    const int maxd = dx > dy ? dx : dy;
    switch (type) {
    case 0: {
        const float rho = float(W > H ? W : H) * 0.5f;
        const float ex = float(W) * 0.5f - float(x), ey = float(H) * 0.5f - float(y);
        const float d2 = ex * ex + ey * ey, r2 = rho * rho;
        if (d2 >= r2)
            return 0;
        // Falls with the squared distance from 31 at the centre; the next line keeps pixels inside
        // the radius at 1 or more before opacity.
        int a = (255 - int((1.0f - (r2 - d2) / r2) * 255.0f)) >> 3;
        a = a > 1 ? a : 1;
        return int(float(a) * o);
    }
    case 1:
        return Soft(float(maxd), t, o);
    case 2:
        return int(16.0f * o);
    case 3: {
        const int s = dx + dy;
        return s < cx ? Soft(float(s), t, o) : 0;
    }
    case 4: {
        if (y < H / 4 || y > 3 * H / 4)
            return 0;
        // Doubling dy ends the fade a quarter of the height from the centre: at 64 x 64, dy = 16
        // gives m = 32 = t, hence 0.
        const int m = dx > 2 * dy ? dx : 2 * dy;
        return Soft(float(m), t, o);
    }
    case 5: {
        if (x < W / 4 || x > 3 * W / 4)
            return 0;
        const int m = 2 * dx > dy ? 2 * dx : dy;
        return Soft(float(m), t, o);
    }
    case 6:
        if (y < H / 4 || y >= 3 * H / 4)
            return 0;
        // The band's top row is one pixel wide, and each row below adds one pixel on either side.
        return dx <= y - H / 4 ? int(16.0f * o) : 0;
    case 7:
        if (y < H / 4 || y >= 3 * H / 4)
            return 0;
        return dx <= 3 * H / 4 - y ? int(16.0f * o) : 0;
    case 8: {
        if (y < 7 * H / 16 || y > 9 * H / 16)
            return 0;
        const int m = dx > 8 * dy ? dx : 8 * dy;
        return Soft(float(m), t, o);
    }
    case 9: {
        if (x < 7 * W / 16 || x > 9 * W / 16)
            return 0;
        const int m = 8 * dx > dy ? 8 * dx : dy;
        return Soft(float(m), t, o);
    }
    default:
        return 0;
    }
}

} // namespace

void MP_UI_RenderBrushStamp(int width, int height, int red, int green, int blue, float opacity)
{
    const int type = MP_GetBrushType();
    Stamp& s = s_stamp;
    // A missing stamp never matches, so a failed allocation is tried again even when the key is
    // unchanged.
    if (s.pixels && s.width == width && s.height == height && s.type == type && s.red == red && s.green == green &&
        s.blue == blue && s.opacity == opacity)
        return;
    std::free(s.pixels);
    s.pixels = nullptr;
    s.width = width;
    s.height = height;
    s.type = type;
    s.red = red;
    s.green = green;
    s.blue = blue;
    s.opacity = opacity;
    if (width <= 0 || height <= 0)
        return;
    // calloc leaves the pixels fully transparent, which lets the loop skip those with alpha 0.
    s.pixels = static_cast<unsigned int*>(std::calloc(size_t(width) * height, sizeof(unsigned int)));
    if (!s.pixels)
        return;
    ++s.builds;
    const unsigned int rgb = (unsigned(red & 255) << 16) | (unsigned(green & 255) << 8) | unsigned(blue & 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int a = Alpha(type, x, y, width, height, opacity);
            if (a <= 0)
                continue;
            // Opacity above 1 can exceed a byte, and the shift would then drop the high bits.
            a = a > 255 ? 255 : a;
            s.pixels[size_t(y) * width + x] = (unsigned(a) << 24) | rgb;
        }
}

const unsigned int* MP_GetBrushStampImage()
{
    return s_stamp.pixels;
}

int MP_GetBrushStampWidth()
{
    return s_stamp.pixels ? s_stamp.width : 0;
}

int MP_GetBrushStampHeight()
{
    return s_stamp.pixels ? s_stamp.height : 0;
}

int MP_GetBrushStampBuildCount()
{
    return s_stamp.builds;
}

void MP_FreeBrushStamp()
{
    std::free(s_stamp.pixels);
    s_stamp.pixels = nullptr;
    s_stamp.type = -1;
}

void MP_UI_RenderPixelLoupe(int ow, int oh, int ca, int cd, const unsigned int* patch, unsigned int* output)
{
    if (!patch || !output || ca <= 0 || cd <= 0 || ow <= 0 || oh <= 0)
        return;
    // Cells have a whole number of pixels; a remainder on the right or at the bottom is not
    // written.
    const int cw = ow / ca, ch = oh / cd;
    if (cw <= 0 || ch <= 0)
        return;
    const int ci = ca >> 1, cj = cd >> 1;
    const unsigned int white = 0xFFFFFFFFu, grey = 0xFF2E2E2Eu;
    for (int Y = 0; Y < cd * ch; ++Y) {
        const int j = Y / ch, k = Y % ch;
        for (int X = 0; X < ca * cw; ++X) {
            const int i = X / cw, l = X % cw;
            unsigned int v;
            if (l != 0 && k != 0 && l != cw - 1 && k != ch - 1)
                v = 0xFF000000u | (patch[size_t(j) * ca + i] & 0xFFFFFFu);
            else if (X != 0 && Y != 0 && X != ow - 1 && Y != oh - 1)
                v = (i == ci && j == cj) ? white : grey;
            else
                v = white;
            output[size_t(Y) * ow + X] = v;
        }
    }
}
