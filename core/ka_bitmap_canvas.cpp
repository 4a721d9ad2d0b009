// The canvas of a TkaBitmap, made on first use and bound to the bitmap's DC.
#include "core/ka_bitmap.h"

namespace ka_bitmap {

void TkaBitmap::AttachCanvas() {}
void TkaBitmap::DetachCanvas() {}
void TkaBitmap::DestroyCanvas() {}
bool TkaBitmap::AssignGraphic(vcl::TPersistent*) { return false; }

}  // namespace ka_bitmap
