// The program's UTF-8 paths as the standard library's paths and back: on Windows a path is
// UTF-16 inside, and the conversion goes through UTF-8 explicitly instead of the code page.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path PathOfUtf8(const std::string& utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}
