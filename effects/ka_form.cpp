// TkaAnimationForm as a component (mask, size, references) and its hook on the form's window.
// Showing and hiding with transitions and fades are in ka_form_play.cpp.
#include "effects/ka_form.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/ka_regions.h"
#include "core/ka_utils_controls.h"
#include "core/ka_utils_geometry.h"
#include "vcl/color_idents.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"

namespace ka_form {

namespace detail {

TFormSystem FormSystem{&ka_winapi::IsWindowsAero, &ka_winapi::IsWin2k};

// One subclassing of a form's window. It lives apart from the component because the window may
// keep calling it after the component is gone (another subclasser above it holds it as its
// previous procedure): then it passes every message straight on.
struct THookLink {
  HWND Wnd = nullptr;
  WNDPROC FPrevWndProc = nullptr;
  void* FObjectInst = nullptr;
  TkaAnimationForm* Owner = nullptr;  // nil: pass messages straight on
  int Depth = 0;                      // calls in progress
  bool Dead = false;                  // nothing can call the object instance any more

  void Call(vcl::TMessage& Msg) {
    ++Depth;
    vcl::ScopeExit leave([this] { --Depth; });
    if (Owner) Owner->FormWndProc(Msg);
    else Msg.Result = CallWindowProcW(FPrevWndProc, Wnd, Msg.Msg, Msg.WParam, Msg.LParam);
    if (Msg.Msg == WM_NCDESTROY) Dead = true;
  }
};

namespace {

std::vector<std::unique_ptr<THookLink>>& Links() {
  static std::vector<std::unique_ptr<THookLink>> links;
  return links;
}

// Frees the links nothing can call any more; never one whose call is still in progress.
void CollectLinks() {
  auto& links = Links();
  std::erase_if(links, [](const std::unique_ptr<THookLink>& link) {
    const bool unused = link->Depth == 0 && (link->Dead || !IsWindow(link->Wnd));
    if (unused) vcl::FreeObjectInstance(link->FObjectInst);
    return unused;
  });
}

}  // namespace
}  // namespace detail

using detail::FormSystem;

// ---- Component ---------------------------------------------------------------------------------

TkaAnimationForm::TkaAnimationForm(vcl::TComponent* AOwner) : inherited(AOwner), FMask(new vcl::TPicture()) {}

TkaAnimationForm::~TkaAnimationForm() {
  RestoreOwnFreeze();
  Unhook();
  if (FRegion) DeleteObject(FRegion);
  delete FMask;
}

void TkaAnimationForm::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"ShowAnimationExecOnce", &TkaAnimationForm::ShowAnimationExecOnce,
             &TkaAnimationForm::SetShowAnimationExecOnce);
  t.Property(L"HideAnimationExecOnce", &TkaAnimationForm::HideAnimationExecOnce,
             &TkaAnimationForm::SetHideAnimationExecOnce);
  t.Property(L"Mask", &TkaAnimationForm::Mask, &TkaAnimationForm::SetMask);
  t.Property(L"MaskColor", &TkaAnimationForm::MaskColor, &TkaAnimationForm::SetMaskColor)
      .Type(vcl::ColorTypeInfo());
  t.Property(L"MaskMode", &TkaAnimationForm::MaskMode, &TkaAnimationForm::SetMaskMode);
  t.Property(L"ShowAnimation", &TkaAnimationForm::ShowAnimation, &TkaAnimationForm::SetShowAnimation);
  t.Property(L"HideAnimation", &TkaAnimationForm::HideAnimation, &TkaAnimationForm::SetHideAnimation);
}

vcl::TCustomForm* TkaAnimationForm::Form() const { return dynamic_cast<vcl::TCustomForm*>(Owner()); }

void TkaAnimationForm::Loaded() {
  inherited::Loaded();
  AdjustSizeByMask();
  InitFormHandle();
}

void TkaAnimationForm::SetMask(vcl::TPicture* Value) {
  FMask->Assign(Value);
  AdjustSizeByMask();
}

void TkaAnimationForm::SetShowAnimation(ka_ani::TkaAnimation* Value) {
  FShowAnimation = Value;
  if (Value) Value->FreeNotification(this);
}

void TkaAnimationForm::SetHideAnimation(ka_ani::TkaAnimation* Value) {
  FHideAnimation = Value;
  if (Value) Value->FreeNotification(this);
}

void TkaAnimationForm::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  if (AComponent == FShowAnimation) FShowAnimation = nullptr;
  if (AComponent == FHideAnimation) FHideAnimation = nullptr;
  if (AComponent == FFreezingAnimation) FFreezingAnimation = nullptr;
}

void TkaAnimationForm::AdjustSizeByMask() {
  vcl::TCustomForm* form = Form();
  if (!form || FMask->Width() == 0 || FMask->Height() == 0) return;
  const vcl::TRect bounds = ka_utils::GetRealBoundsRect(form);
  form->SetWidth(FMask->Width() + form->Width() - ka_utils::RectWidth(bounds));
  form->SetHeight(FMask->Height() + form->Height() - ka_utils::RectHeight(bounds));
}

