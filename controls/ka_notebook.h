// Unit ka_controls: TkaNoteBook, a page container without tabs. It owns its pages (TkaPage),
// shows exactly one of them and switches pages with a blocking transition of its Animation. The
// pages' captions are reachable as a string list (Pages), through which pages are added, deleted,
// renamed and reordered.
#pragma once

#include <functional>

#include "controls/ka_background_page.h"
#include "controls/ka_imagelist.h"
#include "vcl/controls_customcontrol.h"

namespace ka_ani {
class TkaAnimation;
}

namespace ka_controls {

class TkaNoteBook;

// One page: a client-aligned container that paints its background from its notebook's picture
// list. Owned and parented by its notebook; at run time transparent to the mouse.
class TkaPage : public TkaBackgroundPage {
  VCL_CLASS(TkaPage, TkaBackgroundPage)
 public:
  explicit TkaPage(vcl::TComponent* AOwner);
  static void DefinePublished(vcl::TPropertyTable& t);

  // Joins the page list of the notebook it is read into.
  void ReadState(vcl::TReader* Reader) override;

 protected:
  void CreateParams(vcl::TCreateParams& Params) override;
  void WndProc(vcl::TMessage& Message) override;
  void WMSize(vcl::TMessage& Message) override;
  // The notebook's list.
  ka_imagelist::TkaImageList* BGImageList() const override;

 private:
  TkaNoteBook* Notebook() const;
};

class TkaNoteBook : public vcl::TCustomControl {
  VCL_CLASS(TkaNoteBook, vcl::TCustomControl)
 public:
  explicit TkaNoteBook(vcl::TComponent* AOwner);
  ~TkaNoteBook() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  ka_ani::TkaAnimation* Animation() const { return FAnimation; }
  void SetAnimation(ka_ani::TkaAnimation* Value);
  bool ForceControlUpdate() const { return FForceControlUpdate; }
  void SetForceControlUpdate(bool Value) { FForceControlUpdate = Value; }
  ka_imagelist::TkaImageList* BGImageList() const { return FBGImageList; }
  void SetBGImageList(ka_imagelist::TkaImageList* Value);
  // The current page's caption; empty when no page is current.
  vcl::String GetActivePage() const;
  // The first page of that caption becomes current (none: nothing switches).
  void SetActivePage(const vcl::String& Value);
  int32_t PageIndex() const { return FPageIndex; }
  // Shows the page at Value as one transition of Animation (outside design time); while loading
  // only records Value.
  void SetPageIndex(int32_t Value);
  vcl::TStrings* Pages() const { return FAccess; }
  // One page per string of Value, in order.
  void SetPages(vcl::TStrings* Value);

  TkaPage* GetPage(int32_t Index) const;
  void InvalidatePage(int32_t Index);
  int32_t PageCount() const { return FPageList.Count(); }

  void ShowControl(vcl::TControl* AControl) override;
  void GetChildren(vcl::TGetChildProc Proc, vcl::TComponent* Root) override;
  vcl::TComponent* GetChildOwner() override { return this; }
  void ReadState(vcl::TReader* Reader) override;
  void Loaded() override;
  // The form's designer hears of a change made at design time.
  void DesignerModified();

  vcl::TNotifyEvent OnPageChanged;
  // The pages in page order (the pages themselves are owned as components).
  vcl::TList FPageList;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void CreateParams(vcl::TCreateParams& Params) override;
  void Paint() override;
  void WMEraseBkgnd(vcl::TMessage& Message) override;

 private:
  friend class TkaPageAccess;
  // The page switch itself (no transition).
  void ShowPage(int32_t Value);
  // Change as one transition of Animation, outside design time. False when the notebook was freed
  // by a handler run during the transition.
  bool AnimatedChange(const std::function<void()>& Change);

  bool FForceControlUpdate = false;
  vcl::TStrings* FAccess = nullptr;
  int32_t FPageIndex = -1;
  ka_imagelist::TkaImageList* FBGImageList = nullptr;
  ka_ani::TkaAnimation* FAnimation = nullptr;
};

// Gives every page its window and an aligned layout, shown or not.
void NotebookHandlesNeeded(TkaNoteBook* Notebook);

}  // namespace ka_controls
