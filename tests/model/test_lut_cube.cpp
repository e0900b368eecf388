// ".cube" files: the writer's exact bytes, the strict reader on files written
// here (comments, DOMAIN lines, CRLF, every data-line form) and on hostile
// paths, and a write that fails half-way keeping the old file.

#include "model/lut_cube.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/runtime/mp_settings.h"

#include "tests/support/hostile_files.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <charconv>
#include <random>
#include <csignal>
#include <cmath>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A cube file of size line sizeLine (none when empty) and count data lines
// "i/(count) 0.5 1", with the given line end and extra lines in the header.
QByteArray CubeFileText(const QByteArray& sizeLine, int count, const QByteArray& extra = QByteArray(),
                        const char* eol = "\n")
{
    QByteArray text = "# written by the test\n" + extra;
    // An empty size line adds nothing, not even a blank line, so a caller can put the size into
    // extra itself without shifting the numbers of the lines below.
    if (!sizeLine.isEmpty())
        text += sizeLine + '\n';
    // The first field grows with i, so a shifted or swapped entry shows. With count 8 the lines
    // start with 0.000000, 0.125000 and so on up to 0.875000; 1 is not reached.
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(double(i) / double(std::max(1, count)), 'f', 6) + " 0.5 1\n";
    // The line ends are exchanged last and in one go, so the lines a caller passes in extra with a
    // plain "\n" get the wanted ending as well.
    text.replace("\n", eol);
    return text;
}

TEST(LutCubeFormat, WritesTheFixedLayoutByteForByte)
{
    // A size of 3 has 3 * 3 * 3 = 27 entries of three values each, entry i at table[3 * i]. The
    // middle entries are alike; only the first and the last differ, which pins both ends of the
    // table.
    std::vector<float> table(27 * 3);
    for (int i = 0; i < 27; ++i) {
        table[3 * i] = 0.5f;
        table[3 * i + 1] = 0.25f;
        table[3 * i + 2] = 1.0f;
    }
    // Entry 0 covers a negative value, a zero and a value just below 1. Entry 26 (table[78] to
    // table[80]) covers a value above 1, one that has to be rounded (0.1234567 becomes 0.123457)
    // and one whose field is nine characters long.
    table[0] = -0.125f;
    table[1] = 0.0f;
    table[2] = 0.999999f;
    table[78] = 1.5f;
    table[79] = 0.1234567f;
    table[80] = 12.0f;
    // The title is expected as UTF-8: the two bytes c3 9c go into the QString as one character and
    // must come out as the same two bytes.
    QByteArray expected = "#Created by Tarvo Korrel 6 Pro\n"
                          "TITLE \"Abend \xc3\x9c\"\n"
                          "\n"
                          "#LUT size\n"
                          "LUT_3D_SIZE 3\n"
                          "\n"
                          "#LUT data domain\n"
                          "DOMAIN_MIN 0.0 0.0 0.0\n"
                          "DOMAIN_MAX 1.0 1.0 1.0\n"
                          "\n"
                          "#LUT data points\n"
                          "-0.125000 0.000000 0.999999\n";
    for (int i = 1; i < 26; ++i)
        expected += "0.500000 0.250000 1.000000\n";
    expected += "1.500000 0.123457 12.000000\n";
    EXPECT_EQ(LutCube::Format(3, QString::fromUtf8("Abend \xc3\x9c"), QStringLiteral("Tarvo Korrel 6 Pro"),
                              table.data()),
              expected);
    // No table: the header alone, ending after the data heading.
    const QByteArray empty = LutCube::Format(0, QString(), QStringLiteral("x"), nullptr);
    // With size 0 the table pointer is null, so the header must be written without touching the
    // table.
    EXPECT_TRUE(empty.endsWith("LUT_3D_SIZE 0\n\n#LUT data domain\nDOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 "
                               "1.0\n\n#LUT data points\n"))
        << empty.constData();
    // A line break in the title stays on the title line.
    EXPECT_TRUE(LutCube::Format(0, QStringLiteral("a\nb"), QStringLiteral("x"), nullptr).contains("TITLE \"a b\"\n"));
}

