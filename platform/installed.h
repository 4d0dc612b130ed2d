#pragma once
// One installed backend of each kind for the process (the desktop, the clock, the host face,
// the system, the screen), and the scope that installs one and puts the one before it back.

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
  explicit ScopedInstall(T* backend) : previous_(Installed<T>::slot_) {
    Installed<T>::slot_ = backend;
  }
  ~ScopedInstall() { Installed<T>::slot_ = previous_; }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  T* previous_;
};

}  // namespace idle
