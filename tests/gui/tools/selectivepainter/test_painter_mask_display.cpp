// The mask display's project group: opacity and colour round trip, the
// override stays out of the file, hostile values load as the defaults.

#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <limits>

// While the override is on, the display opacity is 1.0 although 0.8 is stored. After loading, the
// flag must be off and the stored 0.8 must show again.
TEST(SePaMaskDisplay, GroupRoundTripsOpacityAndColourButNotTheOverride)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SelectivePainter.ini"));
    CSePa_MaskDisplayControls saved;
    saved.m_fMaskOpacity = 0.8f;
    saved.m_iMaskColor = 6;
    saved.m_bOpacityOverride = true;
    saved.m_fOpacityOverride = 1.0f;
    EXPECT_FLOAT_EQ(saved.GetDisplayOpacity(), 1.0f);
    {
        // The inner scope matters: QSettings writes its pending values at the latest when it is
        // destroyed, so the file is complete before the second object reads it.
        QSettings settings(path, QSettings::IniFormat);
        testing::internal::CaptureStdout();
        saved.tSave(&settings);
        testing::internal::GetCapturedStdout();
    }
    CSePa_MaskDisplayControls loaded;
    {
        QSettings settings(path, QSettings::IniFormat);
        testing::internal::CaptureStdout();
        loaded.tLoad(&settings);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_FLOAT_EQ(loaded.m_fMaskOpacity, 0.8f);
    EXPECT_EQ(loaded.m_iMaskColor, 6);
    EXPECT_FALSE(loaded.m_bOpacityOverride);
    EXPECT_FLOAT_EQ(loaded.GetDisplayOpacity(), 0.8f);
    EXPECT_EQ(loaded.GetMaskColor(), CSePa_MaskDisplayControls::sMaskColor(6));
}

TEST(SePaMaskDisplay, HostileValuesLoadAsTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.ini"));
    // Each row pairs two stored values with what must come out. Colour 7 is accepted and 8 is not;
    // 0 is valid for both fields. Numbers stored as text are parsed, so "0.25" loads as 0.25,
    // while "yellow" falls back to 3.
    const struct
    {
        QVariant opacity;
        QVariant color;
        float expectedOpacity;
        int expectedColor;
    } cases[] = {
        {QVariant(std::numeric_limits<float>::quiet_NaN()), QVariant(8), 0.5f, 3},
        {QVariant(1.5), QVariant(-1), 0.5f, 3},
        {QVariant(-0.01), QVariant(QStringLiteral("yellow")), 0.5f, 3},
        {QVariant(QStringLiteral("0.25")), QVariant(QStringLiteral("7")), 0.25f, 7},
        {QVariant(0.0f), QVariant(0), 0.0f, 0},
        {QVariant(std::numeric_limits<float>::infinity()), QVariant(999999), 0.5f, 3},
    };
    for (const auto& c : cases) {
        // Starts each case without a file, so no value of an earlier row can leak in.
        QFile::remove(path);
        {
            QSettings settings(path, QSettings::IniFormat);
            // The group must be the one tLoad reads. Under another name the keys would count as
            // missing and the preset values would stay.
            settings.beginGroup(QStringLiteral("MaskDisplayControls"));
            settings.setValue(QStringLiteral("m_fMaskOpacity"), c.opacity);
            settings.setValue(QStringLiteral("m_iMaskColor"), c.color);
            settings.endGroup();
        }
        CSePa_MaskDisplayControls loaded;
        // The presets differ from the defaults 0.5 and 3, so a rejected value that merely left the
        // field alone would show up as 0.9 or 5.
        loaded.m_fMaskOpacity = 0.9f;
        loaded.m_iMaskColor = 5;
        QSettings settings(path, QSettings::IniFormat);
        testing::internal::CaptureStdout();
        loaded.tLoad(&settings);
        testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(loaded.m_fMaskOpacity, c.expectedOpacity) << c.opacity.toString().toStdString();
        EXPECT_EQ(loaded.m_iMaskColor, c.expectedColor) << c.color.toString().toStdString();
    }

    // Missing keys keep the current values.
    QFile::remove(path);
    CSePa_MaskDisplayControls kept;
    kept.m_fMaskOpacity = 0.9f;
    kept.m_iMaskColor = 5;
    // The file does not exist now, and QSettings treats that as an empty one. Absent keys are thus
    // told apart from rejected values, which do reset the fields.
    QSettings empty(path, QSettings::IniFormat);
    testing::internal::CaptureStdout();
    kept.tLoad(&empty);
    testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(kept.m_fMaskOpacity, 0.9f);
    EXPECT_EQ(kept.m_iMaskColor, 5);
}
