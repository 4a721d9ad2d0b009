// Helpers of the animation slot tests: small bitmaps made from a function, a clock that stands
// still, effects registered for one test only, and running a slot to its end tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"

namespace effects_test {

using ka_bitmap::TkaBitmap;
using ka_bitmap::TkaColor;

inline std::unique_ptr<TkaBitmap> MakeBitmap(int w, int h, const std::function<TkaColor(int, int)>& colour) {
  auto b = std::make_unique<TkaBitmap>();
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->Bits()[y * w + x] = colour(x, y);
  return b;
}

// Opaque pictures that tell every pixel apart: the old one reddish, the new one bluish.
inline TkaColor OldColour(int x, int y) { return 0xFF800000u | (uint32_t(x) << 8) | uint32_t(y); }
inline TkaColor NewColour(int x, int y) { return 0xFF000080u | (uint32_t(x) << 16) | (uint32_t(y) << 8); }
inline constexpr TkaColor Key = 0xFF7F007F;  // the key colour as a caller renders it, opaque

// An effect in the registry for the lifetime of the object.
class ScopedEffect {
 public:
  ScopedEffect(const vcl::String& Name, ka_effect::TkaProcKind Kind, ka_effect::TkaProc Proc) {
    ka_effect::RegisterProc(Name, Kind, Proc);
    item_ = ka_effect::ProcList->Items(ka_effect::ProcList->Count() - 1);
  }
  ~ScopedEffect() {
    ka_effect::ProcList->Remove(item_);
    delete item_;
  }
  const vcl::String& Name() const { return item_->Name(); }

 private:
  ka_effect::TkaProcItem* item_;
};

// Every test starts and ends with all slots free, and a tick measures no drawing time, so each
// tick advances a running slot by exactly 20 ms.
class SlotsTest : public ::testing::Test {
 protected:
  static int64_t StillClock() { return 0; }
  void SetUp() override { ka_effect::detail::SetCounterReader(StillClock); }
  void TearDown() override {
    for (int i = 0; i <= ka_effect::MaxAni; ++i) {
      ka_effect::StopMultiAnimation(i, false);
      ka_effect::ReleaseReserved(i);
    }
    ka_effect::detail::SetCounterReader(nullptr);
  }

  // Ticks until the slot stops; the number of ticks, or -1 past the limit.
  static int RunToEnd(int slot, int limit = 1000) {
    for (int ticks = 1; ticks <= limit; ++ticks) {
      ka_effect::detail::DoMultiTimer();
      if (!ka_effect::IsAnimating(slot)) return ticks;
    }
    return -1;
  }

  std::unique_ptr<ka_effect::TkaAnimationRec> Animation(const vcl::String& Effect, int Time = 400) {
    auto a = std::make_unique<ka_effect::TkaAnimationRec>(nullptr);
    a->SetEffect(Effect);
    a->SetTime(Time);
    return a;
  }
};

// "x,y: got != want" for the first pixel where Pred(x, y) holds and the colours differ.
inline std::string FirstColourDiff(const TkaBitmap& Got, const std::function<TkaColor(int, int)>& Want,
                                   const std::function<bool(int, int)>& Pred = nullptr) {
  for (int y = 0; y < Got.Height(); ++y)
    for (int x = 0; x < Got.Width(); ++x) {
      if (Pred && !Pred(x, y)) continue;
      const TkaColor g = Got.Bits()[y * Got.Width() + x] & 0xFFFFFF, w = Want(x, y) & 0xFFFFFF;
      if (g != w) {
        char text[80];
        snprintf(text, sizeof text, "%d,%d: %06X != %06X", x, y, unsigned(g), unsigned(w));
        return text;
      }
    }
  return {};
}

}  // namespace effects_test
