#pragma once
// The painter's pixel buffers: a grey16 mask per mask slot and an RGB48
// picture per composite slot, each with its parameter record, and the pixel
// transforms that keep them the size and orientation of the photo.

#include "foundation/helper_buffers.h"
#include "gui/tools/selectivepainter/sepa_param_base.h"

#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstring>
#include <utility>
#include <limits>
#include <new>

class QSettings;

// Whether a buffer holds user data.
struct SSePa_BufferParam : public SSePa_ParamBase
{
    SSePa_BufferParam() = default;
    SSePa_BufferParam(const SSePa_BufferParam&) = default;
    SSePa_BufferParam& operator=(const SSePa_BufferParam&) = default;
    virtual ~SSePa_BufferParam() = default;

    // Every member to its default; kind and index stay.
    virtual void Reset();
    // Into / from the group the caller has opened; a missing or unusable key
    // keeps the current value.
    virtual void SaveData(QSettings* settings) const;
    virtual void LoadData(QSettings* settings, const int* version);

    bool bOccupied = false;
};

// A mask layer: whether it is applied, how strongly and by which layer method.
struct SSePa_MaskBufferParam : public SSePa_BufferParam
{
    // Layer methods the engine knows; any other stored value loads as 0.
    static constexpr int kLayerFXLast = 91;

    void Reset() override;
    void SaveData(QSettings* settings) const override;
    // Version 1 files kept the last three keys of Standard, Composite and
    // Texture masks in the slot's "Type" group.
    void LoadData(QSettings* settings, const int* version) override;

    bool bActive = false;
    float fIntensityRel = 1.0f;
    int iLayerFX = 0;
};

namespace SePa {
void LogBufferResize();
} // namespace SePa

template <class TBuffer, class TParam>
class CSePa_Buffer : public TBuffer
{
public:
    using Element = unsigned short;
    static constexpr int N = TBuffer::ChannelCount();

    CSePa_Buffer() : m_pParam(new TParam) {}
    ~CSePa_Buffer() { delete m_pParam; }
    CSePa_Buffer(const CSePa_Buffer&) = delete;
    CSePa_Buffer& operator=(const CSePa_Buffer&) = delete;

    TParam* GetParam() const { return m_pParam; }

