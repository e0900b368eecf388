// The dock's tool bar: 36 toggle buttons kept in "pptoolbar.ini" that show
// and hide the panel groups, the buttons each mode offers, and the two mode
// buttons.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/file_guard.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSettings>
#include <QStackedWidget>

#include <cstdio>

namespace {

using ButtonMember = QPushButton* HDRPostProcessingDockWidget::*;

// One macro list feeds three tables here, so index i names the same button in kToolbarButtons,
// kToolbarKeys and kToolbarDefaults. kModeShow and kToolbarLooks are written by hand in that same
// order: a new list entry needs a row at the same place in both, because a row left out at the end
// is filled with zeros without a compile error.
#define TARVO_PP_TOOLBAR_ENTRY(name, on) &HDRPostProcessingDockWidget::m_pToolbar##name##Button,
// Pointers to members let the loops below reach separately named button fields by index, through
// this->*kToolbarButtons[i].
const ButtonMember kToolbarButtons[HDRPostProcessingDockWidget::c_iToolbarButtonCount] = {
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_ENTRY)};
#undef TARVO_PP_TOOLBAR_ENTRY

// The key is the member's name as text: an entry X is stored as "m_pToolbarXButton". Renaming an
// entry therefore changes its key, and a state saved under the old key is no longer found, so the
// button falls back to its default.
#define TARVO_PP_TOOLBAR_KEY(name, on) "m_pToolbar" #name "Button",
const char* const kToolbarKeys[HDRPostProcessingDockWidget::c_iToolbarButtonCount] = {
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_KEY)};
#undef TARVO_PP_TOOLBAR_KEY

// The list's second argument is the checked state a button has when the ini file says nothing
// about it.
#define TARVO_PP_TOOLBAR_ON(name, on) on,
const bool kToolbarDefaults[HDRPostProcessingDockWidget::c_iToolbarButtonCount] = {
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_ON)};
#undef TARVO_PP_TOOLBAR_ON

// What each mode does with a button.
enum EModeShow : signed char
{
    // Being zero, this is also what a row missing from the end of kModeShow would mean.
    eHIDE = 0,
    eSHOW = 1,
    // The mode switch makes no setVisible call for such a button, so its visibility carries over
    // from one mode to the other. Since InitializeToolbarArea hides every button, it stays hidden
    // until something else shows it.
    eKEEP = 2,
    eSTACK = 3,  // shown while the stack holds an entry
};

// Expert and finishing columns in tool-bar order.
const EModeShow kModeShow[HDRPostProcessingDockWidget::c_iToolbarButtonCount][2] = {
    {eSHOW, eSHOW}, {eSHOW, eSHOW}, {eHIDE, eHIDE}, {eSHOW, eSHOW}, {eSHOW, eSHOW}, {eHIDE, eHIDE},  // .. SR
    {eSHOW, eHIDE}, {eSHOW, eSHOW},                                                                  // ExpertInfo, SCA
    {eHIDE, eHIDE}, {eHIDE, eHIDE}, {eHIDE, eHIDE}, {eHIDE, eHIDE}, {eHIDE, eHIDE}, {eHIDE, eHIDE},  // .. Structure
    {eHIDE, eHIDE}, {eHIDE, eHIDE}, {eHIDE, eHIDE}, {eHIDE, eHIDE},                                  // .. Underwater
    {eKEEP, eKEEP}, {eHIDE, eHIDE},                                                                  // Sharpen, HSLBlend
    {eHIDE, eSHOW}, {eHIDE, eSHOW}, {eHIDE, eSHOW}, {eHIDE, eSHOW}, {eHIDE, eSHOW}, {eHIDE, eSHOW},  // .. ColorModule
    {eHIDE, eSHOW}, {eHIDE, eSHOW}, {eHIDE, eSHOW}, {eHIDE, eSHOW},                                  // .. FocusPeaking
    {eHIDE, eHIDE}, {eHIDE, eSHOW}, {eHIDE, eSHOW},                                                  // .. VRML
    {eSHOW, eHIDE}, {eSHOW, eHIDE}, {eSTACK, eHIDE},                                                 // lists, pages
};

