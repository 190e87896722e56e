#include "order.h"

namespace kit {

namespace {

// Counts over the positions 0..size-1 (a Fenwick tree); every total fits an Index.
template <class Index>
class Counts {
 public:
  explicit Counts(std::size_t capacity) : t_(capacity + 1, 0), size_(capacity) {}
  // Over the positions 0..size-1, every one counted once.
  void fillOnes(std::size_t size) {
    size_ = size;
    for (std::size_t i = 1; i <= size_; ++i) t_[i] = static_cast<Index>(low(i));
  }
  void add(std::size_t pos) {
    for (std::size_t i = pos + 1; i <= size_; i += low(i)) ++t_[i];
  }
  void remove(std::size_t pos) {
    for (std::size_t i = pos + 1; i <= size_; i += low(i)) --t_[i];
  }
  // The total over the positions below pos.
  Index below(std::size_t pos) const {
    Index s = 0;
    for (std::size_t i = pos; i > 0; i -= low(i)) s += t_[i];
    return s;
  }
  // With every count 0 or 1 and more than k ones: the position that has k
  // ones below it and is counted itself.
  std::size_t kth(std::size_t k) const {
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
  std::vector<Index> t_;
  std::size_t size_;
};

// The order of exchangeOrder() with indices of type Index. Besides `rank`
// (given back before the classes are replayed) it holds the result, one more
// Index per entry and the largest class twice.
template <class Index>
std::vector<Index> orderOf(std::vector<Index> rank) {
  const std::size_t n = rank.size();
  if (n == 0) return {};
  const std::size_t classes = std::size_t(*std::max_element(rank.begin(), rank.end())) + 1;

  // Where each class starts in the result.
  std::vector<Index> start(classes + 1, 0);
  for (Index r : rank) ++start[std::size_t(r) + 1];
  std::size_t largest = 0;
  for (std::size_t c = 0; c < classes; ++c) {
    largest = std::max(largest, std::size_t(start[c + 1]));
    start[c + 1] += start[c];
  }

  // The members of each class in input order, laid out where the class
  // ends up, and beside each the entries ordered before it that stand
  // before it. The member slots are then overwritten by the result.
  std::vector<Index> order(n), smallerBefore(n);
  {
    std::vector<Index> next(start.begin(), start.end() - 1);
    Counts<Index> seen(classes);
    for (std::size_t p = 0; p < n; ++p) {
      const std::size_t r = rank[p];
      const std::size_t at = next[r]++;
      order[at] = static_cast<Index>(p);
      smallerBefore[at] = seen.below(r);
      seen.add(r);
    }
  }
  std::vector<Index>().swap(rank);

  // Each class's queue, replayed backwards: at the end the front member is in
  // the first slot of the class. Going back over the smaller entries met
  // after a member moves the front back that many places, and the member
  // that joined then is the one at the back, just before the front. `free`
  // counts the slots not yet given; `front` is the front's rank among them.
  Counts<Index> free(largest);
  std::vector<Index> members;
  members.reserve(largest);
  for (std::size_t c = 0; c < classes; ++c) {
    const std::size_t first = start[c], m = start[c + 1] - first;
    if (m <= 1) continue;  // a lone member is in its place already
    members.assign(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(first + m));
    free.fillOnes(m);
    std::size_t left = m, front = 0;
    std::size_t metAfter = first - smallerBefore[first + m - 1];  // all smaller ones number `first`
    for (std::size_t j = m; j-- > 0;) {
      front = (front + left - metAfter % left) % left;
      const std::size_t back = (front + left - 1) % left;
      const std::size_t slot = free.kth(back);
      order[first + slot] = members[j];
      free.remove(slot);
      --left;
      front = left > 0 ? back % left : 0;
      if (j > 0) metAfter = smallerBefore[first + j] - smallerBefore[first + j - 1];
    }
  }
  return order;
}

}  // namespace

std::vector<std::size_t> exchangeOrder(const std::vector<std::size_t>& rank) { return orderOf<std::size_t>(rank); }

std::vector<std::uint32_t> exchangeOrder32(std::vector<std::uint32_t> rank) {
  return orderOf<std::uint32_t>(std::move(rank));
}

}  // namespace kit
