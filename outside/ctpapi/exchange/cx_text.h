// Text helpers of the simulated exchange: the records carry GB18030 text, the settings
// files and the instrument set are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ctpsim {

// UTF-8 to GB18030; an invalid sequence becomes '?'.
std::string ToGb(std::string_view utf8);
// Cuts GB18030 text to at most maxBytes without splitting a character.
std::string CutGb(std::string_view gb, size_t maxBytes);
std::string_view Trim(std::string_view s);
// Whole decimal number in [lo, hi]; false otherwise.
bool ParseInt(std::string_view s, long long lo, long long hi, long long* out);
bool ParseDouble(std::string_view s, double* out);
// "1,234,567.89"
std::string Money(double v);
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ctpsim
