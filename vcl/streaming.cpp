// Reading and writing component trees in the text form format: what components and string lists
// store, and whole trees read and written from streams, files and resources. The reader and the
// writer live in streaming_reader.cpp and streaming_writer.cpp.
#include "vcl/streaming.h"

namespace vcl {

// --- TComponent's part in streaming ---

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }
void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

void TComponent::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  DefineKeptInteger(Filer, L"Left", design_left_);
  DefineKeptInteger(Filer, L"Top", design_top_);
}

namespace {
// A kept value read into a root goes back to what it was if the read fails.
template <class T>
void UndoOnFailure(TReader* Reader, std::optional<T>& Value) {
  Reader->UndoOnFailure([&Value, old = Value] { Value = old; });
}
}  // namespace

void DefineKeptInteger(TFiler* Filer, const String& Name, std::optional<int32_t>& Value) {
  Filer->DefineProperty(
      Name,
      [&Value](TReader* reader) {
        UndoOnFailure(reader, Value);
        Value = reader->ReadInteger();
      },
      [&Value](TWriter* writer) { writer->WriteInteger(*Value); }, Value.has_value());
}

void DefineKeptBoolean(TFiler* Filer, const String& Name, std::optional<bool>& Value) {
  Filer->DefineProperty(
      Name,
      [&Value](TReader* reader) {
        UndoOnFailure(reader, Value);
        Value = reader->ReadBoolean();
      },
      [&Value](TWriter* writer) { writer->WriteBoolean(*Value); }, Value.has_value());
}

void TStrings::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      L"Strings",
      [this](TReader* reader) {
        reader->ReadListBegin();
        UpdateBlock(*this, [&] {
          Clear();
          while (!reader->EndOfList()) Add(reader->ReadString());
        });
        reader->ReadListEnd();
      },
      [this](TWriter* writer) {
        writer->WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer->WriteString(Get(i));
        writer->WriteListEnd();
      },
      Count() > 0);
}

// --- Whole trees ---

TComponent* ReadComponent(TStream* Stream, TComponent* Root) {
  TReader reader(Stream);
  return reader.ReadRootComponent(Root);
}

void WriteComponent(TStream* Stream, TComponent* Root) {
  TWriter writer(Stream);
  writer.WriteRootComponent(Root);
}

TComponent* ReadComponentFile(const String& FileName, TComponent* Root) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  return ReadComponent(&file, Root);
}

void WriteComponentFile(const String& FileName, TComponent* Root) {
  TMemoryStream text;
  WriteComponent(&text, Root);
  text.SaveToFile(FileName);
}

TComponent* ReadComponentRes(HINSTANCE Module, const String& ResName, TComponent* Root) {
  TResourceStream resource(Module, ResName, RT_RCDATA);
  return ReadComponent(&resource, Root);
}

bool InitInheritedComponent(TComponent* Instance) {
  const String name = UpperCase(Instance->ClassName());
  for (HMODULE module : {HInstance(), GetModuleHandleW(nullptr)}) {
    if (module && FindResourceW(module, name.c_str(), RT_RCDATA)) {
      ReadComponentRes(module, name, Instance);
      return true;
    }
  }
  return false;
}

}  // namespace vcl
