#pragma once
// The fusion operator dock as far as the main window builds and connects it.
// Its operator list and parameters come with the fusion operator dock; until
// then it is an empty dock that sets g_pOperatorDock and carries its signals.

#include "gui/widgets/hdr_dockwidget.h"

class HDROperatorDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDROperatorDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDROperatorDockWidget() override;
    void infoText(QString& text) override { text.clear(); }
    // Restyling hooks; no picture or buttons yet.
    void redrawPreviewPicture() {}
    void setTransparentBackground() {}
    void setButtonStyles() {}
    // Shows the result's dynamic range (the label comes with the dock).
    void updateDynamicRangeLabel() {}

signals:
    void operatorUpdated();
    void operatorUpdatedForced();
};

extern HDROperatorDockWidget* g_pOperatorDock;
