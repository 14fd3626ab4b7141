// Reads JSON into records and trees in one pass over simdjson's index of the text, or, for a
// document without escapes such as the game data, over its parsed tree.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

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
    // The text is padded, so the place of the closing quote can be read even at its end.
    if (name.size() < rest.size() && rest[name.size()] == '"' &&
        SameText(name, rest.substr(0, name.size()))) {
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

// A declared name, else the number that an undeclared value is written as.
std::optional<Integer> EnumNamed(std::string_view name, const EnumInfo& names) {
  if (const std::optional<std::int64_t> declared = names.Find(name)) {
    return Integer::Signed(*declared);
  }
  std::int64_t number = 0;
  const char* end = name.data() + name.size();
  if (const auto parsed = std::from_chars(name.data(), end, number);
      parsed.ec != std::errc() || parsed.ptr != end) {
    return std::nullopt;
  }
  return Integer::Signed(number);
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

  // Item by item as they come: counting them first would walk the array, and all it holds, twice.
  void ReadList(ondemand::array array, const TypeInfo& type, void* list) {
    type.create(list, 0);
    ReadItems(array, [&](Token item, std::size_t) { Read(item, *type.item, type.append(list)); });
  }

  template <class ReadItem>
  void ReadItems(ondemand::array array, ReadItem readItem) {
    std::size_t index = 0;
    for (auto item : array) {
      Token value = Get(std::move(item), "a comma or a closing bracket");
      _path.Enter(index);
      readItem(value, index++);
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
    const std::optional<Integer> value = EnumNamed(name, names);
    if (!value) {
      _path.Fail(fmt::format("\"{}\" is not a name of this enumeration", name));
    }
    return *value;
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

// Reads a whole document from simdjson's parsed tree, which is several times quicker than walking
// its index as `Reader` does, but knows no places in the text and no key as it was written. So it
// takes only a text without a backslash, whose keys cannot hold escapes, as the game data, and at
// anything that it does not read as `Reader` would, it gives up, and `Reader` reads the text again
// and names the error.
class TreeReader {
 public:
  struct GaveUp {};

  // An empty text holds no value, which the walk names; it may also come without any buffer,
  // which the parse would copy from.
  static bool CanRead(std::string_view text) {
    return !text.empty() && text.find('\\') == text.npos;
  }

  void ReadDocument(std::string_view text, const TypeInfo& type, void* value) {
    if (text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
    }
    Read(Take(_parser.parse(text.data(), text.size())), type, value);
  }

 private:
  using Element = simdjson::dom::element;
  using simdjson_type = simdjson::dom::element_type;

  void Read(Element element, const TypeInfo& type, void* value) {
    if (CanBeNull(type) && element.is_null()) {
      SetZero(type, value);
      return;
    }
    switch (type.kind) {
      case Kind::Retired:
        break;  // the parse has checked it
      case Kind::Bool:
        As<bool>(value) = Take(element.get_bool());
        break;
      case Kind::Integer:
        StoreInteger(type, value,
                     type.names ? ReadEnum(element, type.names()) : ReadInteger(element), _path);
        break;
      case Kind::Float:
        As<float>(value) = ReadFloat(element);
        break;
      case Kind::Text:
        As<String>(value) = Take(element.get_string());
        break;
      case Kind::ByteArray:
        As<List<std::uint8_t>>(value) = ReadBase64(element);
        break;
      case Kind::BoolList: {
        auto& list = As<List<bool>>(value) = List<bool>::Empty();
        for (const Element item : Take(element.get_array())) {
          list.push_back(Take(item.get_bool()));
        }
        break;
      }
      case Kind::List:
        ReadList(Take(element.get_array()), type, value);
        break;
      case Kind::Nullable:
        Read(element, *type.item, type.create(value, 1));
        break;
      case Kind::Vector:
      case Kind::IntVector:
        SetZero(type, value);
        [[fallthrough]];
      case Kind::Record:
        ReadRecord(Take(element.get_object()), type.members(), value);
        break;
    }
  }

  void ReadRecord(simdjson::dom::object object, const Members& members, void* record) {
    std::size_t likely = 0;
    for (const simdjson::dom::key_value_pair field : object) {
      const Member* member = FindMember(members, likely, field.key);
      if (member == nullptr) {
        continue;  // the parse has checked it
      }
      _path.Enter(member->name);
      Read(field.value, *member->type, member->In(record));
      _path.Leave();
      likely = member - members.data() + 1;
    }
  }

  static const Member* FindMember(const Members& members, std::size_t likely,
                                  std::string_view key) {
    for (std::size_t tried = 0, i = likely; tried < members.size(); ++tried, ++i) {
      if (i == members.size()) {
        i = 0;
      }
      if (SameText(members[i].name, key)) {
        return &members[i];
      }
    }
    return nullptr;
  }

  // The parsed tree counts an array's items up to a bound.
  static constexpr std::size_t kMostCounted = 0xFFFFFF;

  void ReadList(simdjson::dom::array array, const TypeInfo& type, void* list) {
    std::size_t count = array.size();
    if (count >= kMostCounted) {
      count = static_cast<std::size_t>(std::distance(array.begin(), array.end()));
    }
    void* first = type.create(list, count);
    std::size_t index = 0;
    for (const Element item : array) {
      _path.Enter(index);
      Read(item, *type.item, ItemAt(type, first, index++));
      _path.Leave();
    }
  }

  static Integer ReadInteger(Element element) {
    switch (element.type()) {
      case simdjson_type::INT64:
        return Integer::Signed(element.get_int64().value_unsafe());
      case simdjson_type::UINT64:
        return Integer{element.get_uint64().value_unsafe(), false};
      default:
        throw GaveUp{};
    }
  }

  static float ReadFloat(Element element) {
    const auto number = static_cast<float>(Take(element.get_double()));
    if (!std::isfinite(number)) {
      throw GaveUp{};
    }
    return number;
  }

  static Integer ReadEnum(Element element, const EnumInfo& names) {
    if (element.is_string()) {
      if (const std::optional<Integer> value =
              EnumNamed(element.get_string().value_unsafe(), names)) {
        return *value;
      }
      throw GaveUp{};
    }
    return ReadInteger(element);
  }

  static Bytes ReadBase64(Element element) {
    std::optional<Bytes> bytes = Base64::Decode(Take(element.get_string()));
    if (!bytes) {
      throw GaveUp{};
    }
    return std::move(*bytes);
  }

  template <class T>
  static T Take(simdjson::simdjson_result<T>&& result) {
    if (result.error() != simdjson::SUCCESS) [[unlikely]] {
      throw GaveUp{};
    }
    return std::move(result).value_unsafe();
  }

  simdjson::dom::parser _parser;
  Path _path{"JSON"};
};

}  // namespace

void ReadValue(std::string_view text, const TypeInfo& type, void* value) {
  if (TreeReader::CanRead(text)) {
    try {
      TreeReader().ReadDocument(text, type, value);
      return;
    } catch (const TreeReader::GaveUp&) {
    } catch (const Error&) {
    }
  }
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
