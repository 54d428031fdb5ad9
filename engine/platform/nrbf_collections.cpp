#include "engine/platform/nrbf_collections.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace engine::nrbf {

namespace {

// Generic arguments name their type with its library in double brackets.
const std::string& StringArgument() {
    static const std::string argument = "[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
    return argument;
}
const std::string& DictionaryName() {
    static const std::string name = "System.Collections.Generic.Dictionary`2[" + StringArgument() + "," + StringArgument() + "]";
    return name;
}
const std::string& PairName() {
    static const std::string name = "System.Collections.Generic.KeyValuePair`2[" + StringArgument() + "," + StringArgument() + "]";
    return name;
}
const std::string& ComparerName() {
    static const std::string name = "System.Collections.Generic.GenericEqualityComparer`1[" + StringArgument() + "]";
    return name;
}

std::string QueuePrefix(std::string_view itemClass) {
    return "System.Collections.Generic.Queue`1[[" + std::string(itemClass) + ", ";
}

const TypeInfo kInt32 = TypeInfo::Of(PrimitiveType::Int32);

std::optional<int32_t> Int32Member(const ClassObject& c, std::string_view name) {
    const auto m = c.Find(name);
    const int32_t* value = m && m->type == kInt32 ? std::get_if<int32_t>(&m->value) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

// The bucket count of a dictionary after `count` additions: the first addition makes 3
// buckets, and a full table grows to the next size of this list at or above twice its size.
int32_t BucketCount(std::size_t count) {
    static constexpr std::array<int32_t, 72> kPrimes = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,     131,
        163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,    1327,    1597,
        1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,   12143,   14591,   17519,
        21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,   108631,  130363,  156437,  187751,
        225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263, 1674319, 2009191,
        2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    const auto prime = [](int64_t atLeast) -> int64_t {
        for (int32_t p : kPrimes)
            if (p >= atLeast) return p;
        for (int64_t n = atLeast | 1;; n += 2) {
            bool isPrime = n > 2;
            for (int64_t d = 3; d * d <= n && isPrime; d += 2) isPrime = n % d != 0;
            if (isPrime && (n - 1) % 101 != 0) return n;
        }
    };
    if (count == 0) return 0;
    int64_t size = 3;
    while (size < static_cast<int64_t>(count)) size = prime(2 * size);
    return static_cast<int32_t>(size);
}

}  // namespace

Ref AddQueue(GraphBuilder& graph, std::string_view itemClass, std::string_view itemLibrary, const std::vector<Value>& items) {
    if (items.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2)) throw std::length_error("queue too long");
    const auto size = static_cast<int32_t>(items.size());
    int32_t capacity = 0;
    while (capacity < size) capacity = std::max(capacity * 2, capacity + 4);

    ArrayObject array{TypeInfo::Class(std::string(itemClass), std::string(itemLibrary)), capacity, {}};
    for (int32_t i = 0; i < size; ++i)
        if (!std::holds_alternative<Null>(items[static_cast<std::size_t>(i)])) array.items.emplace_back(i, items[static_cast<std::size_t>(i)]);
    const Ref arrayRef = graph.Add(std::move(array));

    return graph.Add(ClassObject(QueuePrefix(itemClass) + std::string(itemLibrary) + "]]", std::string(kSystemLibrary),
                                 {
                                     {"_array", TypeInfo::Class(std::string(itemClass) + "[]", std::string(itemLibrary)), arrayRef},
                                     {"_head", kInt32, int32_t{0}},
                                     {"_tail", kInt32, capacity == 0 ? 0 : size % capacity},
                                     {"_size", kInt32, size},
                                     {"_version", kInt32, size},  // one change per item enqueued
                                 }));
}

