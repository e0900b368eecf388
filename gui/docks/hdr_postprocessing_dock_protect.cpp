// The protection-mask list of the dock's protect combos (and the RAW adjust
// module's protect area): 122 choices in groups divided by separators, each
// with its mask id as item data. The project keeps each dock combo's row and
// its id; the id decides when a project is read back.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/widgets/gui_combobox.h"

#include <QComboBox>
#include <QIcon>
#include <QSettings>

#include <iterator>

namespace {

// One row of the list; a row without text is a separator.
struct SProtectMaskRow
{
    // Untranslated source text. The macro only marks it for translation; tr() looks it up when a
    // box is filled, so the context in the macro has to stay the class name. Null makes the row a
    // separator, and the other two fields are then not used.
    const char* szText;
    // Name of an icon in the current icon theme, not a file path. It is looked up once per row
    // while a box is filled.
    const char* szIcon;
    // The number that identifies the mask in projects, independent of the row it is shown in.
    // Separators carry -1 here, but that value never reaches a box because filling skips their
    // data.
    int iId;
};

// The ids 0 to 121 each occur once, in display order and not in number order: row 6 has id 20 and
// row 8 has id 4. Lookup takes the first match, so a new choice needs an unused id and an existing
// one must keep its own. Moving or inserting rows is harmless for projects with an id key, but
// shifts the meaning of a bare stored row. With 41 separators the table has 163 rows, the last
// being row 162 with id 100.
const SProtectMaskRow kProtectMaskRows[] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: None"), "SharpenProtectMaskNone", 0},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne leicht schützen"), "SharpenProtectMaskSkin1", 1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne schützen"), "SharpenProtectMaskSkin2", 2},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne intensiv schützen"), "SharpenProtectMaskSkin3", 3},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: nur Hauttöne zulassen"), "SharpenProtectMaskAllowSkin1", 20},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Blauen Himmel leicht schützen"), "SharpenProtectMaskSky1", 4},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Blauen Himmel schützen"), "SharpenProtectMaskSky2", 5},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Blauen Himmel intensiv schützen"), "SharpenProtectMaskSky3", 6},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: nur blauen Himmel zulassen"), "SharpenProtectMaskAllowSky1", 21},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Organisches Grün leicht schützen"), "SharpenProtectMaskOrganic1", 17},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Organisches Grün schützen"), "SharpenProtectMaskOrganic2", 18},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Organisches Grün intensiv schützen"), "SharpenProtectMaskOrganic3", 19},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: nur organisches Grün zulassen"), "SharpenProtectMaskAllowOrganic1", 22},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: 25% Glatte B. minimal"), "SharpenProtectMaskSoft_25", 103},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: 50% Glatte B. minimal"), "SharpenProtectMaskSoft_50", 104},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: 75% Glatte B. minimal"), "SharpenProtectMaskSoft_75", 105},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche minimal schützen"), "SharpenProtectMaskSoft0", 101},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche leicht schützen"), "SharpenProtectMaskSoft1", 7},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche schützen"), "SharpenProtectMaskSoft2", 8},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche stark schützen"), "SharpenProtectMaskSoft3", 9},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche intensiv schützen"), "SharpenProtectMaskSoft4", 102},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Details leicht schützen"), "SharpenProtectMaskDetail1", 10},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Details schützen"), "SharpenProtectMaskDetail2", 11},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Details stark schützen"), "SharpenProtectMaskDetail3", 12},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Farben leicht schützen"), "SharpenProtectMaskSaturation1", 23},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Farben schützen"), "SharpenProtectMaskSaturation2", 24},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Farben intensiv schützen"), "SharpenProtectMaskSaturation3", 25},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Grautöne leicht schützen"), "SharpenProtectMaskGrey1", 26},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Grautöne schützen"), "SharpenProtectMaskGrey2", 27},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Grautöne intensiv schützen"), "SharpenProtectMaskGrey3", 28},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Tiefe Schatten schützen"), "SharpenProtectMaskDeepShadow", 115},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Schatten schützen"), "SharpenProtectMaskShadow", 13},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Mitteltöne schützen"), "SharpenProtectMaskMidtones", 14},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Lichter schützen"), "SharpenProtectMaskLight", 15},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Spitzlichter schützen"), "SharpenProtectMaskHighLight", 116},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Schatten + Lichter schützen"), "SharpenProtectMaskShadowLight", 16},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Tiefe Schatten zulassen"), "SharpenProtectMaskAllowDeepShadow", 117},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Schatten zulassen"), "SharpenProtectMaskAllowShadow", 118},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Mitteltöne zulassen"), "SharpenProtectMaskAllowMidtones", 119},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Lichter zulassen"), "SharpenProtectMaskAllowLight", 120},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Spitzlichter zulassen"), "SharpenProtectMaskAllowHighLight", 121},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Zentrum leicht schützen"), "SharpenProtectMaskCenter1", 29},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Zentrum schützen"), "SharpenProtectMaskCenter2", 30},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Zentrum intensiv schützen"), "SharpenProtectMaskCenter3", 31},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: ZentrumQ leicht schützen"), "SharpenProtectMaskExpCenter1", 109},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: ZentrumQ schützen"), "SharpenProtectMaskExpCenter2", 110},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: ZentrumQ intensiv schützen"), "SharpenProtectMaskExpCenter3", 111},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Randbereiche leicht schützen"), "SharpenProtectMaskBorder1", 32},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Randbereiche schützen"), "SharpenProtectMaskBorder2", 33},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Randbereiche intensiv schützen"), "SharpenProtectMaskBorder3", 34},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: RandbereicheQ leicht schützen"), "SharpenProtectMaskExpBorder1", 112},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: RandbereicheQ schützen"), "SharpenProtectMaskExpBorder2", 113},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: RandbereicheQ intensiv schützen"), "SharpenProtectMaskExpBorder3", 114},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Oberen Bildrand leicht schützen"), "SharpenProtectMaskTop1", 35},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Oberen Bildrand schützen"), "SharpenProtectMaskTop2", 36},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Oberen Bildrand intensiv schützen"), "SharpenProtectMaskTop3", 37},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Unteren Bildrand leicht schützen"), "SharpenProtectMaskBottom1", 38},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Unteren Bildrand schützen"), "SharpenProtectMaskBottom2", 39},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Unteren Bildrand intensiv schützen"), "SharpenProtectMaskBottom3", 40},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Linken Bildrand leicht schützen"), "SharpenProtectMaskLeft1", 41},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Linken Bildrand schützen"), "SharpenProtectMaskLeft2", 42},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Linken Bildrand intensiv schützen"), "SharpenProtectMaskLeft3", 43},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Rechten Bildrand leicht schützen"), "SharpenProtectMaskRight1", 44},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Rechten Bildrand schützen"), "SharpenProtectMaskRight2", 45},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Rechten Bildrand intensiv schützen"), "SharpenProtectMaskRight3", 46},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Hauttöne leicht schützen"), "SharpenProtectMaskSoftSkin1", 47},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Hauttöne schützen"), "SharpenProtectMaskSoftSkin2", 48},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Hauttöne stark schützen"), "SharpenProtectMaskSoftSkin3", 49},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Himmelblau leicht schützen"), "SharpenProtectMaskSoftSky1", 59},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Himmelblau schützen"), "SharpenProtectMaskSoftSky2", 60},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Himmelblau stark schützen"), "SharpenProtectMaskSoftSky3", 61},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Organisches Grün leicht schützen"), "SharpenProtectMaskSoftOrganic1", 50},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Organisches Grün schützen"), "SharpenProtectMaskSoftOrganic2", 51},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Organisches Grün stark schützen"), "SharpenProtectMaskSoftOrganic3", 52},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Zentrum leicht schützen"), "SharpenProtectMaskSoftCenter1", 53},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Zentrum schützen"), "SharpenProtectMaskSoftCenter2", 54},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Zentrum stark schützen"), "SharpenProtectMaskSoftCenter3", 55},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Randbereiche leicht schützen"), "SharpenProtectMaskSoftBorder1", 56},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Randbereiche schützen"), "SharpenProtectMaskSoftBorder2", 57},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Randbereiche stark schützen"), "SharpenProtectMaskSoftBorder3", 58},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Schatten leicht schützen"), "SharpenProtectMaskSoftShadow1", 62},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Schatten schützen"), "SharpenProtectMaskSoftShadow2", 63},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Schatten stark schützen"), "SharpenProtectMaskSoftShadow3", 64},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Lichter leicht schützen"), "SharpenProtectMaskSoftLight1", 65},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Lichter schützen"), "SharpenProtectMaskSoftLight2", 66},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Lichter stark schützen"), "SharpenProtectMaskSoftLight3", 67},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Details leicht schützen"), "SharpenProtectMaskSoftDetail1", 106},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Details schützen"), "SharpenProtectMaskSoftDetail2", 107},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Glatte Bereiche + Details stark schützen"), "SharpenProtectMaskSoftDetail3", 108},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Himmelblau leicht schützen"), "SharpenProtectMaskSkinSky1", 68},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Himmelblau schützen"), "SharpenProtectMaskSkinSky2", 69},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Himmelblau stark schützen"), "SharpenProtectMaskSkinSky3", 70},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Organisches Grün leicht schützen"), "SharpenProtectMaskSkinOrganic1", 71},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Organisches Grün schützen"), "SharpenProtectMaskSkinOrganic2", 72},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Organisches Grün stark schützen"), "SharpenProtectMaskSkinOrganic3", 73},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Zentrum leicht schützen"), "SharpenProtectMaskSkinCenter1", 74},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Zentrum schützen"), "SharpenProtectMaskSkinCenter2", 75},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Zentrum stark schützen"), "SharpenProtectMaskSkinCenter3", 76},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Randbereiche leicht schützen"), "SharpenProtectMaskSkinBorder1", 77},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Randbereiche schützen"), "SharpenProtectMaskSkinBorder2", 78},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Randbereiche stark schützen"), "SharpenProtectMaskSkinBorder3", 79},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Schatten leicht schützen"), "SharpenProtectMaskSkinShadow1", 80},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Schatten schützen"), "SharpenProtectMaskSkinShadow2", 81},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Schatten stark schützen"), "SharpenProtectMaskSkinShadow3", 82},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Lichter leicht schützen"), "SharpenProtectMaskSkinLight1", 83},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Lichter schützen"), "SharpenProtectMaskSkinLight2", 84},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Hauttöne + Lichter stark schützen"), "SharpenProtectMaskSkinLight3", 85},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Organisches Grün leicht schützen"), "SharpenProtectMaskSkyOrganic1", 86},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Organisches Grün schützen"), "SharpenProtectMaskSkyOrganic2", 87},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Organisches Grün stark schützen"), "SharpenProtectMaskSkyOrganic3", 88},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Schatten leicht schützen"), "SharpenProtectMaskSkyShadow1", 89},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Schatten schützen"), "SharpenProtectMaskSkyShadow2", 90},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Schatten stark schützen"), "SharpenProtectMaskSkyShadow3", 91},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Lichter leicht schützen"), "SharpenProtectMaskSkyLight1", 92},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Lichter schützen"), "SharpenProtectMaskSkyLight2", 93},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Lichter stark schützen"), "SharpenProtectMaskSkyLight3", 94},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Details leicht schützen"), "SharpenProtectMaskSkyDetail1", 95},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Details schützen"), "SharpenProtectMaskSkyDetail2", 96},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Details stark schützen"), "SharpenProtectMaskSkyDetail3", 97},
    {nullptr, nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Oben leicht schützen"), "SharpenProtectMaskSkyTop1", 98},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Oben schützen"), "SharpenProtectMaskSkyTop2", 99},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShProt: Himmelblau + Oben stark schützen"), "SharpenProtectMaskSkyTop3", 100},
};

