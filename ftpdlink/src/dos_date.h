// File dates of directory listings as text.
#pragma once

namespace ftpd {

// The DOS time and date as ctime's text: 24 characters ("Tue May 14
// 10:30:00 1996"), a line feed and the zero. The file's own time is shown,
// without any time-zone shift.
void DosDateToText(unsigned short dos_time, unsigned short dos_date, char (&text)[26]);
// Days from 1970-01-01 to the DOS date.
long DosDateToDays(unsigned short dos_date);

}  // namespace ftpd
