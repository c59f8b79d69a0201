// What a user-interface component's layout and drawing read from it, written out as words. The
// UI system keeps the words of the last frame it laid out and, while the hierarchy stands still,
// lays out again only when one of the layout's differs, and draws an element anew only when its
// graphic's differ (or it moved): fields written in place (`sizeDelta`, `color`, `fillAmount`)
// need no setter to be seen. The comparison is exact (no hash).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class UiState {
public:
    void Clear() {
        size_ = 0;
        unknown_ = false;
    }
    /// A component that cannot say what it reads: every frame counts as changed while it is there.
    void Unknown() { unknown_ = true; }
    bool unknown() const { return unknown_; }
    /// Whether a component added since the last call was unknown, and forgets it (a state of
    /// many components' words, one judged at a time).
    bool TakeUnknown() {
        const bool u = unknown_;
        unknown_ = false;
        return u;
    }
    /// Same words, and neither side holds an unknown component.
    bool Matches(const UiState& other) const {
        return !unknown_ && !other.unknown_ && size_ == other.size_ &&
               (size_ == 0 || std::memcmp(words_.data(), other.words_.data(), size_ * sizeof(uint32_t)) == 0);
    }

    /// The first and last word where two states of the same size differ; false when none does.
    bool Differences(const UiState& other, size_t& first, size_t& last) const {
        if (size_ != other.size_) return false;
        size_t i = 0;
        while (i < size_ && words_[i] == other.words_[i]) ++i;
        if (i == size_) return false;
        size_t j = size_ - 1;
        while (words_[j] == other.words_[j]) --j;
        first = i, last = j;
        return true;
    }
    /// `count` words from `offset` equal `other`'s from `otherOffset` (both in use).
    bool Matches(size_t offset, const UiState& other, size_t otherOffset, size_t count) const {
        return count == 0 || std::memcmp(words_.data() + offset, other.words_.data() + otherOffset,
                                         count * sizeof(uint32_t)) == 0;
    }

    /// Adds the bits of `count` floats at once (a component with many words reads them in one go).
    void AddFloats(const float* v, size_t count) {
        if (size_ + count > words_.size()) [[unlikely]]
            Grow(size_ + count);
        std::memcpy(words_.data() + size_, v, count * sizeof(float));
        size_ += count;
    }

    void Add(uint32_t v) { Put(v); }
    void Add(int v) { Put(static_cast<uint32_t>(v)); }
    void Add(bool v) { Put(v ? 1u : 0u); }
    void Add(uint64_t v) {
        Put(static_cast<uint32_t>(v));
        Put(static_cast<uint32_t>(v >> 32));
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    // Bits, not values: -0 and 0 differ (a harmless extra layout), a NaN equals itself.
    void Add(float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        Put(b);
    }
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
    void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(Vec4 v) { Add(v.x), Add(v.y), Add(v.z), Add(v.w); }
    void Add(Quat q) { Add(q.x), Add(q.y), Add(q.z), Add(q.w); }
    void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
    void Add(std::string_view s) {
        Add(static_cast<uint32_t>(s.size()));
        for (size_t i = 0; i < s.size(); i += 4) {
            uint32_t w = 0;
            std::memcpy(&w, s.data() + i, s.size() - i < 4 ? s.size() - i : 4);
            Put(w);
        }
    }
    template <class E>
    requires std::is_enum_v<E>
    void Add(E e) { Add(static_cast<uint32_t>(e)); }

    size_t size() const { return size_; }

private:
    // A walk adds some ten thousand words a frame: no capacity check beyond the one compare.
    void Put(uint32_t w) {
        if (size_ == words_.size()) [[unlikely]]
            Grow(size_ + 1);
        words_[size_++] = w;
    }
    [[gnu::noinline]] void Grow(size_t atLeast) {
        size_t n = words_.size() < 256 ? 256 : words_.size() * 2;
        while (n < atLeast) n *= 2;
        words_.resize(n);
    }

    std::vector<uint32_t> words_; // [0, size_) in use
    size_t size_ = 0;
    bool unknown_ = false;
};

} // namespace engine
