// The cloud comparison: after a cloud read, before anything is imported, the local save and the
// cloud save side by side with which is further along; "导入云存档" imports the import box's text
// as the import button does, "取消" leaves everything as it was; "历史版本" lists the kept uploads,
// any of which can be compared instead.
#include <string>

#include "game/game.h"
#include "game/scene_builder.h"

namespace game {

using ui::NodeId;
using ui::NodeKind;

void BuildCloudCompareViews(SceneBuilder& b) {
  services::Net& net = b.s.net;
  const NodeId box = b.Popup("CloudCompareMenu", "confirm cloud-compare");
  net.CloudCompareMenu = b.sc.Get(box).parent;
  b.Add(NodeKind::kLabel, box, "CloudCompareTitle", "title", "云存档对比");
  net.CloudCompareLocal = b.Add(NodeKind::kLabel, box, "CloudCompareLocal", "rich");
  net.CloudCompareCloud = b.Add(NodeKind::kLabel, box, "CloudCompareCloud", "rich");
  net.CloudCompareVerdict = b.Add(NodeKind::kLabel, box, "CloudCompareVerdict", "message");
  const NodeId actions = b.Add(NodeKind::kContainer, box, "CloudCompareActions", "row");
  net.CloudCompareImport = b.Button(
      actions, "CloudCompareImport", "导入云存档", [&net] { net.ImportCloudSave(); },
      "button primary");
  b.Button(actions, "CloudCompareCancel", "取消", [&net] { net.CloseCloudCompare(); });
  // The kept uploads, on request: any of them can be loaded into the comparison instead.
  net.CloudVersionsButton =
      b.Button(box, "CloudVersionsButton", "历史版本", [&net] { net.ListCloudVersions(); });
  const NodeId list = b.Add(NodeKind::kContainer, box, "CloudVersionList", "list");
  for (size_t k = 0; k < net.CloudVersionButtons.size(); ++k) {
    net.CloudVersionButtons[k] =
        b.Hidden(b.Button(list, "CloudVersion" + std::to_string(k + 1), "",
                          [&net, k] { net.ReadCloudVersion(net.CloudVersionNumbers[k]); }));
  }
}

}  // namespace game
