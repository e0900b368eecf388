#include "gui/tools/selectivepainter/sepa_image_container.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"
#include "foundation/selective_painter_statics.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/widgets/gui_support.h"

#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

#include <vector>

namespace {

bool ImageHasPixels(const CSePa_ImageBuffer& image)
{
    return image.GetRawData() != nullptr && image.GetCapacity() != 0 && image.GetWidth() > 0 &&
           image.GetHeight() > 0;
}

bool SetImageError(QString* error, const QString& text)
{
    GUI::LogLine(QStringLiteral("CSePa_ImageContainer::tLoad() -> Refused: ") + text);
    if (error)
        *error = text;
    return false;
}

} // namespace

CSePa_ImageContainer::CSePa_ImageContainer(QObject* parent)
    : QObject(parent), CSePa_BufferContainer<CSePa_ImageBuffer>(this)
{
    for (int i = 0; i < kImageCount; ++i) {
        m_Images[size_t(i)].GetParam()->m_iKind = SSePa_ParamBase::eKIND_IMAGE;
        m_Images[size_t(i)].GetParam()->m_iIndex = i;
    }
}

bool CSePa_ImageContainer::IsImageEnabled(int index)
{
    if (index < 0 || index >= kImageCount)
        return false;
    const int id = CSePa_MaskDescription::sSubTypeAt(CSePa_MaskDescription::eCOMPOSITE, index);
    return id >= 0 && CSePa_MaskDescription::sIsEnabled(CSePa_MaskDescription::eCOMPOSITE, id);
}

std::uint64_t CSePa_ImageContainer::RequiredBytes(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    std::uint64_t buffers = 1; // the checkerboard
    for (int i = 0; i < kImageCount; ++i)
        buffers += IsImageEnabled(i) ? 1 : 0;
    return buffers * std::uint64_t(size.width()) * std::uint64_t(size.height()) * 6u;
}

void CSePa_ImageContainer::EmptyPlaceholder()
{
    m_Placeholder.Destroy();
    m_Placeholder.GetParam()->Reset();
}

CSePa_ImageBuffer& CSePa_ImageContainer::GetImage(unsigned index)
{
    if (m_bCreated && index < unsigned(kImageCount))
        return m_Images[index];
    EmptyPlaceholder();
    return m_Placeholder;
}

CSePa_ImageBuffer& CSePa_ImageContainer::GetCheckerboardImage()
{
    if (m_bCreated)
        return m_Checkerboard;
    EmptyPlaceholder();
    return m_Placeholder;
}

void CSePa_ImageContainer::ReleaseCounted(CSePa_ImageBuffer& buffer)
{
    if (buffer.GetRawData()) {
        ++m_uiCreatedCount;
        m_uiCreatedBytes += std::uint64_t(buffer.GetCapacity()) * 2u;
    }
    buffer.Destroy();
    buffer.GetParam()->Reset();
}

void CSePa_ImageContainer::Clear()
{
    m_bCreated = false;
    m_uiCreatedCount = 0;
    m_uiCreatedBytes = 0;
    m_Size = QSize(0, 0);
    ReleaseCounted(m_Checkerboard);
    for (CSePa_ImageBuffer& b : m_Images)
        ReleaseCounted(b);
    CommitDestroy();
}

void CSePa_ImageContainer::Prepare()
{
    m_bPrepared = false;
    if (!m_bCreated)
        throw CSePa_ExceptionImagesNotAvailable();
    if (m_Size.width() <= 0 || m_Size.height() <= 0)
        throw Helper::CExceptionInvalidParameter();
    m_bPrepared = true;
}

void CSePa_ImageContainer::tCreateImages(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        throw Helper::CExceptionInvalidParameter();
    if (m_bCreated && m_Size == size) {
        bool valid = IsBufferValid(m_Checkerboard, size);
        for (int i = 0; i < kImageCount && valid; ++i)
            if (IsImageEnabled(i))
                valid = IsBufferValid(m_Images[size_t(i)], size);
        if (valid)
            return;
    }
    Clear();
    if (!SePa::ContainerMemoryFits(size, RequiredBytes(size), "CSePa_ImageContainer::tCreateImages()"))
        throw CSePa_ExceptionImagesNotAvailable();
    m_uiCreatedCount = 0;
    m_uiCreatedBytes = 0;
    auto create = [&](CSePa_ImageBuffer& b, Helper::EClearPolicy policy) {
        b.Create(size, policy);
        b.GetParam()->Reset();
        ++m_uiCreatedCount;
        m_uiCreatedBytes += std::uint64_t(b.GetCapacity()) * 2u;
    };
    try {
        for (int i = 0; i < kImageCount; ++i)
            if (IsImageEnabled(i))
                create(m_Images[size_t(i)], Helper::eCP_ON_FIRST_USE);
        create(m_Checkerboard, Helper::eCP_NO_CLEAR);
    } catch (const std::bad_alloc&) {
        Clear();
        throw CSePa_ExceptionImagesNotAvailable();
    }
    m_Checkerboard.SetCheckerboard();
    SetCreated(size);
}

void CSePa_ImageContainer::PerformAll(const char* name, const int* index, int task, const QRect& rect,
                                      CSePa_ImageBuffer& taskBuffer)
{
    GUI::LogLine(QStringLiteral("CSePa_ImageContainer::%1()").arg(QLatin1String(name)));
    const int one = index ? *index : -1;
    for (int i = 0; i < kImageCount; ++i)
        if ((one < 0 || one >= kImageCount || one == i) && IsImageEnabled(i))
            tPerformTask(task, rect, taskBuffer, m_Images[size_t(i)]);
    tPerformTask(task, rect, taskBuffer, m_Checkerboard);
    if (m_Checkerboard.GetRawData())
        m_Checkerboard.SetCheckerboard();
}

