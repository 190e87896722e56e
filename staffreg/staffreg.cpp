// The store of staffreg, the viewer, the report of deleted records and the
// search.
#include "cp.h"
#include "staffreg.h"

#include <iostream>

#include "fields.h"
#include "prompts.h"

namespace staffreg {

// Holds the one store of the run and the operations that only read it: the viewer, the report of
// deleted records and the search. Each operation passes its own texts or ordering to the shared
// pieces in employee. The store is defined before str, which refers to its record buffer.
employee::Store store(employee::storeSetup());
Tstr& str = store.rec();

std::optional<int16_t> lineNumber(const std::string& line) {
  std::size_t b = line.find_first_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  std::size_t e = line.find_last_not_of(' ');
  long v = 0;
  for (std::size_t i = b; i <= e; ++i) {
    if (line[i] < '0' || line[i] > '9') return std::nullopt;
    v = v * 10 + (line[i] - '0');
    // Checked after each digit, so v never grows past 327679 and cannot overflow: "40000" is
    // refused at its fifth digit.
    if (v > kit::kNum16Max) return std::nullopt;
  }
  return int16_t(v);
}

int16_t askLineNumber(kit::TypedInput& from, const std::function<void()>& prompt) {
  for (;;) {
    std::string typed = from.line(kit::TypedInput::kTypedMax, kit::TypedInput::Rest::Ask);
    if (std::optional<int16_t> v = lineNumber(typed)) return *v;
    std::cout << "(нужно число от 0 до 32767)\n"_cp;
    prompt();
  }
}

void Prosmotr() {
  employee::view(store, [](const Tstr& a, const Tstr& b) { return kit::textCompare(a.fio, b.fio) > 0; });
}

void DelRecords() {
  employee::countsReport(store.registry(), "Отдел\t\tКол-во удал. записей\n\n"_cp,
                         "\n\nОпределение кол-ва удал. записей:\n\n"
                         "Отдел\t\tКол-во удал. записей\n\n"_cp);
}

void Poisk() {
  std::optional<int16_t> no =
      employee::askDepartment(store.registry(), "Сотрудников какого отдела просмотреть?\n"_cp, true);
  if (!no) return;
  kit::clrscr();
  std::cout << "\nВведите должность для поиска:\n"_cp
            << "Имеются должности: \n"_cp;
  // The result of find can be dereferenced because askDepartment gives back only a registered
  // number. Positions are listed once per record, repeats included.
  if (!store.forEach(*store.find(*no), [](const Tstr& r) { std::cout << r.dl << "\n"; })) return;
  std::cout << "\n";
  std::string dl = kit::Cin.line(18);  // used as typed: stored positions are single words
  employee::search(store, *no, "Вывести сотрудников должности "_cp + dl + ", получающих больше "_cp, &dl);
}

}  // namespace staffreg
