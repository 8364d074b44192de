#pragma once
// Generic list operations of the shared layer. Random indices come from the engine's generator.
#include <compare>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "engine/math/Random.h"

namespace Quorvane::Shared::Utils {

class ListUtil {
 public:
  // In place: for i from the count down to 2, swap the element at a uniform j in [0, i) with the
  // element at i - 1. A single element draws nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()); i > 1; --i) {
      const int j = engine::Random::Range(0, i);
      using std::swap;
      swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(i - 1)]);
    }
  }
  // An element at a uniform index; an empty list throws std::out_of_range.
  template <class T>
  static T GetRandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("ListUtil: the list is empty");
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  // Removes an element at a uniform index and returns it; an empty list throws std::out_of_range.
  template <class T>
  static T RemoveRandomItem(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("ListUtil: the list is empty");
    const auto i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
    T item = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return item;
  }
  // Same count, and each pair at the same index compares as equal.
  template <class T>
  static bool EqualItems(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if constexpr (std::three_way_comparable<T>) {
        if ((a[i] <=> b[i]) != 0) return false;
      } else if (!(a[i] == b[i])) {
        return false;
      }
    }
    return true;
  }
  // "[ " followed by each element's text and a blank, then "]"; a null element gives an empty text.
  template <class T>
  static std::string ToString(const std::vector<T>& list) {
    std::string s = "[ ";
    for (const T& e : list) s += PeltoFramework::detail::Testo(e) + " ";
    return s + "]";
  }
};

}  // namespace Quorvane::Shared::Utils
