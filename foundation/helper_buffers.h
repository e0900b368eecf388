#pragma once
// Grow-only pixel blocks of the tool windows. A buffer reallocates only when a
// request exceeds its capacity; its clear policy decides whether and when a new
// block is zero-filled. Every allocation and release is logged to stdout.

#include "foundation/helper_exceptions.h"

#include <QSize>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace Helper {

enum EClearPolicy
{
    eCP_NO_CLEAR = 0,
    eCP_ON_CREATE = 1,
    eCP_ON_FIRST_USE = 2
};

// Blocks of the growing buffers: zero-filled pages straight from the system
// (large blocks on huge pages where the system offers them), so a new block
// costs nothing until it is touched. Throws std::bad_alloc; FreeBlock takes
// the size the block was allocated with.
void* AllocateZeroedBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes);

// Non-template part: the log lines.
class CGrowingBufferBase
{
public:
    static const char* ClearPolicyName(EClearPolicy policy);

protected:
    static void LogCreate(std::size_t bytes, EClearPolicy policy);
    static void LogDestroy(std::size_t bytes);
    static void LogClearing();
};

template <typename T>
class CGrowingBuffer : public CGrowingBufferBase
{
public:
    CGrowingBuffer() = default;
    // Not virtual: frees through this class's own Destroy.
    ~CGrowingBuffer() { CGrowingBuffer<T>::Destroy(); }

    CGrowingBuffer(const CGrowingBuffer&) = delete;
    CGrowingBuffer& operator=(const CGrowingBuffer&) = delete;

    virtual void Destroy()
    {
        if (m_pData == nullptr && m_uiCapacity == 0)
            return;
        LogDestroy(static_cast<std::size_t>(m_uiCapacity) * sizeof(T));
        m_eClearPolicy = eCP_ON_CREATE;
        m_bCleared = false;
        m_bZeroed = false;
        FreeBlock(m_pData, static_cast<std::size_t>(m_uiCapacity) * sizeof(T));
        m_uiCapacity = 0;
        m_pData = nullptr;
    }

    // Makes the block hold at least count elements; true when a new block was
    // allocated. A kept block keeps contents, cleared flag and policy.
    bool tCreate(unsigned count, EClearPolicy policy)
    {
        if (m_pData != nullptr && count <= m_uiCapacity)
            return false;
        Destroy();
        m_pData = static_cast<T*>(AllocateZeroedBlock(static_cast<std::size_t>(count) * sizeof(T)));
        m_uiCapacity = count;
        m_bCleared = policy == eCP_ON_CREATE && count != 0;
        m_bZeroed = true;
        m_eClearPolicy = policy;
        LogCreate(static_cast<std::size_t>(m_uiCapacity) * sizeof(T), policy);
        return true;
    }

    // Data access: applies a pending first-use clearing; null when empty.
    T* HandleClearPolicy()
    {
        if (!m_bCleared && m_eClearPolicy == eCP_ON_FIRST_USE) {
            LogClearing();
            if (m_pData != nullptr && m_uiCapacity != 0) {
                // a block nobody has written to yet is still zero
                if (!m_bZeroed)
                    std::memset(m_pData, 0, static_cast<std::size_t>(m_uiCapacity) * sizeof(T));
                m_bCleared = true;
            }
        }
        m_bZeroed = false;
        return (m_pData != nullptr && m_uiCapacity != 0) ? m_pData : nullptr;
    }

    unsigned GetCapacity() const { return m_uiCapacity; }
    EClearPolicy GetClearPolicy() const { return m_eClearPolicy; }
    bool IsCleared() const { return m_bCleared; }
    // The block as it is, without applying the clear policy.
    T* GetRawData() const
    {
        m_bZeroed = false;
        return m_pData;
    }

protected:
    EClearPolicy m_eClearPolicy = eCP_ON_CREATE;
    bool m_bCleared = false;
    // Set while the block is as AllocateZeroedBlock gave it.
    mutable bool m_bZeroed = false;
    unsigned m_uiCapacity = 0;
    T* m_pData = nullptr;
};

// A growing buffer with a size: N interleaved channels per pixel, rows top to
// bottom.
template <typename T, int N>
class CImageBuffer : public CGrowingBuffer<T>
{
public:
    CImageBuffer() = default;

    void Destroy() override
    {
        m_Size = QSize(0, 0);
        CGrowingBuffer<T>::Destroy();
    }

    // Throws CExceptionInvalidParameter for a side of 0 or less (nothing
    // changed) and std::bad_alloc when the element count does not fit the
    // 32-bit capacity (nothing changed). A smaller size keeps the larger block
    // and its old contents.
    bool Create(const QSize& size, EClearPolicy policy)
    {
        if (size.width() <= 0 || size.height() <= 0)
            throw CExceptionInvalidParameter();
        const unsigned long long count = static_cast<unsigned long long>(size.width())
            * static_cast<unsigned long long>(size.height()) * static_cast<unsigned long long>(N);
        if (count > std::numeric_limits<unsigned>::max())
            throw std::bad_alloc();
        const bool bAllocated = this->tCreate(static_cast<unsigned>(count), policy);
        m_Size = size;
        return bAllocated;
    }

    const QSize& GetSize() const { return m_Size; }
    int GetWidth() const { return m_Size.width(); }
    int GetHeight() const { return m_Size.height(); }
    static constexpr int ChannelCount() { return N; }

protected:
    QSize m_Size{0, 0};
};

class CARGB32Buffer : public CImageBuffer<unsigned int, 1>
{
};

class CMono16Buffer : public CImageBuffer<unsigned short int, 1>
{
};

class CRGB48Buffer : public CImageBuffer<unsigned short int, 3>
{
public:
    // Fills the buffer with the grey checkerboard shown behind images; false
    // (buffer unchanged) for a buffer of size 0 x 0.
    bool SetCheckerboard();
};

extern template class CGrowingBuffer<unsigned int>;
extern template class CGrowingBuffer<unsigned short int>;

} // namespace Helper
