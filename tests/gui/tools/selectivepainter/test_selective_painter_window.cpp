/*
 * Checks the selective painter window from outside: saving and loading its project folder,
 * geometry changes, showing, the wiring of its panels, and the data block handed to the engine.
 * WinPaint fills masks, records and optionally one picture with known patterns, so later reads can
 * be checked against a formula. WinMessages runs a call while a timer answers message boxes, and
 * returns their texts. Where a load or a geometry change must be refused, the painter is given
 * masks first, so that WinEmpty afterwards proves they were dropped. Process-wide settings such as
 * the preview mode and the data provider are put back after use.
 */
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_color_wheel.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_project_files.h"
#include "model/shared_services.h"
#include "tests/support/hostile_files.h"
#include "model/project.h"
#include "engine/runtime/mp_init.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPushButton>
#include <QMap>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <functional>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Desc = CSePa_MaskDescription;

// One painted slot of the round trip: its type and position.
struct SWinSlot
{
    int iType;
    // An index within the type, from 0, and not the sub-type number: position 4 of Colorize
    // belongs to sub-type 504.
    int iPosition;
};

unsigned short WinValue(int slot, int i)
{
    // 31 is odd, so within a slot the values repeat only after 65536 pixels and a shifted or
    // turned pixel shows up. Slot 0, pixel 5 gives 5 * 31 + 1 = 156; slot 1 starts at 7920.
    return (unsigned short)((slot * 7919 + i * 31 + 1) & 0xffff);
}

// Paints the painted with a pattern and their records with values of their own.
void WinPaint(CSelectivePainter& painter, const QSize& size, const std::vector<SWinSlot>& painted, bool picture)
{
    CSePa_MaskContainer& masks = *painter.GetMaskContainer();
    masks.tCreateMasks(size);
    for (size_t s = 0; s < painted.size(); ++s) {
        CSePa_MaskBuffer& m = *masks.GetMask(painted[s].iType, painted[s].iPosition);
        unsigned short* p = m.HandleClearPolicy();
        for (int i = 0; i < size.width() * size.height(); ++i)
            p[i] = WinValue(int(s), i);
        // The flag is set by hand: saving goes by it and not by the pixels, as the round trip
        // shows when it clears the flag.
        m.GetParam()->bOccupied = true;
        m.GetParam()->bActive = (s % 2) == 0;
        // Multiples of 1/8 have an exact binary form, so a value that went through the settings
        // file can be compared with EXPECT_EQ.
        m.GetParam()->fIntensityRel = 0.125f * float(s + 1);
        m.GetParam()->iLayerFX = int(s) + 2;
    }
    // Width grows by 3 and height by 1, so swapped fields would be noticed even with a square
    // size.
    masks.GetEffectParamAt(Desc::eCOMPOSITE, 0)->iCOM_OriginalWidth = size.width() + 3;
    masks.GetEffectParamAt(Desc::eCOMPOSITE, 0)->iCOM_OriginalHeight = size.height() + 1;
    CSePa_ImageContainer& images = *painter.GetImageContainer();
    images.tCreateImages(size);
    if (picture) {
        CSePa_ImageBuffer& img = images.GetImage(3);
        unsigned short* q = img.HandleClearPolicy();
        // Three values per pixel. With larger sizes the cast wraps: i = 21846 gives 65535 - 65538
        // = -3, stored as 65533.
        for (int i = 0; i < size.width() * size.height() * 3; ++i)
            q[i] = (unsigned short)(65535 - i * 3);
        img.GetParam()->bOccupied = true;
    }
}

QStringList WinDataFiles(const QString& dataFolder)
{
    QStringList names = QDir(CSePa_ProjectFiles::PainterFolder(dataFolder)).entryList({"*.dat"}, QDir::Files);
    // Sorting is by character code, digits before letters, which is the order the expected lists
    // are written in: 3DMask, ColorizeMask, CompositeImage.
    names.sort();
    return names;
}

QMap<QString, QByteArray> WinSnapshot(const QString& folder)
{
    // Maps the path relative to the folder to the file's content, hidden files included. Empty
    // folders do not appear, nor do files that cannot be opened.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// Runs call, answering each message box that opens meanwhile; returns the
// boxes' texts.
QStringList WinMessages(const std::function<void()>& call)
{
    QStringList texts;
    QTimer timer;
    // A modal box runs its own event loop inside call, and the timer fires there. Other modal
    // widgets are left alone, so a case that might meet one needs a watchdog besides.
    QObject::connect(&timer, &QTimer::timeout, [&texts]() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            texts << box->text();
            // Closes the box with result 0, which lets call go on. The box is hidden from then on,
            // so the next tick does not count it again.
            box->done(0);
        }
    });
    timer.start(5);
    call();
    timer.stop();
    return texts;
}

bool WinEmpty(CSelectivePainter& painter)
{
    return !painter.GetMaskContainer()->IsCreated() && !painter.GetImageContainer()->IsCreated();
}

} // namespace

