# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: play test build configure bootstrap sanitize sanitize-rules clean

bootstrap:
	@scripts/bootstrap.sh

$(BUILD)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD)

play: build
	@$(BUILD)/volkrane

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS=-DVOLKRANE_SANITIZE=ON

# What CI runs under the sanitizers: the rules' tests and a short soak of the real game without
# a window (the GL driver's own allocations are beyond our reach there).
SANITIZED_TESTS := game_tests combat_tests monster_tests update_tests audio_tests
sanitize-rules: bootstrap
	@cmake -S . -B build-asan -G Ninja -DVOLKRANE_SANITIZE=ON
	@cmake --build build-asan --target $(SANITIZED_TESTS) volkrane-probe
	@set -e; for t in $(SANITIZED_TESTS); do build-asan/tests/$$t --gtest_brief=1; done
	@build-asan/volkrane-probe --sim-only --soak 20000 --seed 7

clean:
	rm -rf $(BUILD) build-asan
