// The dock's groups as far as its frame needs them: each builder makes its
// group (the panel the tool bar shows) and the controls that the modes, the
// expert information area and the group states read. The groups' own
// controls and slots come with their groups.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

QGroupBox* HDRPostProcessingDockWidget::addGroup(const QString& title, int toolbarIndex, const char* toolTipKey)
{
    auto* group = new QGroupBox(title, m_pContentWidget);
    setGroupWidth(group);
    m_pContentLayout->addWidget(group);
    if (toolTipKey)
        group->setToolTip(richToolTip(tr(toolTipKey)));
    new QVBoxLayout(group);
    setPanel(toolbarIndex, group);
    return group;
}

void HDRPostProcessingDockWidget::setGroupWidth(QWidget* group)
{
    const int width = BaseSize() + 254;
    group->setMinimumWidth(width);
    group->setMaximumWidth(width);
}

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
    slider->innerSlider()->setKeyInterval(c_dGroupSliderKeyInterval);
}

// A widget standing for a group's controls, disabled while its function is off.
static QWidget* AddOffContent(QGroupBox* group)
{
    auto* content = new QWidget(group);
    content->setEnabled(false);
    group->layout()->addWidget(content);
    return content;
}

HDRCollapsible* HDRPostProcessingDockWidget::addCollapsible(const QString& title, int toolbarIndex,
                                                            const char* toolTipKey)
{
    auto* group = new HDRCollapsible(m_pContentWidget);
    group->setTitle(title);
    setGroupWidth(group);
    m_pContentLayout->addWidget(group);
    if (toolTipKey) {
        group->setToolTip(richToolTip(tr(toolTipKey)));
        group->moveToolTipToHeadline();
    }
    setPanel(toolbarIndex, group);
    return group;
}

void HDRPostProcessingDockWidget::InitializeExportArea()
{
    auto* row = new QWidget(m_pContentWidget);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    using D = HDRPostProcessingDockWidget;
    struct SSendBackButton
    {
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
        layout->addWidget(button);
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), QIcon()));
        button->setText(QStringLiteral("  ") + tr(b.text));
        button->setToolTip(richToolTip(tr(b.tip)));
        button->setFlat(true);
        button->setFixedHeight(b.height);
        connect(button, &QPushButton::clicked, this, b.slot);
        this->*b.button = button;
    }
    for (const SSendBackButton& b : kButtons)
        (this->*b.button)->hide();
    m_pContentLayout->addWidget(row);
}

void HDRPostProcessingDockWidget::InitializeVideoSplitArea()
{
    std::fill(std::begin(m_apVideoSplitControls), std::end(m_apVideoSplitControls), nullptr);
}

void HDRPostProcessingDockWidget::InitializeFusionProfileArea()
{
    m_pFusionProfileGroupBox = addGroup(tr("HDR-Profil"), eTB_HDRProfile);
    buildFusionProfile();
}

void HDRPostProcessingDockWidget::InitializeHDRAlgorithmArea()
{
    m_pHDRAlgorithmGroupBox = addGroup(tr("HDR-Algorithmus"), eTB_HDRAlgorithm, QT_TR_NOOP("tooltip Tarvo Algorithmen"));
    QWidget* area = m_pHDRAlgorithmGroupBox;
    m_pHDRAlgorithmComboBox = new GUI::CComboBox(area);
    if (g_pOperatorDock)
        for (int i = 0; i < g_pOperatorDock->getOperatorCount(); ++i)
            m_pHDRAlgorithmComboBox->addItem(g_pOperatorDock->getOperatorName(i));
    area->layout()->addWidget(m_pHDRAlgorithmComboBox);
    m_pHDRMode1Button = new QPushButton(area);
    m_pHDRMode1Button->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode1"), QIcon()));
    m_pHDRMode1Button->setCheckable(true);
    m_pHDRMode2Button = new QPushButton(area);
    m_pHDRMode2Button->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode2"), QIcon()));
    m_pHDRMode2Button->setCheckable(true);
    m_pHDRMode2Button->setChecked(true);
    m_pHDRFusionMetricLabel = new QLabel(area);
    m_pHDRFusionMetricComboBox = new QComboBox(area);
    m_pHDRFusionMetricBrowserButton = new QPushButton(area);
    if (g_pOperatorDock && g_pOperatorDock->m_pHDRMetricComboBox) {
        m_pHDRFusionMetricLabel->setText(g_pOperatorDock->m_pHDRMetricLabel->text());
        for (int i = 0; i < g_pOperatorDock->m_pHDRMetricComboBox->count(); ++i)
            m_pHDRFusionMetricComboBox->addItem(g_pOperatorDock->m_pHDRMetricComboBox->itemText(i));
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pHDRMode1Button), static_cast<QWidget*>(m_pHDRMode2Button),
                       static_cast<QWidget*>(m_pHDRFusionMetricLabel),
                       static_cast<QWidget*>(m_pHDRFusionMetricComboBox),
                       static_cast<QWidget*>(m_pHDRFusionMetricBrowserButton)}) {
        area->layout()->addWidget(w);
        w->hide();
    }
    buildFusionAlgorithm();
}