std::optional<std::vector<Value>> ReadQueue(const Graph& graph, const Value& queue, std::string_view itemClass) {
    const ClassObject* q = graph.Get<ClassObject>(queue);
    if (!q || !q->name().starts_with(QueuePrefix(itemClass)) || !q->name().ends_with("]]") || q->size() != 5) return std::nullopt;

    const auto arrayMember = q->Find("_array");
    const auto head = Int32Member(*q, "_head");
    const auto tail = Int32Member(*q, "_tail");
    const auto size = Int32Member(*q, "_size");
    if (!arrayMember || !head || !tail || !size || !Int32Member(*q, "_version")) return std::nullopt;
    if (arrayMember->type.kind != BinaryType::Class || arrayMember->type.className != std::string(itemClass) + "[]") return std::nullopt;
    const ArrayObject* array = graph.Get<ArrayObject>(arrayMember->value);
    if (!array || array->item.kind != BinaryType::Class || array->item.className != itemClass) return std::nullopt;

    const int64_t length = array->length;
    if (*size < 0 || *size > length) return std::nullopt;
    if (length == 0) {
        if (*head != 0 || *tail != 0) return std::nullopt;
    } else if (*head < 0 || *head >= length || *tail < 0 || *tail >= length || *tail != (int64_t{*head} + *size) % length) {
        return std::nullopt;
    }

    // The queue runs from its head around the end of the array; slots outside it are unused.
    std::vector<std::pair<int64_t, Value>> live;
    for (const auto& [index, value] : array->items) {
        const int64_t offset = (index - int64_t{*head} + length) % length;
        if (offset < *size && !std::holds_alternative<Null>(value)) live.emplace_back(offset, value);
    }
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> out;
    out.reserve(live.size());
    for (auto& entry : live) out.push_back(std::move(entry.second));
    return out;
}

TypeInfo StringDictionaryType() { return TypeInfo::SystemClass(DictionaryName()); }

Ref AddStringDictionary(GraphBuilder& graph, const std::map<std::string, std::string>& entries) {
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) throw std::length_error("dictionary too large");
    const Ref comparer = graph.Add(ClassObject{ComparerName(), {}, {}});
    std::vector<Member> members = {
        {"Version", kInt32, static_cast<int32_t>(entries.size())},  // one change per entry added
        {"Comparer", TypeInfo::SystemClass(ComparerName()), comparer},
        {"HashSize", kInt32, BucketCount(entries.size())},
    };
    if (!entries.empty()) {
        ArrayObject pairs{TypeInfo::SystemClass(PairName()), static_cast<int32_t>(entries.size()), {}};
        int32_t index = 0;
        for (const auto& [key, value] : entries) {
            ClassObject pair{PairName(), {}, {{"key", TypeInfo::String(), graph.Add(key)}, {"value", TypeInfo::String(), graph.Add(value)}}};
            pairs.items.emplace_back(index++, graph.AddValueType(std::move(pair)));
        }
        members.push_back({"KeyValuePairs", TypeInfo::SystemClass(PairName() + "[]"), graph.Add(std::move(pairs))});
    }
    return graph.Add(ClassObject(DictionaryName(), {}, members));
}

std::optional<std::map<std::string, std::string>> ReadStringDictionary(const Graph& graph, const Value& dictionary, CopyBudget& budget) {
    const ClassObject* d = graph.Get<ClassObject>(dictionary);
    if (!d || d->name() != DictionaryName() || !d->library().empty()) return std::nullopt;
    const auto hashSize = Int32Member(*d, "HashSize");
    const auto comparer = d->Find("Comparer");
    const auto pairs = d->Find("KeyValuePairs");
    if (!Int32Member(*d, "Version") || !hashSize || *hashSize < 0 || !comparer || comparer->type.kind == BinaryType::Primitive)
        return std::nullopt;
    if (!std::holds_alternative<Null>(comparer->value) && !graph.Get<ClassObject>(comparer->value)) return std::nullopt;
    if (d->size() != (pairs ? 4u : 3u)) return std::nullopt;

    std::map<std::string, std::string> out;
    if (!pairs) return out;
    const ArrayObject* array = graph.Get<ArrayObject>(pairs->value);
    if (!array || array->item != TypeInfo::SystemClass(PairName()) || array->items.size() != static_cast<std::size_t>(array->length))
        return std::nullopt;
    for (const auto& item : array->items) {
        const ClassObject* pair = graph.Get<ClassObject>(item.second);
        if (!pair || pair->name() != PairName() || pair->size() != 2) return std::nullopt;
        const auto key = pair->Find("key");
        const auto value = pair->Find("value");
        if (!key || !value || key->type != TypeInfo::String() || value->type != TypeInfo::String()) return std::nullopt;
        const std::string* keyText = graph.Get<std::string>(key->value);
        if (!keyText) return std::nullopt;
        const std::string* valueText = graph.Get<std::string>(value->value);
        if (!budget.Take(keyText->size() + (valueText ? valueText->size() : 0))) return std::nullopt;
        if (!out.emplace(*keyText, valueText ? *valueText : std::string()).second) return std::nullopt;
    }
    return out;
}

}  // namespace engine::nrbf
