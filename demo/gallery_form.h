// The gallery's main form: a side bar with one tab per page and a notebook that changes pages
// through a transition. The form and each page read their controls from text form files stored
// as resources.
#pragma once

#include <vector>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_notebook.h"
#include "demo/gallery_page.h"
#include "vcl/forms.h"

namespace demo {

class TGalleryForm : public vcl::TForm {
  VCL_CLASS(TGalleryForm, vcl::TForm)
 public:
  explicit TGalleryForm(vcl::TComponent* AOwner);

  int PageCount() const { return int(FPages.size()); }
  TGalleryPage* Page(int Index) const { return FPages.at(Index); }
  // The page's name as its tab shows it.
  vcl::String PageName(int Index) const;
  // Shows the page (through the notebook's transition once the form is showing).
  void SelectPage(int Index);
  int PageIndex() const;

 private:
  ka_controls::TkaNoteBook* FBook = nullptr;
  std::vector<ka_controls::TkaButtonLabel*> FTabs;
  std::vector<TGalleryPage*> FPages;
};

// Makes the components its form files name that the package does not register known to the form
// reader.
void RegisterGalleryClasses();

}  // namespace demo
