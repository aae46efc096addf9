/*
 * Checks that SetStyleClass adds or removes one whole word of a node's space-separated style,
 * keeps the other words in order, and records a change only when the text differs.
 */
#include "scene/style_class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StyleClass, SetsAndClearsOneClassLeavingTheOthers) {
  struct Case {
    const char* style;
    bool on;
    const char* want;
  };
  for (const Case& c : {Case{"button chip", true, "button chip selected"},
                        Case{"button chip selected", true, "button chip selected"},
                        Case{"button selected chip", false, "button chip"},
                        Case{"selected", false, ""}, Case{"", true, "selected"},
                        // A class that only starts with the name is another class.
                        Case{"button selectedness", true, "button selectedness selected"},
                        Case{"button selectedness", false, "button selectedness"}}) {
    ui::Scene scene;
    const ui::NodeId id = scene.Create(ui::NodeKind::kButton, scene.Root(), "B", c.style);
    // Empties the changes made so far, the node's creation included, so that the count below
    // belongs to SetStyleClass alone.
    scene.Drain();
    ui::SetStyleClass(scene, id, "selected", c.on);
    EXPECT_EQ(scene.Get(id).style, c.want) << c.style << " " << c.on;
    // Only a real change is sent to the host.
    EXPECT_EQ(scene.Drain().size(), std::string(c.style) == c.want ? 0u : 1u) << c.style;
  }
  EXPECT_FALSE(ui::HasStyleClass("button selectedness", "selected"));
  // A double space between names must not hide the one after it.
  EXPECT_TRUE(ui::HasStyleClass("a  selected", "selected"));
}

}  // namespace
