-- wrk script: UseAD.php for the seeded users; counts the grants (replies that are a number) so
-- the caller can check them against what the database lost.
dofile("bench/service/common.lua"){
  page = "UseAD.php",
  grants = true,
  ok = function(status, body)
    return status == 200 and body:match("^%d+$") ~= nil
  end,
}
