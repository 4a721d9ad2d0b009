#include "demo/design_page.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_pngimagelist.h"
#include "demo/pictures.h"
#include "design/ka_reg.h"
#include "effects/ka_ani.h"
#include "vcl/buttons.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace demo {

namespace {

const wchar_t kPalettePage[] = L"Kaleidra";
constexpr int kPaletteColumns = 3, kCellW = 272, kCellH = 40, kOrb = 48;

// Closes the forms that come up while it lives, a tenth of a second after they have shown: a modal dialog
// with Cancel, any other window as its close box would.
class TDialogCloser {
 public:
  TDialogCloser() : FTimer(nullptr) {
    for (int i = 0; i < vcl::Screen->FormCount(); ++i) FBefore.push_back(vcl::Screen->Forms(i));
    FTimer.SetInterval(100);
    FTimer.SetOnTimer([this](vcl::TObject*) { CloseNewForms(); });
    FTimer.SetEnabled(true);
  }
  ~TDialogCloser() { CloseNewForms(); }

 private:
  void CloseNewForms() {
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i) {
      vcl::TCustomForm* form = vcl::Screen->Forms(i);
      if (std::find(FBefore.begin(), FBefore.end(), form) != FBefore.end() || !form->Visible()) continue;
      if (form->Modal()) form->SetModalResult(vcl::mrCancel);
      else form->Close();
    }
  }

  vcl::TTimer FTimer;
  std::vector<vcl::TCustomForm*> FBefore;
};

template <class T>
T* Designed(vcl::TComponent* Root, const wchar_t* Name) {
  return dynamic_cast<T*>(Root->FindComponent(Name));
}

}  // namespace

void RegisterDesignTime() {
  if (vcl::PaletteClasses(kPalettePage).empty()) ka_reg::Register();
}

TDesignPage::TDesignPage(vcl::TComponent* AOwner) : inherited(AOwner) {
  OnClickOf(L"AnimationEditorClick", [this] { OpenAnimationEditor(); });
  OnClickOf(L"ListEditorClick", [this] { OpenListEditor(); });
  OnClickOf(L"PagesEditorClick", [this] { OpenPagesEditor(); });
  OnClickOf(L"PngEditorClick", [this] { OpenPngEditor(); });
  OnClickOf(L"NewViewerPageClick", [this] { ViewerVerb(0); });
  OnClickOf(L"DeleteViewerPageClick", [this] { ViewerVerb(1); });
}

void TDesignPage::Loaded() {
  if (auto* pngs = Designed<ka_pngimagelist::TkaPngImageStorage>(this, L"ShowcasePngs")) {
    auto* item = static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(pngs->PngImages()->Add());
    item->PngImage()->Assign(OrbPicture(kOrb, RGB(120, 60, 170), L'D').get());
  }
  inherited::Loaded();
}

void TDesignPage::FormRead() {
  FNews = Part<vcl::TLabel>(L"DesignerNews");
  ShowPalette();
}

void TDesignPage::ShowPalette() {
  auto* palette = Part<vcl::TPanel>(L"Palette");
  const std::vector<vcl::TClass> classes = vcl::PaletteClasses(kPalettePage);
  for (size_t i = 0; i < classes.size(); ++i) {
    const int x = 8 + int(i % kPaletteColumns) * kCellW, y = 4 + int(i / kPaletteColumns) * kCellH;
    auto* icon = new vcl::TSpeedButton(this);
    icon->SetParent(palette);
    icon->SetBounds(x, y, 32, 32);
    icon->SetFlat(true);
    vcl::TBitmap glyph;
    glyph.LoadFromResourceName(vcl::HInstance(), vcl::UpperCase(classes[i]->ClassName()));
    icon->SetGlyph(&glyph);
    auto* name = new vcl::TLabel(this);
    name->SetParent(palette);
    name->SetBounds(x + 40, y + 8, kCellW - 44, 16);
    name->SetCaption(vcl::IntToStr(int(i) + 1) + L"  " + classes[i]->ClassName());
  }
  FPaletteCount = int(classes.size());
}

void TDesignPage::OpenAnimationEditor() {
  std::unique_ptr<TDialogCloser> closer(FCloseDialogs ? new TDialogCloser : nullptr);
  Part<ka_ani::TkaAnimation>(L"Showcase")->ShowDesigner();
}

void TDesignPage::OpenListEditor() {
  std::unique_ptr<TDialogCloser> closer(FCloseDialogs ? new TDialogCloser : nullptr);
  vcl::GetComponentEditor(Part<ka_ani::TkaAnimationList>(L"ShowcaseList"), this)->Edit();
  if (closer) Settle(150);  // the list editor is no dialog: it stays until closed
}

void TDesignPage::OpenPagesEditor() {
  std::unique_ptr<TDialogCloser> closer(FCloseDialogs ? new TDialogCloser : nullptr);
  std::vector<vcl::TPersistent*> book{Part<ka_controls::TkaNoteBook>(L"ShowcaseBook")};
  if (auto editor = vcl::GetPropertyEditor(book, L"Pages", this)) editor->Edit();
}

void TDesignPage::OpenPngEditor() {
  std::unique_ptr<TDialogCloser> closer(FCloseDialogs ? new TDialogCloser : nullptr);
  auto* pngs = Part<ka_pngimagelist::TkaPngImageStorage>(L"ShowcasePngs");
  std::vector<vcl::TPersistent*> item{pngs->PngImages()->Items(0)};
  if (auto editor = vcl::GetPropertyEditor(item, L"PngImage", this)) editor->Edit();
  Part<vcl::TControl>(L"ShowcaseView")->Invalidate();
}

void TDesignPage::ViewerVerb(int Index) {
  vcl::GetComponentEditor(Part<ka_controls::TkaPageViewer>(L"ShowcaseViewer"), this)->ExecuteVerb(Index);
}

void TDesignPage::PlayMainAction() {
  FCloseDialogs = true;
  OpenAnimationEditor();
  OpenListEditor();
  OpenPagesEditor();
  OpenPngEditor();
  ViewerVerb(0);
  ViewerVerb(1);
  FCloseDialogs = false;
}

void TDesignPage::Modified() {
  ++FModified;
  Report();
}

vcl::String TDesignPage::UniqueName(const vcl::String& BaseName) {
  const vcl::String base = BaseName.starts_with(L"T") ? BaseName.substr(1) : BaseName;
  for (int n = 1;; ++n)
    if (!FindComponent(base + vcl::IntToStr(n))) return base + vcl::IntToStr(n);
}

void TDesignPage::SelectComponent(vcl::TPersistent* Instance) {
  auto* component = dynamic_cast<vcl::TComponent*>(Instance);
  FSelected = component ? component->Name() : vcl::String();
  Report();
}

void TDesignPage::Report() {
  vcl::String news = L"The designer heard of " + vcl::IntToStr(FModified) + L" change(s)";
  if (!FSelected.empty()) news += L"; selected: " + FSelected;
  FNews->SetCaption(news);
}

}  // namespace demo
