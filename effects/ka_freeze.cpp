#include "effects/ka_freeze.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_utils_geometry.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_effect_slots.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/forms.h"
#include "vcl/free_watch.h"

namespace ka_freeze {

using vcl::TMessage;
using vcl::TRect;

namespace {

class TFreezeItem;
class TkaLockPopup;

// The popup of the last freeze of a form, kept for the next one: a new popup's first paint costs
// several paints of the form (its surface is made anew), a kept one's little. It stays shown with
// an empty region, so it shows nothing and takes no input, and at the bottom. It goes with the
// effects' frame memory.
TkaLockPopup* Parked = nullptr;

// A window that shows a still image and never erases.
class TkaLockControl : public vcl::TCustomControl {
  VCL_CLASS(TkaLockControl, vcl::TCustomControl)
 public:
  explicit TkaLockControl(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}
  ~TkaLockControl() override;
  ka_bitmap::TkaBitmap* FrozenImage() const { return FFrozenImage; }
  void SetFrozenImage(ka_bitmap::TkaBitmap* Value) { FFrozenImage = Value; }
  // The record of the freeze this window shows; told when the window goes first.
  TFreezeItem* Item = nullptr;

 protected:
  void Paint() override {
    if (FFrozenImage) FFrozenImage->Draw(Canvas(), 0, 0);
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_ERASEBKGND) {
      Message.Result = 1;
      return;
    }
    inherited::Dispatch(Message);
  }
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  ka_bitmap::TkaBitmap* FFrozenImage = nullptr;
};

// The freeze window of a top-level form: a frameless topmost popup without a taskbar button that
// the system never activates. It is disabled for its whole life: enabling it for each freeze and
// disabling it when parked cost more than a paint of the popup.
class TkaLockPopup : public TkaLockControl {
  VCL_CLASS(TkaLockPopup, TkaLockControl)
 public:
  explicit TkaLockPopup(vcl::TComponent* AOwner) : TkaLockControl(AOwner) { SetEnabled(false); }
  // Also when its owner, the application, frees it while parked.
  ~TkaLockPopup() override {
    if (Parked == this) Parked = nullptr;
  }

 protected:
  void CreateParams(vcl::TCreateParams& Params) override {
    inherited::CreateParams(Params);
    Params.Style &= ~static_cast<DWORD>(WS_CHILD | WS_GROUP | WS_TABSTOP);
    Params.Style |= WS_POPUP;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
  }
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
      case WM_NCPAINT: Message.Result = 0; return;
      case WM_SETCURSOR:
        // A click on a disabled window comes as an error hit, which beeps; the frozen form did
        // not, so it is answered as a click on the client.
        if (static_cast<int16_t>(Message.LParamLo()) == HTERROR)
          Message.LParam = MAKELPARAM(HTCLIENT, HIWORD(Message.LParam));
        [[fallthrough]];
      default: inherited::Dispatch(Message);
    }
  }
};

// The link between a frozen form's window method and its freeze record. It outlives the record
// when a later subclasser still calls it; then it only passes messages on.
struct THookLink {
  TFreezeItem* Item;
  vcl::TWndMethod OldWindowProc;
};

void NewWndProc(const std::shared_ptr<THookLink>& Link, TMessage& Message);

// What a frozen form's WindowProc holds while hooked.
struct TFreezeHook {
  std::shared_ptr<THookLink> Link;
  void operator()(TMessage& Message) const { NewWndProc(Link, Message); }
};

// One frozen control: the control, its freeze window and, for a form, the hook of its window
// method that keeps a popup with it.
class TFreezeItem {
 public:
  TFreezeItem(vcl::TControl* AControl, TkaLockControl* AFreezeWindow) : FControl(AControl), FFreezeWindow(AFreezeWindow) {
    FFreezeWindow->Item = this;
  }
  TFreezeItem(const TFreezeItem&) = delete;
  TFreezeItem& operator=(const TFreezeItem&) = delete;
  ~TFreezeItem() {
    if (FHookControl) UnHookControl();
    if (FFreezeWindow) FFreezeWindow->Item = nullptr;
  }

  vcl::TControl* Control() const { return FControl; }
  TkaLockControl* FreezeWindow() const { return FFreezeWindow; }
  void FreezeWindowGone() { FFreezeWindow = nullptr; }
  // Offset of a popup inside its form; -1 when not set.
  int FLeft = -1, FTop = -1;

