#pragma once
// Process-wide settings of the relay, made first thing in main().
namespace wf {

// Standard output carries protocol messages only, so diagnostic lines go to
// standard error; and a client that goes away must not end the relay by a
// signal (failed writes are reported as errors instead).
void configureRelayProcess();

}  // namespace wf
