#pragma once
// Shared pieces of the painting operators: the column wrap table of panorama
// mode and the footprint half-width of a kernel row.

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"

#include <cstdint>

// Widest kernel row a painter visits: MP_calcKernelWidths makes even widths
// odd, so a radius of 500 gives 501.
constexpr int MP_PAINT_MAX_REACH = 501;

// Half-width of kernel row dy (|dy| <= 500), limited to 0..MP_PAINT_MAX_REACH:
// a record may carry anything in lx.
inline int MP_PaintRowWidth(const MP_Params* params, int dy)
{
    const int h = params->lx[MP_MAX_KERNEL_HEIGHT + dy];
    return h < 0 ? 0 : (h > MP_PAINT_MAX_REACH ? MP_PAINT_MAX_REACH : h);
}

// Column of x + dx wrapped around the width, for every x + dx in
// -MP_PAINT_MAX_REACH .. width - 1 + MP_PAINT_MAX_REACH (taken modulo the
// width, so any kernel wider than the image wraps as often as it needs).
// One table per run, read by all bands; built before any pixel is written.
class MP_PaintWrapTable
{
public:
    MP_PaintWrapTable() = default;
    ~MP_PaintWrapTable() { MP_Free(m_table); }
    MP_PaintWrapTable(const MP_PaintWrapTable&) = delete;
    MP_PaintWrapTable& operator=(const MP_PaintWrapTable&) = delete;

    // False when the table cannot be allocated.
    bool build(int width)
    {
        const int n = width + 2 * MP_PAINT_MAX_REACH;
        m_table = static_cast<int*>(MP_Alloc(static_cast<std::uint64_t>(n) * sizeof(int)));
        if (!m_table)
            return false;
        for (int i = 0; i < n; ++i) {
            int c = (i - MP_PAINT_MAX_REACH) % width;
            m_table[i] = c < 0 ? c + width : c;
        }
        return true;
    }
    // Pointer to be indexed with x + dx.
    const int* columns() const { return m_table ? m_table + MP_PAINT_MAX_REACH : nullptr; }

private:
    int* m_table = nullptr;
};