void HDRPostProcessingDockWidget::InitializeExpertInfoArea()
{
    static const char* const kRows[c_iExpertInfoRows] = {
        QT_TR_NOOP("Farbfilter aktiv"),       QT_TR_NOOP("Fotofilm aktiv"),       QT_TR_NOOP("Optimierungs-Assistent aktiv"),
        QT_TR_NOOP("X Color aktiv"),          QT_TR_NOOP("Farbtonung aktiv"),     QT_TR_NOOP("Virtual Detail aktiv"),
        QT_TR_NOOP("Natürliches Korn aktiv"), QT_TR_NOOP("Fraktales Korn aktiv"), QT_TR_NOOP("LUT aktiv"),
        QT_TR_NOOP("NN aktiv"),               QT_TR_NOOP("Focus-Peaking aktiv")};
    m_pExpertInfoGroupBox = addGroup(tr("Informations-Assistent"), eTB_ExpertInfo,
                                     QT_TR_NOOP("tooltip Informations-Assistent"));
    auto* grid = new QGridLayout();
    static_cast<QVBoxLayout*>(m_pExpertInfoGroupBox->layout())->addLayout(grid);
    for (int i = 0; i < c_iExpertInfoRows; ++i) {
        m_apExpertInfoIconButtons[i] = new GUI::CPushButton(m_pExpertInfoGroupBox);
        m_apExpertInfoLabels[i] = new QLabel(tr(kRows[i]), m_pExpertInfoGroupBox);
        m_apExpertInfoClearButtons[i] = new GUI::CPushButton(m_pExpertInfoGroupBox);
        grid->addWidget(m_apExpertInfoIconButtons[i], i, 0);
        grid->addWidget(m_apExpertInfoLabels[i], i, 1);
        grid->addWidget(m_apExpertInfoClearButtons[i], i, 2);
        connect(m_apExpertInfoIconButtons[i], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::finishModeButtonClicked);
        connect(m_apExpertInfoClearButtons[i], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::infoAreaClearButtonClicked);
    }
    m_pExpertInfoNoneLabel = new QLabel(tr("keine Sonderfunktionen aktiv"), m_pExpertInfoGroupBox);
    grid->addWidget(m_pExpertInfoNoneLabel, c_iExpertInfoRows, 0, 1, 3);
}

