#pragma once
// Texture slots of the structure operators: the size and format each slot
// must have, and a reader that holds a slot for the whole run and refuses an
// empty slot or one of another size or bytes per pixel.

#include "engine/runtime/mp_memory.h"

// Width, height and bytes per pixel the slot's texture must have; false for a
// slot these operators do not read.
bool MP_StructureTextureFormat(int slot, int* width, int* height, int* bytesPerPixel);

// One texture slot held for a run (released by the destructor).
class MP_StructureTexture
{
public:
    MP_StructureTexture() = default;
    MP_StructureTexture(const MP_StructureTexture&) = delete;
    MP_StructureTexture& operator=(const MP_StructureTexture&) = delete;
    ~MP_StructureTexture() { Release(); }

    // Holds the slot; true when it has pixel data of its table size and
    // format. On false nothing is held and data is null.
    bool Acquire(int slot);
    void Release();

    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;

private:
    int m_slot = -1;
};

#include "engine/operators/structure/mp_structure_frame.h"

// Clears the structure module's job record and fills size, images, layer
// method (int)p[c][0] and opacity p[c][1] * 0.01 (limited to 0..1) of combo
// row c and the geometry row. The shapes are prepared by the driver.
void MP_StructureBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                          const MP_Params* params, int comboRow, int geometryRow);

// RGB48 scratch image of width * height pixels (64-bit size); null when the
// engine cannot give it.
unsigned short* MP_StructureScratch(int width, int height);

// Band tasks of cloth, linen and crack (plain and layered).
void MP_calcStructureClothLayeredBand(TaskFuncParams t);
void MP_calcStructureClothPlainBand(TaskFuncParams t);
