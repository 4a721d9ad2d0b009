/*
 * Runs the Transitions page. The constructor registers the form file's click handlers before
 * reading; Loaded fills the picture control's scene list during the read, and FormRead finds the
 * named parts, fills the choice boxes and adds two controls by hand. PlayOnStage sets the player
 * from the boxes, freezes the stage, swaps its two pages, executes, restores, then gives the
 * picture control the same settings and flips its scene. FStyled holds the switch's choice and
 * FStyleApplied what the style manager has; UpdateStyle reconciles them on every switch or showing
 * change, and the destructor undoes an applied style.
 */
#include "demo/transitions_page.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "demo/pictures.h"
#include "effects/ka_effect.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

namespace demo {

namespace {

// The number a combo box shows (its items are numbers), or Fallback when none is chosen.
int ChosenNumber(vcl::TComboBox* Box, int Fallback) {
  const int i = Box->ItemIndex();
  // StrToInt raises on an item that is not a number.
  return i < 0 ? Fallback : vcl::StrToInt(Box->Items()->Strings(i));
}

constexpr int kSceneW = 150, kSceneH = 92;

void ShowPicture(vcl::TImage* Image, ka_bitmap::TkaBitmap& Picture) {
  Image->Picture()->SetBitmap(ToBitmap(Picture).get());
}

}  // namespace

TTransitionsPage::TTransitionsPage(vcl::TComponent* AOwner) : inherited(AOwner) {
  OnClickOf(L"PlayClick", [this] { PlayMainAction(); });
  OnClickOf(L"MaskClick", [this] { PlayMask(); });
  // The button's Down state has already changed when the click arrives.
  OnClickOf(L"StyleClick", [this] { SetCustomStyle(FStyleSwitch->Down()); });
}

TTransitionsPage::~TTransitionsPage() {
  // Only a style this page put on is taken off.
  if (FStyleApplied) vcl::TStyleManager::SetStyle(nullptr);
}

void TTransitionsPage::SetCustomStyle(bool On) {
  FStyled = On;
  FStyleSwitch->SetDown(On);
  UpdateStyle();
}

void TTransitionsPage::UpdateStyle() {
  // With the switch down and the user moving to another page, Showing turns false, the style comes
  // off, and coming back puts it on again.
  const bool on = FStyled && Showing();
  if (on == FStyleApplied) return;
  FStyleApplied = on;
  vcl::TStyleManager::SetStyle(on ? &vcl::NightStyle() : nullptr);
}

void TTransitionsPage::CMShowingChanged(vcl::TMessage& Message) {
  // The inherited handler runs first so Showing() reports the new state.
  inherited::CMShowingChanged(Message);
  UpdateStyle();
}

void TTransitionsPage::AddCommonControls() {
  auto* view = new vcl::TListView(this);
  view->SetName(L"HoursView");
  view->SetBoundsRect(vcl::Bounds(246, 198, 150, 82));
  view->SetViewStyle(vcl::vsReport);
  view->SetParent(FMorning);
  // Asking for Handle creates the window, which the raw list-view messages need.
  const HWND list = view->Handle();
  int column_index = 0;
  for (const auto& [caption, width] : {std::pair{L"Hour", 50}, std::pair{L"Sky", 80}}) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(caption);
    column.cx = width;
    ListView_InsertColumn(list, column_index++, &column);
  }
  const wchar_t* skies[] = {L"mist", L"fair", L"sun", L"sun", L"breeze", L"sun", L"fair", L"clear"};
  for (int i = 0; i < 8; ++i) {
    // Rows run from 6:00 to 20:00 in two-hour steps.
    const vcl::String hour = vcl::IntToStr(6 + 2 * i) + L":00";
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<wchar_t*>(hour.c_str());
    const int row = ListView_InsertItem(list, &item);
    // The sky goes in column 1 of the row the insert returned.
    ListView_SetItemText(list, row, 1, const_cast<wchar_t*>(skies[i]));
  }

