// The network panel of the post-processing dock: its frame, the training
// controls, the training image slots and the network option rows. The
// builder only makes, lays out and wires the controls; the slots, the reset
// and the refresh are in hdr_postprocessing_dock_nn_options.cpp.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/screen.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

using NNDock = HDRPostProcessingDockWidget;

// Large / medium / small value by the screen class.
int NNByClass(int large, int medium, int small)
{
    // The default branch also catches any class other than large and medium, so a result is
    // returned in every case.
    switch (GUI::GetScreenClass()) {
    case GUI::eSCREEN_LARGE:
        return large;
    case GUI::eSCREEN_MEDIUM:
        return medium;
    default:
        return small;
    }
}

// Two-way choice: medium and small screens share the second value.
int NNLargeOr(int large, int other)
{
    return GUI::IsLargeScreen() ? large : other;
}

// addLayout makes main the owner of the row, so callers fill the returned layout but must not
// delete it.
QHBoxLayout* NNRow(QVBoxLayout* main)
{
    auto* row = new QHBoxLayout();
    main->addLayout(row);
    return row;
}

// Makes a button owned by the dock, but neither places nor connects it; both are left to the
// caller. An empty icon name or tooltip leaves that property unset.
GUI::CPushButton* NNPushButton(QWidget* dock, const QString& icon, const QString& toolTip, bool flat, bool checkable)
{
    auto* button = new GUI::CPushButton(dock, false);
    // The empty fallback means that a name missing from the theme gives a button without an icon
    // rather than an error.
    if (!icon.isEmpty())
        button->setIcon(QIcon::fromTheme(icon, QIcon()));
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    button->setFlat(flat);
    button->setCheckable(checkable);
    return button;
}

// Returns just the font rule, for example "QDoubleSpinBox { font: 18px; }" on a large screen.
// Callers append it to the existing sheet, because setStyleSheet replaces the whole text.
QString NNSpinFontRule()
{
    return QStringLiteral("QDoubleSpinBox { font: %1px; }").arg(NNByClass(18, 14, 12));
}

// One option button of a row: its member, icon and tooltip key.
struct SNNOptionButton
{
    // Pointer to the dock's field that receives the created button, which lets one loop fill many
    // fields. In the option table a null value marks a row break instead of a button.
    GUI::CPushButton* NNDock::*member;
    const char* icon;
    // Untranslated key. The table entries mark it with QT_TR_NOOP for the translation tools, and
    // tr() looks it up when the button is made.
    const char* tip;
};

} // namespace

// Makes an info button for the caller to place and store. The key arrives as a variable, which the
// translation tools cannot see through, so each call has to mark its literal with QT_TR_NOOP.
GUI::CPushButton* HDRPostProcessingDockWidget::nnInfoButton(const char* toolTipKey)
{
    GUI::CPushButton* b = NNPushButton(this, QStringLiteral("Info"), richToolTip(tr(toolTipKey)), false, false);
    const int side = NNLargeOr(32, 24);
    b->setFixedSize(side, side);
    // All info buttons share this slot, so it has to find out for itself which one was pressed.
    connect(b, &QPushButton::clicked, this, &NNDock::NNInfoButtonClicked);
    return b;
}

// Common form of the panel's number fields: centred, without arrows and of fixed size. The caller
// sets the value, places the box and connects it if needed.
GUI::CDoubleSpinBox* HDRPostProcessingDockWidget::nnSpinBox(const QString& suffix, double minimum, double maximum,
                                                            int decimals, int width)
{
    auto* box = new GUI::CDoubleSpinBox(this);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Callers that want a font rule must append to this sheet, or these arrow rules are lost.
    box->setStyleSheet(QStringLiteral("QDoubleSpinBox::up-button { width: 0px; height: 0px; } "
                                      "QDoubleSpinBox::down-button { width: 0px; height: 0px; }"));
    box->setContextMenuPolicy(Qt::NoContextMenu);
    // valueChanged then comes when the entry is finished and not for each digit: typing 100 does
    // not report 1 and 10 on the way.
    box->setKeyboardTracking(false);
    box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    box->setSuffix(suffix);
    // The decimals must be set before the range, because setRange rounds its limits to them. With
    // Qt's default of two decimals a maximum of 0.999 would turn into 1.00.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setFixedWidth(width);
    box->setFixedHeight(NNLargeOr(34, 26));
    return box;
}

// Builds the panel from top to bottom, and the order of the calls is the order on screen. It is
// also a dependency: buildNNImageRows copies the style of a spin box that buildNNTrainingRows
// creates.
void HDRPostProcessingDockWidget::InitializeNNArea()
{
    // The network count and the list pointer get a defined state before any builder runs;
    // buildNNTopRows sets the pointer and fills the list.
    m_iNNNetworkCount = 0;
    m_pNNComboBox = nullptr;
    m_pNNGroupBox = addGroup(tr("NN Title"), eTB_NeuralNetwork, QT_TR_NOOP("tooltip NN Area no train"));
    // The cast is not checked at run time, so addGroup has to give the group box a QVBoxLayout.
    auto* main = static_cast<QVBoxLayout*>(m_pNNGroupBox->layout());
    buildNNTopRows(main);
    buildNNTrainingRows(main);
    buildNNImageRows(main);
    main->addSpacing(10);
    buildNNOptionRows(main);
    main->addSpacing(-20);
    // Reset and update come last because the controls they work on exist only after all four
    // builders have run.
    ResetNN();
    updateNNArea();
}