// The dock's protect combos by project key.
struct SProtectComboKey
{
    // Both the name callers pass in and the text given to projectKey(), so changing it affects the
    // callers and the stored projects alike.
    const char* szKey;
    // A pointer to the member and not to a widget: it is resolved against the dock at each use, so
    // the constant table can exist before any combo does, and the result may be null.
    GUI::CComboBox* HDRPostProcessingDockWidget::*pCombo;
};

// Saving and loading both search this table. A name without an entry is passed over silently by
// both, so a new protect combo needs a line here before its key is stored. The network entry is
// the one the dock's network group asks for by name.
const SProtectComboKey kProtectComboKeys[] = {
    {"m_pColorTonesProtectComboBox", &HDRPostProcessingDockWidget::m_pColorTonesProtectComboBox},
    {"m_pGrainAnalogProtectComboBox", &HDRPostProcessingDockWidget::m_pGrainAnalogProtectComboBox},
    {"m_pGrainFraktalProtectComboBox", &HDRPostProcessingDockWidget::m_pGrainFraktalProtectComboBox},
    {"m_pVirtualDetailProtectComboBox", &HDRPostProcessingDockWidget::m_pVirtualDetailProtectComboBox},
    {"m_pOptimizeProtectComboBox", &HDRPostProcessingDockWidget::m_pOptimizeProtectComboBox},
    {"m_pNNProtectComboBox", &HDRPostProcessingDockWidget::m_pNNProtectComboBox},
};

