// Pointer lists and string lists.
#include <algorithm>

#include "vcl/classes.h"

namespace vcl {

// --- TList ---

void TList::CheckIndex(int Index, int limit) const {
  // limit lets Insert pass Count()+1, so Index == Count() appends.
  if (Index < 0 || Index >= limit) throw EListError(Format(L"List index out of bounds (%d)", Index));
}

int TList::Add(void* Item) {
  items_.push_back(Item);
  return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
  CheckIndex(Index, Count() + 1);
  items_.insert(items_.begin() + Index, Item);
}

void TList::Delete(int Index) {
  CheckIndex(Index, Count());
  items_.erase(items_.begin() + Index);
}

int TList::Remove(void* Item) {
  // Only the first occurrence is removed. The result is its old index, or -1 when Item is absent.
  const int i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

void* TList::Extract(void* Item) {
  return Remove(Item) >= 0 ? Item : nullptr;
}

int TList::IndexOf(void* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Move(int CurIndex, int NewIndex) {
  // Equal indexes return before any range check.
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex, Count());
  // NewIndex is checked against Count(), since the item is removed before it is reinserted. For
  // example, [A,B,C] with 0 moved to 2 gives [B,C,A].
  CheckIndex(NewIndex, Count());
  void* item = items_[CurIndex];
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, item);
}

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, Count());
  CheckIndex(Index2, Count());
  std::swap(items_[Index1], items_[Index2]);
}

void TList::Clear() {
  items_.clear();
  // Releases the storage as well as the entries.
  items_.shrink_to_fit();
}

// Drops every null entry and keeps the others in order.
void TList::Pack() { items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end()); }

void TList::SetCount(int NewCount) {
  if (NewCount < 0) throw EListError(Format(L"List count out of bounds (%d)", NewCount));
  // Growing pads with nullptr; shrinking drops the tail.
  items_.resize(NewCount, nullptr);
}

void TList::SetCapacity(int NewCapacity) {
  // A capacity below the current count is rejected rather than truncating.
  if (NewCapacity < Count()) throw EListError(Format(L"List capacity out of bounds (%d)", NewCapacity));
  items_.reserve(NewCapacity);
}

void* TList::Items(int Index) const {
  CheckIndex(Index, Count());
  return items_[Index];
}

void TList::SetItems(int Index, void* Item) {
  CheckIndex(Index, Count());
  items_[Index] = Item;
}

// --- TStrings ---

void TStrings::Error(const String& message, int Index) const { throw EStringListError(Format(message, Index)); }

// By default no objects are stored: PutObject discards its argument and GetObject returns nullptr,
// so AddObject keeps only the text.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}
void TStrings::SetUpdateState(bool) {}

void TStrings::Put(int Index, const String& S) {
  // Delete followed by InsertObject replaces the text and keeps the object at the same index.
  TObject* object = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

int TStrings::Add(const String& S) {
  const int index = GetCount();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const String& S, TObject* AObject) {
  const int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::AddStrings(TStrings* Strings) {
  UpdateBlock(*this, [&] {
    for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
  });
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

// The same index is a no-op. NewIndex is applied after the Delete, so it refers to the shortened
// list.
void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  UpdateBlock(*this, [&] {
    const String text = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, text, object);
  });
}

void TStrings::Exchange(int Index1, int Index2) {
  UpdateBlock(*this, [&] {
    // Index1's text and object are saved first, because Put overwrites Index1 before Index2
    // receives them.
    const String text = Get(Index1);
    TObject* object = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, text);
    PutObject(Index2, object);
  });
}

