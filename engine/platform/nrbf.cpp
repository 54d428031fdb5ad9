/*
 * Converts an object graph to and from the .NET binary serialisation format, limited to the
 * records listed below. Writing starts at the root and works through a queue: strings and value
 * types go in place where they are first met, other objects are referred to by id and written
 * later. Reading takes records in stream order, recursing into objects held in place, and checks
 * the references once the whole stream is in, since they may point forward. Both sides number
 * objects with positive ids, or negative ones for value types. A graph that cannot be written
 * throws a standard exception, while a bad stream raises the internal Malformed, which the public
 * readers turn into nullopt.
 */
#include "engine/platform/nrbf.h"

#include "engine/core/overloaded.h"
#include "engine/platform/utf8_check.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <stdexcept>

namespace engine::nrbf {

namespace {

// The header fields that follow the root id. ReadHeader accepts exactly the values that PutHeader
// writes.
constexpr int32_t kNoHeaders = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr uint32_t kMaxStringLength = 0x7FFFFFFF;

// The tag byte that opens each record. Tags outside this list are refused on reading, and some of
// those listed are valid only in certain places: null runs, for example, only among array items.
enum Record : uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySingleObject = 16,
};
constexpr uint8_t kSingleArray = 0;  // BinaryArrayTypeEnumeration: one dimension from 0

// ---- writing ----

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    // The conversion to unsigned makes the shifts well defined for negative numbers. The low byte
    // goes first: 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF.
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

void PutInt64(std::vector<uint8_t>& out, int64_t value) {
    const auto u = static_cast<uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// LengthPrefixedString: the UTF-8 byte count, 7 bits per byte, low bits first, high bit set
// while more bytes follow; then the bytes.
void PutString(std::vector<uint8_t>& out, std::string_view text) {
    if (text.size() > kMaxStringLength) throw std::length_error("string too long for a binary object stream");
    if (!utf8::IsValid(text)) throw std::invalid_argument("string is not valid UTF-8");
    auto length = static_cast<uint32_t>(text.size());
    // For 300 bytes of text the loop writes 0xAC (the low seven bits, 0x2C, plus the continuation
    // bit) and leaves 2, which is written as the last byte.
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

void PutHeader(std::vector<uint8_t>& out, int32_t rootId) {
    out.push_back(kSerializedStreamHeader);
    PutInt32(out, rootId);
    PutInt32(out, kNoHeaders);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
}

// Writes one graph and is then used up, because Run moves the output away. It holds the graph by
// reference, so the graph must outlive it.
class StreamWriter {
public:
    explicit StreamWriter(const Graph& graph) : graph_(graph) {}

    std::vector<uint8_t> Run() {
        if (graph_.root <= 0) throw std::invalid_argument("the root must be an object of a reference type");
        // Looked up only for its exception: a missing root is reported before any output is
        // produced.
        At(graph_.root);
        // The root is the first to get a number, so its stream id is 1 whatever its id in the
        // graph.
        PutHeader(out_, Assign(graph_.root));
        pending_.push_back(graph_.root);
        // First in, first out: queued objects appear in the order in which they were first
        // referred to. Writing one may add more to the queue.
        while (!pending_.empty()) {
            const int32_t next = pending_.front();
            pending_.pop_front();
            WriteObject(next);
        }
        out_.push_back(kMessageEnd);
        return std::move(out_);
    }

private:
    const Object& At(int32_t id) const {
        const auto it = graph_.objects.find(id);
        if (it == graph_.objects.end()) throw std::invalid_argument("reference to an object the graph does not hold");
        return it->second;
    }

    // Gives a graph object its stream id, keeping the sign that marks value types: graph id -7
    // becomes -3 when the counter stands at 3. Call it once per object, before WriteObject, which
    // looks the id up.
    int32_t Assign(int32_t graphId) {
        const int32_t id = next_++;
        const int32_t streamId = graphId < 0 ? -id : id;
        ids_.emplace(graphId, streamId);
        return streamId;
    }

    // Returns the id of a library and writes its record on first use. Since it may write, it has
    // to be called between records, never after a class or array record has begun. Library ids
    // come from the same counter as object ids.
    int32_t Library(const std::string& name) {
        if (const auto it = libraries_.find(name); it != libraries_.end()) return it->second;
        const int32_t id = next_++;
        libraries_.emplace(name, id);
        out_.push_back(kBinaryLibrary);
        PutInt32(out_, id);
        PutString(out_, name);
        return id;
    }

    void PutTypeKind(const TypeInfo& type) { out_.push_back(static_cast<uint8_t>(type.kind)); }

    // Writes what a type needs beyond its kind byte; strings and plain objects need nothing. The
    // library of a Class type must already have been written through Library, or the lookup
    // throws.
    void PutTypeExtra(const TypeInfo& type) {
        switch (type.kind) {
            case BinaryType::Primitive: out_.push_back(static_cast<uint8_t>(type.primitive)); break;
            case BinaryType::String:
            case BinaryType::Object: break;
            case BinaryType::SystemClass: PutString(out_, type.className); break;
            case BinaryType::Class:
                PutString(out_, type.className);
                PutInt32(out_, libraries_.at(type.library.str()));
                break;
        }
    }

    // Classes with the same name, library and members share one member list in the stream.
    static std::string ClassKey(const ClassInfo& c) {
        // The zero characters keep neighbouring names apart, so that "ab" followed by "c" does not
        // give the same key as "a" followed by "bc".
        std::string key = c.name + '\0' + c.library.str() + '\0';
        for (const ClassInfo::MemberInfo& m : c.members) {
            key += m.name + '\0' + static_cast<char>(m.type.kind) + static_cast<char>(m.type.primitive) + m.type.className + '\0' +
                   m.type.library.str() + '\0';
        }
        return key;
    }

    void WriteObject(int32_t graphId) {
        const int32_t id = ids_.at(graphId);
        std::visit(Overloaded{
                       [&](const std::string& text) {
                           out_.push_back(kBinaryObjectString);
                           PutInt32(out_, id);
                           PutString(out_, text);
                       },
                       [&](const ClassObject& c) { WriteClass(id, c); },
                       [&](const ArrayObject& a) { WriteArray(id, a); },
                   },
                   At(graphId));
    }

    void WriteClass(int32_t id, const ClassObject& object) {
        const ClassInfo& c = object.info();
        // All libraries the class record mentions are written first, because a library record
        // cannot stand inside the class record.
        if (!c.library.empty()) Library(c.library.str());
        for (const ClassInfo::MemberInfo& m : c.members)
            if (m.type.kind == BinaryType::Class) Library(m.type.library.str());
        const std::string key = ClassKey(c);
        // From the second object of a class on, only the id of the first one is written, and the
        // reader takes names and types from there.
        if (const auto it = classes_.find(key); it != classes_.end()) {
            out_.push_back(kClassWithId);
            PutInt32(out_, id);
            PutInt32(out_, it->second);
        } else {
            // Registered before the values are written, so a value type of the same class nested
            // in this object can already refer to it.
            classes_.emplace(key, id);
            out_.push_back(c.library.empty() ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
            PutInt32(out_, id);
            PutString(out_, c.name);
            PutInt32(out_, static_cast<int32_t>(c.members.size()));
            // Names, kinds and extras are three separate runs over the members, not one entry per
            // member. ReadObject reads them in the same order.
            for (const ClassInfo::MemberInfo& m : c.members) PutString(out_, m.name);
            for (const ClassInfo::MemberInfo& m : c.members) PutTypeKind(m.type);
            for (const ClassInfo::MemberInfo& m : c.members) PutTypeExtra(m.type);
            if (!c.library.empty()) PutInt32(out_, libraries_.at(c.library.str()));
        }
        // Values carry no names; their order alone ties them to the member list.
        for (std::size_t i = 0; i < object.size(); ++i) WriteValue(object[i].type, object[i].value);
    }

    void WriteArray(int32_t id, const ArrayObject& a) {
        if (a.length < 0) throw std::invalid_argument("negative array length");
        if (a.item.kind == BinaryType::Primitive) throw std::invalid_argument("arrays of primitives are not carried");
        if (a.item.kind == BinaryType::Class) Library(a.item.library.str());
        // Arrays of plain objects have a shorter record without an item type; string and class
        // arrays need the general one.
        if (a.item.kind == BinaryType::Object) {
            out_.push_back(kArraySingleObject);
            PutInt32(out_, id);
            PutInt32(out_, a.length);
        } else {
            out_.push_back(kBinaryArray);
            PutInt32(out_, id);
            out_.push_back(kSingleArray);
            PutInt32(out_, 1);
            PutInt32(out_, a.length);
            PutTypeKind(a.item);
            PutTypeExtra(a.item);
        }
        int64_t at = 0;
        // Items are sparse, and the gaps between their indices are nulls. With length 5 and items
        // at 1 and 4 this writes one null, an item, two nulls and an item.
        for (const auto& [index, value] : a.items) {
            // Indices must rise strictly: after an item at 3, at is 4, so a second item at 3 is
            // refused as well.
            if (index < at || index >= a.length) throw std::invalid_argument("array items out of order or outside the array");
            PutNulls(index - at);
            WriteValue(a.item, value);
            at = int64_t{index} + 1;
        }
        PutNulls(a.length - at);
    }

    // A run of nulls as the serialiser writes it: one, up to 255, or more.
    void PutNulls(int64_t count) {
        // A count of zero is normal here: it arises between adjacent items and after an item in
        // the last slot.
        if (count <= 0) return;
        if (count == 1) {
            out_.push_back(kObjectNull);
        } else if (count < 256) {
            out_.push_back(kObjectNullMultiple256);
            out_.push_back(static_cast<uint8_t>(count));
        } else {
            out_.push_back(kObjectNullMultiple);
            PutInt32(out_, static_cast<int32_t>(count));
        }
    }

    void WriteValue(const TypeInfo& type, const Value& value) {
        if (type.kind == BinaryType::Primitive) {
            // The alternative held by the value must match the declared type exactly, with no
            // conversion: an int32_t in an Int64 member throws. So exactly one of the three writes
            // below takes place.
            const bool fits = (type.primitive == PrimitiveType::Boolean && std::holds_alternative<bool>(value)) ||
                              (type.primitive == PrimitiveType::Int32 && std::holds_alternative<int32_t>(value)) ||
                              (type.primitive == PrimitiveType::Int64 && std::holds_alternative<int64_t>(value));
            if (!fits) throw std::invalid_argument("a value that does not fit its primitive type");
            if (const bool* b = std::get_if<bool>(&value)) out_.push_back(*b ? 1 : 0);
            if (const int32_t* i = std::get_if<int32_t>(&value)) PutInt32(out_, *i);
            if (const int64_t* l = std::get_if<int64_t>(&value)) PutInt64(out_, *l);
            return;
        }
        if (std::holds_alternative<Null>(value)) {
            out_.push_back(kObjectNull);
            return;
        }
        const Ref* ref = std::get_if<Ref>(&value);
        if (!ref) throw std::invalid_argument("a primitive where an object is declared");
        const Object& target = At(ref->id);
        const bool isString = std::holds_alternative<std::string>(target);
        if (type.kind == BinaryType::String && !isString) throw std::invalid_argument("a string member refers to another object");
        // An object that already has a number is only referred to, whether it has been written or
        // is still queued. This keeps shared objects shared and lets cycles end.
        if (const auto it = ids_.find(ref->id); it != ids_.end()) {
            PutReference(it->second);
            return;
        }
        if (isString || ref->id < 0) {  // held in place
            // The number is assigned before the object is written, both because WriteObject needs
            // it and so that a link back to this object becomes a reference instead of endless
            // recursion.
            Assign(ref->id);
            WriteObject(ref->id);
            return;
        }
        // Objects of reference types are queued rather than written here, so a long chain of them
        // does not deepen the recursion.
        PutReference(Assign(ref->id));
        pending_.push_back(ref->id);
    }

    void PutReference(int32_t id) {
        out_.push_back(kMemberReference);
        PutInt32(out_, id);
    }

    const Graph& graph_;
    std::vector<uint8_t> out_;
    int32_t next_ = 1;
    std::map<int32_t, int32_t> ids_;  // graph id -> stream id
    std::map<std::string, int32_t> libraries_;
    std::map<std::string, int32_t> classes_;  // member list -> id of the object that wrote it
    std::deque<int32_t> pending_;
};

// ---- reading ----

struct Malformed {};

// Cursor over the input that never reads past its end; running out is Malformed.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    // Cannot wrap round, because pos_ moves only after a check that enough bytes are left.
    std::size_t remaining() const { return data_.size() - pos_; }

    uint8_t Byte() {
        if (remaining() < 1) throw Malformed{};
        return data_[pos_++];
    }

    int32_t Int32() { return static_cast<int32_t>(Unsigned(4)); }
    int64_t Int64() { return static_cast<int64_t>(Unsigned(8)); }

    // LengthPrefixedString, in its shortest form, at most 2^31 - 1 bytes, valid UTF-8.
    std::string String() {
        uint64_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) throw Malformed{};  // a sixth byte would be needed
            const uint8_t b = Byte();
            length |= uint64_t{static_cast<uint8_t>(b & 0x7F)} << (7 * i);
            if ((b & 0x80) == 0) {
                // A last byte of zero adds nothing to the length: 85 00 means 5, just as 05 does,
                // and only the latter is accepted.
                if (i > 0 && b == 0) throw Malformed{};  // not the shortest form
                break;
            }
        }
        // Checked before the string is built, so a huge length in a short stream fails without
        // allocating that much.
        if (length > kMaxStringLength || length > remaining()) throw Malformed{};
        std::string_view view(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<std::size_t>(length));
        if (!utf8::IsValid(view)) throw Malformed{};
        pos_ += static_cast<std::size_t>(length);
        return std::string(view);
    }

private:
    uint64_t Unsigned(int bytes) {
        if (remaining() < static_cast<std::size_t>(bytes)) throw Malformed{};
        uint64_t u = 0;
        // Puts the bytes together low byte first, the reverse of PutInt32 and PutInt64. The four
        // bytes FF FF FF FF give 4294967295, which Int32 turns back into -1.
        for (int i = 0; i < bytes; ++i) u |= uint64_t{data_[pos_ + static_cast<std::size_t>(i)]} << (8 * i);
        pos_ += static_cast<std::size_t>(bytes);
        return u;
    }

    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
};

void Require(bool condition) {
    if (!condition) throw Malformed{};
}

// Header, returning the root id.
int32_t ReadHeader(Reader& in) {
    Require(in.Byte() == kSerializedStreamHeader);
    const int32_t root = in.Int32();
    const int32_t headerId = in.Int32();
    const int32_t major = in.Int32();
    const int32_t minor = in.Int32();
    Require(headerId == kNoHeaders && major == kMajorVersion && minor == kMinorVersion && root > 0);
    return root;
}

// Reads one stream into one graph. Libraries and class descriptions are collected by id along the
// way, and since Run moves the graph out, an instance serves for a single run.
class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> stream) : in_(stream) {}

    Graph Run() {
        graph_.root = ReadHeader(in_);
        // Records outside any object: libraries, objects, or the end mark. Nulls and bare
        // references have no meaning here and fail in ReadObject.
        for (;;) {
            const uint8_t record = in_.Byte();
            if (record == kMessageEnd) break;
            if (record == kBinaryLibrary) {
                ReadLibrary();
                continue;
            }
            ReadObject(record, 0);
        }
        // The end mark must also be the end of the input, so trailing bytes make the stream
        // malformed.
        Require(in_.remaining() == 0);
        Require(graph_.objects.contains(graph_.root));
        // References can be checked only now, because an object may be referred to before its own
        // record arrives.
        for (const auto& [id, object] : graph_.objects) {
            if (const auto* c = std::get_if<ClassObject>(&object))
                for (std::size_t i = 0; i < c->size(); ++i) CheckTarget((*c)[i].type, (*c)[i].value);
            if (const auto* a = std::get_if<ArrayObject>(&object))
                for (const auto& item : a->items) CheckTarget(a->item, item.second);
        }
        return std::move(graph_);
    }

