// PNG files made byte by byte for tests: any colour type and bit depth, with or without tRNS.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace png_file {

inline void Chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(data.size() >> shift));
  const size_t start = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  const uLong crc = crc32(0, file.data() + start, static_cast<uInt>(file.size() - start));
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(crc >> shift));
}

struct Layout {
  uint32_t width = 0, height = 0;
  uint8_t depth = 8, color_type = 0;
  bool interlaced = false;
};

// A whole file: `rows` are the image data before compression (each row led by its filter byte),
// `plte` and `trns` the chunks' contents (left out when empty).
inline std::vector<uint8_t> Make(const Layout& l, const std::vector<uint8_t>& rows, const std::vector<uint8_t>& plte = {},
                                 const std::vector<uint8_t>& trns = {}) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {l.width, l.height})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<uint8_t>(v >> shift));
  ihdr.insert(ihdr.end(), {l.depth, l.color_type, 0, 0, static_cast<uint8_t>(l.interlaced)});
  Chunk(file, "IHDR", ihdr);
  if (!plte.empty()) Chunk(file, "PLTE", plte);
  if (!trns.empty()) Chunk(file, "tRNS", trns);
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
  packed.resize(size);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});
  return file;
}

}  // namespace png_file
