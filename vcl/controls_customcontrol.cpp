// TCustomControl: its window painted through Paint on a canvas of its own.
#include "vcl/controls_customcontrol.h"

namespace vcl {

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { canvas_.SetControl(this); }

TCustomControl::~TCustomControl() { canvas_.FreeHandle(); }

void TCustomControl::PaintWindow(HDC DC) {
  canvas_.PaintOn(DC, [this] { Paint(); });
}

}  // namespace vcl
