// The stencil painter's units: table operations, clamping, the best-match
// search with its clearance rule, sanitising, and the correction file.

#include "stencil_fixture.h"

#include "gui/widgets/gui_opacity.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace StencilTest;

namespace {

// Adds nothing to Painter. It only gives the tests here a suite name of their own.
class StencilUnits : public Painter
{
};

// Units i..n-1 at distinct places, radius by index.
void FillStencilUnits(CStencilPainter& p, int n)
{
    // Fills slots 0 to n-1 row by row on a grid of 25 columns, all with radius 0.02. Unit 27 is
    // column 2 of row 1 and lands at x = 0.1 + 0.8 * 2 / 25 = 0.164, y = 0.1 + 0.8 * 1 / 25 =
    // 0.132. The division i / 25 has to stay in integers, or the rows would slant. Slots from n on
    // keep what they had, so a test that wants exactly n units resets the table first.
    for (int i = 0; i < n; ++i)
        p.SetStencil(unsigned(i), Unit(0.1 + 0.8 * (i % 25) / 25.0, 0.1 + 0.8 * (i / 25) / 25.0, 0.02f));
}

} // namespace

// A mouse event straight to the widget (shown or not).
static void SendStencilMouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    // button is the one that changed and buttons are those held after the event: a drag move
    // passes none and left, a release passes left and none. sendEvent delivers at once, so the
    // widget has handled the event when this returns and the event can live on the stack.
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(StencilUnits, TableOperations)
{
    Open(160, 120);
    ASSERT_TRUE(view().IsEditable());
    // Sorting: .02 .04 .03 give .04 .03 .02.
    painter().SetStencil(0, Unit(0.2, 0.2, 0.02f));
    painter().SetStencil(1, Unit(0.5, 0.5, 0.04f));
    painter().SetStencil(2, Unit(0.8, 0.8, 0.03f));
    view().SortByRadius();
    EXPECT_FLOAT_EQ(painter().GetStencil(0).fRadiusRel, 0.04f);
    EXPECT_FLOAT_EQ(painter().GetStencil(1).fRadiusRel, 0.03f);
    EXPECT_FLOAT_EQ(painter().GetStencil(2).fRadiusRel, 0.02f);

    // Deleting unit 0 of three selects the new last unit, slot 1.
    view().GetStencil(0)->m_pDstHandle->m_bSelected = true;
    // The units behind the deleted one move up: .04 .03 .02 becomes .03 .02, so slot 1 now holds
    // the unit of radius .02.
    view().DeleteSelected();
    EXPECT_EQ(painter().GetStencilCount(), 2u);
    EXPECT_FLOAT_EQ(painter().GetStencil(0).fRadiusRel, 0.03f);
    EXPECT_EQ(view().GetSelectedIndex(), 1);
    // Deleting the only unit leaves nothing selected.
    view().ResetAll();
    painter().SetStencil(0, Unit(0.5, 0.5, 0.02f));
    // Selected through the source handle this time; either of a unit's two handles is enough for
    // DeleteSelected to take it.
    view().GetStencil(0)->m_pSrcHandle->m_bSelected = true;
    view().DeleteSelected();
    EXPECT_EQ(painter().GetStencilCount(), 0u);
    EXPECT_EQ(view().GetSelectedIndex(), -1);

    // Stepping: from 4 of 0..4 the next is 0; with none, the previous is 4.
    FillStencilUnits(painter(), 5);
    view().GetStencil(4)->m_pDstHandle->m_bSelected = true;
    // The second argument gives the direction, true for the next unit and false for the previous
    // one. Both directions wrap round at the ends of the units in use.
    view().SelectOther(4, true);
    EXPECT_EQ(view().GetSelectedIndex(), 0);
    EXPECT_TRUE(view().GetStencil(0)->m_pDstHandle->m_bSelected);
    EXPECT_FALSE(view().GetStencil(4)->IsSelected());
    view().DeselectAll();
    view().SelectOther(-1, false);
    EXPECT_EQ(view().GetSelectedIndex(), 4);

    // A full table.
    view().DeselectAll();
    FillStencilUnits(painter(), 499);
    painter().UpdateAll();
    EXPECT_TRUE(painter().m_pNewStencilButton->isEnabled());
    EXPECT_TRUE(painter().m_pUnitsGroup->title().endsWith(QLatin1String("( 499/500 )")));
    painter().SetStencil(499, Unit(0.5, 0.5, 0.02f));
    // AddStencil returns the slot of the new unit, and 500, one past the last slot, when the table
    // is full. Callers therefore test the result for being below 500.
    EXPECT_EQ(view().AddStencil(QPointF(0.3, 0.3)), 500u);
    EXPECT_EQ(painter().GetStencilCount(), 500u);
    painter().UpdateAll();
    EXPECT_FALSE(painter().m_pNewStencilButton->isEnabled());
    EXPECT_TRUE(painter().m_pUnitsGroup->title().endsWith(QLatin1String("( 500/500 )")));
}

