#pragma once
// The stack of per-type control pages under the mask tool buttons: a
// placeholder page (0) and one page per mask type (type index + 1). Only
// the current page takes height. While the 3D type is current, entering
// and leaving the stack is reported so the image can show its light handles.

#include <QStackedWidget>

class QGroupBox;

class CSePa_TypeControlStack : public QStackedWidget
{
    Q_OBJECT

public:
    // One page: continues the background of the group box it sits in.
    class CNestedTypeControl : public QWidget
    {
    public:
        CNestedTypeControl(QWidget* parent, QGroupBox* groupBox);
        ~CNestedTypeControl() override;

        QGroupBox* m_pGroupBox;

    protected:
        void resizeEvent(QResizeEvent* event) override;
        void showEvent(QShowEvent* event) override;

    private:
        void UpdateBackground();
    };

    explicit CSePa_TypeControlStack(QWidget* parent = nullptr);
    ~CSePa_TypeControlStack() override;

    // Shows the current type's page when active, else the placeholder.
    void SetActive(bool active);

    // The type whose page is shown when active; -1 before the first choice.
    int m_iCurrentTypeIdx = -1;

signals:
    void SigEnter();
    void SigLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