TEST(SePaWindowProject, RoundTripBringsBackPixelsRecordsAndPicturesOfOccupiedSlotsOnly)
{
    struct SCase
    {
        QSize size;
        std::vector<SWinSlot> painted;
        bool picture;
        QStringList files;
        // Side file of painted[0], the mask that is cleared at the end of each case.
        QString firstFile;
    };
    // The sizes go from 15 pixels to a single column of 300. The number in a file name is the
    // slot's position, so {eCOMPOSITE, 11} becomes CompositeMask11.dat.
    const SCase cases[] = {
        {QSize(5, 3), {{Desc::eSTANDARD, 0}}, false, {"StandardMask00.dat"}, "StandardMask00.dat"},
        {QSize(64, 17),
         {{Desc::eSTANDARD, 13}, {Desc::eCOMPOSITE, 11}, {Desc::eCOLORIZE, 7}, {Desc::e3D, 0}},
         true,
         {"3DMask00.dat", "ColorizeMask07.dat", "CompositeImage03.dat", "CompositeMask11.dat", "StandardMask13.dat"},
         "StandardMask13.dat"},
        {QSize(1, 300), {{Desc::eCOMPOSITE, 0}, {Desc::eSTANDARD, 8}}, true,
         {"CompositeImage03.dat", "CompositeMask00.dat", "StandardMask08.dat"}, "CompositeMask00.dat"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.size.width()).arg(c.size.height()).toStdString());
        QTemporaryDir dir;
        CSelectivePainter painter;
        WinPaint(painter, c.size, c.painted, c.picture);
        EXPECT_TRUE(WinMessages([&] { painter.SaveProject(nullptr, dir.path()); }).isEmpty());
        EXPECT_EQ(WinDataFiles(dir.path()), c.files);

        // Only read from, so its destruction at the end of the case writes nothing back over the
        // second save.
        QSettings ini(CSePa_ProjectFiles::PainterFolder(dir.path()) + "/SelectivePainter.ini", QSettings::IniFormat);
        EXPECT_EQ(ini.value("VersionMajor").toInt(), 2);
        EXPECT_EQ(ini.value("VersionMinor").toInt(), 1);
        EXPECT_EQ(ini.value("MaskResolution").toSize(), c.size);
        const QStringList groups = ini.childGroups();
        for (const char* never : {"Type_Standard_05", "Type_Standard_06", "Type_Standard_07", "Type_Standard_14",
                                  "Mask_Standard_06", "Mask_Standard_14", "Type_Texture_00", "Mask_Texture_00"})
            EXPECT_FALSE(groups.contains(never)) << never;
        // Expected in each case, even where only Standard 0 is painted: records of unpainted slots
        // are written too, while pixel files exist for occupied ones only.
        EXPECT_TRUE(groups.contains("Mask_Standard_13"));
        EXPECT_TRUE(groups.contains("Type_3D"));

        CSelectivePainter loaded;
        EXPECT_TRUE(WinMessages([&] { loaded.LoadProject(nullptr, dir.path()); }).isEmpty());
        CSePa_MaskContainer& a = *painter.GetMaskContainer();
        CSePa_MaskContainer& b = *loaded.GetMaskContainer();
        ASSERT_EQ(b.GetSize(), c.size);
        for (int type = 0; type < Desc::kTypeCount; ++type)
            for (int pos = 0; pos < Desc::sSubTypeCount(type); ++pos) {
                if (!CSePa_MaskContainer::IsSlotEnabled(type, pos))
                    continue;
                CSePa_MaskBuffer& ma = *a.GetMask(type, pos);
                CSePa_MaskBuffer& mb = *b.GetMask(type, pos);
                EXPECT_EQ(mb.GetParam()->bOccupied, ma.GetParam()->bOccupied) << type << "/" << pos;
                EXPECT_EQ(mb.GetParam()->bActive, ma.GetParam()->bActive);
                EXPECT_EQ(mb.GetParam()->fIntensityRel, ma.GetParam()->fIntensityRel);
                EXPECT_EQ(mb.GetParam()->iLayerFX, ma.GetParam()->iLayerFX);
                // An unoccupied slot has no side file, so its pixels carry nothing to compare; its
                // record has been compared above.
                if (ma.GetParam()->bOccupied)
                    EXPECT_EQ(0, std::memcmp(mb.HandleClearPolicy(), ma.HandleClearPolicy(),
                                             size_t(c.size.width() * c.size.height()) * 2))
                        << type << "/" << pos;
            }
        EXPECT_EQ(b.GetEffectParamAt(Desc::eCOMPOSITE, 0)->iCOM_OriginalWidth, c.size.width() + 3);
        EXPECT_EQ(b.GetEffectParamAt(Desc::eCOMPOSITE, 0)->iCOM_OriginalHeight, c.size.height() + 1);
        CSePa_ImageBuffer& pa = painter.GetImageContainer()->GetImage(3);
        CSePa_ImageBuffer& pb = loaded.GetImageContainer()->GetImage(3);
        EXPECT_EQ(pb.GetParam()->bOccupied, c.picture);
        if (c.picture)
            EXPECT_EQ(0, std::memcmp(pb.HandleClearPolicy(), pa.HandleClearPolicy(),
                                     size_t(c.size.width() * c.size.height()) * 6));

        // A cleared mask loses its side file with the next save.
        CSePa_MaskBuffer& first = *a.GetMask(c.painted[0].iType, c.painted[0].iPosition);
        // Only the flag changes, the pixels stay. The second save goes into the same folder and
        // has to remove the file left there by the first.
        first.GetParam()->bOccupied = false;
        painter.SaveProject(nullptr, dir.path());
        QStringList expected = c.files;
        expected.removeAt(expected.indexOf(c.firstFile));
        EXPECT_EQ(WinDataFiles(dir.path()), expected);
    }
}

// The project's photo size decides: masks of another size are refused with
// the painter's settings file named, masks of that size load.
TEST(SePaWindowProject, MasksOfAnotherSizeThanThePhotoAreRefusedWithTheFileNamed)
{
    struct SCase
    {
        const char* name;
        QSize photo;    // stored as the series size; empty: not stored
        QSize preview;  // stored as the series preview size
        bool loads;
    };
    // The masks are 12 x 9 throughout. They load when the photo or its preview has that size; 9 x
    // 12 has the same 108 pixels and is still refused, and so is the exact double, 24 x 18.
    const SCase cases[] = {
        {"same size", QSize(12, 9), QSize(6, 4), true},
        {"masks painted on the preview", QSize(48, 36), QSize(12, 9), true},
        {"photo one pixel narrower", QSize(11, 9), QSize(6, 4), false},
        {"photo turned", QSize(9, 12), QSize(4, 6), false},
        {"photo twice as large", QSize(24, 18), QSize(6, 4), false},
        {"no size in the project", QSize(), QSize(), true},
    };
    // The mode is process-wide; it is remembered here and set back after the loops.
    const bool previewMode = ExposureServices::PreviewMode();
    // The expectations are the same in both modes: the stored sizes decide, not the mode.
    for (const bool mode : {false, true})
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (mode ? ", preview mode" : ", full size mode"));
        ExposureServices::SetPreviewMode(mode);
        QTemporaryDir dir;
        {
            CSelectivePainter painter;
            WinPaint(painter, QSize(12, 9), {{Desc::eSTANDARD, 2}}, true);
            painter.SaveProject(nullptr, dir.path());
        }
        QSettings project(dir.path() + "/project.ini", QSettings::IniFormat);
        // A default QSize() is -1 x -1 and so not valid; the keys are then not written at all.
        if (c.photo.isValid()) {
            project.setValue("ExposureSeries/Width", c.photo.width());
            project.setValue("ExposureSeries/Height", c.photo.height());
            project.setValue("ExposureSeries/WidthPrev", c.preview.width());
            project.setValue("ExposureSeries/HeightPrev", c.preview.height());
        }
        CSelectivePainter loaded;
        // The target already holds masks of 4 x 4. A load must replace them, a refusal must drop
        // them.
        WinPaint(loaded, QSize(4, 4), {{Desc::eSTANDARD, 1}}, false);
        TestSupport::CModalWatchdog watchdog(4000);
        // The same QSettings object is passed on, so the load sees the values just set without a
        // sync to disk.
        const QStringList texts = WinMessages([&] { loaded.LoadProject(&project, dir.path()); });
        EXPECT_FALSE(watchdog.Fired());
        if (c.loads) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
            ASSERT_EQ(loaded.GetMaskContainer()->GetSize(), QSize(12, 9));
            CSePa_MaskBuffer& m = *loaded.GetMaskContainer()->GetMask(Desc::eSTANDARD, 2);
            EXPECT_TRUE(m.GetParam()->bOccupied);
            // WinPaint numbers slots by their place in the list, so position 2 carries pattern 0:
            // pixel 5 is 156.
            EXPECT_EQ(m.GetRawData()[5], WinValue(0, 5));
            EXPECT_TRUE(loaded.GetImageContainer()->GetImage(3).GetParam()->bOccupied);
        } else {
            ASSERT_EQ(texts.size(), 1);
            const QString settingsFile = CSePa_ProjectFiles::PainterFolder(dir.path()) + "/SelectivePainter.ini";
            EXPECT_TRUE(texts[0].contains(settingsFile)) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains("12 x 9")) << texts[0].toStdString();
            EXPECT_TRUE(WinEmpty(loaded));
        }
    }
    ExposureServices::SetPreviewMode(previewMode);
}

