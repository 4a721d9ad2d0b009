// The pixel kernels of unit ka_bitmap (included by core/ka_bitmap.h): routines over runs of
// pixels in memory, reached only through these procedure variables, which start-up binds once
// for the whole process. Kernels neither clip nor check ranges; a Count <= 0, or a rectangle
// with X2 < X1 or Y2 < Y1, writes nothing. Rectangle kernels address a top-down buffer with rows
// of W pixels and inclusive corners; H is not consulted.
//
// The blend kernels may leave the processor's MMX state in use: whoever calls them calls
// ka_utils::EMMS before its next floating-point work and when it ends.
#pragma once

#include <cstdint>

#include "core/ka_color.h"

namespace ka_bitmap {

using TkaAlphaBlendPixel = TkaColor (*)(TkaColor Src, TkaColor Dst);
using TkaAlphaBlendLine = void (*)(PkaColor Src, PkaColor Dst, int32_t Count);
using TkaTransparentLine = void (*)(PkaColor Src, PkaColor Dst, int32_t Count);
using TkaMoveLongword = void (*)(const void* Src, void* Dst, int32_t Count);
using TkaFillLongword = void (*)(void* Src, int32_t Count, uint32_t Value);
using TkaFillLongwordRect = void (*)(void* Src, int32_t W, int32_t H, int32_t X1, int32_t Y1,
                                     int32_t X2, int32_t Y2, uint32_t Value);
using TkaFillAlpha = void (*)(void* Src, int32_t Count, uint8_t Alpha);
using TkaFillAlphaRect = void (*)(void* Src, int32_t W, int32_t H, int32_t X1, int32_t Y1,
                                  int32_t X2, int32_t Y2, uint8_t Alpha);
using TkaClearAlpha = void (*)(void* Src, int32_t Count, uint32_t Value);
using TkaCopyShown = int32_t (*)(const TkaColor* Src, PkaColor Dst, int32_t Count);
using TkaRecordRun = int32_t (*)(const uint8_t* Records, int32_t Count);
using TkaFillRecords = void (*)(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B);

// Src blended over Dst by Src's alpha.
extern TkaAlphaBlendPixel PixelAlphaBlendFunc;
// A run of Src blended over Dst, in place: alpha 0 leaves Dst, alpha 255 stores Src.
extern TkaAlphaBlendLine LineAlphaBlendFunc;
// A run copied with its alpha forced to 255, skipping key pixels (low 24 bits $7F007F).
extern TkaTransparentLine LineTransparentFunc;
// A run copied in ascending address order (an overlapping copy towards lower addresses works).
extern TkaMoveLongword MoveLongwordFunc;
extern TkaFillLongword FillLongwordFunc;
extern TkaFillLongwordRect FillLongwordRectFunc;
// Alpha bytes set, colour bytes left alone.
extern TkaFillAlpha FillAlphaFunc;
extern TkaFillAlphaRect FillAlphaRectFunc;
// Alpha cleared where a pixel's low 24 bits equal those of Value.
extern TkaClearAlpha ClearAlphaFunc;
// The leading pixels of Src up to the first with alpha 0 copied to Dst (the runs do not overlap);
// returns how many were copied.
extern TkaCopyShown CopyShownFunc;
// Five-byte records: a byte, then two little-endian 16-bit words A and B (the cells of a slide
// effect's matrix). RecordRunFunc gives the length of the run from Records on, at most Count:
// with a first byte of 0 the records whose first byte is 0; otherwise the records that repeat
// the one before with A one greater, where A's low byte does not wrap to 0. FillRecordsFunc
// writes the Count records (First, A + i, B).
extern TkaRecordRun RecordRunFunc;
extern TkaFillRecords FillRecordsFunc;

// Binds the kernel variables (the blend kernels by the processor probe); start-up calls it.
void SetupLowLevel();

}  // namespace ka_bitmap
