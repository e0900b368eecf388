// Camera and user profiles of the RAW adjust window: the settings file form
// of a record, the header check, the loader over real INI files in a
// temporary home folder, the profile bar's operations and its refusals of
// damaged, copied and hostile files. The series are real JPEGs whose make,
// model and ISO exiftool wrote (fixtures/make_fixtures.sh).

#include "raw_module_fixture.h"
#include "tests/support/decoded_file.h"

#include "foundation/raw_module_statics.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_profiles.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using D = SRawModuleData;
using RawModuleTest::CRawModuleTest;

// RAW_FIXTURES has to expand to a string literal, because QStringLiteral joins it with the slash
// at compile time. The name is read as Latin-1, so fixture names stay plain ASCII.
QString Fixture(const char* name)
{
    return QStringLiteral(RAW_FIXTURES "/") + QLatin1String(name);
}

// A file that can't be opened gives the same empty array as an empty file. The checks below
// therefore compare with known, non-empty content, where a failed read shows up as a difference.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the whole text was accepted; a short write counts as failure. The old content is
// replaced, but missing parent folders are not created, so callers run mkpath first. The file is
// closed on return, which flushes it before the next reader opens it.
bool WriteText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Answers modal windows while it lives: input dialogs with the next queued
// text ("" cancels), message boxes with the button of that text. Every text
// seen is kept in order.
class CAnswerer
{
public:
    // The call that opens a dialog blocks in the dialog's own event loop, so the test can't answer
    // from its next statement. The timer keeps firing inside that loop and does it instead.
    // Answers must therefore be queued before the click or call that opens the window.
    CAnswerer()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this]() { Tick(); });
        m_Timer.start(5);
    }
    // Texts are used up in order, one for each input dialog. An empty text and an empty queue both
    // cancel, so a dialog the test did not expect is closed without adding anything.
    void Input(const QString& text) { m_Inputs << text; }
    void Button(const QString& text) { m_strButton = text; }
    // Grows over the whole life of the object. A test that checks several steps clears it in
    // between, otherwise the texts of the earlier step count as well.
    QStringList m_Seen;
    // What the input dialog offered before the queued text replaced it, which is how a test sees
    // the suggested name.
    QStringList m_Prefilled;

private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("answered").toBool())
            return;
        // Marked before the answer is scheduled: the timer fires every 5 ms and would otherwise
        // queue a second answer for a window that is still closing, using up the next queued text.
        modal->setProperty("answered", true);
        // The window is the context object of the delayed call, so Qt drops the call if the window
        // is destroyed first and Act() gets no dangling pointer.
        QTimer::singleShot(0, modal, [this, modal]() { Act(modal); });
    }
    void Act(QWidget* modal)
    {
        // The order of the casts matters. QInputDialog and QMessageBox are both QDialogs, so the
        // general case at the end, which just rejects, has to come last.
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            m_Seen << input->labelText();
            m_Prefilled << input->textValue();
            const QString text = m_Inputs.isEmpty() ? QString() : m_Inputs.takeFirst();
            if (text.isEmpty()) {
                input->reject();
            } else {
                input->setTextValue(text);
                input->accept();
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_Seen << box->text();
            // The button text must match exactly. A box without such a button is closed with
            // done(0) below, so its event loop ends and the test goes on to its checks instead of
            // hanging.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == m_strButton) {
                    b->click();
                    return;
                }
            box->done(0);
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
    QTimer m_Timer;
    QStringList m_Inputs;
    QString m_strButton = QStringLiteral("Ja");
};

// Keeps the registry's active lists across a test.
class CRegistryGuard
{
public:
    // The four lists are globals that outlive a test. Copies are taken here and put back by the
    // destructor, which also runs when an ASSERT leaves the test early, so a cleared or rebuilt
    // list doesn't leak into the next test.
    CRegistryGuard()
        : m_Items(g_vecActiveItems), m_Floats(g_vecActiveFloatValues), m_Bools(g_vecActiveBoolValues),
          m_Groups(g_vecActiveGroups)
    {
    }
    ~CRegistryGuard()
    {
        g_vecActiveItems = m_Items;
        g_vecActiveFloatValues = m_Floats;
        g_vecActiveBoolValues = m_Bools;
        g_vecActiveGroups = m_Groups;
    }

private:
    QList<int> m_Items, m_Floats, m_Bools, m_Groups;
};

// Gives each test a home folder of its own, so profiles written by one are not seen by another.
// The usual order is JpegSeries(), then WriteProfile() for the files that should exist, then
// LoadProfiles() on the bar. JpegSeries() comes first because it discards the dialog: a reference
// obtained from Dialog() or Bar() before it is dangling afterwards.
class RawModuleProfiles : public CRawModuleTest
{
protected:
    void SetUp() override
    {
        CRawModuleTest::SetUp();
        ASSERT_TRUE(m_Home.isValid());
        m_OldHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", QFile::encodeName(m_Home.path()));
        // Lies in the fixture's other folder and not below the home folder, so emptying the home
        // folder between cases leaves it alone.
        m_Outside = m_Folder.filePath(QStringLiteral("outside.prf"));
    }
    void TearDown() override
    {
        // The base class is torn down while the variable still names the temporary home, so
        // anything the dialog does on its way out stays away from the previous home folder.
        CRawModuleTest::TearDown();
        qputenv("HOME_FOR_TESTS", m_OldHome);
    }

    // A series of one fixture JPEG with its EXIF read, sized 200 x 150 as
    // the activation sees it (below the 250 the fog slider needs).
    CExposureSeries& JpegSeries(const char* file)
    {
        // The dialog goes before the series it works on. The old series is then destroyed before
        // the new one is constructed; a plain assignment of make_unique would construct the new
        // one first.
        m_pDialog.reset();
        m_pSeries.reset();
        m_pSeries = std::make_unique<CExposureSeries>();
        SExp exp;
        exp.strFilePath = Fixture(file);
        exp.pBitmap = TestSupport::LoadDecoded(FIF_JPEG, QFile::encodeName(exp.strFilePath).constData(), JPEG_DEFAULT);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and can't be
        // used in a function that returns a reference. The same holds for the check of e below,
        // which is why a null pointer is also guarded by an if.
        EXPECT_NE(exp.pBitmap, nullptr);
        m_pSeries->AddExposure(exp);
        m_pSeries->m_iWidth = 200;
        m_pSeries->m_iHeight = 150;
        // value(0) gives a null pointer when no exposure was added, where an index access would be
        // out of range.
        CExposure* e = m_pSeries->m_vExposures.value(0);
        EXPECT_NE(e, nullptr);
        if (e) {
            // The master is recorded twice, as a flag of the exposure and as a pointer of the
            // series, so both are set together. LoadExif() then supplies the camera data that
            // CurrentCameraName() is expected to show.
            e->m_bMaster = true;
            m_pSeries->m_pMaster = e;
            e->LoadExif();
        }
        return *m_pSeries;
    }
    // The dialog with its panel prepared for the current series.
    CRawModule& Prepared()
    {
        CRawModule& d = Dialog();
        // Needed where a test depends on which values are active for this series: with 200 pixels
        // the fog value is expected to be inactive afterwards.
        d.m_pControls->PrepareControls();
        return d;
    }
    // Fetched through Dialog() on each use, so after another JpegSeries() it is the bar of the new
    // dialog.
    CRawModuleProfileControls& Bar() { return *Dialog().m_pProfileControls; }

