// Reads JSON into records and trees in one pass over simdjson's index of the text.
#include <algorithm>
#include <charconv>
#include <cmath>

#include <simdjson.h>

#include "engine/crypto/base64.h"
#include "engine/serial/codec.h"
#include "engine/serial/json.h"
#include "engine/serial/json_value.h"
#include "engine/text/utf8.h"

namespace qx::Json {
namespace {

using namespace serial;
namespace ondemand = simdjson::ondemand;
using ondemand::json_type;
// Passed by reference: copying a token that was just written stalls the processor.
using Token = ondemand::value;

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Keys are compared as they are written, so one with escapes is unknown. Documents mostly keep the
// key order, which makes the search start at `likely`. `rest` is the text after the opening quote.
const Member* FindMember(const Members& members, std::size_t likely, std::string_view rest) {
  for (std::size_t tried = 0, i = likely; tried < members.size(); ++tried, ++i) {
    if (i == members.size()) {
      i = 0;
    }
    const std::string_view name = members[i].name;
    if (rest.starts_with(name) && rest.substr(name.size()).starts_with('"')) {
      return &members[i];
    }
  }
  return nullptr;
}

// Where a text fails that cannot even be indexed: at broken UTF-8, at a line break or other control
// character inside a string, or at the start of a string that is never closed.
const char* FindBrokenText(std::string_view text) {
  const char* opening = text.data();
  bool inString = false;
  bool escaped = false;
  while (!text.empty()) {
    const char* at = text.data();
    const bool meantReplacement = text.starts_with("\ufffd");
    const char32_t code = Utf8::Take(text);
    if ((code == Utf8::kReplacement && !meantReplacement) || (inString && code < ' ')) {
      return at;
    }
    if (code == '"' && !escaped) {
      inString = !inString;
      opening = at;
    }
    escaped = code == '\\' && !escaped;
  }
  return opening;
}

class Reader {
 public:
  // The text is put into an array, because simdjson reads a scalar root by other calls than the
  // values inside a document.
  explicit Reader(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
    }
    const std::size_t length = text.size() + 2;
    _text.reserve(length + simdjson::SIMDJSON_PADDING);
    _text.append("[").append(text).append("]").append(simdjson::SIMDJSON_PADDING, '\0');
    if (const auto error = _parser.iterate(_text.data(), length, _text.size()).get(_document)) {
      FailAt(FindBrokenText({_text.data(), length}), simdjson::error_message(error));
    }
  }

  template <class ReadRoot>
  void ReadDocument(ReadRoot readRoot) {
    int roots = 0;
    for (auto root : Get(_document.get_array(), "a value")) {
      if (++roots > 1) {
        break;
      }
      readRoot(Get(std::move(root), "a value"));
    }
    if (roots != 1 || _document.current_location().error() == simdjson::SUCCESS) {
      FailExpected("exactly one value");
    }
  }

  void Read(Token& token, const TypeInfo& type, void* value) {
    if (CanBeNull(type) && IsNull(token)) {
      SetZero(type, value);
      return;
    }
    switch (type.kind) {
      case Kind::Retired:
        ReadTree(token);
        break;
      case Kind::Bool:
        As<bool>(value) = ReadBool(token);
        break;
      case Kind::Integer:
        StoreInteger(type, value, type.names ? ReadEnum(token, type.names()) : ReadInteger(token),
                     _path);
        break;
      case Kind::Float:
        As<float>(value) = ReadFloat(token);
        break;
      case Kind::Text:
        As<String>(value) = ReadString(token);
        break;
      case Kind::ByteArray:
        As<List<std::uint8_t>>(value) = ReadBase64(token);
        break;
      case Kind::BoolList: {
        auto& list = As<List<bool>>(value) = List<bool>::Empty();
        ReadItems(OpenArray(token),
                  [&](Token item, std::size_t) { list.push_back(ReadBool(item)); });
        break;
      }
      case Kind::List:
        ReadList(OpenArray(token), type, value);
        break;
      case Kind::Nullable:
        Read(token, *type.item, type.create(value, 1));
        break;
      case Kind::Vector:
      case Kind::IntVector:
        SetZero(type, value);
        [[fallthrough]];
      case Kind::Record:
        ReadRecord(token, type.members(), value);
        break;
    }
  }

  Value ReadTree(Token& token) {
    switch (Get(token.type(), "a value")) {
      case json_type::array: {
        Value::Array items;
        ReadItems(OpenArray(token),
                  [&](Token item, std::size_t) { items.push_back(ReadTree(item)); });
        return items;
      }
      case json_type::object:
        return ReadFields(token);
      case json_type::string:
        return std::string(ReadString(token));
      case json_type::boolean:
        return ReadBool(token);
      case json_type::number:
        if (std::int64_t integer = 0; token.get_int64().get(integer) == simdjson::SUCCESS) {
          return integer;
        }
        return Get(token.get_double(), "a number");
      case json_type::null:
        break;
    }
    if (!IsNull(token)) {
      FailExpected("a value");
    }
    return {};
  }

