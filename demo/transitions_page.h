// The Transitions page: every entry of the effect list, played with the chosen time, rotation,
// resolution and tile count on a stage holding two pages of an application (the blocking path of
// TkaAnimation: freeze, change, execute, restore), and the bitmap transition with a few masks.
// The switch "custom style" shows the stage's controls in the library's built-in dark style.
#pragma once

#include "controls/ka_image.h"
#include "demo/gallery_page.h"
#include "effects/ka_ani.h"
#include "vcl/buttons.h"
#include "vcl/stdctrls.h"

namespace demo {

class TTransitionsPage : public TGalleryPage {
  VCL_CLASS(TTransitionsPage, TGalleryPage)
 public:
  explicit TTransitionsPage(vcl::TComponent* AOwner);
  // The system look comes back with the page gone.
  ~TTransitionsPage() override;

  // Plays the chosen effect once on the stage.
  void PlayMainAction() override;
  void UseShortestTimes() override { FShortest = true; }
  // The page's screenshot shows the stage in the custom style.
  void PrepareScreenshot() override { SetCustomStyle(true); }
  void EndScreenshot() override { SetCustomStyle(false); }

  int EffectCount() const;
  void SelectEffect(int Index);
  // Plays the bitmap transition with the chosen mask.
  void PlayMask();
  // The switch "custom style": while it is down and the page shows, the built-in style is the
  // application's style (the engine styles every control of the application, not the stage's alone).
  void SetCustomStyle(bool On);

 protected:
  // The picture control's two scenes are made here, before the control reads its index.
  void Loaded() override;
  void FormRead() override;
  // Leaving the page puts the system look back; coming back to it restores the switch's choice.
  void CMShowingChanged(vcl::TMessage& Message) override;

 private:
  // Plays Effect with the chosen settings, swapping the stage's two pages, then changes the
  // picture control's scene with the same settings.
  void PlayOnStage(const vcl::String& Effect);
  // The stage's controls that have no form-file properties: a list view with columns and an
  // extended combo box.
  void AddCommonControls();
  // Puts the built-in style on or off as the switch and the page's showing ask.
  void UpdateStyle();

  ka_ani::TkaAnimation* FPlayer = nullptr;
  vcl::TListBox* FEffects = nullptr;
  vcl::TComboBox *FTime = nullptr, *FRotation = nullptr, *FResolution = nullptr, *FTiles = nullptr,
                 *FMasks = nullptr;
  vcl::TPanel* FStage = nullptr;
  vcl::TPanel *FMorning = nullptr, *FEvening = nullptr;
  ka_image::TkaImage* FPicture = nullptr;
  vcl::TSpeedButton* FStyleSwitch = nullptr;
  bool FShortest = false;
  bool FStyled = false;        // the switch's choice
  bool FStyleApplied = false;  // the page has put the style on
};

}  // namespace demo
