// The geometry painter's slider row and command row.

#include "gui/tools/geometry/gepa_controls.h"

#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QShortcut>

#include <algorithm>
#include <cmath>

using namespace GePa;

namespace {

// Builds the two control rows of the painter window and turns their input into changes of the
// shapes. Neither row keeps shapes of its own: both reach the window's slots through Geometries()
// and change them in place. Afterwards they emit SigUpdate when a redraw is enough, or
// SigUpdateGeometry when the shapes must be committed to the picker. The window's Refresh calls
// UpdateEnabled on both rows, which matches the controls to the selection and the number of used
// slots.
QString GePaTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

} // namespace

// ---- sliders --------------------------------------------------------------------

CGePaTopControls::CGePaTopControls(CGeometryPainter* window)
    : GUI::CGlobalSectionFrame(window)
    , m_pWindow(window)
{
    auto* row = new QHBoxLayout(this);
    row->addStretch(1);
    // About 2.6 % of the window width, but at least 20: a width of 1536 gives 40.
    const int spacing = std::max(20, Helper::Round(0.026f * float(window->m_FixedSize.width())));
    // The three sliders differ only in their texts. Each runs from 0 to 100 %, which the code
    // reads and writes as a relative value from 0 to 1, with the default in the middle.
    const auto make = [this](const QString& title, const QString& left, const QString& right, const QString& tip) {
        auto* s = new GUI::CSlider(this, title, left, right, QStringLiteral("%"), 0, 100, 0);
        s->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
        s->setFixedWidth(GUI::ScaleToScreen(300, 1.0f));
        s->SetDefaultValueRel(0.5f);
        s->SetTracking(true);
        s->setToolTip(GePaTip(tip));
        // Value changes lead to a redraw only; the commit to the picker waits until the control is
        // finished, so a drag does not start one for every step.
        connect(s, &GUI::CSlider::SigValueChanged, this, &CGePaTopControls::OnSliderControlUpdated);
        connect(s, &GUI::CSlider::SigControlFinished, this, &CGePaTopControls::OnSliderControlFinished);
        return s;
    };
    m_pShapeSlider = make(tr("Rundung"), tr("Raute"), tr("Rechteck"), tr("tooltip Geometry Window Exponent"));
    m_pHardnessSlider = make(tr("Schärfe"), tr("Weich"), tr("Scharf"), tr("tooltip Geometry Window Sharpness"));
    m_pStrengthSlider = make(tr("Stärke"), tr("Gering"), tr("Hoch"), tr("tooltip Geometry Window Intensity"));
    row->addWidget(m_pShapeSlider);
    row->addSpacing(spacing);
    row->addWidget(m_pHardnessSlider);
    row->addSpacing(spacing);
    row->addWidget(m_pStrengthSlider);
    row->addStretch(1);
}

// Writes all three sliders into the selected shape, whichever of them moved. They must therefore
// show that shape's values beforehand, which is the task of SyncSelected; otherwise moving one
// slider would overwrite the other two values with those of another shape.
void CGePaTopControls::StoreIntoSelected()
{
    const GeometrySlots& geos = m_pWindow->Geometries();
    const int i = SelectedGeometry(geos);
    if (i < 0)
        return;
    // The const reference protects only the slots, not the shapes they point to, so the set can be
    // changed in place.
    SGeometrySet& s = geos[size_t(i)]->m_Set;
    s.fShape.Set(m_pShapeSlider->GetValueRel());
    s.fHardness.Set(m_pHardnessSlider->GetValueRel());
    s.fStrength.Set(m_pStrengthSlider->GetValueRel());
}

void CGePaTopControls::OnSliderControlUpdated()
{
    GUI::LogLine(QStringLiteral("CGePaTopControls::OnSliderControlUpdated()"));
    StoreIntoSelected();
    emit SigUpdate();
}

void CGePaTopControls::OnSliderControlFinished()
{
    GUI::LogLine(QStringLiteral("CGePaTopControls::OnSliderControlFinished()"));
    StoreIntoSelected();
    // Emitted even without a selection; the commit then writes the shapes unchanged.
    emit SigUpdateGeometry();
}

