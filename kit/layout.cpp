#include "layout.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace kit {

namespace {

long numberAt(const Column& c, const void* rec) {
  const char* p = static_cast<const char*>(rec) + c.offset;
  if (c.type == Column::Type::I16) {
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::string_view textAt(const Column& c, const void* rec) {
  const char* p = static_cast<const char*>(rec) + c.offset;
  return std::string_view(p, strnlen(p, c.size));
}

// The characters the written line gives the field's value (a number in
// decimal, a text as stored); `num` holds a number's digits.
std::string_view valueText(const Column& c, const void* rec, char (&num)[24]) {
  if (c.type == Column::Type::Text) return textAt(c, rec);
  auto r = std::to_chars(num, num + sizeof num, numberAt(c, rec));
  return std::string_view(num, std::size_t(r.ptr - num));
}

// Characters of a number in decimal.
std::size_t decimalLength(long v) {
  unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  std::size_t n = v < 0 ? 1 : 0;
  if (u < 10) return n + 1;
  if (u < 100) return n + 2;
  if (u < 1000) return n + 3;
  if (u < 10000) return n + 4;
  if (u < 100000) return n + 5;
  for (n += 5, u /= 100000; u > 0; u /= 10) ++n;
  return n;
}

// The decimal digits of a number, with its sign, ending at `end`; gives where
// they begin. Two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
char* digitsBefore(char* end, long v) {
  unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  char* p = end;
  while (u >= 100) {
    const char* d = kDigitPairs + 2 * (u % 100);
    u /= 100;
    *--p = d[1];
    *--p = d[0];
  }
  if (u >= 10) {
    *--p = kDigitPairs[2 * u + 1];
    *--p = kDigitPairs[2 * u];
  } else {
    *--p = char('0' + u);
  }
  if (v < 0) *--p = '-';
  return p;
}

// The blanks at either end of [b, e) passed over, eight characters at a time
// where the machine allows.
constexpr uint64_t kBlanks = 0x2020202020202020ull;
const char* firstNonBlank(const char* b, const char* e) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; e - b >= 8; b += 8) {
      uint64_t w;
      std::memcpy(&w, b, 8);
      if (uint64_t x = w ^ kBlanks) return b + std::countr_zero(x) / 8;
    }
  }
  while (b < e && *b == ' ') ++b;
  return b;
}
const char* pastLastNonBlank(const char* b, const char* e) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; e - b >= 8; e -= 8) {
      uint64_t w;
      std::memcpy(&w, e - 8, 8);
      if (uint64_t x = w ^ kBlanks) return e - std::countl_zero(x) / 8;
    }
  }
  while (e > b && e[-1] == ' ') --e;
  return e;
}

// `n` blanks at `p`, eight at a time: up to seven more are written after them.
void putBlanks(char* p, std::size_t n) {
  for (std::size_t k = 0; k < n; k += 8) std::memcpy(p + k, &kBlanks, 8);
}

bool written(const Column& c) { return c.writeWidth >= 0; }
// The blanks written before a value of `length` characters.
std::size_t leadingBlanks(const Column& c, std::size_t length) {
  std::size_t width = std::size_t(c.writeWidth);
  if (length < width) return width - length;
  return c.blankWhenFull ? 1 : 0;
}
bool startsWithDigit(std::string_view t) { return !t.empty() && t[0] >= '0' && t[0] <= '9'; }

}  // namespace

namespace {

std::string inQuotes(const std::string& t) { return kQuoteOpen + t + kQuoteClose; }
// A field's name in a message: «количество».
std::string fieldName(const Column& c) { return kQuoteOpen + std::string(c.label ? c.label : "?") + kQuoteClose; }
// A text of the file as a message shows it: no control characters.
std::string shown(std::string t) {
  for (char& ch : t)
    if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
  return t;
}
std::string characters(std::size_t n) {
  std::size_t last = n % 10, tens = n % 100 / 10;
  const char* w = tens == 1 || last == 0 || last >= 5 ? " знаков"_cp : last == 1 ? " знак"_cp : " знака"_cp;
  return std::to_string(n) + w;
}

}  // namespace

