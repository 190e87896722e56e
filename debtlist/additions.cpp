// Adding students, from the keyboard or from a file in the data file's
// layout. The data file is not rewritten: what is added lasts for the run.
#include "cp.h"
#include "debtlist.h"

#include <string>

#include "console.h"
#include "addition.h"
#include "prompts.h"

namespace debtlist {

namespace {

void addFromFile() { kit::addFromFile(kit::FileAddition::into(sh, ReadData)); }

void addFromKeyboard() {
  student::typeStudent(store.registry(), str, "Введите название группы.\n"_cp, true);
  str.kz = debts(str);
  kit::addConfirmed(str, [] { return store.append(str).has_value(); }, kit::AdditionEnd::ResultThenScreen);
}

}  // namespace

void Dop() {
  kit::chooseAddition(addFromKeyboard, addFromFile,
                      "\n(Добавленные студенты учитываются до выхода из программы;\n"
                      " файл данных при выходе не изменяется.)\n"_cp);
}

}  // namespace debtlist
