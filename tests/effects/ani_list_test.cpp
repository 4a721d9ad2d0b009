// TkaAnimation as a component and TkaAnimationList: settings, names, images, list membership and
// form files.
#include <gtest/gtest.h>

#include <memory>

#include "effects/ka_ani.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using ka_ani::TkaAnimation;
using ka_ani::TkaAnimationList;
using vcl::String;

namespace {

// Tells whether a component it watches is still alive.
class Watcher : public vcl::TComponent {
 public:
  Watcher() : vcl::TComponent(nullptr) {}
  // FreeNotification makes the watched component call this watcher's Notification with opRemove
  // when it is destroyed.
  void Watch(vcl::TComponent* c) { c->FreeNotification(this); }
  // Counts opRemove notifications, so each watched component that goes away adds one; tests
  // compare it with how many were expected to be freed.
  int removed = 0;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
    // The base handler runs first so TComponent's own handling is kept; only removals are counted.
    vcl::TComponent::Notification(AComponent, Operation);
    if (Operation == vcl::opRemove) ++removed;
  }
};

// Every pixel gets alpha 100, so AllOpaque on the result is false until something sets each alpha
// to 255; the caller owns the bitmap.
std::unique_ptr<ka_bitmap::TkaBitmap> HalfTransparent(int w, int h) {
  auto b = std::make_unique<ka_bitmap::TkaBitmap>();
  b->SetSize(w, h);
  b->SetAlpha(100);
  return b;
}

// Reads the top byte of each pixel as its alpha; a bitmap with no pixels counts as opaque.
bool AllOpaque(ka_bitmap::TkaBitmap* b) {
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x)
      if ((b->GetPixel(x, y) >> 24) != 255) return false;
  return true;
}

}  // namespace

TEST(AnimationObject, AssignCopiesTheSettingsOnly) {
  // Only source is put in the list, so the Parent check below shows that Assign does not copy list
  // membership.
  TkaAnimation source(nullptr), target(nullptr);
  TkaAnimationList list(nullptr);
  list.Insert(&source);
  source.SetTime(900);
  source.SetEffect(L"[ FADE ] - Fade");
  source.SetTileCount(3);
  source.SetForceControlUpdate(true);
  source.OnStart = [](vcl::TObject*) {};
  target.Assign(&source);
  EXPECT_EQ(target.Time(), 900);
  EXPECT_EQ(target.Effect(), L"[ FADE ] - Fade");
  EXPECT_EQ(target.TileCount(), 3);
  // ForceControlUpdate, OnStart and Parent keep target's own values, while Time, Effect and
  // TileCount are copied.
  EXPECT_FALSE(target.ForceControlUpdate());
  EXPECT_FALSE(target.OnStart);
  EXPECT_EQ(target.Parent(), nullptr);
  // list is declared after source and so is destroyed first; a list frees its members, so source
  // must leave it before the stack unwinds.
  list.Remove(&source);
}

TEST(AnimationObject, RenameFiresOnInternalChangeWithTheNewName) {
  TkaAnimation animation(nullptr);
  String seen;
  // The handler reads the name off the sender, which shows the new name is already set when
  // OnInternalChange fires.
  animation.OnInternalChange = [&](vcl::TObject* sender) { seen = static_cast<TkaAnimation*>(sender)->Name(); };
  animation.SetName(L"Fade1");
  EXPECT_EQ(seen, L"Fade1");
}

TEST(AnimationObject, ImagesSetThroughThePropertiesBecomeOpaqueAndStayTheCallers) {
  auto first = HalfTransparent(4, 3);
  auto second = HalfTransparent(4, 3);
  {
    TkaAnimation animation(nullptr);
    animation.SetSourceImage(first.get());
    animation.SetDestImage(second.get());
    // The setters change the caller's bitmaps in place, raising every alpha to 255.
    EXPECT_TRUE(AllOpaque(first.get()));
    EXPECT_TRUE(AllOpaque(second.get()));
    animation.SetSourceImage(nullptr);  // the previous image is not freed
    animation.SetDestImage(nullptr);
    animation.Restore();  // nothing frozen: nothing freed
  }
  // The animation's scope has ended, so a valid width here shows it never freed the bitmap it was
  // given.
  EXPECT_EQ(first->Width(), 4);  // still ours, still alive
}

