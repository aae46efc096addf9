-- wrk script: cloudsave.php uploads of a 64 KiB save text for the seeded users, round robin; each
-- upload adds a version (the oldest beyond 10 dropped in the same commit). Every byte differs from
-- the user's previous upload: SQLite skips the pages of an overwrite whose bytes are unchanged, so
-- a repeated text would measure almost no writing.
local users = tonumber(os.getenv("USERS") or "256")
local base = os.getenv("BASE_PATH") or "/"
local threads = {}
local next_id = 0

function setup(thread)
  thread:set("id", next_id)
  next_id = next_id + 1
  table.insert(threads, thread)
end

function init(args)
  counter = id * 7919
  bad = 0
end

function request()
  counter = counter + 1
  local i = counter % users
  return wrk.format("POST", base .. "cloudsave.php",
    { ["Content-Type"] = "application/x-www-form-urlencoded" },
    string.format("User=u%d&ID=loaddevice%06d&SaveTxt=%s", i, i,
      string.rep(string.char(97 + counter % 26), 65536)))
end

function response(status, headers, body)
  if status ~= 200 or body ~= "存档成功" then bad = bad + 1 end
end

done = dofile("bench/service/report.lua")(threads)
