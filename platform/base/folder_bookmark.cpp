/*
 * Encodes a path and the identity found there into a byte record, and later turns such a record
 * back into a folder state. makeBookmark stats the path and hands the result to encodeRecord;
 * resolve and recordedPath both go through decodeRecord, so malformed data is turned away before
 * any system call. resolve looks the folder up by path alone: device and inode decide whether a
 * fresh record is returned, not whether the folder counts as reachable.
 */
#include "platform/base/folder_bookmark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace wf {
namespace {

constexpr std::string_view magic = "WFBM";
constexpr char version = 1;
constexpr std::size_t headerSize = 4 + 1 + 8 + 8;

// Least significant byte first, whatever the machine's byte order: 0x0102 is appended as 02 01
// followed by six zero bytes.
void appendUint64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t readUint64(std::string_view bytes) {
  std::uint64_t value = 0;
  // Starts at the highest byte, bytes[7]. The cast to unsigned char keeps a byte such as 0x80 from
  // being sign-extended over the upper bits.
  for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

FolderBookmark::Data encodeRecord(const std::string& path, std::uint64_t device, std::uint64_t inode) {
  FolderBookmark::Data data;
  data.reserve(headerSize + path.size());
  data.append(magic);
  data.push_back(version);
  appendUint64(data, device);
  appendUint64(data, inode);
  data.append(path);
  return data;
}

struct Record {
  std::string path;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

std::optional<Record> decodeRecord(std::string_view data) {
  // Using <= also refuses a bare 21-byte header, so the path holds at least one character and
  // front() below is valid.
  if (data.size() <= headerSize || data.substr(0, 4) != magic || data[4] != version) return std::nullopt;
  Record record{std::string(data.substr(headerSize)), readUint64(data.substr(5, 8)), readUint64(data.substr(13, 8))};
  if (record.path.front() != '/' || record.path.find('\0') != std::string::npos) return std::nullopt;
  return record;
}

}  // namespace

std::expected<FolderBookmark::Data, SystemError> FolderBookmark::makeBookmark(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::unexpected(SystemError{EINVAL});
  std::string absolute = path;
  if (absolute.front() != '/') {
    std::error_code error;
    absolute = std::filesystem::absolute(path, error).string();
    if (error) return std::unexpected(SystemError{error.value()});
  }
  struct stat info {};
  // stat follows symbolic links, as the open in resolve does, so a link is recorded with its
  // target's identity and compares equal later.
  if (::stat(absolute.c_str(), &info) != 0) return std::unexpected(SystemError{errno});
  return encodeRecord(absolute, info.st_dev, info.st_ino);
}

FolderBookmark::Resolution FolderBookmark::resolve(std::string_view data) {
  const auto record = decodeRecord(data);
  if (!record) return {State::stale(), std::nullopt};

  const bool accessing = startAccessing(record->path);
  int fd;
  do {
    fd = ::open(record->path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (accessing) stopAccessing(record->path);
    return {State::stale(), std::nullopt};
  }
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  ::close(fd);

  // Another folder now lives at the path (the old one was removed or moved
  // away and one was made in its place): still reachable, but the owner
  // must store data that names the folder that is there now.
  std::optional<Data> refreshed;
  // When fstat fails there is no identity to compare; the folder still counts as reachable and the
  // old data stands.
  if (statted && (info.st_dev != record->device || info.st_ino != record->inode)) {
    refreshed = encodeRecord(record->path, info.st_dev, info.st_ino);
  }
  if (accessing) stopAccessing(record->path);
  return {State::reachable(record->path), std::move(refreshed)};
}

std::optional<std::string> FolderBookmark::recordedPath(std::string_view data) {
  auto record = decodeRecord(data);
  if (!record) return std::nullopt;
  return std::move(record->path);
}

bool FolderBookmark::startAccessing(const std::string&) { return true; }

void FolderBookmark::stopAccessing(const std::string&) {}

}  // namespace wf
