/*
 * Turns a print format and its typed arguments into text in a buffer of fixed size.
 * FormatPrintArgs expands the escapes, cuts the text at each percent sign and hands the pieces one
 * at a time to FormatPiece. There ParseDirective checks the directive and BuildPrintfFormat writes
 * it anew from the checked parts, so snprintf receives a rebuilt format and not the caller's text.
 * A directive that doesn't parse or doesn't suit its argument's type letter is copied out as plain
 * text.
 */
#include "formulacore/calendar.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const int kWorkSize = 8192;
const int kPieceSize = 4096;
const int kMaxPieces = 265;
// One less than kPieceSize, so a field of the greatest width still fits a piece together with its
// terminator.
const int kMaxField = 4095;

// Copies as much of text as fits into out (size bytes), always terminated.
void CopyCut(char* out, size_t size, const char* text) {
  size_t length = strnlen(text, size - 1);
  memcpy(out, text, length);
  out[length] = '\0';
}

// The parts of one checked % directive; `length` is how many characters it spans.
struct Directive {
  // Five flags and the terminator; ParseDirective refuses a sixth flag.
  char flags[6];
  int width;  // -1 when absent
  int precision;  // -1 when absent
  char conversion;
  int length;
};

// False means either no digits or a value above kMaxField. The two differ in where pos stops: for
// "5000" it stays on the last 0, a digit, which ParseDirective uses to tell them apart.
bool ReadNumber(const char* text, int& pos, int& value) {
  value = 0;
  int start = pos;
  while (text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    if (value > kMaxField)
      return false;
    ++pos;
  }
  return pos > start;
}

bool ParseDirective(const char* piece, Directive& d) {
  int pos = 1;
  int flagCount = 0;
  // strchr also finds the terminator of its set, so the second test is what stops the loop at the
  // end of the piece.
  while (strchr("-+ #0", piece[pos]) && piece[pos]) {
    if (flagCount == 5)
      return false;
    d.flags[flagCount++] = piece[pos++];
  }
  d.flags[flagCount] = '\0';
  d.width = -1;
  d.precision = -1;
  if (piece[pos] >= '0' && piece[pos] <= '9' && !ReadNumber(piece, pos, d.width))
    return false;
  if (piece[pos] == '.') {
    ++pos;
    if (!ReadNumber(piece, pos, d.precision)) {
      if (piece[pos] >= '0' && piece[pos] <= '9')
        return false;
      d.precision = 0;  // a bare dot means precision 0
    }
  }
  d.conversion = piece[pos];
  if (!d.conversion)
    return false;
  d.length = pos + 1;
  return true;
}

// The printf format of a checked directive with an optional length modifier.
void BuildPrintfFormat(const Directive& d, const char* modifier, char* format, size_t size) {
  char width[12] = "", precision[12] = "";
  if (d.width >= 0)
    snprintf(width, sizeof width, "%d", d.width);
  if (d.precision >= 0)
    snprintf(precision, sizeof precision, ".%d", d.precision);
  snprintf(format, size, "%%%s%s%s%s%c", d.flags, width, precision, modifier, d.conversion);
}

// Formats one piece (a directive and the literal text up to the next %) into out.
void FormatPiece(const char* piece, char type, const PrintArg* arg, char* out) {
  Directive d;
  char format[48];
  int written = -1;
  if (arg && ParseDirective(piece, d)) {
    const char c = d.conversion;
    if (type == 'N' && strchr("fFeEgGaA", c)) {
      BuildPrintfFormat(d, "", format, sizeof format);
      written = snprintf(out, kPieceSize, format, arg->number);
    } else if (type == 'N' && strchr("diuoxXc", c)) {
      double value = arg->number;
      // Converting a double outside the range of long long is undefined, so NaN and such values
      // are refused before the cast. The upper bound is exclusive because 2^63 itself doesn't fit.
      if (!std::isnan(value) && value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
        long long whole = static_cast<long long>(value);
        if (c == 'c') {
          BuildPrintfFormat(d, "", format, sizeof format);
          written = snprintf(out, kPieceSize, format, int(static_cast<unsigned char>(whole)));
        } else {
          BuildPrintfFormat(d, "ll", format, sizeof format);
          written = snprintf(out, kPieceSize, format, whole);
        }
      }
    } else if ((type == 'B' || type == 'S') && c == 's') {
      const char* text = type == 'B' ? (arg->flag ? "TRUE" : "FALSE") : arg->text;
      if (text) {
        // The precision cap bounds how much of the text is read and written, at most 4095
        // characters.
        Directive limited = d;
        if (limited.precision < 0 || limited.precision > kMaxField)
          limited.precision = kMaxField;
        BuildPrintfFormat(limited, "", format, sizeof format);
        written = snprintf(out, kPieceSize, format, text);
      }
    }
  }
  if (written < 0) {
    CopyCut(out, kPieceSize, piece);
    return;
  }
  // Measured with strlen, since written is the length wanted, which can exceed what was stored.
  size_t used = strlen(out);
  CopyCut(out + used, kPieceSize - used, piece + d.length);
}

}  // namespace