TEST(LutCubeFormat, NumbersMatchPrintfRoundingEverywhere)
{
    // Ties at the sixth decimal (k/128), both signs, every magnitude the
    // shortcut takes and the values around its limits.
    std::vector<float> values = {0.0f, -0.0f, 0.0078125f, -0.0078125f, 0.0234375f, 1.0f / 1024.0f, 1e-7f, 4.9e-7f,
                                 5e-7f, 5.1e-7f, 1e-30f, -1e-30f, 1e-45f, 999999.94f, 1e6f, -1e6f, 3e9f, 0.999999f,
                                 0.9999995f, 1.0f - 1e-8f, 123.456789f};
    // The fixed seed gives the same values on each run, so a value named in a failure can be tried
    // again.
    std::mt19937 random(156);
    std::uniform_real_distribution<float> unit(-1.5f, 1.5f);
    std::uniform_int_distribution<int> exponent(-30, 20);
    // Scaling by a power of two spreads the values over the magnitudes instead of crowding them
    // near 1. The largest reach about 1.5 * 2^20 = 1572864, past one million, and the smallest
    // print as zeros only.
    for (int i = 0; i < 200000; ++i)
        values.push_back(std::ldexp(unit(random), exponent(random)));
    // Every odd k gives a number that ends exactly half-way between two sixth decimals, and the
    // even digit wins: 1/128 = 0.0078125 prints as 0.007812, 3/128 = 0.0234375 as 0.023438.
    // Rounding halves up would get the first one wrong.
    for (int k = -300; k <= 300; ++k)
        values.push_back(float(k) / 128.0f);
    for (const float v : values) {
        char reference[64];
        // A float widens to double without loss, so the reference shows the digits of the stored
        // value. The sign survives for zeros too: -0.0 and -1e-30 both print as -0.000000, and the
        // writer has to do the same.
        const auto end = std::to_chars(reference, reference + sizeof reference, double(v), std::chars_format::fixed, 6);
        QByteArray expected(reference, int(end.ptr - reference));
        while (expected.size() < 8)
            expected.prepend(' ');
        const float entry[3] = {v, v, v};
        QByteArray text = LutCube::Format(1, QString(), QString(), entry);
        // The final line break goes first; otherwise lastIndexOf would find that one and the
        // compared text would be empty.
        text.chop(1);
        ASSERT_EQ(text.mid(text.lastIndexOf('\n') + 1), expected + ' ' + expected + ' ' + expected) << v;
    }
}

TEST(LutCubeFormat, LargeTablesGiveTheSameBytesOnEveryThreadCount)
{
    // Large enough to be formatted in bands: every sign and magnitude class,
    // lines of different lengths anywhere in the table.
    const int n = 40;
    // 40 * 40 * 40 entries make 192000 values in 64000 lines.
    std::vector<float> table(size_t(n) * n * n * 3);
    std::mt19937 random(40);
    std::uniform_real_distribution<float> unit(-1.5f, 1.5f);
    std::uniform_int_distribution<int> exponent(-12, 24);
    for (float& v : table)
        v = std::ldexp(unit(random), exponent(random));
    // The expected text is built value by value in this thread, without the writer, so a mistake
    // the writer makes on every thread count is found as well.
    std::string lines;
    for (size_t i = 0; i < table.size(); ++i) {
        char field[64];
        const auto end = std::to_chars(field, field + sizeof field, double(table[i]), std::chars_format::fixed, 6);
        lines.append(size_t(std::max<std::ptrdiff_t>(0, 8 - (end.ptr - field))), ' ');
        lines.append(field, end.ptr);
        // The third value of an entry ends its line; the other two are followed by one space.
        lines += i % 3 == 2 ? '\n' : ' ';
    }
    // The thread count is a setting of the engine, not of this test, so it is kept here and put
    // back after the loop for whatever runs next.
    const int threads = MP_GetThreadCount();
    // One thread gives the undivided case. Neither 40 nor 64000 divides by 3, so with three
    // threads the table cannot be split into equal parts.
    for (const int count : {1, 3, 8, 64}) {
        SCOPED_TRACE(count);
        MP_InitThreadCount(count);
        const QByteArray text = LutCube::Format(n, QStringLiteral("bands"), QStringLiteral("test"), table.data());
        const qsizetype start = text.indexOf("#LUT data points\n");
        ASSERT_GT(start, 0);
        // 17 is the length of the heading with its line break, so data starts at the first digit
        // or sign of the table.
        const std::string data = text.mid(start + 17).toStdString();
        // Both ends are passed, so texts of different length are compared only as far as the
        // shorter one goes. Reporting the offset keeps a failure from printing two texts of more
        // than a million bytes each.
        const auto differ = std::mismatch(data.begin(), data.end(), lines.begin(), lines.end());
        EXPECT_TRUE(data == lines) << "first difference at byte " << (differ.first - data.begin()) << " of "
                                   << lines.size();
    }
    MP_InitThreadCount(threads);
}

TEST(LutCubeRead, SizeLinesDecideAndTheRefusalTellsTheSizeFound)
{
    // The cases fix the legal sizes at 2 to 64. Size 1 comes with its one matching line, so it is
    // the size that is refused and not the count; 65 with only 8 lines is wrong in both ways, and
    // the size is what gets reported. The huge size does not fit 32 bits, which is why sizeFound
    // is a qint64. A size that is no number is reported as 0.
    const struct
    {
        const char* name;
        QByteArray sizeLine;
        int dataLines;
        LutCube::EReadError error;
        qint64 sizeFound;
    } cases[] = {
        {"2", "LUT_3D_SIZE 2", 8, LutCube::EReadError::None, 2},
        {"64", "LUT_3D_SIZE 64", 64 * 64 * 64, LutCube::EReadError::None, 64},
        {"quoted", "LUT_3D_SIZE \"2\"", 8, LutCube::EReadError::None, 2},
        {"0", "LUT_3D_SIZE 0", 0, LutCube::EReadError::BadSize, 0},
        {"1", "LUT_3D_SIZE 1", 1, LutCube::EReadError::BadSize, 1},
        {"65", "LUT_3D_SIZE 65", 8, LutCube::EReadError::BadSize, 65},
        {"66", "LUT_3D_SIZE 66", 8, LutCube::EReadError::BadSize, 66},
        {"-4", "LUT_3D_SIZE -4", 8, LutCube::EReadError::BadSize, -4},
        {"huge", "LUT_3D_SIZE 99999999999", 8, LutCube::EReadError::BadSize, 99999999999LL},
        {"abc", "LUT_3D_SIZE abc", 8, LutCube::EReadError::BadSize, 0},
        {"none (a 1D LUT)", "LUT_1D_SIZE 8", 8, LutCube::EReadError::OneD, 0},
        {"too few lines", "LUT_3D_SIZE 2", 7, LutCube::EReadError::BadCount, 2},
        {"too many lines", "LUT_3D_SIZE 2", 9, LutCube::EReadError::BadCount, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LutCube::SReadResult r = LutCube::Parse(CubeFileText(c.sizeLine, c.dataLines));
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.sizeFound, c.sizeFound);
        // This holds for refused files too: a file of size 65 with 8 lines still reports 8, so a
        // bad size does not end the counting.
        EXPECT_EQ(r.dataLines, c.dataLines);
        if (c.error == LutCube::EReadError::None) {
            ASSERT_EQ(r.table.size(), size_t(c.dataLines) * 3);
            // table[3] is the first value of the second entry, 1 / dataLines. For size 64 that is
            // 0.0000038, stored in the file as 0.000004, hence the tolerance of half a unit in the
            // sixth decimal.
            EXPECT_NEAR(r.table[3], 1.0f / float(c.dataLines), 0.5e-6);
            EXPECT_FLOAT_EQ(r.table.back(), 1.0f);
        } else {
            // A refusal hands out no partly filled table.
            EXPECT_TRUE(r.table.empty());
        }
    }
}

