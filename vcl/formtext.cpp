// Parser and printer of the text form format.
#include "vcl/formtext.h"

#include <cmath>

namespace vcl::formtext {

namespace {

// Objects, lists, sets and collections nested deeper than this are refused: real forms stay far
// below it, and a hostile file must not exhaust the stack.
constexpr int kMaxDepth = 64;

// Identifiers start with an ASCII letter or underscore. Dots are allowed inside, so a dotted name
// such as Font.Height reads as one identifier.
bool IsIdentStart(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_'; }
bool IsIdentChar(wchar_t c) { return IsIdentStart(c) || (c >= L'0' && c <= L'9') || c == L'.'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// Returns -1 for anything that is not a hex digit. The parser also uses it for decimal digits,
// since 0-9 map to the same values.
int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// A recursive-descent reader that shares one cursor, pos_ and line_, across all its methods. It
// keeps a reference to the text, so the string must outlive the parser. Every check for the next
// token goes through Peek, which skips blanks first.
class Parser {
 public:
  explicit Parser(const String& text) : s_(text) {}

  // Exactly one root object is allowed; only blanks may follow its end.
  Object Run() {
    Object root = ParseObject(0);
    SkipBlanks();
    if (pos_ < s_.size()) Fail(L"end of file expected after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(const String& what) const { throw EReadError(Format(L"Line %d: %s", line_, what)); }

  // Every character up to and including the space counts as a blank, NUL and other control
  // characters too. Only '\n' advances the line count.
  void SkipBlanks() {
    while (pos_ < s_.size() && s_[pos_] <= L' ') {
      if (s_[pos_] == L'\n') ++line_;
      ++pos_;
    }
  }

  // Because NUL is skipped as a blank, a returned 0 can only mean end of text.
  wchar_t Peek() {
    SkipBlanks();
    return pos_ < s_.size() ? s_[pos_] : 0;
  }

  void Expect(wchar_t c) {
    if (Peek() != c) Fail(pos_ >= s_.size() ? Format(L"'%s' expected but end of file found", String(1, c))
                                            : Format(L"'%s' expected", String(1, c)));
    ++pos_;
  }

  String Ident(const wchar_t* what) {
    if (!IsIdentStart(Peek())) Fail(pos_ >= s_.size() ? Format(L"%s expected but end of file found", String(what))
                                                      : Format(L"%s expected", String(what)));
    const size_t start = pos_;
    while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }

  // Does not consume the word, but leaves pos_ past the blanks. It compares the whole identifier
  // without regard to case, so "endx" does not match "end".
  bool PeekWord(const wchar_t* word) {
    if (!IsIdentStart(Peek())) return false;
    size_t end = pos_;
    while (end < s_.size() && IsIdentChar(s_[end])) ++end;
    return SameText(s_.substr(pos_, end - pos_), word);
  }

  void Enter(int depth) {
    if (depth > kMaxDepth) Fail(L"nesting too deep");
  }

  // The header is "object Name: Class" or "object Class". Keywords are matched without regard to
  // case. Nested objects are parsed one level deeper, and anything else before 'end' is taken as a
  // property.
  Object ParseObject(int depth) {
    Enter(depth);
    Object obj;
    obj.line = line_;
    const String keyword = Ident(L"'object'");
    if (SameText(keyword, L"inherited"))
      Fail(L"'inherited' found: form inheritance is not supported, the form must be stored whole as 'object'");
    if (SameText(keyword, L"inline")) Fail(L"'inline' found: frames are not supported");
    if (!SameText(keyword, L"object")) Fail(L"'object' expected but '" + keyword + L"' found");
    String first = Ident(L"name");
    if (Peek() == L':') {
      ++pos_;
      obj.name = first;
      obj.class_name = Ident(L"class name");
    } else {
      obj.class_name = first;
    }
    if (Peek() == L'[') {  // child position: accepted, not used
      ++pos_;
      ParseInteger();
      Expect(L']');
    }
    while (true) {
      if (PeekWord(L"end")) {
        Ident(L"'end'");
        return obj;
      }
      // The words inherited and inline are routed into ParseObject so that its specific refusal is
      // reported rather than a property error.
      if (PeekWord(L"object") || PeekWord(L"inherited") || PeekWord(L"inline"))
        obj.children.push_back(ParseObject(depth + 1));
      else if (pos_ >= s_.size()) Fail(L"'end' expected but end of file found");
      else obj.properties.push_back(ParseProperty(depth));
    }
  }

  Property ParseProperty(int depth) {
    Property p;
    p.line = line_;
    p.name = Ident(L"property name");
    Expect(L'=');
    // A value sits one level below its property, so a property of an object at depth n has its
    // value checked at n + 1.
    p.value = ParseValue(depth + 1);
    return p;
  }

  // The first character picks the kind: quote or # for a string; digit, sign or $ for a number; a
  // letter for an identifier such as True; then [ for a set, ( for a list, { for binary and < for
  // a collection.
  Value ParseValue(int depth) {
    Enter(depth);
    Value v;
    v.line = line_;
    const wchar_t c = Peek();
    if (c == L'\'' || c == L'#') {
      v.kind = Value::Str;
      v.text = ParseString();
    } else if (IsDigit(c) || c == L'-' || c == L'+' || c == L'$') {
      ParseNumber(v);
    } else if (IsIdentStart(c)) {
      v.kind = Value::Ident;
      v.text = Ident(L"value");
    } else if (c == L'[') {
      ++pos_;
      v.kind = Value::SetOf;
      if (Peek() != L']') {
        v.elements.push_back(Ident(L"set element"));
        while (Peek() == L',') {
          ++pos_;
          v.elements.push_back(Ident(L"set element"));
        }
      }
      Expect(L']');
    } else if (c == L'(') {
      ++pos_;
      v.kind = Value::List;
      while (Peek() != L')') {
        if (pos_ >= s_.size()) Fail(L"')' expected but end of file found");
        v.items.push_back(ParseValue(depth + 1));
      }
      ++pos_;
    } else if (c == L'{') {
      ++pos_;
      v.kind = Value::Binary;
      ParseBinary(v.bytes);
    } else if (c == L'<') {
      ++pos_;
      v.kind = Value::Collection;
      while (Peek() != L'>') {
        const String word = Ident(L"'item'");
        if (!SameText(word, L"item")) Fail(L"'item' expected but '" + word + L"' found");
        if (Peek() == L'[') {
          ++pos_;
          ParseInteger();
          Expect(L']');
        }
        std::vector<Property> props;
        while (!PeekWord(L"end")) {
          if (pos_ >= s_.size()) Fail(L"'end' expected but end of file found");
          props.push_back(ParseProperty(depth + 1));
        }
        Ident(L"'end'");
        v.collection_items.push_back(std::move(props));
      }
      ++pos_;
    } else {
      Fail(pos_ >= s_.size() ? String(L"value expected but end of file found") : String(L"invalid property value"));
    }
    return v;
  }

  // Reads only the [n] indices; a float there is refused.
  int64_t ParseInteger() {
    Value v;
    ParseNumber(v);
    if (v.kind != Value::Integer) Fail(L"integer expected");
    return v.integer;
  }

  // Scans an optional sign, then either hex digits after $ or decimal text with '.', 'e', 'E' and
  // a sign directly after an exponent letter. For example, 1.5e-3 is taken whole. The scanned text
  // then decides the kind.
  void ParseNumber(Value& v) {
    SkipBlanks();
    const size_t start = pos_;
    if (s_[pos_] == L'-' || s_[pos_] == L'+') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == L'$') {
      ++pos_;
      while (pos_ < s_.size() && HexDigit(s_[pos_]) >= 0) ++pos_;
    } else {
      while (pos_ < s_.size() && (IsDigit(s_[pos_]) || s_[pos_] == L'.' || s_[pos_] == L'e' || s_[pos_] == L'E' ||
                                  ((s_[pos_] == L'-' || s_[pos_] == L'+') && (s_[pos_ - 1] == L'e' || s_[pos_ - 1] == L'E'))))
        ++pos_;
    }
    const String text = s_.substr(start, pos_ - start);
    // Hex text takes the integer path even though E is a hex digit: $1E has E but also $, so it is
    // an integer.
    if (text.find_first_of(L".eE") == String::npos || text.find(L'$') != String::npos) {
      int32_t small;
      if (TryStrToInt(text, small)) {
        v.kind = Value::Integer;
        v.integer = small;
        return;
      }
      // 64-bit values and full 32-bit hex patterns.
      String digits = text;
      const bool negative = !digits.empty() && digits[0] == L'-';
      if (!digits.empty() && (digits[0] == L'-' || digits[0] == L'+')) digits.erase(0, 1);
      const bool hex = !digits.empty() && digits[0] == L'$';
      if (hex) digits.erase(0, 1);
      if (digits.empty()) Fail(L"invalid number '" + text + L"'");
      uint64_t magnitude = 0;
      for (wchar_t d : digits) {
        const int digit = HexDigit(d);
        if (digit < 0 || (!hex && digit > 9)) Fail(L"invalid number '" + text + L"'");
        const uint64_t base = hex ? 16 : 10;
        if (magnitude > (UINT64_MAX - digit) / base) Fail(L"number out of range '" + text + L"'");
        magnitude = magnitude * base + digit;
      }
      if (magnitude > uint64_t(INT64_MAX)) Fail(L"number out of range '" + text + L"'");
      v.kind = Value::Integer;
      v.integer = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
      return;
    }
    double number;
    if (!TryStrToFloat(text, number)) Fail(L"invalid number '" + text + L"'");
    v.kind = Value::Float;
    v.number = number;
  }

  // 'quoted' and #code pieces that touch each other; a '+' joins the next piece, also across lines.
  String ParseString() {
    String r;
    Peek();
    while (true) {
      ParseStringPiece(r);
      if (pos_ < s_.size() && (s_[pos_] == L'\'' || s_[pos_] == L'#')) continue;
      const size_t save_pos = pos_;
      const int save_line = line_;
      if (Peek() != L'+') {
        pos_ = save_pos;
        line_ = save_line;
        return r;
      }
      ++pos_;
      const wchar_t next = Peek();
      if (next != L'\'' && next != L'#') Fail(L"string expected after '+'");
    }
  }

  // #n or #$n gives one character; the code must have at least one digit and stay at or below
  // 0xFFFF. Inside quotes, a doubled quote stands for one quote, and a line break ends the string
  // with an error.
  void ParseStringPiece(String& r) {
    if (s_[pos_] == L'#') {
      ++pos_;
      int64_t code = 0;
      const bool hex = pos_ < s_.size() && s_[pos_] == L'$';
      if (hex) ++pos_;
      const size_t start = pos_;
      for (; pos_ < s_.size() && (hex ? HexDigit(s_[pos_]) >= 0 : IsDigit(s_[pos_])); ++pos_) {
        code = code * (hex ? 16 : 10) + HexDigit(s_[pos_]);
        if (code > 0xFFFF) Fail(L"invalid character code");
      }
      if (pos_ == start) Fail(L"character code expected");
      r += static_cast<wchar_t>(code);
      return;
    }
    ++pos_;  // opening quote
    while (true) {
      if (pos_ >= s_.size() || s_[pos_] == L'\n' || s_[pos_] == L'\r') Fail(L"unterminated string");
      if (s_[pos_] == L'\'') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == L'\'') {
          r += L'\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return;
      }
      r += s_[pos_++];
    }
  }

  // Digits pair up high nibble first. Blanks may fall anywhere, even inside a pair, so {0A FF}
  // gives 0x0A then 0xFF; an odd digit count is refused.
  void ParseBinary(std::vector<uint8_t>& bytes) {
    int high = -1;
    while (true) {
      const wchar_t c = Peek();
      if (c == L'}') {
        ++pos_;
        break;
      }
      if (pos_ >= s_.size()) Fail(L"'}' expected but end of file found");
      const int digit = HexDigit(c);
      if (digit < 0) Fail(L"invalid binary value");
      ++pos_;
      if (high < 0) {
        high = digit;
      } else {
        bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
        high = -1;
      }
    }
    if (high >= 0) Fail(L"odd number of digits in binary value");
  }

  const String& s_;
  size_t pos_ = 0;
  int line_ = 1;
};

String Indent(int depth) { return String(depth * 2, L' '); }

// Printable ASCII, 32 to 126, goes inside quotes with any quote doubled; every other character
// becomes #decimal outside the quotes. For example, a tab between a and b prints as 'a'#9'b', and
// the empty string prints as ''.
String QuoteString(const String& s) {
  if (s.empty()) return L"''";
  String r;
  bool quoted = false;
  for (wchar_t c : s) {
    if (c >= L' ' && c < 127) {
      if (!quoted) r += L'\'';
      quoted = true;
      r += c;
      if (c == L'\'') r += c;
    } else {
      if (quoted) r += L'\'';
      quoted = false;
      r += L'#' + IntToStr(static_cast<int>(c));
    }
  }
  if (quoted) r += L'\'';
  return r;
}

void PrintProperties(const std::vector<Property>& props, int depth, String& out) {
  for (const Property& p : props) out += Indent(depth) + p.name + L" = " + PrintValue(p.value, depth) + L"\r\n";
}

// Writes a name only when it is non-empty, matching the two header forms the parser accepts.
// Properties come before children, and no child index is written.
void PrintObject(const Object& obj, int depth, String& out) {
  out += Indent(depth) + L"object " + (obj.name.empty() ? obj.class_name : obj.name + L": " + obj.class_name) + L"\r\n";
  PrintProperties(obj.properties, depth + 1, out);
  for (const Object& child : obj.children) PrintObject(child, depth + 1, out);
  out += Indent(depth) + L"end\r\n";
}

}  // namespace

Object Parse(const String& text) { return Parser(text).Run(); }

String Print(const Object& root) {
  String out;
  PrintObject(root, 0, out);
  return out;
}

// depth is the indent of the line holding the value; nested items go one level deeper, each on its
// own CRLF line.
String PrintValue(const Value& v, int depth) {
  switch (v.kind) {
    case Value::Integer:
      return IntToStr(v.integer);
    // FloatToStr can print 3.0 as 3, which would read back as an integer; appending .0 sends it
    // down the parser's float path.
    case Value::Float: {
      String text = FloatToStr(v.number);
      // Keep it a float when read back.
      if (text.find_first_of(L".EN") == String::npos) text += L".0";
      return text;
    }
    case Value::Str:
      return QuoteString(v.text);
    case Value::Ident:
      return v.text;
    case Value::SetOf: {
      String r = L"[";
      for (size_t i = 0; i < v.elements.size(); ++i) r += (i ? L", " : L"") + v.elements[i];
      return r + L"]";
    }
    case Value::List: {
      String r = L"(";
      for (const Value& item : v.items) r += L"\r\n" + Indent(depth + 1) + PrintValue(item, depth + 1);
      return r + L")";
    }
    // Prints 32 bytes, 64 uppercase digits, per line.
    case Value::Binary: {
      static const wchar_t hex[] = L"0123456789ABCDEF";
      String r = L"{";
      for (size_t i = 0; i < v.bytes.size(); ++i) {
        if (i % 32 == 0) r += L"\r\n" + Indent(depth + 1);
        r += hex[v.bytes[i] >> 4];
        r += hex[v.bytes[i] & 15];
      }
      return r + L"}";
    }
    case Value::Collection: {
      String r = L"<";
      for (const auto& item : v.collection_items) {
        r += L"\r\n" + Indent(depth + 1) + L"item\r\n";
        PrintProperties(item, depth + 2, r);
        // Item indices are not written, since the parser drops them anyway.
        r += Indent(depth + 1) + L"end";
      }
      return r + L">";
    }
  }
  // Reached only for a kind not handled above; returns an empty string.
  return {};
}

}  // namespace vcl::formtext
