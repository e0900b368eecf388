// The dock's groups as far as its frame needs them: each builder makes its
// group (the panel the tool bar shows) and the controls that the modes, the
// expert information area and the group states read. The groups' own
// controls and slots come with their groups.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Builds the dock's groups and wires their controls to its slots. A typical builder creates a box
// of fixed width, appends it to m_pContentLayout, so call order is screen order, and files it with
// setPanel under its tool-bar index; a separate build method then fills it. Rows of similar
// buttons come from static tables whose member pointers name the dock field that receives each new
// widget. InitializeTonemappingPostprocessList has to run before InitializeFilterStack, which
// connects the lists and category buttons made there and skips a list that is null.
QGroupBox* HDRPostProcessingDockWidget::addGroup(const QString& title, int toolbarIndex, const char* toolTipKey)
{
    auto* group = new QGroupBox(title, m_pContentWidget);
    setGroupWidth(group);
    m_pContentLayout->addWidget(group);
    // The key is an untranslated literal marked with QT_TR_NOOP at the call and translated here. A
    // null key leaves the group without a tool tip, as for the fusion profile.
    if (toolTipKey)
        group->setToolTip(richToolTip(tr(toolTipKey)));
    // Passing the group to the constructor installs the layout on it, so callers can fetch it with
    // group->layout(). InitializeExpertInfoArea casts that result to QVBoxLayout without a check
    // and depends on this exact type.
    new QVBoxLayout(group);
    setPanel(toolbarIndex, group);
    return group;
}

// Gives the groups one common width while their height stays free to follow the content.
void HDRPostProcessingDockWidget::setGroupWidth(QWidget* group)
{
    // The lists inside the groups use BaseSize() + 230, so 24 pixels remain for frame and margins.
    // With a base of 100 the group is 354 wide and its list 330. Change both numbers together.
    const int width = BaseSize() + 254;
    group->setMinimumWidth(width);
    group->setMaximumWidth(width);
}

// Applies the usual settings to a slider the caller has already made and returns the same pointer,
// so that creation and setup fit in one expression. A null layout leaves the placing to the
// caller, and an empty tool tip leaves the slider's present one alone.
HDRSlider* HDRPostProcessingDockWidget::groupSlider(HDRSlider* slider, QLayout* layout, const QString& toolTip,
                                                    bool slowKeys)
{
    if (layout)
        layout->addWidget(slider);
    if (!toolTip.isEmpty())
        slider->setToolTip(richToolTip(toolTip));
    if (slowKeys)
        setSlowKeys(slider);
    return slider;
}

void HDRPostProcessingDockWidget::setSlowKeys(HDRSlider* slider)
{
    // The interval belongs to the inner slider, the part that handles the keys, and not to the
    // HDRSlider around it.
    slider->innerSlider()->setKeyInterval(c_dGroupSliderKeyInterval);
}

// Counterpart of addGroup for groups that can be folded. It installs no layout here, because
// content goes in through the HDRCollapsible's own addWidget and addLayout.
HDRCollapsible* HDRPostProcessingDockWidget::addCollapsible(const QString& title, int toolbarIndex,
                                                            const char* toolTipKey)
{
    auto* group = new HDRCollapsible(m_pContentWidget);
    group->setTitle(title);
    setGroupWidth(group);
    m_pContentLayout->addWidget(group);
    if (toolTipKey) {
        // The tool tip has to be set first, since the next call moves what is there to the
        // headline. Otherwise it would belong to the whole group.
        group->setToolTip(richToolTip(tr(toolTipKey)));
        group->moveToolTipToHeadline();
    }
    setPanel(toolbarIndex, group);
    return group;
}

void HDRPostProcessingDockWidget::InitializeExportArea()
{
    using D = HDRPostProcessingDockWidget;
    // One row per button: the dock member to fill, its look, and the slot to call. The texts are
    // only marked with QT_TR_NOOP, because a tr() in a static table would be evaluated once and
    // keep the language of the first call.
    struct SSendBackButton
    {
        // A pointer to a member of the dock, not to a button. It stays valid in a static table and
        // is resolved against the current dock with this->*.
        GUI::CPushButton* D::*button;
        const char* icon;
        const char* text;
        const char* tip;
        int height;
        void (D::*slot)();
    };
    // The three send-back buttons and cancel, each on every screen class at
    // its own height; all hidden until a host hands images over.
    static const SSendBackButton kButtons[4] = {
        {&D::m_pExportLRButton, "PluginSendTo", QT_TR_NOOP("Export -> Lightroom"),
         QT_TR_NOOP("tooltip Abschließen and Export to LR"), 46, &D::exportLRButtonClicked},
        {&D::m_pExportPSButton, "PluginSendTo", QT_TR_NOOP("Export -> Photoshop"),
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop"), 46, &D::exportPSButtonClicked},
        {&D::m_pExportPSEButton, "PluginSendTo", QT_TR_NOOP("Export -> Photoshop Elements"),
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop Elements"), 46, &D::exportPSEButtonClicked},
        {&D::m_pExportCancelButton, "PluginCancel", QT_TR_NOOP("Abbrechen"), QT_TR_NOOP("tooltip Export Abbrechen"), 36,
         &D::exportCancelButtonClicked},
    };
    for (const SSendBackButton& b : kButtons) {
        auto* button = new GUI::CPushButton(this, false);
        // These buttons go into the inner layout and not into m_pContentLayout, so they are no
        // tool-bar panel and setPanel is not called for them.
        m_pInnerLayout->addWidget(button);
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), QIcon()));
        // The two leading spaces keep the text clear of the icon.
        button->setText(QStringLiteral("  ") + tr(b.text));
        button->setToolTip(richToolTip(tr(b.tip)));
        button->setFlat(true);
        button->setFixedHeight(b.height);
        // The colours come from the main window. Without one the buttons keep their default style
        // but still work.
        if (g_pMainWindow) {
            if (b.button == &D::m_pExportCancelButton)
                g_pMainWindow->setRedButtonStyle(button);
            else
                g_pMainWindow->setGreenButtonStyle(button);
        }
        connect(button, &QPushButton::clicked, this, b.slot);
        // The member is set only here, at the end of the pass, so the styling above has to use the
        // local pointer.
        this->*b.button = button;
    }
    // Runs after the members are filled, since it reaches the buttons through them. The
    // parentheses are needed because ->* binds less tightly than the -> that follows.
    for (const SSendBackButton& b : kButtons)
        (this->*b.button)->hide();
}

