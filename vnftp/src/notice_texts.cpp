/*
 * Maps results to message strings and builds the error and counter texts without keeping any
 * state; ReportError uses the first two together for its box.
 */
#include "notice_texts.h"

#include <cstdio>

ResultMessage MessageForResult(int result) {
  switch (result) {
    case 1001: return {61300, false};
    case 1002: return {61301, false};
    case 1003: return {61302, false};
    case 1004: return {61303, false};
    case 1005: return {57671, false};
    case 1006: return {61304, false};
    case 1007: return {61305, false};
    // Here and at 1035 asks is true, so these are the results after which ReportError offers to go
    // on.
    case 1012: return {61319, true};
    case 1013: return {57670, false};
    case 1020: return {61320, false};
    case 1021: return {61308, false};
    case 1023: return {61309, false};
    case 1024: return {61310, false};
    case 1035: return {61311, true};
    case 1037: return {61312, false};
    case 1039: return {61318, false};
    case 1040:
    case 1041: return {59181, false};
    case 1043: return {61322, false};
    default: return {61313, false};
  }
}

std::string ErrorReportText(LPCSTR intro, LPCSTR message, int result, LPCSTR reply_lead, LPCSTR reply) {
  std::string text = intro ? intro : "";
  text += message ? message : "";
  text += "(" + std::to_string(result) + ")";
  // A null reply drops the lead as well, so no lead stands without its text; the other null parts
  // count as empty.
  if (reply) {
    text += reply_lead ? reply_lead : "";
    text += reply;
  }
  return text;
}

std::string KilobyteCounterText(LONG bytes) {
  if (bytes < 1024) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%5.5luK", static_cast<unsigned long>(bytes) / 1024);
  // The digit before the K is kept. 1536 bytes give 1, printed as "00001K" and turned into "
  // 1K"; a negative count has already returned empty above.
  for (char* p = text; *p == '0' && p[1] != 'K'; ++p) *p = ' ';
  return text;
}
