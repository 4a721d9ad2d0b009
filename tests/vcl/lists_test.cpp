// Pointer lists, string lists and collections.
#include <gtest/gtest.h>

#include "vcl/classes.h"

using namespace vcl;

namespace {
// Small integers serve as distinct pointer values; the lists only store and compare them.
void* P(intptr_t i) { return reinterpret_cast<void*>(i); }

// Copies a list's strings in order, for comparing with a vector.
std::vector<String> Lines(const TStrings& s) {
  std::vector<String> r;
  for (int i = 0; i < s.Count(); ++i) r.push_back(s[i]);
  return r;
}
}  // namespace

TEST(List, OperationsAndIndexErrors) {
  TList list;
  for (int i = 1; i <= 4; ++i) list.Add(P(i));
  list.Insert(0, P(9));     // 9 1 2 3 4
  list.Move(0, 4);          // 1 2 3 4 9
  list.Exchange(0, 1);      // 2 1 3 4 9
  list.Delete(2);           // 2 1 4 9
  // Remove returns the index the item had: 4 sat at position 2 of 2 1 4 9.
  EXPECT_EQ(list.Remove(P(4)), 2);
  // An absent item gives -1.
  EXPECT_EQ(list.Remove(P(77)), -1);
  std::vector<void*> expected{P(2), P(1), P(9)};
  ASSERT_EQ(list.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i], expected[i]);
  EXPECT_EQ(list.IndexOf(P(9)), 2);
  EXPECT_EQ(list.First(), P(2));
  EXPECT_EQ(list.Last(), P(9));
  list.Add(nullptr);
  // Pack removes the nil entry just added, bringing Count back to 3.
  list.Pack();
  EXPECT_EQ(list.Count(), 3);

  // Each call is out of range for a 3-item list: indices 3 and -1, insertion past Count, a move
  // target of 3, a put at 5, and First on an empty list.
  const std::function<void()> bad[] = {
      [&] { list.Items(3); },     [&] { list.Items(-1); },     [&] { list.Delete(3); },
      [&] { list.Insert(4, P(1)); }, [&] { list.Move(0, 3); }, [&] { list.Exchange(-1, 0); },
      [&] { list.SetItems(5, P(1)); }, [&] { TList().First(); },
  };
  for (const auto& f : bad) {
    try {
      f();
      ADD_FAILURE();
    } catch (const EListError& e) {
      // rfind at position 0 tests whether the message starts with the prefix.
      EXPECT_EQ(e.Message().rfind(L"List index out of bounds (", 0), 0u);
    }
  }
  list.Insert(3, P(5));  // Count itself is a valid insertion point
  EXPECT_EQ(list.Last(), P(5));
}

