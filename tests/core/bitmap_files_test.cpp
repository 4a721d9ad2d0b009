// The stream string, TkaBitmap's stream record, PCX images and bitmap resources: exact bytes,
// decoded pixels, and damaged input that must raise or change nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_utils_stream.h"
#include "tests/core/stream_test_bytes.h"
#include "vcl/graphics.h"

namespace {

using namespace ka_bitmap;

// What a load may change, to compare before and after.
struct Snapshot {
  std::wstring name;
  int32_t width = 0, height = 0;
  std::vector<TkaColor> pixels;
  bool alpha_blend = false, transparent = false;
  bool operator==(const Snapshot&) const = default;

  static Snapshot Of(const TkaBitmap& b) {
    Snapshot s{b.Name(), b.Width(), b.Height(), {}, b.AlphaBlend(), b.Transparent()};
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) s.pixels.push_back(b.GetPixel(x, y));
    return s;
  }
};

// A bitmap with a pattern and flags, the target of every damaged load. The mutation tests give
// it the size of their good input, so that most loads need no new storage.
void Prepare(TkaBitmap& b, int32_t width = 3, int32_t height = 3) {
  b.SetSize(width, height);
  for (int32_t i = 0; i < width * height; ++i) b.Bits()[i] = 0x10203040u * (i + 1);
  b.SetName(L"before");
  b.SetAlphaBlend(true);
}

// Runs Load on a prepared bitmap; on an exception the bitmap must be as it was.
template <typename Load>
bool LoadsOrKeeps(Load load, TkaBitmap& b, int32_t width = 3, int32_t height = 3) {
  Prepare(b, width, height);
  const Snapshot before = Snapshot::Of(b);
  try {
    load(b);
    return true;
  } catch (const vcl::Exception&) {
    EXPECT_EQ(Snapshot::Of(b), before);
    return false;
  }
}

// A stream over a fixed block of memory that writes only what fits.
class TFixedStream : public vcl::TCustomMemoryStream {
 public:
  TFixedStream(void* memory, size_t size) { SetPointer(memory, static_cast<int64_t>(size)); }
  int32_t Write(const void* Buffer, int32_t Count) override {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, Size() - position_));
    std::memcpy(static_cast<uint8_t*>(Memory()) + position_, Buffer, n);
    position_ += n;
    return n;
  }
};

// ---- Stream string ----

TEST(StreamString, CountThenUtf16Text) {
  const struct {
    std::wstring text;
    Bytes bytes;
  } cases[] = {
      {L"abc", {6, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}},
      {L"", {0, 0, 0, 0}},
      {L"\u00e9\u4e2d", {4, 0, 0, 0, 0xE9, 0, 0x2D, 0x4E}},
  };
  for (const auto& c : cases) {
    vcl::TMemoryStream out;
    ka_utils::WriteString(&out, c.text);
    EXPECT_EQ(ContentsOf(out), c.bytes);
    auto in = StreamOf(c.bytes);
    EXPECT_EQ(ka_utils::ReadString(in.get()), c.text);
    EXPECT_EQ(in->Position(), static_cast<int64_t>(c.bytes.size()));
  }
}

TEST(StreamString, CountsOfNothingOddCountsAndCountsPastTheEnd) {
  const struct {
    Bytes bytes;
    std::optional<std::wstring> text;  // none: raises EReadError
    int64_t position;
  } cases[] = {
      {{0, 0, 0, 0, 'x', 0}, L"", 4},
      {{0xFE, 0xFF, 0xFF, 0xFF, 'x', 0}, L"", 4},
      {{3, 0, 0, 0, 'a', 0, 'b', 'c'}, L"a", 7},
      {{10, 0, 0, 0, 'a', 0}, std::nullopt, 4},
      {{0xFF, 0xFF, 0xFF, 0x7F}, std::nullopt, 4},
      {{2, 0}, std::nullopt, 2},
  };
  for (const auto& c : cases) {
    auto in = StreamOf(c.bytes);
    if (c.text)
      EXPECT_EQ(ka_utils::ReadString(in.get()), *c.text);
    else
      EXPECT_THROW(ka_utils::ReadString(in.get()), vcl::EReadError);
    EXPECT_EQ(in->Position(), c.position);
  }
}

