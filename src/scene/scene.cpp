/*
 * Stores the tree as one growing vector in which a node's id is its index, with parent and child
 * links held as ids. Creating or changing a node outside the templates queues its id once, and
 * Drain hands the queue to the host and resets it. Input comes back through Dispatch, which
 * updates the node before its listeners run. A name index beside the vector gives path lookups
 * their starting points, so creating and renaming must keep it in step.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace ui {

const char* KindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::kContainer:
      return "Container";
    case NodeKind::kPanel:
      return "Panel";
    case NodeKind::kLabel:
      return "Label";
    case NodeKind::kImage:
      return "Image";
    case NodeKind::kButton:
      return "Button";
    case NodeKind::kToggle:
      return "Toggle";
    case NodeKind::kDropdown:
      return "Dropdown";
    case NodeKind::kInputField:
      return "InputField";
    case NodeKind::kProgressBar:
      return "ProgressBar";
    case NodeKind::kSlider:
      return "Slider";
    case NodeKind::kScrollView:
      return "ScrollView";
  }
  return "?";
}

const Node Scene::kAbsent = [] {
  Node n;
  n.visible = false;
  n.interactable = false;
  return n;
}();

Scene::Scene() {
  // Reserving does not pin the nodes: growth past this capacity moves them, so a Node reference or
  // pointer must not be kept across Create.
  nodes_.reserve(8192);
  // Root() and Templates() return the constants 0 and 1, so these two nodes must be created first
  // and in this order.
  Create(NodeKind::kContainer, kNoNode, "Root", "root");
  Create(NodeKind::kContainer, 0, "Templates", "templates");
  nodes_[1].visible = false;
  // Create copies this flag from the parent, so whatever is built below this container counts as
  // template too.
  nodes_[1].in_template = true;
}

// Ids are handed out in order and nodes are not removed, so an id stays valid once given and a
// parent's id is lower than its children's.
NodeId Scene::Create(NodeKind kind, NodeId parent, std::string name, std::string style) {
  if (parent != kNoNode && !Valid(parent)) return kNoNode;
  Node n;
  n.id = static_cast<NodeId>(nodes_.size());
  n.kind = kind;
  n.name = std::move(name);
  n.style = std::move(style);
  n.parent = parent;
  if (parent != kNoNode) {
    n.in_template = nodes_[parent].in_template;
    nodes_[parent].children.push_back(n.id);
  }
  if (!n.in_template) by_name_.emplace(n.name, n.id);
  nodes_.push_back(std::move(n));
  // Grows for template nodes as well, because the flags are indexed by node id.
  dirty_flag_.push_back(0);
  const NodeId id = nodes_.back().id;
  if (!nodes_[id].in_template) {
    // Touch changes only a 0, so a node edited before the next Drain is still reported as created.
    dirty_flag_[id] = 2;
    dirty_.push_back(id);
  }
  return id;
}

NodeId Scene::CopySubtree(NodeId src, NodeId parent) {
  const Node copy_of = nodes_[src];  // copy: nodes_ may reallocate below
  NodeId id = Create(copy_of.kind, parent, copy_of.name, copy_of.style);
  // Taken after Create and last used before the recursion, since either may reallocate nodes_. The
  // fields are written without Touch because Create has already queued a node that is drawn.
  Node& n = nodes_[id];
  n.visible = copy_of.visible;
  n.interactable = copy_of.interactable;
  n.color = copy_of.color;
  n.text = copy_of.text;
  n.sprite = copy_of.sprite;
  n.value = copy_of.value;
  n.options = copy_of.options;
  n.listeners = copy_of.listeners;
  for (NodeId c : copy_of.children) CopySubtree(c, id);
  return id;
}

NodeId Scene::Instantiate(NodeId templ, NodeId parent, std::string name) {
  if (!Valid(templ) || !Valid(parent)) return kNoNode;
  NodeId id = CopySubtree(templ, parent);
  std::string final_name = name.empty() ? nodes_[templ].name + "(Clone)" : std::move(name);
  if (!nodes_[id].in_template) {
    // The copy was indexed under the template's name. Several nodes can share that name, so the
    // entry is matched by id and only this node's is replaced.
    auto range = by_name_.equal_range(nodes_[id].name);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second == id) {
        by_name_.erase(it);
        break;
      }
    }
    by_name_.emplace(final_name, id);
  }
  nodes_[id].name = std::move(final_name);
  return id;
}

NodeId Scene::FindBelow(NodeId from, std::string_view name) const {
  if (!Valid(from)) return kNoNode;
  // Breadth-first, so the nearest descendant wins.
  std::deque<NodeId> queue(nodes_[from].children.begin(), nodes_[from].children.end());
  while (!queue.empty()) {
    NodeId id = queue.front();
    queue.pop_front();
    if (nodes_[id].name == name) return id;
    for (NodeId c : nodes_[id].children) queue.push_back(c);
  }
  return kNoNode;
}

// An empty path returns the starting node itself. Each segment commits to its nearest match with
// no backtracking: if the nearest "a" has no "b" below it, "a/b" fails even when a deeper "a" has
// one.
NodeId Scene::Find(NodeId from, std::string_view path) const {
  if (!Valid(from)) return kNoNode;
  NodeId cur = from;
  while (!path.empty() && cur != kNoNode) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    cur = FindBelow(cur, seg);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return cur;
}

NodeId Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string first(path.substr(0, slash));
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  auto range = by_name_.equal_range(first);
  std::vector<NodeId> starts;
  for (auto it = range.first; it != range.second; ++it) starts.push_back(it->second);
  // The multimap gives equal names in no useful order; sorting by id restores creation order.
  std::sort(starts.begin(), starts.end());
  // A start without the rest of the path is passed over, so "Row/Price" can resolve in the second
  // Row when the first has no Price.
  for (NodeId s : starts) {
    NodeId r = Find(s, rest);
    if (r != kNoNode) return r;
  }
  return kNoNode;
}

bool Scene::Shown(NodeId id) const {
  if (!Valid(id)) return false;
  for (NodeId cur = id; cur != kNoNode; cur = nodes_[cur].parent) {
    if (!nodes_[cur].visible) return false;
  }
  return true;
}

// The flag keeps an id from entering dirty_ twice, however many properties change between two
// drains.
void Scene::Touch(NodeId id) {
  if (nodes_[id].in_template) return;
  if (dirty_flag_[id] == 0) {
    dirty_flag_[id] = 1;
    dirty_.push_back(id);
  }
}

// Like most setters here, returns early on an equal value, so controllers can write the same state
// every frame without sending the node to the host again.
void Scene::SetVisible(NodeId id, bool v) {
  if (!Valid(id)) return;
  if (nodes_[id].visible == v) return;
  nodes_[id].visible = v;
  Touch(id);
}

void Scene::SetText(NodeId id, std::string_view text) {
  if (!Valid(id)) return;
  if (nodes_[id].text == text) return;
  nodes_[id].text.assign(text);
  Touch(id);
}

void Scene::SetColor(NodeId id, Color c) {
  if (!Valid(id)) return;
  if (nodes_[id].color == c) return;
  nodes_[id].color = c;
  Touch(id);
}

void Scene::SetOffset(NodeId id, int x, int y) {
  Node* node = Mutable(id);
  if (!node) return;
  Node& n = *node;
  if (n.offsetX == x && n.offsetY == y) return;
  n.offsetX = x;
  n.offsetY = y;
  Touch(id);
}

void Scene::SetSprite(NodeId id, std::string_view sprite) {
  if (!Valid(id)) return;
  if (nodes_[id].sprite == sprite) return;
  nodes_[id].sprite.assign(sprite);
  Touch(id);
}

void Scene::SetValue(NodeId id, double v) {
  if (!Valid(id)) return;
  // NaN never equals itself, so storing NaN marks the node on each call.
  if (nodes_[id].value == v) return;
  nodes_[id].value = v;
  Touch(id);
}

void Scene::SetInteractable(NodeId id, bool v) {
  if (!Valid(id)) return;
  if (nodes_[id].interactable == v) return;
  nodes_[id].interactable = v;
  Touch(id);
}

// Replaces the list without comparing, so each call on a drawn node marks it changed.
void Scene::SetOptions(NodeId id, std::vector<std::string> options) {
  if (!Valid(id)) return;
  nodes_[id].options = std::move(options);
  Touch(id);
}

void Scene::SetStyle(NodeId id, std::string_view style) {
  if (!Valid(id)) return;
  if (nodes_[id].style == style) return;
  nodes_[id].style.assign(style);
  Touch(id);
}

void Scene::AddListener(NodeId id, EventKind kind, Handler h) {
  if (Node* n = Mutable(id)) n->listeners.emplace_back(kind, std::move(h));
}

void Scene::RemoveAllListeners(NodeId id) {
  if (Node* n = Mutable(id)) n->listeners.clear();
}

bool Scene::Dispatch(const Event& e) {
  if (!Valid(e.node) || nodes_[e.node].in_template || !Shown(e.node)) return false;
  Node& n = nodes_[e.node];
  // Release and exit get through to a disabled control, so a press that began while it was enabled
  // can still end.
  if (!n.interactable && e.kind != EventKind::kPointerExit && e.kind != EventKind::kPointerUp) {
    return false;
  }
  // The new state is stored before the handlers run, so a handler that reads Value or Text sees
  // what the player just entered.
  if (e.kind == EventKind::kValueChanged) {
    SetValue(e.node, e.value);
  } else if (e.kind == EventKind::kEndEdit) {
    SetText(e.node, e.text);
  } else if (e.kind == EventKind::kClick) {
    last_pressed_ = n.name;
  }
  // Copy: a handler may replace this node's listeners.
  auto listeners = nodes_[e.node].listeners;
  // Works on the copy and no longer uses n, because a handler may create nodes and move the
  // vector. Listeners removed by one handler still receive this event.
  for (auto& [kind, h] : listeners) {
    if (kind == e.kind) h(e);
  }
  return true;
}

std::vector<NodeRecord> Scene::Drain() {
  std::sort(dirty_.begin(), dirty_.end());  // ids grow with depth of creation: parents first
  std::vector<NodeRecord> out;
  out.reserve(dirty_.size());
  for (NodeId id : dirty_) {
    // The record points into nodes_, so the host must finish with it before the next Create. It
    // shows the node's state when read, not when it was marked.
    out.push_back({id, nodes_[id].parent, nodes_[id].kind, dirty_flag_[id] == 2, &nodes_[id]});
    dirty_flag_[id] = 0;
  }
  dirty_.clear();
  return out;
}

// The queue is emptied and rebuilt from all nodes outside templates, so ids already waiting are
// not listed twice.
void Scene::MarkAllCreated() {
  dirty_.clear();
  for (auto& n : nodes_) {
    if (n.in_template) continue;
    dirty_flag_[n.id] = 2;
    dirty_.push_back(n.id);
  }
}

namespace {

void RenderNode(const Scene& s, NodeId id, int depth, std::string& out) {
  const Node& n = s.Get(id);
  // Returning here drops the whole subtree, so visible children of a hidden node are not printed.
  if (!n.visible || n.in_template) return;
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += n.name;
  out += " [";
  out += KindName(n.kind);
  out += "]";
  if (!n.text.empty()) {
    out += " \"";
    out += n.text;
    out += "\"";
  }
  if (n.kind == NodeKind::kProgressBar || n.kind == NodeKind::kSlider ||
      n.kind == NodeKind::kToggle || n.kind == NodeKind::kDropdown) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " value=%g", n.value);
    out += buf;
  }
  if (!n.sprite.empty()) out += " sprite=" + n.sprite;
  if (!n.interactable) out += " (disabled)";
  out += "\n";
  for (NodeId c : n.children) RenderNode(s, c, depth + 1, out);
}

}  // namespace

std::string WithoutClone(std::string_view name) {
  constexpr std::string_view kClone = "(Clone)";
  std::string out(name);
  // Removes the first occurrence only: "Row(Clone)(Clone)" becomes "Row(Clone)".
  if (const size_t pos = out.find(kClone); pos != std::string::npos) out.erase(pos, kClone.size());
  return out;
}

std::string RenderText(const Scene& scene, NodeId root) {
  std::string out;
  if (!scene.Valid(root)) return out;
  RenderNode(scene, root, 0, out);
  return out;
}

}  // namespace ui
