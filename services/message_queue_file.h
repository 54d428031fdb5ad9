#pragma once
// The important-message queue file: the queue of client messages as .NET's binary serialiser
// writes a Queue`1 of UlmNet.CSMessage ([MS-NRBF]), each message a class record of the game's
// library with its fields. The earlier form, a string root holding a JSON array of
// {"type", "event", "message"} objects, is still read, so an upgrade loses no stored message.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "services/messages.h"

namespace UlmNet::MessageQueueFile {

std::vector<uint8_t> Write(const std::deque<std::shared_ptr<CSMessage>>& queue);

// Larger than any queue the game keeps: the server takes no frame past a megabyte, so this is
// more than thirty of the largest messages it would take.
inline constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
// Throws std::runtime_error, naming both sizes, for a file of more than kMaxBytes.
void CheckSize(std::uintmax_t bytes);

// Throws std::runtime_error (or std::invalid_argument for a field value that does not fit) for
// bytes that are not a stored queue, or that hold a message of a class this client does not know,
// and for more than kMaxBytes. Takes memory in proportion to the bytes: the text of the messages
// read may come to at most twice theirs (a stream may refer to one string from many messages).
std::deque<std::shared_ptr<CSMessage>> Read(std::span<const uint8_t> bytes);

}  // namespace UlmNet::MessageQueueFile
