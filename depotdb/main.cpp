// The shell's parameters of depotdb: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "depot.h"

using namespace depot;

int main() {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 13;
  c.title = {"\n\n\t\t\t\tВариант 15.\n\n\n"_cp,
             "\n\t\tСистема обработки данных о наличии товара на складах.\n"_cp,
             "\n\t\t\t  Учет товаров на складах, 2026\n"_cp,
             "\n\n  Введите имя файла данных, или просто нажмите Enter для выхода: "_cp};
  c.entry = kit::NameEntry::Line;
  c.store = &store;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  c.drawMenu = [] {
    std::cout << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Дополнение\n"_cp
              << "3. Удаление\n"_cp
              << "4. Поиск\n"_cp
              << "5. Информация о товаре\n"_cp
              << "6. Упорядочение складов\n"_cp;
  };
  c.items = {
      {'1', Prosmotr}, {'2', Dop, false, false}, {'3', Udalenie}, {'4', Poisk}, {'5', Details}, {'6', Sort},
  };
  return kit::runShell(c);
}
