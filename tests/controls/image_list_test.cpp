// The picture list: its items, item assignment and the form file with pictures of several
// formats.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ka_imagelist.h"
#include "tests/controls/png_fixture.h"
#include "vcl/forms.h"
#include "vcl/jpeg.h"
#include "vcl/pngimage.h"
#include "vcl/streaming.h"

namespace {

using ka_imagelist::TkaImageItem;
using ka_imagelist::TkaImageList;

// Fills the whole Width x Height bitmap with one colour, so the tests below can check a picture's
// size and, after reading back, one pixel's colour.
void Solid(vcl::TBitmap* Bitmap, int Width, int Height, vcl::TColor Color) {
  Bitmap->SetSize(Width, Height);
  Bitmap->Canvas()->Brush()->SetColor(Color);
  Bitmap->Canvas()->FillRect(vcl::Rect(0, 0, Width, Height));
}

// Assign takes the source item's picture but not its tag: second keeps tag 9 while gaining a 3 x 2
// picture object of its own.
TEST(ImageList, ItemsOwnTheirPicturesAndAssignCopiesOnlyThePicture) {
  TkaImageList list(nullptr);
  TkaImageItem* first = list.Images()->Add();
  TkaImageItem* second = list.Images()->Add();
  EXPECT_EQ(list.Images()->Count(), 2);
  // The collection reports the list as its owner.
  EXPECT_EQ(list.Images()->GetOwner(), &list);
  EXPECT_EQ(first->GetDisplayName(), L"TkaImageItem");
  Solid(first->Picture()->Bitmap(), 3, 2, RGB(1, 2, 3));
  first->SetTag(5);
  second->SetTag(9);
  second->Assign(first);
  EXPECT_EQ(second->Tag(), 9);
  EXPECT_EQ(second->Picture()->Width(), 3);
  EXPECT_NE(second->Picture(), first->Picture());
  // The picture is a copy: changing the source changes nothing here.
  first->Picture()->Bitmap()->SetSize(7, 7);
  EXPECT_EQ(second->Picture()->Width(), 3);
  vcl::TStringList other;
  // An object that is not an item is refused with EConvertError, and the picture copied earlier
  // stays 3 wide.
  EXPECT_THROW(second->Assign(&other), vcl::EConvertError);
  EXPECT_EQ(second->Picture()->Width(), 3);

  // Assigning a collection copies its items into the list's own one.
  TkaImageList copy(nullptr);
  ka_imagelist::TkaImageCollection* own = copy.Images();
  copy.SetImages(list.Images());
  // The collection object is the same one as before SetImages, so anything holding it still sees
  // the copied items.
  EXPECT_EQ(copy.Images(), own);
  EXPECT_EQ(copy.Images()->Count(), 2);
  EXPECT_EQ(copy.Images()->Items(1)->Picture()->Width(), 3);
}

// Writes a form whose list holds a bitmap, a PNG, a JPEG and an empty item, reads it into a second
// form, and checks each item's graphic class, size and tag.
TEST(ImageList, FormFileKeepsPicturesOfEveryFormat) {
  // ReadComponent needs the class registered to create the list from the class name in the stream.
  vcl::RegisterClasses({TkaImageList::StaticClass()});
  vcl::TForm form(nullptr);
  auto* list = new TkaImageList(&form);
  list->SetName(L"Pictures");
  Solid(list->Images()->Add()->Picture()->Bitmap(), 5, 4, RGB(200, 10, 20));
  vcl::TPngImage png;
  png.Assign(png_test::SolidPng(6, 3, 0x102030, 128).get());
  list->Images()->Add()->Picture()->SetGraphic(&png);
  vcl::TBitmap source;
  Solid(&source, 8, 8, RGB(0, 128, 255));
  vcl::TJPEGImage jpeg;
  jpeg.Assign(&source);
  list->Images()->Add()->Picture()->SetGraphic(&jpeg);
  // The fourth item checks that no graphic is read back as null.
  list->Images()->Add();  // no picture
  list->Images()->Items(1)->SetTag(42);

  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, &form);
  // Rewinds, as the write left the position at the end.
  stream.SetPosition(0);
  vcl::TForm copy(nullptr);
  vcl::ReadComponent(&stream, &copy);
  auto* read = dynamic_cast<TkaImageList*>(copy.FindComponent(L"Pictures"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Images()->Count(), 4);
  struct Expect {
    vcl::TClass cls;
    int width, height;
  };
  // One row for each of the first three items, in the order they were added.
  const Expect expected[] = {{vcl::TBitmap::StaticClass(), 5, 4},
                             {vcl::TPngImage::StaticClass(), 6, 3},
                             {vcl::TJPEGImage::StaticClass(), 8, 8}};
  for (int i = 0; i < 3; ++i) {
    vcl::TGraphic* g = read->Images()->Items(i)->Picture()->Graphic();
    ASSERT_NE(g, nullptr) << i;
    EXPECT_EQ(g->ClassType(), expected[i].cls) << i;
    EXPECT_EQ(g->Width(), expected[i].width) << i;
    EXPECT_EQ(g->Height(), expected[i].height) << i;
  }
  // Point (2, 2) lies inside the 5 x 4 fill, so it must keep the colour written.
  EXPECT_EQ(read->Images()->Items(0)->Picture()->Bitmap()->Canvas()->Pixel(2, 2), RGB(200, 10, 20));
  EXPECT_EQ(read->Images()->Items(1)->Tag(), 42);
  EXPECT_EQ(read->Images()->Items(3)->Picture()->Graphic(), nullptr);
}

}  // namespace
