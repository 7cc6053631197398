# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
RELEASE ?= build-release
CMAKE_FLAGS ?=

.PHONY: play test sanitize package clean

# The game alone, then played.
play:
	@scripts/bootstrap.sh play
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	@cmake --build $(BUILD) --target volkrane
	@$(BUILD)/volkrane

# Everything, tests too (configured again, in case the folder was made without them), then run.
test:
	@scripts/bootstrap.sh test
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	@cmake --build $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$$(nproc)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer (undefined behaviour is fatal),
# then the real game played at random: an hour without a window, a minute with one.
sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS=-DVOLKRANE_SANITIZE=ON
	@build-asan/volkrane-probe --sim-only --soak 216000 --seed 7
	@build-asan/volkrane-probe --soak 3600 --seed 8

# A Debian package of a Release build of the game alone (in $(RELEASE)/); cpack names the .deb.
package:
	@scripts/bootstrap.sh package
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	@cmake --build $(RELEASE) --target volkrane
	@cd $(RELEASE) && cpack

clean:
	rm -rf $(BUILD) build-asan $(RELEASE)
