// TPicture and its registry of graphic classes, JPEG, icons, the clipboard, and GDI objects
// given back after use.
#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <memory>

#include "vcl/clipbrd.h"
#include "vcl/jpeg.h"
#include "tests/common/gui_resources.h"
#include "vcl/pngimage.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

// A 16 x 8 picture: left half red, right half blue.
std::unique_ptr<TBitmap> Halves() {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(16, 8);
  b->Canvas()->Brush()->SetColor(clRed);
  b->Canvas()->FillRect(Rect(0, 0, 8, 8));
  b->Canvas()->Brush()->SetColor(clBlue);
  b->Canvas()->FillRect(Rect(8, 0, 16, 8));
  return b;
}

// Within the loss of a JPEG.
void ExpectNear(TColor actual, TColor expected) {
  // Compares the red, green and blue bytes one at a time, each within 24 of the expected value,
  // since JPEG coding loses detail.
  for (int shift : {0, 8, 16}) EXPECT_NEAR((actual >> shift) & 0xFF, (expected >> shift) & 0xFF, 24) << std::hex << actual;
}

// Each test makes a temporary directory named after the process id; File records each path so
// TearDown deletes those files before removing the directory, which fails if anything else is left
// in it.
class TempDir : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, path);
    dir_ = String(path) + L"ka_graphics_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir_.c_str(), nullptr);
  }
  void TearDown() override {
    for (const String& f : files_) DeleteFileW(f.c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  String File(const String& name) {
    files_.push_back(dir_ + L"\\" + name);
    return files_.back();
  }
  String dir_;
  std::vector<String> files_;
};

}  // namespace

TEST(GraphicRegistry, ExtensionsAndFilters) {
  EXPECT_EQ(GraphicExtension(TBitmap::StaticClass()), L"bmp");
  EXPECT_EQ(GraphicExtension(TPngImage::StaticClass()), L"png");
  EXPECT_EQ(GraphicExtension(TJPEGImage::StaticClass()), L"jpg");
  // The base class has no extension of its own.
  EXPECT_EQ(GraphicExtension(TGraphic::StaticClass()), L"") << "no format is registered for the base itself";
  EXPECT_EQ(FindGraphicClass(L"JPEG"), TJPEGImage::StaticClass());
  // Lookup by extension ignores case, and an unregistered extension such as gif gives nullptr.
  EXPECT_EQ(FindGraphicClass(L"gif"), nullptr);
  // For one class the filter holds an "All" entry and then the class's own, each written as
  // description|mask.
  EXPECT_EQ(GraphicFilter(TBitmap::StaticClass()), L"All (*.bmp)|*.bmp|Bitmaps (*.bmp)|*.bmp");
  const String all = GraphicFilter(TGraphic::StaticClass());
  // The base class's filter lists every registered mask, each one right after a ")|".
  for (const wchar_t* mask : {L"*.bmp", L"*.ico", L"*.png", L"*.jpg", L"*.jpeg"})
    EXPECT_NE(all.find(String(L")|") + mask), String::npos) << all;
}

