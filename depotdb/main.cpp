// The shell's parameters of depotdb: colours, title screen, name entry, load,
// menu and write-back.
#include <iostream>

#include "depot.h"

using namespace depot;

int main() {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 13;
  c.title = {"\n\n\t\t\t\tВариант 15.\n\n\n",
             "\n\t\tСистема обработки данных о наличии товара на складах.\n",
             "\n\t\t\t  Учет товаров на складах, 2026\n",
             "\n\n  Введите имя файла данных, или просто нажмите Enter для выхода: "};
  c.entry = kit::NameEntry::Line;
  c.load = [] { return ReadData(kit::FIDS, 0); };
  c.loadFailure = "\nНе удается открыть файл данных!\n";
  c.drawMenu = [] {
    std::cout << "\n\n\n\n\n\tМеню:\n\n"
              << "1. Просмотр данных\n"
              << "2. Дополнение\n"
              << "3. Удаление\n"
              << "4. Поиск\n"
              << "5. Информация о товаре\n"
              << "6. Упорядочение складов\n";
  };
  c.items = {
      {'1', Prosmotr}, {'2', Dop, false, false}, {'3', Udalenie}, {'4', Poisk}, {'5', Details}, {'6', Sort},
  };
  c.writeBack = kit::writeBackOf(sklads, GetFileName, str, dataLine);
  c.groupFiles = kit::groupFilesOf(sklads, GetFileName);
  return kit::runShell(c);
}
