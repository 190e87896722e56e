// A record's columns, declared once: how each field is read from a line of
// the data file, how it is written back, how it stands in a table row and
// which typed texts it must refuse. The reader, the writer, the row writer
// and the entry checks of a program all come from this one description.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cp.h"
#include "textreader.h"

namespace kit {

struct Column {
  enum class Type : uint8_t { I16, I32, Text };
  enum class Read : uint8_t {
    Number,  // a decimal integer after blanks
    Fixed,   // the next `readWidth` characters, blanks trimmed
    Word,    // one blank-delimited word
    Rest,    // the rest of the line (at most `readWidth` characters of it), blanks trimmed
    None,    // not in the data file (computed by the program)
  };

  Type type = Type::I16;
  std::size_t offset = 0;  // in the record
  std::size_t size = 0;    // bytes of the field
  Read read = Read::Number;
  int readWidth = 0;       // Fixed: characters of the column
  bool crossLines = false; // the field may stand after line ends (the first field does)
  bool sameLine = false;   // a word that must stand on the line of the field before it
  int writeWidth = -1;     // right-aligned width in the written line; -1: not written
  const char* before = nullptr;  // the separator before its cell in a table row
  int cellWidth = -1;      // right-aligned width of its cell; -1: no cell
  bool blankZero = false;  // a 0 is shown as a blank cell
  bool (*valid)(std::string_view) = nullptr;  // a value read that is malformed
  bool blankWhenFull = false;  // a value that fills its written width gets one blank before it
  bool wholeWord = false;      // a number must end at white space or the end of the file
  // What the column is, for the help: a short name and what it means (code
  // page 866). The help lists every column of a layout by these.
  const char* label = nullptr;
  const char* meaning = nullptr;

  // Builders.
  Column& write(int width) { writeWidth = width; return *this; }
  Column& cell(const char* sep, int width) { before = sep; cellWidth = width; return *this; }
  Column& zeroBlank() { blankZero = true; return *this; }
  Column& acrossLines() { crossLines = true; return *this; }
  Column& onSameLine() { sameLine = true; return *this; }
  Column& check(bool (*f)(std::string_view)) { valid = f; return *this; }
  Column& computed() { read = Read::None; return *this; }
  // Written with one blank before a value that fills (or passes) its width,
  // so that it never runs into the field before it; shorter values keep the
  // width.
  Column& spacedWhenFull() { blankWhenFull = true; return *this; }
  // A number that stands as a word of its own: "12x" is no number.
  Column& asWord() { wholeWord = true; return *this; }
  // The column's name and meaning in the help.
  Column& named(const char* name, const char* what = nullptr) { label = name; meaning = what; return *this; }

  std::size_t capacity() const { return size - 1; }  // characters a text field holds
};

namespace layout_detail {
template <class Rec, class M>
std::size_t offsetOf(M Rec::*m) {
  static const Rec probe{};
  return std::size_t(reinterpret_cast<const char*>(&(probe.*m)) - reinterpret_cast<const char*>(&probe));
}
}  // namespace layout_detail

// A number field: 16-bit or 32-bit signed.
template <class Rec, class T>
Column num(T Rec::*m) {
  static_assert(std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>, "numbers are 16 or 32 bits");
  Column c;
  c.type = std::is_same_v<T, int16_t> ? Column::Type::I16 : Column::Type::I32;
  c.offset = layout_detail::offsetOf(m);
  c.size = sizeof(T);
  return c;
}
// One element of a number array field (marks, salaries by month).
template <class Rec, class T, std::size_t N>
Column num(T (Rec::*m)[N], std::size_t i) {
  static_assert(std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>, "numbers are 16 or 32 bits");
  Column c;
  c.type = std::is_same_v<T, int16_t> ? Column::Type::I16 : Column::Type::I32;
  c.offset = layout_detail::offsetOf(m) + i * sizeof(T);
  c.size = sizeof(T);
  return c;
}
// A text field read as a fixed column of `width` characters.
template <class Rec, std::size_t N>
Column col(char (Rec::*m)[N], int width) {
  Column c;
  c.type = Column::Type::Text;
  c.offset = layout_detail::offsetOf(m);
  c.size = N;
  c.read = Column::Read::Fixed;
  c.readWidth = width;
  return c;
}
// A text field read as one blank-delimited word (at most N-1 characters).
template <class Rec, std::size_t N>
Column word(char (Rec::*m)[N]) {
  Column c = col(m, 0);
  c.read = Column::Read::Word;
  return c;
}
// A text field that takes the rest of its line: at most N-1 characters of
// it are read, the rest of a longer line is passed over.
template <class Rec, std::size_t N>
Column rest(char (Rec::*m)[N]) {
  Column c = col(m, int(N - 1));
  c.read = Column::Read::Rest;
  return c;
}

// The quotation marks of a reader's fault (TextReader::Fault::reason),
// which code page 866 has no form for: put in by withQuotes() where the text
// is shown, as « and » (UTF-8) or as '"'.
inline constexpr const char* kQuoteOpen = "\x01";
inline constexpr const char* kQuoteClose = "\x02";
inline std::string withQuotes(std::string text, const char* open, const char* close) {
  std::string out;
  for (char ch : text) {
    if (ch == kQuoteOpen[0]) out += open;
    else if (ch == kQuoteClose[0]) out += close;
    else out += ch;
  }
  return out;
}

// The untyped core of a layout (the byte image of a record).
class LayoutBase {
 public:
  LayoutBase(std::vector<Column> cols, const char* rowEnd, bool lineEnds, std::vector<int> rowOrder = {})
      : cols_(std::move(cols)), rowEnd_(rowEnd), lineEnds_(lineEnds), rowOrder_(std::move(rowOrder)) {}

