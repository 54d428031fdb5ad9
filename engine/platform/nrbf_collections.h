#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/nrbf.h"

// The object graphs that .NET's binary serialiser makes for the library collections this
// program stores: System.Collections.Generic.Queue`1 of a class (in the "System" library) and
// Dictionary`2 of strings to strings (in the core library).
namespace engine::nrbf {

inline constexpr std::string_view kSystemLibrary = "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A queue of itemClass (declared in itemLibrary) holding items from first to last, as a queue
// built by enqueuing them one by one holds them: members _array, _head, _tail, _size, _version;
// the array grown as the queue grows it (0, 4, 8, 16, ...), items from index 0, nulls after.
Ref AddQueue(GraphBuilder& graph, std::string_view itemClass, std::string_view itemLibrary, const std::vector<Value>& items);

// The items of the queue `queue` refers to, from its head to its tail; nulls in between are
// left out. nullopt unless it is a queue of itemClass with exactly those five members whose
// head, tail and size fit its array.
std::optional<std::vector<Value>> ReadQueue(const Graph& graph, const Value& queue, std::string_view itemClass);

// The declared type of a member holding a Dictionary`2 of strings to strings.
TypeInfo StringDictionaryType();

// A dictionary filled by adding the entries in key order: members Version, Comparer,
// HashSize and, unless it is empty, KeyValuePairs (an array of KeyValuePair`2 structures).
Ref AddStringDictionary(GraphBuilder& graph, const std::map<std::string, std::string>& entries);

// The entries of the dictionary `dictionary` refers to. A null value reads as an empty text.
// nullopt unless it has the dictionary's members, its pairs are KeyValuePair`2 structures
// with a key and a value, no key is null and no key comes twice, and the text of the entries
// fits in what is left of `budget` (many values may refer to one long string).
std::optional<std::map<std::string, std::string>> ReadStringDictionary(const Graph& graph, const Value& dictionary, CopyBudget& budget);

}  // namespace engine::nrbf
