#pragma once
// Parallel loading of image files: CImageLoader runs one CLoadThread per file
// (at most m_iMaxParallel at once), each reading its file through FreeImage;
// in check mode a thread only tells whether the file is a readable image.
// Also what loading a series needs of the windows around it (LoadServices).

#include <QString>
#include <QThread>
#include <QVector>

struct FIBITMAP;

class CLoadThread : public QThread
{
public:
    CLoadThread(const QString& path, bool load);

    QString m_strFilePath;
    bool m_bLoad;
    FIBITMAP* m_pBitmap = nullptr;   // loaded bitmap; null when not an image, unreadable or in check mode
    bool m_bReadable = false;        // the file is an image FreeImage can read
    float m_fPreviewLum = -1.0f;     // RAW preview's average luminance, -1 when not measured

protected:
    void run() override;

private:
    void Load();
};

class CImageLoader
{
public:
    CImageLoader();
    ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    void Add(const QString& path, bool load);
    // Runs every thread, keeping up to m_iMaxParallel busy, and collects their
    // results in the order of Add; the threads are deleted afterwards. A
    // load (not a check) stops on the cancel request: files not yet started
    // are not read, running decodes give up; m_bCancelled tells, and the
    // bitmaps gathered may then be missing any file.
    void Run();
    bool HasWaitingThreads() const;
    void ReportProgress();
    void DeleteThreads();

    int m_iMaxParallel;
    QVector<CLoadThread*> m_vecThreads;
    // After Run, position k belongs to the k-th Add. The bitmaps belong to
    // the caller.
    QVector<FIBITMAP*> m_vecBitmaps;
    QVector<float> m_vecPreviewLum;
    QVector<bool> m_vecReadable;
    bool m_bCancelled = false;
};

// The file's FreeImage format (by content, else by extension) when FreeImage
// can read it, else -1 with error (when given) receiving a message naming the
// file. Only regular files of a sane size are opened (a named pipe or device
// is refused without blocking).
int ReadableImageFormat(const QString& path, QString* error = nullptr);

// Skipping rule of a load: adds c to the accumulator; true (the entry is
// skipped) when it has reached 1, which is then taken off.
bool SkipLoadEntry(float* accumulator, float c);

// Memory estimate of a load of n files whose first is scaledW x scaledH:
// images to skip s and their unrounded count g for the available MB.
void EstimateLoadMemory(int n, int scaledW, int scaledH, float availableMB, float* needMB, int* skip, float* g);

namespace LoadServices {

// The memory question (choices 0 downsize, 1 load fewer, 2 load all, -1
// closed): the main window installs it; without one everything is loaded.
typedef int (*MemoryQuestionFunc)();
void SetMemoryQuestion(MemoryQuestionFunc func);
int AskMemoryQuestion();
// The batch mode's answer (options window, "Speicherverwaltung:"); 0 while
// no source is installed. The source may be called from the batch thread.
typedef int (*BatchMemoryChoiceFunc)();
void SetBatchMemoryChoice(BatchMemoryChoiceFunc func);
int BatchMemoryChoice();
// Total and available physical memory in MB (MP_GetSystemMemoryMB unless
// replaced).
typedef void (*SystemMemoryFunc)(float* total, float* available);
void SetSystemMemory(SystemMemoryFunc func);
void SystemMemory(float* total, float* available);
// Main window: usage events and the largest image loaded, and the release
// of its cached dark and flat frames.
typedef void (*UsageEventFunc)(const char* event);
void SetUsageEvent(UsageEventFunc func);
void UsageEvent(const char* event);
typedef void (*LargestImageFunc)(long long pixels);
void SetLargestImage(LargestImageFunc func);
void LargestImage(long long pixels);
typedef void (*ClearFramesFunc)();
void SetClearCalibrationFrames(ClearFramesFunc func);
void ClearCalibrationFrames();
// Restores the defaults.
void Reset();

}  // namespace LoadServices
