#pragma once
// The compare dock: two versions of the current image in one picture,
// divided by a split line the user drags (vertical, horizontal or along a
// diagonal), with a flip that exchanges the sides and a luminance bar whose
// two thresholds mark pixels near, between or outside them.

#include "foundation/clamped.h"
#include "foundation/helper_buffers.h"
#include "gui/widgets/gui_labels.h"

#include <QDockWidget>
#include <QLine>
#include <QPoint>
#include <QString>

class CLuminanceLabel;
class QButtonGroup;

namespace GUI {
class CPushButton;
}

enum ECompareSplit : qint32
{
    eCS_NONE = 0,
    eCS_VERTICAL = 1,
    eCS_HORIZONTAL = 2,
    eCS_DIAGONAL1 = 3,
    eCS_DIAGONAL2 = 4
};

// The split state of the compare picture; geometry in label pixels on the
// picture rectangle (inclusive bounds).
struct SCompareSplit
{
    bool m_bHover = false;
    bool m_bDragging = false;
    ECompareSplit m_eMode = eCS_NONE;
    QPoint m_DragOffset;
    Helper::CClampedFloat m_fPosition;
    Helper::CClampedRect m_ImageRect;

    void Clear();
    bool IsEmpty() const { return m_ImageRect.IsEmpty(); }
    // The line through the rectangle's centre for the mode.
    QLine CenterLine() const;
    // Extent of the rectangle across the split direction.
    float TravelLength() const;
    // Margin the line keeps from the picture's edge: 10 px, diagonals 20 px.
    int Margin() const;
    // The centre line moved to the position, clipped to the rectangle.
    QLine SplitLine() const;
    QPoint SplitCenter() const;
    // Signed distance of p from the split line (largest float for a line of length 0).
    float Distance(const QPoint& p) const;
    // Empty for a rectangle under 10 px on either side.
    void SetImageRect(const Helper::CClampedRect& rect);
    void UpdateDrag(const QPoint& pointer, bool allowHover);
};

class CCompareLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    explicit CCompareLabel(QWidget* parent = nullptr);
    ~CCompareLabel() override;

    // iLuminanceMode: 0 off, 1..3.
    void UpdateImage(int iLuminanceMode, bool bFlip, bool bGrey, const CLuminanceLabel* pLuminance);

    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    SCompareSplit* m_pSplit;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPicture() const;
};

struct SLuminanceHandle
{
    CLuminanceLabel* m_pOwner = nullptr;
    Helper::CClampedFloat m_fValue;
    bool m_bHover = false;
    bool m_bDragging = false;
    int m_iDragOffset = 0;
};

class CLuminanceLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    static constexpr float c_fDefaultLow = 1.0f / 22.0f;
    static constexpr float c_fDefaultHigh = 21.0f / 22.0f;

    explicit CLuminanceLabel(QWidget* parent = nullptr);
    ~CLuminanceLabel() override;

    void UpdateImage(int iLuminanceMode);
    void Reset();
    // Moves one threshold; the other keeps at least 0.05 away.
    void SetThreshold(int iIndex, float fValue);
    float Low() const { return m_pHandles[0]->m_fValue; }
    float High() const { return m_pHandles[1]->m_fValue; }
    // Handle x of a value, within 4..width - 5.
    int HandleX(float value) const;

    SLuminanceHandle* m_pHandles[2];
    Helper::CGrowingBuffer<unsigned int> m_Buffer;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPicture() const;
    void UpdateHover(int x, Qt::MouseButtons buttons);
};

class CCompareDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CCompareDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CCompareDockWidget() override;

    // Runs UpdateViews when visible; false and nothing done otherwise.
    bool Refresh();
    // While locked every refresh is skipped; unlocking with bUpdate
    // refreshes a visible dock.
    void SetUpdateLocked(bool bLocked, bool bUpdate);
    bool isUpdateLocked() const { return m_bUpdateLocked; }
    void Reset();
    // Floating: at least S x S (fitted when bAdjust); docked: S x S, S being
    // the screen's base size plus 282.
    void ApplyDefaultSize(bool bAdjust);
    void UpdateViews();
    static int DefaultSide();

    bool m_bFlipSide = false;
    bool m_bLuminanceEnabled = false;
    bool m_bGreyEnabled = false;
    bool m_bUpdateLocked = false;
    int m_iLuminanceMode = 0;
    QString m_strTitle;
    CCompareLabel* m_pCompareLabel = nullptr;
    GUI::CPushButton* m_pOrientationButtons[4] = {};
    GUI::CPushButton* m_pFlipButton = nullptr;
    GUI::CPushButton* m_pLuminanceButton = nullptr;
    GUI::CPushButton* m_pLuminanceModeButton = nullptr;
    CLuminanceLabel* m_pLuminanceLabel = nullptr;
    QButtonGroup* m_pOrientationGroup = nullptr;

signals:
    void SigClosed();

public slots:
    void OnUpdate();
    void OnOrientationChanged(int iOrientationId);
    void OnFlipSide(bool bChecked);
    void OnGreyEnable(bool bChecked);
    void OnLuminanceEnable(bool bChecked);
    void OnLuminanceMode();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetOrientationIcons();
    void ApplySizeRule(bool bAdjust);
};
