#pragma once
// The metadata of the shown image in eight collapsible sections (one per
// metadata group of its file) and a button that opens the series' GPS
// position on a map page in the web browser. File texts are shown as text:
// the tables arrive escaped and the views follow no links.

#include "gui/widgets/hdr_dockwidget.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class CExposure;
class HDRCollapsible;
class QPushButton;
class QTextBrowser;

class HDRExifDockwidget : public HDRDockWidget
{
    Q_OBJECT

public:
    static constexpr int c_iSections = 8;
    using ExifMaps = QPair<QMap<int, QString>, QMap<int, QString>>;

    HDRExifDockwidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRExifDockwidget() override;
    void infoText(QString& text) override { text.clear(); }

    // Shows the exposure's metadata; null hides every section and the map
    // button.
    void setExposure(CExposure* exposure);
    // Sections 1 and 2 open, the others closed, without a re-layout.
    void resetSections();

    // The map page of the exposure's GPS position, or an empty address when
    // the exposure has no valid position. The service's address comes from
    // "mapserver" in the link settings (default OpenStreetMap).
    static QUrl MapAddress(const CExposure* exposure);
    static QString MapServer();

    HDRCollapsible* m_pSections[c_iSections] = {};
    QTextBrowser* m_pSectionBrowsers[c_iSections] = {};
    QPushButton* m_pGpsButton = nullptr;
    // Copy of the shown exposure's maps; null until the first exposure.
    std::unique_ptr<ExifMaps> m_pExifMaps;

signals:
    void closeClicked();

public slots:
    void resizeContent();
    void gpsButtonClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateGpsButton();
};