  // One record from the reader into `rec` (zeroed first): Ok, End (no record
  // begins: only blanks and line ends are left) or Bad, with the line at
  // fault; then in.fault() says where in it (line, column) and why, naming
  // the field by its label.
  TextReader::Got read(TextReader& in, void* rec, std::size_t size, long& badLine) const;
  // The record as a data-file line, without the line end, appended to `out`.
  void writeLine(std::string& out, const void* rec) const;
  // The row cells of the record and the row's end, no line end.
  void cells(std::ostream& os, const void* rec) const;
  // The note under a prompt for a typed text that the field at `offset` must
  // refuse (it would not read back from the data file), or nullptr.
  const char* refusal(std::size_t offset, std::string_view text) const;
  // True when the record would read back from its written line unchanged.
  bool separable(const void* rec) const;
  // The column whose value would not read back apart from its neighbour's,
  // or -1 when the record is separable.
  int inseparableAt(const void* rec) const;

  const std::vector<Column>& columns() const { return cols_; }
  // A record ends with its line (otherwise records follow one another
  // across line ends).
  bool lineEnds() const { return lineEnds_; }

 private:
  // The same for a record just read, with the characters of each text
  // field as read (in the order of the columns).
  int inseparableAt(const void* rec, const std::size_t* readLengths) const;
  std::vector<Column> cols_;
  const char* rowEnd_;
  bool lineEnds_;
  std::vector<int> rowOrder_;  // the columns' order in a row, where it differs from the line's
};

// The note written under a prompt whose text fills its whole column and
// begins with a digit (it would run into the number before it).
inline constexpr const char* kGluedRefusal = "(текст во всю ширину поля не может начинаться с цифры)\n"_cp;

template <class Rec>
class Layout : public LayoutBase {
 public:
  // `rowEnd`: written after the last cell of a row. `lineEnds`: a record ends
  // with its line (only blanks and tabs may stand between its last field and
  // the line end); otherwise the next record may follow on the same line.
  // `rowOrder`: the indices of the columns in the order of the row's cells,
  // where a row shows them in another order than the line.
  Layout(std::vector<Column> cols, const char* rowEnd, bool lineEnds, std::vector<int> rowOrder = {})
      : LayoutBase(std::move(cols), rowEnd, lineEnds, std::move(rowOrder)) {}

  TextReader::Got read(TextReader& in, Rec& r, long& badLine) const {
    return LayoutBase::read(in, &r, sizeof r, badLine);
  }
  void writeLine(std::string& out, const Rec& r) const { LayoutBase::writeLine(out, &r); }
  // One table row: the cells, the row's end, a line end; then a flush.
  std::ostream& row(std::ostream& os, const Rec& r) const {
    cells(os, &r);
    os << '\n';
    os.flush();
    return os;
  }
  using LayoutBase::cells;
  void cells(std::ostream& os, const Rec& r) const { LayoutBase::cells(os, &r); }
  template <class M>
  const char* refusal(M Rec::*m, std::string_view text) const {
    return LayoutBase::refusal(layout_detail::offsetOf(m), text);
  }
};

}  // namespace kit
