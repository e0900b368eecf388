#pragma once
// Test-only placeholder entry: while the scope lives, the given driver counts
// as not built (MP_IsPlaceholderDriver, MP_IsKernelPlaceholder), so tests of
// the placeholder path keep a kernel to point at once every driver is real.
// The driver itself still runs when called.
#include "engine/operators/pending/mp_pending.h"

class SPlaceholderScope
{
public:
    template <class Driver>
    explicit SPlaceholderScope(Driver* driver) : m_entry{reinterpret_cast<MP_AnyDriver>(driver), nullptr}
    {
        MP_RegisterPlaceholderDriver(&m_entry);
    }
    ~SPlaceholderScope() { MP_UnregisterPlaceholderDriver(&m_entry); }
    SPlaceholderScope(const SPlaceholderScope&) = delete;
    SPlaceholderScope& operator=(const SPlaceholderScope&) = delete;

private:
    MP_PlaceholderEntry m_entry;
};