void HDRPostProcessingDockWidget::InitializeTonemappingPostprocessList(QWidget* parent)
{
    (void)parent;  // the lists live in the dock's contents
    // One panel for both lists: the effects list's button shows them.
    m_pEffectListPanel = new QWidget(m_pContentWidget);
    auto* panelLayout = new QVBoxLayout(m_pEffectListPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_pContentLayout->addWidget(m_pEffectListPanel);
    setPanel(eTB_EffectList, m_pEffectListPanel);

    m_pTonemappingCollapsible = new HDRCollapsible(m_pEffectListPanel);
    m_pTonemappingCollapsible->setTitle(tr("Tonemapping"));
    setGroupWidth(m_pTonemappingCollapsible);
    m_pTonemappingCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pTonemappingCollapsible->setToolTip(richToolTip(tr("tooltip Tonemapping groupBox")));
    m_pTonemappingCollapsible->moveToolTipToHeadline();
    buildImportanceButtons(m_pTonemappingCollapsible, true);
    m_pTonemappingList = new HDRTonemappingListWidget(m_pTonemappingCollapsible);
    m_pTonemappingCollapsible->addWidget(m_pTonemappingList, true, true);
    panelLayout->addWidget(m_pTonemappingCollapsible);

    m_pFilterCollapsible = new HDRCollapsible(m_pEffectListPanel);
    m_pFilterCollapsible->setTitle(tr("Post-Processing Filter"));
    setGroupWidth(m_pFilterCollapsible);
    m_pFilterCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pFilterCollapsible->setToolTip(richToolTip(tr("tooltip Post-Processing Filter groupBox")));
    m_pFilterCollapsible->moveToolTipToHeadline();
    connect(m_pFilterCollapsible, &HDRCollapsible::collapse, this,
            &HDRPostProcessingDockWidget::removeFilterButtonMargins);
    buildImportanceButtons(m_pFilterCollapsible, false);
    static const char* const kButtons[11] = {
        QT_TR_NOOP("alle aktivieren"),   QT_TR_NOOP("360 Grad Panorama"), QT_TR_NOOP("Kantenfilter"),
        QT_TR_NOOP("Geometriefilter"),   QT_TR_NOOP("Belichtungsfilter"), QT_TR_NOOP("Farbfilter"),
        QT_TR_NOOP("Glättungsfilter"),   QT_TR_NOOP("künstlerische Filter"), QT_TR_NOOP("Masken Filter"),
        QT_TR_NOOP("AI Filter"),         QT_TR_NOOP("alle deaktivieren")};
    auto* buttons = new QWidget(m_pFilterCollapsible);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 11; ++i) {
        auto* b = new GUI::CPushButton(buttons);
        b->setToolTip(tr(kButtons[i]));
        b->setCheckable(i > 0 && i < 10);
        b->hide();
        buttonLayout->addWidget(b);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filterButtonClicked);
        if (i == 0)
            m_pFilterAllButton = b;
        else if (i == 10)
            m_pFilterNoneButton = b;
        else
            m_apFilterCategoryButtons[i - 1] = b;
    }
    m_pFilterCollapsible->addWidget(buttons, true, true);
    m_pFilterSearchEdit = new QLineEdit(m_pFilterCollapsible);
    connect(m_pFilterSearchEdit, &QLineEdit::textChanged, this, &HDRPostProcessingDockWidget::updateFilterList);
    m_pFilterCollapsible->addWidget(m_pFilterSearchEdit, true, true);
    m_pFilterList = new HDRPostProcessListWidget(this, m_pFilterCollapsible);
    m_pFilterCollapsible->addWidget(m_pFilterList, true, true);
    panelLayout->addWidget(m_pFilterCollapsible);
}

void HDRPostProcessingDockWidget::buildImportanceButtons(HDRCollapsible* group, bool tonemapping)
{
    struct SButton
    {
        GUI::CPushButton* HDRPostProcessingDockWidget::*button;
        const char* icon;
        const char* tip;
        bool checked;
    };
    // Both lists start with every class shown: the tone-mapping list's
    // catalogue has no operator of class 3 to start with.
    using D = HDRPostProcessingDockWidget;
    static const SButton kTonemapping[4] = {
        {&D::m_pFilterListTMImportanceAllButton, "FilterListTM_ImportanceAll",
         QT_TR_NOOP("Tooltip gewählteTM priority 0 aktivieren"), true},
        {&D::m_pFilterListTMImportance3Button, "FilterListTM_Importance3",
         QT_TR_NOOP("Tooltip gewählteTM priority 3 (AI) aktivieren"), false},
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
    const QSize size(BaseSize() / 4 + 56, GUI::IsLargeScreen() ? 28 : 20);
    for (const SButton& b : tonemapping ? kTonemapping : kFilter) {
        auto* button = new GUI::CPushButton(this, false);
        group->addWidget(button, false, true);
        row->addWidget(button);
        button->setObjectName(QLatin1String(b.icon));
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), QIcon()));
        button->setToolTip(OperatorDock::Wrapped(tr(b.tip)));
        button->setFlat(true);
        button->setCheckable(true);
        button->setChecked(b.checked);
        button->setFixedSize(size);
        connect(button, &QPushButton::clicked, this,
                tonemapping ? &D::filterTMImportanceButtonClicked : &D::filterImportanceButtonClicked);
        this->*b.button = button;
    }
}

