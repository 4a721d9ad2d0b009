// Form files as text: a component tree written to a string and a string read into a root.
#pragma once

#include <string>

#include "vcl/streaming.h"

namespace formfile_text {

inline vcl::String WriteText(vcl::TComponent* root) {
  vcl::TMemoryStream s;
  vcl::WriteComponent(&s, root);
  return vcl::FromUtf8(std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())));
}

inline void ReadText(const vcl::String& text, vcl::TComponent* root) {
  const std::string bytes = vcl::ToUtf8(text);
  vcl::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  s.SetPosition(0);
  vcl::ReadComponent(&s, root);
}

}  // namespace formfile_text
