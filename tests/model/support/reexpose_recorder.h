#pragma once
// Target exposure values of the re-exposure operator runs seen at the
// dispatcher while it lives.

#include "engine/operators/mp_params.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <cstring>
#include <vector>

struct ReExposeRecorder
{
    std::vector<float> targets;
    ReExposeRecorder() { MP_SetDispatchObserver(Record, this); }
    ~ReExposeRecorder() { MP_SetDispatchObserver(nullptr, nullptr); }
    ReExposeRecorder(const ReExposeRecorder&) = delete;
    ReExposeRecorder& operator=(const ReExposeRecorder&) = delete;
    static void Record(const char* name, int, int, const MP_Params* params, void* ctx)
    {
        if (params && name && std::strcmp(name, "MP_calcPixelReExposePicture") == 0)
            static_cast<ReExposeRecorder*>(ctx)->targets.push_back(params->p[1][0]);
    }
};
