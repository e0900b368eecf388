// The fusion operator dock's de-ghosting group: a hidden copy of the RAW
// development window's de-ghosting controls, which profiles and projects
// store. Every slot copies the dock's state into the RAW development window
// and re-runs the de-ghosting there.

#include "gui/docks/hdr_operator_dock.h"

#include "engine/fusion/mp_deghost.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/threadsafe_pixmap.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using OperatorDock::L;
using OperatorDock::Step;
using OperatorDock::ThemeIcon;
using OperatorDock::Wrapped;

namespace {

// Keeps two sets of de-ghosting settings in step: user changes go from the dock to the RAW
// development window, which the slots update before asking the main window to recompute, and
// SetDeGhostValuesFromRAWDevelopment() copies the other way with signals blocked. The gradient
// combo is driven by a table whose values select a button and a size, while a manual change of a
// gradient control puts the combo back on its first entry. The gradient picture is redrawn from
// the two gradient sliders when it is painted. createDeGhostGroup() has to run first, since most
// methods use the controls without a null test.
struct SGradientEntry
{
    const char* text;   // null: separator
    // Stored as the item data of the combo entry: -1 leaves the buttons and sliders as they are, 0
    // is the full picture, and 1..18 are six areas with three strengths each. The 0 of a separator
    // row is never stored, because separators are inserted without data.
    int value;
};

const SGradientEntry c_GradientEntries[] = {
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Benutzer"), -1},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Vollständig"), 0},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Unterer Bildbereich (intensiv)"), 1},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Unterer Bildbereich (mittel)"), 2},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Unterer Bildbereich (gering)"), 3},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Oberer Bildbereich (intensiv)"), 4},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Oberer Bildbereich (mittel)"), 5},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Oberer Bildbereich (gering)"), 6},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Linker Bildbereich (intensiv)"), 7},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Linker Bildbereich (mittel)"), 8},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Linker Bildbereich (gering)"), 9},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Rechter Bildbereich (intensiv)"), 10},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Rechter Bildbereich (mittel)"), 11},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Rechter Bildbereich (gering)"), 12},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Zentraler Bildbereich (intensiv)"), 13},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Zentraler Bildbereich (mittel)"), 14},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Zentraler Bildbereich (gering)"), 15},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Bildrand (intensiv)"), 16},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Bildrand (mittel)"), 17},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "DeGhostGradient Bildrand (gering)"), 18},
};

// The button of each area of the presets 1..18, three strengths per area.
const int c_aiPresetButton[6] = {2, 1, 3, 4, 5, 6};
// Gradient size of the strengths "intensiv", "mittel", "gering".
const float c_afPresetSize[3] = {0.744f, 0.494f, 0.244f};

// Builds one percent slider of the group. minimum and maximum are percent values, but def is a
// relative position, so 0.5 means the middle of the range and not half a percent. The stops string
// is the colour gradient of the slider and must stay within Latin-1.
HDRSlider* DeGhostSlider(QWidget* parent, const QString& title, const QString& left, const QString& right,
                         int minimum, int maximum, const char* stops, const QString& tip, float def)
{
    auto* slider = new HDRSlider(parent, title, left, right, QStringLiteral("%"), minimum, maximum, 5, 1, false,
                                 QString::fromLatin1(stops), false, 1);
    slider->setToolTip(Wrapped(tip));
    slider->setDefaultValueRel(def);
    return slider;
}

} // namespace

// ---- the gradient picture ----

gradientQLabel::gradientQLabel(QWidget* parent)
    : QLabel(parent)
{
}

// Refreshes the picture lazily: slider slots need not redraw it, because the comparison with the
// last drawn state happens here, at paint time.
void gradientQLabel::paintEvent(QPaintEvent* event)
{
    HDROperatorDockWidget* dock = g_pOperatorDock;
    // Only the label that belongs to the dock follows the dock's sliders; another instance, or one
    // painted without a dock, just shows the pixmap it already holds. Both sliders are read
    // without a null test, so they must exist before the label is first painted.
    if (dock && dock->m_pDeGhostGradientLabel == this) {
        const float g = dock->m_pDeGhostGradientSlider->valueRel();
        const float u = dock->m_pDeGhostGradientMinimumSlider->valueRel();
        // Exact float comparison is enough, as the stored numbers are plain copies of earlier
        // slider values. The first paint always draws, because a default QSize is -1 x -1 and
        // matches no widget size.
        if (size() != m_DrawnSize || g != m_fDrawnSize || u != m_fDrawnMinimum) {
            // The new state is stored before the redraw. Setting a pixmap schedules another paint
            // event, and that one must find matching values here, or the label would repaint
            // without end.
            m_DrawnSize = size();
            m_fDrawnSize = g;
            m_fDrawnMinimum = u;
            dock->deGhostGradientLabelUpdate();
        }
    }
    QLabel::paintEvent(event);
}

