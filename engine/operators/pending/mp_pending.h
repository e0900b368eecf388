#pragma once
// Placeholder drivers: the destination stays untouched, the name is logged
// once, and the caller gets MP_NOTBUILT. Every placeholder registers itself,
// so MP_IsPlaceholderDriver knows them without a second list.

#include "engine/operators/mp_kernels.h"

// 1 when driver (a MP_KernelDriver or MP_KernelPassDriver cast to this type)
// is one of the placeholders, else 0.
typedef void (*MP_AnyDriver)();
int MP_IsPlaceholderDriver(MP_AnyDriver driver);

// One registered placeholder (a static of its driver's source file).
struct MP_PlaceholderEntry
{
    MP_AnyDriver driver;
    MP_PlaceholderEntry* next;
};

// Links entry in; called during static initialisation. Returns 1.
int MP_RegisterPlaceholderDriver(MP_PlaceholderEntry* entry);
// Unlinks an entry registered before (tests that mark a driver as pending
// for a while); nothing for an entry not in the list.
void MP_UnregisterPlaceholderDriver(MP_PlaceholderEntry* entry);

#define MP_PENDING_REGISTER(fn)                                                       \
    static MP_PlaceholderEntry fn##_placeholder{reinterpret_cast<MP_AnyDriver>(&fn), nullptr}; \
    [[maybe_unused]] static const int fn##_placeholderRegistered =                    \
        MP_RegisterPlaceholderDriver(&fn##_placeholder);

#define MP_PENDING_DRIVER(fn)                                                         \
    int fn(int, int, unsigned short*, unsigned short*, int, int, MP_Params*)          \
    {                                                                                 \
        return MP_DriverNotBuilt(#fn);                                                \
    }                                                                                 \
    MP_PENDING_REGISTER(fn)

#define MP_PENDING_PASS_DRIVER(fn)                                                    \
    int fn(int, int, int, unsigned short*, unsigned short*, int, int, MP_Params*)     \
    {                                                                                 \
        return MP_DriverNotBuilt(#fn);                                                \
    }                                                                                 \
    MP_PENDING_REGISTER(fn)
