#pragma once
// The retouch, geometry, crop, comparison, selective-painter and colour tool
// windows as far as the main window builds them. Each is an empty modal
// dialog until its tool is built; the compare dock carries its close signal
// and its size rule.

#include "engine/editing/mp_color_module_data.h"
#include "engine/editing/mp_painter_data.h"

#include "foundation/pixel_layouts.h"
#include "foundation/shortcuts.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/tools/selective_painter_transfer.h"
#include "gui/widgets/gui_dialog.h"

#include <QDialog>
#include <QPainter>
#include <QDockWidget>
#include <QString>
#include <QStringList>

#include <functional>

class CSePa_Painter;
class CSePa_MaskContainer;
class CSePa_PaintControls;
class CSePa_CentralControls;
class CSePa_MaskDisplayControls;
class CSePa_ImageContainer;
class CSePa_MaskControls;
struct SSePa_BrushArea;

// The tool windows take their group of the shortcut file; their own keys
// come with the tools.
inline void TakeShortcutGroup(CShortcutManager* manager, const char* group)
{
    if (manager != nullptr)
        manager->SetGroup(QString::fromLatin1(group));
}

// The modal run of a tool window until its tool is built: each Show is
// counted with its mode, runs the hook set for it (standing for the time the
// window is open) and gives the answer set with setAnswer (1 accepted; 0,
// cancelled, unless set).
class CToolWindowRuns
{
public:
    void setAnswer(int answer) { m_iAnswer = answer; }
    void setOnShow(std::function<void()> hook) { m_fnOnShow = std::move(hook); }
    int showCount() const { return m_iShows; }
    int lastMode() const { return m_iLastMode; }

protected:
    int run(int mode)
    {
        ++m_iShows;
        m_iLastMode = mode;
        if (m_fnOnShow)
            m_fnOnShow();
        return m_iAnswer;
    }

private:
    std::function<void()> m_fnOnShow;
    int m_iAnswer = 0;
    int m_iShows = 0;
    int m_iLastMode = 0;
};

class HDRPositionPicker;

// Until the painter is built, Show only records what it is given and runs
// the hook; the answer eCONTROLLED_CLOSED stands for a close by the program.
class CGeometryPainter : public QDialog, public CToolWindowRuns
{
public:
    enum { eUSER_CLOSED = 0, eCONTROLLED_CLOSED = 2 };
    using QDialog::QDialog;
    // Edits the picker's 32 sets; false only when the program closed it.
    bool Show(HDRPositionPicker* picker, const QString& title)
    {
        m_pPicker = picker;
        m_strTitle = title;
        return run(0) != eCONTROLLED_CLOSED;
    }
    HDRPositionPicker* picker() const { return m_pPicker; }
    QString title() const { return m_strTitle; }
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "GeometryPainter"); }
    // Redraws the tool's image while its window is visible (no overlays yet).
    bool refreshIfVisible()
    {
        if (!isVisible())
            return false;
        ++m_iRefreshes;
        return true;
    }
    int refreshCount() const { return m_iRefreshes; }

private:
    int m_iRefreshes = 0;
    HDRPositionPicker* m_pPicker = nullptr;
    QString m_strTitle;
};

class CStencilPainter : public QDialog, public CToolWindowRuns
{
public:
    using QDialog::QDialog;
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "StencilPainter"); }
    // The corrections back to their defaults (none exist yet).
    void Reset() {}
    // Runs the retouch window on the post-processed image (null and 0 x 0
    // without one); 1 when accepted.
    int Show(const unsigned short* image, int width, int height)
    {
        m_pLastImage = image;
        m_iLastWidth = width;
        m_iLastHeight = height;
        return run(0);
    }
    const unsigned short* lastImage() const { return m_pLastImage; }
    int lastWidth() const { return m_iLastWidth; }
    int lastHeight() const { return m_iLastHeight; }

private:
    const unsigned short* m_pLastImage = nullptr;
    int m_iLastWidth = 0;
    int m_iLastHeight = 0;
};

// What the comparison window is opened with: a title, two images and the
// view centre.
struct SSRCompareRecord
{
    const char16_t* title = nullptr;  // zero-terminated, the caller's
    void* reserved1 = nullptr;
    void* reserved2 = nullptr;
    const unsigned short* first = nullptr;
    int firstWidth = 0;
    int firstHeight = 0;
    const unsigned short* second = nullptr;
    int secondWidth = 0;
    int secondHeight = 0;
    int field = 0;
    float centreX = 0.5f;
    float centreY = 0.5f;
};