    static QString UserFolder() { return CRawModuleProfile::GetUserProfileFolder(); }
    static QString CameraFolder() { return CRawModuleProfile::GetCameraProfileFolder(); }

    // A valid profile file written by the profile's own save.
    static void WriteProfile(const QString& baseName, int type, const QString& name, const D& values = D())
    {
        CRawModuleProfile p;
        p.m_strBaseName = baseName;
        p.m_Data = values;
        // The whole record is assigned first; name, type and hash follow, since the assignment
        // would overwrite them.
        p.m_Data.strName = name;
        p.m_Data.iType = type;
        // The hash is taken over the file name with its ending, not over the content. A file is
        // therefore accepted only under the name it was written for, while its values may change
        // freely.
        p.m_Data.strHash = CRawModuleProfileControls::CalcProfileHash(baseName + QStringLiteral(".prf"));
        // On failure this leaves only the helper, not the calling test, which carries on and fails
        // at its own checks. The traced base name tells which file was meant.
        ASSERT_TRUE(p.Save()) << baseName.toStdString();
    }
    // Rows of the combo: display text, "-" for the separator.
    QStringList Rows()
    {
        QStringList rows;
        GUI::CComboBox* c = Bar().m_pProfileComboBox;
        // A separator row carries no data, while a profile row does, so the missing data
        // identifies it. The separator counts as a row here, which makes combo rows and positions
        // in m_Profiles differ by one behind it.
        for (int i = 0; i < c->count(); ++i)
            rows << (c->itemData(i).isValid() ? c->itemText(i) : QStringLiteral("-"));
        return rows;
    }
    // Exact and case-sensitive match; -1 when no row has this text. Rows move when the list is
    // sorted again, so the row is looked up right before use.
    int RowOf(const QString& text) { return Bar().m_pProfileComboBox->findText(text); }
    // LoadProfiles with its standard output.
    QString LoadLogged()
    {
        // GoogleTest allows one capture of standard output at a time, so this must not be called
        // while a test has its own capture open.
        testing::internal::CaptureStdout();
        Bar().LoadProfiles();
        return QString::fromStdString(testing::internal::GetCapturedStdout());
    }

    QTemporaryDir m_Home;
    QByteArray m_OldHome;
    QString m_Outside;
};

// A record with every value set apart from its default.
D Distinct()
{
    D d;
    // Gives id 0 the value 1/131, id 1 the value 2/131 and so on. No two are equal, so a value
    // loaded into the wrong place is noticed, and with fewer than 131 values all stay below 1 and
    // pass the clamping to 0..1 unchanged.
    for (int id = 0; id < D::kFloatValueCount; ++id)
        d.SetValue(D::EValueFloat(id), float(id + 1) / 131.0f);
    d.SetFlag(D::eDISTORTION_AUTOFIT, true);
    d.SetFlag(D::ePANORAMA_MODE, true);
    return d;
}

// ---- Settings file form ---------------------------------------------------------------------

TEST_F(RawModuleProfiles, StoreAndLoadFollowTheActiveValues)
{
    CRegistryGuard registry;
    JpegSeries("camera_iso100.jpg");
    Prepared();
    // 200 pixels: the fog slider needs 250.
    ASSERT_FALSE(IsActiveFloatValue(D::eFX_FOG));
    ASSERT_TRUE(IsActiveFloatValue(D::eEXPOSE_EV));

    const QString path = m_Folder.filePath(QStringLiteral("record.prf"));
    D stored = Distinct();
    stored.strName = QStringLiteral("Name");
    stored.strHash = QStringLiteral("abc");
    stored.iType = 1;
    stored.iVersionMajor = 3;
    stored.iVersionMinor = 7;
    {
        // The braces end the life of the settings object, whose destructor writes pending changes
        // to the file. The next block then starts from what was really stored.
        QSettings s(path, QSettings::IniFormat);
        testing::internal::CaptureStdout();
        stored.Store(&s);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("  SRawModuleData::WriteToSettings() -> Skipping unused value 'eFX_FOG'."),
                  std::string::npos);
        EXPECT_NE(out.find("SRawModuleData::Store() -> File: "), std::string::npos);
        // The counterpart of the fog check: an active value must not be reported as skipped.
        EXPECT_EQ(out.find("Skipping unused value 'eEXPOSE_EV'"), std::string::npos);
    }
    {
        QSettings s(path, QSettings::IniFormat);
        EXPECT_FALSE(s.contains(QStringLiteral("Param/eFX_FOG")));
        EXPECT_TRUE(s.contains(QStringLiteral("Param/eEXPOSE_EV")));
        EXPECT_EQ(s.value(QStringLiteral("Header/iType")).toInt(), 1);
        // The file holds a fog value after all: loading must not take it.
        s.setValue(QStringLiteral("Param/eFX_FOG"), QVariant(0.9f));
    }

    // Three different fog values are in play: the one from Distinct(), 0.9 in the file and 0.25
    // here. A result of 0.25 can thus only come from the fallback, which proves that the inactive
    // value was not read although the file has it.
    D fallback;
    fallback.SetValue(D::eFX_FOG, 0.25f);
    QSettings s(path, QSettings::IniFormat);
    D loaded;
    loaded.Load(&s, fallback);
    EXPECT_EQ(loaded.GetValue(D::eFX_FOG), 0.25f);
    EXPECT_EQ(loaded.strName, stored.strName);
    EXPECT_EQ(loaded.strHash, stored.strHash);
    EXPECT_EQ(loaded.iType, 1);
    EXPECT_EQ(loaded.iVersionMajor, 3);
    EXPECT_EQ(loaded.iVersionMinor, 7);
    // Counts the values that really made the trip through the file. Without the lower bound below,
    // the loop would also pass if nearly everything were inactive and merely equal to the
    // fallback.
    int active = 0;
    for (int id = 0; id < D::kFloatValueCount; ++id) {
        const auto v = D::EValueFloat(id);
        if (!IsActiveFloatValue(id)) {
            EXPECT_EQ(loaded.GetValue(v), fallback.GetValue(v)) << id;
            continue;
        }
        ++active;
        EXPECT_EQ(loaded.GetValue(v), stored.GetValue(v)) << id;
    }
    EXPECT_GT(active, 60);
    // Both flags were stored as true. An active one must come back as true, an inactive one as the
    // fallback has it.
    for (auto f : {D::eDISTORTION_AUTOFIT, D::ePANORAMA_MODE})
        EXPECT_EQ(loaded.GetFlag(f), IsActiveBoolValue(f) ? true : fallback.GetFlag(f)) << int(f);
    // Protect cells are not part of the file.
    EXPECT_EQ(loaded.iProtectMaskPreset, 0);
    EXPECT_FLOAT_EQ(loaded.fProtectMaskSoftness, 0.05f);
}

