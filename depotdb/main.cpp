// The shell's parameters of depotdb: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "depot.h"
#include "shell.h"

using namespace depot;

// Fills one kit::ShellConfig with the texts, the store, the loader and the menu, then hands it to
// kit::runShell, whose return value becomes the exit status. No data is loaded and no menu drawn
// while it is being filled: ReadData, the menu drawing and the operations are only stored as
// callbacks. The help texts repeat menu keys and file formats, so a change to either has to be
// carried into them too.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 13;
  c.title = {"\n\n\t\t\t\tВариант 15.\n\n\n"_cp,
             "\n\t\tСистема обработки данных о наличии товара на складах.\n"_cp,
             "\n\t\t\t  Учет товаров на складах, 2026\n"_cp,
             "\n\n  Введите имя файла данных, или просто нажмите Enter для выхода: "_cp};
  c.entry = kit::NameEntry::Line;
  // The shell gets the address of the same object that the reports read by name, so both work on
  // one set of records.
  c.store = &store;
  c.load = ReadData;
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
  // Each key has to match the number drawMenu prints for it, as the two lists are written
  // separately. Item 2 turns the pause off, so a refused addition or Esc leads straight back to
  // the menu.
  c.items = {
      {.key = '1', .run = Prosmotr},
      {.key = '2', .run = Dop, .pause = false},
      {.key = '3', .run = Udalenie},
      {.key = '4', .run = Poisk},
      {.key = '5', .run = Details},
      {.key = '6', .run = Sort},
  };
  c.help.summary = "учет товаров на складах"_cp;
  c.help.about =
      "Программа хранит сведения о товарах на пронумерованных складах: наименование, артикул, изготовитель, "
      "количество и цену. Она показывает товары склада таблицей, добавляет их с клавиатуры и из файла, удаляет "
      "по файлу и с клавиатуры, ищет товар, считает количество и стоимость товара с артикулом и упорядочивает "
      "склады по его количеству. Каждая таблица и каждый отчет идут и в файл rezult.rez."_cp;
  c.help.data.layout = &layout;
  c.help.data.use =
      "Пример - examples/depotdb/sklad.dat. Номера, количество и цена разделяются пробелами; наименование и "
      "изготовитель занимают свои столбцы целиком, вместе с пробелами внутри."_cp;
  c.help.groupedBy = "по номеру склада"_cp;
  c.help.entries = {
      {.title = "Файл дополнений"_cp,
       .use = "Пункт 2, затем 2: каждый товар файла добавляется на свой склад (новый номер - новый склад) и показывается "
       "строкой таблицы. Пример - examples/depotdb/dopoln.txt."_cp},
      {.title = "Файл удалений"_cp,
       .use = "Пункт 3, затем 1: для каждой пары удаляются товары склада с этим артикулом; неизвестный склад или "
       "артикул сообщается, и файл читается дальше. Пример - examples/depotdb/udal.txt."_cp,
       .layout = &deletionLayout,
       .notes = "Пара, которую не удается прочитать (буква, число вне поля, файл кончился посреди пары), останавливает "
       "чтение с номером строки; сделанное до нее остается."_cp},
  };
  // The backslashes are doubled so that printf, not C++, makes Enter and Esc of them. After the
  // file name, 112 is two answers: item 1, then warehouse 12.
  c.help.example = "printf 'sklad.dat\\n112\\n \\033' | depotdb";
  c.help.exampleAbout =
      "Склад 12 таблицей (пункт 1, номер 12, Enter), пробел - обратно в меню, Esc - выход; в каталоге с копией "
      "образцов:"_cp;
  return kit::runShell(c, argc, argv);
}
