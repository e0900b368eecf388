#pragma once
// The operating system's name as the start-up log and the benchmark show it.

#include <QString>

// The system's own name and the processor architecture, for example
// "Debian GNU/Linux 12 (bookworm) (x86_64)".
QString GetSystemName();
