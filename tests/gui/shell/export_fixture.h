#pragma once
// Helpers of the export tests: save dialogs and question boxes answered from
// the event loop, progress texts collected, files read back with FreeImage.

#include "foundation/progress.h"
#include "tests/support/decoded_file.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <FreeImage.h>
#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace TestSupport {

// What a save dialog showed before it was answered.
struct SDialogSeen
{
    QString strTitle;
    QString strProposed;   // the proposed path
    QString strFilter;     // the preselected filter
    QStringList lstFilters;
    int iCount = 0;
};

// Calls action with the next visible modal widget of type T (others are
// left to their own answers). Gives up after giveUpMs (as many times longer in
// sanitizer builds as they are slower): long enough for the work between two
// boxes of a chain on a loaded machine.
template <class T>
void AnswerNextModalOf(std::function<void(T*)> action, int giveUpMs = 60000)
{
    giveUpMs *= TestSupport::kSanitizerSlowdown;
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, action, giveUpMs]() {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if ((modal && modal->isVisible()) || clock->elapsed() > giveUpMs) {
            timer->stop();
            timer->deleteLater();
            if (modal)
                action(modal);
        }
    });
    timer->start(5);
}

// Answers the next file dialog with path (empty: cancels it).
inline void AnswerSaveDialog(const QString& path, SDialogSeen* seen = nullptr)
{
    AnswerNextModalOf<QFileDialog>([path, seen](QFileDialog* dialog) {
        if (seen) {
            seen->strTitle = dialog->windowTitle();
            seen->strProposed = dialog->selectedFiles().value(0);
            seen->strFilter = dialog->selectedNameFilter();
            seen->lstFilters = dialog->nameFilters();
            ++seen->iCount;
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Clicks the buttons named in order on the next message boxes; each box's
// informative text (or text) is appended to seen.
inline void ClickButtons(QStringList texts, QStringList* seen = nullptr)
{
    if (texts.isEmpty())
        return;
    AnswerNextModalOf<QMessageBox>([texts, seen](QMessageBox* box) mutable {
        if (seen)
            seen->append(box->informativeText().isEmpty() ? box->text() : box->informativeText());
        const QString text = texts.takeFirst();
        ClickButtons(texts, seen);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
        box->done(-1);
    });
}

// An active progress thread planning the steps, keeping every text posted.
class CProgressTexts
{
public:
    explicit CProgressTexts(std::initializer_list<int> steps)
        : m_Thread(1, 0)
    {
        for (int step : steps)
            PlanProgressStep(step);
        QObject::connect(
            &m_Thread, &HDRProgressThread::sendMessage, &m_Thread,
            [this](SMessage message, f32) {
                if (!message.text.isEmpty()) {
                    m_Texts.append(message.text);
                    m_Levels.append(message.level);
                }
            },
            Qt::DirectConnection);
    }
    const QStringList& texts() const { return m_Texts; }
    // Texts posted at level 2.
    QStringList errors() const
    {
        QStringList out;
        for (int i = 0; i < m_Texts.size(); ++i)
            if (m_Levels[i] == 2)
                out.append(m_Texts[i]);
        return out;
    }

private:
    HDRProgressThread m_Thread;
    QStringList m_Texts;
    QList<int> m_Levels;
};

struct SBitmapDeleter
{
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using UBitmap = std::unique_ptr<FIBITMAP, SBitmapDeleter>;

inline UBitmap LoadFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    return UBitmap(fif == FIF_UNKNOWN ? nullptr : TestSupport::LoadDecoded(fif, name.constData(), 0));
}

// Channel c (0 red, 1 green, 2 blue, 3 alpha) of image pixel (x, y), rows
// counted from the top, for 8-bit BGR(A) and 16-bit RGB(A) bitmaps.
inline int Sample(FIBITMAP* b, int x, int y, int c)
{
    const unsigned h = FreeImage_GetHeight(b);
    const BYTE* line = FreeImage_GetScanLine(b, int(h) - 1 - y);
    switch (FreeImage_GetImageType(b)) {
    case FIT_RGB16: return reinterpret_cast<const WORD*>(line)[3 * x + c];
    case FIT_RGBA16: return reinterpret_cast<const WORD*>(line)[4 * x + c];
    case FIT_BITMAP: {
        static const int c_Order[] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
        const int bytes = int(FreeImage_GetBPP(b) / 8);
        return line[bytes * x + c_Order[c]];
    }
    default: return -1;
    }
}

} // namespace TestSupport
