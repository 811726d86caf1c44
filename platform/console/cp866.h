// Code page 866 <-> Unicode. The console stores CP866 bytes in its cells, as the
// original hardware did; program texts are UTF-8 and are converted on the way in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// The Unicode code point drawn for a CP866 byte. Codes 0x01..0x1F and 0x7F map to
// the IBM PC graphic characters the adapter shows for them; 0x00 to a blank.
char32_t ToUnicode(uint8_t code);

// The CP866 byte for a code point, or -1 when CP866 has no such character.
// Control characters 0x00..0x1F and 0x7F map to themselves (they are controls in text).
int FromUnicode(char32_t cp);

// Whole strings. Characters CP866 lacks become '?'.
std::string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view cp866text);

// Appends the UTF-8 encoding of cp to out.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFD on malformed input.
char32_t DecodeUtf8(std::string_view s, size_t& i);

// True when s is well-formed UTF-8 (pure ASCII included).
bool IsValidUtf8(std::string_view s);

// Number of characters (code points) in a UTF-8 string.
size_t Utf8Length(std::string_view s);

}  // namespace cp866