void TkaAnimationForm::PrepareRegion() {
  vcl::TCustomForm* form = Form();
  if (FRegion) DeleteObject(FRegion);
  FRegion = ka_utils::CreateRegionFromPicture(FMask, form->Width(), form->Height(), FMaskColor, FMaskMode);
  if (FRegion) {
    // The window owns the region it is given: it gets a copy cut to the form's size.
    HRGN shape = CreateRectRgn(0, 0, form->Width(), form->Height());
    CombineRgn(shape, shape, FRegion, RGN_AND);
    if (!SetWindowRgn(form->Handle(), shape, TRUE)) DeleteObject(shape);
  } else if (CanAnimate()) {
    FRegion = CreateRectRgn(0, 0, form->Width(), form->Height());
    GetWindowRgn(form->Handle(), FRegion);
  }
}

// ---- Hook --------------------------------------------------------------------------------------

void TkaAnimationForm::InitFormHandle() {
  if (ComponentState().Contains(vcl::csDesigning)) return;
  vcl::TCustomForm* form = Form();
  if (!form) return;
  Unhook();
  FShowExec = false;
  FHideExec = false;

  auto link = std::make_unique<detail::THookLink>();
  link->Wnd = form->Handle();
  link->Owner = this;
  detail::THookLink* raw = link.get();
  link->FObjectInst = vcl::MakeObjectInstance([raw](vcl::TMessage& Msg) { raw->Call(Msg); });
  link->FPrevWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(link->Wnd, GWLP_WNDPROC));
  SetWindowLongPtrW(link->Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link->FObjectInst));
  detail::Links().push_back(std::move(link));
  FHook = raw;
}

void TkaAnimationForm::Unhook() {
  detail::THookLink* link = FHook;
  if (!link) return;
  FHook = nullptr;
  link->Owner = nullptr;
  // Taken off only while it is the window's procedure: setting the previous procedure back with
  // a later subclasser above would drop that subclasser, and installing a new hook above an old
  // one still calling this component would loop. Otherwise it stays, passing messages on.
  if (IsWindow(link->Wnd) &&
      GetWindowLongPtrW(link->Wnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(link->FObjectInst)) {
    SetWindowLongPtrW(link->Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link->FPrevWndProc));
    link->Dead = true;
  }
  detail::CollectLinks();
}

void TkaAnimationForm::FormWndProc(vcl::TMessage& Msg) {
  detail::THookLink* link = FHook;
  const HWND wnd = link->Wnd;
  const WNDPROC prev = link->FPrevWndProc;
  const vcl::TFreeWatch self(this);
  // False once a handler run meanwhile destroyed the component or took the hook off.
  const auto hooked = [&] { return !self.Gone() && link->Owner == this; };

  switch (Msg.Msg) {
    case WM_DESTROY:
      Unhook();  // the message still goes on below
      break;
    case WM_SHOWWINDOW:
      if (Msg.WParam != 0 && !FShowExec) SendMessageW(wnd, KM_FORMSHOWING, 0, 0);
      break;
    case WM_WINDOWPOSCHANGING: {
      const UINT flags = reinterpret_cast<const WINDOWPOS*>(Msg.LParam)->flags;
      if ((flags & SWP_SHOWWINDOW) && !FShowExec) PrepareShowAnimation();
      if (hooked() && (flags & SWP_HIDEWINDOW) && !FHideExec) PrepareHideAnimation();
      break;
    }
    default:
      break;
  }

  Msg.Result = CallWindowProcW(prev, wnd, Msg.Msg, Msg.WParam, Msg.LParam);
  if (!hooked()) return;

  switch (Msg.Msg) {
    case WM_WINDOWPOSCHANGED: {
      const UINT flags = reinterpret_cast<const WINDOWPOS*>(Msg.LParam)->flags;
      if ((flags & SWP_SHOWWINDOW) && !FShowExec) {
        PostMessageW(wnd, KM_FINISHSHOWANIMATION, 0, 0);
        if (FShowAnimationExecOnce && FShowAnimation) FShowExec = true;
      }
      if ((flags & SWP_HIDEWINDOW) && !FHideExec) {
        PostMessageW(wnd, KM_FINISHHIDEANIMATION, 0, 0);
        if (FHideAnimationExecOnce && FHideAnimation) FHideExec = true;
      }
      break;
    }
    case KM_FINISHSHOWANIMATION:
      FinishShowAnimation();
      break;
    case KM_FINISHHIDEANIMATION:
      FinishHideAnimation();
      break;
    default:
      break;
  }
}

// ---- Unit --------------------------------------------------------------------------------------

TkaAnimationForm* FindAnimationForm(vcl::TCustomForm* Form) {
  if (!Form) return nullptr;
  for (int i = 0; i < Form->ComponentCount(); ++i)
    if (auto* found = dynamic_cast<TkaAnimationForm*>(Form->Components(i))) return found;
  return nullptr;
}

void Initialize() { vcl::RegisterClass(TkaAnimationForm::StaticClass()); }

void Finalize() { detail::CollectLinks(); }

}  // namespace ka_form
