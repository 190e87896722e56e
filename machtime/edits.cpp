// The operations that change the group files: adding visits from the
// keyboard or from an addition file, and deleting all visits of a programmer
// on a machine, by lines of a deletion file or typed at the keyboard.
#include "cp.h"
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "clock.h"
#include "addition.h"
#include "console.h"
#include "typedinput.h"
#include "fields.h"
#include "filepass.h"
#include "machtime.h"

namespace machtime {

namespace {

void addFromFile() { kit::addFromFile(kit::FileAddition::into(sh, MakeBinFiles)); }

// Code, date and times are single words in the data file: a blank in one
// would split it there.
const char* const kOneWord = "(пробелы здесь недопустимы)\n"_cp;
const char* const kClockForm = "(время вводится как ЧЧ-ММ: часы от 00 до 23, минуты от 00 до 59)\n"_cp;

bool hasBlank(const std::string& s) { return s.find_first_of(" \t") != std::string::npos; }

// A typed word for the record, asked again while it is empty or has a blank.
std::string askWord(const char* prompt, std::size_t max) {
  return kit::askLine([&] { std::cout << prompt; }, max, [](const std::string& typed) -> const char* {
    if (typed.empty()) return "";
    return hasBlank(typed) ? kOneWord : nullptr;
  });
}

// A typed time: exactly hh-mm, asked again otherwise.
std::string askTime(const char* prompt) {
  return kit::askLine([&] { std::cout << prompt; }, kTimeTyped, [](const std::string& typed) -> const char* {
    if (typed.size() == kTimeTyped && kit::isClockTime(typed)) return nullptr;
    if (typed.empty()) return "";
    return hasBlank(typed) ? kOneWord : kClockForm;
  });
}

void addFromKeyboard() {
  std::memset(&str, 0, sizeof str);

  const kit::KeyPrompt machine{
      .first = "Введите номер ЭВМ: \n"_cp,
      .label = kEvmsLabel,
      .none = "нет ни одной. \n"_cp,
      .accept = [](int16_t n) { return n != 0; },  // a new machine too, but never 0
      .allowEmptyRegistry = true,
  };
  str.ne = *kit::askKey(evms(), machine);

  // The name is stored as typed; a blank at either end would not come back
  // from the data file, so such a name is asked again.
  kit::setText(str.fio, kit::askLine([] { std::cout << "Введите ФИО: \n"_cp; }, kFioTyped, kit::nameCheck));
  kit::setText(str.shifr, askWord("Введите шифр: \n"_cp, kShifrTyped));
  kit::setText(str.data, askWord("Введите дату ( ДД.ММ.ГГ ): \n"_cp, kDataTyped));
  kit::setText(str.t1, askTime("Введите время начала работы ( ЧЧ-ММ ): \n"_cp));
  kit::setText(str.t2, askTime("Введите время окончания работы ( ЧЧ-ММ ): \n"_cp));
  str.inter = int16_t(DiffTime(str.t1, str.t2));

  kit::addConfirmed(str, [] { return store.append(str).has_value(); }, kit::AdditionEnd::RefusalInResult);
}

void notFound(const std::string& tfio) { kit::toScreenThenResult("Программист не найден - "_cp + tfio + "\n"); }

// The lines of a deletion file: every visit of the name leaves the
// machine's group file. A machine number, then the name in the 17
// characters right after it (fewer where the line ends), blanks around it
// trimmed. A number that is not one or is beyond 16 bits, or more text after
// the name's column, stops the file.
void deleteByFile() {
  Deletion entry{};
  kit::LinePasses<Tstr, int16_t, Deletion> passes(
      store, entry,
      {.kind = kit::PassKind::Deletion,
       .group = [](const Deletion& d) -> std::optional<int> {
         if (!isEvm(d.ne)) return std::nullopt;
         return posOf(d.ne);
       },
       .entryKey = [](const Deletion& d, std::string& k) { kit::keyText(k, d.fio); },
       .recordKey = [](const Tstr& r, std::string& k) { kit::keyText(k, r.fio); },
       .hit = [](const Deletion& d, Tstr& r) { return std::string(d.fio) == r.fio ? kit::Hit::Changed : kit::Hit::None; },
       .say =
           [](const Deletion& d, std::span<const kit::Touch<Tstr>> deleted) {
             if (!isEvm(d.ne)) {
               std::ostringstream msg;
               msg << "\nНеверный номер ЭВМ - "_cp << d.ne << "\n";
               kit::toScreenThenResult(msg.str());
               return;
             }
             std::cout << "\nПоиск записей для удаления:\n"_cp;
             kit::showDeleted(deleted);
             if (deleted.empty()) notFound(d.fio);
           }});
  kit::applyFile({.kind = "удаления"_cp, .cannotOpen = "\nНе удается открыть файл!\n"_cp},
                 [&](kit::TextReader& in, long& badLine) { return deletionLayout.read(in, entry, badLine); },
                 passes.sink());
  kit::getch();
}

void deleteByKeyboard() {
  auto chosen = ChooseEvm("Из какой ЭВМ удалить? \n"_cp, true);
  if (!chosen) return;
  int16_t tne = *chosen;  // the machine to delete from

  kit::clrscr();
  std::cout << "\nВведите ФИО для удаления:\n"_cp;
  std::string tfio = kit::StdIn.line(kFioTyped);  // used as typed: loaded names are cleaned, this one is not

  kit::outRes << "\nУдаление программиста "_cp << tfio << " с ЭВМ "_cp << tne << ": \n";
  kit::outRes.flush();

  kit::clrscr();
  std::cout << "Поиск записей для удаления:\n"_cp;
  std::optional<long> dropped = store.rewrite(posOf(tne), [&](const Tstr& r) {
    if (tfio != r.fio) return false;
    kit::showRow(r);
    kit::outRes << "Запись удалена\n"_cp;
    kit::outRes.flush();
    std::cout << "Запись удалена!\n"_cp;
    return true;
  });
  if (!dropped) return;
  if (*dropped == 0) notFound(tfio);
  kit::getch();
}

}  // namespace

void Dop() { kit::chooseAddition(addFromKeyboard, addFromFile); }

void Udalenie() { kit::chooseDeletion(deleteByFile, deleteByKeyboard, "Esc - в главное меню"_cp); }

}  // namespace machtime
