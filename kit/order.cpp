#include "order.h"

namespace kit {

namespace {

// Counts over the positions 0..size-1 (a Fenwick tree).
class Counts {
 public:
  explicit Counts(std::size_t capacity) : t_(capacity + 1, 0), size_(capacity) {}
  // Over the positions 0..size-1, every one counted once.
  void fillOnes(std::size_t size) {
    size_ = size;
    for (std::size_t i = 1; i <= size_; ++i) t_[i] = static_cast<long>(low(i));
  }
  void add(std::size_t pos, long d) {
    for (std::size_t i = pos + 1; i <= size_; i += low(i)) t_[i] += d;
  }
  // The total over the positions below pos.
  long below(std::size_t pos) const {
    long s = 0;
    for (std::size_t i = pos; i > 0; i -= low(i)) s += t_[i];
    return s;
  }
  // With every count 0 or 1 and more than k ones: the position that has k
  // ones below it and is counted itself.
  std::size_t kth(long k) const {
    std::size_t step = 1;
    while (step * 2 <= size_) step *= 2;
    std::size_t pos = 0;  // positions 0..pos-1 hold k or fewer ones
    for (; step > 0; step /= 2) {
      if (pos + step <= size_ && t_[pos + step] <= k) {
        pos += step;
        k -= t_[pos];
      }
    }
    return pos;
  }

 private:
  static std::size_t low(std::size_t i) { return i & (~i + 1); }
  std::vector<long> t_;
  std::size_t size_;
};

}  // namespace

std::vector<std::size_t> exchangeOrder(const std::vector<std::size_t>& rank) {
  const std::size_t n = rank.size();
  std::vector<std::size_t> order(n);
  if (n == 0) return order;
  const std::size_t classes = *std::max_element(rank.begin(), rank.end()) + 1;

  // Where each class starts in the result, and its members in input order.
  std::vector<std::size_t> start(classes + 1, 0);
  for (std::size_t r : rank) ++start[r + 1];
  for (std::size_t c = 0; c < classes; ++c) start[c + 1] += start[c];
  std::vector<std::size_t> members(n);
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t p = 0; p < n; ++p) members[next[rank[p]]++] = p;
  }

  // For every entry, the entries ordered before it that stand before it.
  std::vector<std::size_t> smallerBefore(n);
  {
    Counts seen(classes);
    for (std::size_t p = 0; p < n; ++p) {
      smallerBefore[p] = static_cast<std::size_t>(seen.below(rank[p]));
      seen.add(rank[p], 1);
    }
  }

  // Each class's queue, replayed backwards: at the end the front member is in
  // the first slot of the class. Going back over the smaller entries met
  // after a member moves the front back that many places, and the member
  // that joined then is the one at the back, just before the front. `free`
  // counts the slots not yet given; `front` is the front's rank among them.
  Counts free(n);
  for (std::size_t c = 0; c < classes; ++c) {
    const std::size_t first = start[c], m = start[c + 1] - first;
    if (m <= 1) {
      if (m == 1) order[first] = members[first];
      continue;
    }
    free.fillOnes(m);
    std::size_t left = m, front = 0;
    std::size_t metAfter = first - smallerBefore[members[first + m - 1]];  // all smaller ones number `first`
    for (std::size_t j = m; j-- > 0;) {
      const std::size_t member = members[first + j];
      front = (front + left - metAfter % left) % left;
      const std::size_t back = (front + left - 1) % left;
      const std::size_t slot = free.kth(static_cast<long>(back));
      order[first + slot] = member;
      free.add(slot, -1);
      --left;
      front = left > 0 ? back % left : 0;
      if (j > 0) metAfter = smallerBefore[member] - smallerBefore[members[first + j - 1]];
    }
  }
  return order;
}

}  // namespace kit
