#pragma once
// The crop window: a modal dialog in which the user chooses a crop
// rectangle on a preview of the current image, with ratio presets and help
// lines, in result mode also a subtitle and an output size.

#include "foundation/helper_buffers.h"
#include "foundation/shortcuts.h"
#include "gui/tools/crop/crop_data.h"
#include "gui/widgets/gui_dialog.h"
#include "model/project.h"

class CCropBottomControls;
class CCropLabel;
class CCropSubtitleControls;
class CCropTopControls;
class CScaleAndSaveWindow;
class QLabel;
class QPainter;

class CCropWindow : public GUI::CDialog, public IProject
{
    Q_OBJECT

public:
    enum EMode : qint32
    {
        eMODE_RESULT = 0,
        eMODE_EXPOSURE_SERIES = 1
    };
    enum EUpdateFlags : quint32
    {
        eCROP_UPDATE_CONTROLS = 0x1,
        eCROP_UPDATE_LEAVE_VALUES = 0x2
    };

    explicit CCropWindow(QWidget* parent);
    ~CCropWindow() override;

    void SaveProject(QSettings*, const QString&) override {}
    void LoadProject(QSettings*, const QString&) override {}

    SCropResult Show(EMode eMode);
    SCropResult Show(int eMode) { return Show(static_cast<EMode>(eMode)); }
    void Reset(bool bResetData, bool bCreation);
    void SetAspect(CAspectRatio::ERatios eRatio);
    void SetAspect(float fA, float fB);
    void Refresh(quint32 uiUpdateFlags);
    void UpdateStatus();
    SCropData GetSettings(const SCropData& src) const;
    void SetUpShortcuts(CShortcutManager* manager);
    void CloseAll();
    // The subtitle over the painter's whole device, without the box.
    static void PaintSubtitle(QPainter* painter, const SCropData& settings);

    QWidget* m_pParent;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iHandleSize = 3;
    EMode m_eMode = eMODE_RESULT;
    SCropData m_Settings;
    CCropLabel* m_pLabel = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    CCropTopControls* m_pTopControls = nullptr;
    CCropSubtitleControls* m_pSubtitleControls = nullptr;
    QWidget* m_pSeparator = nullptr;
    CCropBottomControls* m_pBottomControls = nullptr;
    CScaleAndSaveWindow* m_pScaleAndSaveWindow = nullptr;
    bool m_bScaleAndSaveAccepted = false;
    SCropData m_LastSettings;

public slots:
    void OnUpdate(quint32 uiUpdateFlags);
    void OnResetClicked();
    void OnScaleAndSave();
    void OnAccept();
    void OnReject();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The status line's and separator's sheets resolved against the theme.
    void UpdateStyleSheets();

    bool m_bSwallowReturn = false;
    int m_iStatusMeasuredAt = -1;
};
