#pragma once
// The selective painter's window: the mask and composite-picture containers,
// the painter and the control sections; a project participant whose masks
// follow the main window's crops and rotations.

#include "engine/editing/mp_painter_data.h"
#include "foundation/pixel_layouts.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_dialog.h"
#include "model/project.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class CSePa_Painter;
class CSePa_MaskContainer;
class CSePa_PaintControls;
class CSePa_CentralControls;
class CSePa_MaskDisplayControls;
class CSePa_ImageContainer;
class CSePa_MaskControls;
class CSePa_MainControls;
class CSePa_PageControls;
class CShortcutManager;
class QSettings;
class QShowEvent;
struct SSePa_BrushArea;

namespace SelectivePainterTransfer {
class CTransfer;
}

class CSelectivePainter : public GUI::CDialog, public IProject
{
    Q_OBJECT

public:
    // eALL_PARTS: the six control sections laid out and wired, and the
    // transfer window; eCONTAINERS_ONLY: containers and painter, the
    // sections set from outside.
    enum EParts { eALL_PARTS = 0, eCONTAINERS_ONLY = 1 };

    explicit CSelectivePainter(QWidget* parent = nullptr, EParts parts = eALL_PARTS);
    ~CSelectivePainter() override;

    // Whether the main window displays an image the painter can work on.
    static bool HasDisplayedImage();

    // Nothing for a null manager; else the group "SelectivePainter" and the
    // shortcuts of the panels the window holds.
    void SetupShortcuts(CShortcutManager* manager);
    // folder + "/SelectivePainter.ini": the painter's settings in a project.
    static QString GetSettingsFilePath(const QString& folder);
    // The painter's engine record.
    const SSePa_PainterData* GetPainterData() const { return &m_PainterData; }
    SSePa_PainterData* painterData() { return &m_PainterData; }

    // Mode: bits of the offered mask types (-1 all, 55 all but Texture).
    // True when the window was set up and then closed by the user; false
    // when the set-up failed or the program closed it.
    bool Show(int mode);
    // As Show(mode) for a valid description, which becomes the current mask;
    // an invalid one only sets up and cleans up (true when the set-up worked).
    bool Show(int mode, const CSePa_MaskDescription& description);
    const CSePa_MaskDescription& lastDescription() const { return m_LastDescription; }
    // Init and CleanUp without showing.
    bool InitOnly(int mode);
    // The two halves of a showing: containers at the displayed image's size,
    // painter and controls ready; Init shows a failure and clears.
    bool Init(int mode);
    void CleanUp();
    // Back to the state of a new project.
    void Clear();

    // The masks and composite pictures follow the main window's image; a
    // failure clears the painter and is shown. Right and bottom exclusive.
    void Crop(int left, int top, int right, int bottom);
    void Mirror();
    void Flip();
    void RotateLeft();
    void RotateRight();
    // Each geometric entry as called, e.g. "crop 10,20,510,620" or "mirror".
    const QStringList& operations() const { return m_lstOperations; }
    void clearOperations() { m_lstOperations.clear(); }

