#include "demo/controls_page.h"

#include <iterator>
#include <utility>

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

constexpr int kOrb = 48, kToolIcon = 40, kCardW = 150, kCardH = 80;
// The toolbar's icons: a colour and a letter each.
constexpr std::pair<vcl::TColor, wchar_t> kToolIcons[] = {
    {0x00C07030, L'H'}, {0x003080D0, L'M'}, {0x0040A040, L'P'}, {0x00B05090, L'F'}, {0x0000A0E0, L'W'},
    {0x004040C0, L'K'}, {0x00A0A020, L'O'}, {0x00705030, L'U'}, {0x002090A0, L'N'}, {0x00606060, L'C'},
    {0x00C04040, L'B'}, {0x0030C0C0, L'L'}, {0x00808000, L'S'}, {0x00A06000, L'?'}};

void AddPng(ka_pngimagelist::TkaPngStorageImageItems* Items, vcl::TGraphic* Png) {
  static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(Items->Add())->PngImage()->Assign(Png);
}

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
  OnClickOf(L"PngPanelClick", [this] { NextCard(); });
}

void TControlsPage::Loaded() {
  if (auto* pngs = dynamic_cast<ka_pngimagelist::TkaPngImageStorage*>(FindComponent(L"Pngs"))) {
    // The PNG button's normal, hot and pressed faces, two cards for the panel, the view's orb.
    for (vcl::TColor colour : {RGB(40, 90, 200), RGB(40, 170, 90), RGB(200, 60, 50)})
      AddPng(pngs->PngImages(), OrbPicture(kOrb, colour, L'P').get());
    AddPng(pngs->PngImages(), SplashPicture(kCardW, kCardH).get());
    auto sky = SkyPicture(kCardW, kCardH);
    vcl::TPngImage card;
    card.Assign(ToBitmap(*sky).get());
    AddPng(pngs->PngImages(), &card);
    AddPng(pngs->PngImages(), OrbPicture(kOrb, RGB(220, 160, 30), L'K').get());
  }
  if (auto* icons = dynamic_cast<ka_pngimagelist::TkaPngImageList*>(FindComponent(L"ToolIcons")))
    for (const auto& [colour, letter] : kToolIcons) {
      auto* item = static_cast<ka_pngimagelist::TkaPngImageItem*>(icons->PngImages()->Add());
      item->PngImage()->Assign(OrbPicture(kToolIcon, colour, letter).get());
    }
  inherited::Loaded();
}

void TControlsPage::FormRead() {
  FGlow = Part<ka_controls::TkaButtonLabel>(L"GlowLabel");
  FCheck = Part<ka_controls::TkaButtonLabel>(L"CheckLabel");
  FLink = Part<ka_controls::TkaButtonLabel>(L"LinkLabel");
  FPanel = Part<ka_controls::TkaPanel>(L"ColourPanel");
  FBook = Part<ka_controls::TkaNoteBook>(L"Book");
  FViewer = Part<ka_controls::TkaPageViewer>(L"Viewer");
  FClickCount = Part<vcl::TLabel>(L"ClickCount");
  FPngPanel = Part<ka_controls::TkaPngImagePanel>(L"PngPanel");
  FToolbar = Part<ka_controls::TkaToolBarEx>(L"Toolbar");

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

void TControlsPage::NextCard() { FPngPanel->SetImageIndex(FPngPanel->ImageIndex() == 3 ? 4 : 3); }

void TControlsPage::NextToolbarItem() {
  FToolbar->SetItemIndex((FToolbar->ItemIndex() + 1) % FToolbar->Items()->Count());
}

void TControlsPage::PlayMainAction() {
  PointAndClick(Part<ka_controls::TkaXButton>(L"OrderButton"));
  PointAndClick(FGlow);
  FCheck->SetChecked(!FCheck->Checked());
  ChangeCaptions();
  NextColour();
  NextBookPage();
  NextViewerPage();
  PointAndClick(Part<ka_controls::TkaPngXButton>(L"PngButton"));
  NextCard();
  NextToolbarItem();
}

}  // namespace demo
