// Result of a platform call: ok, or the system's reason for the failure.
#pragma once

#include <string>
#include <utility>

namespace fsys {

struct Status {
  bool ok = true;
  std::string reason;

  static Status Ok() { return {}; }
  static Status Fail(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace fsys
