/*
 * Reads JSON into records and generic values, writes them back and compares the texts, so that the
 * records need no comparison of their own. Everything covers the kinds of members, while Tree,
 * which holds itself as children, serves for defaults, nesting and the paths in errors. The later
 * tests pin down what is refused, and that what Write puts out can be read again.
 */
#include "engine/serial/json.h"

#include "engine/serial/json_value.h"
#include "engine/serial/samples.h"

namespace qx::samples {
namespace {

// Some values sit at limits: 65535 is the largest that small takes, and the ticks are beyond 2^53,
// so they would lose digits on the way through a double.
constexpr std::string_view kFilled =
    R"({"id":7,"friend":true,"small":65535,"ticks":638712345678901237,"ratio":0.1,"maybe":2,)"
    R"("text":"é\"\n\u0001","bytes":"AP8QAQ==","flags":[true,false],"grid":[[1,300],null,[]],)"
    R"("point":{"x":0.5,"y":-2},"cell":{"x":3,"y":-4},"tint":{"r":1,"g":1,"b":1,"a":1},)"
    R"("nothing":{}})";

TEST(Json, WritesAndReadsEveryKind) {
  EXPECT_EQ(Json::Write(Filled()), kFilled);
  EXPECT_EQ(Json::Write(Json::Read<Everything>(kFilled)), kFilled);
  EXPECT_EQ(Json::Write(Ref<Tree>()), "null");
}

TEST(Json, ReadsLeniently) {
  const std::string_view defaults = R"({"id":7,"metal":"IRON","children":[]})";
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" null ", "null"},
      {"\xef\xbb\xbf{}", defaults},
      {R"({"Id":1,"\u0069d":2,"idx":3,"i":4})", defaults},
      {R"({"children":null ,"x":{"id":[1,{}]},"id":1,"metal":0,"id":-2})",
       R"({"id":-2,"metal":"GOLD","children":null})"},
      {R"({"metal":"17","children":[null]})", R"({"id":7,"metal":"17","children":[null]})"},
  };
  for (const auto& [text, written] : cases) {
    EXPECT_EQ(Json::Write(Json::Read<Tree>(text)), written) << text;
  }
  // Channels that are not given read as 0, alpha included.
  EXPECT_EQ(Json::Read<Everything>(R"({"tint":{"g":1}})")->tint, (Color{0, 1, 0, 0}));
}

// A text without a backslash, as the game data, is read another way than one with a backslash:
// both give the same records, also with repeated, unknown and null keys, and the same errors.
TEST(Json, ReadsAlikeWithAndWithoutABackslash) {
  std::string plain(kFilled);
  plain.replace(plain.find(R"("é\"\n\u0001")"), std::string_view(R"("é\"\n\u0001")").size(),
                R"("é")");
  // Takes off the closing brace so that more keys can follow; the next line puts it back.
  plain.pop_back();
  plain += R"(,"id":-8,"unknown":{"a":[1,{"b":null}]},"grid":[null,[2]],"maybe":null})";
  // Adds just an unknown key whose value holds a backslash, so the record must stay the same while
  // the other way of reading is taken.
  const std::string escaped = plain.substr(0, plain.size() - 1) + R"(,"more":"\\"})";
  const std::string written = Json::Write(Json::Read<Everything>(plain));
  EXPECT_EQ(written, Json::Write(Json::Read<Everything>(escaped)));
  EXPECT_EQ(Json::Read<Everything>(plain)->id, -8);
  EXPECT_THAT(written, testing::HasSubstr(R"("text":"é")"));
  EXPECT_THAT(written, testing::HasSubstr(R"("maybe":null)"));
  EXPECT_THAT(written, testing::HasSubstr(R"("grid":[null,[2]])"));
  for (const std::string_view tail : {R"(,"small":-1})", R"(,"id":1.5})", R"(,"ratio":"x"})"}) {
    const std::string broken = plain.substr(0, plain.size() - 1) + std::string(tail);
    const std::string brokenEscaped = escaped.substr(0, escaped.size() - 1) + std::string(tail);
    std::string message;
    std::string escapedMessage;
    try {
      Json::Read<Everything>(broken);
    } catch (const Error& error) {
      message = error.what();
    }
    try {
      Json::Read<Everything>(brokenEscaped);
    } catch (const Error& error) {
      escapedMessage = error.what();
    }
    // Without this check, two reads that both succeed would pass as having the same error.
    EXPECT_FALSE(message.empty()) << tail;
    // Compares up to " (", as the position that follows in brackets may differ: the escaped text
    // is longer.
    EXPECT_EQ(message.substr(0, message.find(" (")),
              escapedMessage.substr(0, escapedMessage.find(" (")))
        << tail;
  }
}

