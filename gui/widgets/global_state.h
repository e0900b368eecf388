#pragma once
// The application-wide picking state: while it is active every mouse button,
// key and drop event of any window goes to one receiver first, which swallows
// it or ends the state. And the style painting helpers of the image labels.

#include <QColor>
#include <QObject>

class QEvent;
class QPainter;
class QWidget;

class IGlobalStateReceiver
{
public:
    virtual void GlobalStateStarted() = 0;
    // The state ended through the receiver's own answer.
    virtual void GlobalStateFinished() = 0;
    // false: keep the state and swallow the event; true: end the state and let
    // the event through.
    virtual bool eventFilter(QObject* watched, QEvent* event) = 0;

protected:
    ~IGlobalStateReceiver() = default;
};

class CGlobalState : public QObject
{
    Q_OBJECT

public:
    // Replaces the current state (its receiver is not told), tells the new
    // receiver that picking starts and filters the application's events.
    static void Install(IGlobalStateReceiver* receiver);
    // Deletes the current state object, if any (program end).
    static void Release();
    // The current state object (it stays after its receiver ended picking).
    static CGlobalState* Current();
    // Whether the current state object still filters the application's events.
    static bool IsActive();

    ~CGlobalState() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CGlobalState(IGlobalStateReceiver* receiver);
    static void Dispose(CGlobalState* state);

    IGlobalStateReceiver* m_pReceiver = nullptr;
    bool m_bFiltering = false;
};

namespace GUI {

// Colour of a style token resolved by the main window ("STYLE_BACKGROUND",
// ...), ok false (and black) when the answer is no hexadecimal number.
QColor StyleTokenColor(const QString& token, bool* ok = nullptr);
// STYLE_BACKGROUND and STYLE_BACKGROUND+2; black when they cannot be read.
QColor GetBackgroundColor();
QColor GetBackgroundColorPlus2();
// A 1-pixel frame in the style's border colour on the inclusive edge pixels of
// the widget's contents rectangle; nothing for an empty rectangle or an
// unreadable colour. The painter's state is kept.
void DrawBorderFrame(QWidget* widget, QPainter* painter);

} // namespace GUI
