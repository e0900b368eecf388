/*
 * Builds the operator dock from an XML catalogue and passes its settings on to the fusion
 * services. The constructor reads the catalogue once and makes from it a list entry and a
 * parameter page per listed operator, both in the same order, so that one row number serves the
 * list, the page stack and the slider table. User changes run through operatorChanged, which drops
 * a preset that no longer fits, publishes the settings and then emits operatorUpdated. Resets
 * block the slider signals and announce the result once.
 */
#include "gui/docks/hdr_operator_dock.h"

#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_statistic.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstring>
#include <iostream>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitOperatorResources()
{
    // Resources linked in from a static library may stay unregistered without this call, and the
    // default catalogue path could then not be opened.
    Q_INIT_RESOURCE(operators);
}

// Set at the end of the constructor, when the dock is complete, and cleared by the destructor of
// the same dock.
HDROperatorDockWidget* g_pOperatorDock = nullptr;

namespace {

const char* const c_CatalogueContext = "HDROperators.xml";
// Read when a dock is constructed, so a new path must be set before that and has no effect on an
// existing dock.
QString s_strCataloguePath = QStringLiteral(":/operators/HDROperators.xml");

// The catalogue's operator names and slider texts, for the extractor.
[[maybe_unused]] const char* const c_CatalogueTexts[] = {
    QT_TRANSLATE_NOOP("HDROperators.xml", "Durchschnitt"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking MCE"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking MSE"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking RGB"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking Varianz"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking Pyramid MCE"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking Pyramid MSE"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking Pyramid RGB"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking Pyramid VAR"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking Lin"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking Lum"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking PSF RGB"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Stacking PSF LUM"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Radius"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Focus Radius"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "niedrig"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "hoch"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Halo-Ausgleich"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Halo-Anpassung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Halo Ausgleich"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Halo Anpassung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "fein"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "grob"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "gering"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Entrauschung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Entrauschung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "scharf"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "weich"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Kontrastgrenze"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Focus Kontrastgrenze"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Focus Glättung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Focus Glättung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "hart"),
};

// Catalogue texts are translation keys in UTF-8.
QString TrCatalogue(const QString& key)
{
    // A key without a translation comes back unchanged. The conversion to UTF-8 matters for keys
    // with umlauts, such as "Focus Glättung".
    return QCoreApplication::translate(c_CatalogueContext, key.toUtf8().constData());
}

// Shared by listOperators and buildParameterPages: both must skip the same operators, or rows and
// pages would no longer match. A missing version reads as 0 and passes.
bool IsListed(const QDomElement& op)
{
    return op.attribute(QStringLiteral("visible")) == QLatin1String("1") &&
           op.attribute(QStringLiteral("version")).toInt() <= 300;
}

// Collects direct children with this tag in document order; elements nested deeper are not found.
QList<QDomElement> Children(const QDomElement& parent, const QString& tag)
{
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        out.append(e);
    return out;
}

// An unreadable or malformed catalogue gives an empty document, and the dock is then built with no
// operators.
QDomDocument ReadCatalogue()
{
    InitOperatorResources();
    QDomDocument document;
    QFile file(s_strCataloguePath);
    if (!file.open(QIODevice::ReadOnly))
        return document;
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(&file, &message, &line, &column)) {
        std::cout << "ERROR in HDROperators.xml: " << message.toStdString() << " at line " << line << " column "
                  << column << std::endl;
        // Drops whatever was parsed before the error, so that no half catalogue is used.
        document = QDomDocument();
    }
    return document;
}

} // namespace

// ---- the operator list with its context menu ----

_QListWidgetWithContextMenu::_QListWidgetWithContextMenu(QWidget* parent)
    : QListWidget(parent)
{
    m_pResetAction = new QAction(OperatorDock::ThemeIcon("KontextMenuToDefault"), tr("zurücksetzen"), this);
    connect(m_pResetAction, &QAction::triggered, this, &_QListWidgetWithContextMenu::contextClick);
}

void _QListWidgetWithContextMenu::contextMenuEvent(QContextMenuEvent* event)
{
    // The reset action carries no item, so the one under the pointer is remembered for
    // contextClick, which runs while the menu is open. A click on empty space stores null and
    // opens no menu.
    m_pContextItem = itemAt(event->pos());
    if (m_pContextItem) {
        QMenu menu(this);
        menu.addAction(m_pResetAction);
        menu.exec(event->globalPos());
    }
    QListWidget::contextMenuEvent(event);
}

