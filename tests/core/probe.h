// Test helpers for the engine core: a journal that records what happened in order, and Probe,
// a component that writes each lifecycle call into it as "<label>:<call>" and runs optional
// hooks, so a test can script behaviour inside the frame and then compare the journal.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"

namespace ak::test {

using Lines = std::vector<std::string>;

struct Journal {
  std::vector<std::string> lines;

  void Add(std::string line) { lines.push_back(std::move(line)); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

class Probe : public Component {
 public:
  using Hook = std::function<void(Probe&)>;

  explicit Probe(Journal& journal, std::string label = "")
      : _journal(&journal), _label(std::move(label)) {}

  Hook onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

  const std::string& label() const { return _label.empty() ? name() : _label; }
  void Note(const std::string& what) { _journal->Add(label() + ":" + what); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Run("Start", onStart); }
  void Update() override { Run("Update", onUpdate); }
  void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  void Run(const char* what, const Hook& hook) {
    Note(what);
    if (hook) hook(*this);
  }

  Journal* _journal;
  std::string _label;
};

// Rows of a parameter table print as their name in gtest's messages; a test file brings this
// into its own namespace with `using test::PrintTo;` so lookup finds it beside its rows.
template <class Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& row, std::ostream* os) {
  *os << row.name;
}

// The journal outlives the world, so callbacks run by the world's teardown still have it.
class CoreTest : public ::testing::Test {
 protected:
  Probe* AddProbe(Node* node, std::string label = "") {
    return node->AddComponent<Probe>(journal, std::move(label));
  }
  // A node with a probe labelled with the node's name.
  Probe* Probed(const std::string& name, Node* parent = nullptr) {
    return AddProbe(Node::Create(name, parent));
  }

  Journal journal;
  HeadlessWorld world;
};

}  // namespace ak::test
