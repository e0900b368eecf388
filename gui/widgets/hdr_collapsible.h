#pragma once
// Group box whose contents fold away under a clickable headline. The owner
// chooses which widgets and layouts disappear when it is collapsed; the arrow
// also marks settings that differ from their defaults.

#include <QGroupBox>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QVarLengthArray>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class HDRCollapsibleHeader : public QWidget
{
    Q_OBJECT

public:
    explicit HDRCollapsibleHeader(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class HDRCollapsible : public QGroupBox
{
    Q_OBJECT

public:
    explicit HDRCollapsible(QWidget* parent = nullptr);
    ~HDRCollapsible() override;

    void setTitle(const QString& title);
    // Moves the box's tool tip to the headline.
    void moveToolTipToHeadline();

    bool IsOpened() const { return m_bOpened; }
    bool IsChanged() const { return m_bChanged; }
    bool IsCollapsible() const { return m_bCollapsible; }

    void addWidget(QWidget* widget, bool addToLayout, bool collapsible);
    // For widgets that live in a layout of their own.
    void addCollapsibleWidget(QWidget* widget);
    void addSpacing(int height, bool addToLayout, bool collapsible);
    // A collapsible layout keeps the margins it has now for reopening.
    void addLayout(QLayout* layout, bool collapsible);

    // Ignored while collapsing is switched off.
    void setOpened(bool open);
    void setChanged(bool changed);
    // Off opens the box and hides the arrow; on returns to the state it had.
    void setCollapsible(bool enable);

    QVBoxLayout* mainLayout() const { return m_pMainLayout; }
    HDRCollapsibleHeader* header() const { return m_pHeader; }
    QLabel* headline() const { return m_pHeadline; }
    QLabel* arrow() const { return m_pArrow; }
    // Name of the icon the arrow shows.
    QString arrowIconName() const;

signals:
    void collapse();

public slots:
    void collapseClicked();

private:
    void updateArrow();
    void applyHeadlineStyle();

    QVBoxLayout* m_pMainLayout = nullptr;
    HDRCollapsibleHeader* m_pHeader = nullptr;
    QLabel* m_pHeadline = nullptr;
    QLabel* m_pArrow = nullptr;
    bool m_bOpened = true;
    bool m_bChanged = false;
    bool m_bCollapsible = true;
    bool m_bRememberedOpen = true;
    // Guarded: an owner may delete a widget or layout it handed over.
    QVarLengthArray<QPointer<QWidget>, 256> m_CollapsibleWidgets;
    QVarLengthArray<QPointer<QLayout>, 256> m_CollapsibleLayouts;
    QVarLengthArray<QMargins, 256> m_LayoutMargins;
};