// The effect parameters are the last entry of the list, so their index follows from the count. An
// entry appended after them would move this constant to the wrong button.
constexpr int kEffectParams = HDRPostProcessingDockWidget::c_iToolbarButtonCount - 1;

// Stored text: on unless empty, "0" or "false" in any case.
bool ReadOn(const QString& text)
{
    // Only these three spellings switch a button off: "False" gives false, while "1", "true" and
    // even "off" or "00" give true.
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

// Gives null for an index outside the table instead of reading past it. The loops also test the
// result, so a button pointer that is null is passed over.
QPushButton* HDRPostProcessingDockWidget::toolbarButton(int index) const
{
    return index >= 0 && index < c_iToolbarButtonCount ? this->*kToolbarButtons[index] : nullptr;
}

// An index outside the table gives an empty string. Loading and saving both take their keys from
// here, which keeps the two in step.
QString HDRPostProcessingDockWidget::toolbarKey(int index)
{
    return index >= 0 && index < c_iToolbarButtonCount ? QLatin1String(kToolbarKeys[index]) : QString();
}

// An index outside the table counts as off.
bool HDRPostProcessingDockWidget::toolbarDefault(int index)
{
    return index >= 0 && index < c_iToolbarButtonCount && kToolbarDefaults[index];
}

void HDRPostProcessingDockWidget::InitializeEditingMode()
{
    auto* row = new QHBoxLayout();
    // Index -1 appends to the inner layout, so the order in which the Initialize methods run
    // decides which row stands above the other.
    m_pInnerLayout->insertLayout(-1, row, 0);
    const int height = GUI::IsLargeScreen() ? 32 : 24;
    m_pModeFinishButton = new QPushButton(this);
    row->addWidget(m_pModeFinishButton);
    m_pModeFinishButton->setText(tr("Finalisieren"));
    m_pModeFinishButton->setCheckable(true);
    // Finishing starts checked and expert unchecked, so a SetupDockWidgetByMode call before any
    // click uses the finishing column. The buttons are not made exclusive here; keeping one of
    // them checked is left to modeButtonClicked.
    m_pModeFinishButton->setChecked(true);
    m_pModeFinishButton->setFixedHeight(height);
    m_pModeFinishButton->setToolTip(richToolTip(tr("tooltip Finalisieren Button")));
    connect(m_pModeFinishButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
    m_pModeExpertButton = new QPushButton(this);
    row->addWidget(m_pModeExpertButton);
    m_pModeExpertButton->setText(tr("Experte"));
    m_pModeExpertButton->setCheckable(true);
    m_pModeExpertButton->setChecked(false);
    m_pModeExpertButton->setFixedHeight(height);
    m_pModeExpertButton->setToolTip(richToolTip(tr("tooltip Expertenmodus Button")));
    connect(m_pModeExpertButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
}

namespace {

// One row describes how a button looks. The tip is only marked for translation in the table and is
// translated when the button is built, whereas the fixed text is shown as written.
struct SToolbarLook
{
    const char* icon;  // theme name, or the fixed text when text is set
    const char* tip;
    bool text;
};

// Icon (or untranslated text) and tooltip key of each tool-bar button, in
// tool-bar order.
const SToolbarLook kToolbarLooks[HDRPostProcessingDockWidget::c_iToolbarButtonCount] = {
    {"PPToolbar_Lupe", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Radar"), false},
    {"PointOfInterest", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar PointOfInterest"), false},
    {"PPToolbar_SuperSampling", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar SuperSampling"), false},
    {"PPToolbar_HDRProfile", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar HDRProfile"), false},
    {"PPToolbar_HDRAlgorithmus", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar HDRAlgorithm"), false},
    {"PPToolbar_SuperResolution", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar SuperResolution"), false},
    {"PPToolbar_ExpertInfo", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar ExpertInfo"), false},
    {"PPToolbar_SCA", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar SCA"), false},
    {"PPToolbar_Denoise", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Denoise"), false},
    {"PPToolbar_TonemappingList", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Tonemappinglist"), false},
    {"PPToolbar_BlackWhite", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar GreyConversion"), false},
    {"PPToolbar_Filmtype", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Filmtypes"), false},
    {"TMmu", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar MultipleTonemapping"), true},
    {"Stru", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Structure"), true},
    {"PPToolbar_Document", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Documents"), false},
    {"PPToolbar_Emotion", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Emotion"), false},
    {"PPToolbar_Weather", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Weather"), false},
    {"PPToolbar_Underwater", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Underwater"), false},
    {"PPToolbar_Sharpen", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Sharpen"), false},
    {"PPToolbar_XColor", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar XColor"), false},
    {"PPToolbar_Optimize", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Optimizer"), false},
    {"PPToolbar_Colortones", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar ColorTones"), false},
    {"PPToolbar_VirtualDetail", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar VirtualDetail"), false},
    {"PPToolbar_Grain", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar Grain"), false},
    {"SP_open", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar SelectivePainter"), false},
    {"CM_open", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar ColorModule"), false},
    {"PPToolbar_LUT", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar LUT"), false},
    {"PPToolbar_KI", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar NeuralNetwork"), false},
    {"PPToolbar_Sensorfehler", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar StencilPainter"), false},
    {"FocusPeaking", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar FocusPeaking"), false},
    {"MM_Open", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar MeasureModule"), false},
    {"AnimWeb", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar WebAnim"), false},
    {"PPToolbar_VRML", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar VRML"), false},
    {"PPToolbar_EffectList", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar EffectList"), false},
    {"PPToolbar_ChoosenEffects", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar ChoosenEffects"), false},
    {"PPToolbar_Parameter", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip PPToolbar EffectParams"), false},
};

using TB = HDRPostProcessingDockWidget;

// The three rows left to right; the bulk buttons are placed around row 1.
const int kToolbarRow1[] = {TB::eTB_Radar,          TB::eTB_POI,       TB::eTB_Supersampling, TB::eTB_HDRProfile,
                            TB::eTB_HDRAlgorithm,   TB::eTB_SR,        TB::eTB_SCA,           TB::eTB_Denoise,
                            TB::eTB_GreyConversion, TB::eTB_Filmtypes, TB::eTB_MultipleTonemapping,
                            TB::eTB_Emotions,       TB::eTB_Structure, TB::eTB_Documents,     TB::eTB_Weather,
                            TB::eTB_Underwater,     TB::eTB_Sharpen,   TB::eTB_HSLBlend,      TB::eTB_Optimizer,
                            TB::eTB_Colortones};
// The row arrays set only the position on screen, not the index, so buttons can be moved between
// rows without touching the other tables or the stored keys. The rows hold 20, 11 and 5 entries,
// which places each of the 36 buttons once. A button left out would belong to no layout and sit in
// the dock's top left corner when shown.
const int kToolbarRow2[] = {TB::eTB_VirtualDetail, TB::eTB_Grain,         TB::eTB_SelectivePainter,
                            TB::eTB_ColorModule,   TB::eTB_LUT,           TB::eTB_NeuralNetwork,
                            TB::eTB_StencilPainter, TB::eTB_FocusPeaking, TB::eTB_MeasureModule,
                            TB::eTB_WebAnim,       TB::eTB_VRML};
const int kToolbarRow3[] = {TB::eTB_ExpertInfo, TB::eTB_Tonemapping, TB::eTB_EffectList, TB::eTB_ChoosenEffects,
                            TB::eTB_EffectParams};

} // namespace

void HDRPostProcessingDockWidget::InitializeToolbarArea()
{
    const bool large = GUI::IsLargeScreen();
    for (int i = 0; i < c_iToolbarButtonCount; ++i) {
        const SToolbarLook& look = kToolbarLooks[i];
        // The dock is the parent and deletes the button. The pointer is stored at once because
        // toolbarButton reads it when the rows are filled below.
        auto* b = new QPushButton(this);
        this->*kToolbarButtons[i] = b;
        if (look.text)
            b->setText(QLatin1String(look.icon));
        else
            b->setIcon(QIcon::fromTheme(QLatin1String(look.icon), QIcon()));
        b->setToolTip(richToolTip(tr(look.tip)));
        b->setFixedHeight(large ? 40 : 32);
        b->setCheckable(true);
        b->setChecked(true);
        b->setFlat(true);
        // Buttons start explicitly hidden and take no room in their row until
        // SetupDockWidgetByMode shows those of the current mode.
        b->hide();
        // All buttons share one slot. It needs no sender, since it stores the state of the whole
        // bar.
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::ToolbarButtonClicked);
    }
    // The two bulk buttons are plain push buttons without a checked state. They are not in
    // kToolbarButtons, so the mode, load and save loops pass them by.
    auto bulkButton = [this, large](const char* icon, const char* tip) {
        auto* b = new QPushButton(this);
        b->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        b->setToolTip(richToolTip(tr(tip)));
        b->setFixedSize(large ? 32 : 24, large ? 32 : 24);
        b->setFlat(true);
        return b;
    };
    m_pToolbarAllOnButton = bulkButton("PaintPlus", QT_TR_NOOP("tooltip PPToolbar AllOn"));
    connect(m_pToolbarAllOnButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::ToolbarAllOnButtonClicked);
    m_pToolbarAllOffButton = bulkButton("PaintMinus", QT_TR_NOOP("tooltip PPToolbar AllOff"));
    connect(m_pToolbarAllOffButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::ToolbarAllOffButtonClicked);

    auto* row1 = new QHBoxLayout();
    row1->setSpacing(large ? 5 : 3);
    m_pInnerLayout->insertLayout(-1, row1, 0);
    // Added before the loop over row 1 to stand at its left end; the all-off button is added after
    // that loop and so closes the row on the right.
    row1->addWidget(m_pToolbarAllOnButton);
    auto* row2 = new QHBoxLayout();
    row2->setSpacing(large ? 5 : 3);
    m_pInnerLayout->insertLayout(-1, row2, 0);
    for (int i : kToolbarRow1)
        row1->addWidget(toolbarButton(i));
    for (int i : kToolbarRow2)
        row2->addWidget(toolbarButton(i));
    row1->addWidget(m_pToolbarAllOffButton);
    auto* row3 = new QHBoxLayout();
    m_pInnerLayout->insertLayout(-1, row3, 0);
    for (int i : kToolbarRow3)
        row3->addWidget(toolbarButton(i));
}

// Sets which buttons the checked mode offers, then brings check states and panels into line. With
// neither mode button checked the visibilities stay as they are; with both checked the finishing
// column is applied last and wins.
void HDRPostProcessingDockWidget::SetupDockWidgetByMode()
{
    const bool stack = m_pChoosenFilterList && m_pChoosenFilterList->count() > 0;
    // The order must match the columns of kModeShow: 0 is expert, 1 is finishing.
    const QPushButton* const modes[2] = {m_pModeExpertButton, m_pModeFinishButton};
    for (int column = 0; column < 2; ++column) {
        if (!modes[column] || !modes[column]->isChecked())
            continue;
        for (int i = 0; i < c_iToolbarButtonCount; ++i) {
            QPushButton* b = toolbarButton(i);
            const EModeShow show = kModeShow[i][column];
            // Example: ExpertInfo has {eSHOW, eHIDE}, so it appears in expert mode and goes in
            // finishing mode. The last row has {eSTACK, eHIDE}: in expert mode it is hidden with 0
            // stack entries and shown with 2.
            if (b && show != eKEEP)
                b->setVisible(show == eSHOW || (show == eSTACK && stack));
        }
    }
    // Must come after the loop, because a panel's visibility is worked out from whether its button
    // is hidden.
    loadToolbarSettings();
}

// Rebuilds all check states from defaults and file, then shows or hides the panels. setChecked
// does not emit clicked, so loading cannot run ToolbarButtonClicked and write the file again.
void HDRPostProcessingDockWidget::loadToolbarSettings()
{
    // The file name is appended directly, so the folder has to end with its separator.
    const QString folder = userFolder();
    // Defaults go in first, so a key absent from the file, or a file that fails the check, leaves
    // the default rather than the previous state.
    for (int i = 0; i < c_iToolbarButtonCount; ++i)
        if (QPushButton* b = toolbarButton(i))
            b->setChecked(kToolbarDefaults[i]);
    const QString path = folder + QStringLiteral("pptoolbar.ini");
    QString error;
    if (!folder.isEmpty() && !Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error))
        std::fprintf(stderr, "%s: the tool bar keeps its defaults\n", qPrintable(error));
    else if (!folder.isEmpty() && QFileInfo::exists(path)) {
        Helper::CSettingsFile file(path);
        // Only keys present in the file override a default; other keys in it are ignored.
        for (int i = 0; i < c_iToolbarButtonCount; ++i)
            if (QPushButton* b = toolbarButton(i); b && file.contains(toolbarKey(i)))
                b->setChecked(ReadOn(file.value(toolbarKey(i)).toString()));
    }
    // A panel follows its button's state and whether the mode shows the
    // button (not whether the dock itself is on screen).
    const bool stack = m_pChoosenFilterList && m_pChoosenFilterList->count() > 0;
    for (int i = 0; i < c_iToolbarButtonCount; ++i) {
        QWidget* panel = m_apToolbarPanels[i];
        const QPushButton* b = toolbarButton(i);
        if (!panel || !b)
            continue;
        // The stack is tested again for the effect parameters because a tool-bar click runs this
        // method without SetupDockWidgetByMode. Their button may then still be showing from a time
        // when the stack had entries, and the panel must not appear for an empty one.
        panel->setVisible(b->isChecked() && !b->isHidden() && (i != kEffectParams || stack));
    }
}

// Qt has already flipped the clicked button when this runs, so the slot saves the current states
// and then reloads them to update the panels.
void HDRPostProcessingDockWidget::ToolbarButtonClicked()
{
    const QString folder = userFolder();
    if (!folder.isEmpty()) {
        QString error;
        const bool saved = Helper::SaveSettingsSafely(
            folder + QStringLiteral("pptoolbar.ini"),
            [this](QSettings& file) {
                // Hidden buttons are written too, so the two modes share one set of states and
                // switching modes loses none of them.
                for (int i = 0; i < c_iToolbarButtonCount; ++i)
                    if (const QPushButton* b = toolbarButton(i))
                        file.setValue(toolbarKey(i), b->isChecked());
            },
            true, &error);
        // A failed save is only reported. The reload below still runs and takes the states from
        // whatever the file holds.
        if (!saved)
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }
    loadToolbarSettings();
}

// With true, a button is checked only if its default is on, so one that defaults to off stays off;
// with false, every button is cleared. Nothing is saved or shown here.
void HDRPostProcessingDockWidget::ToolbarSetButtonToState(bool state)
{
    for (int i = 0; i < c_iToolbarButtonCount; ++i)
        if (QPushButton* b = toolbarButton(i))
            b->setChecked(kToolbarDefaults[i] && state);
}

void HDRPostProcessingDockWidget::ToolbarAllOnButtonClicked()
{
    // setChecked emits no clicked signal, so the slot has to be called by hand afterwards to store
    // the new states and update the panels.
    ToolbarSetButtonToState(true);
    ToolbarButtonClicked();
}

void HDRPostProcessingDockWidget::ToolbarAllOffButtonClicked()
{
    // Clears the checks first; the call after it writes them out, and the reload then hides every
    // registered panel.
    ToolbarSetButtonToState(false);
    ToolbarButtonClicked();
}

// Ties a panel to a button's index and ignores an index out of range. Only the pointer is stored:
// a second call for the same index replaces the first panel, null detaches it, and visibility
// changes at the next loadToolbarSettings.
void HDRPostProcessingDockWidget::setPanel(int toolbarIndex, QWidget* panel)
{
    if (toolbarIndex >= 0 && toolbarIndex < c_iToolbarButtonCount)
        m_apToolbarPanels[toolbarIndex] = panel;
}
