// Alignment, anchors and constraints; the change messages and what parents pass to children;
// tab order and focus; coordinates; the hint window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "tests/common/controls_fixtures.h"

namespace {

using namespace controls_test;
using vcl::Rect;

// A windowed control that notes the change messages it gets.
class Listener : public vcl::TCustomControl {
 public:
  // With no parent the listener is a top-level control, as the panels below use it.
  explicit Listener(vcl::TWinControl* parent) : vcl::TCustomControl(nullptr) {
    if (parent) SetParent(parent);
  }
  std::vector<UINT> got;

 protected:
  void Dispatch(vcl::TMessage& m) override {
    // Only messages in the 0x100 range above CM_BASE are noted, and every message still reaches
    // the base, so the control behaves as usual while the test reads its change messages.
    if (m.Msg >= vcl::CM_BASE && m.Msg < vcl::CM_BASE + 0x100) got.push_back(m.Msg);
    vcl::TCustomControl::Dispatch(m);
  }
};

TEST(Layout, AlignmentFillsTheClientAreaInOrder) {
  Listener panel(nullptr);
  panel.SetBounds(0, 0, 200, 100);
  auto* top = new Swatch(&panel, vcl::clRed, Rect(0, 50, 10, 70));
  auto* bottom = new Swatch(&panel, vcl::clRed, Rect(0, 0, 10, 10));
  auto* left = new Swatch(&panel, vcl::clRed, Rect(0, 0, 30, 10));
  auto* client = new Swatch(&panel, vcl::clRed, Rect(0, 0, 5, 5));
  auto* top2 = new Swatch(&panel, vcl::clRed, Rect(0, -5, 10, 0));  // placed above the first one
  top->SetAlign(vcl::alTop);
  bottom->SetAlign(vcl::alBottom);
  left->SetAlign(vcl::alLeft);
  client->SetAlign(vcl::alClient);
  top2->SetAlign(vcl::alTop);
  // Controls with the same alignment stack by where they stood, so top2 (y -5) goes first: 5 high
  // at 0, then top 20 high at 5..25; bottom takes 90..100, left 30 wide from 25 to 90, and client
  // the rest, (30,25)-(200,90).
  EXPECT_EQ(top2->BoundsRect(), Rect(0, 0, 200, 5));
  EXPECT_EQ(top->BoundsRect(), Rect(0, 5, 200, 25));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 90, 200, 100));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 25, 30, 90));
  EXPECT_EQ(client->BoundsRect(), Rect(30, 25, 200, 90));

  // Growing the panel to 300 x 200 moves bottom to 190..200 and stretches client to fill between.
  panel.SetBounds(0, 0, 300, 200);
  EXPECT_EQ(client->BoundsRect(), Rect(30, 25, 300, 190));
  // A hidden control takes no space, so top moves up to 0 and client now starts at 20.
  top2->SetVisible(false);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 20));

  panel.DisableAlign();
  bottom->SetHeight(40);
  // While alignment is disabled, bottom's new height of 40 is not passed on; after EnableAlign
  // client ends at 200 - 40 = 160.
  EXPECT_EQ(client->BoundsRect(), Rect(30, 20, 300, 190));  // waits for EnableAlign
  panel.EnableAlign();
  EXPECT_EQ(client->BoundsRect(), Rect(30, 20, 300, 160));
}

TEST(Layout, MarginsKeepSpaceAroundControlsAlignedWithThem) {
  Listener panel(nullptr);
  panel.SetBounds(0, 0, 200, 100);
  auto* top = new Swatch(&panel, vcl::clRed, Rect(0, 0, 10, 20));
  auto* left = new Swatch(&panel, vcl::clRed, Rect(0, 0, 30, 10));
  auto* client = new Swatch(&panel, vcl::clRed, Rect(0, 0, 5, 5));
  top->SetAlign(vcl::alTop);
  left->SetAlign(vcl::alLeft);
  client->SetAlign(vcl::alClient);
  top->Margins()->SetBounds(4, 5, 6, 7);  // kept, but without AlignWithMargins nothing moves
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 20));
  top->SetAlignWithMargins(true);
  // Margins are left 4, top 5, right 6, bottom 7: top spans 4..200-6 = 194 and 5..5+20 = 25, and
  // the space below starts at 25 + 7 = 32, where left begins.
  EXPECT_EQ(top->BoundsRect(), Rect(4, 5, 194, 25));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 32, 30, 100));
  client->SetAlignWithMargins(true);  // the default margins: 3 on every side
  // Client sits 3 inside what is left: 30 + 3 = 33, 32 + 3 = 35, 200 - 3 = 197, 100 - 3 = 97.
  EXPECT_EQ(client->BoundsRect(), Rect(33, 35, 197, 97));
  top->Margins()->SetTop(0);
  EXPECT_EQ(top->BoundsRect(), Rect(4, 0, 194, 20));
  // With top margin 0 the top control spans 0..20, the free area starts at 20 + 7 = 27, and client
  // at 27 + 3 = 30.
  EXPECT_EQ(client->BoundsRect(), Rect(33, 30, 197, 97));
  // Margins mean nothing to a control that is not aligned.
  auto* loose = new Swatch(&panel, vcl::clRed, Rect(50, 50, 60, 60));
  loose->SetAlignWithMargins(true);
  EXPECT_EQ(loose->BoundsRect(), Rect(50, 50, 60, 60));
}