TEST_F(TempDir, PictureChoosesTheGraphicClassByExtension) {
  auto halves = Halves();
  const struct {
    const wchar_t* name;
    TClass graphic_class;
  } cases[] = {{L"a.bmp", TBitmap::StaticClass()}, {L"a.PNG", TPngImage::StaticClass()}, {L"a.jpeg", TJPEGImage::StaticClass()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    const String file = File(c.name);
    TPicture picture;
    picture.Bitmap()->Assign(halves.get());
    // Saving keeps the held class: convert to the file's class first, as an application would.
    if (c.graphic_class != TBitmap::StaticClass()) {
      std::unique_ptr<TGraphic> converted(static_cast<TGraphic*>(c.graphic_class->Create()));
      converted->Assign(halves.get());
      picture.SetGraphic(converted.get());
    }
    picture.SaveToFile(file);
    TPicture loaded;
    int changes = 0;
    loaded.OnChange = [&](TObject*) { ++changes; };
    loaded.LoadFromFile(file);
    // Loading reports at least one change.
    EXPECT_GE(changes, 1);
    ASSERT_NE(loaded.Graphic(), nullptr);
    EXPECT_EQ(loaded.Graphic()->ClassType(), c.graphic_class);
    EXPECT_EQ(loaded.Width(), 16);
    EXPECT_EQ(loaded.Height(), 8);
    TBitmap drawn;
    // Assigning into a TBitmap gives one way to read the pixels of whatever class was loaded.
    drawn.Assign(loaded.Graphic());
    ExpectNear(drawn.Canvas()->Pixel(2, 4), clRed);
    ExpectNear(drawn.Canvas()->Pixel(13, 4), clBlue);
  }
  TPicture picture;
  // An unregistered extension raises EInvalidGraphic and a missing file EFOpenError; either way
  // the picture stays empty.
  EXPECT_THROW(picture.LoadFromFile(File(L"a.gif")), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile(File(L"missing.png")), EFOpenError);
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST(Picture, AssignBothWaysAndFormData) {
  auto halves = Halves();
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  // Assigning a graphic fires OnChange once and gives the picture a bitmap of its own.
  picture.Assign(halves.get());
  EXPECT_EQ(changes, 1);
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_NE(picture.Graphic(), halves.get()) << "the picture holds its own copy";
  // The picture hears changes to the bitmap it holds, so drawing on it fires OnChange again.
  picture.Bitmap()->Canvas()->SetPixel(0, 0, clLime);
  EXPECT_GT(changes, 1) << "drawing on the held bitmap reports a change";

  TPngImage png;
  // Assign also works from a picture into a graphic, taking the picture's pixels.
  png.Assign(&picture);  // picture -> graphic
  EXPECT_EQ(png.Pixel(0, 0), clLime);
  TPicture copy;
  copy.Assign(&png);
  EXPECT_EQ(copy.Graphic()->ClassType(), TPngImage::StaticClass());

  TMemoryStream data;
  // WriteData records the graphic's class with its data, so ReadData makes a TPngImage again and
  // consumes exactly the bytes written.
  copy.WriteData(&data);
  data.SetPosition(0);
  TPicture read;
  read.ReadData(&data);
  EXPECT_EQ(read.Graphic()->ClassType(), TPngImage::StaticClass());
  EXPECT_EQ(static_cast<TPngImage*>(read.Graphic())->Pixel(0, 0), clLime);
  EXPECT_EQ(data.Position(), data.Size());

  // Assigning null clears the graphic, and the size then reads 0.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Graphic(), nullptr);
  EXPECT_EQ(copy.Width(), 0);
}

TEST(Jpeg, DecodesEncodesAndRejectsDamagedFiles) {
  auto halves = Halves();
  TJPEGImage jpeg;
  jpeg.Assign(halves.get());
  TMemoryStream file;
  jpeg.SaveToStream(&file);
  const auto* bytes = static_cast<const uint8_t*>(file.Memory());
  const std::vector<uint8_t> good(bytes, bytes + file.Size());
  // A floor on the encoded size before the damage cases cut into it.
  ASSERT_GT(good.size(), 100u);

  auto load = [](TJPEGImage& target, const std::vector<uint8_t>& data) {
    TMemoryStream stream;
    // An empty vector writes nothing, leaving an empty stream.
    if (!data.empty()) stream.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
    stream.SetPosition(0);
    target.LoadFromStream(&stream);
  };
  TJPEGImage loaded;
  load(loaded, good);
  TBitmap bitmap;
  bitmap.Assign(&loaded);
  // A decoded JPEG assigns into a 24-bit bitmap.
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  ExpectNear(bitmap.Canvas()->Pixel(3, 3), clRed);

  TMemoryStream form_data;
  loaded.WriteData(&form_data);
  form_data.SetPosition(0);
  TJPEGImage read;
  read.ReadData(&form_data);
  EXPECT_EQ(read.Width(), 16);
  EXPECT_EQ(form_data.Position(), form_data.Size());

  std::vector<uint8_t> bad_marker(good);
  // JPEG data starts with FF D8; zeroing the second byte breaks that start marker.
  bad_marker[1] = 0x00;
  // The damaged inputs are an empty stream, the first half, a broken start marker and only the
  // first 20 bytes.
  const std::vector<uint8_t> damaged[] = {{}, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2)),
                                          bad_marker, std::vector<uint8_t>(good.begin(), good.begin() + 20)};
  for (const auto& d : damaged) {
    EXPECT_THROW(load(loaded, d), EInvalidGraphic) << d.size();
    // Each failure leaves the 16-wide image loaded before in place.
    EXPECT_EQ(loaded.Width(), 16);
  }
  // A frame header claiming a huge image is refused before the system's decoder sees it.
  size_t frame = 2;
  // Starting at offset 2, just past the start marker, the loop hops from segment to segment by
  // each big-endian length at frame + 2 until it reaches a frame marker, C0 to C2.
  while (frame + 9 < good.size() && !(good[frame] == 0xFF && good[frame + 1] >= 0xC0 && good[frame + 1] <= 0xC2))
    frame += 2 + (size_t{good[frame + 2]} << 8 | good[frame + 3]);
  ASSERT_LT(frame + 9, good.size());
  for (const uint16_t side : {65500, 16384}) {
    std::vector<uint8_t> huge(good);
    // In a frame header the height sits at frame + 5 and the width at frame + 7, both big-endian;
    // both are set to side.
    for (const size_t at : {frame + 5, frame + 7}) huge[at] = static_cast<uint8_t>(side >> 8), huge[at + 1] = static_cast<uint8_t>(side);
    const ULONGLONG start = GetTickCount64();
    EXPECT_THROW(load(loaded, huge), EInvalidGraphic) << side;
    // The huge image must be refused in under two seconds rather than after a long decode.
    EXPECT_LT(GetTickCount64() - start, 2000u);
    EXPECT_EQ(loaded.Width(), 16);
  }
}

