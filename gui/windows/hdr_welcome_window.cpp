/*
 * Lays out the welcome page in the constructor, a text browser above a row with a check box and a
 * close button, and ties the box to one stored flag. Loading and saving both ask settingsFile()
 * for the path first, so an unsuitable file means a checked box on reading and no write on saving.
 * A click on the box is stored at once, which leaves closing with nothing to save.
 */
#include "gui/windows/hdr_welcome_window.h"

#include "foundation/safe_save.h"
#include "gui/widgets/gui_support.h"

#include <QCheckBox>
#include "foundation/app_paths.h"
#include "foundation/file_guard.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr qint64 c_iWelcomeFileLimit = 1024 * 1024;

} // namespace

HDRWelcomeWindow::HDRWelcomeWindow(QString text, QString userDataPath, QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Willkommen"));
    m_strUserDataPath = std::move(userDataPath);

    auto* column = new QVBoxLayout;
    m_pMainLayout->addLayout(column);
    m_pMainLayout->setAlignment(column, Qt::AlignHCenter | Qt::AlignTop);
    m_strWelcomeText = std::move(text);

    m_pWelcomeBrowser = new QTextBrowser(this);
    column->addWidget(m_pWelcomeBrowser);
    m_pWelcomeBrowser->setReadOnly(true);
    m_pWelcomeBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // Set before the text, so that relative picture names can be resolved as soon as the page is
    // laid out.
    m_pWelcomeBrowser->setSearchPaths({Helper::GetAppFolder()});   // its pictures lie beside the program
    m_pWelcomeBrowser->setText(m_strWelcomeText);
    m_pWelcomeBrowser->setFixedSize(640, 670);
    m_pWelcomeBrowser->setOpenExternalLinks(true);

    auto* row = new QHBoxLayout;
    column->addLayout(row);
    m_pShowAlwaysCheckBox = new QCheckBox(tr("Fenster immer anzeigen"), this);
    row->addWidget(m_pShowAlwaysCheckBox);
    m_pShowAlwaysCheckBox->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip Checkbox immer anzeigen") +
                                      QStringLiteral("</p></H4><p></p>"));
    loadShowAlways();
    // Uses clicked, not toggled: setChecked() in loadShowAlways() and resetShowAlways() does not
    // emit it, so a load does not write the file back.
    connect(m_pShowAlwaysCheckBox, &QCheckBox::clicked, this, &HDRWelcomeWindow::showAlwaysClicked);

    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pCloseButton->setFixedSize(76, 34);
    m_pCloseButton->setToolTip(QStringLiteral("<H4><p>") + tr("Welcome verlassen") +
                               QStringLiteral("</p></H4><p></p>"));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRWelcomeWindow::confirmClicked);
}

HDRWelcomeWindow::~HDRWelcomeWindow() = default;

// The name is appended directly, so the user path must end in a separator: "C:/u/" gives
// "C:/u/welcome.ini".
QString HDRWelcomeWindow::settingsFile() const
{
    // Nothing there (written on the first save) or a plain file of sane size.
    const QString path = m_strUserDataPath + QStringLiteral("welcome.ini");
    return Helper::CheckSettingsFile(path, c_iWelcomeFileLimit) ? path : QString();
}

void HDRWelcomeWindow::loadShowAlways()
{
    const QString path = settingsFile();
    // settingsFile() also returns the path when no file exists yet; isFile() sends that case to
    // the default below.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        Helper::CSettingsFile settings(path);
        const QVariant value = settings.value(QStringLiteral("ShowAlways"));
        // An absent key yields an invalid QVariant, which must not be taken for a stored false.
        if (settings.status() == QSettings::NoError && value.isValid()) {
            const bool showAlways = value.toBool();
            GUI::LogLine(QStringLiteral("WelcomeShowAlways ") + QString::number(showAlways ? 1 : 0));
            m_pShowAlwaysCheckBox->setChecked(showAlways);
            return;
        }
    }
    m_pShowAlwaysCheckBox->setChecked(true);
}

void HDRWelcomeWindow::saveShowAlways()
{
    const QString path = settingsFile();
    // Without a usable file the choice lasts as long as this window object.
    if (path.isEmpty())
        return;
    Helper::CSettingsFile settings(path);
    settings.setValue(QStringLiteral("ShowAlways"), m_pShowAlwaysCheckBox->isChecked());
}

void HDRWelcomeWindow::resetShowAlways()
{
    m_pShowAlwaysCheckBox->setChecked(true);
    saveShowAlways();
}

void HDRWelcomeWindow::showAlwaysClicked()
{
    saveShowAlways();
}

void HDRWelcomeWindow::confirmClicked()
{
    close();
}

void HDRWelcomeWindow::done(int r)
{
    QDialog::done(r);
}

void HDRWelcomeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}
