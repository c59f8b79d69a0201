// A list that is handed around by reference: every copy sees the same elements. The character and
// hoverboard catalogues are registered this way, so the global record and the component that
// authored them hold one list, and a later change through either is seen by both.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class T>
class SharedList {
public:
    SharedList() : items_(std::make_shared<std::vector<T>>()) {}
    SharedList(std::initializer_list<T> items) : items_(std::make_shared<std::vector<T>>(items)) {}

    /// True when both name the same list (not merely equal contents).
    bool SharesWith(const SharedList& other) const { return items_ == other.items_; }

    std::vector<T>& items() { return *items_; }
    const std::vector<T>& items() const { return *items_; }
    size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T& operator[](size_t i) { return (*items_)[i]; }
    const T& operator[](size_t i) const { return (*items_)[i]; }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return items_->cbegin(); }
    auto end() const { return items_->cend(); }
    void push_back(T item) { items_->push_back(std::move(item)); }
    void clear() { items_->clear(); }

private:
    std::shared_ptr<std::vector<T>> items_;
};

} // namespace game