TEST(AnimationObject, IsControlFrozenIgnoresItsArgumentAndShowDesignerUsesTheSeam) {
  TkaAnimation animation(nullptr);
  EXPECT_FALSE(animation.IsControlFrozen(nullptr));
  TkaAnimation* opened = nullptr;
  ka_ani::ShowDesignerProc = [&](TkaAnimation* a) { opened = a; };
  animation.ShowDesigner();
  // The hook captured a local by reference, so it is cleared before that local goes out of scope.
  ka_ani::ShowDesignerProc = nullptr;
  animation.ShowDesigner();  // without an editor: nothing
  EXPECT_EQ(opened, &animation);
}

TEST(AnimationList, MembershipFollowsInsertRemoveAndTheParentComponent) {
  TkaAnimationList first(nullptr), second(nullptr);
  auto* a = new TkaAnimation(nullptr);
  auto* b = new TkaAnimation(nullptr);
  // SetParentComponent appends to the list in call order, so b ends up at index 1.
  a->SetParentComponent(&first);
  b->SetParentComponent(&first);
  EXPECT_EQ(first.Count(), 2);
  EXPECT_EQ(first.GetItem(1), b);
  EXPECT_EQ(a->GetParentComponent(), &first);
  EXPECT_TRUE(a->HasParent());

  a->SetParentComponent(&second);  // leaves the first list
  EXPECT_EQ(first.Count(), 1);
  EXPECT_EQ(second.GetItem(0), a);
  a->SetParentComponent(nullptr);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(second.Count(), 0);
  // With the list empty, index 0 is out of range and GetItem throws.
  EXPECT_THROW(second.GetItem(0), vcl::EListError);

  // a has no list any more, so nothing else would free it; b still belongs to first and removes
  // itself when deleted.
  delete b;  // leaves its list
  EXPECT_EQ(first.Count(), 0);
  delete a;
}

// An animation is in one list once: inserting it again changes nothing, inserting it into another
// list moves it there, and removing it from a list it is not in leaves it where it is; each list
// then frees exactly its own.
TEST(AnimationList, AnAnimationBelongsToOneListOnce) {
  Watcher watcher;
  auto* first = new TkaAnimationList(nullptr);
  auto* second = new TkaAnimationList(nullptr);
  auto* a = new TkaAnimation(nullptr);
  watcher.Watch(a);
  first->Insert(a);
  // A second insert into the same list is ignored.
  first->Insert(a);
  EXPECT_EQ(first->Count(), 1);
  second->Insert(a);
  EXPECT_EQ(first->Count(), 0);
  EXPECT_EQ(second->Count(), 1);
  EXPECT_EQ(a->Parent(), second);
  first->Remove(a);
  EXPECT_EQ(a->Parent(), second);
  first->Insert(nullptr);
  EXPECT_EQ(first->Count(), 0);
  delete first;
  // a moved to second, so deleting first leaves it alive; deleting second frees it exactly once.
  EXPECT_EQ(watcher.removed, 0);
  delete second;
  EXPECT_EQ(watcher.removed, 1);
}