void HDRPostProcessingDockWidget::buildNNTopRows(QVBoxLayout* main)
{
    // Side of the square buttons, also used as the height of the import and export buttons further
    // down.
    const int small = NNLargeOr(32, 24);
    auto square = [small](QWidget* w) { w->setFixedSize(small, small); };

    m_pNNTrainButton = NNPushButton(this, QStringLiteral("NN_Train"), richToolTip(tr("Tooltip m_pNNTrainButton")),
                                    false, false);
    m_pNNTrainButton->setText(QStringLiteral("  ") + tr("Train Network"));
    m_pNNTrainButton->setFixedHeight(NNLargeOr(40, 32));
    // The train button gets a row of its own and so takes the full width of the panel.
    NNRow(main)->addWidget(m_pNNTrainButton);
    connect(m_pNNTrainButton, &QPushButton::clicked, this, &NNDock::TrainNNButtonClicked);

    // The reset and active buttons are only made and wired here. They are placed further down, at
    // the two ends of the database row.
    m_pNNResetButton = NNPushButton(this, QStringLiteral("LUTReset"), richToolTip(tr("tooltip m_pNNResetButton")),
                                    true, false);
    square(m_pNNResetButton);
    connect(m_pNNResetButton, &QPushButton::clicked, this, &NNDock::ResetNNButtonClicked);
    m_pNNActiveButton = NNPushButton(this, QStringLiteral("LUTView"), richToolTip(tr("tooltip m_pNNActiveButton")),
                                     true, true);
    square(m_pNNActiveButton);
    // The network starts switched on. setChecked does not emit clicked, so ActiveNNButtonClicked
    // is not run by this.
    m_pNNActiveButton->setChecked(true);
    connect(m_pNNActiveButton, &QPushButton::clicked, this, &NNDock::ActiveNNButtonClicked);

    QHBoxLayout* autoRow = NNRow(main);
    m_pNNAutoUpdateUIButton = NNPushButton(this, QStringLiteral("NN_AutoData"),
                                           richToolTip(tr("tooltip m_pNNAutoUpdateUIButton")), true, true);
    m_pNNAutoUpdateImageButton = NNPushButton(this, QStringLiteral("NN_AutoImage"),
                                              richToolTip(tr("tooltip m_pNNAutoUpdateImageButton")), true, true);
    m_pNNAutoSaveImageButton = NNPushButton(this, QStringLiteral("NN_AutoSave"),
                                            richToolTip(tr("tooltip m_pNNAutoSaveImageButton")), true, true);
    // The three automatic options are checkable and share one slot. No button group ties them
    // together here, so they can be on in any combination.
    for (GUI::CPushButton* b : {m_pNNAutoUpdateUIButton, m_pNNAutoUpdateImageButton, m_pNNAutoSaveImageButton}) {
        b->setFixedHeight(NNLargeOr(36, 28));
        autoRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, &NNDock::NNUpdateAutoButtonClicked);
    }
    main->addSpacing(10);

    m_pNNDatabaseLabel = new QLabel(tr("AI-Filter Datenbank"), this);
    main->addWidget(m_pNNDatabaseLabel);
    QHBoxLayout* databaseRow = NNRow(main);
    m_pNNDatabaseBrowserButton = NNPushButton(this, QStringLiteral("HDRBrowser"),
                                              richToolTip(tr("tooltip NNDatabase Browser Button")), true, false);
    m_pNNDatabaseBrowserButton->setFixedSize(32, NNLargeOr(32, 26));
    connect(m_pNNDatabaseBrowserButton, &QPushButton::clicked, this, &NNDock::NNDatabaseBrowserButtonClicked);
    m_pNNAddDatabaseButton = NNPushButton(this, QStringLiteral("NN_AddToDatabase"),
                                          richToolTip(tr("tooltip NN AddDatabase Button")), true, false);
    square(m_pNNAddDatabaseButton);
    connect(m_pNNAddDatabaseButton, &QPushButton::clicked, this, &NNDock::NNAddDatabaseButtonClicked);

    auto* combo = new GUI::CComboBox(this, false);
    combo->setToolTip(richToolTip(tr("Tooltip NN Database Combobox")));
    combo->setFixedHeight(NNLargeOr(34, 26));
    combo->setMaxVisibleItems(30);
    // The member has to be set before fillNNComboBox, which gets no argument and can reach the new
    // list only through the dock.
    m_pNNComboBox = combo;
    fillNNComboBox();
    GUI::SetCurrentIndex(combo, 0, true);

    m_pNNDelDatabaseButton = NNPushButton(this, QStringLiteral("NN_DelFromDatabase"),
                                          richToolTip(tr("tooltip NN DelDatabase Button")), true, false);
    square(m_pNNDelDatabaseButton);
    connect(m_pNNDelDatabaseButton, &QPushButton::clicked, this, &NNDock::NNDelDatabaseButtonClicked);
    // The empty tooltip argument means that no tooltip is set on this button here.
    m_pNNSetDatabaseFolderButton = NNPushButton(this, QStringLiteral("LUTChangeDatabaseFolder"), QString(), true, false);
    m_pNNSetDatabaseFolderButton->setFixedSize(48, NNLargeOr(30, 26));
    connect(m_pNNSetDatabaseFolderButton, &QPushButton::clicked, this, &NNDock::NNSetDatabaseFolderButtonClicked);
    // The list order is the order from left to right: reset first, active last. The casts are
    // needed because the elements must share one type for the braced list to be deduced.
    for (QWidget* w : {static_cast<QWidget*>(m_pNNResetButton), static_cast<QWidget*>(m_pNNDatabaseBrowserButton),
                       static_cast<QWidget*>(m_pNNAddDatabaseButton), static_cast<QWidget*>(m_pNNComboBox),
                       static_cast<QWidget*>(m_pNNDelDatabaseButton),
                       static_cast<QWidget*>(m_pNNSetDatabaseFolderButton), static_cast<QWidget*>(m_pNNActiveButton)})
        databaseRow->addWidget(w);
    // Connected only now: filling the list emits nothing the panel handles.
    connect(combo, &QComboBox::currentIndexChanged, this, &NNDock::NNComboBoxChanged);

    QHBoxLayout* fileRow = NNRow(main);
    m_pNNImportButton = NNPushButton(this, QStringLiteral("LUTLoadFromFile"),
                                     richToolTip(tr("tooltip NN Import Button")), true, false);
    m_pNNImportButton->setText(QStringLiteral("  ") + tr("NN Import"));
    m_pNNExportButton = NNPushButton(this, QStringLiteral("LUTExport"), richToolTip(tr("tooltip NN Export Button")),
                                     true, false);
    m_pNNExportButton->setText(QStringLiteral("  ") + tr("NN Export"));
    // Both buttons are added without a stretch factor, in the order import, export.
    for (GUI::CPushButton* b : {m_pNNImportButton, m_pNNExportButton}) {
        b->setFixedHeight(small);
        fileRow->addWidget(b);
    }
    connect(m_pNNImportButton, &QPushButton::clicked, this, &NNDock::ImportNNButtonClicked);
    connect(m_pNNExportButton, &QPushButton::clicked, this, &NNDock::ExportNNButtonClicked);
    main->addSpacing(10);

    // The slider runs from 0 to 100 and shows a percent sign, while the value and default set
    // below are relative, with 1.0 as the starting point.
    m_pNNIntensitySlider = new HDRSlider(this, tr("NN Intensity"), QStringLiteral("-"), QStringLiteral("+"),
                                         QStringLiteral("%"), 0, 100, 10, 1, false,
                                         QStringLiteral("stop:0 #3f3f3f, stop:1.0 #bfbfbf"), false, 1);
    main->addWidget(m_pNNIntensitySlider);
    m_pNNIntensitySlider->setToolTip(richToolTip(tr("tooltip NN Intensity Slider")));
    // Start value and default are both 1.0, so a reset returns the slider to where it starts. They
    // are set before the connection below, so building the panel does not call
    // NNIntensitySliderChanged.
    m_pNNIntensitySlider->setValueRelAsReported(1.0f);
    m_pNNIntensitySlider->setDefaultValueRel(1.0f);
    m_pNNIntensitySlider->innerSlider()->setKeyInterval(c_iNNKeyInterval);
    connect(m_pNNIntensitySlider, &HDRSlider::valueUpdated, this, &NNDock::NNIntensitySliderChanged);

    m_pNNProtectLabel = new _QLabel(this);
    m_pNNProtectLabel->setText(tr("NN: Bereiche schützen"));
    main->addWidget(m_pNNProtectLabel);
    m_pNNProtectComboBox = new GUI::CComboBox(this, false);
    m_pNNProtectComboBox->setToolTip(richToolTip(tr("Tooltip NNProtect Combobox")));
    // The entries are filled in before the signal is connected, so the first selection does not
    // reach NNProtectComboBoxChanged as if the user had made it.
    fillProtectMaskComboBox(m_pNNProtectComboBox);
    m_pNNProtectComboBox->setFixedHeight(NNLargeOr(32, 26));
    main->addWidget(m_pNNProtectComboBox);
    connect(m_pNNProtectComboBox, &QComboBox::currentIndexChanged, this, &NNDock::NNProtectComboBoxChanged);
    main->addSpacing(10);
}

