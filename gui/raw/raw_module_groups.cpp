/*
 * Turns two constant tables, one for the panel layouts and one for the built-in presets, into
 * translated lists that callers fetch by group number. The constructors build the layouts at once
 * and announce the groups that received entries; the presets appear when InitializePresets is
 * called. Adding a preset works on a current group, so that group has to be set first. Each preset
 * starts as a full copy of the default record, and the table's values are then written over it
 * through the control descriptors. Those descriptors come from the container given at construction
 * or, failing that, from the global module.
 */
#include "gui/raw/raw_module_groups.h"

#include "foundation/raw_module_statics.h"
#include "gui/raw/raw_module.h"
#include "model/raw_module_descriptors.h"

#include <iostream>

namespace {

// The position in this list is the group number that both tables below use, so reordering the
// names would relabel the groups. QT_TRANSLATE_NOOP only marks a text for translation and leaves
// it unchanged; the lookup happens in GetGroupName. The context has to stay the class name,
// because tr searches under it. A list shorter than kGroupCount would still compile and end in
// null pointers.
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

// ---- Layout table ---------------------------------------------------------------------------

struct SLayoutEntry
{
    // Either a control number or one of the two markers eITEM_SEPERATOR and eITEM_HEADLINE, which
    // decide how the other fields are to be read.
    int iItem;
    // Set by separators alone; controls and headlines carry -1, meaning that the table gives no
    // height.
    int iHeight;
    // Only separators can have this true: Seperator(30, true) asks for a line, Seperator(10,
    // false) for a plain gap.
    bool bLine;
    const char* pHeadline;   // source text, translated when the table runs
};

// These three helpers keep the table readable and give the fields that a kind of entry does not
// use fixed values: -1, false or null. Being constexpr, they need no work at run time when used in
// a constant table.
constexpr SLayoutEntry Control(int iItem) { return {iItem, -1, false, nullptr}; }
// In the table a separator of height 0 with a line opens each of the groups 0 to 10, and 30 with a
// line divides most of the sections inside a group.
constexpr SLayoutEntry Seperator(int iHeight, bool bLine) { return {eITEM_SEPERATOR, iHeight, bLine, nullptr}; }
// Only the pointer is stored, so the text must live as long as the table, as a string literal
// does.
constexpr SLayoutEntry Headline(const char* pText) { return {eITEM_HEADLINE, -1, false, pText}; }

// Rows are appended to their own group's list in table order. The order of rows within one group
// is therefore what counts, while rows of different groups could be mixed without changing the
// result.
struct SLayoutRow
{
    // A number outside the valid groups makes AddLayoutItem drop the row without any message, so a
    // mistyped group shows up as a missing control.
    int iGroup;
    SLayoutEntry entry;
};

// Each group's entries in display order. Items 1, 2, 3 (spin boxes of the
// colour picker 4) and 75 (slider of the rotation picker 76) are placed by
// their custom controls.
const SLayoutRow kLayoutRows[] = {
    {0, Seperator(0, true)},
    {0, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Chromatische Adaption"))},
    {0, Control(0)},
    {0, Seperator(10, false)},
    {0, Control(4)},
    {1, Seperator(0, true)},
    {1, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Präzision"))},
    {1, Control(5)},
    {1, Seperator(30, true)},
    {1, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Bildrauschen"))},
    {1, Control(6)},
    {1, Seperator(10, false)},
    {1, Control(7)},
    {1, Control(8)},
    {1, Control(9)},
    {1, Control(10)},
    {1, Control(11)},
    {1, Seperator(30, true)},
    {1, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Bildschärfe"))},
    {1, Control(12)},
    {2, Seperator(0, true)},
    {2, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Balance"))},
    {2, Control(13)},
    {2, Control(14)},
    {2, Control(15)},
    {2, Seperator(30, true)},
    {2, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Weißkorrektur"))},
    {2, Control(16)},
    {2, Control(17)},
    {2, Control(18)},
    {2, Control(19)},
    {2, Seperator(30, true)},
    {2, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Schwarzkorrektur"))},
    {2, Control(20)},
    {2, Control(21)},
    {2, Control(22)},
    {2, Control(23)},
    {3, Seperator(0, true)},
    {3, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "EV-Wert"))},
    {3, Control(24)},
    {3, Control(25)},
    {3, Seperator(30, true)},
    {3, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Helligkeit & Kontrast"))},
    {3, Control(26)},
    {3, Control(27)},
    {3, Control(28)},
    {3, Control(29)},
    {3, Control(32)},
    {3, Seperator(30, true)},
    {3, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Schatten & Licht"))},
    {3, Control(37)},
    {3, Control(30)},
    {3, Control(31)},
    {3, Control(38)},
    {3, Seperator(30, true)},
    {3, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Schwarz- & Weisspunkt"))},
    {3, Control(33)},
    {3, Control(34)},
    {3, Control(35)},
    {3, Control(36)},
    {4, Seperator(0, true)},
    {4, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Details"))},
    {4, Control(39)},
    {4, Seperator(10, false)},
    {4, Control(40)},
    {4, Control(41)},
    {4, Control(42)},
    {4, Seperator(30, true)},
    {4, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Mikrodetails"))},
    {4, Control(43)},
    {4, Seperator(10, false)},
    {4, Control(44)},
    {4, Control(45)},
    {4, Control(46)},
    {4, Seperator(30, true)},
    {4, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Weiche Details"))},
    {4, Control(47)},
    {5, Seperator(0, true)},
    {5, Control(102)},
    {5, Control(103)},
    {5, Control(104)},
    {5, Control(105)},
    {5, Control(106)},
    {5, Control(107)},
    {5, Control(108)},
    {5, Control(109)},
    {6, Seperator(0, true)},
    {6, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farbfehlerkorrektur"))},
    {6, Control(48)},
    {6, Control(49)},
    {6, Control(50)},
    {6, Control(51)},
    {6, Seperator(30, true)},
    {6, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farbe"))},
    {6, Control(52)},
    {6, Control(63)},
    {6, Control(53)},
    {6, Control(54)},
    {6, Control(55)},
    {6, Seperator(30, true)},
    {6, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farb FX"))},
    {6, Control(56)},
    {6, Control(57)},
    {6, Control(61)},
    {6, Control(62)},
    {6, Seperator(30, true)},
    {6, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farbkanäle"))},
    {6, Control(58)},
    {6, Control(59)},
    {6, Control(60)},
    {7, Seperator(0, true)},
    {7, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Farbpalette"))},
    {7, Control(64)},
    {7, Control(65)},
    {7, Control(66)},
    {7, Control(67)},
    {7, Control(68)},
    {7, Control(69)},
    {7, Control(70)},
    {7, Control(71)},
    {8, Seperator(0, true)},
    {8, Control(72)},
    {8, Seperator(15, true)},
    {8, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Objektiv-Verzeichnung"))},
    {8, Control(74)},
    {8, Control(73)},
    {8, Seperator(30, true)},
    {8, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Horizont & Perspektive"))},
    {8, Control(76)},
    {8, Control(77)},
    {8, Control(78)},
    {8, Control(79)},
    {8, Seperator(30, true)},
    {8, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Trapez-Korrektur"))},
    {8, Control(80)},
    {8, Control(81)},
    {8, Control(82)},
    {8, Control(83)},
    {8, Seperator(30, true)},
    {8, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Aspekt-Ratio"))},
    {8, Control(84)},
    {8, Control(85)},
    {8, Control(86)},
    {8, Seperator(30, false)},
    {8, Control(87)},
    {9, Seperator(0, true)},
    {9, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Bildrettung"))},
    {9, Control(88)},
    {9, Control(89)},
    {9, Control(90)},
    {9, Control(91)},
    {9, Seperator(30, true)},
    {9, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Spezial-Effekte"))},
    {9, Control(92)},
    {9, Control(93)},
    {9, Control(94)},
    {9, Control(95)},
    {9, Control(96)},
    {9, Seperator(30, true)},
    {9, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Verläufe"))},
    {9, Control(97)},
    {9, Control(98)},
    {9, Control(99)},
    {9, Control(100)},
    {10, Seperator(0, true)},
    {10, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Bildverbesserung"))},
    {10, Control(117)},
    {10, Seperator(15, false)},
    {10, Control(120)},
    {10, Control(112)},
    {10, Control(111)},
    {10, Control(113)},
    {10, Seperator(15, false)},
    {10, Control(116)},
    {10, Seperator(30, true)},
    {10, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Bildreparatur"))},
    {10, Control(110)},
    {10, Control(119)},
    {10, Seperator(30, true)},
    {10, Headline(QT_TRANSLATE_NOOP("CRawModuleGroupData", "Bildveraenderung"))},
    {10, Control(118)},
    {10, Control(121)},
    {10, Seperator(15, false)},
    {10, Control(115)},
    {10, Control(114)},
    {11, Control(101)},
};

// ---- Built-in presets -----------------------------------------------------------------------

struct SPresetValue
{
    // Zero cannot serve as the end mark because 0 is a real control, used by the first white
    // balance presets. Entries that a row leaves out take this default: a row written as {{0,
    // 8000}} has one value followed by seven entries of -1.
    int iItem = -1;   // -1 ends the list
    int iValue = 0;   // in the control's display units
};

// The palette rows for warm and fresh tones use all eight places, items 64 to 71. Such a full row
// has no -1 at its end, so a reader must also stop at the array's size. A ninth value in a row
// does not compile until this number is raised.
constexpr int kMaxPresetValues = 8;

// A preset row sets only the values that differ from the default record; a
// row without a key is a separator.
struct SPresetRow
{
    // Becomes the current group while the row is processed, and so selects the list the preset is
    // appended to.
    int iGroup;
    // This is the lookup key for the translation and also the text that tr returns when no
    // translation is found. Changing a key, even in its spelling, cuts it off from its existing
    // translations.
    const char* pKey;
    SPresetValue aValues[kMaxPresetValues];
};

// Row order is the order of each group's finished list, separators included. In group 0 the
// presets take positions 0 to 3, the separator position 4 and the next preset position 5, so
// inserting a row shifts the positions of those after it. Control numbers are the ones used by the
// layout table, and a row's values belong to controls of its own group. Group 11 has a layout but
// no rows here, so InitializePresets adds nothing to it.
const SPresetRow kPresetRows[] = {
    // eGRP_WHITEBALANCE
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE warm"), {{0, 8000}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE sehr warm"), {{0, 13000}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE kühl"), {{0, 4000}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE sehr kühl"), {{0, 2000}}},
    {0, nullptr, {}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE Rotstich korrigieren"), {{2, 247}, {3, 247}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE Orangestich korrigieren"), {{2, 247}, {3, 240}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE gelbstich korrigieren"), {{3, 240}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE Grünstich korrigieren"), {{1, 247}, {3, 247}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE Türkisstich korrigieren"), {{1, 240}}},
    {0, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_WHITEBALANCE Blaustich korrigieren"), {{1, 247}, {2, 247}}},
    // eGRP_DENOISE
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE sehr leicht entrauschen"), {{6, 60}, {7, 10}, {8, 5}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE leicht entrauschen"), {{6, 110}, {7, 15}, {8, 10}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE stark entrauschen"), {{5, 4}, {6, 155}, {7, 25}, {8, 20}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE stärker entrauschen"), {{5, 5}, {6, 230}, {7, 35}, {8, 30}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE sehr stark entrauschen"), {{5, 6}, {6, 310}, {7, 50}, {8, 40}}},
    {1, nullptr, {}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE nur Farbe entrauschen"), {{7, 85}, {8, 70}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE Hotpixel reduzieren"), {{11, 550}}},
    {1, nullptr, {}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE leicht schärfen"), {{12, 300}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE stark schärfen"), {{5, 5}, {12, 550}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE intensiv schärfen"), {{5, 8}, {12, 800}}},
    {1, nullptr, {}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE leicht glätten"), {{10, 200}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE stark glätten"), {{10, 500}}},
    {1, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DENOISE intensiv glätten"), {{10, 850}}},
    // eGRP_COLORBALANCE
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE roter Farbton"), {{13, 20}, {14, -5}, {15, -10}}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE grüner Farbton"), {{13, -10}, {14, 20}, {15, -5}}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE blauer Farbton"), {{13, -10}, {14, -5}, {15, 20}}},
    {2, nullptr, {}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE cross color 1"), {{16, -10}, {17, -80}, {18, -10}, {20, 20}, {21, 80}, {22, 10}}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE cross color 2"), {{17, -10}, {18, -90}, {20, 20}, {22, 75}}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE cross color 3"), {{16, -10}, {19, -70}, {20, 20}, {23, 95}}},
    {2, nullptr, {}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE komprimiert"), {{16, -25}, {20, 20}}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE stark komprimiert"), {{16, -60}, {20, 45}}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE kontrast"), {{16, 25}, {20, -20}}},
    {2, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORBALANCE hoher kontrast"), {{16, 60}, {20, -45}}},
    // eGRP_EXPOSE
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE brillant"), {{26, 35}, {27, -10}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE dramatisch"), {{26, 45}, {28, 65}, {32, 50}}},
    {3, nullptr, {}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE hell"), {{25, 20}, {28, 50}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE sehr hell"), {{25, 35}, {28, 80}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE dunkel"), {{27, -10}, {28, -80}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE sehr dunkel"), {{27, -25}, {28, -95}}},
    {3, nullptr, {}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE Spitzlichter reduzieren"), {{28, 10}, {31, -35}, {34, 30}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE Spitzlichter stark reduzieren"), {{28, 25}, {31, -80}, {34, 50}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE Schatten aufhellen"), {{30, 25}, {33, 30}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE Schatten stark aufhellen"), {{30, 60}, {33, 50}}},
    {3, nullptr, {}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE bleichen"), {{27, 20}, {30, -90}, {31, 40}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE normalisieren"), {{33, 40}, {34, 40}}},
    {3, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_EXPOSE stark normalisieren"), {{33, 95}, {34, 95}}},
    // eGRP_DETAIL
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL Details erhöhen"), {{39, 85}}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL Details stark erhöhen"), {{39, 170}, {43, 50}}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL Details reduzieren"), {{39, -60}}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL Details stark reduzieren"), {{39, -95}, {43, -100}}},
    {4, nullptr, {}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL Mikrodetails verstärken"), {{43, 160}}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL intensive Mikrodetails"), {{39, 20}, {43, 210}}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL Mikrodetails reduzieren"), {{43, -60}}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL Mikrodetails stark reduzieren"), {{39, -10}, {43, -95}}},
    {4, nullptr, {}},
    {4, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DETAIL weiche Details"), {{47, 50}}},
    // eGRP_COLORFILTER
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Rotfilter (gering)"), {{102, 35}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Rotfilter (stark)"), {{102, 75}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Orangefilter"), {{103, 60}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Orange-Gelbfilter"), {{103, 30}, {104, 30}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Gelbfilter"), {{104, 60}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Gelb-Grünfilter (leicht)"), {{105, 30}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Gelb-Grünfilter (stark)"), {{105, 70}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Grünfilter"), {{106, 60}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Türkisfilter"), {{107, 60}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Blaufilter (leicht)"), {{108, 40}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Blaufilter (stark)"), {{108, 75}}},
    {5, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLORFILTER Violettfilter"), {{109, 60}}},
    // eGRP_COLOR
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Farbe etwas verstärken"), {{52, 25}, {53, 105}}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Farbe deutlich verstärken"), {{52, 75}, {53, 110}}},
    {6, nullptr, {}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Farbe etwas reduzieren"), {{52, -45}, {53, 95}}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Farbe deutlich reduzieren"), {{52, -75}, {53, 90}}},
    {6, nullptr, {}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Sommerlich"), {{58, 80}, {59, 40}}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Winterlich"), {{52, -40}, {57, 10}, {59, 40}, {60, 80}}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Pastell"), {{56, 50}, {57, 25}}},
    {6, nullptr, {}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR CA leicht reduzieren"), {{51, 25}}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR CA stark reduzieren"), {{51, 60}}},
    {6, nullptr, {}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Beugung Magenta-Grün"), {{48, 340}, {51, 10}}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Beugung Gelb-Blau"), {{49, 340}, {51, 10}}},
    {6, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_COLOR Beugung Cyan-Red"), {{50, 340}, {51, 10}}},
    // eGRP_PALETTE
    {7, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_PALETTE Organisch"), {{64, 5}, {65, 15}, {66, 35}, {67, 45}}},
    {7, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_PALETTE intensives Grün"), {{66, 30}, {67, 95}}},
    {7, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_PALETTE intensives Himmelblau"), {{68, 35}, {69, 75}, {70, 5}}},
    {7, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_PALETTE tiefes Rot"), {{64, 80}, {65, 65}, {66, 25}, {71, 20}}},
    {7, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_PALETTE warme Farbtöne"), {{64, 75}, {65, 60}, {66, 35}, {67, 5}, {68, -5}, {69, -15}, {70, -10}, {71, 15}}},
    {7, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_PALETTE frische Farbtöne"), {{64, -40}, {65, -35}, {66, -25}, {67, -10}, {68, 25}, {69, 45}, {70, 10}, {71, -25}}},
    // eGRP_DISTORTION
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION Randlicht aufhellen"), {{73, 400}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION Randlicht stark aufhellen"), {{73, 750}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION Randlicht abdunkeln"), {{73, -400}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION Randlicht stark abdunkeln"), {{73, -750}}},
    {8, nullptr, {}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION leichte Tonnenverzeichnung ausgleichen"), {{74, -200}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION starke Tonnenverzeichnung ausgleichen"), {{74, -450}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION leichte Kissenverzeichnung ausgleichen"), {{74, 200}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION starke Kissenverzeichnung ausgleichen"), {{74, 450}}},
    {8, nullptr, {}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION Bildbereich um 10% verkleinern"), {{79, 900}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION Bildbereich um 20% verkleinern"), {{79, 800}}},
    {8, nullptr, {}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION 10% breiter"), {{84, 100}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION 10% schmaler"), {{84, -100}}},
    {8, nullptr, {}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION nach hinten kippen"), {{81, 200}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION nach vorne kippen"), {{81, -200}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION nach links kippen"), {{80, 200}}},
    {8, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_DISTORTION nach rechts kippen"), {{80, -200}}},
    // eGRP_FX
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX Dunst leicht reduzieren"), {{88, 15}, {89, 5}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX Dunst stark reduzieren"), {{88, 45}, {89, 10}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX Dunst intensiv reduzieren"), {{88, 75}, {89, 20}}},
    {9, nullptr, {}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX schwacher Polfilter"), {{91, 25}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX starker Polfilter"), {{91, 55}}},
    {9, nullptr, {}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX Altes Foto"), {{94, 15}, {95, 5}, {96, 30}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX sehr altes Foto"), {{94, 40}, {95, 25}, {96, 60}, {97, 10}, {98, 10}, {99, 10}, {100, 10}}},
    {9, nullptr, {}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX leuchtend"), {{90, 30}, {93, 50}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX intensiv leuchtend"), {{90, 65}, {93, 80}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX weich"), {{90, 20}, {92, 25}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX sehr weich"), {{90, 50}, {92, 45}}},
    {9, nullptr, {}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX schwacher ND Verlaufsfilter"), {{97, -15}}},
    {9, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_FX starker ND Verlaufsfilter"), {{97, -35}}},
    // eGRP_AI
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Jpg Reparieren"), {{120, 20}, {110, 50}, {119, 30}}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Jpg intensiv Reparieren"), {{120, 35}, {110, 90}, {119, 60}}},
    {10, nullptr, {}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Details"), {{113, 25}, {119, 40}}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Intensive Details"), {{113, 50}, {119, 80}}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Optimieren"), {{117, 25}, {111, 90}, {116, 25}}},
    {10, nullptr, {}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Ausgeblichene Farben"), {{120, 25}, {121, 80}}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Glamour Look"), {{117, 50}, {111, 25}, {118, 75}}},
    {10, nullptr, {}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Mondnacht"), {{117, 25}, {111, 40}, {114, 95}}},
    {10, QT_TRANSLATE_NOOP("CRawModuleGroupData", "RAWPreset eGRP_AI Sonnenlicht"), {{111, 25}, {118, 15}, {115, 95}}},
};

// GetLayout returns a reference, so the empty answer for an unknown group needs an object that
// outlives the call. Being const, it can be shared by all callers.
const QVector<SRawModuleLayoutItem> kNoLayout;

} // namespace

// The module becomes the parent, so Qt deletes this object together with it. Presets made later
// copy the module's m_DefaultData at that moment, so that record has to be complete before
// InitializePresets runs.
CRawModuleGroupData::CRawModuleGroupData(CRawModule* pRawModule)
    : QObject(pRawModule), m_pRawModule(pRawModule)
{
    Build();
}

// Works without a module object. Only the address of the container is kept, so the container must
// outlive this object. The default record is derived from it once, here, and a later change to the
// descriptors does not alter it.
CRawModuleGroupData::CRawModuleGroupData(const CRawModuleValueContainer& values, QObject* pParent)
    : QObject(pParent), m_pValues(&values), m_OwnDefaults(RawModuleDefaultData(values))
{
    Build();
}

// Common part of both constructors, and order matters in it: the layout list gets its size before
// it is filled, and the groups are announced after it is filled. It appends without clearing, so a
// second call would double the preset ids and the layout entries.
void CRawModuleGroupData::Build()
{
    // No group is current yet, so AddPreset and AddPresetSeparator do nothing until
    // SetCurrentGroup has accepted a group.
    m_iCurrentGroup = -1;
    // Fills the list with the consecutive numbers from 0 to kPresetIdCount - 1.
    for (int id = 0; id < kPresetIdCount; ++id)
        m_vecPresetIds.append(id);
    // Has to come before InitializeLayouts: AddLayoutItem compares the group with the size of this
    // list and would discard each row while the list is empty.
    m_vecLayouts.resize(kGroupCount);
    InitializeLayouts();
    // Looks at the filled layouts, so a group whose rows were removed from the table is not
    // offered either. One row is enough, as for group 11 with its single control.
    for (int group = 0; group < kGroupCount; ++group)
        if (!m_vecLayouts[group].isEmpty())
            AddAvailableGroup(group);
}

// Neither the module nor the descriptor container is deleted here, because this object merely
// borrows them.
CRawModuleGroupData::~CRawModuleGroupData()
{
    std::cout << "CRawModuleGroupData::~CRawModuleGroupData" << std::endl;
}

// The name is translated on each call, so it follows the translation installed at that time. A
// number outside the range, such as -1, gives a fixed marker text that is not translated, and the
// name table is not touched.
QString CRawModuleGroupData::GetGroupName(int iGroup)
{
    if (iGroup < 0 || iGroup >= kGroupCount)
        return QStringLiteral("___UNKNOWN___");
    return tr(kGroupNames[iGroup]);
}

// The source text here and in GetUserName is English, while the group names have German sources.
// Without a matching translation the text appears exactly as written.
QString CRawModuleGroupData::GetDefaultsName()
{
    return tr("Defaults");
}

QString CRawModuleGroupData::GetUserName()
{
    return tr("User");
}

// A refused number leaves the earlier current group in place. A caller that ignores the result
// would therefore go on adding presets to that earlier group.
bool CRawModuleGroupData::SetCurrentGroup(int iGroup)
{
    if (iGroup < 0 || iGroup >= kGroupCount)
        return false;
    m_iCurrentGroup = iGroup;
    return true;
}

// Returns a separate preset that belongs to no group yet; the caller changes its values and then
// passes it to AddPreset. Because it begins with the complete default record, controls that are
// not set afterwards keep their default values. An empty name leaves strName as the preset's
// constructor set it.
SRawModuleGroupPreset CRawModuleGroupData::CreatePreset(const QString& strName) const
{
    // A container given at construction takes precedence over the module, so that the defaults and
    // the descriptors come from the same source. The test for a missing module also keeps the last
    // branch from reading through a null pointer.
    SRawModuleGroupPreset preset((m_pValues || !m_pRawModule) ? m_OwnDefaults : m_pRawModule->m_DefaultData);
    if (!strName.isEmpty())
        preset.strName = strName;
    return preset;
}

// The list receives a copy, so changes made to the argument afterwards do not reach the stored
// preset. Without a current group the preset is dropped, and the caller is not told.
void CRawModuleGroupData::AddPreset(const SRawModuleGroupPreset& preset)
{
    if (m_iCurrentGroup < 0 || m_iCurrentGroup >= kGroupCount)
        return;
    m_vecPresets[m_iCurrentGroup].append(preset);
}

// The separator is an ordinary list element and counts when positions are used. It is not made by
// CreatePreset, so its record does not hold the defaults; code that applies a preset has to test
// bSeparator first.
void CRawModuleGroupData::AddPresetSeparator()
{
    if (m_iCurrentGroup < 0 || m_iCurrentGroup >= kGroupCount)
        return;
    SRawModuleGroupPreset separator;
    separator.bSeparator = true;
    m_vecPresets[m_iCurrentGroup].append(separator);
}

// The second upper limit covers the time before Build has sized the list: with size 0 even group 0
// is refused instead of being accessed out of range. Accepted items go to the end, so the order of
// the calls becomes the display order.
void CRawModuleGroupData::AddLayoutItem(int iGroup, const SRawModuleLayoutItem& item)
{
    if (iGroup < 0 || iGroup >= kGroupCount || iGroup >= m_vecLayouts.size())
        return;
    m_vecLayouts[iGroup].append(item);
}

// Copies the constant table into the lists that callers see. Headlines are translated here, once,
// so they keep the language that was active at construction, unlike the group names, which are
// looked up on each call.
void CRawModuleGroupData::InitializeLayouts()
{
    for (const SLayoutRow& row : kLayoutRows) {
        SRawModuleLayoutItem item;
        // The fields are taken over unchanged, special values included. The fourth row,
        // Seperator(10, false) in group 0, becomes the element at position 3 of that group's
        // layout, with height 10 and no line.
        item.iItem = row.entry.iItem;
        item.iHeight = row.entry.iHeight;
        item.bLine = row.entry.bLine;
        // Controls and separators have a null headline, and their strText stays as the item was
        // created; only a real text goes to tr.
        if (row.entry.pHeadline)
            item.strText = tr(row.entry.pHeadline);
        AddLayoutItem(row.iGroup, item);
    }
}

// Appends to the lists without clearing them, so a second call would show each built-in preset
// twice. It also moves the current group along with the rows and leaves it at 10, the group of the
// last row; a caller that needs another group afterwards must set it again.
void CRawModuleGroupData::InitializePresets()
{
    // May be null when there is neither an own container nor a global module. The presets are then
    // still created with their names and separators, but they hold nothing except the default
    // values.
    const CRawModuleValueContainer* const values = Values();
    for (const SPresetRow& row : kPresetRows) {
        // Skipping the row matters, because the previous group would still be current and would
        // receive a preset that does not belong to it.
        if (!SetCurrentGroup(row.iGroup))
            continue;
        if (!row.pKey) {
            AddPresetSeparator();
            continue;
        }
        // The row for "stark entrauschen" starts as a copy of the defaults. The loop then sets
        // item 5 to 4, item 6 to 155, item 7 to 25 and item 8 to 20, and stops at the fifth entry,
        // whose item is -1.
        SRawModuleGroupPreset preset = CreatePreset(tr(row.pKey));
        if (values) {
            for (const SPresetValue& value : row.aValues) {
                // Ends a row that uses fewer than eight values; a full row ends with the array
                // itself.
                if (value.iItem < 0)
                    break;
                // The result is not used: an item without a slider or spin box descriptor leaves
                // its value at the default, and the rest of the row is still applied.
                SetPresetValue(*values, preset.sData, value.iItem, value.iValue);
            }
        }
        // Comes after the values have been written, because AddPreset stores a copy.
        AddPreset(preset);
    }
}

// The limit is the actual size of the list, so the call is also valid while no layouts exist. The
// reference points at the stored list itself, and items added to the group later are visible
// through it.
const QVector<SRawModuleLayoutItem>& CRawModuleGroupData::GetLayout(int iGroup) const
{
    if (iGroup < 0 || iGroup >= m_vecLayouts.size())
        return kNoLayout;
    return m_vecLayouts[iGroup];
}

// The returned list can be changed, and a change goes straight into the group's stored presets.
// For an unknown group the answer is a spare list that such calls share: the next one empties it,
// so anything appended there is lost.
QVector<SRawModuleGroupPreset>& CRawModuleGroupData::GetPresets(int iGroup)
{
    if (iGroup < 0 || iGroup >= kGroupCount) {
        // A caller may have appended to an earlier answer.
        m_vecNoPresets.clear();
        return m_vecNoPresets;
    }
    return m_vecPresets[iGroup];
}

// The container from the constructor comes first. The fallback reads the global module pointer
// rather than m_pRawModule, so it follows whichever module is registered at the time of the call.
// Callers have to expect null.
const CRawModuleValueContainer* CRawModuleGroupData::Values() const
{
    if (m_pValues)
        return m_pValues;
    return g_pRawModule ? g_pRawModule->m_pValueContainer : nullptr;
}

// Short form for callers that have no container at hand. Without a global module or its container
// it returns false and leaves the record as it was. The built-in presets use the longer form
// below, which does not depend on the global module.
bool CRawModuleGroupData::SetPresetValue(SRawModuleData& sData, int iItem, int iValue)
{
    if (!g_pRawModule || !g_pRawModule->m_pValueContainer)
        return false;
    return SetPresetValue(*g_pRawModule->m_pValueContainer, sData, iItem, iValue);
}

// Looks up the control by its item number and writes the value to the record field that the
// descriptor names. iValue has to be in the units the control displays and is passed to the
// conversion as given. If no descriptor has the item, the record stays unchanged and the result is
// false.
bool CRawModuleGroupData::SetPresetValue(const CRawModuleValueContainer& values, SRawModuleData& sData, int iItem,
                                         int iValue)
{
    // Sliders are searched first, so an item listed in both tables is treated as a slider. Spin
    // box items, such as 2 and 3 in the preset against a red cast, are found by the second search.
    const SRawModuleValueFloatDesc* desc = values.m_SliderDescs.FindItem(iItem);
    if (!desc)
        desc = values.m_SpinBoxDescs.FindItem(iItem);
    if (!desc)
        return false;
    // The rule of the default record, so a value restated at its default
    // stays bit for bit the same.
    sData.SetValue(desc->eValue, desc->ToStored(iValue));
    return true;
}

// Counterpart of the short SetPresetValue for check boxes, with the same outcome when the global
// module or its container is absent: false, and an unchanged record.
bool CRawModuleGroupData::SetPresetFlag(SRawModuleData& sData, int iItem, bool bValue)
{
    if (!g_pRawModule || !g_pRawModule->m_pValueContainer)
        return false;
    return SetPresetFlag(*g_pRawModule->m_pValueContainer, sData, iItem, bValue);
}

// Only check boxes are searched, so the number of a slider gives false here, just as the number of
// a check box finds no match among the sliders and spin boxes of SetPresetValue. The table of
// built-in presets is applied through SetPresetValue alone, so those presets keep the default
// state of each flag.
bool CRawModuleGroupData::SetPresetFlag(const CRawModuleValueContainer& values, SRawModuleData& sData, int iItem,
                                        bool bValue)
{
    const SRawModuleCheckBoxDesc* const desc = values.m_CheckBoxDescs.FindItem(iItem);
    if (!desc)
        return false;
    // A flag is stored as given, without the conversion from display units that values go through.
    sData.SetFlag(desc->eValue, bValue);
    return true;
}

// The variant keeps the enum's own type instead of a plain number, and PresetFromVariant relies on
// that to recognise it.
QVariant CRawModuleGroupData::PresetToVariant(EGroupPreset ePreset)
{
    // A static local is initialised once, so the type is registered on the first call and later
    // calls skip the step.
    static const int typeId = qRegisterMetaType<EGroupPreset>("CRawModuleGroupData::EGroupPreset");
    Q_UNUSED(typeId);
    return QVariant::fromValue(ePreset);
}

// Accepts just those variants that hold the enum itself. A variant with the plain number 3 gives
// 0, while one made by PresetToVariant from the enum value 3 gives 3 back. An empty variant gives
// 0 as well, so the result alone does not tell a stored 0 from a variant of another type.
CRawModuleGroupData::EGroupPreset CRawModuleGroupData::PresetFromVariant(const QVariant& value)
{
    // value<EGroupPreset>() would convert a plain int as well.
    if (value.metaType() != QMetaType::fromType<EGroupPreset>())
        return EGroupPreset(0);
    return value.value<EGroupPreset>();
}
