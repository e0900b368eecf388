#pragma once
// The program's application object: one running instance (a shared block the
// first instance polls), the event filter during long previews, and the last
// line of defence against exceptions from event handlers.

#include "gui/shell/instance_block.h"

#include <QApplication>
#include <QString>

class HDRApplication : public QApplication
{
    Q_OBJECT

public:
    // The block's key is the given key made personal with
    // CInstanceBlock::instanceBlockKey(key, Helper::GetUserFolder()).
    HDRApplication(int& argc, char** argv, const QString& key);
    ~HDRApplication() override;

    bool isRunning() const { return m_InstanceBlock.isRunning(); }
    // Another start holds the user folder and its program never got ready:
    // why; this start ends then (empty otherwise).
    const QString& instanceUnreachable() const { return m_InstanceBlock.unreachable(); }
    // Second instance only: queues the text behind the messages waiting in
    // the block, waiting up to timeoutMs for room. False on a first instance,
    // when the running one did not make room in time, or (error says why)
    // when it ended first or a long text's list file could not be written.
    bool sendMessage(const QString& text, int timeoutMs = CInstanceBlock::c_iSendTimeoutMs,
                     QString* error = nullptr)
    {
        return m_InstanceBlock.sendMessage(text, timeoutMs, error);
    }

    // At the end of the event loop: a last poll, after which later starts
    // are refused; the messages polled and never delivered, oldest first.
    QStringList closeInstanceBlock() { return m_InstanceBlock.close(); }

    // Whether the running calculations let the event through: false swallows
    // it. Esc during a calculation raises the cancel request and is consumed.
    static bool deliverDuringCalculation(QEvent* event);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* object, QEvent* e) override;
    bool notify(QObject* receiver, QEvent* e) override;

    QString m_strOpenFile;
    QString m_strOperatingSystem;

signals:
    void messageAvailable(QString message);

public slots:
    // Polls the block; the messages wait until a receiver is connected and
    // are delivered from a queued call, never from the timer itself.
    void checkForMessage();

private:
    // Emits the held messages, oldest first, while a receiver is connected.
    void deliverMessages();
    void showFatalError(const QString& message, const QString& errorLine);

    CInstanceBlock m_InstanceBlock;
    // A queued deliverMessages() has not run yet.
    bool m_bDeliveryQueued = false;
};
