#pragma once
// Constants of the stencil painter.

namespace StencilPainter {

// Key of one correction unit; %1 is its number.
inline const char* UnitKeyPattern() { return "Stencil%1"; }
// Settings group of the unit list.
inline const char* UnitListGroup() { return "Stencils"; }
// Extension of an exported stencil file.
inline const char* ExportFileExtension() { return "sec"; }
inline const char* VersionMajorKey() { return "VersionMajor"; }
inline const char* VersionMinorKey() { return "VersionMinor"; }

} // namespace StencilPainter
