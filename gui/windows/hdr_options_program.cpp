// The tab "Programm" of the options window: default folders, gamma, language,
// GPU use, tool tips, status row, progress display, project compression, undo
// and preview size, with their rows of the read, apply and defaults passes.

#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/file_helpers.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

bool ProgramTabLargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

QString ProgramTip(const char* key)
{
    return GUI::RichToolTip(HDROptionsWindow::tr(key));
}

QGroupBox* NewProgramGroup(QWidget* page, const QString& title, QVBoxLayout* pageLayout)
{
    auto* group = new QGroupBox(title, page);
    if (ProgramTabLargeScreen())
        group->setStyleSheet(QStringLiteral("QGroupBox { font: 20px; }"));
    pageLayout->addWidget(group);
    return group;
}

QVBoxLayout* ProgramGroupColumn(QGroupBox* group)
{
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(12, 4, 12, 4);
    if (ProgramTabLargeScreen())
        column->addSpacing(12);
    return column;
}

// A stored number, or nothing when the key is missing, is no number or is
// not finite.
bool StoredFloat(const QSettings& settings, const QString& key, double& value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const double v = settings.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool StoredInt(const QSettings& settings, const QString& key, int& value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const int v = settings.value(key).toInt(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

struct SLanguage
{
    const char* code;
    const char* name;
};

const SLanguage c_Languages[HDROptionsWindow::c_iLanguageCount] = {
    { "de_DE", QT_TRANSLATE_NOOP("HDROptionsWindow", "Deutsch") },
    { "en_GB", QT_TRANSLATE_NOOP("HDROptionsWindow", "English GB") },
    { "en_US", QT_TRANSLATE_NOOP("HDROptionsWindow", "English US") },
    { "fr_FR", QT_TRANSLATE_NOOP("HDROptionsWindow", "French") },
    { "it_IT", QT_TRANSLATE_NOOP("HDROptionsWindow", "Italian") },
    { "es_ES", QT_TRANSLATE_NOOP("HDROptionsWindow", "Espanol") },
    { "jp_JP", QT_TRANSLATE_NOOP("HDROptionsWindow", "Japanese") },
    { "ru_RU", QT_TRANSLATE_NOOP("HDROptionsWindow", "Russian") },
    { "pl_PL", QT_TRANSLATE_NOOP("HDROptionsWindow", "Polish") },
    { "pt_PT", QT_TRANSLATE_NOOP("HDROptionsWindow", "Portuguese") },
    { "nl_NL", QT_TRANSLATE_NOOP("HDROptionsWindow", "Dutch") },
};

const char* const c_szPathKeys[HDROptionsWindow::PATH_COUNT] = { "paths/projects", "paths/series", "paths/single",
                                                                 "paths/results", "paths/presets" };

} // namespace

void HDROptionsWindow::buildPathGroup(QVBoxLayout* page)
{
    const bool large = ProgramTabLargeScreen();
    m_pDefaultPathGroupBox = NewProgramGroup(m_pProgramPage, tr("Standardpfade"), page);
    auto* outer = new QHBoxLayout(m_pDefaultPathGroupBox);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* rows = new QVBoxLayout();
    outer->addLayout(rows);
    outer->addSpacing(25);
    if (large)
        rows->addSpacing(12);
    const QString labels[PATH_COUNT] = { tr("Projekte"), tr("Belichtungsreihen"), tr("Einzelbilder"),
                                         tr("Ergebnisbilder"), tr("Voreinstellungen") };
    const char* const tips[PATH_COUNT] = {
        QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_PROJECTS"), QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_SERIES"),
        QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_SINGLE"), QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_RESULTVIDEOS"),
        QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_PRESETS")};
    for (int i = 0; i < PATH_COUNT; ++i) {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        m_pDefaultPathLabel[i] = new QLabel(labels[i], m_pProgramPage);
        m_pDefaultPathLabel[i]->setFixedWidth(large ? 240 : 160);
        m_pDefaultPathLineEdit[i] = new GUI::CLineEdit(1, QString(), m_pProgramPage);
        m_pDefaultPathLineEdit[i]->setFixedSize(large ? QSize(500, 32) : QSize(400, 24));
        m_pDefaultPathLineEdit[i]->setContextMenuPolicy(Qt::NoContextMenu);
        m_pDefaultPathLineEdit[i]->setToolTip(ProgramTip(tips[i]));
        connect(m_pDefaultPathLineEdit[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        m_pDefaultPathButton[i] = new QPushButton(QStringLiteral("..."), this);
        m_pDefaultPathButton[i]->setFixedSize(large ? QSize(64, 32) : QSize(64, 24));
        m_pDefaultPathButton[i]->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Pfad auswählen")));
        connect(m_pDefaultPathButton[i], &QPushButton::clicked, this, &HDROptionsWindow::selectPathClicked);
        row->addWidget(m_pDefaultPathLabel[i]);
        row->addWidget(m_pDefaultPathLineEdit[i]);
        row->addWidget(m_pDefaultPathButton[i], 0, Qt::AlignRight | Qt::AlignVCenter);
        rows->addLayout(row);
    }
    m_pDefaultPathLabel[PATH_SINGLE]->hide();
    m_pDefaultPathLineEdit[PATH_SINGLE]->hide();
    m_pDefaultPathButton[PATH_SINGLE]->hide();
}

void HDROptionsWindow::buildGammaGroup(QVBoxLayout* page)
{
    m_pGammaGroupBox = NewProgramGroup(m_pProgramPage, tr("Gamma Optionen"), page);
    QVBoxLayout* column = ProgramGroupColumn(m_pGammaGroupBox);
    auto* row = new QHBoxLayout();
    column->addLayout(row);
    auto* label = new QLabel(tr("HDR Gamma-Wert"), m_pProgramPage);
    label->setFixedWidth(160);
    label->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip HDR Gamma Wert")));
    m_pGammaSpinBox = new GUI::CDoubleSpinBox(this);
    m_pGammaSpinBox->setFixedSize(65, ProgramTabLargeScreen() ? 32 : 24);
    m_pGammaSpinBox->setDecimals(1);
    m_pGammaSpinBox->setRange(0.1, 9.9);
    m_pGammaSpinBox->setSingleStep(0.1);
    m_pGammaSpinBox->setAccelerated(true);
    m_pGammaSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pGammaSpinBox->setAlignment(Qt::AlignCenter);
    m_pGammaSpinBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip HDR Gamma Wert")));
    connect(m_pGammaSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    m_pGammaViewCheckBox = new QCheckBox(tr("HDR-Gamma in der Bildanzeige"), m_pProgramPage);
    m_pGammaViewCheckBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip HDR Gamma View")));
    connect(m_pGammaViewCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    connect(m_pGammaViewCheckBox, &QCheckBox::toggled, this, [](bool on) { ExposureServices::SetDisplayGammaOption(on); });
    row->addWidget(label);
    row->addWidget(m_pGammaSpinBox);
    row->addSpacing(110);
    row->addWidget(new QLabel(tr("Wird nur bei Fließkomma-Bildformaten genutzt."), m_pProgramPage));
    row->addWidget(m_pGammaViewCheckBox);
    m_pGammaViewCheckBox->hide();
    m_pGammaGroupBox->hide();
}

void HDROptionsWindow::buildLanguageGroup(QVBoxLayout* page)
{
    m_pLanguageGroupBox = NewProgramGroup(m_pProgramPage, tr("Sprache"), page);
    QVBoxLayout* column = ProgramGroupColumn(m_pLanguageGroupBox);
    auto* row = new QHBoxLayout();
    column->addLayout(row);
    m_pLanguageLabel = new QLabel(tr("Anzeigesprache"), m_pProgramPage);
    m_pLanguageLabel->setFixedWidth(160);
    m_pLanguageComboBox = new GUI::CComboBox(m_pProgramPage, false);
    m_pLanguageComboBox->setFixedWidth(150);
    if (ProgramTabLargeScreen())
        m_pLanguageComboBox->setFixedHeight(32);
    for (const SLanguage& language : c_Languages) {
        const QString code = QLatin1String(language.code);
        if (CAppState::hasTranslation(code))
            m_pLanguageComboBox->addItem(QCoreApplication::translate("HDROptionsWindow", language.name), code);
    }
    if (m_pLanguageComboBox->count() == 0)
        m_pLanguageComboBox->addItem(QCoreApplication::translate("HDROptionsWindow", c_Languages[1].name),
                                     QLatin1String(c_Languages[1].code));
    selectCurrentLanguage();
    connect(m_pLanguageComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    m_pLanguageRestartLabel = new QLabel(tr("Erfordert einen Neustart des Programms."), m_pProgramPage);
    row->addWidget(m_pLanguageLabel);
    row->addWidget(m_pLanguageComboBox);
    row->addSpacing(10);
    row->addWidget(m_pLanguageRestartLabel);
}

void HDROptionsWindow::buildOpenCLGroup(QVBoxLayout* page)
{
    m_pOpenCLGroupBox = NewProgramGroup(m_pProgramPage, tr("GPU Beschleunigung"), page);
    QVBoxLayout* column = ProgramGroupColumn(m_pOpenCLGroupBox);
    m_pOpenCLCheckBox = new QCheckBox(tr("OpenCL verwenden"), m_pProgramPage);
    m_pOpenCLCheckBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "OpenCL aktivieren/deaktivieren")));
    m_pOpenCLCheckBox->setEnabled(MP_GetCalcForceMode() == MP_CALCMODE_NONE);
    connect(m_pOpenCLCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    column->addWidget(m_pOpenCLCheckBox);
    if (!m_pOpenCLCheckBox->isEnabled()) {
        m_pOpenCLGroupBox->setTitle(m_pOpenCLGroupBox->title() + QStringLiteral(" (") +
                                    tr("OpenCL nicht verfügbar") + QStringLiteral(")"));
        m_pOpenCLGroupBox->hide();
    }
}

void HDROptionsWindow::buildInterfaceGroups(QVBoxLayout* page)
{
    QGroupBox* tips = NewProgramGroup(m_pProgramPage, tr("Groupbox ToolTips"), page);
    m_pToolTipsCheckBox = new QCheckBox(tr("ToolTips Aktivieren"), m_pProgramPage);
    m_pToolTipsCheckBox->setChecked(true);
    m_pToolTipsCheckBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "ToolTips aktivieren/deaktivieren")));
    connect(m_pToolTipsCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    // The tool-tip filter blocks only new tips: a tip shown now goes at once.
    connect(m_pToolTipsCheckBox, &QCheckBox::toggled, this, [](bool on) {
        if (on)
            return;
        QToolTip::hideText();
        // hideText() lets the tip linger for a moment
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel"))
                widget->hide();
    });
    ProgramGroupColumn(tips)->addWidget(m_pToolTipsCheckBox);

    QGroupBox* status = NewProgramGroup(m_pProgramPage, tr("Groupbox StatusBar"), page);
    m_pStatusbarCheckBox = new QCheckBox(tr("Statusleiste anzeigen"), m_pProgramPage);
    m_pStatusbarCheckBox->setChecked(true);
    m_pStatusbarCheckBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Statusbar anzeigen/nicht anzeigen")));
    connect(m_pStatusbarCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    ProgramGroupColumn(status)->addWidget(m_pStatusbarCheckBox);

    QGroupBox* progress = NewProgramGroup(m_pProgramPage, tr("Fortschrittsanzeige"), page);
    auto* row = new QHBoxLayout();
    ProgramGroupColumn(progress)->addLayout(row);
    m_pProgressBarLabel = new QLabel(tr("Fortschrittsbalken:"), m_pProgramPage);
    m_pProgressBarComboBox = new GUI::CComboBox(m_pProgramPage, false);
    m_pProgressBarComboBox->addItems({ tr("ProgressBar Nie"), tr("ProgressBar nach 1/2 Sekunden"),
                                       tr("ProgressBar nach 1 Sekunden"), tr("ProgressBar Immer") });
    m_pProgressBarComboBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "tooltip ProgressBar ComboBox")));
    // The progress thread reads the mirror, never the combo.
    connect(m_pProgressBarComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_iProgressBarMode.store(index, std::memory_order_relaxed); });
    setProgressBarIndex(3);
    connect(m_pProgressBarComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    row->addWidget(m_pProgressBarLabel);
    row->addWidget(m_pProgressBarComboBox);
}

