#pragma once
// A dock showing one HTML text: the program's help texts (the information
// dock) or the start page (the start dock, without scroll bars). While its
// size is locked it keeps the width of a side dock or the height of a bottom
// dock.

#include "gui/widgets/hdr_infodock_base.h"

#include <QSize>
#include <QString>

class QTextBrowser;

class HDRInfoDockWidget : public HDRInfoDockBase
{
    Q_OBJECT

public:
    HDRInfoDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRInfoDockWidget() override;

    void setInfoText(const QString& html) override;
    QString infoHtml() const override;
    // Locked: the sizes of the dock's place apply at once and on every show.
    // Unlocked: any size from 1 x 1.
    void setSizeLocked(bool locked);
    bool isSizeLocked() const { return m_bSizeLocked; }
    void setStartPageMode(bool on);
    bool isStartDock() const { return m_bStartPageMode; }

    void infoText(QString& text) override { text.clear(); }
    // The dock asks for no room of its own.
    QSize sizeHint() const override { return QSize(1, 1); }

    QTextBrowser* m_pTextBrowser = nullptr;
    QString m_strInfoText;
    bool m_bSizeLocked = false;
    bool m_bStartPageMode = false;

signals:
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLockedSize();
    void centreAndHideScrollBars();
};
