// The right column of the RAW development window: RAW options, denoising,
// exposure optimisation and alignment, their button rows and the group
// states kept around a load from outside.

#include "gui/raw/hdr_raw_development_window.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Picks one of two pixel sizes by screen; a quality button is 22 high, or 24 on a large screen.
int Sized(int small, int large)
{
    return GUI::IsLargeScreen() ? large : small;
}

// A fixed gap of 5 x 5 pixels, owned by its parent. The leading dot in the style selector limits
// the rule to plain QWidget objects, so subclasses are not affected.
QWidget* Spacer(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedSize(5, 5);
    w->setStyleSheet(QStringLiteral(".QWidget { background-color: transparent; }"));
    return w;
}

} // namespace

void HDRRAWDevelopmentWindow::buildRawOptionsGroup(QVBoxLayout* column)
{
    m_pRAWOptionsGroupBox = newGroup(QT_TR_NOOP("RAW-Optionen"), QT_TR_NOOP("RAW Optionen Groupbox"), false, column);
    auto* layout = new QVBoxLayout(m_pRAWOptionsGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Creates, labels and adds one check box. Boxes appear in the order of the calls. The lambda
    // captures by reference, which is fine as it is used only within this method.
    const auto box = [&](const char* text, const char* tooltip) {
        auto* c = new QCheckBox(tr(text), this);
        c->setToolTip(tip(tooltip));
        layout->addWidget(c);
        return c;
    };
    m_pRAWNormalizeCheckBox = box(QT_TR_NOOP("automatische Farb-Normalisierung"), QT_TR_NOOP("tooltip RAW auto-Normalize "));
    layout->addSpacing(4);
    m_pRAWjpgprvlumCheckBox = box(QT_TR_NOOP("Kameradislay Anpassung"), QT_TR_NOOP("tooltip RAW ajpgprvlum"));
    m_pRAWOptimizeCheckBox = box(QT_TR_NOOP("automatische Optimieren"), QT_TR_NOOP("tooltip RAW auto-Optimize "));
    layout->addSpacing(4);
    m_pOrientationCheckBox = box(QT_TR_NOOP("automatische Drehung"), QT_TR_NOOP("RAW Exif Orientation Automatic Rotate"));
    // Hidden but still created, since its state is stored and loaded like that of the visible
    // boxes.
    m_pRAWjpgprvlumCheckBox->setVisible(false);
}

// One checkable button of a quality row.
QPushButton* HDRRAWDevelopmentWindow::newQualityButton(const char* text, const char* tooltip, bool checked,
                                                       void (HDRRAWDevelopmentWindow::*clicked)())
{
    auto* b = new QPushButton(tr(text), this);
    // Has to be checkable before setChecked(), which has no effect on a button that is not.
    b->setCheckable(true);
    b->setChecked(checked);
    b->setFixedHeight(Sized(22, 24));
    b->setToolTip(tip(tooltip));
    // Connected to clicked, not toggled: the slots call setChecked() on the whole row, and with
    // toggled each of those calls would enter the slot again.
    connect(b, &QPushButton::clicked, this, clicked);
    return b;
}

void HDRRAWDevelopmentWindow::buildDenoiseGroup(QVBoxLayout* column)
{
    m_pDenoiseGroupBox = newGroup(QT_TR_NOOP("Entrauschen"), QT_TR_NOOP("RAW DeNoise Groupbox"), true, column);
    auto* layout = new QVBoxLayout(m_pDenoiseGroupBox);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    static const char* const texts[3][2] = {
        {QT_TR_NOOP("Qualität normal"), QT_TR_NOOP("Tooltip DeNoise Quality normal")},
        {QT_TR_NOOP("Qualität hoch"), QT_TR_NOOP("Tooltip DeNoise Quality hoch")},
        {QT_TR_NOOP("Qualität ultra"), QT_TR_NOOP("Tooltip DeNoise Quality ultra")}};
    // Addresses of the members, in the order that denoiseQualityButton() uses, so that row
    // position and button number agree.
    QPushButton** members[3] = {&m_pDenoiseQualityButton1, &m_pDenoiseQualityButton2, &m_pDenoiseQualityButton3};
    // Only the first button starts checked, which getDenoiseQuality() reports as 0.
    for (int i = 0; i < 3; ++i) {
        *members[i] = newQualityButton(texts[i][0], texts[i][1], i == 0, &HDRRAWDevelopmentWindow::denoiseQualityClicked);
        row->addWidget(*members[i]);
    }
    // The ends are labelled the other way round from the de-ghosting slider of the same name: low
    // is "scharf", high is "weich".
    m_pDenoiseSlider = newSlider(QT_TR_NOOP("Schärfe"), QT_TR_NOOP("scharf"), QT_TR_NOOP("weich"), QStringLiteral("%"), 1,
                                 100, QStringLiteral(" "), QT_TR_NOOP("RAW DeNoise Slider Schärfe"));
    // Set as a value within the slider's 1 to 100, while the setDefaultValueRel() calls elsewhere
    // take a position from 0 to 1.
    m_pDenoiseSlider->setDefaultValue(25);
    layout->addWidget(m_pDenoiseSlider);
    m_pDenoiseDarkCheckBox = new QCheckBox(tr("dunkle Bilder stärker entrauschen"), this);
    m_pDenoiseDarkCheckBox->setToolTip(tip(QT_TR_NOOP("RAW DeNoise dunklere Bilder")));
    layout->addWidget(m_pDenoiseDarkCheckBox);
    m_pDenoiseHotPixelCheckBox = new QCheckBox(tr("Hotpixel korrigieren"), this);
    m_pDenoiseHotPixelCheckBox->setToolTip(tip(QT_TR_NOOP("RAW DeNoise HotPixel")));
    layout->addWidget(m_pDenoiseHotPixelCheckBox);
    // Hidden, yet kept as a control because StoredKeys() lists it.
    m_pDenoiseDarkCheckBox->setVisible(false);
}

void HDRRAWDevelopmentWindow::buildOptimizeGroup(QVBoxLayout* column)
{
    m_pOptimizeGroupBox =
        newGroup(QT_TR_NOOP("Optimierung der Belichtung"), QT_TR_NOOP("RAW Optimize Groupbox"), true, column);
    auto* layout = new QVBoxLayout(m_pOptimizeGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Same pattern as in buildRawOptionsGroup(): each call adds a box below the previous one. No
    // start state is set, so the boxes are off until settings are loaded.
    const auto box = [&](const char* text, const char* tooltip) {
        auto* c = new QCheckBox(tr(text), this);
        c->setToolTip(tip(tooltip));
        layout->addWidget(c);
        return c;
    };
    m_pOptimizeExposureCheckBox =
        box(QT_TR_NOOP("Belichtung optimieren Tarvo"), QT_TR_NOOP("RAW Optimize Belichtung optimieren Tarvo"));
    m_pOptimizeDarkGreyCheckBox = box(QT_TR_NOOP("dunkle Bereiche farblich optimieren"), QT_TR_NOOP("RAW Optimize Darkgrey"));
    m_pOptimizeLightsCheckBox = box(QT_TR_NOOP("Details in Lichtern extrahieren"), QT_TR_NOOP("RAW Optimize Lights"));
    m_pOptimizeUseSensorDataCheckBox =
        box(QT_TR_NOOP("original Sensordaten verwenden (RAW)"), QT_TR_NOOP("RAW Optimize SensorData"));
    // Both boxes stay in the layout and in the settings file; hiding only takes them off the
    // screen.
    m_pOptimizeUseSensorDataCheckBox->setVisible(false);
    m_pOptimizeExposureCheckBox->setVisible(false);
}

// Builds the group from top to bottom in layout order: quality row, detail type, crop,
// interpolation, correction passes, sliders and the genetic option. The controls hidden at the end
// keep their place in between.
void HDRRAWDevelopmentWindow::buildAlignmentGroup(QVBoxLayout* column)
{
    m_pAlignmentGroupBox = newGroup(QT_TR_NOOP("Ausrichtung"), QT_TR_NOOP("RAW Alignment Groupbox"), true, column);
    auto* layout = new QVBoxLayout(m_pAlignmentGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* qualityRow = new QHBoxLayout();
    layout->addLayout(qualityRow);
    static const char* const texts[5][2] = {
        {QT_TR_NOOP("Qualität schnell"), QT_TR_NOOP("Tooltip Align Quality low")},
        {QT_TR_NOOP("Qualität normal"), QT_TR_NOOP("Tooltip Align Quality normal")},
        {QT_TR_NOOP("Qualität hoch"), QT_TR_NOOP("Tooltip Align Quality high")},
        {QT_TR_NOOP("Qualität ultra"), QT_TR_NOOP("Tooltip Align Quality Ultra")},
        {QT_TR_NOOP("Qualität ultra PLUS"), QT_TR_NOOP("Tooltip Align Quality Ultra plus")}};
    QPushButton** members[5] = {&m_pAlignmentQualityButton1, &m_pAlignmentQualityButton2, &m_pAlignmentQualityButton3,
                                &m_pAlignmentQualityButton4, &m_pAlignmentQualityButton5};
    // The second button starts checked, which getAlignQuality() reports as 1.
    for (int i = 0; i < 5; ++i) {
        *members[i] = newQualityButton(texts[i][0], texts[i][1], i == 1, &HDRRAWDevelopmentWindow::alignQualityClicked);
        qualityRow->addWidget(*members[i]);
    }

    // Adds a row with a label and a combo box that takes the remaining width. The item list is
    // read completely during the call, so passing a temporary braced list is fine.
    const auto comboRow = [&](const char* label, const char* tooltip, std::initializer_list<const char*> items) {
        auto* h = new QHBoxLayout();
        layout->addLayout(h);
        // Created without a parent; the row already belongs to the group box's layout, so
        // addWidget() gives the label its owner.
        auto* l = new QLabel(tr(label));
        l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        h->addWidget(l);
        auto* c = new GUI::CComboBox(this, false);
        c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        if (GUI::IsLargeScreen())
            c->setFixedHeight(32);
        c->setToolTip(tip(tooltip));
        for (const char* item : items)
            c->addItem(tr(item));
        h->addWidget(c);
        return c;
    };
    // The order of these entries carries meaning: applyMTBSize() turns index 0, 1 and 2 into the
    // sizes 2, 4 and 6. Reordering them here without changing it would select the wrong size.
    m_pAlignmentMTBsizeComboBox = comboRow(QT_TR_NOOP("Detail-Typ:"), QT_TR_NOOP("RAW tooltip Ausrichtung MTBsize"),
                                           {QT_TR_NOOP("MTB Size 2"), QT_TR_NOOP("MTB Size 4"), QT_TR_NOOP("MTB Size 6")});
    layout->addSpacing(8);
    m_pAlignmentAutoCropCheckBox = new QCheckBox(tr("automatischer Zuschnitt"), this);
    m_pAlignmentAutoCropCheckBox->setToolTip(tip(QT_TR_NOOP("RAW automatischer Zuschnitt")));
    layout->addWidget(m_pAlignmentAutoCropCheckBox);
    // Stored by index, so an entry inserted in the middle would shift the meaning of values
    // already saved.
    m_pAlignmentReduceArtifactsComboBox = comboRow(
        QT_TR_NOOP("Interpolation:"), QT_TR_NOOP("RAW tooltip Ausrichtungsartefakte reduzieren"),
        {QT_TR_NOOP("Interpolation keine"), QT_TR_NOOP("Interpolation linear"), QT_TR_NOOP("Interpolation quadratisch"),
         QT_TR_NOOP("Interpolation kubisch"), QT_TR_NOOP("Interpolation S-Kurve"),
         QT_TR_NOOP("Interpolation S-Kurve quadratisch"), QT_TR_NOOP("Interpolation S-Kurve kubisch")});
    layout->addWidget(Spacer(this));

    const auto pass = [&](const char* text, const char* tooltip) {
        auto* c = new QCheckBox(tr(text), this);
        c->setToolTip(tip(tooltip));
        // Connected to toggled, so that setChecked() from loadSettings() also updates the genetic
        // option, not just a click. The slot reads all five passes and the genetic check box,
        // which is created last; checking a pass while the group is still being built would reach
        // pointers that are not set yet.
        connect(c, &QCheckBox::toggled, this, &HDRRAWDevelopmentWindow::alignmentAlgorithmSelected);
        layout->addWidget(c);
        return c;
    };
    m_pAlignmentDisplacementCheckBox = pass(QT_TR_NOOP("Verschiebung korrigieren"), QT_TR_NOOP("RAW Align Verschiebung"));
    m_pAlignmentRotateCheckBox = pass(QT_TR_NOOP("Kamerarotation korrigieren"), QT_TR_NOOP("RAW Align Rotate"));
    m_pAlignmentZoomCheckBox = pass(QT_TR_NOOP("Kamerazoom korrigieren"), QT_TR_NOOP("RAW Align Zoom"));
    m_pAlignmentDetailCheckBox =
        pass(QT_TR_NOOP("Bewegung/ Scherung/ Drehung korrigieren"), QT_TR_NOOP("RAW Align Ghosting/Details"));
    m_pAlignmentMicroDetailsCheckBox = pass(QT_TR_NOOP("Mikrodetails korrigieren"), QT_TR_NOOP("RAW Align Mikrodetails"));

    m_pAlignmentAccuracySlider = newSlider(QT_TR_NOOP("Genauigkeit"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"),
                                           QStringLiteral("%"), 1, 100, QStringLiteral(" "),
                                           QT_TR_NOOP("RAW Align Genauigkeit Slider"));
    m_pAlignmentAccuracySlider->setDefaultValueRel(0.5f);
    layout->addWidget(m_pAlignmentAccuracySlider);
    m_pAlignmentSearchRadiusSlider = newSlider(QT_TR_NOOP("Suchradius"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"),
                                               QStringLiteral("px"), 0, 100, QStringLiteral(" "),
                                               QT_TR_NOOP("RAW Align Suchradius Slider"));
    m_pAlignmentSearchRadiusSlider->setDefaultValueRel(0.5f);
    layout->addWidget(m_pAlignmentSearchRadiusSlider);
    layout->addWidget(Spacer(this));
    m_pAlignmentAlignGeneticCheckBox = new QCheckBox(tr("genetischen Algorithmus verwenden"), this);
    m_pAlignmentAlignGeneticCheckBox->setToolTip(tip(QT_TR_NOOP("RAW genetischer Algorithmus")));
    layout->addWidget(m_pAlignmentAlignGeneticCheckBox);

    // The two hidden passes still count in alignmentAlgorithmSelected(): if one was loaded as
    // checked, the genetic option is enabled although no visible pass is on.
    m_pAlignmentDetailCheckBox->setVisible(false);
    m_pAlignmentMicroDetailsCheckBox->setVisible(false);
    m_pAlignmentAccuracySlider->setVisible(false);
    m_pAlignmentSearchRadiusSlider->setVisible(false);
    m_pAlignmentAlignGeneticCheckBox->setVisible(false);
}

// ---- button rows ----

GUI::CPushButton* HDRRAWDevelopmentWindow::imageTypeButton(int n) const
{
    // Buttons are numbered from 1 as in their names; any number outside 1 to 9 gives nullptr. The
    // loops that use the result unchecked stay within that range.
    GUI::CPushButton* const buttons[9] = {m_pImageTypeButton1, m_pImageTypeButton2, m_pImageTypeButton3,
                                          m_pImageTypeButton4, m_pImageTypeButton5, m_pImageTypeButton6,
                                          m_pImageTypeButton7, m_pImageTypeButton8, m_pImageTypeButton9};
    return n >= 1 && n <= 9 ? buttons[n - 1] : nullptr;
}

// Same numbering from 1 to 5. Note that getAlignQuality() counts from 0, so button 3 stands for
// quality 2.
QPushButton* HDRRAWDevelopmentWindow::alignQualityButton(int n) const
{
    QPushButton* const buttons[5] = {m_pAlignmentQualityButton1, m_pAlignmentQualityButton2,
                                     m_pAlignmentQualityButton3, m_pAlignmentQualityButton4,
                                     m_pAlignmentQualityButton5};
    return n >= 1 && n <= 5 ? buttons[n - 1] : nullptr;
}

// Numbered from 1 to 3, while getDenoiseQuality() reports 0 to 2.
QPushButton* HDRRAWDevelopmentWindow::denoiseQualityButton(int n) const
{
    QPushButton* const buttons[3] = {m_pDenoiseQualityButton1, m_pDenoiseQualityButton2, m_pDenoiseQualityButton3};
    return n >= 1 && n <= 3 ? buttons[n - 1] : nullptr;
}

// Makes the row behave like radio buttons: all off, then the clicked one on. A click on the button
// already checked has switched it off by the time this runs, and the last step switches it on
// again, so a click cannot leave the row empty.
void HDRRAWDevelopmentWindow::denoiseQualityClicked()
{
    QObject* const from = sender();
    for (int n = 1; n <= 3; ++n)
        denoiseQualityButton(n)->setChecked(false);
    // Called directly instead of by a signal, sender() is null, the cast gives null and the row
    // stays all off; getDenoiseQuality() then returns 1.
    if (auto* b = qobject_cast<QPushButton*>(from))
        b->setChecked(true);
}

void HDRRAWDevelopmentWindow::alignQualityClicked()
{
    // Read before the message box opens, because exec() runs its own event loop and the rest of
    // the slot should not depend on what that delivers.
    QObject* const from = sender();
    // The button toggles before clicked arrives, so this is true only when button 5 has just been
    // switched on. Clicking it while it is already selected finds it unchecked and shows no
    // warning.
    if (m_pAlignmentQualityButton5->isChecked() && from == m_pAlignmentQualityButton5) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Achtung: Lange Berechnungszeit"),
                          tr("Alignmentmodus ultra führt zu sehr langen Berechnnungszeiten."), QString(), tr("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        // Waits until the box is closed. The result is not looked at: this is a notice, and the
        // selection goes through in any case.
        box.exec();
    }
    // Same all-off, one-on step as in denoiseQualityClicked(); setChecked() does not emit clicked,
    // so the slot is not entered again.
    for (int n = 1; n <= 5; ++n)
        alignQualityButton(n)->setChecked(false);
    if (auto* b = qobject_cast<QPushButton*>(from))
        b->setChecked(true);
}

// Unlike the quality rows, only the other buttons are cleared and the clicked one keeps the state
// the click gave it. A second click on the same type therefore switches it off, and getImageType()
// returns 0.
void HDRRAWDevelopmentWindow::imageTypeClicked()
{
    QObject* const from = sender();
    for (int n = 1; n <= 9; ++n)
        if (imageTypeButton(n) != from)
            imageTypeButton(n)->setChecked(false);
}

// Offers the genetic option as long as at least one correction pass is on. Only its enabled state
// changes; a check mark set earlier stays and is still stored.
void HDRRAWDevelopmentWindow::alignmentAlgorithmSelected()
{
    const bool any = m_pAlignmentDisplacementCheckBox->isChecked() || m_pAlignmentRotateCheckBox->isChecked() ||
                     m_pAlignmentZoomCheckBox->isChecked() || m_pAlignmentDetailCheckBox->isChecked() ||
                     m_pAlignmentMicroDetailsCheckBox->isChecked();
    m_pAlignmentAlignGeneticCheckBox->setEnabled(any);
}

// Tests from the highest button down, because the settings file holds one value per button and may
// switch on several: with buttons 1 and 3 both checked the result is 2.
int HDRRAWDevelopmentWindow::getAlignQuality() const
{
    if (m_pAlignmentQualityButton5->isChecked())
        return 4;
    if (m_pAlignmentQualityButton4->isChecked())
        return 3;
    if (m_pAlignmentQualityButton3->isChecked())
        return 2;
    // Button 2, or no button at all, means 1. Only button 1 checked alone gets past this line to
    // 0.
    if (m_pAlignmentQualityButton2->isChecked() || !m_pAlignmentQualityButton1->isChecked())
        return 1;
    return 0;
}

// Highest button first, as in getAlignQuality(). An empty row gives 1, not the 0 that the
// initially checked button stands for.
int HDRRAWDevelopmentWindow::getDenoiseQuality() const
{
    if (m_pDenoiseQualityButton3->isChecked())
        return 2;
    if (m_pDenoiseQualityButton2->isChecked() || !m_pDenoiseQualityButton1->isChecked())
        return 1;
    return 0;
}

int HDRRAWDevelopmentWindow::getImageType() const
{
    // Lowest number first, so with types 2 and 5 both loaded as checked the result is 2; 0 means
    // that no type is chosen.
    for (int n = 1; n <= 9; ++n)
        if (imageTypeButton(n)->isChecked())
            return n;
    return 0;
}

// ---- group states ----

void HDRRAWDevelopmentWindow::saveGroupStates()
{
    // There is one saved state per group, so a second call overwrites the first. The frames group
    // box, although part of the settings file, is not among the six.
    m_bSavedColorspaceGroup = m_pColorspaceGroupBox->isChecked();
    m_bSavedWhiteBalanceGroup = m_pWhiteBalanceGroupBox->isChecked();
    m_bSavedDenoiseGroup = m_pDenoiseGroupBox->isChecked();
    m_bSavedOptimizeGroup = m_pOptimizeGroupBox->isChecked();
    m_bSavedAlignmentGroup = m_pAlignmentGroupBox->isChecked();
    m_bSavedDeGhostGroup = m_pDeGhostGroupBox->isChecked();
}

// Only meaningful after saveGroupStates(). Just the check marks of the groups come back; the
// controls inside are not touched.
void HDRRAWDevelopmentWindow::restoreGroupStates()
{
    m_pColorspaceGroupBox->setChecked(m_bSavedColorspaceGroup);
    m_pWhiteBalanceGroupBox->setChecked(m_bSavedWhiteBalanceGroup);
    m_pDenoiseGroupBox->setChecked(m_bSavedDenoiseGroup);
    m_pOptimizeGroupBox->setChecked(m_bSavedOptimizeGroup);
    m_pAlignmentGroupBox->setChecked(m_bSavedAlignmentGroup);
    m_pDeGhostGroupBox->setChecked(m_bSavedDeGhostGroup);
    // Has to come after the group is set: the rule reads its check mark, and setChecked() does not
    // emit the clicked signal that would apply it.
    applyDeGhostLocalRule();
}

// Switches off the same six groups that saveGroupStates() remembers, so the pair can bring them
// back. The values inside the groups stay as they are.
void HDRRAWDevelopmentWindow::uncheckGroups()
{
    for (QGroupBox* g : {m_pColorspaceGroupBox, m_pWhiteBalanceGroupBox, m_pDenoiseGroupBox, m_pOptimizeGroupBox,
                         m_pAlignmentGroupBox, m_pDeGhostGroupBox})
        g->setChecked(false);
    applyDeGhostLocalRule();
}