TEST(LutCubeRead, EveryNumericLineIsDataAndFieldsRepeatTheLastOne)
{
    // Missing fields take the last one given, so "0.5 0.25" reads as 0.5 0.25 0.25. Values outside
    // 0 to 1 are kept as they are (2 3 4). One leading plus is accepted but "+-1" is not, and a
    // number too large for a float is refused instead of becoming infinite.
    const struct
    {
        const char* line;
        bool ok;
        float r, g, b;
    } cases[] = {
        {"0.5", true, 0.5f, 0.5f, 0.5f},
        {"0.5 0.25", true, 0.5f, 0.25f, 0.25f},
        {"0.5 0.25 1", true, 0.5f, 0.25f, 1.0f},
        {"0.5  0.25  1", true, 0.5f, 0.25f, 1.0f},
        {"0.5\t0.25\t1 ", true, 0.5f, 0.25f, 1.0f},
        {"+0.25 .5 -.5", true, 0.25f, 0.5f, -0.5f},
        {".5 0 0", true, 0.5f, 0.0f, 0.0f},
        {"2 3 4", true, 2.0f, 3.0f, 4.0f},
        {"1e-1 2.5E1 -0", true, 0.1f, 25.0f, 0.0f},
        {"  0.75 0 0", true, 0.75f, 0.0f, 0.0f},
        {"0.5 0.25 1 0", false, 0, 0, 0},
        {"0.5 x 1", false, 0, 0, 0},
        {"0,5 0 0", false, 0, 0, 0},
        {"+-1 0 0", false, 0, 0, 0},
        {"-inf 0 0", false, 0, 0, 0},
        {"1e999 0 0", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The line is the first entry; seven plain lines follow.
        QByteArray text = "LUT_3D_SIZE 2\n" + QByteArray(c.line) + '\n';
        for (int i = 1; i < 8; ++i)
            text += "0 0 0\n";
        const LutCube::SReadResult r = LutCube::Parse(text);
        // A line that cannot be read still counts as a data line, so the count is right and the
        // answer is BadLine, not BadCount.
        EXPECT_EQ(r.dataLines, 8);
        if (!c.ok) {
            EXPECT_EQ(r.error, LutCube::EReadError::BadLine);
            // Line numbers start at 1 and the size line is the first, which makes the tested line
            // number 2.
            EXPECT_EQ(r.badLine, 2);
            continue;
        }
        ASSERT_EQ(r.error, LutCube::EReadError::None);
        EXPECT_FLOAT_EQ(r.table[0], c.r);
        EXPECT_FLOAT_EQ(r.table[1], c.g);
        EXPECT_FLOAT_EQ(r.table[2], c.b);
    }
}

TEST(LutCubeRead, LargeFilesKeepLineNumbersAndTheLastTitle)
{
    const int entries = 64 * 64 * 64;
    QByteArray text = CubeFileText("LUT_3D_SIZE 64", entries, "TITLE \"first\"\n");
    // Header lines behind the data are read like those before it: the later title replaces the
    // first, and a repeated size that agrees is no conflict.
    text += "TITLE \"last\"\nLUT_3D_SIZE 64\n";
    const LutCube::SReadResult good = LutCube::Parse(text);
    ASSERT_EQ(good.error, LutCube::EReadError::None);
    EXPECT_EQ(good.title, QStringLiteral("last"));
    EXPECT_EQ(good.sizeFound, 64);
    ASSERT_EQ(good.table.size(), size_t(entries) * 3);
    // A sample of every 997th entry is enough to notice lines that were lost, doubled or moved.
    // The tolerance covers the six written decimals and the rounding to float.
    for (int i = 0; i < entries; i += 997)
        ASSERT_NEAR(good.table[size_t(i) * 3], double(i) / entries, 1e-6) << i;
    // A bad line far down is found with its own number (three header lines
    // come first).
    QByteArray bad = text;
    // Neighbouring entries differ by 1/262144, about 0.0000038, so each has its own text at six
    // decimals. Entry 262139 is the only one written as 0.999981, and the search below cannot hit
    // another line.
    const int badIndex = entries - 5;
    const QByteArray wanted = QByteArray::number(double(badIndex) / entries, 'f', 6) + " 0.5 1\n";
    // The line break in front ties the match to the start of a line, and the 1 steps over it. If
    // nothing is found, -1 + 1 gives 0, which the check below rejects.
    const qsizetype at = bad.indexOf("\n" + wanted) + 1;
    ASSERT_GT(at, 0);
    // One character less than wanted is replaced, so the line break stays and the lines after it
    // keep their numbers.
    bad.replace(at, wanted.size() - 1, "0.5 x 1");
    const LutCube::SReadResult refused = LutCube::Parse(bad);
    EXPECT_EQ(refused.error, LutCube::EReadError::BadLine);
    // badIndex counts from 0 and the line numbers from 1: three header lines before it and one for
    // the different start make 4.
    EXPECT_EQ(refused.badLine, badIndex + 4);
    EXPECT_EQ(refused.dataLines, entries);
}

TEST(LutCubeRead, CommentsDomainsTitlesAndLineEnds)
{
    // The first comment holds three numbers and must not count as data. The domain lines and the
    // input range all state the default domain in different spellings, with -0 equal to 0, so they
    // agree and the table stays as written.
    const QByteArray header = "TITLE \"Abend \xc3\x9c\"\n"
                              "# a comment: 0.1 0.2 0.3\n"
                              "   # an indented comment\n"
                              "\n"
                              "DOMAIN_MIN 0 0.0 -0\n"
                              "DOMAIN_MAX 1.0 1 1.000\n"
                              "LUT_3D_INPUT_RANGE 0 1\n";
    // With CRLF the carriage return must not end up in the title or in the last field of a line.
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        const LutCube::SReadResult r = LutCube::Parse(CubeFileText("LUT_3D_SIZE 2", 8, header, eol));
        ASSERT_EQ(r.error, LutCube::EReadError::None);
        EXPECT_TRUE(r.hasTitle);
        EXPECT_EQ(r.title, QString::fromUtf8("Abend \xc3\x9c"));
        EXPECT_EQ(r.dataLines, 8);
        // Index 21 is the first value of entry 7, the last line: 7 / 8 = 0.875.
        EXPECT_FLOAT_EQ(r.table[21], 0.875f);
    }
    const LutCube::SReadResult untitled = LutCube::Parse(CubeFileText("LUT_3D_SIZE 2", 8));
    EXPECT_FALSE(untitled.hasTitle);
    // A file without a final line end still counts its last line.
    QByteArray cut = CubeFileText("LUT_3D_SIZE 2", 8);
    // Only the last line break is removed; the digits before it are complete.
    cut.chop(1);
    EXPECT_EQ(LutCube::Parse(cut).error, LutCube::EReadError::None);
}