// The row a stored project selects: by id when the id key is there, else a
// bare row from older projects when it names a choice; row 0 otherwise.
int StoredProtectRow(const QComboBox* box, const QSettings* settings, const QString& rowKey)
{
    // Appended to the complete project key, exactly as saveProtectComboKey does; the two places
    // must use the same suffix or the id would never be found.
    const QString idKey = rowKey + QStringLiteral("Id");
    bool ok = false;
    // The presence of the id key alone settles which way is taken. If it is there but unusable,
    // the result is row 0 and the stored row is not tried, since that row may belong to another
    // arrangement of the list.
    if (settings->contains(idKey)) {
        // ok turns false when the stored value cannot be read as an integer, which keeps such a
        // value from passing as id 0.
        const int id = settings->value(idKey).toInt(&ok);
        // Searches the item data and not the texts, so the language of the list plays no part. Id
        // 20 gives row 6 in a filled box; an id that is not in the list gives -1. Separators have
        // no data under this role and cannot match.
        const int row = ok ? box->findData(id, Qt::UserRole) : -1;
        // An unknown or unreadable id ends at row 0, which is the "None" choice with id 0 in a
        // filled box.
        return row >= 0 ? row : 0;
    }
    // With no id key the row itself is read. A missing row key yields an invalid value, so ok is
    // false and the check below returns 0.
    const int row = settings->value(rowKey).toInt(&ok);
    // The range is tested before the item data is asked for, and the data test then rejects
    // separators. In a filled box row 6 is accepted, row 5 is a separator and gives 0, and row 163
    // is past the end and gives 0 too.
    if (!ok || row < 0 || row >= box->count() || !box->itemData(row, Qt::UserRole).isValid())
        return 0;
    // The row is taken as it stands, so it means whatever choice the present list has at that
    // position.
    return row;
}

} // namespace

