-- What the wrk scripts in this folder share: the seeded users u0..u(USERS-1) in turn from a
-- per-thread start, a count of wrong replies per thread, and the RESULT line that
-- scripts/load_service.sh reads. A script passes what differs:
--   page    the script a GET asks for, with the user's name and device (or request instead)
--   request function(user, counter, base) returning the request, for anything but that GET
--   ok      function(status, body): whether a reply is right
--   grants  true to count the right replies as grants (a grants= field in the RESULT line)
-- wrk loads the script once per thread and once more for setup() and done(): the globals below
-- are per thread, read back through thread:get().
local users = tonumber(os.getenv("USERS") or "256")
local base = os.getenv("BASE_PATH") or "/"

return function(script)
  local threads = {}
  local next_id = 0
  local make = script.request or function(user)
    return wrk.format("GET",
      string.format("%s%s?username=u%d&ID=loaddevice%06d", base, script.page, user, user))
  end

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
    return make(counter % users, counter, base)
  end

  function response(status, headers, body)
    if script.ok(status, body) then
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
      "RESULT requests=%d socket_errors=%d status_errors=%d wrong_replies=%d%s rps=%.0f p50_ms=%.3f p99_ms=%.3f\n",
      summary.requests, e.connect + e.read + e.write + e.timeout, e.status, wrong,
      script.grants and string.format(" grants=%d", granted) or "",
      summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
      latency:percentile(99) / 1000))
  end
end
