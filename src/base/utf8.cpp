// UTF-8 to 16-bit text and back.
#include "orbelin/text.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include "base/unit_words.hpp"
#include "base/written_text.hpp"
#include "orbelin/error.hpp"

namespace orbelin {
namespace {

enum class Malformed { kReplace, kThrow };

template <Malformed policy>
std::u16string Decode(std::string_view s) {
  // Each byte gives at most one unit: written in place up to that many,
  // runs of ASCII eight bytes at a time.
  return internal::WrittenTextUpTo(s.size(), [&](char16_t* first) {
    char16_t* out = first;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
      if (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if ((w & 0x8080808080808080ull) == 0) {
          for (int k = 0; k < 8; ++k) out[k] = p[k];
          out += 8;
          p += 8;
          continue;
        }
      }
      unsigned char c = *p;
      if (c < 0x80) {
        *out++ = c;
        ++p;
        continue;
      }
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
      char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
      bool ok = extra > 0 && c < 0xF5 && end - p > extra;
      for (int i = 1; ok && i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
          ok = false;
        else
          cp = (cp << 6) | (p[i] & 0x3F);
      }
      // Overlong forms, surrogates and code points past U+10FFFF are malformed.
      if (ok) {
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        ok = cp >= kMin[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
      }
      if (!ok) {
        if constexpr (policy == Malformed::kThrow) throw Error::FromNumber(kErrTypeMismatch);
        *out++ = 0xFFFD;
        ++p;
        while (p < end && (*p & 0xC0) == 0x80 && extra-- > 0) ++p;
        continue;
      }
      p += extra + 1;
      if (cp >= 0x10000) {
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      } else {
        *out++ = static_cast<char16_t>(cp);
      }
    }
    return static_cast<std::size_t>(out - first);
  });
}

}  // namespace

std::u16string FromUtf8(std::string_view utf8) { return Decode<Malformed::kReplace>(utf8); }

std::u16string FromUtf8Strict(std::string_view utf8) { return Decode<Malformed::kThrow>(utf8); }

namespace {

// The UTF-8 form of s, into out when it is given; gives its length in
// bytes. A surrogate that is not half of a pair becomes U+FFFD. Runs of ASCII
// go four units at a time.
std::size_t EncodeUtf8(std::u16string_view s, char* out) noexcept {
  std::size_t length = 0;
  std::size_t i = 0;
  auto put = [&](unsigned byte) {
    if (out != nullptr) out[length] = static_cast<char>(byte);
    ++length;
  };
  while (i < s.size()) {
    if (i + 4 <= s.size() && internal::AllAscii(internal::LoadUnits(s.data() + i))) {
      if (out != nullptr) {
        for (std::size_t k = 0; k < 4; ++k) out[length + k] = static_cast<char>(s[i + k]);
      }
      length += 4;
      i += 4;
      continue;
    }
    char32_t cp = s[i++];
    if (internal::IsHighSurrogate(static_cast<char16_t>(cp)) && i < s.size() &&
        internal::IsLowSurrogate(s[i])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i++] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
  }
  return length;
}

}  // namespace

std::string ToUtf8(std::u16string_view s) {
  // Measured first, then written once at its length.
  const std::size_t length = EncodeUtf8(s, nullptr);
  return internal::WrittenBytes(length, [&](char* first) { EncodeUtf8(s, first); });
}

}  // namespace orbelin
