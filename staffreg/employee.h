// The employee record shared by staffreg and staffdir: the record, the
// data-file line (reader and writer), the table row and header rows, the
// departments with their group files "Dep<number>.typ" and a counter beside
// each, the department prompt, and the pieces both programs' operations are
// made of (the viewer, the search by salary and year of birth, the report of
// the counters). A data file written by one of the two programs is read by
// the other unchanged.
#pragma once
#include "cp.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "layout.h"
#include "registry.h"
#include "store.h"

namespace employee {

#pragma pack(push, 1)
struct Tstr {
  char fio[21];   // surname and initials
  int16_t no;     // department number: the group key
  char dl[16];    // position (job title), one word
  int16_t godR;   // year of birth
  int16_t oklad;  // salary
  int16_t tn;     // personnel number
};
#pragma pack(pop)

inline constexpr int rs = 45;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 45 bytes in a group file");

// The name column of a data-file line: its first 17 characters. A longer
// name cannot be read back from the data file.
inline constexpr std::size_t kNameColumn = 17;

// The columns: the name in the first 17 characters of a line (written in
// 15), then department, position (one word), year of birth (with one blank
// before a year that fills its 5), salary and personnel number; a record
// ends with its line.
const kit::Layout<Tstr>& layout();

// The table: caption row, five header rows, and the bottom border last.
extern const std::vector<const char*> sh;

// One record as a table row (71 characters), a line end, and a flush.
std::ostream& operator<<(std::ostream& os, const Tstr& r);

// Rows 1 to 6 of the table (result file, then screen, row by row).
void shap();

// ---- the departments ----

using Departments = kit::Registry<int16_t>;
// The departments in order of first appearance, each with its group file
// and the program's counter (records deleted, records added).
using Store = kit::GroupStore<Tstr, int16_t>;

// The store's setup; `onStored` is called for every record a load stores.
Store::Setup storeSetup(std::function<void(Tstr&, int)> onStored = nullptr);

// Shown after "Имеются отделы: " while no department is registered.
extern const char* const kNoDepartments;

// "Имеются отделы: " and the registered numbers in registry order, ", "
// between them and ". \n" after the last (kNoDepartments when none).
void writeDepartments(const Departments& reg);

// The department number typed into the numeric field at column 1, row 6
// (lower, where the list above has reached row 6 or passed it).
int16_t readDepartmentNumber();

// The department prompt: `first` and the list, the number, a cleared
// screen; a number that is not registered gets "\nТакого отдела не
// существует!\n" and the prompt again below it, until a registered one is
// typed. With `clearFirst` the screen is cleared before the first asking.
// With no department registered it says so and gives nothing.
std::optional<int16_t> askDepartment(const Departments& reg, const std::string& first, bool clearFirst);

// ---- operations both programs have ----

// The viewer: a department chosen, its records ordered by the exchange
// procedure with `after` ("a belongs after b"), the table on the screen and
// in the result file; the bottom border without a line end.
void view(Store& store, bool (*after)(const Tstr& a, const Tstr& b));

// The search in the department `no`: `lead`, then the bounds typed (salary
// above and below, year of birth after and before, all strict), the heading
// in the result file, and the table of the records that fit (with
// `position`, only those holding it exactly).
void search(Store& store, int16_t no, const std::string& lead, const std::string* position);

// The counters of all departments, largest first in the exchange
// procedure's order: `screenHeading` to the screen, `resultHeading` to the
// result file, then one line per department.
void countsReport(const Departments& reg, const std::string& screenHeading, const std::string& resultHeading);

}  // namespace employee