TEST_F(RawModuleProfiles, StoredValuesReadWithClampsAndFallbacks)
{
    CRegistryGuard registry;
    // Leaves just one float and one flag active, so a case file needs a single line and nothing
    // else is read or reported.
    ClearActiveContent();
    AddActiveFloatValue(D::eEXPOSE_EV);
    AddActiveBoolValue(D::ePANORAMA_MODE);
    const QString path = m_Folder.filePath(QStringLiteral("values.prf"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("Param/variant"), QVariant(0.4f));
    }
    // Takes the raw text behind the key, with Qt's escapes still in it. It is pasted unchanged
    // behind another key further down, to show that a value written by Qt itself reads like the
    // short text.
    QByteArray variantLine;
    for (const QByteArray& line : ReadAll(path).split('\n'))
        if (line.startsWith("variant="))
            variantLine = line.mid(QByteArray("variant=").size());
    // Qt writes the float in its own form, not as the short text.
    ASSERT_FALSE(variantLine.isEmpty());
    ASSERT_NE(variantLine, QByteArray("0.4"));

    // Numbers outside 0..1 are clamped by Load(): 3.5 becomes 1 and -0.4 becomes 0. Text that is
    // no finite number, an empty entry and a value of another type give the fallback instead.
    const struct
    {
        const char* text;
        float expected;   // NaN: the fallback
    } floats[] = {{"3.5", 1.0f},      {"-0.4", 0.0f},    {"0.4", 0.4f},    {"0.25", 0.25f}, {"1.7", 1.0f},
                  {"nan", NAN},       {"inf", NAN},      {"-inf", NAN},    {"abc", NAN},    {"", NAN},
                  {"@Point(1 2)", NAN}};
    // Differs from all the numbers expected in the table (0, 0.25, 0.4 and 1), so a result of 0.6
    // can only be the fallback.
    const float fallbackValue = 0.6f;
    // Each case in a file of its own: QSettings caches a file's content and
    // may miss a rewrite of the same size within its timestamp's resolution.
    int fileNumber = 0;
    // The counter is captured by reference and shared by the loops below, so a name is not used
    // twice: case1.prf, case2.prf and so on.
    const auto caseFile = [&] { return m_Folder.filePath(QStringLiteral("case%1.prf").arg(++fileNumber)); };
    for (const auto& c : floats) {
        SCOPED_TRACE(c.text);
        const QString casePath = caseFile();
        ASSERT_TRUE(WriteText(casePath, QByteArray("[Param]\neEXPOSE_EV=") + c.text + "\n"));
        QSettings s(casePath, QSettings::IniFormat);
        // ReadFloat() alone does not clamp. For "3.5" it must return 3.5, while the record loaded
        // from the same file holds 1.0. Only the fallback cases agree in both.
        EXPECT_EQ(D::ReadFloat(&s, QStringLiteral("Param/eEXPOSE_EV"), fallbackValue),
                  std::isnan(c.expected) ? fallbackValue : std::strtof(c.text, nullptr));
        D fallback;
        fallback.SetValue(D::eEXPOSE_EV, fallbackValue);
        D loaded;
        loaded.Load(&s, fallback);
        EXPECT_EQ(loaded.GetValue(D::eEXPOSE_EV), std::isnan(c.expected) ? fallbackValue : c.expected);
    }
    // The text form and Qt's variant form load alike.
    const QString variantPath = caseFile();
    ASSERT_TRUE(WriteText(variantPath, "[Param]\neEXPOSE_EV=" + variantLine + "\n"));
    {
        QSettings s(variantPath, QSettings::IniFormat);
        D loaded;
        loaded.Load(&s, D());
        EXPECT_EQ(loaded.GetValue(D::eEXPOSE_EV), 0.4f);
    }

    // Accepted are the words true and false and the digits 1 and 0. A "2" is not taken as true, it
    // gives the fallback like any other text.
    const struct
    {
        const char* text;
        int expected;   // -1: the fallback
    } flags[] = {{"true", 1}, {"false", 0}, {"1", 1}, {"0", 0}, {"maybe", -1}, {"2", -1}, {"", -1}};
    // Both fallbacks are needed: with false alone, "maybe" wrongly read as false would look the
    // same as a proper fallback.
    for (bool fallbackFlag : {false, true})
        for (const auto& c : flags) {
            SCOPED_TRACE(c.text);
            const QString casePath = caseFile();
            ASSERT_TRUE(WriteText(casePath, QByteArray("[Param]\nePANORAMA_MODE=") + c.text + "\n"));
            QSettings s(casePath, QSettings::IniFormat);
            D fallback;
            fallback.SetFlag(D::ePANORAMA_MODE, fallbackFlag);
            D loaded;
            loaded.Load(&s, fallback);
            EXPECT_EQ(loaded.GetFlag(D::ePANORAMA_MODE), c.expected < 0 ? fallbackFlag : c.expected == 1);
        }
}

TEST_F(RawModuleProfiles, UnnamedValueUsesTheUnknownKey)
{
    CRegistryGuard registry;
    ClearActiveContent();
    // The only active value, and one without a name of its own, so the key found in the file can't
    // stem from another value.
    AddActiveFloatValue(60);
    const QString path = m_Folder.filePath(QStringLiteral("hue.prf"));
    D stored;
    stored.SetValue(D::EValueFloat(60), 0.75f);
    {
        QSettings s(path, QSettings::IniFormat);
        stored.Store(&s);
    }
    QSettings s(path, QSettings::IniFormat);
    EXPECT_TRUE(s.contains(QStringLiteral("Param/___UNKNOWN___")));
    D loaded;
    loaded.Load(&s, D());
    EXPECT_EQ(loaded.GetValue(D::EValueFloat(60)), 0.75f);
}

// ---- Header check ---------------------------------------------------------------------------

