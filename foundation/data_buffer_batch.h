#pragma once
// A batch of raw image buffers written to or read from files together, in
// parallel. Index i of the five arrays describes one buffer of
// pixel size x width x height bytes; null buffers are skipped.

#include <QString>
#include <QVarLengthArray>

// Writer or reader of a whole batch: returns 0 when every buffer was written
// (read), non-zero when any failed, -2 for a null array. The main window
// installs its parallel data-buffer jobs here; until one is installed the
// batch does the file work itself.
using FDataBufferBatchIO = int (*)(int count, QString names[], unsigned char* buffers[], int widths[],
                                   int heights[], int pixelSizes[]);
void SetDataBufferBatchHandlers(FDataBufferBatchIO save, FDataBufferBatchIO load);

struct SDataBufferBatch
{
    static constexpr int kPrealloc = 256;

    QVarLengthArray<QString, kPrealloc> m_Names;
    QVarLengthArray<unsigned char*, kPrealloc> m_Buffers;
    QVarLengthArray<int, kPrealloc> m_Widths;
    QVarLengthArray<int, kPrealloc> m_Heights;
    QVarLengthArray<int, kPrealloc> m_PixelSizes;

    SDataBufferBatch() = default;

    // Appends one entry to each of the five arrays.
    void Append(const QString& name, unsigned char* buffer, int width, int height, int pixelSize);
    // Sets all five arrays to length 0, keeping their room.
    void Clear();
    // Both return 0 or throw Helper::CExceptionIOFailure: for an empty batch,
    // arrays of different lengths, a negative size, a pixel size above 16 or
    // a width x height past the engine's pixel limit (before any file is
    // touched), and for any failed write or read (missing or wrongly sized
    // file, or anything but a regular file at the path). Files already
    // written or read stay as they are.
    int Save();
    int Load();
};

// The batch's own file work, also usable by the installed handlers: raw bytes,
// every buffer one job on the global thread pool. A write replaces a file only
// once it is complete; a read needs a regular file of exactly the buffer's
// size and never waits on a FIFO.
int WriteDataBufferFiles(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                         int pixelSizes[]);
int ReadDataBufferFiles(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                        int pixelSizes[]);
// The same with at most maxParallel buffers in flight (0: as many as the
// global pool runs).
int WriteDataBufferFilesLimited(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                                int pixelSizes[], int maxParallel);
int ReadDataBufferFilesLimited(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                               int pixelSizes[], int maxParallel);