// ---- Bitmap stream ----

TEST(BitmapStream, RecordLayoutAndByteExactRoundTrip) {
  TkaBitmap b;
  b.SetSize(2, 1);
  b.SetName(L"x");
  b.Bits()[0] = 0x80112233;
  b.Bits()[1] = 0x00445566;
  vcl::TMemoryStream out;
  b.SaveToStream(&out);
  Bytes expected{2, 0, 0, 0, 'x', 0};
  Append(expected, {2, 1, static_cast<int32_t>(0x80112233), 0x00445566});
  ASSERT_EQ(ContentsOf(out), expected);

  // Into a bitmap of another size, and into one of the same size, which keeps its storage.
  TkaBitmap other, same;
  other.SetSize(5, 5);
  same.SetSize(2, 1);
  const PkaColorArray same_bits = same.Bits();
  for (TkaBitmap* target : {&other, &same}) {
    auto in = StreamOf(expected);
    target->LoadFromStream(in.get());
    EXPECT_EQ(in->Position(), static_cast<int64_t>(expected.size()));
    vcl::TMemoryStream again;
    target->SaveToStream(&again);
    EXPECT_EQ(ContentsOf(again), expected);
  }
  EXPECT_EQ(same.Bits(), same_bits);

  // A stream that cannot take the whole record says so.
  std::vector<uint8_t> room(expected.size() - 2);
  TFixedStream fixed(room.data(), room.size());
  EXPECT_THROW(b.SaveToStream(&fixed), vcl::EWriteError);

  // An empty bitmap writes its name and two zeros.
  TkaBitmap empty;
  vcl::TMemoryStream nothing;
  empty.SaveToStream(&nothing);
  EXPECT_EQ(ContentsOf(nothing), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BitmapStream, BottomUpRowsAndRecordsWithoutPixels) {
  // Height -2: rows A then B in the stream, B on top.
  Bytes bottom_up{0, 0, 0, 0};
  Append(bottom_up, {1, -2, static_cast<int32_t>(0xFFAAAAAA), static_cast<int32_t>(0xFFBBBBBB)});
  TkaBitmap b;
  b.LoadFromStream(StreamOf(bottom_up).get());
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(b.GetPixel(0, 0), 0xFFBBBBBBu);
  EXPECT_EQ(b.GetPixel(0, 1), 0xFFAAAAAAu);

  // A record of no pixels (an empty bitmap's, or a zero height) takes the name and leaves the
  // pixels as they are: neither resized nor flipped.
  for (const auto& size : {std::pair{0, 0}, std::pair{3, 0}, std::pair{0, -3}}) {
    Bytes record{2, 0, 0, 0, 'e', 0};
    Append(record, {size.first, size.second});
    TkaBitmap target;
    Prepare(target);
    Snapshot expected = Snapshot::Of(target);
    expected.name = L"e";
    auto in = StreamOf(record);
    target.LoadFromStream(in.get());
    EXPECT_EQ(Snapshot::Of(target), expected);
    EXPECT_EQ(in->Position(), static_cast<int64_t>(record.size()));
  }
}

TEST(BitmapStream, DamagedRecordsRaiseAndChangeNothing) {
  auto record = [](std::initializer_list<int32_t> fields, size_t pixel_bytes) {
    Bytes b{2, 0, 0, 0, 'n', 0};
    Append(b, fields);
    b.resize(b.size() + pixel_bytes, 0x5A);
    return b;
  };
  const Bytes cases[] = {
      record({-3, 1}, 12),                  // negative width: its pixels cannot be placed
      record({2, 2}, 15),                   // one pixel byte short
      record({0x7FFFFFFF, 0x7FFFFFFF}, 16),  // claims far more than the stream holds
      record({2, INT32_MIN}, 16),
      record({2}, 0),                       // ends inside the height
      {0x10, 0, 0, 0, 'n', 0},              // name runs past the end
  };
  for (const Bytes& c : cases) {
    TkaBitmap b;
    EXPECT_FALSE(LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromStream(StreamOf(c).get()); }, b));
  }
}

