/*
 * Maps a group id to its German source text and translates that at each call, so the name follows
 * the translator installed at that time.
 */
#include "model/raw_module_groups.h"

namespace {

// Entries follow EGroup's order: id 3, eGRP_EXPOSE, yields "Belichtung". The macro only marks each
// text for extraction, under the context that tr() looks up later.
const char* const kGroupNames[CRawModuleGroupData::kGroupCount] = {
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Weißabgleich"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Entrauschen / Schärfen"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farbbalance"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Belichtung"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Detail"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farbfilter"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farbe"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Palette"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Verzeichnung"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "FX"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "AI"),
    QT_TRANSLATE_NOOP("CRawModuleGroupData", "Allgemein"),
};

} // namespace

QString CRawModuleGroupData::GetGroupName(int iGroup)
{
    if (iGroup < 0 || iGroup >= kGroupCount)
        return QStringLiteral("___UNKNOWN___");
    return tr(kGroupNames[iGroup]);
}
