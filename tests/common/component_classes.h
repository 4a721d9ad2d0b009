// The classes of every component the library registers, for tests that go over them all.
#pragma once

#include <vector>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_controls.h"
#include "controls/ka_image.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_labels.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngimagelist.h"
#include "controls/ka_pngview.h"
#include "controls/ka_pngxbutton.h"
#include "controls/ka_toolbar.h"
#include "controls/ka_xbutton.h"
#include "effects/ka_ani.h"
#include "effects/ka_form.h"

// Gives the class objects only, so no component is created; the list of 18 is built anew on each
// call, in a fixed order.
inline std::vector<vcl::TClass> EveryComponentClass() {
  using namespace ka_controls;
  // The unqualified names are looked up through the using directive for ka_controls; a class added
  // to the library must be added here for the tests that go over them all to reach it.
  return {ka_ani::TkaAnimationList::StaticClass(),  ka_form::TkaAnimationForm::StaticClass(),
          TkaLayeredSplashForm::StaticClass(),      ka_imagelist::TkaImageList::StaticClass(),
          ka_image::TkaImage::StaticClass(),        TkaXButton::StaticClass(),
          TkaButtonLabel::StaticClass(),            TkaXLabel::StaticClass(),
          TkaReflectLabel::StaticClass(),           ka_pngimagelist::TkaPngImageList::StaticClass(),
          TkaPngXButton::StaticClass(),             ka_pngimagelist::TkaPngImageStorage::StaticClass(),
          TkaPngImageView::StaticClass(),           TkaPanel::StaticClass(),
          TkaNoteBook::StaticClass(),               TkaToolBarEx::StaticClass(),
          TkaPngImagePanel::StaticClass(),          TkaPageViewer::StaticClass()};
}
