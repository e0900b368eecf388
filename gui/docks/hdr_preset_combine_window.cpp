/*
 * Lets the user pick two presets, writes a copy of each to a temporary file, appends both into a
 * result file and previews all three as tiles. Each showing starts a new session: showEvent()
 * takes a result path from the presets dock, fills the combos and has the first combination
 * written, and a change in either combo writes it again. The result file therefore exists on disk
 * before the user confirms; confirming only gives it a name and saves it, and done() deletes it
 * unless m_bConfirmed is set. The info dock's text is replaced while the window is open and put
 * back in done().
 */
#include "gui/docks/hdr_preset_combine_window.h"

#include "foundation/file_helpers.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_infodock_base.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_statistic.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString CombineTooltip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

QString CombineUserFolder()
{
    // The temporary paths append the file name directly to this string, so the folder has to end
    // in a separator.
    return g_pMainWindow ? g_pMainWindow->getUserDataPath() : Helper::GetUserFolder();
}

// A combo box above a display-only tile.
QVBoxLayout* CombineColumn(QWidget* combo, QWidget* tile)
{
    // The layout has no parent until the caller's addLayout() adopts it.
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(combo);
    column->addWidget(tile);
    return column;
}

} // namespace

HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent)
    , m_pPresetsDock(presetsDock)
{
    const bool large = GUI::IsLargeScreen();
    setWindowIcon(QIcon::fromTheme(QStringLiteral("PresetCombine")));
    setWindowTitle(tr("Voreinstellungen kombinieren"));

    auto* box = new QVBoxLayout();
    m_pMainLayout->addLayout(box);
    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("combine_presets_tab"));
    box->addWidget(m_pTabWidget);

    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("combine_addition"));
    // The leading dot limits the rule to plain QWidget objects, so widgets of derived classes on
    // the page do not take this background from it.
    const QString sheet = QStringLiteral(".QWidget { background: #STYLE_BACKGROUND+1; }");
    page->setStyleSheet(g_pMainWindow ? g_pMainWindow->resolveStyleSheet(sheet, 0) : GUI::ResolveStyleSheet(sheet));
    auto* pageLayout = new QVBoxLayout(page);
    // The page keeps the layout's size hint, so it shrinks or grows when showEvent() swaps the
    // tiles for the label.
    pageLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto makeCombo = [page, large](const QString& tooltip) {
        auto* combo = new GUI::CComboBox(page, false);
        combo->setToolTip(CombineTooltip(tooltip));
        combo->setMaxVisibleItems(15);
        combo->setFixedHeight(large ? 32 : 24);
        return combo;
    };
    // These tiles only display a preset, so highlighting is switched off and the buttons are
    // hidden. writeCombination() hides the buttons again after each setPresetFile().
    auto makeTile = [page](const QString& tooltip) {
        auto* tile = new HDRPresetGroupBox(page, true);
        tile->setToolTip(CombineTooltip(tooltip));
        tile->setHighlighted(false);
        tile->m_pPreviewLabel->m_bHighlightEnabled = false;
        tile->hideButtons();
        return tile;
    };
    m_pComboA = makeCombo(tr("PostProcessing Preset A"));
    m_pComboB = makeCombo(tr("PostProcessing Preset B"));
    m_pPresetA = makeTile(tr("tooltip Preset Groupbox A"));
    m_pPresetB = makeTile(tr("tooltip Preset Groupbox B"));
    m_pPresetResult = makeTile(tr("tooltip Preset Groupbox Result"));
    m_pPresetResult->m_pPreviewLabel->setFixedSize(504, 320);
    // Both combos share one slot. It ignores the index it gets, because writeCombination() reads
    // both selections anew.
    connect(m_pComboA, &QComboBox::currentIndexChanged, this, &HDRPresetCombineWindow::presetSelected);
    connect(m_pComboB, &QComboBox::currentIndexChanged, this, &HDRPresetCombineWindow::presetSelected);

    auto* first = new QHBoxLayout();
    first->addLayout(CombineColumn(m_pComboA, m_pPresetA));
    first->addSpacing(10);
    auto* plus = new QLabel(page);
    plus->setPixmap(QIcon::fromTheme(QStringLiteral("PresetCombineAdd")).pixmap(32, 32));
    plus->setAlignment(Qt::AlignCenter);
    plus->setScaledContents(false);
    first->addWidget(plus);
    first->addSpacing(10);
    first->addLayout(CombineColumn(m_pComboB, m_pPresetB));
    pageLayout->addLayout(first);
    auto* second = new QHBoxLayout();
    second->setAlignment(Qt::AlignHCenter);
    second->addWidget(m_pPresetResult);
    pageLayout->addLayout(second);
    m_pNothingLabel = new QLabel(tr("Es gibt keine ladbare Voreinstellung, die kombiniert werden kann."), page);
    m_pNothingLabel->setAlignment(Qt::AlignCenter);
    m_pNothingLabel->hide();
    pageLayout->addWidget(m_pNothingLabel);
    m_pTabWidget->addTab(page, tr("Addieren"));
    // Connected after addTab(), since adding the first page already emits currentChanged and would
    // run tabChanged() before createInfoArea().
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDRPresetCombineWindow::tabChanged);

    auto* buttons = new QHBoxLayout();
    // The empty widget takes the spare width and pushes the two fixed-size buttons to the right.
    buttons->addWidget(new QWidget(this));
    m_pConfirmButton = new QPushButton(tr("Kombinieren"), this);
    m_pConfirmButton->setToolTip(CombineTooltip(tr("Kombinieren ausführen")));
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setToolTip(CombineTooltip(tr("Kombinieren abbrechen")));
    if (g_pMainWindow) {
        g_pMainWindow->setGreenButtonStyle(m_pConfirmButton);
        g_pMainWindow->setRedButtonStyle(m_pCancelButton);
    }
    for (QPushButton* b : {m_pConfirmButton, m_pCancelButton}) {
        b->setFixedSize(large ? 136 : 76, large ? 40 : 34);
        buttons->addWidget(b);
    }
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::cancelClicked);
    box->addLayout(buttons);
    m_pConfirmButton->setFocus();

    createInfoArea();
}

