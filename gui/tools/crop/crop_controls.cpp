// The crop window's control bars.

#include "gui/tools/crop/crop_controls.h"

#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The button starts unchecked before the caller connects toggled, so building a bar runs no
// handler. The parent owns the button; the icon name has to be plain Latin-1.
GUI::CPushButton* MakeToggle(QWidget* parent, const char* icon, const QString& tip, int w, int h)
{
    auto* b = new GUI::CPushButton(parent);
    b->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
    b->setToolTip(GUI::RichToolTip(tip));
    b->setCheckable(true);
    b->setChecked(false);
    b->setFixedSize(w, h);
    return b;
}

} // namespace

// Builds the bar from left to right and leaves the ratio combo empty until SetUpAspectRatios runs.
// User input goes through the On... handlers into the window's settings or SetAspect;
// UpdateControls carries the window's state back into the widgets without signals. Widgets are
// children of this frame, which deletes them.
CCropTopControls::CCropTopControls(CCropWindow* window)
    : GUI::CGlobalSectionFrame(window)
    , m_pWindow(window)
{
    const int s22 = GUI::ScaleToScreen(22, 1.0f), s26 = GUI::ScaleToScreen(26, 1.0f);
    // With s26 at 26 the product is 35.36, so the help line buttons come out 35 wide and 26 high.
    const int wide = Helper::Round(1.36f * float(s26));
    auto* layout = new QHBoxLayout(this);
    layout->addStretch();

    m_pResetButton = new GUI::CPushButton(this);
    m_pResetButton->setIcon(GUI::ThemeIcon(QStringLiteral("CropFormatReset")));
    m_pResetButton->setToolTip(GUI::RichToolTip(tr("tooltip Crop Window Reset Aspect Ratio")));
    m_pResetButton->setFixedSize(s22, s22);
    connect(m_pResetButton, &QPushButton::clicked, this, &CCropTopControls::OnAspectReset);
    layout->addWidget(m_pResetButton);

    m_pRatioCombo = new GUI::CComboBox(this);
    m_pRatioCombo->setToolTip(GUI::RichToolTip(tr("tooltip Crop Window Aspect Ratio")));
    m_pRatioCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pRatioCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pRatioCombo->setMaxVisibleItems(30);
    // This is connected while the combo is still empty, so code that fills the list later has to
    // block its signals.
    connect(m_pRatioCombo, &QComboBox::currentIndexChanged, this, &CCropTopControls::OnAspectSelected);
    layout->addWidget(m_pRatioCombo);

    const QString tips[2] = { tr("tooltip Crop Window Aspect Ratio Value A"),
                              tr("tooltip Crop Window Aspect Ratio Value B") };
    for (int i = 0; i < 2; ++i) {
        auto* f = new GUI::CDoubleSpinBox(this);
        f->setDecimals(2);
        // The lower bound of 1.0 keeps both terms above zero, and UpdateControls also uses it as
        // the value at which the placeholder text appears.
        f->setRange(1.0, 999.99);
        f->setAlignment(Qt::AlignRight);
        // With tracking on, valueChanged comes with each accepted keystroke, so the partner term
        // is recalculated while the user is still typing.
        f->setKeyboardTracking(true);
        f->setContextMenuPolicy(Qt::NoContextMenu);
        f->setFixedHeight(s22);
        f->setStyleSheet(QStringLiteral("QDoubleSpinBox::up-button { width: 0px; height: 0px; } "
                                        "QDoubleSpinBox::down-button { width: 0px; height: 0px; }"));
        f->setToolTip(GUI::RichToolTip(tips[i]));
        // The index is captured by value because the handler must know which field was edited:
        // that one stays as typed and the other is adapted.
        connect(f, &QDoubleSpinBox::valueChanged, this, [this, i](double) { OnAspectValueChanged(i); });
        m_pValueFields[i] = f;
        // The colon goes in just before the second field, which gives the order A : B.
        if (i == 1) {
            m_pColonLabel = new QLabel(QStringLiteral(":"), this);
            layout->addWidget(m_pColonLabel);
        }
        layout->addWidget(f);
    }
    layout->addSpacing(20);

    m_pCenterCropButton = MakeToggle(this, "CropMode_Center", tr("tooltip Crop Window Center Crop"), s26, s26);
    connect(m_pCenterCropButton, &QPushButton::toggled, this, &CCropTopControls::OnCenterCrop);
    layout->addWidget(m_pCenterCropButton);
    layout->addSpacing(75);

    m_pHelpLineGroup = new QButtonGroup(this);
    m_pHelpLineGroup->setExclusive(true);
    const char* icons[4] = { "CropHelplines_None", "CropHelplines_GoldenerSchnitt", "CropHelplines_Drittel",
                             "CropHelplines_GoldenSpiral" };
    const QString lineTips[4] = { tr("tooltip Crop Window Helplines None"),
                                  tr("tooltip Crop Window Helplines GoldenerSchnitt"),
                                  tr("tooltip Crop Window Helplines Drittel"),
                                  tr("tooltip Crop Window Helplines GoldenSpiral") };
    for (int i = 0; i < 4; ++i) {
        m_pHelpLineButtons[i] = MakeToggle(this, icons[i], lineTips[i], wide, s26);
        // The ids 0 to 3 are the case values in OnHelperChanged, so the order of the icons and
        // that switch must change together.
        m_pHelpLineGroup->addButton(m_pHelpLineButtons[i], i);
        layout->addWidget(m_pHelpLineButtons[i]);
    }
    // idPressed reports a press, not a change of the checked state, so a plain setChecked does not
    // rewrite the help line settings. The toggled connections below do react to state changes made
    // from code.
    connect(m_pHelpLineGroup, &QButtonGroup::idPressed, this, &CCropTopControls::OnHelperChanged);
    layout->addSpacing(20);

    m_pCenterMarkButton = MakeToggle(this, "CropHelpLines_Center", tr("tooltip Crop Window Center Marking"), wide, s26);
    connect(m_pCenterMarkButton, &QPushButton::toggled, this, &CCropTopControls::OnEnableCenter);
    layout->addWidget(m_pCenterMarkButton);
    m_pFlipXButton = MakeToggle(this, "CropHelplines_flipX", tr("tooltip Crop Window Helplines GoldenSpiral FlipX"),
                                wide, s26);
    connect(m_pFlipXButton, &QPushButton::toggled, this, &CCropTopControls::OnHelperFlipX);
    layout->addWidget(m_pFlipXButton);
    m_pFlipYButton = MakeToggle(this, "CropHelplines_flipY", tr("tooltip Crop Window Helplines GoldenSpiral FlipY"),
                                wide, s26);
    connect(m_pFlipYButton, &QPushButton::toggled, this, &CCropTopControls::OnHelperFlipY);
    layout->addWidget(m_pFlipYButton);
    layout->addStretch();
    m_bRatiosSetUp = false;
}

