// A load that adds images to the exposures a series holds changes those in
// place (aligned toward a new master, cropped, evened out, de-ghosted,
// re-weighted); cancelled, it must leave them exactly as they were, also for
// the project a signal's recovery writes next.

#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"
#include "model/held_exposures.h"
#include "model/image_loader.h"

#include "engine/runtime/mp_settings.h"

#include "raw_settings_scope.h"
#include "support/progress_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 600, kH = 500;

// One camera position of a scene: blocks and waves under a plain band of
// sky (with a little noise, as a camera gives it) wide enough for the crop
// of unused borders; the view shifted by dx, dy and its brightness scaled;
// ghost puts a bright square where only this frame has it.
bool WriteFrame(const QString& path, int dx, int dy, float brightness, bool ghost)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, kW, kH);
    if (!bmp)
        return false;
    for (int row = 0; row < kH; ++row) {
        // FreeImage's rows run bottom-up.
        auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, kH - 1 - row));
        for (int col = 0; col < kW; ++col) {
            const int x = col + dx, y = row + dy;
            const uint32_t grain = (uint32_t(col) * 73856093u) ^ (uint32_t(row) * 19349663u);
            float v = 0.45f + 0.0008f * float(grain % 7u);
            if (y > kH / 5) {
                const uint32_t cell = uint32_t(x / 16) * 2654435761u ^ uint32_t(y / 16) * 40503u;
                v = 0.25f + 0.35f * float((cell >> 13) & 255u) / 255.0f +
                    0.12f * std::sin(float(x) * 0.05f) * std::cos(float(y) * 0.04f);
            }
            if (ghost && col > 250 && col < 300 && row > 250 && row < 300)
                v = 0.95f;
            const uint16_t g = uint16_t(std::clamp(v * brightness, 0.0f, 1.0f) * 65535.0f);
            line[col].red = g;
            line[col].green = uint16_t(float(g) * 0.9f);
            line[col].blue = uint16_t(float(g) * 0.8f);
        }
    }
    const bool ok = FreeImage_Save(FIF_PNG, bmp, QFile::encodeName(path).constData(), PNG_DEFAULT);
    FreeImage_Unload(bmp);
    return ok;
}

// Everything of an exposure that a load's steps may change, by value.
struct SExposureState
{
    int w = 0, h = 0, pw = 0, ph = 0;
    bool master = false, active = false, synthetic = false, builtInPreview = false, cleared = false;
    float luminance = 0.0f, weight = 0.0f, value = 0.0f;
    std::vector<uint16_t> image, preview;
    std::vector<int16_t> painted, paintedPreview;

    explicit SExposureState(const CExposure* e)
        : w(e->m_iWidth), h(e->m_iHeight), pw(e->m_iPreviewWidth), ph(e->m_iPreviewHeight), master(e->m_bMaster),
          active(e->m_bActive), synthetic(e->m_bSynthetic), builtInPreview(e->m_bBuiltInPreviewMode),
          cleared(e->m_bManualWeightsCleared), luminance(e->m_fAvgLuminance), weight(e->m_fGlobalWeight),
          value(e->m_fExposureValue)
    {
        const size_t full = size_t(w) * size_t(h), small = size_t(pw) * size_t(ph);
        if (e->m_pImage)
            image.assign(e->m_pImage, e->m_pImage + full * 3);
        if (e->m_pPreview)
            preview.assign(e->m_pPreview, e->m_pPreview + small * 3);
        if (e->m_pManualWeight)
            painted.assign(e->m_pManualWeight, e->m_pManualWeight + full);
        if (e->m_pManualWeightPreview)
            paintedPreview.assign(e->m_pManualWeightPreview, e->m_pManualWeightPreview + small);
    }
};