void HDRPostProcessingDockWidget::InitializeGreyConversion()
{
    m_pGreyConversionGroupBox = addGroup(tr("Grauwandlung"), eTB_GreyConversion);
    buildGreyConversionControls();
}

void HDRPostProcessingDockWidget::InitializeFilmtypes()
{
    m_pFilmTypGroupBox = addGroup(tr("Filmtyp"), eTB_Filmtypes);
    buildFilmTypeControls();
}

void HDRPostProcessingDockWidget::InitializeColorTones()
{
    m_pColorTonesCollapsible = addCollapsible(tr("Farbtonungen"), eTB_Colortones,
                                              QT_TR_NOOP("tooltip Farbtonungen Groupbox"));
    buildColorTonesControls();
}

void HDRPostProcessingDockWidget::InitializeGrainEngine()
{
    m_pGrainGroupBox = addGroup(tr("Filmkorn"), eTB_Grain, QT_TR_NOOP("tooltip Natural Grain Engine"));
    buildGrainControls();
}

void HDRPostProcessingDockWidget::InitializeSelectivePainter()
{
    m_pSelectivePainterCollapsible = addCollapsible(tr("Selektives Zeichnen"), eTB_SelectivePainter,
                                                    QT_TR_NOOP("tooltip SelectivePainter"));
    buildToolGroup(eTOOL_PAINTER);
}

void HDRPostProcessingDockWidget::InitializeColorModule()
{
    m_pColorModuleGroupBox = addGroup(tr("Farbmodul"), eTB_ColorModule, QT_TR_NOOP("tooltip ColorModule"));
    buildToolGroup(eTOOL_COLORMODULE);
}

void HDRPostProcessingDockWidget::InitializeLUTArea()
{
    m_pLUTGroupBox = addGroup(tr("3D LUT"), eTB_LUT);
    m_pLUTContentWidget = AddOffContent(m_pLUTGroupBox);  // no table loaded
}

void HDRPostProcessingDockWidget::InitializeNNArea()
{
    m_pNNGroupBox = addGroup(tr("Neuronales Netz"), eTB_NeuralNetwork);
    m_pNNContentWidget = AddOffContent(m_pNNGroupBox);  // no network active
}

void HDRPostProcessingDockWidget::InitializeStencilPainter()
{
    m_pStencilCollapsible = addCollapsible(tr("Retusche"), eTB_StencilPainter,
                                           QT_TR_NOOP("tooltip Kratzer & Sensorfehler"));
    buildToolGroup(eTOOL_STENCIL);
}

void HDRPostProcessingDockWidget::InitializeFocusPeakingArea()
{
    m_pFocusPeakingGroupBox = addGroup(tr("Focus Peaking"), eTB_FocusPeaking,
                                      QT_TR_NOOP("tooltip Focus-Peaking Area"));
    m_pFocusPeakingContentWidget = AddOffContent(m_pFocusPeakingGroupBox);  // focus peaking off
    buildFocusPeaking();
}

void HDRPostProcessingDockWidget::InitializeFilterStack(QWidget* parent)
{
    (void)parent;
    const int base = BaseSize();
    m_pFilterStackGroupBox = addGroup(tr("gewählte Filter"), eTB_ChoosenEffects,
                                      QT_TR_NOOP("tooltip gewählte Filter groupBox"));
    m_pStackList = new _QListWidget(this, m_pFilterStackGroupBox);
    m_pStackList->setDragEnabled(true);
    m_pStackList->setDragDropMode(QAbstractItemView::InternalMove);
    m_pStackList->setFixedWidth(base + 230);
    m_pStackList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pFilterStackGroupBox->layout()->addWidget(m_pStackList);
    InitializeStackSwitches(m_pFilterStackGroupBox);
    buildTransferButtons(m_pFilterStackGroupBox, m_pFilterStackGroupBox->layout(), 1);
    InitializeCopyToOriginalButton();
    m_pParameterStack = new QStackedWidget(m_pContentWidget);
    m_pContentLayout->addWidget(m_pParameterStack);
    setPanel(eTB_EffectParams, m_pParameterStack);
    InitializeStackConnections();
}