TEST(SePaWindowProject, OnlyMajorVersionsOneAndTwoAreRead)
{
    QTemporaryDir dir;
    CSelectivePainter painter;
    WinPaint(painter, QSize(8, 6), {{Desc::eSTANDARD, 0}}, true);
    painter.SaveProject(nullptr, dir.path());
    const QString ini = CSePa_ProjectFiles::PainterFolder(dir.path()) + "/SelectivePainter.ini";
    for (int major : {0, 7}) {
        SCOPED_TRACE(major);
        {
            // The block ends the QSettings object, whose destructor writes the file before the
            // load reads it.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("VersionMajor", major);
        }
        CSelectivePainter loaded;
        WinPaint(loaded, QSize(4, 4), {{Desc::eSTANDARD, 1}}, false);
        TestSupport::CModalWatchdog watchdog(3000);
        // Nobody answers a box here, in contrast to WinMessages: one that opened would keep the
        // call waiting until the watchdog fires. An unknown major version has to be refused
        // without one.
        loaded.LoadProject(nullptr, dir.path());
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_TRUE(WinEmpty(loaded));
    }

    // Version 1 kept the layer values of a Standard mask in its Type group.
    {
        // Rewrites the version 7 file left by the loop. The new values 0.375 and 9 differ from the
        // painted 0.125 and 2, so finding them proves that they were read from the Type group.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("VersionMajor", 1);
        s.setValue("VersionMinor", 0);
        s.remove("Mask_Standard_00/bActive");
        s.remove("Mask_Standard_00/fIntensityRel");
        s.remove("Mask_Standard_00/iLayerFX");
        s.setValue("Type_Standard_00/bActive", true);
        s.setValue("Type_Standard_00/fIntensityRel", 0.375);
        s.setValue("Type_Standard_00/iLayerFX", 9);
    }
    CSelectivePainter v1;
    EXPECT_TRUE(WinMessages([&] { v1.LoadProject(nullptr, dir.path()); }).isEmpty());
    const SSePa_MaskBufferParam& rec = *v1.GetMaskContainer()->GetMask(Desc::eSTANDARD, 0)->GetParam();
    EXPECT_TRUE(rec.bOccupied);
    EXPECT_TRUE(rec.bActive);
    EXPECT_FLOAT_EQ(rec.fIntensityRel, 0.375f);
    EXPECT_EQ(rec.iLayerFX, 9);
}

static long PainterPeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports kilobytes. The figure is a peak that never falls, so a difference of two
    // readings grows only when the process passes its earlier maximum.
    return usage.ru_maxrss / 1024;
}