int FormatPrintArgs(const PrintArg* args, char* out, int size, const char* format, int argCount,
                    const char* types) {
  if (!out || size <= 0)
    return 0;
  out[0] = '\0';
  if (!format)
    return 0;

  // Work copy with the two escapes expanded.
  char work[kWorkSize];
  int n = 0;
  for (const char* p = format; *p && n < kWorkSize - 1; ++p) {
    if (p[0] == '\\' && (p[1] == 'n' || p[1] == 't')) {
      work[n++] = ' ';
      if (n < kWorkSize - 1)
        work[n++] = p[1] == 'n' ? '\n' : '\t';
      ++p;
    } else {
      work[n++] = *p;
    }
  }
  work[n] = '\0';

  // Pieces: each from a % to the next % or the end; %% stands alone.
  int starts[kMaxPieces + 1];
  int pieceCount = 0, literalCount = 0;
  for (int i = 0; i < n && pieceCount < kMaxPieces;) {
    if (work[i] != '%') {
      ++i;
      continue;
    }
    starts[pieceCount++] = i;
    if (work[i + 1] == '%') {
      ++literalCount;
      i += 2;
    } else {
      ++i;
    }
  }
  int firstLength = pieceCount ? starts[0] : n;
  int room = size - 1;
  int take = firstLength < room ? firstLength : room;
  memcpy(out, work, size_t(take));
  out[take] = '\0';
  if (pieceCount == 0)
    return 0;
  room -= take;

  int ends[kMaxPieces];
  for (int i = 0; i < pieceCount; ++i) {
    int end = i + 1 < pieceCount ? starts[i + 1] : n;
    // A percent sign at the very end has no conversion, and the call fails with the leading text
    // already in out.
    if (end - starts[i] < 2)
      return -1;
    ends[i] = end;
  }

  // argCount is one more than the number of arguments. With two plain directives, one %% and
  // argCount 2, min(3, 1 + 2 - 1) = 2 pieces are printed.
  int used = pieceCount < literalCount + argCount - 1 ? pieceCount : literalCount + argCount - 1;
  int nextArg = 0;
  const int typeCount = types ? int(strnlen(types, size_t(argCount > 0 ? argCount : 0))) : 0;
  size_t length = size_t(take);
  char piece[kWorkSize];
  char result[kPieceSize];
  for (int i = 0; i < used; ++i) {
    int pieceLength = ends[i] - starts[i];
    memcpy(piece, work + starts[i], size_t(pieceLength));
    piece[pieceLength] = '\0';
    if (piece[1] == '%') {
      result[0] = '%';
      CopyCut(result + 1, sizeof result - 1, piece + 2);
    } else {
      const PrintArg* arg = nextArg < argCount - 1 ? &args[nextArg] : nullptr;
      char type = arg && nextArg < typeCount ? types[nextArg] : '\0';
      FormatPiece(piece, type, arg, result);
      ++nextArg;
    }
    int resultLength = int(strlen(result));
    // Output stops at the first piece that doesn't fit whole; earlier pieces stay, terminated.
    if (room - resultLength < 0)
      break;
    memcpy(out + length, result, size_t(resultLength) + 1);
    length += size_t(resultLength);
    room -= resultLength;
  }
  return 0;
}
