-- wrk script: cloudsave.php uploads of a 64 KiB save text for the seeded users, round robin; each
-- upload adds a version (the oldest beyond 10 dropped in the same commit). Every byte differs from
-- the user's previous upload: SQLite skips the pages of an overwrite whose bytes are unchanged, so
-- a repeated text would measure almost no writing.
dofile("bench/service/common.lua"){
  request = function(user, counter, base)
    return wrk.format("POST", base .. "cloudsave.php",
      { ["Content-Type"] = "application/x-www-form-urlencoded" },
      string.format("User=u%d&ID=loaddevice%06d&SaveTxt=%s", user, user,
        string.rep(string.char(97 + counter % 26), 65536)))
  end,
  ok = function(status, body)
    return status == 200 and body == "存档成功"
  end,
}
