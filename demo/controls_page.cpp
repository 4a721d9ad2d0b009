#include "demo/controls_page.h"

#include <iterator>

#include "demo/pictures.h"
#include "effects/ka_ani.h"
#include "vcl/messages.h"
#include "vcl/stdctrls.h"

namespace demo {

namespace {

constexpr int kPillW = 150, kPillH = 44;

// Pairs of captions the labels take in turn.
struct TCaptions {
  const wchar_t* glow;
  const wchar_t* check;
  const wchar_t* link;
};
constexpr TCaptions kCaptions[] = {
    {L"Glowing label", L"Tell me tomorrow", L"Visit the harbour"},
    {L"Another caption", L"Remind me at six", L"Open the map"},
};

constexpr vcl::TColor kPanelColours[] = {0x00C08040, 0x003060C0, 0x00508030, 0x00804080};

// Gives a picture button its three faces.
void DressButton(ka_controls::TkaXButton* Button, vcl::TColor Normal, vcl::TColor Hot, vcl::TColor Pressed) {
  const vcl::String caption = Button->Caption();
  Button->ImageNormal()->SetBitmap(PillPicture(kPillW, kPillH, Normal, caption).get());
  Button->ImageHot()->SetBitmap(PillPicture(kPillW, kPillH, Hot, caption).get());
  Button->ImagePressed()->SetBitmap(PillPicture(kPillW, kPillH, Pressed, caption).get());
}

// What the pointer does to a control: it enters, presses the left button in its middle and lets
// go (a click).
void PointAndClick(vcl::TControl* Control) {
  const LPARAM middle = MAKELPARAM(Control->Width() / 2, Control->Height() / 2);
  Control->Perform(vcl::CM_MOUSEENTER);
  Control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, middle);
  Control->Perform(WM_LBUTTONUP, 0, middle);
  Control->Perform(vcl::CM_MOUSELEAVE);
}

}  // namespace

TControlsPage::TControlsPage(vcl::TComponent* AOwner) : inherited(AOwner) {
  RegisterMethod<vcl::TNotifyEvent>(L"PictureButtonClick", [this](vcl::TObject* Sender) {
    ++FClicks;
    FClickCount->SetCaption(static_cast<vcl::TControl*>(Sender)->Caption() + L" clicked (" +
                            vcl::IntToStr(FClicks) + L" clicks)");
  });
  OnClickOf(L"CaptionsClick", [this] { ChangeCaptions(); });
  OnClickOf(L"ColourClick", [this] { NextColour(); });
  OnClickOf(L"BookClick", [this] { NextBookPage(); });
  OnClickOf(L"ViewerClick", [this] { NextViewerPage(); });
}

void TControlsPage::FormRead() {
  FGlow = Part<ka_controls::TkaButtonLabel>(L"GlowLabel");
  FCheck = Part<ka_controls::TkaButtonLabel>(L"CheckLabel");
  FLink = Part<ka_controls::TkaButtonLabel>(L"LinkLabel");
  FPanel = Part<ka_controls::TkaPanel>(L"ColourPanel");
  FBook = Part<ka_controls::TkaNoteBook>(L"Book");
  FViewer = Part<ka_controls::TkaPageViewer>(L"Viewer");
  FClickCount = Part<vcl::TLabel>(L"ClickCount");

  auto* order = Part<ka_controls::TkaXButton>(L"OrderButton");
  order->SetCaption(L"Order");
  DressButton(order, RGB(40, 120, 60), RGB(60, 170, 90), RGB(20, 80, 40));
  auto* cancel = Part<ka_controls::TkaXButton>(L"CancelButton");
  cancel->SetCaption(L"Cancel");
  DressButton(cancel, RGB(150, 50, 50), RGB(210, 80, 70), RGB(100, 30, 30));
  auto* markers = Part<vcl::TCustomImageList>(L"Markers");
  for (bool lit : {false, true}) markers->AddMasked(MarkerPicture(16, lit).get(), vcl::clFuchsia);
}

void TControlsPage::UseShortestTimes() {
  for (const wchar_t* name : {L"ControlLook", L"PanelChange", L"BookChange", L"ViewerChange"})
    Part<ka_effect::TkaAnimationRec>(name)->SetTime(50);
}

void TControlsPage::ChangeCaptions() {
  FCaptionSet = (FCaptionSet + 1) % std::size(kCaptions);
  FGlow->SetCaption(kCaptions[FCaptionSet].glow);
  FCheck->SetCaption(kCaptions[FCaptionSet].check);
  FLink->SetCaption(kCaptions[FCaptionSet].link);
}

void TControlsPage::NextColour() {
  FColour = (FColour + 1) % std::size(kPanelColours);
  FPanel->ColorChange(kPanelColours[FColour]);
}

void TControlsPage::NextBookPage() { FBook->SetPageIndex((FBook->PageIndex() + 1) % FBook->PageCount()); }

void TControlsPage::NextViewerPage() {
  FViewer->SetPageIndex((FViewer->PageIndex() + 1) % FViewer->Pages()->Count());
}

void TControlsPage::PlayMainAction() {
  PointAndClick(Part<ka_controls::TkaXButton>(L"OrderButton"));
  PointAndClick(FGlow);
  FCheck->SetChecked(!FCheck->Checked());
  ChangeCaptions();
  NextColour();
  NextBookPage();
  NextViewerPage();
}

}  // namespace demo
