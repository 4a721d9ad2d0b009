// TkaAnimationForm on real forms: mask and region, show and hide on the effect path and (with
// desktop composition put in) the layered fade, the ExecOnce options, and the hook on the form's
// window among other subclassers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ani_fixture.h"
#include "core/ka_regions.h"
#include "effects/ka_form.h"
#include "vcl/streaming.h"

using namespace ani_test;
using ka_ani::TkaAnimation;
using ka_form::TkaAnimationForm;

namespace {

bool On() { return true; }
bool Off() { return false; }

// Puts other answers of the system in for one test.
class SystemAnswers {
 public:
  SystemAnswers(bool composition, bool layered) : saved_(ka_form::detail::FormSystem) {
    ka_form::detail::FormSystem = {composition ? &On : &Off, layered ? &On : &Off};
  }
  ~SystemAnswers() { ka_form::detail::FormSystem = saved_; }

 private:
  ka_form::detail::TFormSystem saved_;
};

// A form with an animated form component whose show and hide animations count their starts,
// and that counts the component's messages and answers KM_CANANIMATE as told.
class AnimatedForm : public ::testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = new vcl::TForm(nullptr);
    form->SetBounds(120, 90, 220, 150);
    form->SetColor(vcl::clRed);
    show = NewAnimation(&show_starts);
    hide = NewAnimation(&hide_starts);
    component = new TkaAnimationForm(form);
    component->SetShowAnimation(show);
    component->SetHideAnimation(hide);
    const vcl::TWndMethod inherited = form->WindowProc;
    form->WindowProc = [this, inherited](vcl::TMessage& m) {
      inherited(m);
      if (m.Msg == ka_form::KM_FORMSHOWING) ++showing;
      if (m.Msg == ka_form::KM_SHOWANIMATIONDONE) ++shown;
      if (m.Msg == ka_form::KM_CANANIMATE) m.Result = can_animate_answer;
    };
  }
  void TearDown() override {
    delete form;
    delete show;
    delete hide;
  }

  TkaAnimation* NewAnimation(int* starts) {
    auto* a = new TkaAnimation(nullptr);
    a->SetEffect(L"[ FADE ] - Fade");
    a->SetTime(100);
    a->OnStart = [starts](vcl::TObject*) { ++*starts; };
    return a;
  }

  // Shows the form and waits until a show transition (when one starts) has ended.
  void ShowForm() {
    form->Show();
    PumpUntil([&] { return !(show && show->IsControlFrozen(nullptr)); });
    controls_test::Pump(30);
  }
  void HideForm() {
    form->Hide();
    controls_test::Pump(30);
  }

  // The layered alpha of the form, sampled every few ms while Action runs and the form is layered.
  template <class F>
  std::vector<int> AlphaDuring(F action) {
    std::vector<int> alphas;
    vcl::TTimer sampler(nullptr);
    sampler.SetInterval(10);
    sampler.SetOnTimer([&](vcl::TObject*) {
      BYTE alpha = 0;
      DWORD flags = 0;
      if (Layered() && GetLayeredWindowAttributes(form->Handle(), nullptr, &alpha, &flags)) alphas.push_back(alpha);
    });
    action();
    return alphas;
  }

  bool Layered() { return GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED; }

  vcl::TForm* form = nullptr;
  TkaAnimation* show = nullptr;
  TkaAnimation* hide = nullptr;
  TkaAnimationForm* component = nullptr;
  int show_starts = 0, hide_starts = 0, showing = 0, shown = 0;
  LRESULT can_animate_answer = 0;
};

// A 100 x 70 mask: black with a white 60 x 40 rectangle at (20, 15).
std::unique_ptr<vcl::TPicture> RectangleMask() {
  vcl::TBitmap bitmap;
  bitmap.SetSize(100, 70);
  bitmap.Canvas()->Brush()->SetColor(vcl::clBlack);
  bitmap.Canvas()->FillRect(vcl::Rect(0, 0, 100, 70));
  bitmap.Canvas()->Brush()->SetColor(vcl::clWhite);
  bitmap.Canvas()->FillRect(vcl::Bounds(20, 15, 60, 40));
  auto picture = std::make_unique<vcl::TPicture>();
  picture->SetBitmap(&bitmap);
  return picture;
}

// Counts the layered-alpha changes made through the library while it lives.
struct LayeredSteps {
  static inline int count = 0;
  static inline ka_winapi::TSetLayeredWindowAttributes real = nullptr;
  static BOOL WINAPI Counting(HWND wnd, COLORREF key, BYTE alpha, DWORD flags) {
    ++count;
    return real(wnd, key, alpha, flags);
  }
  LayeredSteps() {
    real = ka_winapi::SetLayeredWindowAttributes;
    ka_winapi::SetLayeredWindowAttributes = &Counting;
  }
  ~LayeredSteps() { ka_winapi::SetLayeredWindowAttributes = real; }
};

