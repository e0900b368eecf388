#pragma once
// A stencil painter on a generated picture: a fine texture with, where asked,
// a dark dust disc. The engine's search settings and the painter's image are
// restored after each case.

#include "engine/display/mp_colordirection.h"
#include "engine/stencil/mp_stencil.h"
#include "gui/tools/stencil/stencil_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace StencilTest {

// Texture noise in 16 bits with a gentle ramp, so every place differs.
inline std::vector<unsigned short> Picture(int w, int h)
{
    std::vector<unsigned short> image(size_t(w) * size_t(h) * 3);
    uint32_t s = 12345u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                image[(size_t(y) * w + x) * 3 + c] = uint16_t(20000 + x * 40 + y * 25 + int(s >> 20) % 4000);
            }
    return image;
}

// Darkens a disc of radius r pixels around (cx, cy).
inline void AddDust(std::vector<unsigned short>& image, int w, int h, double cx, double cy, double r)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r)
                for (int c = 0; c < 3; ++c)
                    image[(size_t(y) * w + x) * 3 + c] = 2000;
}

inline SStencilData Unit(double x, double y, float radius)
{
    SStencilData d;
    d.fPntDstPosRel = QPointF(x, y);
    d.fPntSrcPosRel = QPointF(x, y);
    d.fRadiusRel = radius;
    return d;
}

// Every source disc lies in the image and clear of every target by both
// radii plus a pixel (a little rounding of the pixel grid allowed).
inline void ExpectStencilSourcesClear(CStencilPainter& p, int w, int h)
{
    const double S = std::min(w, h);
    const unsigned n = p.GetStencilCount();
    for (unsigned i = 0; i < n; ++i) {
        const SStencilData a = p.GetStencil(int(i));
        if (!a.bFindBestMatch)
            continue;
        const double r = a.fRadiusRel * S;
        const double sx = a.fPntSrcPosRel.x() * w, sy = a.fPntSrcPosRel.y() * h;
        EXPECT_GE(sx - r, -0.5) << i;
        EXPECT_LE(sx + r, w + 0.5) << i;
        EXPECT_GE(sy - r, -0.5) << i;
        EXPECT_LE(sy + r, h + 0.5) << i;
        for (unsigned j = 0; j < n; ++j) {
            const SStencilData b = p.GetStencil(int(j));
            const double d = std::hypot(sx - b.fPntDstPosRel.x() * w, sy - b.fPntDstPosRel.y() * h);
            EXPECT_GE(d, r + b.fRadiusRel * S + 1.0 - 0.75) << i << " against " << j;
        }
    }
}

class Painter : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_InitColorDirectionTable(); }
    void SetUp() override
    {
        m_iCircles = MP_stencil_circles;
        m_fOuter = MP_stencil_outer_ratio;
        m_fInner = MP_stencil_inner_ratio;
        m_fDensity = MP_stencil_spoke_density;
        m_pPainter = std::make_unique<CStencilPainter>(nullptr);
    }
    void TearDown() override
    {
        m_pPainter.reset();
        MP_stencil_circles = m_iCircles;
        MP_stencil_outer_ratio = m_fOuter;
        MP_stencil_inner_ratio = m_fInner;
        MP_stencil_spoke_density = m_fDensity;
    }
    // The painter edits the picture; the view gets a fixed size that makes
    // units editable on it.
    void Open(int w, int h, QSize view = QSize(1006, 706))
    {
        m_Image = Picture(w, h);
        m_pPainter->BeginImage(m_Image.data(), w, h);
        m_pPainter->m_pLabel->setFixedSize(view);
        m_pPainter->UpdateAll();
    }
    CStencilLabel& view() { return *m_pPainter->m_pLabel; }
    CStencilPainter& painter() { return *m_pPainter; }

    std::unique_ptr<CStencilPainter> m_pPainter;
    std::vector<unsigned short> m_Image;
    int m_iCircles = 0;
    float m_fOuter = 0.0f, m_fInner = 0.0f, m_fDensity = 0.0f;
};

} // namespace StencilTest
