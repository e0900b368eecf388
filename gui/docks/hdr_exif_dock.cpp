#include "gui/docks/hdr_exif_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int c_iDockWidth = 282;
constexpr int c_iSectionWidth = 580;
constexpr int c_iClosedHeight = 50;

const char* const c_szDefaultMapServer = "https://www.openstreetmap.org";

// The master exposure of the main window's series, or null.
CExposure* SeriesMaster()
{
    if (g_pMainWindow == nullptr || g_pMainWindow->m_pExposureSeries == nullptr)
        return nullptr;
    return g_pMainWindow->m_pExposureSeries->m_pMaster;
}

// A GPS text as the file gave it ("d:m:s.ss") turned into decimal degrees
// within 0..limit; empty for anything else, so that no file text reaches the
// address.
QString CheckedDegrees(const QString& raw, const QString& degrees, double limit)
{
    static const QRegularExpression rawForm(QStringLiteral("^\\d{1,3}:\\d{1,2}:\\d{1,2}(\\.\\d+)?$"));
    static const QRegularExpression decimalForm(QStringLiteral("^\\d{1,3}\\.\\d+$"));
    if (!rawForm.match(raw).hasMatch() || !decimalForm.match(degrees).hasMatch())
        return QString();
    bool ok = false;
    const double value = degrees.toDouble(&ok);
    return ok && value >= 0.0 && value <= limit ? degrees : QString();
}

} // namespace

HDRExifDockwidget::HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setMinimumSize(c_iDockWidth, c_iDockWidth);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_pContentLayout->setContentsMargins(1, 1, 1, 1);
    m_pContentLayout->setSpacing(1);
    m_pContentLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    for (int i = 0; i < c_iSections; ++i) {
        auto* section = new HDRCollapsible(this);
        m_pContentLayout->addWidget(section);
        section->setStyleSheet(QStringLiteral("padding-top: 0px;"));
        // titles come from the file (a maker's name): never markup
        section->headline()->setTextFormat(Qt::PlainText);
        auto* browser = new QTextBrowser(this);
        section->addWidget(browser, true, true);
        browser->setStyleSheet(QStringLiteral("padding-top: 6px;"));
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        browser->setContextMenuPolicy(Qt::NoContextMenu);
        browser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        browser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        section->setOpened(i < 2);
        connect(section, &HDRCollapsible::collapse, this, &HDRExifDockwidget::resizeContent);
        m_pSections[i] = section;
        m_pSectionBrowsers[i] = browser;
    }

    auto* gap = new QLabel(this);
    gap->setFixedHeight(10);
    m_pContentLayout->addWidget(gap);
    m_pGpsButton = new QPushButton(tr("GPS auf Google Maps öffnen"), this);
    m_pGpsButton->setFixedHeight(30);
    m_pGpsButton->setToolTip(GUI::RichToolTip(tr("tooltip GPS auf Google Maps öffnen")));
    m_pContentLayout->addWidget(m_pGpsButton);
    connect(m_pGpsButton, &QPushButton::clicked, this, &HDRExifDockwidget::gpsButtonClicked);

    resetSections();
}

HDRExifDockwidget::~HDRExifDockwidget() = default;

void HDRExifDockwidget::resetSections()
{
    for (int i = 0; i < c_iSections; ++i) {
        const bool blocked = m_pSections[i]->blockSignals(true);
        m_pSections[i]->setOpened(i < 2);
        m_pSections[i]->blockSignals(blocked);
    }
}

void HDRExifDockwidget::setExposure(CExposure* exposure)
{
    if (exposure == nullptr) {
        setWindowTitle(m_sBaseTitle);
        m_pExifMaps = std::make_unique<ExifMaps>();
        for (HDRCollapsible* section : m_pSections)
            section->hide();
        m_pGpsButton->hide();
        resizeContent();
        return;
    }
    setWindowTitle(m_sBaseTitle + QStringLiteral(": ") + exposure->GetFileName());
    m_pExifMaps = std::make_unique<ExifMaps>(exposure->GetExifMaps());
    const QMap<int, QString>& titles = m_pExifMaps->first;
    const QMap<int, QString>& tables = m_pExifMaps->second;
    for (int i = 0; i < c_iSections; ++i) {
        const int key = i + 1;
        if (!titles.contains(key) || titles.value(key).isEmpty()) {
            m_pSections[i]->hide();
            continue;
        }
        m_pSections[i]->setTitle(titles.value(key));
        m_pSectionBrowsers[i]->setHtml(tables.value(key));
        m_pSections[i]->show();
    }
    updateGpsButton();
    resizeContent();
}

void HDRExifDockwidget::resizeContent()
{
    if (!m_pExifMaps)
        return;
    int sum = 0;
    for (int i = 0; i < c_iSections; ++i) {
        HDRCollapsible* section = m_pSections[i];
        if (section->isHidden())
            continue;
        const int rows = int(m_pExifMaps->second.value(i + 1).count(QLatin1String("<tr>"), Qt::CaseInsensitive));
        const int height = section->IsOpened() ? 17 * rows + 67 : c_iClosedHeight;
        section->setFixedSize(c_iSectionWidth, height);
        sum += height;
    }
    m_pContentWidget->setFixedWidth(c_iSectionWidth + 20);
    m_pContentWidget->setFixedHeight(sum + 50);
    setMaximumWidth(m_pContentWidget->width() + 20);
}

QString HDRExifDockwidget::MapServer()
{
    QString server = Helper::CSettingsFile(Helper::GetSettingsFolder() + QStringLiteral("link_tarvo.ini"))
                         .value(QStringLiteral("mapserver"))
                         .toString();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    const QUrl url(server, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString::fromLatin1(c_szDefaultMapServer);
    return server;
}

QUrl HDRExifDockwidget::MapAddress(const CExposure* exposure)
{
    if (exposure == nullptr)
        return QUrl();
    const QString lat = CheckedDegrees(exposure->m_strGPSLatitude, exposure->GetGPSLatitude(), 90.0);
    const QString lon = CheckedDegrees(exposure->m_strGPSLongitude, exposure->GetGPSLongitude(), 180.0);
    if (lat.isEmpty() || lon.isEmpty())
        return QUrl();
    const QString south = exposure->GetGPSLatitudeRef() == QLatin1String("S") ? QStringLiteral("-") : QString();
    const QString west = exposure->GetGPSLongitudeRef() == QLatin1String("W") ? QStringLiteral("-") : QString();
    return QUrl(MapServer() + QStringLiteral("/#map=17/") + south + lat + QLatin1Char('/') + west + lon);
}

void HDRExifDockwidget::gpsButtonClicked()
{
    const QUrl address = MapAddress(SeriesMaster());
    if (address.isEmpty())
        return;
    if (MP_GetDebugOutput()) {
        std::printf("OpenURL: %s\n", address.toString().toUtf8().constData());
        std::fflush(stdout);
    }
    QDesktopServices::openUrl(address);
}

void HDRExifDockwidget::updateGpsButton()
{
    m_pGpsButton->setVisible(!MapAddress(SeriesMaster()).isEmpty());
}

void HDRExifDockwidget::closeEvent(QCloseEvent* event)
{
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}

void HDRExifDockwidget::showEvent(QShowEvent* event)
{
    updateGpsButton();
    HDRDockWidget::showEvent(event);
    resizeContent();
    if (!isVisible())
        return;
    if (isFloating()) {
        setMinimumWidth(c_iDockWidth);
        setMaximumWidth(m_pContentWidget->width() + 20);
    } else {
        setFixedWidth(c_iDockWidth);
    }
}
