// The one-time union merge of notebook files the application may have kept in
// earlier places: every id found in a readable file ends up once in the
// current notebook file.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "app/notebook/notebook_store.h"
#include "platform/base/diagnostics.h"

namespace wf {
namespace {

struct Candidate {
  std::string path;
  struct timespec modified = {0, 0};
};

bool modifiedBefore(const Candidate& a, const Candidate& b) {
  if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec < b.modified.tv_sec;
  return a.modified.tv_nsec < b.modified.tv_nsec;
}

// A later copy of an entry wins, but keeps the earlier comment when it has
// none of its own, and stays highlighted when either copy was.
void mergeInto(NotebookEntry& stored, NotebookEntry later) {
  if (!later.userComment) later.userComment = std::move(stored.userComment);
  later.isHighlighted = later.isHighlighted || stored.isHighlighted;
  stored = std::move(later);
}

}  // namespace

void NotebookStore::unionMerge(const std::optional<std::vector<std::string>>& mergeSources) {
  UserDefaults& defaults = services_.defaults;
  if (mergeIsDone()) return;

  std::vector<std::string> paths;
  if (mergeSources) {
    paths = *mergeSources;
  } else {
    const Paths& places = services_.paths;
    paths = {
        filePath_,
        places.groupContainer("group.com.wrenfold.app") + "/notebook.json",
        places.groupContainer() + "/notebook.json",
        places.applicationSupport() + "/Wrenfold/notebook.json",
    };
  }

  // One place per path (dots resolved, links not), in the order given, and
  // only where a file exists; then the oldest first, so the copy of an entry
  // in the most recently modified file wins. Equal dates keep their order.
  std::vector<Candidate> candidates;
  std::set<std::string> seen;
  for (const auto& path : paths) {
    std::string standard = std::filesystem::path(path).lexically_normal().string();
    if (!seen.insert(standard).second) continue;
    struct stat st;
    if (::stat(standard.c_str(), &st) != 0) continue;
    candidates.push_back(Candidate{standard, st.st_mtim});
  }
  std::stable_sort(candidates.begin(), candidates.end(), modifiedBefore);

  if (candidates.empty()) {
    defaults.setInteger(mergeVersionKey, 2);
    return;
  }

  const std::string ownPath = std::filesystem::path(filePath_).lexically_normal().string();
  std::vector<NotebookEntry> merged;
  std::unordered_map<Uuid, std::size_t> positions;
  bool quarantineOwnFile = false;
  bool ownFileUnreadable = false;

  for (const auto& candidate : candidates) {
    auto days = NotebookFile::read(candidate.path);
    if (!days) {
      logLine("Union merge: skipping unreadable " + candidate.path);
      if (candidate.path == ownPath) {
        using Kind = NotebookFile::ReadFailure::Kind;
        if (days.error().kind == Kind::damaged) quarantineOwnFile = true;
        if (days.error().kind == Kind::unreadable) ownFileUnreadable = true;
      }
      continue;
    }
    for (auto& [key, entries] : *days) {
      for (auto& entry : entries) {
        auto [position, isNew] = positions.try_emplace(entry.id, merged.size());
        if (isNew) {
          merged.push_back(std::move(entry));
        } else {
          mergeInto(merged[position->second], std::move(entry));
        }
      }
    }
  }

  // Nothing to write: the merge stays due, and the load that follows deals
  // with an unreadable own file.
  if (merged.empty()) return;

  NotebookDays refiled;
  const std::size_t mergedCount = merged.size();
  for (auto& entry : merged) refiled[dayKey(entry.timestamp)].push_back(std::move(entry));
  for (auto& [key, entries] : refiled) {
    std::stable_sort(entries.begin(), entries.end(), [](const NotebookEntry& a, const NotebookEntry& b) {
      return a.timestamp < b.timestamp;
    });
  }

  auto bytes = NotebookFile::encode(refiled);
  if (!bytes) {
    logLine("Union merge failed: " + bytes.error().description());
    return;
  }
  // The own file is replaced only when it is out of the way: a file we could
  // not read, or could not move aside, stays exactly as it is.
  if (ownFileUnreadable || (quarantineOwnFile && !quarantine())) {
    logLine("Union merge failed: " + refusal().description());
    return;
  }
  auto written = writeFileAtomically(filePath_, *bytes, NotebookFile::mode, services_.fileOps);
  if (!written) {
    logLine("Union merge failed: " + written.error().description());
    return;
  }
  writeBackup(*bytes);
  // Recorded before anything can change the notebook: a merge repeated over
  // the merged file changes nothing, one repeated after a deletion would
  // bring the note back.
  mergeUnrecorded_ = !recordMerge();
  logLine("Union-merged " + std::to_string(mergedCount) + " notebook entries from " +
          std::to_string(candidates.size()) + " source(s)");
}

bool NotebookStore::mergeIsDone() const {
  if (services_.defaults.integer(mergeVersionKey).value_or(0) > 1) return true;
  struct stat st;
  return ::lstat(siblingPath(mergeMarkerName).c_str(), &st) == 0;
}

bool NotebookStore::recordMerge() {
  services_.defaults.setInteger(mergeVersionKey, 2);
  auto flushed = services_.defaults.flush();
  auto marked = writeFileDurably(siblingPath(mergeMarkerName), "2\n", NotebookFile::mode, services_.fileOps);
  if (flushed || marked) return true;
  logLine("Union merge: couldn't record that it is done: " + marked.error().description());
  return false;
}

}  // namespace wf
