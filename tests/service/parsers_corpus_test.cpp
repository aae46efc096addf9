// Replays the checked-in fuzz corpus of the service's request parsers, so every run checks the
// properties the fuzz target checks on the inputs it found.
#include <gtest/gtest.h>

#include "../fuzz/corpus_replay.h"
#include "service_parsers_fuzz.h"

namespace idleship::service_test {
namespace {

TEST(ParsersCorpus, EveryInputKeepsTheFuzzTargetsProperties) {
  fuzz::ReplayCorpus(IDLESHIP_PARSERS_CORPUS, fuzz::ServiceParsersInput, 1);
}

}  // namespace
}  // namespace idleship::service_test
