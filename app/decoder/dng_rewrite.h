#pragma once
// The decoder program's copy of a TIFF-based RAW file (a DNG above all) as
// LibRaw reads it right (each directory laid out as model/raw_layout.h
// decides).

#include <cstdint>
#include <vector>

namespace DngRewrite {

// The copy of the file's bytes in out; false when the file needs none.
bool ForLibRaw(const unsigned char* data, int64_t size, std::vector<unsigned char>* out);

} // namespace DngRewrite
