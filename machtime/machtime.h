// machtime: programmers' visits to the machines of a computing centre.
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cp.h"
#include "layout.h"
#include "prompts.h"
#include "store.h"

namespace machtime {

#pragma pack(push, 1)
struct Tstr {
  int16_t ne;      // machine number (the group key)
  char fio[18];    // programmer's name
  char shifr[8];   // code of the visit, one word
  char data[12];   // date, one word
  char t1[8];      // start time, hh-mm
  char t2[8];      // end time, hh-mm
  int16_t inter;   // length of the visit in minutes, from t1 and t2
};
#pragma pack(pop)

inline constexpr int rs = 58;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 58 bytes in a group file");

// One entry of the visit counts: a programmer and the number of visits.
struct TStr1 {
  char fio[18];  // the programmer
  int32_t kv;  // the number of visits
};

// Characters a typed text may have: name, code, date, time.
inline constexpr std::size_t kFioTyped = 17, kShifrTyped = 5, kDataTyped = 8, kTimeTyped = 5;

// The columns: data-file line, table row.
extern const kit::Layout<Tstr> layout;

// One line of a deletion file: a machine number, then the name in the 17
// characters right after it; the line ends there.
struct Deletion {
  int16_t ne;
  char fio[kFioTyped + 1];
};
extern const kit::Layout<Deletion> deletionLayout;
// The machines in order of first appearance, their group files, the record buffer.
using Store = kit::GroupStore<Tstr, int16_t>;
extern Store store;
extern Tstr& str;
extern const std::vector<const char*> sh;  // table header; the last row closes a table

inline const kit::Registry<int16_t>& evms() { return store.registry(); }
inline int ke() { return store.count(); }
inline bool isEvm(int16_t n) { return store.has(n); }
// The registry position of a registered machine.
inline int posOf(int16_t n) { return *store.find(n); }

// The minutes from t1 to t2 (times hh-mm); a visit past midnight counts on
// into the next day. 0 when either is no time of day.
int DiffTime(const char* t1, const char* t2);

// One record as a table row (66 characters), then a line end and a flush.
std::ostream& operator<<(std::ostream& os, const Tstr& r);

// The loader: a data file (or an addition file, same format) into the group
// files; each record gets its length; with show_rec each record stored is
// also written as a table row.
kit::LoadOutcome MakeBinFiles(const kit::FileSource& src, int show_rec);

void shap();  // the table header: every row of sh but the bottom border, result file then screen

// What stands before the list of machines in a machine prompt.
inline const char* const kEvmsLabel = "Имеются ЭВМ: "_cp;
// The machine list under a prompt: "Имеются ЭВМ: 12, 3. "
kit::KeyPrompt evmPrompt(const char* first);

// Machine choice: asks with `prompt` until a registered machine is typed.
// With no machine registered it says so (and with `waitWhenNone` waits for
// a key) and gives nothing.
std::optional<int16_t> ChooseEvm(const char* prompt, bool waitWhenNone);

void Prosmotr();    // '1' view a machine
void Dop();         // '2' add visits
void Udalenie();    // '3' delete visits
void Vihods();      // '4' visit counts per programmer
void VremyaZagr();  // '5' machines with the largest and smallest load

}  // namespace machtime
