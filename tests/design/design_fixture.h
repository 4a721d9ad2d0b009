// Shared ground of the editor tests: driving a modal editor from inside its own message loop,
// choosing lines of a drop-down list by keyboard and clicking controls as a user would, the built
// DLL's resources, and a form being designed in the host.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/ka_pngimage.h"
#include "design/ka_reg.h"
#include "effects/ka_ani.h"
#include "tests/common/controls_fixtures.h"
#include "vcl/designintf.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace design_test {

using controls_test::Pump;
using controls_test::PumpUntil;

// The first open form of class F, nullptr when none.
template <class F>
F* FindForm() {
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (auto* form = dynamic_cast<F*>(vcl::Screen->Forms(i))) return form;
  return nullptr;
}

// Runs Open (which shows a modal form of class F and returns when it closes); once the form's
// modal loop serves messages, Action runs on it, and then the form is closed through Close. A
// form still open after ten seconds is closed by force and fails the test, so a lost input cannot
// hang the run.
template <class F>
void WhileModal(const std::function<void()>& Open, const std::function<void(F&)>& Action,
                const std::function<void(F&)>& Close) {
  vcl::TTimer act(nullptr), guard(nullptr);
  bool acted = false;
  act.SetInterval(30);
  act.SetOnTimer([&](vcl::TObject*) {
    F* form = FindForm<F>();
    if (!form || !form->Showing()) return;
    act.SetEnabled(false);
    acted = true;
    Action(*form);
    Close(*form);
  });
  guard.SetInterval(10000);
  guard.SetOnTimer([&](vcl::TObject*) {
    guard.SetEnabled(false);
    ADD_FAILURE() << "the modal form was still open";
    if (F* form = FindForm<F>()) form->SetModalResult(vcl::mrAbort);
  });
  Open();
  EXPECT_TRUE(acted);
}

// Clicks a push button the way the system does for a click or its accelerator.
inline void Press(vcl::TButton* Button) { SendMessageW(Button->Handle(), BM_CLICK, 0, 0); }

// Chooses line Index of a drop-down list with one arrow key, so that the box reports exactly one
// change (the box starts on the line beside it).
inline void ChooseLine(vcl::TComboBox* Box, int Index) {
  const bool up = Index == 0;
  Box->SetItemIndex(up ? 1 : Index - 1);
  SendMessageW(Box->Handle(), WM_KEYDOWN, up ? VK_UP : VK_DOWN, 0);
}

// Chooses the line showing Text.
inline void ChooseText(vcl::TComboBox* Box, const vcl::String& Text) {
  const int index = Box->Items()->IndexOf(Text);
  ASSERT_GE(index, 0) << "no line " << testing::PrintToString(Text);
  ChooseLine(Box, index);
}

inline std::vector<vcl::String> Lines(vcl::TComboBox* Box) {
  std::vector<vcl::String> lines;
  for (int i = 0; i < Box->Items()->Count(); ++i) lines.push_back(Box->Items()->Strings(i));
  return lines;
}

// 0x00RRGGBB of the screen pixel at a client point of a control.
inline uint32_t ScreenPixelOf(vcl::TControl* Control, int X, int Y) {
  const vcl::TPoint p = Control->ClientToScreen(vcl::Point(X, Y));
  HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, p.X, p.Y);
  ReleaseDC(nullptr, dc);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Input sent to the windows of real controls, as the user would give it.
inline void ClickAt(HWND Window, int X, int Y) {
  const LPARAM at = MAKELPARAM(X, Y);
  SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(Window, WM_LBUTTONUP, 0, at);
}

