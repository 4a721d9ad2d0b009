// Bitmap links (stream record, assignment, drawing, see-through classification) and the bitmap
// list that owns bitmaps and hands out links.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/ka_bitmap.h"
#include "tests/core/stream_test_bytes.h"

namespace {

using namespace ka_bitmap;
using vcl::TRect;

// The stream string comes first: a 32-bit count of bytes, then UTF-16 text. After it come the four
// rectangle fields as 32-bit values. For "ab" that is 4, 'a',0,'b',0, then 16 bytes of fields, 24
// bytes in all, and a load must stop exactly at the end.
TEST(BitmapLink, StreamRecordAndRoundTrip) {
  TkaBitmapLink link;
  link.SetName(L"ab");
  link.SetRect({1, 2, 3, 4});
  vcl::TMemoryStream out;
  link.SaveToStream(&out);
  Bytes expected{4, 0, 0, 0, 'a', 0, 'b', 0};
  Append(expected, {1, 2, 3, 4});
  ASSERT_EQ(ContentsOf(out), expected);

  TkaBitmapLink read;
  auto in = StreamOf(expected);
  read.LoadFromStream(in.get());
  EXPECT_EQ(read.Name(), L"ab");
  EXPECT_EQ(read.Rect(), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(in->Position(), static_cast<int64_t>(expected.size()));
}

// The link record as documented: the name and rectangle that Bytes hold, or nothing when they
// do not hold a whole record.
std::optional<std::pair<std::wstring, TRect>> DocumentedLink(const Bytes& b) {
  // A record is whole only when at least 16 bytes follow the name for the four fields. Bytes after
  // those are ignored, because a load reads no further.
  const std::optional<DocumentedString> name = DocumentedStringAt(b);
  if (!name || b.size() < name->end + 16) return std::nullopt;
  const size_t at = name->end;
  return std::pair{name->text, TRect{Int32At(b, at), Int32At(b, at + 4), Int32At(b, at + 8), Int32At(b, at + 12)}};
}

TEST(BitmapLink, MutatedRecordsLoadAsDocumentedOrRaiseAndChangeNothing) {
  TkaBitmapLink good;
  good.SetName(L"button");
  good.SetRect({-5, 7, 300, 0x12345678});
  vcl::TMemoryStream out;
  good.SaveToStream(&out);

  int loaded = 0, refused = 0;
  // Each mutated input must either load exactly what DocumentedLink reads, or raise EReadError and
  // leave the link untouched. The counts check that both outcomes happen more than 100 times.
  for (const Bytes& input : Mutations(ContentsOf(out), 2000)) {
    TkaBitmapLink link;
    // Known values set before the load, so that a refused load can be shown to keep them.
    link.SetName(L"before");
    link.SetRect({9, 9, 9, 9});
    const auto expected = DocumentedLink(input);
    try {
      link.LoadFromStream(StreamOf(input).get());
      ++loaded;
      ASSERT_TRUE(expected.has_value());
      ASSERT_EQ(link.Name(), expected->first);
      ASSERT_EQ(link.Rect(), expected->second);
    } catch (const vcl::EReadError&) {
      ++refused;
      ASSERT_FALSE(expected.has_value());
      ASSERT_EQ(link.Name(), L"before");
      ASSERT_EQ(link.Rect(), (TRect{9, 9, 9, 9}));
    }
  }
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
}

TEST(BitmapLink, AssignCopiesEverythingButRefusesOtherClasses) {
  TkaBitmap image;
  TkaBitmapLink source, copy;
  source.SetImage(&image);
  source.SetName(L"n");
  source.SetRect({1, 2, 3, 4});
  source.SetMasked(true);
  source.SetMaskedAngles(true);
  copy.SetMaskedBorder(true);
  // The target sets MaskedBorder before Assign, and the source leaves it false. It ending false
  // shows that Assign overwrites this flag from the source rather than keeping its own.
  copy.Assign(&source);
  EXPECT_EQ(copy.Image(), &image);
  EXPECT_EQ(copy.Name(), L"n");
  EXPECT_EQ(copy.Rect(), (TRect{1, 2, 3, 4}));
  EXPECT_TRUE(copy.Masked());
  EXPECT_TRUE(copy.MaskedAngles());
  EXPECT_FALSE(copy.MaskedBorder());
  // Assigning a bitmap, which is not a link, raises EConvertError.
  EXPECT_THROW(copy.Assign(&image), vcl::EConvertError);
}

// Assigned needs an image and a width times height above zero, while Draw needs both width and
// height positive. For {30,40,10,20}, -20 times -20 is 400, so the link is assigned but draws
// nothing. For {3,1,1,2}, -2 times 1 is -2, so it is neither.
TEST(BitmapLink, AssignedAndDrawingOnlyWithAnImageAndAPositiveArea) {
  TkaBitmap image;
  image.SetSize(4, 3);
  for (int32_t i = 0; i < 12; ++i) image.Bits()[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);

  const struct {
    TRect rect;
    bool assigned, draws;
  } cases[] = {
      {{1, 1, 3, 2}, true, true},
      {{10, 20, 10, 40}, false, false},
      {{30, 40, 10, 20}, true, false},  // inverted both ways: a positive area, but nothing to draw
      {{3, 1, 1, 2}, false, false},     // inverted one way
  };
  for (const auto& c : cases) {
    TkaBitmapLink link;
    link.SetRect(c.rect);
    // Without an image, no rectangle makes the link assigned.
    EXPECT_FALSE(link.Assigned());
    link.SetImage(&image);
    EXPECT_EQ(link.Assigned(), c.assigned);

    TkaBitmap target;
    target.SetSize(2, 2);
    link.Draw(&target, 0, 0);
    // Every image pixel has alpha FF and so is nonzero, while a fresh target reads zero. Any drawn
    // pixel therefore shows up here.
    const bool drawn = target.GetPixel(0, 0) != 0;
    EXPECT_EQ(drawn, c.draws);
  }

  TkaBitmapLink link;
  link.SetImage(&image);
  // 65536 times 65536 is 2^32, which wraps to 0 in 32 bits. Assigned being true shows the area is
  // not taken in 32 bits.
  link.SetRect({0, 0, 0x10000, 0x10000});  // an area past 32 bits
  EXPECT_TRUE(link.Assigned());
  link.SetRect({1, 1, 3, 2});
  TkaBitmap target;
  target.SetSize(3, 2);
  // The rectangle {1,1,3,2} is two pixels wide and one high. Drawn at (1,1), image pixels (1,1)
  // and (2,1) land at the same places in the target, and (0,0) stays zero.
  link.Draw(&target, 1, 1);
  EXPECT_EQ(target.GetPixel(1, 1), image.GetPixel(1, 1));
  EXPECT_EQ(target.GetPixel(2, 1), image.GetPixel(2, 1));
  EXPECT_EQ(target.GetPixel(0, 0), 0u);
  // The canvas overload puts the same pixels on the same bitmap, so image pixel (1,1) now lands at
  // (0,0).
  link.Draw(target.GetCanvas(), 0, 0);
  EXPECT_EQ(target.GetPixel(0, 0), image.GetPixel(1, 1));

  TkaBitmap empty;
  link.SetImage(&empty);
  // The rectangle lies wholly outside the 0×0 image.
  link.Draw(&target, 0, 0);  // nothing, no fault
}

struct MaskFlags {
  bool masked, border, angles;
  bool operator==(const MaskFlags&) const = default;
};

MaskFlags FlagsOf(const TkaBitmapLink& l) { return {l.Masked(), l.MaskedBorder(), l.MaskedAngles()}; }

// The margin splits the 10×10 rectangle into nine parts. A see-through pixel in a corner sets
// MaskedAngles, one on an edge strip sets MaskedBorder, and one in the centre sets Masked. With
// margin 2, (0,0) is a corner, (5,0) is an edge and (5,5) is the centre. With a zero margin
// everything is centre.
TEST(BitmapLink, CheckingMaskedClassifiesSeeThroughPixelsFromTheLinksCorner) {
  const struct {
    int32_t x, y;  // the see-through pixel, relative to the link's corner
    TRect margin;
    MaskFlags flags;
  } cases[] = {
      {0, 0, {2, 2, 2, 2}, {false, false, true}},
      {5, 0, {2, 2, 2, 2}, {false, true, false}},
      {5, 5, {2, 2, 2, 2}, {true, false, false}},
      {1, 9, {2, 2, 2, 2}, {false, false, true}},
      {9, 5, {2, 2, 2, 2}, {false, true, false}},
      {5, 8, {0, 0, 0, 3}, {false, true, false}},  // one margin is enough for the nine parts
      {5, 8, {0, 0, 0, 0}, {true, false, false}},
      {0, 0, {0, 0, 0, 0}, {true, false, false}},
  };
  // The same link at the sheet's corner and away from it.
  for (const vcl::TPoint corner : {vcl::TPoint{0, 0}, vcl::TPoint{20, 30}}) {
    for (const auto& c : cases) {
      TkaBitmap sheet;
      sheet.SetSize(40, 50);
      sheet.Clear(0xFF102030);
      // Alpha 200 counts as see-through, while the opaque fill does not.
      sheet.SetPixel(corner.X + c.x, corner.Y + c.y, 0xC8102030);  // alpha 200
      TkaBitmapLink link;
      link.SetImage(&sheet);
      link.SetRect({corner.X, corner.Y, corner.X + 10, corner.Y + 10});
      // MaskedBorder is set before each check, so cases that expect it false show that
      // CheckingMasked recomputes all three flags.
      link.SetMaskedBorder(true);
      link.CheckingMasked(c.margin);
      EXPECT_EQ(FlagsOf(link), c.flags) << corner.X << " " << c.x << "," << c.y;
    }
  }

  // Opaque pixels and kaNone are not see-through; the key colour and pixels outside are.
  const struct {
    TkaColor fill;
    TRect rect;
    bool masked;
  } fills[] = {
      {0xFF000000, {0, 0, 4, 4}, false},
      {kaNone, {0, 0, 4, 4}, false},
      {kaTransparentVar, {0, 0, 4, 4}, true},
      {0xFF000000, {2, 2, 6, 6}, true},
  };
  for (const auto& f : fills) {
    TkaBitmap sheet;
    sheet.SetSize(4, 4);
    sheet.Clear(f.fill);
    TkaBitmapLink link;
    link.SetImage(&sheet);
    // The rectangle {2,2,6,6} reaches past the 4×4 sheet, and its pixels outside the sheet count
    // as see-through.
    link.SetRect(f.rect);
    link.CheckingMasked();
    EXPECT_EQ(FlagsOf(link), (MaskFlags{f.masked, false, false}));
  }

  TkaBitmapLink no_image;
  no_image.SetMasked(true);
  // With no image, every flag is cleared, including the Masked set just before.
  no_image.CheckingMasked({1, 1, 1, 1});
  EXPECT_EQ(FlagsOf(no_image), (MaskFlags{false, false, false}));
}

// A bitmap that counts its destruction.
class CountedBitmap : public TkaBitmap {
 public:
  CountedBitmap(const wchar_t* name, int& freed) : freed_(freed) { SetName(name); }
  ~CountedBitmap() override { ++freed_; }

 private:
  // Refers to a counter owned by the test, which must outlive the bitmap.
  int& freed_;
};

TEST(BitmapList, FindsByIndexAndNameHandsOutLinksAndFreesItsBitmaps) {
  int freed = 0;
  auto list = std::make_unique<TkaBitmapList>();
  auto* sheet = new CountedBitmap(L"Sheet", freed);
  auto* other = new CountedBitmap(L"Other", freed);
  auto* twin = new CountedBitmap(L"sheet", freed);
  // The null item sits at index 0, so sheet is at index 1. Clear later frees nothing for it.
  list->Add(nullptr);
  list->Add(sheet);
  list->Add(other);
  list->Add(twin);

  EXPECT_EQ(list->GetImage(1), sheet);
  EXPECT_EQ(list->GetImage(-1), nullptr);
  EXPECT_EQ(list->GetImage(list->Count()), nullptr);
  // Names match without regard to case, and the first match in list order wins. That is why sheet,
  // not twin, is found.
  EXPECT_EQ(list->GetBitmapByName(L"SHEET"), sheet);
  EXPECT_EQ(list->GetBitmapByName(L"none"), nullptr);

  const TRect r{1, 2, 3, 4};
  std::unique_ptr<TkaBitmapLink> by_image(list->GetBitmapLink(other, r));
  std::unique_ptr<TkaBitmapLink> by_name(list->GetBitmapLink(L"sHeEt", r));
  // The rectangle can be given as text, with spaces after the commas accepted.
  std::unique_ptr<TkaBitmapLink> by_text(list->GetBitmapLink(L"other", L"1, 2, 3, 4"));
  for (const auto& [link, image] : {std::pair{by_image.get(), other}, std::pair{by_name.get(), sheet},
                                    std::pair{by_text.get(), other}}) {
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Image(), image);
    EXPECT_EQ(link->Name(), image->Name());
    EXPECT_EQ(link->Rect(), r);
  }
  TkaBitmap stranger;
  EXPECT_EQ(list->GetBitmapLink(&stranger, r), nullptr);
  EXPECT_EQ(list->GetBitmapLink(L"none", r), nullptr);
  // An unknown name gives no link even when the rectangle text is valid.
  EXPECT_EQ(list->GetBitmapLink(L"none", L"1,2,3,4"), nullptr);

  // Taking an item out does not free it; Clear and the destructor free the rest.
  list->Remove(other);
  EXPECT_EQ(freed, 0);
  delete other;
  list->Clear();
  // One comes from deleting other by hand, plus sheet and twin freed by Clear.
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(list->Count(), 0);
  list->Add(new CountedBitmap(L"last", freed));
  list.reset();
  EXPECT_EQ(freed, 4);
}

TEST(BitmapList, LinkFactoriesOfTheBitmap) {
  TkaBitmap b;
  b.SetName(L"pic");
  std::unique_ptr<TkaBitmapLink> from_rect(b.GetBitmapLink(TRect{5, 6, 7, 8}));
  std::unique_ptr<TkaBitmapLink> from_text(b.GetBitmapLink(vcl::String(L"5,6,7,8")));
  std::unique_ptr<TkaBitmapLink> from_bad_text(b.GetBitmapLink(vcl::String(L"5,x,7,8")));
  for (TkaBitmapLink* l : {from_rect.get(), from_text.get(), from_bad_text.get()}) {
    EXPECT_EQ(l->Image(), &b);
    EXPECT_EQ(l->Name(), L"pic");
  }
  EXPECT_EQ(from_rect->Rect(), (TRect{5, 6, 7, 8}));
  EXPECT_EQ(from_text->Rect(), (TRect{5, 6, 7, 8}));
  // Text that does not parse still gives a link to the bitmap with its name, but with an all-zero
  // rectangle.
  EXPECT_EQ(from_bad_text->Rect(), (TRect{0, 0, 0, 0}));
}

}  // namespace
