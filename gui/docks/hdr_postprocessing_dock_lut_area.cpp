// The 3D LUT panel of the post-processing dock: its action rows, its four
// slider areas (parameters, colour balance, colour tones, protection), the
// style list and the wiring to the panel's slots. Every control is connected
// only after its start state is set, so building the panel calls no slot; the
// final reset decides what is shown.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_postprocessing_dock_lut_sliders.h"

#include "foundation/screen.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

using LUTAreaDock = HDRPostProcessingDockWidget;

// Most entries a style folder is searched through: a folder of many other
// files (or links) gives the styles found so far instead of a long wait.
constexpr int kLUTAreaMaxEntries = 20000;

// Picks between two pixel sizes: LUTAreaBy(large, 28, 22) gives 28 on a large screen and 22
// elsewhere. Callers ask GUI::IsLargeScreen() once while building and pass the answer in, so the
// sizes stay as built until something sets them again.
int LUTAreaBy(bool large, int largeValue, int other)
{
    return large ? largeValue : other;
}

// A flat panel button with its theme icon (none when null), caption and
// wrapped tooltip (none when null).
GUI::CPushButton* LUTAreaButton(LUTAreaDock* dock, const char* icon, const QString& text, const char* toolTip,
                                bool checkable = false, bool checked = false)
{
    auto* button = text.isEmpty() ? new GUI::CPushButton(dock, false) : new GUI::CPushButton(text, dock, false);
    button->setFlat(true);
    if (icon)
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    // Callers mark the literal with QT_TR_NOOP, which leaves the text unchanged, and the
    // translation is looked up here. A tooltip passed without that mark would not be collected for
    // the translation files and would show its source text.
    if (toolTip)
        button->setToolTip(LUTAreaDock::richToolTip(LUTAreaDock::tr(toolTip)));
    // Checkable has to come first: Qt ignores setChecked on a button that is not checkable. For
    // the same reason the checked argument has no effect unless checkable is true too.
    if (checkable) {
        button->setCheckable(true);
        button->setChecked(checked);
    }
    return button;
}

// An empty label of fixed height serves as a gap. A label, unlike a plain layout spacing, can be
// kept in a member and shown or hidden with the controls around it. It has no parent until a
// layout that belongs to a widget takes it in.
QLabel* LUTAreaSpacer(int height)
{
    auto* label = new QLabel();
    label->setFixedHeight(height);
    return label;
}

// Puts the widgets side by side, left to right in list order, and appends them as one line of the
// column. Widgets without a fixed width share the space the fixed ones leave over.
void LUTAreaRow(QVBoxLayout* column, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout();
    for (QWidget* w : widgets)
        row->addWidget(w);
    // Gives the row to the column, which then owns it. The row's widgets move at this point to the
    // widget the column lays out, so buttons created with the dock as parent end up as children of
    // the group box.
    column->addLayout(row);
}

// The unit text for a slider. A unit that is not listed falls to the default and shows a percent
// sign, so a new unit needs its own case here. The degree sign is spelled as its two UTF-8 bytes,
// which keeps it independent of the source file's encoding.
QString LUTAreaUnit(LUTPanel::EUnit unit)
{
    switch (unit) {
    case LUTPanel::eKelvin:
        return QStringLiteral("K");
    case LUTPanel::eDegree:
        return QString::fromUtf8("\xc2\xb0");
    default:
        return QStringLiteral("%");
    }
}

// Qt emits clicked for a user's click or a call of click(), but not for setChecked. Code may
// therefore change a button's checked state at any time without running the slot connected here.
// The signal's bool argument is dropped, as the slots take none.
void LUTAreaConnectClick(LUTAreaDock* dock, QAbstractButton* button, void (LUTAreaDock::*slot)())
{
    QObject::connect(button, &QAbstractButton::clicked, dock, slot);
}

} // namespace

// Both builders append to the same column, so the order of the calls is the order on screen:
// action rows on top, slider areas below. The reset runs last, when the controls of both builders
// exist.
void HDRPostProcessingDockWidget::InitializeLUTArea()
{
    m_pLUTGroupBox = addGroup(tr("LUT Title"), eTB_LUT, QT_TR_NOOP("tooltip LUT Area"));
    // The cast is not checked at run time: addGroup has to return a group whose layout really is a
    // QVBoxLayout. With another layout type, every row added below would be undefined behaviour.
    auto* column = static_cast<QVBoxLayout*>(m_pLUTGroupBox->layout());
    buildLUTActionRows(column);
    buildLUTSliderAreas(column);
    clearLUT();
}

