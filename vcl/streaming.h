// Form files: component trees read from and written to the text form format
//   object Form1: TForm1
//     Caption = 'Hello'
//     Font.Style = [fsBold]
//     Items = <
//       item
//         Name = 'first'
//       end>
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
// Properties come from the classes' published-property tables (vcl/typinfo.h); unpublished
// data (string-list lines, picture data) from DefineProperties.
#pragma once

#include "vcl/classes.h"
#include "vcl/formtext.h"
#include "vcl/streams.h"
#include "vcl/typinfo.h"

namespace vcl {

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// What DefineProperties sees: a reader or a writer.
class TFiler : public TObject {
  VCL_CLASS(TFiler, TObject)
 public:
  TFiler() = default;
  TComponent* Root() const { return root_; }
  // A value written as reader/writer calls (ReadString, WriteListBegin, ...). The writer calls
  // WriteData only when HasData.
  virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
  // A value kept as bytes: `Name = { hex }`.
  virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) = 0;

 protected:
  TComponent* root_ = nullptr;
};

namespace detail {
class ReadLedger;
class RootSnapshot;

// A reference read from a form file, written into its property once the component it names is
// known. Collection items on the way are kept by collection and ID, not by address: a later value
// of the same collection property frees them.
struct QueuedReference {
  TComponent* holder;  // the component whose properties hold it
  std::vector<std::pair<TCollection*, int>> items;  // outermost first
  TObject* instance;
  const TPropInfo* prop;
  String name;
  // What the reference is written into; nullptr when a collection item on the way is gone.
  TObject* Instance() const;
};
}  // namespace detail

// Reads a component tree. Every component read has csLoading from its creation until its Loaded,
// and csReading while its own properties are read. References to components are resolved once
// the whole tree is read, in the order they were read (references to a root not yet loaded
// wait for it), then Loaded runs on every component in reading order. A malformed file raises
// EReadError naming the line; unknown classes EClassNotFound; a bad property EReadError
// "Error reading <path>: <what>". On failure, wherever it comes (also in reference fix-up or
// Loaded), every component the read created is freed, and a given root is left as it was: its
// name, its published values (detail::RootSnapshot), and what its own code changed and asked to
// undo (UndoOnFailure). The root is Updating while it is read.
class TReader : public TFiler {
  VCL_CLASS(TReader, TFiler)
 public:
  explicit TReader(TStream* Stream);

  // Reads the tree into Root, or into a new root of the file's class (registered) when Root is
  // nullptr; returns the root.
  TComponent* ReadRootComponent(TComponent* Root);
  // Reads the properties and children of Instance (what TComponent::ReadState does).
  void ReadData(TComponent* Instance);
  // The owner and parent of the children being read.
  TComponent* Owner() const { return owner_; }
  TComponent* Parent() const { return parent_; }
  // For a change to the component being read that its published values do not hold (a kept value,
  // a form's scaling of its controls): Undo runs if the read fails, latest first, once what the
  // read created is freed. Kept only for a root the read was given; what it created goes anyway.
  void UndoOnFailure(std::function<void()> Undo);

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override;

  // Values of a DefineProperty. A value of another kind raises EReadError.
  String ReadString();
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  double ReadFloat();
  String ReadIdent();
  void ReadListBegin();
  void ReadListEnd();
  bool EndOfList() const;

 private:
  struct Cursor {
    const formtext::Value* values;
    size_t count;
    size_t index;
  };

  void ReadComponent(const formtext::Object& node);
  void ReadProperties(TPersistent* instance, const std::vector<formtext::Property>& props);
  void ReadProperty(TPersistent* instance, const formtext::Property& prop);
  void ReadPropValue(TPersistent* instance, const TPropInfo& info, const formtext::Value& value);
  void ReadCollection(TCollection* collection, const formtext::Value& value);
  const formtext::Value& NextValue(formtext::Value::Kind kind, const wchar_t* what);
  [[noreturn]] void PropertyError(const String& what) const;
  // Resolves what can be resolved now; returns the references to roots not loaded yet.
  std::vector<detail::QueuedReference> FixupReferences();
  static void SetLoadingFlags(TComponent* c, bool on);
  // After a failed read into a given root: frees what the components read made in it, then puts
  // back its values and runs what its code asked to undo.
  void RollBack(const std::vector<TComponent*>& OwnedBefore, detail::RootSnapshot& Snapshot, const String& OldName);

  TStream* stream_;
  const formtext::Object* current_ = nullptr;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  std::vector<TComponent*> loaded_;
  std::vector<detail::QueuedReference> fixups_;
  std::vector<std::function<void()>> undo_;
  bool root_created_ = false;
  detail::ReadLedger* ledger_ = nullptr;
  TComponent* holder_ = nullptr;
  std::vector<std::pair<TCollection*, int>> items_;
  // The property being read, for DefineProperties and error messages.
  String prop_path_;
  String prop_name_;
  const formtext::Value* prop_value_ = nullptr;
  bool prop_found_ = false;
  std::vector<Cursor> cursors_;
};

// Writes a component tree: published properties that are stored and differ from their default,
// DefineProperties data, then the children GetChildren names.
class TWriter : public TFiler {
  VCL_CLASS(TWriter, TFiler)
 public:
  explicit TWriter(TStream* Stream);

  void WriteRootComponent(TComponent* Root);
  // Writes the properties and children of Instance (what TComponent::WriteState does).
  void WriteData(TComponent* Instance);

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override;

  void WriteString(const String& Value);
  void WriteInteger(int64_t Value);
  void WriteBoolean(bool Value);
  void WriteFloat(double Value);
  void WriteIdent(const String& Value);
  void WriteListBegin();
  void WriteListEnd();

 private:
  void WriteComponent(TComponent* Instance, formtext::Object& node);
  void WriteProperties(TPersistent* instance, const String& prefix, std::vector<formtext::Property>& out);
  bool WritePropValue(TPersistent* instance, const TPropInfo& info, formtext::Value& value);
  void Emit(formtext::Value value);
  String ReferenceName(TComponent* component) const;

  TStream* stream_;
  formtext::Object* current_ = nullptr;
  std::vector<formtext::Property>* define_target_ = nullptr;
  String define_prefix_;
  std::vector<formtext::Value> value_stack_;
};

// A value that a form file may hold and that is kept as read: written back only when it was read
// (or set).
void DefineKeptInteger(TFiler* Filer, const String& Name, std::optional<int32_t>& Value);
void DefineKeptBoolean(TFiler* Filer, const String& Name, std::optional<bool>& Value);

// Whole trees from and to streams, files and resources.
TComponent* ReadComponent(TStream* Stream, TComponent* Root = nullptr);
void WriteComponent(TStream* Stream, TComponent* Root);
TComponent* ReadComponentFile(const String& FileName, TComponent* Root = nullptr);
void WriteComponentFile(const String& FileName, TComponent* Root);
// From an RCDATA resource of Module; EResNotFound when it has none of that name.
TComponent* ReadComponentRes(HINSTANCE Module, const String& ResName, TComponent* Root = nullptr);
// Reads Instance from the RCDATA resource named after its class (upper case), looking in this
// library's module and then in the program; false when there is none.
bool InitInheritedComponent(TComponent* Instance);

}  // namespace vcl
