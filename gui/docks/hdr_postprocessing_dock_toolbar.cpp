// The dock's tool bar: 36 toggle buttons kept in "pptoolbar.ini" that show
// and hide the panel groups, the buttons each mode offers, and the two mode
// buttons.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/widgets/gui_pushbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QStackedWidget>

namespace {

using ButtonMember = GUI::CPushButton* HDRPostProcessingDockWidget::*;

#define TARVO_PP_TOOLBAR_ENTRY(name, on) &HDRPostProcessingDockWidget::m_pToolbar##name##Button,
const ButtonMember kToolbarButtons[HDRPostProcessingDockWidget::c_iToolbarButtonCount] = {
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_ENTRY)};
#undef TARVO_PP_TOOLBAR_ENTRY

#define TARVO_PP_TOOLBAR_KEY(name, on) "m_pToolbar" #name "Button",
const char* const kToolbarKeys[HDRPostProcessingDockWidget::c_iToolbarButtonCount] = {
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_KEY)};
#undef TARVO_PP_TOOLBAR_KEY

#define TARVO_PP_TOOLBAR_ON(name, on) on,
const bool kToolbarDefaults[HDRPostProcessingDockWidget::c_iToolbarButtonCount] = {
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_ON)};
#undef TARVO_PP_TOOLBAR_ON

