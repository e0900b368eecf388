// The stack of chosen operators: list rows bound row for row to the bound
// setting's operators, putting operators on it, copies, moves, check states,
// removal and reset, the page of the current row and its controls, and the
// request for a new post-processing run after each change.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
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

#include <QGroupBox>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Blocks an object's signals for the guard's lifetime.
class CSignalBlock
{
public:
    explicit CSignalBlock(QObject* object)
        : m_pObject(object)
        , m_bWas(object ? object->blockSignals(true) : false)
    {
    }
    ~CSignalBlock()
    {
        if (m_pObject)
            m_pObject->blockSignals(m_bWas);
    }
    CSignalBlock(const CSignalBlock&) = delete;
    CSignalBlock& operator=(const CSignalBlock&) = delete;

private:
    QObject* m_pObject;
    bool m_bWas;
};

void UsageCode(const char* code)
{
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

// Yes when safety questions are off or the user answers "Ja".
bool Confirmed(QWidget* parent, const QString& title, const QString& text)
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    if (!options || !options->getSafetyPrompts())
        return true;
    HDRMessageBox box(parent, QMessageBox::Question, title, text, HDRPostProcessingDockWidget::tr("Ja"),
                      HDRPostProcessingDockWidget::tr("Nein"));
    box.exec();
    return box.isYesClicked();
}

// Where each kind's rows start in an entry's rows: sliders, positions,
// lines, splines, colours, combos, geometries.
struct SRowLayout
{
    int slider, pos, line, spline, color, combo, geo, end;
    explicit SRowLayout(const SOperatorPageControls& c)
    {
        slider = 0;
        pos = slider + int(c.m_vecSliders.size());
        line = pos + int(c.m_vecPositionPickers.size());
        spline = line + int(c.m_vecLinePickers.size());
        color = spline + int(c.m_vecSplinePickers.size());
        combo = color + int(c.m_vecColorPickers.size());
        geo = combo + int(c.m_vecComboBoxes.size());
        end = geo + int(c.m_vecGeometryPickers.size());
    }
};

// Puts a row's whole value table into a picker and shows it.
void LoadPicker(HDRPositionPicker* picker, const float* v)
{
    if (!picker)
        return;
    const CSignalBlock block(picker);
    for (unsigned k = 0; k < HDRPositionPicker::kPairs; ++k)
        picker->setValue(v[2 * k], v[2 * k + 1], k);
    switch (picker->type()) {
    case HDRPositionPicker::eModeCurve:
        for (unsigned k = 0; k < 6; ++k)
            picker->setPoint(v[2 * k], v[2 * k + 1], k);
        picker->selectMatchingSplinePreset();
        break;
    case HDRPositionPicker::eModeColor:
        picker->setColor(v[2], v[3], v[4]);
        break;
    default:
        picker->applyValues(false);
        break;
    }
    picker->update();
}

} // namespace

// ---- catalogue lookups ----

bool HDRPostProcessingDockWidget::isKernelInCatalogue(const QString& kernel) const
{
    return m_lstKernels.contains(kernel, Qt::CaseInsensitive);
}

