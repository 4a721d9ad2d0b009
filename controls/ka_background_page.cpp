// The shared face of the notebook's and the page viewer's pages.
#include "controls/ka_background_page.h"
#include "vcl/change.h"

namespace ka_controls {

// Invalidates only on a real change; an index the list lacks is kept and paints the colour fill.
void TkaBackgroundPage::SetBGImageIndex(int32_t Value) {
  if (vcl::Change(FBGImageIndex, Value)) Invalidate();
}

void TkaBackgroundPage::SetBGDrawType(TkaBGDrawType Value) {
  if (vcl::Change(FBGDrawType, Value)) Invalidate();
}

// The list, Color and size are read at each paint, so a list the container gains later shows at
// the next paint.
void TkaBackgroundPage::PaintBG(vcl::TCanvas* C) {
  PaintBackground(C, BGImageList(), FBGImageIndex, FBGDrawType, Color(), Width(), Height());
}

void TkaBackgroundPage::DefinePublished(vcl::TPropertyTable& t) {
  using P = TkaBackgroundPage;
  t.Property(L"BGImageIndex", &P::BGImageIndex, &P::SetBGImageIndex).NoDefault().Protected();
  t.Property(L"BGDrawType", &P::BGDrawType, &P::SetBGDrawType).NoDefault().Protected();
}

}  // namespace ka_controls
