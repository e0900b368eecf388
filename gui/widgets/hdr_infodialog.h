#pragma once
// Base of the information-style windows: window-modal, fixed to the size of its
// contents, centred on the main window, with an optional help area that mirrors
// the main window's help mode.

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

class HDRInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HDRInfoDialog(QWidget* parent = nullptr);
    ~HDRInfoDialog() override;

    // Builds the help area after the window's own contents (at most once).
    void createInfoArea();
    // Adjusts the size to the contents; with center also centres the dialog on
    // the main window.
    void adjustAndCenter(bool center);

    bool hasInfoArea() const { return m_pInfoBrowser != nullptr; }
    QPushButton* infoButton() const { return m_pInfoButton; }
    QTextBrowser* infoBrowser() const { return m_pInfoBrowser; }

signals:
    void showInfo(bool bShow);

public slots:
    void done(int r) override;
    void infoButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

    QHBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pInfoLayout = nullptr;
    QPushButton* m_pInfoButton = nullptr;
    QTextBrowser* m_pInfoBrowser = nullptr;

private:
    void centerOnMainWindow();
};
