// The unit's start-up: its controls and components registered for form files.
#include "controls/ka_controls.h"
#include "controls/ka_image.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"

namespace ka_controls {

void Initialize() {
  vcl::RegisterClasses({TkaXButton::StaticClass(), TkaXLabel::StaticClass(), TkaReflectLabel::StaticClass(),
                        TkaButtonLabel::StaticClass(), ka_imagelist::TkaImageList::StaticClass(), TkaPanel::StaticClass(),
                        TkaNoteBook::StaticClass(), TkaPageViewer::StaticClass(), TkaPageViewerPage::StaticClass(), ka_image::TkaImage::StaticClass()});
  vcl::RegisterClasses({TkaPngImageView::StaticClass(), TkaPngXButton::StaticClass(),
                        TkaPngImagePanel::StaticClass(), TkaToolBarEx::StaticClass(),
                        TkaLayeredSplashForm::StaticClass()});
}

void Finalize() {}

}  // namespace ka_controls
