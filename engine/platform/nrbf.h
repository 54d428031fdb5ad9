#pragma once
#include <cstdint>
#include <map>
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

// A declared type. A system class belongs to the core library; a class names its library.
struct TypeInfo {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // kind Primitive
    std::string className;                            // kinds SystemClass and Class
    std::string library;                              // kind Class: the library's name
    bool operator==(const TypeInfo&) const = default;

    static TypeInfo Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
    static TypeInfo Class(std::string name, std::string library) {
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

struct ClassObject {
    std::string name;
    std::string library;  // empty for a system class
    std::vector<Member> members;
    bool operator==(const ClassObject&) const = default;
    const Member* Find(std::string_view member) const;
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
// Anything else gives nullopt; nothing is read outside the span.
inline constexpr int kMaxDepth = 32;
std::optional<Graph> Read(std::span<const uint8_t> stream);

}  // namespace engine::nrbf