TEST(AnimationList, DestroyingTheListDestroysItsAnimationsAndTheirOwnerForgetsThem) {
  vcl::TComponent owner(nullptr);
  Watcher watcher;
  auto* list = new TkaAnimationList(&owner);
  for (int i = 0; i < 3; ++i) {
    auto* a = new TkaAnimation(&owner);
    watcher.Watch(a);
    list->Insert(a);
  }
  // Four components: the list plus three animations.
  EXPECT_EQ(owner.ComponentCount(), 4);
  // Each animation freed by the list also leaves the owner's components, so the owner is left with
  // none.
  delete list;
  EXPECT_EQ(watcher.removed, 3);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(AnimationList, DestroyingTheOwnerFreesListAndAnimationsOnce) {
  // The owner frees the components in either order; each leaves the list or is freed by it.
  for (bool list_first : {true, false}) {
    auto* owner = new vcl::TComponent(nullptr);
    Watcher watcher;
    // list_first decides whether the list is created before or after the animations, so the owner
    // frees them in the other order.
    TkaAnimationList* list = list_first ? new TkaAnimationList(owner) : nullptr;
    auto* a = new TkaAnimation(owner);
    auto* b = new TkaAnimation(owner);
    if (!list) list = new TkaAnimationList(owner);
    list->Insert(a);
    list->Insert(b);
    watcher.Watch(a);
    watcher.Watch(b);
    watcher.Watch(list);
    delete owner;
    // Three removals, one each for a, b and the list, so nothing is freed twice, whichever order
    // is used.
    EXPECT_EQ(watcher.removed, 3) << (list_first ? "list first" : "list last");
  }
}

TEST(AnimationList, RoundTripsThroughAFormFile) {
  vcl::TMemoryStream stream;
  {
    vcl::TForm form(nullptr);
    form.SetName(L"AniForm");
    // The list and the animations are all owned by the form, so WriteComponent streams them; the
    // parent link is what rebuilds membership on reading.
    auto* list = new TkaAnimationList(&form);
    list->SetName(L"List1");
    const wchar_t* names[] = {L"Show", L"Hide", L"Page"};
    for (int i = 0; i < 3; ++i) {
      auto* a = new TkaAnimation(&form);
      a->SetName(names[i]);
      a->SetParentComponent(list);
      // Times come out as 200, 300 and 400, and tags as 1 to 3; Page is i = 2, so it gets 400 and
      // tag 3.
      a->SetTime(100 * (i + 2));
      a->SetTag(i + 1);
    }
    auto* page = list->GetItem(2);
    page->SetEffect(ka_effect::SBitmap);
    page->SetRotation(ka_effect::vrRotate270);
    page->SetResolution(4);
    page->SetEnabled(true);
    page->Bitmap()->SetSize(3, 2);
    page->Bitmap()->Canvas()->SetPixel(2, 1, vcl::clRed);
    // The form is destroyed when this scope ends, so everything found after reading was created by
    // ReadComponent.
    vcl::WriteComponent(&stream, &form);
  }
  stream.SetPosition(0);
  vcl::TForm loaded(nullptr);
  vcl::ReadComponent(&stream, &loaded);
  auto* list = dynamic_cast<TkaAnimationList*>(loaded.FindComponent(L"List1"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetItem(0)->Name(), L"Show");
  EXPECT_EQ(list->GetItem(1)->Name(), L"Hide");
  auto* page = dynamic_cast<TkaAnimation*>(loaded.FindComponent(L"Page"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, list->GetItem(2));
  // Both links come back from the stream: the loaded form owns the animation and the list is its
  // parent.
  EXPECT_EQ(page->Owner(), &loaded);
  EXPECT_EQ(page->Parent(), list);
  EXPECT_EQ(page->Time(), 400);
  EXPECT_EQ(page->Tag(), 3);
  EXPECT_EQ(page->Effect(), ka_effect::SBitmap);
  EXPECT_EQ(page->Rotation(), ka_effect::vrRotate270);
  EXPECT_EQ(page->Resolution(), 4);
  EXPECT_TRUE(page->Enabled());
  ASSERT_EQ(page->Bitmap()->Width(), 3);
  EXPECT_EQ(page->Bitmap()->Canvas()->Pixel(2, 1), vcl::clRed);
  EXPECT_EQ(dynamic_cast<TkaAnimation*>(loaded.FindComponent(L"Hide"))->Time(), 300);
}
