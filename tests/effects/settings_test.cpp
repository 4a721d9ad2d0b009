// TkaAnimationRec: defaults, clamping setters, Assign and the form-file round trip.
#include <gtest/gtest.h>

#include <memory>

#include "effects/ka_effect.h"
#include "vcl/streaming.h"

using namespace ka_effect;

namespace {

// Streams the component and reads the bytes back as UTF-8 text, so tests can search the written
// property lines.
vcl::String WriteText(vcl::TComponent* root) {
  vcl::TMemoryStream s;
  vcl::WriteComponent(&s, root);
  return vcl::FromUtf8(std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())));
}

// Two differently coloured pixels at opposite corners of a 3 x 2 bitmap let a copy be checked by
// size and by pixel.
std::unique_ptr<vcl::TBitmap> SmallBitmap() {
  auto b = std::make_unique<vcl::TBitmap>(3, 2);
  b->Canvas()->SetPixel(0, 0, vcl::clRed);
  b->Canvas()->SetPixel(2, 1, vcl::clBlue);
  return b;
}

TEST(AnimationRec, DefaultsAfterCreate) {
  TkaAnimationRec rec(nullptr);
  EXPECT_TRUE(rec.Bitmap()->Empty());
  EXPECT_EQ(rec.Effect(), L"[ RANDOM ] - Random selection");
  EXPECT_FALSE(rec.Enabled());
  EXPECT_EQ(rec.Resolution(), 1);
  EXPECT_EQ(rec.Rotation(), vrNone);
  EXPECT_EQ(rec.TileCount(), 1);
  EXPECT_EQ(rec.Time(), 400);
}

TEST(AnimationRec, SettersClampToTheirRanges) {
  struct Case {
    // Pointers to member functions let each row pair a setter with its getter.
    void (TkaAnimationRec::*set)(int32_t);
    int32_t (TkaAnimationRec::*get)() const;
    int32_t value, stored;
  } cases[] = {
      {&TkaAnimationRec::SetTime, &TkaAnimationRec::Time, 20, 50},
      {&TkaAnimationRec::SetTime, &TkaAnimationRec::Time, 10000, 9000},
      {&TkaAnimationRec::SetTime, &TkaAnimationRec::Time, 1234, 1234},
      {&TkaAnimationRec::SetTime, &TkaAnimationRec::Time, -5, 50},
      {&TkaAnimationRec::SetResolution, &TkaAnimationRec::Resolution, 0, 1},
      {&TkaAnimationRec::SetResolution, &TkaAnimationRec::Resolution, 11, 10},
      {&TkaAnimationRec::SetResolution, &TkaAnimationRec::Resolution, 7, 7},
      {&TkaAnimationRec::SetTileCount, &TkaAnimationRec::TileCount, 25, 20},
      {&TkaAnimationRec::SetTileCount, &TkaAnimationRec::TileCount, 0, 1},
      {&TkaAnimationRec::SetTileCount, &TkaAnimationRec::TileCount, 20, 20},
  };
  // A fresh record for each case, so no earlier case's stored value carries over.
  for (const Case& c : cases) {
    TkaAnimationRec rec(nullptr);
    (rec.*c.set)(c.value);
    // Example: SetTime(-5) stores the lower bound, 50; Time spans 50 to 9000, Resolution 1 to 10
    // and TileCount 1 to 20.
    EXPECT_EQ((rec.*c.get)(), c.stored) << "value " << c.value;
  }
}

TEST(AnimationRec, AssignCopiesSettingsAsTheyAreAndKeepsNameAndOwner) {
  vcl::TComponent owner(nullptr);
  TkaAnimationRec source(nullptr);
  source.SetName(L"Source");
  auto bitmap = SmallBitmap();
  source.SetBitmap(bitmap.get());
  source.SetEffect(L"[ FADE ] - Plasma");
  source.SetEnabled(true);
  source.SetRotation(vrRotate270);
  TkaAnimationRec target(&owner);
  target.SetName(L"Target");
  // Set at the upper bounds, so the copied values show that Assign does not clamp or reset them.
  source.SetTime(9000);
  source.SetResolution(10);
  source.SetTileCount(20);
  target.Assign(&source);
  EXPECT_EQ(target.Effect(), L"[ FADE ] - Plasma");
  EXPECT_TRUE(target.Enabled());
  EXPECT_EQ(target.Rotation(), vrRotate270);
  EXPECT_EQ(target.Time(), 9000);
  EXPECT_EQ(target.Resolution(), 10);
  EXPECT_EQ(target.TileCount(), 20);
  // Assign leaves the target's name and owner as they were.
  EXPECT_EQ(target.Name(), L"Target");
  EXPECT_EQ(target.Owner(), &owner);
  ASSERT_EQ(target.Bitmap()->Width(), 3);
  // The target holds its own bitmap object, with the source's pixels.
  EXPECT_NE(target.Bitmap(), source.Bitmap());
  EXPECT_EQ(target.Bitmap()->Canvas()->Pixel(2, 1), vcl::clBlue);
}

