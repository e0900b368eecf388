/*
 * Builds the options window's five tabs and moves values between their controls, "options.ini" and
 * the rest of the program. The controls are the working state: the set...Defaults() methods fill
 * them, readOptionsFile() overlays the stored keys, and applyClicked() writes all five groups
 * back. The constructor runs these in that order, so later code finds a filled window behind
 * g_pOptionsWindow. OK applies and closes, while Cancel re-reads the file to drop unsaved edits.
 * Showing the window borrows the info dock's text for help on the current tab, and done() gives it
 * back.
 */
#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_maths.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_infodock_base.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_services.h"
#include "model/image_loader.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>

// Null until the constructor has created the controls and again after the destructor; a window
// built later takes the pointer over.
HDROptionsWindow* g_pOptionsWindow = nullptr;

namespace {

bool OptionsOnLargeScreen()
{
    // Either dimension is enough: 3840x1600 counts as large by its width, 1920x1080 does not.
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

// The page has no parent here; it gets an owner only when the constructor hands it to addTab().
// The layout's SetFixedSize constraint holds the page at its size hint, so it does not stretch
// with the window.
QWidget* NewOptionsPage(const char* objectName, QVBoxLayout** layout)
{
    auto* page = new QWidget();
    page->setObjectName(QLatin1String(objectName));
    *layout = new QVBoxLayout(page);
    (*layout)->setContentsMargins(1, 1, 1, 1);
    (*layout)->setSizeConstraint(QLayout::SetFixedSize);
    return page;
}

void ShowOptionsNotice(QWidget* parent, const QString& text)
{
    HDRMessageBox box(parent, QMessageBox::Warning, QString(), text, QString(), HDROptionsWindow::tr("Ok"));
    box.setStyleSheet(OptionsOnLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                             : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    // Modal: the caller continues only after the user has closed the notice.
    box.exec();
}

} // namespace

HDROptionsWindow::HDROptionsWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    const bool large = OptionsOnLargeScreen();
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("properties")));
    setWindowTitle(tr("Einstellungen"));
    auto* content = new QVBoxLayout();
    content->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(content);

    QVBoxLayout* programLayout = nullptr;
    QVBoxLayout* exportLayout = nullptr;
    QVBoxLayout* calcLayout = nullptr;
    QVBoxLayout* formatsLayout = nullptr;
    QVBoxLayout* automaticsLayout = nullptr;
    m_pProgramPage = NewOptionsPage("properties_program", &programLayout);
    m_pExportPage = NewOptionsPage("properties_program", &exportLayout);
    m_pCalculationPage = NewOptionsPage("properties_calc", &calcLayout);
    m_pStorageFormatsPage = NewOptionsPage("properties_fileformat", &formatsLayout);
    m_pAutomaticsPage = NewOptionsPage("properties_automatics", &automaticsLayout);

    buildPathGroup(programLayout);
    buildGammaGroup(programLayout);
    buildLanguageGroup(programLayout);
    buildOpenCLGroup(programLayout);
    buildInterfaceGroups(programLayout);
    buildCompressionGroups(programLayout);
    buildPreviewGroup(programLayout);

    buildExportPage(exportLayout);

    buildCalculationPage(calcLayout);
    buildStorageFormatsPage(formatsLayout);

    buildAutomaticsPage(automaticsLayout);

    m_pTabWidget = new QTabWidget(this);
    content->addWidget(m_pTabWidget);
    const QString gap = QStringLiteral("  ");
    // The order of these calls fixes the tab indices 0 to 4 that defaultClicked() and tabChanged()
    // work with. Moving or inserting a tab means changing both.
    m_pTabWidget->addTab(m_pProgramPage, tr("Programm") + gap);
    m_pTabWidget->addTab(m_pExportPage, tr("Export") + gap);
    m_pTabWidget->addTab(m_pCalculationPage, tr("Berechnung") + gap);
    m_pTabWidget->addTab(m_pStorageFormatsPage, tr("Speicherformate") + gap);
    m_pTabWidget->addTab(m_pAutomaticsPage, tr("Automatiken") + gap);
    m_pTabWidget->setObjectName(QStringLiteral("options_programm_tab"));
    if (large)
        m_pTabWidget->setStyleSheet(QStringLiteral("QTabBar { font: 24px; }"));
    // Connected after the tabs are in place, because adding the first tab already emits
    // currentChanged. The help text is set later, by showEvent().
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDROptionsWindow::tabChanged);

    auto* buttons = new QHBoxLayout();
    content->addLayout(buttons);
    m_pDefaultButton = new GUI::CPushButton(this, false);
    m_pDefaultButton->setIcon(GUI::ThemeIcon(QStringLiteral("SetDefault")));
    m_pDefaultButton->setFixedSize(large ? QSize(42, 42) : QSize(34, 34));
    m_pDefaultButton->setToolTip(GUI::RichToolTip(tr("Einstellungen auf Standardwerte zurücksetzen")));
    buttons->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDROptionsWindow::defaultClicked);
    m_pConfirmButton = new QPushButton(tr("OK"), this);
    m_pConfirmButton->setToolTip(GUI::RichToolTip(tr("Einstellungen Bestätigen")));
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDROptionsWindow::confirmClicked);
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setToolTip(GUI::RichToolTip(tr("Einstellungen Abbrechen")));
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDROptionsWindow::cancelClicked);
    m_pApplyButton = new QPushButton(tr("Übernehmen"), this);
    m_pApplyButton->setToolTip(GUI::RichToolTip(tr("Einstellungen Übernehmen")));
    connect(m_pApplyButton, &QPushButton::clicked, this, &HDROptionsWindow::applyClicked);
    // The main window may not exist yet; the buttons then keep their plain style.
    if (g_pMainWindow) {
        g_pMainWindow->setRedButtonStyle(m_pCancelButton);
        g_pMainWindow->setGreenButtonStyle(m_pApplyButton);
    }
    for (QPushButton* button : { m_pConfirmButton, m_pCancelButton, m_pApplyButton }) {
        button->setFixedSize(large ? QSize(126, 42) : QSize(76, 34));
        buttons->addWidget(button);
    }

    // The path group supplies the width for the two groups below, so buildPathGroup() must have
    // run by now.
    const int pathWidth = m_pDefaultPathGroupBox->sizeHint().width();
    for (QGroupBox* box : { m_pLanguageGroupBox, m_pOpenCLGroupBox })
        box->setFixedWidth(pathWidth);

    g_pOptionsWindow = this;
    // Defaults go in first because a key absent from the file leaves its control untouched;
    // without them such a control would keep whatever its builder gave it.
    setDefaults(true, false, false, false, false);
    setDefaults(false, true, false, false, false);
    setDefaults(false, false, true, false, false);
    setDefaults(false, false, false, true, false);
    setDefaults(false, false, false, false, true);
    // On a first run this stores the defaults, so the read below finds a file.
    if (!QFileInfo::exists(OptionsFilePath()))
        applyClicked();
    readOptionsFile();
    // Writes again after reading, so keys the file lacked are stored with their default values. A
    // file that could not be used is replaced by the defaults in the same way.
    applyClicked();
    m_pConfirmButton->setFocus(Qt::OtherFocusReason);
    // Has to come before the loop below, so that buttons created in the info area are found by
    // findChildren() as well.
    createInfoArea();
    // Return in a field ends that edit only: no button of the window is a
    // default button that would take the key and close the window.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Both flags matter: QPushButton turns autoDefault on by itself inside a QDialog, and
        // Return could then still press a button that is not the default.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

