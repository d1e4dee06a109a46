// The word splitter.
#include "word_splitter.h"

namespace ftpd {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Copies one word starting at in; returns the position after it. Writes at
// most `room` characters (the word buffer is always large enough for a
// line, but the bound holds anyway).
const char* CopyWord(const char* in, char*& out, char* end, size_t& copied) {
  copied = 0;
  while (*in && !IsBlank(*in) && *in != '\n') {
    if (*in == '"') {
      ++in;
      while (*in && *in != '"') {
        if (out < end) *out++ = *in;
        ++copied;
        ++in;
      }
      if (*in == '"') ++in;
      continue;
    }
    if (out < end) *out++ = *in;
    ++copied;
    ++in;
  }
  return in;
}

}  // namespace

void SplitWords(const char* line, FtpdArgs& args) {
  for (char& c : args.buffer) c = '\0';
  for (auto& w : args.words) w = nullptr;
  args.word_count = 0;
  args.input = line;
  args.output = args.buffer;
  char* end = args.buffer + kWordBufferSize - 1;  // the last byte stays zero
  while (args.word_count < kMaxWords) {
    while (IsBlank(*args.input)) ++args.input;
    char* start = args.output;
    size_t copied = 0;
    args.input = CopyWord(args.input, args.output, end, copied);
    if (copied == 0 || args.output >= end) break;
    *args.output++ = '\0';
    args.words[args.word_count++] = start;
  }
  args.words[args.word_count] = nullptr;
}

void TakeRestOfLine(const char* line, FtpdArgs& args) {
  for (char& c : args.rest) c = '\0';
  const char* in = line;
  while (IsBlank(*in)) ++in;
  // Skip the command word, as the splitter reads it.
  while (*in && !IsBlank(*in) && *in != '\n') {
    if (*in == '"') {
      ++in;
      while (*in && *in != '"') ++in;
      if (*in == '"') ++in;
      continue;
    }
    ++in;
  }
  while (IsBlank(*in)) ++in;
  char* out = args.rest;
  char* end = args.rest + kWordBufferSize - 1;
  char* kept = out;  // after the last character that is not a trailing blank
  while (*in && *in != '\n') {
    if (*in == '"') {
      ++in;
      while (*in && *in != '"' && *in != '\n') {
        if (out < end) *out++ = *in;
        ++in;
      }
      if (*in == '"') ++in;
      kept = out;
      continue;
    }
    if (out < end) *out++ = *in;
    if (!IsBlank(*in)) kept = out;
    ++in;
  }
  out = kept;
  *out = '\0';
  args.has_rest = out > args.rest;
}

}  // namespace ftpd