// Number of rows in the table, separators included, and thus one more than the highest valid row.
// It equals the count of a box that was empty before fillProtectMaskComboBox ran, not the number
// of choices.
int HDRPostProcessingDockWidget::protectMaskRowCount()
{
    // std::size gives an unsigned size, while Qt's combo box counts and rows are int; the cast
    // keeps comparisons between them free of mixed signs.
    return int(std::size(kProtectMaskRows));
}

// Appends the whole list to the box. Rows match the table positions only if the box was empty
// beforehand, and a second call would add every choice again, so the caller has to pass an empty
// box.
void HDRPostProcessingDockWidget::fillProtectMaskComboBox(QComboBox* box)
{
    // A missing box is accepted and ignored, so callers need not test for it.
    if (!box)
        return;
    // Runs in table order, and each pass adds exactly one row, separator or choice. That is what
    // makes a row in the box equal to the position in the table.
    for (const SProtectMaskRow& r : kProtectMaskRows) {
        if (!r.szText) {
            // Inserting at count() puts the separator at the end. It takes up a row of its own:
            // the first one is row 1, so the choice with id 1 stands in row 2.
            box->insertSeparator(box->count());
            continue;
        }
        // The second argument is stored under Qt::UserRole, the role read by protectMaskId and
        // searched by StoredProtectRow. The text is translated at this moment, so rows already
        // added keep their language until the box is filled anew.
        box->addItem(tr(r.szText), r.iId);
        // The item was just appended, so count() - 1 is its row. A theme without this icon yields
        // the empty fallback icon, and the row then shows its text alone.
        box->setItemIcon(box->count() - 1, QIcon::fromTheme(QLatin1String(r.szIcon), QIcon()));
    }
    // Limits only how many rows the open list shows at once; the rows themselves and their numbers
    // stay as they are.
    box->setMaxVisibleItems(c_iProtectMaskVisibleRows);
}

