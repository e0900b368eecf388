#include "foundation/static_tables.h"

// Order matters within this file: the space marker is built before the crop
// preset keys that use it.

const QColor g_CategoryColors[kCategoryColorCount] = {
    QColor(255, 127, 57, 28),  // tonemapping
    QColor(248, 255, 57, 28),  // enhance
    QColor(118, 255, 57, 28),  // geometry
    QColor(57, 255, 211, 28),  // exposure
    QColor(57, 99, 255, 28),   // color
    QColor(187, 57, 255, 28),  // smooth
    QColor(255, 57, 178, 28),  // artwork
    QColor(128, 128, 128, 28), // mask
    QColor(57, 178, 255, 28),  // ai
    QColor(),                  // no category
};

const QString g_strSpaceMarker = QStringLiteral("___SPACE___");

const QString g_CropAspectPresetKeys[kCropAspectPresetCount] = {
    /*  0 */ QStringLiteral("ItemDesc_Aspect_Free"),
    /*  1 */ QStringLiteral("ItemDesc_Aspect_Free_AB_Fixed"),
    /*  2 */ QStringLiteral("ItemDesc_Aspect_Free_AB"),
    /*  3 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(10 x 7)"),
    /*  4 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(7 x 10)"),
    /*  5 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(13 x 9)"),
    /*  6 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(9 x 13)"),
    /*  7 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(13 x 10)"),
    /*  8 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(10 x 13)"),
    /*  9 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(15 x 10)"),
    /* 10 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(10 x 15)"),
    /* 11 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(18 x 13)"),
    /* 12 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(13 x 18)"),
    /* 13 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(19 x 13)"),
    /* 14 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(13 x 19)"),
    /* 15 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(24 x 18)"),
    /* 16 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(18 x 24)"),
    /* 17 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(30 x 20)"),
    /* 18 */ QStringLiteral("ItemDesc_Aspect_Foto") + g_strSpaceMarker + QStringLiteral("(20 x 30)"),
    /* 19 */ QStringLiteral("ItemDesc_Aspect_Mittelformat_Kleinst"),
    /* 20 */ QStringLiteral("ItemDesc_Aspect_Mittelformat_Kleinst") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 21 */ QStringLiteral("ItemDesc_Aspect_Mittelformat_Klassisch"),
    /* 22 */ QStringLiteral("ItemDesc_Aspect_Mittelformat_Rechteckig"),
    /* 23 */ QStringLiteral("ItemDesc_Aspect_Mittelformat_Rechteckig") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 24 */ QStringLiteral("ItemDesc_Aspect_Mittelformat_Gross"),
    /* 25 */ QStringLiteral("ItemDesc_Aspect_Mittelformat_Gross") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 26 */ QStringLiteral("ItemDesc_Aspect_Pocket_Film"),
    /* 27 */ QStringLiteral("ItemDesc_Aspect_Pocket_Film") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 28 */ QStringLiteral("ItemDesc_Aspect_Instamatic_Filme"),
    /* 29 */ QStringLiteral("ItemDesc_Aspect_Kleinbild_Halbformate"),
    /* 30 */ QStringLiteral("ItemDesc_Aspect_Minox_Filme"),
    /* 31 */ QStringLiteral("ItemDesc_Aspect_Minox_Filme") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 32 */ QStringLiteral("ItemDesc_Aspect_Portraet") + g_strSpaceMarker + QStringLiteral("2:1"),
    /* 33 */ QStringLiteral("ItemDesc_Aspect_Portraet") + g_strSpaceMarker + QStringLiteral("1:2"),
    /* 34 */ QStringLiteral("ItemDesc_Aspect_Portraet") + g_strSpaceMarker + QStringLiteral("3:2"),
    /* 35 */ QStringLiteral("ItemDesc_Aspect_Portraet") + g_strSpaceMarker + QStringLiteral("2:3"),
    /* 36 */ QStringLiteral("ItemDesc_Aspect_Portraet") + g_strSpaceMarker + QStringLiteral("4:3"),
    /* 37 */ QStringLiteral("ItemDesc_Aspect_Portraet") + g_strSpaceMarker + QStringLiteral("3:4"),
    /* 38 */ QStringLiteral("ItemDesc_Aspect_Din_A4"),
    /* 39 */ QStringLiteral("ItemDesc_Aspect_Din_A4") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 40 */ QStringLiteral("ItemDesc_Aspect_Din_B4"),
    /* 41 */ QStringLiteral("ItemDesc_Aspect_Din_B4") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 42 */ QStringLiteral("ItemDesc_Aspect_Din_C4"),
    /* 43 */ QStringLiteral("ItemDesc_Aspect_Din_C4") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 44 */ QStringLiteral("ItemDesc_Aspect_Din_D4"),
    /* 45 */ QStringLiteral("ItemDesc_Aspect_Din_D4") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 46 */ QStringLiteral("ItemDesc_Aspect_Goldener_Schnitt"),
    /* 47 */ QStringLiteral("ItemDesc_Aspect_Goldener_Schnitt") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 48 */ QStringLiteral("ItemDesc_Aspect_Postkarte"),
    /* 49 */ QStringLiteral("ItemDesc_Aspect_Postkarte") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 50 */ QStringLiteral("ItemDesc_Aspect_Postkarte_Gross"),
    /* 51 */ QStringLiteral("ItemDesc_Aspect_Postkarte_Gross") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 52 */ QStringLiteral("ItemDesc_Aspect_Postkarte_US"),
    /* 53 */ QStringLiteral("ItemDesc_Aspect_Postkarte_US") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 54 */ QStringLiteral("ItemDesc_Aspect_Postkarte_US_Gross"),
    /* 55 */ QStringLiteral("ItemDesc_Aspect_Postkarte_US_Gross") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 56 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("3:2"),
    /* 57 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("2:3") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 58 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("4:3"),
    /* 59 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("3:4") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 60 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("5:3"),
    /* 61 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("3:5") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 62 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("5:4"),
    /* 63 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("4:5") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 64 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("16:9"),
    /* 65 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("9:16") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 66 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("16:10"),
    /* 67 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("10:16") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 68 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("17:10"),
    /* 69 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("10:17") + g_strSpaceMarker + QStringLiteral("(hoch)"),
    /* 70 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("25:16"),
    /* 71 */ QStringLiteral("ItemDesc_Aspect_Monitor") + g_strSpaceMarker + QStringLiteral("16:25") + g_strSpaceMarker + QStringLiteral("(hoch)")
};