TextReader::Got LayoutBase::read(TextReader& in, void* rec, std::size_t size, long& badLine) const {
  std::memset(rec, 0, size);
  char* base = static_cast<char*>(rec);
  bool first = true;
  TextReader::Fault& fault = in.fault();
  const Column* field = nullptr;  // the field being read
  const Column* prevField = nullptr;
  // The reason of a fault at `column` of the reader's line.
  auto badAt = [&](long column, std::string reason) {
    badLine = in.line();
    fault.line = badLine;
    fault.column = column;
    fault.reason = std::move(reason);
    fault.character = false;
    fault.field = field ? fieldName(*field) : std::string();
    return TextReader::Bad;
  };
  auto ofField = [&](const std::string& what) { return "поле "_cp + fieldName(*field) + ": "_cp + what; };
  long lastLine = in.line();  // where the fields read so far end
  long lastColumn = in.columnNow();
  // The file ended inside the record: the fault is on the record's last line.
  auto cutShort = [&] {
    badLine = lastLine;
    fault.line = lastLine;
    fault.column = lastColumn;
    fault.character = false;
    fault.field = prevField ? fieldName(*prevField) : std::string();
    fault.reason = (lineEnds_ ? "строка обрывается после поля "_cp : "файл кончается после поля "_cp) +
                   (prevField ? fieldName(*prevField) : std::string("?"));
    return TextReader::Bad;
  };
  // A character no field takes (a NUL: one the code page has no place for,
  // or bytes that are no UTF-8, read as one) at `column`.
  auto unreadable = [&](long column) {
    std::string what = in.characterReason(in.line());
    badAt(column, ofField(what.empty() ? "байт NUL (0x00)"_cp : what));
    fault.character = !what.empty();
    return TextReader::Bad;
  };
  auto lineEnded = [&] {
    // Said at the end of the field before, where it is on this line.
    long at = lastLine == in.line() ? lastColumn : in.columnNow();
    return badAt(at, "строка обрывается после поля "_cp + (prevField ? fieldName(*prevField) : "?"));
  };
  static thread_local std::string s;  // kept between records: no allocation per field
  // The column where each field began, and the characters of each text
  // field read: on the stack for a layout of up to 32 columns.
  constexpr std::size_t kFew = 32;
  long startsFew[kFew];
  std::size_t lengthsFew[kFew];
  static thread_local std::vector<long> startsMany;
  static thread_local std::vector<std::size_t> lengthsMany;
  long* starts = startsFew;
  std::size_t* lengths = lengthsFew;
  if (cols_.size() > kFew) {
    startsMany.resize(cols_.size());
    lengthsMany.resize(cols_.size());
    starts = startsMany.data();
    lengths = lengthsMany.data();
  }
  std::fill(starts, starts + cols_.size(), 0L);
  std::fill(lengths, lengths + cols_.size(), std::size_t(0));
  for (std::size_t ci = 0; ci < cols_.size(); ++ci) {
    const Column& c = cols_[ci];
    if (c.read == Column::Read::None) continue;
    field = &c;
    TextReader::Got g = TextReader::Ok;
    bool fixedEmpty = false;  // a fixed column that took nothing
    switch (c.read) {
      case Column::Read::Number: {
        int16_t x16 = 0;
        long v = 0;
        bool i16 = c.type == Column::Type::I16;
        // A 16-bit number beyond its field gives Bad with the value read in v.
        g = i16 ? in.number16(x16, first || c.crossLines, &v) : in.number(v, first || c.crossLines);
        if (g == TextReader::End && first) return TextReader::End;
        if (g == TextReader::End) return cutShort();
        if (g != TextReader::Ok && !(i16 && v != 0)) {
          std::string t = in.tokenText();
          if (t.empty() || t == "-" || t == "+") return lineEnded();
          if (t.find('\0') != std::string::npos) return unreadable(in.columnOf(in.tokenStart()));
          bool digits = t.find_first_not_of("0123456789", t[0] == '-' || t[0] == '+' ? 1 : 0) == std::string::npos;
          return badAt(in.columnOf(in.tokenStart()),
                       ofField(digits ? "число "_cp + t + " длиннее 18 цифр"_cp : "не число ("_cp + inQuotes(shown(t)) + ")"));
        }
        starts[ci] = in.columnOf(in.tokenStart());
        if (c.wholeWord && !in.atDelimiter()) {
          std::string t = in.tokenText();
          if (t.find('\0') != std::string::npos) return unreadable(in.columnNow());
          return badAt(starts[ci], ofField("не число ("_cp + inQuotes(shown(t)) + ")"));
        }
        long lo = c.type == Column::Type::I16 ? INT16_MIN : INT32_MIN;
        long hi = c.type == Column::Type::I16 ? INT16_MAX : INT32_MAX;
        if (v < lo) return badAt(starts[ci], ofField("число "_cp + std::to_string(v) + " меньше "_cp + std::to_string(lo)));
        if (v > hi) return badAt(starts[ci], ofField("число "_cp + std::to_string(v) + " больше "_cp + std::to_string(hi)));
        if (i16) {
          std::memcpy(base + c.offset, &x16, sizeof x16);
        } else {
          int32_t x = static_cast<int32_t>(v);
          std::memcpy(base + c.offset, &x, sizeof x);
        }
        break;
      }
      case Column::Read::Fixed: {
        if (first && in.onlyBlanksLeft()) return TextReader::End;
        starts[ci] = in.columnNow();
        std::string_view v;  // the reader's own text, up to its next read
        if (in.columnView(v, std::size_t(c.readWidth)) != TextReader::Ok)
          return unreadable(starts[ci] + long(v.find('\0')));
        const char* b = firstNonBlank(v.data(), v.data() + v.size());
        const char* e = pastLastNonBlank(b, v.data() + v.size());
        if (std::size_t(e - b) > c.capacity())
          return badAt(starts[ci] + long(b - v.data()), ofField(characters(std::size_t(e - b)) + ", в записи не более "_cp +
                                                                    std::to_string(c.capacity())));
        std::memcpy(base + c.offset, b, std::size_t(e - b));
        lengths[ci] = std::size_t(e - b);
        fixedEmpty = v.empty();
        break;
      }
      case Column::Read::Rest: {
        starts[ci] = in.columnNow();
        if (in.column(s, std::size_t(c.readWidth)) != TextReader::Ok)
          return unreadable(starts[ci] + long(s.find('\0')));
        in.skipLine();  // what is longer than the field is passed over, its line end too
        const char* b = firstNonBlank(s.data(), s.data() + s.size());
        const char* e = pastLastNonBlank(b, s.data() + s.size());
        std::memcpy(base + c.offset, b, std::size_t(e - b));
        lengths[ci] = std::size_t(e - b);
        break;
      }
      case Column::Read::Word: {
        std::string_view v;  // the reader's own text, up to its next read
        g = c.sameLine && !first ? in.wordOnLineView(v, c.capacity()) : in.wordView(v, c.capacity());
        if (g == TextReader::End && first) return TextReader::End;
        if (g == TextReader::End) return cutShort();
        if (g != TextReader::Ok) {
          std::size_t read = in.offset() - in.tokenStart();
          if (c.sameLine && !first && read == 0) return lineEnded();
          long at = in.columnOf(in.tokenStart());
          if (read <= c.capacity()) return unreadable(at + long(v.find('\0')));
          std::string t = in.tokenText(TextReader::kLongestWord);
          return badAt(at, ofField((t.size() >= TextReader::kLongestWord ? "более "_cp : "") + characters(t.size()) +
                                   ", в записи не более "_cp + std::to_string(c.capacity())));
        }
        starts[ci] = in.columnOf(in.tokenStart());
        std::memcpy(base + c.offset, v.data(), v.size());
        lengths[ci] = v.size();
        break;
      }
      case Column::Read::None:
        break;
    }
    if (c.valid) {
      char num[24];
      std::string_view v = c.type == Column::Type::Text ? std::string_view(base + c.offset, lengths[ci])  // as just read
                                                        : valueText(c, rec, num);
      if (!c.valid(v)) return badAt(starts[ci], ofField("неверное значение ("_cp + inQuotes(shown(std::string(v))) + ")"));
    }
    first = false;
    lastLine = in.line();
    // A fixed column the line ended before takes nothing: the line ends after the field before.
    if (c.read == Column::Read::Fixed && fixedEmpty && prevField) continue;
    prevField = &c;
    lastColumn = in.columnNow();
  }
  // lastLine: the line of the record's last field, before its line end is taken
  if (lineEnds_ && !in.endOfLine()) {
    long at = in.columnNow();
    in.markToken();
    std::string t = shown(in.tokenText());
    return badAt(at, "после поля "_cp + (prevField ? fieldName(*prevField) : "?") + " лишнее ("_cp + inQuotes(t) + ")");
  }
  int glued = inseparableAt(rec, lengths);
  if (glued >= 0) {
    badLine = lastLine;
    fault.line = lastLine;
    fault.column = starts[std::size_t(glued)] > 0 ? starts[std::size_t(glued)] : 1;
    fault.character = false;
    fault.field = fieldName(cols_[std::size_t(glued)]);
    const Column& c = cols_[std::size_t(glued)];
    fault.reason = "поле "_cp + fieldName(c) +
                   ": при записи в файл значение не отделить от соседнего поля (прочитается иначе)"_cp;
    return TextReader::Bad;
  }
  return TextReader::Ok;
}

