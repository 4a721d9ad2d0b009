// Components with one published property of every kind, for the form-file tests.
#pragma once

#include "vcl/streaming.h"

namespace formfile_test {

using namespace vcl;

enum TShape { shCircle, shSquare, shTriangle };
VCL_ENUM(TShape, L"shCircle", L"shSquare", L"shTriangle")
enum TFlag { flA, flB, flC };
// These names are what sets are written with, as in [flB, flC].
VCL_ENUM(TFlag, L"flA", L"flB", L"flC")
using TFlags = Set<TFlag>;

// An integer type with identifiers, as colours are.
bool TintToIdent(int32_t value, String& ident);
bool IdentToTint(const String& ident, int32_t& value);
PTypeInfo TintTypeInfo();

// A nested persistent object whose sub-properties are written with a Style. prefix, as in
// Style.Size = 12.
class TStyle : public TPersistent {
  VCL_CLASS(TStyle, TPersistent)
 public:
  int32_t Size() const { return size_; }
  void SetSize(int32_t v) { size_ = v; }
  bool Bold() const { return bold_; }
  void SetBold(bool v) { bold_ = v; }
  static void DefinePublished(TPropertyTable& t);

 private:
  // These initializers match the table defaults Size 8 and Bold false, so an untouched style
  // writes nothing.
  int32_t size_ = 8;
  bool bold_ = false;
};

// Binary data through DefineProperties.
class TBlob : public TPersistent {
  VCL_CLASS(TBlob, TPersistent)
 public:
  // Holds the whole payload: reading resizes it to the stream size, and writing emits it as-is.
  std::vector<uint8_t> bytes;
  void DefineProperties(TFiler* Filer) override;
};

class TWidget;

class TPointItem : public TCollectionItem {
  VCL_CLASS(TPointItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  int32_t X() const { return x_; }
  void SetX(int32_t v) { x_ = v; }
  const String& Label() const { return label_; }
  void SetLabel(const String& v) { label_ = v; }
  TWidget* Link() const { return link_; }
  // Stores the pointer only; nothing here registers a free notification.
  void SetLink(TWidget* v) { link_ = v; }
  static void DefinePublished(TPropertyTable& t);

 private:
  int32_t x_ = 0;
  String label_;
  TWidget* link_ = nullptr;
};

// One published property of each kind: enum, set, string, 32- and 16-bit integers, float, boolean,
// identifier-typed integer, an unstored value, nested object, string list, collection, binary
// data, component reference and event.
class TWidget : public TComponent {
  VCL_CLASS(TWidget, TComponent)
 public:
  explicit TWidget(TComponent* AOwner);
  ~TWidget() override;
  static int live;  // instances alive, to prove failed reads free what they made

  TShape Shape() const { return shape_; }
  void SetShape(TShape v) { shape_ = v; }
  TFlags Flags() const { return flags_; }
  void SetFlags(TFlags v) { flags_ = v; }
  const String& Caption() const { return caption_; }
  void SetCaption(const String& v);
  int32_t Count() const { return count_; }
  void SetCount(int32_t v) { count_ = v; }
  int16_t Small() const { return small_; }
  void SetSmall(int16_t v) { small_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  int32_t Tint() const { return tint_; }
  void SetTint(int32_t v) { tint_ = v; }
  int32_t Hidden() const { return hidden_; }
  void SetHidden(int32_t v) { hidden_ = v; }
  TStyle* Style() const { return style_.get(); }
  // Copies into the owned object through Assign rather than keeping v, so Style() returns the same
  // pointer for the widget's whole life; Lines and Points work the same way.
  void SetStyle(TStyle* v) { style_->Assign(v); }
  TStrings* Lines() const { return lines_.get(); }
  void SetLines(TStrings* v) { lines_->Assign(v); }
  TOwnedCollection* Points() const { return points_.get(); }
  void SetPoints(TOwnedCollection* v) { points_->Assign(v); }
  TBlob* Blob() const { return blob_.get(); }
  // Copies the bytes; v is dereferenced, so it must not be null.
  void SetBlob(TBlob* v) { blob_->bytes = v->bytes; }
  TWidget* Link() const { return link_; }
  void SetLink(TWidget* v);
  // Reading binds this handler by the method name the root has registered.
  TNotifyEvent OnPing;
  static void DefinePublished(TPropertyTable& t);

  // What reading showed.
  int loaded_calls = 0;
  bool link_resolved_at_loaded = false;
  // Set by SetCaption; it is true when the last caption came from a stream being read.
  bool caption_set_while_loading = false;

  // Raises EInvalidOperation when the caption is "fail in Loaded".
  void Loaded() override;
  // The reported children are what the writer nests as object blocks inside this one.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TShape shape_ = shCircle;
  TFlags flags_{flA};
  String caption_;
  int32_t count_ = 0;
  int16_t small_ = 0;
  double ratio_ = 0;
  bool visible_ = true;
  int32_t tint_ = 0;
  int32_t hidden_ = 0;
  std::unique_ptr<TStyle> style_ = std::make_unique<TStyle>();
  std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
  // Created in the constructor rather than here, because the collection needs this as its owner.
  std::unique_ptr<TOwnedCollection> points_;
  std::unique_ptr<TBlob> blob_ = std::make_unique<TBlob>();
  // Not owned; Notification clears it when the linked widget is freed.
  TWidget* link_ = nullptr;
};

// A container that owns its children (as a notebook owns its pages).
class TBox : public TWidget {
  VCL_CLASS(TBox, TWidget)
 public:
  using TWidget::TWidget;
  // Components read inside a box are owned by the box, so Inner is found through Box1 and a root's
  // reference to it is written as Box1.Inner.
  TComponent* GetChildOwner() override { return this; }
};

// A component of another kind, for references of the wrong class.
class TGadget : public TComponent {
  // Not a TWidget, so assigning one to Link must be refused.
  VCL_CLASS(TGadget, TComponent)
 public:
  using TComponent::TComponent;
};

// Registers the classes that form files name, so the reader can create them from their class
// names.
void RegisterFixtureClasses();

}  // namespace formfile_test
