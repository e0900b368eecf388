#pragma once
// A scoped hold on an image slot.

#include "engine/runtime/mp_memory.h"

// Holds a slot for a scope; data() is null unless it holds an 8-bit RGB picture.
class MP_HeldRGB8Slot
{
public:
    explicit MP_HeldRGB8Slot(int slot)
    {
        if (!MP_HoldImageSlot(slot, &m_view))
            return;
        m_slot = slot;
        if (m_view.data && m_view.width > 0 && m_view.height > 0 && m_view.bytesPerPixel == 3)
            m_data = static_cast<const unsigned char*>(m_view.data);
    }
    ~MP_HeldRGB8Slot()
    {
        if (m_slot >= 0)
            MP_ReleaseImageSlot(m_slot);
    }
    MP_HeldRGB8Slot(const MP_HeldRGB8Slot&) = delete;
    MP_HeldRGB8Slot& operator=(const MP_HeldRGB8Slot&) = delete;
    const unsigned char* data() const { return m_data; }
    int width() const { return m_view.width; }
    int height() const { return m_view.height; }

private:
    MP_ImageSlotView m_view{};
    int m_slot = -1;
    const unsigned char* m_data = nullptr;
};
