#pragma once
// What the painter's mask and image containers share: the created state,
// the one size of all their buffers, the task buffer of the geometric
// transforms and the five transforms that keep every buffer matching the
// photo after a crop, mirror, flip or rotation.

#include "foundation/helper_exceptions.h"
#include "gui/tools/selectivepainter/sepa_buffers.h"
#include "gui/tools/selectivepainter/sepa_task_param.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <exception>

class QObject;

class CSePa_ExceptionMasksNotAvailable : public std::exception
{
public:
    const char* what() const noexcept override { return "Masks are not available"; }
};

class CSePa_ExceptionImagesNotAvailable : public std::exception
{
public:
    const char* what() const noexcept override { return "Images are not available"; }
};

namespace SePa {
void LogContainerLine(const QString& line);
QString FormatContainerBytes(unsigned long long bytes);
// False, with a log line naming the caller, when the size is empty or the
// needed bytes exceed the available memory.
bool ContainerMemoryFits(const QSize& size, unsigned long long needed, const char* caller);
} // namespace SePa

template <class T>
class CSePa_BufferContainer
{
public:
    // Task types of tPerformTask.
    enum ETask
    {
        eTASK_CROP = 0,
        eTASK_MIRROR = 1,
        eTASK_FLIP = 2,
        eTASK_ROTATE_LEFT = 3,
        eTASK_ROTATE_RIGHT = 4,
    };

    explicit CSePa_BufferContainer(QObject* owner) : m_pOwner(owner) {}
    virtual ~CSePa_BufferContainer() = default;
    CSePa_BufferContainer(const CSePa_BufferContainer&) = delete;
    CSePa_BufferContainer& operator=(const CSePa_BufferContainer&) = delete;

    bool IsCreated() const { return m_bCreated; }
    const QSize& GetSize() const { return m_Size; }
    QObject* GetOwner() const { return m_pOwner; }

    // Marks the container created for size; logs what the create counted.
    void SetCreated(const QSize& size)
    {
        m_bCreated = true;
        m_Size = size;
        if (m_uiCreatedCount != 0)
            SePa::LogContainerLine(QStringLiteral("CSePa_BufferContainer::SetCreated() -> %1 Buffer created (%2/%3 = %4).")
                                       .arg(m_uiCreatedCount)
                                       .arg(size.width())
                                       .arg(size.height())
                                       .arg(SePa::FormatContainerBytes(m_uiCreatedBytes)));
    }
    // Whether the buffer has exactly the size.
    bool IsBufferValid(const T& buffer, const QSize& size) const
    {
        const bool valid = buffer.GetWidth() == size.width() && buffer.GetHeight() == size.height();
        SePa::LogContainerLine(
            QStringLiteral("CSePa_BufferContainer< T_BUFFER >::IsBufferValid() -> Buffer size ( %1 / %2 ) - "
                           "Requested size: ( %3 / %4 ) -> %5")
                .arg(buffer.GetWidth())
                .arg(buffer.GetHeight())
                .arg(size.width())
                .arg(size.height())
                .arg(valid ? QStringLiteral("Valid") : QStringLiteral("Invalid")));
        return valid;
    }
    // Logs what the clear counted.
    void CommitDestroy()
    {
        if (m_uiCreatedCount != 0)
            SePa::LogContainerLine(QStringLiteral("CSePa_BufferContainer< T_BUFFER >::CommitDestroy() -> %1 Buffer "
                                                  "destroyed (%2).")
                                       .arg(m_uiCreatedCount)
                                       .arg(SePa::FormatContainerBytes(m_uiCreatedBytes)));
    }
    // All elements of source into destination when both hold blocks of
    // positive size and the same element count.
    static bool CopyBuffer(T& destination, T& source)
    {
        if (!destination.GetRawData() || !source.GetRawData() || destination.GetWidth() <= 0 ||
            destination.GetHeight() <= 0 || source.GetWidth() <= 0 || source.GetHeight() <= 0)
            return false;
        const unsigned long long n = ElementCount(source);
        if (n != ElementCount(destination) || n > source.GetCapacity() || n > destination.GetCapacity())
            return false;
        unsigned short* d = destination.HandleClearPolicy();
        const unsigned short* s = source.HandleClearPolicy();
        std::memcpy(d, s, size_t(n) * sizeof(unsigned short));
        return true;
    }