void HDRPostProcessingDockWidget::buildNNTrainingRows(QVBoxLayout* main)
{
    const bool large = GUI::IsLargeScreen();
    // Some widths below grow with this size: each is a fraction of it plus a fixed amount.
    const int base = BaseSize();

    m_pNNIterLabel = new QLabel(tr("NN Iteration"), this);
    main->addWidget(m_pNNIterLabel);
    QHBoxLayout* iterRow = NNRow(main);
    m_pNNInfoIterButton = nnInfoButton(QT_TR_NOOP("Tooltip m_pNNInfoIterButton"));
    iterRow->addWidget(m_pNNInfoIterButton);
    // Table order is the order in the row. These buttons are not checkable, so a press acts once
    // and leaves no state behind, unlike the mode buttons below.
    const SNNOptionButton iterButtons[] = {
        {&NNDock::m_pNNIter1Button, "NN_Iter1", QT_TR_NOOP("tooltip m_pNNIter1Button")},
        {&NNDock::m_pNNIter5Button, "NN_Iter5", QT_TR_NOOP("tooltip m_pNNIter5Button")},
        {&NNDock::m_pNNIter10Button, "NN_Iter10", QT_TR_NOOP("tooltip m_pNNIter10Button")},
        {&NNDock::m_pNNIter25Button, "NN_Iter25", QT_TR_NOOP("tooltip m_pNNIter25Button")},
        {&NNDock::m_pNNIter50Button, "NN_Iter50", QT_TR_NOOP("tooltip m_pNNIter50Button")},
        {&NNDock::m_pNNIter100Button, "NN_Iter100", QT_TR_NOOP("tooltip m_pNNIter100Button")},
        {&NNDock::m_pNNIter500Button, "NN_Iter500", QT_TR_NOOP("tooltip m_pNNIter500Button")},
    };
    for (const SNNOptionButton& o : iterButtons) {
        GUI::CPushButton* b =
            NNPushButton(this, QLatin1String(o.icon), richToolTip(tr(o.tip)), true, false);
        b->setFixedHeight(NNLargeOr(32, 24));
        iterRow->addWidget(b);
        // One slot serves the whole row and gets no number from here, so it must tell the buttons
        // apart by itself.
        connect(b, &QPushButton::clicked, this, &NNDock::NNIterButtonClicked);
        // Stores the button in the dock's field named by the table entry. An entry with the wrong
        // member would compile and leave the intended field unset.
        this->*o.member = b;
    }
    // Whole numbers from 1 to 1000. The width uses integer division: a base size of 200 gives 200
    // / 4 + 100 = 150 pixels.
    m_pNNIterSpinBox = nnSpinBox(QStringLiteral(" ") + tr("NN Iterationen"), 1, 1000, 0, base / 4 + 100);
    m_pNNIterSpinBox->setToolTip(richToolTip(tr("Tooltip NN Iter Spinbox")));
    // The font rule is appended to the sheet from nnSpinBox; setting it alone would drop the rules
    // that shrink the arrows to nothing.
    m_pNNIterSpinBox->setStyleSheet(m_pNNIterSpinBox->styleSheet() + NNSpinFontRule());
    iterRow->addWidget(m_pNNIterSpinBox);
    connect(m_pNNIterSpinBox, &QDoubleSpinBox::valueChanged, this, &NNDock::NNIterSpinboxUpdated);

    m_pNNSubdivideModeLabel = new QLabel(tr("NN Subdividing Mode"), this);
    main->addWidget(m_pNNSubdivideModeLabel);
    QHBoxLayout* modeRow = NNRow(main);
    m_pNNInfoSubdivideModeButton = nnInfoButton(QT_TR_NOOP("Tooltip m_pNNInfoSubdivideModeButton"));
    modeRow->addWidget(m_pNNInfoSubdivideModeButton);
    // Unlike the iteration buttons these are checkable and keep their state. No button group is
    // made here, so any rule that only one may be on has to be kept outside this builder.
    const SNNOptionButton modeButtons[] = {
        {&NNDock::m_pNNSubdivideMode1Button, "NN_Subdivide1", QT_TR_NOOP("tooltip m_pNNSubdivideMode1Button")},
        {&NNDock::m_pNNSubdivideMode2Button, "NN_Subdivide2", QT_TR_NOOP("tooltip m_pNNSubdivideMode2Button")},
        {&NNDock::m_pNNSubdivideMode3Button, "NN_Subdivide3", QT_TR_NOOP("tooltip m_pNNSubdivideMode3Button")},
        {&NNDock::m_pNNSubdivideMode4Button, "NN_Subdivide4", QT_TR_NOOP("tooltip m_pNNSubdivideMode4Button")},
    };
    for (const SNNOptionButton& o : modeButtons) {
        GUI::CPushButton* b = NNPushButton(this, QLatin1String(o.icon), richToolTip(tr(o.tip)), true, true);
        b->setFixedHeight(NNLargeOr(40, 32));
        modeRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, &NNDock::NNSubdivideModeButtonClicked);
        this->*o.member = b;
    }

    // The five training values: read when training starts.
    QHBoxLayout* valueRow = NNRow(main);
    // Each of the five boxes gets the same width; a base size of 200 gives 200 / 5 + 46 = 86
    // pixels.
    const int valueWidth = base / 5 + 46;
    m_pNNSubdivideSpinBox = nnSpinBox(QStringLiteral(" Sub"), 1, 100000, 0, valueWidth);
    m_pNNRndSpinBox = nnSpinBox(QStringLiteral(" Rnd"), 0, 65535, 0, valueWidth);
    m_pNNEtaMulSpinBox = nnSpinBox(QStringLiteral(" EtaMul"), 0, 1, 2, valueWidth);
    // The maximum of 0.999 needs the three decimals given here. With two it would be rounded to
    // 1.00 and the value 1 would become possible.
    m_pNNSAmpSpinBox = nnSpinBox(QStringLiteral(" SAmp"), 0, 0.999, 3, valueWidth);
    m_pNNSLenSpinBox = nnSpinBox(QStringLiteral(" SLen"), 1, 500, 0, valueWidth);
    // Start values in the order of the boxes in the loop below: the third, 0.95, goes to
    // m_pNNEtaMulSpinBox. Each lies within its box's range and decimals; setValue would otherwise
    // clamp or round it without notice. A new box needs an entry in both lists.
    const double values[5] = {1, 65535, 0.95, 0.05, 20};
    int i = 0;
    for (GUI::CDoubleSpinBox* box :
         {m_pNNSubdivideSpinBox, m_pNNRndSpinBox, m_pNNEtaMulSpinBox, m_pNNSAmpSpinBox, m_pNNSLenSpinBox}) {
        // No slot is connected to these boxes here, so setting the start values triggers nothing
        // in this builder.
        box->setValue(values[i++]);
        valueRow->addWidget(box);
    }

    m_pNNCheckLabel = new QLabel(tr("NN Check"), this);
    main->addWidget(m_pNNCheckLabel);
    QHBoxLayout* checkRow = NNRow(main);
    m_pNNInfoCheckButton = nnInfoButton(QT_TR_NOOP("Tooltip m_pNNInfoCheckButton"));
    // Off large screens the icon name is empty, so NNPushButton sets none and the button shows its
    // text alone.
    m_pNNCheckImprovementButton =
        NNPushButton(this, large ? QStringLiteral("NN_CheckImprovement") : QString(),
                     richToolTip(tr("tooltip m_pNNCheckImprovementButton")), true, true);
    m_pNNCheckImprovementButton->setText(tr("NN Improvement"));
    m_pNNCheckOverfittingButton = NNPushButton(this, large ? QStringLiteral("NN_CheckOverfit") : QString(),
                                               richToolTip(tr("tooltip m_pNNCheckOverfittingButton")), true, true);
    m_pNNCheckOverfittingButton->setText(tr("NN Overfitting"));
    checkRow->addWidget(m_pNNInfoCheckButton);
    // Neither check button is connected to a slot here; their choice is carried by the checked
    // state alone.
    for (GUI::CPushButton* b : {m_pNNCheckImprovementButton, m_pNNCheckOverfittingButton}) {
        b->setFixedHeight(NNLargeOr(32, 24));
        checkRow->addWidget(b);
    }

    m_pNNTextBrowser = new QTextBrowser(this);
    m_pNNTextBrowser->setReadOnly(true);
    m_pNNTextBrowser->setFixedHeight(80);
    m_pNNTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // The text field starts hidden, and a hidden widget takes no room in the layout. Once shown it
    // has the fixed height of 80 pixels.
    m_pNNTextBrowser->hide();
    main->addWidget(m_pNNTextBrowser);
    main->addSpacing(10);
}