// Fills the combo according to whether a selection is possible. Without one only preset 0 is
// listed and the flag stays false, so a later call with an enabled selection builds the full list.
// Once that is done further calls return at once, even if the selection is disabled again;
// UpdateControls then only greys the combo out.
void CCropTopControls::SetUpAspectRatios()
{
    if (m_bRatiosSetUp)
        return;
    const bool usable = m_pWindow->m_pLabel->m_pSelection->m_bEnabled;
    {
        // Clearing the combo and adding its first item change the current index. Unblocked, that
        // would run OnAspectSelected and so SetAspect in the middle of the fill.
        const QSignalBlocker block(m_pRatioCombo);
        m_pRatioCombo->clear();
        m_vecRatios.clear();
        m_vecItemIndexes.clear();
        for (int n = 0; n < CAspectRatio::eCOUNT; ++n) {
            if (!usable && n != 0)
                continue;
            // A separator takes up an index of its own, so item index and preset number drift
            // apart: with one separator before it, preset n sits at index n + 1.
            if (CAspectRatio::PresetStartsGroup(n))
                m_pRatioCombo->insertSeparator(m_pRatioCombo->count());
            // The preset travels as a typed enum value, the exact type OnAspectSelected insists
            // on.
            m_pRatioCombo->addItem(CAspectRatio::PresetName(n),
                                   QVariant::fromValue(static_cast<CAspectRatio::ERatios>(n)));
            // The two lists run in parallel: the same position holds a preset number and its combo
            // index. SetFromSettings relies on this, so append to both or to neither.
            m_vecRatios.append(n);
            m_vecItemIndexes.append(m_pRatioCombo->count() - 1);
        }
    }
    GUI::LogLine(QStringLiteral("CCropTopControls::SetUpAspectRatios(): %1 Item(s) available.")
                     .arg(m_pRatioCombo->count()));
    // The blocker's scope has ended, so the combo can signal again here. The short list has only
    // preset 0 to offer, hence the different index.
    GUI::SetCurrentIndex(m_pRatioCombo, usable ? 1 : 0, false);
    m_bRatiosSetUp = usable;
}

