#pragma once
// Base of the tool windows' scrolling control columns, with an optional
// one-pixel border.

#include <QScrollArea>

namespace GUI {

class CScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget* parent = nullptr, bool border = false);
    ~CScrollArea() override;

    bool HasBorder() const { return m_bBorder; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bBorder;
};

} // namespace GUI
