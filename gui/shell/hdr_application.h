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
    // Size of the single-instance block: marker, UTF-8 command line, NUL.
    static constexpr int c_iBlockSize = CInstanceBlock::c_iBlockSize;

    // The block's key is the given key made personal with
    // instanceBlockKey(key, Helper::GetUserFolder()).
    HDRApplication(int& argc, char** argv, const QString& key);
    ~HDRApplication() override;

    // key + "_" + a hash of the user id and the canonical user folder: each
    // user and each user folder has a single instance of its own.
    static QString instanceBlockKey(const QString& key, const QString& userFolder)
    {
        return CInstanceBlock::instanceBlockKey(key, userFolder);
    }

    bool isRunning() const { return m_InstanceBlock.isRunning(); }
    // Second instance only: writes "1", the UTF-8 text and a NUL into the
    // block (cut at its end). False on a first instance.
    bool sendMessage(const QString& text) { return m_InstanceBlock.sendMessage(text); }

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
    // Polls the block; the messages wait until a receiver is connected.
    void checkForMessage();

private:
    void showFatalError(const QString& message, const QString& errorLine);

    CInstanceBlock m_InstanceBlock;
};
