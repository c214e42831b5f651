#include "hostfs/host_names.h"

#include "hostfs/short_names.h"
#include "codepage/cp437_glyphs.h"

namespace kf {

namespace {

// The code point of the UTF-8 sequence at `at` and its length; length 0 when
// the bytes there are not a well-formed sequence.
std::pair<char32_t, size_t> decodeUtf8(std::string_view s, size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || at + length > s.size()) return {0, 0};
  char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(s[at + i]);
    if ((c & 0xC0) != 0x80) return {0, 0};
    ch = ch << 6 | (c & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  static constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < smallest[length] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return {0, 0};
  return {ch, length};
}

}  // namespace

std::string cp437FromHostName(std::string_view hostName) {
  std::string out;
  out.reserve(hostName.size());
  for (size_t at = 0; at < hostName.size();) {
    const auto [ch, length] = decodeUtf8(hostName, at);
    if (length == 0) {
      out += '?';
      ++at;
      continue;
    }
    at += length;
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
    } else if (ch >= 0x80) {
      const std::optional<uint8_t> code = unicodeToCp437(ch);
      out += code ? static_cast<char>(*code) : '?';
    } else {
      out += '?';
    }
  }
  return out;
}

std::string hostNameFromCp437(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (const char c : typed) {
    const auto code = static_cast<uint8_t>(c);
    if (code >= 0x20 && code < 0x7F) {
      out += c;
      continue;
    }
    const char32_t ch = code == 0 ? U'\0' : cp437ToUnicode(code);
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x800) {
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      // Code page 437 lies in the Basic Multilingual Plane.
      out += static_cast<char>(0xE0 | (ch >> 12));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

std::string shownName(Dos& dos, const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  const size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::string typed = path.substr(start);
  if (typed.empty() || typed == "." || typed == "..") return path;
  const DosResult<std::string> host = dos.hostName(path);
  // A host name that is the 8.3 name but for case needs no alias.
  if (!host.ok() || upperAscii(host.value) == upperAscii(typed)) return path;
  return path.substr(0, start) + cp437FromHostName(host.value);
}

}  // namespace kf