const int g_CropAspectPresetGroupStarts[kCropAspectPresetGroupStartCount] = {3, 19, 26, 32, 38, 46, 48, 56};

const QString g_ScalePresetKeys[kScalePresetCount] = {
    QStringLiteral("ScalePresetNone"),
    QStringLiteral("ScalePresetUser"),
    QStringLiteral("ScalePreset_Area_2"),
    QStringLiteral("ScalePreset_Area_4"),
    QStringLiteral("ScalePreset_Area_9"),
    QStringLiteral("ScalePreset_Area_16"),
    QStringLiteral("ScalePreset_Area_25"),
    QStringLiteral("ScalePreset_Area_100"),
    QStringLiteral("ScalePresetWidth_Facebook_1200"),
    QStringLiteral("ScalePresteWidth_Facebook_820"),
    QStringLiteral("ScalePresetWidth_Flicker_2048"),
    QStringLiteral("ScalePresetWidth_Flicker_1600"),
    QStringLiteral("ScalePresetWidth_Instagram_1080"),
    QStringLiteral("ScalePresteWidth_Instagram_600"),
    QStringLiteral("ScalePresetWidth_LinkedIn1_1536"),
    QStringLiteral("ScalePresetWidth_LinkedIn_974"),
    QStringLiteral("ScalePresetWidth_LinkedIn_646"),
    QStringLiteral("ScalePresteWidth_LinkedIn_550"),
    QStringLiteral("ScalePresetWidth_Pinterest_1000"),
    QStringLiteral("ScalePresetWidth_Pinterest_600"),
    QStringLiteral("ScalePresetWidth_Twitter_600"),
    QStringLiteral("ScalePresteWidth_Twitter_1024"),
    QStringLiteral("ScalePresetWidth_Twitter_400"),
    QStringLiteral("ScalePresetWidth_Xing_1280"),
    QStringLiteral("ScalePresetWidth_Xing_984"),
    QStringLiteral("ScalePresteWidth_Youtube_2560"),
    QStringLiteral("ScalePresetWidth_Youtube_800"),
    QStringLiteral("ScalePresetWidth_Monitor_3840"),
    QStringLiteral("ScalePresetWidth_Monitor_2560"),
    QStringLiteral("ScalePresteWidth_Monitor_1920"),
    QStringLiteral("ScalePresetWidth_Monitor_1600"),
    QStringLiteral("ScalePresetWidth_Monitor_1280"),
    QStringLiteral("ScalePresetWidth_Monitor_1024"),
    QStringLiteral("ScalePresetWidth_Monitor_800"),
    QStringLiteral("ScalePresteWidth_Monitor_640"),
    QStringLiteral("ScalePresetHeight_Monitor_2160"),
    QStringLiteral("ScalePresetHeight_Monitor_1440"),
    QStringLiteral("ScalePresetHeight_Monitor_1200"),
    QStringLiteral("ScalePresetHeight_Monitor_1080"),
    QStringLiteral("ScalePresetHeight_Monitor_1024"),
    QStringLiteral("ScalePresetHeight_Monitor_768"),
    QStringLiteral("ScalePresetHeight_Monitor_600"),
    QStringLiteral("ScalePresetHeight_Monitor_480"),
    QStringLiteral("ScalePreset_Area2_50"),
    QStringLiteral("ScalePreset_Area2_20"),
    QStringLiteral("ScalePreset_Area2_10"),
    QStringLiteral("ScalePreset_Area2_5"),
    QStringLiteral("ScalePreset_Area2_2"),
    QStringLiteral("ScalePreset_Area2_1")
};

const QString g_TransferWindowTypeNames[kTransferWindowTypeCount] = {
    QStringLiteral("Selective Painter Transfer Window Type Standard"),
    QStringLiteral("Selective Painter Transfer Window Type Composite"),
    QStringLiteral("Selective Painter Transfer Window Type Texture"),
    QStringLiteral("Selective Painter Transfer Window Type 3D"),
    QStringLiteral("Selective Painter Transfer Window Type Colorfilter"),
    QStringLiteral("Selective Painter Transfer Window Type Colorize"),
};

const QColor g_DefaultElementColor(0, 0, 0, 255);

QSize g_PipelineStaticImageSizes[kPipelineStaticImageCount] = {QSize(-1, -1), QSize(-1, -1)};

QVector<IProject*> g_vecProjectParts;

QVarLengthArray<int, 256> g_OperatorOrder;

std::ofstream g_StartupLog;
