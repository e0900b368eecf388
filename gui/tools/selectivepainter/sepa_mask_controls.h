#pragma once
// The selective painter's mask controls (the sub-type rules so far).

class CSePa_MaskControls
{
public:
    // Whether the sub-types of a mask type may be moved and renamed:
    // Composite, Texture and Colorize.
    static bool HasEditableSubTypes(int type);
};