TEST(Icon, LoadsIcoFilesAndRejectsDamagedOnes) {
  // One 2 x 2 32-bit image: BITMAPINFOHEADER (double height), four pixels, a 2-row AND mask.
  std::vector<uint8_t> image(40, 0);
  // biSize 40, width 2 and height 4, twice the icon's 2 rows, because the header covers both the
  // colour image and the AND mask.
  const int32_t header[] = {40, 2, 4};
  std::memcpy(image.data(), header, sizeof(header));
  image[12] = 1;   // planes
  image[14] = 32;  // bits
  for (int i = 0; i < 4; ++i) image.insert(image.end(), {0, 0, 255, 255});  // opaque red
  // Two mask rows padded to four bytes each give 8 zero bytes, so every pixel shows.
  image.insert(image.end(), 8, 0);
  // The directory holds reserved 0, type 1 and count 1; the entry then holds width 2, height 2,
  // colour count 0, reserved 0, planes 1 and bit count 32.
  std::vector<uint8_t> file = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
  // The entry ends with the image's byte count, 64, and its offset, 22, which is the 6-byte
  // directory plus the 16-byte entry.
  const uint32_t tail[] = {static_cast<uint32_t>(image.size()), 22};
  file.insert(file.end(), reinterpret_cast<const uint8_t*>(tail), reinterpret_cast<const uint8_t*>(tail) + 8);
  file.insert(file.end(), image.begin(), image.end());
  auto load = [](TIcon& icon, const std::vector<uint8_t>& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    icon.LoadFromStream(&stream);
  };
  TIcon icon;
  load(icon, file);
  EXPECT_EQ(icon.Width(), 2);
  EXPECT_EQ(icon.Height(), 2);
  TMemoryStream saved;
  icon.SaveToStream(&saved);
  // Saving writes back a file of the same 86 bytes.
  EXPECT_EQ(saved.Size(), static_cast<int64_t>(file.size()));

  std::vector<uint8_t> wrong_type(file), beyond(file), huge(file), short_mask(file);
  // Type 2 is not an icon.
  wrong_type[2] = 2;
  // The low byte of the offset at 18 becomes 240, past the end of the 86-byte file.
  beyond[18] = 0xF0;  // image offset past the end
  // The image's header claims 2 x 16777218 (double height): far more than its bits.
  const int32_t huge_size[] = {2, 2 * 16777218};
  // Offset 22 + 4 is the width field of the image's header, with the height right after it.
  std::memcpy(&huge[22 + 4], huge_size, sizeof huge_size);
  short_mask.resize(short_mask.size() - 4);  // the AND mask's last row missing
  const uint32_t short_size = static_cast<uint32_t>(image.size() - 4);
  // The entry's byte count at 14 drops by 4 to match the cut file, so only the mask comes up
  // short.
  std::memcpy(&short_mask[6 + 8], &short_size, 4);
  // The first case cuts the file to 30 bytes, inside the image header.
  for (const auto& bad : {std::vector<uint8_t>(file.begin(), file.begin() + 30), wrong_type, beyond, huge, short_mask}) {
    EXPECT_THROW(load(icon, bad), EInvalidGraphic);
    EXPECT_EQ(icon.Width(), 2);
  }
}

