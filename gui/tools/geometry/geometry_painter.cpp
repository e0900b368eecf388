// The geometry painter window: show, commit to the operator's picker, reset,
// keyboard moves, the pointer gate and the marker animation.

#include "gui/tools/geometry/geometry_painter.h"

#include "engine/runtime/mp_tasks.h"
#include "foundation/shortcuts.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/geometry/gepa_controls.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "model/shared_services.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace GePa;

// Runs the modal window that edits a picker's shapes. Show loads the shapes from the picker into
// the label's slots, and the label and both control rows then work on those same slots. They
// report back through two signals: SigUpdate only redraws, while SigUpdateGeometry writes all
// slots into the picker and announces the change. A timer moves the marker animation while the
// window is visible, and the shortcuts act only while the pointer is inside.
CGeometryPainter::CGeometryPainter(QWidget* parent)
    : GUI::CDialog(parent)
{
    const QRect screen = GetScreenGeometry();
    // Must be set before the slider row is created, whose constructor derives its spacing from
    // this width. A 1920 x 1080 screen gives 1536 x 864.
    m_FixedSize = QSize(int(float(screen.width()) * 0.8f), int(float(screen.height()) * 0.8f));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_FixedSize);
    setWindowTitle(tr("Geometry Painter"));

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* titleRow = new QHBoxLayout;
    m_pTitleLabel = new QLabel(this);
    QFont font = m_pTitleLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setUnderline(true);
    m_pTitleLabel->setFont(font);
    titleRow->addWidget(m_pTitleLabel, 0, Qt::AlignHCenter);
    layout->addLayout(titleRow);
    layout->addSpacing(10);
    m_pTopControls = new CGePaTopControls(this);
    layout->addWidget(m_pTopControls);
    auto* viewRow = new QHBoxLayout;
    m_pLabel = new CGeometryLabel(this);
    m_pLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    viewRow->addWidget(m_pLabel);
    layout->addLayout(viewRow, 1);
    m_pBottomControls = new CGePaBottomControls(this);
    layout->addWidget(m_pBottomControls);

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CGeometryPainter::OnTimer);

    // Both rows offer the same pair of signals but share no base class that declares them here, so
    // the cast picks the right connect calls.
    for (QObject* sender : {static_cast<QObject*>(m_pTopControls), static_cast<QObject*>(m_pBottomControls)}) {
        if (auto* top = qobject_cast<CGePaTopControls*>(sender)) {
            connect(top, &CGePaTopControls::SigUpdate, this, &CGeometryPainter::OnUpdate);
            connect(top, &CGePaTopControls::SigUpdateGeometry, this, &CGeometryPainter::OnUpdateGeometry);
        } else if (auto* bottom = qobject_cast<CGePaBottomControls*>(sender)) {
            connect(bottom, &CGePaBottomControls::SigUpdate, this, &CGeometryPainter::OnUpdate);
            connect(bottom, &CGePaBottomControls::SigUpdateGeometry, this, &CGeometryPainter::OnUpdateGeometry);
        }
    }
    connect(m_pLabel, &CGeometryLabel::SigUpdate, this, &CGeometryPainter::OnUpdate);
    InitControls();
}

CGeometryPainter::~CGeometryPainter() = default;

void CGeometryPainter::InitControls()
{
    for (GUI::CSlider* s : {m_pTopControls->m_pShapeSlider, m_pTopControls->m_pHardnessSlider,
                            m_pTopControls->m_pStrengthSlider})
        s->SetValueRel(0.5f, true);
    // The mode is set by hand because setChecked does not emit the group's idPressed, the signal
    // that otherwise updates it.
    m_pBottomControls->m_eDisplayGeometries = eDG_NONE;
    m_pBottomControls->m_apDisplayButtons[0]->setChecked(true);
}

EDisplayGeometries CGeometryPainter::DisplayMode() const
{
    // The label is created before the bottom row, so the fallback covers a call made in between.
    return m_pBottomControls ? m_pBottomControls->m_eDisplayGeometries : eDG_NONE;
}

float CGeometryPainter::DisplayStrength() const
{
    return m_pBottomControls ? m_pBottomControls->m_fDisplayStrength : 0.5f;
}

HDRPositionPicker* CGeometryPainter::Picker() const
{
    return m_pPicker.data();
}

QList<QShortcut*> CGeometryPainter::Shortcuts() const
{
    QList<QShortcut*> all;
    for (QShortcut* s : m_apMoveShortcuts)
        all << s;
    for (QShortcut* s : m_pBottomControls->m_apShortcuts)
        all << s;
    return all;
}

bool CGeometryPainter::Show(HDRPositionPicker* picker, const QString& title)
{
    bool result = false;
    if (picker != nullptr) {
        m_pPicker = picker;
        m_pTitleLabel->setText(title);
        // Loading comes before the dialog opens, so the Refresh in showEvent already draws the
        // shapes of this picker.
        for (CGeometry* g : m_pLabel->m_apGeometries)
            g->Load(picker);
        result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
    }
    GUI::LogLine(QStringLiteral("CGeometryPainter::Show() -> Return value: %1").arg(result ? 1 : 0));
    return result;
}

void CGeometryPainter::Refresh()
{
    m_pLabel->UpdateImage();
    m_pTopControls->UpdateEnabled();
    m_pBottomControls->UpdateEnabled();
    update();
}

bool CGeometryPainter::UpdateIfVisible()
{
    if (!isVisible())
        return false;
    Refresh();
    return true;
}

void CGeometryPainter::OnUpdate()
{
    Refresh();
}

