// A page of the gallery: a borderless panel whose controls come from the text form file stored as
// a resource under the page class's name (upper case), read through the form reader. Each page
// offers its main action, played to its end, which the demo's test drives.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/streaming.h"
#include "vcl/sysutils.h"

namespace demo {

class TGalleryPage : public vcl::TPanel {
  VCL_CLASS(TGalleryPage, vcl::TPanel)
 public:
  explicit TGalleryPage(vcl::TComponent* AOwner);
  // Places the page on Parent, then reads its form file (some controls need their window while
  // they are read) and sets up what it read (FormRead).
  void Open(vcl::TWinControl* Parent);

  // The page's main action (what its most prominent button does), returning when it has ended.
  virtual void PlayMainAction() {}
  // Makes the page's transitions as short as they may be, for a quick run through every page.
  virtual void UseShortestTimes() {}
  // Brings up what the page's picture should show besides its controls (windows it opens).
  virtual void PrepareScreenshot() {}
  // Puts away what PrepareScreenshot brought up.
  virtual void EndScreenshot() {}

 protected:
  // The page's own set-up of what its form file gave it. The handlers the file names are
  // registered before, in the page's constructor.
  virtual void FormRead() {}
  // The page's component of that name and class; EComponentError when the form file has none.
  template <class T>
  T* Part(const vcl::String& Name) const {
    T* part = dynamic_cast<T*>(FindComponent(Name));
    if (!part) throw vcl::EComponentError(L"The page " + ClassName() + L" has no " + Name);
    return part;
  }
  // A click handler named in the form file.
  void OnClickOf(const vcl::String& HandlerName, std::function<void()> Action);
};

// Reads Instance's form file, stored as a resource under its class's name (upper case);
// EResNotFound when there is none.
void ReadOwnForm(vcl::TComponent* Instance);

// Serves the messages now queued for at least Ms milliseconds, so that windows have painted.
void Settle(unsigned Ms);

}  // namespace demo
