// The built-in network models: each file of "ai/" below the current folder
// (else of the program's own "ai/" folder) and the model slot its operator reads.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "engine/runtime/mp_tasks.h"
#include "gui/docks/hdr_postprocessing_dock.h"

#include <QDir>
#include <QFileInfo>

#include <iostream>

// Finds the network model files on disk and loads each into a numbered slot of the post-processing
// dock. LoadAllAIFilter() walks this table, AIModelPath() turns each relative name into a full
// path, and the dock imports the file. The slot number, not the row, ties a model to its operator:
// numbers have gaps and do not follow the row order. The denoise slots are six times the strength
// index plus the quality index, so Denoise_050_q3 gets 6 * 2 + 2 = 14. The number of rows must
// agree with c_iAIModelCount.
const HDRMainWindow::SAIModel HDRMainWindow::c_aAIModels[HDRMainWindow::c_iAIModelCount] = {
    { "Denoise/Denoise_012_q1.ai", 0 },   { "Denoise/Denoise_025_q1.ai", 6 },
    { "Denoise/Denoise_050_q1.ai", 12 },  { "Denoise/Denoise_100_q1.ai", 18 },
    { "Denoise/Denoise_012_q2.ai", 1 },   { "Denoise/Denoise_025_q2.ai", 7 },
    { "Denoise/Denoise_050_q2.ai", 13 },  { "Denoise/Denoise_100_q2.ai", 19 },
    { "Denoise/Denoise_012_q3.ai", 2 },   { "Denoise/Denoise_025_q3.ai", 8 },
    { "Denoise/Denoise_050_q3.ai", 14 },  { "Denoise/Denoise_100_q3.ai", 20 },
    { "Denoise/Denoise_012_q4.ai", 3 },   { "Denoise/Denoise_025_q4.ai", 9 },
    { "Denoise/Denoise_050_q4.ai", 15 },  { "Denoise/Denoise_100_q4.ai", 21 },
    { "FX/JpgArtifacts.ai", 30 },         { "FX/DayToNight.ai", 31 },
    { "FX/Optimize.ai", 32 },             { "FX/Sunlight.ai", 33 },
    { "FX/Compress.ai", 34 },             { "FX/Microdetails.ai", 35 },
    { "FX/Sharpen.ai", 36 },              { "FX/Denoise.ai", 37 },
    { "FX/Glamour.ai", 38 },              { "FX/Details.ai", 39 },
    { "FX/ColorBalance.ai", 40 },         { "FX/ColorAge.ai", 41 },
    { "FX/BlueShadow.ai", 42 },           { "FX/DeHaze.ai", 43 },
    { "FX/HDRContrast.ai", 44 },          { "Sharpen/MD Sharpen Q1.ai", 50 },
    { "Sharpen/MD Sharpen Q2.ai", 51 },   { "Sharpen/MD Sharpen Q3.ai", 52 },
    { "Sharpen/MD Sharpen Q4.ai", 53 },   { "Tonemapping/TM 01.ai", 60 },
    { "Tonemapping/TM 02.ai", 61 },       { "Tonemapping/TM 03.ai", 62 },
    { "Tonemapping/TM 04.ai", 63 },       { "Tonemapping/TM U01.ai", 70 },
    { "Tonemapping/TM U02.ai", 71 },      { "Tonemapping/TM U03.ai", 72 },
    { "Tonemapping/TM U04.ai", 73 },      { "HDR/FusionBalanced.ai", 80 },
    { "HDR/FusionSoft.ai", 81 },          { "FX/Landscape Autumn.ai", 90 },
    { "FX/Landscape BW2Color.ai", 91 },   { "FX/Landscape Infrared Purple.ai", 92 },
    { "FX/Landscape Sunset.ai", 93 },     { "FX/Landscape Winter.ai", 94 },
    { "Mask/Depthmap.ai", 100 },          { "Mask/Sky.ai", 101 },
    { "FX/Artwork2.xai", 150 },           { "FX/Artwork5.xai", 151 },
    { "FX/Artwork6.xai", 152 },           { "FX/Artwork9.xai", 153 },
    { "FX/Fairytale.ai", 154 },
};

QString HDRMainWindow::AIModelPath(const QString& relative)
{
    // The current folder is asked first, so a model placed there takes the place of the shipped
    // one. The answer depends on the working folder at the time of the call.
    const QString current = QDir::currentPath() + QStringLiteral("/ai/") + relative;
    if (QFileInfo::exists(current))
        return current;
    // scripts/run, the installed program and the tests start elsewhere: the
    // models shipped beside the program.
    const QString program = Helper::GetAppDataSubfolder(QStringLiteral("ai")) + relative;
    // When neither file exists the path in the current folder is returned, so a result does not
    // prove that the file is there.
    return QFileInfo::exists(program) ? program : current;
}

void HDRMainWindow::LoadAllAIFilter()
{
    const double start = MP_GetTimestamp();
    if (m_pPostProcessingDockWidget) {
        // Each file is looked up on its own, so one run can mix both folders: with only
        // FX/Sharpen.ai in the current folder, slot 36 is filled from there and the others from
        // the program's folder.
        for (const SAIModel& model : c_aAIModels)
            m_pPostProcessingDockWidget->ImportNNFromPathToAIBuffer(AIModelPath(QString::fromUtf8(model.szFile)),
                                                                    model.iSlot);
    }
    // The conversion cuts the fraction, so 812.7 is printed as 812. The line also appears without
    // a dock, when nothing was loaded.
    if (MP_GetDebugOutput())
        std::cout << qint64(MP_GetElapsedMs(start)) << " ms - LoadAllAIFilter" << std::endl;
}