    // An occupied buffer comes out transformed, an allocated unoccupied one
    // resized and cleared, one without a block unchanged.
    void tPerformTask(int type, const QRect& rect, T& taskBuffer, T& buffer)
    {
        bool wrote = false;
        if (buffer.GetParam()->bOccupied) {
            SePa::LogContainerLine(
                QStringLiteral("CSePa_BufferContainer< T_BUFFER >::tPerformTask() -> Buffer is occupied -> Performing task."));
            switch (type) {
            case eTASK_CROP:
                wrote = buffer.tCrop(rect, taskBuffer);
                break;
            case eTASK_MIRROR:
                wrote = buffer.tMirror(taskBuffer);
                break;
            case eTASK_FLIP:
                wrote = buffer.tFlip(taskBuffer);
                break;
            case eTASK_ROTATE_LEFT:
                wrote = buffer.tRotateLeft(taskBuffer);
                break;
            case eTASK_ROTATE_RIGHT:
                wrote = buffer.tRotateRight(taskBuffer);
                break;
            default:
                break;
            }
        }
        // The written task block changes places with the buffer's own block;
        // only when that cannot be done the buffer is resized and copied.
        if (wrote && buffer.TakePixels(taskBuffer))
            return;
        if (buffer.GetRawData())
            buffer.tResize(taskBuffer.GetSize());
        if (wrote)
            CopyBuffer(buffer, taskBuffer);
    }

    // Crops to left, top, right, bottom (right and bottom exclusive). A
    // rectangle that is empty or reaches outside the buffers throws
    // Helper::CExceptionInvalidParameter with nothing changed.
    void Crop(const int* index, int left, int top, int right, int bottom)
    {
        if (!m_bCreated)
            return;
        const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
        if (!rect.isValid() || rect.width() <= 0 || rect.height() <= 0 || left < 0 || top < 0 ||
            right > m_Size.width() || bottom > m_Size.height())
            throw Helper::CExceptionInvalidParameter();
        SePa::LogContainerLine(QStringLiteral("CSePa_BufferContainer::Crop() -> TL = %1/%2   BR = %3/%4")
                                   .arg(rect.top())
                                   .arg(rect.left())
                                   .arg(rect.bottom())
                                   .arg(rect.right()));
        RunTask(rect.size(), [&] { tPerformCrop(index, rect, m_TaskBuffer); });
        m_Size = rect.size();
    }
    void Mirror(const int* index)
    {
        if (!m_bCreated)
            return;
        CheckSize();
        RunTask(m_Size, [&] { tPerformMirror(index, m_TaskBuffer); });
    }
    void Flip(const int* index)
    {
        if (!m_bCreated)
            return;
        CheckSize();
        RunTask(m_Size, [&] { tPerformFlip(index, m_TaskBuffer); });
    }
    void RotateLeft(const int* index)
    {
        if (!m_bCreated)
            return;
        CheckSize();
        RunTask(m_Size.transposed(), [&] { tPerformRotateLeft(index, m_TaskBuffer); });
        m_Size = m_Size.transposed();
    }
    void RotateRight(const int* index)
    {
        if (!m_bCreated)
            return;
        CheckSize();
        RunTask(m_Size.transposed(), [&] { tPerformRotateRight(index, m_TaskBuffer); });
        m_Size = m_Size.transposed();
    }

protected:
    virtual void tPerformCrop(const int* index, const QRect& rect, T& taskBuffer) = 0;
    virtual void tPerformMirror(const int* index, T& taskBuffer) = 0;
    virtual void tPerformFlip(const int* index, T& taskBuffer) = 0;
    virtual void tPerformRotateLeft(const int* index, T& taskBuffer) = 0;
    virtual void tPerformRotateRight(const int* index, T& taskBuffer) = 0;

    static unsigned long long ElementCount(const T& buffer)
    {
        return (unsigned long long)buffer.GetWidth() * (unsigned long long)buffer.GetHeight() *
               (unsigned long long)T::ChannelCount();
    }

    QObject* m_pOwner = nullptr;
    bool m_bCreated = false;
    QSize m_Size{0, 0};
    T m_TaskBuffer;
    SSePa_TaskParam m_FileTasks;
    unsigned long long m_uiCreatedCount = 0;
    unsigned long long m_uiCreatedBytes = 0;

private:
    void CheckSize() const
    {
        if (m_Size.width() <= 0 || m_Size.height() <= 0)
            throw Helper::CExceptionInvalidParameter();
    }
    // Creates the task buffer, runs the hook and empties the task buffer
    // again, also when the hook throws.
    template <class F>
    void RunTask(const QSize& size, F hook)
    {
        m_TaskBuffer.Create(size, Helper::eCP_ON_CREATE);
        m_TaskBuffer.GetParam()->Reset();
        try {
            hook();
        } catch (...) {
            ReleaseTaskBuffer();
            throw;
        }
        ReleaseTaskBuffer();
    }
    void ReleaseTaskBuffer()
    {
        m_TaskBuffer.Destroy();
        m_TaskBuffer.GetParam()->Reset();
    }
};
