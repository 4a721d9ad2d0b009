// TGraphic, TPicture and the registry of graphic classes by file extension.
#include <algorithm>
#include <memory>

#include "vcl/change.h"
#include "vcl/graphics.h"
#include "vcl/streaming.h"

namespace vcl {

// ---- TGraphic

void TGraphic::SetSize(int32_t width, int32_t height) {
  // Width is set before height, each through the virtual setter, so a format whose setters throw
  // refuses here too; if only the height setter throws, the width change stays.
  SetWidth(width);
  SetHeight(height);
}

void TGraphic::SetTransparent(bool value) {
  // Changed runs only when vcl::Change returns true.
  if (vcl::Change(transparent_, value)) Changed();
}

void TGraphic::SetModified(bool value) {
  // Setting true goes through Changed, so OnChange fires as well; setting false only clears the
  // flag and notifies no one.
  if (value) Changed();
  else modified_ = false;
}

void TGraphic::Changed() {
  // The flag is set before OnChange runs, so a handler already sees the graphic as modified.
  modified_ = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& file_name) {
  TFileStream stream(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& file_name) {
  TFileStream stream(file_name, fmCreate);
  SaveToStream(&stream);
}

void TGraphic::DefineProperties(TFiler* filer) {
  // Data is stored only when the graphic is not empty (the last argument); both directions go
  // through the virtual ReadData and WriteData, which a format may route to ReadSizedData and
  // WriteSizedData.
  filer->DefineBinaryProperty(
      L"Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, !Empty());
}

void TGraphic::ReadSizedData(TStream* stream) {
  // The layout is a 32-bit byte count followed by that many bytes of the format's own file data,
  // as WriteSizedData writes it.
  int32_t size = 0;
  stream->ReadBuffer(&size, sizeof(size));
  // The count is checked against what the stream still holds, so a damaged count neither allocates
  // nor copies past the end; a count of 1000 with 600 bytes left throws.
  if (size < 0 || size > stream->Size() - stream->Position()) throw EInvalidGraphic(L"The picture data is not valid");
  // A zero count stands for an empty graphic, so the graphic is emptied and the format never loads
  // zero bytes.
  if (size == 0) return Assign(nullptr);
  TMemoryStream data;
  data.CopyFrom(stream, size);
  // After the copy the memory stream sits at its end, so it is rewound; LoadFromStream then sees
  // only these bytes and none of what follows in the outer stream.
  data.SetPosition(0);
  LoadFromStream(&data);
}

void TGraphic::WriteSizedData(TStream* stream) {
  TMemoryStream data;
  SaveToStream(&data);
  const int32_t size = static_cast<int32_t>(data.Size());
  stream->WriteBuffer(&size, sizeof(size));
  // An empty save writes only the zero count, which ReadSizedData turns back into Assign(nullptr).
  if (size > 0) stream->WriteBuffer(data.Memory(), size);
}

// ---- Registry

namespace {

// One registry entry: an extension, the class that loads it and the description shown in file
// filters.
struct FileFormat {
  String extension;  // lower case, without the dot
  String description;
  TGraphicClass graphic_class;
};

// Lowers a copy in place with the system's case mapping, so registration and lookup compare
// extensions regardless of case.
String Lower(String s) {
  CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

std::vector<FileFormat>& Formats() {
  // Filled by the units of the formats at start-up (RegisterFileFormat).
  static std::vector<FileFormat> formats;
  return formats;
}

String ExtensionOf(const String& file_name) {
  const size_t dot = file_name.find_last_of(L'.');
  const size_t slash = file_name.find_last_of(L"\\/");
  // No dot, or a dot that sits in a folder name before the last separator, gives no extension:
  // "C:\a.b\file" gives "", and "pic.JPG" gives "JPG".
  if (dot == String::npos || (slash != String::npos && dot < slash)) return String();
  return file_name.substr(dot + 1);
}

TGraphic* NewGraphic(TGraphicClass graphic_class) {
  TObject* object = graphic_class->Create();
  // Create returns a TObject; the cast checks that the registered class is a graphic, and a
  // non-graphic is deleted before the throw so it does not leak.
  auto* graphic = dynamic_cast<TGraphic*>(object);
  if (!graphic) {
    delete object;
    throw EInvalidGraphic(graphic_class->ClassName() + L" is not a graphic class");
  }
  return graphic;
}

}  // namespace

void RegisterFileFormat(const String& extension, const String& description, TGraphicClass graphic_class) {
  auto& formats = Formats();
  const String key = Lower(extension);
  // Registering an extension again replaces its entry, so each extension maps to the class
  // registered last.
  std::erase_if(formats, [&](const FileFormat& f) { return f.extension == key; });
  // New entries go to the end, which sets the order of the filter entries and decides which
  // extension GraphicExtension finds first.
  formats.push_back({key, description, graphic_class});
}

void UnregisterGraphicClass(TGraphicClass graphic_class) {
  // Removes every extension registered for exactly this class; descendants keep their own entries.
  std::erase_if(Formats(), [&](const FileFormat& f) { return f.graphic_class == graphic_class; });
}

String GraphicExtension(TGraphicClass graphic_class) {
  // The first extension registered for the class wins: "jpg" rather than "jpeg" when they were
  // registered in that order.
  for (const FileFormat& f : Formats())
    if (f.graphic_class == graphic_class) return f.extension;
  return String();
}

String GraphicFilter(TGraphicClass graphic_class) {
  String all_masks, entries;
  for (const FileFormat& f : Formats()) {
    // With a class given, only formats of that class or its descendants take part; nullptr takes
    // every format.
    if (graphic_class && !f.graphic_class->InheritsFrom(graphic_class)) continue;
    const String mask = L"*." + f.extension;
    if (!all_masks.empty()) all_masks += L';';
    all_masks += mask;
    entries += L'|' + f.description + L" (" + mask + L")|" + mask;
  }
  if (all_masks.empty()) return String();
  // With one format "bmp" described as "Bitmaps" this gives "All (*.bmp)|*.bmp|Bitmaps
  // (*.bmp)|*.bmp": the combined entry comes first, then one description|mask pair per format.
  return L"All (" + all_masks + L")|" + all_masks + entries;
}

TGraphicClass FindGraphicClass(const String& extension) {
  const String key = Lower(extension);
  for (const FileFormat& f : Formats())
    if (f.extension == key) return f.graphic_class;
  return nullptr;
}

TGraphicClass FindGraphicClassByName(const String& class_name) {
  for (const FileFormat& f : Formats())
    if (CompareStringOrdinal(f.graphic_class->ClassName().c_str(), -1, class_name.c_str(), -1, TRUE) == CSTR_EQUAL)
      return f.graphic_class;
  return nullptr;
}

// ---- TPicture

TPicture::~TPicture() { delete graphic_; }

void TPicture::Take(TGraphic* graphic) {
  // The new graphic is wired in before the old one is deleted, and Changed runs last, so OnChange
  // sees the new graphic; the picture owns every graphic passed in.
  TGraphic* old = graphic_;
  graphic_ = graphic;
  // The graphic's changes are passed on as changes of the picture; this replaces any OnChange the
  // graphic had.
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  delete old;
  Changed();
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(TGraphic* graphic) {
  // Passing the graphic already held does nothing, so the copy below never reads a graphic that
  // Take would delete.
  if (graphic == graphic_) return;
  if (!graphic) return Take(nullptr);
  // The picture keeps its own copy of the same class and leaves the caller's graphic with the
  // caller; unique_ptr frees the copy if Assign throws.
  std::unique_ptr<TGraphic> copy(NewGraphic(graphic->ClassType()));
  copy->Assign(graphic);
  Take(copy.release());
}

TBitmap* TPicture::Bitmap() {
  // Asking for a bitmap while another kind of graphic is held replaces it with an empty bitmap,
  // and the old image is lost.
  if (!dynamic_cast<TBitmap*>(graphic_)) Take(new TBitmap());
  return static_cast<TBitmap*>(graphic_);
}

void TPicture::SetBitmap(TBitmap* bitmap) { SetGraphic(bitmap); }

TIcon* TPicture::Icon() {
  // The same rule as Bitmap: any graphic that is not an icon is replaced with an empty icon.
  if (!dynamic_cast<TIcon*>(graphic_)) Take(new TIcon());
  return static_cast<TIcon*>(graphic_);
}

void TPicture::LoadFromFile(const String& file_name) {
  const String extension = ExtensionOf(file_name);
  // The lookup ignores case; a file name without an extension looks up the empty string.
  TGraphicClass graphic_class = FindGraphicClass(extension);
  if (!graphic_class) throw EInvalidGraphic(L"Unknown picture file extension (." + extension + L")");
  // The file loads into a new graphic, so a failed load throws and leaves the current graphic in
  // place.
  std::unique_ptr<TGraphic> graphic(NewGraphic(graphic_class));
  graphic->LoadFromFile(file_name);
  Take(graphic.release());
}

void TPicture::SaveToFile(const String& file_name) {
  // Without a graphic nothing is written and no file is created.
  if (graphic_) graphic_->SaveToFile(file_name);
}

void TPicture::ReadData(TStream* stream) {
  // The layout is one length byte, then that many 8-bit characters of the class name, then the
  // graphic's own ReadData payload.
  uint8_t length = 0;
  stream->ReadBuffer(&length, 1);
  std::string name(length, '\0');
  if (length) stream->ReadBuffer(name.data(), length);
  // Each byte becomes one wide character, the reverse of the narrowing in WriteData.
  const String class_name(name.begin(), name.end());
  TGraphicClass graphic_class = FindGraphicClassByName(class_name);
  if (!graphic_class) throw EInvalidGraphic(L"Unknown picture format " + class_name);
  std::unique_ptr<TGraphic> graphic(NewGraphic(graphic_class));
  // The payload is read before Take, so a failed read keeps the current graphic.
  graphic->ReadData(stream);
  Take(graphic.release());
}

void TPicture::WriteData(TStream* stream) {
  if (!graphic_) return;
  const String class_name = graphic_->ClassName();
  const std::string name(class_name.begin(), class_name.end());
  const auto length = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
  stream->WriteBuffer(&length, 1);
  stream->WriteBuffer(name.data(), length);
  graphic_->WriteData(stream);
}

void TPicture::DefineProperties(TFiler* filer) {
  // Data is stored only while a graphic is held.
  filer->DefineBinaryProperty(
      L"Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, graphic_ != nullptr);
}

void TPicture::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) return SetGraphic(nullptr);
  // Assigning from a picture copies its graphic, or empties this picture when the source holds
  // none.
  if (auto* picture = dynamic_cast<TPicture*>(source)) return SetGraphic(picture->graphic_);
  if (auto* graphic = dynamic_cast<TGraphic*>(source)) return SetGraphic(graphic);
  inherited::Assign(source);
}

void TPicture::AssignTo(TPersistent* dest) {
  if (auto* graphic = dynamic_cast<TGraphic*>(dest)) {
    // An empty picture empties the target graphic.
    if (!graphic_) return graphic->Assign(nullptr);
    return graphic->Assign(graphic_);
  }
  inherited::AssignTo(dest);
}

}  // namespace vcl
