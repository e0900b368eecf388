#pragma once
// Check box that reports each change of its state once and can mark, by the
// colour of its indicator, that it differs from a reference state.

#include <QCheckBox>
#include <QColor>
#include <QString>

namespace GUI {

class CCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CCheckBox(QWidget* parent = nullptr);
    CCheckBox(const QString& text, QWidget* parent = nullptr);

    // Sets the state without Qt's signals; SigValueChanged unless silent.
    void SetChecked(bool checked, bool silent);

    // Stored only; the next toggle, SetChecked or UpdateStyle applies them.
    void SetMarking(bool on) { m_bMarking = on; }
    void SetMarkState(bool state) { m_bMarkState = state; }
    void SetMarkColor(const QColor& color) { m_MarkColor = color; }

    // True when marking is on and the state equals the mark state.
    bool IsAtMarkState() const;
    void UpdateStyle();

signals:
    void SigValueChanged();

private slots:
    void Toggled(bool bState);

private:
    void Init();

    bool m_bMarking = false;
    bool m_bMarkState = false;
    bool m_bLastState = false;
    QColor m_MarkColor = Qt::red;
    QString m_sBaseStyleSheet;
};

} // namespace GUI