TEST(Icon, DrawsItsHandle) {
  TIcon icon;
  EXPECT_TRUE(icon.Empty());
  // CopyIcon gives the TIcon a handle of its own, apart from the shared system icon that LoadIconW
  // returns.
  icon.SetHandle(static_cast<HICON>(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION))));
  EXPECT_FALSE(icon.Empty());
  EXPECT_GT(icon.Width(), 0);
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(icon.Width(), icon.Height());
  target.Canvas()->Brush()->SetColor(clLime);
  target.Canvas()->FillRect(Rect(0, 0, target.Width(), target.Height()));
  target.Canvas()->Draw(0, 0, &icon);
  int changed = 0;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) changed += target.Canvas()->Pixel(x, y) != clLime;
  EXPECT_GT(changed, 0);
  // An icon cannot be resized: SetWidth raises.
  EXPECT_THROW(icon.SetWidth(3), EInvalidGraphicOperation);
}

TEST(Clipboard, BitmapRoundTrip) {
  auto halves = Halves();
  // Assigning a bitmap puts a DIB on the clipboard.
  Clipboard()->Assign(halves.get());
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  TBitmap back;
  back.Assign(Clipboard());
  EXPECT_EQ(back.Width(), 16);
  EXPECT_EQ(back.Height(), 8);
  EXPECT_EQ(back.Canvas()->Pixel(1, 1), clRed);
  EXPECT_EQ(back.Canvas()->Pixel(15, 7), clBlue);

  TPicture picture;
  TPngImage png;
  png.Assign(halves.get());
  picture.Assign(&png);
  Clipboard()->Assign(&picture);  // a picture of another class goes as a bitmap
  TPicture from_clipboard;
  from_clipboard.Assign(Clipboard());
  // The picture read back holds a TBitmap, though a PNG was put in.
  ASSERT_NE(dynamic_cast<TBitmap*>(from_clipboard.Graphic()), nullptr);
  EXPECT_EQ(from_clipboard.Bitmap()->Canvas()->Pixel(12, 2), clBlue);

  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_DIB));
  // With nothing on the clipboard, Assign raises and the bitmap keeps its 16 x 8 pixels.
  EXPECT_THROW(back.Assign(Clipboard()), EInvalidGraphic);
  EXPECT_EQ(back.Width(), 16);
}

