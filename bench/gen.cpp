// Generates data files for the benchmark, in code page 866 with CR LF:
//   gen depot N K [seed]     N goods over K warehouses (depotdb's layout)
//   gen grade N G [seed]     N students over G groups (gradebk's layout)
// Records of a warehouse (group) are spread over the whole file: each line's
// key is drawn at random, so every key comes back in many separated runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Letters of the code page: A-Z, a-z and the Cyrillic capitals and small letters.
std::string randomName(std::mt19937& g, std::size_t maxLen) {
  static const std::string letters = [] {
    std::string s;
    for (int c = 'A'; c <= 'Z'; ++c) s += char(c);
    for (int c = 'a'; c <= 'z'; ++c) s += char(c);
    for (int c = 0x80; c <= 0xAF; ++c) s += char(c);
    for (int c = 0xE0; c <= 0xEF; ++c) s += char(c);
    return s;
  }();
  std::uniform_int_distribution<std::size_t> len(3, maxLen), pick(0, letters.size() - 1);
  std::string s;
  std::size_t n = len(g);
  for (std::size_t i = 0; i < n; ++i) s += letters[pick(g)];
  return s;
}

int usage() {
  std::fprintf(stderr, "usage: gen depot N K [seed] | gen grade N G [seed]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  std::string kind = argv[1];
  long n = std::atol(argv[2]);
  long k = std::atol(argv[3]);
  unsigned seed = argc > 4 ? unsigned(std::atol(argv[4])) : 1u;
  if (n < 0 || k < 1) return usage();
  std::mt19937 g(seed);
  static char out[1 << 16];
  std::setvbuf(stdout, out, _IOFBF, sizeof out);
  if (kind == "depot") {
    if (k > 32767) return usage();
    std::uniform_int_distribution<long> key(1, k), small(0, 32767);
    for (long i = 0; i < n; ++i) {
      long ns = k == 1 ? 1 : key(g);
      std::printf("%5ld%14s%5ld%16s%5ld%6ld\r\n", ns, randomName(g, 14).c_str(), small(g) % 10000,
                  randomName(g, 16).c_str(), small(g) % 1000, small(g));
    }
  } else if (kind == "grade") {
    std::uniform_int_distribution<long> key(1, k), mark(0, 5);
    for (long i = 0; i < n; ++i) {
      char gr[16];
      std::snprintf(gr, sizeof gr, "\x83\x90-%ld", k == 1 ? 1 : key(g));  // "ГР-<n>"
      int m[4];
      for (int& x : m) {
        x = int(mark(g));
        if (x == 1) x = 0;  // marks 2 to 5, or none
      }
      std::printf("%17s%8ld%9s%5d%5d%5d%5d\r\n", randomName(g, 16).c_str(), 1 + i % 9999999, gr, m[0], m[1], m[2],
                  m[3]);
    }
  } else {
    return usage();
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
