// The retained view tree the controllers draw into; hosts mirror it and feed input back.
//
// [SECTION] Node kinds and records
// [SECTION] Scene: building, templates, lookup
// [SECTION] Scene: properties
// [SECTION] Scene: events
// [SECTION] Scene: change tracking
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

// [SECTION] Node kinds and records

using NodeId = int32_t;
constexpr NodeId kNoNode = -1;

// Node handles not set yet, for view arrays filled in when the scene is built.
template <std::size_t N>
constexpr std::array<NodeId, N> NoNodes() {
  std::array<NodeId, N> a{};
  a.fill(kNoNode);
  return a;
}
template <std::size_t Rows, std::size_t N>
constexpr std::array<std::array<NodeId, N>, Rows> NoNodeRows() {
  std::array<std::array<NodeId, N>, Rows> a{};
  a.fill(NoNodes<N>());
  return a;
}

enum class NodeKind : uint8_t {
  kContainer,
  kPanel,
  kLabel,
  kImage,
  kButton,
  kToggle,
  kDropdown,
  kInputField,
  kProgressBar,
  kSlider,
  kScrollView,
};

const char* KindName(NodeKind kind);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

enum class EventKind : uint8_t {
  kClick,
  kValueChanged,
  kEndEdit,
  kPointerDown,
  kPointerUp,
  kPointerExit
};

struct Event {
  NodeId node = kNoNode;
  EventKind kind = EventKind::kClick;
  double value = 0;  // toggles 0/1, dropdown index, slider value
  std::string text;  // input fields
};

using Handler = std::function<void(const Event&)>;

struct Node {
  NodeId id = kNoNode;
  NodeKind kind = NodeKind::kContainer;
  std::string name;
  std::string style;  // semantic style class for the renderer
  NodeId parent = kNoNode;
  std::vector<NodeId> children;
  bool visible = true;
  bool interactable = true;
  Color color;
  std::string text;
  std::string sprite;
  double value = 0;
  std::vector<std::string> options;  // dropdown entries
  // Shift from where the layout puts the node, in CSS pixels (hosts without positions ignore it).
  int offsetX = 0, offsetY = 0;
  bool in_template = false;  // part of a template subtree: never drawn, never found
  std::vector<std::pair<EventKind, Handler>> listeners;
};

// One changed node as the host receives it.
struct NodeRecord {
  NodeId id;
  NodeId parent;
  NodeKind kind;
  bool created;  // first time the host sees this node
  const Node* node;
};

// [SECTION] Scene: building, templates, lookup

// An id that names no node (kNoNode, or one never created, as a view handle that was not built or
// a path that found nothing) is refused, never an out-of-bounds access: reads see an empty hidden
// node, writes and listeners do nothing, lookups from it find nothing and creating under it
// returns kNoNode.
class Scene {
 public:
  Scene();

  // The root container of everything drawn.
  NodeId Root() const { return 0; }
  // The hidden container that holds row templates.
  NodeId Templates() const { return 1; }

  NodeId Create(NodeKind kind, NodeId parent, std::string name, std::string style = "");
  // Copies the subtree of a template under parent; the copy's root gets the given name, or the
  // template's name + "(Clone)" when name is empty.
  NodeId Instantiate(NodeId templ, NodeId parent, std::string name = "");

  // Resolves "a/b/c": a is any node so named outside templates (the first created wins), then
  // each further segment is the nearest descendant with that name.
  NodeId Find(std::string_view path) const;
  // Resolves a path below a node, each segment being the nearest descendant with that name.
  NodeId Find(NodeId from, std::string_view path) const;
  const Node& Get(NodeId id) const { return Valid(id) ? nodes_[id] : kAbsent; }
  bool Valid(NodeId id) const { return id >= 0 && id < static_cast<NodeId>(nodes_.size()); }
  size_t Size() const { return nodes_.size(); }
  // True when the node and all its ancestors are visible (false for an id that names no node).
  bool Shown(NodeId id) const;

  // [SECTION] Scene: properties

  void SetVisible(NodeId id, bool v);
  void SetText(NodeId id, std::string_view text);
  void SetOffset(NodeId id, int x, int y);
  void SetColor(NodeId id, Color c);
  void SetSprite(NodeId id, std::string_view sprite);
  void SetValue(NodeId id, double v);
  void SetInteractable(NodeId id, bool v);
  void SetOptions(NodeId id, std::vector<std::string> options);
  void SetStyle(NodeId id, std::string_view style);

  bool Visible(NodeId id) const { return Get(id).visible; }
  const std::string& Text(NodeId id) const { return Get(id).text; }
  double Value(NodeId id) const { return Get(id).value; }

  // [SECTION] Scene: events

  void AddListener(NodeId id, EventKind kind, Handler h);
  // The control loses all its actions.
  void RemoveAllListeners(NodeId id);
  // Delivers an input event: toggles, dropdowns, sliders and input fields take the value first.
  // Returns false when the node is not shown or not interactable (nothing happens then).
  bool Dispatch(const Event& e);
  // Name of the control that received the latest click.
  const std::string& LastPressedName() const { return last_pressed_; }

  // [SECTION] Scene: change tracking

  // The nodes changed since the last call, parents before children.
  std::vector<NodeRecord> Drain();
  // Marks every node as new, so the next Drain sends the whole tree.
  void MarkAllCreated();

 private:
  // What Get answers for an id that names no node.
  static const Node kAbsent;
  // The node an id names, or null (the writes' guard).
  Node* Mutable(NodeId id) { return Valid(id) ? &nodes_[id] : nullptr; }
  NodeId CopySubtree(NodeId src, NodeId parent);
  NodeId FindBelow(NodeId from, std::string_view name) const;
  void Touch(NodeId id);

  std::vector<Node> nodes_;
  std::unordered_multimap<std::string, NodeId> by_name_;
  std::vector<NodeId> dirty_;
  std::vector<uint8_t> dirty_flag_;  // 1 changed, 2 created
  std::string last_pressed_;
};

// A control's name without the "(Clone)" a copied row carries, as the Switch… methods look it up.
std::string WithoutClone(std::string_view name);

// The visible tree as indented text: the terminal host and the tests read it.
std::string RenderText(const Scene& scene, NodeId root);

}  // namespace ui
