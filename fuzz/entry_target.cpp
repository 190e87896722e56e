// A deletion or modification file's entry reader, in the program's own
// process: the data file is loaded once, then each fuzzed file is applied by
// the program's operation, its keys from a list. A note that stops the file
// names a line the file has, and no group file fails.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console.h"
#include "typedinput.h"
#include "cp866.h"
#include "fuzz.h"
#include "session.h"

#ifndef FUZZ_FILE_OP
#error "FUZZ_FILE_OP names the file operation of the target"
#endif

namespace {

namespace fs = std::filesystem;

struct ListedKeys : kit::Frontend {
  std::deque<int> keys;
  int readKey(const kit::Screen&) override {
    if (keys.empty()) throw kit::InputEnded(0);
    int k = keys.front();
    keys.pop_front();
    return k;
  }
  void finish(const kit::Screen&) override {}
};

ListedKeys g_keys;
std::string g_dir;

void removeAll() {
  if (fuzz::program().store) fuzz::program().store->removeFiles();
  std::error_code ec;
  if (!g_dir.empty()) fs::remove_all(g_dir, ec);
}

const fuzz::FileOp& start() {
  static const fuzz::FileOp* op = [] {
    const fuzz::Program& p = fuzz::program();
    const fuzz::FileOp* found = nullptr;
    for (const fuzz::FileOp& o : p.fileOps)
      if (o.name == FUZZ_FILE_OP) found = &o;
    fuzz::require(found && found->run && p.store, "the program has no such operation in its process", FUZZ_FILE_OP);
    const char* tmp = std::getenv("FUZZ_TMP");
    std::string tmpl = std::string(tmp ? tmp : fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + "/suite-entry-XXXXXX";
    fuzz::require(mkdtemp(tmpl.data()) != nullptr, "cannot make the directory", tmpl);
    g_dir = tmpl;
    for (const auto& e : fs::directory_iterator(p.examples))
      if (e.is_regular_file()) {  // streams, not copy_file: it gives up on EINTR
        std::ifstream in(e.path(), std::ios::binary);
        std::ofstream out(fs::path(g_dir) / e.path().filename(), std::ios::binary);
        out << in.rdbuf();
      }
    fuzz::require(chdir(g_dir.c_str()) == 0, "cannot enter the directory", g_dir);
    std::atexit(removeAll);
    kit::consoleStart(&g_keys);
    kit::FIDS = p.dataFile;
    kit::outRes.open("rezult.rez");
    g_keys.keys.assign(64, ' ');  // for the loader's own notes that wait for a key
    kit::LoadOutcome o = p.store->load(p.dataFile, false);
    g_keys.keys.clear();
    fuzz::require(o.opened && !o.failed && o.badLine == 0 && o.count > 0, "the example data file does not load");
    return found;
  }();
  return *op;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::FileOp& op = start();
  std::string file(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream f(op.fileName, std::ios::binary | std::ios::trunc);
    f << file;
  }
  kit::outRes.close();
  kit::outRes.open("rezult.rez");  // emptied: this input's notes only
  kit::Cin.reopen();
  kit::StdIn.reopen();
  g_keys.keys.clear();
  for (unsigned char c : op.runKeys) g_keys.keys.push_back(c == '\n' ? int(kit::kEnter) : int(c));
  try {
    op.run();
  } catch (const kit::InputEnded&) {
    // the operation waits for a key at its end
  }
  kit::outRes.flush();
  std::ifstream r("rezult.rez", std::ios::binary);
  std::string result((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
  long lines = fuzz::lineCount(file);
  // The stop note may stand in the result file, on the screen, or both.
  std::vector<long> stops = fuzz::stopLines(result, op.kind);
  for (long n : fuzz::stopLines(kit::utf8ToCp866(kit::screen().textUtf8()), op.kind)) stops.push_back(n);
  if (std::getenv("FUZZ_VERBOSE"))
    std::fprintf(stderr, "%zu bytes of result, %zu stop notes, %ld lines; the screen:\n%s\n", result.size(),
                 stops.size(), lines, kit::screen().textUtf8().c_str());
  for (long n : stops)
    fuzz::require(n >= 1 && n <= lines, "the stop note names a line the file does not have",
                  std::to_string(n) + " of " + std::to_string(lines) + " lines");
  fuzz::require(!fuzz::program().store->damaged(), "a group file failed");
  return 0;
}