private:
    int32_t Id() {
        const int32_t id = in_.Int32();
        Require(id != 0);
        return id;
    }

    void ReadLibrary() {
        const int32_t id = Id();
        SharedText name(in_.String());
        // A library id may be defined only once; a repeated one is malformed even if the name is
        // the same.
        Require(libraries_.emplace(id, std::move(name)).second);
    }

    const SharedText& LibraryName(int32_t id) const {
        const auto it = libraries_.find(id);
        Require(it != libraries_.end());
        return it->second;
    }

    // The range check comes before the cast, so the switch in Extra meets only kinds it handles.
    BinaryType Kind() {
        const uint8_t kind = in_.Byte();
        Require(kind <= static_cast<uint8_t>(BinaryType::Class));
        return static_cast<BinaryType>(kind);
    }

    // Reads the part of a type that follows the kind bytes, mirroring PutTypeExtra. Of the
    // primitives only Boolean, Int32 and Int64 pass, and ReadValue relies on that.
    TypeInfo Extra(BinaryType kind) {
        TypeInfo type;
        type.kind = kind;
        switch (kind) {
            case BinaryType::Primitive: {
                const uint8_t p = in_.Byte();
                Require(p == static_cast<uint8_t>(PrimitiveType::Boolean) || p == static_cast<uint8_t>(PrimitiveType::Int32) ||
                        p == static_cast<uint8_t>(PrimitiveType::Int64));
                type.primitive = static_cast<PrimitiveType>(p);
                break;
            }
            case BinaryType::String:
            case BinaryType::Object: break;
            case BinaryType::SystemClass: type.className = in_.String(); break;
            case BinaryType::Class:
                type.className = in_.String();
                type.library = LibraryName(in_.Int32());
                break;
        }
        return type;
    }

    // The single way into the graph for objects read. It refuses an id already taken, so a later
    // record cannot replace an earlier object.
    void Store(int32_t id, Object object) { Require(graph_.objects.emplace(id, std::move(object)).second); }

    // Reads the object whose tag has just been consumed, stores it and returns its id. The depth
    // grows by one for each object held in place inside another, and the limit bounds the
    // recursion a nested stream can cause.
    int32_t ReadObject(uint8_t record, int depth) {
        Require(depth <= kMaxDepth);
        switch (record) {
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes: {
                const int32_t id = Id();
                auto info = std::make_shared<ClassInfo>();
                info->name = in_.String();
                const int32_t count = in_.Int32();
                // Each member name takes at least one byte, so a count above the bytes left cannot
                // be true.
                Require(count >= 0 && static_cast<std::size_t>(count) <= in_.remaining());
                // Grown as read, not sized from the count, which the stream has not yet backed.
                for (int32_t i = 0; i < count; ++i) info->members.push_back({in_.String(), {}});
                // The views point into the member names, so they are taken only when the list is
                // complete; growing it could move the strings. Sorting a separate list brings
                // duplicates together and leaves the member order alone.
                std::vector<std::string_view> names;
                for (const auto& m : info->members) names.push_back(m.name);
                std::sort(names.begin(), names.end());
                Require(std::adjacent_find(names.begin(), names.end()) == names.end());
                std::vector<BinaryType> kinds;
                for (int32_t i = 0; i < count; ++i) kinds.push_back(Kind());
                for (std::size_t i = 0; i < kinds.size(); ++i) info->members[i].type = Extra(kinds[i]);
                if (record == kClassWithMembersAndTypes) info->library = LibraryName(in_.Int32());
                // Registered before the values are read, because an object nested in them may name
                // this class by id. Nested reads can add classes too, but map entries do not move,
                // so the reference passed on stays valid.
                const auto [kept, added] = classes_.emplace(id, std::move(info));
                Require(added);
                ReadClassValues(id, kept->second, depth);
                return id;
            }
            case kClassWithId: {
                const int32_t id = Id();
                // The class must have been described earlier in the stream. Objects that share a
                // description also share one ClassInfo in memory.
                const auto it = classes_.find(in_.Int32());
                Require(it != classes_.end());
                ReadClassValues(id, it->second, depth);
                return id;
            }
            case kBinaryObjectString: {
                const int32_t id = Id();
                Store(id, in_.String());
                return id;
            }
            case kBinaryArray: {
                const int32_t id = Id();
                // Only one-dimensional arrays starting at 0 are accepted, matching what WriteArray
                // produces, and arrays of primitives are refused on both sides.
                Require(in_.Byte() == kSingleArray);
                Require(in_.Int32() == 1);
                ArrayObject a;
                a.length = in_.Int32();
                Require(a.length >= 0);
                const BinaryType kind = Kind();
                Require(kind != BinaryType::Primitive);
                a.item = Extra(kind);
                ReadItems(a, depth);
                Store(id, std::move(a));
                return id;
            }
            case kArraySingleObject: {
                const int32_t id = Id();
                ArrayObject a;
                a.length = in_.Int32();
                Require(a.length >= 0);
                ReadItems(a, depth);
                Store(id, std::move(a));
                return id;
            }
            default: throw Malformed{};
        }
    }

    // Every value takes at least a byte of the stream, so the values are reserved only for a
    // stream long enough to hold them.
    void ReadClassValues(int32_t id, const std::shared_ptr<const ClassInfo>& info, int depth) {
        Require(info->members.size() <= in_.remaining());
        std::vector<Value> values;
        values.reserve(info->members.size());
        for (const ClassInfo::MemberInfo& m : info->members) values.push_back(ReadValue(m.type, depth));
        // The object is stored only after its values, so objects held in place enter the graph
        // before the one that holds them. The writer and reader both depend on the id, not on this
        // order.
        Store(id, ClassObject(info, std::move(values)));
    }

    Value ReadValue(const TypeInfo& type, int depth) {
        if (type.kind == BinaryType::Primitive) {
            // Extra admits only these three primitives, so one of the cases returns and control
            // does not run on into the loop below.
            switch (type.primitive) {
                case PrimitiveType::Boolean: {
                    const uint8_t b = in_.Byte();
                    Require(b <= 1);
                    return b == 1;
                }
                case PrimitiveType::Int32: return in_.Int32();
                case PrimitiveType::Int64: return in_.Int64();
            }
        }
        // Library records may stand before a value, as the writer puts them ahead of a value type
        // held in place. They are taken in and skipped until the value itself comes.
        for (;;) {
            const uint8_t record = in_.Byte();
            if (record == kBinaryLibrary) {
                ReadLibrary();
                continue;
            }
            // A class member takes exactly one null record; runs of nulls fall through to
            // ReadObject and are refused.
            if (record == kObjectNull) return Null{};
            return ReadReference(record, depth);
        }
    }

    // A reference to an object, or an object held in place.
    Value ReadReference(uint8_t record, int depth) {
        if (record == kMemberReference) return Ref{Id()};
        return Ref{ReadObject(record, depth + 1)};
    }

    // Fills an array whose length is already set. Nulls only move the position and are not stored,
    // so a long run costs no memory; other items are kept with their index. A length of 0 reads
    // nothing.
    void ReadItems(ArrayObject& a, int depth) {
        // Kept in 64 bits so that adding a run of up to 2^31 - 1 nulls cannot overflow before the
        // final check.
        int64_t at = 0;
        while (at < a.length) {
            const uint8_t record = in_.Byte();
            switch (record) {
                case kBinaryLibrary: ReadLibrary(); continue;
                case kObjectNull: at += 1; continue;
                case kObjectNullMultiple256: {
                    const uint8_t count = in_.Byte();
                    Require(count > 0);
                    at += count;
                    continue;
                }
                case kObjectNullMultiple: {
                    const int32_t count = in_.Int32();
                    Require(count > 0);
                    at += count;
                    continue;
                }
                default: a.items.emplace_back(static_cast<int32_t>(at), ReadReference(record, depth)); at += 1;
            }
        }
        Require(at == a.length);  // a run of nulls may not pass the end
    }

    // A reference must lead to an object in the graph, and from a string slot to a string. The
    // class of other targets is not compared with the declared one.
    void CheckTarget(const TypeInfo& type, const Value& value) const {
        const Ref* ref = std::get_if<Ref>(&value);
        if (!ref) return;
        const auto it = graph_.objects.find(ref->id);
        Require(it != graph_.objects.end());
        if (type.kind == BinaryType::String) Require(std::holds_alternative<std::string>(it->second));
    }

    Reader in_;
    Graph graph_;
    std::map<int32_t, SharedText> libraries_;
    std::map<int32_t, std::shared_ptr<const ClassInfo>> classes_;
};

}  // namespace

