#pragma once
// The post-processing dock's list widgets: the tone-mapping list, the
// effects list and the stack of chosen operators. Drag and drop, context
// menus and help on hover come with the catalogue lists and the stack; until
// then they are plain list widgets under their names.

#include <QListWidget>

class HDRPostProcessingDockWidget;

class HDRTonemappingListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit HDRTonemappingListWidget(QWidget* parent = nullptr)
        : QListWidget(parent)
    {
    }
};

// A list of the dock that knows its dock.
class HDRDockListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit HDRDockListWidget(HDRPostProcessingDockWidget* dock, QWidget* parent = nullptr)
        : QListWidget(parent)
        , m_pDock(dock)
    {
    }
    HDRPostProcessingDockWidget* dock() const { return m_pDock; }

private:
    HDRPostProcessingDockWidget* m_pDock = nullptr;
};

class HDRPostProcessListWidget : public HDRDockListWidget
{
    Q_OBJECT

public:
    using HDRDockListWidget::HDRDockListWidget;
};

class _QListWidget : public HDRDockListWidget
{
    Q_OBJECT

public:
    using HDRDockListWidget::HDRDockListWidget;
};
