-- wrk script: login.php for the seeded users, round robin from a per-thread start.
dofile("bench/service/common.lua"){
  page = "login.php",
  ok = function(status, body)
    -- " 登录成功" is 13 bytes: a space and four 3-byte characters.
    return status == 200 and body:sub(1, 13) == " 登录成功"
  end,
}
