/*
 * Checks the scene tree by itself: copying templates, finding nodes by path, draining changes for
 * the host, dispatching events, rendering to text and refusing ids that name no node. RowScene
 * gives the tests about copied rows and bad ids a list and a template; the others build the few
 * nodes they need. Drain hands over the pending changes and forgets them, so a test can drain once
 * after building its tree and then see just what later calls add.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

namespace {

using ui::EventKind;
using ui::NodeKind;

// The label sits one level below the template's direct children, so a copy must go deeper than one
// level and a full path to it has two steps.
struct RowScene {
  ui::Scene s;
  ui::NodeId list, templ;
  RowScene() {
    list = s.Create(NodeKind::kContainer, s.Root(), "List");
    templ = s.Create(NodeKind::kPanel, s.Templates(), "Row");
    ui::NodeId title = s.Create(NodeKind::kContainer, templ, "标题");
    s.Create(NodeKind::kLabel, title, "名字");
    s.Create(NodeKind::kButton, templ, "LvUp");
  }
};

TEST(Scene, InstantiatedRowsAreFoundByPathAndTemplatesAreNot) {
  RowScene r;
  ui::NodeId a = r.s.Instantiate(r.templ, r.list, "冶练1号");
  // With no name given, the copy takes the template's name with "(Clone)" added.
  ui::NodeId b = r.s.Instantiate(r.templ, r.list);
  EXPECT_EQ(r.s.Get(b).name, "Row(Clone)");
  ui::NodeId name_a = r.s.Find(a, "标题/名字");
  ASSERT_NE(name_a, ui::kNoNode);
  EXPECT_EQ(r.s.Get(name_a).parent, r.s.Find(a, "标题"));
  EXPECT_EQ(r.s.Find("冶练1号/标题/名字"), name_a);
  EXPECT_EQ(r.s.Find("Row"), ui::kNoNode);  // the template itself is never found
  EXPECT_NE(r.s.Find(b, "名字"), name_a);   // each copy has its own children
  EXPECT_EQ(r.s.Find("冶练1号/nope"), ui::kNoNode);
}

TEST(Scene, DrainReportsEachChangedNodeOnceParentsFirst) {
  RowScene r;
  ui::NodeId a = r.s.Instantiate(r.templ, r.list, "A");
  auto first = r.s.Drain();
  ASSERT_FALSE(first.empty());
  // Strictly rising ids rule out a node reported twice, and a parent, created before its children,
  // comes ahead of them.
  for (size_t i = 1; i < first.size(); ++i) EXPECT_LT(first[i - 1].id, first[i].id);
  for (const auto& rec : first) EXPECT_TRUE(rec.created);
  EXPECT_TRUE(r.s.Drain().empty());

  // One name is enough although 名字 is a grandchild of the row: Find looks below the direct
  // children.
  ui::NodeId label = r.s.Find(a, "名字");
  // Two writes before one drain give a single record, which holds the later text.
  r.s.SetText(label, "x");
  r.s.SetText(label, "y");
  r.s.SetText(a, r.s.Text(a));  // no change: not reported
  auto second = r.s.Drain();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].id, label);
  EXPECT_FALSE(second[0].created);
  EXPECT_EQ(second[0].node->text, "y");
  // Template edits never reach the host.
  r.s.SetText(r.s.Find(r.templ, "名字"), "template");
  EXPECT_TRUE(r.s.Drain().empty());
}

TEST(Scene, EventsReachListenersOnlyOnShownInteractableNodes) {
  ui::Scene s;
  ui::NodeId panel = s.Create(NodeKind::kPanel, s.Root(), "P");
  ui::NodeId button = s.Create(NodeKind::kButton, panel, "B");
  ui::NodeId toggle = s.Create(NodeKind::kToggle, panel, "T");
  int clicks = 0;
  double seen = -1;
  s.AddListener(button, EventKind::kClick, [&](const ui::Event&) { ++clicks; });
  s.AddListener(toggle, EventKind::kValueChanged,
                [&](const ui::Event&) { seen = s.Value(toggle); });
  EXPECT_TRUE(s.Dispatch(ui::Event{button, EventKind::kClick, 0, ""}));
  EXPECT_EQ(s.LastPressedName(), "B");
  EXPECT_TRUE(s.Dispatch(ui::Event{toggle, EventKind::kValueChanged, 1, ""}));
  EXPECT_EQ(seen, 1);  // the value is set before listeners run
  // The button's own flag is untouched; hiding its parent is enough to stop the event.
  s.SetVisible(panel, false);
  EXPECT_FALSE(s.Dispatch(ui::Event{button, EventKind::kClick, 0, ""}));
  s.SetVisible(panel, true);
  s.SetInteractable(button, false);
  EXPECT_FALSE(s.Dispatch(ui::Event{button, EventKind::kClick, 0, ""}));
  s.SetInteractable(button, true);
  s.RemoveAllListeners(button);
  // Dispatch answers whether the node took the event, not whether a listener ran: it is true with
  // none left, while clicks stays at 1 from the first click.
  EXPECT_TRUE(s.Dispatch(ui::Event{button, EventKind::kClick, 0, ""}));
  EXPECT_EQ(clicks, 1);
}

TEST(Scene, TextRendererShowsOnlyVisibleNodes) {
  ui::Scene s;
  ui::NodeId p = s.Create(NodeKind::kPanel, s.Root(), "Shown");
  s.SetText(s.Create(NodeKind::kLabel, p, "Label"), "你好");
  ui::NodeId h = s.Create(NodeKind::kPanel, s.Root(), "Hidden");
  s.Create(NodeKind::kLabel, h, "Inner");
  s.SetVisible(h, false);
  const std::string text = ui::RenderText(s, s.Root());
  EXPECT_NE(text.find("  Shown [Panel]\n    Label [Label] \"你好\""), std::string::npos) << text;
  // A hidden node takes its subtree with it: Inner was never hidden itself and is still missing.
  EXPECT_EQ(text.find("Hidden"), std::string::npos);
  EXPECT_EQ(text.find("Inner"), std::string::npos);
}

// Ids that name no node: an unbuilt view handle, a path that found nothing, a stale number.
TEST(Scene, IdsThatNameNoNodeAreRefusedWithoutTouchingTheTree) {
  RowScene r;
  r.s.Instantiate(r.templ, r.list, "A");
  // Empties the pending changes, so that an empty drain in the loop proves the refused writes
  // marked nothing.
  r.s.Drain();
  const size_t size = r.s.Size();
  const std::string tree = ui::RenderText(r.s, r.s.Root());
  // Covers both sides of the valid range: the first id past the end and the two extremes of the
  // type.
  for (const ui::NodeId bad : {ui::kNoNode, static_cast<ui::NodeId>(size), INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(r.s.Valid(bad));
    // Reads see an empty, hidden, disabled node.
    EXPECT_FALSE(r.s.Visible(bad));
    EXPECT_FALSE(r.s.Shown(bad));
    EXPECT_FALSE(r.s.Get(bad).interactable);
    EXPECT_EQ(r.s.Text(bad), "");
    EXPECT_EQ(r.s.Value(bad), 0);
    EXPECT_EQ(ui::RenderText(r.s, bad), "");
    // Lookups from it and creation under it find or make nothing.
    EXPECT_EQ(r.s.Find(bad, ""), ui::kNoNode);
    EXPECT_EQ(r.s.Find(bad, "名字"), ui::kNoNode);
    EXPECT_EQ(r.s.Instantiate(r.templ, bad), ui::kNoNode);
    EXPECT_EQ(r.s.Instantiate(bad, r.list), ui::kNoNode);
    if (bad != ui::kNoNode) {
      EXPECT_EQ(r.s.Create(NodeKind::kLabel, bad, "x"), ui::kNoNode);
    }
    // Writes and events do nothing.
    int calls = 0;
    r.s.AddListener(bad, EventKind::kClick, [&](const ui::Event&) { ++calls; });
    r.s.RemoveAllListeners(bad);
    r.s.SetVisible(bad, true);
    r.s.SetText(bad, "x");
    r.s.SetColor(bad, ui::Color{0, 0, 0, 0});
    r.s.SetSprite(bad, "x");
    r.s.SetValue(bad, 1);
    r.s.SetInteractable(bad, true);
    r.s.SetOptions(bad, {"x"});
    r.s.SetStyle(bad, "x");
    r.s.SetOffset(bad, 1, 1);
    EXPECT_FALSE(r.s.Dispatch(ui::Event{bad, EventKind::kClick, 0, ""}));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.s.Size(), size);
    EXPECT_TRUE(r.s.Drain().empty());
    // Read again after the writes: SetVisible(bad, true) and SetText must not have altered the
    // blank node that bad ids read as.
    EXPECT_FALSE(r.s.Visible(bad));
    EXPECT_EQ(r.s.Text(bad), "");
  }
  EXPECT_EQ(ui::RenderText(r.s, r.s.Root()), tree);
}

}  // namespace
