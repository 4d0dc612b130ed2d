#pragma once
// One installed backend of each kind for the process (the desktop, the clock, the event pump,
// the host face, the system, the screen, the code page), and the scope that installs one and
// puts the one before it back. Scopes end in the reverse order of their start: one that ends while
// another backend holds its slot stops the program with a message, since putting its predecessor
// back would silently uninstall the later one.

#include <cstdio>
#include <cstdlib>

namespace idle {

template <typename T>
class Installed {
 public:
  static T* Get() { return slot_; }

 private:
  template <typename>
  friend class ScopedInstall;
  static inline T* slot_ = nullptr;
};

template <typename T>
class ScopedInstall {
 public:
  explicit ScopedInstall(T* backend) : backend_(backend), previous_(Installed<T>::slot_) {
    Installed<T>::slot_ = backend;
  }
  ~ScopedInstall() {
    if (Installed<T>::slot_ != backend_) {
      std::fprintf(stderr, "idle: %s: scopes of this kind of backend ended out of order\n",
                   __PRETTY_FUNCTION__);
      std::abort();
    }
    Installed<T>::slot_ = previous_;
  }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  T* backend_;
  T* previous_;
};

}  // namespace idle
