#pragma once
// The fusion of a bracket through the program's exposure fusion, and the
// MEF-SSIM that scores a fused picture against the frames it came from.

#include <vector>

namespace FusionMeasure {

// One RGB48 picture.
struct SFrame
{
    int w = 0, h = 0;
    std::vector<unsigned short> px;
};

// The frames (same size, darkest first) fused by a series with the given
// weight operator, every exposure's global weight 1, the master the middle
// frame and the parameters the fusion dock gives at its defaults. Empty when
// the fusion did not run.
SFrame Fuse(const std::vector<SFrame>& frames, const char* weightOperator);

// MEF-SSIM (Ma, Zeng and Wang 2015) of the fused picture against the frames
// on 0..255 grey, three scales.
double MefSsim(const SFrame& fused, const std::vector<SFrame>& frames);

}  // namespace FusionMeasure
