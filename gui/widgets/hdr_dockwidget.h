#pragma once
// Base of the main docks: fixed width by screen class, contents in a scroll
// area, and an active mode that marks the title and hands the dock's help text
// to the main information dock.

#include <QDockWidget>
#include <QString>

class QScrollArea;
class QVBoxLayout;

class HDRDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    HDRDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRDockWidget() override;

    // Inactive: the base title. Active: ">> title <<", and the help text goes
    // to the main information dock.
    void setActive(bool active);

    // The dock's help text as HTML (may stay empty).
    virtual void infoText(QString& text) = 0;

    // Fixed widths of a dock and of its contents on the current screen class.
    static int DockWidth();
    static int ContentWidth();

protected:
    QString m_sBaseTitle;
    QWidget* m_pContentWidget = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QVBoxLayout* m_pContentLayout = nullptr;
    // Created unattached (margins 4, 5, 4, 5) for the dock to fill and place.
    QVBoxLayout* m_pInnerLayout = nullptr;
};
