// The small dialogs every program repeats: a choice of keys, a numbered
// choice from a list, a registered key typed as a number, and the end of a
// table.
#pragma once
#include "cp.h"
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "typedinput.h"
#include "registry.h"
#include "session.h"
#include "textreader.h"

namespace kit {

// What a key that is none of a choice's keys does.
enum class OtherKey { Redraws, Ignored };  // clears the screen and writes the text again, or nothing
// Whether Esc leaves a choice (the choice then gives kEsc).
enum class EscKey { Ignored, Leaves };

// Writes `text` on a cleared screen and reads keys until one of `keys` is
// pressed (or Esc, where `esc` lets it leave); any other key does what
// `other` says. Gives the key.
int pickKey(const std::string& text, std::string_view keys, OtherKey other = OtherKey::Redraws,
            EscKey esc = EscKey::Ignored);

// A choice of two operations by the keys '1' and '2' (`text`, `other` and
// `esc` as pickKey has them); the chosen one runs, Esc runs neither.
void chooseAndRun(const std::string& text, const std::function<void()>& one, const std::function<void()>& two,
                  OtherKey other = OtherKey::Redraws, EscKey esc = EscKey::Ignored);
// The two ways of adding records, the same in every program that has both:
// from the keyboard ('1') or from an addition file ('2'); `note` is written
// under the choice.
void chooseAddition(const std::function<void()>& fromKeyboard, const std::function<void()>& fromFile,
                    const std::string& note = "");
// The two ways of deleting records: by a deletion file ('1') or from the
// keyboard ('2'); an `escLine` under them means that Esc leaves it.
void chooseDeletion(const std::function<void()>& byFile, const std::function<void()>& byKeyboard,
                    const std::string& escLine = "");

// The two ways of changing records: by a modification file ('1') or from
// the keyboard ('2'); an `escLine` under them means that Esc leaves it.
void chooseModification(const std::function<void()>& byFile, const std::function<void()>& byKeyboard,
                        const std::string& escLine = "");

// Where the bottom border of a table is followed by a line end.
enum class LineEnd { None, OnScreen, InResult, Both };

// The bottom border of a table (the last header row): to the screen, then to
// the result file, each with a line end where `end` says.
void closeTable(const std::vector<const char*>& rows, LineEnd end);

// A numbered choice: on a cleared screen `question`, one line per name (its
// number from 1, ". ", the name), then `trailer`; a number is read with the
// numeric field at column 1, row (number of names + `rowOffset`); all of it
// again until the number lies between `lowest` and the number of names.
// Gives the number. With no names and `lowest` 1 or more nothing can be
// chosen: `none` is written after the question and nothing is given.
struct NumberedChoice {
  int rowOffset = 3;
  int lowest = 1;
  std::string trailer;
  std::string none = "Список пуст: данных нет.\n"_cp;
};
std::optional<int> chooseNumbered(const std::string& question, const std::vector<std::string>& names,
                                  const NumberedChoice& how = {});

// `label` and the keys in registry order, ", " between them and ". \n" after
// the last; `none` when there is no key.
template <class Key>
void writeKeyList(const std::string& label, const Registry<Key>& reg, const std::string& none) {
  std::cout << label;
  if (reg.count() == 0) std::cout << none;
  for (int i = 0; i < reg.count(); ++i) std::cout << reg[i] << (i < reg.count() - 1 ? ", " : ". \n");
}

// A registered number key typed into the numeric field: `first` (after
// clearing the screen, with `clear`) and the key list, then the number, read
// at the cursor or at (x, y); asked again until accept() takes it (by
// default: a registered key). `refusal`, when given, is written after a
// number that is not taken, and the prompt is written again below it without
// clearing. With no key registered nothing can be chosen: nothing is given.
struct KeyPrompt {
  std::string first{};
  std::string label{};
  std::string none = "нет ни одного (файл данных пуст). \n"_cp;
  bool clear = true;
  int x = 0, y = 0;  // 0: at the cursor
  std::string refusal{};
  std::function<bool(int16_t)> accept{};  // empty: a registered key
  bool allowEmptyRegistry = false;      // ask even with no key registered (accept decides)
};
std::optional<int16_t> askKey(const Registry<int16_t>& reg, const KeyPrompt& p);

// A typed line asked for until check() takes it: each asking clears the
// screen and calls prompt(); check() gives nullptr to take the answer, "" to
// ask again, or a note that is written under the prompt at the next asking.
// With Rest::Ask an answer longer than `max` is asked again before check().
std::string askLine(const std::function<void()>& prompt, std::size_t max,
                    const std::function<const char*(const std::string&)>& check, TypedInput& from = StdIn,
                    TypedInput::Rest rest = TypedInput::Rest::Refuse);
// The check of a text that must not be empty.
inline const char* notEmpty(const std::string& s) { return s.empty() ? "" : nullptr; }
// True for a text with a blank at its start or its end: a column of the data
// file is read back without them, so such a text would not come back.
inline bool edgeBlank(const std::string& s) { return !s.empty() && (s.front() == ' ' || s.back() == ' '); }
// The check of a typed name kept in such a column: not empty, and asked
// again with a note for a blank at either end.
const char* nameCheck(const std::string& s);

// "Введите имя файла:\n" on a cleared screen and the name typed as one word
// (at most `most` characters, the rest of its line dropped).
std::string askFileName(TypedInput& from = StdIn, std::size_t most = 12);

// A name typed for an addition, deletion or modification file (`kind`:
// "дополнения", "удаления", "модификации") that is one of the program's
// working files: its refusal (workingFileRefusal) and a line end on the
// screen, and true; the caller then goes on as for a file that cannot be
// opened. False, with nothing written, for any other name.
bool refuseWorkingFile(const std::string& typed, const char* kind);

// "Ошибка в строке N файла <kind>: чтение прекращено.\n"
std::string readStopped(const char* kind, long line);

// A number typed into the numeric field at the cursor after `prompt` (on a
// cleared screen, with `clear`), asked again until it lies between `lowest`
// and `highest`; digits past `highest` cannot be typed.
long askNumber(const std::string& prompt, long lowest, long highest, bool clear = true);

// What a file operation does with its entries: take() each entry as it is
// read (false stops the file: a group file failed), finish(), where given,
// once the file ends or stops and before anything is said of where it
// stopped (what take() held applied; false: a group file failed, and then
// nothing more is said).
struct EntrySink {
  std::function<bool()> take;
  std::function<bool()> finish{};
};

// A deletion or modification file applied entry by entry: readEntry() reads
// one entry (Ok, End when the file holds no more, Bad when the entry cannot
// be read, with the line at fault in `badLine` where it is not the reader's
// line) and the sink takes it. An entry that cannot be read stops the file
// with readStopped(kind, line) on the screen and in the result file; what
// the earlier entries did stays (with `toResult` false the message goes to
// the screen only; `stopped`, when given, says whether the file was stopped
// so). False when the file cannot be read at all.
bool applyFile(const std::string& fsPath, const char* kind,
               const std::function<TextReader::Got(TextReader&, long& badLine)>& readEntry,
               const EntrySink& sink, bool toResult = true, bool* stopped = nullptr);

// Where a file operation clears the screen: once the file was found
// readable (and only then), or right after its name was typed.
enum class ClearScreen { AfterCheck, BeforeCheck };
// Where the message of an entry that stops the file goes.
enum class StopSaid { ScreenAndResult, ScreenOnly };

// A deletion or modification file asked for by its name, as a program asks
// and says it.
struct FileOperation {
  const char* kind = "";                 // "удаления", "модификации"
  std::string cannotOpen{};              // to the screen for a working file's name or a file that cannot be read
  std::function<std::string()> askName{};  // the name asked and typed; empty: askFileName()
  ClearScreen clear = ClearScreen::AfterCheck;
  StopSaid stopSaid = StopSaid::ScreenAndResult;
  std::function<void()> opened{};        // written once the file was found readable, before its entries
};

// The whole file operation: the name asked, a working file's name refused
// and a file that cannot be read said with `cannotOpen` (false), otherwise
// the file applied by applyFile above (true).
bool applyFile(const FileOperation& op,
               const std::function<TextReader::Got(TextReader&, long& badLine)>& readEntry,
               const EntrySink& sink, bool* stopped = nullptr);

// One record as a table row to the screen and then to the result file.
template <class Rec>
void showRow(const Rec& r) {
  outScr << r;
  outRes << r;
}

// A whole table: the header rows but the last (to the result file and the
// screen), each record as a row, then the bottom border (the last row) with
// a line end where `end` says.
template <class Range>
void showTable(const std::vector<const char*>& rows, const Range& recs, LineEnd end) {
  shap(rows);
  for (const auto& r : recs) showRow(r);
  closeTable(rows, end);
}

// The position of a typed text key in a registry of text keys.
template <std::size_t N>
std::optional<int> findTextKey(const Registry<TextKey<N>>& reg, const std::string& typed) {
  if (typed.size() > N - 1) return std::nullopt;  // longer than any key
  return reg.ind(TextKey<N>(typed.c_str()));
}

}  // namespace kit
