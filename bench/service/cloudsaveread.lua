-- wrk script: cloudsaveread.php for the seeded users, round robin (run after cloudsave.lua, so
-- every user has a save).
dofile("bench/service/common.lua"){
  page = "cloudsaveread.php",
  ok = function(status, body)
    return status == 200 and #body == 65536
  end,
}
