// The way to the platform's side of the publisher's SDK, whose methods are called by name. A
// service of the stage; maps and lists cross as JSON objects and arrays.
#pragma once

#include <functional>

#include "engine/serial/json_value.h"

namespace qx {

class PublisherBridge {
 public:
  // Takes the name of a handler of `PVantor` and a JSON text.
  using Listener = std::function<void(std::string_view handler, const std::string& json)>;

  virtual ~PublisherBridge() = default;

  // From now on the SDK sends its messages there, always later and on the main thread.
  virtual void Listen(Listener listener) = 0;
  // Null from a method that returns nothing.
  virtual Json::Value Call(std::string_view method, const Json::Value::Array& arguments) = 0;
};

}  // namespace qx
