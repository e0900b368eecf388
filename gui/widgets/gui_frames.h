#pragma once
// Section frames of the tool windows and the plain separator line.

#include <QFrame>

namespace GUI {

// Base of the tool windows' control bars. Its look comes from the application
// style sheet's rule for frames named "GlobalFrame".
class CGlobalSectionFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CGlobalSectionFrame(QWidget* parent = nullptr);
    ~CGlobalSectionFrame() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// Base of the framed central control areas ("LocalFrame", a one-pixel border).
class CLocalSectionFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CLocalSectionFrame(QWidget* parent = nullptr);
    ~CLocalSectionFrame() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// A plain horizontal separator line.
class CLine : public QFrame
{
    Q_OBJECT

public:
    explicit CLine(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace GUI