TEST(StringList, CommaTextBothWays) {
  // Lines and the comma text each should produce from the other. Items with blanks, commas or
  // quotes are quoted and inner quotes doubled. A lone empty string is written as "", but an empty
  // middle item as nothing between commas.
  struct Case {
    std::vector<String> lines;
    const wchar_t* text;
  } cases[] = {
      {{}, L""},
      {{L""}, L"\"\""},
      {{L"a", L"b"}, L"a,b"},
      {{L"a b", L"c"}, L"\"a b\",c"},
      {{L"say \"hi\"", L"x,y"}, L"\"say \"\"hi\"\"\",\"x,y\""},
      {{L"a", L"", L"b"}, L"a,,b"},
      {{L"[ RANDOM ] - Random selection", L"[ FADE ] - Fade"}, L"\"[ RANDOM ] - Random selection\",\"[ FADE ] - Fade\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    for (const String& s : c.lines) list.Add(s);
    EXPECT_EQ(list.CommaText(), c.text);
    TStringList back;
    // Reading the text back must give the same lines.
    back.SetCommaText(c.text);
    EXPECT_EQ(Lines(back), c.lines);
  }
  // Reading splits unquoted text at blanks too, and a trailing comma adds an empty string.
  TStringList list;
  list.SetCommaText(L"  one two,\"three\", four,");
  EXPECT_EQ(Lines(list), (std::vector<String>{L"one", L"two", L"three", L"four", L""}));
}

TEST(StringList, TextIndexOfObjectsAndMoves) {
  TStringList list;
  // CR LF, LF and a lone CR all split lines. Text ends every line, the last one too, with CR LF.
  list.SetText(L"alpha\r\nBeta\nGAMMA\rdelta");
  EXPECT_EQ(Lines(list), (std::vector<String>{L"alpha", L"Beta", L"GAMMA", L"delta"}));
  EXPECT_EQ(list.Text(), L"alpha\r\nBeta\r\nGAMMA\r\ndelta\r\n");
  // IndexOf ignores case.
  EXPECT_EQ(list.IndexOf(L"beta"), 1);
  EXPECT_EQ(list.IndexOf(L"gamma"), 2);
  EXPECT_EQ(list.IndexOf(L"epsilon"), -1);

  TObject marker;
  list.SetObjects(0, &marker);
  list.Move(0, 3);  // the object travels with its string
  EXPECT_EQ(list[3], L"alpha");
  EXPECT_EQ(list.Objects(3), &marker);
  list.Exchange(3, 0);
  EXPECT_EQ(list.Objects(0), &marker);
  list.SetStrings(0, L"first");  // Put keeps the object
  EXPECT_EQ(list.Objects(0), &marker);
  EXPECT_EQ(list.IndexOfObject(&marker), 0);
  // AddObject returns the index of the new line, here 4.
  EXPECT_EQ(list.AddObject(L"last", &marker), 4);

  TStringList copy;
  copy.Add(L"old");
  // Assign replaces the old content, objects included.
  copy.Assign(&list);
  EXPECT_EQ(Lines(copy), Lines(list));
  EXPECT_EQ(copy.Objects(4), &marker);

  // With five lines, -1 and 5 are out of range, and inserting at 6 lies beyond Count.
  for (int bad : {-1, 5}) EXPECT_THROW(list.Strings(bad), EStringListError);
  EXPECT_THROW(list.Insert(6, L"x"), EStringListError);
  EXPECT_THROW(list.Delete(5), EStringListError);
}

TEST(StringList, ChangeEventsOnceAroundAnUpdateBracket) {
  TStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TObject*) { ++changing; };
  list.OnChange = [&](TObject*) { ++changed; };
  list.Add(L"a");
  // A single Add outside a bracket fires each event once.
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(L"b");
  list.Delete(0);
  list.EndUpdate();
  // The inner EndUpdate fires nothing while the outer bracket is still open.
  EXPECT_EQ(changed, 1);
  list.EndUpdate();
  // By the outer EndUpdate, the whole batch has added one OnChanging and one OnChange.
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
  list.SetCommaText(L"x,y,z");
  // Replacing all lines from comma text counts as a single change.
  EXPECT_EQ(changed, 3);
}

namespace {

// A string list that only records SetUpdateState, as a descendant overriding it would.
class TRecordingStrings : public TStringList {
  VCL_CLASS(TRecordingStrings, TStringList)
 public:
  // The argument of each SetUpdateState call, in order.
  std::vector<bool> states;

 protected:
  // Records the call without calling the base.
  void SetUpdateState(bool Updating) override { states.push_back(Updating); }
};

// An item holding one string. SetText reports itself through Changed(false), which the tests below
// see as one Update naming this item.
class TNote : public TCollectionItem {
  VCL_CLASS(TNote, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  String text;
  void SetText(const String& v) {
    text = v;
    Changed(false);
  }
  // Copies text from another TNote and leaves other sources to the base, so collection assignment
  // carries the text across.
  void Assign(TPersistent* Source) override {
    if (auto* n = dynamic_cast<TNote*>(Source)) text = n->text;
    else TCollectionItem::Assign(Source);
  }
};

// Records each Update argument; nullptr marks a change to the whole collection.
class TNotes : public TCollection {
  VCL_CLASS(TNotes, TCollection)
 public:
  // TNote is the item class, so the items Add and Insert return are cast to TNote.
  TNotes() : TCollection(TNote::StaticClass()) {}
  TNote* Note(int i) const { return static_cast<TNote*>(Items(i)); }
  std::vector<TCollectionItem*> updates;  // nullptr: "all items"