QString HDRPostProcessingDockWidget::catalogueKernelName(const QString& kernel) const
{
    for (const QString& name : m_lstKernels)
        if (name.compare(kernel, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}

int HDRPostProcessingDockWidget::findOperatorIndex(uint hash) const
{
    for (int i = 0; i < m_vecCatalogueItems.size(); ++i)
        if (m_vecCatalogueItems[i]->data(Qt::UserRole).toUInt() == hash)
            return i;
    return -1;
}

int HDRPostProcessingDockWidget::pageIndexOfRow(int row) const
{
    const QListWidgetItem* item = m_pChoosenFilterList ? m_pChoosenFilterList->item(row) : nullptr;
    return item ? findOperatorIndex(item->data(Qt::UserRole).toUInt()) : -1;
}

// ---- putting operators on the stack ----

QListWidgetItem* HDRPostProcessingDockWidget::addOperator(QListWidgetItem* item, bool select)
{
    if (!item || !m_pChoosenFilterList)
        return nullptr;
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
    if (index < 0 || !isOperatorAvailable(index))
        return nullptr;
    UsageCode("0702_AddNewEffect");
    SPostProcessingOperator op = m_vecCatalogue[index];
    op.bActive = true;
    op.vecParameters = parameterRowsFromPage(index);
    m_pPostProcessing->m_vecOperators.push_back(std::move(op));
    return appendStackEntry(m_vecCatalogueItems[index]);
}

QListWidgetItem* HDRPostProcessingDockWidget::copyOperator(QListWidgetItem* item)
{
    if (!item || !m_pChoosenFilterList || !m_pPostProcessing)
        return nullptr;
    const int row = m_pChoosenFilterList->row(item);
    const int index = findOperatorIndex(item->data(Qt::UserRole).toUInt());
    std::vector<SPostProcessingOperator>& ops = m_pPostProcessing->m_vecOperators;
    if (row < 0 || row >= int(ops.size()) || index < 0)
        return nullptr;
    UsageCode("0705_CopyEffect");
    SPostProcessingOperator op = m_vecCatalogue[index];
    op.bActive = true;
    op.vecParameters = ops[size_t(row)].vecParameters;
    ops.push_back(std::move(op));
    return appendStackEntry(item);
}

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
    if (setting) {
        m_sBaseTitle = tr("Expertenmodus") + QStringLiteral(": ") + setting->GetDisplayName();
        setActive(false);
        setting->SetFilmType(currentFilmType());
    }
    m_pPostProcessing = setting;
    if (!m_pChoosenFilterList)
        return;
    m_pChoosenFilterList->clear();
    if (setting) {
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
        for (size_t j = 0; j < ops.size(); ++j)
            addOperator(m_vecCatalogueItems[findOperatorIndex(ops[j].uiKernelHash)], j + 1 == ops.size());
        const CSignalBlock block(m_pChoosenFilterList);
        for (int r = 0; r < int(ops.size()) && r < m_pChoosenFilterList->count(); ++r) {
            ops[size_t(r)].strName = m_pChoosenFilterList->item(r)->text();
            if (!ops[size_t(r)].bActive)
                m_pChoosenFilterList->item(r)->setCheckState(Qt::Unchecked);
        }
    }
    rebuildStackActive();
    for (const SOperatorPageControls& page : m_vecPages)
        for (const PageControlList<HDRPositionPicker>* list :
             {&page.m_vecPositionPickers, &page.m_vecLinePickers, &page.m_vecSplinePickers, &page.m_vecGeometryPickers})
            for (HDRPositionPicker* picker : *list) {
                picker->updateImageSize();
                picker->setPostProcessing(setting);
            }
    selectOperator(0);
    updateListHeader();
}

// ---- selection and the page's controls ----

void HDRPostProcessingDockWidget::selectOperator(int row)
{
    if (!m_pChoosenFilterList || (sender() == m_pChoosenFilterList && row < 0))
        return;
    if (row < 0 || row >= m_pChoosenFilterList->count())
        return;
    const int page = pageIndexOfRow(row);
    if (page >= 0 && m_pOperatorPageStack)
        m_pOperatorPageStack->setCurrentIndex(page);
    loadToolbarSettings();
    {
        const CSignalBlock block(m_pChoosenFilterList);
        m_pChoosenFilterList->setCurrentRow(row);
    }
    loadOperatorIntoPage(row);
}

void HDRPostProcessingDockWidget::loadOperatorIntoPage(int row)
{
    const int page = pageIndexOfRow(row);
    if (page < 0 || page >= m_vecPages.size() || !m_pPostProcessing ||
        row >= int(m_pPostProcessing->m_vecOperators.size()))
        return;
    const SOperatorPageControls& c = pageControls(page);
    const SRowLayout layout(c);
    const std::vector<SParameterBlock>& rows = m_pPostProcessing->m_vecOperators[size_t(row)].vecParameters;
    for (int k = 0; k < int(rows.size()) && k < layout.end; ++k) {
        const float* v = rows[size_t(k)].pfValues;
        if (k < layout.pos) {
            HDRSlider* slider = c.m_vecSliders[k - layout.slider];
            const CSignalBlock block(slider);
            slider->setValueRel(v[0]);
        } else if (k < layout.line) {
            LoadPicker(c.m_vecPositionPickers[k - layout.pos], v);
        } else if (k < layout.spline) {
            LoadPicker(c.m_vecLinePickers[k - layout.line], v);
        } else if (k < layout.color) {
            LoadPicker(c.m_vecSplinePickers[k - layout.spline], v);
        } else if (k < layout.combo) {
            LoadPicker(c.m_vecColorPickers[k - layout.color], v);
        } else if (k < layout.geo) {
            GUI::CComboBox* combo = c.m_vecComboBoxes[k - layout.combo];
            GUI::CDoubleSpinBox* spin = c.m_vecOpacitySpinBoxes[k - layout.combo];
            {
                const CSignalBlock block(combo);
                const int at = combo->findData(int(std::lround(v[0])));
                if (at >= 0)
                    combo->setCurrentIndex(at);
            }
            const CSignalBlock block(spin);
            spin->setValue(double(v[1]));
        } else {
            LoadPicker(c.m_vecGeometryPickers[k - layout.geo], v);
        }
    }
}

void HDRPostProcessingDockWidget::parameterValueChanged()
{
    if (!m_pChoosenFilterList || m_pChoosenFilterList->count() == 0 || !m_pPostProcessing)
        return;
    const int row = m_pChoosenFilterList->currentRow();
    std::vector<SPostProcessingOperator>& ops = m_pPostProcessing->m_vecOperators;
    const int page = pageIndexOfRow(row);
    if (row < 0 || row >= int(ops.size()) || page < 0 || page >= m_vecPages.size())
        return;
    const SOperatorPageControls& c = pageControls(page);
    const SRowLayout layout(c);
    std::vector<SParameterBlock>& rows = ops[size_t(row)].vecParameters;
    const QObject* s = sender();
    bool changed = false;
    bool comboChanged = false;
    auto rowAt = [&rows](int k) -> SParameterBlock* { return k >= 0 && k < int(rows.size()) ? &rows[size_t(k)] : nullptr; };
    auto pickerRow = [&](const PageControlList<HDRPositionPicker>& list, int first) {
        for (int i = 0; i < int(list.size()); ++i) {
            if (list[i] != s)
                continue;
            if (SParameterBlock* r = rowAt(first + i)) {
                float values[256];
                list[i]->getValues(values);
                changed = !std::equal(std::begin(values), std::end(values), r->pfValues);
                std::copy(std::begin(values), std::end(values), r->pfValues);
            }
            return true;
        }
        return false;
    };
    bool found = false;
    for (int i = 0; i < int(c.m_vecSliders.size()) && !found; ++i) {
        if (c.m_vecSliders[i] != s)
            continue;
        found = true;
        if (SParameterBlock* r = rowAt(layout.slider + i)) {
            const float value = c.m_vecSliders[i]->valueRel();
            changed = std::fabs(value - r->pfValues[0]) >= 0.0002f;
            r->pfValues[0] = value;
        }
    }
    found = found || pickerRow(c.m_vecPositionPickers, layout.pos) || pickerRow(c.m_vecLinePickers, layout.line) ||
            pickerRow(c.m_vecSplinePickers, layout.spline) || pickerRow(c.m_vecColorPickers, layout.color);
    for (int i = 0; i < int(c.m_vecComboBoxes.size()) && !found; ++i) {
        if (c.m_vecComboBoxes[i] != s && c.m_vecOpacitySpinBoxes[i] != s)
            continue;
        found = comboChanged = true;
        if (SParameterBlock* r = rowAt(layout.combo + i)) {
            const float mode = float(c.m_vecComboBoxes[i]->currentData().toInt());
            const float opacity = float(c.m_vecOpacitySpinBoxes[i]->value());
            changed = std::fabs(mode - r->pfValues[0]) >= 0.002f || std::fabs(opacity - r->pfValues[1]) >= 0.001f;
            r->pfValues[0] = mode;
            r->pfValues[1] = opacity;
        }
    }
    if (!found)
        pickerRow(c.m_vecGeometryPickers, layout.geo);
    const bool checked = m_pChoosenFilterList->item(row)->checkState() == Qt::Checked;
    if (changed && checked)
        m_pPostProcessing->m_bChanged = true;
    if (comboChanged)
        updateOperatorItemIcons();
    if (checked && g_pMainWindow)
        g_pMainWindow->updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::opactiySpinBoxValueChanged()
{
    if (MP_GetCalculationRunning() == 1)
        return;
    parameterValueChanged();
}

void HDRPostProcessingDockWidget::updateOperatorItemIcons()
{
    if (!m_pChoosenFilterList)
        return;
    const CSignalBlock block(m_pChoosenFilterList);
    for (int r = 0; r < m_pChoosenFilterList->count(); ++r) {
        QListWidgetItem* item = m_pChoosenFilterList->item(r);
        int mode = 0;
        if (m_pPostProcessing && r < int(m_pPostProcessing->m_vecOperators.size()))
            for (const SParameterBlock& row : m_pPostProcessing->m_vecOperators[size_t(r)].vecParameters)
                if (row.eType == eCOMBO) {
                    mode = int(std::lround(row.pfValues[0]));
                    break;
                }
        // The marker: the blend mode id under the next role, an icon unless Normal.
        item->setData(Qt::UserRole + 1, mode);
        item->setIcon(mode != 0 ? QIcon::fromTheme(QStringLiteral("LayerMode"), QIcon()) : QIcon());
    }
}

// ---- check states and order ----

void HDRPostProcessingDockWidget::rebuildStackActive()
{
    m_vecStackActive.clear();
    for (int r = 0; m_pChoosenFilterList && r < m_pChoosenFilterList->count(); ++r)
        m_vecStackActive.append(m_pChoosenFilterList->item(r)->checkState() == Qt::Checked);
}

void HDRPostProcessingDockWidget::requestStackRun()
{
    if (!m_pPostProcessing)
        return;
    m_pPostProcessing->m_bChanged = true;
    if (g_pMainWindow)
        g_pMainWindow->updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::operatorItemChanged(QListWidgetItem* item)
{
    const int row = item && m_pChoosenFilterList ? m_pChoosenFilterList->row(item) : -1;
    if (row < 0)
        return;
    const bool checked = item->checkState() == Qt::Checked;
    if (m_pPostProcessing && row < int(m_pPostProcessing->m_vecOperators.size()))
        m_pPostProcessing->m_vecOperators[size_t(row)].bActive = checked;
    if (m_vecStackActive.size() <= row)
        m_vecStackActive.resize(row + 1, !checked);
    const bool differs = m_vecStackActive[row] != checked;
    m_vecStackActive[row] = checked;
    if (differs)
        requestStackRun();
    updateListHeader();
}

void HDRPostProcessingDockWidget::operatorOrderChanged()
{
    if (!m_pChoosenFilterList)
        return;
    if (m_pPostProcessing) {
        std::vector<SPostProcessingOperator>& ops = m_pPostProcessing->m_vecOperators;
        bool whole = g_vecStackOrder.size() == qsizetype(ops.size());
        for (int j : g_vecStackOrder)
            whole = whole && j >= 0 && j < int(ops.size());
        if (whole) {
            std::vector<SPostProcessingOperator> reordered;
            reordered.reserve(ops.size());
            for (int j : g_vecStackOrder)
                reordered.push_back(std::move(ops[size_t(j)]));
            ops = std::move(reordered);
        }
    }
    rebuildStackActive();
    const int current = m_pChoosenFilterList->currentRow();
    // The moved rows' page follows the current row.
    selectOperator(current);
    if (current >= 0 && m_pChoosenFilterList->item(current)->checkState() == Qt::Checked)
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
    const int lastSelected = selected.isEmpty() ? -1 : *std::max_element(selected.begin(), selected.end());
    {
        const CSignalBlock block(m_pChoosenFilterList);
        for (int r = 0; r < m_pChoosenFilterList->count(); ++r) {
            bool on = s == m_pStacklistAllActiveButton;
            if (s == m_pStacklistUptothisButton)
                on = r <= lastSelected;
            else if (s == m_pStacklistOnlythisButton)
                on = selected.contains(r);
            m_pChoosenFilterList->item(r)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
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
    if (!Confirmed(this, tr("Operator entfernen"),
                   tr("Soll der Operator \"%1\" aus der Liste entfernt werden?").arg(item->text()))) {
        updateListHeader();
        return;
    }
    UsageCode("0703_RemoveEffect");
    const bool wasChecked = item->checkState() == Qt::Checked;
    // The operator leaves first: taking the row selects another one, whose
    // rows must already be in place.
    if (m_pPostProcessing && row < int(m_pPostProcessing->m_vecOperators.size()))
        m_pPostProcessing->m_vecOperators.erase(m_pPostProcessing->m_vecOperators.begin() + row);
    delete m_pChoosenFilterList->takeItem(row);
    selectOperator(m_pChoosenFilterList->currentRow());
    loadToolbarSettings();
    rebuildStackActive();
    if (wasChecked)
        requestStackRun();
    updateListHeader();
}

void HDRPostProcessingDockWidget::removeAllOperators()
{
    if (!m_pChoosenFilterList)
        return;
    if (!Confirmed(this, tr("Alle Operatoren entfernen"), tr("Sollen alle Operatoren aus der Liste entfernt werden?")))
        return;
    UsageCode("0704_RemoveAllEffects");
    bool anyChecked = false;
    for (bool on : m_vecStackActive)
        anyChecked = anyChecked || on;
    if (m_pPostProcessing)
        m_pPostProcessing->m_vecOperators.clear();
    m_pChoosenFilterList->clear();
    rebuildStackActive();
    // The shown result still holds the removed operators' work.
    if (anyChecked)
        requestStackRun();
    updateListHeader();
}

void HDRPostProcessingDockWidget::resetOperator(QListWidgetItem* item)
{
    const int row = item && m_pChoosenFilterList ? m_pChoosenFilterList->row(item) : -1;
    const int index = row >= 0 ? pageIndexOfRow(row) : -1;
    if (index < 0 || !m_pPostProcessing || row >= int(m_pPostProcessing->m_vecOperators.size()))
        return;
    m_pPostProcessing->m_vecOperators[size_t(row)].vecParameters = parameterRowsFromPage(index);
    if (row == m_pChoosenFilterList->currentRow())
        loadOperatorIntoPage(row);
    updateOperatorItemIcons();
    if (item->checkState() == Qt::Checked)
        requestStackRun();
    updateListHeader();
}

// ---- headers and height ----

void HDRPostProcessingDockWidget::updateListHeader()
{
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
        const int rows = std::max(1, std::min(n + 1, m_iChoosenFilterMaxRows));
        m_pChoosenFilterList->setFixedHeight(choosenFilterListHeight(rows));
    }
    if (MP_GetBatchMode() == 0) {
        SetupDockWidgetByMode();
        loadToolbarSettings();
    }
}