// The record as documented, read plainly: what a load of Bytes must give, or nothing when the
// bytes do not hold a whole record.
std::optional<Snapshot> DocumentedRecord(const Bytes& b, const Snapshot& before) {
  const std::optional<DocumentedString> name = DocumentedStringAt(b);
  if (!name || b.size() < name->end + 8) return std::nullopt;
  const size_t name_end = name->end;
  Snapshot s = before;
  s.name = name->text;
  const int64_t w = Int32At(b, name_end), h = Int32At(b, name_end + 4);
  if (w < 0) return std::nullopt;
  if (w * std::abs(h) == 0) return s;
  if (static_cast<int64_t>(b.size() - name_end - 8) < w * std::abs(h) * 4) return std::nullopt;
  s.width = static_cast<int32_t>(w);
  s.height = static_cast<int32_t>(std::abs(h));
  s.pixels.assign(static_cast<size_t>(w * s.height), 0);
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x) {
      const int32_t row = h < 0 ? s.height - 1 - y : y;
      s.pixels[static_cast<size_t>(row * w + x)] = static_cast<TkaColor>(Int32At(b, name_end + 8 + 4 * (y * w + x)));
    }
  return s;
}

TEST(BitmapStream, MutatedRecordsLoadAsDocumentedOrRaiseAndChangeNothing) {
  TkaBitmap source;
  source.SetSize(4, 3);
  for (int32_t i = 0; i < 12; ++i) source.Bits()[i] = 0x01020304u * (i + 7);
  source.SetName(L"pic");
  vcl::TMemoryStream good;
  source.SaveToStream(&good);

  int loaded = 0, refused = 0;
  TkaBitmap b;
  for (const Bytes& input : Mutations(ContentsOf(good), 2000)) {
    Prepare(b, 4, 3);
    const std::optional<Snapshot> expected = DocumentedRecord(input, Snapshot::Of(b));
    if (LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromStream(StreamOf(input).get()); }, b, 4, 3)) {
      ++loaded;
      ASSERT_TRUE(expected.has_value());
      ASSERT_EQ(Snapshot::Of(b), *expected);
    } else {
      ++refused;
      ASSERT_FALSE(expected.has_value());
    }
  }
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
}

// ---- PCX ----

// A PCX image as the tests write it: header fields, row data as given, and a trailing palette
// in which colour i is (i, 255 - i, 3 i).
struct PcxImage {
  uint8_t id = 0x0A, version = 5, encoding = 1, planes = 1;
  uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0, bytes_per_line = 0;
  Bytes data;
  bool palette = true;

