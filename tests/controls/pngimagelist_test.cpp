// PNG image list and PNG storage: entries and placeholders in step, names, size changes, drawing
// of every colour type enabled and disabled, out-of-range indexes and form files.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/ka_pngimagelist.h"
#include "tests/controls/png_fixture.h"
#include "vcl/streaming.h"

namespace {

using namespace ka_pngimagelist;
using namespace png_test;

// The names of the entries in index order.
std::vector<String> Names(TkaPngImageItems* items) {
  std::vector<String> names;
  for (int i = 0; i < items->Count(); ++i) names.push_back(items->Items(i)->Name());
  return names;
}

// Half opacity as disabled drawing gives it: alpha / 256 * 128, halves to even.
uint8_t Halved(uint8_t a) { return static_cast<uint8_t>(std::nearbyint(a / 2.0)); }

TEST(PngImageList, EveryEntryHasOnePlaceholder) {
  // A new list is 16 pixels wide and holds no placeholders.
  TkaPngImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  EXPECT_EQ(list.Count(), 0);
  TkaPngImageItems* items = list.PngImages();
  for (int i = 0; i < 3; ++i) items->Add();
  // New entries take default names from their index at creation, and the list's Count follows the
  // number of entries.
  EXPECT_EQ(Names(items), (std::vector<String>{L"PngImage0", L"PngImage1", L"PngImage2"}));
  EXPECT_EQ(list.Count(), 3);

  items->Items(1)->SetName(L"Arrow");
  // Deleting entry 0 renames nothing: the last entry keeps the name PngImage2.
  items->Delete(0);
  EXPECT_EQ(Names(items), (std::vector<String>{L"Arrow", L"PngImage2"}));
  EXPECT_EQ(list.Count(), 2);

  items->Insert(0);  // made at the end, then moved: named after the end
  items->Items(2)->SetIndex(1);
  // The order is now the inserted entry, the old PngImage2 moved to 1, then Arrow; two entries may
  // share a name.
  EXPECT_EQ(Names(items), (std::vector<String>{L"PngImage2", L"PngImage2", L"Arrow"}));
  EXPECT_EQ(list.Count(), 3);

  TkaPngImageList other(nullptr);
  static_cast<TkaPngImageItem*>(other.PngImages()->Add())->SetName(L"Only");
  // The other list's entries replace this list's, and the other keeps its own.
  list.SetPngImages(other.PngImages());
  EXPECT_EQ(Names(items), std::vector<String>{L"Only"});
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(other.Count(), 1);

  items->Clear();
  EXPECT_EQ(list.Count(), 0);
  // These entries are left for the destructor to remove.
  for (int i = 0; i < 4; ++i) items->Add();
  // Destroying the list with entries deletes every placeholder without error.
}

TEST(PngImageList, NewSizeDropsEveryEntry) {
  TkaPngImageList list(nullptr);
  list.PngImages()->Add();
  list.PngImages()->Add();
  // Setting the width it already has is not a change.
  list.SetPngWidth(16);
  EXPECT_EQ(list.PngImages()->Count(), 2) << "the same size keeps the entries";
  list.SetPngHeight(24);
  // Changing a dimension drops every entry and its placeholder, and Height reports the new value.
  EXPECT_EQ(list.PngImages()->Count(), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Height(), 24);
  list.PngImages()->Add();
  list.SetPngWidth(32);
  EXPECT_EQ(list.PngImages()->Count(), 0);
  EXPECT_EQ(list.GetPngWidth(), 32);
}

TEST(PngImageItems, DisplayNameAndAssignment) {
  TkaPngImageList list(nullptr);
  TkaPngImageStorage storage(nullptr);
  auto* entry = static_cast<TkaPngImageItem*>(list.PngImages()->Add());
  auto* stored = static_cast<TkaPngStorageImageItem*>(storage.PngImages()->Add());
  stored->SetName(L"Logo");
  auto png = SolidPng(3, 2, 0xFF0000);
  stored->SetPngImage(png.get());
  // A storage item takes its size from its picture, here 3 x 2.
  EXPECT_EQ(stored->GetWidth(), 3);
  EXPECT_EQ(stored->GetHeight(), 2);

  auto* copy = static_cast<TkaPngStorageImageItem*>(storage.PngImages()->Add());
  // Assign copies the name and a separate picture; the pixel at (2, 1) is the bottom-right corner
  // of the red image.
  copy->Assign(stored);
  EXPECT_EQ(copy->Name(), L"Logo");
  EXPECT_EQ(copy->PngImage()->Pixel(2, 1), vcl::clRed);
  EXPECT_NE(copy->PngImage(), stored->PngImage()) << "a copy, not the same picture";

  // A list entry and a storage item cannot be assigned to each other in either direction.
  EXPECT_THROW(entry->Assign(stored), vcl::EConvertError);
  EXPECT_THROW(stored->Assign(entry), vcl::EConvertError);
  entry->SetName(L"");
  // With an empty name the display name falls back to the class name.
  EXPECT_EQ(entry->GetDisplayName(), L"TkaPngImageItem");
  EXPECT_EQ(stored->GetDisplayName(), L"Logo");
}

// Each colour type drawn through the list, enabled and disabled, on black: every pixel is its
// colour at its opacity, halved when disabled; the stored image does not change.
TEST(PngImageList, DrawsEveryColourType) {
  for (const PngCase& c : AllPngCases()) {
    SCOPED_TRACE(c.name);
    TkaPngImageList list(nullptr);
    // The list's size matches the 5 x 1 image, so it is drawn unscaled, one image pixel per
    // surface pixel.
    list.SetPngWidth(kPixels);
    list.SetPngHeight(1);
    auto png = MakePng(c);
    list.PngImages()->Add();
    list.PngImages()->Items(0)->SetPngImage(png.get());
    for (bool enabled : {true, false}) {
      Surface surface(kPixels, 1);
      // Arguments: canvas, x, y, index and whether enabled.
      list.Draw(surface.canvas(), 0, 0, 0, enabled);
      for (int x = 0; x < kPixels; ++x) {
        // For "RGBA" pixel 1, colour 0xC86432 at opacity 254, this expects 0xC76331 enabled and,
        // at Halved(254) = 127, 0x633118 disabled.
        const uint8_t a = enabled ? c.alpha[x] : Halved(c.alpha[x]);
        EXPECT_TRUE(Near(surface.at(x, 0), OnBlack(c.colour[x], a))) << "pixel " << x << (enabled ? "" : " disabled");
      }
    }
    // Neither draw changed the stored picture's colour type or opacities.
    TkaPngImage* kept = list.PngImages()->Items(0)->PngImage();
    EXPECT_EQ(kept->Header().ColorType, c.color_type);
    EXPECT_EQ(ka_pngimage::PixelAlpha(kept), c.alpha);
  }
}

// The worked values of half opacity, exactly, for each kind of transparency.
TEST(MakeImageBlended, HalvesEveryOpacity) {
  // Each row is Halved of the case's opacities: 255 gives 128, 3 gives 2, 5 gives 2 and 1 gives 0,
  // while a pixel made transparent by tRNS stays 0; cases not listed are not checked.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> expected = {
      {"palette tRNS", {0, 64, 128, 128, 128}},  // the entries' own alpha is halved, not dropped
      {"palette 4-bit tRNS", {0, 64, 128, 128, 128}},
      {"grey 2-bit", {128, 128, 128, 128, 128}},
      {"grey", {128, 128, 128, 128, 128}},
      {"grey tRNS", {128, 0, 128, 128, 128}},
      {"grey alpha", {128, 127, 2, 2, 0}},
      {"RGB tRNS", {128, 0, 128, 128, 128}},
      {"RGBA", {128, 127, 2, 2, 0}},
      {"RGBA 16-bit", {128, 64, 32, 0, 128}},
  };
  for (const auto& [name, alpha] : expected) {
    SCOPED_TRACE(name);
    const auto& cases = AllPngCases();
    // Looks the case up by name; a name missing from AllPngCases fails this entry only.
    const auto c = std::find_if(cases.begin(), cases.end(), [&](const PngCase& k) { return k.name == name; });
    ASSERT_NE(c, cases.end());
    auto png = MakePng(*c);
    MakeImageBlended(png.get(), 127);
    EXPECT_EQ(ka_pngimage::PixelAlpha(png.get()), alpha);
    // Only opacity changes: each colour still reads as the case's, converted to the platform's
    // byte order.
    for (int x = 0; x < kPixels; ++x) EXPECT_EQ(png->Pixel(x, 0), ToTColor(c->colour[x])) << "colours kept, pixel " << x;
  }
}