void HDRPostProcessingDockWidget::InitializeVideoSplitArea()
{
    // This area builds no group. The array is cleared so that its entries hold null and not an
    // indeterminate value for code that tests them.
    std::fill(std::begin(m_apVideoSplitControls), std::end(m_apVideoSplitControls), nullptr);
}

void HDRPostProcessingDockWidget::InitializeFusionProfileArea()
{
    // The group is stored before buildFusionProfile is called. That method takes no argument, so
    // anything it needs from here has to be in the dock's members already.
    m_pFusionProfileGroupBox = addGroup(tr("Focus-Fusions Profile"), eTB_HDRProfile);
    buildFusionProfile();
}

void HDRPostProcessingDockWidget::InitializeHDRAlgorithmArea()
{
    m_pHDRAlgorithmGroupBox = addGroup(tr("Tarvo Algorithmen"), eTB_HDRAlgorithm, QT_TR_NOOP("tooltip Tarvo Algorithmen"));
    buildFusionAlgorithm();
}

void HDRPostProcessingDockWidget::InitializeExpertInfoArea()
{
    using D = HDRPostProcessingDockWidget;
    // Each row of the table describes one special function: a button with its icon, a text, and a
    // button to clear it. A new function needs the three members, a row here and a matching
    // c_iExpertInfoRows. If the constant were larger than the number of rows, the rest would be
    // filled with null member pointers, and the loop below would write through them.
    static const struct
    {
        // Receives the left button of the row, which leads to finishModeButtonClicked.
        GUI::CPushButton* D::*button;
        QLabel* D::*label;
        // Receives the right button of the row, which leads to infoAreaClearButtonClicked.
        GUI::CPushButton* D::*clear;
        const char* icon;
        const char* tip;
        const char* text;
        // Differs by row: the optimizer uses the clear icon, the other rows the default icon.
        const char* clearIcon;
        const char* clearTip;
    } kInfoAreaRows[c_iExpertInfoRows] = {
        {&D::m_pInfoAreaColorFilterButton, &D::m_pInfoAreaColorFilterLabel, &D::m_pInfoAreaColorFilterClearButton,
         "InfoArea_Farbfilter", QT_TR_NOOP("tooltip InfoArea ColorFilter Button"), QT_TR_NOOP("Farbfilter aktiv"),
         "InfoArea_Default", QT_TR_NOOP("tooltip InfoArea ColorFilter Clear Button")},
        {&D::m_pInfoAreaFilmTypeButton, &D::m_pInfoAreaFilmTypeLabel, &D::m_pInfoAreaFilmTypeClearButton,
         "InfoArea_Fotofilm", QT_TR_NOOP("tooltip InfoArea FilmType Button"), QT_TR_NOOP("Fotofilm aktiv"),
         "InfoArea_Default", QT_TR_NOOP("tooltip InfoArea FilmType Clear Button")},
        {&D::m_pInfoAreaOptimizerButton, &D::m_pInfoAreaOptimizerLabel, &D::m_pInfoAreaOptimizerClearButton,
         "InfoArea_Optimizer", QT_TR_NOOP("tooltip InfoArea Optimizer Button"),
         QT_TR_NOOP("Optimierungs-Assistent aktiv"), "InfoArea_Clear",
         QT_TR_NOOP("tooltip InfoArea Optimizer Clear Button")},
        {&D::m_pInfoAreaHSLBlendButton, &D::m_pInfoAreaHSLBlendLabel, &D::m_pInfoAreaHSLBlendClearButton,
         "InfoArea_HSLBlend", QT_TR_NOOP("tooltip InfoArea HSLBlend Button"), QT_TR_NOOP("X Color aktiv"),
         "InfoArea_Default", QT_TR_NOOP("tooltip InfoArea HSLBlend Clear Button")},
        {&D::m_pInfoAreaColorToneButton, &D::m_pInfoAreaColorToneLabel, &D::m_pInfoAreaColorToneClearButton,
         "InfoArea_Farbtonung", QT_TR_NOOP("tooltip InfoArea ColorTone Button"), QT_TR_NOOP("Farbtonung aktiv"),
         "InfoArea_Default", QT_TR_NOOP("tooltip InfoArea ColorTone Clear Button")},
        {&D::m_pInfoAreaVirtualDetailButton, &D::m_pInfoAreaVirtualDetailLabel,
         &D::m_pInfoAreaVirtualDetailClearButton, "InfoArea_VirtualDetail",
         QT_TR_NOOP("tooltip InfoArea VirtualDetail Button"), QT_TR_NOOP("Virtual Detail aktiv"), "InfoArea_Default",
         QT_TR_NOOP("tooltip InfoArea VirtualDetail Clear Button")},
        {&D::m_pInfoAreaGrainAnalogButton, &D::m_pInfoAreaGrainAnalogLabel, &D::m_pInfoAreaGrainAnalogClearButton,
         "InfoArea_Grain", QT_TR_NOOP("tooltip InfoArea GrainAnalog Button"), QT_TR_NOOP("Natürliches Korn aktiv"),
         "InfoArea_Default", QT_TR_NOOP("tooltip InfoArea GrainAnalog Clear Button")},
        {&D::m_pInfoAreaGrainFraktalButton, &D::m_pInfoAreaGrainFraktalLabel, &D::m_pInfoAreaGrainFraktalClearButton,
         "InfoArea_GrainFraktal", QT_TR_NOOP("tooltip InfoArea GrainFraktal Button"),
         QT_TR_NOOP("Fraktales Korn aktiv"), "InfoArea_Default",
         QT_TR_NOOP("tooltip InfoArea GrainFraktal Clear Button")},
        {&D::m_pInfoAreaLUTButton, &D::m_pInfoAreaLUTLabel, &D::m_pInfoAreaLUTClearButton, "InfoArea_LUT",
         QT_TR_NOOP("tooltip InfoArea LUT Button"), QT_TR_NOOP("LUT aktiv"), "InfoArea_Default",
         QT_TR_NOOP("tooltip InfoArea LUT Clear Button")},
        {&D::m_pInfoAreaNNButton, &D::m_pInfoAreaNNLabel, &D::m_pInfoAreaNNClearButton, "InfoArea_NN",
         QT_TR_NOOP("tooltip InfoArea NN Button"), QT_TR_NOOP("NN aktiv"), "InfoArea_Default",
         QT_TR_NOOP("tooltip InfoArea NN Clear Button")},
        {&D::m_pInfoAreaFocusPeakingButton, &D::m_pInfoAreaFocusPeakingLabel, &D::m_pInfoAreaFocusPeakingClearButton,
         "InfoArea_FocusPeaking", QT_TR_NOOP("tooltip InfoArea FocusPeaking Button"),
         QT_TR_NOOP("Focus-Peaking aktiv"), "InfoArea_Default",
         QT_TR_NOOP("tooltip InfoArea FocusPeaking Clear Button")},
    };
    const bool large = GUI::IsLargeScreen();
    // Edge length of the square row buttons in pixels.
    const int a = large ? 28 : 20;
    m_pInfoAreaGroupBox =
        addGroup(tr("Informations-Assistent"), eTB_ExpertInfo, QT_TR_NOOP("tooltip Informations-Assistent"));
    // The cast is valid because addGroup has just installed a QVBoxLayout on this group.
    auto* layout = static_cast<QVBoxLayout*>(m_pInfoAreaGroupBox->layout());
    layout->setContentsMargins(6, large ? 12 : 6, 6, 6);
    layout->setSpacing(4);
    // Both buttons of a row are made here, so they share size and behaviour. The button is added
    // to the row at once, which makes the order of the calls the order from left to right.
    auto rowButton = [this, a](QHBoxLayout* row, const char* icon, const char* tip) {
        auto* button = new GUI::CPushButton(this, false);
        row->addWidget(button);
        button->setFlat(true);
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        button->setToolTip(richToolTip(tr(tip)));
        // The buttons only trigger an action. They keep no pressed state that would have to follow
        // the state of the function.
        button->setCheckable(false);
        button->setFixedSize(a, a);
        return button;
    };
    for (const auto& r : kInfoAreaRows) {
        auto* row = new QHBoxLayout();
        // Index -1 appends, so the rows stand in the order of the table.
        layout->insertLayout(-1, row, 0);
        GUI::CPushButton* button = rowButton(row, r.icon, r.tip);
        // One slot serves the left buttons of all rows. The signal carries a checked flag but not
        // the row, so the slot has to find out by itself which button was clicked.
        connect(button, &QPushButton::clicked, this, &D::finishModeButtonClicked);
        this->*r.button = button;
        auto* label = new QLabel(this);
        row->addWidget(label);
        label->setText(tr(r.text));
        this->*r.label = label;
        GUI::CPushButton* clear = rowButton(row, r.clearIcon, r.clearTip);
        // Shared by the rows in the same way: the slot is not told by the signal which function to
        // clear.
        connect(clear, &QPushButton::clicked, this, &D::infoAreaClearButtonClicked);
        this->*r.clear = clear;
    }
    // The last row holds the text for the case that no special function is active. It is built
    // along with the others, and nothing here decides which rows are shown.
    auto* last = new QHBoxLayout();
    layout->insertLayout(-1, last, 0);
    m_pInfoAreaNoneLabel = new QLabel(this);
    last->addWidget(m_pInfoAreaNoneLabel);
    m_pInfoAreaNoneLabel->setText(tr("keine Sonderfunktionen aktiv"));
}

