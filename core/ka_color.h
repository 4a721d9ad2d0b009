// The library's colour value TkaColor ($AARRGGBB, in memory blue, green, red, alpha), its record
// views, the named colours and the routines that convert and adjust colours. Part of unit
// ka_bitmap (included by core/ka_bitmap.h).
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/colors.h"

namespace ka_bitmap {

using TkaColor = uint32_t;
using PkaColor = TkaColor*;

// One TkaColor seen as its bytes. HiWord is the word at the lower address (blue and green),
// LoWord the one at the higher address (red and alpha).
union TkaColorRec {
  uint32_t Color;
  struct {
    uint16_t HiWord;
    uint16_t LoWord;
  };
  struct {
    uint8_t B;
    uint8_t G;
    uint8_t R;
    uint8_t A;
  };
};
using PkaColorRec = TkaColorRec*;

// The same record with the colour bytes in COLORREF order.
union TkaColorRecBor {
  uint32_t Color;
  struct {
    uint16_t HiWord;
    uint16_t LoWord;
  };
  struct {
    uint8_t R;
    uint8_t G;
    uint8_t B;
    uint8_t A;
  };
};
using PkaColorRecBor = TkaColorRecBor*;

static_assert(sizeof(TkaColorRec) == 4 && sizeof(TkaColorRecBor) == 4);

// Open runs of pixels, indexed without range checks.
using TkaColorArray = TkaColor[];
using PkaColorArray = TkaColor*;
using TkaColorRecArray = TkaColorRec[];
using PkaColorRecArray = TkaColorRec*;
using TArrayOfkaColor = std::vector<TkaColor>;

inline constexpr TkaColor kaBlack = 0xFF000000;
inline constexpr TkaColor kaGray = 0xFF7F7F7F;
inline constexpr TkaColor kaWhite = 0xFFFFFFFF;
inline constexpr TkaColor kaMaroon = 0xFF7F0000;
inline constexpr TkaColor kaGreen = 0xFF007F00;
inline constexpr TkaColor kaOlive = 0xFF7F7F00;
inline constexpr TkaColor kaNavy = 0xFF00007F;
inline constexpr TkaColor kaPurple = 0xFF7F007F;
inline constexpr TkaColor kaTeal = 0xFF007F7F;
inline constexpr TkaColor kaRed = 0xFFFF0000;
inline constexpr TkaColor kaLime = 0xFF00FF00;
inline constexpr TkaColor kaYellow = 0xFFFFFF00;
inline constexpr TkaColor kaBlue = 0xFF0000FF;
inline constexpr TkaColor kaFuchsia = 0xFFFF00FF;
inline constexpr TkaColor kaAqua = 0xFF00FFFF;
inline constexpr TkaColor kaMenu = 0xFFEDEDEE;
inline constexpr TkaColor kaBorder = 0xFF003399;
inline constexpr TkaColor kaWindow = 0xFFEBEBEE;
inline constexpr TkaColor kaBtnFace = 0xFFD2D2D2;
inline constexpr TkaColor kaBtnShadow = 0xFFA8A8A8;
inline constexpr TkaColor kaHotHighlight = 0xFFF8C751;
inline constexpr TkaColor kaHighlight = 0xFF64A0FF;
inline constexpr TkaColor kaHintBack = 0xFFEBEBEE;
// No colour at all.
inline constexpr TkaColor kaNone = 0x33333333;
// The key colour: a pixel whose low 24 bits are $7F007F is a hole in transparent drawing and
// in regions built from bitmaps.
inline constexpr TkaColor kaTransparentVar = 0x007F007F;
inline constexpr TkaColor kaTransparent = 0x007F007F;
inline constexpr TkaColor AlphaMask = 0xFF000000;

// $00BBGGRR -> $FFRRGGBB (the argument's high byte is ignored).
TkaColor FromRGB(uint32_t Color);
// $AARRGGBB -> $00BBGGRR.
uint32_t ToRGB(TkaColor Color32);
// The VCL colour resolved with ColorToRGB (system colours become their current RGB), alpha A.
TkaColor kaColor(vcl::TColor Color, uint8_t A);
// Each channel clamped to 0..255 as a signed 16-bit value.
TkaColor kaColor(int16_t R, int16_t G, int16_t B, uint8_t A);
// ToRGB of the record's colour (alpha 0).
TkaColor kaColor(TkaColorRec ColorRec);
vcl::TColor kaColorToColor(TkaColor Color);
uint16_t kaColorToColor16(TkaColor Color);  // 5-6-5
uint16_t kaColorToColor15(TkaColor Color);  // 5-5-5

// Hue, saturation and lightness, each in 0..1; alpha is ignored.
void RGBtoHSL(TkaColor RGB, float& H, float& S, float& L);
// Alpha 255.
TkaColor HSLtoRGB(float H, float S, float L);
// Hue 0..255 (clamped).
TkaColor SetHue(TkaColor Color, int32_t Hue);
// Saturation or hue shifted by Delta/255, wrapping once.
TkaColor ChangeSat(TkaColor Color, int32_t DeltaSat);
TkaColor ChangeHue(TkaColor Color, int32_t DeltaHue);
// Delta added to red, green and blue, clamped; alpha 255.
TkaColor ChangeBrightness(TkaColor Color, int32_t DeltaBrightness);

// Red, green and blue shifted and clamped, alpha shifted modulo 256.
TkaColor ChangeColor(TkaColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t Da);
TkaColor ChangeColor(TkaColor Color, int16_t Dx);
// ChangeColor on the resolved VCL colour; Da has no effect.
vcl::TColor StdChangeColor(vcl::TColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t Da);
vcl::TColor StdChangeColor(vcl::TColor Color, int16_t Dx);
TkaColor SunkenColor(TkaColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t Da);
TkaColor SunkenColor(TkaColor Color, int16_t Dx);
TkaColor RaisedColor(TkaColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t Da);
TkaColor RaisedColor(TkaColor Color, int16_t Dx);

// Number * Numerator / Denominator with a 32-bit product. A quotient above 65535, and any
// quotient with Denominator 0, saturates at 65535.
uint16_t MulDiv16(uint16_t Number, uint16_t Numerator, uint16_t Denominator);

}  // namespace ka_bitmap
