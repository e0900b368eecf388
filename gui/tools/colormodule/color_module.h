#pragma once
// The colour module: a modal tool window in which up to ten colour layers
// each select a range of hues, saturations and values and map it to a
// destination colour. The layers live in the instance (they survive
// closing, go into projects and layer files) and reach the post-processing
// pipeline through GetExternalParams.

#include "engine/editing/mp_color_module_data.h"
#include "foundation/helper_buffers.h"
#include "gui/widgets/gui_dialog.h"
#include "model/project.h"

#include <QSize>

#include <functional>

class CShortcutManager;
class QShortcut;

namespace ColorModule {
class CImageControls;
class CRadarControls;
class CHistogrammControls;
class CDisplayControls;
class CColorControls;
class CPageControls;
} // namespace ColorModule

class CColorModule : public GUI::CDialog, public IProject
{
    Q_OBJECT

public:
    enum ECalcMode
    {
        eUNSET = 0,
        eEXTERNAL = 1,
        eRESULT = 2,
        eMASK = 3,
    };
    struct SCalcParams
    {
        MP_CM_Params sParams;
        ECalcMode eMode = eUNSET;
    };

    explicit CColorModule(QWidget* parent = nullptr);
    ~CColorModule() override;

    // Prepares, runs and cleans up the modal window; false after a
    // controlled close or a failed preparation (then unshown).
    bool Show();
    // No layers, default display settings, sections collapsed.
    void Clear();
    // The block of all active layers for the pipeline (no size, no pixels).
    const MP_CM_Params* GetExternalParams();
    // The block for a calculation of the window: the first iLayerLimit list
    // positions (all for a negative limit), into the mask source or the
    // result buffer. Throws CExceptionInvalidImageMetric when the image and
    // the buffer differ in size.
    SCalcParams* PrepareParams(int iLayerLimit, bool bMask);
    // Runs the engine unless the same calculation was the last one of its
    // mode; false when the engine fails.
    bool CalcImage(SCalcParams* params);
    bool IsPicking() const;
    void InitShortcuts(CShortcutManager* manager);

    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // Where the window reads the image (the post-processed image of the
    // main window unless a test sets another source).
    using ImageSource = std::function<unsigned short*(int* width, int* height)>;
    static ImageSource& ImageSourceHook();
    // The module's input image (the hook's or the main window's); null when
    // there is none.
    static unsigned short* InputImage(int* width, int* height);
    // The engine call (MP_UI_CalcCMEffects unless a test counts calls).
    using EngineFunc = std::function<int(MP_CM_Params*)>;
    static EngineFunc& EngineHook();

    QSize m_sizeFixed;
    ColorModule::CImageControls* m_pImageControls = nullptr;
    ColorModule::CRadarControls* m_pRadarControls = nullptr;
    ColorModule::CHistogrammControls* m_pHistogrammControls = nullptr;
    ColorModule::CDisplayControls* m_pDisplayControls = nullptr;
    ColorModule::CColorControls* m_pColorControls = nullptr;
    ColorModule::CPageControls* m_pPageControls = nullptr;
    Helper::CRGB48Buffer m_bufResult;
    Helper::CRGB48Buffer m_bufMaskSource;
    SCalcParams m_sParams;
    QShortcut* m_pAbortShortcut = nullptr;
    SCalcParams m_sLastResultParams;
    SCalcParams m_sLastMaskParams;
    bool m_bLastResultValid = false;
    bool m_bLastMaskValid = false;

    static bool EqualBlocks(const MP_CM_Params& a, const MP_CM_Params& b);

public slots:
    void reject() override;
    void OnAbort();
    void OnClose();
    void OnUpdate(unsigned int uiUpdateFlags);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Prepare();
    void CleanUp();
    void tCreateImages();
    void ResetBlocks();
    void FillLayers(int iLayerLimit);
    void DispatchUpdate(unsigned flags);
    void EnableSection(QWidget* section, bool lockWhilePicking);
};
