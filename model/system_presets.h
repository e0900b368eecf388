#pragma once
// The presets shipped with the program ("tarvopp_v3_*.ini" in the program
// folder's settings/), made from the embedded operator catalogue and written
// by the preset writer, so their rows always match what the dock builds.

#include "model/postprocessing.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class COperatorCatalogue;

struct SSystemPreset
{
    QString strFileName;  // "tarvopp_v3_<n>_<name>.ini"
    std::unique_ptr<CPostProcessing> pSetting;
};

// The shipped presets with their operators' rows laid out as the dock lays
// out a new operator (sliders, then combo and geometry rows). False with
// *error when an operator is missing from the catalogue or has controls a
// shipped preset cannot fill.
bool MakeSystemPresets(const COperatorCatalogue& catalogue, std::vector<SSystemPreset>* presets, QString* error);

// Writes them into folder (created when missing); *written lists the paths.
bool WriteSystemPresets(const QString& folder, QStringList* written, QString* error);
