// The valid bytes here were made with Python's msgpack 1.0.3, apart from the fixed-width integers
// of the Vec2Int.
#include "engine/serial/msgpack.h"

#include "engine/serial/samples.h"
#include "support/expect_error.h"
#include "support/hex.h"

namespace qx::samples {
namespace {

constexpr std::string_view kFilled =
    "9e07c3cdffffcf08dd297e8dd8eff5ca3dcccccdca40000000a5c3a9220a01c40400ff100192c3c2939201cd012c"
    "c09092ca3f000000cac000000092d200000003d2fffffffc94ca3f800000ca3f800000ca3f800000ca3f80000090";

template <class T>
Ref<T> Read(std::string_view hex) {
  return MsgPack::Read<T>(FromHex(hex));
}

template <class T>
std::string Write(const T& value) {
  return ToHex(MsgPack::Write(value));
}

template <class T>
void ExpectHeader(const T& value, const std::string& header) {
  const Bytes bytes = MsgPack::Write(value);
  EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.end() - value.size())), header);
  EXPECT_TRUE(*MsgPack::Read<T>(bytes) == value) << header;
}

TEST(MsgPack, WritesAndReadsEveryKind) {
  EXPECT_EQ(Write(Filled()), kFilled);
  EXPECT_EQ(Write(Read<Everything>(kFilled)), kFilled);
  EXPECT_EQ(Write(Tree()), "9407c00590");
  EXPECT_EQ(Write(Read<Tree>("c0")), "c0");
}

TEST(MsgPack, IntegersTakeTheirShortestForm) {
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {0, "00"},
      {127, "7f"},
      {128, "cc80"},
      {255, "ccff"},
      {256, "cd0100"},
      {65535, "cdffff"},
      {65536, "ce00010000"},
      {4294967295, "ceffffffff"},
      {4294967296, "cf0000000100000000"},
      {INT64_MAX, "cf7fffffffffffffff"},
      {-1, "ff"},
      {-32, "e0"},
      {-33, "d0df"},
      {-128, "d080"},
      {-129, "d1ff7f"},
      {-32768, "d18000"},
      {-32769, "d2ffff7fff"},
      {-2147483648, "d280000000"},
      {-2147483649, "d3ffffffff7fffffff"},
      {INT64_MIN, "d38000000000000000"},
  };
  for (const auto& [number, hex] : cases) {
    EXPECT_EQ(Write(number), hex);
    EXPECT_EQ(*Read<std::int64_t>(hex), number);
  }
}

TEST(MsgPack, LengthsTakeTheirShortestForm) {
  const struct {
    std::size_t length;
    std::string text, bytes, list;
  } cases[] = {
      {15, "af", "c40f", "9f"},
      {16, "b0", "c410", "dc0010"},
      {31, "bf", "c41f", "dc001f"},
      {32, "d920", "c420", "dc0020"},
      {255, "d9ff", "c4ff", "dc00ff"},
      {256, "da0100", "c50100", "dc0100"},
      {65536, "db00010000", "c600010000", "dd00010000"},
  };
  for (const auto& [length, text, bytes, list] : cases) {
    ExpectHeader(String(std::string(length, 'a')), text);
    ExpectHeader(List<std::uint8_t>(Bytes(length)), bytes);
    ExpectHeader(List<int>(std::vector<int>(length)), list);
  }
}

TEST(MsgPack, ReadsOtherFormsAndOtherLengths) {
  EXPECT_EQ(*Read<Vec2>("93cb3ff8000000000000d0df01"), (Vec2{1.5f, -33}));
  EXPECT_EQ(*Read<Vec2Int>("9103"), (Vec2Int{3, 0}));
  // A short array overrides the defaults; an enumeration's number is not checked.
  EXPECT_EQ(Write(Read<Tree>("90")), "9400c000c0");
  EXPECT_EQ(Write(Read<Tree>("94d30000000000000001c00991c0")), "9401c00991c0");
  // A map at the retired key, and extensions and nested arrays after the last one.
  const std::string crowded =
      "980182a16193cb3ff8000000000000c0c3a162c40278790590d60161626364c70301616263d1fed4919191a173";
  EXPECT_EQ(Write(Read<List<Ref<Tree>>>("92" + crowded + crowded)), "929401c005909401c00590");
}

