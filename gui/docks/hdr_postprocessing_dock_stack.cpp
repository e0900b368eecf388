// The stack of chosen operators: list rows bound row for row to the bound
// setting's operators, putting operators on it, copies, moves, check states,
// removal and reset, the page of the current row and its controls, and the
// request for a new post-processing run after each change.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/operators/ai/mp_ai_looks.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/running_work.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QStatusBar>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Blocks an object's signals for the guard's lifetime.
class CSignalBlock
{
public:
    // blockSignals returns the state it replaces, so m_bWas keeps what an outer guard had already
    // set. A null object leaves the guard without effect.
    explicit CSignalBlock(QObject* object)
        : m_pObject(object)
        , m_bWas(object ? object->blockSignals(true) : false)
    {
    }
    ~CSignalBlock()
    {
        // Puts the earlier state back instead of switching signals on: with two nested guards on
        // one list, the end of the inner one leaves the list silent until the outer one ends.
        if (m_pObject)
            m_pObject->blockSignals(m_bWas);
    }
    // A copy would restore the state a second time, and the first of the two to go out of scope
    // would end the silence early.
    CSignalBlock(const CSignalBlock&) = delete;
    CSignalBlock& operator=(const CSignalBlock&) = delete;

private:
    QObject* m_pObject;
    bool m_bWas;
};