TEST(SePaWindowProject, HostileFoldersAreRefusedWithOneMessageAndLeaveThePainterEmpty)
{
    struct SCase
    {
        const char* name;
        // Receives the painter's own folder inside the data folder, after a good save.
        std::function<void(const QString& folder)> spoil;
        // Boxes expected from the load. 0 applies to the missing settings file: the load says
        // nothing but still empties the painter.
        int messages;
    };
    // Each call opens and closes the settings, so the change is in the file when the lambda
    // returns.
    auto setKey = [](const QString& folder, const char* key, const QVariant& value) {
        QSettings s(folder + "/SelectivePainter.ini", QSettings::IniFormat);
        s.setValue(key, value);
    };
    const QString outside = QDir::tempPath() + "/sepa_window_outside.dat";
    // Raised by one means 13 x 9 = 117 pixels against the 108 stored. The huge size has
    // 10,000,000,000 pixels, more than a 32-bit int holds and 20 GB at two bytes each.
    const SCase cases[] = {
        {"truncated side file",
         [](const QString& f) { QFile(f + "/StandardMask00.dat").resize(QFileInfo(f + "/StandardMask00.dat").size() / 2); },
         1},
        {"resolution raised by one", [&](const QString& f) { setKey(f, "MaskResolution", QSize(13, 9)); }, 1},
        {"huge resolution", [&](const QString& f) { setKey(f, "MaskResolution", QSize(100000, 100000)); }, 1},
        {"negative resolution", [&](const QString& f) { setKey(f, "MaskResolution", QSize(-12, 9)); }, 1},
        {"text resolution", [&](const QString& f) { setKey(f, "MaskResolution", QStringLiteral("abc")); }, 1},
        {"side file is a folder",
         [](const QString& f) {
             QFile::remove(f + "/StandardMask00.dat");
             QDir(f).mkdir("StandardMask00.dat");
         },
         1},
        {"side file links outside",
         [&](const QString& f) {
             // QFile::copy does not overwrite, so a file left by an aborted run goes first. The
             // copy has the right content; only being a link makes the side file unacceptable.
             QFile::remove(outside);
             QFile::copy(f + "/StandardMask00.dat", outside);
             QFile::remove(f + "/StandardMask00.dat");
             QFile::link(outside, f + "/StandardMask00.dat");
         },
         1},
        {"missing settings file", [](const QString& f) { QFile::remove(f + "/SelectivePainter.ini"); }, 0},
        {"settings file 2 GB sparse", [](const QString& f) { QFile(f + "/SelectivePainter.ini").resize(2LL << 30); }, 1},
        {"settings file is a pipe",
         [](const QString& f) {
             // A plain open of a pipe for reading blocks while no writer is there, so the load has
             // to recognise the kind of file first.
             QFile::remove(f + "/SelectivePainter.ini");
             ::mkfifo(QFile::encodeName(f + "/SelectivePainter.ini").constData(), 0600);
         },
         1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        {
            CSelectivePainter painter;
            WinPaint(painter, QSize(12, 9), {{Desc::eSTANDARD, 0}, {Desc::eCOLORIZE, 2}}, true);
            painter.SaveProject(nullptr, dir.path());
        }
        c.spoil(CSePa_ProjectFiles::PainterFolder(dir.path()));
        CSelectivePainter loaded;
        WinPaint(loaded, QSize(4, 4), {{Desc::eSTANDARD, 1}}, false);
        TestSupport::CModalWatchdog watchdog(4000);
        // Reading the 2 GB settings file or allocating the 20 GB of masks would go far past the
        // 512 MB allowed below.
        const long before = PainterPeakRssMB();
        const QStringList texts = WinMessages([&] { loaded.LoadProject(nullptr, dir.path()); });
        EXPECT_EQ(texts.size(), c.messages) << texts.join('|').toStdString();
        EXPECT_TRUE(WinEmpty(loaded));
        // A huge settings file is refused before it is read.
        EXPECT_LT(PainterPeakRssMB() - before, 512);
    }
    QFile::remove(outside);
}

// A failed save opens no box in the middle of the project's save: the reason
// goes to the project's writer, which cleans up and tells the user once.
TEST(SePaWindowProject, FailedSaveIsReportedToTheProjectAndKeepsTheOldFolder)
{
    struct SCase
    {
        const char* name;
        // the data folder on a small file system of its own
        bool smallDisk;
        // The mount is null in the cases without a small disk. An ASSERT that fails inside leaves
        // just the lambda, with the failure recorded, and the test continues.
        std::function<void(const QString& dataFolder, TestSupport::SmallMount* mount)> block;
        // the reason in the German and the English interface
        const char* german;
        const char* english;
    };
    const SCase cases[] = {
        {"foreign file in the sibling folder", false,
         [](const QString& d, TestSupport::SmallMount*) {
             QDir(d).mkdir(QFileInfo(CSePa_ProjectFiles::SavingFolder(d)).fileName());
             QFile f(CSePa_ProjectFiles::SavingFolder(d) + "/notes.txt");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("mine");
         },
         "von einem früheren Speichern übrig", "left from an earlier save"},
        {"file where the sibling folder goes", false,
         [](const QString& d, TestSupport::SmallMount*) {
             QFile f(CSePa_ProjectFiles::SavingFolder(d));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("mine");
         },
         "von einem früheren Speichern übrig", "left from an earlier save"},
        {"full file system", true, [](const QString&, TestSupport::SmallMount* m) { ASSERT_TRUE(m->Fill()); },
         "die Masken- und Bilddaten konnten nicht geschrieben werden", "the mask and image data could not be written"},
    };
    // Counts the cases that really ran; the final check demands the two that need no mount.
    int run = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString data = dir.path() + "/data";
        // Declared after dir and so destroyed before it: the mount object ends before the
        // temporary folder around it is deleted.
        std::unique_ptr<TestSupport::SmallMount> mount;
        if (c.smallDisk) {
            // 1 << 20 is 1 MB, ample for the first save with its 140 bytes of mask pixels and 420
            // of picture.
            mount = std::make_unique<TestSupport::SmallMount>(data, 1 << 20);
            if (!mount->mounted()) {
                std::printf("%s: skipped, a tmpfs cannot be mounted here (%s)\n", c.name, std::strerror(errno));
                continue;
            }
        } else {
            QDir(dir.path()).mkdir("data");
        }
        ++run;
        CSelectivePainter painter;
        WinPaint(painter, QSize(10, 7), {{Desc::eSTANDARD, 2}}, true);
        painter.SaveProject(nullptr, data);
        const QMap<QString, QByteArray> before = WinSnapshot(CSePa_ProjectFiles::PainterFolder(data));
        ASSERT_FALSE(before.isEmpty());
        c.block(data, mount.get());
        // Taken after block, so the foreign file or folder belongs to the expected listing: a
        // failing save may neither leave entries behind nor remove this one.
        const QStringList entries = QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Position 3 is painted now, so a save that reached the painter's folder would change the
        // snapshot.
        WinPaint(painter, QSize(10, 7), {{Desc::eSTANDARD, 3}}, false);
        bool saved = true;
        EXPECT_EQ(WinMessages([&] { saved = IProject::SaveAll(nullptr, data); }).join('|').toStdString(), "");
        EXPECT_FALSE(saved);
        EXPECT_TRUE(IProject::SaveFailureReason().contains(CSePa_ProjectFiles::SavingFolder(data)))
            << IProject::SaveFailureReason().toStdString();
        // With no translator installed by the test the reason is in German; fromUtf8 is needed for
        // the umlaut in the expected text.
        EXPECT_TRUE(IProject::SaveFailureReason().contains(QString::fromUtf8(c.german)))
            << IProject::SaveFailureReason().toStdString();
        // the same failure told in the English interface
        QTranslator english;
        ASSERT_TRUE(english.load(QStringLiteral(TARVO_QM_DIR "/translation_en.qm")));
        QCoreApplication::installTranslator(&english);
        EXPECT_FALSE(IProject::SaveAll(nullptr, data));
        // The reason was put into words during the save and stays English; the translator goes at
        // once so that later tests see the German texts again.
        QCoreApplication::removeTranslator(&english);
        EXPECT_TRUE(IProject::SaveFailureReason().contains(QLatin1String(c.english)))
            << IProject::SaveFailureReason().toStdString();
        EXPECT_EQ(WinSnapshot(CSePa_ProjectFiles::PainterFolder(data)), before);
        EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    }
    EXPECT_GE(run, 2);
}

TEST(SePaWindowGeometry, RotationsMirrorsAndCropsFollowTheImage)
{
    CSelectivePainter painter;
    CSePa_MaskContainer& masks = *painter.GetMaskContainer();
    WinPaint(painter, QSize(300, 200), {{Desc::eSTANDARD, 0}, {Desc::eCOMPOSITE, 0}}, true);
    const std::vector<unsigned short> before(masks.GetMask(0, 0)->HandleClearPolicy(),
                                             masks.GetMask(0, 0)->HandleClearPolicy() + 300 * 200);
    // Selecting, copying and storing give the container a copied mask and an undo step of the old
    // size, which the turn has to discard.
    masks.Prepare();
    masks.SelectMask(Desc(Desc::eSTANDARD, 0));
    ASSERT_TRUE(masks.CopySelectedMask());
    ASSERT_GE(masks.UndoRedoStoreBuffer(), 0);

    painter.RotateLeft();
    EXPECT_EQ(masks.GetSize(), QSize(200, 300));
    const CSePa_MaskBuffer& turned = *masks.GetMask(0, 0);
    ASSERT_EQ(turned.GetWidth(), 200);
    ASSERT_EQ(turned.GetHeight(), 300);
    // Left turn: the old top-right corner comes to the top-left.
    const unsigned short* t = masks.GetMask(0, 0)->HandleClearPolicy();
    // A pixel at x, y of the turned mask was at column 299 - y, row x. For 0, 0 that is index 299,
    // the end of the first row. The 60000 pattern values are all different, so a match is no
    // accident.
    for (int y : {0, 17, 299})
        for (int x : {0, 5, 199})
            EXPECT_EQ(t[y * 200 + x], before[size_t(x * 300 + (299 - y))]) << x << "," << y;
    // WinPaint set 303 and 201; the turn swaps them.
    EXPECT_EQ(masks.GetEffectParamAt(Desc::eCOMPOSITE, 0)->iCOM_OriginalWidth, 201);
    EXPECT_EQ(masks.GetEffectParamAt(Desc::eCOMPOSITE, 0)->iCOM_OriginalHeight, 303);
    EXPECT_FALSE(masks.HasUndoStep());
    EXPECT_FALSE(masks.HasCopiedMask());
    EXPECT_EQ(painter.GetImageContainer()->GetSize(), QSize(200, 300));

    // Undoes the left turn; mirroring twice and flipping twice cancel out as well, so the first
    // pixels must come back exactly.
    painter.RotateRight();
    painter.Mirror();
    painter.Mirror();
    painter.Flip();
    painter.Flip();
    EXPECT_EQ(0, std::memcmp(masks.GetMask(0, 0)->HandleClearPolicy(), before.data(), before.size() * 2));

    // Left, top, right, bottom, with right and bottom excluded: 110 - 10 = 100 wide and 70 - 20 =
    // 50 high. The new first pixel is old index 20 * 300 + 10 = 6010.
    painter.Crop(10, 20, 110, 70);
    EXPECT_EQ(masks.GetSize(), QSize(100, 50));
    EXPECT_EQ(masks.GetMask(0, 0)->HandleClearPolicy()[0], before[size_t(20 * 300 + 10)]);
    EXPECT_EQ(painter.GetImageContainer()->GetSize(), QSize(100, 50));

    // Left equals right, so nothing would remain. The crop is refused with a message, and the
    // masks and pictures are dropped.
    const QStringList texts = WinMessages([&] { painter.Crop(5, 5, 5, 9); });
    EXPECT_EQ(texts.size(), 1);
    EXPECT_TRUE(WinEmpty(painter));
}