class CSRCompareWindow : public QDialog
{
public:
    using QDialog::QDialog;
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "SRCompareWindow"); }
    void Reset() {}
    // The window's view comes with its tool; until then a request is kept
    // (the title copied) and counted.
    int Show(const SSRCompareRecord& record)
    {
        m_LastRecord = record;
        m_strLastTitle = record.title ? QString::fromUtf16(record.title) : QString();
        m_LastRecord.title = nullptr;
        ++m_iShows;
        return 0;
    }
    int showCount() const { return m_iShows; }
    const SSRCompareRecord& lastRecord() const { return m_LastRecord; }
    QString lastTitle() const { return m_strLastTitle; }

private:
    SSRCompareRecord m_LastRecord;
    QString m_strLastTitle;
    int m_iShows = 0;
};

// The sequence player's record: nine four-byte fields; a project carries the
// first six.
struct SSequencePlayerData
{
    int iPlayMode = 0;   // 0 ping-pong, 1 forward, 2 backward, 3 none
    bool bImageBlend = true;
    float fSpeed = 0.0f;
    float fDir = 1.0f;
    float fSequencePosRel = 0.0f;
    float fWeightBlendRel = 0.75f;
    float fExtra1 = 0.2f;
    float fExtra2 = 500.0f;
    int iExtra = 0;
};

class CSequencePlayer : public GUI::CDialog
{
    Q_OBJECT

public:
    explicit CSequencePlayer(QWidget* parent = nullptr);
    // No series is played yet.
    bool HasSequence() const { return false; }
    // The player's record back to its fresh values.
    void Reset() { m_Data = SSequencePlayerData(); }
    const SSequencePlayerData& GetPlayerData() const { return m_Data; }
    void SetPlayerData(const SSequencePlayerData& data) { m_Data = data; }
    // "ePM_PINGPONG", "ePM_FORWARD", "ePM_BACKWARD"; "ePM_NONE" for any other mode.
    static QString PlayModeName(int mode);
    // The inverse; any other text is mode 3.
    static int PlayModeFromName(const QString& name);

private:
    SSequencePlayerData m_Data;
};

class CSelectivePainter : public QDialog, public CToolWindowRuns
{
public:
    explicit CSelectivePainter(QWidget* parent = nullptr)
        : QDialog(parent)
    {
    }
    // Nothing for a null manager; else the group "SelectivePainter" and the
    // shortcuts of the panels the window holds (the paint controls so far).
    void SetupShortcuts(CShortcutManager* manager);
    // folder + "/SelectivePainter.ini": the painter's settings in a project.
    static QString GetSettingsFilePath(const QString& folder);
    // The painter's engine record (no layers painted yet).
    const SSePa_PainterData* GetPainterData() const { return &m_PainterData; }
    SSePa_PainterData* painterData() { return &m_PainterData; }
    // Runs the painter in a mode (-1 plain opening, 55 pasting a transfer);
    // with a valid description its mask type is chosen first. 1 when accepted.
    int Show(int mode) { return Show(mode, CSePa_MaskDescription()); }
    int Show(int mode, const CSePa_MaskDescription& description)
    {
        m_LastDescription = description;
        return run(mode);
    }
    const CSePa_MaskDescription& lastDescription() const { return m_LastDescription; }

    // Geometry of the painter's masks and images (no layers yet: each call is
    // recorded, e.g. "crop 10,20,510,620" or "mirror").
    void CropBuffers(int left, int top, int right, int bottom)
    {
        m_lstOperations << QStringLiteral("crop %1,%2,%3,%4").arg(left).arg(top).arg(right).arg(bottom);
    }
    void Mirror() { m_lstOperations << QStringLiteral("mirror"); }
    void Flip() { m_lstOperations << QStringLiteral("flip"); }
    void RotateLeft() { m_lstOperations << QStringLiteral("rotateLeft"); }
    void RotateRight() { m_lstOperations << QStringLiteral("rotateRight"); }
    const QStringList& operations() const { return m_lstOperations; }
    void clearOperations() { m_lstOperations.clear(); }
    // Removes every mask and effect: the recorded operations go too, and the
    // mask display returns to its construction values.
    void Clear();

