// Every registered effect, the bitmap transition and the random choice, in every rotation, at resolutions 1 and 3
// and with 1 and 2 tiles: the last frame painted is the new image wherever that is opaque and not
// the key colour, and the slot ends free or reserved as it was.
#include <string>
#include <vector>

#include "effects/ka_effect.h"
#include "tests/effects/slots_fixture.h"

namespace effects_test {
namespace {

using namespace ka_effect;

using EveryEffect = SlotsTest;

TEST_F(EveryEffect, LastFrameIsTheNewImage) {
  std::vector<vcl::String> effects{SBitmap, SRandomSelection};
  for (int i = 0; i < ProcList->Count(); ++i) effects.push_back(ProcList->Items(i)->Name());
  ASSERT_GE(effects.size(), 7u) << "the slide and manual effects are registered";

  const int w = 13, h = 9;
  auto isKey = [](int x, int y) { return (x * 7 + y * 3) % 11 == 0; };
  auto source = MakeBitmap(w, h, OldColour);
  vcl::TBitmap mask;
  mask.SetSize(6, 4);
  mask.Canvas()->Brush()->SetColor(vcl::TColor(0x404040));
  mask.Canvas()->FillRect(vcl::Rect(0, 0, 3, 4));
  int runs = 0;
  for (const vcl::String& effect : effects)
    for (TkaRotation rotation : {vrNone, vrRotate90, vrRotate180, vrRotate270})
      for (int res : {1, 3})
        for (int tiles : {1, 2}) {
          auto animation = Animation(effect, 50);
          animation->SetRotation(rotation);
          animation->SetResolution(res);
          animation->SetTileCount(tiles);
          animation->SetBitmap(&mask);
          auto dest = MakeBitmap(w, h, [&](int x, int y) { return isKey(x, y) ? Key : NewColour(x, y); });
          auto target = MakeBitmap(w, h, [](int, int) { return 0xFF000000u; });
          const bool reserved = ++runs % 2 == 0;
          const int slot = StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), animation.get(),
                                               reserved ? ReserveIndex() : -1);
          const std::string what = vcl::ToUtf8(effect) + " rotation " + std::to_string(rotation) + " res " +
                                   std::to_string(res) + " tiles " + std::to_string(tiles);
          ASSERT_TRUE(IsAnimating(slot)) << what;
          ASSERT_EQ(RunToEnd(slot), 3) << what;
          EXPECT_EQ(FirstColourDiff(*target, NewColour, [&](int x, int y) { return !isKey(x, y); }), "") << what;
          EXPECT_EQ(detail::SlotReserved(slot), reserved) << what;
          ReleaseReserved(slot);
        }
}

}  // namespace
}  // namespace effects_test