// Builds the two catalogue lists, tone mapping and post-processing filters, with their importance
// buttons, and the category buttons that filter the second list. The double-click and context-menu
// connections of both lists are made later in InitializeFilterStack.
void HDRPostProcessingDockWidget::InitializeTonemappingPostprocessList(QWidget* parent)
{
    const int base = BaseSize();
    const GUI::EScreenClass screen = GUI::GetScreenClass();
    // The two flags add up to a step: 0 on a small screen, 1 on a medium one, 2 on a large one.
    // The list height below uses the sum.
    const int medium = screen != GUI::eSCREEN_SMALL ? 1 : 0;
    const int large = screen == GUI::eSCREEN_LARGE ? 1 : 0;
    // Gives null when the parent is absent or of another class. The connections to the main
    // window's highlight slot are then left out.
    auto* mainWindow = qobject_cast<HDRMainWindow*>(parent);
    // Both catalogue lists get the same look. The width is fixed and the horizontal scroll bar is
    // off, so a longer entry cannot widen the group.
    auto listLook = [base](QListWidget* list) {
        list->setFixedWidth(base + 230);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    };

    // Tone mapping: no tool-bar button shows this group.
    m_pTonemappingCollapsible = new HDRCollapsible(this);
    m_pTonemappingCollapsible->setTitle(tr("Tonemapping"));
    setGroupWidth(m_pTonemappingCollapsible);
    m_pContentLayout->addWidget(m_pTonemappingCollapsible);
    m_pTonemappingCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pTonemappingCollapsible->setToolTip(richToolTip(tr("tooltip Tonemapping groupBox")));
    m_pTonemappingCollapsible->moveToolTipToHeadline();
    buildImportanceButtons(m_pTonemappingCollapsible, true);
    m_pTonemappingList = new HDRTonemappingListWidget(this);
    m_pTonemappingCollapsible->addWidget(m_pTonemappingList, true, true);
    listLook(m_pTonemappingList);
    // The group starts hidden. Since it is not registered with setPanel, other code has to show it
    // explicitly.
    m_pTonemappingCollapsible->setVisible(false);

    m_pPostProcessCollapsible = new HDRCollapsible(this);
    m_pPostProcessCollapsible->setTitle(tr("Post-Processing Filter"));
    setGroupWidth(m_pPostProcessCollapsible);
    m_pContentLayout->addWidget(m_pPostProcessCollapsible);
    m_pPostProcessCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pPostProcessCollapsible->setToolTip(richToolTip(tr("tooltip Post-Processing Filter groupBox")));
    m_pPostProcessCollapsible->moveToolTipToHeadline();
    setPanel(eTB_EffectList, m_pPostProcessCollapsible);
    buildImportanceButtons(m_pPostProcessCollapsible, false);

    // The category buttons sit in a layout of their own that no widget shows.
    m_pFilterButtonLayout = new QHBoxLayout();
    m_pFilterButtonLayout->setContentsMargins(11, 5, 11, 5);
    m_pFilterButtonLayout->setSpacing(0);
    m_pFilterButtonLayout->setContentsMargins(0, 0, 0, 0);
    using D = HDRPostProcessingDockWidget;
    // One row per button above the filter list. The first and last rows are commands for the whole
    // list, the nine between them are categories.
    struct SCategory
    {
        // Null for the two commands, whose members are chosen by position in the loop.
        QPushButton* D::*button;
        int colour;  // index of the category colour; -1 for the two commands
        // Set only for the commands. A category is recognised by its background colour instead.
        const char* icon;
        const char* tip;
    };
    // The order of the rows is the order of the buttons. The colour numbers do not follow it, so a
    // row can be moved without touching the colours, except for the first one, which the loop
    // knows by its index.
    static const SCategory kCategories[11] = {
        {nullptr, -1, "FilterListAllActive", QT_TR_NOOP("alle aktivieren")},
        {&D::m_pFilterMaskButton, 7, nullptr, QT_TR_NOOP("Masken Filter")},
        {&D::m_pFilterAIButton, 8, nullptr, QT_TR_NOOP("AI Filter")},
        {&D::m_pFilterEnhanceButton, 1, nullptr, QT_TR_NOOP("Kantenfilter")},
        {&D::m_pFilterGeometryButton, 2, nullptr, QT_TR_NOOP("Geometriefilter")},
        {&D::m_pFilterExposureButton, 3, nullptr, QT_TR_NOOP("Belichtungsfilter")},
        {&D::m_pFilterColorizeButton, 4, nullptr, QT_TR_NOOP("Farbfilter")},
        {&D::m_pFilterSmoothButton, 5, nullptr, QT_TR_NOOP("Glättungsfilter")},
        {&D::m_pFilterArtisticButton, 6, nullptr, QT_TR_NOOP("künstlerische Filter")},
        {&D::m_pFilterPanoramaButton, 0, nullptr, QT_TR_NOOP("360 Grad Panorama")},
        {nullptr, -1, "FilterListAllInActive", QT_TR_NOOP("alle deaktivieren")},
    };
    for (int i = 0; i < 11; ++i) {
        const SCategory& c = kCategories[i];
        QPushButton* b = nullptr;
        // A negative colour marks a command. It must be tested first, because such a row has a
        // null member pointer that the other branch would write through. Row 0 fills
        // m_pFilterAllButton and the other command, row 10, fills m_pFilterNoneButton.
        if (c.colour < 0) {
            auto* command = new GUI::CPushButton(this, false);
            command->setIcon(QIcon::fromTheme(QLatin1String(c.icon), QIcon()));
            command->setCheckable(false);
            (i == 0 ? m_pFilterAllButton : m_pFilterNoneButton) = command;
            b = command;
        } else {
            b = new QPushButton(this);
            // Categories keep a checked state and can therefore be switched on and off, unlike the
            // two commands.
            b->setCheckable(true);
            // Panorama has no colour of its own: an unset colour (0, 0, 0, 255).
            const QColor colour = c.colour > 0 ? g_categoryColors[c.colour] : QColor();
            b->setStyleSheet(QString::asprintf("QPushButton { background: rgba(%i,%i,%i,%i); }", colour.red(),
                                               colour.green(), colour.blue(), colour.alpha()));
            this->*c.button = b;
        }
        m_pFilterButtonLayout->addWidget(b);
        b->setFixedSize(18, 18);
        b->setToolTip(richToolTip(tr(c.tip)));
        // Connected before the highlight slot. Qt calls the slots of a signal in the order of
        // their connection, so the filter is handled first and the highlight follows.
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filterButtonClicked);
        if (mainWindow)
            connect(b, &QPushButton::clicked, mainWindow, &HDRMainWindow::highlightPostProcessingDockWidget);
    }

    m_pFilterSearchLineEdit = new GUI::CLineEdit(1, QStringLiteral("LineeditSearch"), this);
    m_pPostProcessCollapsible->addWidget(m_pFilterSearchLineEdit, true, true);
    m_pFilterSearchLineEdit->setToolTip(richToolTip(tr("Tooltip PP Effekt Suchfilter")));
    m_pFilterSearchLineEdit->setMaxLength(100);
    m_pFilterSearchLineEdit->setFixedHeight(large ? 32 : 24);
    m_pFilterSearchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // textChanged also fires when code changes the text, so clearing the field from the program
    // refreshes the list as well.
    connect(m_pFilterSearchLineEdit, &QLineEdit::textChanged, this, &HDRPostProcessingDockWidget::updateFilterList);

    m_pPostProcessList = new HDRPostProcessListWidget(this, this);
    m_pPostProcessCollapsible->addWidget(m_pPostProcessList, true, true);
    // Gives 207 pixels on a small screen, 262 on a medium one and 317 on a large one.
    m_pPostProcessList->setFixedHeight(207 + 55 * (medium + large));
    listLook(m_pPostProcessList);
}