  void HookControl() {
    FHookControl = true;
    FLink = std::make_shared<THookLink>(THookLink{this, FControl->WindowProc});
    FControl->WindowProc = TFreezeHook{FLink};
  }

  // Takes the hook out of the chain when it is still the control's WindowProc; below a later
  // subclasser it stays as a plain pass-on, so that subclasser's chain is never cut.
  void UnHookControl() {
    const auto* top = FControl->WindowProc.target<TFreezeHook>();
    if (top && top->Link == FLink) FControl->WindowProc = FLink->OldWindowProc;
    DropHook();
  }

  // The control is being freed and its window method with it.
  void DropHook() {
    if (FLink) FLink->Item = nullptr;
    FLink.reset();
    FHookControl = false;
  }

  // The hooked window method's own work, around passing the message on.
  void BeforeMessage(const TMessage& Message) {
    if (Message.Msg == vcl::CM_VISIBLECHANGED && FFreezeWindow && FFreezeWindow->Visible()) {
      ShowWindow(FFreezeWindow->Handle(), SW_HIDE);
      FFreezeWindow->SetVisible(false);
    }
  }
  void AfterMessage(const TMessage& Message) {
    if (Message.Msg == WM_MOVE && FFreezeWindow && FFreezeWindow->Visible() && FLeft != -1 && FTop != -1)
      FFreezeWindow->SetBounds(FControl->Left() + FLeft, FControl->Top() + FTop, FFreezeWindow->Width(),
                               FFreezeWindow->Height());
  }

 private:
  bool FHookControl = false;
  vcl::TControl* FControl;
  TkaLockControl* FFreezeWindow;
  std::shared_ptr<THookLink> FLink;
};

void NewWndProc(const std::shared_ptr<THookLink>& Link, TMessage& Message) {
  // Held here: passing the message on may unfreeze the form and free its record.
  std::shared_ptr<THookLink> link = Link;
  if (link->Item) link->Item->BeforeMessage(Message);
  link->OldWindowProc(Message);
  if (link->Item) link->Item->AfterMessage(Message);
}

std::vector<TFreezeItem*>* FreezeList = nullptr;

TFreezeItem* FindItem(vcl::TControl* AControl) {
  if (!FreezeList) return nullptr;
  auto it = std::find_if(FreezeList->begin(), FreezeList->end(), [&](TFreezeItem* i) { return i->Control() == AControl; });
  return it == FreezeList->end() ? nullptr : *it;
}

void RemoveItem(TFreezeItem* Item) {
  if (FreezeList) FreezeList->erase(std::find(FreezeList->begin(), FreezeList->end(), Item));
}

TkaLockControl::~TkaLockControl() {
  if (Item) Item->FreezeWindowGone();
}

// A frozen control freed while frozen takes its freeze away with it.
void TkaLockControl::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove || !Item || AComponent != Item->Control()) return;
  TFreezeItem* item = Item;
  RemoveItem(item);
  item->DropHook();
  delete item;
  delete this;
}

// The shape of the form's first shaping component, as a new region at the popup's place.
HRGN PopupShape(vcl::TControl* AControl, const TRect& ARect) {
  for (int i = 0; i < AControl->ComponentCount(); ++i) {
    auto* shape = dynamic_cast<IFormShape*>(AControl->Components(i));
    if (!shape) continue;
    HRGN region = shape->Region();
    if (!region) return nullptr;
    HRGN cut = CreateRectRgn(0, 0, AControl->Width(), AControl->Height());
    CombineRgn(cut, cut, region, RGN_AND);
    OffsetRgn(cut, -ARect.Left, -ARect.Top);
    return cut;
  }
  return nullptr;
}

TkaLockControl* LayChildWindow(vcl::TControl* AControl, const TRect& ARect, ka_bitmap::TkaBitmap* AFrozenImage) {
  auto window = std::make_unique<TkaLockControl>(vcl::Application);
  window->SetVisible(false);
  window->SetFrozenImage(AFrozenImage);
  window->SetParent(AControl->Parent());
  window->SetParentColor(false);
  window->SetParentFont(false);
  window->SetBoundsRect({ARect.Left + AControl->Left(), ARect.Top + AControl->Top(), ARect.Right + AControl->Left(),
                         ARect.Bottom + AControl->Top()});
  window->SetVisible(true);
  window->BringToFront();
  TkaLockControl* laid = window.release();
  ka_effect::detail::ServeQueuedMessages();
  return laid;
}