    // The project's "SelectivePainter" folder in dataFolder. Loading reads
    // the photo's size from settings and refuses masks of another size. A
    // failed save keeps the folder saved before and reports its reason to the
    // project's writer (nothing shown here); a folder that cannot be read
    // clears the painter and is shown.
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // Parts of the window; the control sections may be set from outside.
    CSePa_Painter* GetPainter() const { return m_pPainter; }
    void SetPainter(CSePa_Painter* painter) { m_pPainter = painter; }
    const SSePa_BrushArea* GetBrushArea() const { return m_pBrushArea; }
    void SetBrushArea(const SSePa_BrushArea* area) { m_pBrushArea = area; }
    CSePa_MaskContainer* GetMaskContainer() const { return m_pMaskContainer; }
    void SetMaskContainer(CSePa_MaskContainer* masks) { m_pMaskContainer = masks; }
    CSePa_PaintControls* GetPaintControls() const { return m_pPaintControls; }
    void SetPaintControls(CSePa_PaintControls* controls) { m_pPaintControls = controls; }
    // Page of the central controls: 0 the image, 1 the texture selector, 2
    // the colour wheel (the set index while the window has no central
    // controls).
    int GetCentralPageIndex() const;
    void SetCentralPageIndex(int index) { m_iCentralPageIndex = index; }
    CSePa_CentralControls* GetCentralControls() const { return m_pCentralControls; }
    void SetCentralControls(CSePa_CentralControls* controls) { m_pCentralControls = controls; }
    CSePa_MaskDisplayControls* GetMaskDisplayControls() const { return m_pMaskDisplayControls; }
    void SetMaskDisplayControls(CSePa_MaskDisplayControls* controls) { m_pMaskDisplayControls = controls; }
    // Rejects only while the central controls show the image page.
    void reject() override;
    // The painter's current result (16-bit RGB), not owned.
    const Helper::SImageDataRef& GetResultImage() const { return m_ResultImage; }
    void SetResultImage(const Helper::SImageDataRef& image) { m_ResultImage = image; }
    // The transfer window (object name "selective_painter_window_transfer").
    SelectivePainterTransfer::CTransfer* GetTransfer();
    CSePa_ImageContainer* GetImageContainer() const { return m_pImageContainer; }
    void SetImageContainer(CSePa_ImageContainer* images) { m_pImageContainer = images; }
    CSePa_MaskControls* GetMaskControls() const { return m_pMaskControls; }
    void SetMaskControls(CSePa_MaskControls* controls) { m_pMaskControls = controls; }
    CSePa_MainControls* GetMainControls() const { return m_pMainControls; }
    void SetMainControls(CSePa_MainControls* controls) { m_pMainControls = controls; }
    CSePa_PageControls* GetPageControls() const { return m_pPageControls; }
    void SetPageControls(CSePa_PageControls* controls) { m_pPageControls = controls; }
    int GetWindowWidth() const { return m_iWidth; }
    int GetWindowHeight() const { return m_iHeight; }

signals:
    void SigResetSelector();

public slots:
    void OnUpdate(quint32 flags);
    // The page controls' close button: the window is accepted.
    void OnClose() { accept(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void UpdateControls(quint32 flags);
    void PrepareExternal();
    template <class F>
    void RunGeometry(const QString& name, F&& step);

    int m_iWidth = 0;
    int m_iHeight = 0;
    // The window's own containers; the pointers below may be set to others.
    CSePa_MaskContainer* m_pOwnMasks = nullptr;
    CSePa_ImageContainer* m_pOwnImages = nullptr;
    CSePa_MaskContainer* m_pMaskContainer = nullptr;
    CSePa_ImageContainer* m_pImageContainer = nullptr;
    CSePa_Painter* m_pPainter = nullptr;
    CSePa_CentralControls* m_pCentralControls = nullptr;
    CSePa_PaintControls* m_pPaintControls = nullptr;
    CSePa_MaskDisplayControls* m_pMaskDisplayControls = nullptr;
    CSePa_MaskControls* m_pMaskControls = nullptr;
    CSePa_MainControls* m_pMainControls = nullptr;
    CSePa_PageControls* m_pPageControls = nullptr;
    // Made by the window; deleted by it (its Qt parent is the window's parent).
    QPointer<SelectivePainterTransfer::CTransfer> m_pTransfer;
    // The sections the window made, in the order it deletes them.
    QList<QPointer<QWidget>> m_OwnSections;
    const SSePa_BrushArea* m_pBrushArea = nullptr;
    int m_iCentralPageIndex = 0;
    Helper::SImageDataRef m_ResultImage;
    SSePa_PainterData m_PainterData;
    CSePa_MaskDescription m_LastDescription;
    QStringList m_lstOperations;
};
