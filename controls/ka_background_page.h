// Unit ka_controls: what the notebook's pages and the page viewer's pages share: a face painted
// from their container's picture list by a background rule, and no erasing of their own.
#pragma once

#include <cstdint>

#include "controls/ka_background.h"
#include "controls/ka_imagelist.h"
#include "vcl/controls_customcontrol.h"

namespace ka_controls {

class TkaBackgroundPage : public vcl::TCustomControl {
  VCL_CLASS(TkaBackgroundPage, vcl::TCustomControl)
 public:
  explicit TkaBackgroundPage(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}
  // BGImageIndex and BGDrawType, without declared defaults, for the pages to publish.
  static void DefinePublished(vcl::TPropertyTable& t);

  // An index into the container's list; -1 (or any index the list lacks) paints the colour fill.
  int32_t BGImageIndex() const { return FBGImageIndex; }
  void SetBGImageIndex(int32_t Value);
  TkaBGDrawType BGDrawType() const { return FBGDrawType; }
  void SetBGDrawType(TkaBGDrawType Value);
  // The face at the page's size onto C.
  void PaintBG(vcl::TCanvas* C);

 protected:
  // The picture list of the page's container; nullptr while there is none.
  virtual ka_imagelist::TkaImageList* BGImageList() const = 0;
  void Paint() override { PaintBG(Canvas()); }
  // The face covers the whole page.
  void WMEraseBkgnd(vcl::TMessage& Message) override { Message.Result = 1; }

 private:
  int32_t FBGImageIndex = -1;
  TkaBGDrawType FBGDrawType = kaBGTile;
};

}  // namespace ka_controls
