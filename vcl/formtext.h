// The text form format as a tree: the parser reads text into it, the printer writes it out. The
// reader and writer of component trees (vcl/streaming.h) work on this tree, so that a damaged
// file is rejected before any object is created.
#pragma once

#include <vector>

#include "vcl/sysutils.h"

namespace vcl::formtext {

struct Property;

struct Value {
  enum Kind { Integer, Float, Str, Ident, SetOf, List, Binary, Collection };
  Kind kind = Integer;
  int line = 0;
  int64_t integer = 0;
  double number = 0;
  String text;                      // Str, Ident (dotted names kept whole)
  std::vector<String> elements;     // SetOf
  std::vector<Value> items;         // List
  std::vector<uint8_t> bytes;       // Binary
  std::vector<std::vector<Property>> collection_items;  // Collection
};

struct Property {
  String name;  // possibly dotted: Font.Name
  Value value;
  int line = 0;
};

struct Object {
  String name;
  String class_name;
  int line = 0;
  std::vector<Property> properties;
  std::vector<Object> children;
};

// Parses one `object ... end` tree; EReadError "Line <n>: <what>" for anything malformed,
// truncated or nested deeper than the reader allows.
Object Parse(const String& text);
String Print(const Object& root);
// The text of a value as it stands after "Name = " at the given nesting depth.
String PrintValue(const Value& value, int depth);

}  // namespace vcl::formtext