  Bytes Build() const {
    Bytes b(128, 0);
    b.reserve(128 + data.size() + 769);
    b[0] = id;
    b[1] = version;
    b[2] = encoding;
    b[3] = 8;
    auto word = [&](size_t at, uint16_t v) {
      b[at] = static_cast<uint8_t>(v);
      b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    word(4, xmin);
    word(6, ymin);
    word(8, xmax);
    word(10, ymax);
    b[65] = planes;
    word(66, bytes_per_line);
    b.insert(b.end(), data.begin(), data.end());
    if (palette) {
      b.push_back(0x0C);
      for (int i = 0; i < 256; ++i) {
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(static_cast<uint8_t>(255 - i));
        b.push_back(static_cast<uint8_t>(3 * i));
      }
    }
    return b;
  }
};

TkaColor TrailingColor(int i) { return kaColor(i, 255 - i, (3 * i) & 0xFF, 255); }

std::vector<TkaColor> Pixels(const TkaBitmap& b) { return Snapshot::Of(b).pixels; }

std::vector<TkaColor> Colors(std::initializer_list<int> indices) {
  std::vector<TkaColor> c;
  for (int i : indices) c.push_back(TrailingColor(i));
  return c;
}

TEST(Pcx, DecodesRunsRawRowsAndPaddingWithTheTrailingPalette) {
  const struct {
    const char* what;
    PcxImage pcx;
    std::vector<TkaColor> pixels;
  } cases[] = {
      {"runs", {.xmax = 3, .ymax = 1, .bytes_per_line = 4, .data = {0xC3, 0x07, 0x01, 0x02, 0x03, 0x04, 0x05}},
       Colors({7, 7, 7, 1, 2, 3, 4, 5})},
      // A run over the padding into the next row, a quoted byte of $C0 or more, an empty run.
      {"padded rows", {.xmax = 3, .ymax = 1, .bytes_per_line = 6, .data = {0xC8, 0x09, 0xC1, 0xC5, 0xC0, 0x33, 0x02, 0xC2, 0x00}},
       Colors({9, 9, 9, 9, 9, 9, 0xC5, 2})},
      {"raw, offset origin", {.encoding = 0, .xmin = 10, .ymin = 20, .xmax = 12, .ymax = 21, .bytes_per_line = 4, .data = {1, 2, 3, 0, 4, 5, 6, 0}},
       Colors({1, 2, 3, 4, 5, 6})},
      {"two planes", {.planes = 2, .xmax = 2, .ymax = 0, .bytes_per_line = 2, .data = {0xC4, 0x0B}}, Colors({11, 11, 11})},
  };
  for (const auto& c : cases) {
    TkaBitmap b;
    b.SetName(L"kept");
    b.LoadFromPcxStream(StreamOf(c.pcx.Build()).get());
    EXPECT_EQ(b.Width(), c.pcx.xmax - c.pcx.xmin + 1) << c.what;
    EXPECT_EQ(b.Height(), c.pcx.ymax - c.pcx.ymin + 1) << c.what;
    EXPECT_EQ(Pixels(b), c.pixels) << c.what;
    EXPECT_EQ(b.Name(), L"kept") << c.what;
    EXPECT_FALSE(b.AlphaBlend()) << c.what;
  }
}

TEST(Pcx, VersionThreeUsesTheSixteenSystemColours) {
  PcxImage pcx{.version = 3, .xmax = 3, .ymax = 0, .bytes_per_line = 4, .data = {0x00, 0x09, 0x0F, 0xC1, 0xC8}, .palette = false};
  TkaBitmap b;
  b.LoadFromPcxStream(StreamOf(pcx.Build()).get());
  // Black, bright red, white; an index past the sixteen has no colour of its own: black.
  EXPECT_EQ(Pixels(b), (std::vector<TkaColor>{0xFF000000, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000}));
}

TEST(Pcx, OtherFormatsChangeNothingAndDamagedImagesRaise) {
  for (const Bytes& other : {Bytes{}, Bytes{0x05}, PcxImage{.id = 0x05, .xmax = 1, .bytes_per_line = 2, .data = {1, 2}}.Build()}) {
    TkaBitmap b;
    EXPECT_TRUE(LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromPcxStream(StreamOf(other).get()); }, b));
    TkaBitmap unchanged;
    Prepare(unchanged);
    EXPECT_EQ(Snapshot::Of(b), Snapshot::Of(unchanged));
  }

  const PcxImage good{.xmax = 3, .ymax = 1, .bytes_per_line = 4, .data = {0xC4, 0x01, 0xC4, 0x02}};
  auto with = [&](auto change) {
    PcxImage p = good;
    change(p);
    return p.Build();
  };
  Bytes short_header = good.Build();
  short_header.resize(100);
  Bytes no_palette = good.Build();
  no_palette.resize(128 + good.data.size() + 700);
  const Bytes damaged[] = {
      short_header,
      no_palette,
      with([](PcxImage& p) { p.xmin = 5; }),                          // XMax below XMin
      with([](PcxImage& p) { p.ymin = 2; }),                          // YMax below YMin
      with([](PcxImage& p) { p.bytes_per_line = 3; }),                // rows shorter than the width
      with([](PcxImage& p) { p.planes = 0; }),
      // Version 3 has no trailing palette for the rows to run into.
      with([](PcxImage& p) { p.version = 3; p.data = {0xC4, 0x01, 0xC3}; p.palette = false; }),
      with([](PcxImage& p) { p.version = 3; p.encoding = 0; p.palette = false; }),
      with([](PcxImage& p) { p.xmax = 0xFFFF; p.ymax = 0xFFFF; p.bytes_per_line = 0xFFFF; }),
  };
  for (const Bytes& d : damaged) {
    TkaBitmap b;
    EXPECT_FALSE(LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromPcxStream(StreamOf(d).get()); }, b));
  }
}