void _QListWidgetWithContextMenu::contextClick()
{
    if (sender() == m_pResetAction)
        emit itemContextResetClicked(m_pContextItem);
}

// ---- construction ----

void HDROperatorDockWidget::setCataloguePath(const QString& path) { s_strCataloguePath = path; }
QString HDROperatorDockWidget::cataloguePath() { return s_strCataloguePath; }

// The order of the steps counts: the list must be filled before its height and the slider table
// can be sized, the table must exist before the pages fill it, and the controls must exist before
// resetOperators uses them.
HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    // The default source of the fusion result asks the main window at each call, not once here.
    // Without a main window both sizes are set to 0 and the result is null.
    m_FusionResult = [](int* width, int* height) -> unsigned short* {
        if (g_pMainWindow)
            return g_pMainWindow->getFusionResult(width, height);
        *width = *height = 0;
        return nullptr;
    };
    const QDomDocument document = ReadCatalogue();

    const int s = OperatorDock::Step();
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(5);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);
    setFixedWidth(s + 287 + 5 * OperatorDock::L());

    createExportButtons();
    createFusionProfileGroup();
    createMethodGroup();
    m_pContentLayout->addSpacing(6);
    createFusionSumGroup();
    updateFusionSharpIcon();

    m_pOperatorListWidget = new _QListWidgetWithContextMenu(this);
    listOperators(document);
    const int rowHeight = m_iOperatorCount > 0 ? m_pOperatorListWidget->sizeHintForRow(0) : 0;
    // Leaves room for one row more than there are operators: 12 operators at 18 pixels give 13 *
    // 18 = 234. The floor of 8 keeps an empty list from getting no height.
    m_pOperatorListWidget->setFixedHeight(int(m_iOperatorCount + 1) * std::max(8, rowHeight));
    // The empty parentheses set all pointers to null, which marks a slot without a slider. With no
    // operators one row is still allocated.
    m_ppParameterSliders = new HDRSlider* [m_iOperatorCount > 0 ? m_iOperatorCount : 1][c_iSlots]();

    createPresetGroup();
    m_pContentLayout->addWidget(m_pOperatorListWidget);
    createSmoothingGroup();

    m_pParameterGroupBox = new QGroupBox(QString(), this);
    auto* parameterLayout = new QVBoxLayout(m_pParameterGroupBox);
    parameterLayout->setContentsMargins(0, 0, 0, 0);
    m_pParameterStack = new QStackedWidget();
    parameterLayout->addWidget(m_pParameterStack);
    m_pContentLayout->addWidget(m_pParameterGroupBox);
    // Connected before operatorSelected, so the page has already changed when that handler runs.
    connect(m_pOperatorListWidget, &QListWidget::currentRowChanged, m_pParameterStack,
            &QStackedWidget::setCurrentIndex);
    connect(m_pOperatorListWidget, &QListWidget::currentRowChanged, this, &HDROperatorDockWidget::operatorSelected);
    connect(m_pOperatorListWidget, &QListWidget::itemDoubleClicked, this, &HDROperatorDockWidget::itemDoubleClicked);
    // The menu's reset and a double click share one handler.
    connect(m_pOperatorListWidget, &_QListWidgetWithContextMenu::itemContextResetClicked, this,
            &HDROperatorDockWidget::itemDoubleClicked);
    // Without mouse tracking the list would report itemEntered just while a button is pressed.
    m_pOperatorListWidget->setMouseTracking(true);
    connect(m_pOperatorListWidget, &QListWidget::itemEntered, this, &HDROperatorDockWidget::listItemEntered);

    buildParameterPages(document);
    updateParameterStackStyle();

    createBWGroup();
    createDeGhostGroup();
    createDepthMapGroup();
    createDynamicRangeGroup();
    updateSigmoidLabel();

    m_pHDRPresetGroupBox->hide();
    // Blocks the dock's own signals, so nobody is told of a change during construction. The child
    // widgets still signal, and the dock's slots still run.
    const bool blocked = blockSignals(true);
    resetOperators();
    blockSignals(blocked);

    g_pOperatorDock = this;
    m_pContentWidget->adjustSize();
    publishFusionSettings();
}

