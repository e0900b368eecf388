#pragma once
// A label that reports every mouse press, the first half of a double click
// included.

#include <QLabel>

class _QLabel : public QLabel
{
    Q_OBJECT

public:
    explicit _QLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
