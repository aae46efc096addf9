#include "platform/http_client.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpClient, FormsAndQueriesAreEncodedOnce) {
  // A player name with spaces, Chinese text and the form's own separators must arrive whole.
  const platform::HttpFields fields = {{"Name", "星舰 A&B=1"}, {"ID", "dev-1.2_3~"}};
  const std::string encoded = "Name=%E6%98%9F%E8%88%B0%20A%26B%3D1&ID=dev-1.2_3~";
  EXPECT_EQ(platform::FormEncode(fields), encoded);
  EXPECT_EQ(platform::WithQuery("http://h/login.php", fields), "http://h/login.php?" + encoded);
  EXPECT_EQ(platform::WithQuery("/a.php?v=2", fields), "/a.php?v=2&" + encoded);
  EXPECT_EQ(platform::WithQuery("/a.php", {}), "/a.php");
}

}  // namespace
