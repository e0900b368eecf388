#pragma once
// The selective painter's colour wheel: a hue wheel fading to white towards
// the centre (smooth or grated in 12-degree sectors and six rings), the
// current colour marked; a click reports the colour under the pointer with
// the id of the field that asked. GUI thread only.

#include "foundation/helper_buffers.h"
#include "gui/widgets/gui_labels.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

class QPushButton;
class QVBoxLayout;
class CSePa_ColorWheel;

namespace GUI {
class CPushButton;
}

class CSePa_ColorWheelLabel : public GUI::iCBaseLabel
{
    Q_OBJECT

public:
    static constexpr int kMargin = 16;

    explicit CSePa_ColorWheelLabel(CSePa_ColorWheel* wheel, QWidget* parent = nullptr);
    ~CSePa_ColorWheelLabel() override;

    // Both wheels at the label's size, then the marker. A label without area
    // shows an empty wheel.
    void CreateImage();
    void SetCurrentColorPos();
    void UpdateCursor();
    // The shown wheel's pixel with its alpha; (0, 0, 0, 0) outside.
    QColor GetColorAt(const QPoint& position) const;

    void SetImageIdx(int index) { m_iImageIdx = index; }
    int GetImageIdx() const { return m_iImageIdx; }
    int GetRadius() const { return m_iRadius; }
    const QPoint& GetCenter() const { return m_pntCenter; }
    const QPoint& GetCurrentColorPos() const { return m_pntCurrentColor; }
    const QImage& GetWheelImage(int index) const { return m_imgWheel[index == 1 ? 1 : 0]; }
    bool IsOverWheel() const { return m_bOverWheel; }

signals:
    void SigColorSelect(QColor color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool IsValidImageIdx() const { return m_iImageIdx == 0 || m_iImageIdx == 1; }

    CSePa_ColorWheel* m_pWheel = nullptr;
    QPoint m_pntCurrentColor{0, 0};
    int m_iRadius = 0;
    int m_iImageIdx = 0;
    bool m_bOverWheel = false;
    Helper::CARGB32Buffer m_bufWheel[2];
    QImage m_imgWheel[2];
    QPoint m_pntCenter{0, 0};
};

class CSePa_ColorWheel : public QWidget
{
    Q_OBJECT

public:
    explicit CSePa_ColorWheel(QWidget* parent = nullptr);
    ~CSePa_ColorWheel() override;

    void SetColorId(int id) { m_iColorId = id; }
    int GetColorId() const { return m_iColorId; }
    void SetCurrentColor(const QColor& color) { m_colCurrent = color; }
    const QColor& GetCurrentColor() const { return m_colCurrent; }
    CSePa_ColorWheelLabel* GetLabel() const { return m_pLabel; }
    GUI::CPushButton* GetGratingButton() const { return m_pGratingButton; }
    QPushButton* GetCloseButton() const { return m_pCloseButton; }

signals:
    void SigColorSelect(int id, QColor color);
    void SigClose();

public slots:
    void OnClose();
    void OnColorSelect(QColor color);
    void OnGrating();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateLabel(QVBoxLayout* layout);
    void CreateButtons(QVBoxLayout* layout);
    void FitLabel();

    int m_iColorId = 0;
    QColor m_colCurrent{0, 0, 0, 0};
    CSePa_ColorWheelLabel* m_pLabel = nullptr;
    GUI::CPushButton* m_pGratingButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
};
