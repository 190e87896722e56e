// A data file in UTF-8 with a byte-order mark whose first line is a record
// the load leaves out: the line is kept as the file holds it, and the mark
// stays at the file's start only.
#include "cp.h"
#include <gtest/gtest.h>

#include "attend_run.h"
#include "cp866.h"

namespace attend_test {
namespace {

TEST_F(AttendRun, AByteOrderMarkStaysAtTheStartWhenTheFirstLineIsLeftOut) {
  const std::string bom = kit::kUtf8Bom;
  const std::string left = e2e::utf8(line("Борисов"_cp, 2, "G1", 17, 0, 0));
  const std::string kept = e2e::utf8(line("Андреев"_cp, 1, "G1", 1, 2, 3));
  data(bom + left + kept);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    go(" \x1b");
    EXPECT_EQ(data(), bom + kept + left);
    EXPECT_EQ(rez(), bom + e2e::utf8(row("Борисов"_cp, 2, "G1", 17, 0, 0) + kRefused));
  }
}

}  // namespace
}  // namespace attend_test