TEST(Json, ErrorsNameThePlace) {
  const std::pair<std::string_view, std::string_view> trees[] = {
      {R"({"children":[{},{"children":[{"metal":null}]}]})",
       "children[1].children[0].metal: Can't parse JSON to Enum format."},
      {R"({"metal":"gold"})", "metal: \"gold\" is not a name"},
      {"{\n\n\"id\":null}", "id: expected an integer (line 3)"},
      {"{\n\"a\\\"\":\"open,\n\"id\":1\n}", "(line 2)"},
      {"{\"a\":\"\ufffd\",\n\n\"b\":\"\xff\"\n}", "(line 3)"},
      {R"({"a":"open})", "(byte 6)"},
      {R"({"id":"1"})", "id: expected an integer"},
      {R"({"id":2147483648})", "id: 2147483648 does not fit"},
      {R"({"other":[tru]})", "other[0]: expected true or false"},
      {R"({"children":nul})", "children: expected an array"},
      {R"({"children":[{} {}]})", "children: expected a comma"},
      {R"({"id":1 "metal":0})", "the root: expected a key, a comma"},
      {"[]", "the root: expected an object"},
      {"", "exactly one value"},
      {"{},{}", "exactly one value"},
      {"{}][", "exactly one value"},
  };
  for (const auto& [text, message] : trees) {
    EXPECT_THAT([&] { Json::Read<Tree>(text); }, FailsWith(message)) << text;
  }
  // 1e39 is refused because a float ends near 3.4e38, and a point, unlike the children of a Tree,
  // may not be null.
  for (const std::string_view text : {R"({"small":65536})", R"({"small":-1})", R"({"ratio":1e39})",
                                      R"({"bytes":"A?=="})", R"({"point":null})"}) {
    EXPECT_THROW(Json::Read<Everything>(text), Error) << text;
  }
}

// An empty push frame or decrypted answer comes as a text without any buffer behind it.
TEST(Json, RefusesAnEmptyTextWithoutABuffer) {
  EXPECT_THAT([] { Json::Read<Tree>(std::string_view()); }, FailsWith("exactly one value"));
  EXPECT_THAT([] { Json::Read<Tree>(Bytes()); }, FailsWith("exactly one value"));
  EXPECT_THAT([] { Json::Value::Parse(std::string_view()); }, FailsWith("exactly one value"));
  EXPECT_EQ(Json::TryRead<Tree>(Bytes()), nullptr);
}

TEST(Json, RefusesEveryTruncationAndEndlessNesting) {
  // The brace that closes the whole object is the last character, so no shorter piece is complete.
  for (std::size_t length = 0; length < kFilled.size(); ++length) {
    EXPECT_THROW(Json::Read<Everything>(kFilled.substr(0, length)), Error) << length;
    EXPECT_THROW(Json::Value::Parse(kFilled.substr(0, length)), Error) << length;
  }
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  // Tree has no member x, so the limit on depth must also hold for values that are merely skipped.
  EXPECT_THAT([&] { Json::Read<Tree>("{\"x\":" + deep + "}"); }, FailsWith("nested too deeply"));
}

TEST(Json, NeverWritesWhatCannotBeRead) {
  Everything record;
  record.text = "a\xff";
  // The stray byte is replaced while writing, whereas NaN, which JSON has no form for, makes Write
  // fail and name the member.
  EXPECT_EQ(Json::Read<Everything>(Json::Write(record))->text, "a\ufffd");
  record.point.y = NAN;
  EXPECT_THAT([&] { Json::Write(record); }, FailsWith("point.y"));
}

TEST(JsonValue, ReadsChangesAndWritesATree) {
  Json::Value tree = Json::Value::Parse(kFilled);
  EXPECT_EQ(tree.ToString(), kFilled);
  EXPECT_EQ(tree["ticks"].asInteger(), 638712345678901237);
  // A missing key gives a null value that can be indexed further, so a chain of keys needs no
  // check at each link.
  EXPECT_TRUE(tree["missing"]["deeper"].isNull());
  EXPECT_THROW(tree["text"].asNumber(), Error);

  tree = Json::Value::Parse(R"({"a":1,"a":2})");
  EXPECT_EQ(tree["a"].asNumber(), 2);
  // Set changes the entry that a lookup finds, the last "a", and leaves the first as it was; a new
  // key goes to the end.
  tree.Set("a", "x");
  tree.Set("b", Json::Value::Array{1.5, true});
  EXPECT_EQ(tree.ToString(), R"({"a":1,"a":"x","b":[1.5,true]})");
}

TEST(Records, NameTheirEnumeratorsAndMembers) {
  EXPECT_EQ(EnumName(Metal::IRON), "IRON");
  EXPECT_EQ(ParseEnum<Metal>("IRON"), Metal::IRON);
  // A number is no name here, although reading a record accepts one written as a text, such as
  // "17".
  EXPECT_EQ(ParseEnum<Metal>("5"), std::nullopt);

  Everything record;
  ForEachMember(record, []<class M>(std::string_view key, M& member) {
    // The lambda is compiled for each member's type, so the test must be constexpr: assigning a
    // bool would not suit them all. The key comes without the underscore of friend_.
    if constexpr (std::is_same_v<M, bool>) {
      member = key == "friend";
    }
  });
  EXPECT_TRUE(record.friend_);
}

}  // namespace
}  // namespace qx::samples