// ---- construction ----

void HDROperatorDockWidget::createDeGhostGroup()
{
    const int s = Step();
    const bool large = L() != 0;
    m_pDeGhostGroupBox = new QGroupBox(tr("Geisterbildkorrektur"), this);
    m_pContentLayout->addWidget(m_pDeGhostGroupBox);
    auto* layout = new QVBoxLayout(m_pDeGhostGroupBox);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pDeGhostGroupBox->setCheckable(true);
    m_pDeGhostGroupBox->setChecked(true);
    m_pDeGhostGroupBox->setToolTip(Wrapped(tr("RAW DeGhost Groupbox")));
    // Connected to clicked, which Qt emits for user actions but not for setChecked(). Setting the
    // state from code therefore neither asks the question nor starts a computation.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDROperatorDockWidget::deGhostGroupBoxClicked);

    auto* localRow = new QHBoxLayout();
    m_pDeGhostLocalCheckBox = new QCheckBox(tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox->setToolTip(Wrapped(tr("tooltip use local MTB")));
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, &HDROperatorDockWidget::deGhostLocalCheckBoxClicked);
    m_pDeGhostLocalComboBox = new GUI::CComboBox(m_pDeGhostGroupBox, false);
    // The position in this list is the method number: SetDeGhostValuesFromRAWDevelopment() uses
    // getDeGhostLocalMethod() directly as the index. Reordering the texts would change what a
    // stored number means.
    for (const char* key : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"),
                            QT_TR_NOOP("Menschen/Tiere"), QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(tr(key));
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    // Selected before the connect below, because currentIndexChanged also fires for changes made
    // by code and would start the de-ghosting during construction.
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    // Matches the local check box, which starts unchecked; updateDeGhostLocalComboBoxEnabled()
    // takes over from there.
    m_pDeGhostLocalComboBox->setEnabled(false);
    m_pDeGhostLocalComboBox->setFixedWidth(s / 2 + 130);
    m_pDeGhostLocalComboBox->setFixedHeight(large ? 32 : 24);
    m_pDeGhostLocalComboBox->setToolTip(Wrapped(tr("LocalMTB Method")));
    connect(m_pDeGhostLocalComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged);
    localRow->addWidget(m_pDeGhostLocalCheckBox);
    localRow->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignRight);
    layout->addLayout(localRow);

    m_pDeGhostBlendSlider = DeGhostSlider(m_pDeGhostGroupBox, tr("Intensität"), tr("schwach"), tr("stark"), 0, 200,
                                          "stop:0 #3f3f3f, stop:1 #bfbfbf", tr("RAW DeGhost Slider Intensität"), 0.5f);
    m_pDeGhostSlider = DeGhostSlider(
        m_pDeGhostGroupBox, tr("Schärfe"), tr("weich"), tr("scharf"), 1, 100,
        "stop:0 #3f3f3f, stop:0.17 #ffffff, stop:0.32 #3f3f3f, stop:0.44 #ffffff, stop:0.55 #3f3f3f, stop:0.65 "
        "#ffffff, stop:0.74 #3f3f3f, stop:0.82 #ffffff, stop:0.89 #3f3f3f, stop:0.95 #ffffff, stop:1.00 #3f3f3f",
        tr("RAW DeGhost Slider Schärfe"), 0.5f);
    // Done before the connect, so the start position cannot reach the slot and trigger a copy and
    // a new computation.
    m_pDeGhostSlider->resetToDefault();
    connect(m_pDeGhostBlendSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostBlendSliderValueChanged);
    connect(m_pDeGhostSlider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::deGhostSliderValueChanged);
    layout->addWidget(m_pDeGhostBlendSlider);
    layout->addWidget(m_pDeGhostSlider);

    m_pDeGhostPanoramaCheckBox = new QCheckBox(tr("panorama checkbox"), m_pDeGhostGroupBox);
    m_pDeGhostPanoramaCheckBox->setToolTip(Wrapped(tr("tooltip panorama checkbox")));
    connect(m_pDeGhostPanoramaCheckBox, &QCheckBox::clicked, this,
            &HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked);
    layout->addWidget(m_pDeGhostPanoramaCheckBox);

    auto* titleRow = new QHBoxLayout();
    m_pDeGhostGradientResetButton = new GUI::CPushButton(m_pDeGhostGroupBox, false);
    m_pDeGhostGradientResetButton->setIcon(ThemeIcon("Reset"));
    m_pDeGhostGradientResetButton->setFixedSize(22, large ? 26 : 22);
    m_pDeGhostGradientResetButton->setToolTip(Wrapped(tr("Tooltip DeGhostGradientResetButton")));
    connect(m_pDeGhostGradientResetButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::deGhostGradientResetButtonClicked);
    m_pDeGhostGradientTitleLabel = new QLabel(tr("Verläufe"), m_pDeGhostGroupBox);
    titleRow->addWidget(m_pDeGhostGradientResetButton);
    titleRow->addWidget(m_pDeGhostGradientTitleLabel);
    layout->addLayout(titleRow);

    m_pDeGhostGradientComboBox = new GUI::CComboBox(m_pDeGhostGroupBox, false);
    // Separators occupy rows of their own, so row and value drift apart: value 1 sits in row 3,
    // value 4 in row 7 and value 18 in row 25. Code that needs the preset must read the item data
    // and not the row.
    for (const SGradientEntry& entry : c_GradientEntries) {
        if (entry.text)
            m_pDeGhostGradientComboBox->addItem(tr(entry.text), entry.value);
        else
            m_pDeGhostGradientComboBox->insertSeparator(m_pDeGhostGradientComboBox->count());
    }
    // Large enough for all 26 rows, separators included, so the list opens without scrolling.
    m_pDeGhostGradientComboBox->setMaxVisibleItems(30);
    // Row 1 is the full-picture entry. It is chosen before the connect, so the slot does not run
    // while the buttons and gradient sliders it uses are still null.
    m_pDeGhostGradientComboBox->setCurrentIndex(1);
    m_pDeGhostGradientComboBox->setFixedHeight(large ? 32 : 24);
    m_pDeGhostGradientComboBox->setToolTip(Wrapped(tr("DeGhost Gradient ComboBox")));
    connect(m_pDeGhostGradientComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::deGhostGradientComboBoxIndexChanged);
    layout->addWidget(m_pDeGhostGradientComboBox);

    auto* buttonRow = new QHBoxLayout();
    // Holds the addresses of the eight members, so that the loop can assign them by number.
    GUI::CPushButton** const buttons[8] = {&m_pDeGhostGradientButton1, &m_pDeGhostGradientButton2,
                                           &m_pDeGhostGradientButton3, &m_pDeGhostGradientButton4,
                                           &m_pDeGhostGradientButton5, &m_pDeGhostGradientButton6,
                                           &m_pDeGhostGradientButton7, &m_pDeGhostGradientButton8};
    for (int column = 0; column < 4; ++column) {
        auto* pair = new QVBoxLayout();
        for (int k = 0; k < 2; ++k) {
            // Numbers run down each column first: column 0 gets 1 and 2, column 1 gets 3 and 4,
            // and column 2 with k = 1 gives 2 * 2 + 1 + 1 = 6.
            const int n = 2 * column + k + 1;
            auto* b = new GUI::CPushButton(m_pDeGhostGroupBox, false);
            // The number is padded to two digits, so button 6 looks for the theme icon
            // "DeGhostGradient06". A theme without it leaves the button with an empty icon.
            b->setIcon(QIcon::fromTheme(QStringLiteral("DeGhostGradient%1").arg(n, 2, 10, QLatin1Char('0')), QIcon()));
            b->setToolTip(Wrapped(tr("tooltip deGhostGradientButton%1").arg(n)));
            b->setFixedHeight(large ? 42 : 34);
            b->setCheckable(true);
            // clicked rather than toggled: choosing a preset checks a button from code, and with
            // toggled that would run the slot which puts the combo back on the user entry.
            connect(b, &QPushButton::clicked, this, &HDROperatorDockWidget::deGhostGradientButtonClicked);
            pair->addWidget(b);
            *buttons[n - 1] = b;
        }
        buttonRow->addLayout(pair);
    }
    m_pDeGhostGradientLabel = new gradientQLabel(m_pDeGhostGroupBox);
    m_pDeGhostGradientLabel->setFixedSize(large ? 90 : 74, large ? 93 : 77);
    m_pDeGhostGradientLabel->setAlignment(Qt::AlignCenter);
    // deGhostGradientLabelUpdate() renders the picture in the label's own pixel size, so scaling
    // would only blur it.
    m_pDeGhostGradientLabel->setScaledContents(false);
    // QString::arg() replaces every %1 in one call, which gives rgb(46,46,46). The border colour
    // placeholder is left for the main window's resolveStyleSheet().
    const QString sheet = QStringLiteral("border-style: inset; border-width: 2px; border-color: #STYLE_BORDERCOLOR; "
                                         "background: rgb(%1,%1,%1);")
                              .arg(46);
    m_pDeGhostGradientLabel->setStyleSheet(g_pMainWindow ? g_pMainWindow->resolveStyleSheet(sheet, 0) : sheet);
    m_pDeGhostGradientLabel->setToolTip(Wrapped(tr("tooltip m_pDeGhostGradientLabel")));
    buttonRow->addWidget(m_pDeGhostGradientLabel);
    layout->addLayout(buttonRow);

    m_pDeGhostGradientSlider = DeGhostSlider(
        m_pDeGhostGroupBox, tr("Gradientengröße"), tr("klein"), tr("groß"), 1, 100,
        "stop:0 #7f7f7f, stop:0.17 #afafaf, stop:0.32 #7f7f7f, stop:0.44 #cfcfcf, stop:0.55 #7f7f7f, stop:0.65 "
        "#efefef, stop:0.74 #6f6f6f, stop:0.82 #ffffff, stop:0.89 #5f5f5f, stop:0.95 #ffffff, stop:1.00 #3f3f3f",
        tr("RAW DeGhost Gradient Slider"), 0.5f);
    m_pDeGhostGradientMinimumSlider =
        DeGhostSlider(m_pDeGhostGroupBox, tr("Gradientenuntergrenze"), tr("gering"), tr("hoch"), 0, 100,
                      "stop:0 #0f0f0f, stop:0.33 #2f2f2f, stop:0.66 #7f7f7f, stop:1.00 #efefef",
                      tr("RAW DeGhost GradientMinimum Slider"), 0.0f);
    // Both sliders take their defaults before their slots are connected, since those slots move
    // the combo to row 0 and would undo the selection of row 1 made above.
    m_pDeGhostGradientSlider->resetToDefault();
    m_pDeGhostGradientMinimumSlider->resetToDefault();
    connect(m_pDeGhostGradientSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostGradientSliderValueChanged);
    connect(m_pDeGhostGradientMinimumSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostGradientMinimumSliderValueChanged);
    layout->addWidget(m_pDeGhostGradientSlider);
    layout->addWidget(m_pDeGhostGradientMinimumSlider);

    // A widget hidden by its own hide() call stays hidden when its parent is shown again, so
    // showing the group box alone does not bring these controls back. The hidden group box also
    // makes deGhostGroupBoxClicked() stop after its copy step.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pDeGhostGradientResetButton, m_pDeGhostGradientTitleLabel, m_pDeGhostGradientButton1,
             m_pDeGhostGradientButton2, m_pDeGhostGradientButton3, m_pDeGhostGradientButton4,
             m_pDeGhostGradientButton5, m_pDeGhostGradientButton6, m_pDeGhostGradientButton7,
             m_pDeGhostGradientButton8, m_pDeGhostGradientLabel, m_pDeGhostGradientSlider,
             m_pDeGhostGradientMinimumSlider, m_pDeGhostLocalCheckBox, m_pDeGhostLocalComboBox, m_pDeGhostGroupBox,
             m_pDeGhostBlendSlider, m_pDeGhostSlider, m_pDeGhostPanoramaCheckBox, m_pDeGhostGroupBox})
        w->hide();
}

