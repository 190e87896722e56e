/*
 * Runs the keyboard dialogs and applies files of entries typed by name. The key menus all come
 * down to one loop that waits for an accepted key, and the number, key and line prompts likewise
 * ask until an answer passes their test. A file operation goes from the typed name through the
 * refusal of working files and a readability check to a loop that passes entries to the caller's
 * sink. Messages go to the screen, and some also to the result file.
 */
#include "cp.h"
#include "prompts.h"

#include "datafile.h"
#include "failure.h"
#include "store.h"
#include "fields.h"

namespace kit {

// Esc is tested before `keys`, so with EscKey::Leaves it ends the wait even when `keys` lacks it;
// otherwise it counts as one more key to look up.
int pickKey(const std::string& text, std::string_view keys, OtherKey other, EscKey esc) {
  clrscr();
  cputs(text);
  for (;;) {
    int k = getch();
    if (esc == EscKey::Leaves && k == kEsc) return k;
    // The range is tested before the cast: a code such as 305 would otherwise narrow to 49, which
    // is '1', and be found in "12".
    if (k > 0 && k < 256 && keys.find(char(k)) != std::string_view::npos) return k;
    if (other == OtherKey::Redraws) {
      clrscr();
      cputs(text);
    }
  }
}

void chooseAndRun(const std::string& text, const std::function<void()>& one, const std::function<void()>& two,
                  OtherKey other, EscKey esc) {
  int key = pickKey(text, "12", other, esc);
  if (key == '1') one();
  if (key == '2') two();
}

void chooseAddition(const std::function<void()>& fromKeyboard, const std::function<void()>& fromFile,
                    const std::string& note) {
  chooseAndRun(
      "Дополнять с клавиатуры.....1\n"
      "Дополнять из файла.........2\n"
      "Esc - в главное меню\n"_cp +
          note,
      fromKeyboard, fromFile, OtherKey::Redraws, EscKey::Leaves);
}

// A choice between a file ('1') and the keyboard ('2'), with an Esc line
// under it that lets Esc leave.
void chooseFileOrKeyboard(const std::string& choices, const std::string& escLine, const std::function<void()>& byFile,
                          const std::function<void()>& byKeyboard) {
  // An empty `escLine` also turns Esc off, so the key works only where the screen mentions it.
  chooseAndRun(choices + escLine, byFile, byKeyboard, OtherKey::Ignored,
               escLine.empty() ? EscKey::Ignored : EscKey::Leaves);
}

void chooseDeletion(const std::function<void()>& byFile, const std::function<void()>& byKeyboard,
                    const std::string& escLine) {
  chooseFileOrKeyboard("1. Удаление по данным, взятым из файла\n2. Удаление с клавиатуры\n"_cp, escLine, byFile,
                       byKeyboard);
}

void chooseModification(const std::function<void()>& byFile, const std::function<void()>& byKeyboard,
                        const std::string& escLine) {
  chooseFileOrKeyboard("1. Модификация из файла\n2. Модификация с клавиатуры\n"_cp, escLine, byFile, byKeyboard);
}

// `rows` must hold at least one row, because back() is taken unconditionally.
void closeTable(const std::vector<const char*>& rows, LineEnd end) {
  std::cout << rows.back() << (end == LineEnd::OnScreen || end == LineEnd::Both ? "\n" : "");
  std::cout.flush();
  outRes << rows.back() << (end == LineEnd::InResult || end == LineEnd::Both ? "\n" : "");
  outRes.flush();
}

std::optional<int> chooseNumbered(const std::string& question, const std::vector<std::string>& names,
                                  const NumberedChoice& how) {
  int n = static_cast<int>(names.size());
  for (;;) {
    clrscr();
    std::cout << question;
    // With `lowest` 0 an empty list is still asked about, and 0 is then the one number accepted
    // below.
    if (n == 0 && how.lowest >= 1) {
      std::cout << how.none;
      return std::nullopt;
    }
    for (int i = 0; i < n; ++i) std::cout << i + 1 << ". " << names[std::size_t(i)] << '\n';
    std::cout << how.trailer;
    long v = ReadNum(1, n + how.rowOffset);
    // The bounds are compared as long, before narrowing, so a large number cannot wrap into the
    // range.
    if (v >= how.lowest && v <= n) return int(v);
  }
}

std::optional<int16_t> askKey(const Registry<int16_t>& reg, const KeyPrompt& p) {
  bool again = false;
  for (;;) {
    // After a written refusal the screen is no longer cleared, or the refusal would vanish before
    // it was read.
    if (p.clear && !again) clrscr();
    std::cout << p.first;
    writeKeyList(p.label, reg, p.none);
    if (reg.count() == 0 && !p.allowEmptyRegistry) return std::nullopt;
    // The cursor is taken after the key list is written, so the field starts where that output
    // ended.
    int16_t k = p.x > 0 ? ReadNum16(p.x, p.y) : ReadNum16(wherex(), wherey());
    // accept() replaces the registry test rather than adding to it, so it may let through a key
    // that is not registered.
    if (p.accept ? p.accept(k) : reg.contains(k) != 0) return k;
    if (!p.refusal.empty()) {
      std::cout << p.refusal;
      again = true;
    } else if (!p.clear) {
      again = true;
    }
  }
}

std::string readStopped(const char* kind, long line) {
  return "Ошибка в строке "_cp + std::to_string(line) + " файла "_cp + kind + ": чтение прекращено.\n"_cp;
}

const char* nameCheck(const std::string& s) {
  if (s.empty()) return "";
  if (edgeBlank(s)) return "(ФИО не может начинаться или кончаться пробелом)\n"_cp;
  return nullptr;
}

std::string askLine(const std::function<void()>& prompt, std::size_t max,
                    const std::function<const char*(const std::string&)>& check, TypedInput& from,
                    TypedInput::Rest rest) {
  const char* note = "";
  for (;;) {
    clrscr();
    prompt();
    cputs(note);
    std::string answer = from.line(max, rest);
    // An overlong answer never reaches check(). The pointer check() returns is written on the next
    // pass, so its text must outlive the call, as a literal does.
    note = answer.size() > max ? "" : check(answer);
    if (!note) return answer;
  }
}

long askNumber(const std::string& prompt, long lowest, long highest, bool clear) {
  for (;;) {
    if (clear) clrscr();
    cputs(prompt);
    long v = ReadNumAtCursor(highest);
    if (v >= lowest && v <= highest) return v;
  }
}

bool applyFile(const std::string& fsPath, const char* kind,
               const std::function<TextReader::Got(TextReader&, long& badLine)>& readEntry,
               const EntrySink& sink, bool toResult, bool* stopped) {
  TextReader in;
  // Cleared before the file is opened, so every return leaves it set; only stop() makes it true,
  // and an end caused by take() or finish() leaves it false.
  if (stopped) *stopped = false;
  if (!in.open(fsPath)) {
    // Only failures that are not the user's mistake are noted; either way the caller gets false.
    if (!isUsersMistake(in.openError())) noteFileFailure(fsPath, in.openError());
    return false;
  }
  auto stop = [&](long line) {
    if (stopped) *stopped = true;
    // The character note goes to both outputs, while the fault's own lines are added on the screen
    // only, and only if the fault lies on the reported line.
    std::string note = in.characterNote(line);
    // The reason is for the screen only: the result file keeps its lines.
    outScr << readStopped(kind, line) << (in.fault().line == line ? faultLines(in.fault(), note) : note);
    outScr.flush();
    if (toResult) {
      outRes << readStopped(kind, line) + note;
      outRes.flush();
    }
  };
  auto finish = [&] { return !sink.finish || sink.finish(); };
  for (;;) {
    long badLine = 0;
    TextReader::Got g = readEntry(in, badLine);
    if (g == TextReader::End) break;
    if (g == TextReader::Bad) {
      // finish() runs first so that held entries are applied before the message; if it fails, the
      // message is dropped. A `badLine` still 0 means the reader's current line is at fault.
      if (finish()) stop(badLine ? badLine : in.line());
      return true;
    }
    // A refused entry ends the work without finish(), yet the result is true: false is kept for a
    // file that did not open.
    if (!sink.take()) return true;
  }
  if (!finish()) return true;
  // End alone does not prove the file was read whole, so a read error is looked for here and
  // reported as a stop.
  if (in.readError() != 0) {
    noteFileFailure(fsPath, in.readError());
    stop(in.line());
  }
  return true;
}

std::string askFileName(TypedInput& from, std::size_t most) {
  clrscr();
  cputs("Введите имя файла:\n"_cp);
  return from.word(most, false);
}

bool applyFile(const FileOperation& op,
               const std::function<TextReader::Got(TextReader&, long& badLine)>& readEntry,
               const EntrySink& sink, bool* stopped) {
  std::string name = op.askName ? op.askName() : askFileName();
  if (op.clear == ClearScreen::BeforeCheck) clrscr();
  // The name is checked against the working files first, and a refused one is never probed for
  // reading.
  bool applied = !refuseWorkingFile(name, op.kind) && canRead(fsName(name));
  if (applied) {
    if (op.clear == ClearScreen::AfterCheck) clrscr();
    if (op.opened) op.opened();
    // The file is opened anew here, so it can still fail after the check; `applied` then turns
    // false and `cannotOpen` is written after all.
    applied = applyFile(fsName(name), op.kind, readEntry, sink, op.stopSaid == StopSaid::ScreenAndResult, stopped);
  }
  if (!applied) std::cout << op.cannotOpen;
  return applied;
}

bool refuseWorkingFile(const std::string& typed, const char* kind) {
  std::string refusal = workingFileRefusal(typed, kind);
  if (refusal.empty()) return false;
  cputs(refusal + "\n");
  return true;
}

}  // namespace kit
