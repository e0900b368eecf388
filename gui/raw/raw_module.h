#pragma once
// The RAW adjust window: the modal dialog that owns the default and the
// working adjustment record, places every panel, fans each change out to all
// of them through OnUpdate and, accepted, hands the working values to the
// main window, which applies them to every image of the series. While a
// preview calculation or a pick runs it captures the application's input.

#include "gui/widgets/gui_dialog.h"
#include "model/project.h"
#include "model/raw_module_data.h"

class CRawModuleExposureSeries;
class CRawModuleValueContainer;
class CRawModuleOptionsAera;
class CRawModuleHistogrammAera;
class CRawModuleInformationAera;
class CRawModuleSelector;
class CRawModuleProtectAera;
class CRawModuleProfileControls;
class CRawModuleControls;
class CRawModuleLowerControls;
class CRawModuleImage;
class CRawModuleGroupData;
class CShortcutManager;
class QComboBox;

class CRawModule : public GUI::CDialog, public IProject
{
    Q_OBJECT

public:
    // Update flags of OnUpdate and of every panel's SigUpdate.
    enum EUpdateFlag : quint32
    {
        eUPDATE_IMAGE = 1,
        eUPDATE_EXPOSURES = 2,
        eUPDATE_CONTROLS = 4
    };

    explicit CRawModule(QWidget* pParent);
    ~CRawModule() override;

    // Opens the window for the current series and runs it modally; false
    // without a series holding an image, and when not accepted.
    bool Execute();
    // Working values, area states and protect settings back to defaults.
    void Clear();
    void SetUpDefaultData();
    void SetUpShortcuts(CShortcutManager* pManager);
    // False while a capture is active. pAbortReceiver alone then gets mouse
    // presses, releases and moves; without one nothing gets them.
    bool BeginInputCapture(QObject* pAbortReceiver);
    void EndInputCapture();

    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;
    // strFolder + "/RawModule.ini".
    static QString GetProjectFileName(const QString& strFolder);

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bInputCaptured = false;
    CRawModuleExposureSeries* m_pExposureStrip = nullptr;
    CRawModuleValueContainer* m_pValueContainer = nullptr;
    CRawModuleOptionsAera* m_pOptionsAera = nullptr;
    CRawModuleHistogrammAera* m_pHistogrammAera = nullptr;
    CRawModuleInformationAera* m_pInformationAera = nullptr;
    CRawModuleSelector* m_pSelector = nullptr;
    CRawModuleProtectAera* m_pProtectAera = nullptr;
    CRawModuleProfileControls* m_pProfileControls = nullptr;
    CRawModuleControls* m_pControls = nullptr;
    CRawModuleLowerControls* m_pLowerControls = nullptr;
    CRawModuleImage* m_pImage = nullptr;
    QObject* m_pAbortReceiver = nullptr;
    CRawModuleGroupData* m_pGroupData = nullptr;
    SRawModuleData m_DefaultData;
    SRawModuleData m_WorkingData;

signals:
    void SigAbort();

public slots:
    void accept() override;
    void reject() override;
    void OnUpdate(quint32 uiUpdateFlags);
    void OnResetToDefaults();
    void OnProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages);
    void OnClose();
    void OnFinish();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The one RAW adjust window; set by its constructor.
extern CRawModule* g_pRawModule;

// First row whose user-role data converts to iValue; rows without data never
// match. -1 when none does.
int FindComboBoxIndexByData(QComboBox* pCombo, const int& iValue);