// Turns the present selection into the mask id. The result is 0 whenever there is no id to read,
// so callers cannot tell "nothing selected" from the choice "None".
int HDRPostProcessingDockWidget::protectMaskId(const QComboBox* box)
{
    // currentIndex() is -1 for an empty box or one without a selection. Both cases and a null box
    // count as id 0.
    if (!box || box->currentIndex() < 0)
        return 0;
    // An item without data gives an invalid value, which toInt() turns into 0 as well.
    return box->currentData(Qt::UserRole).toInt();
}

// A protection combo's project key holds its row; the key with "Id"
// appended holds the mask id of that row, which loading prefers.
void HDRPostProcessingDockWidget::saveProtectComboKey(QSettings* settings, const char* name) const
{
    // Looks through the whole table without stopping at a match. As the names in it differ, at
    // most one entry passes the test below.
    for (const SProtectComboKey& k : kProtectComboKeys) {
        // Resolves the member pointer for this dock. The combo class is used through its QComboBox
        // base, which is all the row and id access needs.
        const QComboBox* box = this->*k.pCombo;
        // The characters are compared and not the pointers, because equal string literals need not
        // share one address. A combo that does not exist writes neither key.
        if (!box || qstrcmp(k.szKey, name) != 0)
            continue;
        // Built from the table's name, which equals the one passed in once the comparison above
        // has succeeded.
        const QString key = projectKey(k.szKey);
        // The row counts separators. It is -1 when nothing is selected; the id written next is 0
        // then, so loading ends at "None".
        settings->setValue(key, box->currentIndex());
        // The two keys always come as a pair from here. With "only skin tones" selected in a
        // filled box, the row key gets 6 and the id key gets 20.
        settings->setValue(key + QStringLiteral("Id"), protectMaskId(box));
    }
}

// Restores one combo from its pair of keys. A project with neither key leaves the present choice
// alone, whereas a key with an unusable value sets row 0.
void HDRPostProcessingDockWidget::loadProtectComboKey(QSettings* settings, const char* name)
{
    for (const SProtectComboKey& k : kProtectComboKeys) {
        // Only this object is resolved before the null test; nothing is called on it until the
        // condition below has let it through.
        QComboBox* box = this->*k.pCombo;
        const QString key = projectKey(k.szKey);
        // Either key is enough: a bare row without an id still loads, and so does an id without a
        // row. The project is searched only after the name has matched, as the conditions are
        // evaluated from left to right.
        if (!box || qstrcmp(k.szKey, name) != 0 ||
            (!settings->contains(key) && !settings->contains(key + QStringLiteral("Id"))))
            continue;
        // StoredProtectRow never returns a negative row, so loading does not clear the selection
        // of a filled box. If the project holds row 14 with id 20, the id wins and row 6 is
        // selected, even though row 14 is a valid choice of its own.
        GUI::SetCurrentIndex(box, StoredProtectRow(box, settings, key), true);
    }
}
