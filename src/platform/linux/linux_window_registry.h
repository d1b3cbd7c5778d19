#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstdint>
#include <vector>

namespace sg {

class LinuxWindow;

// Our windows, for stacking them above everyone else's and for finding the
// one that holds the grabs.
class LinuxWindowRegistry : public QAbstractNativeEventFilter {
 public:
  LinuxWindowRegistry();
  ~LinuxWindowRegistry() override;

  void add(LinuxWindow* window);
  void remove(LinuxWindow* window);

  // Raises the visible screen-saver windows, then the visible shielding
  // windows above them: now, or once on the next pass of the event loop.
  void restack();
  void scheduleRestack();

  // Only one window grabs at a time; a newer claim wins.
  void claimGrabs(LinuxWindow* window);
  void releaseGrabs(LinuxWindow* window);
  LinuxWindow* grabber() const { return grabber_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  bool isOurs(uint32_t native) const;

  std::vector<LinuxWindow*> windows_;
  LinuxWindow* grabber_ = nullptr;
  uint32_t root_ = 0;
  QTimer restackTimer_;
  QTimer grabCheckTimer_;
};

}  // namespace sg