// The counterpart of StoreIntoSelected, reached through the window's OnSelectionChanged. Without a
// selection the sliders keep their last values, and UpdateEnabled disables them.
void CGePaTopControls::SyncSelected()
{
    const GeometrySlots& geos = m_pWindow->Geometries();
    if (SelectedGeometry(geos) < 0)
        return;
    const SGeometrySet s = GetSelectedSet(geos);
    m_pShapeSlider->SetValueRel(s.fShape, true);
    m_pHardnessSlider->SetValueRel(s.fHardness, true);
    m_pStrengthSlider->SetValueRel(s.fStrength, true);
}

void CGePaTopControls::UpdateEnabled()
{
    const bool selected = SelectedGeometry(m_pWindow->Geometries()) >= 0;
    for (GUI::CSlider* s : {m_pShapeSlider, m_pHardnessSlider, m_pStrengthSlider})
        s->SetEnabled(selected);
}

// ---- commands -------------------------------------------------------------------

CGePaBottomControls::CGePaBottomControls(CGeometryPainter* window)
    : GUI::CGlobalSectionFrame(window)
    , m_pWindow(window)
{
    const int side = GUI::ScaleToScreen(34, 1.0f);
    // Where the scaled width is 76, the Reset and Finish buttons become 190 wide.
    const int wide = int(float(GUI::ScaleToScreen(76, 1.0f)) * 2.5f);
    const auto tool = [this, side](const char* icon, const QString& tip) {
        auto* b = new GUI::CPushButton(this);
        b->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
        b->setFixedSize(side, side);
        b->setToolTip(GePaTip(tip));
        return b;
    };
    auto* row = new QHBoxLayout(this);
    row->addSpacing(4);
    m_pResetButton = new GUI::CPushButton(tr("Reset"), this);
    m_pResetButton->setFixedSize(wide, side);
    m_pResetButton->setToolTip(GePaTip(tr("tooltip Geometry Window Reset")));
    // Reset and Finish have the same width, stretch and outer spacing, which keeps the tool
    // buttons between them centred.
    row->addWidget(m_pResetButton, 1, Qt::AlignLeft);

    auto* inner = new QHBoxLayout;
    m_pAddPosButton = tool("GeometryAddPositive", tr("tooltip Geometry Window Add Positive"));
    m_pAddNegButton = tool("GeometryAddNegative", tr("tooltip Geometry Window Add Negative"));
    m_pInvertButton = tool("GeometryInvert", tr("tooltip Geometry Window Invert Selected"));
    m_pDuplicateButton = tool("GeometryDuplicate", tr("tooltip Geometry Window Duplicate Selected"));
    m_pDeleteButton = tool("GeometrySingleDelete", tr("tooltip Geometry Window Delete Selected"));
    m_pInvertAllButton = tool("GeometryInvertAll", tr("tooltip Geometry Window Invert All"));
    inner->addWidget(m_pAddPosButton);
    inner->addWidget(m_pAddNegButton);
    inner->addSpacing(10);
    inner->addWidget(m_pInvertButton);
    inner->addWidget(m_pDuplicateButton);
    inner->addWidget(m_pDeleteButton);
    inner->addSpacing(10);
    inner->addWidget(m_pInvertAllButton);
    inner->addSpacing(50);

    // Exclusive, so exactly one display mode stays checked. The button id is the loop index and
    // has to agree with the icon and tip tables, m_apDisplayButtons and the mapping in
    // OnDisplayGeometriesChanged.
    m_pDisplayGroup = new QButtonGroup(this);
    m_pDisplayGroup->setExclusive(true);
    static const char* const c_aDisplayIcons[3] = {"GeometryShowNone", "GeometryShowSingle", "GeometryShowAll"};
    const QString displayTips[3] = {tr("tooltip Geometry Window Display Geometries None"),
                                    tr("tooltip Geometry Window Display Geometries Single"),
                                    tr("tooltip Geometry Window Display Geometries All")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new GUI::CContextMenuPushButton(this);
        b->setIcon(GUI::ThemeIcon(QString::fromLatin1(c_aDisplayIcons[i])));
        b->setFixedSize(side, side);
        b->setToolTip(GePaTip(displayTips[i]));
        b->setCheckable(true);
        // Mode 0 shows no shapes and so needs no strength menu: OnContextmenu ignores the id -1
        // and opens the menu for 0.
        b->SetMenuId(i == 0 ? -1 : 0);
        b->SetCheckedOnly(true);
        connect(b, &GUI::CContextMenuPushButton::SigContextMenu, this, &CGePaBottomControls::OnContextmenu);
        m_pDisplayGroup->addButton(b, i);
        m_apDisplayButtons[i] = b;
        inner->addWidget(b);
    }
    // idPressed fires when the button goes down, and also when a shortcut calls click().
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CGePaBottomControls::OnDisplayGeometriesChanged);
    inner->addSpacing(50);
    m_pSelectNextButton = tool("GeometrySelectNext", tr("tooltip Geometry Window Select Next Geometry"));
    m_pSelectPreviousButton = tool("GeometrySelectPrevious", tr("tooltip Geometry Window Select Previous Geometry"));
    inner->addWidget(m_pSelectNextButton);
    inner->addWidget(m_pSelectPreviousButton);
    row->addLayout(inner);

    m_pFinishButton = new GUI::CPushButton(tr("Beenden"), this);
    m_pFinishButton->setFixedSize(wide, side);
    m_pFinishButton->setToolTip(GePaTip(tr("tooltip Geometry Window Beenden")));
    row->addWidget(m_pFinishButton, 1, Qt::AlignRight);
    row->addSpacing(4);

    // Reset and Finish go straight to the window, since they concern the picker and the dialog
    // rather than single shapes.
    connect(m_pResetButton, &QPushButton::clicked, window, &CGeometryPainter::OnReset);
    connect(m_pAddPosButton, &QPushButton::clicked, this, &CGePaBottomControls::OnAddPos);
    connect(m_pAddNegButton, &QPushButton::clicked, this, &CGePaBottomControls::OnAddNeg);
    connect(m_pInvertButton, &QPushButton::clicked, this, &CGePaBottomControls::OnInvertSelected);
    connect(m_pDuplicateButton, &QPushButton::clicked, this, &CGePaBottomControls::OnDuplicateSelected);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CGePaBottomControls::OnDeleteSelected);
    connect(m_pInvertAllButton, &QPushButton::clicked, this, &CGePaBottomControls::OnInvertAll);
    connect(m_pSelectNextButton, &QPushButton::clicked, this, [this] { OnSelectOther(1); });
    connect(m_pSelectPreviousButton, &QPushButton::clicked, this, [this] { OnSelectOther(0); });
    connect(m_pFinishButton, &QPushButton::clicked, window, &CGeometryPainter::OnFinish);
}

