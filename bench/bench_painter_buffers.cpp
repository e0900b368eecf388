// The selective painter's buffer containers at 24 MP: a mask container with
// 20 occupied masks and an image container with 4 occupied composite
// pictures, as after a long painting session.
//  - Rotate left and crop both containers (what the painter does after the
//    photo is turned or cropped) against single-threaded memcpys of the
//    occupied bytes in the same run. Goal: within 3x.
//  - Save and load the painter's project folder (settings and data files,
//    written beside the old folder and swapped in; loaded after every file
//    is checked) against `cp -a` of the saved folder in the same run. The
//    save flushes every file to disk, so its peer is `cp -a` followed by
//    `sync` of each copied file. Goal: within 2x.
// The pixels are made here (no data files). TARVO_BENCH_REPEAT runs
// (default 3) per row, the fastest reported. Exits 1 when a goal is missed
// or a step fails.
#include "engine/runtime/mp_init.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_project_files.h"

#include "bench/bench_quiet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One mask sample takes 2 bytes and one picture pixel takes 6, so a mask of this size holds 48 MB
// and a picture 144 MB.
constexpr int kW = 6000, kH = 4000;
constexpr int kOccupiedMasks = 20;
constexpr int kOccupiedPictures = 4;

// Sets the flag to true on entry and clears it when a run fails, so a second call with the same
// flag forgets an earlier failure. A failed run neither stops the loop nor is left out of the
// minimum, so the caller must check the flag before using the time.
double PainterBenchBestMs(int runs, const std::function<bool()>& step, bool* ok)
{
    double best = 1e30;
    *ok = true;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const bool done = step();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!done)
            *ok = false;
        best = std::min(best, ms);
    }
    return best;
}

// Walks the slots type by type and skips disabled ones. Both loops test the count, so reaching 20
// inside a type also ends the outer loop; with fewer enabled slots the list is just shorter. The
// container keeps ownership of the buffers behind the returned pointers.
std::vector<CSePa_MaskBuffer*> FillPainterBenchMasks(CSePa_MaskContainer& masks)
{
    std::vector<CSePa_MaskBuffer*> occupied;
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount && int(occupied.size()) < kOccupiedMasks; ++t) {
        for (int p = 0; p < CSePa_MaskDescription::sSubTypeCount(t) && int(occupied.size()) < kOccupiedMasks; ++p) {
            if (!CSePa_MaskContainer::IsSlotEnabled(t, p))
                continue;
            CSePa_MaskBuffer* m = masks.GetMask(t, p);
            unsigned short* px = m->HandleClearPolicy();
            // Bits 16 to 31 of the product become the pixel, so neighbours differ widely: with p =
            // 0, pixel 0 gets 0 and pixel 1 gets 2654435761 >> 16 = 40503.
            for (size_t i = 0; i < size_t(kW) * kH; ++i)
                px[i] = (unsigned short)((i * 2654435761u + unsigned(p) * 977u) >> 16);
            m->GetParam()->bOccupied = true;
            occupied.push_back(m);
        }
    }
    return occupied;
}

std::vector<CSePa_ImageBuffer*> FillPainterBenchPictures(CSePa_ImageContainer& images)
{
    std::vector<CSePa_ImageBuffer*> occupied;
    for (int i = 0; i < kOccupiedPictures; ++i) {
        CSePa_ImageBuffer& img = images.GetImage(unsigned(i));
        unsigned short* px = img.HandleClearPolicy();
        // Runs over samples, not pixels: three per pixel make 72 million. For picture 0, sample 1
        // becomes 40503 >> 4 = 2531, and the cast keeps the low 16 bits of larger values.
        for (size_t k = 0; k < size_t(kW) * kH * 3; ++k)
            px[k] = (unsigned short)((k * 40503u + unsigned(i)) >> 4);
        img.GetParam()->bOccupied = true;
        occupied.push_back(&img);
    }
    return occupied;
}

