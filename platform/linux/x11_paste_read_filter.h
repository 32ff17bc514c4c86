#pragma once
// Watches Qt's own X connection for other applications' requests of the
// clipboard and primary selection we own (or of the primary one only): a request for our data by the
// focused application (X11ClipboardTargets::isPasteRead) is a paste being
// read. It only watches; Qt serves the request right after.
//
// Needs Qt on X11 (the xcb platform); main thread only.
#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

namespace wf {

class X11PasteReadFilter : public QAbstractNativeEventFilter {
 public:
  // Which selections' reads count.
  enum class Reads { clipboardAndPrimary, primary };

  // `wanted` says whether anybody listens (the checks cost round trips);
  // `read` is called for each read of a paste.
  X11PasteReadFilter(Reads reads, std::function<bool()> wanted, std::function<void()> read);
  ~X11PasteReadFilter() override;

  // Whether Qt runs on X11, so that the filter sees anything.
  static bool isAvailable();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<bool()> wanted_;
  std::function<void()> read_;
  std::uint32_t clipboardAtom_ = 0;
  std::uint32_t primaryAtom_ = 1;  // XA_PRIMARY
};

}  // namespace wf
