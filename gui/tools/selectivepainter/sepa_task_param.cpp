#include "gui/tools/selectivepainter/sepa_task_param.h"

#include "foundation/helper_exceptions.h"
#include "gui/widgets/gui_support.h"

namespace {

template <class TBuf>
void AppendTaskBuffer(SDataBufferBatch& batch, const QString& name, TBuf* buffer, int bytesPerPixel)
{
    unsigned short* data = buffer ? buffer->HandleClearPolicy() : nullptr;
    const int w = buffer ? buffer->GetWidth() : 0;
    const int h = buffer ? buffer->GetHeight() : 0;
    batch.Append(name, reinterpret_cast<unsigned char*>(data), w, h, bytesPerPixel);
    GUI::LogLine(QStringLiteral("%1  0x%2   %3   %4   %5")
                     .arg(name)
                     .arg(quintptr(data), 0, 16)
                     .arg(w)
                     .arg(h)
                     .arg(bytesPerPixel));
}

} // namespace

void SSePa_TaskParam::PrepareMaskBuffers()
{
    Clear();
    if (m_Files.isEmpty())
        throw Helper::CExceptionIOFailure();
    for (const SFile& f : m_Files)
        AppendTaskBuffer(*this, f.strName, f.pMask, 2);
}

void SSePa_TaskParam::PrepareImageBuffers()
{
    Clear();
    if (m_Files.isEmpty())
        throw Helper::CExceptionIOFailure();
    for (const SFile& f : m_Files)
        AppendTaskBuffer(*this, f.strName, f.pImage, 6);
}

QString SSePa_TaskParam::GetDataFileName(const QString& folder, const QString& baseName, int index)
{
    return QStringLiteral("%1/%2%3.dat").arg(folder, baseName).arg(index, 2, 10, QLatin1Char('0'));
}
