// The layered splash form: the owner form's messages seen through its WindowProc, the PNG made
// into a premultiplied buffer once, and every push to the screen from that buffer.
#include "controls/ka_splash.h"

#include <algorithm>

#include "controls/ka_controls_draw.h"
#include "core/ka_winapi.h"
#include "vcl/typinfo.h"

namespace ka_controls {

using vcl::TMessage;

// What the installed window procedure reaches: the message chain below it, and the splash while
// it lives. It outlives the splash when someone hooked the form after it and still calls it.
struct TkaLayeredSplashForm::THook {
  vcl::TWndMethod OldWindowProc;
  TkaLayeredSplashForm* Splash = nullptr;
};

// The functor put into the form's WindowProc; its type tells the splash whether it is still at
// the head of the chain.
class TkaLayeredSplashForm::TWindowHook {
 public:
  explicit TWindowHook(std::shared_ptr<THook> Hook) : FHook(std::move(Hook)) {}
  void operator()(TMessage& Message) const {
    // Held here: reassigning WindowProc during the call frees this functor.
    const std::shared_ptr<THook> hook = FHook;
    if (hook->Splash) hook->Splash->NewWndProc(Message);
    else if (hook->OldWindowProc) hook->OldWindowProc(Message);
  }
  const std::shared_ptr<THook>& Hook() const { return FHook; }

 private:
  std::shared_ptr<THook> FHook;
};

namespace {

// Colours scaled by their pixel's alpha, as a layered window's per-pixel alpha expects them.
void Premultiply(ka_bitmap::TkaBitmap* B) {
  GdiFlush();
  ka_bitmap::TkaColor* p = B->Bits();
  const size_t count = static_cast<size_t>(B->Width()) * B->Height();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t a = p[i] >> 24;
    const auto scaled = [&](int shift) { return ((p[i] >> shift & 0xFF) * a / 255) << shift; };
    p[i] = a << 24 | scaled(16) | scaled(8) | scaled(0);
  }
}

}  // namespace

TkaLayeredSplashForm::TkaLayeredSplashForm(vcl::TComponent* AOwner) : TComponent(AOwner) {
  if (!AOwner) return;
  FForm = dynamic_cast<vcl::TCustomForm*>(AOwner);
  if (!FForm) throw vcl::EInvalidCast(L"Invalid class typecast");
  FForm->SetAutoSize(false);
  FForm->SetAutoScroll(false);
  FForm->SetBorderStyle(vcl::bsNone);
  if (Designing()) return;
  FHook = std::make_shared<THook>();
  FHook->OldWindowProc = FForm->WindowProc;
  FHook->Splash = this;
  FForm->WindowProc = TWindowHook(FHook);
  // The window becomes layered only with its first image: a layered window that was never
  // pushed is invisible, yet would take the pointer and the focus.
}

TkaLayeredSplashForm::~TkaLayeredSplashForm() {
  if (!FHook) return;
  // From here every message passes straight on; the buffer goes only after that.
  FHook->Splash = nullptr;
  // The old procedure goes back only while ours is the head of the chain: a later hook calls
  // ours and would otherwise be cut off.
  const auto* head = FForm->WindowProc.target<TWindowHook>();
  if (head && head->Hook() == FHook) FForm->WindowProc = FHook->OldWindowProc;
}

void TkaLayeredSplashForm::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"OnShowAnimation", &TkaLayeredSplashForm::OnShowAnimation, &TkaLayeredSplashForm::SetOnShowAnimation);
  t.Property(L"OnHideAnimation", &TkaLayeredSplashForm::OnHideAnimation, &TkaLayeredSplashForm::SetOnHideAnimation);
  t.Property(L"PngImageStorage", &TkaLayeredSplashForm::PngImageStorage, &TkaLayeredSplashForm::SetPngImageStorage);
  t.Property(L"PngImageIndex", &TkaLayeredSplashForm::PngImageIndex, &TkaLayeredSplashForm::SetPngImageIndex);
}

void TkaLayeredSplashForm::SetPngImageStorage(ka_pngimagelist::TkaPngImageStorage* Value) {
  if (Value == FPngImageStorage) return;
  if (FPngImageStorage) FPngImageStorage->RemoveFreeNotification(this);
  FPngImageStorage = Value;
  if (Value) Value->FreeNotification(this);
}

void TkaLayeredSplashForm::Loaded() {
  TComponent::Loaded();
  CreateLayeredSplash();
}

void TkaLayeredSplashForm::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == vcl::opRemove && AComponent == FPngImageStorage) FPngImageStorage = nullptr;
}

void TkaLayeredSplashForm::CreateLayeredSplash() {
  if (Designing() || !FForm || !FPngImageStorage) return;
  auto* items = FPngImageStorage->PngImages();
  if (FPngImageIndex < 0 || FPngImageIndex >= items->Count()) return;
  ka_pngimage::TkaPngImage* png = items->Items(FPngImageIndex)->PngImage();
  if (png->Empty()) return;
  MakeCopyFromPng(FBuffer.get(), png);
  Premultiply(FBuffer.get());
  FBuffer->SetAlphaBlend(true);
  FForm->SetBounds(FForm->Left(), FForm->Top(), FBuffer->Width(), FBuffer->Height());
  if (!ka_winapi::UpdateLayeredWindow) return;
  const HWND wnd = FForm->Handle();
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  UpdateLayeredSplash(255);
}

void TkaLayeredSplashForm::UpdateLayeredSplash(int AAlphaBlendValue) {
  if (Designing() || !FForm || FBuffer->Width() == 0 || !ka_winapi::UpdateLayeredWindow) return;
  POINT position{FForm->Left(), FForm->Top()};
  SIZE size{FBuffer->Width(), FBuffer->Height()};
  POINT source{0, 0};
  ka_winapi::_BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(AAlphaBlendValue), AC_SRC_ALPHA};
  ka_winapi::UpdateLayeredWindow(FForm->Handle(), nullptr, &position, &size, FBuffer->DC(), &source, 0, &blend,
                                 ULW_ALPHA);
}

void TkaLayeredSplashForm::Fade(int From, int To) {
  const int step = To > From ? kFadeStep : -kFadeStep;
  DWORD last_step = 0;
  for (int alpha = From; alpha != To;) {
    // Messages are not served here: a show, hide or timer message inside a fade would start a
    // second fade within the first, or free the splash under it. The thread sleeps instead.
    const DWORD elapsed = GetTickCount() - last_step;
    if (last_step != 0 && elapsed <= kFadeStepMs) Sleep(kFadeStepMs + 1 - elapsed);
    last_step = GetTickCount();
    alpha = step > 0 ? std::min(alpha + step, To) : std::max(alpha + step, To);
    UpdateLayeredSplash(alpha);
  }
}

void TkaLayeredSplashForm::NewWndProc(TMessage& Message) {
  const std::shared_ptr<THook> hook = FHook;
  switch (Message.Msg) {
    case WM_SHOWWINDOW:
      if (Message.WParam != 0) {
        FFormVisible = true;
        if (FOnShowAnimation) {
          UpdateLayeredSplash(0);
          hook->OldWindowProc(Message);
          // The splash may have gone while the show was handled.
          if (hook->Splash) SetTimer(FForm->Handle(), 1, 1, nullptr);
          return;
        }
      } else if (FFormVisible) {
        FFormVisible = false;
        if (FOnHideAnimation) Fade(255, 0);
      }
      break;
    case WM_TIMER:
      KillTimer(FForm->Handle(), 1);
      Fade(0, 255);
      break;
    default: break;
  }
  hook->OldWindowProc(Message);
}

}  // namespace ka_controls