// What each mode does with a button.
enum EModeShow : signed char
{
    eHIDE = 0,
    eSHOW = 1,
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

constexpr int kEffectParams = HDRPostProcessingDockWidget::c_iToolbarButtonCount - 1;

// Stored text: on unless empty, "0" or "false" in any case.
bool ReadOn(const QString& text)
{
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

GUI::CPushButton* HDRPostProcessingDockWidget::toolbarButton(int index) const
{
    return index >= 0 && index < c_iToolbarButtonCount ? this->*kToolbarButtons[index] : nullptr;
}

QString HDRPostProcessingDockWidget::toolbarKey(int index)
{
    return index >= 0 && index < c_iToolbarButtonCount ? QLatin1String(kToolbarKeys[index]) : QString();
}

bool HDRPostProcessingDockWidget::toolbarDefault(int index)
{
    return index >= 0 && index < c_iToolbarButtonCount && kToolbarDefaults[index];
}

void HDRPostProcessingDockWidget::InitializeEditingMode()
{
    auto* row = new QWidget(m_pContentWidget);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const int height = BaseSize() == 250 ? 32 : 24;
    m_pSplittedModeFinishButton = new GUI::CPushButton(tr("Finalisieren"), row);
    m_pSplittedModeExpertButton = new GUI::CPushButton(tr("Experte"), row);
    for (GUI::CPushButton* b : {m_pSplittedModeFinishButton, m_pSplittedModeExpertButton}) {
        b->setCheckable(true);
        b->setFixedHeight(height);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
    }
    m_pSplittedModeFinishButton->setToolTip(tr("tooltip Finalisieren Button"));
    m_pSplittedModeExpertButton->setToolTip(tr("tooltip Expertenmodus Button"));
    m_pSplittedModeFinishButton->setChecked(true);
    m_pContentLayout->addWidget(row);
}

void HDRPostProcessingDockWidget::InitializeToolbarArea()
{
    auto* bar = new QWidget(m_pContentWidget);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    constexpr int kColumns = 12;
    for (int i = 0; i < c_iToolbarButtonCount; ++i) {
        auto* b = new GUI::CPushButton(bar);
        b->setObjectName(toolbarKey(i));
        b->setIcon(QIcon::fromTheme(toolbarKey(i).mid(10, toolbarKey(i).size() - 16)));
        b->setCheckable(true);
        b->setFlat(true);
        b->setChecked(true);
        b->hide();
        this->*kToolbarButtons[i] = b;
        grid->addWidget(b, i / kColumns, i % kColumns);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::ToolbarButtonClicked);
    }
    m_pToolbarAllOnButton = new GUI::CPushButton(bar);
    m_pToolbarAllOnButton->setIcon(QIcon::fromTheme(QStringLiteral("ToolbarAllOn")));
    m_pToolbarAllOffButton = new GUI::CPushButton(bar);
    m_pToolbarAllOffButton->setIcon(QIcon::fromTheme(QStringLiteral("ToolbarAllOff")));
    grid->addWidget(m_pToolbarAllOnButton, 3, 0);
    grid->addWidget(m_pToolbarAllOffButton, 3, 1);
    connect(m_pToolbarAllOnButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::ToolbarAllOnButtonClicked);
    connect(m_pToolbarAllOffButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::ToolbarAllOffButtonClicked);
    m_pContentLayout->addWidget(bar);
}

void HDRPostProcessingDockWidget::SetupDockWidgetByMode()
{
    const bool stack = m_pStackList && m_pStackList->count() > 0;
    const QPushButton* const modes[2] = {m_pSplittedModeExpertButton, m_pSplittedModeFinishButton};
    for (int column = 0; column < 2; ++column) {
        if (!modes[column] || !modes[column]->isChecked())
            continue;
        for (int i = 0; i < c_iToolbarButtonCount; ++i) {
            GUI::CPushButton* b = toolbarButton(i);
            const EModeShow show = kModeShow[i][column];
            if (b && show != eKEEP)
                b->setVisible(show == eSHOW || (show == eSTACK && stack));
        }
    }
    loadToolbarSettings();
}

void HDRPostProcessingDockWidget::loadToolbarSettings()
{
    const QString folder = userFolder();
    for (int i = 0; i < c_iToolbarButtonCount; ++i)
        if (GUI::CPushButton* b = toolbarButton(i))
            b->setChecked(kToolbarDefaults[i]);
    if (!folder.isEmpty()) {
        QSettings file(folder + QStringLiteral("pptoolbar.ini"), QSettings::IniFormat);
        for (int i = 0; i < c_iToolbarButtonCount; ++i)
            if (GUI::CPushButton* b = toolbarButton(i); b && file.contains(toolbarKey(i)))
                b->setChecked(ReadOn(file.value(toolbarKey(i)).toString()));
    }
    // A panel follows its button's state and whether the mode shows the
    // button (not whether the dock itself is on screen).
    const bool stack = m_pStackList && m_pStackList->count() > 0;
    for (int i = 0; i < c_iToolbarButtonCount; ++i) {
        QWidget* panel = m_apToolbarPanels[i];
        const GUI::CPushButton* b = toolbarButton(i);
        if (!panel || !b)
            continue;
        panel->setVisible(b->isChecked() && !b->isHidden() && (i != kEffectParams || stack));
    }
}

void HDRPostProcessingDockWidget::ToolbarButtonClicked()
{
    const QString folder = userFolder();
    if (!folder.isEmpty()) {
        QSettings file(folder + QStringLiteral("pptoolbar.ini"), QSettings::IniFormat);
        for (int i = 0; i < c_iToolbarButtonCount; ++i)
            if (const GUI::CPushButton* b = toolbarButton(i))
                file.setValue(toolbarKey(i), b->isChecked());
        file.sync();
    }
    loadToolbarSettings();
}

void HDRPostProcessingDockWidget::ToolbarSetButtonToState(bool state)
{
    for (int i = 0; i < c_iToolbarButtonCount; ++i)
        if (GUI::CPushButton* b = toolbarButton(i))
            b->setChecked(kToolbarDefaults[i] && state);
}

void HDRPostProcessingDockWidget::ToolbarAllOnButtonClicked()
{
    ToolbarSetButtonToState(true);
    ToolbarButtonClicked();
}

void HDRPostProcessingDockWidget::ToolbarAllOffButtonClicked()
{
    ToolbarSetButtonToState(false);
    ToolbarButtonClicked();
}

void HDRPostProcessingDockWidget::setPanel(int toolbarIndex, QWidget* panel)
{
    if (toolbarIndex >= 0 && toolbarIndex < c_iToolbarButtonCount)
        m_apToolbarPanels[toolbarIndex] = panel;
}