HDROptionsWindow::~HDROptionsWindow()
{
    // If another window has taken over the global pointer, the hooks and the pointer are left
    // alone.
    if (g_pOptionsWindow == this) {
        ExposureServices::SetApplyLuminanceWeights(nullptr);
        LoadServices::SetBatchMemoryChoice(nullptr);
        g_pOptionsWindow = nullptr;
    }
    // Owned here and allocated as an array; still null, and harmless to delete, if no preview was
    // ever drawn.
    delete[] m_pLuminanceColorWheel;
}

QString HDROptionsWindow::OptionsFilePath()
{
    // The name is appended without a separator, so the folder text has to end with one.
    return Helper::GetUserFolder() + QStringLiteral("options.ini");
}

void HDROptionsWindow::setDefaults(bool program, bool exportTab, bool calculation, bool storageFormats,
                                   bool automatics)
{
    if (program)
        setProgramDefaults();
    if (exportTab)
        setExportDefaults();
    if (calculation)
        setCalculationDefaults();
    if (storageFormats)
        setStorageFormatsDefaults();
    if (automatics)
        setAutomaticsDefaults();
}

// The flags limit only the reset. The apply writes every page, so pending edits on pages that were
// not reset are saved too.
void HDROptionsWindow::setDefaultsAndApply(bool program, bool exportTab, bool calculation, bool storageFormats,
                                           bool automatics)
{
    setDefaults(program, exportTab, calculation, storageFormats, automatics);
    applyClicked();
}

