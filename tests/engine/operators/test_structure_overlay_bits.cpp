// Output bits of the texture overlays (toning, double exposure, film frame,
// projection) and of the fog on a random picture with random textures, plain
// and layered, against the checksums of the per-pixel code they were written
// from; and the sector turn over rows against the turn of one colour, bit for
// bit.
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/operators/structure/mp_structure_light.h"
#include "engine/runtime/mp_settings.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace structure_overlay_bits_test {

namespace {

using optest::Image;

// A small generator with a fixed sequence on every platform.
struct Lcg
{
    // The whole state. The step relies on unsigned arithmetic wrapping at 32 bits, so a wider or
    // signed type would change the sequence and with it each stored checksum.
    std::uint32_t s;
    std::uint32_t Next()
    {
        s = s * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before callers take a remainder or a mask.
        return s >> 8;
    }
    // Keeps 16 bits and divides by 65535, so both 0 and 1 can occur.
    float Unit() { return static_cast<float>(Next() & 0xffff) / 65535.0f; }
};

std::uint64_t Fnv(const Image& img)
{
    // An FNV-1a style hash that takes the low byte of each value before the high one by
    // arithmetic, not by reading memory, so the result doesn't depend on the machine's byte order.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned short v : img) {
        h = (h ^ (v & 0xffu)) * 1099511628211ull;
        h = (h ^ (v >> 8)) * 1099511628211ull;
    }
    return h;
}

// Random values with runs of equal texels, black and white ones, and greys.
template <class T>
T* RandomTexture(int w, int h, unsigned seed, int full)
{
    // Comes from malloc and is handed out raw: this function keeps no hold on the block, and the
    // fixture passes it straight to an image slot.
    auto* data = static_cast<T*>(std::malloc(size_t(w) * size_t(h) * 3 * sizeof(T)));
    Lcg g{seed};
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        // One draw per texel picks its kind, so about one in sixteen is black, one white and one
        // grey.
        const unsigned kind = g.Next() % 16;
        for (int c = 0; c < 3; ++c) {
            // Drawn even when the kind then replaces it. Each texel thus uses four draws, and the
            // kind of one texel can't shift the values of those after it. A full of 255 gives 0 to
            // 255.
            unsigned v = g.Next() % unsigned(full + 1);
            if (kind == 0)
                v = 0;
            else if (kind == 1)
                v = unsigned(full);
            else if (kind == 2 && c > 0)
                v = data[i * 3];
            data[i * 3 + size_t(c)] = static_cast<T>(v);
        }
    }
    return data;
}

Image RandomPicture(int w, int h, unsigned seed)
{
    Image img(size_t(w) * size_t(h) * 3);
    Lcg g{seed};
    for (size_t i = 0; i < img.size(); i += 3) {
        // Black and white pixels make up about one in twelve each. They reach the branches for
        // zero luminance and for clipping, which random colours alone would hardly hit.
        const unsigned kind = g.Next() % 12;
        for (int c = 0; c < 3; ++c)
            img[i + size_t(c)] = static_cast<unsigned short>(g.Next() & 0xffff);
        if (kind == 0)
            img[i] = img[i + 1] = img[i + 2] = 0;
        else if (kind == 1)
            img[i] = img[i + 1] = img[i + 2] = 65535;
    }
    return img;
}

// Fills the slots that the overlay kernels read with random textures, so a wrong texel, channel or
// weight changes the checksum. Each slot has its own seed, so mixing up two of them shows as well.
class StructureOverlayBits : public structtex::TextureTest
{
protected:
    void SetUp() override
    {
        structtex::TextureTest::SetUp();
        // The last argument goes with the texel type: 6 bytes for three 16-bit channels here, 3
        // bytes for the 8-bit textures below. It must match the template argument.
        MP_UI_SetImageSlot(140, 128, 128, RandomTexture<unsigned short>(128, 128, 11u, 65535), 6);
        MP_UI_SetImageSlot(281, 768, 768, RandomTexture<unsigned char>(768, 768, 12u, 255), 3);
        MP_UI_SetImageSlot(300, 1024, 1024, RandomTexture<unsigned char>(1024, 1024, 13u, 255), 3);
        MP_UI_SetImageSlot(340, 1024, 1024, RandomTexture<unsigned char>(1024, 1024, 14u, 255), 3);
        MP_UI_SetImageSlot(520, 512, 512, RandomTexture<unsigned char>(512, 512, 15u, 255), 3);
        m_slots.insert({140, 281, 300, 340, 520});
    }
};

