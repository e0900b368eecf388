#pragma once
// SIGTERM, SIGHUP and SIGINT as a Qt signal of the GUI thread. The handler
// sets the engine's cancel request and writes the signal's number into a
// socket pair; a notifier in the thread that made the object reads it there.
// One object per process.

#include <QObject>

class QSocketNotifier;

class CTerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; a signal caught from here on waits for start().
    explicit CTerminationSignals(QObject* parent = nullptr);
    // Puts the earlier handlers back.
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    // False when the socket pair or a handler could not be set up (the
    // signals then keep their earlier handling).
    bool isInstalled() const { return m_bInstalled; }
    // Delivers the signals caught so far (at once) and every later one.
    void start();

    // "SIGTERM", "SIGHUP", "SIGINT", else the number.
    static QString signalName(int signalNumber);
    // The first signal caught since the handlers were installed, 0 if none;
    // also before start() (the steps before the window ask it).
    static int caughtSignal();

signals:
    void received(int signalNumber);

private:
    void readSignals();

    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bInstalled = false;
};
