// A record of two columns (a number key and a short name) and its store, for
// the tests of what the kit does with a store's files.
#pragma once
#include <cstdint>
#include <cstring>

#include "layout.h"
#include "store.h"

namespace small_record {

#pragma pack(push, 1)
struct R {
  int16_t n;
  char name[6];
};
#pragma pack(pop)
inline const kit::Layout<R> kLayout({kit::num(&R::n).write(4).cell("|", 3), kit::col(&R::name, 5).write(5).cell("|", 6)},
                                    "|", true);
using S = kit::GroupStore<R, int16_t>;
inline S::Setup setup() { return {&kLayout, [](const R& r) { return r.n; }, kit::numberName}; }
inline R make(int16_t n, const char* name) {
  R r{};
  r.n = n;
  std::strncpy(r.name, name, sizeof r.name - 1);
  return r;
}

}  // namespace small_record
