// Runs one band pass and returns from main at once: the band workers are
// still starting up or spinning when the process begins to exit.
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> g_rows{0};

void CountRows(TaskFuncParams t)
{
    g_rows.fetch_add(t.y1 - t.y0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        MP_InitThreadCount(std::atoi(argv[1]));
    TaskFuncParams tmpl{};
    MP_MT_RunBands(CountRows, &tmpl, 64, 16);
    return g_rows.load() == 64 ? 0 : 1;
}
