/*
 * Checks the global cursors and the constant tables the program shares: cursor shapes and hot
 * spots, category colours, crop and scale preset keys, and the containers that must start out
 * empty. The cursors are process-wide and change when LoadCursors runs, so their test looks at
 * them before and after that call. The crop keys are composite strings cut at a marker, and a
 * small translator shows that their pieces are translated one at a time while the table keeps the
 * raw key.
 */
#include "foundation/cursors.h"
#include "foundation/helper_text.h"
#include "foundation/static_tables.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSet>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(Cursors, AllLoadWithTheirHotSpots)
{
    // The table holds pointers, so the same rows see the default cursors first and the loaded ones
    // later.
    const struct { const QCursor* cursor; QPoint hot; } cases[] = {
        {&g_CursorArrow, {1, 0}},        {&g_CursorPipette, {0, 29}},      {&g_CursorClosedHand, {9, 9}},
        {&g_CursorOpenHand, {9, 9}},     {&g_CursorCross, {16, 15}},       {&g_CursorPaint, {2, 2}},
        {&g_CursorPaintStamp, {2, 2}},   {&g_CursorSmooth, {6, 3}},        {&g_CursorSmoothStamp, {6, 3}},
        {&g_CursorDeGhost, {3, 3}},      {&g_CursorClear, {6, 5}},         {&g_CursorClearStamp, {6, 5}},
        {&g_CursorDragDirection, {12, 12}}, {&g_CursorFill, {10, 21}},
    };
    // This holds only while nothing else in the process has called LoadCursors.
    for (const auto& c : cases)
        EXPECT_EQ(c.cursor->shape(), Qt::ArrowCursor);  // default cursors before loading

    LoadCursors();
    for (const auto& c : cases) {
        EXPECT_EQ(c.cursor->shape(), Qt::BitmapCursor);
        const QPixmap pixmap = c.cursor->pixmap();
        // Fatal, because the size and pixel checks below need a real image.
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(32, 32));
        EXPECT_EQ(c.cursor->hotSpot(), c.hot);
        // The hot spot is a drawn pixel, so the pointer position is visible.
        EXPECT_GT(qAlpha(pixmap.toImage().pixel(c.hot)), 0) << c.hot.x() << "," << c.hot.y();
    }
}

TEST(StaticTables, CategoryColours)
{
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(g_CategoryColors[i].isValid()) << i;
        // Alpha 28 of 255 is about 11 percent, so the colours are faint tints.
        EXPECT_EQ(g_CategoryColors[i].alpha(), 28) << i;
    }
    EXPECT_EQ(g_CategoryColors[0], QColor(255, 127, 57, 28));
    EXPECT_EQ(g_CategoryColors[8], QColor(57, 178, 255, 28));
    // The entry after the nine colours is a default QColor, which is invalid.
    EXPECT_FALSE(g_CategoryColors[9].isValid());
}

TEST(StaticTables, CropPresetKeys)
{
    // The marker separates the pieces of a key: the first piece of
    // "ItemDesc_Aspect_Foto___SPACE___(10 x 7)" is "ItemDesc_Aspect_Foto". The group check below
    // compares such first pieces with the entry before, so a group start has to be 1 or higher.
    EXPECT_EQ(g_strSpaceMarker, QString("___SPACE___"));
    EXPECT_EQ(g_CropAspectPresetKeys[0], QString("ItemDesc_Aspect_Free"));
    EXPECT_EQ(g_CropAspectPresetKeys[3], QString("ItemDesc_Aspect_Foto___SPACE___(10 x 7)"));
    EXPECT_EQ(g_CropAspectPresetKeys[57], QString("ItemDesc_Aspect_Monitor___SPACE___2:3___SPACE___(hoch)"));
    EXPECT_EQ(g_CropAspectPresetKeys[71], QString("ItemDesc_Aspect_Monitor___SPACE___16:25___SPACE___(hoch)"));
    QSet<QString> keys;
    for (const QString& key : g_CropAspectPresetKeys)
        keys.insert(key);
    // A set drops duplicates, so a repeated key would make it smaller than the count.
    EXPECT_EQ(keys.size(), kCropAspectPresetCount);
    // Every group starts with a new first piece.
    for (int start : g_CropAspectPresetGroupStarts)
        EXPECT_NE(g_CropAspectPresetKeys[start].section(g_strSpaceMarker, 0, 0),
                  g_CropAspectPresetKeys[start - 1].section(g_strSpaceMarker, 0, 0)) << start;
    EXPECT_EQ(g_ScalePresetKeys[0], QString("ScalePresetNone"));
    EXPECT_EQ(g_ScalePresetKeys[48], QString("ScalePreset_Area2_1"));
    EXPECT_EQ(g_TransferWindowTypeNames[3], QString("Selective Painter Transfer Window Type 3D"));
    EXPECT_TRUE(g_vecProjectParts.isEmpty());
    // Room is reserved ahead while the list itself is still empty; the last test checks both.
    EXPECT_GE(g_OperatorOrder.capacity(), 256);
    EXPECT_FALSE(g_StartupLog.is_open());
}

namespace {
// A translator with a few German texts for the crop window's context.
class CCropTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Other contexts get a null string, which Qt takes as "no translation here", so their
        // texts pass through unchanged.
        if (QByteArray(context) != "CCropTopControls")
            return QString();
        const QByteArray s(source);
        if (s == "ItemDesc_Aspect_Monitor")
            return QString::fromUtf8("Bildschirm");
        if (s == "(hoch)")
            return QString::fromUtf8("(Hochformat)");
        return QString();
    }
    // The base class reports a translator without loaded data as empty, and installTranslator
    // returns false for an empty one.
    bool isEmpty() const override { return false; }
};
} // namespace

TEST(StaticTables, CompositeKeysTranslatePieceByPiece)
{
    CCropTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // The key splits into "ItemDesc_Aspect_Monitor", "16:25" and "(hoch)". Each is looked up
    // alone, and the results are joined with the space given last.
    const QString shown = Helper::TranslateParts(CropAspectPresetContext(), g_CropAspectPresetKeys[71],
                                                 g_strSpaceMarker, " ");
    // "16:25" has no translation and shows as the key itself.
    EXPECT_EQ(shown, QString("Bildschirm 16:25 (Hochformat)"));
    EXPECT_EQ(GUI::TranslateText(CropAspectPresetContext(), "(hoch)"), QString("(Hochformat)"));
    // The table still holds the key.
    EXPECT_EQ(g_CropAspectPresetKeys[71], QString("ItemDesc_Aspect_Monitor___SPACE___16:25___SPACE___(hoch)"));
    // With the translator gone the same call falls back to the source pieces, so the translation
    // is made per call and not stored.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(Helper::TranslateParts(CropAspectPresetContext(), g_CropAspectPresetKeys[71], g_strSpaceMarker, " "),
              QString("ItemDesc_Aspect_Monitor 16:25 (hoch)"));
}

TEST(StaticTables, ObjectsStartEmptyOrInvalid)
{
    for (const QSize& size : g_PipelineStaticImageSizes) {
        // A default QSize is -1 by -1 and invalid, whereas 0 by 0 would count as valid.
        EXPECT_EQ(size, QSize(-1, -1));
        EXPECT_FALSE(size.isValid());
    }
    EXPECT_TRUE(g_vecProjectParts.isEmpty());
    EXPECT_TRUE(g_OperatorOrder.isEmpty());
    EXPECT_GE(g_OperatorOrder.capacity(), 256);
    EXPECT_FALSE(g_StartupLog.is_open());
}
