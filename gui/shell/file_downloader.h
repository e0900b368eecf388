#pragma once
// Fetches one address in the background and reports once the request ended,
// whether data arrived or not. Only https is fetched (plain http only from
// this machine's loopback address); an answer above the size cap or one that
// stalls past the time-out ends the request with no data.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

class FileDownloader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 c_iDefaultSizeCap = 256 * 1024;
    static constexpr int c_iDefaultTimeoutMs = 10000;

    // Sends the request at once (an address refused by the scheme rule
    // reports on the next turn of the event loop, with no data).
    FileDownloader(const QUrl& url, QObject* parent = nullptr, qint64 sizeCap = c_iDefaultSizeCap,
                   int timeoutMs = c_iDefaultTimeoutMs);
    ~FileDownloader() override;

    // https, or http to a loopback host.
    static bool IsAllowedAddress(const QUrl& url);

    // A copy of the bytes received; empty after any failure.
    QByteArray receivedData() const { return m_Data; }
    QUrl url() const { return m_Url; }

signals:
    // Emitted once for every request, also after a failure.
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply* reply);

private:
    void limitSize(QNetworkReply* reply);

    QNetworkAccessManager m_Manager;
    QUrl m_Url;
    QByteArray m_Data;
    qint64 m_iSizeCap = c_iDefaultSizeCap;
    bool m_bTooLarge = false;
};
