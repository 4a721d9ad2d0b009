// The unit's start-up: its controls and components registered for form files.
#include "controls/ka_controls.h"
#include "controls/ka_image.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngimagelist.h"

namespace ka_controls {

void Initialize() {
  vcl::RegisterClasses({TkaXButton::StaticClass(), TkaXLabel::StaticClass(), TkaReflectLabel::StaticClass(),
                        TkaButtonLabel::StaticClass(), ka_imagelist::TkaImageList::StaticClass(), TkaPanel::StaticClass(),
                        TkaNoteBook::StaticClass(), TkaPageViewer::StaticClass(), TkaPageViewerPage::StaticClass(), ka_image::TkaImage::StaticClass()});
  vcl::RegisterClasses({TkaPngImageView::StaticClass(), TkaPngXButton::StaticClass(),
                        TkaPngImagePanel::StaticClass(), TkaToolBarEx::StaticClass(),
                        TkaLayeredSplashForm::StaticClass()});
  // The picture sources and the notebook's pages: a form file names them like any component.
  vcl::RegisterClasses({ka_pngimagelist::TkaPngImageList::StaticClass(),
                        ka_pngimagelist::TkaPngImageStorage::StaticClass(), TkaPage::StaticClass()});
}

void Finalize() {}

}  // namespace ka_controls
