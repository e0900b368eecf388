#pragma once
// Constants and shared objects of the RAW adjust module, built with the static data.

#include "foundation/helper_buffers.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// Scratch pixels of the module's image and exposure labels.
extern Helper::CGrowingBuffer<unsigned int> g_LabelBuffer32;
extern Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16A;
extern Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16B;

} // namespace RawModule

// Content registry of the RAW adjust module: which items, values and groups
// the controls panel holds (available) and which of them the current series
// can use (active). Each list keeps its ids once, in the order first added.
extern QList<int> g_vecAvailableItems;
extern QList<int> g_vecActiveItems;
extern QList<int> g_vecAvailableFloatValues;
extern QList<int> g_vecActiveFloatValues;
extern QList<int> g_vecAvailableBoolValues;
extern QList<int> g_vecActiveBoolValues;
extern QList<int> g_vecAvailableGroups;
extern QList<int> g_vecActiveGroups;

void AddAvailableItem(int iItem);
void AddAvailableFloatValue(int iValue);
void AddAvailableBoolValue(int iValue);
void AddAvailableGroup(int iGroup);
void AddActiveItem(int iItem);
void AddActiveFloatValue(int iValue);
void AddActiveBoolValue(int iValue);
void AddActiveGroup(int iGroup);

bool IsAvailableItem(int iItem);
bool IsActiveItem(int iItem);
bool IsAvailableGroup(int iGroup);
bool IsActiveGroup(int iGroup);
bool IsActiveFloatValue(int iValue);
bool IsActiveBoolValue(int iValue);

// Empties the four active lists before the active content is worked out anew.
void ClearActiveContent();

// The registry's eight report lines, each "label: count/total".
QStringList RawModuleContentReport();
// Writes the report to standard output.
void CRawModuleContentManagement();
