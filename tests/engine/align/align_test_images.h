#pragma once
// Synthetic test images for the alignment tests: a smooth value-noise texture
// that can be evaluated at any real position, so a moved, turned or scaled copy
// of a master image is exact, and images whose red and blue channels encode
// the master coordinates (100 per pixel) so the geometry of a result can be
// read back pixel by pixel.

#include <cmath>
#include <cstdint>
#include <vector>

namespace aligntest {

inline float LatticeValue(int ix, int iy, unsigned seed)
{
    unsigned h = unsigned(ix) * 374761393u + unsigned(iy) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 65535.0f;
}

inline float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

inline float ValueNoise(float x, float y, float spacing, unsigned seed)
{
    const float gx = x / spacing, gy = y / spacing;
    const float fx0 = std::floor(gx), fy0 = std::floor(gy);
    const int ix = int(fx0), iy = int(fy0);
    const float tx = Smooth(gx - fx0), ty = Smooth(gy - fy0);
    const float a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
    const float c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1.0f - ty) + (c + (d - c) * tx) * ty;
}

// Smooth texture 0..1 (two octaves).
inline float Texture(float x, float y, unsigned seed = 1)
{
    return 0.65f * ValueNoise(x, y, 14.0f, seed) + 0.35f * ValueNoise(x, y, 6.0f, seed + 17);
}

inline uint16_t TextureValue(float x, float y, unsigned seed = 1)
{
    return uint16_t(2000.0f + 60000.0f * Texture(x, y, seed));
}

// Grey image: every channel the texture at the source point map(x, y).
template <typename Map>
std::vector<uint16_t> GreyImage(int w, int h, Map map, unsigned seed = 1)
{
    std::vector<uint16_t> img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sx, sy;
            map(float(x), float(y), sx, sy);
            const uint16_t v = TextureValue(sx, sy, seed);
            uint16_t* p = &img[(size_t(y) * w + x) * 3];
            p[0] = p[1] = p[2] = v;
        }
    return img;
}

// Coordinate image: R = 100 * sx, G = texture, B = 100 * sy for the source
// point map(x, y) (use with luminance weights 0, 1, 0).
template <typename Map>
std::vector<uint16_t> CoordImage(int w, int h, Map map, unsigned seed = 1)
{
    std::vector<uint16_t> img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sx, sy;
            map(float(x), float(y), sx, sy);
            uint16_t* p = &img[(size_t(y) * w + x) * 3];
            p[0] = uint16_t(std::lround(std::fmax(0.0f, sx) * 100.0f));
            p[1] = TextureValue(sx, sy, seed);
            p[2] = uint16_t(std::lround(std::fmax(0.0f, sy) * 100.0f));
        }
    return img;
}

inline void Identity(float x, float y, float& sx, float& sy)
{
    sx = x;
    sy = y;
}

// Mean and largest distance between the encoded coordinates of `img` and the
// pixel positions, over the rectangle [m, w - m) x [m, h - m).
struct PointError
{
    double mean;
    double max;
};

inline PointError CoordError(const std::vector<uint16_t>& img, int w, int h, int m)
{
    double sum = 0.0, mx = 0.0;
    long n = 0;
    for (int y = m; y < h - m; ++y)
        for (int x = m; x < w - m; ++x) {
            const uint16_t* p = &img[(size_t(y) * w + x) * 3];
            const double ex = p[0] / 100.0 - x, ey = p[2] / 100.0 - y;
            const double e = std::sqrt(ex * ex + ey * ey);
            sum += e;
            mx = e > mx ? e : mx;
            ++n;
        }
    return PointError{sum / double(n), mx};
}

} // namespace aligntest
