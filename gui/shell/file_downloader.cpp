/*
 * Runs one GET request, started by the constructor, and ends in the downloaded signal. A refused
 * address skips the network; otherwise the size is checked when headers or data arrive. Success,
 * error and abort all meet in fileDownloaded, which settles the data before it signals.
 */
#include "gui/shell/file_downloader.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

FileDownloader::FileDownloader(const QUrl& url, QObject* parent, qint64 sizeCap, int timeoutMs)
    : QObject(parent)
    , m_Url(url)
    , m_iSizeCap(sizeCap)
{
    if (!IsAllowedAddress(url)) {
        // Deferred so that the creator can connect first; a signal sent from the constructor would
        // reach nobody.
        QTimer::singleShot(0, this, &FileDownloader::downloaded);
        return;
    }
    connect(&m_Manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_Manager.get(request);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { limitSize(reply); });
    connect(reply, &QIODevice::readyRead, this, [this, reply] { limitSize(reply); });
}

FileDownloader::~FileDownloader() = default;

bool FileDownloader::IsAllowedAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Parses numeric addresses only and resolves no names, hence the separate comparison for
    // "localhost".
    const QHostAddress host(url.host());
    return url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host.isLoopback();
}

// Stops an answer that announces or delivers more than the cap.
void FileDownloader::limitSize(QNetworkReply* reply)
{
    if (m_bTooLarge || !reply->isRunning())
        return;
    // Without a length header this is 0, and only the bytes received count.
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > m_iSizeCap || reply->bytesAvailable() > m_iSizeCap) {
        // Set before abort(), which emits finished at once, so fileDownloaded already sees it.
        m_bTooLarge = true;
        reply->abort();
    }
}

void FileDownloader::fileDownloaded(QNetworkReply* reply)
{
    m_Data.clear();
    if (reply->error() == QNetworkReply::NoError && !m_bTooLarge) {
        // One byte beyond the cap reveals an oversized answer: with a cap of 262144, exactly
        // 262144 bytes are kept and 262145 are dropped.
        m_Data = reply->read(m_iSizeCap + 1);
        if (m_Data.size() > m_iSizeCap)
            m_Data.clear();
    }
    reply->deleteLater();
    emit downloaded();
}
