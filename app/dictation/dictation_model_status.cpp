/*
 * Works out the status that follows an event and words a status for the settings. applying()
 * changes nothing in place: it returns a new value, which the caller stores and can compare with
 * the old one to see whether anything changed.
 */
#include "app/dictation/dictation_model_status.h"

#include <algorithm>
#include <cstdio>

#include "app/dictation/dictation_model_texts.h"

namespace wf {

std::string DictationModelStatus::text() const {
  switch (kind_) {
    case Kind::downloading: {
      char line[96];
      // The cast cuts the percentage while %.0f rounds the megabytes, so the two can differ near
      // the end: 0.999 shows 99 % beside 670 of 670 MB.
      std::snprintf(line, sizeof line, "Downloading %d %% (%.0f of %.0f MB)", static_cast<int>(fraction_ * 100),
                    fraction_ * modelDownloadSize, modelDownloadSize);
      return line;
    }
    case Kind::failed:
      return "Failed: " + reason_;
    case Kind::notDownloaded:
      return "Not downloaded";
    case Kind::preparing:
      return "Preparing for this computer, once (about 45 s)";
    case Kind::ready:
      return "Ready";
  }
  return {};
}

DictationModelStatus DictationModelStatus::applying(const DictationModelEvent& event) const {
  using E = DictationModelEvent::Kind;
  switch (kind_) {
    case Kind::notDownloaded:
      if (event.kind == E::insufficientSpace) return failed(event.message);
      if (event.kind == E::downloadStarted) return downloading(0);
      break;
    case Kind::downloading:
      // The clamp does not catch a NaN, whose comparisons are all false; the store drops such
      // reports before they become events.
      if (event.kind == E::progress) return downloading(std::clamp(event.fraction, 0.0, 1.0));
      if (event.kind == E::failed) return failed(event.message);
      if (event.kind == E::downloadFinished) return preparing();
      break;
    case Kind::failed:
      if (event.kind == E::insufficientSpace || event.kind == E::deleteFailed) return failed(event.message);
      if (event.kind == E::downloadStarted) return downloading(0);
      if (event.kind == E::deleted) return notDownloaded();
      break;
    case Kind::preparing:
      if (event.kind == E::failed) return failed(event.message);
      // A dropped preparation also ends in ready, because the files it was reading are still
      // complete.
      if (event.kind == E::loadFinished || event.kind == E::loadCancelled) return ready();
      break;
    case Kind::ready:
      if (event.kind == E::loadStarted) return preparing();
      if (event.kind == E::deleted) return notDownloaded();
      if (event.kind == E::deleteFailed) return failed(event.message);
      break;
  }
  return *this;
}

}  // namespace wf
