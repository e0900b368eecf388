#pragma once
// Constants and shared objects of the RAW adjust module, built with the static data.

#include "foundation/helper_buffers.h"

#include <QList>
#include <QString>

namespace RawModule {

inline const char* ModuleKey() { return "RawModule"; }
// Settings groups of the module's four areas.
inline const char* OptionsAreaKey() { return "OptionesAera"; }
inline const char* HistogramAreaKey() { return "HistogrammAera"; }
inline const char* InformationAreaKey() { return "InformationAera"; }
inline const char* ProtectAreaKey() { return "ProtectAera"; }
// Group of the adjustment record.
inline const char* DataKey() { return "SData"; }
inline const char* VersionMajorKey() { return "VersionMajor"; }
inline const char* VersionMinorKey() { return "VersionMinor"; }
extern const QString g_strEmpty;

// Content registry: integer identifiers filled by the module's content management.
extern QList<int> g_AvailableItems;
extern QList<int> g_ActiveItems;
extern QList<int> g_AvailableFloatValues;
extern QList<int> g_ActiveFloatValues;
extern QList<int> g_AvailableBoolValues;
extern QList<int> g_ActiveBoolValues;
extern QList<int> g_AvailableGroups;
extern QList<int> g_ActiveGroups;

// Scratch pixels of the module's image and exposure labels.
extern Helper::CGrowingBuffer<unsigned int> g_LabelBuffer32;
extern Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16A;
extern Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16B;

} // namespace RawModule
