#pragma once
// The magnifier picture of the post-processing dock: a label that reports
// mouse presses.

#include <QLabel>

class _QRadarLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QLabel::mousePressEvent(event);
        emit clicked();
    }
};
