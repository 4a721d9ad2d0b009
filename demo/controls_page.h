// The Controls page: the library's owner-drawn controls, each animating its own changes of look
// (hover, press, check, caption), a panel changing colour, a notebook and a page viewer switching
// pages.
#pragma once

#include "controls/ka_buttonlabel.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngpanel.h"
#include "controls/ka_pngview.h"
#include "controls/ka_pngxbutton.h"
#include "controls/ka_toolbar.h"
#include "controls/ka_xbutton.h"
#include "demo/gallery_page.h"

namespace demo {

class TControlsPage : public TGalleryPage {
  VCL_CLASS(TControlsPage, TGalleryPage)
 public:
  explicit TControlsPage(vcl::TComponent* AOwner);

  // Points at, presses and clicks a picture button, checks a label, changes the captions, the
  // panel's colour and the pages of the notebook and the page viewer.
  void PlayMainAction() override;
  void UseShortestTimes() override;

  void ChangeCaptions();
  void NextColour();
  void NextBookPage();
  void NextViewerPage();
  // The PNG panel's other picture, through a transition.
  void NextCard();
  // Selects the toolbar's next item, scrolling it into view.
  void NextToolbarItem();
  int Clicks() const { return FClicks; }

 protected:
  // The PNG pictures are made here: the page is loaded before the controls that show them.
  void Loaded() override;
  void FormRead() override;

 private:
  ka_controls::TkaButtonLabel *FGlow = nullptr, *FCheck = nullptr, *FLink = nullptr;
  ka_controls::TkaPanel* FPanel = nullptr;
  ka_controls::TkaNoteBook* FBook = nullptr;
  ka_controls::TkaPageViewer* FViewer = nullptr;
  ka_controls::TkaPngImagePanel* FPngPanel = nullptr;
  ka_controls::TkaToolBarEx* FToolbar = nullptr;
  vcl::TLabel* FClickCount = nullptr;
  int FClicks = 0;
  int FCaptionSet = 0;
  int FColour = 0;
};

}  // namespace demo
