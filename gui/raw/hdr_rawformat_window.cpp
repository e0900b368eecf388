/*
 * Shows a table of RAW cameras as an HTML page and can export that page for the system's handler.
 * The constructor loads the table from a built-in resource, derives the producers and fills the
 * combo box from them, so the lists must exist before the controls. The page is rebuilt whenever
 * the window is shown or the selection changes, always from the combo box's current row. The
 * export reuses the text of the last build, so it carries the same filter as the screen.
 */
#include "gui/raw/hdr_rawformat_window.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "model/shared_services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitRawCameraTable()
{
    // Registers the embedded resource explicitly, because a linker may drop its automatic
    // registration when it sits in a static library. It has to happen before the ":/" path is
    // opened.
    Q_INIT_RESOURCE(rawcameras);
}

namespace {

QString RawformatTooltip(const QString& text)
{
    // The tags make Qt treat the tooltip as rich text, which wraps long lines. The text goes in
    // unescaped, so markup inside a translation takes effect.
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

QString ProducerWord(const QString& entry)
{
    // Only the first word counts: "Ricoh GXR" gives "Ricoh", and an entry without a blank is its
    // own producer.
    const int blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

} // namespace

QSize RawformatBrowserSize(const QRect& screen)
{
    const int w = screen.width();
    const int h = screen.height();
    float f = 0.7f;
    int width = 0;
    int height = 0;
    // A 1920 x 1080 screen accepts the first try, 1344 x 672. At 3840 x 1080 the heights 1344,
    // 1248 and 1152 are too large, and the fourth try, about 2112 x 1056, fits. The lower limit on
    // f ends the loop even if no height fits, for example on a screen of height 0; the last size
    // tried is then returned.
    do {
        const float product = float(w) * f;
        width = int(product);
        height = int(product * 0.5f);
        f -= 0.05f;
        if (height < h)
            break;
    } while (f > 0.05f);
    return QSize(width, height);
}

QStringList ReadRawCameraTable()
{
    InitRawCameraTable();
    QFile file(QStringLiteral(":/rawcameras/raw_cameras.txt"));
    QStringList cameras;
    // An unreadable resource gives an empty list, and the window then opens without producers and
    // with a count of 0.
    if (!file.open(QIODevice::ReadOnly))
        return cameras;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Trimming also removes the carriage return of Windows line endings and drops lines made
        // only of blanks. It guarantees that no entry starts with a blank, which would make its
        // producer word empty.
        const QString entry = line.trimmed();
        if (!entry.isEmpty())
            cameras.append(entry);
    }
    return cameras;
}

QStringList RawProducerList(const QStringList& cameras)
{
    QStringList producers;
    for (const QString& entry : cameras) {
        const QString word = ProducerWord(entry);
        // The first spelling met is the one kept and displayed.
        if (!producers.contains(word, Qt::CaseInsensitive))
            producers.append(word);
    }
    return producers;
}

QString RawCameraModelText(const QString& entry)
{
    const int blank = entry.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return entry;
    QString model = entry;
    // The blank is part of the removed text, so a producer word at the very end stays: "Ricoh GXR
    // Ricoh" becomes "GXR Ricoh".
    model.remove(entry.left(blank + 1), Qt::CaseInsensitive);
    return model;
}

HDRRawformatWindow::HDRRawformatWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    const bool large = GUI::IsLargeScreen();
    setWindowTitle(tr("Rawformat Window Title"));

    QRect screen = GetScreenGeometry();
    // Without this fallback a rectangle without width would produce a text browser of size 0 x 0.
    if (screen.isEmpty())
        screen = QRect(0, 0, MP_GetScreenWidth(), MP_GetScreenHeight());
    const QSize browser = RawformatBrowserSize(screen);
    m_iBrowserWidth = browser.width();
    m_iBrowserHeight = browser.height();

    fillCameraList();

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column, 0);

    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignCenter);
    column->addLayout(row);
    m_pProducerLabel = new QLabel(tr("Hersteller:"));
    m_pProducerComboBox = new GUI::CComboBox(nullptr, false);
    row->addWidget(m_pProducerLabel);
    row->addWidget(m_pProducerComboBox);
    m_pProducerComboBox->setFixedWidth(large ? 280 : 200);
    m_pProducerComboBox->setToolTip(RawformatTooltip(tr("Tooltip Hersteller wählen")));
    m_pProducerComboBox->addItem(tr("alle Hersteller"));
    // The separator takes an index of its own: row 0 is "all", row 1 the separator, and producer k
    // sits at row k + 2. updateHtmlPage() relies on this offset.
    m_pProducerComboBox->insertSeparator(m_pProducerComboBox->count());
    for (const QString& producer : m_producerList)
        m_pProducerComboBox->addItem(producer);
    m_pProducerComboBox->setMaxVisibleItems(30);
    m_pProducerComboBox->setFixedHeight(large ? 32 : 24);
    // Connected only after the box is filled: the first addItem() already moves the index from -1
    // to 0, and producerSelected() would then write to a text browser that does not exist yet.
    connect(m_pProducerComboBox, &QComboBox::currentIndexChanged, this, &HDRRawformatWindow::producerSelected);

    m_pTextBrowser = new QTextBrowser(this);
    column->addWidget(m_pTextBrowser, 0);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(m_iBrowserWidth, m_iBrowserHeight);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // The scroll bars are widgets with their own context menu policy, so switching it off on the
    // browser alone would leave their menus active.
    m_pTextBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    row = new QHBoxLayout();
    column->addLayout(row);
    const QSize buttonSize = large ? QSize(206, 40) : QSize(126, 34);
    m_pBrowserButton = new QPushButton(tr("im Browser öffnen"), this);
    m_pBrowserButton->setFixedSize(buttonSize);
    m_pBrowserButton->setToolTip(RawformatTooltip(tr("Tooltip Rawformat im Browser öffnen")));
    row->addWidget(m_pBrowserButton, 0, Qt::AlignBottom | Qt::AlignLeft);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(buttonSize);
    m_pCloseButton->setToolTip(RawformatTooltip(tr("Rawformat Window verlassen")));
    row->addWidget(m_pCloseButton, 0, Qt::AlignBottom | Qt::AlignRight);
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRRawformatWindow::browserClicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRRawformatWindow::confirmClicked);
}

