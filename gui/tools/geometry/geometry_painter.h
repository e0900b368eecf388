#pragma once
// The geometry painter: the modal window in which the user edits the up to
// 32 local-adjustment shapes of an operator over the current result. Every
// committed edit is written into the operator's geometry picker, which re-runs
// post-processing; the main window then refreshes the view.

#include "gui/tools/geometry/gepa_label.h"
#include "gui/widgets/gui_dialog.h"

#include <QPointer>
#include <QSize>
#include <QString>

class CGePaBottomControls;
class CGePaTopControls;
class CShortcutManager;
class HDRPositionPicker;
class QLabel;
class QShortcut;
class QTimer;

class CGeometryPainter : public GUI::CDialog
{
    Q_OBJECT

public:
    explicit CGeometryPainter(QWidget* parent);
    ~CGeometryPainter() override;

    // Edits the picker's 32 sets; false without a picker or after a close by
    // the program (CloseControlled).
    bool Show(HDRPositionPicker* picker, const QString& title);
    // Re-renders the view while the window is visible.
    bool UpdateIfVisible();
    void SetupShortcuts(CShortcutManager* manager);
    void InitControls();

    EDisplayGeometries DisplayMode() const;
    float DisplayStrength() const;
    HDRPositionPicker* Picker() const;
    const GePa::GeometrySlots& Geometries() const { return m_pLabel->m_apGeometries; }
    // The twelve move shortcuts, then the bottom frame's six (null where the
    // table holds no key).
    QList<QShortcut*> Shortcuts() const;

    QSize m_FixedSize = QSize(-1, -1);
    double m_dTimestamp = 0.0;
    bool m_bMoveShortcutsCreated = false;
    bool m_bPointerInside = false;
    // Guarded: the operator page that owns the picker may be deleted while
    // the window keeps it.
    QPointer<HDRPositionPicker> m_pPicker;
    CGeometryLabel* m_pLabel = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    CGePaTopControls* m_pTopControls = nullptr;
    CGePaBottomControls* m_pBottomControls = nullptr;
    QShortcut* m_apMoveShortcuts[12] = {};
    QTimer* m_pTimer = nullptr;

public slots:
    void OnUpdate();
    void OnUpdateGeometry();
    void OnReset();
    void OnMoveGeometry(int iIdx);
    void OnFinish();
    void OnTimer();
    void OnSelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Refresh();
    void BlockShortcuts(bool block);
};