TEST_F(RawModuleProfiles, HeaderCheckRefusesEachFaultWithItsLine)
{
    const QString hash = CRawModuleProfileControls::CalcProfileHash(QStringLiteral("UserProfile0.prf"));
    ASSERT_EQ(hash.size(), 32);
    EXPECT_EQ(hash, hash.toLower());
    // A fixed text joins the name before hashing.
    EXPECT_NE(hash, QString::fromLatin1(
                        QCryptographicHash::hash(QByteArray("UserProfile0.prf"), QCryptographicHash::Md5).toHex()));
    EXPECT_NE(hash, CRawModuleProfileControls::CalcProfileHash(QStringLiteral("UserProfile1.prf")));
    EXPECT_EQ(hash, CRawModuleProfileControls::CalcProfileHash(QStringLiteral("UserProfile0.prf")));
    // Changes the sixth digit to 1 if it was 0 and to 0 otherwise. The result surely differs, yet
    // keeps the length and the hex digits, so only a full comparison can refuse it.
    QString offByOne = hash;
    offByOne[5] = offByOne[5] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');

    // Each refused row breaks one thing and names the line it must print. An empty stored hash is
    // reported with the name's line and not the hash's. The minor version may be anything, as -99
    // and 12345 show, while the major version must be at least 1.
    const struct
    {
        const char* name;
        QString storedHash;
        int type, major, minor;
        int expectedType;
        bool valid;
        QString line;
    } cases[] = {
        {"Mein", hash, 1, 1, 0, 1, true, QString()},
        {"Mein", hash, 1, 1, -99, 1, true, QString()},
        {"Mein", hash, 1, 1, 12345, 1, true, QString()},
        {"Cam X", QString(), 1, 1, 0, 1, false, QStringLiteral("strName isn't valid: Cam X")},
        {"", hash, 1, 1, 0, 1, false, QStringLiteral("strName isn't valid: ")},
        {"Mein", hash, 1, 1, 0, 0, false, QStringLiteral("iType isn't valid: 1 - Expected: 0")},
        {"Mein", hash, 0, 1, 0, 1, false, QStringLiteral("iType isn't valid: 0 - Expected: 1")},
        {"Mein", offByOne, 1, 1, 0, 1, false, QStringLiteral("strHash isn't valid: ") + offByOne},
        {"Mein", hash, 1, -3, 0, 1, false, QStringLiteral("iVersionMajor isn't valid: -3")},
        {"Mein", hash, 1, 0, 0, 1, false, QStringLiteral("iVersionMajor isn't valid: 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        D d;
        d.strName = QString::fromUtf8(c.name);
        d.strHash = c.storedHash;
        d.iType = c.type;
        d.iVersionMajor = c.major;
        d.iVersionMinor = c.minor;
        testing::internal::CaptureStdout();
        // The hash and the type the caller expects come from where the file was found, the
        // record's own ones from its header. The output is compared as a whole, so a second line
        // after the first fault fails the case too.
        EXPECT_EQ(d.IsValid(hash, c.expectedType), c.valid);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        if (c.valid)
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        else
            EXPECT_EQ(out, c.line + QLatin1Char('\n'));
    }
}

TEST_F(RawModuleProfiles, CopiedOrMovedFileFailsOnHashOrType)
{
    JpegSeries("no_camera.jpg");
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("Original"));
    // QFile::copy doesn't create folders. The user folder exists already, as the save above made
    // it.
    ASSERT_TRUE(QDir().mkpath(CameraFolder()));
    const QString original = UserFolder() + QStringLiteral("/UserProfile0.prf");
    ASSERT_TRUE(QFile::copy(original, UserFolder() + QStringLiteral("/UserProfile7.prf")));
    // Here the file name is the same, so the hash still fits and only the type gives the copy
    // away: a user profile (1) in the folder where type 0 is expected. The copy named UserProfile7
    // has the right type but carries the hash of UserProfile0.
    ASSERT_TRUE(QFile::copy(original, CameraFolder() + QStringLiteral("/UserProfile0.prf")));
    const QString out = LoadLogged();
    EXPECT_TRUE(out.contains(QStringLiteral("strHash isn't valid: ") +
                             CRawModuleProfileControls::CalcProfileHash(QStringLiteral("UserProfile0.prf"))))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Profile isn't valid: UserProfile7.prf")));
    EXPECT_TRUE(out.contains(QStringLiteral("iType isn't valid: 1 - Expected: 0")));
    // The original and the created camera profile.
    EXPECT_EQ(Bar().m_Profiles.size(), 2);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Original"), QStringLiteral("-"), QStringLiteral("Unknown")}));
}

// ---- Loader ---------------------------------------------------------------------------------

TEST_F(RawModuleProfiles, EmptyFoldersGiveTheCreatedCameraProfile)
{
    JpegSeries("camera_iso100.jpg");
    const QString camera = CRawModuleProfileControls::CurrentCameraName();
    EXPECT_TRUE(camera.contains(QStringLiteral("Profile Cam"))) << camera.toStdString();
    EXPECT_TRUE(camera.endsWith(QStringLiteral("ISO 100"))) << camera.toStdString();
    // Has to be set before loading, because the camera profile created by LoadProfiles() takes the
    // defaults as they are at that moment.
    Dialog().m_DefaultData.SetValue(D::eEXPOSE_EV, 0.5f);
    Bar().LoadProfiles();
    ASSERT_EQ(Bar().m_Profiles.size(), 1);
    EXPECT_EQ(Rows(), QStringList{camera});
    EXPECT_EQ(Bar().m_pCountLabel->text(), QStringLiteral("Profile (1):"));
    // With no user profile there is no separator, so the camera profile sits in row 0. Loading
    // marks it as the automatic one but selects nothing, hence the index -1 in the next check.
    EXPECT_EQ(Bar().m_iAutoProfileIdx, 0);
    EXPECT_EQ(Bar().m_pProfileComboBox->currentIndex(), -1);
    EXPECT_FALSE(Bar().isHidden());
    const QString file = CameraFolder() + QLatin1Char('/') + camera + QStringLiteral(".prf");
    ASSERT_TRUE(QFileInfo::exists(file));
    // The created file validates on the next opening and holds the defaults.
    Bar().LoadProfiles();
    ASSERT_EQ(Bar().m_Profiles.size(), 1);
    EXPECT_EQ(Bar().m_Profiles[0].m_Data.GetValue(D::eEXPOSE_EV), 0.5f);
    EXPECT_EQ(Bar().m_Profiles[0].m_Data.iType, 0);

    // Another ISO is another camera profile.
    JpegSeries("camera_iso400.jpg");
    // This bar belongs to a new dialog, so the ISO 100 profile can only have come from its file.
    // Together with the one created for ISO 400 that makes two.
    Bar().LoadProfiles();
    EXPECT_EQ(Bar().m_Profiles.size(), 2);
    EXPECT_EQ(QDir(CameraFolder()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(Bar().m_pProfileComboBox->itemText(Bar().m_iAutoProfileIdx),
              CRawModuleProfileControls::CurrentCameraName());

    JpegSeries("no_camera.jpg");
    EXPECT_EQ(CRawModuleProfileControls::CurrentCameraName(), QStringLiteral("Unknown"));
    Bar().LoadProfiles();
    EXPECT_TRUE(QFileInfo::exists(CameraFolder() + QStringLiteral("/Unknown.prf")));
    EXPECT_EQ(Bar().m_pCountLabel->text(), QStringLiteral("Profile (3):"));
}

TEST_F(RawModuleProfiles, UserRowsComeFirstSortedCaseBlind)
{
    JpegSeries("no_camera.jpg");
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("Mine"));
    Bar().LoadProfiles();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Mine"), QStringLiteral("-"), QStringLiteral("Unknown")}));
    EXPECT_EQ(Bar().m_pCountLabel->text(), QStringLiteral("Profile (2):"));
    // This is a row of the combo and counts the separator: "Mine" is 0, the separator 1 and
    // "Unknown" 2, although only two profiles are loaded.
    EXPECT_EQ(Bar().m_iAutoProfileIdx, 2);

    // They get the files UserProfile1 to UserProfile6, as number 0 belongs to "Mine". The four
    // characters cut off are the ending .prf, which WriteProfile() adds again.
    const char* names[] = {"beta", "Ärger", "Alpha", "zeta", "alpha2", "Zulu"};
    int n = 1;
    for (const char* name : names)
        WriteProfile(CRawModuleProfile::UserProfileFileName(n++).chopped(4), 1, QString::fromUtf8(name));
    WriteProfile(QStringLiteral("Other Cam"), 0, QStringLiteral("Other Cam"));
    WriteProfile(QStringLiteral("aaa Cam"), 0, QStringLiteral("aaa Cam"));
    Bar().LoadProfiles();
    // Case is ignored, so "alpha2" comes before "beta" and "zeta" before "Zulu". The umlaut is not
    // sorted next to A but behind Z, so the order is no dictionary order. Camera profiles are
    // sorted by the same rule behind the separator.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("beta"),
                                   QStringLiteral("Mine"), QStringLiteral("zeta"), QStringLiteral("Zulu"),
                                   QString::fromUtf8("Ärger"), QStringLiteral("-"), QStringLiteral("aaa Cam"),
                                   QStringLiteral("Other Cam"), QStringLiteral("Unknown")}));
    // Seven user rows take 0 to 6 and the separator 7, so the three camera rows are 8, 9 and 10,
    // with "Unknown" last.
    EXPECT_EQ(Bar().m_iAutoProfileIdx, 10);
}

