#pragma once
// The retouch, geometry, crop, comparison, selective-painter and colour tool
// windows as far as the main window builds them. Each is an empty modal
// dialog until its tool is built.

#include "engine/editing/mp_color_module_data.h"
#include "engine/editing/mp_painter_data.h"

#include "foundation/pixel_layouts.h"
#include "foundation/shortcuts.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/tools/compare/compare_dock.h"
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
    void setAnswer(int answer)
    {
        m_iAnswer = answer;
        m_bScripted = true;
    }
    void setOnShow(std::function<void()> hook)
    {
        m_fnOnShow = std::move(hook);
        m_bScripted = true;
    }
    // Whether an answer or hook was set (a window with its own modal run
    // then takes them in place of running).
    bool isScripted() const { return m_bScripted; }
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
    bool m_bScripted = false;
    int m_iShows = 0;
    int m_iLastMode = 0;
};

// The geometry painter's window: gui/tools/geometry/geometry_painter.h.
class CGeometryPainter;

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

// The selective painter's window: gui/tools/selectivepainter/sepa_selective_painter.h.
class CSelectivePainter;

// The compare dock: gui/tools/compare/compare_dock.h.

