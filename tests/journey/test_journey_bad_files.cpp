// Journey: a folder with good frames and bad files loaded with the load
// command. Each bad file is named in the progress window, which stops at the
// error until the user goes on; only the good frames are fused.

#include "tests/journey/journey_support.h"

#include <QFile>
#include <QStatusBar>

#include <functional>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyBadFilesX11 : public CJourneyWindowTest
{
};

struct SBadFileCase
{
    const char* name;
    std::function<bool(const QString& path)> write;
};

bool WriteBadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("holiday notes, no picture\n") > 0;
}

bool WriteBadEmpty(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// A whole JPEG of the frames' size cut after half of its bytes.
bool WriteBadCutJpeg(const QString& path)
{
    if (!TestSupport::WriteGreyPhoto(path, 720, 540, [](int x, int y) { return (x * 7 + y * 3) % 256; }, FIF_JPEG))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.resize(file.size() / 2);
}

bool WriteBadPortrait(const QString& path)
{
    return TestSupport::WriteGreyPhoto(path, 540, 720, [](int x, int y) { return (x + y) / 6; }, FIF_TIFF);
}

} // namespace

TEST(JourneyBadFiles, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyBadFilesX11.*"), 1);
}

TEST_F(JourneyBadFilesX11, EachBadFileIsNamedAndOnlyTheGoodFramesAreFused)
{
    HDRMainWindow& w = window();
    const QJsonObject made = Tool({ QStringLiteral("bracket"), QStringLiteral(JOURNEY_MAKE_DATA), DataPath("set"),
                                    QStringLiteral("720"), QStringLiteral("540") });
    const QJsonArray frames = made.value(QStringLiteral("frames")).toArray();
    ASSERT_EQ(frames.size(), 5);
    const QString source = made.value(QStringLiteral("folder")).toString();
    const QString folder = DataPath(QStringLiteral("mixed"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList good;
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("a_frame_%1.tif").arg(i);
        ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + frames[i].toString(), folder + QLatin1Char('/') + name));
        good << name;
    }
    const SBadFileCase bad[] = {
        { "b_notes.jpg", WriteBadText },      // a text file named as a JPEG
        { "c_empty.tif", WriteBadEmpty },     // 0 bytes
        { "d_cut.jpg", WriteBadCutJpeg },     // a JPEG missing its second half
        { "e_portrait.tif", WriteBadPortrait }, // a frame of another size
    };
    QStringList names = good;
    for (const SBadFileCase& c : bad) {
        ASSERT_TRUE(c.write(folder + QLatin1Char('/') + QLatin1String(c.name))) << c.name;
        names << QLatin1String(c.name);
    }

    CJourneyScript script;
    script.Files(folder, names);
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    testing::internal::GetCapturedStdout();

    ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), good);
    ASSERT_FALSE(script.m_lstProgressLogs.isEmpty()) << "no progress window stopped at the errors";
    const QString logs = script.m_lstProgressLogs.join(QLatin1Char('\n'));
    const QString status = w.statusBar()->currentMessage();
    for (const SBadFileCase& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(logs.contains(QLatin1String(c.name))) << logs.toStdString();
        EXPECT_TRUE(status.contains(QLatin1String(c.name))) << status.toStdString();
    }
    for (const QString& name : good)
        EXPECT_FALSE(status.contains(name)) << status.toStdString();
    int rw = 0, rh = 0;
    EXPECT_NE(w.getFusionResult(&rw, &rh), nullptr);
    EXPECT_GT(rw, 0);
}
