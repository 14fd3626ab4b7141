// Writes records and trees as JSON without white space.
#include <charconv>
#include <cmath>

#include "engine/crypto/base64.h"
#include "engine/serial/codec.h"
#include "engine/serial/json.h"
#include "engine/serial/json_value.h"
#include "engine/text/utf8.h"

namespace qx::Json {
namespace {

using namespace serial;

// Appends one document to the caller's string. The two `Write` overloads, one led by a type table
// and one by a tree, recurse through the same array and object helpers, which place the commas and
// keep `_path` in step, so a failure deep inside names its place.
class Writer {
 public:
  explicit Writer(std::string& out) : _out(out) {}

  void Write(const TypeInfo& type, const void* value) {
    if (IsNull(type, value)) {
      _out += "null";
      return;
    }
    switch (type.kind) {
      case Kind::Retired:
        break;
      case Kind::Bool:
        WriteBool(As<bool>(value));
        break;
      case Kind::Integer:
        WriteInteger(type, LoadInteger(type, value));
        break;
      case Kind::Float:
        WriteReal(As<float>(value));
        break;
      case Kind::Text:
        WriteString(As<String>(value));
        break;
      case Kind::ByteArray:
        WriteString(Base64::Encode(As<List<std::uint8_t>>(value).items()));
        break;
      case Kind::BoolList: {
        const auto& list = As<List<bool>>(value);
        WriteArray(list.size(), [&](std::size_t i) { WriteBool(list.items()[i]); });
        break;
      }
      case Kind::List: {
        const Contents list = type.contents(value);
        WriteArray(list.count,
                   [&](std::size_t i) { Write(*type.item, ItemAt(type, list.first, i)); });
        break;
      }
      case Kind::Nullable:
        // The item stands in place of its holder, with no wrapper. It exists, because null was
        // settled above the switch.
        Write(*type.item, type.contents(value).first);
        break;
      case Kind::Record:
      case Kind::Vector:
      case Kind::IntVector:
        // Vectors take this branch too, so a `Vec2` of 1 and 2 becomes {"x":1,"y":2}.
        WriteObject(type.members(), &Member::name,
                    [&](const Member& member) { Write(*member.type, member.In(value)); });
        break;
    }
  }

  void Write(const Value& value) {
    if (value.isNull()) {
      _out += "null";
    } else if (value.isBool()) {
      WriteBool(value.asBool());
    } else if (value.isInteger()) {
      // Tested before `isNumber`, which also holds for integers and would send them through a
      // double, losing digits above 2^53.
      _out += std::to_string(value.asInteger());
    } else if (value.isNumber()) {
      WriteReal(value.asNumber());
    } else if (value.isString()) {
      WriteString(value.asString());
    } else if (value.isArray()) {
      WriteArray(value.asArray().size(), [&](std::size_t i) { Write(value.asArray()[i]); });
    } else {
      WriteObject(value.asObject(), &Value::Field::key,
                  [&](const Value::Field& field) { Write(field.value); });
    }
  }

 private:
  template <class WriteItem>
  void WriteArray(std::size_t count, WriteItem writeItem) {
    _out += '[';
    for (std::size_t i = 0; i < count; ++i) {
      _out += i == 0 ? "" : ",";
      _path.Enter(i);
      writeItem(i);
      _path.Leave();
    }
    _out += ']';
  }

  template <class Field, class Key, class WriteField>
  void WriteObject(const std::vector<Field>& fields, Key Field::* key, WriteField writeField) {
    _out += '{';
    for (const Field& field : fields) {
      // The loop has no index, so the first field is known by its address. An empty vector never
      // gets here, where `front` would be undefined.
      _out += &field == &fields.front() ? "" : ",";
      WriteString(field.*key);
      _out += ':';
      _path.Enter(field.*key);
      writeField(field);
      _path.Leave();
    }
    _out += '}';
  }

  void WriteBool(bool value) { _out += value ? "true" : "false"; }

  void WriteInteger(const TypeInfo& type, Integer number) {
    if (type.names != nullptr) {
      // A value without a declared name comes out as quoted digits, such as "7".
      WriteString(type.names().Name(number.asSigned()));
    } else {
      _out += number.ToString();
    }
  }

  // The shortest text that reads back as the same value.
  template <class Real>
  void WriteReal(Real value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) {
      _path.Fail("the number is not finite");
    }
    // The longest shortest form of a double has 24 characters, so `to_chars` cannot run out of
    // room. A float is formatted as a float: 0.1f gives 0.1, not the 0.10000000149011612 of its
    // double.
    char digits[32];
    _out.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
  }

  // Broken UTF-8 becomes the replacement character, or no reader would accept the document.
  void WriteString(std::string_view text) {
    // Paired by position: a line feed is at index 4 of the first, and index 4 of the second is
    // `n`.
    constexpr std::string_view kEscaped = "\"\\\b\f\n\r\t";
    constexpr std::string_view kEscapeLetters = "\"\\bfnrt";
    _out += '"';
    while (!text.empty()) {
      const char32_t code = Utf8::Take(text);
      if (code >= ' ' && code != '"' && code != '\\') {
        Utf8::Append(_out, code);
      } else if (const std::size_t at = kEscaped.find(static_cast<char>(code)); at != text.npos) {
        // Only control characters, the quote and the backslash get this far, so the cast to `char`
        // loses nothing.
        _out += {'\\', kEscapeLetters[at]};
      } else {
        _out += fmt::format("\\u{:04x}", static_cast<unsigned>(code));
      }
    }
    _out += '"';
  }

  std::string& _out;
  Path _path{"JSON"};
};

}  // namespace

std::string WriteValue(const TypeInfo& type, const void* value) {
  std::string text;
  Writer(text).Write(type, value);
  return text;
}

std::string Value::ToString() const {
  std::string text;
  Writer(text).Write(*this);
  return text;
}

}  // namespace qx::Json
