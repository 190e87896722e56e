// Adding students, from the keyboard or from a file in the data file's
// layout. The data file is not rewritten: what is added lasts for the run.
#include "cp.h"
#include "debtlist.h"

#include <iostream>
#include <string>

#include "console.h"
#include "fields.h"
#include "prompts.h"

namespace debtlist {

namespace {

void addFromFile() {
  kit::FileAddition how;
  how.header = shap;
  how.load = [](const std::string& name) { return ReadData(name, 1); };
  how.border = sh.back();
  how.summary = [](int n) { return "\nДополнено записей: "_cp + std::to_string(n) + ". \n"; };
  kit::addFromFile(how);
}

void addFromKeyboard() {
  student::typeStudent(store.registry(), str, "Введите название группы.\n"_cp, true);
  str.kz = debts(str);
  student::storeAdded(store, str, kit::confirmAddition(str));
}

}  // namespace

void Dop() {
  int k = kit::pickKey(
      "Дополнять с клавиатуры.....1\n"
      "Дополнять из файла.........2\n"
      "Esc - в главное меню\n"
      "\n(Добавленные студенты учитываются до выхода из программы;\n"
      " файл данных при выходе не изменяется.)\n"_cp,
      "12", true, true);
  if (k == '1') addFromKeyboard();
  if (k == '2') addFromFile();
}

}  // namespace debtlist
