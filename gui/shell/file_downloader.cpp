#include "gui/shell/file_downloader.h"

#include <QNetworkReply>
#include <QNetworkRequest>

FileDownloader::FileDownloader(const QUrl& url, QObject* parent)
    : QObject(parent)
    , m_Url(url)
{
    connect(&m_Manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    m_Manager.get(QNetworkRequest(url));
}

FileDownloader::~FileDownloader() = default;

void FileDownloader::fileDownloaded(QNetworkReply* reply)
{
    const bool ok = reply->error() == QNetworkReply::NoError;
    if (ok)
        m_Data = reply->readAll();
    reply->deleteLater();
    if (ok)
        emit downloaded();
}
