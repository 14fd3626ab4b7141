/*
 * Decodes and encodes MessagePack by walking type tables alongside the bytes. The reader takes a
 * code byte, branches on the expected type rather than on the code, and fails when the two do not
 * fit. Input is consumed through `Take` alone, which holds the bounds check. Both directions share
 * the `Family` constants, so their length forms agree. Record members are matched by position, not
 * by name.
 */
#include "engine/serial/msgpack.h"

#include <bit>

#include "engine/serial/codec.h"

namespace qx::MsgPack {
namespace {

using namespace serial;

// The first byte of a value. The forms of one family follow each other, doubling in width.
enum Code : std::uint8_t {
  // Also the bound of the small integers: a code below it is itself the number, 0 to 127.
  kFixMap = 0x80,
  kFixArray = 0x90,
  kFixStr = 0xa0,
  kNil = 0xc0,
  kFalse = 0xc2,
  kTrue = 0xc3,
  kBin8 = 0xc4,
  kExt8 = 0xc7,
  kFloat32 = 0xca,
  kFloat64 = 0xcb,
  kUint8 = 0xcc,
  kInt8 = 0xd0,
  kInt32 = 0xd2,
  kFixExt1 = 0xd4,
  kStr8 = 0xd9,
  kArray16 = 0xdc,
  kMap16 = 0xde,
  // From here up the code, read as a signed byte, is the number: 0xe0 is -32 and 0xff is -1.
  kNegativeFixInt = 0xe0,
};

// A family of values that start with a length: in the code's low bits when it is below `fixCount`,
// else in the narrowest field after the code that holds it.
struct Family {
  std::string_view name;
  std::uint8_t fixCode;
  std::uint8_t fixCount;
  std::uint8_t firstCode;
  // In bytes, for `firstCode`; each following code doubles it. A string has 1 byte of length after
  // 0xd9, 2 after 0xda and 4 after 0xdb.
  int firstWidth;
};
// Ends the search through a family's forms. For arrays it stops after 0xdd, before the map codes
// begin.
constexpr int kWidestLength = 4;
constexpr Family kString{"a string", kFixStr, 32, kStr8, 1};
// A `fixCount` of 0 leaves the range of short forms empty, so `fixCode` matches nothing.
constexpr Family kBinary{"a byte array", 0, 0, kBin8, 1};
constexpr Family kArray{"an array", kFixArray, 16, kArray16, 2};
constexpr Family kMap{"a map", kFixMap, 16, kMap16, 2};
constexpr Family kExtension{"an extension", 0, 0, kExt8, 1};

// Reads one message into memory that the type table describes. It keeps views of the bytes and a
// reference to the options, so both must outlive it.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
      : _rest(bytes), _options(options) {}

  void Read(const TypeInfo& type, void* value) {
    // Comes before `TakeCode`, because `Skip` takes the code itself.
    if (type.kind == Kind::Retired) {
      Skip();
    } else if (const std::uint8_t code = TakeCode(); code == kNil && CanBeNull(type)) {
      SetZero(type, value);
    } else {
      // A nil for a type that cannot be null lands here too and fails as an unexpected code.
      ReadPresent(code, type, value);
    }
  }

 private:
  // The caller has already taken `code`; only what follows it is still in `_rest`.
  void ReadPresent(std::uint8_t code, const TypeInfo& type, void* value) {
    switch (type.kind) {
      case Kind::Retired:
        break;
      case Kind::Bool:
        As<bool>(value) = ReadBool(code);
        break;
      case Kind::Integer:
        StoreInteger(type, value, Require(TryInteger(code), "an integer", code), _path);
        break;
      case Kind::Float:
        As<float>(value) = ReadFloat(code);
        break;
      case Kind::Text: {
        const auto bytes = Take(ReadLength(kString, code));
        As<String>(value) = std::string(bytes.begin(), bytes.end());
        break;
      }
      case Kind::ByteArray: {
        const auto bytes = Take(ReadLength(kBinary, code));
        As<List<std::uint8_t>>(value) = Bytes(bytes.begin(), bytes.end());
        break;
      }
      case Kind::BoolList: {
        auto& list = As<List<bool>>(value) = List<bool>::Empty();
        ReadItems(ReadCount(code), [&](std::size_t) { list.push_back(ReadBool(TakeCode())); });
        break;
      }
      case Kind::List: {
        // Must come before `create`: it checks the count against the bytes left before memory is
        // allocated for the items.
        const std::size_t count = ReadCount(code);
        void* first = type.create(value, count);
        if (SkipsBadEntries(type)) {
          ReadEntries(type, value, first, count);
        } else {
          ReadItems(count, [&](std::size_t i) { Read(*type.item, ItemAt(type, first, i)); });
        }
        break;
      }
      case Kind::Nullable:
        // A nullable value has no bytes of its own, so the same code is passed on to the item.
        ReadPresent(code, *type.item, type.create(value, 1));
        break;
      case Kind::Record:
      case Kind::Vector:
      case Kind::IntVector:
        ReadRecord(ReadCount(code), type.members(), value);
        break;
    }
  }