    // Copies the inclusive rectangle into dst, which must have its size.
    bool tCrop(const QRect& rect, TBuffer& dst)
    {
        const int W = this->GetWidth(), H = this->GetHeight();
        if (rect.left() < 0 || rect.top() < 0 || rect.right() >= W || rect.bottom() >= H ||
            rect.right() < rect.left() || rect.bottom() < rect.top())
            return false;
        const int w = rect.right() - rect.left() + 1, h = rect.bottom() - rect.top() + 1;
        const Element* src = nullptr;
        Element* out = nullptr;
        if (!Prepare(dst, w, h, &src, &out))
            return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(out + size_t(y) * size_t(w) * N,
                        src + (size_t(y + rect.top()) * size_t(W) + size_t(rect.left())) * N,
                        size_t(w) * N * sizeof(Element));
        return true;
    }
    bool tMirror(TBuffer& dst)
    {
        const int W = this->GetWidth(), H = this->GetHeight();
        const Element* src = nullptr;
        Element* out = nullptr;
        if (!Prepare(dst, W, H, &src, &out))
            return false;
        for (int y = 0; y < H; ++y) {
            const Element* row = src + size_t(y) * size_t(W) * N;
            Element* o = out + size_t(y) * size_t(W) * N;
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < N; ++c)
                    o[size_t(W - 1 - x) * N + c] = row[size_t(x) * N + c];
        }
        return true;
    }
    bool tFlip(TBuffer& dst)
    {
        const int W = this->GetWidth(), H = this->GetHeight();
        const Element* src = nullptr;
        Element* out = nullptr;
        if (!Prepare(dst, W, H, &src, &out))
            return false;
        const size_t row = size_t(W) * N;
        for (int y = 0; y < H; ++y)
            std::memcpy(out + size_t(H - 1 - y) * row, src + size_t(y) * row, row * sizeof(Element));
        return true;
    }
    // 90 degrees counter-clockwise.
    bool tRotateLeft(TBuffer& dst)
    {
        const int W = this->GetWidth();
        return Turn(dst, [W](int x, int y, int& dx, int& dy) { dx = y, dy = W - 1 - x; });
    }
    // 90 degrees clockwise.
    bool tRotateRight(TBuffer& dst)
    {
        const int H = this->GetHeight();
        return Turn(dst, [H](int x, int y, int& dx, int& dy) { dx = H - 1 - y, dy = x; });
    }

    // Takes over the pixels and the size of task, which a transform has just
    // written, and hands this block to task in exchange; false, with nothing
    // changed, when this block cannot hold task's size.
    bool TakePixels(CSePa_Buffer& task)
    {
        const unsigned long long need = (unsigned long long)task.GetWidth() * (unsigned long long)task.GetHeight() *
                                        (unsigned long long)N;
        if (&task == this || this->m_pData == nullptr || task.m_pData == nullptr || need == 0 ||
            this->m_uiCapacity < need || task.m_uiCapacity < need)
            return false;
        std::swap(this->m_pData, task.m_pData);
        std::swap(this->m_uiCapacity, task.m_uiCapacity);
        this->m_Size = task.m_Size;
        this->m_bCleared = true;
        this->m_bZeroed = false;
        task.m_bCleared = true;
        task.m_bZeroed = false;
        return true;
    }

    // A new block for size with the current clear policy; the pixels are not
    // kept. The new block is allocated before the old one is freed, so a
    // failed allocation leaves the buffer as it was. Throws
    // Helper::CExceptionInvalidParameter for a side that is not positive.
    bool tResize(const QSize& size)
    {
        SePa::LogBufferResize();
        if (size.width() <= 0 || size.height() <= 0)
            throw Helper::CExceptionInvalidParameter();
        const unsigned long long count =
            (unsigned long long)size.width() * (unsigned long long)size.height() * (unsigned long long)N;
        if (count > std::numeric_limits<unsigned>::max())
            throw std::bad_alloc();
        const Helper::EClearPolicy policy = this->m_eClearPolicy;
        Element* block = static_cast<Element*>(Helper::AllocateZeroedBlock(size_t(count) * sizeof(Element)));
        this->Destroy();
        this->m_pData = block;
        this->m_uiCapacity = unsigned(count);
        this->m_eClearPolicy = policy;
        this->m_bCleared = policy == Helper::eCP_ON_CREATE;
        this->m_bZeroed = true;
        this->m_Size = size;
        Helper::CGrowingBufferBase::LogCreate(size_t(count) * sizeof(Element), policy);
        return true;
    }

    // Marks the buffer occupied and, when it holds pixels, complements every
    // value (v becomes 65535 - v).
    void Invert()
    {
        m_pParam->bOccupied = true;
        if (this->m_pData == nullptr || this->m_uiCapacity == 0 || this->GetWidth() <= 0 || this->GetHeight() <= 0)
            return;
        Element* p = this->HandleClearPolicy();
        for (unsigned i = 0; i < this->m_uiCapacity; ++i)
            p[i] = Element(~p[i]);
    }

    // How the mask is drawn over the photo: tinted (true) or opaque grey.
    bool bDisplayAsOverlay = true;

private:
    // Checks the source and the destination size; hands out both blocks.
    bool Prepare(TBuffer& dst, int w, int h, const Element** src, Element** out)
    {
        if (this->m_pData == nullptr || this->m_uiCapacity == 0 || this->GetWidth() <= 0 || this->GetHeight() <= 0)
            return false;
        if (dst.GetWidth() != w || dst.GetHeight() != h || static_cast<void*>(&dst) == static_cast<void*>(this))
            return false;
        const unsigned long long need = (unsigned long long)w * (unsigned long long)h * (unsigned long long)N;
        if (dst.GetCapacity() < need)
            return false;
        *src = this->HandleClearPolicy();
        *out = dst.HandleClearPolicy();
        return *src != nullptr && *out != nullptr;
    }

    // A quarter turn in tiles, so that reads and writes both stay in cache.
    template <class F>
    bool Turn(TBuffer& dst, F place)
    {
        const int W = this->GetWidth(), H = this->GetHeight();
        const Element* src = nullptr;
        Element* out = nullptr;
        if (!Prepare(dst, H, W, &src, &out))
            return false;
        constexpr int kTile = 64;
        for (int ty = 0; ty < H; ty += kTile) {
            const int ey = std::min(H, ty + kTile);
            for (int tx = 0; tx < W; tx += kTile) {
                const int ex = std::min(W, tx + kTile);
                for (int y = ty; y < ey; ++y) {
                    const Element* row = src + size_t(y) * size_t(W) * N;
                    for (int x = tx; x < ex; ++x) {
                        int dx = 0, dy = 0;
                        place(x, y, dx, dy);
                        Element* o = out + (size_t(dy) * size_t(H) + size_t(dx)) * N;
                        for (int c = 0; c < N; ++c)
                            o[c] = row[size_t(x) * N + c];
                    }
                }
            }
        }
        return true;
    }

    TParam* m_pParam;
};

using CSePa_MaskBuffer = CSePa_Buffer<Helper::CMono16Buffer, SSePa_MaskBufferParam>;
using CSePa_ImageBuffer = CSePa_Buffer<Helper::CRGB48Buffer, SSePa_BufferParam>;
