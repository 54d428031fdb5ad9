// Crafted queue files take memory in proportion to their size, whatever they repeat by id or
// by reference.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/nrbf.h"
#include "engine/platform/nrbf_collections.h"
#include "services/message_queue_file.h"
#include "support/nrbf_stream.h"

namespace {

namespace nrbf = engine::nrbf;

constexpr std::string_view kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

using Stream = testing_support::NrbfStream;

std::string Padded(std::size_t i, std::size_t length) {
    std::string name = "m" + std::to_string(i);
    name.resize(length, 'x');
    return name;
}

// One class record with long member names, then thousands of objects of it by id.
std::vector<uint8_t> ClassRepeatedById() {
    constexpr int kMembers = 256, kObjects = 4000;
    Stream s;
    s.Header(1);
    s.Byte(12).Int32(2).Text("L");  // BinaryLibrary
    s.Byte(5);  // ClassWithMembersAndTypes
    s.Int32(1);
    s.Text("UlmNet.CSLevelLog");
    s.Int32(kMembers);
    for (int i = 0; i < kMembers; ++i) s.Text(Padded(static_cast<std::size_t>(i), 4000));
    for (int i = 0; i < kMembers; ++i) s.Byte(0);  // primitive
    for (int i = 0; i < kMembers; ++i) s.Byte(1);  // Boolean
    s.Int32(2);
    for (int i = 0; i < kMembers; ++i) s.Byte(0);
    for (int k = 0; k < kObjects; ++k) {
        s.Byte(1);  // ClassWithId
        s.Int32(3 + k);
        s.Int32(1);
        for (int i = 0; i < kMembers; ++i) s.Byte(0);
    }
    s.Byte(11);  // MessageEnd
    return s.bytes;
}

// A long library name, named by the type of every member of a wide class.
std::vector<uint8_t> LibraryNamedByEveryMember() {
    constexpr int kMembers = 80000;
    Stream s;
    s.Header(1);
    s.Byte(12).Int32(2).Text(std::string(1 << 20, 'l'));  // BinaryLibrary
    s.Byte(5);
    s.Int32(1);
    s.Text("C");
    s.Int32(kMembers);
    for (int i = 0; i < kMembers; ++i) s.Text("n" + std::to_string(i));
    for (int i = 0; i < kMembers; ++i) s.Byte(4);  // class
    for (int i = 0; i < kMembers; ++i) {
        s.Text("T");
        s.Int32(2);
    }
    s.Int32(2);
    for (int i = 0; i < kMembers; ++i) s.Byte(10);  // null
    s.Byte(11);  // MessageEnd
    return s.bytes;
}

// A queue of messages whose texts all refer to one long string.
std::vector<uint8_t> OneStringInEveryMessage() {
    nrbf::GraphBuilder g;
    const nrbf::Ref text = g.Add(std::string(1 << 20, 't'));
    std::vector<nrbf::Value> items;
    for (int i = 0; i < 40000; ++i) {
        items.push_back(g.Add(nrbf::ClassObject("UlmNet.CSUpdateAdLog", std::string(kGameLibrary),
                                                {{"sessionId", nrbf::TypeInfo::String(), text},
                                                 {"status", nrbf::TypeInfo::String(), text},
                                                 {"clientTime", nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int64), int64_t{1}}})));
    }
    return nrbf::Write(std::move(g).Finish(nrbf::AddQueue(g, "UlmNet.CSMessage", kGameLibrary, items)));
}

// A queue holding one message in every slot.
std::vector<uint8_t> OneMessageInEverySlot() {
    nrbf::GraphBuilder g;
    const nrbf::Ref message = g.Add(nrbf::ClassObject("UlmNet.CSUpdateAdLog", std::string(kGameLibrary),
                                                      {{"sessionId", nrbf::TypeInfo::String(), g.Add(std::string("s"))},
                                                       {"status", nrbf::TypeInfo::String(), g.Add(std::string("t"))},
                                                       {"clientTime", nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int64), int64_t{1}}}));
    return nrbf::Write(std::move(g).Finish(nrbf::AddQueue(g, "UlmNet.CSMessage", kGameLibrary, std::vector<nrbf::Value>(400000, message))));
}

