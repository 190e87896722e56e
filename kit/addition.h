// The end of an addition from the keyboard: the typed record shown for
// confirmation, then stored or refused, with the program's own way of saying
// which.
#pragma once
#include "cp.h"
#include <functional>

#include "console.h"
#include "prompts.h"
#include "store.h"

namespace kit {

// The confirmation of an addition, asked until the answer is y or n: each
// asking clears the screen and puts the heading and the record (its table
// row) into the result file again.
template <class Rec>
bool confirmAddition(const Rec& r) {
  for (;;) {
    clrscr();
    outRes << "\nДобавление записи:\n"_cp;
    showRow(r);
    cputs("Добавлять запись ( y/n )?"_cp);
    int k = getch();
    if (k == 'y') return true;
    if (k == 'n') return false;
  }
}

// How a program says the end of an addition ("Отказ от добавления." or
// "Запись добавлена!").
enum class AdditionEnd {
  // The refusal goes to the result file only and the menu comes back at
  // once; the stored record is said on the screen and then in the result
  // file, and a key is awaited.
  RefusalInResult,
  // The same, but a key is awaited after the refusal too.
  KeyAfterEither,
  // Both go to the result file and then to the screen; no key is awaited.
  ResultThenScreen,
};

// The confirmation and the end of an addition: a confirmed record is stored
// by `store`, which gives false when it could not be (the store has said
// why, and nothing more is said or awaited). True when the record was stored.
bool endAddition(bool confirmed, const std::function<bool()>& store, AdditionEnd end);

template <class Rec>
bool addConfirmed(const Rec& r, const std::function<bool()>& store, AdditionEnd end) {
  return endAddition(confirmAddition(r), store, end);
}

// The addition from a file: "Введите имя файла:\n" on a cleared screen, the
// name as one word (the rest of its line dropped); a file that cannot be read
// gets the name and " - неверное имя файла!\n" on the screen and in the
// result file; otherwise `heading` to the result file, the table header,
// the load with echo, then the bottom border and summary(count) to the
// screen and the result file (and where the file stopped being readable, the
// line). Then one key.
struct FileAddition {
  std::string heading = "\nДополнение:\n"_cp;
  std::function<void()> header;                                // the table header (shap)
  std::function<LoadOutcome(const std::string& name)> load;    // the loader with echo
  const char* border = "";                                     // the bottom border
  std::function<std::string(int count)> summary = [](int n) {
    return "\nДополнено записей: "_cp + std::to_string(n) + ". \n";
  };
  // The addition through the program's loader `load(source, echo)` (with
  // echo on), in the data file's layout, shown in the table of `rows` (the
  // header, then the last row as the bottom border).
  static FileAddition into(const std::vector<const char*>& rows, LoadOutcome (*load)(const FileSource&, int echo)) {
    FileAddition how;
    how.header = [&rows] { shap(rows); };
    how.load = [load](const std::string& name) { return load(fsName(name), 1); };
    how.border = rows.back();
    return how;
  }
};
void addFromFile(const FileAddition& how);

}  // namespace kit
