#pragma once
// The range algorithms the game uses, for the browser build: the C++ library of Debian's
// emscripten (3.1.6) has the ranges themselves but not yet their algorithms. Each takes a whole
// range and an optional projection, as the standard ones do.
#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>

namespace std::ranges {

template <typename Range, typename Value, typename Projection = identity>
auto find(Range&& range, const Value& value, Projection projection = {}) {
  auto at = ranges::begin(range);
  for (const auto last = ranges::end(range); at != last; ++at)
    if (std::invoke(projection, *at) == value) break;
  return at;
}

template <typename Range, typename Predicate, typename Projection = identity>
auto count_if(Range&& range, Predicate predicate, Projection projection = {}) {
  iter_difference_t<iterator_t<Range>> count = 0;
  for (auto&& element : range)
    if (std::invoke(predicate, std::invoke(projection, element))) ++count;
  return count;
}

template <typename Range, typename Predicate, typename Projection = identity>
bool all_of(Range&& range, Predicate predicate, Projection projection = {}) {
  for (auto&& element : range)
    if (!std::invoke(predicate, std::invoke(projection, element))) return false;
  return true;
}

template <typename Range, typename Output, typename Operation, typename Projection = identity>
Output transform(Range&& range, Output out, Operation operation, Projection projection = {}) {
  for (auto&& element : range) *out++ = std::invoke(operation, std::invoke(projection, element));
  return out;
}

}  // namespace std::ranges
