#include "services/message_queue_file.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/overloaded.h"
#include "engine/platform/nrbf.h"
#include "engine/platform/nrbf_collections.h"

namespace UlmNet::MessageQueueFile {

namespace {

namespace nrbf = engine::nrbf;

constexpr std::string_view kMessageClass = "UlmNet.CSMessage";
constexpr std::string_view kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

using engine::Overloaded;

nrbf::TypeInfo TypeOf(const MessageFieldValue& value) {
    return std::visit(Overloaded{
                          [](bool) { return nrbf::TypeInfo::Of(nrbf::PrimitiveType::Boolean); },
                          [](int32_t) { return nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32); },
                          [](int64_t) { return nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int64); },
                          [](const std::optional<std::string>&) { return nrbf::TypeInfo::String(); },
                          [](const std::map<std::string, std::string>&) { return nrbf::StringDictionaryType(); },
                      },
                      value);
}

nrbf::Value ValueOf(nrbf::GraphBuilder& graph, const MessageFieldValue& value) {
    return std::visit(Overloaded{
                          [](bool b) -> nrbf::Value { return b; },
                          [](int32_t i) -> nrbf::Value { return i; },
                          [](int64_t l) -> nrbf::Value { return l; },
                          [&](const std::optional<std::string>& text) -> nrbf::Value {
                              if (!text) return nrbf::Null{};
                              return graph.Add(*text);
                          },
                          [&](const std::map<std::string, std::string>& entries) -> nrbf::Value {
                              return nrbf::AddStringDictionary(graph, entries);
                          },
                      },
                      value);
}

const ClientMessageType& TypeNamed(std::string_view fullName) {
    for (const ClientMessageType& type : ClientMessageTypes())
        if (type.fullName == fullName) return type;
    throw std::runtime_error("a stored message of an unknown class");
}

[[noreturn]] void Malformed() { throw std::runtime_error("a stored message is malformed"); }

// A member's value as the message object's JSON holds it.
engine::Json JsonOf(const nrbf::Graph& graph, const nrbf::ClassObject::MemberView& member, nrbf::CopyBudget& budget) {
    if (const bool* b = std::get_if<bool>(&member.value)) return *b;
    if (const int32_t* i = std::get_if<int32_t>(&member.value)) return *i;
    if (const int64_t* l = std::get_if<int64_t>(&member.value)) return *l;
    if (std::holds_alternative<nrbf::Null>(member.value)) return nullptr;
    if (member.type.kind == nrbf::BinaryType::String) {
        const std::string* text = graph.Get<std::string>(member.value);
        if (!text || !budget.Take(text->size())) Malformed();
        return *text;
    }
    const auto entries = nrbf::ReadStringDictionary(graph, member.value, budget);
    if (!entries) Malformed();
    engine::Json object = engine::Json::object();
    for (const auto& [key, text] : *entries) object[key] = text;
    return object;
}

std::shared_ptr<CSMessage> ReadMessage(const nrbf::Graph& graph, const nrbf::Value& item, nrbf::CopyBudget& budget) {
    const nrbf::ClassObject* record = graph.Get<nrbf::ClassObject>(item);
    if (!record) Malformed();
    std::shared_ptr<CSMessage> message = TypeNamed(record->name()).create();
    const std::vector<MessageField> fields = message->Fields();
    engine::Json body = engine::Json::object();
    for (std::size_t i = 0; i < record->size(); ++i) {
        const nrbf::ClassObject::MemberView member = (*record)[i];
        const MessageField* field = nullptr;
        for (const MessageField& f : fields)
            if (f.name == member.name) field = &f;
        // A member this class does not have, or one of another type, is not this class's.
        if (!field || TypeOf(field->value) != member.type) Malformed();
        body[member.name] = JsonOf(graph, member, budget);
    }
    message->Read(body);
    return message;
}

// The form written before: a string root holding [{"type", "event", "message"}, ...].
std::deque<std::shared_ptr<CSMessage>> ReadEarlierForm(const std::string& text) {
    const auto array = engine::TryParseJson(text);
    if (!array.is_array()) throw std::runtime_error("not a stored message queue");
    std::deque<std::shared_ptr<CSMessage>> out;
    for (const auto& e : array) {
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string() || !e.contains("event") || !e["event"].is_string() ||
            !e.contains("message") || !e["message"].is_object())
            Malformed();
        std::shared_ptr<CSMessage> message = TypeNamed(e["type"].get<std::string>()).create();
        message->Read(e["message"]);
        out.push_back(std::move(message));
    }
    return out;
}

}  // namespace

std::vector<uint8_t> Write(const std::deque<std::shared_ptr<CSMessage>>& queue) {
    nrbf::GraphBuilder graph;
    std::vector<nrbf::Value> items;
    for (const auto& message : queue) {
        std::vector<nrbf::Member> members;
        for (const MessageField& field : message->Fields()) members.push_back({field.name, TypeOf(field.value), ValueOf(graph, field.value)});
        items.push_back(graph.Add(nrbf::ClassObject(message->FullName(), std::string(kGameLibrary), members)));
    }
    const nrbf::Ref root = nrbf::AddQueue(graph, kMessageClass, kGameLibrary, items);
    return nrbf::Write(std::move(graph).Finish(root));
}

void CheckSize(std::uintmax_t bytes) {
    if (bytes > kMaxBytes) throw std::runtime_error(std::to_string(bytes) + " bytes, more than a stored queue holds (" + std::to_string(kMaxBytes) + ")");
}

std::deque<std::shared_ptr<CSMessage>> Read(std::span<const uint8_t> bytes) {
    CheckSize(bytes.size());
    if (const auto text = nrbf::ReadStringRoot(bytes)) return ReadEarlierForm(*text);
    const auto graph = nrbf::Read(bytes);
    if (!graph) throw std::runtime_error("not a stored message queue");
    const auto items = nrbf::ReadQueue(*graph, nrbf::Ref{graph->root}, kMessageClass);
    if (!items) throw std::runtime_error("not a stored message queue");
    nrbf::CopyBudget budget(2 * bytes.size());
    std::deque<std::shared_ptr<CSMessage>> out;
    for (const nrbf::Value& item : *items) out.push_back(ReadMessage(*graph, item, budget));
    return out;
}

}  // namespace UlmNet::MessageQueueFile