TEST(PngImageList, ListScalesStorageKeepsNaturalSize) {
  auto png = SolidPng(2, 2, 0x0000FF);
  TkaPngImageList list(nullptr);
  // A list of 4 x 4 stretches the 2 x 2 picture, while storage draws it at its own size.
  list.SetPngWidth(4);
  list.SetPngHeight(4);
  list.PngImages()->Add();
  list.PngImages()->Items(0)->SetPngImage(png.get());
  TkaPngImageStorage storage(nullptr);
  static_cast<TkaPngStorageImageItem*>(storage.PngImages()->Add())->SetPngImage(png.get());

  Surface from_list(6, 6), from_storage(6, 6);
  list.Draw(from_list.canvas(), 1, 1, 0, true);
  // Storage takes the index first, where the list takes it after the position.
  storage.Draw(0, from_storage.canvas(), 1, 1, true);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // Drawn at (1, 1), the list covers columns and rows 1 to 4 and the storage 1 to 2;
      // everything else stays black.
      const bool in_list = x >= 1 && x < 5 && y >= 1 && y < 5, in_storage = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_EQ(from_list.at(x, y), in_list ? 0x0000FFu : 0u) << x << "," << y;
      EXPECT_EQ(from_storage.at(x, y), in_storage ? 0x0000FFu : 0u) << x << "," << y;
    }
}

