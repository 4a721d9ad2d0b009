// Component trees from form files: a form of 6,000 shapes and a popup menu of 6,000 items read,
// written back and freed, against eight times the same work on 750 of them (1.00 when the cost
// grows as the count does, 8 when it grows with its square) and as a fraction of a second.
#include <string>

#include "bench/harness.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/streaming.h"

namespace {

const bench::Stats kSecond{1.0, 1.0, 1.0};

std::string Shapes(int count) {
  std::string text = "object Form1: TForm\r\n";
  for (int i = 0; i < count; ++i)
    text += "  object Shape" + std::to_string(i) + ": TShape\r\n    Left = " + std::to_string(i % 400) +
            "\r\n    Top = " + std::to_string(i / 400 * 5) + "\r\n    Width = 5\r\n    Height = 5\r\n  end\r\n";
  return text + "end\r\n";
}

std::string MenuItems(int count) {
  std::string text = "object Form1: TForm\r\n  object Menu1: TPopupMenu\r\n";
  for (int i = 0; i < count; ++i)
    text += "    object Item" + std::to_string(i) + ": TMenuItem\r\n      Caption = 'Item " + std::to_string(i) +
            "'\r\n    end\r\n";
  return text + "  end\r\nend\r\n";
}

// Reads the text into a new form, writes the form back and frees it.
void ReadWriteFree(const std::string& text) {
  vcl::TMemoryStream in;
  in.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
  in.SetPosition(0);
  auto* form = new vcl::TForm(nullptr);
  vcl::ReadComponent(&in, form);
  vcl::TMemoryStream out;
  vcl::WriteComponent(&out, form);
  bench::DoNotOptimize(out.Memory());
  delete form;
}

void Case(const std::string& name, std::string (*make)(int)) {
  const std::string small = make(750);
  const std::string large = make(6000);
  const bench::Stats eighth = bench::Measure([&] { ReadWriteFree(small); }, 5);
  const bench::Stats whole = bench::Measure([&] { ReadWriteFree(large); }, 5);
  const bench::Stats eight_times{eighth.median * 8, eighth.min * 8, eighth.max * 8};
  bench::Cost("form file", "6000 " + name + ": read, written, freed", whole, eight_times, "8 x 750 " + name);
  bench::Cost("form file", "6000 " + name + ": read, written, freed", whole, kSecond, "1 s");
}

}  // namespace

int main() {
  bench::Start();
  vcl::RegisterClasses({vcl::TShape::StaticClass(), vcl::TPopupMenu::StaticClass(), vcl::TMenuItem::StaticClass()});
  Case("shapes", Shapes);
  Case("menu items", MenuItems);
  return 0;
}
