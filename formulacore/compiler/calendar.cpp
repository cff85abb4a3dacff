#include "formulacore/calendar.h"

#include <cmath>

double CalcDateToJulian(double date) {
  if (std::isnan(date) || !(date > 19000000.0))
    return 0.0;
  double month = std::trunc(std::trunc(std::fmod(date, 10000.0)) / 100.0);
  double day = std::trunc(std::fmod(date, 100.0));
  double year = date / 10000.0;
  double k = std::trunc(year);
  double m = month;
  if (month <= 2) {
    k -= 1;
    m += 12;
  }
  double yearDays = year <= 0 ? std::trunc(365.25 * k - 0.75) : std::trunc(365.25 * k);
  double julian = yearDays + day + std::trunc(30.6001 * (m + 1)) + 1720994.0;
  if (year + month * 0.01 + day * 0.0001 + 1e-9 >= 1582.1015) {
    double a = std::trunc(k / 100.0);
    julian += 2 - a + std::trunc(a / 4.0);
  }
  return julian + 0.5 - 2415020.5;
}

int CalcDayOfWeek(double days) {
  double w = (days + 0.5) / 7.0;
  int r = int((w - std::trunc(w)) * 7.0 + 3.17e-10);
  return r == 6 ? 0 : r + 1;
}

double CalcJulianToDate(double days) {
  if (std::isnan(days) || days < 1.0 || days == 18446744073709551616.0)
    return 0.0;
  double z = std::trunc(days + 2415020.5 + 0.5);
  if (z > 2299160.0) {
    double alpha = std::trunc((z - 1867216.25) / 36524.25);
    z = z + 1 + alpha - std::trunc(alpha / 4.0);
  }
  double b = z + 1524;
  double c = std::trunc((b - 122.1) / 365.25);
  double d = std::trunc(365.25 * c);
  double e = std::trunc((b - d) / 30.6001);
  double day = b - d - std::trunc(30.6001 * e);
  double month = e < 14 ? e - 1 : e - 13;
  double year = month > 2 ? c - 4716 : c - 4715;
  return year * 10000 + month * 100 + day;
}

int CompareAscending(const void* a, const void* b) {
  double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
  return x > y ? 1 : x < y ? -1 : 0;
}

int CompareDescending(const void* a, const void* b) {
  double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
  return x < y ? 1 : x > y ? -1 : 0;
}
