// A regular file open for reading, closed with the object. Opening never
// waits (a FIFO has no writer to wait for) and anything but a regular file is
// refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace harvel {

class ReadableFile {
public:
    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::int64_t size() const { return size_; }
    // Up to `count` bytes into `into`: 0 at the end of the file, and on a
    // read error, which ends the file where it stands.
    std::size_t read(char* into, std::size_t count);

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
};

}  // namespace harvel
