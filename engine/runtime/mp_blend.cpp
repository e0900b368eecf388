/*
 * Gives the layer methods their place in the operator stack's list and their label. The list array
 * holds method numbers in display order, and the label table is indexed by the method number
 * itself. A list position must therefore go through the array first, and the number found there
 * goes to MP_GetLayerMethodLabel.
 */
#include "engine/runtime/mp_blend.h"

// A position is not a method number: position 3 holds method 4, and method 3 stands at position 7.
// Each method except 48, 49 and 59 occurs once. The extern declaration in the header gives this
// const array external linkage; without it the array would be local to this source file.
const int MP_LAYER_METHOD_LIST_ORDER[] = {
    0,  1,  2,  4,  45, 46, 47, 3,  5,  6,  26, 27, 30, 7,  8,  10, 31, 9,  12, 13, 18, 19, 20,
    14, 15, 16, 17, 22, 23, 28, 29, 21, 11, 24, 25, 43, 32, 82, 33, 83, 34, 44, 84, 85, 86, 87,
    88, 35, 36, 37, 38, 39, 40, 41, 42, 89, 90, 91, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61,
    62, 63, 64, 65, 66, 67, 68, 71, 69, 70, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81};
// Taken with sizeof here because only this definition knows the array's length; it comes to 89,
// not MP_LAYER_METHOD_COUNT.
const int MP_LAYER_METHOD_LIST_COUNT = sizeof(MP_LAYER_METHOD_LIST_ORDER) / sizeof(int);

namespace {

// Entries are found by position alone, so the slots of 48, 49 and 59 must stay or the later labels
// shift. Labels from 84 on spell umlauts as ue and oe, so a comparison by text has to use the
// exact spelling.
const char* const kLabels[MP_LAYER_METHOD_COUNT] = {
    "Blendmode Normal",
    "Blendmode Aufhellen",
    "Blendmode Abdunkeln",
    "Blendmode Multiplizieren",
    "Blendmode Durchschnitt",
    "Blendmode Länge",
    "Blendmode Doppelte Stärke",
    "Blendmode Differenz",
    "Blendmode Negation",
    "Blendmode Negativ Multiplizieren",
    "Blendmode Ausschluss",  // 10
    "Blendmode Quadratische Division",
    "Blendmode Weiches Licht",
    "Blendmode Hartes Licht",
    "Blendmode Farbig abwedeln",
    "Blendmode Farbig nachbelichten",
    "Blendmode Linear abwedeln",
    "Blendmode Linear nachbelichten",
    "Blendmode Lineares Licht",
    "Blendmode Strahlendes Licht",
    "Blendmode Lichtpunkt",  // 20
    "Blendmode Harte Mischung",
    "Blendmode Reflektieren",
    "Blendmode Leuchten",
    "Blendmode Phoenix",
    "Blendmode Division",
    "Blendmode Kubisch",
    "Blendmode Euklidisch",
    "Blendmode Farbe expandieren",
    "Blendmode Farbe komprimieren",
    "Blendmode Überblenden",  // 30
    "Blendmode Invers Addieren",
    "Blendmode Schatten dominieren",
    "Blendmode Mitteltöne dominieren",
    "Blendmode Lichter dominieren",
    "Blendmode Graustufen dominieren",
    "Blendmode Farben dominieren",
    "Blendmode Rotkanal",
    "Blendmode Grünkanal",
    "Blendmode Blaukanal",
    "Blendmode kein Rotkanal",  // 40
    "Blendmode kein Grünkanal",
    "Blendmode kein Blaukanal",
    "Blendmode tiefe Schatten",
    "Blendmode helle Lichter",
    "Blendmode Addieren",
    "Blendmode begrenzt Addieren",
    "Blendmode Differenz Addieren",
    "",
    "",
    "Blendmode HSV Farbton",  // 50
    "Blendmode HSV Sättigung",
    "Blendmode HSV Farbe",
    "Blendmode HSV Luminanz",
    "Blendmode HSV Geometrisch",
    "Blendmode HSV Minimum Luminanz",
    "Blendmode HSV Maximum Luminanz",
    "Blendmode HSV Minimum Farbe",
    "Blendmode HSV Maximum Farbe",
    "",
    "Blendmode HSL Farbton",  // 60
    "Blendmode HSL Sättigung",
    "Blendmode HSL Farbe",
    "Blendmode HSL Luminanz",
    "Blendmode HSL Geometrisch",
    "Blendmode HSL Minimum Luminanz",
    "Blendmode HSL Maximum Luminanz",
    "Blendmode HSL Minimum Farbe",
    "Blendmode HSL Maximum Farbe",
    "Blendmode Luminanzdifferenz begrenzen",
    "Blendmode Sättigungsdifferenz begrenzen",  // 70
    "Blendmode Neutralgrau erhalten",
    "Blendmode RGB Differenz begrenzen",
    "Blendmode Rot Differenz begrenzen",
    "Blendmode Grün Differenz begrenzen",
    "Blendmode Blau Differenz begrenzen",
    "Blendmode Warme Töne schützen",
    "Blendmode Nur warme Töne",
    "Blendmode Kühle Töne schützen",
    "Blendmode Nur Kühle Töne",
    "Blendmode Organisches Grün schützen",  // 80
    "Blendmode Nur Organisches Grün",
    "Blendmode Schatten/Midtone dominieren",
    "Blendmode Midtone/Lichter dominieren",
    "Blendmode tiefe Schatten schuetzen",
    "Blendmode Schatten schuetzen",
    "Blendmode Mitteltoene schuetzen",
    "Blendmode Lichter schuetzen",
    "Blendmode helle Lichter schuetzen",
    "Blendmode Rot-Blau Differenz tauschen",
    "Blendmode Rot-Gruen Differenz tauschen",  // 90
    "Blendmode Gruen-Blau Differenz tauschen",
};

}  // namespace

// Returns a pointer to static text, which the caller must not free or change.
const char* MP_GetLayerMethodLabel(int method)
{
    // The last valid index is 91; -1 and 92 both leave here before the table is read.
    if (method < 0 || method >= MP_LAYER_METHOD_COUNT)
        return "";
    return kLabels[method];
}
