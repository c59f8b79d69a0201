// A renderer's shared mesh or material: reads and converts like the shared pointer it holds, and
// tells the render world when the renderer is given another one, so the world's record of what
// the renderer draws is refreshed when it goes stale instead of being read again every frame.
#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class Renderer;

/// Called when `renderer`'s drawn mesh or material is replaced (the render world's).
void RendererFieldChanged(Renderer* renderer);

template <class T>
class RendererRef {
public:
    RendererRef() = default;
    RendererRef(std::shared_ptr<T> p) : p_(std::move(p)) {}
    RendererRef(std::nullptr_t) {}
    /// A copy belongs to no renderer.
    RendererRef(const RendererRef& other) : p_(other.p_) {}
    RendererRef& operator=(const RendererRef& other) { return *this = other.p_; }
    RendererRef& operator=(std::shared_ptr<T> p) {
        p_ = std::move(p);
        Changed();
        return *this;
    }
    RendererRef& operator=(std::nullptr_t) {
        p_.reset();
        Changed();
        return *this;
    }
    void reset() { *this = nullptr; }

    T* get() const noexcept { return p_.get(); }
    T* operator->() const noexcept { return p_.get(); }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    operator const std::shared_ptr<T>&() const noexcept { return p_; }
    const std::shared_ptr<T>& shared() const noexcept { return p_; }
    long use_count() const noexcept { return p_.use_count(); }

    friend bool operator==(const RendererRef& a, const RendererRef& b) { return a.p_ == b.p_; }
    friend bool operator==(const RendererRef& a, const std::shared_ptr<T>& b) { return a.p_ == b; }
    friend bool operator==(const RendererRef& a, std::nullptr_t) { return !a.p_; }

private:
    friend class MeshRenderer;
    void Changed() {
        if (owner_) RendererFieldChanged(owner_);
    }
    std::shared_ptr<T> p_;
    Renderer* owner_ = nullptr;
};

} // namespace engine
