#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A reader and writer of the .NET binary serialization stream ([MS-NRBF]) for the shapes this
// program stores: a stream whose single root object is a string (the enciphered save files),
// and object graphs of classes, strings and single-dimensional arrays (the message queue).
//
//   SerializationHeaderRecord  0x00, RootId int32, HeaderId int32 (-1), Major int32 (1), Minor int32 (0)
//   ClassWithId                0x01, ObjectId, MetadataId (an earlier class record's object id), values
//   SystemClassWithMembersAndTypes 0x04, ClassInfo, MemberTypeInfo, values
//   ClassWithMembersAndTypes   0x05, ClassInfo, MemberTypeInfo, LibraryId, values
//   BinaryObjectString         0x06, ObjectId, LengthPrefixedString (7-bit length, UTF-8 bytes)
//   BinaryArray                0x07, ObjectId, array kind 0 (single), Rank 1, Length, item type, items
//   MemberReference            0x09, IdRef
//   ObjectNull                 0x0A; ObjectNullMultiple256 0x0D, count byte; ObjectNullMultiple 0x0E, count int32
//   MessageEnd                 0x0B
//   BinaryLibrary              0x0C, LibraryId, LengthPrefixedString
//   ArraySingleObject          0x10, ObjectId, Length, items
//
// ClassInfo is ObjectId, Name, MemberCount and the member names; MemberTypeInfo is one binary
// type byte per member, then each one's additional information. Integers are little-endian.
namespace engine::nrbf {

// Throws std::invalid_argument when text is not valid UTF-8 and std::length_error when it is
// longer than a LengthPrefixedString can hold (2^31 - 1 bytes), so every stream written here
// reads back.
std::vector<uint8_t> WriteStringRoot(std::string_view text);

// Strict: exactly the three records header, BinaryObjectString and MessageEnd and nothing after
// them; header id -1, version 1.0, a positive object id equal to the root id, a length prefix of
// at most 5 bytes in its shortest form, no larger than 2^31 - 1 and than the bytes left, and a
// valid UTF-8 value. Anything else gives nullopt; nothing is read outside the span.
std::optional<std::string> ReadStringRoot(std::span<const uint8_t> stream);

// ---- object graphs ----

// BinaryTypeEnumeration: how the type of a member or of an array's items is given.
enum class BinaryType : uint8_t { Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4 };
// PrimitiveTypeEnumeration, the primitives carried here.
enum class PrimitiveType : uint8_t { Boolean = 1, Int32 = 8, Int64 = 9 };

// Text that every type and class naming it shares, such as a library's name: the stream gives
// it once and may name it from any number of records.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}
    const std::string& str() const;
    bool empty() const { return str().empty(); }
    bool operator==(const SharedText& other) const { return str() == other.str(); }

private:
    std::shared_ptr<const std::string> text_;
};

// A declared type. A system class belongs to the core library; a class names its library.
struct TypeInfo {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // kind Primitive
    std::string className;                            // kinds SystemClass and Class
    SharedText library;                               // kind Class: the library's name
    bool operator==(const TypeInfo&) const = default;

    static TypeInfo Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
    static TypeInfo Class(std::string name, SharedText library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
};

struct Null {
    bool operator==(const Null&) const = default;
};
// The id of an object of the graph.
struct Ref {
    int32_t id = 0;
    bool operator==(const Ref&) const = default;
};
// A member's or an item's value: a primitive, held in place, or null, or an object.
using Value = std::variant<Null, bool, int32_t, int64_t, Ref>;

struct Member {
    std::string name;
    TypeInfo type;
    Value value;
    bool operator==(const Member&) const = default;
};

// What a class record declares: its name, library (empty for a system class) and members.
struct ClassInfo {
    struct MemberInfo {
        std::string name;
        TypeInfo type;
        bool operator==(const MemberInfo&) const = default;
    };
    std::string name;
    SharedText library;
    std::vector<MemberInfo> members;
    bool operator==(const ClassInfo&) const = default;
};

// An object of a class: the class's declaration, shared by all the objects the stream gives by
// id (ClassWithId) so none copies it, and one value per member in the declaration's order.
class ClassObject {
public:
    // A class of its own.
    ClassObject(std::string name, SharedText library, const std::vector<Member>& members);
    // Throws std::invalid_argument unless there is one value per member.
    ClassObject(std::shared_ptr<const ClassInfo> info, std::vector<Value> values);

