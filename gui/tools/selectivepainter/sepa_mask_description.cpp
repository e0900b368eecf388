/*
 * Maps mask types and positions to sub-type ids and back, using lists kept in SelectivePainter's
 * globals. The lists are built on demand, once per process, by the lookups that need them. The
 * combined list is derived from the per-type lists, so it is built after them. Standard lookups by
 * position or id skip the lists, because there the position is the id.
 */
#include "gui/tools/selectivepainter/sepa_mask_description.h"

#include "foundation/selective_painter_statics.h"

#include <mutex>

namespace {

constexpr int kPositions[CSePa_MaskDescription::kTypeCount] = {15, 12, 16, 1, 10, 8};
constexpr const char* kNames[CSePa_MaskDescription::kTypeCount] = {"Standard", "Composite",   "Texture",
                                                                   "3D",       "Colorfilter", "Colorize"};

bool KnownType(int type)
{
    return type >= 0 && type < CSePa_MaskDescription::kTypeCount;
}

std::once_flag g_typeListsBuilt;
std::once_flag g_allListBuilt;

} // namespace

// The loops below run to kTypeCount while indexing SelectivePainter's per-type lists, so the build
// stops if the two counts drift apart.
static_assert(SelectivePainter::kMaskTypeCount == CSePa_MaskDescription::kTypeCount);

int CSePa_MaskDescription::sSubTypeCount(int type)
{
    return KnownType(type) ? kPositions[type] : 0;
}

void CSePa_MaskDescription::sInitEnabledSubTypes()
{
    std::call_once(g_typeListsBuilt, [] {
        sRegisterMetaType();
        QList<int>* lists = SelectivePainter::g_EnabledSubTypes;
        for (int t = 0; t < kTypeCount; ++t)
            lists[t].clear();
        // Standard enables 11 of its 15 positions, leaving out 5, 6, 7 and 14. Texture gets no ids
        // here, so its list stays empty.
        lists[eSTANDARD] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13};
        for (int i = 0; i < 12; ++i)
            lists[eCOMPOSITE].append(100 + i);
        lists[e3D].append(300);
        for (int i = 0; i < 10; ++i)
            lists[eCOLORFILTER].append(400 + i);
        for (int i = 0; i < 8; ++i)
            lists[eCOLORIZE].append(500 + i);
    });
}

void CSePa_MaskDescription::sInitAllEnabledSubTypes()
{
    sInitEnabledSubTypes();
    std::call_once(g_allListBuilt, [] {
        QList<int>& all = SelectivePainter::g_AllEnabledSubTypes;
        all.clear();
        for (int t = 0; t < kTypeCount; ++t) {
            const QList<int>& list = SelectivePainter::g_EnabledSubTypes[t];
            // Caps each list at its type's position count: Colorfilter adds min(10, 10) = 10 ids,
            // Texture min(0, 16) = 0.
            all.append(list.mid(0, qMin(int(list.size()), kPositions[t])));
        }
    });
}

int CSePa_MaskDescription::sEnabledSubTypeCount(int type)
{
    if (!KnownType(type))
        return 0;
    sInitEnabledSubTypes();
    return int(SelectivePainter::g_EnabledSubTypes[type].size());
}

int CSePa_MaskDescription::sSubTypeAt(int type, int position)
{
    if (!KnownType(type))
        return -1;
    // Position 14 gives 14 although the enabled list lacks it, while Colorfilter position 3 gives
    // 403 from its list.
    if (type == eSTANDARD)
        return position >= 0 && position < kPositions[eSTANDARD] ? position : -1;
    sInitEnabledSubTypes();
    const QList<int>& list = SelectivePainter::g_EnabledSubTypes[type];
    return position >= 0 && position < list.size() ? list.at(position) : -1;
}

int CSePa_MaskDescription::sIndexOfSubType(int type, int id)
{
    if (!KnownType(type))
        return -1;
    if (type == eSTANDARD)
        return id >= 0 && id < kPositions[eSTANDARD] ? id : -1;
    sInitEnabledSubTypes();
    // indexOf gives -1 for an absent id, so Colorize 507 yields 7 and 508 yields -1.
    return int(SelectivePainter::g_EnabledSubTypes[type].indexOf(id));
}

bool CSePa_MaskDescription::sIsEnabled(int type, int id)
{
    if (!KnownType(type))
        return false;
    sInitAllEnabledSubTypes();
    return SelectivePainter::g_AllEnabledSubTypes.contains(id);
}

const char* CSePa_MaskDescription::sTypeName(int type)
{
    return KnownType(type) ? kNames[type] : "";
}

void CSePa_MaskDescription::sRegisterMetaType()
{
    qRegisterMetaType<CSePa_MaskDescription>("CSePa_MaskDescription");
}