// Panel 200 x 100 grows to 300 x 150. Unanchored keeps its centre's offset from the panel's
// centre: centre (30,20) is (-70,-30) from (100,50), so after growth it is (80,45) around
// (150,75), giving (60,35)-(100,55).
TEST(Layout, AnchorsAndConstraints) {
  Listener panel(nullptr);
  panel.SetBounds(0, 0, 200, 100);
  struct Case {
    vcl::TAnchors anchors;
    vcl::TRect after;  // once the panel grows by (100, 50)
  } cases[] = {
      {{vcl::akLeft, vcl::akTop}, Rect(10, 10, 50, 30)},
      {{vcl::akRight, vcl::akBottom}, Rect(110, 60, 150, 80)},
      {{vcl::akLeft, vcl::akTop, vcl::akRight, vcl::akBottom}, Rect(10, 10, 150, 80)},
      {{}, Rect(60, 35, 100, 55)},  // keeps its place relative to the centre
  };
  std::vector<Swatch*> swatches;
  for (const Case& c : cases) {
    auto* s = new Swatch(&panel, vcl::clRed, Rect(10, 10, 50, 30));
    s->SetAnchors(c.anchors);
    swatches.push_back(s);
  }
  panel.SetBounds(0, 0, 300, 150);
  for (size_t i = 0; i < swatches.size(); ++i) EXPECT_EQ(swatches[i]->BoundsRect(), cases[i].after) << i;

  Swatch* s = swatches[0];
  s->Constraints()->SetMaxWidth(30);
  // Width 40 is cut to the new maximum of 30 as soon as it is set.
  EXPECT_EQ(s->Width(), 30);  // applied at once
  s->Constraints()->SetMinHeight(25);
  s->SetBounds(0, 0, 100, 5);
  // The requested 100 x 5 is clamped to 30 wide by the maximum and 25 high by the minimum.
  EXPECT_EQ(s->BoundsRect(), Rect(0, 0, 30, 25));
}

// A limit is never negative, and a maximum (0 is none) set or left below its minimum pulls the
// other limit to the one just set.
TEST(SizeConstraints, CrossingLimitsFollowTheOneSet) {
  vcl::TSizeConstraints c(nullptr);
  c.SetMinWidth(40);
  // Maximum 20 set below minimum 40: the minimum follows down to 20 rather than the maximum going
  // up.
  c.SetMaxWidth(20);
  EXPECT_EQ(c.MinWidth(), 20);
  EXPECT_EQ(c.MaxWidth(), 20);
  c.SetMinWidth(35);
  EXPECT_EQ(c.MaxWidth(), 35);
  c.SetMaxHeight(10);
  c.SetMinHeight(30);
  EXPECT_EQ(c.MaxHeight(), 30);
  c.SetMaxHeight(0);  // no maximum: the minimum stays
  EXPECT_EQ(c.MinHeight(), 30);
  c.SetMinHeight(-5);
  EXPECT_EQ(c.MinHeight(), 0);
}

TEST(Messages, ChangesAreAnnouncedAndInheritedByChildren) {
  Listener parent(nullptr);
  auto* child = new Listener(&parent);
  auto* own_color = new Listener(&parent);
  own_color->SetColor(vcl::clRed);
  // Logs are cleared after setup so the messages from creating and colouring the children are not
  // counted.
  parent.got.clear();
  child->got.clear();

  struct Case {
    const char* what;
    std::function<void()> change;
    UINT parent_gets;
    UINT child_gets;  // 0: nothing
  } cases[] = {
      {"caption", [&] { parent.SetCaption(L"x"); }, vcl::CM_TEXTCHANGED, 0},
      {"same caption", [&] { parent.SetCaption(L"x"); }, 0, 0},
      {"enabled", [&] { parent.SetEnabled(false); }, vcl::CM_ENABLEDCHANGED, 0},
      {"visible", [&] { parent.SetVisible(false); }, vcl::CM_VISIBLECHANGED, 0},
      {"color", [&] { parent.SetColor(vcl::clYellow); }, vcl::CM_COLORCHANGED, vcl::CM_PARENTCOLORCHANGED},
      {"font", [&] { parent.Font()->SetColor(vcl::clBlue); }, vcl::CM_FONTCHANGED, vcl::CM_PARENTFONTCHANGED},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    parent.got.clear();
    child->got.clear();
    c.change();
    if (c.parent_gets) {
      // The parent must get its message exactly once; for children only the first message is
      // checked, since other change messages may follow it.
      EXPECT_EQ(std::count(parent.got.begin(), parent.got.end(), c.parent_gets), 1);
    } else {
      EXPECT_TRUE(parent.got.empty());
    }
    if (c.child_gets) {
      ASSERT_FALSE(child->got.empty());
      EXPECT_EQ(child->got.front(), c.child_gets);
    }
  }
  // The child still has ParentColor and ParentFont, so it takes the parent's last colour and font.
  EXPECT_EQ(child->Color(), vcl::clYellow);
  EXPECT_TRUE(child->ParentColor());
  EXPECT_EQ(own_color->Color(), vcl::clRed);  // set on its own: keeps it
  EXPECT_EQ(child->Font()->Color(), vcl::clBlue);
  EXPECT_TRUE(child->ParentFont());
  // The visible case left the parent hidden, so it is not showing.
  EXPECT_FALSE(parent.Showing());
}

