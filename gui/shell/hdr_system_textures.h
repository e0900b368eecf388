#pragma once
// The system texture table: which program texture file goes into which
// engine image slot, at which size, and which add-on group switches it on.

#include <QString>

#include <cstddef>

// Groups in load order; eTEXGROUP_ALWAYS is loaded without an add-on.
enum ESystemTextureGroup
{
    eTEXGROUP_2D = 0,
    eTEXGROUP_CD0,
    eTEXGROUP_CD2,
    eTEXGROUP_AN,
    eTEXGROUP_NAT,
    eTEXGROUP_LI,
    eTEXGROUP_ALWAYS,
    eTEXGROUP_COUNT
};

// One row: `count` numbered files name + number (digits wide, counting from
// first) into slots slot .. slot + count - 1; digits 0 names a single file
// without a number. A row without a name sets the required marks of its
// slots instead of loading them.
struct SSystemTextureRow
{
    const char* name;
    int first;
    int count;
    int digits;
    int slot;
    int width;
    int height;
    int id;
    bool to8Bit;
    ESystemTextureGroup group;
};

extern const SSystemTextureRow g_aSystemTextureRows[];
extern const std::size_t g_nSystemTextureRows;

// The ".dat" file name of entry k (0 .. count - 1) of a loading row.
QString SystemTextureFileName(const SSystemTextureRow& row, int k);
// Number of files the table loads (its loading rows' counts).
int SystemTextureEntryCount();