bool CopyBudget::Take(std::size_t bytes) {
    // Compared before subtracting, so the unsigned budget cannot wrap. A refused request takes
    // nothing: with 10 left, Take(12) fails and Take(10) still succeeds.
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
}

const std::string& SharedText::str() const {
    // Static, so the reference returned for an unset text stays valid after the call.
    static const std::string empty;
    return text_ ? *text_ : empty;
}

// Splits the members in two: names and types go into a new description, values into a list of
// their own. Both keep the same order, and an index means the same member in each.
ClassObject::ClassObject(std::string name, SharedText library, const std::vector<Member>& members) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->library = std::move(library);
    for (const Member& m : members) {
        info->members.push_back({m.name, m.type});
        values_.push_back(m.value);
    }
    info_ = std::move(info);
}

ClassObject::ClassObject(std::shared_ptr<const ClassInfo> info, std::vector<Value> values) : info_(std::move(info)), values_(std::move(values)) {
    // Tests the fields, not the parameters, which have been moved from by now.
    if (!info_ || info_->members.size() != values_.size()) throw std::invalid_argument("one value per member of the class");
}

// Linear search in member order. If a name occurs twice, which this class does not prevent, the
// first one is found.
std::optional<ClassObject::MemberView> ClassObject::Find(std::string_view member) const {
    for (std::size_t i = 0; i < size(); ++i)
        if (info_->members[i].name == member) return (*this)[i];
    return std::nullopt;
}