bool WindowRegionHolds(HWND wnd, int x, int y) {
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  const bool has = GetWindowRgn(wnd, r) != ERROR && PtInRegion(r, x, y);
  DeleteObject(r);
  return has;
}

bool HasWindowRegion(HWND wnd) {
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  const bool has = GetWindowRgn(wnd, r) != ERROR;
  DeleteObject(r);
  return has;
}

// A subclasser of the form's window that the test installs itself.
struct RawSubclass {
  static inline WNDPROC previous = nullptr;
  static inline int calls = 0;
  static inline bool saw_ncdestroy = false;
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    ++calls;
    if (msg == WM_NCDESTROY) saw_ncdestroy = true;
    return CallWindowProcW(previous, wnd, msg, wp, lp);
  }
  static void Install(HWND wnd) {
    calls = 0;
    saw_ncdestroy = false;
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
};

}  // namespace

TEST(AnimationFormUnit, FindAnimationFormTakesTheFirstOwnedOne) {
  vcl::TForm form(nullptr);
  EXPECT_EQ(ka_form::FindAnimationForm(&form), nullptr);
  EXPECT_EQ(ka_form::FindAnimationForm(nullptr), nullptr);
  new vcl::TComponent(&form);
  auto* first = new TkaAnimationForm(&form);
  new TkaAnimationForm(&form);
  EXPECT_EQ(ka_form::FindAnimationForm(&form), first);
}

TEST_F(AnimatedForm, MaskSizesTheFormButShapesItOnlyForAnAnimatedShow) {
  auto mask = RectangleMask();
  form->SetBorderStyle(vcl::bsNone);  // a captioned window has a minimum width of its own
  component->SetShowAnimation(nullptr);
  component->SetHideAnimation(nullptr);  // a hide on the effect path shapes the form too
  component->SetMask(mask.get());
  EXPECT_EQ(form->Width(), 100);
  EXPECT_EQ(form->Height(), 70);
  component->InitFormHandle();
  ShowForm();
  EXPECT_FALSE(HasWindowRegion(form->Handle())) << "no show animation: not shaped";
  HideForm();

  component->SetShowAnimation(show);
  ShowForm();
  EXPECT_EQ(show_starts, 1);
  EXPECT_TRUE(WindowRegionHolds(form->Handle(), 50, 30));
  EXPECT_FALSE(WindowRegionHolds(form->Handle(), 5, 5));
  EXPECT_EQ(component->Region(), nullptr) << "released once the show ended";
}

TEST_F(AnimatedForm, EffectPathPlaysEveryShowAndHide) {
  SystemAnswers system(false, true);
  component->InitFormHandle();
  for (int round = 1; round <= 2; ++round) {
    ShowForm();
    EXPECT_EQ(show_starts, round);
    EXPECT_EQ(showing, round);
    EXPECT_EQ(shown, round);
    EXPECT_TRUE(ShowsColor(form, vcl::clRed));
    EXPECT_FALSE(show->IsControlFrozen(form));
    HideForm();
    EXPECT_EQ(hide_starts, round);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_FALSE(Layered());
  }
}

TEST_F(AnimatedForm, ExecOnceAnimatesOnlyTheFirstShowOrHide) {
  SystemAnswers system(false, true);
  component->SetShowAnimationExecOnce(true);
  component->SetHideAnimationExecOnce(true);
  component->InitFormHandle();
  for (int i = 0; i < 3; ++i) {
    ShowForm();
    HideForm();
  }
  EXPECT_EQ(show_starts, 1);
  EXPECT_EQ(showing, 1);
  EXPECT_EQ(hide_starts, 1);

  component->InitFormHandle();  // switches the handling on again
  ShowForm();
  EXPECT_EQ(show_starts, 2);
}

TEST_F(AnimatedForm, HideExecOnceOnTheFadePathEndsTheShowFadesAfterTheSecond) {
  SystemAnswers system(true, true);
  component->SetHideAnimationExecOnce(true);
  component->InitFormHandle();
  std::vector<size_t> samples;
  for (int i = 0; i < 3; ++i) {
    samples.push_back(AlphaDuring([&] { ShowForm(); }).size());
    HideForm();
  }
  EXPECT_GT(samples[0], 2u);
  EXPECT_GT(samples[1], 2u);
  EXPECT_EQ(samples[2], 0u) << "the completion flags were not cleared by the second hide";
}

