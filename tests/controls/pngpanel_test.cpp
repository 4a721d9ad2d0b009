// The PNG panel on a shown form: its see-through face, its blocking transitions (also when the
// application's change raises), its size, the hover area of the panel and its windowed children
// under the real pointer, and form files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "controls/ka_pngpanel.h"
#include "tests/controls/look_fixture.h"
#include "tests/controls/panel_fixture.h"
#include "tests/controls/png_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"
#include "vcl/streams.h"

namespace {

using container_test::ContainerTest;
using container_test::Focusable;
using container_test::Pump;
using container_test::PumpUntil;
using ka_controls::TkaPngImagePanel;
using ka_pngimagelist::TkaPngImageStorage;
using ka_pngimagelist::TkaPngStorageImageItem;
using look_test::kBlue;
using look_test::kRed;
using look_test::kWhite;

class PngPanelTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    storage = new TkaPngImageStorage(form.get());
    storage->SetName(L"Storage1");
    Add(png_test::SolidPng(60, 50, kRed).get());
    Add(png_test::SolidPng(80, 70, kBlue, 128).get());  // half see-through
    panel = new TkaPngImagePanel(form.get());
    panel->SetName(L"Panel1");
    panel->SetBounds(20, 20, 150, 150);
    panel->SetParent(form.get());
    panel->SetPngImageStorage(storage);
    Pump(20);
  }
  void Add(ka_pngimage::TkaPngImage* png) {
    static_cast<TkaPngStorageImageItem*>(storage->PngImages()->Add())->SetPngImage(png);
  }
  TkaPngImageStorage* storage = nullptr;
  TkaPngImagePanel* panel = nullptr;
};

// PixelWhenPainted reads a panel pixel at client coordinates. (59, 49) is the last pixel of the
// 60×50 red picture and (60, 10) is one column past it, where the white form shows through. Blue
// at alpha 128 over white keeps blue at 255 and leaves about 127 in red and green, near 0x7F7FFF.
TEST_F(PngPanelTest, FaceIsThePictureOverWhatLiesUnderThePanel) {
  EXPECT_EQ(PixelWhenPainted(panel, 100, 100, kWhite), kWhite) << "no picture: see-through";
  panel->SetImageIndex(0);
  EXPECT_EQ(PixelWhenPainted(panel, 59, 49, kRed), kRed);
  EXPECT_EQ(PixelWhenPainted(panel, 60, 10, kWhite), kWhite);
  panel->SetImageIndex(1);
  const uint32_t half = PixelWhenPainted(panel, 10, 10, 0x7F7FFF);
  EXPECT_TRUE(png_test::Near(half, 0x7F7FFF)) << std::hex << half;
  // Disabled: half opacity.
  panel->SetImageIndex(0);
  // Disabled, the opaque red is drawn at half opacity over white, so green and blue come out near
  // 127, about 0xFF7F7F.
  panel->SetEnabled(false);
  const uint32_t faint = PixelWhenPainted(panel, 10, 10, 0xFF7F7F);
  EXPECT_TRUE(png_test::Near(faint, 0xFF7F7F)) << std::hex << faint;
  // An index no source has: the see-through face.
  panel->SetImageIndex(5);
  // An index that no source has is kept as assigned rather than clamped; only the face falls back
  // to see-through.
  EXPECT_EQ(panel->ImageIndex(), 5);
  EXPECT_EQ(PixelWhenPainted(panel, 10, 10, kWhite), kWhite);
}

