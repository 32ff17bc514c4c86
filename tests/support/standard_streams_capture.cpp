/*
 * Points descriptors 1 and 2 at temporary files and keeps duplicates of the originals to put back.
 * The files stay open until destruction, which is why they can still be read after restore().
 */
#include "tests/support/standard_streams_capture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace wf::test {

StandardStreamsCapture::StandardStreamsCapture() {
  // Text buffered before the capture would otherwise be flushed into the files.
  std::fflush(stdout);
  std::fflush(stderr);
  redirect(output_);
  redirect(error_);
}

StandardStreamsCapture::~StandardStreamsCapture() {
  restore();
  if (output_.file >= 0) ::close(output_.file);
  if (error_.file >= 0) ::close(error_.file);
}

void StandardStreamsCapture::restore() {
  // Flushed while still redirected, so that text buffered during the capture reaches the files and
  // not the real streams.
  std::fflush(stdout);
  std::fflush(stderr);
  putBack(output_);
  putBack(error_);
}

std::string StandardStreamsCapture::standardOutput() const { return contents(output_); }
std::string StandardStreamsCapture::standardError() const { return contents(error_); }

void StandardStreamsCapture::redirect(Stream& stream) {
  char name[] = "/tmp/wf-streams-XXXXXX";
  stream.file = ::mkstemp(name);
  if (stream.file < 0) throw std::runtime_error("mkstemp failed");
  ::unlink(name);
  stream.saved = ::dup(stream.target);
  if (stream.saved < 0 || ::dup2(stream.file, stream.target) < 0) throw std::runtime_error("dup2 failed");
}

void StandardStreamsCapture::putBack(Stream& stream) {
  // The -1 set below marks a stream already put back, which makes a second call do nothing.
  if (stream.saved < 0) return;
  ::dup2(stream.saved, stream.target);
  ::close(stream.saved);
  stream.saved = -1;
}

std::string StandardStreamsCapture::contents(const Stream& stream) {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    // Duplicated descriptors share one file offset; pread leaves it alone, so reading during the
    // capture does not move where the next write lands.
    ssize_t n = ::pread(stream.file, buffer, sizeof buffer, offset);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  return text;
}

}  // namespace wf::test