void HDROptionsWindow::buildCompressionGroups(QVBoxLayout* page)
{
    const bool large = ProgramTabLargeScreen();
    QGroupBox* projects = NewProgramGroup(m_pProgramPage, tr("Projekte"), page);
    QVBoxLayout* projectColumn = ProgramGroupColumn(projects);
    auto* row = new QHBoxLayout();
    projectColumn->addLayout(row);
    row->addWidget(new QLabel(tr("Kompression"), m_pProgramPage));
    m_pCompressionLevelSlider =
        new HDRSlider(m_pProgramPage, tr("Stufe"), tr("aus"), tr("hoch"), QStringLiteral(" "), 0, 5, 1, 1, true,
                      QStringLiteral("stop:0 #2f2f2f, stop:0.5 #7f7f7f, stop:1 #dfdfdf"), false, 1);
    m_pCompressionLevelSlider->setDefaultValue(2);
    m_pCompressionLevelSlider->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Projektkompression")));
    connect(m_pCompressionLevelSlider, &HDRSlider::valueUpdated, this,
            &HDROptionsWindow::CompressionLevelChanged);
    row->addWidget(m_pCompressionLevelSlider);
    m_pMultithreadCompressionCheckBox = new QCheckBox(tr("alle Prozessorkerne nutzen"), m_pProgramPage);
    m_pMultithreadCompressionCheckBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip MultithreadCompressionCheckBox")));
    // The side-file writers read the engine's copy, set here on the GUI thread.
    connect(m_pMultithreadCompressionCheckBox, &QCheckBox::toggled, this,
            [](bool on) { MP_UI_SetMultithreadCompression(on ? 1 : 0); });
    connect(m_pMultithreadCompressionCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::anythingChanged);
    projectColumn->addWidget(m_pMultithreadCompressionCheckBox);

    QGroupBox* undo = NewProgramGroup(m_pProgramPage, tr("Undo"), page);
    QVBoxLayout* undoColumn = ProgramGroupColumn(undo);
    auto* first = new QHBoxLayout();
    undoColumn->addLayout(first);
    auto* saveLabel = new QLabel(tr("Undo-Speicherung"), m_pProgramPage);
    saveLabel->setFixedSize(large ? QSize(180, 32) : QSize(120, 18));
    first->addWidget(saveLabel);
    m_pUndoSaveCheckBox = new QCheckBox(tr("Undo Stufen in Projekten speichern"), m_pProgramPage);
    m_pUndoSaveCheckBox->setChecked(true);
    m_pUndoSaveCheckBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Undo in Projekten speichern")));
    connect(m_pUndoSaveCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::UndoSaveChanged);
    first->addWidget(m_pUndoSaveCheckBox);
    auto* second = new QHBoxLayout();
    undoColumn->addLayout(second);
    second->addWidget(new QLabel(tr("maximale Undo-Stufen"), m_pProgramPage));
    m_pUndoMaxAmount = new GUI::CComboBox(m_pProgramPage, false);
    m_pUndoMaxAmount->addItems({ tr("1"), tr("5"), tr("10"), tr("20"), tr("50"), tr("beliebig") });
    m_pUndoMaxAmount->setCurrentIndex(0);
    m_pUndoMaxAmount->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "tooltip m_pUndoMaxAmount")));
    connect(m_pUndoMaxAmount, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    second->addWidget(m_pUndoMaxAmount);
    second->addSpacing(30);
    second->addWidget(new QLabel(tr("minimal freier Speicherplatz"), m_pProgramPage));
    m_pUndoSafetyMemSpinBox = new GUI::CDoubleSpinBox(m_pProgramPage);
    m_pUndoSafetyMemSpinBox->setDecimals(0);
    m_pUndoSafetyMemSpinBox->setSingleStep(1.0);
    m_pUndoSafetyMemSpinBox->setAccelerated(true);
    m_pUndoSafetyMemSpinBox->setSuffix(tr(" GB"));
    m_pUndoSafetyMemSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pUndoSafetyMemSpinBox->setAlignment(Qt::AlignCenter);
    m_pUndoSafetyMemSpinBox->setFixedSize(150, large ? 32 : 24);
    m_pUndoSafetyMemSpinBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip UndoSafetySpeicherplatz")));
    double total = -1.0;
    double free = -1.0;
    MP_GetDiskSpaceGB(Helper::GetUserFolder().toUtf8().constData(), &total, &free);
    m_dDiskSizeGB = total;
    // An unknown size leaves a maximum below the minimum: only 1 is accepted.
    m_pUndoSafetyMemSpinBox->setRange(1.0, total > 0.0 ? std::trunc(total) : 1.0);
    if (total > 0.0)
        m_pUndoSafetyMemSpinBox->setValue(std::trunc(total / 10.0));
    connect(m_pUndoSafetyMemSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    second->addWidget(m_pUndoSafetyMemSpinBox);
}

void HDROptionsWindow::buildPreviewGroup(QVBoxLayout* page)
{
    QGroupBox* preview = NewProgramGroup(m_pProgramPage, tr("Groupbox Previewgröße"), page);
    auto* row = new QHBoxLayout();
    ProgramGroupColumn(preview)->addLayout(row);
    row->addWidget(new QLabel(tr("Previewgröße"), m_pProgramPage));
    m_pPreviewOneToOneButton = new QPushButton(tr("1:1 Pixel"), m_pProgramPage);
    m_pPreviewOneToOneButton->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip 1:1 Pixel")));
    m_pPreviewFastButton = new QPushButton(tr("schnell"), m_pProgramPage);
    m_pPreviewFastButton->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Schnell")));
    for (QPushButton* button : { m_pPreviewOneToOneButton, m_pPreviewFastButton }) {
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
        row->addWidget(button);
    }
    m_pPreviewMegapixelSpinBox = new GUI::CDoubleSpinBox(m_pProgramPage);
    m_pPreviewMegapixelSpinBox->setDecimals(2);
    m_pPreviewMegapixelSpinBox->setSingleStep(0.1);
    m_pPreviewMegapixelSpinBox->setAccelerated(true);
    m_pPreviewMegapixelSpinBox->setSuffix(QStringLiteral(" ") + tr("Megapixel"));
    m_pPreviewMegapixelSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPreviewMegapixelSpinBox->setAlignment(Qt::AlignCenter);
    m_pPreviewMegapixelSpinBox->setRange(0.3, 8.3);
    // As wide as its longest text ("8.30 Megapixel") in the current style.
    m_pPreviewMegapixelSpinBox->setMinimumWidth(0);
    m_pPreviewMegapixelSpinBox->setMaximumWidth(QWIDGETSIZE_MAX);
    m_pPreviewMegapixelSpinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pPreviewMegapixelSpinBox->setToolTip(ProgramTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip HDR Preview Size")));
    connect(m_pPreviewMegapixelSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    row->addWidget(m_pPreviewMegapixelSpinBox);
}

void HDROptionsWindow::setProgressBarIndex(int index)
{
    const bool blocked = m_pProgressBarComboBox->blockSignals(true);
    m_pProgressBarComboBox->setCurrentIndex(index);
    m_pProgressBarComboBox->blockSignals(blocked);
    m_iProgressBarMode.store(m_pProgressBarComboBox->currentIndex(), std::memory_order_relaxed);
}

void HDROptionsWindow::setProgramDefaults()
{
    for (GUI::CLineEdit* edit : m_pDefaultPathLineEdit)
        edit->setText(QString());
    m_pGammaSpinBox->setValue(2.2);
    m_pGammaViewCheckBox->setChecked(false);
    m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled());
    m_pCompressionLevelSlider->setValueRel(0.2f);
    m_pMultithreadCompressionCheckBox->setChecked(true);
    m_pUndoSaveCheckBox->setChecked(true);
    if (m_dDiskSizeGB > 0.0)
        m_pUndoSafetyMemSpinBox->setValue(std::trunc(m_dDiskSizeGB / 10.0));
    m_pUndoMaxAmount->setCurrentIndex(5);
    m_pPreviewMegapixelSpinBox->setValue(1.0);
    m_pPreviewMegapixelSpinBox->setEnabled(true);
    m_pPreviewOneToOneButton->setChecked(false);
    m_pPreviewFastButton->setChecked(false);
    m_pToolTipsCheckBox->setChecked(true);
    setProgressBarIndex(3);
}

void HDROptionsWindow::readProgramKeys(QSettings& settings)
{
    for (int i = 0; i < PATH_COUNT; ++i)
        m_pDefaultPathLineEdit[i]->setText(settings.value(QLatin1String(c_szPathKeys[i])).toString());
    double number = 0.0;
    int index = 0;
    if (StoredFloat(settings, QStringLiteral("gamma/value"), number))
        m_pGammaSpinBox->setValue(static_cast<float>(number));
    m_pGammaViewCheckBox->setChecked(settings.contains(QStringLiteral("gamma/view")) &&
                                     settings.value(QStringLiteral("gamma/view")).toBool());
    selectCurrentLanguage();
    // A missing key leaves OpenCL allowed; a stored unchecked box stays unchecked.
    if (m_pOpenCLCheckBox->isEnabled()) {
        int state = Qt::Checked;
        StoredInt(settings, QStringLiteral("OpenCL/activated"), state);
        m_pOpenCLCheckBox->setChecked(state != 0);
    } else {
        m_pOpenCLCheckBox->setChecked(false);
    }

    if (StoredFloat(settings, QStringLiteral("compression/level"), number)) {
        m_pCompressionLevelSlider->setValueRel(static_cast<float>(number));
        CompressionLevelChanged();
    }
    if (settings.contains(QStringLiteral("compression/multithreadcompression")))
        m_pMultithreadCompressionCheckBox->setChecked(
            settings.value(QStringLiteral("compression/multithreadcompression")).toBool());
    if (settings.contains(QStringLiteral("compression/undosave"))) {
        m_pUndoSaveCheckBox->setChecked(settings.value(QStringLiteral("compression/undosave")).toBool());
        UndoSaveChanged();
    }
    if (StoredInt(settings, QStringLiteral("compression/undoamountindex"), index))
        m_pUndoMaxAmount->setCurrentIndex(index);
    if (StoredFloat(settings, QStringLiteral("compression/undosafetymem"), number))
        m_pUndoSafetyMemSpinBox->setValue(number);
    if (StoredFloat(settings, QStringLiteral("previewsize/value"), number))
        m_pPreviewMegapixelSpinBox->setValue(number);
    if (StoredInt(settings, QStringLiteral("previewsize/mode"), index)) {
        m_pPreviewMegapixelSpinBox->setEnabled(index != 1 && index != 2);
        m_pPreviewOneToOneButton->setChecked(index == 1);
        m_pPreviewFastButton->setChecked(index == 2);
        MP_UI_SetPreviewSizeMode(index);
    }
    if (settings.contains(QStringLiteral("ToolTips/enabled")))
        m_pToolTipsCheckBox->setChecked(settings.value(QStringLiteral("ToolTips/enabled")).toBool());
    if (settings.contains(QStringLiteral("Statusbar/enabled")))
        m_pStatusbarCheckBox->setChecked(settings.value(QStringLiteral("Statusbar/enabled")).toBool());
    index = 3;
    StoredInt(settings, QStringLiteral("ProgressBar/m_pProgressBarComboBox"), index);
    setProgressBarIndex(index);
    MP_UI_SetMultithreadCompression(m_pMultithreadCompressionCheckBox->isChecked() ? 1 : 0);
}

void HDROptionsWindow::writeProgramKeys(QSettings& settings)
{
    for (int i = 0; i < PATH_COUNT; ++i)
        settings.setValue(QLatin1String(c_szPathKeys[i]), m_pDefaultPathLineEdit[i]->text());
    settings.setValue(QStringLiteral("gamma/value"), m_pGammaSpinBox->value());
    MP_UI_SetGamma(static_cast<float>(m_pGammaSpinBox->value()));
    settings.setValue(QStringLiteral("gamma/view"), m_pGammaViewCheckBox->isChecked());
    CAppState::Instance()->setLocale(m_pLanguageComboBox->currentData().toString());
    MP_UI_SetCalcForceMode(m_pOpenCLCheckBox->isChecked() ? MP_CALCMODE_NONE : MP_CALCMODE_CPU);
    settings.setValue(QStringLiteral("OpenCL/activated"), static_cast<int>(m_pOpenCLCheckBox->checkState()));

    const float v = m_pCompressionLevelSlider->valueRel();
    MP_UI_SetCompressionLevel(std::min(5, static_cast<int>(std::trunc(v * 5.0f))));
    settings.setValue(QStringLiteral("compression/level"), v);
    settings.setValue(QStringLiteral("compression/multithreadcompression"),
                      m_pMultithreadCompressionCheckBox->isChecked());
    settings.setValue(QStringLiteral("compression/undosave"), m_pUndoSaveCheckBox->isChecked());
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    anythingChanged();
    settings.setValue(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->currentIndex());
    settings.setValue(QStringLiteral("compression/undosafetymem"), m_pUndoSafetyMemSpinBox->value());
    settings.setValue(QStringLiteral("previewsize/value"), m_pPreviewMegapixelSpinBox->value());
    MP_UI_SetPreviewMegapixels(static_cast<float>(m_pPreviewMegapixelSpinBox->value()));
    const int mode = m_pPreviewOneToOneButton->isChecked() ? 1 : m_pPreviewFastButton->isChecked() ? 2 : 0;
    settings.setValue(QStringLiteral("previewsize/mode"), mode);
    MP_UI_SetPreviewSizeMode(mode);
    settings.setValue(QStringLiteral("ToolTips/enabled"), static_cast<int>(m_pToolTipsCheckBox->checkState()));
    settings.setValue(QStringLiteral("Statusbar/enabled"), static_cast<int>(m_pStatusbarCheckBox->checkState()));
    settings.setValue(QStringLiteral("ProgressBar/m_pProgressBarComboBox"), m_pProgressBarComboBox->currentIndex());
    MP_UI_SetMultithreadCompression(m_pMultithreadCompressionCheckBox->isChecked() ? 1 : 0);
}

QString HDROptionsWindow::getDefaultPath(int index) const
{
    if (index < 0 || index >= PATH_COUNT)
        return QString();
    const QString text = m_pDefaultPathLineEdit[index]->text();
    return QDir(text).exists() ? text : QDir::currentPath();
}

QString HDROptionsWindow::getProjectsPath() const
{
    return getDefaultPath(PATH_PROJECTS);
}

QString HDROptionsWindow::getSeriesPath() const
{
    return getDefaultPath(PATH_SERIES);
}

QString HDROptionsWindow::getSingleImagesPath() const
{
    return getDefaultPath(PATH_SINGLE);
}

QString HDROptionsWindow::getResultVideosPath() const
{
    return getDefaultPath(PATH_RESULTVIDEOS);
}

QString HDROptionsWindow::getPresetsPath() const
{
    return getDefaultPath(PATH_PRESETS);
}

void HDROptionsWindow::selectCurrentLanguage()
{
    const QString locale = CAppState::Instance()->m_strLocale;
    for (int i = 0; i < m_pLanguageComboBox->count(); ++i)
        if (m_pLanguageComboBox->itemData(i, Qt::UserRole).toString() == locale) {
            // Showing the language in force is no change: no restart notice.
            const bool blocked = m_pLanguageComboBox->blockSignals(true);
            m_pLanguageComboBox->setCurrentIndex(i);
            m_pLanguageComboBox->blockSignals(blocked);
            return;
        }
}

void HDROptionsWindow::selectPathClicked()
{
    int row = 0;
    for (int i = 0; i < PATH_COUNT; ++i)
        if (sender() == m_pDefaultPathButton[i]) {
            row = i;
            break;
        }
    const QString path = QFileDialog::getExistingDirectory(this, tr("Pfad auswählen"),
                                                           m_pDefaultPathLineEdit[row]->text(),
                                                           QFileDialog::ShowDirsOnly);
    if (!path.isEmpty())
        m_pDefaultPathLineEdit[row]->setText(path);
}

int HDROptionsWindow::getMaxUndoLevels() const
{
    static const int c_Levels[] = { 1, 5, 10, 20, 50, 134217727 };
    const int index = m_pUndoMaxAmount->currentIndex();
    return index >= 0 && index < 6 ? c_Levels[index] : 1;
}

void HDROptionsWindow::CompressionLevelChanged()
{
    const float v = m_pCompressionLevelSlider->valueRel();
    MP_UI_SetCompressionLevel(std::min(5, static_cast<int>(std::trunc(v * 5.0f))));
    anythingChanged();
}

void HDROptionsWindow::UndoSaveChanged()
{
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    anythingChanged();
}

void HDROptionsWindow::previewSizeClicked()
{
    if (sender() == m_pPreviewOneToOneButton)
        m_pPreviewFastButton->setChecked(false);
    else if (sender() == m_pPreviewFastButton)
        m_pPreviewOneToOneButton->setChecked(false);
    m_pPreviewMegapixelSpinBox->setEnabled(!m_pPreviewOneToOneButton->isChecked() &&
                                           !m_pPreviewFastButton->isChecked());
    anythingChanged();
}
