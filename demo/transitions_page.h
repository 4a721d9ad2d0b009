// The Transitions page: every entry of the effect list, played with the chosen time, rotation,
// resolution and tile count on a stage holding two pages of an application (the blocking path of
// TkaAnimation: freeze, change, execute, restore), and the bitmap transition with a few masks.
#pragma once

#include "demo/gallery_page.h"
#include "effects/ka_ani.h"
#include "vcl/stdctrls.h"

namespace demo {

class TTransitionsPage : public TGalleryPage {
  VCL_CLASS(TTransitionsPage, TGalleryPage)
 public:
  explicit TTransitionsPage(vcl::TComponent* AOwner);

  // Plays the chosen effect once on the stage.
  void PlayMainAction() override;
  void UseShortestTimes() override { FShortest = true; }

  int EffectCount() const;
  void SelectEffect(int Index);
  // Plays the bitmap transition with the chosen mask.
  void PlayMask();

 protected:
  void FormRead() override;

 private:
  // Plays Effect with the chosen settings, swapping the stage's two pages.
  void PlayOnStage(const vcl::String& Effect);

  ka_ani::TkaAnimation* FPlayer = nullptr;
  vcl::TListBox* FEffects = nullptr;
  vcl::TComboBox *FTime = nullptr, *FRotation = nullptr, *FResolution = nullptr, *FTiles = nullptr,
                 *FMasks = nullptr;
  vcl::TPanel* FStage = nullptr;
  vcl::TPanel *FMorning = nullptr, *FEvening = nullptr;
  bool FShortest = false;
};

}  // namespace demo
