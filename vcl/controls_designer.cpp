// What the designer writes into a control's form file besides its published values.
#include "vcl/controls_control.h"
#include "vcl/streaming.h"

namespace vcl {

void TControl::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  static const wchar_t* const kExplicit[] = {L"ExplicitLeft", L"ExplicitTop", L"ExplicitWidth", L"ExplicitHeight"};
  // Each of the four Explicit values is kept in its own optional slot.
  for (int i = 0; i < 4; ++i) DefineKeptInteger(Filer, kExplicit[i], designer_.explicit_bounds[i]);
  DefineKeptBoolean(Filer, L"IsControl", designer_.is_control);
  std::optional<TPoint>& size = designer_.design_size;
  // DesignSize is a list of two integers. The last argument tells the filer whether a value is
  // held.
  Filer->DefineProperty(
      L"DesignSize",
      [&size](TReader* reader) {
        // old is a copy of the value held before reading, so the undo puts back exactly that
        // value.
        reader->UndoOnFailure([&size, old = size] { size = old; });
        reader->ReadListBegin();
        TPoint p;
        p.X = reader->ReadInteger();
        p.Y = reader->ReadInteger();
        reader->ReadListEnd();
        // size is assigned only after the whole list has been read, so a failed read never leaves
        // half a point.
        size = p;
      },
      [&size](TWriter* writer) {
        writer->WriteListBegin();
        writer->WriteInteger(size->X);
        writer->WriteInteger(size->Y);
        writer->WriteListEnd();
      },
      size.has_value());
}

}  // namespace vcl