  // `ReadCount` has already added `count` to `_announced`, and each element is taken off as it
  // begins. With 3 elements for 5 members, the last two members are zeroed; with 5 elements for 3
  // members, the last two elements are skipped.
  void ReadRecord(std::size_t count, const Members& members, void* record) {
    std::size_t key = 0;
    for (const Member& member : members) {
      if (key == count) {
        SetZero(*member.type, member.In(record));
        continue;
      }
      ++key;
      --_announced;
      _path.Enter(member.name);
      Read(*member.type, member.In(record));
      _path.Leave();
    }
    // `Skip` does not touch `_announced`, so the surplus is taken off here. Otherwise later arrays
    // would be refused for bytes that are no longer owed.
    _announced -= count - key;
    Skip(count - key);
  }

  bool SkipsBadEntries(const TypeInfo& list) const {
    const TypeInfo& item = *list.item;
    return !_options.skipBadEntriesAs.empty() && !_inEntry && item.kind == Kind::Nullable &&
           item.item->kind == Kind::Record;
  }

  // A bad entry is passed over by its shape, and taken out once all are read.
  void ReadEntries(const TypeInfo& list, void* value, void* first, std::size_t count) {
    std::vector<std::size_t> bad;
    // Makes `SkipsBadEntries` false for lists inside an entry, so their errors reach the handler
    // below.
    _inEntry = true;
    ReadItems(count, [&](std::size_t i) {
      // The state to return to when the entry fails midway. `ReadItems` has already taken this
      // entry off `_announced`, so the saved count is right for what follows it.
      const auto start = _rest;
      const std::size_t announced = _announced;
      const std::size_t depth = _path.depth();
      try {
        Read(*list.item, ItemAt(list, first, i));
      } catch (const Error& error) {
        // Back to the entry's first byte, so that `Skip` passes over all of it, however much was
        // read. The exception also bypassed the `Leave` calls, hence the unwinding, which comes
        // first so that a failure in `Skip` names this entry.
        _rest = start;
        _announced = announced;
        _path.Unwind(depth);
        Skip();
        LogFailure(_options.skipBadEntriesAs, error);
        bad.push_back(i);
      }
    });
    _inEntry = false;
    // From the back, so that the remaining indices stay valid: with 1 and 3 bad, removing 1 first
    // would move 3 to 2. Removing during the loop would likewise shift the items under `first`.
    for (auto entry = bad.rbegin(); entry != bad.rend(); ++entry) {
      list.removeAt(value, *entry);
    }
  }

  template <class ReadItem>
  void ReadItems(std::size_t count, ReadItem readItem) {
    for (std::size_t i = 0; i < count; ++i) {
      // Before the item is read, because its code byte is about to leave `_rest` and must not be
      // counted as still owed.
      --_announced;
      _path.Enter(i);
      readItem(i);
      _path.Leave();
    }
  }

  // Each element takes at least a byte, so a forged count cannot make us reserve more than the
  // message could fill, not even by repeating it on every level.
  std::size_t ReadCount(std::uint8_t code) {
    const std::size_t count = ReadLength(kArray, code);
    // For the bytes 92 91 01 91 02, the outer array announces 2 with 4 bytes left. Inside its
    // first element 1 is still owed, the inner count makes it 2, and 3 bytes are left, so it
    // passes.
    _announced += count;
    if (_announced > _rest.size()) {
      _path.Fail(fmt::format("the bytes end before an array of {} does", count));
    }
    return count;
  }

  bool ReadBool(std::uint8_t code) const {
    if (code != kFalse && code != kTrue) {
      FailExpected("a boolean", code);
    }
    return code == kTrue;
  }

  // Integers are accepted as well, and a 64-bit float is narrowed.
  float ReadFloat(std::uint8_t code) {
    if (code == kFloat32) {
      return std::bit_cast<float>(static_cast<std::uint32_t>(TakeNumber(4)));
    }
    if (code == kFloat64) {
      return static_cast<float>(std::bit_cast<double>(TakeNumber(8)));
    }
    const Integer number = Require(TryInteger(code), "a number", code);
    // Unsigned numbers above the signed 64-bit range are converted from `bits`, or they would turn
    // negative.
    return number.negative ? static_cast<float>(number.asSigned())
                           : static_cast<float>(number.bits);
  }

