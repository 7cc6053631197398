// The probe's state dump: the whole observable game as JSON with stable keys.
#pragma once

#include <nlohmann/json.hpp>

struct Game;

nlohmann::json dumpState(Game& g, long frame, double timeMs);
