#pragma once
// Constants and shared objects of the selective painter, built with the static data.

#include "foundation/helper_buffers.h"

#include <QList>

namespace SelectivePainter {

inline const char* ModuleKey() { return "SelectivePainter"; }
inline const char* VersionMajorKey() { return "VersionMajor"; }
inline const char* VersionMinorKey() { return "VersionMinor"; }
// Group and file extension of the user's paint parameters.
inline const char* PaintParamGroup() { return "PaintParam_User"; }
inline const char* PaintParamExtension() { return "spb"; }

// Mask container state: the value key and the base names of the numbered mask
// data files, one per mask type (standard, composite, texture, 3D, colour
// filter, colourize).
inline const char* MaskResolutionKey() { return "MaskResolution"; }
constexpr int kMaskTypeCount = 6;
extern const char* const g_MaskFileKeys[kMaskTypeCount];

// Image container state.
inline const char* CompositeImageResolutionKey() { return "CompositeImageResolution"; }
inline const char* CompositeImageKey() { return "CompositeImage"; }

inline const char* MaskDisplayControlsGroup() { return "MaskDisplayControls"; }
// Group and per-entry keys of the mask controls' sub-type list.
inline const char* SubTypesGroup() { return "SubTypes"; }
inline const char* SubTypeOrderKeyPattern() { return "Order_%1"; }
inline const char* SubTypeNameKeyPattern() { return "Name_%1"; }

// Enabled sub-type identifiers per mask type, and the combined list; filled
// once by the mask descriptions.
extern QList<int> g_EnabledSubTypes[kMaskTypeCount];
extern QList<int> g_AllEnabledSubTypes;

// Buffers shared by the painter's thumbnails.
extern Helper::CARGB32Buffer g_ThumbnailBuffer32;
extern Helper::CRGB48Buffer g_ThumbnailBuffer48;

} // namespace SelectivePainter
