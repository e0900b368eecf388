#pragma once
// The camera list window: the RAW cameras the program names as supported, as
// a rich-text page narrowed to one producer by a combo box, and exported on
// request to "rawformat.html" in the user folder, opened with the system's
// handler. Every camera and producer text is escaped on the page.

#include "gui/widgets/hdr_infodialog.h"

#include <QSize>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextBrowser;
namespace GUI {
class CComboBox;
}

// The text browser's size on a screen: 0.7 of its width by half of that,
// smaller in steps of 0.05 while it is not lower than the screen.
QSize RawformatBrowserSize(const QRect& screen);
// The embedded camera table, one entry ("Producer model") per line.
QStringList ReadRawCameraTable();
// The producer words (an entry's text before its first blank) in the order
// of their first appearance; a word differing only in case joins the first.
QStringList RawProducerList(const QStringList& cameras);
// An entry with every occurrence of its own producer word and blank removed
// (case-insensitive): "Ricoh GXR Ricoh Lens A16" gives "GXR Lens A16".
QString RawCameraModelText(const QString& entry);

class HDRRawformatWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRRawformatWindow(QWidget* parent = nullptr);
    ~HDRRawformatWindow() override;

    // Builds m_strHtml for the producer filter of the combo box and shows it.
    void updateHtmlPage();
    // The camera table and the producers derived from it (once, at construction).
    void fillCameraList();
    // The exported file: the user folder + "rawformat.html".
    static QString exportFilePath();

    QLabel* m_pProducerLabel = nullptr;
    GUI::CComboBox* m_pProducerComboBox = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;
    QPushButton* m_pBrowserButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QString m_strHtml;
    int m_iBrowserWidth = 0;
    int m_iBrowserHeight = 0;
    QStringList m_cameraList;
    QStringList m_producerList;

public slots:
    void browserClicked();
    void confirmClicked();
    void producerSelected(int index);
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
};