// Turns a combo row into a preset by its stored data, not by its index, since separators shift the
// rows. Rows without a valid preset change nothing.
void CCropTopControls::OnAspectSelected(int iIdx)
{
    GUI::LogLine(QStringLiteral("CCropTopControls::OnAspectSelected(): %1").arg(iIdx));
    // Qt reports index -1 when no row is current, for example after the list has been emptied.
    if (iIdx < 0 || iIdx >= m_pRatioCombo->count())
        return;
    const QVariant data = m_pRatioCombo->itemData(iIdx, Qt::UserRole);
    // Being convertible is not enough, as other types can convert too; the stored type has to be
    // the enum itself. A separator carries no such value and is dropped here.
    if (!data.canConvert<CAspectRatio::ERatios>() || data.metaType() != QMetaType::fromType<CAspectRatio::ERatios>())
        return;
    const int n = int(data.value<CAspectRatio::ERatios>());
    if (n < 0 || n >= CAspectRatio::eCOUNT)
        return;
    m_pWindow->SetAspect(static_cast<CAspectRatio::ERatios>(n));
}

// Keeps the edited term and moves the other one just far enough that A / B lies within the
// selection's ratio limits, then hands the pair to the window.
void CCropTopControls::OnAspectValueChanged(int iIdx)
{
    GUI::LogLine(QStringLiteral("CCropTopControls::OnAspectValueChanged(): %1").arg(iIdx));
    const CCropSelection* s = m_pWindow->m_pLabel->m_pSelection;
    // Written as negated comparisons so that NaN is rejected along with zero and negative limits.
    // The divisions further down depend on it.
    if (!(s->m_fMinRatio > 0.0f) || !(s->m_fMaxRatio > 0.0f))
        return;
    float a = float(m_pValueFields[0]->value()), b = float(m_pValueFields[1]->value());
    if (iIdx == 1) {
        // B was edited, so A has to lie between B * min and B * max. With B = 9 and limits 0.5 and
        // 2 that is 4.5 to 18, and an A of 30 becomes 18.
        const float lo = b * s->m_fMinRatio, hi = b * s->m_fMaxRatio;
        // std::clamp requires its lower bound not to exceed the upper one, so the bounds are
        // sorted first. Rounding to two decimals matches what the fields can show.
        a = Helper::RoundToDecimals(std::clamp(a, std::min(lo, hi), std::max(lo, hi)), 2);
    } else if (iIdx == 0) {
        // A was edited, so the limits swap roles: the largest ratio gives the smallest B. With A =
        // 16 and limits 0.5 and 2, B may run from 8 to 32, and a B of 5 becomes 8.
        const float lo = a / s->m_fMaxRatio, hi = a / s->m_fMinRatio;
        b = Helper::RoundToDecimals(std::clamp(b, std::min(lo, hi), std::max(lo, hi)), 2);
    } else {
        return;
    }
    // Typed terms belong to combo index 2. Both terms are already held in locals, so whatever the
    // index change does to the fields cannot alter the pair passed on below.
    if (m_pRatioCombo->currentIndex() != 2)
        GUI::SetCurrentIndex(m_pRatioCombo, 2, true);
    m_pWindow->SetAspect(a, b);
}

