// The web-animation and VRML export groups: their controls, the exclusivity
// of the option rows, the values handed to the main window's exports and the
// groups' project keys.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Shared by both quality sliders: red up to a quarter of the groove, yellow in the middle and
// green from three quarters on, with short blends between them.
const QString kQualityGroove = QStringLiteral(
    "stop:0 #af3f3f, stop:0.25 #af3f3f, stop:0.35 #afaf3f, stop:0.65 #afaf3f, stop:0.75 #3faf3f, stop:1 #3faf3f");

QIcon ThemeIcon(const char* name)
{
    return GUI::FromTheme(QLatin1String(name), QIcon());
}

// The cast relies on the group having a QVBoxLayout, as addGroup() is expected to provide. The
// group's layout takes ownership of the row.
QHBoxLayout* AddRow(QGroupBox* group)
{
    auto* row = new QHBoxLayout();
    static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
    return row;
}

// A widget one pixel high serves as the line. It is returned so that the caller can hide it with
// the controls it separates.
QWidget* AddSeparator(QWidget* parent, QLayout* layout)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // resolveStyleSheet() is given the theme's colour token to replace, which Qt itself could not
    // read. Without a main window the line stays unstyled.
    if (g_pMainWindow)
        line->setStyleSheet(
            g_pMainWindow->resolveStyleSheet(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;"), 0));
    layout->addWidget(line);
    return line;
}

GUI::CDoubleSpinBox* AddSpinBox(QWidget* parent, QHBoxLayout* row, const QString& tip, int width, int height,
                                int decimals, double minimum, double maximum, double step, const QString& suffix)
{
    auto* box = new GUI::CDoubleSpinBox(parent);
    box->setToolTip(GUI::RichToolTip(tip));
    box->setFixedSize(width, height);
    // Set before the range, because the spin box rounds its limits and its value to the number of
    // decimals in force.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setAccelerated(true);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setSuffix(suffix);
    row->addWidget(box);
    return box;
}

// Exclusivity of a row whose first button means "off".
void ApplyOffRule(QPushButton* const* buttons, int count, QObject* sender)
{
    // A click on the off button clears all the others. It is then checked again explicitly,
    // because clicking it while it was already on has just switched it off.
    if (sender == buttons[0]) {
        for (int i = 1; i < count; ++i)
            buttons[i]->setChecked(false);
        buttons[0]->setChecked(true);
    } else {
        // Any other button only clears the off button, so several movements can be on together.
        buttons[0]->setChecked(false);
    }
    // Once the last movement is clicked away, the off button comes back on. With left-right and
    // up-down active, switching off the first changes nothing else; switching off the second
    // brings back off. The row is thus never left without a checked button.
    bool any = false;
    for (int i = 1; i < count; ++i)
        any = any || buttons[i]->isChecked();
    if (!any)
        buttons[0]->setChecked(true);
}

// Bit i - 1 for every checked button i of a row after its off button.
int RowBits(QPushButton* const* buttons, int count)
{
    // Button 0 is off and has no bit, so a row at rest gives 0. With buttons 1 and 3 checked the
    // result is 1 | 4 = 5.
    int bits = 0;
    for (int i = 1; i < count; ++i)
        if (buttons[i]->isChecked())
            bits |= 1 << (i - 1);
    return bits;
}

// Clamped while still a double, because converting a value outside the int range is undefined. The
// fraction is then cut off, not rounded.
int ClampToInt(double value, int minimum, int maximum)
{
    return int(std::clamp(value, double(minimum), double(maximum)));
}

void UsageHook(const char* code)
{
    // InitializeWebAnimArea() also gets here, through the reset slot, so a main window that is not
    // there has to be tolerated.
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

} // namespace

void HDRPostProcessingDockWidget::InitializeWebAnimArea()
{
    const int base = BaseSize();
    const bool large = GUI::IsLargeScreen();
    m_pWebAnimGroupBox = addGroup(tr("Web-Animationen"), eTB_WebAnim, QT_TR_NOOP("tooltip Web-Animationen"));
    QGroupBox* group = m_pWebAnimGroupBox;
    QLayout* layout = group->layout();

    // Each entry names the member that receives its line edit, so one loop builds both rows.
    const struct
    {
        const char* label;
        const char* tip;
        GUI::CLineEdit* HDRPostProcessingDockWidget::*member;
    } edits[] = {{QT_TR_NOOP("Titel:"), QT_TR_NOOP("Tooltip WebAnim Title"),
                  &HDRPostProcessingDockWidget::m_pWebAnimTitleLineEdit},
                 {QT_TR_NOOP("Autor:"), QT_TR_NOOP("Tooltip WebAnim Autor"),
                  &HDRPostProcessingDockWidget::m_pWebAnimAutorLineEdit}};
    for (const auto& e : edits) {
        QHBoxLayout* row = AddRow(group);
        auto* label = new QLabel(tr(e.label), group);
        label->setFixedWidth(base / 3 + 50);
        row->addWidget(label);
        auto* edit = new GUI::CLineEdit(1, QString(), group);
        edit->setToolTip(GUI::RichToolTip(tr(e.tip)));
        edit->setFixedHeight(large ? 32 : 22);
        row->addWidget(edit);
        this->*e.member = edit;
    }

    QHBoxLayout* row = AddRow(group);
    m_pWebAnimDetailsButton = new QPushButton(tr("Animation konfigurieren"), this);
    m_pWebAnimDetailsButton->setToolTip(GUI::RichToolTip(tr("Tooltip WebAnim Details")));
    m_pWebAnimDetailsButton->setFixedHeight(large ? 30 : 22);
    // Checkable and unchecked at first, so the detail controls start hidden. Its state is also
    // saved with the project.
    m_pWebAnimDetailsButton->setCheckable(true);
    row->addWidget(m_pWebAnimDetailsButton);
    connect(m_pWebAnimDetailsButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::webAnimDetailsButtonClicked);
    m_pWebAnimResetButton = new QPushButton(this);
    m_pWebAnimResetButton->setIcon(ThemeIcon("ResetWebAnim"));
    m_pWebAnimResetButton->setFixedSize(22, large ? 26 : 22);
    m_pWebAnimResetButton->setToolTip(GUI::RichToolTip(tr("Tooltip WebAnim Details Reset")));
    row->addWidget(m_pWebAnimResetButton);
    connect(m_pWebAnimResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::webAnimResetButtonClicked);

    row = AddRow(group);
    // Created without a parent; adding it to a row that belongs to the group gives it one.
    m_pWebAnimImagesLabel = new QLabel(tr("Bilder:"));
    m_pWebAnimImagesLabel->setFixedWidth(base / 5 + 50);
    row->addWidget(m_pWebAnimImagesLabel);
    // The box allows 300 images, but the exports set limits of their own: webAnimSettings() clamps
    // the value again for the format being saved.
    m_pWebAnimImagesSpinBox = AddSpinBox(this, row, tr("Tooltip WebAnim Images"), base / 5 + 50, large ? 32 : 24, 0,
                                         1, 300, 5, QString());
    m_pWebAnimWidthLabel = new QLabel(tr("Breite:"));
    row->addWidget(m_pWebAnimWidthLabel);
    m_pWebAnimWidthSpinBox = AddSpinBox(this, row, tr("Tooltip WebAnim Breite"), base / 5 + 70, large ? 32 : 24, 0,
                                        200, 1500, 50, tr(" px"));

    m_pWebAnimSeparator1 = AddSeparator(this, layout);
    // In the focus, light and rotation tables the first entry has to be the off button, since
    // ApplyOffRule() and RowBits() treat index 0 that way. The anaglyph table has no off button,
    // which is why that row has a slot with a different rule.
    const struct
    {
        const char* icon;
        const char* tip;
    } focus[4] = {{"CameraMove_off", QT_TR_NOOP("Tooltip WebAnim Focus aus")},
                  {"CameraMove_LR", QT_TR_NOOP("Tooltip WebAnim Focus LR")},
                  {"CameraMove_UD", QT_TR_NOOP("Tooltip WebAnim Focus UD")},
                  {"CameraMove_Z", QT_TR_NOOP("Tooltip WebAnim Focus Tiefe")}},
      light[5] = {{"LightMove_off", QT_TR_NOOP("Tooltip WebAnim Light aus")},
                  {"LightMove_LR", QT_TR_NOOP("Tooltip WebAnim Light LR")},
                  {"LightMove_UD", QT_TR_NOOP("Tooltip WebAnim Light UD")},
                  {"LightMove_Z", QT_TR_NOOP("Tooltip WebAnim Light Tiefe")},
                  {"LightMove_shadow", QT_TR_NOOP("Tooltip WebAnim Light Schatten")}},
      rotation[5] = {{"Rot3DAus", QT_TR_NOOP("Tooltip WebAnim 3D aus")},
                     {"Rot3DXachse", QT_TR_NOOP("Tooltip WebAnim 3D Xachse")},
                     {"Rot3DYachse", QT_TR_NOOP("Tooltip WebAnim 3D Yachse")},
                     {"Rot3DZachse", QT_TR_NOOP("Tooltip WebAnim 3D Zachse")},
                     {"Rot3DPerspektive", QT_TR_NOOP("Tooltip WebAnim 3D Perspektive")}},
      anaglyph[3] = {{"anaglyph_RC", QT_TR_NOOP("Tooltip WebAnim Anaglyph rot-cyan")},
                     {"anaglyph_RB", QT_TR_NOOP("Tooltip WebAnim Anaglyph rot-blau")},
                     {"anaglyph_RG", QT_TR_NOOP("Tooltip WebAnim Anaglyph rot-grün")}};
    using ButtonMember = QPushButton* HDRPostProcessingDockWidget::*;
    // Generic because the tables differ in length and the slots are passed as member pointers. The
    // loop runs over the specs and indexes the members alongside without a check, so each call has
    // to list as many members as its table has entries.
    auto buttonRow = [this, group](const auto& specs, std::initializer_list<ButtonMember> members, int height,
                                   auto slot) {
        QHBoxLayout* r = AddRow(group);
        for (size_t i = 0; i < std::size(specs); ++i) {
            auto* b = new QPushButton(this);
            b->setIcon(ThemeIcon(specs[i].icon));
            b->setToolTip(GUI::RichToolTip(tr(specs[i].tip)));
            b->setFixedHeight(height);
            b->setCheckable(true);
            b->setFlat(true);
            r->addWidget(b);
            // Connected to clicked, which setChecked() does not emit, so the exclusivity rules can
            // change neighbouring buttons without running the slots again.
            connect(b, &QPushButton::clicked, this, slot);
            this->*members.begin()[i] = b;
        }
    };
    using D = HDRPostProcessingDockWidget;
    // The members are listed in the order of the icons. From the second one on, this order decides
    // the bit each button sets in the exported settings.
    buttonRow(focus, {&D::m_pWebAnimFocus1Button, &D::m_pWebAnimFocus2Button, &D::m_pWebAnimFocus3Button,
                      &D::m_pWebAnimFocus4Button},
              large ? 42 : 34, &D::webAnimFocusButtonClicked);
    buttonRow(light, {&D::m_pWebAnimLight1Button, &D::m_pWebAnimLight2Button, &D::m_pWebAnimLight3Button,
                      &D::m_pWebAnimLight4Button, &D::m_pWebAnimLight5Button},
              large ? 42 : 34, &D::webAnimLightButtonClicked);
    m_pWebAnimSeparator2 = AddSeparator(this, layout);
    buttonRow(rotation, {&D::m_pWebAnim3D1Button, &D::m_pWebAnim3D2Button, &D::m_pWebAnim3D3Button,
                         &D::m_pWebAnim3D4Button, &D::m_pWebAnim3D5Button},
              large ? 42 : 34, &D::webAnim3DButtonClicked);
    m_pWebAnim3DTypComboBox = new GUI::CComboBox(this);
    m_pWebAnim3DTypComboBox->setToolTip(GUI::RichToolTip(tr("Tooltip Webanim 3D Type")));
    // The order matters: webAnimSettings() takes index % 3 as the shape and index >= 3 as lit. The
    // three plain shapes therefore come first and their lit versions follow in the same order.
    for (const char* text : {QT_TR_NOOP("Oberfläche"), QT_TR_NOOP("aus einem Block geschnitten"),
                             QT_TR_NOOP("Dupliziert"), QT_TR_NOOP("beleuchtete Oberfläche"),
                             QT_TR_NOOP("beleuchtet aus einem Block geschnitten"), QT_TR_NOOP("beleuchtet Dupliziert")})
        m_pWebAnim3DTypComboBox->addItem(QIcon(), tr(text));
    m_pWebAnim3DTypComboBox->setMaxVisibleItems(6);
    m_pWebAnim3DTypComboBox->setFixedHeight(large ? 32 : 24);
    layout->addWidget(m_pWebAnim3DTypComboBox);
    m_pWebAnimSeparator3 = AddSeparator(this, layout);
    buttonRow(anaglyph, {&D::m_pWebAnimAnaglyph1Button, &D::m_pWebAnimAnaglyph2Button, &D::m_pWebAnimAnaglyph3Button},
              large ? 41 : 33, &D::webAnimAnaglyphButtonClicked);
    // Not stored in a member, so it stays visible above the quality slider and the save buttons
    // when the details are folded.
    AddSeparator(this, layout);

    m_pWebAnimJpgQualitySlider = new HDRSlider(this, tr("Jpg-Qualität"), tr("gering"), tr("hoch"),
                                               QStringLiteral("%"), 10, 100, 10, 1, false, kQualityGroove, false, 1);
    m_pWebAnimJpgQualitySlider->setToolTip(GUI::RichToolTip(tr("tooltip Jpg-Qualität")));
    // The scale starts at 10, not 0, so this is 0.778 x 90 + 10 = 80.02, that is about 80 %.
    m_pWebAnimJpgQualitySlider->setValueRel(0.778f);
    m_pWebAnimJpgQualitySlider->setDefaultValueRel(0.778f);
    layout->addWidget(m_pWebAnimJpgQualitySlider);

    m_pWebAnimSaveButton = new GUI::CPushButton(ThemeIcon("AnimWeb"), tr("Web-Animation speichern"), this);
    m_pWebAnimVideoSaveButton = new GUI::CPushButton(ThemeIcon("AnimVideo"), tr("Video speichern"), this);
    m_pWebAnimSaveButton->setToolTip(GUI::RichToolTip(tr("tooltip Web-Animation speichern")));
    m_pWebAnimVideoSaveButton->setToolTip(GUI::RichToolTip(tr("tooltip Video speichern")));
    for (GUI::CPushButton* b : {m_pWebAnimSaveButton, m_pWebAnimVideoSaveButton}) {
        b->setFixedHeight(large ? 40 : 32);
        layout->addWidget(b);
    }
    connect(m_pWebAnimSaveButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::webAnimSaveButtonClicked);
    connect(m_pWebAnimVideoSaveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::webAnimVideoSaveButtonClicked);

    // Called last because it writes to the controls made above: it gives them their defaults and,
    // with the details button unchecked, hides the detail controls.
    webAnimResetButtonClicked();
}

void HDRPostProcessingDockWidget::InitializeVRMLExportArea()
{
    const int base = BaseSize();
    const bool large = GUI::IsLargeScreen();
    m_pVrmlGroupBox = addGroup(tr("VRML Export"), eTB_VRML, QT_TR_NOOP("tooltip VRML Export"));
    QGroupBox* group = m_pVrmlGroupBox;

    QHBoxLayout* row = AddRow(group);
    m_pVrmlTypComboBox = new GUI::CComboBox(this);
    m_pVrmlTypComboBox->setToolTip(GUI::RichToolTip(tr("Tooltip VRML 3D Type")));
    // The index in this list goes unchanged to exportVrml() and into the project, so the order of
    // the entries must stay.
    for (const char* text :
         {QT_TR_NOOP("Vrml-Typ Oberfläche"), QT_TR_NOOP("Vrml-Typ Skulptur"), QT_TR_NOOP("Vrml-Typ solide Skulptur")})
        m_pVrmlTypComboBox->addItem(QIcon(), tr(text));
    m_pVrmlTypComboBox->setMaxVisibleItems(3);
    m_pVrmlTypComboBox->setFixedHeight(large ? 32 : 24);
    row->addWidget(m_pVrmlTypComboBox);
    m_pVrmlResetButton = new QPushButton(this);
    m_pVrmlResetButton->setIcon(ThemeIcon("ResetWebAnim"));
    m_pVrmlResetButton->setFixedSize(22, large ? 28 : 22);
    m_pVrmlResetButton->setToolTip(GUI::RichToolTip(tr("Tooltip Vrml Reset")));
    row->addWidget(m_pVrmlResetButton);
    connect(m_pVrmlResetButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::vrmlResetButtonClicked);

    const int labelWidth = base / 5 + 40, boxWidth = base / 5 + 67, boxHeight = large ? 30 : 24;
    // Builds a label and a spin box in centimetres in the given row. The box is returned and the
    // label handed out through the pointer. The row is a parameter because it changes between the
    // calls.
    auto pair = [&](QHBoxLayout* r, const QString& text, const QString& tip, int decimals, double minimum,
                    double maximum, double step, QLabel** label) {
        *label = new QLabel(text);
        (*label)->setFixedWidth(labelWidth);
        r->addWidget(*label);
        return AddSpinBox(this, r, tip, boxWidth, boxHeight, decimals, minimum, maximum, step, tr(" cm"));
    };
    row = AddRow(group);
    m_pVrmlSizeSpinBox = pair(row, tr("Breite:"), tr("Tooltip VRML Breite"), 1, 1, 20, 1, &m_pVrmlSizeLabel);
    m_pVrmlHeightSpinBox = pair(row, tr("Höhe:"), tr("Tooltip VRML Höhe"), 1, 0.1, 20, 0.1, &m_pVrmlHeightLabel);
    row = AddRow(group);
    // Two decimals here, where the boxes above have one: the minimum of 0.01 would otherwise be
    // rounded to 0.
    m_pVrmlThicknessSpinBox =
        pair(row, tr("Wände:"), tr("Tooltip VRML Thickness"), 2, 0.01, 3, 0.1, &m_pVrmlThicknessLabel);
    m_pVrmlBorderCheckBox = new QCheckBox(tr("VRML Kantenschutz"), this);
    m_pVrmlBorderCheckBox->setToolTip(GUI::RichToolTip(tr("Tooltip Vrml Kantenschutz aktivieren")));
    m_pVrmlBorderCheckBox->setChecked(true);
    row->addWidget(m_pVrmlBorderCheckBox);

    m_pVrmlQualitySlider = new HDRSlider(this, tr("Qualität"), tr("gering"), tr("hoch"), QStringLiteral("%"), 0, 100,
                                         10, 1, false, kQualityGroove, false, 1);
    m_pVrmlQualitySlider->setToolTip(GUI::RichToolTip(tr("tooltip Vrml-Qualität")));
    // The reset slot sets the same 0.5, so the two have to be changed together.
    m_pVrmlQualitySlider->setValueRel(0.5f);
    m_pVrmlQualitySlider->setDefaultValueRel(0.5f);
    group->layout()->addWidget(m_pVrmlQualitySlider);

    m_pVrmlExportButton = new QPushButton(ThemeIcon("VrmlExport"), tr("VRML-Datei (.wrl) speichern"), this);
    m_pVrmlExportButton->setToolTip(GUI::RichToolTip(tr("tooltip VRML speichern")));
    m_pVrmlExportButton->setFixedHeight(40);
    group->layout()->addWidget(m_pVrmlExportButton);
    connect(m_pVrmlExportButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::vrmlExportButtonClicked);

    // Fills in the default sizes, which were not set while building.
    vrmlResetButtonClicked();
}

// Shows or hides the detail controls to match the details button. Title, author, quality and the
// save buttons are not touched. Hidden controls keep their values and webAnimSettings() still
// reads them, so folding the details changes nothing in the export.
void HDRPostProcessingDockWidget::updateWebAnimControls()
{
    const bool details = m_pWebAnimDetailsButton->isChecked();
    m_pWebAnimResetButton->setEnabled(details);
    QWidget* const detailControls[] = {m_pWebAnimImagesLabel, m_pWebAnimImagesSpinBox, m_pWebAnimWidthLabel,
                                       m_pWebAnimWidthSpinBox, m_pWebAnimSeparator1,   m_pWebAnimSeparator2,
                                       m_pWebAnimSeparator3};
    for (QWidget* w : detailControls)
        w->setVisible(details);
    for (QPushButton* b : webAnimFocusButtons())
        b->setVisible(details);
    for (QPushButton* b : webAnimLightButtons())
        b->setVisible(details);
    for (QPushButton* b : webAnim3DButtons())
        b->setVisible(details);
    for (QPushButton* b : webAnimAnaglyphButtons())
        b->setVisible(details);
    // The type list has two conditions: the details are open and at least one rotation button
    // other than off is checked.
    m_pWebAnim3DTypComboBox->setVisible(details && RowBits(webAnim3DButtons().data(), 5) != 0);
}

void HDRPostProcessingDockWidget::webAnimDetailsButtonClicked()
{
    // The hook runs only when the details are opened, while the controls are updated in both
    // directions.
    if (m_pWebAnimDetailsButton->isChecked())
        UsageHook("0463_WebAnimConfig");
    updateWebAnimControls();
}

// Restores the animation defaults; the builder uses it for the first fill as well. Title, author,
// JPEG quality and the open or folded state of the details are kept.
void HDRPostProcessingDockWidget::webAnimResetButtonClicked()
{
    UsageHook("0462_WebAnimReset");
    m_pWebAnimImagesSpinBox->setValue(100);
    m_pWebAnimWidthSpinBox->setValue(800);
    // Compares each button with the wanted one, so a single pass checks it and clears the others.
    // For focus and light that leaves the off button.
    for (QPushButton* b : webAnimFocusButtons())
        b->setChecked(b == m_pWebAnimFocus1Button);
    for (QPushButton* b : webAnimLightButtons())
        b->setChecked(b == m_pWebAnimLight1Button);
    // Rotation does not start at off: the third button gives RowBits() the value 2. Together with
    // the type chosen below, webAnimSettings() makes that 0x02 | 0x10 | 0x80 = 0x92.
    for (QPushButton* b : webAnim3DButtons())
        b->setChecked(b == m_pWebAnim3D3Button);
    // No button checked means no anaglyph, which is exported as 0.
    for (QPushButton* b : webAnimAnaglyphButtons())
        b->setChecked(false);
    m_pWebAnim3DTypComboBox->setCurrentIndex(3);
    // Comes after the rotation buttons are set, because the type list's visibility depends on
    // them.
    updateWebAnimControls();
}

void HDRPostProcessingDockWidget::webAnimFocusButtonClicked()
{
    ApplyOffRule(webAnimFocusButtons().data(), 4, sender());
}

void HDRPostProcessingDockWidget::webAnimLightButtonClicked()
{
    ApplyOffRule(webAnimLightButtons().data(), 5, sender());
}

void HDRPostProcessingDockWidget::webAnim3DButtonClicked()
{
    const auto rotation = webAnim3DButtons();
    ApplyOffRule(rotation.data(), 5, sender());
    // Rotation affects the visibility of this one list, so the full updateWebAnimControls() is not
    // needed.
    m_pWebAnim3DTypComboBox->setVisible(m_pWebAnimDetailsButton->isChecked() && RowBits(rotation.data(), 5) != 0);
}

void HDRPostProcessingDockWidget::webAnimAnaglyphButtonClicked()
{
    // The sender keeps the state its click gave it. Clicking an active button therefore switches
    // it off and leaves none checked, which is how this row is turned off.
    for (QPushButton* b : webAnimAnaglyphButtons())
        if (b != sender())
            b->setChecked(false);
}

// Collects the controls into the values for an export. maxFrames is the limit of the format being
// saved, so the same spin box can give different counts: 250 images stay 250 with a limit of 300
// and become 200 with a limit of 200.
SWebAnimSettings HDRPostProcessingDockWidget::webAnimSettings(int maxFrames) const
{
    SWebAnimSettings s;
    s.frames = ClampToInt(m_pWebAnimImagesSpinBox->value(), 1, maxFrames);
    // Turns the relative position back into the slider's own scale: 0 gives 10, 1 gives 100, and
    // the default of 0.778 gives 80.02, cut to 80.
    s.jpegQuality = ClampToInt(double(m_pWebAnimJpgQualitySlider->valueRel()) * 90.0 + 10.0, 1, 100);
    s.width = ClampToInt(m_pWebAnimWidthSpinBox->value(), 200, 1500);
    // Three movement buttons follow the off button, so this lies between 0 and 7; the light row
    // with its four gives 0 to 15.
    s.focusMotion = RowBits(webAnimFocusButtons().data(), 4);
    s.lightMotion = RowBits(webAnimLightButtons().data(), 5);
    const int type = m_pWebAnim3DTypComboBox->currentIndex();
    // The four rotation buttons fill bits 0 to 3, and the type is added above them from 0x10 up,
    // so the two cannot collide.
    s.rotation = RowBits(webAnim3DButtons().data(), 5);
    // The shape sets one of 0x10, 0x20 or 0x40, and the lit versions add 0x80. Index 4 gives 4 % 3
    // = 1, so 0x20 | 0x80; with the third rotation button's 0x02 the result is 0xA2. Without a
    // selection the index is -1 and no type bit is set. The type is added even when no rotation is
    // chosen.
    if (type >= 0)
        s.rotation |= (0x10 << (type % 3)) | (type >= 3 ? 0x80 : 0);
    s.anaglyph = 0;
    const auto anaglyph = webAnimAnaglyphButtons();
    // Runs from the last button to the first and stops at the first hit, so the highest one wins
    // if several are checked. Clicks prevent that, but loading a project sets each button
    // separately. The result is 1 to 3, or 0 for none.
    for (int i = 2; i >= 0 && s.anaglyph == 0; --i)
        if (anaglyph[i]->isChecked())
            s.anaglyph = i + 1;
    s.author = m_pWebAnimAutorLineEdit->text();
    s.title = m_pWebAnimTitleLineEdit->text();
    return s;
}

void HDRPostProcessingDockWidget::webAnimSaveButtonClicked()
{
    UsageHook("0460_WebAnimAsHtml");
    // 300 is also the spin box's maximum, so this export takes every count that can be entered.
    if (g_pMainWindow)
        g_pMainWindow->exportWebAnimHtml(webAnimSettings(300));
}

void HDRPostProcessingDockWidget::webAnimVideoSaveButtonClicked()
{
    UsageHook("0461_WebAnimAsMov");
    // Video is limited to 200 frames, less than the spin box allows; higher counts are cut without
    // changing the box.
    if (g_pMainWindow)
        g_pMainWindow->exportWebAnimVideo(webAnimSettings(200));
}

// Restores the VRML defaults, also at the end of building. The sizes lie within the ranges given
// to the boxes there.
void HDRPostProcessingDockWidget::vrmlResetButtonClicked()
{
    m_pVrmlTypComboBox->setCurrentIndex(1);
    m_pVrmlBorderCheckBox->setChecked(true);
    m_pVrmlQualitySlider->setValueRel(0.5f);
    m_pVrmlSizeSpinBox->setValue(10.0);
    m_pVrmlHeightSpinBox->setValue(4.0);
    m_pVrmlThicknessSpinBox->setValue(0.2);
}

void HDRPostProcessingDockWidget::vrmlExportButtonClicked()
{
    UsageHook("0464_SaveVrml");
    // UsageHook() tests the main window for itself, but the call below uses the pointer directly.
    if (!g_pMainWindow)
        return;
    // Halves the relative quality, so the slider covers 0.01 to 0.5 and its default of 0.5 gives
    // 0.25. The lower limit keeps a slider at 0 from passing 0 on. Wall thickness has the same
    // lower limit, which is also the minimum of its box.
    g_pMainWindow->exportVrml(std::max(0.01f, m_pVrmlQualitySlider->valueRel() * 0.5f),
                              float(m_pVrmlSizeSpinBox->value()), float(m_pVrmlHeightSpinBox->value()),
                              m_pVrmlTypComboBox->currentIndex(), m_pVrmlBorderCheckBox->isChecked(),
                              std::max(0.01f, float(m_pVrmlThicknessSpinBox->value())));
}

// ---- project keys ----

void HDRPostProcessingDockWidget::saveWebAnimProjectState(QSettings* settings) const
{
    // Each name used here has its counterpart in loadWebAnimProjectState(). A key changed on one
    // side only would be skipped on loading, and the control would keep its current value.
    settings->setValue(projectKey("WebAnimAutor"), m_pWebAnimAutorLineEdit->text());
    settings->setValue(projectKey("WebAnimTitle"), m_pWebAnimTitleLineEdit->text());
    settings->setValue(projectKey("WebAnimDetails"), m_pWebAnimDetailsButton->isChecked());
    settings->setValue(projectKey("WebAnimImages"), float(m_pWebAnimImagesSpinBox->value()));
    settings->setValue(projectKey("WebAnimWidth"), float(m_pWebAnimWidthSpinBox->value()));
    // Button keys count from 1 while the arrays count from 0, so the off button is stored under
    // number 1.
    for (int i = 0; i < 4; ++i)
        settings->setValue(projectKey("WebAnimFocus", i + 1), webAnimFocusButtons()[i]->isChecked());
    for (int i = 0; i < 5; ++i)
        settings->setValue(projectKey("WebAnimLight", i + 1), webAnimLightButtons()[i]->isChecked());
    for (int i = 0; i < 5; ++i)
        settings->setValue(projectKey("WebAnim3D", i + 1), webAnim3DButtons()[i]->isChecked());
    // The bare index is stored, so reordering the list would give existing projects another type.
    settings->setValue(projectKey("WebAnim3DTyp"), m_pWebAnim3DTypComboBox->currentIndex());
    for (int i = 0; i < 3; ++i)
        settings->setValue(projectKey("WebAnimAnaglyph", i + 1), webAnimAnaglyphButtons()[i]->isChecked());
    // Stored as the relative position from 0 to 1, not as the percentage shown.
    settings->setValue(projectKey("WebAnimJpgQuality"), m_pWebAnimJpgQualitySlider->valueRel());
    settings->setValue(projectKey("VrmlTyp"), m_pVrmlTypComboBox->currentIndex());
    settings->setValue(projectKey("VrmlBorder"), m_pVrmlBorderCheckBox->isChecked());
    settings->setValue(projectKey("VrmlSize"), float(m_pVrmlSizeSpinBox->value()));
    settings->setValue(projectKey("VrmlHeight"), float(m_pVrmlHeightSpinBox->value()));
    settings->setValue(projectKey("VrmlThickness"), float(m_pVrmlThicknessSpinBox->value()));
    settings->setValue(projectKey("VrmlQuality"), m_pVrmlQualitySlider->valueRel());
}

// Missing keys keep the control as it is. Numbers are clamped to the
// control's range; a value that is not a number leaves the control as it is.
void HDRPostProcessingDockWidget::loadWebAnimProjectState(QSettings* settings)
{
    auto text = [settings](const char* name, QLineEdit* edit) {
        if (settings->contains(projectKey(name)))
            edit->setText(settings->value(projectKey(name)).toString());
    };
    // Takes the finished key, since the button rows need numbered ones. setChecked() emits no
    // clicked(), so the exclusivity slots do not run and each button gets exactly its stored
    // state.
    auto check = [settings](const QString& key, QAbstractButton* b) {
        if (settings->contains(key))
            b->setChecked(settings->value(key).toBool());
    };
    auto number = [settings](const char* name, QDoubleSpinBox* box) {
        if (!settings->contains(projectKey(name)))
            return;
        const float v = settings->value(projectKey(name)).toFloat();
        // NaN needs its own test because std::clamp returns it unchanged: every comparison with it
        // is false. Infinities are brought to the nearest limit.
        if (!std::isnan(v))
            box->setValue(std::clamp(double(v), box->minimum(), box->maximum()));
    };
    auto index = [settings](const char* name, QComboBox* box) {
        if (!settings->contains(projectKey(name)))
            return;
        // Keeps the box from announcing the change while the project is still being loaded.
        const QSignalBlocker block(box);
        // An index of 9 for the six animation types becomes 5, and a negative one becomes 0. The
        // box has to be filled already, since an empty one would make the upper limit -1, below
        // the lower.
        box->setCurrentIndex(std::clamp(settings->value(projectKey(name)).toInt(), 0, box->count() - 1));
    };
    auto slider = [settings](const char* name, HDRSlider* s) {
        if (!settings->contains(projectKey(name)))
            return;
        const float v = settings->value(projectKey(name)).toFloat();
        // Limited to 0 to 1 because the value is a relative position, whatever the slider's own
        // scale.
        if (!std::isnan(v))
            s->setValueRel(std::clamp(v, 0.0f, 1.0f));
    };
    text("WebAnimAutor", m_pWebAnimAutorLineEdit);
    text("WebAnimTitle", m_pWebAnimTitleLineEdit);
    check(projectKey("WebAnimDetails"), m_pWebAnimDetailsButton);
    number("WebAnimImages", m_pWebAnimImagesSpinBox);
    number("WebAnimWidth", m_pWebAnimWidthSpinBox);
    for (int i = 0; i < 4; ++i)
        check(projectKey("WebAnimFocus", i + 1), webAnimFocusButtons()[i]);
    for (int i = 0; i < 5; ++i)
        check(projectKey("WebAnimLight", i + 1), webAnimLightButtons()[i]);
    for (int i = 0; i < 5; ++i)
        check(projectKey("WebAnim3D", i + 1), webAnim3DButtons()[i]);
    index("WebAnim3DTyp", m_pWebAnim3DTypComboBox);
    for (int i = 0; i < 3; ++i)
        check(projectKey("WebAnimAnaglyph", i + 1), webAnimAnaglyphButtons()[i]);
    // Setting the buttons ran no slot, so the visibility is brought up to date by hand. This has
    // to follow the details and rotation buttons, which decide it; the values loaded after it have
    // no influence on it.
    updateWebAnimControls();
    slider("WebAnimJpgQuality", m_pWebAnimJpgQualitySlider);
    index("VrmlTyp", m_pVrmlTypComboBox);
    check(projectKey("VrmlBorder"), m_pVrmlBorderCheckBox);
    number("VrmlSize", m_pVrmlSizeSpinBox);
    number("VrmlHeight", m_pVrmlHeightSpinBox);
    number("VrmlThickness", m_pVrmlThicknessSpinBox);
    slider("VrmlQuality", m_pVrmlQualitySlider);
}
