// The Design page: the palette of the design-time host as the library's registration fills it
// (its icons in order), and buttons that open each editor on a component of the page, the page
// acting as the designer the editors report to.
#pragma once

#include "demo/gallery_page.h"
#include "vcl/designintf.h"
#include "vcl/stdctrls.h"

namespace demo {

class TDesignPage : public TGalleryPage, public vcl::IDesigner {
  VCL_CLASS(TDesignPage, TGalleryPage)
 public:
  explicit TDesignPage(vcl::TComponent* AOwner);

  // Opens every editor in turn, each closed again a moment after it has come up.
  void PlayMainAction() override;

  // The palette icons shown, in order.
  int PaletteCount() const { return FPaletteCount; }
  int ModifiedCount() const { return FModified; }

  void OpenAnimationEditor();
  void OpenListEditor();
  void OpenPagesEditor();
  void OpenPngEditor();
  void ViewerVerb(int Index);

  // IDesigner: the page is the root the editors work in.
  void Modified() override;
  vcl::TComponent* GetRoot() override { return this; }
  vcl::String UniqueName(const vcl::String& BaseName) override;
  void SelectComponent(vcl::TPersistent* Instance) override;

 protected:
  void Loaded() override;
  void FormRead() override;

 private:
  // One icon and the class name under it for each class of the palette page.
  void ShowPalette();
  void Report();

  vcl::TLabel* FNews = nullptr;
  int FPaletteCount = 0;
  int FModified = 0;
  vcl::String FSelected;
  // While set, a dialog that comes up is closed again after a moment.
  bool FCloseDialogs = false;
};

// Registers the library's design-time part (palette, editors) once per process.
void RegisterDesignTime();

}  // namespace demo