// Adds a row of four importance buttons to either catalogue group. The flag selects the table, and
// with it the members and the initial choice, and also the slot. Both lists thus share one look
// but keep separate buttons and handlers.
void HDRPostProcessingDockWidget::buildImportanceButtons(HDRCollapsible* group, bool tonemapping)
{
    struct SButton
    {
        GUI::CPushButton* HDRPostProcessingDockWidget::*button;
        const char* icon;
        const char* tip;
        // Initial state. Exactly one button in each table starts checked.
        bool checked;
    };
    // The tone-mapping list starts on class 3, the other list on all classes.
    using D = HDRPostProcessingDockWidget;
    // Row order is screen order: here class 3 comes directly after the button for all classes,
    // while the filter table counts 1, 2, 3.
    static const SButton kTonemapping[4] = {
        {&D::m_pFilterListTMImportanceAllButton, "FilterListTM_ImportanceAll",
         QT_TR_NOOP("Tooltip gewählteTM priority 0 aktivieren"), false},
        {&D::m_pFilterListTMImportance3Button, "FilterListTM_Importance3",
         QT_TR_NOOP("Tooltip gewählteTM priority 3 (AI) aktivieren"), true},
        {&D::m_pFilterListTMImportance1Button, "FilterListTM_Importance1",
         QT_TR_NOOP("Tooltip gewählteTM priority 1 aktivieren"), false},
        {&D::m_pFilterListTMImportance2Button, "FilterListTM_Importance2",
         QT_TR_NOOP("Tooltip gewählteTM priority 2 aktivieren"), false},
    };
    static const SButton kFilter[4] = {
        {&D::m_pFilterListImportanceAllButton, "FilterList_ImportanceAll",
         QT_TR_NOOP("Tooltip gewählteFilter priority 0 aktivieren"), true},
        {&D::m_pFilterListImportance1Button, "FilterList_Importance1",
         QT_TR_NOOP("Tooltip gewählteFilter priority 1 aktivieren"), false},
        {&D::m_pFilterListImportance2Button, "FilterList_Importance2",
         QT_TR_NOOP("Tooltip gewählteFilter priority 2 aktivieren"), false},
        {&D::m_pFilterListImportance3Button, "FilterList_Importance3",
         QT_TR_NOOP("Tooltip gewählteFilter priority 3 aktivieren"), false},
    };
    auto* row = new QHBoxLayout();
    group->addLayout(row, true);
    // Four buttons have to fit side by side. With a base of 100 each is 25 + 56 = 81 wide,
    // together 324, which stays within the list width of 330.
    const QSize size(BaseSize() / 4 + 56, GUI::IsLargeScreen() ? 28 : 20);
    // The conditional yields one of the arrays itself only because both have the same type and
    // length. With different sizes they would decay to pointers and the range loop would not
    // compile.
    for (const SButton& b : tonemapping ? kTonemapping : kFilter) {
        auto* button = new GUI::CPushButton(this, false);
        group->addWidget(button, false, true);
        row->addWidget(button);
        button->setObjectName(QLatin1String(b.icon));
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), QIcon()));
        button->setToolTip(OperatorDock::Wrapped(tr(b.tip)));
        button->setFlat(true);
        // Has to come before setChecked, which has no effect on a button that is not checkable.
        button->setCheckable(true);
        button->setChecked(b.checked);
        button->setFixedSize(size);
        // Connected after the initial state is set, and clicked is not emitted by setChecked in
        // any case. Building the row therefore does not filter the list. Whoever fills it has to
        // respect the checked button.
        connect(button, &QPushButton::clicked, this,
                tonemapping ? &D::filterTMImportanceButtonClicked : &D::filterImportanceButtonClicked);
        this->*b.button = button;
    }
}

