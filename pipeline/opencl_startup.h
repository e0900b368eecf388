#pragma once
// Start-up's OpenCL attempt: the check program first, then the GPU device.

#include <QString>

// Runs checkProgram (killed after timeoutMs) and, only when it exits with 0,
// loads the runtime, probes the GPU, selects the GPU mode with the OpenCL-CPU
// mode switched off, and initialises the GPU. Any failure leaves both OpenCL
// memory limits at 0 and forces the CPU mode. True when the GPU is ready.
bool StartOpenCL(const QString& checkProgram, int timeoutMs);