TEST(GdiObjects, CreatingDrawingAndFreeingGraphicsGivesEveryObjectBack) {
  // One round makes, draws and frees bitmaps in five formats with palettes and transparency, a PNG
  // with alpha, a picture and a failed PNG load; each GDI object it makes must be gone by the end
  // of the round.
  auto round = [] {
    auto halves = Halves();
    TBitmap target;
    target.SetSize(20, 20);
    target.Canvas()->Font()->SetStyle({fsBold});
    target.Canvas()->TextOut(0, 0, L"x");
    target.Canvas()->Pen()->SetWidth(2);
    target.Canvas()->Ellipse(0, 0, 10, 10);
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
      TBitmap b;
      b.Assign(halves.get());
      b.SetPixelFormat(f);
      // Reading the palette is part of the round, so any palette it makes is counted too.
      b.Palette();
      b.SetTransparent(true);
      target.Canvas()->Draw(0, 0, &b);
    }
    TPngImage png;
    png.Assign(halves.get());
    png.CreateAlpha();
    target.Canvas()->StretchDraw(Rect(0, 0, 20, 20), &png);
    TPicture picture;
    picture.Assign(&png);
    TMemoryStream stream;
    halves->SaveToStream(&stream);
    stream.SetPosition(0);
    picture.Bitmap()->LoadFromStream(&stream);
    try {
      TMemoryStream empty;
      png.LoadFromStream(&empty);
    } catch (const EInvalidGraphic&) {
    }
  };
  round();  // first use creates what lives for the process (system palette, fonts)
  // GdiObjects gives the count of GDI objects; the probe brush shows the count rises by one for
  // each object made.
  const DWORD before = GdiObjects();
  HBRUSH probe = CreateSolidBrush(0);
  ASSERT_EQ(GdiObjects(), before + 1) << "the count follows objects";
  DeleteObject(probe);
  // Fifty more rounds must leave the count exactly where it was.
  for (int i = 0; i < 50; ++i) round();
  EXPECT_EQ(GdiObjects(), before);
}

namespace {

// A component with a picture and a PNG published, as the library's picture and PNG items have.
class TPictureHolder : public TComponent {
  VCL_CLASS(TPictureHolder, TComponent)

 public:
  explicit TPictureHolder(TComponent* owner) : TComponent(owner) {}
  // Registers Picture and Png with their getters and setters, so that form files read and write
  // them.
  static void DefinePublished(TPropertyTable& t) {
    t.Property(L"Picture", &TPictureHolder::Picture, &TPictureHolder::SetPicture);
    t.Property(L"Png", &TPictureHolder::Png, &TPictureHolder::SetPng);
  }
  TPicture* Picture() { return &picture_; }
  // The setters copy the given value with Assign, so the holder keeps owning its own picture and
  // PNG.
  void SetPicture(TPicture* value) { picture_.Assign(value); }
  TPngImage* Png() { return &png_; }
  void SetPng(TPngImage* value) { png_.Assign(value); }

 private:
  TPicture picture_;
  TPngImage png_;
};

}  // namespace

TEST(Picture, FormFilesKeepPicturesAndGraphics) {
  auto halves = Halves();
  TPictureHolder written(nullptr);
  written.SetName(L"Holder");
  written.Picture()->Assign(halves.get());
  written.Png()->Assign(halves.get());
  TMemoryStream form;
  WriteComponent(&form, &written);
  const std::string text(static_cast<const char*>(form.Memory()), static_cast<size_t>(form.Size()));
  // Graphics go into the text form as Data blocks in braces.
  EXPECT_NE(text.find("Picture.Data = {"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find("Png.Data = {"), std::string::npos);

  form.SetPosition(0);
  TPictureHolder read(nullptr);
  ReadComponent(&form, &read);
  // The bitmap held before writing comes back as a TBitmap, blue on its right half.
  ASSERT_NE(dynamic_cast<TBitmap*>(read.Picture()->Graphic()), nullptr);
  EXPECT_EQ(read.Picture()->Bitmap()->Canvas()->Pixel(12, 3), clBlue);
  EXPECT_EQ(read.Png()->Pixel(1, 1), clRed);

  TPictureHolder empty(nullptr);
  empty.SetName(L"Empty");
  TMemoryStream empty_form;
  WriteComponent(&empty_form, &empty);
  const std::string empty_text(static_cast<const char*>(empty_form.Memory()), static_cast<size_t>(empty_form.Size()));
  // A holder whose graphics are empty writes no Data line at all.
  EXPECT_EQ(empty_text.find("Data"), std::string::npos) << "empty graphics write no data";
}
