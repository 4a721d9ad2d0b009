// The paint-copy exchange with controls that paint themselves for capture, and the choice of a
// registered grabber by class and by a part of its name list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/ka_grab.h"
#include "effects/ka_grabclass.h"
#include "tests/effects/grab_fixtures.h"

namespace {

using namespace grab_test;
using ka_grabclass::KM_PAINTCOPY;
using ka_grabclass::KM_PAINTCOPY_HANDLED;
using ka_grabclass::KM_PAINTCOPYDONE;

// Records the capture messages that carry a DC; optionally answers KM_PAINTCOPY by painting a
// red frame over its outer rectangle, and KM_PAINTCOPYDONE by a blue mark at its client corner.
template <class Base>
class CopyProbe : public Base {
 public:
  using Base::Base;
  // When false, KM_PAINTCOPY goes on to the base handler, and the capture then prints the control
  // instead, as the first test checks.
  bool answers = true;
  // Holds message ids in arrival order, but only those whose WParam is nonzero (a DC). Tests clear
  // it before each capture.
  std::vector<UINT> got;

 protected:
  // A message is recorded before it is handled, so answered KM_PAINTCOPY and KM_PAINTCOPYDONE show
  // up in got even though neither reaches the base handler.
  void WndProc(vcl::TMessage& m) override {
    const UINT watched[] = {KM_PAINTCOPY, KM_PAINTCOPYDONE, WM_PRINT, WM_ERASEBKGND, WM_PAINT};
    if (m.WParam && std::find(std::begin(watched), std::end(watched), m.Msg) != std::end(watched)) got.push_back(m.Msg);
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // Answering fills the whole outer rectangle, frame included, and returns KM_PAINTCOPY_HANDLED.
    // The capture then erases and paints the client area over it, leaving red only on the frame.
    if (m.Msg == KM_PAINTCOPY && answers) {
      Fill(dc, Rect(0, 0, this->Width(), this->Height()), vcl::clRed);
      m.Result = KM_PAINTCOPY_HANDLED;
      return;
    }
    // The 3 x 3 blue square sits at the DC's origin. The first test finds it at (12,12) for a
    // bordered control placed at (10,10), so this DC starts at the client corner.
    if (m.Msg == KM_PAINTCOPYDONE) {
      Fill(dc, Rect(0, 0, 3, 3), vcl::clBlue);
      return;
    }
    Base::WndProc(m);
  }

 private:
  // Each call makes its own brush and deletes it after the fill.
  static void Fill(HDC dc, TRect r, TColor c) {
    HBRUSH brush = CreateSolidBrush(vcl::ColorToRGB(c));
    FillRect(dc, vcl::AsRECT(&r), brush);
    DeleteObject(brush);
  }
};

class ProbeControl : public CopyProbe<Marked> {
 public:
  using CopyProbe<Marked>::CopyProbe;
};

class ProbeForm : public CopyProbe<vcl::TForm> {
 public:
  using CopyProbe<vcl::TForm>::CopyProbe;
};

// The probe is lime, bordered and at (10,10) on the form. Red is expected only at its outer
// corner, blue just inside the edge, lime in the middle.
TEST(PaintCopy, ControlPaintsItsFrameAndIsThenErasedPaintedAndTold) {
  controls_test::FailOnException();
  auto form = MakeForm(vcl::Bounds(60, 60, 120, 100));
  auto* probe = new ProbeControl(form.get(), vcl::clLime, vcl::Bounds(10, 10, 60, 50), true);
  ShowAndPaint(form.get());

  probe->got.clear();
  auto picture = Capture(form.get(), Rect(0, 0, 120, 100));
  // The expected order is: ask first, then erase and paint, then notify once the client area is
  // done.
  const std::vector<UINT> order{KM_PAINTCOPY, WM_ERASEBKGND, WM_PAINT, KM_PAINTCOPYDONE};
  EXPECT_EQ(probe->got, order);
  EXPECT_EQ(picture->at(10, 10), Rgb(vcl::clRed));   // its own frame, at its outer corner
  EXPECT_EQ(picture->at(12, 12), Rgb(vcl::clBlue));  // told at its client corner
  EXPECT_EQ(picture->at(40, 30), Rgb(vcl::clLime));  // painted over its client area

  // A control that does not answer is printed instead and is not told.
  probe->answers = false;
  probe->got.clear();
  Capture(form.get(), Rect(0, 0, 120, 100));
  // The capture still asks first; only the path after the unanswered request changes.
  EXPECT_EQ(probe->got.front(), UINT{KM_PAINTCOPY});
  EXPECT_NE(std::find(probe->got.begin(), probe->got.end(), UINT{WM_PRINT}), probe->got.end());
  EXPECT_EQ(std::find(probe->got.begin(), probe->got.end(), KM_PAINTCOPYDONE), probe->got.end());
}

TEST(PaintCopy, FormIsNeverToldDone) {
  controls_test::FailOnException();
  // Having no parent and no border, the form's rectangle (0,0,80,60) is all client area.
  ProbeForm form(nullptr);
  form.SetBorderStyle(vcl::bsNone);
  form.SetBounds(60, 60, 80, 60);
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    form.answers = answers;
    form.got.clear();
    Capture(&form, Rect(0, 0, 80, 60));
    ASSERT_FALSE(form.got.empty());
    EXPECT_EQ(form.got.front(), UINT{KM_PAINTCOPY});
    EXPECT_EQ(std::find(form.got.begin(), form.got.end(), KM_PAINTCOPYDONE), form.got.end());
    // WM_PRINT shows up exactly when the form does not answer.
    EXPECT_EQ(std::find(form.got.begin(), form.got.end(), UINT{WM_PRINT}) != form.got.end(), !answers);
  }
}

