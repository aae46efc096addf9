# Precompiled headers for the test run's build time: the standard headers and JSON (through the
# runner's output) that nearly every file of the game and its tests parses, compiled once per
# target. The browser build compiles src/ without them, so a missing include still fails there.
# Only the unoptimised builds take them by default: with them g++ 12 inlines the tests' string
# concatenations differently at -O3 and reports false -Warray-bounds/-Wstringop-overflow.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(IDLESHIP_PCH_DEFAULT ON)
else()
  set(IDLESHIP_PCH_DEFAULT OFF)
endif()
option(IDLESHIP_PCH "Precompile the system headers most files parse (build time)"
  ${IDLESHIP_PCH_DEFAULT})
set(IDLESHIP_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory>
  <optional> <string> <string_view> <vector> <nlohmann/json.hpp>)
function(idleship_precompile_headers target)
  if(IDLESHIP_PCH)
    target_precompile_headers(${target} PRIVATE ${IDLESHIP_PCH_HEADERS} ${ARGN})
  endif()
endfunction()
