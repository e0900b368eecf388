/*
 * Gives unbuilt drivers a shared answer, a name logged once and a fixed code, and keeps the list
 * that tells them from built drivers. Entries are linked in place, so registering allocates
 * nothing, and the query compares function addresses along the list.
 */
#include "engine/operators/pending/mp_pending.h"

#include "engine/runtime/mp_kernel_progress.h"

namespace {
// Zero-initialised before any registration runs; only written during static
// initialisation, read afterwards.
MP_PlaceholderEntry* g_placeholders = nullptr;
}  // namespace

int MP_DriverNotBuilt(const char* driverName)
{
    MP_KernelLogOnce(MP_LOG_NOTBUILT, driverName);
    return MP_NOTBUILT;
}

int MP_RegisterPlaceholderDriver(MP_PlaceholderEntry* entry)
{
    entry->next = g_placeholders;
    g_placeholders = entry;
    return 1;
}

void MP_UnregisterPlaceholderDriver(MP_PlaceholderEntry* entry)
{
    // link addresses the pointer that leads to each entry, so the head needs no special case.
    for (MP_PlaceholderEntry** link = &g_placeholders; *link; link = &(*link)->next)
        if (*link == entry) {
            *link = entry->next;
            entry->next = nullptr;
            return;
        }
}

int MP_IsPlaceholderDriver(MP_AnyDriver driver)
{
    if (!driver)
        return 0;
    for (const MP_PlaceholderEntry* e = g_placeholders; e; e = e->next)
        if (e->driver == driver)
            return 1;
    return 0;
}