    struct MemberView {
        const std::string& name;
        const TypeInfo& type;
        const Value& value;
    };

    const ClassInfo& info() const { return *info_; }
    const std::shared_ptr<const ClassInfo>& sharedInfo() const { return info_; }
    const std::string& name() const { return info_->name; }
    const std::string& library() const { return info_->library.str(); }
    std::size_t size() const { return values_.size(); }
    MemberView operator[](std::size_t i) const { return {info_->members[i].name, info_->members[i].type, values_[i]}; }
    std::optional<MemberView> Find(std::string_view member) const;
    // The members as copies, to build a changed object from.
    std::vector<Member> Members() const;
    bool operator==(const ClassObject& other) const { return (info_ == other.info_ || *info_ == *other.info_) && values_ == other.values_; }

private:
    std::shared_ptr<const ClassInfo> info_;
    std::vector<Value> values_;
};

// A single-dimensional array starting at 0. Only the items that are not null are held, by
// rising index, so a long run of nulls costs nothing.
struct ArrayObject {
    TypeInfo item;
    int32_t length = 0;
    std::vector<std::pair<int32_t, Value>> items;
    bool operator==(const ArrayObject&) const = default;
};

using Object = std::variant<ClassObject, ArrayObject, std::string>;

// Objects by id; the root is one of them. Objects with negative ids are instances of value
// types (structures): the stream holds them in place where they are referenced, and so does the
// writer. Write(Read(s)) gives s back for a stream laid out as .NET's serialiser lays it out.
struct Graph {
    int32_t root = 0;
    std::map<int32_t, Object> objects;
    bool operator==(const Graph&) const = default;

    // The object that value refers to, when it is one of type T.
    template <class T>
    const T* Get(const Value& value) const {
        const Ref* ref = std::get_if<Ref>(&value);
        if (!ref) return nullptr;
        const auto it = objects.find(ref->id);
        return it == objects.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

// Text copied out of a graph, counted. A stream gives a string once and may refer to it from any
// number of places, so a reader that copies it out at every reference bounds the total.
class CopyBudget {
public:
    explicit CopyBudget(std::size_t bytes) : left_(bytes) {}
    // Takes `bytes`; false, taking nothing, when fewer are left.
    bool Take(std::size_t bytes);

private:
    std::size_t left_;
};

// Adds objects to a graph under new ids.
class GraphBuilder {
public:
    Ref Add(Object object);
    Ref AddValueType(Object object);
    Graph Finish(Ref root) &&;

private:
    Graph graph_;
    int32_t next_ = 1;
};

// Lays the graph out as .NET's serialiser does: the root first, then every object in the order
// in which it is first referenced, each written once and referenced by id after that; strings
// and value types in place at their first reference; libraries just before the first record
// that needs them; a class's member list once, later objects of that class as ClassWithId. Ids
// are numbered afresh in that order. Throws std::invalid_argument for a graph that cannot be
// written (a reference to a missing object, a value that does not fit its declared type, a
// string that is not UTF-8 or too long).
std::vector<uint8_t> Write(const Graph& graph);

// Strict: the records above and nothing else; header id -1, version 1.0; ids not 0 and never
// used twice; every library, class record and object referred to exists; a Boolean is 0 or 1;
// a string member refers to a string; array items fill exactly the array's length; objects held
// in place nest at most kMaxDepth deep; strings are valid UTF-8; nothing follows MessageEnd.
// Anything else gives nullopt; nothing is read outside the span. Every text held is either
// read from its own bytes of the stream or shared (class declarations, library names), so the
// graph takes memory in proportion to the stream's size, whatever the stream repeats by id.
inline constexpr int kMaxDepth = 32;
std::optional<Graph> Read(std::span<const uint8_t> stream);

}  // namespace engine::nrbf
