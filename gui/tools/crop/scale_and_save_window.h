#pragma once
// The output size of a cropped result, chosen before saving. So far only a
// target width kept in the crop's proportions, with accept and cancel.

#include "gui/widgets/gui_dialog.h"

class QSpinBox;
struct SCropData;

class CScaleAndSaveWindow : public GUI::CDialog
{
    Q_OBJECT

public:
    // settings: the crop window's working settings, written here.
    CScaleAndSaveWindow(QWidget* parent, SCropData* settings);

    void Reset();
    void RebuildPresetList();
    // The output width, the height following the crop's proportions.
    void SetTargetWidth(int width);

    SCropData* m_pSettings;
    QSpinBox* m_pWidthField = nullptr;
};