void CSePa_ImageContainer::tPerformCrop(const int* index, const QRect& rect, CSePa_ImageBuffer& taskBuffer)
{
    PerformAll("tPerformCrop", index, eTASK_CROP, rect, taskBuffer);
}

void CSePa_ImageContainer::tPerformMirror(const int* index, CSePa_ImageBuffer& taskBuffer)
{
    PerformAll("tPerformMirror", index, eTASK_MIRROR, QRect(), taskBuffer);
}

void CSePa_ImageContainer::tPerformFlip(const int* index, CSePa_ImageBuffer& taskBuffer)
{
    PerformAll("tPerformFlip", index, eTASK_FLIP, QRect(), taskBuffer);
}

void CSePa_ImageContainer::tPerformRotateLeft(const int* index, CSePa_ImageBuffer& taskBuffer)
{
    PerformAll("tPerformRotateLeft", index, eTASK_ROTATE_LEFT, QRect(), taskBuffer);
}

void CSePa_ImageContainer::tPerformRotateRight(const int* index, CSePa_ImageBuffer& taskBuffer)
{
    PerformAll("tPerformRotateRight", index, eTASK_ROTATE_RIGHT, QRect(), taskBuffer);
}

QString CSePa_ImageContainer::CompressionKey()
{
    return QStringLiteral("CompositeImageDataCompression");
}

QString CSePa_ImageContainer::PiecesKey()
{
    return QStringLiteral("CompositeImageDataPieces");
}

bool CSePa_ImageContainer::IsOwnDataFileName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^CompositeImage[0-9]{2,}\\.dat$"));
    return pattern.match(fileName).hasMatch();
}

void CSePa_ImageContainer::tSave(QSettings& settings, const QString& folder)
{
    if (!m_bCreated) {
        GUI::LogLine(QStringLiteral("CSePa_ImageContainer::Save() -> There is nothing to save..."));
        return;
    }
    m_FileTasks.Clear();
    m_FileTasks.ClearFiles();
    settings.setValue(QLatin1String(SelectivePainter::CompositeImageResolutionKey()), m_Size);
    SSePa_TaskParam::WriteDataFormat(settings, CompressionKey(), PiecesKey());
    for (int i = 0; i < kImageCount; ++i) {
        if (!IsImageEnabled(i))
            continue;
        CSePa_ImageBuffer& image = m_Images[size_t(i)];
        const SSePa_BufferParam& record = *image.GetParam();
        const bool write = record.bOccupied && ImageHasPixels(image) && image.GetSize() == m_Size;
        if (record.BeginGroup(settings)) {
            record.SaveData(&settings);
            if (record.bOccupied && !write)
                settings.setValue(QStringLiteral("bOccupied"), false);
            settings.endGroup();
        }
        if (write)
            m_FileTasks.AddFile(SSePa_TaskParam::GetDataFileName(
                                    folder, QLatin1String(SelectivePainter::CompositeImageKey()), record.m_iIndex),
                                &image);
        else
            GUI::LogLine(QStringLiteral("CSePa_ImageContainer::Save() -> Image %1 is not occupied -> Skipped.").arg(i));
    }
    if (!m_FileTasks.Files().isEmpty()) {
        m_FileTasks.PrepareImageBuffers();
        m_FileTasks.Save();
    }
}

bool CSePa_ImageContainer::tLoad(QSettings& settings, const QString& folder, const int* version,
                                 const QSize& photoSize, QString* error,
                                bool commit)
{
    QSize size;
    QString reason;
    if (!SSePa_TaskParam::CheckStoredHeader(settings, QLatin1String(SelectivePainter::CompositeImageResolutionKey()),
                                            CompressionKey(), PiecesKey(), photoSize,
                                            QStringLiteral("the composite pictures"), &size, &reason))
        return SetImageError(error, reason);
    if (size.isEmpty()) {
        GUI::LogLine(QStringLiteral("CSePa_ImageContainer::tLoad() -> There is nothing to load..."));
        if (commit)
            Clear();
        return true;
    }

    const qint64 bytes = qint64(size.width()) * qint64(size.height()) * 6;
    std::vector<SSePa_BufferParam> records(kImageCount);
    std::vector<QString> files(kImageCount);
    for (int i = 0; i < kImageCount; ++i) {
        if (!IsImageEnabled(i))
            continue;
        SSePa_BufferParam& record = records[size_t(i)];
        record = *m_Images[size_t(i)].GetParam();
        record.Reset();
        if (record.BeginGroup(settings)) {
            record.LoadData(&settings, version);
            settings.endGroup();
        }
        if (!record.bOccupied)
            continue;
        files[size_t(i)] = SSePa_TaskParam::GetDataFileName(
            folder, QLatin1String(SelectivePainter::CompositeImageKey()), record.m_iIndex);
        if (!SSePa_TaskParam::CheckDataFile(files[size_t(i)], bytes, &reason))
            return SetImageError(error, reason);
    }
    if (!commit)
        return true;

    Clear();
    tCreateImages(size);
    m_FileTasks.Clear();
    m_FileTasks.ClearFiles();
    for (int i = 0; i < kImageCount; ++i) {
        if (!IsImageEnabled(i))
            continue;
        *m_Images[size_t(i)].GetParam() = records[size_t(i)];
        if (records[size_t(i)].bOccupied)
            m_FileTasks.AddFile(files[size_t(i)], &m_Images[size_t(i)]);
    }
    if (m_FileTasks.Files().isEmpty())
        return true;
    try {
        m_FileTasks.PrepareImageBuffers();
        m_FileTasks.Load();
    } catch (...) {
        Clear();
        throw;
    }
    return true;
}
