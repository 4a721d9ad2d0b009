/*
 * Converts 32-bit colours to and from the platform's colour values and shifts them by channel or
 * in HSL space. A colour here has alpha in the top byte and red in bits 16..23, while the
 * platform's values keep red in the low byte. Hue, saturation and lightness are floats from 0 to
 * 1, taken by RGBtoHSL and turned back by HSLtoRGB. Channel shifts add signed deltas and clamp
 * each channel to 0..255.
 */
#include <algorithm>
#include <cmath>

#include "core/ka_color.h"
#include "vcl/sysutils.h"

namespace ka_bitmap {

namespace {

// Negative channels become 0 and values over 255 become 255, so kaColor takes out-of-range sums
// without wrapping.
uint8_t Clamp255(int16_t v) { return static_cast<uint8_t>(std::clamp<int16_t>(v, 0, 255)); }

// Channel sums are taken as signed 16-bit values, as the channel arguments are. The sum wraps
// modulo 2^32 first (in unsigned arithmetic, where wrapping is defined), then to 16 bits.
int16_t Sum16(int32_t channel, int32_t delta) {
  return static_cast<int16_t>(static_cast<uint32_t>(channel) + static_cast<uint32_t>(delta));
}

// Low byte of the rounded value, as the colour channels take it.
uint8_t RoundedByte(float v) { return static_cast<uint8_t>(vcl::Round(v)); }

// One step of wrapping into 0..255 each way; hue 1.0 and 0 are the same colour.
int32_t WrapOnce255(int32_t v) {
  if (v > 255) v -= 255;
  if (v < 0) v += 255;
  return v;
}

}  // namespace

TkaColor FromRGB(uint32_t Color) {
  // Swaps the low and third bytes and makes the colour opaque, e.g. 0x00112233 becomes 0xFF332211.
  return 0xFF000000u | (Color & 0xFFu) << 16 | (Color & 0xFF00u) | (Color >> 16 & 0xFFu);
}

uint32_t ToRGB(TkaColor Color32) {
  // The same byte swap as FromRGB, with alpha dropped.
  return (Color32 & 0xFFu) << 16 | (Color32 & 0xFF00u) | (Color32 >> 16 & 0xFFu);
}

TkaColor kaColor(vcl::TColor Color, uint8_t A) {
  return (FromRGB(static_cast<uint32_t>(vcl::ColorToRGB(Color))) & ~AlphaMask) | static_cast<TkaColor>(A) << 24;
}

TkaColor kaColor(int16_t R, int16_t G, int16_t B, uint8_t A) {
  return static_cast<TkaColor>(A) << 24 | static_cast<TkaColor>(Clamp255(R)) << 16 |
         static_cast<TkaColor>(Clamp255(G)) << 8 | Clamp255(B);
}

TkaColor kaColor(TkaColorRec ColorRec) { return ToRGB(ColorRec.Color); }

vcl::TColor kaColorToColor(TkaColor Color) { return static_cast<vcl::TColor>(ToRGB(Color)); }

uint16_t kaColorToColor16(TkaColor Color) {
  const TkaColorRec c{Color};
  // Packs 5-6-5 bits from the top of each channel, e.g. R=255, G=128, B=0 gives 31<<11 | 32<<5 =
  // 0xFC00.
  return static_cast<uint16_t>((c.R >> 3) << 11 | (c.G >> 2) << 5 | (c.B >> 3));
}

uint16_t kaColorToColor15(TkaColor Color) {
  const TkaColorRec c{Color};
  // Packs 5-5-5 bits with bit 15 left clear.
  return static_cast<uint16_t>((c.R >> 3) << 10 | (c.G >> 3) << 5 | (c.B >> 3));
}

void RGBtoHSL(TkaColor RGB, float& H, float& S, float& L) {
  const TkaColorRec c{RGB};
  const float r = c.R / 255.0f, g = c.G / 255.0f, b = c.B / 255.0f;
  const float cmax = std::max({r, g, b}), cmin = std::min({r, g, b});
  L = (cmax + cmin) / 2.0f;
  // A grey has no hue or saturation, and both are reported as 0.
  if (cmax == cmin) {
    H = 0.0f;
    S = 0.0f;
    return;
  }
  const float d = cmax - cmin;
  S = L < 0.5f ? d / (cmax + cmin) : d / (2.0f - cmax - cmin);
  if (r == cmax)
    H = (g - b) / d;
  else if (g == cmax)
    H = (b - r) / d + 2.0f;
  else
    H = (r - g) / d + 4.0f;
  H = H / 6.0f;
  // The red-maximum branch gives a negative hue when blue exceeds green, e.g. r=1, g=0, b=0.5
  // gives -0.5/6, which becomes 0.9167.
  if (H < 0.0f) H = H + 1.0f;
}

TkaColor HSLtoRGB(float H, float S, float L) {
  // A zero saturation gives a grey whose three channels are the rounded lightness.
  if (S == 0.0f) {
    const uint8_t v = RoundedByte(L * 255.0f);
    return kaColor(v, v, v, 255);
  }
  const float m2 = L <= 0.5f ? L * (1.0f + S) : L + S - L * S;
  const float m1 = 2.0f * L - m2;
  const auto hue_to_color = [m1, m2](float hue) {
    // Wraps any hue into 0..1, so H ± 1/3 needs no range check.
    hue = hue - std::floor(hue);
    float v;
    if (6.0f * hue < 1.0f)
      v = m1 + (m2 - m1) * hue * 6.0f;
    else if (2.0f * hue < 1.0f)
      v = m2;
    else if (3.0f * hue < 2.0f)
      v = m1 + (m2 - m1) * (2.0f / 3.0f - hue) * 6.0f;
    else
      v = m1;
    return RoundedByte(v * 255.0f);
  };
  // The shifted hues are stored as float before use.
  const float hr = static_cast<float>(H + 1.0 / 3.0);
  const float hb = static_cast<float>(H - 1.0 / 3.0);
  return kaColor(hue_to_color(hr), hue_to_color(H), hue_to_color(hb), 255);
}

TkaColor SetHue(TkaColor Color, int32_t Hue) {
  float h, s, l;
  RGBtoHSL(Color, h, s, l);
  // Hue is clamped to 0..255 and scaled to 0..1. Both 0 and 255 give red because the hue wraps.
  return HSLtoRGB(std::clamp(Hue, 0, 255) / 255.0f, s, l);
}

TkaColor ChangeSat(TkaColor Color, int32_t DeltaSat) {
  float h, s, l;
  RGBtoHSL(Color, h, s, l);
  // The wrap is a single step, so only deltas within ±255 keep the saturation in 0..1. For
  // example, a saturation of 255 plus 10 gives 265, which wraps to 10.
  const int32_t v = WrapOnce255(vcl::Round(s * 255.0f) + DeltaSat);
  return HSLtoRGB(h, v / 255.0f, l);
}

TkaColor ChangeHue(TkaColor Color, int32_t DeltaHue) {
  float h, s, l;
  RGBtoHSL(Color, h, s, l);
  const int32_t v = WrapOnce255(vcl::Round(h * 255.0f) + DeltaHue);
  return HSLtoRGB(v / 255.0f, s, l);
}

TkaColor ChangeBrightness(TkaColor Color, int32_t DeltaBrightness) {
  const TkaColorRec c{Color};
  // Alpha is always set to 255. For example, R=250 plus 10 is clamped to 255.
  return kaColor(Sum16(c.R, DeltaBrightness), Sum16(c.G, DeltaBrightness), Sum16(c.B, DeltaBrightness),
                 255);
}

TkaColor ChangeColor(TkaColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t Da) {
  const TkaColorRec c{Color};
  // Alpha is not clamped. The sum is cut to 8 bits, so 200 + 100 gives 44.
  return kaColor(Sum16(c.R, Dr), Sum16(c.G, Dg), Sum16(c.B, Db), static_cast<uint8_t>(c.A + Da));
}

TkaColor ChangeColor(TkaColor Color, int16_t Dx) { return ChangeColor(Color, Dx, Dx, Dx, 0); }

vcl::TColor StdChangeColor(vcl::TColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t) {
  const TkaColor resolved = FromRGB(static_cast<uint32_t>(vcl::ColorToRGB(Color)));
  // The alpha delta is ignored, and the platform colour is resolved through ColorToRGB first.
  return kaColorToColor(ChangeColor(resolved, Dr, Dg, Db, 0));
}

vcl::TColor StdChangeColor(vcl::TColor Color, int16_t Dx) { return StdChangeColor(Color, Dx, Dx, Dx, 0); }

namespace {
// Negating -32768 yields -32768 again after the 16-bit cast.
int16_t Negate16(int16_t v) { return static_cast<int16_t>(-v); }
}  // namespace

TkaColor SunkenColor(TkaColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t Da) {
  return ChangeColor(Color, Negate16(Dr), Negate16(Dg), Negate16(Db), Negate16(Da));
}

TkaColor SunkenColor(TkaColor Color, int16_t Dx) { return ChangeColor(Color, Negate16(Dx)); }

TkaColor RaisedColor(TkaColor Color, int16_t Dr, int16_t Dg, int16_t Db, int16_t Da) {
  return ChangeColor(Color, Dr, Dg, Db, Da);
}

TkaColor RaisedColor(TkaColor Color, int16_t Dx) { return ChangeColor(Color, Dx); }

uint16_t MulDiv16(uint16_t Number, uint16_t Numerator, uint16_t Denominator) {
  // A zero denominator returns the maximum 0xFFFF instead of dividing.
  if (Denominator == 0) return 0xFFFF;
  // Any product of two 16-bit values fits in 32 bits. For example, 40000*4/1 = 160000, which is
  // capped to 0xFFFF.
  const uint32_t quotient = static_cast<uint32_t>(Number) * Numerator / Denominator;
  return static_cast<uint16_t>(std::min<uint32_t>(quotient, 0xFFFF));
}

}  // namespace ka_bitmap
