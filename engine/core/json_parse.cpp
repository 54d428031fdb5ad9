/*
 * Turns text into a Json value by feeding the library's parser events to a builder that holds the
 * stack of open containers and refuses to go past a depth limit. The throwing and the non-throwing
 * parse function share one internal routine, which writes its output only after the whole text has
 * been accepted. A smaller event handler stops at an array's leading string, and two helpers
 * shorten text and values for messages.
 */
#include "engine/core/json_parse.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Builds the tree from the parser's events. The parser itself keeps its own stack on the heap;
// this refuses to open a container past maxDepth, so nothing deeper is ever built.
class TreeBuilder {
public:
    // A negative limit counts as 0, which refuses even an outermost array or object and lets only
    // a bare scalar through.
    TreeBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth < 0 ? 0 : maxDepth) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        // Remembers where the next value event must land. A nested object's keys overwrite slot_,
        // which does no harm: once the inner object closes, the outer one needs a new key before
        // its next value.
        slot_ = Slot(std::move(k));
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        std::string_view what = e.what();
        if (const auto bracket = what.find("] "); what.starts_with("[json.exception") && bracket != std::string_view::npos)
            what.remove_prefix(bracket + 2);
        error_ = "not valid JSON: " + ShortText(what, 160);
        return false;
    }

    const std::string& error() const { return error_; }

private:
    // Below this many keys a search is cheaper than an index.
    static constexpr std::size_t kIndexFrom = 16;

    struct Container {
        // Stays valid while the container is open: its parent gains no element until the child is
        // closed, so the parent's storage does not move.
        Json* value;
        std::unordered_map<std::string, std::size_t> keys;  // key -> place, once the object is large
    };

    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *open_.back().value;
        if (top.is_array()) {
            auto& array = top.get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool Put(Json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json empty) {
        // Checked before the container is placed. With maxDepth 2, "[[1]]" passes, while the third
        // bracket of "[[[1]]]" finds two open and is refused.
        if (open_.size() >= static_cast<std::size_t>(maxDepth_)) {
            error_ = "JSON nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        Json* placed = Place(std::move(empty));
        open_.push_back({placed, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    // The value of key `k` in the innermost open object: the existing one for a repeated key,
    // else a new entry at the end. The object's own insert searches every key, which makes a
    // large object quadratic to build.
    Json* Slot(std::string&& k) {
        Container& c = open_.back();
        auto& entries = ObjectEntries(*c.value);
        // Keys 1 to 16 are found by linear search. When the next new key arrives, entries holds
        // 16, so all of them are indexed here once; from then on keys is non-empty and this block
        // is skipped.
        if (c.keys.empty()) {
            if (entries.size() < kIndexFrom) {
                for (auto& e : entries)
                    if (e.first == k) return &e.second;
                entries.emplace_back(std::move(k), nullptr);
                return &entries.back().second;
            }
            c.keys.reserve(entries.size() * 2);
            for (std::size_t i = 0; i < entries.size(); ++i) c.keys.emplace(entries[i].first, i);
        }
        // The key is copied into the index, not moved, because the new entry still needs it below.
        // entries.size() is the place that entry will take.
        const auto [it, added] = c.keys.try_emplace(k, entries.size());
        if (!added) return &entries[it->second].second;
        entries.emplace_back(std::move(k), nullptr);
        return &entries.back().second;
    }

    Json& root_;
    int maxDepth_;
    std::vector<Container> open_;
    Json* slot_ = nullptr;
    std::string error_;
};

bool Parse(std::string_view text, const JsonParseOptions& options, Json& out, std::string& why) {
    // The parser takes a NUL byte for the end of the text and would drop what follows it; JSON
    // holds none, not even inside a string.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        why = "not valid JSON: a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    Json root;
    TreeBuilder builder(root, options.maxDepth);
    // The argument true makes trailing text after the value an error.
    if (!Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, options.allowComments)) {
        why = builder.error().empty() ? "not valid JSON" : builder.error();
        return false;
    }
    out = std::move(root);
    return true;
}

// Stops at the first event after the array's first string; nothing else is read.
struct FirstArrayString {
    std::string& out;
    bool inArray = false;
    bool found = false;

    bool start_array(std::size_t) {
        if (inArray) return false;
        inArray = true;
        return true;
    }
    bool string(std::string& v) {
        if (!inArray) return false;
        out = std::move(v);
        found = true;
        return false;
    }
    bool null() { return false; }
    bool boolean(bool) { return false; }
    bool number_integer(Json::number_integer_t) { return false; }
    bool number_unsigned(Json::number_unsigned_t) { return false; }
    bool number_float(Json::number_float_t, const std::string&) { return false; }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return false; }
    bool key(std::string&) { return false; }
    bool end_object() { return false; }
    bool end_array() { return false; }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }
};

}  // namespace

Json ParseJson(std::string_view text, const JsonParseOptions& options) {
    Json out;
    std::string why;
    if (!Parse(text, options, out, why)) throw JsonParseError(why);
    return out;
}

Json TryParseJson(std::string_view text, std::string* why, const JsonParseOptions& options) {
    Json out;
    std::string reason;
    if (Parse(text, options, out, reason)) return out;
    if (why) *why = std::move(reason);
    // Discarded rather than null, since null is a valid value that a text may hold.
    return Json(Json::value_t::discarded);
}

bool PeekFirstArrayString(std::string_view text, std::string& out) {
    std::string name;
    FirstArrayString sax{name};
    // The return value is ignored: the handler stops the parser by returning false even on
    // success, so only found tells. For ["move", oops the name is still delivered, as the bad part
    // is not reached.
    Json::sax_parse(text.begin(), text.end(), &sax, Json::input_format_t::json, false);
    if (!sax.found) return false;
    out = std::move(name);
    return true;
}

std::string ShortText(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // text is longer than max here, so text[cut] exists. The loop steps back over UTF-8
    // continuation bytes: for "aé" (3 bytes) with max 2, byte 2 is a continuation, cut becomes 1
    // and the result is "a...". The dots come on top of max.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string DescribeJson(const Json& j) {
    auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    switch (j.type()) {
        case Json::value_t::object:
            return "an object of " + count(j.size(), "key", "keys");
        case Json::value_t::array:
            return "an array of " + count(j.size(), "element", "elements");
        case Json::value_t::string: {
            constexpr std::size_t kShown = 40;
            const auto& s = j.get_ref<const std::string&>();
            const auto quoted = [](std::string_view t) {
                // With the replace handler, invalid UTF-8 becomes a replacement character; the
                // default handler would throw while an error message is being made.
                return Json(std::string(t)).dump(-1, ' ', false, Json::error_handler_t::replace);
            };
            if (s.size() <= kShown) return quoted(s);
            return "a text of " + count(s.size(), "byte", "bytes") + " starting " + quoted(ShortText(s, kShown));
        }
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
        default:
            return j.dump();  // null, a boolean or a number: short
    }
}

}  // namespace engine
