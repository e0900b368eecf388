#pragma once
// The keyboard shortcuts as one HTML page, grouped by category, built once
// from the shortcut manager; a button writes it to "shortcuts.html" in the
// user folder and opens it in the web browser.

#include "gui/widgets/hdr_infodialog.h"

#include <QString>

class CShortcutManager;
class QKeySequence;
class QPushButton;
class QShowEvent;
class QTextBrowser;

class HDRShortcutWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRShortcutWindow(QWidget* parent = nullptr);
    ~HDRShortcutWindow() override;

    // Rebuilds the page; a null manager leaves it empty.
    void createShortcutList(CShortcutManager* manager);
    // One action's label and sequences, nothing without a sequence.
    void addShortcutEntry(const QString& group, const QString& action, const QString& label,
                          CShortcutManager* manager);
    // A key sequence in readable words (the 24 key-name replacements).
    static QString keySequenceText(const QKeySequence& sequence);
    // The view size for a screen of width x height (factor 0.70 down by 0.05
    // while the height does not fit).
    static QSize browserSize(int width, int height);

    // Folder of "shortcuts.html" in place of the main window's user folder
    // (empty: the main window's).
    void setUserDataPath(const QString& path) { m_strUserDataPath = path; }

    QPushButton* m_pBrowserButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;
    QString m_strHtml;
    int m_iBrowserWidth = 0;
    int m_iBrowserHeight = 0;

public slots:
    void browserClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_strUserDataPath;
};