TEST_F(RawModuleProfiles, NoUserProfileNoSeparatorAndManyFilesLoad)
{
    JpegSeries("no_camera.jpg");
    // File names are padded and shown names are not ("Cam 007" shows as "Cam 7"), which is fine
    // since the hash covers only the file name. The created "Unknown" brings the total to 301, and
    // an equal row count proves that no separator was added.
    for (int i = 0; i < 300; ++i)
        WriteProfile(QStringLiteral("Cam %1").arg(i, 3, 10, QLatin1Char('0')), 0, QStringLiteral("Cam %1").arg(i));
    Bar().LoadProfiles();
    EXPECT_EQ(Bar().m_Profiles.size(), 301);
    EXPECT_EQ(Bar().m_pProfileComboBox->count(), 301);
    EXPECT_FALSE(Rows().contains(QStringLiteral("-")));
    EXPECT_EQ(Bar().m_pCountLabel->text(), QStringLiteral("Profile (301):"));
}

// ---- User profile numbers -------------------------------------------------------------------

TEST_F(RawModuleProfiles, NextUserNumberSkipsListedAndExistingFiles)
{
    JpegSeries("no_camera.jpg");
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("A"));
    WriteProfile(QStringLiteral("UserProfile2"), 1, QStringLiteral("B"));
    Bar().LoadProfiles();
    // The lowest free number is taken: 0 and 2 are in use, so it is 1 and not 3.
    EXPECT_EQ(Bar().m_strFreeUserProfileFile, QStringLiteral("UserProfile1.prf"));

    // A damaged file keeps its number: nothing is written into it.
    const QString damaged = UserFolder() + QStringLiteral("/UserProfile1.prf");
    ASSERT_TRUE(WriteText(damaged, "[Header]\nstrName=stale\n[Param]\neFX_FOG=0.9\n"));
    Bar().LoadProfiles();
    // The file at number 1 is refused and not listed, but it exists. With 0 and 2 listed, the next
    // free number is 3.
    EXPECT_EQ(Bar().m_strFreeUserProfileFile, QStringLiteral("UserProfile3.prf"));
    CAnswerer answers;
    answers.Input(QStringLiteral("Neu"));
    Bar().m_pAddUserProfileButton->click();
    EXPECT_EQ(answers.m_Prefilled, QStringList{QStringLiteral("Mein Profil")});
    EXPECT_EQ(ReadAll(damaged), QByteArray("[Header]\nstrName=stale\n[Param]\neFX_FOG=0.9\n"));
    QSettings added(UserFolder() + QStringLiteral("/UserProfile3.prf"), QSettings::IniFormat);
    EXPECT_EQ(added.value(QStringLiteral("Header/strName")).toString(), QStringLiteral("Neu"));
    // The hash has to fit the new file's own name, otherwise the profile would be refused at the
    // next loading.
    EXPECT_EQ(added.value(QStringLiteral("Header/strHash")).toString(),
              CRawModuleProfileControls::CalcProfileHash(QStringLiteral("UserProfile3.prf")));
    EXPECT_EQ(Bar().m_pProfileComboBox->currentText(), QStringLiteral("Neu"));
}

TEST_F(RawModuleProfiles, AllNumbersTakenShowsTheNoticeAndWritesNothing)
{
    JpegSeries("no_camera.jpg");
    for (int n = 0; n < CRawModuleProfile::kUserProfileCount; ++n)
        WriteProfile(QStringLiteral("UserProfile%1").arg(n), 1, QStringLiteral("P%1").arg(n));
    Bar().LoadProfiles();
    // An empty name is the sign that no number is left, and the add button then shows the notice
    // instead of the input dialog.
    EXPECT_TRUE(Bar().m_strFreeUserProfileFile.isEmpty());
    const QStringList before = QDir(UserFolder()).entryList(QDir::Files);
    CAnswerer answers;
    answers.Button(QStringLiteral("Ok"));
    // Queued but never used: the list of seen texts holds the notice alone, so no input dialog was
    // opened. If one did appear, this text would make the mistake visible as a new file.
    answers.Input(QStringLiteral("Zu viel"));
    Bar().m_pAddUserProfileButton->click();
    EXPECT_EQ(answers.m_Seen, QStringList{QStringLiteral("Es können keine weiteren User Profile hinzugefügt werden.")});
    EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files), before);
    EXPECT_EQ(Bar().m_Profiles.size(), CRawModuleProfile::kUserProfileCount + 1);
}

// ---- Bar ------------------------------------------------------------------------------------

