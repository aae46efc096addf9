-- wrk script: cloudsaveread.php for the seeded users, round robin (run after cloudsave.lua, so
-- every user has a save).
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
  return wrk.format("GET", string.format("%scloudsaveread.php?username=u%d&ID=loaddevice%06d", base, i, i))
end

function response(status, headers, body)
  if status ~= 200 or #body ~= 65536 then bad = bad + 1 end
end

done = dofile("bench/service/report.lua")(threads)
