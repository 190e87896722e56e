// attendlg: the absences of the students of several groups of one year, in
// hours, by kind of class (lectures, practical classes, laboratory classes).
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cp.h"
#include "layout.h"
#include "registry.h"
#include "store.h"

namespace attend {

#pragma pack(push, 1)
struct Tstr {
  char fio[18];  // the student's full name
  int32_t nz;    // record-book number
  char gr[10];   // group (the group key)
  int16_t p[3];  // absences in hours: lectures, practical classes, laboratory classes
};
#pragma pack(pop)
inline constexpr int rs = 38;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 38 bytes in a group file");

// Hours of absence a kind of class may count.
inline constexpr int kMaxHours = 16;
inline constexpr int kKinds = 3;
// The kinds of class, in the order of p.
extern const char* const zan[kKinds];

// The columns: the name in the first 17 characters of a line, the record-book
// number, the group in the 9 characters after it, the three counts.
extern const kit::Layout<Tstr> layout;

// One line of a modification file: the name in the first 17 characters, the
// group in the 9 after them, the three new counts; nothing after them.
#pragma pack(push, 1)
struct Change {
  char fio[18];
  char gr[10];
  int16_t p[kKinds];
};
#pragma pack(pop)
extern const kit::Layout<Change> changeLayout;

using GroupKey = kit::TextKey<11>;
using Groups = kit::Registry<GroupKey>;

// The lines `first` to `last` (1-based, inclusive) of every span, in the
// order given (ascending, not overlapping), exactly as the file holds them,
// each with its own line end; a last line without one gets CR LF. Nothing,
// with errno in `err`, when the file cannot be read.
std::optional<std::string> linesOf(const kit::FileSource& src, const std::vector<std::pair<long, long>>& spans,
                                   int& err);

// The group store with the records the load leaves out: their lines are kept
// as the data file holds them and written back after the groups, so nothing
// the user typed into the data file is lost and it can be corrected there.
class Store : public kit::GroupStore<Tstr, GroupKey> {
 public:
  using GroupStore::GroupStore;
  kit::LoadOutcome load(const kit::FileSource& src, bool echo) override;

 protected:
  bool keptLines(std::string& lines, int& err) const override;

 private:
  std::string kept_;    // the left-out records' lines, in file order
  int keptError_ = 0;  // the left-out lines could not be read again: no write-back
};

extern Store store;
extern Tstr& str;                          // the record buffer
extern const std::vector<const char*> sh;  // the table header; the last row closes a table

inline const Groups& groups() { return store.registry(); }
inline int kg() { return store.count(); }
inline int32_t ks(int pos) { return store.registry().counter(pos); }

// One record as a table row (69 characters), a line end, and a flush.
std::ostream& operator<<(std::ostream& os, const Tstr& r);

void shap();  // the table header: every row of sh but the bottom border, result file then screen

// The loader's check: each count above the limit is reported (the record as
// a row, the message, a key); false when the record must be left out.
bool checkCounts(const Tstr& r);
// What checkCounts() says of a record, as a note of the check; empty when
// its counts are within the limit.
std::string countsNote(const Tstr& r);

// A student's total of absences (32-bit, so no sum of counts wraps).
int32_t SumProp(Tstr st);

// A group chosen by its number in the list after `question`; with no group
// registered it says so and gives nothing. Gives the registry position.
std::optional<int> chooseGroup(const char* question);

void ViewData();  // '1' view a group, ordered by name
void Poisk();     // '2' students with or without absences
void Sort();      // '3' students ordered by total absences
void Modif();     // '4' new absence counts, from a file or the keyboard

}  // namespace attend
