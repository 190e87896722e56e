#include "layout.h"

#include <charconv>
#include <cstring>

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

bool written(const Column& c) { return c.writeWidth >= 0; }
bool startsWithDigit(std::string_view t) { return !t.empty() && t[0] >= '0' && t[0] <= '9'; }

}  // namespace

std::string LayoutBase::valueText(const Column& c, const void* rec) const {
  if (c.type != Column::Type::Text) return std::to_string(numberAt(c, rec));
  return std::string(textAt(c, rec));
}

TextReader::Got LayoutBase::read(TextReader& in, void* rec, std::size_t size, long& badLine) const {
  std::memset(rec, 0, size);
  char* base = static_cast<char*>(rec);
  bool first = true;
  auto bad = [&] {
    badLine = in.line();
    return TextReader::Bad;
  };
  // The line where the record's last field read ends: a file that ends within
  // a record, or a record that could not be written back apart, is reported
  // there, not at a line after the record's own line end.
  long fieldLine = in.line();
  auto atRecord = [&] {
    badLine = fieldLine;
    return TextReader::Bad;
  };
  std::string s;
  for (const Column& c : cols_) {
    if (c.read == Column::Read::None) continue;
    TextReader::Got g = TextReader::Ok;
    switch (c.read) {
      case Column::Read::Number: {
        long v = 0;
        g = in.number(v, first || c.crossLines);
        if (g == TextReader::End && first) return TextReader::End;
        if (g == TextReader::End) return atRecord();
        if (g != TextReader::Ok) return bad();
        if (c.type == Column::Type::I16) {
          if (v < INT16_MIN || v > INT16_MAX) return bad();
          int16_t x = static_cast<int16_t>(v);
          std::memcpy(base + c.offset, &x, sizeof x);
        } else {
          if (v < INT32_MIN || v > INT32_MAX) return bad();
          int32_t x = static_cast<int32_t>(v);
          std::memcpy(base + c.offset, &x, sizeof x);
        }
        break;
      }
      case Column::Read::Fixed: {
        if (first && in.onlyBlanksLeft()) return TextReader::End;
        if (in.column(s, std::size_t(c.readWidth)) != TextReader::Ok) return bad();
        std::size_t b = s.find_first_not_of(' ');
        s = b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
        if (s.size() > c.capacity()) return bad();
        std::memcpy(base + c.offset, s.data(), s.size());
        break;
      }
      case Column::Read::Word: {
        g = c.sameLine && !first ? in.wordOnLine(s) : in.word(s);
        if (g == TextReader::End && first) return TextReader::End;
        if (g == TextReader::End) return atRecord();
        if (g != TextReader::Ok || s.size() > c.capacity()) return bad();
        std::memcpy(base + c.offset, s.data(), s.size());
        break;
      }
      case Column::Read::None:
        break;
    }
    if (c.valid && !c.valid(c.type == Column::Type::Text ? textAt(c, rec) : std::string_view(valueText(c, rec))))
      return bad();
    first = false;
    fieldLine = in.line();
  }
  if (lineEnds_ && !in.endOfLine()) return bad();
  if (!separable(rec)) return atRecord();
  return TextReader::Ok;
}

void LayoutBase::writeLine(std::string& out, const void* rec) const {
  char num[24];
  for (const Column& c : cols_) {
    if (!written(c)) continue;
    std::string_view v;
    if (c.type == Column::Type::Text) {
      v = textAt(c, rec);
    } else {
      auto r = std::to_chars(num, num + sizeof num, numberAt(c, rec));
      v = std::string_view(num, std::size_t(r.ptr - num));
    }
    if (v.size() < std::size_t(c.writeWidth)) out.append(std::size_t(c.writeWidth) - v.size(), ' ');
    out.append(v);
  }
}

void LayoutBase::cells(std::ostream& os, const void* rec) const {
  std::size_t n = rowOrder_.empty() ? cols_.size() : rowOrder_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Column& c = cols_[rowOrder_.empty() ? i : std::size_t(rowOrder_[i])];
    if (c.cellWidth < 0) continue;
    if (c.before) os << c.before;
    if (c.type == Column::Type::Text) {
      std::string_view t = textAt(c, rec);
      if (t.size() < std::size_t(c.cellWidth)) os << std::string(std::size_t(c.cellWidth) - t.size(), ' ');
      os << t;
    } else if (c.blankZero && numberAt(c, rec) == 0) {
      os << std::string(std::size_t(c.cellWidth), ' ');
    } else {
      os << std::setw(c.cellWidth) << numberAt(c, rec);
    }
  }
  if (rowEnd_) os << rowEnd_;
}

bool LayoutBase::separable(const void* rec) const {
  const Column* prev = nullptr;
  std::size_t prevLength = 0;  // characters the previous field's value takes in the line
  for (const Column& c : cols_) {
    if (!written(c)) continue;
    std::string t = valueText(c, rec);
    std::size_t width = std::size_t(c.writeWidth);
    std::size_t length = t.size() > width ? t.size() : width;
    std::size_t padding = length - t.size();
    if (c.read == Column::Read::Word && (t.empty() || t.find_first_of(" \t") != std::string::npos)) return false;
    if (prev && prev->read == Column::Read::Fixed) {
      // The column takes readWidth characters from where it starts: what it
      // takes beyond its own value must be blanks of this field.
      if (std::size_t(prev->readWidth) < prevLength) return false;
      if (std::size_t(prev->readWidth) - prevLength > padding) return false;
    } else if (prev && padding == 0) {
      bool digitFirst = c.type == Column::Type::Text ? startsWithDigit(t) : t[0] != '-';
      if (prev->read == Column::Read::Word) return false;                   // the word would read on
      if (prev->read == Column::Read::Number && digitFirst) return false;   // the number would read on
    }
    prev = &c;
    prevLength = length;
  }
  if (prev && prev->read == Column::Read::Fixed && std::size_t(prev->readWidth) < prevLength) return false;
  return true;
}

const char* LayoutBase::refusal(std::size_t offset, std::string_view text) const {
  const Column* prev = nullptr;
  for (const Column& c : cols_) {
    if (!written(c)) continue;
    if (c.offset == offset) {
      bool full = text.size() >= std::size_t(c.writeWidth);
      if (prev && full && prev->read != Column::Read::Fixed && startsWithDigit(text)) return kGluedRefusal;
      return nullptr;
    }
    prev = &c;
  }
  return nullptr;
}

}  // namespace kit
