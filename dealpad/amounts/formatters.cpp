// The in-place number formatters of order windows.
#include "dealpad/amounts.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Copies the text with its terminator when it fits the capacity; -1 leaves the buffer.
int WriteBack(char* lpszOut, int nCapacity, const std::string& text) {
  if (lpszOut == nullptr || nCapacity <= 0 || text.size() + 1 > static_cast<size_t>(nCapacity)) return -1;
  std::memcpy(lpszOut, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

// The caller's text, read no further than its capacity.
std::string Bounded(const char* lpszText, int nCapacity) {
  if (lpszText == nullptr || nCapacity <= 0) return std::string();
  return std::string(lpszText, strnlen(lpszText, static_cast<size_t>(nCapacity)));
}

}  // namespace

int InsertComma(char* lpszNumber, int nCapacity) {
  if (lpszNumber == nullptr || nCapacity <= 0) return -1;
  char rounded[400];
  std::snprintf(rounded, sizeof rounded, "%.0f", std::atof(Bounded(lpszNumber, nCapacity).c_str()));
  std::string digits = rounded;
  if (digits.size() >= 4) {
    const bool negative = digits[0] == '-';
    const std::string body = negative ? digits.substr(1) : digits;
    std::string grouped;
    for (size_t i = 0; i < body.size(); ++i) {
      if (i > 0 && (body.size() - i) % 3 == 0) grouped += ',';
      grouped += body[i];
    }
    digits = (negative ? "-" : "") + grouped;
  }
  return WriteBack(lpszNumber, nCapacity, digits);
}

int InsertDot(char* lpszNumber, int nCapacity) {
  if (lpszNumber == nullptr || nCapacity <= 0) return -1;
  const long long n = std::atoll(Bounded(lpszNumber, nCapacity).c_str());
  char text[64];
  if (n < 0)
    std::snprintf(text, sizeof text, "-%lld.%02lld", -(n / 100), -(n % 100));
  else
    std::snprintf(text, sizeof text, "%lld.%02lld", n / 100, n % 100);
  return WriteBack(lpszNumber, nCapacity, text);
}

int ConvertSign(char* lpszField, int nLength, int nPos) {
  if (lpszField == nullptr || nLength <= 0 || nPos < 0 || nPos >= nLength) return -1;
  if (lpszField[nPos] == ' ') return nPos;
  int first = 0;
  while (first < nLength && (first == nPos || lpszField[first] == ' ')) ++first;
  if (first == nLength) {
    lpszField[nPos] = ' ';
    return nLength;
  }
  if (first == 0) return -1;  // no room for the sign
  lpszField[nPos] = ' ';
  lpszField[first - 1] = '-';
  return first - 1;
}

int Get9Mode(char* lpszOut, int nValue, int nWidth) {
  if (lpszOut == nullptr || nWidth <= 0) return -1;
  const long long value = nValue;
  const bool negative = value < 0;
  const std::string digits = std::to_string(negative ? -value : value);
  const size_t room = static_cast<size_t>(nWidth) - (negative ? 1 : 0);
  if (digits.size() > room) return -1;
  std::string text(room - digits.size(), '0');
  text = (negative ? "-" : "") + text + digits;
  std::memcpy(lpszOut, text.data(), text.size());
  return nWidth;
}

int GetJumunCount(char* lpszText, int nCapacity, int nDecimals) {
  if (lpszText == nullptr || nCapacity <= 0) return -1;
  std::string number = Bounded(lpszText, nCapacity);
  std::erase(number, ',');
  double scale = 1.0;
  for (int i = 0; i < nDecimals; ++i) scale *= 10.0;
  char product[400];
  std::snprintf(product, sizeof product, "%f", std::atof(number.c_str()) * scale);
  if (WriteBack(lpszText, nCapacity, product) < 0) return -1;
  const long long whole = std::strtoll(product, nullptr, 10);
  return static_cast<int>(std::clamp<long long>(whole, INT_MIN, INT_MAX));
}