// Besides serving the reset button this is the closing step of SetFromSettings. The signal follows
// the reset, so receivers find the selection already reset.
void CCropTopControls::OnAspectReset()
{
    GUI::LogLine(QStringLiteral("CCropTopControls::OnAspectReset()"));
    m_pWindow->m_pLabel->ResetSelection();
    emit SigUpdate(3);
}

// Translates a button id into a help line type and ratio. SetFromSettings performs the reverse
// mapping with the same literals, so a value changed here must be changed there as well.
void CCropTopControls::OnHelperChanged(int iButtonId)
{
    SCropData& s = m_pWindow->m_Settings;
    switch (iButtonId) {
    case 1: s.iHelpLines = 1; s.fHelpLineRatio = 0.38196602f; break;
    case 2: s.iHelpLines = 1; s.fHelpLineRatio = 0.33333334f; break;
    case 3: s.iHelpLines = 2; s.fHelpLineRatio = 0.38196602f; break;
    // Id 0 and any unknown id switch the lines off; the ratio of -1 never matches a button in
    // SetFromSettings.
    default: s.iHelpLines = 0; s.fHelpLineRatio = -1.0f; break;
    }
    emit SigUpdate(3);
}

// The setting is stored before the signal goes out, so a receiver that reads the window's settings
// sees the new state. The other toggle handlers keep the same order.
void CCropTopControls::OnEnableCenter(bool bState)
{
    m_pWindow->m_Settings.bCenterMark = bState;
    emit SigUpdate(3);
}

void CCropTopControls::OnCenterCrop(bool bState)
{
    m_pWindow->m_Settings.bCenterCrop = bState;
    emit SigUpdate(3);
}

// The flip stays stored when another help line type is chosen; UpdateControls only disables the
// button, so returning to type 2 brings the flip back.
void CCropTopControls::OnHelperFlipX(bool bState)
{
    m_pWindow->m_Settings.bHelpLineFlipX = bState;
    emit SigUpdate(3);
}

void CCropTopControls::OnHelperFlipY(bool bState)
{
    m_pWindow->m_Settings.bHelpLineFlipY = bState;
    emit SigUpdate(3);
}

// Brings the bar into line with the given settings. The ratio list must have been filled by
// SetUpAspectRatios beforehand, otherwise the combo is left as it is.
void CCropTopControls::SetFromSettings(const SCropData& s)
{
    if (m_vecRatios.size() == m_vecItemIndexes.size() && !m_vecRatios.isEmpty()) {
        // The preset may be absent, for instance while only the short list is loaded. indexOf then
        // yields -1 and the current entry stays.
        const qsizetype at = m_vecRatios.indexOf(int(s.aspectRatio.eRatio));
        if (at >= 0 && m_vecItemIndexes[at] < m_pRatioCombo->count())
            GUI::SetCurrentIndex(m_pRatioCombo, m_vecItemIndexes[at], true);
    }
    // Exact float comparison works here because OnHelperChanged stores the very same literals.
    // Type 1 with any other ratio leaves the buttons unchanged, while type 2 is recognised without
    // looking at the ratio.
    if (s.iHelpLines == 0)
        GUI::SetChecked(m_pHelpLineButtons[0], true, true);
    else if (s.iHelpLines == 1 && s.fHelpLineRatio == 0.38196602f)
        GUI::SetChecked(m_pHelpLineButtons[1], true, true);
    else if (s.iHelpLines == 1 && s.fHelpLineRatio == 0.33333334f)
        GUI::SetChecked(m_pHelpLineButtons[2], true, true);
    else if (s.iHelpLines == 2)
        GUI::SetChecked(m_pHelpLineButtons[3], true, true);
    GUI::SetChecked(m_pCenterMarkButton, s.bCenterMark, true);
    GUI::SetChecked(m_pCenterCropButton, s.bCenterCrop, true);
    GUI::SetChecked(m_pFlipXButton, s.bHelpLineFlipX, true);
    GUI::SetChecked(m_pFlipYButton, s.bHelpLineFlipY, true);
    // Comes last so that the selection reset and its SigUpdate(3) happen once the combo and all
    // buttons show the new settings.
    OnAspectReset();
}

