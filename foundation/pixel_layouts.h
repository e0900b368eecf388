#pragma once
// Conversions between the 32-bit ARGB, 16-bit grey and 48-bit RGB pixel
// layouts, and the non-owning image reference.

#include <QSize>

namespace Helper {

// Each 8-bit channel times 257 into R, G, B (alpha ignored). Nothing for a
// null pointer or a height of 0 or less.
void ConvertARGB32ToRGB48(const QSize& size, const unsigned int* src, unsigned short* dst);
// Each grey value into R, G and B.
void ConvertMono16ToRGB48(const QSize& size, const unsigned short* src, unsigned short* dst);
// grey = (R + G + B) / 3, truncated.
void ConvertRGB48ToMono16(const QSize& size, const unsigned short* src, unsigned short* dst);

inline void Grey16ToRGB48(const QSize& size, const unsigned short* grey, unsigned short* rgb)
{
    ConvertMono16ToRGB48(size, grey, rgb);
}
inline void Grey16FromRGB48(const QSize& size, const unsigned short* rgb, unsigned short* grey)
{
    ConvertRGB48ToMono16(size, rgb, grey);
}

// Non-owning reference to 16-bit pixels; the layout is known to its user.
struct SImageDataRef
{
    unsigned short* m_pData = nullptr;
    QSize m_Size{0, 0};

    SImageDataRef() = default;
    SImageDataRef(unsigned short* data, const QSize& size) : m_pData(data), m_Size(size) {}

    void Clear()
    {
        m_pData = nullptr;
        m_Size = QSize(0, 0);
    }
    void Set(unsigned short* data, const QSize& size)
    {
        m_pData = data;
        m_Size = size;
    }
    bool IsValid() const { return m_pData != nullptr && m_Size.width() > 0 && m_Size.height() > 0; }
};

} // namespace Helper