// Builds the rows from top to bottom and connects nothing until all of them exist. The member
// pointers are copied into the table at the end, so a new button has to be created above that
// table, and it needs an entry there to react to clicks.
void HDRPostProcessingDockWidget::buildLUTActionRows(QVBoxLayout* column)
{
    const bool large = GUI::IsLargeScreen();
    using D = LUTAreaDock;

    // Reset, create and activate.
    m_pLUTResetButton = LUTAreaButton(this, "LUTReset", QString(), QT_TR_NOOP("tooltip LUT Reset Button"));
    m_pLUTResetButton->setFixedSize(20, LUTAreaBy(large, 28, 22));
    m_pLUTCreateFromImageButton = LUTAreaButton(this, "LUTCreateFromImage", QStringLiteral("  ") + tr("LUT from Image"),
                                                QT_TR_NOOP("tooltip LUT from Image"));
    m_pLUTCreateFromImageButton->setFixedHeight(LUTAreaBy(large, 42, 32));
    // The one button in this row that keeps a state. It starts checked.
    m_pLUTActiveButton =
        LUTAreaButton(this, "LUTView", QString(), QT_TR_NOOP("tooltip LUT Active Button"), true, true);
    m_pLUTActiveButton->setFixedSize(LUTAreaBy(large, 28, 22), LUTAreaBy(large, 28, 22));
    LUTAreaRow(column, {m_pLUTResetButton, m_pLUTCreateFromImageButton, m_pLUTActiveButton});

    // Load.
    m_pLUTCreateNewButton = LUTAreaButton(this, "LUTCreateNew", QString(), QT_TR_NOOP("tooltip Creaste new Lut"));
    m_pLUTLoadFromHaldImageButton = LUTAreaButton(this, "LUTLoadFromFile", QStringLiteral(" Hald "),
                                                  QT_TR_NOOP("tooltip LUT from HaldImage"));
    m_pLUTLoadFromFileButton =
        LUTAreaButton(this, "LUTLoadFromFile", QStringLiteral(" .cube "), QT_TR_NOOP("tooltip LUT from file"));
    for (GUI::CPushButton* b : {m_pLUTCreateNewButton, m_pLUTLoadFromHaldImageButton, m_pLUTLoadFromFileButton})
        b->setFixedHeight(LUTAreaBy(large, 32, 26));
    LUTAreaRow(column, {m_pLUTCreateNewButton, m_pLUTLoadFromHaldImageButton, m_pLUTLoadFromFileButton});

    // The source image between previous and next.
    m_pLUTPrevImageButton =
        LUTAreaButton(this, "LUTPrevImage", QString(), QT_TR_NOOP("tooltip LUT Prev Image Button"));
    m_pLUTPrevImageButton->setFixedSize(24, 34);
    m_pLUTImageLabel = new _QLabel(this);
    m_pLUTImageLabel->setToolTip(richToolTip(tr("tooltip LUT Image Label")));
    // The image area grows with the screen: a base size of 200 gives a height of 220. The width is
    // left free, so the label fills the row between the two narrow step buttons.
    m_pLUTImageLabel->setFixedHeight(GUI::ScreenBaseSize() / 2 + 120);
    m_pLUTNextImageButton =
        LUTAreaButton(this, "LUTNextImage", QString(), QT_TR_NOOP("tooltip LUT Next Image Button"));
    m_pLUTNextImageButton->setFixedSize(24, 34);
    LUTAreaRow(column, {m_pLUTPrevImageButton, m_pLUTImageLabel, m_pLUTNextImageButton});

    // Grid size, a spacer row, type.
    m_pLUTSize17Button =
        LUTAreaButton(this, "LUTSize17", QString(), QT_TR_NOOP("tooltip LUT Size17 Button"), true, true);
    // The four sizes are separate checkable buttons without a QButtonGroup, so Qt does not make
    // them exclusive. One has to start checked, here 17, and lutSizeButtonClicked keeps exactly
    // one checked from then on. The three type buttons below follow the same scheme and start at
    // type 2.
    m_pLUTSize25Button = LUTAreaButton(this, "LUTSize25", QString(), QT_TR_NOOP("tooltip LUT Size25 Button"), true);
    m_pLUTSize32Button = LUTAreaButton(this, "LUTSize32", QString(), QT_TR_NOOP("tooltip LUT Size32 Button"), true);
    m_pLUTSize64Button = LUTAreaButton(this, "LUTSize64", QString(), QT_TR_NOOP("tooltip LUT Size64 Button"), true);
    for (GUI::CPushButton* b : {m_pLUTSize17Button, m_pLUTSize25Button, m_pLUTSize32Button, m_pLUTSize64Button})
        b->setFixedSize(LUTAreaBy(large, 44, 36), LUTAreaBy(large, 32, 26));
    LUTAreaRow(column, {m_pLUTSize17Button, m_pLUTSize25Button, m_pLUTSize32Button, m_pLUTSize64Button});
    m_pLUTSizeSpacerLabel = LUTAreaSpacer(LUTAreaBy(large, 12, 8));
    LUTAreaRow(column, {m_pLUTSizeSpacerLabel});
    m_pLUTType1Button = LUTAreaButton(this, "LUTType1", QString(), QT_TR_NOOP("tooltip LUT Type1 Button"), true);
    m_pLUTType2Button =
        LUTAreaButton(this, "LUTType2", QString(), QT_TR_NOOP("tooltip LUT Type2 Button"), true, true);
    m_pLUTType3Button = LUTAreaButton(this, "LUTType3", QString(), QT_TR_NOOP("tooltip LUT Type3 Button"), true);
    for (GUI::CPushButton* b : {m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button})
        b->setFixedHeight(LUTAreaBy(large, 40, 32));
    LUTAreaRow(column, {m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button});

    // The style database.
    m_pLUTTypeSpacerLabel = LUTAreaSpacer(10);
    column->addWidget(m_pLUTTypeSpacerLabel);
    m_pLUTDatabaseLabel = new QLabel(tr("LUT Database"), this);
    column->addWidget(m_pLUTDatabaseLabel);
    m_pLUTBrowserButton = LUTAreaButton(this, "HDRBrowser", QString(), QT_TR_NOOP("tooltip LUT Browser Button"));
    m_pLUTBrowserButton->setFixedSize(32, LUTAreaBy(large, 30, 26));
    m_pLUTComboBox = new GUI::CComboBox(this, false);
    m_pLUTComboBox->setToolTip(richToolTip(tr("Tooltip LUT Styles Combobox")));
    m_pLUTComboBox->setFixedHeight(LUTAreaBy(large, 34, 26));
    m_pLUTComboBox->setMaxVisibleItems(30);
    // Needs the combo box to exist, since the fill returns at once on a null pointer. It also has
    // to stay above the connect further down: filling changes the current index, which would
    // otherwise run lutComboBoxChanged in the middle of building.
    fillLUTComboBox();
    m_pLUTComboBox->setCurrentIndex(0);
    m_pLUTAddDatabaseButton =
        LUTAreaButton(this, "LUTAddToDatabase", QString(), QT_TR_NOOP("tooltip LUT AddDatabase Button"));
    m_pLUTDelDatabaseButton =
        LUTAreaButton(this, "LUTDelFromDatabase", QString(), QT_TR_NOOP("tooltip LUT DelDatabase Button"));
    for (GUI::CPushButton* b : {m_pLUTAddDatabaseButton, m_pLUTDelDatabaseButton})
        b->setFixedSize(24, LUTAreaBy(large, 30, 26));
    // Its tooltip names the folder: the refresh sets it.
    m_pLUTSetDatabaseFolderButton = LUTAreaButton(this, "LUTChangeDatabaseFolder", QString(), nullptr);
    m_pLUTSetDatabaseFolderButton->setFixedSize(48, LUTAreaBy(large, 30, 26));
    LUTAreaRow(column, {m_pLUTBrowserButton, m_pLUTComboBox, m_pLUTAddDatabaseButton, m_pLUTDelDatabaseButton,
                        m_pLUTSetDatabaseFolderButton});

    // Export.
    m_pLUTSaveButton = LUTAreaButton(this, "LUTExport", QStringLiteral("  ") + tr("LUT Export"),
                                     QT_TR_NOOP("tooltip LUT Save Button"));
    m_pLUTSaveHaldButton = LUTAreaButton(this, "LUTExport", QStringLiteral("  ") + tr("LUT Export Hald"),
                                         QT_TR_NOOP("tooltip LUT Save Hald Button"));
    for (GUI::CPushButton* b : {m_pLUTSaveButton, m_pLUTSaveHaldButton})
        b->setFixedHeight(LUTAreaBy(large, 32, 24));
    LUTAreaRow(column, {m_pLUTSaveButton, m_pLUTSaveHaldButton});

    // Layer method.
    m_pLUTExportSpacerLabel = LUTAreaSpacer(10);
    column->addWidget(m_pLUTExportSpacerLabel);
    m_pLUTLayermethodLabel = new QLabel(tr("LUT Layermethod"), this);
    column->addWidget(m_pLUTLayermethodLabel);
    m_pLUTLayerBrowserButton =
        LUTAreaButton(this, "HDRBrowser", QString(), QT_TR_NOOP("tooltip LUT Layer Browser Button"));
    m_pLUTLayerBrowserButton->setFixedSize(32, LUTAreaBy(large, 30, 26));
    m_pLUTLayerComboBox = new GUI::CComboBox(this, false);
    m_pLUTLayerComboBox->setToolTip(richToolTip(tr("Tooltip LUT Layermethod Combobox")));
    m_pLUTLayerComboBox->setFixedHeight(LUTAreaBy(large, 34, 26));
    fillBlendModeComboBox(m_pLUTLayerComboBox);
    // Has to follow the fill, because it reads the number of entries. The popup is then allowed as
    // many visible rows as there are blend modes; before the fill the count would be that of an
    // empty box.
    m_pLUTLayerComboBox->setMaxVisibleItems(m_pLUTLayerComboBox->count());
    m_pLUTLayerComboBox->setCurrentIndex(0);
    LUTAreaRow(column, {m_pLUTLayerBrowserButton, m_pLUTLayerComboBox});
    m_pLUTAreasSpacerLabel = LUTAreaSpacer(10);
    column->addWidget(m_pLUTAreasSpacerLabel);

    // Pairs each button with its slot. The size buttons share one slot and so do the type buttons;
    // those slots find out through sender() which button was clicked, so they only work when
    // started by a signal.
    const struct
    {
        QAbstractButton* button;
        void (D::*slot)();
    } clicks[] = {
        {m_pLUTResetButton, &D::lutResetButtonClicked},
        {m_pLUTCreateFromImageButton, &D::lutLoadFromImageButtonClicked},
        {m_pLUTActiveButton, &D::lutActiveButtonClicked},
        {m_pLUTCreateNewButton, &D::lutCreateNewButtonClicked},
        {m_pLUTLoadFromHaldImageButton, &D::lutLoadFromHaldImageButtonClicked},
        {m_pLUTLoadFromFileButton, &D::lutLoadFromFileButtonClicked},
        {m_pLUTPrevImageButton, &D::lutPrevImageButtonClicked},
        {m_pLUTNextImageButton, &D::lutNextImageButtonClicked},
        {m_pLUTSize17Button, &D::lutSizeButtonClicked},
        {m_pLUTSize25Button, &D::lutSizeButtonClicked},
        {m_pLUTSize32Button, &D::lutSizeButtonClicked},
        {m_pLUTSize64Button, &D::lutSizeButtonClicked},
        {m_pLUTType1Button, &D::lutTypeButtonClicked},
        {m_pLUTType2Button, &D::lutTypeButtonClicked},
        {m_pLUTType3Button, &D::lutTypeButtonClicked},
        {m_pLUTBrowserButton, &D::lutBrowserButtonClicked},
        {m_pLUTAddDatabaseButton, &D::lutAddDatabaseButtonClicked},
        {m_pLUTDelDatabaseButton, &D::lutDelDatabaseButtonClicked},
        {m_pLUTSetDatabaseFolderButton, &D::lutSetDatabaseFolderButtonClicked},
        {m_pLUTSaveButton, &D::lutSaveButtonClicked},
        {m_pLUTSaveHaldButton, &D::lutSaveHaldButtonClicked},
        {m_pLUTLayerBrowserButton, &D::lutLayerBrowserButtonClicked},
    };
    for (const auto& c : clicks)
        LUTAreaConnectClick(this, c.button, c.slot);
    // A click on the picture does the same as the create-from-image button, as both run one slot.
    connect(m_pLUTImageLabel, &_QLabel::clicked, this, &D::lutLoadFromImageButtonClicked);
    // The signal has to be named with its argument type where Qt offers it in more than one form;
    // this picks the one that carries the index. Both combo boxes are filled and set to entry 0 by
    // now, so these connections see later changes only.
    connect(m_pLUTComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &D::lutComboBoxChanged);
    connect(m_pLUTLayerComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &D::lutLayerComboBoxChanged);
}