TEST(Pcx, MutatedImagesLoadOpaqueOrRaiseAndChangeNothing) {
  const PcxImage good{.xmax = 4, .ymax = 3, .bytes_per_line = 6,
                      .data = {0xC6, 0x01, 0x02, 0x03, 0xC2, 0x04, 0xC5, 0x05, 0x06, 0xC1, 0xF0, 0x07, 0x08, 0x09,
                               0xC4, 0x0A, 0x0B}};
  int loaded = 0, refused = 0, ignored = 0;
  TkaBitmap b;
  for (const Bytes& input : Mutations(good.Build(), 3000)) {
    const bool pcx = !input.empty() && (input[0] == 0x0A || input[0] == 0xCD);
    if (!LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromPcxStream(StreamOf(input).get()); }, b, 5, 4)) {
      ++refused;
      continue;
    }
    if (!pcx) {
      ++ignored;
      TkaBitmap unchanged;
      Prepare(unchanged, 5, 4);
      ASSERT_EQ(Snapshot::Of(b), Snapshot::Of(unchanged));
      continue;
    }
    ++loaded;
    ASSERT_EQ(b.Width(), (input[8] | input[9] << 8) - (input[4] | input[5] << 8) + 1);
    for (TkaColor c : Pixels(b)) ASSERT_EQ(c >> 24, 255u);
  }
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
  EXPECT_GT(ignored, 5);
}

// ---- Bitmap resources ----

// Pixels of tests/core/fixture/rgb24.bmp and alpha32.bmp, top row first.
const std::vector<TkaColor> kRgb24{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
const std::vector<TkaColor> kAlpha32{0xFF1E140A, 0x803C3228, 0x00000000, 0xC85A5046};

TEST(BitmapResource, LoadsBitmapsOfAnotherModule) {
  TkaBitmap b;
  b.LoadFromResource(L"ka_bitmap_res.dll", L"KA_RGB24");
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(Pixels(b), kRgb24);
  EXPECT_FALSE(b.AlphaBlend());

  b.LoadFromResource(L"ka_bitmap_res.dll", L"KA_ALPHA32");
  EXPECT_EQ(Pixels(b), kAlpha32);
  EXPECT_TRUE(b.AlphaBlend());
}

TEST(BitmapResource, MissingNamesAndModulesChangeNothing) {
  // The test program has a KA_RGB24 of its own: a module that cannot be loaded must not lead to it.
  const std::pair<const wchar_t*, const wchar_t*> missing[] = {
      {L"ka_bitmap_res.dll", L"KA_NO_SUCH_BITMAP"},
      {L"ka_no_such_module.dll", L"KA_RGB24"},
      {L"", L"KA_RGB24"},
  };
  for (const auto& [module, name] : missing) {
    TkaBitmap b;
    EXPECT_TRUE(LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromResource(module, name); }, b));
    TkaBitmap unchanged;
    Prepare(unchanged);
    EXPECT_EQ(Snapshot::Of(b), Snapshot::Of(unchanged)) << module << L" " << name;
  }
  // ... while the program's own KA_RGB24 is there to be found by name.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  TkaBitmap own;
  own.LoadFromResource(self, L"KA_RGB24");
  EXPECT_EQ(Pixels(own), kAlpha32);
}