HDRPresetCombineWindow::~HDRPresetCombineWindow() = default;

// The name is fixed, so writeCombination() overwrites the previous copy and done() can find the
// file again without stored state.
QString HDRPresetCombineWindow::tempFilePathA()
{
    return CombineUserFolder() + QStringLiteral("_tempA.ini");
}

QString HDRPresetCombineWindow::tempFilePathB()
{
    return CombineUserFolder() + QStringLiteral("_tempB.ini");
}

void HDRPresetCombineWindow::showCombineMessage(const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Warning, tr("Voreinstellungen kombinieren"), text, QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

void HDRPresetCombineWindow::showEvent(QShowEvent* event)
{
    if (g_pInfoDock) {
        // Has to be saved before tabChanged() below replaces the dock's text.
        m_strSavedInfoText = g_pInfoDock->infoHtml();
        m_bInfoTextSaved = true;
    }
    // Setting the index that is already current emits no signal, so in that case the slot is
    // called directly.
    if (m_pTabWidget->currentIndex() != 0)
        m_pTabWidget->setCurrentIndex(0);
    else
        tabChanged(0);

    // Without a presets dock the path stays empty, which makes the window show the label and keep
    // the confirm button disabled.
    m_strResultFile = m_pPresetsDock ? m_pPresetsDock->createNewPresetFilePath() : QString();
    // Reset for each showing; a flag left from an earlier confirmation would make done() keep an
    // unconfirmed result file.
    m_bConfirmed = false;

    {
        // Filling a combo changes its current index. With the signals blocked, the files are
        // written once by the presetSelected() call below and not during the filling.
        const QSignalBlocker blockA(m_pComboA);
        const QSignalBlocker blockB(m_pComboB);
        m_pComboA->clear();
        m_pComboB->clear();
        int highlighted = 0;
        const int count = m_pPresetsDock ? m_pPresetsDock->presetCount() : 0;
        for (int i = 0; i < count; ++i) {
            const HDRPresetGroupBox* tile = m_pPresetsDock->getPresetGroupBox(i);
            if (tile->m_bLoadFailed)
                continue;
            // Tiles that failed to load are skipped, so combo rows and dock indexes can differ;
            // the item data keeps the dock index. If tile 0 failed and tile 2 is highlighted,
            // tiles 1 and 2 fill rows 0 and 1, and A starts on row 1 with data 2.
            m_pComboA->addItem(QIcon(), tile->title(), i);
            m_pComboB->addItem(QIcon(), tile->title(), i);
            if (tile->m_pPreviewLabel->m_bHighlighted)
                highlighted = m_pComboA->count() - 1;
        }
        m_pComboA->setCurrentIndex(m_pComboA->count() > 0 ? highlighted : -1);
        m_pComboB->setCurrentIndex(m_pComboB->count() > 0 ? 0 : -1);
    }
    // Nothing to combine: the window says so and cannot confirm.
    const bool offered = m_pComboA->count() > 0 && !m_strResultFile.isEmpty();
    // The element type is spelled out because the pointers have different types and the list could
    // not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pComboA, m_pComboB, m_pPresetA, m_pPresetB, m_pPresetResult})
        w->setVisible(offered);
    m_pNothingLabel->setVisible(!offered);
    m_pConfirmButton->setEnabled(offered);
    // Writes the first combination and sets the confirm button by its outcome. When nothing is
    // offered it returns at once and the button stays disabled.
    presetSelected(0);

    m_pComboA->setFixedWidth(m_pPresetA->sizeHint().width());
    m_pComboB->setFixedWidth(m_pPresetB->sizeHint().width());
    HDRInfoDialog::showEvent(event);
}

// Puts the tab's text into the info dock and mirrors the dock's HTML in the window's own browser.
// Without an info dock there is no source for either.
void HDRPresetCombineWindow::tabChanged(int index)
{
    if (!g_pInfoDock)
        return;
    if (index == 0)
        g_pInfoDock->setInfoText(tr("HDRPresetCombineWindow Addition"));
    if (infoBrowser())
        infoBrowser()->setHtml(g_pInfoDock->infoHtml());
}

bool HDRPresetCombineWindow::writeCombination()
{
    if (!m_pPresetsDock || m_strResultFile.isEmpty())
        return false;
    // With no selection the item data is invalid and toInt() gives 0, which would pick the first
    // tile; the index tests below reject that case.
    const HDRPresetGroupBox* tileA = m_pPresetsDock->getPresetGroupBox(m_pComboA->currentData().toInt());
    const HDRPresetGroupBox* tileB = m_pPresetsDock->getPresetGroupBox(m_pComboB->currentData().toInt());
    if (m_pComboA->currentIndex() < 0 || m_pComboB->currentIndex() < 0 || !tileA || !tileB)
        return false;
    // The records as they are in memory, unsaved changes included.
    const CPostProcessing* a = tileA->m_pPostProcessing;
    const CPostProcessing* b = tileB->m_pPostProcessing;
    const QString pathA = tempFilePathA();
    const QString pathB = tempFilePathB();
    // SaveAs() runs on a temporary copy, not on the record the dock's tile holds.
    bool ok = CPostProcessing(*a).SaveAs(pathA, false);
    // The call stands before "&& ok" so that B is written even when A failed, and its tile can
    // still show a preview.
    ok = CPostProcessing(*b).SaveAs(pathB, false) && ok;
    m_pPresetA->setPresetFile(pathA);
    m_pPresetA->hideButtons();
    m_pPresetA->calculatePreview();
    m_pPresetB->setPresetFile(pathB);
    m_pPresetB->hideButtons();
    m_pPresetB->calculatePreview();

    // Removed first, so that after a failed write an earlier combination cannot pass for the
    // current one in confirmClicked().
    QFile::remove(m_strResultFile);
    if (ok) {
        CPostProcessing combined;
        // The order matters: A's operators come first, B's follow.
        combined.AppendFromFile(pathA);
        combined.AppendFromFile(pathB);
        combined.SetDisplayName(a->GetDisplayName() + QStringLiteral(" + ") + b->GetDisplayName());
        combined.SetCategory(QStringLiteral("user"));
        ok = combined.SaveAs(m_strResultFile, false);
    }
    // Loaded on failure too, so the tile no longer shows the previous combination and
    // confirmClicked() can test its m_bLoadFailed.
    m_pPresetResult->setPresetFile(m_strResultFile);
    m_pPresetResult->hideButtons();
    m_pPresetResult->calculatePreview();
    return ok;
}

void HDRPresetCombineWindow::presetSelected(int)
{
    if (m_pComboA->count() == 0 || m_strResultFile.isEmpty())
        return;
    m_pConfirmButton->setEnabled(writeCombination());
}

void HDRPresetCombineWindow::confirmClicked()
{
    // The file is checked again here, because it may have gone since the last combination was
    // written.
    if (m_pComboA->count() == 0 || m_strResultFile.isEmpty() || !QFileInfo::exists(m_strResultFile) ||
        m_pPresetResult->m_bLoadFailed) {
        showCombineMessage(m_pComboA->count() == 0
                               ? tr("Es gibt keine ladbare Voreinstellung, die kombiniert werden kann.")
                               : tr("Die kombinierte Voreinstellung konnte nicht gespeichert werden."));
        return;
    }
    // The proposed name is the one writeCombination() gave, for example "Glow + Mono" for presets
    // named "Glow" and "Mono".
    HDRInputDialog dialog(this, tr("Voreinstellungen kombinieren"), tr("Vergeben sie einen Namen:"),
                          m_pPresetResult->m_pPostProcessing->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(
        GUI::IsLargeScreen()
            ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
            : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    // Cancelling the name returns to the open window with the result file still in place, so the
    // user can change A or B or confirm again.
    if (dialog.exec() != QDialog::Accepted)
        return;
    CPostProcessing* result = m_pPresetResult->m_pPostProcessing;
    result->SetDisplayName(dialog.textValue());
    if (!result->Save(false)) {
        showCombineMessage(tr("Die kombinierte Voreinstellung konnte nicht gespeichert werden."));
        return;
    }
    // Must be set before close(), which leads through reject() to done(), where an unconfirmed
    // result file is deleted.
    m_bConfirmed = true;
    close();
    if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic)
        g_pMainWindow->m_pHDRStatistic->count(QStringLiteral("m_iPresetCreated"), 1);
    // The dock is given the path only after the window has closed; the file survived done()
    // because of m_bConfirmed.
    if (m_pPresetsDock)
        m_pPresetsDock->createNewPresetFromFilePath(m_strResultFile);
}

void HDRPresetCombineWindow::cancelClicked()
{
    close();
}

// The common exit for confirming, cancelling and closing the window, so the clean-up stands here
// and not in the button slots.
void HDRPresetCombineWindow::done(int r)
{
    if (g_pInfoDock && m_bInfoTextSaved)
        g_pInfoDock->setInfoText(m_strSavedInfoText);
    // Cleared so that a further call cannot put an outdated text back into the dock.
    m_bInfoTextSaved = false;
    QFile::remove(tempFilePathA());
    QFile::remove(tempFilePathB());
    if (!m_bConfirmed && !m_strResultFile.isEmpty())
        QFile::remove(m_strResultFile);
    HDRInfoDialog::done(r);
}