// Used to block and restore signals in bulk. The group box is left out, which does no harm there
// because its only connection made here is to clicked, and setChecked() does not emit that.
QList<QWidget*> HDROperatorDockWidget::deGhostControls() const
{
    return {m_pDeGhostLocalCheckBox,   m_pDeGhostLocalComboBox,   m_pDeGhostBlendSlider,
            m_pDeGhostSlider,          m_pDeGhostPanoramaCheckBox, m_pDeGhostGradientComboBox,
            m_pDeGhostGradientButton1, m_pDeGhostGradientButton2, m_pDeGhostGradientButton3,
            m_pDeGhostGradientButton4, m_pDeGhostGradientButton5, m_pDeGhostGradientButton6,
            m_pDeGhostGradientButton7, m_pDeGhostGradientButton8, m_pDeGhostGradientSlider,
            m_pDeGhostGradientMinimumSlider};
}

// number counts from 1, like the member names. Anything outside 1..8 gives null, but the callers
// here use the result unchecked, so they must stay within that range.
GUI::CPushButton* HDROperatorDockWidget::deGhostGradientButton(int number) const
{
    GUI::CPushButton* const buttons[8] = {m_pDeGhostGradientButton1, m_pDeGhostGradientButton2,
                                          m_pDeGhostGradientButton3, m_pDeGhostGradientButton4,
                                          m_pDeGhostGradientButton5, m_pDeGhostGradientButton6,
                                          m_pDeGhostGradientButton7, m_pDeGhostGradientButton8};
    return number >= 1 && number <= 8 ? buttons[number - 1] : nullptr;
}

