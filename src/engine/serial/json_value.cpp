/*
 * Holds one JSON value in a variant and gives checked access to it. The typed accessors share one
 * helper that fails on the wrong kind, while lookup by key answers null instead, so lookups can be
 * chained through absent fields. An object is a vector of fields that is searched linearly.
 */
#include "engine/serial/json_value.h"

#include "engine/base/error.h"

namespace qx::Json {
namespace {

template <class T, class Data>
auto& Expect(Data& data, std::string_view kind) {
  auto* value = std::get_if<T>(&data);
  Check(value != nullptr, "The JSON value is not {}", kind);
  return *value;
}

}  // namespace

Value::Value() = default;
Value::Value(bool value) : _data(value) {}
Value::Value(int value) : _data(std::int64_t{value}) {}
Value::Value(std::int64_t value) : _data(value) {}
Value::Value(double value) : _data(value) {}
// Without this overload a string literal would convert to `bool`, a built-in conversion that wins
// over building a `std::string`.
Value::Value(const char* text) : _data(std::string(text)) {}
Value::Value(std::string text) : _data(std::move(text)) {}
Value::Value(Array items) : _data(std::move(items)) {}
Value::Value(Object fields) : _data(std::move(fields)) {}

bool Value::asBool() const {
  return Expect<bool>(_data, "a boolean");
}

std::int64_t Value::asInteger() const {
  return Expect<std::int64_t>(_data, "an integer");
}

double Value::asNumber() const {
  // Integers beyond 2^53 may round here.
  return isInteger() ? static_cast<double>(asInteger()) : Expect<double>(_data, "a number");
}

const std::string& Value::asString() const {
  return Expect<std::string>(_data, "a string");
}

const Value::Array& Value::asArray() const {
  return Expect<Array>(_data, "an array");
}

Value::Array& Value::asArray() {
  return Expect<Array>(_data, "an array");
}

const Value::Object& Value::asObject() const {
  return Expect<Object>(_data, "an object");
}

Value::Object& Value::asObject() {
  return Expect<Object>(_data, "an object");
}

// Both search from the end, because of two equal keys the later one counts.
const Value& Value::operator[](std::string_view key) const {
  // Static, so the returned reference outlives the call.
  static const Value kNull;
  if (const Object* fields = std::get_if<Object>(&_data)) {
    for (auto field = fields->rbegin(); field != fields->rend(); ++field) {
      if (field->key == key) {
        return field->value;
      }
    }
  }
  return kNull;
}

void Value::Set(std::string_view key, Value value) {
  if (isNull()) {
    _data = Object();
  }
  // Only null is turned into an object; a value of another kind fails here.
  Object& fields = asObject();
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if (field->key == key) {
      // Earlier duplicates stay: setting `a` to 3 in {"a":1,"a":2} gives {"a":1,"a":3}, which
      // reads as 3.
      field->value = std::move(value);
      return;
    }
  }
  fields.push_back({std::string(key), std::move(value)});
}

}  // namespace qx::Json