HDROperatorDockWidget::~HDROperatorDockWidget()
{
    // Frees the table of pointers alone; the sliders are children of their pages and are deleted
    // with them.
    delete[] m_ppParameterSliders;
    if (g_pOperatorDock == this)
        g_pOperatorDock = nullptr;
}

void HDROperatorDockWidget::infoText(QString& text)
{
    text = tr("HDROperatorDockWidget tarvo");
}

// Counts the listed operators as it goes; the list height, the slider table and the bounds of
// parameterSlider rely on that count.
void HDROperatorDockWidget::listOperators(const QDomDocument& document)
{
    for (const QDomElement& op : Children(document.documentElement(), QStringLiteral("operator"))) {
        if (!IsListed(op))
            continue;
        ++m_iOperatorCount;
        auto* item = new QListWidgetItem(TrCatalogue(op.attribute(QStringLiteral("name"))), m_pOperatorListWidget);
        // The kernel attribute is the untranslated key of the entry. getSelectedOperatorName
        // returns it, and listItemEntered builds the tooltip key from it.
        item->setData(Qt::UserRole, op.attribute(QStringLiteral("kernel")));
        // The attribute is the alpha of a white background; when it is missing it reads as 0,
        // fully transparent.
        item->setBackground(QColor(255, 255, 255, op.attribute(QStringLiteral("whiteopacity")).toInt()));
        // Selects the first entry before any handler is connected, so no update is sent.
        if (m_iOperatorCount == 1)
            m_pOperatorListWidget->setCurrentItem(item);
    }
}

// Adds a page for each listed operator, even one without sliders, since the stack index must equal
// the list row.
void HDROperatorDockWidget::buildParameterPages(const QDomDocument& document)
{
    int row = 0;
    for (const QDomElement& op : Children(document.documentElement(), QStringLiteral("operator"))) {
        if (!IsListed(op))
            continue;
        auto* page = new QWidget(this);
        m_pParameterStack->addWidget(page);
        auto* layout = new QVBoxLayout(page);
        layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        const QList<QDomElement> parameters = Children(op, QStringLiteral("parameter"));
        if (parameters.size() > c_iSlots)
            std::cout << "HDROperators.xml: " << op.attribute(QStringLiteral("kernel")).toStdString() << " has "
                      << parameters.size() << " parameters, the last " << parameters.size() - c_iSlots
                      << " are skipped" << std::endl;
        const int used = std::min<int>(int(parameters.size()), c_iSlots);
        // The outer loop walks the wanted positions and the inner one finds the parameters with
        // that order, so the page is sorted by order. An order outside 0 to used - 1 gets no
        // slider.
        for (int k = 0; k < used; ++k) {
            for (int slot = 0; slot < used; ++slot) {
                const QDomElement& p = parameters[slot];
                if (p.attribute(QStringLiteral("visible")) != QLatin1String("1") ||
                    p.attribute(QStringLiteral("order")).toInt() != k ||
                    p.attribute(QStringLiteral("type")) != QLatin1String("slider"))
                    continue;
                auto* slider = new HDRSlider(
                    page, TrCatalogue(p.attribute(QStringLiteral("name"))),
                    TrCatalogue(p.attribute(QStringLiteral("low"))), TrCatalogue(p.attribute(QStringLiteral("high"))),
                    p.attribute(QStringLiteral("unit")), p.attribute(QStringLiteral("min")).toInt(),
                    p.attribute(QStringLiteral("max")).toInt(), 5, p.attribute(QStringLiteral("grating")).toInt(),
                    false, TrCatalogue(p.attribute(QStringLiteral("style"))), false, 1);
                // Stored by catalogue position, not by place on the page: if the first parameter
                // has order 1 and the second order 0, the second stands on top but stays in slot
                // 1.
                m_ppParameterSliders[row][slot] = slider;
                layout->addWidget(slider);
                slider->setToolTip(OperatorDock::Wrapped(TrCatalogue(p.attribute(QStringLiteral("tooltip")))));
                const float def = p.attribute(QStringLiteral("default")).toFloat();
                // Value and default are set before the connection below, so building a page does
                // not run the change handler.
                slider->setValueRel(def);
                slider->setDefaultValueRel(def);
                connect(slider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::parameterSliderValueChanged);
            }
        }
        ++row;
    }
}

// ---- services ----

