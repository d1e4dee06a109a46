// DosDateToText.
#include "dos_date.h"

#include <cstdio>

namespace ftpd {

// Unpacks a DOS date into a day count and, with the time, into a fixed-width line of text. The
// text takes only its weekday from the day count, so both functions must clamp month and day
// alike.
long DosDateToDays(unsigned short dos_date) {
  long year = 1980 + ((dos_date >> 9) & 0x7f);
  unsigned month = (dos_date >> 5) & 0x0f;
  unsigned day = dos_date & 0x1f;
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  if (day < 1) day = 1;
  // Days from the civil date (proleptic Gregorian calendar).
  long y = year - (month <= 2 ? 1 : 0);
  // Years start in March here, which puts the leap day last. For 14 May 1996: era 4, yoe 396, mp
  // 2, doy 74, doe 144710, result 9630.
  long era = y / 400;
  long yoe = y - era * 400;
  long mp = (long(month) + 9) % 12;
  long doy = (153 * mp + 2) / 5 + long(day) - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void DosDateToText(unsigned short dos_time, unsigned short dos_date, char (&text)[26]) {
  // Day 0 was a Thursday; 9630 % 7 is 5, "Tue".
  static const char* const kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  long days = DosDateToDays(dos_date);
  unsigned month = (dos_date >> 5) & 0x0f;
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  unsigned day = dos_date & 0x1f;
  if (day < 1) day = 1;
  unsigned year = 1980 + ((dos_date >> 9) & 0x7f);
  unsigned hour = (dos_time >> 11) & 0x1f;
  unsigned minute = (dos_time >> 5) & 0x3f;
  unsigned second = 2 * (dos_time & 0x1f);
  // The remainders keep two digits each, so the text exactly fills 26 bytes.
  std::snprintf(text, sizeof text, "%.3s %.3s%3u %02u:%02u:%02u %u\n", kDays[days % 7], kMonths[month - 1], day,
                hour % 100, minute % 100, second % 100, year);
}

}  // namespace ftpd
