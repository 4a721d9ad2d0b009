// Unit ka_controls: where the PNG controls take a picture from. The storage gives it when it has
// the index (drawn at the picture's own size), else the list when it has the index and a size
// (drawn at the list's size), else nothing: an index no source has draws nothing.
#pragma once

#include <optional>

#include "controls/ka_pngimagelist.h"
#include "controls/ka_reference.h"
#include "vcl/graphics.h"

namespace ka_controls {

struct TkaPngSource {
  ka_pngimagelist::TkaPngImageStorage* Storage = nullptr;
  ka_pngimagelist::TkaPngImageList* List = nullptr;

  bool InStorage(int Index) const;
  bool InList(int Index) const;
  bool Has(int Index) const { return InStorage(Index) || InList(Index); }
  // The picture at Index, nil when no source has it.
  ka_pngimage::TkaPngImage* Png(int Index) const;
  // The size Index is drawn at (0 x 0 when no source has it).
  vcl::TPoint Size(int Index) const;
  // The size a control fitting picture Index takes: the storage picture's own size when the
  // storage has it, else the list's size when there is a list (whatever the index), else none.
  std::optional<vcl::TPoint> FitSize(int Index) const;
  // At half opacity when not Enabled.
  void Draw(vcl::TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const;
  // Forgets a source that is being removed; True when it was one of the two.
  bool Forget(vcl::TComponent* AComponent);
};

}  // namespace ka_controls