TEST(LutCubeRead, AFileCutInsideItsLastLineIsRefused)
{
    // The last line becomes "0.862963 0.875309 0.887654". Its third value has digits up to the
    // sixth decimal, so every cut in it loses something.
    std::vector<float> table(size_t(3) * 3 * 3 * 3);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = float(i) / float(table.size()) - 0.1f;
    const QByteArray whole = LutCube::Format(3, QStringLiteral("cut"), QStringLiteral("test"), table.data());
    ASSERT_EQ(LutCube::Parse(whole).error, LutCube::EReadError::None);
    // Without only its final line break the file is whole.
    ASSERT_EQ(LutCube::Parse(whole.left(whole.size() - 1)).error, LutCube::EReadError::None);
    // The search starts before the final line break, so it finds the one that ends the line above,
    // and the 1 moves to the first character of the last line.
    const qsizetype lastLine = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    // The first round drops the last line altogether, leaving 26 of 27 entries. The later ones
    // leave text that would pass as data elsewhere: "0.862963" alone would fill all three fields,
    // and "0.862963 0.875309 0.88" has three good numbers. Here they must be refused, or a damaged
    // file would load with a wrong last entry.
    for (qsizetype end = lastLine; end < whole.size() - 1; ++end) {
        SCOPED_TRACE(whole.mid(lastLine, end - lastLine).toStdString());
        const LutCube::SReadResult r = LutCube::Parse(whole.left(end));
        EXPECT_NE(r.error, LutCube::EReadError::None);
        EXPECT_TRUE(r.table.empty());
    }
}

TEST(LutCubeRead, WrittenFilesReadBackToSixDecimals)
{
    const int n = 17;
    std::vector<float> table(size_t(n) * n * n * 3);
    // The sine gives both signs and goes up to 1.1 either way, so a reader that clamped to 0 to 1
    // would fail.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = float(std::sin(double(i) * 0.37)) * 1.1f;
    const QByteArray text = LutCube::Format(n, QStringLiteral("round trip"), QStringLiteral("test"), table.data());
    for (const bool crlf : {false, true}) {
        QByteArray content = text;
        if (crlf)
            content.replace("\n", "\r\n");
        const LutCube::SReadResult r = LutCube::Parse(content);
        ASSERT_EQ(r.error, LutCube::EReadError::None);
        EXPECT_EQ(r.sizeFound, n);
        EXPECT_EQ(r.title, QStringLiteral("round trip"));
        ASSERT_EQ(r.table.size(), table.size());
        // Writing loses up to half a unit in the sixth decimal; the small extra is for the
        // rounding to float on both sides.
        for (size_t i = 0; i < table.size(); ++i)
            ASSERT_NEAR(r.table[i], table[i], 0.5e-6 + 1e-7) << i;
    }
}

