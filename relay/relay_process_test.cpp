/*
 * Runs the relay's process settings against captured streams: protocol lines sent around one
 * diagnostic must arrive on standard output alone, and the diagnostic on standard error.
 */
#include "relay/relay_process.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/base/diagnostics.h"
#include "relay/mcp_stdio_server.h"
#include "tests/support/standard_streams_capture.h"

namespace wf {
namespace {

TEST(RelayProcess, ADiagnosticNeverReachesTheProtocolChannel) {
  configureRelayProcess();
  test::StandardStreamsCapture streams;
  FdLineSink protocol(STDOUT_FILENO);
  protocol.send(R"({"jsonrpc":"2.0","id":1,"result":{}})");
  logLine("relay diagnostic");
  protocol.send(R"({"jsonrpc":"2.0","id":2,"result":{}})");
  streams.restore();
  // The setting is process-wide, so it is put back for tests that run later in this process.
  setDiagnosticOutput(DiagnosticOutput::standardOutput);

  EXPECT_EQ(streams.standardOutput(),
            "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{}}\n");
  EXPECT_EQ(streams.standardError(), "[Wrenfold] relay diagnostic\n");
}

}  // namespace
}  // namespace wf
