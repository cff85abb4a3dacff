#pragma once
// Byte classes of the editor's text: the "C" locale's below 0x80; a byte from 0x80 on (part
// of a multibyte character) is printable and not alphanumeric.

namespace conditionbuilder_text {

inline bool IsAlnumByte(unsigned char b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

inline bool IsPrintByte(unsigned char b) { return b >= 0x80 || (b >= 0x20 && b < 0x7F); }

}  // namespace conditionbuilder_text
