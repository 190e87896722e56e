#include "failure.h"

#include <cerrno>
#include <cstring>

#include "console.h"
#include "cp.h"
#include "cp866.h"
#include "sys.h"
#include "textreader.h"

namespace kit {

std::string errorText(int err) {
  switch (err) {
    case ENOSPC: return "нет места на диске"_cp;
    case EDQUOT: return "превышена дисковая квота"_cp;
    case EFBIG: return "превышен допустимый размер файла"_cp;
    case EACCES:
    case EPERM: return "нет прав доступа"_cp;
    case EROFS: return "файловая система доступна только для чтения"_cp;
    case ENOENT: return "файл не найден"_cp;
    case EISDIR: return "это папка, а не файл"_cp;
    case ELOOP: return "это символическая ссылка"_cp;
    case EIO: return "ошибка ввода-вывода"_cp;
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов"_cp;
    case 0: return "неизвестная ошибка"_cp;
    default: return std::strerror(err);
  }
}

namespace {
bool g_runFailed = false;
std::string g_noted;

// Failures the file calls could not return, said at the end.
struct Sink {
  Sink() {
    sys::setFailureSink([](const std::string& what, int err) {
      noteFailure("Ошибка файловой операции ("_cp + utf8ToCp866(what) + "): "_cp + errorText(err) + "."_cp);
    });
  }
} g_sink;
}  // namespace

void markRunFailed() { g_runFailed = true; }
bool runFailed() { return g_runFailed; }
void noteFailure(const std::string& text) {
  g_runFailed = true;
  if (g_noted.find(text) == std::string::npos) g_noted += text + "\n";
}
void noteFileFailure(const std::string& fsName, int err) {
  noteFailure("Ошибка файла "_cp + utf8ToCp866(fsName) + ": "_cp + errorText(err) + "."_cp);
}
std::string takeNotedFailures() {
  std::string t;
  t.swap(g_noted);
  return t;
}

bool isUsersMistake(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EACCES:
    case EPERM:
    case ELOOP:
    case EISDIR:
    case kNotRegular:
      return true;
    default:
      return false;
  }
}

void sayFailure(const std::string& text) {
  outScr.flush();
  cputs("\n" + text + "\nНажмите любую клавишу..."_cp);
  try {
    getch();
  } catch (const InputEnded&) {
    // The run is ending: the failure stays said, and the next wait for a key
    // ends the run, so whatever the failure stopped is finished in order.
  }
}

}  // namespace kit
