// The system texture table, one row per line; the build's texture script
// (resources/textures/make_system_textures.py) reads the same rows.

#include "gui/shell/hdr_system_textures.h"

// clang-format off
const SSystemTextureRow g_aSystemTextureRows[] = {
    // name                first count digits slot  width height id 8-bit  group
    {nullptr,                  0,  32, 0,  440,    0,    0, 0, false, eTEXGROUP_2D},
    {nullptr,                  0,   2, 0,    2,    0,    0, 0, false, eTEXGROUP_2D},
    {nullptr,                  0,   6, 0,   40,    0,    0, 0, false, eTEXGROUP_2D},
    {"2d_structure",           0,   1, 0,    2,  993,  993, 0, false, eTEXGROUP_2D},
    {"2d_cubes",               0,   1, 0,    3,  512,  512, 0, false, eTEXGROUP_2D},
    {"2d_Fabric",              1,   7, 2,    4,  512,  512, 0, true,  eTEXGROUP_2D},
    {"2d_crack",               1,   7, 2,   11,  512,  512, 0, true,  eTEXGROUP_2D},
    {"2d_paper",               1,   7, 2,   18,  512,  512, 0, true,  eTEXGROUP_2D},
    {"2d_metal",               1,   7, 2,   25,  512,  512, 0, true,  eTEXGROUP_2D},
    {"2d_puzzle",              1,   1, 1,   33, 1024,  768, 0, true,  eTEXGROUP_2D},
    {"2d_puzzle",              2,   1, 1,   34,  768, 1024, 0, true,  eTEXGROUP_2D},
    {"2d_puzzle",              3,   1, 1,   35,  512,  512, 0, true,  eTEXGROUP_2D},
    {"2d_puzzle",              4,   1, 1,   36, 1024, 1024, 0, true,  eTEXGROUP_2D},
    {"2d_puzzle",              5,   1, 1,   37, 1024,  768, 0, true,  eTEXGROUP_2D},
    {"2d_puzzle",              6,   1, 1,   38,  768, 1024, 0, true,  eTEXGROUP_2D},
    {"2d_puzzle",              7,   1, 1,   39,  512,  512, 0, true,  eTEXGROUP_2D},
    {"2d_bubble",              1,   6, 1,   40,  128,  128, 0, false, eTEXGROUP_2D},
    {"2d_linen",               1,   7, 2,   46,  512,  512, 0, true,  eTEXGROUP_2D},
    {"2d_wave",                1,   4, 2,  400, 1024, 1024, 0, true,  eTEXGROUP_2D},
    {"2d_pbrush",              1,  32, 2,  440,   64,   64, 0, false, eTEXGROUP_2D},
    {"2d_chalk",               1,   4, 2,  510,  512,  512, 1, true,  eTEXGROUP_2D},
    {"2d_theme",               1,   4, 2,  540,  384,  384, 1, false, eTEXGROUP_2D},
    {"2d_Aquarell",            1,  16, 2,  770,  128,  128, 0, false, eTEXGROUP_2D},
    {"2d_harmonic",            1,  30, 2,  950,   50,   50, 1, false, eTEXGROUP_2D},
    {"2d_harmonicA",           1,  10, 2,  880,   50,   50, 1, false, eTEXGROUP_2D},
    {"2d_harmonicB",           1,  12, 2,  690,   50,   50, 1, false, eTEXGROUP_2D},
    {"2d_harmonicC",           1,  10, 2,  710,   50,   50, 1, false, eTEXGROUP_2D},
    {"cd0_flag",               1,  32, 2,  360, 1024,  768, 1, true,  eTEXGROUP_CD0},
    {"cd0_motiv_",             1,  10, 2,  420, 1024,  768, 1, true,  eTEXGROUP_CD0},
    {"cd2_hwmotiv",            1,  18, 2,  480, 1024, 1024, 1, true,  eTEXGROUP_CD2},
    {"an_paper",               1,   7, 2,   18,  512,  512, 0, true,  eTEXGROUP_AN},
    {"an_lierr",               1,  10, 2,  680, 1024, 1024, 1, true,  eTEXGROUP_AN},
    {"an_stone",               1,  28, 2,  200,  512,  512, 0, true,  eTEXGROUP_AN},
    {"an_Staub",               1,   7, 2,   61,  512,  512, 0, false, eTEXGROUP_AN},
    {"an_Bokeh",               1,  32, 2,   68,   64,   64, 0, false, eTEXGROUP_AN},
    {"an_light",               1,  30, 2,  110,  512,  512, 1, false, eTEXGROUP_AN},
    {"an_tone",                1,  32, 2,  140,  128,  128, 1, false, eTEXGROUP_AN},
    {"an_vignette",            1,  21, 2,  240,  320,  320, 1, true,  eTEXGROUP_AN},
    {"an_double",              1,  12, 2,  280,  768,  768, 2, true,  eTEXGROUP_AN},
    {"an_frame",               1,  30, 2,  300, 1024, 1024, 1, true,  eTEXGROUP_AN},
    {"an_obscura",             1,   6, 2,  340, 1024, 1024, 3, true,  eTEXGROUP_AN},
    {nullptr,                  0,   1, 0,   32,    0,    0, 0, false, eTEXGROUP_NAT},
    {nullptr,                  0,   1, 0,    1,    0,    0, 0, false, eTEXGROUP_NAT},
    {"nat_snow",               0,   1, 0,   32,  576,  640, 1, false, eTEXGROUP_NAT},
    {"nat_moon",               0,   1, 0,    1, 1000, 1000, 0, true,  eTEXGROUP_NAT},
    {"nat_fog",                1,   8, 2,  520,  512,  512, 1, true,  eTEXGROUP_NAT},
    {"li_glow",                1,  24, 2,  600, 1000, 1000, 1, true,  eTEXGROUP_LI},
    {"li_border",              1,  24, 2,  630, 1000, 1000, 1, true,  eTEXGROUP_LI},
    {"li_bokeh",               1,  18, 2,  660,   64,   64, 0, false, eTEXGROUP_LI},
    {"li_lierr",               1,  10, 2,  680, 1024, 1024, 1, true,  eTEXGROUP_LI},
    {"li_firework",            1,  18, 2,  720,  512,  512, 1, true,  eTEXGROUP_LI},
    {"li_spot",                1,  24, 2,  740,  600,  600, 1, true,  eTEXGROUP_LI},
    {"li_window",              1,  10, 2,  790, 1000, 1000, 1, true,  eTEXGROUP_LI},
    {"li_laser",               1,  12, 2,  930, 1000, 1000, 1, true,  eTEXGROUP_LI},
    {"li_lightbokeh ",         1,  24, 2, 1200, 1024, 1024, 4, true,  eTEXGROUP_LI},
    {"li_neonlight ",          1,  24, 2, 1230, 1024, 1024, 4, true,  eTEXGROUP_LI},
    {nullptr,                  0,  18, 0,  900,    0,    0, 0, false, eTEXGROUP_ALWAYS},
    {"gr_grain",               1,  18, 2,  900,   64,   64, 0, false, eTEXGROUP_ALWAYS},
    {nullptr,                  0,  56, 0, 1000,    0,    0, 0, false, eTEXGROUP_ALWAYS},
    {"st_port",                0,   7, 2, 1000,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {"st_land",                0,   7, 2, 1007,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {"st_tech",                0,   7, 2, 1014,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {"st_animal",              0,   7, 2, 1021,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {"st_arch",                0,   7, 2, 1028,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {"st_flower",              0,   7, 2, 1035,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {"st_mount",               0,   7, 2, 1042,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {"st_paper",               0,   7, 2, 1049,  512,  512, 0, true,  eTEXGROUP_ALWAYS},
    {nullptr,                  0,   8, 0,  870,    0,    0, 0, false, eTEXGROUP_ALWAYS},
    {"nn_mat",                 0,   8, 2,  870, 2048, 2048, 1, true,  eTEXGROUP_ALWAYS},
    {"3d_brush_",              1,  15, 2,  180,  512,  512, 1, false, eTEXGROUP_ALWAYS},
    {"3d_Bokeh",               1,  32, 2,  550,   64,   64, 0, false, eTEXGROUP_ALWAYS},
};
// clang-format on

const std::size_t g_nSystemTextureRows = sizeof(g_aSystemTextureRows) / sizeof(g_aSystemTextureRows[0]);

// Builds the file name of image k of a row, where k counts from 0 to row.count - 1 and the number
// in the name is row.first + k. The row "2d_Fabric" with first 1, count 7 and two digits runs from
// 2d_Fabric01.dat (k = 0) to 2d_Fabric07.dat (k = 6). Neither k nor the row is checked: a k past
// the count still gives a name, and a row whose name is nullptr gives one without a stem, so
// callers have to skip such rows as SystemTextureEntryCount does. The slot plays no part in the
// name.
QString SystemTextureFileName(const SSystemTextureRow& row, int k)
{
    // The stem is taken exactly as the table has it, with its upper and lower case and any blank
    // at its end: "li_lightbokeh " becomes "li_lightbokeh 01.dat". Trimming or changing the case
    // here would ask for a different file. Latin-1 is enough as the table's names are plain ASCII.
    QString name = QString::fromLatin1(row.name);
    // With digits 0 the name carries no number, and first and k are ignored: "2d_cubes" gives
    // 2d_cubes.dat. Such a named row needs count 1, or its images would all share one name.
    // Otherwise digits is the least width, filled with zeros on the left: "nn_mat" starts at 0 and
    // gives nn_mat00.dat, while "2d_bubble" with one digit gives 2d_bubble1.dat. A number too long
    // for the width is not cut. Rows that share a stem, like the seven of "2d_puzzle", stay apart
    // through their different first values.
    if (row.digits > 0)
        name += QStringLiteral("%1").arg(row.first + k, row.digits, 10, QLatin1Char('0'));
    return name + QStringLiteral(".dat");
}

// Counts the images that have a file name, not the slots of the table. Rows without a name are
// left out, because their slots are covered again by named rows: the 56 slots from 1000 are those
// of the eight "st_" rows with 7 images each, so adding both would count them twice.
int SystemTextureEntryCount()
{
    int n = 0;
    // The sum is taken afresh on each call, so a row added to the table counts without a change
    // here. The first three rows have no name and add nothing; the next six add 1, 1, 7, 7, 7 and
    // 7, which makes 30 after "2d_metal".
    for (std::size_t r = 0; r < g_nSystemTextureRows; ++r)
        if (g_aSystemTextureRows[r].name)
            n += g_aSystemTextureRows[r].count;
    // This equals the number of names SystemTextureFileName gives over the named rows with k from
    // 0 to count - 1. Images in different rows count separately even where the rows share slots,
    // as "2d_paper" and "an_paper" do from slot 18.
    return n;
}