void CGePaBottomControls::OnAddPos()
{
    // The flag chooses the sign of the new shape. UpdateEnabled disables both add buttons once
    // every slot is used.
    AddGeometry(m_pWindow->Geometries(), true);
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnAddNeg()
{
    AddGeometry(m_pWindow->Geometries(), false);
    emit SigUpdateGeometry();
}

// Mode 1 selects the next shape and 0 the previous one. Only the selection changes, not the shape
// data, so a redraw is enough and the picker is not written.
void CGePaBottomControls::OnSelectOther(int iMode)
{
    SelectOtherGeometry(m_pWindow->Geometries(), iMode != 0);
    emit SigUpdate();
}

void CGePaBottomControls::OnInvertSelected()
{
    InvertSelectedGeometry(m_pWindow->Geometries());
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnDuplicateSelected()
{
    DuplicateSelectedGeometry(m_pWindow->Geometries());
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnDeleteSelected()
{
    DeleteSelectedGeometry(m_pWindow->Geometries());
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnInvertAll()
{
    InvertAllGeometries(m_pWindow->Geometries());
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnDisplayGeometriesChanged(int iButtonId)
{
    // An id other than 1 or 2 falls back to showing none.
    m_eDisplayGeometries = iButtonId == 1 ? eDG_SINGLE : (iButtonId == 2 ? eDG_ALL : eDG_NONE);
    emit SigUpdate();
}

void CGePaBottomControls::OnContextmenu(int iId, QPoint rPos)
{
    if (iId == 0)
        ShowDisplayMenu(rPos);
}

// Lets the user choose how strongly the shapes are drawn. The value is a display setting that the
// window passes on through DisplayStrength(), so choosing one redraws but commits nothing.
void CGePaBottomControls::ShowDisplayMenu(const QPoint& pos)
{
    QMenu menu(this);
    const std::pair<QString, float> entries[3] = {{tr("Darstellung stark"), 0.7f},
                                                  {tr("Darstellung normal"), 0.5f},
                                                  {tr("Darstellung schwach"), 0.3f}};
    for (const auto& e : entries) {
        QAction* a = menu.addAction(e.first);
        a->setCheckable(true);
        // The levels lie 0.2 apart, so a tolerance of 0.1 checks at most one entry. At 0.5 the
        // distances are 0.2, 0 and 0.2, and only the middle entry is checked.
        a->setChecked(std::fabs(m_fDisplayStrength - e.second) < 0.1f);
        a->setData(double(e.second));
    }
    // Raised by its own height, so the menu opens upwards from the click: at y = 800 a menu 70
    // high starts at 730. The call blocks until an entry is chosen or the menu is closed.
    const QAction* chosen = menu.exec(pos - QPoint(0, menu.sizeHint().height()));
    // Closing the menu without a choice keeps the old strength.
    if (chosen == nullptr)
        return;
    // The action belongs to the local menu, so its value must be read before this method returns.
    m_fDisplayStrength = float(chosen->data().toDouble());
    emit SigUpdate();
}

// Sets every button from two facts, the number of used slots and whether a shape is selected. With
// one selected shape, invert, delete and duplicate are enabled but next and previous are not, as
// there is no other shape to go to. With all slots used, adding and duplicating are disabled.
void CGePaBottomControls::UpdateEnabled()
{
    const GeometrySlots& geos = m_pWindow->Geometries();
    const int used = CountUsedGeometries(geos);
    const bool selected = SelectedGeometry(geos) >= 0;
    const bool free = used < c_iGeometryCount;
    m_pResetButton->setEnabled(used > 0);
    m_pInvertAllButton->setEnabled(used > 0);
    m_pAddPosButton->setEnabled(free);
    m_pAddNegButton->setEnabled(free);
    m_pInvertButton->setEnabled(selected);
    m_pDeleteButton->setEnabled(selected);
    m_pDuplicateButton->setEnabled(selected && free);
    m_pSelectNextButton->setEnabled(used > 1);
    m_pSelectPreviousButton->setEnabled(used > 1);
    for (GUI::CContextMenuPushButton* b : m_apDisplayButtons)
        b->setEnabled(true);
    m_pFinishButton->setEnabled(true);
}

// Called by the window's SetupShortcuts after it has set the shortcut group, on which the names
// below depend.
void CGePaBottomControls::SetupShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    const auto make = [this, manager](int slot, const char* name, auto action) {
        // The window is the parent rather than this row, so the keys are not tied to the focus
        // being in the row.
        QShortcut* s = manager->CreateShortcut(m_pWindow, QString::fromLatin1(name), 0);
        // Stored even when null, because the window's Shortcuts() lists every slot and its users
        // check for null.
        m_apShortcuts[slot] = s;
        if (s == nullptr)
            return;
        s->setAutoRepeat(false);
        connect(s, &QShortcut::activated, this, action);
        // Blocked until the pointer enters the window, like the move shortcuts.
        s->blockSignals(true);
    };
    // Goes through the button because click() does nothing on a disabled button, so the key has no
    // effect without a selection.
    make(0, "deleteSelected", [this] { m_pDeleteButton->click(); });
    make(1, "selectPrevious", [this] { OnSelectOther(0); });
    make(2, "selectNext", [this] { OnSelectOther(1); });
    // The display keys click their buttons too, which moves the check mark and triggers idPressed
    // in one step.
    make(3, "displayNone", [this] { m_apDisplayButtons[0]->click(); });
    make(4, "displaySelected", [this] { m_apDisplayButtons[1]->click(); });
    make(5, "displayAll", [this] { m_apDisplayButtons[2]->click(); });
    // Lets the window's enterEvent know that there are shortcuts to release.
    m_bShortcutsCreated = true;
}