// Copies the window's current state into the widgets and decides which are enabled. With
// bLeaveValues set, keyboard focus is also taken away from the two number fields.
void CCropTopControls::UpdateControls(bool bLeaveValues)
{
    const CCropSelection* sel = m_pWindow->m_pLabel->m_pSelection;
    const bool usable = sel->m_bEnabled;
    m_pRatioCombo->setEnabled(usable);
    // There is something to reset when the crop differs from the initial rectangle. An empty image
    // leaves the button enabled as well, provided the selection is enabled.
    m_pResetButton->setEnabled(usable && (sel->IsImageEmpty() || !sel->m_rectCrop.SameValues(sel->m_rectInitial)));
    const CAspectRatio& ratio = m_pWindow->m_Settings.aspectRatio;
    // The free ratio and the image's own ratio have no terms to edit, so the fields are greyed out
    // and show dashes.
    const bool terms = ratio.eRatio != CAspectRatio::eFREE && ratio.eRatio != CAspectRatio::eIMAGE;
    for (int i = 0; i < 2; ++i) {
        GUI::CDoubleSpinBox* f = m_pValueFields[i];
        // Without the blocker setValue would run OnAspectValueChanged, which would clamp the terms
        // and call SetAspect again from within a mere refresh.
        const QSignalBlocker block(f);
        f->setAlignment(terms ? Qt::AlignRight : Qt::AlignCenter);
        // Qt shows the special text whenever the value equals the minimum. Setting 1.0 therefore
        // displays the dashes, and with real terms the text must be empty, or a ratio of 1 : 1
        // would show dashes instead of 1.00.
        f->setSpecialValueText(terms ? QString() : QStringLiteral("----"));
        f->setValue(terms ? double(i == 0 ? ratio.fA : ratio.fB) : 1.0);
        f->setEnabled(terms);
    }
    m_pColonLabel->setEnabled(terms);
    const bool spiral = m_pWindow->m_Settings.iHelpLines == 2;
    m_pFlipXButton->setEnabled(spiral);
    m_pFlipYButton->setEnabled(spiral);
    // Focus moves to the combo, so further keystrokes no longer edit a ratio term.
    if (bLeaveValues && usable && (m_pValueFields[0]->hasFocus() || m_pValueFields[1]->hasFocus()))
        m_pRatioCombo->setFocus();
}

