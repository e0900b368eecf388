#pragma once
// The mask display controls: the overlay colour in which the selected mask
// is tinted over the photo and the overlay's opacity (with its temporary
// override), kept in the project's "MaskDisplayControls" group.

#include "gui/tools/selectivepainter/sepa_control_base.h"
#include "gui/widgets/gui_frames.h"

#include <QColor>

class CShortcutManager;
class QButtonGroup;
class QSettings;

namespace GUI {
class CPushButton;
class CSlider;
} // namespace GUI

class CSePa_MaskDisplayControls : public CSePa_ControlBase<GUI::CGlobalSectionFrame>
{
    Q_OBJECT

public:
    static constexpr int kMaskColorCount = 8;
    static constexpr int kDefaultMaskColor = 3;
    static constexpr float kDefaultMaskOpacity = 0.5f;

    explicit CSePa_MaskDisplayControls(CSelectivePainter* owner = nullptr, QWidget* parent = nullptr);
    ~CSePa_MaskDisplayControls() override;

    // The overlay colour of an index 0..7; white for any other index.
    static QColor sMaskColor(int index);
    // The colour of m_iMaskColor.
    QColor GetMaskColor() const { return sMaskColor(m_iMaskColor); }

    // The opacity the overlay is drawn with: the override's value while it
    // is active, else m_fMaskOpacity.
    float GetDisplayOpacity() const { return m_bOpacityOverride ? m_fOpacityOverride : m_fMaskOpacity; }

    // The group "MaskDisplayControls" with the opacity and the colour index
    // (the override is not stored). A missing key keeps the current value;
    // an opacity that is no number or outside 0..1 loads as 0.5, a colour
    // index outside 0..7 as 3.
    void tSave(QSettings* settings) const;
    void tLoad(QSettings* settings);

    // Back to the construction values (opacity 0.5, no override, colour 3
    // with its button checked).
    void Reset();
    // The window's refresh: the slider silently at m_fMaskOpacity, enabled
    // only without an override, and its groove in the overlay colour.
    void UpdateControls();
    // The slider's groove from dark grey to the overlay colour at 75 %.
    void UpdateOpacityGradient();
    // "toggleMaskOpacity" toggles the 0.0 override, with Shift the 1.0 one.
    void SetupShortcuts(CShortcutManager* manager);

    GUI::CSlider* OpacitySlider() const { return m_pOpacitySlider; }
    GUI::CPushButton* ColorButton(int index) const
    {
        return index >= 0 && index < kMaskColorCount ? m_apColorButtons[index] : nullptr;
    }
    QString OpacityGradient() const { return m_strGradient; }

    float m_fMaskOpacity = kDefaultMaskOpacity;
    float m_fOpacityOverride = 0.0f;
    bool m_bOpacityOverride = false;
    int m_iMaskColor = kDefaultMaskColor;

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnMaskOpacity();
    void OnOpacityOverwriteMin();
    void OnOpacityOverwriteMax();
    void OnMaskColorChanged(int iButtonId);

private:
    void AddMaskColorButtons();
    void ToggleOverride(float value);

    GUI::CSlider* m_pOpacitySlider = nullptr;
    GUI::CPushButton* m_apColorButtons[kMaskColorCount] = {};
    QButtonGroup* m_pColorGroup = nullptr;
    QString m_strGradient;
};