void HDRPostProcessingDockWidget::InitializeSelectivePainter()
{
    // The panel is a plain group box here, so the collapsible member is null, and code that uses
    // it has to test for that.
    m_pSelectivePainterCollapsible = nullptr;
    m_pSelectivePainterGroupBox = addGroup(tr("lokale Anpassungen"), eTB_SelectivePainter,
                                           QT_TR_NOOP("tooltip SelectivePainter"));
    // One builder serves the painter, the colour module and the stencil, and the argument tells it
    // which. The group is made first so that it exists when the builder runs.
    buildToolGroup(eTOOL_PAINTER);
}

void HDRPostProcessingDockWidget::InitializeColorModule()
{
    m_pColorModuleGroupBox = addGroup(tr("ColorModule Title"), eTB_ColorModule, QT_TR_NOOP("tooltip ColorModule"));
    buildToolGroup(eTOOL_COLORMODULE);
}

void HDRPostProcessingDockWidget::InitializeStencilPainter()
{
    // As with the selective painter, the group box is the panel and the collapsible stays null.
    m_pStencilCollapsible = nullptr;
    m_pStencilGroupBox = addGroup(tr("Kratzer/Sensorverunreinigungen"), eTB_StencilPainter,
                                  QT_TR_NOOP("tooltip Kratzer & Sensorfehler"));
    buildToolGroup(eTOOL_STENCIL);
}

