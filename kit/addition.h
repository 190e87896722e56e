// The end of an addition from the keyboard: the typed record shown for
// confirmation, then stored or refused, with the program's own way of saying
// which.
#pragma once
#include "cp.h"
#include <functional>

#include "console.h"
#include "prompts.h"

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

}  // namespace kit
