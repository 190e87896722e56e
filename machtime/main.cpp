// The shell's parameters of machtime: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "machtime.h"
#include "shell.h"

using namespace machtime;

// Only fills in the configuration; the work is done by runShell, which calls back into the
// functions and objects named here.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 14;
  c.title = {"\n\t\tСистема обработки данных о загрузке ЭВМ ВЦ.\n"_cp,
             "\n\t\t\t  Учет работы программистов на ЭВМ, 2026\n"_cp,
             "\n\n\t\t\t\tВариант 18.\n\n\n"_cp,
             "\n\n  Введите имя файла данных, или просто нажмите Enter для выхода: "_cp};
  c.entry = kit::NameEntry::Line;
  // This must be the store that MakeBinFiles loads into, since the menu functions read that global
  // directly and not through the configuration.
  c.store = &store;
  c.load = MakeBinFiles;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  // Prints text only. The digits shown have to be kept in step with the keys in the items below,
  // as nothing ties the two together.
  c.drawMenu = [] {
    std::cout << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Дополнение\n"_cp
              << "3. Удаление\n"_cp
              << "4. Сведения о кол-вах выходов программистов на ЭВМ\n"_cp
              << "5. Определение ЭВМ с мин. и макс. временем загрузки\n"_cp;
  };
  // Deletion waits for a key itself when its work is done, so its item turns the pause off.
  // Viewing returns right after closing its table and leaves the pause setting alone.
  c.items = {
      {.key = '1', .run = Prosmotr},
      {.key = '2', .run = Dop, .pause = false},
      {.key = '3', .run = Udalenie, .pause = false},
      {.key = '4', .run = Vihods, .pause = false},
      {.key = '5', .run = VremyaZagr},
  };
  c.help.summary = "учет работы программистов на ЭВМ вычислительного центра"_cp;
  c.help.about =
      "Программа хранит выходы программистов на машины вычислительного центра: кто, на какой ЭВМ, с каким "
      "шифром, в какой день и с какого по какое время работал. Она показывает выходы на машину таблицей, самые "
      "долгие первыми, добавляет их с клавиатуры и из файла, удаляет все выходы программиста на машину, считает "
      "выходы каждого программиста и находит машины с наибольшей и наименьшей загрузкой. Каждая таблица и "
      "каждый отчет идут и в файл rezult.rez."_cp;
  // The help gets the very layout the loader reads with, so a column changed there is changed in
  // the help as well.
  c.help.data.layout = &layout;
  c.help.data.use =
      "Пример - examples/machtime/evm.dat. Строка с временем, которое не время, без слова или с текстом после "
      "времени конца останавливает загрузку на своем номере строки."_cp;
  c.help.groupedBy = "по номеру ЭВМ"_cp;
  // The addition file names no layout because it has the data file's format; the deletion file has
  // its own and passes it.
  c.help.entries = {
      {.title = "Файл дополнений"_cp,
       .use = "Пункт 2, затем 2: каждый выход файла добавляется к своей машине (новый номер - новая машина) и "
       "показывается строкой таблицы. Пример - examples/machtime/dopoln.txt."_cp},
      {.title = "Файл удалений"_cp,
       .use = "Пункт 3, затем 1: по каждой строке удаляются все выходы программиста на машину; неизвестная машина или "
       "имя, которого на ней нет, сообщаются, и файл читается дальше. Пример - examples/machtime/udal.txt."_cp,
       .layout = &deletionLayout,
       .notes = "Строка, которая не число и имя, останавливает чтение с номером строки; сделанное до нее остается."_cp},
  };
  // The doubled backslashes leave \n and \033 in the shown text, for printf to turn into line ends
  // and Esc. In 112 the first digit is the menu key and the other two are the machine number,
  // ended by the line end.
  c.help.example = "printf 'evm.dat\\n112\\n \\033' | machtime";
  c.help.exampleAbout =
      "Выходы на ЭВМ 12 (пункт 1, номер 12, Enter), пробел - обратно в меню, Esc - выход; в каталоге с копией "
      "образцов:"_cp;
  // The shell's result becomes the exit status of the program. The configuration is a local of
  // main, so it lives until the shell returns.
  return kit::runShell(c, argc, argv);
}