TkaLockControl* LayPopup(vcl::TControl* AControl, const TRect& ARect, ka_bitmap::TkaBitmap* AFrozenImage) {
  // Taken out first: a handler run while it is laid finds none parked.
  std::unique_ptr<TkaLockPopup> window(std::exchange(Parked, nullptr));
  if (!window) {
    window = std::make_unique<TkaLockPopup>(vcl::Application);
    window->SetParentColor(false);
    window->SetParentFont(false);
  }
  window->SetFrozenImage(AFrozenImage);
  HWND handle = window->Handle();
  // Placed while a kept popup's region is still empty, its old picture not copied along, then
  // given its shape: it shows nothing before it has painted the new image.
  SetWindowPos(handle, HWND_TOPMOST, ARect.Left + AControl->Left(), ARect.Top + AControl->Top(),
               ka_utils::RectWidth(ARect), ka_utils::RectHeight(ARect),
               SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  SetWindowRgn(handle, PopupShape(AControl, ARect), FALSE);
  RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Painted and handed to the display before the form changes underneath; no further wait.
  GdiFlush();
  return window.release();
}

// Keeps a popup whose freeze has ended for the next freeze (see Parked), or frees it when one is
// kept already or it was hidden (its surface is gone then).
void Park(TkaLockPopup* Popup) {
  if (Parked || !Popup->HandleAllocated() || !Popup->Visible() || !IsWindowVisible(Popup->Handle())) {
    delete Popup;
    return;
  }
  Popup->SetFrozenImage(nullptr);
  static_cast<vcl::TControlCanvas*>(Popup->Canvas())->FreeHandle();
  // Parked before the calls below, which send messages; after them only its handle is used.
  Parked = Popup;
  const HWND handle = Popup->Handle();
  SetWindowRgn(handle, CreateRectRgn(0, 0, 0, 0), TRUE);
  SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  ka_effect::detail::QuietAgain();
}

// A freeze window whose freeze has ended.
void Retire(TkaLockControl* Window) {
  if (auto* popup = dynamic_cast<TkaLockPopup*>(Window)) Park(popup);
  else delete Window;
}

void ReleaseParked() { delete Parked; }

}  // namespace

vcl::TCanvas* FreezeControlProc(vcl::TControl* AControl, const TRect& ARect, ka_bitmap::TkaBitmap* AFrozenImage) {
  if (!AControl || !FreezeList || FindItem(AControl)) return nullptr;
  const bool popup = !AControl->Parent();
  // Laying a child window serves messages: a handler may free the control meanwhile.
  const vcl::TFreeWatch control(AControl);
  TkaLockControl* window =
      popup ? LayPopup(AControl, ARect, AFrozenImage) : LayChildWindow(AControl, ARect, AFrozenImage);
  if (control.Gone()) {
    Retire(window);
    return nullptr;
  }
  auto item = std::make_unique<TFreezeItem>(AControl, window);
  window->FreeNotification(AControl);
  if (popup) {
    item->FLeft = ARect.Left;
    item->FTop = ARect.Top;
    item->HookControl();
  }
  FreezeList->push_back(item.release());
  return window->Canvas();
}

void UnFreezeControlProc(vcl::TControl* AControl, bool AShow) {
  TFreezeItem* item = FindItem(AControl);
  if (!item) return;
  RemoveItem(item);
  std::unique_ptr<TFreezeItem> owned(item);
  auto* form = dynamic_cast<vcl::TCustomForm*>(AControl);
  auto* windowed = dynamic_cast<vcl::TWinControl*>(AControl);
  constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
  if (AShow && windowed) {
    AControl->Show();
    SetWindowPos(windowed->Handle(), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
    AControl->Update();
  }
  TkaLockControl* window = item->FreezeWindow();
  if (dynamic_cast<TkaLockPopup*>(window)) item->UnHookControl();
  if (window) {
    window->Item = nullptr;
    item->FreezeWindowGone();
    window->RemoveFreeNotification(AControl);
    Retire(window);
  }
  if (AShow && windowed && !(form && form->FormStyle() == vcl::fsStayOnTop))
    SetWindowPos(windowed->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
}

void Initialize() {
  if (!FreezeList) FreezeList = new std::vector<TFreezeItem*>;
  ka_effect::detail::SetReleaseAlso(ReleaseParked);
}

void Finalize() {
  ka_effect::detail::SetReleaseAlso(nullptr);
  ReleaseParked();
  if (!FreezeList) return;
  for (TFreezeItem* item : *FreezeList) delete item;
  delete FreezeList;
  FreezeList = nullptr;
}

}  // namespace ka_freeze