// Gives 0 as long as the slider has not been built, so it can be called before
// createDeGhostGroup().
float HDROperatorDockWidget::deGhostSharpnessRel() const
{
    return m_pDeGhostSlider ? m_pDeGhostSlider->valueRel() : 0.0f;
}

// ---- copies between the dock and the RAW development window ----

void HDROperatorDockWidget::updateDeGhostLocalComboBoxEnabled()
{
    // The method list needs both switches: the local option and the correction as a whole. Call
    // this after either check state was changed from code, because setChecked() does not run the
    // click slots.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked() && m_pDeGhostGroupBox->isChecked());
}

// Copies the window's state into the dock without starting a computation. Signals are blocked
// because a slot firing halfway would send the half-copied dock state back and overwrite values
// not yet read.
void HDROperatorDockWidget::SetDeGhostValuesFromRAWDevelopment()
{
    // Without the window there is nothing to read, and the dock keeps its current values.
    const HDRRAWDevelopmentWindow* raw = g_pRawDevelopmentWindow;
    if (!raw)
        return;
    const QList<QWidget*> controls = deGhostControls();
    // Remembers the earlier block state of each control instead of assuming it was off, so a block
    // set by a caller survives this method. The gradient combo is not written here and is
    // therefore skipped, which leaves 15 entries for 16 controls.
    QList<bool> blocked;
    for (QWidget* c : controls)
        if (c != m_pDeGhostGradientComboBox)
            blocked << c->blockSignals(true);
    m_pDeGhostGroupBox->setChecked(raw->isDeGhost());
    m_pDeGhostLocalCheckBox->setChecked(raw->isDeGhostLocal());
    m_pDeGhostLocalComboBox->setCurrentIndex(raw->getDeGhostLocalMethod());
    // Has to follow the two setChecked() calls above, as it reads both check boxes.
    updateDeGhostLocalComboBoxEnabled();
    m_pDeGhostBlendSlider->setValueRel(raw->getDeGhostBlendSlider());
    m_pDeGhostSlider->setValueRel(raw->getDeGhostSlider());
    m_pDeGhostPanoramaCheckBox->setChecked(raw->isDeGhostPanorama());
    for (int n = 1; n <= 8; ++n)
        deGhostGradientButton(n)->setChecked(false);
    m_pDeGhostGradientSlider->setValueRel(raw->getDeGhostGradientSlider());
    m_pDeGhostGradientMinimumSlider->setValueRel(raw->getDeGhostGradientMinimumSlider());
    // k advances only for controls that are not skipped. Both loops must therefore use the same
    // condition and the same order, or states would be restored to the wrong controls.
    int k = 0;
    for (QWidget* c : controls)
        if (c != m_pDeGhostGradientComboBox)
            c->blockSignals(blocked[k++]);
}

