// Journey 6: dark, flat and light frames made by the data generator are
// stacked one kind after the other from the File menu's stacking entry; each
// master is saved through the save dialog, the dark master's noise falls as
// the generator's noise model predicts for the number of frames, and the
// light master is loaded as the new image.

#include "tests/journey/journey_support.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

using Journey::CJourneyScript;

class JourneyStackingX11 : public Journey::CJourneyWindowTest
{
protected:
    // One stacking run as the user takes it: the frame kind chosen, the
    // frames picked, the master saved under `master` in the output folder.
    void StackFrames(const QString& kind, const QStringList& frames, const QString& master, bool second,
                     bool load = false)
    {
        CJourneyScript script;
        if (second)
            script.Answer(QStringLiteral("Letzte Einstellungen verwenden"), QStringLiteral("Neue Einstellungen"));
        script.Answer(QStringLiteral("Bildsequenz stapeln"), kind);
        script.Answer(QStringLiteral("Schärfe-Prüfung berechnen?"), QStringLiteral("keine Prüfung"));
        if (load)
            script.Answer(QStringLiteral("Wollen Sie das gestapelte Ergebnisbild einladen?"), QStringLiteral("Ja"));
        script.Files(m_strFolder, frames);
        script.ThenFiles(m_strOut, { master });
        testing::internal::CaptureStdout();
        window().stackImagesAct->trigger();
        testing::internal::GetCapturedStdout();
        m_lstSeen = script.m_lstSeen;
    }
    // The generator's files of one kind, by name.
    QStringList Frames(const QString& kind) const
    {
        QStringList names;
        for (const QJsonValue& v : m_Made.value(QStringLiteral("files")).toObject().value(kind).toArray())
            names << v.toString();
        return names;
    }
    // The measures of journey_tool.py noise, one per "kind=path", in order.
    QList<QJsonObject> Noise(const QStringList& items)
    {
        const QJsonArray results =
            Tool(QStringList{ QStringLiteral("noise"), m_strFolder } + items).value(QStringLiteral("results")).toArray();
        QList<QJsonObject> out;
        for (const QJsonValue& v : results)
            out << v.toObject();
        while (out.size() < items.size())
            out << QJsonObject();
        return out;
    }
    QString First(const QString& kind) const { return m_strFolder + QLatin1Char('/') + Frames(kind).value(0); }

    QJsonObject m_Made;
    QString m_strFolder, m_strOut;
    QStringList m_lstSeen;
};

} // namespace

TEST(JourneyStacking, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyStackingX11.*"), 1);
}

TEST_F(JourneyStackingX11, DarkFlatAndLightMastersAreStackedSavedAndTheLightOneLoaded)
{
    constexpr int kFrames = 8, kWidth = 240, kHeight = 180;
    m_Made = Tool({ QStringLiteral("astro"), QStringLiteral(JOURNEY_MAKE_DATA), DataPath(QStringLiteral("set")),
                    QString::number(kWidth), QString::number(kHeight), QString::number(kFrames) });
    m_strFolder = m_Made.value(QStringLiteral("folder")).toString();
    m_strOut = DataPath(QStringLiteral("masters"));
    ASSERT_TRUE(QDir().mkpath(m_strOut));
    ASSERT_EQ(Frames(QStringLiteral("dark")).size(), kFrames);

    // Darks first; flats and lights are each asked whether the last settings
    // hold; lights go without the sharpness check and their master is loaded.
    StackFrames(QStringLiteral("Darkframes"), Frames(QStringLiteral("dark")), QStringLiteral("dark_master.tiff"),
                false);
    const QString dark = m_strOut + QStringLiteral("/dark_master.tiff");
    ASSERT_TRUE(QFileInfo(dark).isFile()) << m_lstSeen.join('|').toStdString();
    StackFrames(QStringLiteral("Flatframes"), Frames(QStringLiteral("flat")), QStringLiteral("flat_master.tiff"), true);
    const QString flat = m_strOut + QStringLiteral("/flat_master.tiff");
    ASSERT_TRUE(QFileInfo(flat).isFile()) << m_lstSeen.join('|').toStdString();
    EXPECT_TRUE(m_lstSeen.contains(QStringLiteral("Letzte Einstellungen verwenden"))) << m_lstSeen.join('|').toStdString();
    StackFrames(QStringLiteral("Lightframes"), Frames(QStringLiteral("light")), QStringLiteral("light_master.tiff"),
                true, true);
    const QString light = m_strOut + QStringLiteral("/light_master.tiff");
    ASSERT_TRUE(QFileInfo(light).isFile()) << m_lstSeen.join('|').toStdString();
    const CExposureSeries* series = window().m_pExposureSeries;
    ASSERT_NE(series, nullptr) << m_lstSeen.join('|').toStdString();
    ASSERT_EQ(series->m_vExposures.size(), 1);
    EXPECT_EQ(series->m_vExposures.front()->m_strFilePath, light);

    const QList<QJsonObject> m =
        Noise({ QStringLiteral("dark=") + dark, QStringLiteral("dark=") + First(QStringLiteral("dark")),
                QStringLiteral("flat=") + flat, QStringLiteral("flat=") + First(QStringLiteral("flat")),
                QStringLiteral("light=") + light, QStringLiteral("light=") + First(QStringLiteral("light")) });
    const auto value = [&m](int i, const char* key) { return m[i].value(QLatin1String(key)).toDouble(); };
    for (int i : { 0, 2, 4 }) {
        EXPECT_EQ(m[i].value(QStringLiteral("width")).toInt(), kWidth) << i;
        EXPECT_EQ(m[i].value(QStringLiteral("height")).toInt(), kHeight) << i;
    }
    // The dark master is the darks' average: its noise is one frame's noise
    // in the generator's model divided by sqrt(N), at the frames' level.
    const double predicted = value(0, "frame_noise_predicted") / std::sqrt(double(kFrames));
    EXPECT_NEAR(value(0, "noise"), predicted, 0.1 * predicted) << "one frame " << value(1, "noise");
    EXPECT_NEAR(value(0, "median"), value(1, "median"), 5.0);
    // The flat master keeps the flats' level.
    EXPECT_NEAR(value(2, "median"), value(3, "median"), 0.01 * value(3, "median"));
    // The light master keeps the first light's level; aligned and averaged,
    // its noise falls well below one frame's.
    EXPECT_NEAR(value(4, "median"), value(5, "median"), 0.03 * value(5, "median"));
    EXPECT_LT(value(4, "noise"), value(5, "noise") / 1.5);
    std::fprintf(stderr, "stacking measures: dark %.3f (predicted %.3f, one frame %.3f), light %.3f (one frame %.3f)\n",
                 value(0, "noise"), predicted, value(1, "noise"), value(4, "noise"), value(5, "noise"));
}