// Commits the label's shapes to the picker. It does not call Refresh itself, and does nothing once
// the picker has been deleted.
void CGeometryPainter::OnUpdateGeometry()
{
    GUI::LogLine(QStringLiteral("CGeometryPainter::OnUpdateGeometry"));
    HDRPositionPicker* picker = m_pPicker;
    if (picker == nullptr)
        return;
    // Has to precede the Store calls, so that the shapes of the label have the last word. The
    // signal follows after the loop, so listeners are told once, when all sets are written.
    picker->applyValues(true);
    for (const CGeometry* g : m_pLabel->m_apGeometries)
        g->Store(picker);
    emit picker->valueUpdated();
}

void CGeometryPainter::OnReset()
{
    HDRPositionPicker* picker = m_pPicker;
    if (picker == nullptr)
        return;
    if (!GUI::SecurityQuery(this, tr("Alle Geometrien löschen"), tr("Sollen alle Geometrien wirklich gelöscht werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    // the question may have run events: the picker can be gone now
    picker = m_pPicker;
    if (picker == nullptr)
        return;
    // The reset goes through the picker: its values are applied first, the label's shapes are
    // reloaded from them, and OnUpdateGeometry then commits the result like any other edit.
    picker->applyValues(true);
    for (CGeometry* g : m_pLabel->m_apGeometries)
        g->Load(picker);
    OnUpdateGeometry();
}

void CGeometryPainter::OnMoveGeometry(int iIdx)
{
    static const int c_aMoves[12][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1},   {-5, 0},  {5, 0},
                                        {0, -5}, {0, 5}, {-10, 0}, {10, 0}, {0, -10}, {0, 10}};
    const QPoint move = iIdx >= 0 && iIdx < 12 ? QPoint(c_aMoves[iIdx][0], c_aMoves[iIdx][1]) : QPoint(0, 0);
    const int i = SelectedGeometry(m_pLabel->m_apGeometries);
    if (i >= 0) {
        CGeometry* g = m_pLabel->m_apGeometries[size_t(i)];
        // A shape in another state, even if it counts as the selected one, keeps its place.
        if (g->m_eState == eGS_SELECTED)
            g->SetCentreFromPx(g->GetCentrePx() + move);
    }
    OnUpdateGeometry();
}

void CGeometryPainter::OnFinish()
{
    accept();
}

void CGeometryPainter::OnTimer()
{
    if (m_pPicker == nullptr || !isVisible())
        return;
    // The phase advances by measured time rather than by the nominal 100 ms, so a delayed tick
    // does not slow the animation. The elapsed time must be read before the timestamp is renewed.
    const double elapsed = MP_GetElapsedMs(m_dTimestamp);
    m_dTimestamp = MP_GetTimestamp();
    m_pLabel->AdvancePhase(float(elapsed));
    repaint();
}

void CGeometryPainter::OnSelectionChanged()
{
    m_pTopControls->SyncSelected();
}

void CGeometryPainter::SetupShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    // The group is set before any shortcut is created and also serves the names that the bottom
    // row looks up through the same manager at the end.
    manager->SetGroup(QStringLiteral("GeometryPainter"));
    static const char* const c_aActions[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    for (int modifier = 0; modifier < 3; ++modifier)
        for (int action = 0; action < 4; ++action) {
            const int id = 4 * modifier + action;
            QShortcut* s = manager->CreateShortcut(this, QString::fromLatin1(c_aActions[action]), modifier);
            m_apMoveShortcuts[id] = s;
            if (s == nullptr)
                continue;
            // One key press makes one move, and so one commit to the picker; holding the key does
            // not repeat it.
            s->setAutoRepeat(false);
            connect(s, &QShortcut::activated, this, [this, id] { OnMoveGeometry(id); });
            // Shortcuts start out blocked and are released by enterEvent.
            s->blockSignals(true);
        }
    m_bMoveShortcutsCreated = true;
    m_pBottomControls->SetupShortcuts(manager);
}

void CGeometryPainter::BlockShortcuts(bool block)
{
    // The list can hold null entries for shortcuts the manager did not create.
    for (QShortcut* s : Shortcuts())
        if (s)
            s->blockSignals(block);
}

void CGeometryPainter::showEvent(QShowEvent* event)
{
    // The size stays 0 x 0 when there is neither a hook nor a main window as parent.
    int w = 0, h = 0;
    if (CGeometryLabel::ImageSourceHook())
        CGeometryLabel::ImageSourceHook()(&w, &h);
    else if (auto* main = dynamic_cast<HDRMainWindow*>(parentWidget()))
        main->getDisplayedImage(&w, &h);
    m_pLabel->SetExpectedImageSize(w, h);
    // Renewed before the timer starts, otherwise the first tick would count the time the window
    // was hidden.
    m_dTimestamp = MP_GetTimestamp();
    m_pTimer->start(100);
    Refresh();
    setFocus();
    GUI::CDialog::showEvent(event);
}

void CGeometryPainter::hideEvent(QHideEvent* event)
{
    m_pLabel->SetExpectedImageSize(0, 0);
    m_pTimer->stop();
    GUI::CDialog::hideEvent(event);
}

void CGeometryPainter::enterEvent(QEnterEvent* event)
{
    m_bPointerInside = true;
    if (m_bMoveShortcutsCreated || m_pBottomControls->m_bShortcutsCreated)
        BlockShortcuts(false);
    Refresh();
    GUI::CDialog::enterEvent(event);
}

void CGeometryPainter::leaveEvent(QEvent* event)
{
    // A leave event can also arrive while the pointer is still over the window, for instance when
    // a popup menu opens, and the shortcuts must then stay active. Both values are screen
    // coordinates; geometry() excludes the window frame, so the title bar counts as outside.
    if (!geometry().contains(QCursor::pos())) {
        m_bPointerInside = false;
        BlockShortcuts(true);
        Refresh();
    }
    GUI::CDialog::leaveEvent(event);
}