void HDRPostProcessingDockWidget::buildNNImageRows(QVBoxLayout* main)
{
    const bool large = GUI::IsLargeScreen();
    const int small = NNLargeOr(32, 24);
    // Builds one training image slot: a row with info, get, load and save buttons, and a preview
    // below it. The argument selects texts, fields and slots for the original or the destination
    // image. It captures by reference, so it may be called only within this method.
    auto slotRow = [&](bool original) {
        QHBoxLayout* row = NNRow(main);
        GUI::CPushButton* info = original ? nnInfoButton(QT_TR_NOOP("Tooltip m_pNNInfoOriginalImageButton"))
                                          : nnInfoButton(QT_TR_NOOP("Tooltip m_pNNInfoDestinationImageButton"));
        // Both tooltip keys are written out as literals inside tr(), so the translation tools can
        // find them; a key put together at run time would stay unknown to them.
        GUI::CPushButton* get = NNPushButton(
            this, QStringLiteral("NN_GetImage"),
            richToolTip(original ? tr("Tooltip m_pNNGetOriginalImageButton") : tr("Tooltip m_pNNGetDestinationImageButton")),
            false, false);
        get->setFixedSize(small, small);
        GUI::CPushButton* load = NNPushButton(this, QStringLiteral("NN_LoadImage"),
                                              richToolTip(original ? tr("Tooltip m_pNNLoadOriginalImageButton")
                                                                   : tr("Tooltip m_pNNLoadDestinationImageButton")),
                                              false, false);
        // Large screens get the long caption with a gap after the icon, the others a short caption
        // that has its own translation key.
        if (large)
            load->setText(QStringLiteral("  ") +
                          (original ? tr("Load NN Original Image") : tr("Load NN Destination Image")));
        else
            load->setText(original ? tr("Load NN Original Image short") : tr("Load NN Destination Image short"));
        load->setFixedHeight(small);
        GUI::CPushButton* save = NNPushButton(
            this, QStringLiteral("LUTExport"),
            richToolTip(original ? tr("Tooltip m_pNNSaveOriginalImageButton") : tr("Tooltip m_pNNSaveDestinationImageButton")),
            false, false);
        save->setFixedSize(small, small);
        for (QWidget* w : {info, get, load, save})
            row->addWidget(w);
        // The label is made without a parent and gets one when it is added to the layout below.
        // The explicit hide() keeps it invisible when the panel is shown, so a slot without a
        // picture leaves no gap.
        auto* preview = new QLabel();
        preview->hide();
        preview->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        main->addWidget(preview);
        // The local buttons become the dock's fields here, and each branch also connects its own
        // three slots. A control added to the row must be handled in both branches, or one of the
        // two images goes without it.
        if (original) {
            m_pNNInfoOriginalImageButton = info;
            m_pNNGetOriginalImageButton = get;
            m_pNNLoadOriginalImageButton = load;
            m_pNNSaveOriginalImageButton = save;
            m_pNNOriginalImageLabel = preview;
            connect(get, &QPushButton::clicked, this, &NNDock::GetNNOriginalImageButtonClicked);
            connect(load, &QPushButton::clicked, this, &NNDock::LoadNNOriginalImageButtonClicked);
            connect(save, &QPushButton::clicked, this, &NNDock::SaveNNOriginalImageButtonClicked);
        } else {
            m_pNNInfoDestinationImageButton = info;
            m_pNNGetDestinationImageButton = get;
            m_pNNLoadDestinationImageButton = load;
            m_pNNSaveDestinationImageButton = save;
            m_pNNDestinationImageLabel = preview;
            connect(get, &QPushButton::clicked, this, &NNDock::GetNNDestinationImageButtonClicked);
            connect(load, &QPushButton::clicked, this, &NNDock::LoadNNDestinationImageButtonClicked);
            connect(save, &QPushButton::clicked, this, &NNDock::SaveNNDestinationImageButtonClicked);
        }
    };
    // The three steps from here give the order on screen: original image, exchange button,
    // destination image.
    slotRow(true);
    m_pNNExchangeImagesButton = NNPushButton(this, QStringLiteral("NN_ExchangeImages"),
                                             richToolTip(tr("Tooltip m_pNNExchangeImagesButton")), false, false);
    m_pNNExchangeImagesButton->setFixedSize(NNLargeOr(40, 32), small);
    // The stretch factor gives the button the whole row, and the alignment keeps it at its fixed
    // size in the middle instead of at the left edge.
    NNRow(main)->addWidget(m_pNNExchangeImagesButton, 1, Qt::AlignHCenter);
    connect(m_pNNExchangeImagesButton, &QPushButton::clicked, this, &NNDock::NNExchangeImagesButtonClicked);
    slotRow(false);
    // This button is added to main directly and not to a row, so it fills the width of the panel.
    m_pNNCompareTrainImagesButton = NNPushButton(this, QStringLiteral("RadarCompareWindow"),
                                                 richToolTip(tr("Tooltip m_pNNCompareTrainImagesButton")), false, false);
    m_pNNCompareTrainImagesButton->setText(tr("NN Trainingsbilder vergleichen"));
    m_pNNCompareTrainImagesButton->setFixedHeight(small);
    main->addWidget(m_pNNCompareTrainImagesButton);
    connect(m_pNNCompareTrainImagesButton, &QPushButton::clicked, this, &NNDock::CompareNNTrainImagesButtonClicked);

    m_pNNTrainImageGridSizeLabel = new QLabel(tr("NN TrainImage GridSize"), this);
    main->addWidget(m_pNNTrainImageGridSizeLabel);
    QHBoxLayout* gridRow = NNRow(main);
    m_pNNInfoTrainImageGridSizeButton = nnInfoButton(QT_TR_NOOP("Tooltip m_pNNInfoTrainImageGridSizeButton"));
    m_pNNTrainImageGridSizeWidthLabel = new QLabel(tr("NN TrainImage GridSize Width"), this);
    m_pNNTrainImageGridSizeHeightLabel = new QLabel(tr("NN TrainImage GridSize Height"), this);
    // Common width of the two grid boxes: a base size of 210 gives 210 / 7 + 80 = 110 pixels.
    const int gridWidth = BaseSize() / 7 + 80;
    // The grid counts are whole numbers from 1 to 999, so neither direction can be set to zero.
    m_pNNTrainImageGridSizeWidthSpinBox = nnSpinBox(QStringLiteral(" ") + tr("NN Bild(er)"), 1, 999, 0, gridWidth);
    m_pNNTrainImageGridSizeWidthSpinBox->setToolTip(
        richToolTip(tr("Tooltip NN m_pNNTrainImageGridSizeWidthSpinBox")));
    m_pNNTrainImageGridSizeHeightSpinBox = nnSpinBox(QStringLiteral(" ") + tr("NN Bild(er)"), 1, 999, 0, gridWidth);
    m_pNNTrainImageGridSizeHeightSpinBox->setToolTip(
        richToolTip(tr("Tooltip NN m_pNNTrainImageGridSizeHeightSpinBox")));
    // The captions are aligned to the right so that each stands close to the box that follows it.
    for (QLabel* l : {m_pNNTrainImageGridSizeWidthLabel, m_pNNTrainImageGridSizeHeightLabel})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The look is copied from m_pNNIterSpinBox, which must exist by now; this is why
    // buildNNTrainingRows has to run before this method.
    for (GUI::CDoubleSpinBox* box : {m_pNNTrainImageGridSizeWidthSpinBox, m_pNNTrainImageGridSizeHeightSpinBox})
        box->setStyleSheet(m_pNNIterSpinBox->styleSheet() + NNSpinFontRule());
    for (QWidget* w : {static_cast<QWidget*>(m_pNNInfoTrainImageGridSizeButton),
                       static_cast<QWidget*>(m_pNNTrainImageGridSizeWidthLabel),
                       static_cast<QWidget*>(m_pNNTrainImageGridSizeWidthSpinBox),
                       static_cast<QWidget*>(m_pNNTrainImageGridSizeHeightLabel),
                       static_cast<QWidget*>(m_pNNTrainImageGridSizeHeightSpinBox)})
        gridRow->addWidget(w);
}

