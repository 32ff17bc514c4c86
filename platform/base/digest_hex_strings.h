#pragma once
// A SHA-256 digest as 32 two-digit lower-case hexadecimal texts, one per byte
// in order. Joined with no separator they make the 64-digit form of token
// hashes, file revisions and request fingerprints.
#include <string>
#include <vector>

#include "platform/base/crypto.h"

namespace wf {

std::vector<std::string> digestHexStrings(const Sha256Digest& digest);

}  // namespace wf