void LayoutBase::writeLine(std::string& out, const void* rec) const {
  // Blanks first; then each value right-aligned in its field (a longer value
  // whole, pushing the rest on).
  char line[256];
  char* p = line;
  for (const Column& c : cols_) {
    if (!written(c)) continue;
    std::size_t width = std::size_t(c.writeWidth);
    std::size_t most = c.type == Column::Type::Text ? c.size : 24;  // the longest the value can be
    // + a blank when full, + the blanks written eight at a time
    if (std::size_t(line + sizeof line - p) < (width > most ? width : most + 1) + 8) {
      out.append(line, std::size_t(p - line));  // a very long line: in pieces
      p = line;
    }
    if (c.type == Column::Type::Text) {
      const char* v = static_cast<const char*>(rec) + c.offset;
      std::size_t n = strnlen(v, c.size);
      std::size_t blanks = leadingBlanks(c, n);
      putBlanks(p, blanks);
      std::memcpy(p + blanks, v, n);
      p += blanks + n;
    } else {
      long v = numberAt(c, rec);
      std::size_t n = decimalLength(v);
      std::size_t blanks = leadingBlanks(c, n);
      putBlanks(p, blanks);
      digitsBefore(p + blanks + n, v);
      p += blanks + n;
    }
  }
  out.append(line, std::size_t(p - line));
}