 private:
  void ReadRecord(Token& token, const Members& members, void* record) {
    std::size_t likely = 0;
    for (auto entry : Get(token.get_object(), "an object")) {
      ondemand::field field = Get(std::move(entry), "a key, a comma or a closing brace");
      const char* key = field.key().raw();
      const Member* member = FindMember(members, likely, {key, textEnd()});
      if (member == nullptr) {
        // Read and dropped, since a skip would let malformed text pass.
        ReadField(field);
        continue;
      }
      _path.Enter(member->name);
      Read(field.value(), *member->type, member->In(record));
      _path.Leave();
      likely = member - members.data() + 1;
    }
  }

  Value::Object ReadFields(Token& token) {
    Value::Object fields;
    for (auto entry : Get(token.get_object(), "an object")) {
      fields.push_back(ReadField(Get(std::move(entry), "a key, a comma or a closing brace")));
    }
    return fields;
  }

  Value::Field ReadField(ondemand::field field) {
    const std::string_view key = Get(field.unescaped_key(), "a key");
    _path.Enter(key);
    Value value = ReadTree(field.value());
    _path.Leave();
    return {std::string(key), std::move(value)};
  }

  ondemand::array OpenArray(Token& token) { return Get(token.get_array(), "an array"); }

  void ReadList(ondemand::array array, const TypeInfo& type, void* list) {
    const std::size_t count = Get(array.count_elements(), "a comma or a closing bracket");
    void* first = type.create(list, count);
    ReadItems(array, [&](Token item, std::size_t i) {
      if (i >= count) {
        FailExpected("a closing bracket");
      }
      Read(item, *type.item, ItemAt(type, first, i));
    });
  }

  template <class ReadItem>
  void ReadItems(ondemand::array array, ReadItem readItem) {
    std::size_t index = 0;
    for (auto item : array) {
      _path.Enter(index);
      readItem(Get(std::move(item), "a comma or a closing bracket"), index++);
      _path.Leave();
    }
  }

  static bool IsNull(Token& token) {
    const std::string_view raw = token.raw_json_token();
    return raw.starts_with("null") && raw.find_first_not_of(" \t\r\n", 4) == raw.npos;
  }

  bool ReadBool(Token& token) { return Get(token.get_bool(), "true or false"); }

  std::string_view ReadString(Token& token) { return Get(token.get_string(), "a string"); }

  Integer ReadInteger(Token& token) {
    return token.is_negative() ? Integer::Signed(Get(token.get_int64(), "an integer"))
                               : Integer{Get(token.get_uint64(), "an integer"), false};
  }

  float ReadFloat(Token& token) {
    const auto number = static_cast<float>(Get(token.get_double(), "a number"));
    if (!std::isfinite(number)) {
      _path.Fail("the number does not fit a 32-bit float");
    }
    return number;
  }

  Integer ReadEnum(Token& token, const EnumInfo& names) {
    const json_type type = Get(token.type(), "a value");
    if (type == json_type::number) {
      return ReadInteger(token);
    }
    if (type != json_type::string) {
      _path.Fail("Can't parse JSON to Enum format.");
    }
    const std::string_view name = ReadString(token);
    if (const std::optional<std::int64_t> declared = names.Find(name)) {
      return Integer::Signed(*declared);
    }
    std::int64_t number = 0;
    const char* end = name.data() + name.size();
    if (const auto parsed = std::from_chars(name.data(), end, number);
        parsed.ec != std::errc() || parsed.ptr != end) {
      _path.Fail(fmt::format("\"{}\" is not a name of this enumeration", name));
    }
    return Integer::Signed(number);
  }

  Bytes ReadBase64(Token& token) {
    std::optional<Bytes> bytes = Base64::Decode(ReadString(token));
    if (!bytes) {
      FailExpected("Base64");
    }
    return std::move(*bytes);
  }

  template <class T>
  T Get(simdjson::simdjson_result<T>&& result, std::string_view expected) {
    if (result.error() != simdjson::SUCCESS) [[unlikely]] {
      FailExpected(expected);
    }
    return std::move(result).value_unsafe();
  }

  [[noreturn]] void FailExpected(std::string_view expected) {
    const char* position = nullptr;
    if (_document.current_location().get(position) != simdjson::SUCCESS) {
      position = textEnd() - simdjson::SIMDJSON_PADDING;
    }
    FailAt(position, fmt::format("expected {}", expected));
  }

  // A document from the network is all on one line.
  [[noreturn]] void FailAt(const char* position, std::string_view problem) const {
    if (_text.find('\n') == _text.npos) {
      _path.Fail(fmt::format("{} (byte {})", problem, position - _text.data()));
    }
    _path.Fail(fmt::format("{} (line {})", problem, 1 + std::count(_text.data(), position, '\n')));
  }

  const char* textEnd() const { return _text.data() + _text.size(); }

  std::string _text;
  ondemand::parser _parser;
  ondemand::document _document;
  Path _path{"JSON"};
};

}  // namespace

void ReadValue(std::string_view text, const TypeInfo& type, void* value) {
  Reader reader(text);
  reader.ReadDocument([&](Token root) { reader.Read(root, type, value); });
}

Value Value::Parse(std::string_view text) {
  Value tree;
  Reader reader(text);
  reader.ReadDocument([&](Token root) { tree = reader.ReadTree(root); });
  return tree;
}

}  // namespace qx::Json
