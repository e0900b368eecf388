/*
 * Backs the growing buffers with zeroed memory, taken from calloc below 1 MiB and from an
 * anonymous mapping from there on. No header records which one was used, so the byte count alone
 * must lead FreeBlock to the matching call. The rest logs buffer events and paints the
 * checkerboard through a temporary 32-bit image.
 */
#include "foundation/helper_buffers.h"

#include "foundation/drawing.h"
#include "foundation/pixel_layouts.h"

#include <QImage>
#include <cstdlib>
#include <iostream>
#include <new>

#include <sys/mman.h>

namespace Helper {

namespace {
// Blocks from this size on are mapped pages of their own.
constexpr std::size_t kMappedBlockBytes = std::size_t(1) << 20;
} // namespace

void* AllocateZeroedBlock(std::size_t bytes)
{
    // calloc may return null for 0 bytes, which would look like a failed allocation; FreeBlock
    // makes the same adjustment.
    if (bytes == 0)
        bytes = 1;
    if (bytes < kMappedBlockBytes) {
        void* block = std::calloc(bytes, 1);
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }
    // The huge-page advice below is only a hint, so its result is ignored.
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void FreeBlock(void* block, std::size_t bytes)
{
    if (block == nullptr)
        return;
    if (bytes == 0)
        bytes = 1;
    // Must use the allocation's threshold: 512 x 512 pixels of 4 bytes are exactly 1048576 bytes,
    // hence unmapped, not freed.
    if (bytes < kMappedBlockBytes)
        std::free(block);
    else
        ::munmap(block, bytes);
}

template class CGrowingBuffer<unsigned int>;
template class CGrowingBuffer<unsigned short int>;

const char* CGrowingBufferBase::ClearPolicyName(EClearPolicy policy)
{
    switch (policy) {
    case eCP_NO_CLEAR: return "eCP_NO_CLEAR";
    case eCP_ON_CREATE: return "eCP_ON_CREATE";
    default: return "eCP_ON_FIRST_USE";
    }
}

void CGrowingBufferBase::LogCreate(std::size_t bytes, EClearPolicy policy)
{
    std::cout << "CGrowingBuffer::tCreate() -> Size: " << bytes << " - Clear policy: "
              << ClearPolicyName(policy) << std::endl;
}

void CGrowingBufferBase::LogDestroy(std::size_t bytes)
{
    std::cout << "CGrowingBuffer::Destroy() -> Size: " << bytes << std::endl;
}

void CGrowingBufferBase::LogClearing()
{
    std::cout << "CGrowingBuffer::HandleClearPolicy() -> Not cleard yet -> Clearing..." << std::endl;
}

bool CRGB48Buffer::SetCheckerboard()
{
    std::cout << "CRGB48Buffer::SetCheckerboard()" << std::endl;
    QImage image(m_Size, QImage::Format_RGB32);
    if (!GUI::PaintCheckerboard(image, 24, QColor(0x58, 0x58, 0x58), QColor(0xA8, 0xA8, 0xA8)))
        return false;
    // Rows of 4-byte pixels need no padding, so the image reads as one continuous array.
    ConvertARGB32ToRGB48(m_Size, reinterpret_cast<const unsigned int*>(image.constBits()), m_pData);
    return true;
}

} // namespace Helper
