/*
 * Declares a widget whose m_Color is the one source for the number fields and the colour field,
 * either of which may be absent. Callers set it with SetColor, read it with GetColor and listen to
 * SigValueChanged for edits.
 */
#pragma once
// Edits or shows one colour: three component fields (red, green, blue or hue,
// saturation, lightness) with coloured borders and an optional colour field.

#include <QColor>
#include <QLabel>
#include <QSize>
#include <QWidget>
#include <memory>

class QHBoxLayout;
class QPixmap;

namespace GUI {

class CSpinBoxExt;

class CColorElement : public QWidget
{
    Q_OBJECT

public:
    enum EMode
    {
        eMODE_RGB = 0,
        eMODE_HSL = 1,
        eMODE_FIELD_ONLY = 2
    };

    class CNestedColorFieldLabel : public QLabel
    {
    public:
        using QLabel::QLabel;
        ~CNestedColorFieldLabel() override;

    protected:
        void showEvent(QShowEvent* event) override;
    };

    CColorElement(int mode, bool withColorField, QWidget* parent = nullptr);
    CColorElement(int mode, const QSize& colorFieldSize, QWidget* parent = nullptr);
    // Defined in the .cpp file because the unique_ptr member needs the complete QPixmap, which is
    // only forward declared here.
    ~CColorElement() override;

    // Never reports: only edits of the fields emit SigValueChanged.
    void SetColor(const QColor& color, bool unused = false);
    QColor GetColor() const { return m_Color; }
    void UpdateComponents();
    void SetReadOnly(bool readOnly);
    void SetEnabled(bool enabled);

    int GetMode() const { return m_iMode; }
    // Index 0 to 2 from left to right; null for another index or when the mode has no fields.
    CSpinBoxExt* GetComponent(int index) const;
    CNestedColorFieldLabel* GetColorFieldLabel() const { return m_pColorFieldLabel; }

signals:
    void SigValueChanged();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnComponentChanged();

private:
    void Init(int mode, const QSize& colorFieldSize);
    void CreateRgbComponents(QHBoxLayout* layout);
    void CreateHslComponents(QHBoxLayout* layout);
    void CreateColorField(QHBoxLayout* layout, const QSize& size);
    CSpinBoxExt* CreateComponent(QHBoxLayout* layout, int maximum, const QString& borderRule);
    void RefillColorField();
    bool HasAllComponents() const;

    int m_iMode = 0;
    QColor m_Color;
    // Set together in the RGB and HSL modes, otherwise all null. As child widgets they are deleted
    // by Qt.
    CSpinBoxExt* m_pFirst = nullptr;
    CSpinBoxExt* m_pSecond = nullptr;
    CSpinBoxExt* m_pThird = nullptr;
    CNestedColorFieldLabel* m_pColorFieldLabel = nullptr;
    std::unique_ptr<QPixmap> m_pColorFieldPixmap;
};

} // namespace GUI