HDRRawformatWindow::~HDRRawformatWindow() = default;

void HDRRawformatWindow::fillCameraList()
{
    // Appends, so a second call would double every camera, while the producer list is replaced.
    m_cameraList.append(ReadRawCameraTable());
    m_producerList = RawProducerList(m_cameraList);
}

void HDRRawformatWindow::updateHtmlPage()
{
    m_strHtml.clear();
    m_strHtml += QStringLiteral("<center><p><font size=6><b>") + tr("Rawformat Title").toHtmlEscaped() +
                 QStringLiteral(" (%1)").arg(m_cameraList.size()) + QStringLiteral("</b></font></p></center>");
    // All five values go into a single arg() call, so a percent sign inside a translated text is
    // not taken for a placeholder.
    const QString version = QStringLiteral("%1 %2 -%3 %4%5")
                                .arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO"),
                                     QCoreApplication::translate("Program", "TARVO VERSION_PRO"), QString(),
                                     QStringLiteral("V6.13.04017"), QString());
    m_strHtml += QStringLiteral("<center><p><font size=5>") + version.toHtmlEscaped() +
                 QStringLiteral("</font></p></center>");
    // Row 5 stands for producer 3. value() returns an empty string for an index outside the list,
    // so the separator row or no selection (-1) gives a heading without a name and no cameras
    // instead of a crash.
    const int s = m_pProducerComboBox->currentIndex();
    if (s != 0)
        m_strHtml += QStringLiteral("<br><center><p><font size=6><i>") + tr("Suchfilter").toHtmlEscaped() +
                     QStringLiteral(": ") + m_producerList.value(s - 2).toHtmlEscaped() +
                     QStringLiteral("</i></font></p></center>");
    for (int k = 0; k < m_producerList.size(); ++k) {
        if (s != 0 && s != k + 2)
            continue;
        const QString producer = m_producerList[k];
        // The heading comes before the models, but their number is known only after the inner
        // loop, so a marker holds its place. Each marker is replaced before the next producer
        // starts; otherwise replacing KEY_MODEL_1 would also hit the beginning of KEY_MODEL_10.
        const QString placeholder = QStringLiteral("KEY_MODEL_%1").arg(k);
        m_strHtml += QStringLiteral("<br><center><p><font size=6><u>") + producer.toHtmlEscaped() +
                     QStringLiteral(" (") + placeholder + QStringLiteral(")</u></font></p></center>");
        m_strHtml += QStringLiteral("<center><font size=5>");
        const QString word = ProducerWord(producer);
        int n = 0;
        for (const QString& entry : m_cameraList) {
            if (!entry.startsWith(word, Qt::CaseSensitive))
                continue;
            m_strHtml += QStringLiteral("<p>") + RawCameraModelText(entry).toHtmlEscaped() + QStringLiteral("</p>");
            ++n;
        }
        m_strHtml.replace(placeholder, QString::number(n), Qt::CaseInsensitive);
        m_strHtml += QStringLiteral("</font></center>");
    }
    // setText() guesses the format; the leading tag makes it choose HTML.
    m_pTextBrowser->setText(m_strHtml);
}

QString HDRRawformatWindow::exportFilePath()
{
    // The file name is appended without a separator, so the folder has to end in one.
    const QString folder = g_pMainWindow ? g_pMainWindow->getUserDataPath() : Helper::GetUserFolder();
    return folder + QStringLiteral("rawformat.html");
}

void HDRRawformatWindow::browserClicked()
{
    // Written whole under a temporary name and then renamed: a shorter page
    // leaves nothing of a longer one, and a link in its place is replaced,
    // not followed.
    const QString path = exportFilePath();
    // The charset line matches the UTF-8 bytes written below; without it a browser might misread
    // umlauts.
    const QString page = QStringLiteral("<meta charset=\"utf-8\">\n<font face=Arial,Verdana>") + m_strHtml +
                         QStringLiteral("\n");
    // After a failed write nothing is opened, so an older export is not shown as if it were
    // current.
    if (!Helper::SaveFileSafely(path, page.toUtf8()))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void HDRRawformatWindow::confirmClicked()
{
    // For a visible dialog, close() leads through reject() to done().
    close();
}

// The index is ignored because updateHtmlPage() reads the combo box itself.
void HDRRawformatWindow::producerSelected(int)
{
    updateHtmlPage();
}

void HDRRawformatWindow::done(int r)
{
    QDialog::done(r);
}

void HDRRawformatWindow::showEvent(QShowEvent* event)
{
    // Built before the base class handles the event, so the page is in place when the window
    // appears.
    updateHtmlPage();
    QDialog::showEvent(event);
}
