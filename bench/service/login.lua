-- wrk script: login.php for the seeded users u0..u(USERS-1), round robin from a per-thread start.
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
  return wrk.format("GET", string.format("%slogin.php?username=u%d&ID=loaddevice%06d", base, i, i))
end

function response(status, headers, body)
  -- " 登录成功" is 13 bytes: a space and four 3-byte characters.
  if status ~= 200 or body:sub(1, 13) ~= " 登录成功" then bad = bad + 1 end
end

function done(summary, latency, requests)
  local wrong = 0
  for _, thread in ipairs(threads) do wrong = wrong + thread:get("bad") end
  local e = summary.errors
  io.write(string.format(
    "RESULT requests=%d socket_errors=%d status_errors=%d wrong_replies=%d rps=%.0f p50_ms=%.3f p99_ms=%.3f\n",
    summary.requests, e.connect + e.read + e.write + e.timeout, e.status, wrong,
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000))
end