void HDROptionsWindow::readOptionsFile()
{
    // The text is checked, read once and parsed from a private copy: a pipe
    // or device is never opened, and the parse status tells about this text
    // alone (QSettings keeps parses of a path cached across its objects).
    const QString path = OptionsFilePath();
    QString problem;
    bool usable = Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &problem);
    QByteArray text;
    // A missing file leaves the text empty, which leads to the settings without keys below.
    if (usable && QFileInfo::exists(path))
        text = Helper::ReadCheckedFile(path, Helper::ReadLimit::Settings, &usable, &problem);
    if (!usable)
        GUI::LogLine(QStringLiteral("options: ") + problem + QStringLiteral(" - the defaults stay in force"));
    // Declared before the settings object so that it is destroyed after it; the temporary file is
    // deleted with this object.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/options-XXXXXX.ini"));
    std::unique_ptr<QSettings> settings;
    // Three sources: no text gives settings without keys, a complete private copy is parsed by
    // name, and if the copy fails the original path is read instead. The flush is needed because
    // QSettings opens the copy by its name and would miss bytes still in the buffer.
    if (text.isEmpty())
        settings = std::make_unique<QSettings>(QString(), QSettings::IniFormat); // no keys
    else if (copy.open() && copy.write(text) == text.size() && copy.flush())
        settings = std::make_unique<QSettings>(copy.fileName(), QSettings::IniFormat);
    else
        settings = std::make_unique<Helper::CSettingsFile>(path);
    // QSettings parses ini sections on demand. Listing all keys forces the whole text through the
    // parser, so that a format error shows in the status tested next.
    settings->allKeys();
    if (settings->status() != QSettings::NoError)
        GUI::LogLine(QStringLiteral("options: ") + path +
                     QStringLiteral(" is damaged; only the keys that could be read are used"));
    readProgramKeys(*settings);
    readExportKeys(*settings);
    readCalculationKeys(*settings);
    readStorageFormatKeys(*settings);
    readAutomaticsKeys(*settings);
}

void HDROptionsWindow::applyClicked()
{
    m_bApplied = true;
    const QString path = OptionsFilePath();
    // Written whole: a link, pipe or damaged file at the name is replaced.
    Helper::CSettingsFile settings(path, Helper::ReadLimit::Settings, Helper::CSettingsFile::Empty);
    // The settings start out empty, so all five groups must be written each time; a group left out
    // would vanish from the file.
    writeProgramKeys(settings);
    writeExportKeys(settings);
    writeCalculationKeys(settings);
    writeStorageFormatKeys(settings);
    writeAutomaticsKeys(settings);
    // Stays disabled after a failed save too, until the next edit enables it through
    // anythingChanged().
    m_pApplyButton->setEnabled(false);
    m_bLastWriteOk = settings.save() && settings.status() == QSettings::NoError;
    if (!m_bLastWriteOk) {
        GUI::LogLine(QStringLiteral("options: could not write ") + path);
        ShowOptionsNotice(this, tr("Die Einstellungen konnten nicht gespeichert werden."));
    }
}

