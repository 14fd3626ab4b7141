// A JSON document as a tree, for the few documents that have no record: settings, content sources
// and the payloads of outside services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qx::Json {

class Value {
 public:
  struct Field;
  using Array = std::vector<Value>;
  // In document order.
  using Object = std::vector<Field>;

  // Null.
  Value();
  Value(bool value);
  Value(int value);
  Value(std::int64_t value);
  Value(double value);
  Value(const char* text);
  Value(std::string text);
  Value(Array items);
  Value(Object fields);

  // Throws an `Error` that names the place.
  static Value Parse(std::string_view text);
  std::string ToString() const;

  bool isNull() const { return std::holds_alternative<std::monostate>(_data); }
  bool isBool() const { return std::holds_alternative<bool>(_data); }
  bool isInteger() const { return std::holds_alternative<std::int64_t>(_data); }
  bool isNumber() const { return isInteger() || std::holds_alternative<double>(_data); }
  bool isString() const { return std::holds_alternative<std::string>(_data); }
  bool isArray() const { return std::holds_alternative<Array>(_data); }
  bool isObject() const { return std::holds_alternative<Object>(_data); }

  // These throw an `Error` for a value of another kind.
  bool asBool() const;
  std::int64_t asInteger() const;
  double asNumber() const;
  const std::string& asString() const;
  const Array& asArray() const;
  Array& asArray();
  const Object& asObject() const;
  Object& asObject();

  // An object's field; null when there is none, or when this is no object.
  const Value& operator[](std::string_view key) const;
  // Replaces an object's field, or adds it at the end. A null value becomes an object first.
  void Set(std::string_view key, Value value);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> _data;
};

struct Value::Field {
  std::string key;
  Value value;
};

}  // namespace qx::Json
