// paysheet: the salaries of a firm's employees for the three months of the
// first quarter, by department, with average salaries. The data file is only
// read: changes go into the group files and last for the run.
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cp.h"
#include "layout.h"
#include "store.h"

namespace pay {

#pragma pack(push, 1)
struct Tstr {
  int16_t no;     // department number (the group key)
  char fio[19];   // surname and initials
  char dl[19];    // position
  int16_t zp[3];  // salary for January, February, March
  int16_t tn;     // personnel number
};
#pragma pack(pop)

inline constexpr int rs = 48;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 48 bytes in a group file");
// Characters of the name and position columns of a line.
inline constexpr std::size_t kColumn = 18;

// The columns of a data-file line and of a table row.
extern const kit::Layout<Tstr> layout;

// One line of a modification file: a department, a name (the 18 characters
// right after the number) and the three new salaries.
struct Change {
  int16_t no;
  char fio[kColumn + 1];
  int16_t zp[3];
};
extern const kit::Layout<Change> changeLayout;

// The departments in order of first appearance, their group files and the
// record buffer.
using Store = kit::GroupStore<Tstr, int16_t>;
extern Store store;
extern Tstr& str;
extern const std::vector<const char*> sh;  // table header; the last row closes a table
extern const char* const months[3];        // "Январь", "Февраль", "Март"

inline const char* const kDataFile = "paysheet.dat";

inline int ko() { return store.count(); }
inline bool isOtdel(int16_t no) { return store.has(no); }
// The registry position of a registered department.
inline int posOf(int16_t no) { return *store.find(no); }

// The quarterly total, in 32 bits: three 16-bit salaries never wrap.
inline int32_t summa(const Tstr& st) { return int32_t(st.zp[0]) + st.zp[1] + st.zp[2]; }

// One table row, the quarterly total after its right border, a line end,
// then a flush.
std::ostream& operator<<(std::ostream& os, const Tstr& r);

void shap();  // the table header: every row of sh but the bottom border, result file then screen

// The department prompt: `first` and the list of departments, then the
// number, all of it again until a registered department is typed. With no
// department registered it says so and gives nothing.
std::optional<int16_t> chooseOtdel(const char* first);

void Prosmotr();  // '1' view a department by quarterly total
void Modif();     // '2' new salaries from a modification file or the keyboard
void SredZP();    // '3' average salary of a month

}  // namespace pay
