// Register as the IDE sees it: the palette, the resources of the DLL, and which editor the host
// chooses for which class and property.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_pngimagelist.h"
#include "design/ka_anilistdesigner.h"
#include "design/ka_reg.h"
#include "design_fixture.h"
#include "effects/ka_ani.h"
#include "vcl/formtext.h"
#include "vcl/streaming.h"

namespace {

using namespace design_test;
using ka_controls::TkaNoteBook;
using ka_controls::TkaPageViewer;
using ka_controls::TkaPageViewerPage;
using vcl::String;

// Each resource name is the uppercase class name of a palette component, in palette order.
const wchar_t* const kPaletteBitmaps[] = {
    L"TKAANIMATIONLIST", L"TKAANIMATIONFORM", L"TKALAYEREDSPLASHFORM", L"TKAIMAGELIST", L"TKAIMAGE",
    L"TKAXBUTTON",       L"TKABUTTONLABEL",   L"TKAXLABEL",            L"TKAREFLECTLABEL", L"TKAPNGIMAGELIST",
    L"TKAPNGXBUTTON",    L"TKAPNGIMAGESTORAGE", L"TKAPNGIMAGEVIEW",    L"TKAPANEL",        L"TKANOTEBOOK",
    L"TKATOOLBAREX",     L"TKAPNGIMAGEPANEL", L"TKAPAGEVIEWER"};

using Registration = DesignSession;

TEST_F(Registration, PalettePageHoldsTheComponentsInOrder) {
  std::vector<String> names;
  // The classes registered on the named palette page, in the order they are listed there.
  for (vcl::TClass c : vcl::PaletteClasses(L"Kaleidra")) names.push_back(c->ClassName());
  const std::vector<String> expected = {
      L"TkaAnimationList", L"TkaAnimationForm", L"TkaLayeredSplashForm", L"TkaImageList",  L"TkaImage",
      L"TkaXButton",       L"TkaButtonLabel",   L"TkaXLabel",            L"TkaReflectLabel", L"TkaPngImageList",
      L"TkaPngXButton",    L"TkaPngImageStorage", L"TkaPngImageView",  L"TkaPanel",        L"TkaNoteBook",
      L"TkaToolBarEx",     L"TkaPngImagePanel", L"TkaPageViewer"};
  EXPECT_EQ(names, expected);
  // Each with its icon in the DLL, named after the class.
  DllResources dll;
  for (const String& name : names)
    EXPECT_NE(FindResourceW(dll.Module(), vcl::UpperCase(name).c_str(), RT_BITMAP), nullptr) << name.c_str();
  // Every component lies on this single page.
  ASSERT_EQ(vcl::PalettePages().size(), 1u);
  EXPECT_EQ(vcl::PalettePages()[0].Name, L"Kaleidra");
}

TEST_F(Registration, AnimationsAndViewerPagesLoadFromFormFilesWithoutIcon) {
  // Both classes are unregistered first, so the GetClass checks below prove that Register
  // registers them again.
  vcl::UnRegisterClass(TkaPageViewerPage::StaticClass());
  vcl::UnRegisterClass(ka_ani::TkaAnimation::StaticClass());
  ka_reg::Register();
  for (vcl::TClass c : {TkaPageViewerPage::StaticClass(), ka_ani::TkaAnimation::StaticClass()}) {
    EXPECT_EQ(vcl::GetClass(c->ClassName()), c);
    // Neither class may appear on any palette page.
    for (const vcl::TPalettePage& page : vcl::PalettePages())
      EXPECT_EQ(std::count(page.Classes.begin(), page.Classes.end(), c), 0) << page.Name;
  }
  // Only TkaAnimation is checked for the no-icon mark.
  EXPECT_TRUE(vcl::IsNoIconClass(ka_ani::TkaAnimation::StaticClass()));

  // The form text nests a TkaAnimation inside a list and places a page viewer page directly on the
  // form. Reading it works only when both classes are registered by name.
  const char text[] =
      "object Holder: TForm\n"
      "  object List: TkaAnimationList\n"
      "    object Fade: TkaAnimation\n"
      "      Time = 300\n"
      "    end\n"
      "  end\n"
      "  object Page1: TkaPageViewerPage\n"
      "    BGImageIndex = 2\n"
      "  end\n"
      "end\n";
  vcl::TMemoryStream stream;
  stream.WriteBuffer(text, static_cast<int64_t>(std::strlen(text)));
  stream.SetPosition(0);
  vcl::TForm holder(nullptr);
  // The objects are read into the existing holder form, so they can then be found by name among
  // its components.
  vcl::ReadComponent(&stream, &holder);
  auto* fade = dynamic_cast<ka_ani::TkaAnimation*>(holder.FindComponent(L"Fade"));
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->Time(), 300);
  auto* page = dynamic_cast<TkaPageViewerPage*>(holder.FindComponent(L"Page1"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->BGImageIndex(), 2);
}

// Every palette bitmap of the DLL: a 24 x 24 bottom-up DIB of 4 bits per pixel with the
// standard 16-colour palette, 392 bytes in all.
TEST(DllResources, PaletteBitmapsHaveTheExactFormat) {
  DllResources dll;
  ASSERT_NE(dll.Module(), nullptr) << "packages/kaleidra.dll not found next to the tests";
  // Entries are in red, green, blue order. They are compared field by field below because RGBQUAD
  // stores blue first in memory.
  const uint8_t standard[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                   {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (const wchar_t* name : kPaletteBitmaps) {
    SCOPED_TRACE(testing::Message() << String(name).c_str());
    const std::string bytes = dll.Bytes(name, RT_BITMAP);
    // The 392 bytes are 40 for the header, 64 for 16 palette entries of 4 bytes, and 288 for the
    // pixels. Each 24-pixel row at 4 bits takes 12 bytes, already a multiple of 4, and 24 rows
    // take 288.
    ASSERT_EQ(bytes.size(), 392u);
    BITMAPINFOHEADER h;
    // The header is copied out of the byte string into a properly aligned struct before its fields
    // are read.
    std::memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 24);
    EXPECT_EQ(h.biHeight, 24);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 4);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 288u);
    // Both 0 and 16 mean a full 16-entry table at 4 bits per pixel.
    EXPECT_TRUE(h.biClrUsed == 0 || h.biClrUsed == 16);
    for (int i = 0; i < 16; ++i) {
      // The palette starts right after the 40-byte header.
      const auto* quad = reinterpret_cast<const RGBQUAD*>(bytes.data() + 40) + i;
      EXPECT_EQ((std::array<int, 3>{quad->rgbRed, quad->rgbGreen, quad->rgbBlue}),
                (std::array<int, 3>{standard[i][0], standard[i][1], standard[i][2]}))
          << "palette entry " << i;
    }
    // A picture, not a blank: more than one colour is used.
    std::set<int> colours;
    // Pixels start at byte 104, which is 40 + 64. Each byte packs two 4-bit palette indexes, high
    // nibble first, so both nibbles are collected.
    for (size_t i = 104; i < bytes.size(); ++i) {
      colours.insert(static_cast<uint8_t>(bytes[i]) >> 4);
      colours.insert(bytes[i] & 15);
    }
    EXPECT_GT(colours.size(), 2u);
    // The system reads it as a bitmap of that size.
    HBITMAP loaded = static_cast<HBITMAP>(LoadImageW(dll.Module(), name, IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(loaded, nullptr);
    BITMAP info{};
    GetObjectW(loaded, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 24);
    EXPECT_EQ(info.bmHeight, 24);
    // The bitmap handle is freed on each pass of the loop.
    DeleteObject(loaded);
  }
}

TEST(DllResources, VerbStringsDescriptionAndDialogForms) {
  DllResources dll;
  ASSERT_NE(dll.Module(), nullptr);
  const struct {
    UINT id;
    const wchar_t* text;
  } strings[] = {{65521, L"New page"}, {65522, L"Delete page"}, {65520, L""}, {65523, L""}};
  for (const auto& s : strings) {
    wchar_t buffer[64] = {};
    LoadStringW(dll.Module(), s.id, buffer, 64);
    EXPECT_EQ(String(buffer), s.text) << s.id;
  }
  const std::string description = dll.Bytes(L"DESCRIPTION", RT_RCDATA);
  // The resource holds UTF-16, so it has half as many characters as bytes. The expected 13
  // characters include a trailing null, which must be stored in the resource.
  EXPECT_EQ(String(reinterpret_cast<const wchar_t*>(description.data()), description.size() / 2),
            String(L"Kaleidra VCL\0", 13));

  const struct {
    const wchar_t* resource;
    const wchar_t* name;
    const wchar_t* class_name;
  } forms[] = {{L"TKANBPAGESFORM", L"kaNBPagesForm", L"TkaNBPagesForm"},
               {L"TKAPNGEDITORFORM", L"kaPNGEditorForm", L"TkaPNGEditorForm"}};
  // Each dialog's form resource parses as form text whose root object has the expected name and
  // class.
  for (const auto& f : forms) {
    const std::string text = dll.Bytes(f.resource, RT_RCDATA);
    ASSERT_FALSE(text.empty()) << f.resource;
    // The bytes are widened one by one into the String before parsing.
    const vcl::formtext::Object root = vcl::formtext::Parse(String(text.begin(), text.end()));
    EXPECT_EQ(root.name, f.name);
    EXPECT_EQ(root.class_name, f.class_name);
  }
}

// ---- Which editor the host chooses ------------------------------------------------------------

// A class publishing a PNG named as the items' property: the PNG editor is not offered for it.
class TPngHolder : public vcl::TPersistent {
  VCL_CLASS(TPngHolder, vcl::TPersistent)
 public:
  // The property is published with the same name and type as the image items', so the name alone
  // does not decide which editor is chosen.
  static void DefinePublished(vcl::TPropertyTable& t) {
    t.Property(L"PngImage", &TPngHolder::PngImage, &TPngHolder::SetPngImage);
  }
  ka_pngimage::TkaPngImage* PngImage() const { return png.get(); }
  // Assign copies the given picture into the owned one; the holder keeps ownership of png.
  void SetPngImage(ka_pngimage::TkaPngImage* Value) { png->Assign(Value); }
  std::unique_ptr<ka_pngimage::TkaPngImage> png = std::make_unique<ka_pngimage::TkaPngImage>();
};

TEST_F(Registration, PropertyEditorsServeExactlyTheirProperties) {
  DesignedForm d;
  auto* notebook = d.Drop<TkaNoteBook>();
  auto* viewer = d.Drop<TkaPageViewer>();
  auto* list = d.Drop<ka_pngimagelist::TkaPngImageList>();
  auto* storage = d.Drop<ka_pngimagelist::TkaPngImageStorage>();
  // Both animations are owned by the form and freed with it.
  auto* animation = new TNamedAnimation(d.form.get());
  auto* plain = new ka_ani::TkaAnimation(d.form.get());
  TPngHolder holder;
  vcl::TPersistent* list_item = list->PngImages()->Add();
  vcl::TPersistent* storage_item = storage->PngImages()->Add();

  const struct {
    vcl::TPersistent* instance;
    const wchar_t* property;
    const char* expected;  // the editor's kind, or "default"
  } cases[] = {
      {notebook, L"Pages", "pages"},
      {list_item, L"PngImage", "png"},
      {storage_item, L"PngImage", "png"},
      {&holder, L"PngImage", "default"},
      {animation, L"Animation", "animation"},
      {animation, L"Effect", "default"},
      {plain, L"Effect", "default"},
      {notebook, L"Animation", "default"},
      {viewer, L"Pages", "default"},
      {notebook, L"Hint", "default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.instance->ClassName().c_str() << "." << String(c.property).c_str());
    auto editor = vcl::GetPropertyEditor({c.instance}, c.property, d.designer.get());
    ASSERT_NE(editor, nullptr);
    // The package editor classes are recognised by type, the pages editor by its displayed value
    // "(Pages)", and anything else counts as default.
    const char* kind = dynamic_cast<ka_reg::TkaPNGPropertyEditor*>(editor.get())         ? "png"
                       : dynamic_cast<ka_reg::TkaAnimationPropertyEditor*>(editor.get()) ? "animation"
                       : editor->GetValue() == L"(Pages)"                               ? "pages"
                                                                                         : "default";
    EXPECT_STREQ(kind, c.expected);
  }
}

TEST_F(Registration, ComponentEditorsServeTheViewerAndItsPages) {
  DesignedForm d;
  auto* viewer = d.Drop<TkaPageViewer>();
  auto* notebook = d.Drop<TkaNoteBook>();
  // Adding a page makes it active, which gives the page component needed for the second check.
  viewer->Pages()->Add();
  ASSERT_NE(viewer->ActivePage(), nullptr);
  // Both the viewer and its page get the page viewer's component editor.
  for (vcl::TComponent* c : {static_cast<vcl::TComponent*>(viewer), static_cast<vcl::TComponent*>(viewer->ActivePage())})
    EXPECT_NE(dynamic_cast<ka_reg::TkaPageViewerEditor*>(vcl::GetComponentEditor(c, d.designer.get()).get()), nullptr)
        << c->ClassName().c_str();
  // The notebook does not get it, though it has pages as well.
  EXPECT_EQ(dynamic_cast<ka_reg::TkaPageViewerEditor*>(vcl::GetComponentEditor(notebook, d.designer.get()).get()),
            nullptr);
  auto* animations = d.Drop<ka_ani::TkaAnimationList>();
  // An animation list gets its own designer editor.
  EXPECT_NE(dynamic_cast<ka_anilistdesigner::TkaAnimationListEditor*>(
                vcl::GetComponentEditor(animations, d.designer.get()).get()),
            nullptr);
}

}  // namespace