TEST_F(StencilUnits, DataOperationsOfTheDockKeepThePartsRules)
{
    FillStencilUnits(painter(), 5);
    // Slot 7 holds no unit. Reading it yields the default unit instead: best match on, radius
    // 0.025, full opacity, both points in the middle.
    const SStencilData d = painter().GetStencil(7);
    EXPECT_TRUE(d.bFindBestMatch);
    EXPECT_FLOAT_EQ(d.fRadiusRel, 0.025f);
    EXPECT_FLOAT_EQ(d.fOpacity, 1.0f);
    EXPECT_EQ(d.fPntDstPosRel, QPointF(0.5, 0.5));
    EXPECT_EQ(d.fPntSrcPosRel, QPointF(0.5, 0.5));
    // The valid slots are 0 to 499. A write to 500 is dropped and the count stays at 5.
    painter().SetStencil(500, Unit(0.1, 0.1, 0.03f));
    EXPECT_EQ(painter().GetStencilCount(), 5u);
    painter().Reset();
    // Writing slot 3 of an empty table must not bring slots 0 to 2 into use, although they lie
    // before it.
    painter().SetStencil(3, Unit(0.1, 0.1, 0.03f));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(view().GetStencil(i)->m_bInUse) << i;
}

TEST_F(StencilUnits, SetStencilSanitisesWhatReachesTheEngine)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        SStencilData in;
        float radius;
        QPointF dst, src;
    };
    // Values that are not finite fall back to the defaults, finite ones are clamped to the nearest
    // limit. So the NaN radius becomes 0.025, the target (NaN, 2.0) becomes (0.5, 1.0) and the
    // source (-3.0, inf) becomes (0.0, 0.5), each coordinate on its own.
    SStencilData bad = Unit(0.5, 0.5, nan);
    bad.fPntDstPosRel = QPointF(double(nan), 2.0);
    bad.fPntSrcPosRel = QPointF(-3.0, double(inf));
    const SCase cases[] = {
        {Unit(0.25, 0.75, 0.2f), 0.05f, QPointF(0.25, 0.75), QPointF(0.25, 0.75)},
        {Unit(0.25, 0.75, 0.001f), 0.009f, QPointF(0.25, 0.75), QPointF(0.25, 0.75)},
        {bad, 0.025f, QPointF(0.5, 1.0), QPointF(0.0, 0.5)},
    };
    for (const SCase& c : cases) {
        painter().SetStencil(0, c.in);
        // Fetched anew for each case, after the unit was set, as the arrays are rebuilt from the
        // table.
        const SStencilArrays* a = painter().GetStencilArrays();
        ASSERT_EQ(a->uCount, 1u);
        EXPECT_FLOAT_EQ(a->afRadius[0], c.radius);
        EXPECT_FLOAT_EQ(a->afDstX[0], float(c.dst.x()));
        EXPECT_FLOAT_EQ(a->afDstY[0], float(c.dst.y()));
        EXPECT_FLOAT_EQ(a->afSrcX[0], float(c.src.x()));
        EXPECT_FLOAT_EQ(a->afSrcY[0], float(c.src.y()));
    }
}