namespace {

class SePaWindowShow : public TestSupport::CCalcWindowTest
{
};

} // namespace

TEST_F(SePaWindowShow, InitWithoutShowingMakesMasksOfTheDisplayedSize)
{
    MakeSeries(2);
    CSelectivePainter* painter = window().m_pSelectivePainter;
    ASSERT_NE(painter, nullptr);
    int w = 0, h = 0;
    ASSERT_NE(window().getDisplayedImage(&w, &h), nullptr);
    TestSupport::CModalWatchdog watchdog(4000);
    // Nothing in this test closes a dialog, so the call has to initialise and come back by itself;
    // an opened window would set off the watchdog.
    EXPECT_TRUE(painter->Show(55, Desc()));
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(painter->GetMaskContainer()->GetSize(), QSize(w, h));
    EXPECT_EQ(painter->GetImageContainer()->GetSize(), QSize(w, h));
    // Created and ready are separate states: the clean-up ends readiness and empties the image
    // copy but keeps the masks and their size.
    EXPECT_FALSE(painter->GetMaskContainer()->IsReady());  // cleaned up
    EXPECT_TRUE(painter->GetPainter()->ImageCopy().empty());
    EXPECT_EQ(painter->GetPainter()->OpenMode(), 55);

    // A painted mask survives the next showing at the same size.
    CSePa_MaskBuffer& m = *painter->GetMaskContainer()->GetMask(Desc::eSTANDARD, 1);
    m.HandleClearPolicy()[7] = 4711;
    m.GetParam()->bOccupied = true;
    EXPECT_TRUE(painter->InitOnly(-1));
    EXPECT_EQ(painter->GetMaskContainer()->GetMask(Desc::eSTANDARD, 1)->HandleClearPolicy()[7], 4711);
    painter->Clear();
}

TEST_F(SePaWindowShow, WithoutADisplayedImageShowFailsWithOneMessageAndClears)
{
    CSelectivePainter* painter = window().m_pSelectivePainter;
    // Masks made beforehand, so that the failing Show has something to clear. There is no
    // MakeSeries here, so nothing is displayed.
    painter->GetMaskContainer()->tCreateMasks(QSize(8, 8));
    bool shown = true;
    const QStringList texts = WinMessages([&] { shown = painter->Show(-1); });
    EXPECT_FALSE(shown);
    EXPECT_EQ(texts.size(), 1);
    EXPECT_TRUE(WinEmpty(*painter));
}

TEST_F(SePaWindowShow, TheWindowIsFixedAtNinetyPercentOfTheScreen)
{
    CSelectivePainter* painter = window().m_pSelectivePainter;
    const QRect screen = GetScreenGeometry();
    // int() cuts off the fraction: a width of 1024 gives 921.6 and so 921. A window that rounds to
    // 922 would fail here.
    EXPECT_EQ(painter->GetWindowWidth(), int(0.9 * screen.width()));
    EXPECT_EQ(painter->GetWindowHeight(), int(0.9 * screen.height()));
    EXPECT_EQ(painter->minimumSize(), painter->maximumSize());
    EXPECT_EQ(painter->maximumSize(), QSize(painter->GetWindowWidth(), painter->GetWindowHeight()));
}

TEST(SePaWindowParts, SixSectionsInTwoColumnsWiredToTheWindowAndEachOther)
{
    QWidget parent;
    // On the heap because the test deletes it itself further down. If an ASSERT returns earlier,
    // the parent deletes it as its child.
    auto* painter = new CSelectivePainter(&parent);
    auto* row = qobject_cast<QHBoxLayout*>(painter->layout());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->count(), 2);
    auto* left = qobject_cast<QVBoxLayout*>(row->itemAt(0)->layout());
    auto* right = qobject_cast<QVBoxLayout*>(row->itemAt(1)->layout());
    ASSERT_TRUE(left != nullptr && right != nullptr);
    const std::vector<QWidget*> columns[2] = {
        {painter->GetPaintControls(), painter->GetCentralControls()},
        {painter->GetMainControls(), painter->GetMaskDisplayControls(), painter->GetMaskControls(),
         painter->GetPageControls()}};
    QVBoxLayout* layouts[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(layouts[c]->count(), int(columns[c].size()));
        for (int i = 0; i < int(columns[c].size()); ++i) {
            ASSERT_NE(columns[c][size_t(i)], nullptr);
            EXPECT_EQ(layouts[c]->itemAt(i)->widget(), columns[c][size_t(i)]) << c << "," << i;
            EXPECT_EQ(layouts[c]->stretch(i), 0);
            EXPECT_EQ(columns[c][size_t(i)]->parentWidget(), painter);
        }
    }
    // The transfer window beside the painter, under the painter's parent.
    SelectivePainterTransfer::CTransfer* transfer = painter->GetTransfer();
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->objectName(), QStringLiteral("selective_painter_window_transfer"));
    // As a child of the painter's parent it is not deleted by Qt together with the painter; the
    // painter has to do that, as checked at the end.
    EXPECT_EQ(transfer->parentWidget(), &parent);
    EXPECT_EQ(transfer->Owner(), painter);

    // Mask controls -> mask container.
    CSePa_MaskControls* controls = painter->GetMaskControls();
    // The signal is emitted directly, so the connection is tested without going through the
    // buttons of the panel.
    emit controls->SigSelected(Desc(Desc::eCOLORIZE, 503));
    EXPECT_EQ(painter->GetMaskContainer()->GetSelectedMask(), Desc(Desc::eCOLORIZE, 503));
    // Mask controls -> central controls, whose update disables the side panels.
    CSePa_CentralControls* central = painter->GetCentralControls();
    emit controls->SigSelectTexture(3);
    EXPECT_EQ(central->CurrentPage(), CSePa_CentralControls::ePAGE_SELECTOR);
    EXPECT_FALSE(painter->GetPageControls()->isEnabled());
    EXPECT_FALSE(painter->GetMainControls()->isEnabled());
    // Escape (reject) steps back only inside the central controls.
    painter->reject();
    EXPECT_EQ(central->CurrentPage(), CSePa_CentralControls::ePAGE_SELECTOR);
    central->OnCloseCentralControls();
    EXPECT_TRUE(painter->GetPageControls()->isEnabled());
    emit controls->SigOpenColorWheel(2, QColor(Qt::red));
    EXPECT_EQ(central->CurrentPage(), CSePa_CentralControls::ePAGE_COLORWHEEL);
    EXPECT_EQ(central->ColorWheel()->GetColorId(), 2);
    // Deleting the window takes the transfer window along.
    QPointer<SelectivePainterTransfer::CTransfer> watched(transfer);
    delete painter;
    // A QPointer turns null when its object is destroyed, which the raw pointer could not show.
    EXPECT_TRUE(watched.isNull());
}