  // Takes bytes only once the code has matched, so an empty result leaves `_rest` as it was.
  std::optional<Integer> TryInteger(std::uint8_t code) {
    if (code < kFixMap || code >= kNegativeFixInt) {
      return Integer::Signed(static_cast<std::int8_t>(code));
    }
    if (code >= kUint8 && code < kInt8) {
      // The distance from the first code gives the width: 0xcc to 0xcf are 1, 2, 4 and 8 bytes.
      return Integer{TakeNumber(1 << (code - kUint8)), false};
    }
    if (code >= kInt8 && code < kFixExt1) {
      const int width = 1 << (code - kInt8);
      const int spare = 64 - 8 * width;
      // Extends the sign: the shift left brings the number's top bit to bit 63, and the signed
      // shift right copies it down. The single byte 0xfe becomes -2.
      return Integer::Signed(static_cast<std::int64_t>(TakeNumber(width) << spare) >> spare);
    }
    return std::nullopt;
  }

  // Like `TryInteger`, consumes nothing unless the code belongs to the family, so callers can try
  // one family after another. The string code 0xa5 gives 5 at once, while 0xda is the second form
  // and reads 2 bytes.
  std::optional<std::size_t> TryLength(const Family& family, std::uint8_t code) {
    if (code >= family.fixCode && code < family.fixCode + family.fixCount) {
      return code - family.fixCode;
    }
    std::uint8_t form = family.firstCode;
    for (int width = family.firstWidth; width <= kWidestLength; width *= 2, ++form) {
      if (code == form) {
        return TakeNumber(width);
      }
    }
    return std::nullopt;
  }

  std::size_t ReadLength(const Family& family, std::uint8_t code) {
    return Require(TryLength(family, code), family.name, code);
  }

  // Counts instead of recursing, so no nesting can exhaust the stack.
  void Skip(std::uint64_t values = 1) {
    // `values` includes the one in hand, which is taken off after its children are added. For 92
    // 01 02 it goes from 1 to 3, then 2, 1 and 0. Every round takes at least one byte, so a huge
    // count ends in a failed `Take`.
    for (; values > 0; --values) {
      const std::uint8_t code = TakeCode();
      if (const auto elements = TryLength(kArray, code)) {
        values += *elements;
      } else if (const auto pairs = TryLength(kMap, code)) {
        // Each pair is a key and a value.
        values += 2 * *pairs;
      } else {
        SkipScalar(code);
      }
    }
  }

  void SkipScalar(std::uint8_t code) {
    constexpr std::size_t kExtensionTypeSize = 1;
    if (const auto text = TryLength(kString, code)) {
      Take(*text);
    } else if (const auto bytes = TryLength(kBinary, code)) {
      Take(*bytes);
    } else if (const auto extension = TryLength(kExtension, code)) {
      // The type byte is not part of the stated length.
      Take(kExtensionTypeSize + *extension);
    } else if (code >= kFixExt1 && code < kStr8) {
      // The five codes stand for 1, 2, 4, 8 and 16 bytes of data, so 0xd6 takes 4 and the type
      // byte.
      Take(kExtensionTypeSize + (1 << (code - kFixExt1)));
    } else if (code != kNil && code != kFalse && code != kTrue) {
      // Covers every number form, and the result is dropped. The one unassigned code, 0xc1, fails
      // here.
      ReadFloat(code);
    }
  }

  std::span<const std::uint8_t> Take(std::size_t count) {
    if (count > _rest.size()) {
      _path.Fail("the bytes end before the value does");
    }
    const auto taken = _rest.first(count);
    _rest = _rest.subspan(count);
    // A view into the message, not a copy.
    return taken;
  }

  std::uint8_t TakeCode() { return Take(1)[0]; }

  std::uint64_t TakeNumber(int width) {
    std::uint64_t number = 0;
    for (const std::uint8_t byte : Take(width)) {
      // The most significant byte comes first: 01 2c is 300.
      number = number << 8 | byte;
    }
    return number;
  }

  template <class T>
  T Require(std::optional<T> value, std::string_view expected, std::uint8_t code) const {
    if (!value) {
      FailExpected(expected, code);
    }
    return *value;
  }

  [[noreturn]] void FailExpected(std::string_view expected, std::uint8_t code) const {
    _path.Fail(fmt::format("expected {}, found the code {:#04x}", expected, code));
  }

  std::span<const std::uint8_t> _rest;
  // The elements of all open arrays that have not begun yet.
  std::size_t _announced = 0;
  Path _path{"MessagePack"};
  const ReadOptions& _options;
  bool _inEntry = false;  // of a list whose bad entries are skipped
};

// Appends one value to the caller's bytes, choosing the narrowest form for integers and lengths.
class Writer {
 public:
  explicit Writer(Bytes& out) : _out(out) {}