// How many values differ (the sizes differ: all of them).
template <typename T>
size_t Differing(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

void ExpectSame(const SExposureState& was, const SExposureState& is, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(is.w, was.w);
    EXPECT_EQ(is.h, was.h);
    EXPECT_EQ(is.pw, was.pw);
    EXPECT_EQ(is.ph, was.ph);
    EXPECT_EQ(is.master, was.master);
    EXPECT_EQ(is.active, was.active);
    EXPECT_EQ(is.synthetic, was.synthetic);
    EXPECT_EQ(is.builtInPreview, was.builtInPreview);
    EXPECT_EQ(is.cleared, was.cleared);
    EXPECT_EQ(is.luminance, was.luminance);
    EXPECT_EQ(is.weight, was.weight);
    EXPECT_EQ(is.value, was.value);
    EXPECT_EQ(Differing(was.image, is.image), 0u) << "image";
    EXPECT_EQ(Differing(was.preview, is.preview), 0u) << "preview";
    EXPECT_EQ(Differing(was.painted, is.painted), 0u) << "painted weights";
    EXPECT_EQ(Differing(was.paintedPreview, is.paintedPreview), 0u) << "painted preview weights";
}

// The project the series writes (the recovery's series part): every key
// and every side file's bytes.
QMap<QString, QByteArray> SavedProject(CExposureSeries& series, const QString& folder)
{
    QMap<QString, QByteArray> saved;
    if (!QDir().mkpath(folder))
        return saved;
    {
        QSettings settings(folder + QStringLiteral("/project.ini"), QSettings::IniFormat);
        series.SaveProject(&settings, folder);
        settings.sync();
        for (const QString& key : settings.allKeys())
            saved.insert(key, settings.value(key).toString().toUtf8());
    }
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        QFile f(folder + QLatin1Char('/') + name);
        saved.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
    }
    return saved;
}

// Painted weights of a stroke across the middle (full size and preview).
void Paint(CExposure* e, int16_t value)
{
    for (int y = e->m_iHeight / 3; y < e->m_iHeight / 2; ++y)
        for (int x = 0; x < e->m_iWidth; ++x)
            e->m_pManualWeight[size_t(y) * e->m_iWidth + x] = int16_t(value + x % 100);
    for (int y = e->m_iPreviewHeight / 3; y < e->m_iPreviewHeight / 2; ++y)
        for (int x = 0; x < e->m_iPreviewWidth; ++x)
            e->m_pManualWeightPreview[size_t(y) * e->m_iPreviewWidth + x] = int16_t(value + x % 50);
}

class SeriesLoadHeld : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
        MP_UI_SetCancelRequest(0);
        ExposureServices::SetPreviewMode(false);
        FusionServices::Reset();
        LoadServices::Reset();
    }
    void TearDown() override
    {
        MP_UI_SetCancelRequest(0);
        FusionServices::Reset();
        LoadServices::Reset();
        ExposureServices::SetPreviewMode(true);
    }
    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    QTemporaryDir m_Dir;
};

// ---- Copies on the first change -------------------------------------------------------------