void HDROptionsWindow::defaultClicked()
{
    // Only the current tab's page is visible.
    const int i = m_pTabWidget->currentIndex();
    // Index 2, for example, sets only the calculation flag; -1, when there is no current tab, sets
    // none. The file keeps its old values until Apply or OK.
    setDefaults(i == 0, i == 1, i == 2, i == 3, i == 4);
}

void HDROptionsWindow::confirmClicked()
{
    applyClicked();
    if (g_pMainWindow)
        g_pMainWindow->updateSendToActionNames();
    close();
}

void HDROptionsWindow::cancelClicked()
{
    // The edits already sit in the controls the program reads, so closing alone would not undo
    // them. Values applied earlier are in the file and therefore survive Cancel.
    readOptionsFile();
    if (g_pMainWindow)
        g_pMainWindow->updateSendToActionNames();
    close();
}

QString HDROptionsWindow::programHelpText() const
{
    // The literals are lookup keys for the translation; tr() returns the key itself when there is
    // none.
    return tr("HDROptionsWindow Programm tarvo") + tr("HDROptionsWindow ToolTips") +
           tr("HDROptionsWindow Compression") + tr("HDROptionsWindow Undo") + tr("HDROptionsWindow Previewsize");
}

void HDROptionsWindow::tabChanged(int index)
{
    QString text;
    switch (index) {
    case 0:
    case 1:
        text = programHelpText();
        break;
    case 2:
        text = tr("HDROptionsWindow Berechnung tarvo");
        break;
    case 3:
        text = tr("HDROptionsWindow Fileformat");
        break;
    case 4:
        text = tr("HDROptionsWindow Automatics");
        break;
    default:
        break;
    }
    if (g_pInfoDock == nullptr)
        return;
    // An index outside the five tabs leaves the dock's text as it was.
    if (index >= 0 && index <= 4)
        g_pInfoDock->setInfoText(text);
    // The browser shows the html taken back from the dock, so the dock's text has to be set first.
    if (infoBrowser())
        infoBrowser()->setHtml(g_pInfoDock->infoHtml());
}

void HDROptionsWindow::showEvent(QShowEvent* event)
{
    m_bApplied = false;
    // Must come before tabChanged(), which overwrites the dock's text; done() restores what is
    // saved here.
    if (g_pInfoDock)
        g_pInfoDock->saveInfoText();
    // setCurrentIndex() emits currentChanged only on a real change, so with tab 0 already current
    // the help text has to be set by a direct call.
    if (m_pTabWidget->currentIndex() != 0)
        m_pTabWidget->setCurrentIndex(0);
    else
        tabChanged(0);
    m_pApplyButton->setEnabled(false);
    HDRInfoDialog::showEvent(event);
}

// Closing a QDialog with close() also ends here by way of reject(), so OK, Cancel and the title
// bar's button all restore the dock's text.
void HDROptionsWindow::done(int result)
{
    if (g_pInfoDock)
        g_pInfoDock->restoreSavedInfoText();
    HDRInfoDialog::done(result);
}

void HDROptionsWindow::anythingChanged()
{
    // sender() is null when this is called directly, and the combo box is null while its page is
    // unbuilt; without the null test the two would compare equal.
    if (sender() != nullptr && sender() == m_pLanguageComboBox)
        ShowOptionsNotice(this, tr("Messagebox Erfordert einen Neustart des Programms."));
    // Warns only when the box is being switched off in a visible window, so loading the file or
    // the defaults while hidden raises no message.
    if (sender() != nullptr && sender() == m_pAutoSafeBoxCheckBox && !m_pAutoSafeBoxCheckBox->isChecked() &&
        isVisible())
        ShowOptionsNotice(this, tr("Das Abschalten der Sicherheitsabfragen ist gefährlich."));
    // Lossless output makes the quality slider unavailable. Both pointers are still null while the
    // earlier pages are being built.
    if (m_pFFwebpQualitySlider && m_pFFwebpLosslessCheckBox)
        m_pFFwebpQualitySlider->setEnabled(!m_pFFwebpLosslessCheckBox->isChecked());
    exportTabChanged();
    // Null while the pages are being built.
    if (m_pApplyButton)
        m_pApplyButton->setEnabled(true);
}
