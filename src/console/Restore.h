// Sets a value for the rest of a scope and puts the old one back however the scope is left: a
// wait can end in the shell trap's restart or a fatal message.
#pragma once

#include <utility>

namespace tessix {

template <class T>
class Restore {
public:
    Restore(T& place, T value) : place_(place), old_(std::exchange(place, std::move(value))) {}
    ~Restore() { place_ = std::move(old_); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& place_;
    T old_;
};

}  // namespace tessix
