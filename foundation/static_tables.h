#pragma once
// Program-wide tables built with the static data, before the application, the
// translator and the engine exist. The key tables hold translation keys;
// their users translate a key when they show it (GUI::TranslateText, or
// Helper::TranslateParts for the composite crop keys).

#include <QColor>
#include <QSize>
#include <QString>
#include <QVarLengthArray>
#include <QVector>
#include <fstream>

class IProject;

// Operator category colours by catalogue category number ("tonemapping",
// "enhance", "geometry", "exposure", "color", "smooth", "artwork", "mask",
// "ai"), alpha 28; index 9 is an invalid colour.
constexpr int kCategoryColorCount = 10;
extern const QColor g_CategoryColors[kCategoryColorCount];

// Joins the pieces of a composite translation key.
extern const QString g_strSpaceMarker;

// Crop aspect presets, context "CCropTopControls"; the index is the preset's
// identity. Groups start at the entries of g_CropAspectPresetGroupStarts.
constexpr int kCropAspectPresetCount = 72;
extern const QString g_CropAspectPresetKeys[kCropAspectPresetCount];
constexpr int kCropAspectPresetGroupStartCount = 8;
extern const int g_CropAspectPresetGroupStarts[kCropAspectPresetGroupStartCount];
inline const char* CropAspectPresetContext() { return "CCropTopControls"; }

// Scale presets, context "CScaleAndSaveWindow".
constexpr int kScalePresetCount = 49;
extern const QString g_ScalePresetKeys[kScalePresetCount];
inline const char* ScalePresetContext() { return "CScaleAndSaveWindow"; }

// Selective painter transfer window, one key per mask type (standard,
// composite, texture, 3D, colour filter, colourize), context
// "SelectivePainterTransfer::CMainControls".
constexpr int kTransferWindowTypeCount = 6;
extern const QString g_TransferWindowTypeNames[kTransferWindowTypeCount];
inline const char* TransferWindowTypeContext() { return "SelectivePainterTransfer::CMainControls"; }

// Default colour of the widget library's colour element: opaque black.
extern const QColor g_DefaultElementColor;

// Sizes of the post-processing pipeline's two static image buffers; -1 x -1
// (invalid) until the pipeline sizes them.
constexpr int kPipelineStaticImageCount = 2;
extern QSize g_PipelineStaticImageSizes[kPipelineStaticImageCount];

// Project participants in registration order (filled by IProject).
extern QVector<IProject*> g_vecProjectParts;

// New order of the post-processing dock's operator list after a drag; room
// for 256 entries without further allocation.
extern QVarLengthArray<int, 256> g_OperatorOrder;

// Start-up log: opened on "startup.log" by the application shell, which points
// the standard output at it and closes it again.
extern std::ofstream g_StartupLog;
