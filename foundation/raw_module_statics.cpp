/*
 * Keeps the module's content registry as plain global lists of ids and turns their sizes into a
 * printable report. The add functions go through AddOnce and the queries through Holds, so a list
 * filled only this way counts distinct ids. Nothing here checks an active id against the available
 * list; that is up to the caller.
 */
#include "foundation/raw_module_statics.h"

#include <cstdio>

namespace RawModule {

const QString g_strEmpty = QStringLiteral("");

Helper::CGrowingBuffer<unsigned int> g_LabelBuffer32;
Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16A;
Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16B;

} // namespace RawModule

QList<int> g_vecAvailableItems;
QList<int> g_vecActiveItems;
QList<int> g_vecAvailableFloatValues;
QList<int> g_vecActiveFloatValues;
QList<int> g_vecAvailableBoolValues;
QList<int> g_vecActiveBoolValues;
QList<int> g_vecAvailableGroups;
QList<int> g_vecActiveGroups;

namespace {

// The lists are short; the newest ids are the likeliest to be asked for.
bool Holds(const QList<int>& list, int id)
{
    // lastIndexOf searches from the back and gives -1 for a missing id, so index 0 is a hit too.
    return list.lastIndexOf(id) >= 0;
}

void AddOnce(QList<int>& list, int id)
{
    if (!Holds(list, id))
        list.append(id);
}

QString ReportLine(const char* label, qsizetype count, qsizetype total)
{
    // Each arg fills the lowest marker left: "Active items", 5 and 40 end in "Active items: 5/40".
    return QStringLiteral("CRawModuleContentManagement() -> %1: %2/%3").arg(QLatin1String(label)).arg(count).arg(total);
}

} // namespace

void AddAvailableItem(int iItem) { AddOnce(g_vecAvailableItems, iItem); }
void AddAvailableFloatValue(int iValue) { AddOnce(g_vecAvailableFloatValues, iValue); }
void AddAvailableBoolValue(int iValue) { AddOnce(g_vecAvailableBoolValues, iValue); }
void AddAvailableGroup(int iGroup) { AddOnce(g_vecAvailableGroups, iGroup); }
void AddActiveItem(int iItem) { AddOnce(g_vecActiveItems, iItem); }
void AddActiveFloatValue(int iValue) { AddOnce(g_vecActiveFloatValues, iValue); }
void AddActiveBoolValue(int iValue) { AddOnce(g_vecActiveBoolValues, iValue); }
void AddActiveGroup(int iGroup) { AddOnce(g_vecActiveGroups, iGroup); }

bool IsAvailableItem(int iItem) { return Holds(g_vecAvailableItems, iItem); }
bool IsActiveItem(int iItem) { return Holds(g_vecActiveItems, iItem); }
bool IsAvailableGroup(int iGroup) { return Holds(g_vecAvailableGroups, iGroup); }
bool IsActiveGroup(int iGroup) { return Holds(g_vecActiveGroups, iGroup); }
bool IsActiveFloatValue(int iValue) { return Holds(g_vecActiveFloatValues, iValue); }
bool IsActiveBoolValue(int iValue) { return Holds(g_vecActiveBoolValues, iValue); }

void ClearActiveContent()
{
    // The add functions never remove an id, so without this step ids from an earlier round would
    // stay active. The available lists are kept.
    g_vecActiveItems.clear();
    g_vecActiveFloatValues.clear();
    g_vecActiveBoolValues.clear();
    g_vecActiveGroups.clear();
}

QStringList RawModuleContentReport()
{
    // Available counts are set against fixed numbers, active counts against the size of the
    // matching available list. The fixed numbers are only printed and limit nothing.
    return {ReportLine("Available items", g_vecAvailableItems.size(), 128),
            ReportLine("Active items", g_vecActiveItems.size(), g_vecAvailableItems.size()),
            ReportLine("Available float-values", g_vecAvailableFloatValues.size(), 123),
            ReportLine("Active float-values", g_vecActiveFloatValues.size(), g_vecAvailableFloatValues.size()),
            ReportLine("Available bool-values", g_vecAvailableBoolValues.size(), 2),
            ReportLine("Active bool-values", g_vecActiveBoolValues.size(), g_vecAvailableBoolValues.size()),
            ReportLine("Available groups", g_vecAvailableGroups.size(), 12),
            ReportLine("Active groups", g_vecActiveGroups.size(), g_vecAvailableGroups.size())};
}

void CRawModuleContentManagement()
{
    for (const QString& line : RawModuleContentReport())
        std::printf("%s\n", qPrintable(line));
    // Output to a file or pipe is usually block-buffered; the flush makes the report appear at
    // once.
    std::fflush(stdout);
}
