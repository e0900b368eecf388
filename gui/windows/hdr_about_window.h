#pragma once
// Modal window with the program's name, version, legal notice, credits and
// licences; the texts come from the translation files.

#include "gui/widgets/hdr_infodialog.h"

class QPushButton;
class QShowEvent;

class HDRAboutWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRAboutWindow(QWidget* parent = nullptr);
    ~HDRAboutWindow() override;

    // "<H4>" + program, edition and version, each followed by " - ".
    static QString versionLine();
    // The version line followed by the notice; the line's last separator is
    // left out when no heading text follows it.
    static QString noticeText(const QString& line, const QString& notice);

    QPushButton* m_pOkButton = nullptr;

public slots:
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
};