TEST_F(StencilUnits, ClampKeepsUnitsInsideTheImage)
{
    CStencil slot(nullptr);
    slot.m_bInUse = true;
    slot.m_Data = Unit(1.0, 1.0, 0.2f);
    slot.m_Data.fPntSrcPosRel = QPointF(0.0, 1.0);
    // The radius has to be limited before the source, since the source's margin follows from it.
    // The radius is relative to the shorter side: 0.05 * 3000 = 150 pixels, which is 150 / 4000 =
    // 0.0375 of the width and 150 / 3000 = 0.05 of the height.
    slot.Clamp(4000, 3000);
    EXPECT_FLOAT_EQ(slot.m_Data.fRadiusRel, 0.05f);
    // The target only has to name a pixel of the image, so 1.0 becomes the last column, 3999 of
    // 4000. Its disc may reach over the edge, unlike the source's.
    EXPECT_DOUBLE_EQ(slot.m_Data.fPntDstPosRel.x(), 3999.0 / 4000.0);
    EXPECT_DOUBLE_EQ(slot.m_Data.fPntDstPosRel.y(), 2999.0 / 3000.0);
    // The source disc inside: x within 0.0375..0.9625, y within 0.05..0.95.
    EXPECT_NEAR(slot.m_Data.fPntSrcPosRel.x(), 0.0375, 1e-7);
    EXPECT_NEAR(slot.m_Data.fPntSrcPosRel.y(), 0.95, 1e-7);
    // The opposite corner, to reach the two limits the first call did not touch.
    slot.m_Data.fPntSrcPosRel = QPointF(1.0, 0.0);
    slot.Clamp(4000, 3000);
    EXPECT_NEAR(slot.m_Data.fPntSrcPosRel.x(), 0.9625, 1e-7);
    EXPECT_NEAR(slot.m_Data.fPntSrcPosRel.y(), 0.05, 1e-7);
    // A slot not in use is left alone.
    CStencil empty(nullptr);
    empty.m_Data = Unit(2.0, 2.0, 0.5f);
    empty.Clamp(4000, 3000);
    EXPECT_FLOAT_EQ(empty.m_Data.fRadiusRel, 0.5f);
}

// ---- search ----

TEST_F(StencilUnits, SearchPlacesSourcesClearOfEveryTarget)
{
    const int w = 200, h = 150;
    Open(w, h);
    painter().m_NewTemplate.fRadiusRel = 0.05f;
    // AddStencil takes the radius from the template and searches the source by itself. 0.05 of the
    // shorter side of 150 is a disc of 7.5 pixels.
    const unsigned a = view().AddStencil(QPointF(0.5, 0.5));
    ASSERT_EQ(a, 0u);
    EXPECT_TRUE(painter().GetStencil(0).bFindBestMatch);
    EXPECT_NE(painter().GetStencil(0).fPntSrcPosRel, QPointF(0.5, 0.5));
    ExpectStencilSourcesClear(painter(), w, h);

    // A new unit over the first unit's source moves that source.
    const QPointF oldSource = painter().GetStencil(0).fPntSrcPosRel;
    painter().m_NewTemplate.fRadiusRel = 0.03f;
    // The smaller radius matters: sorted by falling radius the new unit goes to slot 1, so slot 0
    // is still the first unit and the checks below look at the right one.
    const unsigned b = view().AddStencil(oldSource);
    EXPECT_EQ(b, 1u);  // the smaller radius sorts behind
    EXPECT_NE(painter().GetStencil(0).fPntSrcPosRel, oldSource);
    ExpectStencilSourcesClear(painter(), w, h);
}

