#pragma once
// The selective painter's image container: the composite picture of each of
// the 12 Composite slots, the checkerboard shown behind them and a
// placeholder, and their part of a project ("CompositeImageNN.dat").

#include "gui/tools/selectivepainter/sepa_buffer_container.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

class QSettings;

class CSePa_ImageContainer : public QObject, public CSePa_BufferContainer<CSePa_ImageBuffer>
{
    Q_OBJECT

public:
    static constexpr int kImageCount = 12;

    explicit CSePa_ImageContainer(QObject* parent = nullptr);
    ~CSePa_ImageContainer() override = default;

    // Bytes the create routine allocates for a size.
    static std::uint64_t RequiredBytes(const QSize& size);
    // Keeps the pictures when created at that size, else releases and
    // creates those of enabled Composite slots and the checkerboard. Throws
    // Helper::CExceptionInvalidParameter for a size that is not positive and
    // CSePa_ExceptionImagesNotAvailable (container cleared) when the memory
    // is not there.
    void tCreateImages(const QSize& size);
    void Clear();
    // Throws CSePa_ExceptionImagesNotAvailable when not created.
    void Prepare();
    bool IsPrepared() const { return m_bPrepared; }
    void SetUnprepared() { m_bPrepared = false; }

    // Picture index when created and index < 12; else the emptied placeholder.
    CSePa_ImageBuffer& GetImage(unsigned index);
    CSePa_ImageBuffer& GetCheckerboardImage();
    static bool IsImageEnabled(int index);

    // As the mask container's: the resolution, the data format, each enabled
    // slot's record and the occupied pictures. tLoad changes nothing unless
    // the resolution equals photoSize (when valid), the format is ours and
    // every listed file is a regular file of exactly the picture's size.
    void tSave(QSettings& settings, const QString& folder);
    bool tLoad(QSettings& settings, const QString& folder, const int* version, const QSize& photoSize,
               QString* error = nullptr, bool commit = true);
    static bool IsOwnDataFileName(const QString& fileName);
    static QString CompressionKey();
    static QString PiecesKey();

protected:
    void tPerformCrop(const int* index, const QRect& rect, CSePa_ImageBuffer& taskBuffer) override;
    void tPerformMirror(const int* index, CSePa_ImageBuffer& taskBuffer) override;
    void tPerformFlip(const int* index, CSePa_ImageBuffer& taskBuffer) override;
    void tPerformRotateLeft(const int* index, CSePa_ImageBuffer& taskBuffer) override;
    void tPerformRotateRight(const int* index, CSePa_ImageBuffer& taskBuffer) override;

private:
    void PerformAll(const char* name, const int* index, int task, const QRect& rect, CSePa_ImageBuffer& taskBuffer);
    void ReleaseCounted(CSePa_ImageBuffer& buffer);
    void EmptyPlaceholder();

    std::array<CSePa_ImageBuffer, kImageCount> m_Images;
    CSePa_ImageBuffer m_Placeholder;
    CSePa_ImageBuffer m_Checkerboard;
    bool m_bPrepared = false;
};