TEST_F(AnimatedForm, CompositionFadesABorderedFormThroughItsLayeredAlpha) {
  SystemAnswers system(true, true);
  LayeredSteps counting;
  show->SetTime(250);
  hide->SetTime(250);
  component->InitFormHandle();
  const std::vector<int> in = AlphaDuring([&] { ShowForm(); });
  EXPECT_EQ(show_starts, 0) << "a fade plays no transition";
  EXPECT_GE(showing, 1);
  ASSERT_GE(in.size(), 3u);
  EXPECT_TRUE(std::is_sorted(in.begin(), in.end()));
  EXPECT_TRUE(std::any_of(in.begin(), in.end(), [](int a) { return a > 0 && a < 255; }));
  EXPECT_FALSE(Layered()) << "the extended style is set back";
  EXPECT_TRUE(IsWindowVisible(form->Handle()));

  const int steps_before = LayeredSteps::count;
  const std::vector<int> out = AlphaDuring([&] { HideForm(); });
  // Waiting for the next message or step between steps, not spinning: a few dozen steps.
  EXPECT_LT(LayeredSteps::count - steps_before, 125);
  EXPECT_EQ(hide_starts, 0);
  ASSERT_GE(out.size(), 3u);
  EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int a) { return a > 0 && a < 255; }));
  EXPECT_FALSE(Layered());
  EXPECT_FALSE(IsWindowVisible(form->Handle()));

  EXPECT_GT(AlphaDuring([&] { ShowForm(); }).size(), 2u) << "the finished hide cleared the completion flags";
}

TEST_F(AnimatedForm, UnderCompositionWhichShowsTakeTheEffectPath) {
  // Borderless and masked forms and forms that answer yes take the effect path; hides still fade.
  struct Case {
    const char* name;
    vcl::TFormBorderStyle border;
    LRESULT answer;
    bool masked;
    int transitions;
  } cases[] = {{"bordered, no answer", vcl::bsSingle, 0, false, 0},
               {"bordered, answers no", vcl::bsSingle, ka_form::KM_CANANIMATE_NO, false, 0},
               {"bordered, answers yes", vcl::bsSingle, ka_form::KM_CANANIMATE_YES, false, 1},
               {"borderless", vcl::bsNone, 0, false, 1},
               {"bordered with a mask", vcl::bsSingle, ka_form::KM_CANANIMATE_NO, true, 1}};
  SystemAnswers system(true, true);
  const auto mask = RectangleMask();
  for (const Case& c : cases) {
    form->SetBorderStyle(c.border);
    if (c.masked) component->SetMask(mask.get());
    can_animate_answer = c.answer;
    show_starts = hide_starts = 0;
    component->InitFormHandle();
    ShowForm();
    EXPECT_EQ(show_starts, c.transitions) << c.name;
    const std::vector<int> out = AlphaDuring([&] { HideForm(); });
    EXPECT_EQ(hide_starts, 0) << c.name;
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int a) { return a > 0 && a < 255; })) << c.name;
  }
}

TEST_F(AnimatedForm, WithoutLayeredWindowsNoHideIsAnimated) {
  SystemAnswers system(false, false);
  component->InitFormHandle();
  ShowForm();
  HideForm();
  ShowForm();
  EXPECT_EQ(show_starts, 2);
  EXPECT_EQ(hide_starts, 0);
}

TEST_F(AnimatedForm, RemovedAnimationOrMissingHookMeansNoAnimation) {
  SystemAnswers system(false, true);
  ShowForm();  // created in code and never hooked
  HideForm();
  EXPECT_EQ(show_starts + hide_starts + showing, 0);

  component->InitFormHandle();
  delete show;
  show = nullptr;
  EXPECT_EQ(component->ShowAnimation(), nullptr);
  ShowForm();
  EXPECT_EQ(showing, 1);
  EXPECT_EQ(shown, 0);
}

TEST_F(AnimatedForm, ComponentRemovedDuringTheShowTransitionStopsIt) {
  SystemAnswers system(false, true);
  show->SetTime(400);
  component->InitFormHandle();
  DuringTransition remove([&] { delete component; }, 60, false);
  show->OnStart = [&](vcl::TObject*) {
    ++show_starts;
    remove.Arm();
  };
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return remove.ran; }));
  controls_test::Pump(50);
  EXPECT_FALSE(show->IsControlFrozen(nullptr)) << "the freeze was lifted";
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(ShowsColor(form, vcl::clRed));
  HideForm();  // the window lives on without the component
  ShowForm();
  EXPECT_EQ(show_starts, 1);
}