TEST(LutCubeRead, DecimalFieldsReadAsTheCorrectlyRoundedFloat)
{
    // Lines in the writer's own layout, fields of every length and point
    // position, signs and the edges of the short forms (2^24, eight digits,
    // ten after the point), each against from_chars bit for bit.
    std::vector<std::string> fields = {"0.123457", "9.999999", "0.000001", "1.500000", "-0.50000", "2.718282",
                                       "16777215", "16777216", "16777217", "99999999", "0.0000000001",
                                       "0.00000000001", "1.", "-0.000000", "0", "-.5", "12345.678",
                                       "0.1", "0.3", "0.7", "1.000001", "0.999999", "3.4028235"};
    std::mt19937 random(205);
    char buffer[64];
    // Random fields fill the list up to exactly the 17 * 17 * 17 * 3 values that the size line
    // promises; any other number would be refused as a wrong count.
    while (fields.size() < size_t(17 * 17 * 17 * 3)) {
        const double v = std::ldexp(double(random()) / 4294967296.0, int(random() % 12) - 6) *
                         (random() % 4 == 0 ? -1.0 : 1.0);
        // Zero to ten decimals, so the point stands at every distance the short forms allow; with
        // zero decimals there is no point at all.
        const int decimals = int(random() % 11);
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
        fields.emplace_back(buffer);
    }
    QByteArray text = "LUT_3D_SIZE 17\n";
    for (size_t i = 0; i < fields.size(); ++i)
        text += QByteArray::fromStdString(fields[i]) + (i % 3 == 2 ? '\n' : ' ');
    const LutCube::SReadResult r = LutCube::Parse(text);
    ASSERT_EQ(r.error, LutCube::EReadError::None) << r.dataLines << " lines, bad line " << r.badLine;
    ASSERT_EQ(r.table.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        float expected = 0.0f;
        // from_chars goes straight to float with a single rounding. 16777217 lies half-way between
        // two floats and becomes 16777216, the even one.
        const auto result = std::from_chars(f.data(), f.data() + f.size(), expected);
        ASSERT_TRUE(result.ec == std::errc()) << f;
        // The bits are compared because == calls 0 and -0 equal, while "-0.000000" has to keep its
        // sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(r.table[i]), std::bit_cast<std::uint32_t>(expected)) << f;
    }
}

// ---- domains ----

// The data lines of a 5-point table: curved with cross-talk, or affine (which
// trilinear interpolation reproduces exactly everywhere).
QByteArray DomainTestRows(bool affine)
{
    // Red runs fastest and blue slowest, the order in which the lines of a .cube file are laid
    // out.
    const int n = 5;
    QByteArray rows;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const double R = double(r) / (n - 1), G = double(g) / (n - 1), B = double(b) / (n - 1);
                // The three formulas differ and mix the channels, so swapped channels or a wrong
                // order of the axes change the result. All outputs stay within 0 to 1, so clamping
                // to the image range hides no difference.
                const double out[3] = {
                    affine ? 0.8 * R + 0.1 * G + 0.05 : std::pow(R, 0.6) * 0.85 + 0.1 * G * G + 0.02,
                    affine ? 0.2 * R + 0.6 * G + 0.1 * B + 0.05 : std::sqrt(G) * 0.7 + 0.2 * B * R + 0.05,
                    affine ? 0.9 - 0.7 * B + 0.05 * R : 0.9 - 0.8 * B * B + 0.1 * R * G};
                for (int c = 0; c < 3; ++c)
                    rows += QByteArray::number(out[c], 'f', 6) + (c < 2 ? " " : "\n");
            }
    return rows;
}

std::vector<uint16_t> ApplyTable(const LutCube::SReadResult& lut, std::vector<uint16_t> image)
{
    // The image is passed as a single row of pixels. It came in by value, so the caller's pixels
    // stay unchanged and can be run through a second table.
    MP_calcLUTtoImage(int(image.size() / 3), 1, int(lut.sizeFound), lut.table.data(), 0, image.data());
    return image;
}