TEST(MsgPack, ErrorsNameThePlace) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"80", "the root: expected an array"},
      {"91c0", "id: expected an integer"},
      {"91ce80000000", "id: 2147483648 does not fit"},
      {"920001", "friend: expected a boolean"},
      {"9300c2ff", "small: -1 does not fit"},
      {"9400c200cfffffffffffffffff", "ticks: 18446744073709551615 does not fit"},
      {"9a00c2000000c0c0c0c092c09201a161", "grid[1][1]: expected an integer"},
      {"9b00c2000000c0c0c0c0c0c0", "point: expected an array"},
      {"9700c2000000c0dbffffffff", "text: the bytes end"},
  };
  for (const auto& [hex, message] : cases) {
    EXPECT_THAT([&] { Read<Everything>(hex); }, FailsWith(message)) << hex;
  }
}

// An empty frame comes as a span without any buffer behind it.
TEST(MsgPack, RefusesAnEmptyBufferWithoutBytes) {
  EXPECT_THAT([] { MsgPack::Read<Everything>(std::span<const std::uint8_t>()); },
              FailsWith("the root: "));
  EXPECT_THAT([] { MsgPack::Read<List<int>>(Bytes()); }, FailsWith("the root: "));
}

TEST(MsgPack, RefusesTruncationForgedCountsAndEndlessNesting) {
  for (std::size_t length = 0; length < kFilled.size(); length += 2) {
    EXPECT_THROW(Read<Everything>(kFilled.substr(0, length)), Error) << length;
  }
  EXPECT_THAT([] { Read<Tree>("9400c000ddffffffff"); }, FailsWith("before an array of 4294967295"));
  // Either count would fit the bytes that remain, but not both.
  EXPECT_THAT([] { Read<List<List<int>>>("9393000000"); },
              FailsWith("[0]: the bytes end before an array"));

  std::string deep;
  for (int level = 0; level < 10'000; ++level) {
    deep += "9400c00091";
  }
  deep += "c0";
  EXPECT_THAT([&] { Read<Tree>(deep); }, FailsWith("nested too deeply"));
  EXPECT_TRUE(Read<Empty>(deep));
}

// The second child's id is a text, and so is the third one's child's.
TEST(MsgPack, CanLeaveOutTheEntriesThatDoNotDecode) {
  const std::string tree =
      "9400c00594"
      "9401c00590"
      "94a161c00590"
      "9403c00591"
      "94a162c00590"
      "9404c00590";
  const MsgPack::ReadOptions options{.skipBadEntriesAs = "Sample"};
  EXPECT_THAT([&] { Read<Tree>(tree); }, FailsWith("children[1].id: expected an integer"));
  {
    const ExpectError errors("Sample: MessagePack");
    EXPECT_EQ(ToHex(MsgPack::Write(MsgPack::Read<Tree>(FromHex(tree), options))),
              "9400c00592"
              "9401c00590"
              "9404c00590");
    EXPECT_EQ(errors.count(), 2);
  }
  // An entry whose end is lost leaves nothing to go on from.
  EXPECT_THAT(
      [&] {
        MsgPack::Read<Tree>(FromHex("9400c00592"
                                    "94a161c005"),
                            options);
      },
      FailsWith("the bytes end"));
}

// Written for the first time only by the test below.
struct LateBranch {
  Metal metal = Metal::GOLD;
  List<Ref<Tree>> leaves = List<Ref<Tree>>::Empty();
};
QX_MSGPACK(LateBranch, metal, leaves);

// Writes a record in its destructor, as a server that saves at the end of the process does, and
// fails the process unless it writes what was written before.
struct WritesAtExit {
  ~WritesAtExit() {
    // What was freed before is taken again and scribbled on, so that members read after their
    // end show.
    std::vector<std::vector<char>> scribbles;
    for (std::size_t size = 8; size <= 1024; size += 8) {
      for (int copy = 0; copy < 4; ++copy) {
        scribbles.emplace_back(size, '\xff');
      }
    }
    LateBranch branch;
    branch.leaves = {MakeRef<Tree>()};
    if (ToHex(MsgPack::Write(branch)) != expected) {
      std::_Exit(3);
    }
  }
  std::string expected;
};

TEST(MsgPack, AStaticMadeBeforeARecordWasFirstWrittenWritesItAtTheEnd) {
  EXPECT_EXIT(
      {
        static WritesAtExit writer;
        LateBranch branch;
        branch.leaves = {MakeRef<Tree>()};
        writer.expected = ToHex(MsgPack::Write(branch));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qx::samples
