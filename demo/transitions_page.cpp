#include "demo/transitions_page.h"

#include <algorithm>

#include "demo/pictures.h"
#include "effects/ka_effect.h"
#include "vcl/extctrls.h"

namespace demo {

namespace {

// The number a combo box shows (its items are numbers), or Fallback when none is chosen.
int ChosenNumber(vcl::TComboBox* Box, int Fallback) {
  const int i = Box->ItemIndex();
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
}

void TTransitionsPage::Loaded() {
  auto* scenes = dynamic_cast<ka_imagelist::TkaImageList*>(FindComponent(L"Scenes"));
  auto* picture = dynamic_cast<ka_image::TkaImage*>(FindComponent(L"Picture"));
  if (scenes && picture) {
    for (auto* paint : {&SkyPicture, &StripesPicture})
      scenes->Images()->Add()->Picture()->SetBitmap(ToBitmap(*paint(kSceneW, kSceneH)).get());
    // The index read from the form file selects no picture by itself (the list is filled here).
    picture->Picture()->Assign(scenes->Images()->Items(std::max(0, picture->ImageIndex()))->Picture());
  }
  inherited::Loaded();
}

void TTransitionsPage::FormRead() {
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

  FEffects->Items()->Assign(ka_effect::GetEffectList());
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
    Part<vcl::TImage>(L"Mask" + vcl::IntToStr(i))->Picture()->SetBitmap(TransitionMask(TMaskShape(i)).get());
  }
  FMasks->SetItemIndex(0);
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
  FPlayer->SetTime(FShortest ? 50 : ChosenNumber(FTime, 600));
  FPlayer->SetRotation(ka_effect::TkaRotation(std::max(0, FRotation->ItemIndex())));
  FPlayer->SetResolution(ChosenNumber(FResolution, 1));
  FPlayer->SetTileCount(ChosenNumber(FTiles, 1));
  FPlayer->SetBitmap(TransitionMask(TMaskShape(std::max(0, FMasks->ItemIndex()))).get());

  FPlayer->FreezeControlClient(FStage, FStage->ClientRect(), nullptr);  // the stage as it looks now
  const bool morning = FMorning->Visible();
  FMorning->SetVisible(!morning);
  FEvening->SetVisible(morning);
  FPlayer->Execute();  // returns when the new page has come in
  FPlayer->Restore();

  FPicture->Animation()->Assign(FPlayer);  // the same settings
  FPicture->SetImageIndex(1 - FPicture->ImageIndex());  // returns when the new scene has come in
}

}  // namespace demo