// Clicks a line of a list box.
inline void ClickLine(vcl::TListBox* List, int Index) {
  RECT r{};
  SendMessageW(List->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  ClickAt(List->Handle(), r.left + 2, (r.top + r.bottom) / 2);
}

// Clicks a windowless control in the middle.
inline void ClickControl(vcl::TControl* Control) {
  ClickAt(Control->Parent()->Handle(), Control->Left() + Control->Width() / 2, Control->Top() + Control->Height() / 2);
}

// Replaces the text of an edit by typing Text into it.
inline void Type(vcl::TWinControl* Edit, const std::wstring& Text) {
  SendMessageW(Edit->Handle(), EM_SETSEL, 0, -1);
  SendMessageW(Edit->Handle(), WM_CHAR, VK_BACK, 0);
  for (wchar_t c : Text) SendMessageW(Edit->Handle(), WM_CHAR, c, 0);
}

inline void CloseWindow(vcl::TCustomForm* Form) { SendMessageW(Form->Handle(), WM_CLOSE, 0, 0); }

// Runs Action in the modal form of class F that Open shows; the form is then closed by its close
// button unless the action ended it.
template <class F>
void InModal(const std::function<void()>& Open, const std::function<void(F*)>& Action) {
  WhileModal<F>(
      Open, [&](F& form) { Action(&form); },
      [](F& form) {
        if (form.ModalResult() == vcl::mrNone) CloseWindow(&form);
      });
}

// The built DLL (next to the tests' folder), loaded for its resources only.
class DllResources {
 public:
  DllResources() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path.erase(path.find_last_of(L"\\/"));
    path.erase(path.find_last_of(L"\\/") + 1);
    path += L"packages\\kaleidra.dll";
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  ~DllResources() {
    if (module_) FreeLibrary(module_);
  }
  HMODULE Module() const { return module_; }
  // The bytes of a resource; empty when there is none.
  std::string Bytes(const wchar_t* Name, const wchar_t* Type) const {
    HRSRC found = FindResourceW(module_, Name, Type);
    if (!found) return {};
    const void* data = LockResource(LoadResource(module_, found));
    return std::string(static_cast<const char*>(data), SizeofResource(module_, found));
  }

 private:
  HMODULE module_ = nullptr;
};

// A form being designed: everything on it reports csDesigning and its designer counts changes.
struct DesignedForm {
  DesignedForm() : form(std::make_unique<vcl::TForm>(nullptr)), designer(std::make_unique<vcl::TFormDesigner>(form.get())) {
    form->SetName(L"DesignForm");
    form->SetBounds(40, 40, 480, 360);
  }
  ~DesignedForm() {
    designer.reset();
    form.reset();
  }
  // A component of the class as the palette would drop it: owned by the form, named by the
  // designer, controls parented to Parent (the form when nullptr).
  vcl::TComponent* Drop(vcl::TClass Class, vcl::TWinControl* Parent = nullptr) {
    vcl::TComponent* c = Class->Create(form.get());
    c->SetName(designer->UniqueName(Class->ClassName()));
    if (auto* control = dynamic_cast<vcl::TControl*>(c)) control->SetParent(Parent ? Parent : form.get());
    designer->AddComponent(c);
    return c;
  }
  template <class T>
  T* Drop(vcl::TWinControl* Parent = nullptr) {
    return static_cast<T*>(Drop(T::StaticClass(), Parent));
  }
  // Types Value into the object inspector's row of the property.
  void SetProp(vcl::TPersistent* Instance, const wchar_t* Property, const std::wstring& Value) {
    auto editor = vcl::GetPropertyEditor({Instance}, Property, designer.get());
    ASSERT_NE(editor, nullptr) << Instance->ClassName().c_str() << " has no property " << std::wstring(Property).c_str();
    editor->SetValue(Value);
  }
  std::unique_ptr<vcl::TForm> form;
  std::unique_ptr<vcl::TFormDesigner> designer;
};

// An animation that publishes a string named Animation, as an application's descendant might.
class TNamedAnimation : public ka_ani::TkaAnimation {
  VCL_CLASS(TNamedAnimation, ka_ani::TkaAnimation)
 public:
  using TkaAnimation::TkaAnimation;
  static void DefinePublished(vcl::TPropertyTable& t) {
    t.Property(L"Animation", &TNamedAnimation::Animation, &TNamedAnimation::SetAnimation);
  }
  const std::wstring& Animation() const { return text; }
  void SetAnimation(const std::wstring& Value) { text = Value; }
  std::wstring text;
};

// A path in the temporary folder.
inline std::wstring TempFile(const wchar_t* Name) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + Name;
}

// A PNG file of one colour in the temporary folder; its path.
inline std::wstring WritePng(const wchar_t* Name, int Width, int Height, vcl::TColor Colour) {
  vcl::TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  bitmap.Canvas()->Brush()->SetColor(Colour);
  bitmap.Canvas()->FillRect(vcl::Rect(0, 0, Width, Height));
  ka_pngimage::TkaPngImage png;
  png.Assign(&bitmap);
  const std::wstring path = TempFile(Name);
  png.SaveToFile(path);
  return path;
}

// A design session: the package registered into a fresh host; exceptions inside window
// procedures fail the test; common dialogs and the registrations are reset afterwards.
class DesignSession : public testing::Test {
 protected:
  void SetUp() override {
    vcl::ClearDesignRegistrations();
    ka_reg::Register();
    controls_test::FailOnException();
  }
  void TearDown() override {
    vcl::SetDialogHook(nullptr);
    vcl::Application->OnException = nullptr;
    vcl::ClearDesignRegistrations();
  }
};

}  // namespace design_test
