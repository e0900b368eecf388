#pragma once
// The selective painter's mask container (the paste modes so far).

class CSePa_MaskContainer
{
public:
    // The engine's combination mode for a transfer paste mode: 1 maximum,
    // 2 minimum, 3 maximum minus minimum, 0 plain copy for any other value.
    static int TranslateCopyMode(int mode);
};
