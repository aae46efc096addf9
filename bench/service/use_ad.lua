-- wrk script: UseAD.php for the seeded users; counts the grants (replies that are a number) so
-- the caller can check them against what the database lost.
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
  grants = 0
  bad = 0
end

function request()
  counter = counter + 1
  local i = counter % users
  return wrk.format("GET", string.format("%sUseAD.php?username=u%d&ID=loaddevice%06d", base, i, i))
end

function response(status, headers, body)
  if status == 200 and body:match("^%d+$") then
    grants = grants + 1
  else
    bad = bad + 1
  end
end

function done(summary, latency, requests)
  local granted, wrong = 0, 0
  for _, thread in ipairs(threads) do
    granted = granted + thread:get("grants")
    wrong = wrong + thread:get("bad")
  end
  local e = summary.errors
  io.write(string.format(
    "RESULT requests=%d socket_errors=%d status_errors=%d wrong_replies=%d grants=%d rps=%.0f p50_ms=%.3f p99_ms=%.3f\n",
    summary.requests, e.connect + e.read + e.write + e.timeout, e.status, wrong, granted,
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000))
end
