#pragma once
// The retouch, geometry, crop, comparison, selective-painter and colour tool
// windows as far as the main window builds them. Each is an empty modal
// dialog until its tool is built; the compare dock carries its close signal
// and its size rule.

#include "engine/editing/mp_color_module_data.h"
#include "engine/editing/mp_painter_data.h"

#include "foundation/shortcuts.h"
#include "gui/widgets/gui_dialog.h"

#include <QDialog>
#include <QDockWidget>

// The tool windows take their group of the shortcut file; their own keys
// come with the tools.
inline void TakeShortcutGroup(CShortcutManager* manager, const char* group)
{
    if (manager != nullptr)
        manager->SetGroup(QString::fromLatin1(group));
}

class CGeometryPainter : public QDialog
{
public:
    using QDialog::QDialog;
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
};

class CStencilPainter : public QDialog
{
public:
    using QDialog::QDialog;
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "StencilPainter"); }
};

class CCropWindow : public QDialog
{
public:
    using QDialog::QDialog;
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "CropWindow"); }
    // Resets the crop settings (no controls yet: counted).
    void Reset(bool resetData, bool /*creation*/)
    {
        if (resetData)
            ++m_iResets;
    }
    int resetCount() const { return m_iResets; }

private:
    int m_iResets = 0;
};

class CSRCompareWindow : public QDialog
{
public:
    using QDialog::QDialog;
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "SRCompareWindow"); }
};

class CSequencePlayer : public GUI::CDialog
{
    Q_OBJECT

public:
    explicit CSequencePlayer(QWidget* parent = nullptr);
    // No series is played yet.
    bool HasSequence() const { return false; }
};

class CSelectivePainter : public QDialog
{
public:
    using QDialog::QDialog;
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "SelectivePainter"); }
    // The painter's engine record (no layers painted yet).
    const SSePa_PainterData* GetPainterData() const { return &m_PainterData; }

private:
    SSePa_PainterData m_PainterData;
};

class CColorModule : public QDialog
{
public:
    using QDialog::QDialog;
    void SetShortcuts(CShortcutManager* manager) { TakeShortcutGroup(manager, "ColorModule"); }
    // The colour module's engine record (no colour layers yet).
    const SCMEffectsParams* GetCMParameters() const { return &m_CMParameters; }

private:
    SCMEffectsParams m_CMParameters;
};

class CCompareDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CCompareDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Nothing to compare yet: never refreshed.
    bool UpdateIfVisible() { return false; }

signals:
    void SigClosed();
};

// Floating: minimum 282 plus the screen-class size (80, 150 or 250) in each
// direction, maximum unlimited, then fitted to its content when asked.
// Docked: fixed at that size.
void ApplyCompareDockSize(QDockWidget* dock, bool adjust);