void HDRPostProcessingDockWidget::InitializeFocusPeakingArea()
{
    m_pFocusPeakingGroupBox = addGroup(tr("Focus-Peaking Title"), eTB_FocusPeaking,
                                      QT_TR_NOOP("tooltip Focus-Peaking Area"));
    buildFocusPeaking();
}

// Builds the stack of chosen filters with its controls, then wires the catalogue lists to it: a
// double click in a catalogue adds an operator to the stack, a double click in the stack removes
// it.
void HDRPostProcessingDockWidget::InitializeFilterStack(QWidget* parent)
{
    using D = HDRPostProcessingDockWidget;
    const int base = BaseSize();
    const bool large = GUI::IsLargeScreen();
    auto* mainWindow = qobject_cast<HDRMainWindow*>(parent);

    // Made by hand and not with addGroup, but with the same steps: width, content layout, tool tip
    // and setPanel.
    m_pChoosenFilterGroupBox = new QGroupBox(tr("gewählte Filter"), this);
    setGroupWidth(m_pChoosenFilterGroupBox);
    m_pContentLayout->addWidget(m_pChoosenFilterGroupBox);
    auto* layout = new QVBoxLayout();
    m_pChoosenFilterGroupBox->setLayout(layout);
    layout->setContentsMargins(11, large ? 11 : 5, 11, 11);
    m_pChoosenFilterGroupBox->setToolTip(richToolTip(tr("tooltip gewählte Filter groupBox")));
    setPanel(eTB_ChoosenEffects, m_pChoosenFilterGroupBox);

    // The four stack buttons: hidden, the stack's context menu clicks them.
    auto* firstRow = new QHBoxLayout();
    layout->insertLayout(-1, firstRow);
    layout->setSpacing(3);
    struct SStackButton
    {
        GUI::CPushButton* D::*button;
        const char* icon;
        const char* tip;
    };
    static const SStackButton kStackButtons[4] = {
        {&D::m_pStacklistAllActiveButton, "StacklistAllActive", QT_TR_NOOP("alle gewählten Filter aktivieren")},
        {&D::m_pStacklistUptothisButton, "StacklistUptothis", QT_TR_NOOP("alle bis zum selektierten Filter einschalten")},
        {&D::m_pStacklistOnlythisButton, "StacklistOnlythis", QT_TR_NOOP("nur selektierten Filter einschalten")},
        {&D::m_pStacklistAllInActiveButton, "StacklistAllInActive", QT_TR_NOOP("alle gewählten Filter deaktivieren")},
    };
    // The buttons share choosenFilterButtonClicked, so the slot has to tell them apart. The
    // members set at the end of each pass are needed further down, where the context menu is
    // connected to them.
    for (const SStackButton& b : kStackButtons) {
        auto* button = new GUI::CPushButton(this, false);
        firstRow->addWidget(button);
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), QIcon()));
        button->setToolTip(richToolTip(tr(b.tip)));
        button->setCheckable(false);
        button->setFixedSize(18, 18);
        connect(button, &QPushButton::clicked, this, &D::choosenFilterButtonClicked);
        if (mainWindow)
            connect(button, &QPushButton::clicked, mainWindow, &HDRMainWindow::highlightPostProcessingDockWidget);
        this->*b.button = button;
    }

    m_pChoosenFilterList = new _QListWidget(this, this);
    layout->addWidget(m_pChoosenFilterList);
    m_pChoosenFilterList->setDragEnabled(true);
    // Entries can be dragged only within the list, to change the order of the operators. The new
    // order reaches the dock through orderChanged, connected below.
    m_pChoosenFilterList->setDragDropMode(QAbstractItemView::InternalMove);
    m_iChoosenFilterMaxRows = 30;
    // Uses the row count just stored in the member, so it has to follow that assignment. For 30
    // rows this gives 539 pixels on a small screen, 689 on a medium one and 839 on a large one.
    m_pChoosenFilterList->setFixedHeight(choosenFilterListHeight(m_iChoosenFilterMaxRows));
    m_pChoosenFilterList->setFixedWidth(base + 230);
    m_pChoosenFilterList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pChoosenFilterList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    // The catalogue lists.
    if (m_pTonemappingList) {
        connect(m_pTonemappingList, &QListWidget::itemDoubleClicked, this, &D::addNewOperator);
        connect(m_pTonemappingList, &HDRTonemappingListWidget::contextItemAdd, this, &D::addNewOperator);
    }
    // The lists and this group come from InitializeTonemappingPostprocessList. If that has not run
    // and the members are null, their connections are skipped without a message.
    if (m_pPostProcessCollapsible)
        connect(m_pPostProcessCollapsible, &HDRCollapsible::collapse, this, &D::removeFilterButtonMargins);
    if (m_pPostProcessList) {
        connect(m_pPostProcessList, &QListWidget::itemDoubleClicked, this, &D::addNewOperator);
        // The signal is declared in the tone-mapping list. The filter list can use it because it
        // derives from that class.
        connect(m_pPostProcessList, &HDRTonemappingListWidget::contextItemAdd, this, &D::addNewOperator);
        using Signal = void (HDRPostProcessListWidget::*)();
        // Pairs each context-menu signal of the filter list with the button that does the work. A
        // new category needs an entry here as well as in kCategories, or its button is neither
        // hidden nor reachable from the menu.
        const std::pair<Signal, QPushButton*> clicks[] = {
            {&HDRPostProcessListWidget::contextFilterAll, m_pFilterAllButton},
            {&HDRPostProcessListWidget::contextFilterEnhance, m_pFilterEnhanceButton},
            {&HDRPostProcessListWidget::contextFilterGeometry, m_pFilterGeometryButton},
            {&HDRPostProcessListWidget::contextFilterExposure, m_pFilterExposureButton},
            {&HDRPostProcessListWidget::contextFilterColorize, m_pFilterColorizeButton},
            {&HDRPostProcessListWidget::contextFilterSmooth, m_pFilterSmoothButton},
            {&HDRPostProcessListWidget::contextFilterArtistic, m_pFilterArtisticButton},
            {&HDRPostProcessListWidget::contextFilterMask, m_pFilterMaskButton},
            {&HDRPostProcessListWidget::contextFilterAI, m_pFilterAIButton},
            {&HDRPostProcessListWidget::contextFilterPanorama, m_pFilterPanoramaButton},
            {&HDRPostProcessListWidget::contextFilterNone, m_pFilterNoneButton},
        };
        for (const auto& [signal, button] : clicks) {
            if (!button)
                continue;
            // A menu entry clicks the hidden button, so a checkable button toggles and the slots
            // run as for a mouse click. Hiding does not prevent this, but on a disabled button
            // click() does nothing.
            connect(m_pPostProcessList, signal, button, &QAbstractButton::click);
            button->setVisible(false);
        }
    }

    // The stack list.
    _QListWidget* stack = m_pChoosenFilterList;
    // The stack's connections are direct, so a slot has finished before the emitting code of the
    // list goes on, and the operators are up to date at that point.
    connect(stack, &_QListWidget::itemContextRemoveAllClicked, this, &D::removeAllOperators, Qt::DirectConnection);
    connect(stack, &QListWidget::itemDoubleClicked, this, &D::removeOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::itemContextRemoveClicked, this, &D::removeOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::itemContextCopyClicked, this, &D::copyOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::itemContextResetClicked, this, &D::resetOperator, Qt::DirectConnection);
    // itemChanged also fires when code changes an entry, such as its text or check state. Code
    // that updates the stack list must expect operatorItemChanged to run or block the signals
    // meanwhile.
    connect(stack, &QListWidget::itemChanged, this, &D::operatorItemChanged, Qt::DirectConnection);
    // Also fires when the program changes the current row, for example when the selected entry is
    // removed, so selectOperator is not a sign of a user action.
    connect(stack, &QListWidget::currentRowChanged, this, &D::selectOperator, Qt::DirectConnection);
    connect(stack, &_QListWidget::orderChanged, this, &D::operatorOrderChanged, Qt::DirectConnection);
    using StackSignal = void (_QListWidget::*)();
    const std::pair<StackSignal, GUI::CPushButton*> stackClicks[] = {
        {&_QListWidget::contextFilterAllActivate, m_pStacklistAllActiveButton},
        {&_QListWidget::contextFilterAllToggle, m_pStacklistUptothisButton},
        {&_QListWidget::contextFilterAllSingle, m_pStacklistOnlythisButton},
        {&_QListWidget::contextFilterAllDeactivate, m_pStacklistAllInActiveButton},
    };
    // Same scheme as for the filter list, but without a null test: the four buttons were made
    // above in this method.
    for (const auto& [signal, button] : stackClicks) {
        connect(stack, signal, button, &QAbstractButton::click);
        button->setVisible(false);
    }

    // The three lists as their common base class, for the connections they share. The first two
    // can be null, hence the tests in the loops.
    QListWidget* const lists[3] = {m_pTonemappingList, m_pPostProcessList, m_pChoosenFilterList};
    for (QListWidget* list : lists)
        if (list && mainWindow)
            connect(list, &QListWidget::itemClicked, mainWindow, &HDRMainWindow::highlightPostProcessingDockWidget);
    for (QListWidget* list : lists) {
        if (!list)
            continue;
        // itemEntered needs mouse tracking. Without it the signal would come only while a mouse
        // button is held down.
        list->setAttribute(Qt::WA_MouseTracking, true);
        connect(list, &QListWidget::itemEntered, this, &D::listItemEntered);
    }

    m_pPPIntensitySlider = new HDRSlider(this, tr("globale Intensität"), QStringLiteral("-"), QStringLiteral("+"),
                                         QStringLiteral("%"), 0, 200, 10, 1, false,
                                         QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false, 1);
    layout->addWidget(m_pPPIntensitySlider);
    m_pPPIntensitySlider->setToolTip(richToolTip(tr("tooltip PP Intensität Slider")));
    m_pPPIntensitySlider->setDefaultValueRel(0.5f);
    // The reset comes before the connection, so setting the start value does not call
    // PPIntensityChanged while the dock is still being built.
    m_pPPIntensitySlider->resetToDefault();
    connect(m_pPPIntensitySlider, &HDRSlider::valueUpdated, this, &D::PPIntensityChanged);

    auto* secondRow = new QHBoxLayout();
    layout->insertLayout(-1, secondRow);
    m_pPanoramaModeCheckBox = new QCheckBox(tr("360 Grad Panorama mode"), this);
    secondRow->addWidget(m_pPanoramaModeCheckBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pPanoramaModeCheckBox->setToolTip(richToolTip(tr("tooltip 360 Grad Panorama mode")));
    // clicked reports user actions only. Code that sets the check box with setChecked does not
    // start panoramaModeClicked and has to apply the mode itself.
    connect(m_pPanoramaModeCheckBox, &QCheckBox::clicked, this, &D::panoramaModeClicked);
    // Built hidden but connected, so other code only has to make it visible.
    m_pPanoramaModeCheckBox->setVisible(false);
    m_pRadiusDisplayButton = new GUI::CPushButton(this, false);
    secondRow->addWidget(m_pRadiusDisplayButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_pRadiusDisplayButton->setIcon(QIcon::fromTheme(QStringLiteral("RadiusDisplay"), QIcon()));
    m_pRadiusDisplayButton->setToolTip(richToolTip(tr("Tooltip Radiusanzeige ein/aus")));
    m_pRadiusDisplayButton->setChecked(false);
    m_pRadiusDisplayButton->setCheckable(true);
    m_pRadiusDisplayButton->setFixedSize(18, 18);
    m_pRadiusDisplayButton->setEnabled(true);
    connect(m_pRadiusDisplayButton, &QPushButton::clicked, this, &D::radiusDisplayClicked);

    layout->addSpacing(4);
    m_pCopyToOriginalButton = new GUI::CPushButton(this, false);
    layout->addWidget(m_pCopyToOriginalButton);
    m_pCopyToOriginalButton->setIcon(QIcon::fromTheme(QStringLiteral("Copy2Original"), QIcon()));
    m_pCopyToOriginalButton->setText(QStringLiteral("  ") + tr("copy2original"));
    m_pCopyToOriginalButton->setToolTip(richToolTip(tr("Tooltip CopyToOriginalButton")));
    m_pCopyToOriginalButton->setFlat(true);
    m_pCopyToOriginalButton->setCheckable(false);
    m_pCopyToOriginalButton->setFixedHeight(large ? 32 : 26);
    connect(m_pCopyToOriginalButton, &QPushButton::clicked, this, &D::copyToOriginalClicked);
    layout->addSpacing(4);

    GUI::CPushButton* transfer[3] = {};
    // The array is filled in the order fusion, image, mask, and the assignments below depend on
    // it. All three entries must be set, because the loop after them uses each without a null
    // test.
    buildTransferButtons(this, layout, transfer);
    m_pTransferFusionButton = transfer[0];
    m_pTransferImageButton = transfer[1];
    m_pTransferMaskButton = transfer[2];
    for (GUI::CPushButton* b : transfer) {
        b->setFixedHeight(large ? 40 : 32);
        b->setCheckable(false);
    }

    // The parameter pages come once the catalogue is read.
    m_pOperatorPageStack = new QStackedWidget(this);
    m_pContentLayout->addWidget(m_pOperatorPageStack);
    setPanel(eTB_EffectParams, m_pOperatorPageStack);
}

// Returns the pixel height of the stack list for the given number of rows. The caller passes the
// row count, and the screen class decides the row height.
int HDRPostProcessingDockWidget::choosenFilterListHeight(int rows)
{
    // Single precision throughout: the row height times the rows in float,
    // then truncated (a double product lands a pixel lower for some counts).
    const GUI::EScreenClass screen = GUI::GetScreenClass();
    const float medium = screen != GUI::eSCREEN_SMALL ? 1.0f : 0.0f;
    const float large = screen == GUI::eSCREEN_LARGE ? 1.0f : 0.0f;
    // Row height is 17.9 on a small screen, 22.9 on a medium one and 27.9 on a large one.
    const float rowHeight = 17.9f + 5.0f * medium + 5.0f * large;
    // The product must be rounded to float before the cast. On a small screen with 30 rows it
    // becomes 537, while the same factors multiplied in double give just under 537 and would be
    // cut to 536.
    const float height = rowHeight * float(rows);
    // The cast drops the fraction and does not round. The 2 pixels are added after it, so 0 rows
    // give a height of 2.
    return int(height) + 2;
}
