/*
 * Holds the texts and the keyboard questions that the student programs have in common. The entry
 * functions return plain values and leave storing them to the caller; typeStudent in the header
 * calls them in turn to fill a record. Text answers pass through a check that either accepts them
 * or causes the question to be put again, while numbers and marks are filtered in loops here.
 */
#include "cp.h"
#include "student.h"

#include "prompts.h"

namespace student {

// The order is that of the marks in a record: discip[i] names d[i], and the table header and
// columns() follow the same order.
const char* const discip[kDisciplines] = {"Математика"_cp, "Физика"_cp, "Ин. яз"_cp, "Программирование"_cp};

const std::vector<const char*> shTitled = {
    " Сведения о студентах.                                               "_cp,
    "╔═══════════════════╤═════════╤══════════╤═══════════════════════════╗"_cp,
    "║                   │         │          │         Дисциплины        ║"_cp,
    "║        ФИО        │  Номер  │  Группа  ├──────┬──────┬──────┬──────╢"_cp,
    "║                   │ зачетки │          │матем.│физика│ин.яз.│прогр.║"_cp,
    "╠═══════════════════╪═════════╪══════════╪══════╪══════╪══════╪══════╣"_cp,
    "╚═══════════════════╧═════════╧══════════╧══════╧══════╧══════╧══════╝"_cp,
};

// Copied from shTitled without its title row, so it must be defined after it in this file.
const std::vector<const char*> shBoxed(shTitled.begin() + 1, shTitled.end());

const char* const kNoGroups = "Нет ни одной группы: данных о студентах нет.\n"_cp;

void listGroups(const Groups& groups) {
  for (int i = 0; i < groups.count(); ++i) std::cout << i + 1 << ". " << groups[i].s << '\n';
}

std::optional<int> chooseGroup(const Groups& groups, const char* question) {
  kit::NumberedChoice how;
  how.none = kNoGroups;
  std::optional<int> n = kit::chooseNumbered(question, kit::keyNames(groups), how);
  if (!n) return std::nullopt;
  // The user counts from 1, the registry from 0: typing 1 selects position 0.
  return *n - 1;
}

std::string askGroupName(const Groups& groups, const char* prompt, bool listExisting,
                         const std::function<const char*(const std::string&)>& refuse) {
  return kit::askLine(
      [&] {
        std::cout << prompt;
        if (listExisting) {
          std::cout << "Имеются группы: \n"_cp;
          listGroups(groups);
        }
      },
      kGroupColumn,
      [&](const std::string& gr) -> const char* {
        // The empty note still counts as a refusal, so the question is repeated without an
        // explanation; only a null pointer accepts the text. This test comes first, so the later
        // checks never see an empty name.
        if (gr.empty()) return "";
        // The group's column is read back trimmed: a blank at either end
        // would put the student into another group at the next start.
        if (kit::edgeBlank(gr)) return "(пробел в начале или в конце названия группы недопустим)\n"_cp;
        return refuse(gr);
      },
      kit::StdIn, kit::TypedInput::Rest::Ask);
}

int32_t askRecordBook() {
  for (;;) {
    kit::clrscr();
    std::cout << "Введите номер зачетки:\n"_cp;
    long n = kit::ReadNum(1, 2);
    // Anything outside the range, such as 0 or 100000, clears the screen and asks again, so the
    // cast to 32 bits cannot lose digits.
    if (n >= 1 && n <= 99999) return static_cast<int32_t>(n);
  }
}

std::string askName(std::size_t max) {
  return kit::askLine([] { std::cout << "Введите ФИО:\n"_cp; }, max, kit::nameCheck, kit::StdIn,
                      kit::TypedInput::Rest::Ask);
}

std::array<int16_t, kDisciplines> enterMarks(const char* prompt) {
  std::array<int16_t, kDisciplines> d{};
  for (std::size_t i = 0; i < d.size(); ++i) {
    std::cout << prompt << discip[i] << "': ";
    int k;
    // Takes single keys without Enter and silently skips the rest, '1' included: the keys 1, 2, 3,
    // 0, 5 give the marks 2, 3, 0, 5.
    do k = kit::getch();
    while (k != '0' && (k < '2' || k > '5'));
    std::cout << char(k);
    d[i] = static_cast<int16_t>(k - '0');
  }
  return d;
}

}  // namespace student
