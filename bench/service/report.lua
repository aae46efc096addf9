-- The RESULT line of the cloud scripts: returns wrk's done() for the given threads.
return function(threads)
  return function(summary, latency, requests)
    local wrong = 0
    for _, thread in ipairs(threads) do wrong = wrong + thread:get("bad") end
    local e = summary.errors
    io.write(string.format(
      "RESULT requests=%d socket_errors=%d status_errors=%d wrong_replies=%d rps=%.0f p50_ms=%.3f p99_ms=%.3f\n",
      summary.requests, e.connect + e.read + e.write + e.timeout, e.status, wrong,
      summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
      latency:percentile(99) / 1000))
  end
end
