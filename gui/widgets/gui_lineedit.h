#pragma once
// One-line text field: fixed height, optional leading icon, optional clear
// button shown while there is text, and SigEditingFinished on Return, Enter or
// Tab (not when the focus is lost by a click elsewhere).

#include <QLineEdit>
#include <QString>

class QLabel;
class QToolButton;

namespace GUI {

class CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Option bit 0: build a clear button. An empty icon name: no icon.
    explicit CLineEdit(int options = 0, const QString& iconName = QString(), QWidget* parent = nullptr);
    ~CLineEdit() override;

    void CreateDecorations();
    void UpdateDecorations();

    QToolButton* GetClearButton() const { return m_pClearButton; }
    QLabel* GetIconLabel() const { return m_pIconLabel; }

signals:
    void SigEditingFinished();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void OnEditingFinished();
    void OnClearBtn();
    void OnUpdateClearBtn(QString sText);

private:
    bool m_bFocusLost = false;
    int m_iOptions = 0;
    QString m_sIconName;
    QToolButton* m_pClearButton = nullptr;
    QLabel* m_pIconLabel = nullptr;
};

} // namespace GUI