// Returns the first match by SameText, or -1.
int TStrings::IndexOf(const String& S) const {
  for (int i = 0; i < GetCount(); ++i)
    if (SameText(Get(i), S)) return i;
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

// Compares texts with != and ignores objects.
bool TStrings::Equals(TStrings* Strings) const {
  if (Strings->Count() != GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

void TStrings::Assign(TPersistent* Source) {
  AssignList(*this, Source, [this](TStrings& source) { AddStrings(&source); });
}

String TStrings::Text() const {
  String r;
  // Every line, the last included, ends with CRLF. For example, ["a","b"] gives "a\r\nb\r\n".
  for (int i = 0; i < GetCount(); ++i) r += Get(i) + L"\r\n";
  return r;
}

// CR, LF and CRLF each end a line, and a final terminator adds no empty line. "a\r\nb\r\n" gives
// "a","b"; "a\n\nb" gives "a","","b"; an empty value gives an empty list.
void TStrings::SetText(const String& Value) {
  UpdateBlock(*this, [&] {
    Clear();
    size_t i = 0;
    while (i < Value.size()) {
      const size_t end = Value.find_first_of(L"\r\n", i);
      if (end == String::npos) {
        Add(Value.substr(i));
        break;
      }
      Add(Value.substr(i, end - i));
      i = end + 1;
      // A CR followed by LF counts as one break; LF followed by CR counts as two.
      if (Value[end] == L'\r' && i < Value.size() && Value[i] == L'\n') ++i;
    }
  });
}

String TStrings::CommaText() const {
  const int count = GetCount();
  // A single empty string is written as two quotes so it differs from an empty list, which gives
  // an empty result.
  if (count == 1 && Get(0).empty()) return L"\"\"";
  String r;
  for (int i = 0; i < count; ++i) {
    const String s = Get(i);
    // An item is quoted when it holds a control character, a space, a quote or a comma, and inner
    // quotes are doubled. For example, say "hi" becomes "say ""hi""".
    const bool quote = std::any_of(s.begin(), s.end(), [](wchar_t c) { return c <= L' ' || c == L'"' || c == L','; });
    if (quote) {
      r += L'"';
      for (wchar_t c : s) {
        r += c;
        if (c == L'"') r += c;
      }
      r += L'"';
    } else {
      r += s;
    }
    if (i + 1 < count) r += L',';
  }
  return r;
}

void TStrings::SetCommaText(const String& Value) {
  // Character 0 is not blank, because it ends parsing at the loop below.
  auto blank = [](wchar_t c) { return c >= 1 && c <= L' '; };
  UpdateBlock(*this, [&] {
    Clear();
    size_t p = 0;
    const size_t n = Value.size();
    while (p < n && blank(Value[p])) ++p;
    // Leading blanks are already skipped. A NUL stops parsing even before the end of Value.
    while (p < n && Value[p] != 0) {
      String s;
      if (Value[p] == L'"') {
        // Quoted: doubled quotes stand for one; an unterminated quote runs to the end.
        ++p;
        while (p < n) {
          if (Value[p] == L'"') {
            if (p + 1 < n && Value[p + 1] == L'"') {
              s += L'"';
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += Value[p++];
        }
      } else {
        // An unquoted item ends at a blank or a comma, so "a b" yields two items, "a" and "b".
        const size_t start = p;
        while (p < n && Value[p] > L' ' && Value[p] != L',') ++p;
        s = Value.substr(start, p - start);
      }
      Add(s);
      while (p < n && blank(Value[p])) ++p;
      if (p < n && Value[p] == L',') {
        // A trailing comma adds an empty last item only when it is the very last character. "a,"
        // gives "a",""; a leading comma, as in ",b", gives "","b".
        if (p + 1 == n) Add(L"");
        do ++p;
        while (p < n && blank(Value[p]));
      }
    }
  });
}

// SetUpdateState is called only on the outermost BeginUpdate, before the count rises.
void TStrings::BeginUpdate() {
  if (update_count_ == 0) SetUpdateState(true);
  ++update_count_;
}

void TStrings::EndUpdate() {
  // It is called again only when the count falls back to zero. An EndUpdate at zero does nothing.
  if (update_count_ > 0 && --update_count_ == 0) SetUpdateState(false);
}

// --- TStringList ---

void TStringList::CheckIndex(int Index, int limit) const {
  // Throws EStringListError through Error, not EListError.
  if (Index < 0 || Index >= limit) Error(L"List index out of bounds (%d)", Index);
}

String TStringList::Get(int Index) const {
  CheckIndex(Index, GetCount());
  return items_[Index].text;
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index, GetCount());
  return items_[Index].object;
}

void TStringList::Put(int Index, const String& S) {
  CheckIndex(Index, GetCount());
  // Each change is bracketed by Changing and Changed, and both are silent inside an update block.
  Changing();
  items_[Index].text = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index, GetCount());
  Changing();
  items_[Index].object = AObject;
  Changed();
}

void TStringList::Insert(int Index, const String& S) {
  CheckIndex(Index, GetCount() + 1);
  Changing();
  // The new entry has no object; InsertObject attaches one afterwards.
  items_.insert(items_.begin() + Index, Item{S, nullptr});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, GetCount());
  Changing();
  items_.erase(items_.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, GetCount());
  CheckIndex(Index2, GetCount());
  Changing();
  // Swaps text and object together with one pair of events, instead of the base class's Put and
  // PutObject sequence.
  std::swap(items_[Index1], items_[Index2]);
  Changed();
}

// BeginUpdate calls this before raising the count and EndUpdate calls it after the count returns
// to zero. The whole block therefore gets one OnChanging before it and one OnChange after it.
void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else Changed();
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

}  // namespace vcl