void LayoutBase::cells(std::ostream& os, const void* rec) const {
  // The whole row is put together first and handed to the stream at once.
  char row[512];
  std::size_t at = 0;
  auto add = [&](const char* p, std::size_t n) {
    if (at + n > sizeof row) {
      os.write(row, std::streamsize(at));
      at = 0;
    }
    if (n > sizeof row) {
      os.write(p, std::streamsize(n));
      return;
    }
    std::memcpy(row + at, p, n);
    at += n;
  };
  auto blanks = [&](std::size_t n) {
    while (n > 0) {
      static const char kSpaces[] = "                                ";
      std::size_t k = n < sizeof kSpaces - 1 ? n : sizeof kSpaces - 1;
      add(kSpaces, k);
      n -= k;
    }
  };
  std::size_t n = rowOrder_.empty() ? cols_.size() : rowOrder_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Column& c = cols_[rowOrder_.empty() ? i : std::size_t(rowOrder_[i])];
    if (c.cellWidth < 0) continue;
    if (c.before) add(c.before, std::strlen(c.before));
    std::size_t width = std::size_t(c.cellWidth);
    if (c.type == Column::Type::Text) {
      std::string_view t = textAt(c, rec);
      if (t.size() < width) blanks(width - t.size());
      add(t.data(), t.size());
    } else if (c.blankZero && numberAt(c, rec) == 0) {
      blanks(width);
    } else {
      char num[24];
      char* b = digitsBefore(num + sizeof num, numberAt(c, rec));
      std::size_t len = std::size_t(num + sizeof num - b);
      if (len < width) blanks(width - len);
      add(b, len);
    }
  }
  if (rowEnd_) add(rowEnd_, std::strlen(rowEnd_));
  os.write(row, std::streamsize(at));
}

