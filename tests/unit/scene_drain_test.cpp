// What Drain leaves out: nodes written and written back within one frame.
#include <gtest/gtest.h>

#include <functional>

#include "scene/scene.h"

namespace {

using ui::NodeKind;

struct Drained {
  ui::Scene s;
  ui::NodeId label = s.Create(NodeKind::kLabel, s.Root(), "L1N", "num");
  Drained() {
    s.SetText(label, "12\n/3");
    s.SetValue(label, 0);
    s.Drain();
  }
};

struct Write {
  const char* what;
  std::function<void(ui::Scene&, ui::NodeId)> away, back;
};

const Write kWrites[] = {
    {"text", [](ui::Scene& s, ui::NodeId n) { s.SetText(n, "7"); },
     [](ui::Scene& s, ui::NodeId n) { s.SetText(n, "12\n/3"); }},
    {"sprite", [](ui::Scene& s, ui::NodeId n) { s.SetSprite(n, "raw/3"); },
     [](ui::Scene& s, ui::NodeId n) { s.SetSprite(n, ""); }},
    {"style", [](ui::Scene& s, ui::NodeId n) { s.SetStyle(n, "num selected"); },
     [](ui::Scene& s, ui::NodeId n) { s.SetStyle(n, "num"); }},
    {"visible", [](ui::Scene& s, ui::NodeId n) { s.SetVisible(n, false); },
     [](ui::Scene& s, ui::NodeId n) { s.SetVisible(n, true); }},
    {"interactable", [](ui::Scene& s, ui::NodeId n) { s.SetInteractable(n, false); },
     [](ui::Scene& s, ui::NodeId n) { s.SetInteractable(n, true); }},
    {"color",
     [](ui::Scene& s, ui::NodeId n) {
       s.SetColor(n, ui::Color{1, 0, 0, 1});
     },
     [](ui::Scene& s, ui::NodeId n) { s.SetColor(n, ui::Color{}); }},
    {"value", [](ui::Scene& s, ui::NodeId n) { s.SetValue(n, 0.5); },
     [](ui::Scene& s, ui::NodeId n) { s.SetValue(n, 0); }},
    {"offset", [](ui::Scene& s, ui::NodeId n) { s.SetOffset(n, 4, -2); },
     [](ui::Scene& s, ui::NodeId n) { s.SetOffset(n, 0, 0); }},
};

TEST(SceneDrain, AWriteUndoneWithinTheFrameIsNotSentAndTheNextChangeIs) {
  for (const Write& w : kWrites) {
    SCOPED_TRACE(w.what);
    Drained d;
    w.away(d.s, d.label);
    w.back(d.s, d.label);
    EXPECT_TRUE(d.s.Drain().empty());
    // Compared with what was sent, not with the write that was left out.
    w.away(d.s, d.label);
    ASSERT_EQ(d.s.Drain().size(), 1u);
    w.back(d.s, d.label);
    w.away(d.s, d.label);
    EXPECT_TRUE(d.s.Drain().empty());
    w.back(d.s, d.label);
    EXPECT_EQ(d.s.Drain().size(), 1u);
  }
}

TEST(SceneDrain, OneFieldLeftChangedSendsTheNode) {
  Drained d;
  d.s.SetText(d.label, "7");
  d.s.SetText(d.label, "12\n/3");
  d.s.SetValue(d.label, 2);
  const auto records = d.s.Drain();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].node->text, "12\n/3");
  EXPECT_EQ(records[0].node->value, 2);
}

TEST(SceneDrain, NewNodesOptionsAndSignedZeroAreAlwaysSent) {
  Drained d;
  // A node created and written back within the frame is still new to the host.
  const ui::NodeId fresh = d.s.Create(NodeKind::kLabel, d.s.Root(), "R1N");
  d.s.SetText(fresh, "x");
  d.s.SetText(fresh, "");
  // Options are sent whenever they are set.
  const ui::NodeId list = d.s.Create(NodeKind::kDropdown, d.s.Root(), "List");
  EXPECT_EQ(d.s.Drain().size(), 2u);
  d.s.SetOptions(list, {});
  EXPECT_EQ(d.s.Drain().size(), 1u);
  d.s.SetText(fresh, "x");
  d.s.SetText(fresh, "");
  EXPECT_TRUE(d.s.Drain().empty());
  d.s.MarkAllCreated();
  EXPECT_EQ(d.s.Drain().size(), d.s.Size() - 1);  // all but the templates' root
  // -0 goes out as a text of its own.
  d.s.SetValue(d.label, 1);
  d.s.SetValue(d.label, -0.0);
  EXPECT_EQ(d.s.Drain().size(), 1u);
}

}  // namespace
