#pragma once
// Square thumbnail buttons of the selective painter: a plain thumbnail that
// shows no icon, an empty placeholder, an image or a texture slot, and the
// texture thumbnail of the selector's grid with its five overlay buttons
// (open, close, load, save, delete). GUI thread only; the icon drawings share
// two scratch buffers, so one drawing runs at a time.

#include "foundation/helper_buffers.h"
#include "foundation/pixel_layouts.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVarLengthArray>

class QPainter;
class QTimer;

class CSePa_Thumbnail : public GUI::COpacityPushButton
{
    Q_OBJECT

public:
    enum EState
    {
        eSTATE_NONE = 0,
        eSTATE_NO_ICON = 1,
        eSTATE_EMPTY = 2,
        eSTATE_IMAGE = 3,
        eSTATE_TEXTURE = 4,
    };
    static constexpr int kMinSide = 20;
    static constexpr int kIconInset = 10;
    static constexpr int kMinIconSide = 10;

    explicit CSePa_Thumbnail(int placeholder, QWidget* parent = nullptr);
    ~CSePa_Thumbnail() override;

    // At least 20 x 20 (a side of 0 or less is ignored); a new size fixes
    // the button and redraws the icon.
    void SetSize(const QSize& size);
    QSize GetIconSize() const { return m_IconSize; }

    // The owners' setters: an image asks for state 3 and a texture slot
    // (with its highlight and in-use flags) for 4, both drawn anew; an empty
    // image or a negative slot is Clear: nothing assigned, state 2
    // (placeholder) or 1.
    void SetImage(const Helper::SImageDataRef& image);
    void SetTexture(int textureIdx, bool selected, bool deletable);
    void Clear();

    // Draws the requested state unless it is the one shown.
    void UpdateIcon();
    void DrawEmptyIcon();
    void DrawImageIcon();
    void DrawTextureIcon();

    bool m_bSelected = false;
    bool m_bDeletable = false;
    int m_iTextureIdx = -1;
    Helper::SImageDataRef m_imgRef;
    int m_bPlaceholder = 0;
    int m_iDisplayState = eSTATE_NONE;
    int m_iRequestedState = eSTATE_NONE;

    // The icon scratch space of every thumbnail.
    static Helper::CARGB32Buffer s_bufIconARGB;
    static Helper::CRGB48Buffer s_bufIconRGB48;

private:
    // The ARGB buffer's first width x height pixels as the button's icon.
    void SetIconFromBuffer(const QSize& size);

    QSize m_IconSize{kMinSide - kIconInset, kMinSide - kIconInset};
};

// A small button drawn on its thumbnail: hover, press and tooltip of its own.
class CSePa_ThumbnailButton : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShowDelayMs = 500;
    static constexpr int kIconSide = 20;

    CSePa_ThumbnailButton(QWidget* parent, bool delayed);
    ~CSePa_ThumbnailButton() override;

    // A square at (0, 0); the icon is a centred 20 x 20 square, or the whole
    // button when that is smaller.
    void SetSize(int side);
    void MoveTo(const QPoint& topLeft);
    void Show();
    void Hide();
    // Hover state and tooltip for a position in thumbnail coordinates.
    void UpdateHover(const QPoint& position);
    void HandleRelease(const QPoint& position);
    void Paint(QPainter& painter) const;
    // Inside the rectangle, its edges excluded.
    bool Contains(const QPoint& position) const;
    void RepaintArea() const;

    QWidget* m_pParent;
    bool m_bDelayed;
    bool m_bEnabled = false;
    bool m_bVisible = false;
    bool m_bToolTipShown = false;
    int m_iMargin = 0;
    QIcon m_icon;
    QString m_strToolTip;
    QRect m_rect;
    QRect m_rectIcon;
    int m_iState = 0;   // 0 normal, 1 hovered, 2 pressed
    QTimer* m_pShowTimer;

signals:
    void SigPressed();

public slots:
    void OnShowTimer();
};

class CSePa_TextureThumbnail : public CSePa_Thumbnail
{
    Q_OBJECT

public:
    enum EButton
    {
        eBUTTON_OPEN = 0,
        eBUTTON_CLOSE = 1,
        eBUTTON_LOAD = 2,
        eBUTTON_SAVE = 3,
        eBUTTON_DELETE = 4,
        eBUTTON_COUNT = 5,
    };

    explicit CSePa_TextureThumbnail(int placeholder, QWidget* parent = nullptr);
    ~CSePa_TextureThumbnail() override;

    // Button side from the icon size, then the buttons into the corners.
    void LayoutButtons();
    CSePa_ThumbnailButton* Button(int index) const
    {
        return index >= 0 && index < m_vecButtons.size() ? m_vecButtons[index] : nullptr;
    }
    int ButtonCount() const { return int(m_vecButtons.size()); }

    QVarLengthArray<CSePa_ThumbnailButton*, 256> m_vecButtons;

signals:
    void SigLoad();
    void SigSave();
    void SigDelete();

public slots:
    void OnOpenPresssed();
    void OnClosePresssed();
    void OnLoadPresssed();
    void OnSavePressed();
    void OnDeletePresssed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The additional buttons are closed: the close button is neither shown
    // nor waiting to be.
    bool AdditionalClosed() const;
};
