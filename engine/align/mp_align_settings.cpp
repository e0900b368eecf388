/*
 * Keeps the process-wide numbers that steer the alignment passes and the weight table for zoom
 * sampling. Choosing a quality copies one preset row into the globals and resets the values that
 * are the same at every quality, so a global changed by hand lasts only until the next such call.
 * The weight table is independent of quality: it is filled once during static initialisation and
 * again whenever a curve is chosen. All of this is plain shared data without locking, so change it
 * only while no pass is running.
 */
#include "engine/align/mp_align_settings.h"

#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdio>

// Fixed at every quality.
int MP_align_skip_on_no_change = 0;
int MP_align_use_self_congruence = 0;
int MP_align_pass_reduce = 0;
// Floor for accepting a result: PassFinish refuses a warped image whose congruence is below this,
// however much it gained.
float MP_def_pic_min_equality = 0.2f;
float MP_align_minimum_improvement = 0.001f;
// PassBegin ends a pass as already aligned from this congruence on, before any search.
float MP_def_pic_percentil_for_equal = 0.99f;
int MP_align_zoom_predict_direction = 1;
float MP_align_zoom_centerspan = 1.0f;
float MP_align_zoom_pass_factor = 0.9f;
int MP_align_zoom_blur_mtb = 1;
float MP_align_rotate_centerspan = 1.0f;
int MP_align_rotate_singleskip = 1;

// Preset values (quality 1 until the first MP_UI_SetAlignQuality call).
float MP_align_scroll_radius = 0.07f;
// The preset initialisers repeat row 1 of kPresets, so that passes run before any quality call
// behave as at quality 1. Change both places together.
int MP_align_scroll_abtastrate = 120;
int MP_align_scroll_patience_x = 35;
int MP_align_scroll_patience_y = 35;
int MP_align_detail_patience = 30;
float MP_align_zoom_percent = 0.14f;
int MP_align_zoom_steps = 60;
int MP_align_zoom_centersteps = 4;
int MP_align_zoom_abtastrate = 120;
int MP_align_zoom_centerabtastrate = 349;
int MP_align_zoom_border_percent = 3;
float MP_align_rotate_maxangle = 5.0f;
int MP_align_rotate_anglesteps = 10;
// Steps to either side of the middle on both axes, so a value of 2 gives 5 x 5 = 25 centres; the
// cost grows with the square.
int MP_align_rotate_centersteps = 2;
int MP_align_rotate_abtastrate = 100;
// Samples per image side when turning about the image centre; other centres use
// MP_align_rotate_abtastrate. The refinement after the grid search takes the larger of the two.
int MP_align_rotate_centerabtastrate = 349;
int MP_align_max_passes = 4;
float MP_align_min_pass_improvement = 5e-4f;

int MP_zoom_table[256];

namespace {

int g_alignQuality = 1;

// The rows of kPresets fill this by position, so field order is part of the table's meaning. A
// field inserted in the middle needs a value at the same place in each row.
struct AlignPreset
{
    int maxPasses;
    float minPassImprovement;
    float scrollRadius;
    int scrollRate;
    int patienceX, patienceY;
    int detailPatience;
    float zoomPercent;
    int zoomSteps, zoomCenterSteps, zoomRate, zoomCenterRate, zoomBorder;
    float rotateMaxAngle;
    int rotateAngleSteps, rotateCenterSteps, rotateRate, rotateCenterRate;
};

// Indexed directly by quality. Going down the rows, sample rates and step counts rise while the
// least gain per pass and the zoom border shrink.
const AlignPreset kPresets[5] = {
    {3, 8e-4f, 0.05f, 90, 30, 30, 20, 0.12f, 40, 3, 90, 249, 4, 4.0f, 8, 1, 80, 249},
    {4, 5e-4f, 0.07f, 120, 35, 35, 30, 0.14f, 60, 4, 120, 349, 3, 5.0f, 10, 2, 100, 349},
    {5, 3e-4f, 0.09f, 150, 40, 40, 60, 0.16f, 80, 5, 150, 449, 2, 6.0f, 12, 3, 125, 449},
    {6, 2e-4f, 0.12f, 200, 50, 50, 90, 0.17f, 120, 6, 200, 599, 1, 7.0f, 14, 4, 150, 599},
    {6, 1e-4f, 0.15f, 250, 60, 60, 120, 0.18f, 180, 7, 250, 999, 0, 8.0f, 25, 7, 200, 999},
};

// Zoom table with the linear curve before engine start-up fills it.
void FillZoomTable(int curveType);
struct ZoomTableInit
{
    ZoomTableInit() { FillZoomTable(1); }
};

} // namespace

