#pragma once
// Test files with real metadata: small JPEG and TIFF pictures written by
// FreeImage, then given EXIF tags with exiv2 (FreeImage's writers drop them).

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace TestExif {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Writes a w x h 8-bit grey-gradient picture (format "jpg" or "tif" by the
// path's suffix) with the given dots per metre, then adds the tags
// (exiv2 keys such as "Exif.Photo.ExposureTime" and their texts).
bool WritePicture(const QString& path, int w, int h, unsigned dotsPerMetre, const Tags& tags);

} // namespace TestExif