TEST(PngImageList, IndexOutsideTheEntriesDrawsNothing) {
  auto png = SolidPng(2, 2, 0xFFFFFF);
  TkaPngImageList list(nullptr);
  // Index 0 exists in both, so -1, 1 and 7 fall outside both collections.
  list.PngImages()->Add();  // an empty entry at 0
  TkaPngImageStorage storage(nullptr);
  static_cast<TkaPngStorageImageItem*>(storage.PngImages()->Add())->SetPngImage(png.get());
  Surface surface(20, 20);
  for (int index : {-1, 1, 7}) {
    for (bool enabled : {true, false}) {
      EXPECT_NO_THROW(list.Draw(surface.canvas(), 0, 0, index, enabled));
      EXPECT_NO_THROW(storage.Draw(index, surface.canvas(), 0, 0, enabled));
    }
  }
  // 20 x 20 pixels, all still black.
  EXPECT_EQ(surface.pixels(), std::vector<uint32_t>(400, 0));
}

// A root that stores the components it owns, as a form does.
class THolder : public vcl::TComponent {
  VCL_CLASS(THolder, vcl::TComponent)
 public:
  using vcl::TComponent::TComponent;
  // Hands each owned component to the writer, so WriteComponent stores the list and storage inside
  // the holder.
  void GetChildren(vcl::TGetChildProc Proc, vcl::TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }
};

TEST(PngImageList, FormFilesKeepEntriesOfEveryColourType) {
  // Registered so the reader can create each component by its class name.
  vcl::RegisterClasses({THolder::StaticClass(), TkaPngImageList::StaticClass(), TkaPngImageStorage::StaticClass()});
  const auto& cases = AllPngCases();
  THolder written(nullptr);
  written.SetName(L"Holder");
  auto* list = new TkaPngImageList(&written);
  list->SetName(L"Icons");
  // Only the width is set; the height stays at the default 16 checked after reading.
  list->SetPngWidth(24);
  auto* storage = new TkaPngImageStorage(&written);
  storage->SetName(L"Pictures");
  for (const PngCase& c : cases) {
    auto png = MakePng(c);
    list->PngImages()->Add();
    // Entries are added after the size is set, since a size change drops them.
    list->PngImages()->Items(list->PngImages()->Count() - 1)->SetPngImage(png.get());
    static_cast<TkaPngStorageImageItem*>(storage->PngImages()->Add())->SetPngImage(png.get());
  }
  list->PngImages()->Items(0)->SetName(L"First");
  vcl::TMemoryStream form;
  vcl::WriteComponent(&form, &written);
  const std::string text(static_cast<const char*>(form.Memory()), static_cast<size_t>(form.Size()));
  EXPECT_EQ(text.find("PngWidth = 5"), std::string::npos) << "a storage item's size is not written";

  form.SetPosition(0);
  THolder read(nullptr);
  vcl::ReadComponent(&form, &read);
  auto* read_list = dynamic_cast<TkaPngImageList*>(read.FindComponent(L"Icons"));
  auto* read_storage = dynamic_cast<TkaPngImageStorage*>(read.FindComponent(L"Pictures"));
  ASSERT_TRUE(read_list && read_storage);
  EXPECT_EQ(read_list->Width(), 24);
  EXPECT_EQ(read_list->Height(), 16);
  // Reading sets the width of 24 as well as the entries, yet none are dropped as a size change
  // outside loading would.
  ASSERT_EQ(read_list->PngImages()->Count(), static_cast<int>(cases.size())) << "kept while loading";
  EXPECT_EQ(read_list->Count(), read_list->PngImages()->Count());
  ASSERT_EQ(read_storage->PngImages()->Count(), static_cast<int>(cases.size()));
  EXPECT_EQ(read_list->PngImages()->Items(0)->Name(), L"First");
  // An unnamed storage item keeps its default name through the file.
  EXPECT_EQ(read_storage->PngImages()->Items(1)->Name(), L"PngImage1");
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Both the list's and the storage's picture must keep the case's header and opacities and
    // match a fresh decode pixel by pixel.
    for (TkaPngImage* png : {read_list->PngImages()->Items(int(i))->PngImage(),
                             read_storage->PngImages()->Items(int(i))->PngImage()}) {
      EXPECT_EQ(png->Header().ColorType, cases[i].color_type);
      EXPECT_EQ(png->Header().BitDepth, cases[i].depth);
      EXPECT_EQ(ka_pngimage::PixelAlpha(png), cases[i].alpha);
      for (int x = 0; x < kPixels; ++x) EXPECT_EQ(png->Pixel(x, 0), MakePng(cases[i])->Pixel(x, 0));
    }
  }
}

}  // namespace