// Walks the table LUTPanel::kSliders and makes one slider per row, in table order. Headings are
// not in the table: they are inserted just before the slider that opens their section. Moving such
// a row moves its heading with it. Taking one out leaves its header buttons without a place in the
// layout or, for the labels and the colour tone controls, never creates them.
void HDRPostProcessingDockWidget::buildLUTSliderAreas(QVBoxLayout* column)
{
    const bool large = GUI::IsLargeScreen();
    using D = LUTAreaDock;
    const QString areaPrefix = QStringLiteral("  ");
    const int resetHeight = LUTAreaBy(large, 22, 18);
    const int toggleHeight = LUTAreaBy(large, 32, 24);
    // One line that opens an area: a narrow reset button, then the toggle, which has no fixed
    // width and takes the rest of the row.
    const auto header = [&](GUI::CPushButton* reset, GUI::CPushButton* toggle) {
        reset->setFixedSize(18, resetHeight);
        toggle->setFixedHeight(toggleHeight);
        LUTAreaRow(column, {reset, toggle});
    };
    int spacers = 0;
    // Adds a gap and remembers its label while the member array has room. With an array of n
    // labels, gap n + 1 still appears in the column but is not recorded, so the array is not
    // written past its end. Indexes follow creation order: inserting a gap in the middle shifts
    // the index of the later ones.
    const auto spacer = [&](int height) {
        QLabel* label = LUTAreaSpacer(height);
        column->addWidget(label);
        if (spacers < c_iLUTAreaSpacers)
            m_apLUTAreaSpacerLabels[spacers++] = label;
    };

    // The eight header buttons are made ahead of the loop, which only places them. Of the four
    // toggles the parameter one starts checked and the other three unchecked.
    m_pLUTResetParameterButton =
        LUTAreaButton(this, "LUTResetParameter", QString(), QT_TR_NOOP("tooltip LUT Reset Parameter Button"));
    m_pLUTParameterButton = LUTAreaButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT parameter Areas"),
                                          QT_TR_NOOP("tooltip LUT parameter button"), true, true);
    m_pLUTResetBalanceButton =
        LUTAreaButton(this, "LUTResetBalance", QString(), QT_TR_NOOP("tooltip LUT Reset Balance Button"));
    m_pLUTBalanceButton = LUTAreaButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT balance Areas"),
                                        QT_TR_NOOP("tooltip LUT balance button"), true);
    m_pLUTResetColortoneButton =
        LUTAreaButton(this, "LUTResetBalance", QString(), QT_TR_NOOP("tooltip LUT Reset Colortone Button"));
    m_pLUTColortoneButton = LUTAreaButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT colortone Areas"),
                                          QT_TR_NOOP("tooltip LUT colortone button"), true);
    m_pLUTResetProtectButton =
        LUTAreaButton(this, "LUTResetProtect", QString(), QT_TR_NOOP("tooltip LUT Reset Protect Button"));
    m_pLUTProtectButton = LUTAreaButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT protect Areas"),
                                        QT_TR_NOOP("tooltip LUT protect button"), true);

    for (const LUTPanel::SSlider& s : LUTPanel::kSliders) {
        // The rows are recognised by comparing pointers to members, so the test depends neither on
        // a row's position nor on its title. A row that matches no branch just gets its slider.
        // The heading must be added before the slider below, because the column keeps the order of
        // the calls.
        if (s.member == &D::m_pLUTIntensitySlider)
            header(m_pLUTResetParameterButton, m_pLUTParameterButton);
        else if (s.member == &D::m_pLUTBalanceLightsSlider)
            header(m_pLUTResetBalanceButton, m_pLUTBalanceButton);
        else if (s.member == &D::m_pLUTBalanceLightRedSlider) {
            m_pLUTBalanceLightsLabel = new QLabel(tr("LUT Balance Lichter Überschrift"), this);
            m_pLUTBalanceLightsLabel->setStyleSheet(QStringLiteral("font: 11pt;"));
            column->addWidget(m_pLUTBalanceLightsLabel, 1);
        } else if (s.member == &D::m_pLUTBalanceShadowRedSlider) {
            m_pLUTBalanceShadowsLabel = new QLabel(tr("LUT Balance Schatten Überschrift"), this);
            m_pLUTBalanceShadowsLabel->setStyleSheet(QStringLiteral("font: 12pt;"));
            column->addWidget(m_pLUTBalanceShadowsLabel, 1);
        } else if (s.member == &D::m_pLUTColortoneRedSlider) {
            // This section has the longest head: the reset and toggle row, three palette buttons,
            // the colour space box and a gap, all placed above the first colour tone slider.
            header(m_pLUTResetColortoneButton, m_pLUTColortoneButton);
            m_pLUTColortoneSaturationButton =
                LUTAreaButton(this, "LUTcolortoneSaturation", QStringLiteral(" ") + tr("LUT Palette Sättigung"),
                              QT_TR_NOOP("tooltip LUT Palette Sättigung Button"), true);
            m_pLUTColortoneBrightnessButton =
                LUTAreaButton(this, "LUTcolortoneBrightness", QStringLiteral(" ") + tr("LUT Palette Helligkeit"),
                              QT_TR_NOOP("tooltip LUT Palette Helligkeit Button"), true);
            m_pLUTColortoneContrastButton =
                LUTAreaButton(this, "LUTcolortoneContrast", QStringLiteral(" ") + tr("LUT Palette Kontrast"),
                              QT_TR_NOOP("tooltip LUT Palette Kontrast Button"), true);
            for (GUI::CPushButton* b :
                 {m_pLUTColortoneSaturationButton, m_pLUTColortoneBrightnessButton, m_pLUTColortoneContrastButton}) {
                b->setFixedHeight(LUTAreaBy(large, 32, 26));
                // Connected on the spot rather than through the table at the end. The three
                // buttons share one slot, and none of them starts checked.
                LUTAreaConnectClick(this, b, &D::lutColortoneShowButtonClicked);
            }
            LUTAreaRow(column, {m_pLUTColortoneSaturationButton, m_pLUTColortoneBrightnessButton,
                                m_pLUTColortoneContrastButton});
            m_pLUTColortoneColorspaceComboBox = new GUI::CComboBox(this, false);
            m_pLUTColortoneColorspaceComboBox->setToolTip(
                richToolTip(tr("Tooltip LUT Colortone Colorspace Combobox")));
            m_pLUTColortoneColorspaceComboBox->setFixedHeight(LUTAreaBy(large, 34, 26));
            // The position of an entry is its meaning to a slot that receives the index: 0 is HSL
            // and 1 is HSV. A new colour space belongs at the end, so that these two numbers stay
            // valid.
            m_pLUTColortoneColorspaceComboBox->addItem(tr("Colortone Colorspace HSL"));
            m_pLUTColortoneColorspaceComboBox->addItem(tr("Colortone Colorspace HSV"));
            m_pLUTColortoneColorspaceComboBox->setMaxVisibleItems(30);
            m_pLUTColortoneColorspaceComboBox->setCurrentIndex(0);
            connect(m_pLUTColortoneColorspaceComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    &D::lutColortoneColorspaceComboBoxChanged);
            column->addWidget(m_pLUTColortoneColorspaceComboBox);
            // Takes the next free place in the label array, after the gaps of the sliders built so
            // far. Its index therefore depends on how many earlier table rows ask for a gap.
            spacer(12);
        } else if (s.member == &D::m_pLUTProtectLightsSlider)
            header(m_pLUTResetProtectButton, m_pLUTProtectButton);

        // Title, unit, range and groove come from the table row. Title and tooltip are stored
        // there as source text and translated here, when the panel is built.
        auto* slider = new HDRSlider(this, tr(s.title), QStringLiteral("-"), QStringLiteral("+"), LUTAreaUnit(s.unit),
                                     s.minimum, s.maximum, 10, 1, false, QLatin1String(s.groove), false, 1);
        column->addWidget(slider);
        slider->setToolTip(richToolTip(tr(s.toolTip)));
        // Start value and default are the same table position, so a new slider stands at its own
        // default. Both are set before the connect below; after it, setting the value could
        // already reach the row's slot.
        slider->setValueRel(s.position);
        slider->setDefaultValueRel(s.position);
        setSlowKeys(slider);
        connect(slider, &HDRSlider::valueUpdated, this, s.slot);
        // The row's pointer to member says which field of the dock receives the slider (s.member
        // is evaluated before ->*). Two rows naming the same field would leave the first slider on
        // screen but out of reach through the dock.
        this->*s.member = slider;
        // The number is the height of the gap in pixels; zero or less means that the next slider
        // follows directly.
        if (s.spacerAfter > 0)
            spacer(s.spacerAfter);
    }

    // Only the header buttons are listed here, since the sliders, palette buttons and colour space
    // box were connected in the loop.
    const struct
    {
        QAbstractButton* button;
        void (D::*slot)();
    } clicks[] = {
        {m_pLUTResetParameterButton, &D::lutResetParameterButtonClicked},
        {m_pLUTParameterButton, &D::lutParameterButtonClicked},
        {m_pLUTResetBalanceButton, &D::lutResetBalanceButtonClicked},
        {m_pLUTBalanceButton, &D::lutBalanceButtonClicked},
        {m_pLUTResetColortoneButton, &D::lutResetColortoneButtonClicked},
        {m_pLUTColortoneButton, &D::lutColortoneButtonClicked},
        {m_pLUTResetProtectButton, &D::lutResetProtectButtonClicked},
        {m_pLUTProtectButton, &D::lutProtectButtonClicked},
    };
    for (const auto& c : clicks)
        LUTAreaConnectClick(this, c.button, c.slot);
}

