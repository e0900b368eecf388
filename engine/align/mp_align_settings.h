#pragma once
// Alignment settings: process-wide values read by every alignment pass, the
// five quality presets that write them, and the zoom weight table used by
// the table-weighted samplers.
//
// The threshold-bitmap level count lives with the engine settings
// (MP_UI_SetAlignMTBSize / MP_GetAlignMTBSize in mp_settings.h).

#include "engine/runtime/mp_defs.h"

extern int MP_align_skip_on_no_change;
extern int MP_align_use_self_congruence;
extern int MP_align_pass_reduce;
extern float MP_def_pic_min_equality;
extern float MP_align_minimum_improvement;
extern float MP_def_pic_percentil_for_equal;
extern int MP_align_zoom_predict_direction;

extern float MP_align_scroll_radius;
extern int MP_align_scroll_abtastrate;
extern int MP_align_scroll_patience_x;
extern int MP_align_scroll_patience_y;
extern int MP_align_detail_patience;

extern float MP_align_zoom_percent;
extern int MP_align_zoom_steps;
extern int MP_align_zoom_centersteps;
extern int MP_align_zoom_abtastrate;
extern int MP_align_zoom_centerabtastrate;
extern int MP_align_zoom_border_percent;
extern float MP_align_zoom_centerspan;
extern float MP_align_zoom_pass_factor;
extern int MP_align_zoom_blur_mtb;

extern float MP_align_rotate_maxangle;
extern int MP_align_rotate_anglesteps;
extern int MP_align_rotate_centersteps;
extern int MP_align_rotate_abtastrate;
extern int MP_align_rotate_centerabtastrate;
extern float MP_align_rotate_centerspan;
extern int MP_align_rotate_singleskip;

extern int MP_align_max_passes;
extern float MP_align_min_pass_improvement;

// 256 weights in 14-bit fixed point (16384 = 1.0): entry i is the weight of
// the far neighbour for a fraction f with trunc(255 * f) = i.
extern int MP_zoom_table[256];

// Quality preset 0 (fast) .. 4 (best); other values act as 1. Writes every
// alignment setting except the bitmap level count and prints them while the
// engine log is on.
void MP_UI_SetAlignQuality(int quality);
// The effective quality of the last MP_UI_SetAlignQuality call (1 before any).
int MP_GetAlignQuality();

// Fills MP_zoom_table for curve 1 (linear) .. 6; any other curve clears it.
void MP_UI_CalcZoomTable(int curveType);