std::vector<Member> ClassObject::Members() const {
    std::vector<Member> out;
    for (std::size_t i = 0; i < size(); ++i) out.push_back({info_->members[i].name, info_->members[i].type, values_[i]});
    return out;
}

// Adds an object of a reference type, or a string, under a positive id. The sign is what later
// tells the writer to queue an object rather than write it in place.
Ref GraphBuilder::Add(Object object) {
    const int32_t id = next_++;
    graph_.objects.emplace(id, std::move(object));
    return {id};
}

// Uses the same counter as Add with the sign reversed: if next_ is 2, this object gets -2 and the
// next Add gives 3.
Ref GraphBuilder::AddValueType(Object object) {
    const int32_t id = -(next_++);
    graph_.objects.emplace(id, std::move(object));
    return {id};
}

// Moves the graph out, so the builder is spent, as the && qualifier makes callers spell out. The
// root is not checked here; Write rejects a missing or value-type root.
Graph GraphBuilder::Finish(Ref root) && {
    graph_.root = root.id;
    return std::move(graph_);
}

// Wraps the text in a graph of one object. For "A" that gives 25 bytes: 17 of header, 7 for the
// string record and the end mark.
std::vector<uint8_t> WriteStringRoot(std::string_view text) {
    GraphBuilder builder;
    const Ref root = builder.Add(std::string(text));
    return Write(std::move(builder).Finish(root));
}

// Accepts just the layout WriteStringRoot produces, without building a graph. A stream with
// another record ahead of the string gives nullopt here even if Read would accept it.
std::optional<std::string> ReadStringRoot(std::span<const uint8_t> stream) {
    try {
        Reader in(stream);
        const int32_t root = ReadHeader(in);
        Require(in.Byte() == kBinaryObjectString);
        Require(in.Int32() == root);
        std::string value = in.String();
        Require(in.Byte() == kMessageEnd);
        Require(in.remaining() == 0);
        return value;
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

std::vector<uint8_t> Write(const Graph& graph) { return StreamWriter(graph).Run(); }

// Only Malformed becomes nullopt; other exceptions, such as a failed allocation, pass through to
// the caller.
std::optional<Graph> Read(std::span<const uint8_t> stream) {
    try {
        return StreamReader(stream).Run();
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

}  // namespace engine::nrbf