HDRSlider* HDROperatorDockWidget::parameterSlider(int row, int slot) const
{
    // The one bounds check for the table. Callers must still expect null for a valid slot, as a
    // hidden or missing parameter has no slider.
    if (!m_ppParameterSliders || row < 0 || row >= int(m_iOperatorCount) || slot < 0 || slot >= c_iSlots)
        return nullptr;
    return m_ppParameterSliders[row][slot];
}

QString HDROperatorDockWidget::getSelectedOperatorName() const
{
    const QListWidgetItem* item = m_pOperatorListWidget ? m_pOperatorListWidget->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void HDROperatorDockWidget::getOperatorParameters(float block[11][256]) const
{
    // The size is written out because the array parameter is really a pointer and sizeof would
    // give the pointer's size. Slots without a slider stay 0, and without a current row the whole
    // block does.
    std::memset(block, 0, sizeof(float) * 11 * 256);
    const int row = m_pOperatorListWidget ? m_pOperatorListWidget->currentRow() : -1;
    for (int slot = 0; slot < c_iSlots; ++slot)
        if (const HDRSlider* slider = parameterSlider(row, slot))
            block[slot][0] = slider->valueRel();
}

int HDROperatorDockWidget::getOperatorCount() const
{
    return m_pOperatorListWidget ? m_pOperatorListWidget->count() : 0;
}

int HDROperatorDockWidget::getCurrentOperatorRow() const
{
    // No selection gives 0 as well, so the result alone does not tell it from the first row.
    return m_pOperatorListWidget ? std::max(0, m_pOperatorListWidget->currentRow()) : 0;
}

QString HDROperatorDockWidget::getOperatorName(int row) const
{
    // Gives the translated text shown in the list, not the kernel key. A row outside the list
    // gives an empty string.
    const QListWidgetItem* item = m_pOperatorListWidget ? m_pOperatorListWidget->item(row) : nullptr;
    return item ? item->text() : QString();
}

QString HDROperatorDockWidget::getOperatorItemText(int row) const
{
    return getOperatorName(row);
}

void HDROperatorDockWidget::setCurrentOperator(int row)
{
    if (!m_pOperatorListWidget || row < 0 || row >= m_pOperatorListWidget->count())
        return;
    // Selects without the list's handlers, so the page, the smoothing group and the title are
    // updated by hand below. This method does not itself publish settings or emit operatorUpdated.
    const bool blocked = m_pOperatorListWidget->blockSignals(true);
    m_pOperatorListWidget->setCurrentRow(row);
    m_pOperatorListWidget->blockSignals(blocked);
    m_pParameterStack->setCurrentIndex(row);
    updateSmoothingGroup();
    m_pParameterGroupBox->setTitle(m_pOperatorListWidget->currentItem()->text());
    // A preset of another operator must not stay named: a saved profile or
    // project would bring that preset's operator back on loading.
    if (isPresetModified())
        GUI::SetCurrentIndex(m_pHDRPresetComboBox, 0, true);
}

void HDROperatorDockWidget::resetOperatorParameters(int row)
{
    for (int slot = 0; slot < c_iSlots; ++slot) {
        if (HDRSlider* slider = parameterSlider(row, slot)) {
            // Otherwise each slider could run parameterSliderValueChanged and cause an update of
            // its own; the callers act once after all slots are reset.
            const bool blocked = slider->blockSignals(true);
            slider->resetToDefault();
            slider->blockSignals(blocked);
        }
    }
}

void HDROperatorDockWidget::resetOperators()
{
    for (int row = 0; row < int(m_iOperatorCount); ++row)
        resetOperatorParameters(row);
    // The start operator is the second entry, or the first if there is no second.
    m_pOperatorListWidget->setCurrentRow(m_iOperatorCount > 1 ? 1 : 0);
    m_pSigmoidSlider->resetToDefault();
    updateSigmoidLabel();
    // Needed although selecting a row publishes too: if the row was already current, the list
    // sends no signal.
    publishFusionSettings();
}

void HDROperatorDockWidget::updateExportButtonStyles()
{
    if (!g_pMainWindow)
        return;
    for (GUI::CPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton})
        g_pMainWindow->setGreenButtonStyle(b);
    g_pMainWindow->setRedButtonStyle(m_pExportCancelButton);
}