// The show or the hide animation freed by its own OnStart or OnFinish: the transition ends, no
// freeze stays, and the form shows and hides on without it.
TEST_F(AnimatedForm, AnAnimationFreedByItsOwnHandlerEndsItsTransition) {
  SystemAnswers system(false, true);
  component->InitFormHandle();
  static TkaAnimation** doomed = nullptr;
  for (const bool at_show : {true, false}) {
    for (const bool at_finish : {false, true}) {
      SCOPED_TRACE(std::string(at_show ? "show" : "hide") + " animation freed from " +
                   (at_finish ? "OnFinish" : "OnStart"));
      doomed = at_show ? &show : &hide;
      // Reads nothing of its own closure after the delete: the closure is the animation's.
      (at_finish ? (*doomed)->OnFinish : (*doomed)->OnStart) = [](vcl::TObject*) {
        delete std::exchange(*doomed, nullptr);
      };
      ShowForm();
      HideForm();
      EXPECT_EQ(*doomed, nullptr) << "the handler did not run";
      ShowForm();
      EXPECT_TRUE(ShowsColor(form, vcl::clRed));
      HideForm();
      if (at_show) component->SetShowAnimation(show = NewAnimation(&show_starts));
      else component->SetHideAnimation(hide = NewAnimation(&hide_starts));
    }
  }
}

TEST_F(AnimatedForm, AnotherSubclasserAboveTheHookSurvivesAndTheChainNeverLoops) {
  SystemAnswers system(false, true);
  component->InitFormHandle();
  RawSubclass::Install(form->Handle());
  component->InitFormHandle();  // again, with the other subclasser above the old hook
  SendMessageW(form->Handle(), WM_NULL, 0, 0);
  EXPECT_EQ(RawSubclass::calls, 1);
  ShowForm();
  EXPECT_EQ(show_starts, 1) << "handled once per show";
  EXPECT_EQ(showing, 1);
  HideForm();

  delete component;  // its hooks stay below the other subclasser, passing messages on
  component = nullptr;
  RawSubclass::calls = 0;
  SendMessageW(form->Handle(), WM_NULL, 0, 0);
  EXPECT_EQ(RawSubclass::calls, 1);
  ShowForm();
  EXPECT_EQ(show_starts, 1);
  delete form;  // WM_DESTROY restores nothing over the other subclasser
  form = nullptr;
  EXPECT_TRUE(RawSubclass::saw_ncdestroy);
}

TEST_F(AnimatedForm, DestroyingTheWindowTakesTheHookOffUntilItIsInstalledAgain) {
  SystemAnswers system(false, true);
  component->InitFormHandle();
  form->DestroyHandle();
  ShowForm();  // a new window: not hooked
  EXPECT_EQ(showing, 0);
  HideForm();
  component->InitFormHandle();
  ShowForm();
  EXPECT_EQ(showing, 1);
  EXPECT_EQ(show_starts, 1);
}

TEST(AnimationFormFile, LoadedInstallsTheHookAndResolvesTheAnimations) {
  vcl::TMemoryStream stream;
  {
    vcl::TForm form(nullptr);
    form.SetName(L"MaskedForm");
    form.SetBorderStyle(vcl::bsNone);
    auto* show = new TkaAnimation(&form);
    show->SetName(L"ShowAni");
    auto* component = new TkaAnimationForm(&form);
    component->SetName(L"AniForm");
    auto mask = RectangleMask();
    component->SetMask(mask.get());
    component->SetMaskColor(vcl::clBlack);
    component->SetMaskMode(ka_utils::mmExclude);
    component->SetShowAnimation(show);
    component->SetShowAnimationExecOnce(true);
    form.SetBounds(0, 0, 300, 300);
    vcl::WriteComponent(&stream, &form);
  }
  stream.SetPosition(0);
  int showing = 0;
  vcl::TForm loaded(nullptr);
  vcl::ReadComponent(&stream, &loaded);
  auto* component = ka_form::FindAnimationForm(&loaded);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->ShowAnimation(), loaded.FindComponent(L"ShowAni"));
  EXPECT_TRUE(component->ShowAnimationExecOnce());
  EXPECT_EQ(component->Mask()->Width(), 100);
  EXPECT_EQ(loaded.Width(), 100) << "sized by the mask when loaded";
  const vcl::TWndMethod inherited = loaded.WindowProc;
  loaded.WindowProc = [&](vcl::TMessage& m) {
    inherited(m);
    showing += m.Msg == ka_form::KM_FORMSHOWING;
  };
  loaded.Show();
  EXPECT_EQ(showing, 1) << "hooked by Loaded";
  loaded.WindowProc = inherited;  // the hook above refers to locals that go before the form
}
