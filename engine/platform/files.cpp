#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::files {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const char* what, const fs::path& p) {
    return std::string(what) + " '" + p.string() + "': " + std::strerror(errno);
}

// O_EXCL never opens an existing entry and O_NOFOLLOW never goes through a link, so nothing
// but a new file of our own is written.
int CreateFresh(const fs::path& temporary) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Left by an interrupted save, or planted: unlinking removes the entry itself, never
        // what a link points to.
        if (::unlink(temporary.c_str()) != 0) throw std::runtime_error(ErrnoText("cannot remove the leftover", temporary));
        fd = ::open(temporary.c_str(), kFlags, 0644);
    }
    if (fd < 0) throw std::runtime_error(ErrnoText("cannot create", temporary));
    return fd;
}

void WriteAll(int fd, std::span<const uint8_t> bytes, const fs::path& temporary) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(ErrnoText("cannot write", temporary));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) throw std::runtime_error(ErrnoText("cannot flush", temporary));
}

// No run keeps this many files aside; a higher number was planted or copied in, and counting
// from it would soon leave no number to count up to.
constexpr uint64_t kMaxKeptNumber = 1'000'000;

// The numbers n in use by "<file>.corrupt-<n>", bare or with one of the side suffixes (up to
// kMaxKeptNumber).
std::set<uint64_t> KeptNumbers(const fs::path& file, std::initializer_list<std::string_view> sides) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::set<uint64_t> numbers;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        if (rest.empty() || rest.front() == '0') continue;
        uint64_t n = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        if (ec != std::errc() || n > kMaxKeptNumber) continue;
        const std::string_view suffix(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
        bool ours = suffix.empty();
        for (std::string_view side : sides) ours = ours || suffix == side;
        if (ours) numbers.insert(n);
    }
    return numbers;
}

fs::path NextKeptName(const fs::path& file, std::initializer_list<std::string_view> sides) {
    std::set<uint64_t> used = KeptNumbers(file, sides);
    if (!used.empty() && *used.rbegin() >= kMaxKeptNumber) {
        // At the bound (counting on from a number planted near it): the kept files are numbered
        // again from 1 in their order, each to a number no other one holds by then.
        uint64_t to = 0;
        for (const uint64_t from : used) {
            const fs::path old = WithSuffix(file, ".corrupt-" + std::to_string(from));
            const fs::path renamed = WithSuffix(file, ".corrupt-" + std::to_string(++to));
            if (from == to) continue;
            std::error_code ec;
            if (fs::exists(fs::symlink_status(old, ec))) fs::rename(old, renamed);
            for (std::string_view side : sides)
                if (fs::exists(fs::symlink_status(WithSuffix(old, side), ec))) fs::rename(WithSuffix(old, side), WithSuffix(renamed, side));
        }
        used = KeptNumbers(file, sides);
    }
    const uint64_t next = used.empty() ? 1 : *used.rbegin() + 1;
    return WithSuffix(file, ".corrupt-" + std::to_string(next));
}

// Deletes the oldest kept files beyond kKeptAside. Best effort: a file that cannot be deleted
// only takes up room.
void Prune(const fs::path& file, std::initializer_list<std::string_view> sides) {
    std::set<uint64_t> used;
    try {
        used = KeptNumbers(file, sides);
    } catch (const fs::filesystem_error&) {
        return;
    }
    while (used.size() > static_cast<std::size_t>(kKeptAside)) {
        const fs::path old = WithSuffix(file, ".corrupt-" + std::to_string(*used.begin()));
        std::error_code ignored;
        fs::remove(old, ignored);
        for (std::string_view side : sides) fs::remove(WithSuffix(old, side), ignored);
        used.erase(used.begin());
    }
}

}  // namespace

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(ErrnoText("cannot open", file));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error(ErrnoText("cannot read", file));
    return bytes;
}

void Replace(const fs::path& file, std::span<const uint8_t> bytes,
             const std::function<void(const fs::path& temporary)>& beforeReplace) {
    if (file.empty()) throw std::runtime_error("no file name");
    const fs::path temporary = WithSuffix(file, ".tmp");
    int fd = CreateFresh(temporary);
    try {
        WriteAll(fd, bytes, temporary);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) throw std::runtime_error(ErrnoText("cannot close", temporary));
        if (beforeReplace) beforeReplace(temporary);
        if (::rename(temporary.c_str(), file.c_str()) != 0) throw std::runtime_error(ErrnoText("cannot replace", file));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
}

fs::path KeepAside(const fs::path& file, std::initializer_list<std::string_view> sideSuffixes) {
    const fs::path target = NextKeptName(file, sideSuffixes);
    fs::rename(file, target);
    for (std::string_view side : sideSuffixes) {
        const fs::path from = WithSuffix(file, side);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, WithSuffix(target, side));
    }
    Prune(file, sideSuffixes);
    return target;
}

fs::path KeepCopy(const fs::path& file) {
    const fs::path target = NextKeptName(file, {});
    fs::copy_file(file, target, fs::copy_options::none);
    Prune(file, {});
    return target;
}

}  // namespace engine::files