TEST_F(StencilUnits, ADraggedSourceTurnsBestMatchOffAndReleaseDoesNotSearch)
{
    Open(200, 150);
    painter().m_bSourcesShown = true;
    painter().m_NewTemplate.fRadiusRel = 0.03f;
    ASSERT_EQ(view().AddStencil(QPointF(0.3, 0.3)), 0u);
    painter().UpdateAll();
    const SStencilData before = painter().GetStencil(0);
    ASSERT_TRUE(before.bFindBestMatch);
    const QPoint grab = view().ToWidgetPos(before.fPntSrcPosRel).toPoint();
    const QPointF target(0.7, 0.6);
    const QPoint drop = view().ToWidgetPos(target).toPoint();
    // The order of a real drag: a move without a button, the press, a move with the button held,
    // the release.
    SendStencilMouse(&view(), QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
    SendStencilMouse(&view(), QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(view().GetSelectedIndex(), 0);
    ASSERT_TRUE(view().GetStencil(0)->m_pSrcHandle->m_bSelected);
    SendStencilMouse(&view(), QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
    SendStencilMouse(&view(), QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
    const SStencilData after = painter().GetStencil(0);
    EXPECT_FALSE(after.bFindBestMatch);
    // Only the source was dragged, so the target must be exactly where it was.
    EXPECT_EQ(after.fPntDstPosRel, before.fPntDstPosRel);
    // Where it was dropped, give or take the grab offset's pixel.
    EXPECT_NEAR(after.fPntSrcPosRel.x(), target.x(), 0.01);
    EXPECT_NEAR(after.fPntSrcPosRel.y(), target.y(), 0.01);
}

TEST_F(StencilUnits, SizeSliderSwitchesBestMatchOnAndSearchesWhenTheDragEnds)
{
    Open(200, 150);
    painter().SetStencil(0, Unit(0.4, 0.4, 0.02f));
    CStencil* slot = view().GetStencil(0);
    // Set in the slot itself, so that the switch back to true below can only come from the resize.
    slot->m_Data.bFindBestMatch = false;
    slot->m_pDstHandle->m_bSelected = true;
    painter().m_pSizeSlider->SetValueRel(CStencilPainter::RadiusToSliderPos(0.04f), true);
    // The argument tells whether the drag has ended. With false the radius and the best-match flag
    // change, but the source stays on the target where Unit put it; the call with true runs the
    // search.
    painter().ResizeSelected(false);
    EXPECT_NEAR(slot->m_Data.fRadiusRel, 0.04f, 0.001f);
    EXPECT_TRUE(slot->m_Data.bFindBestMatch);
    EXPECT_EQ(slot->m_Data.fPntSrcPosRel, QPointF(0.4, 0.4));  // no search yet
    painter().ResizeSelected(true);
    EXPECT_NE(slot->m_Data.fPntSrcPosRel, QPointF(0.4, 0.4));
    // The slider's ends are the limits of the radius: 1 stands for 0.05 and 0 for 0.009, the same
    // range SetStencil clamps to.
    EXPECT_FLOAT_EQ(CStencilPainter::RadiusToSliderPos(0.05f), 1.0f);
    EXPECT_FLOAT_EQ(CStencilPainter::SliderPosToRadius(0.0f), 0.009f);
}

// ---- the correction file ----

namespace {

QString StencilFilePath(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromLatin1(name));
}

// An ASSERT leaves this function only, and the calling test goes on. The file is flushed and
// closed when f goes out of scope, before the caller loads it.
void WriteStencilText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

TEST_F(StencilUnits, ExportWritesTheUnitsInUseOnlyAndLeavesNoOlderGroups)
{
    QTemporaryDir dir;
    const QString path = StencilFilePath(dir, "units.sec");
    // Six units go into the file first, so that the second export of three has groups Stencil3 to
    // Stencil5 to get rid of.
    FillStencilUnits(painter(), 6);
    QString error;
    ASSERT_TRUE(painter().SaveStencilFile(path, &error)) << error.toStdString();
    painter().Reset();
    FillStencilUnits(painter(), 3);
    // 0.125, 0.375 and 0.5 are exact in binary, so the points can be compared for equality after
    // their way through the text file.
    SStencilData odd = Unit(0.125, 0.375, 0.0375f);
    odd.bFindBestMatch = false;
    odd.fOpacity = 0.5f;
    painter().SetStencil(1, odd);
    ASSERT_TRUE(painter().SaveStencilFile(path, &error)) << error.toStdString();
    {
        QSettings ini(path, QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("VersionMajor")).toInt(), 1);
        EXPECT_EQ(ini.value(QStringLiteral("VersionMinor")).toInt(), 0);
        ini.beginGroup(QStringLiteral("Stencils"));
        // The size of the table, not the number of units in the file, which is three here.
        EXPECT_EQ(ini.value(QStringLiteral("eMAX_STENCILS")).toInt(), 500);
        EXPECT_EQ(ini.childGroups(), QStringList({"Stencil0", "Stencil1", "Stencil2"}));
        EXPECT_TRUE(ini.value(QStringLiteral("Stencil2/m_bInUse")).toBool());
    }
    painter().Reset();
    ASSERT_TRUE(painter().LoadStencilFile(path, &error)) << error.toStdString();
    ASSERT_EQ(painter().GetStencilCount(), 3u);
    const SStencilData back = painter().GetStencil(1);
    EXPECT_FALSE(back.bFindBestMatch);
    EXPECT_FLOAT_EQ(back.fOpacity, 0.5f);
    EXPECT_FLOAT_EQ(back.fRadiusRel, 0.0375f);
    EXPECT_EQ(back.fPntDstPosRel, QPointF(0.125, 0.375));
}

TEST_F(StencilUnits, AGappedFileLoadsPackedInAscendingOrder)
{
    QTemporaryDir dir;
    const QString path = StencilFilePath(dir, "gaps.sec");
    {
        // QSettings writes its changes at the latest when it is destroyed. The block ends before
        // the load so that the file is complete on disk.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("VersionMajor"), 1);
        ini.setValue(QStringLiteral("VersionMinor"), 0);
        ini.beginGroup(QStringLiteral("Stencils"));
        ini.setValue(QStringLiteral("eMAX_STENCILS"), 500);
        // The numbers tell numeric order from text order. As text, Stencil17 comes before Stencil4
        // and the radii would load as .02 .01 .03 instead of .01 .02 .03.
        const int groups[3] = {4, 17, 499};
        for (int k = 0; k < 3; ++k) {
            ini.beginGroup(QStringLiteral("Stencil%1").arg(groups[k]));
            ini.setValue(QStringLiteral("m_bInUse"), true);
            ini.setValue(QStringLiteral("fRadiusRel"), 0.01f * float(k + 1));
            ini.endGroup();
        }
        // A group that is present but not in use must be left out. Its radius 0.045 equals none of
        // the expected ones, so it would show up if it were loaded.
        ini.beginGroup(QStringLiteral("Stencil9"));
        ini.setValue(QStringLiteral("m_bInUse"), false);
        ini.setValue(QStringLiteral("fRadiusRel"), 0.045f);
        ini.endGroup();
    }
    QString error;
    ASSERT_TRUE(painter().LoadStencilFile(path, &error)) << error.toStdString();
    ASSERT_EQ(painter().GetStencilCount(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(view().GetStencil(k)->m_bInUse) << k;
        EXPECT_FLOAT_EQ(painter().GetStencil(k).fRadiusRel, 0.01f * float(k + 1)) << k;
    }
    EXPECT_EQ(painter().GetStencilArrays()->uCount, 3u);
}

TEST_F(StencilUnits, AHostileFileIsRefusedWithItsNameAndChangesNoUnit)
{
    QTemporaryDir dir;
    // In the INI format of QSettings a backslash in a key separates nested groups, so
    // Stencil0\fRadiusRel is the key fRadiusRel in group Stencil0 within Stencils.
    const QByteArray head = "[General]\nVersionMajor=1\nVersionMinor=0\n\n[Stencils]\neMAX_STENCILS=500\n";
    const QByteArray unit = "Stencil0\\m_bInUse=true\nStencil0\\fRadiusRel=0.03\n";
    struct SCase
    {
        const char* name;
        QByteArray text;
    };
    // Each text departs from what the loader accepts: a wrong or absent version, a count that is
    // absent, not a number or outside its range (0 and 501, while 500 loads), words where a value
    // belongs, or an end in the middle of a key.
    const SCase cases[] = {
        {"version2.sec", "[General]\nVersionMajor=2\nVersionMinor=0\n\n[Stencils]\neMAX_STENCILS=500\n" + unit},
        {"noversion.sec", "[Stencils]\neMAX_STENCILS=500\n" + unit},
        {"zero.sec", "[General]\nVersionMajor=1\n\n[Stencils]\neMAX_STENCILS=0\n" + unit},
        {"toomany.sec", "[General]\nVersionMajor=1\n\n[Stencils]\neMAX_STENCILS=501\n" + unit},
        {"nocount.sec", "[General]\nVersionMajor=1\n\n[Stencils]\n" + unit},
        {"textversion.sec", "[General]\nVersionMajor=eins\n\n[Stencils]\neMAX_STENCILS=500\n" + unit},
        {"textcount.sec", "[General]\nVersionMajor=1\n\n[Stencils]\neMAX_STENCILS=viele\n" + unit},
        {"textradius.sec", head + "Stencil0\\m_bInUse=true\nStencil0\\fRadiusRel=gross\n"},
        {"textpoint.sec", head + "Stencil0\\m_bInUse=true\nStencil0\\fPntDstPosRel=mitte\n"},
        {"textuse.sec", head + "Stencil0\\m_bInUse=vielleicht\n"},
        {"truncated.sec", head + "Stencil0\\m_bInUse=true\nStencil0\\fRadi"},
    };
    FillStencilUnits(painter(), 2);
    // A copy of the structure, not the pointer, since later calls of GetStencilArrays hand out the
    // painter's current state.
    const SStencilArrays before = *painter().GetStencilArrays();
    auto same = [&] {
        const SStencilArrays* now = painter().GetStencilArrays();
        // Compares all 500 entries and not just the two in use, so that a unit written behind the
        // count by a half-finished load is noticed too.
        return now->uCount == before.uCount && std::equal(before.afRadius, before.afRadius + 500, now->afRadius) &&
               std::equal(before.afDstX, before.afDstX + 500, now->afDstX);
    };
    for (const SCase& c : cases) {
        const QString path = StencilFilePath(dir, c.name);
        WriteStencilText(path, c.text);
        QString error;
        EXPECT_FALSE(painter().LoadStencilFile(path, &error)) << c.name;
        EXPECT_TRUE(error.contains(path)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(same()) << c.name;
    }
    // A link to a device.
    const QString link = StencilFilePath(dir, "device.sec");
    // /dev/zero never ends, so a loader that reads to the end of the file would not return. The
    // message has to name the link the user chose.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    QString error;
    EXPECT_FALSE(painter().LoadStencilFile(link, &error));
    EXPECT_TRUE(error.contains(link)) << error.toStdString();
    EXPECT_TRUE(same());
    // The well-formed file of the same shape loads.
    const QString good = StencilFilePath(dir, "good.sec");
    WriteStencilText(good, head + unit);
    // The counterpart to the refusals: the same head and unit load when nothing in them is
    // altered, and the two old units are replaced by the one in the file.
    EXPECT_TRUE(painter().LoadStencilFile(good, &error)) << error.toStdString();
    EXPECT_EQ(painter().GetStencilCount(), 1u);
    EXPECT_FLOAT_EQ(painter().GetStencil(0).fRadiusRel, 0.03f);
}
