#include "gui/widgets/neighbour_optionswindow.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"

#include "engine/runtime/mp_maths.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

HDROptionsWindow* g_pOptionsWindow = nullptr;

HDROptionsWindow::HDROptionsWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    auto* column = new QVBoxLayout();
    m_pAutoSafeBoxCheckBox = new QCheckBox(tr("Sicherheitsabfragen immer anzeigen"), this);
    m_pAutoSafeBoxCheckBox->setChecked(true);
    m_pAutoInfoBoxCheckBox = new QCheckBox(tr("Informationsdialoge immer anzeigen"), this);
    m_pAutoInfoBoxCheckBox->setChecked(true);
    m_pProgressBarComboBox = new QComboBox(this);
    m_pProgressBarComboBox->addItems({ tr("ProgressBar Nie"), tr("ProgressBar nach 1/2 Sekunden"),
                                       tr("ProgressBar nach 1 Sekunden"), tr("ProgressBar Immer") });
    m_pProgressBarComboBox->setCurrentIndex(3);
    column->addWidget(m_pAutoSafeBoxCheckBox);
    column->addWidget(m_pAutoInfoBoxCheckBox);
    column->addWidget(m_pProgressBarComboBox);

    for (QLineEdit*& edit : m_pDefaultPathLineEdit) {
        edit = new QLineEdit(this);
        column->addWidget(edit);
    }
    m_strExternalEditorName[0] = tr("Bildbearbeiter");
    m_strExternalEditorName[1] = tr("Bildbearbeiter CS6");
    m_strExternalEditorName[2] = tr("Bildbearbeiter LR4");
    m_strExternalEditorName[3] = tr("Bildbearbeiter ELE11");
    for (int i = 4; i < c_iEditorCount; ++i)
        m_strExternalEditorName[i] = QStringLiteral("---");
    for (QLineEdit*& edit : m_pExternalEditorPathLineEdit) {
        edit = new QLineEdit(this);
        column->addWidget(edit);
    }
    m_pExportPrefixLineEdit = new QLineEdit(this);
    m_pExportSuffixLineEdit = new QLineEdit(QStringLiteral("TARVO"), this);
    column->addWidget(m_pExportPrefixLineEdit);
    column->addWidget(m_pExportSuffixLineEdit);
    m_pUndoMaxAmount = new GUI::CComboBox(this);
    m_pUndoMaxAmount->addItems({ tr("1"), tr("5"), tr("10"), tr("20"), tr("50"), tr("beliebig") });
    m_pUndoMaxAmount->setCurrentIndex(5);
    column->addWidget(m_pUndoMaxAmount);
    m_pStatusBarCheckBox = new QCheckBox(tr("Statusleiste anzeigen"), this);
    m_pStatusBarCheckBox->setChecked(true);
    column->addWidget(m_pStatusBarCheckBox);
    m_pUndoMinFreeSpace = new QDoubleSpinBox(this);
    m_pUndoMinFreeSpace->setRange(0.0, 1000.0);
    m_pUndoMinFreeSpace->setValue(1.0);
    column->addWidget(m_pUndoMinFreeSpace);
    m_pToolTipsCheckBox = new QCheckBox(tr("ToolTips Aktivieren"), this);
    m_pToolTipsCheckBox->setChecked(true);
    column->addWidget(m_pToolTipsCheckBox);
    m_pAutoUndoRAWCheckBox = new QCheckBox(tr("automatischen Undo-Punkt vor der RAW-Entwicklung"), this);
    m_pAutoUndoHDRpaintCheckBox = new QCheckBox(tr("automatischen Undo-Punkt vor dem HDR-Painter"), this);
    column->addWidget(m_pAutoUndoRAWCheckBox);
    column->addWidget(m_pAutoUndoHDRpaintCheckBox);
    m_pAutoUndoSelectivePainterCheckBox =
        new QCheckBox(tr("automatischen Undo-Punkt vor dem selektiven Zeichnen"), this);
    m_pAutoUndoStencilCheckBox = new QCheckBox(tr("automatischen Undo-Punkt vor der Sensorfehlerkorrektur"), this);
    m_pAutoUndoColorModuleCheckBox = new QCheckBox(tr("automatischen Undo-Punkt vor dem Farbmodul"), this);
    for (QCheckBox* box : {m_pAutoUndoSelectivePainterCheckBox, m_pAutoUndoStencilCheckBox,
                           m_pAutoUndoColorModuleCheckBox})
        column->addWidget(box);
    m_pShowImagePreparationCheckBox = new QCheckBox(tr("Bildvorbereitung bei Import anzeigen"), this);
    column->addWidget(m_pShowImagePreparationCheckBox);
    // Read by the batch window through their object names.
    auto* batchAutoLoad =
        new QCheckBox(tr("den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten"), this);
    batchAutoLoad->setObjectName(QStringLiteral("BatchAutoLoadCheckBox"));
    batchAutoLoad->setToolTip(GUI::RichToolTip(tr("Tooltip BatchAutoLoad CheckBox")));
    column->addWidget(batchAutoLoad);
    auto* batchRecursive =
        new QCheckBox(tr("im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren"), this);
    batchRecursive->setObjectName(QStringLiteral("BatchRecursiveCheckBox"));
    batchRecursive->setToolTip(GUI::RichToolTip(tr("Tooltip BatchRecursive CheckBox")));
    column->addWidget(batchRecursive);
    // Read by the batch rows through its object name.
    auto* autoExtension = new QCheckBox(tr("automatisch die Datenextension hinzufügen"), this);
    autoExtension->setObjectName(QStringLiteral("AutoAddExtensionCheckBox"));
    autoExtension->setToolTip(GUI::RichToolTip(tr("Tooltip AutoAddExtension CheckBox")));
    column->addWidget(autoExtension);
    createFileFormatControls(column);
    createProjectControls(column);
    createPostProcessingControls(column);
    createSCAControls(column);

    m_pMainLayout->addLayout(column);
    g_pOptionsWindow = this;
}

HDROptionsWindow::~HDROptionsWindow()
{
    if (g_pOptionsWindow == this)
        g_pOptionsWindow = nullptr;
}

QString HDROptionsWindow::getDefaultPath(int field) const
{
    if (field < 0 || field >= PATH_COUNT)
        return QDir::currentPath();
    const QString text = m_pDefaultPathLineEdit[field]->text();
    return QDir(text).exists() ? text : QDir::currentPath();
}

QString HDROptionsWindow::getEditorPath(int editor) const
{
    if (editor < 0 || editor >= c_iEditorCount)
        return QString();
    const QString text = m_pExternalEditorPathLineEdit[editor]->text();
    if (!QFileInfo::exists(text) || !text.right(4).toLower().endsWith(QLatin1String(".exe")))
        return QString();
    return text;
}

void HDROptionsWindow::selectEditor(int index)
{
    if (index >= 0 && index < c_iEditorCount)
        m_iSelectedExternalEditor = index;
}

void HDROptionsWindow::showEvent(QShowEvent* event)
{
    m_bApplied = false;
    HDRInfoDialog::showEvent(event);
}

void HDROptionsWindow::setLuminanceWeights(float red, float green, float blue)
{
    MP_UI_SetLuminanceWeights(red, green, blue);
}
