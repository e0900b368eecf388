#pragma once
// Push buttons of the widget library: never a default button, two spaces
// before the text of an icon button, an optional icon for the disabled state,
// wheel pass-through while disabled, hover signals and the main window's
// button styles. Variants with a right-click report and with an opacity.

#include "gui/widgets/gui_opacity.h"

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <climits>

namespace GUI {

class CPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CPushButton(QWidget* parent = nullptr, bool wheelPassThrough = false);
    CPushButton(const QString& text, QWidget* parent = nullptr, bool wheelPassThrough = false);
    CPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr,
                bool wheelPassThrough = false);
    ~CPushButton() override;

    // Applied at the next show or enable change.
    void SetIcons(const QIcon& normal, const QIcon& disabled);
    void UpdateIcon();
    // Puts the text prefix in front of the text of a button with an icon.
    void AdjustText();
    void SetFrameColor(const QColor& color) { m_FrameColor = color; }
    void ShowFrame(bool show);
    // Checkable buttons get the checkable style, others the green one; kept
    // across show and enable changes.
    void ApplyMainWindowStyle();
    void SetTag(int tag) { m_iTag = tag; }
    int GetTag() const { return m_iTag; }

signals:
    void SigEnter();
    void SigLeave();

protected:
    bool event(QEvent* event) override;

private:
    void Init();

    bool m_bWheelPassThrough = false;
    QColor m_FrameColor = Qt::red;
    QString m_sTextPrefix = QStringLiteral("  ");
    QIcon m_NormalIcon;
    QIcon m_DisabledIcon;
    int m_iTag = INT_MIN;
    bool m_bMainWindowStyle = false;
};

class CContextMenuPushButton : public CPushButton
{
    Q_OBJECT

public:
    explicit CContextMenuPushButton(QWidget* parent = nullptr);

    // -1 turns the report off.
    void SetMenuId(int id) { m_iMenuId = id; }
    void SetCheckedOnly(bool checkedOnly) { m_bCheckedOnly = checkedOnly; }

signals:
    void SigContextMenu(int iMenuId, QPoint rGlobalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_iMenuId = -1;
    bool m_bCheckedOnly = false;
};

class COpacityPushButton : public COpacityBase<CPushButton>
{
    Q_OBJECT

public:
    explicit COpacityPushButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace GUI