// ---- the style list ----

void HDRPostProcessingDockWidget::fillLUTComboBox()
{
    // Rebuilds the list from the folder on disk. Once the panel is built the box is connected, so
    // clearing and refilling it can run lutComboBoxChanged; that slot has to cope with a list that
    // is still empty or half filled.
    if (!m_pLUTComboBox)
        return;
    m_pLUTComboBox->clear();
    m_pLUTComboBox->addItem(tr("LUT nichts ausgewählt"));
    // Index 0 is the "nothing selected" entry and index 1 the separator, so styles start at index
    // 2. Other code relies on this: deleting refuses an index below 2, and the import notice
    // subtracts 2 from the count. Three style files give a count of 5.
    m_pLUTComboBox->insertSeparator(1);

    // Only an absolute path names the style folder: an empty setting must not
    // list the working folder.
    const QString folder = getLUTDatabasePath();
    const QFileInfo info(folder);
    QStringList names;
    // An empty, relative or missing folder is no error: the list then holds just the two fixed
    // rows.
    if (!folder.isEmpty() && info.isAbsolute() && info.isDir()) {
        // File entries only (links to folders, FIFOs and devices stay out), and
        // no more than a bounded number of them.
        QDirIterator it(folder, {QStringLiteral("*.cube")}, QDir::Files | QDir::Hidden);
        for (int seen = 0; it.hasNext() && seen < kLUTAreaMaxEntries; ++seen) {
            it.next();
            names << it.fileName();
        }
    }
    // The iterator promises no order, so the names are sorted here. The comparison goes by
    // character code, which puts "Zoo.cube" before "alpha.cube".
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        if (!name.contains(QLatin1String(".cube"), Qt::CaseInsensitive))
            continue;
        QString style = name;
        // Only the shown text loses the extension: "Warm.CUBE" appears as "Warm" and keeps
        // "Warm.CUBE" as its data. Two files that differ just in the case of the extension show
        // the same text, so the data and not the text identifies the file.
        style.remove(QStringLiteral(".cube"), Qt::CaseInsensitive);
        // The real file name travels with the entry (".CUBE" on a case-sensitive disk).
        m_pLUTComboBox->addItem(QIcon(), style, name);
    }
    // Each refill ends on the "nothing selected" entry. A caller that wants a style selected has
    // to do so afterwards, as the save does.
    m_pLUTComboBox->setCurrentIndex(0);
}