  auto* ports = new vcl::TComboBoxEx(this);
  ports->SetName(L"PortBox");
  ports->SetBoundsRect(vcl::Bounds(396, 164, 96, 24));
  ports->SetParent(FMorning);
  int index = 0;
  for (const wchar_t* port : {L"North pier", L"Ferry", L"Marina"}) {
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index++;
    item.pszText = const_cast<wchar_t*>(port);
    SendMessageW(ports->Handle(), CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(ports->Handle(), CB_SETCURSEL, 0, 0);
}

void TTransitionsPage::Loaded() {
  auto* scenes = dynamic_cast<ka_imagelist::TkaImageList*>(FindComponent(L"Scenes"));
  auto* picture = dynamic_cast<ka_image::TkaImage*>(FindComponent(L"Picture"));
  if (scenes && picture) {
    // Sky becomes scene 0 and stripes scene 1, both at 150 by 92.
    for (auto* paint : {&SkyPicture, &StripesPicture})
      scenes->Images()->Add()->Picture()->SetBitmap(ToBitmap(*paint(kSceneW, kSceneH)).get());
    // The index read from the form file selects no picture by itself (the list is filled here).
    picture->Picture()->Assign(scenes->Images()->Items(std::max(0, picture->ImageIndex()))->Picture());
  }
  // The list is filled before the inherited Loaded runs.
  inherited::Loaded();
}

void TTransitionsPage::FormRead() {
  // Part throws on a missing part, so a form file lacking any of these stops the page from
  // opening.
  FPlayer = Part<ka_ani::TkaAnimation>(L"Player");
  FEffects = Part<vcl::TListBox>(L"Effects");
  FTime = Part<vcl::TComboBox>(L"TimeBox");
  FRotation = Part<vcl::TComboBox>(L"RotationBox");
  FResolution = Part<vcl::TComboBox>(L"ResolutionBox");
  FTiles = Part<vcl::TComboBox>(L"TilesBox");
  FMasks = Part<vcl::TComboBox>(L"MaskBox");
  FStage = Part<vcl::TPanel>(L"Stage");
  FMorning = Part<vcl::TPanel>(L"MorningPage");
  FEvening = Part<vcl::TPanel>(L"EveningPage");
  FPicture = Part<ka_image::TkaImage>(L"Picture");
  FStyleSwitch = Part<vcl::TSpeedButton>(L"StyleSwitch");

  FEffects->Items()->Assign(ka_effect::GetEffectList());
  // IndexOf gives -1 when the player's effect is not listed, leaving no selection; PlayMainAction
  // then falls back to the player's own effect.
  FEffects->SetItemIndex(FEffects->Items()->IndexOf(FPlayer->Effect()));
  FTime->SetItemIndex(2);
  FRotation->SetItemIndex(0);
  FResolution->SetItemIndex(0);
  FTiles->SetItemIndex(0);

  auto sky = SkyPicture(220, 140), stripes = StripesPicture(220, 140);
  ShowPicture(Part<vcl::TImage>(L"MorningPicture"), *sky);
  ShowPicture(Part<vcl::TImage>(L"EveningPicture"), *stripes);
  for (int i = 0; i < kMaskShapeCount; ++i) {
    FMasks->Items()->Add(kMaskShapeNames[i]);
    // Mask0 to Mask3 each show their shape at the default size of 64.
    Part<vcl::TImage>(L"Mask" + vcl::IntToStr(i))->Picture()->SetBitmap(TransitionMask(TMaskShape(i)).get());
  }
  FMasks->SetItemIndex(0);
  AddCommonControls();
}

int TTransitionsPage::EffectCount() const { return FEffects->Items()->Count(); }

void TTransitionsPage::SelectEffect(int Index) { FEffects->SetItemIndex(Index); }

void TTransitionsPage::PlayMainAction() {
  const int i = FEffects->ItemIndex();
  PlayOnStage(i < 0 ? FPlayer->Effect() : FEffects->Items()->Strings(i));
}

void TTransitionsPage::PlayMask() { PlayOnStage(ka_effect::SBitmap); }

void TTransitionsPage::PlayOnStage(const vcl::String& Effect) {
  FPlayer->SetEffect(Effect);
  // 50 ms in the quick run, otherwise the chosen time, or 600 with none chosen.
  FPlayer->SetTime(FShortest ? 50 : ChosenNumber(FTime, 600));
  // The box's item order is taken as TkaRotation's order.
  FPlayer->SetRotation(ka_effect::TkaRotation(std::max(0, FRotation->ItemIndex())));
  FPlayer->SetResolution(ChosenNumber(FResolution, 1));
  FPlayer->SetTileCount(ChosenNumber(FTiles, 1));
  FPlayer->SetBitmap(TransitionMask(TMaskShape(std::max(0, FMasks->ItemIndex()))).get());

  // The freeze must come before the swap and Execute after it, so the transition runs from the old
  // page to the new; Restore follows Execute.
  FPlayer->FreezeControlClient(FStage, FStage->ClientRect(), nullptr);  // the stage as it looks now
  const bool morning = FMorning->Visible();
  FMorning->SetVisible(!morning);
  FEvening->SetVisible(morning);
  FPlayer->Execute();  // returns when the new page has come in
  FPlayer->Restore();

  FPicture->Animation()->Assign(FPlayer);  // the same settings
  // Flips between scenes 0 and 1.
  FPicture->SetImageIndex(1 - FPicture->ImageIndex());  // returns when the new scene has come in
}

}  // namespace demo
