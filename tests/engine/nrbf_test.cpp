/*
 * Tests a reader and a writer of .NET's binary serialisation format at two levels: streams whose
 * root is a single string, and graphs of classes, arrays and strings. Expected bytes are put
 * together by hand, through Layout for strings and Stream for graphs, so the writer is held
 * against the format itself and not merely against the reader. Graph tests add objects to a
 * GraphBuilder, turn it into a Graph with Finish, pass that through Write and Read, and then ask
 * ReadQueue or ReadStringDictionary for the typed content. Malformed input has to come back from
 * the reading side as an empty optional, while the writing side throws std::invalid_argument.
 */
#include "engine/platform/nrbf.h"

#include "engine/platform/nrbf_collections.h"
#include "support/nrbf_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Taking an initializer_list lets a record be written as a braced row of bytes, and a constant
// above 0xFF does not compile because it would narrow.
void Append(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }

// The stream as [MS-NRBF] lays it out, assembled by hand: header (type 0, root id 1, header id
// -1, version 1.0), BinaryObjectString (type 6, object id 1, length prefix, UTF-8), MessageEnd 11.
Bytes Layout(Bytes lengthPrefix, std::string_view value) {
    Bytes out;
    // These 17 bytes put the root id at offset 1, the header id at 5, the major version at 9 and
    // the minor version at 13, each four bytes with the lowest first. RejectsAlteredFields patches
    // by these offsets.
    Append(out, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // The record type lands at offset 17 and the object id at 18 to 21, so the length prefix
    // starts at 22.
    Append(out, {0x06, 0x01, 0x00, 0x00, 0x00});
    // The prefix comes from the caller and is not worked out from value, so a test can pair a text
    // with a wrong or malformed length.
    out.insert(out.end(), lengthPrefix.begin(), lengthPrefix.end());
    out.insert(out.end(), value.begin(), value.end());
    out.push_back(0x0B);
    return out;
}

TEST(NrbfStringRoot, WritesThePublishedLayoutAndReadsItBack) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // The prefix holds seven bits per byte, lowest group first, with the top bit set while more
    // follow. 300 is 2 * 128 + 44, so it becomes 0x2C | 0x80 = 0xAC and then 0x02. The other
    // lengths sit on the edges: 127 is the last to fit one byte, 16383 the last to fit two.
    const std::vector<Case> cases = {
        {0, {0x00}},          {5, {0x05}},          {127, {0x7F}},
        {128, {0x80, 0x01}},  {300, {0xAC, 0x02}},  {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        std::string value;
        // One byte per character keeps the byte count equal to c.length, and the running alphabet
        // makes a shifted or dropped byte visible.
        for (std::size_t i = 0; i < c.length; ++i) value += static_cast<char>('A' + i % 26);
        const Bytes written = engine::nrbf::WriteStringRoot(value);
        EXPECT_EQ(written, Layout(c.prefix, value)) << c.length;
        EXPECT_EQ(engine::nrbf::ReadStringRoot(written), value) << c.length;
    }
}

TEST(NrbfStringRoot, LengthCountsUtf8Bytes) {
    const std::string value = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80";  // 1+2+3+4 byte characters
    const Bytes written = engine::nrbf::WriteStringRoot(value);
    // The text has 9 characters but 15 bytes, so a prefix that counted characters would not match.
    // 15 is below 128 and therefore fits the single prefix byte built here.
    EXPECT_EQ(written, Layout({static_cast<uint8_t>(value.size())}, value));
    EXPECT_EQ(engine::nrbf::ReadStringRoot(written), value);
}

TEST(NrbfStringRoot, RejectsEveryTruncation) {
    // A length of 5 takes a one-byte prefix and 200 a two-byte one, so the second round also cuts
    // the stream inside the prefix.
    for (std::size_t valueLength : {5u, 200u}) {
        const Bytes full = engine::nrbf::WriteStringRoot(std::string(valueLength, 'q'));
        // n starts at 0, which covers the empty stream, and stops one short of the full size,
        // where reading would succeed.
        for (std::size_t n = 0; n < full.size(); ++n)
            EXPECT_FALSE(engine::nrbf::ReadStringRoot(std::span(full.data(), n)).has_value()) << n;
    }
}

TEST(NrbfStringRoot, RejectsAnyFlippedByte) {
    // Flipping every bit of any one byte breaks some field: a record type, an id, a version, the
    // length (which then misses the end) or the value (ASCII turns into stray UTF-8 bytes).
    for (std::size_t valueLength : {5u, 130u}) {
        // 'h' is 0x68 and flips to 0x97, a continuation byte with no lead byte before it. For 130
        // the prefix is 0x82 0x01; flipping its first byte gives 0x7D, a complete length of 125,
        // after which another 'h' stands where the end record belongs.
        const Bytes full = engine::nrbf::WriteStringRoot(std::string(valueLength, 'h'));
        for (std::size_t i = 0; i < full.size(); ++i) {
            Bytes altered = full;
            altered[i] ^= 0xFF;
            EXPECT_FALSE(engine::nrbf::ReadStringRoot(altered).has_value()) << valueLength << " @ " << i;
        }
    }
}

TEST(NrbfStringRoot, RejectsAlteredFields) {
    // The stream is 27 bytes long: header at 0 to 16, record type at 17, object id at 18 to 21,
    // prefix at 22, text at 23 to 25 and the end record at 26.
    const Bytes good = Layout({0x03}, "abc");
    // The untouched stream has to be readable, or the rejections below would prove nothing about
    // the altered field.
    ASSERT_EQ(engine::nrbf::ReadStringRoot(good), "abc");
    struct Case {
        const char* what;
        // Offset of the first byte to overwrite. The replacement must fit inside the stream, as it
        // is copied over and not inserted.
        std::size_t at;
        Bytes bytes;
    };
    // Each entry spoils one field and leaves the rest intact. A length of 4 swallows the end
    // record as a fourth character, and a length of 2 leaves 'c' where the end record should be.
    // Since ids store their lowest byte first, one byte at 1 or 18 is enough to turn id 1 into 2.
    const std::vector<Case> cases = {
        {"header record type", 0, {0x01}},
        {"root id differs from object id", 1, {0x02}},
        {"header id 0", 5, {0x00, 0x00, 0x00, 0x00}},
        {"major version 2", 9, {0x02}},
        {"minor version 1", 13, {0x01}},
        {"record type 5 (ClassWithMembers...)", 17, {0x05}},
        {"object id differs from root id", 18, {0x02}},
        {"length too long", 22, {0x04}},
        {"length too short", 22, {0x02}},
        {"message end", 26, {0x0C}},
    };
    for (const Case& c : cases) {
        Bytes altered = good;
        std::copy(c.bytes.begin(), c.bytes.end(), altered.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_FALSE(engine::nrbf::ReadStringRoot(altered).has_value()) << c.what;
    }

    // Bytes after the end record make the stream invalid even though everything before them is
    // well formed.
    Bytes trailing = good;
    trailing.push_back(0x00);
    EXPECT_FALSE(engine::nrbf::ReadStringRoot(trailing).has_value());

    // Ids must match and be positive; another positive id on both sides is still one string root.
    const auto withIds = [&](uint8_t root, uint8_t object) {
        Bytes s = good;
        s[1] = root;
        // Extends the sign over the upper three bytes: 0xFE becomes FE FF FF FF, a negative id,
        // where zeros would have made it a positive 254.
        s[2] = s[3] = s[4] = root >= 0x80 ? 0xFF : 0x00;
        s[18] = object;
        s[19] = s[20] = s[21] = object >= 0x80 ? 0xFF : 0x00;
        return engine::nrbf::ReadStringRoot(s);
    };
    EXPECT_EQ(withIds(2, 2), "abc");
    EXPECT_FALSE(withIds(0, 0).has_value());
    EXPECT_FALSE(withIds(0xFE, 0xFE).has_value());  // -2
}

TEST(NrbfStringRoot, RejectsMalformedLengthPrefixes) {
    // 0x83 0x00 decodes to 3, the true length of the text, so only its needless second byte can be
    // the reason for rejection. Four bytes of 0xFF carry 28 one bits; a fifth byte of 0x0F brings
    // that to 32, above the signed range, while 0x07 gives 31 bits, exactly 2^31 - 1.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"not the shortest form", {0x83, 0x00}},
        {"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"five bytes, still continuing", {0x83, 0x80, 0x80, 0x80, 0x80}},
        {"above 2^31 - 1", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"2^31 - 1, more than the stream holds", {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {"prefix cut by the end", {0x83}},
    };
    for (const auto& [what, prefix] : cases) {
        EXPECT_FALSE(engine::nrbf::ReadStringRoot(Layout(prefix, "abc")).has_value()) << what;
    }
}

TEST(NrbfStringRoot, RejectsIllFormedUtf8BothWays) {
    // In order: a byte that UTF-8 never uses, a continuation byte without a lead, '/' overlong in
    // two and in three bytes, the surrogate U+D800, U+110000 just past the last code point, and a
    // three-byte character missing its last byte.
    const std::vector<std::string> bad = {
        "\xFF", "a\x80z", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82",
    };
    for (const std::string& value : bad) {
        // The prefix states the true byte count, which leaves the encoding as the only reason to
        // reject the stream.
        EXPECT_FALSE(engine::nrbf::ReadStringRoot(Layout({static_cast<uint8_t>(value.size())}, value)).has_value());
        EXPECT_THROW(engine::nrbf::WriteStringRoot(value), std::invalid_argument);
    }
}

// ---- object graphs ----

namespace nrbf = engine::nrbf;

using Stream = testing_support::NrbfStream;

constexpr std::string_view kNote = "Game.Note";
// Used both as a library's text and inside the queue's type name as the assembly of its item type,
// so a change here reaches both places in the expected layout.
constexpr std::string_view kGame = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const nrbf::TypeInfo kInt32 = nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32);
const nrbf::TypeInfo kInt64 = nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int64);
const nrbf::TypeInfo kBool = nrbf::TypeInfo::Of(nrbf::PrimitiveType::Boolean);

// The order of the members is the order in the stream: names, types and values all follow it, as
// TwoNotesLayout spells out. Each value must hold the C++ type that matches its declared type,
// because the writer throws on a mismatch.
nrbf::ClassObject Note(nrbf::Value text, int32_t count, int64_t stamp, bool done) {
    return {std::string(kNote),
            std::string(kGame),
            {{"text", nrbf::TypeInfo::String(), text}, {"count", kInt32, count}, {"stamp", kInt64, stamp}, {"done", kBool, done}}};
}

// c as a class of its own with its members changed by alter.
void AlterMembers(nrbf::ClassObject& c, const std::function<void(std::vector<nrbf::Member>&)>& alter) {
    std::vector<nrbf::Member> members = c.Members();
    alter(members);
    // The new object is complete before it is assigned, so name() and library() are still read
    // from the old c.
    c = nrbf::ClassObject(c.name(), c.library(), members);
}

// A queue of two notes, the second with a null text.
nrbf::Graph TwoNotes() {
    nrbf::GraphBuilder g;
    // Children are added before what holds them, because the holder needs the Ref that Add
    // returns. The stream is numbered from the root all the same: the queue is 1 there, and the
    // string added first is 7.
    const nrbf::Ref first = g.Add(Note(g.Add(std::string("hi")), 3, -2, true));
    // 1 << 40 needs more than 32 bits and the -2 above needs its sign, so a stamp handled at the
    // wrong width or unsigned would show.
    const nrbf::Ref second = g.Add(Note(nrbf::Null{}, 4, int64_t{1} << 40, false));
    const nrbf::Ref root = nrbf::AddQueue(g, kNote, kGame, {first, second});
    // Finish is called on an rvalue and uses the builder up, so it has to come after the last Add.
    return std::move(g).Finish(root);
}

// What .NET's serialiser writes for such a queue: the queue record and its libraries, the
// array (capacity 4: two references, two nulls), the first note with its member list and its
// string in place, the second note by ClassWithId.
Bytes TwoNotesLayout() {
    Stream s;
    // The root id in the header has to match the id of the queue record below.
    s.Header(1);
    // Record 12 declares a library under an id, and it comes before the class records that name
    // that id. The queue belongs to library 2 and the notes to library 3.
    s.Byte(12).Int32(2).Text(nrbf::kSystemLibrary);
    s.Byte(12).Int32(3).Text(kGame);
    // Record 5 is a class with its own member list: id 1, type name, then the member count of 5,
    // followed by the names.
    s.Byte(5).Int32(1).Text("System.Collections.Generic.Queue`1[[Game.Note, " + std::string(kGame) + "]]").Int32(5);
    s.Text("_array").Text("_head").Text("_tail").Text("_size").Text("_version");
    // One kind byte per member: 4 for a class, which is the array, and 0 for each of the four
    // primitives.
    s.Byte(4).Byte(0).Byte(0).Byte(0).Byte(0);
    // The detail for those kinds follows in the same order. A class kind takes a type name and a
    // library id, a primitive kind one byte, 8 for Int32.
    s.Text("Game.Note[]").Int32(3).Byte(8).Byte(8).Byte(8).Byte(8);
    s.Int32(2);                                               // library of the queue
    s.Byte(9).Int32(4).Int32(0).Int32(2).Int32(2).Int32(2);   // _array -> 4, head 0, tail 2, size 2, version 2
    // Record 7 is an array: id 4, shape 0 for single-dimensional, rank 1, length 4, then the item
    // kind with its class name and library 3. It stands after the queue because the queue only
    // refers to it.
    s.Byte(7).Int32(4).Byte(0).Int32(1).Int32(4).Byte(4).Text(kNote).Int32(3);
    s.Byte(9).Int32(5).Byte(9).Int32(6).Byte(13).Byte(2);     // items: 5, 6, two nulls
    s.Byte(5).Int32(5).Text(kNote).Int32(4).Text("text").Text("count").Text("stamp").Text("done");
    // Kinds 1, 0, 0, 0 stand for a string and three primitives. A string needs no detail, so just
    // three type bytes follow, 8, 9 and 1 for Int32, Int64 and Boolean, and then the library id.
    s.Byte(1).Byte(0).Byte(0).Byte(0).Byte(8).Byte(9).Byte(1).Int32(3);
    // The string record sits right where the value of text belongs. Its id is 7 because 5 and 6
    // were already taken by the references in the array.
    s.Byte(6).Int32(7).Text("hi").Int32(3).Int64(-2).Byte(1);
    s.Byte(1).Int32(6).Int32(5);                              // ClassWithId: same member list as 5
    // Record 10 is a single null and stands for text; the primitives after it carry no record
    // type, as the member list already gives their types.
    s.Byte(10).Int32(4).Int64(int64_t{1} << 40).Byte(0);
    s.Byte(11);
    return s.bytes;
}

TEST(NrbfGraph, QueueOfClassesIsWrittenInTheSerialisersLayoutAndReadBack) {
    const Bytes written = nrbf::Write(TwoNotes());
    EXPECT_EQ(written, TwoNotesLayout());

    const auto graph = nrbf::Read(written);
    ASSERT_TRUE(graph.has_value());
    // Writing the graph that was read has to reproduce the bytes, so nothing may be lost or
    // reordered between the two.
    EXPECT_EQ(nrbf::Write(*graph), written);
    const auto items = nrbf::ReadQueue(*graph, nrbf::Ref{graph->root}, kNote);
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    const auto* first = graph->Get<nrbf::ClassObject>((*items)[0]);
    const auto* second = graph->Get<nrbf::ClassObject>((*items)[1]);
    ASSERT_TRUE(first && second);
    // A string member holds a reference, which has to be looked up in the graph, while primitives
    // and null sit in the value itself.
    EXPECT_EQ(*graph->Get<std::string>(first->Find("text")->value), "hi");
    EXPECT_EQ(first->Find("stamp")->value, nrbf::Value(int64_t{-2}));
    EXPECT_EQ(second->Find("text")->value, nrbf::Value(nrbf::Null{}));
    EXPECT_EQ(second->Find("stamp")->value, nrbf::Value(int64_t{1} << 40));
    EXPECT_EQ(second->Find("done")->value, nrbf::Value(false));
    EXPECT_EQ(second->library(), kGame);
}

TEST(NrbfGraph, QueueArrayGrowsAsTheQueueDoes) {
    // The capacity is 4 from the first item on and doubles when full, so 5 items need 8, 9 need 16
    // and 17 need 32. An empty queue has an array of length 0.
    for (const auto& [count, capacity] : std::vector<std::pair<int, int32_t>>{{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {17, 32}}) {
        nrbf::GraphBuilder g;
        std::vector<nrbf::Value> items;
        // The index is stored as the note's count, so the loop at the end can check order as well
        // as number.
        for (int i = 0; i < count; ++i) items.push_back(g.Add(Note(nrbf::Null{}, i, 0, false)));
        const nrbf::Ref root = nrbf::AddQueue(g, kNote, kGame, items);
        const auto graph = nrbf::Read(nrbf::Write(std::move(g).Finish(root)));
        ASSERT_TRUE(graph.has_value()) << count;
        const auto* queue = graph->Get<nrbf::ClassObject>(nrbf::Ref{graph->root});
        EXPECT_EQ(graph->Get<nrbf::ArrayObject>(queue->Find("_array")->value)->length, capacity) << count;
        // The tail is the slot after the last item, wrapped at the capacity: 4 items in 4 slots
        // give 0, 5 items in 8 slots give 5. Capacity 0 is handled apart because it cannot be a
        // divisor.
        EXPECT_EQ(queue->Find("_tail")->value, nrbf::Value(capacity == 0 ? 0 : count % capacity)) << count;
        const auto read = nrbf::ReadQueue(*graph, nrbf::Ref{graph->root}, kNote);
        ASSERT_TRUE(read.has_value()) << count;
        ASSERT_EQ(read->size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(graph->Get<nrbf::ClassObject>((*read)[static_cast<std::size_t>(i)])->Find("count")->value, nrbf::Value(i));
    }
}

// A queue laid out by hand: head, tail and size around an array of `length` with the given items.
nrbf::Graph QueueGraph(int32_t length, int32_t head, int32_t tail, int32_t size, const std::vector<std::pair<int32_t, int32_t>>& counts) {
    nrbf::GraphBuilder g;
    // Items are kept as pairs of index and value, so a slot that is not listed is null.
    nrbf::ArrayObject array{nrbf::TypeInfo::Class(std::string(kNote), std::string(kGame)), length, {}};
    for (const auto& [index, count] : counts) array.items.emplace_back(index, g.Add(Note(nrbf::Null{}, count, 0, false)));
    const nrbf::Ref arrayRef = g.Add(std::move(array));
    // The counters are taken as given and never checked against the array, which is what allows
    // inconsistent queues to be built.
    const nrbf::Ref root = g.Add(nrbf::ClassObject("System.Collections.Generic.Queue`1[[Game.Note, " + std::string(kGame) + "]]",
                                                   std::string(nrbf::kSystemLibrary),
                                                   {{"_array", nrbf::TypeInfo::Class("Game.Note[]", std::string(kGame)), arrayRef},
                                                    {"_head", kInt32, head},
                                                    {"_tail", kInt32, tail},
                                                    {"_size", kInt32, size},
                                                    {"_version", kInt32, 17}}));
    return std::move(g).Finish(root);
}

// Goes through Write and Read first, so ReadQueue sees what a stream would deliver. An empty
// result means that either Read or ReadQueue refused. Nulls leave no gap in the counts, as
// ReadQueue drops them.
std::optional<std::vector<int32_t>> QueueCounts(const nrbf::Graph& built) {
    const auto graph = nrbf::Read(nrbf::Write(built));
    if (!graph) return std::nullopt;
    const auto items = nrbf::ReadQueue(*graph, nrbf::Ref{graph->root}, kNote);
    if (!items) return std::nullopt;
    std::vector<int32_t> counts;
    for (const auto& item : *items) counts.push_back(std::get<int32_t>(graph->Get<nrbf::ClassObject>(item)->Find("count")->value));
    return counts;
}

// Items run from the head, wrapped at the array's length, and the tail must equal (head + size) %
// length. For length 4, head 3 and size 3 the slots are 3, 0 and 1, and the tail is 6 % 4 = 2.
TEST(NrbfGraph, QueueIsReadFromItsHeadAroundTheArray) {
    // A queue that was dequeued from and wrapped: slots 3, 0, 1 hold the items, in that order;
    // slot 2 lies outside it and is ignored.
    EXPECT_EQ(QueueCounts(QueueGraph(4, 3, 2, 3, {{0, 20}, {1, 30}, {2, 99}, {3, 10}})), (std::vector<int32_t>{10, 20, 30}));
    // A full queue: tail meets head.
    EXPECT_EQ(QueueCounts(QueueGraph(4, 2, 2, 4, {{0, 3}, {1, 4}, {2, 1}, {3, 2}})), (std::vector<int32_t>{1, 2, 3, 4}));
    // A null inside the queue is passed over.
    EXPECT_EQ(QueueCounts(QueueGraph(4, 0, 3, 3, {{0, 1}, {2, 3}})), (std::vector<int32_t>{1, 3}));

    struct Case {
        const char* what;
        nrbf::Graph graph;
    };
    // Where possible the tail is kept consistent so that another rule has to reject the queue:
    // size 5 gives 5 % 4 = 1, head -1 gives -1 + 2 = 1, and head 4 gives 6 % 4 = 2. In the first
    // case the tail itself is wrong, 1 in place of 2.
    const Case bad[] = {
        {"tail does not follow from head and size", QueueGraph(4, 0, 1, 2, {{0, 1}, {1, 2}})},
        {"size beyond the array", QueueGraph(4, 0, 1, 5, {})},
        {"negative head", QueueGraph(4, -1, 1, 2, {})},
        {"head outside the array", QueueGraph(4, 4, 2, 2, {})},
        {"counters on an empty array", QueueGraph(0, 0, 0, 1, {})},
    };
    for (const Case& c : bad) EXPECT_FALSE(QueueCounts(c.graph).has_value()) << c.what;

    // Another item class, or a queue with a member more or less, is not this queue.
    const nrbf::Graph good = QueueGraph(4, 0, 1, 1, {{0, 1}});
    // Asked directly on the built graph, without a stream in between; it has to succeed for the
    // refusals that follow to mean anything.
    ASSERT_TRUE(nrbf::ReadQueue(good, nrbf::Ref{good.root}, kNote).has_value());
    EXPECT_FALSE(nrbf::ReadQueue(good, nrbf::Ref{good.root}, "Game.Other").has_value());
    nrbf::Graph extra = good;
    AlterMembers(std::get<nrbf::ClassObject>(extra.objects.at(extra.root)),
                 [](auto& members) { members.push_back({"_syncRoot", nrbf::TypeInfo{}, nrbf::Null{}}); });
    EXPECT_FALSE(nrbf::ReadQueue(extra, nrbf::Ref{extra.root}, kNote).has_value());
    nrbf::Graph fewer = good;
    // Drops _version, the last member. Head, tail and size still agree, so the refusal can come
    // only from the changed member list.
    AlterMembers(std::get<nrbf::ClassObject>(fewer.objects.at(fewer.root)), [](auto& members) { members.pop_back(); });
    EXPECT_FALSE(nrbf::ReadQueue(fewer, nrbf::Ref{fewer.root}, kNote).has_value());
}

TEST(NrbfGraph, StringDictionaryRoundTripsWithItsPairsInPlace) {
    const std::vector<std::map<std::string, std::string>> cases = {{}, {{"a", "1"}}, {{"k", ""}, {"l", "2"}, {"m", "3"}, {"n", "4"}}};
    for (const auto& entries : cases) {
        nrbf::GraphBuilder g;
        const nrbf::Ref dictionary = nrbf::AddStringDictionary(g, entries);
        // The dictionary is made a member of another class, so it is reached through a declared
        // member type and not as the root.
        nrbf::ClassObject holder{"Game.Holder", std::string(kGame), {{"detail", nrbf::StringDictionaryType(), dictionary}}};
        const nrbf::Ref root = g.Add(std::move(holder));
        const Bytes written = nrbf::Write(std::move(g).Finish(root));
        const auto graph = nrbf::Read(written);
        ASSERT_TRUE(graph.has_value()) << entries.size();
        EXPECT_EQ(nrbf::Write(*graph), written);
        const auto* read = graph->Get<nrbf::ClassObject>(nrbf::Ref{graph->root});
        // The budget is passed by reference, so each dictionary read gets a fresh one. 1024 is
        // enough for these entries and does not affect the outcome.
        nrbf::CopyBudget budget(1 << 10);
        EXPECT_EQ(nrbf::ReadStringDictionary(*graph, read->Find("detail")->value, budget), entries);

        // Pairs are structures: negative ids, held in place in their array.
        for (const auto& [id, object] : graph->objects) {
            const auto* c = std::get_if<nrbf::ClassObject>(&object);
            if (c && c->name().starts_with("System.Collections.Generic.KeyValuePair`2")) {
                EXPECT_LT(id, 0);
            }
        }
    }
}

TEST(NrbfGraph, StringDictionaryRejectsDuplicateAndNullKeys) {
    for (const bool nullKey : {false, true}) {
        nrbf::GraphBuilder g;
        const nrbf::Ref dictionary = nrbf::AddStringDictionary(g, {{"a", "1"}, {"b", "2"}});
        nrbf::Graph graph = std::move(g).Finish(dictionary);
        // Point the second pair's key at the first key's string, or at nothing.
        std::vector<nrbf::ClassObject*> pairs;
        // In this graph the classes with negative ids are the key and value pairs; the count
        // asserted below confirms that there are two.
        for (auto& [id, object] : graph.objects)
            if (auto* c = std::get_if<nrbf::ClassObject>(&object); c && id < 0) pairs.push_back(c);
        ASSERT_EQ(pairs.size(), 2u);
        // Member 0 of a pair is its key. The key is a reference, so copying it makes both pairs
        // name the same string object.
        const nrbf::Value otherKey = (*pairs[1])[0].value;
        AlterMembers(*pairs[0], [&](auto& members) { members[0].value = nullKey ? nrbf::Value(nrbf::Null{}) : otherKey; });
        nrbf::CopyBudget budget(1 << 10);
        EXPECT_FALSE(nrbf::ReadStringDictionary(graph, dictionary, budget).has_value()) << nullKey;
    }
}

TEST(NrbfGraph, EveryTruncationIsRejectedAndNoFlippedByteCrashes) {
    nrbf::GraphBuilder g;
    std::vector<nrbf::Value> items;
    // The notes vary so that the stream holds many kinds of record: even ones have a text and odd
    // ones a null, and each carries a dictionary of its own as an added fifth member.
    for (int i = 0; i < 6; ++i) {
        nrbf::ClassObject note = Note(i % 2 ? nrbf::Value(nrbf::Null{}) : nrbf::Value(g.Add("note " + std::to_string(i))), i, i * 1000, i % 3 == 0);
        const nrbf::Ref detail = nrbf::AddStringDictionary(g, {{"k" + std::to_string(i), "v"}});
        AlterMembers(note, [&](auto& members) { members.push_back({"detail", nrbf::StringDictionaryType(), detail}); });
        items.push_back(g.Add(std::move(note)));
    }
    const nrbf::Ref root = nrbf::AddQueue(g, kNote, kGame, items);
    const Bytes full = nrbf::Write(std::move(g).Finish(root));
    ASSERT_TRUE(nrbf::Read(full).has_value());

    for (std::size_t n = 0; n < full.size(); ++n) EXPECT_FALSE(nrbf::Read(std::span(full.data(), n)).has_value()) << n;

    // A flipped byte is rejected or gives a graph that is safe to use: it writes, and asking it
    // for the queue gives an answer.
    const auto tryStream = [](const Bytes& altered) {
        const auto graph = nrbf::Read(altered);
        if (!graph) return;
        EXPECT_NO_THROW(nrbf::Write(*graph));
        const auto queue = nrbf::ReadQueue(*graph, nrbf::Ref{graph->root}, kNote);
        if (!queue) return;
        for (const auto& item : *queue)
            if (const auto* note = graph->Get<nrbf::ClassObject>(item))
                if (const auto detail = note->Find("detail")) {
                    nrbf::CopyBudget budget(altered.size());
                    nrbf::ReadStringDictionary(*graph, detail->value, budget);
                }
    };
    for (std::size_t i = 0; i < full.size(); ++i) {
        // 0xFF changes the whole byte, 0x01 moves a type, id or count to its neighbour, and 0x80
        // hits the sign bit or the continuation bit of a length.
        for (uint8_t mask : {uint8_t{0xFF}, uint8_t{0x01}, uint8_t{0x80}}) {
            Bytes altered = full;
            altered[i] ^= mask;
            tryStream(altered);
        }
    }
    // The standard fixes the output of mt19937 for a given seed, so each run tries the same
    // streams and a failure can be repeated.
    std::mt19937 random(12);
    for (int round = 0; round < 2000; ++round) {
        Bytes altered = full;
        // A position may be drawn twice or receive the value it already had, so a round can leave
        // the stream readable; tryStream allows for that.
        for (int k = 0; k < 4; ++k) altered[random() % altered.size()] = static_cast<uint8_t>(random());
        tryStream(altered);
    }
}

TEST(NrbfGraph, RejectsWhatTheFormatOrThisReaderDoesNotAllow) {
    // Header, one library, and a root class "C" of that library with the given members and values.
    const auto stream = [](const std::function<void(Stream&)>& members, const std::function<void(Stream&)>& after = {}) {
        Stream s;
        s.Header(1).Byte(12).Int32(2).Text("L");
        s.Byte(5).Int32(1).Text("C");
        members(s);
        if (after) after(s);
        s.Byte(11);
        return s.bytes;
    };
    // A valid record to start from: one Int32 member n in library 2 with the value 7.
    const auto oneInt = [](Stream& s) { s.Int32(1).Text("n").Byte(0).Byte(8).Int32(2).Int32(7); };
    ASSERT_TRUE(nrbf::Read(stream(oneInt)).has_value());

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each stream breaks one rule and is otherwise kept plausible. The null run of 0 is followed
    // by a run of 2 that fills the array exactly, so the empty run alone is at fault. The run past
    // the end puts 3 nulls into 2 slots. The reused object id gives a string the root's id 1, and
    // library 9 is unknown because just 2 was declared.
    const std::vector<Case> cases = {
        {"unknown library", stream([](Stream& s) { s.Int32(1).Text("n").Byte(0).Byte(8).Int32(9).Int32(7); })},
        {"Boolean other than 0 or 1", stream([](Stream& s) { s.Int32(1).Text("b").Byte(0).Byte(1).Int32(2).Byte(2); })},
        {"primitive type not carried (Double)", stream([](Stream& s) { s.Int32(1).Text("d").Byte(0).Byte(6).Int32(2).Int64(0); })},
        {"member type not carried (ObjectArray)", stream([](Stream& s) { s.Int32(1).Text("a").Byte(5).Int32(2).Byte(10); })},
        {"two members of one name", stream([](Stream& s) { s.Int32(2).Text("n").Text("n").Byte(0).Byte(0).Byte(8).Byte(8).Int32(2).Int32(1).Int32(2); })},
        {"more members than bytes", stream([](Stream& s) { s.Int32(1000).Text("n"); })},
        {"negative member count", stream([](Stream& s) { s.Int32(-1).Int32(2); })},
        {"reference to no object", stream([](Stream& s) { s.Int32(1).Text("o").Byte(2).Int32(2).Byte(9).Int32(5); })},
        {"reference to id 0", stream([](Stream& s) { s.Int32(1).Text("o").Byte(2).Int32(2).Byte(9).Int32(0); })},
        {"string member referring to a class", stream([](Stream& s) { s.Int32(1).Text("s").Byte(1).Int32(2).Byte(9).Int32(1); })},
        {"primitive held in an object member (MemberPrimitiveTyped)",
         stream([](Stream& s) { s.Int32(1).Text("o").Byte(2).Int32(2).Byte(8).Byte(8).Int32(1); })},
        {"object id used twice", stream([](Stream& s) { s.Int32(1).Text("s").Byte(1).Int32(2).Byte(6).Int32(1).Text("x"); })},
        {"ClassWithId of no class record", stream(oneInt, [](Stream& s) { s.Byte(1).Int32(3).Int32(8).Int32(1); })},
        {"array of rank 2", stream([](Stream& s) { s.Int32(1).Text("a").Byte(2).Int32(2).Byte(7).Int32(3).Byte(0).Int32(2).Int32(1).Int32(1).Byte(2).Byte(10); })},
        {"jagged array", stream([](Stream& s) { s.Int32(1).Text("a").Byte(2).Int32(2).Byte(7).Int32(3).Byte(1).Int32(1).Int32(1).Byte(2).Byte(10); })},
        {"array of primitives", stream([](Stream& s) { s.Int32(1).Text("a").Byte(2).Int32(2).Byte(7).Int32(3).Byte(0).Int32(1).Int32(1).Byte(0).Byte(8).Int32(5); })},
        {"negative array length", stream([](Stream& s) { s.Int32(1).Text("a").Byte(2).Int32(2).Byte(16).Int32(3).Int32(-1); })},
        {"nulls past the array's end", stream([](Stream& s) { s.Int32(1).Text("a").Byte(2).Int32(2).Byte(16).Int32(3).Int32(2).Byte(13).Byte(3); })},
        {"null run of 0", stream([](Stream& s) { s.Int32(1).Text("a").Byte(2).Int32(2).Byte(16).Int32(3).Int32(2).Byte(13).Byte(0).Byte(13).Byte(2); })},
        {"null run in a member", stream([](Stream& s) { s.Int32(1).Text("o").Byte(2).Int32(2).Byte(13).Byte(1); })},
        {"library id used twice", stream(oneInt, [](Stream& s) { s.Byte(12).Int32(2).Text("M"); })},
    };
    for (const Case& c : cases) EXPECT_FALSE(nrbf::Read(c.bytes).has_value()) << c.what;

    Bytes trailing = stream(oneInt);
    trailing.push_back(0);
    EXPECT_FALSE(nrbf::Read(trailing).has_value());
    Bytes noRoot = stream(oneInt);
    noRoot[1] = 5;  // the header names a root that is not there
    EXPECT_FALSE(nrbf::Read(noRoot).has_value());
}

TEST(NrbfGraph, NestingInPlaceIsBounded) {
    // Class records held in place inside each other, depth levels deep.
    const auto nested = [](int depth) {
        Stream s;
        s.Header(1);
        // Record 4 is a system class, which needs no library. Its one member is of the object
        // kind, so the next record can stand directly as its value.
        for (int i = 0; i < depth; ++i) s.Byte(4).Int32(i + 1).Text("N").Int32(1).Text("next").Byte(2);
        // A null closes the innermost member; the outer records need no closing of their own.
        s.Byte(10);
        s.Byte(11);
        return s.bytes;
    };
    // The root does not count as a level, so kMaxDepth + 1 records are still accepted and one more
    // is refused.
    EXPECT_TRUE(nrbf::Read(nested(nrbf::kMaxDepth + 1)).has_value());
    EXPECT_FALSE(nrbf::Read(nested(nrbf::kMaxDepth + 2)).has_value());
    EXPECT_FALSE(nrbf::Read(nested(200000)).has_value());  // no stack overflow
}

TEST(NrbfGraph, LongNullRunsCostNothing) {
    Stream s;
    // An array of 2^31 - 1 slots is covered by one null run with a four-byte count of 2^31 - 2,
    // then a string for the last slot, index 0x7FFFFFFE. Storing the nulls one by one would take
    // billions of entries.
    s.Header(1).Byte(16).Int32(1).Int32(0x7FFFFFFF).Byte(14).Int32(0x7FFFFFFE).Byte(6).Int32(2).Text("last").Byte(11);
    const auto graph = nrbf::Read(s.bytes);
    ASSERT_TRUE(graph.has_value());
    const auto* array = graph->Get<nrbf::ArrayObject>(nrbf::Ref{1});
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->length, 0x7FFFFFFF);
    ASSERT_EQ(array->items.size(), 1u);
    EXPECT_EQ(array->items[0].first, 0x7FFFFFFE);
    // The writer has to turn the gap before the stored item back into a single run in the same
    // four-byte form.
    EXPECT_EQ(nrbf::Write(*graph), s.bytes);
}

TEST(NrbfGraph, WriterRefusesGraphsThatCannotBeRead) {
    const auto write = [](nrbf::Graph graph) { return nrbf::Write(graph); };
    // The root id names an object that was never added.
    nrbf::Graph missing;
    missing.root = 1;
    EXPECT_THROW(write(missing), std::invalid_argument);
    nrbf::GraphBuilder g;
    // The member is declared Int32 but holds a 64-bit value; writing it would put eight bytes
    // where a reader expects four.
    const nrbf::Ref klass = g.Add(nrbf::ClassObject{"C", "L", {{"n", kInt32, int64_t{1}}}});
    EXPECT_THROW(write(std::move(g).Finish(klass)), std::invalid_argument);
    nrbf::GraphBuilder h;
    const nrbf::Ref other = h.Add(nrbf::ClassObject{"D", "L", {}});
    // Two things are wrong here: a string member refers to a class, and an object member refers to
    // an id that does not exist.
    const nrbf::Ref holder = h.Add(nrbf::ClassObject{"C", "L", {{"s", nrbf::TypeInfo::String(), other}, {"o", nrbf::TypeInfo{}, nrbf::Ref{99}}}});
    EXPECT_THROW(write(std::move(h).Finish(holder)), std::invalid_argument);
    nrbf::GraphBuilder u;
    // 0xFF is not valid UTF-8, so the rule for text applies to class names as well as to string
    // values.
    const nrbf::Ref bad = u.Add(nrbf::ClassObject{"C\xFF", "L", {}});
    EXPECT_THROW(write(std::move(u).Finish(bad)), std::invalid_argument);
}

}  // namespace
