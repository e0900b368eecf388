#pragma once
// The state of one frame-stacking run of the main window: it lives for one
// call of HDRMainWindow::stackImageSequence.

#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct FIBITMAP;

struct SStackingRun
{
    QStringList frames;
    int frameType = 0;             // 1 bias, 2 dark, 3 flat, 4 light
    bool useLastSettings = false;
    std::unique_ptr<QSettings> settings;   // null when the file cannot be used
    int storedType = -1, storedCheck = -1, storedLimit = -1;
    QString workFolder;
    int threads = 1;
    float searchRadius = 0.5f, accuracy = 0.5f;
    int interpolation = 0;
    int alignQuality = 1;
    // per frame: decoded bitmap, 16-bit buffer, preview brightness
    std::vector<FIBITMAP*> bitmaps;
    std::vector<unsigned short*> buffers;
    std::vector<float> previews;
    int stackWidth = 0, stackHeight = 0;
    unsigned* accumulator = nullptr;
    int stackedCount = 0;
    QString referencePath;
    // light frames: master bias, dark and flat of earlier runs (empty when
    // not applied), all masterWidth x masterHeight RGB48
    std::vector<unsigned short> masters[3];
    int masterWidth = 0, masterHeight = 0;
    // light frames
    float referenceBrightness = 0.0f;
    uint8_t* referenceMap = nullptr;
    uint8_t* firstFrameMap = nullptr;
    uint8_t* scratchMap = nullptr;
    uint8_t* currentMap = nullptr;
    unsigned short* matchBuffer = nullptr;
    int scratchSlot = 0;
    // timing sums in ms, in the order of the summary's own steps
    enum ETime
    {
        eLOAD, eEXIF, eCONVERT, ePREVIEW, eLUMINANCE, eFLIP, eCORRECTION, eALIGN, eDRIZZLE, eMEMORY, eTIMES
    };
    double times[eTIMES] = {};
    double startStamp = 0.0;
    // engine state set back at the end
    float savedWeights[3] = { 0.0f, 0.0f, 0.0f };
    int savedDebug = 0;

    ~SStackingRun();
    // Frees every bitmap, buffer and map still held (the accumulator too).
    void ReleaseFrames();
    void ReleaseMaps();
};