// Lays out the action buttons and connects them directly to the window's slots. Save and apply
// share one place in the bar, as do the two cancel buttons; ShowMode picks the one on show.
CCropBottomControls::CCropBottomControls(CCropWindow* window)
    : GUI::CGlobalSectionFrame(window)
    , m_pWindow(window)
{
    // At a scale of 1 a button measures 190 by 34, since 2.5 * 76 = 190.
    const int bw = int(2.5f * float(GUI::ScaleToScreen(76, 1.0f))), bh = GUI::ScaleToScreen(34, 1.0f);
    // The cast gives null when the window's parent is not the main window; the buttons then keep
    // their default style.
    HDRMainWindow* main = dynamic_cast<HDRMainWindow*>(window->parentWidget());
    // Colour 1 stands for the green style, 2 for the red one, and any other number leaves the
    // button plain.
    const auto button = [&](const QString& text, const QString& tip, int colour) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(GUI::RichToolTip(tip));
        b->setFixedSize(bw, bh);
        if (main && colour == 1)
            main->setGreenButtonStyle(b);
        else if (main && colour == 2)
            main->setRedButtonStyle(b);
        return b;
    };
    auto* layout = new QHBoxLayout(this);
    layout->addSpacing(6);
    m_pResetButton = button(tr("Reset"), tr("tooltip Crop Window Reset"), 0);
    connect(m_pResetButton, &QPushButton::clicked, window, &CCropWindow::OnResetClicked);
    layout->addWidget(m_pResetButton, 1, Qt::AlignLeft);
    m_pScaleAndSaveButton = button(tr("Skalieren und Speichern"), tr("tooltip Crop Window Skalieren und Speichern"), 1);
    // Stays hidden until UpdateControls finds the window in result mode.
    m_pScaleAndSaveButton->hide();
    connect(m_pScaleAndSaveButton, &QPushButton::clicked, window, &CCropWindow::OnScaleAndSave);
    layout->addWidget(m_pScaleAndSaveButton, 0, Qt::AlignRight);
    layout->addSpacing(bw / 2);

    m_pAcceptCapsule = new GUI::CPushButtonHideCapsule(this);
    QPushButton* save = button(tr("Speichern"), tr("tooltip Crop Window Speichern"), 1);
    QPushButton* apply = button(tr("Übernehmen"), tr("tooltip Crop Window Exposure Series Übernehmen"), 1);
    // The returned indexes are the only handle kept on these buttons; ShowMode and UpdateControls
    // address them through the capsule.
    m_iSaveIndex = m_pAcceptCapsule->AddObject(save);
    m_iApplyIndex = m_pAcceptCapsule->AddObject(apply);
    for (QPushButton* b : { save, apply })
        connect(b, &QPushButton::clicked, window, &CCropWindow::OnAccept);
    layout->addWidget(m_pAcceptCapsule, 0, Qt::AlignRight);

    m_pCancelCapsule = new GUI::CPushButtonHideCapsule(this);
    QPushButton* cancel = button(tr("Abbrechen"), tr("tooltip Crop Window Abbrechen"), 2);
    QPushButton* seriesCancel = button(tr("Abbrechen"), tr("tooltip Crop Window Exposure Series Abbrechen"), 2);
    m_iCancelIndex = m_pCancelCapsule->AddObject(cancel);
    m_iSeriesCancelIndex = m_pCancelCapsule->AddObject(seriesCancel);
    for (QPushButton* b : { cancel, seriesCancel })
        connect(b, &QPushButton::clicked, window, &CCropWindow::OnReject);
    layout->addWidget(m_pCancelCapsule, 0, Qt::AlignRight);
    layout->addSpacing(6);
}

// Swaps the visible accept and cancel buttons for the given mode; an unknown mode changes nothing.
// The scale and save button is not handled here but in UpdateControls, which reads m_eMode, so
// both must agree on the mode.
void CCropBottomControls::ShowMode(int mode)
{
    if (mode == CCropWindow::eMODE_RESULT) {
        m_pAcceptCapsule->ShowObject(m_iSaveIndex);
        m_pCancelCapsule->ShowObject(m_iCancelIndex);
    } else if (mode == CCropWindow::eMODE_EXPOSURE_SERIES) {
        m_pAcceptCapsule->ShowObject(m_iApplyIndex);
        m_pCancelCapsule->ShowObject(m_iSeriesCancelIndex);
    }
}