// Adding, copying and removing call this after their checks and the user's answer, so a refused
// action passes no code on.
void UsageCode(const char* code)
{
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

// Yes when safety questions are off or the user answers "Ja".
bool Confirmed(QWidget* parent, const QString& title, const QString& text)
{
    // With no main window or no options window the setting cannot be read, and the answer counts
    // as yes: the removal goes ahead without a box.
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    if (!options || !options->m_pAutoSafeBoxCheckBox->isChecked())
        return true;
    HDRMessageBox box(parent, QMessageBox::Question, title, text, HDRPostProcessingDockWidget::tr("Ja"),
                      HDRPostProcessingDockWidget::tr("Nein"));
    box.exec();
    return box.isYesClicked();
}

// Sets the first pairs points of a picker from a block and repaints it.
void LoadPickerPoints(HDRPositionPicker* picker, const float* v, int pairs)
{
    // The block holds x and y in turn, so v must offer 2 * pairs floats. With pairs = 6 the last
    // round reads v[10] and v[11] for point 5.
    for (int k = 0; k < pairs; ++k)
        picker->setPoint(v[2 * k], v[2 * k + 1], unsigned(k));
    picker->updatePreview();
}

float UnitOrZero(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The first item whose id is the block's id, else the last item; the
// opacity from value 1. Neither control reports the change.
void LoadCombo(GUI::CComboBox* combo, GUI::CDoubleSpinBox* spin, const float* v)
{
    {
        const CSignalBlock block(combo);
        // Converting a NaN or a float beyond the int range is undefined in C++, so the id is
        // converted once it is known to be finite and below a million in size.
        const bool valid = std::isfinite(v[0]) && std::fabs(v[0]) < 1.0e6f;
        const int id = valid ? int(v[0]) : 0;
        // The last item is the fallback, and an unusable id skips the search and keeps it. An
        // empty box gives -1, which the test before setCurrentIndex holds back.
        int at = combo->count() - 1;
        // The null test matters for id 0: toInt() of an item without data also gives 0, so such an
        // item would otherwise match.
        for (int i = 0; valid && i < combo->count(); ++i)
            if (combo->itemData(i).toInt() == id && !combo->itemData(i).isNull()) {
                at = i;
                break;
            }
        if (at >= 0)
            combo->setCurrentIndex(at);
    }
    combo->update();
    // With a non-finite opacity the spin box keeps the value it shows.
    if (spin && std::isfinite(v[1])) {
        const CSignalBlock block(spin);
        spin->setValue(double(v[1]));
        spin->update();
    }
}

} // namespace

// ---- catalogue lookups ----

bool HDRPostProcessingDockWidget::isKernelInCatalogue(const QString& kernel) const
{
    return m_lstKernels.contains(kernel, Qt::CaseInsensitive);
}

// Gives the catalogue's own spelling, or a null string for an unknown name. setPostProcessing
// relies on that spelling, as it passes the result to indexOf, which is case-sensitive.
QString HDRPostProcessingDockWidget::catalogueKernelName(const QString& kernel) const
{
    for (const QString& name : m_lstKernels)
        if (name.compare(kernel, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}

// The hash in Qt::UserRole links a list entry to the catalogue. The index found here also serves
// for m_vecCatalogue and for the operator's page, so the three must keep the same order. With
// equal hashes the first one wins; -1 means unknown.
int HDRPostProcessingDockWidget::findOperatorIndex(uint hash) const
{
    for (int i = 0; i < m_vecCatalogueItems.size(); ++i)
        if (m_vecCatalogueItems[i]->data(Qt::UserRole).toUInt() == hash)
            return i;
    return -1;
}

// item() returns null for a row outside the list, so a bad row and an unknown hash both end as -1.
// Callers that need a page turn that into 0 with std::max.
int HDRPostProcessingDockWidget::pageIndexOfRow(int row) const
{
    const QListWidgetItem* item = m_pChoosenFilterList ? m_pChoosenFilterList->item(row) : nullptr;
    return item ? findOperatorIndex(item->data(Qt::UserRole).toUInt()) : -1;
}

// ---- putting operators on the stack ----

QListWidgetItem* HDRPostProcessingDockWidget::addOperator(QListWidgetItem* item, bool select)
{
    // Makes just the list row. The matching record in m_vecOperators is the caller's task, and
    // both must end up at the same index.
    if (!item || !m_pChoosenFilterList)
        return nullptr;
    // The copy carries over text and hash but belongs to no list yet, so the flags and the check
    // state set below cause no itemChanged signal. addItem then hands it to the list, which owns
    // it from there on.
    auto* entry = new QListWidgetItem(*item);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    entry->setCheckState(Qt::Checked);
    m_pChoosenFilterList->addItem(entry);
    if (select) {
        selectOperator(m_pChoosenFilterList->count() - 1);
        loadToolbarSettings();
    }
    updateOperatorItemIcons();
    return entry;
}

QListWidgetItem* HDRPostProcessingDockWidget::addNewOperator(QListWidgetItem* item)
{
    // Without a bound setting there is nothing to put the operator into.
    if (!item || !m_pChoosenFilterList || !m_pPostProcessing)
        return nullptr;
    const int index = findOperatorIndex(item->data(Qt::UserRole).toUInt());
    if (index < 0)
        return nullptr;
    UsageCode("0702_AddNewEffect");
    SPostProcessingOperator op = m_vecCatalogue[index];
    op.bActive = true;
    op.vecParameters = parameterRowsFromPage(index);
    // Asked before the push_back, because the move there leaves op.strKernel without a promised
    // value.
    const bool modelMissing = MP_AIKernelModelMissing(op.strKernel.toLatin1().constData()) != 0;
    // The record goes in before the row: appendStackEntry selects the new last row, and
    // loadOperatorIntoPage finds nothing for a row that has no record.
    m_pPostProcessing->m_vecOperators.push_back(std::move(op));
    QListWidgetItem* entry = appendStackEntry(m_vecCatalogueItems[index]);
    // Without its network the look passes the image through: the status bar
    // says so without stopping the user.
    if (modelMissing && g_pMainWindow)
        g_pMainWindow->statusBar()->showMessage(
            tr("KI-Modell fehlt: %1 lässt das Bild unverändert.").arg(m_vecCatalogueItems[index]->text()));
    return entry;
}

QListWidgetItem* HDRPostProcessingDockWidget::copyOperator(QListWidgetItem* item)
{
    if (!item || !m_pChoosenFilterList || !m_pPostProcessing)
        return nullptr;
    // row() gives -1 for an item of another list, so an entry from the catalogue lists is turned
    // away by the test below.
    const int row = m_pChoosenFilterList->row(item);
    const int index = findOperatorIndex(item->data(Qt::UserRole).toUInt());
    std::vector<SPostProcessingOperator>& ops = m_pPostProcessing->m_vecOperators;
    if (row < 0 || row >= int(ops.size()) || index < 0)
        return nullptr;
    UsageCode("0705_CopyEffect");
    // The copy takes its parameters from the source row and the rest from the catalogue. It starts
    // active even when the source row is unchecked, in step with addOperator, which checks the new
    // row.
    SPostProcessingOperator op = m_vecCatalogue[index];
    op.bActive = true;
    op.vecParameters = ops[size_t(row)].vecParameters;
    ops.push_back(std::move(op));
    return appendStackEntry(item);
}

// Expects the caller to have put the new record at the end of m_vecOperators. Row, flags, page and
// icons are brought up to date first, then one run is requested for the whole step.
QListWidgetItem* HDRPostProcessingDockWidget::appendStackEntry(QListWidgetItem* item)
{
    QListWidgetItem* entry = addOperator(item, false);
    rebuildStackActive();
    selectOperator(m_pChoosenFilterList->count() - 1);
    loadToolbarSettings();
    updateOperatorItemIcons();
    requestStackRun();
    updateListHeader();
    return entry;
}

// ---- binding a setting ----

void HDRPostProcessingDockWidget::setPostProcessing(CPostProcessing* setting)
{
    // A playback of the old setting's entry ends at its next step.
    ++m_uStackGeneration;
    if (setting) {
        m_sBaseTitle = tr("Expertenmodus") + QStringLiteral(": ") + setting->GetDisplayName();
        setActive(false);
        setting->SetFilmType(currentFilmType());
    }
    // Null is allowed and unbinds: the list is emptied, the pickers receive null, and adding or
    // copying an operator then returns without effect.
    m_pPostProcessing = setting;
    if (!m_pChoosenFilterList)
        return;
    m_pChoosenFilterList->clear();
    if (setting) {
        // j moves on only past a kept record; after an erase the next one has slid into its place.
        // For A, X, B with X unknown, index 1 is looked at twice, first for X and then for B.
        std::vector<SPostProcessingOperator>& ops = setting->m_vecOperators;
        // An operator the catalogue does not know has no row and no page: it
        // leaves the setting so that row r stays operator r.
        for (size_t j = 0; j < ops.size();) {
            // A record made without its hash is found by its kernel name.
            const int byName = m_lstKernels.indexOf(catalogueKernelName(ops[j].strKernel));
            if (findOperatorIndex(ops[j].uiKernelHash) < 0 && byName >= 0 && byName < m_vecCatalogue.size())
                ops[j].uiKernelHash = m_vecCatalogue[byName].uiKernelHash;
            if (findOperatorIndex(ops[j].uiKernelHash) >= 0) {
                ++j;
                continue;
            }
            std::printf("%s - Missing Effect: %s\n", setting->GetDisplayName().toUtf8().constData(),
                        ops[j].strKernel.toUtf8().constData());
            ops.erase(ops.begin() + std::ptrdiff_t(j));
        }
        std::fflush(stdout);
        // The lookup cannot give -1 here, since the loop above kept records with a known hash
        // only. With three records the last, j = 2, is selected, so the page is loaded once and
        // not per row.
        for (size_t j = 0; j < ops.size(); ++j)
            addOperator(m_vecCatalogueItems[findOperatorIndex(ops[j].uiKernelHash)], j + 1 == ops.size());
        // addOperator has checked every row, so the rows of inactive records are unchecked here.
        // The blocked signals keep these corrections from being taken for clicks of the user.
        const CSignalBlock block(m_pChoosenFilterList);
        for (int r = 0; r < int(ops.size()) && r < m_pChoosenFilterList->count(); ++r) {
            ops[size_t(r)].strName = m_pChoosenFilterList->item(r)->text();
            if (!ops[size_t(r)].bActive)
                m_pChoosenFilterList->item(r)->setCheckState(Qt::Unchecked);
        }
    }
    rebuildStackActive();
    // The pickers of all pages get the new setting, not just those of the shown one, because
    // switching pages does not repeat this step.
    for (const SOperatorPageControls& page : m_vecPages)
        for (const PageControlList<HDRPositionPicker>* list :
             {&page.m_vecPositionPickers, &page.m_vecLinePickers, &page.m_vecSplinePickers, &page.m_vecGeometryPickers})
            for (HDRPositionPicker* picker : *list) {
                picker->updateImageSize();
                picker->setPostProcessing(setting);
            }
    // Replaces the selection of the last row made while filling. With an empty stack it refreshes
    // the toolbar and switches the radius display off.
    selectOperator(0);
    updateListHeader();
}

// ---- selection and the page's controls ----

void HDRPostProcessingDockWidget::selectOperator(int row)
{
    // A list that has lost its current row reports -1 by itself, and that is ignored. A direct
    // call goes on and is checked against the row count below.
    if (!m_pChoosenFilterList || (sender() == m_pChoosenFilterList && row < 0))
        return;
    // Taking an item out reports a new current row while its record is
    // still there: the removal selects once it is done.
    if (m_bTakingStackItem)
        return;
    bool radius = false;
    if (m_pChoosenFilterList->count() == 0) {
        loadToolbarSettings();
    } else {
        if (row < 0 || row >= m_pChoosenFilterList->count())
            return;
        // An entry the catalogue does not know is served by page 0.
        const int page = std::max(pageIndexOfRow(row), 0);
        if (m_pOperatorPageStack && page < m_pOperatorPageStack->count())
            m_pOperatorPageStack->setCurrentIndex(page);
        loadToolbarSettings();
        {
            // setCurrentRow would report the change and lead back into this method.
            const CSignalBlock block(m_pChoosenFilterList);
            m_pChoosenFilterList->setCurrentRow(row);
        }
        radius = loadOperatorIntoPage(row);
    }
    rebuildStackActive();
    if (m_pRadiusDisplayButton)
        m_pRadiusDisplayButton->setEnabled(radius);
    if (!radius)
        MP_UI_SetDisplayRadius(0.0f);
    // Only the page's repaint: this runs inside the post-processing work.
    ProcessWorkEvents();
    if (g_pMainWindow && g_pMainWindow->m_pImagePreview)
        g_pMainWindow->m_pImagePreview->repaint();
}

// Copies the record's blocks into the page. Entries of the same operator share that page, so
// without this step it would go on showing the values of the entry viewed before. The result tells
// whether one of the loaded sliders is a radius.
bool HDRPostProcessingDockWidget::loadOperatorIntoPage(int row)
{
    if (!m_pPostProcessing || row < 0 || row >= int(m_pPostProcessing->m_vecOperators.size()) || m_vecPages.isEmpty())
        return false;
    const int page = std::max(pageIndexOfRow(row), 0);
    if (page >= m_vecPages.size())
        return false;
    const SOperatorPageControls& c = pageControls(page);
    bool radius = false;
    // The j-th block of a kind goes to the j-th control of that kind; blocks
    // beyond a kind's controls (from a damaged preset) are skipped.
    int next[eGEO + 1] = {};
    for (const SParameterBlock& block : m_pPostProcessing->m_vecOperators[size_t(row)].vecParameters) {
        const int kind = block.eType;
        // The type indexes next below, so a value outside eSLIDER to eGEO has to be dropped before
        // it is used.
        if (kind < eSLIDER || kind > eGEO)
            continue;
        // Counts per kind and not over the whole record: the blocks slider, combo, slider go to
        // slider 0, combo box 0 and slider 1.
        const int j = next[kind]++;
        const float* v = block.pfValues;
        switch (kind) {
        case eSLIDER:
            if (j < c.m_vecSliders.size()) {
                HDRSlider* slider = c.m_vecSliders[j];
                // A non-finite stored value shows the slider's default; the record itself is not
                // changed here.
                slider->setValueRelAsReported(std::isfinite(v[0]) ? v[0] : slider->defaultValueRel());
                radius = radius || slider->m_bIsRadius;
            }
            break;
        case ePOS:
            if (j < c.m_vecPositionPickers.size())
                LoadPickerPoints(c.m_vecPositionPickers[j], v, 1);
            break;
        case eLINE:
            if (j < c.m_vecLinePickers.size())
                LoadPickerPoints(c.m_vecLinePickers[j], v, 2);
            break;
        case eSPLINE:
            // A spline block holds six points, v[0] to v[11]. The preset can be matched only after
            // they are in the picker.
            if (j < c.m_vecSplinePickers.size()) {
                LoadPickerPoints(c.m_vecSplinePickers[j], v, 6);
                c.m_vecSplinePickers[j]->selectMatchingSplinePreset();
            }
            break;
        case eCOLOR:
            if (j < c.m_vecColorPickers.size()) {
                HDRPositionPicker* picker = c.m_vecColorPickers[j];
                // The three colour values sit at places 2 to 4 of the block; places 0 and 1 are
                // not read here.
                picker->setColor(UnitOrZero(v[2]), UnitOrZero(v[3]), UnitOrZero(v[4]));
                picker->updatePreview();
            }
            break;
        case eCOMBO:
            // j is tested against the combo boxes alone, so m_vecOpacitySpinBoxes must have an
            // entry for each of them.
            if (j < c.m_vecComboBoxes.size())
                LoadCombo(c.m_vecComboBoxes[j], c.m_vecOpacitySpinBoxes[j], v);
            break;
        case eGEO:
            if (j < c.m_vecGeometryPickers.size())
                LoadPickerPoints(c.m_vecGeometryPickers[j], v, int(HDRPositionPicker::kPairs));
            break;
        }
    }
    return radius;
}

// ---- check states and order ----

void HDRPostProcessingDockWidget::rebuildStackActive()
{
    // m_vecStackActive holds the last known check states, one flag per row. operatorItemChanged
    // compares with it, so a method that changes rows while signals are blocked has to rebuild it.
    m_vecStackActive.clear();
    for (int r = 0; m_pChoosenFilterList && r < m_pChoosenFilterList->count(); ++r)
        m_vecStackActive.append(m_pChoosenFilterList->item(r)->checkState() == Qt::Checked);
}

void HDRPostProcessingDockWidget::requestStackRun()
{
    if (!m_pPostProcessing)
        return;
    m_pPostProcessing->m_bChanged = true;
    ++m_iRunRequests;
    if (g_pMainWindow)
        g_pMainWindow->updateCurrentPostProcessing();
}

// The list reports a new text or icon through the same signal as a new check state, so the state
// is compared with the remembered one and just a real switch starts a run.
void HDRPostProcessingDockWidget::operatorItemChanged(QListWidgetItem* item)
{
    const int row = item && m_pChoosenFilterList ? m_pChoosenFilterList->row(item) : -1;
    if (row < 0)
        return;
    const bool checked = item->checkState() == Qt::Checked;
    if (m_pPostProcessing && row < int(m_pPostProcessing->m_vecOperators.size()))
        m_pPostProcessing->m_vecOperators[size_t(row)].bActive = checked;
    // Rows missing from the flags are filled with the opposite of checked, so this row counts as
    // switched. With 2 flags and row 3 just checked, flags 2 and 3 are added as false and a run is
    // requested.
    if (m_vecStackActive.size() <= row)
        m_vecStackActive.resize(row + 1, !checked);
    const bool differs = m_vecStackActive[row] != checked;
    m_vecStackActive[row] = checked;
    if (differs)
        requestStackRun();
    updateListHeader();
}

// Rearranges the records after the rows have been moved. g_vecStackOrder names the old row for
// each new one: with {2, 0, 1} the record of old row 2 goes to the front.
void HDRPostProcessingDockWidget::operatorOrderChanged()
{
    if (!m_pChoosenFilterList)
        return;
    ++m_uStackGeneration;
    if (m_pPostProcessing) {
        std::vector<SPostProcessingOperator>& ops = m_pPostProcessing->m_vecOperators;
        const int n = int(ops.size());
        // The order must be a permutation of the old rows; anything else is
        // resolved by matching each row's hash to an unused record.
        bool permutation = g_vecStackOrder.size() == qsizetype(n) && m_pChoosenFilterList->count() == n;
        // Marks the old rows already named, so that a repeated one fails the test: with three
        // rows, {0, 0, 1} fails at its second 0.
        std::vector<char> used(size_t(n), 0);
        for (int j : g_vecStackOrder) {
            permutation = permutation && j >= 0 && j < n && !used[size_t(j)];
            if (j >= 0 && j < n)
                used[size_t(j)] = 1;
        }
        // A moved-from vector has no promised content, so clear gives ops a defined empty start
        // before it is refilled from old.
        std::vector<SPostProcessingOperator> old = std::move(ops);
        ops.clear();
        ops.reserve(old.size());
        if (permutation) {
            for (int j : g_vecStackOrder)
                ops.push_back(old[size_t(j)]);
        } else {
            // The failed test has left marks behind, which would hide records from the matching.
            std::fill(used.begin(), used.end(), 0);
            for (int r = 0; r < m_pChoosenFilterList->count(); ++r) {
                const uint hash = m_pChoosenFilterList->item(r)->data(Qt::UserRole).toUInt();
                int from = -1;
                // Takes the first unused record of the same hash, so two entries of one operator
                // get their records in the old order and no record is handed out twice.
                for (int j = 0; j < n && from < 0; ++j)
                    if (!used[size_t(j)] && old[size_t(j)].uiKernelHash == hash)
                        from = j;
                if (from >= 0) {
                    used[size_t(from)] = 1;
                    ops.push_back(old[size_t(from)]);
                } else {
                    // No record left for the row: a fresh one from the catalogue.
                    const int index = std::max(findOperatorIndex(hash), 0);
                    SPostProcessingOperator op = index < m_vecCatalogue.size() ? m_vecCatalogue[index]
                                                                               : SPostProcessingOperator();
                    op.vecParameters = index < m_vecPages.size() ? parameterRowsFromPage(index)
                                                                 : std::vector<SParameterBlock>();
                    ops.push_back(std::move(op));
                }
                // The row's check state has the last word in this branch; in the permutation
                // branch bActive travels with its record.
                ops.back().bActive = m_pChoosenFilterList->item(r)->checkState() == Qt::Checked;
            }
        }
    }
    rebuildStackActive();
    // The page follows the moved entry, which is the current one.
    selectOperator(m_pChoosenFilterList->currentRow());
    // Moving an entry that is switched off leaves the order of the active ones as it was, so no
    // run is needed.
    const QListWidgetItem* current = m_pChoosenFilterList->currentItem();
    if (current && current->checkState() != Qt::Unchecked)
        requestStackRun();
}

void HDRPostProcessingDockWidget::choosenFilterButtonClicked()
{
    if (!m_pChoosenFilterList)
        return;
    const QObject* s = sender();
    if (s != m_pStacklistAllActiveButton && s != m_pStacklistUptothisButton && s != m_pStacklistOnlythisButton && s != m_pStacklistAllInActiveButton)
        return;
    QList<int> selected;
    for (const QListWidgetItem* item : m_pChoosenFilterList->selectedItems())
        selected.append(m_pChoosenFilterList->row(item));
    // Without a selection "up to this" switches on row 0 only.
    const int lastSelected = selected.isEmpty() ? 0 : *std::max_element(selected.begin(), selected.end());
    {
        // With signals on, operatorItemChanged would request a run for each switched row; one run
        // at the end is enough.
        const CSignalBlock block(m_pChoosenFilterList);
        for (int r = 0; r < m_pChoosenFilterList->count(); ++r) {
            // The "all inactive" button has no branch and keeps this false. With rows 1 and 3
            // selected, "up to this" checks rows 0 to 3 and "only this" checks rows 1 and 3.
            bool on = s == m_pStacklistAllActiveButton;
            if (s == m_pStacklistUptothisButton)
                on = r <= lastSelected;
            else if (s == m_pStacklistOnlythisButton)
                on = selected.contains(r);
            m_pChoosenFilterList->item(r)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    // As operatorItemChanged was kept out, the flags and then the records' bActive are brought up
    // to date by hand.
    rebuildStackActive();
    if (m_pPostProcessing)
        for (int r = 0; r < m_vecStackActive.size() && r < int(m_pPostProcessing->m_vecOperators.size()); ++r)
            m_pPostProcessing->m_vecOperators[size_t(r)].bActive = m_vecStackActive[r];
    requestStackRun();
    updateListHeader();
}

// ---- removing and resetting ----

void HDRPostProcessingDockWidget::removeOperator(QListWidgetItem* item)
{
    const int row = item && m_pChoosenFilterList ? m_pChoosenFilterList->row(item) : -1;
    if (row < 0)
        return;
    // A playing slider writes into its row's record until the playback ends.
    if (isPlaybackRunning())
        return;
    if (!Confirmed(this, tr("Operator entfernen"),
                   tr("Soll der Operator \"%1\" aus der Liste entfernt werden?").arg(item->text()))) {
        updateListHeader();
        return;
    }
    UsageCode("0703_RemoveEffect");
    // Read now, because the item is deleted with its row below.
    const bool wasChecked = item->checkState() == Qt::Checked;
    ++m_uStackGeneration;
    {
        m_bTakingStackItem = true;
        // takeItem releases the item from the list's ownership, so it must be deleted here.
        delete m_pChoosenFilterList->takeItem(row);
        m_bTakingStackItem = false;
    }
    // Row and record leave at the same index, which keeps row r with operator r for the rest.
    if (m_pPostProcessing && row < int(m_pPostProcessing->m_vecOperators.size()))
        m_pPostProcessing->m_vecOperators.erase(m_pPostProcessing->m_vecOperators.begin() + row);
    loadToolbarSettings();
    // An operator that was off had no part in the result, so its removal needs no new run.
    if (wasChecked)
        requestStackRun();
    rebuildStackActive();
    // The list's new current row now shows its own values.
    if (m_pChoosenFilterList->count() > 0)
        selectOperator(std::max(m_pChoosenFilterList->currentRow(), 0));
    updateListHeader();
}

void HDRPostProcessingDockWidget::removeAllOperators()
{
    if (!m_pChoosenFilterList || isPlaybackRunning())
        return;
    if (!Confirmed(this, tr("Alle Operatoren entfernen"), tr("Sollen alle Operatoren aus der Liste entfernt werden?")))
        return;
    UsageCode("0704_RemoveAllEffects");
    ++m_uStackGeneration;
    // Runs from the end to the start, so the rows still to come keep their numbers and row r
    // leaves together with record r.
    for (int r = m_pChoosenFilterList->count() - 1; r >= 0; --r) {
        m_bTakingStackItem = true;
        delete m_pChoosenFilterList->takeItem(r);
        m_bTakingStackItem = false;
        if (m_pPostProcessing && r < int(m_pPostProcessing->m_vecOperators.size()))
            m_pPostProcessing->m_vecOperators.erase(m_pPostProcessing->m_vecOperators.begin() + r);
        loadToolbarSettings();
    }
    // The loop removes one record per listed row; this also clears records beyond the last row.
    if (m_pPostProcessing)
        m_pPostProcessing->m_vecOperators.clear();
    // The shown result still holds the removed operators' work.
    requestStackRun();
    rebuildStackActive();
    updateListHeader();
}

void HDRPostProcessingDockWidget::resetOperator(QListWidgetItem* item)
{
    const int row = item && m_pChoosenFilterList ? m_pChoosenFilterList->row(item) : -1;
    if (row < 0 || m_vecPages.isEmpty())
        return;
    const int page = std::max(pageIndexOfRow(row), 0);
    if (page >= m_vecPages.size())
        return;
    const SOperatorPageControls& c = pageControls(page);
    // Without a setting or a record for the row this stays null, the loop does not start and the
    // controls keep their values.
    std::vector<SParameterBlock>* blocks =
        m_pPostProcessing && row < int(m_pPostProcessing->m_vecOperators.size())
            ? &m_pPostProcessing->m_vecOperators[size_t(row)].vecParameters
            : nullptr;
    // The page's defaults go into the record and into the page's controls,
    // which every entry of this operator shares.
    int next[eGEO + 1] = {};
    for (size_t b = 0; blocks && b < blocks->size(); ++b) {
        SParameterBlock& block = (*blocks)[b];
        const int kind = block.eType;
        if (kind < eSLIDER || kind > eGEO)
            continue;
        const int j = next[kind]++;
        float* v = block.pfValues;
        // Serves the five picker kinds and uses j, v and kind of the current round by reference.
        // getValues fills the block first, then the picker is set from the same numbers, so record
        // and control agree.
        auto resetPicker = [&](const PageControlList<HDRPositionPicker>& list, int pairs) {
            if (j >= list.size())
                return;
            HDRPositionPicker* picker = list[j];
            picker->getValues(v);
            if (kind == eCOLOR) {
                picker->setColor(UnitOrZero(v[2]), UnitOrZero(v[3]), UnitOrZero(v[4]));
                picker->updatePreview();
            } else {
                LoadPickerPoints(picker, v, pairs);
            }
            if (kind == eSPLINE)
                picker->selectMatchingSplinePreset();
        };
        switch (kind) {
        case eSLIDER:
            if (j < c.m_vecSliders.size()) {
                v[0] = c.m_vecSliders[j]->defaultValueRel();
                c.m_vecSliders[j]->setValueRelAsReported(v[0]);
            }
            break;
        case ePOS:
            resetPicker(c.m_vecPositionPickers, 1);
            break;
        case eLINE:
            resetPicker(c.m_vecLinePickers, 2);
            break;
        case eSPLINE:
            resetPicker(c.m_vecSplinePickers, 6);
            break;
        case eCOLOR:
            resetPicker(c.m_vecColorPickers, 0);
            break;
        case eGEO:
            resetPicker(c.m_vecGeometryPickers, int(HDRPositionPicker::kPairs));
            break;
        case eCOMBO:
            if (j < c.m_vecComboBoxes.size()) {
                GUI::CComboBox* combo = c.m_vecComboBoxes[j];
                GUI::CDoubleSpinBox* spin = c.m_vecOpacitySpinBoxes[j];
                {
                    // Both boxes stay silent, since the record is written here directly and one
                    // run is requested after the loop.
                    const CSignalBlock blockCombo(combo);
                    const CSignalBlock blockSpin(spin);
                    if (combo->count() > 0)
                        combo->setCurrentIndex(0);
                    spin->setValue(100.0);
                }
                // Both values are read back from the boxes: a spin box limits what it is given to
                // its range, so the record holds what the box shows. An empty combo box gives id
                // 0.
                v[0] = float(combo->currentData().toInt());
                v[1] = float(spin->value());
            }
            break;
        }
    }
    if (item->checkState() == Qt::Checked)
        requestStackRun();
    updateOperatorItemIcons();
    updateListHeader();
}

// ---- headers and height ----

void HDRPostProcessingDockWidget::updateListHeader()
{
    // The title shows visible entries against the total: 40 entries with 3 hidden give " (37/40)".
    auto counts = [](const QListWidget* list) {
        int hidden = 0;
        for (int r = 0; r < list->count(); ++r)
            hidden += list->item(r)->isHidden() ? 1 : 0;
        return QStringLiteral(" (%1/%2)").arg(list->count() - hidden).arg(list->count());
    };
    if (m_pTonemappingCollapsible && m_pTonemappingList)
        m_pTonemappingCollapsible->setTitle(tr("Tonemapping") + counts(m_pTonemappingList));
    if (m_pPostProcessCollapsible && m_pPostProcessList)
        m_pPostProcessCollapsible->setTitle(tr("Post-Processing Filter") + counts(m_pPostProcessList));
    if (m_pChoosenFilterList) {
        const int n = m_pChoosenFilterList->count();
        int checked = 0;
        for (int r = 0; r < n; ++r)
            checked += m_pChoosenFilterList->item(r)->checkState() == Qt::Checked ? 1 : 0;
        if (m_pChoosenFilterGroupBox)
            m_pChoosenFilterGroupBox->setTitle(tr("gewählte Filter") + QStringLiteral(" (%1/%2)").arg(checked).arg(n));
        // Leaves one spare row below the entries, with at least 1 and at most
        // m_iChoosenFilterMaxRows rows. For a maximum of 8, 0 entries give 1 row, 3 give 4 and 20
        // give 8.
        const int rows = std::max(1, std::min(n + 1, m_iChoosenFilterMaxRows));
        m_pChoosenFilterList->setFixedHeight(choosenFilterListHeight(rows));
    }
    if (MP_GetBatchMode() == 0) {
        SetupDockWidgetByMode();
        loadToolbarSettings();
    }
}
