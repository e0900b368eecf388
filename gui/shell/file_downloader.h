#pragma once
// Fetches one address in the background and reports once the data are there.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

class FileDownloader : public QObject
{
    Q_OBJECT

public:
    // Starts downloading at once. Without an answer nothing is emitted.
    FileDownloader(const QUrl& url, QObject* parent = nullptr);
    ~FileDownloader() override;

    QByteArray downloadedData() const { return m_Data; }
    QUrl url() const { return m_Url; }

signals:
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply* reply);

private:
    QNetworkAccessManager m_Manager;
    QUrl m_Url;
    QByteArray m_Data;
};
