// The store of staffdir and its operations: the viewer, the additions from
// the keyboard and from a file, the report of added records and the search.
#include "cp.h"
#include "staffdir.h"

#include <cstring>
#include <iostream>

#include "console.h"
#include "fields.h"
#include "addition.h"
#include "prompts.h"
#include "session.h"

namespace staffdir {

employee::Store store(employee::storeSetup([](Tstr&, int pos) { ++newrecs(pos); }));
Tstr& str = store.rec();

kit::LoadOutcome WriteBinary(const kit::FileSource& src, int show_rec) {
  return store.load(src, show_rec != 0);
}

void Prosmotr() {
  employee::view(store, [](const Tstr& a, const Tstr& b) { return a.tn > b.tn; });
}

namespace {

// The longest position an addition stores.
constexpr std::size_t kPositionStored = 13;

// A department number of 1 or more, registered or not; asked again on a
// cleared screen while it is 0.
int16_t askNewDepartment() {
  for (;;) {
    kit::clrscr();
    std::cout << "Введите номер отдела:\n"_cp;
    employee::writeDepartments(store.registry());
    int16_t no = employee::readDepartmentNumber();
    kit::clrscr();
    if (no >= 1) return no;
  }
}

// A number typed at column 1, row 2 under `prompt`, asked again on a
// cleared screen until it lies between `lowest` and `highest`.
int16_t askInRange(const char* prompt, int lowest, int highest) {
  for (;;) {
    kit::clrscr();
    std::cout << prompt;
    int16_t v = kit::ReadNum16(1, 2);
    if (v >= lowest && v <= highest) return v;
  }
}

// The name as typed, 1 to 17 characters: the data file's name column holds
// no more, and blanks at its ends would not come back from it.
std::string askName() {
  return kit::askLine([] { std::cout << "Введите ФИО:\n"_cp; }, kit::TypedInput::kTypedMax,
                      [](const std::string& s) -> const char* {
                        if (s.size() > employee::kNameColumn) return "(в файле данных ФИО не длиннее 17 знаков)\n"_cp;
                        return kit::nameCheck(s);
                      },
                      kit::StdIn, kit::TypedInput::Rest::Ask);
}

// The position: the first 13 characters typed, not empty, one word (the
// data file holds the position as one word).
std::string askPosition() {
  std::string typed = kit::askLine([] { std::cout << "Введите должность:\n"_cp; }, kit::TypedInput::kTypedMax,
                                   [](const std::string& s) -> const char* {
                                     std::string dl = s.substr(0, kPositionStored);
                                     if (dl.empty()) return "";
                                     if (dl.find(' ') != std::string::npos)
                                       return "(должность - одно слово, без пробелов)\n"_cp;
                                     return nullptr;
                                   },
                                   kit::StdIn, kit::TypedInput::Rest::Ask);
  return typed.substr(0, kPositionStored);
}

void addFromKeyboard() {
  std::memset(static_cast<void*>(&str), 0, sizeof str);
  str.no = askNewDepartment();
  kit::setText(str.fio, askName());
  kit::setText(str.dl, askPosition());
  str.godR = askInRange("Введите год рождения:\n"_cp, 1800, 9999);
  str.oklad = askInRange("Введите оклад:\n"_cp, 1, 32000);
  str.tn = askInRange("Введите табельный номер:\n"_cp, 1, 32000);
  kit::addConfirmed(
      str,
      [] {
        std::optional<int> pos = store.append(str);
        if (pos) ++newrecs(*pos);
        return pos.has_value();
      },
      kit::AdditionEnd::KeyAfterEither);
}

void addFromFile() {
  kit::FileAddition how = kit::FileAddition::into(employee::sh, WriteBinary);
  how.heading = "Дополнение:\n"_cp;
  how.summary = [](int n) { return "\nДополнено "_cp + std::to_string(n) + " записей. \n"_cp; };
  kit::addFromFile(how);
}

}  // namespace

void Dop() { kit::chooseAddition(addFromKeyboard, addFromFile); }

void NewRecords() {
  employee::countsReport(store.registry(), "Отдел\t\tКол-во новых записей\n\n"_cp,
                         "\n\nОпределение кол-ва новых записей:\n\n"
                         "Отдел\t\tКол-во новых записей\n\n"_cp);
}

void Poisk() {
  std::optional<int16_t> no =
      employee::askDepartment(store.registry(), "Сотрудников какого отдела просмотреть?\n"_cp, true);
  if (!no) return;
  kit::clrscr();
  employee::search(store, *no, "Вывести сотрудников, получающих больше "_cp, nullptr);
}

}  // namespace staffdir