    // What the painter's image view reads; each may be null (or invalid)
    // until the window's own set-up provides it.
    CSePa_Painter* GetPainter() const { return m_pPainter; }
    void SetPainter(CSePa_Painter* painter) { m_pPainter = painter; }
    const SSePa_BrushArea* GetBrushArea() const { return m_pBrushArea; }
    void SetBrushArea(const SSePa_BrushArea* area) { m_pBrushArea = area; }
    CSePa_MaskContainer* GetMaskContainer() const { return m_pMaskContainer; }
    void SetMaskContainer(CSePa_MaskContainer* masks) { m_pMaskContainer = masks; }
    // The paint controls, not owned; null until the window's set-up makes them.
    CSePa_PaintControls* GetPaintControls() const { return m_pPaintControls; }
    void SetPaintControls(CSePa_PaintControls* controls) { m_pPaintControls = controls; }
    // Page of the central controls: 0 the image, 1 the texture selector, 2
    // the colour wheel (the set index while the window has no central
    // controls).
    int GetCentralPageIndex() const;
    void SetCentralPageIndex(int index) { m_iCentralPageIndex = index; }
    // The central controls and the mask display, not owned; null until the
    // window's set-up makes them.
    CSePa_CentralControls* GetCentralControls() const { return m_pCentralControls; }
    void SetCentralControls(CSePa_CentralControls* controls) { m_pCentralControls = controls; }
    CSePa_MaskDisplayControls* GetMaskDisplayControls() const { return m_pMaskDisplayControls; }
    void SetMaskDisplayControls(CSePa_MaskDisplayControls* controls) { m_pMaskDisplayControls = controls; }
    // Rejects only while the central controls show the image page.
    void reject() override;
    // The page controls' close button: the window is accepted.
    void OnClose() { accept(); }
    // The painter's current result (16-bit RGB), not owned.
    const Helper::SImageDataRef& GetResultImage() const { return m_ResultImage; }
    void SetResultImage(const Helper::SImageDataRef& image) { m_ResultImage = image; }
    // The transfer window (object name "selective_painter_window_transfer"),
    // and the composite pictures and mask controls it reads, not owned, null
    // until the window's set-up makes them.
    SelectivePainterTransfer::CTransfer* GetTransfer();
    CSePa_ImageContainer* GetImageContainer() const { return m_pImageContainer; }
    void SetImageContainer(CSePa_ImageContainer* images) { m_pImageContainer = images; }
    CSePa_MaskControls* GetMaskControls() const { return m_pMaskControls; }
    void SetMaskControls(CSePa_MaskControls* controls) { m_pMaskControls = controls; }

private:
    SelectivePainterTransfer::CTransfer* m_pTransfer = nullptr;
    CSePa_ImageContainer* m_pImageContainer = nullptr;
    CSePa_MaskControls* m_pMaskControls = nullptr;
    CSePa_Painter* m_pPainter = nullptr;
    const SSePa_BrushArea* m_pBrushArea = nullptr;
    CSePa_MaskContainer* m_pMaskContainer = nullptr;
    CSePa_PaintControls* m_pPaintControls = nullptr;
    CSePa_CentralControls* m_pCentralControls = nullptr;
    CSePa_MaskDisplayControls* m_pMaskDisplayControls = nullptr;
    int m_iCentralPageIndex = 0;
    Helper::SImageDataRef m_ResultImage;
    SSePa_PainterData m_PainterData;
    CSePa_MaskDescription m_LastDescription;
    QStringList m_lstOperations;
};

class CCompareDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CCompareDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Nothing to compare yet: never refreshed.
    bool UpdateIfVisible() { return false; }
    // While locked the comparison is not redrawn; unlocking with update
    // refreshes it when visible.
    void SetUpdateLocked(bool locked, bool update)
    {
        m_bUpdateLocked = locked;
        if (!locked && update)
            UpdateIfVisible();
    }
    bool isUpdateLocked() const { return m_bUpdateLocked; }
    void Reset() {}

signals:
    void SigClosed();

private:
    bool m_bUpdateLocked = false;
};

// Floating: minimum 282 plus the screen-class size (80, 150 or 250) in each
// direction, maximum unlimited, then fitted to its content when asked.
// Docked: fixed at that size.
void ApplyCompareDockSize(QDockWidget* dock, bool adjust);
