#pragma once
// The important-message queue file: the queue of client messages as .NET's binary serialiser
// writes a Queue`1 of UlmNet.CSMessage ([MS-NRBF]), each message a class record of the game's
// library with its fields. The earlier form, a string root holding a JSON array of
// {"type", "event", "message"} objects, is still read, so an upgrade loses no stored message.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "services/messages.h"

namespace UlmNet::MessageQueueFile {

std::vector<uint8_t> Write(const std::deque<std::shared_ptr<CSMessage>>& queue);

// Throws std::runtime_error (or std::invalid_argument for a field value that does not fit) for
// bytes that are not a stored queue, or that hold a message of a class this client does not know.
std::deque<std::shared_ptr<CSMessage>> Read(std::span<const uint8_t> bytes);

}  // namespace UlmNet::MessageQueueFile