TEST_F(RawModuleProfiles, AutoButtonAndAddingFromDefaults)
{
    JpegSeries("no_camera.jpg");
    CRawModule& d = Dialog();
    d.m_DefaultData.SetValue(D::eEXPOSE_EV, 0.5f);
    // The lambda is called on the spot to build a record that differs from the defaults in one
    // value. With 0.9 in the user profile and 0.5 in the defaults, the working data tells which
    // profile was applied.
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("Hell"), [] {
        D v;
        v.SetValue(D::eEXPOSE_EV, 0.9f);
        return v;
    }());
    Bar().LoadProfiles();
    const int autoRow = Bar().m_iAutoProfileIdx;
    ASSERT_EQ(autoRow, 2);
    Bar().m_pProfileComboBox->setCurrentIndex(autoRow);
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.5f);
    EXPECT_FALSE(Bar().m_pAutoProfileButton->isEnabled());

    Bar().m_pProfileComboBox->setCurrentIndex(0);
    EXPECT_FLOAT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.9f);
    EXPECT_EQ(Bar().m_CurrentProfile.m_strBaseName, QStringLiteral("UserProfile0"));
    EXPECT_TRUE(Bar().m_pAutoProfileButton->isEnabled());
    EXPECT_TRUE(Bar().m_pResetToDefaultsButton->isEnabled());
    // Right after a choice the working data equals the stored profile, so there is nothing to
    // save. Editing a value turns the button on further down.
    EXPECT_FALSE(Bar().m_pSaveProfileButton->isEnabled());
    Bar().m_pAutoProfileButton->click();
    EXPECT_EQ(Bar().m_pProfileComboBox->currentIndex(), autoRow);
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.5f);

    // Edited values, then a profile added from the defaults: the new profile
    // is chosen and the defaults apply.
    d.m_WorkingData.SetValue(D::eEXPOSE_EV, 0.1f);
    // Writing into m_WorkingData doesn't change the buttons by itself; the update lets the bar
    // compare the values with the stored profile.
    d.OnUpdate(4);
    EXPECT_TRUE(Bar().m_pSaveProfileButton->isEnabled());
    CAnswerer answers;
    answers.Input(QStringLiteral("Standard"));
    Bar().m_pAddUserProfileButton->click();
    EXPECT_EQ(Bar().m_pProfileComboBox->currentText(), QStringLiteral("Standard"));
    EXPECT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.5f);
    EXPECT_EQ(Bar().m_CurrentProfile.m_strBaseName, QStringLiteral("UserProfile1"));
    EXPECT_EQ(Bar().m_pCountLabel->text(), QStringLiteral("Profile (3):"));

    // Cancelled input: nothing added.
    answers.Input(QString());
    // click() does nothing on a disabled button. Enabling it first makes sure that the cancelled
    // dialog, and not the button's state, is why nothing was added.
    Bar().m_pAddUserProfileExtButton->setEnabled(true);
    Bar().m_pAddUserProfileExtButton->click();
    EXPECT_EQ(Bar().m_Profiles.size(), 3);
}

TEST_F(RawModuleProfiles, ClosingAnEditedProfileAsksToSave)
{
    JpegSeries("no_camera.jpg");
    CRawModule& d = Dialog();
    Bar().LoadProfiles();
    Bar().m_pProfileComboBox->setCurrentIndex(Bar().m_iAutoProfileIdx);
    d.m_WorkingData.SetValue(D::eEXPOSE_EV, 0.3f);
    CAnswerer answers;
    answers.Button(QStringLiteral("Ja"));
    // Returns only after the question is answered, as the answerer clicks "Ja" from within the
    // box's event loop. The save is complete by then, so the file can be read directly.
    d.reject();
    EXPECT_EQ(answers.m_Seen, QStringList{QStringLiteral("Soll das Profil gespeichert werden?")});
    QSettings s(CameraFolder() + QStringLiteral("/Unknown.prf"), QSettings::IniFormat);
    // The fallback of -1 lies outside the range of stored values, so a missing key can't pass for
    // the edited 0.3.
    EXPECT_FLOAT_EQ(D::ReadFloat(&s, QStringLiteral("Param/eEXPOSE_EV"), -1.0f), 0.3f);
    // Unchanged values: no question.
    answers.m_Seen.clear();
    d.reject();
    EXPECT_TRUE(answers.m_Seen.isEmpty());
}

TEST_F(RawModuleProfiles, RenamingOrDeletingAnotherProfileKeepsUnsavedEdits)
{
    JpegSeries("no_camera.jpg");
    CRawModule& d = Dialog();
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("Anders"));
    WriteProfile(QStringLiteral("UserProfile1"), 1, QStringLiteral("Gewählt"));
    Bar().LoadProfiles();
    Bar().m_pProfileComboBox->setCurrentIndex(RowOf(QStringLiteral("Gewählt")));
    // Changed in the working data only and not stored. The rest of the test follows this 0.7
    // through reloads of the list that must not replace it with the file's value.
    d.m_WorkingData.SetValue(D::eEXPOSE_EV, 0.7f);

    CAnswerer answers;
    answers.Input(QStringLiteral("Zweiter"));
    Bar().RenameProfile(RowOf(QStringLiteral("Anders")));
    // The new name sorts behind "Gewählt", so the two rows swap and the index of the selected
    // profile changes from 1 to 0. The selection is therefore checked by its text and not by its
    // row.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Gewählt"), QStringLiteral("Zweiter"), QStringLiteral("-"),
                                   QStringLiteral("Unknown")}));
    EXPECT_EQ(Bar().m_pProfileComboBox->currentText(), QStringLiteral("Gewählt"));
    EXPECT_FLOAT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.7f);
    // A rename changes the name in the header and keeps the file name, so the stored hash stays
    // valid.
    QSettings renamed(UserFolder() + QStringLiteral("/UserProfile0.prf"), QSettings::IniFormat);
    EXPECT_EQ(renamed.value(QStringLiteral("Header/strName")).toString(), QStringLiteral("Zweiter"));

    // Renaming the current profile keeps the edits and its new name stays on a later save.
    answers.Input(QStringLiteral("Erster"));
    Bar().RenameProfile(Bar().m_pProfileComboBox->currentIndex());
    EXPECT_EQ(Bar().m_pProfileComboBox->currentText(), QStringLiteral("Erster"));
    EXPECT_FLOAT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.7f);

    answers.Button(QStringLiteral("Ja"));
    Bar().DeleteProfile(RowOf(QStringLiteral("Zweiter")));
    EXPECT_FALSE(QFileInfo::exists(UserFolder() + QStringLiteral("/UserProfile0.prf")));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Erster"), QStringLiteral("-"), QStringLiteral("Unknown")}));
    EXPECT_EQ(Bar().m_pProfileComboBox->currentText(), QStringLiteral("Erster"));
    EXPECT_FLOAT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.7f);

    // Writes the current profile with the edits. Had the rename changed only the list and not the
    // current profile, this save would bring the old name "Gewählt" back into the file.
    ASSERT_TRUE(Bar().StoreCurrentProfile());
    QSettings saved(UserFolder() + QStringLiteral("/UserProfile1.prf"), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("Header/strName")).toString(), QStringLiteral("Erster"));
    EXPECT_FLOAT_EQ(D::ReadFloat(&saved, QStringLiteral("Param/eEXPOSE_EV"), -1.0f), 0.7f);
}

// ---- Failures -------------------------------------------------------------------------------