// ---- Grabber registry -------------------------------------------------------------------------

class TGrabTestByClass : public vcl::TCustomControl {
  VCL_CLASS(TGrabTestByClass, vcl::TCustomControl)
 public:
  explicit TGrabTestByClass(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}
};
// Derives from TGrabTestByClass, so it matches the class grabber by class and the late grabber by
// name.
class TGrabTestLate : public TGrabTestByClass {
  VCL_CLASS(TGrabTestLate, TGrabTestByClass)
 public:
  explicit TGrabTestLate(vcl::TComponent* AOwner) : TGrabTestByClass(AOwner) {}
};
class TGrabTestByName : public vcl::TCustomControl {
  VCL_CLASS(TGrabTestByName, vcl::TCustomControl)
 public:
  explicit TGrabTestByName(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}
};

// Fills the control's place with one colour.
template <int Colour>
class ColourGrabber : public ka_grab::TkaGrabber {
 public:
  // Fills a rectangle of the control's size at (X,Y) and ignores the rectangle argument, so the
  // sampled centre pixel shows which grabber was chosen.
  void GrabToBitmap(vcl::TBitmap* ABitmap, int X, int Y, vcl::TControl* AControl, const TRect&) override {
    ABitmap->Canvas()->Brush()->SetColor(static_cast<TColor>(Colour));
    ABitmap->Canvas()->FillRect(vcl::Bounds(X, Y, AControl->Width(), AControl->Height()));
  }
};

class TGrabTestClassGrabber : public ColourGrabber<vcl::clRed> {
  VCL_CLASS(TGrabTestClassGrabber, ka_grab::TkaGrabber)
 public:
  ka_grab::TkaGrabberControlClass GetGrabberClassType() const override { return TGrabTestByClass::StaticClass(); }
};
class TGrabTestNameGrabber : public ColourGrabber<vcl::clBlue> {
  VCL_CLASS(TGrabTestNameGrabber, ka_grab::TkaGrabber)
 public:
  // Entries are separated by semicolons. Neither equals the lower-cased class name, yet the test
  // expects TGrabTestByName to get blue through a part of the list.
  ka_grab::String GetGrabberClassName() const override { return L"tgrabtestother;tgrabtestbynamex"; }
};
class TGrabTestLateGrabber : public ColourGrabber<vcl::clLime> {
  VCL_CLASS(TGrabTestLateGrabber, ka_grab::TkaGrabber)
 public:
  ka_grab::String GetGrabberClassName() const override { return L"tgrabtestlate"; }
};

TEST(Grabbers, ChosenByClassOrNamePartLatestFirst) {
  // Being a static local, the registration runs only once per process, however often the test
  // runs.
  static const bool registered = [] {
    ka_grab::RegisterGrabber(TGrabTestClassGrabber::StaticClass());
    ka_grab::RegisterGrabber(TGrabTestNameGrabber::StaticClass());
    // The test expects this non-grabber class never to be chosen.
    ka_grab::RegisterGrabber(vcl::TPersistent::StaticClass());  // not a grabber: never chosen
    ka_grab::RegisterGrabber(TGrabTestLateGrabber::StaticClass());
    return true;
  }();
  ASSERT_TRUE(registered);
  auto form = MakeForm(vcl::Bounds(60, 60, 100, 40));
  auto place = [&](vcl::TControl* c, int left) {
    c->SetBounds(left, 5, 20, 20);
    c->SetParent(form.get());
  };
  struct Case {
    vcl::TControl* control;
    TColor expected;
  } cases[] = {
      {new TGrabTestByClass(form.get()), vcl::clRed},
      {new TGrabTestLate(form.get()), vcl::clLime},  // matches two: the later registration wins
      {new TGrabTestByName(form.get()), vcl::clBlue},
      {new Marked(nullptr, vcl::clYellow, {}), vcl::clYellow},  // the default grabber
  };
  // The controls land at x = 22, 44, 66 and 88; each is 20 x 20 at y = 5.
  int left = 0;
  for (const Case& c : cases) place(c.control, left += 22);
  ShowAndPaint(form.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->ClassName());
    // Each control is captured alone, and its pixel at (10,10) is compared with the colour its
    // chosen grabber paints.
    EXPECT_EQ(Capture(c.control, Rect(0, 0, 20, 20))->at(10, 10), Rgb(c.expected));
  }
}

}  // namespace
