// The editors of the registration as the object inspector and the form designer use them.
#include <gtest/gtest.h>

#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_pngimagelist.h"
#include "design/ka_reg.h"
#include "design_fixture.h"
#include "effects/ka_ani.h"
#include "vcl/pngimage.h"

namespace {

using namespace design_test;
using ka_controls::TkaNoteBook;
using ka_controls::TkaPageViewer;
using ka_controls::TkaPageViewerPage;
using vcl::String;

// Each test gets a fresh designed form in a session that has the package registered; EditorOf asks
// the host for the component editor tied to that form's designer.
class Editors : public DesignSession {
 protected:
  std::unique_ptr<vcl::TComponentEditor> EditorOf(vcl::TComponent* c) {
    return vcl::GetComponentEditor(c, d.designer.get());
  }
  DesignedForm d;
};

// Two verbs are listed, and an index past either end (2 or -1) gives an empty text rather than
// failing.
TEST_F(Editors, PageViewerVerbsComeFromTheStringTable) {
  auto* viewer = d.Drop<TkaPageViewer>();
  auto editor = EditorOf(viewer);
  EXPECT_EQ(editor->GetVerbCount(), 2);
  EXPECT_EQ(editor->GetVerb(0), L"New page");
  EXPECT_EQ(editor->GetVerb(1), L"Delete page");
  EXPECT_EQ(editor->GetVerb(2), L"");
  EXPECT_EQ(editor->GetVerb(-1), L"");
}

// On an empty viewer, verb 0 adds one page, makes it active and marks the form modified.
TEST_F(Editors, NewPageOnTheViewerOrOnOneOfItsPages) {
  auto* viewer = d.Drop<TkaPageViewer>();
  EditorOf(viewer)->ExecuteVerb(0);
  ASSERT_EQ(viewer->Pages()->Count(), 1);
  TkaPageViewerPage* first = viewer->ActivePage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(d.designer->ModifiedCount() > 0, true);

  // Asked on the selected page, the verb adds to the page's viewer.
  const int modified = d.designer->ModifiedCount();
  // Asked on a page, the verb adds to that page's viewer and activates the new page, which is why
  // the active page is no longer first.
  EditorOf(first)->ExecuteVerb(0);
  EXPECT_EQ(viewer->Pages()->Count(), 2);
  EXPECT_NE(viewer->ActivePage(), first);
  EXPECT_GT(d.designer->ModifiedCount(), modified);
}

// The pages are added directly rather than through a verb; deleting frees the active page's
// component from the form and leaves another page active.
TEST_F(Editors, DeletePageFreesTheActivePage) {
  auto* viewer = d.Drop<TkaPageViewer>();
  viewer->Pages()->Add();
  viewer->Pages()->Add();
  const String gone = viewer->ActivePage()->Name();
  EditorOf(viewer)->ExecuteVerb(1);
  EXPECT_EQ(d.form->FindComponent(gone), nullptr);
  EXPECT_EQ(viewer->Pages()->Count(), 1);
  ASSERT_NE(viewer->ActivePage(), nullptr);

  // Asked on the active page itself: the page goes, the editor touches nothing after it.
  EditorOf(viewer->ActivePage())->ExecuteVerb(1);
  // Deleting the last page leaves the viewer with no pages and no active page.
  EXPECT_EQ(viewer->Pages()->Count(), 0);
  EXPECT_EQ(viewer->ActivePage(), nullptr);
}

// Covers delete on an empty viewer, an out-of-range verb 5, and both verbs on a page with no
// viewer. Each marks the form modified exactly once and leaves the viewer with no pages.
TEST_F(Editors, VerbsWithoutAViewerOnlyMarkTheFormModified) {
  auto* viewer = d.Drop<TkaPageViewer>();
  // A page that does not stand on a viewer.
  auto* stray = d.Drop<TkaPageViewerPage>();
  const struct {
    vcl::TComponent* component;
    int verb;
  } cases[] = {{viewer, 1}, {viewer, 5}, {stray, 0}, {stray, 1}};
  for (const auto& c : cases) {
    const int modified = d.designer->ModifiedCount();
    EditorOf(c.component)->ExecuteVerb(c.verb);
    EXPECT_EQ(d.designer->ModifiedCount(), modified + 1) << c.component->Name().c_str() << " verb " << c.verb;
    EXPECT_EQ(viewer->Pages()->Count(), 0);
  }
  // Without a designer nothing is told, and nothing fails.
  vcl::GetComponentEditor(viewer, nullptr)->ExecuteVerb(0);
  // Without a designer, verb 0 still adds a page; that is the single page counted here.
  EXPECT_EQ(viewer->Pages()->Count(), 1);
}

// Adding Second gives a count of 2, so the notebook starts with one page. The row only opens a
// dialog, always reads (Pages), and typed text is ignored without marking the form modified.
TEST_F(Editors, PagesRowShowsADialogButtonAndIgnoresTypedValues) {
  auto* notebook = d.Drop<TkaNoteBook>();
  notebook->Pages()->Add(L"Second");
  auto editor = vcl::GetPropertyEditor({notebook}, L"Pages", d.designer.get());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetAttributes(), vcl::TPropertyAttributes{vcl::paDialog});
  EXPECT_EQ(editor->GetValue(), L"(Pages)");
  const int modified = d.designer->ModifiedCount();
  // An empty value must neither raise nor drop the pages; other text changes nothing either.
  for (const wchar_t* typed : {L"", L"abc"}) {
    EXPECT_NO_THROW(editor->SetValue(typed)) << typed;
    ASSERT_EQ(notebook->Pages()->Count(), 2) << typed;
    EXPECT_EQ(notebook->Pages()->Strings(1), L"Second");
  }
  EXPECT_EQ(d.designer->ModifiedCount(), modified);
}