TEST_F(RawModuleProfiles, FailingDeleteKeepsTheRowAndTellsTheUser)
{
    JpegSeries("no_camera.jpg");
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("Fest"));
    Bar().LoadProfiles();
    // Another profile is current than the one to be deleted, so its row must stay because of the
    // failure alone.
    Bar().m_pProfileComboBox->setCurrentIndex(Bar().m_iAutoProfileIdx);
    // A non-empty folder where the file was: no removal can succeed.
    const QString path = UserFolder() + QStringLiteral("/UserProfile0.prf");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    CAnswerer answers;
    answers.Button(QStringLiteral("Ja"));
    Bar().DeleteProfile(RowOf(QStringLiteral("Fest")));
    // First the question, answered with "Ja", then the notice about the failure.
    ASSERT_EQ(answers.m_Seen.size(), 2);
    EXPECT_EQ(answers.m_Seen[0], QStringLiteral("Soll das Profil wirklich gelöscht werden?"));
    EXPECT_TRUE(answers.m_Seen[1].contains(QStringLiteral("konnte nicht gelöscht werden")));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Fest"), QStringLiteral("-"), QStringLiteral("Unknown")}));
    EXPECT_EQ(Bar().m_Profiles.size(), 2);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(RawModuleProfiles, BlockedSavesKeepListAndCombo)
{
    JpegSeries("no_camera.jpg");
    CRawModule& d = Dialog();
    Bar().LoadProfiles();
    Bar().m_pProfileComboBox->setCurrentIndex(Bar().m_iAutoProfileIdx);
    // A file in the user folder's place.
    ASSERT_TRUE(QDir().mkpath(CRawModuleProfile::GetBaseFolder()));
    ASSERT_TRUE(WriteText(UserFolder(), "not a folder"));
    CAnswerer answers;
    answers.Input(QStringLiteral("Blockiert"));
    Bar().m_pAddUserProfileButton->click();
    // The input dialog comes first and the notice second. The name was accepted, so it is the save
    // that fails and not the input.
    ASSERT_EQ(answers.m_Seen.size(), 2);
    EXPECT_TRUE(answers.m_Seen[1].contains(QStringLiteral("konnte nicht gespeichert werden")));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("Unknown")});
    EXPECT_EQ(Bar().m_Profiles.size(), 1);
    EXPECT_EQ(Bar().m_pProfileComboBox->currentIndex(), 0);
    EXPECT_EQ(ReadAll(UserFolder()), QByteArray("not a folder"));

    // Saving the camera profile into a folder that became a file.
    const QString camera = CameraFolder();
    ASSERT_TRUE(QDir(camera).removeRecursively());
    ASSERT_TRUE(WriteText(camera, "blocked"));
    d.m_WorkingData.SetValue(D::eEXPOSE_EV, 0.8f);
    d.OnUpdate(4);
    answers.m_Seen.clear();
    answers.Button(QStringLiteral("Ja"));
    Bar().m_pSaveProfileButton->click();
    ASSERT_EQ(answers.m_Seen.size(), 2);
    EXPECT_TRUE(answers.m_Seen[1].contains(QStringLiteral("konnte nicht gespeichert werden")));
    // The edits stay, and so does the stored state they differ from.
    EXPECT_FLOAT_EQ(d.m_WorkingData.GetValue(D::eEXPOSE_EV), 0.8f);
    // If the failed save had updated the current profile or the list, the edits would look stored
    // and the user would not be asked about them again.
    EXPECT_FALSE(d.m_WorkingData.IsEqual(Bar().m_CurrentProfile.m_Data));
    EXPECT_FALSE(Bar().m_Profiles[0].m_Data.IsEqual(d.m_WorkingData));

    // Renaming into the blocked folder changes nothing either.
    answers.m_Seen.clear();
    answers.Input(QStringLiteral("Neu"));
    // The name in the list may change only after the file was written. Here the write fails, so
    // both the row and the profile keep "Unknown".
    Bar().RenameProfile(0);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("Unknown")});
    EXPECT_EQ(Bar().m_Profiles[0].GetName(), QStringLiteral("Unknown"));
}

// ---- Hostile files --------------------------------------------------------------------------

TEST_F(RawModuleProfiles, HostileFilesAreRefusedWithoutHarm)
{
    JpegSeries("no_camera.jpg");
    // A valid profile that serves as the source of the damaged ones.
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("Vorlage"));
    const QByteArray valid = ReadAll(UserFolder() + QStringLiteral("/UserProfile0.prf"));
    ASSERT_TRUE(QFile::remove(UserFolder() + QStringLiteral("/UserProfile0.prf")));
    // A fully valid profile whose hash fits the name UserProfile0.prf. The link created later has
    // that very name, so header and hash would pass and only the check for links can refuse it.
    ASSERT_TRUE(WriteText(m_Outside, valid));
    QByteArray typeAsText = valid, versionAsText = valid, noHeader = valid;
    typeAsText.replace("iType=1", "iType=one");
    versionAsText.replace("iVersionMajor=1", "iVersionMajor=first");
    noHeader.replace("[Header]", "[Kopf]");
    // Proves that the replaced text was there. If the file form changed and nothing were replaced,
    // the case would run on a valid file.
    ASSERT_NE(typeAsText, valid);
    ASSERT_NE(versionAsText, valid);
    // 131 is odd, so the low byte runs through all 256 values before it repeats: 7, 138, 13 and so
    // on. The 4096 bytes hold sixteen such rounds, with zero bytes and line breaks among them.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131 + 7) & 0xff);

    // Each entry builds one kind of damage at the path it is given and names the text that must
    // appear in the log. "type as text" is read as -1 and "version as text" as 0, and both fail
    // the header check like a wrong number.
    const struct
    {
        const char* label;
        std::function<void(const QString&)> make;   // makes the entry at this path
        QString line;
    } cases[] = {
        {"truncated", [&](const QString& p) { WriteText(p, valid.left(40)); }, QStringLiteral("strName isn't valid: ")},
        {"empty", [&](const QString& p) { WriteText(p, QByteArray()); }, QStringLiteral("strName isn't valid: ")},
        {"binary", [&](const QString& p) { WriteText(p, binary); }, QStringLiteral("strName isn't valid: ")},
        {"50 MB",
         [&](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Only the size is set, nothing is written, so the file is made quickly. Its 52428800
             // bytes are far above the limit of 262144 named in the log line.
             ASSERT_TRUE(f.resize(50 * 1024 * 1024));
         },
         QStringLiteral("larger than 262144 bytes")},
        {"type as text", [&](const QString& p) { WriteText(p, typeAsText); },
         QStringLiteral("iType isn't valid: -1 - Expected: 1")},
        {"version as text", [&](const QString& p) { WriteText(p, versionAsText); },
         QStringLiteral("iVersionMajor isn't valid: 0")},
        {"no header", [&](const QString& p) { WriteText(p, noHeader); }, QStringLiteral("strName isn't valid: ")},
        {"directory", [&](const QString& p) { QDir().mkpath(p); }, QStringLiteral("no plain file")},
        {"link outside", [&](const QString& p) { QFile::link(m_Outside, p); }, QStringLiteral("a link")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the entry of the previous case together with the profile added in it and the
        // camera profile, so number 0 is the only one taken in each round.
        QDir(m_Home.path()).removeRecursively();
        QDir().mkpath(UserFolder());
        const QString path = UserFolder() + QStringLiteral("/UserProfile0.prf");
        c.make(path);
        const QFileInfo before(path);
        // The large file is compared by size only and a directory by its kind, with -1 as its size
        // below. For the link, isFile() follows to the target, so the target's bytes are compared.
        const QByteArray bytesBefore = before.isFile() && before.size() < 1000000 ? ReadAll(path) : QByteArray();
        const qint64 sizeBefore = before.isFile() ? before.size() : -1;

        const QString out = LoadLogged();
        EXPECT_TRUE(out.contains(c.line)) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Profile isn't valid: UserProfile0.prf"))) << out.toStdString();
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("Unknown")});
        // The refused entry still holds number 0, whether it is a file, a directory or a link.
        EXPECT_EQ(Bar().m_strFreeUserProfileFile, QStringLiteral("UserProfile1.prf"));

        // An added profile takes the next number and never writes through the entry.
        CAnswerer answers;
        answers.Input(QStringLiteral("Neu"));
        Bar().m_pAddUserProfileButton->click();
        EXPECT_TRUE(QFileInfo(UserFolder() + QStringLiteral("/UserProfile1.prf")).isFile());
        // A new object is needed, since QFileInfo caches what it has read and the earlier one
        // could report the old state.
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        if (sizeBefore >= 0) {
            EXPECT_EQ(after.size(), sizeBefore);
            if (!bytesBefore.isEmpty()) {
                EXPECT_EQ(ReadAll(path), bytesBefore);
            }
        }
        EXPECT_EQ(ReadAll(m_Outside), valid);
    }
    // Removing a link removes the link alone.
    const QString link = UserFolder() + QStringLiteral("/UserProfile0.prf");
    // The link is the last entry of the table and no clearing follows it, so it is still in place
    // here.
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(QFile(link).remove());
    EXPECT_EQ(ReadAll(m_Outside), valid);
}