qint64 PainterBenchFolderBytes(const QString& folder)
{
    qint64 bytes = 0;
    // Counts the files directly in the folder; subfolders are not entered and hidden files are not
    // listed.
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        bytes += f.size();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is built, because the platform plugin is chosen there. A value
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MP_UI_Init(nullptr, 4, 1920, 1080);
    const int runs = BenchRepeats(3);
    // Rotate and crop take this value by pointer, so it needs a variable that lives as long as the
    // timed lambdas.
    const int all = -1;

    CSePa_MaskContainer masks;
    CSePa_ImageContainer images;
    std::vector<CSePa_MaskBuffer*> maskList;
    std::vector<CSePa_ImageBuffer*> pictureList;
    try {
        // Lives only inside the try block: when something throws, it is destroyed before the
        // handler runs and prints its message.
        CQuietStdout quiet;
        masks.tCreateMasks(QSize(kW, kH));
        images.tCreateImages(QSize(kW, kH));
        maskList = FillPainterBenchMasks(masks);
        pictureList = FillPainterBenchPictures(images);
    } catch (const std::exception& e) {
        std::printf("the containers cannot be created: %s\n", e.what());
        return 1;
    }
    // With all slots filled this is 20 x 48 MB + 4 x 144 MB = 1536 MB. The list sizes are used
    // instead of the constants, so a shorter mask list still gives the right figure.
    const double occupiedMB =
        (double(maskList.size()) * kW * kH * 2.0 + double(pictureList.size()) * kW * kH * 6.0) / 1e6;
    std::printf("%d x %d (%.1f MP): %zu occupied masks, %zu occupied pictures, %.0f MB of pixels\n", kW, kH,
                double(kW) * kH / 1e6, maskList.size(), pictureList.size(), occupiedMB);

    // The floor: every occupied byte copied once.
    std::vector<unsigned short> scratch(size_t(kW) * kH * 3);
    bool ok = true;
    const double memcpyMs = PainterBenchBestMs(
        runs,
        [&] {
            for (CSePa_MaskBuffer* m : maskList)
                std::memcpy(scratch.data(), m->GetRawData(), size_t(m->GetWidth()) * m->GetHeight() * 2);
            for (CSePa_ImageBuffer* p : pictureList)
                std::memcpy(scratch.data(), p->GetRawData(), size_t(p->GetWidth()) * p->GetHeight() * 6);
            return true;
        },
        &ok);
    // Assigning an empty vector gives the 144 MB back before the containers are rotated; clear()
    // would keep the capacity.
    scratch = std::vector<unsigned short>();

    bool rotated = true, cropped = true;
    double rotateMs = 0.0, cropMs = 0.0;
    {
        CQuietStdout quiet;
        try {
            rotateMs = PainterBenchBestMs(
                runs,
                [&] {
                    // Each run turns the result of the run before, so the size alternates between
                    // 6000 x 4000 and 4000 x 6000. The step counts as done only if both containers
                    // end up the same size.
                    masks.RotateLeft(&all);
                    images.RotateLeft(&all);
                    return masks.GetSize() == images.GetSize();
                },
                &rotated);
            cropMs = PainterBenchBestMs(
                runs,
                [&] {
                    // Read again in each run, because the previous crop has changed the size. The
                    // images are cropped with the masks' size, which relies on both containers
                    // having stayed equal.
                    const QSize s = masks.GetSize();
                    masks.Crop(&all, 2, 2, s.width() - 2, s.height() - 2);
                    images.Crop(&all, 2, 2, s.width() - 2, s.height() - 2);
                    return masks.GetSize() == images.GetSize();
                },
                &cropped);
        } catch (const std::exception& e) {
            // A throw from either step clears both flags. The save and load rows still run, and
            // the check after them ends the program.
            rotated = cropped = false;
        }
    }

    QTemporaryDir data, copyRoot;
    const QString folder = CSePa_ProjectFiles::PainterFolder(data.path());
    // Lies in a second temporary folder, so the copies never end up inside the saved data. Both
    // temporary folders are deleted when main returns.
    const QString copy = copyRoot.filePath(QStringLiteral("copy"));
    // Taken after the rotation and the crops: the load must be given the size the buffers had when
    // they were saved, not kW x kH.
    const QSize photo = masks.GetSize();
    bool saved = true, loaded = true, copiedOk = true;
    double saveMs = 0.0, loadMs = 0.0, cpMs = 0.0, cpSyncMs = 0.0;
    {
        CQuietStdout quiet;
        // Has to run before the copy and load rows, which read the folder it leaves behind.
        saveMs = PainterBenchBestMs(
            runs, [&] { return CSePa_ProjectFiles::Save(data.path(), masks, images, nullptr); }, &saved);
        cpMs = PainterBenchBestMs(
            runs,
            [&] {
                // If the target existed, cp would put the folder inside it instead of creating it
                // under that name.
                QDir(copy).removeRecursively();
                return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), folder, copy}) == 0;
            },
            &copiedOk);
        // A flag of its own, since the helper would reset copiedOk to true and lose a failure of
        // the plain copy. The two are joined afterwards.
        bool synced = true;
        cpSyncMs = PainterBenchBestMs(
            runs,
            [&] {
                QDir(copy).removeRecursively();
                // The paths are passed as $0 and $1 instead of being pasted into the command, so
                // spaces in them do no harm. The && makes a failed cp fail the whole step.
                return QProcess::execute(QStringLiteral("sh"),
                                         {QStringLiteral("-c"), QStringLiteral("cp -a \"$0\" \"$1\" && sync \"$1\"/*"),
                                          folder, copy}) == 0;
            },
            &synced);
        copiedOk = copiedOk && synced;
        loadMs = PainterBenchBestMs(
            runs, [&] { return CSePa_ProjectFiles::Load(data.path(), masks, images, photo, nullptr); }, &loaded);
    }
    const bool back = loaded && masks.GetMask(CSePa_MaskDescription::eSTANDARD, 0)->GetParam()->bOccupied &&
                      images.GetImage(0).GetParam()->bOccupied;
    const double folderMB = double(PainterBenchFolderBytes(folder)) / 1e6;

    if (!ok || !rotated || !cropped || !saved || !loaded || !back || !copiedOk) {
        // Names the first failed step in the order they ran. A failed load also makes back false,
        // so both cases print "the load".
        std::printf("failed: %s\n", !rotated  ? "the rotation"
                                    : !cropped ? "the crop"
                                    : !saved   ? "the save"
                                    : !back    ? "the load"
                                               : "cp -a");
        return 1;
    }
    const bool rotateOk = rotateMs <= 3.0 * memcpyMs, cropOk = cropMs <= 3.0 * memcpyMs;
    // The save is held against the synced copy and the load against the plain one. If these took
    // 900 ms and 500 ms, the limits would be 1800 ms and 1000 ms.
    const bool saveOk = saveMs <= 2.0 * cpSyncMs, loadOk = loadMs <= 2.0 * cpMs;
    std::printf("memcpy of the occupied pixels %8.1f ms (%6.0f MB/s)\n", memcpyMs, occupiedMB / (memcpyMs / 1e3));
    std::printf("rotate left, both containers  %8.1f ms  %.2fx memcpy; goal <= 3x %s\n", rotateMs,
                rotateMs / memcpyMs, rotateOk ? "ok" : "MISSED");
    std::printf("crop, both containers         %8.1f ms  %.2fx memcpy; goal <= 3x %s\n", cropMs, cropMs / memcpyMs,
                cropOk ? "ok" : "MISSED");
    std::printf("painter folder %.0f MB: cp -a %.1f ms (%.0f MB/s), cp -a and sync %.1f ms\n", folderMB, cpMs,
                folderMB / (cpMs / 1e3), cpSyncMs);
    std::printf("save                          %8.1f ms  %.2fx cp -a and sync; goal <= 2x %s\n", saveMs,
                saveMs / cpSyncMs, saveOk ? "ok" : "MISSED");
    std::printf("load                          %8.1f ms  %.2fx cp -a; goal <= 2x %s\n", loadMs, loadMs / cpMs,
                loadOk ? "ok" : "MISSED");
    return rotateOk && cropOk && saveOk && loadOk ? 0 : 1;
}