 protected:
  void Update(TCollectionItem* Item) override { updates.push_back(Item); }
};

}  // namespace

TEST(StringList, SetUpdateStateOnlyAtTheOuterBracket) {
  TRecordingStrings list;
  list.BeginUpdate();
  list.BeginUpdate();
  list.EndUpdate();
  list.EndUpdate();
  list.EndUpdate();  // unbalanced: ignored
  // Only the first BeginUpdate and the matching last EndUpdate call SetUpdateState; the extra
  // EndUpdate records nothing.
  EXPECT_EQ(list.states, (std::vector<bool>{true, false}));
}

TEST(Collection, UpdateAfterEachChangeAndOnceAtEndUpdate) {
  TNotes notes;
  TNote* a = static_cast<TNote*>(notes.Add());
  TNote* b = static_cast<TNote*>(notes.Add());
  // Each Add reports the whole collection with nullptr.
  EXPECT_EQ(notes.updates, (std::vector<TCollectionItem*>{nullptr, nullptr}));
  EXPECT_EQ(a->Collection(), &notes);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(b->GetOwner(), &notes);
  // Without an override, the display name is the class name.
  EXPECT_EQ(a->GetDisplayName(), L"TNote");

  notes.updates.clear();
  b->SetText(L"b");
  EXPECT_EQ(notes.updates, (std::vector<TCollectionItem*>{b}));

  notes.updates.clear();
  TNote* c = static_cast<TNote*>(notes.Insert(0));
  EXPECT_EQ(c->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  notes.Delete(2);  // b
  EXPECT_EQ(notes.Count(), 2);
  EXPECT_EQ(notes.updates.size(), 3u);  // added, moved, removed

  notes.updates.clear();
  // The ID is read now because the Delete below frees c.
  const int c_id = c->ID();
  notes.BeginUpdate();
  notes.Add();
  a->SetText(L"a");
  notes.Delete(0);  // c
  // Inside the bracket, no Update runs at all.
  EXPECT_TRUE(notes.updates.empty());
  notes.EndUpdate();
  // EndUpdate sends one whole-collection Update for the batch.
  EXPECT_EQ(notes.updates, (std::vector<TCollectionItem*>{nullptr}));

  // Two notes remain (a and the one added inside the bracket), so index 2, Insert at 3 and
  // SetIndex 5 are all out of range.
  const std::function<void()> bad[] = {[&] { notes.Items(2); }, [&] { notes.Delete(-1); },
                                       [&] { notes.Insert(3); }, [&] { a->SetIndex(5); }};
  for (const auto& f : bad) EXPECT_THROW(f(), EListError);

  delete a;  // freeing an item takes it out of its collection
  EXPECT_EQ(notes.Count(), 1);
  // The freed c's ID finds nothing, and the remaining item is found by its own ID.
  EXPECT_EQ(notes.FindItemID(c_id), nullptr);
  EXPECT_EQ(notes.FindItemID(notes.Items(0)->ID()), notes.Items(0));
}

TEST(Collection, AssignCopiesItemsAndMovingBetweenCollections) {
  TNotes a, b;
  static_cast<TNote*>(a.Add())->SetText(L"one");
  static_cast<TNote*>(a.Add())->SetText(L"two");
  b.Add();
  b.updates.clear();
  // Assign drops b's item and copies a's two, with a single nullptr Update.
  b.Assign(&a);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Note(1)->text, L"two");
  EXPECT_EQ(b.updates, (std::vector<TCollectionItem*>{nullptr}));

  TNote* moved = a.Note(0);
  // Moving an item appends it to the new collection, where it becomes b's third item at index 2.
  moved->SetCollection(&b);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(b.Count(), 3);
  EXPECT_EQ(moved->Index(), 2);

  TStringList strings;
  // A string list is not a collection source, and the failed Assign leaves b's three items in
  // place.
  EXPECT_THROW(b.Assign(&strings), EConvertError);
  EXPECT_EQ(b.Count(), 3);
}