bool LayoutBase::separable(const void* rec) const { return inseparableAt(rec) < 0; }

int LayoutBase::inseparableAt(const void* rec) const { return inseparableAt(rec, nullptr); }

int LayoutBase::inseparableAt(const void* rec, const std::size_t* readLengths) const {
  const Column* prev = nullptr;
  int prevIndex = -1;
  int index = -1;
  std::size_t prevLength = 0;  // characters the previous field's value takes in the line
  for (const Column& c : cols_) {
    ++index;
    if (!written(c)) continue;
    std::size_t valueLength;
    bool digitFirst;
    if (c.type == Column::Type::Text && readLengths && c.read != Column::Read::None) {
      // Just read: the length is known, and a word read is never empty
      // and holds no blank.
      const char* t = static_cast<const char*>(rec) + c.offset;
      valueLength = readLengths[index];
      digitFirst = valueLength > 0 && t[0] >= '0' && t[0] <= '9';
    } else if (c.type == Column::Type::Text) {
      std::string_view t = textAt(c, rec);
      if (c.read == Column::Read::Word && (t.empty() || t.find_first_of(" \t") != std::string_view::npos)) return index;
      valueLength = t.size();
      digitFirst = startsWithDigit(t);
    } else {
      long v = numberAt(c, rec);
      valueLength = decimalLength(v);
      digitFirst = v >= 0;
    }
    std::size_t padding = leadingBlanks(c, valueLength);
    std::size_t length = padding + valueLength;
    if (prev && prev->read == Column::Read::Fixed) {
      // The column takes readWidth characters from where it starts: what it
      // takes beyond its own value must be blanks of this field.
      if (std::size_t(prev->readWidth) < prevLength) return prevIndex;
      if (std::size_t(prev->readWidth) - prevLength > padding) return index;
    } else if (prev && padding == 0) {
      if (prev->read == Column::Read::Word) return index;                   // the word would read on
      if (prev->read == Column::Read::Number && digitFirst) return index;   // the number would read on
    }
    prev = &c;
    prevIndex = index;
    prevLength = length;
  }
  if (prev && prev->read == Column::Read::Fixed && std::size_t(prev->readWidth) < prevLength) return prevIndex;
  return -1;
}

const char* LayoutBase::refusal(std::size_t offset, std::string_view text) const {
  const Column* prev = nullptr;
  for (const Column& c : cols_) {
    if (!written(c)) continue;
    if (c.offset == offset) {
      bool full = text.size() >= std::size_t(c.writeWidth) && !c.blankWhenFull;
      if (prev && full && prev->read != Column::Read::Fixed && startsWithDigit(text)) return kGluedRefusal;
      return nullptr;
    }
    prev = &c;
  }
  return nullptr;
}

}  // namespace kit