void MP_UI_SetAlignQuality(int quality)
{
    // An out-of-range value is replaced before it is stored or used as an index, so after a call
    // with 7 MP_GetAlignQuality returns 1.
    if (quality < 0 || quality > 4)
        quality = 1;
    g_alignQuality = quality;
    const AlignPreset& p = kPresets[quality];

    // These repeat the initialisers of the fixed settings above; a new default has to be entered
    // in both places, or the first quality call undoes it.
    MP_align_skip_on_no_change = 0;
    MP_align_use_self_congruence = 0;
    MP_align_pass_reduce = 0;
    MP_def_pic_min_equality = 0.2f;
    MP_align_minimum_improvement = 0.001f;
    MP_def_pic_percentil_for_equal = 0.99f;
    MP_align_zoom_predict_direction = 1;
    MP_align_zoom_centerspan = 1.0f;
    MP_align_zoom_pass_factor = 0.9f;
    MP_align_zoom_blur_mtb = 1;
    MP_align_rotate_centerspan = 1.0f;
    MP_align_rotate_singleskip = 1;

    MP_align_max_passes = p.maxPasses;
    MP_align_min_pass_improvement = p.minPassImprovement;
    MP_align_scroll_radius = p.scrollRadius;
    MP_align_scroll_abtastrate = p.scrollRate;
    MP_align_scroll_patience_x = p.patienceX;
    MP_align_scroll_patience_y = p.patienceY;
    MP_align_detail_patience = p.detailPatience;
    MP_align_zoom_percent = p.zoomPercent;
    MP_align_zoom_steps = p.zoomSteps;
    MP_align_zoom_centersteps = p.zoomCenterSteps;
    MP_align_zoom_abtastrate = p.zoomRate;
    MP_align_zoom_centerabtastrate = p.zoomCenterRate;
    MP_align_zoom_border_percent = p.zoomBorder;
    MP_align_rotate_maxangle = p.rotateMaxAngle;
    MP_align_rotate_anglesteps = p.rotateAngleSteps;
    MP_align_rotate_centersteps = p.rotateCenterSteps;
    MP_align_rotate_abtastrate = p.rotateRate;
    MP_align_rotate_centerabtastrate = p.rotateCenterRate;

    // The settings are all in place by now; the log switch only decides on the listing, which
    // leaves out some of them, such as the patience values and the pass limit.
    if (MP_GetDebugOutput() != 1)
        return;
    const char* rule = "----------------------------------------- \r\n";
    std::printf("%s", rule);
    std::printf("Align Quality: %d\r\n", quality);
    std::printf("%s", rule);
    std::printf("MP_align_mtb_size              : %d\r\n", MP_GetAlignMTBSize());
    std::printf("MP_align_skip_on_no_change     : %d\r\n", MP_align_skip_on_no_change);
    std::printf("MP_align_use_self_congruence   : %d\r\n", MP_align_use_self_congruence);
    std::printf("MP_align_pass_reduce           : %d\r\n", MP_align_pass_reduce);
    std::printf("\r\n");
    std::printf("MP_def_pic_min_equality        : %f\r\n", double(MP_def_pic_min_equality));
    std::printf("MP_align_minimum_improvement   : %f\r\n", double(MP_align_minimum_improvement));
    std::printf("MP_def_pic_percentil_for_equal : %f\r\n", double(MP_def_pic_percentil_for_equal));
    std::printf("\r\n");
    std::printf("MP_align_zoom_predict_direction: %d\r\n", MP_align_zoom_predict_direction);
    std::printf("\r\n");
    std::printf("MP_align_scroll_radius         : %f\r\n", double(MP_align_scroll_radius));
    std::printf("MP_align_scroll_abtastrate     : %d\r\n", MP_align_scroll_abtastrate);
    std::printf("\r\n");
    std::printf("MP_align_zoom_percent          : %f\r\n", double(MP_align_zoom_percent));
    std::printf("MP_align_zoom_steps            : %d\r\n", MP_align_zoom_steps);
    std::printf("MP_align_zoom_centersteps      : %d\r\n", MP_align_zoom_centersteps);
    std::printf("MP_align_zoom_abtastrate       : %d\r\n", MP_align_zoom_abtastrate);
    std::printf("MP_align_zoom_centerspan       : %f\r\n", double(MP_align_zoom_centerspan));
    std::printf("\r\n");
    std::printf("MP_align_rotate_maxangle       : %f\r\n", double(MP_align_rotate_maxangle));
    std::printf("MP_align_rotate_anglesteps     : %d\r\n", MP_align_rotate_anglesteps);
    std::printf("MP_align_rotate_centersteps    : %d\r\n", MP_align_rotate_centersteps);
    std::printf("MP_align_rotate_abtastrate     : %d\r\n", MP_align_rotate_abtastrate);
    std::printf("MP_align_rotate_centerspan     : %f\r\n", double(MP_align_rotate_centerspan));
    std::printf("MP_align_rotate_singleskip     : %d\r\n", MP_align_rotate_singleskip);
    std::printf("%s", rule);
}