// ---- Context menu (Xvfb) --------------------------------------------------------------------

bool ProfilesOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Needs a real window system, because the position of the menu and the keys sent to it are
// checked. On other platforms the tests skip themselves, and the test at the end of the file runs
// them under Xvfb.
class RawModuleProfilesX11 : public RawModuleProfiles
{
protected:
    void SetUp() override
    {
        if (!ProfilesOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        RawModuleProfiles::SetUp();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown() even after SetUp() has skipped. Without this check the home
        // variable would be overwritten with an old value that was never read.
        if (ProfilesOnX11())
            RawModuleProfiles::TearDown();
    }

    // The enabled entries in menu order and the menu's place on the screen, as they were at the
    // last tick before it closed.
    struct SMenuSeen
    {
        QStringList enabled;
        QRect geometry;
    };
    // Opens the context menu of row at pos and chooses the action of text ("" dismisses it).
    // The key goes again on every tick while the menu stays open: on a loaded X server
    // a menu that has only just appeared can miss it.
    SMenuSeen MenuOf(int row, QPoint pos, const QString& choose)
    {
        // Filled from inside the emit below, which returns only when the menu is closed; until
        // then the timer runs in the menu's event loop. If no menu opens, the result stays empty
        // and the caller's comparison fails.
        SMenuSeen seen;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            // A tick may find the same menu again, and without the reset its entries would be
            // listed twice.
            seen = SMenuSeen{};
            seen.geometry = menu->geometry();
            QAction* pick = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isEnabled())
                    seen.enabled << a->text();
                if (a->text() == choose)
                    pick = a;
            }
            if (pick) {
                // Return triggers the active action, so the wanted one has to be made active
                // first.
                menu->setActiveAction(pick);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        timer.start(10);
        // Stands in for the right click on a row and passes on the position at which the menu
        // should open.
        emit Bar().m_pProfileComboBox->SigContextMenu(row, pos);
        return seen;
    }
};

TEST_F(RawModuleProfilesX11, ContextMenuOpensUpwardsWithRowActions)
{
    JpegSeries("no_camera.jpg");
    WriteProfile(QStringLiteral("UserProfile0"), 1, QStringLiteral("Andere"));
    Bar().LoadProfiles();
    CRawModule& d = OpenDialog();
    // Opening the dialog has selected the automatic profile, which the first menu relies on: the
    // row of the current profile offers renaming alone.
    ASSERT_EQ(Bar().m_pProfileComboBox->currentIndex(), Bar().m_iAutoProfileIdx);
    const int current = Bar().m_iAutoProfileIdx;
    const QPoint pos(300, 700);

    const SMenuSeen onCurrent = MenuOf(current, pos, QString());
    EXPECT_EQ(onCurrent.enabled, QStringList{QStringLiteral("Umbennen")});
    EXPECT_EQ(onCurrent.geometry.left(), pos.x());
    // bottom() of a QRect is the last row inside it, one less than top plus height. With the 1
    // added, the menu's lower edge should be at y = 700, give or take 2 pixels, so it opens
    // upwards.
    EXPECT_NEAR(onCurrent.geometry.bottom() + 1, pos.y(), 2);

    const SMenuSeen onOther = MenuOf(0, pos, QStringLiteral("Auswählen"));
    EXPECT_EQ(onOther.enabled,
              (QStringList{QStringLiteral("Auswählen"), QStringLiteral("Umbennen"), QStringLiteral("Löschen")}));
    EXPECT_EQ(Bar().m_pProfileComboBox->currentIndex(), 0);
    EXPECT_EQ(Bar().m_CurrentProfile.m_strBaseName, QStringLiteral("UserProfile0"));

    CAnswerer answers;
    answers.Button(QStringLiteral("Ja"));
    // "Andere" has become current through the menu before, so the camera profile is now another
    // row and can be deleted. The question that follows is answered by the answerer.
    MenuOf(Bar().m_iAutoProfileIdx, pos, QStringLiteral("Löschen"));
    EXPECT_FALSE(QFileInfo::exists(CameraFolder() + QStringLiteral("/Unknown.prf")));
    // With the last camera profile gone the separator goes as well.
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("Andere")});
    d.hide();
}

} // namespace

// Brings the context menu test into runs without a display by starting it on a virtual screen.
TEST(RawModuleProfilesUnderXvfb, ContextMenu)
{
    if (ProfilesOnX11())
        GTEST_SKIP() << "already under Xvfb";
    // Skipped tests don't count as passed in GoogleTest's summary, so the expected line also fails
    // if the inner test skips itself. The number in it has to grow when a test is added to
    // RawModuleProfilesX11.
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("RawModuleProfilesX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}