  void Write(const TypeInfo& type, const void* value) {
    if (IsNull(type, value)) {
      _out.push_back(kNil);
      return;
    }
    switch (type.kind) {
      case Kind::Retired:
        break;
      case Kind::Bool:
        WriteBool(As<bool>(value));
        break;
      case Kind::Integer:
        WriteInteger(LoadInteger(type, value));
        break;
      case Kind::Float:
        Put(kFloat32, std::bit_cast<std::uint32_t>(As<float>(value)), 4);
        break;
      case Kind::Text:
        WriteBytes(kString, As<String>(value));
        break;
      case Kind::ByteArray:
        WriteBytes(kBinary, As<List<std::uint8_t>>(value));
        break;
      case Kind::BoolList:
        WriteLength(kArray, As<List<bool>>(value).size());
        for (const bool item : As<List<bool>>(value)) {
          WriteBool(item);
        }
        break;
      case Kind::List:
        WriteList(type, type.contents(value));
        break;
      case Kind::Nullable:
        Write(*type.item, type.contents(value).first);
        break;
      case Kind::Record:
      case Kind::Vector:
        WriteRecord(type.members(), value);
        break;
      case Kind::IntVector:
        // The one place where the protocol does not shorten its integers.
        WriteLength(kArray, 2);
        // A negative coordinate is widened to 64 bits with its sign, and `Put` keeps the low 4
        // bytes: -1 gives ff ff ff ff.
        Put(kInt32, As<Vec2Int>(value).x, 4);
        Put(kInt32, As<Vec2Int>(value).y, 4);
        break;
    }
  }

 private:
  void WriteRecord(const Members& members, const void* record) {
    // Counts every entry of the member list, because the reader matches elements to members by
    // position.
    WriteLength(kArray, members.size());
    for (const Member& member : members) {
      _path.Enter(member.name);
      Write(*member.type, member.In(record));
      _path.Leave();
    }
  }

  void WriteList(const TypeInfo& type, Contents list) {
    WriteLength(kArray, list.count);
    for (std::size_t i = 0; i < list.count; ++i) {
      _path.Enter(i);
      Write(*type.item, ItemAt(type, list.first, i));
      _path.Leave();
    }
  }

  void WriteBool(bool value) { _out.push_back(value ? kTrue : kFalse); }

  void WriteInteger(Integer number) {
    constexpr std::int64_t kLowestFixInt = static_cast<std::int8_t>(kNegativeFixInt);
    if (number.negative ? number.asSigned() >= kLowestFixInt : number.bits < kFixMap) {
      // The low byte is the whole encoding: 5 gives 0x05 and -1 gives 0xff.
      _out.push_back(static_cast<std::uint8_t>(number.bits));
    } else if (number.negative) {
      // Inverting a negative number leaves its significant bits, and one more is needed for the
      // sign. -128 needs 7 + 1 bits and fits the 8-bit form; -129 needs 8 + 1 and takes the 16-bit
      // one.
      PutNarrowest(kInt8, 1, number.bits, std::bit_width(~number.bits) + 1);
    } else {
      PutNarrowest(kUint8, 1, number.bits, std::bit_width(number.bits));
    }
  }

  template <class Range>
  void WriteBytes(const Family& family, const Range& bytes) {
    WriteLength(family, bytes.size());
    _out.insert(_out.end(), bytes.begin(), bytes.end());
  }

  void WriteLength(const Family& family, std::size_t length) {
    // A string of 31 bytes starts with 0xbf; one of 32 starts with 0xd9 and 0x20.
    if (length < family.fixCount) {
      _out.push_back(static_cast<std::uint8_t>(family.fixCode + length));
    } else {
      PutNarrowest(family.firstCode, family.firstWidth, length, std::bit_width(length));
    }
  }

  void PutNarrowest(std::uint8_t code, int width, std::uint64_t number, int bitsNeeded) {
    // Code and width advance together, which relies on the order of the codes in `Code`. 300 needs
    // 9 bits, so 0xcc becomes 0xcd with 2 bytes.
    for (; 8 * width < bitsNeeded; width *= 2) {
      ++code;
    }
    Put(code, number, width);
  }

  void Put(std::uint8_t code, std::uint64_t number, int width) {
    _out.push_back(code);
    // Most significant byte first, the inverse of `TakeNumber`.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
      _out.push_back(static_cast<std::uint8_t>(number >> shift));
    }
  }

  Bytes& _out;
  Path _path{"MessagePack"};
};

}  // namespace

void ReadValue(std::span<const std::uint8_t> bytes, const TypeInfo& type, void* value,
               const ReadOptions& options) {
  // When this throws, `value` may already be partly filled.
  Reader(bytes, options).Read(type, value);
}

Bytes WriteValue(const TypeInfo& type, const void* value) {
  Bytes bytes;
  Writer(bytes).Write(type, value);
  return bytes;
}

}  // namespace qx::MsgPack
