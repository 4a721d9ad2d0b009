/*
 * Builds the gallery window and switches its pages. The constructor registers the tab handler,
 * reads the form's own form file, fills the tab markers, then makes one page object per notebook
 * sheet, chosen by the sheet's caption, and opens it on that sheet. A tab is tied to a page only
 * through its Tag, which SelectPage compares with the page index, so the checked tab and the
 * notebook's page stay in step.
 */
#include "demo/gallery_form.h"

#include <functional>

#include "controls/ka_controls.h"
#include "demo/controls_page.h"
#include "demo/design_page.h"
#include "demo/forms_page.h"
#include "demo/pictures.h"
#include "demo/transitions_page.h"

namespace demo {

namespace {

using TPageFactory = std::function<TGalleryPage*(vcl::TComponent* Owner)>;

template <class T>
TPageFactory FactoryOf() {
  // The page is made with the form as its owner, since the call at the page loop passes this.
  return [](vcl::TComponent* Owner) -> TGalleryPage* { return new T(Owner); };
}

// The gallery's pages by the caption of the notebook page that holds them.
TPageFactory PageFactory(const vcl::String& Caption) {
  // Built once on first use; captions are compared case-insensitively, so a sheet captioned
  // "forms" still finds TFormsPage.
  static const std::pair<const wchar_t*, TPageFactory> pages[] = {
      {L"Transitions", FactoryOf<TTransitionsPage>()},
      {L"Controls", FactoryOf<TControlsPage>()},
      {L"Forms", FactoryOf<TFormsPage>()},
      {L"Design", FactoryOf<TDesignPage>()},
  };
  for (const auto& [caption, factory] : pages)
    if (vcl::SameText(Caption, caption)) return factory;
  // A sheet whose caption is not listed stops the form's construction.
  throw vcl::EComponentError(L"The gallery has no page " + Caption);
}

}  // namespace

TGalleryForm::TGalleryForm(vcl::TComponent* AOwner) : inherited(AOwner) {
  // Registered before ReadOwnForm because the form file names TabClick; a tab's Tag is the page
  // index it selects.
  RegisterMethod<vcl::TNotifyEvent>(L"TabClick", [this](vcl::TObject* Sender) {
    SelectPage(int(static_cast<vcl::TComponent*>(Sender)->Tag()));
  });
  ReadOwnForm(this);
  if (auto* markers = dynamic_cast<vcl::TCustomImageList*>(FindComponent(L"TabMarkers")))
    for (bool lit : {false, true}) markers->AddMasked(MarkerPicture(16, lit).get(), vcl::clFuchsia);
  FBook = dynamic_cast<ka_controls::TkaNoteBook*>(FindComponent(L"Book"));
  if (!FBook) throw vcl::EComponentError(L"The gallery form has no notebook");
  // Every TkaButtonLabel the form owns counts as a tab, whatever its parent.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* tab = dynamic_cast<ka_controls::TkaButtonLabel*>(Components(i))) FTabs.push_back(tab);
  for (int i = 0; i < FBook->PageCount(); ++i) {
    ka_controls::TkaPage* sheet = FBook->GetPage(i);
    TGalleryPage* page = PageFactory(sheet->Caption())(this);
    FPages.push_back(page);
    page->Open(sheet);
  }
  // Checks the tab whose Tag is 0 and shows the first sheet.
  SelectPage(0);
}

vcl::String TGalleryForm::PageName(int Index) const { return FBook->GetPage(Index)->Caption(); }

int TGalleryForm::PageIndex() const { return FBook->PageIndex(); }

void TGalleryForm::SelectPage(int Index) {
  for (ka_controls::TkaButtonLabel* tab : FTabs) {
    const bool current = tab->Tag() == Index;
    if (tab->Checked() != current) tab->SetChecked(current);
  }
  // Asking only on a change means selecting the page already shown starts no transition.
  if (FBook->PageIndex() != Index) FBook->SetPageIndex(Index);
}

void RegisterGalleryClasses() {
  RegisterDesignTime();
}

}  // namespace demo