// The row reads (none) while the image is empty and PNG image once a 3 by 2 bitmap is assigned;
// the four attributes are checked one by one.
TEST_F(Editors, PngRowTellsEmptyFromLoadedAndIsReadOnly) {
  auto* storage = d.Drop<ka_pngimagelist::TkaPngImageStorage>();
  auto* item = static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(storage->PngImages()->Add());
  auto editor = vcl::GetPropertyEditor({item}, L"PngImage", d.designer.get());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetValue(), L"(none)");
  vcl::TBitmap bitmap;
  bitmap.SetSize(3, 2);
  item->PngImage()->Assign(&bitmap);
  ASSERT_FALSE(item->PngImage()->Empty());
  EXPECT_EQ(editor->GetValue(), L"PNG image");
  const vcl::TPropertyAttributes attributes = editor->GetAttributes();
  for (vcl::TPropertyAttribute a : {vcl::paDialog, vcl::paReadOnly, vcl::paMultiSelect, vcl::paRevertable})
    EXPECT_TRUE(attributes.Contains(a)) << a;
}

// No modal driver runs here, so a dialog would block the test; with two items, Edit must open no
// form and mark nothing.
TEST_F(Editors, PngEditorDoesNothingWithTwoItemsSelected) {
  auto* list = d.Drop<ka_pngimagelist::TkaPngImageList>();
  vcl::TPersistent* first = list->PngImages()->Add();
  vcl::TPersistent* second = list->PngImages()->Add();
  auto editor = vcl::GetPropertyEditor({first, second}, L"PngImage", d.designer.get());
  ASSERT_NE(dynamic_cast<ka_reg::TkaPNGPropertyEditor*>(editor.get()), nullptr);
  const int forms = vcl::Screen->FormCount();
  const int modified = d.designer->ModifiedCount();
  // A dialog would block here; none may open.
  editor->Edit();
  EXPECT_EQ(vcl::Screen->FormCount(), forms);
  EXPECT_EQ(d.designer->ModifiedCount(), modified);
}

// ShowDesignerProc is swapped for a recorder and restored afterwards. Only the single selection
// may open the designer, and only once.
TEST_F(Editors, AnimationEditorOpensForOneAnimationAndLeavesTheDesignerAlone) {
  auto* one = new TNamedAnimation(d.form.get());
  auto* two = new TNamedAnimation(d.form.get());
  one->SetEffect(L"[ FADE ] - Fade");
  std::vector<ka_ani::TkaAnimation*> opened;
  auto saved = ka_ani::ShowDesignerProc;
  ka_ani::ShowDesignerProc = [&](ka_ani::TkaAnimation* a) { opened.push_back(a); };

  auto single = vcl::GetPropertyEditor({one}, L"Animation", d.designer.get());
  ASSERT_NE(dynamic_cast<ka_reg::TkaAnimationPropertyEditor*>(single.get()), nullptr);
  EXPECT_EQ(single->GetValue(), L"[ FADE ] - Fade");
  EXPECT_TRUE(single->GetAttributes().Contains(vcl::paDialog));
  EXPECT_TRUE(single->GetAttributes().Contains(vcl::paReadOnly));
  single->Edit();
  vcl::GetPropertyEditor({one, two}, L"Animation", d.designer.get())->Edit();
  ka_ani::ShowDesignerProc = saved;
  EXPECT_EQ(opened, std::vector<ka_ani::TkaAnimation*>{one});
  // The animations were created directly, not dropped, so any count above zero would come from the
  // editors.
  EXPECT_EQ(d.designer->ModifiedCount(), 0);

  // Built directly rather than through the host, the editor reads as (none).
  ka_reg::TkaAnimationPropertyEditor nothing(d.designer.get(), 0);
  EXPECT_EQ(nothing.GetValue(), L"(none)");
}

}  // namespace