MP_Params Record()
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    return p;
}

// Sliders from row 0, a mask curve from m0 to m1 in maskRow, the combo in
// comboRow: method and opacity.
MP_Params Make(std::vector<float> sliders, int maskRow, float m0, float m1, int comboRow, float method, float opacity)
{
    // The order of the writes matters if rows overlap: sliders fill column 0 from row 0 on, then
    // the mask curve and finally the combo replace what is there. A negative maskRow means no
    // curve.
    MP_Params p = Record();
    for (size_t k = 0; k < sliders.size(); ++k)
        p.p[k][0] = sliders[k];
    if (maskRow >= 0)
        optest::SetCurve(&p, maskRow, m0, m1);
    p.p[comboRow][0] = method;
    p.p[comboRow][1] = opacity;
    return p;
}

TEST_F(StructureOverlayBits, OutputsKeepTheirChecksums)
{
    // 613 is no multiple of 4, 8 or 16 and 37 rows don't divide evenly among five threads, so
    // leftover pixels at row ends and uneven shares of rows are covered.
    const int w = 613, h = 37;
    const Image img = RandomPicture(w, h, 5u);
    struct Case
    {
        const char* name;
        MP_Params p;
        std::uint64_t hash;
    };
    MP_Params doubleAt = Make({1.0f / 11.0f, 0.7f, 0.6f, 0.8f}, 5, 0.2f, 1.0f, 6, 0.0f, 100.0f);
    doubleAt.p[4][0] = 0.3f;
    doubleAt.p[4][1] = 0.6f;
    MP_Params doubleLayered = doubleAt;
    // Differs from doubleAt in the opacity alone, so the pair separates the blending from the
    // overlay itself.
    doubleLayered.p[6][1] = 60.0f;
    // Fog: the line from (x1, y1) to (x2, y2) in row 4, the colour in row 5.
    const auto fog = [](std::vector<float> sliders, float x1, float y1, float x2, float y2, float method,
                        float opacity) {
        MP_Params p = Make(std::move(sliders), -1, 0, 0, 6, method, opacity);
        p.p[4][0] = x1;
        p.p[4][1] = y1;
        p.p[4][2] = x2;
        p.p[4][3] = y2;
        p.p[5][2] = 0.9f;
        p.p[5][3] = 0.8f;
        p.p[5][4] = 0.95f;
        return p;
    };
    // The third and fourth toning entries share their sliders and differ just in method and
    // opacity. Each checksum covers the whole output, so any change of rounding, seed, texture or
    // picture size alters it.
    const Case cases[] = {
        {"MP_calcPixelStructureTone", Make({0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f}, 7, 1.0f, 1.0f, 8, 0, 100),
         0x77aa0f152c30ff5full},
        {"MP_calcPixelStructureTone", Make({0.0f, 0.9f, 0.3f, 0.8f, 0.9f, 0.6f, 0.3f}, 7, 0.1f, 0.9f, 8, 0, 100),
         0x63707e5cf06d39aull},
        {"MP_calcPixelStructureTone", Make({0.0f, 0.7f, 0.5f, 0.2f, 0.1f, 0.2f, 0.7f}, 7, 1.0f, 0.3f, 8, 0, 100),
         0xfa1138958d4d4026ull},
        {"MP_calcPixelStructureTone", Make({0.0f, 0.7f, 0.5f, 0.2f, 0.1f, 0.2f, 0.7f}, 7, 1.0f, 0.3f, 8, 2, 70),
         0x47f053be8280ffeull},
        {"MP_calcPixelStructureDouble", Make({1.0f / 11.0f, 0.5f, 0.5f, 0.5f, 0.5f}, 5, 1.0f, 1.0f, 6, 0, 100),
         0x57118ba094124e5aull},
        {"MP_calcPixelStructureDouble", doubleAt, 0xaf93941790a25365ull},
        {"MP_calcPixelStructureDouble", doubleLayered, 0xd54446e3278a8dd5ull},
        {"MP_calcPixelStructureFilmframe", Make({0.0f, 0.7f}, -1, 0, 0, 2, 0, 100), 0x4742f25def5d28beull},
        {"MP_calcPixelStructureFilmframe", Make({0.0f, 0.4f}, -1, 0, 0, 2, 1, 80), 0x95a4124d841c4c8cull},
        {"MP_calcPixelStructureProjection", Make({0.0f, 0.498f, 0.7f, 1.0f}, -1, 0, 0, 4, 0, 100),
         0x726e594476c1828ull},
        {"MP_calcPixelStructureProjection", Make({0.0f, 0.8f, 0.2f, 0.0f}, -1, 0, 0, 4, 0, 100), 0x681a6378b183eabdull},
        {"MP_calcPixelStructureProjection", Make({0.0f, 0.3f, 1.0f, 0.0f}, -1, 0, 0, 4, 1, 50), 0xafb2e3b00c4e61e1ull},
        {"MP_calcPixelTiltFog", fog({0.0f, 0.5f, 0.6f, 0.5f}, 0.0f, 0.6f, 1.0f, 0.5f, 0, 100), 0x9c0d9a3ddb647600ull},
        {"MP_calcPixelTiltFog", fog({0.0f, 0.9f, 1.0f, 0.2f}, 0.3f, -0.2f, 0.7f, 1.3f, 0, 100), 0xae1d2138009ac1b4ull},
        {"MP_calcPixelTiltFog", fog({0.0f, 0.7f, 0.8f, 0.9f}, 0.0f, 0.6f, 1.0f, 0.5f, 1, 60), 0x5c8cbe9c6627d4a9ull},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " case " << i++);
        // The same checksum must come out for one thread and for five: how the rows are shared out
        // may not influence a single bit.
        for (int threads : {1, 5}) {
            MP_InitThreadCount(threads);
            const Image out = optest::RunOp(c.name, w, h, img, c.p);
            EXPECT_EQ(Fnv(out), c.hash) << std::hex << "0x" << Fnv(out) << "ull";
        }
    }
}

