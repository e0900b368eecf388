#pragma once
// The output size of a cropped result, chosen before saving: a preset (none,
// the user's size, area fractions, web and monitor widths and heights, pixel
// counts), a percentage, a width or a height, always in the crop's
// proportions and never larger than the crop. Reads and writes the scale
// fields of the crop window's working settings.

#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_frames.h"

#include <QMetaType>
#include <QPair>
#include <QVector>

class CCropWindow;
class QPushButton;
class QWidget;
struct SCropData;

namespace GUI {
class CComboBox;
class CSpinBox;
} // namespace GUI

class CScaleAndSaveWindow : public GUI::CDialog
{
    Q_OBJECT

public:
    // The presets; each list item carries its preset in the user-data role.
    enum EScalePreset : qint32
    {
        ePRESET_NONE = 0,
        ePRESET_USER = 1,
        ePRESET_LAST = 48
    };

    class CNestedBottomControls : public GUI::CGlobalSectionFrame
    {
    public:
        explicit CNestedBottomControls(CScaleAndSaveWindow* window);

        QPushButton* m_pSaveButton = nullptr;
        QPushButton* m_pBackButton = nullptr;

    protected:
        void showEvent(QShowEvent* event) override;
    };

    explicit CScaleAndSaveWindow(CCropWindow* window);

    void Reset();
    void RebuildPresetList();
    // Smallest scale that keeps both sides at 1 % of the source and at
    // least 32 px; 1 without a source size.
    float ClampScale(float x) const;
    void SetTargetWidth(int w);
    void SetTargetHeight(int h);
    void SetTargetScale(float x);
    void ApplyUserSize();
    void UpdateControls();
    void SelectSaveButton();
    // The preset's display key, "" outside 0..48.
    static const char* PresetKey(int preset);
    // Registers EScalePreset as "CScaleAndSaveWindow::EScalePreset".
    static int RegisterMetaType();

    CCropWindow* m_pCropWindow;
    QVector<QPair<EScalePreset, int>> m_vecWidthPresets;
    QVector<QPair<EScalePreset, int>> m_vecHeightPresets;
    QVector<QPair<EScalePreset, float>> m_vecFactorPresets;
    QVector<QPair<EScalePreset, int>> m_vecAreaPresets;
    QVector<int> m_vecGroupStarts;
    GUI::CSpinBox* m_pScaleSpin = nullptr;
    GUI::CSpinBox* m_pWidthSpin = nullptr;
    GUI::CSpinBox* m_pHeightSpin = nullptr;
    GUI::CComboBox* m_pPresetCombo = nullptr;
    QWidget* m_pSeparator = nullptr;
    CNestedBottomControls* m_pBottomControls = nullptr;

public slots:
    void OnSave();
    void OnBack();
    void OnScaleFinished();
    void OnWidthFinished();
    void OnHeightFinished();
    void OnPresetSelected(int iIdx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    SCropData* Settings() const;
    int MinWidth() const;
    int MinHeight() const;
    bool WidthOffered(int w) const;
    bool HeightOffered(int h) const;
    bool FactorOffered(float f) const;
    float AreaFactor(int pixels) const;
    void UpdateScaleUsed();
    void CommitUserSize();
};

Q_DECLARE_METATYPE(CScaleAndSaveWindow::EScalePreset)