TEST(AnimationRec, AssignFromAnotherClassRaisesConversionError) {
  TkaAnimationRec rec(nullptr);
  vcl::TBitmap bitmap;
  // Assigning from another class throws and changes none of the settings, so Time keeps its
  // default of 400.
  EXPECT_THROW(rec.Assign(&bitmap), vcl::EConvertError);
  EXPECT_EQ(rec.Time(), 400);
}

TEST(AnimationRec, SetBitmapKeepsItsOwnCopy) {
  TkaAnimationRec rec(nullptr);
  auto bitmap = SmallBitmap();
  rec.SetBitmap(bitmap.get());
  // Destroys the original, so the pixels checked below can come only from the record's own copy.
  bitmap.reset();
  ASSERT_EQ(rec.Bitmap()->Width(), 3);
  EXPECT_EQ(rec.Bitmap()->Canvas()->Pixel(0, 0), vcl::clRed);
  // A null bitmap empties the record's bitmap rather than clearing its pointer.
  rec.SetBitmap(nullptr);
  EXPECT_TRUE(rec.Bitmap()->Empty());
}

TEST(AnimationRec, DefaultsAreNotWrittenButTheEffectIs) {
  TkaAnimationRec rec(nullptr);
  rec.SetName(L"Ani");
  const vcl::String text = WriteText(&rec);
  // The effect is written even at its default value.
  EXPECT_NE(text.find(L"Effect = '[ RANDOM ] - Random selection'"), vcl::String::npos) << vcl::ToUtf8(text);
  // Properties still at their defaults are left out of the stream.
  for (const wchar_t* name : {L"Enabled", L"Resolution", L"Rotation", L"TileCount", L"Time", L"Bitmap"})
    EXPECT_EQ(text.find(name), vcl::String::npos) << vcl::ToUtf8(name);
}

TEST(AnimationRec, RoundTripsThroughAFormFileWithItsBitmap) {
  // Registers the class with the streaming system before the record is written and read.
  vcl::RegisterClass(TkaAnimationRec::StaticClass());
  vcl::TMemoryStream stream;
  {
    // The record and its bitmap are destroyed before reading, so every value checked below comes
    // from the stream.
    TkaAnimationRec rec(nullptr);
    rec.SetName(L"Ani");
    auto bitmap = SmallBitmap();
    rec.SetBitmap(bitmap.get());
    rec.SetEffect(L"[ FADE ] - Pixel fade");
    rec.SetEnabled(true);
    rec.SetResolution(4);
    rec.SetRotation(vrRotate90);
    rec.SetTileCount(3);
    rec.SetTime(1500);
    vcl::WriteComponent(&stream, &rec);
  }
  stream.SetPosition(0);
  TkaAnimationRec back(nullptr);
  vcl::ReadComponent(&stream, &back);
  EXPECT_EQ(back.Effect(), L"[ FADE ] - Pixel fade");
  EXPECT_TRUE(back.Enabled());
  EXPECT_EQ(back.Resolution(), 4);
  EXPECT_EQ(back.Rotation(), vrRotate90);
  EXPECT_EQ(back.TileCount(), 3);
  EXPECT_EQ(back.Time(), 1500);
  ASSERT_EQ(back.Bitmap()->Width(), 3);
  ASSERT_EQ(back.Bitmap()->Height(), 2);
  EXPECT_EQ(back.Bitmap()->Canvas()->Pixel(0, 0), vcl::clRed);
  EXPECT_EQ(back.Bitmap()->Canvas()->Pixel(2, 1), vcl::clBlue);
}

TEST(AnimationRec, FormFileValuesOutOfRangeLoadClamped) {
  vcl::TMemoryStream stream;
  // A text form file with Time below, Resolution above and TileCount below their ranges.
  const std::string text =
      "object Ani: TkaAnimationRec\n  Time = 20\n  Resolution = 99\n  TileCount = 0\nend\n";
  stream.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
  stream.SetPosition(0);
  TkaAnimationRec back(nullptr);
  vcl::ReadComponent(&stream, &back);
  // Loaded values pass through the same clamping as the setters: 20 gives 50, 99 gives 10 and 0
  // gives 1.
  EXPECT_EQ(back.Time(), 50);
  EXPECT_EQ(back.Resolution(), 10);
  EXPECT_EQ(back.TileCount(), 1);
}

}  // namespace
