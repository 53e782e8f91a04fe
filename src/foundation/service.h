// Service<T>: the base of plain process-wide services (no node, no component). The instance is
// made with T's default constructor on first access and lives until the process ends.
#pragma once

namespace ak {

template <class T>
class Service {
 public:
  static T& Instance() {
    // A function-local static: made on first use, and never replaced.
    static T instance;
    return instance;
  }

 protected:
  Service() = default;
  ~Service() = default;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;
};

}  // namespace ak
