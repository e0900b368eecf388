#pragma once
// The stencil painter: the modal window in which the user places and edits up
// to 500 correction units on the post-processed image. The units outlive the
// window; the post-processing pipeline applies them to every computed image.

#include "foundation/pixel_layouts.h"
#include "gui/tools/stencil/stencil_label.h"
#include "gui/widgets/gui_dialog.h"

#include <QPixmap>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class CShortcutManager;
class HDRSlider;
class QGroupBox;
class QShortcut;
struct CThreadSafePixmap;

namespace GUI {
class CComboBox;
class COpacityGroupBox;
class COpacityPushButton;
class CPushButton;
class CSlider;
} // namespace GUI

class CStencilPainter : public GUI::CDialog
{
    Q_OBJECT

public:
    enum { eMAX_STENCILS = CStencilLabel::eMAX_STENCILS };
    enum EQualities
    {
        eQ_FAST = 0,
        eQ_GOOD = 1,
        eQ_EXCELLENT = 2,
        eQ_WIDERANGE = 3,
        eQ_ULTRAWIDERANGE = 4
    };

    explicit CStencilPainter(QWidget* parent);
    ~CStencilPainter() override;

    void SetupShortcuts(CShortcutManager* manager);
    // Runs the window on a 16-bit RGB image; false without pixels or after a
    // close by the program (CloseControlled).
    bool Show(unsigned short* pixels, int width, int height);

    unsigned GetStencilCount() const;
    SStencilData GetStencil(int i) const;
    // Fills slot i (up to 499) with the sanitised unit and marks it in use.
    void SetStencil(unsigned i, const SStencilData& data);
    // Rebuilt by this call; valid until the next one (GUI thread only).
    SStencilArrays* GetStencilArrays();
    void Reset();

    QPixmap* GetPixmap(int index);
    SStencilData GetNewStencilTemplate() const { return m_NewTemplate; }
    void UpdateAll();
    static float RadiusToSliderPos(float radius);
    static float SliderPosToRadius(float t);
    void ResizeSelected(bool finished);
    void SetBestMatchOfSelected(bool toggle);

    // The image being edited, set for the time of Show (BeginImage/EndImage
    // also let the editing run without the modal loop).
    void BeginImage(unsigned short* pixels, int width, int height);
    void EndImage();
    const Helper::SImageDataRef& Image() const { return m_Image; }
    bool HasImage() const;
    // The image's pyramid for the search, made at the first search of the
    // image; null when there is no room for it (the search makes its own).
    const unsigned short* SearchPyramid();
    int Quality() const { return m_iQuality; }

    // The correction file; false with a message naming the file on refusal
    // (the units stay unchanged then).
    bool SaveStencilFile(const QString& path, QString* error) const;
    bool LoadStencilFile(const QString& path, QString* error);
    // Answers the file dialogs in place of the user (true: save dialog).
    static std::function<QString(bool)>& FileNameHook();

    QSize m_WindowSize;
    float m_fVariationIntensity = 0.5f;
    bool m_bShortcutsCreated = false;
    bool m_bPixmapsStale = true;
    bool m_bMouseInside = false;
    bool m_bNewStencilMode = false;
    bool m_bVariation = false;
    bool m_bStencilsShown = true;
    bool m_bSourcesShown = false;
    int m_iQuality = eQ_GOOD;
    Helper::SImageDataRef m_Image;
    SStencilData m_NewTemplate;
    std::vector<unsigned int> m_DisplayBuffer;
    std::vector<unsigned short> m_WorkingCopy;
    CThreadSafePixmap* m_apPixmaps[2] = {};
    QImage* m_apImages[2] = {};

    CStencilLabel* m_pLabel = nullptr;
    CStencilPainterRadarLabel* m_pRadar = nullptr;
    GUI::CPushButton* m_pStencilsShownButton = nullptr;
    GUI::CPushButton* m_pSourcesButton = nullptr;
    GUI::CPushButton* m_pVariationButton = nullptr;
    GUI::COpacityPushButton* m_pRecalcAllButton = nullptr;
    GUI::COpacityPushButton* m_pDeleteAllButton = nullptr;
    GUI::COpacityPushButton* m_pNewStencilButton = nullptr;
    GUI::COpacityPushButton* m_pBestMatchButton = nullptr;
    GUI::COpacityPushButton* m_pDeleteButton = nullptr;
    GUI::CPushButton* m_pExportButton = nullptr;
    GUI::CPushButton* m_pImportButton = nullptr;
    QPushButton* m_pFinishButton = nullptr;
    GUI::CSlider* m_pNewSizeSlider = nullptr;
    GUI::CSlider* m_pSizeSlider = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;
    HDRSlider* m_pIntensitySlider = nullptr;
    GUI::CComboBox* m_pQualityCombo = nullptr;
    GUI::COpacityGroupBox* m_pUnitsGroup = nullptr;
    GUI::COpacityGroupBox* m_pSelectionGroup = nullptr;
    GUI::COpacityGroupBox* m_pParameterGroup = nullptr;

    enum EShortcuts
    {
        eSC_ZOOM_IN,
        eSC_ZOOM_OUT,
        eSC_ENABLE_STENCILS,
        eSC_NEW_STENCIL,
        eSC_DELETE_SELECTED,
        eSC_SIZE_PLUS,
        eSC_SIZE_MINUS,
        eSC_SELECT_PREVIOUS,
        eSC_SELECT_NEXT,
        eSC_MOVE_FIRST,
        eSC_COUNT = eSC_MOVE_FIRST + 12
    };
    QShortcut* m_apShortcuts[eSC_COUNT] = {};

private slots:
    void OnUpdate();
    void OnSetNewStencil(bool bState);
    void OnCreatePixmap();
    void OnZoomUpdated();
    void OnEnableVariation(bool bState);
    void OnVariationIntensityUpdated();
    void OnEnableStencils(bool bState);
    void OnShowSources(bool bState);
    void OnRecalcAll();
    void OnDeleteAll();
    void OnNewStencil(bool bState);
    void OnNewSizeUpdated();
    void OnSizeUpdated();
    void OnSizeUpdateFinished();
    void OnBestMatch();
    void OnToggleBestMatch();
    void OnDeleteSelected();
    void OnExport();
    void OnImport();
    void OnFinish();
    void OnSelectOther(int iMode);
    void OnMoveStencil(int iIdx);
    void OnSizePlus();
    void OnSizeMinus();
    void OnQualitySelected(int iIdx);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateBuffers(int width, int height);
    void ReleaseBuffers();
    void UpdateControls();
    void UpdateShortcutStates();
    // Hands a copy of the units to the pipeline (read from any thread).
    void Publish();

    CStencilPainter* m_pPreviousPublisher = nullptr;
    std::vector<unsigned short> m_SearchPyramid;
};

Q_DECLARE_METATYPE(CStencilPainter::EQualities)