void CCropBottomControls::UpdateControls()
{
    if (m_pWindow->m_eMode == CCropWindow::eMODE_RESULT) {
        m_pAcceptCapsule->SetObjectEnabled(m_iSaveIndex, true);
        m_pScaleAndSaveButton->setVisible(true);
    } else if (m_pWindow->m_eMode == CCropWindow::eMODE_EXPOSURE_SERIES) {
        // An exposure series can only be applied once a crop exists, whereas saving a result is
        // possible without one.
        m_pAcceptCapsule->SetObjectEnabled(m_iApplyIndex, m_pWindow->m_pLabel->m_pSelection->HasCrop());
        m_pScaleAndSaveButton->setVisible(false);
    }
}

// Builds the text bar. Its handlers write each change into the window's settings and then emit
// SigUpdate(3); SetFromSettings and ResetControls go the other way.
CCropSubtitleControls::CCropSubtitleControls(CCropWindow* window)
    : GUI::CGlobalSectionFrame(window)
    , m_pWindow(window)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    auto* caption = new QLabel(tr("Texteingabe"), this);
    caption->setFixedWidth(90);
    layout->addWidget(caption);
    m_pTextEdit = new GUI::CLineEdit(1, QString(), this);
    m_pTextEdit->setText(QString());
    // Half the window's width at the time of construction, for example 400 for a window 801 wide,
    // and at least 1. The width is fixed and does not follow a later resize.
    m_pTextEdit->setFixedWidth(std::max(1, window ? window->width() / 2 : 1));
    m_pTextEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The limit applies to text set from code as well as to typing.
    m_pTextEdit->setMaxLength(1000);
    m_pTextEdit->setToolTip(GUI::RichToolTip(tr("tooltip Crop Window SubTitle")));
    connect(m_pTextEdit, &QLineEdit::textChanged, this, &CCropSubtitleControls::OnSubTitleChanged);
    layout->addWidget(m_pTextEdit);
    layout->addStretch();

    const int side = GUI::ScaleToScreen(26, 1.0f);
    auto toggle = [this, side](const char* icon, const QString& tip) {
        auto* b = new GUI::CPushButton(this);
        b->setFixedSize(side, side);
        b->setCheckable(true);
        b->setChecked(false);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        b->setToolTip(GUI::RichToolTip(tip));
        return b;
    };
    m_pBackgroundButton = toggle("CropTextBackground", tr("tooltip Crop Window Background"));
    connect(m_pBackgroundButton, &QPushButton::toggled, this, &CCropSubtitleControls::OnBackgroundChanged);
    layout->addWidget(m_pBackgroundButton);

    layout->addSpacerItem(new QSpacerItem(50, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    auto* sizes = new QButtonGroup(this);
    sizes->setExclusive(true);
    m_pSizeButtons[0] = toggle("CropTextSmall", tr("tooltip Crop Window Font Small"));
    m_pSizeButtons[1] = toggle("CropTextMedium", tr("tooltip Crop Window Font Normal"));
    m_pSizeButtons[2] = toggle("CropTextLarge", tr("tooltip Crop Window Font Large"));
    for (int i = 0; i < 3; ++i) {
        // The id is stored directly as iTextSize, so the button order defines the meaning of the
        // values 0 to 2.
        sizes->addButton(m_pSizeButtons[i], i);
        layout->addWidget(m_pSizeButtons[i]);
    }
    connect(sizes, &QButtonGroup::idPressed, this, &CCropSubtitleControls::OnSizeChanged);

    layout->addSpacerItem(new QSpacerItem(50, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    auto* positions = new QButtonGroup(this);
    positions->setExclusive(true);
    m_pPositionButtons[0] = toggle("CropTextBottom", tr("tooltip Crop Window Position Bottom"));
    m_pPositionButtons[1] = toggle("CropTextTop", tr("tooltip Crop Window Position Top"));
    for (int i = 0; i < 2; ++i) {
        // Id 0 is bottom and id 1 is top, as OnPositionChanged expects.
        positions->addButton(m_pPositionButtons[i], i);
        layout->addWidget(m_pPositionButtons[i]);
    }
    connect(positions, &QButtonGroup::idPressed, this, &CCropSubtitleControls::OnPositionChanged);
}

// Shows the given settings with all signals blocked, so nothing is written back and no SigUpdate
// goes out; a caller that needs a refresh has to trigger it.
void CCropSubtitleControls::SetFromSettings(const SCropData& settings)
{
    QWidget* const controls[] = { m_pTextEdit,          m_pBackgroundButton, m_pPositionButtons[0],
                                  m_pPositionButtons[1], m_pSizeButtons[0],  m_pSizeButtons[1],
                                  m_pSizeButtons[2] };
    for (QWidget* w : controls)
        w->blockSignals(true);
    m_pTextEdit->setText(settings.strText);
    m_pBackgroundButton->setChecked(settings.bTextBackground);
    m_pPositionButtons[settings.bTextBottom ? 0 : 1]->setChecked(true);
    // An exclusive group ignores unchecking its checked button, and checking another one releases
    // it. Going from size 0 to 1, the first pass has no effect and the second moves the check.
    for (int i = 0; i < 3; ++i)
        m_pSizeButtons[i]->setChecked(i == settings.iTextSize);
    // an exclusive group keeps one button checked: a size outside 0..2 clears all three
    if (settings.iTextSize < 0 || settings.iTextSize > 2) {
        QButtonGroup* group = m_pSizeButtons[0]->group();
        if (group)
            group->setExclusive(false);
        for (GUI::CPushButton* b : m_pSizeButtons)
            b->setChecked(false);
        // Exclusivity returns with no button checked, a state the group accepts until the next
        // press.
        if (group)
            group->setExclusive(true);
    }
    // This unblocks unconditionally, so a block the caller had placed on these widgets ends here
    // too. Any return added above would leave the controls mute.
    for (QWidget* w : controls)
        w->blockSignals(false);
}

// Empties the text field silently, so strText in the settings is not touched. The buttons follow
// the settings with signals on: a changed background state passes through OnBackgroundChanged,
// which stores the same value and emits SigUpdate(3).
void CCropSubtitleControls::ResetControls()
{
    const SCropData& s = m_pWindow->m_Settings;
    {
        const QSignalBlocker block(m_pTextEdit);
        m_pTextEdit->clear();
    }
    m_pBackgroundButton->setChecked(s.bTextBackground);
    m_pPositionButtons[s.bTextBottom ? 0 : 1]->setChecked(true);
    // The check guards the array access; with a size outside 0 to 2 the present button stays
    // checked.
    if (s.iTextSize >= 0 && s.iTextSize <= 2)
        m_pSizeButtons[s.iTextSize]->setChecked(true);
}

// Runs for every change of the text, so each keystroke updates the settings and requests a
// refresh.
void CCropSubtitleControls::OnSubTitleChanged(const QString& strSubTitle)
{
    m_pWindow->m_Settings.strText = strSubTitle;
    emit SigUpdate(3);
}

void CCropSubtitleControls::OnBackgroundChanged(bool bState)
{
    m_pWindow->m_Settings.bTextBackground = bState;
    emit SigUpdate(3);
}

// An id outside 0 to 2 keeps the stored size, though the update signal is still sent.
void CCropSubtitleControls::OnSizeChanged(int iButtonId)
{
    if (iButtonId >= 0 && iButtonId <= 2)
        m_pWindow->m_Settings.iTextSize = iButtonId;
    emit SigUpdate(3);
}

// Only ids 0 and 1 change the position; the signal goes out in either case.
void CCropSubtitleControls::OnPositionChanged(int iButtonId)
{
    if (iButtonId == 0)
        m_pWindow->m_Settings.bTextBottom = true;
    else if (iButtonId == 1)
        m_pWindow->m_Settings.bTextBottom = false;
    emit SigUpdate(3);
}