int MP_GetAlignQuality()
{
    return g_alignQuality;
}

namespace {

// Each index becomes a fraction t, then a signed distance b from the middle, split into sign s and
// size m (0 to 1) because the root and power curves need a non-negative base. For index 191, m is
// about 0.498: curve 1 stores 12271 and curve 2 stores 13973, as the root pushes weights away from
// the middle.
void FillZoomTable(int curveType)
{
    const float pi = 3.1415927f;
    for (int i = 0; i < 256; ++i) {
        const float t = float(i) / 255.0f;
        const float b = t - 0.5f;
        const float s = b > 0.0f ? 1.0f : (b < 0.0f ? -1.0f : 0.0f);
        const float m = 2.0f * std::fabs(b);
        float v;
        switch (curveType) {
        case 1: v = t; break;
        case 2: v = (s * std::sqrt(m) + 1.0f) / 2.0f; break;
        case 3: v = (s * std::pow(m, 0.333f) + 1.0f) / 2.0f; break;
        case 4: v = (std::sin(b * pi) + 1.0f) / 2.0f; break;
        case 5: v = (std::sin(s * std::sqrt(m) * 0.5f * pi) + 1.0f) / 2.0f; break;
        case 6: v = (std::sin(s * std::pow(m, 0.333f) * 0.5f * pi) + 1.0f) / 2.0f; break;
        default: v = 0.0f; break;
        }
        // Keeps rounding in the sine and power curves from leaving the range, so entries stay
        // within 0 to 16384.
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        MP_zoom_table[i] = int(v * 16384.0f);
    }
}

// The constructor runs during static initialisation; until then the table holds zeros, so static
// initialisers in other sources must not rely on its weights.
ZoomTableInit g_zoomTableInit;

} // namespace

void MP_UI_CalcZoomTable(int curveType)
{
    FillZoomTable(curveType);
    if (MP_GetDebugOutput() == 1)
        std::printf("MP_UI_CalcZoomTable: %d\r\n", curveType);
}