TEST(SePaWindowParts, EngineBlockTakesActiveMasksInTheUsersOrder)
{
    CSelectivePainter painter;
    const QSize size(6, 4);
    WinPaint(painter, size, {{Desc::eSTANDARD, 3}, {Desc::eSTANDARD, 1}, {Desc::eCOLORIZE, 2}}, false);
    CSePa_MaskContainer& masks = *painter.GetMaskContainer();
    masks.GetMask(Desc::eSTANDARD, 3)->GetParam()->bActive = true;
    masks.GetMask(Desc::eSTANDARD, 3)->GetParam()->fIntensityRel = 0.75f;
    masks.GetMask(Desc::eSTANDARD, 1)->GetParam()->bActive = false;
    CSePa_MaskBuffer& colorize = *masks.GetMask(Desc::eCOLORIZE, 2);
    colorize.GetParam()->bActive = true;
    colorize.GetParam()->fIntensityRel = 0.25f;
    colorize.GetParam()->iLayerFX = 7;
    masks.GetEffectParamAt(Desc::eCOLORIZE, 2)->ColCOLORIZE_DstColor = QColor(255, 0, 51);
    masks.GetEffectParamAt(Desc::eCOLORIZE, 2)->fCOLORIZE_Brightness = 0.125f;
    // The user moved Colorize's third entry to the front.
    ASSERT_TRUE(painter.GetMaskControls()->MoveSubType(Desc::eCOLORIZE, 2, 0));

    // Called for its side effect: a geometry change fills the engine block anew from the masks,
    // their records and the user's order.
    painter.Mirror();
    const SSePa_PainterData& data = *painter.GetPainterData();
    EXPECT_EQ(data.uiMaskWidth, 6u);
    EXPECT_EQ(data.uiMaskHeight, 4u);
    // The block holds pointers into the mask buffers, not copies, so it is valid only as long as
    // those buffers are.
    EXPECT_EQ(data.pStdMask[3], masks.GetMask(Desc::eSTANDARD, 3)->HandleClearPolicy());
    EXPECT_EQ(data.iStdActive[3], 1);
    EXPECT_FLOAT_EQ(data.fStdIntensity[3], 0.75f);
    EXPECT_EQ(data.pStdMask[1], nullptr);
    EXPECT_EQ(data.iStdActive[1], 0);
    // Index 0 is the place in the user's order, which position 2 now takes. Standard was not
    // moved, so there index and position agree.
    EXPECT_EQ(data.pClzMask[0], colorize.HandleClearPolicy());
    EXPECT_EQ(data.iClzActive[0], 1);
    EXPECT_FLOAT_EQ(data.fClzIntensity[0], 0.25f);
    EXPECT_EQ(data.iClzLayerFX[0], 7);
    // Colour parts go from 0..255 to 0..1: 255 becomes 1 and 51 becomes 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(data.fClzColorR[0], 1.0f);
    EXPECT_FLOAT_EQ(data.fClzColorB[0], 0.2f);
    EXPECT_FLOAT_EQ(data.fClzBrightness[0], 0.125f);
    EXPECT_EQ(data.pClzMask[2], nullptr);
    EXPECT_EQ(data.iClzActive[2], 0);
    EXPECT_EQ(data.pSource, nullptr);

    painter.Clear();
    // Clearing has to empty the block as well, or its pointers would refer to masks that are gone.
    EXPECT_EQ(painter.GetPainterData()->uiMaskWidth, 0u);
    EXPECT_EQ(painter.GetPainterData()->pStdMask[3], nullptr);
}

TEST_F(SePaWindowShow, AShowingOffersTheModesTypesSelectsTheOpenMaskAndKeepsTheRadarState)
{
    MakeSeries(2);
    CSelectivePainter* painter = window().m_pSelectivePainter;
    CSePa_MaskControls* controls = painter->GetMaskControls();
    HDRCollapsible* radar = painter->GetMainControls()->Collapsible();
    window().setCollapsibleState(QLatin1String(CSePa_MainControls::kRadarStateName), true);
    std::vector<bool> buttonsShown;
    int type = -1;
    QVariant entry;
    bool closedOnPage0 = false;
    TestSupport::CModalWatchdog watchdog(8000);
    // The lambda runs inside Show, while the window is modal, and stores what it sees in locals
    // that are checked after Show has returned.
    TestSupport::AnswerNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, painter);
        for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t)
            buttonsShown.push_back(!controls->TypeButton(t)->isHidden());
        type = controls->CurrentType();
        entry = controls->SubTypeSelector()->currentData();
        EXPECT_TRUE(radar->IsOpened());
        radar->setOpened(false);
        closedOnPage0 = painter->GetCentralPageIndex() == CSePa_CentralControls::ePAGE_IMAGE;
        painter->GetPageControls()->CloseButton()->click();
    });
    testing::internal::CaptureStdout();
    // 55 is 1 + 2 + 4 + 16 + 32. The missing bit 8 is the one that stands for Texture when it is
    // passed alone at the end.
    const bool result = painter->Show(55, Desc(Desc::eCOLORIZE, 504));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(result);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(closedOnPage0);
    // 55: every type but Texture; the order is Standard, Composite, Texture, 3D, Colorfilter, Colorize.
    EXPECT_EQ(buttonsShown, (std::vector<bool>{true, true, false, true, true, true}));
    EXPECT_EQ(type, int(Desc::eCOLORIZE));
    // The entry's data is the position: 504 is the fifth Colorize sub-type, counted from 500.
    EXPECT_EQ(entry.toInt(), 4);
    // The wish for a mask is used up by one showing and does not carry over to the next.
    EXPECT_EQ(controls->m_OpenMask, Desc());
    // The closed radar group is stored and comes back closed.
    EXPECT_FALSE(window().getCollapsibleState(QLatin1String(CSePa_MainControls::kRadarStateName)));
    radar->setOpened(true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(painter->InitOnly(1));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(radar->IsOpened());
    // A single offered type shows no type buttons.
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t)
        EXPECT_TRUE(controls->TypeButton(t)->isHidden()) << t;
    EXPECT_EQ(controls->m_iFirstOfferedType, int(Desc::eSTANDARD));
    window().setCollapsibleState(QLatin1String(CSePa_MainControls::kRadarStateName), true);

    // Texture alone offers nothing: refused with one message, painter cleared.
    bool shown = true;
    const QStringList texts = WinMessages([&] { shown = painter->Show(8); });
    EXPECT_FALSE(shown);
    EXPECT_EQ(texts.size(), 1);
    EXPECT_TRUE(WinEmpty(*painter));
}

