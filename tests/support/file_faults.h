#pragma once
// Faults of the file system for tests: files and folders that cannot be written (also when the
// tests run as root) and a disk that takes no more bytes.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace testing_support {

// While alive, the calling thread (and threads it starts) is held to file permissions even when
// it runs as root: the capabilities that override them are dropped from its effective set and
// given back at the end.
class FilePermissionsApply {
public:
    FilePermissionsApply() {
        if (::geteuid() != 0) return;
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~FilePermissionsApply() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;

    // True when `path` really cannot be written now (a test that needs it skips otherwise).
    static bool Unwritable(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), std::filesystem::is_directory(path) ? O_RDONLY | O_DIRECTORY : O_WRONLY);
        if (fd < 0) return true;
        ::close(fd);
        if (!std::filesystem::is_directory(path)) return false;
        const std::filesystem::path probe = path / ".write-probe";
        const int created = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (created < 0) return true;
        ::close(created);
        ::unlink(probe.c_str());
        return false;
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// While alive, every write of this process to a file fails, as on a full disk (with EFBIG in
// place of ENOSPC; the signal that comes with it is ignored). Pipes and terminals still work.
class DiskFull {
public:
    DiskFull() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace testing_support