// Nothing but empty strings: the most objects a stream of this size can hold.
std::vector<uint8_t> EmptyStrings() {
    Stream s;
    s.Header(1);
    for (int i = 1; i <= 350000; ++i) {
        s.Byte(6);
        s.Int32(i);
        s.Text("");
    }
    s.Byte(11);  // MessageEnd
    return s.bytes;
}

struct Crafted {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
};

const Crafted kCrafted[] = {
    {"ClassRepeatedById", ClassRepeatedById},
    {"LibraryNamedByEveryMember", LibraryNamedByEveryMember},
    {"OneStringInEveryMessage", OneStringInEveryMessage},
    {"OneMessageInEverySlot", OneMessageInEverySlot},
    {"EmptyStrings", EmptyStrings},
};

void PrintTo(const Crafted& crafted, std::ostream* out) { *out << crafted.name; }

class CraftedQueueFileTest : public ::testing::TestWithParam<Crafted> {};

// The address space this process holds now, in bytes.
std::size_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
    return 0;
}

}  // namespace

// In a child whose address space may grow by at most 32 times the file's size (and 32 MiB for
// the allocator's own), reading either gives the messages or refuses the file; it never runs out.
TEST_P(CraftedQueueFileTest, ReadsOrRefusesWithinASmallMultipleOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any cap this test sets";
#endif
    const std::vector<uint8_t> bytes = GetParam().make();
    ASSERT_GT(bytes.size(), std::size_t{1} << 20);
    const std::size_t base = AddressSpace();
    ASSERT_GT(base, 0u);
    const rlim_t cap = base + 32 * bytes.size() + (std::size_t{32} << 20);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{cap, cap};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        int code = 0;
        try {
            UlmNet::MessageQueueFile::Read(bytes);
        } catch (const std::bad_alloc&) {
            code = 3;
        } catch (const std::exception&) {
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 3) << "ran out of memory under a cap of " << cap - base << " bytes more";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CraftedQueueFileTest, ::testing::ValuesIn(kCrafted), [](const auto& info) { return std::string(info.param.name); });

// Every object the stream gives by id shares its class's declaration, so thousands of them hold
// one member list between them.
TEST(CraftedQueueFile, ObjectsByIdShareTheirClassDeclaration) {
    const std::vector<uint8_t> bytes = ClassRepeatedById();
    const auto graph = nrbf::Read(bytes);
    ASSERT_TRUE(graph.has_value());
    const auto* first = std::get_if<nrbf::ClassObject>(&graph->objects.at(1));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 256u);
    std::size_t sharing = 0;
    for (const auto& [id, object] : graph->objects) {
        const auto* c = std::get_if<nrbf::ClassObject>(&object);
        ASSERT_NE(c, nullptr) << id;
        if (c->sharedInfo() == first->sharedInfo()) ++sharing;
    }
    EXPECT_EQ(sharing, 4001u);
    EXPECT_EQ(first->sharedInfo().use_count(), 4001);
}

// A long library name is held once, however many member types name it.
TEST(CraftedQueueFile, ALibraryNameIsHeldOnce) {
    const auto graph = nrbf::Read(LibraryNamedByEveryMember());
    ASSERT_TRUE(graph.has_value());
    const auto& info = std::get<nrbf::ClassObject>(graph->objects.at(1)).info();
    ASSERT_EQ(info.members.size(), 80000u);
    EXPECT_EQ(info.members.front().type.library.str().size(), std::size_t{1} << 20);
    EXPECT_EQ(&info.members.front().type.library.str(), &info.members.back().type.library.str());
}

// Text that many messages refer to is refused once the copies pass twice the file's size; a
// file past the size any queue has is refused before it is read.
TEST(CraftedQueueFile, CopiesAndSizePastTheBoundsAreRefused) {
    EXPECT_THROW(UlmNet::MessageQueueFile::Read(OneStringInEveryMessage()), std::runtime_error);
    std::vector<uint8_t> huge(UlmNet::MessageQueueFile::kMaxBytes + 1, 0);
    try {
        UlmNet::MessageQueueFile::Read(huge);
        ADD_FAILURE() << "a file past the bound was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("more than a stored queue holds"), std::string::npos) << e.what();
    }
}
