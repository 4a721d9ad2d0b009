// The Transitions page: every entry of the effect list, played with the chosen time, rotation,
// resolution and tile count on a stage holding two pages of an application (the blocking path of
// TkaAnimation: freeze, change, execute, restore), and the bitmap transition with a few masks.
#pragma once

#include "controls/ka_image.h"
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
  // The picture control's two scenes are made here, before the control reads its index.
  void Loaded() override;
  void FormRead() override;

 private:
  // Plays Effect with the chosen settings, swapping the stage's two pages, then changes the
  // picture control's scene with the same settings.
  void PlayOnStage(const vcl::String& Effect);

  ka_ani::TkaAnimation* FPlayer = nullptr;
  vcl::TListBox* FEffects = nullptr;
  vcl::TComboBox *FTime = nullptr, *FRotation = nullptr, *FResolution = nullptr, *FTiles = nullptr,
                 *FMasks = nullptr;
  vcl::TPanel* FStage = nullptr;
  vcl::TPanel *FMorning = nullptr, *FEvening = nullptr;
  ka_image::TkaImage* FPicture = nullptr;
  bool FShortest = false;
};

}  // namespace demo