TEST_F(SeriesLoadHeld, APartIsCopiedOnceBeforeItsFirstChangeAndPutBackWithTheSeriesSizes)
{
    constexpr int w = 520, h = 510, pw = 130, ph = 127;
    CExposureSeries s;
    std::vector<CExposure*> list;
    for (int i = 0; i < 3; ++i) {
        auto e = TestExposures::Allocated(w, h, pw, ph);
        ASSERT_TRUE(e);
        for (size_t k = 0; k < size_t(w) * h * 3; ++k)
            e->m_pImage[k] = uint16_t(k * 7 + size_t(i) * 1000);
        for (size_t k = 0; k < size_t(pw) * ph * 3; ++k)
            e->m_pPreview[k] = uint16_t(k * 5 + size_t(i));
        if (i != 1)
            Paint(e.get(), int16_t(100 * (i + 1)));
        e->m_bMaster = i == 1;
        list.push_back(e.get());
        s.AppendExposure(e.release());
    }
    s.m_pMaster = list[1];
    ASSERT_TRUE(s.Allocate());
    uint16_t* const result = s.m_pImage;
    uint16_t* const resultPreview = s.m_pPreview;
    const SExposureState was0(list[0]), was1(list[1]);

    // the first two were held before the load, the third came with it
    CHeldExposures held(s, 2);
    s.m_pHeld = &held;
    EXPECT_EQ(held.CopiedBytes(), 0u);   // nothing up front
    const uint64_t full = uint64_t(w) * h, small = uint64_t(pw) * ph;
    EXPECT_TRUE(s.KeepHeld(list[2], CHeldExposures::ePART_IMAGE));
    EXPECT_EQ(held.CopiedBytes(), 0u);   // no held exposure
    EXPECT_TRUE(s.KeepHeld(list[0], CHeldExposures::ePART_IMAGE));
    const uint64_t image = full * 6 + small * (6 + 2 + 2);   // with the previews
    EXPECT_EQ(held.CopiedBytes(), image);
    EXPECT_TRUE(s.KeepHeld(list[0], CHeldExposures::ePART_IMAGE));
    EXPECT_TRUE(s.KeepHeld(list[0], CHeldExposures::ePART_PREVIEWS));
    EXPECT_EQ(held.CopiedBytes(), image);   // once only
    EXPECT_TRUE(s.KeepHeld(list[0], CHeldExposures::ePART_PAINTED));
    EXPECT_EQ(held.CopiedBytes(), image + full * 2);

    // Changes in place: the image, the master, a weight, then a crop of all.
    std::memset(list[0]->m_pImage, 0, size_t(full) * 6);
    list[0]->m_bMaster = true;
    list[1]->m_bMaster = false;
    s.m_pMaster = list[0];
    list[0]->m_fGlobalWeight = 0.125f;
    ASSERT_EQ(s.Resize(10, 20, w - 10, h - 5, true), 0);
    EXPECT_EQ(s.m_iWidth, w - 20);
    // the crop kept the second whole: its painted map, without a stroke, only noted
    EXPECT_EQ(held.CopiedBytes(), 2 * image + full * 2);
    EXPECT_NE(s.m_pImage, result);

    // The exposure the load added goes, then everything is put back.
    s.RemoveExposureWithoutCalc(list[2], true, false);
    held.Restore();
    s.m_pHeld = nullptr;
    ExpectSame(was0, SExposureState(list[0]), "first");
    ExpectSame(was1, SExposureState(list[1]), "second");
    EXPECT_EQ(s.m_iWidth, w);
    EXPECT_EQ(s.m_iHeight, h);
    EXPECT_EQ(s.m_pMaster, list[1]);
    // the series' own result buffers as they were, and the display buffer at their size
    EXPECT_EQ(s.m_pImage, result);
    EXPECT_EQ(s.m_pPreview, resultPreview);
    EXPECT_GE(IExposure::DisplayBufferSize(), size_t(w) * h * 4);
}

// ---- A cancelled load that adds ---------------------------------------------------------------

// The preparation steps of the added load.
enum EStep : unsigned
{
    eALIGN = 1,      // zoom and shift passes, several rounds, the crop after them
    eCROP = 2,       // the crop of unused borders before the passes
    eOPTIMISE = 4,   // the exposures evened out
    eDEGHOST = 8,
    eALL = 15
};

// Where the cancel request comes: at the n-th progress text containing the
// trigger (from whichever thread posts it); no trigger: the load completes.
// Two frames added make the first of them the master; one added leaves the
// held master.
struct SHeldCancelCase
{
    const char* name;
    const char* trigger;
    int occurrence;
    unsigned steps;
    int added;
};

const SHeldCancelCase kHeldCancelCases[] = {
    {"in the conversion, before any change", "Bild wird vorbereitet", 1, eALL, 2},
    {"at the alignment's start (its first crop still runs)", "Berechne Bildausrichtung", 1, eALL, 2},
    {"after the first crop, the master re-exposed", "Masterbild wird temporär umbelichtet", 1, eALL, 2},
    {"between the zoom and the shift pass", "Berechne Verschiebungs-Bildausrichtung", 1, eALL, 2},
    {"in a pass's results, an image moved", "wurde erfolgreich ausgerichtet", 1, eALL, 2},
    {"between the rounds", "Berechne Verschiebungs-Bildausrichtung", 2, eALL, 2},
    {"at the crop after the rounds", "Unnötige Bereiche werden entfernt", 1, eALL, 2},
    {"at the previews' rebuild after the alignment", "Erstelle Preview Belichtungsreihe", 1, eALL, 2},
    {"in the exposure optimisation", "Berechne Belichtungsreihen Optimierung", 1, eALL, 2},
    {"in the de-ghosting", "Ermittle Geisterbilder", 1, eALL, 2},
    {"at the fusion's start", "Berechne HDR-Bild", 1, eALL, 2},
    {"in the fusion's weight maps", "Erzeuge Gewichtungsmaps", 1, eALL, 2},
    {"not cancelled", nullptr, 0, eALL, 2},
    // the passes the first change
    {"no first crop: between the zoom and the shift pass", "Berechne Verschiebungs-Bildausrichtung", 1, eALIGN, 2},
    {"no first crop: between the rounds", "Berechne Verschiebungs-Bildausrichtung", 2, eALIGN, 2},
    {"no first crop: at the previews' rebuild", "Erstelle Preview Belichtungsreihe", 1, eALIGN, 2},
    {"the held master stays: between the rounds", "Berechne Verschiebungs-Bildausrichtung", 2, eALIGN, 1},
    {"the held master stays: at the previews' rebuild", "Erstelle Preview Belichtungsreihe", 1, eALIGN, 1},
    {"the held master stays: not cancelled", nullptr, 0, eALIGN, 1},
    // each later step the first change
    {"the optimisation alone, in it", "Berechne Belichtungsreihen Optimierung", 1, eOPTIMISE, 2},
    {"the optimisation alone, not cancelled", nullptr, 0, eOPTIMISE, 2},
    {"the de-ghosting alone, in it", "Ermittle Geisterbilder", 1, eDEGHOST, 2},
    {"the de-ghosting alone, not cancelled", nullptr, 0, eDEGHOST, 2},
    {"no preparation, in the fusion", "Erzeuge Gewichtungsmaps", 1, 0, 2},
};