TEST_F(SePaWindowShow, APasteReinitialisesThePainterSoTheEngineBlockHoldsThePastedMask)
{
    MakeSeries(2);
    CSelectivePainter* painter = window().m_pSelectivePainter;
    int w = 0, h = 0;
    ASSERT_NE(window().getDisplayedImage(&w, &h), nullptr);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(painter->InitOnly(-1));
    testing::internal::GetCapturedStdout();
    std::vector<unsigned short> grey(size_t(w) * size_t(h), 40000);
    SelectivePainterTransfer::CTransfer* transfer = painter->GetTransfer();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(transfer->Init(SelectivePainterTransfer::CTransfer::eMASK, 55, grey.data(), QSize(w, h), true));
    // Empties the block, so that the values checked below must have been filled in by the paste.
    painter->painterData()->Reset();
    TestSupport::CModalWatchdog watchdog(4000);
    transfer->OnPaste(Desc::eSTANDARD, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(watchdog.Fired());
    // The log line shows that the paste itself ran InitOnly and that it succeeded.
    EXPECT_NE(log.find("CSelectivePainter::InitOnly() -> Return value: 1"), std::string::npos);
    const CSePa_MaskBuffer& mask = *painter->GetMaskContainer()->GetMask(Desc::eSTANDARD, 0);
    EXPECT_EQ(mask.GetRawData()[0], 40000);
    const SSePa_PainterData& data = *painter->GetPainterData();
    EXPECT_EQ(data.uiMaskWidth, unsigned(w));
    EXPECT_EQ(data.iStdActive[0], 1);
    EXPECT_EQ(data.pStdMask[0], mask.GetRawData());
    painter->Clear();
}

namespace {

// The provider is a function without arguments, so the painter has to reach it through this
// variable. It does not own the painter and is set to null before the painter goes.
const CSelectivePainter* g_pPipelinePainter = nullptr;

const SSePa_PainterData* PipelinePainterData()
{
    return g_pPipelinePainter != nullptr ? g_pPipelinePainter->GetPainterData() : nullptr;
}

} // namespace

TEST(SePaWindowParts, ThePipelinePaintsOnlyWithMasksOfTheSeriesSize)
{
    MP_UI_Init(nullptr, 4, 800, 600);
    const QSize series(80, 60);
    const size_t count = size_t(series.width()) * size_t(series.height()) * 3;
    std::vector<uint16_t> source(count);
    // A spread pattern within 6000 to 35999, away from both ends, so that a change can show in
    // either direction; i = 1 gives 6000 + 2531 = 8531.
    for (size_t i = 0; i < count; ++i)
        source[i] = uint16_t(6000 + (i * 2654435761u >> 20) % 30000);
    struct SCase
    {
        QSize masks;
        bool painted;
    };
    // 64 x 48 has the same 4:3 shape as 80 x 60, so only the differing size can be the reason for
    // not painting.
    for (const SCase& c : {SCase{series, true}, SCase{QSize(64, 48), false}}) {
        SCOPED_TRACE(c.masks.width());
        testing::internal::CaptureStdout();
        CSelectivePainter painter;
        CSePa_MaskContainer& masks = *painter.GetMaskContainer();
        masks.tCreateMasks(c.masks);
        CSePa_MaskBuffer& mask = *masks.GetMask(Desc::eSTANDARD, 1);
        std::fill(mask.HandleClearPolicy(), mask.HandleClearPolicy() + size_t(c.masks.width()) * size_t(c.masks.height()),
                  uint16_t(65535));
        mask.GetParam()->bOccupied = true;
        mask.GetParam()->bActive = true;
        mask.GetParam()->fIntensityRel = 1.0f;
        // Fills the engine block, which the provider hands out afterwards; the mask and its record
        // must be set before this.
        painter.GetPainter()->PrepareData(false);

        CExposureSeries exposures;
        exposures.m_pImage = static_cast<uint16_t*>(std::malloc(count * sizeof(uint16_t)));
        ASSERT_NE(exposures.m_pImage, nullptr);
        std::copy(source.begin(), source.end(), exposures.m_pImage);
        g_pPipelinePainter = &painter;
        ExposureServices::SetPainterDataProvider(&PipelinePainterData);
        CPostProcessing pp;
        pp.SetExposureSeries(&exposures);
        std::vector<uint16_t> image = source;
        pp.ProcessSelectivePainter(image.data(), series.width(), series.height());
        // What the test lent out is taken back before exposures and painter are destroyed: the
        // series, the provider and the global pointer.
        pp.SetExposureSeries(nullptr);
        ExposureServices::SetPainterDataProvider(nullptr);
        g_pPipelinePainter = nullptr;
        painter.Clear();
        testing::internal::GetCapturedStdout();

        size_t changed = 0;
        // Counts single channel values: of 14400, more than 7200 must change in the painted case
        // and none in the other.
        for (size_t i = 0; i < count; ++i)
            changed += image[i] != source[i] ? 1 : 0;
        if (c.painted)
            EXPECT_GT(changed, count / 2);
        else
            EXPECT_EQ(changed, 0u);
    }
}

TEST(SePaWindowParts, EngineBlockMapsTheEffectValuesOfEveryType)
{
    CSelectivePainter painter;
    const QSize size(5, 3);
    WinPaint(painter, size, {{Desc::eCOMPOSITE, 3}, {Desc::eCOMPOSITE, 0}, {Desc::e3D, 0}, {Desc::eSTANDARD, 2}},
             false);
    CSePa_MaskContainer& masks = *painter.GetMaskContainer();
    // The user order of Composite starts 3, 0.
    ASSERT_TRUE(painter.GetMaskControls()->MoveSubType(Desc::eCOMPOSITE, 3, 0));
    masks.GetMask(Desc::eCOMPOSITE, 3)->GetParam()->bActive = true;
    masks.GetMask(Desc::eCOMPOSITE, 0)->GetParam()->bActive = false;
    masks.GetMask(Desc::e3D, 0)->GetParam()->bActive = true;
    SSePa_MaskEffectParam& com3 = *masks.GetEffectParamAt(Desc::eCOMPOSITE, 3);
    com3.fCOM_ZoomRel = 0.25f;
    com3.fCOM_LuminanceRel = 1.2f;
    com3.fCOM_ScrollHRel = -0.5f;
    com3.iCOM_OriginalWidth = 42;
    masks.GetEffectParamAt(Desc::eCOMPOSITE, 0)->fCOM_AspectRel = 0.0f;
    SSePa_MaskEffectParam& light = *masks.GetEffectParamAt(Desc::e3D, 0);
    light.pfLIGHT_RadiusRel[4] = 0.5f;
    light.pColLIGHT_Color[4] = QColor(255, 128, 0);
    light.pbLIGHT_Active[4] = true;
    // A Standard mask that lost its size gives no pointer.
    masks.GetMask(Desc::eSTANDARD, 2)->GetParam()->bActive = true;
    // 2 x 2 instead of 5 x 3: the slot stays active, but its buffer no longer fits the block's
    // size. Hence the later checks for 1 and a null pointer.
    ASSERT_TRUE(masks.GetMask(Desc::eSTANDARD, 2)->tResize(QSize(2, 2)));

    testing::internal::CaptureStdout();
    painter.GetPainter()->PrepareData(false);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSePa_Painter::PrepareData() -> Prepared for external use."), std::string::npos);
    const SSePa_PainterData& d = *painter.GetPainterData();
    struct SCase
    {
        const char* name;
        double value;
        double expected;
    };
    // After the move slot 0 is Composite 3 and slot 1 is Composite 0. The original widths 42 and 5
    // + 3 = 8 tell the two apart, and light green is 128 / 255 = 0.50196.
    const SCase cases[] = {
        {"zoom 0.25", d.fComZoom[0], 0.75},
        {"luminance 1.2 clamps", d.fComLuminance[0], 1.9},
        {"scroll -0.5 clamps", d.fComScrollH[0], -1.0},
        {"inactive layer keeps its values", d.fComAspect[1], 0.1},
        {"light radius 0.5", d.fLightRadius[4], 0.40613},
        {"light red", d.fLightColorR[4], 1.0},
        {"light green", d.fLightColorG[4], 0.50196},
        {"light blue", d.fLightColorB[4], 0.0},
        {"light on", double(d.iLightActive[4]), 1.0},
        {"3D on", double(d.i3DActive), 1.0},
        {"sub-type 103 in slot 0", double(d.iComOriginalWidth[0]), 42.0},
        {"sub-type 100 in slot 1", double(d.iComOriginalWidth[1]), 8.0},
        {"texture index of a fresh record", double(d.iTxtTextureIdx[0]), -1.0},
    };
    for (const SCase& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-5) << c.name;
    EXPECT_EQ(d.pComMask[0], masks.GetMask(Desc::eCOMPOSITE, 3)->GetRawData());
    // An inactive layer loses its mask and picture pointers but keeps its numbers, as the aspect
    // value above shows.
    EXPECT_EQ(d.pComMask[1], nullptr);
    EXPECT_EQ(d.pComImage[1], nullptr);
    // No picture in slot 3: the checkerboard.
    EXPECT_EQ(d.pComImage[0], painter.GetImageContainer()->GetCheckerboardImage().GetRawData());
    EXPECT_NE(d.pComImage[0], nullptr);
    EXPECT_EQ(d.p3DMask, masks.GetMask(Desc::e3D, 0)->GetRawData());
    EXPECT_EQ(d.iStdActive[2], 1);
    EXPECT_EQ(d.pStdMask[2], nullptr);
    // External use: no images, no size.
    EXPECT_EQ(d.pSource, nullptr);
    EXPECT_EQ(d.pResult, nullptr);
    EXPECT_EQ(d.pReference, nullptr);
    EXPECT_EQ(d.uiWidth, 0u);
    EXPECT_EQ(d.uiHeight, 0u);
}

TEST_F(SePaWindowShow, TheResultIsComputedIntoTheCopyAndAFailedRunShowsTheUnpaintedImage)
{
    MakeSeries(2);
    CSelectivePainter* painter = window().m_pSelectivePainter;
    int w = 0, h = 0;
    const unsigned short* displayed = window().getDisplayedImage(&w, &h);
    ASSERT_NE(displayed, nullptr);
    const size_t count = size_t(w) * size_t(h) * 3;
    testing::internal::CaptureStdout();
    // Init leaves the painter with its image copy filled, whereas the copy is empty once Show has
    // cleaned up.
    ASSERT_TRUE(painter->Init(-1));
    testing::internal::GetCapturedStdout();
    const Helper::SImageDataRef result = painter->GetResultImage();
    ASSERT_TRUE(result.IsValid());
    ASSERT_EQ(result.m_Size, QSize(w, h));
    // The result refers to the painter's copy, so it shows what CalcResult writes without being
    // fetched again.
    ASSERT_EQ(result.m_pData, painter->GetPainter()->ImageCopy().data());

    // A fully painted exposure mask.
    CSePa_MaskBuffer& mask = *painter->GetMaskContainer()->GetMask(Desc::eSTANDARD, 1);
    std::fill(mask.HandleClearPolicy(), mask.HandleClearPolicy() + size_t(w) * size_t(h), 65535);
    mask.GetParam()->bOccupied = true;
    mask.GetParam()->bActive = true;
    mask.GetParam()->fIntensityRel = 1.0f;
    testing::internal::CaptureStdout();
    painter->GetPainter()->CalcResult(nullptr);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSePa_Painter::CalcResult() -> Calculation: MP_SUCCESS"), std::string::npos);
    size_t changed = 0;
    for (size_t i = 0; i < count; ++i)
        changed += result.m_pData[i] != displayed[i] ? 1 : 0;
    EXPECT_GT(changed, count / 2);

    // Without masks the engine refuses; the copy shows the unpainted image.
    painter->GetMaskContainer()->Clear(true);
    // Overwrites the copy with 7s, so that equality with the displayed image proves that the
    // failed run wrote it back.
    std::fill(result.m_pData, result.m_pData + count, 7);
    testing::internal::CaptureStdout();
    painter->GetPainter()->CalcResult(nullptr);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSePa_Painter::CalcResult() -> Calculation: ___UNKNOWN___"), std::string::npos);
    EXPECT_EQ(0, std::memcmp(result.m_pData, displayed, count * sizeof(unsigned short)));

    testing::internal::CaptureStdout();
    // Ends the use of result: the copy it refers to is given up here, and the fetch below yields
    // an invalid reference.
    painter->CleanUp();
    painter->Clear();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(painter->GetResultImage().IsValid());
}