TEST_F(StructureOverlayBits, SectorTurnOfValuesIsTheTurnOfEachColour)
{
    // Greys, black, white, each sector's edges, hues a hair below a whole
    // turn, values above 1; then random colours.
    std::vector<float> r = {0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.99999994f, 1.0f, 1.5f, 0.2f,
                            0.3f, 0.3f, 1e-7f};
    // The three lists belong together by index. Entry 9 is (1, 0, 1e-7), whose hue lies so close
    // below a full turn that single precision rounds it to the full turn.
    std::vector<float> g = {0.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1e-7f, 0.1f, 0.2f,
                            0.3f, 0.2f, 0.0f};
    std::vector<float> b = {0.0f, 1.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1e-7f, 1e-7f, 0.0f, 0.1f, 0.3f,
                            0.2f, 0.3f, 1e-7f};
    Lcg lcg{7u};
    for (int i = 0; i < 3000; ++i) {
        r.push_back(lcg.Unit());
        // Every seventh colour has red equal to green, so ties for the largest or smallest channel
        // occur often and both versions must resolve them alike.
        g.push_back(i % 7 == 0 ? r.back() : lcg.Unit());
        b.push_back(lcg.Unit());
    }
    for (float h : {0.0f, 0.5f, -0.5f, 0.3f, -0.17f})
        for (float sigma : {-1.0f, 0.0f, 0.6f, 1.0f}) {
            // The row version works in place, so it gets copies, and r, g and b stay as input for
            // the comparison and for the next pair of h and sigma.
            std::vector<float> tr = r, tg = g, tb = b;
            MP_LightSectorTurnValues(tr.data(), tg.data(), tb.data(), int(tr.size()), h, sigma);
            for (size_t i = 0; i < r.size(); ++i) {
                float want[3];
                MP_LightSectorHSV(r[i], g[i], b[i], h, sigma, want, false);
                const float got[3] = {tr[i], tg[i], tb[i]};
                // Compares bytes, not values: 0.0 against -0.0 counts as a difference, which a
                // float comparison would let pass.
                ASSERT_EQ(0, std::memcmp(want, got, sizeof want))
                    << i << " (" << r[i] << "," << g[i] << "," << b[i] << ") h " << h << " s " << sigma << ": "
                    << want[0] << "," << want[1] << "," << want[2] << " against " << got[0] << "," << got[1] << ","
                    << got[2];
            }
        }
}

} // namespace

} // namespace structure_overlay_bits_test