void PrintTo(const SHeldCancelCase& c, std::ostream* os)
{
    *os << c.name;
}

// A row's name as its case's: letters and digits, the rest one underscore.
std::string HeldCancelCaseName(const ::testing::TestParamInfo<SHeldCancelCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        if (std::isalnum(uint8_t(*p)))
            name += *p;
        else if (*p != '\'' && !name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// Two frames held (b the master), a synthetic one made from b, one or two
// frames added; each frame stands apart from the others, so the alignment
// moves the held ones toward the master, c when two are added. The frames are
// only read: written once for all the rows a process runs.
class SeriesLoadHeldCancel : public SeriesLoadHeld, public ::testing::WithParamInterface<SHeldCancelCase>
{
protected:
    static void SetUpTestSuite()
    {
        SeriesLoadHeld::SetUpTestSuite();
        s_pFrames = new QTemporaryDir;
        const char* const names[4] = {"a.png", "b.png", "c.png", "d.png"};
        for (int i = 0; i < 4; ++i)
            s_Files[i] = s_pFrames->filePath(QLatin1String(names[i]));
        s_bFramesWritten = s_pFrames->isValid() && WriteFrame(s_Files[0], 0, 0, 1.0f, true) &&
                           WriteFrame(s_Files[1], 3, 2, 0.96f, false) && WriteFrame(s_Files[2], 9, 6, 1.04f, false) &&
                           WriteFrame(s_Files[3], 12, 8, 0.98f, false);
    }
    static void TearDownTestSuite()
    {
        delete s_pFrames;
        s_pFrames = nullptr;
        SeriesLoadHeld::TearDownTestSuite();
    }
    void SetUp() override
    {
        SeriesLoadHeld::SetUp();
        ASSERT_TRUE(s_bFramesWritten);
    }

    static inline QTemporaryDir* s_pFrames = nullptr;
    static inline QString s_Files[4];
    static inline bool s_bFramesWritten = false;
};

TEST_P(SeriesLoadHeldCancel, ACancelledAddedLoadLeavesTheHeldExposuresAsTheyWere)
{
    const SHeldCancelCase& c = GetParam();
    CRawSettingsScope raw;
    FusionServices::SetWeightPreset(2);
    CExposureSeries series;
    series.m_strFusionOperator = QStringLiteral("MP_calcPixelFastHDRentropy");
    VecSExp first{SExp{s_Files[0]}, SExp{s_Files[1]}};
    ASSERT_TRUE(series.LoadImages(first));
    ASSERT_EQ(series.m_vExposures.size(), 2);
    series.ToggleSyntheticExposure(nullptr, 0.7f, true, false);
    ASSERT_EQ(series.m_vExposures.size(), 3);
    const QVector<CExposure*> held = series.m_vExposures;
    Paint(held[0], 300);   // b's map stays without a stroke
    held[0]->m_fGlobalWeight = 0.75f;
    held[1]->m_fGlobalWeight = 0.5f;
    const std::vector<SExposureState> was(held.begin(), held.end());
    CExposure* const master = series.m_pMaster;
    ASSERT_EQ(master, held[1]);
    const int w = series.m_iWidth, h = series.m_iHeight, pw = series.m_iPreviewWidth,
              ph = series.m_iPreviewHeight;
    const QString dir = Path(QString::fromLatin1(c.name));
    const QMap<QString, QByteArray> project = SavedProject(series, dir + QStringLiteral("/before"));
    ASSERT_FALSE(project.isEmpty());

    // The added load aligns (zoom and shift passes, several rounds,
    // the crops), evens the exposures out and de-ghosts.
    const bool align = c.steps & eALIGN;
    raw.S.bAlignment = align;
    raw.S.bAlignmentDisplacement = align;
    raw.S.bAlignmentZoom = align;
    raw.S.bAlignmentAlignGenetic = true;
    raw.S.bAlignmentAutoCrop = c.steps & eCROP;
    raw.S.bOptimize = c.steps & eOPTIMISE;
    raw.S.bOptimizeExposure = true;
    raw.S.bDeGhost = c.steps & eDEGHOST;
    raw.Publish();

    CProgressRecorder progress({1, 2, 3, 6, 7, 8});
    QObject context;
    std::atomic<int> hits{0};
    if (c.trigger)
        QObject::connect(g_pProgressThread, &HDRProgressThread::sendMessage, &context,
                         [&](SMessage m, f32) {
                             if (m.text.contains(QString::fromUtf8(c.trigger)) && ++hits == c.occurrence)
                                 MP_UI_SetCancelRequest(1);
                         },
                         Qt::DirectConnection);
    VecSExp more{SExp{s_Files[2]}};
    if (c.added > 1)
        more.append(SExp{s_Files[3]});
    const bool loaded = series.LoadImages(more);
    MP_UI_SetCancelRequest(0);
    QObject::disconnect(g_pProgressThread, nullptr, &context, nullptr);

    if (!c.trigger) {
        // The load the cancels cut short changes the held frames: aligned
        // to the new master and cropped, evened out, de-ghosted,
        // re-weighted.
        EXPECT_TRUE(loaded);
        ASSERT_EQ(series.m_vExposures.size(), 3 + c.added);
        EXPECT_EQ(series.m_pMaster->GetFilePath(), s_Files[c.added > 1 ? 2 : 1]);
        EXPECT_EQ(series.m_iWidth < w, align);
        const SExposureState is(held[0]);
        EXPECT_EQ(Differing(was[0].image, is.image) > 0, (c.steps & (eALIGN | eOPTIMISE)) != 0);
        EXPECT_EQ(Differing(was[0].painted, is.painted) > 0, (c.steps & (eALIGN | eDEGHOST)) != 0);
        EXPECT_NE(held[0]->m_fGlobalWeight, was[0].weight);
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_GE(hits.load(), c.occurrence);
    ASSERT_EQ(series.m_vExposures, held);
    EXPECT_EQ(series.m_pMaster, master);
    EXPECT_EQ(series.m_iWidth, w);
    EXPECT_EQ(series.m_iHeight, h);
    EXPECT_EQ(series.m_iPreviewWidth, pw);
    EXPECT_EQ(series.m_iPreviewHeight, ph);
    EXPECT_EQ(series.m_iMemoryReserveCount, 0);
    EXPECT_EQ(series.m_pHeld, nullptr);
    for (qsizetype i = 0; i < held.size(); ++i)
        ExpectSame(was[size_t(i)], SExposureState(held[i]), i == 2 ? "synthetic" : "held frame");
    // What the recovery writes next: the project as before the load.
    const QMap<QString, QByteArray> after = SavedProject(series, dir + QStringLiteral("/after"));
    EXPECT_EQ(after.keys(), project.keys());
    for (auto it = project.begin(); it != project.end(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
    // A cancel is no failure: no error line.
    EXPECT_TRUE(progress.Texts(2).isEmpty()) << progress.Texts(2).join(QLatin1Char('\n')).toStdString();

    // The series goes on as before: a fusion run over the held ones.
    EXPECT_TRUE(series.CalcHDR(true, false));
}

// Each row a case of its own (each loads, aligns and fuses: the whole table
// in one case ran past the time limit of the sanitizer builds).
INSTANTIATE_TEST_SUITE_P(Steps, SeriesLoadHeldCancel, ::testing::ValuesIn(kHeldCancelCases), HeldCancelCaseName);

}  // namespace
