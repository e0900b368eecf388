#pragma once
// The auto-adapt buffers of the editing tools.

// Frees the auto-adapt buffers unless the engine keeps its buffers (none are
// allocated until the editing tools use them).
void MP_ClearAutoAdaptBuffer();
