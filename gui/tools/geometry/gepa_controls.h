#pragma once
// The geometry painter's control rows: the three sliders of the selected
// shape above the view, the commands below it.

#include "gui/tools/geometry/gepa_label.h"
#include "gui/widgets/gui_frames.h"

#include <QPoint>

class CGeometryPainter;
class CShortcutManager;
class QButtonGroup;
class QShortcut;
namespace GUI {
class CContextMenuPushButton;
class CPushButton;
class CSlider;
} // namespace GUI

class CGePaTopControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CGePaTopControls(CGeometryPainter* window);

    // The selected shape's values into the sliders, without signals.
    void SyncSelected();
    void UpdateEnabled();

    CGeometryPainter* m_pWindow;
    GUI::CSlider* m_pShapeSlider = nullptr;
    GUI::CSlider* m_pHardnessSlider = nullptr;
    GUI::CSlider* m_pStrengthSlider = nullptr;

signals:
    void SigUpdate();
    void SigUpdateGeometry();

public slots:
    void OnSliderControlUpdated();
    void OnSliderControlFinished();

private:
    void StoreIntoSelected();
};

class CGePaBottomControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CGePaBottomControls(CGeometryPainter* window);

    void UpdateEnabled();
    void SetupShortcuts(CShortcutManager* manager);
    // The strength menu with its bottom edge at pos (global); its choice is
    // returned through the display strength.
    void ShowDisplayMenu(const QPoint& pos);

    CGeometryPainter* m_pWindow;
    bool m_bShortcutsCreated = false;
    float m_fDisplayStrength = 0.5f;
    EDisplayGeometries m_eDisplayGeometries = eDG_NONE;
    GUI::CPushButton* m_pResetButton = nullptr;
    GUI::CPushButton* m_pAddPosButton = nullptr;
    GUI::CPushButton* m_pAddNegButton = nullptr;
    GUI::CPushButton* m_pInvertButton = nullptr;
    GUI::CPushButton* m_pDuplicateButton = nullptr;
    GUI::CPushButton* m_pDeleteButton = nullptr;
    GUI::CPushButton* m_pInvertAllButton = nullptr;
    GUI::CContextMenuPushButton* m_apDisplayButtons[3] = {};
    QButtonGroup* m_pDisplayGroup = nullptr;
    GUI::CPushButton* m_pSelectNextButton = nullptr;
    GUI::CPushButton* m_pSelectPreviousButton = nullptr;
    GUI::CPushButton* m_pFinishButton = nullptr;
    QShortcut* m_apShortcuts[6] = {};

signals:
    void SigUpdate();
    void SigUpdateGeometry();

public slots:
    void OnAddPos();
    void OnAddNeg();
    void OnSelectOther(int iMode);
    void OnInvertSelected();
    void OnDuplicateSelected();
    void OnDeleteSelected();
    void OnInvertAll();
    void OnDisplayGeometriesChanged(int iButtonId);
    void OnContextmenu(int iId, QPoint rPos);
};