void HDROperatorDockWidget::updateParameterStackStyle()
{
    if (!m_pParameterStack)
        return;
    const QString sheet = QStringLiteral("QWidget { background-color: transparent; }");
    // Without a main window the sheet is used as it stands.
    m_pParameterStack->setStyleSheet(g_pMainWindow ? g_pMainWindow->resolveStyleSheet(sheet, 0) : sheet);
}

// ---- list handlers ----

void HDROperatorDockWidget::operatorChanged()
{
    // Index 0 takes the place of a preset that the current settings no longer match.
    if (isPresetModified())
        GUI::SetCurrentIndex(m_pHDRPresetComboBox, 0, false);
    updateSmoothingGroup();
    emitUpdated();
}

void HDROperatorDockWidget::operatorSelected(int)
{
    // The list can also report that no row is current; title and settings are then left alone.
    const QListWidgetItem* item = m_pOperatorListWidget->currentItem();
    if (!item)
        return;
    m_pParameterGroupBox->setTitle(item->text());
    operatorChanged();
}

void HDROperatorDockWidget::parameterSliderValueChanged()
{
    if (m_pOperatorListWidget->currentItem())
        operatorChanged();
}

void HDROperatorDockWidget::itemDoubleClicked(QListWidgetItem* item)
{
    if (!item || !m_pOperatorListWidget->currentItem())
        return;
    // Resets the row of the given item, which need not be the selected one.
    resetOperatorParameters(m_pOperatorListWidget->row(item));
    operatorChanged();
}

void HDROperatorDockWidget::listItemEntered(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString key = QStringLiteral("tooltip ") + item->data(Qt::UserRole).toString();
    // The tooltip belongs to the whole list, so it is replaced each time the pointer enters
    // another entry.
    m_pOperatorListWidget->setToolTip(OperatorDock::Wrapped(TrCatalogue(key)));
}

// ---- emissions and reports ----

void HDROperatorDockWidget::publishFusionSettings() const
{
    int sum = 0;
    // Tested from the highest down, so 3 wins over 2 and 1 if several are checked; none checked
    // gives 0.
    if (m_pHDRFusionSumButton3 && m_pHDRFusionSumButton3->isChecked())
        sum = 3;
    else if (m_pHDRFusionSumButton2 && m_pHDRFusionSumButton2->isChecked())
        sum = 2;
    else if (m_pHDRFusionSumButton1 && m_pHDRFusionSumButton1->isChecked())
        sum = 1;
    FusionServices::SetFusionSumButton(sum);
    if (m_pHDRFusionSumButtonSharpen)
        FusionServices::SetFusionSharp(m_pHDRFusionSumButtonSharpen->isChecked());
    if (m_pBWCheckBox)
        FusionServices::SetWeighedBlackWhite(m_pBWCheckBox->isChecked());
    if (m_pSigmoidSlider)
        FusionServices::SetCompression(m_pSigmoidSlider->valueRel());
    if (m_pDepthMapErodeSlider)
        FusionServices::SetDepthErode(m_pDepthMapErodeSlider->valueRel());
    if (m_pDepthMapSmoothSlider)
        FusionServices::SetDepthSmoothing(m_pDepthMapSmoothSlider->valueRel());
    if (m_pDepthMapInvertButton)
        ExposureServices::SetDepthInverted(m_pDepthMapInvertButton->isChecked());
}

void HDROperatorDockWidget::emitUpdated()
{
    // Published first, so that slots of the signal already find the new values in the services.
    publishFusionSettings();
    emit operatorUpdated();
}

void HDROperatorDockWidget::emitForced()
{
    publishFusionSettings();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::reportUsage(const char* key) const
{
    if (g_pMainWindow)
        g_pMainWindow->onUsageEvent(QString::fromLatin1(key));
}

void HDROperatorDockWidget::countStatistic(const char* counter) const
{
    // The count is dropped when the main window or its statistic does not exist.
    if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic)
        g_pMainWindow->m_pHDRStatistic->count(QString::fromLatin1(counter), 1);
}

void HDROperatorDockWidget::resetDepthMapControls()
{
    m_pDepthMapSmoothSlider->resetToDefault();
    m_pDepthMapErodeSlider->resetToDefault();
    m_pDepthMapInvertButton->setChecked(false);
    // Publishes in any case, even if no control changed its value and so none signalled. This
    // method does not emit operatorUpdated itself.
    publishFusionSettings();
}