// Makes the option groups from a table: for each section a caption, an info button and one or more
// rows of checkable buttons, all stored in dock fields through member pointers. What does not fit
// the pattern, such as the channel buttons and extra captions, is corrected after the loop.
void HDRPostProcessingDockWidget::buildNNOptionRows(QVBoxLayout* main)
{
    using Slot = void (NNDock::*)();
    // One option group of the table. The button list only refers to its elements, which live as
    // long as the sections array they are written in; a copy of a section kept beyond this method
    // would refer to elements that no longer exist.
    struct SNNSection
    {
        // Field that receives the caption label; the info member below works in the same way for
        // the info button.
        QLabel* NNDock::*label;
        const char* caption;
        GUI::CPushButton* NNDock::*info;
        const char* infoTip;
        // Buttons of the rows; a null member starts a new row.
        std::initializer_list<SNNOptionButton> buttons;
        int height;  // large screens; others 8 less
        Slot slot;   // null: not connected
    };
    // Row break for the button lists. The loop tests its null member before it reads the icon or
    // the tooltip, so these may be null as well.
    const SNNOptionButton newRow = {nullptr, nullptr, nullptr};
    // Section order and button order are the order on screen. The first section shows the use of
    // newRow: its two breaks split fifteen buttons into three rows of five, and the info button
    // stands at the start of the first row only.
    const SNNSection sections[] = {
        {&NNDock::m_pNNSizeLabel, QT_TR_NOOP("NN Size"), &NNDock::m_pNNInfoSizeButton,
         QT_TR_NOOP("Tooltip m_pNNInfoSizeButton"),
         {{&NNDock::m_pNNSizeChannelButton, "NN_ConvRGB", QT_TR_NOOP("tooltip m_pNNSizeChannelButton")},
          {&NNDock::m_pNNSize2Button, "NN_Size2", QT_TR_NOOP("tooltip m_pNNSize2Button")},
          {&NNDock::m_pNNSize3Button, "NN_Size3", QT_TR_NOOP("tooltip m_pNNSize3Button")},
          {&NNDock::m_pNNSize4Button, "NN_Size4", QT_TR_NOOP("tooltip m_pNNSize4Button")},
          {&NNDock::m_pNNSize5Button, "NN_Size5", QT_TR_NOOP("tooltip m_pNNSize5Button")},
          newRow,
          {&NNDock::m_pNNSize6Button, "NN_Size6", QT_TR_NOOP("tooltip m_pNNSize6Button")},
          {&NNDock::m_pNNSize7Button, "NN_Size7", QT_TR_NOOP("tooltip m_pNNSize7Button")},
          {&NNDock::m_pNNSize8Button, "NN_Size8", QT_TR_NOOP("tooltip m_pNNSize8Button")},
          {&NNDock::m_pNNSize9Button, "NN_Size9", QT_TR_NOOP("tooltip m_pNNSize9Button")},
          {&NNDock::m_pNNSize10Button, "NN_Size10", QT_TR_NOOP("tooltip m_pNNSize10Button")},
          newRow,
          {&NNDock::m_pNNSize11Button, "NN_Size11", QT_TR_NOOP("tooltip m_pNNSize11Button")},
          {&NNDock::m_pNNSize13Button, "NN_Size13", QT_TR_NOOP("tooltip m_pNNSize13Button")},
          {&NNDock::m_pNNSize15Button, "NN_Size15", QT_TR_NOOP("tooltip m_pNNSize15Button")},
          {&NNDock::m_pNNSize17Button, "NN_Size17", QT_TR_NOOP("tooltip m_pNNSize17Button")},
          {&NNDock::m_pNNSize19Button, "NN_Size19", QT_TR_NOOP("tooltip m_pNNSize19Button")}},
         32, &NNDock::NNSizeButtonClicked},
        {&NNDock::m_pNNPrecisionLabel, QT_TR_NOOP("NN Precision"), &NNDock::m_pNNInfoPrecisionButton,
         QT_TR_NOOP("Tooltip m_pNNInfoPrecisionButton"),
         {{&NNDock::m_pNNPrecision20Button, "NN_BlockSize1", QT_TR_NOOP("tooltip m_pNNPrecision20Button")},
          {&NNDock::m_pNNPrecision40Button, "NN_BlockSize2", QT_TR_NOOP("tooltip m_pNNPrecision40Button")},
          {&NNDock::m_pNNPrecision80Button, "NN_BlockSize3", QT_TR_NOOP("tooltip m_pNNPrecision80Button")},
          {&NNDock::m_pNNPrecision160Button, "NN_BlockSize4", QT_TR_NOOP("tooltip m_pNNPrecision160Button")},
          {&NNDock::m_pNNPrecision320Button, "NN_BlockSize5", QT_TR_NOOP("tooltip m_pNNPrecision320Button")},
          {&NNDock::m_pNNPrecisionMaxButton, "NN_BlockSize6", QT_TR_NOOP("tooltip m_pNNPrecisionMaxButton")}},
         32, &NNDock::NNPrecisionButtonClicked},
        {&NNDock::m_pNNDestSizeLabel, QT_TR_NOOP("NN DestSize"), &NNDock::m_pNNInfoDestSizeButton,
         QT_TR_NOOP("Tooltip m_pNNInfoDestSizeButton"),
         {{&NNDock::m_pNNDestChannelButton, "NN_ConvRGB", QT_TR_NOOP("tooltip m_pNNDestChannelButton")},
          {&NNDock::m_pNNDestSize1Button, "NN_DestBlockSize1", QT_TR_NOOP("tooltip m_pNNDestSize1Button")},
          {&NNDock::m_pNNDestSize2Button, "NN_DestBlockSize2", QT_TR_NOOP("tooltip m_pNNDestSize2Button")},
          {&NNDock::m_pNNDestSize3Button, "NN_DestBlockSize3", QT_TR_NOOP("tooltip m_pNNDestSize3Button")}},
         32, &NNDock::NNDestSizeButtonClicked},
        {&NNDock::m_pNNExtendedLayerLabel, QT_TR_NOOP("NN ExtendedLayer"), &NNDock::m_pNNInfoExtendedLayerButton,
         QT_TR_NOOP("Tooltip m_pNNInfoExtendedLayerButton"),
         {{&NNDock::m_pNNExtendedLayer7Button, "NN_ExtendedLayer_L2", QT_TR_NOOP("tooltip m_pNNExtendedLayer7Button")},
          {&NNDock::m_pNNExtendedLayer6Button, "NN_ExtendedLayer_L", QT_TR_NOOP("tooltip m_pNNExtendedLayer6Button")},
          {&NNDock::m_pNNExtendedLayer0Button, "NN_ExtendedLayer_m2", QT_TR_NOOP("tooltip m_pNNExtendedLayer0Button")},
          {&NNDock::m_pNNExtendedLayer1Button, "NN_ExtendedLayer_m1", QT_TR_NOOP("tooltip m_pNNExtendedLayer1Button")},
          {&NNDock::m_pNNExtendedLayer1aButton, "NN_ExtendedLayer_m3",
           QT_TR_NOOP("tooltip m_pNNExtendedLayer1aButton")},
          {&NNDock::m_pNNExtendedLayer2Button, "NN_ExtendedLayer", QT_TR_NOOP("tooltip m_pNNExtendedLayer2Button")},
          {&NNDock::m_pNNExtendedLayer3Button, "NN_ExtendedLayer_p1", QT_TR_NOOP("tooltip m_pNNExtendedLayer3Button")},
          {&NNDock::m_pNNExtendedLayer4Button, "NN_ExtendedLayer_p2", QT_TR_NOOP("tooltip m_pNNExtendedLayer4Button")},
          {&NNDock::m_pNNExtendedLayer5Button, "NN_ExtendedLayer_p3",
           QT_TR_NOOP("tooltip m_pNNExtendedLayer5Button")}},
         40, &NNDock::NNExtendedLayerButtonClicked},
        {&NNDock::m_pNNSpecialLabel, QT_TR_NOOP("NN Special"), &NNDock::m_pNNInfoSpecialButton,
         QT_TR_NOOP("Tooltip m_pNNInfoSpecialButton"),
         {{&NNDock::m_pNNSpecialPositionButton, "NN_Verlauf", QT_TR_NOOP("tooltip m_pNNSpecialPositionButton")},
          {&NNDock::m_pNNSpecialPermutationButton, "NN_Permutation",
           QT_TR_NOOP("tooltip m_pNNSpecialPermutationButton")},
          {&NNDock::m_pNNSpecialContrastButton, "NN_contrast", QT_TR_NOOP("tooltip m_pNNSpecialContrastButton")}},
         40, nullptr},
        {&NNDock::m_pNNConvolutionLabel, QT_TR_NOOP("NN Convolution"), &NNDock::m_pNNInfoConvolutionButton,
         QT_TR_NOOP("Tooltip m_pNNInfoConvolutionButton"),
         {{&NNDock::m_pNNConvolutionBlurChannelsButton, "NN_ConvRGB",
           QT_TR_NOOP("tooltip m_pNNConvolutionBlurChannelsButton")},
          {&NNDock::m_pNNConvolutionBlur1Button, "NN_ConvBlur1", QT_TR_NOOP("tooltip m_pNNConvolutionBlur1Button")},
          {&NNDock::m_pNNConvolutionBlur2Button, "NN_ConvBlur2", QT_TR_NOOP("tooltip m_pNNConvolutionBlur2Button")},
          {&NNDock::m_pNNConvolutionBlur3Button, "NN_ConvBlur3", QT_TR_NOOP("tooltip m_pNNConvolutionBlur3Button")},
          {&NNDock::m_pNNConvolutionBlur4Button, "NN_ConvBlur4", QT_TR_NOOP("tooltip m_pNNConvolutionBlur4Button")},
          newRow,
          {&NNDock::m_pNNConvolutionFX1Button, "NN_ConvMicrodetail", QT_TR_NOOP("tooltip m_pNNConvolutionFX1Button")},
          {&NNDock::m_pNNConvolutionFX2Button, "NN_ConvClarity", QT_TR_NOOP("tooltip m_pNNConvolutionFX2Button")},
          {&NNDock::m_pNNConvolutionFX3Button, "NN_ConvSharpen", QT_TR_NOOP("tooltip m_pNNConvolutionFX3Button")},
          {&NNDock::m_pNNConvolutionFX4Button, "NN_ConvDenoise", QT_TR_NOOP("tooltip m_pNNConvolutionFX4Button")},
          {&NNDock::m_pNNConvolutionFX5Button, "NN_ConvGrain", QT_TR_NOOP("tooltip m_pNNConvolutionFX5Button")}},
         40, &NNDock::NNConvolutionBlurButtonClicked},
        {&NNDock::m_pNNConvolutionGradientLabel, QT_TR_NOOP("NN Convolution Gradient"),
         &NNDock::m_pNNInfoConvolutionGradientButton, QT_TR_NOOP("Tooltip m_pNNInfoConvolutionGradientButton"),
         {{&NNDock::m_pNNConvolutionGradient1Button, "NN_ConvGradient1",
           QT_TR_NOOP("tooltip m_pNNConvolutionGradient1Button")},
          {&NNDock::m_pNNConvolutionGradient2Button, "NN_ConvGradient2",
           QT_TR_NOOP("tooltip m_pNNConvolutionGradient2Button")},
          {&NNDock::m_pNNConvolutionGradient3Button, "NN_ConvGradient3",
           QT_TR_NOOP("tooltip m_pNNConvolutionGradient3Button")},
          {&NNDock::m_pNNConvolutionGradient4Button, "NN_ConvGradient4",
           QT_TR_NOOP("tooltip m_pNNConvolutionGradient4Button")}},
         40, &NNDock::NNConvolutionGradientButtonClicked},
        {&NNDock::m_pNNConvolutionPoolingContourLabel, QT_TR_NOOP("NN Convolution PoolingContour"),
         &NNDock::m_pNNInfoConvolutionPoolingContourButton,
         QT_TR_NOOP("Tooltip m_pNNInfoConvolutionPoolingContourButton"),
         {{&NNDock::m_pNNConvolutionPoolingContour1Button, "NN_PoolingContour1",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingContour1Button")},
          {&NNDock::m_pNNConvolutionPoolingContour2Button, "NN_PoolingContour2",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingContour2Button")},
          {&NNDock::m_pNNConvolutionPoolingContour3Button, "NN_PoolingContour3",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingContour3Button")},
          {&NNDock::m_pNNConvolutionPoolingContour4Button, "NN_PoolingContour4",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingContour4Button")}},
         40, &NNDock::NNConvolutionPoolingContourButtonClicked},
        {&NNDock::m_pNNConvolutionPoolingScaleLabel, QT_TR_NOOP("NN Convolution PoolingScale"),
         &NNDock::m_pNNInfoConvolutionPoolingScaleButton,
         QT_TR_NOOP("Tooltip m_pNNInfoConvolutionPoolingScaleButton"),
         {{&NNDock::m_pNNConvolutionPoolingScale1Button, "NN_PoolingScale1",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingScale1Button")},
          {&NNDock::m_pNNConvolutionPoolingScale2Button, "NN_PoolingScale2",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingScale2Button")},
          {&NNDock::m_pNNConvolutionPoolingScale3Button, "NN_PoolingScale3",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingScale3Button")},
          {&NNDock::m_pNNConvolutionPoolingScale4Button, "NN_PoolingScale4",
           QT_TR_NOOP("tooltip m_pNNConvolutionPoolingScale4Button")}},
         40, &NNDock::NNConvolutionPoolingScaleButtonClicked},
        {&NNDock::m_pNNAveragesLabel, QT_TR_NOOP("NN Averages"), &NNDock::m_pNNInfoAveragesButton,
         QT_TR_NOOP("Tooltip m_pNNInfoAveragesButton"),
         {{&NNDock::m_pNNAveragesLButton, "NN_AverageL", QT_TR_NOOP("tooltip m_pNNAveragesLButton")},
          {&NNDock::m_pNNAveragesRButton, "NN_AverageR", QT_TR_NOOP("tooltip m_pNNAveragesRButton")},
          {&NNDock::m_pNNAveragesGButton, "NN_AverageG", QT_TR_NOOP("tooltip m_pNNAveragesGButton")},
          {&NNDock::m_pNNAveragesBButton, "NN_AverageB", QT_TR_NOOP("tooltip m_pNNAveragesBButton")},
          {&NNDock::m_pNNAveragesRGButton, "NN_AverageY", QT_TR_NOOP("tooltip m_pNNAveragesRGButton")},
          {&NNDock::m_pNNAveragesRBButton, "NN_AverageP", QT_TR_NOOP("tooltip m_pNNAveragesRBButton")},
          {&NNDock::m_pNNAveragesGBButton, "NN_AverageC", QT_TR_NOOP("tooltip m_pNNAveragesGBButton")}},
         40, &NNDock::NNAveragesButtonClicked},
        {&NNDock::m_pNNConvolutionTextureLabel, QT_TR_NOOP("NN Convolution Texturen"),
         &NNDock::m_pNNInfoConvolutionTextureButton, QT_TR_NOOP("Tooltip m_pNNInfoConvolutionTextureButton"),
         {{&NNDock::m_pNNConvolutionTexture1Button, "NN_ConvTexture1",
           QT_TR_NOOP("tooltip m_pNNConvolutionTexture1Button")},
          {&NNDock::m_pNNConvolutionTexture2Button, "NN_ConvTexture2",
           QT_TR_NOOP("tooltip m_pNNConvolutionTexture2Button")},
          {&NNDock::m_pNNConvolutionTexture3Button, "NN_ConvTexture3",
           QT_TR_NOOP("tooltip m_pNNConvolutionTexture3Button")},
          {&NNDock::m_pNNConvolutionTexture4Button, "NN_ConvTexture4",
           QT_TR_NOOP("tooltip m_pNNConvolutionTexture4Button")}},
         40, &NNDock::NNConvolutionTextureButtonClicked},
        {&NNDock::m_pNNGridLabel, QT_TR_NOOP("NN Grid"), &NNDock::m_pNNInfoGridButton,
         QT_TR_NOOP("Tooltip m_pNNInfoGridButton"),
         {{&NNDock::m_pNNGrid2Button, "NN_GridSize2", QT_TR_NOOP("tooltip m_pNNGrid2Button")},
          {&NNDock::m_pNNGrid4Button, "NN_GridSize4", QT_TR_NOOP("tooltip m_pNNGrid4Button")},
          {&NNDock::m_pNNGrid6Button, "NN_GridSize6", QT_TR_NOOP("tooltip m_pNNGrid6Button")},
          {&NNDock::m_pNNGrid8Button, "NN_GridSize8", QT_TR_NOOP("tooltip m_pNNGrid8Button")},
          {&NNDock::m_pNNGrid10Button, "NN_GridSize10", QT_TR_NOOP("tooltip m_pNNGrid10Button")},
          {&NNDock::m_pNNGrid12Button, "NN_GridSize12", QT_TR_NOOP("tooltip m_pNNGrid12Button")}},
         40, &NNDock::NNGridButtonClicked},
        {&NNDock::m_pNNFourierLabel, QT_TR_NOOP("NN Fourier"), &NNDock::m_pNNInfoFourierButton,
         QT_TR_NOOP("Tooltip m_pNNInfoFourierButton"),
         {{&NNDock::m_pNNFourier1Button, "NN_Fourier1", QT_TR_NOOP("tooltip m_pNNFourier1Button")},
          {&NNDock::m_pNNFourier2Button, "NN_Fourier2", QT_TR_NOOP("tooltip m_pNNFourier2Button")},
          {&NNDock::m_pNNFourier3Button, "NN_Fourier3", QT_TR_NOOP("tooltip m_pNNFourier3Button")},
          {&NNDock::m_pNNFourier4Button, "NN_Fourier4", QT_TR_NOOP("tooltip m_pNNFourier4Button")},
          {&NNDock::m_pNNFourier5Button, "NN_Fourier5", QT_TR_NOOP("tooltip m_pNNFourier5Button")},
          {&NNDock::m_pNNFourier6Button, "NN_Fourier6", QT_TR_NOOP("tooltip m_pNNFourier6Button")}},
         40, &NNDock::NNFourierButtonClicked},
    };
    const bool large = GUI::IsLargeScreen();
    // The section is taken by reference, so neither its strings nor its button list are copied.
    for (const SNNSection& s : sections) {
        QLabel* label = new QLabel(tr(s.caption), this);
        this->*s.label = label;
        main->addWidget(label);
        QHBoxLayout* row = NNRow(main);
        // The section's tooltip key goes on untranslated, because nnInfoButton calls tr() on it.
        GUI::CPushButton* info = nnInfoButton(s.infoTip);
        this->*s.info = info;
        row->addWidget(info);
        for (const SNNOptionButton& o : s.buttons) {
            // A break only replaces the current row, so the buttons after it go to the new one. No
            // widget is made for it and no field is written.
            if (!o.member) {
                row = NNRow(main);
                continue;
            }
            // All option buttons are flat and checkable. Qt does not switch the others of a
            // section off, as no button group is made here.
            GUI::CPushButton* b = NNPushButton(this, QLatin1String(o.icon), richToolTip(tr(o.tip)), true, true);
            // Off large screens a height of 40 becomes 32 and one of 32 becomes 24, the same steps
            // as used for the other buttons of the panel.
            b->setFixedHeight(large ? s.height : s.height - 8);
            row->addWidget(b);
            // The NN Special section has no slot, so a click on one of its buttons changes just
            // the checked state.
            if (s.slot)
                connect(b, &QPushButton::clicked, this, s.slot);
            this->*o.member = b;
        }
    }

    // The channel buttons are square and have slots of their own.
    const int channel = NNLargeOr(32, 24);
    // These sizes replace the fixed height from the loop, so they have to be set after it; the
    // fields are also null or outdated before it has run.
    m_pNNSizeChannelButton->setFixedSize(channel, channel);
    m_pNNDestChannelButton->setFixedSize(channel, channel);
    // This size equals its section's height of 40 or 32, so the button becomes square without
    // standing out from its row. It keeps the section's slot NNConvolutionBlurButtonClicked.
    m_pNNConvolutionBlurChannelsButton->setFixedSize(NNLargeOr(40, 32), NNLargeOr(40, 32));
    // The loop connected the size and destination channel buttons to their sections' slots.
    // Without the two disconnects each click would run that slot and the button's own one. The
    // signal and slot named here must match those in the table, or nothing is disconnected.
    disconnect(m_pNNSizeChannelButton, &QPushButton::clicked, this, &NNDock::NNSizeButtonClicked);
    disconnect(m_pNNDestChannelButton, &QPushButton::clicked, this, &NNDock::NNDestSizeButtonClicked);
    connect(m_pNNSizeChannelButton, &QPushButton::clicked, this, &NNDock::NNSizeChannelButtonClicked);
    connect(m_pNNDestChannelButton, &QPushButton::clicked, this, &NNDock::NNDestChannelButtonClicked);

    // The destination size buttons have captions on all screens; the table has no column for
    // button texts, so they are set here.
    m_pNNDestSize1Button->setText(tr("NN DestSize1"));
    m_pNNDestSize2Button->setText(tr("NN DestSize2"));
    m_pNNDestSize3Button->setText(tr("NN DestSize3"));
    // The three special options show their text beside the icon on large screens only; elsewhere
    // icon and tooltip have to do.
    if (large) {
        m_pNNSpecialPositionButton->setText(tr("NN Verläufe einbeziehen"));
        m_pNNSpecialPermutationButton->setText(tr("NN Permutation"));
        m_pNNSpecialContrastButton->setText(tr("NN Contrast"));
    }
}
