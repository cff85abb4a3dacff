// The log-out dialog's data: session-time request and reply, layout strings, web links.
#include "core/shutdown/logout_session.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "gateway/commdef.h"

void BuildSessionTimeBody(LPCSTR lpszUserId, LPCSTR lpszAddress, char (&body)[kSessionTimeBodyLen]) {
  std::memset(body, 0, sizeof body);
  if (lpszUserId != nullptr) std::memcpy(body, lpszUserId, strnlen(lpszUserId, 15));
  if (lpszAddress != nullptr) std::memcpy(body + 15, lpszAddress, strnlen(lpszAddress, 20));
}

CString FormatSessionAddress(BYTE a, BYTE b, BYTE c, BYTE d) {
  CString text;
  text.Format("%03d.%03d.%03d.%03d", a, b, c, d);
  return text;
}

CString FormatSessionTime(int nHHMMSS, LPCSTR lpszFormat) {
  CString parts[3];
  parts[0].Format("%02d", nHHMMSS / 10000);
  parts[1].Format("%02d", nHHMMSS % 10000 / 100);
  parts[2].Format("%02d", nHHMMSS % 100);
  LPCSTR inserts[3] = {parts[0], parts[1], parts[2]};
  CString text;
  AfxFormatStrings(text, lpszFormat != nullptr ? lpszFormat : "", inserts, 3);
  return text;
}

namespace {

// nDigits ASCII digits as a number; -1 when any is not a digit.
long long ReadDigits(const BYTE* p, int nDigits) {
  long long v = 0;
  for (int i = 0; i < nDigits; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

// A date YYYYMMDD and a time field (HHMMSS, four more digits) as a local time; -1 when
// out of range or not digits.
time_t ReadStamp(const BYTE* pDate, const BYTE* pTime) {
  const long long d = ReadDigits(pDate, 8);
  const long long t = ReadDigits(pTime, 6);
  if (d <= 0 || t < 0 || ReadDigits(pTime + 6, 4) < 0) return -1;
  struct tm tm {};
  tm.tm_year = static_cast<int>(d / 10000) - 1900;
  tm.tm_mon = static_cast<int>(d % 10000 / 100) - 1;
  tm.tm_mday = static_cast<int>(d % 100);
  tm.tm_hour = static_cast<int>(t / 10000);
  tm.tm_min = static_cast<int>(t % 10000 / 100);
  tm.tm_sec = static_cast<int>(t % 100);
  tm.tm_isdst = -1;
  if (tm.tm_year < 0 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
      tm.tm_min > 59 || tm.tm_sec > 59)
    return -1;
  return ::mktime(&tm);
}

int ClockOf(time_t t) {
  struct tm tm {};
  ::localtime_r(&t, &tm);
  return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}

}  // namespace

BOOL ParseSessionTimeReply(const DATA_RCVHEADER* pHead, const BYTE* pBody, int nLen, LPCSTR lpszFormat,
                           SESSION_TIME_LINES& rLines) {
  if (pHead == nullptr || pBody == nullptr || pHead->nTrCode != kSessionTimeTrCode) return FALSE;
  if (pHead->nResult != 0 || nLen < kSessionTimeReplyLen) return FALSE;
  const time_t start = ReadStamp(pBody + 35, pBody + 43);
  const time_t end = ReadStamp(pBody + 53, pBody + 61);
  if (start <= 0 || end <= 0 || start > end) return FALSE;
  const long long span = static_cast<long long>(end - start) % 86400;
  const int usage = static_cast<int>(span / 3600 * 10000 + span % 3600 / 60 * 100 + span % 60);
  rLines.strStart = FormatSessionTime(ClockOf(start), lpszFormat);
  rLines.strEnd = FormatSessionTime(ClockOf(end), lpszFormat);
  rLines.strUsage = FormatSessionTime(usage, lpszFormat);
  return TRUE;
}

CRect ReadLayoutRect(LPCSTR lpszText) {
  int v[4] = {0, 0, 0, 0};
  const char* p = lpszText != nullptr ? lpszText : "";
  for (int i = 0; i < 4 && *p != '\0'; ++i) {
    const char* bar = std::strchr(p, '|');
    CString field = bar != nullptr ? CString(p, static_cast<int>(bar - p)) : CString(p);
    v[i] = std::atoi(field);
    if (bar == nullptr) break;
    p = bar + 1;
  }
  return CRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
}

BOOL LogoutWebLinkKey(UINT nCmd, LPCSTR& rSection, LPCSTR& rKey) {
  switch (nCmd) {
    case 10150: rSection = "REGISTER"; rKey = "REGURL"; return TRUE;
    case 10106: rSection = "REGISTER"; rKey = "OUTREGURL"; return TRUE;
    case 10107: rSection = "CertHelp"; rKey = "HELPURL"; return TRUE;
    case 10108: rSection = "HomePage"; rKey = "HOMEURL"; return TRUE;
    default: return FALSE;
  }
}
