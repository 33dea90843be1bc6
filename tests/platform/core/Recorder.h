/*
 * Recorders that share one Journal leave their lines in call order, each as label.hook, such as
 * "door.awake", so a test can compare the whole sequence. The Journal is borrowed through a raw
 * pointer and must outlive the Recorders that write to it, their onDestroy included.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, for order tests.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace lh::test {

struct Journal {
  std::vector<std::string> lines;
  void clear() { lines.clear(); }
};

class Recorder : public Component {
 public:
  Recorder() = default;
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  // One hook yields two different lines, depending on its argument.
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

 private:
  void note(const std::string& hook) {
    // A default-built Recorder has no journal and stays silent.
    if (journal_) journal_->lines.push_back(label_ + "." + hook);
  }
  Journal* journal_ = nullptr;
  std::string label_;
};

}  // namespace lh::test