TEST(Focus, TabOrderAndActiveControl) {
  FailOnException();
  vcl::TForm form(nullptr);
  form.SetBounds(50, 50, 300, 200);
  Listener *a = new Listener(&form), *b = new Listener(&form), *c = new Listener(&form);
  for (Listener* l : {a, b, c}) l->SetTabStop(true);
  // Moving c to 0 shifts the others up, so a becomes 1.
  c->SetTabOrder(0);
  EXPECT_EQ(c->TabOrder(), 0);
  EXPECT_EQ(a->TabOrder(), 1);
  form.Show();
  vcl::Application->ProcessMessages();

  form.SelectFirst();
  EXPECT_EQ(form.ActiveControl(), c);
  // Forward from c the next is a; backward from c wraps to b at the end.
  EXPECT_EQ(form.FindNextControl(c, true, true, false), a);
  EXPECT_EQ(form.FindNextControl(c, false, true, false), b);
  b->SetEnabled(false);
  EXPECT_EQ(form.FindNextControl(a, true, true, false), c);  // disabled ones are passed over
  // A disabled control cannot be made the active one.
  EXPECT_THROW(form.SetActiveControl(b), vcl::EInvalidOperation);

  int enters = 0, exits = 0;
  a->OnEnter = [&](vcl::TObject*) { ++enters; };
  c->OnExit = [&](vcl::TObject*) { ++exits; };
  a->SetFocus();
  // Focus change arrives as messages, so they are served before checking Focused and OnEnter.
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(form.ActiveControl(), a);
  EXPECT_EQ(enters, 1);
  delete a;  // the form forgets a control that goes
  EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST(Coordinates, ClientOriginOfWindowedAndGraphicControls) {
  vcl::TForm form(nullptr);
  form.SetBorderStyle(vcl::bsNone);
  form.SetBounds(100, 80, 300, 200);
  auto* block = new Block(&form, vcl::clBlue, Rect(20, 30, 120, 130));
  auto* swatch = new Swatch(block, vcl::clRed, Rect(5, 6, 25, 26));
  form.HandleNeeded();
  // With no border the client origin is the window origin: form (100,80) plus block (20,30) gives
  // (120,110).
  EXPECT_EQ(block->ClientOrigin(), vcl::Point(120, 110));
  // A graphic control has no window, so its origin is its parent's plus its own position:
  // (120,110) + (5,6) = (125,116).
  EXPECT_EQ(swatch->ClientOrigin(), vcl::Point(125, 116));
  EXPECT_EQ(swatch->ClientToScreen(vcl::Point(1, 2)), vcl::Point(126, 118));
  EXPECT_EQ(swatch->ScreenToClient(vcl::Point(126, 118)), vcl::Point(1, 2));
  vcl::TGraphicControl orphan(nullptr);
  // With no parent a graphic control has neither an origin nor anything to draw on, so both throw.
  EXPECT_THROW(orphan.ClientOrigin(), vcl::EInvalidOperation);
  EXPECT_THROW(orphan.Canvas()->FillRect(Rect(0, 0, 1, 1)), vcl::EInvalidOperation);
}

TEST(HintWindow, MeasuresShowsAndReleases) {
  vcl::THintWindow hint(nullptr);
  const vcl::TRect one = hint.CalcHintRect(300, L"Hint", nullptr);
  const vcl::TRect two = hint.CalcHintRect(300, L"Hint\nsecond line", nullptr);
  EXPECT_EQ(one.Left, 0);
  EXPECT_GT(one.Right, 6);
  EXPECT_GT(two.Bottom, one.Bottom);
  const vcl::TRect narrow = hint.CalcHintRect(40, L"a rather long hint that has to wrap", nullptr);
  // The limit allows the wrap width of 40 plus 6 and up to 40 more for a word that cannot be
  // broken.
  EXPECT_LE(narrow.Right, 40 + 6 + 40);  // wrapped near the width (a long word may stick out)
  EXPECT_GT(narrow.Bottom, one.Bottom);

  vcl::TRect r = one;
  // The measured rectangle is moved to (400,300) with its size kept.
  r.Left += 400, r.Right += 400, r.Top += 300, r.Bottom += 300;
  hint.ActivateHint(r, L"Hint");
  ASSERT_TRUE(hint.HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(hint.Handle()));
  EXPECT_TRUE(GetWindowLongW(hint.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(hint.Left(), 400);
  EXPECT_EQ(hint.Caption(), L"Hint");
  const HWND wnd = hint.Handle();
  // ReleaseHandle destroys the window while the object lives on with no handle.
  hint.ReleaseHandle();
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_FALSE(hint.HandleAllocated());
}

}  // namespace
