// The probe's state dump: the whole observable game as JSON with stable keys.
#pragma once

#include <nlohmann/json.hpp>

namespace sim {
struct Game;
}

namespace probe {

nlohmann::json dumpState(sim::Game& g, long frame, double timeMs);

} // namespace probe
