// Every control of the unit with every platform property it re-publishes set, and a handler on
// every platform event, in a form file with a popup menu of sub-items and images: it loads,
// shows and writes back unchanged.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "controls/ka_controls.h"
#include "controls/ka_image.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "vcl/controls_dragdock.h"
#include "vcl/forms.h"
#include "vcl/imglist.h"
#include "vcl/menus.h"
#include "vcl/streaming.h"

namespace {

using namespace ka_controls;

// Calls F with one handler of each platform event type and the name the form offers it under.
template <class F>
void EachHandler(F f) {
  // Each handler has its own event type; the name is what the form file stores, as in "OnDockOver
  // = DockOver".
  f(L"Notify", vcl::TNotifyEvent([](vcl::TObject*) {}));
  f(L"Mouse", vcl::TMouseEvent([](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {}));
  f(L"MouseMove", vcl::TMouseMoveEvent([](vcl::TObject*, vcl::TShiftState, int, int) {}));
  f(L"ContextPopup", vcl::TContextPopupEvent([](vcl::TObject*, vcl::TPoint, bool&) {}));
  f(L"DragOver", vcl::TDragOverEvent([](vcl::TObject*, vcl::TObject*, int, int, vcl::TDragState, bool&) {}));
  f(L"DragDrop", vcl::TDragDropEvent([](vcl::TObject*, vcl::TObject*, int, int) {}));
  f(L"StartDrag", vcl::TStartDragEvent([](vcl::TObject*, vcl::TDragObject*&) {}));
  f(L"EndDrag", vcl::TEndDragEvent([](vcl::TObject*, vcl::TObject*, int, int) {}));
  f(L"StartDock", vcl::TStartDockEvent([](vcl::TObject*, vcl::TDragDockObject*&) {}));
  f(L"DockOver", vcl::TDockOverEvent([](vcl::TObject*, vcl::TDragDockObject*, int, int, vcl::TDragState, bool&) {}));
  f(L"DockDrop", vcl::TDockDropEvent([](vcl::TObject*, vcl::TDragDockObject*, int, int) {}));
  f(L"UnDock", vcl::TUnDockEvent([](vcl::TObject*, vcl::TControl*, vcl::TWinControl*, bool&) {}));
  f(L"GetSiteInfo", vcl::TGetSiteInfoEvent([](vcl::TObject*, vcl::TControl*, vcl::TRect&, vcl::TPoint, bool&) {}));
  f(L"CanResize", vcl::TCanResizeEvent([](vcl::TObject*, int&, int&, bool&) {}));
  f(L"AlignPosition", vcl::TAlignPositionEvent([](vcl::TWinControl*, vcl::TControl*, int&, int&, int&, int&,
                                                  vcl::TRect&, const vcl::TAlignInfo&) {}));
  // This event type alone has a result, so its handler returns false.
  f(L"AlignInsertBefore",
    vcl::TAlignInsertBeforeEvent([](vcl::TWinControl*, vcl::TControl*, vcl::TControl*) { return false; }));
  f(L"Gesture", vcl::TGestureEvent([](vcl::TObject*, const vcl::TGestureEventInfo&, bool&) {}));
  f(L"Key", vcl::TKeyEvent([](vcl::TObject*, uint16_t&, vcl::TShiftState) {}));
  f(L"KeyPress", vcl::TKeyPressEvent([](vcl::TObject*, wchar_t&) {}));
}

// Registers every handler on the root under its name, so writing can name a handler and reading
// can find it again; both forms in the test need it.
void OfferHandlers(vcl::TComponent& Root) {
  EachHandler([&](const wchar_t* name, auto handler) { Root.RegisterMethod(name, handler); });
}

// Sets every platform property the control publishes to a value other than its default, and
// gives every event whose type has a handler that handler.
void SetEverything(vcl::TControl* Control, vcl::TPopupMenu* Menu) {
  // Walks the published properties of the control's class as its type information lists them.
  for (const vcl::TPropInfo* p : vcl::GetPropList(Control->ClassType())) {
    const vcl::String& name = p->Name();
    if (p->Kind() == vcl::tkMethod) {
      bool assigned = false;
      EachHandler([&](const wchar_t* handler_name, auto handler) {
        // SetMethod is tried with each handler in EachHandler's order until one is taken; the
        // first taken wins, later ones are skipped, and its name is recorded for the writer.
        if (!assigned && p->SetMethod(Control, std::any(handler))) {
          Control->SetEventHandlerName(name, handler_name);
          assigned = true;
        }
      });
      continue;
    }
    // Each value is chosen to differ from the default so the writer has to store it.
    if (name == L"BiDiMode") vcl::SetEnumProp(Control, name, L"bdRightToLeft");
    else if (name == L"Ctl3D" || name == L"ParentCtl3D" || name == L"ParentBiDiMode") vcl::SetOrdProp(Control, name, 0);
    else if (name == L"DockSite") vcl::SetOrdProp(Control, name, 1);
    else if (name == L"DragCursor") vcl::SetOrdProp(Control, name, vcl::crHandPoint);
    else if (name == L"DragKind") vcl::SetEnumProp(Control, name, L"dkDock");
    else if (name == L"DragMode") vcl::SetEnumProp(Control, name, L"dmAutomatic");
    else if (name == L"PopupMenu") vcl::SetObjectProp(Control, name, Menu);
    else if (name == L"Padding") {
      // Padding and Touch are objects held by the control, so they are changed in place rather
      // than replaced.
      auto* padding = static_cast<vcl::TPadding*>(vcl::GetObjectProp(Control, name));
      padding->SetLeft(2);
      padding->SetBottom(3);
    } else if (name == L"Touch") {
      auto* touch = static_cast<vcl::TTouchManager*>(vcl::GetObjectProp(Control, name));
      touch->SetInteractiveGestures({vcl::igZoom, vcl::igRotate});
      touch->SetTabletOptions({vcl::toFlicks});
    }
  }
}

// The stream's bytes as written, for searching and comparing.
std::string Text(vcl::TMemoryStream& Stream) {
  return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

TEST(PlatformProperties, EveryControlWithEveryPlatformSettingLoadsShowsAndWritesBackUnchanged) {
  Initialize();
  const std::vector<vcl::TClass> classes = {
      TkaXButton::StaticClass(),        TkaXLabel::StaticClass(),        TkaReflectLabel::StaticClass(),
      TkaButtonLabel::StaticClass(),    TkaPanel::StaticClass(),         TkaNoteBook::StaticClass(),
      TkaPageViewer::StaticClass(),     ka_image::TkaImage::StaticClass(), TkaPngImageView::StaticClass(),
      TkaPngXButton::StaticClass(),     TkaPngImagePanel::StaticClass(), TkaToolBarEx::StaticClass()};
  // Registered so the reader can create the image list by its class name.
  vcl::RegisterClasses({vcl::TImageList::StaticClass()});
  vcl::TMemoryStream first;
  {
    // The written form lives only in this scope, so only the stream carries its contents to the
    // reading part.
    vcl::TForm form(nullptr);
    form.SetName(L"Form1");
    OfferHandlers(form);
    auto* images = new vcl::TImageList(&form);
    images->SetName(L"Images1");
    auto* menu = new vcl::TPopupMenu(&form);
    menu->SetName(L"PopupMenu1");
    menu->SetImages(images);
    // The items are owned by the form, which gives them names in the file; the sub-item checks
    // that nesting survives.
    auto* item = new vcl::TMenuItem(&form);
    item->SetName(L"Item1");
    item->SetCaption(L"&Open");
    item->SetImageIndex(0);
    menu->Items()->Add(item);
    auto* sub = new vcl::TMenuItem(&form);
    sub->SetName(L"Item2");
    sub->SetCaption(L"Inner");
    sub->SetChecked(true);
    item->Add(sub);
    // Each control is named by its index in classes, so Control1 is the TkaXLabel and Control6 the
    // TkaPageViewer.
    for (size_t i = 0; i < classes.size(); ++i) {
      auto* control = static_cast<vcl::TControl*>(classes[i]->Create(&form));
      control->SetName(L"Control" + std::to_wstring(i));
      control->SetParent(&form);
      SetEverything(control, menu);
    }
    // A page of the viewer, which publishes the most.
    auto* viewer = static_cast<TkaPageViewer*>(form.FindComponent(L"Control6"));
    viewer->Pages()->Add();
    // Shown as the viewer's current page shows once the form is read.
    viewer->Pages()->GetItem(0)->Page()->SetVisible(true);
    SetEverything(viewer->Pages()->GetItem(0)->Page(), menu);
    vcl::WriteComponent(&first, &form);
  }
  const std::string text = Text(first);
  // Spot checks of the text form: a reference by name, two event handlers, a set and a
  // sub-property.
  EXPECT_NE(text.find("PopupMenu = PopupMenu1"), std::string::npos);
  EXPECT_NE(text.find("OnDockOver = DockOver"), std::string::npos);
  EXPECT_NE(text.find("OnKeyPress = KeyPress"), std::string::npos);
  EXPECT_NE(text.find("Touch.InteractiveGestures = [igZoom, igRotate]"), std::string::npos);
  EXPECT_NE(text.find("Padding.Left = 2"), std::string::npos);

  first.SetPosition(0);
  vcl::TForm read(nullptr);
  // The reading form gets the same handler names before reading, so the names stored in the file
  // can be matched.
  OfferHandlers(read);
  vcl::ReadComponent(&first, &read);
  // Showing and serving messages makes every control get its window and paint with all the
  // settings applied.
  read.Show();
  vcl::Application->ProcessMessages();
  read.Hide();  // as it was written
  auto* menu = dynamic_cast<vcl::TPopupMenu*>(read.FindComponent(L"PopupMenu1"));
  ASSERT_NE(menu, nullptr);
  // The menu's first item and its sub-item were read back in place.
  EXPECT_EQ(menu->Items()->Items(0)->Items(0)->Caption(), L"Inner");
  EXPECT_EQ(static_cast<vcl::TControl*>(read.FindComponent(L"Control1"))->PopupMenu(), menu);
  vcl::TMemoryStream second;
  vcl::WriteComponent(&second, &read);
  // A second write of the read form must match the first byte for byte, so loading and showing
  // lost or added nothing.
  EXPECT_EQ(Text(second), text);
}

}  // namespace