TEST(BitmapResource, AHeaderClaimingMoreThanTheResourceIsNotTrusted) {
  TkaBitmap b;
  EXPECT_FALSE(LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromResource(L"ka_bitmap_res.dll", L"KA_HUGE_HEADER"); }, b));
}

// A copy of the resource module with one more bitmap resource, made by the test.
class TDamagedResourceModule {
 public:
  explicit TDamagedResourceModule(const std::vector<uint8_t>& Dib) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    path_ = std::wstring(dir) + L"ka_damaged_res_" + std::to_wstring(GetCurrentProcessId()) + L".dll";
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring original(self);
    original = original.substr(0, original.find_last_of(L"\\/") + 1) + L"ka_bitmap_res.dll";
    ok_ = CopyFileW(original.c_str(), path_.c_str(), FALSE) != FALSE;
    HANDLE update = ok_ ? BeginUpdateResourceW(path_.c_str(), FALSE) : nullptr;
    ok_ = update && UpdateResourceW(update, RT_BITMAP, L"KA_DAMAGED", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                    const_cast<uint8_t*>(Dib.data()), static_cast<DWORD>(Dib.size())) &&
          EndUpdateResourceW(update, FALSE);
  }
  ~TDamagedResourceModule() { DeleteFileW(path_.c_str()); }
  bool Made() const { return ok_; }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
  bool ok_ = false;
};

// A packed DIB: BITMAPINFOHEADER fields, then Extra bytes of zeros.
std::vector<uint8_t> PackedDib(uint32_t HeaderSize, int32_t Width, int32_t Height, uint16_t Bits, size_t Extra) {
  BITMAPINFOHEADER h{};
  h.biSize = HeaderSize;
  h.biWidth = Width;
  h.biHeight = Height;
  h.biPlanes = 1;
  h.biBitCount = Bits;
  std::vector<uint8_t> dib(sizeof h + Extra, 0);
  std::memcpy(dib.data(), &h, sizeof h);
  return dib;
}

// The system reads a bitmap resource as far as its header says: resources that do not hold what
// the header claims are refused before they are handed over, quickly and with the target kept.
TEST(BitmapResource, DamagedResourcesAreRefusedBeforeTheSystemReadsThem) {
  std::vector<uint8_t> short_header = PackedDib(40, 4, -16777216, 1, 0);
  short_header.resize(20);  // biSize 40 in a 20-byte resource
  const struct {
    const char* name;
    std::vector<uint8_t> dib;
  } cases[] = {
      {"header larger than the resource", short_header},
      {"bits far past the resource", PackedDib(40, 8000, 10000, 32, 20)},
      {"one row short", PackedDib(40, 4, 4, 32, 4 * 4 * 3)},
      {"no room for the colour table", PackedDib(40, 1, 1, 8, 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDamagedResourceModule module(c.dib);
    ASSERT_TRUE(module.Made());
    TkaBitmap b;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(LoadsOrKeeps([&](TkaBitmap& t) { t.LoadFromResource(module.Path(), L"KA_DAMAGED"); }, b));
    EXPECT_LT(GetTickCount64() - start, 2000u);
  }
  // The same module with a sound resource loads it.
  std::vector<uint8_t> sound = PackedDib(40, 2, 1, 32, 8);
  sound[40] = 0x11;
  TDamagedResourceModule module(sound);
  ASSERT_TRUE(module.Made());
  TkaBitmap b;
  b.LoadFromResource(module.Path(), L"KA_DAMAGED");
  EXPECT_EQ(b.Width(), 2);
}

}  // namespace