// started counts the transitions begun with ChangeImageAnimation. Assigning the index that is
// already set still plays one, while designing only stores the index.
TEST_F(PngPanelTest, EachIndexAssignmentPlaysOneTransitionOutsideDesignAndLoading) {
  panel->SetChangeImageAnimation(animation);
  panel->SetImageIndex(0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(PixelWhenPainted(panel, 10, 10, kRed), kRed);
  panel->SetImageIndex(0);
  EXPECT_EQ(started, 2) << "the same index plays again";
  // Designing is switched back off at the end so the fixture's teardown sees an ordinary panel.
  panel->SetDesigning(true);
  panel->SetImageIndex(1);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(panel->ImageIndex(), 1);
  panel->SetDesigning(false);
}

// The handler changes the index and then throws. ExecuteAnimation must let the exception out and
// still undo what it set up: nothing is left covering the panel, and the GDI and USER object
// counts are back at their starting values.
TEST_F(PngPanelTest, RaisingPrepareHandlerLeavesNoFreezeWindowNorImage) {
  panel->SetImageIndex(0);
  Pump(20);
  panel->SetAnimation(animation);
  panel->OnPrepareAnimation = [&](vcl::TObject*) {
    panel->SetImageIndex(1);
    throw std::runtime_error("prepare failed");
  };
  const DWORD gdi = look_test::GdiObjects(), user = look_test::UserObjects();
  EXPECT_THROW(panel->ExecuteAnimation(), std::runtime_error);
  Pump(20);
  // (75, 75) is the centre of the 150×150 panel; it is turned into screen coordinates because
  // WindowFromPoint works on the screen.
  POINT centre{75, 75};
  ClientToScreen(panel->Handle(), &centre);
  EXPECT_EQ(WindowFromPoint(centre), panel->Handle()) << "a freeze window stayed over the panel";
  EXPECT_EQ(look_test::GdiObjects(), gdi);
  EXPECT_EQ(look_test::UserObjects(), user);
  // Without Animation the handler is not called.
  panel->SetAnimation(nullptr);
  EXPECT_NO_THROW(panel->ExecuteAnimation());
}

// Size is applied when AutoSize is assigned. True with index 0 gives 60×50; moving to index 1
// keeps 60 until AutoSize is assigned again, which gives 80×70.
TEST_F(PngPanelTest, SizeFollowsThePictureOnlyWhenAutoSizeIsAssigned) {
  panel->SetImageIndex(0);
  panel->SetAutoSize(true);
  EXPECT_EQ(panel->Width(), 60);
  EXPECT_EQ(panel->Height(), 50);
  panel->SetImageIndex(1);
  EXPECT_EQ(panel->Width(), 60) << "a new index does not resize";
  panel->SetAutoSize(true);
  EXPECT_EQ(panel->Width(), 80);
  EXPECT_EQ(panel->Height(), 70);
}

// The panel and its direct windowed children are one area for OnMouseEnter and OnMouseLeave;
// the one-second tick notices a pointer that left from a child, or stands on a grandchild.
TEST_F(PngPanelTest, HoverAreaOfThePanelAndItsWindowedChildren) {
  auto* child = new Focusable(panel, vcl::clLime, vcl::Rect(10, 10, 50, 50));
  auto* inner = new vcl::TPanel(nullptr);
  inner->SetBounds(80, 80, 60, 60);
  inner->SetParent(panel);
  auto* grandchild = new Focusable(inner, vcl::clBlue, vcl::Rect(10, 10, 40, 40));
  std::string events;
  panel->OnMouseEnter = [&](vcl::TObject*) { events += "enter "; };
  panel->OnMouseLeave = [&](vcl::TObject*) { events += "leave "; };
  Pump(30);
  const auto at = [&](int X, int Y) {
    POINT p{X, Y};
    ClientToScreen(panel->Handle(), &p);
    return p;
  };
  // (70, 20) lies on the panel itself, right of the child and above the inner panel.
  look_test::MovePointer(at(70, 20));
  ASSERT_TRUE(PumpUntil([&] { return panel->MouseIn(); }, 1000));
  look_test::MovePointer(at(20, 20));  // onto the child
  Pump(100);
  look_test::MovePointer(at(70, 20));  // and back
  Pump(100);
  // Crossing from the panel onto its direct child and back logs neither a leave nor a second
  // enter.
  EXPECT_EQ(events, "enter ");
  look_test::MovePointer(at(20, 20));
  Pump(100);
  // Leaving from the child is only noticed by the one-second tick, so the wait allows 1600 ms.
  look_test::MovePointer({5, 5});  // straight off from the child
  EXPECT_TRUE(PumpUntil([&] { return events == "enter leave "; }, 1600)) << events;

  events.clear();
  look_test::MovePointer(at(70, 20));
  ASSERT_TRUE(PumpUntil([&] { return panel->MouseIn(); }, 1000));
  // (100, 100) is (20, 20) in the inner panel, which is on the grandchild, so the pointer counts
  // as gone and a leave is expected.
  look_test::MovePointer(at(100, 100));  // a grandchild is outside the area
  EXPECT_TRUE(PumpUntil([&] { return events == "enter leave "; }, 1600)) << events;

  // Disabled: no events.
  events.clear();
  // The pointer is first moved off so that the moves after disabling start from outside.
  look_test::MovePointer({5, 5});
  Pump(50);
  panel->SetEnabled(false);
  look_test::MovePointer(at(70, 20));
  Pump(100);
  look_test::MovePointer({5, 5});
  Pump(100);
  EXPECT_EQ(events, "");
  delete grandchild;
  delete inner;
  delete child;
}

TEST_F(PngPanelTest, FormFileKeepsSettingsAndReferences) {
  // Registering the classes lets ReadComponent build these components from the class names in the
  // stream.
  vcl::RegisterClasses({TkaPngImagePanel::StaticClass(), TkaPngImageStorage::StaticClass(),
                        ka_ani::TkaAnimation::StaticClass()});
  form->SetName(L"Form1");
  animation->SetName(L"Animation1");
  panel->SetAnimation(animation);
  panel->SetChangeImageAnimation(animation);
  panel->SetImageIndex(1);
  panel->SetAutoSize(true);
  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, form.get());
  // The stream is read as text, so a property can be searched for as a substring.
  const std::string text(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  EXPECT_NE(text.find("AutoSize = True"), std::string::npos) << text;
  stream.SetPosition(0);
  vcl::TForm read(nullptr);
  vcl::ReadComponent(&stream, &read);
  // The copy was read into a separate form, so its references must resolve to that form's own
  // Storage1 and Animation1, not to the fixture's objects. The width of 80 comes from AutoSize
  // with index 1.
  auto* copy = static_cast<TkaPngImagePanel*>(read.FindComponent(L"Panel1"));
  ASSERT_NE(copy, nullptr) << text;
  EXPECT_EQ(copy->ImageIndex(), 1);
  EXPECT_TRUE(copy->AutoSize());
  EXPECT_EQ(copy->Width(), 80);
  EXPECT_EQ(copy->PngImageStorage(), read.FindComponent(L"Storage1"));
  EXPECT_EQ(copy->Animation(), read.FindComponent(L"Animation1"));
  EXPECT_EQ(copy->ChangeImageAnimation(), read.FindComponent(L"Animation1"));
  // Freeing the storage must clear the original panel's reference to it.
  delete storage;
  EXPECT_EQ(panel->PngImageStorage(), nullptr);
}

// Of the 10000 panels, only every 1000th gets a window, a face and a transition, with index 0 when
// i is a multiple of 2000 and 1 otherwise. The object counts must end where they began.
TEST_F(PngPanelTest, ManyPanelsLeaveNoObjects) {
  const DWORD gdi = look_test::GdiObjects(), user = look_test::UserObjects();
  for (int i = 0; i < 10000; ++i) {
    auto* p = new TkaPngImagePanel(form.get());
    if (i % 1000 == 0) {
      // A window, a face and a transition.
      p->SetParent(form.get());
      p->SetPngImageStorage(storage);
      p->SetChangeImageAnimation(animation);
      p->SetImageIndex(i % 2000 == 0 ? 0 : 1);
    }
    delete p;
  }
  Pump(20);
  EXPECT_EQ(look_test::GdiObjects(), gdi);
  EXPECT_EQ(look_test::UserObjects(), user);
}

}  // namespace
