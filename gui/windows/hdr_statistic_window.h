#pragma once
// Read-only page of the usage counters, rebuilt at every showing.

#include "gui/widgets/hdr_infodialog.h"

class HDRStatistic;
class QPushButton;
class QShowEvent;
class QTextBrowser;

class HDRStatisticWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRStatisticWindow(QWidget* parent = nullptr);
    ~HDRStatisticWindow() override;

    // Counters shown in place of the main window's (nullptr: the main window's).
    void setStatistic(HDRStatistic* statistic) { m_pStatistic = statistic; }

    QTextBrowser* m_pStatisticBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;

public slots:
    void exitClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    HDRStatistic* m_pStatistic = nullptr;
};
