#pragma once
// The selective painter's paint tool bar: the paint mode (add, clip,
// subtract, smooth, pick, fill), the brush or pick mode, the five brush
// sliders, brush settings files and the painter's keyboard shortcuts. It owns
// one brush record per mask slot, so every mask keeps its own brush; the
// controls always show the record of the selected mask.

#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/tools/selectivepainter/sepa_param_base.h"
#include "gui/widgets/gui_frames.h"

#include <QSize>
#include <QString>

#include <array>

class CSelectivePainter;
class CSePa_PaintParam;
class CShortcutManager;
class QButtonGroup;
class QSettings;
class QShortcut;

namespace GUI {
class CButtonGroup;
class COpacityPushButton;
class CPushButton;
class CPushButtonHideCapsule;
class CSlider;
class CSliderHideCapsule;
} // namespace GUI

class CSePa_PaintControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    static constexpr int kSlotRecords = 62;
    static constexpr int kRecordCount = kSlotRecords + 1;
    static constexpr int kSpareRecord = kSlotRecords;
    static constexpr int kPaintModeButtons = 7;
    static constexpr int kModeCapsules = 3;
    // Brush-size maximum without an image in view: half the largest brush.
    static constexpr float kNoImageScale = 0.5f;

    explicit CSePa_PaintControls(CSelectivePainter* owner);
    ~CSePa_PaintControls() override;

    // Sizes every slot's brush range for the image in view and leaves no
    // paint mode selected.
    void Init();
    // The same for an image of the given size (an empty size: no image).
    void InitForImageSize(const QSize& size);
    // Slot records back to their defaults with unset ranges; the spare stays.
    void ResetParams();
    void SetupShortcuts(CShortcutManager* manager);

    // The record of a mask slot; the spare record, freshly reset, for a
    // description that names no slot.
    CSePa_PaintParam* GetPaintParam(const CSePa_MaskDescription& mask);
    // The record of the owner's selected mask.
    CSePa_PaintParam* GetSelectedParam();
    CSePa_PaintParam* Record(int position) const
    {
        return position >= 0 && position < kRecordCount ? m_apParams[size_t(position)] : nullptr;
    }

    // Shows the capsule objects that fit the painter's mode.
    void UpdateControlVisibility();
    // The selected record into sliders and mode buttons, then the
    // visibility; the window calls it on every update.
    void UpdateControls();
    void tSave(QSettings* settings);
    void tLoad(QSettings* settings, const SSePa_DataVersion& version);

    // The selected mask's record into / from a brush settings file. A refused
    // file changes nothing and is told to the user, unless it is a readable
    // file of another version.
    bool SaveBrushFile(const QString& path);
    bool LoadBrushFile(const QString& path);

    GUI::CButtonGroup* PaintModeGroup() const { return m_pPaintModeGroup; }
    GUI::CPushButton* PaintModeButton(int id) const
    {
        return id >= 0 && id < kPaintModeButtons ? m_apPaintModeButtons[size_t(id)] : nullptr;
    }
    GUI::CPushButtonHideCapsule* ModeCapsule(int k) const
    {
        return k >= 0 && k < kModeCapsules ? m_apModeCapsules[size_t(k)] : nullptr;
    }
    GUI::CSliderHideCapsule* SizeCapsule() const { return m_pSizeCapsule; }
    GUI::CSliderHideCapsule* OpacityCapsule() const { return m_pOpacityCapsule; }
    GUI::CSliderHideCapsule* EdgeCapsule() const { return m_pEdgeCapsule; }
    GUI::CSliderHideCapsule* SoftnessCapsule() const { return m_pSoftnessCapsule; }
    GUI::CSlider* SizeSlider() const;
    GUI::CSlider* ToleranceSlider() const;
    GUI::CSlider* OpacitySlider() const;
    GUI::CSlider* EdgeDetectSlider() const;
    GUI::CSlider* SoftnessSlider() const;
    QShortcut* StopShortcut() const { return m_pStopShortcut; }
    // The action names of the brush-mode buttons, in capsule order.
    static QString BrushModeAction(int k);

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnEdit(int iButtonId);
    void OnStopPainting();
    void OnBrushMode(int iButtonId);
    void OnPickMode(int iButtonId);
    void OnBrushSize();
    void OnTolerance();
    void OnOpacity();
    void OnEdgeDetect();
    void OnSoftness();
    void OnRestoreEditFocus();
    void OnSave();
    void OnLoad();

private:
    void AddPaintModeButtons();
    void AddModeCapsules();
    void AddBrushSliders();
    void AddBrushFileButtons();
    int Gap(int narrow, int wide) const;
    int PainterMode() const;

    CSelectivePainter* m_pOwner;
    GUI::CSliderHideCapsule* m_pSizeCapsule = nullptr;
    GUI::CSliderHideCapsule* m_pOpacityCapsule = nullptr;
    GUI::CSliderHideCapsule* m_pEdgeCapsule = nullptr;
    GUI::CSliderHideCapsule* m_pSoftnessCapsule = nullptr;
    GUI::CButtonGroup* m_pPaintModeGroup = nullptr;
    std::array<GUI::CPushButton*, kPaintModeButtons> m_apPaintModeButtons{};
    std::array<GUI::CPushButtonHideCapsule*, kModeCapsules> m_apModeCapsules{};
    QButtonGroup* m_pBrushModeGroup = nullptr;
    QButtonGroup* m_pPickModeGroup = nullptr;
    QShortcut* m_pStopShortcut = nullptr;
    int m_iBrushModeObject = 0;
    int m_iPickModeObject = 1;
    int m_iSizeObject = 0;
    int m_iToleranceObject = 1;
    int m_iOpacityObject = 0;
    int m_iEdgeDetectObject = 0;
    int m_iSoftnessObject = 0;
    std::array<CSePa_PaintParam*, kRecordCount> m_apParams{};
};