// The common end of most slots. The copy comes first, so that the computation starts with the RAW
// development window already holding the new values. Each half is guarded by itself: without a
// main window the copy still takes place.
void HDROperatorDockWidget::syncDeGhostAndApply()
{
    if (g_pRawDevelopmentWindow)
        g_pRawDevelopmentWindow->syncDeGhostFromOperatorDock();
    if (g_pMainWindow)
        g_pMainWindow->applyDeGhostSettings(true);
}

// ---- slots ----

void HDROperatorDockWidget::deGhostGroupBoxClicked()
{
    // Runs before the visibility test, so even a call on the hidden group hands its state over.
    if (g_pRawDevelopmentWindow)
        g_pRawDevelopmentWindow->syncDeGhostFromOperatorDock();
    updateDeGhostLocalComboBoxEnabled();
    // A hidden group asks nothing and computes nothing. isVisible() is also false while a parent
    // is hidden.
    if (!m_pDeGhostGroupBox->isVisible())
        return;
    // Qt has already switched the check state when clicked arrives, so this is the state the user
    // wants, and a refusal has to restore its opposite.
    const bool on = m_pDeGhostGroupBox->isChecked();
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    // The question appears only when this option is checked. Without an options window the change
    // goes ahead unasked.
    if (options && options->m_pAutoSafeBoxCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Question,
                          on ? tr("automatische Geisterbildkorrektur aktivieren?")
                             : tr("automatische Geisterbildkorrektur deaktivieren?"),
                          on ? tr("Sollen die aktuellen Gewichte wirklich gelöscht und die automatische "
                                  "Geisterbildkorrektur aktiviert werden?")
                             : tr("Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur "
                                  "deaktiviert werden?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(L() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                              : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        // Whatever closes the box other than the yes button counts as a refusal.
        if (!box.isYesClicked()) {
            // setChecked() emits no clicked signal, so taking the change back does not enter this
            // slot again. The combo's enabled state depends on the check box and has to be
            // refreshed after it.
            m_pDeGhostGroupBox->setChecked(!on);
            updateDeGhostLocalComboBoxEnabled();
            // The RAW development window took the refused state above.
            if (g_pRawDevelopmentWindow)
                g_pRawDevelopmentWindow->syncDeGhostFromOperatorDock();
            return;
        }
    }
    if (!g_pMainWindow)
        return;
    // Switching on computes with the current settings; switching off has nothing to compute and
    // instead clears the weight maps.
    if (on)
        g_pMainWindow->applyDeGhostSettings(true);
    else
        g_pMainWindow->clearWeightMapsAndUpdate(true);
}

void HDROperatorDockWidget::deGhostLocalCheckBoxClicked()
{
    if (g_pRawDevelopmentWindow)
        g_pRawDevelopmentWindow->syncDeGhostFromOperatorDock();
    // The group's own state need not be tested here: QGroupBox disables its children while
    // unchecked, so a click reaches this check box only when the group is checked.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked());
    if (g_pMainWindow)
        g_pMainWindow->applyDeGhostSettings(true);
}

// Also runs when code changes the index, unless signals are blocked, as
// SetDeGhostValuesFromRAWDevelopment() does.
void HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged(int)
{
    syncDeGhostAndApply();
}

void HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked()
{
    syncDeGhostAndApply();
}

void HDROperatorDockWidget::deGhostSliderValueChanged()
{
    syncDeGhostAndApply();
}

// Unlike the sharpness slider, the intensity does not call applyDeGhostSettings(); after the copy
// it only asks the main window for updateOperatorIfSeries().
void HDROperatorDockWidget::deGhostBlendSliderValueChanged()
{
    if (g_pRawDevelopmentWindow)
        g_pRawDevelopmentWindow->syncDeGhostFromOperatorDock();
    if (g_pMainWindow)
        g_pMainWindow->updateOperatorIfSeries();
}

// Turns a preset into one checked button and two slider positions, then hands everything over once
// at the end, so that the computation sees the complete preset.
void HDROperatorDockWidget::deGhostGradientComboBoxIndexChanged(int index)
{
    // Reads the item data and not the row, as separators shift the rows. A row without data
    // converts to 0 and is treated like the full-picture entry.
    const int v = m_pDeGhostGradientComboBox->itemData(index).toInt();
    // The user entry (-1) must not clear the buttons, since it stands for whatever the user has
    // set by hand.
    if (v >= 0)
        for (int n = 1; n <= 8; ++n)
            deGhostGradientButton(n)->setChecked(false);
    if (v == 0) {
        m_pDeGhostGradientSlider->setValueRel(0.494f);
        m_pDeGhostGradientMinimumSlider->setValueRel(0.0f);
    } else if (v >= 1 && v <= 18) {
        // Value 8 gives area (8 - 1) / 3 = 2, hence button 3, and strength 7 % 3 = 1, hence size
        // 0.494. Value 18 gives area 5 and strength 2: button 6 and size 0.244. The range test
        // above keeps both table indexes in bounds.
        deGhostGradientButton(c_aiPresetButton[(v - 1) / 3])->setChecked(true);
        m_pDeGhostGradientSlider->setValueRel(c_afPresetSize[(v - 1) % 3]);
        m_pDeGhostGradientMinimumSlider->setValueRel(0.0f);
    }
    syncDeGhostAndApply();
}

// A manual change no longer matches a preset, so the combo moves to row 0, the user entry. Its
// value -1 leaves buttons and sliders untouched, so the user's change is kept even if the combo's
// own slot runs.
void HDROperatorDockWidget::deGhostGradientSliderValueChanged()
{
    GUI::SetCurrentIndex(m_pDeGhostGradientComboBox, 0, true);
    syncDeGhostAndApply();
}

void HDROperatorDockWidget::deGhostGradientMinimumSliderValueChanged()
{
    deGhostGradientSliderValueChanged();
}

// The clicked button has already changed its check state, and the other seven are left alone, so
// several can be checked at the same time.
void HDROperatorDockWidget::deGhostGradientButtonClicked()
{
    deGhostGradientSliderValueChanged();
}

// Returns to the full-picture entry with no button checked and both gradient sliders at the
// defaults given at construction, 0.5 and 0. The copy comes last, so that it carries the finished
// state.
void HDROperatorDockWidget::deGhostGradientResetButtonClicked()
{
    GUI::SetCurrentIndex(m_pDeGhostGradientComboBox, 1, true);
    for (int n = 1; n <= 8; ++n)
        deGhostGradientButton(n)->setChecked(false);
    m_pDeGhostGradientSlider->resetToDefault();
    m_pDeGhostGradientMinimumSlider->resetToDefault();
    syncDeGhostAndApply();
}

// Renders the gradient as a grey picture, one weight per pixel, with white for full weight.
// paintEvent() calls it when size or sliders have changed; a direct call redraws regardless of
// that comparison.
void HDROperatorDockWidget::deGhostGradientLabelUpdate()
{
    if (!m_pDeGhostGradientSlider || !m_pDeGhostGradientMinimumSlider)
        return;
    // Slider positions are converted once here, as they are the same for all pixels.
    const float p = MP_CalcDeGhostGradientPower(m_pDeGhostGradientSlider->valueRel());
    const float m = MP_CalcDeGhostGradientMinimum(m_pDeGhostGradientMinimumSlider->valueRel());
    if (!m_pDeGhostGradientLabel)
        return;
    const int W = m_pDeGhostGradientLabel->width(), H = m_pDeGhostGradientLabel->height();
    // An empty label would give an empty buffer and a null image, so the old pixmap stays.
    if (W <= 0 || H <= 0)
        return;
    // The factors are widened before multiplying, so that the product is not formed in int.
    std::vector<unsigned int> pixels(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const float w = MP_CalcDeGhostGradientWeight(0, p, m, float(x), float(y), W, H);
            // The cast cuts off the fraction, so a weight of 0.5 gives 127.5 and then 127.
            // Clamping keeps weights outside 0..1 from spilling into the neighbouring colour
            // channels.
            const auto v = unsigned(std::clamp(int(255.0f * w), 0, 255));
            // Opaque alpha with the same value in red, green and blue: 127 becomes 0xFF7F7F7F.
            pixels[size_t(y) * size_t(W) + size_t(x)] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
    // QImage only wraps this buffer and does not copy it, so pixels must outlive image. Rows are
    // packed without padding, hence 4 * W bytes per line, and ARGB32 matches the layout of the
    // 32-bit values built above.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), W, H, 4 * W, QImage::Format_ARGB32);
    m_pDeGhostGradientLabel->setPixmap(CreatePixmapThreadSafe(&image).m_Pixmap);
}