TEST(LutCubeDomain, TheInputIsMappedFromTheDomainBeforeTheLookUp)
{
    // Image value p (of 65535) in a domain a..b reads the table where the
    // default domain reads q = (p - 65535 a) / (b - a), clamped: the same
    // colours for the same inputs scaled alike. Each case's image range lies
    // inside cells of the file's table (or the table is affine), so the
    // table the reader makes gives them exactly.
    const struct
    {
        const char* name;
        QByteArray header;
        double low[3], high[3];
        bool affine;
    } cases[] = {
        {"default domain written out", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n", {0, 0, 0}, {1, 1, 1}, false},
        {"domain 0 to 255", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 255 255 255\n", {0, 0, 0}, {255, 255, 255}, false},
        {"input range 0 to 4", "LUT_3D_INPUT_RANGE 0 4\n", {0, 0, 0}, {4, 4, 4}, false},
        {"a domain per channel", "DOMAIN_MAX 255.0 4 1\n", {0, 0, 0}, {255, 4, 1}, false},
        {"a shifted domain", "DOMAIN_MIN -1 -1 -1\nDOMAIN_MAX 3 3 3\n", {-1, -1, -1}, {3, 3, 3}, false},
        {"a shifted input range", "LUT_3D_INPUT_RANGE -1 3\n", {-1, -1, -1}, {3, 3, 3}, false},
        {"below the domain reads its first entry", "DOMAIN_MIN 0.5 0.5 0.5\n", {0.5, 0.5, 0.5}, {1, 1, 1}, true},
        {"above the domain reads its last entry", "DOMAIN_MAX 0.5 0.5 0.5\n", {0, 0, 0}, {0.5, 0.5, 0.5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rows = DomainTestRows(c.affine);
        // unit holds the same rows without any domain line and serves as the reference for the
        // table made from the file with its domain.
        const LutCube::SReadResult unit = LutCube::Parse("LUT_3D_SIZE 5\n" + rows);
        const LutCube::SReadResult lut = LutCube::Parse("LUT_3D_SIZE 5\n" + c.header + rows);
        ASSERT_EQ(unit.error, LutCube::EReadError::None);
        ASSERT_EQ(lut.error, LutCube::EReadError::None);
        ASSERT_EQ(lut.table.size(), unit.table.size());
        for (int ch = 0; ch < 3; ++ch) {
            // The limits are compared exactly; all of them, such as 0.5, -1 and 255, are whole or
            // binary fractions that a float holds without rounding.
            EXPECT_EQ(lut.domainMin[ch], float(c.low[ch]));
            EXPECT_EQ(lut.domainMax[ch], float(c.high[ch]));
        }
        // Per channel the values p whose q is a whole value.
        std::vector<std::pair<uint16_t, uint16_t>> inputs[3];
        for (int ch = 0; ch < 3; ++ch)
            for (int p = 0; p <= 65535; ++p) {
                // For 0 to 255, q is p / 255 and every 255th p is used, 258 in all. For -1 to 3, q
                // is (p + 65535) / 4, so p = 1 gives 16384. For 0.5 to 1 every p up to 32767 is
                // clamped to 0, the first entry. Leaving out fractions of q keeps the reference
                // input free of its own rounding.
                const double q = std::clamp((p - 65535.0 * c.low[ch]) / (c.high[ch] - c.low[ch]), 0.0, 65535.0);
                if (q == std::floor(q))
                    inputs[ch].emplace_back(uint16_t(p), uint16_t(q));
            }
        size_t pixels = 0;
        for (const auto& list : inputs) {
            ASSERT_GT(list.size(), 100u);
            // The lists can differ in length (258, 16384 and 65536 with a domain per channel). The
            // longest one sets the number of pixels and the shorter ones are gone through again.
            pixels = std::max(pixels, list.size());
        }
        std::vector<uint16_t> in(pixels * 3), scaled(pixels * 3);
        for (size_t i = 0; i < pixels; ++i)
            for (int ch = 0; ch < 3; ++ch) {
                // 7919 is a prime that divides none of the list lengths, so stepping by it reaches
                // every pair of a list while mixing their order.
                const auto& [p, q] = inputs[ch][(i * 7919) % inputs[ch].size()];
                in[i * 3 + size_t(ch)] = p;
                scaled[i * 3 + size_t(ch)] = q;
            }
        const std::vector<uint16_t> ours = ApplyTable(lut, in), wanted = ApplyTable(unit, scaled);
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(wanted[i])));
        // One step of 65535 is left for the rounding in the rewritten table and in the look-up.
        EXPECT_LE(worst, 1);
        // The domain matters: the file's table as written gives other colours.
        bool unitDomain = true;
        for (int ch = 0; ch < 3; ++ch)
            unitDomain = unitDomain && c.low[ch] == 0 && c.high[ch] == 1;
        if (unitDomain) {
            // With the default domain the table must be the file's own, bit for bit, and not a
            // recomputed one that is merely close.
            EXPECT_EQ(std::memcmp(lut.table.data(), unit.table.data(), unit.table.size() * sizeof(float)), 0);
        } else {
            // The same image through the table as if the domain line were not there. A clear
            // difference somewhere shows that the comparison above can tell a reader that ignores
            // domains.
            const std::vector<uint16_t> ignored = ApplyTable(unit, in);
            int apart = 0;
            for (size_t i = 0; i < ours.size(); ++i)
                apart = std::max(apart, std::abs(int(ours[i]) - int(ignored[i])));
            EXPECT_GT(apart, 1000);
        }
    }
}

TEST(LutCubeDomain, BadDomainsSecondSizesAndOneDSectionsAreRefused)
{
    // Header lines after the comment and "LUT_3D_SIZE 2" (lines 1 and 2); the
    // refused line's number.
    const struct
    {
        const char* name;
        QByteArray lines;
        LutCube::EReadError error;
        qint64 line;
    } cases[] = {
        {"maximum equal to the minimum", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 0 1\n", LutCube::EReadError::BadDomain, 4},
        {"maximum below the minimum", "DOMAIN_MAX 0.2 1 1\nDOMAIN_MIN 0.5 0.5 0.5\n",
         LutCube::EReadError::BadDomain, 4},
        {"a minimum above the default maximum", "DOMAIN_MIN 2 2 2\n", LutCube::EReadError::BadDomain, 3},
        {"nan", "DOMAIN_MAX nan 1 1\n", LutCube::EReadError::BadDomain, 3},
        {"inf", "DOMAIN_MIN -inf 0 0\n", LutCube::EReadError::BadDomain, 3},
        {"too large for a float", "DOMAIN_MAX 1e999 1 1\n", LutCube::EReadError::BadDomain, 3},
        {"input range reversed", "LUT_3D_INPUT_RANGE 4 0\n", LutCube::EReadError::BadDomain, 3},
        {"input range nan", "LUT_3D_INPUT_RANGE 0 nan\n", LutCube::EReadError::BadDomain, 3},
        {"two values for three channels", "DOMAIN_MAX 1 1\n", LutCube::EReadError::BadDomain, 3},
        {"four values", "DOMAIN_MIN 0 0 0 0\n", LutCube::EReadError::BadDomain, 3},
        {"no values", "DOMAIN_MIN\n", LutCube::EReadError::BadDomain, 3},
        {"a word", "DOMAIN_MAX 1 x 1\n", LutCube::EReadError::BadDomain, 3},
        {"input range of three values", "LUT_3D_INPUT_RANGE 0 1 2\n", LutCube::EReadError::BadDomain, 3},
        {"two different domains", "DOMAIN_MAX 255 255 255\nLUT_3D_INPUT_RANGE 0 4\n",
         LutCube::EReadError::BadDomain, 4},
        {"two different minima", "DOMAIN_MIN 0 0 0\nDOMAIN_MIN 0 0.5 0\n", LutCube::EReadError::BadDomain, 4},
        {"a second, different size", "LUT_3D_SIZE 3\n", LutCube::EReadError::SizeConflict, 3},
        {"a 1-D size besides", "LUT_1D_SIZE 8\n", LutCube::EReadError::OneD, 3},
        {"a 1-D input range", "\nLUT_1D_INPUT_RANGE 0 1\n", LutCube::EReadError::OneD, 4},
        {"the same size again", "LUT_3D_SIZE 2\n", LutCube::EReadError::None, 0},
        {"the same domain twice", "DOMAIN_MAX 1 1 1\nLUT_3D_INPUT_RANGE 0 1\nDOMAIN_MIN 0 0 0\n",
         LutCube::EReadError::None, 0},
        {"a tiny domain", "DOMAIN_MIN 0.5 0.5 0.5\nDOMAIN_MAX 0.5001 0.5001 0.5001\n", LutCube::EReadError::None,
         0},
        {"a keyword inside a word is no domain", "DOMAIN_MINIMUM 7\n", LutCube::EReadError::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size goes in with the extra lines because it has to stand before them; passed as the
        // size line it would come after and the numbers would no longer fit.
        const LutCube::SReadResult r = LutCube::Parse(CubeFileText(QByteArray(), 8, "LUT_3D_SIZE 2\n" + c.lines));
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.badLine, c.line);
        // The first size stands, also when a second one such as 3 is what gets the file refused.
        EXPECT_EQ(r.sizeFound, 2);
        EXPECT_EQ(r.table.empty(), c.error != LutCube::EReadError::None);
    }
}

TEST(LutCubeDomain, TheCollectedFilesReadAsTheirDomainsSay)
{
    const QString folder = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/lut/");
    // The identity of size 2, its corner (1, 1, 1) for each domain.
    const struct
    {
        const char* file;
        LutCube::EReadError error;
        qint64 line;
        // The table that is handed out is for inputs from 0 to 1. In a domain of 0 to 255 the
        // input 1 lies 1/255 of the way along, and an identity gives that back; in 0 to 4 it is
        // 0.25.
        float corner;
    } cases[] = {
        {"control_unit_domain.cube", LutCube::EReadError::None, 0, 1.0f},
        {"domain_0_255.cube", LutCube::EReadError::None, 0, 1.0f / 255.0f},
        {"input_range_0_4.cube", LutCube::EReadError::None, 0, 0.25f},
        {"size_3_then_2.cube", LutCube::EReadError::SizeConflict, 6, 0.0f},
        {"with_1d_size_8.cube", LutCube::EReadError::OneD, 5, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const LutCube::SReadResult r = LutCube::Read(folder + QLatin1String(c.file));
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.badLine, c.line);
        if (c.error != LutCube::EReadError::None)
            continue;
        ASSERT_EQ(r.table.size(), 8u * 3u);
        for (int ch = 0; ch < 3; ++ch) {
            // Entry 7 is the corner (1, 1, 1) and starts at 7 * 3 = 21; entry 0 is black.
            EXPECT_FLOAT_EQ(r.table[21 + ch], c.corner);
            EXPECT_EQ(r.table[ch], 0.0f);
        }
        EXPECT_FLOAT_EQ(r.table[3], c.corner);  // (1, 0, 0)
        EXPECT_EQ(r.table[4], 0.0f);
    }
}

// Each test gets a fixture of its own and with it an empty directory, which goes away with its
// contents when the fixture is destroyed.
class LutCubeFiles : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_Dir.filePath(QLatin1String(name)); }
    // An existing file is emptied first. The QFile closes at the end of the function, so the bytes
    // are on their way to the file before a test reads it. A failed assertion leaves only this
    // function, not the test that called it.
    void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QTemporaryDir m_Dir;
};

TEST_F(LutCubeFiles, PathsThatAreNoCubeTextAreRefusedBeforeReading)
{
    const QByteArray good = CubeFileText("LUT_3D_SIZE 2", 8);
    write(path("good.cube"), good);
    EXPECT_EQ(LutCube::Read(path("good.cube")).error, LutCube::EReadError::None);
    // A link to a regular file is read like the file. The device below is a link as well, so it is
    // what the link leads to that decides.
    ASSERT_TRUE(QFile::link(path("good.cube"), path("link.cube")));
    EXPECT_EQ(LutCube::Read(path("link.cube")).error, LutCube::EReadError::None);

    ASSERT_TRUE(QDir(m_Dir.path()).mkdir(QStringLiteral("x.cube")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("device.cube")));
    // Opening a pipe for reading waits until somebody writes to it, and /dev/zero has no end; a
    // reader that simply opened and read these two would hang or fill the memory.
    ASSERT_EQ(::mkfifo(path("fifo.cube").toLocal8Bit().constData(), 0600), 0);
    QByteArray binary = good;
    // Byte 40 lies inside the first number of the first data line (the comment and the size line
    // take 36 bytes). The zero byte must give Binary, not a complaint about that line.
    binary[40] = '\0';
    write(path("binary.cube"), binary);
    {
        // Sparse: larger than ten of the largest legal files.
        QFile big(path("big.cube"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.write(good));
        // The file begins as a good cube and is one byte over the limit, so its length is the only
        // reason to refuse it.
        ASSERT_TRUE(big.resize(LutCube::kMaxFileBytes + 1));
    }
    const struct
    {
        const char* name;
        LutCube::EReadError error;
    } cases[] = {
        {"missing.cube", LutCube::EReadError::Unreadable}, {"x.cube", LutCube::EReadError::Unreadable},
        {"device.cube", LutCube::EReadError::Unreadable},  {"fifo.cube", LutCube::EReadError::Unreadable},
        {"binary.cube", LutCube::EReadError::Binary},      {"big.cube", LutCube::EReadError::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LutCube::SReadResult r = LutCube::Read(path(c.name));
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.table.empty());
    }
    // The largest legal file stays below the limit.
    std::vector<float> worst(size_t(LutCube::kMaxEntries) * 3, -0.5f);
    // Each value takes nine characters with its minus sign, so a line has 30 bytes and the 262144
    // lines nearly 7.9 million. Raising the size limit without the byte limit would fail here.
    EXPECT_LT(LutCube::Format(64, QString(), QString(), worst.data()).size() * 10, LutCube::kMaxFileBytes);
}

TEST_F(LutCubeFiles, AWriteReplacesALinkOrPipeAndNeverWritesThroughIt)
{
    const QByteArray cube = CubeFileText("LUT_3D_SIZE 2", 8);
    for (const auto kind : {TestSupport::EHostile::Link, TestSupport::EHostile::Fifo}) {
        SCOPED_TRACE(TestSupport::HostileName(kind));
        const QString file = path("saved.cube"), outside = path("outside.txt");
        ASSERT_TRUE(TestSupport::MakeHostile(kind, file, outside, "kept\n"));
        QString error;
        // Opening a pipe for writing waits for a reader that does not come, so a writer that used
        // the path as it is would hang; the time limit turns that into a failure.
        ASSERT_TRUE(TestSupport::EndsWithin(10, file, [&] { EXPECT_TRUE(LutCube::Write(file, cube, &error)); }));
        // The name must now belong to a new ordinary file. For the link, the text it pointed to is
        // checked as well, since writing through it would have changed that file.
        EXPECT_TRUE(TestSupport::IsRegularNotLink(file));
        EXPECT_EQ(TestSupport::FileBytes(file), cube);
        if (kind == TestSupport::EHostile::Link)
            EXPECT_EQ(TestSupport::FileBytes(outside), QByteArray("kept\n"));
    }
}

TEST_F(LutCubeFiles, AFailedWriteKeepsTheOldFile)
{
    const QString file = path("keep.cube");
    const QByteArray old = CubeFileText("LUT_3D_SIZE 2", 8);
    write(file, old);
    std::vector<float> table(size_t(17) * 17 * 17 * 3, 0.5f);
    // 4913 lines of 27 bytes are more than 130000 bytes, far beyond the limit of 4096 set below,
    // so the write can begin but not finish.
    const QByteArray bigger = LutCube::Format(17, QStringLiteral("new"), QStringLiteral("test"), table.data());
    // A file-size limit makes the write fail half-way, also for root.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default. While it is ignored,
    // the write call returns an error instead, and that is the path tested here.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The result is only stored here and checked once the limit and the signal handler are back,
    // so the test's own output is not cut off by the limit.
    const bool written = LutCube::Write(file, bigger, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // The old file must be the only one in the directory: a failed write leaves no half-written
    // file behind under another name.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.cube")});
    // Without the limit it replaces the file.
    ASSERT_TRUE(LutCube::Write(file, bigger, &error)) << error.toStdString();
    // f still has the old file open. A replaced file is a new one under the same name, so it has
    // to be opened again to see the new bytes.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bigger);
}

} // namespace
